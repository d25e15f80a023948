/*
 * Reads single pixels, whole pictures, depth and stencil from a colour surface through GL, for
 * tests. Each read binds the surface through WindowBuffers the way the device reads it, reads with
 * glReadPixels, then ends the binding and drains GL errors.
 */
#include "platform/d3d7/testing/SurfaceProbe.h"

#include "platform/d3d7/GlContext.h"
#include "platform/d3d7/HookTable.h"
#include "platform/d3d7/IDirectDrawSurface7.h"
#include "platform/d3d7/Presentation.h"
#include "platform/d3d7/WindowBuffers.h"

#include <SDL_opengl.h>

#include <algorithm>

namespace d3d7::testing
{
namespace
{

// Binds the surface for reading at the pixel's GL row, as the device reads it
// (drawn in the window and presented: the buffer that shows); false when it
// cannot be read.
bool BindForRead(IDirectDrawSurface7* surface, std::uint32_t y, GLint& glY)
{
    detail::GlContext& context = detail::GlContext::Get();
    // Runs before any check of the surface, so even a read of a null surface stops here while the
    // drawing seam is on.
    detail::BeforePictureRead("A test's read of a surface (d3d7::testing::ReadColor and its kin)");
    if (!surface || surface->GetKind() != IDirectDrawSurface7::Kind::Color || !context.MayCall() ||
        surface->EnsureGl() != 0)
        return false;
    detail::WindowBuffers::Get().BindForReading(*surface, detail::IsPresented(surface));
    // GL counts rows from the bottom: on a 480-row surface, y 0 becomes GL row 479 and y 479
    // becomes row 0.
    glY = static_cast<GLint>(surface->GetDesc().height) - 1 - static_cast<GLint>(y);
    return true;
}

void Unbind()
{
    detail::WindowBuffers::Get().EndReading();
    // Drains every pending GL error, so a failed read leaves none behind for later glGetError
    // checks.
    while (glGetError() != GL_NO_ERROR)
    {
    }
}

} // namespace

ColorSample ReadColor(IDirectDrawSurface7* surface, std::uint32_t x, std::uint32_t y)
{
    ColorSample sample;
    GLint glY = 0;
    if (!BindForRead(surface, y, glY))
        return sample;
    std::uint8_t rgba[4] = {};
    glReadPixels(static_cast<GLint>(x), glY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    Unbind();
    return ColorSample{rgba[0], rgba[1], rgba[2], rgba[3]};
}

std::vector<std::uint8_t> ReadColors(IDirectDrawSurface7* surface)
{
    GLint glY = 0;
    if (!BindForRead(surface, 0, glY))
        return {};
    const DDSURFACEDESC2& desc = surface->GetDesc();
    const std::size_t rowBytes = std::size_t{desc.width} * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * desc.height);
    GLint alignment = 4;
    // The pack alignment is saved and restored, so the device's own reads keep their setting.
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(desc.width), static_cast<GLsizei>(desc.height), GL_RGBA, GL_UNSIGNED_BYTE,
                 bottomUp.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    Unbind();
    std::vector<std::uint8_t> rows(bottomUp.size());
    // Reverses the row order: output row y takes GL row height-1-y, so row 0 is the top.
    for (std::uint32_t y = 0; y < desc.height; ++y)
        std::copy_n(bottomUp.data() + rowBytes * (desc.height - 1 - y), rowBytes, rows.data() + rowBytes * y);
    return rows;
}

float ReadDepth(IDirectDrawSurface7* surface, std::uint32_t x, std::uint32_t y)
{
    GLint glY = 0;
    // Depth and stencil reads pass the colour surface to BindForRead; they first require an
    // attached depth surface or stencil bits, and give 0 otherwise.
    if (!surface || !surface->GetDepth() || !BindForRead(surface, y, glY))
        return 0.0f;
    GLfloat depth = 0.0f;
    glReadPixels(static_cast<GLint>(x), glY, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    Unbind();
    return depth;
}

std::uint32_t ReadStencil(IDirectDrawSurface7* surface, std::uint32_t x, std::uint32_t y)
{
    GLint glY = 0;
    if (!surface || surface->GetStencilBits() == 0 || !BindForRead(surface, y, glY))
        return 0;
    GLuint stencil = 0;
    glReadPixels(static_cast<GLint>(x), glY, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_INT, &stencil);
    Unbind();
    return stencil;
}

} // namespace d3d7::testing
