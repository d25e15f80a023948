// Animated controls built from fixture models of known boxes.
#include "game/controls/GUIControl.h"
#include "engine/Engine.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIScroll.h"
#include "engine/gui/GUITextManager.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "game/data/GameData.h"
#include "tests/support/menus/MenuHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace corvellan::test
{
namespace
{

using namespace OrvaneEngine;
using Mirabel::GUIControl;

// Every fixture model is written under this folder in SetUp and loaded from it in Start, with the
// backslash paths that the model manager is given.
const std::string Folder = "ui\\menus\\models\\test\\";

class GUIControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The default data goes first; the models below are then written into it.
        ASSERT_TRUE(menu.data.WriteDefault());
        // The animation ends where the widget model stands.
        ASSERT_TRUE(menu.data.Model(Folder + "anim_1.mlf", 1, {250, 250, 350, 290}));
        // The second box of the 24-frame animation equals the widget's box, so the animation ends
        // exactly where the widget stands.
        ASSERT_TRUE(menu.data.Model(Folder + "anim_24.mlf", 24, {250, 250, 350, 290}, {300, 300, 400, 340}));
        ASSERT_TRUE(menu.data.Model(Folder + "widget.mlf", 24, {300, 300, 400, 340}));
        // The hit box lies inside the widget's box: its origin is at (310, 305) and its size is 80
        // by 30.
        ASSERT_TRUE(menu.data.Model(Folder + "hit.mlf", 1, {310, 305, 390, 335}));
    }

    void Start()
    {
        // Must run after SetUp has written the models; each loaded model is then owned by the
        // fixture through its unique_ptr.
        menu.Start(false);
        menu.LoadGameData();
        anim1.reset(Load("anim_1.mlf"));
        anim24.reset(Load("anim_24.mlf"));
        widget.reset(Load("widget.mlf"));
        hit.reset(Load("hit.mlf"));
    }

    Model* Load(const std::string& name) { return menu.engine->modelManager->LoadModelResource(Folder + name); }

    std::unique_ptr<GUIControl> Make(std::uint32_t kind, const Model* animation, const Model* widgetModel,
                                     const Model* hitArea = nullptr)
    {
        // The last two arguments are always null here, and the hit area is null unless a test
        // passes one.
        return std::make_unique<GUIControl>(menu.engine, menu.gameData.get(), kind, animation, widgetModel, hitArea,
                                            nullptr, nullptr);
    }

    void Drive(GUIControl& control, float alpha = 1.0f)
    {
        control.color = Color(1.0f, 1.0f, 1.0f, alpha);
        // Replaces the harness's update list with this one control's Update, so each Step drives
        // only it; the lambda holds a reference, so the control must outlive the steps.
        menu.updates.assign(1, [&control] { control.Update(); });
    }

    MenuHarness menu;
    std::unique_ptr<Model> anim1;
    std::unique_ptr<Model> anim24;
    std::unique_ptr<Model> widget;
    std::unique_ptr<Model> hit;
};

TEST_F(GUIControlTest, ConstructionFollowsTheKindAndTheAnimationsFrameCount)
{
    Start();
    struct Row
    {
        std::uint32_t kind;
        std::uint32_t frames;
        bool animationWindow;
        std::uint32_t flags;
    };
    // Each row holds the kind, the animation's frame count, whether an animation window is
    // expected, and the widget's low two flag bits. Kind 0 with 24 frames gets a window and flags
    // 0, but with one frame gets none and flags 2; kinds 2 and 3 never get a window; kind 5 always
    // has flags 3.
    const Row rows[] = {{0, 1, false, 2}, {0, 24, true, 0},  {1, 1, false, 2}, {1, 24, true, 0},
                        {2, 1, false, 2}, {2, 24, false, 2}, {3, 1, false, 2}, {3, 24, false, 2},
                        {4, 1, false, 2}, {4, 24, true, 2},  {5, 1, false, 3}, {5, 24, false, 3}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE("kind " + std::to_string(row.kind) + ", " + std::to_string(row.frames) + " frames");
        // One-frame rows use anim_1 and the others anim_24, all with the same widget and hit
        // models.
        auto control = Make(row.kind, row.frames == 1 ? anim1.get() : anim24.get(), widget.get(), hit.get());
        ASSERT_NE(control->widget, nullptr);
        EXPECT_EQ(control->animationWindow != nullptr, row.animationWindow);
        EXPECT_EQ(control->widget->flags & 3u, row.flags);
        // At most one typed pointer is set: 1 is a button, 2 and 3 are scrolls, 4 is a check box,
        // 5 is an edit box, and kind 0 has none of them.
        EXPECT_EQ(control->button != nullptr, row.kind == 1);
        EXPECT_EQ(control->scroll != nullptr, row.kind == 2 || row.kind == 3);
        EXPECT_EQ(control->checkBox != nullptr, row.kind == 4);
        EXPECT_EQ(control->editBox != nullptr, row.kind == 5);
        // The offset is the widget box's corner, (300, 300), whatever the kind or frame count.
        EXPECT_FLOAT_EQ(control->offset.x, 300.0f);
        EXPECT_FLOAT_EQ(control->offset.y, 300.0f);
        EXPECT_TRUE(control->widget->customHitRect);
        // The hit rectangle comes from the hit model: origin x 310, and height 335 - 305 = 30.
        EXPECT_FLOAT_EQ(control->widget->hitRectOrigin.x, 310.0f);
        EXPECT_FLOAT_EQ(control->widget->hitRectSize.y, 30.0f);
        if (row.animationWindow)
        {
            const AnimationControl& animation = *control->animationWindow->model->GetAnimationControl();
            EXPECT_FLOAT_EQ(animation.speed, GUIControl::DefaultSpeed);
            EXPECT_FALSE(animation.repeat);
            // Only for kind 0 is the animation window the widget itself.
            EXPECT_EQ(row.kind == 0, control->animationWindow == control->widget);
        }
        else if (control->widget->autoFit)
        {
            EXPECT_FLOAT_EQ(control->widget->position.x, -50.0f);
            EXPECT_FLOAT_EQ(control->widget->position.y, -50.0f);
        }
        else
        {
            // The scroll bars move their model through the matrix's translation
            // (its bottom row stays 0 0 0 1), and their window for the thumb
            // and the step buttons.
            EXPECT_FLOAT_EQ(control->widget->position.x, -50.0f);
            EXPECT_FLOAT_EQ(control->widget->position.y, -50.0f);
            const float* m = control->widget->model->worldMatrix.m;
            // m is a flat array of 16 floats: indices 3 and 7 hold the translation, 12 to 14 the
            // zero bottom row, and 15 holds 1.
            EXPECT_FLOAT_EQ(m[3], -50.0f);
            EXPECT_FLOAT_EQ(m[7], -50.0f);
            EXPECT_FLOAT_EQ(m[12], 0.0f);
            EXPECT_FLOAT_EQ(m[13], 0.0f);
            EXPECT_FLOAT_EQ(m[15], 1.0f);
        }
        if (row.kind == 0)
        {
            // The picture's own model was posed once at its last frame and hidden again.
            const AnimationControl& pose = *control->widget->model->GetAnimationControl();
            // Of the 24 frames the last begins at time 23, and the pose sits just inside it, a
            // ten-thousandth earlier.
            EXPECT_NEAR(pose.time, 23.0f - 0.0001f, 1e-4f);
            EXPECT_EQ(control->widget->model->GetFlags() & Model::FlagVisible, 0u);
        }
    }
}

TEST_F(GUIControlTest, AButtonAppearsWhereItsAnimationEndsAndVanishesWhenTheReverseEnds)
{
    Start();
    // This animation ends at (320, 310), which is 20 and 10 past the widget's corner at (300,
    // 300); that difference is the button position checked below.
    ASSERT_TRUE(menu.data.Model(Folder + "late.mlf", 24, {250, 250, 350, 290}, {320, 310, 420, 350}));
    std::unique_ptr<Model> late(Load("late.mlf"));
    auto control = Make(GUIControl::Button, late.get(), widget.get());
    Drive(*control);
    EXPECT_FALSE(control->IsVisible());
    control->Appear();
    EXPECT_TRUE(control->IsAppearing());
    int frames = 0;
    // The loop is capped at 100 steps so that a stalled animation fails instead of hanging, and
    // the button must stay hidden for as long as it is appearing.
    while (control->IsAppearing() && frames < 100)
    {
        EXPECT_FALSE(control->button->visible) << frames;
        menu.Step(50);
        ++frames;
    }
    // 23 frames at 32 per second.
    EXPECT_EQ(frames, static_cast<int>(std::ceil(23.0 / 32.0 / 0.05)));
    // One more step is needed before the button shows and the animation window is hidden.
    menu.Step(50);
    EXPECT_TRUE(control->button->visible);
    EXPECT_FALSE(control->animationWindow->visible);
    EXPECT_NEAR(control->button->position.x, 20.0f, 1e-3f);
    EXPECT_NEAR(control->button->position.y, 10.0f, 1e-3f);

    control->Disappear();
    // Disappear hides the button at once, before any step.
    EXPECT_FALSE(control->button->visible);
    int vanished = -1;
    bool stopped = false;
    // stopped records the state after each step, so the step after the reverse animation stops
    // must find the control hidden; 40 steps give it 2 s.
    for (int n = 0; n < 40 && vanished < 0; ++n)
    {
        menu.Step(50);
        const AnimationControl& animation = *control->animationWindow->model->GetAnimationControl();
        if (stopped)
        {
            // Hidden by the first update after the reverse animation stopped.
            EXPECT_FALSE(control->IsVisible());
            vanished = n;
        }
        else
            EXPECT_TRUE(control->IsVisible()) << n;
        stopped = !animation.IsPlaying();
    }
    // Fails if the control was still visible after all 40 steps.
    EXPECT_GE(vanished, 0);
}

TEST_F(GUIControlTest, AMainMenuButtonRidesAlongAndStaysVisible)
{
    Start();
    const Model* mainMenu = menu.gameData->buttonMainMenu;
    ASSERT_NE(mainMenu, nullptr);
    auto control = Make(GUIControl::Button, anim24.get(), mainMenu);
    // Built with the main-menu button model, the control keeps its button with the model.
    EXPECT_EQ(control->keepWithModel, 1);
    Drive(*control);
    control->Appear();
    // Unlike an animated button, this one is visible right after Appear.
    EXPECT_TRUE(control->button->visible);
    const Vector2 button = GUIControl::GetModelPosition(mainMenu);
    for (int n = 0; n < 20; ++n)
    {
        // The update follows the box the last render left.
        const Vector2 place = GUIControl::GetModelPosition(control->animationWindow->model);
        menu.Step(50);
        EXPECT_NEAR(control->button->position.x, place.x - button.x, 1e-3f) << n;
        EXPECT_NEAR(control->button->position.y, place.y - button.y, 1e-3f) << n;
    }
    control->Disappear();
    for (int n = 0; n < 30; ++n)
        menu.Step(50);
    // After Disappear and 1.5 s of steps the button is still shown, while the animation window is
    // hidden.
    EXPECT_TRUE(control->button->visible);
    EXPECT_FALSE(control->animationWindow->visible);
}

TEST_F(GUIControlTest, ScrollBarsArePlacedFromTheirThumbModels)
{
    Start();
    // The same thumb model serves as both the animation and the widget.
    auto horizontal = Make(GUIControl::ScrollHorizontal, menu.gameData->scrollH, menu.gameData->scrollH);
    GUIScroll& scroll = *horizontal->scroll;
    // The thumb model is centred on the origin: the track runs between the
    // middles of its two end models.
    EXPECT_FLOAT_EQ(scroll.trackStart.x, 110.0f);
    EXPECT_FLOAT_EQ(scroll.trackStart.y, 210.0f);
    EXPECT_FLOAT_EQ(scroll.trackEnd.x, 290.0f);
    EXPECT_FLOAT_EQ(scroll.trackEnd.y, 210.0f);
    EXPECT_FALSE(scroll.autoFit);
    // The bar sits at level 2 and its step buttons at -1.
    EXPECT_EQ(scroll.level, 2);
    ASSERT_NE(scroll.GetDecreaseButton(), nullptr);
    ASSERT_NE(scroll.GetIncreaseButton(), nullptr);
    EXPECT_EQ(scroll.GetDecreaseButton()->level, -1);
    EXPECT_EQ(scroll.GetIncreaseButton()->level, -1);
    EXPECT_FLOAT_EQ(scroll.GetDecreaseButton()->position.x, 60.0f);
    EXPECT_FLOAT_EQ(scroll.GetIncreaseButton()->position.x, 320.0f);
    EXPECT_FLOAT_EQ(scroll.GetIncreaseButton()->position.y, 200.0f);
    const GUIButton& thumb = *scroll.GetThumb();
    EXPECT_TRUE(thumb.customHitRect);
    EXPECT_FLOAT_EQ(thumb.hitRectOrigin.x, -10.0f);
    EXPECT_FLOAT_EQ(thumb.hitRectSize.x, 200.0f);

    // A press at the far end of the span grabs the thumb.
    Drive(*horizontal);
    menu.Step(50);
    // (298, 210) lies just inside the track's end at x 290 plus the thumb's hit width, on the
    // track's line.
    menu.MoveTo(298, 210);
    // A step between the move and the press lets the harness take the pointer's position before
    // the button goes down.
    menu.Step(50);
    menu.Press(true);
    menu.Step(50);
    EXPECT_TRUE(scroll.IsDragging());
    // Released before the vertical bar is built, so the drag does not carry over.
    menu.Press(false);
    menu.Step(50);

    auto vertical = Make(GUIControl::ScrollVertical, menu.gameData->scrollV, menu.gameData->scrollV);
    EXPECT_FLOAT_EQ(vertical->scroll->trackEnd.x, 510.0f);
    EXPECT_FLOAT_EQ(vertical->scroll->trackEnd.y, 290.0f);
    // Down arrow at the "decrease" place model, up arrow at the "increase" one.
    EXPECT_FLOAT_EQ(vertical->scroll->GetIncreaseButton()->position.y, 60.0f);
    EXPECT_FLOAT_EQ(vertical->scroll->GetDecreaseButton()->position.y, 320.0f);
}

TEST_F(GUIControlTest, TheNameBoxNeverOutgrowsTheWelcomeLine)
{
    struct Row
    {
        float areaWidth;
    };
    // The same rule is checked with a roomy text area and a tight one.
    for (const Row row : {Row{400.0f}, Row{150.0f}})
    {
        SCOPED_TRACE(row.areaWidth);
        // A fresh harness for each row, because the text area model is written with that row's
        // width.
        MenuHarness harness;
        ASSERT_TRUE(harness.data.WriteDefault());
        ASSERT_TRUE(harness.data.Model("ui\\menus\\models\\background\\text_area.mlf", 1,
                                       {100.0f, 20.0f, 100.0f + row.areaWidth, 60.0f}));
        harness.Start(false);
        harness.LoadGameData();
        GUIControl control(harness.engine, harness.gameData.get(), GUIControl::EditBox, nullptr,
                           harness.gameData->smallWindowEdit, nullptr, nullptr, nullptr);
        const GUIFont& font = *harness.engine->guiManager->GetFontManager()->GetFont(1);
        const float welcome = font.MeasureText(u"Welcome, !", 0.0f).x;
        const float glyph = font.MeasureText(u"m", 0.0f).x;
        const float limit = row.areaWidth - welcome + 25.0f;
        const auto fitting = std::min<std::size_t>(20, static_cast<std::size_t>(std::floor(limit / glyph)));
        // One glyph short of the fitting count, a further "m" may still be appended.
        control.editBox->SetText(std::u16string(fitting - 1, u'm'));
        EXPECT_TRUE(control.editBox->CanAppend(u'm'));
        // At the fitting count, no further glyph is accepted.
        control.editBox->SetText(std::u16string(fitting, u'm'));
        EXPECT_FALSE(control.editBox->CanAppend(u'm'));
    }
}

TEST_F(GUIControlTest, ADisabledControlStaysAsItWas)
{
    Start();
    auto animated = Make(GUIControl::Button, anim24.get(), widget.get());
    auto plain = Make(GUIControl::Button, anim1.get(), widget.get());
    // Both controls are disabled before anything runs.
    animated->enabled = 0;
    plain->enabled = 0;
    animated->Appear();
    // Appear on a disabled control does not show its animation window.
    EXPECT_FALSE(animated->animationWindow->visible);
    plain->color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    plain->Update();
    // A disabled control is not shown by Update, even at full alpha.
    EXPECT_FALSE(plain->widget->visible);
    plain->enabled = 1;
    plain->Update();
    EXPECT_TRUE(plain->widget->visible);
    plain->color.a = 0.0f;
    plain->enabled = 0;
    plain->Update();
    // Once shown, a disabled control stays shown even at alpha 0, so disabling freezes its current
    // state.
    EXPECT_TRUE(plain->widget->visible);
    animated->enabled = 1;
    animated->Appear();
    EXPECT_TRUE(animated->animationWindow->visible);
    animated->enabled = 0;
    animated->Disappear();
    // Disappear on a disabled control leaves the animation's range other than 1.
    EXPECT_NE(animated->animationWindow->model->GetAnimationControl()->GetCurrentRangeId(), 1);
}

} // namespace
} // namespace corvellan::test
