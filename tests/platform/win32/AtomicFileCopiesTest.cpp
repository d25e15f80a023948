#include "platform/win32/AtomicFile.h"
#include "platform/win32/testing/CFileHooks.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/SaveTemporaries.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{

using corvellan::test::ReadFileText;
using corvellan::test::TempFolder;
using corvellan::test::TemporariesBeside;
using corvellan::test::WriteFileBytes;
using win32::testing::FileCall;

constexpr int Writers = 2;
// The steps of a save that the file hooks show, in the order a writer
// takes them: each one's turn lets the writer make that call and go on up
// to the next.
constexpr std::array<FileCall, 4> Steps = {FileCall::Create, FileCall::Write, FileCall::Sync, FileCall::Rename};

bool IsStep(FileCall call)
{
    for (const FileCall step : Steps)
    {
        if (call == step)
            return true;
    }
    return false;
}

// Two writers on threads of their own, standing in for two running copies
// of the program. Each waits before each of its steps until the test's
// thread gives it the turn, and the test's thread waits until the writer
// stands before its next step or has ended: one thread moves at a time, in
// the order the test chooses.
class Turns
{
public:
    // On a writer's thread, just before one of its steps.
    void Before(int writer)
    {
        std::unique_lock lock(mutex);
        waiting[writer] = true;
        changed.notify_all();
        changed.wait(lock, [&] { return turn == writer; });
        turn = -1;
        waiting[writer] = false;
        ++steps[writer];
    }

    void End(int writer)
    {
        std::lock_guard lock(mutex);
        ended[writer] = true;
        changed.notify_all();
    }

    // Until the writer stands before its first step.
    void AwaitStart(int writer)
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return waiting[writer] || ended[writer]; });
    }

    // Lets the writer take its next step; false when it has ended.
    bool Let(int writer)
    {
        std::unique_lock lock(mutex);
        if (ended[writer])
            return false;
        turn = writer;
        changed.notify_all();
        changed.wait(lock, [&] { return turn == -1 && (waiting[writer] || ended[writer]); });
        return true;
    }

    int StepsTaken(int writer)
    {
        std::lock_guard lock(mutex);
        return steps[writer];
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    int turn = -1;
    std::array<bool, Writers> waiting{};
    std::array<bool, Writers> ended{};
    std::array<int, Writers> steps{};
};

// Which writer takes each step, in order: every way of interleaving two
// saves of as many steps each.
std::vector<std::vector<int>> EveryInterleaving()
{
    std::vector<std::vector<int>> orders;
    std::vector<int> order;
    const auto extend = [&](auto& self, std::array<std::size_t, Writers> left) -> void {
        if (left[0] == 0 && left[1] == 0)
        {
            orders.push_back(order);
            return;
        }
        for (int writer = 0; writer < Writers; ++writer)
        {
            if (left[writer] == 0)
                continue;
            order.push_back(writer);
            --left[writer];
            self(self, left);
            ++left[writer];
            order.pop_back();
        }
    };
    extend(extend, {Steps.size(), Steps.size()});
    return orders;
}

thread_local int writerOfThisThread = -1;

struct Outcome
{
    bool opened = false;
    bool committed = false;
    std::string failure;
};

// Two copies of the program save the same file, their steps interleaved in
// every order the file hooks can show, with no copy starting up meanwhile,
// and with one starting up (and so sweeping the folder) before the first of
// those steps, between any two and after the last. The file is
// always one writer's whole bytes, never a mix or a cut, and after both the
// later commit's; neither save fails, and the sweep removes nothing and so
// says nothing: every temporary it finds is held by a running writer.
TEST(AtomicFileCopiesTest, TwoCopiesSavingOneFileEachCommitWholeAndTheLaterWins)
{
    // Of other lengths, so that a file cut short or written over shows.
    const std::string old(422, 'o');
    const std::array<std::string, Writers> bytes = {std::string(300, 'a'), std::string(510, 'b')};
    const std::vector<std::vector<int>> orders = EveryInterleaving();
    ASSERT_EQ(orders.size(), 70u);
    for (const std::vector<int>& order : orders)
    {
        // A sweep that removes nothing changes nothing for the sweeps
        // after it, so one run sweeps at every point.
        for (const bool sweeping : {false, true})
        {
            std::string trace = "order";
            for (const int writer : order)
                trace += writer == 0 ? " A" : " B";
            SCOPED_TRACE(trace + (sweeping ? ", a sweep before and after every step" : ", no sweep"));

            TempFolder folder("corvellan-copies");
            const std::string target = folder.Join("Corvellan.ini");
            ASSERT_TRUE(WriteFileBytes(target, old));
            Turns turns;
            win32::testing::WatchFileCalls([&](FileCall call, const std::string&) {
                if (writerOfThisThread >= 0 && IsStep(call))
                    turns.Before(writerOfThisThread);
            });
            std::array<Outcome, Writers> outcomes;
            std::vector<std::thread> threads;
            for (int writer = 0; writer < Writers; ++writer)
            {
                threads.emplace_back([&, writer] {
                    writerOfThisThread = writer;
                    {
                        win32::AtomicFile file(target);
                        Outcome& outcome = outcomes[writer];
                        outcome.opened = file.IsOpen();
                        const std::string& mine = bytes[writer];
                        outcome.committed = file.Write(mine.data(), mine.size()) == mine.size() && file.Commit();
                        outcome.failure = file.GetFailure();
                    }
                    turns.End(writer);
                });
                turns.AwaitStart(writer);
            }

            std::vector<std::string> swept;
            const auto sweep = [&] {
                for (const std::string& path : win32::AtomicFile::RemoveLeftovers(folder.Path(), "Corvellan.ini"))
                    swept.push_back(path);
            };
            std::vector<std::string> seen;
            for (const int writer : order)
            {
                if (sweeping)
                    sweep();
                turns.Let(writer);
                seen.push_back(ReadFileText(target).value_or("<missing>"));
            }
            if (sweeping)
                sweep();
            // A writer that took more steps than a save has would stand
            // still here; it is let go, and the count below tells.
            for (int writer = 0; writer < Writers; ++writer)
            {
                while (turns.Let(writer))
                {
                }
            }
            for (std::thread& thread : threads)
                thread.join();
            win32::testing::ResetFileHooks();

            for (int writer = 0; writer < Writers; ++writer)
            {
                SCOPED_TRACE(writer == 0 ? "A" : "B");
                EXPECT_TRUE(outcomes[writer].opened);
                EXPECT_TRUE(outcomes[writer].committed);
                EXPECT_EQ(outcomes[writer].failure, "");
                EXPECT_EQ(turns.StepsTaken(writer), static_cast<int>(Steps.size()));
            }
            for (const std::string& shown : seen)
                EXPECT_TRUE(shown == old || shown == bytes[0] || shown == bytes[1]) << shown.size() << " bytes";
            EXPECT_EQ(ReadFileText(target), bytes[order.back()]);
            EXPECT_EQ(swept, std::vector<std::string>{});
            EXPECT_EQ(TemporariesBeside(target), std::vector<std::string>{});
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

} // namespace
