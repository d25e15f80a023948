// The cost of one log entry. Every entry goes to the file in one unbuffered
// write before MessageManager::Message returns, so the floor is a bare
// write(2) of the same bytes to a file kept open (and, for the reopened log,
// a bare open-append-write-close). The difference is the price of the lock,
// the list and the page's markup.
//
// Log/Entry_vs_write(2) times both in alternating rounds of one process and
// reports the median per-entry times (entry_ns, floor_ns) and their ratio;
// the Log/Message and Log/BareWrite pairs time single entries.
#include "bench/support/PairedRounds.h"
#include "engine/core/MessageManager.h"
#include "tests/support/common/TempFolder.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using corvellan::bench::PairedRounds;
using OrvaneEngine::MessageManager;

// Files grow with every entry; they are started afresh (off the clock) after
// this many, which also empties the list as the engine does every frame.
constexpr std::int64_t entriesPerFile = 1 << 15;

std::string EntryText(std::int64_t length)
{
    std::string text;
    for (std::int64_t i = 0; i < length; ++i)
        text += static_cast<char>('a' + i % 26);
    return text;
}

// What the page receives for one message: the text and its line break.
std::string EntryBytes(std::int64_t length)
{
    return EntryText(length) + "<BR>";
}

std::int64_t FileSize(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? -1 : static_cast<std::int64_t>(size);
}

void LogMessage(benchmark::State& state, bool reopen)
{
    corvellan::test::TempFolder folder{"corvellan-bench"};
    const std::string text = EntryText(state.range(0));
    auto log = std::make_unique<MessageManager>("Bench", true, reopen, folder.Path(), "");
    std::int64_t written = 0;
    for (auto _ : state)
    {
        log->Message(text);
        if (++written % entriesPerFile == 0)
        {
            state.PauseTiming();
            log.reset();
            log = std::make_unique<MessageManager>("Bench", true, reopen, folder.Path(), "");
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size() + 4));
}

void BareWrite(benchmark::State& state)
{
    corvellan::test::TempFolder folder{"corvellan-bench"};
    const std::string bytes = EntryBytes(state.range(0));
    const std::string path = folder.Path() + "/bare.html";
    int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::int64_t written = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(::write(file, bytes.data(), bytes.size()));
        if (++written % entriesPerFile == 0)
        {
            state.PauseTiming();
            ::close(file);
            file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            state.ResumeTiming();
        }
    }
    ::close(file);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BareReopenedWrite(benchmark::State& state)
{
    corvellan::test::TempFolder folder{"corvellan-bench"};
    const std::string bytes = EntryBytes(state.range(0));
    const std::string path = folder.Path() + "/bare.html";
    std::int64_t written = 0;
    for (auto _ : state)
    {
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        benchmark::DoNotOptimize(::write(file, bytes.data(), bytes.size()));
        ::close(file);
        if (++written % entriesPerFile == 0)
        {
            state.PauseTiming();
            std::filesystem::remove(path);
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// Rounds of entries logged by the kept-open log against as many bare writes
// of the same bytes; each side tallies the bytes its file grew by.
void EntryAgainstWrite(benchmark::State& state)
{
    constexpr std::int64_t entriesPerRound = 2000;
    corvellan::test::TempFolder folder{"corvellan-bench"};
    const std::string text = EntryText(state.range(0));
    const std::string bytes = EntryBytes(state.range(0));
    MessageManager log("Bench", true, false, folder.Path(), "");
    const std::string logPath = folder.Join("Bench.html");
    const std::string barePath = folder.Join("bare.html");
    const int bare = ::open(barePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    PairedRounds::Run(
        state,
        [&] {
            const std::int64_t before = FileSize(logPath);
            for (std::int64_t entry = 0; entry < entriesPerRound; ++entry)
                log.Message(text);
            // As the engine does once a frame.
            log.ClearMessages();
            return FileSize(logPath) - before;
        },
        [&] {
            std::int64_t written = 0;
            for (std::int64_t entry = 0; entry < entriesPerRound; ++entry)
                written += ::write(bare, bytes.data(), bytes.size());
            return written;
        });
    ::close(bare);
    // The medians of a round, per entry, in nanoseconds.
    state.counters["entry_ns"] = state.counters["project_us"] * 1000.0 / entriesPerRound;
    state.counters["floor_ns"] = state.counters["floor_us"] * 1000.0 / entriesPerRound;
    state.counters["entry_bytes"] = static_cast<double>(bytes.size());
    state.SetLabel("reference: the floor writes the same bytes; it leaves out the lock, the kept message list and the "
                   "page's markup");
}

void Register()
{
    struct Size
    {
        const char* suffix;
        std::int64_t length;
        std::int64_t rounds;
    };
    for (const Size size : {Size{"/smoke", 32, PairedRounds::SmokeRounds}, Size{"", 256, PairedRounds::FullRounds}})
    {
        const std::string suffix = size.suffix;
        benchmark::RegisterBenchmark(("Log/Entry_vs_write(2)" + suffix).c_str(), EntryAgainstWrite)
            ->Arg(size.length)
            ->Iterations(size.rounds);
        benchmark::RegisterBenchmark(("Log/Message/kept" + suffix).c_str(), [](benchmark::State& state) {
            LogMessage(state, false);
        })->Arg(size.length);
        benchmark::RegisterBenchmark(("Log/BareWrite" + suffix).c_str(), BareWrite)->Arg(size.length);
        benchmark::RegisterBenchmark(("Log/Message/reopened" + suffix).c_str(), [](benchmark::State& state) {
            LogMessage(state, true);
        })->Arg(size.length);
        benchmark::RegisterBenchmark(("Log/BareReopenedWrite" + suffix).c_str(), BareReopenedWrite)->Arg(size.length);
    }
}

const int registered = (Register(), 0);

} // namespace
