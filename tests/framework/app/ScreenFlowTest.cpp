// The screen flow: which screen follows which result code, the three
// dispatch passes of a frame, the end of a level and the level keepers.
#include "engine/Engine.h"
#include "framework/DataKeeper.h"
#include "framework/GUIGameCursorBase.h"
#include "framework/GameLogicBase.h"
#include "framework/LevelManagerBase.h"
#include "framework/LevelRecord.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"
#include "framework/ScreenCodes.h"
#include "framework/StageRecord.h"
#include "framework/screens/GUIGameCompleteWindowBase.h"
#include "framework/screens/GUIGameLogicWindowBase.h"
#include "framework/screens/GUILoadingWindowBase.h"
#include "framework/screens/GUIProfilesWindowBase.h"
#include "tests/support/test_game/TestGame.h"
#include "tests/support/test_game/TestGameClock.h"
#include "tests/support/test_game/TestGameFolders.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using corvellan::test::TestGame;
using corvellan::test::TestGameFolders;
using corvellan::test::TestGameJournal;
using GameFramework::GameLogicBase;
using GameFramework::ProfileBase;
namespace ExitCaller = GameFramework::ExitCaller;
namespace HighScoresCaller = GameFramework::HighScoresCaller;
namespace MapCaller = GameFramework::MapCaller;
namespace NameConflictCaller = GameFramework::NameConflictCaller;
namespace NewProfileCaller = GameFramework::NewProfileCaller;
namespace ScreenResult = GameFramework::ScreenResult;
using Entries = std::vector<std::string>;

// How the journal names a screen shown with a caller code (and what
// follows it).
std::string Called(const std::string& screen, std::uint32_t caller, const std::string& more = "")
{
    // Joins a screen name and caller code as the journal writes them: Called("Exit", c) gives
    // "Exit(c)" with c in decimal, and Called("HighScores", c, "null") gives "HighScores(c,
    // null)"; an empty extra part adds no comma.
    return screen + "(" + std::to_string(caller) + (more.empty() ? "" : ", " + more) + ")";
}

std::string Shown(const std::string& screen, std::uint32_t caller, const std::string& more = "")
{
    // Journal entries for shown screens carry this "show " prefix; the whole-game test drops it
    // through journal.With("show "), so it compares against Called instead.
    return "show " + Called(screen, caller, more);
}

// Each test gets a fresh clock, folders, journal and game. The game is declared after the journal
// it is built on, so the journal already exists when the game is constructed.
class ScreenFlowTest : public ::testing::Test
{
protected:
    // Later checks rely on this setup: the game's last level is stage 1, level 3, and "Anna"
    // appears in the HighScores entries.
    void SetUp() override
    {
        SetLevels({3, 4});
        Profile(u"Anna");
    }

    // Stages holding the given numbers of levels, in place of the lists.
    void SetLevels(const std::vector<std::uint32_t>& counts)
    {
        GameFramework::LevelManagerBase& levels = *game.GetLevelManager();
        // Both lists are emptied first, so a second call replaces the fixture's levels instead of
        // appending to them.
        levels.stages.clear();
        levels.levels.clear();
        // With counts {3, 4}: stages[0] has levelCount 3 and levels[0][0..2], and stages[1] has
        // levelCount 4 and levels[1][0..3]. The two tables stay indexed alike by stage.
        for (std::uint32_t stage = 0; stage < counts.size(); ++stage)
        {
            auto record = std::make_unique<GameFramework::StageRecord>();
            record->stageIndex = stage;
            record->levelCount = counts[stage];
            levels.stages.push_back(std::move(record));
            // Adds this stage's empty row, so back() below fills the row that belongs to the
            // current stage.
            levels.levels.emplace_back();
            for (std::uint32_t level = 0; level < counts[stage]; ++level)
            {
                auto levelRecord = std::make_unique<GameFramework::LevelRecord>();
                levelRecord->stageIndex = stage;
                levelRecord->levelIndex = level;
                levels.levels.back().push_back(std::move(levelRecord));
            }
        }
    }

    // A new profile, made current.
    ProfileBase& Profile(const std::u16string& name)
    {
        GameFramework::ProfileManagerBase& profiles = *game.GetProfileManager();
        // The created profile becomes current, and the reference returned is to that current
        // profile.
        profiles.SetCurrentProfile(profiles.CreateProfile(name), true);
        return *profiles.currentProfile;
    }

    // Dereferences the current profile without a check, so it is valid only while some profile is
    // current; the tests that clear the profiles create one again before calling this.
    ProfileBase& Current() const { return *game.GetProfileManager()->currentProfile; }
    GameFramework::ProfileManagerBase& Profiles() const { return *game.GetProfileManager(); }

    // One dispatch pass serving one code; the journal entries it added.
    Entries Serve(const std::string& screen, std::uint32_t code)
    {
        // Only the entries journaled after this mark are returned, so each call sees just the
        // effects of its own pass.
        const std::size_t mark = journal.entries.size();
        game.Result(screen) = code;
        game.DispatchWindowResults();
        // Clearing after the pass keeps a code that was already handled from being served again by
        // the next call. A call with code 0 still runs a full pass, which is how tests trigger
        // level-end handling without a screen code.
        game.ClearWindowResults();
        return journal.After(mark);
    }

    // A level at the profile's position, through the map and the level's
    // loading screen, as the player starts one.
    void PlayLevel(std::uint32_t stage, std::uint32_t level)
    {
        // StartGameLogic's Play prepares the level data for this position and shows
        // GameLogicLoading. That screen's Done then makes the level logic.
        Current().nextStage = stage;
        Current().nextLevel = level;
        Serve("StartGameLogic", ScreenResult::Play);
        Serve("GameLogicLoading", ScreenResult::Done);
        // A fatal assertion inside a helper only returns from the helper, so the calling test
        // keeps running after a failure here.
        ASSERT_NE(game.GetLevel(), nullptr);
    }

    corvellan::test::TestGameClock clock;
    TestGameFolders folders;
    TestGameJournal journal;
    TestGame game{journal, {}};
};

// All rows run in order on one game, and their state carries over. For example, the RenameProfile
// row stores "Bob", a later DeleteProfile row expects "Bob", and the GameLogicLoading row plays
// the 1:2 position set by the StartGameLogic row before it.
TEST_F(ScreenFlowTest, EachHandlerActsOnItsCodesInOrder)
{
    game.CreateWindows();
    // Gives rows that serve in-level screens a running level to pause, resume or delete.
    const auto running = [this] { game.StartLevel(); };
    struct Row
    {
        const char* screen;
        std::uint32_t code;
        std::function<void()> before;
        Entries entries;
        std::function<void()> check;
    };
    const Row rows[] = {
        {"Logos", ScreenResult::Done, {}, {"hide Logos", "show Loading(game data)"}, {}},
        {"Welcome", ScreenResult::Back, {}, {"hide Welcome", "show MainMenu"}, {}},
        {"Welcome", ScreenResult::ExitQuestion, {}, {"hide Welcome", Shown("Exit", ExitCaller::Welcome)}, {}},
        {"Exit", ScreenResult::ToWelcome, {}, {"hide Exit", "show Welcome"}, {}},
        {"Exit", ScreenResult::Back, {}, {"hide Exit", "show MainMenu"}, {}},
        {"Exit", ScreenResult::NewProfile, {}, {"hide Exit", Shown("NewProfile", NewProfileCaller::Question)}, {}},
        {"MainMenu", ScreenResult::ToProfiles, {}, {"hide MainMenu", "show Profiles"}, {}},
        {"MainMenu",
         ScreenResult::Play,
         [this] { Current().gameInProgress = true; },
         {"hide MainMenu", "show ContinueGameLogic"},
         {}},
        {"MainMenu",
         ScreenResult::Play,
         [this] {
             // Starting values a new game must replace: the check expects a score of 0 and a game
             // counter of 3, not these numbers.
             Current().gameInProgress = false;
             Current().score = 40;
             Current().gameCounter = 1;
         },
         {"hide MainMenu", Shown("StartGameLogic", MapCaller::NewGame)},
         [this] {
             EXPECT_EQ(Current().gameCounter, 3u);
             EXPECT_EQ(Current().score, 0u);
         }},
        {"MainMenu",
         ScreenResult::HighScores,
         {},
         {"hide MainMenu", Shown("HighScores", HighScoresCaller::MainMenu, "null")},
         {}},
        {"MainMenu", ScreenResult::Options, {}, {"hide MainMenu", "show Options"}, {}},
        {"MainMenu", ScreenResult::Help, {}, {"hide MainMenu", "show Help"}, {}},
        {"MainMenu", ScreenResult::ExitQuestion, {}, {"hide MainMenu", Shown("Exit", ExitCaller::MainMenu)}, {}},
        {"Profiles",
         ScreenResult::NewProfile,
         {},
         {"hide Profiles", Shown("NewProfile", NewProfileCaller::ProfileList)},
         {}},
        {"Profiles",
         ScreenResult::RenameProfile,
         [this] { game.GetProfilesWindow()->selectedName = u"Bob"; },
         {"hide Profiles", "show RenameProfile(1, \"Bob\")"},
         {}},
        {"Profiles", ScreenResult::DeleteProfile, {}, {"hide Profiles", "show DeleteProfile(\"Bob\")"}, {}},
        {"Profiles", ScreenResult::Back, {}, {"hide Profiles", "show MainMenu"}, {}},
        {"NewProfile",
         ScreenResult::NameTaken,
         {},
         {"hide NewProfile", Shown("ProfileNameConflict", NameConflictCaller::NewProfile)},
         {}},
        {"NewProfile", ScreenResult::ToProfiles, {}, {"hide NewProfile", "show Profiles"}, {}},
        {"NewProfile", ScreenResult::ExitQuestion, {}, {"hide NewProfile", Shown("Exit", ExitCaller::NewProfile)}, {}},
        {"RenameProfile",
         ScreenResult::NameTaken,
         {},
         {"hide RenameProfile", Shown("ProfileNameConflict", NameConflictCaller::RenameProfile)},
         {}},
        {"RenameProfile", ScreenResult::ToProfiles, {}, {"hide RenameProfile", "show Profiles"}, {}},
        {"DeleteProfile", ScreenResult::ToProfiles, {}, {"hide DeleteProfile", "show Profiles"}, {}},
        {"DeleteProfile",
         ScreenResult::NewProfile,
         {},
         {"hide DeleteProfile", Shown("NewProfile", NewProfileCaller::ProfileList)},
         {}},
        {"ProfileNameConflict",
         ScreenResult::NewProfile,
         {},
         {"hide ProfileNameConflict", Shown("NewProfile", NewProfileCaller::Question)},
         {}},
        {"ProfileNameConflict",
         ScreenResult::RenameProfile,
         {},
         {"hide ProfileNameConflict", "show RenameProfile(0, \"\")"},
         {}},
        {"StartGameLogic", ScreenResult::Back, {}, {"hide StartGameLogic", "show MainMenu"}, {}},
        {"StartGameLogic",
         ScreenResult::Play,
         [this] { Current().nextStage = 1, Current().nextLevel = 2; },
         {"factory level data 1", "make level data 1", "hide StartGameLogic", "show GameLogicLoading(level data 1)"},
         {}},
        {"GameLogicLoading",
         ScreenResult::Done,
         [this] {
             // The cursor is hidden first so the check can show that finishing the load makes it
             // visible again. The counter of 2 should reach the new level.
             game.GetCursor()->SetVisible(false);
             Current().gameCounter = 2;
         },
         {"hide GameLogicLoading", "factory level logic", "make level logic", "show GameLogic(level logic)"},
         [this] {
             EXPECT_TRUE(game.GetCursor()->IsVisible());
             ASSERT_NE(game.GetLevel(), nullptr);
             // Stage 1 and level 2 come from the nextStage and nextLevel set by the earlier
             // StartGameLogic row.
             EXPECT_EQ(game.GetLevel()->GetLevelRecord()->stageIndex, 1u);
             EXPECT_EQ(game.GetLevel()->GetLevelRecord()->levelIndex, 2u);
             EXPECT_EQ(game.GetLevel()->GetStageRecord()->stageIndex, 1u);
             EXPECT_EQ(game.GetLevel()->GetGameCounter(), 2u);
         }},
        {"ContinueGameLogic",
         ScreenResult::ContinueGame,
         {},
         {"hide ContinueGameLogic", Shown("StartGameLogic", MapCaller::Continue)},
         {}},
        {"ContinueGameLogic",
         ScreenResult::PlayLevel,
         [this] {
             // Playing a level from ContinueGameLogic must drop the game in progress: the check
             // expects it ended, a score of 0 and a counter of 3.
             Current().gameInProgress = true;
             Current().score = 70;
         },
         {"hide ContinueGameLogic", Shown("StartGameLogic", MapCaller::Continue)},
         [this] {
             EXPECT_FALSE(Current().gameInProgress);
             EXPECT_EQ(Current().score, 0u);
             EXPECT_EQ(Current().gameCounter, 3u);
         }},
        {"ContinueGameLogic", ScreenResult::Back, {}, {"hide ContinueGameLogic", "show MainMenu"}, {}},
        {"HighScores", ScreenResult::Back, {}, {"hide HighScores", "show MainMenu"}, {}},
        {"Options", ScreenResult::Back, {}, {"hide Options", "show MainMenu"}, {}},
        {"Help", ScreenResult::Back, {}, {"hide Help", "show MainMenu"}, {}},
        {"GameLogic",
         ScreenResult::LevelMenu,
         running,
         {"show GameLogicMenu"},
         [this] {
             // Menu, pause and exit question each pause the level and deactivate the panel.
             // GameLogic itself is not hidden, so the level screen stays beneath the new one.
             EXPECT_FALSE(game.GetPanel()->IsActive());
             EXPECT_EQ(game.GetLevel()->GetState(), GameLogicBase::Paused);
         }},
        {"GameLogic",
         ScreenResult::Pause,
         running,
         {"show GameLogicPause"},
         [this] {
             EXPECT_FALSE(game.GetPanel()->IsActive());
             EXPECT_EQ(game.GetLevel()->GetState(), GameLogicBase::Paused);
         }},
        {"GameLogic",
         ScreenResult::ExitQuestion,
         running,
         {"show GameLogicGameExit"},
         [this] {
             EXPECT_FALSE(game.GetPanel()->IsActive());
             EXPECT_EQ(game.GetLevel()->GetState(), GameLogicBase::Paused);
         }},
        {"GameLogicPause",
         ScreenResult::ResumeLevel,
         [this] {
             // The level is paused and the panel off beforehand, so the check shows that resuming
             // reverses both.
             game.GetLevel()->SetPaused(true);
             game.GetPanel()->SetActive(false);
         },
         {"hide GameLogicPause"},
         [this] {
             EXPECT_TRUE(game.GetPanel()->IsActive());
             EXPECT_EQ(game.GetLevel()->GetState(), GameLogicBase::Running);
         }},
        {"GameLogicMenu",
         ScreenResult::ResumeLevel,
         [this] {
             game.GetLevel()->SetPaused(true);
             game.GetPanel()->SetActive(false);
         },
         {"hide GameLogicMenu"},
         [this] {
             EXPECT_TRUE(game.GetPanel()->IsActive());
             EXPECT_EQ(game.GetLevel()->GetState(), GameLogicBase::Running);
         }},
        {"GameLogicMenu", ScreenResult::LeaveLevelQuestion, {}, {"hide GameLogicMenu", "show GameLogicMenuExit"}, {}},
        {"GameLogicMenu", ScreenResult::RestartQuestion, {}, {"hide GameLogicMenu", "show GameLogicRestart"}, {}},
        {"GameLogicMenuExit", ScreenResult::LevelMenu, {}, {"hide GameLogicMenuExit", "show GameLogicMenu"}, {}},
        {"GameLogicMenuExit",
         ScreenResult::Back,
         running,
         {"hide GameLogicMenuExit", "hide GameLogic", "delete level logic", "show MainMenu"},
         [this] { EXPECT_EQ(game.GetLevel(), nullptr); }},
        {"GameLogicRestart", ScreenResult::LevelMenu, {}, {"hide GameLogicRestart", "show GameLogicMenu"}, {}},
        {"GameLogicRestart",
         ScreenResult::PlayLevel,
         running,
         {"hide GameLogicRestart", "hide GameLogic", "delete level logic", Shown("StartGameLogic", MapCaller::Restart)},
         {}},
        {"GameLogicGameExit",
         ScreenResult::ResumeLevel,
         [this] {
             // A new running level is paused here without touching the panel, so only the level's
             // state is checked after resuming.
             game.StartLevel();
             game.GetLevel()->SetPaused(true);
         },
         {"hide GameLogicGameExit"},
         [this] { EXPECT_EQ(game.GetLevel()->GetState(), GameLogicBase::Running); }},
        {"LevelComplete",
         ScreenResult::PlayLevel,
         running,
         {"hide LevelComplete", "hide GameLogic", "delete level logic", Shown("StartGameLogic", MapCaller::NextLevel)},
         {}},
        {"LevelComplete",
         ScreenResult::StageComplete,
         running,
         {"hide LevelComplete", "show StageComplete(0:0)"},
         [this] { EXPECT_NE(game.GetLevel(), nullptr); }},
        {"StageComplete",
         ScreenResult::PlayLevel,
         running,
         {"hide StageComplete", "hide GameLogic", "delete level logic", Shown("StartGameLogic", MapCaller::NextStage)},
         {}},
        {"GameComplete",
         ScreenResult::Done,
         [this] { Current().score = 500; },
         {"hide GameComplete", Shown("HighScores", HighScoresCaller::GameComplete, "Anna=500")},
         {}},
        {"GameComplete",
         ScreenResult::Done,
         [this] { Current().score = 0; },
         {"hide GameComplete", "show MainMenu"},
         {}},
        {"GameOver",
         ScreenResult::Done,
         [this] {
             // The level's 50 is added to the profile's 200, and HighScores shows the sum of 250.
             // The entries show HighScores before the level is hidden and deleted.
             game.StartLevel();
             game.GetLevel()->SetScore(50);
             Current().score = 200;
         },
         {"hide GameOver", Shown("HighScores", HighScoresCaller::GameOver, "Anna=250"), "hide GameLogic",
          "delete level logic"},
         {}},
        {"GameOver",
         ScreenResult::Done,
         [this] {
             // With a score of 0 no high-score screen is shown; GameOver goes straight to the main
             // menu and still deletes the level.
             game.StartLevel();
             Current().score = 0;
         },
         {"hide GameOver", "show MainMenu", "hide GameLogic", "delete level logic"},
         {}},
        // Codes a handler does not list.
        {"Logos", ScreenResult::Back, {}, {}, {}},
        {"MainMenu", ScreenResult::PlayLevel, {}, {}, {}},
        {"HighScores", ScreenResult::Done, {}, {}, {}},
        {"GameLogic", ScreenResult::ResumeLevel, running, {}, {}},
        {"GameLogicGameExit", ScreenResult::Back, running, {}, {}},
    };
    // Rows run in table order: setup, one served pass, entry comparison, then the row's own
    // checks.
    for (const Row& row : rows)
    {
        // Screens repeat across rows, so the trace names both the screen and the code of the row
        // that fails.
        SCOPED_TRACE(std::string(row.screen) + " " + std::to_string(row.code));
        if (row.before)
            row.before();
        EXPECT_EQ(Serve(row.screen, row.code), row.entries);
        if (row.check)
            row.check();
        // No row may start the exit; the Quit code is covered separately by QuitCodeTest.
        EXPECT_FALSE(game.IsExiting());
    }
}

// The level's own Won state, not a screen code, drives the pass here. The cases check where the
// profile's position moves and how the score and results are recorded.
TEST_F(ScreenFlowTest, AWonLevelMovesTheProfileOnAndShowsLevelComplete)
{
    game.CreateWindows();
    struct Case
    {
        const char* name;
        std::uint32_t stage;
        std::uint32_t level;
        std::uint32_t nextStage;
        std::uint32_t nextLevel;
        bool last;
    };
    // Stage 0 has 3 levels and stage 1 has 4. So 0:1 moves to 0:2, 0:2 (the last of stage 0) moves
    // to 1:0, and 1:3 (the last of the game) stays at 1:3 and marks the end reached.
    for (const Case& c : {Case{"inside a stage", 0, 1, 0, 2, false}, Case{"a stage's last", 0, 2, 1, 0, false},
                          Case{"the game's last", 1, 3, 1, 3, true}})
    {
        SCOPED_TRACE(c.name);
        // The profile's 100 plus the level's 40 must give 140. The level's score must drop to 0
        // once it has moved over.
        Current().score = 100;
        Current().gameCounter = 3;
        // Results are cleared so each case's single won level leaves exactly one result.
        Current().results.clear();
        PlayLevel(c.stage, c.level);
        GameLogicBase& level = *game.GetLevel();
        level.SetScore(40);
        level.SetState(GameLogicBase::Won);
        // No screen code is set; the pass has to notice the level's changed state by itself.
        const std::size_t mark = journal.entries.size();
        game.DispatchWindowResults();
        game.ClearWindowResults();

        EXPECT_EQ(journal.After(mark),
                  Entries{"show LevelComplete(" + std::to_string(c.stage) + ":" + std::to_string(c.level) + ", 0.00)"});
        EXPECT_EQ(Current().nextStage, c.nextStage);
        EXPECT_EQ(Current().nextLevel, c.nextLevel);
        EXPECT_EQ(Current().GetReachedStage(), c.nextStage);
        EXPECT_EQ(Current().GetReachedLevel(), c.nextLevel);
        EXPECT_EQ(Current().GetReachedEnd(), c.last);
        // Winning the game's last level also ends the game in progress; any other win keeps it
        // going.
        EXPECT_EQ(Current().gameInProgress, !c.last);
        EXPECT_EQ(Current().gameCounter, level.GetGameCounter());
        EXPECT_EQ(Current().score, 140u);
        EXPECT_EQ(level.GetScore(), 0u);
        ASSERT_EQ(Current().results.size(), 1u);
        EXPECT_EQ(Current().results[0]->stage, c.stage);
        EXPECT_EQ(Current().results[0]->level, c.level);
        EXPECT_EQ(Current().results[0]->mode, Current().mode);
        EXPECT_FALSE(game.GetPanel()->IsActive());
        // The level stays alive and attached to the panel while LevelComplete is shown. Only a
        // LevelComplete code deletes it.
        EXPECT_EQ(game.GetLevel(), &level) << "the level stays until LevelComplete reports";
        EXPECT_EQ(game.GetPanel()->GetGameLogic(), &level);
        // The pass consumes the change flag, which is why the next pass below finds no level end
        // to serve again.
        EXPECT_FALSE(level.HasStateChanged());

        // Served once: the next frame's passes find nothing to do.
        EXPECT_EQ(Serve("LevelComplete", 0), Entries{});
        // Leaving through PlayLevel deletes this level, so the next case starts a fresh one.
        Serve("LevelComplete", ScreenResult::PlayLevel);
    }
}

// A lost level shows GameOver and ends the game in progress. The level is kept, because GameOver's
// Done deletes it, as the table rows show.
TEST_F(ScreenFlowTest, ALostLevelEndsTheGameInProgress)
{
    game.CreateWindows();
    Current().gameInProgress = true;
    PlayLevel(0, 1);
    game.GetLevel()->SetState(GameLogicBase::Lost);
    const std::size_t mark = journal.entries.size();
    game.DispatchWindowResults();
    game.ClearWindowResults();
    EXPECT_EQ(journal.After(mark), Entries{"show GameOver"});
    EXPECT_FALSE(Current().gameInProgress);
    EXPECT_FALSE(game.GetPanel()->IsActive());
    EXPECT_NE(game.GetLevel(), nullptr);
}

TEST_F(ScreenFlowTest, OnlyAChangedStateOfAnEndedLevelIsServed)
{
    game.CreateWindows();
    PlayLevel(0, 0);
    GameLogicBase& level = *game.GetLevel();
    // Pausing sets the change flag, but a pass that sees a paused, not ended, level only clears
    // the flag and shows nothing.
    level.SetPaused(true);
    ASSERT_TRUE(level.HasStateChanged());
    EXPECT_EQ(Serve("GameLogic", 0), Entries{});
    EXPECT_FALSE(level.HasStateChanged());

    level.SetPaused(false);
    level.SetState(GameLogicBase::Won);
    // The state is Won but the flag is cleared, so the pass treats the level as unchanged: a level
    // end is found only through the flag.
    level.ClearStateChanged();
    EXPECT_EQ(Serve("GameLogic", 0), Entries{}) << "no change flag, no level end";
}

TEST_F(ScreenFlowTest, ACodeIsServedOnceByTheFrameAfterItWasSet)
{
    game.CreateWindows();
    game.Result("MainMenu") = ScreenResult::ToProfiles;
    // One frame serves the code and leaves it at 0, so the second frame has nothing to show again.
    game.FrameStep();
    EXPECT_EQ(journal.Count("show Profiles"), 1u);
    EXPECT_EQ(game.Result("MainMenu"), 0u);
    game.FrameStep();
    EXPECT_EQ(journal.Count("show Profiles"), 1u);
}

TEST_F(ScreenFlowTest, ACodeSetDuringAPassIsServedByTheNextPassOnce)
{
    game.CreateWindows();
    // MainMenu comes before Profiles in the dispatch order: a code it gets
    // while Profiles is served would be cleared unseen after the pass.
    bool reported = false;
    // The first show of MainMenu happens while Profiles' Back is being served, and it sets
    // MainMenu's own code in the middle of that pass.
    journal.onShow = [this, &reported](const std::string& screen) {
        if (screen == "MainMenu" && !reported)
        {
            reported = true;
            game.Result("MainMenu") = ScreenResult::ToProfiles;
        }
    };
    game.Result("Profiles") = ScreenResult::Back;
    const std::size_t mark = journal.entries.size();
    game.FrameStep();
    // MainMenu's code is served in the same frame, and only once, even though MainMenu comes first
    // in the order.
    EXPECT_EQ(journal.After(mark), (Entries{"hide Profiles", "show MainMenu", "hide MainMenu", "show Profiles"}));
}

TEST_F(ScreenFlowTest, TheUpdateOrderPutsTheLevelBeforeLevelComplete)
{
    game.CreateWindows();
    // A level is started so that "update level logic" appears in the update pass.
    game.StartLevel();
    // Switched on before the mark, so this pass's update entries land in the journal.
    journal.recordUpdates = true;
    const std::size_t mark = journal.entries.size();
    game.UpdateWindows();
    // The level updates after every in-level screen and before LevelComplete and the screens that
    // follow it.
    EXPECT_EQ(journal.After(mark), (Entries{"update Logos",
                                            "update Loading",
                                            "update Welcome",
                                            "update Exit",
                                            "update MainMenu",
                                            "update Profiles",
                                            "update NewProfile",
                                            "update RenameProfile",
                                            "update DeleteProfile",
                                            "update ProfileNameConflict",
                                            "update GameLogicLoading",
                                            "update StartGameLogic",
                                            "update ContinueGameLogic",
                                            "update HighScores",
                                            "update Options",
                                            "update Help",
                                            "update GameLogic",
                                            "update GameLogicPause",
                                            "update GameLogicMenu",
                                            "update GameLogicMenuExit",
                                            "update GameLogicRestart",
                                            "update GameLogicGameExit",
                                            "update level logic",
                                            "update LevelComplete",
                                            "update StageComplete",
                                            "update GameComplete",
                                            "update GameOver"}));
}

TEST_F(ScreenFlowTest, ThePreviousLevelsKeeperStaysUntilTheOneAfterNextIsPrepared)
{
    game.CreateWindows();
    // Each Play on StartGameLogic prepares a new level data keeper: "level data 1", then 2, then 3
    // in the journal.
    const auto prepare = [this] {
        Serve("StartGameLogic", ScreenResult::Play);
        return game.GetLevelData();
    };
    GameFramework::DataKeeper* first = prepare();
    EXPECT_EQ(game.GetPreviousLevelData(), nullptr);
    GameFramework::DataKeeper* second = prepare();
    // After the second preparation the first keeper becomes the previous one and is not yet
    // deleted.
    EXPECT_EQ(game.GetPreviousLevelData(), first);
    EXPECT_EQ(journal.Count("delete level data 1"), 0u);
    GameFramework::DataKeeper* third = prepare();
    // The third preparation deletes the first keeper and keeps the second as previous. So at most
    // the current and the previous keepers are alive at once.
    EXPECT_EQ(journal.Count("delete level data 1"), 1u);
    EXPECT_EQ(journal.Count("delete level data 2"), 0u);
    EXPECT_EQ(game.GetPreviousLevelData(), second);
    EXPECT_EQ(game.GetLevelData(), third);
}

TEST_F(ScreenFlowTest, AProfilePositionOutsideTheListsFallsBackToTheFirstLevel)
{
    // Calling this again replaces the fixture's stages rather than adding to them.
    SetLevels({3, 4});
    game.CreateWindows();
    for (const char* screen : {"StartGameLogic", "GameLogicLoading"})
    {
        SCOPED_TRACE(screen);
        // Stage 5 is beyond the two stages, so both screens must reset the position to 0:0 before
        // using it.
        Current().nextStage = 5;
        Current().nextLevel = 9;
        if (std::string(screen) == "StartGameLogic")
            Serve(screen, ScreenResult::Play);
        else
            Serve(screen, ScreenResult::Done);
        EXPECT_EQ(Current().nextStage, 0u);
        EXPECT_EQ(Current().nextLevel, 0u);
    }
    ASSERT_NE(game.GetLevel(), nullptr);
    // The level that is made uses the very record of stage 0, level 0.
    EXPECT_EQ(game.GetLevel()->GetLevelRecord(), game.GetLevelManager()->levels[0][0].get());

    // A level beyond its stage's count is as stale as a stage beyond the list.
    Current().nextStage = 0;
    // Stage 0 has levels 0 to 2, so level 3 is out of range and is also reset to 0.
    Current().nextLevel = 3;
    Serve("GameLogicLoading", ScreenResult::Done);
    EXPECT_EQ(Current().nextLevel, 0u);
}

TEST_F(ScreenFlowTest, APauseAskedForAsTheLevelEndsIsIgnored)
{
    game.CreateWindows();
    // Each code that would pause the level is set in the same pass in which the level is found
    // won.
    for (std::uint32_t code : {ScreenResult::Pause, ScreenResult::LevelMenu, ScreenResult::ExitQuestion})
    {
        SCOPED_TRACE(code);
        PlayLevel(0, 0);
        game.GetLevel()->SetState(GameLogicBase::Won);
        game.Result("GameLogic") = code;
        const std::size_t mark = journal.entries.size();
        game.DispatchWindowResults();
        game.ClearWindowResults();
        // Only LevelComplete appears, and the level stays Won rather than Paused, so the pause
        // request was dropped.
        EXPECT_EQ(journal.After(mark), Entries{"show LevelComplete(0:0, 0.00)"});
        EXPECT_EQ(game.GetLevel()->GetState(), GameLogicBase::Won);
        // Deletes the won level so the next code's case starts a fresh one.
        Serve("LevelComplete", ScreenResult::PlayLevel);
    }
}

TEST_F(ScreenFlowTest, TheEndOfTheLoadMakesTheScreensAndOpensWelcomeOrTheMainMenu)
{
    GameFramework::ProfileManagerBase& profiles = *game.GetProfileManager();
    // The screens the Loading screen's Done makes, in the order their factories run; Logos and
    // Loading are not made here.
    const Entries screens{"GameLogicLoading",
                          "Welcome",
                          "Exit",
                          "MainMenu",
                          "Profiles",
                          "NewProfile",
                          "RenameProfile",
                          "DeleteProfile",
                          "ProfileNameConflict",
                          "StartGameLogic",
                          "ContinueGameLogic",
                          "HighScores",
                          "Options",
                          "Help",
                          "GameLogic",
                          "GameLogicPause",
                          "GameLogicMenu",
                          "GameLogicMenuExit",
                          "GameLogicRestart",
                          "GameLogicGameExit",
                          "LevelComplete",
                          "StageComplete",
                          "GameComplete",
                          "GameOver"};
    struct Case
    {
        const char* name;
        std::function<void()> before;
        const char* first;
    };
    // anna is captured by reference below so the second case can replace it with its own first
    // profile.
    ProfileBase* anna = profiles.currentProfile;
    const Case cases[] = {
        {"no profile",
         [&profiles] {
             // With no profiles left, the end of the load opens Welcome.
             profiles.SetCurrentProfile(nullptr, false);
             profiles.profiles.clear();
         },
         "show Welcome"},
        // Profiles that the list file does not name as current: the menus
        // need one, so the first becomes current.
        {"profiles, none current",
         [&profiles, &anna] {
             // Two profiles with none current: the load must open the main menu and make Anna, the
             // first profile, current, which the final check confirms.
             anna = profiles.CreateProfile(u"Anna");
             profiles.CreateProfile(u"Bob");
             profiles.SetCurrentProfile(nullptr, false);
         },
         "show MainMenu"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.before();
        // Hidden before each load so the check can show the end of the load makes the cursor
        // visible.
        game.GetCursor()->SetVisible(false);
        const Entries entries = Serve("Loading", ScreenResult::Done);
        ASSERT_GE(entries.size(), 2u);
        EXPECT_EQ(entries.front(), "hide Loading");
        EXPECT_EQ(entries.back(), c.first);
        Entries made;
        for (const std::string& entry : entries)
        {
            // rfind with a start of 0 tests for the "factory " prefix, and substr(8) removes those
            // 8 characters, leaving the screen name.
            if (entry.rfind("factory ", 0) == 0)
                made.push_back(entry.substr(8));
        }
        EXPECT_EQ(made, screens);
        EXPECT_TRUE(game.GetCursor()->IsVisible());
    }
    EXPECT_EQ(profiles.currentProfile, anna);
}

TEST_F(ScreenFlowTest, AWholeGameRunsFromTheLogosToTheExit)
{
    // With no profiles the load ends on Welcome; Anna is created later, before Welcome reports.
    Profiles().SetCurrentProfile(nullptr, false);
    Profiles().profiles.clear();
    // A screen reports in its Update; the next frame serves it.
    const auto report = [this](const char* screen, std::uint32_t code) {
        game.Result(screen) = code;
        game.FrameStep();
    };
    // Used for both wins and losses: the level gets 100 points and the end state, and the frame
    // serves it.
    const auto win = [this](GameLogicBase::State end) {
        game.GetLevel()->SetScore(100);
        game.GetLevel()->SetState(end);
        game.FrameStep();
    };

    report("Logos", ScreenResult::Done);
    // Runs the loading screen's work before it reports Done.
    game.GetLoadingWindow()->RunLoading();
    report("Loading", ScreenResult::Done);
    Profiles().SetCurrentProfile(Profiles().CreateProfile(u"Anna"), true);
    report("Welcome", ScreenResult::Back);
    report("MainMenu", ScreenResult::Play);
    // The last level of the game.
    Current().nextStage = 1;
    Current().nextLevel = 3;
    report("StartGameLogic", ScreenResult::Play);
    report("GameLogicLoading", ScreenResult::Done);
    win(GameLogicBase::Won);
    report("LevelComplete", ScreenResult::StageComplete);
    report("StageComplete", ScreenResult::PlayLevel);
    // The game's own effect shows GameComplete after the last stage.
    game.GetGameCompleteWindow()->Show();
    report("GameComplete", ScreenResult::Done);
    report("HighScores", ScreenResult::Back);
    report("MainMenu", ScreenResult::Play);
    report("StartGameLogic", ScreenResult::Play);
    report("GameLogicLoading", ScreenResult::Done);
    win(GameLogicBase::Lost);
    report("GameOver", ScreenResult::Done);
    report("HighScores", ScreenResult::Back);
    report("MainMenu", ScreenResult::ExitQuestion);
    report("Exit", ScreenResult::Quit);

    // Both high-score entries show Anna=100: the new game resets the score, so the second 100
    // comes only from the lost level. The second game prepares "level data 2".
    EXPECT_EQ(journal.With("show "), (Entries{"Logos",
                                              "Loading(game data)",
                                              "Welcome",
                                              "MainMenu",
                                              Called("StartGameLogic", MapCaller::NewGame),
                                              "GameLogicLoading(level data 1)",
                                              "GameLogic(level logic)",
                                              "LevelComplete(1:3, 0.00)",
                                              "StageComplete(1:3)",
                                              Called("StartGameLogic", MapCaller::NextStage),
                                              "GameComplete",
                                              Called("HighScores", HighScoresCaller::GameComplete, "Anna=100"),
                                              "MainMenu",
                                              Called("StartGameLogic", MapCaller::NewGame),
                                              "GameLogicLoading(level data 2)",
                                              "GameLogic(level logic)",
                                              "GameOver",
                                              Called("HighScores", HighScoresCaller::GameOver, "Anna=100"),
                                              "MainMenu",
                                              Called("Exit", ExitCaller::MainMenu)}));
    // GameOver's Done deleted the lost level, and the Exit screen's Quit left the game exiting.
    EXPECT_EQ(game.GetLevel(), nullptr);
    EXPECT_TRUE(game.IsExiting());
}

// The request ends the program after the frame; the screen stays shown
// until then. Each case needs a game that is not exiting yet.
class QuitCodeTest : public ScreenFlowTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(QuitCodeTest, AsksForTheExitAndLeavesItsScreenShown)
{
    game.CreateWindows();
    // Quit adds no journal entries, so the screen is not hidden, yet the game is marked as
    // exiting.
    EXPECT_EQ(Serve(GetParam(), ScreenResult::Quit), Entries{});
    EXPECT_TRUE(game.IsExiting());
}

// Runs the Quit check on each of the two screens listed here.
INSTANTIATE_TEST_SUITE_P(Screens, QuitCodeTest, ::testing::Values("Exit", "GameLogicGameExit"));

} // namespace
