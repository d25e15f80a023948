/*
 * Small rules shared by the level code: the order pieces are supplied in, the drop shadow's
 * offset, a strict point-in-rectangle test, and the per-frame steps of a place's flash and of a
 * pulsing highlight. Each is a free function with no state of its own; the flash and the highlight
 * keep their state in the caller's variables, which they advance on each call.
 */
#include "game/level/PieceRules.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace Mirabel
{

std::vector<std::uint32_t> ShuffleOrder(std::uint32_t count)
{
    std::vector<std::uint32_t> order(count);
    for (std::uint32_t i = 0; i < count; ++i)
        order[i] = i;
    for (std::uint32_t k = 1; k < count; ++k)
    {
        // j lies in 0..k, so k may stay where it is; drawing only among the first k + 1 gives each
        // order the same chance.
        const std::uint32_t j = OrvaneEngine::RandomIndex(k + 1);
        if (j != k)
            std::swap(order[k], order[j]);
    }
    return order;
}

OrvaneEngine::Vector2 ShadowOffset(float scale)
{
    // The factor reaches its full 1 at scale 0.5; scale 0.25 gives k = 0.5 and an offset of (1.5,
    // -1.5).
    const float k = std::min(2.0f * scale, 1.0f);
    return OrvaneEngine::Vector2(3.0f * k, -3.0f * k);
}

bool IsInsideRect(const OrvaneEngine::Vector2& position, const OrvaneEngine::Vector2& size,
                  const OrvaneEngine::Vector2& point)
{
    // Points on an edge count as outside, and a zero or negative size holds no point.
    return position.x < point.x && point.x < position.x + size.x && position.y < point.y &&
           point.y < position.y + size.y;
}

float StepFlash(float& time, float dt, bool& done)
{
    // Time runs at 2.5 radians per second, so each beat of |cos| lasts pi / 2.5, about 1.26
    // seconds.
    time += dt * 2.5f;
    done = false;
    const float pi = std::numbers::pi_v<float>;
    float amplitude = 0.0f;
    if (time < pi / 2.0f)
        amplitude = 0.9f;
    else if (time < 3.0f * pi / 2.0f)
        amplitude = 0.6f;
    else if (time < 5.0f * pi / 2.0f)
        amplitude = 0.3f;
    else
        done = true;
    // At time 4 (between 3pi/2 and 5pi/2) this gives 0.3 * |cos 4|, about 0.2.
    return amplitude * std::fabs(std::cos(time));
}

float StepHighlight(Highlight& highlight, float alpha, float step)
{
    if (!highlight.ending)
    {
        highlight.time += step;
        // While pulsing, the alpha passed in is ignored; the pulse swings between 0 and 0.4.
        return 0.4f * std::fabs(std::sin(highlight.time));
    }
    // Once ending, the fade starts from the alpha the caller passes, dropping by step each call.
    alpha -= step;
    if (alpha < 0.0f)
    {
        alpha = 0.0f;
        highlight.running = false;
        highlight.ending = false;
    }
    return alpha;
}

} // namespace Mirabel
