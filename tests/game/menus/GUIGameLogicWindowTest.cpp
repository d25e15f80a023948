// The in-game panel: what keys and buttons answer while active and inactive,
// the minimise button and the window-mode box, the level and score texts,
// the statistics lines, the fade in and out, and a Hide straight after Show.
#include "game/menus/GUIGameLogicWindow.h"
#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/ConfigVariable.h"
#include "engine/core/TimerManager.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/render/Model.h"
#include "framework/GameLogicBase.h"
#include "framework/LevelRecord.h"
#include "framework/ScreenSettings.h"
#include "framework/StageRecord.h"
#include "game/controls/GUIControl.h"
#include "game/data/GameData.h"
#include "game/data/LevelManager.h"
#include "game/data/Profile.h"
#include "game/data/ProfileManager.h"
#include "platform/win32/Messages.h"
#include "platform/win32/testing/WindowHooks.h"
#include "tests/game/menus/MenuScreenFixture.h"

#include <algorithm>
#include <filesystem>

namespace corvellan::test
{
namespace
{

using namespace OrvaneEngine;

// Each test starts the menus, makes a profile and a level logic, and adds the panel. The
// statistics switch is bound to a field the test can change.
class GUIGameLogicWindowTest : public MenuScreenFixture
{
protected:
    void StartPanel()
    {
        Start();
        // Binds d_show_statistics to showStatistics, so setting the field turns the statistics
        // lines on or off.
        menu.engine->config->RegisterVariable("d_show_statistics", ConfigVariable::TypeBool, false, false,
                                              &showStatistics, "0", false);
        profile = &menu.MakeCurrentProfile(u"Ann");
        // 1200 in the profile plus the level's 34 give the 1234 shown as the total.
        profile->score = 1200;
        record.stageIndex = 1;
        // Zero-based stage 1 and level 2 show as "2-3".
        record.levelIndex = 2;
        logic = std::make_unique<GameFramework::GameLogicBase>(menu.engine, menu.sounds.get(),
                                                               menu.levels->stages[1].get(), &record, 0);
        logic->SetScore(34);
        panel = &Add(std::make_unique<Mirabel::GUIGameLogicWindow>(menu.engine, menu.profiles.get(),
                                                                   menu.gameData.get(), menu.manager.get()));
        // Buttons are clicked between the GUI's update and the panel's.
        menu.updates.insert(menu.updates.begin(), [this] {
            for (GUIButton* button : clicks)
                button->clicked = true;
            // Cleared, so each button counts as clicked for one frame only.
            clicks.clear();
        });
    }

    // One frame with these keys down and these buttons clicked; the panel's result.
    std::uint32_t Frame(const std::vector<const char*>& keys, const std::vector<GUIButton*>& buttons)
    {
        for (const char* key : keys)
            menu.Key(key, true);
        clicks = buttons;
        menu.Update(20);
        // Read after the update and before the render, which is when the panel sets its result.
        const std::uint32_t answer = panel->result;
        menu.Render();
        for (const char* key : keys)
            menu.Key(key, false);
        // The keys are released and one more step runs, so the next Frame starts with no keys
        // down.
        menu.Step(20);
        return answer;
    }

    bool FadedIn()
    {
        // At most 400 steps of 20 ms.
        return menu.StepUntil([&] { return panel->color.a >= 1.0f; }, 20, 400);
    }

    // The level's clock belongs to the engine: the level goes first.
    void TearDown() override
    {
        // The update calls capture this and go first, so none of them runs during teardown.
        menu.updates.clear();
        logic.reset();
        StopAll();
    }

    bool showStatistics = false;
    Mirabel::Profile* profile = nullptr;
    GameFramework::LevelRecord record;
    std::unique_ptr<GameFramework::GameLogicBase> logic;
    Mirabel::GUIGameLogicWindow* panel = nullptr;
    std::vector<GUIButton*> clicks;
};

TEST_F(GUIGameLogicWindowTest, KeysAndButtonsAnswerOnlyWhileActiveTheLaterWinning)
{
    StartPanel();
    panel->Show(logic.get());
    ASSERT_TRUE(FadedIn());
    struct Row
    {
        const char* what;
        std::vector<const char*> keys;
        bool close;
        bool menuButton;
        std::uint32_t active;
    };
    // Each row pairs keys and buttons pressed together with the result the panel must give while
    // active.
    const Row rows[] = {
        {"space and escape", {"Space", "Escape"}, false, false, ScreenResult::LevelMenu},
        {"close and P", {"P"}, true, false, ScreenResult::Pause},
        {"close", {}, true, false, ScreenResult::ExitQuestion},
        {"menu button and space", {"Space"}, false, true, ScreenResult::LevelMenu},
        {"nothing", {}, false, false, 0},
    };
    // While inactive, every row gives 0; the menu and close buttons turn off, but minimise stays
    // on.
    for (const bool active : {true, false})
    {
        panel->SetActive(active);
        EXPECT_EQ(panel->menuControl->button->IsEnabled(), active);
        EXPECT_EQ(panel->closeControl->button->IsEnabled(), active);
        EXPECT_TRUE(panel->minimizeControl->button->IsEnabled());
        for (const Row& row : rows)
        {
            SCOPED_TRACE(std::string(row.what) + (active ? " active" : " inactive"));
            std::vector<GUIButton*> buttons;
            if (row.close)
                buttons.push_back(panel->closeControl->button);
            if (row.menuButton)
                buttons.push_back(panel->menuControl->button);
            EXPECT_EQ(Frame(row.keys, buttons), active ? row.active : 0u);
        }
    }
    // Minimising works while inactive too.
    EXPECT_FALSE(win32::testing::IsWindowMinimized(menu.engine->window->handle));
    // The loop ended with the panel inactive, so this click is made while inactive.
    Frame({}, {panel->minimizeControl->button});
    // The request travels as a window message, which the game's loop dispatches.
    win32::MSG message{};
    // Sends out every queued message, as the game's loop would.
    while (win32::PeekMessageA(&message, 0, 0, 0, win32::PM_REMOVE))
        win32::DispatchMessageA(&message);
    EXPECT_TRUE(win32::testing::IsWindowMinimized(menu.engine->window->handle));
}

TEST_F(GUIGameLogicWindowTest, TheModeBoxSwitchesTheWindowStyleAndFollowsChangesMadeElsewhere)
{
    StartPanel();
    menu.engine->config->fullscreen = false;
    panel->Show(logic.get());
    ASSERT_TRUE(FadedIn());
    // Windowed at Show, so the window-mode control is current and its box is checked.
    ASSERT_EQ(panel->currentModeControl, panel->windowModeControl.get());
    GUICheckBox& box = *panel->windowModeControl->checkBox;
    EXPECT_TRUE(box.checked);

    // The ini file is removed, so finding it again later shows the click saved the config; the
    // path's backslashes are turned to slashes for std::filesystem.
    std::string ini = menu.engine->config->GetIniPath();
    std::replace(ini.begin(), ini.end(), '\\', '/');
    std::filesystem::remove(ini);
    menu.engine->config->SetCommandFlag(OrvaneEngine::Config::CommandWindowChangeMode, true);
    panel->SetActive(false);
    // Unticking the box and clicking it, even while inactive, asks for fullscreen and clears the
    // pending mode-change flag.
    box.checked = false;
    Frame({}, {&box});
    EXPECT_TRUE(menu.engine->config->fullscreen);
    EXPECT_TRUE(std::filesystem::exists(ini));
    EXPECT_FALSE(menu.engine->config->GetCommandFlag(OrvaneEngine::Config::CommandWindowChangeMode));

    // A switch asked for elsewhere: the box follows in the next update.
    menu.engine->config->SetCommandFlag(OrvaneEngine::Config::CommandWindowChangeMode, true);
    menu.engine->config->fullscreen = false;
    // With a switch pending and fullscreen off, the box is unticked; once the flag clears, it is
    // ticked again.
    menu.Step(20);
    EXPECT_FALSE(box.checked);
    menu.engine->config->SetCommandFlag(OrvaneEngine::Config::CommandWindowChangeMode, false);
    menu.Step(20);
    EXPECT_TRUE(box.checked);
    panel->Hide();
    menu.Step(20);

    menu.engine->config->SetCommandFlag(OrvaneEngine::Config::CommandWindowChangeMode, true);
    menu.engine->config->fullscreen = true;
    panel->Show(logic.get());
    // Shown while fullscreen with a switch pending: the fullscreen control is current and its box
    // starts unticked.
    EXPECT_EQ(panel->currentModeControl, panel->fullscreenModeControl.get());
    EXPECT_FALSE(panel->fullscreenModeControl->checkBox->checked);
}

// What covers what follows the windows' levels: the panel in front of the
// level scene, the scene in front of the statistics lines. The depths are
// the window code's, so the fixture's models do.
TEST_F(GUIGameLogicWindowTest, WindowsLieAtTheDepthsOfTheirLevels)
{
    StartPanel();
    panel->Show(logic.get());
    menu.Step(20);
    struct Case
    {
        const char* what;
        const GUIWindow* window;
        const GUIWindow* parent;
        float level;
    };
    const GUIWindow* objects = menu.gameData->gameObjectWindow;
    for (const Case& test : {Case{"panel", panel->panelWindow, panel->rootWindow, 500.0f},
                             Case{"controls", panel->controlWindow, panel->panelWindow, 1.0f},
                             Case{"statistics", panel->statisticsWindow, objects, 5.0f},
                             Case{"scene", panel->backgroundWindow, panel->rootWindow, 210.0f}})
    {
        SCOPED_TRACE(test.what);
        // Depth is the parent's depth minus 0.01 per level. The panel sits 5.0 below the root and
        // the scene 2.1, so the smaller depth is the one in front.
        EXPECT_NEAR(test.window->depth, test.parent->depth - 0.01f * test.level, 1e-4f);
        // Windows with no model have only the window depth to check.
        if (test.window->model != nullptr)
        {
            EXPECT_NEAR(test.window->model->depth, test.window->depth, 1e-4f);
        }
    }
    // The scene covers the statistics lines but for its clear parts; the
    // panel covers the scene.
    EXPECT_GT(panel->statisticsWindow->depth, panel->backgroundWindow->depth);
    EXPECT_LT(panel->panelWindow->depth, panel->backgroundWindow->depth);
}

TEST_F(GUIGameLogicWindowTest, TextsShowTheLevelTheTotalAndTheStatisticsWhileAsked)
{
    StartPanel();
    panel->Show(logic.get());
    ASSERT_TRUE(FadedIn());
    menu.Update(20);
    // Read after the update and before Render, while this frame's entries are still there.
    const auto level = MenuHarness::TextEntries(*panel->levelControl->widget);
    const auto score = MenuHarness::TextEntries(*panel->scoreControl->widget);
    const auto statistics = MenuHarness::TextEntries(*panel->statisticsWindow);
    menu.Render();
    ASSERT_EQ(level.size(), 1u);
    EXPECT_EQ(level[0].text, u"2-3");
    EXPECT_EQ(level[0].fontId, 6u);
    EXPECT_EQ(level[0].alignment, 10u);
    ASSERT_EQ(score.size(), 1u);
    EXPECT_EQ(score[0].text, u"1234");
    // No statistics lines while the variable is off.
    EXPECT_TRUE(statistics.empty());

    showStatistics = true;
    menu.Update(20);
    const auto lines = MenuHarness::TextEntries(*panel->statisticsWindow);
    menu.Render();
    ASSERT_EQ(lines.size(), 3u);
    // Lines stand at x 8, starting at y 512 and going 15 lower each line.
    const float ys[] = {512.0f, 497.0f, 482.0f};
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(lines[i].position.x, 8.0f);
        EXPECT_FLOAT_EQ(lines[i].position.y, ys[i]);
        EXPECT_EQ(lines[i].fontId, 0u);
    }
    const std::string fps = std::to_string(menu.engine->timerManager->fps);
    // The first line ends with ": " followed by the engine's current fps.
    EXPECT_EQ(lines[0].text.substr(lines[0].text.size() - fps.size() - 2),
              u": " + std::u16string(fps.begin(), fps.end()));

    showStatistics = false;
    menu.Update(20);
    EXPECT_TRUE(MenuHarness::TextEntries(*panel->statisticsWindow).empty());
    menu.Render();
}

TEST_F(GUIGameLogicWindowTest, FadesInAfterTheControlsAppearAndVanishesOnTheUpdateAfterHide)
{
    StartPanel();
    panel->Show(logic.get());
    int appearing = 0;
    // The alpha stays at 0 as long as either control is still appearing.
    while (panel->menuControl->IsAppearing() || panel->mainPanelControl->IsAppearing())
    {
        EXPECT_FLOAT_EQ(panel->color.a, 0.0f);
        menu.Step(20);
        ASSERT_LT(++appearing, 400);
    }
    float faded = 0.0f;
    while (panel->color.a < 1.0f)
    {
        menu.Step(20);
        // Adds up fake seconds, at 0.02 s a step, until the alpha reaches 1.
        faded += 0.02f;
        ASSERT_LT(faded, 1.0f);
    }
    // The fade takes about 0.25 s; the tolerance allows one step and a little more.
    EXPECT_NEAR(faded, 0.25f, 0.021f);

    panel->Hide();
    menu.Step(20);
    // One step after Hide, the root window is no longer flagged as shown.
    EXPECT_EQ(panel->rootWindow->flags & GUIWindow::FlagShown, 0u);
}

TEST_F(GUIGameLogicWindowTest, HideStraightAfterShowPrintsNoValues)
{
    StartPanel();
    panel->Show(logic.get());
    panel->Hide();
    // Hidden before its first update, the panel prints neither the level nor the score.
    menu.Update(20);
    EXPECT_TRUE(MenuHarness::TextEntries(*panel->levelControl->widget).empty());
    EXPECT_TRUE(MenuHarness::TextEntries(*panel->scoreControl->widget).empty());
    menu.Render();
}

} // namespace
} // namespace corvellan::test
