#pragma once

#include <cstdint>

namespace GameFramework
{

// The game names its modes (Mirabel::GameMode); the framework knows only the
// first, the one a new profile plays in and the one a level result or a
// high-score row holds until it is told. The profile, result and table files
// store the number, so it stays.
inline constexpr std::uint32_t FirstGameMode = 0;

} // namespace GameFramework
