#include "platform/win32/LockedFile.h"
#include "platform/win32/CFile.h"
#include "platform/win32/HookTable.h"
#include "platform/win32/PathResolution.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace win32
{
namespace
{
// Looks at the page's name, each after another copy changed what it leads
// to, before the claim gives up on it.
constexpr int MostClaimTries = 4;
} // namespace

LockedFile::~LockedFile()
{
    Release();
}

LockedFile::Claim LockedFile::Create(const std::string& path)
{
    Release();
    replaced = false;
    systemPath = ResolvePath(path);
    bool fresh = false;
    for (int attempt = 0; attempt < MostClaimTries; ++attempt)
    {
        int openError = 0;
        const int descriptor = OpenRegular(fresh, openError);
        if (descriptor < 0)
        {
            // Another copy made the page between the removal and this
            // creation: whether it holds it is found out as for any page.
            if (fresh && openError == EEXIST)
            {
                fresh = false;
                continue;
            }
            return Claim::Refused;
        }
        if (const detail::HookTable* hooks = detail::Hooks(); hooks != nullptr && hooks->claimOpened != nullptr)
            hooks->claimOpened(systemPath);
        int locked = 0;
        do
            locked = ::flock(descriptor, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        if (locked != 0)
        {
            const int error = errno;
            ::close(descriptor);
            if (error == EWOULDBLOCK)
                return Claim::Held;
            KeepFailure(error);
            return Claim::Refused;
        }
        // Only the lock's holder changes what the name leads to, so from now
        // on it stays as found here. Before the lock, another copy may have
        // put a page of its own in the place of the file opened, which then
        // may still have a name elsewhere and is no page of ours.
        struct stat opened
        {
        };
        struct stat named
        {
        };
        if (::fstat(descriptor, &opened) != 0 || ::lstat(systemPath.c_str(), &named) != 0 ||
            opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
        {
            ::close(descriptor);
            fresh = false;
            continue;
        }
        if (named.st_nlink > 1)
        {
            // Another name shares the file, perhaps one outside the folder:
            // emptying it would empty that one too. No running copy writes it
            // (the lock is ours), so its name here is removed, while the lock
            // still keeps other copies off it, and the page made anew.
            if (::unlink(systemPath.c_str()) != 0)
            {
                KeepFailure(errno);
                ::close(descriptor);
                return Claim::Refused;
            }
            ::close(descriptor);
            replaced = true;
            fresh = true;
            continue;
        }
        // Emptied only now: before the lock, the file may be another copy's.
        if (::ftruncate(descriptor, 0) != 0)
        {
            KeepFailure(errno);
            ::close(descriptor);
            return Claim::Refused;
        }
        lockDescriptor = descriptor;
        // The stream gets an open of its own on the same file description, so
        // that closing it (a log reopened for each entry) keeps the lock.
        const int streamDescriptor = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
        if (streamDescriptor < 0 || !AttachStream(streamDescriptor))
        {
            if (streamDescriptor < 0)
                KeepFailure(errno);
            Release();
            return Claim::Refused;
        }
        return Claim::Taken;
    }
    // Each look found the name changed again: someone keeps putting files in
    // the page's place.
    failure = "other files keep taking its place";
    return Claim::Refused;
}

bool LockedFile::OpenAppending(const std::string& path)
{
    CloseStream();
    systemPath = ResolvePath(path);
    int openError = 0;
    const int descriptor = OpenRegular(false, openError);
    if (descriptor < 0)
        return false;
    // Opened by name for each entry, so what stands at the name now may be
    // another file, with a name elsewhere: none but the claimed file is
    // written when another name shares it.
    struct stat opened
    {
    };
    struct stat claimed
    {
    };
    if (lockDescriptor >= 0 && ::fstat(descriptor, &opened) == 0 && opened.st_nlink > 1 &&
        (::fstat(lockDescriptor, &claimed) != 0 || claimed.st_dev != opened.st_dev || claimed.st_ino != opened.st_ino))
    {
        failure = "another file's name stands in its place";
        ::close(descriptor);
        return false;
    }
    return AttachStream(descriptor);
}

void LockedFile::CloseStream()
{
    if (stream)
        win32::fclose(stream);
    stream = nullptr;
}

bool LockedFile::Write(const char* data, std::size_t count)
{
    if (!stream)
        return false;
    errno = 0;
    if (win32::fwrite(data, 1, count, stream) == count)
        return true;
    KeepFailure(errno != 0 ? errno : EIO);
    // The next entry is tried afresh: the disk may have room again.
    std::clearerr(stream);
    return false;
}

bool LockedFile::IsUnlinked() const
{
    struct stat status
    {
    };
    return lockDescriptor >= 0 && ::fstat(lockDescriptor, &status) == 0 && status.st_nlink == 0;
}

int LockedFile::OpenRegular(bool fresh, int& openError)
{
    // Non-blocking, so that a pipe put in the file's place cannot hold the
    // open up; no link is followed out of the folder.
    constexpr int access = O_WRONLY | O_APPEND;
    const int create = fresh ? O_CREAT | O_EXCL : O_CREAT;
    const int descriptor =
        ::open(systemPath.c_str(), access | create | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (descriptor < 0)
    {
        openError = errno;
        // The system's words for these say little of what is in the way.
        if (openError == ELOOP)
            failure = "a link stands in its place";
        else if (openError == ENXIO)
            failure = "not a regular file";
        else
            KeepFailure(openError);
        return -1;
    }
    struct stat status
    {
    };
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    {
        failure = "not a regular file";
        ::close(descriptor);
        return -1;
    }
    if (::fcntl(descriptor, F_SETFL, access) != 0)
    {
        KeepFailure(errno);
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

bool LockedFile::AttachStream(int descriptor)
{
    stream = ::fdopen(descriptor, "a");
    if (!stream)
    {
        KeepFailure(errno);
        ::close(descriptor);
        return false;
    }
    // What a write call returned with must already be in the file: a buffer
    // held in the process dies with it.
    std::setvbuf(stream, nullptr, _IONBF, 0);
    if (const detail::HookTable* hooks = detail::Hooks(); hooks != nullptr && hooks->fileOpened != nullptr)
        hooks->fileOpened(stream, systemPath);
    return true;
}

void LockedFile::KeepFailure(int error)
{
    failure = std::error_code(error, std::generic_category()).message();
}

void LockedFile::Release()
{
    CloseStream();
    if (lockDescriptor >= 0)
        ::close(lockDescriptor);
    lockDescriptor = -1;
}

} // namespace win32
