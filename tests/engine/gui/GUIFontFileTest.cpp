/*
 * Loads a sound box-font file and a table of hand-damaged variants of it, and checks for each what
 * is logged at level 2, which glyphs survive, the widest ratio, and that the surviving glyphs keep
 * their source values. Each case is written to data/f.fnt, loaded as a fresh font, then printed
 * with "abc" so the drawn glyph count matches what was read. A second test loads a file that does
 * not exist. It checks that the logged error equals the file layer's own open error, and that the
 * empty font still measures text by its space ratio while printing nothing.
 */
#include "content/formats/FontFileWriter.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "tests/engine/gui/GUIFontFixture.h"
#include "tests/support/common/FileErrorText.h"

#include <cmath>
#include <functional>
#include <limits>

namespace
{

using namespace OrvaneEngine;
using corvellan::content::BoxFont;
using corvellan::content::FontFileDamage;
using corvellan::content::FontFileWriter;
using corvellan::content::FontGlyphRecord;

class GUIFontFileTest : public corvellan::test::GUIFontFixture
{
};

TEST_F(GUIFontFileTest, ReadsGoodFilesAndLogsDamagedOnes)
{
    // Three records whose widest ratio is b's 0.75, which is the expected widest for every case
    // that keeps b.
    const std::vector<FontGlyphRecord> box = BoxFont::Records({{u'a', 0.5f}, {u'b', 0.75f}, {u'c', 0.25f}});
    const std::string sound = FontFileWriter::Build(box);
    const std::string format = "Incorrect \"f.fnt\" file format";
    const std::string version = "Incorrect \"f.fnt\" format version, current is 201";
    // Builds a file from the given records with one header or count field overwritten through
    // FontFileDamage, so each damaged case differs from a sound file in exactly one field.
    const auto damaged = [&](const std::function<void(FontFileDamage&)>& change,
                             const std::vector<FontGlyphRecord>& records) {
        FontFileDamage damage;
        change(damage);
        return FontFileWriter::Build(records, damage);
    };
    // Copies the three sound records and sets one float field of one record through a pointer to
    // member, so only that glyph carries the bad value.
    const auto withValue = [&](std::size_t record, float FontGlyphRecord::*field, float value) {
        std::vector<FontGlyphRecord> records = box;
        records[record].*field = value;
        return FontFileWriter::Build(records);
    };
    // A second 'b' with ratio 2 and u 0.9 follows the first; the case expects "abc" and widest
    // 2.0, so the loader keeps the first record's values while the widest ratio still counts the
    // duplicate.
    std::vector<FontGlyphRecord> twice = box;
    twice.push_back(box[1]);
    twice.back().ratio = 2.0f;
    twice.back().u = 0.9f;
    // A size field that matches a header cut before the count.
    std::string headerOnly = sound.substr(0, 13);
    headerOnly[0] = 13;
    // Ten bytes short of the last record, the size field matching.
    std::string cutRecord = sound.substr(0, sound.size() - 10);
    cutRecord[0] = static_cast<char>(cutRecord.size());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();

    struct Case
    {
        std::string name;
        std::string bytes;
        std::string text; // empty: nothing logged
        std::u16string glyphs;
        float widest;
    };
    // Lost records log a format error but keep what was read before, while a count under the
    // records present logs nothing and ignores the rest. Skipping b drops the widest ratio to a's
    // 0.5.
    const Case cases[] = {
        {"sound", sound, "", u"abc", 0.75f},
        {"no glyph", FontFileWriter::Build({}), "", u"", 0.0f},
        {"size field one more", damaged([&](auto& d) { d.header.sizeField = sound.size() + 1; }, box), format, u"",
         0.0f},
        {"size field one less", damaged([&](auto& d) { d.header.sizeField = sound.size() - 1; }, box), format, u"",
         0.0f},
        {"magic", damaged([](auto& d) { d.header.magic = "OVFNX"; }, box), format, u"", 0.0f},
        {"version 200", damaged([](auto& d) { d.header.version = 200; }, box), version, u"", 0.0f},
        {"version 202", damaged([](auto& d) { d.header.version = 202; }, box), version, u"", 0.0f},
        {"cut inside the header", sound.substr(0, 10), format, u"", 0.0f},
        {"no count", headerOnly, format, u"", 0.0f},
        // The records run out: the glyphs read before are kept.
        {"every count in a short file", damaged([](auto& d) { d.count = 0xFFFFFFFFu; }, box), format, u"abc", 0.75f},
        {"count one record over", damaged([](auto& d) { d.count = 4; }, box), format, u"abc", 0.75f},
        {"cut inside the third record", cutRecord, format, u"ab", 0.75f},
        {"count one record under", damaged([](auto& d) { d.count = 2; }, box), "", u"ab", 0.75f},
        {"a duplicate keeps the first record", FontFileWriter::Build(twice), "", u"abc", 2.0f},
        // Only the glyph that would carry a NaN or an infinity is left out.
        {"NaN u", withValue(1, &FontGlyphRecord::u, nan), format, u"ac", 0.5f},
        {"infinite v", withValue(1, &FontGlyphRecord::v, -infinity), format, u"ac", 0.5f},
        {"NaN du", withValue(2, &FontGlyphRecord::du, nan), format, u"ab", 0.75f},
        {"infinite dv", withValue(0, &FontGlyphRecord::dv, infinity), format, u"bc", 0.75f},
        {"infinite ratio", withValue(1, &FontGlyphRecord::ratio, infinity), format, u"ac", 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clears earlier cases' entries so each case sees only what its own load logged.
        log.ClearMessages();
        PutBytes("f.fnt", c.bytes);
        const auto font = Load("f.fnt");
        if (c.text.empty())
            EXPECT_TRUE(Entries(2).empty());
        else
            EXPECT_EQ(Entries(2), std::vector<std::string>{ErrorEntry(c.text)});

        std::u16string characters;
        // The expected strings are in ascending character order, which this comparison relies on
        // from GetGlyphs' iteration.
        for (const auto& [character, glyph] : font->GetGlyphs())
            characters += character;
        EXPECT_EQ(characters, c.glyphs);
        EXPECT_FLOAT_EQ(font->GetWidestRatio(), c.widest);
        // Compares against the sound records, so in the duplicate case 'b' must still hold the
        // first record's u and ratio.
        for (const FontGlyphRecord& record : box)
        {
            if (!font->HasGlyph(record.character))
                continue;
            const GUIGlyph& glyph = font->GetGlyphs().at(record.character);
            EXPECT_EQ(glyph.u, record.u);
            EXPECT_EQ(glyph.v, record.v);
            EXPECT_EQ(glyph.du, record.du);
            EXPECT_EQ(glyph.dv, record.dv);
            EXPECT_EQ(glyph.ratio, record.ratio);
        }
        // Whatever the file, the batch exists and a print draws only what was read.
        font->PrintText({0.0f, 0.0f}, 0.0f, Color(1, 1, 1, 1), u"abc");
        // Each letter of "abc" that was read draws one quad, so the count equals the number of
        // glyphs kept. EndFrame then empties the batch for the next case.
        EXPECT_EQ(font->GetGlyphsThisFrame(), c.glyphs.size());
        font->EndFrame();
    }
}

TEST_F(GUIFontFileTest, MissingFileIsLoggedAndTheFontMeasuresSpaces)
{
    const std::string text = corvellan::test::FileErrorText([&] { files.Open("data\\absent.fnt", false); });
    ASSERT_NE(text, "<none>");
    const auto font = Load("absent.fnt");
    EXPECT_EQ(Entries(2), std::vector<std::string>{ErrorEntry(text)});
    EXPECT_TRUE(font->GetGlyphs().empty());

    font->glyphHeight = 20.0f;
    font->spaceRatio = 0.5f;
    // With no glyphs every character takes the space-ratio box: 3 × 0.5 × 20 = 30 wide, 20 tall.
    const Vector2 size = font->MeasureText(u"abc", 0.0f);
    EXPECT_FLOAT_EQ(size.x, 30.0f);
    EXPECT_FLOAT_EQ(size.y, 20.0f);
    font->PrintText({0.0f, 0.0f}, 0.0f, Color(1, 1, 1, 1), u"abc");
    EXPECT_EQ(font->GetGlyphsThisFrame(), 0u);
}

} // namespace
