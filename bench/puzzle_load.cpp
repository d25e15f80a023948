// The level load of the puzzle game, against its floors, in paired rounds:
//
// - GameLogicData::Load of a 1024 x 512 photo-like "theme.jpg" cut 10 x 5
//   and 20 x 10 (a level's first load), against the same required work done
//   with bare libraries and plain loops (LevelLoadFloor.h): read the three
//   files, decode, parse, cut every piece, pack the pages, build the overlay,
//   board and faded pictures and a full 2 x 2 box-filtered mip chain for
//   each. The floor keeps its buffers across rounds; a reference row beside
//   it gives the floor fresh buffers every round.
// - PuzzleFile::DecodeRle of a cut 1024 x 512 edge map, against memcpy of
//   the same 512 KiB.
// - GameLogicData::PackElements of 50, 100 and 200 piece images (no floor):
//   page textures included; and the placement alone (PackPlacement) on images
//   of one size, whose passes grow with the square of the items on a page.
//
// Headless engine on the offscreen video driver; the load makes no drawing call.
#include "bench/support/LevelLoadFloor.h"
#include "bench/support/PairedRounds.h"
#include "bench/support/StartDevice.h"
#include "content/fixtures/PhotoPicture.h"
#include "content/formats/ImageFiles.h"
#include "content/formats/PuzzleCutter.h"
#include "content/formats/PuzzleFileWriter.h"
#include "engine/Engine.h"
#include "engine/core/FileManager.h"
#include "engine/render/Image.h"
#include "framework/StageRecord.h"
#include "game/data/GameLevelRecord.h"
#include "game/data/GameLogicData.h"
#include "game/data/PackPlanner.h"
#include "game/data/PuzzleFile.h"
#include "platform/win32/BulkMemory.h"
#include "platform/win32/FreeMemory.h"
#include "tests/support/engine/EngineFixture.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using corvellan::bench::PairedRounds;
namespace content = corvellan::content;

// The engine and one puzzle folder cut from the photo.
class Stage
{
public:
    Stage(std::uint32_t width, std::uint32_t height, std::uint32_t columns, std::uint32_t rows)
    {
        OrvaneEngine::Image picture;
        content::MakePhotoPicture(picture, width, height, 7);
        content::PuzzleCutOptions options;
        options.columns = columns;
        options.rows = rows;
        options.blocked = columns * rows / 10;
        options.rampWidth = 1;
        if (!content::PuzzleCutter::WriteFolder(picture, options, engine.folder.Join("data/puzzles/photo"), &record)
                 .empty())
            return;
        if (!corvellan::bench::StartDevice([&] { engine.Start(); }))
            return;
        for (std::uint32_t index = 0; index < LevelCount; ++index)
        {
            levels[index].levelIndex = index;
            levels[index].puzzleFolder = "photo";
        }
        ready = true;
    }

    // The first level's data, or the next level's after the last asked for:
    // the game moves on from level to level, and a level's textures are
    // named after it, so a level loaded again while its keeper lives (a
    // restart) would share that keeper's textures instead of making its own.
    std::unique_ptr<Mirabel::GameLogicData> Data(bool next = false)
    {
        if (next)
            current = (current + 1) % LevelCount;
        return std::make_unique<Mirabel::GameLogicData>(engine.engine.get(), "en", &stage, &levels[current]);
    }

    // More than the two keepers the game holds at once.
    static constexpr std::uint32_t LevelCount = 3;

    corvellan::test::EngineFixture engine;
    content::PuzzleFileRecord record;
    GameFramework::StageRecord stage;
    Mirabel::GameLevelRecord levels[LevelCount];
    std::uint32_t current = 0;
    bool ready = false;
};

// The floor keeps its buffers from round to round (the computation alone),
// or takes fresh ones every round (the computation and its page faults);
// both on the program's own heap. Every load of the project starts as the
// game starts one (both untimed):
//
// - AfterStart: the first level after the game started: no level's data
//   keeper alive, and the start-up's loading step gave back what it left
//   free (win32::ReturnFreeMemory), so nothing is kept for the load. The
//   second level's load starts the same way, but for the first level's
//   keeper held beside it.
// - AfterLevels: the third level on: the game keeps the current and the
//   previous level's keeper, and preparing the next deletes the one two
//   levels back. The loading step before gave back what its load left free;
//   the level and the stage map ran on what it kept; then the keeper two
//   back goes, and its pictures are what the load can reuse.
//
// The floor's turn starts from returned memory.
enum class FloorBuffers
{
    Kept,
    Fresh
};

enum class LoadStart
{
    AfterStart,
    AfterLevels
};

std::int64_t MinorPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

template <FloorBuffers Buffers, LoadStart Start>
void LoadAgainstFloor(benchmark::State& state)
{
    Stage stage(static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(state.range(1)),
                static_cast<std::uint32_t>(state.range(2)), static_cast<std::uint32_t>(state.range(3)));
    if (!stage.ready)
    {
        state.SkipWithError("no engine or no puzzle folder");
        return;
    }
    const std::int64_t cells = state.range(0) * state.range(1);
    const std::string folder = stage.engine.folder.Join("data/puzzles/photo");
    corvellan::bench::levelfloor::State kept;
    std::size_t pages = 0;
    std::unique_ptr<Mirabel::GameLogicData> previous;
    std::unique_ptr<Mirabel::GameLogicData> level;
    std::vector<double> projectFaults;
    std::vector<double> floorFaults;
    // What the hand-back after a load gives the system: the memory the next
    // load would find backed if it were held from one load to the next.
    // Taken by whichever side's untimed start comes first after the load.
    std::vector<double> handedBack;
    bool loaded = false;
    const auto noteHandBack = [&] {
        if (!std::exchange(loaded, false))
            return;
        const std::size_t heapFree = mallinfo2().fordblks;
        handedBack.push_back(static_cast<double>(win32::BulkMemory::KeptBytes() + heapFree) / 1048576.0);
    };
    PairedRounds::Run(
        state,
        [&] {
            const std::int64_t faults = MinorPageFaults();
            level = stage.Data(true);
            level->Load();
            projectFaults.push_back(static_cast<double>(MinorPageFaults() - faults));
            loaded = true;
            return static_cast<std::int64_t>(level->boardSize.x * level->boardSize.y) == cells ? std::int64_t{3}
                                                                                               : std::int64_t{-1};
        },
        [&] {
            const std::int64_t faults = MinorPageFaults();
            corvellan::bench::levelfloor::State fresh;
            corvellan::bench::levelfloor::State& floor = Buffers == FloorBuffers::Kept ? kept : fresh;
            const std::int64_t files = corvellan::bench::levelfloor::Load(
                floor, folder + "/theme.jpg", folder + "/puzzle.pzf", folder + "/puzzle.ini");
            pages = floor.pages.size();
            floorFaults.push_back(static_cast<double>(MinorPageFaults() - faults));
            return files;
        },
        [&] {
            noteHandBack();
            // The loading step's hand-back after the last load.
            win32::ReturnFreeMemory();
            if (Start == LoadStart::AfterStart)
            {
                previous.reset();
                level.reset();
                win32::ReturnFreeMemory();
            }
            else
            {
                previous = std::move(level);
            }
        },
        [&] {
            noteHandBack();
            win32::ReturnFreeMemory();
        });
    state.counters["pieces"] = static_cast<double>(state.range(2) * state.range(3));
    state.counters["floor_pages"] = static_cast<double>(pages);
    state.counters["project_faults"] = PairedRounds::Median(projectFaults);
    state.counters["floor_faults"] = PairedRounds::Median(floorFaults);
    // The fresh floor's freed buffers would count too.
    if (Buffers == FloorBuffers::Kept)
        state.counters["handed_back_mib"] = PairedRounds::Median(handedBack);
    if (Buffers == FloorBuffers::Fresh)
        state.SetLabel("reference: the floor's buffers are new every round, so it also times their page faults");
    else if (Start == LoadStart::AfterStart)
        state.SetLabel("reference: the first level after a start finds none of its memory backed and faults it in; "
                       "nothing is held for it (a level's memory, about 20 MiB, on every screen before it); "
                       "the floor keeps its buffers (the row beside gives it fresh ones)");
}

void DecodeAgainstCopy(benchmark::State& state)
{
    content::PuzzleCutOptions options;
    options.columns = 20;
    options.rows = 10;
    options.rampWidth = 2;
    content::PuzzleFileRecord record;
    if (!content::PuzzleCutter::Cut(1024, 512, options, record).empty())
    {
        state.SkipWithError("the cutter refused");
        return;
    }
    const std::string coded = content::PuzzleFileWriter::EncodeRle(record.edges.data(), record.edges.size());
    std::vector<std::uint8_t> output(record.edges.size());
    const auto* input = reinterpret_cast<const std::uint8_t*>(coded.data());
    PairedRounds::Run(
        state,
        [&] {
            if (!Mirabel::PuzzleFile::DecodeRle(input, static_cast<std::uint32_t>(coded.size()), output.data(),
                                                static_cast<std::uint32_t>(output.size())))
                return std::int64_t{0};
            benchmark::DoNotOptimize(output.data());
            return static_cast<std::int64_t>(output.size());
        },
        [&] {
            std::memcpy(output.data(), record.edges.data(), record.edges.size());
            benchmark::DoNotOptimize(output.data());
            return static_cast<std::int64_t>(output.size());
        });
    state.counters["coded_bytes"] = static_cast<double>(coded.size());
    state.SetLabel("reference: memcpy copies the decoded bytes; it decodes no run-length code");
}

void PackPieces(benchmark::State& state)
{
    const auto columns = static_cast<std::uint32_t>(state.range(0));
    const auto rows = static_cast<std::uint32_t>(state.range(1));
    Stage stage(1024, 512, columns, rows);
    if (!stage.ready)
    {
        state.SkipWithError("no engine or no puzzle folder");
        return;
    }
    std::vector<std::unique_ptr<OrvaneEngine::Image>> images;
    for (const content::PuzzleFilePiece& piece : stage.record.pieces)
    {
        images.push_back(std::make_unique<OrvaneEngine::Image>());
        images.back()->Create(nullptr, static_cast<std::uint32_t>(piece.width),
                              static_cast<std::uint32_t>(piece.height), 32);
        std::memset(images.back()->GetPixels(), 0x40, images.back()->GetWidth() * images.back()->GetHeight() * 4u);
    }
    std::unique_ptr<Mirabel::GameLogicData> data = stage.Data();
    for (auto _ : state)
    {
        std::vector<Mirabel::PackRecord> records;
        for (const auto& image : images)
            records.push_back(Mirabel::PackRecord::Of(*image));
        std::unique_ptr<Mirabel::TexturePack> pack;
        data->PackElements(records, pack, "bench");
        benchmark::DoNotOptimize(pack.get());
    }
    state.counters["pieces"] = static_cast<double>(columns * rows);
}

// The placement alone, on images of one size that all fit one page: every
// item is placed once per longer leading run and once per candidate size.
void PlacePieces(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state)
    {
        std::vector<Mirabel::PackItem> storage(count);
        std::vector<Mirabel::PackItem*> items;
        for (Mirabel::PackItem& item : storage)
        {
            item.width = 44;
            item.height = 44;
            items.push_back(&item);
        }
        std::vector<Mirabel::PackPlanner::Page> pages;
        benchmark::DoNotOptimize(Mirabel::PackPlanner::Plan(items, "bench", pages));
        benchmark::DoNotOptimize(pages.data());
    }
    state.counters["pieces"] = static_cast<double>(count);
}

[[maybe_unused]] const bool registered = [] {
    const struct
    {
        const char* name;
        std::int64_t width, height, columns, rows, rounds;
    } loads[] = {{"/smoke", 256, 128, 4, 2, PairedRounds::SmokeRounds},
                 // A load takes tens of milliseconds, long enough for the
                 // machine's other work to fall on one side of a round: three
                 // times the rounds keep the median ratio from moving with it.
                 {"/10x5", 1024, 512, 10, 5, 3 * PairedRounds::FullRounds},
                 {"/20x10", 1024, 512, 20, 10, 3 * PairedRounds::FullRounds}};
    for (const auto& load : loads)
    {
        const auto add = [&load](const char* name, auto function) {
            benchmark::RegisterBenchmark((std::string("PuzzleLoad/") + name + load.name).c_str(), function)
                ->Args({load.width, load.height, load.columns, load.rows})
                ->Iterations(load.rounds);
        };
        add("LoadAfterStart_vs_ComputationFloor", LoadAgainstFloor<FloorBuffers::Kept, LoadStart::AfterStart>);
        add("LoadAfterStart_vs_FreshMemoryFloor", LoadAgainstFloor<FloorBuffers::Fresh, LoadStart::AfterStart>);
        add("LoadAfterLevels_vs_ComputationFloor", LoadAgainstFloor<FloorBuffers::Kept, LoadStart::AfterLevels>);
    }
    benchmark::RegisterBenchmark("PuzzleLoad/DecodeRle_vs_memcpy", DecodeAgainstCopy)
        ->Iterations(PairedRounds::FullRounds * 10);
    benchmark::RegisterBenchmark("PuzzleLoad/DecodeRle_vs_memcpy/smoke", DecodeAgainstCopy)
        ->Iterations(PairedRounds::SmokeRounds);
    const std::int64_t grids[][2] = {{10, 5}, {10, 10}, {20, 10}};
    for (const auto& grid : grids)
    {
        benchmark::RegisterBenchmark(("PuzzleLoad/PackElements/" + std::to_string(grid[0] * grid[1])).c_str(),
                                     PackPieces)
            ->Args({grid[0], grid[1]})
            ->Unit(benchmark::kMillisecond);
    }
    for (const std::int64_t count : {50, 100, 200})
    {
        benchmark::RegisterBenchmark(("PuzzleLoad/PackPlacement/" + std::to_string(count)).c_str(), PlacePieces)
            ->Arg(count)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
