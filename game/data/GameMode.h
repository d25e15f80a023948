#pragma once

#include "framework/GameModeCodes.h"

#include <cstdint>

namespace Mirabel
{

// The game's two modes, as a profile, a level result and a high-score row
// store them: the numbers are those of the saved files, so they stay.
namespace GameMode
{
inline constexpr std::uint32_t Arcade = GameFramework::FirstGameMode;
inline constexpr std::uint32_t Relax = 1;
} // namespace GameMode

} // namespace Mirabel
