#pragma once
// How readable a text is on screen, read from two back buffers: one with the
// text drawn and one without it. The pixels the text changes most are the
// cores of its strokes; their contrast against what lies behind them is the
// ratio of relative luminances that text guidelines use (1 to 21).

#include "tests/support/engine/BackBuffer.h"

namespace corvellan::test
{

// A box of the 800 x 600 GUI screen, y up.
struct ScreenArea
{
    float left;
    float bottom;
    float right;
    float top;
};

double RelativeLuminance(const Rgb& colour);
double ContrastRatio(const Rgb& a, const Rgb& b);
// The median contrast of the text's stroke cores (the tenth of the changed
// pixels that changed most) within the area; 0 when the text changed no pixel.
double TextContrast(const BackBuffer& with, const BackBuffer& without, const ScreenArea& area);
// The box around every pixel of the area the two buffers differ in by more
// than a little; bottom above top when they do not differ.
ScreenArea ChangedArea(const BackBuffer& with, const BackBuffer& without, const ScreenArea& area);
// The mean of (r + g + b) / 3 over the area.
double MeanBrightness(const BackBuffer& buffer, const ScreenArea& area);

} // namespace corvellan::test
