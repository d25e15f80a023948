#pragma once

// The window's own buffers as a render target. A colour surface presented
// at the drawable's whole size draws from then on straight into the
// window's back buffer, with the window's depth buffer, instead of into a
// framebuffer of its own that each present copies whole. That needs the
// picture of the last swap to stay readable for screen capture: it is
// still in the back buffer where a swap copies rather than exchanges the
// buffers (an off-screen surface, a software driver on X), or else in the
// front buffer of a double-buffered window. Which one is tried on the first
// presented picture that can tell them apart, the back buffer first: once
// read, a front buffer is kept by some drivers for good (a second picture of
// the window's size, 3 MiB at 1024 x 768 on Mesa's llvmpipe). A device that
// keeps the picture in neither keeps the surface in a framebuffer of its
// own. Platform-internal; main thread only.

#include "platform/d3d7/Types.h"

#include <SDL_opengl.h>

#include <cstdint>

struct SDL_Window;

namespace d3d7
{
class IDirectDrawSurface7;
}

namespace d3d7::detail
{

class WindowBuffers
{
public:
    static WindowBuffers& Get();

    // After a present that swapped `source`, drawn in a framebuffer of its
    // own, onto the whole drawable at its own size: moves the surface into
    // the window when the window's buffers hold what it needs.
    void OfferAfterSwap(IDirectDrawSurface7& source);
    // Whether the surface draws into the current context's window now.
    bool Holds(const IDirectDrawSurface7& surface) const;
    void Forget(const IDirectDrawSurface7& surface);

    // Binds the surface for reading: the picture last presented when
    // `presented`, otherwise what is drawn. EndReading binds nothing again.
    void BindForReading(const IDirectDrawSurface7& surface, bool presented);
    void EndReading();
    // Puts the picture last presented back into the back buffer, where a
    // swap does not keep it (before presenting it again, or drawing over
    // part of it).
    void RestoreBackBuffer();
    // Copies what the window holds for `source` (the picture last presented
    // when `presented`) into the framebuffer it now has of its own.
    void CopyInto(IDirectDrawSurface7& source, bool presented);
    // Whether a swap moves the picture to the front buffer, drawing it.
    bool SwapShowsFront() const { return presentedBuffer != drawingBuffer; }

private:
    enum class Probe
    {
        Unknown,
        Found,
        Refused,
    };

    WindowBuffers() = default;

    void StartGeneration();
    void ReleaseOldTarget();
    void CopyWindow(const DDSURFACEDESC2& desc, GLenum from, unsigned target);
    bool ProbePresentedBuffer(IDirectDrawSurface7& source);

    std::uint64_t generation = 0;
    SDL_Window* window = nullptr;
    const IDirectDrawSurface7* surface = nullptr;
    Probe probe = Probe::Unknown;
    GLenum presentedBuffer = GL_BACK;
    GLenum drawingBuffer = GL_BACK;
    bool doubleBuffered = false;
    GLint depthBits = 0;
    GLint stencilBits = 0;
};

} // namespace d3d7::detail
