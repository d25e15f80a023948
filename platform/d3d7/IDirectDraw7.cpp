/*
 * Implements the DirectDraw object for one adapter. It answers caps and display-mode queries from
 * the AdapterDescription, tracks the cooperative level and the mode chosen while exclusive, and
 * creates surfaces, texture chains, clippers and IDirect3D7 objects. Surfaces are made by kind: a
 * primary with an optional back buffer, depth, system-memory colour, video-memory colour, or mip
 * levels sharing one TextureChain. Video-memory surfaces get their GL objects at once when called
 * on the GL thread. CreatePrimary refuses while a primary is recorded under primaryLock, and
 * ForgetPrimary clears that record. Surface loss and desktop size changes since creation are
 * reported through TestCooperativeLevel and RestoreAllSurfaces.
 */
#include "platform/d3d7/IDirectDraw7.h"
#include "platform/d3d7/HookTable.h"
#include "platform/d3d7/WindowPictureSource.h"

#include "platform/d3d7/GlContext.h"
#include "platform/d3d7/Guids.h"
#include "platform/d3d7/IDirect3D7.h"
#include "platform/d3d7/IDirectDrawClipper.h"
#include "platform/d3d7/IDirectDrawSurface7.h"
#include "platform/d3d7/Machine.h"
#include "platform/d3d7/Results.h"
#include "platform/d3d7/TextureChain.h"

#include <algorithm>
#include <bit>
#include <memory>

namespace d3d7
{
namespace
{

bool IsValidDepthFormat(const DDPIXELFORMAT& format)
{
    // The accepted depth formats are 16-bit without stencil and 32-bit with 0 or 8 stencil bits.
    // Example: 24-bit depth, or 16-bit with 8 stencil bits, is rejected.
    return (format.flags & DDPF_ZBUFFER) &&
           ((format.zBufferBitDepth == 16 && format.stencilBitDepth == 0) ||
            (format.zBufferBitDepth == 32 && (format.stencilBitDepth == 0 || format.stencilBitDepth == 8)));
}

} // namespace

IDirectDraw7::IDirectDraw7(const AdapterDescription& adapter_)
    : Object(detail::ObjectKind::DirectDraw), adapter(adapter_)
{
    // The desktop size at creation is the baseline that DesktopChanged compares against.
    const win32::DesktopMode desktop = detail::GetAdapterDesktop(adapter);
    creationDesktopWidth = desktop.width;
    creationDesktopHeight = desktop.height;
}

IDirectDraw7::~IDirectDraw7() = default;

HRESULT IDirectDraw7::QueryInterface(const GUID& iid, IDirect3D7** out)
{
    HRESULT code;
    if (detail::TakeInjectedFailure("QueryInterface", code))
        return code;
    if (!out)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!(iid == IID_IDirect3D7))
        return E_NOINTERFACE;
    *out = new IDirect3D7(this);
    return DD_OK;
}

HRESULT IDirectDraw7::GetCaps(DDCAPS* hardware, DDCAPS* emulation)
{
    HRESULT code;
    if (detail::TakeInjectedFailure("GetCaps", code))
        return code;
    // At least one caps structure is needed, and each one given must carry the exact size.
    if ((!hardware && !emulation) || (hardware && hardware->size != sizeof(DDCAPS)) ||
        (emulation && emulation->size != sizeof(DDCAPS)))
        return DDERR_INVALIDPARAMS;
    if (hardware)
    {
        *hardware = DDCAPS{};
        hardware->size = sizeof(DDCAPS);
        // Windowed rendering is the only capability bit ever reported; the emulation caps stay all
        // zero.
        hardware->caps2 = adapter.canRenderWindowed ? DDCAPS2_CANRENDERWINDOWED : 0;
    }
    if (emulation)
    {
        *emulation = DDCAPS{};
        emulation->size = sizeof(DDCAPS);
    }
    return DD_OK;
}

HRESULT IDirectDraw7::EnumDisplayModes(std::uint32_t, DDSURFACEDESC2*, void* context, EnumModesCallback callback)
{
    HRESULT code;
    if (detail::TakeInjectedFailure("EnumDisplayModes", code))
        return code;
    if (!callback)
        return DDERR_INVALIDPARAMS;
    // The flags and the filter description are ignored, so every listed mode is reported. The
    // pitch rounds bits up to whole bytes: 640 wide at 16 bpp gives 1280, and 15 bpp also uses 2
    // bytes per pixel.
    for (const DisplayModeDescription& mode : adapter.modes)
    {
        DDSURFACEDESC2 desc;
        desc.size = sizeof(DDSURFACEDESC2);
        desc.flags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_REFRESHRATE | DDSD_PITCH;
        desc.width = mode.width;
        desc.height = mode.height;
        desc.refreshRate = mode.refreshRate;
        desc.pixelFormat = detail::MakeColorFormat(mode.bitsPerPixel);
        desc.pitch = static_cast<std::int32_t>(mode.width * ((mode.bitsPerPixel + 7) / 8));
        if (!callback(&desc, context))
            break;
    }
    return DD_OK;
}

HRESULT IDirectDraw7::SetCooperativeLevel(HWND newWindow, std::uint32_t flags)
{
    HRESULT code;
    if (detail::TakeInjectedFailure("SetCooperativeLevel", code))
        return code;
    const bool normal = (flags & DDSCL_NORMAL) != 0;
    const bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0 && (flags & DDSCL_FULLSCREEN) != 0;
    // Exactly one of normal, or exclusive together with fullscreen, is required. Example:
    // EXCLUSIVE alone makes both false and fails, and NORMAL|EXCLUSIVE|FULLSCREEN makes both true
    // and fails.
    if (normal == exclusive || ((flags & DDSCL_EXCLUSIVE) != 0) != ((flags & DDSCL_FULLSCREEN) != 0))
        return DDERR_INVALIDPARAMS;
    if (exclusive && newWindow == 0)
        return DDERR_INVALIDPARAMS;
    // A window the GL context cannot bind to rejects the call before any state changes. A null
    // window in normal mode keeps the current window.
    if (newWindow != 0 && !detail::GlContext::Get().Bind(newWindow))
        return DDERR_INVALIDPARAMS;
    if (newWindow != 0)
    {
        window = newWindow;
        // Screen capture reads what this device presents through the window.
        AttachPresentedPicture(newWindow);
    }
    cooperativeFlags = flags;
    // Leaving exclusive mode forgets the chosen mode, so GetCurrentMode falls back to the desktop.
    if (!exclusive)
        modeSet = false;
    return DD_OK;
}

DisplayModeDescription IDirectDraw7::GetCurrentMode() const
{
    // The chosen mode is used only while exclusive and after SetDisplayMode; otherwise the desktop
    // is read each time.
    if (IsExclusive() && modeSet)
        return displayMode;
    const win32::DesktopMode desktop = detail::GetAdapterDesktop(adapter);
    return DisplayModeDescription{desktop.width, desktop.height, detail::ReportedDepth(desktop.bitsPerPixel),
                                  desktop.refreshRate};
}

HRESULT IDirectDraw7::GetDisplayMode(DDSURFACEDESC2* out)
{
    HRESULT code;
    if (detail::TakeInjectedFailure("GetDisplayMode", code))
        return code;
    if (!out || out->size != sizeof(DDSURFACEDESC2))
        return DDERR_INVALIDPARAMS;
    const DisplayModeDescription mode = GetCurrentMode();
    *out = DDSURFACEDESC2{};
    out->size = sizeof(DDSURFACEDESC2);
    out->flags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_REFRESHRATE | DDSD_PITCH;
    out->width = mode.width;
    out->height = mode.height;
    out->refreshRate = mode.refreshRate;
    out->pixelFormat = detail::MakeColorFormat(mode.bitsPerPixel);
    out->pitch = static_cast<std::int32_t>(mode.width * ((mode.bitsPerPixel + 7) / 8));
    return DD_OK;
}

HRESULT IDirectDraw7::SetDisplayMode(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel,
                                     std::uint32_t refreshRate, std::uint32_t)
{
    HRESULT code;
    if (detail::TakeInjectedFailure("SetDisplayMode", code))
        return code;
    if (!IsExclusive())
        return DDERR_NOEXCLUSIVEMODE;
    // A refresh rate of 0 matches any rate, so the first listed mode with that size and depth
    // wins. The mode is only recorded here.
    const auto listed = std::find_if(adapter.modes.begin(), adapter.modes.end(), [&](const auto& mode) {
        return mode.width == width && mode.height == height && mode.bitsPerPixel == bitsPerPixel &&
               (refreshRate == 0 || mode.refreshRate == refreshRate);
    });
    if (listed == adapter.modes.end())
        return DDERR_INVALIDMODE;
    displayMode = *listed;
    modeSet = true;
    return DD_OK;
}

HRESULT IDirectDraw7::CreatePrimary(const DDSURFACEDESC2& request, IDirectDrawSurface7** out)
{
    {
        std::lock_guard guard(primaryLock);
        if (primary)
            return DDERR_PRIMARYSURFACEALREADYEXISTS;
    }
    const bool flipping = (request.caps.caps & DDSCAPS_FLIP) != 0;
    // A flipping primary needs exclusive mode, the complex cap and a nonzero back-buffer count.
    // Lacking exclusive mode gives DDERR_NOEXCLUSIVEMODE, and anything else gives
    // DDERR_INVALIDCAPS.
    if (flipping && (!IsExclusive() || !(request.caps.caps & DDSCAPS_COMPLEX) ||
                     !(request.flags & DDSD_BACKBUFFERCOUNT) || request.backBufferCount == 0))
        return flipping && !IsExclusive() ? DDERR_NOEXCLUSIVEMODE : DDERR_INVALIDCAPS;
    const DisplayModeDescription mode = GetCurrentMode();
    DDSURFACEDESC2 desc;
    // The primary takes the current mode's size and format, not any size in the request.
    desc.width = mode.width;
    desc.height = mode.height;
    desc.pixelFormat = detail::MakeColorFormat(mode.bitsPerPixel);
    desc.caps.caps = request.caps.caps | DDSCAPS_VIDEOMEMORY | DDSCAPS_FRONTBUFFER;
    auto* surface = new IDirectDrawSurface7(this, IDirectDrawSurface7::Kind::Primary, desc);
    if (flipping)
    {
        DDSURFACEDESC2 backDesc = desc;
        backDesc.caps.caps = (request.caps.caps & (DDSCAPS_3DDEVICE | DDSCAPS_COMPLEX | DDSCAPS_FLIP)) |
                             DDSCAPS_BACKBUFFER | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;
        // A single back buffer is made whatever the requested count. This function drops its own
        // reference on it after SetBackBuffer.
        auto* back = new IDirectDrawSurface7(this, IDirectDrawSurface7::Kind::Color, backDesc);
        if (detail::GlContext::Get().OnContextThread())
        {
            const HRESULT made = back->EnsureGl();
            if (made != DD_OK)
            {
                back->Release();
                surface->Release();
                return made;
            }
        }
        surface->SetBackBuffer(back);
        back->Release();
    }
    std::lock_guard guard(primaryLock);
    primary = surface;
    *out = surface;
    return DD_OK;
}

HRESULT IDirectDraw7::CreateSurface(DDSURFACEDESC2* request, IDirectDrawSurface7** out, void*)
{
    HRESULT code;
    if (detail::TakeInjectedFailure("CreateSurface", code))
        return code;
    if (!request || !out || request->size != sizeof(DDSURFACEDESC2) || !(request->flags & DDSD_CAPS))
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    const std::uint32_t caps = request->caps.caps;
    // Primaries are handled before the size check because their size comes from the display mode.
    if (caps & DDSCAPS_PRIMARYSURFACE)
        return CreatePrimary(*request, out);
    if (!(request->flags & DDSD_WIDTH) || !(request->flags & DDSD_HEIGHT) || request->width == 0 ||
        request->height == 0)
        return DDERR_INVALIDPARAMS;
    if (caps & DDSCAPS_TEXTURE)
        return CreateTexture(*request, out);
    DDSURFACEDESC2 desc = *request;
    // The caller's surface pointer is not carried into the new surface.
    desc.surface = nullptr;
    IDirectDrawSurface7::Kind kind;
    if (caps & DDSCAPS_ZBUFFER)
    {
        if (!(request->flags & DDSD_PIXELFORMAT) || !IsValidDepthFormat(request->pixelFormat))
            return DDERR_INVALIDPIXELFORMAT;
        kind = IDirectDrawSurface7::Kind::Depth;
    }
    else
    {
        if (!(request->flags & DDSD_PIXELFORMAT))
            desc.pixelFormat = detail::MakeColorFormat(GetCurrentMode().bitsPerPixel);
        const std::uint32_t bits = desc.pixelFormat.rgbBitCount;
        if (!(desc.pixelFormat.flags & DDPF_RGB) || (bits != 16 && bits != 24 && bits != 32))
            return DDERR_INVALIDPIXELFORMAT;
        const bool systemMemory = (caps & DDSCAPS_SYSTEMMEMORY) != 0;
        // 24-bit colour is allowed only in system memory.
        if (!systemMemory && bits == 24)
            return DDERR_INVALIDPIXELFORMAT;
        kind = systemMemory ? IDirectDrawSurface7::Kind::SystemMemory : IDirectDrawSurface7::Kind::Color;
        if (!systemMemory)
            desc.caps.caps |= DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;
    }
    if (kind != IDirectDrawSurface7::Kind::SystemMemory)
    {
        detail::GlContext& context = detail::GlContext::Get();
        const std::uint32_t limit = context.GetLimits().maxRenderbufferSize;
        // A limit of 0 means GL reported none, and the size is then not checked.
        if (limit != 0 && (desc.width > limit || desc.height > limit))
            return DDERR_TOOBIGSIZE;
    }
    else if (static_cast<std::uint64_t>(desc.width) * desc.height > (std::uint64_t{1} << 28))
    {
        return DDERR_OUTOFMEMORY;
    }
    auto* surface = new IDirectDrawSurface7(this, kind, desc);
    // Video-memory surfaces get their GL objects now when this is the GL
    // thread, so a failure shows here; on another thread at their first use.
    if (kind != IDirectDrawSurface7::Kind::SystemMemory && detail::GlContext::Get().OnContextThread())
    {
        const HRESULT made = surface->EnsureGl();
        if (made != DD_OK)
        {
            surface->Release();
            return made;
        }
    }
    *out = surface;
    return DD_OK;
}

HRESULT IDirectDraw7::CreateTexture(const DDSURFACEDESC2& request, IDirectDrawSurface7** out)
{
    detail::TextureUpload upload;
    if (!(request.flags & DDSD_PIXELFORMAT) || !detail::DescribeTextureFormat(request.pixelFormat, upload))
        return DDERR_INVALIDPIXELFORMAT;
    const std::uint32_t limit = detail::GlContext::Get().GetLimits().maxTextureSize;
    if (limit != 0 && (request.width > limit || request.height > limit))
        return DDERR_TOOBIGSIZE;
    // Textures are capped at 2^26 pixels, for example 8192x8192.
    if (static_cast<std::uint64_t>(request.width) * request.height > (std::uint64_t{1} << 26))
        return DDERR_OUTOFMEMORY;
    // This is the level count of a full chain down to 1x1. Example: 256x64 gives bit_width(256) =
    // 9 levels.
    const auto fullChain = static_cast<std::uint32_t>(std::bit_width(std::max(request.width, request.height)));
    std::uint32_t levels = 1;
    if (request.caps.caps & DDSCAPS_MIPMAP)
    {
        levels = (request.flags & DDSD_MIPMAPCOUNT) ? request.mipMapCount : fullChain;
        // More levels than a full chain, or zero levels, is rejected. A chain of more than one
        // level needs the complex cap.
        if (levels == 0 || levels > fullChain)
            return DDERR_INVALIDPARAMS;
        if (levels > 1 && !(request.caps.caps & DDSCAPS_COMPLEX))
            return DDERR_INVALIDCAPS;
    }
    // Memory only: the loading worker makes textures while the main thread draws.
    auto chain =
        std::make_shared<detail::TextureChain>(request.pixelFormat, upload, request.width, request.height, levels);
    DDSURFACEDESC2 desc = request;
    desc.surface = nullptr;
    // The top level is returned with its creation reference. Each lower level is linked from the
    // level above it and loses its local reference.
    auto* top = new IDirectDrawSurface7(this, chain, 0, desc);
    IDirectDrawSurface7* above = top;
    for (std::uint32_t level = 1; level < levels; ++level)
    {
        auto* surface = new IDirectDrawSurface7(this, chain, level, desc);
        above->SetNextLevel(surface);
        surface->Release();
        above = surface;
    }
    *out = top;
    return DD_OK;
}

HRESULT IDirectDraw7::CreateClipper(std::uint32_t, IDirectDrawClipper** out, void*)
{
    HRESULT code;
    if (detail::TakeInjectedFailure("CreateClipper", code))
        return code;
    // The flags are ignored; each call makes a new clipper.
    if (!out)
        return DDERR_INVALIDPARAMS;
    *out = new IDirectDrawClipper(this);
    return DD_OK;
}

bool IDirectDraw7::DesktopChanged() const
{
    const win32::DesktopMode desktop = detail::GetAdapterDesktop(adapter);
    // Only the size is compared, so a change of depth or refresh rate alone does not count.
    return desktop.width != creationDesktopWidth || desktop.height != creationDesktopHeight;
}

HRESULT IDirectDraw7::TestCooperativeLevel()
{
    HRESULT code;
    if (detail::TakeInjectedFailure("TestCooperativeLevel", code))
        return code;
    // Surface loss is reported before a desktop change.
    if (detail::AreSurfacesLost())
        return detail::GetLossCooperativeResult();
    if (!IsExclusive() && DesktopChanged())
        return DDERR_WRONGMODE;
    return DD_OK;
}

HRESULT IDirectDraw7::RestoreAllSurfaces()
{
    HRESULT code;
    if (detail::TakeInjectedFailure("RestoreAllSurfaces", code))
        return code;
    // A desktop change outside exclusive mode is reported before anything is restored.
    if (!IsExclusive() && DesktopChanged())
        return DDERR_WRONGMODE;
    if (detail::AreSurfacesLost())
    {
        // Not active yet: nothing can come back before the program is.
        const HRESULT cooperative = detail::GetLossCooperativeResult();
        if (FAILED(cooperative))
            return cooperative;
        detail::EndSurfaceLoss();
    }
    return DD_OK;
}

HRESULT IDirectDraw7::WaitForVerticalBlank(std::uint32_t, void*)
{
    HRESULT code;
    if (detail::TakeInjectedFailure("WaitForVerticalBlank", code))
        return code;
    // Nothing waits here; the request is only recorded for TakeVerticalBlankWait.
    waitForVerticalBlank = true;
    return DD_OK;
}

bool IDirectDraw7::TakeVerticalBlankWait()
{
    // Reads and clears the flag in one atomic step, so each request is taken at most once.
    return waitForVerticalBlank.exchange(false);
}

void IDirectDraw7::ForgetPrimary(const IDirectDrawSurface7* surface)
{
    std::lock_guard guard(primaryLock);
    // The pointer is compared so that an older surface cannot clear a newer primary.
    if (primary == surface)
        primary = nullptr;
}

} // namespace d3d7
