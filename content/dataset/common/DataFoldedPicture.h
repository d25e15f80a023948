#pragma once

#include "content/dataset/common/DataCanvas.h"
#include "content/dataset/common/DataLayout.h"

#include <cstdint>
#include <vector>

namespace corvellan::content
{

// A picture shown at one texel a screen unit whose height is a little over a
// power of two: 600 rows need a texture of 1024, nearly half of it never
// shown, yet resident for as long as the picture is. Here the rows that
// overflow the smaller texture are cut into strips stacked in the columns the
// picture leaves free, each piece drawn by its own quad. Every piece keeps a
// border of the texels around it in the whole picture (clamped at its edges),
// wide enough for the filter and for the picture's drift, so the filter reads
// at each screen point exactly what it read in the whole picture.
class DataFoldedPicture
{
public:
    // A rectangle of pixels, from the top-left, x1 and y1 excluded.
    struct Box
    {
        std::uint32_t x0, y0, x1, y1;
    };

    // whole: the picture as its own texture would be; art: the part of it
    // the screen shows; width and height: the folded texture's sides;
    // slideX and slideY: how many texels the picture drifts either way.
    // Throws std::invalid_argument when the art cannot be folded into them.
    DataFoldedPicture(const DataCanvas& whole, const Box& art, std::uint32_t width, std::uint32_t height,
                      std::uint32_t slideX = 0, std::uint32_t slideY = 0);

    const DataCanvas& Picture() const { return folded; }
    // Folds a part of another look of the picture (a canvas of the whole
    // one's size) into the texels the art and the looks before it leave
    // free, with the same border; its number (from 1) for Quads. Throws
    // std::invalid_argument when it does not fit. A look does not drift.
    std::uint32_t AddLook(const DataCanvas& look, const Box& part);
    // The quads showing the art (look 0) or the part of a look over screen
    // (y up, the art's size), with the parts of Picture() they show when the
    // picture has drifted by (dx, dy) texels (u and v growing with them).
    std::vector<ScreenQuad> Quads(const DataRect& screen, float dx = 0.0f, float dy = 0.0f,
                                  std::uint32_t look = 0) const;

private:
    struct Piece
    {
        Box from;           // in the whole picture
        std::uint32_t x, y; // its top-left in the folded one, inside the border
        std::uint32_t look = 0;
    };

    // Cuts `part` into the fewest strips that stack in the free columns from
    // row freeTop down, and appends them as pieces of `look`.
    void Stack(const Box& part, std::uint32_t look);
    // Copies the pieces of `look` with their borders from `source`.
    void Paint(const DataCanvas& source, std::uint32_t look);

    DataCanvas folded;
    Box art;
    std::uint32_t borderX;
    std::uint32_t borderY;
    // The columns right of the art and the first of their rows not yet taken.
    std::uint32_t freeLeft;
    std::uint32_t freeTop = 0;
    std::uint32_t looks = 0;
    std::vector<Piece> pieces;
};

} // namespace corvellan::content
