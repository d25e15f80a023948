// The fonts-list loop of the application object on its own, over the GUI
// services: a list is read whole before any font is made, and the fonts it
// holds are bounded.
#include "engine/core/Error.h"
#include "engine/gui/GUIFontManager.h"
#include "framework/app/GameBase.h"
#include "tests/support/engine/GuiServices.h"
#include "tests/support/test_game/TestGameData.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{

using GameFramework::GameBase;

// Builds count identical one-line font records, so a case sizes its list by record count alone.
std::string Records(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "ui\\fonts\\capitals.fnt ui\\fonts\\atlas.tga 32bit 24 0.4 1.1 0 0\n";
    return text;
}

TEST(FontsListTest, AShortListGivesItsWholeFontsAndTooManyAreRefused)
{
    struct Case
    {
        const char* name;
        std::string list;
        std::optional<std::uint32_t> fonts; // none: a FileError
    };
    const std::string oneFont = Records(1);
    // 256 is the largest list accepted; a stated count above the records present is cut to those
    // records unless they too pass 256, and records beyond the count are ignored.
    const std::vector<Case> cases = {
        {"the most fonts a list may name", "256 0\n" + Records(256), 256},
        {"one more than that", "257 0\n" + Records(257), std::nullopt},
        {"a huge count over more records than that", "4000000000 0\n" + Records(257), std::nullopt},
        {"a huge count over few records", "4000000000 0\n" + Records(2), 2},
        {"more records than the count", "1 0\n" + Records(2), 1},
        {"cut short after a whole font", "2 0\n" + oneFont + "ui\\fonts\\digits.fnt ui\\fonts\\atlas.tga", 1},
        {"no console font id", "0", 0},
        {"empty", "", 0},
        {"comments only around no font", "// none\n0 // count\n0 // console\n", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        corvellan::test::GuiServices services;
        ASSERT_TRUE(corvellan::test::TestGameData::Write(services.folder.Path()));
        ASSERT_TRUE(corvellan::test::TestGameData::WriteFontsList(services.folder.Path(), c.list));
        OrvaneEngine::GUIFontManager& fonts = *services.gui->GetFontManager();
        // 77 marks both outputs: success must overwrite them, while an error must leave count as
        // it was.
        std::uint32_t count = 77;
        std::uint32_t consoleFont = 77;
        try
        {
            GameBase::LoadFontsList(services.files, fonts, "en", count, consoleFont);
            ASSERT_TRUE(c.fonts.has_value()) << "no error";
            EXPECT_EQ(count, *c.fonts);
            EXPECT_EQ(consoleFont, 0u);
            // The slot just past the expected count is empty and the one before it is filled, so
            // exactly that many fonts were made.
            EXPECT_EQ(fonts.GetFont(*c.fonts), nullptr);
            if (*c.fonts > 0)
            {
                EXPECT_NE(fonts.GetFont(*c.fonts - 1), nullptr);
            }
        }
        catch (const OrvaneEngine::FileError& error)
        {
            EXPECT_FALSE(c.fonts.has_value()) << error.GetText();
            // The error names the list file for the language passed, en here.
            EXPECT_NE(error.GetText().find("data\\ui\\fonts\\en.ini"), std::string::npos) << error.GetText();
            // Checking font 0 is enough: a rejected list must make no font at all.
            EXPECT_EQ(fonts.GetFont(0), nullptr) << "a font was made before the damage was found";
            EXPECT_EQ(count, 77u);
        }
    }
}

} // namespace
