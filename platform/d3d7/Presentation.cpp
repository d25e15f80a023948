/*
 * Moves colour-surface pictures onto the window and between surfaces, and records which surface
 * was last presented. Present swaps at once when the surface already draws into the window at the
 * drawable's exact size. Otherwise it blits the picture, scaled, into the default framebuffer,
 * clears the bars around it black, puts the colour mask and scissor back, and swaps. ReadRgba
 * reads a surface bottom-up for ReadBack and ReadPresentedPicture. A mutex-guarded record holds
 * the last presented surface; its IsPresented answer is passed to the window buffers whenever a
 * surface is bound for reading.
 */
#include "platform/d3d7/Presentation.h"

#include "platform/d3d7/Counters.h"
#include "platform/d3d7/GlContext.h"
#include "platform/d3d7/GlErrors.h"
#include "platform/d3d7/HookTable.h"
#include "platform/d3d7/IDirectDrawSurface7.h"
#include "platform/d3d7/PresentedPicture.h"
#include "platform/d3d7/Results.h"
#include "platform/d3d7/SeamScissor.h"
#include "platform/d3d7/WindowBuffers.h"
#include "platform/win32/PictureRect.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstddef>
#include <cstring>
#include <mutex>

namespace d3d7::detail
{
namespace
{

// The surface may stay set with valid false: InvalidatePresented drops only the flag, and
// IsPresented needs both.
struct PresentedState
{
    std::mutex lock;
    IDirectDrawSurface7* surface = nullptr;
    bool valid = false;
};

PresentedState& GetPresentedState()
{
    // A function-local static, built on first call with thread-safe initialisation, shared by
    // every function below and by ReadPresentedPicture.
    static PresentedState state;
    return state;
}

// Binds the colour surface for reading and reads it whole as RGBA rows, bottom-up.
HRESULT ReadRgba(IDirectDrawSurface7& source, std::vector<std::uint8_t>& rgba, GLenum format)
{
    GlContext& context = GlContext::Get();
    if (!context.MayCall())
        return DDERR_GENERIC;
    BeforePictureRead("A read of a colour surface (a capture, a Blt into memory or a window's picture)");
    const HRESULT made = source.EnsureGl();
    if (made != DD_OK)
        return made;
    const DDSURFACEDESC2& desc = source.GetDesc();
    // Four bytes per pixel whatever the surface depth; for example 640x480 gives 1,228,800 bytes.
    rgba.assign(static_cast<std::size_t>(desc.width) * desc.height * 4, 0);
    // Earlier errors are discarded here so that the final TakeGlError reports only this read.
    TakeGlError();
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    // With alignment 1 the rows are packed tightly, matching width*4 strides; the caller's value
    // is restored afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    WindowBuffers& buffers = WindowBuffers::Get();
    buffers.BindForReading(source, IsPresented(&source));
    glReadPixels(0, 0, static_cast<GLsizei>(desc.width), static_cast<GLsizei>(desc.height), format, GL_UNSIGNED_BYTE,
                 rgba.data());
    buffers.EndReading();
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    return TakeGlError();
}

// The interval is set before every swap, so callers may change it from frame to frame.
void Swap(GlContext& context, std::int32_t swapInterval)
{
    context.SetSwapInterval(swapInterval);
    SDL_GL_SwapWindow(context.GetWindow());
    AfterSwap();
    Counters& counters = GetCounters();
    ++counters.presents;
    counters.swapInterval = swapInterval;
}

} // namespace

HRESULT Present(IDirectDrawSurface7& source, HWND window, std::int32_t swapInterval)
{
    GlContext& context = GlContext::Get();
    // The checks run in a fixed order: a missing window gives DDERR_NOHWND, an unusable context
    // gives DDERR_GENERIC, and a failed rebind gives DDERR_INVALIDPARAMS.
    if (window == 0)
        return DDERR_NOHWND;
    if (!context.MayCall())
        return DDERR_GENERIC;
    if (window != context.GetBoundHandle() && !context.Bind(window))
        return DDERR_INVALIDPARAMS;
    HRESULT made = source.EnsureGl();
    if (made != DD_OK)
        return made;
    const GlFunctions& gl = context.Gl();
    const DDSURFACEDESC2& desc = source.GetDesc();
    std::uint32_t drawableWidth = 0;
    std::uint32_t drawableHeight = 0;
    context.GetDrawableSize(drawableWidth, drawableHeight);
    win32::PictureRect rect = win32::GetWindowPictureRect(window);
    // An empty window rect falls back to the picture fitted into the drawable.
    if (rect.width <= 0 || rect.height <= 0)
        rect = win32::FitPicture(desc.width, desc.height, drawableWidth, drawableHeight, true);
    // For example, an 800x600 surface on an 800x600 drawable with rect 0,0,800,600 gives true; any
    // offset or size difference gives false.
    const bool wholeDrawable = rect.x == 0 && rect.y == 0 && desc.width == drawableWidth &&
                               desc.height == drawableHeight && static_cast<std::uint32_t>(rect.width) == desc.width &&
                               static_cast<std::uint32_t>(rect.height) == desc.height;
    WindowBuffers& buffers = WindowBuffers::Get();
    if (source.DrawsIntoWindow())
    {
        if (wholeDrawable)
        {
            TakeGlError();
            // Presented again with nothing drawn since (the loading screen
            // keeps the window painted so): the swap took the picture away
            // from the back buffer.
            if (IsPresented(&source))
                buffers.RestoreBackBuffer();
            // A swap that keeps the picture in the back buffer (an off-screen
            // surface, no window system) draws nothing: left queued, frames
            // pile up undrawn in the driver, each holding its memory.
            if (!buffers.SwapShowsFront())
                glFinish();
            // Only errors raised since the TakeGlError above are returned; the swap itself adds
            // none to the result.
            const HRESULT restored = TakeGlError();
            Swap(context, swapInterval);
            SetPresented(&source);
            return restored;
        }
        // The picture is scaled now: it goes through a framebuffer of its own.
        made = source.LeaveWindow();
        if (made != DD_OK)
            return made;
    }

    TakeGlError();
    // glClear obeys the colour mask and scissor, and the blit obeys the scissor test, so both are
    // saved here and restored after the bars.
    GLboolean colorMask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    GLint scissorBox[4];
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
    const GLboolean scissorOn = glIsEnabled(GL_SCISSOR_TEST);
    ScissorWholeFill();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, source.GetFramebuffer());
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const auto drawableW = static_cast<GLint>(drawableWidth);
    const auto drawableH = static_cast<GLint>(drawableHeight);
    // GL counts y from the bottom while rect counts from the top. For example, drawable height 768
    // with rect.y 84 and height 600 gives bottom 84.
    const GLint bottom = drawableH - rect.y - rect.height;
    const bool sameSize =
        static_cast<std::uint32_t>(rect.width) == desc.width && static_cast<std::uint32_t>(rect.height) == desc.height;
    gl.blitFramebuffer(0, 0, static_cast<GLint>(desc.width), static_cast<GLint>(desc.height), rect.x, bottom,
                       rect.x + rect.width, bottom + rect.height, GL_COLOR_BUFFER_BIT,
                       sameSize ? GL_NEAREST : GL_LINEAR);
    // The bars around a scaled picture are black. Each is cleared on its own,
    // after the picture: a clear of the whole window before it makes this
    // GL (llvmpipe with threads) read stale pixels from the back buffer later.
    const GLint bars[4][4] = {
        {0, 0, rect.x, drawableH},
        {rect.x + rect.width, 0, drawableW - rect.x - rect.width, drawableH},
        {rect.x, 0, rect.width, bottom},
        {rect.x, bottom + rect.height, rect.width, drawableH - bottom - rect.height},
    };
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_SCISSOR_TEST);
    for (const auto& bar : bars)
    {
        // Empty bars are skipped. For example, drawable 1024x768 with rect 112,0,800,768 clears
        // only the left and right bars, each 112 wide; the strips below and above have height 0.
        if (bar[2] <= 0 || bar[3] <= 0)
            continue;
        // Under the test seam this box becomes empty, so the clear fills nothing.
        ScissorFill(bar[0], bar[1], bar[2], bar[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    // Binds both the read and draw targets back to the default framebuffer.
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    if (scissorOn)
        glEnable(GL_SCISSOR_TEST);
    // This covers every GL call since the TakeGlError at the start of the blit path.
    const HRESULT result = TakeGlError();
    // Under a test's drawing seam the surface never moves into the window, and
    // a swap that shows nothing (no window system) leaves its frames queued:
    // finished here, as the window's own frames are, they hold no memory.
    if (IsDrawingNothing() && !buffers.SwapShowsFront())
        glFinish();

    Swap(context, swapInterval);
    SetPresented(&source);
    // Drawn at the drawable's size, the next frames need no copy: they can
    // be drawn in the window itself.
    if (result == DD_OK && wholeDrawable)
        buffers.OfferAfterSwap(source);
    return result;
}

HRESULT ReadBack(IDirectDrawSurface7& source, IDirectDrawSurface7& target)
{
    const DDSURFACEDESC2& from = source.GetDesc();
    const DDSURFACEDESC2& to = target.GetDesc();
    // No scaling is done here: the sizes must match exactly.
    if (from.width != to.width || from.height != to.height)
        return DDERR_INVALIDRECT;
    std::vector<std::uint8_t> rgba;
    const HRESULT read = ReadRgba(source, rgba, GL_RGBA);
    if (read != DD_OK)
        return read;
    const std::uint32_t bits = to.pixelFormat.rgbBitCount;
    for (std::uint32_t y = 0; y < to.height; ++y)
    {
        // Rows are flipped: with height 480, target row 0 comes from rgba row 479.
        const std::uint8_t* in = rgba.data() + static_cast<std::size_t>(to.height - 1 - y) * to.width * 4;
        std::uint8_t* out = target.GetMemory() + static_cast<std::size_t>(y) * static_cast<std::size_t>(to.pitch);
        for (std::uint32_t x = 0; x < to.width; ++x, in += 4)
        {
            if (bits == 16)
            {
                // R, G and B keep 5, 6 and 5 high bits. For example, (255,128,0) gives
                // (31<<11)|(32<<5)|0 = 0xFC00, stored in host byte order.
                const auto word = static_cast<std::uint16_t>((in[0] >> 3) << 11 | (in[1] >> 2) << 5 | (in[2] >> 3));
                std::memcpy(out, &word, 2);
                out += 2;
            }
            else
            {
                *out++ = in[0];
                *out++ = in[1];
                *out++ = in[2];
                // Any depth other than 16 gets three bytes per pixel, plus a zero fourth byte only
                // at 32.
                if (bits == 32)
                    *out++ = 0;
            }
        }
    }
    return DD_OK;
}

HRESULT CopyColor(IDirectDrawSurface7& source, IDirectDrawSurface7& target)
{
    GlContext& context = GlContext::Get();
    if (!context.MayCall())
        return DDERR_GENERIC;
    // The target is made only when the source succeeded, and the first failure is returned.
    HRESULT made = source.EnsureGl();
    if (made == DD_OK)
        made = target.EnsureGl();
    if (made != DD_OK)
        return made;
    const GlFunctions& gl = context.Gl();
    const DDSURFACEDESC2& from = source.GetDesc();
    const DDSURFACEDESC2& to = target.GetDesc();
    TakeGlError();
    const GLboolean scissorOn = glIsEnabled(GL_SCISSOR_TEST);
    // The blit obeys the scissor test, so it is switched off. The box is untouched, so only the
    // enable state needs restoring.
    glDisable(GL_SCISSOR_TEST);
    WindowBuffers& buffers = WindowBuffers::Get();
    // The source may be the window's picture; whether it was just presented decides where it is
    // read from.
    buffers.BindForReading(source, IsPresented(&source));
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, target.GetFramebuffer());
    const bool sameSize = from.width == to.width && from.height == to.height;
    gl.blitFramebuffer(0, 0, static_cast<GLint>(from.width), static_cast<GLint>(from.height), 0, 0,
                       static_cast<GLint>(to.width), static_cast<GLint>(to.height), GL_COLOR_BUFFER_BIT,
                       sameSize ? GL_NEAREST : GL_LINEAR);
    buffers.EndReading();
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    if (scissorOn)
        glEnable(GL_SCISSOR_TEST);
    return TakeGlError();
}

HRESULT CopyMemory(IDirectDrawSurface7& source, IDirectDrawSurface7& target)
{
    const DDSURFACEDESC2& from = source.GetDesc();
    const DDSURFACEDESC2& to = target.GetDesc();
    if (from.width != to.width || from.height != to.height)
        return DDERR_INVALIDRECT;
    if (from.pixelFormat.rgbBitCount != to.pixelFormat.rgbBitCount)
        return DDERR_UNSUPPORTEDFORMAT;
    // Bytes per pixel are rounded up. For example, 640 wide at 16 bits gives 1280 bytes; pitch
    // padding beyond that is left untouched.
    const std::size_t rowBytes = static_cast<std::size_t>(to.width) * ((to.pixelFormat.rgbBitCount + 7) / 8);
    for (std::uint32_t y = 0; y < to.height; ++y)
        std::memcpy(target.GetMemory() + static_cast<std::size_t>(y) * static_cast<std::size_t>(to.pitch),
                    source.GetMemory() + static_cast<std::size_t>(y) * static_cast<std::size_t>(from.pitch), rowBytes);
    return DD_OK;
}

void SetPresented(IDirectDrawSurface7* surface)
{
    PresentedState& state = GetPresentedState();
    std::lock_guard guard(state.lock);
    state.surface = surface;
    // Passing null clears the record, so IsPresented is false for every surface.
    state.valid = surface != nullptr;
}

void InvalidatePresented()
{
    PresentedState& state = GetPresentedState();
    std::lock_guard guard(state.lock);
    state.valid = false;
}

bool IsPresented(const IDirectDrawSurface7* surface)
{
    PresentedState& state = GetPresentedState();
    std::lock_guard guard(state.lock);
    return state.valid && state.surface == surface;
}

void ForgetPresented(const IDirectDrawSurface7* surface)
{
    PresentedState& state = GetPresentedState();
    std::lock_guard guard(state.lock);
    // Only a match is cleared, so forgetting some other surface leaves the record alone.
    if (state.surface == surface)
    {
        state.surface = nullptr;
        state.valid = false;
    }
}

} // namespace d3d7::detail

namespace d3d7
{

bool ReadPresentedPicture(std::vector<std::uint8_t>& pixels, std::uint32_t& width, std::uint32_t& height)
{
    // The pointer is taken under the lock, but the GL read runs outside it.
    IDirectDrawSurface7* surface = nullptr;
    {
        detail::PresentedState& state = detail::GetPresentedState();
        std::lock_guard guard(state.lock);
        if (!state.valid || !state.surface)
            return false;
        surface = state.surface;
    }
    // GL_BGRA, bottom-up rows. width and height are written only when the read succeeds.
    if (detail::ReadRgba(*surface, pixels, GL_BGRA) != DD_OK)
        return false;
    width = surface->GetDesc().width;
    height = surface->GetDesc().height;
    return true;
}

} // namespace d3d7
