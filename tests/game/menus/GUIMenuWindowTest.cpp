// Menu frames opening and closing over the menu background, one at a time.
#include "game/menus/GUIMenuWindow.h"
#include "engine/Engine.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "game/controls/GUIControl.h"
#include "game/data/GameData.h"
#include "game/data/GameSounds.h"
#include "game/menus/GUIBackgroundWindow.h"
#include "game/menus/GUIMenuWindowManager.h"
#include "tests/support/menus/MenuHarness.h"
#include "tools/GUITextPrinter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace corvellan::test
{
namespace
{

using namespace OrvaneEngine;
using Mirabel::GUIMenuWindow;

// Tolerance for the alpha checks in the fade table test.
constexpr float MenuStep8 = 0.006f;

// Uses its own MenuHarness instead of MenuScreenFixture; each test starts from freshly written
// default data and started menus.
class GUIMenuWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(menu.data.WriteDefault());
        ASSERT_TRUE(menu.StartMenus());
    }

    GUIMenuWindow& Make(GUIMenuWindow::FrameKind kind)
    {
        // The vector owns each window; the raw pointer captured below stays valid as the vector
        // grows, since only the unique_ptrs move.
        windows.push_back(std::make_unique<GUIMenuWindow>(menu.engine, menu.sounds.get(), menu.gameData.get(),
                                                          menu.manager.get(), kind, nullptr));
        GUIMenuWindow* window = windows.back().get();
        // Queued on the harness's update list, so every Step also updates this window.
        menu.updates.push_back([window] { window->Update(); });
        return *window;
    }

    // The first entry of controlList is the frame whose animation and visibility the tests watch.
    static Mirabel::GUIControl& Frame(GUIMenuWindow& window) { return *window.controlList.front(); }

    // Steps until the window is fully open; asks it to open unless it is.
    bool OpenFully(GUIMenuWindow& window, std::uint32_t milliseconds = 50)
    {
        if (!window.IsOpen())
            window.SetOpen(true);
        // 0.9999 avoids an exact float compare with 1; the harness steps by the given milliseconds
        // at most 100 times.
        return menu.StepUntil([&] { return window.color.a > 0.9999f; }, milliseconds, 100);
    }

    MenuHarness menu;
    std::vector<std::unique_ptr<GUIMenuWindow>> windows;
};

TEST_F(GUIMenuWindowTest, ControlsFadeInAfterTheAppearAndOutBeforeTheDisappear)
{
    GUIMenuWindow& window = Make(GUIMenuWindow::BigFrame);
    window.SetOpen(true);
    menu.Step(100);
    EXPECT_TRUE(window.IsOpen());
    // tokenFree is 0 while a window holds the manager's single open token.
    EXPECT_EQ(menu.manager->tokenFree, 0);
    // The frame's appear must finish before the controls fade; alpha is still exactly 0 at that
    // point.
    ASSERT_TRUE(menu.StepUntil([&] { return window.IsAnyControlAppearing() == 0; }, 100, 20));
    EXPECT_EQ(window.color.a, 0.0f);
    std::vector<float> alphas;
    for (int n = 0; n < 3; ++n)
    {
        menu.Step(100);
        alphas.push_back(window.color.a);
    }
    // At 100 ms steps the alpha rises 0.4 per step: 0.4, 0.8, then clamps at 1.0.
    EXPECT_NEAR(alphas[0], 0.4f, 1e-5f);
    EXPECT_NEAR(alphas[1], 0.8f, 1e-5f);
    EXPECT_NEAR(alphas[2], 1.0f, 1e-5f);

    // Closing reports IsOpen false at once, before any animation runs.
    window.SetOpen(false);
    EXPECT_FALSE(window.IsOpen());
    const AnimationControl* frame = Frame(window).widget->model->GetAnimationControl();
    std::vector<float> closing;
    int disappearFrame = -1;
    int freedFrame = -1;
    int invisibleFrame = -1;
    for (int n = 0; n < 40 && freedFrame < 0; ++n)
    {
        menu.Step(50);
        closing.push_back(window.color.a);
        // Range 1 is the disappear animation; it is expected to start on the third 50 ms step, the
        // one where the alpha first reaches 0.
        if (disappearFrame < 0 && frame->GetCurrentRangeId() == 1)
            disappearFrame = n;
        if (invisibleFrame < 0 && !Frame(window).IsVisible())
            invisibleFrame = n;
        if (menu.manager->tokenFree != 0)
            freedFrame = n;
    }
    ASSERT_GE(closing.size(), 3u);
    // Fading out runs twice as fast as fading in: 0.4 per 50 ms step, 1.0 to 0.6 to 0.2 to 0.
    EXPECT_NEAR(closing[0], 0.6f, 1e-5f);
    EXPECT_NEAR(closing[1], 0.2f, 1e-5f);
    EXPECT_EQ(closing[2], 0.0f);
    EXPECT_EQ(disappearFrame, 2);
    EXPECT_GT(freedFrame, disappearFrame);
    // The token is freed on the same step the frame turns invisible, not when the disappear
    // starts.
    EXPECT_EQ(freedFrame, invisibleFrame);
}

// The main menu frame opens and closes silently; every other kind plays the appear and disappear
// sounds.
TEST_F(GUIMenuWindowTest, OnlyTheSmallerFramesPlayWindowSounds)
{
    for (const GUIMenuWindow::FrameKind kind :
         {GUIMenuWindow::MainMenuFrame, GUIMenuWindow::BigFrame, GUIMenuWindow::SmallFrame, GUIMenuWindow::LargeFrame})
    {
        SCOPED_TRACE(kind);
        GUIMenuWindow& window = Make(kind);
        // A changed last-start time means the sound was started during the step.
        const float appearBefore = menu.SoundLastStart(Mirabel::GameSound::WindowAppear);
        window.SetOpen(true);
        menu.Step(50);
        EXPECT_EQ(menu.SoundLastStart(Mirabel::GameSound::WindowAppear) != appearBefore,
                  kind != GUIMenuWindow::MainMenuFrame);
        ASSERT_TRUE(OpenFully(window));
        const float disappearBefore = menu.SoundLastStart(Mirabel::GameSound::WindowDisappear);
        window.SetOpen(false);
        menu.Step(50);
        EXPECT_EQ(menu.SoundLastStart(Mirabel::GameSound::WindowDisappear) != disappearBefore,
                  kind != GUIMenuWindow::MainMenuFrame);
        // Closing a closed window plays nothing.
        ASSERT_TRUE(menu.StepUntil([&] { return menu.manager->tokenFree != 0; }, 50, 60));
        // By now the token is free, so the window is fully closed and a second close must leave
        // the time unchanged.
        const float closedBefore = menu.SoundLastStart(Mirabel::GameSound::WindowDisappear);
        window.SetOpen(false);
        menu.Step(50);
        EXPECT_EQ(menu.SoundLastStart(Mirabel::GameSound::WindowDisappear), closedBefore);
    }
}

// Setting speed to 0 freezes the animation so time can be set by hand and the frame's alpha read
// as a function of it.
TEST_F(GUIMenuWindowTest, TheFrameFadesOverItsFirstAndLastFifteenFrames)
{
    GUIMenuWindow& window = Make(GUIMenuWindow::BigFrame);
    window.SetOpen(true);
    menu.Step(50);
    AnimationControl& frame = *Frame(window).widget->model->GetAnimationControl();
    frame.speed = 0.0f;
    struct Row
    {
        std::int32_t range;
        float frame;
        float alpha;
    };
    // Index of the last frame, which range 1 counts down from.
    const float last = static_cast<float>(frame.GetFrameCount() - 1);
    // Frame 7.5 gives 0.5 and frame 15 gives 1.0 on the way in, with 1.0 held past it; on range 1,
    // 7.5 frames before the end gives 0.5 again.
    for (const Row& row :
         {Row{0, 0.0f, 0.0f}, Row{0, 7.5f, 0.5f}, Row{0, 15.0f, 1.0f}, Row{0, 20.0f, 1.0f}, Row{1, 7.5f, 0.5f}})
    {
        SCOPED_TRACE(row.frame);
        if (frame.GetCurrentRangeId() != row.range)
            frame.SetAnimation(row.range);
        // Range 1 runs from the last frame down.
        frame.time = row.range == 0 ? row.frame : last - row.frame;
        // The animation is updated before the window so the window reads the time just set.
        frame.Update();
        window.Update();
        EXPECT_NEAR(Frame(window).widget->GetColor().a, row.alpha, MenuStep8);
    }
}

// With one token, the second SmallFrame waits closed and hidden while the first is open.
TEST_F(GUIMenuWindowTest, TwoWindowsShownTogetherOpenOneAfterTheOther)
{
    GUIMenuWindow& first = Make(GUIMenuWindow::SmallFrame);
    GUIMenuWindow& second = Make(GUIMenuWindow::SmallFrame);
    first.SetOpen(true);
    second.SetOpen(true);
    ASSERT_TRUE(menu.StepUntil([&] { return first.color.a > 0.9999f; }, 50, 60));
    EXPECT_TRUE(first.IsOpen());
    EXPECT_FALSE(second.IsOpen());
    EXPECT_FALSE(Frame(second).IsVisible());

    first.SetOpen(false);
    int gone = -1;
    int opened = -1;
    for (int n = 0; n < 60 && opened < 0; ++n)
    {
        menu.Step(50);
        if (gone < 0 && !Frame(first).IsVisible())
            gone = n;
        if (second.IsOpen())
            opened = n;
    }
    EXPECT_GE(gone, 0);
    // The waiting window opens on the very step the first frame disappears.
    EXPECT_EQ(opened, gone);
}

TEST_F(GUIMenuWindowTest, AWindowHiddenWhileWaitingOpensOnceTheTokenIsFree)
{
    GUIMenuWindow& first = Make(GUIMenuWindow::BigFrame);
    GUIMenuWindow& waiting = Make(GUIMenuWindow::BigFrame);
    ASSERT_TRUE(OpenFully(first));
    waiting.SetOpen(true);
    menu.Step(50);
    waiting.SetOpen(false);
    // Hiding a window that is still waiting leaves its openRequest at 1.
    EXPECT_EQ(waiting.openRequest, 1);
    first.SetOpen(false);
    // So it still opens once the first window releases the token, after the first frame has gone.
    ASSERT_TRUE(menu.StepUntil([&] { return waiting.IsOpen(); }, 50, 60));
    EXPECT_FALSE(Frame(first).IsVisible());
}

TEST_F(GUIMenuWindowTest, AWindowClosedWhileItAppearsStillGoesAndFreesTheToken)
{
    GUIMenuWindow& hasty = Make(GUIMenuWindow::SmallFrame);
    GUIMenuWindow& next = Make(GUIMenuWindow::SmallFrame);
    hasty.SetOpen(true);
    menu.Step(50);
    ASSERT_TRUE(hasty.IsOpen());
    menu.Step(50);
    // The close is requested while the controls are still appearing.
    ASSERT_TRUE(hasty.IsAnyControlAppearing());
    hasty.SetOpen(false);
    // The disappear animation takes (frames - 1) / 32 s; one frame more is allowed.
    const auto frames = static_cast<int>(Frame(hasty).widget->model->GetAnimationControl()->GetFrameCount());
    // For example, 33 frames take (33 - 1) / 32 = 1 s, which is 20 steps of 50 ms, plus 2 gives a
    // budget of 22.
    const int budget = static_cast<int>((frames - 1) / 32.0f / 0.05f) + 2;
    // Even when cut short, the window runs its disappear, hides its frame and frees the token, so
    // the next window can open right after.
    EXPECT_TRUE(menu.StepUntil([&] { return menu.manager->tokenFree != 0; }, 50, budget));
    EXPECT_FALSE(Frame(hasty).IsVisible());
    next.SetOpen(true);
    menu.Step(50);
    EXPECT_TRUE(next.IsOpen());
    EXPECT_TRUE(OpenFully(next));
}

TEST_F(GUIMenuWindowTest, APanelWindowRaisesThePanelFirstAndLowersItAfterClosing)
{
    GUIMenuWindow& pause = Make(GUIMenuWindow::SmallFrame);
    Mirabel::GUIBackgroundWindow& background = *menu.background;
    // A level has started: the background has faded out and hidden its text.
    background.Reset();
    ASSERT_TRUE(menu.StepUntil([&] { return background.IsTextAreaHidden(); }, 50, 20));
    // Makes opening raise the background's text-area panel before the frame appears.
    pause.needsTextAreaPanel = 1;
    pause.SetOpen(true);
    std::vector<std::uint32_t> states{background.GetState()};
    for (int n = 0; n < 60 && !pause.IsAnyControlAppearing(); ++n)
    {
        menu.Step(50);
        // States are recorded only when they change, so the list holds each distinct state in
        // order.
        if (background.GetState() != states.back())
            states.push_back(background.GetState());
        if (!pause.IsAnyControlAppearing())
        {
            // Until the controls start appearing, the frame stays hidden while the panel rises.
            EXPECT_FALSE(Frame(pause).IsVisible()) << n;
        }
    }
    EXPECT_EQ(states, (std::vector<std::uint32_t>{6, 7, 8}));
    EXPECT_TRUE(pause.IsAnyControlAppearing());
    ASSERT_TRUE(OpenFully(pause));
    // The panel stays busy while the pause window is open.
    EXPECT_TRUE(background.IsTextAreaBusy());

    // Asks the close to lower the panel once the window has gone.
    pause.lowerPanelAfterClose = 1;
    pause.SetOpen(false);
    bool frameGoneBeforeLowering = true;
    for (int n = 0; n < 60 && background.IsTextAreaBusy(); ++n)
    {
        menu.Step(50);
        // Records whether the frame was already hidden on the step the panel stops being busy.
        if (!background.IsTextAreaBusy())
            frameGoneBeforeLowering = !Frame(pause).IsVisible();
    }
    EXPECT_FALSE(background.IsTextAreaBusy());
    EXPECT_TRUE(frameGoneBeforeLowering);
    // After lowering, both the panel phase and the request flag are back to 0.
    EXPECT_EQ(pause.panelPhase, 0);
    EXPECT_EQ(pause.lowerPanelAfterClose, 0);
}

TEST_F(GUIMenuWindowTest, TheTitleGoesToTheBackgroundsPrinterWhenTheWindowStartsToAppear)
{
    GUIMenuWindow& window = Make(GUIMenuWindow::MainMenuFrame);
    // SetTitle looks the key up in the default data, giving "Welcome"; SetTitleText then sets the
    // text directly.
    window.SetTitle("MAIN_MENU_WELCOME");
    EXPECT_EQ(window.GetTitle(), u"Welcome");
    window.SetTitleText(u"Options");
    window.SetOpen(true);
    menu.Step(50);
    // The text set last is the one handed to the background's printer when the window starts to
    // appear.
    EXPECT_EQ(menu.background->GetPrinter().GetText(), u"Options");
}

} // namespace
} // namespace corvellan::test
