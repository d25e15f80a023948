// Reading the built data set, each path against its floor in paired rounds:
// - every entry of the real pack0.pak through FileManager::Open + Read,
//   against fseek + fread of the same entries from the same pack kept open;
// - one language's start-up reads (the fonts list and its 11 fonts through
//   GUIFontManager on the device-free services, the 30 text files through
//   GUITextManager::LoadTexts), and
// - GameData::LoadAll from the real pack on a headless engine, the data made
//   and deleted per round,
//   each against the entries that load reads, read out of the pack kept open
//   and their pictures decoded with bare libjpeg and a plain TGA loop
//   (PackEntriesFloor.h). Both tally those entries; a load counts them only
//   when it is whole (GameData: no error or warning logged, so a box or the
//   default system standing in for a file fails the run). The game data's
//   floor also makes the textures that load makes, found once from the
//   texture manager's keys (BareTextures.h): each picture and its opacity
//   picture into 32-bit B, G, R, A rows by a plain loop, the mip levels
//   where the texture has them, the pictures freed as soon as their textures
//   are made and the textures at the round's end. It makes no model,
//   particle system or window (their own row: bench/game_data_load.cpp).
#include "bench/support/BareTextures.h"
#include "bench/support/InstalledLongAgo.h"
#include "bench/support/PackEntriesFloor.h"
#include "bench/support/PairedRounds.h"
#include "bench/support/StartDevice.h"
#include "engine/Engine.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/PackFile.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUITextManager.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureManager.h"
#include "framework/app/GameBase.h"
#include "game/data/GameData.h"
#include "tests/support/engine/EngineFixture.h"
#include "tests/support/engine/ModelServices.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{

using corvellan::bench::PairedRounds;
using corvellan::test::ModelServices;
using corvellan::test::TempFolder;

constexpr const char* Language = "en";

// The services over a root that holds nothing but the built pack.
struct PackedServices : ModelServices
{
    PackedServices()
        : ModelServices([](const TempFolder& root) {
              std::filesystem::create_directories(root.Join("data"));
              std::filesystem::copy_file(CORVELLAN_DATA_PACK, root.Join("data/pack0.pak"));
              corvellan::bench::InstalledLongAgo(root.Path());
          })
    {
    }
};

std::vector<std::string> PackNames(const std::string& folder)
{
    OrvaneEngine::PackFile pack(nullptr, CORVELLAN_DATA_PACK);
    std::vector<std::string> names;
    pack.FindFiles(folder, "*", names);
    std::sort(names.begin(), names.end());
    return names;
}

std::int64_t OpenAndReadAll(OrvaneEngine::FileManager& files, const std::vector<std::string>& names,
                            std::vector<char>& buffer)
{
    std::int64_t bytes = 0;
    for (const std::string& name : names)
    {
        auto file = files.Open(name, false);
        if (buffer.size() < file->GetSize())
            buffer.resize(file->GetSize());
        file->Read(buffer.data(), file->GetSize());
        benchmark::DoNotOptimize(buffer.data());
        bytes += file->GetSize();
    }
    return bytes;
}

void PackEntries(benchmark::State& state)
{
    PackedServices services;
    const std::vector<std::string> names = PackNames("data");
    const std::vector<corvellan::bench::PackRecord> records = corvellan::bench::ReadPackDirectory(CORVELLAN_DATA_PACK);
    const auto packBytes = static_cast<std::size_t>(std::filesystem::file_size(CORVELLAN_DATA_PACK));
    state.counters["pack_bytes"] = static_cast<double>(packBytes);

    std::FILE* pack = std::fopen(CORVELLAN_DATA_PACK, "rb");
    std::vector<char> buffer;
    std::vector<char> floorBuffer(packBytes);
    PairedRounds::Run(
        state, [&] { return OpenAndReadAll(services.files, names, buffer); },
        [&] {
            std::int64_t bytes = 0;
            for (const corvellan::bench::PackRecord& record : records)
            {
                std::fseek(pack, record.offset, SEEK_SET);
                bytes += static_cast<std::int64_t>(std::fread(floorBuffer.data(), 1, record.size, pack));
                benchmark::DoNotOptimize(floorBuffer.data());
            }
            return bytes;
        });
    state.SetLabel("reference: the floor freads from the pack kept open; it leaves out the look on disk for a loose "
                   "file that overrides the entry, the name's lookup and the file object");
    std::fclose(pack);
}

void LanguageStartUp(benchmark::State& state)
{
    PackedServices services;
    const std::string code = Language;
    const std::vector<std::string> texts = PackNames("data\\ui\\texts\\" + code);
    const auto load = [&] {
        OrvaneEngine::GUIFontManager fonts(&services.log, &services.files, &services.shaders, &services.models,
                                           services.cameras.defaultCamera);
        std::uint32_t fontCount = 0;
        std::uint32_t consoleFont = 0;
        GameFramework::GameBase::LoadFontsList(services.files, fonts, code, fontCount, consoleFont);
        OrvaneEngine::GUITextManager textManager(&services.log, &services.files);
        for (const std::string& name : texts)
            textManager.LoadTexts(name.substr(5)); // without "data\"
        return fonts.GetFonts().size() == 11 && !textManager.GetTexts().empty();
    };
    corvellan::bench::PackEntriesFloor floor(services.folder.Path(), load);
    if (floor.Count() == 0)
    {
        state.SkipWithError("the load read none of its files");
        return;
    }
    PairedRounds::Run(
        state, [&] { return load() ? floor.Count() : std::int64_t{-1}; }, [&] { return floor.Run(); });
    state.counters["entries"] = static_cast<double>(floor.Count());
    state.counters["pictures"] = static_cast<double>(floor.Pictures());
}

// Warnings and errors logged since the last call.
std::int32_t Complaints(OrvaneEngine::MessageManager& log)
{
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < log.GetMessageCount(); ++i)
        count += log.GetMessage(static_cast<std::uint32_t>(i)).level >= 1 ? 1 : 0;
    log.ClearMessages();
    return count;
}

// The textures a load of the game data makes, by their keys: "diffuse_"
// and the picture's name, "_plus_opacity_" and the opacity picture's, and
// "_with_mip_mapping" where the texture has its mip levels. Empty when a
// key does not read back.
std::vector<corvellan::bench::WantedTexture> TexturesOf(OrvaneEngine::Engine& engine)
{
    std::vector<corvellan::bench::WantedTexture> wanted;
    Mirabel::GameData data(&engine, Language);
    data.Load();
    std::vector<OrvaneEngine::Texture2D*> textures;
    engine.shaderManager->GetTextureManager()->GetTextures(textures);
    const std::string opacity = "_plus_opacity_";
    const std::string mips = "_with_mip_mapping";
    for (const OrvaneEngine::Texture2D* made : textures)
    {
        std::string names = made->GetKey().substr(std::string("diffuse_").size());
        const bool asked =
            names.size() > mips.size() && names.compare(names.size() - mips.size(), mips.size(), mips) == 0;
        if (asked)
            names.resize(names.size() - mips.size());
        const std::size_t split = names.find(opacity);
        corvellan::bench::WantedTexture texture{names.substr(0, split),
                                                split == std::string::npos ? "" : names.substr(split + opacity.size()),
                                                made->mipMapping};
        if (OrvaneEngine::TextureManager::MakeTextureKey(texture.diffuse, texture.opacity, asked) != made->GetKey())
            return {};
        wanted.push_back(texture);
    }
    return wanted;
}

void GameDataLoad(benchmark::State& state)
{
    corvellan::test::EngineFixture fixture;
    std::filesystem::create_directories(fixture.folder.Join("data"));
    std::filesystem::copy_file(CORVELLAN_DATA_PACK, fixture.folder.Join("data/pack0.pak"));
    fixture.settings.packFolder = "Data";
    if (!corvellan::bench::StartDevice([&] { fixture.Start(); }))
    {
        state.SkipWithError("no engine");
        return;
    }
    OrvaneEngine::Engine& engine = *fixture.engine;
    const auto load = [&] {
        try
        {
            Mirabel::GameData data(&engine, Language);
            data.Load();
        }
        catch (const OrvaneEngine::Error&)
        {
            return false;
        }
        return Complaints(*engine.messageManager) == 0;
    };
    Complaints(*engine.messageManager);
    corvellan::bench::PackEntriesFloor floor(fixture.folder.Path(), load);
    if (floor.Count() == 0)
    {
        state.SkipWithError("the load read none of its files");
        return;
    }
    const std::vector<corvellan::bench::WantedTexture> wanted = TexturesOf(engine);
    corvellan::bench::BareTextures textures(floor.Entries(), wanted);
    if (wanted.empty() || !textures.Whole() || Complaints(*engine.messageManager) != 0)
    {
        state.SkipWithError("the load's textures are not all made from its entries");
        return;
    }
    PairedRounds::Run(
        state, [&] { return load() ? floor.Count() : std::int64_t{-1}; },
        [&] {
            const std::int64_t count =
                floor.RunEntries([&](std::size_t index, const std::uint8_t* bytes, std::size_t size) {
                    return textures.Take(index, bytes, size);
                });
            const bool made = textures.Made() == wanted.size();
            textures.Free();
            return made ? count : 0;
        });
    state.counters["entries"] = static_cast<double>(floor.Count());
    state.counters["pictures"] = static_cast<double>(floor.Pictures());
    state.counters["textures"] = static_cast<double>(wanted.size());
    state.SetLabel("reference: the floor reads the entries and makes the textures from their pictures; it leaves out "
                   "the models, particle systems and windows made from the rest");
}

[[maybe_unused]] const bool registered = [] {
    const struct
    {
        const char* name;
        void (*function)(benchmark::State&);
    } paths[] = {
        {"DataLoad/PackEntriesOpenRead_vs_FreadFromOpenPack", PackEntries},
        {"DataLoad/LanguageFontsAndTexts_vs_ReadAndDecodeTheirEntries", LanguageStartUp},
        {"DataLoad/GameDataLoadAll_vs_ReadAndDecodeItsEntries", GameDataLoad},
    };
    for (const auto& path : paths)
    {
        // The loads take tens of milliseconds, long enough for the machine's
        // other work to fall on one side of a round: three times the rounds
        // keep the median ratio from moving with it.
        benchmark::RegisterBenchmark(path.name, path.function)->Iterations(3 * PairedRounds::FullRounds);
        benchmark::RegisterBenchmark((std::string(path.name) + "/smoke").c_str(), path.function)
            ->Iterations(PairedRounds::SmokeRounds);
    }
    return true;
}();

} // namespace
