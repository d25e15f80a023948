/*
 * Runs inside the child processes of the frame benchmarks. ServeFrames is the command loop both
 * kinds of child share: it times calls of a frame callback against the process and thread CPU
 * clocks and answers each command with one line. PlayToScreen drives the real game from a first
 * start to a chosen screen and hands control there to a callback, which serves rounds through
 * ServeFrames. ReplayProcess loads a taken-down frame, opens a bare window sized from its
 * viewports, warms up, says "ready" and then serves. Ready is the parent's check of a child's
 * first line.
 */
#include "bench/support/FrameProcesses.h"

#include "bench/support/ResidentParts.h"
#include "bench/support/StartDevice.h"
#include "game/menus/GUIContinueGameLogicWindow.h"
#include "game/menus/GUIGameLogicMenuExitWindow.h"
#include "game/menus/GUIGameLogicMenuWindow.h"
#include "game/menus/GUIMainMenuWindow.h"
#include "platform/d3d7/testing/frames/BareProgram.h"
#include "platform/win32/testing/EventPush.h"
#include "tests/support/common/ScopedEnvironment.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/game/GameRun.h"
#include "tests/support/game/PlayerSteps.h"
#include "tests/support/test_game/TestGameFolders.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace corvellan::bench
{

namespace frames = d3d7::testing::frames;
using namespace std::chrono_literals;

namespace
{

// Converts the clock's seconds and nanoseconds to microseconds; for example, 2 s and 500000 ns
// give 2000500.
double CpuMicroseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Level 1-1 played a while at 1/60 s a frame, then left through the in-game
// menu's way to the main menu and its question; `act` runs on the main menu
// or, after its START and the question's continue, on the map.
void LeaveLevelFor(test::GameRun& run, test::PlayerSteps& player, GameScreen screen, const std::function<void()>& act)
{
    // The level runs LevelPlayedBeforeLeaving frames of the fake clock's 16 ms step (360 frames,
    // about 5.76 s of game time) before Escape opens the in-game menu.
    player.WaitForLevel(u"", [&run] {
        for (int i = 0; i < LevelPlayedBeforeLeaving; ++i)
            run.Frame(GameFrameMilliseconds);
        run.Key("Escape");
    });
    // Each Then acts only once its condition holds, so the presses follow in order: exit once the
    // menu has settled, then ok once the question has settled.
    run.Then(
           "in-game menu open", [&] { return test::ExposedGame::IsSettled(run.Game().gameLogicMenuWindow); },
           [&] { player.Press(run.Game().gameLogicMenuWindow, &Mirabel::GUIGameLogicMenuWindow::exitControl); })
        .Then(
            "question to leave the level open",
            [&] { return test::ExposedGame::IsSettled(run.Game().gameLogicMenuExitWindow); },
            [&] { player.Press(run.Game().gameLogicMenuExitWindow, &Mirabel::GUIGameLogicMenuExitWindow::okControl); });
    // For the main menu, the chain ends here and `act` runs once the main menu settles again.
    if (screen == GameScreen::MainMenuAfterLevel)
    {
        run.Then(
            "main menu open after the level", [&] { return test::ExposedGame::IsSettled(run.Game().mainMenuWindow); },
            act);
        return;
    }
    run.Then(
           "main menu open for START after the level",
           [&] { return test::ExposedGame::IsSettled(run.Game().mainMenuWindow); },
           [&] { player.PressMainMenu(Mirabel::GUIMainMenuWindow::Start); })
        .Then(
            "continue question or map open",
            [&] {
                // After START, either the continue question or the map's start window may come up.
                // Either one ends the wait, but only the question needs a press before the map
                // waits.
                return test::ExposedGame::IsSettled(run.Game().continueGameLogicWindow) ||
                       test::ExposedGame::IsSettled(run.Game().startGameLogicWindow);
            },
            [&] {
                if (test::ExposedGame::IsSettled(run.Game().continueGameLogicWindow))
                    player.Press(run.Game().continueGameLogicWindow,
                                 &Mirabel::GUIContinueGameLogicWindow::continueControl);
            });
    run.Then(
        "map open after the level", [&] { return player.MapWaits(); }, act);
}

} // namespace

void ServeFrames(const ChildProcess::Line& line, const std::function<void()>& frame,
                 const std::function<std::string(const std::string&)>& other)
{
    std::string command;
    while (line.Read(command) && command != "quit")
    {
        if (command.rfind("frames ", 0) == 0)
        {
            // "frames " is 7 characters, so the rest is the count; std::stoi throws on text that
            // is not a number. A count of 0 or less runs no frame and reports only the clocks' own
            // cost.
            const int count = std::stoi(command.substr(7));
            // The clocks are read right before and right after the loop, so only the frame() calls
            // are measured. For example, the reply could be "1200.000000 950.000000" (process,
            // thread).
            const double process = CpuMicroseconds(CLOCK_PROCESS_CPUTIME_ID);
            const double thread = CpuMicroseconds(CLOCK_THREAD_CPUTIME_ID);
            for (int i = 0; i < count; ++i)
                frame();
            line.Write(std::to_string(CpuMicroseconds(CLOCK_PROCESS_CPUTIME_ID) - process) + " " +
                       std::to_string(CpuMicroseconds(CLOCK_THREAD_CPUTIME_ID) - thread));
        }
        else if (command == "memory")
            line.Write(ResidentParts::Read().Line());
        else
            line.Write(other ? other(command) : "?");
    }
}

bool PlayToScreen(const ChildProcess::Line& line, const std::string& installPath, GameScreen screen,
                  const std::function<void(test::GameRun&)>& atScreen)
{
    // A temporary HOME and a user registry that names the install path make every run a first
    // start on that data set.
    test::TempFolder home("corvellan-bench-home");
    test::ScopedEnvironment homeVariable("HOME", home.Path());
    test::TestGameFolders folders(false);
    if (!folders.WriteUserRegistry("InstallPath=" + installPath + "\n"))
    {
        line.Write("no registry");
        return false;
    }
    // `served` tells whether `act` ever ran, that is, whether the screen was reached.
    // StartDevice's result tells only whether a device opened.
    bool served = false;
    const bool started = StartDevice([&] {
        test::GameRun run(600s);
        test::PlayerSteps player(run);
        const auto act = [&] {
            served = true;
            atScreen(run);
        };
        // Each deeper screen runs the earlier steps without a callback and hands `act` only to its
        // last step.
        if (screen == GameScreen::MainMenu)
            player.FirstStart("Bench", act);
        else
        {
            player.FirstStart("Bench");
            if (screen == GameScreen::StageMap)
                player.StartFromMainMenu(act);
            else
            {
                player.StartFromMainMenu();
                player.PassTutorial();
                if (screen == GameScreen::Level)
                    player.WaitForLevel(u"", act);
                else
                    LeaveLevelFor(run, player, screen, act);
            }
        }
        run.Play();
        // Steps still pending when Play returns mean the screen was never reached; the step and
        // the trace go to stderr.
        if (!run.Pending().empty())
            std::fprintf(stderr, "The game stopped short: %s\n%s\n", run.Pending().c_str(), run.Trace().c_str());
    });
    // Written whenever `act` never ran, including when no device opened.
    if (!served)
        line.Write("no screen");
    return started && served;
}

std::pair<std::uint32_t, std::uint32_t> WindowSize(const frames::Frame& frame)
{
    // The extent is the largest x + width and y + height over all viewports. For example,
    // (0,0,800,600) and (100,50,200,100) give 800 x 600. A frame with no draws falls back to 1024
    // x 768.
    std::int32_t width = 0;
    std::int32_t height = 0;
    for (const frames::Draw& draw : frame.draws)
    {
        width = std::max(width, draw.states.viewport[0] + draw.states.viewport[2]);
        height = std::max(height, draw.states.viewport[1] + draw.states.viewport[3]);
    }
    if (width <= 0 || height <= 0)
        return {1024, 768};
    return {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

int ReplayProcess(const ChildProcess::Line& line, const std::string& framePath)
{
    frames::Frame frame;
    if (!frame.Load(framePath))
    {
        line.Write("no frame");
        return 1;
    }
    // A depth buffer is asked for only when at least one draw enables depth testing.
    const bool depth = std::any_of(frame.draws.begin(), frame.draws.end(),
                                   [](const frames::Draw& draw) { return draw.states.depthTest != 0; });
    const auto [width, height] = WindowSize(frame);
    frames::BareProgram bare;
    if (!bare.Open(width, height, depth))
    {
        line.Write("no window");
        return 1;
    }
    bare.MakeTextures(frame.textures);
    // WarmUpFrames (60) untimed replays run before "ready", so costs of first use fall outside the
    // timed rounds.
    for (int i = 0; i < WarmUpFrames; ++i)
        bare.Replay(frame);
    line.Write("ready");
    ServeFrames(
        line, [&] { bare.Replay(frame); },
        [&](const std::string& command) -> std::string {
            if (command != "load")
                return "?";
            if (!frame.Load(framePath))
                return "no frame";
            bare.MakeTextures(frame.textures);
            // Drawn once untimed, as the game drew it once when it was taken down.
            bare.Replay(frame);
            // The draw count goes back as a decimal line; for example, 412 draws answer "412".
            return std::to_string(frame.draws.size());
        });
    return 0;
}

bool Ready(const ChildProcess& child, const char* what, benchmark::State& state, std::string& answer)
{
    if (child.Hear(answer) && answer.rfind("ready", 0) == 0)
        return true;
    // An empty answer means the child closed its line without saying anything, so the skip reads,
    // for example, "replay: ended"; otherwise it passes on the child's own words, such as "replay:
    // no window".
    state.SkipWithError((std::string(what) + ": " + (answer.empty() ? "ended" : answer)).c_str());
    return false;
}

} // namespace corvellan::bench
