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
    // The quads showing the art over screen (y up, the art's size), with the
    // parts of Picture() they show when the picture has drifted by (dx, dy)
    // texels (u and v growing with them).
    std::vector<ScreenQuad> Quads(const DataRect& screen, float dx = 0.0f, float dy = 0.0f) const;

private:
    struct Piece
    {
        Box from;           // in the whole picture
        std::uint32_t x, y; // its top-left in the folded one, inside the border
    };

    DataCanvas folded;
    Box art;
    std::vector<Piece> pieces;
};

} // namespace corvellan::content
