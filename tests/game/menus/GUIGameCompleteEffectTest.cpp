// The ending's effect and unicorn, and the show-place screen, over a started
// menu background.
#include "game/menus/GUIGameCompleteEffect.h"
#include "engine/Engine.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/ShaderUser.h"
#include "game/data/GameData.h"
#include "game/data/GameSounds.h"
#include "game/menus/GUIBackgroundWindow.h"
#include "game/menus/GUIMenuWindow.h"
#include "game/menus/GUIMenuWindowManager.h"
#include "game/menus/GUIUnicorn.h"
#include "game/menus/GUIUpgradeWindow.h"
#include "game/menus/GameScreenCodes.h"
#include "tests/support/menus/MenuHarness.h"
#include "tools/GUITextPrinter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace corvellan::test
{
namespace
{

using namespace OrvaneEngine;
using Mirabel::GUIGameCompleteEffect;
using Mirabel::GUIUnicorn;

// The tolerance is about one and a half steps of an 8-bit colour channel, which is 1 / 255 ≈
// 0.0039 each.
constexpr float EffectStep8 = 0.006f;

float EffectAlphaOf(const GUIWindow* window)
{
    return window->GetColor().a;
}

// The background started, with the unicorn and the effect updated in the
// game's order.
struct Ending
{
    // With a unicorn layer unless told otherwise; `change` alters the data first.
    void StartUp(bool unicornLayer = true, const std::function<void(MenuData&)>& change = {})
    {
        ASSERT_TRUE(menu.data.WriteDefault());
        if (unicornLayer)
        {
            ASSERT_TRUE(menu.data.Background({{"backdrop", "_none_", true, 0},
                                              {"hill", "_none_", false, 0},
                                              {"unicorn_meadow", "_none_", false, 0}}));
        }
        // change runs after the unicorn layer list is written, so it can replace any file,
        // including that list.
        if (change)
            change(menu.data);
        menu.Start();
        ASSERT_TRUE(menu.RunStartUp());
        // The unicorn is made before the effect because the effect keeps a pointer to it.
        unicorn = std::make_unique<GUIUnicorn>(menu.engine, menu.sounds.get(), menu.background.get());
        effect = std::make_unique<GUIGameCompleteEffect>(menu.engine, menu.gameData.get(), menu.background.get(),
                                                         unicorn.get());
        menu.updates.push_back([this] { effect->Update(); });
        menu.updates.push_back([this] { unicorn->Update(); });
    }
    // The update callbacks capture this and call into effect and unicorn, so they are removed
    // first. The effect goes before the unicorn it points to.
    ~Ending()
    {
        menu.updates.clear();
        effect.reset();
        unicorn.reset();
    }

    MenuHarness menu;
    std::unique_ptr<GUIUnicorn> unicorn;
    std::unique_ptr<GUIGameCompleteEffect> effect;
};

class EndingTest : public ::testing::Test, protected Ending
{
};

// The effect container sits at level 100 under the top window and holds three effect windows.
// Their animation speed is set to 0 so the test can place the animation time by hand. Alpha rises
// over the first ten frames (0.5 at 5, 1 at 10), holds through 19.9, and is back to 0.5 at 25. The
// unicorn is shown from position 10 on, and result stays 0 throughout.
TEST_F(EndingTest, EachEffectFadesInAndOutOverTenFramesAndStartsTheUnicornInBetween)
{
    StartUp();
    unicorn->LoadModel();
    EXPECT_EQ(effect->GetContainer()->level, 100);
    EXPECT_EQ(effect->GetContainer()->parent, menu.background->GetTopWindow());
    ASSERT_EQ(effect->GetEffectWindows().size(), 3u);
    effect->Show();
    AnimationControl& first = *effect->GetEffectWindows()[0]->model->GetAnimationControl();
    EXPECT_EQ(first.GetFrameCount(), MenuData::EffectFrames);
    EXPECT_FLOAT_EQ(first.speed, GUIGameCompleteEffect::AnimationSpeed);
    for (GUIWindow* window : effect->GetEffectWindows())
        window->model->GetAnimationControl()->speed = 0.0f;
    // This is when the Upgrade sound last started, right after Show. A later start time after the
    // next step shows the sound was played again.
    const float appearStart = menu.SoundLastStart(Mirabel::GameSound::Upgrade);
    struct Row
    {
        float position;
        float alpha;
        bool unicornShown;
    };
    for (const Row& row : {Row{0.0f, 0.0f, false}, Row{5.0f, 0.5f, false}, Row{10.0f, 1.0f, true},
                           Row{19.9f, 1.0f, true}, Row{25.0f, 0.5f, true}})
    {
        SCOPED_TRACE(row.position);
        for (GUIWindow* window : effect->GetEffectWindows())
            window->model->GetAnimationControl()->time = row.position;
        effect->Update();
        for (GUIWindow* window : effect->GetEffectWindows())
            EXPECT_NEAR(EffectAlphaOf(window), row.alpha, EffectStep8);
        EXPECT_EQ((unicorn->GetWindow()->flags & GUIWindow::FlagShown) != 0, row.unicornShown);
        EXPECT_EQ(effect->result, 0u);
    }
    menu.Step(50);
    EXPECT_NE(menu.SoundLastStart(Mirabel::GameSound::Upgrade), appearStart);
}

// The unicorn window takes the unicorn layer's parent and level, and its texture stage does not
// run by itself (speed 0). Its alpha is max(t - 0.5, 0) × 0.45, capped at 1, which is full at t ≈
// 2.72 s. Its animation must start within one frame of AnimationStart. When it finishes on the
// last frame, the texture shows that frame, and the effect answers GameComplete in the next
// update.
TEST_F(EndingTest, TheUnicornFadesInPlaysFromThreeSecondsAndThenTheEffectAnswers)
{
    StartUp();
    unicorn->LoadModel();
    ASSERT_NE(unicorn->GetWindow(), nullptr);
    EXPECT_EQ(unicorn->GetWindow()->parent, menu.background->GetUnicornLayerWindow()->parent);
    EXPECT_EQ(unicorn->GetWindow()->level, menu.background->GetUnicornLayerWindow()->level);
    EXPECT_EQ(unicorn->GetWindow()->GetShaderUser()->stages[0].speed, 0.0f);
    EXPECT_EQ(unicorn->GetAnimation()->GetFrameCount(), MenuData::UnicornFrames);

    effect->Show();
    ASSERT_TRUE(menu.StepUntil([&] { return unicorn->GetWindow()->visible; }, 50, 40));
    // Shown by the effect's update, the unicorn counted that frame already.
    float t = 0.05f;
    bool started = false;
    // 200 frames cap the wait at 10 s if the unicorn never sets finished.
    for (int n = 0; n < 200 && unicorn->finished == 0; ++n)
    {
        menu.Update(50);
        t += 0.05f;
        const float expected = std::min(std::max(t - 0.5f, 0.0f) * 0.45f, 1.0f);
        EXPECT_NEAR(EffectAlphaOf(unicorn->GetWindow()), expected, EffectStep8) << t;
        if (!started && unicorn->GetAnimation()->IsPlaying())
        {
            started = true;
            EXPECT_GE(t, GUIUnicorn::AnimationStart - 1e-4f);
            EXPECT_LT(t, GUIUnicorn::AnimationStart + 0.05f);
        }
        EXPECT_EQ(effect->result, 0u) << t;
        menu.Render();
    }
    EXPECT_TRUE(started);
    ASSERT_EQ(unicorn->finished, 1);
    // The texture shows the control's frame.
    EXPECT_FLOAT_EQ(unicorn->GetWindow()->GetShaderUser()->animationTime[0],
                    static_cast<float>(unicorn->GetAnimation()->GetFirstFrame()));
    EXPECT_EQ(unicorn->GetAnimation()->GetFirstFrame(), MenuData::UnicornFrames - 1);
    menu.Update(50);
    EXPECT_EQ(effect->result, Mirabel::ScreenResult::GameComplete);
    menu.Render();
}

// Show does nothing while no model is loaded, and a second LoadModel keeps the same window. A
// second Show while shown does not restart the Upgrade sound. After Hide, the window and animation
// are released in the tenth frame, not the ninth, and LoadModel makes new ones.
TEST_F(EndingTest, ShowingTwicePlaysOneSoundAndHidingReleasesUntilTheNextLoad)
{
    StartUp();
    unicorn->Show();
    EXPECT_EQ(unicorn->GetWindow(), nullptr);
    unicorn->LoadModel();
    const GUIWindow* loaded = unicorn->GetWindow();
    unicorn->LoadModel();
    EXPECT_EQ(unicorn->GetWindow(), loaded);
    unicorn->Show();
    menu.Step(50);
    const float started = menu.SoundLastStart(Mirabel::GameSound::Upgrade);
    menu.Step(50);
    unicorn->Show();
    menu.Step(50);
    EXPECT_EQ(menu.SoundLastStart(Mirabel::GameSound::Upgrade), started);

    unicorn->Hide();
    for (int n = 0; n < 9; ++n)
        menu.Step(50);
    EXPECT_NE(unicorn->GetWindow(), nullptr);
    menu.Step(50);
    EXPECT_EQ(unicorn->GetWindow(), nullptr);
    EXPECT_EQ(unicorn->GetAnimation(), nullptr);
    unicorn->LoadModel();
    EXPECT_NE(unicorn->GetWindow(), nullptr);
    EXPECT_NE(unicorn->GetAnimation(), nullptr);
}

// Each case must still reach GameComplete within 200 frames. The cases are effects of 20 frames
// instead of 30, a unicorn animation of one frame, and a unicorn whose model was never loaded.
TEST_F(EndingTest, TheEndingIsReachedEvenWhenItsPartsCannotPlayAsDesigned)
{
    struct Case
    {
        const char* what;
        std::uint32_t effectFrames;
        std::uint32_t unicornFrames;
        bool loadUnicorn;
    };
    for (const Case& c : {Case{"20-frame effects", 20, 4, true}, Case{"a one-frame unicorn", 30, 1, true},
                          Case{"no unicorn loaded", 30, 4, false}})
    {
        SCOPED_TRACE(c.what);
        Ending ending;
        // The three effect models and the animated unicorn model are rewritten with each case's
        // frame counts before the menus start.
        ending.StartUp(true, [&](MenuData& data) {
            for (int k = 0; k < 3; ++k)
                ASSERT_TRUE(
                    data.Model("ui\\menus\\models\\start_game\\game_complete_effect_" + std::to_string(k) + ".mlf",
                               c.effectFrames, {100, 100, 200, 200}));
            ASSERT_TRUE(data.TextureAnimatedModel("ui\\menus\\background\\models\\unicorn_animated.mlf",
                                                  {600, 100, 700, 200}, c.unicornFrames));
        });
        if (c.loadUnicorn)
            ending.unicorn->LoadModel();
        ending.effect->Show();
        EXPECT_TRUE(ending.menu.StepUntil([&] { return ending.effect->result == Mirabel::ScreenResult::GameComplete; },
                                          50, 200));
    }
}

// With no unicorn layer in the list, the unicorn is placed in the layer container at the front
// layer window's level. After a Show, the log read after Stop mentions "no unicorn layer".
TEST_F(EndingTest, WithoutAUnicornLayerTheUnicornStandsInFrontOfTheLayersAndSaysSo)
{
    StartUp(false);
    ASSERT_EQ(menu.background->GetUnicornLayerWindow(), nullptr);
    unicorn->LoadModel();
    ASSERT_NE(unicorn->GetWindow(), nullptr);
    EXPECT_EQ(unicorn->GetWindow()->parent, menu.background->GetLayerContainer());
    EXPECT_EQ(unicorn->GetWindow()->level, menu.background->GetFrontLayerWindow()->level);
    unicorn->Show();
    menu.Step(50);
    // Effect and unicorn are released before Stop, so nothing of theirs runs while the harness
    // shuts down.
    effect.reset();
    unicorn.reset();
    menu.Stop();
    EXPECT_NE(menu.LogText().find("no unicorn layer"), std::string::npos);
}

// The main menu frame and the show-place screen are built over started menus, with the screen
// under the background's top window. Each frame updates the show place first and the main menu
// second.
class ShowPlaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(menu.data.WriteDefault());
        ASSERT_TRUE(menu.StartMenus());
        mainMenu = std::make_unique<Mirabel::GUIMenuWindow>(menu.engine, menu.sounds.get(), menu.gameData.get(),
                                                            menu.manager.get(), Mirabel::GUIMenuWindow::MainMenuFrame,
                                                            nullptr);
        showPlace = std::make_unique<Mirabel::GUIUpgradeWindow>(menu.engine, menu.manager.get(),
                                                                menu.background->GetTopWindow());
        menu.updates.push_back([this] { showPlace->Update(); });
        menu.updates.push_back([this] { mainMenu->Update(); });
    }

    MenuHarness menu;
    std::unique_ptr<Mirabel::GUIMenuWindow> mainMenu;
    std::unique_ptr<Mirabel::GUIUpgradeWindow> showPlace;
};

// The text stays hidden until the manager frees the token and is visible one frame later, with the
// timer at 0.05. A click at 0.9 s is ignored and one at 1.2 s ends the screen. The hint's alpha
// follows clamp(timer - 2.5, 0, 1) and so stays 0 here. Result becomes Back only after the
// manager's fade finishes. Hide resets result to 0 and hides the text.
TEST_F(ShowPlaceTest, WaitsForTheMenuToCloseIgnoresEarlyClicksAndAnswersAfterTheFadeIn)
{
    mainMenu->SetTitleText(u"Main");
    mainMenu->SetOpen(true);
    ASSERT_TRUE(menu.StepUntil([&] { return mainMenu->color.a > 0.9999f; }, 50, 60));
    mainMenu->SetOpen(false);
    showPlace->Show();
    const GUIWindow& text = *showPlace->GetTextWindow();
    // Until the token is free, the text must stay hidden in every frame.
    while (menu.manager->tokenFree == 0)
    {
        EXPECT_FALSE(text.visible);
        menu.Step(50);
    }
    menu.Step(50);
    ASSERT_TRUE(text.visible);
    EXPECT_NEAR(showPlace->GetTimer(), 0.05f, 1e-4f);

    bool printerEmptied = false;
    for (int n = 0; n < 60 && showPlace->IsActive(); ++n)
    {
        // t is the timer value this frame's Update will reach. The click is queued just before
        // that update, at 0.9 s and again at 1.2 s.
        const float t = showPlace->GetTimer() + 0.05f;
        if (std::abs(t - 0.9f) < 0.01f || std::abs(t - 1.2f) < 0.01f)
            menu.Click(400, 300);
        menu.Update(50);
        const std::vector<GUITextEntry> entries = MenuHarness::TextEntries(text);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].key, "HIT_MOUSE_BUTTON_TO_CONTINUE");
        EXPECT_EQ(entries[0].alignment, 1u);
        EXPECT_EQ(entries[0].fontId, 1u);
        EXPECT_FLOAT_EQ(entries[0].position.y, 12.0f);
        EXPECT_EQ(entries[0].keyNumber, -1);
        if (showPlace->IsActive())
        {
            EXPECT_NEAR(entries[0].color.a, std::clamp(showPlace->GetTimer() - 2.5f, 0.0f, 1.0f), 1e-4f);
            // The background printer has to be empty in some frame in which the manager's fade has
            // finished while the screen is still active.
            if (menu.manager->IsFadeFinished())
                printerEmptied = menu.background->GetPrinter().GetText().empty();
        }
        else
        {
            EXPECT_EQ(entries[0].color.a, 0.0f);
        }
        EXPECT_EQ(showPlace->result, 0u);
        menu.Render();
    }
    EXPECT_FALSE(showPlace->IsActive());
    EXPECT_NEAR(showPlace->GetTimer(), 1.2f, 0.03f);
    EXPECT_TRUE(printerEmptied);
    EXPECT_FALSE(menu.manager->IsFadeFinished());
    // After the screen stops, result stays 0 and the manager's fade unfinished until both change
    // together. The loop is capped at 40 frames, which is 2 s.
    int frames = 0;
    while (showPlace->result == 0 && frames < 40)
    {
        EXPECT_FALSE(menu.manager->IsFadeFinished());
        menu.Step(50);
        ++frames;
    }
    EXPECT_EQ(showPlace->result, Mirabel::ScreenResult::Back);
    EXPECT_TRUE(menu.manager->IsFadeFinished());
    showPlace->Hide();
    menu.Step(50);
    EXPECT_EQ(showPlace->result, 0u);
    EXPECT_FALSE(text.visible);
}

} // namespace
} // namespace corvellan::test
