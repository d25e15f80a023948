/*
 * Tests that the timers a TimerManager hands out read elapsed seconds and leave paused spans out,
 * on either clock. They also check how the manager reuses freed slots, and how Update clamps
 * frameTime while counting frames per real second. A fake millisecond clock and a fake nanosecond
 * performance counter replace the platform clocks. Each test moves the fakes forward, then reads
 * timers or calls Update. TimerManagerProbe reads the manager's private slot table and its fpsTime
 * so slot placement and the per-second accumulator can be asserted.
 */
#include "engine/core/Timer.h"
#include "engine/core/TimerManager.h"
#include "platform/win32/testing/MultimediaTimerHooks.h"
#include "platform/win32/testing/PerformanceCounterHooks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace OrvaneEngine
{

// Reads what the manager keeps to itself.
class TimerManagerProbe
{
public:
    // Linear scan of the slot table comparing held pointers. The index found is the slot the
    // manager placed the timer in.
    static std::uint32_t SlotOf(const TimerManager& manager, const Timer* timer)
    {
        for (std::size_t index = 0; index < manager.slots.size(); ++index)
        {
            if (manager.slots[index].get() == timer)
                return static_cast<std::uint32_t>(index);
        }
        // A nonfatal failure lets the test carry on. Returning ~0u then makes any slot comparison
        // by the caller fail as well.
        ADD_FAILURE() << "timer not held";
        return ~0u;
    }
    static std::size_t SlotCount(const TimerManager& manager) { return manager.slots.size(); }
    static std::size_t ActiveCount(const TimerManager& manager) { return manager.activeSlots.size(); }
    // Seconds gathered toward the next frames-per-second count, with the whole seconds already
    // counted taken off.
    static float FpsTime(const TimerManager& manager) { return manager.fpsTime; }
};

namespace
{

// Both clocks stand still until a test moves them, always together.
class TimerTest : public ::testing::Test
{
protected:
    // Each test starts from reset hooks and from both fakes at the same instant: 100000 ms, and
    // the same span in counter nanoseconds.
    void SetUp() override
    {
        win32::testing::ResetMultimediaTimer();
        win32::testing::ResetPerformanceCounter();
        win32::testing::SetFakeMilliseconds(100000);
        win32::testing::SetFakeCounter(100000 * nanosecondsPerMillisecond);
    }
    void TearDown() override
    {
        win32::testing::ResetMultimediaTimer();
        win32::testing::ResetPerformanceCounter();
    }

    // Moves both fakes by the same span, so whichever clock a timer or the frame clock reads sees
    // the same elapsed time.
    static void AdvanceMilliseconds(std::uint32_t milliseconds)
    {
        win32::testing::AdvanceFakeMilliseconds(milliseconds);
        win32::testing::AdvanceFakeCounter(std::int64_t{milliseconds} * nanosecondsPerMillisecond);
    }

    static constexpr std::int64_t nanosecondsPerMillisecond = 1000000;
};

// The bool parameter is passed to CreateTimer, or to SetTimerCapsFail in the frame test, so each
// case runs once per clock setting.
class TimerClockTest : public TimerTest, public ::testing::WithParamInterface<bool>
{
};

// A second pause must not restart the paused span, and a second resume must not drop running time.
// Trace: 1000 ms running gives 1.0. 500+500 ms paused keeps it at 1.0. 200+100 ms running gives
// 1.3.
TEST_P(TimerClockTest, PausingTwiceOrResumingARunningTimerChangesNothing)
{
    TimerManager manager;
    Timer* timer = manager.CreateTimer(0.0f, GetParam());

    AdvanceMilliseconds(1000);
    timer->SetPaused(false);
    EXPECT_NEAR(timer->GetTime(), 1.0f, 1e-5f);

    EXPECT_FALSE(timer->IsPaused());

    timer->SetPaused(true);
    AdvanceMilliseconds(500);
    timer->SetPaused(true);
    EXPECT_TRUE(timer->IsPaused());
    AdvanceMilliseconds(500);
    EXPECT_NEAR(timer->GetTime(), 1.0f, 1e-5f);

    timer->SetPaused(false);
    AdvanceMilliseconds(200);
    timer->SetPaused(false);
    EXPECT_FALSE(timer->IsPaused());
    AdvanceMilliseconds(100);
    EXPECT_NEAR(timer->GetTime(), 1.3f, 1e-5f);
}

// 2000 ms running plus 1000 ms after resuming reads 3.0 s; the 5000 ms paused in between count for
// nothing.
TEST_P(TimerClockTest, APauseIsExcludedFromLaterReadings)
{
    TimerManager manager;
    Timer* timer = manager.CreateTimer(0.0f, GetParam());

    AdvanceMilliseconds(2000);
    timer->SetPaused(true);
    AdvanceMilliseconds(5000);
    timer->SetPaused(false);
    AdvanceMilliseconds(1000);
    EXPECT_NEAR(timer->GetTime(), 3.0f, 1e-5f);
}

// Reset both sets the reading and unpauses, so the 3000 ms spent paused before it are gone. One
// second later the reading is 3.5.
TEST_P(TimerClockTest, ResetSetsTheReadingAndRunsAPausedTimer)
{
    TimerManager manager;
    Timer* timer = manager.CreateTimer(7.0f, GetParam());
    EXPECT_NEAR(timer->GetTime(), 7.0f, 1e-5f);

    timer->SetPaused(true);
    AdvanceMilliseconds(3000);
    timer->Reset(2.5f);
    EXPECT_FALSE(timer->IsPaused());
    EXPECT_NEAR(timer->GetTime(), 2.5f, 1e-5f);
    AdvanceMilliseconds(1000);
    EXPECT_NEAR(timer->GetTime(), 3.5f, 1e-5f);
}

// Each 250 ms frame is clamped to a frameTime of 0.1. fps stays 0 until the fourth frame brings
// the real total to 1.0 s. fpsTime then falls back to about 0, which shows one second is taken off
// rather than the sum kept.
TEST_P(TimerClockTest, FourFramesOfAQuarterSecondCountFourFramesPerSecond)
{
    win32::testing::SetTimerCapsFail(GetParam());
    TimerManager manager;
    for (int frame = 1; frame <= 4; ++frame)
    {
        AdvanceMilliseconds(250);
        manager.Update();
        EXPECT_FLOAT_EQ(manager.frameTime, 0.1f) << "frame " << frame;
        EXPECT_EQ(manager.fps, frame < 4 ? 0u : 4u) << "frame " << frame;
    }
    EXPECT_NEAR(TimerManagerProbe::FpsTime(manager), 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(BothClocks, TimerClockTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& clock) {
                             // Names the instances after the clock the parameter selects, so a
                             // failure report says which clock failed.
                             return clock.param ? "PerformanceCounter" : "Milliseconds";
                         });

TEST_F(TimerTest, MillisecondReadingsAreRightAcrossTheClocksWrapAround)
{
    // 0xFFFFFF00 lies 256 ms below the 32-bit wrap, so the 512 ms advance crosses it. The reading
    // must still come from the unsigned difference: 0.512.
    win32::testing::SetFakeMilliseconds(0xFFFFFF00u);
    TimerManager manager;
    Timer* timer = manager.CreateTimer(0.0f, false);
    win32::testing::AdvanceFakeMilliseconds(512);
    EXPECT_FLOAT_EQ(timer->GetTime(), 0.512f);

    timer->SetPaused(true);
    // The 256 ms pause runs entirely past the wrap and must still be left out of the reading.
    win32::testing::AdvanceFakeMilliseconds(0x100);
    timer->SetPaused(false);
    EXPECT_FLOAT_EQ(timer->GetTime(), 0.512f);
}

TEST_F(TimerTest, FreedSlotsAreReusedLastFreedFirst)
{
    TimerManager manager;
    Timer* first = manager.CreateTimer(0.0f, false);
    Timer* second = manager.CreateTimer(0.0f, false);
    Timer* third = manager.CreateTimer(0.0f, false);
    const std::uint32_t firstSlot = TimerManagerProbe::SlotOf(manager, first);
    const std::uint32_t secondSlot = TimerManagerProbe::SlotOf(manager, second);
    const std::uint32_t thirdSlot = TimerManagerProbe::SlotOf(manager, third);
    EXPECT_EQ(secondSlot, firstSlot + 1);
    EXPECT_EQ(thirdSlot, secondSlot + 1);

    // Slot of second is freed before the slot of first, so first's slot is on top and is reused
    // first. Releasing nullptr must change nothing.
    manager.ReleaseTimer(second);
    manager.ReleaseTimer(first);
    manager.ReleaseTimer(nullptr);

    Timer* fourth = manager.CreateTimer(0.0f, false);
    Timer* fifth = manager.CreateTimer(0.0f, false);
    Timer* sixth = manager.CreateTimer(0.0f, false);
    EXPECT_EQ(TimerManagerProbe::SlotOf(manager, fourth), firstSlot);
    EXPECT_EQ(TimerManagerProbe::SlotOf(manager, fifth), secondSlot);
    // With both freed slots taken, the next timer is appended after third, and third stays put.
    EXPECT_EQ(TimerManagerProbe::SlotOf(manager, sixth), thirdSlot + 1);
    EXPECT_EQ(TimerManagerProbe::SlotOf(manager, third), thirdSlot);
}

// Releasing a timer that belongs to another manager must neither delete it
// (its owner still uses and deletes it) nor disturb this manager's slots.
TEST_F(TimerTest, ReleasingATimerTheManagerDoesNotHoldDoesNothing)
{
    TimerManager owner;
    TimerManager other;
    Timer* foreign = owner.CreateTimer(0.0f, false);
    Timer* own = other.CreateTimer(0.0f, false);
    const std::size_t slots = TimerManagerProbe::SlotCount(other);
    const std::size_t active = TimerManagerProbe::ActiveCount(other);

    other.ReleaseTimer(foreign);

    EXPECT_EQ(TimerManagerProbe::SlotCount(other), slots);
    EXPECT_EQ(TimerManagerProbe::ActiveCount(other), active);
    // own was the last timer created, so it holds the last slot. The next timer is appended right
    // after it, which shows nothing was freed.
    EXPECT_EQ(TimerManagerProbe::SlotOf(other, own), slots - 1);
    Timer* next = other.CreateTimer(0.0f, false);
    EXPECT_EQ(TimerManagerProbe::SlotOf(other, next), slots);

    AdvanceMilliseconds(250);
    EXPECT_NEAR(foreign->GetTime(), 0.25f, 1e-5f);
    // Slot 0 of every manager holds its frame timer, so the first timer created lands in slot 1.
    EXPECT_EQ(TimerManagerProbe::SlotOf(owner, foreign), 1u);
}

// Worked trace. The first Update measures 300 ms, clamps to 0.1 and leaves 0.3 in fpsTime. Adding
// 500 ms gives 0.8. A 0.2 ms frame is clamped up to 0.001, yet fpsTime takes the real 0.8002. A 0
// ms frame also reads 0.001. Then 50 ms gives 0.8502. The final 250 ms makes 1.1002: fps becomes
// 6, the number of Updates in that second, and 0.1002 carries over.
TEST_F(TimerTest, FrameTimeIsClampedWhileTheSecondCountsRealTime)
{
    // The performance counter resolves the sub-millisecond frame.
    win32::testing::SetTimerCapsFail(true);
    TimerManager manager;

    // The first frame measures the whole start-up.
    win32::testing::AdvanceFakeCounter(300000000);
    manager.Update();
    EXPECT_FLOAT_EQ(manager.frameTime, 0.1f);

    struct Step
    {
        std::int64_t nanoseconds;
        float frameTime;
        float fpsTime;
        std::uint32_t fps;
    };
    const std::vector<Step> steps = {
        {500000000, 0.1f, 0.8f, 0},    {200000, 0.001f, 0.8002f, 0},  {0, 0.001f, 0.8002f, 0},
        {50000000, 0.05f, 0.8502f, 0}, {250000000, 0.1f, 0.1002f, 6},
    };
    for (const Step& step : steps)
    {
        win32::testing::AdvanceFakeCounter(step.nanoseconds);
        manager.Update();
        EXPECT_NEAR(manager.frameTime, step.frameTime, 1e-6f) << step.nanoseconds;
        EXPECT_NEAR(TimerManagerProbe::FpsTime(manager), step.fpsTime, 1e-5f) << step.nanoseconds;
        EXPECT_EQ(manager.fps, step.fps) << step.nanoseconds;
    }
}

// With timer caps failing, only the counter drives the frame clock. 50 ms on the millisecond clock
// alone yields just the lower clamp, and no timer period is begun or ended.
TEST_F(TimerTest, WithoutTimerCapsTheFrameClockRunsOnTheCounterAndNoPeriodIsRaised)
{
    win32::testing::SetTimerCapsFail(true);
    {
        TimerManager manager;
        manager.Update();
        win32::testing::AdvanceFakeMilliseconds(50);
        manager.Update();
        EXPECT_FLOAT_EQ(manager.frameTime, 0.001f);
        win32::testing::AdvanceFakeCounter(50000000);
        manager.Update();
        EXPECT_FLOAT_EQ(manager.frameTime, 0.05f);
    }
    EXPECT_TRUE(win32::testing::GetTimerPeriodBegins().empty());
    EXPECT_TRUE(win32::testing::GetTimerPeriodEnds().empty());
}

// A timer period of 1 is begun in the constructor and ended in the destructor. Meanwhile the frame
// clock follows the millisecond clock and ignores counter-only advances.
TEST_F(TimerTest, WithTimerCapsThePeriodIsRaisedForTheManagersLife)
{
    {
        TimerManager manager;
        EXPECT_EQ(win32::testing::GetTimerPeriodBegins(), std::vector<std::uint32_t>{1});
        EXPECT_TRUE(win32::testing::GetTimerPeriodEnds().empty());

        // The frame clock is the millisecond clock.
        manager.Update();
        win32::testing::AdvanceFakeCounter(50000000);
        manager.Update();
        EXPECT_FLOAT_EQ(manager.frameTime, 0.001f);
        win32::testing::AdvanceFakeMilliseconds(50);
        manager.Update();
        EXPECT_NEAR(manager.frameTime, 0.05f, 1e-6f);
    }
    EXPECT_EQ(win32::testing::GetTimerPeriodBegins(), std::vector<std::uint32_t>{1});
    EXPECT_EQ(win32::testing::GetTimerPeriodEnds(), std::vector<std::uint32_t>{1});
}

// 100 timers plus the frame timer fill 101 slots. Releasing every third one, indices 0 to 99,
// frees 34. The second CreateTimer argument alternates over the flag TimerClockTest passes. No
// clock moves, so every reading stays the value a timer was created with.
TEST_F(TimerTest, ManyTimersKeepTheirSlotsAndReadingsAndAreDeletedWithTheManager)
{
    TimerManager manager;
    std::vector<Timer*> timers;
    for (int i = 0; i < 100; ++i)
        timers.push_back(manager.CreateTimer(static_cast<float>(i), i % 2 == 0));
    std::vector<std::uint32_t> slots;
    for (const Timer* timer : timers)
        slots.push_back(TimerManagerProbe::SlotOf(manager, timer));
    std::vector<std::uint32_t> freed;
    for (std::size_t i = 0; i < timers.size(); i += 3)
    {
        manager.ReleaseTimer(timers[i]);
        freed.push_back(slots[i]);
    }
    ASSERT_EQ(freed.size(), 34u);
    std::vector<Timer*> later;
    for (int i = 0; i < 10; ++i)
        later.push_back(manager.CreateTimer(100.0f + static_cast<float>(i), false));

    // The new timers fill the slots freed last, and nothing grows.
    EXPECT_EQ(TimerManagerProbe::SlotCount(manager), 101u);
    // 101 held minus 34 released plus 10 new gives 77 active timers in slots that did not grow.
    EXPECT_EQ(TimerManagerProbe::ActiveCount(manager), 101u - 34u + 10u);
    for (std::size_t i = 0; i < later.size(); ++i)
    {
        // Last freed comes out first, so later[0] takes the slot of index 99, later[1] that of
        // index 96, and so on down the list.
        EXPECT_EQ(TimerManagerProbe::SlotOf(manager, later[i]), freed[freed.size() - 1 - i]) << i;
        EXPECT_FLOAT_EQ(later[i]->GetTime(), 100.0f + static_cast<float>(i));
    }
    // The kept timers are where they were and read what they were made with.
    for (std::size_t i = 0; i < timers.size(); ++i)
    {
        if (i % 3 == 0)
            continue;
        EXPECT_EQ(TimerManagerProbe::SlotOf(manager, timers[i]), slots[i]) << i;
        EXPECT_FLOAT_EQ(timers[i]->GetTime(), static_cast<float>(i)) << i;
    }
    // Whatever is still held at the end is deleted with the manager; the
    // sanitizer build sees any leak or double delete.
}

// The frame timer is an ordinary timer in slot 0, so pausing it also stops the frame clock. The 50
// ms spent paused yield only the 0.001 minimum. After resuming, 20 ms read as 0.02.
TEST_F(TimerTest, TheFrameClockReadsTheManagersFrameTimer)
{
    TimerManager manager;
    Timer* frameTimer = manager.GetFrameTimer();
    ASSERT_NE(frameTimer, nullptr);
    EXPECT_EQ(TimerManagerProbe::SlotOf(manager, frameTimer), 0u);
    EXPECT_FALSE(frameTimer->IsPaused());

    manager.Update();
    AdvanceMilliseconds(50);
    EXPECT_NEAR(frameTimer->GetTime(), 0.05f, 1e-5f);
    manager.Update();
    EXPECT_NEAR(manager.frameTime, 0.05f, 1e-5f);

    // Frozen frame timer, frozen frame clock: only the lower clamp is left.
    frameTimer->SetPaused(true);
    AdvanceMilliseconds(50);
    manager.Update();
    EXPECT_FLOAT_EQ(manager.frameTime, 0.001f);
    frameTimer->SetPaused(false);
    AdvanceMilliseconds(20);
    manager.Update();
    EXPECT_NEAR(manager.frameTime, 0.02f, 1e-5f);
}

} // namespace
} // namespace OrvaneEngine
