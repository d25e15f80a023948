/*
 * Reads the pixels an X server shows for one of our SDL windows. ReadWindowFromScreen asks SDL for
 * the window's X display and handle and refuses under any other subsystem; ReadX11 then checks
 * that the window is viewable and wholly on screen, grabs it with XGetImage and converts each
 * pixel to 8-bit RGB through the image's channel masks. Failures come back as a reason, success as
 * an empty string.
 */
#include "platform/win32/testing/ScreenRead.h"

#include "platform/win32/WindowTable.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstddef>

// Last: Xlib's macros (None, Bool, Status ...) would reach into our headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace win32::testing
{
namespace
{

// The shift that brings a channel's mask down to its lowest bit.
int MaskShift(unsigned long mask)
{
    // For a mask of 0x00FF00 the loop shifts eight times and returns 8; a zero mask returns 0
    // instead of looping forever.
    int shift = 0;
    while (mask != 0 && (mask & 1u) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

std::string ReadX11(Display* display, ::Window window, ScreenPicture& picture)
{
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0)
        return "the window's attributes could not be read";
    if (attributes.map_state != IsViewable)
        return "the window is not shown";
    // Any part off the screen makes XGetImage raise an error that ends the program.
    int left = 0;
    int top = 0;
    ::Window child = 0;
    // Only the window's top-left corner on the root is needed; the child it returns is ignored.
    XTranslateCoordinates(display, window, attributes.root, 0, 0, &left, &top, &child);
    const int screenWidth = WidthOfScreen(attributes.screen);
    const int screenHeight = HeightOfScreen(attributes.screen);
    if (left < 0 || top < 0 || left + attributes.width > screenWidth || top + attributes.height > screenHeight)
        return "the window is not wholly on the screen";
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return "the screen could not be read";
    // Example for a 565 image: the green mask 0x07E0 has shift 5 and full value 63, so a raw 63
    // becomes 255 and a raw 32 becomes 32 * 255 / 63 = 129.
    const int shifts[3] = {MaskShift(image->red_mask), MaskShift(image->green_mask), MaskShift(image->blue_mask)};
    const unsigned long masks[3] = {image->red_mask, image->green_mask, image->blue_mask};
    picture.width = static_cast<std::uint32_t>(image->width);
    picture.height = static_cast<std::uint32_t>(image->height);
    picture.rgb.assign(static_cast<std::size_t>(picture.width) * picture.height * 3, 0);
    std::size_t at = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
        {
            const unsigned long pixel = XGetPixel(image, x, y);
            for (int channel = 0; channel < 3; ++channel)
            {
                const unsigned long full = masks[channel] >> shifts[channel];
                const unsigned long value = (pixel & masks[channel]) >> shifts[channel];
                // A channel with an empty mask is written as 0 rather than divided by zero.
                picture.rgb[at++] = static_cast<std::uint8_t>(full == 0 ? 0 : value * 255 / full);
            }
        }
    // The image is released only after every pixel has been read.
    XDestroyImage(image);
    return "";
}

} // namespace

std::string ReadWindowFromScreen(HWND window, ScreenPicture& picture)
{
    // Cleared first so that every refusal leaves an empty picture behind.
    picture = ScreenPicture{};
    const detail::NativeWindow* record = detail::FindWindowRecord(window);
    if (record == nullptr || record->sdlWindow == nullptr)
        return "not one of our windows";
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs info.version filled with the compiled SDL version before it
    // answers.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(record->sdlWindow, &info) != SDL_TRUE)
        return NoScreen;
    if (info.subsystem != SDL_SYSWM_X11)
        return NoScreen;
    return ReadX11(info.info.x11.display, info.info.x11.window, picture);
}

} // namespace win32::testing
