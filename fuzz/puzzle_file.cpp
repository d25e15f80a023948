// The puzzle-file reader on hostile bytes: the input is a whole
// "puzzle.pzf", read through the versioned-file header check and the body
// parser; an accepted layout is cut into piece images against a picture of
// the size the file's board names (as the cutter writes it; 64 x 32 when the
// board names no size a picture may have) and its pieces are packed onto pages.
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/LittleEndian.h"
#include "engine/render/Image.h"
#include "framework/VersionedFile.h"
#include "game/data/PackPlanner.h"
#include "game/data/PuzzleFile.h"
#include "game/data/PuzzlePixels.h"
#include "tests/support/fuzz/FuzzWorkspace.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr std::uint32_t FallbackWidth = 64;
constexpr std::uint32_t FallbackHeight = 32;

// The board's size leads the body as two floats; the cutter gives the board
// the picture's size in pixels.
std::pair<std::uint32_t, std::uint32_t> PictureSize(const std::vector<std::uint8_t>& body)
{
    if (body.size() < 8)
        return {FallbackWidth, FallbackHeight};
    float board[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        const std::uint32_t bits = OrvaneEngine::LoadLittle32(body.data() + 4 * i);
        std::memcpy(&board[i], &bits, sizeof(bits));
    }
    const auto pixels = [](float value) {
        return std::isfinite(value) && value >= 1.0f && value <= 4096.0f ? static_cast<std::uint32_t>(value) : 0u;
    };
    const std::uint32_t width = pixels(board[0]);
    const std::uint32_t height = pixels(board[1]);
    if (!Mirabel::PuzzleFile::CheckPicture(width, height, "fuzz").empty())
        return {FallbackWidth, FallbackHeight};
    return {width, height};
}

// The picture of the last size asked for; a new size makes a new one.
const OrvaneEngine::Image& Picture(corvellan::test::FuzzWorkspace& workspace, std::uint32_t width, std::uint32_t height)
{
    static std::unique_ptr<OrvaneEngine::Image> picture;
    static std::pair<std::uint32_t, std::uint32_t> size;
    if (!picture || size != std::make_pair(width, height))
    {
        picture = std::make_unique<OrvaneEngine::Image>();
        picture->Create(&workspace.log, width, height, 24);
        for (std::uint32_t i = 0; i < width * height * 3; ++i)
            picture->GetPixels()[i] = static_cast<std::uint8_t>(i * 13);
        size = {width, height};
    }
    return *picture;
}

void UseLayout(corvellan::test::FuzzWorkspace& workspace, const OrvaneEngine::Image& picture,
               Mirabel::PuzzleLayout& layout)
{
    std::vector<Mirabel::PackItem> storage(layout.pieces.size());
    std::vector<Mirabel::PackItem*> items;
    for (std::size_t i = 0; i < layout.pieces.size(); ++i)
    {
        const Mirabel::PuzzleLayout::Piece& piece = layout.pieces[i];
        Mirabel::PuzzlePixels::SamplePoints(piece);
        OrvaneEngine::Image image;
        image.Create(&workspace.log, static_cast<std::uint32_t>(piece.width), static_cast<std::uint32_t>(piece.height),
                     32);
        Mirabel::PuzzlePixels::CutPiece(picture, layout.edges, piece, image, 0, 0);
        storage[i].width = piece.width;
        storage[i].height = piece.height;
        items.push_back(&storage[i]);
    }
    std::vector<Mirabel::PackPlanner::Page> pages;
    if (Mirabel::PackPlanner::Plan(items, "fuzz", pages).empty() && !items.empty() && pages.empty())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static corvellan::test::FuzzWorkspace workspace;
    workspace.Put("data/puzzle.pzf", data, size);
    const std::string path = "data\\puzzle.pzf";
    std::vector<std::uint8_t> body;
    try
    {
        GameFramework::VersionedFile file(&workspace.files, Mirabel::PuzzleFile::Magic, Mirabel::PuzzleFile::Version);
        file.OpenToRead(path);
        OrvaneEngine::FileBinary& binary = *file.GetFile();
        body.resize(binary.GetSize() - binary.GetPosition());
        binary.Read(body.data(), static_cast<std::uint32_t>(body.size()));
        file.Close();
    }
    catch (const OrvaneEngine::FileError&)
    {
        return 0;
    }
    const auto [width, height] = PictureSize(body);
    Mirabel::PuzzleLayout layout;
    if (Mirabel::PuzzleFile::Parse(body.data(), body.size(), width, height, path, layout).empty())
        UseLayout(workspace, Picture(workspace, width, height), layout);
    return 0;
}
