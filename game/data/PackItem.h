#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace OrvaneEngine
{
class Image;
}

namespace Mirabel
{

// One picture handed to the packer under a name, which the packer overwrites
// with the picture's name in the pack: its size, and what draws it on its
// page. A picture drawn straight onto its page needs no image of its own.
struct PackRecord
{
    std::string name;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Draws the picture with its corner at (x, y) of the 32-bit page.
    std::function<void(OrvaneEngine::Image& page, std::uint32_t x, std::uint32_t y)> paint;

    // Pastes the image, which the caller keeps until the pack is made.
    static PackRecord Of(OrvaneEngine::Image& image);
};

// One image while it is placed on a page. A cell is the image with a margin
// of 2 pixels on every side, so filtering never reaches a neighbour's pixels.
struct PackItem
{
    static constexpr std::int32_t Margin = 2;

    std::string name;
    PackRecord* source = nullptr;
    std::uint32_t rowLevel = 0;
    std::uint8_t rightSideFree = 1;
    std::uint8_t lowerSideFree = 1;
    std::uint32_t pageIndex = 0;
    // The cell's corner on its page, and its far edges.
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t rightEdge = 0;
    std::int32_t lowerEdge = 0;
    float uMin = 0.0f;
    float vMin = 0.0f;
    float uMax = 0.0f;
    float vMax = 0.0f;
    // The image's size, taken from the source when there is one; placement
    // reads only these, so it can run over plain rectangles.
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The packer's order: true when a's image area is larger than b's.
bool ComparePackItemArea(const PackItem* a, const PackItem* b);

} // namespace Mirabel
