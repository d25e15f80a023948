/*
 * Tests the reader of the background's layer list. Each line of the list becomes a layer holding a
 * model name, a particle system name, a built-by-background flag and a stage, and the layer's file
 * paths are built from those names. ReadText feeds a string to BackgroundLayerList::Read through
 * an in-memory file, so no case touches the disk. The tests also cover bad counts and lists cut
 * short, and they read back the text that BackgroundLayersWriter::Build produces.
 */
#include "game/data/BackgroundLayerList.h"
#include "content/formats/BackgroundLayersWriter.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileTextual.h"
#include "tests/support/common/FileErrorText.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using corvellan::content::BackgroundLayerEntry;
using corvellan::content::BackgroundLayersWriter;
using corvellan::test::FileErrorText;
using Mirabel::BackgroundLayerList;

// Read gets BackgroundLayerList::FileName as the name to report. The error cases below expect the
// full data path, which the in-memory file's own name "background.ini" does not hold.
std::vector<BackgroundLayerList::Layer> ReadText(const std::string& text)
{
    auto bytes = std::make_unique<OrvaneEngine::FileBinary>("background.ini", false, false, true,
                                                            static_cast<std::uint32_t>(text.size()),
                                                            reinterpret_cast<const std::uint8_t*>(text.data()));
    OrvaneEngine::FileTextual file(std::move(bytes), false, OrvaneEngine::FileTextual::EncodingAnsi);
    return BackgroundLayerList::Read(file, BackgroundLayerList::FileName);
}

TEST(BackgroundLayerListTest, ReadsEveryLayerWithItsPlaceNamesFlagAndStage)
{
    // The first line is the count, followed by a "//" comment. The columns are model, system, flag
    // and stage. The last line separates its flag and stage with a tab.
    const auto layers = ReadText("5 // layers\r\nsky _none_ 1 0\r\nhills _NONE_ 0 0\r\ncastle sparkles 0 2\r\n"
                                 "moon Glow_Dust -1 -3\r\nsun%&;#='\"\\x a=b#c 0\t1\r\n");
    ASSERT_EQ(layers.size(), 5u);
    struct Expected
    {
        const char* model;
        const char* system;
        bool built;
        std::int32_t stage;
        bool hasSystem;
    };
    // Rows follow the text's line order. "sky" and "hills" show that "_none_" means no system in
    // either case, so HasParticleSystem is false for both.
    const Expected expected[] = {
        {"sky", "_none_", true, 0, false},
        {"hills", "_NONE_", false, 0, false},
        {"castle", "sparkles", false, 2, true},
        // Underscores stay; any value other than 0 builds the layer in the background.
        {"moon", "Glow_Dust", true, -3, true},
        // Names are words: only blanks, tabs, line ends and "//" end or cut them.
        {"sun%&;#='\"\\x", "a=b#c", false, 1, true},
    };
    for (std::size_t i = 0; i < layers.size(); ++i)
    {
        SCOPED_TRACE(i);
        // index is the layer's position in the file, counted from 0.
        EXPECT_EQ(layers[i].index, i);
        EXPECT_EQ(layers[i].modelName, expected[i].model);
        EXPECT_EQ(layers[i].particleSystemName, expected[i].system);
        EXPECT_EQ(layers[i].builtByBackground, expected[i].built);
        EXPECT_EQ(layers[i].stage, expected[i].stage);
        EXPECT_EQ(layers[i].HasParticleSystem(), expected[i].hasSystem);
    }
    // Paths put the layer's name between a fixed folder and a fixed extension, with backslashes as
    // separators.
    EXPECT_EQ(BackgroundLayerList::ModelPath(layers[2]), "ui\\menus\\background\\models\\castle.mlf");
    EXPECT_EQ(BackgroundLayerList::ParticleSystemPath(layers[2]), "ui\\menus\\background\\particles\\sparkles.psf");
    // A count of 0 with no line end after it is a complete, empty list.
    EXPECT_TRUE(ReadText("0").empty());
}

TEST(BackgroundLayerListTest, ABadCountOrAListCutShortThrowsAFileErrorNamingTheFile)
{
    std::string sixtyFour = "64\n";
    for (int i = 0; i < 64; ++i)
        sixtyFour += "m _none_ 0 0\n";
    // Sixty-four layers is accepted, and the "65" case below is refused, so 64 is the largest
    // count.
    EXPECT_EQ(ReadText(sixtyFour).size(), 64u);

    // Bad counts (missing, negative, the smallest int, one over the limit, far over) and lists cut
    // short (fewer lines than counted, a line without its stage, a line with only a name). The
    // "65" case reuses the 64 layer lines; substr(3) drops the "64\n" line.
    const std::string cases[] = {
        "",
        "// nothing but a comment\n",
        "-1\nsky _none_ 0 0\n",
        "-2147483648\n",
        "65\n" + sixtyFour.substr(3),
        "100000\nsky _none_ 0 0\n",
        "3\nsky _none_ 0 0\n",
        "1\nsky _none_ 0\n",
        "1\nsky\n",
    };
    for (const std::string& text : cases)
    {
        // Only the file's full path is checked in the text, so the wording of each fault can
        // differ.
        const std::string error = FileErrorText([&] { ReadText(text); });
        EXPECT_NE(error.find("data\\ui\\menus\\background\\background.ini"), std::string::npos)
            << "\"" << text.substr(0, 40) << "\": " << error;
    }
}

TEST(BackgroundLayerListTest, TheWritersListReadsBackAndNamesItCannotSplitAreRefused)
{
    const std::vector<BackgroundLayerEntry> entries{
        {"sky", "_none_", false, 1},
        {"castle_far", "sparkles", false, 0},
        {"unicorn", "stars", true, 0},
    };
    // The text Build writes goes straight through the reader, with no file in between.
    const auto layers = ReadText(BackgroundLayersWriter::Build(entries));
    ASSERT_EQ(layers.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ(layers[i].modelName, entries[i].model);
        EXPECT_EQ(layers[i].particleSystemName, entries[i].particleSystem);
        EXPECT_EQ(layers[i].builtByBackground, entries[i].builtByBackground);
        EXPECT_EQ(layers[i].stage, entries[i].stage);
    }
    // These are names the reader could not give back as one word: an empty name, one with a blank
    // in it, and one containing "//".
    for (const char* bad : {"", "two words", "a//b"})
        EXPECT_THROW(BackgroundLayersWriter::Build({{bad, "_none_", false, 0}}), std::invalid_argument) << bad;
}

} // namespace
