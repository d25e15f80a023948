// The game's start-up, from the construction of Mirabel::Game to the first
// frame in which the main menu is fully open, and its shutdown, on the built
// data set with one saved profile (so the main menu is the first menu): the
// real program loop, the fake millisecond clock stepping 0.1 s a presented
// frame, so the fades, typing and animations cost frames and the figure
// measures work. Floor, paired round by round: an Engine built and destroyed
// from the settings the game fills (window and GL context through the
// stand-in), the pack read end to end with fread, its JPEG pictures decoded
// with bare libjpeg, and as many frames presented as the game presented,
// each drawing straight through GL as many textured quads as the game's
// frames drew on average (the model manager's triangle tally), laid out to
// cover the screen once: the quads' own sizes are the game's, not known
// here, and every menu frame covers the screen at least once. Everything
// the game writes goes to a temporary home; the build folder is found
// through the registry's install path, as an installed game finds it.
#include "bench/support/BarePictures.h"
#include "bench/support/PackDirectory.h"
#include "bench/support/PairedRounds.h"
#include "bench/support/ScreenQuads.h"
#include "bench/support/StartDevice.h"
#include "engine/Engine.h"
#include "engine/EngineSettings.h"
#include "engine/render/ModelManager.h"
#include "engine/render/d3d7/RenderSystem_D3D7.h"
#include "platform/d3d7/testing/BareQuads.h"
#include "platform/d3d7/testing/D3D7Hooks.h"
#include "platform/win32/testing/EventPush.h"
#include "tests/support/common/ScopedEnvironment.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/game/GameRun.h"
#include "tests/support/game/PlayerSteps.h"
#include "tests/support/test_game/TestGameFolders.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using corvellan::bench::PairedRounds;
using corvellan::test::ExposedGame;
using corvellan::test::GameRun;
using namespace std::chrono_literals;

constexpr auto RunLimit = 120s;

std::string BuildFolder()
{
    return std::filesystem::path(CORVELLAN_DATA_PACK).parent_path().parent_path().string();
}

// The game run until its main menu is open, then asked to quit; the frames
// and the time to the menu it took, 0 frames when it never got there.
struct MenuRun
{
    std::uint32_t frames = 0;
    // The triangles of the frames presented while the menu opened.
    std::uint64_t triangles = 0;
    double toMenuMicroseconds = 0.0;
};

MenuRun RunToMainMenu(bool firstStart, OrvaneEngine::EngineSettings* settings = nullptr)
{
    GameRun run(RunLimit);
    corvellan::test::PlayerSteps player(run);
    if (firstStart)
        player.FirstStart("Bench");
    MenuRun result;
    const auto start = std::chrono::steady_clock::now();
    std::uint32_t presents = d3d7::testing::GetPresentCount();
    const auto settled = [&] {
        if (const std::uint32_t now = d3d7::testing::GetPresentCount(); now != presents)
        {
            presents = now;
            result.triangles += run.Engine().modelManager->trianglesDrawn;
        }
        return ExposedGame::IsSettled(run.Game().mainMenuWindow);
    };
    run.Then("main menu open", settled, [&] {
        result.toMenuMicroseconds =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        result.frames = run.Frames();
        if (settings != nullptr)
            run.Game().FillEngineSettings(*settings);
        win32::testing::PushQuit();
    });
    run.Play();
    if (!run.Pending().empty() || run.GetOutcome() != GameRun::Outcome::Ok)
        return {};
    return result;
}

// count quads laid out in a grid that covers the 800 x 600 screen once.
std::vector<std::array<float, 16>> CoveringQuads(std::uint64_t count)
{
    std::vector<std::array<float, 16>> matrices;
    if (count == 0)
        return matrices;
    const auto columns = static_cast<std::uint64_t>(std::ceil(std::sqrt(static_cast<double>(count) * 4.0 / 3.0)));
    const std::uint64_t rows = (count + columns - 1) / columns;
    const float width = 800.0f / static_cast<float>(columns);
    const float height = 600.0f / static_cast<float>(rows);
    for (std::uint64_t index = 0; index < count; ++index)
        matrices.push_back(corvellan::bench::ClipMatrix(static_cast<float>(index % columns) * width,
                                                        static_cast<float>(index / columns) * height, width, height));
    return matrices;
}

// The floor's round: the engine, the pack and its pictures, then the frames.
bool FloorRound(const OrvaneEngine::EngineSettings& settings, const std::vector<corvellan::bench::PackRecord>& pictures,
                std::uint32_t frames, const std::vector<std::array<float, 16>>& quads, std::vector<std::uint8_t>& pack,
                std::vector<std::uint8_t>& pixels)
{
    auto engine = std::make_unique<OrvaneEngine::Engine>(settings);
    std::FILE* file = std::fopen(CORVELLAN_DATA_PACK, "rb");
    if (file == nullptr)
        return false;
    std::fseek(file, 0, SEEK_END);
    pack.resize(static_cast<std::size_t>(std::ftell(file)));
    std::fseek(file, 0, SEEK_SET);
    const bool read = std::fread(pack.data(), 1, pack.size(), file) == pack.size();
    std::fclose(file);
    if (!read)
        return false;
    for (const corvellan::bench::PackRecord& picture : pictures)
    {
        if (corvellan::bench::DecodeJpeg(pack.data() + picture.offset, picture.size, pixels) == 0)
            return false;
    }
    const std::vector<OrvaneEngine::ColoredVertex> quad = corvellan::bench::UnitQuad();
    const std::uint16_t indices[] = {0, 1, 2, 2, 1, 3};
    const std::vector<std::uint8_t> grey(4 * 4 * 4, 200);
    d3d7::testing::BareQuads bare(static_cast<OrvaneEngine::RenderSystem_D3D7&>(*engine->renderSystem).backBuffer,
                                  quad.data(), 4, indices, 6, grey.data(), 4, 4);
    if (!bare.IsReady())
        return false;
    for (std::uint32_t frame = 0; frame < frames; ++frame)
    {
        bare.DrawFrame(quads);
        engine->modelManager->Present();
    }
    return true;
}

void StartUp(benchmark::State& state)
{
    corvellan::test::TempFolder home("corvellan-bench-home");
    corvellan::test::ScopedEnvironment homeVariable("HOME", home.Path());
    corvellan::test::TestGameFolders folders(false);
    if (!folders.WriteUserRegistry("InstallPath=" + BuildFolder() + "\n"))
    {
        state.SkipWithError("the registry file could not be written");
        return;
    }
    // The first start saves the one profile; every measured start finds it.
    OrvaneEngine::EngineSettings settings;
    MenuRun first;
    if (!corvellan::bench::StartDevice([&] { first = RunToMainMenu(true, &settings); }) || settings.rootFolder.empty())
    {
        state.SkipWithError("the game did not reach its main menu");
        return;
    }
    std::vector<corvellan::bench::PackRecord> pictures = corvellan::bench::ReadPackDirectory(CORVELLAN_DATA_PACK);
    std::erase_if(pictures, [](const corvellan::bench::PackRecord& record) {
        return corvellan::bench::KindOf(record.name) != corvellan::bench::PictureKind::Jpeg;
    });
    // The floor draws what one measured start drew; the smoke case, which
    // only shows that both sides run, makes do with the first start.
    const MenuRun sample = state.max_iterations <= PairedRounds::SmokeRounds ? first : RunToMainMenu(false);
    if (sample.frames == 0)
    {
        state.SkipWithError("the game did not reach its main menu");
        return;
    }
    const std::vector<std::array<float, 16>> quads = CoveringQuads(sample.triangles / 2 / sample.frames);
    std::vector<std::uint8_t> pack;
    std::vector<std::uint8_t> pixels;

    MenuRun last;
    std::vector<double> toMenu;
    PairedRounds::Run(
        state,
        [&] {
            last = RunToMainMenu(false);
            toMenu.push_back(last.toMenuMicroseconds);
            return std::int64_t{last.frames > 0};
        },
        [&] { return std::int64_t{FloorRound(settings, pictures, sample.frames, quads, pack, pixels)}; });
    state.counters["frames"] = last.frames;
    state.counters["quads_per_frame"] = static_cast<double>(quads.size());
    state.counters["pictures"] = static_cast<double>(pictures.size());
    if (!toMenu.empty())
    {
        std::nth_element(toMenu.begin(), toMenu.begin() + static_cast<std::ptrdiff_t>(toMenu.size() / 2), toMenu.end());
        state.counters["to_menu_us"] = toMenu[toMenu.size() / 2];
    }
    state.SetLabel("reference: the floor reads the pack and decodes its JPEG pictures; it makes none of the game's "
                   "objects from them (fonts, texts, models, menus and their windows), decodes no TGA picture, builds "
                   "no texture or mip chain and draws grey quads");
}

[[maybe_unused]] const bool registered = [] {
    for (const auto& [suffix, rounds] :
         {std::pair{"/smoke", PairedRounds::SmokeRounds}, std::pair{"", PairedRounds::FullRounds}})
        benchmark::RegisterBenchmark(
            (std::string("StartUp/GameToMainMenu_vs_EnginePackPicturesAndFrames") + suffix).c_str(), StartUp)
            ->Iterations(rounds)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    return true;
}();

} // namespace
