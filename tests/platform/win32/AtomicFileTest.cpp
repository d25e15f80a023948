#include "platform/win32/AtomicFile.h"
#include "platform/win32/CFile.h"
#include "platform/win32/testing/CFileHooks.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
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
    for (const FileCall call : {FileCall::Write, FileCall::Flush, FileCall::Sync, FileCall::Close, FileCall::Rename})
    {
        const std::uint32_t streams = win32::testing::GetOpenStreamCount();
        win32::testing::FailFileCall(call, 1, "save.ini");
        EXPECT_FALSE(Save("new contents")) << static_cast<int>(call);
        EXPECT_EQ(ReadFileText(target), "old contents") << static_cast<int>(call);
        EXPECT_FALSE(ReadFileText(target + ".tmp").has_value()) << static_cast<int>(call);
        EXPECT_EQ(win32::testing::GetOpenStreamCount(), streams) << static_cast<int>(call);
        win32::testing::ResetFileHooks();
    }
    // A short write is caught by its caller the same way.
    win32::testing::ShortenFileCall(FileCall::Write, 1, 3, "save.ini");
    EXPECT_FALSE(Save("new contents"));
    EXPECT_EQ(ReadFileText(target), "old contents");
}

TEST_F(AtomicFileTest, CommitReplacesAndDiscardKeeps)
{
    ASSERT_TRUE(WriteFileBytes(target + ".tmp", "left by a crash, longer than what follows"));
    EXPECT_TRUE(Save("new"));
    EXPECT_EQ(ReadFileText(target), "new");
    EXPECT_FALSE(ReadFileText(target + ".tmp").has_value());

    {
        win32::AtomicFile file(target);
        ASSERT_TRUE(file.IsOpen());
        win32::fwrite("dropped", 1, 7, file.GetStream());
        EXPECT_EQ(ReadFileText(target), "new");
    }
    EXPECT_EQ(ReadFileText(target), "new");
    EXPECT_FALSE(ReadFileText(target + ".tmp").has_value());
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

// The temporary is made anew, never opened: a leftover of a save cut short
// is removed even where it shares its bytes with another name; anything else
// at the name, also under another case, which paths are resolved without,
// is refused and named, and nothing behind it is touched.
TEST_F(AtomicFileTest, TheTemporaryIsCreatedAnewAndWhatIsNoLeftoverIsRefused)
{
    namespace fs = std::filesystem;
    const std::string outside = folder.Join("outside.txt");
    struct Case
    {
        const char* what;
        std::function<void()> plant;
        // Empty: the save goes through.
        std::string refusal;
        // Where it stands, when not at the temporary's name as written.
        std::string elsewhere;
    };
    const std::vector<Case> cases = {
        {"a leftover sharing its bytes with another file",
         [&] { ASSERT_EQ(::link(outside.c_str(), (target + ".tmp").c_str()), 0); }, "", ""},
        {"a link", [&] { fs::create_symlink(outside, target + ".tmp"); }, "a symbolic link", ""},
        {"a link under another case", [&] { fs::create_symlink(outside, folder.Join("SAVE.INI.TMP")); },
         "a symbolic link", folder.Join("SAVE.INI.TMP")},
        {"a link to nothing", [&] { fs::create_symlink(folder.Join("new.txt"), target + ".tmp"); }, "a symbolic link",
         ""},
        {"a folder", [&] { fs::create_directory(target + ".tmp"); }, "a folder", ""},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo((target + ".tmp").c_str(), 0600), 0); }, "a named pipe", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string at = c.elsewhere.empty() ? target + ".tmp" : c.elsewhere;
        ASSERT_TRUE(WriteFileBytes(outside, "not ours"));
        c.plant();
        // A reader, so that opening the pipe fails this test instead of
        // hanging it.
        const int reader = fs::is_fifo(at) ? ::open(at.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        {
            win32::AtomicFile file(target);
            EXPECT_EQ(file.IsOpen(), c.refusal.empty());
            EXPECT_EQ(file.GetFailure(),
                      c.refusal.empty() ? "" : "\"" + at + "\", where the file is written first, is " + c.refusal);
            if (file.IsOpen())
            {
                EXPECT_EQ(win32::fwrite("new", 1, 3, file.GetStream()), 3u);
                EXPECT_TRUE(file.Commit());
            }
        }
        if (reader >= 0)
            ::close(reader);
        EXPECT_EQ(ReadFileText(target), c.refusal.empty() ? "new" : "old contents");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
        EXPECT_EQ(ReadFileText(outside), "not ours");
        EXPECT_FALSE(fs::exists(folder.Join("new.txt")));
        EXPECT_EQ(fs::exists(fs::symlink_status(at)), !c.refusal.empty());
        fs::remove_all(at);
        ASSERT_TRUE(WriteFileBytes(target, "old contents"));
    }
}

} // namespace
