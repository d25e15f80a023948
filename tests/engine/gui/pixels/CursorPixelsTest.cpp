/*
 * Checks, once for each screen mode, that a visible textured cursor draws over a front-layer
 * window made after it, and that hiding the cursor lets the window show through. The mouse is
 * pushed to the middle of the mode's window. One `Frame` renders the GUI, and pixels are then read
 * back at virtual coordinates with `At` and `FillFaults`.
 */
#include "engine/core/Window.h"
#include "engine/gui/GUICursor.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/ShaderDescriptor.h"
#include "platform/win32/testing/EventPush.h"
#include "tests/engine/gui/pixels/GuiPixelFixture.h"

#include <gtest/gtest.h>

using namespace OrvaneEngine;
using corvellan::test::Describe;
using corvellan::test::Near;
using corvellan::test::Rgb;

namespace
{

// Two colours that differ in every channel, so `Near` with a tolerance of 2 cannot mistake one for
// the other.
constexpr Rgb Blue{0, 0, 255};
constexpr Rgb Yellow{255, 255, 0};

using CursorPixelsTest = corvellan::test::GuiPixelFixture;

TEST_P(CursorPixelsTest, TheTexturedCursorCoversTheFrontLayer)
{
    WriteTexture("blue.tga", Blue);
    WriteTexture("yellow.tga", Yellow);
    const ShaderDescriptor cursorLook = MakeShaderDescriptor("yellow.tga", "", true);
    // 32 is the side of the cursor square in virtual units, which is why the fill check below
    // covers 32 × 32.
    GUICursor* cursor = Gui().CreateCursor(&cursorLook, 32.0f);
    ASSERT_NE(cursor, nullptr);
    cursor->visible = true;
    const ShaderDescriptor windowLook = MakeShaderDescriptor("blue.tga", "", true);
    // Made after the cursor, so creation order alone would put it on top.
    Gui().CreateTexturedWindow(GUIWindow::FlagShown | GUIWindow::FlagFrontLayer, Vector2(300.0f, 200.0f),
                               Vector2(300.0f, 200.0f), &windowLook, nullptr, Vector2(1.0f, 1.0f));

    // The middle of the window: the mode's pixel (width / 2, height / 2).
    ASSERT_TRUE(win32::testing::PushMouseMotion(engine->window->handle, static_cast<std::int32_t>(WindowWidth() / 2),
                                                static_cast<std::int32_t>(WindowHeight() / 2), 0, 0));
    Frame();
    const Vector2 hotSpot = Gui().GetCursorPosition();
    const std::uint32_t height = GetParam().height;
    // The virtual screen is 800 wide, so pixel column width/2 maps to x = 400.
    ASSERT_FLOAT_EQ(hotSpot.x, 400.0f);
    // Virtual y counts up from the bottom, so pixel row height/2 from the top maps to 600 ×
    // (height − height/2 − 1) / height. For a height of 768 this is 600 × 383 / 768 = 299.21875.
    ASSERT_FLOAT_EQ(hotSpot.y, 600.0f * static_cast<float>(height - height / 2 - 1) / static_cast<float>(height));
    ASSERT_FLOAT_EQ(cursor->position.x, hotSpot.x);
    // The square hangs down and right of the hot spot, inside the window.
    EXPECT_EQ(FillFaults(hotSpot.x, hotSpot.y - 32.0, 32.0, 32.0, Yellow), "");
    // The point (320, 220) lies inside the window (x 300 to 600, y 200 to 400) but away from the
    // cursor square, so it must be blue.
    EXPECT_TRUE(Near(At(320.0, 220.0), Blue, 2)) << Describe(At(320.0, 220.0));

    cursor->visible = false;
    Frame();
    // With the cursor hidden, the centre of the area the square covered must show the window's
    // blue.
    EXPECT_TRUE(Near(At(hotSpot.x + 16.0, hotSpot.y - 16.0), Blue, 2))
        << Describe(At(hotSpot.x + 16.0, hotSpot.y - 16.0));
}

// Each entry of `GuiScreens` gets its own instance, named by `GuiScreenName`.
INSTANTIATE_TEST_SUITE_P(Screens, CursorPixelsTest, ::testing::ValuesIn(corvellan::test::GuiScreens),
                         corvellan::test::GuiScreenName);

} // namespace
