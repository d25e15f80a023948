/*
 * Handles the board's answer to the carried piece on each call. On the call where a piece is first
 * picked up, a pending tip starts a highlight on its place, and a pending magnet either targets
 * that place or falls back to a highlight. When the piece is within snap distance of its own
 * place, it is placed on a Normal place or sent back to the track from a blocked one. A placement
 * scores by combo, may apply a bonus and finish the level, and then lets the board rules open
 * blocked places.
 */
#include "engine/core/Controls.h"
#include "engine/core/StringFunctions.h"
#include "engine/gui/GUITextManager.h"
#include "framework/ScoreKeeper.h"
#include "framework/SoundController.h"
#include "game/data/BonusKinds.h"
#include "game/data/GameSounds.h"
#include "game/data/PuzzleLayout.h"
#include "game/level/BoardRules.h"
#include "game/level/Bonus.h"
#include "game/level/BonusManager.h"
#include "game/level/GUIGameLogicTextManager.h"
#include "game/level/Puzzle.h"
#include "game/level/PuzzleDepository.h"
#include "game/level/PuzzleElement.h"
#include "game/level/PuzzleElementManager.h"
#include "game/level/ScoreEvents.h"

#include <cmath>

// The board answering a request: placing the carried piece, its points, texts
// and bonus, and the opening of blocked places after it.
namespace Mirabel
{
namespace
{

using OrvaneEngine::Vector2;

} // namespace

void Puzzle::HandleRequest()
{
    PuzzleElement* held = loosePieces->GetCarriedPiece();
    // Runs only on the call where a piece becomes carried (rememberedCarried was null), so tip and
    // magnet are applied once per pickup.
    if (held != nullptr && rememberedCarried == nullptr)
    {
        // places is indexed by piece index, so a loose piece's own place is places[its index].
        PuzzleElement* place = places[held->GetIndex()];
        if (tipFlag)
        {
            tipFlag = false;
            place->StartTipHighlight();
        }
        if (magnetFlag && held->GetMagnetTarget() == nullptr)
        {
            magnetActive = true;
            // A magnet only targets a Normal place; on a blocked place it becomes a tip highlight
            // and is used up.
            if (place->GetState() == PlaceState::Normal)
            {
                held->SetMagnetTarget(place);
            }
            else
            {
                place->StartTipHighlight();
                magnetFlag = false;
                magnetActive = false;
            }
        }
    }
    // Stored before the early return, so a call with no carried piece stores null and the pickup
    // step can run again.
    rememberedCarried = held;
    if (held == nullptr)
        return;
    PuzzleElement* place = places[held->GetIndex()];
    const Vector2 point = PlacePoint(held->GetIndex());
    // The straight-line distance from the piece to its place point is checked against a snap
    // radius that depends on tipFlag.
    const float dist = std::hypot(point.x - held->GetPosition().x, point.y - held->GetPosition().y);
    bool placed = false;
    if (dist < SnapDistance(tipFlag))
    {
        if (place->GetState() == PlaceState::Normal)
        {
            Place(*held, *place);
            placed = true;
        }
        else
        {
            // Within reach of a blocked place, the piece goes back to the track with an explaining
            // text, and nothing is placed.
            track->ReturnHeldPiece();
            floatingTexts->AddText(textManager->GetText("GAME_LOGIC_BLOCKED_ELEMENT"), TextPoint(*place));
        }
    }
    // A placed piece was just hidden by Place, so this sound only plays for a click that did not
    // place the piece.
    if (controls->IsKeyPressed("MOUSE1") && held->IsVisible())
        soundController->PlaySound(GameSound::ElementPutBad);
    // AreAllPlaced sees the count Place has just raised.
    if (placed && AreAllPlaced())
    {
        scoreKeeper->AddPoints(ScoreEvent::Complete, 1);
        soundController->PlaySound(GameSound::LevelComplete);
        soundController->StopMusic(GameMusic::LevelChannel, true, GameMusic::LevelEndFadeOutRate);
    }
    if (placed)
        OpenBlockedPlaces();
}

void Puzzle::Place(PuzzleElement& held, PuzzleElement& place)
{
    magnetFlag = false;
    magnetActive = false;
    tipFlag = false;
    held.SetVisible(false);
    place.SetVisible(true);
    // The combo step depends on the time since the last placement; its brake is skipped in relax
    // mode.
    const ComboStep step = NextCombo(combo, timeSinceLastPlacement);
    if (step.brakes && !relax)
        track->AddComboBrakeTime(step.brakeCombo);
    combo = step.combo;
    // The sound is offset by the combo, so combo 2 plays ElementPut + 2.
    soundController->PlaySound(GameSound::ElementPut + combo);
    // With the registered 100 for Placement and combo 3, this gives 300; a bonus adds its 250 for
    // 550.
    std::uint32_t points = scoreKeeper->GetPoints(ScoreEvent::Placement) * combo;
    timeSinceLastPlacement = 0.0f;
    Bonus* bonus = bonuses->FindBonus(held.GetIndex());
    if (bonus != nullptr)
        points += scoreKeeper->GetPoints(ScoreEvent::Bonus);
    scoreKeeper->AddScore(points);
    std::u16string text = PlacementText(points, combo, textManager->GetText("GAME_LOGIC_COMBO"));
    ++placedCount;
    if (bonus != nullptr)
    {
        text += u"\n" + textManager->GetText(BonusKindOf(bonus->GetKind()).textKey);
        // On the placement that finishes the level, the bonus still shows its text and vanishes,
        // but its effect is not applied.
        if (!AreAllPlaced())
            ApplyBonus(*bonus);
        bonus->StartVanish();
    }
    floatingTexts->AddText(text, TextPoint(place));
}

void Puzzle::ApplyBonus(const Bonus& bonus)
{
    // Every kind named and no default, so that a kind without its effect does
    // not compile.
    switch (bonus.GetKind())
    {
    case BonusKind::RollBack:
        track->AddRollBackTime();
        break;
    case BonusKind::Pause:
        track->AddPauseTime();
        break;
    case BonusKind::Magnet:
        magnetFlag = true;
        break;
    case BonusKind::Tip:
        tipFlag = true;
        break;
    }
    soundController->PlaySound(BonusKindOf(bonus.GetKind()).sound);
}

void Puzzle::OpenBlockedPlaces()
{
    // Snapshot of each place's state, filled flag and neighbour list, in place index order, for
    // the board rules.
    std::vector<BoardPlace> states;
    states.reserve(places.size());
    for (const PuzzleElement* place : places)
        states.push_back(BoardPlace{place->GetState(), place->IsFilled(), &place->GetNeighbours()});
    // The qualified name calls the free board rule, not this member; each index it returns is made
    // Normal and pays the Opening points.
    for (const std::uint32_t i : Mirabel::OpenBlockedPlaces(states))
    {
        places[i]->SetState(PlaceState::Normal);
        scoreKeeper->AddPoints(ScoreEvent::Opening, 1);
        floatingTexts->AddText(u"+" + OrvaneEngine::UIntToStringW(scoreKeeper->GetPoints(ScoreEvent::Opening), 0),
                               TextPoint(*places[i]));
    }
}

} // namespace Mirabel
