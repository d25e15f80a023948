#include "platform/d3d7/DeviceState.h"

#include "platform/d3d7/GlContext.h"
#include "platform/d3d7/TextureChain.h"

#include <SDL_opengl.h>

#include <algorithm>

// Blending reads back every pixel a draw covers, which is much of a frame's
// cost in a software rasteriser. Where the fragment's alpha is exactly one
// and the factors take the whole source and none of the destination, the
// blend gives back the source in every channel, alpha included, so the draw
// goes unblended and the picture stays the same bit for bit. Only what can
// be proven from the states GL holds counts; anything else blends as asked.
//
// A blended draw still reads every pixel it covers, though where its alpha is
// zero (the clear margins of a picture, often most of a full-screen layer)
// blending by that alpha gives back the destination. GL's alpha test drops
// those fragments before the blend, which the rasteriser does for much less,
// and the picture again stays the same bit for bit.

namespace d3d7::detail
{
namespace
{

// An alpha as far as it is known: exactly one, the primary colour's, or
// anything else.
enum class Alpha
{
    One,
    Primary,
    Other
};

Alpha Product(Alpha a, Alpha b)
{
    if (a == Alpha::Other || b == Alpha::Other)
        return Alpha::Other;
    return a == Alpha::Primary || b == Alpha::Primary ? Alpha::Primary : Alpha::One;
}

bool AllVertexAlphasOpaque(const std::uint8_t* base, std::int32_t stride, std::uint32_t vertexCount)
{
    // The packed colour at byte 24 is B, G, R, A in memory.
    const std::uint8_t* alpha = base + 27;
    std::uint8_t all = 0xFF;
    for (std::uint32_t vertex = 0; vertex < vertexCount; ++vertex)
        all &= alpha[static_cast<std::size_t>(vertex) * static_cast<std::size_t>(stride)];
    return all == 0xFF;
}

} // namespace

bool DeviceState::BlendChangesPixels(const std::uint8_t* base, std::int32_t stride, std::uint32_t vertexCount,
                                     bool colored) const
{
    const bool wholeSource = states.sourceBlend == D3DBLEND_ONE || states.sourceBlend == D3DBLEND_SRCALPHA;
    const bool noDestination =
        states.destinationBlend == D3DBLEND_ZERO || states.destinationBlend == D3DBLEND_INVSRCALPHA;
    if (!wholeSource || !noDestination)
        return true;
    if (states.sourceBlend == D3DBLEND_ONE && states.destinationBlend == D3DBLEND_ZERO)
        return false;
    return !FragmentAlphaIsOne(base, stride, vertexCount, colored);
}

bool DeviceState::ClearFragmentChangesNothing() const
{
    // Source times zero and the destination times one (or one minus zero).
    const bool sourceByAlpha = states.sourceBlend == D3DBLEND_SRCALPHA;
    const bool wholeDestination =
        states.destinationBlend == D3DBLEND_INVSRCALPHA || states.destinationBlend == D3DBLEND_ONE;
    // Nor may the dropped fragment have written depth or stencil.
    const bool writesDepth = applied.depthTest == 1 && applied.depthMask == 1;
    return sourceByAlpha && wholeDestination && !writesDepth && applied.stencilTest == 0;
}

bool DeviceState::FragmentAlphaIsOne(const std::uint8_t* base, std::int32_t stride, std::uint32_t vertexCount,
                                     bool colored) const
{
    // The combiners as set on the units that texture: a disabled unit hands
    // the fragment on unchanged, and units past these are never enabled.
    const std::uint32_t units = std::min(stageCount, GlContext::Get().GetLimits().textureUnits);
    Alpha previous = Alpha::Primary;
    for (std::uint32_t index = 0; index < units; ++index)
    {
        const Unit& unit = applied.units[index];
        if (!unit.enabled)
            continue;
        if (!unit.chain)
            return false;
        const auto source = [&](int name) {
            if (name == GL_TEXTURE)
                return unit.chain->IsOpaque() ? Alpha::One : Alpha::Other;
            if (name == GL_PRIMARY_COLOR)
                return Alpha::Primary;
            if (name == GL_PREVIOUS)
                return previous;
            return Alpha::Other;
        };
        const int mode = unit.combine[3];
        if (mode == GL_REPLACE)
            previous = source(unit.combine[4]);
        else if (mode == GL_MODULATE)
            previous = Product(source(unit.combine[4]), source(unit.combine[5]));
        else
            return false;
    }
    if (previous == Alpha::Primary)
        return PrimaryAlphaIsOne(base, stride, vertexCount, colored);
    return previous == Alpha::One;
}

bool DeviceState::PrimaryAlphaIsOne(const std::uint8_t* base, std::int32_t stride, std::uint32_t vertexCount,
                                    bool colored) const
{
    if (states.lighting == 0)
    {
        // Without colours the device draws with opaque white.
        return !colored || AllVertexAlphasOpaque(base, stride, vertexCount);
    }
    // Lit, the alpha is the diffuse material's, clamped: the vertex colour's
    // where it stands for the diffuse material.
    const bool diffuseFromVertex = applied.colorMaterial == 1 && (applied.colorMaterialMode == GL_DIFFUSE ||
                                                                  applied.colorMaterialMode == GL_AMBIENT_AND_DIFFUSE);
    if (diffuseFromVertex)
        return colored && AllVertexAlphasOpaque(base, stride, vertexCount);
    return material.diffuse.a >= 1.0f;
}

} // namespace d3d7::detail
