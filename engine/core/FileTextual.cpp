#include "engine/core/FileTextual.h"

#include "engine/core/CodePageTables.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileTextualCharacters.h"
#include "engine/core/StringFunctions.h"
#include "engine/core/TextChunks.h"
#include "platform/win32/Locale.h"

#include <array>
#include <exception>
#include <type_traits>

namespace OrvaneEngine
{

namespace
{

using textcharacters::AppendAscii;
using textcharacters::NarrowStops;
using textcharacters::ReplacementCharacter;
using textcharacters::WideWhiteSpace;
using textchunks::CarriageReturn;
using textchunks::FindStops;
using textchunks::LineFeed;

constexpr std::uint16_t ByteOrderMark = 0xFEFF;

// Cuts text at its first "//".
template <class Text>
void CutComment(Text& text)
{
    for (auto at = text.find('/'); at != Text::npos && at + 1 < text.size(); at = text.find('/', at + 1))
    {
        if (text[at + 1] == '/')
        {
            text.resize(at);
            return;
        }
    }
}

// Whether a unit other than '/' narrows to '/' in these tables: a word
// narrowed while it is read would then see comments its wide text lacks.
bool OtherUnitNarrowsToSlash(const CodePageTables& tables)
{
    // Tables live as long as the program, one per locale.
    thread_local const CodePageTables* checked = nullptr;
    thread_local bool answer = false;
    if (checked != &tables)
    {
        answer = false;
        for (std::uint32_t unit = 0x80; unit <= 0xFFFF && !answer; ++unit)
            answer = tables.ByteOf(static_cast<char16_t>(unit)) == '/';
        checked = &tables;
    }
    return answer;
}

} // namespace

FileTextual::FileTextual(std::unique_ptr<FileBinary> givenFile, bool givenWrite, std::uint32_t givenEncoding)
    : file(std::move(givenFile)), write(givenWrite), encoding(givenEncoding)
{
    if (write)
    {
        // Codes this writer does not know are written as plain bytes rather
        // than dropped.
        if (encoding > EncodingUtf8)
            encoding = EncodingAnsi;
        if (encoding == EncodingUtf16BigEndian || encoding == EncodingUtf16LittleEndian)
            PutUnit(ByteOrderMark);
        else if (encoding == EncodingUtf8)
        {
            PutByte(0xEF);
            PutByte(0xBB);
            PutByte(0xBF);
        }
        return;
    }

    const std::uint8_t b0 = NextByte();
    const std::uint8_t b1 = NextByte();
    if (!endReached && b0 == 0xFF && b1 == 0xFE)
        encoding = EncodingUtf16LittleEndian;
    else if (!endReached && b0 == 0xFE && b1 == 0xFF)
        encoding = EncodingUtf16BigEndian;
    else if (!endReached && b0 == 0xEF && b1 == 0xBB && NextByte() == 0xBF && !endReached)
        encoding = EncodingUtf8;
    else
    {
        encoding = EncodingAnsi;
        Rewind();
    }
}

FileTextual::~FileTextual()
{
    // Whether the file is kept or discarded is the binary file's decision (it
    // discards during an exception and after a failed write); here only the
    // buffered bytes are handed on, and a failure must not leave a destructor.
    if (write && !closed && index >= 0 && file)
    {
        try
        {
            FlushBuffer();
        }
        catch (...)
        {
        }
    }
}

void FileTextual::Close()
{
    if (closed || !file)
        return;
    closed = true;
    if (write)
        FlushBuffer();
    file->Close();
}

// Reading ---------------------------------------------------------------------

[[gnu::always_inline]] inline std::uint8_t FileTextual::NextByte()
{
    if (index != -1 && index != BufferSize - 1)
    {
        ++index;
        if (static_cast<std::uint32_t>(index) < valid)
            return window[static_cast<std::size_t>(index)];
        endReached = true;
        return 0;
    }
    std::uint32_t got = 0;
    // A file held in memory is read where it lies, while the bytes behind
    // the stretch cover the searches' slack: copying it into the buffer
    // cost as much as finding the line ends in it. The file's last bytes
    // still pass the buffer, behind which the slack is.
    const std::uint32_t at = file->GetPosition();
    if (file->IsInMemory() && file->GetSize() >= at && file->GetSize() - at >= BufferSize + BufferSlack)
    {
        window = file->GetMemory().get() + at;
        file->Seek(2, BufferSize);
        got = BufferSize;
    }
    else
    {
        file->Read(buffer.data(), BufferSize, &got);
        window = buffer.data();
    }
    valid = got;
    stopsFound = false;
    if (got == 0)
    {
        endReached = true;
        return 0;
    }
    index = 0;
    return window[0];
}

// Called for every word, where a call costs as much as the decoding.
[[gnu::always_inline]] inline std::uint16_t FileTextual::NextCharacter()
{
    if (hasPending)
    {
        hasPending = false;
        return pending;
    }
    switch (encoding)
    {
    case EncodingUtf16BigEndian:
    {
        const std::uint16_t high = NextByte();
        const std::uint16_t low = NextByte();
        return static_cast<std::uint16_t>((high << 8) | low);
    }
    case EncodingUtf16LittleEndian:
    {
        const std::uint16_t low = NextByte();
        const std::uint16_t high = NextByte();
        return static_cast<std::uint16_t>((high << 8) | low);
    }
    case EncodingUtf8:
        return NextUtf8Character();
    default:
        return NextByte();
    }
}

std::uint16_t FileTextual::NextUtf8Character()
{
    return Utf8CharacterFrom(NextByte());
}

std::uint16_t FileTextual::Utf8CharacterFrom(std::uint8_t lead)
{
    int ones = 0;
    while (ones < 8 && (lead & (0x80 >> ones)) != 0)
        ++ones;
    if (ones == 0)
        return lead;
    if (ones == 2)
    {
        const std::uint8_t next = NextByte();
        return static_cast<std::uint16_t>(((lead & 0x1F) << 6) | (next & 0x3F));
    }
    if (ones == 3)
    {
        const std::uint8_t second = NextByte();
        const std::uint8_t third = NextByte();
        return static_cast<std::uint16_t>(((lead & 0x0F) << 12) | ((second & 0x3F) << 6) | (third & 0x3F));
    }
    return ReplacementCharacter;
}

inline bool FileTextual::IsWhiteSpace(std::uint16_t c) const
{
    // Narrow white space is the same in every locale (see NarrowStops).
    if (encoding == EncodingAnsi)
        return NarrowStops[c & 0xFFu];
    return c < WideWhiteSpace.size() ? WideWhiteSpace[c] : win32::iswspace(c) != 0;
}

[[gnu::always_inline]] inline std::size_t FileTextual::NextStop(std::size_t from)
{
    if (!stopsFound)
    {
        FindStops(window, valid, encoding == EncodingUtf8, stops.data());
        nextStop = 0;
        stopsFound = true;
    }
    // The window is read forwards only, so the stops before from are
    // behind for good.
    while (stops[nextStop] < from)
        ++nextStop;
    return stops[nextStop];
}

template <class Text>
[[gnu::always_inline]] inline bool FileTextual::TakeBufferedLine(Text& out)
{
    // After a line read, the line end that stopped it is pending and lies
    // at index. The next line is taken here when the line end before it can
    // be told from the buffer; else nothing changes here.
    if (!hasPending || atStart || index < 0 || (pending != CarriageReturn && pending != LineFeed) ||
        (encoding != EncodingAnsi && encoding != EncodingUtf8))
        return false;
    const std::uint8_t* bytes = window;
    const std::size_t end = valid;
    std::size_t from = static_cast<std::size_t>(index) + 1;
    // CR LF is one line end. A CR at the buffer's end leaves no line here:
    // its LF may still be in the file.
    if (pending == CarriageReturn && from < end && bytes[from] == LineFeed)
        ++from;
    if (from >= end)
        return false;
    const std::size_t stop = NextStop(from);
    out.clear();
    if (stop == end)
        return TakeLineAcrossRefills(out, from);
    return EndLineAt(out, from, stop);
}

template <class Text>
[[gnu::noinline]] bool FileTextual::TakeLineAcrossRefills(Text& out, std::size_t from)
{
    // A line that runs past the buffer's end is appended a run per refill;
    // NextByte refills the buffer, or finds the end of the file, as a read
    // character by character would.
    std::size_t stop = valid;
    do
    {
        AppendAscii(out, window + from, stop - from);
        index = static_cast<std::int32_t>(valid) - 1;
        NextByte();
        if (endReached)
        {
            pending = 0;
            return true;
        }
        from = 0;
        stop = NextStop(from);
    } while (stop == valid);
    return EndLineAt(out, from, stop);
}

template <class Text>
[[gnu::always_inline]] inline bool FileTextual::EndLineAt(Text& out, std::size_t from, std::size_t stop)
{
    AppendAscii(out, window + from, stop - from);
    index = static_cast<std::int32_t>(stop);
    const std::uint8_t byte = window[stop];
    if (byte == CarriageReturn || byte == LineFeed)
    {
        pending = byte;
        return true;
    }
    return ReadLineOnFromLead(out, byte);
}

template <class Text>
[[gnu::noinline]] bool FileTextual::ReadLineOnFromLead(Text& out, std::uint8_t lead)
{
    // A longer UTF-8 character: the rest of the line goes through the
    // character reader, which the pending line end must not reach.
    hasPending = false;
    return ReadOnFrom(out, Utf8CharacterFrom(lead), false, false);
}

template <class Text>
[[gnu::always_inline]] inline bool FileTextual::ReadRaw(Text& out, bool stripComments, bool word)
{
    if (endReached)
        return false;
    if (!word && TakeBufferedLine(out))
    {
        if (stripComments)
            CutComment(out);
        return true;
    }
    return ReadByCharacters(out, stripComments, word);
}

template <class Text>
[[gnu::noinline]] bool FileTextual::ReadByCharacters(Text& out, bool stripComments, bool word)
{
    std::uint16_t c = NextCharacter();
    if (atStart)
        atStart = false;
    else if (word)
    {
        if (IsWhiteSpace(c))
            c = NextCharacter();
    }
    else if (c == CarriageReturn)
    {
        c = NextCharacter();
        if (c == LineFeed)
            c = NextCharacter();
    }
    else if (c == LineFeed)
        c = NextCharacter();

    out.clear();
    return ReadOnFrom(out, c, stripComments, word);
}

template <class Text>
[[gnu::always_inline]] inline bool FileTextual::ReadOnFrom(Text& out, std::uint16_t c, bool stripComments, bool word)
{
    while (c != CarriageReturn && c != LineFeed && !endReached)
    {
        if (word && IsWhiteSpace(c))
            break;
        Store(out, c);
        if (stripComments && word && out.size() == 2 && out[0] == '/' && out[1] == '/')
            word = false;
        // A word that does not begin with "//" can no longer turn into a
        // comment, so what follows is taken as a run.
        if (!stripComments || !word || out.size() >= 2 || out[0] != '/')
            TakePlainRun(out, word);
        c = NextCharacter();
    }
    hasPending = true;
    pending = c;

    if (stripComments)
        CutComment(out);
    return true;
}

bool FileTextual::ReadString(std::string& out, bool stripComments, bool word)
{
    if (encoding != EncodingAnsi)
    {
        // The tables, and what they allow, are looked up again only when
        // the locale has changed since the last read: a line costs little
        // more.
        const char* locale = win32::ctype_locale_name();
        if (locale != tablesLocale || !narrowTables)
        {
            narrowTables = &CodePageTables::Of(locale);
            tablesLocale = locale;
            narrowsWhileReading = narrowTables->IsAsciiKept() && !OtherUnitNarrowsToSlash(*narrowTables);
        }
        if (!narrowsWhileReading)
            return ReadNarrowedFromWide(out, stripComments, word);
    }
    // The bytes are the text in encoding 0; in the others each character
    // narrows as it is decoded, with the same result as narrowing the wide
    // word afterwards: white space and line ends are found on the wide
    // units, and only '/' itself narrows to '/'. Either way the text goes
    // straight into out, which is left alone when nothing is read.
    return ReadRaw(out, stripComments, word);
}

[[gnu::noinline]] bool FileTextual::ReadNarrowedFromWide(std::string& out, bool stripComments, bool word)
{
    if (!ReadRaw(raw, stripComments, word))
        return false;
    const CodePageTables& tables = *narrowTables;
    const bool asciiKept = tables.IsAsciiKept();
    out.resize(raw.size());
    for (std::size_t at = 0; at < raw.size(); ++at)
    {
        const char16_t unit = raw[at];
        if (unit < 0x80 && asciiKept)
        {
            out[at] = static_cast<char>(unit);
            continue;
        }
        const int byte = tables.ByteOf(unit);
        out[at] = byte >= 0 ? static_cast<char>(byte) : replacement;
    }
    return true;
}

bool FileTextual::ReadWideString(std::u16string& out, bool stripComments, bool word)
{
    if (encoding != EncodingAnsi)
        return ReadRaw(out, stripComments, word);
    if (!ReadRaw(narrow, stripComments, word))
        return false;
    NarrowToWideInto(narrow, out);
    return true;
}

bool FileTextual::GetString(std::string& out, bool underscoresToSpaces)
{
    out.clear();
    while (out.empty())
    {
        if (!ReadString(out, true, true))
            return false;
    }
    if (underscoresToSpaces)
        ReplaceAll(out, "_", " ");
    return true;
}

std::int32_t FileTextual::GetInt()
{
    std::string text;
    if (!GetString(text, false))
        return 0;
    return StringToInt(text, 10);
}

float FileTextual::GetFloat()
{
    std::string text;
    if (!GetString(text, false))
        return 0.0f;
    return StringToFloat(text);
}

bool FileTextual::GetBool()
{
    return GetInt() != 0;
}

void FileTextual::ReadAllText(std::u16string& out, bool stripComments)
{
    out.clear();
    out.reserve(static_cast<std::size_t>(GetLength()) + 2);
    // Each line is decoded straight onto the end of out, so that a long line
    // is copied once more at most and never through a buffer of its own.
    const bool ansi = encoding == EncodingAnsi;
    if (ansi)
        narrow.reserve(static_cast<std::size_t>(GetLength()));
    std::u16string line;
    bool first = true;
    while (ansi ? ReadRaw(narrow, stripComments, false) : ReadRaw(line, stripComments, false))
    {
        if (!first)
            out += u"\r\n";
        if (ansi)
            AppendNarrowAsWide(narrow, out);
        else
            out += line;
        first = false;
    }
}

std::uint32_t FileTextual::GetLength() const
{
    if (encoding == EncodingUtf16BigEndian || encoding == EncodingUtf16LittleEndian)
        return file->GetSize() / 2;
    return file->GetSize();
}

void FileTextual::Rewind()
{
    file->Seek(0, 0);
    index = -1;
    valid = 0;
    hasPending = false;
    pending = 0;
    atStart = true;
    endReached = false;
}

// Writing ---------------------------------------------------------------------

void FileTextual::FlushBuffer()
{
    const auto count = static_cast<std::uint32_t>(index + 1);
    index = -1;
    if (count > 0)
        file->Write(buffer.data(), count, nullptr);
}

void FileTextual::PutByte(std::uint8_t value)
{
    if (index == BufferSize - 1)
        FlushBuffer();
    ++index;
    buffer[static_cast<std::size_t>(index)] = value;
}

void FileTextual::PutUnit(std::uint16_t unit)
{
    switch (encoding)
    {
    case EncodingUtf16BigEndian:
        PutByte(static_cast<std::uint8_t>(unit >> 8));
        PutByte(static_cast<std::uint8_t>(unit & 0xFF));
        break;
    case EncodingUtf16LittleEndian:
        PutByte(static_cast<std::uint8_t>(unit & 0xFF));
        PutByte(static_cast<std::uint8_t>(unit >> 8));
        break;
    case EncodingUtf8:
        if (unit < 0x80)
            PutByte(static_cast<std::uint8_t>(unit));
        else if (unit < 0x800)
        {
            PutByte(static_cast<std::uint8_t>(0xC0 | (unit >> 6)));
            PutByte(static_cast<std::uint8_t>(0x80 | (unit & 0x3F)));
        }
        else
        {
            PutByte(static_cast<std::uint8_t>(0xE0 | (unit >> 12)));
            PutByte(static_cast<std::uint8_t>(0x80 | ((unit >> 6) & 0x3F)));
            PutByte(static_cast<std::uint8_t>(0x80 | (unit & 0x3F)));
        }
        break;
    default:
        PutByte(static_cast<std::uint8_t>(unit));
        break;
    }
}

void FileTextual::WriteString(const std::string& text)
{
    if (encoding == EncodingAnsi)
    {
        for (const char c : text)
        {
            if (c == '\0')
                break;
            PutByte(static_cast<std::uint8_t>(c));
        }
        return;
    }
    for (const char16_t unit : NarrowToWide(text))
        PutUnit(unit);
}

void FileTextual::WriteNewLine()
{
    PutUnit(CarriageReturn);
    PutUnit(LineFeed);
}

} // namespace OrvaneEngine
