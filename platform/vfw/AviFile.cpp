/*
 * Writes one uncompressed video stream to a temporary file. SetFormat fixes the bitmap header and
 * writes a provisional file header. Each Write appends a frame chunk at `end` and records an index
 * entry. Finish runs from the destructor when the last reference is released: it appends the
 * index, rewrites the header with the final counts, truncates and commits. `end` and `index`
 * describe only whole frames, and `broken` marks when the disk no longer matches them; calls must
 * come as CreateStream, then SetFormat, then Write.
 */
#include "platform/vfw/AviFile.h"

#include "platform/vfw/AviStream.h"
#include "platform/vfw/HookTable.h"
#include "platform/win32/CFile.h"
#include "platform/win32/GdiTypes.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace vfw
{
namespace
{

// The largest width or height SetFormat accepts.
constexpr std::int32_t MaxSide = 16384;

} // namespace

AviFile::AviFile(const std::string& path) : file(path)
{
    detail::CountFile(1);
}

AviFile::~AviFile()
{
    // Finish's result is dropped here; a file with no format or marked broken is discarded instead
    // of committed.
    Finish();
    detail::CountFile(-1);
}

std::uint32_t AviFile::Release()
{
    // references starts at 1 from construction; the call that brings it to 0 deletes the object,
    // so nothing may touch it afterwards.
    if (--references > 0)
        return references;
    delete this;
    return 0;
}

HRESULT AviFile::CreateStream(const AVISTREAMINFOA& streamInfo, PAVISTREAM* stream)
{
    if (stream == nullptr)
        return AVIERR_BADPARAM;
    *stream = nullptr;
    // Only one stream per file; a second call fails even after the first stream was released.
    if (hasStream)
        return AVIERR_UNSUPPORTED;
    if (streamInfo.type != streamtypeVIDEO || streamInfo.scale == 0 || streamInfo.rate == 0)
        return AVIERR_BADPARAM;
    info = streamInfo;
    hasStream = true;
    *stream = new AviStream(this);
    return AVIERR_OK;
}

HRESULT AviFile::SetFormat(const void* data, std::int32_t size)
{
    if (data == nullptr || size < static_cast<std::int32_t>(sizeof(win32::BITMAPINFOHEADER)))
        return AVIERR_BADFORMAT;
    win32::BITMAPINFOHEADER header{};
    std::memcpy(&header, data, sizeof(header));
    const bool fullColour = header.bitCount == 24 || header.bitCount == 32;
    // Only uncompressed 24- or 32-bit bitmaps with positive height and sides up to MaxSide pass;
    // header.size may exceed the struct but not the bytes given, which leaves room for a colour
    // table.
    if (header.size < sizeof(header) || header.size > static_cast<std::uint32_t>(size) || !fullColour ||
        header.planes != 1 || header.compression != win32::BI_RGB || header.width <= 0 || header.height <= 0 ||
        header.width > MaxSide || header.height > MaxSide)
        return AVIERR_BADFORMAT;
    const std::uint64_t bytes = win32::DibRowBytes(static_cast<std::uint64_t>(header.width), header.bitCount) *
                                static_cast<std::uint64_t>(header.height);
    // A stated sizeImage must match the computed size exactly; 0 leaves it to be computed.
    if (header.sizeImage != 0 && header.sizeImage != bytes)
        return AVIERR_BADFORMAT;

    const auto* first = static_cast<const std::uint8_t*>(data);
    std::vector<std::uint8_t> given(first, first + size);
    // Validation runs first, so a bad format is refused even after one was set; repeating the same
    // bytes succeeds and any other bytes are refused.
    if (!format.empty())
        return given == format ? AVIERR_OK : AVIERR_UNSUPPORTED;
    if (!hasStream || !IsOpen())
        return AVIERR_UNSUPPORTED;

    format = std::move(given);
    width = header.width;
    height = header.height;
    imageSize = static_cast<std::uint32_t>(bytes);
    // Frames start right after the header: a 40-byte format gives a 224-byte header, so the first
    // frame chunk goes at 224.
    end = detail::GetHeaderSize(format.size());
    // Written with zero frames so the file holds a header from the start; on failure format is
    // cleared so SetFormat can be tried again.
    if (!WriteHeader())
    {
        format.clear();
        return AVIERR_FILEWRITE;
    }
    return AVIERR_OK;
}

HRESULT AviFile::Write(std::int32_t start, std::int32_t samples, const void* buffer, std::int32_t size,
                       std::uint32_t flags)
{
    if (format.empty())
        return AVIERR_BADFORMAT;
    // Frames come in sequence, one per call: start must equal the number already indexed.
    if (buffer == nullptr || samples != 1 || start < 0 || static_cast<std::size_t>(start) != index.size())
        return AVIERR_BADPARAM;
    // Frames of another size would make the stream unreadable.
    if (size < 0 || static_cast<std::uint32_t>(size) != imageSize)
        return AVIERR_BADSIZE;
    if (broken)
        return AVIERR_FILEWRITE;
    // Chunks are padded to an even length, so an image size of 5 would take 6 bytes.
    const std::uint32_t padded = imageSize + (imageSize & 1);
    // The size after this frame and its index entry, counting the 8-byte chunk header, so the cap
    // holds for the finished movie.
    const std::uint64_t grown = end + 8 + padded + detail::GetIndexBytes(index.size() + 1);
    const detail::HookTable* hooks = detail::Hooks();
    if (grown > (hooks != nullptr ? hooks->sizeCap(MovieSizeCap) : MovieSizeCap))
        return AVIERR_FILEWRITE;

    const std::vector<std::uint8_t> chunk = detail::BuildFrameChunkHeader(imageSize);
    const std::uint8_t pad = 0;
    if (!WriteBytes(chunk.data(), chunk.size()) || !WriteBytes(buffer, imageSize) ||
        (padded != imageSize && !WriteBytes(&pad, 1)))
    {
        // Partial bytes may be on disk; going back to end lets the next frame overwrite them, and
        // Finish truncates whatever is left.
        RollBack();
        return AVIERR_FILEWRITE;
    }
    const std::uint64_t movieStart = detail::GetMovieListStart(format.size());
    // Index offsets count from the "movi" fourcc: with a 224-byte header the movie list starts at
    // 220, so the first frame's offset is 4. Only the keyframe bit of flags is kept.
    index.push_back({static_cast<std::uint32_t>(end - movieStart), imageSize, flags & AVIIF_KEYFRAME});
    // Advanced only after every write succeeded, so a partial frame is never counted.
    end += 8 + padded;
    return AVIERR_OK;
}

bool AviFile::WriteBytes(const void* data, std::size_t size)
{
    return win32::fwrite(data, 1, size, file.GetStream()) == size;
}

bool AviFile::WriteHeader()
{
    const std::size_t firstFrame = detail::GetHeaderSize(format.size());
    const detail::AviHeaderValues values{info,
                                         &format,
                                         width,
                                         height,
                                         imageSize,
                                         static_cast<std::uint32_t>(index.size()),
                                         static_cast<std::uint32_t>(end - firstFrame),
                                         detail::GetIndexBytes(index.size())};
    const std::vector<std::uint8_t> header = detail::BuildHeader(values);
    // Seeks back to end afterwards so the next frame or the index lands behind the last whole
    // frame.
    return win32::fseek(file.GetStream(), 0, SEEK_SET) == 0 && WriteBytes(header.data(), header.size()) &&
           win32::fseek(file.GetStream(), static_cast<std::int64_t>(end), SEEK_SET) == 0;
}

void AviFile::RollBack()
{
    // If the position cannot be restored, later writes would land in the wrong place, so the file
    // is refused from then on.
    if (win32::fseek(file.GetStream(), static_cast<std::int64_t>(end), SEEK_SET) != 0)
        broken = true;
}

bool AviFile::Finish()
{
    if (!IsOpen())
        return false;
    // Without a format there is no movie, and a broken file no longer matches end and index;
    // either way the temporary is discarded.
    if (format.empty() || broken)
    {
        file.Discard();
        return false;
    }
    const std::vector<std::uint8_t> indexBytes = detail::BuildIndex(index);
    // The index goes at end; the header is then rewritten with the final frame count and sizes.
    if (!WriteBytes(indexBytes.data(), indexBytes.size()) || !WriteHeader())
    {
        file.Discard();
        return false;
    }
    // A frame write that failed halfway may have left bytes beyond the index.
    std::FILE* stream = file.GetStream();
    const std::int64_t size = static_cast<std::int64_t>(end + indexBytes.size());
    // Flushing first puts the buffered bytes into the file before it is cut to its exact length.
    if (win32::fflush(stream) != 0 || ::ftruncate(::fileno(stream), size) != 0)
    {
        file.Discard();
        return false;
    }
    return file.Commit();
}

} // namespace vfw
