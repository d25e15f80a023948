/*
 * Drives input through the X server instead of SDL's queue. FindServerWindow resolves one of our
 * windows to SDL's own X connection, its window, root and screen number, requiring it to be
 * viewable; SetFocusOnTheServer and PressOnTheServer then send XSetInputFocus or XTest requests
 * over that connection. Each ends with XSync, so the server has handled the requests and queued
 * the events they cause before the call returns.
 */
#include "platform/win32/testing/ServerInput.h"

#include "platform/win32/WindowTable.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <iterator>
#include <string>

// Last: Xlib's macros (None, Bool, Status ...) would reach into our headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace win32::testing
{
namespace
{

// What FindServerWindow fills: the connection and window SDL uses, the root for focus hand-off and
// coordinate translation, and the screen number XTest motion needs.
struct ServerWindow
{
    Display* display = nullptr;
    ::Window window = 0;
    ::Window root = 0;
    int screen = 0;
};

// The library's own connection and window, for a shown window of ours.
std::string FindServerWindow(HWND handle, ServerWindow& found)
{
    const detail::NativeWindow* record = detail::FindWindowRecord(handle);
    if (record == nullptr || record->sdlWindow == nullptr)
        return "not one of our windows";
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(record->sdlWindow, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return NoServer;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0)
        return "the window's attributes could not be read";
    if (attributes.map_state != IsViewable)
        return "the window is not shown";
    found.display = info.info.x11.display;
    found.window = info.info.x11.window;
    found.root = attributes.root;
    found.screen = XScreenNumberOfScreen(attributes.screen);
    return "";
}

// The server has handled every request, and the events they made are on the
// library's queue, behind its answer.
void WaitForTheServer(Display* display)
{
    // False keeps the events already received; True would throw away events the library's driver
    // has not read yet.
    XSync(display, False);
}

} // namespace

bool HasAnXServer()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    // Only SDL's driver named exactly "x11" counts; any other driver, or none, answers false.
    return driver != nullptr && std::string(driver) == "x11";
}

std::string SetFocusOnTheServer(HWND window, bool focused)
{
    ServerWindow server;
    if (std::string refused = FindServerWindow(window, server); !refused.empty())
        return refused;
    // Focusing the root with RevertToParent leaves none of our windows holding the focus.
    const ::Window target = focused ? server.window : server.root;
    XSetInputFocus(server.display, target, RevertToParent, CurrentTime);
    WaitForTheServer(server.display);
    return "";
}

std::string PressOnTheServer(HWND window, std::uint32_t button, bool down, std::int32_t x, std::int32_t y)
{
    // The server's numbers: 1 left, 2 middle, 3 right.
    static constexpr unsigned ServerButtons[] = {1, 3, 2};
    // Caller 0, 1 and 2 (left, right, middle) become X buttons 1, 3 and 2; only three buttons
    // exist here, unlike PushMouseButton's five.
    if (button >= std::size(ServerButtons))
        return "no such button";
    ServerWindow server;
    if (std::string refused = FindServerWindow(window, server); !refused.empty())
        return refused;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // The XTest extension is checked before any fake request is sent over the connection.
    if (XTestQueryExtension(server.display, &eventBase, &errorBase, &major, &minor) == False)
        return "the X server has no test extension";
    int rootX = 0;
    int rootY = 0;
    ::Window child = 0;
    // XTest moves the pointer in root coordinates, so a window at (100, 50) with x 10 and y 20
    // sends the pointer to (110, 70).
    XTranslateCoordinates(server.display, server.window, server.root, x, y, &rootX, &rootY, &child);
    // The pointer is moved first, so the press or release happens over the intended pixel.
    XTestFakeMotionEvent(server.display, server.screen, rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(server.display, ServerButtons[button], down ? True : False, CurrentTime);
    WaitForTheServer(server.display);
    return "";
}

} // namespace win32::testing
