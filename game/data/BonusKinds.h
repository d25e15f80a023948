#pragma once

#include "game/data/GameSounds.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Mirabel
{

// The kinds of bonus a piece on the track can carry. A kind's number is its
// row in BonusKinds. What a collected bonus does is Puzzle::ApplyBonus, a
// switch that names every kind: a kind added here without its row, its
// effect or its symbol's art in the data set stops the build.
enum class BonusKind : std::uint32_t
{
    Tip = 0,
    Magnet = 1,
    Pause = 2,
    RollBack = 3,
};

// The bands of the track's free share the weights are given for, fullest
// last: over 80 %, over 70 %, 20 % and over, under 20 % (BonusWeightBand).
inline constexpr std::size_t BonusWeightBandCount = 4;

struct BonusKindRow
{
    BonusKind kind;
    // Stops or turns back the train: drawn in arcade mode only.
    bool stopsTrain;
    // The chance of the kind in each band, against the other kinds' weights.
    std::array<std::uint32_t, BonusWeightBandCount> weights;
    // Played when the bonus is collected.
    std::uint32_t sound;
    // The line under the points of the placement that collects it.
    const char* textKey;
    // Its symbol: game_objects\bonuses\<model>.mlf, drawn by the data set
    // from textures\<model>.
    const char* model;
};

// In the order a new bonus's kind is drawn in: a draw of 0 falls to the
// first row, so the order is part of the odds.
inline constexpr BonusKindRow BonusKinds[] = {
    {BonusKind::Tip, false, {20, 20, 20, 20}, GameSound::BonusTipApply, "GAME_LOGIC_BONUS_TIP", "tip"},
    {BonusKind::Magnet, false, {16, 16, 16, 16}, GameSound::BonusMagnetApply, "GAME_LOGIC_BONUS_MAGNET", "magnet"},
    {BonusKind::Pause, true, {0, 12, 12, 12}, GameSound::BonusPauseApply, "GAME_LOGIC_BONUS_PAUSE", "pause"},
    {BonusKind::RollBack, true, {0, 0, 5, 22}, GameSound::BonusRollBackApply, "GAME_LOGIC_BONUS_ROLL_BACK", "rollback"},
};

inline constexpr std::size_t BonusKindCount = std::size(BonusKinds);

constexpr std::size_t BonusKindIndex(BonusKind kind)
{
    return static_cast<std::size_t>(kind);
}

constexpr const BonusKindRow& BonusKindOf(BonusKind kind)
{
    return BonusKinds[BonusKindIndex(kind)];
}

namespace BonusKindsCheck
{
constexpr bool EveryRowAtItsKindsNumber()
{
    for (std::size_t i = 0; i < BonusKindCount; ++i)
    {
        if (BonusKindIndex(BonusKinds[i].kind) != i)
            return false;
    }
    return true;
}

// Names every kind with no default, so that a kind added to the enumeration
// stops the build here first; once named, the assertion below fails until
// the kind has its row.
constexpr bool EveryKindHasItsRow()
{
    for (std::uint32_t number = 0; number < 256; ++number)
    {
        const auto kind = static_cast<BonusKind>(number);
        switch (kind)
        {
        case BonusKind::Tip:
        case BonusKind::Magnet:
        case BonusKind::Pause:
        case BonusKind::RollBack:
            if (BonusKindIndex(kind) >= BonusKindCount)
                return false;
            break;
        }
    }
    return true;
}
} // namespace BonusKindsCheck
static_assert(BonusKindsCheck::EveryRowAtItsKindsNumber(), "a bonus kind's number is its row in BonusKinds");
static_assert(BonusKindsCheck::EveryKindHasItsRow(), "every bonus kind has its row in BonusKinds");

} // namespace Mirabel
