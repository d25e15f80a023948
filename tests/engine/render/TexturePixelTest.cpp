/*
 * Draws quads through the DrawFixture's render system and reads pixels back to check texture
 * sampling: which image row lands at v = 0, how point, bilinear and trilinear filters mix texels,
 * how clamp and wrap treat uv beyond 1, how the texture transform moves uv, that a stage's filter
 * reaches whatever texture is bound there, how two stages combine, and how shown mip levels look.
 * The TextureManager is built after DrawFixture::SetUp and reset before DrawFixture::TearDown.
 * Make turns bottom-row-first pixel lists into 24-bit textures, UseTexture binds them with a
 * filter, and DrawFrame draws before At or Pixel read the result.
 */
#include "engine/core/Color.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureManager.h"
#include "tests/engine/render/DrawFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace OrvaneEngine;
using corvellan::test::Corner;
using corvellan::test::Describe;
using corvellan::test::Mesh;
using corvellan::test::Near;
using corvellan::test::Rgb;

namespace
{

// Reference colours the pixel checks compare against through Near.
const Rgb Red{255, 0, 0};
const Rgb Green{0, 255, 0};
const Rgb Blue{0, 0, 255};
const Rgb White{255, 255, 255};
const Rgb Black{0, 0, 0};

class TexturePixelTest : public corvellan::test::DrawFixture
{
protected:
    void SetUp() override
    {
        DrawFixture::SetUp();
        // Mip mapping is on for the manager; showMipMaps stays off except in the mip test, which
        // sets it before making its texture.
        config.useMipMapping = true;
        config.showMipMaps = false;
        CreateSmall();
        // The manager holds the fixture's log, files, config and render system by pointer, so it
        // is created only after DrawFixture::SetUp has made them.
        textures = std::make_unique<TextureManager>(&log, &files, &config, nullptr, renderSystem.get());
    }

    void TearDown() override
    {
        // Textures go before the fixture tears down the render system they were created on.
        textures.reset();
        DrawFixture::TearDown();
    }

    // A texture of a picture given bottom row first, 24-bit R, G, B.
    Texture2D* Make(const std::string& name, std::uint32_t width, std::uint32_t height, const std::vector<Rgb>& pixels,
                    bool mipMapped = false, Image* opacity = nullptr)
    {
        auto* image = new Image;
        image->Create(&log, width, height, 24);
        // Pixels are written in list order at three bytes each, so in a 2 x 2 picture entry 2
        // lands at bytes 6 to 8, the first texel of row 1.
        for (std::size_t i = 0; i < pixels.size(); ++i)
        {
            image->GetPixels()[3 * i] = static_cast<std::uint8_t>(pixels[i].r);
            image->GetPixels()[3 * i + 1] = static_cast<std::uint8_t>(pixels[i].g);
            image->GetPixels()[3 * i + 2] = static_cast<std::uint8_t>(pixels[i].b);
        }
        // With an opacity image the texture also gets a second name, the texture name plus
        // "_opacity"; without one an empty name and null are passed.
        return textures->CreateTexture(true, mipMapped, name, opacity ? name + "_opacity" : "", image, opacity);
    }

    // An 8-bit grey image filled with one value, used as the alpha of a texture; 0.502 gives about
    // 128 of 255.
    static Image* Opacity(std::uint32_t width, std::uint32_t height, float value)
    {
        auto* image = new Image;
        image->Create(nullptr, width, height, 8);
        image->Fill(Color(value, value, value, 1.0f));
        return image;
    }

    // Red, green / blue, white: row 0 is red, green.
    Texture2D* Corners() { return Make("corners", 2, 2, {Red, Green, Blue, White}); }
    // Row 0 is black, white and row 1 white, black, so neighbouring texels always differ.
    Texture2D* Checker(const std::string& name) { return Make(name, 2, 2, {Black, White, White, Black}); }

    // Sets only texture and filter on the stage; address modes and the transform stay as last set.
    void UseTexture(Texture2D* texture, std::uint32_t filter, std::uint32_t stage = 0)
    {
        renderSystem->SetTexture(stage, texture);
        renderSystem->SetTextureFilter(stage, filter);
    }

    std::unique_ptr<TextureManager> textures;
};

TEST_F(TexturePixelTest, ImageRowZeroIsVZeroAtTheBottom)
{
    UseTexture(Corners(), TextureFilterPoint);
    Mesh quad = FullScreen(0xFFFFFFFFu, -0.5f, false);
    DrawFrame({&quad});
    // Each screen quarter's centre falls in one texel under point sampling, so red at the bottom
    // left shows image row 0 at the bottom of the screen.
    EXPECT_TRUE(Near(At(-0.5f, -0.5f), Red)) << Describe(At(-0.5f, -0.5f));
    EXPECT_TRUE(Near(At(0.5f, -0.5f), Green)) << Describe(At(0.5f, -0.5f));
    EXPECT_TRUE(Near(At(-0.5f, 0.5f), Blue)) << Describe(At(-0.5f, 0.5f));
    EXPECT_TRUE(Near(At(0.5f, 0.5f), White)) << Describe(At(0.5f, 0.5f));

    // Vertex colours tint the texture.
    Mesh tinted = FullScreen(0xFF808080u);
    DrawFrame({&tinted});
    // White texels times 0x80 vertex colour give 128 in each channel.
    EXPECT_TRUE(Near(At(0.5f, 0.5f), Rgb{128, 128, 128})) << Describe(At(0.5f, 0.5f));
}

TEST_F(TexturePixelTest, FiltersSampleThePictureAsTheEngineAsks)
{
    Texture2D* checker = Checker("checker");
    Mesh quad = FullScreen(0xFFFFFFFFu, -0.5f, false);
    // Near the edges only the edge texels count.
    renderSystem->SetTextureAdressU(0, TextureAddressClamp);
    renderSystem->SetTextureAdressV(0, TextureAddressClamp);
    // Between the texel columns bilinear filtering mixes, point sampling does not.
    const struct
    {
        std::uint32_t filter;
        bool mixed;
    } rows[] = {{TextureFilterPoint, false}, {TextureFilterBilinear, true}, {TextureFilterTrilinear, true}};
    for (const auto& row : rows)
    {
        UseTexture(checker, row.filter);
        DrawFrame({&quad});
        // Screen x = 0 is the seam between row 0's black and white texels: point sampling yields
        // one of them, the linear filters yield a grey.
        const Rgb centre = At(0.0f, -0.5f);
        const bool pure = Near(centre, Black) || Near(centre, White);
        EXPECT_EQ(!pure, row.mixed) << row.filter << Describe(centre);
        // A texture without mip levels still shows under the trilinear filter.
        EXPECT_TRUE(Near(At(-0.9f, -0.9f), Black)) << row.filter << Describe(At(-0.9f, -0.9f));
        EXPECT_TRUE(Near(At(0.9f, -0.9f), White)) << row.filter << Describe(At(0.9f, -0.9f));
    }
}

TEST_F(TexturePixelTest, AddressModesClampOrRepeat)
{
    UseTexture(Corners(), TextureFilterPoint);
    // UVs run from 0 to 2 across the screen, so the picture spans the screen twice each way.
    Mesh twice = Quad({Corner{-1.0f, -1.0f, 0xFFFFFFFFu, 0.0f, 0.0f}, Corner{1.0f, -1.0f, 0xFFFFFFFFu, 2.0f, 0.0f},
                       Corner{1.0f, 1.0f, 0xFFFFFFFFu, 2.0f, 2.0f}, Corner{-1.0f, 1.0f, 0xFFFFFFFFu, 0.0f, 2.0f}},
                      -0.5f, false);
    // At uv (1.25, 1.25): the picture again (red) or its top-right edge (white).
    const struct
    {
        std::uint32_t mode;
        Rgb expected;
    } rows[] = {{TextureAddressClamp, White}, {TextureAddressWrap, Red}, {7, Red}};
    for (const auto& row : rows)
    {
        renderSystem->SetTextureAdressU(0, row.mode);
        renderSystem->SetTextureAdressV(0, row.mode);
        DrawFrame({&twice});
        // Screen (0.25, 0.25) maps to uv ((0.25 + 1) / 2 x 2) = 1.25: wrap reads uv 0.25, the red
        // texel, clamp reads the top-right texel, white.
        EXPECT_TRUE(Near(At(0.25f, 0.25f), row.expected)) << row.mode << Describe(At(0.25f, 0.25f));
        // Screen (-0.75, -0.75) maps to uv 0.25, inside the first copy, so every mode shows red
        // there.
        EXPECT_TRUE(Near(At(-0.75f, -0.75f), Red)) << row.mode;
    }
    // Only U clamped: (1.25 -> the right edge, 0.25 -> wrapped) is green.
    renderSystem->SetTextureAdressU(0, TextureAddressClamp);
    renderSystem->SetTextureAdressV(0, TextureAddressWrap);
    DrawFrame({&twice});
    // U clamps 1.25 to column 1, V wraps 1.25 to row 0, and row 0 column 1 is green.
    EXPECT_TRUE(Near(At(0.25f, 0.25f), Green)) << Describe(At(0.25f, 0.25f));
}

TEST_F(TexturePixelTest, TheTextureTransformScalesAndShiftsCoordinates)
{
    // A 4 x 4 picture whose upper-right quarter is red, green / blue, white.
    std::vector<Rgb> pixels(16, Black);
    // Index is row x 4 + column with row 0 at the bottom, so rows 2 and 3, columns 2 and 3 form
    // the upper-right quarter.
    pixels[2 * 4 + 2] = Red;
    pixels[2 * 4 + 3] = Green;
    pixels[3 * 4 + 2] = Blue;
    pixels[3 * 4 + 3] = White;
    UseTexture(Make("quarters", 4, 4, pixels), TextureFilterPoint);
    // With all four values at a half, uv 0 to 1 lands in 0.5 to 1, the upper-right quarter, so
    // each screen quarter shows one of its four texels.
    renderSystem->SetTextureTransform(0, 0.5f, 0.5f, 0.5f, 0.5f);
    Mesh quad = FullScreen(0xFFFFFFFFu, -0.5f, false);
    DrawFrame({&quad});
    EXPECT_TRUE(Near(At(-0.5f, -0.5f), Red)) << Describe(At(-0.5f, -0.5f));
    EXPECT_TRUE(Near(At(0.5f, -0.5f), Green)) << Describe(At(0.5f, -0.5f));
    EXPECT_TRUE(Near(At(-0.5f, 0.5f), Blue)) << Describe(At(-0.5f, 0.5f));
    EXPECT_TRUE(Near(At(0.5f, 0.5f), White)) << Describe(At(0.5f, 0.5f));
}

TEST_F(TexturePixelTest, SamplerStatesFollowTheStageToEveryBoundTexture)
{
    Texture2D* first = Checker("first");
    Texture2D* second = Checker("second");
    Mesh quad = FullScreen(0xFFFFFFFFu, -0.5f, false);
    // True when the seam pixel is a single texel colour, that is, no linear mixing happened.
    const auto pure = [&] {
        const Rgb centre = At(0.0f, -0.5f);
        return Near(centre, Black) || Near(centre, White);
    };
    UseTexture(first, TextureFilterBilinear);
    DrawFrame({&quad});
    EXPECT_FALSE(pure());
    UseTexture(second, TextureFilterPoint);
    DrawFrame({&quad});
    EXPECT_TRUE(pure());
    // The first texture was last drawn bilinear; a pure result proves the stage's point filter
    // applied to it, not a filter kept per texture.
    UseTexture(first, TextureFilterPoint);
    DrawFrame({&quad});
    EXPECT_TRUE(pure()) << "the first texture kept its own linear filter";
}

TEST_F(TexturePixelTest, TheSecondStageMultipliesColourAndKeepsTheFirstStagesAlpha)
{
    // The test needs a second texture stage.
    ASSERT_GE(renderSystem->textureStageCount, 2u);
    // Stage 0: (200, 100, 50) at alpha 0.5; stage 1: (128, 255, 0) at alpha 0.
    Texture2D* base = Make("base", 2, 2, std::vector<Rgb>(4, Rgb{200, 100, 50}), false, Opacity(2, 2, 0.502f));
    Texture2D* detail = Make("detail", 2, 2, std::vector<Rgb>(4, Rgb{128, 255, 0}), false, Opacity(2, 2, 0.0f));
    UseTexture(base, TextureFilterPoint, 0);
    UseTexture(detail, TextureFilterPoint, 1);
    renderSystem->SetAlphaBlend(true);
    renderSystem->SetBlend(BlendSrcAlpha, BlendInvSrcAlpha);
    Mesh quad = FullScreen(0xFFFFFFFFu, -0.5f, false);
    DrawFrame({&quad});
    // (200 x 128 / 255, 100, 0), then half of it over black.
    EXPECT_TRUE(Near(At(0.0f, 0.0f), Rgb{50, 50, 0}, 2)) << Describe(At(0.0f, 0.0f));

    // Without the second texture the first shows alone.
    renderSystem->SetTexture(1, nullptr);
    // Without blending the stage-0 colour is written as is, not halved over black.
    renderSystem->SetAlphaBlend(false);
    DrawFrame({&quad});
    EXPECT_TRUE(Near(At(0.0f, 0.0f), Rgb{200, 100, 50})) << Describe(At(0.0f, 0.0f));
}

TEST_F(TexturePixelTest, ShownMipLevelsAreRedBelowTheTop)
{
    config.showMipMaps = true;
    Texture2D* texture = Make("mips", 64, 64, std::vector<Rgb>(64 * 64, Blue), true);
    renderSystem->SetTexture(0, texture);
    // 64 x 64 texels on 8 x 8 pixels.
    Mesh small =
        Rect(-1.0f, -1.0f, -1.0f + 16.0f / ScreenWidth, -1.0f + 16.0f / ScreenHeight, 0xFFFFFFFFu, -0.5f, false);
    const struct
    {
        std::uint32_t filter;
        Rgb expected;
    } rows[] = {{TextureFilterTrilinear, Red}, {TextureFilterBilinear, Blue}};
    for (const auto& row : rows)
    {
        renderSystem->SetTextureFilter(0, row.filter);
        DrawFrame({&small});
        // Pixel counts y from the top, so ScreenHeight - 4 lies inside the square at the bottom.
        EXPECT_TRUE(Near(Pixel(4, ScreenHeight - 4), row.expected))
            << row.filter << Describe(Pixel(4, ScreenHeight - 4));
    }
}

} // namespace
