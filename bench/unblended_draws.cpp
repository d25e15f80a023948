// What the device saves by drawing unblended what blending could not change
// (an opaque texture, opaque colours, factors that take the whole source) and
// by dropping the fragments of alpha zero that blending would leave as they
// were: the real game's steady frame on a screen against a bare replay of the
// same frame drawn the plain way, every draw blended whole as the game asked.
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
// shows the saving apart from the rest of the game's frame (the dropped clear
// fragments only in part: the replay's textures are of its own making). Paired rounds of
// as many frames on each side, in turns; the figure is process CPU (every
// thread) per frame, and the ratios game / plain replay and replay as drawn /
// plain replay.
#include "bench/support/ChildProcess.h"
#include "bench/support/FrameProcesses.h"
#include "bench/support/FrameRounds.h"
#include "bench/support/PairedRounds.h"
#include "engine/Engine.h"
#include "engine/core/TimerManager.h"
#include "platform/d3d7/testing/D3D7Hooks.h"
#include "platform/d3d7/testing/frames/FrameCapture.h"
#include "platform/win32/testing/EventPush.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/engine/BackBuffer.h"
#include "tests/support/game/GameRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

using corvellan::bench::ChildProcess;
using corvellan::bench::FrameRounds;
using corvellan::bench::GameFrameMilliseconds;
using corvellan::bench::GameScreen;
using corvellan::bench::PairedRounds;
using corvellan::bench::Ready;
using corvellan::bench::ReplayProcess;
using corvellan::bench::WarmUpFrames;
namespace frames = d3d7::testing::frames;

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
    run.Frame(GameFrameMilliseconds);
    frames::Frame frame = frames::EndCapture();
    d3d7::testing::BlendEveryDraw(false);
    return frame;
}

// The game's process: run to the screen, settle, compare the scene drawn both
// ways, take a frame down as drawn and one drawn the plain way, say "ready",
// serve rounds.
int GameProcess(const ChildProcess::Line& line, GameScreen screen, const std::string& asDrawnPath,
                const std::string& plainPath)
{
    const std::string build = std::filesystem::path(CORVELLAN_DATA_PACK).parent_path().parent_path().string();
    const bool served = corvellan::bench::PlayToScreen(line, build, screen, [&](corvellan::test::GameRun& run) {
        for (int i = 0; i < WarmUpFrames; ++i)
            run.Frame(GameFrameMilliseconds);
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
        corvellan::bench::ServeFrames(line, [&] { run.Frame(GameFrameMilliseconds); });
        win32::testing::PushQuit();
    });
    return served ? 0 : 1;
}

void UnblendedDraws(benchmark::State& state)
{
    const auto screen = static_cast<GameScreen>(state.range(0));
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
    FrameRounds rounds({&game, &plain, &asDrawn});
    for (auto _ : state)
    {
        if (!rounds.Round(frameCount))
        {
            state.SkipWithError("a side ended during the rounds");
            return;
        }
        state.SetIterationTime(rounds.LastProcess(0) * frameCount / 1e6);
    }
    for (const ChildProcess* side : {&game, &plain, &asDrawn})
        side->Ask("quit", answer);
    state.counters["project_us"] = rounds.Process(0);
    state.counters["floor_us"] = rounds.Process(1);
    state.counters["ratio"] = rounds.Ratio(0, 1);
    // The device's saving alone: the frame as drawn against the plain one, both replayed.
    state.counters["replay_as_drawn_us"] = rounds.Process(2);
    state.counters["replay_ratio"] = rounds.Ratio(2, 1);
    // The thread that draws: the game's logic and the GL calls, or the GL
    // calls alone; the rest is GL's own threads (and the game's sound).
    state.counters["project_drawing_thread_us"] = rounds.Thread(0);
    state.counters["floor_drawing_thread_us"] = rounds.Thread(1);
    state.counters["draws"] = draws;
    state.counters["unblended_draws"] = unblended;
    state.counters["differing_pixels"] = differing;
    state.counters["textures"] = textures;
}

[[maybe_unused]] const bool registered = [] {
    const struct
    {
        const char* name;
        GameScreen screen;
        std::int64_t frames, rounds;
    } cases[] = {{"MainMenu/smoke", GameScreen::MainMenu, 2, PairedRounds::SmokeRounds},
                 {"MainMenu", GameScreen::MainMenu, 20, PairedRounds::FullRounds},
                 {"StageMap", GameScreen::StageMap, 20, PairedRounds::FullRounds}};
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
