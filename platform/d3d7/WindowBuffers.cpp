#include "platform/d3d7/WindowBuffers.h"

#include "platform/d3d7/GlContext.h"
#include "platform/d3d7/GlErrors.h"
#include "platform/d3d7/HookTable.h"
#include "platform/d3d7/IDirectDrawSurface7.h"
#include "platform/d3d7/Results.h"

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace d3d7::detail
{
namespace
{

// Colour only: a window without alpha reads back opaque whatever was drawn.
bool ReadColour(unsigned framebuffer, GLenum buffer, std::uint32_t width, std::uint32_t height,
                std::vector<std::uint8_t>& rgb)
{
    const GlFunctions& gl = GlContext::Get().Gl();
    rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
    TakeGlError();
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    if (framebuffer == 0)
        glReadBuffer(buffer);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    return TakeGlError() == DD_OK;
}

bool IsUniform(const std::vector<std::uint8_t>& rgb)
{
    for (std::size_t at = 3; at + 2 < rgb.size(); at += 3)
        if (rgb[at] != rgb[0] || rgb[at + 1] != rgb[1] || rgb[at + 2] != rgb[2])
            return false;
    return true;
}

} // namespace

WindowBuffers& WindowBuffers::Get()
{
    static WindowBuffers buffers;
    return buffers;
}

void WindowBuffers::StartGeneration()
{
    GlContext& context = GlContext::Get();
    if (generation == context.GetGeneration() && window == context.GetWindow())
        return;
    generation = context.GetGeneration();
    window = context.GetWindow();
    surface = nullptr;
    probe = Probe::Unknown;
    const GlFunctions& gl = context.Gl();
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    GLboolean doubled = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubled);
    doubleBuffered = doubled == GL_TRUE;
    GLint buffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &buffer);
    drawingBuffer = static_cast<GLenum>(buffer);
    presentedBuffer = drawingBuffer;
    depthBits = 0;
    stencilBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    TakeGlError();
}

bool WindowBuffers::ProbePresentedBuffer(IDirectDrawSurface7& source)
{
    const DDSURFACEDESC2& desc = source.GetDesc();
    std::vector<std::uint8_t> drawn;
    // A picture of one colour cannot tell a kept picture from a cleared buffer.
    if (!ReadColour(source.GetFramebuffer(), GL_NONE, desc.width, desc.height, drawn) || IsUniform(drawn))
        return false;
    // The back buffer first. A swap that exchanges the buffers leaves an
    // older picture there, and every picture presented before this one in
    // this context was of one colour or was drawn at another size (the probe
    // runs once, on the first picture that can tell), so it cannot hold this
    // one by chance.
    std::vector<GLenum> candidates;
    candidates.push_back(drawingBuffer);
    if (doubleBuffered && drawingBuffer != GL_FRONT)
        candidates.push_back(GL_FRONT);
    std::vector<std::uint8_t> shown;
    probe = Probe::Refused;
    for (const GLenum candidate : candidates)
    {
        if (ReadColour(0, candidate, desc.width, desc.height, shown) && shown == drawn)
        {
            presentedBuffer = candidate;
            probe = Probe::Found;
            break;
        }
    }
    glReadBuffer(drawingBuffer);
    TakeGlError();
    return probe == Probe::Found;
}

void WindowBuffers::OfferAfterSwap(IDirectDrawSurface7& source)
{
    GlContext& context = GlContext::Get();
    // Under a test's drawing seam the present copied nothing: the window does
    // not hold the surface's picture (and the probe would have none to read).
    if (!context.MayCall() || source.GetKind() != IDirectDrawSurface7::Kind::Color || IsDrawingNothing())
        return;
    StartGeneration();
    if ((surface != nullptr && surface != &source) || probe == Probe::Refused)
        return;
    // The device keeps the depth test off for a surface without depth and the
    // stencil test for one without stencil, so a window holding more serves.
    if ((source.GetDepth() != nullptr && depthBits < 16) || stencilBits < static_cast<GLint>(source.GetStencilBits()))
        return;
    if (probe == Probe::Unknown && !ProbePresentedBuffer(source))
        return;
    if (source.EnterWindow() == DD_OK)
    {
        surface = &source;
        ReleaseOldTarget();
    }
}

void WindowBuffers::ReleaseOldTarget()
{
    // Mesa (llvmpipe) can keep the framebuffer state of the surface's own
    // buffers, and with it their memory (6 MiB at 1024x768), after they are
    // deleted: drawing only into the window from then on, nothing replaced
    // that state. A clear of a framebuffer of one pixel replaces it.
    const GlFunctions& gl = GlContext::Get().Gl();
    GLuint colour = 0;
    GLuint framebuffer = 0;
    gl.genRenderbuffers(1, &colour);
    gl.bindRenderbuffer(GL_RENDERBUFFER, colour);
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1, 1);
    gl.genFramebuffers(1, &framebuffer);
    gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    // A clear that masks every pixel out may not reach the driver.
    GLboolean colorMask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    const GLboolean scissorOn = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT);
    // Finished, so that the window's frames reuse the batches of drawing that
    // held the old buffers (see IDirectDrawSurface7::EnsureGl).
    glFinish();
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    if (scissorOn)
        glEnable(GL_SCISSOR_TEST);
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.deleteFramebuffers(1, &framebuffer);
    gl.deleteRenderbuffers(1, &colour);
    TakeGlError();
}

bool WindowBuffers::Holds(const IDirectDrawSurface7& held) const
{
    const GlContext& context = GlContext::Get();
    return surface == &held && generation == context.GetGeneration() && window == context.GetWindow();
}

void WindowBuffers::Forget(const IDirectDrawSurface7& held)
{
    if (surface == &held)
        surface = nullptr;
}

void WindowBuffers::BindForReading(const IDirectDrawSurface7& source, bool presented)
{
    const GlFunctions& gl = GlContext::Get().Gl();
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, source.GetFramebuffer());
    if (Holds(source))
        glReadBuffer(presented ? presentedBuffer : drawingBuffer);
}

void WindowBuffers::EndReading()
{
    const GlFunctions& gl = GlContext::Get().Gl();
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (surface != nullptr)
        glReadBuffer(drawingBuffer);
}

void WindowBuffers::RestoreBackBuffer()
{
    if (surface == nullptr || presentedBuffer == drawingBuffer)
        return;
    CopyWindow(surface->GetDesc(), presentedBuffer, 0);
}

void WindowBuffers::CopyInto(IDirectDrawSurface7& source, bool presented)
{
    if (surface == &source && source.GetFramebuffer() != 0)
        CopyWindow(source.GetDesc(), presented ? presentedBuffer : drawingBuffer, source.GetFramebuffer());
}

void WindowBuffers::CopyWindow(const DDSURFACEDESC2& desc, GLenum from, unsigned target)
{
    const GlFunctions& gl = GlContext::Get().Gl();
    GLboolean colorMask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    const GLboolean scissorOn = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glReadBuffer(from);
    const auto width = static_cast<GLint>(desc.width);
    const auto height = static_cast<GLint>(desc.height);
    gl.blitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glReadBuffer(drawingBuffer);
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    if (scissorOn)
        glEnable(GL_SCISSOR_TEST);
}

} // namespace d3d7::detail
