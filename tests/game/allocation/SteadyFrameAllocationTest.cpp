// A steady frame of the real game on the built data set allocates nothing
// from the heap and writes nothing to the log: the main menu once it has
// settled, the stage map waiting for its start, a level being played once its
// panel is up, and the map's totem game waiting for its first turn. Counted
// through the replaced operator new over whole
// frames at the game's usual steps; a frame that allocates churns the heap
// sixty times a second for as long as the screen stays open. How much of a
// music stream a frame finds played follows the sound device's own clock,
// so a list sized by it must have its room before the first frame. The game
// is cut to stages of one level each, so that winning the first level brings
// the totem game.
#include "platform/win32/testing/EventPush.h"
#include "tests/support/allocation/AllocationCount.h"
#include "tests/support/game/GameRun.h"
#include "tests/support/game/PlayerSteps.h"
#include "tests/support/game/RunPlaces.h"
#include "tests/support/level/LevelScripts.h"
#include "tests/support/test_game/TestGameFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace corvellan::test
{
namespace
{

using namespace std::chrono_literals;

struct FrameSteps
{
    const char* name;
    std::vector<std::uint32_t> milliseconds;
};

// 1/60 s, 1/30 s and an irregular step, each run after a settling pass of the
// same steps (a first frame at a new step may size a buffer once).
const std::vector<FrameSteps>& Steps()
{
    static const std::vector<FrameSteps> steps = {
        {"1/60 s", std::vector<std::uint32_t>(20, 16)},
        {"1/30 s", std::vector<std::uint32_t>(10, 33)},
        {"irregular", {16, 40, 17, 5, 33, 90, 16, 16, 61, 20, 3, 33, 17, 45, 16}},
    };
    return steps;
}

// Each kind of step's allocations on the game's thread, after its settling
// pass, and what it wrote to the log: every entry is a write to the disk, so
// a steady frame logs nothing. The run's own reading of the shown texts is
// left out: it is the test's, not the game's.
std::string CountSteadyFrames(GameRun& run, const TestGameFolders& folders)
{
    std::string report;
    const std::function<void()> readTexts = std::exchange(run.Game().afterWindowUpdates, nullptr);
    for (const FrameSteps& steps : Steps())
    {
        for (const std::uint32_t step : steps.milliseconds)
            run.Frame(step);
        const std::string logBefore = folders.LogText();
        const long before = ThreadAllocationCount();
        for (const std::uint32_t step : steps.milliseconds)
            run.Frame(step);
        const long made = ThreadAllocationCount() - before;
        const std::string logAfter = folders.LogText();
        if (made != 0)
            report += std::string(steps.name) + ": " + std::to_string(made) + " allocations in " +
                      std::to_string(steps.milliseconds.size()) + " frames\n";
        if (logAfter != logBefore)
            report += std::string(steps.name) + ": logged \"" +
                      (logAfter.size() > logBefore.size() ? logAfter.substr(logBefore.size()) : logAfter) + "\"\n";
    }
    run.Game().afterWindowUpdates = readTexts;
    return report;
}

TEST(SteadyFrameAllocationTest, MenuMapLevelAndTotemFramesAllocateNothing)
{
    TestGameFolders folders(false);
    ASSERT_TRUE(RunPlaces::UseTwoShortStages(folders));

    GameRun run(400s);
    PlayerSteps player(run);
    std::string menu = "not reached";
    std::string map = "not reached";
    std::string level = "not reached";
    std::string totem = "not reached";
    LevelRun won;

    player.FirstStart("Ann", [&] { menu = CountSteadyFrames(run, folders); });
    player.StartFromMainMenu([&] { map = CountSteadyFrames(run, folders); });
    player.PassTutorial();
    player.WaitForLevel(u"1-1", [&] { level = CountSteadyFrames(run, folders); });
    player.WinLevel(won);
    player.ContinueAfterLevel();
    player.WaitForTotemTurn([&] {
        totem = CountSteadyFrames(run, folders);
        win32::testing::PushQuit();
    });
    run.Play();

    ASSERT_EQ(run.Pending(), "") << "\n" << run.Trace();
    EXPECT_EQ(menu, "") << "main menu";
    EXPECT_EQ(map, "") << "stage map";
    EXPECT_EQ(level, "") << "level";
    EXPECT_EQ(totem, "") << "totem game";
}

} // namespace
} // namespace corvellan::test
