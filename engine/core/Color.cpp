/*
 * Component-wise helpers for RGBA colors.
 */
#include "engine/core/Color.h"

#include "engine/core/MathConstants.h"

#include <cmath>

namespace OrvaneEngine
{

Color Color::Modulate(const Color& other) const
{
    return Color(r * other.r, g * other.g, b * other.b, a * other.a);
}

// Differs only when some channel differs by more than MathTolerance, so nearly equal colors
// compare as equal.
bool Color::operator!=(const Color& other) const
{
    return std::fabs(r - other.r) > MathTolerance || std::fabs(g - other.g) > MathTolerance ||
           std::fabs(b - other.b) > MathTolerance || std::fabs(a - other.a) > MathTolerance;
}

} // namespace OrvaneEngine
