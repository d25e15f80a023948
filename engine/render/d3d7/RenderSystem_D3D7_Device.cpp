/*
 * Creates, loses and rebuilds the DirectDraw and Direct3D 7 objects. CreateDevice picks a device
 * if none is chosen and calls InitDirect3D, which runs its steps in a fixed order: video mode,
 * DirectDraw, cooperative level, screen buffers, Direct3D, device, viewport, Z buffer,
 * capabilities. A failed step throws Error, which InitDirect3D turns into a full Release and a
 * false result, so CreateDevice can retry on the software rasterizer. Refresh watches the
 * cooperative level and flags when a reset is needed, and Reset releases and recreates everything
 * before restoring textures.
 */
#include "engine/render/d3d7/AdapterInfo_D3D7.h"
#include "engine/render/d3d7/DeviceInfo_D3D7.h"
#include "engine/render/d3d7/ModeInfo_D3D7.h"
#include "engine/render/d3d7/RenderSystem_D3D7.h"
#include "engine/render/d3d7/Texture2D_D3D7.h"

#include "engine/core/Config.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringFunctions.h"
#include "engine/core/Window.h"
#include "platform/d3d7/DirectDraw.h"
#include "platform/d3d7/Guids.h"
#include "platform/d3d7/IDirect3D7.h"
#include "platform/d3d7/IDirect3DDevice7.h"
#include "platform/d3d7/IDirectDraw7.h"
#include "platform/d3d7/IDirectDrawClipper.h"
#include "platform/d3d7/IDirectDrawSurface7.h"
#include "platform/d3d7/Results.h"

namespace OrvaneEngine
{
namespace
{

// The rule of 56 dots written between log sections.
const std::string Points(56, '.');

// Search state shared with EnumZBufferFormatsCallback: the wanted depth bits and least stencil
// bits go in, the matching format and the found flag come out.
struct ZSearch
{
    std::uint32_t depth;
    std::uint32_t stencil;
    bool found = false;
    d3d7::DDPIXELFORMAT format;
};

bool EnumZBufferFormatsCallback(d3d7::DDPIXELFORMAT* format, void* context)
{
    auto* search = static_cast<ZSearch*>(context);
    // Depth must match exactly while the stencil may be deeper than asked; returning false ends
    // the enumeration at the first match.
    if (format->zBufferBitDepth == search->depth && format->stencilBitDepth >= search->stencil)
    {
        search->format = *format;
        search->found = true;
        return false;
    }
    return true;
}

void Require(d3d7::HRESULT result, const char* text)
{
    if (d3d7::FAILED(result))
        throw Error(text);
}

} // namespace

void RenderSystem_D3D7::CreateDevice(bool logCapabilities)
{
    // A device is chosen only on the first call; later calls, such as from Reset, keep the earlier
    // choice.
    if (!adapter)
        SelectDevice(false);
    if (InitDirect3D(logCapabilities))
        return;
    // The fallback happens once: the software choice is an emulation or reference device, never a
    // hardware one, so the nested call ends either in success or in the fatal entry below.
    if (static_cast<DeviceInfo_D3D7*>(adapter->device)->hardware)
    {
        log->Warning("......RenderSystem_D3D7: Switching to the software rasterizer");
        SelectDevice(true);
        CreateDevice(true);
        return;
    }
    log->Fatal("RenderSystem_D3D7: Failed to create Direct3D device", platformReason);
}

bool RenderSystem_D3D7::InitDirect3D(bool logCapabilities)
{
    try
    {
        SelectVideoMode();
        const auto* adapterInfo = static_cast<AdapterInfo_D3D7*>(adapter);
        auto* device = static_cast<DeviceInfo_D3D7*>(adapter->device);

        log->Message("...Creating DirectDraw...");
        Require(d3d7::DirectDrawCreateEx(adapterInfo->guidPointer, &directDraw, d3d7::IID_IDirectDraw7, nullptr),
                "Failed to create DirectDraw");

        log->Message("......Setting cooperative level...");
        // Example: fullscreen gives FULLSCREEN | ALLOWREBOOT | EXCLUSIVE | FPUSETUP, windowed
        // gives NORMAL | FPUSETUP.
        const std::uint32_t level =
            (device->fullscreen ? d3d7::DDSCL_FULLSCREEN | d3d7::DDSCL_ALLOWREBOOT | d3d7::DDSCL_EXCLUSIVE
                                : d3d7::DDSCL_NORMAL) |
            d3d7::DDSCL_FPUSETUP;
        Require(directDraw->SetCooperativeLevel(window->handle, level), "Failed to set DirectDraw cooperative level");

        d3d7::DDSURFACEDESC2 display;
        display.size = sizeof(display);
        const d3d7::HRESULT displayResult = directDraw->GetDisplayMode(&display);
        // A desktop of 8 bits or fewer per pixel is refused, and so is a failed query.
        if (d3d7::FAILED(displayResult) || display.pixelFormat.rgbBitCount <= 8)
            throw Error("Invalid DirectDraw display mode");

        CreateScreenBuffers();

        backBufferDesc = d3d7::DDSURFACEDESC2{};
        backBufferDesc.size = sizeof(backBufferDesc);
        // The back buffer's own description is kept because CreateZBuffer copies its size and
        // takes the first depth to try from its bit count.
        CheckResult("RenderSystem_D3D7::InitDirect3D", backBuffer->GetSurfaceDesc(&backBufferDesc));

        log->Message("...Creating Direct3D...");
        Require(directDraw->QueryInterface(d3d7::IID_IDirect3D7, &direct3D), "Failed to create Direct3D");
        log->Message("...Creating Direct3D device...");
        // The device renders into the back buffer, so the screen buffers must exist before this
        // call.
        Require(direct3D->CreateDevice(*device->guidPointer, backBuffer, &d3dDevice),
                "Failed to create Direct3D device");

        log->Message("......Setting viewport...");
        d3d7::D3DVIEWPORT7 viewport;
        viewport.x = 0;
        viewport.y = 0;
        viewport.width = device->mode->width;
        viewport.height = device->mode->height;
        viewport.minZ = 0.0f;
        viewport.maxZ = 1.0f;
        Require(d3dDevice->SetViewport(&viewport), "Failed to set viewport");

        log->Message("......Creating Z Buffer...");
        // The Z buffer needs the device's GUID, the Direct3D object and the back buffer
        // description, so it comes after all three.
        CreateZBuffer();

        LogCapabilities(logCapabilities);
    }
    catch (const FatalError&)
    {
        // Fatal errors go on unchanged, without a Release or a false result.
        throw;
    }
    catch (const Error& error)
    {
        // Release drops whatever the failed step and the steps before it created, so a retry
        // starts from nothing; the platform reason is kept for a later fatal entry.
        Release();
        platformReason = log->LogPlatformReason();
        log->Error("RenderSystem_D3D7: " + error.GetText());
        return false;
    }
    return true;
}

void RenderSystem_D3D7::CreateScreenBuffers()
{
    const auto* adapterInfo = static_cast<AdapterInfo_D3D7*>(adapter);
    const DeviceInfo* device = adapter->device;
    const auto* mode = static_cast<const ModeInfo_D3D7*>(device->mode);

    log->Message("......Creating screen buffers...");
    // The window is sized before any display mode change; in windowed mode no display mode is set
    // at all.
    window->SetMode(mode->width, mode->height, device->fullscreen, adapterInfo->desktopMode.pelsWidth,
                    adapterInfo->desktopMode.pelsHeight);
    if (device->fullscreen)
        Require(directDraw->SetDisplayMode(mode->width, mode->height, mode->surfaceDesc->pixelFormat.rgbBitCount,
                                           mode->surfaceDesc->refreshRate, 0),
                "Failed to set display mode");

    d3d7::DDSURFACEDESC2 primaryDesc;
    primaryDesc.size = sizeof(primaryDesc);
    primaryDesc.flags = d3d7::DDSD_CAPS;
    primaryDesc.caps.caps = d3d7::DDSCAPS_PRIMARYSURFACE;
    // Fullscreen asks for a flipping chain of the primary surface and one back buffer in a single
    // CreateSurface call, so the back buffer is only fetched afterwards.
    if (device->fullscreen)
    {
        primaryDesc.flags |= d3d7::DDSD_BACKBUFFERCOUNT;
        primaryDesc.backBufferCount = 1;
        primaryDesc.caps.caps |= d3d7::DDSCAPS_FLIP | d3d7::DDSCAPS_COMPLEX | d3d7::DDSCAPS_3DDEVICE;
    }
    Require(directDraw->CreateSurface(&primaryDesc, &primarySurface, nullptr), "Failed to create primary surface");

    if (device->fullscreen)
    {
        d3d7::DDSCAPS2 caps;
        caps.caps = d3d7::DDSCAPS_BACKBUFFER;
        Require(primarySurface->GetAttachedSurface(&caps, &backBuffer), "Failed to create back buffer");
        return;
    }
    // Windowed: the primary surface is the desktop clipped to the window, and the back buffer is a
    // separate off-screen surface the size of the mode.
    d3d7::IDirectDrawClipper* clipper = nullptr;
    Require(directDraw->CreateClipper(0, &clipper, nullptr), "Failed to create clipper");
    CheckResult("RenderSystem_D3D7::InitDirect3D", clipper->SetHWnd(0, window->handle));
    CheckResult("RenderSystem_D3D7::InitDirect3D", primarySurface->SetClipper(clipper));
    clipper->Release();

    d3d7::DDSURFACEDESC2 backDesc;
    backDesc.size = sizeof(backDesc);
    backDesc.flags = d3d7::DDSD_CAPS | d3d7::DDSD_WIDTH | d3d7::DDSD_HEIGHT;
    backDesc.caps.caps = d3d7::DDSCAPS_OFFSCREENPLAIN | d3d7::DDSCAPS_3DDEVICE;
    backDesc.width = mode->width;
    backDesc.height = mode->height;
    Require(directDraw->CreateSurface(&backDesc, &backBuffer, nullptr), "Failed to create back buffer");
}

void RenderSystem_D3D7::CreateZBuffer()
{
    const auto* device = static_cast<DeviceInfo_D3D7*>(adapter->device);
    // A device that removes hidden surfaces without a Z buffer gets none, and stencilAvailable
    // keeps its earlier value.
    if (device->desc.triCaps.rasterCaps & d3d7::D3DPRASTERCAPS_ZBUFFERLESSHSR)
        return;
    const bool hardware =
        device->guid == d3d7::IID_IDirect3DHALDevice || device->guid == d3d7::IID_IDirect3DTnLHalDevice;
    d3d7::DDSURFACEDESC2 zDesc = backBufferDesc;
    zDesc.flags = d3d7::DDSD_CAPS | d3d7::DDSD_WIDTH | d3d7::DDSD_HEIGHT | d3d7::DDSD_PIXELFORMAT;
    // HAL and transform-and-light HAL devices get the Z buffer in video memory, every other device
    // in system memory.
    zDesc.caps.caps = d3d7::DDSCAPS_ZBUFFER | (hardware ? d3d7::DDSCAPS_VIDEOMEMORY : d3d7::DDSCAPS_SYSTEMMEMORY);

    bool stencil = stencilBuffer;
    ZSearch search{backBufferDesc.pixelFormat.rgbBitCount, stencil ? 1u : 0u, false, d3d7::DDPIXELFORMAT{}};
    const auto tryFormats = [&](std::uint32_t depth) {
        search.depth = depth;
        search.stencil = stencil ? 1u : 0u;
        direct3D->EnumZBufferFormats(*device->guidPointer, EnumZBufferFormatsCallback, &search);
    };
    // Order of attempts, e.g. with a 32-bit back buffer and a stencil wanted: 32 depth bits with
    // stencil, 16 with stencil, then 16 without stencil; with no stencil wanted only the first two
    // are made.
    tryFormats(backBufferDesc.pixelFormat.rgbBitCount);
    if (!search.found)
        tryFormats(16);
    if (!search.found && stencil)
    {
        stencil = false;
        tryFormats(16);
        if (!search.found)
            tryFormats(16);
    }
    if (!search.found)
        throw Error("Failed to create Z Buffer");
    // stencilAvailable tells the rest of the system whether the stencil survived the search.
    stencilAvailable = stencil;

    zDesc.pixelFormat = search.format;
    Require(directDraw->CreateSurface(&zDesc, &zBuffer, nullptr), "Failed to create Z Buffer");
    Require(backBuffer->AddAttachedSurface(zBuffer), "Failed to create Z Buffer");
    // The render target is set only after the attachment, so the device gets the back buffer
    // together with its Z buffer.
    Require(d3dDevice->SetRenderTarget(backBuffer, 0), "Failed to set render target");
}

void RenderSystem_D3D7::LogCapabilities(bool logCapabilities)
{
    const auto* device = static_cast<DeviceInfo_D3D7*>(adapter->device);
    if (logCapabilities)
    {
        log->Message(Points);
        log->Message("......Capabilities:");
    }
    // The capabilities are stored whether or not they are logged, since Reset passes false and
    // still needs textureStageCount for the stage resize.
    textureStageCount = device->desc.maxSimultaneousTextures;
    maxTextureWidth = device->desc.maxTextureWidth;
    maxTextureHeight = device->desc.maxTextureHeight;
    maxAnisotropy = device->desc.maxAnisotropy;
    if (logCapabilities)
    {
        log->Message(".........Maximal texture units: " + UIntToString(textureStageCount, 0));
        log->Message(".........Maximal texture size: " + UIntToString(maxTextureWidth, 0) + "x" +
                     UIntToString(maxTextureHeight, 0));
        log->Message(".........Maximal texture anisotropy: " + UIntToString(maxAnisotropy, 0));
    }
}

void RenderSystem_D3D7::Release()
{
    if (directDraw)
        directDraw->SetCooperativeLevel(window->handle, d3d7::DDSCL_NORMAL);
    log->Message("...Releasing device...");
    // Release returns the references left; the device and DirectDraw counts are kept for the
    // checks at the end.
    std::uint32_t deviceReferences = 0;
    if (d3dDevice)
        deviceReferences = d3dDevice->Release();
    d3dDevice = nullptr;
    log->Message("...Releasing surfaces...");
    // Surfaces go after the device and before Direct3D and DirectDraw, and every pointer is
    // nulled, so a second Release finds nothing to let go.
    if (backBuffer)
        backBuffer->Release();
    backBuffer = nullptr;
    if (zBuffer)
        zBuffer->Release();
    zBuffer = nullptr;
    if (primarySurface)
        primarySurface->Release();
    primarySurface = nullptr;
    log->Message("...Releasing Direct3D...");
    if (direct3D)
        direct3D->Release();
    direct3D = nullptr;
    log->Message("...Releasing DirectDraw...");
    std::uint32_t directDrawReferences = 0;
    if (directDraw)
        directDrawReferences = directDraw->Release();
    directDraw = nullptr;
    // The fatal entries come only once every object has been let go.
    if (deviceReferences != 0)
        log->Fatal("RenderSystem_D3D7: device object is still referenced");
    if (directDrawReferences != 0)
        log->Fatal("RenderSystem_D3D7: DirectDraw object is still referenced");
}

void RenderSystem_D3D7::Refresh()
{
    RenderSystem::Refresh();
    if (!directDraw)
    {
        ready = false;
        return;
    }
    // A lost cooperative level makes the system not ready; once it returns, surfaces are restored
    // a single time, and a failed restore asks for a full reset with texture reload.
    const d3d7::HRESULT result = directDraw->TestCooperativeLevel();
    if (d3d7::SUCCEEDED(result))
    {
        if (ready)
            return;
        const d3d7::HRESULT restored = directDraw->RestoreAllSurfaces();
        CheckResult("RenderSystem_D3D7::Refresh", restored);
        if (d3d7::FAILED(restored))
        {
            resetNeeded = true;
            reloadTextures = true;
        }
        else
        {
            ready = true;
        }
        return;
    }
    ready = false;
    // In windowed mode a wrong-mode result asks for a reset with texture reload; any other failure
    // only waits, not ready, for the level to come back.
    if (result == d3d7::DDERR_WRONGMODE && !videoSettings->fullscreen)
    {
        resetNeeded = true;
        reloadTextures = true;
    }
}

void RenderSystem_D3D7::CheckVideoMode()
{
    RenderSystem::CheckVideoMode();
    // Every video mode check marks the textures for reload at the next Reset.
    reloadTextures = true;
}

void RenderSystem_D3D7::Reset(std::uint32_t mask)
{
    // Bit 1 rebuilds the device and bit 2 restores textures; texture surfaces are released before
    // the device only when a reload is due, and brought back under bit 2 once the new device
    // exists.
    if (mask & 1)
    {
        log->Message("\nReseting Direct3D device:");
        if (reloadTextures)
        {
            std::lock_guard guard(texturesLock);
            for (Texture2D_D3D7* texture : textures)
                texture->ReleaseSurface();
        }
        log->Message(Points);
        Release();
        log->Message(Points);
        CreateDevice(false);
        // The new device can report another stage count, so the stages are resized before the
        // default states are sent.
        if (stageTexture.size() != textureStageCount)
            ResizeTextureStages(textureStageCount);
        log->Message(Points);
        SetDefaultStates();
        // A new device knows no light: the light manager sends them all again.
        lightsLost = true;
    }
    if ((mask & 2) && reloadTextures)
    {
        std::lock_guard guard(texturesLock);
        for (Texture2D_D3D7* texture : textures)
            texture->Restore();
    }
    // The base Reset runs last, after the device and textures are back.
    RenderSystem::Reset(mask);
}

} // namespace OrvaneEngine
