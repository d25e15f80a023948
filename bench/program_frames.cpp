// The real game's steady frames and its memory, on the built data set,
// against bare programs in the same run. The game runs whole in a process of
// its own (the framework's loop, the fake clock stepping 1/60 s a frame),
// from a first start to the main menu, or on through START, the
// introduction, the map and the tutorial to level 1-1. There one frame is
// taken down as GL saw it (every draw with its texture, blend, depth, alpha
// and cull states and its corners in clip space) with the live GL textures.
//
// Frames: a bare SDL2 + OpenGL 2.1 program in another process makes the same
// textures (sizes, formats, mip levels) and replays that frame, the same
// draws and states, one glDrawArrays a draw, then presents. Paired rounds of
// as many frames on each side, alternating; the figure is process CPU (every
// thread) per frame, and the ratio game / bare replay.
//
// Memory ("floor B"): a bare program holding what the game must hold there:
// the traced GL textures made the same way and drawn, the pack read whole,
// the pictures the texture manager keeps for restoring, a 32-bit picture of
// each texture that exists but was not drawn yet, three music rings of 1 MiB,
// the sound effects (the pack's WAV files) and a colour and depth buffer
// besides the window's; it draws every texture and replays the captured
// frame. Compared by resident memory after the rounds.
// Neither side changes the C library's settings.
#include "bench/support/ChildProcess.h"
#include "bench/support/PackDirectory.h"
#include "bench/support/PairedRounds.h"
#include "bench/support/StartDevice.h"
#include "engine/Engine.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureManager.h"
#include "engine/render/d3d7/Texture2D_D3D7.h"
#include "platform/d3d7/IDirectDrawSurface7.h"
#include "platform/d3d7/testing/frames/BareProgram.h"
#include "platform/d3d7/testing/frames/FrameCapture.h"
#include "platform/win32/testing/EventPush.h"
#include "tests/support/common/ResidentMemory.h"
#include "tests/support/common/ScopedEnvironment.h"
#include "tests/support/common/TempFolder.h"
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
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

using corvellan::bench::ChildProcess;
using corvellan::bench::PairedRounds;
namespace frames = d3d7::testing::frames;
using namespace std::chrono_literals;

constexpr std::uint32_t FrameMilliseconds = 16;
constexpr int WarmUpFrames = 60;

enum class Screen
{
    MainMenu,
    Level
};

double ProcessCpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Serves "frames N" (the process CPU of N frames, in µs) and "memory" until
// "quit" or the parent goes.
template <class Frame>
void Serve(const ChildProcess::Line& line, Frame&& frame)
{
    std::string command;
    while (line.Read(command) && command != "quit")
    {
        if (command.rfind("frames ", 0) == 0)
        {
            const int count = std::stoi(command.substr(7));
            const double start = ProcessCpuMicroseconds();
            for (int i = 0; i < count; ++i)
                frame();
            line.Write(std::to_string(ProcessCpuMicroseconds() - start));
        }
        else if (command == "memory")
            line.Write(std::to_string(corvellan::test::ResidentKiB()));
        else
            line.Write("?");
    }
}

// The pictures the texture manager keeps, and a 32-bit picture of each of its
// textures that GL does not hold yet (matched to the traced textures by size).
std::pair<std::uint64_t, std::uint64_t> Holdings(OrvaneEngine::Engine& engine)
{
    OrvaneEngine::TextureManager& manager = *engine.shaderManager->GetTextureManager();
    std::map<std::pair<std::int32_t, std::int32_t>, int> traced;
    for (const frames::TextureRecord& record : frames::LiveTextures())
        ++traced[{record.width, record.height}];
    std::vector<OrvaneEngine::Texture2D*> textures;
    manager.GetTextures(textures);
    std::uint64_t kept = 0;
    std::uint64_t pending = 0;
    const auto bytes = [](const OrvaneEngine::Image* image) {
        return image == nullptr ? std::uint64_t{0}
                                : std::uint64_t{image->GetWidth()} * image->GetHeight() * image->GetBitsPerPixel() / 8;
    };
    for (OrvaneEngine::Texture2D* texture : textures)
    {
        OrvaneEngine::Image* diffuse = nullptr;
        OrvaneEngine::Image* opacity = nullptr;
        bool loaded = false;
        if (manager.GetImages(texture, diffuse, opacity, loaded))
        {
            if (loaded)
            {
                delete diffuse;
                delete opacity;
            }
            else
                kept += bytes(diffuse) + bytes(opacity);
        }
        const auto* device = dynamic_cast<OrvaneEngine::Texture2D_D3D7*>(texture);
        if (device == nullptr || device->surface == nullptr)
            continue;
        const auto& desc = device->surface->GetDesc();
        const std::pair<std::int32_t, std::int32_t> size{static_cast<std::int32_t>(desc.width),
                                                         static_cast<std::int32_t>(desc.height)};
        if (auto found = traced.find(size); found != traced.end() && found->second > 0)
            --found->second;
        else
            pending += std::uint64_t{desc.width} * desc.height * 4;
    }
    return {kept, pending};
}

// The game's process: run to the screen, settle, take a frame down into
// `framePath`, say "ready", serve rounds, then answer "holdings".
int GameProcess(const ChildProcess::Line& line, Screen screen, const std::string& framePath)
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
        frames::BeginCapture();
        run.Frame(FrameMilliseconds);
        const frames::Frame frame = frames::EndCapture();
        if (frame.draws.empty() || !frame.Save(framePath))
        {
            line.Write("no frame");
            win32::testing::PushQuit();
            return;
        }
        line.Write("ready " + std::to_string(frame.draws.size()) + " " + std::to_string(frame.Triangles()) + " " +
                   std::to_string(frame.textures.size()));
        Serve(line, [&] { run.Frame(FrameMilliseconds); });
        const auto [kept, pending] = Holdings(run.Engine());
        line.Write(std::to_string(kept) + " " + std::to_string(pending));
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
            player.StartFromMainMenu();
            player.PassTutorial();
            player.WaitForLevel(u"", [&] { atScreen(run); });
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

// Bytes held and written through once, so that they are resident.
std::vector<std::uint8_t> Held(std::uint64_t bytes)
{
    std::vector<std::uint8_t> held(static_cast<std::size_t>(bytes));
    for (std::size_t i = 0; i < held.size(); ++i)
        held[i] = static_cast<std::uint8_t>(i * 13 + 1);
    return held;
}

// Floor B's process: its resident memory in KiB once it holds everything.
int FloorBProcess(const ChildProcess::Line& line, const std::string& framePath, std::uint64_t kept,
                  std::uint64_t pending, std::int64_t frameCount)
{
    frames::Frame frame;
    if (!frame.Load(framePath))
    {
        line.Write("no frame");
        return 1;
    }
    const auto [width, height] = WindowSize(frame);
    frames::BareProgram bare;
    if (!bare.Open(width, height, false) || !bare.AddColorAndDepthBuffer())
    {
        line.Write("no window");
        return 1;
    }
    bare.MakeTextures(frame.textures);
    std::vector<std::uint8_t> pack;
    {
        std::ifstream in(CORVELLAN_DATA_PACK, std::ios::binary);
        pack.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::uint64_t effects = 0;
    for (const corvellan::bench::PackRecord& record : corvellan::bench::ReadPackDirectory(CORVELLAN_DATA_PACK))
        if (record.name.size() > 4 && record.name.compare(record.name.size() - 4, 4, ".wav") == 0)
            effects += record.size;
    std::vector<std::vector<std::uint8_t>> holdings;
    holdings.push_back(Held(kept));
    holdings.push_back(Held(pending));
    holdings.push_back(Held(effects));
    for (int ring = 0; ring < 3; ++ring)
        holdings.push_back(Held(1u << 20));
    // Every texture in use, and the game's frame drawn as often as the game
    // drew it on that screen before its memory was read: the driver's memory
    // for drawing that frame (its bins, uploads and compiled states) is the
    // frame's as much as the game's.
    for (std::int64_t i = 0; i < frameCount; ++i)
    {
        if (i < WarmUpFrames)
            bare.DrawEveryTexture();
        bare.Replay(frame);
    }
    std::uint64_t sum = pack.empty() ? 0 : pack[pack.size() / 2];
    for (const auto& held : holdings)
        sum += held.empty() ? 0 : held.back();
    benchmark::DoNotOptimize(sum);
    line.Write(std::to_string(corvellan::test::ResidentKiB()));
    return 0;
}

bool Ready(const ChildProcess& child, const char* what, benchmark::State& state, std::string& answer)
{
    if (child.Hear(answer) && answer.rfind("ready", 0) == 0)
        return true;
    state.SkipWithError((std::string(what) + ": " + (answer.empty() ? "ended" : answer)).c_str());
    return false;
}

void ProgramFrames(benchmark::State& state)
{
    const auto screen = static_cast<Screen>(state.range(0));
    const int frameCount = static_cast<int>(state.range(1));
    std::signal(SIGPIPE, SIG_IGN);
    corvellan::test::TempFolder scratch("corvellan-bench-frames");
    const std::string framePath = scratch.Join("frame.bin");

    ChildProcess game([&](const ChildProcess::Line& line) { return GameProcess(line, screen, framePath); });
    std::string answer;
    if (!Ready(game, "the game", state, answer))
        return;
    std::istringstream said(answer.substr(5));
    double draws = 0;
    double triangles = 0;
    double textures = 0;
    said >> draws >> triangles >> textures;
    ChildProcess replay([&](const ChildProcess::Line& line) { return ReplayProcess(line, framePath); });
    if (!Ready(replay, "the bare replay", state, answer))
        return;

    const std::string command = "frames " + std::to_string(frameCount);
    std::vector<double> projectTimes;
    std::vector<double> floorTimes;
    std::vector<double> ratios;
    std::int64_t round = 0;
    for (auto _ : state)
    {
        std::string projectAnswer;
        std::string floorAnswer;
        const bool gameFirst = round++ % 2 == 0;
        const bool asked = gameFirst ? game.Ask(command, projectAnswer) && replay.Ask(command, floorAnswer)
                                     : replay.Ask(command, floorAnswer) && game.Ask(command, projectAnswer);
        if (!asked)
        {
            state.SkipWithError("a side ended during the rounds");
            return;
        }
        const double project = std::stod(projectAnswer) / frameCount;
        const double floor = std::stod(floorAnswer) / frameCount;
        projectTimes.push_back(project);
        floorTimes.push_back(floor);
        ratios.push_back(floor > 0.0 ? project / floor : 0.0);
        state.SetIterationTime(project * frameCount / 1e6);
    }
    std::string gameMemory;
    std::string holdings;
    replay.Ask("quit", answer);
    if (!game.Ask("memory", gameMemory) || !game.Ask("quit", holdings))
    {
        state.SkipWithError("the game ended before its memory was read");
        return;
    }
    std::istringstream heldWords(holdings);
    std::uint64_t kept = 0;
    std::uint64_t pending = 0;
    heldWords >> kept >> pending;
    const std::int64_t gameFrames = WarmUpFrames + 1 + round * frameCount;
    ChildProcess floorB(
        [&](const ChildProcess::Line& line) { return FloorBProcess(line, framePath, kept, pending, gameFrames); });
    std::string floorMemory;
    if (!floorB.Hear(floorMemory) || std::stod(floorMemory) <= 0.0)
    {
        state.SkipWithError(("floor B: " + floorMemory).c_str());
        return;
    }
    const auto median = [](std::vector<double> values) {
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
        return values[values.size() / 2];
    };
    state.counters["project_us"] = median(projectTimes);
    state.counters["floor_us"] = median(floorTimes);
    state.counters["ratio"] = median(ratios);
    state.counters["draws"] = draws;
    state.counters["triangles"] = triangles;
    state.counters["textures"] = textures;
    state.counters["project_mib"] = std::stod(gameMemory) / 1024.0;
    state.counters["floor_mib"] = std::stod(floorMemory) / 1024.0;
    state.counters["memory_ratio"] = std::stod(gameMemory) / std::stod(floorMemory);
    state.counters["kept_mib"] = static_cast<double>(kept) / 1048576.0;
    state.counters["not_drawn_mib"] = static_cast<double>(pending) / 1048576.0;
}

[[maybe_unused]] const bool registered = [] {
    const struct
    {
        const char* name;
        Screen screen;
        std::int64_t frames, rounds;
    } cases[] = {{"MainMenu/smoke", Screen::MainMenu, 2, PairedRounds::SmokeRounds},
                 {"MainMenu", Screen::MainMenu, 20, PairedRounds::FullRounds},
                 {"Level1_1", Screen::Level, 20, PairedRounds::FullRounds}};
    for (const auto& entry : cases)
        benchmark::RegisterBenchmark((std::string("RealProgram/CpuPerFrame_vs_BareReplay/") + entry.name).c_str(),
                                     ProgramFrames)
            ->Args({static_cast<std::int64_t>(entry.screen), entry.frames})
            ->Iterations(entry.rounds)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
