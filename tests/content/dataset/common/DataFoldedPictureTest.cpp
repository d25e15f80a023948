// A picture folded into a smaller texture must draw exactly what the whole
// picture drew: at every screen point the filter reads the same texels with
// the same weights, at the seams between the pieces too, and the quads tile
// the art's rectangle without a gap or an overlap.
#include "content/dataset/common/DataFoldedPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{

using corvellan::content::DataCanvas;
using corvellan::content::DataFoldedPicture;
using corvellan::content::DataRect;
using corvellan::content::Rgba;
using corvellan::content::ScreenQuad;

// Every texel differs from its neighbours, so a texel read from the wrong
// place shows.
DataCanvas Noise(std::uint32_t width, std::uint32_t height)
{
    DataCanvas canvas(width, height);
    canvas.Shade([](float x, float y, const Rgba&) {
        const auto px = static_cast<std::uint32_t>(x);
        const auto py = static_cast<std::uint32_t>(y);
        return Rgba{DataCanvas::Unit(px, py, 1), DataCanvas::Unit(px, py, 2), DataCanvas::Unit(px, py, 3),
                    DataCanvas::Unit(px, py, 4)};
    });
    return canvas;
}

// What a clamped bilinear filter reads at (u, v), v up from the bottom row.
Rgba Sample(const DataCanvas& canvas, float u, float v)
{
    const auto w = static_cast<float>(canvas.Width());
    const auto h = static_cast<float>(canvas.Height());
    const float sx = u * w - 0.5f;
    const float sy = (1.0f - v) * h - 0.5f;
    const float fx = std::floor(sx);
    const float fy = std::floor(sy);
    const auto at = [&](float x, float y) {
        return canvas.Pixel(static_cast<std::uint32_t>(std::clamp(x, 0.0f, w - 1.0f)),
                            static_cast<std::uint32_t>(std::clamp(y, 0.0f, h - 1.0f)));
    };
    const float tx = sx - fx;
    const float ty = sy - fy;
    Rgba sum{0, 0, 0, 0};
    const auto add = [&](const Rgba& c, float weight) {
        sum.r += c.r * weight;
        sum.g += c.g * weight;
        sum.b += c.b * weight;
        sum.a += c.a * weight;
    };
    add(at(fx, fy), (1 - tx) * (1 - ty));
    add(at(fx + 1, fy), tx * (1 - ty));
    add(at(fx, fy + 1), (1 - tx) * ty);
    add(at(fx + 1, fy + 1), tx * ty);
    return sum;
}

TEST(DataFoldedPictureTest, EveryScreenPointReadsWhatTheWholePictureGave)
{
    struct Case
    {
        std::uint32_t side;
        DataFoldedPicture::Box art;
        std::uint32_t width, height, slideX, slideY;
    };
    const Case cases[] = {
        // The level scene: 800 x 600 in the lower-left corner of 1024 x 1024.
        {1024, {0, 424, 800, 1024}, 1024, 512, 0, 0},
        // The sky: the screen inside a margin of 32, drifting 3 either way.
        {1024, {32, 392, 832, 992}, 1024, 512, 3, 0},
        // A strip drifting both ways, and a picture that needs no folding.
        {512, {40, 330, 440, 460}, 512, 128, 2, 1},
        {512, {0, 312, 300, 512}, 512, 256, 0, 0},
    };
    for (const Case& c : cases)
    {
        const float artW = static_cast<float>(c.art.x1 - c.art.x0);
        const float artH = static_cast<float>(c.art.y1 - c.art.y0);
        SCOPED_TRACE(std::to_string(artW) + " x " + std::to_string(artH) + " into " + std::to_string(c.width) + " x " +
                     std::to_string(c.height) + " sliding " + std::to_string(c.slideX) + ", " +
                     std::to_string(c.slideY));
        const DataCanvas whole = Noise(c.side, c.side);
        const DataFoldedPicture folded(whole, c.art, c.width, c.height, c.slideX, c.slideY);
        ASSERT_EQ(folded.Picture().Width(), c.width);
        ASSERT_EQ(folded.Picture().Height(), c.height);
        const float side = static_cast<float>(c.side);
        const float slideX = static_cast<float>(c.slideX);
        const float slideY = static_cast<float>(c.slideY);
        for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, std::pair{-slideX, -slideY}, std::pair{slideX, slideY},
                                     std::pair{0.4f * slideX, -0.7f * slideY}})
        {
            SCOPED_TRACE("drifted by " + std::to_string(dx) + ", " + std::to_string(dy));
            const std::vector<ScreenQuad> quads = folded.Quads({0, 0, artW, artH}, dx, dy);
            float area = 0;
            for (const ScreenQuad& q : quads)
            {
                area += (q.rect.right - q.rect.left) * (q.rect.top - q.rect.bottom);
                EXPECT_TRUE(q.rect.left >= 0 && q.rect.bottom >= 0 && q.rect.right <= artW && q.rect.top <= artH);
                // One texel a screen unit.
                EXPECT_FLOAT_EQ((q.uv.right - q.uv.left) * static_cast<float>(c.width), q.rect.right - q.rect.left);
                EXPECT_FLOAT_EQ((q.uv.top - q.uv.bottom) * static_cast<float>(c.height), q.rect.top - q.rect.bottom);
            }
            EXPECT_FLOAT_EQ(area, artW * artH);

            // Screen points a third of a unit apart (off the texel centres,
            // as a scaled screen samples), right up to every quad's edges.
            std::uint32_t differing = 0;
            std::uint32_t sampled = 0;
            for (const ScreenQuad& q : quads)
                for (float y = q.rect.bottom + 0.01f; y < q.rect.top; y += 1.0f / 3.0f)
                    for (float x = q.rect.left + 0.01f; x < q.rect.right; x += 1.0f / 3.0f)
                    {
                        const float u = q.uv.left + (x - q.rect.left) / static_cast<float>(c.width);
                        const float v = q.uv.bottom + (y - q.rect.bottom) / static_cast<float>(c.height);
                        const Rgba got = Sample(folded.Picture(), u, v);
                        // Screen (x, y) is pixel (x0 + x + dx, y1 - y - dy) of the whole.
                        const float wx = static_cast<float>(c.art.x0) + x + dx;
                        const float wy = side - static_cast<float>(c.art.y1) + y + dy;
                        const Rgba want = Sample(whole, wx / side, wy / side);
                        ++sampled;
                        if (std::fabs(got.r - want.r) > 1e-4f || std::fabs(got.g - want.g) > 1e-4f ||
                            std::fabs(got.b - want.b) > 1e-4f || std::fabs(got.a - want.a) > 1e-4f)
                            ++differing;
                    }
            EXPECT_GT(sampled, static_cast<std::uint32_t>(artW * artH * 8));
            EXPECT_EQ(differing, 0u);
        }
    }
}

TEST(DataFoldedPictureTest, ALookShowsItsPartWhereTheArtHasItAndLeavesTheArtAsItWas)
{
    // The level scene and the stone of its statistics corner without the
    // window: the look goes into the free columns under the folded strips.
    const DataCanvas whole = Noise(1024, 1024);
    DataCanvas look = Noise(1024, 1024);
    look.Shade([](float, float, const Rgba& below) { return Rgba{1.0f - below.r, below.g, below.b, below.a}; });
    const DataFoldedPicture::Box art{0, 424, 800, 1024};
    DataFoldedPicture folded(whole, art, 1024, 512);
    const std::vector<ScreenQuad> before = folded.Quads({0, 0, 800, 600});
    const DataFoldedPicture::Box part{0, 486, 184, 556};
    EXPECT_EQ(folded.AddLook(look, part), 1u);
    const std::vector<ScreenQuad> quads = folded.Quads({0, 0, 800, 600}, 0.0f, 0.0f, 1);
    ASSERT_FALSE(quads.empty());
    float area = 0.0f;
    std::uint32_t differing = 0;
    for (const ScreenQuad& q : quads)
    {
        area += (q.rect.right - q.rect.left) * (q.rect.top - q.rect.bottom);
        for (float y = q.rect.bottom + 0.01f; y < q.rect.top; y += 0.5f)
            for (float x = q.rect.left + 0.01f; x < q.rect.right; x += 0.5f)
            {
                const Rgba got = Sample(folded.Picture(), q.uv.left + (x - q.rect.left) / 1024.0f,
                                        q.uv.bottom + (y - q.rect.bottom) / 512.0f);
                // Screen (x, y) is pixel (x, 1024 - y) of the look.
                const Rgba want = Sample(look, x / 1024.0f, y / 1024.0f);
                differing += std::fabs(got.r - want.r) > 1e-4f || std::fabs(got.a - want.a) > 1e-4f ? 1 : 0;
            }
    }
    EXPECT_FLOAT_EQ(area, 184.0f * 70.0f);
    EXPECT_EQ(differing, 0u);
    // The art's own quads and texels are untouched.
    const std::vector<ScreenQuad> after = folded.Quads({0, 0, 800, 600});
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_FLOAT_EQ(after[i].uv.left, before[i].uv.left);
    const DataFoldedPicture plain(whole, art, 1024, 512);
    std::uint32_t changed = 0;
    for (const ScreenQuad& q : before)
        for (float y = q.rect.bottom + 0.5f; y < q.rect.top; y += 7.0f)
            for (float x = q.rect.left + 0.5f; x < q.rect.right; x += 7.0f)
            {
                const float u = q.uv.left + (x - q.rect.left) / 1024.0f;
                const float v = q.uv.bottom + (y - q.rect.bottom) / 512.0f;
                changed +=
                    std::fabs(Sample(folded.Picture(), u, v).r - Sample(plain.Picture(), u, v).r) > 1e-4f ? 1 : 0;
            }
    EXPECT_EQ(changed, 0u);
    // No room left for a second part that size twice over.
    EXPECT_THROW(folded.AddLook(look, {0, 0, 184, 200}), std::invalid_argument);
    EXPECT_THROW(folded.AddLook(look, {0, 0, 1025, 10}), std::invalid_argument);
}

TEST(DataFoldedPictureTest, RefusesArtThatDoesNotFold)
{
    const DataCanvas whole = Noise(64, 64);
    // Too wide for a border either side; too tall for the free columns.
    EXPECT_THROW(DataFoldedPicture(whole, {0, 0, 64, 40}, 64, 32), std::invalid_argument);
    EXPECT_THROW(DataFoldedPicture(whole, {0, 0, 40, 64}, 64, 16), std::invalid_argument);
    EXPECT_THROW(DataFoldedPicture(whole, {0, 0, 65, 10}, 128, 16), std::invalid_argument);
}

} // namespace
