#include "game/data/BonusKinds.h"
#include "game/data/PuzzleLayout.h"
#include "game/level/Bonus.h"
#include "game/level/BonusManager.h"
#include "game/level/Carriage.h"
#include "game/level/GameLogic.h"
#include "game/level/Puzzle.h"
#include "game/level/PuzzleDepository.h"
#include "game/level/PuzzleElement.h"
#include "tests/support/level/LevelHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvellan::test
{
namespace
{

TEST(LevelBonusTest, WithEveryTrainPieceTakenTheTimerRestartsWithoutABonusAndPausedNothingAges)
{
    LevelHarness level;
    Mirabel::GameLogic& logic = level.Logic();
    const Mirabel::PuzzleDepository& track = *logic.GetTrack();
    Mirabel::BonusManager& bonuses = *logic.GetBonuses();
    const Mirabel::Puzzle& board = *logic.GetBoard();
    while (!track.GetCarriage()->IsVisible())
        level.Frame(100);
    for (const Mirabel::PuzzleElement* piece : track.GetTrainPieces())
    {
        if (board.GetPlaces()[piece->GetIndex()]->GetState() == Mirabel::PlaceState::Normal)
            bonuses.CreateBonus(piece->GetIndex(), OrvaneEngine::Vector2(100, 100));
    }
    const std::size_t count = bonuses.GetBonuses().size();
    ASSERT_GE(count, 1u);
    bool restarted = false;
    float before = board.GetBonusTime();
    for (int i = 0; i < 130 && !restarted; ++i)
    {
        level.Frame(100);
        restarted = board.GetBonusTime() < before;
        before = board.GetBonusTime();
    }
    EXPECT_TRUE(restarted);
    EXPECT_EQ(bonuses.GetBonuses().size(), count);

    logic.SetPaused(true);
    for (int i = 0; i < 10; ++i)
        level.Frame(100);
    const float bonusTime = board.GetBonusTime();
    const float phase = bonuses.GetBonuses().front()->GetPhaseTime();
    for (int i = 0; i < 30; ++i)
        level.Frame(100);
    EXPECT_EQ(board.GetBonusTime(), bonusTime);
    EXPECT_EQ(bonuses.GetBonuses().front()->GetPhaseTime(), phase);
}

using DrawnKindShares = std::array<double, Mirabel::BonusKindCount>;

// The kinds of many bonuses drawn by the level's own bonus manager, by kind
// in the order of BonusKinds; the symbols are then sent away.
DrawnKindShares DrawnShares(LevelHarness& level, std::uint32_t draws)
{
    Mirabel::BonusManager& bonuses = *level.Logic().GetBonuses();
    const auto& train = level.Logic().GetTrack()->GetTrainPieces();
    DrawnKindShares shares{};
    if (train.empty())
        return shares;
    const std::size_t first = bonuses.GetBonuses().size();
    for (std::uint32_t i = 0; i < draws; ++i)
        bonuses.CreateBonus(train[i % train.size()]->GetIndex(), OrvaneEngine::Vector2(100, 100));
    for (std::size_t i = first; i < bonuses.GetBonuses().size(); ++i)
    {
        Mirabel::Bonus& bonus = *bonuses.GetBonuses()[i];
        if (Mirabel::BonusKindIndex(bonus.GetKind()) < shares.size())
            shares[Mirabel::BonusKindIndex(bonus.GetKind())] += 1.0 / draws;
        bonus.StartVanish();
    }
    return shares;
}

// The type of a new bonus is drawn from TIP 20, MAGNET 16 and, in arcade
// mode, PAUSE and ROLL_BACK weighted by how full the track is. The draw is a
// whole number from 0 to the total weight, both ends included, and 0 falls to
// TIP, the first entry: TIP takes 21 of the total + 1 values, every other type
// its weight. Each bonus draws afresh, so no type is kept from coming twice
// in a row.
TEST(LevelBonusTest, TheBonusesDrawnShowTheirTypesWeightsInRelaxAndAsTheArcadeTrackFills)
{
    struct Band
    {
        std::string name;
        bool relax;
        // The track's free share to play on to: below `below`, at least `atLeast`.
        float below;
        float atLeast;
        // In the order of BonusKinds: TIP, MAGNET, PAUSE, ROLL_BACK.
        std::vector<std::uint32_t> weights;
    };
    const Band bands[] = {
        {"relax", true, 2.0f, 0.0f, {20, 16, 0, 0}},
        {"arcade, track empty", false, 2.0f, 0.81f, {20, 16, 0, 0}},
        {"arcade, track half full", false, 0.65f, 0.2f, {20, 16, 12, 5}},
        {"arcade, track nearly full", false, 0.19f, 0.0f, {20, 16, 12, 22}},
    };
    constexpr std::uint32_t Draws = 4000;
    std::unique_ptr<LevelHarness> level;
    for (const Band& band : bands)
    {
        SCOPED_TRACE(band.name);
        // A kind the row leaves out would shift every other kind's share.
        for (std::size_t kind = band.weights.size(); kind < Mirabel::BonusKindCount; ++kind)
            ADD_FAILURE() << "no weight for the kind \"" << Mirabel::BonusKinds[kind].model << "\"";
        ASSERT_EQ(band.weights.size(), Mirabel::BonusKindCount);
        if (!level || level->Logic().IsRelax() != band.relax)
        {
            level.reset();
            LevelHarness::Options options;
            options.relax = band.relax;
            level = std::make_unique<LevelHarness>(options);
        }
        const Mirabel::PuzzleDepository& track = *level->Logic().GetTrack();
        // The fast-forward brings the arcade train on; the relax train waits
        // at the end of its track.
        bool held = false;
        for (int frame = 0; frame < 600 && (track.GetTrainPieces().empty() || !track.IsIntroductionDone() ||
                                            track.GetFreeRatio() >= band.below);
             ++frame)
        {
            if (!held && track.IsIntroductionDone() && !band.relax)
                level->Button(1, held = true);
            level->Frame(frame % 2 == 0 ? 17 : 33);
        }
        if (held)
            level->Button(1, false);
        level->Frame(17);
        ASSERT_FALSE(track.IsFailed());
        ASSERT_LT(track.GetFreeRatio(), band.below);
        ASSERT_GE(track.GetFreeRatio(), band.atLeast);

        const DrawnKindShares shares = DrawnShares(*level, Draws);
        std::uint32_t total = 0;
        for (const std::uint32_t weight : band.weights)
            total += weight;
        for (std::size_t kind = 0; kind < Mirabel::BonusKindCount; ++kind)
        {
            const std::uint32_t values =
                band.weights[kind] + (kind == Mirabel::BonusKindIndex(Mirabel::BonusKind::Tip) ? 1u : 0u);
            EXPECT_NEAR(shares[kind], static_cast<double>(values) / (total + 1), 0.02)
                << Mirabel::BonusKinds[kind].model;
        }
        // The symbols vanish within a second and leave the level as it was.
        for (int frame = 0; frame < 20; ++frame)
            level->Frame(100);
        EXPECT_LT(level->Logic().GetBonuses()->GetBonuses().size(), 3u);
    }
}

} // namespace
} // namespace corvellan::test
