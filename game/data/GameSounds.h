#pragma once

#include <cstdint>

namespace Mirabel
{

// The game's sound table: the id each sound is registered under (with its
// file, GameSoundFiles below) and played by, the menus' first, then the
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
// Registered in this order, so that the track numbers above name them: a
// track is "audio\music\<name>".
inline constexpr const char* Tracks[] = {"menu", "game0", "game1"};
} // namespace GameMusic

// A sound file of the game, "audio\<group>\<name>" with the extension
// the data holds, and the id it is registered under.
struct GameSoundFile
{
    std::uint32_t id;
    const char* group;
    const char* name;
    bool looping;
};

// Every effect of the game's sound table, in the order the game registers
// them. The data set makes a file for each, and the level's test data a tone
// for each of the "game" group.
inline constexpr GameSoundFile GameSoundFiles[] = {
    {GameSound::WindowAppear, "menu", "window_appear", false},
    {GameSound::WindowDisappear, "menu", "window_disappear", false},
    {GameSound::VolumeSlider, "menu", "volume_slider", true},
    {GameSound::Upgrade, "menu", "upgrade", false},
    {GameSound::ChargeScore, "menu", "charge_score", true},
    {GameSound::LevelBegin, "game", "level_begin", false},
    {GameSound::LevelComplete, "game", "level_complete", false},
    {GameSound::LevelFailed, "game", "level_failed", false},
    {GameSound::ElementGet, "game", "element_get", false},
    {GameSound::ElementPut + 1, "game", "element_put_0", false},
    {GameSound::ElementPut + 2, "game", "element_put_1", false},
    {GameSound::ElementPut + 3, "game", "element_put_2", false},
    {GameSound::ElementPut + 4, "game", "element_put_3", false},
    {GameSound::ElementPut + 5, "game", "element_put_4", false},
    {GameSound::ElementPutBad, "game", "element_put_bad", false},
    {GameSound::ElementCancel, "game", "element_cancel", false},
    {GameSound::BonusTip, "game", "bonus_tip", false},
    {GameSound::BonusMagnet, "game", "bonus_magnet", false},
    {GameSound::BonusTipApply, "game", "bonus_tip_apply", false},
    {GameSound::BonusMagnetApply, "game", "bonus_magnet_apply", false},
    {GameSound::BonusPauseApply, "game", "bonus_pause_apply", false},
    {GameSound::BonusRollBackApply, "game", "bonus_rollback_apply", false},
    {GameSound::PathIntroduction, "game", "path_introduction", true},
    {GameSound::PathIntroductionEnd, "game", "path_introduction_end", false},
    {GameSound::PathBegin, "game", "path_begin", true},
    {GameSound::PathEnd, "game", "path_end", true},
    {GameSound::PathWarning, "game", "path_warning", false},
    {GameSound::ChargePathScore, "game", "charge_path_score", true},
    {GameSound::TotemFlip, "game", "totem_flip", false},
    {GameSound::TotemComplete, "game", "totem_complete", false},
};

// The sounds of the GUI's controls, "audio\menu\<name>", by the GUI sound
// manager's events: even events from 2 select, odd ones click.
struct GuiSoundFile
{
    std::uint32_t event;
    const char* name;
};

inline constexpr GuiSoundFile GuiSoundFiles[] = {
    {0, "button_select_0"}, {0, "button_select_1"}, {1, "button_click"}, {2, "button_select_0"},
    {3, "button_click"},    {4, "button_select_0"}, {5, "button_click"}, {6, "button_select_0"},
    {7, "button_click"},    {8, "button_select_0"}, {9, "button_click"}, {10, "button_select_0"},
    {11, "button_click"},   {12, "edit_box_print"},
};

} // namespace Mirabel
