/*
 * Serialises glyph records into a binary font body and wraps it in the versioned header GUIFont
 * expects. The body is a 32-bit count, then each record's 16-bit character and five floats, all
 * little-endian. The damage argument can replace the count or alter the header, so readers can be
 * tested on broken files.
 */
#include "content/formats/FontFileWriter.h"

#include "content/formats/AtomicWrite.h"
#include "content/formats/LittleEndian.h"
#include "engine/gui/GUIFont.h"

namespace corvellan::content
{

std::string FontFileWriter::Build(const std::vector<FontGlyphRecord>& glyphs, const FontFileDamage& damage)
{
    std::string body;
    body.reserve(4 + glyphs.size() * OrvaneEngine::GUIFont::FileRecordSize);
    // A damage count is written as given, so it may disagree with the number of records that
    // follow.
    AppendLittle32(body, damage.count.value_or(static_cast<std::uint32_t>(glyphs.size())));
    for (const FontGlyphRecord& glyph : glyphs)
    {
        AppendLittle16(body, glyph.character);
        AppendFloat(body, glyph.u);
        AppendFloat(body, glyph.v);
        AppendFloat(body, glyph.du);
        AppendFloat(body, glyph.dv);
        AppendFloat(body, glyph.ratio);
    }
    return VersionedFileWriter::Build(OrvaneEngine::GUIFont::FileMagic, OrvaneEngine::GUIFont::FileVersion, body,
                                      damage.header);
}

bool FontFileWriter::WriteTo(const std::string& path, const std::vector<FontGlyphRecord>& glyphs,
                             const FontFileDamage& damage)
{
    return WriteFileAtomically(path, Build(glyphs, damage));
}

} // namespace corvellan::content
