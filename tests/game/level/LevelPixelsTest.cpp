/*
 * Renders levels through the D3D7 render system and reads the back buffer to check what is drawn.
 * A paused board shows only its cover, whatever is placed on it. A carried piece is drawn in front
 * of a filled place. The fixture keeps drawing in full, and the D3D7 test hooks are reset before
 * and after each level.
 */
#include "engine/Engine.h"
#include "engine/render/d3d7/RenderSystem_D3D7.h"
#include "game/data/GameLogicData.h"
#include "game/data/PuzzleLayout.h"
#include "game/level/GameLogic.h"
#include "game/level/Puzzle.h"
#include "game/level/PuzzleDepository.h"
#include "game/level/PuzzleElement.h"
#include "game/level/PuzzleElementManager.h"
#include "platform/d3d7/testing/D3D7Hooks.h"
#include "platform/d3d7/testing/DrawingSeam.h"
#include "tests/support/engine/BackBuffer.h"
#include "tests/support/level/LevelHarness.h"
#include "tests/support/level/LevelScripts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace corvellan::test
{
namespace
{

using OrvaneEngine::Vector2;

// Read from the screen: drawn in full.
class LevelPixelsTest : public ::testing::Test
{
    // The seam object is a fixture member, so drawing stays in full for each test's whole
    // lifetime.
    const d3d7::testing::DrawingSeam inFull{d3d7::testing::Drawing::InFull};
};

// The window's pixels are GUI units, rows counted from the top.
Rgb PixelAt(const BackBuffer& back, const Vector2& point)
{
    // Rows are flipped with 599 - y, so GUI y 10 reads row 589. std::lround rounds halves away
    // from zero, so 10.5 becomes 11.
    return back.Pixel(static_cast<std::uint32_t>(std::lround(point.x)),
                      static_cast<std::uint32_t>(599 - std::lround(point.y)));
}

// The board's pixels of a level, paused until it stands still or not, with
// the pieces of the given indices placed first.
std::vector<Rgb> Board(const std::vector<std::uint32_t>& placed, bool paused)
{
    d3d7::testing::ResetAll();
    LevelHarness level;
    LevelScripts scripts = level.Scripts(60.0f);
    for (const std::uint32_t index : placed)
        EXPECT_TRUE(scripts.Place(index));
    level.Logic().SetPaused(paused);
    // Faded out, and the floating texts gone.
    for (int i = 0; i < 30; ++i)
        level.Frame(100);
    EXPECT_EQ(level.Logic().GetPauseFade(), paused ? 0.0f : 1.0f);
    BackBuffer back;
    // Read's result must be empty before any pixel is trusted.
    EXPECT_EQ(back.Read(static_cast<OrvaneEngine::RenderSystem_D3D7&>(*level.Engine().renderSystem)), "");
    const Vector2 size = level.Puzzle().boardSize;
    std::vector<Rgb> pixels;
    // Samples every 3 units, from 2 units inside the board's edge at 63 to 2 units short of its
    // far edge. A board 300 wide gives x = 65, 68, ..., 359, which is 99 columns.
    for (float y = 65.0f; y < 63.0f + size.y - 2.0f; y += 3.0f)
        for (float x = 65.0f; x < 63.0f + size.x - 2.0f; x += 3.0f)
            pixels.push_back(PixelAt(back, Vector2(x, y)));
    return pixels;
}

TEST_F(LevelPixelsTest, APausedBoardShowsOnlyItsCoverWhateverIsPlaced)
{
    // Counts the samples that are not within 2 of each other. The loop stops at the shorter vector
    // if the sizes differ.
    const auto differing = [](const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
        EXPECT_EQ(a.size(), b.size());
        std::size_t count = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            count += Near(a[i], b[i], 2) ? 0 : 1;
        return count;
    };
    EXPECT_EQ(differing(Board({}, true), Board({0, 1}, true)), 0u);
    // Unpaused, the placed pieces show.
    EXPECT_GT(differing(Board({}, false), Board({0, 1}, false)), 20u);
    d3d7::testing::ResetAll();
}

TEST_F(LevelPixelsTest, ACarriedPieceIsDrawnInFrontOfAFilledPlaceAndTheOutline)
{
    d3d7::testing::ResetAll();
    LevelHarness level;
    LevelScripts scripts = level.Scripts(60.0f);
    const Mirabel::Puzzle& board = *level.Logic().GetBoard();
    const std::vector<std::uint32_t> states = level.InitialStates();
    // Three normal places are needed: one filled first, one whose piece is taken, and one left
    // empty to hover over.
    std::vector<std::uint32_t> normal;
    for (std::uint32_t i = 0; i < states.size(); ++i)
    {
        if (states[i] == Mirabel::PlaceState::Normal)
            normal.push_back(i);
    }
    ASSERT_GE(normal.size(), 3u);
    ASSERT_TRUE(scripts.Place(normal[0]));
    ASSERT_TRUE(scripts.Take(normal[1]));
    const Mirabel::PuzzleElement& carried = *level.Logic().GetLoosePieces()->GetCarriedPiece();
    const Vector2& offset = level.Logic().GetTrack()->GetGrabOffset();
    BackBuffer back;
    // Moves the cursor, runs two acting frames, reads the back buffer, and returns the pixel under
    // the carried piece's position.
    auto readAt = [&](const Vector2& cursor) {
        scripts.Mouse().MoveTo(cursor);
        scripts.Step(LevelScripts::ActingFrame);
        scripts.Step(LevelScripts::ActingFrame);
        EXPECT_EQ(back.Read(static_cast<OrvaneEngine::RenderSystem_D3D7&>(*level.Engine().renderSystem)), "");
        return PixelAt(back, carried.GetPosition());
    };
    // Over an empty place, then over the filled one: whole cursor positions
    // both, so the piece samples its texture alike.
    const Vector2 filled = board.PlacePoint(normal[0]);
    const Vector2 empty = board.PlacePoint(normal[2]);
    const Vector2 over(std::round(filled.x - offset.x), std::round(filled.y - offset.y));
    const Rgb before = readAt(Vector2(std::round(empty.x - offset.x), std::round(empty.y - offset.y)));
    // Over the board, the carried piece is drawn at full scale.
    ASSERT_NEAR(carried.GetScale(), 1.0f, 1e-4f);
    // Read from the buffer of the previous frame, where the cursor was over the empty place, so
    // this pixel shows the filled place alone.
    const Rgb placedOnly = PixelAt(back, filled);
    const Rgb onTop = readAt(over);
    // The pixel with the piece over the filled place must match the piece over the empty place,
    // and must differ from the filled place alone.
    EXPECT_TRUE(Near(onTop, before, 2)) << Describe(onTop) << " " << Describe(before);
    EXPECT_FALSE(Near(onTop, placedOnly, 2)) << Describe(onTop) << " " << Describe(placedOnly);
    d3d7::testing::ResetAll();
}

} // namespace
} // namespace corvellan::test
