// The track of a running level as the player meets it: its speed, the empty
// track ahead of the train, the hole at its end, the brake of quick
// placements and the final charge, at real frame steps with numbers worked
// out by hand from the rules of the game.
#include "framework/SoundController.h"
#include "game/data/GameSounds.h"
#include "game/level/BonusManager.h"
#include "game/level/Carriage.h"
#include "game/level/GameLogic.h"
#include "game/level/Puzzle.h"
#include "game/level/PuzzleDepository.h"
#include "game/level/PuzzleElement.h"
#include "game/level/PuzzleElementManager.h"
#include "tests/support/level/LevelData.h"
#include "tests/support/level/LevelHarness.h"
#include "tests/support/level/LevelScripts.h"
#include "tests/support/level/LevelSoundStarts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace corvellan::test
{
namespace
{

namespace sound = Mirabel::GameSound;
namespace music = Mirabel::GameMusic;

constexpr float LevelTimeLimit = 60.0f;
constexpr float Frame60 = 0.017f;

std::uint32_t PlacedPieces(const Mirabel::GameLogic& logic)
{
    std::uint32_t placed = 0;
    for (const Mirabel::PuzzleElement* piece : logic.GetLoosePieces()->GetPieces())
        placed += piece->IsTaken() && !piece->IsVisible() ? 1u : 0u;
    return placed;
}

bool OverObstacle(const OrvaneEngine::Vector2& point)
{
    const OrvaneEngine::Vector2 low = LevelData::ObstacleMin();
    const OrvaneEngine::Vector2 high = LevelData::ObstacleMax();
    // With a margin of half a piece.
    return point.x > low.x - 20.0f && point.x < high.x + 20.0f && point.y > low.y - 20.0f && point.y < high.y + 20.0f;
}

void WaitForIntroduction(LevelScripts& scripts, const Mirabel::PuzzleDepository& track)
{
    while (!track.IsIntroductionDone())
        ASSERT_TRUE(scripts.Step(LevelScripts::ActingFrame));
}

// The frame steps a player's machine may run at, repeated in turn.
struct FrameSteps
{
    const char* name;
    std::vector<std::uint32_t> milliseconds;
};

const FrameSteps PlayedFrameSteps[] = {
    {"1/60", {17}},
    {"1/30", {33}},
    {"irregular", {17, 33, 16, 25, 40, 17, 9, 33}},
};

// How far the pusher behind the train can still go before everything in
// front of it stands jammed at the end of a relax track: the gaps in the
// train and the stretch ahead of its front.
float Slack(const Mirabel::PuzzleDepository& track)
{
    const std::vector<float>& d = track.GetTrainDistances();
    if (d.empty())
        return track.GetPathLength() - track.GetCarriageDistance();
    float slack = track.GetPathLength() - d.back() + d.front() - track.GetCarriageDistance() - 60.0f;
    for (std::size_t i = 0; i + 1 < d.size(); ++i)
        slack += d[i + 1] - d[i] - 60.0f;
    return slack;
}

// Relax mode has no notion of an empty track ahead: its train runs at the
// relax base speed of 40 plus the rush and the fast-forward only.
TEST(LevelTrackTest, ARelaxTrainKeepsNoFreeLengthAndRunsAtFortyOnceTheRushIsOver)
{
    LevelHarness::Options options;
    options.relax = true;
    LevelHarness level(options);
    const Mirabel::PuzzleDepository& track = *level.Logic().GetTrack();
    std::uint32_t framesWithFreeLength = 0;
    LevelScripts scripts(
        level.Logic(), level.Engine(),
        [&](std::uint32_t ms) {
            level.Frame(ms);
            framesWithFreeLength += track.GetFreeLength() != 0.0f ? 1u : 0u;
        },
        LevelTimeLimit);
    scripts.IdleUntilTrainStands();
    while (track.GetRushSpeed() > 0.0f)
        ASSERT_TRUE(scripts.Step(LevelScripts::WaitingFrame));
    ASSERT_TRUE(track.GetCarriage()->IsVisible());
    ASSERT_EQ(track.GetFastForwardSpeed(), 0.0f);

    // A piece taken behind the front leaves a gap of 60 that the carriage
    // closes, pushing the pieces behind the gap. The obstacle's stretch of
    // track gives nothing to a press.
    const auto& train = track.GetTrainPieces();
    std::size_t taken = 0;
    while (taken + 1 < train.size() && OverObstacle(train[taken]->GetPosition()))
        ++taken;
    ASSERT_LT(taken + 1, train.size());
    ASSERT_TRUE(scripts.Take(train[taken]->GetIndex()));
    const float start = track.GetCarriageDistance();
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(scripts.Step(LevelScripts::ActingFrame));
    // 30 frames of 0.017 s at 40 units per second.
    EXPECT_NEAR(track.GetCarriageDistance() - start, 20.4f, 1e-3f);
    EXPECT_EQ(framesWithFreeLength, 0u);
}

// The free length is the track left ahead of the train in arcade mode:
// L - 60 x pieces - the distance of what pushes from behind.
TEST(LevelTrackTest, ArcadeFreeLengthIsTheTrackAheadOfTheTrainAndItsPusher)
{
    LevelHarness level;
    const Mirabel::PuzzleDepository& track = *level.Logic().GetTrack();
    const float L = track.GetPathLength();
    std::uint32_t checked = 0;
    std::vector<std::size_t> trainSizes;
    LevelScripts scripts(
        level.Logic(), level.Engine(),
        [&](std::uint32_t ms) {
            const std::size_t before = track.GetTrainPieces().size();
            const bool carriageBefore = track.GetCarriage()->IsVisible();
            level.Frame(ms);
            // A piece fed in this frame lies 60 behind the old back, which
            // leaves the sum unchanged; the carriage shown in this frame does not.
            const std::size_t n = track.GetTrainPieces().size();
            const bool carriage = track.GetCarriage()->IsVisible();
            if (!track.IsIntroductionDone() || track.IsFailed() || before == 0 || carriage != carriageBefore)
                return;
            const float behind = carriage ? track.GetCarriageDistance() : track.GetTrainDistances().front();
            const float expected = std::max(L - 60.0f * static_cast<float>(n) - behind, 0.0f);
            EXPECT_NEAR(track.GetFreeLength(), expected, 1e-3f) << n << " pieces, pusher at " << behind;
            ++checked;
            if (std::find(trainSizes.begin(), trainSizes.end(), n) == trainSizes.end())
                trainSizes.push_back(n);
        },
        LevelTimeLimit);
    WaitForIntroduction(scripts, track);
    for (int i = 0; i < 400; ++i)
        ASSERT_TRUE(scripts.Step(i % 3 == 0 ? 33 : 17));
    EXPECT_GT(checked, 300u);
    EXPECT_GE(trainSizes.size(), 3u) << "the train grew while it was checked";
}

// A piece starts to fall into the hole 35 units before the end of the track,
// and only that sounds the failure and fades the music.
TEST(LevelTrackTest, APieceFallsIntoTheHoleFromThirtyFiveUnitsBeforeTheEnd)
{
    LevelHarness level;
    level.Sounds().PlayMusic(music::LevelChannel, music::LevelTrack, false, 0.0f);
    const Mirabel::PuzzleDepository& track = *level.Logic().GetTrack();
    const float L = track.GetPathLength();
    LevelSoundStarts failed(level.Sounds(), sound::LevelFailed);
    float frontBefore = 0.0f;
    float frontAtFailure = -1.0f;
    float frontBeforeFailure = -1.0f;
    float scaleAtFailure = 0.0f;
    float trackScale = 0.0f;
    std::uint32_t soundsAtFailure = 0;
    std::uint32_t fadeAtFailure = 0;
    LevelScripts scripts(
        level.Logic(), level.Engine(),
        [&](std::uint32_t ms) {
            const bool failedBefore = track.IsFailed();
            frontBefore = track.GetTrainDistances().empty() ? 0.0f : track.GetTrainDistances().back();
            level.Frame(ms);
            failed.Check();
            if (failedBefore || !track.IsFailed())
                return;
            const Mirabel::PuzzleElement& front = *track.GetTrainPieces().back();
            frontBeforeFailure = frontBefore;
            frontAtFailure = track.GetTrainDistances().back();
            scaleAtFailure = front.GetScale();
            const OrvaneEngine::Vector2 size = front.GetBaseSize();
            trackScale = std::min(40.0f / size.x, 40.0f / size.y);
            soundsAtFailure = failed.starts;
            fadeAtFailure = level.Sounds().GetChannelEntry(music::LevelChannel)->fadeState;
        },
        LevelTimeLimit);
    WaitForIntroduction(scripts, track);
    // Fast-forward drives the train to the end in a few seconds.
    scripts.Mouse().Button(1, true);
    while (!track.IsFailed())
        ASSERT_TRUE(scripts.Step(LevelScripts::ActingFrame));
    scripts.Mouse().Button(1, false);
    ASSERT_TRUE(scripts.Step(LevelScripts::ActingFrame));

    EXPECT_LE(frontBeforeFailure, L - 35.0f);
    ASSERT_GT(frontAtFailure, L - 35.0f);
    ASSERT_LT(frontAtFailure, L - 1.0f) << "the step is short of the end";
    // Sunk by s = 1 - (L - d) / 35, drawn at (1 - s) times its track scale.
    const float sunk = 1.0f - (L - frontAtFailure) / 35.0f;
    EXPECT_NEAR(scaleAtFailure, (1.0f - sunk) * trackScale, 1e-4f);
    EXPECT_EQ(soundsAtFailure, 1u);
    EXPECT_EQ(fadeAtFailure, GameFramework::SoundController::FadeOutThenStop);
}

// With every piece but the carried one used up, the carriage runs into the
// hole alone: the level fails, but the failure sound and the music's fade
// belong to pieces only.
TEST(LevelTrackTest, TheCarriageAloneInTheEndZoneFailsWithoutTheFailureSound)
{
    LevelHarness::Options options;
    options.data.columns = 1;
    options.data.rows = 1;
    options.data.blocked = 0;
    LevelHarness level(options);
    level.Sounds().PlayMusic(music::LevelChannel, music::LevelTrack, false, 0.0f);
    const Mirabel::PuzzleDepository& track = *level.Logic().GetTrack();
    const float L = track.GetPathLength();
    LevelSoundStarts failed(level.Sounds(), sound::LevelFailed);
    LevelScripts scripts(
        level.Logic(), level.Engine(),
        [&](std::uint32_t ms) {
            level.Frame(ms);
            failed.Check();
        },
        LevelTimeLimit);
    WaitForIntroduction(scripts, track);
    // The only piece rides close to the end before it is taken.
    scripts.Mouse().Button(1, true);
    while (track.GetTrainDistances().empty() || track.GetTrainDistances().back() < L - 150.0f)
        ASSERT_TRUE(scripts.Step(LevelScripts::ActingFrame));
    scripts.Mouse().Button(1, false);
    ASSERT_TRUE(scripts.Step(LevelScripts::ActingFrame));
    ASSERT_TRUE(track.GetCarriage()->IsVisible());
    ASSERT_NE(scripts.TakeFrontPiece(), nullptr);
    // Out of the way of the track, the piece stays in the hand.
    scripts.Mouse().MoveTo(OrvaneEngine::Vector2(200.0f, 300.0f));
    while (!track.IsFailed())
        ASSERT_TRUE(scripts.Step(LevelScripts::WaitingFrame));
    EXPECT_TRUE(track.GetTrainPieces().empty());
    EXPECT_GT(track.GetCarriageDistance(), L - 35.0f);
    for (int i = 0; i < 20; ++i)
        scripts.Step(LevelScripts::ActingFrame);
    EXPECT_EQ(failed.starts, 0u);
    EXPECT_NE(level.Sounds().GetChannelEntry(music::LevelChannel)->fadeState,
              GameFramework::SoundController::FadeOutThenStop);
}

// Each quick placement brakes the train by 0.45 s for the combo that came
// before it, while the track is less than 80 % empty.
TEST(LevelTrackTest, QuickPlacementsBrakeByThePreviousCombo)
{
    LevelHarness::Options options;
    options.data.blocked = 0;
    LevelHarness level(options);
    const Mirabel::PuzzleDepository& track = *level.Logic().GetTrack();
    struct Placement
    {
        float brakeBefore;
        float brakeAfter;
        float freeRatio;
    };
    std::vector<Placement> placements;
    LevelScripts scripts(
        level.Logic(), level.Engine(),
        [&](std::uint32_t ms) {
            const std::uint32_t placed = PlacedPieces(level.Logic());
            const float brake = track.GetBrakeTime();
            level.Frame(ms);
            if (PlacedPieces(level.Logic()) != placed)
                placements.push_back({brake, track.GetBrakeTime(), track.GetFreeRatio()});
        },
        LevelTimeLimit);
    WaitForIntroduction(scripts, track);
    // With the train's front past 400 the track is less than 60 % empty.
    while (track.GetTrainPieces().size() < 4 || track.GetTrainDistances().back() < 400.0f)
        ASSERT_TRUE(scripts.Step(LevelScripts::ActingFrame));
    for (int i = 0; i < 3; ++i)
    {
        // A piece without a bonus: a pause bonus would brake too.
        const auto& train = track.GetTrainPieces();
        std::int32_t chosen = -1;
        for (const Mirabel::PuzzleElement* piece : train)
        {
            if (level.Logic().GetBonuses()->FindBonus(piece->GetIndex()) == nullptr)
                chosen = static_cast<std::int32_t>(piece->GetIndex());
        }
        ASSERT_GE(chosen, 0) << i;
        ASSERT_TRUE(scripts.Place(static_cast<std::uint32_t>(chosen))) << i;
    }
    ASSERT_EQ(placements.size(), 3u);
    EXPECT_EQ(level.Logic().GetBoard()->GetCombo(), 3u) << "the three came quickly";
    const float addedBrake[] = {0.0f, 0.45f, 0.9f};
    for (std::size_t i = 0; i < placements.size(); ++i)
    {
        SCOPED_TRACE(i);
        const Placement& p = placements[i];
        ASSERT_LT(p.freeRatio, 0.8f);
        // The track's own countdown runs first in the frame.
        const float left = p.brakeBefore - Frame60 <= 0.0001f ? 0.0f : p.brakeBefore - Frame60;
        EXPECT_NEAR(p.brakeAfter - left, addedBrake[i], 1e-4f);
    }
}

// A charge from the start of the track passes all 45 checkpoints, each
// shown as "+25" and paid once: 1125 points.
TEST(LevelTrackTest, AChargeFromTheStartPaysFortyFiveCheckpointsOfTwentyFive)
{
    LevelHarness level;
    Mirabel::PuzzleDepository& track = *level.Logic().GetTrack();
    LevelScripts scripts = level.Scripts(LevelTimeLimit);
    WaitForIntroduction(scripts, track);
    ASSERT_FALSE(track.GetCarriage()->IsVisible());
    const std::uint32_t before = level.Logic().GetScore();
    const std::size_t textsBefore = scripts.Run().texts.size();
    track.StartCharge();
    ASSERT_EQ(track.GetChargeStart(), 0.0f);
    while (!track.IsChargeFinished())
        ASSERT_TRUE(scripts.Step(LevelScripts::ActingFrame));
    EXPECT_EQ(level.Logic().GetScore() - before, 1125u);
    const std::vector<std::u16string> texts(scripts.Run().texts.begin() + static_cast<std::ptrdiff_t>(textsBefore),
                                            scripts.Run().texts.end());
    EXPECT_EQ(texts, std::vector<std::u16string>(45, u"+25"));
}

// Relax mode has no brake: a quick chain of placements counts its combos,
// while the carriage closes the gaps the taken pieces leave at the relax
// speed of 40, frame after frame.
TEST(LevelTrackTest, QuickPlacementsInRelaxModeLeaveTheTrainAtItsSpeed)
{
    for (const FrameSteps& steps : PlayedFrameSteps)
    {
        SCOPED_TRACE(steps.name);
        LevelHarness::Options options;
        options.relax = true;
        options.data.blocked = 0;
        LevelHarness level(options);
        const Mirabel::PuzzleDepository& track = *level.Logic().GetTrack();
        struct Moved
        {
            float dt;
            float slackBefore;
            float distance;
        };
        std::vector<Moved> moved;
        bool played = false;
        std::size_t step = 0;
        LevelScripts scripts(
            level.Logic(), level.Engine(),
            [&](std::uint32_t ms) {
                if (played)
                    ms = steps.milliseconds[step++ % steps.milliseconds.size()];
                const float slack = Slack(track);
                const float before = track.GetCarriageDistance();
                level.Frame(ms);
                if (played)
                    moved.push_back({static_cast<float>(ms) / 1000.0f, slack, track.GetCarriageDistance() - before});
            },
            LevelTimeLimit);
        scripts.IdleUntilTrainStands();
        while (track.GetRushSpeed() > 0.0f)
            ASSERT_TRUE(scripts.Step(LevelScripts::WaitingFrame));
        ASSERT_TRUE(track.GetCarriage()->IsVisible());

        played = true;
        constexpr std::uint32_t Chain = 4;
        for (std::uint32_t i = 0; i < Chain; ++i)
        {
            // The hindmost piece a press can take, and without a bonus.
            std::int32_t chosen = -1;
            for (const Mirabel::PuzzleElement* piece : track.GetTrainPieces())
            {
                if (chosen < 0 && !OverObstacle(piece->GetPosition()) &&
                    level.Logic().GetBonuses()->FindBonus(piece->GetIndex()) == nullptr)
                    chosen = static_cast<std::int32_t>(piece->GetIndex());
            }
            ASSERT_GE(chosen, 0) << i;
            ASSERT_TRUE(scripts.Place(static_cast<std::uint32_t>(chosen))) << i;
        }
        ASSERT_EQ(level.Logic().GetBoard()->GetCombo(), Chain) << "the placements came quickly";
        while (Slack(track) > 0.001f)
            ASSERT_TRUE(scripts.Step(LevelScripts::ActingFrame));

        // Every frame that began with more room than a frame at 40 covers.
        float seconds = 0.0f;
        float slowest = 1e9f;
        float fastest = 0.0f;
        for (const Moved& m : moved)
        {
            if (m.slackBefore < 40.0f * m.dt + 0.01f)
                continue;
            seconds += m.dt;
            slowest = std::min(slowest, m.distance / m.dt);
            fastest = std::max(fastest, m.distance / m.dt);
        }
        EXPECT_GT(seconds, 3.0f) << "the four gaps of 60 took six seconds to close";
        EXPECT_NEAR(slowest, 40.0f, 0.05f);
        EXPECT_NEAR(fastest, 40.0f, 0.05f);
    }
}

// Held for more than half a second, the right button adds up to 300 units a
// second to the train's speed: the train covers that much more track.
TEST(LevelTrackTest, HoldingTheFastForwardMovesTheTrainThreeHundredUnitsASecondFaster)
{
    for (const FrameSteps& steps : PlayedFrameSteps)
    {
        SCOPED_TRACE(steps.name);
        LevelHarness level;
        const Mirabel::PuzzleDepository& track = *level.Logic().GetTrack();
        LevelScripts scripts = level.Scripts(LevelTimeLimit);
        WaitForIntroduction(scripts, track);
        while (track.GetRushSpeed() > 0.0f)
            ASSERT_TRUE(scripts.Step(LevelScripts::WaitingFrame));
        ASSERT_FALSE(track.GetTrainPieces().empty());
        const float L = track.GetPathLength();

        // The train's front over a stretch of play, in units a second.
        std::size_t step = 0;
        const auto frontSpeed = [&](float seconds) {
            const float start = track.GetTrainDistances().back();
            float elapsed = 0.0f;
            while (elapsed < seconds)
            {
                const std::uint32_t ms = steps.milliseconds[step++ % steps.milliseconds.size()];
                level.Frame(ms);
                elapsed += static_cast<float>(ms) / 1000.0f;
            }
            EXPECT_FALSE(track.IsFailed());
            return (track.GetTrainDistances().back() - start) / elapsed;
        };
        const float before = frontSpeed(0.5f);
        EXPECT_GT(before, 8.0f);
        EXPECT_LT(before, 8.0f + 16.8f);

        // Away from the track, with nothing in the hand.
        level.MoveTo(OrvaneEngine::Vector2(120, 450));
        level.Button(1, true);
        const float rampStart = frontSpeed(0.45f);
        EXPECT_NEAR(rampStart, before, 2.0f) << "not within the first half second";
        frontSpeed(1.15f);
        const float held = frontSpeed(0.4f);
        // The emptier track ahead gave some speed back as the train ran ahead.
        EXPECT_GT(held, before + 300.0f - 8.0f);
        EXPECT_LT(held, before + 300.0f + 0.5f);
        ASSERT_LT(track.GetTrainDistances().back(), L - 35.0f);

        level.Button(1, false);
        frontSpeed(1.0f);
        EXPECT_LT(frontSpeed(0.5f), before + 0.5f) << "released, the train slows down again";
    }
}

} // namespace
} // namespace corvellan::test
