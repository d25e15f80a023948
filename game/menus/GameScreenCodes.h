#pragma once

#include "framework/ScreenCodes.h"

#include <cstdint>

namespace Mirabel
{

// The framework's codes by their short names, beside the game's own.
namespace ScreenResult = GameFramework::ScreenResult;
namespace ExitCaller = GameFramework::ExitCaller;
namespace NameConflictCaller = GameFramework::NameConflictCaller;
namespace MapCaller = GameFramework::MapCaller;
namespace HighScoresCaller = GameFramework::HighScoresCaller;
namespace NewProfileCaller = GameFramework::NewProfileCaller;

// The game's own result codes, after the framework's
// (GameFramework::ScreenResult): its screens and the choices that lead to
// them.
namespace GameScreenResult
{
// The main menu's way to the show-place screen.
inline constexpr std::uint32_t ShowPlace = 24;
// Play from the main menu while the introduction is still to be shown.
inline constexpr std::uint32_t Introduction = 25;
// The high-score table offers relax mode after a lost game.
inline constexpr std::uint32_t RelaxOffer = 26;
// The stage map of a new game opens the tutorial first.
inline constexpr std::uint32_t Tutorial = 27;
} // namespace GameScreenResult

// The stage map's caller codes the game adds to the framework's
// (GameFramework::MapCaller).
namespace GameMapCaller
{
// The tutorial closed by playing: the map asks for the level at once.
inline constexpr std::uint32_t Tutorial = 13;
} // namespace GameMapCaller

} // namespace Mirabel
