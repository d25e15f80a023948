/*
 * Implements the Win32 window calls on SDL windows, with one NativeWindow record per window in the
 * window table, which each call looks up by handle. Creation checks the class, video and any
 * parent first, creates a hidden OpenGL window, and only then takes a handle and stores the
 * record. The record holds the client area's screen place and the requested size. SDL follows them
 * except under desktop fullscreen, and leaving fullscreen puts them back. Focus is a handle kept
 * in the table, and each window owns at most one device context, made on the first GetDC and
 * counted by GetDC and ReleaseDC.
 */
#include "platform/win32/WindowCalls.h"

#include "platform/win32/ClassTable.h"
#include "platform/win32/Desktop.h"
#include "platform/win32/HookTable.h"
#include "platform/win32/LastError.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/RawInput.h"
#include "platform/win32/ResourcePictures.h"
#include "platform/win32/Utf8.h"
#include "platform/win32/Video.h"
#include "platform/win32/WindowTable.h"

#include <SDL.h>

#include <algorithm>

namespace win32
{
namespace
{

// A window counts as fullscreen only when it is a popup that is not a child. WS_POPUP alone gives
// true, WS_POPUP | WS_CHILD gives false, and a style without WS_POPUP gives false.
bool IsFullscreenStyle(std::uint32_t style)
{
    return (style & WS_CHILD) == 0 && (style & WS_POPUP) != 0;
}

void SetWindowIcon(SDL_Window* window, std::uint32_t resourceId)
{
    detail::ResourcePicture picture = detail::MakeIconPicture(resourceId);
    if (picture.pixels.empty())
        return;
    // The surface borrows the picture's pixels rather than copying them, at 32 bits and so width *
    // 4 bytes per row (a 48-pixel-wide icon has 192-byte rows). It is freed below while picture
    // still holds those pixels.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        picture.pixels.data(), static_cast<int>(picture.width), static_cast<int>(picture.height), 32,
        static_cast<int>(picture.width * 4), SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

// A child has no place of its own on the screen: it sits at its host's
// client origin plus its own position.
void ScreenPlace(const detail::NativeWindow& record, std::int32_t x, std::int32_t y, std::int32_t& screenX,
                 std::int32_t& screenY)
{
    screenX = x;
    screenY = y;
    // record.parent must already be set. A parent whose client area starts at (100, 50) and a
    // child at (10, 20) give (110, 70); a parent of 0 or an unknown one leaves x and y as given.
    if (const detail::NativeWindow* parent = detail::FindWindowRecord(record.parent))
    {
        screenX += parent->x;
        screenY += parent->y;
    }
}

// Desktop fullscreen leaves the window's own size and place to a window
// manager; without one the window keeps its windowed size while the library
// reports the desktop's. So the window is first made to cover the desktop.
void CoverDesktop(SDL_Window* window)
{
    const DesktopMode desktop = GetDesktopMode();
    SDL_SetWindowPosition(window, 0, 0);
    SDL_SetWindowSize(window, static_cast<int>(desktop.width), static_cast<int>(desktop.height));
}

void Raise(const detail::NativeWindow& record)
{
    SDL_RaiseWindow(record.sdlWindow);
}

} // namespace

HWND CreateWindowExA(std::uint32_t exStyle, const char* className, const char* windowName, std::uint32_t style,
                     std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, HWND parent, const void*,
                     HINSTANCE, const void*)
{
    // Every check runs before anything is built. A refused call, a null or unknown class name,
    // video not started or an unknown parent each return 0 with no record, window or handle made;
    // a parent of 0 means a top-level window.
    if (detail::IsRefused(detail::WindowCall::CreateWindow) || className == nullptr)
        return 0;
    const WNDCLASSA* windowClass = detail::FindWindowClass(className);
    if (windowClass == nullptr || !detail::IsVideoStarted())
        return 0;
    if (parent != 0 && detail::FindWindowRecord(parent) == nullptr)
        return 0;

    auto record = std::make_unique<detail::NativeWindow>();
    record->className = className;
    record->procedure = windowClass->lpfnWndProc;
    record->style = style;
    record->exStyle = exStyle;
    record->parent = parent;
    // Sizes below 1 are raised to 1, so a width of 0 or -5 becomes 1 and the unsigned fields never
    // hold a wrapped negative.
    record->width = static_cast<std::uint32_t>(std::max(width, 1));
    record->height = static_cast<std::uint32_t>(std::max(height, 1));
    record->fullscreen = IsFullscreenStyle(style);
    ScreenPlace(*record, x, y, record->x, record->y);

    // The pixel format of the window itself. Its depth and stencil buffer
    // serve the drawing device when it draws in the window at the window's
    // size (any depth format the device offers maps onto 24 bits and 8).
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // These attributes are read when SDL makes the window, so they are set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    std::uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    int placeX = record->x;
    int placeY = record->y;
    int sizeX = static_cast<int>(record->width);
    int sizeY = static_cast<int>(record->height);
    // A fullscreen window is created at (0, 0) with the desktop's size while the record keeps the
    // requested values. A 640 x 480 popup on a 1920 x 1080 desktop opens at 1920 x 1080, and 640 x
    // 480 is kept for windowed use.
    if (record->fullscreen)
    {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        const DesktopMode desktop = GetDesktopMode();
        placeX = 0;
        placeY = 0;
        sizeX = static_cast<int>(desktop.width);
        sizeY = static_cast<int>(desktop.height);
    }
    const std::string title = detail::NarrowToUtf8(windowName == nullptr ? "" : windowName);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), placeX, placeY, sizeX, sizeY, flags);
    // On failure the record is dropped when the function returns, and no handle has been taken
    // yet, so handles are spent only on windows that exist.
    if (window == nullptr)
    {
        detail::NoteLibraryRefusal();
        return 0;
    }
    detail::KeepGraphicsLibrariesLoaded();
    record->sdlWindow = window;
    record->sdlId = SDL_GetWindowID(window);
    record->handle = detail::NextWindowHandle();
    record->iconId = detail::IconResourceOf(windowClass->hIcon);
    if (record->iconId != 0)
        SetWindowIcon(window, record->iconId);
    if ((style & WS_VISIBLE) != 0)
        SDL_ShowWindow(window);
    SDL_StartTextInput();
    return detail::AddWindowRecord(std::move(record)).handle;
}

BOOL DestroyWindow(HWND window)
{
    // Removing the record first also clears the focus if it named this window. An unknown or
    // already destroyed handle returns FALSE with nothing else done.
    std::unique_ptr<detail::NativeWindow> record = detail::RemoveWindowRecord(window);
    if (!record)
        return FALSE;
    detail::DropMessagesOf(window);
    SDL_DestroyWindow(record->sdlWindow);
    return TRUE;
}

BOOL IsWindow(HWND window)
{
    return window == detail::DesktopWindow || detail::FindWindowRecord(window) != nullptr ? TRUE : FALSE;
}

HWND GetParent(HWND window)
{
    const detail::NativeWindow* record = detail::FindWindowRecord(window);
    return record == nullptr ? 0 : record->parent;
}

HWND GetDesktopWindow()
{
    return detail::DesktopWindow;
}

BOOL GetWindowRect(HWND window, RECT* rect)
{
    if (rect == nullptr)
        return FALSE;
    if (window == detail::DesktopWindow)
    {
        const DesktopMode desktop = GetDesktopMode();
        *rect = RECT{0, 0, static_cast<std::int32_t>(desktop.width), static_cast<std::int32_t>(desktop.height)};
        return TRUE;
    }
    // The outer rectangle is the client area on the screen with no frame added. A window at (100,
    // 50) sized 640 x 480 gives {100, 50, 740, 530}.
    const detail::NativeWindow* record = detail::FindWindowRecord(window);
    if (record == nullptr)
        return FALSE;
    *rect = RECT{record->x, record->y, record->x + static_cast<std::int32_t>(record->width),
                 record->y + static_cast<std::int32_t>(record->height)};
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect)
{
    const detail::NativeWindow* record = detail::FindWindowRecord(window);
    if (rect == nullptr || record == nullptr)
        return FALSE;
    *rect = RECT{0, 0, static_cast<std::int32_t>(record->width), static_cast<std::int32_t>(record->height)};
    return TRUE;
}

BOOL AdjustWindowRectEx(RECT* rect, std::uint32_t, BOOL, std::uint32_t)
{
    // The rectangle is left unchanged, in line with GetWindowRect treating the outer rectangle as
    // the client area; only a null rectangle fails.
    return rect == nullptr ? FALSE : TRUE;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, std::int32_t x, std::int32_t y, std::int32_t width,
                  std::int32_t height, UINT flags)
{
    detail::NativeWindow* record = detail::FindWindowRecord(window);
    if (record == nullptr)
        return FALSE;
    // Only HWND_TOPMOST and HWND_NOTOPMOST change the stacking. Any other insertAfter, or
    // SWP_NOZORDER, leaves it alone.
    if ((flags & SWP_NOZORDER) == 0 && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST))
    {
        record->topmost = insertAfter == HWND_TOPMOST;
        SDL_SetWindowAlwaysOnTop(record->sdlWindow, record->topmost ? SDL_TRUE : SDL_FALSE);
    }
    if ((flags & SWP_NOSIZE) == 0)
    {
        record->width = static_cast<std::uint32_t>(std::max(width, 1));
        record->height = static_cast<std::uint32_t>(std::max(height, 1));
        // Under desktop fullscreen this only sets the size for windowed use.
        SDL_SetWindowSize(record->sdlWindow, static_cast<int>(record->width), static_cast<int>(record->height));
    }
    if ((flags & SWP_NOMOVE) == 0)
    {
        // The new place is recorded even under fullscreen, where SDL is not moved; it takes effect
        // when SetWindowLongA leaves fullscreen.
        ScreenPlace(*record, x, y, record->x, record->y);
        if (!record->fullscreen)
            SDL_SetWindowPosition(record->sdlWindow, record->x, record->y);
    }
    if ((flags & SWP_SHOWWINDOW) != 0)
    {
        SDL_ShowWindow(record->sdlWindow);
        Raise(*record);
    }
    else if ((flags & SWP_HIDEWINDOW) != 0)
    {
        SDL_HideWindow(record->sdlWindow);
    }
    return TRUE;
}

std::int32_t SetWindowLongA(HWND window, std::int32_t index, std::int32_t value)
{
    detail::NativeWindow* record = detail::FindWindowRecord(window);
    if (record == nullptr)
        return 0;
    const auto bits = static_cast<std::uint32_t>(value);
    if (index == GWL_EXSTYLE)
    {
        const std::uint32_t previous = record->exStyle;
        record->exStyle = bits;
        return static_cast<std::int32_t>(previous);
    }
    if (index != GWL_STYLE)
        return 0;
    const std::uint32_t previous = record->style;
    record->style = bits;
    const bool fullscreen = IsFullscreenStyle(bits);
    if (fullscreen != record->fullscreen)
    {
        record->fullscreen = fullscreen;
        // When entering fullscreen, the window is made to cover the desktop before the switch.
        // When leaving, the switch comes first, then the record's own size and place are put back,
        // because CoverDesktop gave the window the desktop's size.
        if (fullscreen)
            CoverDesktop(record->sdlWindow);
        SDL_SetWindowFullscreen(record->sdlWindow, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (!fullscreen)
        {
            SDL_SetWindowSize(record->sdlWindow, static_cast<int>(record->width), static_cast<int>(record->height));
            SDL_SetWindowPosition(record->sdlWindow, record->x, record->y);
        }
    }
    return static_cast<std::int32_t>(previous);
}

BOOL ShowWindow(HWND window, std::int32_t command)
{
    detail::NativeWindow* record = detail::FindWindowRecord(window);
    if (record == nullptr)
        return FALSE;
    // The result is whether the window was visible before this call, as read from SDL's flags.
    const BOOL wasVisible = (SDL_GetWindowFlags(record->sdlWindow) & SDL_WINDOW_SHOWN) != 0 ? TRUE : FALSE;
    switch (command)
    {
    case SW_HIDE:
        SDL_HideWindow(record->sdlWindow);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        // The minimized flag keeps a repeated minimize from reaching SDL again, and lets
        // SW_RESTORE restore only a window minimized through this call.
        if (!record->minimized)
        {
            record->minimized = true;
            SDL_MinimizeWindow(record->sdlWindow);
        }
        break;
    case SW_RESTORE:
        if (record->minimized)
        {
            record->minimized = false;
            SDL_RestoreWindow(record->sdlWindow);
        }
        SDL_ShowWindow(record->sdlWindow);
        Raise(*record);
        break;
    // Every other command, such as SW_SHOW, SW_SHOWNORMAL or SW_MAXIMIZE, only shows and raises
    // the window.
    default:
        SDL_ShowWindow(record->sdlWindow);
        Raise(*record);
        break;
    }
    return wasVisible;
}

BOOL SetForegroundWindow(HWND window)
{
    const detail::NativeWindow* record = detail::FindWindowRecord(window);
    if (record == nullptr)
        return FALSE;
    Raise(*record);
    // The focus goes to the window's top-level ancestor: for a child of a top-level window, the
    // parent's handle is stored.
    detail::SetFocusedHandle(detail::GetTopLevel(window));
    return TRUE;
}

HWND SetFocus(HWND window)
{
    const HWND previous = detail::GetFocusedHandle();
    if (window == 0)
    {
        detail::SetFocusedHandle(0);
        return previous;
    }
    const detail::NativeWindow* record = detail::FindWindowRecord(window);
    if (record == nullptr)
        return 0;
    Raise(*record);
    detail::SetFocusedHandle(window);
    return previous;
}

HWND GetFocus()
{
    PumpEvents();
    return detail::GetFocusedHandle();
}

BOOL SetWindowTextA(HWND window, const char* text)
{
    const detail::NativeWindow* record = detail::FindWindowRecord(window);
    if (record == nullptr)
        return FALSE;
    const std::string title = detail::NarrowToUtf8(text == nullptr ? "" : text);
    SDL_SetWindowTitle(record->sdlWindow, title.c_str());
    return TRUE;
}

std::int32_t ChangeDisplaySettingsA(const void*, std::uint32_t)
{
    return 0;
}

HDC GetDC(HWND window)
{
    if (detail::IsRefused(detail::WindowCall::GetDC))
        return nullptr;
    detail::NativeWindow* record = detail::FindWindowRecord(window);
    if (record == nullptr)
        return nullptr;
    // The context is made on the first GetDC and reused after that; each successful call adds one
    // use.
    if (!record->deviceContext)
    {
        record->deviceContext = std::make_unique<DeviceContext>();
        record->deviceContext->window = window;
        record->deviceContext->nativeWindow = record->sdlWindow;
    }
    ++record->deviceContextUses;
    return record->deviceContext.get();
}

std::int32_t ReleaseDC(HWND window, HDC context)
{
    detail::NativeWindow* record = detail::FindWindowRecord(window);
    // Only a context this window handed out, with uses left, is released. The count goes down, but
    // the context stays with the record until DestroyWindow. Two GetDC calls followed by three
    // ReleaseDC calls return 1, 1 and 0.
    if (record == nullptr || context == nullptr || record->deviceContext.get() != context ||
        record->deviceContextUses == 0)
        return 0;
    --record->deviceContextUses;
    return 1;
}

} // namespace win32
