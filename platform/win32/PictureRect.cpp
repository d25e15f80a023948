/*
 * Works out where a window's picture is drawn inside its drawable. Outside fullscreen the picture
 * fills the drawable. In fullscreen it is scaled to fit whole, keeping its aspect, and centred
 * with bars on the short side.
 */
#include "platform/win32/PictureRect.h"

#include "platform/win32/Desktop.h"
#include "platform/win32/WindowTable.h"

#include <SDL.h>

namespace win32
{

PictureRect FitPicture(std::uint32_t pictureWidth, std::uint32_t pictureHeight, std::uint32_t drawableWidth,
                       std::uint32_t drawableHeight, bool fullscreen)
{
    PictureRect rect;
    rect.width = static_cast<std::int32_t>(drawableWidth);
    rect.height = static_cast<std::int32_t>(drawableHeight);
    // Windowed mode, or a zero size on either side, leaves the rect covering the whole drawable at
    // its origin.
    if (!fullscreen || pictureWidth == 0 || pictureHeight == 0 || drawableWidth == 0 || drawableHeight == 0)
        return rect;
    // Whole-number cross products decide which side limits the scale, so an
    // exact fit never loses a pixel to rounding.
    const std::uint64_t pw = pictureWidth;
    const std::uint64_t ph = pictureHeight;
    const std::uint64_t dw = drawableWidth;
    const std::uint64_t dh = drawableHeight;
    // For a 640x480 picture in 1920x1080: 1920*480=921600 > 1080*640=691200, so height limits and
    // width becomes (691200+240)/480=1440, then x=(1920-1440)/2=240.
    if (dw * ph <= dh * pw)
        rect.height = static_cast<std::int32_t>((dw * ph + pw / 2) / pw);
    else
        rect.width = static_cast<std::int32_t>((dh * pw + ph / 2) / ph);
    rect.x = (static_cast<std::int32_t>(drawableWidth) - rect.width) / 2;
    rect.y = (static_cast<std::int32_t>(drawableHeight) - rect.height) / 2;
    return rect;
}

PictureRect GetWindowPictureRect(HWND window)
{
    const detail::NativeWindow* record = detail::FindWindowRecord(window);
    // An unknown window gives a default PictureRect.
    if (record == nullptr)
        return PictureRect{};
    if (!record->fullscreen)
        return FitPicture(record->width, record->height, record->width, record->height, false);
    // The drawable as it really is: the desktop's size is only what it
    // should be.
    int width = 0;
    int height = 0;
    if (record->sdlWindow != nullptr)
        SDL_GL_GetDrawableSize(record->sdlWindow, &width, &height);
    // With no SDL window, or no drawable size reported, the desktop mode stands in.
    if (width <= 0 || height <= 0)
    {
        const DesktopMode desktop = GetDesktopMode();
        width = static_cast<int>(desktop.width);
        height = static_cast<int>(desktop.height);
    }
    return FitPicture(record->width, record->height, static_cast<std::uint32_t>(width),
                      static_cast<std::uint32_t>(height), true);
}

} // namespace win32
