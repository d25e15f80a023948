// Clicks on a busy machine: every frame moves the fake clock 0.4 s, the
// pointer comes to rest on a button a frame before it is pressed, and the
// press and its release land in frames of their own. Each button is pressed
// as soon as its screen lets it take a click (its frame open and the button
// itself shown), and every click is taken once: the button reports one click
// and the screen it leads to follows. The main menu's START (its buttons
// fade in within one such frame), the map's start as soon as it shows, the
// in-game menu's exit, the question's cancel and the menu's return back into
// the level, and the panel's close with the leave-level question's quit,
// which ends the program.
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIWindow.h"
#include "framework/GameLogicBase.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"
#include "game/controls/GUIControl.h"
#include "game/menus/GUIExitWindow.h"
#include "game/menus/GUIGameLogicGameExitWindow.h"
#include "game/menus/GUIGameLogicMenuExitWindow.h"
#include "game/menus/GUIGameLogicMenuWindow.h"
#include "game/menus/GUIGameLogicWindow.h"
#include "game/menus/GUIMainMenuWindow.h"
#include "game/menus/GUIMenuWindow.h"
#include "game/menus/GUIRelaxWindow.h"
#include "game/menus/GUIStartGameLogicWindow.h"
#include "tests/support/game/GameRun.h"
#include "tests/support/game/PlayerSteps.h"
#include "tests/support/game/RunPlaces.h"
#include "tests/support/level/LevelScripts.h"
#include "tests/support/test_game/TestGameFolders.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace corvellan::test
{
namespace
{

constexpr std::uint32_t SlowFrame = 400;

// A button of a screen: the screen's frame open and shown, and the button
// itself shown and enabled.
bool TakesClicks(const Mirabel::GUIMenuWindow* screen, const Mirabel::GUIControl& control)
{
    return screen != nullptr && screen->IsOpen() && screen->frameWindow != nullptr && screen->frameWindow->visible &&
           control.button != nullptr && control.button->visible && control.button->IsEnabled();
}

// Each click on a slow machine: the pointer onto the button as soon as its
// screen lets it take a click, and in later frames the press and the release;
// counted in every frame in which the button reports it.
class SlowClicks
{
public:
    explicit SlowClicks(GameRun& run) : run(run)
    {
        run.beforeDraw = [this] {
            for (const auto& [name, button] : watched)
                if (button != nullptr && button->clicked)
                    ++clicks[name];
        };
    }

    void Click(const std::string& name, std::function<bool()> ready,
               std::function<const Mirabel::GUIControl&()> control)
    {
        run.Then(name + " shown", std::move(ready),
                 [this, name, control] {
                     watched[name] = control().button;
                     run.Mouse().MoveTo(GameRun::HitCentre(*control().widget));
                 })
            .Then(
                name + " pressed", [] { return true; }, [this] { run.Mouse().Button(0, true); })
            .Then(
                name + " released", [] { return true; }, [this] { run.Mouse().Button(0, false); });
    }

    GameRun& run;
    // The frames in which each pressed button reported its click.
    std::map<std::string, std::uint32_t> clicks;
    std::map<std::string, const OrvaneEngine::GUIButton*> watched;
};

TEST(SlowClickRunTest, EveryClickOnASlowMachineIsTakenOnce)
{
    TestGameFolders folders(false);
    ASSERT_TRUE(RunPlaces::UseTwoShortStages(folders));

    GameRun run;
    run.frameStep = [] { return SlowFrame; };
    PlayerSteps player(run);
    SlowClicks slow(run);
    player.FirstStart("Ann");
    const auto mainMenu = [&]() -> Mirabel::GUIMainMenuWindow& {
        return ExposedGame::As<Mirabel::GUIMainMenuWindow>(run.Game().mainMenuWindow);
    };
    slow.Click(
        "main menu's start",
        [&] {
            return run.Game().mainMenuWindow &&
                   TakesClicks(&mainMenu(), mainMenu().GetControl(Mirabel::GUIMainMenuWindow::Start));
        },
        [&]() -> const Mirabel::GUIControl& { return mainMenu().GetControl(Mirabel::GUIMainMenuWindow::Start); });
    run.Repeat(
        "introduction passed or map open",
        [&] {
            const Mirabel::GUIMenuWindow* map = ExposedGame::Menu(run.Game().startGameLogicWindow);
            return map != nullptr && map->IsOpen();
        },
        [&] {
            if (ExposedGame::IsSettled(run.Game().introductionWindow))
                player.Click(*run.Game().introductionWindow->continueControl);
        });
    slow.Click(
        "map's start",
        [&] { return TakesClicks(ExposedGame::Menu(run.Game().startGameLogicWindow), *player.Map().startControl); },
        [&]() -> const Mirabel::GUIControl& { return *player.Map().startControl; });
    player.PassTutorial();
    player.WaitForLevel(u"1-1", [&] { run.Key("Escape"); });
    const auto gameMenu = [&]() -> Mirabel::GUIGameLogicMenuWindow& {
        return ExposedGame::As<Mirabel::GUIGameLogicMenuWindow>(run.Game().gameLogicMenuWindow);
    };
    slow.Click(
        "in-game menu's exit", [&] { return TakesClicks(&gameMenu(), *gameMenu().exitControl); },
        [&]() -> const Mirabel::GUIControl& { return *gameMenu().exitControl; });
    const auto menuExit = [&]() -> Mirabel::GUIGameLogicMenuExitWindow& {
        return ExposedGame::As<Mirabel::GUIGameLogicMenuExitWindow>(run.Game().gameLogicMenuExitWindow);
    };
    slow.Click(
        "exit question's cancel", [&] { return TakesClicks(&menuExit(), *menuExit().cancelControl); },
        [&]() -> const Mirabel::GUIControl& { return *menuExit().cancelControl; });
    slow.Click(
        "in-game menu's return", [&] { return TakesClicks(&gameMenu(), *gameMenu().returnControl); },
        [&]() -> const Mirabel::GUIControl& { return *gameMenu().returnControl; });
    player.WaitForLevel(u"1-1", [&] {
        const auto& panel = ExposedGame::As<Mirabel::GUIGameLogicWindow>(run.Game().gameLogicWindow);
        slow.watched["panel's close"] = panel.closeControl->button;
        run.Click(*panel.closeControl->widget);
    });
    const auto leave = [&]() -> Mirabel::GUIGameLogicGameExitWindow& {
        return ExposedGame::As<Mirabel::GUIGameLogicGameExitWindow>(run.Game().gameLogicGameExitWindow);
    };
    slow.Click(
        "leave-level question's quit", [&] { return TakesClicks(&leave(), *leave().okControl); },
        [&]() -> const Mirabel::GUIControl& { return *leave().okControl; });
    run.Play();

    ASSERT_EQ(run.Pending(), "") << "\n" << run.Trace();
    EXPECT_FALSE(run.TimedOut());
    EXPECT_EQ(run.GetOutcome(), GameRun::Outcome::Ok);
    for (const char* name : {"main menu's start", "map's start", "in-game menu's exit", "exit question's cancel",
                             "in-game menu's return", "panel's close", "leave-level question's quit"})
        EXPECT_EQ(slow.clicks[name], 1u) << name;
}

// The game played to its ending at an ordinary pace, then a second game on
// the slow machine: START on the stage map after the ending, that game's
// level lost after one piece (so that its score brings the high scores), and
// YES on the relax offer that follows them, each taken once; the profile
// plays relax mode from then on.
TEST(SlowClickRunTest, TheMapAfterTheEndingAndTheRelaxOfferTakeASlowClickOnce)
{
    TestGameFolders folders(false);
    ASSERT_TRUE(RunPlaces::UseTwoShortStages(folders));

    GameRun run;
    bool slowed = false;
    run.frameStep = [&] { return slowed ? SlowFrame : GameRun::FrameMilliseconds; };
    PlayerSteps player(run);
    SlowClicks slow(run);
    LevelRun first;
    LevelRun second;
    LevelRun lost;
    bool placedOne = false;
    std::uint32_t modeAfterOffer = 99;

    player.PlayTwoShortStages("Ann", first, second);
    player.PassEnding();
    run.Then(
           "main menu open for the second game", [&] { return ExposedGame::IsSettled(run.Game().mainMenuWindow); },
           [&] {
               slowed = true;
               player.PressMainMenu(Mirabel::GUIMainMenuWindow::Start);
           })
        // A finished game is no game in progress: no continue question.
        .Then(
            "map open after the ending",
            [&] {
                const Mirabel::GUIMenuWindow* map = ExposedGame::Menu(run.Game().startGameLogicWindow);
                return map != nullptr && map->IsOpen();
            },
            [] {});
    slow.Click(
        "map's start after the ending",
        [&] { return TakesClicks(ExposedGame::Menu(run.Game().startGameLogicWindow), *player.Map().startControl); },
        [&]() -> const Mirabel::GUIControl& { return *player.Map().startControl; });
    // A new game starts where the map stands, the last level, unless the
    // player picks an earlier marker; the tutorial comes again before it.
    run.Repeat(
        "second game's level", [&] { return player.LevelShown(u"2-1"); },
        [&] {
            if (ExposedGame::IsSettled(run.Game().tutorialWindow))
                player.Click(*run.Game().tutorialWindow->continueControl);
        });
    player.LoseAfterOnePiece(lost, placedOne);
    player.PassGameOver([&] { slowed = true; });
    const auto offer = [&]() -> Mirabel::GUIRelaxWindow& { return *run.Game().relaxWindow; };
    slow.Click(
        "relax offer's yes", [&] { return run.Game().relaxWindow && TakesClicks(&offer(), *offer().yesControl); },
        [&]() -> const Mirabel::GUIControl& { return *offer().yesControl; });
    run.Then(
           "main menu open after the offer", [&] { return ExposedGame::IsSettled(run.Game().mainMenuWindow); },
           [&] {
               modeAfterOffer = run.Game().profileManager->currentProfile->mode;
               player.PressMainMenu(Mirabel::GUIMainMenuWindow::Exit);
           })
        .Then(
            "exit question open", [&] { return ExposedGame::IsSettled(run.Game().exitWindow); },
            [&] { player.Press(run.Game().exitWindow, &Mirabel::GUIExitWindow::yesControl); });
    run.Play();

    ASSERT_EQ(run.Pending(), "") << "\n" << run.Trace();
    EXPECT_FALSE(run.TimedOut());
    EXPECT_EQ(run.GetOutcome(), GameRun::Outcome::Ok);
    EXPECT_TRUE(placedOne);
    EXPECT_EQ(lost.states.back(), GameFramework::GameLogicBase::Lost);
    for (const char* name : {"map's start after the ending", "relax offer's yes"})
        EXPECT_EQ(slow.clicks[name], 1u) << name;
    EXPECT_EQ(modeAfterOffer, 1u) << "the offer taken puts the profile in relax mode";
}

} // namespace
} // namespace corvellan::test
