/*
 * Tests the Direct3D 7 texture path against a scripted device. Textures are made through a
 * TextureManager over the fixture's render system, read back level by level through surface locks,
 * drawn over the whole frame and compared with the packed pixels the pictures should give. Start,
 * or StartOffering for a machine whose devices list only chosen texture formats, must run before
 * Make, since both rebuild the render system and then the manager that points at it. Levels walks
 * the mip chain through attached surfaces, and Drawn samples the middle of a point-filtered
 * full-frame quad. The d3d7::testing hooks make chosen calls fail and count uploads, off-thread GL
 * calls and live GL textures.
 */
#include "engine/core/Color.h"
#include "engine/core/Error.h"
#include "engine/render/Image.h"
#include "engine/render/TextureManager.h"
#include "engine/render/d3d7/Texture2D_D3D7.h"
#include "platform/d3d7/DeviceTypes.h"
#include "platform/d3d7/Guids.h"
#include "platform/d3d7/IDirect3DDevice7.h"
#include "platform/d3d7/IDirectDrawSurface7.h"
#include "platform/d3d7/Results.h"
#include "platform/d3d7/testing/D3D7Hooks.h"
#include "tests/engine/render/DrawFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

using namespace OrvaneEngine;
using corvellan::test::Describe;
using corvellan::test::Mesh;
using corvellan::test::Near;
using corvellan::test::Rgb;

namespace
{

// One mip level as read back: the size and depth come from the lock, and the pixel format and caps
// come from the surface description.
struct Level
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bits = 0;
    // Filled by GetSurfaceDesc, so the format masks and caps can be checked apart from what the
    // lock reports.
    d3d7::DDSURFACEDESC2 desc;
    // Packed pixels, top-down as the surface holds them.
    std::vector<std::uint32_t> pixels;
};

class Texture2DD3D7Test : public corvellan::test::DrawFixture
{
protected:
    // Mip-mapping is on, so a mip-mapped wish gets a chain. Shown mip maps are off, so lower
    // levels hold the reduced picture and not a marker colour.
    void SetUp() override
    {
        DrawFixture::SetUp();
        config.useMipMapping = true;
        config.showMipMaps = false;
    }

    void TearDown() override
    {
        // The manager holds pointers into the fixture's log, files, config and render system, so
        // it goes before the fixture tears them down.
        textures.reset();
        DrawFixture::TearDown();
    }

    // Each call replaces the manager, so textures made before it belong to the old one.
    void Start(std::uint32_t bits = 32)
    {
        CreateSmall(bits);
        textures = std::make_unique<TextureManager>(&log, &files, &config, nullptr, renderSystem.get());
    }

    // Starts again on a machine whose device offers these of the standard
    // texture formats (8888, X888, 565, 1555, 4444, luminance, FourCC).
    void StartOffering(const std::vector<std::size_t>& picks)
    {
        // Copied from the default machine's first device; the picks index this list in the order
        // named above, and at() throws on a pick past its end.
        const std::vector<d3d7::DDPIXELFORMAT> standard =
            d3d7::testing::GetDefaultMachine().adapters[0].devices[0].textureFormats;
        d3d7::MachineDescription machine = MachineOnDesktop(1024, 768);
        for (d3d7::DeviceDescription& device : machine.adapters[0].devices)
        {
            // Every device on the first adapter gets the picks in pick order, which is the order
            // the format search meets them.
            device.textureFormats.clear();
            for (std::size_t pick : picks)
                device.textureFormats.push_back(standard.at(pick));
        }
        // The machine is set before anything is rebuilt. The manager is dropped before the render
        // system it points at, and the render system before its window.
        d3d7::testing::SetMachine(machine);
        textures.reset();
        renderSystem.reset();
        window.reset();
        CreateSmallOnMachine();
        textures = std::make_unique<TextureManager>(&log, &files, &config, nullptr, renderSystem.get());
    }

    // Returns a raw new picture. Make passes true as CreateTexture's first argument, and with that
    // the manager keeps the pictures and deletes them with the texture.
    static Image* Picture(std::uint32_t width, std::uint32_t height, std::uint32_t bits, const Color& color)
    {
        auto* image = new Image;
        image->Create(nullptr, width, height, bits);
        image->Fill(color);
        return image;
    }

    Texture2D_D3D7* Make(const std::string& name, Image* diffuse, Image* opacity = nullptr, bool mipMapped = false)
    {
        // An opacity name, the diffuse name plus "_opacity", is given only with an opacity
        // picture. The cast relies on this render system making Texture2D_D3D7 textures.
        return static_cast<Texture2D_D3D7*>(
            textures->CreateTexture(true, mipMapped, name, opacity ? name + "_opacity" : "", diffuse, opacity));
    }

    // Every level of the texture's surface, read through Lock.
    static std::vector<Level> Levels(Texture2D_D3D7* texture)
    {
        // Starts at the top surface and moves down one attached mip surface at a time until none
        // is attached, so a single-level texture gives one entry.
        std::vector<Level> levels;
        d3d7::IDirectDrawSurface7* surface = texture->surface;
        while (surface)
        {
            Level level;
            // DirectDraw reads the structure's size field before filling it, so it is set before
            // each call.
            level.desc.size = sizeof(level.desc);
            EXPECT_EQ(surface->GetSurfaceDesc(&level.desc), d3d7::DD_OK);
            d3d7::DDSURFACEDESC2 locked;
            locked.size = sizeof(locked);
            EXPECT_EQ(surface->Lock(nullptr, &locked, d3d7::DDLOCK_WAIT, nullptr), d3d7::DD_OK);
            level.width = locked.width;
            level.height = locked.height;
            level.bits = locked.pixelFormat.rgbBitCount;
            // Each pixel's bits / 8 bytes go into a zeroed 32-bit value, so a 16-bit level leaves
            // the upper half zero.
            const std::uint32_t bytes = level.bits / 8;
            for (std::uint32_t y = 0; y < locked.height; ++y)
            {
                for (std::uint32_t x = 0; x < locked.width; ++x)
                {
                    std::uint32_t pixel = 0;
                    // Rows advance by the locked pitch and not by width times bytes, because a
                    // surface row may be longer than its pixels.
                    std::memcpy(&pixel,
                                static_cast<const std::uint8_t*>(locked.surface) +
                                    static_cast<std::size_t>(y) * locked.pitch + x * bytes,
                                bytes);
                    level.pixels.push_back(pixel);
                }
            }
            surface->Unlock(nullptr);
            levels.push_back(std::move(level));
            d3d7::DDSCAPS2 caps;
            caps.caps = d3d7::DDSCAPS_TEXTURE | d3d7::DDSCAPS_MIPMAP;
            d3d7::IDirectDrawSurface7* next = nullptr;
            // The smallest level has nothing attached, so a failed lookup ends the walk normally.
            if (surface->GetAttachedSurface(&caps, &next) != d3d7::DD_OK)
                break;
            // GetAttachedSurface adds a reference, which is given back at once; the chain held by
            // the top surface keeps the next level alive while it is read.
            next->Release();
            surface = next;
        }
        return levels;
    }

    // The texture drawn over the whole back buffer; the colour in its middle.
    Rgb Drawn(Texture2D* texture)
    {
        // Point filtering makes the middle sample one texel and not a blend of neighbours, so a
        // flat picture reads back as its own colour.
        renderSystem->SetTexture(0, texture);
        renderSystem->SetTextureFilter(0, TextureFilterPoint);
        Mesh quad = FullScreen(0xFFFFFFFFu, -0.5f, false);
        DrawFrame({&quad});
        return At(0.0f, 0.0f);
    }

    std::unique_ptr<TextureManager> textures;
};

TEST_F(Texture2DD3D7Test, MipChainsHaveEveryLevelDownToOnePixel)
{
    Start();
    // A 256 x 64 green picture with the mip-mapping wish.
    Texture2D_D3D7* texture = Make("strip", Picture(256, 64, 24, Color(0.0f, 1.0f, 0.0f, 1.0f)), nullptr, true);
    const std::vector<Level> levels = Levels(texture);
    // Both sides halve until one reaches 1, which then stays 1: 256 x 64 down to 4 x 1, then 2 x 1
    // and 1 x 1, nine levels.
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{256, 64}, {128, 32}, {64, 16}, {32, 8}, {16, 4},
                                                             {8, 2},    {4, 1},    {2, 1},   {1, 1}};
    ASSERT_EQ(levels.size(), 9u);
    std::uint32_t memory = 0;
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        EXPECT_EQ(levels[i].width, sizes[i].first) << i;
        EXPECT_EQ(levels[i].height, sizes[i].second) << i;
        // A 24-bit picture goes to a 32-bit surface without alpha: X, R, G, B.
        EXPECT_EQ(levels[i].pixels[0] & 0x00FFFFFFu, 0x0000FF00u) << i;
        // Counted at the picture's 3 bytes per pixel, not the surface's 4: 21847 pixels over all
        // levels make 65541 bytes.
        memory += sizes[i].first * sizes[i].second * 3;
    }
    EXPECT_EQ(texture->memorySize, memory);
    EXPECT_EQ(textures->GetUsedMemorySize(), memory);
    EXPECT_EQ(texture->width, 256u);

    // Without the wish, or with mip-mapping off, one level.
    config.useMipMapping = false;
    Texture2D_D3D7* single = Make("single", Picture(16, 16, 32, Color(1.0f, 1.0f, 1.0f, 0.5f)), nullptr, true);
    EXPECT_EQ(Levels(single).size(), 1u);
    // One level at the 32-bit picture's 4 bytes per pixel: 1024 bytes.
    EXPECT_EQ(single->memorySize, 16u * 16u * 4u);
    EXPECT_TRUE(Entries(2).empty());
}

TEST_F(Texture2DD3D7Test, LowerLevelsAverageTwoByTwoPixels)
{
    Start();
    auto* picture = new Image;
    picture->Create(nullptr, 2, 2, 24);
    // Byte 0 is red, as the expectations below show: red sums 0+1+2+3, green 10+20+30+41, blue
    // 255+255+0+0.
    const std::uint8_t bytes[] = {0, 10, 255, 1, 20, 255, 2, 30, 0, 3, 41, 0};
    std::memcpy(picture->GetPixels(), bytes, sizeof(bytes));
    const std::vector<Level> levels = Levels(Make("average", picture, nullptr, true));
    ASSERT_EQ(levels.size(), 2u);
    // (a + b + c + d + 2) >> 2 per byte: R 2, G 25, B 128.
    EXPECT_EQ(levels[1].pixels[0] & 0x00FFFFFFu, 0x00021980u);
    // Surface row 0 is image row 0.
    EXPECT_EQ(levels[0].pixels[0] & 0x00FFFFFFu, 0x00000AFFu);
}

TEST_F(Texture2DD3D7Test, ShownMipLevelsAreRedFromTheSecondLevelOn)
{
    Start();
    // Set before creation, since the levels are filled when the texture is made.
    config.showMipMaps = true;
    const struct
    {
        std::uint32_t bits;
        std::uint32_t level0;
        std::uint32_t lower;
    } rows[] = {
        {24, 0x000000FFu, 0x00FF0000u},
        {32, 0xFF0000FFu, 0xFFFF0000u},
        // A grey picture's red is grey 56.
        {8, 0x007F7F7Fu, 0x00383838u},
    };
    for (const auto& row : rows)
    {
        const Color color = row.bits == 8 ? Color(0.5f, 0.5f, 0.5f, 1.0f) : Color(0.0f, 0.0f, 1.0f, 1.0f);
        Texture2D_D3D7* texture =
            Make("shown" + std::to_string(row.bits), Picture(8, 8, row.bits, color), nullptr, true);
        const std::vector<Level> levels = Levels(texture);
        // 8 x 8 gives 8, 4, 2 and 1: four levels.
        ASSERT_EQ(levels.size(), 4u);
        // Only a 32-bit picture carries alpha; the top byte of the other surfaces is not compared.
        const std::uint32_t mask = row.bits == 32 ? 0xFFFFFFFFu : 0x00FFFFFFu;
        EXPECT_EQ(levels[0].pixels[0] & mask, row.level0) << row.bits;
        for (std::size_t i = 1; i < levels.size(); ++i)
            EXPECT_EQ(levels[i].pixels[0] & mask, row.lower) << row.bits << " level " << i;
    }
}

TEST_F(Texture2DD3D7Test, OpacityPicturesBecomeTheAlpha)
{
    Start();
    const struct
    {
        std::uint32_t bits;
        Color color;
        std::uint32_t alpha;
    } rows[] = {
        {8, Color(0.25f, 0.25f, 0.25f, 1.0f), 63},
        {24, Color(0.5f, 0.0f, 1.0f, 1.0f), 127},  // byte 0, the red
        {32, Color(0.0f, 0.0f, 0.0f, 0.75f), 191}, // byte 3
    };
    for (const auto& row : rows)
    {
        Texture2D_D3D7* texture =
            Make("alpha" + std::to_string(row.bits), Picture(4, 4, 24, Color(1.0f, 0.0f, 0.0f, 1.0f)),
                 Picture(4, 4, row.bits, row.color));
        const std::vector<Level> levels = Levels(texture);
        ASSERT_FALSE(levels.empty());
        // The red diffuse picture sits in the colour bytes and the opacity byte in the top byte.
        EXPECT_EQ(levels[0].pixels[0], row.alpha << 24 | 0x00FF0000u) << row.bits;
        // 64 bytes for each row, whatever the opacity picture's depth.
        EXPECT_EQ(texture->memorySize, 4u * 4u * 4u);
    }
}

TEST_F(Texture2DD3D7Test, TheFormatIsTheFirstTheDeviceListsThatFits)
{
    // The standard list: 8888, X888, 565, 1555, 4444, luminance, FourCC.
    const struct
    {
        std::vector<std::size_t> offered;
        bool alpha;
        std::uint32_t bits;
        std::uint32_t redMask;
        std::uint32_t alphaMask;
    } rows[] = {
        {{5, 4, 6, 0}, true, 32, 0x00FF0000u, 0xFF000000u},
        {{2, 3, 4}, false, 16, 0xF800u, 0},
        {{2, 3, 4}, true, 16, 0x7C00u, 0x8000u},
        {{0, 1}, false, 32, 0x00FF0000u, 0},
    };
    for (const auto& row : rows)
    {
        StartOffering(row.offered);
        Texture2D_D3D7* texture = Make("format", Picture(2, 2, 24, Color(1.0f, 0.502f, 0.0f, 1.0f)),
                                       row.alpha ? Picture(2, 2, 8, Color(1, 1, 1, 1)) : nullptr);
        const std::vector<Level> levels = Levels(texture);
        ASSERT_FALSE(levels.empty());
        // Read from the surface description, not the lock, so the chosen format itself is checked.
        EXPECT_EQ(levels[0].desc.pixelFormat.rgbBitCount, row.bits);
        EXPECT_EQ(levels[0].desc.pixelFormat.redMask, row.redMask);
        EXPECT_EQ(levels[0].desc.pixelFormat.alphaMask, row.alphaMask);
        if (row.bits == 16 && !row.alpha)
        {
            // 5-6-5 keeps (255, 128, 0) as (255, 130, 0) once widened again.
            EXPECT_TRUE(Near(Drawn(texture), Rgb{255, 130, 0})) << Describe(Drawn(texture));
        }
    }

    // Nothing that fits: the program ends.
    StartOffering({5, 4, 6});
    try
    {
        Make("unplaceable", Picture(2, 2, 24, Color(1, 1, 1, 1)));
        ADD_FAILURE() << "a texture without a format was made";
    }
    catch (const FatalError& error)
    {
        EXPECT_EQ(error.GetText(), "Direct3D Subsystem (Texture2D_D3D7::CreateSurface): Failed to find texture format");
    }
}

// Every level of pictures of every depth, with and without an opacity
// picture of every depth, on the 32- and 16-bit formats: each pixel is the
// channels' mask packing of the reduced pictures, whose bytes are the
// rounded 2 x 2 averages of the level above (the pair of a 1-pixel side is
// the pixel twice). 32 x 2 gives a level with both sides halved, then only
// the width.
TEST_F(Texture2DD3D7Test, EveryLevelPacksTheReducedPicturesByTheFormatsMasks)
{
    // A tightly packed picture of its own, independent of Image, with width times bytes per row.
    struct Picture8
    {
        std::uint32_t width, height, bytes;
        std::vector<std::uint8_t> pixels;
        const std::uint8_t* At(std::uint32_t x, std::uint32_t y) const
        {
            return pixels.data() + (std::size_t{y} * width + x) * bytes;
        }
    };
    // The salt keeps the diffuse and opacity patterns apart; every picture is 32 x 2.
    const auto patterned = [](std::uint32_t bits, std::uint32_t salt) {
        // A linear congruential sequence: every rounding case of the averages turns up.
        Picture8 picture{32, 2, bits / 8, {}};
        std::uint32_t state = salt;
        for (std::size_t at = 0; at < std::size_t{32} * 2 * picture.bytes; ++at)
        {
            state = state * 1664525u + 1013904223u;
            picture.pixels.push_back(static_cast<std::uint8_t>(state >> 24));
        }
        return picture;
    };
    const auto reduce = [](const Picture8& from) {
        // Sides halve but never drop below 1: 32 x 2, 16 x 1, 8 x 1, 4 x 1, 2 x 1, 1 x 1, the six
        // levels asserted below.
        Picture8 to{std::max(from.width / 2, 1u), std::max(from.height / 2, 1u), from.bytes, {}};
        for (std::uint32_t y = 0; y < to.height; ++y)
            for (std::uint32_t x = 0; x < to.width; ++x)
            {
                // A side of 1 clamps the partner index back onto the same pixel: from 16 x 1, y1 =
                // min(1, 0) = 0.
                const std::uint32_t x1 = std::min(2 * x + 1, from.width - 1);
                const std::uint32_t y1 = std::min(2 * y + 1, from.height - 1);
                for (std::uint32_t i = 0; i < from.bytes; ++i)
                    to.pixels.push_back(static_cast<std::uint8_t>((from.At(2 * x, 2 * y)[i] + from.At(x1, 2 * y)[i] +
                                                                   from.At(2 * x, y1)[i] + from.At(x1, y1)[i] + 2) >>
                                                                  2));
            }
        return to;
    };
    // Keeps the top popcount(mask) bits of the byte and moves them to the mask's lowest bit. For
    // 200 into 565 red 0xF800 the loss is 3 and the shift 11: 25 << 11 = 0xC800. A zero mask adds
    // nothing.
    const auto pack = [](std::uint8_t value, std::uint32_t mask) {
        if (mask == 0)
            return 0u;
        const auto shift = static_cast<std::uint32_t>(std::countr_zero(mask));
        // A mask of 8 or more bits loses nothing.
        const std::uint32_t loss = 8 - std::min(8u, static_cast<std::uint32_t>(std::popcount(mask)));
        return ((std::uint32_t{value} >> loss) << shift) & mask;
    };
    const auto image = [](const Picture8& picture) {
        auto* made = new Image;
        made->Create(nullptr, picture.width, picture.height, picture.bytes * 8);
        // The bytes are copied straight in, which relies on Image holding rows tightly packed at
        // bytes * 8 bits per pixel.
        std::memcpy(made->GetPixels(), picture.pixels.data(), picture.pixels.size());
        return made;
    };
    // 8888 and X888, then 565 and 1555: the first that fits is taken.
    for (const std::vector<std::size_t>& offered : {std::vector<std::size_t>{0, 1}, std::vector<std::size_t>{2, 3}})
    {
        StartOffering(offered);
        for (const std::uint32_t diffuseBits : {8u, 24u, 32u})
            for (const std::uint32_t opacityBits : {0u, 8u, 24u, 32u})
            {
                Picture8 diffuse = patterned(diffuseBits, 1);
                // An opacity pattern is made even when unused, so the reduce at the end of each
                // level always has a picture to work on.
                Picture8 opacity = patterned(opacityBits == 0 ? 8 : opacityBits, 2);
                const std::string name = "packed" + std::to_string(offered[0]) + "_" + std::to_string(diffuseBits) +
                                         "_" + std::to_string(opacityBits);
                Texture2D_D3D7* texture = Make(name, image(diffuse), opacityBits != 0 ? image(opacity) : nullptr, true);
                const std::vector<Level> levels = Levels(texture);
                ASSERT_EQ(levels.size(), 6u) << name;
                for (std::size_t index = 0; index < levels.size(); ++index)
                {
                    const Level& level = levels[index];
                    const d3d7::DDPIXELFORMAT& format = level.desc.pixelFormat;
                    // Alpha counts only when the format flags alpha pixels.
                    const std::uint32_t alphaMask = (format.flags & d3d7::DDPF_ALPHAPIXELS) ? format.alphaMask : 0;
                    // The diffuse picture is reduced at the end of each level, so its size is the
                    // size this level must have.
                    ASSERT_EQ(level.width, diffuse.width) << name;
                    ASSERT_EQ(level.height, diffuse.height) << name;
                    for (std::uint32_t y = 0; y < level.height; ++y)
                        for (std::uint32_t x = 0; x < level.width; ++x)
                        {
                            const std::uint8_t* in = diffuse.At(x, y);
                            // An 8-bit picture's one byte feeds red, green and blue alike, while a
                            // colour picture's byte 0 feeds red.
                            const bool colour = diffuse.bytes >= 3;
                            // Alpha is 255 unless the diffuse picture has a fourth byte. An
                            // opacity picture overrides it with its byte 3 when 32-bit and its
                            // byte 0 otherwise.
                            std::uint8_t alpha = diffuse.bytes == 4 ? in[3] : 255;
                            if (opacityBits != 0)
                                alpha = opacity.At(x, y)[opacity.bytes == 4 ? 3 : 0];
                            // The masks do not overlap, so adding the packed channels equals
                            // OR-ing them.
                            const std::uint32_t expected =
                                pack(in[0], format.redMask) + pack(colour ? in[1] : in[0], format.greenMask) +
                                pack(colour ? in[2] : in[0], format.blueMask) + pack(alpha, alphaMask);
                            ASSERT_EQ(level.pixels[std::size_t{y} * level.width + x], expected)
                                << name << ", level " << index << ", pixel " << x << ", " << y;
                        }
                    // Lower levels come from the full 8-bit averages, not from the packed values
                    // of this level, so a 16-bit format loses precision only once.
                    diffuse = reduce(diffuse);
                    opacity = reduce(opacity);
                }
            }
    }
}

TEST_F(Texture2DD3D7Test, StagingSurfacesThatAreBusyOrRefusedLeaveAUsableTexture)
{
    Start();
    // Still drawing three times, then the lock succeeds.
    d3d7::testing::FailCall("Lock", d3d7::DDERR_WASSTILLDRAWING, 3);
    Texture2D_D3D7* busy = Make("busy", Picture(2, 2, 24, Color(0.0f, 0.0f, 1.0f, 1.0f)));
    EXPECT_TRUE(Entries(2).empty());
    EXPECT_TRUE(Near(Drawn(busy), Rgb{0, 0, 255}));

    // The texture surface is made; the staging surface after it is refused.
    log.ClearMessages();
    // The last argument lets one CreateSurface through, the texture's own, and the next is
    // refused.
    d3d7::testing::FailCall("CreateSurface", d3d7::DDERR_OUTOFMEMORY, 1, 1);
    Texture2D_D3D7* refused = Make("refused", Picture(2, 2, 24, Color(0.0f, 0.0f, 1.0f, 1.0f)));
    // The texture exists even though its picture never reached it, so it draws black.
    ASSERT_NE(refused->surface, nullptr);
    // Exactly one error line from CreateSurface.
    EXPECT_EQ(CountEntries(2, "Direct3D Subsystem (Texture2D_D3D7::CreateSurface): "), 1u);
    EXPECT_TRUE(Near(Drawn(refused), Rgb{0, 0, 0}));

    // A staging surface that cannot be locked.
    log.ClearMessages();
    // The lock failure is logged once, and the texture is left unfilled and black.
    d3d7::testing::FailCall("Lock", d3d7::DDERR_SURFACEBUSY);
    Texture2D_D3D7* locked = Make("locked", Picture(2, 2, 24, Color(0.0f, 0.0f, 1.0f, 1.0f)));
    EXPECT_EQ(CountEntries(2, "Direct3D Subsystem (Texture2D_D3D7::CreateSurface): "), 1u);
    EXPECT_TRUE(Near(Drawn(locked), Rgb{0, 0, 0}));
}

// A lower level is made from the filled level above it. A level whose
// staging surface is refused or cannot be locked stays black, and the levels
// below it are still the reduced pictures, on the 8888 and X888 formats.
TEST_F(Texture2DD3D7Test, ALevelThatCannotBeFilledLeavesTheLevelsBelowItWhole)
{
    Start();
    // 16 x 8 gives five levels: 16 x 8, 8 x 4, 4 x 2, 2 x 1, 1 x 1. The seed is the depth, so each
    // call for a depth repeats the same bytes as the whole reference.
    const auto patterned = [](std::uint32_t bits) {
        auto* image = new Image;
        image->Create(nullptr, 16, 8, bits);
        std::uint32_t state = bits;
        for (std::size_t at = 0; at < std::size_t{16} * 8 * bits / 8; ++at)
        {
            state = state * 1664525u + 1013904223u;
            image->GetPixels()[at] = static_cast<std::uint8_t>(state >> 24);
        }
        return image;
    };
    const struct
    {
        const char* call;
        d3d7::HRESULT code;
        std::uint32_t skip; // the calls before the refused one: the texture's own, then one per level
        std::size_t level;
    } rows[] = {
        {"CreateSurface", d3d7::DDERR_OUTOFMEMORY, 2, 1},
        {"CreateSurface", d3d7::DDERR_OUTOFMEMORY, 4, 3},
        {"Lock", d3d7::DDERR_SURFACEBUSY, 0, 0},
        {"Lock", d3d7::DDERR_SURFACEBUSY, 2, 2},
    };
    for (const std::uint32_t bits : {24u, 32u})
    {
        const std::vector<Level> whole = Levels(Make("whole" + std::to_string(bits), patterned(bits), nullptr, true));
        ASSERT_EQ(whole.size(), 5u);
        for (const auto& row : rows)
        {
            const std::string name = std::string(row.call) + std::to_string(row.skip) + "_" + std::to_string(bits);
            log.ClearMessages();
            d3d7::testing::FailCall(row.call, row.code, 1, row.skip);
            const std::vector<Level> levels = Levels(Make(name, patterned(bits), nullptr, true));
            // One error line for each injected failure.
            EXPECT_EQ(CountEntries(2, "Direct3D Subsystem (Texture2D_D3D7::CreateSurface): "), 1u) << name;
            ASSERT_EQ(levels.size(), whole.size()) << name;
            for (std::size_t index = 0; index < levels.size(); ++index)
            {
                // Only the failed level is all zeros; every other level must equal the reference
                // exactly.
                if (index == row.level)
                    EXPECT_EQ(levels[index].pixels, std::vector<std::uint32_t>(levels[index].pixels.size(), 0u))
                        << name << ", level " << index;
                else
                    EXPECT_EQ(levels[index].pixels, whole[index].pixels) << name << ", level " << index;
            }
        }
    }
}

TEST_F(Texture2DD3D7Test, SurfacesAreManagedOnHardwareDevicesAndInMemoryOtherwise)
{
    for (const bool software : {false, true})
    {
        // Manager, render system and window go in that order before the rebuild.
        textures.reset();
        renderSystem.reset();
        window.reset();
        if (software)
            d3d7::testing::FailCall("CreateDevice", d3d7::DDERR_GENERIC);
        Start();
        Texture2D_D3D7* texture = Make("placed", Picture(2, 2, 24, Color(1, 1, 1, 1)));
        const std::vector<Level> levels = Levels(texture);
        ASSERT_FALSE(levels.empty());
        EXPECT_EQ((levels[0].desc.caps.caps2 & d3d7::DDSCAPS2_TEXTUREMANAGE) != 0, !software);
        EXPECT_EQ((levels[0].desc.caps.caps & d3d7::DDSCAPS_SYSTEMMEMORY) != 0, software);
        EXPECT_TRUE(Near(Drawn(texture), Rgb{255, 255, 255}));
    }
}

TEST_F(Texture2DD3D7Test, TheLoadingWorkerMakesTexturesWithoutTouchingGl)
{
    Start();
    // The off-thread GL count is a running total, so only its change counts.
    const std::uint32_t offThread = d3d7::testing::GetOffThreadGlCalls();
    std::atomic<bool> done{false};
    Texture2D* made = nullptr;
    // The worker makes and releases 20 mip-mapped textures, then keeps one, while the main thread
    // keeps presenting.
    std::thread worker([&] {
        // Made and released while the main thread presents.
        for (int i = 0; i < 20; ++i)
            textures->ReleaseTexture(
                Make("passing" + std::to_string(i), Picture(8, 8, 24, Color(1, 0, 0, 1)), nullptr, true));
        made = Make("kept", Picture(8, 8, 24, Color(0.0f, 1.0f, 0.0f, 1.0f)), nullptr, true);
        done = true;
    });
    // The main thread presents until the worker is done. The join below orders the worker's write
    // to made before it is read.
    while (!done)
        renderSystem->SwapBuffers();
    worker.join();
    // No GL call came from the worker, so GL work for new textures must wait for the main thread.
    EXPECT_EQ(d3d7::testing::GetOffThreadGlCalls(), offThread);
    EXPECT_TRUE(Near(Drawn(made), Rgb{0, 255, 0}));
    // Only the kept texture, drawn once, holds a GL texture; the passing ones were released
    // without being drawn.
    EXPECT_EQ(d3d7::testing::GetLiveGlTextureCount(), 1);

    // A texture released off the main thread gives its GL name back at the next scene.
    std::thread release([&] { textures->ReleaseTexture(made); });
    release.join();
    EXPECT_EQ(d3d7::testing::GetOffThreadGlCalls(), offThread);
    // An empty scene on the main thread is enough to give back the name released elsewhere.
    renderSystem->BeginScene();
    renderSystem->EndScene();
    EXPECT_EQ(d3d7::testing::GetLiveGlTextureCount(), 0);

    Drawn(Make("last", Picture(8, 8, 24, Color(0, 0, 1, 1))));
    EXPECT_EQ(d3d7::testing::GetLiveGlTextureCount(), 1);
    // Dropping the manager frees the GL texture of a texture that was never released.
    textures.reset();
    EXPECT_EQ(d3d7::testing::GetLiveGlTextureCount(), 0);
}

TEST_F(Texture2DD3D7Test, PreloadedTexturesDrawWithoutAnUploadAndTheStageKeepsItsTexture)
{
    Start();
    Texture2D_D3D7* red = Make("red", Picture(8, 8, 24, Color(1.0f, 0.0f, 0.0f, 1.0f)));
    Texture2D_D3D7* green = Make("green", Picture(16, 8, 24, Color(0.0f, 1.0f, 0.0f, 1.0f)), nullptr, true);
    Texture2D_D3D7* blue = Make("blue", Picture(8, 8, 24, Color(0.0f, 0.0f, 1.0f, 1.0f)));
    EXPECT_TRUE(Near(Drawn(red), Rgb{255, 0, 0}));
    // Drawing uploads only the texture drawn; the others stay out of GL until drawn or preloaded.
    EXPECT_TRUE(d3d7::testing::IsTextureInGl(red->surface));
    EXPECT_FALSE(d3d7::testing::IsTextureInGl(green->surface));
    EXPECT_FALSE(d3d7::testing::IsTextureInGl(blue->surface));

    const std::uint32_t uploads = d3d7::testing::GetTextureUploadCount();
    textures->PreloadTextures();
    EXPECT_EQ(d3d7::testing::GetTextureUploadCount(), uploads + 2) << "only the two not drawn yet";
    EXPECT_TRUE(d3d7::testing::IsTextureInGl(green->surface));
    EXPECT_TRUE(d3d7::testing::IsTextureInGl(blue->surface));
    // The stage still holds the red texture as far as the device knows, so
    // nothing binds it again: the preload must have left it bound.
    EXPECT_TRUE(Near(Drawn(red), Rgb{255, 0, 0}));
    EXPECT_TRUE(Near(Drawn(green), Rgb{0, 255, 0}));
    EXPECT_TRUE(Near(Drawn(blue), Rgb{0, 0, 255}));
    // A second preload finds every texture in GL and uploads nothing.
    textures->PreloadTextures();
    EXPECT_EQ(d3d7::testing::GetTextureUploadCount(), uploads + 2);
    // What only GL holds now still reads back whole, every level.
    const std::vector<Level> levels = Levels(green);
    ASSERT_EQ(levels.size(), 5u);
    EXPECT_EQ(levels[0].pixels[0] & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(levels[4].pixels[0] & 0xFFFFFFu, 0x00FF00u);

    // Only texture surfaces can be preloaded.
    EXPECT_EQ(renderSystem->d3dDevice->PreLoad(nullptr), d3d7::DDERR_INVALIDPARAMS);
    EXPECT_EQ(renderSystem->d3dDevice->PreLoad(renderSystem->backBuffer), d3d7::DDERR_INVALIDPARAMS);
}

TEST_F(Texture2DD3D7Test, TexturesComeBackAfterAReset)
{
    Start();
    // A file picture of a size the texture does not take, and an opacity file of another size.
    std::unique_ptr<Image> file(Picture(300, 200, 24, Color(0.0f, 1.0f, 0.0f, 1.0f)));
    ASSERT_TRUE(file->Save(&files, "wide.bmp"));
    std::unique_ptr<Image> mask(Picture(10, 30, 8, Color(1.0f, 1.0f, 1.0f, 1.0f)));
    ASSERT_TRUE(mask->Save(&files, "mask.bmp"));
    // No mip-mapping wish, so the file texture has one level.
    auto* fromFile = static_cast<Texture2D_D3D7*>(textures->LoadTexture(false, "wide.bmp", "mask.bmp"));
    Texture2D_D3D7* fromImage = Make("made", Picture(4, 4, 24, Color(1.0f, 0.0f, 0.0f, 1.0f)), nullptr, true);
    EXPECT_TRUE(Near(Drawn(fromFile), Rgb{0, 255, 0}));
    EXPECT_TRUE(Near(Drawn(fromImage), Rgb{255, 0, 0}));
    const std::uint32_t uploads = d3d7::testing::GetTextureUploadCount();
    log.ClearMessages();

    renderSystem->CheckVideoMode();
    renderSystem->Reset(3);
    // The projection is set again after the reset, before anything is drawn.
    UseIdentityProjection();
    EXPECT_TRUE(Entries(1).empty()) << "the size warnings are not repeated";
    EXPECT_TRUE(Entries(2).empty());
    const std::vector<Level> fileLevels = Levels(fromFile);
    ASSERT_EQ(fileLevels.size(), 1u);
    EXPECT_EQ(fileLevels[0].width, 256u);
    EXPECT_EQ(fileLevels[0].height, 256u);
    // Green with full alpha from the white mask.
    EXPECT_EQ(fileLevels[0].pixels[0], 0xFF00FF00u);
    // The 4 x 4 mip-mapped picture gives 4, 2 and 1: three levels.
    EXPECT_EQ(Levels(fromImage).size(), 3u);
    EXPECT_TRUE(Near(Drawn(fromFile), Rgb{0, 255, 0}));
    EXPECT_TRUE(Near(Drawn(fromImage), Rgb{255, 0, 0}));
    EXPECT_GT(d3d7::testing::GetTextureUploadCount(), uploads);
}

TEST_F(Texture2DD3D7Test, DrawnTexturesKeepNoCopyAndLocksReadEveryLevelBack)
{
    Start();
    // 8 x 8 pictures give four levels; the bytes vary with position and salt.
    const auto patterned = [](std::uint32_t bits, std::uint32_t salt) {
        auto* image = new Image;
        image->Create(nullptr, 8, 8, bits);
        const std::size_t size = std::size_t{8} * 8 * (bits / 8);
        for (std::size_t at = 0; at < size; ++at)
            image->GetPixels()[at] = static_cast<std::uint8_t>(at * 37 + salt * 11);
        return image;
    };
    for (const bool opacity : {false, true})
    {
        Texture2D_D3D7* texture = Make(opacity ? "patterned_alpha" : "patterned", patterned(24, 1),
                                       opacity ? patterned(8, 2) : nullptr, true);
        const std::vector<Level> written = Levels(texture);
        ASSERT_EQ(written.size(), 4u);
        // X of an XRGB pixel is no part of the picture.
        const std::uint32_t mask = opacity ? 0xFFFFFFFFu : 0x00FFFFFFu;
        const auto expectLevels = [&](const std::vector<Level>& levels, std::size_t from, const char* when) {
            ASSERT_EQ(levels.size(), written.size()) << when;
            for (std::size_t i = from; i < levels.size(); ++i)
                for (std::size_t at = 0; at < levels[i].pixels.size(); ++at)
                    ASSERT_EQ(levels[i].pixels[at] & mask, written[i].pixels[at] & mask)
                        << when << ", opacity " << opacity << ", level " << i << ", pixel " << at;
        };

        // The sum of pitch times height over every level: the memory that must be freed once the
        // upload is done.
        std::int64_t levelBytes = 0;
        for (const Level& level : written)
            levelBytes += std::int64_t{level.desc.pitch} * level.height;
        const std::int64_t held = d3d7::testing::GetTextureMemoryBytes();
        Drawn(texture);
        EXPECT_EQ(held - d3d7::testing::GetTextureMemoryBytes(), levelBytes)
            << "the upload lets every level's memory go, opacity " << opacity;
        expectLevels(Levels(texture), 0, "read back after the upload");

        // Only the GL thread can read GL: elsewhere the lock is refused as busy.
        Drawn(texture);
        d3d7::DDSURFACEDESC2 locked;
        locked.size = sizeof(locked);
        d3d7::HRESULT offThread = d3d7::DD_OK;
        std::thread([&] { offThread = texture->surface->Lock(nullptr, &locked, d3d7::DDLOCK_WAIT, nullptr); }).join();
        EXPECT_EQ(offThread, d3d7::DDERR_SURFACEBUSY) << opacity;

        // A write-only lock after the upload: the new picture is drawn and the
        // levels below keep theirs.
        ASSERT_EQ(texture->surface->Lock(nullptr, &locked, d3d7::DDLOCK_WAIT | d3d7::DDLOCK_WRITEONLY, nullptr),
                  d3d7::DD_OK);
        for (std::uint32_t y = 0; y < locked.height; ++y)
            for (std::uint32_t x = 0; x < locked.width; ++x)
            {
                const std::uint32_t blue = 0xFF0000FFu;
                std::memcpy(static_cast<std::uint8_t*>(locked.surface) + std::size_t{y} * locked.pitch + x * 4u, &blue,
                            4);
            }
        ASSERT_EQ(texture->surface->Unlock(nullptr), d3d7::DD_OK);
        EXPECT_TRUE(Near(Drawn(texture), Rgb{0, 0, 255})) << opacity;
        // Starts at level 1, since level 0 was just overwritten.
        expectLevels(Levels(texture), 1, "lower levels after the top was written");
    }
}

} // namespace
