#pragma once

#include <memory>
#include <string_view>

namespace win32
{

// The widths, in pixels, that SDL's own error box on an X server gives its
// lines of text, and the width of the screen it centres itself on: the box
// has no limit of its own, so a line wider than the screen is cut there.
// Xlib is loaded while the object lives rather than linked, so the program
// still starts where there is none, as SDL does. Open only under SDL's x11
// driver, when the display and the box's font could be had.
class BoxTextWidths
{
public:
    BoxTextWidths();
    ~BoxTextWidths();
    BoxTextWidths(const BoxTextWidths&) = delete;
    BoxTextWidths& operator=(const BoxTextWidths&) = delete;

    bool IsOpen() const { return x11 != nullptr; }
    // Width of one line of UTF-8 text; 0 when not open.
    int Measure(std::string_view text) const;
    // The height of a line, which also sets the box's margins.
    int LineHeight() const { return lineHeight; }
    int ScreenWidth() const { return screenWidth; }

private:
    struct X11;

    std::unique_ptr<X11> x11;
    int lineHeight = 0;
    int screenWidth = 0;
};

} // namespace win32
