/*
 * Checks the board rules as plain functions with no engine: combo chaining and braking, the snap
 * distance, the placement text, which blocked places open and the cursor kind. Each test compares
 * the results with hand-worked tables.
 */
#include "game/level/BoardRules.h"
#include "game/data/PuzzleLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

TEST(BoardRulesTest, QuickPlacementsChainCombosAndBrakeByThePreviousOne)
{
    std::uint32_t combo = 1;
    // A gap this long starts no chain, so the first step gives combo 1 without braking; every
    // later step comes 1 apart and chains.
    float since = 100000.0f;
    const std::uint32_t expectedCombo[] = {1, 2, 3, 4, 5, 1, 2};
    // brakeCombo runs one below the new combo, so the brake is 0.45 per step: 0 at combo 1, 1.8 at
    // combo 5, and 0 again when the sixth placement restarts the chain while still braking.
    const float expectedBrake[] = {0, 0.45f, 0.9f, 1.35f, 1.8f, 0, 0.45f};
    for (int i = 0; i < 7; ++i)
    {
        const Mirabel::ComboStep step = Mirabel::NextCombo(combo, since);
        combo = step.combo;
        EXPECT_EQ(combo, expectedCombo[i]) << i;
        EXPECT_EQ(step.brakes, i > 0) << i;
        EXPECT_FLOAT_EQ(0.45f * static_cast<float>(step.brakeCombo), expectedBrake[i]) << i;
        since = 1.0f;
    }
    // The chaining gap is strict: 2.79 carries combo 4 on to 5, while 2.8 restarts at 1 and does
    // not brake.
    EXPECT_EQ(Mirabel::NextCombo(4, 2.8f).combo, 1u);
    EXPECT_FALSE(Mirabel::NextCombo(4, 2.8f).brakes);
    EXPECT_EQ(Mirabel::NextCombo(4, 2.79f).combo, 5u);
}

TEST(BoardRulesTest, SnapIsStrictAndImpossibleWithATipPending)
{
    // Only distances strictly below 26 snap; with the flag set no distance, not even 0, is below
    // the limit.
    EXPECT_TRUE(25.99f < Mirabel::SnapDistance(false));
    EXPECT_FALSE(26.0f < Mirabel::SnapDistance(false));
    EXPECT_FALSE(0.0f < Mirabel::SnapDistance(true));
}

TEST(BoardRulesTest, PlacementTextNamesPointsAndCombo)
{
    // Combo 1 shows just the points; above it the template follows on a new line with each %COMBO%
    // replaced whatever its case, or unchanged if it has none.
    EXPECT_EQ(Mirabel::PlacementText(100, 1, u"Combo %COMBO%"), u"+100");
    EXPECT_EQ(Mirabel::PlacementText(200, 2, u"Combo x%combo%! %CoMbO%"), u"+200\nCombo x2! 2");
    EXPECT_EQ(Mirabel::PlacementText(4294967295u, 5, u"none"), u"+4294967295\nnone");
}

TEST(BoardRulesTest, BlockedPlacesOpenWhenEveryNormalNeighbourIsFilled)
{
    using N = std::vector<std::uint32_t>;
    constexpr std::uint32_t Normal = Mirabel::PlaceState::Normal;
    constexpr std::uint32_t Blocked = Mirabel::PlaceState::Blocked;
    struct Place
    {
        std::uint32_t state;
        bool shown;
        N neighbours;
    };
    // A blocked place opens when it has a Normal neighbour and all its Normal neighbours are
    // shown; blocked neighbours and indices past the board are ignored. A place opened earlier in
    // the same pass is Normal but hidden, so it holds back the places after it.
    const struct
    {
        const char* name;
        std::vector<Place> board;
        std::vector<std::uint32_t> opened;
    } cases[] = {
        {"no neighbours", {{Blocked, true, {}}}, {}},
        {"only blocked neighbours", {{Blocked, true, {1}}, {Blocked, true, {0}}}, {}},
        {"a normal neighbour unfilled", {{Blocked, true, {1, 2}}, {Normal, true, {0}}, {Normal, false, {0}}}, {}},
        {"all normal neighbours filled", {{Blocked, true, {1, 2}}, {Normal, true, {0}}, {Blocked, true, {0}}}, {0}},
        {"opened earlier counts as unfilled", {{Blocked, true, {2}}, {Blocked, true, {0}}, {Normal, true, {0}}}, {0}},
        {"blocked neighbours do not count", {{Blocked, true, {1}}, {Blocked, true, {0, 2}}, {Normal, true, {1}}}, {1}},
        {"neighbour outside the board", {{Blocked, true, {7}}}, {}},
        {"filled neighbour beside one outside", {{Blocked, true, {1, 9}}, {Normal, true, {}}}, {0}},
    };
    for (const auto& c : cases)
    {
        std::vector<Mirabel::BoardPlace> places;
        for (const Place& p : c.board)
            places.push_back(Mirabel::BoardPlace{p.state, p.shown, &p.neighbours});
        EXPECT_EQ(Mirabel::OpenBlockedPlaces(places), c.opened) << c.name;
        for (const std::uint32_t i : c.opened)
        {
            EXPECT_EQ(places[i].state, Normal) << c.name;
            EXPECT_FALSE(places[i].shown) << c.name;
        }
    }
}

TEST(BoardRulesTest, CursorKindFollowsPendingBonusesAndHighlights)
{
    // With empty hands the first flag wins with 1; while carrying, a nonzero first argument passes
    // through, and otherwise the third flag picks 2 over 1.
    EXPECT_EQ(Mirabel::EmptyHandCursorKind(true, true), 1u);
    EXPECT_EQ(Mirabel::EmptyHandCursorKind(false, true), 2u);
    EXPECT_EQ(Mirabel::EmptyHandCursorKind(false, false), 0u);
    EXPECT_EQ(Mirabel::CarryingCursorKind(0, true, false), 1u);
    EXPECT_EQ(Mirabel::CarryingCursorKind(0, true, true), 2u);
    EXPECT_EQ(Mirabel::CarryingCursorKind(1, false, false), 1u);
    EXPECT_EQ(Mirabel::CarryingCursorKind(2, false, false), 2u);
}

} // namespace
