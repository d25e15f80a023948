/*
 * Owns the level's live bonuses as raw pointers, all parented to one container window at the bonus
 * draw level. CreateBonus draws a kind by weight from the track's free ratio and the mode. Update
 * ages each bonus and deletes the dead ones. The destructor deletes the rest before releasing the
 * container.
 */
#include "game/level/BonusManager.h"

#include "engine/Engine.h"
#include "engine/core/StringFunctions.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "game/data/DrawLevels.h"
#include "game/level/Bonus.h"
#include "game/level/BonusRules.h"
#include "game/level/PuzzleDepository.h"
#include "tools/RandomSelecter.h"

namespace Mirabel
{

BonusManager::BonusManager(OrvaneEngine::Engine* engine_, GameData* gameData_, PuzzleDepository* track_, bool relax_,
                           OrvaneEngine::GUIWindow* container)
    : engine(engine_), guiManager(engine_->guiManager.get()), gameData(gameData_), track(track_), relax(relax_)
{
    window = guiManager->CreateWindow(OrvaneEngine::GUIWindow::FlagShown, OrvaneEngine::Vector2(0.0f, 0.0f),
                                      OrvaneEngine::Vector2(0.0f, 0.0f), nullptr, container);
    window->SetLevel(DrawLevel::Bonuses);
}

BonusManager::~BonusManager()
{
    // The bonuses are deleted first, so each releases its own window before their parent container
    // is released.
    OrvaneEngine::DeleteAllAndClear(bonuses);
    guiManager->ReleaseWindow(window);
}

Bonus* BonusManager::FindBonus(std::uint32_t pieceIndex) const
{
    // The search runs in creation order, so with two bonuses on one piece the older one is
    // returned.
    for (Bonus* bonus : bonuses)
    {
        if (bonus->GetPieceIndex() == pieceIndex)
            return bonus;
    }
    return nullptr;
}

BonusKind BonusManager::ChooseKind() const
{
    GameTools::RandomSelecter selecter;
    // The weights follow how free the track is right now. For example, a free ratio of 0.75 takes
    // band 1 of every row.
    const float freeRatio = track->GetFreeRatio();
    // A kind of weight 0 never comes out while another can.
    for (const BonusKindRow& row : BonusKinds)
        selecter.Add(static_cast<std::uint32_t>(row.kind), BonusWeight(row.kind, freeRatio, relax));
    return static_cast<BonusKind>(selecter.Select());
}

void BonusManager::CreateBonus(std::uint32_t pieceIndex, const OrvaneEngine::Vector2& position)
{
    // The new bonus is parented to the manager's container, not to a window of the caller.
    bonuses.push_back(new Bonus(engine, gameData, ChooseKind(), pieceIndex, position, window));
}

void BonusManager::Update(bool /*paused*/, float fade)
{
    // Dead bonuses are nulled in place and swept after the loop, so the loop never erases from the
    // vector it walks; the survivors keep their order.
    for (Bonus*& bonus : bonuses)
    {
        bonus->Update(fade);
        if (!bonus->IsAlive())
        {
            delete bonus;
            bonus = nullptr;
        }
    }
    OrvaneEngine::RemoveNullPointers(bonuses);
}

} // namespace Mirabel
