/*
 * Tests AnimationControl, which turns a time measured in frames into two frames and a blend
 * between them. Update moves the time by speed times the timer manager's frameTime, so a frameTime
 * of zero recomputes the frames without moving time. The time can be limited to a range added with
 * AddRange and chosen with SetAnimation, played once or repeated. The probe writes members that
 * the tests cannot otherwise reach, and a fixed random seed makes the random delays repeat from
 * run to run.
 */
#include "engine/render/AnimationControl.h"
#include "engine/core/Random.h"
#include "engine/core/TimerManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace OrvaneEngine
{

// Reaches the values that keep their construction values in the game.
class AnimationControlProbe
{
public:
    // Switching this off is expected to drop the blend and show the lower frame alone.
    static void SetInterpolate(AnimationControl& control, bool on) { control.interpolate = on; }
    static void SetRepeatLimit(AnimationControl& control, std::uint32_t limit) { control.repeatLimit = limit; }
    static void SetDelays(AnimationControl& control, float minimum, float maximum)
    {
        control.delayMinimum = minimum;
        control.delayMaximum = maximum;
    }
    // Read back to check the delay drawn when a repeat ends.
    static float DelayRemaining(const AnimationControl& control) { return control.delayRemaining; }
};

namespace
{

class AnimationControlTest : public ::testing::Test
{
protected:
    // The same seed on every test, so StartAfterRandomDelay and random delays draw the same
    // numbers each run.
    AnimationControlTest() { SeedRandom(1234); }

    // Each call moves time by speed * dt; for example, speed 5 and dt 0.1 move it half a frame per
    // update.
    void Run(AnimationControl& control, int updates, float dt)
    {
        timers.frameTime = dt;
        for (int update = 0; update < updates; ++update)
            control.Update();
    }

    void Still(AnimationControl& control)
    {
        timers.frameTime = 0.0f;
        control.Update();
    }

    // The blend tolerance also absorbs a blend that stops just short of 1, as with SetLastFrame.
    static void ExpectFrames(const AnimationControl& control, std::uint32_t first, std::uint32_t second, float blend)
    {
        EXPECT_EQ(control.GetFirstFrame(), first);
        EXPECT_EQ(control.GetSecondFrame(), second);
        EXPECT_NEAR(control.GetBlend(), blend, 1e-4f);
    }

    TimerManager timers;
};

TEST_F(AnimationControlTest, ConstructionSelectsTheWholeRange)
{
    // No range selected (id -1) means all 10 frames, 0..9.
    AnimationControl control(nullptr, &timers, 10);
    EXPECT_EQ(control.GetCurrentRangeId(), -1);
    EXPECT_FALSE(control.IsPlaying());
    EXPECT_FALSE(control.repeat);
    EXPECT_EQ(control.speed, 0.0f);
    control.time = 8.5f;
    // Time 8.5 lies between frames 8 and 9, halfway.
    Still(control);
    ExpectFrames(control, 8, 9, 0.5f);
}

TEST_F(AnimationControlTest, PlayOnceStopsOnTheLastFrame)
{
    AnimationControl control(nullptr, &timers, 10);
    control.speed = 5.0f;
    control.Play();
    // 0.5 frames per update: 17 updates reach 8.5, still short of the last frame 9.
    Run(control, 17, 0.1f);
    EXPECT_TRUE(control.IsPlaying());
    Run(control, 1, 0.1f);
    ExpectFrames(control, 9, 0, 0.0f);
    EXPECT_FALSE(control.IsPlaying());
    // The 18th update reaches exactly 9 and stops there, with no wrap back to frame 0.
    EXPECT_FLOAT_EQ(control.time, 9.0f);
}

TEST_F(AnimationControlTest, RepeatWrapsAndNeverShowsTheLastFrameFirst)
{
    AnimationControl control(nullptr, &timers, 10);
    control.repeat = true;
    control.time = 9.5f;
    Still(control);
    // A repeating whole range wraps after 9 frames, so 9.5 becomes 0.5 and counts as one finished
    // repeat.
    EXPECT_FLOAT_EQ(control.time, 0.5f);
    ExpectFrames(control, 0, 1, 0.5f);
    EXPECT_EQ(control.GetRepeatsDone(), 1u);

    control.speed = 7.0f;
    control.Play();
    timers.frameTime = 0.05f;
    for (int step = 0; step < 200; ++step)
    {
        control.Update();
        // Frame 9 only ever appears as the second frame, blended toward; wrapping at 9 keeps it
        // from being shown as the first.
        ASSERT_LT(control.GetFirstFrame(), 9u);
        ASSERT_TRUE(control.IsPlaying());
    }
}

TEST_F(AnimationControlTest, BackwardsRangeCountsDownFromItsFirstFrame)
{
    AnimationControl control(nullptr, &timers, 10);
    // A range from 9 down to 0 counts down, so time 2.25 means position 9 - 2.25 = 6.75, shown as
    // frames 6 and 7 with blend 0.75.
    control.AddRange(1, 9, 0);
    control.SetAnimation(1);
    control.time = 2.25f;
    Still(control);
    ExpectFrames(control, 6, 7, 0.75f);

    control.AddRange(2, 7, 4);
    control.SetAnimation(2);
    control.Play();
    control.speed = 10.0f;
    // One frame per update against a range three frames long, so the range ends in the third
    // update and the rest keep it stopped.
    Run(control, 10, 0.1f);
    // It rests on its last frame, the lower one: frame 7 blended all the way to 4.
    EXPECT_FALSE(control.IsPlaying());
    ExpectFrames(control, 7, 4, 1.0f);
}

TEST_F(AnimationControlTest, OneFrameRangeAndInterpolateOff)
{
    AnimationControl control(nullptr, &timers, 10);
    control.AddRange(3, 4, 4);
    control.SetAnimation(3);
    control.Play();
    control.speed = 3.0f;
    Run(control, 5, 0.1f);
    // A range of the single frame 4 shows frame 4 twice with no blend, however far time runs.
    ExpectFrames(control, 4, 4, 0.0f);

    AnimationControl flat(nullptr, &timers, 10);
    AnimationControlProbe::SetInterpolate(flat, false);
    flat.speed = 2.5f;
    flat.Play();
    Run(flat, 4, 0.25f);
    // 0.625 frames per update for four updates reaches 2.5; with interpolation off, frame 2 is
    // shown alone and not rounded up to 3.
    EXPECT_EQ(flat.GetFirstFrame(), 2u);
    EXPECT_EQ(flat.GetSecondFrame(), 3u);
    EXPECT_EQ(flat.GetBlend(), 0.0f);
}

TEST_F(AnimationControlTest, UnknownRangeIsStoredAsFrameZero)
{
    AnimationControl control(nullptr, &timers, 10);
    control.SetAnimation(42);
    control.time = 5.0f;
    Still(control);
    ExpectFrames(control, 0, 0, 0.0f);
    // Stored as (0, 0): adding it now changes nothing.
    control.AddRange(42, 2, 8);
    control.time = 3.0f;
    Still(control);
    ExpectFrames(control, 0, 0, 0.0f);
}

TEST_F(AnimationControlTest, SetLastFrameShowsTheLastPose)
{
    AnimationControl control(nullptr, &timers, 10);
    control.AddRange(5, 2, 6);
    control.SetAnimation(5);
    control.SetLastFrame();
    Still(control);
    // The time is placed just below the end of the four-frame range 2..6, so frame 5 is blended
    // almost fully into 6.
    ExpectFrames(control, 5, 6, 0.9999f);
}

TEST_F(AnimationControlTest, CopiesAndRanges)
{
    AnimationControl source(nullptr, &timers, 10);
    source.AddRange(1, 2, 5);
    source.SetAnimation(1);
    source.speed = 4.0f;
    source.repeat = true;
    source.time = 1.5f;
    source.Play();
    // Range 2..5 at time 1.5 gives position 3.5, shown as frames 3 and 4 with blend 0.5.
    Still(source);

    AnimationControl other(nullptr, &timers, 12);
    // The frame counts differ (12 against 10), and the copy is expected to leave the target as
    // constructed.
    other.CopyFrom(source);
    EXPECT_EQ(other.GetCurrentRangeId(), -1);
    EXPECT_FALSE(other.IsPlaying());
    EXPECT_EQ(other.speed, 0.0f);

    AnimationControl same(nullptr, &timers, 10);
    same.CopyFrom(source);
    AnimationControl copied(source);
    for (AnimationControl* control : {&same, &copied})
    {
        EXPECT_EQ(control->GetCurrentRangeId(), 1);
        EXPECT_TRUE(control->IsPlaying());
        EXPECT_TRUE(control->repeat);
        EXPECT_EQ(control->speed, 4.0f);
        ExpectFrames(*control, 3, 4, 0.5f);
        Still(*control);
        // With frameTime zero, an update on a copy keeps the copied pose even though it is
        // playing.
        ExpectFrames(*control, 3, 4, 0.5f);
    }

    // Range 1 is redefined while it is selected; the source is expected to keep the bounds it had.
    source.AddRange(1, 0, 9);
    Still(source);
    ExpectFrames(source, 3, 4, 0.5f);
}

TEST_F(AnimationControlTest, StartAfterRandomDelayPicksAPositionInTheRange)
{
    AnimationControl control(nullptr, &timers, 10);
    control.AddRange(1, 0, 4);
    control.SetAnimation(1);
    for (int attempt = 0; attempt < 50; ++attempt)
    {
        control.StartAfterRandomDelay();
        EXPECT_GE(control.time, 0.0f);
        // Each draw must fall inside the range 0..4, below its end.
        EXPECT_LT(control.time, 4.0f);
    }
    EXPECT_FALSE(control.IsPlaying());
}

TEST_F(AnimationControlTest, RepeatLimitAndDelayWaitOnTheFirstFrame)
{
    AnimationControl limited(nullptr, &timers, 5);
    limited.repeat = true;
    AnimationControlProbe::SetRepeatLimit(limited, 2);
    limited.speed = 10.0f;
    limited.Play();
    // Ten frames per second against a wrap length of 4 frames: four updates finish the first
    // repeat.
    Run(limited, 4, 0.1f);
    EXPECT_EQ(limited.GetRepeatsDone(), 1u);
    Run(limited, 3, 0.1f);
    EXPECT_TRUE(limited.IsPlaying());
    // The eighth update finishes the second repeat, which uses up the limit of 2.
    Run(limited, 1, 0.1f);
    // The limit is used up and no delay is set: stop on the first frame.
    ExpectFrames(limited, 0, 1, 0.0f);
    EXPECT_FALSE(limited.IsPlaying());
    // Playing again starts a fresh count: the whole limit plays once more.
    limited.Play();
    EXPECT_EQ(limited.GetRepeatsDone(), 0u);
    Run(limited, 4, 0.1f);
    EXPECT_EQ(limited.GetRepeatsDone(), 1u);
    EXPECT_TRUE(limited.IsPlaying());
    Run(limited, 4, 0.1f);
    EXPECT_FALSE(limited.IsPlaying());

    AnimationControl delayed(nullptr, &timers, 5);
    delayed.repeat = true;
    AnimationControlProbe::SetDelays(delayed, 0.95f, 0.95f);
    delayed.speed = 10.0f;
    delayed.Play();
    // The delay has to run out before time moves.
    Run(delayed, 5, 0.1f);
    EXPECT_EQ(delayed.time, 0.0f);
    EXPECT_TRUE(delayed.IsPlaying());
    Run(delayed, 7, 0.1f);
    // The test expects twelve updates in all to put time at 3, one frame short of the wrap at 4.
    EXPECT_FLOAT_EQ(delayed.time, 3.0f);
    // The end draws a new delay and waits on the first frame.
    Run(delayed, 1, 0.1f);
    ExpectFrames(delayed, 0, 1, 0.0f);
    EXPECT_TRUE(delayed.IsPlaying());
    // Equal minimum and maximum make the newly drawn delay exactly 0.95 s.
    EXPECT_NEAR(AnimationControlProbe::DelayRemaining(delayed), 0.95f, 1e-4f);
}

// Damaged or extreme input: no hang, no division by zero, frames inside the range.
TEST_F(AnimationControlTest, ExtremeInputStaysInRange)
{
    struct Case
    {
        std::string name;
        std::uint32_t frameCount;
        bool repeat;
        float speed;
        float time;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"frame count 0", 0, true, 10.0f, 0.5f},
        {"frame count 0 once", 0, false, 10.0f, 0.0f},
        {"negative time", 10, false, 0.0f, -3.0f},
        {"negative time repeating", 10, true, 0.0f, -3.0f},
        {"negative speed", 10, true, -5.0f, 2.0f},
        {"huge time repeating", 10, true, 0.0f, 1e30f},
        {"huge speed repeating", 10, true, 1e30f, 0.0f},
        {"infinite time repeating", 10, true, 0.0f, inf},
        {"NaN time repeating", 10, true, 0.0f, std::numeric_limits<float>::quiet_NaN()},
        {"NaN time once", 10, false, 0.0f, std::numeric_limits<float>::quiet_NaN()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AnimationControl control(nullptr, &timers, c.frameCount);
        control.repeat = c.repeat;
        control.speed = c.speed;
        control.time = c.time;
        control.Play();
        timers.frameTime = 0.1f;
        for (int step = 0; step < 5; ++step)
        {
            control.Update();
            // The max keeps a frame count of 0 from wrapping the last index around to 0xFFFFFFFF.
            const std::uint32_t last = std::max<std::uint32_t>(c.frameCount, 1) - 1;
            EXPECT_LE(control.GetFirstFrame(), last);
            EXPECT_LE(control.GetSecondFrame(), last);
            EXPECT_TRUE(std::isfinite(control.GetBlend()));
            EXPECT_GE(control.GetBlend(), 0.0f);
            EXPECT_LT(control.GetBlend(), 1.0f);
        }
    }
}

TEST_F(AnimationControlTest, FarPastTheRangeCountsEveryRepeat)
{
    AnimationControl control(nullptr, &timers, 10);
    control.repeat = true;
    // 900004.5 is exactly representable as a float, so it should wrap 100000 times to 4.5 and not
    // lose the half frame.
    control.time = 9.0f * 100000.0f + 4.5f;
    Still(control);
    ExpectFrames(control, 4, 5, 0.5f);
    EXPECT_EQ(control.GetRepeatsDone(), 100000u);
}

TEST_F(AnimationControlTest, WholeFrameRangeOfTheLargestCount)
{
    // The largest uint32 count: frames 12 and 13 are expected back unchanged, with no overflow in
    // the range arithmetic.
    AnimationControl control(nullptr, &timers, 0xFFFFFFFFu);
    control.time = 12.0f;
    Still(control);
    ExpectFrames(control, 12, 13, 0.0f);
}

} // namespace
} // namespace OrvaneEngine
