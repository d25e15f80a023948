// The train's pace as the player watches it: the introduction sweeping the
// track, the rush that brings the first pieces in, the steady speed that
// grows with the empty track ahead, and the pause that slows everything to a
// standstill and back, with the level's clock.
#include "game/level/GameLogic.h"
#include "game/level/PuzzleDepository.h"
#include "game/level/PuzzleElement.h"
#include "tests/game/play/LevelPlay.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace corvellan::test
{
namespace
{

struct PaceRow
{
    const char* name;
    bool relax;
    const FrameSteps& (*steps)();
    // Plays the row and returns what the player saw, and what was to be seen.
    std::function<float()> seen;
    std::function<float()> expected;
    float tolerance;
};

using TrainSpeedTest = LevelPlayTest;

TEST_F(TrainSpeedTest, TheTrainKeepsItsPaceFromTheIntroductionOn)
{
    const auto front = [&] { return Track().GetTrainDistances().empty() ? 0.0f : Track().GetTrainDistances().back(); };
    const auto firstPieceAt = [&] {
        Until([&] { return !Track().GetTrainPieces().empty(); }, 5.0f);
        return Now();
    };
    const auto throughAt = [&] {
        const float L = Track().GetPathLength();
        return 0.3f + (-360.0f + std::sqrt(360.0f * 360.0f + 4.0f * 160.0f * L)) / (2.0f * 160.0f);
    };
    float share = 0.0f;
    // Frames until the front's pace over the last one passes the test.
    const auto untilPace = [&](const std::function<bool(float)>& passes) {
        float before = front();
        float at = Now();
        return Until(
            [&] {
                const bool done = Now() > at && passes((front() - before) / (Now() - at));
                before = front();
                at = Now();
                return done;
            },
            3.0f);
    };
    float clockBefore = 0.0f;

    const PaceRow rows[] = {
        // The introduction's head runs (min(160 t, 750) + 360) t over the
        // track, from 0.3 s on; the first piece enters in the frame after it
        // is through, up to two frames later.
        {"introduction", false, At60, firstPieceAt, [&] { return throughAt() + 0.017f; }, 0.017f},
        {"introduction", false, Irregular, firstPieceAt, [&] { return throughAt() + 0.061f; }, 0.061f},
        // The level's clock starts with the first piece.
        {"clock", false, At30,
         [&] {
             firstPieceAt();
             clockBefore = Logic().GetElapsedTime();
             Wait(1.0f);
             return Logic().GetElapsedTime() - clockBefore;
         },
         [] { return 1.0f; }, 0.04f},
        // A rush of 400 units a second that loses 70 % of itself a second
        // (at least 20): about 290 units in the first second, and the pace
        // of the emptier track over it, 23 down to 15.
        {"arcade rush", false, At60,
         [&] {
             firstPieceAt();
             Wait(1.0f);
             return front();
         },
         [] { return 306.0f; }, 10.0f},
        // A relax train rushes in at 1350 and stands at the end of its
        // shorter track within 0.75 s.
        {"relax rush", true, Irregular,
         [&] {
             Until([&] { return front() >= Track().GetPathLength(); }, 3.0f);
             return Now();
         },
         [] { return 0.75f; }, 0.05f},
        // Once the rush is over, the pace of the track's free share.
        {"arcade pace", false, At30,
         [&] {
             SkipIntroduction();
             Idle(5.5f);
             return Pace(share);
         },
         [&] { return ArcadePace(share); }, 0.1f},
        // Paused, the level fades out in 0.5 s and the train with it: then
        // it stands, and so does the clock.
        {"pause", false, Irregular,
         [&] {
             SkipIntroduction();
             Idle(5.5f);
             clockBefore = Logic().GetElapsedTime();
             Logic().SetPaused(true);
             const float from = Now();
             untilPace([](float v) { return v == 0.0f; });
             const float stood = Now() - from;
             const float at = front();
             Wait(1.0f);
             EXPECT_EQ(front(), at) << "standing";
             EXPECT_EQ(Logic().GetElapsedTime(), clockBefore) << "the clock";
             return stood;
         },
         [] { return 0.5f; }, 0.035f},
        // Resumed, it is back at full pace after 1 / 1.3 s.
        {"resume", false, At60,
         [&] {
             SkipIntroduction();
             Idle(5.5f);
             Logic().SetPaused(true);
             Wait(1.0f);
             Logic().SetPaused(false);
             const float from = Now();
             untilPace([&](float v) { return v >= ArcadePace(FreeShare()) - 0.02f; });
             return Now() - from;
         },
         [] { return 1.0f / 1.3f; }, 0.02f},
    };
    const auto play = [&](const PaceRow& row) {
        Start(row.relax, row.steps());
        const float seen = row.seen();
        EXPECT_NEAR(seen, row.expected(), row.tolerance);
    };
    for (const PaceRow& row : rows)
    {
        SCOPED_TRACE(std::string(row.name) + " at " + row.steps().name);
        play(row);
    }
}

} // namespace
} // namespace corvellan::test
