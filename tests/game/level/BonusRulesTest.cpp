/*
 * Checks the bonus rules as plain functions: the time between bonuses against the arcade track's
 * piece count, each kind's draw weight against the track's free ratio, and how a bonus symbol's
 * alpha, scale and life change over time. Expected values come from hand-worked tables.
 */
#include "game/level/BonusRules.h"
#include "game/data/BonusKinds.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{

TEST(BonusRulesTest, IntervalShrinksWithAFullerArcadeTrack)
{
    // Up to 10 pieces the interval is 11.5; each further piece takes 0.65 off, so 11 gives 10.85
    // and 22 gives 3.7, and from 23 it holds at the floor of 3.5. Relax gives 13 at 0 and at 40
    // pieces alike.
    const struct
    {
        std::uint32_t pieces;
        bool relax;
        float interval;
    } cases[] = {{0, false, 11.5f}, {10, false, 11.5f}, {11, false, 10.85f}, {22, false, 3.7f},
                 {23, false, 3.5f}, {200, false, 3.5f}, {0, true, 13},       {40, true, 13}};
    for (const auto& c : cases)
        EXPECT_NEAR(Mirabel::BonusInterval(c.pieces, c.relax), c.interval, 1e-4f) << c.pieces;
}

TEST(BonusRulesTest, TrainStoppingBonusesComeAsTheTrackFills)
{
    // Each row's weights in the order of BonusKinds: TIP, MAGNET, PAUSE, ROLL_BACK.
    const struct
    {
        // TIP and MAGNET keep their weights; PAUSE comes in once the ratio is 0.8 or less,
        // ROLL_BACK at 5 from 0.7 and at 22 by 0.1.
        float ratio;
        std::vector<std::uint32_t> weights;
    } cases[] = {{0.85f, {20, 16, 0, 0}}, {0.8f, {20, 16, 12, 0}}, {0.75f, {20, 16, 12, 0}}, {0.7f, {20, 16, 12, 5}},
                 {0.5f, {20, 16, 12, 5}}, {0.2f, {20, 16, 12, 5}}, {0.1f, {20, 16, 12, 22}}};
    // Relax mode never stops the train.
    const std::vector<std::uint32_t> relax = {20, 16, 0, 0};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ratio);
        // Names each kind the row lacks a weight for before the size check ends the case.
        for (std::size_t kind = c.weights.size(); kind < Mirabel::BonusKindCount; ++kind)
            ADD_FAILURE() << "no weight for the kind \"" << Mirabel::BonusKinds[kind].model << "\"";
        ASSERT_EQ(c.weights.size(), Mirabel::BonusKindCount);
        ASSERT_EQ(relax.size(), Mirabel::BonusKindCount);
        for (std::size_t kind = 0; kind < Mirabel::BonusKindCount; ++kind)
        {
            const Mirabel::BonusKind bonus = Mirabel::BonusKinds[kind].kind;
            EXPECT_EQ(Mirabel::BonusWeight(bonus, c.ratio, false), c.weights[kind]) << Mirabel::BonusKinds[kind].model;
            EXPECT_EQ(Mirabel::BonusWeight(bonus, c.ratio, true), relax[kind]) << Mirabel::BonusKinds[kind].model;
        }
    }
}

TEST(BonusRulesTest, SymbolFadesInStaysFadesOutOrVanishesGrowing)
{
    const struct
    {
        // Without vanishing, alpha rises over the first second and falls over the last one to 0 at
        // 24, alive up to 24 and dead just after. While vanishing, alpha is 1 minus the time and
        // scale 1 plus half the time, dead just short of 1.
        float time;
        bool vanishing;
        float alpha;
        float scale;
        bool alive;
    } cases[] = {
        {0.25f, false, 0.25f, 1, true}, {1.0f, false, 1, 1, true},       {12, false, 1, 1, true},
        {23.5f, false, 0.5f, 1, true},  {24.0f, false, 0, 1, true},      {24.01f, false, 0, 1, false},
        {0.0f, true, 1, 1, true},       {0.5f, true, 0.5f, 1.25f, true}, {0.99995f, true, 0.00005f, 1.499975f, false},
    };
    for (const auto& c : cases)
    {
        const Mirabel::BonusLook look = Mirabel::BonusSymbolLook(c.time, c.vanishing);
        EXPECT_NEAR(look.alpha, c.alpha, 1e-4f) << c.time << " " << c.vanishing;
        EXPECT_NEAR(look.scale, c.scale, 1e-4f) << c.time << " " << c.vanishing;
        EXPECT_EQ(look.alive, c.alive) << c.time << " " << c.vanishing;
    }
}

} // namespace
