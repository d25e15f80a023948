#include "game/data/GameLogicData.h"

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/MessageManager.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderUser.h"
#include "framework/VersionedFile.h"
#include "game/data/GameLevelRecord.h"
#include "game/data/OwnerTextureShader.h"
#include "game/data/PackPlanner.h"
#include "game/data/PuzzleFile.h"
#include "game/data/PuzzlePixels.h"
#include "platform/win32/BulkMemory.h"

#include <cstring>
#include <memory_resource>
#include <span>

namespace Mirabel
{
namespace
{

// A level load's memory for its edge map and masks: one big block, which
// takes one the last level gave back (their pages still backed), where the
// heap's had gone back to the system. What does not fit comes from the heap.
class LayoutMemory
{
public:
    LayoutMemory()
        : block(win32::BulkMemory::Allocate(win32::BulkMemory::HugePageBytes)),
          resource(block.get(), win32::BulkMemory::HugePageBytes)
    {
    }

    std::pmr::memory_resource* Resource() { return &resource; }

private:
    win32::BulkMemory::Block block;
    std::pmr::monotonic_buffer_resource resource;
};

} // namespace

GameLogicData::GameLogicData(OrvaneEngine::Engine* engine_, const std::string& languageCode_,
                             const GameFramework::StageRecord* stageRecord_, const GameLevelRecord* levelRecord_)
    : DataKeeper(engine_, languageCode_, true), stageRecord(stageRecord_), levelRecord(levelRecord_)
{
}

GameLogicData::~GameLogicData() = default;

std::string GameLogicData::GetSuffix() const
{
    return std::to_string(levelRecord->stageIndex) + "_" + std::to_string(levelRecord->levelIndex);
}

bool GameLogicData::TryPackPage(std::int32_t pageWidth, std::int32_t pageHeight, const std::vector<PackItem*>& items)
{
    return PackPlanner::PlaceLeadingRun(pageWidth, pageHeight, items) == items.size();
}

void GameLogicData::PackElements(std::vector<PackRecord>& records, std::unique_ptr<TexturePack>& outPack,
                                 const std::string& packName)
{
    if (records.empty())
        log->Fatal("No items to pack");

    std::vector<PackItem> storage(records.size());
    std::vector<PackItem*> items;
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        storage[i].source = &records[i];
        storage[i].width = records[i].width;
        storage[i].height = records[i].height;
        items.push_back(&storage[i]);
    }
    std::vector<PackPlanner::Page> pages;
    const std::string fault = PackPlanner::Plan(items, packName, pages);
    if (!fault.empty())
        log->Fatal(fault);

    std::vector<OrvaneEngine::Image*> pageImages;
    for (const PackPlanner::Page& page : pages)
    {
        auto* image = new OrvaneEngine::Image;
        image->Create(log, static_cast<std::uint32_t>(page.width), static_cast<std::uint32_t>(page.height), 32);
        std::memset(image->GetPixels(), 0,
                    static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height) * 4);
        pageImages.push_back(image);
    }
    // In the records' order, not the placement's: pieces drawn from one
    // picture then read it front to back, where the placement's order
    // (largest first) jumps about it and misses the cache on every row.
    for (const PackItem& item : storage)
    {
        item.source->paint(*pageImages[item.pageIndex], static_cast<std::uint32_t>(item.x + PackItem::Margin),
                           static_cast<std::uint32_t>(item.y + PackItem::Margin));
    }
    outPack = std::make_unique<TexturePack>(engine, pageImages, packName);
    for (const PackItem* item : items)
    {
        outPack->AddTexture(item->name, item->pageIndex, OrvaneEngine::Vector2(item->uMin, item->vMin),
                            OrvaneEngine::Vector2(item->uMax, item->vMax));
    }
}

void GameLogicData::LoadAll()
{
    DataKeeper::LoadAll();
    const std::string folder = "data\\puzzles\\" + levelRecord->puzzleFolder;

    const std::string picturePath = folder + "\\theme.jpg";
    OrvaneEngine::Image picture;
    if (!picture.Load(log, fileManager, picturePath))
        log->Fatal("Failed to open \"" + picturePath + "\" image!");
    const std::string pictureFault = PuzzleFile::CheckPicture(picture.GetWidth(), picture.GetHeight(), picturePath);
    if (!pictureFault.empty())
        log->Fatal(pictureFault);
    // A grey picture comes in at 8 bits; every step below reads three channels.
    if (picture.GetBitsPerPixel() != 24)
        picture.ConvertBitsPerPixel(24);

    // The edge map and the masks are written whole, read by the cut and the
    // overlay and dropped: one block for all of them, before the board's
    // pictures take theirs (the last level gave back as many big blocks as
    // this load takes; this one is back among them before the board's).
    auto layoutMemory = std::make_unique<LayoutMemory>();
    auto owned = std::make_unique<PuzzleLayout>(
        PuzzleLayout{.pieces = {}, .edges = std::pmr::vector<std::uint8_t>(layoutMemory->Resource())});
    PuzzleLayout& layout = *owned;
    try
    {
        const std::string path = folder + "\\puzzle.pzf";
        GameFramework::VersionedFile file(fileManager, PuzzleFile::Magic, PuzzleFile::Version);
        file.OpenToRead(path);
        OrvaneEngine::FileBinary& binary = *file.GetFile();
        std::vector<std::uint8_t> body(binary.GetSize() - binary.GetPosition());
        binary.Read(body.data(), static_cast<std::uint32_t>(body.size()));
        file.Close();
        const std::string fault =
            PuzzleFile::Parse(body.data(), body.size(), picture.GetWidth(), picture.GetHeight(), path, layout);
        if (!fault.empty())
            throw OrvaneEngine::FileError(fault);
    }
    catch (const OrvaneEngine::FileError& error)
    {
        log->Fatal(error.GetText());
    }

    boardSize = OrvaneEngine::Vector2(layout.boardWidth, layout.boardHeight);
    for (const PuzzleLayout::Piece& piece : layout.pieces)
    {
        const auto x = static_cast<float>(piece.x);
        const auto y = static_cast<float>(piece.y);
        const auto width = static_cast<float>(piece.width);
        const auto height = static_cast<float>(piece.height);
        Piece& made = pieces.emplace_back();
        made.initialState = piece.state;
        made.size = OrvaneEngine::Vector2(width, height);
        made.centre = OrvaneEngine::Vector2(x + 0.5f * width, y + 0.5f * height);
        made.pixelPosition = {piece.x, piece.y};
        made.pixelSize = {piece.width, piece.height};
        made.neighbours = piece.neighbours;
        made.samplePoints = PuzzlePixels::SamplePoints(piece);
    }

    LoadColors(folder + "\\puzzle.ini");

    // Each piece is cut straight onto its page: no picture of its own to
    // make, fill and copy (a level's pieces make up more than the whole
    // picture). The step holds two references, small enough to be kept in
    // place by each record, with no allocation of its own.
    struct Cut
    {
        const OrvaneEngine::Image& picture;
        std::span<const std::uint8_t> edges;
    } const cut{picture, layout.edges};
    std::vector<PackRecord> records;
    records.reserve(layout.pieces.size());
    for (const PuzzleLayout::Piece& piece : layout.pieces)
    {
        records.push_back({"", piece.width, piece.height,
                           [&cut, &piece](OrvaneEngine::Image& page, std::uint32_t x, std::uint32_t y) {
                               PuzzlePixels::CutPiece(cut.picture, cut.edges, piece, page, x, y);
                           }});
    }
    PackElements(records, texturePack, "puzzle_elements_" + GetSuffix());
    for (std::size_t i = 0; i < records.size(); ++i)
        pieces[i].textureName = records[i].name;

    MakeOverlayShader(layout.edges, picture.GetWidth(), picture.GetHeight());
    owned.reset();
    layoutMemory.reset();
    MakeBoardShaders(picture);
}

void GameLogicData::LoadColors(const std::string& path)
{
    try
    {
        const std::unique_ptr<OrvaneEngine::FileTextual> file =
            fileManager->OpenTextual(path, false, OrvaneEngine::FileTextual::EncodingAnsi);
        const Colors colors = ReadColors(*file);
        boardColor = colors.board;
        lineColor = colors.line;
        tipColor = colors.tip;
    }
    catch (const OrvaneEngine::FileError& error)
    {
        log->Fatal(error.GetText());
    }
}

GameLogicData::Colors GameLogicData::ReadColors(OrvaneEngine::FileTextual& file)
{
    Colors colors;
    for (OrvaneEngine::Color* color : {&colors.board, &colors.line, &colors.tip})
    {
        color->r = file.GetFloat() / 255.0f;
        color->g = file.GetFloat() / 255.0f;
        color->b = file.GetFloat() / 255.0f;
        color->a = 1.0f;
    }
    return colors;
}

void GameLogicData::MakeOverlayShader(std::span<const std::uint8_t> edges, std::uint32_t pictureWidth,
                                      std::uint32_t pictureHeight)
{
    const std::string overlayName = "puzzle_" + GetSuffix();

    overlayShader = OwnerTextureShader::AddUser(*shaderManager, overlayName, true);
    auto overlay = std::make_unique<OrvaneEngine::Image>();
    PuzzlePixels::MakeOverlay(log, edges, pictureWidth, pictureHeight, lineColor, *overlay);
    OwnerTextureShader::Install(*shaderManager, *overlayShader, overlayName, overlay.release());
    AddShaderUserByName(overlayShader);
}

void GameLogicData::MakeBoardShaders(OrvaneEngine::Image& picture)
{
    const std::string suffix = GetSuffix();
    const std::string pictureName = "puzzle_theme_" + suffix;
    const std::string backgroundName = "puzzle_background_" + suffix;

    pictureShader = OwnerTextureShader::AddUser(*shaderManager, pictureName, false);
    auto board = std::make_unique<OrvaneEngine::Image>();
    PuzzlePixels::MakeBoardPicture(picture, *board);
    picture.Clear();

    backgroundShader = OwnerTextureShader::AddUser(*shaderManager, backgroundName, false);
    auto background = std::make_unique<OrvaneEngine::Image>();
    PuzzlePixels::Desaturate(*board, *background);
    OwnerTextureShader::Install(*shaderManager, *backgroundShader, backgroundName, background.release());
    AddShaderUserByName(backgroundShader);

    OwnerTextureShader::Install(*shaderManager, *pictureShader, pictureName, board.release());
    AddShaderUserByName(pictureShader);
}

} // namespace Mirabel
