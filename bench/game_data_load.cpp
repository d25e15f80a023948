// Loading the game's resources against its floor, in paired rounds:
// GameData::LoadAll over a data set holding every model and particle system
// it names (small quads and plain effects, all in one pack), the data made
// and deleted per round, against the entries that load reads, read out of
// the pack kept open, each model's indices and vertices copied out by a
// plain loop (PackEntriesFloor.h). The ratio is what the load costs beyond
// getting its models' arrays out of the pack: the models' buffers, the
// particle systems, the keeper's maps and the two windows. Both sides tally
// those entries; the project's round counts them only when no box stood in
// for a missing file.
//
// Headless engine on the offscreen video driver; the load makes no drawing call.
#include "bench/support/PackEntriesFloor.h"
#include "bench/support/PairedRounds.h"
#include "bench/support/StartDevice.h"
#include "content/formats/BackgroundLayersWriter.h"
#include "content/formats/ModelFileWriter.h"
#include "content/formats/ModelMeshes.h"
#include "content/formats/PackWriter.h"
#include "content/formats/ParticleFileWriter.h"
#include "engine/Engine.h"
#include "engine/render/Model.h"
#include "engine/render/VertexBuffer.h"
#include "game/data/GameData.h"
#include "tests/support/engine/EngineFixture.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using corvellan::bench::PairedRounds;
using namespace corvellan::content;

constexpr const char* ParticleFiles[] = {
    "game_objects\\depository\\path_start_effect.psf",
    "game_objects\\depository\\path_finish_effect.psf",
    "game_objects\\board\\level_complete_effect.psf",
    "game_objects\\board\\tip_effect.psf",
    "ui\\menus\\particles\\cursor_train.psf",
    "ui\\menus\\particles\\cursor_click.psf",
    "ui\\menus\\particles\\upgrade.psf",
    "ui\\menus\\background\\particles\\glow.psf",
};

std::uint32_t Little32(const std::uint8_t* bytes)
{
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

// A static model file's indices and vertices (u, v, normal, position: eight
// floats) copied out the plain way; false when the bytes are no such file.
// Particle systems and lists are only read.
bool CopyModelArrays(const std::string& name, const std::uint8_t* bytes, std::size_t size,
                     std::vector<std::uint32_t>& indices, std::vector<float>& vertices)
{
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".mlf") != 0)
        return true;
    constexpr std::size_t Header = 25;
    if (size < Header || std::memcmp(bytes + 4, "OVMLF", 5) != 0 || (Little32(bytes + 13) & 0x7u) != 0x1u)
        return false;
    const std::size_t indexCount = Little32(bytes + 17);
    const std::size_t vertexCount = Little32(bytes + 21);
    const std::size_t indexBytes = indexCount >= 65536 ? 4 : 2;
    if ((size - Header) / 32 < vertexCount || size - Header - vertexCount * 32 < indexCount * indexBytes)
        return false;
    indices.resize(indexCount);
    const std::uint8_t* at = bytes + Header;
    for (std::uint32_t& index : indices)
    {
        index = indexBytes == 4 ? Little32(at) : static_cast<std::uint32_t>(at[0] | (at[1] << 8));
        at += indexBytes;
    }
    vertices.resize(vertexCount * 8);
    std::memcpy(vertices.data(), at, vertexCount * 32);
    return true;
}

// Every model the game data names, and the quad a real file gives.
bool IsQuad(const OrvaneEngine::Model* model)
{
    return model->GetVertexBuffer()->GetVertexCount() == 4;
}

// The engine over a pack holding every file of the game data.
class Stage
{
public:
    Stage()
    {
        engine.settings.packFolder = "Data";
        const std::string layers =
            BackgroundLayersWriter::Build({{"hills", "_none_", false, 0}, {"castle", "glow", false, 1}});
        PackWriter pack;
        pack.Add("data/ui/menus/background/background.ini", layers);
        if (!corvellan::bench::StartDevice([&] { engine.Start(); }))
            return;
        // A first load over the bare layer list names every model: the boxes
        // put in their place carry the file names.
        std::filesystem::create_directories(engine.folder.Join("data/ui/menus/background"));
        std::FILE* list = std::fopen(engine.folder.Join("data/ui/menus/background/background.ini").c_str(), "wb");
        if (list == nullptr)
            return;
        std::fwrite(layers.data(), 1, layers.size(), list);
        std::fclose(list);
        std::vector<std::string> models;
        {
            Mirabel::GameData names(engine.engine.get(), "en");
            names.Load();
            for (const auto& [key, model] : names.GetModels())
                models.push_back(model->GetName());
        }
        std::filesystem::remove_all(engine.folder.Join("data"));

        const std::string quad = ModelFileWriter::Build(MakeQuadMesh(-1.0f, -1.0f, 1.0f, 1.0f));
        ParticleFileRecord effect;
        effect.gravityOn = 0;
        effect.floorOn = 0;
        const std::string system = ParticleFileWriter::Build(effect);
        for (const std::string& model : models)
            pack.Add("data\\" + model, quad);
        for (const char* file : ParticleFiles)
            pack.Add(std::string("data\\") + file, system);
        if (!pack.WriteTo(engine.folder.Join("data/pack0.pak")))
            return;
        modelCount = models.size();
        if (!corvellan::bench::StartDevice([&] { engine.Start(); }))
            return;
        ready = true;
    }

    corvellan::test::EngineFixture engine;
    std::size_t modelCount = 0;
    bool ready = false;
};

void LoadAgainstModelArrays(benchmark::State& state)
{
    Stage stage;
    if (!stage.ready)
    {
        state.SkipWithError("no engine or no data set");
        return;
    }
    const auto load = [&] {
        Mirabel::GameData data(stage.engine.engine.get(), "en");
        data.Load();
        std::size_t quads = 0;
        for (const auto& [key, model] : data.GetModels())
            quads += IsQuad(model) ? 1 : 0;
        return quads == stage.modelCount;
    };
    corvellan::bench::PackEntriesFloor floor(stage.engine.folder.Path(), load);
    if (floor.Count() == 0)
    {
        state.SkipWithError("the load read none of its files");
        return;
    }
    std::vector<std::uint32_t> indices;
    std::vector<float> vertices;
    PairedRounds::Run(
        state, [&] { return load() ? floor.Count() : std::int64_t{-1}; },
        [&] {
            return floor.Run([&](const std::string& name, const std::uint8_t* bytes, std::size_t size) {
                const bool copied = CopyModelArrays(name, bytes, size, indices, vertices);
                benchmark::DoNotOptimize(vertices.data());
                return copied;
            });
        });
    state.counters["models"] = static_cast<double>(stage.modelCount);
    state.counters["entries"] = static_cast<double>(floor.Count());
    state.SetLabel("reference: the floor reads the entries and copies the models' arrays; it makes no model, vertex "
                   "buffer, particle system, keeper map or window");
}

} // namespace

BENCHMARK(LoadAgainstModelArrays)
    ->Name("GameData/LoadAll_vs_ReadEntriesAndCopyModelArrays")
    ->Iterations(PairedRounds::FullRounds);
BENCHMARK(LoadAgainstModelArrays)
    ->Name("GameData/LoadAll_vs_ReadEntriesAndCopyModelArrays/smoke")
    ->Iterations(PairedRounds::SmokeRounds);
