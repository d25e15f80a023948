// The device leaves out a blend that cannot change a pixel, and the blended
// fragments of alpha zero where they cannot. Each scene is drawn as the
// device draws it and again with every draw blended as asked, and the two
// targets must match in every byte, alpha included; whether GL blended the
// draw and dropped its clear fragments is checked too. The scenes where
// blending must stay (a translucent texel, vertex alpha 254, another blend
// mode ...) would show a different picture if it were left out, and so
// would those that must keep their clear fragments (one that adds its
// colour, one that writes depth or stencil, shown by a quad drawn behind).

#include "tests/platform/d3d7/D3D7PlatformFixture.h"

#include "platform/d3d7/DeviceTypes.h"
#include "platform/d3d7/testing/SurfaceProbe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

using d3d7::IDirectDrawSurface7;

// The width and height of the offscreen target in pixels; ReadColors of it must return Side * Side
// * 4 bytes.
constexpr std::uint32_t Side = 16;

// The device's texture formats, in the order it offers them.
enum Format : std::size_t
{
    Argb8888,
    Xrgb8888,
    Rgb565,
    Argb1555,
    Argb4444,
    // OpaqueTexel gives this format only the green value, as a single byte.
    Luminance8,
};

// A 4 x 4 texture (halving per level) of varied colours, opaque but for one
// texel of `oddLevel` at (1, 1) when `odd` is given (a whole texel word).
struct TextureSpec
{
    Format format = Xrgb8888;
    // Zero means no odd texel, so a texel word of zero cannot be placed; the clear texel used
    // below is 0x00336699.
    std::uint32_t odd = 0;
    // More than one level makes MakeTexture create a mipmap chain.
    std::uint32_t levels = 1;
    std::uint32_t oddLevel = 0;
};

// One case of the table: the states, vertices and texture of a single quad drawn over the whole
// target. The defaults give a blended quad that multiplies texture alpha by diffuse alpha, with
// source alpha and inverse source alpha as the blend factors.
struct Scene
{
    const char* name;
    TextureSpec texture{};
    // Whether the device must keep blending for its own draw. Check also expects the clear
    // fragments dropped exactly when this is set and clearKept is not.
    bool expectBlended = false;
    std::uint32_t alphaOp = d3d7::D3DTOP_MODULATE;
    std::uint32_t alphaArg1 = d3d7::D3DTA_TEXTURE;
    std::uint32_t alphaArg2 = d3d7::D3DTA_DIFFUSE;
    // Gives each vertex a diffuse colour, which grows the vertex from 32 to 36 bytes.
    bool colored = true;
    // The alpha of one corner; the others are opaque.
    std::uint8_t cornerAlpha = 0xFF;
    std::uint32_t sourceBlend = d3d7::D3DBLEND_SRCALPHA;
    std::uint32_t destinationBlend = d3d7::D3DBLEND_INVSRCALPHA;
    bool blend = true;
    // A blended draw drops its fragments of alpha zero unless this is set.
    bool clearKept = false;
    bool depthTest = false;
    bool depthWrite = true;
    // Stencil 1 written wherever the quad passes.
    bool stencilWrite = false;
    bool lit = false;
    // The alpha of the material's diffuse colour, which matters only when the scene is lit.
    float materialAlpha = 1.0f;
    std::uint32_t diffuseSource = d3d7::D3DMCS_COLOR1;
    // A second stage with this texture, its alpha op set.
    bool secondStage = false;
    TextureSpec second{};
    std::uint32_t secondAlphaOp = d3d7::D3DTOP_DISABLE;
    // The texture eight times across with point mip filtering: two texels a
    // pixel, so level 1 shows.
    bool minified = false;
};

class StandInUnblendedDrawsTest : public corvellan::test::D3D7PlatformFixture
{
protected:
    void SetUp() override
    {
        D3D7PlatformFixture::SetUp();
        // Only the window's device is needed; every scene draws into the separate Side x Side
        // target made below.
        MakeWindowedDevice(64, 64);
        // The callback appends a copy of each format and returns true to ask for the next one. The
        // Format enum then indexes this list.
        device->EnumTextureFormats(
            [](d3d7::DDPIXELFORMAT* format, void* context) {
                static_cast<std::vector<d3d7::DDPIXELFORMAT>*>(context)->push_back(*format);
                return true;
            },
            &formats);
        // MakeTexture indexes formats by the six Format values, so fewer entries would read past
        // the end.
        ASSERT_GE(formats.size(), 6u);
        // A target of its own size draws off the window, into a colour
        // buffer with alpha: what blending does to alpha shows there.
        d3d7::DDSURFACEDESC2 desc = PlainDesc(Side, Side, d3d7::DDSCAPS_OFFSCREENPLAIN | d3d7::DDSCAPS_3DDEVICE);
        ASSERT_EQ(directDraw->CreateSurface(&desc, &target, nullptr), d3d7::DD_OK);
        // 32 bits of depth and 8 of stencil, attached to the target, so that the depth and stencil
        // scenes have buffers to write.
        d3d7::DDSURFACEDESC2 depthDesc = PlainDesc(Side, Side, d3d7::DDSCAPS_ZBUFFER | d3d7::DDSCAPS_VIDEOMEMORY);
        depthDesc.flags |= d3d7::DDSD_PIXELFORMAT;
        depthDesc.pixelFormat.size = sizeof(depthDesc.pixelFormat);
        depthDesc.pixelFormat.flags = d3d7::DDPF_ZBUFFER | d3d7::DDPF_STENCILBUFFER;
        depthDesc.pixelFormat.zBufferBitDepth = 32;
        depthDesc.pixelFormat.stencilBitDepth = 8;
        ASSERT_EQ(directDraw->CreateSurface(&depthDesc, &targetDepth, nullptr), d3d7::DD_OK);
        ASSERT_EQ(target->AddAttachedSurface(targetDepth), d3d7::DD_OK);
        ASSERT_EQ(device->SetRenderTarget(target, 0), d3d7::DD_OK);
        // With culling off, the quad is drawn whatever the winding of its triangles.
        ASSERT_EQ(device->SetRenderState(d3d7::D3DRENDERSTATE_CULLMODE, d3d7::D3DCULL_NONE), d3d7::D3D_OK);
    }

    // Textures are released first. The device is pointed back at the back buffer before target and
    // targetDepth are released, so it no longer renders into them.
    void TearDown() override
    {
        for (IDirectDrawSurface7* texture : textures)
            texture->Release();
        textures.clear();
        if (device)
            device->SetRenderTarget(back, 0);
        ReleaseOne(target);
        ReleaseOne(targetDepth);
        D3D7PlatformFixture::TearDown();
    }

    // x and y run from 0 to 3, so r spans 40 to 220, g 230 to 80 and b 30 to 180, and each fits a
    // byte. At (1, 1) r = 100, g = 180 and b = 80, which gives 0xFF64B450 in ARGB 8888. Each alpha
    // format has all its alpha bits set.
    static std::uint32_t OpaqueTexel(Format format, std::uint32_t x, std::uint32_t y)
    {
        const std::uint32_t r = 40 + 60 * x;
        const std::uint32_t g = 230 - 50 * y;
        const std::uint32_t b = 30 + 25 * (x + y);
        switch (format)
        {
        case Argb8888:
            return 0xFF000000u | r << 16 | g << 8 | b;
        case Xrgb8888:
            // The unused byte is no alpha: zero here.
            return r << 16 | g << 8 | b;
        case Rgb565:
            // The top 5, 6 and 5 bits of r, g and b. At (1, 1) this gives 12 << 11 | 45 << 5 | 10
            // = 0x65AA.
            return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
        case Argb1555:
            return 0x8000u | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
        case Argb4444:
            return 0xF000u | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
        default:
            return g;
        }
    }

    IDirectDrawSurface7* MakeTexture(const TextureSpec& spec)
    {
        d3d7::DDSURFACEDESC2 desc = PlainDesc(4, 4, d3d7::DDSCAPS_TEXTURE);
        desc.flags |= d3d7::DDSD_PIXELFORMAT;
        desc.pixelFormat = formats[spec.format];
        // A chain of levels must be created as a complex mipmap surface with its level count
        // given.
        if (spec.levels > 1)
        {
            desc.caps.caps |= d3d7::DDSCAPS_MIPMAP | d3d7::DDSCAPS_COMPLEX;
            desc.flags |= d3d7::DDSD_MIPMAPCOUNT;
            desc.mipMapCount = spec.levels;
        }
        IDirectDrawSurface7* texture = nullptr;
        // EXPECT rather than ASSERT, so the function can still return a value, nullptr on failure.
        EXPECT_EQ(directDraw->CreateSurface(&desc, &texture, nullptr), d3d7::DD_OK);
        if (!texture)
            return nullptr;
        // Only the top surface is kept for TearDown to release; the lower levels belong to its
        // chain.
        textures.push_back(texture);
        IDirectDrawSurface7* level = texture;
        // Fills each level in turn, then moves to the attached mip level below it. The loop ends
        // after spec.levels levels, or earlier if no further level is found.
        for (std::uint32_t index = 0; index < spec.levels && level; ++index)
        {
            Fill(level, spec, index);
            d3d7::DDSCAPS2 caps;
            caps.caps = d3d7::DDSCAPS_TEXTURE | d3d7::DDSCAPS_MIPMAP;
            IDirectDrawSurface7* next = nullptr;
            // Looks for another level only while one is still expected; otherwise next stays null
            // and the loop ends.
            if (index + 1 < spec.levels && level->GetAttachedSurface(&caps, &next) == d3d7::DD_OK)
                next->Release();
            level = next;
        }
        return texture;
    }

    void Fill(IDirectDrawSurface7* level, const TextureSpec& spec, std::uint32_t index)
    {
        d3d7::DDSURFACEDESC2 locked;
        locked.size = sizeof(locked);
        ASSERT_EQ(level->Lock(nullptr, &locked, d3d7::DDLOCK_WAIT | d3d7::DDLOCK_WRITEONLY, nullptr), d3d7::DD_OK);
        // 4 bytes for the 32-bit formats, 2 for the 16-bit ones and 1 for luminance.
        const std::uint32_t bytes = locked.pixelFormat.rgbBitCount / 8;
        for (std::uint32_t y = 0; y < locked.height; ++y)
            for (std::uint32_t x = 0; x < locked.width; ++x)
            {
                // The odd texel goes only at (1, 1) of oddLevel. On level 1, which is 2 x 2, that
                // is the bottom-right texel.
                const bool odd = spec.odd != 0 && index == spec.oddLevel && x == 1 && y == 1;
                const std::uint32_t texel = odd ? spec.odd : OpaqueTexel(spec.format, x, y);
                // Rows are stepped by the locked pitch. Only `bytes` bytes of the 32-bit texel
                // word are copied, so the 16-bit and 8-bit formats take its first bytes.
                std::memcpy(static_cast<std::uint8_t*>(locked.surface) + y * locked.pitch + x * bytes, &texel, bytes);
            }
        ASSERT_EQ(level->Unlock(nullptr), d3d7::DD_OK);
    }

    // Cleared to a colour with alpha, then the scene's quad over the whole
    // target, and where it writes depth or stencil an opaque quad behind it
    // that shows where it did not; what the target holds after, and how GL
    // drew the scene's quad.
    std::vector<std::uint8_t> Draw(const Scene& scene, IDirectDrawSurface7* texture, IDirectDrawSurface7* second,
                                   d3d7::testing::DrawRecord& record)
    {
        // The clear colour has alpha 0x60, so a blend that changes alpha leaves a value other than
        // 0x60 or 0xFF. Depth is cleared to 1.0 and stencil to 0.
        EXPECT_EQ(device->Clear(0, nullptr, d3d7::D3DCLEAR_TARGET | d3d7::D3DCLEAR_ZBUFFER | d3d7::D3DCLEAR_STENCIL,
                                0x60108FE0u, 1.0f, 0),
                  d3d7::D3D_OK);
        // Each failing call reports its state number, to show which setting the device refused.
        const auto set = [&](std::uint32_t state, std::uint32_t value) {
            EXPECT_EQ(device->SetRenderState(state, value), d3d7::D3D_OK) << state;
        };
        const auto stage = [&](std::uint32_t index, std::uint32_t state, std::uint32_t value) {
            EXPECT_EQ(device->SetTextureStageState(index, state, value), d3d7::D3D_OK) << index << " " << state;
        };
        set(d3d7::D3DRENDERSTATE_ALPHABLENDENABLE, scene.blend ? 1 : 0);
        set(d3d7::D3DRENDERSTATE_SRCBLEND, scene.sourceBlend);
        set(d3d7::D3DRENDERSTATE_DESTBLEND, scene.destinationBlend);
        set(d3d7::D3DRENDERSTATE_LIGHTING, scene.lit ? 1 : 0);
        set(d3d7::D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, scene.diffuseSource);
        set(d3d7::D3DRENDERSTATE_ZENABLE, scene.depthTest ? d3d7::D3DZB_TRUE : d3d7::D3DZB_FALSE);
        set(d3d7::D3DRENDERSTATE_ZWRITEENABLE, scene.depthWrite ? 1 : 0);
        set(d3d7::D3DRENDERSTATE_STENCILENABLE, scene.stencilWrite ? 1 : 0);
        set(d3d7::D3DRENDERSTATE_STENCILFUNC, d3d7::D3DCMP_ALWAYS);
        set(d3d7::D3DRENDERSTATE_STENCILREF, 1);
        set(d3d7::D3DRENDERSTATE_STENCILPASS, d3d7::D3DSTENCILOP_REPLACE);
        d3d7::D3DMATERIAL7 material;
        // This alpha becomes the lit diffuse alpha only when the diffuse source is the material,
        // or when the vertices carry no colour.
        material.diffuse = d3d7::D3DCOLORVALUE{0.8f, 0.5f, 0.2f, scene.materialAlpha};
        material.emissive = d3d7::D3DCOLORVALUE{0.3f, 0.6f, 0.1f, 0.0f};
        EXPECT_EQ(device->SetMaterial(&material), d3d7::D3D_OK);
        EXPECT_EQ(device->SetTexture(0, texture), d3d7::D3D_OK);
        stage(0, d3d7::D3DTSS_ALPHAOP, scene.alphaOp);
        stage(0, d3d7::D3DTSS_ALPHAARG1, scene.alphaArg1);
        stage(0, d3d7::D3DTSS_ALPHAARG2, scene.alphaArg2);
        const std::uint32_t point = d3d7::D3DTFN_POINT;
        stage(0, d3d7::D3DTSS_MAGFILTER, d3d7::D3DTFG_POINT);
        stage(0, d3d7::D3DTSS_MINFILTER, point);
        stage(0, d3d7::D3DTSS_MIPFILTER, scene.minified ? d3d7::D3DTFP_POINT : d3d7::D3DTFP_NONE);
        // second may be null; stage 1's colour op is then disabled, so the stage adds nothing.
        EXPECT_EQ(device->SetTexture(1, second), d3d7::D3D_OK);
        stage(1, d3d7::D3DTSS_COLOROP, second ? d3d7::D3DTOP_MODULATE : d3d7::D3DTOP_DISABLE);
        stage(1, d3d7::D3DTSS_ALPHAOP, scene.secondAlphaOp);
        stage(1, d3d7::D3DTSS_ALPHAARG1, d3d7::D3DTA_TEXTURE);
        stage(1, d3d7::D3DTSS_ALPHAARG2, d3d7::D3DTA_CURRENT);
        stage(1, d3d7::D3DTSS_MAGFILTER, d3d7::D3DTFG_POINT);
        stage(1, d3d7::D3DTSS_MINFILTER, point);

        // Four texels across the target, or 32, minified.
        const float repeat = scene.minified ? 8.0f : 1.0f;
        const float corners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
        // Vertex 0 is the bottom left in clip space and gets v = repeat, so row 0 of the texture
        // appears at the top of the target.
        const float uv[4][2] = {{0.0f, repeat}, {repeat, repeat}, {repeat, 0.0f}, {0.0f, 0.0f}};
        // Position (12 bytes), normal (12) and texture coordinates (8) make 32 bytes; a diffuse
        // colour adds 4 at offset 24.
        const std::uint32_t stride = scene.colored ? 36 : 32;
        std::vector<std::uint8_t> vertices(4 * stride, 0);
        // Rewrites only z, at byte 8 of each vertex, so the same vertices can draw the quad
        // behind.
        const auto place = [&](float z) {
            for (std::uint32_t i = 0; i < 4; ++i)
                std::memcpy(vertices.data() + i * stride + 8, &z, 4);
        };
        for (std::uint32_t i = 0; i < 4; ++i)
        {
            std::uint8_t* vertex = vertices.data() + i * stride;
            const float position[3] = {corners[i][0], corners[i][1], 0.5f};
            const float normal[3] = {0.0f, 0.0f, -1.0f};
            std::memcpy(vertex, position, 12);
            std::memcpy(vertex + 12, normal, 12);
            if (scene.colored)
            {
                // Only vertex 2, the top right at (1, 1), takes cornerAlpha, so that alpha is
                // interpolated over part of the quad.
                const std::uint32_t alpha = i == 2 ? scene.cornerAlpha : 0xFFu;
                const std::uint32_t color = alpha << 24 | 0xE0C0A0u;
                std::memcpy(vertex + 24, &color, 4);
            }
            // The texture coordinates are always the last 8 bytes of the vertex, whichever layout
            // is used.
            std::memcpy(vertex + stride - 8, uv[i], 8);
        }
        // Two triangles, 0-1-2 and 0-2-3, cover the whole quad.
        std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        const std::uint32_t fvf =
            d3d7::D3DFVF_XYZ | d3d7::D3DFVF_NORMAL | d3d7::D3DFVF_TEX1 | (scene.colored ? d3d7::D3DFVF_DIFFUSE : 0u);
        EXPECT_EQ(device->DrawIndexedPrimitive(d3d7::D3DPT_TRIANGLELIST, fvf, vertices.data(), 4, indices, 6, 0),
                  d3d7::D3D_OK);
        // Recorded right after the scene's quad, before any quad behind it can replace the record.
        record = d3d7::testing::GetLastDraw();
        // The quad behind is drawn unblended, untextured and at z 0.9, keeping the scene's depth
        // and stencil enables. Where the scene's quad wrote depth 0.5 or stencil 1, this quad is
        // hidden. Where a dropped fragment left them cleared, it shows, so a wrongly dropped
        // fragment changes the picture.
        if ((scene.depthTest && scene.depthWrite) || scene.stencilWrite)
        {
            set(d3d7::D3DRENDERSTATE_ALPHABLENDENABLE, 0);
            set(d3d7::D3DRENDERSTATE_STENCILFUNC, d3d7::D3DCMP_EQUAL);
            set(d3d7::D3DRENDERSTATE_STENCILREF, 0);
            EXPECT_EQ(device->SetTexture(0, nullptr), d3d7::D3D_OK);
            EXPECT_EQ(device->SetTexture(1, nullptr), d3d7::D3D_OK);
            place(0.9f);
            EXPECT_EQ(device->DrawIndexedPrimitive(d3d7::D3DPT_TRIANGLELIST, fvf, vertices.data(), 4, indices, 6, 0),
                      d3d7::D3D_OK);
        }
        return d3d7::testing::ReadColors(target);
    }

    // The scene as the device draws it must be the scene blended as asked.
    void Check(const Scene& scene, IDirectDrawSurface7* texture, IDirectDrawSurface7* second)
    {
        SCOPED_TRACE(scene.name);
        d3d7::testing::DrawRecord asDrawn;
        const std::vector<std::uint8_t> drawn = Draw(scene, texture, second, asDrawn);
        // For the reference draw, the device blends every draw as its states ask and drops no
        // fragment. It is switched back so that later draws take the device's own choice.
        d3d7::testing::BlendEveryDraw(true);
        d3d7::testing::DrawRecord plainRecord;
        const std::vector<std::uint8_t> plain = Draw(scene, texture, second, plainRecord);
        d3d7::testing::BlendEveryDraw(false);
        ASSERT_EQ(drawn.size(), std::size_t{Side} * Side * 4);
        EXPECT_EQ(asDrawn.blended, scene.expectBlended);
        // Clear fragments may be dropped only from a draw that stays blended and does not need
        // them for its colour, depth or stencil.
        EXPECT_EQ(asDrawn.clearDropped, scene.expectBlended && !scene.clearKept);
        // The reference draw blends exactly when the scene turns blending on.
        EXPECT_EQ(plainRecord.blended, scene.blend);
        EXPECT_FALSE(plainRecord.clearDropped);
        EXPECT_TRUE(drawn == plain) << "the picture changed where the blend or a fragment was left out";
        if (scene.expectBlended && scene.blend)
        {
            // The scene is a true trap: unblended, its picture differs.
            Scene unblended = scene;
            unblended.blend = false;
            d3d7::testing::DrawRecord ignored;
            // Compared with the reference picture; if the unblended picture matched, the scene
            // could not show a blend left out by mistake.
            EXPECT_FALSE(Draw(unblended, texture, second, ignored) == plain) << "the scene cannot tell";
        }
    }

    // Indexed by Format; filled in SetUp in the order the device offers the formats.
    std::vector<d3d7::DDPIXELFORMAT> formats;
    // Every texture MakeTexture creates stays here until TearDown releases it.
    std::vector<IDirectDrawSurface7*> textures;
    IDirectDrawSurface7* target = nullptr;
    IDirectDrawSurface7* targetDepth = nullptr;
};

TEST_F(StandInUnblendedDrawsTest, ABlendIsLeftOutOnlyWhereItCannotChangeAPixel)
{
    ASSERT_EQ(d3d7::testing::ReadColor(target, 0, 0).a, 0xFF) << "a new target is opaque black";
    // A target cleared to alpha 0x60 must still read 0x60, or no scene could show what blending
    // does to alpha.
    ASSERT_EQ(device->Clear(0, nullptr, d3d7::D3DCLEAR_TARGET, 0x60000000u, 1.0f, 0), d3d7::D3D_OK);
    ASSERT_EQ(d3d7::testing::ReadColor(target, 0, 0).a, 0x60) << "the target keeps alpha";

    const TextureSpec rgb{.format = Xrgb8888};
    const TextureSpec opaqueArgb{.format = Argb8888};
    // A texel of alpha 0x7F at (1, 1), with every other texel opaque.
    const TextureSpec translucentArgb{.format = Argb8888, .odd = 0x7F336699u};
    const TextureSpec clearArgb{.format = Argb8888, .odd = 0x00336699u};
    // A blend can be left out only where every source alpha is 0xFF and the factors then give the
    // source colour alone. Under ONE and ZERO the source passes whatever its alpha. With source
    // alpha and ONE, the destination is added even under opaque alpha. In ARGB 1555, 0x1234 has
    // its top bit clear, so its alpha is 0; in ARGB 4444, 0xE123 has alpha 14.
    const Scene scenes[] = {
        {.name = "an RGB texture, opaque colours", .texture = rgb},
        {.name = "an ARGB texture with every texel opaque", .texture = opaqueArgb},
        {.name = "an ARGB texture with one texel of alpha 0x7F", .texture = translucentArgb, .expectBlended = true},
        {.name = "an ARGB texel of alpha 0xFE",
         .texture = {.format = Argb8888, .odd = 0xFE336699u},
         .expectBlended = true},
        {.name = "a corner of alpha 254", .texture = rgb, .expectBlended = true, .cornerAlpha = 0xFE},
        {.name = "no vertex colours: opaque white", .texture = opaqueArgb, .colored = false},
        {.name = "RGB 565", .texture = {.format = Rgb565}},
        {.name = "ARGB 1555, every alpha bit set", .texture = {.format = Argb1555}},
        {.name = "ARGB 1555, one clear", .texture = {.format = Argb1555, .odd = 0x1234u}, .expectBlended = true},
        {.name = "ARGB 4444, every alpha 15", .texture = {.format = Argb4444}},
        {.name = "ARGB 4444, one alpha 14", .texture = {.format = Argb4444, .odd = 0xE123u}, .expectBlended = true},
        {.name = "luminance", .texture = {.format = Luminance8}},
        {.name = "one plus one",
         .texture = rgb,
         .expectBlended = true,
         .sourceBlend = d3d7::D3DBLEND_ONE,
         .destinationBlend = d3d7::D3DBLEND_ONE,
         .clearKept = true},
        {.name = "source colour",
         .texture = rgb,
         .expectBlended = true,
         .sourceBlend = d3d7::D3DBLEND_SRCCOLOR,
         .destinationBlend = d3d7::D3DBLEND_INVSRCCOLOR,
         .clearKept = true},
        {.name = "source alpha plus the destination",
         .texture = rgb,
         .expectBlended = true,
         .destinationBlend = d3d7::D3DBLEND_ONE},
        {.name = "destination alpha",
         .texture = rgb,
         .expectBlended = true,
         .sourceBlend = d3d7::D3DBLEND_DESTALPHA,
         .destinationBlend = d3d7::D3DBLEND_INVDESTALPHA,
         .clearKept = true},
        {.name = "a texel of alpha zero", .texture = clearArgb, .expectBlended = true},
        {.name = "a corner of alpha zero", .texture = rgb, .expectBlended = true, .cornerAlpha = 0x00},
        {.name = "a texel of alpha zero plus the destination",
         .texture = clearArgb,
         .expectBlended = true,
         .destinationBlend = d3d7::D3DBLEND_ONE},
        {.name = "a texel of alpha zero, premultiplied: its colour still adds",
         .texture = clearArgb,
         .expectBlended = true,
         .sourceBlend = d3d7::D3DBLEND_ONE,
         .destinationBlend = d3d7::D3DBLEND_INVSRCALPHA,
         .clearKept = true},
        {.name = "a texel of alpha zero, depth tested and written",
         .texture = clearArgb,
         .expectBlended = true,
         .clearKept = true,
         .depthTest = true},
        {.name = "a texel of alpha zero, depth tested only",
         .texture = clearArgb,
         .expectBlended = true,
         .depthTest = true,
         .depthWrite = false},
        {.name = "a texel of alpha zero, depth written with the test off",
         .texture = clearArgb,
         .expectBlended = true,
         .depthTest = false},
        {.name = "a texel of alpha zero, stencil written",
         .texture = clearArgb,
         .expectBlended = true,
         .clearKept = true,
         .stencilWrite = true},
        {.name = "premultiplied, opaque",
         .texture = rgb,
         .sourceBlend = d3d7::D3DBLEND_ONE,
         .destinationBlend = d3d7::D3DBLEND_INVSRCALPHA},
        {.name = "one and zero take the source whatever its alpha",
         .texture = translucentArgb,
         .cornerAlpha = 0x40,
         .sourceBlend = d3d7::D3DBLEND_ONE,
         .destinationBlend = d3d7::D3DBLEND_ZERO},
        {.name = "alpha from the colours alone", .texture = translucentArgb, .alphaOp = d3d7::D3DTOP_SELECTARG2},
        {.name = "alpha from the colours alone, a corner translucent",
         .texture = opaqueArgb,
         .expectBlended = true,
         .alphaOp = d3d7::D3DTOP_SELECTARG2,
         .cornerAlpha = 0x40},
        {.name = "alpha from the texture alone",
         .texture = rgb,
         .alphaOp = d3d7::D3DTOP_SELECTARG1,
         .cornerAlpha = 0x40},
        {.name = "alpha from the texture alone, a texel translucent",
         .texture = translucentArgb,
         .expectBlended = true,
         .alphaOp = d3d7::D3DTOP_SELECTARG1},
        {.name = "a second stage's translucent texture in the alpha",
         .texture = rgb,
         .expectBlended = true,
         .secondStage = true,
         .second = translucentArgb,
         .secondAlphaOp = d3d7::D3DTOP_MODULATE},
        {.name = "a second stage that leaves the alpha",
         .texture = rgb,
         .secondStage = true,
         .second = translucentArgb,
         .secondAlphaOp = d3d7::D3DTOP_DISABLE},
        {.name = "lit, the material opaque", .texture = rgb, .colored = false, .lit = true},
        {.name = "lit, the material translucent",
         .texture = rgb,
         .expectBlended = true,
         .colored = false,
         .lit = true,
         .materialAlpha = 0.5f},
        {.name = "lit, the colours as diffuse, opaque", .texture = rgb, .lit = true, .materialAlpha = 0.5f},
        {.name = "lit, the colours as diffuse, a corner translucent",
         .texture = rgb,
         .expectBlended = true,
         .cornerAlpha = 0x80,
         .lit = true},
        {.name = "lit, the material as diffuse though the colours are opaque",
         .texture = rgb,
         .expectBlended = true,
         .lit = true,
         .materialAlpha = 0.5f,
         .diffuseSource = d3d7::D3DMCS_MATERIAL},
        {.name = "a translucent texel on the level drawn, minified",
         .texture = {.format = Argb8888, .odd = 0x20336699u, .levels = 2, .oddLevel = 1},
         .expectBlended = true,
         .minified = true},
        {.name = "every level opaque, minified", .texture = {.format = Argb8888, .levels = 2}, .minified = true},
        {.name = "blending off", .texture = translucentArgb, .blend = false},
    };
    // Each scene makes its own textures, so a texture changed by one scene cannot affect the next.
    for (const Scene& scene : scenes)
    {
        IDirectDrawSurface7* texture = MakeTexture(scene.texture);
        // A second texture only for the scenes that use stage 1.
        IDirectDrawSurface7* second = scene.secondStage ? MakeTexture(scene.second) : nullptr;
        Check(scene, texture, second);
    }
}

// Decided on what GL holds: a texture written after a draw is judged again
// at its next draw, whether locked or copied into.
TEST_F(StandInUnblendedDrawsTest, ATextureWrittenAfterADrawIsJudgedAgain)
{
    // Opaque ARGB texels, so the first check expects the blend left out.
    const Scene scene{.name = "written", .texture = {.format = Argb8888}};
    IDirectDrawSurface7* texture = MakeTexture(scene.texture);
    ASSERT_NE(texture, nullptr);
    Check(scene, texture, nullptr);

    Scene translucent = scene;
    translucent.name = "one texel locked and made translucent";
    // Alpha 0x10 at (1, 1): once that texel is written, the same texture must be blended.
    translucent.texture.odd = 0x10FFFFFFu;
    translucent.expectBlended = true;
    // Writes level 0 again through a lock after the texture has been drawn.
    Fill(texture, translucent.texture, 0);
    Check(translucent, texture, nullptr);

    Scene copied = scene;
    copied.name = "copied into from an opaque texture";
    IDirectDrawSurface7* opaque = MakeTexture(scene.texture);
    // Copying from an opaque texture makes every texel opaque again, so the blend can be left out
    // once more.
    ASSERT_EQ(texture->Blt(nullptr, opaque, nullptr, d3d7::DDBLT_WAIT, nullptr), d3d7::DD_OK);
    Check(copied, texture, nullptr);

    Scene copiedTranslucent = translucent;
    copiedTranslucent.name = "copied into from a translucent texture";
    IDirectDrawSurface7* source = MakeTexture(translucent.texture);
    // Copying from a texture with the translucent texel requires blending again.
    ASSERT_EQ(texture->Blt(nullptr, source, nullptr, d3d7::DDBLT_WAIT, nullptr), d3d7::DD_OK);
    Check(copiedTranslucent, texture, nullptr);
}

} // namespace
