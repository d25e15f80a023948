#include "platform/win32/CFile.h"
#include "platform/win32/testing/CFileHooks.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{

using corvellan::test::TempFolder;
using corvellan::test::WriteFileBytes;

// The benchmarks' floors learn which files a load reads from these paths:
// every kind of open counts, each under the name it was found by on disk,
// and only between the start of the recording and the reset.
TEST(OpenedPathsTest, EveryOpenIsKeptAsFoundFromTheStartUntilTheReset)
{
    TempFolder folder;
    ASSERT_TRUE(WriteFileBytes(folder.Join("a.txt"), "a"));
    ASSERT_TRUE(WriteFileBytes(folder.Join("B.txt"), "b"));
    const auto open = [](const std::string& path) {
        std::FILE* stream = win32::fopen(path, "rb");
        ASSERT_NE(stream, nullptr) << path;
        win32::fclose(stream);
    };
    const auto readWhole = [](const std::string& path) {
        std::unique_ptr<std::uint8_t[]> bytes;
        std::uint64_t size = 0;
        std::uint64_t got = 0;
        EXPECT_EQ(win32::ReadWholeFile(path, 1024, bytes, size, got), 1) << path;
    };

    open(folder.Path() + "\\a.txt");
    win32::testing::RecordOpenedPaths();
    open(folder.Path() + "\\A.TXT");
    readWhole(folder.Path() + "\\b.TXT");
    open(folder.Path() + "\\a.txt");
    EXPECT_EQ(win32::testing::GetOpenedPaths(),
              (std::vector<std::string>{folder.Join("a.txt"), folder.Join("B.txt"), folder.Join("a.txt")}));

    win32::testing::ResetFileHooks();
    open(folder.Path() + "\\a.txt");
    EXPECT_TRUE(win32::testing::GetOpenedPaths().empty());
}

} // namespace
