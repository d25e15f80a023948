#pragma once

// How the text reader (FileTextual) tells characters, shared by its files:
// the white-space tables, the test for a character that ends a run, and the
// append of plain bytes. Only the text reader's own files include this.

#include "engine/core/TextChunks.h"
#include "platform/win32/Locale.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace OrvaneEngine
{

namespace textcharacters
{

inline constexpr std::uint16_t ReplacementCharacter = 0xFFFD;

// Narrow white space is the same in every locale; with the line ends it
// stops a word.
inline constexpr std::array<bool, 256> NarrowStops = [] {
    std::array<bool, 256> table{};
    table['\r'] = table['\n'] = true;
    table[' '] = table['\t'] = table['\v'] = table['\f'] = true;
    return table;
}();

// Bytes that stand for themselves in the text (every byte in encoding 0,
// ASCII in UTF-8); a byte pointer is not a char range, which std::string
// would copy through a temporary string.
template <class Text>
inline void AppendAscii(Text& out, const std::uint8_t* bytes, std::size_t count)
{
    if constexpr (std::is_same_v<Text, std::string>)
        out.append(reinterpret_cast<const char*>(bytes), count);
    else
        out.append(bytes, bytes + count);
}

// Wide white space below 0x100; the rest is asked of the runtime.
inline const std::array<bool, 256> WideWhiteSpace = [] {
    std::array<bool, 256> table{};
    for (std::size_t unit = 0; unit < table.size(); ++unit)
        table[unit] = win32::iswspace(static_cast<char16_t>(unit)) != 0;
    return table;
}();

// Whether c ends the run: a line end, or in a word white space too.
[[gnu::always_inline]] inline bool StopsRun(std::uint16_t c, bool word)
{
    return c == textchunks::CarriageReturn || c == textchunks::LineFeed ||
           (word && (c < WideWhiteSpace.size() ? WideWhiteSpace[c] : win32::iswspace(c) != 0));
}

} // namespace textcharacters

} // namespace OrvaneEngine
