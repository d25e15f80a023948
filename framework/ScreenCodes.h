#pragma once

#include <cstdint>

namespace GameFramework
{

// What a screen reports through its result code: one vocabulary for every
// screen, served by the application object's handler of that screen. The
// numbers are fixed, since the game adds its own above them
// (Mirabel::GameScreenResult) and tests and journals name them; 0 means
// nothing to report.
namespace ScreenResult
{
// Logos over, loading over, game-complete or game-over screen confirmed.
inline constexpr std::uint32_t Done = 1;
inline constexpr std::uint32_t ToWelcome = 2;
// To the main menu, or out of the level.
inline constexpr std::uint32_t Back = 3;
// The exit question; from a level, the quit question.
inline constexpr std::uint32_t ExitQuestion = 4;
// To the profile list; a profile dialog's cancel.
inline constexpr std::uint32_t ToProfiles = 5;
inline constexpr std::uint32_t NewProfile = 6;
inline constexpr std::uint32_t RenameProfile = 7;
inline constexpr std::uint32_t DeleteProfile = 8;
inline constexpr std::uint32_t NameTaken = 9;
inline constexpr std::uint32_t HighScores = 10;
inline constexpr std::uint32_t Options = 11;
inline constexpr std::uint32_t Help = 12;
// A new game, a restart, the next level or the next stage.
inline constexpr std::uint32_t PlayLevel = 13;
inline constexpr std::uint32_t ContinueGame = 14;
inline constexpr std::uint32_t Pause = 15;
inline constexpr std::uint32_t LevelMenu = 16;
inline constexpr std::uint32_t RestartQuestion = 17;
inline constexpr std::uint32_t LeaveLevelQuestion = 18;
inline constexpr std::uint32_t ResumeLevel = 19;
inline constexpr std::uint32_t StageComplete = 20;
inline constexpr std::uint32_t GameComplete = 21;
inline constexpr std::uint32_t Quit = 22;
// Play from the main menu; start the chosen level from the stage map.
inline constexpr std::uint32_t Play = 23;
} // namespace ScreenResult

// Who opened a screen, for the screens whose Show takes a caller code: the
// screen answers differently for each.
namespace ExitCaller
{
inline constexpr std::uint32_t Welcome = 1;
inline constexpr std::uint32_t MainMenu = 2;
inline constexpr std::uint32_t NewProfile = 3;
} // namespace ExitCaller

namespace NameConflictCaller
{
inline constexpr std::uint32_t NewProfile = 3;
inline constexpr std::uint32_t RenameProfile = 4;
} // namespace NameConflictCaller

// The stage map; the game adds its own (Mirabel::GameMapCaller).
namespace MapCaller
{
inline constexpr std::uint32_t NewGame = 2;
inline constexpr std::uint32_t Restart = 6;
inline constexpr std::uint32_t Continue = 7;
inline constexpr std::uint32_t NextLevel = 8;
inline constexpr std::uint32_t NextStage = 9;
} // namespace MapCaller

namespace HighScoresCaller
{
inline constexpr std::uint32_t MainMenu = 2;
inline constexpr std::uint32_t GameComplete = 10;
inline constexpr std::uint32_t GameOver = 11;
} // namespace HighScoresCaller

// The new-profile screen takes a number its framework half never reads;
// the handlers pass 1 when the player comes from the profile list (or its
// last deletion) and 0 from a question.
namespace NewProfileCaller
{
inline constexpr std::uint32_t Question = 0;
inline constexpr std::uint32_t ProfileList = 1;
} // namespace NewProfileCaller

} // namespace GameFramework
