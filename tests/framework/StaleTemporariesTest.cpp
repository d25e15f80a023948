#include "framework/StaleTemporaries.h"
#include "engine/core/MessageManager.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace corvellan::test
{
namespace
{

// Names in the player's folder are anyone's; the page shows each one removed
// as text, never as markup of its own. Each is said on standard error too,
// where every trouble of a save is.
TEST(StaleTemporariesTest, PlantedNamesReachTheLogAsTextAndStandardError)
{
    TempFolder folder;
    const std::string profiles = folder.Join("profiles");
    const struct
    {
        std::string name;
        std::string shown;
    } cases[] = {
        {"<i>&x\".prf.tmp", "&lt;i&gt;&amp;x&quot;.prf.tmp"},
        {"two\nlines.prf.tmp", "two&#10;lines.prf.tmp"},
        {"<FONT color=\"#00FF00\">.prf.tmp", "&lt;FONT color=&quot;#00FF00&quot;&gt;.prf.tmp"},
    };
    for (const auto& c : cases)
        ASSERT_TRUE(WriteFileBytes(profiles + "/" + c.name, "cut short")) << c.name;
    ASSERT_TRUE(WriteFileBytes(profiles + "/kept.prf", "whole"));
    std::optional<std::string> page;
    std::string told;
    {
        OrvaneEngine::MessageManager log("T", true, false, folder.Path(), "");
        testing::internal::CaptureStderr();
        GameFramework::StaleTemporaries::Remove(log, profiles, "*.prf");
        told = testing::internal::GetCapturedStderr();
        page = ReadFileText(folder.Join("T.html"));
    }
    ASSERT_TRUE(page.has_value());
    std::string toldLines;
    for (const auto& c : cases)
    {
        EXPECT_FALSE(std::filesystem::exists(profiles + "/" + c.name)) << c.name;
        EXPECT_NE(page->find("Removed \"" + profiles + "/" + c.shown + "\", left by a save that never finished<BR>"),
                  std::string::npos)
            << c.shown << " in " << *page;
        // Standard error is read as text: the name as it is, once.
        const std::string line = "T: Removed \"" + profiles + "/" + c.name + "\", left by a save that never finished\n";
        EXPECT_NE(told.find(line), std::string::npos) << c.name << " in " << told;
        toldLines += line;
    }
    EXPECT_EQ(told.size(), toldLines.size()) << told;
    EXPECT_EQ(ReadFileText(profiles + "/kept.prf"), "whole");
    EXPECT_EQ(page->find("<i>"), std::string::npos);
    // Only the head's own green.
    EXPECT_EQ(page->find("\"#00FF00\">"), page->rfind("\"#00FF00\">"));
}

} // namespace
} // namespace corvellan::test
