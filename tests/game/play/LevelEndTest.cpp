// The end of a level the player plays through: the last piece's 1000 points
// and sound, the picture completing, and in arcade mode the carriage's final
// charge paying 25 for every checkpoint ahead of it; the level is won once
// both are over, and its clock stopped at the last piece.
#include "engine/gui/GUIWindow.h"
#include "game/level/Carriage.h"
#include "game/level/GameLogic.h"
#include "game/data/GameSounds.h"
#include "game/level/Puzzle.h"
#include "game/level/PuzzleDepository.h"
#include "game/level/PuzzleElement.h"
#include "tests/game/play/LevelPlay.h"

#include <cmath>
#include <string>

namespace corvellan::test
{
namespace
{

namespace sound = Mirabel::GameSound;

// The points a floating text pays: the number after its "+".
std::uint32_t TextPoints(const std::u16string& text)
{
    std::uint32_t points = 0;
    for (std::size_t i = 1; i < text.size() && text[0] == u'+' && text[i] >= u'0' && text[i] <= u'9'; ++i)
        points = points * 10 + static_cast<std::uint32_t>(text[i] - u'0');
    return points;
}

struct LevelEndRow
{
    const char* name;
    bool relax;
    const FrameSteps& (*steps)();
    // The first 0.1 s after the last piece at frames of that many ms.
    std::uint32_t fastMs;
};

const LevelEndRow LevelEndRows[] = {
    {"arcade", false, At30, 0},
    {"relax", true, Irregular, 1},
};

using LevelEndTest = LevelPlayTest;

TEST_F(LevelEndTest, TheLastPieceEndsTheLevelWithItsChargeAndPicture)
{
    const auto play = [&](const LevelEndRow& row) {
        Start(row.relax, row.steps());
        SkipIntroduction();
        float lastPlaced = -1.0f;
        float clockAtLast = 0.0f;
        float chargeStart = 0.0f;
        float outlineGone = -1.0f;
        float chargeDone = -1.0f;
        float complete = -1.0f;
        float won = -1.0f;
        float before = 0.0f;
        afterFrame = [&] {
            if (lastPlaced < 0.0f && Board().AreAllPlaced())
            {
                // From the start of the frame the last piece was placed in.
                lastPlaced = before;
                clockAtLast = Logic().GetElapsedTime();
                chargeStart = Track().GetChargeStart();
            }
            before = Now();
            if (lastPlaced < 0.0f)
                return;
            const bool outline = (Board().GetOutlineWindow()->flags & OrvaneEngine::GUIWindow::FlagShown) != 0;
            if (outlineGone < 0.0f && !outline)
                outlineGone = Now() - lastPlaced;
            if (chargeDone < 0.0f && Track().IsChargeFinished())
                chargeDone = Now() - lastPlaced;
            if (complete < 0.0f && Board().IsComplete())
                complete = Now();
            if (won < 0.0f && Logic().GetState() == Mirabel::GameLogic::Won)
                won = Now();
        };
        ASSERT_TRUE(PlaceAll(90.0f));
        if (row.fastMs != 0)
        {
            // A fast machine's frames: the outline loses a tenth in 0.1 s all the same.
            const FrameSteps fast{"fast", {row.fastMs}};
            SetSteps(fast);
            const float alpha = Board().GetOutlineWindow()->GetColor().a;
            Wait(0.1f);
            EXPECT_NEAR(Board().GetOutlineWindow()->GetColor().a, alpha - 0.1f, 0.005f) << row.fastMs << " ms frames";
            SetSteps(row.steps());
        }
        ASSERT_TRUE(Board().AreAllPlaced());
        ASSERT_TRUE(Until([&] { return won >= 0.0f; }, 15.0f));
        afterFrame = nullptr;

        EXPECT_EQ(Logic().GetState(), Mirabel::GameLogic::Won);
        EXPECT_EQ(SoundStarts(sound::LevelComplete), 1u);
        // The score is what the texts showed, and 1000 for the last piece.
        std::uint32_t shown = 0;
        std::uint32_t checkpoints = 0;
        for (const std::u16string& text : Texts())
        {
            shown += TextPoints(text);
            checkpoints += text == u"+25" ? 1u : 0u;
        }
        EXPECT_EQ(Logic().GetScore(), shown + 1000u);
        EXPECT_EQ(Logic().GetElapsedTime(), clockAtLast) << "the clock stopped at the last piece";
        // The outline fades out in a second, then the picture plays; the
        // level is won in the frame after it has played.
        EXPECT_GE(outlineGone, 0.999f);
        EXPECT_LE(outlineGone, 1.062f);
        if (row.relax)
        {
            EXPECT_EQ(checkpoints, 0u);
            EXPECT_LT(chargeDone, 0.0f);
            EXPECT_GT(won, complete);
            EXPECT_LE(won, complete + 0.062f);
            return;
        }
        // 45 checkpoints at k L / 44; those from the carriage's start on pay.
        const float L = Track().GetPathLength();
        std::uint32_t ahead = 0;
        for (int k = 0; k <= 44; ++k)
            ahead += static_cast<float>(k) * L / 44.0f >= chargeStart - 0.0001f ? 1u : 0u;
        EXPECT_EQ(checkpoints, ahead);
        EXPECT_GT(ahead, 0u);
        // The carriage runs min(130 t, 600) t from 0.05 s on, from the frame
        // after the last piece.
        const float charge = 0.05f + std::sqrt((L - chargeStart) / 130.0f);
        EXPECT_GE(chargeDone, charge);
        EXPECT_LE(chargeDone, charge + 0.07f);
        const float both = std::max(lastPlaced + chargeDone, complete);
        EXPECT_GE(won, both);
        EXPECT_LE(won, both + 0.035f);
        EXPECT_FALSE(Track().GetCarriage()->IsVisible()) << "sunk into the hole";
    };
    for (const LevelEndRow& row : LevelEndRows)
    {
        SCOPED_TRACE(std::string(row.name) + " at " + row.steps().name);
        play(row);
    }
}

} // namespace
} // namespace corvellan::test
