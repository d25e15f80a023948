#pragma once

// What the window system shows of one of our windows, read from the screen
// itself rather than from the drawing device: the picture the player sees
// once a frame was presented. Only a window system with a screen of its own
// (X11) has one to read; the headless drivers have none.

#include "platform/win32/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace win32::testing
{

struct ScreenPicture
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Top-down rows of R, G, B.
    std::vector<std::uint8_t> rgb;
};

// The answer of ReadWindowFromScreen under a driver without a screen.
inline constexpr const char* NoScreen = "the video driver keeps no screen";

// The window's whole drawable as the screen shows it. Empty when it worked,
// otherwise why not (NoScreen, or a window that is not ours, not shown or
// not wholly on the screen).
std::string ReadWindowFromScreen(HWND window, ScreenPicture& picture);

} // namespace win32::testing
