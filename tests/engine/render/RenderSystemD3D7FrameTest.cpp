/*
 * Checks RenderSystem_D3D7's frame path: how clear colours become device colours, what BeginScene
 * clears for each clearFlags value, how back-buffer bytes are laid out at 16 and 32 bits, the swap
 * interval in windowed and full-screen presents, and texture creation on a second thread while
 * frames are presented. Each test installs a machine with a 1024x768 desktop, builds the system
 * through the fixture and clears the log, so later assertions see only their own entries. Results
 * are read with ReadColor, ReadDepth and ReadStencil, or by locking a system-memory copy of the
 * back buffer. Tests that rebuild the system end by checking that the live object total is back to
 * zero.
 */
#include "engine/render/Texture2D.h"
#include "platform/d3d7/IDirect3DDevice7.h"
#include "platform/d3d7/IDirectDraw7.h"
#include "platform/d3d7/IDirectDrawSurface7.h"
#include "platform/d3d7/Results.h"
#include "platform/d3d7/testing/SurfaceProbe.h"
#include "tests/engine/render/D3D7Fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

using namespace OrvaneEngine;
using d3d7::testing::ReadColor;
using d3d7::testing::ReadDepth;
using d3d7::testing::ReadStencil;

namespace
{

class RenderSystemD3D7FrameTest : public corvellan::test::D3D7Fixture
{
protected:
    // The machine must be installed before Create builds the render system on it. Clearing the log
    // afterwards hides the construction entries from the test's own checks.
    void CreateOnDesktop(const std::string& mode, bool fullscreen, bool stencil = false)
    {
        d3d7::testing::SetMachine(MachineOnDesktop(1024, 768));
        Create(mode, fullscreen, stencil);
        log.ClearMessages();
    }

    // One full frame in the order the render system expects: BeginScene applies the clear,
    // EndScene closes the scene and SwapBuffers presents.
    void Frame()
    {
        renderSystem->BeginScene();
        renderSystem->EndScene();
        renderSystem->SwapBuffers();
    }
};

// Each float channel is clamped to 0..1, scaled to a byte and packed as alpha, red, green, blue
// from the top byte down. For example, Color(1.5, -0.2, 0.5, 1.0) gives alpha FF, red clamped to
// FF, green clamped to 00 and blue 0.5*255 = 127.5 rounded down to 7F, so 0xFFFF007F.
TEST_F(RenderSystemD3D7FrameTest, DeviceColoursClampEachChannel)
{
    struct Row
    {
        Color color;
        std::uint32_t device;
    };
    const Row rows[] = {
        {Color(1.5f, -0.2f, 0.5f, 1.0f), 0xFFFF007Fu},
        {Color(0.0f, 0.0f, 0.0f, 0.0f), 0x00000000u},
        {Color(1.0f, 1.0f, 1.0f, 1.0f), 0xFFFFFFFFu},
        {Color(2.0f, 2.0f, -3.0f, -1.0f), 0x00FFFF00u},
    };
    for (const Row& row : rows)
        EXPECT_EQ(RenderSystem_D3D7::ToDeviceColor(row.color), row.device) << std::hex << row.device;
}

// clearFlags selects the buffers BeginScene clears. 0 leaves all three, 1 clears colour and
// stencil but keeps depth, and 2 clears depth and stencil but keeps colour, so the stencil goes
// with either bit.
TEST_F(RenderSystemD3D7FrameTest, ClearFlagsDecideWhatBeginSceneClears)
{
    CreateOnDesktop("800x600x32", false, true);
    ASSERT_TRUE(renderSystem->stencilAvailable);
    d3d7::IDirectDrawSurface7* back = renderSystem->backBuffer;
    // Something to keep or clear: colour, depth 0.25 and stencil 7 everywhere.
    const auto paint = [&] {
        ASSERT_EQ(renderSystem->d3dDevice->Clear(
                      0, nullptr, d3d7::D3DCLEAR_TARGET | d3d7::D3DCLEAR_ZBUFFER | d3d7::D3DCLEAR_STENCIL, 0xFF204060u,
                      0.25f, 7),
                  d3d7::DD_OK);
    };
    // This out-of-range clear colour converts as in the first test, so a cleared pixel reads 255,
    // 0, 127.
    renderSystem->clearColor = Color(1.5f, -0.2f, 0.5f, 1.0f);

    paint();
    renderSystem->clearFlags = 0;
    Frame();
    d3d7::testing::ColorSample kept = ReadColor(back, 10, 10);
    EXPECT_EQ(kept.r, 0x20);
    EXPECT_EQ(kept.g, 0x40);
    EXPECT_EQ(kept.b, 0x60);
    EXPECT_NEAR(ReadDepth(back, 10, 10), 0.25f, 0.001f);
    EXPECT_EQ(ReadStencil(back, 10, 10), 7u) << "clearFlags 0 skips even the stencil";

    paint();
    renderSystem->clearFlags = 1;
    Frame();
    // Reading the far corner (799, 599) shows the clear covers the whole 800x600 back buffer.
    const d3d7::testing::ColorSample cleared = ReadColor(back, 799, 599);
    EXPECT_EQ(cleared.r, 255);
    EXPECT_EQ(cleared.g, 0);
    EXPECT_EQ(cleared.b, 127);
    EXPECT_NEAR(ReadDepth(back, 10, 10), 0.25f, 0.001f);
    EXPECT_EQ(ReadStencil(back, 10, 10), 0u) << "a stencil buffer is cleared with every clear";

    paint();
    renderSystem->clearFlags = 2;
    Frame();
    kept = ReadColor(back, 400, 300);
    EXPECT_EQ(kept.r, 0x20);
    EXPECT_NEAR(ReadDepth(back, 400, 300), 1.0f, 0.001f);
    EXPECT_EQ(ReadStencil(back, 400, 300), 0u);
    // Entries(2) holds error messages, and none of these frames may log one.
    EXPECT_TRUE(Entries(2).empty());
}

// The test clears to (1, 0.5, 0.25) and then puts blue in a 2x1 rectangle at the origin. Reading
// the first pixel and the bottom-right one proves both the channel layout and that row 0 is the
// top.
TEST_F(RenderSystemD3D7FrameTest, BackBufferReadsBackIn16And32BitModes)
{
    struct Row
    {
        const char* mode;
        bool fullscreen;
        std::uint32_t bits;
    };
    for (const Row row : {Row{"800x600x32", false, 32}, Row{"640x480x16", true, 16}})
    {
        SCOPED_TRACE(row.mode);
        CreateOnDesktop(row.mode, row.fullscreen);
        ASSERT_EQ(renderSystem->backBufferDesc.pixelFormat.rgbBitCount, row.bits);
        renderSystem->clearColor = Color(1.0f, 0.5f, 0.25f, 1.0f);
        renderSystem->BeginScene();
        // A second colour in the top-left corner shows the row order.
        const d3d7::D3DRECT corner{0, 0, 2, 1};
        ASSERT_EQ(renderSystem->d3dDevice->Clear(1, &corner, d3d7::D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0), d3d7::DD_OK);
        renderSystem->EndScene();

        // As the screen copy does it: a system-memory surface of the back buffer's format.
        d3d7::DDSURFACEDESC2 desc = renderSystem->backBufferDesc;
        desc.flags = d3d7::DDSD_CAPS | d3d7::DDSD_WIDTH | d3d7::DDSD_HEIGHT | d3d7::DDSD_PIXELFORMAT;
        desc.caps.caps = d3d7::DDSCAPS_OFFSCREENPLAIN | d3d7::DDSCAPS_SYSTEMMEMORY;
        d3d7::IDirectDrawSurface7* copy = nullptr;
        ASSERT_EQ(renderSystem->directDraw->CreateSurface(&desc, &copy, nullptr), d3d7::DD_OK);
        // Blt copies the whole back buffer into the system-memory surface, which is then locked
        // read-only.
        ASSERT_EQ(copy->Blt(nullptr, renderSystem->backBuffer, nullptr, 0, nullptr), d3d7::DD_OK);
        d3d7::DDSURFACEDESC2 locked;
        locked.size = sizeof(locked);
        ASSERT_EQ(copy->Lock(nullptr, &locked, d3d7::DDLOCK_WAIT | d3d7::DDLOCK_READONLY, nullptr), d3d7::DD_OK);
        const auto* bytes = static_cast<const std::uint8_t*>(locked.surface);
        // The byte offset of the bottom row uses the pitch as the row stride, not width times
        // bytes per pixel.
        const std::size_t lastRow = static_cast<std::size_t>(locked.pitch) * (locked.height - 1);
        if (row.bits == 32)
        {
            // Red is in the low byte at 32 bits, so bytes run red, green, blue and then a fourth
            // byte reading 0. The blue corner lands at byte 2, and the body is 255, 127 (0.5*255
            // rounded down) and 63 (0.25*255 rounded down).
            const std::uint8_t corner32[4] = {0, 0, 255, 0};
            const std::uint8_t body32[4] = {255, 127, 63, 0};
            EXPECT_EQ(std::memcmp(bytes, corner32, 4), 0);
            // Offset 8 is the third pixel of row 0, just past the 2-pixel-wide blue rectangle.
            EXPECT_EQ(std::memcmp(bytes + 8, body32, 4), 0);
            EXPECT_EQ(std::memcmp(bytes + lastRow + 4 * 799, body32, 4), 0);
        }
        else
        {
            std::uint16_t first;
            std::uint16_t body;
            std::memcpy(&first, bytes, 2);
            std::memcpy(&body, bytes + lastRow + 2 * 639, 2);
            // At 16 bits the word is 5-6-5 with red on top. 0x001F is blue alone, and 0xFBE7
            // splits into red 31, green 31 (0.5 of 63) and blue 7 (0.25 of 31), all rounded down.
            EXPECT_EQ(first, 0x001Fu);
            EXPECT_EQ(body, 0xFBE7u);
        }
        copy->Unlock(nullptr);
        copy->Release();
        // The system and its window are dropped before the next row, so the live-object count
        // covers this row only and CreateOnDesktop starts fresh.
        renderSystem.reset();
        window.reset();
        EXPECT_EQ(d3d7::testing::GetLiveObjectTotal(), 0);
    }
}

// Each row presents one frame and reads the swap interval that present used: 1 with verticalSync
// on and 0 with it off, both windowed and full screen.
TEST_F(RenderSystemD3D7FrameTest, SwapIntervalFollowsVerticalSyncInBothPresentPaths)
{
    struct Row
    {
        bool fullscreen;
        bool verticalSync;
        std::int32_t interval;
    };
    const Row rows[] = {{false, true, 1}, {false, false, 0}, {true, true, 1}, {true, false, 0}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << "full screen " << row.fullscreen << ", vsync " << row.verticalSync);
        CreateOnDesktop("800x600x32", row.fullscreen);
        // verticalSync is set after construction and still decides the interval, so it is read
        // when the frame is presented.
        config.verticalSync = row.verticalSync;
        const std::uint32_t presents = d3d7::testing::GetPresentCount();
        Frame();
        EXPECT_EQ(d3d7::testing::GetPresentCount(), presents + 1);
        EXPECT_EQ(d3d7::testing::GetLastSwapInterval(), row.interval);
        // The picture persists across presents: the loading screen relies on it.
        renderSystem->clearFlags = 0;
        renderSystem->SwapBuffers();
        // Nothing is cleared on this second swap, so alpha 255 at (5, 5) is the earlier frame's
        // clear surviving the present.
        EXPECT_EQ(ReadColor(renderSystem->backBuffer, 5, 5).a, 255);
        renderSystem.reset();
        window.reset();
    }
}

// A worker makes 200 textures and fills 200 system-memory surfaces through DirectDraw while the
// main thread presents. The main loop runs until the worker is done and at least three frames have
// been shown.
TEST_F(RenderSystemD3D7FrameTest, WorkerMakesTexturesWhileTheMainThreadPresents)
{
    CreateOnDesktop("640x480x32", false);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i)
        {
            // Each texture is destroyed at the end of its iteration, which takes it out of
            // renderSystem->textures again, so the list ends empty.
            std::unique_ptr<Texture2D> texture =
                renderSystem->CreateTexture(nullptr, "t" + std::to_string(i), nullptr, nullptr, false);
            d3d7::DDSURFACEDESC2 desc;
            desc.size = sizeof(desc);
            desc.flags = d3d7::DDSD_CAPS | d3d7::DDSD_WIDTH | d3d7::DDSD_HEIGHT;
            desc.caps.caps = d3d7::DDSCAPS_OFFSCREENPLAIN | d3d7::DDSCAPS_SYSTEMMEMORY;
            desc.width = 32;
            desc.height = 16;
            d3d7::IDirectDrawSurface7* surface = nullptr;
            if (renderSystem->directDraw->CreateSurface(&desc, &surface, nullptr) == d3d7::DD_OK)
            {
                d3d7::DDSURFACEDESC2 locked;
                locked.size = sizeof(locked);
                if (surface->Lock(nullptr, &locked, d3d7::DDLOCK_WAIT, nullptr) == d3d7::DD_OK)
                {
                    // Every byte of the locked rows is set to the loop index, which memset
                    // truncates to a byte.
                    std::memset(locked.surface, i, static_cast<std::size_t>(locked.pitch) * locked.height);
                    surface->Unlock(nullptr);
                }
                surface->Release();
            }
        }
        done = true;
    });
    int frames = 0;
    while (!done || frames < 3)
    {
        Frame();
        ++frames;
    }
    worker.join();
    // The worker's work must leave GetOffThreadGlCalls at zero and log no error (2) or fatal (3)
    // entry.
    EXPECT_EQ(d3d7::testing::GetOffThreadGlCalls(), 0u);
    EXPECT_TRUE(renderSystem->textures.empty());
    EXPECT_TRUE(Entries(2).empty());
    EXPECT_TRUE(Entries(3).empty());
    renderSystem.reset();
    EXPECT_EQ(d3d7::testing::GetLiveObjectTotal(), 0);
}

} // namespace
