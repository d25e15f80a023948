/*
 * Turns the device's stored fixed-function state into GL calls just before each draw, sending only
 * what differs from `applied`, the record of what GL is known to hold. Draw checks its arguments,
 * drains old GL errors, then runs SyncWithGl, render states, transforms and lights, colour source,
 * texture stages, blend and vertex arrays in that order, and ends with one drawRangeElements call.
 * Each Apply step compares against `applied` and updates it after issuing the call, so the record
 * must always match GL or a needed call is skipped. A reset record holds -1, Unknown or false
 * everywhere, which makes every step send its state on the next draw.
 */
#include "platform/d3d7/DeviceState.h"

#include "platform/d3d7/Counters.h"
#include "platform/d3d7/GlContext.h"
#include "platform/d3d7/GlDrawState.h"
#include "platform/d3d7/HookTable.h"
#include "platform/d3d7/IDirectDrawSurface7.h"
#include "platform/d3d7/Results.h"
#include "platform/d3d7/SeamScissor.h"
#include "platform/d3d7/TextureChain.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>

namespace d3d7::detail
{
namespace
{

// Any value not listed, D3DBLEND_ZERO among them, gives GL_ZERO.
GLenum BlendFactor(std::uint32_t blend)
{
    switch (blend)
    {
    case D3DBLEND_ONE:
        return GL_ONE;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
        return GL_SRC_ALPHA_SATURATE;
    default:
        return GL_ZERO;
    }
}

// Any value not listed, D3DCMP_ALWAYS among them, gives GL_ALWAYS.
GLenum CompareFunction(std::uint32_t function)
{
    switch (function)
    {
    case D3DCMP_NEVER:
        return GL_NEVER;
    case D3DCMP_LESS:
        return GL_LESS;
    case D3DCMP_EQUAL:
        return GL_EQUAL;
    case D3DCMP_LESSEQUAL:
        return GL_LEQUAL;
    case D3DCMP_GREATER:
        return GL_GREATER;
    case D3DCMP_NOTEQUAL:
        return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

// Direct3D's saturating INCRSAT and DECRSAT match GL's clamping GL_INCR and GL_DECR, and its
// wrapping INCR and DECR match the _WRAP forms; any value not listed, KEEP among them, gives
// GL_KEEP.
GLenum StencilOperation(std::uint32_t operation)
{
    switch (operation)
    {
    case D3DSTENCILOP_ZERO:
        return GL_ZERO;
    case D3DSTENCILOP_REPLACE:
        return GL_REPLACE;
    case D3DSTENCILOP_INCRSAT:
        return GL_INCR;
    case D3DSTENCILOP_DECRSAT:
        return GL_DECR;
    case D3DSTENCILOP_INVERT:
        return GL_INVERT;
    case D3DSTENCILOP_INCR:
        return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR:
        return GL_DECR_WRAP;
    default:
        return GL_KEEP;
    }
}

// Splits a packed 0xAARRGGBB word into red, green, blue, alpha in 0 to 1; 0x80FF0000 gives {1, 0,
// 0, 128/255 ≈ 0.502}.
void ToFloats(std::uint32_t argb, GLfloat* out)
{
    out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    out[3] = static_cast<float>(argb >> 24) / 255.0f;
}

} // namespace

void DeviceState::SelectUnit(std::uint32_t unit)
{
    // A reset record holds -1 here, which matches no unit, so the first call after a reset always
    // goes to GL.
    if (applied.activeUnit == static_cast<int>(unit))
        return;
    GlContext::Get().Gl().activeTexture(GL_TEXTURE0 + unit);
    CountGlCalls();
    applied.activeUnit = static_cast<int>(unit);
}

void DeviceState::SelectClientUnit(std::uint32_t unit)
{
    // The client unit, which picks the coordinate array a pointer call affects, is kept apart from
    // the active unit, since GL tracks the two separately.
    if (applied.clientUnit == static_cast<int>(unit))
        return;
    GlContext::Get().Gl().clientActiveTexture(GL_TEXTURE0 + unit);
    CountGlCalls();
    applied.clientUnit = static_cast<int>(unit);
}

void DeviceState::SetMatrixMode(int mode)
{
    if (applied.matrixMode == mode)
        return;
    glMatrixMode(static_cast<GLenum>(mode));
    CountGlCalls();
    applied.matrixMode = mode;
}

// The record is trusted only while it is valid and both the context generation and the GL state
// epoch still match what was stored; otherwise every cached value is forgotten and the fixed
// states are sent again.
void DeviceState::SyncWithGl()
{
    GlContext& context = GlContext::Get();
    const std::uint64_t epoch = GetGlStateEpoch();
    if (applied.valid && applied.generation == context.GetGeneration() && applied.epoch == epoch)
        return;
    // Resetting marks everything unknown, so each Apply step that follows in Draw sends its state
    // on this draw.
    applied = Applied{};
    applied.generation = context.GetGeneration();
    ApplyFixedStates();
    applied.valid = true;
    // Whoever draws next with another device must not trust its own copy either.
    NoteForeignGlState();
    // Read again after NoteForeignGlState rather than reusing epoch, so the stored value matches
    // whatever that call leaves and the next draw does not resync needlessly.
    applied.epoch = GetGlStateEpoch();
}

// Called only from SyncWithGl on a fresh record; it also puts each available unit in GL_COMBINE
// with texturing and its coordinate array off, and turns off all light slots, which is what the
// reset record's disabled units and false lightSlots assume.
void DeviceState::ApplyFixedStates()
{
    // What the device never changes: Gouraud shading, a local viewer, one-sided
    // lighting, and no fog, dither or scissor. The alpha test, off for now,
    // only ever drops fragments of alpha zero.
    glShadeModel(GL_SMOOTH);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glDisable(GL_FOG);
    glDisable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glDisable(GL_DITHER);
    glDisable(GL_SCISSOR_TEST);
    glFrontFace(GL_CCW);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    CountGlCalls(12);
    const GlFunctions& gl = GlContext::Get().Gl();
    for (std::uint32_t unit = 0; unit < MaxStages; ++unit)
    {
        // Units past GL's limit are never touched, and MaxStages caps the loop at eight.
        if (unit >= GlContext::Get().GetLimits().textureUnits)
            break;
        gl.activeTexture(GL_TEXTURE0 + unit);
        gl.clientActiveTexture(GL_TEXTURE0 + unit);
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        CountGlCalls(5);
    }
    // The loop leaves the active and client units at the last one it touched; -1 makes the next
    // SelectUnit and SelectClientUnit issue their calls.
    applied.activeUnit = -1;
    applied.clientUnit = -1;
    // Known to be off because it was just disabled above; blend is not touched here and stays
    // unknown.
    applied.alphaTest = 0;
    for (std::uint32_t slot = 0; slot < MaxEnabledLights; ++slot)
    {
        glDisable(GL_LIGHT0 + slot);
        CountGlCalls();
    }
}

// GL transforms a light's position and direction by the modelview current when they are set, so
// this must run while the modelview holds the view alone. Enabled lights fill GL slots in
// ascending index order: enabled lights at indices 3, 7 and 20 take GL_LIGHT0, 1 and 2, and any
// past the eighth are skipped.
void DeviceState::SendLights()
{
    // The view is loaded: positions and directions are given in world space.
    std::uint32_t slot = 0;
    for (const auto& [index, record] : lights)
    {
        if (!record.enabled || slot >= MaxEnabledLights)
            continue;
        const D3DLIGHT7& light = record.light;
        const GLenum id = GL_LIGHT0 + slot;
        const GLfloat diffuse[4] = {light.diffuse.r, light.diffuse.g, light.diffuse.b, light.diffuse.a};
        const GLfloat specular[4] = {light.specular.r, light.specular.g, light.specular.b, light.specular.a};
        const GLfloat ambient[4] = {light.ambient.r, light.ambient.g, light.ambient.b, light.ambient.a};
        glLightfv(id, GL_DIFFUSE, diffuse);
        glLightfv(id, GL_SPECULAR, specular);
        glLightfv(id, GL_AMBIENT, ambient);
        if (light.type == D3DLIGHT_DIRECTIONAL)
        {
            // Direct3D's direction is the way the light travels; GL's w = 0 position points
            // towards the light, hence the negation.
            const GLfloat towards[4] = {-light.direction.x, -light.direction.y, -light.direction.z, 0.0f};
            glLightfv(id, GL_POSITION, towards);
            glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        }
        else
        {
            const GLfloat position[4] = {light.position.x, light.position.y, light.position.z, 1.0f};
            glLightfv(id, GL_POSITION, position);
            if (light.type == D3DLIGHT_SPOT)
            {
                const GLfloat direction[3] = {light.direction.x, light.direction.y, light.direction.z};
                // One cut-off only: the outer cone, with no fall-off inside it.
                const float cutoff = std::clamp(light.phi * 0.5f * 57.29578f, 0.0f, 90.0f);
                glLightfv(id, GL_SPOT_DIRECTION, direction);
                glLightf(id, GL_SPOT_CUTOFF, cutoff);
                glLightf(id, GL_SPOT_EXPONENT, 0.0f);
                CountGlCalls(2);
            }
            else
            {
                glLightf(id, GL_SPOT_CUTOFF, 180.0f);
            }
            glLightf(id, GL_CONSTANT_ATTENUATION, light.attenuation0);
            glLightf(id, GL_LINEAR_ATTENUATION, light.attenuation1);
            glLightf(id, GL_QUADRATIC_ATTENUATION, light.attenuation2);
            CountGlCalls(3);
        }
        // Five calls every light makes: three colours, the position and one cut-off; the extra
        // spot and attenuation calls are counted above.
        CountGlCalls(5);
        // After a reset the slot is known off, so the enable goes out once and later draws skip
        // it.
        if (!applied.lightSlots[slot])
            SetGlCapability(id, true);
        applied.lightSlots[slot] = true;
        ++slot;
    }
    // Slots past the enabled lights are turned off only where the record says GL has them on.
    for (; slot < MaxEnabledLights; ++slot)
    {
        if (applied.lightSlots[slot])
            SetGlCapability(GL_LIGHT0 + slot, false);
        applied.lightSlots[slot] = false;
    }
    applied.lightsValid = true;
}

void DeviceState::ApplyTransformsAndLights()
{
    if (!applied.projectionValid)
    {
        // Direct3D's depth runs from 0 to w, GL's from -w to w: z' = 2z - w.
        GLfloat remapped[16];
        std::copy(std::begin(projection.m), std::end(projection.m), remapped);
        for (int column = 0; column < 4; ++column)
            remapped[column * 4 + 2] = 2.0f * projection.m[column * 4 + 2] - projection.m[column * 4 + 3];
        SetMatrixMode(GL_PROJECTION);
        glLoadMatrixf(remapped);
        CountGlCalls();
        applied.projectionValid = true;
    }
    // Lights go out between loading the view and multiplying by the world, so resending lights
    // reloads the whole modelview.
    if (!applied.modelviewValid || !applied.lightsValid)
    {
        SetMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(view.m);
        CountGlCalls();
        if (!applied.lightsValid)
            SendLights();
        // Multiplied last so vertices take the world and then the view.
        glMultMatrixf(world.m);
        CountGlCalls();
        applied.modelviewValid = true;
    }
}

void DeviceState::ApplyBlend(bool blended, bool dropClear)
{
    const int blend = blended ? 1 : 0;
    if (blend != applied.blend)
        SetGlCapability(GL_BLEND, blend != 0);
    applied.blend = blend;
    const int alphaTest = dropClear ? 1 : 0;
    if (alphaTest != applied.alphaTest)
        SetGlCapability(GL_ALPHA_TEST, alphaTest != 0);
    applied.alphaTest = alphaTest;
    // The factors are sent even with blending off, so the record stays exact for the next blended
    // draw.
    const GLenum source = BlendFactor(states.sourceBlend);
    const GLenum destination = BlendFactor(states.destinationBlend);
    // A reset record's Unknown matches no GLenum, so the first draw after a reset always sends the
    // factors.
    if (source != applied.sourceBlend || destination != applied.destinationBlend)
    {
        glBlendFunc(source, destination);
        CountGlCalls();
        applied.sourceBlend = source;
        applied.destinationBlend = destination;
    }
}

void DeviceState::ApplyRenderStates()
{
    // On only when asked and the target has a depth buffer, as SetTargetBuffers reports.
    const int depthTest = states.zEnable != 0 && targetDepth ? 1 : 0;
    if (depthTest != applied.depthTest)
        SetGlCapability(GL_DEPTH_TEST, depthTest != 0);
    applied.depthTest = depthTest;
    // Follows zWrite alone; GL does not write depth while its depth test is off.
    const int depthMask = states.zWrite != 0 ? 1 : 0;
    if (depthMask != applied.depthMask)
    {
        glDepthMask(depthMask != 0 ? GL_TRUE : GL_FALSE);
        CountGlCalls();
        applied.depthMask = depthMask;
    }
    const GLenum depthFunc = CompareFunction(states.zFunc);
    if (depthFunc != applied.depthFunc)
    {
        glDepthFunc(depthFunc);
        CountGlCalls();
        applied.depthFunc = depthFunc;
    }

    // On only when asked and the target has a stencil buffer.
    const int stencilTest = states.stencilEnable != 0 && targetStencil ? 1 : 0;
    if (stencilTest != applied.stencilTest)
        SetGlCapability(GL_STENCIL_TEST, stencilTest != 0);
    applied.stencilTest = stencilTest;
    const GLenum stencilFunc = CompareFunction(states.stencilFunc);
    if (stencilFunc != applied.stencilFunc || states.stencilRef != applied.stencilRef ||
        states.stencilMask != applied.stencilMask)
    {
        glStencilFunc(stencilFunc, static_cast<GLint>(states.stencilRef), states.stencilMask);
        CountGlCalls();
        applied.stencilFunc = stencilFunc;
        applied.stencilRef = states.stencilRef;
        applied.stencilMask = states.stencilMask;
    }
    // Widened to 64 bits so the array compares against the Unknown entries of a reset record.
    const std::array<std::uint64_t, 3> stencilOps = {StencilOperation(states.stencilFail),
                                                     StencilOperation(states.stencilZFail),
                                                     StencilOperation(states.stencilPass)};
    if (stencilOps != applied.stencilOps)
    {
        glStencilOp(static_cast<GLenum>(stencilOps[0]), static_cast<GLenum>(stencilOps[1]),
                    static_cast<GLenum>(stencilOps[2]));
        CountGlCalls();
        applied.stencilOps = stencilOps;
    }

    // Clockwise faces as seen on the screen are GL's back faces once the
    // front is counter-clockwise, and the picture is not mirrored on the way.
    const int cull = states.cullMode == D3DCULL_CW ? 1 : (states.cullMode == D3DCULL_CCW ? 2 : 0);
    // 1 culls GL's back faces for D3DCULL_CW, 2 its front faces for D3DCULL_CCW, and 0, for
    // D3DCULL_NONE or any other value, turns culling off.
    if (cull != applied.cull)
    {
        SetGlCapability(GL_CULL_FACE, cull != 0);
        if (cull != 0)
        {
            glCullFace(cull == 1 ? GL_BACK : GL_FRONT);
            CountGlCalls();
        }
        applied.cull = cull;
    }

    const int lighting = states.lighting != 0 ? 1 : 0;
    if (lighting != applied.lighting)
        SetGlCapability(GL_LIGHTING, lighting != 0);
    applied.lighting = lighting;
    const int normalize = states.normalizeNormals != 0 ? 1 : 0;
    if (normalize != applied.normalize)
        SetGlCapability(GL_NORMALIZE, normalize != 0);
    applied.normalize = normalize;
    // The 32-bit state is compared with a 64-bit record, so Unknown after a reset always differs
    // and the ambient is resent.
    if (states.ambient != applied.ambient)
    {
        GLfloat ambient[4];
        ToFloats(states.ambient, ambient);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        CountGlCalls();
        applied.ambient = states.ambient;
    }
}

void DeviceState::ApplyColorSource(bool colored)
{
    const bool lit = states.lighting != 0;
    const bool diffuseFromVertex = states.diffuseSource == D3DMCS_COLOR1;
    const bool ambientFromVertex = states.ambientSource == D3DMCS_COLOR1;
    // Colour material needs lighting, a colour per vertex, colorVertex on and at least one of the
    // two sources on COLOR1; diffuse on COLOR1 with ambient on MATERIAL gives GL_DIFFUSE below.
    const bool colorMaterial = lit && colored && states.colorVertex != 0 && (diffuseFromVertex || ambientFromVertex);
    // Off before any colour is set: while on, GL writes every colour into the material.
    if ((colorMaterial ? 1 : 0) != applied.colorMaterial)
        SetGlCapability(GL_COLOR_MATERIAL, colorMaterial);
    applied.colorMaterial = colorMaterial ? 1 : 0;
    // Sent only for lit draws; an unlit draw leaves materialValid as it was.
    if (lit && !applied.materialValid)
    {
        const GLfloat ambient[4] = {material.ambient.r, material.ambient.g, material.ambient.b, material.ambient.a};
        const GLfloat diffuse[4] = {material.diffuse.r, material.diffuse.g, material.diffuse.b, material.diffuse.a};
        const GLfloat emissive[4] = {material.emissive.r, material.emissive.g, material.emissive.b,
                                     material.emissive.a};
        // Specular highlights are off on this device.
        const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emissive);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(material.power, 0.0f, 128.0f));
        CountGlCalls(5);
        applied.materialValid = true;
    }
    if (colorMaterial)
    {
        const GLenum mode = diffuseFromVertex && ambientFromVertex ? GL_AMBIENT_AND_DIFFUSE
                            : diffuseFromVertex                    ? GL_DIFFUSE
                                                                   : GL_AMBIENT;
        if (mode != applied.colorMaterialMode)
        {
            glColorMaterial(GL_FRONT_AND_BACK, mode);
            CountGlCalls();
            applied.colorMaterialMode = mode;
        }
        // The vertex colours overwrite the material from here on.
        applied.materialValid = false;
    }
    // Without a colour array GL uses the current colour, so opaque white is set once and kept
    // while draws stay uncoloured.
    if (!colored && !applied.colorWhite)
    {
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        CountGlCalls();
        applied.colorWhite = true;
    }
    // GL leaves the current colour undefined after drawing from a colour array, so white must be
    // set again for the next uncoloured draw.
    if (colored)
        applied.colorWhite = false;
}

// Vertex layout: position at byte 0, normal at 12, the packed colour at 24 when present, and
// texture coordinates after it; strides are 36 and 32.
void DeviceState::ApplyArrays(const std::uint8_t* base, std::int32_t stride, bool colored)
{
    // Successive draws from the same buffer with the same stride skip the pointer calls.
    if (applied.vertexPointer != base || applied.vertexStride != stride)
    {
        glVertexPointer(3, GL_FLOAT, stride, base);
        glNormalPointer(GL_FLOAT, stride, base + 12);
        CountGlCalls(2);
        applied.vertexPointer = base;
        applied.vertexStride = stride;
    }
    if (colored != applied.colorArray)
    {
        if (colored)
            glEnableClientState(GL_COLOR_ARRAY);
        else
            glDisableClientState(GL_COLOR_ARRAY);
        CountGlCalls();
        applied.colorArray = colored;
    }
    // The packed 0xAARRGGBB word is B, G, R, A in memory.
    if (colored && applied.colorPointer != base + 24)
    {
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, base + 24);
        CountGlCalls();
        applied.colorPointer = base + 24;
    }
}

HRESULT DeviceState::Draw(std::uint32_t primitiveType, std::uint32_t fvf, const void* vertices,
                          std::uint32_t vertexCount, const void* indices, std::uint32_t indexCount,
                          std::uint32_t indexSize)
{
    constexpr std::uint32_t plain = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
    constexpr std::uint32_t colored = plain | D3DFVF_DIFFUSE;
    // Only triangle lists and strips, the two layouts above and 16- or 32-bit indices pass;
    // anything else fails before GL is touched.
    if ((primitiveType != D3DPT_TRIANGLELIST && primitiveType != D3DPT_TRIANGLESTRIP) ||
        (fvf != plain && fvf != colored) || !vertices || !indices || vertexCount == 0 || indexCount == 0 ||
        (indexSize != 2 && indexSize != 4))
        return DDERR_INVALIDPARAMS;
    GlContext& context = GlContext::Get();
    // No GL call is made when the context refuses them.
    if (!context.MayCall())
        return DDERR_GENERIC;
    const bool isColored = fvf == colored;
    const std::int32_t stride = isColored ? 36 : 32;
    const auto* base = static_cast<const std::uint8_t*>(vertices);

    // Drains errors left by earlier calls, so the check after the draw reports only this draw's.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    // The order matters: SyncWithGl may reset the record first, and the blend decision below reads
    // the depth, stencil, colour-material and unit states the earlier steps store in `applied`.
    SyncWithGl();
    ApplyRenderStates();
    ApplyTransformsAndLights();
    ApplyColorSource(isColored);
    const bool texturesReady = ApplyStages(base, stride, isColored ? 28 : 24);
    // Known only once the stages hold their textures, uploaded.
    const bool everyFragment = IsBlendingEveryDraw();
    // A draw blends as asked unless its textures are ready, not every draw must blend, and the
    // blend is proven to leave the source as it is; with ONE and ZERO factors it always goes
    // unblended.
    const bool blended = states.alphaBlend != 0 &&
                         (!texturesReady || everyFragment || BlendChangesPixels(base, stride, vertexCount, isColored));
    // Only for blended draws; SRCALPHA and INVSRCALPHA with depth writes and stencil off turn the
    // alpha test on.
    const bool dropClear = blended && !everyFragment && ClearFragmentChangesNothing();
    ApplyBlend(blended, dropClear);
    ApplyArrays(base, stride, isColored);
    // Held for the rest of Draw, so its lifetime spans the draw call.
    const SeamScissor seam;
    // The range 0 to vertexCount - 1 tells GL every index lies below vertexCount; the indices
    // themselves are not checked here.
    context.Gl().drawRangeElements(primitiveType == D3DPT_TRIANGLESTRIP ? GL_TRIANGLE_STRIP : GL_TRIANGLES, 0,
                                   vertexCount - 1, static_cast<GLsizei>(indexCount),
                                   indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, indices);
    CountGlCalls();
    // Recorded before the error check, so failed draws are recorded too.
    RecordDraw(DrawRecord{primitiveType, fvf, vertexCount, indexCount, indexSize, blended, dropClear});
    const GLenum error = glGetError();
    if (error == GL_OUT_OF_MEMORY)
        return DDERR_OUTOFMEMORY;
    // Out of memory comes first; a draw whose textures were not ready is still made but reports
    // DDERR_GENERIC.
    if (error != GL_NO_ERROR || !texturesReady)
        return DDERR_GENERIC;
    return D3D_OK;
}

} // namespace d3d7::detail
