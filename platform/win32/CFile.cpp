/*
 * Wraps the C runtime's stream calls for path texts that may use backslashes. A path is turned
 * into system form, tried as written when reading and otherwise resolved with ResolvePath. Most
 * calls first ask the test hook table, through Trip, whether they should fail or be cut short.
 * Opened and closed streams are reported to the hooks' fileOpened and fileClosed so a test can
 * count them; ReadWholeFile reports itself the same way with a null stream. With no hook table
 * installed, each call goes straight to the runtime or the system.
 */
#include "platform/win32/CFile.h"
#include "platform/win32/HookTable.h"
#include "platform/win32/PathResolution.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace win32
{
namespace
{

using detail::FileCall;

using detail::FileFault;

// Empty: the call runs normally; a value: what a test makes of it.
std::optional<FileFault> Trip(FileCall call, std::FILE* file, const std::string& renamedPath)
{
    // With no hook table installed, nothing is ever tripped and every call runs as asked.
    const detail::HookTable* hooks = detail::Hooks();
    if (hooks == nullptr)
        return std::nullopt;
    return hooks->tripFileCall(call, file, renamedPath);
}

// Handed to the hooks for calls that have no second path; only a rename passes a real one.
const std::string noPath;

std::optional<FileFault> Trip(FileCall call, std::FILE* file)
{
    return Trip(call, file, noPath);
}

} // namespace

// For example "data\maps\a.bin" becomes "data/maps/a.bin"; nothing else in the text is changed.
std::string ToSystemPath(const std::string& path)
{
    std::string systemPath = path;
    std::replace(systemPath.begin(), systemPath.end(), '\\', '/');
    return systemPath;
}

// A null or empty mode is refused before anything is opened. The 't' letters are dropped because
// the system runtime knows no text mode, so "rt" opens as "r".
std::FILE* fopen(const std::string& path, const char* mode)
{
    if (!mode || !*mode)
        return nullptr;
    std::string systemMode;
    for (const char* c = mode; *c; ++c)
    {
        if (*c != 't')
            systemMode += *c;
    }

    std::FILE* file = nullptr;
    std::string opened;
    if (mode[0] == 'r')
    {
        // The name as written is tried first; resolving costs a look at
        // every level. Non-blocking, so that a pipe cannot hold the open up.
        const int access = systemMode.find('+') != std::string::npos ? O_RDWR : O_RDONLY;
        // ENOENT or ENOTDIR means some level of the name was not found as written; only then is
        // ResolvePath asked, and a second open is made only when it gives a different path.
        opened = ToSystemPath(path);
        int descriptor = ::open(opened.c_str(), access | O_CLOEXEC | O_NONBLOCK);
        if (descriptor < 0 && (errno == ENOENT || errno == ENOTDIR))
        {
            const std::string resolved = ResolvePath(path);
            if (resolved != opened)
            {
                opened = resolved;
                descriptor = ::open(opened.c_str(), access | O_CLOEXEC | O_NONBLOCK);
            }
        }
        if (descriptor < 0)
            return nullptr;
        // fstat runs on the open descriptor, so the check applies to the very file that was
        // opened. On any refusal the descriptor is closed here, because no stream owns it yet.
        struct stat status
        {
        };
        // Linux opens folders, and a device may never end.
        if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
            !(file = ::fdopen(descriptor, systemMode.c_str())))
        {
            ::close(descriptor);
            return nullptr;
        }
    }
    else
    {
        // Streams must not leak into the programs the game starts.
        opened = ResolvePath(path);
        // The 'e' letter asks the runtime to open with close-on-exec.
        file = std::fopen(opened.c_str(), (systemMode + 'e').c_str());
        if (!file)
            return nullptr;
    }
    // Only streams that really opened are reported, so the hooks' count of open streams matches
    // the closes that fclose reports.
    if (const detail::HookTable* hooks = detail::Hooks(); hooks != nullptr)
        hooks->fileOpened(file, opened);
    return file;
}

std::FILE* CreateNewFile(const std::string& path, std::string& opened)
{
    opened = ResolvePath(path);
    // A tripped create fails before anything touches the disk, with the test's errno.
    if (const auto fault = Trip(FileCall::Create, nullptr, opened))
    {
        errno = fault->error;
        return nullptr;
    }
    // The mode is the one "wb" gives a new file, so a save keeps the
    // permissions its files always had.
    const int descriptor = ::open(opened.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                  S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH);
    // With O_EXCL an existing entry of that name, even a dangling link, fails here with EEXIST,
    // and nothing is removed.
    if (descriptor < 0)
        return nullptr;
    std::FILE* file = ::fdopen(descriptor, "wb");
    // The file was just created by this call, so it is unlinked to leave no empty file behind.
    // errno is saved first because close and unlink may change it.
    if (!file)
    {
        const int error = errno;
        ::close(descriptor);
        ::unlink(opened.c_str());
        errno = error;
        return nullptr;
    }
    if (const detail::HookTable* hooks = detail::Hooks(); hooks != nullptr)
        hooks->fileOpened(file, opened);
    return file;
}

// Opens as fopen does for reading: the name as written first, then the resolved one. Outputs are
// written only on success (1); on 0 or -1 the caller's bytes, size and got are left as they were.
int ReadWholeFile(const std::string& path, std::uint64_t limit, std::unique_ptr<std::uint8_t[]>& bytes,
                  std::uint64_t& size, std::uint64_t& got)
{
    std::string opened = ToSystemPath(path);
    int descriptor = ::open(opened.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0 && (errno == ENOENT || errno == ENOTDIR))
    {
        const std::string resolved = ResolvePath(path);
        if (resolved != opened)
        {
            opened = resolved;
            descriptor = ::open(opened.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        }
    }
    if (descriptor < 0)
        return -1;
    struct stat status
    {
    };
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    {
        ::close(descriptor);
        return -1;
    }
    // The size is checked before any memory is taken, so a huge file costs nothing beyond the
    // open.
    if (static_cast<std::uint64_t>(status.st_size) > limit)
    {
        ::close(descriptor);
        return 0;
    }
    // Counted as a stream would be; there is none to name.
    const detail::HookTable* hooks = detail::Hooks();
    if (hooks != nullptr)
        hooks->fileOpened(nullptr, opened);
    size = static_cast<std::uint64_t>(status.st_size);
    bytes = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    got = 0;
    if (size > 0)
    {
        std::uint64_t wanted = size;
        // A tripped read stops short: with a file of 1000 bytes and keep 100, wanted is 100, got
        // ends at 100, and 1 is still returned.
        if (const auto fault = Trip(FileCall::Read, nullptr, opened))
            wanted = std::min<std::uint64_t>(wanted, fault->keep);
        while (got < wanted)
        {
            const ssize_t read = ::read(descriptor, bytes.get() + got, wanted - got);
            if (read < 0 && errno == EINTR)
                continue;
            // Zero means the end of the file came early (it shrank); got then holds fewer than
            // size bytes.
            if (read <= 0)
                break;
            got += static_cast<std::uint64_t>(read);
        }
    }
    // The close is offered to the hooks only to be counted; its answer is ignored because nothing
    // here can fail afterwards.
    Trip(FileCall::Close, nullptr, opened);
    if (hooks != nullptr)
        hooks->fileClosed(nullptr);
    ::close(descriptor);
    return 1;
}

std::size_t fread(void* buffer, std::size_t size, std::size_t count, std::FILE* file)
{
    if (!file || !buffer || size == 0)
        return 0;
    // keep counts bytes and is turned into whole elements: with size 4 and keep 10, at most 2
    // elements are read. errno is only set when the test lets nothing through.
    if (const auto fault = Trip(FileCall::Read, file))
    {
        const std::size_t read = std::fread(buffer, size, std::min(count, fault->keep / size), file);
        if (fault->keep == 0)
            errno = fault->error;
        return read;
    }
    return std::fread(buffer, size, count, file);
}

std::size_t fwrite(const void* data, std::size_t size, std::size_t count, std::FILE* file)
{
    if (!file || !data || size == 0)
        return 0;
    if (const auto fault = Trip(FileCall::Write, file))
    {
        // Same cut as fread. The test's errno is set whenever fewer elements than asked were
        // written, which includes a real short write.
        const std::size_t written = std::fwrite(data, size, std::min(count, fault->keep / size), file);
        if (written < count)
            errno = fault->error;
        return written;
    }
    return std::fwrite(data, size, count, file);
}

int fseek(std::FILE* file, std::int64_t offset, int origin)
{
    if (!file)
        return -1;
    return ::fseeko(file, static_cast<off_t>(offset), origin);
}

std::int64_t ftell(std::FILE* file)
{
    if (!file)
        return -1;
    return static_cast<std::int64_t>(::ftello(file));
}

int fflush(std::FILE* file)
{
    if (!file)
        return EOF;
    // A tripped flush leaves the buffer unflushed and reports EOF with the test's errno.
    if (const auto fault = Trip(FileCall::Flush, file))
    {
        errno = fault->error;
        return EOF;
    }
    return std::fflush(file);
}

int setvbuf(std::FILE* file, char* buffer, int mode, std::size_t size)
{
    if (!file)
        return -1;
    return std::setvbuf(file, buffer, mode, size);
}

int fsync(std::FILE* file)
{
    if (!file)
        return -1;
    if (const auto fault = Trip(FileCall::Sync, file))
    {
        errno = fault->error;
        return -1;
    }
    // A test may ask for the disk wait to be skipped; success is then reported without touching
    // the disk.
    if (const detail::HookTable* hooks = detail::Hooks(); hooks != nullptr && hooks->skipsDiskSync != nullptr && hooks->skipsDiskSync())
        return 0;
    return ::fsync(::fileno(file));
}

int fclose(std::FILE* file)
{
    if (!file)
        return EOF;
    // The trip is asked before closing, but the stream is always closed and reported closed. A
    // trip only replaces the result with EOF and its errno.
    const auto fault = Trip(FileCall::Close, file);
    if (const detail::HookTable* hooks = detail::Hooks(); hooks != nullptr)
        hooks->fileClosed(file);
    const int result = std::fclose(file);
    if (!fault)
        return result;
    errno = fault->error;
    return EOF;
}

int rename(const std::string& from, const std::string& to)
{
    const std::string source = ResolvePath(from);
    // The fault is keyed on the resolved source path. The target is resolved only when the rename
    // really runs.
    if (const auto fault = Trip(FileCall::Rename, nullptr, source))
    {
        errno = fault->error;
        return -1;
    }
    return std::rename(source.c_str(), ResolvePath(to).c_str());
}

int remove(const std::string& path)
{
    return std::remove(ResolvePath(path).c_str());
}

} // namespace win32
