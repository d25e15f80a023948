/*
 * The numbers behind the bonuses: the delay between them, the weighted draw of a kind, and the
 * alpha, scale and life of a symbol over time.
 */
#include "game/level/BonusRules.h"

#include <algorithm>

namespace Mirabel
{

float BonusInterval(std::uint32_t trainPieces, bool relax)
{
    if (relax)
        return 13.0f;
    // Taking the max with 10 first keeps the unsigned subtraction from wrapping. Each train piece
    // beyond 10 takes 0.65 s off 11.5 s: 14 pieces give 11.5 - 2.6 = 8.9 s. From 23 pieces on the
    // result is held at 3.5 s.
    const float extra = static_cast<float>(std::max(trainPieces, 10u) - 10u);
    return std::max(11.5f - 0.65f * extra, 3.5f);
}

std::size_t BonusWeightBand(float freeRatio)
{
    if (freeRatio > 0.8f)
        return 0;
    if (freeRatio > 0.7f)
        return 1;
    if (freeRatio >= 0.2f)
        return 2;
    return 3;
}

std::uint32_t BonusWeight(BonusKind kind, float freeRatio, bool relax)
{
    const BonusKindRow& row = BonusKindOf(kind);
    if (relax && row.stopsTrain)
        return 0;
    return row.weights[BonusWeightBand(freeRatio)];
}

BonusLook BonusSymbolLook(float phaseTime, bool vanishing)
{
    BonusLook look{1.0f, 1.0f, true};
    if (vanishing)
    {
        look.alpha = std::max(1.0f - phaseTime, 0.0f);
        look.scale = 1.0f + 0.5f * phaseTime;
        // The small margin lets a phase that reaches 1 within float error end the vanish.
        look.alive = !(phaseTime + 0.0001f > 1.0f);
        return look;
    }
    if (phaseTime < 1.0f)
        look.alpha = phaseTime;
    if (phaseTime > 23.0f)
        look.alpha = std::max(24.0f - phaseTime, 0.0f);
    look.alive = !(phaseTime > 24.0f);
    return look;
}

} // namespace Mirabel
