// The fonts list of the current language: its reader and the fonts it makes.
#include "framework/app/GameBase.h"

#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/StringFunctions.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "framework/LanguageManager.h"

#include <vector>

namespace GameFramework
{

using namespace OrvaneEngine;

namespace
{

struct FontsListRecord
{
    std::string file;
    std::string diffuse;
    std::string opacity;
    float glyphHeight = 1.0f;
    float spaceRatio = 1.0f;
    float advanceFactor = 1.0f;
    bool addLowerCase = false;
    bool fixedPitch = false;
};

// One font of the list; false when the words run out before its last one.
bool ReadFontsListRecord(FileTextual& file, FontsListRecord& record)
{
    std::string words[8];
    for (std::string& word : words)
    {
        if (!file.GetString(word, false))
            return false;
    }
    record.file = words[0];
    record.diffuse = words[1];
    record.opacity = words[2];
    record.glyphHeight = StringToFloat(words[3]);
    record.spaceRatio = StringToFloat(words[4]);
    record.advanceFactor = StringToFloat(words[5]);
    record.addLowerCase = StringToInt(words[6], 10) > 0;
    record.fixedPitch = StringToInt(words[7], 10) > 0;
    return true;
}

} // namespace

void GameBase::LoadFonts()
{
    LoadFontsList(*fileManager, *guiFontManager, languageManager->GetLanguage()->code, fontCount, consoleFontId);
}

void GameBase::LoadFontsList(FileManager& files, GUIFontManager& fonts, const std::string& languageCode,
                             std::uint32_t& fontCountOut, std::uint32_t& consoleFontIdOut)
{
    const std::string listName = "data\\ui\\fonts\\" + languageCode + ".ini";
    const std::unique_ptr<FileTextual> file = files.OpenTextual(listName, false, FileTextual::EncodingAnsi);

    // A list shorter than its count (down to no word at all) gives the fonts
    // it holds whole; a font cut short is left out. Only more fonts than
    // MostFonts are refused.
    std::string word;
    const std::uint32_t count = file->GetString(word, false) ? StringToUInt(word, 10) : 0;
    const std::uint32_t consoleFont = file->GetString(word, false) ? StringToUInt(word, 10) : 0;
    std::vector<FontsListRecord> records;
    FontsListRecord read;
    while (records.size() < count && ReadFontsListRecord(*file, read))
    {
        if (records.size() == MostFonts)
            throw FileError("Fonts list " + listName + " names more than " + UIntToString(MostFonts, 0) + " fonts");
        records.push_back(read);
    }

    fontCountOut = static_cast<std::uint32_t>(records.size());
    consoleFontIdOut = consoleFont;
    for (std::uint32_t id = 0; id < fontCountOut; ++id)
    {
        const FontsListRecord& record = records[id];
        const ShaderDescriptor descriptor = MakeAnimatedShaderDescriptor(1, 1, record.diffuse, record.opacity, true);
        GUIFont* font = fonts.CreateFont(id, &descriptor, record.file);
        if (font == nullptr)
            continue;
        font->glyphHeight = record.glyphHeight;
        font->spaceRatio = record.spaceRatio;
        font->advanceFactor = record.advanceFactor;
        font->fixedPitch = record.fixedPitch;
        if (record.addLowerCase)
            font->AddLowerCaseGlyphs();
    }
}

} // namespace GameFramework
