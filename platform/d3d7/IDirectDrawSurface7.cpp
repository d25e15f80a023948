/*
 * Implements a DirectDraw surface over GL and plain memory. Colour and depth surfaces own a GL
 * renderbuffer, and colour ones also a framebuffer; EnsureGl makes these on first use and makes
 * them again when the context's generation changes. System-memory surfaces own a byte vector, and
 * texture surfaces view one level of a shared TextureChain. Between EnterWindow and LeaveWindow a
 * colour surface draws into the window's back buffer instead, with WindowBuffers deciding whether
 * it still holds that buffer. Blt dispatches on the kinds of both surfaces, Lock hands out memory
 * only for system-memory and texture surfaces, and attached surfaces and the clipper are
 * reference-counted and released in the destructor.
 */
#include "platform/d3d7/IDirectDrawSurface7.h"
#include "platform/d3d7/HookTable.h"

#include "platform/d3d7/GlContext.h"
#include "platform/d3d7/GlErrors.h"
#include "platform/d3d7/IDirectDraw7.h"
#include "platform/d3d7/IDirectDrawClipper.h"
#include "platform/d3d7/Presentation.h"
#include "platform/d3d7/Results.h"
#include "platform/d3d7/TextureChain.h"
#include "platform/d3d7/WindowBuffers.h"

#include <SDL_opengl.h>

#include <cstddef>
#include <cstring>

namespace d3d7
{
namespace
{

// Bytes per pixel, rounded up from the bit count: 16 bits gives 2 and 24 gives 3. A format with no
// bit count is treated as 4 bytes per pixel.
std::uint32_t BytesPerPixel(const DDSURFACEDESC2& desc)
{
    const std::uint32_t bits = desc.pixelFormat.rgbBitCount;
    return bits == 0 ? 4 : (bits + 7) / 8;
}

// Any stencil bits choose packed 24-bit depth with 8-bit stencil. Otherwise 16 depth bits keep
// 16-bit storage, and every other depth gets 24-bit storage.
GLenum DepthStorage(std::uint32_t zBits, std::uint32_t stencilBits)
{
    if (stencilBits > 0)
        return GL_DEPTH24_STENCIL8;
    return zBits == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24;
}

// A raw window onto pixel rows: start address, signed byte pitch between rows, size in pixels and
// bits per pixel. It lets CopyIntoTexture treat texture levels and system-memory surfaces alike.
struct MemoryView
{
    std::uint8_t* bytes;
    std::int32_t pitch;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t bits;
};

} // namespace

// Takes a reference on the owner, which the destructor releases, then completes the description's
// size and flags whatever the caller set.
IDirectDrawSurface7::IDirectDrawSurface7(IDirectDraw7* owner_, Kind kind_, const DDSURFACEDESC2& desc_)
    : Object(detail::ObjectKind::Surface), owner(owner_), kind(kind_), desc(desc_)
{
    owner->AddRef();
    desc.size = sizeof(DDSURFACEDESC2);
    desc.flags |= DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    if (kind == Kind::SystemMemory)
    {
        // Rows are padded to a multiple of 4 bytes: a width of 3 at 3 bytes per pixel gives 9,
        // rounded up to 12. The vector starts zeroed, so a fresh system-memory surface reads
        // black.
        const std::uint32_t pitch = (desc.width * BytesPerPixel(desc) + 3) & ~3u;
        desc.pitch = static_cast<std::int32_t>(pitch);
        desc.flags |= DDSD_PITCH;
        memory.assign(static_cast<std::size_t>(pitch) * desc.height, 0);
    }
}

// Width, height, pitch and format come from the chain's level rather than the caller's
// description, so the surface matches the memory it views.
IDirectDrawSurface7::IDirectDrawSurface7(IDirectDraw7* owner_, std::shared_ptr<detail::TextureChain> chain_,
                                         std::uint32_t level_, const DDSURFACEDESC2& desc_)
    : Object(detail::ObjectKind::Surface), owner(owner_), kind(Kind::Texture), desc(desc_), chain(std::move(chain_)),
      level(level_)
{
    owner->AddRef();
    const detail::TextureLevel& memoryLevel = chain->GetLevel(level);
    desc.size = sizeof(DDSURFACEDESC2);
    desc.flags |= DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_PITCH;
    desc.width = memoryLevel.width;
    desc.height = memoryLevel.height;
    desc.pitch = memoryLevel.pitch;
    desc.pixelFormat = chain->GetFormat();
    // Counts this level and every level below it: level 1 of a 4-level chain reports 3.
    desc.mipMapCount = chain->GetLevelCount() - level;
    if (chain->GetLevelCount() > 1)
        desc.flags |= DDSD_MIPMAPCOUNT;
}

// Takes the new reference before releasing the old one, so passing the surface already held does
// not free it in between.
void IDirectDrawSurface7::SetNextLevel(IDirectDrawSurface7* surface)
{
    if (surface)
        surface->AddRef();
    if (nextLevel)
        nextLevel->Release();
    nextLevel = surface;
}

// Unregisters from presentation and window buffers first, so neither keeps a pointer to this
// surface. Then it releases attached surfaces and the clipper, deletes GL objects under the
// generation they were made in, and releases the owner last.
IDirectDrawSurface7::~IDirectDrawSurface7()
{
    detail::ForgetPresented(this);
    detail::WindowBuffers::Get().Forget(*this);
    if (nextLevel)
        nextLevel->Release();
    if (clipper)
        clipper->Release();
    if (depth)
        depth->Release();
    if (backBuffer)
        backBuffer->Release();
    detail::GlContext& context = detail::GlContext::Get();
    context.DeleteFramebuffer(glGeneration, framebuffer);
    context.DeleteRenderbuffer(glGeneration, renderbuffer);
    if (kind == Kind::Primary)
        owner->ForgetPrimary(this);
    owner->Release();
}

std::uint32_t IDirectDrawSurface7::GetStencilBits() const
{
    if (kind == Kind::Depth)
        return desc.pixelFormat.stencilBitDepth;
    return depth ? depth->GetStencilBits() : 0;
}

// Only colour and depth surfaces have GL objects; other kinds succeed at once. Existing objects
// are kept while the window still holds the surface, or while the renderbuffer belongs to the
// current generation. If making them fails, whatever was made is deleted and both names are left
// zero.
HRESULT IDirectDrawSurface7::EnsureGl()
{
    if (kind != Kind::Color && kind != Kind::Depth)
        return DD_OK;
    detail::GlContext& context = detail::GlContext::Get();
    if (!context.MayCall())
        return DDERR_GENERIC;
    if (inWindow)
    {
        if (detail::WindowBuffers::Get().Holds(*this))
            return DD_OK;
        // The context or its window changed under the surface: what was drawn went with it.
        inWindow = false;
        renderbuffer = 0;
        framebuffer = 0;
    }
    // A renderbuffer from an older generation is not reused, and its names are overwritten below
    // without a delete call.
    if (renderbuffer != 0 && glGeneration == context.GetGeneration())
        return DD_OK;
    const detail::GlFunctions& gl = context.Gl();
    // Clears any earlier GL error, so the check below sees only errors from making these objects.
    detail::TakeGlError();
    glGeneration = context.GetGeneration();
    framebuffer = 0;
    renderbuffer = 0;
    const auto width = static_cast<GLsizei>(desc.width);
    const auto height = static_cast<GLsizei>(desc.height);
    gl.genRenderbuffers(1, &renderbuffer);
    gl.bindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    if (kind == Kind::Depth)
        gl.renderbufferStorage(GL_RENDERBUFFER,
                               DepthStorage(desc.pixelFormat.zBufferBitDepth, desc.pixelFormat.stencilBitDepth), width,
                               height);
    else
        gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
    HRESULT result = detail::TakeGlError();
    // Only colour surfaces get a framebuffer; a depth surface is just the renderbuffer a colour
    // surface attaches.
    if (result == DD_OK && kind == Kind::Color)
    {
        gl.genFramebuffers(1, &framebuffer);
        gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
        // The surface starts black and opaque, as a new back buffer shows.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // Mesa (llvmpipe) lets go of what a batch of drawing used only when it
        // reuses that batch, and it reuses the first idle one. Still running,
        // this clear would send the first frames' drawing to a second batch
        // that nothing reuses once frames are drawn one at a time, and their
        // textures (7 MiB at start-up) would outlive their deletion.
        glFinish();
        gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
        result = detail::TakeGlError();
    }
    // The depth surface is made first so AttachDepth can find its renderbuffer. AttachDepth
    // returns DD_OK without attaching while that renderbuffer is still zero.
    if (result == DD_OK && depth)
    {
        depth->EnsureGl();
        result = AttachDepth(depth);
    }
    if (result != DD_OK)
    {
        context.DeleteFramebuffer(glGeneration, framebuffer);
        context.DeleteRenderbuffer(glGeneration, renderbuffer);
        framebuffer = 0;
        renderbuffer = 0;
    }
    return result;
}

// Drawing now goes to the window's buffers, so the surface's own objects and its depth surface's
// are deleted. The generation is recorded so later deletes match the current context. Fails for
// anything but a colour surface, or when GL may not be called.
HRESULT IDirectDrawSurface7::EnterWindow()
{
    detail::GlContext& context = detail::GlContext::Get();
    if (kind != Kind::Color || !context.MayCall())
        return DDERR_GENERIC;
    context.DeleteFramebuffer(glGeneration, framebuffer);
    context.DeleteRenderbuffer(glGeneration, renderbuffer);
    framebuffer = 0;
    renderbuffer = 0;
    if (depth)
        depth->DropGl();
    glGeneration = context.GetGeneration();
    inWindow = true;
    return DD_OK;
}

// Reads whether the window holds the surface, and whether it was presented, before clearing
// inWindow, because EnsureGl must see inWindow false to make fresh objects. The window's picture
// is copied in only when making succeeded and the window held the surface. The registration is
// dropped either way.
HRESULT IDirectDrawSurface7::LeaveWindow()
{
    detail::WindowBuffers& buffers = detail::WindowBuffers::Get();
    if (!inWindow)
        return DD_OK;
    const bool held = buffers.Holds(*this);
    const bool presented = detail::IsPresented(this);
    inWindow = false;
    const HRESULT made = EnsureGl();
    if (made == DD_OK && held)
        buffers.CopyInto(*this, presented);
    buffers.Forget(*this);
    return made;
}

bool IDirectDrawSurface7::DrawsIntoWindow() const
{
    return inWindow && detail::WindowBuffers::Get().Holds(*this);
}

// Deletes and zeroes the GL names without touching inWindow; EnsureGl makes them again on next
// use.
void IDirectDrawSurface7::DropGl()
{
    detail::GlContext& context = detail::GlContext::Get();
    context.DeleteFramebuffer(glGeneration, framebuffer);
    context.DeleteRenderbuffer(glGeneration, renderbuffer);
    framebuffer = 0;
    renderbuffer = 0;
}

// Binds the depth renderbuffer as the depth attachment, and as the stencil attachment only when it
// has stencil bits, otherwise detaching stencil. A GL error takes precedence over the status; an
// incomplete framebuffer is reported as an invalid pixel format.
HRESULT IDirectDrawSurface7::AttachDepth(IDirectDrawSurface7* surface)
{
    detail::GlContext& context = detail::GlContext::Get();
    if (framebuffer == 0 || surface->renderbuffer == 0)
        return DD_OK; // Attached in GL once both exist (EnsureGl).
    const detail::GlFunctions& gl = context.Gl();
    gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface->renderbuffer);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                               surface->GetStencilBits() > 0 ? surface->renderbuffer : 0);
    const GLenum status = gl.checkFramebufferStatus(GL_FRAMEBUFFER);
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    const HRESULT error = detail::TakeGlError();
    if (error != DD_OK)
        return error;
    return status == GL_FRAMEBUFFER_COMPLETE ? DD_OK : DDERR_INVALIDPIXELFORMAT;
}

// Checks capability bits in the order back buffer, depth, next mip level. A bit whose surface is
// absent falls through to the next check. The found surface gets a reference that the caller owns.
HRESULT IDirectDrawSurface7::GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** out)
{
    HRESULT code;
    if (detail::TakeInjectedFailure("GetAttachedSurface", code))
        return code;
    if (!caps || !out)
        return DDERR_INVALIDPARAMS;
    IDirectDrawSurface7* found = nullptr;
    if ((caps->caps & DDSCAPS_BACKBUFFER) && backBuffer)
        found = backBuffer;
    else if ((caps->caps & DDSCAPS_ZBUFFER) && depth)
        found = depth;
    else if ((caps->caps & DDSCAPS_MIPMAP) && nextLevel)
        found = nextLevel;
    if (!found)
        return DDERR_NOTFOUND;
    found->AddRef();
    *out = found;
    return DD_OK;
}

// Only a depth surface of the same size attaches to a colour surface, and only once. On the
// context thread the colour surface first leaves the window. If it already has a framebuffer, the
// depth renderbuffer is made and attached in GL now; otherwise EnsureGl attaches it later. The
// reference is taken only after success.
HRESULT IDirectDrawSurface7::AddAttachedSurface(IDirectDrawSurface7* surface)
{
    HRESULT code;
    if (detail::TakeInjectedFailure("AddAttachedSurface", code))
        return code;
    if (!surface || surface == this)
        return DDERR_INVALIDPARAMS;
    if (kind != Kind::Color || surface->kind != Kind::Depth)
        return DDERR_CANNOTATTACHSURFACE;
    if (depth)
        return DDERR_SURFACEALREADYATTACHED;
    if (surface->desc.width != desc.width || surface->desc.height != desc.height)
        return DDERR_CANNOTATTACHSURFACE;
    detail::GlContext& context = detail::GlContext::Get();
    // The window's depth buffer may not suit it: attach it to a framebuffer
    // of the surface's own, and let the next present decide again.
    if (context.OnContextThread() && inWindow)
    {
        const HRESULT left = LeaveWindow();
        if (left != DD_OK)
            return left;
    }
    if (context.OnContextThread() && framebuffer != 0)
    {
        const HRESULT made = surface->EnsureGl();
        if (made != DD_OK)
            return made;
        const HRESULT attached = AttachDepth(surface);
        if (attached != DD_OK)
        {
            // Leave the framebuffer as it was.
            const detail::GlFunctions& gl = context.Gl();
            gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
            gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
            gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
            detail::TakeGlError();
            return attached;
        }
    }
    surface->AddRef();
    depth = surface;
    return DD_OK;
}

// Only the primary surface accepts a clipper, but any surface may clear one by passing null.
HRESULT IDirectDrawSurface7::SetClipper(IDirectDrawClipper* newClipper)
{
    HRESULT code;
    if (detail::TakeInjectedFailure("SetClipper", code))
        return code;
    if (kind != Kind::Primary && newClipper)
        return DDERR_INVALIDSURFACETYPE;
    if (newClipper)
        newClipper->AddRef();
    if (clipper)
        clipper->Release();
    clipper = newClipper;
    return DD_OK;
}

// The caller must set size first. The copy never carries a memory pointer; only Lock hands one
// out.
HRESULT IDirectDrawSurface7::GetSurfaceDesc(DDSURFACEDESC2* out)
{
    HRESULT code;
    if (detail::TakeInjectedFailure("GetSurfaceDesc", code))
        return code;
    if (!out || out->size != sizeof(DDSURFACEDESC2))
        return DDERR_INVALIDPARAMS;
    *out = desc;
    out->surface = nullptr;
    out->flags &= ~DDSD_LPSURFACE;
    return DD_OK;
}

// The target argument is ignored: the attached back buffer is always presented. DDFLIP_NOVSYNC
// selects a swap interval of 0, otherwise 1.
HRESULT IDirectDrawSurface7::Flip(IDirectDrawSurface7*, std::uint32_t flags)
{
    HRESULT code;
    if (detail::TakeInjectedFailure("Flip", code))
        return code;
    if (kind != Kind::Primary || !backBuffer)
        return DDERR_NOTFLIPPABLE;
    if (detail::AreSurfacesLost())
        return DDERR_SURFACELOST;
    const std::int32_t interval = (flags & DDFLIP_NOVSYNC) ? 0 : 1;
    return detail::Present(*backBuffer, GetPresentWindow(), interval);
}

// Rectangles, flags and effects are ignored, so every Blt works on whole surfaces. The pair of
// kinds chooses the path: a primary presents a colour source, system memory reads back from colour
// or copies system memory, colour copies colour, and a texture level is filled from a texture or
// system-memory source. Any other pair is unsupported.
HRESULT IDirectDrawSurface7::Blt(RECT*, IDirectDrawSurface7* source, RECT*, std::uint32_t, void*)
{
    HRESULT code;
    if (detail::TakeInjectedFailure("Blt", code))
        return code;
    if (!source || source == this)
        return DDERR_INVALIDPARAMS;
    if (detail::AreSurfacesLost())
        return DDERR_SURFACELOST;
    if (kind == Kind::Primary)
    {
        if (source->kind != Kind::Color)
            return DDERR_UNSUPPORTED;
        // A pending vertical-blank wait on the owner becomes a swap interval of 1, otherwise 0.
        const std::int32_t interval = owner->TakeVerticalBlankWait() ? 1 : 0;
        return detail::Present(*source, GetPresentWindow(), interval);
    }
    if (kind == Kind::SystemMemory && source->kind == Kind::Color)
        return detail::ReadBack(*source, *this);
    if (kind == Kind::SystemMemory && source->kind == Kind::SystemMemory)
        return detail::CopyMemory(*source, *this);
    if (kind == Kind::Color && source->kind == Kind::Color)
        return detail::CopyColor(*source, *this);
    if (kind == Kind::Texture && (source->kind == Kind::Texture || source->kind == Kind::SystemMemory))
        return CopyIntoTexture(*source);
    return DDERR_UNSUPPORTED;
}

// Only whole-surface locks of system-memory or texture surfaces are allowed, one at a time. A
// texture level that cannot be locked is reported as busy. The returned description carries the
// memory pointer.
HRESULT IDirectDrawSurface7::Lock(RECT* rect, DDSURFACEDESC2* out, std::uint32_t flags, void*)
{
    HRESULT code;
    if (detail::TakeInjectedFailure("Lock", code))
        return code;
    if (!out || out->size != sizeof(DDSURFACEDESC2) || rect)
        return DDERR_INVALIDPARAMS;
    if (kind != Kind::SystemMemory && kind != Kind::Texture)
        return DDERR_CANTLOCKSURFACE;
    if (locked)
        return DDERR_SURFACEBUSY;
    // A write-only lock of a level never written hands out its memory
    // uncleared: whoever locks so writes what they need drawn. A texture
    // that GL alone holds is read back first, which only the GL thread can.
    void* bytes = memory.data();
    if (kind == Kind::Texture)
        bytes = chain->LockLevel(level, (flags & DDLOCK_WRITEONLY) != 0);
    if (kind == Kind::Texture && !bytes)
        return DDERR_SURFACEBUSY;
    locked = true;
    *out = desc;
    out->surface = bytes;
    out->flags |= DDSD_LPSURFACE;
    return DD_OK;
}

// The lock flag is cleared before a texture level is unlocked in the chain, so a later Lock on
// this surface is not refused as busy.
HRESULT IDirectDrawSurface7::Unlock(RECT*)
{
    HRESULT code;
    if (detail::TakeInjectedFailure("Unlock", code))
        return code;
    if (!locked)
        return DDERR_NOTLOCKED;
    locked = false;
    if (kind == Kind::Texture)
        chain->UnlockLevel();
    return DD_OK;
}

// Succeeds without rebuilding anything, unless a failure was injected for it.
HRESULT IDirectDrawSurface7::Restore()
{
    HRESULT code;
    if (detail::TakeInjectedFailure("Restore", code))
        return code;
    return DD_OK;
}

HRESULT IDirectDrawSurface7::IsLost()
{
    HRESULT code;
    if (detail::TakeInjectedFailure("IsLost", code))
        return code;
    return detail::AreSurfacesLost() ? DDERR_SURFACELOST : DD_OK;
}

// The clipper's window is used when it has one; otherwise presents go to the owner's window.
HWND IDirectDrawSurface7::GetPresentWindow() const
{
    if (clipper && clipper->GetWindow() != 0)
        return clipper->GetWindow();
    return owner->GetWindow();
}

// The source must match this level's size. A texture source of identical format and pitch shares
// its picture. Otherwise rows are copied with memcpy from the source's view into this level's
// view.
HRESULT IDirectDrawSurface7::CopyIntoTexture(IDirectDrawSurface7& source)
{
    // The copy writes every row whole; only the bytes that pad a row to its
    // pitch are left as they were, and nothing reads them.
    const auto view = [](IDirectDrawSurface7& surface, bool overwritten) {
        // overwritten is true only for the destination, which the copy fills row by row, and is
        // passed on to LevelBytes.
        if (surface.kind == Kind::Texture)
        {
            const detail::TextureLevel& memoryLevel = surface.chain->GetLevel(surface.level);
            return MemoryView{surface.chain->LevelBytes(surface.level, overwritten), memoryLevel.pitch,
                              memoryLevel.width, memoryLevel.height, surface.desc.pixelFormat.rgbBitCount};
        }
        return MemoryView{surface.memory.data(), surface.desc.pitch, surface.desc.width, surface.desc.height,
                          surface.desc.pixelFormat.rgbBitCount};
    };
    const detail::TextureLevel& target = chain->GetLevel(level);
    if (source.desc.width != target.width || source.desc.height != target.height)
        return DDERR_INVALIDRECT;
    // A level of the same format and layout (the staging surface each level
    // is filled through) gives its picture over shared, not copied.
    if (source.kind == Kind::Texture &&
        std::memcmp(&source.desc.pixelFormat, &desc.pixelFormat, sizeof(DDPIXELFORMAT)) == 0 &&
        source.chain->GetLevel(source.level).pitch == target.pitch)
    {
        detail::PixelBuffer picture;
        if (!source.chain->ShareLevel(source.level, picture) || !chain->ShareIntoLevel(level, picture))
            return DDERR_SURFACEBUSY;
        chain->MarkChanged();
        return DD_OK;
    }
    const MemoryView from = view(source, false);
    const MemoryView to = view(*this, true);
    if (!from.bytes || !to.bytes)
        return DDERR_SURFACEBUSY;
    if (from.width != to.width || from.height != to.height)
        return DDERR_INVALIDRECT;
    // Bit counts must match, and two texture levels must also have identical pixel formats. A
    // system-memory source is checked only for bit count.
    if (from.bits != to.bits || (source.kind == Kind::Texture &&
                                 std::memcmp(&source.desc.pixelFormat, &desc.pixelFormat, sizeof(DDPIXELFORMAT)) != 0))
        return DDERR_UNSUPPORTEDFORMAT;
    // Copies width times bytes per pixel for each row, e.g. 256 pixels at 16 bits gives 512 bytes.
    // Each side steps by its own pitch.
    const std::size_t rowBytes = static_cast<std::size_t>(to.width) * ((to.bits + 7) / 8);
    for (std::uint32_t y = 0; y < to.height; ++y)
        std::memcpy(to.bytes + static_cast<std::size_t>(y) * static_cast<std::size_t>(to.pitch),
                    from.bytes + static_cast<std::size_t>(y) * static_cast<std::size_t>(from.pitch), rowBytes);
    chain->MarkChanged();
    return DD_OK;
}

// Uses the same reference order as SetNextLevel, so setting the held surface again keeps it alive.
void IDirectDrawSurface7::SetBackBuffer(IDirectDrawSurface7* surface)
{
    if (surface)
        surface->AddRef();
    if (backBuffer)
        backBuffer->Release();
    backBuffer = surface;
}

} // namespace d3d7
