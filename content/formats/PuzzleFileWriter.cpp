/*
 * Serialises a puzzle layout into a "puzzle.pzf" file. Body writes the board size and piece count,
 * then each piece's state, rectangle, neighbour list and run-length-coded packed mask, then the
 * coded edge map. Build wraps that body in the shared versioned header and can truncate the
 * result. Each PuzzleFileDamage field that is set replaces a count, a length or a whole stream, so
 * that readers can be given malformed files. BuildColors and WriteColors produce the separate
 * colour text file.
 */
#include "content/formats/PuzzleFileWriter.h"

#include "content/formats/AtomicWrite.h"
#include "content/formats/LittleEndian.h"
#include "game/data/PuzzleFile.h"

namespace corvellan::content
{
namespace
{

// A repeat code stores the run length minus 2 above 128, so runs of 2 to 129 give codes 128 + 0 up
// to 128 + 127 = 255.
constexpr std::size_t LongestRepeat = 129;
// A copy code stores the count minus 1, so 128 literals give 127 and the high bit stays clear,
// keeping copy codes apart from repeat codes.
constexpr std::size_t LongestCopy = 128;
// A mask beyond this is left empty: damaged records may claim any size.
constexpr std::uint64_t LargestPackedMask = 1u << 26;

// Counts the equal bytes starting at `at`, itself included, stopping at the end of the data or at
// LongestRepeat. The result is at least 1, so `at` must be below size.
std::size_t RunLength(const std::uint8_t* bytes, std::size_t size, std::size_t at)
{
    std::size_t length = 1;
    while (at + length < size && length < LongestRepeat && bytes[at + length] == bytes[at])
        ++length;
    return length;
}

// The piece count override changes only the number written; every piece is still written. Only the
// piece whose index equals damagedPiece takes the neighbour and mask overrides, so an index past
// the end damages no piece.
std::string Body(const PuzzleFileRecord& record, const PuzzleFileDamage& damage)
{
    std::string body;
    AppendFloat(body, record.boardWidth);
    AppendFloat(body, record.boardHeight);
    AppendLittle32(body, damage.pieceCount.value_or(static_cast<std::uint32_t>(record.pieces.size())));
    for (std::size_t i = 0; i < record.pieces.size(); ++i)
    {
        const PuzzleFilePiece& piece = record.pieces[i];
        const bool damaged = i == damage.damagedPiece;
        AppendLittle32(body, piece.state);
        AppendLittle32(body, static_cast<std::uint32_t>(piece.x));
        AppendLittle32(body, static_cast<std::uint32_t>(piece.y));
        AppendLittle32(body, static_cast<std::uint32_t>(piece.width));
        AppendLittle32(body, static_cast<std::uint32_t>(piece.height));
        const auto neighbours = static_cast<std::uint32_t>(piece.neighbours.size());
        // The declared count can disagree with the neighbours actually written after it.
        AppendLittle32(body, damaged ? damage.neighbourCount.value_or(neighbours) : neighbours);
        for (std::uint32_t neighbour : piece.neighbours)
            AppendLittle32(body, neighbour);
        const std::string packed = PuzzleFileWriter::PackMask(piece);
        std::string coded =
            PuzzleFileWriter::EncodeRle(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size());
        // The replacement stream is written in place of the coded mask, and its own length is
        // written unless maskLength overrides that too.
        if (damaged && damage.maskStream)
            coded = *damage.maskStream;
        const auto length = static_cast<std::uint32_t>(coded.size());
        AppendLittle32(body, damaged ? damage.maskLength.value_or(length) : length);
        body += coded;
    }
    // The edge map uses the same length-then-stream layout as the masks, with its own overrides.
    std::string coded =
        damage.edgeStream ? *damage.edgeStream : PuzzleFileWriter::EncodeRle(record.edges.data(), record.edges.size());
    AppendLittle32(body, damage.edgeLength.value_or(static_cast<std::uint32_t>(coded.size())));
    body += coded;
    return body;
}

} // namespace

// For example, 5 5 5 7 8 becomes 129 5 (a run of 3), then 1 7 8 (two literals), giving 129 5 1 7
// 8.
std::string PuzzleFileWriter::EncodeRle(const std::uint8_t* bytes, std::size_t size)
{
    std::string coded;
    std::size_t at = 0;
    while (at < size)
    {
        const std::size_t run = RunLength(bytes, size, at);
        if (run >= 2)
        {
            coded += static_cast<char>(128 + run - 2);
            coded += static_cast<char>(bytes[at]);
            at += run;
            continue;
        }
        // Literals until the next run of two or the longest copy.
        std::size_t end = at + 1;
        // A literal stops before any byte that starts a run of two or more, so that run gets its
        // own repeat code on the next pass.
        while (end < size && end - at < LongestCopy && RunLength(bytes, size, end) < 2)
            ++end;
        coded += static_cast<char>(end - at - 1);
        coded.append(reinterpret_cast<const char*>(bytes + at), end - at);
        at = end;
    }
    return coded;
}

// For example, a 3 by 3 piece has 9 pixels and packs into 2 bytes; pixel 8 sets bit 0 of the
// second byte.
std::string PuzzleFileWriter::PackMask(const PuzzleFilePiece& piece)
{
    if (piece.width <= 0 || piece.height <= 0)
        return {};
    const std::uint64_t pixels = std::uint64_t(piece.width) * std::uint64_t(piece.height);
    // An oversized claimed mask yields an empty string instead of a huge allocation.
    if ((pixels + 7) / 8 > LargestPackedMask)
        return {};
    std::string packed((pixels + 7) / 8, '\0');
    // The loop stops at whichever is shorter, the pixel count or the mask. Pixels the mask lacks
    // stay 0, and extra mask entries are ignored.
    for (std::uint64_t p = 0; p < pixels && p < piece.mask.size(); ++p)
    {
        if (piece.mask[p])
            packed[p / 8] = static_cast<char>(packed[p / 8] | (1 << (p % 8)));
    }
    return packed;
}

std::string PuzzleFileWriter::Build(const PuzzleFileRecord& record, const PuzzleFileDamage& damage)
{
    std::string file = VersionedFileWriter::Build(Mirabel::PuzzleFile::Magic, Mirabel::PuzzleFile::Version,
                                                  Body(record, damage), damage.header);
    // A cut at or beyond the file's size leaves the file whole.
    if (damage.cutAt && *damage.cutAt < file.size())
        file.resize(*damage.cutAt);
    return file;
}

bool PuzzleFileWriter::WriteTo(const std::string& path, const PuzzleFileRecord& record, const PuzzleFileDamage& damage)
{
    return WriteFileAtomically(path, Build(record, damage));
}

// Writes three numbers per line, separated by spaces, with CR LF after every third. The defaults
// give "255 255 255", "40 40 40" and "255 220 0" on three lines.
std::string PuzzleFileWriter::BuildColors(const std::array<std::uint32_t, 9>& colors)
{
    std::string text;
    for (std::size_t i = 0; i < colors.size(); ++i)
        text += std::to_string(colors[i]) + (i % 3 == 2 ? "\r\n" : " ");
    return text;
}

bool PuzzleFileWriter::WriteColors(const std::string& path, const std::array<std::uint32_t, 9>& colors)
{
    return WriteFileAtomically(path, BuildColors(colors));
}

} // namespace corvellan::content
