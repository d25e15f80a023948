/*
 * Turns points with y up into window events and keeps the last position, so each motion carries
 * its relative step and each button event carries its place.
 */
#include "tests/support/engine/VirtualMouse.h"

#include "platform/win32/testing/EventPush.h"

namespace corvellan::test
{

VirtualMouse::VirtualMouse(win32::HWND window, std::int32_t rows) : window(window), rows(rows)
{
}

bool VirtualMouse::MoveTo(std::int32_t x, std::int32_t y)
{
    // y counts up from the bottom: with 600 rows, y = 0 is row 599.
    const std::int32_t newRow = rows - 1 - y;
    const bool queued = win32::testing::PushMouseMotion(window, x, newRow, x - column, newRow - row);
    column = x;
    row = newRow;
    return queued;
}

bool VirtualMouse::Button(bool pressed)
{
    const bool queued = win32::testing::PushMouseButton(window, 0, pressed, column, row);
    down = pressed;
    return queued;
}

} // namespace corvellan::test
