#include "platform/win32/AtomicFile.h"
#include "platform/win32/CFile.h"
#include "platform/win32/testing/CFileHooks.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/SaveTemporaries.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{

using corvellan::test::ReadFileText;
using corvellan::test::TempFolder;
using corvellan::test::TemporariesBeside;
using corvellan::test::WriteFileBytes;
using win32::testing::FileCall;

class AtomicFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(WriteFileBytes(target, "old contents")); }
    void TearDown() override { win32::testing::ResetFileHooks(); }

    bool Save(const std::string& bytes)
    {
        win32::AtomicFile file(target);
        if (!file.IsOpen())
            return false;
        if (win32::fwrite(bytes.data(), 1, bytes.size(), file.GetStream()) != bytes.size())
            return false;
        return file.Commit();
    }

    TempFolder folder;
    std::string target = folder.Join("save.ini");
};

TEST_F(AtomicFileTest, EveryFailingStepLeavesTheOldTargetAndNoTemporaryFile)
{
    for (const FileCall call :
         {FileCall::Create, FileCall::Write, FileCall::Flush, FileCall::Sync, FileCall::Close, FileCall::Rename})
    {
        const std::uint32_t streams = win32::testing::GetOpenStreamCount();
        win32::testing::FailFileCall(call, 1, "save.ini");
        EXPECT_FALSE(Save("new contents")) << static_cast<int>(call);
        EXPECT_EQ(ReadFileText(target), "old contents") << static_cast<int>(call);
        EXPECT_EQ(TemporariesBeside(target), std::vector<std::string>{}) << static_cast<int>(call);
        EXPECT_EQ(win32::testing::GetOpenStreamCount(), streams) << static_cast<int>(call);
        win32::testing::ResetFileHooks();
    }
    // A short write is caught by its caller the same way.
    win32::testing::ShortenFileCall(FileCall::Write, 1, 3, "save.ini");
    EXPECT_FALSE(Save("new contents"));
    EXPECT_EQ(ReadFileText(target), "old contents");
}

// A write never removes a temporary: one at the name the versions before
// used, left by a crash, may as well be another copy's; only the start-up
// sweep clears what no writer holds.
TEST_F(AtomicFileTest, CommitReplacesAndDiscardKeeps)
{
    ASSERT_TRUE(WriteFileBytes(target + ".tmp", "left by a crash, longer than what follows"));
    EXPECT_TRUE(Save("new"));
    EXPECT_EQ(ReadFileText(target), "new");
    EXPECT_EQ(TemporariesBeside(target), std::vector<std::string>{"save.ini.tmp"});
    EXPECT_EQ(ReadFileText(target + ".tmp"), "left by a crash, longer than what follows");

    {
        win32::AtomicFile file(target);
        ASSERT_TRUE(file.IsOpen());
        win32::fwrite("dropped", 1, 7, file.GetStream());
        EXPECT_EQ(ReadFileText(target), "new");
        EXPECT_EQ(TemporariesBeside(target).size(), 2u);
    }
    EXPECT_EQ(ReadFileText(target), "new");
    EXPECT_EQ(TemporariesBeside(target), std::vector<std::string>{"save.ini.tmp"});
}

TEST_F(AtomicFileTest, HooksCountOnlyTheCallsOnTheNamedPath)
{
    const std::string other = folder.Join("other.bin");
    win32::testing::FailFileCall(FileCall::Write, 2, "save.ini");
    const std::uint32_t opens = win32::testing::GetFileOpenCount();
    std::FILE* unrelated = win32::fopen(other, "wb");
    ASSERT_NE(unrelated, nullptr);
    EXPECT_EQ(win32::fwrite("x", 1, 1, unrelated), 1u);
    win32::fclose(unrelated);

    win32::AtomicFile file(target);
    EXPECT_EQ(win32::fwrite("a", 1, 1, file.GetStream()), 1u);
    EXPECT_EQ(win32::fwrite("b", 1, 1, file.GetStream()), 0u);
    EXPECT_EQ(win32::fwrite("c", 1, 1, file.GetStream()), 1u);
    EXPECT_EQ(win32::testing::GetFileOpenCount(), opens + 2);
}

// The temporary is made anew under a name of its own, never opened: what
// stands at the name about to be made (a file sharing its bytes with
// another name, a link, also under another case, which paths are resolved
// without, a folder, a pipe) is passed over for another name and left as
// it is, and nothing behind it is touched.
TEST_F(AtomicFileTest, WhatStandsAtTheTemporaryNameIsPassedOverAndLeftAlone)
{
    namespace fs = std::filesystem;
    const std::string outside = folder.Join("outside.txt");
    struct Case
    {
        const char* what;
        // Puts the entry at the temporary's path, or where it says it did.
        std::function<std::string(const std::string&)> plant;
    };
    const std::vector<Case> cases = {
        {"a file sharing its bytes with another",
         [&](const std::string& at) {
             EXPECT_EQ(::link(outside.c_str(), at.c_str()), 0);
             return at;
         }},
        {"a link",
         [&](const std::string& at) {
             fs::create_symlink(outside, at);
             return at;
         }},
        {"a link under another case",
         [&](const std::string& at) {
             const fs::path path(at);
             std::string upper = path.filename().string();
             for (char& c : upper)
                 c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
             fs::create_symlink(outside, path.parent_path() / upper);
             return (path.parent_path() / upper).string();
         }},
        {"a link to nothing",
         [&](const std::string& at) {
             fs::create_symlink(folder.Join("new.txt"), at);
             return at;
         }},
        {"a folder",
         [](const std::string& at) {
             fs::create_directory(at);
             return at;
         }},
        {"a named pipe",
         [](const std::string& at) {
             EXPECT_EQ(::mkfifo(at.c_str(), 0600), 0);
             return at;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFileBytes(outside, "not ours"));
        std::string planted;
        win32::testing::WatchFileCalls([&](FileCall call, const std::string& path) {
            if (call == FileCall::Create && planted.empty())
                planted = c.plant(path);
        });
        // A reader, so that opening the pipe fails this test instead of
        // hanging it.
        int reader = -1;
        {
            win32::AtomicFile file(target);
            win32::testing::ResetFileHooks();
            ASSERT_FALSE(planted.empty());
            if (fs::is_fifo(planted))
                reader = ::open(planted.c_str(), O_RDONLY | O_NONBLOCK);
            EXPECT_TRUE(file.IsOpen());
            EXPECT_EQ(file.GetFailure(), "");
            EXPECT_EQ(file.Write("new", 3), 3u);
            EXPECT_TRUE(file.Commit());
        }
        if (reader >= 0)
            ::close(reader);
        EXPECT_EQ(ReadFileText(target), "new");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
        EXPECT_EQ(ReadFileText(outside), "not ours");
        EXPECT_FALSE(fs::exists(folder.Join("new.txt")));
        EXPECT_TRUE(fs::exists(fs::symlink_status(planted)));
        EXPECT_EQ(TemporariesBeside(target), std::vector<std::string>{fs::path(planted).filename().string()});
        fs::remove_all(planted);
        ASSERT_TRUE(WriteFileBytes(target, "old contents"));
    }
}

// Only a folder where every name tried is taken stops a save: it fails,
// says why, and leaves the old file and what it found.
TEST_F(AtomicFileTest, ASaveFindingEveryNameTakenFailsAndTouchesNothing)
{
    std::vector<std::string> planted;
    win32::testing::WatchFileCalls([&](FileCall call, const std::string& path) {
        if (call == FileCall::Create)
        {
            std::filesystem::create_directory(path);
            planted.push_back(path);
        }
    });
    win32::AtomicFile file(target);
    win32::testing::ResetFileHooks();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetFailure(), "File exists");
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(ReadFileText(target), "old contents");
    EXPECT_GT(planted.size(), 1u);
    EXPECT_EQ(TemporariesBeside(target).size(), planted.size());
    for (const std::string& path : planted)
        EXPECT_TRUE(std::filesystem::is_directory(path)) << path;
}

// A sweep may find a temporary in the moment between its creation and its
// lock, take it for a leftover and remove it. The writer sees that its name
// no longer leads to its file, makes another, and the save goes through.
TEST_F(AtomicFileTest, ATemporarySweptAwayBeforeItsLockIsMadeAgain)
{
    std::vector<std::string> swept;
    win32::testing::BetweenClaimOpenAndLock(
        [&] { swept = win32::AtomicFile::RemoveLeftovers(folder.Path(), "save.ini"); });
    EXPECT_TRUE(Save("new contents"));
    ASSERT_EQ(swept.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(swept[0]));
    EXPECT_EQ(ReadFileText(target), "new contents");
    EXPECT_EQ(TemporariesBeside(target), std::vector<std::string>{});
}

// At start-up the sweep removes what saves cut short left, and only that:
// a temporary is another writer's while it is locked, or while the process
// named in it runs and may not have locked it yet. Each row is one entry
// beside the target, and whether the sweep removes it.
TEST_F(AtomicFileTest, TheSweepRemovesOnlyTemporariesNoRunningWriterHolds)
{
    namespace fs = std::filesystem;
    const std::string self = std::to_string(::getpid());
    struct Row
    {
        std::string name;
        // Locked by an open of the test's, as a running writer locks it.
        bool held;
        bool removed;
    };
    const std::vector<Row> rows = {
        {"save.ini.tmp", false, true},
        {"save.ini.tmp", true, false},
        {"SAVE.INI.TMP", false, true},
        {"save.ini." + self + ".0badf00d.tmp", false, true},
        {"save.ini." + self + ".0badf00d.tmp", true, false},
        // Past the range of process ids: no process runs under it.
        {"save.ini.4294967295.0BADF00D.tmp", false, true},
        {"save.ini.4294967295.0badf00d.tmp", true, false},
        // The first process of every system runs.
        {"save.ini.1.0badf00d.tmp", false, false},
        // Other names.
        {"save.ini.1.0badf00.tmp", false, false},
        {"save.ini.x1.0badf00d.tmp", false, false},
        {"save.ini..0badf00d.tmp", false, false},
        {"save.ini.tmp.tmp", false, false},
        {"save.ini.tmp2", false, false},
        {"other.ini.4294967295.0badf00d.tmp", false, false},
        {"save.ini", false, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::string path = folder.Join(row.name);
        ASSERT_TRUE(WriteFileBytes(path, "a temporary"));
        const int holder = row.held ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC) : -1;
        if (row.held)
        {
            ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
        }
        const std::vector<std::string> removed = win32::AtomicFile::RemoveLeftovers(folder.Path(), "save.ini");
        if (holder >= 0)
            ::close(holder);
        EXPECT_EQ(removed, row.removed ? std::vector<std::string>{path} : std::vector<std::string>{});
        EXPECT_EQ(fs::exists(path), !row.removed);
        if (row.name != "save.ini")
            fs::remove(path);
        ASSERT_TRUE(WriteFileBytes(target, "old contents"));
    }
    // What is no regular file stays, what a link leads to too, and a pipe is
    // not waited on.
    const std::string outside = folder.Join("outside.txt");
    ASSERT_TRUE(WriteFileBytes(outside, "not ours"));
    ASSERT_EQ(::mkfifo(folder.Join("save.ini.tmp").c_str(), 0600), 0);
    fs::create_symlink(outside, folder.Join("save.ini.4294967295.0badf00d.tmp"));
    fs::create_directory(folder.Join("save.ini.4294967295.00000000.tmp"));
    EXPECT_EQ(win32::AtomicFile::RemoveLeftovers(folder.Path(), "save.ini"), std::vector<std::string>{});
    EXPECT_TRUE(fs::is_fifo(folder.Join("save.ini.tmp")));
    EXPECT_TRUE(fs::is_symlink(folder.Join("save.ini.4294967295.0badf00d.tmp")));
    EXPECT_TRUE(fs::is_directory(folder.Join("save.ini.4294967295.00000000.tmp")));
    EXPECT_EQ(ReadFileText(outside), "not ours");
}

} // namespace
