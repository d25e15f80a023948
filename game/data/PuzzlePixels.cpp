/*
 * Turns decoded puzzle data into pixels. It unpacks bit masks into byte masks and picks sample
 * points from them. It cuts piece images whose opacity comes from the mask and the edge map. It
 * also builds the board overlay, the board picture and a desaturated copy. Pictures are 3 bytes
 * per pixel and the edge map is 1 byte per pixel, both indexed row × width + column.
 */
#include "game/data/PuzzlePixels.h"

#include "engine/core/Color.h"
#include "engine/render/Image.h"

#include <array>
#include <cstring>

namespace Mirabel
{

std::pmr::vector<std::uint8_t> PuzzlePixels::UnpackMask(const std::uint8_t* packed, std::uint32_t pixels,
                                                        std::pmr::memory_resource* memory)
{
    // Each packed byte's eight pixels, first pixel first in memory, as one
    // 64-bit word: one table look-up and one store per byte.
    static const std::array<std::uint64_t, 256> spread = [] {
        std::array<std::uint64_t, 256> table{};
        for (std::uint32_t bits = 0; bits < 256; ++bits)
        {
            std::uint8_t eight[8];
            for (std::uint32_t bit = 0; bit < 8; ++bit)
                eight[bit] = static_cast<std::uint8_t>((bits >> bit) & 1);
            // Copying the byte array puts bit 0 first in memory whatever the machine's byte order.
            // For example, 0b00000101 becomes 1,0,1,0,0,0,0,0.
            std::memcpy(&table[bits], eight, 8);
        }
        return table;
    }();
    std::pmr::vector<std::uint8_t> mask(pixels, memory);
    const std::uint32_t whole = pixels / 8;
    std::uint8_t* out = mask.data();
    for (std::uint32_t byte = 0; byte < whole; ++byte, out += 8)
        std::memcpy(out, &spread[packed[byte]], 8);
    // The tail covers pixels past the last whole byte: 30 pixels give 3 whole bytes (24 pixels)
    // and 6 bits of byte 3.
    for (std::uint32_t p = whole * 8; p < pixels; ++p)
        mask[p] = static_cast<std::uint8_t>((packed[p / 8] >> (p % 8)) & 1);
    return mask;
}

std::vector<OrvaneEngine::Vector2> PuzzlePixels::SamplePoints(const PuzzleLayout::Piece& piece)
{
    std::vector<OrvaneEngine::Vector2> points;
    // The column loop is outside, so points come column by column. Adding the piece's corner turns
    // mask positions into picture positions.
    for (std::int32_t column = 0; column < piece.width; column += SampleStep)
    {
        for (std::int32_t row = 0; row < piece.height; row += SampleStep)
        {
            if (piece.mask[static_cast<std::size_t>(row) * static_cast<std::size_t>(piece.width) +
                           static_cast<std::size_t>(column)])
                points.emplace_back(static_cast<float>(piece.x + column), static_cast<float>(piece.y + row));
        }
    }
    return points;
}

bool PuzzlePixels::CutPiece(const OrvaneEngine::Image& picture, std::span<const std::uint8_t> edges,
                            const PuzzleLayout::Piece& piece, OrvaneEngine::Image& target, std::uint32_t x,
                            std::uint32_t y)
{
    const auto width = static_cast<std::uint32_t>(piece.width);
    const auto height = static_cast<std::uint32_t>(piece.height);
    // Checking x first keeps GetWidth() - x from wrapping below zero.
    if (target.GetBitsPerPixel() != 32 || x > target.GetWidth() || width > target.GetWidth() - x ||
        y > target.GetHeight() || height > target.GetHeight() - y)
        return false;
    const std::size_t pictureWidth = picture.GetWidth();
    const std::size_t targetRow = std::size_t{target.GetWidth()} * 4;
    const std::uint8_t* inside = piece.mask.data();
    for (std::uint32_t row = 0; row < height; ++row)
    {
        // The edge map uses the same pixel number as the picture, so both must span the picture's
        // full width.
        const std::size_t at =
            (static_cast<std::size_t>(piece.y) + row) * pictureWidth + static_cast<std::size_t>(piece.x);
        const std::uint8_t* colour = picture.GetPixels() + at * 3;
        const std::uint8_t* edge = edges.data() + at;
        std::uint8_t* pixel = target.GetPixels() + (std::size_t{y} + row) * targetRow + std::size_t{x} * 4;
        for (std::uint32_t column = 0; column < width; ++column, colour += 3, pixel += 4)
        {
            pixel[0] = colour[0];
            pixel[1] = colour[1];
            pixel[2] = colour[2];
            // inside moves through the mask in the same row-major order. An edge value of 0 gives
            // full opacity, and 255 gives none.
            pixel[3] = *inside++ ? static_cast<std::uint8_t>(255 - edge[column]) : 0;
        }
    }
    return true;
}

void PuzzlePixels::MakeOverlay(OrvaneEngine::MessageManager* log, std::span<const std::uint8_t> edges,
                               std::uint32_t pictureWidth, std::uint32_t pictureHeight, const OrvaneEngine::Color& line,
                               OrvaneEngine::Image& image)
{
    image.Create(log, BoardWidth, BoardHeight, 32);
    // The fill sets every pixel to the line colour. The loop then replaces only the opacity byte
    // inside the picture, stepping BoardWidth × 4 bytes per row.
    image.Fill(line);
    std::uint8_t* pixels = image.GetPixels();
    for (std::uint32_t row = 0; row < pictureHeight; ++row)
    {
        for (std::uint32_t column = 0; column < pictureWidth; ++column)
            pixels[(std::size_t{row} * BoardWidth + column) * 4 + 3] = edges[std::size_t{row} * pictureWidth + column];
    }
}

void PuzzlePixels::MakeBoardPicture(const OrvaneEngine::Image& picture, OrvaneEngine::Image& image)
{
    image.Create(picture.GetLog(), BoardWidth, BoardHeight, 24);
    // A picture of the board's size (the usual one) covers the white whole.
    if (picture.GetWidth() < BoardWidth || picture.GetHeight() < BoardHeight || picture.GetBitsPerPixel() != 24)
        image.Fill(OrvaneEngine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    image.Paste(0, 0, picture);
}

void PuzzlePixels::Desaturate(const OrvaneEngine::Image& source, OrvaneEngine::Image& image)
{
    image.Create(source.GetLog(), source.GetWidth(), source.GetHeight(), 24);
    const std::size_t count = std::size_t{source.GetWidth()} * source.GetHeight();
    // 0.2 c + 0.8 (c0 + c1 + c2) / 3 in single precision, truncated, is
    // (6 c + 8 (c0 + c1 + c2)) / 30 in whole numbers for every colour (the
    // tests go through all of them): no float conversion per channel.
    const std::uint8_t* from = source.GetPixels();
    std::uint8_t* to = image.GetPixels();
    for (std::size_t i = 0; i < count; ++i, from += 3, to += 3)
    {
        // For pure red (255,0,0): mean = 2040, red = (1530 + 2040) / 30 = 119 and the others 2040
        // / 30 = 68. The largest result is (1530 + 6120) / 30 = 255, so it fits a byte.
        const std::uint32_t mean = 8u * (std::uint32_t{from[0]} + from[1] + from[2]);
        for (int channel = 0; channel < 3; ++channel)
            to[channel] = static_cast<std::uint8_t>((6u * from[channel] + mean) / 30u);
    }
}

} // namespace Mirabel
