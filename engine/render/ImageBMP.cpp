/*
 * Reads and writes uncompressed BMP files. ReadBMP hands ReadBmpPicture to RunImageReader, which
 * empties the image and logs when the picture is refused; LoadBMP first opens the file through
 * OpenImageFile. The reader checks the header's depth, sizes and offsets against the file before
 * it creates the image. It expands 8-bit palette pictures to 24 bits and turns the stored B, G, R
 * order into R, G, B. SaveBMP writes the 54-byte header, a grey palette for 8-bit images and rows
 * padded to four bytes, swapping red and blue back in each row.
 */
#include "engine/render/Image.h"

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/render/ImageFormat.h"

#include <cstring>
#include <limits>
#include <vector>

namespace OrvaneEngine
{

namespace
{

// The 14-byte file header and the 40-byte info header make up the 54 bytes of HeaderSize; an 8-bit
// picture's palette is 256 entries of four bytes.
constexpr std::uint32_t FileHeaderSize = 14;
constexpr std::uint32_t HeaderSize = 54;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t PaletteSize = 1024;

// Rounds a row's byte count up to a multiple of four, the length each BMP row takes in the file: 9
// bytes (3 pixels of 24 bits) become 12.
std::uint64_t PaddedRow(std::uint64_t bytes)
{
    return (bytes + 3) & ~std::uint64_t{3};
}

ImageReadResult ReadBmpPicture(Image& image, MessageManager* log, FileBinary& file)
{
    std::uint8_t header[HeaderSize];
    // Any FileError raised by this read, or by the later seeks and reads, is caught in
    // RunImageReader, which empties the image.
    file.Read(header, HeaderSize);
    if (header[0] != 'B' || header[1] != 'M')
    {
        return ImageReadResult::Incorrect;
    }
    // Fields are read little-endian at their fixed offsets; width and height are signed, and a
    // negative height marks rows stored top first.
    const std::uint32_t dataOffset = LoadLittle32(header + 10);
    const std::uint32_t infoSize = LoadLittle32(header + 14);
    const auto width = static_cast<std::int32_t>(LoadLittle32(header + 18));
    const auto height = static_cast<std::int32_t>(LoadLittle32(header + 22));
    const std::uint32_t bits = LoadLittle16(header + 28);
    const std::uint32_t compression = LoadLittle32(header + 30);

    // Other depths, compressed data, rows stored top first and the old 12-byte
    // header all lay their bytes out differently: refuse them rather than misread them.
    if ((bits != 8 && bits != 24 && bits != 32) || compression != 0 || height < 0 || infoSize < InfoHeaderSize)
    {
        return ImageReadResult::Unsupported;
    }
    // An 8-bit file becomes a 24-bit image through its palette, so only 32-bit files keep their
    // depth.
    const std::uint32_t imageBits = bits == 32 ? 32 : 24;
    // Width is tested here so that the cast to unsigned cannot turn a negative width into a huge
    // one; height is already known not to be negative, and IsSizeAcceptable refuses 0.
    if (width <= 0 ||
        !Image::IsSizeAcceptable(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), imageBits))
    {
        return ImageReadResult::Incorrect;
    }
    // The palette follows the info header; the rows start at the header's
    // offset, which must lie past both and leave room for every row.
    const std::uint64_t paletteStart = std::uint64_t{FileHeaderSize} + infoSize;
    const std::uint64_t pictureStart = paletteStart + (bits == 8 ? PaletteSize : 0);
    const std::uint64_t rowBytes = static_cast<std::uint64_t>(width) * (bits / 8);
    const std::uint64_t stride = PaddedRow(rowBytes);
    // The last row needs no padding: width 3 at 24 bits and height 2 need 12 + 9 = 21 bytes after
    // the offset. Height is at least 1 here, so height - 1 cannot go below zero.
    const std::uint64_t needed = stride * static_cast<std::uint64_t>(height - 1) + rowBytes;
    const std::uint64_t fileSize = file.GetSize();
    // The subtraction is made only after dataOffset <= fileSize, so it cannot wrap; capping the
    // file at the largest int32 keeps every row offset below it within the int32 casts passed to
    // Seek.
    if (dataOffset < pictureStart || dataOffset > fileSize || fileSize - dataOffset < needed ||
        fileSize > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    {
        return ImageReadResult::Incorrect;
    }

    std::uint8_t palette[PaletteSize] = {};
    if (bits == 8)
    {
        file.Seek(0, static_cast<std::int32_t>(paletteStart));
        file.Read(palette, PaletteSize);
    }
    image.Create(log, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), imageBits);
    // Image rows are unpadded, so their length differs from the file's stride; for 8-bit files it
    // is three times rowBytes.
    const std::size_t imageRowBytes = std::size_t{image.GetWidth()} * imageBits / 8;
    std::vector<std::uint8_t> indices(bits == 8 ? rowBytes : 0);
    for (std::uint32_t row = 0; row < image.GetHeight(); ++row)
    {
        // Each row is found from dataOffset and the stride, so padding and any gap after the
        // palette are skipped, not read.
        file.Seek(0, static_cast<std::int32_t>(dataOffset + stride * row));
        std::uint8_t* target = image.GetPixels() + imageRowBytes * row;
        if (bits != 8)
        {
            file.Read(target, static_cast<std::uint32_t>(rowBytes));
            continue;
        }
        file.Read(indices.data(), static_cast<std::uint32_t>(rowBytes));
        for (const std::uint8_t index : indices)
        {
            // Palette entries are stored B, G, R and a fourth byte, so the first three are written
            // out reversed to give R, G, B.
            const std::uint8_t* entry = palette + 4 * index;
            *target++ = entry[2];
            *target++ = entry[1];
            *target++ = entry[0];
        }
    }
    if (bits != 8)
    {
        // 24- and 32-bit files store B, G, R(, A); the palette path has already written R, G, B
        // and must not be swapped again.
        image.SwapRedBlue();
    }
    return ImageReadResult::Success;
}

} // namespace

bool Image::ReadBMP(MessageManager* newLog, FileBinary& file, const std::string& path)
{
    // Clear keeps the previous log, so the new one is set explicitly after it.
    Clear();
    log = newLog;
    return RunImageReader(*this, newLog, path, [&] { return ReadBmpPicture(*this, newLog, file); });
}

bool Image::LoadBMP(MessageManager* newLog, FileManager* fileManager, const std::string& path)
{
    // Cleared before the file is opened, so a file that cannot be opened also leaves the image
    // empty.
    Clear();
    const std::unique_ptr<FileBinary> file = OpenImageFile(newLog, *fileManager, path, false);
    return file != nullptr && ReadBMP(newLog, *file, path);
}

bool Image::SaveBMP(FileManager* fileManager, const std::string& path)
{
    if (!CanSave(path))
    {
        return false;
    }
    const std::uint32_t bytesPerPixel = BytesPerPixel();
    const std::uint64_t stride = PaddedRow(RowBytes());
    const std::uint64_t dataSize = stride * height;
    const std::uint64_t paletteSize = bitsPerPixel == 8 ? PaletteSize : 0;
    const std::uint64_t fileSize = HeaderSize + paletteSize + dataSize;
    // The header's size field is 32 bits, so a larger file is refused before anything is written.
    if (fileSize > std::numeric_limits<std::uint32_t>::max())
    {
        return ReportFailedSave(log, path);
    }

    // The rest of the header starts zeroed, which leaves compression at 0, the only value the
    // reader accepts.
    std::uint8_t header[HeaderSize] = {'B', 'M'};
    StoreLittle32(header + 2, static_cast<std::uint32_t>(fileSize));
    // Rows start right after the header and any palette: at 54 for 24- and 32-bit images, at 1078
    // for 8-bit ones.
    StoreLittle32(header + 10, static_cast<std::uint32_t>(HeaderSize + paletteSize));
    StoreLittle32(header + 14, InfoHeaderSize);
    StoreLittle32(header + 18, width);
    StoreLittle32(header + 22, height);
    StoreLittle16(header + 26, 1);
    StoreLittle16(header + 28, bitsPerPixel);
    StoreLittle32(header + 34, static_cast<std::uint32_t>(dataSize));
    StoreLittle32(header + 38, 2835);
    StoreLittle32(header + 42, 2835);
    try
    {
        const std::unique_ptr<FileBinary> file = fileManager->Open(path, true);
        file->Write(header, HeaderSize);
        if (bitsPerPixel == 8)
        {
            std::uint8_t palette[PaletteSize];
            // Entry k has all four bytes set to k, so each 8-bit value is its own palette index
            // and reads back as grey k, k, k at 24 bits.
            for (std::uint32_t k = 0; k < 256; ++k)
            {
                std::memset(palette + 4 * k, static_cast<int>(k), 4);
            }
            file->Write(palette, PaletteSize);
        }
        // Allocated once with zeros; each row copies only RowBytes into it, so the padding bytes
        // stay zero.
        std::vector<std::uint8_t> row(stride, 0);
        for (std::uint32_t r = 0; r < height; ++r)
        {
            const std::uint8_t* from = pixels.get() + RowBytes() * r;
            std::memcpy(row.data(), from, RowBytes());
            // Swapped in the copy, not in pixels, so saving leaves the image unchanged; 8-bit rows
            // go out as they are.
            if (bytesPerPixel >= 3)
            {
                for (std::size_t at = 0; at < RowBytes(); at += bytesPerPixel)
                {
                    std::swap(row[at], row[at + 2]);
                }
            }
            file->Write(row.data(), static_cast<std::uint32_t>(stride));
        }
        file->Close();
    }
    catch (const FileError& error)
    {
        // Only FileError is caught here; failures to open, write or close are logged in the
        // error's own words.
        ReportFileError(log, error);
        return false;
    }
    return true;
}

} // namespace OrvaneEngine
