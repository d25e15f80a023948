/*
 * Geometry for a carried piece: its scale to fit the track, a bounded grab offset, its growth
 * towards board size as it leaves the track, and the magnet's pull and glide towards its place.
 * Each function depends only on its arguments.
 */
#include "game/level/CarryRules.h"

#include <algorithm>

namespace Mirabel
{

float FitScale(const OrvaneEngine::Vector2& size, const OrvaneEngine::Vector2& box)
{
    // A piece of size 80x40 in a 40x40 box gets min(0.5, 1) = 0.5.
    return std::min(box.x / size.x, box.y / size.y);
}

OrvaneEngine::Vector2 LimitGrabOffset(const OrvaneEngine::Vector2& offset, const OrvaneEngine::Vector2& trackBox)
{
    OrvaneEngine::Vector2 result = offset;
    const float length = result.Length();
    // An offset of length 1 or less is left as it is, so SetLength never receives a near-zero
    // vector.
    if (length > 1.0f)
        result.SetLength(std::min(length, 0.18f * trackBox.Length()));
    return result;
}

float BoardGrowth(float carriedDistance)
{
    // At 32.5 units the growth is (32.5 - 20) / 25 = 0.5.
    return std::clamp((carriedDistance - 20.0f) / 25.0f, 0.0f, 1.0f);
}

float CarriedScale(float growth, float trackScale, bool overBoard)
{
    // With growth 0.5 and track scale 0.4, the scale is 0.5 * 0.4 + 0.5 = 0.7.
    return overBoard ? (1.0f - growth) * trackScale + growth : trackScale;
}

OrvaneEngine::Vector2 MagnetTarget(const OrvaneEngine::Vector2& target, const OrvaneEngine::Vector2& placePoint,
                                   const OrvaneEngine::Vector2& current, float glideStep, bool& glide)
{
    glide = false;
    OrvaneEngine::Vector2 v(placePoint.x - target.x, placePoint.y - target.y);
    const float dist = v.Length();
    // A target already on the place keeps a zero direction, so the pull adds nothing.
    if (dist > 0.0001f)
        v /= dist;
    OrvaneEngine::Vector2 result = target;
    if (dist < 450.0f)
    {
        // The full pull of 100 holds up to 200 units and falls linearly to 0 at 450; at 325 units
        // the pull is 50.
        const float pull = 100.0f * (1.0f - std::max(dist - 200.0f, 0.0f) / 250.0f);
        result.x += v.x * pull;
        result.y += v.y * pull;
    }
    if (dist < 200.0f)
    {
        glide = true;
        // The glide replaces the pulled target and starts from the current position. A glideStep
        // of 0.07 closes 0.2 of the gap, and 0.35 or more lands on the place.
        result = OrvaneEngine::Vector2::Lerp(current, placePoint, std::min(1.0f, glideStep / 0.35f));
    }
    return result;
}

} // namespace Mirabel
