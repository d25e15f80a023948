#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace corvellan::bench
{

// Pictures decoded the barest way, for the floors of the loads that decode
// them: JPEG through libjpeg straight from the bytes in memory, TGA (raw or
// run-length, 8, 24 or 32 bits) through a plain loop into RGB(A) rows, top
// row first. Each gives the pixel count, 0 when the bytes are no such picture.
// The floors read only the game's own data set, whose pictures are whole.
// (libjpeg's header stays in BarePictures.cpp: its TRUE and FALSE are macros
// that the platform's own names would meet.)

// Where a decoder puts its rows: given the picture's size, the memory for
// its pixels (width x height x bytes per pixel).
using PixelMemory = std::uint8_t* (*)(void* context, std::uint32_t width, std::uint32_t height, std::uint32_t bytes);

std::int64_t DecodeJpeg(const std::uint8_t* bytes, std::size_t size, PixelMemory memory, void* context);

inline std::uint8_t* PixelsInVector(void* context, std::uint32_t width, std::uint32_t height, std::uint32_t bytes)
{
    auto& pixels = *static_cast<std::vector<std::uint8_t>*>(context);
    pixels.resize(std::size_t{width} * height * bytes);
    return pixels.data();
}

inline std::int64_t DecodeJpeg(const std::uint8_t* bytes, std::size_t size, std::vector<std::uint8_t>& pixels)
{
    return DecodeJpeg(bytes, size, PixelsInVector, &pixels);
}

inline std::int64_t DecodeTga(const std::uint8_t* bytes, std::size_t size, PixelMemory memory, void* context)
{
    if (size < 18)
        return 0;
    const std::size_t width = bytes[12] | (bytes[13] << 8);
    const std::size_t height = bytes[14] | (bytes[15] << 8);
    const std::size_t depth = bytes[16] / 8;
    if (depth != 1 && depth != 3 && depth != 4)
        return 0;
    const std::size_t count = width * height;
    if (count == 0)
        return 0;
    std::size_t at = 18 + bytes[0] + (bytes[5] | (bytes[6] << 8)) * ((bytes[7] + 7) / 8);
    std::uint8_t* const pixels = memory(context, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                                        static_cast<std::uint32_t>(depth));
    const bool runLength = (bytes[2] & 8) != 0;
    const bool topFirst = (bytes[17] & 0x20) != 0;
    std::size_t done = 0;
    std::size_t row = 0;
    std::size_t column = 0;
    const auto rowStart = [&](std::size_t index) {
        return pixels + (topFirst ? index : height - 1 - index) * width * depth;
    };
    std::uint8_t* to = rowStart(0);
    // Each stored pixel goes to its place, blue and red swapped.
    const auto put = [&](const std::uint8_t* stored) {
        to[0] = stored[depth == 1 ? 0 : 2];
        if (depth > 1)
        {
            to[1] = stored[1];
            to[2] = stored[0];
        }
        if (depth == 4)
            to[3] = stored[3];
        to += depth;
        ++done;
        if (++column == width && ++row < height)
        {
            column = 0;
            to = rowStart(row);
        }
    };
    while (done < count)
    {
        std::size_t run = 1;
        bool repeated = false;
        if (runLength)
        {
            if (at >= size)
                return 0;
            run = (bytes[at] & 127u) + 1;
            repeated = (bytes[at++] & 128u) != 0;
        }
        const std::size_t stored = repeated ? depth : run * depth;
        if (size - at < stored || count - done < run)
            return 0;
        for (std::size_t pixel = 0; pixel < run; ++pixel)
            put(bytes + at + (repeated ? 0 : pixel * depth));
        at += stored;
    }
    return static_cast<std::int64_t>(count);
}

inline std::int64_t DecodeTga(const std::uint8_t* bytes, std::size_t size, std::vector<std::uint8_t>& pixels)
{
    return DecodeTga(bytes, size, PixelsInVector, &pixels);
}

enum class PictureKind
{
    None,
    Jpeg,
    Tga,
};

inline PictureKind KindOf(const std::string& name)
{
    const auto endsWith = [&name](const std::string& tail) {
        return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (endsWith(".jpg") || endsWith(".jpeg"))
        return PictureKind::Jpeg;
    return endsWith(".tga") ? PictureKind::Tga : PictureKind::None;
}

// The picture in an entry of that name, decoded by its extension: 1 when it
// decoded, -1 when it did not, 0 for an entry that is no JPEG or TGA picture.
inline std::int64_t DecodeByName(const std::string& name, const std::uint8_t* bytes, std::size_t size,
                                 std::vector<std::uint8_t>& pixels)
{
    switch (KindOf(name))
    {
    case PictureKind::Jpeg:
        return DecodeJpeg(bytes, size, pixels) > 0 ? 1 : -1;
    case PictureKind::Tga:
        return DecodeTga(bytes, size, pixels) > 0 ? 1 : -1;
    default:
        return 0;
    }
}

} // namespace corvellan::bench
