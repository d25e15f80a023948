#include "engine/core/CodePageTables.h"

#include "platform/win32/Locale.h"

#include <bit>
#include <map>
#include <memory>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace OrvaneEngine
{

CodePageTables::CodePageTables()
{
    for (int byte = 0; byte < 256; ++byte)
    {
        const char narrow = static_cast<char>(byte);
        char16_t unit = 0;
        if (win32::mbtowc(&unit, &narrow, 1) >= 0)
            units[static_cast<std::size_t>(byte)] = unit;
    }
    std::array<std::int16_t, 256> none;
    none.fill(-1);
    blocks.push_back(none);
    for (int high = 0; high < 256; ++high)
    {
        std::array<std::int16_t, 256> block = none;
        bool any = false;
        for (int low = 0; low < 256; ++low)
        {
            char bytes[8] = {};
            int count = 0;
            const auto unit = static_cast<char16_t>((high << 8) | low);
            // Every code page the runtime knows has one byte per character.
            if (win32::wctomb_s(&count, bytes, sizeof(bytes), unit) == 0 && count == 1)
            {
                block[static_cast<std::size_t>(low)] = static_cast<unsigned char>(bytes[0]);
                any = true;
            }
        }
        if (high == 0)
        {
            for (int low = 0; low < 0x80; ++low)
                asciiKept = asciiKept && block[static_cast<std::size_t>(low)] == low;
        }
        if (any)
        {
            blockOfHighByte[static_cast<std::size_t>(high)] = static_cast<std::uint16_t>(blocks.size());
            blocks.push_back(block);
        }
    }
}

const CodePageTables& CodePageTables::Current()
{
    // The locale's name pointer stands for the locale: the runtime hands out
    // one fixed text per locale.
    thread_local const char* cachedLocale = nullptr;
    thread_local const CodePageTables* cachedTables = nullptr;
    const char* locale = win32::setlocale_ctype(nullptr);
    if (locale == cachedLocale && cachedTables)
        return *cachedTables;
    cachedTables = &Of(locale);
    cachedLocale = locale;
    return *cachedTables;
}

const CodePageTables& CodePageTables::Of(const char* locale)
{
    static std::mutex lock;
    static std::map<const char*, std::unique_ptr<CodePageTables>> built;
    std::lock_guard guard(lock);
    auto& tables = built[locale];
    if (!tables)
        tables.reset(new CodePageTables());
    return *tables;
}

std::size_t CodePageTables::Narrow(const char16_t* units, std::size_t count, char* bytes) const
{
    // The tables are reached through locals: a store through a char pointer
    // may alias anything, so reached through the members they were loaded
    // again for every unit.
    const std::uint16_t* const blockOf = blockOfHighByte.data();
    const std::array<std::int16_t, 256>* const table = blocks.data();
    const auto byteOf = [blockOf, table](char16_t unit) { return int{table[blockOf[unit >> 8]][unit & 0xFFu]}; };
    std::size_t at = 0;
    std::size_t length = 0;
#if defined(__SSE2__)
    // Eight units a step: ASCII units are their own bytes where the code page
    // keeps ASCII, and are packed at once; the others of the step are looked
    // up one by one over the packed bytes. A step with a NUL, or with a unit
    // the code page has no byte for (the bytes after it would move), goes
    // unit by unit below. Every store stays within the `count` bytes given,
    // since the bytes written never run ahead of the units read.
    if (asciiKept)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i aboveAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
        for (; at + 8 <= count; at += 8)
        {
            const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(eight, zero)) != 0)
                break;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(bytes + length), _mm_packus_epi16(eight, eight));
            // One bit a unit outside ASCII (the mask has two a unit).
            unsigned others =
                static_cast<unsigned>(~_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(eight, aboveAscii), zero))) &
                0x5555u;
            bool missing = false;
            while (others != 0)
            {
                const unsigned lane = static_cast<unsigned>(std::countr_zero(others)) / 2;
                others &= others - 1;
                const int byte = byteOf(units[at + lane]);
                missing = missing || byte < 0;
                bytes[length + lane] = static_cast<char>(byte);
            }
            if (missing)
                break;
            length += 8;
        }
    }
#endif
    for (; at < count; ++at)
    {
        const char16_t unit = units[at];
        if (unit == 0)
            break;
        const int byte = byteOf(unit);
        bytes[length] = static_cast<char>(byte);
        length += byte >= 0 ? 1 : 0;
    }
    return length;
}

} // namespace OrvaneEngine
