#pragma once

// Input made by the window system itself rather than put on the library's
// queue: the X server's test extension hands its focus to one of our windows
// and presses its buttons, and the library's X driver reads what follows as
// it reads a player's input, its own rules on the way included. Only an X
// server takes it; the headless drivers have no server to ask.
//
// What each call makes waits on the library's own connection until the next
// look at the queue, so that calls made between two looks reach the driver
// together, as on a slow frame.

#include "platform/win32/Types.h"

#include <cstdint>
#include <string>

namespace win32::testing
{

// The answer under a driver without an X server.
inline constexpr const char* NoServer = "the video driver has no X server";

// Whether the windows are shown on an X server (the library's x11 driver).
bool HasAnXServer();

// Each answers empty when done, otherwise why not (NoServer, or a window that
// is not ours or not shown).

// Gives the shown window the server's input focus, or when not `focused`
// hands it to the screen's root, so that no window of ours holds it.
std::string SetFocusOnTheServer(HWND window, bool focused);
// Moves the server's pointer to the client pixel (x, y) of the window and
// presses or releases a button there: 0 left, 1 right, 2 middle.
std::string PressOnTheServer(HWND window, std::uint32_t button, bool down, std::int32_t x, std::int32_t y);

} // namespace win32::testing
