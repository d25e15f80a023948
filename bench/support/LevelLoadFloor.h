// The floor of a level's first load: the same required work done with bare
// libraries and plain loops. Read the level's files (theme.jpg, puzzle.pzf,
// puzzle.ini) whole; decode the JPEG with libjpeg-turbo (RGB, 8 bits a
// channel); parse the puzzle file (the pieces' rectangles and run-length
// coded bit masks, the run-length coded edge map) and the three colours of
// puzzle.ini; cut every piece into an RGBA picture (alpha 255 - edge inside
// the piece, 0 outside); pack the pieces on pages (a plain shelf packer,
// margin 2, power-of-two pages of at most 1024) and paste them; make the
// overlay (1024 x 512 RGBA: the line colour, alpha the edge map), the board
// picture (1024 x 512 RGB) and the faded picture ((6c + 8(r+g+b)) / 30 a
// channel); build a full mip chain for each of them and for every page with
// a plain 2 x 2 box filter. Nothing is zero-filled that is overwritten
// whole. A State kept from one load to the next reuses its buffers; a new
// one takes them from the heap afresh.
#pragma once

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace corvellan::bench::levelfloor
{

template <class Bytes>
struct Piece
{
    std::int32_t x, y, w, h;
    Bytes mask; // one byte a pixel
};

// One texture's pixels and its chain, each level packed tight.
template <class Bytes>
struct Chain
{
    std::uint32_t width = 0, height = 0, bytes = 0;
    std::vector<Bytes> levels;
};

template <class Bytes>
inline bool ReadWhole(const std::string& path, Bytes& out)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    std::fseek(f, 0, SEEK_END);
    out.resize(static_cast<std::size_t>(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    const bool ok = std::fread(out.data(), 1, out.size(), f) == out.size();
    std::fclose(f);
    return ok;
}

template <class Bytes>
inline bool DecodeJpeg(const Bytes& bytes, Bytes& rgb, std::uint32_t& w, std::uint32_t& h)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    w = info.output_width;
    h = info.output_height;
    rgb.resize(static_cast<std::size_t>(w) * h * 3);
    while (info.output_scanline < h)
    {
        JSAMPROW row = rgb.data() + static_cast<std::size_t>(info.output_scanline) * w * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

inline std::uint32_t U32(const std::uint8_t*& p)
{
    const std::uint32_t v = p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    p += 4;
    return v;
}

inline void Rle(const std::uint8_t* in, std::uint32_t length, std::uint8_t* out)
{
    const std::uint8_t* end = in + length;
    while (in < end)
    {
        const std::uint8_t c = *in++;
        if (c < 128)
        {
            std::memcpy(out, in, c + 1u);
            in += c + 1u;
            out += c + 1u;
        }
        else
        {
            std::memset(out, *in++, (c & 127u) + 2u);
            out += (c & 127u) + 2u;
        }
    }
}

// The puzzle file after its 13-byte versioned header.
template <class Bytes>
inline void ParsePuzzle(const Bytes& file, std::uint32_t pw, std::uint32_t ph, std::vector<Piece<Bytes>>& pieces,
                        Bytes& edges)
{
    const std::uint8_t* p = file.data() + 13;
    p += 8; // board width and height, floats
    const std::uint32_t count = U32(p);
    pieces.resize(count);
    Bytes packed;
    for (Piece<Bytes>& piece : pieces)
    {
        U32(p); // state
        piece.x = static_cast<std::int32_t>(U32(p));
        piece.y = static_cast<std::int32_t>(U32(p));
        piece.w = static_cast<std::int32_t>(U32(p));
        piece.h = static_cast<std::int32_t>(U32(p));
        p += 4 * U32(p); // neighbours
        const std::uint32_t coded = U32(p);
        const std::uint32_t pixels = static_cast<std::uint32_t>(piece.w * piece.h);
        packed.resize((pixels + 7) / 8);
        Rle(p, coded, packed.data());
        p += coded;
        piece.mask.resize(pixels);
        std::uint32_t i = 0;
        for (; i + 8 <= pixels; i += 8)
        {
            const std::uint8_t bits = packed[i >> 3];
            for (std::uint32_t k = 0; k < 8; ++k)
                piece.mask[i + k] = (bits >> k) & 1;
        }
        for (; i < pixels; ++i)
            piece.mask[i] = (packed[i >> 3] >> (i & 7)) & 1;
    }
    const std::uint32_t coded = U32(p);
    edges.resize(static_cast<std::size_t>(pw) * ph);
    Rle(p, coded, edges.data());
}

// One level from the one above by a plain 2x2 box filter, B bytes a pixel, both sides even.
template <std::uint32_t B>
inline void HalveEven(const std::uint8_t* in, std::uint8_t* out, std::uint32_t w, std::uint32_t nw, std::uint32_t nh)
{
    for (std::uint32_t y = 0; y < nh; ++y)
    {
        const std::uint8_t* r0 = in + static_cast<std::size_t>(2 * y) * w * B;
        const std::uint8_t* r1 = r0 + static_cast<std::size_t>(w) * B;
        std::uint8_t* o = out + static_cast<std::size_t>(y) * nw * B;
        for (std::uint32_t x = 0; x < nw; ++x, r0 += 2 * B, r1 += 2 * B, o += B)
            for (std::uint32_t k = 0; k < B; ++k)
                o[k] = static_cast<std::uint8_t>((r0[k] + r0[B + k] + r1[k] + r1[B + k] + 2) >> 2);
    }
}

// A plain 2x2 box filter, the levels down to 1x1 (a side of 1 pairs the pixel with itself).
template <class Bytes>
inline void BuildChain(Chain<Bytes>& chain)
{
    const std::uint32_t b = chain.bytes;
    std::uint32_t w = chain.width, h = chain.height;
    std::size_t level = 0;
    while (w > 1 || h > 1)
    {
        const std::uint32_t nw = std::max(w / 2, 1u), nh = std::max(h / 2, 1u);
        if (chain.levels.size() <= level + 1)
            chain.levels.emplace_back();
        Bytes& out = chain.levels[level + 1];
        out.resize(static_cast<std::size_t>(nw) * nh * b);
        const std::uint8_t* in = chain.levels[level].data();
        if (w % 2 == 0 && h % 2 == 0 && b == 4)
            HalveEven<4>(in, out.data(), w, nw, nh);
        else if (w % 2 == 0 && h % 2 == 0 && b == 3)
            HalveEven<3>(in, out.data(), w, nw, nh);
        else
            for (std::uint32_t y = 0; y < nh; ++y)
            {
                const std::uint8_t* r0 = in + static_cast<std::size_t>(std::min(2 * y, h - 1)) * w * b;
                const std::uint8_t* r1 = in + static_cast<std::size_t>(std::min(2 * y + 1, h - 1)) * w * b;
                std::uint8_t* o = out.data() + static_cast<std::size_t>(y) * nw * b;
                for (std::uint32_t x = 0; x < nw; ++x)
                {
                    const std::uint32_t c0 = std::min(2 * x, w - 1) * b, c1 = std::min(2 * x + 1, w - 1) * b;
                    for (std::uint32_t k = 0; k < b; ++k)
                        *o++ = static_cast<std::uint8_t>((r0[c0 + k] + r0[c1 + k] + r1[c0 + k] + r1[c1 + k] + 2) >> 2);
                }
            }
        w = nw;
        h = nh;
        ++level;
    }
}

template <class Bytes>
struct BasicState
{
    Bytes jpg, pzf, ini, rgb, edges;
    std::vector<Piece<Bytes>> pieces;
    std::vector<Bytes> cut;
    Chain<Bytes> board, faded, overlay;
    std::vector<Chain<Bytes>> pages;
};

// One load; returns the number of files read, 0 on a failure.
template <class Bytes>
inline std::int64_t Load(BasicState<Bytes>& s, const std::string& jpgPath, const std::string& pzfPath,
                         const std::string& iniPath)
{
    if (!ReadWhole(jpgPath, s.jpg) || !ReadWhole(pzfPath, s.pzf) || !ReadWhole(iniPath, s.ini))
        return 0;
    std::uint32_t pw = 0, ph = 0;
    if (!DecodeJpeg(s.jpg, s.rgb, pw, ph))
        return 0;
    ParsePuzzle(s.pzf, pw, ph, s.pieces, s.edges);
    s.ini.push_back(0);
    float colours[9] = {};
    {
        char* at = reinterpret_cast<char*>(s.ini.data());
        for (float& c : colours)
            c = std::strtof(at, &at) / 255.0f;
    }
    // Cut.
    s.cut.resize(s.pieces.size());
    for (std::size_t i = 0; i < s.pieces.size(); ++i)
    {
        const Piece<Bytes>& p = s.pieces[i];
        Bytes& out = s.cut[i];
        out.resize(static_cast<std::size_t>(p.w) * p.h * 4);
        std::uint8_t* o = out.data();
        const std::uint8_t* inside = p.mask.data();
        for (std::int32_t row = 0; row < p.h; ++row)
        {
            const std::size_t at = static_cast<std::size_t>(p.y + row) * pw + static_cast<std::size_t>(p.x);
            const std::uint8_t* c = s.rgb.data() + at * 3;
            const std::uint8_t* e = s.edges.data() + at;
            for (std::int32_t col = 0; col < p.w; ++col, c += 3, o += 4)
            {
                o[0] = c[0];
                o[1] = c[1];
                o[2] = c[2];
                o[3] = *inside++ ? static_cast<std::uint8_t>(255 - e[col]) : 0;
            }
        }
    }
    // Pack: tallest first on shelves of a 1024-wide page; the page's height the next power of two.
    constexpr std::int32_t margin = 2, side = 1024;
    std::vector<std::size_t> order(s.pieces.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return s.pieces[a].h > s.pieces[b].h; });
    struct Place
    {
        std::int32_t page, x, y;
    };
    std::vector<Place> places(order.size());
    std::vector<std::int32_t> pageHeights;
    std::int32_t page = 0, x = 0, y = 0, shelf = 0;
    pageHeights.push_back(0);
    for (std::size_t i : order)
    {
        const std::int32_t w = s.pieces[i].w + 2 * margin, h = s.pieces[i].h + 2 * margin;
        if (x + w > side)
        {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        if (y + h > side)
        {
            ++page;
            pageHeights.push_back(0);
            x = y = shelf = 0;
        }
        places[i] = {page, x, y};
        x += w;
        shelf = std::max(shelf, h);
        pageHeights[page] = std::max(pageHeights[page], y + h);
    }
    s.pages.resize(pageHeights.size());
    for (std::size_t p = 0; p < pageHeights.size(); ++p)
    {
        std::uint32_t h = 32;
        while (h < static_cast<std::uint32_t>(pageHeights[p]))
            h *= 2;
        Chain<Bytes>& c = s.pages[p];
        c.width = side;
        c.height = h;
        c.bytes = 4;
        if (c.levels.empty())
            c.levels.emplace_back();
        c.levels[0].assign(static_cast<std::size_t>(side) * h * 4, 0); // the space between pieces is clear
    }
    for (std::size_t i = 0; i < s.pieces.size(); ++i)
    {
        const Piece<Bytes>& p = s.pieces[i];
        Chain<Bytes>& c = s.pages[static_cast<std::size_t>(places[i].page)];
        for (std::int32_t row = 0; row < p.h; ++row)
            std::memcpy(c.levels[0].data() + (static_cast<std::size_t>(places[i].y + margin + row) * side +
                                              static_cast<std::size_t>(places[i].x + margin)) *
                                                 4,
                        s.cut[i].data() + static_cast<std::size_t>(row) * p.w * 4, static_cast<std::size_t>(p.w) * 4);
    }
    // Overlay, board, faded.
    constexpr std::uint32_t bw = 1024, bh = 512;
    for (Chain<Bytes>* c : {&s.overlay, &s.board, &s.faded})
    {
        c->width = bw;
        c->height = bh;
        c->bytes = c == &s.overlay ? 4 : 3;
        if (c->levels.empty())
            c->levels.emplace_back();
        c->levels[0].resize(static_cast<std::size_t>(bw) * bh * c->bytes);
    }
    {
        const std::uint8_t line[3] = {static_cast<std::uint8_t>(colours[3] * 255.0f + 0.5f),
                                      static_cast<std::uint8_t>(colours[4] * 255.0f + 0.5f),
                                      static_cast<std::uint8_t>(colours[5] * 255.0f + 0.5f)};
        std::uint8_t* o = s.overlay.levels[0].data();
        for (std::uint32_t row = 0; row < bh; ++row)
        {
            const std::uint8_t* e = row < ph ? s.edges.data() + static_cast<std::size_t>(row) * pw : nullptr;
            for (std::uint32_t col = 0; col < bw; ++col, o += 4)
            {
                o[0] = line[0];
                o[1] = line[1];
                o[2] = line[2];
                o[3] = e && col < pw ? e[col] : 0;
            }
        }
        std::uint8_t* b = s.board.levels[0].data();
        if (pw == bw && ph == bh)
            std::memcpy(b, s.rgb.data(), s.rgb.size());
        else
        {
            std::memset(b, 255, s.board.levels[0].size());
            for (std::uint32_t row = 0; row < std::min(ph, bh); ++row)
                std::memcpy(b + static_cast<std::size_t>(row) * bw * 3,
                            s.rgb.data() + static_cast<std::size_t>(row) * pw * 3, std::min(pw, bw) * 3);
        }
        std::uint8_t* f = s.faded.levels[0].data();
        for (std::size_t i = 0; i < static_cast<std::size_t>(bw) * bh; ++i, b += 3, f += 3)
        {
            const std::uint32_t mean = 8u * (b[0] + b[1] + b[2]);
            f[0] = static_cast<std::uint8_t>((6u * b[0] + mean) / 30u);
            f[1] = static_cast<std::uint8_t>((6u * b[1] + mean) / 30u);
            f[2] = static_cast<std::uint8_t>((6u * b[2] + mean) / 30u);
        }
    }
    for (Chain<Bytes>* c : {&s.overlay, &s.board, &s.faded})
        BuildChain(*c);
    for (Chain<Bytes>& c : s.pages)
        BuildChain(c);
    return 3;
}

// The floor's buffers from the heap, as a plain program's vectors come.
using State = BasicState<std::vector<std::uint8_t>>;

} // namespace corvellan::bench::levelfloor
