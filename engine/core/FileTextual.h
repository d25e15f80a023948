#pragma once

#include "engine/core/CodePageTables.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace OrvaneEngine
{

class CodePageTables;
class FileBinary;

// Text over a binary file: a reader hands out words or lines in sequence in
// whatever encoding the byte-order mark names; a writer puts narrow text out
// in the encoding it was given. Either way the bytes pass a 1 KiB buffer;
// a reader of a file held in memory takes each 1 KiB where it lies.
class FileTextual
{
public:
    static constexpr std::uint32_t EncodingAnsi = 0;
    static constexpr std::uint32_t EncodingUtf16BigEndian = 1;
    static constexpr std::uint32_t EncodingUtf16LittleEndian = 2;
    static constexpr std::uint32_t EncodingUtf8 = 3;

    // Takes the file over; reads or writes the byte-order mark at once.
    FileTextual(std::unique_ptr<FileBinary> file, bool write, std::uint32_t encoding);
    // Writes what is left in the buffer, but never throws: a writer that must
    // know whether its text reached the disk calls Close first.
    virtual ~FileTextual();
    FileTextual(const FileTextual&) = delete;
    FileTextual& operator=(const FileTextual&) = delete;

    bool ReadString(std::string& out, bool stripComments, bool word);
    bool ReadWideString(std::u16string& out, bool stripComments, bool word);
    bool GetString(std::string& out, bool underscoresToSpaces);
    std::int32_t GetInt();
    float GetFloat();
    bool GetBool();
    void ReadAllText(std::u16string& out, bool stripComments);
    std::uint32_t GetLength() const;
    void Rewind();

    void WriteString(const std::string& text);
    void WriteNewLine();

    // Writes the buffer out, then closes (and for a written file commits) the
    // file under the text. Throws FileError when any of it fails.
    void Close();

    std::uint32_t GetEncoding() const { return encoding; }
    bool IsEndReached() const { return endReached; }

private:
    static constexpr std::int32_t BufferSize = 1024;
    // Room behind the buffer's bytes, never filled, so that the line-end
    // search may load whole chunks past the last byte it looks at.
    static constexpr std::size_t BufferSlack = 64;

    std::uint8_t NextByte();
    std::uint16_t NextCharacter();
    std::uint16_t NextUtf8Character();
    // The character of a UTF-8 lead byte already taken; its other bytes
    // are taken here.
    std::uint16_t Utf8CharacterFrom(std::uint8_t lead);
    bool IsWhiteSpace(std::uint16_t c) const;
    // The word or line as the file holds it: bytes in encoding 0, UTF-16
    // units otherwise (one unit per element either way).
    template <class Text>
    bool ReadRaw(Text& out, bool stripComments, bool word);
    // The same, character by character through the runs; kept apart from
    // the whole-line shortcut so that a line taken at once costs little.
    template <class Text>
    bool ReadByCharacters(Text& out, bool stripComments, bool word);
    // The rest of that word or line from its character c on, appended to out.
    template <class Text>
    bool ReadOnFrom(Text& out, std::uint16_t c, bool stripComments, bool word);
    // The rest of a line from the UTF-8 lead byte just taken, off the path
    // of lines taken at once.
    template <class Text>
    bool ReadLineOnFromLead(Text& out, std::uint8_t lead);
    // Appends the characters after the current one, up to the first that
    // ends a word (or line) or does not lie whole in the buffer.
    template <class Text>
    void TakePlainRun(Text& out, bool word);
    // The run of each encoding from byte at on: returns where it ends, and
    // gives the character that ends it with its length in bytes when that
    // lies whole in the buffer (stopLength stays 0 otherwise).
    template <class Text>
    std::size_t TakeAnsiRun(Text& out, bool word, std::size_t at, std::uint16_t& stop, std::size_t& stopLength);
    template <class Text>
    std::size_t TakeUtf16Run(Text& out, bool word, std::size_t at, std::uint16_t& stop, std::size_t& stopLength);
    template <class Text>
    std::size_t TakeUtf8Run(Text& out, bool word, std::size_t at, std::uint16_t& stop, std::size_t& stopLength);
    // The next line of ANSI or UTF-8 text straight from the buffer, a run of
    // plain bytes per refill it spans, when the line end before it lies in
    // the buffer; false (and nothing read) otherwise. Comments are left in.
    template <class Text>
    bool TakeBufferedLine(Text& out);
    // The rest of such a line when it runs past the buffer's end, from
    // byte from of the window on.
    template <class Text>
    bool TakeLineAcrossRefills(Text& out, std::size_t from);
    // Appends the line's bytes from from up to stop, the byte of the window
    // that ends the line or, in UTF-8, begins a longer character, whose rest
    // is read here.
    template <class Text>
    bool EndLineAt(Text& out, std::size_t from, std::size_t stop);
    // The first byte of the window from from on at which such a line stops
    // (a line end, or in UTF-8 a longer character); valid when none.
    std::size_t NextStop(std::size_t from);
    // A character as the narrow text holds it: a byte in encoding 0, else
    // the unit through narrowTables (whose ASCII is kept).
    char Narrow(std::uint16_t c) const;
    // ReadString through the wide text, narrowed afterwards: for tables
    // that a character cannot narrow by while it is read.
    bool ReadNarrowedFromWide(std::string& out, bool stripComments, bool word);
    template <class Text>
    void Store(Text& out, std::uint16_t c) const;

    void PutByte(std::uint8_t value);
    void PutUnit(std::uint16_t unit);
    void FlushBuffer();

    std::unique_ptr<FileBinary> file;
    bool write = false;
    std::uint32_t encoding = EncodingAnsi;
    bool endReached = false;
    std::array<std::uint8_t, BufferSize + BufferSlack> buffer{};
    // The bytes being read: the buffer, or where they lie in a file held in
    // memory (see NextByte).
    const std::uint8_t* window = buffer.data();
    std::int32_t index = -1;
    std::uint32_t valid = 0;
    // Where the lines taken at once stop in the window, found for all of it
    // at the first such line after a refill and ended by valid, and which
    // of them is next: a line costs a look-up instead of a search.
    std::array<std::uint16_t, BufferSize + 1> stops{};
    std::size_t nextStop = 0;
    bool stopsFound = false;
    char replacement = '?';
    bool atStart = true;
    bool hasPending = false;
    std::uint16_t pending = 0;
    bool closed = false;
    // Kept between calls so that reading a word allocates nothing.
    std::u16string raw;
    std::string narrow;
    // The tables of tablesLocale (as the runtime names it), and whether
    // they let a character narrow as it is read.
    const CodePageTables* narrowTables = nullptr;
    const char* tablesLocale = nullptr;
    bool narrowsWhileReading = false;
};

// Inline here because both of the reader's files use them on their hottest
// paths.
inline char FileTextual::Narrow(std::uint16_t c) const
{
    if (encoding == EncodingAnsi || c < 0x80)
        return static_cast<char>(c);
    const int byte = narrowTables->ByteOf(static_cast<char16_t>(c));
    return byte >= 0 ? static_cast<char>(byte) : replacement;
}

template <class Text>
inline void FileTextual::Store(Text& out, std::uint16_t c) const
{
    if constexpr (std::is_same_v<Text, std::string>)
        out.push_back(Narrow(c));
    else
        out.push_back(static_cast<typename Text::value_type>(c));
}

} // namespace OrvaneEngine
