#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "framework/DataKeeper.h"
#include "game/data/PackItem.h"
#include "game/data/PuzzleLayout.h"
#include "game/data/TexturePack.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace OrvaneEngine
{
class FileTextual;
}

namespace GameFramework
{
class StageRecord;
}

namespace Mirabel
{

class GameLevelRecord;

// The picture data of one level: the puzzle folder's picture cut into piece
// images packed into a texture pack, the board's three textures, and per
// piece its place, size, state, neighbours and sample points. Loaded on the
// loading worker; the level only reads it.
class GameLogicData : public GameFramework::DataKeeper
{
public:
    // The records are borrowed; nothing is loaded yet.
    GameLogicData(OrvaneEngine::Engine* engine, const std::string& languageCode,
                  const GameFramework::StageRecord* stageRecord, const GameLevelRecord* levelRecord);
    ~GameLogicData() override;

    // Reads "data\puzzles\<folder>\": "theme.jpg", "puzzle.pzf" and
    // "puzzle.ini". A damaged or missing file is fatal.
    void LoadAll() override;

    const GameLevelRecord* GetLevelRecord() const { return levelRecord; }

    // Packs the records' images into a new pack under packName, renaming each
    // record to its image's name in the pack. No records, or an image that
    // fits no page, is fatal.
    void PackElements(std::vector<PackRecord>& records, std::unique_ptr<TexturePack>& outPack,
                      const std::string& packName);
    // Whether the items, in list order, all fit one page of that size.
    static bool TryPackPage(std::int32_t pageWidth, std::int32_t pageHeight, const std::vector<PackItem*>& items);

    // The board, line and tip colours of "puzzle.ini": three times red, green
    // and blue from 0 to 255, opaque; a value the file lacks reads as 0.
    struct Colors
    {
        OrvaneEngine::Color board;
        OrvaneEngine::Color line;
        OrvaneEngine::Color tip;
    };
    static Colors ReadColors(OrvaneEngine::FileTextual& file);

    // "<stage index>_<level index>".
    std::string GetSuffix() const;

    const GameFramework::StageRecord* stageRecord;
    const GameLevelRecord* levelRecord;
    // Of the board's picture windows; the picture's size in pixels.
    OrvaneEngine::Vector2 boardSize{0.0f, 0.0f};
    // One piece of the picture, as the puzzle file gives it and the pack
    // holds its image.
    struct Piece
    {
        std::uint32_t initialState = PlaceState::Normal;
        // Of the piece's board place, in the picture's pixels.
        OrvaneEngine::Vector2 centre{0.0f, 0.0f};
        OrvaneEngine::Vector2 size{0.0f, 0.0f};
        std::pair<std::int32_t, std::int32_t> pixelPosition{0, 0};
        std::pair<std::int32_t, std::int32_t> pixelSize{0, 0};
        std::vector<std::uint32_t> neighbours;
        // Its image in the texture pack.
        std::string textureName;
        // Where the tip's particles start, inside the piece's outline.
        std::vector<OrvaneEngine::Vector2> samplePoints;
    };
    // In the puzzle file's order: a piece's index is its place's.
    std::vector<Piece> pieces;
    OrvaneEngine::ShaderUser* backgroundShader = nullptr;
    OrvaneEngine::ShaderUser* pictureShader = nullptr;
    OrvaneEngine::ShaderUser* overlayShader = nullptr;
    std::unique_ptr<TexturePack> texturePack;
    OrvaneEngine::Color lineColor{0.0f, 0.0f, 0.0f, 1.0f};
    OrvaneEngine::Color boardColor{0.0f, 0.0f, 0.0f, 1.0f};
    OrvaneEngine::Color tipColor{0.0f, 0.0f, 0.0f, 1.0f};

private:
    void LoadColors(const std::string& path);
    void MakeOverlayShader(std::span<const std::uint8_t> edges, std::uint32_t pictureWidth,
                           std::uint32_t pictureHeight);
    void MakeBoardShaders(OrvaneEngine::Image& picture);
};

} // namespace Mirabel
