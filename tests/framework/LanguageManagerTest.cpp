/*
 * Tests for LanguageManager, which chooses one of seven languages from a registry "Language" value
 * and from the fonts lists found in the data folder or its packs. It then switches the keyboard
 * layout and the locale to match. Registry, keyboard layout and locale calls go through win32
 * testing hooks. These are reset before and after each test and at the top of each table row.
 * Setup makes temporary data, machine and user folders, so both registry levels are registry.ini
 * files under the same path as the key.
 */
#include "framework/LanguageManager.h"

#include "content/formats/FontsListWriter.h"
#include "content/formats/PackWriter.h"
#include "engine/core/FileManager.h"
#include "engine/core/StringFunctions.h"
#include "platform/win32/Locale.h"
#include "platform/win32/testing/KeyboardLayoutHooks.h"
#include "platform/win32/testing/LocaleHooks.h"
#include "platform/win32/testing/RegistryHooks.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/ScopedEnvironment.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using corvellan::content::FontsListWriter;
using corvellan::test::ScopedEnvironment;
using corvellan::test::TempFolder;
using corvellan::test::WriteFileBytes;
using GameFramework::LanguageManager;
using win32::testing::KeyboardLayoutCall;
using Kind = win32::testing::KeyboardLayoutCall::Kind;

// The key both registry levels are read under; Setup writes its ini files under the matching path.
constexpr const char* GameRegistryKey = "SOFTWARE\\Brackwell Games\\Corvellan";

class LanguageManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    // Static so table loops can call it between rows, since the hooks keep their state across
    // managers.
    static void Reset()
    {
        win32::testing::ResetRegistry();
        win32::testing::ResetKeyboardLayouts();
        win32::testing::ResetLocale();
    }

    // A data folder holding the fonts lists of these codes, and the user's
    // registry "Language" value (none when not given).
    struct Setup
    {
        TempFolder data{"corvellan-language-data"};
        TempFolder machine{"corvellan-language-machine"};
        TempFolder user{"corvellan-language-user"};
        // Points the user registry file at the user folder for as long as Setup lives.
        ScopedEnvironment config{"XDG_CONFIG_HOME", user.Path()};
        std::unique_ptr<OrvaneEngine::FileManager> files;

        // Each listed code gets an empty fonts list at data/ui/fonts/<code>.ini, and having that
        // list is what makes a language available.
        Setup(const std::vector<std::string>& fontsLists, const std::optional<std::string>& language)
        {
            win32::testing::SetRegistryMachineRoot(machine.Path());
            for (const std::string& code : fontsLists)
                EXPECT_TRUE(FontsListWriter::WriteTo(data.Join("data/ui/fonts/" + code + ".ini"), 0, {}));
            if (language)
            {
                EXPECT_TRUE(WriteFileBytes(user.Join("Brackwell Games/Corvellan/registry.ini"),
                                           "Language=" + *language + "\n"));
            }
            // Made last so it sees the files written above; a pack added later needs a fresh
            // FileManager, as the pack test shows.
            files = std::make_unique<OrvaneEngine::FileManager>(nullptr, data.Path(), "");
        }
    };
};

TEST_F(LanguageManagerTest, TheTableHoldsTheSevenLanguages)
{
    Setup setup({}, std::nullopt);
    const LanguageManager languages(setup.files.get(), GameRegistryKey);
    const struct
    {
        const char* code;
        std::uint32_t layoutId;
        const char* localeName;
    } rows[] = {
        {"en", 0x409, "english"}, {"ru", 0x419, "russian"}, {"ge", 0x407, "german"}, {"fr", 0x40c, "french"},
        {"it", 0x410, "italian"}, {"sp", 0x40a, "spanish"}, {"cz", 0x405, "czech"},
    };
    for (const auto& row : rows)
    {
        const LanguageManager::Language* found = languages.FindByCode(row.code);
        ASSERT_NE(found, nullptr) << row.code;
        EXPECT_EQ(found->code, row.code);
        EXPECT_EQ(found->layoutId, row.layoutId) << row.code;
        EXPECT_EQ(found->localeName, row.localeName) << row.code;
    }
    // Codes match regardless of case, but must match in full: the misses below include an empty
    // code, a prefix, a locale name and a trailing space.
    EXPECT_EQ(languages.FindByCode("RU"), languages.FindByCode("ru"));
    EXPECT_EQ(languages.FindByCode("Sp"), languages.FindByCode("sp"));
    for (const char* code : {"es", "", "e", "english", "ru "})
        EXPECT_EQ(languages.FindByCode(code), nullptr) << code;

    // GetLayoutId keeps the high 16 bits of a layout handle (0x04190419 gives 0x419, 0xF0020409
    // gives 0xF002), and MakeLayoutHandle returns the id unchanged.
    EXPECT_EQ(LanguageManager::GetLayoutId(0x04190419), 0x419u);
    EXPECT_EQ(LanguageManager::GetLayoutId(0xF0020409), 0xF002u);
    EXPECT_EQ(LanguageManager::MakeLayoutHandle(0x419), 0x419u);
}

TEST_F(LanguageManagerTest, TheRegistryChoosesAmongTheLanguagesWithAFontsList)
{
    struct Case
    {
        std::optional<std::string> registry; // "Language", or a REG_DWORD when "dword"
        std::vector<std::string> fontsLists;
        const char* code;
    };
    // From the rows: a known wish is used if its fonts list exists. An unknown code gives en even
    // when other lists exist. An empty or missing wish takes the first language in table order
    // with a list. With no lists at all, the result is en.
    const Case cases[] = {
        {"ru", {"ru"}, "ru"},
        {"ru", {"ge", "fr"}, "ge"},
        {std::nullopt, {}, "en"},
        {"ru", {}, "en"},
        {"EN", {"en"}, "en"},
        {"dword", {"fr"}, "fr"},
        {"xx", {"xx"}, "en"},
        {"xx", {"xx", "cz"}, "en"},
        // Without a wish the table's order decides.
        {std::nullopt, {"cz", "sp", "it"}, "it"},
        {std::nullopt, {"cz", "ru", "en"}, "en"},
        {"", {"sp", "cz"}, "sp"},
        {"cz", {"en", "ru", "cz"}, "cz"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.registry.value_or("(none)") + " with " + std::to_string(c.fontsLists.size()) + " lists");
        Reset();
        // A REG_DWORD value is put in place of the ini line; the manager treats it as no wish and
        // takes fr, the only list.
        const bool dword = c.registry == "dword";
        Setup setup(c.fontsLists, dword ? std::nullopt : c.registry);
        if (dword)
            win32::testing::InjectRegistryValue(win32::HKEY_CURRENT_USER, GameRegistryKey, "Language", win32::REG_DWORD,
                                                std::string("\x19\x04\x00\x00", 4));
        const LanguageManager languages(setup.files.get(), GameRegistryKey);
        ASSERT_NE(languages.GetLanguage(), nullptr);
        EXPECT_EQ(languages.GetLanguage(), languages.FindByCode(c.code)) << languages.GetLanguage()->code;
    }
}

TEST_F(LanguageManagerTest, FontsListsAreFoundInPacksAndTheMachineValueWins)
{
    // The user asks for fr, but the machine value ru wins, and ru's fonts list inside pack0.pak
    // counts as present.
    Setup setup({"fr"}, "fr");
    // The machine asks for Russian, whose fonts list is only in a pack.
    ASSERT_TRUE(WriteFileBytes(setup.machine.Join("Brackwell Games/Corvellan/registry.ini"), "Language=ru\n"));
    corvellan::content::PackWriter pack;
    pack.Add("data/ui/fonts/ru.ini", FontsListWriter::Build(0, {}));
    ASSERT_TRUE(pack.WriteTo(setup.data.Join("pack0.pak")));
    // A fresh FileManager so the pack written after Setup is found.
    OrvaneEngine::FileManager files(nullptr, setup.data.Path(), "");

    const LanguageManager languages(&files, GameRegistryKey);
    EXPECT_EQ(languages.GetLanguage()->code, "ru");
    EXPECT_EQ(languages.GetLanguage()->layoutId, 0x419u);
}

TEST_F(LanguageManagerTest, TheLayoutIsActivatedOrLoadedAndTheLoadedOneUnloaded)
{
    constexpr std::uint32_t flags = win32::KLF_ACTIVATE;
    struct Case
    {
        const char* name;
        win32::HKL current;
        const char* language;
        bool activateSucceeds;
        win32::HKL loaded;
        std::vector<KeyboardLayoutCall> callsWhileAlive;
        std::vector<KeyboardLayoutCall> callsAfter;
    };
    // From the rows: nothing is called when the current layout's high half already equals the
    // language's id. Otherwise ActivateKeyboardLayout is tried with that id. If it fails,
    // LoadKeyboardLayout is called with the id as eight upper-case hex digits and KLF_ACTIVATE.
    // Destruction unloads only a layout handle that the load returned for the language itself,
    // never another layout or 0.
    const Case cases[] = {
        {"loaded",
         0x04090409,
         "ru",
         false,
         0x04190419,
         {{Kind::Activate, 0x419, "", 0}, {Kind::Load, 0, "00000419", flags}},
         {{Kind::Unload, 0x04190419, "", 0}}},
        {"activated", 0x04090409, "ru", true, 0x04190419, {{Kind::Activate, 0x419, "", 0}}, {}},
        {"another layout loaded",
         0x04090409,
         "ru",
         false,
         0x04090409,
         {{Kind::Activate, 0x419, "", 0}, {Kind::Load, 0, "00000419", flags}},
         {}},
        {"both fail",
         0x04090409,
         "ru",
         false,
         0,
         {{Kind::Activate, 0x419, "", 0}, {Kind::Load, 0, "00000419", flags}},
         {}},
        {"already current", 0x04190419, "ru", false, 0x04190419, {}, {}},
        {"only the high half counts", 0x04190409, "ru", false, 0x04190419, {}, {}},
        {"french in hex upper case",
         0x04090409,
         "fr",
         false,
         0x040C040C,
         {{Kind::Activate, 0x40c, "", 0}, {Kind::Load, 0, "0000040C", flags}},
         {{Kind::Unload, 0x040C040C, "", 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Reset();
        // Reset first so the call log holds only this manager's calls.
        Setup setup({c.language}, c.language);
        win32::testing::SetCurrentKeyboardLayout(c.current);
        win32::testing::SetActivateKeyboardLayoutSucceeds(c.activateSucceeds);
        win32::testing::SetLoadedKeyboardLayout(c.loaded);
        {
            const LanguageManager languages(setup.files.get(), GameRegistryKey);
            EXPECT_EQ(languages.GetLanguage()->code, c.language);
            EXPECT_EQ(win32::testing::GetKeyboardLayoutCalls(), c.callsWhileAlive);
        }
        // After destruction the full log is the live calls followed by the unload, if there is
        // one.
        std::vector<KeyboardLayoutCall> all = c.callsWhileAlive;
        all.insert(all.end(), c.callsAfter.begin(), c.callsAfter.end());
        EXPECT_EQ(win32::testing::GetKeyboardLayoutCalls(), all);
    }
}

TEST_F(LanguageManagerTest, TheLocaleFollowsTheLanguageButNumbersStayEnglish)
{
    const struct
    {
        const char* code;
        const char* localeName;
        std::u16string text;
        std::string bytes;
    } cases[] = {
        {"ru", "russian", u"Анна", "\xC0\xED\xED\xE0"},
        {"cz", "czech", u"Řeka",
         "\xD8"
         "eka"},
        {"en", "english", u"Øre", "\xD8re"},
        {"ge", "german", u"Über",
         "\xDC"
         "ber"},
    };
    // The manager sets LC_CTYPE and LC_COLLATE to the language's locale name, so WideToNarrow and
    // NarrowToWide convert with that locale, while float parsing and printing keep "." as the
    // separator.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.code);
        Reset();
        Setup setup({c.code}, c.code);
        const LanguageManager languages(setup.files.get(), GameRegistryKey);
        EXPECT_STREQ(win32::setlocale(LC_CTYPE, nullptr), c.localeName);
        EXPECT_STREQ(win32::setlocale(LC_COLLATE, nullptr), c.localeName);
        const std::string narrow = OrvaneEngine::WideToNarrow(c.text);
        EXPECT_EQ(narrow, c.bytes);
        EXPECT_EQ(OrvaneEngine::NarrowToWide(narrow), c.text);
        EXPECT_FLOAT_EQ(OrvaneEngine::StringToFloatW(u"2.5"), 2.5f);
        EXPECT_EQ(OrvaneEngine::FloatToString(2.5f, 1), "2.5");
    }
    // The process locale seen through std::setlocale is still "C", so the language's locale went
    // only to the win32 hook.
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
}

} // namespace
