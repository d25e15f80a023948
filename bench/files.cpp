// Opening files, each path against its floor in paired rounds:
// - 4 KiB entries out of a pack through FileManager::Open + Read, against
//   fseek + fread of the same entries from the same pack kept open;
// - the same files loose on disk, against bare fopen + fread + fclose;
// - one loose name written in the wrong case, against the same name in its
//   exact case (both only open, through the file manager);
// - one loose name in its exact case, against bare fopen + fread + fclose.
// The data is installed long before the game runs: the folders' times are set
// an hour back, as they would be.
#include "bench/support/InstalledLongAgo.h"
#include "bench/support/PackDirectory.h"
#include "bench/support/PairedRounds.h"
#include "content/formats/PackWriter.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "tests/support/common/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{

using corvellan::bench::PairedRounds;
using OrvaneEngine::FileBinary;
using OrvaneEngine::FileManager;

// Every entry holds this many bytes, and the read buffers are this size, so a whole entry fits in
// one read.
constexpr std::size_t EntrySize = 4096;
// Opens of one name per round.
constexpr int OneNameOpens = 200;

// Pads the index to four digits; for example, 7 gives "0007.bin".
std::string EntryName(std::int64_t index)
{
    char name[32];
    std::snprintf(name, sizeof(name), "%04lld.bin", static_cast<long long>(index));
    return name;
}

// packed/Data/pack0.pak and loose/data/bench/*.bin hold the same entries.
struct Fixture
{
    // Writes count identical entries to the pack and as loose files; the folder times are set back
    // only after every file is written, so later writes cannot move them.
    explicit Fixture(std::int64_t count)
    {
        corvellan::content::PackWriter pack;
        const std::string bytes(EntrySize, 'x');
        std::filesystem::create_directories(folder.Path() + "/loose/data/bench");
        std::filesystem::create_directories(folder.Path() + "/packed/Data");
        for (std::int64_t index = 0; index < count; ++index)
        {
            // The file manager's name uses backslashes and lower case; the loose path below uses
            // the same lower-case folder and file name.
            names.push_back("data\\bench\\" + EntryName(index));
            pack.Add(names.back(), bytes);
            loosePaths.push_back(folder.Path() + "/loose/data/bench/" + EntryName(index));
            std::ofstream(loosePaths.back(), std::ios::binary) << bytes;
        }
        packPath = folder.Path() + "/packed/Data/pack0.pak";
        pack.WriteTo(packPath);
        corvellan::bench::InstalledLongAgo(folder.Path());
    }

    corvellan::test::TempFolder folder{"corvellan-bench"};
    std::vector<std::string> names;
    std::vector<std::string> loosePaths;
    std::string packPath;
};

// Each round reads every named file whole into buffer and returns the sum of their sizes; the
// buffer must already hold EntrySize bytes.
std::int64_t OpenAndReadAll(FileManager& files, const std::vector<std::string>& names, std::vector<char>& buffer)
{
    std::int64_t bytes = 0;
    for (const std::string& name : names)
    {
        auto file = files.Open(name, false);
        file->Read(buffer.data(), file->GetSize());
        benchmark::DoNotOptimize(buffer.data());
        bytes += file->GetSize();
    }
    return bytes;
}

// Reads up to buffer.size() bytes of each path; with 4096-byte files the total equals the file
// manager side's, so the paired results agree.
std::int64_t BareReadAll(const std::vector<std::string>& paths, std::vector<char>& buffer)
{
    std::int64_t bytes = 0;
    for (const std::string& path : paths)
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        bytes += static_cast<std::int64_t>(std::fread(buffer.data(), 1, buffer.size(), file));
        benchmark::DoNotOptimize(buffer.data());
        std::fclose(file);
    }
    return bytes;
}

// The file manager's root is the packed folder with its pack folder "Data"; the floor seeks to the
// offsets in the pack's own directory, so both sides read the same entries.
void PackOpenRead(benchmark::State& state)
{
    Fixture fixture(state.range(0));
    FileManager files(nullptr, fixture.folder.Path() + "/packed", "Data");
    const auto records = corvellan::bench::ReadPackDirectory(fixture.packPath);
    std::FILE* pack = std::fopen(fixture.packPath.c_str(), "rb");
    std::vector<char> buffer(EntrySize);
    PairedRounds::Run(
        state, [&] { return OpenAndReadAll(files, fixture.names, buffer); },
        [&] {
            std::int64_t bytes = 0;
            for (const corvellan::bench::PackRecord& record : records)
            {
                std::fseek(pack, record.offset, SEEK_SET);
                bytes += static_cast<std::int64_t>(std::fread(buffer.data(), 1, record.size, pack));
                benchmark::DoNotOptimize(buffer.data());
            }
            return bytes;
        });
    state.SetLabel("reference: the floor freads from the pack kept open; it leaves out the look on disk for a loose "
                   "file that overrides the entry, the name's lookup and the file object");
    std::fclose(pack);
}

// The file manager's root is the loose folder, which holds only the loose copies of the entries.
void LooseOpenRead(benchmark::State& state)
{
    Fixture fixture(state.range(0));
    FileManager files(nullptr, fixture.folder.Path() + "/loose", "Data");
    std::vector<char> buffer(EntrySize);
    PairedRounds::Run(
        state, [&] { return OpenAndReadAll(files, fixture.names, buffer); },
        [&] { return BareReadAll(fixture.loosePaths, buffer); });
    state.SetLabel(
        "reference: the floor opens the exact path; it leaves out resolving the name in any case and the file object");
}

// One name among range(0) files of its folder.
void WrongCaseOpen(benchmark::State& state)
{
    // The folder holds range(0) files, so the wrong-case name is resolved among 1000 of them in
    // the full run and 10 in the smoke run.
    Fixture fixture(state.range(0));
    FileManager files(nullptr, fixture.folder.Path() + "/loose", "Data");
    // Only opens, 200 per round; each side returns 200, so the paired results match when every
    // open returns.
    const auto opens = [&files](const std::string& name) {
        std::int64_t count = 0;
        for (int open = 0; open < OneNameOpens; ++open)
        {
            benchmark::DoNotOptimize(files.Open(name, false).get());
            ++count;
        }
        return count;
    };
    PairedRounds::Run(
        state, [&] { return opens("DATA\\Bench\\0000.BIN"); }, [&] { return opens("data\\bench\\0000.bin"); });
    state.SetLabel("reference: the floor opens the name in its exact case; the wrong case costs its resolution");
}

// Opens and reads the same name 200 times per round, against the same exact path opened, read and
// closed 200 times.
void OneLooseOpen(benchmark::State& state)
{
    Fixture fixture(state.range(0));
    FileManager files(nullptr, fixture.folder.Path() + "/loose", "Data");
    const std::vector<std::string> names(OneNameOpens, "data\\bench\\0000.bin");
    const std::vector<std::string> paths(OneNameOpens, fixture.loosePaths.front());
    std::vector<char> buffer(EntrySize);
    PairedRounds::Run(
        state, [&] { return OpenAndReadAll(files, names, buffer); }, [&] { return BareReadAll(paths, buffer); });
    state.SetLabel(
        "reference: the floor opens the exact path; it leaves out resolving the name in any case and the file object");
}

// Registers each path twice: the full run with 1000 entries for FullRounds rounds and a "/smoke"
// run with 10 entries for SmokeRounds rounds.
[[maybe_unused]] const bool registered = [] {
    const struct
    {
        const char* name;
        void (*function)(benchmark::State&);
    } paths[] = {
        {"Files/PackOpenRead_vs_FreadFromOpenPack", PackOpenRead},
        {"Files/LooseOpenRead_vs_FopenFreadFclose", LooseOpenRead},
        {"Files/WrongCaseOpen_vs_ExactCaseOpen", WrongCaseOpen},
        {"Files/OneLooseOpenRead_vs_FopenFreadFclose", OneLooseOpen},
    };
    for (const auto& path : paths)
    {
        benchmark::RegisterBenchmark(path.name, path.function)->Arg(1000)->Iterations(PairedRounds::FullRounds);
        benchmark::RegisterBenchmark((std::string(path.name) + "/smoke").c_str(), path.function)
            ->Arg(10)
            ->Iterations(PairedRounds::SmokeRounds);
    }
    return true;
}();

} // namespace
