/*
 * Tests the pixel helpers of PuzzlePixels on tiny hand-made images. The helpers unpack a packed
 * piece mask, pick sample points inside a mask, desaturate a 24-bit picture, cut a masked piece
 * onto a 32-bit page with alpha taken from the edge map, and build the fixed-size board images.
 * Each test makes its images with Image::Create(nullptr, width, height, bits) and writes or reads
 * GetPixels() directly as tightly packed rows, so every expectation is a byte at a computed
 * offset.
 */
#include "game/data/PuzzlePixels.h"
#include "engine/core/Color.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Mirabel
{
namespace
{

using OrvaneEngine::Image;

TEST(PuzzlePixelsTest, MaskBitsAreReadLowBitFirstAndBitsPastThePiecesAreIgnored)
{
    // 3 x 3 = 9 pixels: two bytes, of the second only bit 0 counts.
    const std::uint8_t packed[2] = {0b1010'0101, 0xFF};
    // 0b1010'0101 read from bit 0 upward gives 1,0,1,0,0,1,0,1, and bit 0 of 0xFF gives the ninth
    // 1. The other seven set bits of 0xFF lie past pixel 9, so the vector must end there with nine
    // entries.
    const std::pmr::vector<std::uint8_t> mask = PuzzlePixels::UnpackMask(packed, 9);
    EXPECT_EQ(mask, (std::pmr::vector<std::uint8_t>{1, 0, 1, 0, 0, 1, 0, 1, 1}));

    // Bit p is pixel (p mod w, p div w): a single bit 5 of a 4-wide piece is
    // column 1 of row 1.
    PuzzleLayout::Piece piece;
    piece.x = 10;
    piece.y = 20;
    piece.width = 4;
    piece.height = 2;
    // 1 << 5 sets only bit 5. With width 4 that is index 5 = 1 * 4 + 1, so row 1, column 1; the
    // piece's x and y play no part in the mask.
    const std::uint8_t single[1] = {1 << 5};
    piece.mask = PuzzlePixels::UnpackMask(single, 8);
    ASSERT_EQ(piece.mask[1 * 4 + 1], 1);
}

TEST(PuzzlePixelsTest, SamplePointsTakeEveryThirdPixelInsideTheMaskColumnByColumn)
{
    PuzzleLayout::Piece piece;
    piece.x = 5;
    piece.y = 7;
    piece.width = 4;
    piece.height = 4;
    piece.mask.assign(16, 1);
    // In a full 4 x 4 mask the sampled columns and rows are 0 and 3, offset by the piece's place
    // (5, 7), giving x in {5, 8} and y in {7, 10}. Both points of column 0 come before those of
    // column 3.
    const std::vector<OrvaneEngine::Vector2> full = PuzzlePixels::SamplePoints(piece);
    const float expected[4][2] = {{5, 7}, {5, 10}, {8, 7}, {8, 10}};
    ASSERT_EQ(full.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(full[i].x, expected[i][0]) << i;
        EXPECT_EQ(full[i].y, expected[i][1]) << i;
    }

    piece.mask.assign(16, 0);
    // An all-zero mask yields no points at all, not a fallback point.
    EXPECT_TRUE(PuzzlePixels::SamplePoints(piece).empty());
    // Only the sampled pixel (3, 3) counts, not its neighbours.
    piece.mask[3 * 4 + 2] = 1;
    // Row 3, column 3 is sampled, and its point is (5 + 3, 7 + 3) = (8, 10).
    piece.mask[3 * 4 + 3] = 1;
    const std::vector<OrvaneEngine::Vector2> one = PuzzlePixels::SamplePoints(piece);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].x, 8.0f);
    EXPECT_EQ(one[0].y, 10.0f);
}

// The float formula equals (6c + 8(c0 + c1 + c2)) / 30 for every colour; a
// wrong weighting or a rounding instead of a truncation shows on these.
TEST(PuzzlePixelsTest, DesaturationPullsEachChannelTowardsTheMeanAndTruncates)
{
    // Worked through the formula: {30, 60, 90} has sum 180, so channel 0 is (180 + 1440) / 30 =
    // 54. {255, 0, 0} gives 3570 / 30 = 119 and 2040 / 30 = 68. {1, 2, 4} gives 62, 68 and 80 over
    // 30, which all truncate to 2.
    const struct
    {
        std::uint8_t in[3];
        std::uint8_t out[3];
    } cases[] = {
        {{30, 60, 90}, {54, 60, 66}}, {{255, 255, 255}, {255, 255, 255}},
        {{0, 0, 0}, {0, 0, 0}},       {{255, 0, 0}, {119, 68, 68}},
        {{1, 2, 4}, {2, 2, 2}},       {{200, 10, 47}, {108, 70, 77}},
    };
    Image source;
    // One row of six 24-bit pixels, one per case, written three bytes apiece.
    source.Create(nullptr, static_cast<std::uint32_t>(std::size(cases)), 1, 24);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        std::copy(cases[i].in, cases[i].in + 3, source.GetPixels() + i * 3);
    Image grey;
    // Desaturate fills `grey` itself, and it must come back with the source's 24 bits per pixel.
    PuzzlePixels::Desaturate(source, grey);
    ASSERT_EQ(grey.GetBitsPerPixel(), 24u);
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        for (int c = 0; c < 3; ++c)
        {
            const int sum = cases[i].in[0] + cases[i].in[1] + cases[i].in[2];
            const int exact = (6 * cases[i].in[c] + 8 * sum) / 30;
            EXPECT_EQ(grey.GetPixels()[i * 3 + static_cast<std::size_t>(c)], cases[i].out[c]) << i << " " << c;
            // This keeps the hand-written table honest against the integer formula, where the
            // division truncates.
            EXPECT_EQ(cases[i].out[c], exact) << i << " " << c;
        }
    }

    // Every channel value beside every sum of the other two, against the
    // single-precision formula.
    Image sweep;
    // Row `other` runs from 0 to 510 and is the sum of channels 1 and 2. Column `own` from 0 to
    // 255 is channel 0, so channel 0 meets every possible sum of the other two.
    sweep.Create(nullptr, 256, 511, 24);
    for (std::uint32_t other = 0; other < 511; ++other)
        for (std::uint32_t own = 0; own < 256; ++own)
        {
            std::uint8_t* p = sweep.GetPixels() + (std::size_t{other} * 256 + own) * 3;
            p[0] = static_cast<std::uint8_t>(own);
            p[1] = static_cast<std::uint8_t>(std::min(other, 255u));
            // p[1] is min(other, 255) and other is at most 510, so the rest is at most 255 and
            // fits a byte.
            p[2] = static_cast<std::uint8_t>(other - p[1]);
        }
    PuzzlePixels::Desaturate(sweep, grey);
    for (std::size_t at = 0; at < std::size_t{256} * 511 * 3; at += 3)
    {
        const std::uint8_t* in = sweep.GetPixels() + at;
        const float mean = static_cast<float>(in[0] + in[1] + in[2]) / 3.0f;
        for (std::size_t c = 0; c < 3; ++c)
            ASSERT_EQ(grey.GetPixels()[at + c],
                      static_cast<std::uint8_t>(0.2f * static_cast<float>(in[c]) + 0.8f * mean))
                << int{in[0]} << " " << int{in[1]} << " " << int{in[2]} << " channel " << c;
    }
}

// A 4 x 3 picture whose pixel (x, y) holds (x, y, 100); the piece covers
// columns 1-2 of rows 1-2 with its top-right pixel outside the mask. It is
// cut onto a 5 x 4 page at (2, 1); the rest of the page keeps its bytes.
TEST(PuzzlePixelsTest, PiecesAreCutOntoTheirPlaceWithOpacityFromMaskAndEdges)
{
    Image picture;
    picture.Create(nullptr, 4, 3, 24);
    // The edge map has one byte per picture pixel, 10x + y, so every pixel's alpha is distinct and
    // a shifted read shows.
    std::vector<std::uint8_t> edges(12, 0);
    for (std::uint8_t y = 0; y < 3; ++y)
    {
        for (std::uint8_t x = 0; x < 4; ++x)
        {
            std::uint8_t* p = picture.GetPixels() + (y * 4 + x) * 3;
            p[0] = x;
            p[1] = y;
            p[2] = 100;
            edges[y * 4u + x] = static_cast<std::uint8_t>(10 * x + y);
        }
    }
    PuzzleLayout::Piece piece;
    piece.x = 1;
    piece.y = 1;
    piece.width = 2;
    piece.height = 2;
    // Mask index 3 is r = 1, c = 1, the one pixel the test below expects at alpha 0.
    piece.mask = {1, 1, 1, 0};
    Image page;
    // The page is 32 bits per pixel, filled with 0x77, so any byte the cut touches outside the
    // piece's rectangle shows.
    page.Create(nullptr, 5, 4, 32);
    std::fill_n(page.GetPixels(), 5 * 4 * 4, std::uint8_t{0x77});
    ASSERT_TRUE(PuzzlePixels::CutPiece(picture, edges, piece, page, 2, 1));
    for (std::uint32_t row = 0; row < 4; ++row)
    {
        for (std::uint32_t column = 0; column < 5; ++column)
        {
            const std::uint8_t* p = page.GetPixels() + (row * 5 + column) * 4;
            const bool inPiece = column >= 2 && column < 4 && row >= 1 && row < 3;
            if (!inPiece)
            {
                // Page pixels outside columns 2-3 of rows 1-2 must keep all four 0x77 bytes.
                EXPECT_EQ(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24, 0x77777777) << column << "," << row;
                continue;
            }
            const std::uint32_t c = column - 2;
            const std::uint32_t r = row - 1;
            // Page offset (c, r) reads picture pixel (1 + c, 1 + r), the piece's own place in the
            // picture.
            const int x = 1 + static_cast<int>(c);
            const int y = 1 + static_cast<int>(r);
            EXPECT_EQ(p[0], x);
            EXPECT_EQ(p[1], y);
            EXPECT_EQ(p[2], 100);
            // Alpha is 255 minus the edge value. Page (2, 1) reads picture (1, 1) with edge 11, so
            // its alpha is 244; the pixel outside the mask gets 0 whatever its edge.
            const int alpha = (r == 1 && c == 1) ? 0 : 255 - (10 * x + y);
            EXPECT_EQ(p[3], alpha) << r << "," << c;
        }
    }

    // A page of another depth, or a place the piece runs off, is left alone.
    struct
    {
        // The refused places are a 24-bit page, x = 4 on a 5-wide page and y = 3 on a 4-high one
        // (each needs two), a 1 x 1 page, and x = 0xFFFFFFFF. In 32 bits, 0xFFFFFFFF + 2 wraps to
        // 1, so a plain sum would fit.
        std::uint32_t width, height, bits, x, y;
    } const refused[] = {{5, 4, 24, 0, 0}, {5, 4, 32, 4, 0}, {5, 4, 32, 0, 3}, {1, 1, 32, 0, 0},
                         {5, 4, 32, 0xFFFFFFFFu, 0}};
    for (const auto& row : refused)
    {
        Image other;
        other.Create(nullptr, row.width, row.height, row.bits);
        const std::size_t bytes = std::size_t{row.width} * row.height * row.bits / 8;
        std::fill_n(other.GetPixels(), bytes, std::uint8_t{0x77});
        EXPECT_FALSE(PuzzlePixels::CutPiece(picture, edges, piece, other, row.x, row.y)) << row.x << "," << row.y;
        // Refusal must write nothing: every byte of the page is still 0x77.
        EXPECT_EQ(std::count(other.GetPixels(), other.GetPixels() + bytes, std::uint8_t{0x77}),
                  static_cast<std::ptrdiff_t>(bytes));
    }
}

TEST(PuzzlePixelsTest, BoardImagesHoldThePictureAtTheBottomLeftAndFillTheRest)
{
    Image picture;
    picture.Create(nullptr, 3, 2, 24);
    std::fill(picture.GetPixels(), picture.GetPixels() + 18, std::uint8_t{40});
    const std::vector<std::uint8_t> edges{0, 128, 255, 7, 8, 9};

    Image overlay;
    // The overlay of this 3 x 2 edge map is 1024 x 512 and 32 bits. Each pixel's alpha is its edge
    // value and its colour is the given green; everything past the picture is opaque.
    PuzzlePixels::MakeOverlay(nullptr, edges, 3, 2, OrvaneEngine::Color(0.0f, 1.0f, 0.0f, 1.0f), overlay);
    ASSERT_EQ(overlay.GetWidth(), 1024u);
    ASSERT_EQ(overlay.GetHeight(), 512u);
    const std::uint8_t* o = overlay.GetPixels();
    EXPECT_EQ(o[1 * 4 + 3], 128);
    EXPECT_EQ(o[2 * 4 + 3], 255);
    // Row 1 starts at pixel 1024, so (1024 + 2) is picture pixel (2, 1), whose edge is 9.
    EXPECT_EQ(o[(1024 + 2) * 4 + 3], 9);
    EXPECT_EQ(o[(1024 + 3) * 4 + 3], 255) << "beyond the picture";
    EXPECT_EQ(o[(2 * 1024) * 4 + 3], 255) << "above the picture";
    EXPECT_EQ(o[0 * 4 + 0], 0);
    EXPECT_EQ(o[0 * 4 + 1], 255);

    Image board;
    // The board picture is the same 1024 width at 24 bits: the picture's bytes (all 40) within 3 x
    // 2, white beyond and above.
    PuzzlePixels::MakeBoardPicture(picture, board);
    ASSERT_EQ(board.GetWidth(), 1024u);
    ASSERT_EQ(board.GetBitsPerPixel(), 24u);
    EXPECT_EQ(board.GetPixels()[(1024 + 2) * 3], 40);
    EXPECT_EQ(board.GetPixels()[(1024 + 3) * 3], 255);
    EXPECT_EQ(board.GetPixels()[(2 * 1024) * 3], 255);
}

} // namespace
} // namespace Mirabel
