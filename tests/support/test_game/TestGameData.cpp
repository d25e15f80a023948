/*
 * Writes the test game's starting data below a root folder: two box fonts, an English fonts list
 * naming them, the level lists and two UTF-8 language text files. Write gives false at the first
 * writer that reports failure and skips the writers after it. WriteFontsList overwrites the fonts
 * list with raw text, so a test can call it after Write to replace the list.
 */
#include "tests/support/test_game/TestGameData.h"

#include "content/fixtures/BoxFont.h"
#include "content/formats/FontsListWriter.h"
#include "content/formats/LanguageTextWriter.h"
#include "content/formats/LevelListWriter.h"
#include "tests/support/common/FileBytes.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace corvellan::test
{

bool TestGameData::Write(const std::string& root)
{
    using namespace corvellan::content;
    const std::string fonts = root + "/data/ui/fonts";
    const std::vector<BoxGlyph> capitals = {{u'A', 0.5f}, {u'B', 0.75f}, {u' ', 0.25f}};
    const std::vector<BoxGlyph> digits = {{u'0', 0.5f}, {u'1', 0.5f}};
    // Only the capitals font names an atlas; the digits font is written with an empty atlas name.
    if (!BoxFont::Write(fonts, "capitals.fnt", "atlas.tga", capitals) ||
        !BoxFont::Write(fonts, "digits.fnt", "", digits))
        return false;

    FontsListEntry first;
    first.file = "ui\\fonts\\capitals.fnt";
    first.diffuse = "ui\\fonts\\atlas.tga";
    first.opacity = "32bit";
    first.glyphHeight = 24.0f;
    first.spaceRatio = 0.4f;
    first.advanceFactor = 1.1f;
    first.addLowerCase = true;
    // The second entry starts as a copy of the first, so it keeps the atlas and opacity and
    // differs only in the fields set below.
    FontsListEntry second = first;
    second.file = "ui\\fonts\\digits.fnt";
    second.glyphHeight = 16.0f;
    second.spaceRatio = 0.3f;
    second.advanceFactor = 0.9f;
    second.addLowerCase = false;
    second.fixedPitch = true;
    if (!FontsListWriter::WriteTo(fonts + "/en.ini", 1, {first, second}) ||
        !LevelListWriter::WriteTo(root + "/data/levels", LevelListWriter::TwoStages()))
        return false;

    const TextEncoding utf8{TextEncoding::Form::Utf8, 1252};
    const std::string texts = root + "/data/ui/texts/en";
    std::error_code error;
    // The error_code overload reports into error instead of throwing, and error is not read; the
    // result comes from the two writes below.
    std::filesystem::create_directories(texts, error);
    return LanguageTextWriter::WriteTo(texts + "/game_title.ini",
                                       LanguageTextWriter::Lines({{u"GAME_TITLE", GameTitle}}), utf8) &&
           LanguageTextWriter::WriteTo(texts + "/common.ini",
                                       LanguageTextWriter::Lines({{u"OK", u"OK"}, {u"CANCEL", u"Cancel"}}), utf8);
}

bool TestGameData::WriteFontsList(const std::string& root, const std::string& text)
{
    return WriteFileBytes(root + "/data/ui/fonts/en.ini", text);
}

} // namespace corvellan::test
