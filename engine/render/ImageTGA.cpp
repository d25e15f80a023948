#include "engine/render/Image.h"

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/render/ImageFormat.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace OrvaneEngine
{

namespace
{

constexpr std::uint32_t TgaHeaderSize = 18;
constexpr std::uint8_t TopLeftOrigin = 0x20;
constexpr std::uint64_t MaxPacketPixels = 128;

// Expands run-length packets into exactly pixelCount pixels. A packet that
// runs past the picture is cut; data that ends first is an error. The pixel
// size is a template argument so that a repeated pixel's copy is a move, not
// a call.
template <std::size_t PixelBytes>
bool DecodeRunLength(const std::uint8_t* packed, std::size_t packedSize, std::uint64_t pixelCount, std::uint8_t* out)
{
    std::size_t in = 0;
    std::uint64_t produced = 0;
    while (produced < pixelCount)
    {
        if (in >= packedSize)
        {
            return false;
        }
        const std::uint8_t count = packed[in++];
        const std::uint64_t n = std::min<std::uint64_t>((count & 127u) + 1u, pixelCount - produced);
        const std::size_t needed = (count & 128u) != 0 ? PixelBytes : static_cast<std::size_t>(n) * PixelBytes;
        if (packedSize - in < needed)
        {
            return false;
        }
        if ((count & 128u) != 0)
        {
            std::uint8_t pixel[PixelBytes];
            std::memcpy(pixel, packed + in, PixelBytes);
            for (std::uint64_t i = 0; i < n; ++i, out += PixelBytes)
            {
                std::memcpy(out, pixel, PixelBytes);
            }
        }
        else
        {
            std::memcpy(out, packed + in, needed);
            out += needed;
        }
        in += needed;
        produced += n;
    }
    return true;
}

bool ExpandRunLength(const std::uint8_t* packed, std::size_t packedSize, std::size_t pixelBytes,
                     std::uint64_t pixelCount, std::uint8_t* out)
{
    switch (pixelBytes)
    {
    case 1:
        return DecodeRunLength<1>(packed, packedSize, pixelCount, out);
    case 2:
        return DecodeRunLength<2>(packed, packedSize, pixelCount, out);
    case 3:
        return DecodeRunLength<3>(packed, packedSize, pixelCount, out);
    default:
        return DecodeRunLength<4>(packed, packedSize, pixelCount, out);
    }
}

// One row of stored pixels (blue first) in the image's order. The depth is a
// template argument so that each row's loop is a plain one the compiler can
// widen: fonts and menu pictures are mostly these loops.
template <std::uint32_t Depth>
void ConvertRow(const std::uint8_t* from, std::uint8_t* to, std::uint32_t width)
{
    if constexpr (Depth == 8)
    {
        std::memcpy(to, from, width);
    }
    else if constexpr (Depth == 16)
    {
        for (std::uint32_t x = 0; x < width; ++x, from += 2, to += 4)
        {
            const std::uint32_t v = LoadLittle16(from);
            to[0] = static_cast<std::uint8_t>(((v >> 10) & 31) * 8);
            to[1] = static_cast<std::uint8_t>(((v >> 5) & 31) * 8);
            to[2] = static_cast<std::uint8_t>((v & 31) * 8);
            to[3] = (v & 0x8000) != 0 ? 255 : 0;
        }
    }
    else
    {
        constexpr std::uint32_t Bytes = Depth / 8;
        for (std::uint32_t x = 0; x < width; ++x, from += Bytes, to += Bytes)
        {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            if constexpr (Depth == 32)
            {
                to[3] = from[3];
            }
        }
    }
}

// Either origin ends with the picture's bottom row at image row 0.
template <std::uint32_t Depth>
void ConvertRows(const std::uint8_t* from, Image& image, bool topLeftOrigin)
{
    const std::uint32_t width = image.GetWidth();
    const std::uint32_t height = image.GetHeight();
    const std::size_t fromRow = std::size_t{width} * (Depth / 8);
    const std::size_t toRow = std::size_t{width} * (image.GetBitsPerPixel() / 8);
    for (std::uint32_t row = 0; row < height; ++row, from += fromRow)
    {
        const std::uint32_t target = topLeftOrigin ? height - 1 - row : row;
        ConvertRow<Depth>(from, image.GetPixels() + target * toRow, width);
    }
}

void ConvertPixels(const std::uint8_t* from, std::uint32_t depth, Image& image, bool topLeftOrigin)
{
    switch (depth)
    {
    case 8:
        ConvertRows<8>(from, image, topLeftOrigin);
        break;
    case 16:
        ConvertRows<16>(from, image, topLeftOrigin);
        break;
    case 24:
        ConvertRows<24>(from, image, topLeftOrigin);
        break;
    default:
        ConvertRows<32>(from, image, topLeftOrigin);
        break;
    }
}

ImageReadResult ReadTgaPicture(Image& image, MessageManager* log, FileBinary& file)
{
    std::uint8_t header[TgaHeaderSize];
    file.Read(header, TgaHeaderSize);
    const std::uint32_t idLength = header[0];
    const std::uint32_t imageType = header[2];
    const std::uint32_t mapLength = LoadLittle16(header + 5);
    const std::uint32_t mapEntryBits = header[7];
    const std::uint32_t width = LoadLittle16(header + 12);
    const std::uint32_t height = LoadLittle16(header + 14);
    const std::uint32_t depth = header[16];
    const std::uint8_t descriptor = header[17];

    if (depth != 8 && depth != 16 && depth != 24 && depth != 32)
    {
        return ImageReadResult::Unsupported;
    }
    const std::uint32_t imageBits = depth == 16 ? 32 : depth;
    if (!Image::IsSizeAcceptable(width, height, imageBits))
    {
        return ImageReadResult::Incorrect;
    }
    // The ID field and the colour map are skipped, never applied; entries of
    // 15 bits take two bytes like those of 16.
    const std::uint64_t skipped = idLength + std::uint64_t{mapLength} * ((mapEntryBits + 7) / 8);
    const std::uint64_t available = file.GetSize() - std::uint64_t{TgaHeaderSize};
    if (skipped > available)
    {
        return ImageReadResult::Incorrect;
    }
    const std::uint64_t remainder = available - skipped;
    const std::size_t pixelBytes = depth / 8;
    const std::uint64_t pixelCount = std::uint64_t{width} * height;
    const std::uint64_t rawSize = pixelCount * pixelBytes;
    const bool runLength = (imageType & 8) != 0;
    // Raw data must be all there; packed data needs at least one full packet
    // per 128 pixels, which also bounds what a tiny file can make us allocate.
    const std::uint64_t leastData =
        runLength ? (pixelCount + MaxPacketPixels - 1) / MaxPacketPixels * (1 + pixelBytes) : rawSize;
    if (remainder < leastData)
    {
        return ImageReadResult::Incorrect;
    }
    file.Seek(0, static_cast<std::int32_t>(TgaHeaderSize + skipped));

    // More than one count byte per pixel is never needed. A file held in
    // memory (every pack entry) is decoded where it lies; only a stream's
    // bytes are read out first.
    const std::size_t dataSize =
        static_cast<std::size_t>(runLength ? std::min(remainder, pixelCount * (1 + pixelBytes)) : rawSize);
    std::unique_ptr<std::uint8_t[]> readOut;
    const std::uint8_t* data = nullptr;
    if (file.IsInMemory())
    {
        data = file.GetMemory().get() + file.GetPosition();
        file.Seek(2, static_cast<std::int32_t>(dataSize));
    }
    else
    {
        readOut = std::make_unique_for_overwrite<std::uint8_t[]>(dataSize);
        file.Read(readOut.get(), static_cast<std::uint32_t>(dataSize));
        data = readOut.get();
    }
    // Packed pixels are expanded first; the buffer is written whole, so it
    // is left uncleared.
    std::unique_ptr<std::uint8_t[]> expanded;
    if (runLength)
    {
        expanded = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(rawSize));
        if (!ExpandRunLength(data, dataSize, pixelBytes, pixelCount, expanded.get()))
        {
            return ImageReadResult::Incorrect;
        }
        data = expanded.get();
    }

    image.Create(log, width, height, imageBits);
    ConvertPixels(data, depth, image, (descriptor & TopLeftOrigin) != 0);
    return ImageReadResult::Success;
}

} // namespace

bool Image::ReadTGA(MessageManager* newLog, FileBinary& file, const std::string& path)
{
    Clear();
    log = newLog;
    return RunImageReader(*this, newLog, path, [&] { return ReadTgaPicture(*this, newLog, file); });
}

bool Image::LoadTGA(MessageManager* newLog, FileManager* fileManager, const std::string& path)
{
    Clear();
    const std::unique_ptr<FileBinary> file = OpenImageFile(newLog, *fileManager, path, false);
    return file != nullptr && ReadTGA(newLog, *file, path);
}

bool Image::SaveTGA(FileManager* fileManager, const std::string& path)
{
    if (!CanSave(path))
    {
        return false;
    }
    if (width > std::numeric_limits<std::uint16_t>::max() || height > std::numeric_limits<std::uint16_t>::max())
    {
        return ReportFailedSave(log, path);
    }
    const bool mapped = bitsPerPixel == 8;
    std::uint8_t header[TgaHeaderSize] = {};
    header[1] = mapped ? 1 : 0;
    header[2] = mapped ? 1 : 2;
    StoreLittle16(header + 5, mapped ? 256 : 0);
    header[7] = mapped ? 24 : 0;
    StoreLittle16(header + 12, width);
    StoreLittle16(header + 14, height);
    header[16] = static_cast<std::uint8_t>(bitsPerPixel);
    header[17] = TopLeftOrigin;
    try
    {
        const std::unique_ptr<FileBinary> file = fileManager->Open(path, true);
        file->Write(header, TgaHeaderSize);
        if (mapped)
        {
            std::uint8_t map[768];
            for (std::uint32_t k = 0; k < 256; ++k)
            {
                std::memset(map + 3 * k, static_cast<int>(k), 3);
            }
            file->Write(map, sizeof map);
        }
        const std::size_t bytesPerPixel = BytesPerPixel();
        const std::size_t rowBytes = static_cast<std::size_t>(RowBytes());
        std::vector<std::uint8_t> row(rowBytes);
        for (std::uint32_t r = height; r-- > 0;)
        {
            std::memcpy(row.data(), pixels.get() + rowBytes * r, rowBytes);
            if (bytesPerPixel >= 3)
            {
                for (std::size_t at = 0; at < rowBytes; at += bytesPerPixel)
                {
                    std::swap(row[at], row[at + 2]);
                }
            }
            file->Write(row.data(), static_cast<std::uint32_t>(rowBytes));
        }
        file->Close();
    }
    catch (const FileError& error)
    {
        ReportFileError(log, error);
        return false;
    }
    return true;
}

} // namespace OrvaneEngine
