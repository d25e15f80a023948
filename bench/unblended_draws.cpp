// What the device saves by drawing unblended what blending could not change
// (an opaque texture, opaque colours, factors that take the whole source):
// the real game's steady frame on a screen against a bare replay of the same
// frame drawn the plain way, every draw blended as the game asked.
//
// The game runs whole in a process of its own (the framework's loop, the fake
// clock stepping 1/60 s a frame) to the main menu or on to the stage map.
// There its scene is drawn twice more without presenting, once as the device
// draws it and once with every draw blended as asked, and the two back
// buffers are compared pixel by pixel: the run fails on any difference. Then
// two frames are taken down as GL saw them (every draw with its texture,
// blend, depth, alpha and cull states and its corners in clip space, with the
// live GL textures): one as the device draws it, one drawn the plain way.
//
// Floor: a bare SDL2 + OpenGL 2.1 program in another process makes the same
// textures and replays the plain frame, one glDrawArrays a draw, then
// presents. A third process replays the frame as the device drew it, which
// shows the saving apart from the rest of the game's frame. Paired rounds of
// as many frames on each side, in turns; the figure is process CPU (every
// thread) per frame, and the ratios game / plain replay and replay as drawn /
// plain replay.
#include "bench/support/ChildProcess.h"
#include "bench/support/PairedRounds.h"
#include "bench/support/StartDevice.h"
#include "engine/Engine.h"
#include "engine/core/TimerManager.h"
#include "game/controls/GUIControl.h"
#include "game/menus/GUIIntroductionWindow.h"
#include "game/menus/GUIMainMenuWindow.h"
#include "platform/d3d7/testing/D3D7Hooks.h"
#include "platform/d3d7/testing/frames/BareProgram.h"
#include "platform/d3d7/testing/frames/FrameCapture.h"
#include "platform/win32/testing/EventPush.h"
#include "tests/support/common/ScopedEnvironment.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/engine/BackBuffer.h"
#include "tests/support/game/GameRun.h"
#include "tests/support/game/PlayerSteps.h"
#include "tests/support/test_game/TestGameFolders.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

using corvellan::bench::ChildProcess;
using corvellan::bench::PairedRounds;
using corvellan::test::ExposedGame;
namespace frames = d3d7::testing::frames;
using namespace std::chrono_literals;

constexpr std::uint32_t FrameMilliseconds = 16;
constexpr int WarmUpFrames = 60;

enum class Screen
{
    MainMenu,
    StageMap
};

double CpuMicroseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Serves "frames N" (the process CPU of N frames and that of the thread
// that draws them, in µs) until "quit" or the parent goes.
template <class Frame>
void Serve(const ChildProcess::Line& line, Frame&& frame)
{
    std::string command;
    while (line.Read(command) && command != "quit")
    {
        if (command.rfind("frames ", 0) != 0)
        {
            line.Write("?");
            continue;
        }
        const int count = std::stoi(command.substr(7));
        const double process = CpuMicroseconds(CLOCK_PROCESS_CPUTIME_ID);
        const double thread = CpuMicroseconds(CLOCK_THREAD_CPUTIME_ID);
        for (int i = 0; i < count; ++i)
            frame();
        line.Write(std::to_string(CpuMicroseconds(CLOCK_PROCESS_CPUTIME_ID) - process) + " " +
                   std::to_string(CpuMicroseconds(CLOCK_THREAD_CPUTIME_ID) - thread));
    }
}

// Pixels that differ between two reads of the back buffer (all of them when
// the sizes differ or a read failed).
std::uint64_t DifferingPixels(const corvellan::test::BackBuffer& a, const corvellan::test::BackBuffer& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.Width() == 0)
        return std::max<std::uint64_t>(1, std::uint64_t{a.Width()} * a.Height());
    std::uint64_t differing = 0;
    for (std::uint32_t y = 0; y < a.Height(); ++y)
        for (std::uint32_t x = 0; x < a.Width(); ++x)
        {
            const corvellan::test::Rgb p = a.Pixel(x, y);
            const corvellan::test::Rgb q = b.Pixel(x, y);
            differing += p.r != q.r || p.g != q.g || p.b != q.b ? 1 : 0;
        }
    return differing;
}

std::uint64_t BlendedDraws(const frames::Frame& frame)
{
    return static_cast<std::uint64_t>(std::count_if(frame.draws.begin(), frame.draws.end(),
                                                    [](const frames::Draw& draw) { return draw.states.blend != 0; }));
}

// The scene drawn again without presenting, as GL saw it and as it looks.
// The frame's time is held at zero meanwhile: a model's animation moves on
// by it at every drawing, and both drawings must show the same scene.
std::pair<frames::Frame, corvellan::test::BackBuffer> Redraw(corvellan::test::GameRun& run, bool blendEveryDraw)
{
    OrvaneEngine::TimerManager& timers = *run.Engine().timerManager;
    const float frameTime = std::exchange(timers.frameTime, 0.0f);
    d3d7::testing::BlendEveryDraw(blendEveryDraw);
    frames::BeginCapture();
    corvellan::test::BackBuffer picture = run.Grab();
    frames::Frame frame = frames::EndCapture();
    d3d7::testing::BlendEveryDraw(false);
    timers.frameTime = frameTime;
    return {std::move(frame), std::move(picture)};
}

// The next frame of the program as GL saw it.
frames::Frame Capture(corvellan::test::GameRun& run, bool blendEveryDraw)
{
    d3d7::testing::BlendEveryDraw(blendEveryDraw);
    frames::BeginCapture();
    run.Frame(FrameMilliseconds);
    frames::Frame frame = frames::EndCapture();
    d3d7::testing::BlendEveryDraw(false);
    return frame;
}

// The game's process: run to the screen, settle, compare the scene drawn both
// ways, take a frame down as drawn and one drawn the plain way, say "ready",
// serve rounds.
int GameProcess(const ChildProcess::Line& line, Screen screen, const std::string& asDrawnPath,
                const std::string& plainPath)
{
    corvellan::test::TempFolder home("corvellan-bench-home");
    corvellan::test::ScopedEnvironment homeVariable("HOME", home.Path());
    corvellan::test::TestGameFolders folders(false);
    const std::string build = std::filesystem::path(CORVELLAN_DATA_PACK).parent_path().parent_path().string();
    if (!folders.WriteUserRegistry("InstallPath=" + build + "\n"))
    {
        line.Write("no registry");
        return 1;
    }
    bool served = false;
    const auto atScreen = [&](corvellan::test::GameRun& run) {
        served = true;
        for (int i = 0; i < WarmUpFrames; ++i)
            run.Frame(FrameMilliseconds);
        const auto [redrawn, picture] = Redraw(run, false);
        const auto [redrawnPlain, plainPicture] = Redraw(run, true);
        const frames::Frame asDrawn = Capture(run, false);
        const frames::Frame plain = Capture(run, true);
        if (asDrawn.draws.empty() || plain.draws.empty() || !asDrawn.Save(asDrawnPath) || !plain.Save(plainPath))
        {
            line.Write("no frame");
            win32::testing::PushQuit();
            return;
        }
        const std::uint64_t unblended = BlendedDraws(redrawnPlain) - BlendedDraws(redrawn);
        line.Write("ready " + std::to_string(plain.draws.size()) + " " + std::to_string(redrawn.draws.size()) + " " +
                   std::to_string(redrawnPlain.draws.size()) + " " + std::to_string(unblended) + " " +
                   std::to_string(DifferingPixels(picture, plainPicture)) + " " +
                   std::to_string(plain.textures.size()));
        Serve(line, [&] { run.Frame(FrameMilliseconds); });
        win32::testing::PushQuit();
    };
    const bool started = corvellan::bench::StartDevice([&] {
        corvellan::test::GameRun run(600s);
        corvellan::test::PlayerSteps player(run);
        if (screen == Screen::MainMenu)
            player.FirstStart("Bench", [&] { atScreen(run); });
        else
        {
            player.FirstStart("Bench");
            run.Then(
                   "main menu open for START", [&] { return ExposedGame::IsSettled(player.Game().mainMenuWindow); },
                   [&] { player.PressMainMenu(Mirabel::GUIMainMenuWindow::Start); })
                .Repeat(
                    "introduction passed or map open",
                    [&] { return ExposedGame::IsSettled(player.Game().startGameLogicWindow); },
                    [&] {
                        if (ExposedGame::IsSettled(player.Game().introductionWindow))
                            player.Click(*player.Game().introductionWindow->continueControl);
                    })
                .Then(
                    "map waiting for its start", [&] { return player.MapWaits(); }, [&] { atScreen(run); });
        }
        run.Play();
        if (!run.Pending().empty())
            std::fprintf(stderr, "The game stopped short: %s\n%s\n", run.Pending().c_str(), run.Trace().c_str());
    });
    if (!served)
        line.Write("no screen");
    return started && served ? 0 : 1;
}

std::pair<std::uint32_t, std::uint32_t> WindowSize(const frames::Frame& frame)
{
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

// The bare replay's process.
int ReplayProcess(const ChildProcess::Line& line, const std::string& framePath)
{
    frames::Frame frame;
    if (!frame.Load(framePath))
    {
        line.Write("no frame");
        return 1;
    }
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
    for (int i = 0; i < WarmUpFrames; ++i)
        bare.Replay(frame);
    line.Write("ready");
    Serve(line, [&] { bare.Replay(frame); });
    return 0;
}

bool Ready(const ChildProcess& child, const char* what, benchmark::State& state, std::string& answer)
{
    if (child.Hear(answer) && answer.rfind("ready", 0) == 0)
        return true;
    state.SkipWithError((std::string(what) + ": " + (answer.empty() ? "ended" : answer)).c_str());
    return false;
}

void UnblendedDraws(benchmark::State& state)
{
    const auto screen = static_cast<Screen>(state.range(0));
    const int frameCount = static_cast<int>(state.range(1));
    std::signal(SIGPIPE, SIG_IGN);
    corvellan::test::TempFolder scratch("corvellan-bench-unblended");
    const std::string asDrawnPath = scratch.Join("as-drawn.bin");
    const std::string plainPath = scratch.Join("plain.bin");

    ChildProcess game(
        [&](const ChildProcess::Line& line) { return GameProcess(line, screen, asDrawnPath, plainPath); });
    std::string answer;
    if (!Ready(game, "the game", state, answer))
        return;
    std::istringstream said(answer.substr(5));
    double draws = 0;
    double drawsRedrawn = 0;
    double drawsRedrawnPlain = 0;
    double unblended = 0;
    double differing = 0;
    double textures = 0;
    said >> draws >> drawsRedrawn >> drawsRedrawnPlain >> unblended >> differing >> textures;
    if (drawsRedrawn != drawsRedrawnPlain || drawsRedrawn == 0)
    {
        state.SkipWithError("the scene drawn twice gave different draws");
        return;
    }
    if (differing != 0)
    {
        state.SkipWithError(("the scene drawn with every draw blended differs in " +
                             std::to_string(static_cast<std::uint64_t>(differing)) + " pixels")
                                .c_str());
        return;
    }
    ChildProcess plain([&](const ChildProcess::Line& line) { return ReplayProcess(line, plainPath); });
    if (!Ready(plain, "the plain replay", state, answer))
        return;
    ChildProcess asDrawn([&](const ChildProcess::Line& line) { return ReplayProcess(line, asDrawnPath); });
    if (!Ready(asDrawn, "the replay as drawn", state, answer))
        return;

    // The game, the plain replay and the replay as drawn, each round in
    // another order, so that a passing load falls on all three alike.
    const ChildProcess* sides[3] = {&game, &plain, &asDrawn};
    const std::string command = "frames " + std::to_string(frameCount);
    std::vector<double> times[3];
    std::vector<double> drawingThread[3];
    std::vector<double> ratios;
    std::vector<double> replayRatios;
    std::int64_t round = 0;
    for (auto _ : state)
    {
        double perFrame[3] = {0.0, 0.0, 0.0};
        for (int turn = 0; turn < 3; ++turn)
        {
            const int side = static_cast<int>((round + turn) % 3);
            std::string took;
            if (!sides[side]->Ask(command, took))
            {
                state.SkipWithError("a side ended during the rounds");
                return;
            }
            std::istringstream words(took);
            double process = 0.0;
            double thread = 0.0;
            words >> process >> thread;
            perFrame[side] = process / frameCount;
            times[side].push_back(perFrame[side]);
            drawingThread[side].push_back(thread / frameCount);
        }
        ++round;
        ratios.push_back(perFrame[1] > 0.0 ? perFrame[0] / perFrame[1] : 0.0);
        replayRatios.push_back(perFrame[1] > 0.0 ? perFrame[2] / perFrame[1] : 0.0);
        state.SetIterationTime(perFrame[0] * frameCount / 1e6);
    }
    for (const ChildProcess* side : sides)
        side->Ask("quit", answer);
    const auto median = [](std::vector<double> values) {
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
        return values[values.size() / 2];
    };
    state.counters["project_us"] = median(times[0]);
    state.counters["floor_us"] = median(times[1]);
    state.counters["ratio"] = median(ratios);
    // The device's saving alone: the frame as drawn against the plain one, both replayed.
    state.counters["replay_as_drawn_us"] = median(times[2]);
    state.counters["replay_ratio"] = median(replayRatios);
    // The thread that draws: the game's logic and the GL calls, or the GL
    // calls alone; the rest is GL's own threads (and the game's sound).
    state.counters["project_drawing_thread_us"] = median(drawingThread[0]);
    state.counters["floor_drawing_thread_us"] = median(drawingThread[1]);
    state.counters["draws"] = draws;
    state.counters["unblended_draws"] = unblended;
    state.counters["differing_pixels"] = differing;
    state.counters["textures"] = textures;
}

[[maybe_unused]] const bool registered = [] {
    const struct
    {
        const char* name;
        Screen screen;
        std::int64_t frames, rounds;
    } cases[] = {{"MainMenu/smoke", Screen::MainMenu, 2, PairedRounds::SmokeRounds},
                 {"MainMenu", Screen::MainMenu, 20, PairedRounds::FullRounds},
                 {"StageMap", Screen::StageMap, 20, PairedRounds::FullRounds}};
    for (const auto& entry : cases)
        benchmark::RegisterBenchmark(
            (std::string("RealProgram/CpuPerFrame_vs_ReplayEveryDrawBlended/") + entry.name).c_str(), UnblendedDraws)
            ->Args({static_cast<std::int64_t>(entry.screen), entry.frames})
            ->Iterations(entry.rounds)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
