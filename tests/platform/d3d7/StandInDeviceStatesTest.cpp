/*
 * Checks what the platform's Direct3D 7 device and DirectDraw surfaces accept from the engine and
 * what they give back. The tests cover the render, stage and transform states the device refuses
 * and those it starts with, and how many lights can be on at once. They cover the seven texture
 * formats and the mip chains, copies and locks made with them. They cover how much heap preloaded
 * chains hold, how lazily backed texture levels read back, and which indexed draws are taken. Each
 * test first builds a 64x64 windowed device through the fixture and then calls device and
 * directDraw directly; the fixture releases them afterwards.
 */
#include "tests/platform/d3d7/D3D7PlatformFixture.h"

#include "platform/d3d7/DeviceTypes.h"
#include "tests/support/common/AddressSanitizer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <malloc.h>
#include <vector>

#ifdef CORVELLAN_ADDRESS_SANITIZER
#include <sanitizer/allocator_interface.h>
#endif

namespace
{

// Bytes the process's heap hands out now, the GL driver's included: the
// sanitizer's allocator keeps its own count, the C library's is in mallinfo2.
std::size_t LiveHeapBytes()
{
#ifdef CORVELLAN_ADDRESS_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    // uordblks counts bytes in use in the arenas and hblkhd counts bytes in mmapped blocks; large
    // blocks such as a 2 MiB texture level usually come from mmap, so both fields are needed.
    return info.uordblks + info.hblkhd;
#endif
}

// Adds a texture description builder and the device's format list to the fixture; both need
// MakeWindowedDevice to have run first.
class StandInDeviceStatesTest : public corvellan::test::D3D7PlatformFixture
{
protected:
    // Builds on PlainDesc with the texture cap and an explicit format; callers add the MIPMAP and
    // COMPLEX caps for a chain, or SYSTEMMEMORY for a staging copy.
    d3d7::DDSURFACEDESC2 TextureDesc(std::uint32_t width, std::uint32_t height, const d3d7::DDPIXELFORMAT& format)
    {
        d3d7::DDSURFACEDESC2 desc = PlainDesc(width, height, d3d7::DDSCAPS_TEXTURE);
        desc.flags |= d3d7::DDSD_PIXELFORMAT;
        desc.pixelFormat = format;
        return desc;
    }

    std::vector<d3d7::DDPIXELFORMAT> Formats()
    {
        std::vector<d3d7::DDPIXELFORMAT> formats;
        // The callback appends each format to the vector passed as context and returns true so
        // that enumeration goes on; the tests index the result by position, so its order matters.
        device->EnumTextureFormats(
            [](d3d7::DDPIXELFORMAT* format, void* context) {
                static_cast<std::vector<d3d7::DDPIXELFORMAT>*>(context)->push_back(*format);
                return true;
            },
            &formats);
        return formats;
    }
};

TEST_F(StandInDeviceStatesTest, StatesOutsideTheEnginesSetAreRefused)
{
    MakeWindowedDevice(64, 64);
    const struct
    {
        std::uint32_t state;
        std::uint32_t value;
    } refusedRenderStates[] = {
        {8, 2},                            // FILLMODE: not one the engine sets
        {d3d7::D3DRENDERSTATE_ZENABLE, 2}, // w-buffering
        {d3d7::D3DRENDERSTATE_DESTBLEND, d3d7::D3DBLEND_SRCALPHASAT},
        {d3d7::D3DRENDERSTATE_SRCBLEND, 12},
        {d3d7::D3DRENDERSTATE_CULLMODE, 0},
        {d3d7::D3DRENDERSTATE_ZFUNC, 9},
        {d3d7::D3DRENDERSTATE_STENCILPASS, 9},
    };
    // Each row must be refused outright rather than silently ignored; the state number is printed
    // with any failure.
    for (const auto& row : refusedRenderStates)
        EXPECT_EQ(device->SetRenderState(row.state, row.value), d3d7::DDERR_INVALIDPARAMS) << row.state;
    const struct
    {
        std::uint32_t stage;
        std::uint32_t state;
        std::uint32_t value;
    } refusedStageStates[] = {
        {0, d3d7::D3DTSS_COLORARG1, d3d7::D3DTA_DIFFUSE},
        {0, d3d7::D3DTSS_ADDRESSU, 2},  // mirror
        {0, d3d7::D3DTSS_MAGFILTER, 3}, // cubic
        {0, d3d7::D3DTSS_TEXCOORDINDEX, 1},
        {0, d3d7::D3DTSS_MAXANISOTROPY, 0},
        {99, d3d7::D3DTSS_COLOROP, d3d7::D3DTOP_MODULATE},
    };
    for (const auto& row : refusedStageStates)
        EXPECT_EQ(device->SetTextureStageState(row.stage, row.state, row.value), d3d7::DDERR_INVALIDPARAMS)
            << row.state;
    d3d7::D3DMATRIX matrix;
    // Transform state 4 lies outside the accepted set, and a null matrix is refused even for the
    // world transform.
    EXPECT_EQ(device->SetTransform(4, &matrix), d3d7::DDERR_INVALIDPARAMS);
    EXPECT_EQ(device->SetTransform(d3d7::D3DTRANSFORMSTATE_WORLD, nullptr), d3d7::DDERR_INVALIDPARAMS);
    std::uint32_t value = 0;
    // The getter refuses the same unknown state that the setter refused.
    EXPECT_EQ(device->GetRenderState(8, &value), d3d7::DDERR_INVALIDPARAMS);

    // What the device starts with: Direct3D's own defaults.
    ASSERT_EQ(device->GetRenderState(d3d7::D3DRENDERSTATE_CULLMODE, &value), d3d7::D3D_OK);
    EXPECT_EQ(value, d3d7::D3DCULL_CCW);
    ASSERT_EQ(device->GetRenderState(d3d7::D3DRENDERSTATE_LIGHTING, &value), d3d7::D3D_OK);
    EXPECT_EQ(value, 1u);
    // Stage 1 starts disabled, so only stage 0 takes part until a stage is set.
    ASSERT_EQ(device->GetTextureStageState(1, d3d7::D3DTSS_COLOROP, &value), d3d7::D3D_OK);
    EXPECT_EQ(value, d3d7::D3DTOP_DISABLE);
    ASSERT_EQ(device->GetTextureStageState(0, d3d7::D3DTSS_ALPHAOP, &value), d3d7::D3D_OK);
    EXPECT_EQ(value, d3d7::D3DTOP_SELECTARG1);
}

TEST_F(StandInDeviceStatesTest, LightsNeedATypeAndAFreeGlLight)
{
    MakeWindowedDevice(64, 64);
    d3d7::D3DLIGHT7 light;
    EXPECT_EQ(device->SetLight(0, &light), d3d7::DDERR_INVALIDPARAMS) << "type 0";
    light.type = d3d7::D3DLIGHT_POINT;
    // Light indices need not lie below 8: eight sparse indices, 0, 10 and so on up to 70, are all
    // set and switched on, which uses every light the device can have on at once.
    for (std::uint32_t index = 0; index < 8; ++index)
    {
        ASSERT_EQ(device->SetLight(index * 10, &light), d3d7::D3D_OK);
        ASSERT_EQ(device->LightEnable(index * 10, true), d3d7::D3D_OK);
    }
    // A ninth light is refused while eight are on; enabling light 0 again takes no new slot;
    // switching 0 off frees one, so index 100 then succeeds.
    EXPECT_EQ(device->LightEnable(100, true), d3d7::DDERR_INVALIDPARAMS);
    EXPECT_EQ(device->LightEnable(0, true), d3d7::D3D_OK) << "already on";
    EXPECT_EQ(device->LightEnable(0, false), d3d7::D3D_OK);
    EXPECT_EQ(device->LightEnable(100, true), d3d7::D3D_OK);
    d3d7::D3DLIGHT7 read;
    EXPECT_EQ(device->GetLight(100, &read), d3d7::D3D_OK);
    EXPECT_EQ(read.type, d3d7::D3DLIGHT_DIRECTIONAL) << "a light enabled unset is the default one";
    // Index 5 was never set or enabled, so reading it is refused.
    EXPECT_EQ(device->GetLight(5, &read), d3d7::DDERR_INVALIDPARAMS);
}

TEST_F(StandInDeviceStatesTest, TextureFormatsAndTextureSurfaces)
{
    MakeWindowedDevice(64, 64);
    const std::vector<d3d7::DDPIXELFORMAT> formats = Formats();
    // Seven formats in a fixed order: 32-bit with an 8-bit alpha, 32-bit without alpha, 16-bit
    // with 5-6-5 colour, 16-bit with 1-bit alpha, 16-bit with 4-bit alpha, luminance, and FourCC.
    ASSERT_EQ(formats.size(), 7u);
    EXPECT_EQ(formats[0].alphaMask, 0xFF000000u);
    EXPECT_EQ(formats[1].alphaMask, 0u);
    EXPECT_EQ(formats[1].rgbBitCount, 32u);
    EXPECT_EQ(formats[2].redMask, 0xF800u);
    EXPECT_EQ(formats[3].alphaMask, 0x8000u);
    EXPECT_EQ(formats[4].alphaMask, 0xF000u);
    EXPECT_TRUE(formats[5].flags & d3d7::DDPF_LUMINANCE);
    EXPECT_TRUE(formats[6].flags & d3d7::DDPF_FOURCC);

    // A full chain by default; the count asked for otherwise; FourCC refused.
    d3d7::DDSURFACEDESC2 desc = TextureDesc(16, 4, formats[0]);
    // With no mip count given, a 16x4 chain halves its width down to 1, giving widths 16, 8, 4, 2
    // and 1, which makes five levels.
    desc.caps.caps |= d3d7::DDSCAPS_MIPMAP | d3d7::DDSCAPS_COMPLEX;
    d3d7::IDirectDrawSurface7* chain = nullptr;
    ASSERT_EQ(directDraw->CreateSurface(&desc, &chain, nullptr), d3d7::DD_OK);
    std::vector<std::uint32_t> widths;
    for (d3d7::IDirectDrawSurface7* level = chain; level;)
    {
        widths.push_back(level->GetDesc().width);
        d3d7::DDSCAPS2 caps;
        caps.caps = d3d7::DDSCAPS_TEXTURE | d3d7::DDSCAPS_MIPMAP;
        d3d7::IDirectDrawSurface7* next = nullptr;
        if (level->GetAttachedSurface(&caps, &next) != d3d7::DD_OK)
            break;
        // GetAttachedSurface adds a reference, which is dropped at once; the walk relies on the
        // chain keeping the level alive.
        next->Release();
        level = next;
    }
    EXPECT_EQ(widths, (std::vector<std::uint32_t>{16, 8, 4, 2, 1}));
    desc.flags |= d3d7::DDSD_MIPMAPCOUNT;
    // Six levels are one more than a 16-wide chain can have, so the description is refused.
    desc.mipMapCount = 6;
    d3d7::IDirectDrawSurface7* refused = nullptr;
    EXPECT_EQ(directDraw->CreateSurface(&desc, &refused, nullptr), d3d7::DDERR_INVALIDPARAMS);
    d3d7::DDSURFACEDESC2 compressed = TextureDesc(4, 4, formats[6]);
    EXPECT_EQ(directDraw->CreateSurface(&compressed, &refused, nullptr), d3d7::DDERR_INVALIDPIXELFORMAT);

    // Filled through a staging surface of the same format; a plain surface is no texture.
    d3d7::DDSURFACEDESC2 stagingDesc = TextureDesc(16, 4, formats[0]);
    stagingDesc.caps.caps |= d3d7::DDSCAPS_SYSTEMMEMORY;
    d3d7::IDirectDrawSurface7* staging = nullptr;
    ASSERT_EQ(directDraw->CreateSurface(&stagingDesc, &staging, nullptr), d3d7::DD_OK);
    d3d7::IDirectDrawSurface7* small = nullptr;
    d3d7::DDSURFACEDESC2 smallDesc = TextureDesc(8, 4, formats[0]);
    ASSERT_EQ(directDraw->CreateSurface(&smallDesc, &small, nullptr), d3d7::DD_OK);
    EXPECT_EQ(chain->Blt(nullptr, staging, nullptr, d3d7::DDBLT_WAIT, nullptr), d3d7::DD_OK);
    // Whole-surface copies need equal sizes: an 8x4 source into the 16x4 top level is refused.
    EXPECT_EQ(chain->Blt(nullptr, small, nullptr, d3d7::DDBLT_WAIT, nullptr), d3d7::DDERR_INVALIDRECT);
    EXPECT_EQ(device->SetTexture(0, chain), d3d7::D3D_OK);
    EXPECT_EQ(device->SetTexture(0, back), d3d7::DDERR_INVALIDSURFACETYPE);
    // The device holds the texture while it is set.
    EXPECT_EQ(chain->Release(), 1u);
    // After the release above only the device held the chain, so unsetting the texture drops its
    // last reference.
    EXPECT_EQ(device->SetTexture(0, nullptr), d3d7::D3D_OK);
    staging->Release();
    small->Release();
}

// A level's pictures are preloaded with it and some are drawn only later (or
// never, in a short game): until a mip chain is first drawn, the driver must
// not hold its first level twice, once in the chain's storage and once in a
// storage of that level's own (what it does when told the chain's length only
// after the pictures). Four 1024x512 32-bit chains are 10.7 MiB; the second
// copies would add 8.
TEST_F(StandInDeviceStatesTest, PreloadedMipChainsNotYetDrawnHoldTheirChainsStorageAlone)
{
    MakeWindowedDevice(64, 64);
    const std::vector<d3d7::DDPIXELFORMAT> formats = Formats();
    ASSERT_GE(formats.size(), 2u);
    constexpr std::size_t Count = 4;
    // Each top level is 1024x512x4 = 2 MiB, and the levels below add a quarter each time, 1 + 1/4
    // + 1/16 ... = 4/3, giving about 2.67 MiB per chain.
    constexpr std::size_t ChainBytes = std::size_t{1024} * 512 * 4 * 4 / 3;
    std::vector<d3d7::IDirectDrawSurface7*> chains;
    const std::size_t before = LiveHeapBytes();
    // With and without alpha, as a level's pictures come.
    for (std::size_t index = 0; index < Count; ++index)
    {
        // index % 2 alternates formats 0 and 1, the 32-bit formats with and without alpha.
        d3d7::DDSURFACEDESC2 desc = TextureDesc(1024, 512, formats[index % 2]);
        desc.caps.caps |= d3d7::DDSCAPS_MIPMAP | d3d7::DDSCAPS_COMPLEX;
        d3d7::IDirectDrawSurface7* chain = nullptr;
        ASSERT_EQ(directDraw->CreateSurface(&desc, &chain, nullptr), d3d7::DD_OK);
        chains.push_back(chain);
        EXPECT_EQ(device->PreLoad(chain), d3d7::D3D_OK);
    }
    // Measured before the chains are released, while their storage is still held.
    const std::size_t grown = LiveHeapBytes() - before;
    for (d3d7::IDirectDrawSurface7* chain : chains)
        chain->Release();
    // The bound is four chains plus 2 MiB of slack; second copies of the four top levels, 2 MiB
    // each, would go past it.
    EXPECT_LT(grown, Count * ChainBytes + (std::size_t{2} << 20)) << "bytes held for " << Count << " chains";
}

// A texture level gets its memory when it is first used, not when it is made:
// whatever way it was first touched, it then reads back what was written, and
// black where nothing was. The 16-bit format pads each 3-pixel row to 8 bytes.
TEST_F(StandInDeviceStatesTest, TextureLevelsReadBackWhatWasWrittenHoweverTheyWereFirstUsed)
{
    MakeWindowedDevice(64, 64);
    const std::vector<d3d7::DDPIXELFORMAT> formats = Formats();
    ASSERT_GE(formats.size(), 3u);
    // Only size is set before locking; a lock failure is recorded by EXPECT, and read treats a
    // null surface pointer as failure.
    const auto lock = [](d3d7::IDirectDrawSurface7* surface, std::uint32_t flags) {
        d3d7::DDSURFACEDESC2 locked;
        locked.size = sizeof(locked);
        EXPECT_EQ(surface->Lock(nullptr, &locked, d3d7::DDLOCK_WAIT | flags, nullptr), d3d7::DD_OK);
        return locked;
    };
    // Row bytes 0, 1, 2 ... of every row, the padding left alone.
    const auto write = [&](d3d7::IDirectDrawSurface7* surface, std::uint32_t flags, std::uint8_t seed) {
        const d3d7::DDSURFACEDESC2 locked = lock(surface, flags);
        // Row bytes leave out the pitch padding: 3 pixels are 12 bytes at 32 bits and 6 bytes at
        // 16 bits, inside an 8-byte pitch.
        const std::uint32_t rowBytes = locked.width * locked.pixelFormat.rgbBitCount / 8;
        for (std::uint32_t y = 0; y < locked.height; ++y)
            for (std::uint32_t x = 0; x < rowBytes; ++x)
            {
                auto* bytes = static_cast<std::uint8_t*>(locked.surface);
                // Each byte is seed + 16 y + x, so rows and seeds differ: with seed 1, row 1 byte
                // 2 holds 19.
                bytes[y * locked.pitch + x] = static_cast<std::uint8_t>(seed + y * 16 + x);
            }
        EXPECT_EQ(surface->Unlock(nullptr), d3d7::DD_OK);
    };
    // What a plain lock reads, row bytes only; empty when the lock failed.
    const auto read = [&](d3d7::IDirectDrawSurface7* surface) {
        const d3d7::DDSURFACEDESC2 locked = lock(surface, 0);
        std::vector<std::uint8_t> bytes;
        if (!locked.surface)
            return bytes;
        const std::uint32_t rowBytes = locked.width * locked.pixelFormat.rgbBitCount / 8;
        for (std::uint32_t y = 0; y < locked.height; ++y)
            for (std::uint32_t x = 0; x < rowBytes; ++x)
                bytes.push_back(static_cast<const std::uint8_t*>(locked.surface)[y * locked.pitch + x]);
        EXPECT_EQ(surface->Unlock(nullptr), d3d7::DD_OK);
        return bytes;
    };
    // The same sequence as write, packed without padding, so it compares directly with what read
    // returns.
    const auto written = [](std::uint32_t width, std::uint32_t height, std::uint32_t bytesPerPixel, std::uint8_t seed) {
        std::vector<std::uint8_t> bytes;
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width * bytesPerPixel; ++x)
                bytes.push_back(static_cast<std::uint8_t>(seed + y * 16 + x));
        return bytes;
    };
    const struct
    {
        const char* name;
        std::size_t format;
        std::uint32_t bytesPerPixel;
    } formatsUsed[] = {{"32-bit", 0, 4}, {"16-bit", 2, 2}};
    for (const auto& row : formatsUsed)
    {
        SCOPED_TRACE(row.name);
        d3d7::DDSURFACEDESC2 desc = TextureDesc(3, 2, formats[row.format]);
        // 3 x 2 pixels give 24 zero bytes at 32 bits and 12 at 16 bits.
        const std::vector<std::uint8_t> black(3 * 2 * row.bytesPerPixel, 0);
        d3d7::IDirectDrawSurface7* fresh = nullptr;
        d3d7::IDirectDrawSurface7* writeOnly = nullptr;
        d3d7::IDirectDrawSurface7* readWrite = nullptr;
        d3d7::IDirectDrawSurface7* copied = nullptr;
        d3d7::IDirectDrawSurface7* staging = nullptr;
        // Five textures from the same description, none touched yet, so each test below is the
        // first use of its level.
        for (d3d7::IDirectDrawSurface7** made : {&fresh, &writeOnly, &readWrite, &copied, &staging})
            ASSERT_EQ(directDraw->CreateSurface(&desc, made, nullptr), d3d7::DD_OK);

        EXPECT_EQ(read(fresh), black) << "never written";
        write(writeOnly, d3d7::DDLOCK_WRITEONLY, 1);
        EXPECT_EQ(read(writeOnly), written(3, 2, row.bytesPerPixel, 1)) << "written through a write-only lock";
        write(readWrite, 0, 2);
        EXPECT_EQ(read(readWrite), written(3, 2, row.bytesPerPixel, 2)) << "written through a plain lock";
        write(staging, d3d7::DDLOCK_WRITEONLY, 3);
        ASSERT_EQ(copied->Blt(nullptr, staging, nullptr, d3d7::DDBLT_WAIT, nullptr), d3d7::DD_OK);
        EXPECT_EQ(read(copied), written(3, 2, row.bytesPerPixel, 3)) << "copied whole from another texture";
        // Copied again from a level never written: black again.
        ASSERT_EQ(copied->Blt(nullptr, fresh, nullptr, d3d7::DDBLT_WAIT, nullptr), d3d7::DD_OK);
        EXPECT_EQ(read(copied), black) << "copied from a level never written";

        // A level copied whole from a system-memory texture (as a texture is
        // filled through a staging surface): afterwards each keeps its own
        // picture whichever of them is written, by a write-only lock that
        // writes one byte too, and the copy outlives its source.
        d3d7::DDSURFACEDESC2 systemDesc = desc;
        systemDesc.caps.caps |= d3d7::DDSCAPS_SYSTEMMEMORY;
        d3d7::IDirectDrawSurface7* system = nullptr;
        ASSERT_EQ(directDraw->CreateSurface(&systemDesc, &system, nullptr), d3d7::DD_OK);
        EXPECT_EQ(read(system), black) << "a system-memory texture never written";
        write(system, d3d7::DDLOCK_WRITEONLY, 4);
        // copied was backed by its earlier use, so copying into it again must not grow the count
        // of texture bytes.
        const std::int64_t heldBefore = d3d7::testing::GetTextureMemoryBytes();
        ASSERT_EQ(copied->Blt(nullptr, system, nullptr, d3d7::DDBLT_WAIT, nullptr), d3d7::DD_OK);
        EXPECT_EQ(d3d7::testing::GetTextureMemoryBytes(), heldBefore) << "the level held memory already";
        EXPECT_EQ(read(copied), written(3, 2, row.bytesPerPixel, 4)) << "copied from system memory";
        // Writing the source after the copy must leave copied unchanged, which shows that the two
        // do not share storage.
        write(system, 0, 5);
        EXPECT_EQ(read(copied), written(3, 2, row.bytesPerPixel, 4)) << "the source written after the copy";
        ASSERT_EQ(copied->Blt(nullptr, system, nullptr, d3d7::DDBLT_WAIT, nullptr), d3d7::DD_OK);
        // A write-only lock that changes one byte must keep the rest of the level, as expected[0]
        // = 0xEE shows.
        d3d7::DDSURFACEDESC2 one = lock(copied, d3d7::DDLOCK_WRITEONLY);
        ASSERT_NE(one.surface, nullptr);
        static_cast<std::uint8_t*>(one.surface)[0] = 0xEE;
        EXPECT_EQ(copied->Unlock(nullptr), d3d7::DD_OK);
        std::vector<std::uint8_t> expected = written(3, 2, row.bytesPerPixel, 5);
        EXPECT_EQ(read(system), expected) << "the level written after the copy";
        expected[0] = 0xEE;
        EXPECT_EQ(read(copied), expected) << "one byte written through a write-only lock";
        ASSERT_EQ(fresh->Blt(nullptr, system, nullptr, d3d7::DDBLT_WAIT, nullptr), d3d7::DD_OK);
        // A count of 0 means system's last reference is gone; fresh must still hold the copy it
        // took from it.
        EXPECT_EQ(system->Release(), 0u);
        EXPECT_EQ(read(fresh), written(3, 2, row.bytesPerPixel, 5)) << "the source released after the copy";
        for (d3d7::IDirectDrawSurface7* made : {fresh, writeOnly, readWrite, copied, staging})
            made->Release();
    }
}

TEST_F(StandInDeviceStatesTest, DrawsTakeTheTwoVertexFormatsAsListsAndStrips)
{
    MakeWindowedDevice(64, 64);
    // Three zeroed 36-byte vertices serve both formats; only the draw's acceptance is checked, not
    // what it draws.
    std::vector<std::uint8_t> vertices(3 * 36, 0);
    const std::uint16_t indices[3] = {0, 1, 2};
    void* v = vertices.data();
    void* i = const_cast<std::uint16_t*>(indices);
    EXPECT_EQ(device->DrawIndexedPrimitive(d3d7::D3DPT_TRIANGLELIST, 0x152, v, 3, i, 3, 0), d3d7::D3D_OK);
    EXPECT_EQ(device->DrawIndexedPrimitive(d3d7::D3DPT_TRIANGLESTRIP, 0x112, v, 3, i, 3, 0), d3d7::D3D_OK);
    // The last draw records the format of the strip, the second of the two calls.
    EXPECT_EQ(d3d7::testing::GetLastDraw().fvf, 0x112u);
    const struct
    {
        std::uint32_t type;
        std::uint32_t fvf;
        std::uint32_t indexSize;
    } refused[] = {{6, 0x112, 2}, {d3d7::D3DPT_TRIANGLELIST, 0x142, 2}, {d3d7::D3DPT_TRIANGLELIST, 0x112, 3}};
    for (const auto& row : refused)
        EXPECT_EQ(device->DrawIndexedPrimitive(row.type, row.fvf, v, 3, i, 3, 0, row.indexSize),
                  d3d7::DDERR_INVALIDPARAMS);
    // A null vertex pointer is refused even with an accepted type and format.
    EXPECT_EQ(device->DrawIndexedPrimitive(d3d7::D3DPT_TRIANGLELIST, 0x112, nullptr, 3, i, 3, 0),
              d3d7::DDERR_INVALIDPARAMS);
}

} // namespace
