/*
 * Measures drawn text from two back buffers of the same frame, one with the text and one without.
 * ForEachPixel maps a box of the 800 by 600 GUI screen, y up, onto buffer rows and columns;
 * TextContrast and ChangedArea compare the two buffers pixel by pixel over that box, and
 * MeanBrightness averages one buffer.
 */
#include "tests/support/engine/ScreenContrast.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvellan::test
{

namespace
{

// Converts an 8-bit channel to linear light: 0 gives 0, 255 gives 1, and values up to about 10
// take the straight segment.
double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The buffer's pixels under the area, row by row.
template <class Visit>
void ForEachPixel(const BackBuffer& buffer, const ScreenArea& area, Visit visit)
{
    const auto column = [&](float x) {
        return static_cast<std::uint32_t>(std::clamp(x / 800.0 * buffer.Width(), 0.0, buffer.Width() - 1.0));
    };
    const auto row = [&](float y) {
        // Rows run downwards, so y flips: on 600 rows, y = 600 gives row 0 and y = 0 clamps to row
        // 599, which is why the loop runs from top to bottom.
        return static_cast<std::uint32_t>(std::clamp((1.0 - y / 600.0) * buffer.Height(), 0.0, buffer.Height() - 1.0));
    };
    for (std::uint32_t y = row(area.top); y <= row(area.bottom); ++y)
        for (std::uint32_t x = column(area.left); x <= column(area.right); ++x)
            visit(x, y);
}

} // namespace

double RelativeLuminance(const Rgb& colour)
{
    return 0.2126 * Linear(colour.r) + 0.7152 * Linear(colour.g) + 0.0722 * Linear(colour.b);
}

double ContrastRatio(const Rgb& a, const Rgb& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // Lighter over darker, each plus 0.05: white on black gives 1.05 / 0.05 = 21, and equal
    // colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double TextContrast(const BackBuffer& with, const BackBuffer& without, const ScreenArea& area)
{
    struct Changed
    {
        double change;
        double contrast;
    };
    std::vector<Changed> changed;
    ForEachPixel(with, area, [&](std::uint32_t x, std::uint32_t y) {
        const Rgb a = with.Pixel(x, y);
        const Rgb b = without.Pixel(x, y);
        const double change = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        // A summed difference of 24 or less across the three channels is not counted as text.
        if (change > 24.0)
            changed.push_back({change, ContrastRatio(a, b)});
    });
    if (changed.empty())
        return 0.0;
    std::sort(changed.begin(), changed.end(), [](const Changed& a, const Changed& b) { return a.change > b.change; });
    // Keeps the tenth that changed most, but at least one entry: 35 changed pixels keep 3.
    changed.resize(std::max<std::size_t>(1, changed.size() / 10));
    std::sort(changed.begin(), changed.end(),
              [](const Changed& a, const Changed& b) { return a.contrast < b.contrast; });
    // The middle entry by contrast, or the upper of the two middle entries when the count is even.
    return changed[changed.size() / 2].contrast;
}

ScreenArea ChangedArea(const BackBuffer& with, const BackBuffer& without, const ScreenArea& area)
{
    // Starts inverted, with left at the area's right and bottom at its top, so the first changed
    // pixel sets every side.
    ScreenArea changed{area.right, area.top, area.left, area.bottom};
    ForEachPixel(with, area, [&](std::uint32_t x, std::uint32_t y) {
        const Rgb a = with.Pixel(x, y);
        const Rgb b = without.Pixel(x, y);
        if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 24)
            return;
        const float gx = (static_cast<float>(x) + 0.5f) * 800.0f / static_cast<float>(with.Width());
        const float gy = 600.0f - (static_cast<float>(y) + 0.5f) * 600.0f / static_cast<float>(with.Height());
        changed = {std::min(changed.left, gx), std::min(changed.bottom, gy), std::max(changed.right, gx),
                   std::max(changed.top, gy)};
    });
    return changed;
}

double MeanBrightness(const BackBuffer& buffer, const ScreenArea& area)
{
    double sum = 0.0;
    std::size_t count = 0;
    ForEachPixel(buffer, area, [&](std::uint32_t x, std::uint32_t y) {
        const Rgb c = buffer.Pixel(x, y);
        sum += (c.r + c.g + c.b) / 3.0;
        ++count;
    });
    // An area whose top lies below its bottom visits no pixel and gives 0.
    return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

} // namespace corvellan::test
