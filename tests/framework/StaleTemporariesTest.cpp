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
// as text, never as markup of its own.
TEST(StaleTemporariesTest, PlantedNamesReachTheLogAsText)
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
    std::optional<std::string> page;
    {
        OrvaneEngine::MessageManager log("T", true, false, folder.Path(), "");
        GameFramework::StaleTemporaries::Remove(log, profiles, "*.prf");
        page = ReadFileText(folder.Join("T.html"));
    }
    ASSERT_TRUE(page.has_value());
    for (const auto& c : cases)
    {
        EXPECT_FALSE(std::filesystem::exists(profiles + "/" + c.name)) << c.name;
        EXPECT_NE(page->find("Removed \"" + profiles + "/" + c.shown + "\", left by a save that never finished<BR>"),
                  std::string::npos)
            << c.shown << " in " << *page;
    }
    EXPECT_EQ(page->find("<i>"), std::string::npos);
    // Only the head's own green.
    EXPECT_EQ(page->find("\"#00FF00\">"), page->rfind("\"#00FF00\">"));
}

} // namespace
} // namespace corvellan::test
