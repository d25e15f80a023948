/*
 * Changes an image's size by sampling it in fixed point with a nearest, bilinear or cubic filter.
 * Resample builds the new picture in a separate output image; Resize resamples into a temporary
 * image and takes its pixels, and Resample given itself as output goes through Resize. MapFixed
 * places target pixel 0 on source pixel 0 and the last target pixel on the last source pixel. The
 * cubic filter runs CubicInterpolate across four columns in each of four rows, then once down the
 * four results.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace OrvaneEngine
{

namespace
{

// 128 bits so that (source − 1) × i × scale cannot overflow: two factors below 2^32 and a scale of
// at most 256 keep the product under 2^72.
__extension__ using Wide = unsigned __int128;

// Source position of target index i in fixed point (scale units per source
// pixel): (source − 1) × i × scale / (target − 1). A target side of 1 maps to 0.
std::uint64_t MapFixed(std::uint32_t sourceSize, std::uint32_t targetSize, std::uint32_t i, std::uint32_t scale)
{
    // A target of one pixel or an empty source samples position 0, and no division by zero is
    // reached.
    if (targetSize <= 1 || sourceSize == 0)
    {
        return 0;
    }
    const Wide product = Wide{sourceSize - 1u} * i * scale;
    // Source 4, target 7, i 3, scale 256: 3 × 3 × 256 / 6 = 384, pixel 1 with fraction 128 of 256,
    // halfway to pixel 2; the division truncates.
    return static_cast<std::uint64_t>(product / (targetSize - 1u));
}

std::uint32_t Clamped(std::int64_t index, std::uint32_t size)
{
    // Repeats the edge pixel for the cubic filter's neighbours past either side: index -1 gives 0
    // and index size gives size - 1.
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(index, 0, std::int64_t{size} - 1));
}

// Source pixels as one unpadded block, rows of width pixels one after the other, as Image lays
// them out.
struct PixelPlane
{
    const std::uint8_t* pixels;
    std::uint32_t width;
    std::size_t bytesPerPixel;

    std::uint32_t At(std::uint32_t column, std::uint32_t row, std::size_t byte) const
    {
        return pixels[(std::size_t{row} * width + column) * bytesPerPixel + byte];
    }
};

void SampleNearest(const PixelPlane& source, std::uint32_t sourceWidth, std::uint32_t sourceHeight, Image& target)
{
    const std::uint32_t targetWidth = target.GetWidth();
    const std::uint32_t targetHeight = target.GetHeight();
    const std::size_t bytes = source.bytesPerPixel;
    std::uint8_t* out = target.GetPixels();
    for (std::uint32_t y = 0; y < targetHeight; ++y)
    {
        // Scale 1 makes MapFixed a truncating index: source 4 to target 7 sends y 3 to row 1 and y
        // 6 to row 3.
        const auto row = static_cast<std::uint32_t>(MapFixed(sourceHeight, targetHeight, y, 1));
        for (std::uint32_t x = 0; x < targetWidth; ++x, out += bytes)
        {
            const auto column = static_cast<std::uint32_t>(MapFixed(sourceWidth, targetWidth, x, 1));
            std::memcpy(out, source.pixels + (std::size_t{row} * source.width + column) * bytes, bytes);
        }
    }
}

void SampleBilinear(const PixelPlane& source, std::uint32_t sourceWidth, std::uint32_t sourceHeight, Image& target)
{
    const std::uint32_t targetWidth = target.GetWidth();
    const std::uint32_t targetHeight = target.GetHeight();
    const std::size_t bytes = source.bytesPerPixel;
    std::uint8_t* out = target.GetPixels();
    for (std::uint32_t y = 0; y < targetHeight; ++y)
    {
        std::uint64_t fy = MapFixed(sourceHeight, targetHeight, y, 256);
        // The last row is sampled just below the last source row, never below row 0.
        if (y == targetHeight - 1 && fy > 0)
        {
            // Source height 3, target 5: the last row maps to 512, becomes 511, and so reads row 1
            // with weight 255 of 256 on row 2.
            --fy;
        }
        // The high bits are the source row, and the low eight the weight of the row above it, in
        // 256ths.
        const auto iy = static_cast<std::uint32_t>(fy >> 8);
        const std::uint32_t ty = fy & 255;
        for (std::uint32_t x = 0; x < targetWidth; ++x, out += bytes)
        {
            const std::uint64_t fx = MapFixed(sourceWidth, targetWidth, x, 256);
            const auto ix = static_cast<std::uint32_t>(fx >> 8);
            const std::uint32_t tx = fx & 255;
            // A neighbour of weight 0 is not read: the last column and row have no neighbour.
            for (std::size_t byte = 0; byte < bytes; ++byte)
            {
                // The four weights add up to 256 × 256, so shifting the sum right by 16 gives a
                // byte; at most 65536 × 255, the sum fits in 32 bits.
                std::uint32_t sum = (256 - tx) * (256 - ty) * source.At(ix, iy, byte);
                if (ty != 0)
                {
                    sum += (256 - tx) * ty * source.At(ix, iy + 1, byte);
                }
                if (tx != 0)
                {
                    sum += tx * (256 - ty) * source.At(ix + 1, iy, byte);
                    if (ty != 0)
                    {
                        sum += tx * ty * source.At(ix + 1, iy + 1, byte);
                    }
                }
                out[byte] = static_cast<std::uint8_t>(sum >> 16);
            }
        }
    }
}

void SampleCubic(const PixelPlane& source, std::uint32_t sourceWidth, std::uint32_t sourceHeight, Image& target)
{
    const std::uint32_t targetWidth = target.GetWidth();
    const std::uint32_t targetHeight = target.GetHeight();
    const std::size_t bytes = source.bytesPerPixel;
    std::uint8_t* out = target.GetPixels();
    for (std::uint32_t y = 0; y < targetHeight; ++y)
    {
        // Scale 128 gives the 7-bit fraction CubicInterpolate expects.
        const std::uint64_t fy = MapFixed(sourceHeight, targetHeight, y, 128);
        const auto iy = static_cast<std::int64_t>(fy >> 7);
        const auto ty = static_cast<std::int32_t>(fy & 127);
        std::uint32_t rows[4];
        for (int j = 0; j < 4; ++j)
        {
            // The rows iy − 1 to iy + 2 are found once per target row and clamped at the picture's
            // edges.
            rows[j] = Clamped(iy - 1 + j, sourceHeight);
        }
        for (std::uint32_t x = 0; x < targetWidth; ++x, out += bytes)
        {
            const std::uint64_t fx = MapFixed(sourceWidth, targetWidth, x, 128);
            const auto ix = static_cast<std::int64_t>(fx >> 7);
            const auto tx = static_cast<std::int32_t>(fx & 127);
            std::uint32_t columns[4];
            for (int j = 0; j < 4; ++j)
            {
                // With ix 0 in a 5-wide source, columns -1, 0, 1 and 2 clamp to 0, 0, 1 and 2.
                columns[j] = Clamped(ix - 1 + j, sourceWidth);
            }
            for (std::size_t byte = 0; byte < bytes; ++byte)
            {
                std::int32_t rowValues[4];
                for (int j = 0; j < 4; ++j)
                {
                    const std::uint32_t row = rows[j];
                    // First pass: one value per source row, across its four columns at fraction
                    // tx; these may fall outside 0..255.
                    rowValues[j] = CubicInterpolate(static_cast<std::int32_t>(source.At(columns[0], row, byte)),
                                                    static_cast<std::int32_t>(source.At(columns[1], row, byte)),
                                                    static_cast<std::int32_t>(source.At(columns[2], row, byte)),
                                                    static_cast<std::int32_t>(source.At(columns[3], row, byte)), tx);
                }
                const std::int32_t value = CubicInterpolate(rowValues[0], rowValues[1], rowValues[2], rowValues[3], ty);
                // The cubic can overshoot its samples, so the second pass's result is clamped to a
                // byte.
                out[byte] = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
            }
        }
    }
}

} // namespace

std::int32_t CubicInterpolate(std::int32_t p0, std::int32_t p1, std::int32_t p2, std::int32_t p3, std::int32_t t)
{
    // Wrapping 32-bit arithmetic, so that no input can be undefined behaviour;
    // the filter's own inputs (bytes, and row values of -64..318) never wrap.
    const auto u0 = static_cast<std::uint32_t>(p0);
    const auto u1 = static_cast<std::uint32_t>(p1);
    const auto u2 = static_cast<std::uint32_t>(p2);
    const auto u3 = static_cast<std::uint32_t>(p3);
    const auto ut = static_cast<std::uint32_t>(t);
    // a, b and c are the cubic's coefficients from the four samples; t = 0 gives back p1.
    const std::uint32_t a = (u3 - u2) - (u0 - u1);
    const std::uint32_t b = (u0 - u1) - a;
    const std::uint32_t c = u2 - u0;
    // Horner's rule, each step scaled by 128, keeps the work in whole numbers: the sum is 2^21
    // times the polynomial. Samples 0, 0, 128, 128 at t 64 give a = 0, b = 0, c = 128, a sum of
    // 128 × 2^14 × 64, and 64 after the shift.
    const std::uint32_t sum = (((a * ut) + (b << 7)) * ut + (c << 14)) * ut + (u1 << 21);
    return static_cast<std::int32_t>(sum) >> 21;
}

void Image::Resample(std::uint32_t newWidth, std::uint32_t newHeight, std::uint32_t filter, Image& output)
{
    // Resize samples into a temporary image and moves it in, which an output that is this very
    // image needs.
    if (&output == this)
    {
        Resize(newWidth, newHeight, filter);
        return;
    }
    // An empty image, or one already at the new size, is copied as it stands whatever the filter.
    if (empty || (newWidth == width && newHeight == height))
    {
        output.CopyFrom(*this);
        return;
    }
    // Create throws std::bad_alloc when the new size cannot be held, before any pixel is written.
    output.Create(log, newWidth, newHeight, bitsPerPixel);
    // A non-empty image with no width, height or whole bytes per pixel gives a zero-filled output.
    if (width == 0 || height == 0 || BytesPerPixel() == 0)
    {
        // Nothing to sample from.
        std::memset(output.GetPixels(), 0,
                    static_cast<std::size_t>(std::uint64_t{newWidth} * newHeight * bitsPerPixel / 8));
        return;
    }
    const PixelPlane source{pixels.get(), width, BytesPerPixel()};
    switch (filter)
    {
    case 1:
        SampleBilinear(source, width, height, output);
        break;
    case 2:
        SampleCubic(source, width, height, output);
        break;
    default:
        SampleNearest(source, width, height, output);
        break;
    }
}

void Image::Resize(std::uint32_t newWidth, std::uint32_t newHeight, std::uint32_t filter)
{
    Image temporary;
    // Resample gets a separate image, so it never comes back here; TakeFrom then moves those
    // pixels into this image and empties the temporary.
    Resample(newWidth, newHeight, filter, temporary);
    TakeFrom(temporary);
}

} // namespace OrvaneEngine
