/*
 * Paints the data set's puzzle pictures from code. Draw converts one five-colour palette to float
 * RGB, picks a painter function by picture family, and calls it once at the centre of every pixel.
 * Each painter depends only on the Canvas (size, seed, colours) and the point. They are built from
 * hashed lattice noise and from Coverage blends, whose arguments the painters build as signed
 * distances that are negative inside a shape. Channel rounds and clamps each float result into a
 * byte, and the bytes go three per pixel into the image that Draw created first.
 */
#include "content/dataset/levels/DataPictures.h"

#include "content/dataset/common/DataCanvas.h"

#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace corvellan::content
{

namespace
{

// Channels stay floats on the 0..255 scale so that blends and scaling round only once, in Channel.
struct Rgb
{
    float r = 0;
    float g = 0;
    float b = 0;
};

Rgb Colour(std::uint32_t rgb)
{
    // Unpacks 0xRRGGBB; for example, 0x123456 gives r 18, g 52, b 86, and any bits above the low
    // 24 are ignored.
    return {static_cast<float>(rgb >> 16 & 0xFF), static_cast<float>(rgb >> 8 & 0xFF), static_cast<float>(rgb & 0xFF)};
}

Rgb Mix(const Rgb& a, const Rgb& b, float t)
{
    // Clamping keeps blends between the two colours; StarField's pow(cloud, 2) * 1.2 can pass 1
    // and is cut back to b here.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scaled(const Rgb& a, float k)
{
    // Factors above 1 (up to 1.15 in StainedGlass) can push channels past 255; Channel clamps them
    // at the end.
    return {a.r * k, a.g * k, a.b * k};
}

// Aliases so the painters call DataCanvas's helpers unqualified.
constexpr auto Coverage = DataCanvas::Coverage;
constexpr auto Hash = DataCanvas::Hash;
constexpr auto Unit = DataCanvas::Unit;

// Smooth value noise with a lattice step of one unit.
float ValueNoise(float x, float y, std::uint32_t seed)
{
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    // The +4096 shift lets moderately negative coordinates map to distinct unsigned lattice
    // indices before the cast.
    const auto ix = static_cast<std::uint32_t>(static_cast<std::int32_t>(fx) + 4096);
    const auto iy = static_cast<std::uint32_t>(static_cast<std::int32_t>(fy) + 4096);
    // Smoothstep weight 3t² - 2t³, so the noise has no creases at lattice lines; t = 0.25 gives
    // 0.15625 and t = 0.5 gives 0.5.
    const float tx = (x - fx) * (x - fx) * (3 - 2 * (x - fx));
    const float ty = (y - fy) * (y - fy) * (3 - 2 * (y - fy));
    // Bilinear blend of the four corner values, first along x on both rows, then along y.
    const float bottom = Unit(ix, iy, seed) + (Unit(ix + 1, iy, seed) - Unit(ix, iy, seed)) * tx;
    const float top = Unit(ix, iy + 1, seed) + (Unit(ix + 1, iy + 1, seed) - Unit(ix, iy + 1, seed)) * tx;
    return bottom + (top - bottom) * ty;
}

float Fractal(float x, float y, std::uint32_t seed)
{
    // Three octaves at doubling frequency, each with its own seed offset; the weights sum to 1, so
    // the result is a weighted average of three noise samples.
    return 0.55f * ValueNoise(x, y, seed) + 0.3f * ValueNoise(2 * x, 2 * y, seed + 1) +
           0.15f * ValueNoise(4 * x, 4 * y, seed + 2);
}

// Per-picture inputs shared by every painter call; colours are in palette order, darkest first.
struct Canvas
{
    float width;
    float height;
    std::uint32_t seed;
    std::array<Rgb, 5> colours;
};

// Hills behind hills under a sky and a sun; the nearer the layer, the darker.
Rgb Landscape(const Canvas& c, float x, float y)
{
    // Row 0 is the bottom, so the sky is nearly colour 4 at the foot and 90% of the way to colour
    // 3 at the top.
    Rgb pixel = Mix(c.colours[4], c.colours[3], y / c.height * 0.9f);
    // The sun's column depends only on the seed, so every pixel agrees on it.
    const float sunX = c.width * (0.25f + 0.5f * Unit(1, 1, c.seed));
    const float sunY = c.height * 0.78f;
    // Signed distance to a disc whose radius is 8% of the height; for height 200 it is centred at
    // y 156 with radius 16.
    const float sun = std::hypot(x - sunX, y - sunY) - c.height * 0.08f;
    pixel = Mix(pixel, Mix(c.colours[4], Rgb{255, 250, 220}, 0.6f), Coverage(sun));
    // Layers are painted back to front: layer 0 rests near 0.62 of the height and layer 3 near
    // 0.20, and each covers what lies below its ridge. Tones run from colour 2 at layer 0 to
    // colour 0 at layer 3.
    for (int layer = 0; layer < 4; ++layer)
    {
        const float base = c.height * (0.62f - 0.14f * static_cast<float>(layer));
        // The ridge varies along x only, because y is fixed at 0.5; x / 90 sets the hill width,
        // and the offset of 7 plus the seed step make each layer differ.
        const float ridge = base + c.height * 0.12f *
                                       Fractal(x / 90.0f + static_cast<float>(layer) * 7, 0.5f,
                                               c.seed + static_cast<std::uint32_t>(layer));
        const Rgb tone = Mix(c.colours[2], c.colours[0], static_cast<float>(layer) / 3.0f);
        pixel = Mix(pixel, tone, Coverage(y - ridge));
    }
    return pixel;
}

// Voronoi panes of glass edged with dark lead.
Rgb StainedGlass(const Canvas& c, float x, float y)
{
    // There is one jittered centre per 48-pixel cell. Searching the 3×3 neighbourhood finds the
    // nearest and second-nearest centres.
    constexpr float Cell = 48.0f;
    const float gx = std::floor(x / Cell);
    const float gy = std::floor(y / Cell);
    float nearest = 1e9f;
    float second = 1e9f;
    std::uint32_t pane = 0;
    for (int dy = -1; dy <= 1; ++dy)
    {
        for (int dx = -1; dx <= 1; ++dx)
        {
            const auto cx = static_cast<std::uint32_t>(static_cast<std::int32_t>(gx) + dx + 64);
            const auto cy = static_cast<std::uint32_t>(static_cast<std::int32_t>(gy) + dy + 64);
            const float px = (gx + static_cast<float>(dx) + 0.15f + 0.7f * Unit(cx, cy, c.seed)) * Cell;
            // Swapping cx and cy and adding 9 to the seed makes the y jitter differ from the x
            // jitter.
            const float py = (gy + static_cast<float>(dy) + 0.15f + 0.7f * Unit(cy, cx, c.seed + 9)) * Cell;
            const float d = std::hypot(x - px, y - py);
            // Keeps the two smallest distances. The pane's hash comes from the nearest centre's
            // cell, so a whole pane shares one colour.
            if (d < nearest)
            {
                second = nearest;
                nearest = d;
                pane = Hash(cx, cy, c.seed);
            }
            else if (d < second)
                second = d;
        }
    }
    // Two separate slices of the hash pick two colours from 1..4, and the pane is mixed 30% of the
    // way to the second.
    const Rgb glass = Mix(c.colours[1 + pane % 4], c.colours[1 + (pane >> 8) % 4], 0.3f);
    // Slow noise on a 30-pixel scale varies each pane's brightness around its base colour.
    const Rgb lit = Scaled(glass, 0.85f + 0.3f * ValueNoise(x / 30, y / 30, c.seed));
    // Half the gap between the two nearest centres is the distance to the lead line.
    return Mix(lit, Scaled(c.colours[0], 0.4f), Coverage((second - nearest) * 0.5f - 2.0f));
}

// Rings of petals around the middle of the picture.
Rgb Mandala(const Canvas& c, float x, float y)
{
    // Polar coordinates about the picture's centre.
    const float dx = x - c.width / 2;
    const float dy = y - c.height / 2;
    const float radius = std::hypot(dx, dy);
    const float angle = std::atan2(dy, dx);
    Rgb pixel = Mix(c.colours[0], c.colours[1], radius / c.width);
    const int petals[] = {6, 10, 14, 20};
    // Rings are painted from the outermost (ring 3, outer 175) inward to ring 0 (outer 40), so
    // inner discs cover outer ones. For ring 1, the edge swings between 68 and 85 with 10 lobes,
    // since |cos(nθ/2)| has n peaks per turn.
    for (int ring = 3; ring >= 0; --ring)
    {
        const float outer = 40.0f + 45.0f * static_cast<float>(ring);
        const float edge = outer * (0.8f + 0.2f * std::fabs(std::cos(angle * static_cast<float>(petals[ring]) / 2)));
        // Each ring's colour rotates through colours 1..4 by ring and seed.
        const Rgb tone = c.colours[1 + (static_cast<std::uint32_t>(ring) + c.seed) % 4];
        pixel = Mix(pixel, Scaled(tone, 0.8f + 0.2f * std::cos(radius / 6)), Coverage(radius - edge));
        // A dark outline about a pixel either side of each ring's edge, at 70% strength.
        pixel = Mix(pixel, c.colours[0], Coverage(std::fabs(radius - edge) - 1.0f) * 0.7f);
    }
    return pixel;
}

// Towers against a sky, their windows lit.
Rgb Skyline(const Canvas& c, float x, float y)
{
    // Gradient from colour 1 at the bottom to colour 0 at the top.
    Rgb pixel = Mix(c.colours[1], c.colours[0], y / c.height);
    // Pixels in the upper half whose hash exceeds 0.997 become stars.
    if (Unit(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), c.seed) > 0.997f && y > c.height * 0.5f)
        pixel = c.colours[4];
    const float moon = std::hypot(x - c.width * 0.8f, y - c.height * 0.82f) - 22.0f;
    pixel = Mix(pixel, c.colours[4], Coverage(moon));
    // Row 0 has 41-pixel towers with tops from 0.45 of the height upward. Row 1, painted after it
    // and so in front, has 29-pixel towers with lower tops.
    for (int row = 0; row < 2; ++row)
    {
        const float step = row == 0 ? 41.0f : 29.0f;
        const float column = std::floor(x / step);
        // The ×97 keeps row 1's tower indices apart from row 0's.
        const auto index = static_cast<std::uint32_t>(column) + static_cast<std::uint32_t>(row) * 97;
        const float top = c.height * ((row == 0 ? 0.45f : 0.25f) + 0.3f * Unit(index, 3, c.seed));
        const float left = column * step + 3;
        const float right = (column + 1) * step - 3;
        // The largest of three signed distances gives a box open at the bottom. The 3-pixel insets
        // leave 6-pixel gaps between towers.
        const float inside = std::max({y - top, left - x, x - right});
        const Rgb wall = Scaled(c.colours[row == 0 ? 1 : 2], row == 0 ? 0.55f : 0.35f);
        Rgb building = wall;
        // Windows sit on an 8 × 11 grid measured from the tower's left edge. Each window fills 2 <
        // wx < 6 and 3 < wy < 8, and it is lit when its grid cell's hash passes 0.45.
        const float wx = std::fmod(x - left, 8.0f);
        const float wy = std::fmod(y, 11.0f);
        if (wx > 2 && wx < 6 && wy > 3 && wy < 8 &&
            Unit(static_cast<std::uint32_t>((x - left) / 8), static_cast<std::uint32_t>(y / 11) + index, c.seed) >
                0.45f)
            building = c.colours[3];
        pixel = Mix(pixel, building, Coverage(inside));
    }
    return pixel;
}

// Squares of cloth, each with its own pattern, joined by stitches.
Rgb Patchwork(const Canvas& c, float x, float y)
{
    // 64-pixel patches. One hash picks the cloth colour, the thread colour and, through pick / 16
    // % 3, one of three patterns: diagonal stripes, dots or horizontal stripes.
    constexpr float Patch = 64.0f;
    const auto px = static_cast<std::uint32_t>(x / Patch);
    const auto py = static_cast<std::uint32_t>(y / Patch);
    const std::uint32_t pick = Hash(px, py, c.seed);
    const Rgb cloth = c.colours[1 + pick % 4];
    const Rgb thread = c.colours[1 + (pick / 4 + 1) % 4];
    const float u = std::fmod(x, Patch);
    const float v = std::fmod(y, Patch);
    Rgb pixel = cloth;
    switch (pick / 16 % 3)
    {
    case 0:
        pixel = Mix(cloth, thread, Coverage(std::fabs(std::fmod(u + v, 16.0f) - 8.0f) - 3.0f));
        break;
    case 1:
        pixel = Mix(cloth, thread, Coverage(std::hypot(std::fmod(u, 16.0f) - 8, std::fmod(v, 16.0f) - 8) - 4.0f));
        break;
    default:
        pixel = Mix(cloth, thread, Coverage(std::fabs(std::fmod(v, 12.0f) - 6.0f) - 2.0f) * 0.8f);
        break;
    }
    // Noise on a fine 5-pixel scale gives the cloth its weave.
    pixel = Scaled(pixel, 0.9f + 0.15f * ValueNoise(x / 5, y / 5, c.seed));
    // The seam is the distance to the nearest patch edge. Within about 1.5 pixels of it, stitches
    // alternate between colours 4 and 0 every 4 pixels along the diagonals.
    const float seam = std::min({u, v, Patch - u, Patch - v});
    const bool stitch = std::fmod(u + v, 8.0f) < 4.0f;
    return Mix(pixel, stitch ? c.colours[4] : c.colours[0], Coverage(seam - 1.5f) * 0.8f);
}

// A night sky: clouds of colour, and stars of several sizes.
Rgb StarField(const Canvas& c, float x, float y)
{
    // Colour clouds on a 120-pixel scale; the seed picks the cloud colour from colours 1..3.
    const float cloud = Fractal(x / 120, y / 120, c.seed);
    Rgb pixel = Mix(c.colours[0], c.colours[1 + c.seed % 3], std::pow(cloud, 2.0f) * 1.2f);
    // Noise stretched 60 by 200 adds colour 2 only where it passes 0.55, giving streaks.
    pixel = Mix(pixel, c.colours[2], std::max(0.0f, ValueNoise(x / 60, y / 200, c.seed + 5) - 0.55f) * 2);
    // One star per 24-pixel cell, placed by hash within its own cell. Cubing the hash keeps most
    // sizes near 0.6, with a few up to 2.6.
    constexpr float Cell = 24.0f;
    const auto gx = static_cast<std::uint32_t>(x / Cell);
    const auto gy = static_cast<std::uint32_t>(y / Cell);
    const float sx = (static_cast<float>(gx) + Unit(gx, gy, c.seed + 1)) * Cell;
    const float sy = (static_cast<float>(gy) + Unit(gy, gx, c.seed + 2)) * Cell;
    const float size = 0.6f + 2.0f * std::pow(Unit(gx, gy, c.seed + 3), 3.0f);
    return Mix(pixel, c.colours[4], Coverage(std::hypot(x - sx, y - sy) - size));
}

std::uint8_t Channel(float value)
{
    // Rounds, then clamps; for example, 255.6 gives 255 and -0.4 gives 0.
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0l, 255l));
}

} // namespace

const PicturePalette& DataPictures::Palette(std::uint32_t index)
{
    // A static table built on first use and shared by every call.
    static const std::array<PicturePalette, PaletteCount> palettes = {{
        {0x1E3A1A, 0x4F7A2B, 0x8DB04A, 0xF2D66B, 0xBFE3F5}, // meadow greens
        {0x14233A, 0x2F5D8A, 0xC9623F, 0xE9C46A, 0xF1F4F7}, // harbour blues and brick
        {0x1A1030, 0x4A2360, 0xC0392B, 0xF5B041, 0xFDEBD0}, // lantern night
        {0x0B2B26, 0x1B7F79, 0x7A4EAB, 0xE36588, 0xF7F3E3}, // jewel tones
        {0x3B1F0E, 0x9C5A24, 0xD98C3A, 0xF0C987, 0xFFF3DC}, // sand and rust
        {0x0A0F24, 0x27346B, 0x3E8E7E, 0xF7E36B, 0xD9E8FF}, // cold night
        {0x0F2233, 0x136F63, 0xE07A1F, 0xF2A541, 0xFFFCEB}, // teal and orange
    }};
    // Any index of PaletteCount or more throws, before Draw creates the image.
    if (index >= palettes.size())
        throw std::out_of_range("no picture palette " + std::to_string(index));
    return palettes[index];
}

void DataPictures::Draw(OrvaneEngine::Image& image, std::uint32_t width, std::uint32_t height, PictureFamily family,
                        std::uint32_t palette, std::uint32_t seed)
{
    // The palette is read before the image is created, so a bad palette index leaves the image as
    // it was.
    Canvas canvas{static_cast<float>(width), static_cast<float>(height), seed, {}};
    for (std::size_t i = 0; i < canvas.colours.size(); ++i)
        canvas.colours[i] = Colour(Palette(palette)[i]);
    using Painter = Rgb (*)(const Canvas&, float, float);
    // The order must match PictureFamily's enumerators, because the family value is used as the
    // index.
    static constexpr Painter painters[] = {Landscape, StainedGlass, Mandala, Skyline, Patchwork, StarField};
    const Painter paint = painters[static_cast<std::size_t>(family)];

    // The loops write width × height pixels, three bytes each, contiguously from GetPixels, with y
    // in the outer loop and x in the inner loop.
    image.Create(image.GetLog(), width, height, 24);
    std::uint8_t* pixel = image.GetPixels();
    // Row 0 is the picture's bottom, as the puzzle rows count.
    for (std::uint32_t y = 0; y < height; ++y)
    {
        for (std::uint32_t x = 0; x < width; ++x, pixel += 3)
        {
            // Samples at the pixel's centre, so cell and seam tests do not fall exactly on whole
            // numbers.
            const Rgb rgb = paint(canvas, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            pixel[0] = Channel(rgb.r);
            pixel[1] = Channel(rgb.g);
            pixel[2] = Channel(rgb.b);
        }
    }
}

} // namespace corvellan::content
