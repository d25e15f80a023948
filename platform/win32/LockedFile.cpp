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

LockedFile::~LockedFile()
{
    Release();
}

LockedFile::Claim LockedFile::Create(const std::string& path)
{
    Release();
    const int descriptor = OpenRegular(path);
    if (descriptor < 0)
        return Claim::Refused;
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

bool LockedFile::OpenAppending(const std::string& path)
{
    CloseStream();
    const int descriptor = OpenRegular(path);
    return descriptor >= 0 && AttachStream(descriptor);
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

int LockedFile::OpenRegular(const std::string& path)
{
    systemPath = ResolvePath(path);
    // Non-blocking, so that a pipe put in the file's place cannot hold the
    // open up; no link is followed out of the folder.
    constexpr int access = O_WRONLY | O_APPEND;
    const int descriptor =
        ::open(systemPath.c_str(), access | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (descriptor < 0)
    {
        // The system's words for these say little of what is in the way.
        if (errno == ELOOP)
            failure = "a link stands in its place";
        else if (errno == ENXIO)
            failure = "not a regular file";
        else
            KeepFailure(errno);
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
