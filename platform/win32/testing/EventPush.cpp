/*
 * Builds SDL events by hand and pushes them on SDL's queue, each addressed through
 * GetPlatformWindowId to the window the caller names, so the library's pumping code later reads
 * them as driver input. Every Push function zeroes its event, fills only the fields of its kind
 * and reports whether SDL accepted it. ClientToEventPoint maps a mode pixel to the position SDL
 * would report for a scaled picture, so tests can feed matching coordinates to PushMouseMotion or
 * PushMouseButton.
 */
#include "platform/win32/testing/EventPush.h"

#include "platform/win32/PictureRect.h"
#include "platform/win32/WindowTable.h"
#include "platform/win32/testing/WindowHooks.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace win32::testing
{
namespace
{

bool Push(SDL_Event& event)
{
    // SDL_PushEvent returns 1 when queued, 0 when a filter dropped the event and a negative value
    // on error; only 1 counts as success.
    return SDL_PushEvent(&event) == 1;
}

} // namespace

bool PushKey(HWND window, const std::string& scancodeName, bool down, bool repeat, const std::string& keyName)
{
    const SDL_Scancode scancode = SDL_GetScancodeFromName(scancodeName.c_str());
    // An unknown name gives SDL_SCANCODE_UNKNOWN, and the key is refused rather than pushed
    // without a scancode.
    if (scancode == SDL_SCANCODE_UNKNOWN)
        return false;
    // The key code comes from the keymap SDL currently holds for that scancode; a non-empty
    // keyName replaces it, so one physical key can be made to report another symbol.
    SDL_Keycode keycode = SDL_GetKeyFromScancode(scancode);
    if (!keyName.empty())
        keycode = SDL_GetKeyFromName(keyName.c_str());
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = GetPlatformWindowId(window);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = keycode;
    // The event carries no modifier state of its own.
    event.key.keysym.mod = KMOD_NONE;
    return Push(event);
}

bool PushText(HWND window, const std::string& bytes)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = GetPlatformWindowId(window);
    // The text field must keep a terminating zero, which the zeroed event already supplies, so the
    // bytes must be strictly shorter than the field.
    if (bytes.size() >= sizeof(event.text.text))
        return false;
    std::memcpy(event.text.text, bytes.data(), bytes.size());
    return Push(event);
}

bool PushMouseMotion(HWND window, std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = GetPlatformWindowId(window);
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    return Push(event);
}

bool PushMouseButton(HWND window, std::uint32_t button, bool down, std::int32_t x, std::int32_t y)
{
    // The table turns the caller's numbering into SDL's, which puts middle before right: caller 1
    // (right) becomes SDL_BUTTON_RIGHT, caller 2 becomes SDL_BUTTON_MIDDLE.
    static constexpr Uint8 Buttons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1,
                                        SDL_BUTTON_X2};
    if (button >= std::size(Buttons))
        return false;
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = GetPlatformWindowId(window);
    event.button.button = Buttons[button];
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return Push(event);
}

bool ClientToEventPoint(HWND window, std::int32_t& x, std::int32_t& y)
{
    const detail::NativeWindow* record = detail::FindWindowRecord(window);
    const PictureRect rect = GetWindowPictureRect(window);
    // A zero mode size would divide by zero below, and an empty rectangle means no picture is
    // shown.
    if (record == nullptr || record->width == 0 || record->height == 0 || rect.width <= 0 || rect.height <= 0)
        return false;
    // Maps the centre of mode pixel `at` into the shown span. Example: a 640-wide mode shown 1280
    // wide from x 320; pixel 10 gives 10.5 * 1280 / 640 = 21, so 320 + 21 = 341.
    const auto scaled = [](std::int32_t at, std::int32_t start, std::int32_t shown, std::uint32_t size) {
        const double centre = (static_cast<double>(at) + 0.5) * shown / static_cast<double>(size);
        return start + static_cast<std::int32_t>(std::floor(centre));
    };
    x = scaled(x, rect.x, rect.width, record->width);
    y = scaled(y, rect.y, rect.height, record->height);
    return true;
}

bool PushWheel(HWND window, std::int32_t notches, bool flipped)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = GetPlatformWindowId(window);
    // Flipping negates the count and marks the direction, so 2 notches flipped give y = -2 with
    // SDL_MOUSEWHEEL_FLIPPED.
    event.wheel.y = flipped ? -notches : notches;
    // preciseY mirrors y so readers of either field see the same motion.
    event.wheel.preciseY = static_cast<float>(event.wheel.y);
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return Push(event);
}

bool PushWindowEvent(HWND window, WindowEvent kind)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = GetPlatformWindowId(window);
    switch (kind)
    {
    case WindowEvent::Close:
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        break;
    case WindowEvent::Minimized:
        event.window.event = SDL_WINDOWEVENT_MINIMIZED;
        break;
    case WindowEvent::Restored:
        event.window.event = SDL_WINDOWEVENT_RESTORED;
        break;
    case WindowEvent::Maximized:
        event.window.event = SDL_WINDOWEVENT_MAXIMIZED;
        break;
    case WindowEvent::FocusGained:
        event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        break;
    case WindowEvent::FocusLost:
        event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        break;
    case WindowEvent::Enter:
        event.window.event = SDL_WINDOWEVENT_ENTER;
        break;
    }
    return Push(event);
}

bool PushQuit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    return Push(event);
}

bool FocusClicksReachTheWindow()
{
    // The hint is read with a default of false, so an unset hint means focus clicks are dropped.
    return SDL_GetHintBoolean(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, SDL_FALSE) == SDL_TRUE;
}

} // namespace win32::testing
