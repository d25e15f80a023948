/*
 * Tests for GameLogicBase, which holds a level's state number, a level clock from the engine's
 * TimerManager, the stage and level records, a game counter and a ScoreKeeper. The fixture sets
 * the fake multimedia timer to 5000 ms before Start, so elapsed times are measured from a known
 * base. MakeLogic fills the two fixture-owned records and passes them by pointer, so a logic must
 * not outlive the fixture. TimerManagerProbe reads the manager's activeSlots so a test can count
 * timers held.
 */
#include "framework/GameLogicBase.h"
#include "engine/Engine.h"
#include "engine/core/MessageManager.h"
#include "engine/core/TimerManager.h"
#include "framework/LevelRecord.h"
#include "framework/ScoreKeeper.h"
#include "framework/StageRecord.h"
#include "platform/win32/testing/MultimediaTimerHooks.h"
#include "tests/support/gtest/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace OrvaneEngine
{

// How many timers the manager holds.
class TimerManagerProbe
{
public:
    // Slots in use; a living GameLogicBase holds one more than before it was made.
    static std::size_t ActiveCount(const TimerManager& manager) { return manager.activeSlots.size(); }
};

} // namespace OrvaneEngine

namespace
{

using GameFramework::GameLogicBase;

class GameLogicBaseTest : public corvellan::test::EngineTestFixture
{
protected:
    void SetUp() override
    {
        win32::testing::SetFakeMilliseconds(5000);
        Start();
    }
    void TearDown() override
    {
        Stop();
        win32::testing::ResetMultimediaTimer();
    }

    std::unique_ptr<GameLogicBase> MakeLogic(std::uint32_t stageIndex = 0, std::uint32_t levelIndex = 0)
    {
        stage.stageIndex = stageIndex;
        level.stageIndex = stageIndex;
        level.levelIndex = levelIndex;
        // Both records get the same stage index; the 4 comes back from GetGameCounter.
        return std::make_unique<GameLogicBase>(engine.get(), nullptr, &stage, &level, 4);
    }

    GameFramework::StageRecord stage;
    GameFramework::LevelRecord level;
};

TEST_F(GameLogicBaseTest, StateTransitionsFromAFreshLogic)
{
    using Step = std::function<void(GameLogicBase&)>;
    const struct
    {
        const char* calls;
        std::vector<Step> steps;
        std::int32_t state;
        bool changed;
        bool timerPaused;
    } cases[] = {
        {"(new)", {}, 0, false, true},
        {"SetState(0)", {[](GameLogicBase& l) { l.SetState(0); }}, 0, false, true},
        {"SetState(1)", {[](GameLogicBase& l) { l.SetState(1); }}, 1, true, true},
        {"SetState(1), clear, SetPaused(false)",
         {[](GameLogicBase& l) { l.SetState(1); }, [](GameLogicBase& l) { l.ClearStateChanged(); },
          [](GameLogicBase& l) { l.SetPaused(false); }},
         0,
         true,
         false},
        {"SetPaused(true) while running",
         {[](GameLogicBase& l) { l.SetState(0); }, [](GameLogicBase& l) { l.SetPaused(true); }},
         1,
         true,
         true},
        {"SetState(2), clear, SetPaused(true)",
         {[](GameLogicBase& l) { l.SetState(2); }, [](GameLogicBase& l) { l.ClearStateChanged(); },
          [](GameLogicBase& l) { l.SetPaused(true); }},
         2,
         false,
         true},
        {"SetState(3), clear, SetPaused(false)",
         {[](GameLogicBase& l) { l.SetState(3); }, [](GameLogicBase& l) { l.ClearStateChanged(); },
          [](GameLogicBase& l) { l.SetPaused(false); }},
         3,
         false,
         true},
        {"SetState(1), clear, PauseTimer(false)",
         {[](GameLogicBase& l) { l.SetState(1); }, [](GameLogicBase& l) { l.ClearStateChanged(); },
          [](GameLogicBase& l) { l.PauseTimer(false); }},
         1,
         false,
         false},
        {"SetState(1), PauseTimer(false)",
         {[](GameLogicBase& l) { l.SetState(1); }, [](GameLogicBase& l) { l.PauseTimer(false); }},
         1,
         true,
         false},
        {"running, PauseTimer(true)",
         {[](GameLogicBase& l) { l.PauseTimer(false); }, [](GameLogicBase& l) { l.PauseTimer(true); }},
         0,
         false,
         true},
    };
    // Each row gets a new logic so rows share nothing. From the rows: a fresh logic is in state 0
    // with its timer paused. Setting the current state marks no change. SetPaused moves only
    // between state 0 and state 1 and marks a change, leaving states 2 and 3 alone. PauseTimer
    // moves only the clock.
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.calls);
        std::unique_ptr<GameLogicBase> logic = MakeLogic();
        for (const Step& step : row.steps)
            step(*logic);
        EXPECT_EQ(logic->GetState(), row.state);
        EXPECT_EQ(logic->HasStateChanged(), row.changed);
        EXPECT_EQ(logic->IsTimerPaused(), row.timerPaused);
    }
}

TEST_F(GameLogicBaseTest, LevelClockStartsAtZeroAndRunsOnlyWhileRunning)
{
    std::unique_ptr<GameLogicBase> logic = MakeLogic();
    win32::testing::AdvanceFakeMilliseconds(2000);
    // Time passed before PauseTimer(false) is not counted.
    EXPECT_FLOAT_EQ(logic->GetElapsedTime(), 0.0f) << "paused until the game starts it";

    logic->PauseTimer(false);
    win32::testing::AdvanceFakeMilliseconds(1500);
    // 1500 ms while running reads as 1.5 s; the tolerance covers the float conversion.
    EXPECT_NEAR(logic->GetElapsedTime(), 1.5f, 1e-4f);

    logic->SetPaused(true);
    win32::testing::AdvanceFakeMilliseconds(3000);
    // 3000 ms while paused add nothing.
    EXPECT_NEAR(logic->GetElapsedTime(), 1.5f, 1e-4f);

    logic->SetPaused(false);
    win32::testing::AdvanceFakeMilliseconds(500);
    // Resuming adds only the new 500 ms: 1.5 s + 0.5 s = 2.0 s.
    EXPECT_NEAR(logic->GetElapsedTime(), 2.0f, 1e-4f);

    // After SetState(2) the clock stops at what it had reached.
    logic->SetState(2);
    win32::testing::AdvanceFakeMilliseconds(500);
    EXPECT_NEAR(logic->GetElapsedTime(), 2.0f, 1e-4f) << "a won level's time stands";
}

// The constructor logs a bare newline, then the indices plus one: stage index 2 and level index 11
// give "Loading level 3-12".
TEST_F(GameLogicBaseTest, LogsTheLevelNumbersCountedFromOne)
{
    const struct
    {
        std::uint32_t stageIndex;
        std::uint32_t levelIndex;
        const char* line;
    } cases[] = {{0, 0, "Loading level 1-1...\n"}, {2, 11, "Loading level 3-12...\n"}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.line);
        // Cleared first so the count holds only this logic's two messages.
        engine->messageManager->ClearMessages();
        std::unique_ptr<GameLogicBase> logic = MakeLogic(row.stageIndex, row.levelIndex);
        ASSERT_EQ(engine->messageManager->GetMessageCount(), 2);
        EXPECT_EQ(engine->messageManager->GetMessage(0).text, "\n");
        EXPECT_EQ(engine->messageManager->GetMessage(1).text, row.line);
        EXPECT_EQ(logic->GetLevelRecord(), &level);
        EXPECT_EQ(logic->GetStageRecord(), &stage);
        EXPECT_EQ(logic->GetGameCounter(), 4u);
    }
}

TEST_F(GameLogicBaseTest, ScoreGoesThroughTheKeeper)
{
    std::unique_ptr<GameLogicBase> logic = MakeLogic();
    EXPECT_EQ(logic->GetScore(), 0u);
    // With 25 points set for id 1, AddPoints(1, 2) brings GetScore to 50.
    logic->GetScoreKeeper()->SetPoints(1, 25);
    logic->GetScoreKeeper()->AddPoints(1, 2);
    EXPECT_EQ(logic->GetScore(), 50u);
    // SetScore writes through to the keeper rather than keeping a copy.
    logic->SetScore(7);
    EXPECT_EQ(logic->GetScoreKeeper()->GetScore(), 7u);
}

TEST_F(GameLogicBaseTest, DestructionHandsTheTimerBack)
{
    OrvaneEngine::TimerManager& timers = *engine->timerManager;
    const std::size_t before = OrvaneEngine::TimerManagerProbe::ActiveCount(timers);
    {
        std::unique_ptr<GameLogicBase> logic = MakeLogic();
        EXPECT_EQ(OrvaneEngine::TimerManagerProbe::ActiveCount(timers), before + 1);
    }
    EXPECT_EQ(OrvaneEngine::TimerManagerProbe::ActiveCount(timers), before);
}

} // namespace
