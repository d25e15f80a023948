/*
 * Counts monotonic-clock milliseconds, unless a hook answers first.
 */
#include "platform/win32/MonotonicMilliseconds.h"

#include <ctime>

namespace win32::detail
{

std::uint32_t MonotonicMilliseconds(bool (*hook)(std::uint32_t& milliseconds))
{
    if (std::uint32_t answered = 0; hook != nullptr && hook(answered))
        return answered;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto milliseconds =
        static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    // Keeps the low 32 bits: the count wraps after 2^32 ms, about 49.7 days.
    return static_cast<std::uint32_t>(milliseconds);
}

} // namespace win32::detail
