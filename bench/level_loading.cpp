// The level loading screen's path for one level's picture data (a fixture
// puzzle cut into a temporary folder), in two parts. The screen first lets
// the background print "LOADING" whole, frame by frame, so that the player
// reads the word before the load blocks: that pacing is the screen's design,
// timed alone (TextBeforeTheWorker, no floor). Then the work, from the frame
// that starts the worker to the result 1, against the same keeper loaded
// directly on the main thread, its pictures uploaded to the device and its
// free memory given back as the screen does after its worker, in paired
// rounds (the pacing runs untimed before each of the screen's turns): the
// ratio is what the worker, its poll and the frame around it cost on top of
// the load itself. The uploads were most of the gap (about 100 ms of the
// screen's 200 ms against a load of 20 ms; the GL driver clears each new
// texture's storage).
//
// Headless engine on the offscreen video driver.
#include "bench/support/PairedRounds.h"
#include "bench/support/StartDevice.h"
#include "content/fixtures/PhotoPicture.h"
#include "content/formats/PuzzleCutter.h"
#include "engine/Engine.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/TextureManager.h"
#include "framework/StageRecord.h"
#include "game/data/GameLevelRecord.h"
#include "game/data/GameLogicData.h"
#include "game/menus/GUIGameLogicLoadingWindow.h"
#include "game/menus/GUIMenuWindowManager.h"
#include "game/menus/GUIUnicorn.h"
#include "platform/win32/FreeMemory.h"
#include "tests/support/menus/MenuHarness.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{

using corvellan::bench::PairedRounds;
using corvellan::test::MenuData;
using corvellan::test::MenuHarness;
namespace content = corvellan::content;

constexpr std::uint32_t FrameMilliseconds = 16;
constexpr int MostFrames = 100;

class LoadingStage
{
public:
    LoadingStage(std::uint32_t width, std::uint32_t height, std::uint32_t columns, std::uint32_t rows)
    {
        if (!menu.data.WriteDefault())
            return;
        OrvaneEngine::Image picture;
        content::MakePhotoPicture(picture, width, height, 5);
        content::PuzzleCutOptions options;
        options.columns = columns;
        options.rows = rows;
        if (!content::PuzzleCutter::WriteFolder(picture, options, menu.data.DataPath("puzzles\\photo")).empty())
            return;
        bool started = false;
        if (!corvellan::bench::StartDevice([&] { started = menu.StartMenus(); }) || !started)
            return;
        unicorn = std::make_unique<Mirabel::GUIUnicorn>(menu.engine, menu.sounds.get(), menu.background.get());
        screen = std::make_unique<Mirabel::GUIGameLogicLoadingWindow>(menu.engine, menu.levels.get(),
                                                                      menu.manager.get(), unicorn.get());
        menu.updates.push_back([this] { screen->Update(); });
        level.puzzleFolder = "photo";
        ready = true;
    }

    ~LoadingStage()
    {
        menu.updates.clear();
        screen.reset();
        unicorn.reset();
    }

    std::unique_ptr<Mirabel::GameLogicData> Data()
    {
        return std::make_unique<Mirabel::GameLogicData>(menu.engine, MenuData::Language, &stage, &level);
    }

    // Frames from Show until the word is printed: the next frame starts the
    // worker. The frames it took.
    std::int64_t Pacing()
    {
        data = Data();
        // The screen before (the map) printed its own text: the word is
        // printed afresh, as in the game.
        menu.manager->ClearText();
        screen->Show(data.get());
        // The result of the previous round lasts until the next update.
        int frames = 0;
        while (!screen->printed && frames < MostFrames)
        {
            menu.Step(FrameMilliseconds);
            ++frames;
        }
        return frames;
    }

    // Frames from the end of the pacing until the screen answers 1; the
    // levels loaded.
    std::int64_t ThroughScreen()
    {
        int frames = 0;
        do
            menu.Step(FrameMilliseconds);
        while (screen->result != 1 && ++frames < MostFrames);
        const bool loaded = screen->result == 1;
        screen->Hide();
        data.reset();
        return loaded ? 1 : 0;
    }

    // The same load on the main thread, its pictures put on the device and
    // its free memory given back, as the screen does once its worker ends.
    std::int64_t Directly()
    {
        auto direct = Data();
        direct->Load();
        menu.engine->shaderManager->GetTextureManager()->PreloadTextures();
        win32::ReturnFreeMemory();
        return 1;
    }

    MenuHarness menu;
    std::unique_ptr<Mirabel::GUIUnicorn> unicorn;
    std::unique_ptr<Mirabel::GUIGameLogicLoadingWindow> screen;
    std::unique_ptr<Mirabel::GameLogicData> data;
    GameFramework::StageRecord stage;
    Mirabel::GameLevelRecord level;
    bool ready = false;
};

// The stage of the benchmark's arguments (picture width and height, columns
// and rows), or null with the run skipped.
std::unique_ptr<LoadingStage> StageOf(benchmark::State& state)
{
    auto stage = std::make_unique<LoadingStage>(
        static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(state.range(1)),
        static_cast<std::uint32_t>(state.range(2)), static_cast<std::uint32_t>(state.range(3)));
    if (stage->ready)
        return stage;
    state.SkipWithError("no drawing device, menu or puzzle");
    return nullptr;
}

void LevelLoading(benchmark::State& state)
{
    const std::unique_ptr<LoadingStage> made = StageOf(state);
    if (!made)
        return;
    LoadingStage& stage = *made;
    std::vector<double> pacingFrames;
    PairedRounds::Run(
        state, [&] { return stage.ThroughScreen(); }, [&] { return stage.Directly(); },
        [&] { pacingFrames.push_back(static_cast<double>(stage.Pacing())); }, [] {});
    state.counters["pacing_frames"] = PairedRounds::Median(pacingFrames);
    state.SetLabel("reference: the floor loads, uploads and gives memory back on the main thread; it leaves out "
                   "the worker, and the main thread's presents and waits on it (up to 20 ms each, cut short by the "
                   "worker's end) while it runs");
}

// The pacing alone: the frames the screen draws from Show until "LOADING" is
// printed whole, the load after them untimed.
void LoadingTextPacing(benchmark::State& state)
{
    const std::unique_ptr<LoadingStage> made = StageOf(state);
    if (!made)
        return;
    LoadingStage& stage = *made;
    std::int64_t frames = 0;
    for (auto _ : state)
    {
        frames = stage.Pacing();
        state.PauseTiming();
        stage.ThroughScreen();
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
}

[[maybe_unused]] const bool registered = [] {
    const struct
    {
        const char* name;
        std::int64_t width, height, columns, rows, rounds;
    } loads[] = {{"/smoke", 256, 128, 4, 2, PairedRounds::SmokeRounds},
                 {"/10x5", 1024, 512, 10, 5, PairedRounds::FullRounds}};
    for (const auto& load : loads)
    {
        benchmark::RegisterBenchmark((std::string("LevelLoading/Screen_vs_Direct") + load.name).c_str(), LevelLoading)
            ->Args({load.width, load.height, load.columns, load.rows})
            ->Iterations(load.rounds)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("LevelLoading/TextBeforeTheWorker") + load.name).c_str(),
                                     LoadingTextPacing)
            ->Args({load.width, load.height, load.columns, load.rows})
            ->Iterations(load.rounds)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

} // namespace
