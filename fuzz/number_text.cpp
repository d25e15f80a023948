// Arbitrary bytes as narrow and as UTF-16 text through the number readers and
// the narrow/wide conversions under each code page. The readers are checked
// against the C library's 64-bit readers clamped to 32 bits, and printed
// numbers must read back to the same value.
#include "engine/core/StringFunctions.h"
#include "platform/win32/testing/LocaleHooks.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

using namespace OrvaneEngine;

namespace
{

// Aborts with the broken rule's text on stderr, so the fuzzer records the input as a crash.
void Check(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "number_text: %s\n", what);
        std::abort();
    }
}

// Only for ASCII text does widening each byte to one UTF-16 unit give the same text, so only then
// can the wide readers be compared with the narrow ones.
bool IsAscii(const std::string& text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Each byte is taken unsigned, so 0xE9 becomes U+00E9 rather than a sign-extended unit; no code
// page is involved.
std::u16string WidenBytes(const std::string& text)
{
    std::u16string wide;
    for (const char c : text)
        wide.push_back(static_cast<unsigned char>(c));
    return wide;
}

// strtoll reads as far as the first NUL, as the runtime's readers do.
long long ReadLongLong(const std::string& text, int base)
{
    errno = 0;
    return std::strtoll(text.c_str(), nullptr, base);
}

// The reference for StringToInt is strtoll's 64-bit result clamped to int32, so "3000000000" in
// base 10 gives 2147483647 and "-3000000000" gives -2147483648.
std::int32_t ExpectedInt(const std::string& text, int base)
{
    const long long value = ReadLongLong(text, base);
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

std::uint32_t ExpectedUInt(const std::string& text, int base)
{
    const long long value = ReadLongLong(text, base);
    constexpr long long Limit = 4294967295LL;
    // A magnitude above 2^32-1 on either side gives the maximum, so "-5000000000" reads as
    // 4294967295; "-1" also wraps to 4294967295.
    if (value > Limit || value < -Limit)
        return 4294967295u;
    return static_cast<std::uint32_t>(value); // a negative value wraps modulo 2^32
}

// Compares bit patterns, so +0 and -0 differ, while any two NaNs count as equal whatever their
// payload.
bool SameFloat(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

void CheckReaders(const std::string& narrow, const std::u16string& wide)
{
    const bool ascii = IsAscii(narrow);
    const std::u16string widened = WidenBytes(narrow);
    // Base 0 lets the text's prefix choose the base, as strtoll does, and 36 is the largest base
    // strtoll accepts.
    for (const int base : {0, 2, 8, 10, 16, 36})
    {
        Check(StringToInt(narrow, base) == ExpectedInt(narrow, base), "StringToInt differs from strtoll");
        Check(StringToUInt(narrow, base) == ExpectedUInt(narrow, base), "StringToUInt differs from strtoll");
        // The raw UTF-16 view has no reference, so it is only read to catch crashes.
        static_cast<void>(StringToIntW(wide, base));
        if (ascii)
            Check(StringToIntW(widened, base) == StringToInt(narrow, base), "StringToIntW differs from StringToInt");
    }
    // Bases outside 0 and 2 to 36 must read nothing, for signed and unsigned alike.
    for (const int base : {1, 37, -3})
        Check(StringToInt(narrow, base) == 0 && StringToUInt(narrow, base) == 0, "a bad base read a number");

    const float value = StringToFloat(narrow);
    // strtod reads in double and the result is rounded to float, so StringToFloat must round the
    // text the same way.
    const float expected = static_cast<float>(std::strtod(narrow.c_str(), nullptr));
    Check(SameFloat(value, expected), "StringToFloat differs from strtod");
    static_cast<void>(StringToFloatW(wide));
    if (ascii)
        Check(SameFloat(StringToFloatW(widened), value), "StringToFloatW differs from StringToFloat");
    // A bool is a nonzero base-10 integer, so "0x1" reads false.
    Check(StringToBool(narrow) == (StringToInt(narrow, 10) != 0), "StringToBool");
    Check(StringToBoolW(wide) == (StringToIntW(wide, 10) != 0), "StringToBoolW");
}

void CheckConversions(const std::string& narrow, const std::u16string& wide)
{
    // Conversions stop at the first NUL, so the expected round trip covers only the bytes before
    // it.
    const std::string untilNul = narrow.substr(0, narrow.find('\0'));
    for (const int codePage : {0, 1252, 1251, 1250})
    {
        if (codePage == 0)
            win32::testing::ResetLocale();
        else
            win32::testing::SelectCodePage(codePage);
        const std::u16string widenedText = NarrowToWide(narrow);
        // Under every code page, each byte before the NUL must become exactly one UTF-16 unit and
        // convert back unchanged.
        Check(widenedText.size() == untilNul.size(), "a byte did not convert");
        Check(WideToNarrow(widenedText) == untilNul, "a byte did not come back");

        const std::string narrowed = WideToNarrow(wide);
        Check(narrowed.find('\0') == std::string::npos, "a NUL came through");
        // Wide text need not survive narrowing, but once it is narrowed it must survive a further
        // round trip.
        Check(WideToNarrow(NarrowToWide(narrowed)) == narrowed, "narrowed text does not round-trip");

        const std::string lower = ToLower(narrow);
        Check(lower.size() == narrow.size() && ToLower(lower) == lower, "ToLower");
        Check(ToUpper(narrow).size() == narrow.size(), "ToUpper");
        const std::u16string lowerWide = ToLowerW(wide);
        Check(lowerWide.size() == wide.size() && ToLowerW(lowerWide) == lowerWide, "ToLowerW");
    }
    win32::testing::ResetLocale();
}

void CheckPrintedNumbers(const std::uint8_t* data, std::size_t size)
{
    // Four bytes give the value and a fifth gives the digit count.
    if (size < 5)
        return;
    std::uint32_t bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    // Digit counts run from 0 to 79; for example, a fifth byte of 200 gives 40.
    const auto digits = static_cast<std::uint32_t>(data[4] % 80);
    std::int32_t signedValue = 0;
    // The same four bytes are read again as a signed int and as a float, so one input checks every
    // printer.
    std::memcpy(&signedValue, &bits, sizeof signedValue);
    float floatValue = 0.0f;
    std::memcpy(&floatValue, &bits, sizeof floatValue);

    Check(StringToInt(IntToString(signedValue, digits), 10) == signedValue, "IntToString does not read back");
    Check(StringToIntW(IntToStringW(signedValue, digits), 10) == signedValue, "IntToStringW does not read back");
    Check(StringToUInt(UIntToString(bits, digits), 10) == bits, "UIntToString does not read back");
    // With no unsigned wide reader, the text is read signed and must clamp as strtoll clamps the
    // narrow form.
    Check(StringToIntW(UIntToStringW(bits, digits), 10) == ExpectedInt(UIntToString(bits, digits), 10),
          "UIntToStringW");
    Check(StringToUInt(HexToString(bits, digits), 16) == bits, "HexToString does not read back");
    if (std::isfinite(floatValue))
    {
        // 149 decimals hold any float exactly.
        Check(SameFloat(StringToFloat(FloatToString(floatValue, 149 + digits)), floatValue),
              "FloatToString does not read back");
        // With zero decimals only a whole number can read back exactly, hence the trunc.
        Check(SameFloat(StringToFloat(FloatToString(std::trunc(floatValue), 0)), std::trunc(floatValue)),
              "FloatToString of a whole number does not read back");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string narrow(reinterpret_cast<const char*>(data), size);
    // The same bytes seen as UTF-16 units; an odd last byte is dropped, so 5 bytes give 2 units.
    std::u16string wide(size / 2, u'\0');
    if (!wide.empty())
        std::memcpy(wide.data(), data, wide.size() * sizeof(char16_t));

    CheckReaders(narrow, wide);
    CheckConversions(narrow, wide);
    CheckPrintedNumbers(data, size);
    return 0;
}
