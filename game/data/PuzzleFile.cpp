/*
 * Reads and checks a puzzle body: the board size, a piece count, each piece's fixed fields, its
 * neighbours and its run-length-coded packed mask, then the coded edge map with one byte per
 * picture pixel. BodyReader walks little-endian 32-bit values and refuses to read past the end.
 * Faults builds error texts naming the path. ParsePiece handles one piece for Parse, and DecodeRle
 * serves both masks and the edge map. Each count or length is compared with the bytes left before
 * anything is sized by it.
 */
#include "game/data/PuzzleFile.h"

#include "game/data/PuzzlePixels.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace Mirabel
{
namespace
{

// Seven 32-bit values are the least a piece can take: state, x, y, width, height, neighbour count
// and mask length. For example, 100 bytes left can hold at most 3 pieces.
constexpr std::size_t FixedPieceBytes = 7 * 4;

class BodyReader
{
public:
    BodyReader(const std::uint8_t* bytes_, std::size_t size_) : bytes(bytes_), size(size_) {}

    // Never underflows: position only advances after a check against Left().
    std::size_t Left() const { return size - position; }

    bool U32(std::uint32_t& value)
    {
        if (Left() < 4)
            return false;
        // Little-endian: the bytes 01 02 00 00 give 0x201 = 513.
        value = std::uint32_t{bytes[position]} | std::uint32_t{bytes[position + 1]} << 8 |
                std::uint32_t{bytes[position + 2]} << 16 | std::uint32_t{bytes[position + 3]} << 24;
        position += 4;
        return true;
    }

    bool I32(std::int32_t& value)
    {
        std::uint32_t raw = 0;
        if (!U32(raw))
            return false;
        value = static_cast<std::int32_t>(raw);
        return true;
    }

    bool F32(float& value)
    {
        std::uint32_t raw = 0;
        if (!U32(raw))
            return false;
        // The raw bits can form NaN or infinity, so Parse checks the board size afterwards.
        value = std::bit_cast<float>(raw);
        return true;
    }

    // The next length bytes, or null when fewer are left.
    const std::uint8_t* Take(std::uint32_t length)
    {
        // Comparing with Left() rather than adding length to position keeps a huge length from
        // wrapping.
        if (Left() < length)
            return nullptr;
        const std::uint8_t* start = bytes + position;
        position += length;
        return start;
    }

private:
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t position = 0;
};

class Faults
{
public:
    explicit Faults(const std::string& path_) : path(path_) {}

    std::string File(const std::string& what) const { return "Damaged puzzle file \"" + path + "\": " + what; }
    std::string Piece(std::size_t index, const std::string& what) const
    {
        return File("piece " + std::to_string(index) + " " + what);
    }

private:
    // Held by reference, so a Faults must not outlive the string it was given. In Parse that
    // string is the caller's path argument.
    const std::string& path;
};

std::string ParsePiece(BodyReader& reader, const Faults& faults, std::size_t index, std::uint32_t pieceCount,
                       std::uint32_t pictureWidth, std::uint32_t pictureHeight, std::uint64_t& covered,
                       PuzzleLayout::Piece& piece)
{
    std::uint32_t neighbourCount = 0;
    if (!reader.U32(piece.state) || !reader.I32(piece.x) || !reader.I32(piece.y) || !reader.I32(piece.width) ||
        !reader.I32(piece.height) || !reader.U32(neighbourCount))
        return faults.Piece(index, "is cut short");
    // The state is unsigned, so one upper bound covers every invalid value.
    if (piece.state > PlaceState::Blocked)
        return faults.Piece(index, "has the unknown state " + std::to_string(piece.state));
    // Leaves room for the CellGrowth margin, so that 1020 + 4 = 1024 still fits a MaxCellSide
    // page.
    if (piece.width < 1 || piece.height < 1 || piece.width > PuzzleFile::MaxCellSide - PuzzleFile::CellGrowth ||
        piece.height > PuzzleFile::MaxCellSide - PuzzleFile::CellGrowth)
        return faults.Piece(index, "has the size " + std::to_string(piece.width) + " x " +
                                       std::to_string(piece.height) + "; a piece is 1 to " +
                                       std::to_string(PuzzleFile::MaxCellSide - PuzzleFile::CellGrowth) +
                                       " pixels wide and high");
    // Widened to 64 bits so that x + width cannot overflow, even with x near the int32 limit.
    if (piece.x < 0 || piece.y < 0 || std::int64_t{piece.x} + piece.width > pictureWidth ||
        std::int64_t{piece.y} + piece.height > pictureHeight)
        return faults.Piece(index, "lies outside the picture");
    covered += static_cast<std::uint64_t>(piece.width) * static_cast<std::uint64_t>(piece.height);
    // covered is the running total over all pieces so far. The bound is a 64-bit value: 16 × 1024
    // × 512 = 8,388,608. It is checked before any mask of this piece is allocated.
    if (covered > PuzzleFile::MaxCoverage * pictureWidth * pictureHeight)
        return faults.Piece(index, "takes the pieces past " + std::to_string(PuzzleFile::MaxCoverage) +
                                       " times the picture's area");
    // Each neighbour takes 4 bytes, so this bounds the resize by what the file holds.
    if (neighbourCount > reader.Left() / 4)
        return faults.Piece(index, "has more neighbours than the file holds");
    piece.neighbours.resize(neighbourCount);
    for (std::uint32_t& neighbour : piece.neighbours)
    {
        // The result can be ignored, because the check above guarantees 4 bytes for every
        // neighbour.
        reader.U32(neighbour);
        if (neighbour >= pieceCount)
            return faults.Piece(index, "names the neighbour " + std::to_string(neighbour) + " of " +
                                           std::to_string(pieceCount) + " pieces");
    }

    std::uint32_t codedLength = 0;
    // Take runs only when the length was read, so a missing length and one longer than the file
    // give the same fault.
    const std::uint8_t* coded = reader.U32(codedLength) ? reader.Take(codedLength) : nullptr;
    if (!coded)
        return faults.Piece(index, "has a mask longer than the file");
    const std::uint32_t pixels = static_cast<std::uint32_t>(piece.width) * static_cast<std::uint32_t>(piece.height);
    // One bit per pixel, rounded up: 10 × 3 = 30 pixels need 4 bytes.
    std::vector<std::uint8_t> packed((pixels + 7) / 8);
    if (!PuzzleFile::DecodeRle(coded, codedLength, packed.data(), static_cast<std::uint32_t>(packed.size())))
        return faults.Piece(index, "has a mask that does not decode to " + std::to_string(packed.size()) + " bytes");
    piece.mask = PuzzlePixels::UnpackMask(packed.data(), pixels, piece.mask.get_allocator().resource());
    return {};
}

} // namespace

std::string PuzzleFile::CheckPicture(std::uint32_t width, std::uint32_t height, const std::string& path)
{
    if (width >= 1 && height >= 1 && width <= MaxPictureWidth && height <= MaxPictureHeight)
        return {};
    return "Picture \"" + path + "\" is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels; a puzzle picture is 1 x 1 to " + std::to_string(MaxPictureWidth) + " x " +
           std::to_string(MaxPictureHeight);
}

std::string PuzzleFile::Parse(const std::uint8_t* body, std::size_t size, std::uint32_t pictureWidth,
                              std::uint32_t pictureHeight, const std::string& path, PuzzleLayout& layout)
{
    const Faults faults(path);
    BodyReader reader(body, size);
    // Cleared in place: an assignment would not carry the edge map's memory.
    std::pmr::memory_resource* const memory = layout.edges.get_allocator().resource();
    // Reset first, so a fault leaves only what was read up to it, never a previous file's pieces.
    layout.boardWidth = 0.0f;
    layout.boardHeight = 0.0f;
    layout.pieces.clear();
    layout.edges.clear();
    std::uint32_t pieceCount = 0;
    if (!reader.F32(layout.boardWidth) || !reader.F32(layout.boardHeight) || !reader.U32(pieceCount))
        return faults.File("the board is cut short");
    // The negated comparisons also reject NaN, which fails every comparison.
    if (!std::isfinite(layout.boardWidth) || !std::isfinite(layout.boardHeight) || !(layout.boardWidth > 0.0f) ||
        !(layout.boardHeight > 0.0f))
        return faults.File("the board size is not a positive number");
    if (pieceCount > reader.Left() / FixedPieceBytes)
        return faults.File(std::to_string(pieceCount) + " pieces do not fit in the file");

    layout.pieces.reserve(pieceCount);
    std::uint64_t covered = 0;
    for (std::size_t i = 0; i < pieceCount; ++i)
    {
        // Each mask starts with the edge map's resource, and UnpackMask then allocates from it.
        layout.pieces.push_back(PuzzleLayout::Piece{.neighbours = {}, .mask = std::pmr::vector<std::uint8_t>(memory)});
        std::string fault =
            ParsePiece(reader, faults, i, pieceCount, pictureWidth, pictureHeight, covered, layout.pieces[i]);
        if (!fault.empty())
            return fault;
    }

    std::uint32_t codedLength = 0;
    const std::uint8_t* coded = reader.U32(codedLength) ? reader.Take(codedLength) : nullptr;
    if (!coded)
        return faults.File("the edge map is longer than the file");
    // Sized only after the coded bytes were found. CheckPicture's limit keeps this at most 1024 ×
    // 512 = 524,288 bytes.
    layout.edges.resize(std::size_t{pictureWidth} * pictureHeight);
    if (!PuzzleFile::DecodeRle(coded, codedLength, layout.edges.data(),
                               static_cast<std::uint32_t>(layout.edges.size())))
        return faults.File("the edge map does not decode to " + std::to_string(pictureWidth) + " x " +
                           std::to_string(pictureHeight) + " bytes");
    return {};
}

bool PuzzleFile::DecodeRle(const std::uint8_t* input, std::uint32_t inputLength, std::uint8_t* output,
                           std::uint32_t outputLength)
{
    std::uint32_t in = 0;
    std::uint32_t out = 0;
    while (in < inputLength)
    {
        const std::uint8_t control = input[in++];
        if (control < 128)
        {
            const std::uint32_t count = std::uint32_t{control} + 1;
            // in ≤ inputLength and out ≤ outputLength always hold here, so neither subtraction can
            // wrap.
            if (count > inputLength - in || count > outputLength - out)
                return false;
            std::memcpy(output + out, input + in, count);
            in += count;
            out += count;
        }
        else
        {
            // Control byte 130 repeats the next byte 2 + 2 = 4 times, while control byte 2 copies
            // the 3 bytes after it.
            const std::uint32_t count = std::uint32_t{control & 127u} + 2;
            // in == inputLength means the byte to repeat is missing.
            if (in == inputLength || count > outputLength - out)
                return false;
            std::memset(output + out, input[in++], count);
            out += count;
        }
    }
    // Output that is only partly filled is refused as well.
    return out == outputLength;
}

} // namespace Mirabel
