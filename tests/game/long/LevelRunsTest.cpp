/*
 * Plays whole levels on scripted frames through LevelHarness and LevelScripts and checks how they
 * end. An arcade win must show point texts that add up to the score. An arcade loss must end with
 * the train in the hole and everything standing still. A relax win must follow a train standing at
 * the path's end with no charge. The loss and relax tests pass their own frame callback to
 * LevelScripts, so they can watch sounds or the charge flag after every frame.
 */
#include "framework/SoundController.h"
#include "game/data/GameSounds.h"
#include "game/level/Carriage.h"
#include "game/level/GameLogic.h"
#include "game/level/Puzzle.h"
#include "game/level/PuzzleDepository.h"
#include "tests/support/level/LevelHarness.h"
#include "tests/support/level/LevelScripts.h"
#include "tests/support/level/LevelSoundStarts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvellan::test
{
namespace
{

// Of level time: the runs are deterministic, so this bounds their work too.
constexpr float LevelTimeLimit = 90.0f;

// Reads the digits after the first character, so "+350" gives 350; it stops at the first non-digit
// and gives 0 when no digit follows.
std::uint32_t Points(const std::u16string& text)
{
    std::uint32_t value = 0;
    for (std::size_t i = 1; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = value * 10 + static_cast<std::uint32_t>(text[i] - u'0');
    return value;
}

// A bonus name counts only after a line break, so a text that begins with the name does not match.
bool HasBonusLine(const std::u16string& text)
{
    for (const char16_t* name : {u"\nMagnet", u"\nPause", u"\nRoll back", u"\nTip"})
    {
        if (text.find(name) != std::u16string::npos)
            return true;
    }
    return false;
}

TEST(LevelRunsTest, WinsAnArcadeLevelWithEveryPointShown)
{
    LevelHarness level;
    LevelScripts scripts = level.Scripts(LevelTimeLimit);
    const LevelRun run = scripts.Win();
    ASSERT_TRUE(run.reached);
    // The state only goes from 0 to 2; on the win the train is gone and the carriage stands at the
    // path's end.
    EXPECT_EQ(run.states, (std::vector<std::int32_t>{0, 2}));
    EXPECT_TRUE(level.Logic().IsTimerPaused());
    const Mirabel::PuzzleDepository& track = *level.Logic().GetTrack();
    EXPECT_TRUE(track.GetTrainPieces().empty());
    EXPECT_FLOAT_EQ(track.GetCarriageDistance(), track.GetPathLength());

    std::uint32_t sum = 0;
    std::uint32_t checkpoints = 0;
    bool bonus = false;
    bool opening = false;
    for (const std::u16string& text : run.texts)
    {
        bonus = bonus || HasBonusLine(text);
        // Only texts beginning with '+' are points, but bonus lines are looked for in every text.
        if (text.empty() || text[0] != u'+')
            continue;
        sum += Points(text);
        checkpoints += text == u"+25" ? 1u : 0u;
        opening = opening || text == u"+350";
    }
    EXPECT_TRUE(bonus);
    EXPECT_TRUE(opening);
    // The score must be exactly 1000 above the sum of the shown point texts, so points gained
    // without a text make this fail.
    EXPECT_EQ(level.Logic().GetScore(), 1000u + sum);
    // Every checkpoint from the one under the carriage at the charge's start:
    // 45 of them at k x L / 44, k = 0 to 44, each worth 25.
    const float start = level.Logic().GetTrack()->GetChargeStart();
    const float L = track.GetPathLength();
    std::uint32_t ahead = 0;
    // Checkpoint k stands at k × L / 44; those at or past the charge start, with 0.0001 of float
    // slack, are the ones that must have paid 25 each.
    for (int k = 0; k <= 44; ++k)
        ahead += static_cast<float>(k) * L / 44.0f >= start - 0.0001f ? 1u : 0u;
    EXPECT_GT(ahead, 0u);
    EXPECT_EQ(checkpoints, ahead);
}

TEST(LevelRunsTest, LosesAnArcadeLevelWhenTheTrainReachesTheHole)
{
    LevelHarness level;
    // The level music is started here so that its fade state can be read when the failure sound
    // starts.
    level.Sounds().PlayMusic(Mirabel::GameMusic::LevelChannel, Mirabel::GameMusic::LevelTrack, false, 0.0f);
    LevelSoundStarts failed(level.Sounds(), Mirabel::GameSound::LevelFailed);
    std::uint32_t fadingWhenLost = 0;
    LevelScripts scripts(
        level.Logic(), level.Engine(),
        [&](std::uint32_t ms) {
            level.Frame(ms);
            failed.Check();
            const auto* music = level.Sounds().GetChannelEntry(Mirabel::GameMusic::LevelChannel);
            // Captures the music's fade state once, on the frame where the failure sound first
            // starts.
            if (failed.starts == 1 && fadingWhenLost == 0)
                fadingWhenLost = music->fadeState;
        },
        LevelTimeLimit);
    const LevelRun run = scripts.Lose();
    ASSERT_TRUE(run.reached);
    EXPECT_EQ(run.states, (std::vector<std::int32_t>{0, 3}));
    EXPECT_EQ(failed.starts, 1u);
    EXPECT_EQ(fadingWhenLost, GameFramework::SoundController::FadeOutThenStop);

    const Mirabel::PuzzleDepository& track = *level.Logic().GetTrack();
    // Gives the carriage up to 2000 frames to sink; if it does not, the assert below fails instead
    // of the test running on.
    for (int i = 0; i < 2000 && !track.IsCarriageSunk(); ++i)
        level.Frame(LevelScripts::ActingFrame);
    ASSERT_TRUE(track.IsCarriageSunk());
    const std::vector<float> distances = track.GetTrainDistances();
    const float carriage = track.GetCarriageDistance();
    // After the carriage sinks, 60 more frames must not move any piece or the carriage, and must
    // not start the failure sound again.
    for (int i = 0; i < 60; ++i)
    {
        level.Frame(LevelScripts::ActingFrame);
        failed.Check();
    }
    EXPECT_EQ(track.GetTrainDistances(), distances);
    EXPECT_EQ(track.GetCarriageDistance(), carriage);
    EXPECT_EQ(failed.starts, 1u);
    EXPECT_EQ(level.Logic().GetState(), 3);
    // The button outlives the engine: left down, it would swallow a later press.
    scripts.Mouse().Button(1, false);
    level.Frame(LevelScripts::ActingFrame);
}

TEST(LevelRunsTest, WinsARelaxLevelAfterTheTrainStoodAtTheEnd)
{
    LevelHarness::Options options;
    options.relax = true;
    LevelHarness level(options);
    bool charged = false;
    LevelScripts scripts(
        level.Logic(), level.Engine(),
        [&](std::uint32_t ms) {
            level.Frame(ms);
            charged = charged || level.Logic().GetTrack()->IsCharging();
        },
        LevelTimeLimit);
    // Once the train stands, its front piece must be at the path's end and its pieces 60 apart.
    scripts.IdleUntilTrainStands();
    const Mirabel::PuzzleDepository& track = *level.Logic().GetTrack();
    const std::vector<float> distances = track.GetTrainDistances();
    ASSERT_FALSE(distances.empty());
    EXPECT_FLOAT_EQ(distances.back(), track.GetPathLength());
    for (std::size_t i = 1; i < distances.size(); ++i)
        EXPECT_NEAR(distances[i] - distances[i - 1], 60.0f, 1e-3f) << i;
    EXPECT_EQ(level.Logic().GetState(), 0);

    const LevelRun run = scripts.Win();
    ASSERT_TRUE(run.reached);
    EXPECT_EQ(run.states, (std::vector<std::int32_t>{0, 2}));
    // No frame of the relax run, before or during the win, had a charge.
    EXPECT_FALSE(charged);
    EXPECT_FALSE(track.IsChargeFinished());
}

} // namespace
} // namespace corvellan::test
