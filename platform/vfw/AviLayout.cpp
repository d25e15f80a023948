/*
 * Builds the byte images of an uncompressed AVI file: the RIFF header with its header list, main
 * and stream headers and stream format, the 8-byte header of each frame chunk, and the closing
 * index. All values are little-endian and each chunk body is padded to an even length. The size
 * helpers give the writer frame and index offsets before any bytes exist, so BuildHeader must lay
 * out exactly what they count.
 */
#include "platform/vfw/AviLayout.h"

#include <algorithm>
#include <string_view>

namespace vfw::detail
{
namespace
{

// Both bodies are 56 bytes: fourteen 32-bit fields in the main header, and in the stream header
// eleven 32-bit fields, two 16-bit ones and four 16-bit rectangle edges.
constexpr std::uint32_t MainHeaderSize = 56;
constexpr std::uint32_t StreamHeaderSize = 56;
constexpr std::uint32_t HasIndex = 0x10;
constexpr std::uint32_t DefaultQuality = 0xFFFFFFFFu;

std::uint32_t Padded(std::size_t size)
{
    // Rounds up to even: 41 gives 42, 40 stays 40.
    return static_cast<std::uint32_t>(size + (size & 1));
}

class ByteWriter
{
public:
    explicit ByteWriter(std::vector<std::uint8_t>& target) : bytes(target) {}

    void U32(std::uint32_t value)
    {
        // Lowest byte first, so 0x12345678 is written as 78 56 34 12.
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void U16(std::uint16_t value)
    {
        bytes.push_back(static_cast<std::uint8_t>(value));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    // Out-of-range edges are clamped, not wrapped: 40000 is written as 32767.
    void I16(std::int32_t value) { U16(static_cast<std::uint16_t>(std::clamp(value, -32768, 32767))); }
    void FourCC(std::string_view code)
    {
        for (char c : code)
            bytes.push_back(static_cast<std::uint8_t>(c));
    }
    void Chunk(std::string_view code, std::uint32_t size)
    {
        FourCC(code);
        U32(size);
    }
    void Bytes(const std::vector<std::uint8_t>& data)
    {
        bytes.insert(bytes.end(), data.begin(), data.end());
        // An odd payload gets one zero byte, matching what Padded counts.
        if (data.size() & 1)
            bytes.push_back(0);
    }

private:
    std::vector<std::uint8_t>& bytes;
};

std::uint32_t StreamListSize(std::size_t formatSize)
{
    // The "strl" type, the strh chunk, and the strf chunk with its padded format: a 40-byte format
    // gives 4 + 64 + 48 = 116.
    return 4 + (8 + StreamHeaderSize) + (8 + Padded(formatSize));
}

std::uint32_t HeaderListSize(std::size_t formatSize)
{
    // The "hdrl" type, the avih chunk and the strl list with its 8-byte header: 4 + 64 + 8 + 116 =
    // 192 for a 40-byte format.
    return 4 + (8 + MainHeaderSize) + (8 + StreamListSize(formatSize));
}

} // namespace

std::uint32_t GetHeaderSize(std::size_t formatSize)
{
    // RIFF header and form type, the header list, then the movie list's header and type.
    return 12 + 8 + HeaderListSize(formatSize) + 12;
}

std::uint32_t GetMovieListStart(std::size_t formatSize)
{
    // Offset of the "movi" fourcc, from which index offsets count: 224 - 4 = 220.
    return GetHeaderSize(formatSize) - 4;
}

std::uint32_t GetIndexBytes(std::size_t entries)
{
    // The 8-byte idx1 header plus 16 bytes per frame: three frames take 56.
    return static_cast<std::uint32_t>(8 + 16 * entries);
}

std::vector<std::uint8_t> BuildHeader(const AviHeaderValues& values)
{
    const std::size_t formatSize = values.format->size();
    std::vector<std::uint8_t> bytes;
    bytes.reserve(GetHeaderSize(formatSize));
    ByteWriter out(bytes);
    const AVISTREAMINFOA& info = values.info;
    // The RIFF size field written below excludes its own 8-byte header, hence the - 8.
    const std::uint32_t fileSize = GetHeaderSize(formatSize) + values.movieBytes + values.indexBytes;
    // 64-bit, so imageSize times rate cannot overflow: 921600 bytes at rate 15 and scale 1 gives
    // 13824000.
    const std::uint64_t bytesPerSecond = std::uint64_t{values.imageSize} * info.rate / info.scale;
    const std::uint32_t suggested = info.suggestedBufferSize != 0 ? info.suggestedBufferSize : values.imageSize;

    out.Chunk("RIFF", fileSize - 8);
    out.FourCC("AVI ");
    out.Chunk("LIST", HeaderListSize(formatSize));
    out.FourCC("hdrl");

    out.Chunk("avih", MainHeaderSize);
    // Microseconds per frame: scale 1 and rate 15 give 66666.
    out.U32(static_cast<std::uint32_t>(std::uint64_t{1000000} * info.scale / info.rate));
    out.U32(static_cast<std::uint32_t>(std::min<std::uint64_t>(bytesPerSecond, 0xFFFFFFFFu)));
    out.U32(0); // padding granularity
    out.U32(HasIndex);
    out.U32(values.frames);
    out.U32(0); // initial frames
    out.U32(1); // streams
    out.U32(suggested);
    out.I32(values.width);
    out.I32(values.height);
    for (int i = 0; i < 4; ++i)
        out.U32(0);

    out.Chunk("LIST", StreamListSize(formatSize));
    out.FourCC("strl");
    out.Chunk("strh", StreamHeaderSize);
    out.U32(info.type);
    out.U32(info.handler);
    out.U32(info.flags);
    out.U16(info.priority);
    out.U16(info.language);
    out.U32(info.initialFrames);
    out.U32(info.scale);
    out.U32(info.rate);
    out.U32(info.start);
    out.U32(values.frames);
    out.U32(suggested);
    out.U32(DefaultQuality);
    out.U32(0); // sample size: frames vary
    out.I16(info.frame.left);
    out.I16(info.frame.top);
    out.I16(info.frame.right);
    out.I16(info.frame.bottom);
    out.Chunk("strf", static_cast<std::uint32_t>(formatSize));
    out.Bytes(*values.format);

    // The movie list counts its "movi" type plus the frame chunks written so far; the header ends
    // here, so frames follow at once.
    out.Chunk("LIST", 4 + values.movieBytes);
    out.FourCC("movi");
    return bytes;
}

std::vector<std::uint8_t> BuildIndex(const std::vector<AviIndexEntry>& entries)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(GetIndexBytes(entries.size()));
    ByteWriter out(bytes);
    out.Chunk("idx1", static_cast<std::uint32_t>(16 * entries.size()));
    for (const AviIndexEntry& entry : entries)
    {
        // Each entry names the "00db" chunk, then the keyframe flag, the offset from "movi" and
        // the unpadded frame size.
        out.FourCC("00db");
        out.U32(entry.flags);
        out.U32(entry.offset);
        out.U32(entry.size);
    }
    return bytes;
}

std::vector<std::uint8_t> BuildFrameChunkHeader(std::uint32_t size)
{
    std::vector<std::uint8_t> bytes;
    ByteWriter out(bytes);
    out.Chunk("00db", size);
    return bytes;
}

} // namespace vfw::detail
