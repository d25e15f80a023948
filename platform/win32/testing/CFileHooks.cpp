/*
 * Test hooks that track open streams and their paths, count opens, and let a test make the nth
 * file call of a kind fail, come up short, run an action or be watched. Shared state sits behind
 * one mutex; counters and flags read on fast paths are atomics. TripFileCall counts matching calls
 * down, disarms the entry that reaches zero and returns the fault to apply. Actions and watchers
 * are taken out under the lock and run after it is released, so they may make file calls
 * themselves.
 */
#include "platform/win32/testing/CFileHooks.h"

#include "platform/win32/testing/HookEntries.h"

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace win32::testing
{
namespace
{

// Faults and actions are indexed by the FileCall value cast to size_t, so this must cover every
// FileCall kind.
constexpr std::size_t CallKinds = 7;

// One armed failure per kind of call.
struct Fault
{
    bool armed = false;
    std::uint32_t remaining = 0;
    std::optional<std::size_t> keep; // set: come up short; unset: fail
    int error = 0;
    std::string pathPart;
};

// One armed action per kind of call.
struct Action
{
    bool armed = false;
    std::uint32_t remaining = 0;
    std::string pathPart;
    std::function<void()> run;
};

std::mutex state;
std::array<Fault, CallKinds> faults;
std::array<Action, CallKinds> actions;
// Lets TripFileCall return without taking the lock when nothing has been armed since the last
// reset. A tripped fault does not clear it.
std::atomic<bool> anyArmed{false};
// Maps each open stream to its system path, so that a path filter can match calls that name only a
// stream.
std::unordered_map<std::FILE*, std::string> openStreams;
std::atomic<std::uint32_t> openCount{0};
bool recordingPaths = false;
std::vector<std::string> openedPaths;
std::function<void()> claimAction;
std::function<void(FileCall, const std::string&)> watcher;
std::atomic<bool> skipDiskSync{false};

// Called with state held. An unknown stream gives an empty path, which no non-empty path part
// matches.
std::string PathOf(std::FILE* file)
{
    const auto found = openStreams.find(file);
    return found == openStreams.end() ? std::string() : found->second;
}

void Arm(FileCall call, std::uint32_t nth, std::optional<std::size_t> keep, const std::string& pathPart, int error)
{
    std::lock_guard lock(state);
    Fault& fault = faults[static_cast<std::size_t>(call)];
    // An nth of 0 disarms that kind; 1 trips on the next counted call.
    fault.armed = nth > 0;
    fault.remaining = nth;
    fault.keep = keep;
    fault.error = error;
    fault.pathPart = pathPart;
    anyArmed = true;
}

} // namespace

void entries::FileOpened(std::FILE* file, const std::string& systemPath)
{
    std::lock_guard lock(state);
    openStreams[file] = systemPath;
    if (recordingPaths)
        openedPaths.push_back(systemPath);
    ++openCount;
}

void entries::ClaimOpened(const std::string&)
{
    std::function<void()> action;
    {
        std::lock_guard lock(state);
        // The action is moved out and cleared under the lock, so it runs only once even when
        // claims happen on several threads at once.
        action = std::move(claimAction);
        claimAction = nullptr;
    }
    // Outside the lock: the action may claim a file itself.
    if (action)
        action();
}

void BetweenClaimOpenAndLock(std::function<void()> action)
{
    std::lock_guard lock(state);
    claimAction = std::move(action);
}

void entries::FileClosed(std::FILE* file)
{
    std::lock_guard lock(state);
    openStreams.erase(file);
}

// Whether the call counts for an armed entry with that path part, and is the
// one it waits for (disarming it then).
template <typename Armed>
bool CountCall(Armed& armed, std::FILE* file, const std::string& renamedPath)
{
    if (!armed.armed)
        return false;
    if (!armed.pathPart.empty())
    {
        const std::string path = file ? PathOf(file) : renamedPath;
        if (path.find(armed.pathPart) == std::string::npos)
            return false;
    }
    // Only calls that pass the path filter count down. With nth 3, the third matching call trips
    // and disarms, while calls on other paths leave remaining untouched.
    if (--armed.remaining > 0)
        return false;
    armed.armed = false;
    return true;
}

std::optional<detail::FileFault> entries::TripFileCall(FileCall call, std::FILE* file, const std::string& renamedPath)
{
    if (!anyArmed)
        return std::nullopt;
    std::function<void()> action;
    std::function<void(FileCall, const std::string&)> watching;
    std::string path;
    std::optional<detail::FileFault> result;
    {
        std::lock_guard lock(state);
        if (watcher)
        {
            // The watcher is copied and stays for later calls, while an action is moved out and so
            // runs once.
            watching = watcher;
            path = file ? PathOf(file) : renamedPath;
        }
        if (Action& armed = actions[static_cast<std::size_t>(call)]; CountCall(armed, file, renamedPath))
            action = std::move(armed.run);
        if (Fault& fault = faults[static_cast<std::size_t>(call)]; CountCall(fault, file, renamedPath))
            result = detail::FileFault{fault.keep.value_or(0), fault.error};
    }
    // Outside the lock: the action may touch files itself, and the watcher
    // may hold this thread while others go on.
    if (watching)
        watching(call, path);
    if (action)
        action();
    return result;
}

void FailFileCall(FileCall call, std::uint32_t nth, const std::string& pathPart, int error)
{
    Arm(call, nth, std::nullopt, pathPart, error);
}

void ShortenFileCall(FileCall call, std::uint32_t nth, std::size_t keep, const std::string& pathPart, int error)
{
    Arm(call, nth, keep, pathPart, error);
}

void RunAtFileCall(FileCall call, std::uint32_t nth, std::function<void()> action, const std::string& pathPart)
{
    std::lock_guard lock(state);
    Action& armed = actions[static_cast<std::size_t>(call)];
    armed.armed = nth > 0;
    armed.remaining = nth;
    armed.pathPart = pathPart;
    armed.run = std::move(action);
    anyArmed = true;
}

void WatchFileCalls(std::function<void(FileCall call, const std::string& path)> watch)
{
    std::lock_guard lock(state);
    watcher = std::move(watch);
    anyArmed = true;
}

std::uint32_t GetFileOpenCount()
{
    return openCount;
}

void RecordOpenedPaths()
{
    std::lock_guard lock(state);
    recordingPaths = true;
    openedPaths.clear();
}

std::vector<std::string> GetOpenedPaths()
{
    std::lock_guard lock(state);
    return openedPaths;
}

std::uint32_t GetOpenStreamCount()
{
    std::lock_guard lock(state);
    return static_cast<std::uint32_t>(openStreams.size());
}

bool entries::SkipsDiskSync()
{
    return skipDiskSync.load(std::memory_order_relaxed);
}

void SyncToDisk(bool sync)
{
    skipDiskSync = !sync;
}

void ResetFileHooks()
{
    std::lock_guard lock(state);
    // Open streams and the sync setting are not touched, so a stream opened before the reset still
    // counts in GetOpenStreamCount.
    faults = {};
    actions = {};
    anyArmed = false;
    openCount = 0;
    recordingPaths = false;
    openedPaths.clear();
    claimAction = nullptr;
    watcher = nullptr;
}

} // namespace win32::testing
