/*
 * Produces image files as byte strings. Engine-written BMP, TGA or JPEG files are made by saving
 * into a scratch folder and reading the file back. Hand-built files cover 8-bit BMPs, TGAs of any
 * layout and a BMP with filler before its pixels. TgaFromImage converts an image's pixels to
 * stored bytes and passes them to Tga, which calls RunLengthPackets when the layout asks for it.
 */
#include "content/formats/ImageFiles.h"

#include "content/formats/LittleEndian.h"
#include "engine/core/FileManager.h"
#include "engine/render/Image.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace corvellan::content
{

namespace
{

std::uint32_t GetLittle32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
    {
        value |= std::uint32_t{static_cast<std::uint8_t>(bytes[at + i])} << (8 * i);
    }
    return value;
}

// The picture passes through a file only because the engine saves to files:
// nothing needs it on a disk. A memory file system, where there is one,
// makes the sync that ends every engine save cost nothing; on a busy disk
// those syncs were most of the data set's making time.
// A new folder of our own in the memory file system, or in the temporary
// folder where there is none or it refuses us (it may be full or read-only);
// empty when neither can be made.
std::string MakeScratchFolder()
{
    std::error_code error;
    for (const std::filesystem::path& place :
         {std::filesystem::path("/dev/shm"), std::filesystem::temp_directory_path(error)})
    {
        // A failing temp_directory_path gives an empty path, which is skipped like a missing
        // folder.
        if (place.empty() || !std::filesystem::is_directory(place, error))
            continue;
        std::string pattern = (place / "corvellan-image-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so pattern becomes
        // that folder's name.
        if (mkdtemp(pattern.data()) != nullptr)
            return pattern;
    }
    return {};
}

} // namespace

std::string EngineImageFile(OrvaneEngine::Image& image, const std::string& extension, std::uint32_t quality)
{
    const std::string folder = MakeScratchFolder();
    if (folder.empty())
    {
        return {};
    }
    bool saved = false;
    {
        // The FileManager is rooted at the scratch folder and confined to this block, which ends
        // before the saved file is read back.
        OrvaneEngine::FileManager files(nullptr, folder, "");
        const std::string name = "picture." + extension;
        if (extension == "bmp")
        {
            saved = image.SaveBMP(&files, name);
        }
        else if (extension == "tga")
        {
            saved = image.SaveTGA(&files, name);
        }
        else
        {
            saved = image.SaveJPEG(&files, name, quality);
        }
    }
    std::string bytes;
    if (saved)
    {
        std::ifstream in(folder + "/picture." + extension, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code ignored;
    // The scratch folder is removed whether or not the save worked; removal errors are ignored.
    std::filesystem::remove_all(folder, ignored);
    return bytes;
}

std::string Bmp8(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& indices,
                 const std::vector<std::uint32_t>& palette)
{
    // Rows are padded to a multiple of 4 bytes, so width 5 gives stride 8. The file is the 54-byte
    // header, 1024 bytes of palette (256 entries of 4) and the rows.
    const std::uint32_t stride = (width + 3) & ~3u;
    std::string bytes(54 + 1024 + std::size_t{stride} * height, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    // Header fields: byte 2 holds the file size, 10 the pixel offset, 14 the info header size, 18
    // and 22 the dimensions, 26 the planes, 28 the bits per pixel and 34 the pixel data size.
    SetLittle32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    SetLittle32(bytes, 10, 54 + 1024);
    SetLittle32(bytes, 14, 40);
    SetLittle32(bytes, 18, width);
    SetLittle32(bytes, 22, height);
    SetLittle16(bytes, 26, 1);
    SetLittle16(bytes, 28, 8);
    SetLittle32(bytes, 34, stride * height);
    SetLittle32(bytes, 38, 2835);
    SetLittle32(bytes, 42, 2835);
    // Entries past the palette's end stay zero, and any beyond 256 are ignored.
    for (std::size_t k = 0; k < palette.size() && k < 256; ++k)
    {
        // Blue, green, red, reserved.
        SetLittle32(bytes, 54 + 4 * k, palette[k] & 0xFFFFFF);
    }
    for (std::uint32_t row = 0; row < height; ++row)
    {
        for (std::uint32_t x = 0; x < width; ++x)
        {
            bytes[54 + 1024 + std::size_t{row} * stride + x] = static_cast<char>(indices[std::size_t{row} * width + x]);
        }
    }
    return bytes;
}

std::string BmpWithGap(OrvaneEngine::Image& image, std::uint32_t gap)
{
    std::string bytes = EngineImageFile(image, "bmp");
    if (bytes.empty())
    {
        return bytes;
    }
    const std::uint32_t offset = GetLittle32(bytes, 10);
    // The filler goes at the old data offset, and both the offset and the file size grow by gap:
    // offset 54 with gap 10 puts the rows at 64.
    bytes.insert(offset, std::string(gap, '\x5A'));
    SetLittle32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    SetLittle32(bytes, 10, offset + gap);
    return bytes;
}

std::string Tga(std::uint32_t width, std::uint32_t height, const TgaLayout& layout, const std::string& stored)
{
    std::string bytes(18, '\0');
    const bool mapped = layout.mapLength != 0;
    bytes[0] = static_cast<char>(layout.id.size());
    bytes[1] = mapped ? 1 : 0;
    // Image type 1 is colour-mapped, 2 true-colour and 3 greyscale; adding 8 marks run-length,
    // giving 9, 10 and 11.
    const std::uint8_t type = layout.depth == 8 ? (mapped ? 1 : 3) : 2;
    bytes[2] = static_cast<char>(type | (layout.runLength ? 8 : 0));
    SetLittle16(bytes, 5, layout.mapLength);
    bytes[7] = static_cast<char>(layout.mapEntryBits);
    SetLittle16(bytes, 12, width);
    SetLittle16(bytes, 14, height);
    bytes[16] = static_cast<char>(layout.depth);
    bytes[17] = layout.topLeft ? 0x20 : 0x00;
    bytes += layout.id;
    // The colour map is written as zero bytes, with each entry rounded up to whole bytes; for
    // example, 256 entries of 24 bits take 768 bytes.
    bytes += std::string(std::size_t{layout.mapLength} * ((layout.mapEntryBits + 7u) / 8u), '\0');
    bytes += layout.runLength ? RunLengthPackets(stored, std::max<std::size_t>(layout.depth / 8, 1)) : stored;
    return bytes;
}

std::string TgaFromImage(const OrvaneEngine::Image& image, const TgaLayout& layout)
{
    const std::uint32_t width = image.GetWidth();
    const std::uint32_t height = image.GetHeight();
    const std::size_t imageBytes = image.GetBitsPerPixel() / 8;
    std::string stored;
    for (std::uint32_t i = 0; i < height; ++i)
    {
        // A top-first layout reads the image from its last row, so the image's row 0 becomes the
        // file's bottom row.
        const std::uint32_t row = layout.topLeft ? height - 1 - i : i;
        for (std::uint32_t x = 0; x < width; ++x)
        {
            const std::uint8_t* p = image.GetPixels() + (std::size_t{row} * width + x) * imageBytes;
            switch (layout.depth)
            {
            case 8:
                stored += static_cast<char>(p[0]);
                break;
            case 16:
            {
                const std::uint32_t alpha = imageBytes == 4 && p[3] >= 128 ? 0x8000 : 0;
                // Each channel keeps its top 5 bits: (255, 128, 0) gives (31 << 10) | (16 << 5) |
                // 0 = 0x7E00, stored low byte first. The top bit is set for an alpha of 128 or
                // more.
                const std::uint32_t v = alpha | ((p[0] >> 3u) << 10) | ((p[1] >> 3u) << 5) | (p[2] >> 3u);
                stored += static_cast<char>(v & 0xFF);
                stored += static_cast<char>(v >> 8);
                break;
            }
            default:
                // Channels are stored reversed, p[2] first. A 32-bit layout adds the alpha, or 255
                // when the image has only 3 bytes per pixel.
                stored += static_cast<char>(p[2]);
                stored += static_cast<char>(p[1]);
                stored += static_cast<char>(p[0]);
                if (layout.depth == 32)
                {
                    stored += static_cast<char>(imageBytes == 4 ? p[3] : 255);
                }
                break;
            }
        }
    }
    return Tga(width, height, layout, stored);
}

std::string RunLengthPackets(const std::string& pixels, std::size_t pixelBytes)
{
    const std::size_t count = pixels.size() / pixelBytes;
    auto same = [&](std::size_t a, std::size_t b) {
        return pixels.compare(a * pixelBytes, pixelBytes, pixels, b * pixelBytes, pixelBytes) == 0;
    };
    std::string packets;
    std::size_t i = 0;
    while (i < count)
    {
        std::size_t run = 1;
        while (i + run < count && run < 128 && same(i, i + run))
        {
            ++run;
        }
        if (run >= 2)
        {
            // The header's low 7 bits hold the count minus one, which is why packets stop at 128
            // pixels.
            packets += static_cast<char>(0x80 | (run - 1));
            packets.append(pixels, i * pixelBytes, pixelBytes);
            i += run;
            continue;
        }
        std::size_t raw = 1;
        // A raw packet stops before two equal pixels so that they can open a repeat packet: A A A
        // B C C gives 0x82 A, 0x00 B, 0x81 C.
        while (i + raw < count && raw < 128 && !(i + raw + 1 < count && same(i + raw, i + raw + 1)))
        {
            ++raw;
        }
        packets += static_cast<char>(raw - 1);
        packets.append(pixels, i * pixelBytes, raw * pixelBytes);
        i += raw;
    }
    return packets;
}

} // namespace corvellan::content
