/*
 * Checks the Engine's own duties rather than its subsystems. These are how the full name shows the
 * version, falling back to the engine's own name for an empty title, copying the settings, and the
 * exit request with its log line. They also cover the optional sleep per frame, the frame clock
 * read in Update and the log footer written last. The rest cover ownership of the COM platform,
 * the multimedia timer period and seeding the random generator from the tick count. Several tests
 * swap in fake clocks or record calls through the win32 test hooks, and TearDown puts the sleep
 * and timer hooks back.
 */
#include "engine/Engine.h"
#include "engine/core/MessageManager.h"
#include "engine/core/Random.h"
#include "engine/core/TimerManager.h"
#include "platform/win32/Com.h"
#include "platform/win32/testing/ComHooks.h"
#include "platform/win32/testing/MultimediaTimerHooks.h"
#include "platform/win32/testing/SleepHooks.h"
#include "platform/win32/testing/TickCountHooks.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/gtest/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace OrvaneEngine;

namespace
{

class EngineTest : public corvellan::test::EngineTestFixture
{
protected:
    // Resets only the sleep and multimedia timer hooks; tests that fix the tick count reset it
    // themselves.
    void TearDown() override
    {
        win32::testing::ResetSleep();
        win32::testing::ResetMultimediaTimer();
    }
};

TEST_F(EngineTest, FullNameShowsVersionAsHundreds)
{
    // The version is an integer in hundredths: 103 shows as 1.03, 5 as 0.05 and 1200 as 12.00,
    // always with two decimals.
    const struct
    {
        std::int32_t version;
        const char* expected;
    } cases[] = {{103, "Test 1.03"}, {67, "Test 0.67"}, {5, "Test 0.05"}, {100, "Test 1.00"}, {1200, "Test 12.00"}};
    for (const auto& c : cases)
    {
        settings.version = c.version;
        Engine engine(settings);
        EXPECT_EQ(engine.GetFullName(), c.expected) << c.version;
    }
}

TEST_F(EngineTest, EmptyTitleFallsBackToEngineNameAndLogName)
{
    settings.title.clear();
    settings.version = 999;
    {
        Engine engine(settings);
        // With an empty title the name falls back to the engine's own, and the version shown is
        // 0.67, not the 999 set above.
        EXPECT_EQ(engine.GetFullName(), "Orvane Engine 0.67");
    }
    // The log file takes its name from the same fallback, so it is read from Orvane Engine.html.
    auto page = corvellan::test::ReadFileText(folder.Join("Orvane Engine.html"));
    ASSERT_TRUE(page.has_value());
    EXPECT_NE(page->find("<TITLE>Orvane Engine Log</TITLE>"), std::string::npos);
}

TEST_F(EngineTest, SettingsAreCopied)
{
    Engine engine(settings);
    // Changing the fixture's settings after construction must not reach the engine, which holds
    // its own copy.
    settings.title = "Changed";
    EXPECT_EQ(engine.settings->title, "Test");
    EXPECT_NE(engine.settings.get(), &settings);
}

TEST_F(EngineTest, RequestExitIsImmediateAndLoggedAtTheNextFrame)
{
    Engine engine(settings);
    EXPECT_FALSE(engine.IsExiting());
    // One frame first, so that any messages from start-up are already counted in before.
    engine.Frame(0);
    const int before = engine.messageManager->GetMessageCount();

    engine.RequestExit(1);
    EXPECT_TRUE(engine.IsExiting());
    // The exit line is written by the frame after the request, and it adds exactly one message at
    // level 0.
    engine.Frame(0);
    ASSERT_EQ(engine.messageManager->GetMessageCount(), before + 1);
    const LogMessage last = engine.messageManager->GetMessage(static_cast<std::uint32_t>(before));
    EXPECT_EQ(last.level, 0u);
    EXPECT_EQ(last.text, "\nExiting...\n\n");
}

TEST_F(EngineTest, FrameSleepsOnlyWhenAsked)
{
    Engine engine(settings);
    // From here on each Sleep call is recorded instead of performed.
    win32::testing::SetSleepRecording(true);
    engine.Frame(0);
    EXPECT_TRUE(win32::testing::GetSleepCalls().empty());
    // Frame's argument is the number of milliseconds to sleep: 0 makes no call, while 7 makes a
    // single Sleep(7).
    engine.Frame(7);
    EXPECT_EQ(win32::testing::GetSleepCalls(), std::vector<std::uint32_t>{7});
}

TEST_F(EngineTest, UpdateAdvancesTheFrameClockAndEmptiesTheList)
{
    // A fake millisecond clock: the first Update reads 1000 and, after the 40 ms advance, the
    // second reads 1040.
    win32::testing::SetFakeMilliseconds(1000);
    Engine engine(settings);
    engine.Update();
    win32::testing::AdvanceFakeMilliseconds(40);
    // Logged between the two Updates, so the count of 0 afterwards shows that Update empties the
    // message list.
    engine.messageManager->Message("during the frame");
    engine.Update();
    // 40 ms between the two Updates gives a frame time of 0.04 seconds.
    EXPECT_NEAR(engine.timerManager->frameTime, 0.04f, 1e-6f);
    EXPECT_EQ(engine.messageManager->GetMessageCount(), 0);
}

TEST_F(EngineTest, FooterIsTheLastThingWritten)
{
    {
        Engine engine(settings);
        engine.Update();
        engine.Frame(0);
    }
    auto page = corvellan::test::ReadFileText(folder.Join("Test.html"));
    ASSERT_TRUE(page.has_value());
    // These closing tags must end the page, so nothing may be written after the footer during
    // destruction.
    const std::string tail = "</FONT></FONT></BODY></HTML>";
    ASSERT_GE(page->size(), tail.size());
    EXPECT_EQ(page->substr(page->size() - tail.size()), tail);
    EXPECT_NE(page->find("Test Log end: "), std::string::npos);
}

TEST_F(EngineTest, OnlyTheFirstStartOnAThreadOwnsThePlatform)
{
    {
        // The first engine on the thread starts COM, records that it owns it and stops it on
        // destruction.
        Engine engine(settings);
        EXPECT_TRUE(engine.comInitialized);
        EXPECT_TRUE(win32::testing::IsPlatformStarted());
    }
    EXPECT_FALSE(win32::testing::IsPlatformStarted());

    // Someone else on this thread started the platform first: the engine
    // does not own it and leaves it running.
    ASSERT_EQ(win32::CoInitialize(nullptr), 0);
    {
        Engine engine(settings);
        EXPECT_FALSE(engine.comInitialized);
    }
    EXPECT_TRUE(win32::testing::IsPlatformStarted());
    win32::CoUninitialize();
    EXPECT_FALSE(win32::testing::IsPlatformStarted());
}

TEST_F(EngineTest, TimerPeriodLastsAsLongAsTheEngine)
{
    // Reset again here so the begin and end counts only reflect this engine.
    win32::testing::ResetMultimediaTimer();
    {
        Engine engine(settings);
        EXPECT_EQ(win32::testing::GetTimerPeriodBegins().size(), 1u);
        EXPECT_TRUE(win32::testing::GetTimerPeriodEnds().empty());
    }
    EXPECT_EQ(win32::testing::GetTimerPeriodEnds().size(), 1u);
}

TEST_F(EngineTest, SeedsTheRandomGeneratorWithTheTickCount)
{
    win32::testing::SetFixedTickCount(1234);
    // The first value after seeding with 1234 is what the engine's seeding from the fixed tick
    // count must reproduce.
    SeedRandom(1234);
    const int expected = Random();
    // Reseeding with another value makes the later match come from the engine's own seeding, not
    // from the line above.
    SeedRandom(0);
    {
        Engine engine(settings);
        EXPECT_EQ(Random(), expected);
    }
    // The fixed tick count is put back by the test itself because TearDown does not reset it.
    win32::testing::ResetTickCount();
}

} // namespace
