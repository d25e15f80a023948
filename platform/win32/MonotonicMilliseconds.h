#pragma once

#include <cstdint>

namespace win32::detail
{

// Milliseconds of CLOCK_MONOTONIC, wrapping at 2^32, the one count both
// millisecond clocks of the family read; hook, one of the hook table's clock
// entries or null, answers in its place when it answers.
std::uint32_t MonotonicMilliseconds(bool (*hook)(std::uint32_t& milliseconds));

} // namespace win32::detail
