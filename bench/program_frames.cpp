// The real game's steady frames and its memory, on the built data set,
// against bare programs in the same run. The game runs whole in a process of
// its own (the framework's loop, the fake clock stepping 1/60 s a frame),
// from a first start to the main menu, or on through START and the
// introduction to the stage map, or on through the map and the tutorial to
// level 1-1, played ten seconds so that its carriages are on the track, or
// to the main menu or the map after level 1-1 was played and left by the
// in-game menu: what the level leaves behind must be gone from a screen
// that no longer shows it, but for the level's resources, which the game
// keeps loaded until the level after the next is prepared (the floor holds
// them as textures that exist but are not drawn).
// There, before every round, the next frame is taken down as GL saw it
// (every draw with its texture, blend, depth, alpha and cull states and its
// corners in clip space) with the live GL textures.
//
// Frames: a bare SDL2 + OpenGL 2.1 program in another process makes the same
// textures (sizes, formats, mip levels) and replays the frame taken down for
// the round, the same draws and states, one glDrawArrays a draw, then
// presents. Paired rounds of as many frames on each side, alternating; the
// figure is process CPU (every thread) per frame, and the ratio game / bare
// replay. A screen that changes as it plays (the level) is thus compared
// with the frame it draws in that round, never with an earlier one.
//
// Memory ("floor B'"): a bare program holding what the game must hold there:
// the traced GL textures made the same way and drawn, the pack read whole,
// the pictures the texture manager keeps for restoring, a 32-bit picture of
// each texture that exists but was not drawn yet, three music rings of 1 MiB,
// the sound effects (the pack's WAV files), and a window with the game's own
// 24-bit depth and 8-bit stencil buffer (the device draws into the window's
// back buffer, so no second colour buffer); it draws every texture and
// replays the frame. Compared by resident memory after the rounds, whole and
// by where it lies: the heap and anonymous memory, the driver's compiled
// shaders, the program's file, the libraries.
// Neither side changes the C library's settings.
#include "bench/support/ChildProcess.h"
#include "bench/support/FrameProcesses.h"
#include "bench/support/FrameRounds.h"
#include "bench/support/PackDirectory.h"
#include "bench/support/PairedRounds.h"
#include "bench/support/ResidentParts.h"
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
#include "tests/support/common/TempFolder.h"
#include "tests/support/game/GameRun.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdint>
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
using corvellan::bench::FrameRounds;
using corvellan::bench::GameFrameMilliseconds;
using corvellan::bench::GameScreen;
using corvellan::bench::PairedRounds;
using corvellan::bench::Ready;
using corvellan::bench::ResidentParts;
using corvellan::bench::ServeFrames;
using corvellan::bench::WarmUpFrames;
namespace frames = d3d7::testing::frames;

constexpr int LevelInPlayFrames = 600;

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

// The frames a screen is played before it is measured: a level's carriages
// come onto the track one by one, and the level is measured in play.
int SettlingFrames(GameScreen screen)
{
    return screen == GameScreen::Level ? LevelInPlayFrames : WarmUpFrames;
}

// The next frame, taken down into `framePath`; its draws, triangles and
// textures, or why not.
std::string CaptureFrame(corvellan::test::GameRun& run, const std::string& framePath)
{
    frames::BeginCapture();
    run.Frame(GameFrameMilliseconds);
    const frames::Frame frame = frames::EndCapture();
    if (frame.draws.empty() || !frame.Save(framePath))
        return "no frame";
    return std::to_string(frame.draws.size()) + " " + std::to_string(frame.Triangles()) + " " +
           std::to_string(frame.textures.size());
}

// The game's process: run to the screen, settle, say "ready", serve rounds
// ("capture" takes the next frame down into `framePath`), then answer
// "holdings".
int GameProcess(const ChildProcess::Line& line, GameScreen screen, const std::string& framePath)
{
    const std::string build = std::filesystem::path(CORVELLAN_DATA_PACK).parent_path().parent_path().string();
    const bool served = corvellan::bench::PlayToScreen(line, build, screen, [&](corvellan::test::GameRun& run) {
        for (int i = 0; i < SettlingFrames(screen); ++i)
            run.Frame(GameFrameMilliseconds);
        const std::string first = CaptureFrame(run, framePath);
        if (first == "no frame")
        {
            line.Write(first);
            win32::testing::PushQuit();
            return;
        }
        line.Write("ready " + first);
        ServeFrames(
            line, [&] { run.Frame(GameFrameMilliseconds); },
            [&](const std::string& command) { return command == "capture" ? CaptureFrame(run, framePath) : "?"; });
        const auto [kept, pending] = Holdings(run.Engine());
        line.Write(std::to_string(kept) + " " + std::to_string(pending));
        win32::testing::PushQuit();
    });
    return served ? 0 : 1;
}

// Bytes held and written through once, so that they are resident.
std::vector<std::uint8_t> Held(std::uint64_t bytes)
{
    std::vector<std::uint8_t> held(static_cast<std::size_t>(bytes));
    for (std::size_t i = 0; i < held.size(); ++i)
        held[i] = static_cast<std::uint8_t>(i * 13 + 1);
    return held;
}

// Floor B′'s process: its resident memory once it holds everything.
int FloorProcess(const ChildProcess::Line& line, const std::string& framePath, std::uint64_t kept,
                 std::uint64_t pending, std::int64_t frameCount)
{
    frames::Frame frame;
    if (!frame.Load(framePath))
    {
        line.Write("no frame");
        return 1;
    }
    const auto [width, height] = corvellan::bench::WindowSize(frame);
    frames::BareProgram bare;
    if (!bare.Open(width, height, true, true))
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
    line.Write(corvellan::bench::ResidentParts::Read().Line());
    return 0;
}

void ProgramFrames(benchmark::State& state)
{
    const auto screen = static_cast<GameScreen>(state.range(0));
    const int frameCount = static_cast<int>(state.range(1));
    std::signal(SIGPIPE, SIG_IGN);
    corvellan::test::TempFolder scratch("corvellan-bench-frames");
    const std::string framePath = scratch.Join("frame.bin");

    ChildProcess game([&](const ChildProcess::Line& line) { return GameProcess(line, screen, framePath); });
    std::string answer;
    if (!Ready(game, "the game", state, answer))
        return;
    double triangles = 0;
    double textures = 0;
    ChildProcess replay(
        [&](const ChildProcess::Line& line) { return corvellan::bench::ReplayProcess(line, framePath); });
    if (!Ready(replay, "the bare replay", state, answer))
        return;

    // Each round replays the frame the game draws just before its own
    // frames of the round, so that both sides draw the same draws even where
    // the screen changes as it plays (a level's carriages come on).
    FrameRounds rounds({&game, &replay});
    std::vector<double> roundDraws;
    for (auto _ : state)
    {
        std::string captured;
        std::string loaded;
        if (!game.Ask("capture", captured) || !replay.Ask("load", loaded))
        {
            state.SkipWithError("a side ended during the rounds");
            return;
        }
        std::istringstream capturedWords(captured);
        double capturedDraws = 0;
        capturedWords >> capturedDraws >> triangles >> textures;
        if (capturedDraws <= 0 || loaded != std::to_string(static_cast<std::int64_t>(capturedDraws)))
        {
            state.SkipWithError(("the frame to replay: " + captured + " / " + loaded).c_str());
            return;
        }
        roundDraws.push_back(capturedDraws);
        if (!rounds.Round(frameCount))
        {
            state.SkipWithError("a side ended during the rounds");
            return;
        }
        state.SetIterationTime(rounds.LastProcess(0) * frameCount / 1e6);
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
    const std::int64_t gameFrames = SettlingFrames(screen) + 1 + rounds.Count() * (frameCount + 1);
    ChildProcess floorProcess(
        [&](const ChildProcess::Line& line) { return FloorProcess(line, framePath, kept, pending, gameFrames); });
    std::string floorMemory;
    const ResidentParts gameParts = ResidentParts::Parse(gameMemory);
    if (!floorProcess.Hear(floorMemory) || ResidentParts::Parse(floorMemory).total <= 0.0 || gameParts.total <= 0.0)
    {
        state.SkipWithError(("floor B': " + floorMemory).c_str());
        return;
    }
    const ResidentParts floorParts = ResidentParts::Parse(floorMemory);
    state.counters["project_us"] = rounds.Process(0);
    state.counters["floor_us"] = rounds.Process(1);
    state.counters["ratio"] = rounds.Ratio(0, 1);
    state.counters["draws"] = PairedRounds::Median(roundDraws);
    state.counters["draws_first"] = roundDraws.front();
    state.counters["draws_last"] = roundDraws.back();
    state.counters["triangles"] = triangles;
    state.counters["textures"] = textures;
    state.counters["project_mib"] = gameParts.total / 1024.0;
    state.counters["floor_mib"] = floorParts.total / 1024.0;
    state.counters["memory_ratio"] = gameParts.total / floorParts.total;
    // Where the difference lies, in MiB, game minus floor.
    state.counters["more_heap_mib"] = (gameParts.heap - floorParts.heap) / 1024.0;
    state.counters["more_shader_code_mib"] = (gameParts.code - floorParts.code) / 1024.0;
    state.counters["more_binary_mib"] = (gameParts.binary - floorParts.binary) / 1024.0;
    state.counters["more_libraries_mib"] = (gameParts.libraries - floorParts.libraries) / 1024.0;
    state.counters["more_other_mib"] = (gameParts.other - floorParts.other) / 1024.0;
    state.counters["kept_mib"] = static_cast<double>(kept) / 1048576.0;
    state.counters["not_drawn_mib"] = static_cast<double>(pending) / 1048576.0;
}

[[maybe_unused]] const bool registered = [] {
    const struct
    {
        const char* name;
        GameScreen screen;
        std::int64_t frames, rounds;
    } cases[] = {{"MainMenu/smoke", GameScreen::MainMenu, 2, PairedRounds::SmokeRounds},
                 {"MainMenu", GameScreen::MainMenu, 20, PairedRounds::FullRounds},
                 {"StageMap", GameScreen::StageMap, 20, PairedRounds::FullRounds},
                 {"Level1_1", GameScreen::Level, 20, PairedRounds::FullRounds},
                 {"MainMenuAfterLevel1_1", GameScreen::MainMenuAfterLevel, 20, PairedRounds::FullRounds},
                 {"StageMapAfterLevel1_1", GameScreen::StageMapAfterLevel, 20, PairedRounds::FullRounds}};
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
