#pragma once

#include "engine/core/Vector2.h"
#include "game/data/BonusKinds.h"

#include <cstdint>
#include <vector>

namespace OrvaneEngine
{
class Engine;
class GUIManager;
class GUIWindow;
} // namespace OrvaneEngine

namespace Mirabel
{

class Bonus;
class GameData;
class PuzzleDepository;

// The live bonuses of a level and the choice of a new one's kind.
class BonusManager
{
public:
    BonusManager(OrvaneEngine::Engine* engine, GameData* gameData, PuzzleDepository* track, bool relax,
                 OrvaneEngine::GUIWindow* container);
    virtual ~BonusManager();
    BonusManager(const BonusManager&) = delete;
    BonusManager& operator=(const BonusManager&) = delete;

    // The first bonus on that piece, vanishing ones included, or null.
    Bonus* FindBonus(std::uint32_t pieceIndex) const;
    void CreateBonus(std::uint32_t pieceIndex, const OrvaneEngine::Vector2& position);
    void Update(bool paused, float fade);

    const std::vector<Bonus*>& GetBonuses() const { return bonuses; }
    OrvaneEngine::GUIWindow* GetWindow() const { return window; }

private:
    BonusKind ChooseKind() const;

    OrvaneEngine::Engine* engine;
    OrvaneEngine::GUIManager* guiManager;
    GameData* gameData;
    PuzzleDepository* track;
    OrvaneEngine::GUIWindow* window;
    // Owned, deleted once dead or by the destructor: kept plain because the
    // tests walk and search the list GetBonuses hands out as it is.
    std::vector<Bonus*> bonuses;
    bool relax;
};

} // namespace Mirabel
