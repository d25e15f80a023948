/*
 * Folds a tall picture into a smaller texture: the constructor keeps the art's lower rows whole at
 * the bottom-left, and Stack cuts the rest into vertical strips stacked top-down in the columns to
 * their right, moving freeTop as it goes. Each Piece records where its texels come from and where
 * they sit, and Paint fills the folded canvas from the source for the pieces of one look, so Stack
 * must run before Paint for that look. AddLook repeats the pair for other looks in the space still
 * free, and Quads maps each piece back to a screen rectangle and its texture box.
 */
#include "content/dataset/common/DataFoldedPicture.h"

#include <algorithm>
#include <stdexcept>

namespace corvellan::content
{

DataFoldedPicture::DataFoldedPicture(const DataCanvas& whole, const Box& art, std::uint32_t width, std::uint32_t height,
                                     std::uint32_t slideX, std::uint32_t slideY)
    : folded(width, height), art(art), borderX(slideX + 1), borderY(slideY + 1)
{
    // The border holds the texels around a piece the bilinear filter reads
    // at its quad's edges, at the farthest drift.
    if (art.x1 <= art.x0 || art.y1 <= art.y0 || art.x1 > whole.Width() || art.y1 > whole.Height())
        throw std::invalid_argument("the art lies outside its picture");
    const std::uint32_t artWidth = art.x1 - art.x0;
    const std::uint32_t artHeight = art.y1 - art.y0;
    // The art and both borders must fit across, and at least one row must fit between the top and
    // bottom borders.
    if (artWidth + 2 * borderX > width || height <= 2 * borderY)
        throw std::invalid_argument("the art is wider than the folded picture");
    freeLeft = artWidth + 2 * borderX;
    // The lower rows stay whole; the rest is cut into the fewest strips
    // that stack in the free columns.
    const std::uint32_t kept = std::min(artHeight, height - 2 * borderY);
    pieces.push_back({{art.x0, art.y1 - kept, art.x1, art.y1}, borderX, height - borderY - kept});
    if (artHeight > kept)
        Stack({art.x0, art.y0, art.x1, art.y0 + artHeight - kept}, 0);
    Paint(whole, 0);
}

void DataFoldedPicture::Stack(const Box& part, std::uint32_t look)
{
    const std::uint32_t partWidth = part.x1 - part.x0;
    const std::uint32_t rows = part.y1 - part.y0;
    const std::uint32_t free = folded.Width() - freeLeft;
    std::uint32_t strips = 1;
    // Adds strips until one fits, or until strips are a single column wide. In the example above
    // the 222 free columns take 4 strips of 200 (202 with borders), while 3 strips of 267 would
    // not fit.
    while ((partWidth + strips - 1) / strips + 2 * borderX > free && strips < partWidth)
        ++strips;
    const std::uint32_t stripWidth = (partWidth + strips - 1) / strips;
    // Even the narrowest strips may be too wide, or their stack too tall: in the example, 4 * (90
    // + 2) = 368 of the 512 rows.
    if (stripWidth + 2 * borderX > free || freeTop + strips * (rows + 2 * borderY) > folded.Height())
        throw std::invalid_argument("the art does not fold into the picture");
    // The last strip may be narrower, and ceiling division can leave fewer pieces than strips;
    // freeTop still advances by the full count.
    for (std::uint32_t s = 0; s * stripWidth < partWidth; ++s)
    {
        const std::uint32_t x0 = part.x0 + s * stripWidth;
        pieces.push_back({{x0, part.y0, std::min(x0 + stripWidth, part.x1), part.y1},
                          freeLeft + borderX,
                          freeTop + s * (rows + 2 * borderY) + borderY,
                          look});
    }
    freeTop += strips * (rows + 2 * borderY);
}

void DataFoldedPicture::Paint(const DataCanvas& source, std::uint32_t look)
{
    // Clamping the source coordinates repeats the whole picture's edge texels in borders that
    // reach past it.
    const auto clampTo = [](std::int64_t value, std::uint32_t size) {
        return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, static_cast<std::int64_t>(size) - 1));
    };
    const std::int64_t bx = borderX;
    const std::int64_t by = borderY;
    // Each folded texel takes the first bordered piece of this look that holds it; any other texel
    // keeps what it had, so earlier looks survive.
    folded.Shade([&](float fx, float fy, const Rgba& below) {
        const auto x = static_cast<std::int64_t>(fx);
        const auto y = static_cast<std::int64_t>(fy);
        for (const Piece& piece : pieces)
        {
            if (piece.look != look)
                continue;
            const std::int64_t dx = x - piece.x;
            const std::int64_t dy = y - piece.y;
            const std::int64_t w = piece.from.x1 - piece.from.x0;
            const std::int64_t h = piece.from.y1 - piece.from.y0;
            if (dx >= -bx && dy >= -by && dx < w + bx && dy < h + by)
                return source.Pixel(clampTo(piece.from.x0 + dx, source.Width()),
                                    clampTo(piece.from.y0 + dy, source.Height()));
        }
        return below;
    });
}

std::uint32_t DataFoldedPicture::AddLook(const DataCanvas& look, const Box& part)
{
    if (part.x1 <= part.x0 || part.y1 <= part.y0 || part.x1 > look.Width() || part.y1 > look.Height())
        throw std::invalid_argument("the look's part lies outside it");
    // Looks are numbered from 1, since 0 is the art.
    ++looks;
    Stack(part, looks);
    Paint(look, looks);
    return looks;
}

std::vector<ScreenQuad> DataFoldedPicture::Quads(const DataRect& screen, float dx, float dy, std::uint32_t look) const
{
    const auto w = static_cast<float>(folded.Width());
    const auto h = static_cast<float>(folded.Height());
    const auto f = [](std::uint32_t value) { return static_cast<float>(value); };
    std::vector<ScreenQuad> quads;
    for (const Piece& piece : pieces)
    {
        if (piece.look != look)
            continue;
        // Screen y grows upward, so the piece's bottom row art.y1 - from.y1 above the art's bottom
        // sets the rectangle's bottom.
        const DataRect rect{screen.left + f(piece.from.x0 - art.x0), screen.bottom + f(art.y1 - piece.from.y1),
                            screen.left + f(piece.from.x1 - art.x0), screen.bottom + f(art.y1 - piece.from.y0)};
        const std::uint32_t pieceHeight = piece.from.y1 - piece.from.y0;
        // v is measured from the texture's bottom, where CopyTo puts row 0. Example: a folded
        // height of 512 and a piece at y 1 that is 510 rows high give v from 1/512 to 511/512; dx
        // and dy shift both edges by the drift.
        const DataRect uv{(f(piece.x) + dx) / w, (h - f(piece.y + pieceHeight) + dy) / h,
                          (f(piece.x + piece.from.x1 - piece.from.x0) + dx) / w, (h - f(piece.y) + dy) / h};
        quads.push_back({rect, uv});
    }
    return quads;
}

} // namespace corvellan::content
