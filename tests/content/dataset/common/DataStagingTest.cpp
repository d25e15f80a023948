#include "content/dataset/common/DataStaging.h"
#include "content/formats/PackWriter.h"
#include "platform/win32/testing/CFileHooks.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

using corvellan::content::DataStaging;
using corvellan::content::PackWriter;
using corvellan::test::ReadFileText;
using corvellan::test::TempFolder;
namespace wt = win32::testing;

// The staging folder is private and thrown away, so its files never wait for
// the disk (the data set stages about a thousand); the finished pack does.
// With the disk refusing its first sync, staging goes through and the pack's
// write is the one refused.
TEST(DataStagingTest, OnlyTheFinishedPackWaitsForTheDisk)
{
    TempFolder out;
    std::string stagedFolder;
    {
        DataStaging staging;
        stagedFolder = staging.Path();
        wt::FailFileCall(wt::FileCall::Sync, 1);
        const struct
        {
            const char* name;
            const char* bytes;
        } files[] = {
            {"ui\\fonts\\en.ini", "fonts"},
            {"levels\\stage1.ini", "levels"},
            {"ui\\menus\\main\\main.ini", "menu"},
        };
        for (const auto& file : files)
        {
            ASSERT_NO_THROW(staging.Write(file.name, file.bytes)) << file.name;
            EXPECT_EQ(ReadFileText(staging.PathOf(file.name)).value_or(""), file.bytes) << file.name;
        }
        EXPECT_THROW(staging.Write("LEVELS\\Stage1.ini", "again"), std::runtime_error);
        EXPECT_NO_THROW(staging.CheckNames());

        PackWriter pack;
        pack.AddFolder(staging.Path());
        EXPECT_FALSE(pack.WriteTo(out.Join("refused.pak")));
        EXPECT_FALSE(std::filesystem::exists(out.Join("refused.pak")));
        wt::ResetFileHooks();
        ASSERT_TRUE(pack.WriteTo(out.Join("pack0.pak")));
    }
    EXPECT_FALSE(std::filesystem::exists(stagedFolder));
    EXPECT_FALSE(ReadFileText(out.Join("pack0.pak")).value_or("").empty());
}

} // namespace
