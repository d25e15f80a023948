/*
 * Implements the drawing device on top of a GL context. Every public call first asks
 * TakeInjectedFailure whether a test wants that operation to fail, and returns that code without
 * doing anything else if so. The device handles the viewport, the render target, clears, scenes
 * and draws itself, and hands transforms, states, textures, the material and lights to
 * DeviceState. Clears and draws bind the target's framebuffer and call BeginDrawing first, which
 * brings back a window target's picture that the last swap took and marks the presented picture as
 * no longer current. The device holds a reference on its IDirect3D7 and on its current target
 * until it is destroyed.
 */
#include "platform/d3d7/IDirect3DDevice7.h"
#include "platform/d3d7/HookTable.h"

#include "platform/d3d7/DeviceState.h"
#include "platform/d3d7/GlContext.h"
#include "platform/d3d7/GlDrawState.h"
#include "platform/d3d7/GlErrors.h"
#include "platform/d3d7/IDirect3D7.h"
#include "platform/d3d7/IDirectDrawSurface7.h"
#include "platform/d3d7/Presentation.h"
#include "platform/d3d7/Results.h"
#include "platform/d3d7/SeamScissor.h"
#include "platform/d3d7/TextureChain.h"
#include "platform/d3d7/WindowBuffers.h"

#include <SDL_opengl.h>

#include <algorithm>

namespace d3d7
{
namespace
{

// A GL rectangle whose origin is the bottom-left corner; from ToScissor its width and height are
// never negative.
struct ScissorBox
{
    GLint x;
    GLint y;
    GLsizei width;
    GLsizei height;
};

// D3D rectangles count rows from the top, GL's from the bottom.
ScissorBox ToScissor(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t targetHeight)
{
    // Example: target height 480 and rectangle (10,20)-(110,70) give x 10, y 480-70=410, width
    // 100, height 50. A rectangle with x2 < x1 or y2 < y1 gets a width or height of 0 rather than
    // a negative one.
    return ScissorBox{x1, static_cast<GLint>(targetHeight) - y2, std::max(0, x2 - x1), std::max(0, y2 - y1)};
}

// The call's own result, unless a test asked the named operation to fail now.
template <typename Call>
HRESULT Injected(const char* operation, Call call)
{
    HRESULT code;
    // When a failure is injected the lambda never runs, so neither the state nor the counters
    // change.
    if (detail::TakeInjectedFailure(operation, code))
        return code;
    return call();
}

} // namespace

// DeviceState learns at creation whether the target has a depth surface. The viewport starts at
// the target's full width and height with maxZ 1.
IDirect3DDevice7::IDirect3DDevice7(IDirect3D7* owner_, const DeviceDescription& description_,
                                   IDirectDrawSurface7* target_)
    : Object(detail::ObjectKind::Device), owner(owner_), description(description_), target(target_),
      state(std::make_unique<detail::DeviceState>(description_, target_->GetDepth() != nullptr))
{
    // Both references are held until the destructor releases them.
    owner->AddRef();
    target->AddRef();
    viewport.width = target->GetDesc().width;
    viewport.height = target->GetDesc().height;
    viewport.maxZ = 1.0f;
}

IDirect3DDevice7::~IDirect3DDevice7()
{
    // Gives back the textures still set on stages.
    state.reset();
    // The device keeps no GL object of its own beyond its target's, which
    // the target deletes; leave GL bound to nothing of it.
    detail::GlContext& context = detail::GlContext::Get();
    // GL may only be called on the context's thread; on any other thread the unbind is skipped.
    if (context.OnContextThread())
        context.Gl().bindFramebuffer(GL_FRAMEBUFFER, 0);
    target->Release();
    owner->Release();
}

// Sums are widened to 64 bits so that x plus width cannot wrap and pass the check. Example: on a
// 640-wide target, x 600 with width 50 gives 650 and is rejected. A rejected call leaves the old
// viewport in place.
HRESULT IDirect3DDevice7::SetViewport(D3DVIEWPORT7* newViewport)
{
    HRESULT code;
    if (detail::TakeInjectedFailure("SetViewport", code))
        return code;
    if (!newViewport || newViewport->width == 0 || newViewport->height == 0)
        return DDERR_INVALIDPARAMS;
    const DDSURFACEDESC2& desc = target->GetDesc();
    if (static_cast<std::uint64_t>(newViewport->x) + newViewport->width > desc.width ||
        static_cast<std::uint64_t>(newViewport->y) + newViewport->height > desc.height || newViewport->minZ < 0.0f ||
        newViewport->maxZ > 1.0f || newViewport->minZ > newViewport->maxZ)
        return DDERR_INVALIDPARAMS;
    viewport = *newViewport;
    return DD_OK;
}

// The flags argument is ignored. The new target's GL objects are made before any reference
// changes, so a failure keeps the old target. AddRef comes before Release, so setting the current
// target again cannot drop its count to zero.
HRESULT IDirect3DDevice7::SetRenderTarget(IDirectDrawSurface7* newTarget, std::uint32_t)
{
    HRESULT code;
    if (detail::TakeInjectedFailure("SetRenderTarget", code))
        return code;
    if (!newTarget)
        return DDERR_INVALIDPARAMS;
    if (newTarget->GetKind() != IDirectDrawSurface7::Kind::Color)
        return DDERR_INVALIDCAPS;
    const HRESULT made = newTarget->EnsureGl();
    if (made != DD_OK)
        return made;
    newTarget->AddRef();
    target->Release();
    target = newTarget;
    const DDSURFACEDESC2& desc = target->GetDesc();
    // The viewport is kept if it still fits the new target; otherwise it is reset to cover the
    // whole new target with depth 0 to 1.
    if (static_cast<std::uint64_t>(viewport.x) + viewport.width > desc.width ||
        static_cast<std::uint64_t>(viewport.y) + viewport.height > desc.height)
    {
        viewport = D3DVIEWPORT7{};
        viewport.width = desc.width;
        viewport.height = desc.height;
        viewport.maxZ = 1.0f;
    }
    return DD_OK;
}

// Returns DDERR_GENERIC when GL may not be called now. The viewport rows are flipped to GL's
// bottom-up order by ToScissor, and the depth range is passed as given.
HRESULT IDirect3DDevice7::BindTarget()
{
    detail::GlContext& context = detail::GlContext::Get();
    if (!context.MayCall())
        return DDERR_GENERIC;
    const HRESULT made = target->EnsureGl();
    if (made != DD_OK)
        return made;
    context.Gl().bindFramebuffer(GL_FRAMEBUFFER, target->GetFramebuffer());
    const ScissorBox box = ToScissor(static_cast<std::int32_t>(viewport.x), static_cast<std::int32_t>(viewport.y),
                                     static_cast<std::int32_t>(viewport.x + viewport.width),
                                     static_cast<std::int32_t>(viewport.y + viewport.height), target->GetDesc().height);
    glViewport(box.x, box.y, box.width, box.height);
    glDepthRange(viewport.minZ, viewport.maxZ);
    return DD_OK;
}

// When the colour is about to be overwritten in full, restoring the old picture would be wasted
// work, so the restore is skipped.
void IDirect3DDevice7::BeginDrawing(bool coversColour)
{
    // Drawn in the window, the target's picture went with the swap; the
    // device's surfaces keep theirs across a present.
    if (!coversColour && target->DrawsIntoWindow() && detail::IsPresented(target))
    {
        detail::WindowBuffers::Get().RestoreBackBuffer();
        // The target's framebuffer is bound again after the restore so that the GL calls that
        // follow draw into it.
        detail::GlContext::Get().Gl().bindFramebuffer(GL_FRAMEBUFFER, target->GetFramebuffer());
    }
    // Runs on every call, whether or not the picture was restored.
    detail::InvalidatePresented();
}

HRESULT IDirect3DDevice7::Clear(std::uint32_t count, const D3DRECT* rects, std::uint32_t flags, D3DCOLOR color, float z,
                                std::uint32_t stencil)
{
    HRESULT code;
    if (detail::TakeInjectedFailure("Clear", code))
        return code;
    // At least one of target, depth or stencil must be named, and a nonzero count needs a
    // rectangle array.
    if ((count > 0 && !rects) || (flags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) == 0)
        return DDERR_INVALIDPARAMS;
    if ((flags & D3DCLEAR_ZBUFFER) && !target->GetDepth())
        return D3DERR_ZBUFFER_NOTPRESENT;
    if ((flags & D3DCLEAR_STENCIL) && target->GetStencilBits() == 0)
        return D3DERR_STENCILBUFFER_NOTPRESENT;
    const HRESULT bound = BindTarget();
    if (bound != DD_OK)
        return bound;
    const bool wholeTarget = viewport.x == 0 && viewport.y == 0 && viewport.width == target->GetDesc().width &&
                             viewport.height == target->GetDesc().height;
    // The colour counts as fully covered only with no rectangles, a viewport that spans the whole
    // target, and colour among the buffers cleared.
    BeginDrawing(count == 0 && wholeTarget && (flags & D3DCLEAR_TARGET) != 0);
    // Drops any GL error left pending, so the value returned at the end reflects only this clear.
    detail::TakeGlError();

    // Clearing writes whatever the drawing states mask; keep them as they were.
    GLboolean colorMask[4];
    GLboolean depthMask;
    GLint stencilMask;
    GLint scissor[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    const GLboolean scissorOn = glIsEnabled(GL_SCISSOR_TEST);

    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET)
    {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // D3DCOLOR packs its bytes as alpha, red, green, blue. Example: 0x80FF4000 gives red 1.0,
        // green 64/255≈0.251, blue 0 and alpha 128/255≈0.502.
        glClearColor(static_cast<float>((color >> 16) & 0xFF) / 255.0f,
                     static_cast<float>((color >> 8) & 0xFF) / 255.0f, static_cast<float>(color & 0xFF) / 255.0f,
                     static_cast<float>(color >> 24) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER)
    {
        glDepthMask(GL_TRUE);
        // Depth values outside 0 to 1 are clamped, so z 1.5 clears to 1.0.
        glClearDepth(std::clamp(z, 0.0f, 1.0f));
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    // GL keeps depth and stencil packed together. A target without stencil
    // never shows GL's stencil bits, and clearing them with the depth lets
    // the driver write the pair whole; keeping them makes it read and merge
    // every pixel (a tenth of a frame's time on llvmpipe).
    const bool stencilWithDepth = (flags & D3DCLEAR_ZBUFFER) && target->GetStencilBits() == 0;
    if ((flags & D3DCLEAR_STENCIL) || stencilWithDepth)
    {
        glStencilMask(~0u);
        // When stencil is cleared only because it shares storage with depth, it is set to 0.
        glClearStencil((flags & D3DCLEAR_STENCIL) ? static_cast<GLint>(stencil) : 0);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // glClear ignores the viewport but obeys the scissor, so the scissor alone limits each clear
    // to its box.
    glEnable(GL_SCISSOR_TEST);
    const std::uint32_t height = target->GetDesc().height;
    const auto vx1 = static_cast<std::int32_t>(viewport.x);
    const auto vy1 = static_cast<std::int32_t>(viewport.y);
    const auto vx2 = static_cast<std::int32_t>(viewport.x + viewport.width);
    const auto vy2 = static_cast<std::int32_t>(viewport.y + viewport.height);
    // There are three paths: the whole target in one clear, the viewport in one clear, or one
    // clear per rectangle.
    if (count == 0 && wholeTarget)
    {
        detail::ScissorWholeFill();
        glClear(mask);
    }
    else if (count == 0)
    {
        const ScissorBox box = ToScissor(vx1, vy1, vx2, vy2, height);
        detail::ScissorFill(box.x, box.y, box.width, box.height);
        glClear(mask);
    }
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // Each rectangle is clipped to the viewport and then flipped. Example: viewport 640x480 at
        // the origin and rectangle (600,-10)-(700,100) clip to (600,0)-(640,100), which gives the
        // box x 600, y 380, width 40, height 100. Rectangles that clip to nothing are skipped.
        const ScissorBox box = ToScissor(std::max(rects[i].x1, vx1), std::max(rects[i].y1, vy1),
                                         std::min(rects[i].x2, vx2), std::min(rects[i].y2, vy2), height);
        if (box.width <= 0 || box.height <= 0)
            continue;
        detail::ScissorFill(box.x, box.y, box.width, box.height);
        glClear(mask);
    }

    // The masks and scissor saved above are put back, including whether the scissor test was off.
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    glDepthMask(depthMask);
    glStencilMask(static_cast<GLuint>(stencilMask));
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    if (!scissorOn)
        glDisable(GL_SCISSOR_TEST);
    return detail::TakeGlError();
}

HRESULT IDirect3DDevice7::BeginScene()
{
    HRESULT code;
    if (detail::TakeInjectedFailure("BeginScene", code))
        return code;
    // Lost surfaces are reported before a nested BeginScene.
    if (detail::AreSurfacesLost())
        return DDERR_SURFACELOST;
    if (inScene)
        return D3DERR_SCENE_IN_SCENE;
    const HRESULT bound = BindTarget();
    if (bound != DD_OK)
        return bound;
    BeginDrawing(false);
    // This is set only after the target is bound, so a failed begin leaves the device outside a
    // scene.
    inScene = true;
    return DD_OK;
}

HRESULT IDirect3DDevice7::EndScene()
{
    // A failed end still ends the scene, so the next frame can begin one.
    const bool wasInScene = inScene;
    inScene = false;
    HRESULT code;
    if (detail::TakeInjectedFailure("EndScene", code))
        return code;
    if (!wasInScene)
        return D3DERR_SCENE_NOT_IN_SCENE;
    if (detail::AreSurfacesLost())
        return DDERR_SURFACELOST;
    return DD_OK;
}

HRESULT IDirect3DDevice7::SetTransform(std::uint32_t transform, D3DMATRIX* matrix)
{
    return Injected("SetTransform", [&] {
        // This counts only projection sets that pass injection, whatever DeviceState then returns.
        if (transform == D3DTRANSFORMSTATE_PROJECTION)
            ++detail::GetCounters().projectionSets;
        return state->SetTransform(transform, matrix);
    });
}

HRESULT IDirect3DDevice7::GetTransform(std::uint32_t transform, D3DMATRIX* matrix)
{
    return Injected("GetTransform", [&] { return state->GetTransform(transform, matrix); });
}

HRESULT IDirect3DDevice7::SetRenderState(std::uint32_t renderState, std::uint32_t value)
{
    return Injected("SetRenderState", [&] { return state->SetRenderState(renderState, value); });
}

HRESULT IDirect3DDevice7::GetRenderState(std::uint32_t renderState, std::uint32_t* value)
{
    return Injected("GetRenderState", [&] { return state->GetRenderState(renderState, value); });
}

HRESULT IDirect3DDevice7::SetTextureStageState(std::uint32_t stage, std::uint32_t stageState, std::uint32_t value)
{
    return Injected("SetTextureStageState", [&] { return state->SetTextureStageState(stage, stageState, value); });
}

HRESULT IDirect3DDevice7::GetTextureStageState(std::uint32_t stage, std::uint32_t stageState, std::uint32_t* value)
{
    return Injected("GetTextureStageState", [&] { return state->GetTextureStageState(stage, stageState, value); });
}

HRESULT IDirect3DDevice7::SetTexture(std::uint32_t stage, IDirectDrawSurface7* texture)
{
    return Injected("SetTexture", [&] { return state->SetTexture(stage, texture); });
}

HRESULT IDirect3DDevice7::GetTexture(std::uint32_t stage, IDirectDrawSurface7** texture)
{
    return Injected("GetTexture", [&] { return state->GetTexture(stage, texture); });
}

HRESULT IDirect3DDevice7::SetMaterial(D3DMATERIAL7* material)
{
    return Injected("SetMaterial", [&] { return state->SetMaterial(material); });
}

HRESULT IDirect3DDevice7::GetMaterial(D3DMATERIAL7* material)
{
    return Injected("GetMaterial", [&] { return state->GetMaterial(material); });
}

HRESULT IDirect3DDevice7::SetLight(std::uint32_t index, D3DLIGHT7* light)
{
    return Injected("SetLight", [&] { return state->SetLight(index, light); });
}

HRESULT IDirect3DDevice7::GetLight(std::uint32_t index, D3DLIGHT7* light)
{
    return Injected("GetLight", [&] { return state->GetLight(index, light); });
}

HRESULT IDirect3DDevice7::LightEnable(std::uint32_t index, bool enable)
{
    return Injected("LightEnable", [&] { return state->LightEnable(index, enable); });
}

HRESULT IDirect3DDevice7::GetLightEnable(std::uint32_t index, bool* enable)
{
    return Injected("GetLightEnable", [&] { return state->GetLightEnable(index, enable); });
}

// The flags argument is ignored. The depth and stencil flags passed to DeviceState are read from
// the current target on each draw, because SetRenderTarget may have changed the target since
// creation.
HRESULT IDirect3DDevice7::DrawIndexedPrimitive(std::uint32_t primitiveType, std::uint32_t fvf, void* vertices,
                                               std::uint32_t vertexCount, void* indices, std::uint32_t indexCount,
                                               std::uint32_t, std::uint32_t indexSize)
{
    HRESULT injected;
    if (detail::TakeInjectedFailure("DrawIndexedPrimitive", injected))
        return injected;
    if (detail::AreSurfacesLost())
        return DDERR_SURFACELOST;
    detail::GlContext& context = detail::GlContext::Get();
    if (!context.MayCall())
        return DDERR_GENERIC;
    const HRESULT made = target->EnsureGl();
    if (made != DD_OK)
        return made;
    // Presents and copies bind other framebuffers between draws.
    context.Gl().bindFramebuffer(GL_FRAMEBUFFER, target->GetFramebuffer());
    detail::CountGlCalls();
    BeginDrawing(false);
    state->SetTargetBuffers(target->GetDepth() != nullptr, target->GetStencilBits() > 0);
    return state->Draw(primitiveType, fvf, vertices, vertexCount, indices, indexCount, indexSize);
}

HRESULT IDirect3DDevice7::EnumTextureFormats(EnumTextureFormatsCallback callback, void* context)
{
    HRESULT injected;
    if (detail::TakeInjectedFailure("EnumTextureFormats", injected))
        return injected;
    if (!callback)
        return DDERR_INVALIDPARAMS;
    // Each format is copied, so a callback cannot change the device description. A callback that
    // returns false stops the listing, and the call still returns D3D_OK.
    for (const DDPIXELFORMAT& format : description.textureFormats)
    {
        DDPIXELFORMAT copy = format;
        if (!callback(&copy, context))
            break;
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice7::PreLoad(IDirectDrawSurface7* texture)
{
    HRESULT injected;
    if (detail::TakeInjectedFailure("PreLoad", injected))
        return injected;
    // Only surfaces that belong to a texture chain can be preloaded; null or other surfaces get
    // DDERR_INVALIDPARAMS.
    detail::TextureChain* chain = texture ? texture->GetTextureChain() : nullptr;
    if (!chain)
        return DDERR_INVALIDPARAMS;
    if (!detail::GlContext::Get().MayCall())
        return DDERR_GENERIC;
    // A failed Preload is reported as DDERR_OUTOFVIDEOMEMORY.
    return chain->Preload() ? D3D_OK : DDERR_OUTOFVIDEOMEMORY;
}

} // namespace d3d7
