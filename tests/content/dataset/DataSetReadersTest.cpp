// The built data set read through the program's own readers: every fonts
// list and font on the device-free services, every language's texts, and
// the start-up of the game on the pack beside the program, per language.
#include "content/formats/LanguageTextWriter.h"
#include "engine/Engine.h"
#include "engine/core/FileBinary.h"
#include "engine/core/PackFile.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextManager.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureManager.h"
#include "framework/app/GameBase.h"
#include "platform/win32/testing/LocaleHooks.h"
#include "platform/win32/testing/ModuleHooks.h"
#include "platform/win32/testing/WindowHooks.h"
#include "tests/content/dataset/DataSetExpectations.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/engine/ModelServices.h"
#include "tests/support/test_game/TestGame.h"
#include "tests/support/test_game/TestGameFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{

using namespace corvellan::test;
namespace wt = win32::testing;

// The caption as the window reports it: UTF-8.
std::string Utf8(const std::u16string& text)
{
    corvellan::content::TextEncoding utf8;
    utf8.form = corvellan::content::TextEncoding::Form::Utf8;
    const std::string bytes = corvellan::content::LanguageTextWriter::Encode({text}, utf8);
    // Encode frames the text with a 3-byte mark and a 2-byte line end, so 3 bytes are cut from the
    // front and 5 from the length: for "Ab" the 7 bytes give substr(3, 2), which is "Ab".
    return bytes.substr(3, bytes.size() - 5); // without the byte-order mark and the line end
}

TEST(DataSetReadersTest, ThePackHoldsExactlyTheManifest)
{
    OrvaneEngine::MessageManager log{"Test", false, false, "", ""};
    OrvaneEngine::PackFile pack(&log, BuiltPackPath());
    std::vector<std::string> names;
    pack.FindFiles("data", "*", names);
    // NameListDifferences yields an empty string when the found names and the manifest agree, so a
    // failure prints what differs.
    EXPECT_EQ(NameListDifferences(names, ExpectedPackEntries(PresentLanguageCodes())), "");

    // Nothing outside "data\" either: the directory's count is the manifest's.
    const std::vector<std::uint8_t> bytes = ReadFileBytes(BuiltPackPath()).value();
    // Bytes 13 to 16 hold the entry count, so at least 17 bytes must be present before they are
    // indexed.
    ASSERT_GE(bytes.size(), 17u);
    // The count is little-endian: bytes 2A 01 00 00 give 298. Byte 16 is widened to unsigned first
    // so that shifting it by 24 cannot overflow a signed int.
    const std::uint32_t count =
        bytes[13] | bytes[14] << 8 | bytes[15] << 16 | static_cast<std::uint32_t>(bytes[16]) << 24;
    // FindFiles searched only under "data", so any entry elsewhere in the pack would make the
    // stored count larger than names.size().
    EXPECT_EQ(count, names.size());
}

TEST(DataSetReadersTest, TextFilesCarryTheirByteOrderMarkAndCrLfLineEnds)
{
    // Russian is UTF-16LE so that both of the reader's decoders run on real data.
    OrvaneEngine::MessageManager log{"Test", false, false, "", ""};
    OrvaneEngine::PackFile pack(&log, BuiltPackPath());
    for (const std::string& code : PresentLanguageCodes())
    {
        // The UTF-16 form is built with an explicit length of 14 because its embedded zero bytes
        // would end a plain C-string constructor early.
        const std::string start =
            code == "ru" ? std::string("\xFF\xFE[\0O\0K\0]\0\r\0\n\0", 14) : std::string("\xEF\xBB\xBF[OK]\r\n");
        std::uint32_t size = 0;
        const auto bytes = pack.ReadEntry("data\\ui\\texts\\" + code + "\\common.ini", size);
        ASSERT_NE(bytes, nullptr) << code;
        // Taking the smaller of size and start.size() keeps the read inside the entry, so a short
        // entry fails on its content instead of reading past it.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.get()), std::min<std::size_t>(size, start.size())),
                  start)
            << code;
    }
    std::uint32_t size = 0;
    // Only the English fonts list is checked here; the next test shows every language's list
    // matches it byte for byte.
    const auto list = pack.ReadEntry("data\\ui\\fonts\\en.ini", size);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(list.get()), 3), "\xEF\xBB\xBF");
}

TEST(DataSetReadersTest, EveryLanguageOfTheGameHasItsTexts)
{
    // A code missing from PresentLanguageCodes means that language's texts were absent from the
    // pack.
    EXPECT_EQ(PresentLanguageCodes(), AllLanguageCodes());
}

TEST(DataSetReadersTest, TheFontsListMakesElevenFontsWithTheWholeCharacterSet)
{
    // One row per font, indexed by font id: its glyph height, whether it is fixed-pitch, and the
    // atlas it draws from.
    struct Use
    {
        float height;
        bool fixedPitch;
        const char* atlas;
    };
    const std::vector<Use> uses = {
        {13, true, "mono"},
        {19, false, "sans_bold"},
        {17, false, "sans"},
        {16, false, "sans_bold"},
        {17, false, "sans_bold_gold"},
        {16, false, "sans_bold_sky"},
        {19, false, "sans"},
        {24, false, "serif_bold"},
        {24, false, "serif_bold_gold"},
        {24, false, "serif_bold_ember"},
        {22, false, "sans_bold_gold"},
    };
    const std::u16string characters = ExpectedCharacters();
    {
        PackedServices services;
        services.LoadFonts("en");
        // ASSERT rather than EXPECT, so the loop below never indexes uses past its end.
        ASSERT_EQ(services.fontCount, uses.size());
        EXPECT_EQ(services.consoleFontId, 0u);
        for (std::uint32_t id = 0; id < services.fontCount; ++id)
        {
            SCOPED_TRACE(id);
            const OrvaneEngine::GUIFont* font = services.fonts.GetFont(id);
            ASSERT_NE(font, nullptr);
            // The count check catches extra glyphs; the HasGlyph loop catches missing ones.
            EXPECT_EQ(font->GetGlyphs().size(), characters.size());
            for (const char16_t c : characters)
                EXPECT_TRUE(font->HasGlyph(c)) << static_cast<unsigned>(c);
            EXPECT_FLOAT_EQ(font->glyphHeight, uses[id].height);
            EXPECT_EQ(font->fixedPitch, uses[id].fixedPitch);
            // The space is spaced by the list: a quarter to a half of a cell.
            EXPECT_GT(font->spaceRatio, 0.2f);
            EXPECT_LT(font->spaceRatio, 0.7f);
        }

        // One texture per atlas, each read whole rather than the checkerboard.
        std::vector<OrvaneEngine::Texture2D*> textures;
        services.shaders.GetTextureManager()->GetTextures(textures);
        // The eleven rows name eight distinct atlases (mono, sans, sans_bold, sans_bold_gold,
        // sans_bold_sky, serif_bold, serif_bold_gold, serif_bold_ember), one texture each.
        EXPECT_EQ(textures.size(), 8u);
        OrvaneEngine::TextureManager& manager = *services.shaders.GetTextureManager();
        for (const OrvaneEngine::Texture2D* texture : textures)
        {
            SCOPED_TRACE(texture->GetKey());
            OrvaneEngine::Image* diffuse = nullptr;
            OrvaneEngine::Image* opacity = nullptr;
            bool loaded = false;
            // When loaded comes back true the images were read for this call and belong to the
            // caller, hence the deletes below; otherwise the manager keeps them.
            ASSERT_TRUE(manager.GetImages(texture, diffuse, opacity, loaded));
            ASSERT_NE(diffuse, nullptr);
            // The bold faces' wider glyphs take twice the page of the others.
            const bool bold = texture->GetKey().find("_bold") != std::string::npos;
            // "sans_bold_sky" contains "_bold" and expects 1024 wide; "mono" or "sans" expects
            // 512.
            EXPECT_EQ(diffuse->GetWidth(), bold ? 1024u : 512u);
            EXPECT_EQ(diffuse->GetHeight(), 512u);
            EXPECT_EQ(diffuse->GetBitsPerPixel(), 32u);
            if (loaded)
            {
                delete diffuse;
                delete opacity;
            }
        }
        for (const Use& use : uses)
        {
            const bool used = std::any_of(textures.begin(), textures.end(), [&](const OrvaneEngine::Texture2D* t) {
                // Matching the name with ".tga" attached keeps "sans" from being found inside
                // "sans_bold.tga".
                return t->GetKey().find(std::string(use.atlas) + ".tga") != std::string::npos;
            });
            EXPECT_TRUE(used) << use.atlas;
        }
        // gtest streams the message only on failure, so front() is reached only when the list is
        // non-empty.
        EXPECT_TRUE(services.Entries(1).empty()) << services.Entries(1).front();
        EXPECT_TRUE(services.Entries(2).empty()) << services.Entries(2).front();
    }
}

TEST(DataSetReadersTest, EveryLanguageSharesTheFontsList)
{
    PackedServices services;
    const auto list = [&](const std::string& code) {
        const std::unique_ptr<OrvaneEngine::FileBinary> file =
            services.files.Open("data\\ui\\fonts\\" + code + ".ini", false);
        // The string is sized from the file first so Read fills it whole; the lists are then
        // compared as raw bytes, marks and line ends included.
        std::string bytes(file->GetSize(), '\0');
        file->Read(bytes.data(), file->GetSize());
        return bytes;
    };
    const std::string english = list("en");
    for (const std::string& code : PresentLanguageCodes())
        EXPECT_EQ(list(code), english) << code;
}

TEST(DataSetReadersTest, EveryKeyOfEveryLanguageResolvesFromItsOwnFile)
{
    for (const std::string& code : PresentLanguageCodes())
    {
        SCOPED_TRACE(code);
        // Fresh services for each language, so the log checked at the end holds only this
        // language's entries.
        PackedServices services;
        OrvaneEngine::GUITextManager texts(&services.log, &services.files);
        std::size_t keys = 0;
        for (const ExpectedTextFile& file : ExpectedTextFiles())
        {
            const std::string name = "ui\\texts\\" + code + "\\" + file.name + ".ini";
            // Alone, the file holds its keys and no other.
            OrvaneEngine::GUITextManager alone(&services.log, &services.files);
            // A separate manager holding just this file shows exactly the keys the file defines.
            alone.LoadTexts(name);
            std::vector<std::string> held;
            for (const auto& entry : alone.GetTexts())
                held.push_back(entry.first);
            std::vector<std::string> wanted = file.keys;
            // held comes out in key order from GetTexts, so the expected keys are sorted to match.
            std::sort(wanted.begin(), wanted.end());
            EXPECT_EQ(held, wanted) << file.name;

            texts.LoadTexts(name);
            for (const std::string& key : file.keys)
            {
                const std::u16string& text = texts.GetText(key);
                // "UNKNOWN" is taken here as the answer for a key the manager does not hold.
                EXPECT_NE(text, u"UNKNOWN") << key;
                EXPECT_FALSE(text.empty()) << key;
            }
            keys += file.keys.size();
        }
        // texts gathered every file of the language; if two files shared a key the map would be
        // smaller than the summed key count.
        EXPECT_EQ(texts.GetTexts().size(), keys);
        EXPECT_TRUE(services.Entries(1).empty()) << services.Entries(1).front();
        EXPECT_TRUE(services.Entries(2).empty()) << services.Entries(2).front();
    }
}

// Parameterised by language code; each instance starts the whole game in that language.
class DataSetStartUpTest : public testing::TestWithParam<std::string>
{
};

TEST_P(DataSetStartUpTest, TheGameStartsOnThePackBesideTheProgram)
{
    const std::string program = CORVELLAN_PROGRAM;
    // The build folder is where the program and its pack sit; the game's root must resolve to it.
    const std::filesystem::path buildFolder = std::filesystem::path(program).parent_path();
    const std::string code = GetParam();
    {
        std::map<std::string, std::u16string> expected;
        {
            PackedServices services;
            // The expected texts are read through separate services and released before the game
            // starts, so the two readings do not share state.
            expected = LanguageTexts(services, code);
        }
        {
            TestGameFolders folders(false);
            // The game is made to see itself as the built program, so it looks for the pack beside
            // it.
            wt::SetModuleFileName(program);
            // The pack beside the program wins over an install path elsewhere.
            ASSERT_TRUE(
                folders.WriteUserRegistry("Language=" + code + "\nInstallPath=" + folders.program.Path() + "\n"));
            TestGameJournal journal;
            TestGame game(journal, TestGame::Options{});
            OrvaneEngine::Engine& engine = *game.GetEngine();

            std::string root = game.GetRootFolder();
            // Separators are unified and both paths normalised, so the comparison does not depend
            // on slash style or "." parts.
            std::replace(root.begin(), root.end(), '\\', '/');
            EXPECT_EQ(std::filesystem::path(root).lexically_normal(), buildFolder.lexically_normal());
            EXPECT_EQ(game.GetFontCount(), 11u);
            EXPECT_EQ(game.GetConsoleFontId(), 0u);
            // Eleven fonts, matching the rows checked in
            // TheFontsListMakesElevenFontsWithTheWholeCharacterSet.
            EXPECT_EQ(engine.guiManager->GetFontManager()->GetFonts().size(), 11u);

            OrvaneEngine::GUITextManager& texts = *engine.guiManager->GetTextManager();
            EXPECT_EQ(texts.GetText("GAME_TITLE"), expected.at("GAME_TITLE"));
            EXPECT_EQ(texts.GetText("CANCEL"), expected.at("CANCEL"));
            // The window reports its caption in UTF-8, so the expected title goes through Utf8
            // before comparing.
            EXPECT_EQ(wt::GetWindowTitle(engine.window->handle), Utf8(expected.at("GAME_TITLE")));
            // Start-up loads only some texts; loading each screen's file first lets the whole
            // table be compared with the expected map.
            for (const std::string& name : ScreenTextFiles())
                game.LoadTextFile(name);
            EXPECT_EQ(texts.GetTexts(), expected);
            // The whole log is printed on failure so the offending line can be found.
            EXPECT_EQ(folders.LogText().find("Error:"), std::string::npos) << folders.LogText();
        }
        // Called after the game's scope has closed, so the next language's instance starts from
        // the default locale.
        wt::ResetLocale();
    }
}

// Each instance is named by its language code, so a failure names the language.
INSTANTIATE_TEST_SUITE_P(EachLanguage, DataSetStartUpTest, testing::ValuesIn(PresentLanguageCodes()),
                         [](const testing::TestParamInfo<std::string>& language) { return language.param; });

} // namespace
