#pragma once

// The chunk scanners of the text reader (FileTextual), kept apart from its
// character-by-character reading: each looks at eight bytes (or four UTF-16
// units) at once in a machine word, or at sixteen or thirty-two bytes with the
// vector compares, and tells which of them may end a word or a line. Only the
// text reader's own files include this.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace OrvaneEngine::textchunks
{

inline constexpr std::uint16_t CarriageReturn = 0x0D;
inline constexpr std::uint16_t LineFeed = 0x0A;

// The chunk tests below take UTF-16 little-endian units as they lie in memory.
static_assert(std::endian::native == std::endian::little);

inline std::uint64_t Load8(const std::uint8_t* bytes)
{
    std::uint64_t value;
    std::memcpy(&value, bytes, sizeof(value));
    return value;
}

constexpr std::uint64_t Bytes(std::uint8_t value)
{
    return 0x0101010101010101ull * value;
}

constexpr std::uint64_t Units(std::uint16_t value)
{
    return 0x0001000100010001ull * value;
}

// How many of the chunk's leading bytes (or units) a run takes: those
// before the first one flagged. Each test below may flag bytes after a true
// hit (the borrow runs on), never one before it, so the lowest flag is exact.
inline unsigned LeadingBytes(std::uint64_t flags)
{
    return static_cast<unsigned>(std::countr_zero(flags)) / 8;
}

inline unsigned LeadingUnits(std::uint64_t flags)
{
    return static_cast<unsigned>(std::countr_zero(flags)) / 16;
}

inline std::uint64_t BytesBelow0x21(std::uint64_t chunk)
{
    return (chunk - Bytes(0x21)) & ~chunk & Bytes(0x80);
}

inline std::uint64_t ZeroBytes(std::uint64_t chunk)
{
    return (chunk - Bytes(0x01)) & ~chunk & Bytes(0x80);
}

inline std::uint64_t LineEndBytes(std::uint64_t chunk)
{
    return ZeroBytes(chunk ^ Bytes(CarriageReturn)) | ZeroBytes(chunk ^ Bytes(LineFeed));
}

// Notes the bytes flagged in one 64-byte step at at after the count stops
// found before it, in order; returns the new count. Lines are mostly
// longer than a step, so the first two are written whether they were found
// or not (past count, where they are never read), without a branch that
// would guess wrong at every other step; only a step with more takes a
// loop. stops needs room for count + 2 entries.
[[gnu::always_inline]] inline std::size_t AddStops(std::uint16_t* stops, std::size_t count, std::size_t at,
                                                   std::uint64_t flagged)
{
    const auto found = static_cast<std::size_t>(std::popcount(flagged));
    const std::uint64_t second = flagged & (flagged - 1);
    stops[count] = static_cast<std::uint16_t>(at + static_cast<std::size_t>(std::countr_zero(flagged)));
    stops[count + 1] = static_cast<std::uint16_t>(at + static_cast<std::size_t>(std::countr_zero(second)));
    if (found > 2)
    {
        std::size_t next = count + 2;
        for (std::uint64_t rest = second & (second - 1); rest != 0; rest &= rest - 1)
            stops[next++] = static_cast<std::uint16_t>(at + static_cast<std::size_t>(std::countr_zero(rest)));
    }
    return count + found;
}

// The flags of a last step that reaches past end, cut back to end.
inline std::uint64_t FlagsBefore(std::uint64_t flagged, std::size_t at, std::size_t end)
{
    return end - at < 64 ? flagged & ((std::uint64_t{1} << (end - at)) - 1) : flagged;
}

#if defined(__SSE2__)
// Lines run for dozens of characters and only a line end stops them, so the
// search for it takes sixteen bytes at a step, four steps at a time, with
// the machine's vector compares: a flagged byte has its top bit set.
using Chunk = __m128i;

template <class Flags>
inline std::size_t SkipChunks(const std::uint8_t* bytes, std::size_t at, std::size_t end, Flags flags)
{
    const auto mask = [&](std::size_t from) {
        const Chunk chunk = _mm_loadu_si128(reinterpret_cast<const Chunk*>(bytes + from));
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(flags(chunk))));
    };
    for (; at + 64 <= end; at += 64)
    {
        const std::uint64_t flagged = mask(at) | mask(at + 16) << 16 | mask(at + 32) << 32 | mask(at + 48) << 48;
        if (flagged != 0)
            return at + static_cast<std::size_t>(std::countr_zero(flagged));
    }
    for (; at + 16 <= end; at += 16)
    {
        const std::uint64_t flagged = mask(at);
        if (flagged != 0)
            return at + static_cast<std::size_t>(std::countr_zero(flagged));
    }
    return at;
}

[[gnu::always_inline]] inline Chunk LineEndBytesOf(Chunk chunk)
{
    return _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(CarriageReturn)),
                        _mm_cmpeq_epi8(chunk, _mm_set1_epi8(LineFeed)));
}

// Units as they lie in memory: swapped (the bytes the other way round)
// for big-endian text.
[[gnu::always_inline]] inline Chunk LineEndUnitsOf(Chunk chunk, bool swapped)
{
    const auto unit = [swapped](std::uint16_t value) {
        return _mm_set1_epi16(static_cast<std::int16_t>(swapped ? (value << 8) | (value >> 8) : value));
    };
    return _mm_or_si128(_mm_cmpeq_epi16(chunk, unit(CarriageReturn)), _mm_cmpeq_epi16(chunk, unit(LineFeed)));
}

// This moves at over the whole chunks in which no unit ends a line, to the
// first that does; the rest is left to the plain loops.
inline std::size_t SkipToLineEndUnit(const std::uint8_t* bytes, std::size_t at, std::size_t end, bool swapped)
{
    return SkipChunks(bytes, at, end, [swapped](Chunk chunk) { return LineEndUnitsOf(chunk, swapped); });
}

// The byte searches below run over the text buffer, which has room for a
// whole step of chunks behind its last byte (FileTextual::BufferSlack): they
// load whole chunks past end, with no byte-by-byte tail, and cut what they
// find there back to end. A flagged byte ends a line or, with Wide (UTF-8),
// begins a longer character (its top bit set).
template <bool Wide>
inline std::size_t LineEndByteSse2(const std::uint8_t* bytes, std::size_t at, std::size_t end)
{
    const auto mask = [bytes](std::size_t from) {
        const Chunk chunk = _mm_loadu_si128(reinterpret_cast<const Chunk*>(bytes + from));
        const Chunk flags = Wide ? _mm_or_si128(LineEndBytesOf(chunk), chunk) : LineEndBytesOf(chunk);
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(flags)));
    };
    for (; at < end; at += 64)
    {
        const std::uint64_t flagged = mask(at) | mask(at + 16) << 16 | mask(at + 32) << 32 | mask(at + 48) << 48;
        if (flagged != 0)
            return std::min(end, at + static_cast<std::size_t>(std::countr_zero(flagged)));
    }
    return end;
}

template <bool Wide>
std::size_t FindStopsSse2(const std::uint8_t* bytes, std::size_t end, std::uint16_t* stops)
{
    const auto mask = [bytes](std::size_t from) {
        const Chunk chunk = _mm_loadu_si128(reinterpret_cast<const Chunk*>(bytes + from));
        const Chunk flags = Wide ? _mm_or_si128(LineEndBytesOf(chunk), chunk) : LineEndBytesOf(chunk);
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(flags)));
    };
    std::size_t count = 0;
    for (std::size_t at = 0; at < end; at += 64)
    {
        const std::uint64_t flagged = mask(at) | mask(at + 16) << 16 | mask(at + 32) << 32 | mask(at + 48) << 48;
        count = AddStops(stops, count, at, FlagsBefore(flagged, at, end));
    }
    stops[count] = static_cast<std::uint16_t>(end);
    return count;
}

#if defined(__x86_64__) || defined(__i386__)
// The same with the 32-byte compares most machines have, chosen at run time:
// a line end is found in half as many steps.
template <bool Wide>
[[gnu::target("avx2"), gnu::always_inline]] inline std::uint64_t Avx2LineEndMask(const std::uint8_t* bytes)
{
    // One look-up by the low four bits of each byte finds both line ends:
    // a byte is its own entry only when it is CR or LF (the other entries,
    // 0x80, match no byte below 0x80, and a byte from 0x80 up looks up 0).
    constexpr char None = static_cast<char>(0x80);
    constexpr char Lf = static_cast<char>(LineFeed);
    constexpr char Cr = static_cast<char>(CarriageReturn);
    const __m256i ends =
        _mm256_setr_epi8(None, None, None, None, None, None, None, None, None, None, Lf, None, None, Cr, None, None,
                         None, None, None, None, None, None, None, None, None, None, Lf, None, None, Cr, None, None);
    const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    __m256i flags = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(ends, chunk), chunk);
    if constexpr (Wide)
        flags = _mm256_or_si256(flags, chunk);
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(flags)));
}

template <bool Wide>
[[gnu::target("avx2"), gnu::always_inline]] inline std::uint64_t Avx2LineEndMask64(const std::uint8_t* bytes)
{
    return Avx2LineEndMask<Wide>(bytes) | Avx2LineEndMask<Wide>(bytes + 32) << 32;
}

template <bool Wide>
[[gnu::target("avx2")]] std::size_t LineEndByteAvx2(const std::uint8_t* bytes, std::size_t at, std::size_t end)
{
    for (; at < end; at += 64)
    {
        const std::uint64_t flagged = Avx2LineEndMask64<Wide>(bytes + at);
        if (flagged != 0)
            return std::min(end, at + static_cast<std::size_t>(std::countr_zero(flagged)));
    }
    return end;
}

// The compares and the bit counts of the machines that have them; each
// step's flags are noted without waiting on the step before, two steps at a
// time while whole steps remain.
template <bool Wide>
[[gnu::target("avx2,bmi,popcnt")]] std::size_t FindStopsAvx2(const std::uint8_t* bytes, std::size_t end,
                                                             std::uint16_t* stops)
{
    std::size_t count = 0;
    std::size_t at = 0;
    for (; at + 128 <= end; at += 128)
    {
        const std::uint64_t first = Avx2LineEndMask64<Wide>(bytes + at);
        const std::uint64_t second = Avx2LineEndMask64<Wide>(bytes + at + 64);
        count = AddStops(stops, count, at, first);
        count = AddStops(stops, count, at + 64, second);
    }
    for (; at < end; at += 64)
        count = AddStops(stops, count, at, FlagsBefore(Avx2LineEndMask64<Wide>(bytes + at), at, end));
    stops[count] = static_cast<std::uint16_t>(end);
    return count;
}

inline const bool HasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

inline const bool HasAvx2Bmi = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("bmi") != 0 &&
           __builtin_cpu_supports("popcnt") != 0;
}();
#endif

// The first byte in [at, end) of the text buffer that ends a line or, with
// wide (UTF-8), that begins a longer character; end when there is none.
[[gnu::always_inline]] inline std::size_t LineEndByte(const std::uint8_t* bytes, std::size_t at, std::size_t end,
                                                      bool wide)
{
#if defined(__x86_64__) || defined(__i386__)
    if (HasAvx2)
        return wide ? LineEndByteAvx2<true>(bytes, at, end) : LineEndByteAvx2<false>(bytes, at, end);
#endif
    return wide ? LineEndByteSse2<true>(bytes, at, end) : LineEndByteSse2<false>(bytes, at, end);
}

// Every byte in [0, end) of the text buffer at which LineEndByte would stop,
// in order, then end itself; returns how many there are (end not counted).
// A reader that takes many lines out of one buffer finds their ends in one
// pass, whose steps do not wait on each other as one search per line waits
// on the line before it. stops needs room for end + 1 entries (end at most
// 1024, so that each fits 16 bits); the bytes behind end are read as in
// LineEndByte.
inline std::size_t FindStops(const std::uint8_t* bytes, std::size_t end, bool wide, std::uint16_t* stops)
{
#if defined(__x86_64__) || defined(__i386__)
    if (HasAvx2Bmi)
        return wide ? FindStopsAvx2<true>(bytes, end, stops) : FindStopsAvx2<false>(bytes, end, stops);
#endif
    return wide ? FindStopsSse2<true>(bytes, end, stops) : FindStopsSse2<false>(bytes, end, stops);
}
#else
// Without the vector compares the plain loops look at every character.
inline std::size_t SkipToLineEndUnit(const std::uint8_t*, std::size_t at, std::size_t, bool)
{
    return at;
}

inline std::size_t LineEndByte(const std::uint8_t* bytes, std::size_t at, std::size_t end, bool wide)
{
    while (at < end && bytes[at] != CarriageReturn && bytes[at] != LineFeed && !(wide && bytes[at] > 0x7F))
        ++at;
    return at;
}

inline std::size_t FindStops(const std::uint8_t* bytes, std::size_t end, bool wide, std::uint16_t* stops)
{
    std::size_t count = 0;
    for (std::size_t at = LineEndByte(bytes, 0, end, wide); at < end; at = LineEndByte(bytes, at + 1, end, wide))
        stops[count++] = static_cast<std::uint16_t>(at);
    stops[count] = static_cast<std::uint16_t>(end);
    return count;
}
#endif

inline std::uint64_t ZeroUnits(std::uint64_t units)
{
    return (units - Units(0x01)) & ~units & Units(0x8000);
}

// White space, line ends and control units are below 0x21; the rest of
// wide white space lies above 0x7F.
inline std::uint64_t UnitsBelow0x21OrAbove0x7F(std::uint64_t units)
{
    return ((units - Units(0x21)) & ~units & Units(0x8000)) | (units & Units(0xFF80));
}

inline std::uint64_t LineEndUnits(std::uint64_t units)
{
    return ZeroUnits(units ^ Units(CarriageReturn)) | ZeroUnits(units ^ Units(LineFeed));
}

// The same over big-endian units as they lie in memory, each with its bytes
// the other way round.
inline std::uint64_t SwappedUnitsBelow0x21OrAbove0x7F(std::uint64_t units)
{
    return ((units - Units(0x2100)) & ~units & Units(0x8000)) | (units & Units(0x80FF));
}

inline std::uint64_t SwappedLineEndUnits(std::uint64_t units)
{
    return ZeroUnits(units ^ Units(CarriageReturn << 8)) | ZeroUnits(units ^ Units(LineFeed << 8));
}

} // namespace OrvaneEngine::textchunks
