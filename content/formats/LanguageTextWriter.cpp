/*
 * Turns UTF-16 lines into the bytes of a text file in one of four encodings, then writes them
 * through WriteFileAtomically. Encode looks up the code page first and writes the byte-order mark.
 * It then writes each line and a CR LF through the helper for its form. Lines builds the bracketed
 * key and text lines. WriteTo encodes before it writes, so a throw happens before any file is
 * touched.
 */
#include "content/formats/LanguageTextWriter.h"

#include "content/formats/AtomicWrite.h"
#include "platform/win32/CodePageTables.h"

#include <cstdint>
#include <stdexcept>

namespace corvellan::content
{

namespace
{

// Appends one UTF-16 unit as two bytes, so 0xFEFF comes out as FE FF big-endian and FF FE
// little-endian.
void PutUnit(std::string& bytes, char16_t unit, bool bigEndian)
{
    const auto high = static_cast<char>(unit >> 8);
    const auto low = static_cast<char>(unit & 0xFF);
    bytes.push_back(bigEndian ? high : low);
    bytes.push_back(bigEndian ? low : high);
}

// Picks the UTF-8 length by range: U+00E9 gives C3 A9 and U+20AC gives E2 82 AC. Only a combined
// surrogate pair reaches the four-byte branch.
void PutUtf8(std::string& bytes, std::uint32_t point)
{
    if (point < 0x80)
    {
        bytes.push_back(static_cast<char>(point));
    }
    else if (point < 0x800)
    {
        bytes.push_back(static_cast<char>(0xC0 | (point >> 6)));
        bytes.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
    else if (point < 0x10000)
    {
        bytes.push_back(static_cast<char>(0xE0 | (point >> 12)));
        bytes.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
    else
    {
        bytes.push_back(static_cast<char>(0xF0 | (point >> 18)));
        bytes.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit < 0xDC00;
}
bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit < 0xE000;
}

// A pair of surrogates becomes one four-byte sequence; a lone surrogate is
// written as its own three bytes, as the unit it is.
void PutUtf8Line(std::string& bytes, const std::u16string& line)
{
    for (std::size_t at = 0; at < line.size(); ++at)
    {
        const char16_t unit = line[at];
        if (IsHighSurrogate(unit) && at + 1 < line.size() && IsLowSurrogate(line[at + 1]))
        {
            // For D83D DE00 this gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the ++at then
            // skips the low unit already used.
            const std::uint32_t point = 0x10000 + ((std::uint32_t{unit} - 0xD800) << 10) + (line[at + 1] - 0xDC00u);
            PutUtf8(bytes, point);
            ++at;
            continue;
        }
        PutUtf8(bytes, unit);
    }
}

void PutAnsiLine(std::string& bytes, const std::u16string& line, const win32::CodePage& page)
{
    for (const char16_t unit : line)
    {
        // A negative result means the page holds no byte for the unit, and the whole encode fails
        // rather than writing a substitute.
        const int byte = page.ByteOf(unit);
        if (byte < 0)
            throw std::invalid_argument("code page " + std::to_string(page.number) + " has no byte for U+" +
                                        std::to_string(static_cast<unsigned>(unit)));
        bytes.push_back(static_cast<char>(byte));
    }
}

} // namespace

std::string LanguageTextWriter::Encode(const std::vector<std::u16string>& lines, const TextEncoding& encoding)
{
    using Form = TextEncoding::Form;
    const win32::CodePage* page = nullptr;
    // The page is found before any byte is built, so an unknown code page throws even for an empty
    // list of lines. The page stays null for the Unicode forms and is dereferenced only in the
    // Ansi case.
    if (encoding.form == Form::Ansi)
    {
        page = win32::FindCodePage(encoding.codePage);
        if (page == nullptr)
            throw std::invalid_argument("no table of code page " + std::to_string(encoding.codePage));
    }

    std::string bytes;
    switch (encoding.form)
    {
    case Form::Utf16LittleEndian:
    case Form::Utf16BigEndian:
        PutUnit(bytes, 0xFEFF, encoding.form == Form::Utf16BigEndian);
        break;
    case Form::Utf8:
        bytes += "\xEF\xBB\xBF";
        break;
    case Form::Ansi:
        break;
    }
    // Every line, the last one too, ends in CR LF; an empty list gives a file holding only the
    // mark.
    for (const std::u16string& line : lines)
    {
        switch (encoding.form)
        {
        case Form::Utf16LittleEndian:
        case Form::Utf16BigEndian:
            // The CR LF is appended to a copy of the line so that it goes out in the same byte
            // order as the text.
            for (const char16_t unit : line + u"\r\n")
                PutUnit(bytes, unit, encoding.form == Form::Utf16BigEndian);
            break;
        case Form::Utf8:
            PutUtf8Line(bytes, line);
            bytes += "\r\n";
            break;
        case Form::Ansi:
            PutAnsiLine(bytes, line, *page);
            bytes += "\r\n";
            break;
        }
    }
    return bytes;
}

std::vector<std::u16string> LanguageTextWriter::Lines(const std::vector<LanguageText>& texts)
{
    std::vector<std::u16string> lines;
    // Two lines per entry: {u"title", u"Hello"} gives "[title]" and then "Hello".
    lines.reserve(texts.size() * 2);
    for (const LanguageText& text : texts)
    {
        lines.push_back(u"[" + text.first + u"]");
        lines.push_back(text.second);
    }
    return lines;
}

bool LanguageTextWriter::WriteTo(const std::string& path, const std::vector<std::u16string>& lines,
                                 const TextEncoding& encoding)
{
    return WriteFileAtomically(path, Encode(lines, encoding));
}

} // namespace corvellan::content
