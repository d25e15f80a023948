// Quads through the render system against the same quads straight through
// GL (llvmpipe when headless). Both draw into the same 800 x 600 back buffer:
// a 64 x 64 RGBA texture, blending (4, 5), coloured quads, each with its own
// world matrix; a frame is ended by glFinish, without a present. The bare
// loop sets its states once, then per quad loads a matrix and draws: it is
// the floor, paired round by round in the same GL context with the engine's
// frame (ratio: the median of the per-round ratios). A second pairing sets
// every state again per quad through the cached setters; the cache keeps its
// GL call count at the first pairing's.
#include "bench/support/PairedRounds.h"
#include "bench/support/StartDevice.h"
#include "engine/core/Color.h"
#include "engine/core/Config.h"
#include "engine/core/FileManager.h"
#include "engine/core/Matrix4.h"
#include "engine/core/MessageManager.h"
#include "engine/core/Window.h"
#include "engine/render/ColoredVertex.h"
#include "engine/render/Image.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureManager.h"
#include "engine/render/VertexBuffer.h"
#include "engine/render/d3d7/RenderSystem_D3D7.h"
#include "platform/d3d7/testing/BareQuads.h"
#include "platform/d3d7/testing/D3D7Hooks.h"
#include "tests/support/common/TempFolder.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace OrvaneEngine;

// Owns every object one benchmark run needs, built in dependency order: log, files and config,
// then window and render system inside StartDevice, then the texture manager, texture and buffers.
// ready is set only on the constructor's last line, so any early return leaves it false.
class Stage
{
public:
    explicit Stage(std::int64_t quads)
    {
        // The fake machine is set before any device object exists, giving the first adapter a
        // desktop mode of {1024, 768, 32, 60}; at(0) throws if the default machine has no adapter.
        d3d7::MachineDescription machine = d3d7::testing::GetDefaultMachine();
        machine.adapters.at(0).desktop = win32::DesktopMode{1024, 768, 32, 60};
        d3d7::testing::SetMachine(machine);
        log = std::make_unique<MessageManager>("Bench", false, false, "", "");
        files = std::make_unique<FileManager>(log.get(), root, "Data");
        config = std::make_unique<Config>(log.get(), files.get(), root, "Bench", false, "800x600x32", false, false);
        config->videoMode = "800x600x32";
        config->fullscreen = false;
        // When StartDevice reports failure the constructor returns with no texture manager, and
        // the destructor's resets then run on empty pointers.
        if (!corvellan::bench::StartDevice([&] {
                window = std::make_unique<Window>(log.get(), config.get(), "Quad bench", 0, 0, false, 800, 600, false,
                                                  true, 0, 0);
                renderSystem = std::make_unique<RenderSystem_D3D7>(log.get(), config.get(), window.get(), false, false);
            }))
            return;
        textures = std::make_unique<TextureManager>(log.get(), files.get(), config.get(), nullptr, renderSystem.get());
        // The texture manager is already built here, so a render system that started but is not
        // ready still leaves it for the destructor to release.
        if (!renderSystem->ready)
            return;

        auto* picture = new Image;
        picture->Create(log.get(), 64, 64, 32);
        // Fills 64 x 64 pixels of four bytes each. Byte 0 is the pixel index wrapping at 256 and
        // byte 1 is four times the row, so pixel 300 (row 4) gets 44 and 16; bytes 2 and 3 are
        // fixed at 200 and 160.
        for (std::uint32_t i = 0; i < 64 * 64; ++i)
        {
            std::uint8_t* pixel = picture->GetPixels() + 4 * i;
            pixel[0] = static_cast<std::uint8_t>(i);
            pixel[1] = static_cast<std::uint8_t>(i / 64 * 4);
            pixel[2] = 200;
            pixel[3] = 160;
        }
        // The bare loop is handed this copy, so both sides sample the same 64 x 64 x 4 bytes.
        rgba.assign(picture->GetPixels(), picture->GetPixels() + 64 * 64 * 4);
        texture = textures->CreateTexture(true, false, "bench", "", picture, nullptr);

        // One small quad, drawn once per world matrix.
        vertices = renderSystem->CreateVertexBuffer(0, true, 4);
        ColoredVertex* quad = vertices->LockColoredVertices(0, 4);
        // The corners go (-,-), (+,-), (+,+), (-,+) in a 0.04-wide square at z -0.5. u is 1 on
        // corners 1 and 2 and v on corners 2 and 3, so corner 2 maps to (1, 1). Colours drop by
        // 0x10 per corner in the low byte, from 0xC0FFFFFF to 0xC0FFFFCF.
        const float corners[4][2] = {{-0.02f, -0.02f}, {0.02f, -0.02f}, {0.02f, 0.02f}, {-0.02f, 0.02f}};
        for (int i = 0; i < 4; ++i)
            quad[i] = ColoredVertex{Vector3(corners[i][0], corners[i][1], -0.5f), Vector3(0.0f, 0.0f, 1.0f),
                                    0xC0FFFFFFu - static_cast<std::uint32_t>(i) * 0x10u, i == 1 || i == 2 ? 1.0f : 0.0f,
                                    i >= 2 ? 1.0f : 0.0f};
        vertices->Unlock();
        // Two triangles, 0-1-2 and 0-2-3, share the diagonal; the 16-bit copy feeds the bare loop
        // the same order.
        const std::uint32_t order[6] = {0, 1, 2, 0, 2, 3};
        indices = renderSystem->CreateIndexBuffer(0, 6);
        indices->SetIndices(0, 6, order);
        indices16.assign(std::begin(order), std::end(order));

        // Places quad i on a 97 x 89 grid from -0.95 to about 0.93: x steps with i % 97, and y
        // steps once per full row of 97. Past 8633 quads the positions repeat, so quad 8633 sits
        // where quad 0 does, at (-0.95, -0.95).
        for (std::int64_t i = 0; i < quads; ++i)
        {
            const float x = -0.95f + 1.9f * static_cast<float>(i % 97) / 97.0f;
            const float y = -0.95f + 1.9f * static_cast<float>((i / 97) % 89) / 89.0f;
            Matrix4 world;
            Matrix4::Translation(world, Vector3(x, y, 0.0f));
            worlds.push_back(world);
            // The same translation as a flat 16-float identity, with x and y in elements 12 and
            // 13, where GL's column-major layout keeps the translation.
            std::array<float, 16> bare{};
            bare[0] = bare[5] = bare[10] = bare[15] = 1.0f;
            bare[12] = x;
            bare[13] = y;
            bareMatrices.push_back(bare);
        }
        ready = texture != nullptr;
    }

    // Releases in an explicit order rather than reverse declaration: the texture manager before
    // the buffers, the render system before the window, and the log last. ResetAll clears the fake
    // device state only after all of these are gone; the temp folder member is destroyed after the
    // body.
    ~Stage()
    {
        textures.reset();
        vertices.reset();
        indices.reset();
        renderSystem.reset();
        window.reset();
        config.reset();
        files.reset();
        log.reset();
        d3d7::testing::ResetAll();
    }

    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // Sets every state the quads rely on: identity view, so each world matrix alone places its
    // quad; bilinear, clamped sampling on unit 0 and nothing on unit 1; source-alpha blending; no
    // culling, so winding never hides a triangle; and no lighting, depth test or stencil.
    void SetStates()
    {
        Matrix4 identity;
        Matrix4::Identity(identity);
        renderSystem->SetViewMatrix(identity);
        renderSystem->SetTexture(0, texture);
        renderSystem->SetTextureFilter(0, TextureFilterBilinear);
        renderSystem->SetTextureAdressU(0, TextureAddressClamp);
        renderSystem->SetTextureAdressV(0, TextureAddressClamp);
        renderSystem->SetTextureTransform(0, 1.0f, 1.0f, 0.0f, 0.0f);
        renderSystem->SetTexture(1, nullptr);
        renderSystem->SetAlphaBlend(true);
        renderSystem->SetBlend(BlendSrcAlpha, BlendInvSrcAlpha);
        renderSystem->SetCullMode(CullModeNone);
        renderSystem->SetLighting(false);
        renderSystem->SetZ(false);
        renderSystem->SetZWrite(true);
        renderSystem->SetStencil(false);
    }

    corvellan::test::TempFolder folder{"corvellan-bench"};
    const std::string root = folder.Path();
    bool ready = false;
    std::unique_ptr<MessageManager> log;
    std::unique_ptr<FileManager> files;
    std::unique_ptr<Config> config;
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderSystem_D3D7> renderSystem;
    std::unique_ptr<TextureManager> textures;
    Texture2D* texture = nullptr;
    std::unique_ptr<VertexBuffer> vertices;
    std::unique_ptr<IndexBuffer> indices;
    std::vector<std::uint16_t> indices16;
    std::vector<std::uint8_t> rgba;
    std::vector<Matrix4> worlds;
    std::vector<std::array<float, 16>> bareMatrices;
};

void Quads(benchmark::State& state, bool everyStatePerQuad)
{
    // One Stage per benchmark run; both skip paths return before any round is timed.
    Stage stage(state.range(0));
    if (!stage.ready)
    {
        state.SkipWithError("no drawing device");
        return;
    }
    // The bare loop shares the device's back buffer and reads its 4 vertices directly from the
    // engine's vertex buffer, so both sides draw the same geometry.
    d3d7::testing::BareQuads bare(stage.renderSystem->backBuffer, stage.vertices->GetData(), 4, stage.indices16.data(),
                                  6, stage.rgba.data(), 64, 64);
    if (!bare.IsReady())
    {
        state.SkipWithError("no GL texture");
        return;
    }
    RenderSystem& renderSystem = *stage.renderSystem;
    std::uint64_t engineCalls = 0;
    std::int64_t engineFrames = 0;
    // One engine frame. Its GL calls are counted between the two reads and summed across frames,
    // and it returns the quad count as the frame's item count.
    const auto frame = [&] {
        const std::uint64_t calls = d3d7::testing::GetGlCallCount();
        // The bare loop's frame leaves GL's state unknown to the device, so
        // each engine frame starts by setting its states once, as a frame
        // after any foreign GL work must.
        stage.SetStates();
        renderSystem.BeginScene();
        for (const Matrix4& world : stage.worlds)
        {
            // With everyStatePerQuad each quad repeats the full SetStates before its matrix;
            // otherwise only the world matrix and the draw change from quad to quad.
            if (everyStatePerQuad)
                stage.SetStates();
            renderSystem.SetWorldMatrix(world);
            renderSystem.DrawIndexedPrimitive(false, stage.indices.get(), stage.vertices.get(), 2);
        }
        renderSystem.EndScene();
        d3d7::testing::FinishGl();
        engineCalls += d3d7::testing::GetGlCallCount() - calls;
        ++engineFrames;
        return static_cast<std::int64_t>(stage.worlds.size());
    };
    // The first lambda is the engine side and the second the floor; PairedRounds::Run pairs the
    // two.
    corvellan::bench::PairedRounds::Run(state, frame, [&] {
        bare.DrawFrame(stage.bareMatrices);
        return static_cast<std::int64_t>(stage.bareMatrices.size());
    });
    // Items are iterations times quads, e.g. 1000 quads over each of the fixed rounds.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    const auto quads = static_cast<double>(state.range(0));
    // Multiplies the microsecond counters by 1000 and divides by the quad count: 250 us at 1000
    // quads gives 250 ns per quad.
    state.counters["project_ns_per_quad"] = state.counters["project_us"] * 1000.0 / quads;
    state.counters["floor_ns_per_quad"] = state.counters["floor_us"] * 1000.0 / quads;
    // Averages over engine frames only, and gives zero when no frame ran instead of dividing by
    // zero.
    state.counters["gl_calls_per_frame"] =
        engineFrames > 0 ? static_cast<double>(engineCalls) / static_cast<double>(engineFrames) : 0.0;
}

void RenderSystemQuads(benchmark::State& state)
{
    Quads(state, false);
}

void RenderSystemQuadsSettingEveryState(benchmark::State& state)
{
    Quads(state, true);
}

// Registration runs from a static initializer, before main. Each size registers both benchmarks.
// The 10-quad size is the smoke run, with "/smoke" on its names and SmokeRounds; the other sizes
// use FullRounds and no suffix. Wall time is used, so the wait in FinishGl counts.
[[maybe_unused]] const bool registered = [] {
    const struct
    {
        const char* name;
        std::int64_t quads;
    } sizes[] = {{"/smoke", 10}, {"", 100}, {"", 1000}, {"", 10000}};
    for (const auto& size : sizes)
    {
        const std::string suffix = size.name;
        const std::int64_t rounds =
            size.quads == 10 ? corvellan::bench::PairedRounds::SmokeRounds : corvellan::bench::PairedRounds::FullRounds;
        benchmark::RegisterBenchmark(("BM_RenderSystemQuads_vs_BareGL" + suffix).c_str(), RenderSystemQuads)
            ->Arg(size.quads)
            ->Iterations(rounds)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("BM_RenderSystemQuadsSettingEveryState_vs_BareGL" + suffix).c_str(),
                                     RenderSystemQuadsSettingEveryState)
            ->Arg(size.quads)
            ->Iterations(rounds)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    return true;
}();

} // namespace
