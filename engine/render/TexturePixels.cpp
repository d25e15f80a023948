#include "engine/render/TexturePixels.h"

#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define CORVELLAN_TEXTURE_PIXELS_SSSE3 1
#else
#define CORVELLAN_TEXTURE_PIXELS_SSSE3 0
#endif

namespace OrvaneEngine::TexturePixels
{
namespace
{

// A row built as whole 32-bit words. OpacityBytes 0 means no opacity picture.
template <std::uint32_t DiffuseBytes, std::uint32_t OpacityBytes>
void FillBgraRow(std::uint8_t* __restrict out, const std::uint8_t* __restrict in, const std::uint8_t* __restrict mask,
                 std::uint32_t columns, bool keepAlpha)
{
    const auto load = [](const std::uint8_t* bytes) {
        std::uint32_t word;
        std::memcpy(&word, bytes, 4);
        return word;
    };
    const std::uint32_t alphaMask = keepAlpha ? 0xFF000000u : 0;
    // The alpha of the pixel, in the top byte; word is a 32-bit diffuse pixel.
    const auto alpha = [&](std::uint32_t column, std::uint32_t word) {
        std::uint32_t a = DiffuseBytes == 4 ? word >> 24 : 255;
        if constexpr (OpacityBytes != 0)
            a = mask[static_cast<std::size_t>(column) * OpacityBytes + (OpacityBytes == 4 ? 3 : 0)];
        return (a << 24) & alphaMask;
    };
    const auto store = [&out](std::uint32_t word) {
        std::memcpy(out, &word, 4);
        out += 4;
    };
    std::uint32_t column = 0;
    if constexpr (DiffuseBytes == 3 && std::endian::native == std::endian::little)
    {
        // Four R, G, B pixels are three words; a byte swap brings each to B,
        // G, R. Four opacity pixels are one word (8 bits), three (24 bits) or
        // four (32 bits), whose alpha bytes are shifted to the top.
        for (; column + 4 <= columns; column += 4, in += 12)
        {
            const std::uint32_t w0 = load(in);
            const std::uint32_t w1 = load(in + 4);
            const std::uint32_t w2 = load(in + 8);
            std::uint32_t a[4] = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
            const std::uint8_t* m = mask + static_cast<std::size_t>(column) * OpacityBytes;
            if constexpr (OpacityBytes == 1)
            {
                const std::uint32_t m0 = load(m);
                a[0] = m0 << 24;
                a[1] = m0 << 16;
                a[2] = m0 << 8;
                a[3] = m0;
            }
            else if constexpr (OpacityBytes == 3)
            {
                const std::uint32_t m0 = load(m);
                a[0] = m0 << 24;
                a[1] = m0;
                a[2] = load(m + 4) << 8;
                a[3] = load(m + 8) << 16;
            }
            else if constexpr (OpacityBytes == 4)
            {
                for (std::uint32_t i = 0; i < 4; ++i)
                    a[i] = load(m + 4 * i);
            }
            store((__builtin_bswap32(w0) >> 8) | (a[0] & alphaMask));
            store((__builtin_bswap32((w0 >> 24) | (w1 << 8)) >> 8) | (a[1] & alphaMask));
            store((__builtin_bswap32((w1 >> 16) | (w2 << 16)) >> 8) | (a[2] & alphaMask));
            store((__builtin_bswap32(w2) & 0x00FFFFFFu) | (a[3] & alphaMask));
        }
    }
    if constexpr (DiffuseBytes == 4 && std::endian::native == std::endian::little)
    {
        for (; column < columns; ++column, in += 4)
        {
            const std::uint32_t word = load(in);
            store(((word & 0xFFu) << 16) | (word & 0xFF00u) | ((word >> 16) & 0xFFu) | alpha(column, word));
        }
    }
    for (; column < columns; ++column, in += DiffuseBytes)
    {
        const std::uint32_t a = alpha(column, DiffuseBytes == 4 ? std::uint32_t{in[3]} << 24 : 0);
        store(std::uint32_t{in[DiffuseBytes >= 3 ? 2 : 0]} | std::uint32_t{in[DiffuseBytes >= 3 ? 1 : 0]} << 8 |
              std::uint32_t{in[0]} << 16 | a);
    }
}

#if CORVELLAN_TEXTURE_PIXELS_SSSE3
// Whether the processor has SSSE3's byte shuffle, asked once.
bool CanShuffle()
{
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    return shuffles;
}

// Four pixels a step, each picked into place by one byte shuffle, where the
// processor has the shuffle; the row's last pixels go through the plain
// fill. A 16-byte load of 3-byte pixels reaches 4 bytes past the four, so
// those steps stop two pixels early.
template <std::uint32_t DiffuseBytes, std::uint32_t OpacityBytes>
__attribute__((target("ssse3"))) void FillBgraRowShuffled(std::uint8_t* __restrict out,
                                                          const std::uint8_t* __restrict in,
                                                          const std::uint8_t* __restrict mask, std::uint32_t columns,
                                                          bool keepAlpha)
{
    static_assert(DiffuseBytes == 3 || DiffuseBytes == 4);
    // Where each output byte comes from; -1 gives 0. A 4-byte diffuse pixel
    // keeps its alpha only without an opacity picture.
    const __m128i colour = DiffuseBytes == 3   ? _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1)
                           : OpacityBytes == 0 ? _mm_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15)
                                               : _mm_setr_epi8(2, 1, 0, -1, 6, 5, 4, -1, 10, 9, 8, -1, 14, 13, 12, -1);
    const __m128i alpha = OpacityBytes == 1 ? _mm_setr_epi8(-1, -1, -1, 0, -1, -1, -1, 1, -1, -1, -1, 2, -1, -1, -1, 3)
                          : OpacityBytes == 3
                              ? _mm_setr_epi8(-1, -1, -1, 0, -1, -1, -1, 3, -1, -1, -1, 6, -1, -1, -1, 9)
                              : _mm_setr_epi8(-1, -1, -1, 3, -1, -1, -1, 7, -1, -1, -1, 11, -1, -1, -1, 15);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i kept = _mm_set1_epi32(keepAlpha ? -1 : 0x00FFFFFF);
    const std::uint32_t reach = DiffuseBytes == 3 || OpacityBytes == 3 ? 6 : 4;
    std::uint32_t column = 0;
    for (; column + reach <= columns; column += 4)
    {
        __m128i pixels = _mm_shuffle_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + std::size_t{column} * DiffuseBytes)), colour);
        if constexpr (OpacityBytes == 0 && DiffuseBytes == 3)
            pixels = _mm_or_si128(pixels, opaque);
        if constexpr (OpacityBytes == 1)
        {
            std::int32_t word;
            std::memcpy(&word, mask + column, 4);
            pixels = _mm_or_si128(pixels, _mm_shuffle_epi8(_mm_cvtsi32_si128(word), alpha));
        }
        if constexpr (OpacityBytes == 3 || OpacityBytes == 4)
            pixels = _mm_or_si128(pixels, _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(
                                                               mask + std::size_t{column} * OpacityBytes)),
                                                           alpha));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + std::size_t{column} * 4), _mm_and_si128(pixels, kept));
    }
    const std::uint8_t* restMask = nullptr;
    if constexpr (OpacityBytes != 0)
        restMask = mask + std::size_t{column} * OpacityBytes;
    FillBgraRow<DiffuseBytes, OpacityBytes>(out + std::size_t{column} * 4, in + std::size_t{column} * DiffuseBytes,
                                            restMask, columns - column, keepAlpha);
}

#endif

// The row fill for pixels of these sizes, the shuffling one when asked for
// and there is one.
template <bool Shuffled, std::uint32_t DiffuseBytes, std::uint32_t OpacityBytes>
BgraRowFill RowFill()
{
#if CORVELLAN_TEXTURE_PIXELS_SSSE3
    if constexpr (Shuffled && DiffuseBytes != 1)
        return FillBgraRowShuffled<DiffuseBytes, OpacityBytes>;
#endif
    return FillBgraRow<DiffuseBytes, OpacityBytes>;
}

template <bool Shuffled, std::uint32_t DiffuseBytes>
BgraRowFill RowFillFor(std::uint32_t opacityBytes)
{
    switch (opacityBytes)
    {
    case 0:
        return RowFill<Shuffled, DiffuseBytes, 0>();
    case 1:
        return RowFill<Shuffled, DiffuseBytes, 1>();
    case 3:
        return RowFill<Shuffled, DiffuseBytes, 3>();
    case 4:
        return RowFill<Shuffled, DiffuseBytes, 4>();
    default:
        return nullptr;
    }
}

template <bool Shuffled>
BgraRowFill RowFillFor(std::uint32_t diffuseBytes, std::uint32_t opacityBytes)
{
    switch (diffuseBytes)
    {
    case 1:
        return RowFillFor<Shuffled, 1>(opacityBytes);
    case 3:
        return RowFillFor<Shuffled, 3>(opacityBytes);
    case 4:
        return RowFillFor<Shuffled, 4>(opacityBytes);
    default:
        return nullptr;
    }
}

// count output pixels from the pixel pairs of two source rows; the end of the output.
template <std::uint32_t Bytes>
std::uint8_t* HalvePixels(const std::uint8_t* top, const std::uint8_t* bottom, std::uint8_t* out, std::uint32_t count)
{
    for (std::uint32_t x = 0; x < count; ++x)
    {
        for (std::uint32_t i = 0; i < Bytes; ++i)
            out[i] = static_cast<std::uint8_t>((top[i] + top[Bytes + i] + bottom[i] + bottom[Bytes + i] + 2) >> 2);
        top += 2 * Bytes;
        bottom += 2 * Bytes;
        out += Bytes;
    }
    return out;
}

template <std::uint32_t Bytes>
void HalveRows(const std::uint8_t* __restrict in, std::uint8_t* __restrict out, std::uint32_t targetWidth,
               std::uint32_t targetHeight)
{
    const std::size_t sourceRow = std::size_t{targetWidth} * 2 * Bytes;
    for (std::uint32_t y = 0; y < targetHeight; ++y)
    {
        const std::uint8_t* top = in + 2 * y * sourceRow;
        const std::uint8_t* bottom = top + sourceRow;
        if constexpr (Bytes == 4 && std::endian::native == std::endian::little)
        {
            // Two pixels side by side are one 64-bit word; its bytes are summed
            // in 16-bit lanes, the even bytes apart from the odd ones.
            constexpr std::uint64_t Lanes = 0x00FF00FF00FF00FFu;
            std::uint32_t x = 0;
#if defined(__SSE2__)
            // Two output pixels a step: the four source pixels of each row
            // widened to 16 bits, summed down and then pairwise across.
            const __m128i zero = _mm_setzero_si128();
            const __m128i two = _mm_set1_epi16(2);
            for (; x + 2 <= targetWidth; x += 2, top += 16, bottom += 16, out += 8)
            {
                const __m128i upper = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top));
                const __m128i lower = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom));
                const __m128i left = _mm_add_epi16(_mm_unpacklo_epi8(upper, zero), _mm_unpacklo_epi8(lower, zero));
                const __m128i right = _mm_add_epi16(_mm_unpackhi_epi8(upper, zero), _mm_unpackhi_epi8(lower, zero));
                __m128i sums = _mm_add_epi16(_mm_unpacklo_epi64(left, right), _mm_unpackhi_epi64(left, right));
                sums = _mm_srli_epi16(_mm_add_epi16(sums, two), 2);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(sums, sums));
            }
#endif
            for (; x < targetWidth; ++x, top += 8, bottom += 8, out += 4)
            {
                std::uint64_t upper;
                std::uint64_t lower;
                std::memcpy(&upper, top, 8);
                std::memcpy(&lower, bottom, 8);
                const std::uint64_t even = (upper & Lanes) + (lower & Lanes);
                const std::uint64_t odd = ((upper >> 8) & Lanes) + ((lower >> 8) & Lanes);
                const auto evenSums = static_cast<std::uint32_t>(even + (even >> 32));
                const auto oddSums = static_cast<std::uint32_t>(odd + (odd >> 32));
                const std::uint32_t pixel = (((evenSums + 0x00020002u) >> 2) & 0x00FF00FFu) |
                                            ((((oddSums + 0x00020002u) >> 2) & 0x00FF00FFu) << 8);
                std::memcpy(out, &pixel, 4);
            }
            continue;
        }
        out = HalvePixels<Bytes>(top, bottom, out, targetWidth);
    }
}

#if CORVELLAN_TEXTURE_PIXELS_SSSE3
// HalveRows for 3-byte pixels two output pixels a step: byte shuffles widen
// the left and the right source pixel of each pair into 16-bit lanes. The
// 16-byte loads reach 4 bytes past the four source pixels and the 8-byte
// store 2 past the two output pixels, so the steps stop a pixel early and
// the plain loop ends each row.
__attribute__((target("ssse3"))) void HalveRows3Shuffled(const std::uint8_t* __restrict in,
                                                         std::uint8_t* __restrict out, std::uint32_t targetWidth,
                                                         std::uint32_t targetHeight)
{
    const __m128i left = _mm_setr_epi8(0, -1, 1, -1, 2, -1, 6, -1, 7, -1, 8, -1, -1, -1, -1, -1);
    const __m128i right = _mm_setr_epi8(3, -1, 4, -1, 5, -1, 9, -1, 10, -1, 11, -1, -1, -1, -1, -1);
    const __m128i two = _mm_set1_epi16(2);
    const std::size_t sourceRow = std::size_t{targetWidth} * 6;
    for (std::uint32_t y = 0; y < targetHeight; ++y)
    {
        const std::uint8_t* top = in + 2 * y * sourceRow;
        const std::uint8_t* bottom = top + sourceRow;
        std::uint32_t x = 0;
        for (; x + 3 <= targetWidth; x += 2, top += 12, bottom += 12, out += 6)
        {
            const __m128i upper = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top));
            const __m128i lower = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom));
            __m128i sums = _mm_add_epi16(_mm_add_epi16(_mm_shuffle_epi8(upper, left), _mm_shuffle_epi8(upper, right)),
                                         _mm_add_epi16(_mm_shuffle_epi8(lower, left), _mm_shuffle_epi8(lower, right)));
            sums = _mm_srli_epi16(_mm_add_epi16(sums, two), 2);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(sums, sums));
        }
        out = HalvePixels<3>(top, bottom, out, targetWidth - x);
    }
}
#endif

} // namespace

BgraRowFill ChooseBgraRowFill(std::uint32_t diffuseBytes, std::uint32_t opacityBytes)
{
#if CORVELLAN_TEXTURE_PIXELS_SSSE3
    if (CanShuffle())
        return RowFillFor<true>(diffuseBytes, opacityBytes);
#endif
    return RowFillFor<false>(diffuseBytes, opacityBytes);
}

void HalveExactly(const std::uint8_t* in, std::uint8_t* out, std::uint32_t targetWidth, std::uint32_t targetHeight,
                  std::uint32_t bytes)
{
    if (bytes == 4)
        HalveRows<4>(in, out, targetWidth, targetHeight);
    else if (bytes == 3)
    {
#if CORVELLAN_TEXTURE_PIXELS_SSSE3
        if (CanShuffle())
            return HalveRows3Shuffled(in, out, targetWidth, targetHeight);
#endif
        HalveRows<3>(in, out, targetWidth, targetHeight);
    }
    else if (bytes == 1)
        HalveRows<1>(in, out, targetWidth, targetHeight);
}

} // namespace OrvaneEngine::TexturePixels
