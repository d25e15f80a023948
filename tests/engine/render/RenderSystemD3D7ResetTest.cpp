/*
 * Tests how RenderSystem_D3D7 notices and recovers from lost surfaces, cooperative-level changes,
 * configured mode changes and desktop changes. Refresh reads the cooperative level and sets ready,
 * resetNeeded and reloadTextures. Frame calls that see DDERR_SURFACELOST restore the surfaces
 * themselves. CheckVideoMode compares the configuration with the live device, and Reset(3)
 * rebuilds DirectDraw, the device, the window and the back buffer. Failures are injected by call
 * name with FailCall or LoseSurfaces and cleared with ClearFailures, so they cannot reach later
 * rows. Tests that tear down check that every object handed out was released.
 */
#include "engine/render/AdapterInfo.h"
#include "engine/render/Image.h"
#include "engine/render/TextureManager.h"
#include "engine/render/d3d7/DeviceInfo_D3D7.h"
#include "engine/render/d3d7/Texture2D_D3D7.h"
#include "platform/d3d7/Guids.h"
#include "platform/d3d7/IDirectDraw7.h"
#include "platform/d3d7/IDirectDrawSurface7.h"
#include "platform/d3d7/Results.h"
#include "platform/win32/WindowCalls.h"
#include "tests/engine/render/D3D7Fixture.h"

#include <gtest/gtest.h>

using namespace OrvaneEngine;

namespace
{

class RenderSystemD3D7ResetTest : public corvellan::test::D3D7Fixture
{
protected:
    // This follows the same order as the frame tests: machine first, then the system, then a
    // cleared log.
    void CreateOnDesktop(const std::string& mode, bool fullscreen)
    {
        d3d7::testing::SetMachine(MachineOnDesktop(1024, 768));
        Create(mode, fullscreen);
        log.ClearMessages();
    }
};

// Each row sets the flags Refresh starts from, arms the injected results, runs one Refresh, then
// checks the three flags and the error log. DD_OK keeps readiness, or restores it after a loss.
// DDERR_NOEXCLUSIVEMODE only clears ready. DDERR_WRONGMODE asks for a reset and a texture reload
// when windowed, but not in full screen. A failed RestoreAllSurfaces becomes a reset plus one
// logged error.
TEST_F(RenderSystemD3D7ResetTest, RefreshFollowsTheCooperativeLevel)
{
    struct Row
    {
        const char* name;
        d3d7::HRESULT cooperative;
        d3d7::HRESULT restore;
        bool readyBefore;
        bool fullscreen;
        bool ready;
        bool resetNeeded;
        bool reloadTextures;
        bool logged;
    };
    const Row rows[] = {
        {"active and ready", d3d7::DD_OK, d3d7::DD_OK, true, false, true, false, false, false},
        {"not exclusive", d3d7::DDERR_NOEXCLUSIVEMODE, d3d7::DD_OK, true, false, false, false, false, false},
        {"wrong mode, windowed", d3d7::DDERR_WRONGMODE, d3d7::DD_OK, true, false, false, true, true, false},
        {"wrong mode, full screen", d3d7::DDERR_WRONGMODE, d3d7::DD_OK, true, true, false, false, false, false},
        {"back and restored", d3d7::DD_OK, d3d7::DD_OK, false, false, true, false, false, false},
        {"back, restore fails", d3d7::DD_OK, d3d7::DDERR_GENERIC, false, false, false, true, true, true},
    };
    CreateOnDesktop("800x600x32", false);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        log.ClearMessages();
        // The flags are set per row so that each row's outcome depends only on its own inputs, not
        // on what the previous row left.
        renderSystem->ready = row.readyBefore;
        renderSystem->resetNeeded = false;
        renderSystem->reloadTextures = false;
        // The system was created windowed, yet this setting changes how DDERR_WRONGMODE is
        // handled, so Refresh reads config.fullscreen rather than the device.
        config.fullscreen = row.fullscreen;
        if (row.cooperative != d3d7::DD_OK)
            d3d7::testing::FailCall("TestCooperativeLevel", row.cooperative);
        if (row.restore != d3d7::DD_OK)
            d3d7::testing::FailCall("RestoreAllSurfaces", row.restore);
        renderSystem->Refresh();
        // Failures are cleared right after the call, so an armed failure that went unused cannot
        // carry into the next row.
        d3d7::testing::ClearFailures();
        EXPECT_EQ(renderSystem->ready, row.ready);
        EXPECT_EQ(renderSystem->resetNeeded, row.resetNeeded);
        EXPECT_EQ(renderSystem->reloadTextures, row.reloadTextures);
        // The expected text is DDERR_GENERIC's message under the context
        // RenderSystem_D3D7::Refresh.
        const std::vector<std::string> expected =
            row.logged ? std::vector<std::string>{"\nError: Direct3D Subsystem (RenderSystem_D3D7::Refresh): There is "
                                                  "an undefined error condition.!"}
                       : std::vector<std::string>{};
        EXPECT_EQ(Entries(2), expected);
    }
}

// While the injected loss carries DDERR_NOEXCLUSIVEMODE, Refresh keeps the device not ready and
// SwapBuffers skips the present. Once it carries DD_OK, the next Refresh restores the surfaces and
// one full frame presents exactly once.
TEST_F(RenderSystemD3D7ResetTest, InjectedLossStopsDrawingUntilRestored)
{
    CreateOnDesktop("800x600x32", false);
    const std::uint32_t presents = d3d7::testing::GetPresentCount();
    // Not active: the device is not ready, and nothing is presented.
    d3d7::testing::LoseSurfaces(d3d7::DDERR_NOEXCLUSIVEMODE);
    renderSystem->Refresh();
    EXPECT_FALSE(renderSystem->ready);
    renderSystem->SwapBuffers();
    EXPECT_EQ(d3d7::testing::GetPresentCount(), presents);
    // A second Refresh while still inactive must not restore anything: the surfaces stay lost.
    renderSystem->Refresh();
    EXPECT_FALSE(renderSystem->ready);
    EXPECT_TRUE(d3d7::testing::AreSurfacesLost());
    // Active again: the next refresh restores the surfaces.
    d3d7::testing::LoseSurfaces(d3d7::DD_OK);
    renderSystem->Refresh();
    EXPECT_TRUE(renderSystem->ready);
    EXPECT_FALSE(renderSystem->resetNeeded);
    EXPECT_FALSE(d3d7::testing::AreSurfacesLost());
    renderSystem->BeginScene();
    renderSystem->EndScene();
    renderSystem->SwapBuffers();
    EXPECT_EQ(d3d7::testing::GetPresentCount(), presents + 1);
    EXPECT_TRUE(Entries(2).empty());
}

// Every frame call that can return DDERR_SURFACELOST is failed once; Blt is the windowed present
// and Flip the full-screen one. Each case runs with a working and with a failing restore, and the
// frame call does the restore itself.
TEST_F(RenderSystemD3D7ResetTest, LostSurfaceInAFrameCallRestoresOnce)
{
    struct Row
    {
        const char* operation;
        bool fullscreen;
        const char* context;
    };
    const Row rows[] = {
        {"BeginScene", false, "RenderSystem_D3D7::BeginScene"},
        {"EndScene", false, "RenderSystem_D3D7::EndScene"},
        {"Blt", false, "RenderSystem_D3D7::SwapBuffers"},
        {"Flip", true, "RenderSystem_D3D7::SwapBuffers"},
    };
    // This is the error text for DDERR_NOTFOUND, which the failing restore returns.
    const std::string notFound = "The requested item was not found.";
    for (const Row& row : rows)
    {
        for (const bool restoreFails : {false, true})
        {
            SCOPED_TRACE(::testing::Message() << row.operation << (restoreFails ? ", restore fails" : ""));
            CreateOnDesktop("800x600x32", row.fullscreen);
            d3d7::testing::FailCall(row.operation, d3d7::DDERR_SURFACELOST);
            if (restoreFails)
                d3d7::testing::FailCall("RestoreAllSurfaces", d3d7::DDERR_NOTFOUND);
            const std::uint32_t presents = d3d7::testing::GetPresentCount();
            renderSystem->BeginScene();
            renderSystem->EndScene();
            renderSystem->SwapBuffers();
            // Only a lost Blt or Flip costs the present. A lost BeginScene or EndScene still lets
            // SwapBuffers present that frame.
            const bool swapLost = row.context == std::string("RenderSystem_D3D7::SwapBuffers");
            EXPECT_EQ(d3d7::testing::GetPresentCount(), presents + (swapLost ? 0 : 1));
            // A failed restore is reported once, under the frame call; a good one goes unseen.
            const std::vector<std::string> expected =
                restoreFails ? std::vector<std::string>{"\nError: Direct3D Subsystem (" + std::string(row.context) +
                                                        "): " + notFound + "!"}
                             : std::vector<std::string>{};
            EXPECT_EQ(Entries(2), expected);
            // The next frame runs clean.
            log.ClearMessages();
            renderSystem->BeginScene();
            renderSystem->EndScene();
            renderSystem->SwapBuffers();
            EXPECT_TRUE(Entries(2).empty());
            renderSystem.reset();
            window.reset();
            // Each case builds a fresh system, and injected failures are dropped after teardown so
            // they cannot touch the next case's construction.
            d3d7::testing::ClearFailures();
        }
    }
}

// Render states are changed before the reset, and Reset must bring back its defaults: lightsLost
// raised, depth test off, cull mode 0, stage 0 filter 1 and forceStates cleared. It must also
// rebuild everything at the configured size.
TEST_F(RenderSystemD3D7ResetTest, ModeChangesRebuildDeviceWindowAndBackBuffer)
{
    CreateOnDesktop("800x600x32", false);
    renderSystem->SetZ(true);
    renderSystem->SetCullMode(2);
    renderSystem->SetTextureFilter(0, 0);
    // Changing only the mode text is enough for CheckVideoMode to ask for a reset and a texture
    // reload.
    config.videoMode = "640x480x32";
    renderSystem->CheckVideoMode();
    EXPECT_TRUE(renderSystem->resetNeeded);
    EXPECT_TRUE(renderSystem->reloadTextures);
    renderSystem->Reset(3);

    // The reset logs its own header and three separator lines of 56 dots, but no capability block
    // as construction does.
    EXPECT_TRUE(HasEntry(0, "\nReseting Direct3D device:"));
    EXPECT_EQ(CountEntries(0, std::string(56, '.')), 3u);
    EXPECT_FALSE(HasEntry(0, "......Capabilities:"));
    EXPECT_TRUE(Entries(2).empty());
    EXPECT_FALSE(renderSystem->resetNeeded);
    EXPECT_FALSE(renderSystem->reloadTextures);
    EXPECT_TRUE(renderSystem->ready);
    EXPECT_TRUE(renderSystem->lightsLost);
    EXPECT_FALSE(renderSystem->zEnable);
    EXPECT_EQ(renderSystem->cullMode, 0u);
    EXPECT_EQ(renderSystem->stageFilter[0], 1u);
    EXPECT_FALSE(renderSystem->forceStates);
    EXPECT_EQ(renderSystem->backBufferDesc.width, 640u);
    EXPECT_EQ(renderSystem->backBufferDesc.height, 480u);
    EXPECT_EQ(window->width, 640u);
    EXPECT_EQ(window->height, 480u);
    EXPECT_FALSE(window->fullscreen);
    // The client area, not the outer window, must match the mode. GetClientRect returns 0 on
    // failure.
    win32::RECT client{};
    ASSERT_NE(win32::GetClientRect(window->handle, &client), 0);
    EXPECT_EQ(client.right - client.left, 640);
    EXPECT_EQ(client.bottom - client.top, 480);
    // The windowed device does not hold exclusive DirectDraw access.
    EXPECT_FALSE(renderSystem->directDraw->IsExclusive());
    // A second check right after the reset finds nothing to do.
    renderSystem->CheckVideoMode();
    EXPECT_FALSE(renderSystem->resetNeeded) << "the device is in the configured mode now";

    // Then full screen: exclusive, the display mode set, the back buffer from the flip chain.
    config.fullscreen = true;
    renderSystem->CheckVideoMode();
    EXPECT_TRUE(renderSystem->resetNeeded);
    renderSystem->Reset(3);
    EXPECT_TRUE(window->fullscreen);
    EXPECT_EQ(window->width, 640u);
    EXPECT_TRUE(renderSystem->adapter->device->fullscreen);
    EXPECT_TRUE(renderSystem->directDraw->IsExclusive());
    d3d7::DDSURFACEDESC2 display;
    display.size = sizeof(display);
    ASSERT_EQ(renderSystem->directDraw->GetDisplayMode(&display), d3d7::DD_OK);
    EXPECT_EQ(display.width, 640u);
    EXPECT_EQ(display.height, 480u);
    d3d7::DDSCAPS2 caps;
    caps.caps = d3d7::DDSCAPS_BACKBUFFER;
    d3d7::IDirectDrawSurface7* attached = nullptr;
    // In full screen the back buffer is the surface attached to the primary. GetAttachedSurface
    // adds a reference, which is released so the final live-object count can reach zero.
    ASSERT_EQ(renderSystem->primarySurface->GetAttachedSurface(&caps, &attached), d3d7::DD_OK);
    EXPECT_EQ(attached, renderSystem->backBuffer);
    attached->Release();
    EXPECT_EQ(renderSystem->backBufferDesc.width, 640u);

    renderSystem.reset();
    EXPECT_EQ(d3d7::testing::GetLiveObjectTotal(), 0);
}

// Resizing the desktop under a windowed device is seen by Refresh, which drops ready and asks for
// a reset and a texture reload. After Reset(3), the next Refresh is ready again and wants no
// further reset.
TEST_F(RenderSystemD3D7ResetTest, DesktopChangeUnderAWindowAsksForAReset)
{
    CreateOnDesktop("800x600x32", false);
    renderSystem->Refresh();
    EXPECT_TRUE(renderSystem->ready);
    d3d7::testing::SetMachine(MachineOnDesktop(1280, 1024));
    renderSystem->Refresh();
    EXPECT_FALSE(renderSystem->ready);
    EXPECT_TRUE(renderSystem->resetNeeded);
    EXPECT_TRUE(renderSystem->reloadTextures);
    renderSystem->Reset(3);
    renderSystem->Refresh();
    EXPECT_TRUE(renderSystem->ready);
    EXPECT_FALSE(renderSystem->resetNeeded);
}

// Device 0 gets four texture stages and device 1 two. With device 0 refused during the reset, the
// fallback's two stages shrink textureStageCount and both per-stage caches.
TEST_F(RenderSystemD3D7ResetTest, ResetRebuildsLiveTexturesAndResizesTheStageCache)
{
    d3d7::MachineDescription machine = MachineOnDesktop(1024, 768);
    machine.adapters[0].devices[0].textureStages = 4;
    machine.adapters[0].devices[1].textureStages = 2;
    d3d7::testing::SetMachine(machine);
    Create("800x600x32", false);
    ASSERT_EQ(renderSystem->textureStageCount, 4u);
    // The manager keeps the picture for the restore after the reset.
    auto textures = std::make_unique<TextureManager>(&log, &files, &config, nullptr, renderSystem.get());
    auto* picture = new Image;
    picture->Create(&log, 2, 2, 24);
    // The 2x2, 24-bit image goes to the manager, which creates a D3D7 texture with a surface from
    // it.
    auto* d3dTexture = static_cast<Texture2D_D3D7*>(textures->CreateTexture(true, false, "sky", "", picture, nullptr));
    ASSERT_NE(d3dTexture, nullptr);
    ASSERT_NE(d3dTexture->surface, nullptr);
    // Stage 3 exists only on the four-stage device, so the resize to two stages must drop this
    // binding without a fatal entry.
    renderSystem->SetTexture(3, d3dTexture);

    // The hardware device is refused this time: the software one has fewer stages.
    d3d7::testing::FailCall("CreateDevice", d3d7::DDERR_GENERIC);
    renderSystem->CheckVideoMode();
    renderSystem->Reset(3);
    EXPECT_TRUE(Entries(3).empty());
    EXPECT_EQ(renderSystem->textureStageCount, 2u);
    EXPECT_EQ(renderSystem->stageTexture.size(), 2u);
    EXPECT_EQ(renderSystem->stageTransform.size(), 2u);
    ASSERT_NE(d3dTexture->surface, nullptr);
    // The texture's surface was recreated under the new DirectDraw object.
    EXPECT_EQ(d3dTexture->surface->GetOwner(), renderSystem->directDraw);

    // Without the surfaces released first, the old DirectDraw object would still be held.
    textures.reset();
    renderSystem.reset();
    EXPECT_EQ(d3d7::testing::GetLiveObjectTotal(), 0);
}

} // namespace
