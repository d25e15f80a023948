/*
 * Records the arguments of Sleep calls and timed thread waits while recording is on. The entries
 * answer whether they recorded, so the caller skips the real wait only then; the atomic flag is
 * read before the mutex, so nothing is locked while recording is off.
 */
#include "platform/win32/testing/SleepHooks.h"

#include "platform/win32/testing/HookEntries.h"

#include <atomic>
#include <mutex>

namespace win32::testing
{
namespace
{
std::atomic<bool> recording{false};
std::mutex callsMutex;
std::vector<std::uint32_t> calls;
std::vector<std::uint32_t> waits;

bool RecordInto(std::vector<std::uint32_t>& list, std::uint32_t milliseconds)
{
    // The flag is checked without the lock, so the unrecorded path takes no mutex.
    if (!recording)
        return false;
    std::lock_guard lock(callsMutex);
    list.push_back(milliseconds);
    return true;
}
} // namespace

bool entries::RecordSleep(std::uint32_t milliseconds)
{
    return RecordInto(calls, milliseconds);
}

bool entries::RecordTimedWait(std::uint32_t milliseconds)
{
    return RecordInto(waits, milliseconds);
}

void SetSleepRecording(bool on)
{
    recording = on;
}

std::vector<std::uint32_t> GetSleepCalls()
{
    std::lock_guard lock(callsMutex);
    return calls;
}

std::vector<std::uint32_t> GetTimedWaitCalls()
{
    std::lock_guard lock(callsMutex);
    return waits;
}

void ResetSleep()
{
    // Recording is turned off before the lists are cleared.
    recording = false;
    std::lock_guard lock(callsMutex);
    calls.clear();
    waits.clear();
}

} // namespace win32::testing
