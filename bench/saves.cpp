// What the framework adds to an atomic write of the player's files: a
// profile with 50 level results saved, and a score added to a full
// high-score table (sort, trim and save); each against a bare fopen, fwrite,
// fflush, fsync, fclose and rename of the same bytes.
#include "bench/support/PairedRounds.h"
#include "bench/support/StartDevice.h"
#include "framework/HighScoresTable.h"
#include "framework/LevelResult.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/engine/EngineFixture.h"
#include "tests/support/test_game/TestProfile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

using corvellan::bench::PairedRounds;
using corvellan::test::TestProfile;
using GameFramework::HighScoresTable;

// Number of level results put into the profile before it is saved.
constexpr std::uint32_t resultCount = 50;

// Attached as the label of both benchmarks.
constexpr const char* BareWriteLeavesOut =
    "reference: the floor writes one fixed temporary; the project also resolves the path without regard to case "
    "and makes a temporary of its own name, created exclusively and locked, so that two running copies never share "
    "one; most of both sides' time is fsync's, which other writers to the disk move from round to round (0.86-1.39 "
    "seen)";

// The floor: the same bytes replace the same kind of file the barest way.
bool BareWrite(const std::string& path, const std::string& bytes)
{
    // A failed fopen returns false with nothing written. After that, every call sits left of its
    // &&, so flush, fsync and close each run even when an earlier step failed, and the file is
    // always closed. rename runs only when all four succeeded.
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fflush(file) == 0 && written;
    written = ::fsync(::fileno(file)) == 0 && written;
    written = std::fclose(file) == 0 && written;
    return written && std::rename(temporary.c_str(), path.c_str()) == 0;
}

// Starts the engine fixture once per benchmark run; ready stays false when StartDevice fails.
// User() is a folder inside this run's temp folder.
class Stage
{
public:
    Stage()
    {
        ready = corvellan::bench::StartDevice([&] { fixture.Start(); });
    }

    std::string User() const { return files.Join("user"); }

    corvellan::test::EngineFixture fixture{corvellan::test::EngineFixture::Options{true}};
    corvellan::test::TempFolder files{"corvellan-bench"};
    bool ready = false;
};

void ProfileSave(benchmark::State& state)
{
    Stage stage;
    if (!stage.ready)
    {
        state.SkipWithError("no engine");
        return;
    }
    TestProfile profile(stage.fixture.engine.get(), std::u16string(u"Anna Lee"), stage.User());
    // Result 23, for example, gets stage 2, level 3 and time 53.
    for (std::uint32_t level = 0; level < resultCount; ++level)
    {
        auto result = std::make_unique<GameFramework::LevelResult>();
        result->stage = level / 10;
        result->level = level % 10;
        result->time = 30.0f + static_cast<float>(level);
        profile.results.push_back(std::move(result));
    }
    // This first, untimed save creates the file whose bytes the floor then writes; if the file
    // cannot be read, the floor writes an empty string.
    profile.Save();
    const std::string path = stage.User() + "/profiles/" + profile.GetFileName();
    const std::string bytes = corvellan::test::ReadFileText(path).value_or("");
    const std::string barePath = stage.User() + "/bare.prf";
    const std::int64_t saves = state.range(0);
    PairedRounds::Run(
        state,
        [&] {
            for (std::int64_t save = 0; save < saves; ++save)
                profile.Save();
            // The byte count comes from one read of the file after the round's saves, and that
            // read runs inside the engine side's lambda.
            return saves * static_cast<std::int64_t>(corvellan::test::ReadFileText(path).value_or("").size());
        },
        [&] {
            std::int64_t written = 0;
            for (std::int64_t save = 0; save < saves; ++save)
                written += BareWrite(barePath, bytes) ? static_cast<std::int64_t>(bytes.size()) : 0;
            return written;
        });
    state.SetLabel(BareWriteLeavesOut);
}

void AddScoreToAFullTable(benchmark::State& state)
{
    Stage stage;
    if (!stage.ready)
    {
        state.SkipWithError("no engine");
        return;
    }
    // Built with 10, then given 20 scores from 1000 to 2900 in steps of 100, with the second
    // argument alternating 0 and 1.
    HighScoresTable table(stage.fixture.engine.get(), 10, stage.User());
    for (std::uint32_t row = 0; row < 20; ++row)
        table.AddScore(u"Player", row % 2, 1000 + row * 100);
    const std::string path = stage.User() + "/high_scores.hsf";
    const std::string barePath = stage.User() + "/bare.hsf";
    const std::int64_t adds = state.range(0);
    PairedRounds::Run(
        state,
        [&] {
            std::int64_t written = 0;
            for (std::int64_t add = 0; add < adds; ++add)
            {
                // Too low to stay: the table, and so its file, keep their size.
                table.AddScore(u"Late", 0, 1);
                written += static_cast<std::int64_t>(corvellan::test::ReadFileText(path).value_or("").size());
            }
            return written;
        },
        [&] {
            // The floor reads the table's file once for its payload, then again after each write,
            // so both sides carry one file read per add.
            const std::string bytes = corvellan::test::ReadFileText(path).value_or("");
            std::int64_t written = 0;
            for (std::int64_t add = 0; add < adds; ++add)
            {
                written += BareWrite(barePath, bytes) ? static_cast<std::int64_t>(bytes.size()) : 0;
                benchmark::DoNotOptimize(corvellan::test::ReadFileText(path).value_or("").size());
            }
            return written;
        });
    state.SetLabel(BareWriteLeavesOut);
}

} // namespace

// Full runs do 20 saves or adds per round; smoke runs do 2.
BENCHMARK(ProfileSave)->Name("Saves/ProfileSave_vs_BareWrite")->Arg(20)->Iterations(PairedRounds::FullRounds);
BENCHMARK(ProfileSave)->Name("Saves/ProfileSave_vs_BareWrite/smoke")->Arg(2)->Iterations(PairedRounds::SmokeRounds);
BENCHMARK(AddScoreToAFullTable)->Name("Saves/AddScore_vs_BareWrite")->Arg(20)->Iterations(PairedRounds::FullRounds);
BENCHMARK(AddScoreToAFullTable)
    ->Name("Saves/AddScore_vs_BareWrite/smoke")
    ->Arg(2)
    ->Iterations(PairedRounds::SmokeRounds);
