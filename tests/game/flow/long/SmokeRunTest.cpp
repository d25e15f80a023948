// The whole game played headless, in this process, by the program's own
// loop on the built data set cut to two stages of one level each: the first
// start, the introduction, the map and the tutorial, both levels won by the
// level script with the map's totem game solved after each stage, the ending
// and the high scores; then a second game lost after one piece, the high
// scores again and the relax offer, the main menu with its music, and the
// exit.
#include "framework/GameLogicBase.h"
#include "framework/SoundController.h"
#include "game/Game.h"
#include "game/controls/GUIControl.h"
#include "game/data/GameSounds.h"
#include "game/menus/GUIContinueGameLogicWindow.h"
#include "game/menus/GUIExitWindow.h"
#include "game/menus/GUIGameCompleteWindow.h"
#include "game/menus/GUIHighScoresWindow.h"
#include "game/menus/GUIMainMenuWindow.h"
#include "game/menus/GUIRelaxWindow.h"
#include "platform/win32/testing/ShellHooks.h"
#include "tests/support/game/GameRun.h"
#include "tests/support/game/PlayerSteps.h"
#include "tests/support/game/RunPlaces.h"
#include "tests/support/level/LevelScripts.h"
#include "tests/support/test_game/TestGameFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace corvellan::test
{
namespace
{

using Mirabel::GUIContinueGameLogicWindow;
using Mirabel::GUIGameCompleteWindow;
using Mirabel::GUIMainMenuWindow;

TEST(SmokeRunTest, PlaysTheWholeGameThenLosesOneAndExits)
{
    TestGameFolders folders(false);
    ASSERT_TRUE(RunPlaces::UseTwoShortStages(folders));
    win32::testing::ResetShell();

    GameRun run;
    PlayerSteps player(run);
    LevelRun first;
    LevelRun second;
    bool closingTextEnabled = false;
    bool ownRowHighlighted = false;
    bool relaxOffered = false;
    LevelRun lost;
    bool placedOne = false;
    const GameFramework::SoundController::MusicEntry* menuMusic = nullptr;
    std::uint32_t menuTrack = 99;
    std::uint32_t menuMusicState = 99;

    // 1-4: the first start, the introduction, the map, the tutorial; each
    // level won and its stage's totem game solved.
    player.PlayTwoShortStages("Ann", first, second);
    // The closing text, a page a press, then the high scores.
    run.Then(
           "game complete open", [&] { return ExposedGame::IsSettled(run.Game().gameCompleteWindow); },
           [&] { closingTextEnabled = ExposedGame::As<GUIGameCompleteWindow>(run.Game().gameCompleteWindow).enabled; })
        .Repeat(
            "game complete passed", [&] { return ExposedGame::IsSettled(run.Game().highScoresWindow); },
            [&] {
                if (ExposedGame::IsSettled(run.Game().gameCompleteWindow))
                    player.Press(run.Game().gameCompleteWindow, &GUIGameCompleteWindow::continueControl);
            })
        .Then(
            "high scores open after the game", [&] { return ExposedGame::IsSettled(run.Game().highScoresWindow); },
            [&] {
                ownRowHighlighted = run.Shows(u"Ann", Mirabel::GUIHighScoresWindow::HighlightFont);
                player.Press(run.Game().highScoresWindow, &Mirabel::GUIHighScoresWindow::okControl);
            });
    // 6: a second game: one piece placed, then lost.
    run.Then(
           "main menu open for the second game", [&] { return ExposedGame::IsSettled(run.Game().mainMenuWindow); },
           [&] { player.PressMainMenu(GUIMainMenuWindow::Start); })
        .Then(
            "map or continue question open",
            [&] {
                return ExposedGame::IsSettled(run.Game().continueGameLogicWindow) ||
                       ExposedGame::IsSettled(run.Game().startGameLogicWindow);
            },
            [&] {
                if (ExposedGame::IsSettled(run.Game().continueGameLogicWindow))
                    player.Press(run.Game().continueGameLogicWindow, &GUIContinueGameLogicWindow::newGameControl);
            });
    player.PlayFromMap("second game's level from the map", u"", 3);
    player.LoseAfterOnePiece(lost, placedOne);
    player.PassGameOver();
    run.Then(
           "relax offer open", [&] { return ExposedGame::IsSettled(run.Game().relaxWindow); },
           [&] {
               relaxOffered = true;
               player.Click(*run.Game().relaxWindow->noControl);
           })
        // 7: the main menu with its music, and the exit.
        .Then(
            "main menu open after the offer", [&] { return ExposedGame::IsSettled(run.Game().mainMenuWindow); },
            [&] {
                menuMusic = run.Game().soundController->GetChannelEntry(Mirabel::GameMusic::MenuChannel);
                if (menuMusic != nullptr)
                    menuTrack = menuMusic->trackId;
                menuMusicState = run.Game().soundController->GetMusicState(Mirabel::GameMusic::MenuChannel);
                player.PressMainMenu(GUIMainMenuWindow::Exit);
            })
        .Then(
            "exit question open", [&] { return ExposedGame::IsSettled(run.Game().exitWindow); },
            [&] { player.Press(run.Game().exitWindow, &Mirabel::GUIExitWindow::yesControl); });
    run.Play();

    ASSERT_EQ(run.Pending(), "") << "\n" << run.Trace();
    EXPECT_EQ(run.GetOutcome(), GameRun::Outcome::Ok);
    EXPECT_FALSE(run.ShowedUnknownText());
    EXPECT_TRUE(player.introductionSeen);
    EXPECT_EQ(first.states.back(), GameFramework::GameLogicBase::Won);
    EXPECT_EQ(second.states.back(), GameFramework::GameLogicBase::Won);
    EXPECT_TRUE(closingTextEnabled) << "the first completion shows the closing text";
    EXPECT_TRUE(ownRowHighlighted);
    EXPECT_TRUE(placedOne);
    EXPECT_EQ(lost.states.back(), GameFramework::GameLogicBase::Lost);
    EXPECT_TRUE(relaxOffered);
    EXPECT_EQ(menuTrack, Mirabel::GameMusic::MenuTrack);
    EXPECT_EQ(menuMusicState, GameFramework::SoundController::Playing);
    // The game itself asks the shell for nothing: the program's entry makes
    // the one statistics request after the loader returns.
    EXPECT_TRUE(win32::testing::GetShellExecuteCalls().empty());
    EXPECT_NE(folders.LogText().find("Log end"), std::string::npos);
}

} // namespace
} // namespace corvellan::test
