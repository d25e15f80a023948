/*
 * Paints and measures text by rasterising exactly the text's characters with the font rasteriser.
 * Widths are each glyph's ratio times the line height. Drawing copies each glyph cell's alpha from
 * the atlas onto the canvas as ink. Every call, and every step of FittingHeight, rasterises the
 * face again.
 */
#include "content/dataset/background/DataTitles.h"

#include "content/formats/FontRasterizer.h"
#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace corvellan::content
{

namespace
{

// The text's characters in an atlas of their own; a title that would lose a
// letter is refused rather than drawn with a gap.
FontRaster Raster(const std::string& ttfPath, const std::u16string& text, std::uint32_t pixelHeight)
{
    FontRasterOptions options;
    options.ttfPath = ttfPath;
    options.pixelHeight = pixelHeight;
    options.characters = text;
    FontRaster raster = FontRasterizer::Rasterize(options);
    // Reports the first missing character's code, written in decimal by std::to_string.
    if (!raster.missing.empty())
        throw std::runtime_error(ttfPath + ": no glyph for U+" +
                                 std::to_string(static_cast<unsigned>(raster.missing.front())));
    return raster;
}

// A linear search; a character that repeats in the text resolves to its first record.
const FontGlyphRecord& RecordOf(const FontRaster& raster, char16_t character)
{
    for (const FontGlyphRecord& record : raster.glyphs)
    {
        if (record.character == character)
            return record;
    }
    throw std::logic_error("the raster lacks a character it was asked for");
}

float LineHeight(const FontRaster& raster)
{
    // The first glyph's cell height in texels serves as the line height for every character.
    return raster.glyphs.front().dv * static_cast<float>(raster.atlas->GetHeight());
}

float Width(const FontRaster& raster, const std::u16string& text)
{
    float width = 0.0f;
    for (const char16_t c : text)
        width += RecordOf(raster, c).ratio * LineHeight(raster);
    return width;
}

} // namespace

float DataTitles::Measure(const std::string& ttfPath, const std::u16string& text, std::uint32_t pixelHeight)
{
    return Width(Raster(ttfPath, text, pixelHeight), text);
}

void DataTitles::Draw(DataCanvas& canvas, const std::string& ttfPath, const std::u16string& text,
                      std::uint32_t pixelHeight, float centreX, float centreY, const Rgba& colour)
{
    const FontRaster raster = Raster(ttfPath, text, pixelHeight);
    const OrvaneEngine::Image& atlas = *raster.atlas;
    const auto atlasWidth = static_cast<float>(atlas.GetWidth());
    const auto atlasHeight = static_cast<float>(atlas.GetHeight());
    const auto lineHeight = static_cast<std::int64_t>(std::lround(LineHeight(raster)));
    const auto top = static_cast<std::int64_t>(std::lround(centreY - static_cast<float>(lineHeight) / 2.0f));
    // Centring: the line's top is half a line above centreY, and the pen starts half the text's
    // width left of centreX.
    float pen = centreX - Width(raster, text) / 2.0f;
    for (const char16_t c : text)
    {
        const FontGlyphRecord& record = RecordOf(raster, c);
        const auto cellX = static_cast<std::int64_t>(std::lround(record.u * atlasWidth));
        // The cell's own width is copied, while the pen later advances by the ratio.
        const auto cellWidth = static_cast<std::int64_t>(std::lround(record.du * atlasWidth));
        // Image rows count from the bottom; the cell's top row is its last.
        const auto cellTopRow = static_cast<std::int64_t>(std::lround((record.v + record.dv) * atlasHeight)) - 1;
        const auto left = static_cast<std::int64_t>(std::lround(pen));
        for (std::int64_t row = 0; row < lineHeight; ++row)
        {
            for (std::int64_t column = 0; column < cellWidth; ++column)
            {
                const std::int64_t x = left + column;
                const std::int64_t y = top + row;
                // Pixels beyond the canvas are skipped, so text wider than the canvas is clipped.
                if (x < 0 || y < 0 || x >= canvas.Width() || y >= canvas.Height())
                    continue;
                // Canvas rows go down while atlas rows count up, so canvas row r reads atlas row
                // cellTopRow - r. Each pixel is four bytes, with alpha at offset 3.
                const std::size_t at = static_cast<std::size_t>((cellTopRow - row) * atlas.GetWidth() + cellX + column);
                const std::uint8_t ink = atlas.GetPixels()[at * 4 + 3];
                // Coverage becomes blend strength: an ink of 255 lays the colour on fully.
                if (ink != 0)
                    canvas.Blend(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), colour,
                                 static_cast<float>(ink) / 255.0f);
            }
        }
        pen += record.ratio * LineHeight(raster);
    }
}

std::uint32_t DataTitles::FittingHeight(const std::string& ttfPath, const std::u16string& text, float width,
                                        std::uint32_t most)
{
    std::uint32_t height = most;
    // Steps down one pixel at a time. It returns `most` when that already fits, and stops at 8
    // even if the text is still too wide.
    while (height > 8 && Measure(ttfPath, text, height) > width)
        --height;
    return height;
}

} // namespace corvellan::content
