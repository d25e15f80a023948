#include "platform/win32/testing/DisplayWindows.h"

#include <poll.h>

#include <algorithm>
#include <vector>

// Last: Xlib's macros (None, Bool, Status ...) would reach into our headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace win32::testing
{
namespace
{

// A window of another process may go between two requests about it; the
// default handler would end the test program on that error.
int IgnoreDisplayError(Display*, XErrorEvent*)
{
    return 0;
}

class OpenDisplay
{
public:
    explicit OpenDisplay(const std::string& name)
        : display(XOpenDisplay(name.c_str())), previousHandler(XSetErrorHandler(IgnoreDisplayError))
    {
    }
    ~OpenDisplay()
    {
        if (display != nullptr)
            XCloseDisplay(display);
        XSetErrorHandler(previousHandler);
    }
    OpenDisplay(const OpenDisplay&) = delete;
    OpenDisplay& operator=(const OpenDisplay&) = delete;

    Display* const display;

private:
    XErrorHandler previousHandler;
};

std::vector<std::string> ShownTitles(Display* display)
{
    std::vector<std::string> titles;
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return titles;
    for (unsigned index = 0; index < count; ++index)
    {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[index], &attributes) == 0 || attributes.map_state != IsViewable)
            continue;
        // The bytes as they are: the library's box names itself in UTF-8,
        // which XFetchName turns down.
        XTextProperty name{};
        if (XGetWMName(display, children[index], &name) != 0 && name.value != nullptr)
        {
            titles.emplace_back(reinterpret_cast<const char*>(name.value), name.nitems);
            XFree(name.value);
        }
    }
    if (children != nullptr)
        XFree(children);
    return titles;
}

bool HasTitle(const std::vector<std::string>& titles, const std::string& title)
{
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

} // namespace

bool WaitForTopWindow(const std::string& display, const std::string& title, bool shown, std::chrono::milliseconds bound)
{
    const OpenDisplay open(display);
    if (open.display == nullptr)
        return false;
    const auto until = std::chrono::steady_clock::now() + bound;
    // Told of every window made, mapped or renamed from here on; each look
    // after a batch of news reads the state of then.
    XSelectInput(open.display, DefaultRootWindow(open.display), SubstructureNotifyMask);
    XSync(open.display, False);
    while (HasTitle(ShownTitles(open.display), title) != shown)
    {
        while (XPending(open.display) == 0)
        {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd news{ConnectionNumber(open.display), POLLIN, 0};
            poll(&news, 1, static_cast<int>(left.count()));
        }
        while (XPending(open.display) != 0)
        {
            XEvent event{};
            XNextEvent(open.display, &event);
            if (event.type == CreateNotify)
                XSelectInput(open.display, event.xcreatewindow.window, PropertyChangeMask);
        }
    }
    return true;
}

} // namespace win32::testing
