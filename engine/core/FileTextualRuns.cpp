#include "engine/core/FileTextual.h"
#include "engine/core/FileTextualCharacters.h"
#include "engine/core/TextChunks.h"

#include <cstring>
#include <string>
#include <type_traits>

namespace OrvaneEngine
{

namespace
{

using textcharacters::AppendAscii;
using textcharacters::NarrowStops;
using textcharacters::ReplacementCharacter;
using textcharacters::StopsRun;
using textchunks::Bytes;
using textchunks::BytesBelow0x21;
using textchunks::LeadingBytes;
using textchunks::LeadingUnits;
using textchunks::LineEndByte;
using textchunks::LineEndBytes;
using textchunks::LineEndUnits;
using textchunks::Load8;
using textchunks::SkipToLineEndUnit;
using textchunks::SwappedLineEndUnits;
using textchunks::SwappedUnitsBelow0x21OrAbove0x7F;
using textchunks::UnitsBelow0x21OrAbove0x7F;

} // namespace

template <class Text>
void FileTextual::TakePlainRun(Text& out, bool word)
{
    // Only whole characters that lie in the buffer are taken here; the one
    // that ends the run, or crosses the buffer's end, is left to
    // NextCharacter. Eight bytes at a time are checked at once while none
    // of them can end the run; the rest goes one character at a time.
    // The character that ends the run, when it lies whole in the buffer, is
    // handed to NextCharacter as already read.
    std::uint16_t stop = 0;
    std::size_t stopLength = 0;
    std::size_t at = static_cast<std::size_t>(index) + 1;
    switch (encoding)
    {
    case EncodingAnsi:
        at = TakeAnsiRun(out, word, at, stop, stopLength);
        break;
    case EncodingUtf16BigEndian:
    case EncodingUtf16LittleEndian:
        at = TakeUtf16Run(out, word, at, stop, stopLength);
        break;
    default:
        at = TakeUtf8Run(out, word, at, stop, stopLength);
        break;
    }
    if (stopLength != 0)
    {
        at += stopLength;
        pending = stop;
        hasPending = true;
    }
    index = static_cast<std::int32_t>(at) - 1;
}

template <class Text>
[[gnu::always_inline]] inline std::size_t FileTextual::TakeAnsiRun(Text& out, bool word, std::size_t at,
                                                                   std::uint16_t& stop, std::size_t& stopLength)
{
    const std::uint8_t* bytes = window;
    const std::size_t end = valid;
    const std::size_t from = at;
    if (word)
    {
        while (at + 8 <= end)
        {
            const std::uint64_t chunk = Load8(bytes + at);
            const unsigned plain = LeadingBytes(BytesBelow0x21(chunk));
            at += plain;
            if (plain < 8)
                break;
        }
        while (at < end && !NarrowStops[bytes[at]])
            ++at;
    }
    else
        at = LineEndByte(bytes, at, end, false);
    if (at < end)
    {
        stop = bytes[at];
        stopLength = 1;
    }
    AppendAscii(out, bytes + from, at - from);
    return at;
}

template <class Text>
[[gnu::always_inline]] inline std::size_t FileTextual::TakeUtf16Run(Text& out, bool word, std::size_t at,
                                                                    std::uint16_t& stop, std::size_t& stopLength)
{
    const std::uint8_t* bytes = window;
    const std::size_t end = valid;
    const bool big = encoding == EncodingUtf16BigEndian;
    const std::size_t high = big ? 0 : 1;
    const std::size_t from = at;
    if (!word)
        at = SkipToLineEndUnit(bytes, at, end, big);
    while (at + 8 <= end)
    {
        // The units before the first that may end the run are taken at
        // once; that one is left to the test below.
        const std::uint64_t units = Load8(bytes + at);
        const std::uint64_t flags = big ? (word ? SwappedUnitsBelow0x21OrAbove0x7F(units) : SwappedLineEndUnits(units))
                                        : (word ? UnitsBelow0x21OrAbove0x7F(units) : LineEndUnits(units));
        const unsigned plain = LeadingUnits(flags);
        at += 2 * std::size_t{plain};
        if (plain < 4)
            break;
    }
    // In a word those units are ASCII as well.
    const std::size_t ascii = word ? at : from;
    while (at + 1 < end && !StopsRun(static_cast<std::uint16_t>((bytes[at + high] << 8) | bytes[at + 1 - high]), word))
        at += 2;
    if (at + 1 < end)
    {
        stop = static_cast<std::uint16_t>((bytes[at + high] << 8) | bytes[at + 1 - high]);
        stopLength = 2;
    }
    // The run's length is known, so it is stored without a capacity
    // check per character.
    const std::size_t length = out.size();
    out.resize(length + (at - from) / 2);
    auto* stored = out.data() + length;
    std::size_t unit = from;
    if constexpr (std::is_same_v<Text, std::string>)
    {
        // ASCII is kept by the tables, so four ASCII units narrow to
        // their low bytes side by side.
        for (; unit + 8 <= ascii; unit += 8)
        {
            // Big-endian units have zero first bytes: a shift by a byte
            // puts each in the machine's order.
            std::uint64_t units = big ? Load8(bytes + unit) >> 8 : Load8(bytes + unit);
            units = (units | (units >> 8)) & 0x0000FFFF0000FFFFull;
            const auto four = static_cast<std::uint32_t>(units | (units >> 16));
            std::memcpy(stored, &four, sizeof(four));
            stored += sizeof(four);
        }
    }
    for (; unit < at; unit += 2)
    {
        const auto c = static_cast<std::uint16_t>((bytes[unit + high] << 8) | bytes[unit + 1 - high]);
        if constexpr (std::is_same_v<Text, std::string>)
            *stored++ = Narrow(c);
        else
            *stored++ = static_cast<typename Text::value_type>(c);
    }
    return at;
}

template <class Text>
[[gnu::always_inline]] inline std::size_t FileTextual::TakeUtf8Run(Text& out, bool word, std::size_t at,
                                                                   std::uint16_t& stop, std::size_t& stopLength)
{
    const std::uint8_t* bytes = window;
    const std::size_t end = valid;
    // ASCII is the same in the file and in the text, so each run of it
    // is stored in one append when a longer character or the end comes.
    std::size_t ascii = at;
    if (!word)
        at = LineEndByte(bytes, at, end, true);
    while (at < end)
    {
        if (at + 8 <= end)
        {
            // ASCII up to the first byte that is not, or may end the run.
            const std::uint64_t chunk = Load8(bytes + at);
            const unsigned plain =
                LeadingBytes((chunk & Bytes(0x80)) | (word ? BytesBelow0x21(chunk) : LineEndBytes(chunk)));
            at += plain;
            if (plain == 8)
                continue;
        }
        const std::uint8_t lead = bytes[at];
        if (lead < 0x80)
        {
            if (StopsRun(lead, word))
            {
                stop = lead;
                stopLength = 1;
                break;
            }
            ++at;
            continue;
        }
        AppendAscii(out, bytes + ascii, at - ascii);
        ascii = at;
        std::uint16_t c;
        std::size_t length;
        if ((lead & 0xE0) == 0xC0)
        {
            if (at + 1 >= end)
                break;
            c = static_cast<std::uint16_t>(((lead & 0x1F) << 6) | (bytes[at + 1] & 0x3F));
            length = 2;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            if (at + 2 >= end)
                break;
            c = static_cast<std::uint16_t>(((lead & 0x0F) << 12) | ((bytes[at + 1] & 0x3F) << 6) |
                                           (bytes[at + 2] & 0x3F));
            length = 3;
        }
        else
        {
            c = ReplacementCharacter;
            length = 1;
        }
        if (StopsRun(c, word))
        {
            stop = c;
            stopLength = length;
            break;
        }
        Store(out, c);
        at += length;
        ascii = at;
    }
    AppendAscii(out, bytes + ascii, at - ascii);
    return at;
}

// The reader takes runs into narrow and wide text.
template void FileTextual::TakePlainRun(std::string& out, bool word);
template void FileTextual::TakePlainRun(std::u16string& out, bool word);

} // namespace OrvaneEngine
