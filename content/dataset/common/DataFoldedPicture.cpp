#include "content/dataset/common/DataFoldedPicture.h"

#include <algorithm>
#include <stdexcept>

namespace corvellan::content
{

DataFoldedPicture::DataFoldedPicture(const DataCanvas& whole, const Box& art, std::uint32_t width, std::uint32_t height,
                                     std::uint32_t slideX, std::uint32_t slideY)
    : folded(width, height), art(art)
{
    if (art.x1 <= art.x0 || art.y1 <= art.y0 || art.x1 > whole.Width() || art.y1 > whole.Height())
        throw std::invalid_argument("the art lies outside its picture");
    // The texels around a piece the bilinear filter reads at its quad's
    // edges, at the farthest drift.
    const std::uint32_t borderX = slideX + 1;
    const std::uint32_t borderY = slideY + 1;
    const std::uint32_t artWidth = art.x1 - art.x0;
    const std::uint32_t artHeight = art.y1 - art.y0;
    if (artWidth + 2 * borderX > width || height <= 2 * borderY)
        throw std::invalid_argument("the art is wider than the folded picture");
    // The lower rows stay whole; the rest is cut into the fewest strips
    // that stack in the free columns.
    const std::uint32_t kept = std::min(artHeight, height - 2 * borderY);
    pieces.push_back({{art.x0, art.y1 - kept, art.x1, art.y1}, borderX, height - borderY - kept});
    const std::uint32_t rest = artHeight - kept;
    if (rest > 0)
    {
        const std::uint32_t freeLeft = artWidth + 2 * borderX;
        const std::uint32_t free = width - freeLeft;
        std::uint32_t strips = 1;
        while ((artWidth + strips - 1) / strips + 2 * borderX > free && strips < artWidth)
            ++strips;
        const std::uint32_t stripWidth = (artWidth + strips - 1) / strips;
        if (stripWidth + 2 * borderX > free || strips * (rest + 2 * borderY) > height)
            throw std::invalid_argument("the art does not fold into the picture");
        for (std::uint32_t s = 0; s * stripWidth < artWidth; ++s)
        {
            const std::uint32_t x0 = art.x0 + s * stripWidth;
            pieces.push_back({{x0, art.y0, std::min(x0 + stripWidth, art.x1), art.y0 + rest},
                              freeLeft + borderX,
                              s * (rest + 2 * borderY) + borderY});
        }
    }
    const auto clampTo = [](std::int64_t value, std::uint32_t size) {
        return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, static_cast<std::int64_t>(size) - 1));
    };
    const std::int64_t bx = borderX;
    const std::int64_t by = borderY;
    folded.Shade([&](float fx, float fy, const Rgba& below) {
        const auto x = static_cast<std::int64_t>(fx);
        const auto y = static_cast<std::int64_t>(fy);
        for (const Piece& piece : pieces)
        {
            const std::int64_t dx = x - piece.x;
            const std::int64_t dy = y - piece.y;
            const std::int64_t w = piece.from.x1 - piece.from.x0;
            const std::int64_t h = piece.from.y1 - piece.from.y0;
            if (dx >= -bx && dy >= -by && dx < w + bx && dy < h + by)
                return whole.Pixel(clampTo(piece.from.x0 + dx, whole.Width()),
                                   clampTo(piece.from.y0 + dy, whole.Height()));
        }
        return below;
    });
}

std::vector<ScreenQuad> DataFoldedPicture::Quads(const DataRect& screen, float dx, float dy) const
{
    const auto w = static_cast<float>(folded.Width());
    const auto h = static_cast<float>(folded.Height());
    const auto f = [](std::uint32_t value) { return static_cast<float>(value); };
    std::vector<ScreenQuad> quads;
    for (const Piece& piece : pieces)
    {
        const DataRect rect{screen.left + f(piece.from.x0 - art.x0), screen.bottom + f(art.y1 - piece.from.y1),
                            screen.left + f(piece.from.x1 - art.x0), screen.bottom + f(art.y1 - piece.from.y0)};
        const std::uint32_t pieceHeight = piece.from.y1 - piece.from.y0;
        const DataRect uv{(f(piece.x) + dx) / w, (h - f(piece.y + pieceHeight) + dy) / h,
                          (f(piece.x + piece.from.x1 - piece.from.x0) + dx) / w, (h - f(piece.y) + dy) / h};
        quads.push_back({rect, uv});
    }
    return quads;
}

} // namespace corvellan::content
