/*
 * Runs the player's hand each play frame from the cursor state AimCursor set earlier that frame.
 * With an empty hand a press tries to take a train piece. A held piece is measured against its
 * nearest path point and dropped on a press close to the track, or else sent back on a right press
 * or a pending request. PutOnTrack is the single way a piece rejoins the train, inserting into
 * both vectors at the slot's index. The right button also feeds the fast-forward hold when nothing
 * is carried.
 */
#include "engine/core/Controls.h"
#include "framework/SoundController.h"
#include "game/data/GameSounds.h"
#include "game/level/Carriage.h"
#include "game/level/CarryRules.h"
#include "game/level/PuzzleDepository.h"
#include "game/level/PuzzleElement.h"
#include "game/level/PuzzleElementManager.h"

#include <cmath>

// The player's hand on the track side: taking a piece, dropping it back
// beside the track, returning it, and the right button's fast-forward.
namespace Mirabel
{

using OrvaneEngine::Vector2;

void PuzzleDepository::HandleCarriedPiece(bool paused, float dt)
{
    PuzzleElement* carried = loosePieces->GetCarriedPiece();
    // TakePiece only runs when nothing is carried; the short-circuit keeps a second piece from
    // being grabbed. handEmpty is true only if the hand stays empty.
    const bool handEmpty = carried == nullptr && !TakePiece();
    // Read again because TakePiece may have just put a piece in the hand.
    carried = loosePieces->GetCarriedPiece();
    if (carried != nullptr)
    {
        bool side = true;
        const float s = FindNearestPathPoint(carried->GetPosition(), side);
        const Vector2 on = PointAtDistance(s);
        const float d = std::hypot(carried->GetPosition().x - on.x, carried->GetPosition().y - on.y);
        carriedDistance = side ? d : 0.0f;
        bool dropped = false;
        // A drop needs a fresh press that missed the obstacle and a piece within 20 units of its
        // nearest path point; a failed slot search keeps it held.
        if (pressed && !obstacleHit && d < 20.0f && !paused)
            dropped = DropPiece(*carried, s);
        // A press that dropped the piece must not also return it in the same frame.
        if (!dropped && (controls->IsKeyPressed("MOUSE2") || returnRequested) && !paused)
        {
            returnRequested = false;
            ReturnPiece(*carried);
        }
    }
    // Fast-forward is handled only on frames the hand stayed empty, so a right press that returned
    // or took a piece does not count.
    if (!handEmpty)
        return;
    if (controls->IsKeyPressed("MOUSE2"))
    {
        fastForwardHeld = true;
        fastForwardHoldTime = 0.0f;
    }
    if (fastForwardHeld)
    {
        if (controls->IsKeyDown("MOUSE2"))
            fastForwardHoldTime += dt;
        else
            fastForwardHeld = false;
    }
}

bool PuzzleDepository::TakePiece()
{
    // A press that hit the obstacle belongs to the obstacle, never to the train.
    if (!pressed || obstacleHit)
        return false;
    for (std::size_t i = 0; i < trainPieces.size(); ++i)
    {
        PuzzleElement* piece = trainPieces[i];
        if (!piece->HitTest(cursorPoint))
            continue;
        // The press is used up: neither the drop below nor the board sees it.
        controls->BlockInput();
        pressed = false;
        // Erasing both vectors at i keeps each piece paired with its distance.
        trainPieces.erase(trainPieces.begin() + static_cast<std::ptrdiff_t>(i));
        trainDistances.erase(trainDistances.begin() + static_cast<std::ptrdiff_t>(i));
        piece->SetTaken(true);
        const Vector2& at = piece->GetPosition();
        // For example, a piece at (120, 80) grabbed at (110, 85) gives (10, -5), which is then
        // limited against trackBox.
        grabOffset = LimitGrabOffset(Vector2(at.x - cursorPoint.x, at.y - cursorPoint.y), trackBox);
        soundController->PlaySound(GameSound::ElementGet);
        return true;
    }
    return false;
}

void PuzzleDepository::PutOnTrack(PuzzleElement& piece, const TrainSlot& slot)
{
    trainPieces.insert(trainPieces.begin() + static_cast<std::ptrdiff_t>(slot.index), &piece);
    trainDistances.insert(trainDistances.begin() + static_cast<std::ptrdiff_t>(slot.index), slot.distance);
    // Scale is reset to 1 before TrackScale is read, the same order Feed and the relax return use.
    piece.SetScale(1.0f);
    piece.SetScale(TrackScale(piece));
    piece.SetPosition(PointAtDistance(slot.distance));
    piece.SetTaken(false);
    soundController->PlaySound(GameSound::ElementCancel);
}

bool PuzzleDepository::DropPiece(PuzzleElement& piece, float s)
{
    // FindDropSlot decides where along the train the piece fits near distance s. It returns
    // nothing when no slot is allowed, and the piece stays in the hand.
    const std::optional<TrainSlot> slot = FindDropSlot(trainDistances, CarriageState(), path.length, s);
    if (!slot)
        return false;
    PutOnTrack(piece, *slot);
    return true;
}

void PuzzleDepository::ReturnPiece(PuzzleElement& piece)
{
    // In arcade the piece goes to the slot FindReturnSlot picks. If there is none it stays held,
    // and the return request is already cleared.
    if (!relax)
    {
        if (const std::optional<TrainSlot> slot = FindReturnSlot(trainDistances, CarriageState(), path.length))
            PutOnTrack(piece, *slot);
        return;
    }
    // With no carriage on the track the piece is hidden and released. Hidden and not taken makes
    // it a candidate Feed will push onto the track again.
    if (!carriage->IsVisible())
    {
        piece.SetVisible(false);
        piece.SetScale(1.0f);
        piece.SetScale(TrackScale(piece));
        piece.SetTaken(false);
        soundController->PlaySound(GameSound::ElementCancel);
        return;
    }
    // The carriage steps back one spacing and the piece takes its old distance at the rear. For
    // example, a carriage at 100 gives the piece 100 and leaves the carriage at 100 −
    // PieceSpacing, hidden if that drops below zero.
    const float former = carriageDistance;
    carriageDistance -= PieceSpacing;
    if (carriageDistance < 0.0f)
        carriage->SetVisible(false);
    else
        carriage->SetPosition(PointAtDistance(carriageDistance));
    PutOnTrack(piece, TrainSlot{0, former});
}

} // namespace Mirabel
