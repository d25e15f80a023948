/*
 * Builds the loose pieces of a level under one shown container window, holds them in a shuffled
 * order and owns them until destruction. The constructor makes every piece with
 * PuzzleElement::MakeAll, then moves each out of its unique_ptr into the plain list in the order
 * ShuffleOrder returns. The destructor deletes that list and then releases the container. Update
 * forwards the frame to every piece.
 */
#include "game/level/PuzzleElementManager.h"

#include "engine/Engine.h"
#include "engine/core/StringFunctions.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "game/data/DrawLevels.h"
#include "game/data/GameLogicData.h"
#include "game/level/PieceRules.h"
#include "game/level/PuzzleElement.h"

#include <memory>

namespace Mirabel
{

PuzzleElementManager::PuzzleElementManager(OrvaneEngine::Engine* engine_,
                                           GameFramework::SoundController* soundController_, GameData* gameData_,
                                           GameLogicData* levelData_, OrvaneEngine::GUIWindow* parent)
    : engine(engine_), guiManager(engine_->guiManager.get()), soundController(soundController_), gameData(gameData_),
      levelData(levelData_)
{
    window = guiManager->CreateWindow(OrvaneEngine::GUIWindow::FlagShown, OrvaneEngine::Vector2(0.0f, 0.0f),
                                      OrvaneEngine::Vector2(0.0f, 0.0f), nullptr, parent);
    window->SetLevel(DrawLevel::LoosePieces);
    std::vector<std::unique_ptr<PuzzleElement>> made;
    std::vector<std::uint32_t> order;
    try
    {
        made = PuzzleElement::MakeAll(engine, soundController, gameData, levelData, true, window);
        order = ShuffleOrder(static_cast<std::uint32_t>(made.size()));
        // Reserving first means the push_back after each release cannot reallocate and throw, so
        // no released piece is left without an owner.
        pieces.reserve(made.size());
    }
    catch (...)
    {
        // The destructor does not run for a manager that was never made.
        guiManager->ReleaseWindow(window);
        throw;
    }
    // Each index of order picks a piece from made; release hands its ownership to pieces.
    for (const std::uint32_t i : order)
        pieces.push_back(made[i].release());
}

PuzzleElementManager::~PuzzleElementManager()
{
    // The pieces are deleted before the window that parents them is released.
    OrvaneEngine::DeleteAllAndClear(pieces);
    guiManager->ReleaseWindow(window);
}

void PuzzleElementManager::Update(bool paused, float fade)
{
    for (PuzzleElement* piece : pieces)
        piece->Update(paused, fade);
}

PuzzleElement* PuzzleElementManager::GetCarriedPiece() const
{
    for (PuzzleElement* piece : pieces)
    {
        // Place hides a placed piece, so a piece whose taken flag is still set no longer counts as
        // carried once it is on the board.
        if (piece->IsVisible() && piece->IsTaken())
            return piece;
    }
    return nullptr;
}

} // namespace Mirabel
