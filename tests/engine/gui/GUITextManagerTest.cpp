/*
 * Checks that GUITextManager reads key files, in each of four file encodings: a bracketed key line
 * is followed by its text line, keys are case-insensitive, and comments, blanks and numbered keys
 * are handled. It also checks that a missing file only logs an error. The parameterised fixture
 * writes each file into a temporary data folder in the case's encoding. For the ANSI case it
 * switches the process code page first, and it resets the locale after each test. The fixture
 * wires the log into a FileManager rooted at that folder and passes both to the text manager, so
 * Errors() can read what loading logged.
 */
#include "engine/gui/GUITextManager.h"
#include "content/formats/LanguageTextWriter.h"
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/MessageManager.h"
#include "engine/core/PathFunctions.h"
#include "platform/win32/testing/LocaleHooks.h"
#include "tests/support/common/FileErrorText.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace OrvaneEngine
{
namespace
{

using corvellan::content::LanguageTextWriter;
using corvellan::content::TextEncoding;
using corvellan::test::FileErrorText;
using corvellan::test::TempFolder;
using Form = TextEncoding::Form;

// Collects the text of every level-2 message, the level these tests treat as errors; an empty
// result means loading logged no error.
std::vector<std::string> Errors(const MessageManager& log)
{
    std::vector<std::string> errors;
    for (std::int32_t index = 0; index < log.GetMessageCount(); ++index)
    {
        const LogMessage entry = log.GetMessage(static_cast<std::uint32_t>(index));
        if (entry.level == 2)
            errors.push_back(entry.text);
    }
    return errors;
}

struct EncodingCase
{
    const char* name;
    TextEncoding encoding;
    // A text only this encoding can carry, so a wrong decoder shows.
    std::u16string national;
};

// Lets gtest print a parameter by its name instead of its bytes.
void PrintTo(const EncodingCase& encoding, std::ostream* out)
{
    *out << encoding.name;
}

// The ANSI text keeps to characters that code page 1250 can carry, so unlike the Unicode cases it
// has no Cyrillic.
std::vector<EncodingCase> Encodings()
{
    return {
        {"Utf16LittleEndian", {Form::Utf16LittleEndian, 0}, u"Žluťoučký kůň, Ёжик"},
        {"Utf16BigEndian", {Form::Utf16BigEndian, 0}, u"Žluťoučký kůň, Ёжик"},
        {"Utf8", {Form::Utf8, 0}, u"Žluťoučký kůň, Ёжик"},
        {"Ansi1250", {Form::Ansi, 1250}, u"Žluťoučký kůň úpěl ďábelské ódy"},
    };
}

class GUITextManagerTest : public ::testing::TestWithParam<EncodingCase>
{
protected:
    // A fatal ASSERT in SetUp keeps the test body from running if the code page cannot be
    // selected.
    void SetUp() override
    {
        const TextEncoding& encoding = GetParam().encoding;
        // The narrow bytes of an ANSI file mean what the active code page says.
        if (encoding.form == Form::Ansi)
        {
            ASSERT_TRUE(win32::testing::SelectCodePage(encoding.codePage));
        }
    }

    // Resets the locale even for Unicode cases, so no test inherits a code page.
    void TearDown() override { win32::testing::ResetLocale(); }

    // Files go under data/, where LoadTexts finds them by bare name.
    void Write(const std::string& name, const std::vector<std::u16string>& lines)
    {
        ASSERT_TRUE(LanguageTextWriter::WriteTo(folder.Join("data/" + name), lines, GetParam().encoding));
    }

    TempFolder folder;
    // The members are built in declaration order: the log, then the file manager on the temporary
    // folder, then the text manager using both.
    MessageManager log{"Test", false, false, "", ""};
    FileManager files{&log, folder.Path(), ""};
    GUITextManager texts{&log, &files};
};

TEST_P(GUITextManagerTest, ReadsTheLineGrammar)
{
    const std::u16string national = GetParam().national;
    // Keys are written in mixed case here and looked up in other cases below.
    Write("first.ini", {
                           u"// a comment before the first key",
                           u"[Game_Title]",
                           national,
                           u"[AFTER_BLANKS]",
                           u"",
                           u"// nothing but a comment",
                           u"",
                           u"the text after blanks",
                           u"[FIRST]",
                           u"[SECOND]",
                           u"a line examined as a key line and dropped",
                           u"   [ Spaced Key ]  ",
                           u"  blanks  kept  ",
                           u"[CUT]",
                           u"Exit now // not part of the text",
                           u"[EXIT_TEXT_]",
                           u"the bare key",
                           u"[EXIT_TEXT_0]",
                           u"number zero",
                           u"[exit_text_12]",
                           u"number twelve",
                           u"[OK]",
                           u"first file",
                           u"[ONLY_FIRST]",
                           u"kept",
                           u"[LITERAL]",
                           u"\t100% \"%PROFILE_NAME%\" & 'it' ; #1 = C:\\x / [no key] &amp;\t",
                           u"[A=B;C#%&]",
                           u"a key of marks",
                       });
    // The second file redefines OK in lower case; loaded after the first, it replaces that one
    // text and leaves the other keys.
    Write("second.ini", {u"[ok]", u"second file"});
    texts.LoadTexts("first.ini");
    texts.LoadTexts("second.ini");

    const struct
    {
        // A key is upper-cased but not trimmed: " SPACED KEY " is found and "SPACED KEY" is not.
        // Text is not trimmed either, and "//" cuts it, keeping the space before the cut. The line
        // after a key is its text even when bracketed, so FIRST takes "[SECOND]" and SECOND never
        // becomes a key.
        const char* key;
        // -1 looks up the bare key; any other number is appended in decimal, so 12 finds
        // [exit_text_12] and 0 finds [EXIT_TEXT_0].
        std::int32_t number;
        std::u16string text;
    } cases[] = {
        {"GAME_TITLE", -1, national},
        {"game_title", -1, national},
        {"Game_Title", -1, national},
        {"AFTER_BLANKS", -1, u"the text after blanks"},
        {"FIRST", -1, u"[SECOND]"},
        {"SECOND", -1, u"UNKNOWN"},
        {" spaced key ", -1, u"  blanks  kept  "},
        {"SPACED KEY", -1, u"UNKNOWN"},
        {"CUT", -1, u"Exit now "},
        {"EXIT_TEXT_", 0, u"number zero"},
        {"EXIT_TEXT_", -1, u"the bare key"},
        {"Exit_Text_", 12, u"number twelve"},
        {"EXIT_TEXT_", 1, u"UNKNOWN"},
        {"OK", -1, u"second file"},
        {"ONLY_FIRST", -1, u"kept"},
        // Nothing but brackets and "//" has a meaning: the text is taken whole.
        {"LITERAL", -1, u"\t100% \"%PROFILE_NAME%\" & 'it' ; #1 = C:\\x / [no key] &amp;\t"},
        {"a=b;c#%&", -1, u"a key of marks"},
        {"NEVER_WRITTEN", -1, u"UNKNOWN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(texts.GetText(c.key, c.number), c.text) << c.key << " " << c.number;
    // No line in either file counts as an error.
    EXPECT_EQ(Errors(log), std::vector<std::string>{});
}

TEST_P(GUITextManagerTest, IgnoresAKeyThatEndsTheFileWithoutItsText)
{
    // The last key is followed only by a blank line and a comment, so it never gets a text.
    Write("end.ini", {u"[HAS_TEXT]", u"here", u"[AT_THE_END]", u"", u"// only a comment"});
    texts.LoadTexts("end.ini");
    EXPECT_EQ(texts.GetText("HAS_TEXT"), u"here");
    EXPECT_EQ(texts.GetText("AT_THE_END"), u"UNKNOWN");
    // Only HAS_TEXT is stored; the unfinished key adds no entry.
    EXPECT_EQ(texts.GetTexts().size(), 1u);
}

// Each instance is named after its case, such as Utf8 or Ansi1250.
INSTANTIATE_TEST_SUITE_P(Encodings, GUITextManagerTest, ::testing::ValuesIn(Encodings()),
                         [](const ::testing::TestParamInfo<EncodingCase>& param) { return param.param.name; });

TEST(GUITextManagerFiles, AMissingFileIsLoggedAndTheTextsStay)
{
    TempFolder folder;
    MessageManager log{"Test", false, false, "", ""};
    FileManager files{&log, folder.Path(), ""};
    GUITextManager texts{&log, &files};
    texts.SetText("Before", u"still here");

    // FileErrorText opens the same data path directly and returns the error text, so the log check
    // need not hard-code the message.
    const std::string expected = FileErrorText([&] { files.OpenTextual(MakeDataPath("no_such.ini"), false, 0); });
    ASSERT_NE(expected, "<none>");
    // LoadTexts reports the failure through the log rather than throwing.
    EXPECT_NO_THROW(texts.LoadTexts("no_such.ini"));

    const std::vector<std::string> errors = Errors(log);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(expected), std::string::npos) << errors[0];
    // The text set before the failed load survives it, and the lookup upper-cases "Before".
    EXPECT_EQ(texts.GetText("BEFORE"), u"still here");
}

TEST(GUITextManagerFiles, SetTextReplacesByUpperCasedKey)
{
    // A null log and file manager are enough here, since SetText and GetText read no file.
    GUITextManager texts{nullptr, nullptr};
    texts.SetText("Mixed_Key", u"one");
    texts.SetText("MIXED_KEY", u"two");
    EXPECT_EQ(texts.GetText("mixed_key"), u"two");
    ASSERT_EQ(texts.GetTexts().size(), 1u);
    // The key is stored in its upper-cased form.
    EXPECT_EQ(texts.GetTexts().begin()->first, "MIXED_KEY");
}

} // namespace
} // namespace OrvaneEngine
