/*
 * Unit tests for Image cover its empty state, allocation, depth conversion, flips and channel
 * swaps, the rule for optional output images, clipped pasting, colour fill and the checkerboard.
 * Pixels are set and read through the byte helpers of the test-support header. Those helpers index
 * rows from the bottom row up.
 */
#include "engine/core/Color.h"
#include "tests/engine/render/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <new>

using OrvaneEngine::Color;
using OrvaneEngine::Image;
using namespace corvellan::test;

TEST(Image, NewImageIsEmptyWithoutLogOrSize)
{
    Image image;
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(image.GetLog(), nullptr);
    EXPECT_EQ(image.GetWidth(), 0u);
    EXPECT_EQ(image.GetHeight(), 0u);
    EXPECT_EQ(image.GetBitsPerPixel(), 0u);
    EXPECT_EQ(image.GetPixels(), nullptr);
}

TEST(Image, EmptyFlagAndPixelsNeverDisagree)
{
    Image image;
    // Setting not-empty without a buffer has no effect, because empty still means there are no
    // pixels.
    image.SetEmpty(false);
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(image.GetPixels(), nullptr);

    image.Create(nullptr, 2, 2, 24);
    EXPECT_FALSE(image.IsEmpty());
    EXPECT_EQ(image.GetPixels(), image.GetPixelData());
    // Marking a filled image empty hides its pixels, so GetPixels then returns null even though
    // the image was created.
    image.SetEmpty(true);
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(image.GetPixels(), nullptr);

    // Re-creating frees the previous buffer (the leak checker of the sanitizer build sees it).
    for (int i = 0; i < 3; ++i)
    {
        image.Create(nullptr, 4, 4, 32);
    }
    image.Clear();
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(image.GetWidth(), 0u);
}

TEST(Image, CreateRefusesSizesThatCannotBeHeld)
{
    Image image;
    // 0xFFFFFFFF by 0xFFFFFFFF pixels at 4 bytes each is larger than any size a pointer can
    // address. Create throws and leaves the image empty with no buffer.
    EXPECT_THROW(image.Create(nullptr, 0xFFFFFFFFu, 0xFFFFFFFFu, 32), std::bad_alloc);
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(image.GetPixels(), nullptr);
}

TEST(Image, DepthConversionTable)
{
    struct Case
    {
        std::uint32_t from;
        Bytes source;
        std::uint32_t to;
        Bytes expected;
    };
    // Converting to 8 bits collapses each 24-bit pixel to one byte: the pure first channel gives
    // 56 and white stays 255. A 32-bit pixel keeps only its fourth byte, so {10,20,30,77} gives
    // 77. 8 bits widen by repeating the byte. 24 to 32 adds a fourth byte of 255, 32 to 24 drops
    // it, and equal depths copy.
    const Case cases[] = {
        {24, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}, 8, {56, 180, 18, 255}},
        {32, {10, 20, 30, 77, 1, 2, 3, 4, 0, 0, 0, 0, 9, 9, 9, 200}, 8, {77, 4, 0, 200}},
        {8, {0, 7, 128, 255}, 24, {0, 0, 0, 7, 7, 7, 128, 128, 128, 255, 255, 255}},
        {8, {0, 7, 128, 255}, 32, {0, 0, 0, 0, 7, 7, 7, 7, 128, 128, 128, 128, 255, 255, 255, 255}},
        {24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 32, {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}},
        {32, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 24, {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15}},
        {24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        Image image;
        MakeImage(image, 2, 2, c.from, c.source);
        image.ConvertBitsPerPixel(c.to);
        EXPECT_EQ(image.GetBitsPerPixel(), c.to);
        EXPECT_EQ(image.GetWidth(), 2u);
        EXPECT_EQ(image.GetHeight(), 2u);
        EXPECT_EQ(PixelBytes(image), c.expected);
    }
}

TEST(Image, FlipAndSwap)
{
    Image image;
    // The image is one pixel wide and three high. Flipping reverses the row order, and the swap
    // then exchanges the first and third byte of each pixel.
    MakeImage(image, 1, 3, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    image.FlipVertical();
    EXPECT_EQ(PixelBytes(image), (Bytes{7, 8, 9, 4, 5, 6, 1, 2, 3}));
    image.SwapRedBlue();
    EXPECT_EQ(PixelBytes(image), (Bytes{9, 8, 7, 6, 5, 4, 3, 2, 1}));

    MakeImage(image, 2, 1, 32, {1, 2, 3, 4, 5, 6, 7, 8});
    image.SwapRedBlue();
    // At 32 bits the fourth byte stays in place, and an 8-bit image has no channels to swap.
    EXPECT_EQ(PixelBytes(image), (Bytes{3, 2, 1, 4, 7, 6, 5, 8}));

    MakeImage(image, 3, 1, 8, {1, 2, 3});
    image.SwapRedBlue();
    EXPECT_EQ(PixelBytes(image), (Bytes{1, 2, 3}));
}

// Each operation that takes an output image leaves its source alone, gives the
// output the source's log, and without an output does the same thing in place.
TEST(Image, OutputImageRule)
{
    auto log = MakeMemoryLog();
    Image small;
    MakeImage(small, 2, 2, 32, Bytes(16, 99));
    // Each entry runs once with an output image and once in place on the same source. "convert
    // same" targets 24 bits, the source's own depth.
    const std::vector<std::pair<const char*, std::function<void(Image&, Image*)>>> operations = {
        {"flip", [](Image& i, Image* o) { i.FlipVertical(o); }},
        {"swap", [](Image& i, Image* o) { i.SwapRedBlue(o); }},
        {"convert", [](Image& i, Image* o) { i.ConvertBitsPerPixel(8, o); }},
        {"convert same", [](Image& i, Image* o) { i.ConvertBitsPerPixel(24, o); }},
        {"paste", [&](Image& i, Image* o) { i.Paste(1, 1, small, o); }},
        {"fill", [](Image& i, Image* o) { i.Fill(Color(0.5f, 0.25f, 1.0f, 1.0f), o); }},
        {"resample",
         [](Image& i, Image* o) {
             // With an output this resamples into it, and in place it resizes, so both paths give
             // the same 5 by 2 result.
             if (o != nullptr)
             {
                 i.Resample(5, 2, 1, *o);
             }
             else
             {
                 i.Resize(5, 2, 1);
             }
         }},
    };
    const Bytes original = {10, 20, 30, 40, 50, 60, 70, 80, 90, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    for (const auto& [name, operation] : operations)
    {
        SCOPED_TRACE(name);
        Image source;
        MakeImage(source, 3, 2, 24, original, log.get());
        Image output;
        // The output is filled from the source without changing the source's pixels, depth or log.
        operation(source, &output);
        EXPECT_EQ(PixelBytes(source), original);
        EXPECT_EQ(source.GetBitsPerPixel(), 24u);
        EXPECT_EQ(output.GetLog(), log.get());
        ASSERT_FALSE(output.IsEmpty());

        // Running in place must land on exactly what the output image received.
        operation(source, nullptr);
        EXPECT_EQ(source.GetLog(), log.get());
        EXPECT_EQ(source.GetWidth(), output.GetWidth());
        EXPECT_EQ(source.GetHeight(), output.GetHeight());
        EXPECT_EQ(source.GetBitsPerPixel(), output.GetBitsPerPixel());
        EXPECT_EQ(PixelBytes(source), PixelBytes(output));
    }
}

TEST(Image, PasteClipsAtTheRightAndTop)
{
    Image target;
    MakeImage(target, 64, 64, 24, Bytes(64 * 64 * 3, 0));
    Image source;
    source.Create(nullptr, 8, 8, 24);
    for (std::uint32_t y = 0; y < 8; ++y)
    {
        for (std::uint32_t x = 0; x < 8; ++x)
        {
            // Source byte 0 is x + 1 and byte 1 is y + 1, so each pasted pixel shows which source
            // pixel it came from.
            std::uint8_t* p = source.GetPixels() + (y * 8 + x) * 3;
            p[0] = static_cast<std::uint8_t>(x + 1);
            p[1] = static_cast<std::uint8_t>(y + 1);
            p[2] = 200;
        }
    }
    // Pasting at (60, 60) leaves only a 4 by 4 corner inside the target. Target pixel (63, 63)
    // takes source (3, 3), whose bytes 4, 4, 200 match x - 59 and y - 59.
    target.Paste(60, 60, source);
    for (std::uint32_t y = 0; y < 64; ++y)
    {
        for (std::uint32_t x = 0; x < 64; ++x)
        {
            const bool inside = x >= 60 && y >= 60;
            const Bytes expected =
                inside ? Bytes{static_cast<std::uint8_t>(x - 59), static_cast<std::uint8_t>(y - 59), 200}
                       : Bytes{0, 0, 0};
            ASSERT_EQ(PixelAt(target, x, y), expected) << x << "," << y;
        }
    }

    const Bytes before = PixelBytes(target);
    // Positions at or past the edge, including the largest unsigned values, leave the target
    // unchanged. A position near the top of the range does not wrap round into the image.
    const std::pair<std::uint32_t, std::uint32_t> outside[] = {
        {64, 0}, {0, 64}, {4294967295u, 0}, {0, 4294967295u}, {4294967295u, 4294967295u}};
    for (const auto& [x, y] : outside)
    {
        target.Paste(x, y, source);
        EXPECT_EQ(PixelBytes(target), before) << x << "," << y;
    }
}

TEST(Image, PasteConvertsACopyOfTheSource)
{
    Image target;
    MakeImage(target, 2, 1, 24, {0, 0, 0, 0, 0, 0});
    Image source;
    MakeImage(source, 1, 1, 32, {1, 2, 3, 4});
    // The 32-bit source is converted to the target's 24 bits on a copy. The target gets 1, 2, 3,
    // and the source keeps its depth and all four bytes.
    target.Paste(1, 0, source);
    EXPECT_EQ(PixelBytes(target), (Bytes{0, 0, 0, 1, 2, 3}));
    EXPECT_EQ(source.GetBitsPerPixel(), 32u);
    EXPECT_EQ(PixelBytes(source), (Bytes{1, 2, 3, 4}));

    // Pasting an image into itself reads from a copy.
    Image self;
    MakeImage(self, 2, 2, 8, {1, 2, 3, 4});
    // Only pixel (1, 1) lies inside, and it takes the source's (0, 0) value of 1. Reading from a
    // copy keeps the write from changing what is read.
    self.Paste(1, 1, self);
    EXPECT_EQ(PixelBytes(self), (Bytes{1, 2, 3, 1}));
}

TEST(Image, FillStoresTheLowByteOfEveryFiniteValue)
{
    struct Case
    {
        std::uint32_t bits;
        Color color;
        Bytes expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Each channel is multiplied by 255, truncated and stored as its low byte, so 0.5 gives 127
    // and 0.2 gives 51. NaN, both infinities and 1e30 all give 0. The 8-bit red case gives 56, as
    // in the depth conversion.
    const Case cases[] = {
        {8, Color(1, 1, 1, 1), {255}},
        {8, Color(1, 0, 0, 1), {56}},
        {24, Color(1, 0.5f, 0, 1), {255, 127, 0}},
        {32, Color(0.2f, 0.4f, 0.6f, 0.8f), {51, 102, 153, 204}},
        {32, Color(nan, infinity, -infinity, 1e30f), {0, 0, 0, 0}},
        // 510 and -255 truncated, then their low 8 bits.
        {24, Color(2.0f, -1.0f, -0.001f, 1), {254, 1, 0}},
        {8, Color(nan, 0, 0, 1), {0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bits);
        Image image;
        image.Create(nullptr, 3, 2, c.bits);
        image.Fill(c.color);
        for (std::uint32_t y = 0; y < 2; ++y)
        {
            for (std::uint32_t x = 0; x < 3; ++x)
            {
                EXPECT_EQ(PixelAt(image, x, y), c.expected);
            }
        }
    }
}

TEST(Image, Checkerboard)
{
    auto log = MakeMemoryLog();
    Image image;
    image.MakeCheckerboard(log.get());
    EXPECT_EQ(image.GetWidth(), 64u);
    EXPECT_EQ(image.GetHeight(), 64u);
    EXPECT_EQ(image.GetBitsPerPixel(), 24u);
    EXPECT_EQ(image.GetLog(), log.get());
    for (std::uint32_t y = 0; y < 64; ++y)
    {
        for (std::uint32_t x = 0; x < 64; ++x)
        {
            // Squares are 8 pixels wide. The square holding (0, 0) is yellow, and the colours
            // alternate from there.
            const bool yellow = (x / 8 + y / 8) % 2 == 0;
            ASSERT_EQ(PixelAt(image, x, y), yellow ? (Bytes{255, 255, 0}) : (Bytes{0, 0, 0})) << x << "," << y;
        }
    }
}
