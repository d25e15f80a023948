/*
 * Tests how the player carries pieces in a running level, driving the harness in frames of 17 ms
 * and reading the results back from the track and the loose-piece manager. A press over the
 * obstacle takes nothing, even when a train piece lies under it. The right button returns a
 * carried piece to the train, or, with an empty hand, fast-forwards the train after a short hold.
 * A carried piece's scale depends on whether it is over the board.
 */
#include "game/level/GameLogic.h"
#include "game/level/PuzzleDepository.h"
#include "game/level/PuzzleElement.h"
#include "game/level/PuzzleElementManager.h"
#include "tests/support/level/LevelData.h"
#include "tests/support/level/LevelHarness.h"
#include "tests/support/level/LevelScripts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvellan::test
{
namespace
{

using OrvaneEngine::Vector2;

// Accepts only points more than 5 units inside the obstacle's box on every side, so a press at
// such a piece's position surely lands on the obstacle. For a box with x from 100 to 200, x must
// lie in (105, 195).
bool UnderObstacle(const Vector2& p)
{
    const Vector2 low = LevelData::ObstacleMin();
    const Vector2 high = LevelData::ObstacleMax();
    return p.x > low.x + 5 && p.x < high.x - 5 && p.y > low.y + 5 && p.y < high.y - 5;
}

// A level with scripts that play it.
struct Played
{
    // The scripts are made from the level, so level must stay declared before scripts; members are
    // initialised in declaration order.
    Played() : scripts(level.Scripts(60.0f)) {}
    LevelHarness level;
    LevelScripts scripts;
};

TEST(LevelCarryTest, APressOnTheObstacleTakesNothingEvenOverAPiece)
{
    Played played;
    LevelHarness& level = played.level;
    const Mirabel::PuzzleDepository& track = *level.Logic().GetTrack();
    Mirabel::PuzzleElement* covered = nullptr;
    // Runs at most 1000 frames of 17 ms, about 17 s, until some train piece has moved well under
    // the obstacle.
    for (int i = 0; i < 1000 && covered == nullptr; ++i)
    {
        level.Frame(17);
        for (Mirabel::PuzzleElement* piece : track.GetTrainPieces())
        {
            if (UnderObstacle(piece->GetPosition()))
                covered = piece;
        }
    }
    ASSERT_NE(covered, nullptr);
    played.scripts.Mouse().MoveTo(covered->GetPosition());
    played.scripts.Click(0);
    EXPECT_EQ(level.Logic().GetLoosePieces()->GetCarriedPiece(), nullptr);

    // A piece outside the obstacle, pressed in the same way, is taken. This shows that the earlier
    // press failed because of the obstacle and not because of the click.
    Mirabel::PuzzleElement* open = track.GetTrainPieces().front();
    ASSERT_FALSE(UnderObstacle(open->GetPosition()));
    played.scripts.Mouse().MoveTo(open->GetPosition());
    played.scripts.Click(0);
    EXPECT_EQ(level.Logic().GetLoosePieces()->GetCarriedPiece(), open);
}

TEST(LevelCarryTest, TheRightButtonReturnsAPieceOrFastForwardsAnEmptyHand)
{
    Played played;
    LevelHarness& level = played.level;
    const Mirabel::PuzzleDepository& track = *level.Logic().GetTrack();
    Mirabel::PuzzleElement* piece = played.scripts.TakeFrontPiece();
    ASSERT_NE(piece, nullptr);
    // Away from the track, where no drop applies.
    level.MoveTo(Vector2(120, 450));
    level.Frame(17);
    level.Button(1, true);
    // For a full second with the button held, the fast-forward stays at zero, because the hand was
    // not empty when the button went down.
    for (int i = 0; i < 60; ++i)
    {
        level.Frame(17);
        EXPECT_EQ(track.GetFastForwardSpeed(), 0.0f) << i;
    }
    EXPECT_EQ(level.Logic().GetLoosePieces()->GetCarriedPiece(), nullptr);
    EXPECT_FALSE(piece->IsTaken());
    const auto& train = track.GetTrainPieces();
    EXPECT_NE(std::find(train.begin(), train.end(), piece), train.end());
    level.Button(1, false);
    level.Frame(17);

    // With an empty hand the held button speeds the train up after half a second.
    level.Button(1, true);
    // 29 frames of 17 ms make 0.493 s, just short of the half second, so the train is not yet sped
    // up.
    for (int i = 0; i < 29; ++i)
        level.Frame(17);
    EXPECT_EQ(track.GetFastForwardSpeed(), 0.0f);
    for (int i = 0; i < 60; ++i)
        level.Frame(17);
    // After 89 frames, 1.513 s in all, the speed has passed 200.
    EXPECT_GT(track.GetFastForwardSpeed(), 200.0f);
    level.Button(1, false);
    for (int i = 0; i < 60; ++i)
        level.Frame(17);
    // Once the button is released, the speed is back to zero within 60 frames.
    EXPECT_EQ(track.GetFastForwardSpeed(), 0.0f);
}

TEST(LevelCarryTest, ACarriedPieceGrowsOverTheBoardAndKeepsItsTrackSizeOutside)
{
    Played played;
    LevelHarness& level = played.level;
    const Mirabel::PuzzleDepository& track = *level.Logic().GetTrack();
    Mirabel::PuzzleElement* piece = played.scripts.TakeFrontPiece();
    ASSERT_NE(piece, nullptr);
    const Vector2 size = piece->GetBaseSize();
    // Fits the base size into a 40 by 40 box. A base of 80 by 50 gives min(0.5, 0.8) = 0.5.
    const float trackScale = std::min(40.0f / size.x, 40.0f / size.y);
    const Vector2& offset = track.GetGrabOffset();
    const struct
    {
        Vector2 at;
        float scale;
    } cases[] = {
        // Over the board, far to the left of the track.
        {Vector2(130, 110), 1.0f},
        // Outside the board's box, far from the track.
        {Vector2(130, 500), trackScale},
        // Just right of the track, outside the board.
        {Vector2(400, 20), trackScale},
    };
    for (const auto& c : cases)
    {
        // The cursor goes to the target minus the grab offset, so the piece itself should end up
        // within 0.75 of c.at.
        level.MoveTo(Vector2(c.at.x - offset.x, c.at.y - offset.y));
        level.Frame(17);
        level.Frame(17);
        EXPECT_NEAR(piece->GetScale(), c.scale, 1e-4f) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(piece->GetPosition().x, c.at.x, 0.75f);
        EXPECT_NEAR(piece->GetPosition().y, c.at.y, 0.75f);
    }
}

} // namespace
} // namespace corvellan::test
