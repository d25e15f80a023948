// Sliders: the thumb they make, dragging with snapping to the nearest
// position (in f32, halves up), reversed and vertical tracks, the counts,
// and where the thumb is drawn.
#include "engine/gui/GUISlider.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"
#include "engine/gui/GUIButton.h"
#include "engine/render/ShaderUser.h"
#include "tests/engine/gui/WidgetFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace corvellan::test
{
namespace
{
using namespace OrvaneEngine;

// The slider's top-left corner; At() offsets and the thumb corners expected from Render are
// measured from it.
const Vector2 SliderCorner(200.0f, 100.0f);

// Builds sliders on the widget fixture with a fixed 300 by 300 body; track ends are given relative
// to SliderCorner.
class GUISliderTest : public WidgetFixture
{
protected:
    std::unique_ptr<GUISlider> MakeSlider(std::uint32_t orientation, const Vector2& trackStart, const Vector2& trackEnd,
                                          std::uint32_t count, std::uint32_t flags = 1, const Model* model = nullptr)
    {
        return Make<GUISlider>(flags, SliderCorner, Vector2(300, 300), model, orientation, trackStart, trackEnd, count,
                               nullptr);
    }

    // The absolute point at the given offsets from the slider's corner.
    static Vector2 At(float x, float y) { return Vector2(SliderCorner.x + x, SliderCorner.y + y); }
};

// Each row grabs the thumb at position 0, drags it to the row's cursor with the button held, and
// checks where the thumb's centre snapped.
TEST_F(GUISliderTest, DraggingSnapsTheThumbCentreToTheNearestPosition)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With a 20-wide thumb on a 10..110 track, the thumb centre runs from 20 to 120. So cursor 65
    // gives t = (65 - 20) / 100 = 0.45 and f = t * (11 - 1) = 4.5, which rounds to 5. A cursor of
    // 64.9 gives 4.49, which rounds to 4.
    const struct
    {
        const char* name;
        // 0 lays the track along x; anything else lays it along y, as the loop's vertical test
        // shows.
        std::uint32_t orientation;
        // Equal start and end make an empty track: the thumb's centre range shrinks to the single
        // point 20. A cursor at 20 maps to position 0, and any cursor past it maps to the last
        // position, 10.
        float start;
        float end;
        // With two positions f = t * 1: cursor 69 gives 0.49, which rounds to 0, and cursor 70
        // gives 0.5, which rounds up to 1.
        std::uint32_t count;
        // Reversal flips the fraction before rounding: cursor 65 gives (1 - 0.45) * 10 = 5.5,
        // which rounds to 6, not 10 - 5 = 5. A NaN cursor lands on 10 instead of 0.
        bool reversed;
        float cursor;
        std::uint32_t position;
    } rows[] = {
        // t = 0.45, f = 4.5 in f32: halves go up.
        {"half way between 4 and 5", 0, 10, 110, 11, false, 65, 5},
        {"reversed", 0, 10, 110, 11, true, 65, 6},
        {"before the track", 0, 10, 110, 11, false, 0, 0},
        {"past the track", 0, 10, 110, 11, false, 500, 10},
        {"vertical", 1, 10, 110, 11, false, 65, 5},
        {"vertical reversed", 1, 10, 110, 11, true, 65, 6},
        {"just below a half", 0, 10, 110, 11, false, 64.9f, 4},
        {"empty track: the thumb's centre", 0, 10, 10, 11, false, 20, 0},
        {"empty track: one past it", 0, 10, 10, 11, false, 21, 10},
        {"not a number counts as the start", 0, 10, 110, 11, false, nan, 0},
        {"not a number, reversed", 0, 10, 110, 11, true, nan, 10},
        {"two positions", 0, 10, 110, 2, false, 69, 0},
        {"two positions, past the half", 0, 10, 110, 2, false, 70, 1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const bool vertical = row.orientation != 0;
        // The off-axis coordinate is 0, so the track lies on the slider's top or left edge.
        const Vector2 start = vertical ? Vector2(0, row.start) : Vector2(row.start, 0);
        const Vector2 end = vertical ? Vector2(0, row.end) : Vector2(row.end, 0);
        std::unique_ptr<GUISlider> slider = MakeSlider(row.orientation, start, end, row.count);
        // A 20 by 20 thumb with no model; at position 0 its centre sits 10 past the track start.
        slider->SetThumb(Vector2(20, 20), nullptr);
        // Set before any Update so the drag maps the cursor with the reversal in place.
        slider->reversed = row.reversed;
        // Grab the thumb on the track, then move with the button held.
        const float grab = row.start + 10.0f;
        // start + 10 along the track and 10 across it is the centre of the thumb at position 0, so
        // this press lands on the thumb itself. Only this first press has the third argument set.
        ASSERT_TRUE(slider->Update(vertical ? At(10, grab) : At(grab, 10), true, true));
        ASSERT_TRUE(slider->IsDragging());
        const Vector2 cursor = vertical ? At(10, row.cursor) : At(row.cursor, 10);
        // The button stays held with the third argument clear, so the thumb follows the cursor
        // even where the cursor is off the track.
        ASSERT_TRUE(slider->Update(cursor, true, false));
        EXPECT_EQ(slider->GetPosition(), row.position);
        EXPECT_TRUE(slider->IsDragging()) << "held off the track, the drag goes on";
    }
}

TEST_F(GUISliderTest, APressOnTheTrackJumpsThereAndStartsADrag)
{
    std::unique_ptr<GUISlider> slider = MakeSlider(0, Vector2(10, 0), Vector2(110, 0), 11);
    slider->SetThumb(Vector2(20, 20), nullptr);
    EXPECT_FALSE(slider->IsDragging());
    // The thumb is drawn at position 0, from 10 to 30; the press is far
    // from it at the centre of position 8.
    ASSERT_TRUE(slider->Update(At(100, 10), true, true));
    // The press snaps as a drag does: (100 - 20) / 100 * 10 = 8, so the thumb jumps under the
    // cursor.
    EXPECT_EQ(slider->GetPosition(), 8u);
    EXPECT_TRUE(slider->IsDragging());
    // The cursor (300, 110) is inside the slider's body, so the slider shows hover while dragging.
    EXPECT_EQ(slider->state, GUISlider::StateHover);
    ASSERT_TRUE(slider->Update(At(40, 10), true, false));
    // (40 - 20) / 100 * 10 = 2.
    EXPECT_EQ(slider->GetPosition(), 2u);
    // Releasing the button ends the drag.
    ASSERT_TRUE(slider->Update(At(40, 10), false, false));
    EXPECT_FALSE(slider->IsDragging());
    // Moving without the button moves nothing.
    ASSERT_TRUE(slider->Update(At(100, 10), false, false));
    EXPECT_EQ(slider->GetPosition(), 2u);
    // A press outside the track does not grab.
    ASSERT_TRUE(slider->Update(At(100, 200), true, true));
    // The press at y 200 missed the track, so the held button moves nothing here even though the
    // cursor is back on the track.
    ASSERT_TRUE(slider->Update(At(100, 10), true, false));
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_EQ(slider->GetPosition(), 2u);
    // (300, 110) is still inside the body, which spans x 200..500 and y 100..400.
    EXPECT_EQ(slider->state, GUISlider::StateHover);
    // x 600 lies past the body's right edge at 500, so the state drops back to normal.
    ASSERT_TRUE(slider->Update(At(400, 10), false, false));
    EXPECT_EQ(slider->state, GUISlider::StateNormal);
}

TEST_F(GUISliderTest, CountsAreAtLeastTwoAndThePositionStaysBelowTheCount)
{
    // Counts below two are raised to two.
    for (const std::uint32_t count : {0u, 1u, 2u})
        EXPECT_EQ(MakeSlider(0, Vector2(0, 0), Vector2(100, 0), count)->GetPositionCount(), 2u) << count;
    std::unique_ptr<GUISlider> slider = MakeSlider(0, Vector2(0, 0), Vector2(100, 0), 11);
    EXPECT_EQ(slider->GetPosition(), 0u);
    // An out-of-range position is clamped to count - 1 = 10.
    slider->SetPosition(99);
    EXPECT_EQ(slider->GetPosition(), 10u);
    slider->SetPosition(7);
    // Shrinking the count clamps the current position 7 to the new last position, 4.
    slider->SetPositionCount(5);
    EXPECT_EQ(slider->GetPositionCount(), 5u);
    EXPECT_EQ(slider->GetPosition(), 4u);
    // 0 is raised to 2, and position 4 is clamped to 1.
    slider->SetPositionCount(0);
    EXPECT_EQ(slider->GetPositionCount(), 2u);
    EXPECT_EQ(slider->GetPosition(), 1u);
}

// All three thumb setters should give the same thumb window, for plain (flags 1) and coloured
// (flags 3) sliders, and each call replaces the thumb left by the previous one.
TEST_F(GUISliderTest, TheThumbSpansTheTrackAndIsDrivenByItsSlider)
{
    std::unique_ptr<Model> quad = services.Box(Vector3(0, 0, 0), Vector3(1, 1, 0));
    WriteTwoFrameModel();
    WriteGridTexture();
    const ShaderDescriptor grid = GridDescriptor();
    // Counted before any slider exists, so the final check shows that no thumb model outlives its
    // setter or its slider.
    const std::uint32_t modelsBefore = services.models.GetModelCount();
    for (const std::uint32_t flags : {1u, 3u})
    {
        SCOPED_TRACE(flags);
        std::unique_ptr<GUISlider> slider = MakeSlider(0, Vector2(10, 5), Vector2(110, 5), 11, flags);
        // Each lambda captures this iteration's slider by reference.
        const struct
        {
            const char* name;
            std::function<void()> set;
        } setters[] = {
            {"model", [&] { slider->SetThumb(Vector2(20, 30), quad.get()); }},
            {"file", [&] { slider->SetThumbFromFile(Vector2(20, 30), "morph.mlf"); }},
            {"textured", [&] { slider->SetTexturedThumb(Vector2(20, 30), &grid, Vector2(1, 1)); }},
        };
        for (const auto& setter : setters)
        {
            SCOPED_TRACE(setter.name);
            // Every call after the first must replace an existing thumb.
            setter.set();
            GUIButton* thumb = slider->GetThumb();
            ASSERT_NE(thumb, nullptr);
            ASSERT_NE(thumb->model, nullptr);
            // The thumb copies the slider's flags in both rows tried here.
            EXPECT_EQ(thumb->flags, flags == 3 ? 3u : 1u);
            EXPECT_EQ(thumb->parent, slider.get());
            EXPECT_EQ(slider->GetChildren(), std::vector<GUIWindow*>({thumb})) << "the old thumb is gone";
            // The thumb window starts at the track start (10, 5) and spans the track plus the
            // thumb: 100 + 20 = 120 wide, with the given height of 30. With autoFit off, the
            // slider places the thumb's model itself.
            EXPECT_EQ(thumb->position.x, 10.0f);
            EXPECT_EQ(thumb->position.y, 5.0f);
            EXPECT_EQ(thumb->size.x, 120.0f);
            EXPECT_EQ(thumb->size.y, 30.0f);
            EXPECT_FALSE(thumb->autoFit);
            EXPECT_EQ(thumb->hoverEvent, 6u);
            EXPECT_EQ(thumb->pressEvent, 7u);
            // One child step of 0.01 below the slider's depth, the same step the window tests show
            // for children.
            EXPECT_FLOAT_EQ(thumb->depth, slider->depth - 0.01f);
        }
    }
    EXPECT_EQ(services.models.GetModelCount(), modelsBefore) << "each old thumb released its model";
}

TEST_F(GUISliderTest, RenderPlacesTheThumbAtItsPosition)
{
    std::unique_ptr<Model> quad = services.Box(Vector3(0, 0, 0), Vector3(1, 1, 0));
    // With 11 positions on a 100-long track each step is 10. Position 5 puts the thumb's corner at
    // 10 + 5 * 10 = 60. When reversed, position 0 takes the last slot: 10 + (10 - 0) * 10 = 110.
    const struct
    {
        const char* name;
        std::uint32_t orientation;
        bool reversed;
        std::uint32_t position;
        Vector2 corner; // of the thumb, from the slider's corner
    } rows[] = {
        {"middle", 0, false, 5, Vector2(60, 0)},
        {"first", 0, false, 0, Vector2(10, 0)},
        {"last", 0, false, 10, Vector2(110, 0)},
        {"reversed first", 0, true, 0, Vector2(110, 0)},
        {"vertical", 1, false, 2, Vector2(0, 30)},
        // Position 0 at the top.
        {"vertical reversed first", 1, true, 0, Vector2(0, 110)},
        {"vertical reversed last", 1, true, 10, Vector2(0, 10)},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const bool vertical = row.orientation != 0;
        std::unique_ptr<GUISlider> slider = MakeSlider(row.orientation, vertical ? Vector2(0, 10) : Vector2(10, 0),
                                                       vertical ? Vector2(0, 110) : Vector2(110, 0), 11);
        // A 20 by 40 thumb, so the height check shows the scale follows the thumb's size, not the
        // track's.
        slider->SetThumb(Vector2(20, 40), quad.get());
        slider->reversed = row.reversed;
        slider->SetPosition(row.position);
        ASSERT_TRUE(slider->Render());
        // The placement is read from the thumb model's worldMatrix after Render.
        const Matrix4& placed = slider->GetThumb()->model->worldMatrix;
        // The model is the unit box, so its (0, 0) and (1, 1) corners map to the thumb's drawn
        // rectangle.
        const Vector3 low = placed.TransformPoint(Vector3(0, 0, 0));
        const Vector3 high = placed.TransformPoint(Vector3(1, 1, 0));
        EXPECT_FLOAT_EQ(low.x, SliderCorner.x + row.corner.x);
        EXPECT_FLOAT_EQ(low.y, SliderCorner.y + row.corner.y);
        EXPECT_FLOAT_EQ(high.x - low.x, 20.0f);
        EXPECT_FLOAT_EQ(high.y - low.y, 40.0f);
    }
}

TEST_F(GUISliderTest, DisabledItShowsFrameTwoAndIgnoresTheMouse)
{
    WriteGridTexture();
    const ShaderDescriptor grid = GridDescriptor();
    // The textured window is made only for its model, which the slider then uses as its look.
    GUIWindow* look =
        services.gui->CreateTexturedWindow(0, Vector2(0, 0), Vector2(1, 1), &grid, nullptr, Vector2(1, 1));
    std::unique_ptr<GUISlider> slider = MakeSlider(0, Vector2(10, 0), Vector2(110, 0), 11, 1, look->model);
    slider->SetThumb(Vector2(20, 20), nullptr);
    // After each Render, animationTime[0] holds the frame the slider shows.
    ShaderUser* user = slider->GetShaderUser();
    ASSERT_NE(user, nullptr);

    // The button is up and the cursor (300, 110) is inside the body, so this call only hovers.
    ASSERT_TRUE(slider->Update(At(100, 10), false, false));
    ASSERT_TRUE(slider->Render());
    EXPECT_EQ(user->animationTime[0], 1.0f) << "hovered";
    slider->SetEnabled(false);
    EXPECT_FALSE(slider->IsEnabled());
    EXPECT_EQ(slider->state, GUISlider::StateDisabled);
    EXPECT_EQ(slider->GetThumb()->state, GUIButton::StateDisabled);
    // Update returns false while the slider is disabled; the press neither grabs the thumb nor
    // moves it from 0.
    EXPECT_FALSE(slider->Update(At(100, 10), true, true));
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_EQ(slider->GetPosition(), 0u);
    ASSERT_TRUE(slider->Render());
    EXPECT_EQ(user->animationTime[0], 2.0f);

    // Hiding and showing keeps it disabled; enabled, it returns to normal.
    slider->ClearFlags(GUIWindow::FlagShown);
    // Hiding and showing again goes through the show path, which must not restore the normal
    // state.
    slider->SetFlags(GUIWindow::FlagShown);
    EXPECT_EQ(slider->state, GUISlider::StateDisabled);
    slider->SetEnabled(true);
    EXPECT_EQ(slider->state, GUISlider::StateNormal);
    EXPECT_EQ(slider->GetThumb()->state, GUIButton::StateNormal);
    // Enabled again, the same press at x 100 jumps to 8, as in the press test.
    ASSERT_TRUE(slider->Update(At(100, 10), true, true));
    EXPECT_EQ(slider->GetPosition(), 8u);
}

} // namespace

} // namespace corvellan::test
