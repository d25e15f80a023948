#pragma once

#include <cstdint>
#include <vector>

namespace win32::testing
{

// While on, Sleep returns at once and only records its argument, and so
// does a wait on a thread with a time-out (neither 0 nor INFINITE), which
// answers whether the thread has ended.
void SetSleepRecording(bool on);
// The arguments of the recorded Sleep calls, in call order.
std::vector<std::uint32_t> GetSleepCalls();
// The time-outs of the recorded waits on a thread, in call order.
std::vector<std::uint32_t> GetTimedWaitCalls();

// Real sleeping again; forgets the recorded calls.
void ResetSleep();

} // namespace win32::testing
