/*
 * Tests the string helpers. Number-to-text output is checked against printf, and text-to-number
 * parsing is checked for 32-bit saturation and runtime-style rules. Float parsing, case mapping
 * that follows the current locale, narrow and wide trimming, and search and replace are covered.
 * Narrow/wide conversion is compared with the runtime's per-character functions in several locales
 * and code pages. A few vector and path helpers are checked too. The fixture resets the locale
 * before and after every test, so a locale set by setlocale_ctype in one test never reaches
 * another. Wide text is std::u16string throughout.
 */
#include "engine/core/StringFunctions.h"

#include "platform/win32/Locale.h"
#include "platform/win32/testing/LocaleHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

using namespace OrvaneEngine;

namespace
{

// Every test starts and ends in the start-up "C" state.
class StringFunctionsTest : public ::testing::Test
{
protected:
    void SetUp() override { win32::testing::ResetLocale(); }
    void TearDown() override { win32::testing::ResetLocale(); }
};

// What the C library's printf makes of the format.
std::string Printed(const char* format, ...)
{
    // vsnprintf with a null buffer and size 0 returns the length it would need. va_copy is needed
    // because a va_list cannot be used again once vsnprintf has consumed it.
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    // One extra byte holds the terminating NUL that vsnprintf writes; the returned string leaves
    // it out.
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    return std::string(text.data(), static_cast<std::size_t>(length));
}

std::string AllBytesButNul()
{
    // Bytes 1 to 255; NUL is left out because the conversions stop at the first NUL.
    std::string bytes;
    for (int b = 1; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    return bytes;
}

TEST_F(StringFunctionsTest, NumberToTextGivesTheDocumentedTexts)
{
    const struct
    {
        std::string actual;
        std::string expected;
    } cases[] = {
        {UIntToString(5, 3), "005"},
        {UIntToString(5, 0), "5"},
        {UIntToString(0, 0), "0"},
        {UIntToString(4294967295u, 0), "4294967295"},
        {IntToString(-5, 3), "-005"},
        {IntToString(-5, 0), "-5"},
        {IntToString(std::numeric_limits<std::int32_t>::min(), 0), "-2147483648"},
        {IntToString(std::numeric_limits<std::int32_t>::min(), 12), "-002147483648"},
        {HexToString(255, 4), "00FF"},
        {HexToString(0xABCDEF, 0), "ABCDEF"},
        {HexToString(0xFFFFFFFFu, 2), "FFFFFFFF"},
        {FloatToString(1.0f, 6), "1.000000"},
        {FloatToString(1.0f, 0), "1"},
        {FloatToString(0.95f, 4), "0.9500"},
        {FloatToString(-2.5f, 1), "-2.5"},
        {FloatToString(12.75f, 0), "13"},
        {BoolToString(true), "1"},
        {BoolToString(false), "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);

    EXPECT_EQ(UIntToStringW(7, 2), u"07");
    EXPECT_EQ(IntToStringW(-12, 0), u"-12");
    EXPECT_EQ(IntToStringW(-12, 4), u"-0012");
}

// The runtime's printf with the same formats is the reference, at every digit
// count up to well past any fixed buffer.
TEST_F(StringFunctionsTest, NumberToTextMatchesPrintfAtAnyDigitCount)
{
    // At 149 and more decimals, denorm_min (2^-149) is printed in full, since its exact value has
    // 149 places after the point.
    const std::uint32_t counts[] = {0, 1, 2, 3, 9, 10, 11, 63, 64, 100, 149, 150, 300};
    const std::uint32_t unsignedValues[] = {0, 1, 9, 10, 255, 65535, 2147483648u, 4294967295u};
    const std::int32_t signedValues[] = {0, -1, 42, -2147483647 - 1, 2147483647};
    const float floats[] = {0.0f,
                            -0.0f,
                            0.95f,
                            1.0f / 3.0f,
                            -123.456f,
                            1e10f,
                            0.5f,
                            2.5f,
                            1e-30f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min()};
    for (const std::uint32_t count : counts)
    {
        const int precision = static_cast<int>(count);
        for (const std::uint32_t value : unsignedValues)
        {
            // A count of 0 is compared with plain "%u", because printf's "%.0u" prints nothing for
            // the value 0, while the helpers give "0". For floats, "%.0f" already matches a count
            // of 0.
            EXPECT_EQ(UIntToString(value, count), count ? Printed("%0.*u", precision, value) : Printed("%u", value));
            EXPECT_EQ(HexToString(value, count), count ? Printed("%0.*X", precision, value) : Printed("%X", value));
        }
        for (const std::int32_t value : signedValues)
            EXPECT_EQ(IntToString(value, count), count ? Printed("%0.*i", precision, value) : Printed("%i", value));
        for (const float value : floats)
            EXPECT_EQ(FloatToString(value, count), Printed("%0.*f", precision, static_cast<double>(value)))
                << value << " with " << count;
    }
}

TEST_F(StringFunctionsTest, LargeDigitCountGivesTheWholeText)
{
    const std::string text = UIntToString(1, 100);
    ASSERT_EQ(text.size(), 100u);
    EXPECT_EQ(text, std::string(99, '0') + "1");
    // "0." followed by 1000 digits gives 1002 characters; for -3 at 70 digits the sign makes 71.
    EXPECT_EQ(FloatToString(0.5f, 1000).size(), 1002u);
    EXPECT_EQ(IntToStringW(-3, 70).size(), 71u);
}

TEST_F(StringFunctionsTest, IntegerTextFollowsThe32BitRuntime)
{
    using namespace std::string_literals;
    const struct
    {
        std::string text;
        int base;
        std::int32_t expected;
    } cases[] = {
        {"0x1F", 16, 31},
        {"0x1F", 10, 0},
        {"  -42ab", 10, -42},
        {"99999999999", 10, 2147483647},
        {"-99999999999", 10, -2147483647 - 1},
        {"FFFFFFFF", 16, 2147483647},
        {"2147483647", 10, 2147483647},
        {"2147483648", 10, 2147483647},
        {"-2147483648", 10, -2147483647 - 1},
        {"-2147483649", 10, -2147483647 - 1},
        {"-80000000", 16, -2147483647 - 1},
        {"\t\n\v\f\r +7", 10, 7},
        {"0X1f", 0, 31},
        {"017", 0, 15},
        {"09", 0, 0},
        {"0x", 16, 0},
        {"z", 36, 35},
        {"10", 1, 0},
        {"10", 37, 0},
        {"10", -1, 0},
        {"101", 2, 5},
        {"12\0"
         "34"s,
         10, 12},
        {"", 10, 0},
        {"-", 10, 0},
        {"+-1", 10, 0},
        {"\xA0"
         "5",
         10, 0}, // a non-breaking space is not narrow white space
        {std::string(5000, '9'), 10, 2147483647},
        {"-" + std::string(5000, '0') + "12", 10, -12},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(StringToInt(c.text, c.base), c.expected) << '"' << c.text << "\" base " << c.base;
        // Each narrow char becomes one char16_t of the same value.
        std::u16string wide(c.text.begin(), c.text.end());
        // The case holding that byte is checked in its narrow form only.
        if (c.text.find('\xA0') == std::string::npos) // U+00A0 is wide white space
        {
            EXPECT_EQ(StringToIntW(wide, c.base), c.expected) << '"' << c.text << "\" base " << c.base;
        }
    }
}

TEST_F(StringFunctionsTest, UnsignedTextSaturatesAndNegatesModulo32Bits)
{
    const struct
    {
        const char* text;
        int base;
        std::uint32_t expected;
    } cases[] = {
        {"-1", 10, 4294967295u},
        {"4294967296", 10, 4294967295u},
        {"4294967295", 10, 4294967295u},
        {"-4294967295", 10, 1u},
        {"-4294967296", 10, 4294967295u},
        {"FFFFFFFF", 16, 4294967295u},
        {"0x100000000", 16, 4294967295u},
        {"  +12abc", 10, 12u},
        {"x", 10, 0u},
        {"0777", 0, 511u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringToUInt(c.text, c.base), c.expected) << '"' << c.text << "\" base " << c.base;
}

TEST_F(StringFunctionsTest, WideIntegerTextReadsAsciiDigitsOnly)
{
    // Wide parsing skips wide white space but reads only ASCII digits and letters. Any other unit,
    // including a NUL, ends the number.
    EXPECT_EQ(StringToIntW(u" 12", 10), 12);
    EXPECT_EQ(StringToIntW(u"\u3000\u00A0-12", 10), -12); // wide white space
    EXPECT_EQ(StringToIntW(u"1\uFF12", 10), 1);           // a full-width digit ends the number
    EXPECT_EQ(StringToIntW(u"\u0661", 10), 0);
    EXPECT_EQ(StringToIntW(u"7\u0000"
                           u"8",
                           10),
              7);
    EXPECT_EQ(StringToIntW(u"ff", 16), 255);
    EXPECT_EQ(StringToIntW(u"\u0130", 36), 0); // no letter but ASCII is a digit
}

TEST_F(StringFunctionsTest, FloatTextReadsWithAPointInEveryLocale)
{
    constexpr float FloatInfinity = std::numeric_limits<float>::infinity();
    constexpr float Largest = std::numeric_limits<float>::max();
    const struct
    {
        const char* text;
        float expected;
    } cases[] = {
        {"0.25", 0.25f},
        {" -1.5e2", -150.0f},
        {"1,5", 1.0f},
        {"abc", 0.0f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"+.5e1x", 5.0f},
        {"1e", 1.0f},
        {"--1", 0.0f},
        {"1e39", FloatInfinity},
        {"1e400", FloatInfinity},
        {"-1e400", -FloatInfinity},
        {"1e-400", 0.0f},
        {"0x1.8p1", 3.0f},
        {"0x", 0.0f},
        {"0xg", 0.0f},
        {"-0x.8", -0.5f},
        {"inf", FloatInfinity},
        {"-Infinity", -FloatInfinity},
        {"3.4028235e38", Largest},
        {"3.4028236e38", FloatInfinity},
        {"0.1", 0.1f},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(StringToFloat(c.text), c.expected) << '"' << c.text << '"';
        const std::string text = c.text;
        EXPECT_EQ(StringToFloatW(std::u16string(text.begin(), text.end())), c.expected) << '"' << c.text << '"';
    }
    EXPECT_TRUE(std::isnan(StringToFloat("nan")));
    EXPECT_TRUE(std::signbit(StringToFloat("-0")));
    EXPECT_EQ(StringToFloatW(u"0.25"), 0.25f);
    EXPECT_EQ(StringToFloatW(u"\u3000"
                             u"2.5\u00B2"),
              2.5f);
    // A very long mantissa is still read exactly.
    EXPECT_EQ(StringToFloat("1" + std::string(400, '0') + "e-400"), 1.0f);
    // Both long mantissas have to be read exactly: 10^400 × 10^-400 = 1 and 10^-401 × 10^402 = 10.
    EXPECT_EQ(StringToFloat("0." + std::string(400, '0') + "1e402"), 10.0f);
}

TEST_F(StringFunctionsTest, BoolTextIsTheDecimalIntegerNotZero)
{
    const struct
    {
        const char* text;
        bool expected;
    } cases[] = {{"2", true}, {"true", false}, {"-3", true}, {"0", false}, {"", false}, {" 1", true}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(StringToBool(c.text), c.expected) << c.text;
        const std::string text = c.text;
        EXPECT_EQ(StringToBoolW(std::u16string(text.begin(), text.end())), c.expected) << c.text;
    }
}

TEST_F(StringFunctionsTest, StartupCaseMappingChangesAsciiLettersOnly)
{
    // Every byte, including those a plain char holds as negative values.
    for (int b = 0; b < 256; ++b)
    {
        const std::string one(1, static_cast<char>(b));
        // In the start-up state only A to Z and a to z change case. Every other byte, including
        // those stored as negative chars, must come back unchanged.
        const int lower = b >= 'A' && b <= 'Z' ? b + 32 : b;
        const int upper = b >= 'a' && b <= 'z' ? b - 32 : b;
        EXPECT_EQ(ToLower(one), std::string(1, static_cast<char>(lower))) << b;
        EXPECT_EQ(ToUpper(one), std::string(1, static_cast<char>(upper))) << b;
    }
    // Without a locale, wide lowering also changes only ASCII letters.
    EXPECT_EQ(ToLowerW(u"\u00C0BC\u0410"), u"\u00C0bc\u0410");
}

TEST_F(StringFunctionsTest, CaseMappingFollowsTheLocaleOnceSet)
{
    EXPECT_EQ(ToLower("\xC0"
                      "B"),
              "\xC0"
              "b");
    ASSERT_NE(win32::setlocale_ctype("english"), nullptr);
    // Once a locale is set, the high bytes follow that locale's code page. The expected pairs for
    // "russian" and "czech" come from their own code pages.
    EXPECT_EQ(ToLower("\xC0"
                      "B"),
              "\xE0"
              "b");
    EXPECT_EQ(ToUpper("\xFF\x9A\xDF\xD7"), "\x9F\x8A\xDF\xD7"); // sharp s and the sign stay
    std::string inPlace = "\xC9T\xC9";
    // Lowering and then uppering in place brings the text back, since each byte here has a partner
    // case.
    StringToLower(inPlace);
    EXPECT_EQ(inPlace, "\xE9t\xE9");
    StringToUpper(inPlace);
    EXPECT_EQ(inPlace, "\xC9T\xC9");

    ASSERT_NE(win32::setlocale_ctype("russian"), nullptr);
    EXPECT_EQ(ToLower("\xC0\xA8\xDF"), "\xE0\xB8\xFF");
    EXPECT_EQ(ToUpper("\xE0\xB8\xFF"), "\xC0\xA8\xDF");
    ASSERT_NE(win32::setlocale_ctype("czech"), nullptr);
    EXPECT_EQ(ToLower("\xA3\x8A"), "\xB3\x9A");

    // Wide text follows the Latin-1 pairs whatever the code page.
    std::u16string wide = u"\u00C0\u00D7\u00DE\u0410Z";
    // Under the "czech" locale, wide lowering maps the Latin-1 capitals but leaves U+00D7 and
    // U+0410 unchanged.
    StringToLowerW(wide);
    EXPECT_EQ(wide, u"\u00E0\u00D7\u00FE\u0410z");
}

TEST_F(StringFunctionsTest, TrimmingRemovesWhiteSpaceOnly)
{
    const struct
    {
        std::string text;
        std::string left;
        std::string right;
    } cases[] = {
        {"  a b \t", "a b \t", "  a b"},         {"   ", "", ""}, {"", "", ""}, {"\v\f\r\na\n", "a\n", "\v\f\r\na"},
        {"\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0"},
    };
    for (const auto& c : cases)
    {
        std::string left = c.text;
        TrimLeft(left);
        EXPECT_EQ(left, c.left);
        std::string right = c.text;
        TrimRight(right);
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(TrimRightCopy(c.text), c.right);
        std::string both = c.text;
        Trim(both);
        // Trim has to equal TrimLeft followed by TrimRight.
        std::string expected = c.left;
        TrimRight(expected);
        EXPECT_EQ(both, expected);
    }

    const std::u16string wide = u"\u3000 \u00A0a b\u2029\u0085";
    // Wide trimming also removes U+3000, U+00A0, U+2029 and U+0085, but not U+200B or U+FEFF.
    EXPECT_EQ(TrimW(wide), u"a b");
    EXPECT_EQ(TrimLeftWCopy(wide), u"a b\u2029\u0085");
    EXPECT_EQ(TrimRightWCopy(wide), u"\u3000 \u00A0a b");
    EXPECT_EQ(TrimW(u"\u200Bx\uFEFF"), u"\u200Bx\uFEFF"); // not white space
    std::u16string inPlace = u"  \t";
    TrimLeftW(inPlace);
    EXPECT_EQ(inPlace, u"");
    inPlace = u"\nz\n";
    TrimRightW(inPlace);
    EXPECT_EQ(inPlace, u"\nz");

    std::string path = "\\\\\\x";
    // Every leading copy of the character is removed, leaving an empty string when the text holds
    // nothing else.
    StripLeadingChar(path, '\\');
    EXPECT_EQ(path, "x");
    std::string all = "xxx";
    StripLeadingChar(all, 'x');
    EXPECT_EQ(all, "");
    std::string none = "ax";
    StripLeadingChar(none, 'x');
    EXPECT_EQ(none, "ax");
}

TEST_F(StringFunctionsTest, ReplaceAllNeverSearchesItsReplacement)
{
    std::string grow = "aaa";
    // The search goes on after each inserted replacement. So "a" → "aa" finishes after three
    // replacements, and the text inserted is never matched again.
    ReplaceAll(grow, "a", "aa");
    EXPECT_EQ(grow, "aaaaaa");
    std::string three = "a   b";
    // Matches are taken left to right without overlap: three spaces hold one "  " match, leaving
    // one space, while four spaces hold two matches.
    EraseAll(three, "  ");
    EXPECT_EQ(three, "a b");
    std::string four = "a    b";
    EraseAll(four, "  ");
    EXPECT_EQ(four, "ab");

    std::u16string wide = u"abcabc";
    ReplaceAllW(wide, u"bc", u"X");
    EXPECT_EQ(wide, u"aXaX");
    const std::u16string original = u"x.y.z";
    // The Copy variants and EraseAllW return a new string and leave the argument unchanged. A
    // pattern longer than the text matches nothing.
    EXPECT_EQ(ReplaceAllWCopy(original, u".", u".."), u"x..y..z");
    EXPECT_EQ(original, u"x.y.z");
    EXPECT_EQ(EraseAllW(original, u"."), u"xyz");
    EXPECT_EQ(EraseAllW(u"abc", u"abcd"), u"abc");
}

TEST_F(StringFunctionsTest, ReplaceAllNoCaseMatchesWithoutRegardToCase)
{
    std::u16string cats = u"Cat CAT";
    ReplaceAllNoCaseW(cats, u"cat", u"dog");
    EXPECT_EQ(cats, u"dog dog");
    std::u16string grow = u"xX";
    // Each "x" or "X" is replaced once; the "XX" put in is not searched again.
    ReplaceAllNoCaseW(grow, u"x", u"XX");
    EXPECT_EQ(grow, u"XXXX");

    // Latin-1 capitals match only once a locale is set.
    std::u16string before = u"\u00C0B \u00E0b";
    // In the start-up state U+00C0 does not match U+00E0 without regard to case. After
    // setlocale_ctype("english") it does.
    ReplaceAllNoCaseW(before, u"\u00E0B", u"-");
    EXPECT_EQ(before, u"\u00C0B -");
    ASSERT_NE(win32::setlocale_ctype("english"), nullptr);
    std::u16string after = u"\u00C0B \u00E0b";
    ReplaceAllNoCaseW(after, u"\u00E0B", u"-");
    EXPECT_EQ(after, u"- -");
}

TEST_F(StringFunctionsTest, EmptySearchTextLeavesTheTextUnchanged)
{
    std::string narrow = "abc";
    // An empty pattern matches nowhere, so every replace and erase form leaves the text as it was.
    ReplaceAll(narrow, "", "x");
    EraseAll(narrow, "");
    EXPECT_EQ(narrow, "abc");
    std::u16string wide = u"abc";
    ReplaceAllW(wide, u"", u"x");
    ReplaceAllNoCaseW(wide, u"", u"x");
    EXPECT_EQ(wide, u"abc");
    EXPECT_EQ(ReplaceAllWCopy(wide, u"", u"x"), u"abc");
    EXPECT_EQ(EraseAllW(wide, u""), u"abc");
}

TEST_F(StringFunctionsTest, ConversionStopsAtTheFirstNul)
{
    using namespace std::string_literals;
    EXPECT_EQ(NarrowToWide("ab\0cd"s), u"ab");
    EXPECT_EQ(WideToNarrow(u"ab\0cd"s), "ab");
    std::u16string wide = u"old";
    // The Into forms overwrite their output even when nothing converts, leaving it empty instead
    // of keeping the old text.
    NarrowToWideInto("", wide);
    EXPECT_EQ(wide, u"");
    std::string narrow = "old";
    WideToNarrowInto(u"\0x"s, narrow);
    EXPECT_EQ(narrow, "");
}

TEST_F(StringFunctionsTest, ConversionUsesTheLocaleCodePage)
{
    EXPECT_EQ(NarrowToWide("\x80"), u"\u20AC");
    EXPECT_EQ(WideToNarrow(u"\u20AC"), "\x80");
    EXPECT_EQ(WideToNarrow(u"A\u0410B"), "AB"); // no byte in 1252: skipped
    EXPECT_EQ(WideToNarrow(u"\xD800"
                           u"x"),
              "x");
    EXPECT_EQ(NarrowToWide("\x81"), u"\u0081"); // undefined: the C1 control
    ASSERT_NE(win32::setlocale_ctype("russian"), nullptr);
    EXPECT_EQ(NarrowToWide("\xC0"), u"\u0410");
    EXPECT_EQ(WideToNarrow(u"\u0410\u00C0"), "\xC0");
    ASSERT_NE(win32::setlocale_ctype("czech"), nullptr);
    EXPECT_EQ(NarrowToWide("\xA3"), u"\u0141");
}

TEST_F(StringFunctionsTest, EveryByteRoundTripsInEveryCodePage)
{
    const std::string bytes = AllBytesButNul();
    for (const int codePage : {0, 1252, 1251, 1250})
    {
        // Code page 0 keeps the start-up state the fixture set; the others are selected through
        // the test hook.
        if (codePage != 0)
        {
            ASSERT_TRUE(win32::testing::SelectCodePage(codePage));
        }
        const std::u16string wide = NarrowToWide(bytes);
        // Each byte has to become exactly one unit and come back as the same byte.
        ASSERT_EQ(wide.size(), bytes.size()) << codePage;
        EXPECT_EQ(WideToNarrow(wide), bytes) << codePage;
    }
}

// The conversions work from tables of the locale in force; switching back and
// forth between locales must switch the tables, and every unit must come out
// as the runtime's own one-character conversions give it.
TEST_F(StringFunctionsTest, ConversionsAgreeWithTheRuntimeForEveryUnitInEveryLocale)
{
    const std::string bytes = AllBytesButNul();
    std::u16string units;
    // Every unit from 1 to 0xFFFF, surrogates included.
    for (std::uint32_t unit = 1; unit < 0x10000; ++unit)
        units.push_back(static_cast<char16_t>(unit));
    // "C" and "czech" each come up twice, after other locales, so conversion tables left over from
    // the previous locale would show up as mismatches.
    for (const char* locale : {"C", "russian", "english", "czech", "C", "czech"})
    {
        ASSERT_NE(win32::setlocale_ctype(locale), nullptr);
        std::u16string wide;
        for (const char byte : bytes)
        {
            char16_t unit = 0;
            // Bytes for which mbtowc returns no character are left out of the reference, matching
            // the conversion, which drops them.
            if (win32::mbtowc(&unit, &byte, 1) > 0)
                wide.push_back(unit);
        }
        EXPECT_EQ(NarrowToWide(bytes), wide) << locale;
        std::string narrow;
        for (const char16_t unit : units)
        {
            char out[8];
            int count = 0;
            // out holds the bytes of any one unit; units that wctomb_s refuses are left out of the
            // reference.
            if (win32::wctomb_s(&count, out, sizeof(out), unit) == 0)
                narrow.append(out, static_cast<std::size_t>(count));
        }
        EXPECT_EQ(WideToNarrow(units), narrow) << locale;
    }
}

// Texts are narrowed several units at a time: a NUL, a unit without a byte
// or a unit outside ASCII at every place of a step, at every length around
// a step's, must narrow as the runtime narrows unit by unit to the first NUL.
TEST_F(StringFunctionsTest, NarrowingAgreesWithTheRuntimeWhereverTheUnusualUnitFalls)
{
    const auto runtime = [](const std::u16string& text) {
        std::string narrow;
        for (const char16_t unit : text)
        {
            if (unit == 0)
                break;
            char out[8];
            int count = 0;
            if (win32::wctomb_s(&count, out, sizeof(out), unit) == 0)
                narrow.append(out, static_cast<std::size_t>(count));
        }
        return narrow;
    };
    // NUL, units outside the code page, units outside ASCII, DEL and 0xFFFF, each placed at every
    // position of texts of 1 to 27 units.
    const char16_t unusual[] = {0, 0x0410, 0x20AC, 0xE9, 0x7F, 0xFFFF};
    for (const char* locale : {"english", "russian"})
    {
        ASSERT_NE(win32::setlocale_ctype(locale), nullptr);
        for (std::size_t length = 1; length <= 27; ++length)
            for (std::size_t place = 0; place < length; ++place)
                for (const char16_t unit : unusual)
                {
                    std::u16string text;
                    for (std::size_t i = 0; i < length; ++i)
                        text.push_back(static_cast<char16_t>(u'a' + i % 26));
                    text[place] = unit;
                    // A second one further on: the step after the first goes on
                    // from where it left off.
                    if (place + 9 < length)
                        text[place + 9] = 0x0411;
                    // Starting from "stale" shows that WideToNarrowInto replaces any earlier
                    // contents.
                    std::string narrow = "stale";
                    WideToNarrowInto(text, narrow);
                    ASSERT_EQ(narrow, runtime(text))
                        << locale << " length " << length << " place " << place << " unit " << static_cast<int>(unit);
                }
    }
}

struct Counted
{
    explicit Counted(std::vector<int>& log, int id) : log(log), id(id) {}
    // Each destructor records its id; the derived one records the negated id first, so a full
    // destruction of the derived object logs -id and then id.
    virtual ~Counted() { log.push_back(id); }
    std::vector<int>& log;
    int id;
};

struct CountedDerived : Counted
{
    using Counted::Counted;
    ~CountedDerived() override { log.push_back(-id); }
};

struct PlainRecord
{
    int a;
    float b;
};

TEST_F(StringFunctionsTest, VectorHelpersDeleteAndCompactInOrder)
{
    std::vector<int> log;
    std::vector<Counted*> items{new CountedDerived(log, 1), nullptr, new Counted(log, 2), nullptr};
    DeleteAllAndClear(items);
    EXPECT_TRUE(items.empty());
    // The log shows that the objects were deleted in order through the base pointer, that the
    // derived destructor ran, and that the null entries were skipped.
    EXPECT_EQ(log, (std::vector<int>{-1, 1, 2}));

    std::vector<PlainRecord*> records{new PlainRecord{1, 2.0f}, nullptr, new PlainRecord{3, 4.0f}};
    // PlainRecord has no virtual destructor, so it goes through the NonVirtual variant. Only the
    // emptied vector is checked.
    DeleteAllAndClearNonVirtual(records);
    EXPECT_TRUE(records.empty());

    int a = 0, b = 0, c = 0;
    std::vector<int*> pointers{nullptr, &a, nullptr, nullptr, &b, &c, nullptr};
    // Null entries are removed and the remaining pointers keep their order.
    RemoveNullPointers(pointers);
    EXPECT_EQ(pointers, (std::vector<int*>{&a, &b, &c}));
}

TEST_F(StringFunctionsTest, ExecutableFolderHoldsTheRunningProgram)
{
    const std::string folder = GetExecutableFolder();
    ASSERT_FALSE(folder.empty());
    // The folder is an absolute path with no trailing slash, and it has to hold the
    // test_engine_core binary itself.
    EXPECT_EQ(folder.front(), '/');
    EXPECT_NE(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/test_engine_core"));
}

} // namespace
