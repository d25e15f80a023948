/*
 * Makes pack records that paste an existing image, and orders pack items by image area for the
 * packer.
 */
#include "game/data/PackItem.h"

#include "engine/render/Image.h"

namespace Mirabel
{

PackRecord PackRecord::Of(OrvaneEngine::Image& image)
{
    return {"", static_cast<std::int32_t>(image.GetWidth()), static_cast<std::int32_t>(image.GetHeight()),
            [&image](OrvaneEngine::Image& page, std::uint32_t x, std::uint32_t y) { page.Paste(x, y, image); }};
}

bool ComparePackItemArea(const PackItem* a, const PackItem* b)
{
    // The 64-bit products keep large sizes from overflowing; equal areas compare false.
    return std::int64_t{a->width} * a->height > std::int64_t{b->width} * b->height;
}

} // namespace Mirabel
