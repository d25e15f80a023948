#pragma once

#include <cstdint>

namespace Mirabel
{

// The game's sound table: the id each sound is registered under (the game's
// LoadSounds, with its file) and played by, the menus' first, then the
// level's and the totem game's.
namespace GameSound
{
// Looped while a volume slider is dragged.
inline constexpr std::uint32_t VolumeSlider = 0;
inline constexpr std::uint32_t Upgrade = 1;
inline constexpr std::uint32_t WindowAppear = 2;
inline constexpr std::uint32_t WindowDisappear = 3;
// Looped while the level-complete screen counts its bonus into the score.
inline constexpr std::uint32_t ChargeScore = 4;
inline constexpr std::uint32_t LevelBegin = 5;
inline constexpr std::uint32_t LevelComplete = 6;
inline constexpr std::uint32_t LevelFailed = 7;
inline constexpr std::uint32_t ElementGet = 8;
// Not an entry of its own but the base of the five placement sounds: combo 1
// to 5 play ElementPut + combo, "element_put_0" (9) to "element_put_4" (13).
// Combo is never 0, so the base shares its number with ElementGet, the entry
// just below them, and never plays it.
inline constexpr std::uint32_t ElementPut = 8;
inline constexpr std::uint32_t ElementPutBad = 14;
inline constexpr std::uint32_t ElementCancel = 15;
inline constexpr std::uint32_t BonusTip = 16;
inline constexpr std::uint32_t BonusMagnet = 17;
inline constexpr std::uint32_t BonusTipApply = 18;
inline constexpr std::uint32_t BonusMagnetApply = 19;
inline constexpr std::uint32_t BonusPauseApply = 20;
inline constexpr std::uint32_t BonusRollBackApply = 21;
inline constexpr std::uint32_t PathIntroduction = 22;
inline constexpr std::uint32_t PathIntroductionEnd = 23;
inline constexpr std::uint32_t PathBegin = 24;
inline constexpr std::uint32_t PathEnd = 25;
inline constexpr std::uint32_t PathWarning = 26;
inline constexpr std::uint32_t ChargePathScore = 27;
inline constexpr std::uint32_t TotemFlip = 28;
inline constexpr std::uint32_t TotemComplete = 29;
} // namespace GameSound

// The music: the two channels, each playing one track at a time, and the
// tracks as the game registers them ("menu", "game0", "game1").
namespace GameMusic
{
inline constexpr std::uint32_t MenuChannel = 0;
inline constexpr std::uint32_t LevelChannel = 1;
inline constexpr std::uint32_t MenuTrack = 0;
// The first of the two level tracks the screen flow alternates; a level that
// ends and plays on keeps to this one.
inline constexpr std::uint32_t LevelTrack = 1;
// Rates are speeds of the fade level: 0.5 takes two seconds. The level's
// track fades out when the level is won or lost, and back in once it has
// stopped.
inline constexpr float LevelEndFadeOutRate = 0.5f;
inline constexpr float LevelEndFadeInRate = 0.15f;
} // namespace GameMusic

} // namespace Mirabel
