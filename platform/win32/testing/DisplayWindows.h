#pragma once

// What an X display shows of the windows of other processes: a program run
// as a process of its own on a test's X server, whose windows are no records
// of ours.

#include <chrono>
#include <string>

namespace win32::testing
{

// Waits, without polling, until a window of that title is shown at the top
// of the display (":N"), as `shown` asks, or until none is; or until `bound`
// passes (a bound that only catches a hang). The top is the root window's
// mapped children, which no window manager reparents on a bare server.
// Answers whether the display got there; false too when it cannot be opened.
bool WaitForTopWindow(const std::string& display, const std::string& title, bool shown,
                      std::chrono::milliseconds bound);

} // namespace win32::testing
