/*
 * Writes glyph records with the content writer and loads them back through the engine's GUIFont,
 * checking that each value survives, that the box font fills a plain white atlas, and that each
 * seed file loads or fails as its name says. The fixture takes its log, file manager and other
 * services from ModelServices. Files are written under the data subfolder of its folder, and Load
 * names them relative to that subfolder. Errors are read from the shared log through Entries(2),
 * not caught as exceptions.
 */
#include "content/formats/FontFileWriter.h"
#include "content/fixtures/BoxFont.h"
#include "content/seeds/FuzzSeeds.h"
#include "engine/core/FileManager.h"
#include "engine/gui/GUIFont.h"
#include "engine/render/Image.h"
#include "tests/support/engine/ModelServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using namespace OrvaneEngine;
using corvellan::content::BoxFont;
using corvellan::content::FontFileWriter;
using corvellan::content::FontGlyphRecord;

class FontFileWriterTest : public ::testing::Test, protected corvellan::test::ModelServices
{
protected:
    // A failed load does not throw: the seed test still reads GetGlyphs afterwards and finds the
    // error in the log. The two null arguments are passed as they are.
    std::unique_ptr<GUIFont> Load(const std::string& name)
    {
        return std::make_unique<GUIFont>(&log, &files, &shaders, &models, nullptr, nullptr, name);
    }
};

TEST_F(FontFileWriterTest, ReaderGetsTheRecordsBack)
{
    // Edge values the format must carry bit for bit: the highest 16-bit character, the null
    // character, a negative u, a tiny float, a denormal and a negative zero.
    const std::vector<FontGlyphRecord> records = {
        {u'A', 0.0f, 0.5f, 0.125f, 0.25f, 0.5f},
        {u'\u0416', 0.3f, 0.0f, 1.0f / 3.0f, 1.0f, 1.25f},
        {u'\uFFFF', -1.5f, 2.0f, 1e-30f, std::numeric_limits<float>::denorm_min(), 0.0f},
        {u'\0', 1.0f, 1.0f, -0.0f, 0.75f, 3.0f},
    };
    const std::string bytes = FontFileWriter::Build(records);
    // A fixed 17-byte part plus 22 bytes per record; for these four records that is 17 + 88 = 105
    // bytes.
    ASSERT_EQ(bytes.size(), 17u + 22u * records.size());
    EXPECT_EQ(bytes.substr(4, 5), "OVFNT");
    ASSERT_TRUE(FontFileWriter::WriteTo(folder.Join("data/round.fnt"), records));

    const auto font = Load("round.fnt");
    EXPECT_TRUE(Entries(2).empty());
    ASSERT_EQ(font->GetGlyphs().size(), records.size());
    for (const FontGlyphRecord& record : records)
    {
        SCOPED_TRACE(static_cast<int>(record.character));
        const GUIGlyph& glyph = font->GetGlyphs().at(record.character);
        EXPECT_EQ(glyph.u, record.u);
        EXPECT_EQ(glyph.v, record.v);
        EXPECT_EQ(glyph.du, record.du);
        // -0.0f == 0.0f holds, so the sign bit is compared on its own to prove the negative zero
        // came back.
        EXPECT_EQ(std::signbit(glyph.du), std::signbit(record.du));
        EXPECT_EQ(glyph.dv, record.dv);
        EXPECT_EQ(glyph.ratio, record.ratio);
    }
    // The largest ratio among the records, 3.0 from the null character's record.
    EXPECT_FLOAT_EQ(font->GetWidestRatio(), 3.0f);
}

TEST_F(FontFileWriterTest, BoxFontSplitsAWhiteAtlasIntoColumns)
{
    // Two glyphs give two columns of equal width. W, the second, starts halfway across at u 0.5
    // with du 0.5 and spans the full height, while its ratio stays the 1.5 given rather than
    // following the column's shape.
    ASSERT_TRUE(BoxFont::Write(folder.Join("data/fonts"), "box.fnt", "box.tga", {{u'I', 0.25f}, {u'W', 1.5f}}));
    const auto font = Load("fonts\\box.fnt");
    EXPECT_TRUE(Entries(2).empty());
    ASSERT_EQ(font->GetGlyphs().size(), 2u);
    const GUIGlyph& w = font->GetGlyphs().at(u'W');
    EXPECT_EQ(w.u, 0.5f);
    EXPECT_EQ(w.du, 0.5f);
    EXPECT_EQ(w.v, 0.0f);
    EXPECT_EQ(w.dv, 1.0f);
    EXPECT_EQ(w.ratio, 1.5f);

    Image atlas;
    ASSERT_TRUE(atlas.LoadTGA(&log, &files, "data\\fonts\\box.tga"));
    ASSERT_EQ(atlas.GetWidth(), BoxFont::AtlasSide);
    ASSERT_EQ(atlas.GetHeight(), BoxFont::AtlasSide);
    ASSERT_EQ(atlas.GetBitsPerPixel(), 32u);
    const std::uint8_t* pixels = atlas.GetPixels();
    // Every byte of every 32-bit pixel is 255, so the atlas is opaque white throughout.
    for (std::size_t i = 0; i < std::size_t{BoxFont::AtlasSide} * BoxFont::AtlasSide * 4; ++i)
        ASSERT_EQ(pixels[i], 255) << i;
}

// The seeds are what their names say: the sound ones load whole, each
// damaged one gives exactly its error.
TEST_F(FontFileWriterTest, FontSeedsLoadOrFailAsNamed)
{
    // The seeds are built from the DejaVu face and written under data; the loop reads them from
    // the font_file folder below it.
    ASSERT_TRUE(corvellan::content::WriteFontFileSeeds(folder.Join("data"), CORVELLAN_DEJAVU_SANS));
    const struct
    {
        std::string name;
        std::size_t glyphs;
        std::string error;
    } seeds[] = {
        {"box.fnt", 10, ""},
        {"empty.fnt", 0, ""},
        {"duplicates.fnt", 10, ""},
        {"version200.fnt", 0, "format version, current is 201"},
        {"size_plus_one.fnt", 0, "file format"},
        {"size_minus_one.fnt", 0, "file format"},
        {"ascii_face.fnt", 95, ""},
    };
    for (const auto& seed : seeds)
    {
        SCOPED_TRACE(seed.name);
        // Cleared before each load so that Entries(2) holds only this seed's messages.
        log.ClearMessages();
        const std::string name = "font_file\\" + seed.name;
        const auto font = Load(name);
        EXPECT_EQ(font->GetGlyphs().size(), seed.glyphs);
        if (seed.error.empty())
            EXPECT_TRUE(Entries(2).empty());
        else
            EXPECT_EQ(Entries(2), std::vector<std::string>{ErrorEntry("Incorrect \"" + name + "\" " + seed.error)});
    }
}

} // namespace
