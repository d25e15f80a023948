#include "platform/win32/FolderChanges.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>

namespace win32
{
namespace
{

// A folder's entries coming, going or changing their permissions (which
// covers a level below it being replaced), and the folder itself moving,
// going or changing its own.
constexpr std::uint32_t NotedChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
// A level that is a link is no folder here: the folders its target lies in
// would go unwatched.
constexpr std::uint32_t WatchFlags = IN_ONLYDIR | IN_DONT_FOLLOW;

// The levels of an absolute path from the top: "/", "/a", "/a/b"; empty
// when one of them is "." or "..", which would make one folder stand under
// two paths.
std::vector<std::string_view> LevelsOf(std::string_view folder)
{
    std::vector<std::string_view> levels{"/"};
    for (std::size_t start = 1; start < folder.size();)
    {
        std::size_t end = folder.find('/', start);
        if (end == std::string_view::npos)
            end = folder.size();
        const std::string_view name = folder.substr(start, end - start);
        if (name == "." || name == "..")
            return {};
        if (!name.empty())
            levels.push_back(folder.substr(0, end));
        start = end + 1;
    }
    return levels;
}

// Counts the forks this process came from: a child shares its parent's
// notes, and must neither read them (the parent would miss them) nor trust
// what they told before.
std::atomic<unsigned> forks{0};

void CountFork()
{
    forks.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

FolderChanges::~FolderChanges()
{
    Reset();
}

bool FolderChanges::Open()
{
    if (notifications >= 0)
        return true;
    if (!available)
        return false;
    static std::once_flag counting;
    std::call_once(counting, [] { ::pthread_atfork(nullptr, nullptr, CountFork); });
    forksAtOpen = forks.load(std::memory_order_relaxed);
    notifications = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // A mount over a level changes what the path leads to, and the kernel
    // notes no folder change for it; the mount table says so instead.
    mountTable = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (notifications < 0 || mountTable < 0)
    {
        Reset();
        available = false;
        return false;
    }
    return true;
}

bool FolderChanges::Watch(const std::string& folder)
{
    if (folder.empty() || folder.front() != '/')
        return false;
    const std::vector<std::string_view> levels = LevelsOf(folder);
    if (notifications >= 0 && forks.load(std::memory_order_relaxed) != forksAtOpen)
        Reset();
    if (levels.empty() || !Open())
        return false;
    // From the top down, so that a level replaced while those below it are
    // being watched is noted by the watch above it.
    for (const std::string_view level : levels)
    {
        const std::string path(level);
        const int watch = ::inotify_add_watch(notifications, path.c_str(), NotedChanges | WatchFlags);
        if (watch < 0)
            return false;
        std::vector<std::string>& paths = watched[watch];
        if (std::find(paths.begin(), paths.end(), path) == paths.end())
            paths.push_back(path);
    }
    return true;
}

void FolderChanges::Take(const Stale& stale)
{
    if (notifications < 0)
        return;
    const auto everything = [&] {
        Reset();
        stale("", true);
    };
    if (forks.load(std::memory_order_relaxed) != forksAtOpen)
        return everything();
    pollfd looks[2] = {{notifications, POLLIN, 0}, {mountTable, POLLPRI, 0}};
    const int ready = ::poll(looks, 2, 0);
    if (ready == 0)
        return;
    if (ready < 0 || looks[1].revents != 0 || (looks[0].revents & ~POLLIN) != 0)
        return everything();

    alignas(inotify_event) char notes[4096];
    for (;;)
    {
        const ssize_t got = ::read(notifications, notes, sizeof(notes));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            return;
        if (got <= 0)
            return everything();
        for (ssize_t at = 0; at < got;)
        {
            const auto* note = reinterpret_cast<const inotify_event*>(notes + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + note->len);
            // Notes were lost: anything may have changed.
            if (note->mask & IN_Q_OVERFLOW)
                return everything();
            const auto found = watched.find(note->wd);
            if (found == watched.end())
                continue;
            // A note about the folder itself (no name) concerns everything
            // under it; one about an entry, the folder's listing and
            // everything under that entry.
            const bool itself = note->len == 0 || (note->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) != 0;
            for (const std::string& path : found->second)
            {
                if (itself)
                {
                    stale(path, true);
                    continue;
                }
                stale(path, false);
                stale((path == "/" ? path : path + "/") + note->name, true);
            }
            // The kernel has dropped the watch.
            if (note->mask & IN_IGNORED)
                watched.erase(found);
        }
    }
}

void FolderChanges::Reset()
{
    if (notifications >= 0)
        ::close(notifications);
    if (mountTable >= 0)
        ::close(mountTable);
    notifications = -1;
    mountTable = -1;
    watched.clear();
}

} // namespace win32
