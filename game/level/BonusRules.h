#pragma once

#include "game/data/BonusKinds.h"

#include <cstdint>

namespace Mirabel
{

// Seconds between bonuses: shorter the fuller the arcade track.
float BonusInterval(std::uint32_t trainPieces, bool relax);

// The band of BonusKindRow::weights for the track's free share: the
// train-stopping kinds come in as the track fills up.
std::size_t BonusWeightBand(float freeRatio);
// A kind's weight in the draw of a new bonus; the train-stopping kinds come
// only in arcade mode.
std::uint32_t BonusWeight(BonusKind kind, float freeRatio, bool relax);

// A bonus symbol fades in for a second, stays, fades out in its 24th second;
// a collected one grows to 1.5 times its size as it fades in one second.
struct BonusLook
{
    float alpha;
    float scale;
    bool alive;
};
BonusLook BonusSymbolLook(float phaseTime, bool vanishing);

} // namespace Mirabel
