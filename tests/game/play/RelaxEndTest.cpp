// The end of a relax level as the player sees it: the train fed to the end of
// the track and the carriage behind it, every piece placed, the level won. The
// level-complete window opens there over the running level; the carriage then
// waits on the track's top run, and must stand either wholly inside the big
// window's frame, hidden by it, or clear of it, never across its rim.
#include "content/dataset/common/DataLayout.h"
#include "engine/Engine.h"
#include "engine/render/d3d7/RenderSystem_D3D7.h"
#include "game/level/Carriage.h"
#include "game/level/GameLogic.h"
#include "game/level/PuzzleDepository.h"
#include "platform/d3d7/testing/DrawingSeam.h"
#include "tests/game/play/LevelPlay.h"
#include "tests/support/engine/BackBuffer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace corvellan::test
{
namespace
{

// Read from the screen: its frames are drawn in full.
class RelaxEndTest : public LevelPlayTest
{
    const d3d7::testing::DrawingSeam inFull{d3d7::testing::Drawing::InFull};
};

// The pixels of the screen, rows from the top.
BackBuffer ReadScreen(LevelHarness& level)
{
    BackBuffer back;
    EXPECT_EQ(back.Read(static_cast<OrvaneEngine::RenderSystem_D3D7&>(*level.Engine().renderSystem)), "");
    return back;
}

TEST_F(RelaxEndTest, TheWaitingCarriageShowsNowhereOnTheBigWindowsRim)
{
    const auto play = [&](const FrameSteps& steps) {
        Start(true, steps);
        // Every piece but the last placed as it comes, the front one first; the
        // last one taken only once the carriage has pushed it to the end of the
        // track, where the carriage then waits.
        const float end = Now() + 240.0f;
        while (!Board().AreAllPlaced() && Now() < end)
        {
            if (Track().GetCarriage()->IsVisible() && Track().GetTrainPieces().size() == 1)
            {
                std::vector<float> before;
                ASSERT_TRUE(IdleUntil(
                    [&] {
                        const std::vector<float>& now = Track().GetTrainDistances();
                        const bool stands = now == before;
                        before = now;
                        return stands;
                    },
                    60.0f));
            }
            PlaceForemost();
        }
        ASSERT_TRUE(Until([&] { return Logic().GetState() == Mirabel::GameLogic::Won; }, 20.0f));
        // The window takes a moment to open; the carriage stands still meanwhile.
        Wait(1.0f);
        Mirabel::Carriage& carriage = *Track().GetCarriage();
        ASSERT_TRUE(carriage.IsVisible());
        ASSERT_GE(Track().GetCarriageDistance(), Track().GetPathLength() - 200.0f)
            << "the carriage waits on the top run, where the window's rim is";

        // The carriage's own pixels: those that change when only it is hidden.
        const BackBuffer shown = ReadScreen(Level());
        carriage.SetVisible(false);
        Level().Engine().Frame(0);
        const BackBuffer hidden = ReadScreen(Level());
        carriage.SetVisible(true);
        Level().Engine().Frame(0);
        ASSERT_EQ(shown.Width(), 800u);
        ASSERT_EQ(shown.Height(), 600u);

        const content::DataRect& frame = content::DataLayout::Window("big").frame;
        std::uint32_t drawn = 0;
        std::uint32_t inside = 0;
        float low = 600.0f;
        float high = 0.0f;
        for (std::uint32_t row = 0; row < shown.Height(); ++row)
        {
            for (std::uint32_t x = 0; x < shown.Width(); ++x)
            {
                if (Near(shown.Pixel(x, row), hidden.Pixel(x, row), 2))
                    continue;
                // GUI units, y up, at the pixel's centre.
                const float gx = static_cast<float>(x) + 0.5f;
                const float gy = 599.5f - static_cast<float>(row);
                ++drawn;
                low = std::min(low, gy);
                high = std::max(high, gy);
                if (gx >= frame.left && gx <= frame.right && gy >= frame.bottom && gy <= frame.top)
                    ++inside;
            }
        }
        ASSERT_GT(drawn, 200u) << "the carriage shows on the screen";
        EXPECT_TRUE(inside == 0 || inside == drawn)
            << inside << " of the carriage's " << drawn << " pixels (rows y " << low << " to " << high
            << ") lie inside the big window's frame " << frame.left << ", " << frame.bottom << " to " << frame.right
            << ", " << frame.top << ": the rest show over its rim";
    };
    for (const FrameSteps* steps : {&At60(), &At30(), &Irregular()})
    {
        SCOPED_TRACE(steps->name);
        play(*steps);
    }
}

} // namespace
} // namespace corvellan::test
