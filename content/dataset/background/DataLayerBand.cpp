#include "content/dataset/background/DataLayerBand.h"

#include "content/dataset/background/DataBackgroundArt.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

namespace corvellan::content
{

namespace
{

// Chroma is sampled per 2 x 2, so a JPEG's blocks are 16 pixels square: a
// band cut on this grid encodes to the same blocks as the whole picture.
constexpr std::uint32_t Block = 16;

struct PixelBox
{
    std::uint32_t x0, y0, x1, y1;
};

PixelBox ArtBox(const DataCanvas& picture)
{
    PixelBox box{picture.Width(), picture.Height(), 0, 0};
    for (std::uint32_t y = 0; y < picture.Height(); ++y)
        for (std::uint32_t x = 0; x < picture.Width(); ++x)
            if (picture.Pixel(x, y).a > 0.0f)
                box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
    return box;
}

// A band of the side holding first..last, on the block grid and inside the
// picture where it fits.
std::uint32_t BandStart(std::int64_t first, std::int64_t last, std::uint32_t side, std::uint32_t whole)
{
    std::int64_t start = std::max<std::int64_t>(0, first) / Block * Block;
    start = std::min<std::int64_t>(start, static_cast<std::int64_t>(whole) - side);
    if (start < 0 || start > std::max<std::int64_t>(0, first) || start + side < last)
        throw std::logic_error("a layer's art does not fit its band");
    return static_cast<std::uint32_t>(start);
}

std::uint32_t BandSide(std::int64_t first, std::int64_t last, std::uint32_t whole)
{
    const std::int64_t aligned = std::max<std::int64_t>(0, first) / Block * Block;
    const auto need = static_cast<std::uint32_t>(std::min<std::int64_t>(last, whole) - aligned);
    return std::min(std::bit_ceil(need), whole);
}

} // namespace

DataLayerBand::DataLayerBand(const DataCanvas& picture, float slideX, float slideY) : band(1, 1)
{
    const PixelBox art = ArtBox(picture);
    if (art.x1 <= art.x0 || art.y1 <= art.y0)
        throw std::invalid_argument("a layer picture without art");
    const float m = DataBackgroundArt::LayerMargin;
    const auto whole = static_cast<float>(DataBackgroundArt::LayerSide);
    // The quad: the art moved either way, one texel more for the filter.
    const float reachX = std::ceil(std::abs(slideX)) + 1.0f;
    const float reachY = std::ceil(std::abs(slideY)) + 1.0f;
    place = {std::max(0.0f, static_cast<float>(art.x0) - m - reachX),
             std::max(0.0f, whole - m - static_cast<float>(art.y1) - reachY),
             std::min(800.0f, static_cast<float>(art.x1) - m + reachX),
             std::min(600.0f, whole - m - static_cast<float>(art.y0) + reachY)};
    // The texture: what the quad samples at the farthest drift, one texel
    // more for the filter.
    const std::int64_t x0 = static_cast<std::int64_t>(place.left + m - reachX);
    const std::int64_t x1 = static_cast<std::int64_t>(place.right + m + reachX);
    const std::int64_t y0 = static_cast<std::int64_t>(whole - m - place.top - reachY);
    const std::int64_t y1 = static_cast<std::int64_t>(whole - m - place.bottom + reachY);
    const std::uint32_t width = BandSide(x0, x1, picture.Width());
    const std::uint32_t height = BandSide(y0, y1, picture.Height());
    left = BandStart(x0, std::min<std::int64_t>(x1, picture.Width()), width, picture.Width());
    top = BandStart(y0, std::min<std::int64_t>(y1, picture.Height()), height, picture.Height());
    band = DataCanvas(width, height);
    band.Shade([&](float x, float y, const Rgba&) {
        return picture.Pixel(left + static_cast<std::uint32_t>(x), top + static_cast<std::uint32_t>(y));
    });
}

DataRect DataLayerBand::Uv(float dx, float dy) const
{
    // Screen (x, y) is pixel (x + m, side - m - y) of the whole picture.
    const float m = DataBackgroundArt::LayerMargin;
    const auto whole = static_cast<float>(DataBackgroundArt::LayerSide);
    const auto width = static_cast<float>(band.Width());
    const auto height = static_cast<float>(band.Height());
    const auto u = [&](float x) { return (x + m + dx - static_cast<float>(left)) / width; };
    const auto v = [&](float y) { return (height - (whole - m - y - dy - static_cast<float>(top))) / height; };
    return {u(place.left), v(place.bottom), u(place.right), v(place.top)};
}

} // namespace corvellan::content
