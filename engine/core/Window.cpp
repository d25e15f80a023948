/*
 * Creates and drives a Win32 window, either top-level (a windowed frame or a fullscreen popup) or
 * a child that fills a host window. The constructor registers the class, grows the wanted client
 * size into an outer rectangle, and creates the window and its device context; each failure undoes
 * what was made before it and reports through Fatal. Messages reach the object through the
 * file-level current pointer, which WindowProc hands to HandleMessage. Key presses and characters
 * are queued there, and Update moves one per call into keyTyped and keyCode. Update also minimizes
 * on lost focus, watches Alt+Enter and exits when the host window is gone. Fullscreen requests
 * only change Config and set its mode-change flag; SetMode resizes the window.
 */
#include "engine/core/Window.h"

#include "engine/core/Config.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringFunctions.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/KeyState.h"
#include "platform/win32/Messages.h"
#include "platform/win32/WindowCalls.h"
#include "platform/win32/WindowClass.h"

#include <algorithm>

namespace OrvaneEngine
{
namespace
{

// The constructor registers the class under this name, and the destructor and every failure path
// unregister it.
const char ClassName[] = "Orvane Engine window class";

// The one window the window procedure reaches.
Window* current = nullptr;

// A chain of hosts is short; the bound only guards against a broken one.
constexpr std::size_t MaxAncestors = 64;

// The top bit of GetAsyncKeyState's result is set while the key is held down at the time of the
// call.
bool IsKeyDown(std::int32_t virtualKey)
{
    return (win32::GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

// The subtraction is done in 64 bits, so a window larger than the desktop gets a negative offset
// rather than an unsigned wrap. Examples: desktop 1920 and size 800 give 560; size 2000 gives -40.
std::int32_t Centre(std::uint32_t desktop, std::uint32_t size)
{
    const std::int64_t offset = (static_cast<std::int64_t>(desktop) - static_cast<std::int64_t>(size)) / 2;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(offset, INT32_MIN, INT32_MAX));
}

// Keeps a display setting in [0, 2]. Examples: 3.5 gives 2.0, and -1 gives 0.
float ClampSetting(float value)
{
    // Not-a-number fails both tests and lands on the lower bound.
    if (!(value >= 0.0f))
        return 0.0f;
    return std::min(value, 2.0f);
}

std::uint32_t TopLevelStyle(bool fullscreen)
{
    return fullscreen ? win32::WS_POPUP
                      : win32::WS_CAPTION | win32::WS_SYSMENU | win32::WS_MINIMIZEBOX | win32::WS_MAXIMIZEBOX;
}

std::uint32_t TopLevelExStyle(bool fullscreen)
{
    return fullscreen ? win32::WS_EX_APPWINDOW : win32::WS_EX_APPWINDOW | win32::WS_EX_WINDOWEDGE;
}

} // namespace

Window::Window(MessageManager* givenMessageManager, Config* givenConfig, const std::string& caption,
               win32::HWND givenParentWindow, std::uint32_t iconResource, bool givenMinimizeWhenInactive,
               std::uint32_t givenWidth, std::uint32_t givenHeight, bool givenFullscreen, bool givenCenterWindow,
               std::int32_t windowX, std::int32_t windowY)
    : messageManager(givenMessageManager), config(givenConfig), minimizeWhenInactive(givenMinimizeWhenInactive),
      centerWindow(givenCenterWindow), windowPosition{windowX, windowY}, width(givenWidth), height(givenHeight),
      fullscreen(givenFullscreen), parentWindow(givenParentWindow)
{
    // Set before CreateWindowExA, because the messages sent during creation must already reach
    // this object. Each failure path below resets it to null, so the procedure falls back to
    // DefWindowProcA.
    current = this;
    messageManager->Message(" ");
    messageManager->Message("Window creation:");
    instance = win32::GetModuleHandleA(nullptr);
    cursor = win32::LoadCursorA(nullptr, win32::IDC_ARROW);

    messageManager->Message("...Registering the window class...");
    win32::WNDCLASSA windowClass{};
    windowClass.style = win32::CS_HREDRAW | win32::CS_VREDRAW;
    windowClass.lpfnWndProc = &Window::WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = iconResource != 0 ? win32::LoadIconA(instance, iconResource)
                                          : win32::LoadIconA(nullptr, win32::IDI_APPLICATION);
    windowClass.hCursor = cursor;
    windowClass.hbrBackground = win32::GetStockObject(win32::BLACK_BRUSH);
    windowClass.lpszClassName = ClassName;
    if (win32::RegisterClassA(&windowClass) == 0)
    {
        current = nullptr;
        messageManager->Fatal("Failed to register the window class", messageManager->LogPlatformReason());
    }

    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    win32::POINT place{0, 0};
    if (IsChild())
    {
        fullscreen = false;
        style = win32::WS_CHILD;
        exStyle = win32::WS_EX_TOOLWINDOW;
        win32::RECT host{};
        win32::GetWindowRect(parentWindow, &host);
        // A host rectangle with inverted edges gives 0 here, not a wrapped unsigned size.
        width = static_cast<std::uint32_t>(std::max(host.right - host.left, 0));
        height = static_cast<std::uint32_t>(std::max(host.bottom - host.top, 0));
    }
    else
    {
        style = TopLevelStyle(fullscreen);
        exStyle = TopLevelExStyle(fullscreen);
        if (!fullscreen)
        {
            win32::RECT desktop{};
            win32::GetWindowRect(win32::GetDesktopWindow(), &desktop);
            place = PlaceWindow(static_cast<std::uint32_t>(desktop.right - desktop.left),
                                static_cast<std::uint32_t>(desktop.bottom - desktop.top));
        }
    }

    // width and height are the client size. AdjustWindowRectEx widens the rectangle by the caption
    // and borders, so the client area comes out at exactly width by height. The sums are taken in
    // 64 bits before narrowing.
    win32::RECT outer{place.x, place.y, static_cast<std::int32_t>(place.x + static_cast<std::int64_t>(width)),
                      static_cast<std::int32_t>(place.y + static_cast<std::int64_t>(height))};
    win32::AdjustWindowRectEx(&outer, style, win32::FALSE, exStyle);
    handle = win32::CreateWindowExA(
        exStyle, ClassName, caption.c_str(), style | win32::WS_CLIPSIBLINGS | win32::WS_CLIPCHILDREN, outer.left,
        outer.top, outer.right - outer.left, outer.bottom - outer.top, parentWindow, nullptr, instance, nullptr);
    if (handle == 0)
    {
        // The class goes with the failure, so a later window can register it again.
        win32::UnregisterClassA(ClassName, instance);
        current = nullptr;
        messageManager->Fatal("Failed to create window", messageManager->LogPlatformReason());
    }

    // The choice uses the fullscreen argument as given. NOMOVE and NOSIZE keep the geometry and
    // change only the z-order.
    win32::SetWindowPos(handle, givenFullscreen ? win32::HWND_TOPMOST : win32::HWND_NOTOPMOST, 0, 0, 0, 0,
                        win32::SWP_NOMOVE | win32::SWP_NOSIZE);

    messageManager->Message("...Creating a device context...");
    deviceContext = win32::GetDC(handle);
    if (deviceContext == nullptr)
    {
        // The window and the class are both undone, the same as on the failures above.
        win32::DestroyWindow(handle);
        win32::UnregisterClassA(ClassName, instance);
        handle = 0;
        current = nullptr;
        messageManager->Fatal("Failed to create a device context");
    }

    win32::ShowWindow(handle, win32::SW_SHOW);
    win32::SetForegroundWindow(handle);
    if (!IsChild())
        win32::SetFocus(handle);

    if (!IsChild() && fullscreen)
        ApplyGamma();

    if (IsChild())
    {
        // The ancestor chain is recorded once, for IsActive; MaxAncestors bounds it.
        for (win32::HWND ancestor = win32::GetParent(handle); ancestor != 0 && ancestors.size() < MaxAncestors;
             ancestor = win32::GetParent(ancestor))
            ancestors.push_back(ancestor);
    }
}

Window::~Window()
{
    messageManager->Message("\nWindow destroying:");
    messageManager->Message("...Releasing device context...");
    win32::ReleaseDC(handle, deviceContext);
    messageManager->Message("...Releasing window...");
    win32::DestroyWindow(handle);
    messageManager->Message("...Unregistering class...");
    win32::UnregisterClassA(ClassName, instance);
    // current is cleared only while it still points at this object.
    if (current == this)
        current = nullptr;
}

win32::POINT Window::PlaceWindow(std::uint32_t desktopWidth, std::uint32_t desktopHeight) const
{
    if (!centerWindow)
        return windowPosition;
    return win32::POINT{Centre(desktopWidth, width), Centre(desktopHeight, height)};
}

win32::LRESULT Window::WindowProc(win32::HWND handle, win32::UINT message, win32::WPARAM wParam, win32::LPARAM lParam)
{
    return HandleMessage(current, handle, message, wParam, lParam);
}

win32::LRESULT Window::HandleMessage(Window* window, win32::HWND handle, win32::UINT message, win32::WPARAM wParam,
                                     win32::LPARAM lParam)
{
    if (window == nullptr)
        return win32::DefWindowProcA(handle, message, wParam, lParam);
    // The flag holds for the very next message only: it is read and then cleared here, and only
    // QueueTypedKey sets it again, when it queues a key down.
    const bool afterKeyDown = window->keyDownJustQueued;
    window->keyDownJustQueued = false;
    switch (message)
    {
    case win32::WM_KEYDOWN:
    case win32::WM_SYSKEYDOWN:
        window->QueueTypedKey(false, static_cast<std::uint16_t>(wParam & 0xFFFF));
        break;
    case win32::WM_CHAR:
        // Codes below 32 are control characters; those stay as the key-down entries already
        // queued.
        if (wParam >= 32)
        {
            const char16_t character = CharToWide(static_cast<char>(wParam & 0xFF));
            // A character that directly follows its key down replaces that entry, so one press
            // leaves one entry. Example: pressing A queues key 0x41, which the following WM_CHAR
            // turns into the character u'a'.
            if (afterKeyDown && !window->typedKeys.empty() && !window->typedKeys.back().isCharacter)
                window->typedKeys.back() = TypedKey{true, static_cast<std::uint16_t>(character)};
            else
                window->QueueTypedKey(true, static_cast<std::uint16_t>(character));
        }
        break;
    case win32::WM_SYSCHAR:
        // Returning 0 here keeps Alt combinations from DefWindowProcA.
        return 0;
    case win32::WM_SETCURSOR:
        win32::SetCursor(window->cursor);
        // Returning 1 tells the system the cursor has been set, so the stored cursor stays in
        // place.
        return 1;
    case win32::WM_CLOSE:
    case win32::WM_QUIT:
        // Closing goes through the config's "exit" command instead of destroying the window; the
        // window lasts until the destructor.
        window->config->Execute("exit");
        return 0;
    case win32::WM_SYSCOMMAND:
        // The system uses the low bits of wParam, so the command is masked before it is compared.
        switch (wParam & win32::SC_COMMAND_MASK)
        {
        case win32::SC_CLOSE:
            window->config->Execute("exit");
            return 0;
        case win32::SC_MINIMIZE:
            if (window->IsChild())
                return 0;
            window->minimized = true;
            break;
        case win32::SC_MAXIMIZE:
            // Maximizing becomes a saved request for fullscreen plus the mode-change flag.
            // Returning 0 keeps the default maximize from resizing the window.
            if (!window->IsChild() && !window->config->fullscreen)
            {
                window->config->fullscreen = true;
                window->config->Save();
                window->config->SetCommandFlag(Config::CommandWindowChangeMode, false);
            }
            return 0;
        case win32::SC_RESTORE:
            // Messages that arrive during creation find handle still 0, so they are ignored here.
            if (window->handle != 0)
            {
                window->minimized = false;
                if (window->config->fullscreen && !window->IsChild())
                    window->ApplyGamma();
            }
            break;
        case win32::SC_TASKLIST:
        case win32::SC_SCREENSAVE:
        case win32::SC_HOTKEY:
        case win32::SC_MONITORPOWER:
            // These system commands are refused with 0 and get no default handling.
            return 0;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return win32::DefWindowProcA(handle, message, wParam, lParam);
}

void Window::QueueTypedKey(bool isCharacter, std::uint16_t code)
{
    // When the queue is full, the newest key is dropped and keyDownJustQueued is left unchanged.
    if (typedKeys.size() >= TypedKeyCapacity)
        return;
    typedKeys.push_back(TypedKey{isCharacter, code});
    keyDownJustQueued = !isCharacter;
}

void Window::TakeTypedKey()
{
    // One key per call, and only once keyTyped is false again; until then the queue keeps growing.
    if (keyTyped || typedKeys.empty())
        return;
    keyTyped = true;
    keyIsCharacter = typedKeys.front().isCharacter;
    keyCode = typedKeys.front().code;
    typedKeys.pop_front();
}

void Window::Update()
{
    TakeTypedKey();
    // Minimize only posts the command, and minimized is set when HandleMessage receives it.
    if (minimizeWhenInactive && !IsChild() && !minimized && !IsActive())
        Minimize();
    UpdateAltEnter();
    if (IsChild() && !win32::IsWindow(parentWindow))
        config->Execute("exit");
}

void Window::UpdateAltEnter()
{
    // Alt+Enter toggles once per press: releasing either key re-arms it, and holding both does not
    // repeat the toggle.
    const bool held = IsKeyDown(win32::VK_MENU) && IsKeyDown(win32::VK_RETURN);
    if (!held)
    {
        altEnterArmed = true;
        return;
    }
    if (!altEnterArmed || IsChild() || minimized || !IsActive())
        return;
    altEnterArmed = false;
    ToggleFullscreenRequest();
}

void Window::ToggleFullscreenRequest()
{
    // The window is not changed here; the saved setting and the flag stand for a mode change still
    // to be made.
    config->fullscreen = !config->fullscreen;
    config->Save();
    config->SetCommandFlag(Config::CommandWindowChangeMode, false);
}

void Window::SetMode(std::uint32_t newWidth, std::uint32_t newHeight, bool newFullscreen, std::uint32_t desktopWidth,
                     std::uint32_t desktopHeight)
{
    if (IsChild())
        return;
    width = newWidth;
    height = newHeight;
    fullscreen = newFullscreen;
    const std::uint32_t style = TopLevelStyle(fullscreen);
    const std::uint32_t exStyle = TopLevelExStyle(fullscreen);
    const win32::POINT place = fullscreen ? win32::POINT{0, 0} : PlaceWindow(desktopWidth, desktopHeight);
    win32::RECT outer{place.x, place.y, static_cast<std::int32_t>(place.x + static_cast<std::int64_t>(width)),
                      static_cast<std::int32_t>(place.y + static_cast<std::int64_t>(height))};
    win32::AdjustWindowRectEx(&outer, style, win32::FALSE, exStyle);
    // The new styles take effect only once SetWindowPos applies them with SWP_FRAMECHANGED.
    win32::SetWindowLongA(handle, win32::GWL_EXSTYLE, static_cast<std::int32_t>(exStyle));
    win32::SetWindowLongA(handle, win32::GWL_STYLE, static_cast<std::int32_t>(style));
    win32::SetWindowPos(handle, fullscreen ? win32::HWND_TOPMOST : win32::HWND_NOTOPMOST, outer.left, outer.top,
                        outer.right - outer.left, outer.bottom - outer.top,
                        win32::SWP_SHOWWINDOW | win32::SWP_FRAMECHANGED);
    win32::SetFocus(handle);
    // Leaving fullscreen puts back the display mode stored in the registry.
    if (!fullscreen)
        win32::ChangeDisplaySettingsA(nullptr, 0);
    else
        ApplyGamma();
}

bool Window::IsActive() const
{
    const win32::HWND focus = win32::GetFocus();
    // A child counts as active only when the focus sits on one of the ancestors recorded at
    // creation, not on the child itself.
    if (!IsChild())
        return focus != 0 && focus == handle;
    return focus != 0 && std::find(ancestors.begin(), ancestors.end(), focus) != ancestors.end();
}

void Window::Minimize()
{
    // The command is posted rather than sent, so it comes back later through HandleMessage, which
    // sets minimized.
    win32::PostMessageA(handle, win32::WM_SYSCOMMAND, win32::SC_MINIMIZE, 0);
}

void Window::PostSetFocus()
{
    win32::PostMessageA(handle, win32::WM_SETFOCUS, 0, 0);
}

void Window::SetCaption(const std::string& caption)
{
    win32::SetWindowTextA(handle, caption.c_str());
}

win32::HCURSOR Window::LoadCursor(std::uint16_t resourceId)
{
    return win32::LoadCursorA(instance, resourceId);
}

void Window::SetCursor(win32::HCURSOR newCursor)
{
    // The cursor is stored so that WM_SETCURSOR puts it back each time.
    cursor = newCursor;
    win32::SetCursor(cursor);
}

void Window::ApplyGamma()
{
    // The clamped values are written back into the config, so it keeps them in range.
    config->brightness = ClampSetting(config->brightness);
    config->contrast = ClampSetting(config->contrast);
    config->gamma = ClampSetting(config->gamma);
    SetGammaRamp(config->brightness, config->contrast, config->gamma);
}

void Window::SetGammaRamp(float, float, float)
{
    // The display's gamma ramp is never changed.
}

void Window::ResetGamma()
{
    // Nothing was changed, so nothing is put back.
}

char16_t Window::CharToWide(char character)
{
    const std::u16string wide = NarrowToWide(std::string(1, character));
    // NarrowToWide skips a byte that does not convert, which leaves the text empty, and that case
    // gives u'A'.
    return wide.empty() ? u'A' : wide.front();
}

} // namespace OrvaneEngine
