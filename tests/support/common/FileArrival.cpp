/*
 * Waits for a named file to appear in a folder. An inotify watch is set up in the constructor, so
 * a creation after construction wakes Wait. Without a watch, Wait can only report a file that is
 * already present.
 */
#include "tests/support/common/FileArrival.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>

namespace corvellan::test
{

FileArrival::FileArrival(const std::string& folderGiven, const std::string& nameGiven)
    : folder(folderGiven), name(nameGiven), watch(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    // IN_MOVED_TO also catches a file renamed into place.
    if (watch >= 0 && inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0)
    {
        close(watch);
        watch = -1;
    }
}

FileArrival::~FileArrival()
{
    if (watch >= 0)
        close(watch);
}

bool FileArrival::Present() const
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(folder) / name, error);
}

bool FileArrival::Wait(std::chrono::milliseconds bound)
{
    const auto until = std::chrono::steady_clock::now() + bound;
    // Each news of the folder is only a reason to look again.
    while (!Present())
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (watch < 0 || left.count() <= 0)
            return false;
        pollfd news{watch, POLLIN, 0};
        poll(&news, 1, static_cast<int>(left.count()));
        alignas(inotify_event) char events[4096];
        // The descriptor is non-blocking, so this loop empties the queued events and stops when
        // none are left; their contents are never examined.
        while (read(watch, events, sizeof events) > 0)
        {
        }
    }
    return true;
}

} // namespace corvellan::test
