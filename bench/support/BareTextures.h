#pragma once

#include "bench/support/BarePictures.h"
#include "bench/support/PackDirectory.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvellan::bench
{

// A texture a load makes: its picture's and opacity picture's entries (no
// opacity: empty) and whether it has mip levels.
struct WantedTexture
{
    std::string diffuse;
    std::string opacity;
    bool mipMapped = false;
};

// The floor of making textures from pictures read out of a pack, the barest
// way: each picture decoded (BarePictures.h) into memory of its own, left
// uncleared, as it is read; once a texture's pictures are there, its top
// level made as 32-bit rows of B, G, R, A bytes, bottom row first, by a
// plain loop (alpha from the opacity picture, else the picture's own; a
// picture with neither goes into a format without alpha, whose fourth byte
// stays 0), each lower level where asked by rounded 2 x 2 averages of the level
// above down to 1 x 1, and the pictures freed. The textures are kept until
// Free(); their memory is kept for the next round, as the engine's bulk
// memory keeps its big blocks from one load to the next, so that a round is
// not charged for faulting in fresh pages that a single load takes once
// either way. Pictures whose sides are no powers of two, or whose opacity
// picture differs in size, would have to be resized first: they fail the
// round instead, as do names no entry has.
class BareTextures
{
public:
    // entries: what a round hands to Take, by index.
    BareTextures(const std::vector<PackRecord>& entries, const std::vector<WantedTexture>& wanted)
        : pictures(entries.size()), uses(entries.size(), 0), madeAt(entries.size())
    {
        const auto find = [&entries](const std::string& name) {
            const auto same = [&name](const PackRecord& record) {
                return std::equal(record.name.begin(), record.name.end(), name.begin(), name.end(),
                                  [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
            };
            const auto found = std::find_if(entries.begin(), entries.end(), same);
            return found == entries.end() ? -1 : static_cast<std::ptrdiff_t>(found - entries.begin());
        };
        for (const WantedTexture& texture : wanted)
        {
            const std::ptrdiff_t diffuse = find(texture.diffuse);
            const std::ptrdiff_t opacity = texture.opacity.empty() ? -1 : find(texture.opacity);
            if (diffuse < 0 || (!texture.opacity.empty() && opacity < 0))
            {
                whole = false;
                continue;
            }
            ++uses[static_cast<std::size_t>(diffuse)];
            if (opacity >= 0)
                ++uses[static_cast<std::size_t>(opacity)];
            madeAt[static_cast<std::size_t>(std::max(diffuse, opacity))].push_back(
                Texture{diffuse, opacity, texture.mipMapped});
        }
        left = uses;
        for (const PackRecord& record : entries)
            kinds.push_back(KindOf(record.name));
    }

    // Whether every wanted texture's pictures are among the entries.
    bool Whole() const { return whole; }

    // Entry index read: decoded when it is a picture, and the textures whose
    // last picture it is made. False when something could not be.
    bool Take(std::size_t index, const std::uint8_t* bytes, std::size_t size)
    {
        if (kinds[index] == PictureKind::None)
            return true;
        Picture& picture = pictures[index];
        const std::int64_t count = kinds[index] == PictureKind::Jpeg ? DecodeJpeg(bytes, size, Allocate, &picture)
                                                                     : DecodeTga(bytes, size, Allocate, &picture);
        if (count <= 0)
            return false;
        if (uses[index] == 0)
            picture.pixels.reset();
        for (const Texture& texture : madeAt[index])
        {
            if (!Make(texture))
                return false;
        }
        return true;
    }

    std::size_t Made() const { return made; }

    // The round's textures freed.
    void Free()
    {
        used = 0;
        made = 0;
        left = uses;
    }

private:
    struct Texture
    {
        std::ptrdiff_t diffuse;
        std::ptrdiff_t opacity;
        bool mipMapped;
    };
    struct Picture
    {
        std::unique_ptr<std::uint8_t[]> pixels;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint32_t bytes = 0;
    };

    static std::uint8_t* Allocate(void* context, std::uint32_t width, std::uint32_t height, std::uint32_t bytes)
    {
        auto& picture = *static_cast<Picture*>(context);
        picture.pixels.reset(new std::uint8_t[std::size_t{width} * height * bytes]);
        picture.width = width;
        picture.height = height;
        picture.bytes = bytes;
        return picture.pixels.get();
    }

    static bool IsPowerOfTwo(std::uint32_t side) { return side != 0 && (side & (side - 1)) == 0; }

    // The picture's memory freed once its last texture is made.
    void Release(std::ptrdiff_t index)
    {
        if (index >= 0 && --left[static_cast<std::size_t>(index)] == 0)
            pictures[static_cast<std::size_t>(index)].pixels.reset();
    }

    // The top level's rows from a picture of In bytes a pixel and an opacity
    // picture of Mask (0: none), both top row first.
    template <std::uint32_t In, std::uint32_t Mask>
    static void Fill(std::uint8_t* out, const std::uint8_t* picture, const std::uint8_t* opacity, std::uint32_t width,
                     std::uint32_t height)
    {
        for (std::uint32_t y = 0; y < height; ++y)
        {
            const std::uint8_t* from = picture + std::size_t{height - 1 - y} * width * In;
            const std::uint8_t* alpha = Mask == 0 ? nullptr : opacity + std::size_t{height - 1 - y} * width * Mask;
            for (std::uint32_t x = 0; x < width; ++x, from += In, out += 4)
            {
                out[0] = from[In >= 3 ? 2 : 0];
                out[1] = from[In >= 3 ? 1 : 0];
                out[2] = from[0];
                if constexpr (Mask != 0)
                    out[3] = alpha[std::size_t{x} * Mask + (Mask == 4 ? 3 : 0)];
                else
                    out[3] = In == 4 ? from[3] : 0;
            }
        }
    }

    using FillRows = void (*)(std::uint8_t*, const std::uint8_t*, const std::uint8_t*, std::uint32_t, std::uint32_t);

    template <std::uint32_t In>
    static FillRows FillFor(std::uint32_t mask)
    {
        switch (mask)
        {
        case 0:
            return Fill<In, 0>;
        case 1:
            return Fill<In, 1>;
        case 3:
            return Fill<In, 3>;
        case 4:
            return Fill<In, 4>;
        default:
            return nullptr;
        }
    }

    static FillRows FillFor(std::uint32_t in, std::uint32_t mask)
    {
        switch (in)
        {
        case 1:
            return FillFor<1>(mask);
        case 3:
            return FillFor<3>(mask);
        case 4:
            return FillFor<4>(mask);
        default:
            return nullptr;
        }
    }

    bool Make(const Texture& texture)
    {
        const Picture& diffuse = pictures[static_cast<std::size_t>(texture.diffuse)];
        const Picture* opacity = texture.opacity >= 0 ? &pictures[static_cast<std::size_t>(texture.opacity)] : nullptr;
        const std::uint32_t width = diffuse.width;
        const std::uint32_t height = diffuse.height;
        if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height) ||
            (opacity && (opacity->width != width || opacity->height != height)))
            return false;
        std::uint8_t* out = Level(std::size_t{width} * height * 4);
        const auto fill = FillFor(diffuse.bytes, opacity ? opacity->bytes : 0);
        if (fill == nullptr)
            return false;
        fill(out, diffuse.pixels.get(), opacity ? opacity->pixels.get() : nullptr, width, height);
        for (std::uint32_t w = width, h = height; texture.mipMapped && (w > 1 || h > 1);)
        {
            const std::uint8_t* above = levels[used - 1].bytes.get();
            const std::uint32_t aboveWidth = w;
            const std::uint32_t aboveHeight = h;
            w = std::max(w / 2, 1u);
            h = std::max(h / 2, 1u);
            std::uint8_t* level = Level(std::size_t{w} * h * 4);
            for (std::uint32_t y = 0; y < h; ++y)
            {
                // A side of 1 pairs the pixel with itself.
                const std::uint8_t* top = above + std::size_t{std::min(2 * y, aboveHeight - 1)} * aboveWidth * 4;
                const std::uint8_t* bottom = above + std::size_t{std::min(2 * y + 1, aboveHeight - 1)} * aboveWidth * 4;
                for (std::uint32_t x = 0; x < w; ++x)
                {
                    const std::size_t left = std::size_t{std::min(2 * x, aboveWidth - 1)} * 4;
                    const std::size_t right = std::size_t{std::min(2 * x + 1, aboveWidth - 1)} * 4;
                    for (std::size_t i = 0; i < 4; ++i)
                        *level++ = static_cast<std::uint8_t>(
                            (top[left + i] + top[right + i] + bottom[left + i] + bottom[right + i] + 2) >> 2);
                }
            }
        }
        ++made;
        Release(texture.diffuse);
        Release(texture.opacity);
        return true;
    }

    std::vector<PictureKind> kinds;
    std::vector<Picture> pictures;
    std::vector<int> uses;
    std::vector<int> left;
    std::vector<std::vector<Texture>> madeAt;
    struct Memory
    {
        std::unique_ptr<std::uint8_t[]> bytes;
        std::size_t size = 0;
    };
    // The next level's memory: the block the same level had in the last round.
    std::uint8_t* Level(std::size_t size)
    {
        if (used == levels.size())
            levels.emplace_back();
        Memory& memory = levels[used++];
        if (memory.size != size)
            memory = Memory{std::unique_ptr<std::uint8_t[]>(new std::uint8_t[size]), size};
        return memory.bytes.get();
    }

    std::vector<Memory> levels;
    std::size_t used = 0;
    std::size_t made = 0;
    bool whole = true;
};

} // namespace corvellan::bench
