#include "platform/win32/AtomicFile.h"
#include "platform/win32/CFile.h"
#include "platform/win32/FileSearch.h"
#include "platform/win32/PathResolution.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace win32
{
namespace
{

constexpr const char* TemporarySuffix = ".tmp";

std::string InTheWay(const std::string& path, mode_t mode)
{
    const char* kind = S_ISLNK(mode)    ? "a symbolic link"
                       : S_ISDIR(mode)  ? "a folder"
                       : S_ISFIFO(mode) ? "a named pipe"
                                        : "no regular file";
    return "\"" + path + "\", where the file is written first, is " + kind;
}

} // namespace

AtomicFile::AtomicFile(const std::string& targetPath) : target(targetPath)
{
    const std::string name = TemporaryName(targetPath);
    if (!RemoveStaleTemporary(ResolvePath(name)))
        return;
    stream = win32::CreateNewFile(name, temporary);
    if (stream)
        return;
    // Something took the name since it was found free.
    struct stat status
    {
    };
    if (errno == EEXIST && ::lstat(temporary.c_str(), &status) == 0)
        failure = InTheWay(temporary, status.st_mode);
    else
        KeepFailure();
}

AtomicFile::~AtomicFile()
{
    Discard();
}

std::string AtomicFile::TemporaryName(const std::string& target)
{
    return target + TemporarySuffix;
}

bool AtomicFile::RemoveStaleTemporary(const std::string& path)
{
    struct stat status
    {
    };
    // Any other failure to look is met again, and told, by the creation.
    if (::lstat(path.c_str(), &status) != 0)
        return true;
    // Someone else's entry is never replaced: a link would move over the
    // target, a folder may hold anything.
    if (!S_ISREG(status.st_mode))
    {
        failure = InTheWay(path, status.st_mode);
        return false;
    }
    // Left by a save of this target cut off before its commit. Should the
    // name be taken again before the creation, that creation refuses it.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
    {
        KeepFailure();
        return false;
    }
    return true;
}

void AtomicFile::KeepFailure()
{
    // A later step often fails only because an earlier one did; the first
    // reason is the one worth reporting.
    if (failure.empty())
        failure = std::error_code(errno, std::generic_category()).message();
}

std::size_t AtomicFile::Write(const void* data, std::size_t count)
{
    if (!stream)
        return 0;
    errno = 0;
    const std::size_t written = win32::fwrite(data, 1, count, stream);
    if (written != count && errno != 0)
        KeepFailure();
    return written;
}

bool AtomicFile::Commit()
{
    if (!stream)
        return false;
    bool written = win32::fflush(stream) == 0;
    if (!written)
        KeepFailure();
    if (written && win32::fsync(stream) != 0)
    {
        KeepFailure();
        written = false;
    }
    if (win32::fclose(stream) != 0)
    {
        KeepFailure();
        written = false;
    }
    stream = nullptr;
    if (written)
    {
        if (win32::rename(temporary, target) == 0)
            return true;
        KeepFailure();
    }
    ::unlink(temporary.c_str());
    return false;
}

void AtomicFile::Discard()
{
    if (!stream)
        return;
    win32::fclose(stream);
    stream = nullptr;
    ::unlink(temporary.c_str());
}

std::vector<std::string> AtomicFile::RemoveLeftovers(const std::string& folder, const std::string& targetMask)
{
    std::vector<std::string> removed;
    const std::string systemFolder = ResolvePath(folder);
    DIR* listing = ::opendir(systemFolder.c_str());
    if (listing == nullptr)
        return removed;
    const std::string mask = TemporaryName(targetMask);
    std::vector<std::string> matching;
    while (const dirent* entry = ::readdir(listing))
    {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && MatchesMask(name, mask))
            matching.push_back(name);
    }
    ::closedir(listing);
    for (const std::string& name : matching)
    {
        const std::string path = systemFolder + "/" + name;
        struct stat status
        {
        };
        if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::unlink(path.c_str()) == 0)
            removed.push_back(path);
    }
    return removed;
}

} // namespace win32
