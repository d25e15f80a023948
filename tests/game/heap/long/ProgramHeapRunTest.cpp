// The program's heap as the program sets it up at its start, through a game
// on the built data set: steady frames on the welcome dialog, the main menu,
// the stage map, a level and the map's totem game ask the system for no
// memory and give none back (no brk, mmap, munmap, madvise or mremap from
// the game's thread), and a change to the main menu or to a level gives back
// what the heap holds free, so that the new screen keeps no more resident
// than it uses. A heap that shrinks and grows again every frame costs a
// dozen system calls and their page faults a frame, which no count of the
// program's own allocations shows. The calls are seen by the kernel as they
// are made (win32::testing::WatchSystemMemoryCalls): the heap's own calls
// pass through no wrapper a test could replace. Only the game's thread is
// judged: the loading worker, the sound thread and the GL driver's threads
// have their own reasons to map memory. The run is made headless and again
// on an X server (HeapRunOnAnXServer), where the window layer's X driver and
// the GL driver's presents take their own part of the game thread's frame.
//
// Only a judged screen's frames are drawn in full: from the frame it is shown
// through its settling, its hand-backs and its steady frames. The walk between
// (the name typed, the tutorial, a level won, the way to the totem game) is
// judged by nothing and runs under the drawing seam, which makes every call
// into GL but fills no pixel, most of a frame's time. The GL driver takes and
// gives back its own blocks as it fills, so a screen drawn in full from its
// shown frame on has them in play wherever its calls are counted and its
// hand-backs measured; what the change to full drawing asks of the heap
// falls in the settling, which waits for the game's thread to go quiet as it
// does after any change of screen.
#include "game/menus/GUIMenuWindow.h"
#include "platform/d3d7/testing/DrawingSeam.h"
#include "platform/win32/ProgramHeap.h"
#include "platform/win32/testing/EventPush.h"
#include "platform/win32/testing/SystemMemoryCalls.h"
#include "tests/support/game/GameRun.h"
#include "tests/support/game/PlayerSteps.h"
#include "tests/support/game/RunPlaces.h"
#include "tests/support/level/LevelScripts.h"
#include "tests/support/test_game/TestGameFolders.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace corvellan::test
{
namespace
{

namespace wt = win32::testing;
using namespace std::chrono_literals;

// A stretch of frames without a call from the game's thread, with no
// hand-back of the change of screen still due, before the steady frames are
// counted: the screen has settled and given back what it gives back.
constexpr std::uint32_t QuietFrames = 30;
// The frames a screen may take to settle: 20 s at 1/60 s.
constexpr std::uint32_t SettleLimit = 1200;
constexpr std::uint32_t SettleStep = 16;

// A block a frame takes and gives back, as the GL driver's draws do on an X
// server (a few blocks of 64 KiB a draw): larger than the free room the heap
// keeps between its blocks on the menus, so it comes from the heap's top and
// goes back there, below the mapping threshold. With a trim point under it,
// every frame would cut the top and grow it again. In the program's own heap
// the driver's blocks lie at the top; in this test's, its own earlier work
// leaves room lower down that serves them, so the block stands in for them.
constexpr std::size_t FrameBlockBytes = 3584 * 1024;

void TakeAndGiveBackAFrameBlock()
{
    // Through a volatile pointer: a block nothing reads may be left out
    // together with its free.
    void* volatile block = std::malloc(FrameBlockBytes);
    std::free(block);
}

// 1/60 s, 1/30 s and an irregular step, each run twice: a first frame at a
// new step may size a buffer once.
const std::vector<std::vector<std::uint32_t>>& SteadySteps()
{
    static const std::vector<std::vector<std::uint32_t>> steps = {
        std::vector<std::uint32_t>(20, 16),
        std::vector<std::uint32_t>(10, 33),
        {16, 40, 17, 5, 33, 90, 16, 16, 61, 20, 3, 33, 17, 45, 16},
    };
    return steps;
}

// The heap's memory that is resident but holds nothing in use, in bytes,
// and how much of it a full hand-back cannot reach: the ends of each free
// chunk up to its pages' bounds, and the top's last page. Both -1 when the
// heap's pages could not be read.
struct ResidentFree
{
    std::int64_t bytes = 0;
    std::int64_t unreachable = 0;
};

ResidentFree MeasureResidentFree()
{
    const struct mallinfo2 info = mallinfo2();
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t start = (end - info.arena) & ~(page - 1);
    // Room for the residency of a heap of 4 GiB, made once: a measure that
    // allocated would change what it measures.
    static std::vector<unsigned char> pages(std::size_t{1} << 20);
    const std::size_t count = (end - start + page - 1) / page;
    ResidentFree measured;
    if (count > pages.size() || mincore(reinterpret_cast<void*>(start), end - start, pages.data()) != 0)
        return ResidentFree{-1, -1};
    std::int64_t resident = 0;
    for (std::size_t i = 0; i < count; ++i)
        resident += (pages[i] & 1) != 0 ? static_cast<std::int64_t>(page) : 0;
    measured.bytes = resident - static_cast<std::int64_t>(info.uordblks);
    measured.unreachable = static_cast<std::int64_t>((info.ordblks + info.smblks + 1) * 2 * page);
    return measured;
}

// Follows the game's thread's calls frame by frame, from the hook that runs
// before each frame is drawn.
class HeapWatch
{
public:
    explicit HeapWatch(GameRun& run_) : run(run_), gameThread(wt::GetCurrentThreadId())
    {
        // What the watch needs is made now: calls of its own would count.
        calls.reserve(4096);
        handBacks.reserve(256);
        MeasureResidentFree();
        seen = wt::GetSystemMemoryCallCount();
    }

    void OnFrame()
    {
        ++frame;
        TakeAndGiveBackAFrameBlock();
        const Mirabel::GUIMenuWindow* mainMenu = ExposedGame::Menu(run.Game().mainMenuWindow);
        // The main menu and the level are judged from the frame they are
        // shown, before they settle: drawn in full from there.
        if (mainMenu == nullptr || !mainMenu->IsOpen())
            menuShown = 0;
        else if (menuShown == 0)
            menuShown = DrawInFullFrom(frame);
        if (!run.Game().gameLogic)
            levelShown = 0;
        else if (levelShown == 0)
            levelShown = DrawInFullFrom(frame);

        if (ReadCalls())
            handBacks.push_back({frame, MeasureResidentFree()});
    }

    // Runs frames until the screen, shown since `shownFrame`, has given back
    // what it holds free (when `givesBack`) and then called nothing for a
    // while; then counts the calls of its steady frames. Empty when it made
    // none and gave back what it should. Drawn in full throughout, then the
    // walk on draws nothing again.
    std::string SettleAndCount(std::uint32_t shownFrame, bool givesBack)
    {
        DrawInFullFrom(frame);
        std::string report = SettleAndCountInFull(shownFrame, givesBack);
        inFull.reset();
        return report;
    }

    std::uint32_t MenuShown() const { return menuShown; }
    std::uint32_t LevelShown() const { return levelShown; }
    // The first frame after the ones counted so far.
    std::uint32_t Frame() const { return frame + 1; }

private:
    struct HandBack
    {
        std::uint32_t frame = 0;
        ResidentFree residentFree;
    };

    std::uint32_t DrawInFullFrom(std::uint32_t shownFrame)
    {
        if (!inFull)
            inFull.emplace(d3d7::testing::Drawing::InFull);
        return shownFrame;
    }

    std::string SettleAndCountInFull(std::uint32_t shownFrame, bool givesBack)
    {
        std::string report;
        if (shownFrame == 0)
            return "the screen was not seen shown";
        std::uint32_t frames = 0;
        for (;; ++frames)
        {
            const bool quiet = frame - lastCall >= QuietFrames && run.Game().freeMemoryCountdown == 0;
            if (quiet && (!givesBack || HandedBackSince(shownFrame)))
                break;
            if (frames == SettleLimit)
                return quiet ? "nothing given back in " + std::to_string(frames) + " frames"
                             : "still calling after " + std::to_string(frames) + " frames: " + lastCallText;
            run.Frame(SettleStep);
            // Measured as the frame ends, right after a hand-back it made.
            if (ReadCalls())
                handBacks.push_back({frame, MeasureResidentFree()});
        }
        for (const HandBack& handBack : handBacks)
            if (handBack.frame > shownFrame && handBack.residentFree.unreachable < 0)
                report += "the heap's pages could not be read after the hand-back at frame " +
                          std::to_string(handBack.frame) + "\n";
            else if (handBack.frame > shownFrame && handBack.residentFree.bytes > handBack.residentFree.unreachable)
                report += "after the hand-back at frame " + std::to_string(handBack.frame) + ", " +
                          std::to_string(handBack.residentFree.bytes) + " bytes free and resident in the heap (" +
                          std::to_string(handBack.residentFree.unreachable) + " cannot go back)\n";

        for (const std::vector<std::uint32_t>& steps : SteadySteps())
            for (int pass = 0; pass < 2; ++pass)
            {
                ReadCalls();
                const std::uint64_t before = gameThreadCalls;
                for (const std::uint32_t step : steps)
                    run.Frame(step);
                ReadCalls();
                if (pass == 1 && gameThreadCalls != before)
                    report += std::to_string(gameThreadCalls - before) + " calls in " + std::to_string(steps.size()) +
                              " steady frames from " + std::to_string(steps.front()) + " ms on, the last " +
                              lastCallText + "\n";
            }
        if (lost)
            report += "calls were made faster than they could be held\n";
        return report;
    }

    // Takes in the calls made since the last look; true when the game's
    // thread gave memory back among them.
    bool ReadCalls()
    {
        const std::uint64_t now = wt::GetSystemMemoryCallCount();
        if (!wt::GetSystemMemoryCalls(seen, now, calls))
            lost = true;
        seen = now;
        bool gaveBack = false;
        for (const wt::SystemMemoryCall& call : calls)
        {
            // The heap's end moves by brk, whichever thread moved it.
            const bool lowersBreak = call.kind == wt::SystemMemoryCall::Kind::Brk && heapEnd != 0 &&
                                     call.arguments[0] != 0 && call.arguments[0] < heapEnd;
            if (call.kind == wt::SystemMemoryCall::Kind::Brk && call.arguments[0] != 0)
                heapEnd = call.arguments[0];
            if (call.thread != gameThread)
                continue;
            ++gameThreadCalls;
            lastCall = frame;
            lastCallText = wt::Describe(call);
            // What the heap gives back: its top cut off, or the pages of its
            // free chunks handed back in place. Mappings of their own
            // (big blocks, bulk pictures) come and go with their blocks.
            gaveBack = gaveBack || lowersBreak ||
                       (call.kind == wt::SystemMemoryCall::Kind::Advise &&
                        (call.arguments[2] == MADV_DONTNEED || call.arguments[2] == MADV_FREE));
        }
        return gaveBack;
    }

    bool HandedBackSince(std::uint32_t shownFrame) const
    {
        return !handBacks.empty() && handBacks.back().frame > shownFrame;
    }

    GameRun& run;
    const std::int32_t gameThread;
    std::uint64_t seen = 0;
    std::uint64_t heapEnd = reinterpret_cast<std::uintptr_t>(sbrk(0));
    std::vector<wt::SystemMemoryCall> calls;
    std::uint32_t frame = 0;
    std::uint32_t lastCall = 0;
    std::uint64_t gameThreadCalls = 0;
    std::string lastCallText;
    std::uint32_t menuShown = 0;
    std::uint32_t levelShown = 0;
    std::vector<HandBack> handBacks;
    bool lost = false;
    // Nothing filled between the judged stretches, whatever the environment
    // asks.
    const d3d7::testing::DrawingSeam walk{d3d7::testing::Drawing::Nothing};
    std::optional<d3d7::testing::DrawingSeam> inFull;
};

TEST(ProgramHeapRunTest, SteadyFramesLeaveTheHeapAloneAndAChangeOfScreenGivesBack)
{
    // As the program's entry does, before anything else runs.
    win32::SetUpProgramHeap();
    ASSERT_EQ(wt::WatchSystemMemoryCalls(), "");

    TestGameFolders folders(false);
    ASSERT_TRUE(RunPlaces::UseTwoShortStages(folders));
    GameRun run(600s);
    PlayerSteps player(run);
    HeapWatch watch(run);
    run.beforeDraw = [&] { watch.OnFrame(); };
    std::string welcome = "not reached";
    std::string menu = "not reached";
    std::string map = "not reached";
    std::string level = "not reached";
    std::string totem = "not reached";
    LevelRun won;

    // Before the name is typed: the empty entry shows only its blinking caret.
    run.Then(
        "welcome screen open for the heap", [&] { return ExposedGame::IsSettled(run.Game().welcomeWindow); },
        [&] { welcome = watch.SettleAndCount(watch.Frame(), false); });
    player.FirstStart("Ann", [&] { menu = watch.SettleAndCount(watch.MenuShown(), true); });
    player.StartFromMainMenu([&] { map = watch.SettleAndCount(watch.Frame(), false); });
    player.PassTutorial();
    player.WaitForLevel(u"1-1", [&] { level = watch.SettleAndCount(watch.LevelShown(), true); });
    player.WinLevel(won);
    player.ContinueAfterLevel();
    player.WaitForTotemTurn([&] {
        totem = watch.SettleAndCount(watch.Frame(), false);
        wt::PushQuit();
    });
    run.Play();

    ASSERT_EQ(run.Pending(), "") << "\n" << run.Trace();
    EXPECT_EQ(welcome, "") << "welcome dialog";
    EXPECT_EQ(menu, "") << "main menu";
    EXPECT_EQ(map, "") << "stage map";
    EXPECT_EQ(level, "") << "level";
    EXPECT_EQ(totem, "") << "totem game";
}

} // namespace
} // namespace corvellan::test
