#pragma once
// Whether the controls of a screen on the built data set stand in line, as
// the player sees them after a frame: each control inside the picture of
// its screen's frame; a button's face where a click reaches it, its text
// area centred on it and its label centred in that; a check box where a
// click reaches it, just left of its label and level with it; a scroll bar's
// step buttons at its two ends and across its whole width, its thumb on its
// middle line, running between the step buttons with the same gap at both
// ends, and grabbed wherever it can be drawn. The data set places each part
// by a box of its own, so a box moved by a few units shows here.

#include "engine/core/Vector2.h"
#include "tests/game/menus/DataSetScreens.h"

#include <string>
#include <vector>

namespace OrvaneEngine
{
class GUIScroll;
class GUIWindow;
} // namespace OrvaneEngine

namespace Mirabel
{
class GUIControl;
class GUIMenuWindow;
} // namespace Mirabel

namespace corvellan::test
{

class ControlLines
{
public:
    // A rectangle of the 800 x 600 virtual screen (y up).
    struct Box
    {
        float left = 0.0f;
        float bottom = 0.0f;
        float right = 0.0f;
        float top = 0.0f;

        float Width() const { return right - left; }
        float Height() const { return top - bottom; }
        OrvaneEngine::Vector2 Middle() const { return {(left + right) * 0.5f, (bottom + top) * 0.5f}; }
    };

    // Where the widget's picture was drawn by the last frame.
    static Box Drawn(const OrvaneEngine::GUIWindow& widget);
    // Where a click reaches it.
    static Box Hit(const OrvaneEngine::GUIWindow& widget);
    // Where its label is centred.
    static Box TextArea(const OrvaneEngine::GUIWindow& widget);
    // Where a printed text stands.
    static Box Of(const DataSetScreens::Printed& printed);
    static std::string Describe(const Box& box);

    // The thumb as drawn at the first and the last position, each taken from
    // a frame; the position is put back afterwards.
    static Box ThumbAt(DataSetScreens& screens, OrvaneEngine::GUIScroll& scroll, bool last);

    // Every control of the open window (its control list) checked, on what
    // the frame `printed` came from.
    static void Expect(DataSetScreens& screens, const Mirabel::GUIMenuWindow& window,
                       const std::vector<DataSetScreens::Printed>& printed);
    // The same for controls framed by another picture, whose window prints
    // the check boxes' labels.
    static void Expect(DataSetScreens& screens, const OrvaneEngine::GUIWindow& frame,
                       const std::vector<Mirabel::GUIControl*>& controls,
                       const std::vector<DataSetScreens::Printed>& printed);
};

} // namespace corvellan::test
