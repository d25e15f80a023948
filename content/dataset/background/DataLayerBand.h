#pragma once

#include "content/dataset/common/DataCanvas.h"
#include "content/dataset/common/DataLayout.h"

#include <cstdint>

namespace corvellan::content
{

// The part of a landscape layer's picture that holds its art. Most layers
// fill a strip or a corner of the screen and leave the rest clear; a texture
// of the whole margin-framed screen would keep megabytes of clear texels
// resident for as long as the background lives. The band is cut on the
// picture's own pixel grid (one texel per screen unit, as before), aligned to
// the JPEG blocks, so that the layer looks exactly as the whole picture did.
class DataLayerBand
{
public:
    // picture is a layer as DataBackgroundArt draws it (LayerSide square,
    // LayerMargin around the screen); slideX and slideY are how far its
    // texture coordinates drift either way.
    DataLayerBand(const DataCanvas& picture, float slideX, float slideY);

    // The texture: power-of-two sides no larger than the picture's.
    const DataCanvas& Picture() const { return band; }
    // Where the quad stands on the screen (y up): the art and its drift,
    // inside the screen.
    const DataRect& Place() const { return place; }
    // The texture coordinates of Place() with the art moved by (dx, dy).
    DataRect Uv(float dx, float dy) const;

private:
    DataCanvas band;
    DataRect place{};
    // The band's top-left corner in the whole picture.
    std::uint32_t left = 0;
    std::uint32_t top = 0;
};

} // namespace corvellan::content
