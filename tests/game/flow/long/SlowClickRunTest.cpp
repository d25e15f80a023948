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
#include "game/controls/GUIControl.h"
#include "game/menus/GUIGameLogicGameExitWindow.h"
#include "game/menus/GUIGameLogicMenuExitWindow.h"
#include "game/menus/GUIGameLogicMenuWindow.h"
#include "game/menus/GUIGameLogicWindow.h"
#include "game/menus/GUIMainMenuWindow.h"
#include "game/menus/GUIMenuWindow.h"
#include "game/menus/GUIStartGameLogicWindow.h"
#include "tests/game/flow/long/RunPlaces.h"
#include "tests/support/game/GameRun.h"
#include "tests/support/game/PlayerSteps.h"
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

TEST(SlowClickRunTest, EveryClickOnASlowMachineIsTakenOnce)
{
    TestGameFolders folders(false);
    ASSERT_TRUE(RunPlaces::UseTwoShortStages(folders));

    GameRun run;
    run.frameStep = [] { return SlowFrame; };
    PlayerSteps player(run);
    // The frames in which each pressed button reported its click.
    std::map<std::string, std::uint32_t> clicks;
    std::map<std::string, const OrvaneEngine::GUIButton*> watched;
    run.beforeDraw = [&] {
        for (const auto& [name, button] : watched)
            if (button != nullptr && button->clicked)
                ++clicks[name];
    };

    // The pointer onto the button, and in later frames the press and the release.
    const auto click = [&](const std::string& name, std::function<bool()> ready,
                           std::function<const Mirabel::GUIControl&()> control) {
        run.Then(
               name + " shown", std::move(ready),
               [&run, &watched, name, control] {
                   watched[name] = control().button;
                   run.Mouse().MoveTo(GameRun::HitCentre(*control().widget));
               })
            .Then(
                name + " pressed", [] { return true; }, [&run] { run.Mouse().Button(0, true); })
            .Then(
                name + " released", [] { return true; }, [&run] { run.Mouse().Button(0, false); });
    };

    player.FirstStart("Ann");
    const auto mainMenu = [&]() -> Mirabel::GUIMainMenuWindow& {
        return ExposedGame::As<Mirabel::GUIMainMenuWindow>(run.Game().mainMenuWindow);
    };
    click(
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
    click(
        "map's start",
        [&] {
            return TakesClicks(ExposedGame::Menu(run.Game().startGameLogicWindow), *player.Map().startControl);
        },
        [&]() -> const Mirabel::GUIControl& { return *player.Map().startControl; });
    player.PassTutorial();
    player.WaitForLevel(u"1-1", [&] { run.Key("Escape"); });
    const auto gameMenu = [&]() -> Mirabel::GUIGameLogicMenuWindow& {
        return ExposedGame::As<Mirabel::GUIGameLogicMenuWindow>(run.Game().gameLogicMenuWindow);
    };
    click(
        "in-game menu's exit",
        [&] { return TakesClicks(&gameMenu(), *gameMenu().exitControl); },
        [&]() -> const Mirabel::GUIControl& { return *gameMenu().exitControl; });
    const auto menuExit = [&]() -> Mirabel::GUIGameLogicMenuExitWindow& {
        return ExposedGame::As<Mirabel::GUIGameLogicMenuExitWindow>(run.Game().gameLogicMenuExitWindow);
    };
    click(
        "exit question's cancel",
        [&] { return TakesClicks(&menuExit(), *menuExit().cancelControl); },
        [&]() -> const Mirabel::GUIControl& { return *menuExit().cancelControl; });
    click(
        "in-game menu's return",
        [&] { return TakesClicks(&gameMenu(), *gameMenu().returnControl); },
        [&]() -> const Mirabel::GUIControl& { return *gameMenu().returnControl; });
    player.WaitForLevel(u"1-1", [&] {
        const auto& panel = ExposedGame::As<Mirabel::GUIGameLogicWindow>(run.Game().gameLogicWindow);
        watched["panel's close"] = panel.closeControl->button;
        run.Click(*panel.closeControl->widget);
    });
    const auto leave = [&]() -> Mirabel::GUIGameLogicGameExitWindow& {
        return ExposedGame::As<Mirabel::GUIGameLogicGameExitWindow>(run.Game().gameLogicGameExitWindow);
    };
    click(
        "leave-level question's quit", [&] { return TakesClicks(&leave(), *leave().okControl); },
        [&]() -> const Mirabel::GUIControl& { return *leave().okControl; });
    run.Play();

    ASSERT_EQ(run.Pending(), "") << "\n" << run.Trace();
    EXPECT_FALSE(run.TimedOut());
    EXPECT_EQ(run.GetOutcome(), GameRun::Outcome::Ok);
    for (const char* name : {"main menu's start", "map's start", "in-game menu's exit", "exit question's cancel",
                             "in-game menu's return", "panel's close", "leave-level question's quit"})
        EXPECT_EQ(clicks[name], 1u) << name;
}

} // namespace
} // namespace corvellan::test
