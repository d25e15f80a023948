// The game's screen flow on the real game: result codes written through the
// screens, served by the game's dispatch, and what the flow then shows, the
// music channels, the cursor and the profile file.
#include "tests/game/flow/FlowGame.h"
#include "tests/support/common/FileBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace
{

using corvellan::test::FlowGame;
using corvellan::test::FlowRun;
using corvellan::test::ScreenClassName;
using GameFramework::SoundController;
namespace GameMapCaller = Mirabel::GameMapCaller;
namespace GameScreenResult = Mirabel::GameScreenResult;
namespace MapCaller = Mirabel::MapCaller;
namespace ScreenResult = Mirabel::ScreenResult;

// A window counts as shown when it is already open or has an open request still waiting
// (openRequest non-zero), so a screen asked to open during the last pass passes before its opening
// has run.
bool Shown(const Mirabel::GUIMenuWindow& window)
{
    return window.IsOpen() || window.openRequest != 0;
}

template <class Screen>
const Mirabel::GUIMenuWindow& Menu(const std::unique_ptr<Screen>& screen)
{
    // The reference dynamic_cast throws std::bad_cast when the screen is not a GUIMenuWindow,
    // which fails the test instead of reading a wrong object.
    return dynamic_cast<const Mirabel::GUIMenuWindow&>(*screen);
}

bool Open(FlowRun& run, const Mirabel::GUIMenuWindow& window)
{
    // Runs frames until the window reports open, with a limit of 300 frames, and hands back
    // FramesUntil's answer so callers can ASSERT on it.
    return run.FramesUntil([&window] { return window.IsOpen(); }, 300);
}

// The channel's entry: its track, fade state and rate.
void ExpectChannel(const FlowGame& game, std::uint32_t channel, std::uint32_t track, std::uint32_t fadeState,
                   float rate)
{
    const SoundController::MusicEntry* entry = game.soundController->GetChannelEntry(channel);
    // ASSERT_NE inside a void helper only leaves the helper, so the checks below are skipped for a
    // channel without an entry while the calling test goes on.
    ASSERT_NE(entry, nullptr) << "channel " << channel;
    EXPECT_EQ(entry->trackId, track) << "channel " << channel;
    EXPECT_EQ(entry->fadeState, fadeState) << "channel " << channel;
    EXPECT_FLOAT_EQ(entry->fadeRate, rate) << "channel " << channel;
}

void ExpectMenuMusicRestarted(const FlowGame& game, std::uint32_t levelTrack)
{
    // After leaving a level, channel 1 keeps the level's track while it fades out and stops at
    // rate 1.0, and channel 0 fades the menu track, track 0, back in at rate 0.5.
    ExpectChannel(game, 1, levelTrack, SoundController::FadeOutThenStop, 1.0f);
    ExpectChannel(game, 0, 0, SoundController::FadeIn, 0.5f);
}

// The current profile's file, as the operating system names it.
std::string ProfilePath(const FlowGame& game)
{
    std::string path = game.Ann().GetProfilesFolderPath(game.Ann().GetFileName());
    // Backslashes are turned into slashes so that ReadFileText and WriteFileBytes can open the
    // path on a host that separates folders with '/'.
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string ProfileBytes(const FlowGame& game)
{
    // An unreadable file gives an empty string, so the size and byte checks that follow fail
    // instead of throwing.
    return corvellan::test::ReadFileText(ProfilePath(game)).value_or("");
}

struct FlowCase
{
    // Shown by SCOPED_TRACE, so a failure names its case.
    const char* name;
    // Passed to the FlowRun constructor; the cases that open the map or start a level set it.
    bool levels;
    // Writes the codes and checks the outcome; it gets a run that has already reached the menus.
    std::function<void(FlowRun&, FlowGame&)> play;
};

void RunCases(const std::vector<FlowCase>& cases)
{
    for (const FlowCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own run, so no screen state, profile or music carries over from the
        // case before.
        FlowRun run(c.levels);
        // An ASSERT failure here returns from RunCases, so the cases after it are not run.
        ASSERT_TRUE(run.RunToMenus());
        c.play(run, *run.game);
    }
}

TEST(GameFlowTest, TheMenusOwnCodesOpenTheGamesOwnScreens)
{
    RunCases({
        {"MainMenu Introduction opens the introduction", false,
         [](FlowRun& run, FlowGame& game) {
             game.mainMenuWindow->result = GameScreenResult::Introduction;
             // A code written into a screen's result is only acted on when a pass serves it.
             run.Pass();
             EXPECT_FALSE(Menu(game.mainMenuWindow).IsOpen());
             EXPECT_TRUE(Shown(*game.introductionWindow));
         }},
        {"MainMenu ShowPlace opens the show-place screen, whose Back brings the main menu back", false,
         [](FlowRun& run, FlowGame& game) {
             game.mainMenuWindow->result = GameScreenResult::ShowPlace;
             run.Pass();
             EXPECT_FALSE(Menu(game.mainMenuWindow).IsOpen());
             EXPECT_TRUE(game.upgradeWindow->IsActive());
             game.upgradeWindow->result = ScreenResult::Back;
             run.Pass();
             EXPECT_FALSE(game.upgradeWindow->IsActive());
             EXPECT_TRUE(Shown(Menu(game.mainMenuWindow)));
         }},
        {"Profiles Back lets the background follow the new current profile", false,
         [](FlowRun& run, FlowGame& game) {
             // The first profile has reached no stage, so the background starts at 0.
             EXPECT_EQ(game.menuBackground->GetReachedStages(), 0u);
             GameFramework::ProfileBase* bob = game.profileManager->CreateProfile(u"Bob");
             // With nextStage 1, one stage is counted as reached, so the background should report
             // 1 once Back is served.
             bob->nextStage = 1;
             game.profileManager->SetCurrentProfile(bob, true);
             game.profilesWindow->result = ScreenResult::Back;
             run.Pass();
             EXPECT_EQ(game.menuBackground->GetReachedStages(), 1u);
         }},
        {"HighScores RelaxOffer offers relax mode, whose Back brings the main menu back", false,
         [](FlowRun& run, FlowGame& game) {
             // The high-scores code comes from the main menu's own result.
             game.mainMenuWindow->result = ScreenResult::HighScores;
             run.Pass();
             // The code for relax mode is only written once the high-scores screen has opened.
             ASSERT_TRUE(Open(run, Menu(game.highScoresWindow)));
             game.highScoresWindow->result = GameScreenResult::RelaxOffer;
             run.Pass();
             EXPECT_FALSE(Menu(game.highScoresWindow).IsOpen());
             EXPECT_TRUE(Shown(*game.relaxWindow));
             ASSERT_TRUE(Open(run, *game.relaxWindow));
             game.relaxWindow->result = ScreenResult::Back;
             run.Pass();
             EXPECT_FALSE(game.relaxWindow->IsOpen());
             EXPECT_TRUE(Shown(Menu(game.mainMenuWindow)));
         }},
        {"StartGameLogic Tutorial hands the tutorial the profile's first flag", true,
         [](FlowRun& run, FlowGame& game) {
             // The flag is tried on, then off, reopening the map each time.
             for (const std::uint8_t flag : {1, 0})
             {
                 game.Ann().tutorialFlag = flag;
                 ASSERT_TRUE(run.OpenMap());
                 game.startGameLogicWindow->result = GameScreenResult::Tutorial;
                 run.Pass();
                 EXPECT_FALSE(Menu(game.startGameLogicWindow).IsOpen());
                 EXPECT_EQ(game.tutorialWindow->showFlag, flag);
                 // The tutorial gets the flag either way, but only opens when it is non-zero.
                 EXPECT_EQ(Shown(*game.tutorialWindow), flag != 0);
                 if (flag != 0)
                 {
                     // Back closes the tutorial so the next round's OpenMap can show the map
                     // again.
                     ASSERT_TRUE(Open(run, *game.tutorialWindow));
                     game.tutorialWindow->result = ScreenResult::Back;
                     run.Pass();
                     continue;
                 }
                 // Switched off, it never opens and the level is asked for at once.
                 const auto& loading =
                     dynamic_cast<const Mirabel::GUIGameLogicLoadingWindow&>(*game.gameLogicLoadingWindow);
                 // With the flag at 0, the loading window must become active within 4 frames.
                 EXPECT_TRUE(run.FramesUntil([&loading] { return loading.active; }, 4));
             }
         }},
        {"the tutorial's Back brings the main menu back", false,
         [](FlowRun& run, FlowGame& game) {
             // The tutorial is opened directly, not through the map, so only its Back code is
             // being tested.
             game.mainMenuWindow->Hide();
             game.tutorialWindow->Show();
             ASSERT_TRUE(Open(run, *game.tutorialWindow));
             game.tutorialWindow->result = ScreenResult::Back;
             run.Pass();
             EXPECT_FALSE(game.tutorialWindow->IsOpen());
             EXPECT_TRUE(Shown(Menu(game.mainMenuWindow)));
         }},
    });
}

TEST(GameFlowTest, TheIntroductionEndsItsFlagAndLeadsToTheGame)
{
    // Without a game in progress a new game starts on the map; with one, the continue question.
    for (const bool inProgress : {false, true})
    {
        SCOPED_TRACE(inProgress);
        FlowRun run;
        ASSERT_TRUE(run.RunToMenus());
        FlowGame& game = *run.game;
        // The score of 7 shows whether the game in progress is kept (7) or replaced by a new one
        // (0).
        game.Ann().gameInProgress = inProgress;
        game.Ann().score = 7;
        game.mainMenuWindow->result = GameScreenResult::Introduction;
        run.Pass();
        ASSERT_TRUE(Open(run, *game.introductionWindow));
        // The second-to-last byte of the profile file is checked as the introduction flag, saved
        // as 1 before the introduction is left.
        const std::string before = ProfileBytes(game);
        ASSERT_GE(before.size(), 4u);
        EXPECT_EQ(before[before.size() - 2], '\1');

        game.introductionWindow->result = ScreenResult::Play;
        run.Pass();
        const std::string after = ProfileBytes(game);
        EXPECT_EQ(game.Ann().introductionFlag, 0);
        // Play rewrites the file at the same size, with that byte now 0.
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(after[after.size() - 2], '\0');
        EXPECT_FALSE(game.introductionWindow->IsOpen());
        EXPECT_EQ(game.Ann().score, inProgress ? 7u : 0u);
        // Exactly one of the two screens comes next: the continue question when a game is in
        // progress, otherwise the map.
        EXPECT_EQ(Shown(Menu(game.continueGameLogicWindow)), inProgress);
        EXPECT_EQ(Shown(Menu(game.startGameLogicWindow)), !inProgress);
        if (!inProgress)
        {
            // The map opened for a new game carries the NewGame caller code.
            EXPECT_EQ(game.startGameLogicWindow->GetCallerCode(), MapCaller::NewGame);
        }
    }
}

TEST(GameFlowTest, TheEndOfTheGameShowsTheClosingTextOnceAndFreesTheUnicorn)
{
    RunCases({
        {"hint flag set", false,
         [](FlowRun& run, FlowGame& game) {
             // Saved with the flag at 1, so the file holds it before Done rewrites it.
             game.Ann().gameCompleteHintFlag = 1;
             game.Ann().Save();
             game.gameCompleteEffect->Show();
             game.gameCompleteEffect->result = ScreenResult::GameComplete;
             run.Pass();
             const auto& complete = dynamic_cast<const Mirabel::GUIGameCompleteWindow&>(*game.gameCompleteWindow);
             EXPECT_TRUE(complete.enabled);
             EXPECT_TRUE(Shown(complete));

             // The unicorn is switched off first, so the enabled state checked after Done comes
             // from serving Done.
             game.menuBackground->SetUnicornEnabled(false);
             game.gameCompleteWindow->result = ScreenResult::Done;
             run.Pass();
             EXPECT_EQ(game.Ann().gameCompleteHintFlag, 0);
             // The last byte of the profile file is read as the hint flag, saved as 0 after Done.
             EXPECT_EQ(ProfileBytes(game).back(), '\0');
             EXPECT_TRUE(game.menuBackground->IsUnicornEnabled());
             EXPECT_TRUE(game.menuBackground->IsUnicornAllowed());
         }},
        {"hint flag clear", false,
         [](FlowRun& run, FlowGame& game) {
             game.Ann().gameCompleteHintFlag = 0;
             game.Ann().Save();
             game.gameCompleteEffect->result = ScreenResult::GameComplete;
             run.Pass();
             const auto& complete = dynamic_cast<const Mirabel::GUIGameCompleteWindow&>(*game.gameCompleteWindow);
             // With the flag clear, the closing text is neither enabled nor shown.
             EXPECT_FALSE(complete.enabled);
             EXPECT_FALSE(Shown(complete));

             const std::string before = ProfileBytes(game);
             const std::string modified = before + "x";
             // Rewritten only when the flag was set: a save would drop the mark.
             ASSERT_TRUE(corvellan::test::WriteFileBytes(ProfilePath(game), modified));
             game.menuBackground->SetUnicornEnabled(false);
             game.gameCompleteWindow->result = ScreenResult::Done;
             run.Pass();
             // The extra "x" is still there, so Done saved nothing, yet it frees the unicorn just
             // as in the set case.
             EXPECT_EQ(ProfileBytes(game), modified);
             EXPECT_TRUE(game.menuBackground->IsUnicornEnabled());
             EXPECT_TRUE(game.menuBackground->IsUnicornAllowed());
         }},
    });
}

TEST(GameFlowTest, AfterAFinishedGameTheUnicornFollowsEveryProfileTheProfilesScreenLeavesCurrent)
{
    FlowRun run;
    ASSERT_TRUE(run.RunToMenus());
    FlowGame& game = *run.game;
    Mirabel::Profile& ann = game.Ann();
    // Finishing with the hint flag set is what allows the unicorn for Ann.
    ann.gameCompleteHintFlag = 1;
    ann.Save();
    game.menuBackground->SetUnicornEnabled(false);
    game.gameCompleteWindow->result = ScreenResult::Done;
    run.Pass();
    ASSERT_TRUE(game.menuBackground->IsUnicornAllowed());

    GameFramework::ProfileBase* bob = game.profileManager->CreateProfile(u"Bob");
    struct Switch
    {
        const char* to;
        GameFramework::ProfileBase* profile;
        bool unicorn;
    };
    // A new profile has not finished the game; the one that did gets its unicorn back.
    for (const Switch& change : {Switch{"Bob", bob, false}, Switch{"Ann", &ann, true}, Switch{"Bob again", bob, false}})
    {
        SCOPED_TRACE(change.to);
        // Each switch goes through the profiles screen: it is opened, the current profile is
        // changed, and Back is served.
        game.mainMenuWindow->result = ScreenResult::ToProfiles;
        run.Pass();
        game.profileManager->SetCurrentProfile(change.profile, true);
        game.profilesWindow->result = ScreenResult::Back;
        run.Pass();
        // The allowed state follows whichever profile Back leaves current: false, true, false for
        // Bob, Ann, Bob.
        EXPECT_EQ(game.menuBackground->IsUnicornAllowed(), change.unicorn);
        EXPECT_TRUE(Shown(Menu(game.mainMenuWindow)));
    }
}

TEST(GameFlowTest, LevelTracksAlternateAndTheMenuTrackReturnsWhenALevelIsLeft)
{
    FlowRun run(true);
    ASSERT_TRUE(run.RunToMenus());
    FlowGame& game = *run.game;

    // Three levels in a row: "game0", "game1", "game0", each while the menu track fades out.
    for (const std::uint32_t track : {1u, 2u, 1u})
    {
        SCOPED_TRACE(track);
        ASSERT_TRUE(run.StartLevel());
        // The level track fades in slowly at 0.1 on channel 1, while the menu track on channel 0
        // fades out.
        ExpectChannel(game, 1, track, SoundController::FadeIn, 0.1f);
        ExpectChannel(game, 0, 0, SoundController::FadeOutThenStop, 1.0f);
        EXPECT_EQ(game.menuBackground->GetState(), Mirabel::GUIBackgroundWindow::PanelHidden);
        EXPECT_TRUE(game.gameCursor->IsVisible());
        // Left at once, while the menu track still fades out: it must come back.
        game.gameLogicMenuExitWindow->result = ScreenResult::Back;
        run.Pass();
        ExpectMenuMusicRestarted(game, track);
        // Leaving the level releases the game logic.
        EXPECT_EQ(game.gameLogic, nullptr);
    }
    // Two seconds later the menu track plays at full level, the level track has stopped.
    for (int frame = 0; frame < 25; ++frame)
        run.Frame();
    const SoundController::MusicEntry* menu = game.soundController->GetChannelEntry(0);
    // NoFade at level 1.0 means the fade-in of the restarted menu track has finished.
    EXPECT_EQ(menu->fadeState, SoundController::NoFade);
    EXPECT_FLOAT_EQ(menu->fadeLevel, 1.0f);
    EXPECT_EQ(game.soundController->GetMusicState(0), SoundController::Playing);
    // The last level track, which was fading out, has stopped by now.
    EXPECT_EQ(game.soundController->GetMusicState(1), SoundController::Stopped);
}

TEST(GameFlowTest, EveryWayOutOfALevelRestartsTheMenuMusic)
{
    const std::vector<FlowCase> cases = {
        {"GameLogicMenuExit Back", true,
         [](FlowRun&, FlowGame& game) { game.gameLogicMenuExitWindow->result = ScreenResult::Back; }},
        {"GameLogicRestart PlayLevel", true,
         [](FlowRun&, FlowGame& game) { game.gameLogicRestartWindow->result = ScreenResult::PlayLevel; }},
        {"LevelComplete PlayLevel", true,
         [](FlowRun&, FlowGame& game) { game.levelCompleteWindow->result = ScreenResult::PlayLevel; }},
        {"StageComplete PlayLevel", true,
         [](FlowRun&, FlowGame& game) { game.stageCompleteWindow->result = ScreenResult::PlayLevel; }},
        {"GameOver Done", true, [](FlowRun&, FlowGame& game) { game.gameOverWindow->result = ScreenResult::Done; }},
    };
    for (const FlowCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        FlowRun run(true);
        ASSERT_TRUE(run.RunToMenus());
        ASSERT_TRUE(run.StartLevel());
        // Long enough for the menu track to have stopped.
        for (int frame = 0; frame < 15; ++frame)
            run.Frame();
        // Checking that the menu track has stopped first makes the restart below visible, not a
        // fade-out still running.
        EXPECT_EQ(run.game->soundController->GetMusicState(0), SoundController::Stopped);
        c.play(run, *run.game);
        run.Pass();
        // Each case starts only one level, so the level track is 1.
        ExpectMenuMusicRestarted(*run.game, 1);
        EXPECT_EQ(run.game->soundController->GetMusicState(0), SoundController::Playing);
    }
}

TEST(GameFlowTest, TheCursorHidesForTheLoadAndTurnsNormalForDialogsAndAWin)
{
    FlowRun run(true);
    ASSERT_TRUE(run.RunToMenus());
    FlowGame& game = *run.game;
    ASSERT_TRUE(run.OpenMap());
    // Play from the map starts the level load.
    game.startGameLogicWindow->result = ScreenResult::Play;
    run.Pass();
    // The cursor is hidden while the level loads.
    EXPECT_FALSE(game.gameCursor->IsVisible());
    EXPECT_TRUE(dynamic_cast<const Mirabel::GUIGameLogicLoadingWindow&>(*game.gameLogicLoadingWindow).active);
    // The load is given up to 600 frames; the cursor comes back once the game logic exists.
    ASSERT_TRUE(run.FramesUntil([&game] { return game.gameLogic != nullptr; }, 600));
    EXPECT_TRUE(game.gameCursor->IsVisible());

    struct Dialog
    {
        // The code the level window reports to open the dialog.
        std::uint32_t code;
        // Writes ResumeLevel into that dialog, so the run goes back to the level before the next
        // dialog.
        std::function<void()> close;
    };
    const Dialog dialogs[] = {
        {ScreenResult::LevelMenu, [&game] { game.gameLogicMenuWindow->result = ScreenResult::ResumeLevel; }},
        {ScreenResult::Pause, [&game] { game.gameLogicPauseWindow->result = ScreenResult::ResumeLevel; }},
        {ScreenResult::ExitQuestion, [&game] { game.gameLogicGameExitWindow->result = ScreenResult::ResumeLevel; }},
    };
    for (const Dialog& dialog : dialogs)
    {
        SCOPED_TRACE(dialog.code);
        // A non-zero kind is set first, so the reset to 0 is seen to come from opening the dialog.
        game.gameCursor->SetCursorKind(1);
        game.gameLogicWindow->result = dialog.code;
        run.Pass();
        EXPECT_EQ(game.gameCursor->GetCursorKind(), 0u);
        dialog.close();
        run.Pass();
    }

    game.gameCursor->SetCursorKind(2);
    // Setting the logic's state to Won, with no screen code, also gets the normal cursor and opens
    // the level-complete screen.
    game.gameLogic->SetState(GameFramework::GameLogicBase::Won);
    run.Pass();
    EXPECT_EQ(game.gameCursor->GetCursorKind(), 0u);
    EXPECT_TRUE(Shown(Menu(game.levelCompleteWindow)));
}

TEST(GameFlowTest, TheTutorialsContinueAsksTheMapForTheLevelAtOnce)
{
    FlowRun run(true);
    ASSERT_TRUE(run.RunToMenus());
    FlowGame& game = *run.game;
    game.mainMenuWindow->Hide();
    game.tutorialWindow->Show();
    ASSERT_TRUE(Open(run, *game.tutorialWindow));
    game.tutorialWindow->result = ScreenResult::PlayLevel;
    run.Pass();
    EXPECT_FALSE(game.tutorialWindow->IsOpen());
    // The map receives the Tutorial caller code but stays hidden.
    EXPECT_EQ(game.startGameLogicWindow->GetCallerCode(), GameMapCaller::Tutorial);
    EXPECT_FALSE(Shown(Menu(game.startGameLogicWindow)));
    // The map answers Play in its next update, and the level loads.
    run.Frame();
    run.Frame();
    // Two frames are enough for the map to answer and the loading to start with the cursor hidden.
    EXPECT_TRUE(dynamic_cast<const Mirabel::GUIGameLogicLoadingWindow&>(*game.gameLogicLoadingWindow).active);
    EXPECT_FALSE(game.gameCursor->IsVisible());
}

TEST(GameFlowTest, ClearingZeroesTheOwnCodesAndAPassServesOnlyWhatItFound)
{
    FlowRun run;
    ASSERT_TRUE(run.RunToMenus());
    FlowGame& game = *run.game;
    // Any code: the clear takes each away. Every own object with a handler
    // is made by now and reports a code.
    const std::uint32_t code = ScreenResult::NameTaken;
    for (const GameFramework::ScreenRow<Mirabel::Game>& row : FlowGame::OwnScreens().Rows())
    {
        // row.result gives the screen's result field in this game, or null when the screen has
        // none.
        std::uint32_t* result = row.result(game);
        // A row with a handler must have a result field, or its code could never be served.
        EXPECT_TRUE(result != nullptr || row.handler == nullptr) << ScreenClassName(row) << " reports no code";
        if (result != nullptr)
            *result = code;
    }
    // ClearWindowResults must set every reported code back to 0.
    game.ClearWindowResults();
    for (const GameFramework::ScreenRow<Mirabel::Game>& row : FlowGame::OwnScreens().Rows())
    {
        if (const std::uint32_t* result = row.result(game))
        {
            EXPECT_EQ(*result, 0u) << ScreenClassName(row);
        }
    }

    // A code that comes up during a pass waits for the next one, and is served once.
    game.mainMenuWindow->result = GameScreenResult::ShowPlace;
    run.Pass();
    ASSERT_TRUE(game.upgradeWindow->IsActive());
    // duringPass writes Back while the pass is running, after the pass has collected its codes.
    game.duringPass = [&game] { game.upgradeWindow->result = ScreenResult::Back; };
    run.Pass();
    game.duringPass = nullptr;
    // That pass did not serve it: the counter is still 0, and the code and the screen are
    // unchanged.
    EXPECT_EQ(game.upgradeServed, 0u);
    EXPECT_EQ(game.upgradeWindow->result, ScreenResult::Back);
    EXPECT_TRUE(game.upgradeWindow->IsActive());
    run.Pass();
    // The next pass serves it once, closes the screen and sets its code back to 0.
    EXPECT_EQ(game.upgradeServed, 1u);
    EXPECT_FALSE(game.upgradeWindow->IsActive());
    EXPECT_EQ(game.upgradeWindow->result, 0u);
    run.Pass();
    // A third pass finds no code, so the counter stays at 1.
    EXPECT_EQ(game.upgradeServed, 1u);
}

} // namespace
