#include "platform/win32/AtomicFile.h"
#include "platform/win32/CFile.h"
#include "platform/win32/FileSearch.h"
#include "platform/win32/HookTable.h"
#include "platform/win32/PathResolution.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <optional>
#include <system_error>
#include <utility>

namespace win32
{
namespace
{

constexpr const char* TemporarySuffix = ".tmp";
constexpr std::size_t TemporarySuffixLength = 4;
constexpr std::size_t NameTokenDigits = 8;
constexpr std::size_t MostProcessIdDigits = 10;
// Each try draws a new name; only names taken every time, which nothing but
// a folder filled on purpose would do, exhaust them.
constexpr int MostCreateTries = 16;

// The part of a temporary's name that keeps apart the writers of one process.
std::string NameToken()
{
    static std::atomic<std::uint32_t> count{0};
    std::uint32_t random = 0;
    if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random))
        random = 0;
    // The count alone still parts this process's names when the system has
    // no random bytes to give.
    const std::uint32_t token = random ^ (++count * 0x9E3779B9u);
    char text[NameTokenDigits + 1] = {};
    static constexpr char Digits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < NameTokenDigits; ++i)
        text[i] = Digits[(token >> (4 * (NameTokenDigits - 1 - i))) & 0xF];
    return text;
}

// Splits rest (a name without ".tmp") of this writer's form,
// "<target>.<process id>.<8 hex digits>", into the target's name and the
// process id's digits; false for any other name.
bool SplitWriterName(const std::string& rest, std::string& stem, std::string& processId)
{
    if (rest.size() < NameTokenDigits + 3)
        return false;
    const std::size_t tokenAt = rest.size() - NameTokenDigits;
    for (std::size_t i = tokenAt; i < rest.size(); ++i)
    {
        if (!std::isxdigit(static_cast<unsigned char>(rest[i])))
            return false;
    }
    const std::size_t idEnd = tokenAt - 1;
    if (rest[idEnd] != '.')
        return false;
    const std::size_t dot = rest.rfind('.', idEnd - 1);
    if (dot == std::string::npos || idEnd - dot - 1 == 0 || idEnd - dot - 1 > MostProcessIdDigits)
        return false;
    for (std::size_t i = dot + 1; i < idEnd; ++i)
    {
        if (!std::isdigit(static_cast<unsigned char>(rest[i])))
            return false;
    }
    stem = rest.substr(0, dot);
    processId = rest.substr(dot + 1, idEnd - dot - 1);
    return true;
}

// For a temporary of a write of a target matching targetMask, the process
// id's digits of the writer that named it, or an empty text for the one name
// of the versions before ("<target>.tmp"); nothing for any other name.
std::optional<std::string> TemporaryWriter(const std::string& name, const std::string& targetMask)
{
    if (name.size() <= TemporarySuffixLength ||
        !EqualsNoCase(name.substr(name.size() - TemporarySuffixLength), TemporarySuffix))
        return std::nullopt;
    const std::string rest = name.substr(0, name.size() - TemporarySuffixLength);
    std::string stem;
    std::string processId;
    if (SplitWriterName(rest, stem, processId) && MatchesMask(stem, targetMask))
        return processId;
    if (MatchesMask(rest, targetMask))
        return std::string();
    return std::nullopt;
}

// Whether the process that named a temporary may still be writing it: a
// writer locks its file only just after creating it, and another process
// of that id runs. This process is not counted: at start-up it writes
// nothing yet, and its writers are told by their lock.
bool WriterProcessRuns(const std::string& processId)
{
    std::uint64_t value = 0;
    const auto parsed = std::from_chars(processId.data(), processId.data() + processId.size(), value);
    // 0 would ask after this process's group; an id past the system's
    // range names no process.
    if (parsed.ec != std::errc() || value == 0 || value > static_cast<std::uint64_t>(INT_MAX))
        return false;
    const pid_t process = static_cast<pid_t>(value);
    if (process == ::getpid())
        return false;
    return ::kill(process, 0) == 0 || errno == EPERM;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int LockWithoutWaiting(int descriptor)
{
    int locked = 0;
    do
        locked = ::flock(descriptor, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    return locked;
}

// Removes the regular file at path when this sweep can lock it, that is
// when no writer holds it, and it is still the file locked.
bool RemoveUnheldTemporary(const std::string& path)
{
    struct stat named
    {
    };
    if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode))
        return false;
    // Never blocks and never follows: the name may have become anything
    // since the look.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    bool removed = false;
    struct stat opened
    {
    };
    if (::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) && SameFile(opened, named) &&
        LockWithoutWaiting(descriptor) == 0)
    {
        // While this sweep holds the lock no writer takes the file up; the
        // name must still lead to the file locked.
        struct stat again
        {
        };
        removed = ::lstat(path.c_str(), &again) == 0 && SameFile(again, opened) && ::unlink(path.c_str()) == 0;
    }
    ::close(descriptor);
    return removed;
}

} // namespace

AtomicFile::AtomicFile(const std::string& targetPath) : target(targetPath)
{
    CreateTemporary(targetPath);
}

AtomicFile::~AtomicFile()
{
    Discard();
}

bool AtomicFile::IsTemporaryName(const std::string& name, const std::string& targetMask)
{
    return TemporaryWriter(name, targetMask).has_value();
}

bool AtomicFile::CreateTemporary(const std::string& targetPath)
{
    const std::string prefix = targetPath + "." + std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < MostCreateTries; ++attempt)
    {
        stream = win32::CreateNewFile(prefix + NameToken() + TemporarySuffix, temporary);
        if (!stream)
        {
            // What holds the name (another writer's temporary, a leftover,
            // anything put there) is left as it is, and another name tried.
            if (errno == EEXIST)
                continue;
            KeepFailure();
            return false;
        }
        if (HoldTemporary())
            return true;
        if (!failure.empty())
            return false;
    }
    errno = EEXIST;
    KeepFailure();
    return false;
}

bool AtomicFile::HoldTemporary()
{
    lockDescriptor = ::fcntl(::fileno(stream), F_DUPFD_CLOEXEC, 0);
    if (lockDescriptor < 0)
    {
        KeepFailure();
        Discard();
        return false;
    }
    if (const detail::HookTable* hooks = detail::Hooks(); hooks != nullptr && hooks->claimOpened != nullptr)
        hooks->claimOpened(temporary);
    if (LockWithoutWaiting(lockDescriptor) != 0)
    {
        // A file system without locks: a sweep removes only what it could
        // lock, so nothing takes the file from this writer there either.
        if (errno != EWOULDBLOCK)
            return true;
    }
    else
    {
        struct stat opened
        {
        };
        struct stat named
        {
        };
        if (::fstat(lockDescriptor, &opened) == 0 && ::lstat(temporary.c_str(), &named) == 0 && SameFile(opened, named))
            return true;
    }
    // A sweep found the file before the lock and holds it, or has removed it:
    // it is no longer this writer's to fill or remove.
    Release();
    return false;
}

void AtomicFile::Release()
{
    if (stream)
        win32::fclose(stream);
    stream = nullptr;
    if (lockDescriptor >= 0)
        ::close(lockDescriptor);
    lockDescriptor = -1;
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
    // The lock stays until the name is gone, renamed or removed, so that no
    // sweep takes the file meanwhile.
    if (written)
    {
        if (win32::rename(temporary, target) == 0)
        {
            Release();
            return true;
        }
        KeepFailure();
    }
    ::unlink(temporary.c_str());
    Release();
    return false;
}

void AtomicFile::Discard()
{
    // Between calls the lock is held only with the stream open: Commit, and a
    // creation that lost its file to a sweep, release both.
    if (!stream)
        return;
    win32::fclose(stream);
    stream = nullptr;
    ::unlink(temporary.c_str());
    Release();
}

std::vector<std::string> AtomicFile::RemoveLeftovers(const std::string& folder, const std::string& targetMask)
{
    std::vector<std::string> removed;
    const std::string systemFolder = ResolvePath(folder);
    DIR* listing = ::opendir(systemFolder.c_str());
    if (listing == nullptr)
        return removed;
    // Each name with its writer's process id.
    std::vector<std::pair<std::string, std::string>> matching;
    while (const dirent* entry = ::readdir(listing))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (std::optional<std::string> writer = TemporaryWriter(name, targetMask))
            matching.emplace_back(name, std::move(*writer));
    }
    ::closedir(listing);
    for (const auto& [name, processId] : matching)
    {
        if (!processId.empty() && WriterProcessRuns(processId))
            continue;
        const std::string path = systemFolder + "/" + name;
        if (RemoveUnheldTemporary(path))
            removed.push_back(path);
    }
    return removed;
}

} // namespace win32
