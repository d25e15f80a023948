// The texts as the game reads them from the built pack: what the screens
// rely on in every language, and whether each text fits where it is printed.
#include "content/dataset/common/DataLayout.h"
#include "content/dataset/texts/DataTextSources.h"
#include "engine/gui/GUIFont.h"
#include "framework/app/GameBase.h"
#include "game/Game.h"
#include "game/data/MapFile.h"
#include "tests/content/dataset/DataSetExpectations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{

using namespace corvellan::test;
using corvellan::content::DataLayout;
using corvellan::content::DataTextPlace;

std::string Narrow(const std::u16string& ascii)
{
    return std::string(ascii.begin(), ascii.end());
}

bool Holds(const std::u16string& text, const std::u16string& part)
{
    return text.find(part) != std::u16string::npos;
}

// Lower case for the letters the number words begin with.
std::u16string Lower(std::u16string text)
{
    for (char16_t& c : text)
    {
        if ((c >= u'A' && c <= u'Z') || (c >= 0x00C0 && c <= 0x00DE) || (c >= 0x0410 && c <= 0x042F))
            c = static_cast<char16_t>(c + 0x20);
        else if (c >= 0x0100 && c <= 0x017F && c % 2 == 0)
            c = static_cast<char16_t>(c + 1);
    }
    return text;
}

// The text's words, split at everything that is not a letter.
std::vector<std::u16string> Words(const std::u16string& text)
{
    std::vector<std::u16string> words(1);
    for (const char16_t c : Lower(text))
    {
        const bool letter = (c >= u'a' && c <= u'z') || c >= 0x00C0;
        if (letter)
            words.back() += c;
        else if (!words.back().empty())
            words.emplace_back();
    }
    return words;
}

TEST(DataSetConsistencyTest, TheScreensFindWhatTheyRelyOnInEveryLanguage)
{
    struct Page
    {
        const char* prefix;
        int lines;
    };
    const std::vector<Page> pages = {{"GAME_COMPLETE_TEXT_", 10}, {"INTRODUCTION_TEXT_", 24}, {"RELAX_TEXT_", 6}};
    for (const std::string& code : PresentLanguageCodes())
    {
        SCOPED_TRACE(code);
        PackedServices services;
        const std::map<std::string, std::u16string> texts = LanguageTexts(services, code);
        const auto text = [&](const std::string& key) {
            const auto found = texts.find(key);
            return found == texts.end() ? std::u16string() : found->second;
        };

        // Each paged text holds its line count, at least 1, and exactly that many lines.
        for (const Page& page : pages)
        {
            const std::string prefix = page.prefix;
            const std::string lines = std::to_string(page.lines);
            EXPECT_EQ(text(prefix + "SIZE"), std::u16string(lines.begin(), lines.end())) << prefix;
            for (int line = 0; line < page.lines; ++line)
                EXPECT_FALSE(text(prefix + std::to_string(line)).empty()) << prefix << line;
            EXPECT_EQ(texts.count(prefix + std::to_string(page.lines)), 0u) << prefix;
        }

        // The placeholders the screens replace.
        const int nameLines = static_cast<int>(std::count_if(texts.begin(), texts.end(), [](const auto& entry) {
            return entry.first.rfind("DELETE_PROFILE_TEXT_", 0) == 0 && Holds(entry.second, u"%PROFILE_NAME%");
        }));
        EXPECT_EQ(nameLines, 1);
        EXPECT_TRUE(Holds(text("LEVEL_COMPLETE_BEST_TIME_NAME"), u"%PROFILE_NAME%"));
        EXPECT_TRUE(Holds(text("GAME_LOGIC_COMBO"), u"%COMBO%"));
    }
}

// The story and the ending count the totems the map shows, one a stage.
TEST(DataSetConsistencyTest, EveryTextCountsAsManyTotemsAsTheMapHasStages)
{
    struct Language
    {
        const char* code;
        std::u16string totem;
        // The number words from two to eight, each with its other forms.
        std::vector<std::vector<std::u16string>> numbers;
    };
    const std::vector<Language> languages = {
        {"en", u"totem", {{u"two"}, {u"three"}, {u"four"}, {u"five"}, {u"six"}, {u"seven"}, {u"eight"}}},
        {"ru", u"тотем", {{u"два", u"две"}, {u"три"}, {u"четыре"}, {u"пять"}, {u"шесть"}, {u"семь"}, {u"восемь"}}},
        {"ge", u"totem", {{u"zwei"}, {u"drei"}, {u"vier"}, {u"fünf"}, {u"sechs"}, {u"sieben"}, {u"acht"}}},
        {"fr", u"totem", {{u"deux"}, {u"trois"}, {u"quatre"}, {u"cinq"}, {u"six"}, {u"sept"}, {u"huit"}}},
        {"it", u"totem", {{u"due"}, {u"tre"}, {u"quattro"}, {u"cinque"}, {u"sei"}, {u"sette"}, {u"otto"}}},
        {"sp", u"tótem", {{u"dos"}, {u"tres"}, {u"cuatro"}, {u"cinco"}, {u"seis"}, {u"siete"}, {u"ocho"}}},
        {"cz", u"totem", {{u"dva", u"dvě"}, {u"tři"}, {u"čtyři"}, {u"pět"}, {u"šest"}, {u"sedm"}, {u"osm"}}},
    };
    ASSERT_EQ(languages.size(), AllLanguageCodes().size());

    PackedServices map;
    std::uint32_t checkPoints = 0;
    Mirabel::MapFile::Read(&map.files, Mirabel::MapFile::Path, checkPoints);
    const std::uint32_t stages = checkPoints + 1;
    ASSERT_GE(stages, 2u);
    ASSERT_LE(stages, 8u);

    const std::vector<std::string> present = PresentLanguageCodes();
    for (const Language& language : languages)
    {
        if (std::find(present.begin(), present.end(), language.code) == present.end())
            continue;
        SCOPED_TRACE(language.code);
        PackedServices services;
        std::uint32_t counted = 0;
        for (const auto& [key, text] : LanguageTexts(services, language.code))
        {
            if (!Holds(Lower(text), language.totem))
                continue;
            for (const std::u16string& word : Words(text))
                for (std::uint32_t n = 2; n <= 8; ++n)
                {
                    const std::vector<std::u16string>& forms = language.numbers[n - 2];
                    if (std::find(forms.begin(), forms.end(), word) == forms.end())
                        continue;
                    EXPECT_EQ(n, stages) << key;
                    ++counted;
                }
        }
        // The story's opening and the ending.
        EXPECT_GE(counted, 2u);
    }
}

// The main menu greets the current profile by its welcome text and the
// name, on the first visit of a new profile as on every return: no language
// may welcome it back.
TEST(DataSetConsistencyTest, TheMainMenuGreetingFitsAFirstVisitAsWellAsAReturn)
{
    struct Language
    {
        const char* code;
        // Words that speak of a return, lower case.
        std::vector<std::u16string> returning;
    };
    const std::vector<Language> languages = {
        {"en", {u"back", u"again", u"return"}},
        {"ru", {u"возвращением", u"снова", u"опять", u"вернулись"}},
        {"ge", {u"zurück", u"wieder", u"erneut"}},
        {"fr", {u"retour", u"revoilà", u"nouveau", u"revoir"}},
        {"it", {u"ritorno", u"tornato", u"tornata", u"nuovo"}},
        {"sp", {u"nuevo", u"vuelta", u"otra"}},
        {"cz", {u"zpět", u"zpátky", u"opět", u"znovu"}},
    };
    ASSERT_EQ(languages.size(), AllLanguageCodes().size());
    const std::vector<std::string> present = PresentLanguageCodes();
    for (const Language& language : languages)
    {
        if (std::find(present.begin(), present.end(), language.code) == present.end())
            continue;
        SCOPED_TRACE(language.code);
        PackedServices services;
        const std::map<std::string, std::u16string> texts = LanguageTexts(services, language.code);
        const auto welcome = texts.find("MAIN_MENU_WELCOME");
        ASSERT_NE(welcome, texts.end());
        for (const std::u16string& word : Words(welcome->second))
            EXPECT_EQ(std::find(language.returning.begin(), language.returning.end(), word), language.returning.end())
                << "the greeting speaks of a return";
    }
}

TEST(DataSetConsistencyTest, TheGameLoadsEveryTextFileOfTheDataSet)
{
    // A screen's file missing from the game's list is never loaded, and the
    // screen finds none of its texts.
    std::vector<std::string> loaded(std::begin(GameFramework::GameBase::FrameworkTexts),
                                    std::end(GameFramework::GameBase::FrameworkTexts));
    loaded.insert(loaded.end(), std::begin(Mirabel::Game::ScreenTexts), std::end(Mirabel::Game::ScreenTexts));
    std::vector<std::string> expected;
    for (const ExpectedTextFile& file : ExpectedTextFiles())
        expected.push_back(file.name);
    EXPECT_EQ(NameListDifferences(loaded, expected), "") << "the text files the game loads";
}

TEST(DataSetConsistencyTest, EveryTextReadsBackAsItsSourceWrote)
{
    // A "//" would be cut off as a comment and a text that looks like a key
    // would shift the texts after it: either shows as a difference here.
    const std::vector<corvellan::content::DataLanguage> sources =
        corvellan::content::DataTextSources::Read(std::string(CORVELLAN_CONTENT_SOURCE) + "/texts");
    for (const corvellan::content::DataLanguage& language : sources)
    {
        SCOPED_TRACE(language.code);
        PackedServices services;
        const std::map<std::string, std::u16string> texts = LanguageTexts(services, language.code);
        std::size_t count = 0;
        for (const corvellan::content::DataTextFile& file : language.files)
        {
            for (const auto& [key, source] : file.texts)
            {
                const auto read = texts.find(Narrow(key));
                ASSERT_NE(read, texts.end()) << Narrow(key);
                EXPECT_EQ(read->second, source) << Narrow(key);
                ++count;
            }
        }
        EXPECT_EQ(texts.size(), count);
    }
}

class DataSetFitTest : public testing::TestWithParam<std::string>
{
};

TEST_P(DataSetFitTest, EveryTextFitsItsPlace)
{
    const std::string code = GetParam();
    {
        PackedServices services;
        services.LoadFonts(code);
        const std::map<std::string, std::u16string> texts = LanguageTexts(services, code);
        const auto width = [&](std::uint32_t fontId, const std::u16string& text) {
            const OrvaneEngine::GUIFont* font = services.fonts.GetFont(fontId);
            return font == nullptr ? 1e9f : font->MeasureText(text, 0.0f).x;
        };

        std::size_t placed = 0;
        for (const auto& [key, text] : texts)
        {
            const DataTextPlace* place = DataLayout::PlaceOf(key);
            if (place == nullptr)
                continue;
            ++placed;
            EXPECT_LE(width(place->fontId, text), place->width) << key << " in font " << place->fontId;
        }
        // Every title, label and page line has a place.
        EXPECT_GT(placed, 100u);

        // The welcome leaves room for a name in the title area.
        const auto welcome = texts.find("MAIN_MENU_WELCOME");
        ASSERT_NE(welcome, texts.end());
        EXPECT_GE(DataLayout::TitleArea.Width() - width(DataLayout::TitleFontId, welcome->second + u", !") +
                      DataLayout::WelcomeMargin,
                  DataLayout::NameRoom);
    }
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, DataSetFitTest, testing::ValuesIn(PresentLanguageCodes()),
                         [](const testing::TestParamInfo<std::string>& language) { return language.param; });

} // namespace
