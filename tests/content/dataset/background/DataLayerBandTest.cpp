// A landscape layer cut to the band that holds its art must draw exactly what
// the whole margin-framed picture drew: the quad maps one texel per screen
// unit onto the same texels at every drift, every piece of art that can reach
// the screen stays inside the quad and the band, and the band starts on the
// JPEG block grid so that it encodes to the same blocks.
#include "content/dataset/background/DataLayerBand.h"
#include "content/dataset/background/DataBackgroundArt.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>

namespace
{

using corvellan::content::DataBackgroundArt;
using corvellan::content::DataCanvas;
using corvellan::content::DataLayerBand;
using corvellan::content::DataRect;

constexpr float Margin = DataBackgroundArt::LayerMargin;
constexpr float Side = static_cast<float>(DataBackgroundArt::LayerSide);

struct Offset
{
    float x, y;
};

bool Same(const corvellan::content::Rgba& a, const corvellan::content::Rgba& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Where a screen point lands in the whole picture and in the band (pixels,
// top-down), with the art moved by (dx, dy).
Offset WholeAt(float x, float y, float dx, float dy)
{
    return {x + Margin + dx, Side - Margin - y - dy};
}

Offset BandAt(const DataLayerBand& band, float x, float y, float dx, float dy)
{
    const DataRect& place = band.Place();
    const DataRect uv = band.Uv(dx, dy);
    const float u = uv.left + (x - place.left) / (place.right - place.left) * (uv.right - uv.left);
    const float v = uv.bottom + (y - place.bottom) / (place.top - place.bottom) * (uv.top - uv.bottom);
    const auto w = static_cast<float>(band.Picture().Width());
    const auto h = static_cast<float>(band.Picture().Height());
    return {u * w, h - v * h};
}

TEST(DataLayerBandTest, EveryLayerDrawsTheSameTexelsAsItsWholePicture)
{
    struct Case
    {
        const char* name;
        float slideX, slideY;
    };
    const Case cases[] = {{"sky", 3, 0},    {"clouds", 14, 2}, {"hills", 0, 1},   {"village", 0, 1},
                          {"castle", 0, 1}, {"tower", 0, 1},   {"village", 14, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " sliding " + std::to_string(c.slideX) + ", " + std::to_string(c.slideY));
        const DataCanvas whole = DataBackgroundArt::Layer(c.name);
        const DataLayerBand band(whole, c.slideX, c.slideY);
        const DataCanvas& cut = band.Picture();
        const DataRect& place = band.Place();
        ASSERT_TRUE(std::has_single_bit(cut.Width()) && std::has_single_bit(cut.Height()));
        ASSERT_LE(cut.Width(), whole.Width());
        ASSERT_LE(cut.Height(), whole.Height());
        EXPECT_TRUE(place.left >= 0 && place.bottom >= 0 && place.right <= 800 && place.top <= 600);

        // The band's corner in the whole picture, from the quad's corner.
        const Offset a = WholeAt(place.left, place.bottom, 0, 0);
        const Offset b = BandAt(band, place.left, place.bottom, 0, 0);
        const float ox = std::round(a.x - b.x);
        const float oy = std::round(a.y - b.y);
        EXPECT_EQ(static_cast<int>(ox) % 16, 0);
        EXPECT_EQ(static_cast<int>(oy) % 16, 0);
        for (const float dx : {-c.slideX, 0.0f, c.slideX})
            for (const float dy : {-c.slideY, 0.0f, c.slideY})
                for (const auto& [x, y] : {std::pair{place.left, place.bottom}, std::pair{place.right, place.top}})
                {
                    const Offset w = WholeAt(x, y, dx, dy);
                    const Offset n = BandAt(band, x, y, dx, dy);
                    EXPECT_NEAR(w.x - n.x, ox, 1e-2f);
                    EXPECT_NEAR(w.y - n.y, oy, 1e-2f);
                    // The filter reads half a texel around; it must not wrap.
                    EXPECT_TRUE(n.x >= 0.5f && n.y >= 0.5f && n.x <= static_cast<float>(cut.Width()) - 0.5f &&
                                n.y <= static_cast<float>(cut.Height()) - 0.5f)
                        << n.x << ", " << n.y;
                }
        std::uint32_t differing = 0;
        for (std::uint32_t y = 0; y < cut.Height(); ++y)
            for (std::uint32_t x = 0; x < cut.Width(); ++x)
            {
                const auto wx = static_cast<std::uint32_t>(static_cast<float>(x) + ox);
                const auto wy = static_cast<std::uint32_t>(static_cast<float>(y) + oy);
                if (wx < whole.Width() && wy < whole.Height() && !Same(cut.Pixel(x, y), whole.Pixel(wx, wy)))
                    ++differing;
            }
        EXPECT_EQ(differing, 0u);
        // Art that reaches the screen at any drift lies inside the quad, with
        // a texel to spare for the filter, and inside the band.
        std::uint32_t lost = 0;
        for (std::uint32_t py = 0; py < whole.Height(); ++py)
            for (std::uint32_t px = 0; px < whole.Width(); ++px)
            {
                if (whole.Pixel(px, py).a <= 0.0f)
                    continue;
                const float centreX = static_cast<float>(px) + 0.5f;
                const float centreY = static_cast<float>(py) + 0.5f;
                const bool inBand = centreX - ox > 0 && centreX - ox < static_cast<float>(cut.Width()) &&
                                    centreY - oy > 0 && centreY - oy < static_cast<float>(cut.Height());
                for (const float dx : {-c.slideX, c.slideX})
                    for (const float dy : {-c.slideY, c.slideY})
                    {
                        const float x = centreX - Margin - dx;
                        const float y = Side - Margin - centreY - dy;
                        const bool onScreen = x > -1 && x < 801 && y > -1 && y < 601;
                        const bool inQuad =
                            (x - 1 >= place.left || place.left == 0) && (x + 1 <= place.right || place.right == 800) &&
                            (y - 1 >= place.bottom || place.bottom == 0) && (y + 1 <= place.top || place.top == 600);
                        if (onScreen && !(inQuad && inBand))
                            ++lost;
                    }
            }
        EXPECT_EQ(lost, 0u);
    }
}

// The layers that leave most of the screen clear keep far fewer texels.
TEST(DataLayerBandTest, AClearLayerKeepsOnlyItsBand)
{
    const DataLayerBand castle(DataBackgroundArt::Layer("castle"), 0, 1);
    EXPECT_LE(castle.Picture().Width() * castle.Picture().Height(), 256u * 256u);
    const DataLayerBand sky(DataBackgroundArt::Layer("sky"), 3, 0);
    EXPECT_EQ(sky.Picture().Width(), DataBackgroundArt::LayerSide);
    EXPECT_EQ(sky.Picture().Height(), DataBackgroundArt::LayerSide);
}

} // namespace
