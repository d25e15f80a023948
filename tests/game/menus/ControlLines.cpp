/*
 * Checks the geometry of a menu window's controls after a frame. Expect walks the visible controls
 * other than the framing widget, checks that each drawn box lies inside the frame's drawn box, and
 * then hands the control by kind to the button, check-box or scroll-bar checks. Drawn, Hit,
 * TextArea and Of turn a widget or a printed text into a screen box. The checks compare these
 * boxes through gtest expectations within LineTolerance and use Describe in their failure
 * messages. ThumbAt is the only step that changes state: it moves a scroll position, runs a frame,
 * reads the thumb, then restores the position and runs another frame.
 */
#include "tests/game/menus/ControlLines.h"

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIScroll.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "game/controls/GUIControl.h"
#include "game/menus/GUIMenuWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace corvellan::test
{

using namespace OrvaneEngine;
using Mirabel::GUIControl;

namespace
{

// Half a unit: boxes authored on whole units, moved by whole differences.
constexpr float LineTolerance = 0.5f;
// A check box stands this close to the label it ticks.
constexpr float MostLabelGap = 8.0f;
// A label's middle may sit this far off its box's or area's middle: the
// fonts' measured heights include a little room under the line.
constexpr float LabelSlack = 2.0f;

using Box = ControlLines::Box;

// Each edge may overshoot the outer box by up to LineTolerance, so an inner left of 99.6 still
// counts as inside an outer left of 100.
bool BoxInside(const Box& inner, const Box& outer)
{
    return inner.left >= outer.left - LineTolerance && inner.right <= outer.right + LineTolerance &&
           inner.bottom >= outer.bottom - LineTolerance && inner.top <= outer.top + LineTolerance;
}

// Only the first expectation prints both boxes, so a box that is off on every edge is described
// once rather than four times.
void ExpectSameBox(const Box& a, const Box& b, const std::string& what)
{
    EXPECT_NEAR(a.left, b.left, LineTolerance)
        << what << ": " << ControlLines::Describe(a) << " against " << ControlLines::Describe(b);
    EXPECT_NEAR(a.bottom, b.bottom, LineTolerance) << what;
    EXPECT_NEAR(a.right, b.right, LineTolerance) << what;
    EXPECT_NEAR(a.top, b.top, LineTolerance) << what;
}

// Low and high edge along an axis (0: x, 1: y).
float LowEdge(const Box& box, int axis)
{
    return axis == 0 ? box.left : box.bottom;
}

float HighEdge(const Box& box, int axis)
{
    return axis == 0 ? box.right : box.top;
}

// For example, left 10 and right 30 give a middle of 20 along x.
float MiddleOf(const Box& box, int axis)
{
    return (LowEdge(box, axis) + HighEdge(box, axis)) * 0.5f;
}

// The widget's click box must match its face. When the widget has a text area, that area must lie
// inside the face with equal margins on opposite sides: margins of 4 and 4.5 pass, 4 and 5 fail.
// Every text printed on the face must then be centred in the area.
void ExpectButton(const GUIControl& control, const std::vector<DataSetScreens::Printed>& printed)
{
    const GUIWindow& face = *control.widget;
    const Box drawn = ControlLines::Drawn(face);
    ExpectSameBox(ControlLines::Hit(face), drawn, "where a click reaches the button, against its face");
    // A button without a text area is checked only for where a click reaches it.
    if (!face.textArea)
        return;
    const Box area = ControlLines::TextArea(face);
    EXPECT_TRUE(BoxInside(area, drawn)) << "text area " << ControlLines::Describe(area) << " off the face "
                                        << ControlLines::Describe(drawn);
    EXPECT_NEAR(area.left - drawn.left, drawn.right - area.right, LineTolerance)
        << "the text area is not centred across the face " << ControlLines::Describe(area) << " in "
        << ControlLines::Describe(drawn);
    EXPECT_NEAR(area.bottom - drawn.bottom, drawn.top - area.top, LineTolerance)
        << "the text area is not centred up the face " << ControlLines::Describe(area) << " in "
        << ControlLines::Describe(drawn);
    for (const DataSetScreens::Printed& label : DataSetScreens::On(printed, &face))
    {
        const Box text = ControlLines::Of(label);
        // Across, the allowance is LineTolerance plus a half, one unit in all; vertically,
        // LabelSlack is used instead.
        EXPECT_NEAR(text.Middle().x, area.Middle().x, LineTolerance + 0.5f)
            << label.FullKey() << " not centred on its button " << ControlLines::Describe(text);
        EXPECT_NEAR(text.Middle().y, area.Middle().y, LabelSlack)
            << label.FullKey() << " not level with its button " << ControlLines::Describe(text);
    }
}

// The label is looked for among the texts printed on the labels window, not on the box. Beside
// returns the nearest text on the box's line, and the gap is measured from the box's right edge to
// the text's left. A box ending at 120 with a label starting at 125 gives a gap of 5, inside the 1
// to MostLabelGap range; a label to the left gives a negative gap and fails.
void ExpectCheckBox(const GUIWindow& labels, const GUIControl& control,
                    const std::vector<DataSetScreens::Printed>& printed)
{
    const GUIWindow& box = *control.widget;
    const Box drawn = ControlLines::Drawn(box);
    ExpectSameBox(ControlLines::Hit(box), drawn, "where a click reaches the check box, against its picture");
    const std::vector<DataSetScreens::Printed> body = DataSetScreens::On(printed, &labels);
    const DataSetScreens::Printed* label = DataSetScreens::Beside(body, box);
    // With no label there is nothing to measure, so the failure is recorded and the remaining
    // checks are skipped.
    if (label == nullptr)
    {
        ADD_FAILURE() << "no label beside the check box " << ControlLines::Describe(drawn);
        return;
    }
    const Box text = ControlLines::Of(*label);
    const float gap = text.left - drawn.right;
    EXPECT_GE(gap, 1.0f) << label->FullKey() << " " << ControlLines::Describe(text) << " beside "
                         << ControlLines::Describe(drawn);
    EXPECT_LE(gap, MostLabelGap) << label->FullKey() << " " << ControlLines::Describe(text) << " beside "
                                 << ControlLines::Describe(drawn);
    EXPECT_NEAR(text.Middle().y, drawn.Middle().y, LabelSlack)
        << label->FullKey() << " not level with its box: " << ControlLines::Describe(text) << " beside "
        << ControlLines::Describe(drawn);
}

void ExpectScroll(DataSetScreens& screens, const GUIControl& control)
{
    GUIScroll& scroll = *control.scroll;
    // Orientation 0 measures along x (axis 0) and any other value along y; across is always the
    // other axis.
    const int along = scroll.orientation == 0 ? 0 : 1;
    const int across = 1 - along;
    const Box bar = ControlLines::Drawn(scroll);
    const GUIButton& decrease = *scroll.GetDecreaseButton();
    const GUIButton& increase = *scroll.GetIncreaseButton();
    const Box down = ControlLines::Drawn(decrease);
    const Box up = ControlLines::Drawn(increase);
    ExpectSameBox(ControlLines::Hit(decrease), down, "where a click reaches the decrease button, against its arrow");
    ExpectSameBox(ControlLines::Hit(increase), up, "where a click reaches the increase button, against its arrow");
    // Each call runs two frames and leaves the scroll at the position it had.
    const Box first = ControlLines::ThumbAt(screens, scroll, false);
    const Box last = ControlLines::ThumbAt(screens, scroll, true);
    const std::string parts = "bar " + ControlLines::Describe(bar) + ", arrows " + ControlLines::Describe(down) +
                              " and " + ControlLines::Describe(up) + ", thumb from " + ControlLines::Describe(first) +
                              " to " + ControlLines::Describe(last);

    // Across: the arrows as wide as the bar, the thumb on its middle line.
    for (const Box& arrow : {down, up})
    {
        EXPECT_NEAR(LowEdge(arrow, across), LowEdge(bar, across), LineTolerance) << parts;
        EXPECT_NEAR(HighEdge(arrow, across), HighEdge(bar, across), LineTolerance) << parts;
    }
    for (const Box& thumb : {first, last})
        EXPECT_NEAR(MiddleOf(thumb, across), MiddleOf(bar, across), LineTolerance) << parts;

    // Along: each arrow at the end where its steps lead, the thumb between
    // them, as far from either at its ends.
    const bool firstLow = !scroll.reversed;
    const Box& lowArrow = firstLow ? down : up;
    const Box& highArrow = firstLow ? up : down;
    const Box& lowThumb = firstLow ? first : last;
    const Box& highThumb = firstLow ? last : first;
    EXPECT_NEAR(LowEdge(lowArrow, along), LowEdge(bar, along), LineTolerance) << parts;
    EXPECT_NEAR(HighEdge(highArrow, along), HighEdge(bar, along), LineTolerance) << parts;
    // Take a bar from 0 to 200, arrows at 0 to 16 and 184 to 200, and a thumb at 16 to 40 and at
    // 160 to 184 at its two ends: both gaps are 0 and the run is centred.
    const float lowGap = LowEdge(lowThumb, along) - HighEdge(lowArrow, along);
    const float highGap = LowEdge(highArrow, along) - HighEdge(highThumb, along);
    // The -0.01 allowance absorbs float rounding, so that a thumb exactly touching an arrow still
    // passes.
    EXPECT_GE(lowGap, -0.01f) << "the thumb runs onto an arrow: " << parts;
    EXPECT_GE(highGap, -0.01f) << "the thumb runs onto an arrow: " << parts;
    EXPECT_NEAR(lowGap, highGap, LineTolerance) << "the thumb's run is off the middle: " << parts;

    // A press anywhere the thumb can be drawn grabs it, and nowhere else.
    const Box run{std::min(first.left, last.left), std::min(first.bottom, last.bottom),
                  std::max(first.right, last.right), std::max(first.top, last.top)};
    ExpectSameBox(ControlLines::Hit(*scroll.GetThumb()), run, "where a press grabs the thumb, against its run");
}

} // namespace

Box ControlLines::Drawn(const GUIWindow& widget)
{
    // A widget with no model has no picture of its own, so its click box stands in for where it
    // was drawn.
    if (widget.model == nullptr)
        return Hit(widget);
    // Through the matrix it is drawn with: a scroll bar's model is moved by
    // its matrix alone, its world box left where it was authored.
    BoundingVolume volume = widget.model->boundingVolume;
    // The world matrix is applied to a local copy of the bounding volume before its world corners
    // are read, so the model's own volume stays as it was.
    volume.SetMatrix(widget.model->worldMatrix);
    return {volume.worldMin.x, volume.worldMin.y, volume.worldMax.x, volume.worldMax.y};
}

// The absolute position plus the size. A custom hit rectangle shifts the corner and replaces the
// size: position (100, 50), origin (2, 3) and hit size (20, 10) give (102, 53)-(122, 63).
Box ControlLines::Hit(const GUIWindow& widget)
{
    Vector2 corner = widget.GetAbsolutePosition();
    Vector2 extent = widget.size;
    if (widget.customHitRect)
    {
        corner += widget.hitRectOrigin;
        extent = widget.hitRectSize;
    }
    return {corner.x, corner.y, corner.x + extent.x, corner.y + extent.y};
}

// The text area is offset from the widget's absolute position, so it moves with the widget.
Box ControlLines::TextArea(const GUIWindow& widget)
{
    Vector2 corner = widget.GetAbsolutePosition();
    corner += widget.textAreaOrigin;
    return {corner.x, corner.y, corner.x + widget.textAreaSize.x, corner.y + widget.textAreaSize.y};
}

Box ControlLines::Of(const DataSetScreens::Printed& printed)
{
    return {printed.origin.x, printed.origin.y, printed.origin.x + printed.size.x, printed.origin.y + printed.size.y};
}

// Rounds to one decimal and cuts to_string's fixed six decimals down to one: 12.345 becomes 12.3,
// printed "12.300000", cut to "12.3".
std::string ControlLines::Describe(const Box& box)
{
    const auto number = [](float value) {
        const float rounded = std::round(value * 10.0f) / 10.0f;
        std::string text = std::to_string(rounded);
        return text.substr(0, text.find('.') + 2);
    };
    return "(" + number(box.left) + ", " + number(box.bottom) + ")-(" + number(box.right) + ", " + number(box.top) +
           ")";
}

Box ControlLines::ThumbAt(DataSetScreens& screens, GUIScroll& scroll, bool last)
{
    // The position is set, then a frame runs so that the thumb is drawn there before its box is
    // read. Restoring the position with a second frame leaves the later checks seeing the screen
    // as it was.
    const std::uint32_t kept = scroll.GetPosition();
    scroll.SetPosition(last ? scroll.GetPositionCount() - 1 : 0);
    screens.Frame();
    const Box drawn = Drawn(*scroll.GetThumb());
    scroll.SetPosition(kept);
    screens.Frame();
    return drawn;
}

void ControlLines::Expect(DataSetScreens& screens, const Mirabel::GUIMenuWindow& window,
                          const std::vector<DataSetScreens::Printed>& printed)
{
    // The menu window's own frame serves as both the frame and the window whose texts label its
    // check boxes.
    Expect(screens, *window.frameWindow, window.controlList, printed);
}

void ControlLines::Expect(DataSetScreens& screens, const GUIWindow& framing,
                          const std::vector<Mirabel::GUIControl*>& controls,
                          const std::vector<DataSetScreens::Printed>& printed)
{
    const Box frame = Drawn(framing);
    for (const GUIControl* control : controls)
    {
        // Null controls, controls without a widget, the framing widget itself and hidden widgets
        // are passed over.
        if (control == nullptr || control->widget == nullptr || control->widget == &framing ||
            !control->widget->visible)
            continue;
        const Box drawn = Drawn(*control->widget);
        // Every failure inside this iteration names the control's drawn box.
        SCOPED_TRACE("the control drawn at " + Describe(drawn));
        EXPECT_TRUE(BoxInside(drawn, frame)) << "off the frame " << Describe(frame);
        switch (control->kind)
        {
        case GUIControl::Button:
            ExpectButton(*control, printed);
            break;
        case GUIControl::CheckBox:
            ExpectCheckBox(framing, *control, printed);
            break;
        case GUIControl::ScrollHorizontal:
        case GUIControl::ScrollVertical:
            ExpectScroll(screens, *control);
            break;
        // Other kinds are checked only for lying inside the frame.
        default:
            break;
        }
    }
}

} // namespace corvellan::test
