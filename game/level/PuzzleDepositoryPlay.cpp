/*
 * Runs one arcade or relax play frame. It turns the speed law and timed roll-back and brake
 * effects into one signed move, and MoveTrain applies it. A forward move may push the carriage,
 * send pieces into the end-zone hole and start the start sound. After spacing, pieces behind the
 * start are hidden back into the supply, free length is measured, and Feed refills the rear from
 * hidden loose pieces or brings the carriage in. PlaceTrain then maps every distance to a point.
 * Failure or a sunk carriage ends the frame early, so the hand and fast-forward run only while
 * play is live.
 */
#include "engine/core/Controls.h"
#include "engine/core/Vector3.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIManager.h"
#include "engine/render/CameraManager.h"
#include "engine/render/Model.h"
#include "framework/SoundController.h"
#include "game/data/GameData.h"
#include "game/data/GameSounds.h"
#include "game/level/Carriage.h"
#include "game/level/CarryRules.h"
#include "game/level/LevelSoundSwitch.h"
#include "game/level/PuzzleDepository.h"
#include "game/level/PuzzleElement.h"
#include "game/level/PuzzleElementManager.h"
#include "game/level/SpeedLaw.h"

#include <algorithm>
#include <cmath>

// Normal play: the train's motion, feeding and the end zone, and the player's
// taking and returning of pieces on the track side.
namespace Mirabel
{
using OrvaneEngine::Vector2;

void PuzzleDepository::UpdatePlay(bool paused, float fade, float dt)
{
    AimCursor(paused);
    const float L = path.length;
    // The speed law reads the empty share of the path, the mode and the current rush and
    // fast-forward speeds.
    const float targetSpeed = TargetSpeed(freeLength / L, relax, rushSpeed, fastForwardSpeed);
    if (failure && !relax)
    {
        rushSpeed = GrowRushAfterFailure(rushSpeed, dt);
        if (!trainPieces.empty())
        {
            // Tempo rises with the rush: a rush of 800 plays the end sound at 1.5 times speed.
            soundController->SetSoundTempo(GameSound::PathEnd, 1.0f + rushSpeed / 1600.0f);
            StartSoundIfIdle(*soundController, GameSound::PathEnd);
        }
        else
        {
            StopSoundIfPlaying(*soundController, GameSound::PathEnd);
        }
    }
    else
    {
        rushSpeed = DecayRush(rushSpeed, dt);
    }
    StepTimedSpeed(rollBackSpeed, rollBackTime, dt, RollBackCap);
    StepTimedSpeed(brakeSpeed, brakeTime, dt, targetSpeed);
    // The combined velocity times dt gives this frame's signed move; zero or less goes backward.
    MoveTrain(paused, TrainVelocity(targetSpeed, rollBackSpeed, brakeSpeed) * dt, dt);

    CarriagePlace place = CarriageState();
    // SpaceTrain works on the snapshot, so the carriage must be written back before anything reads
    // it again.
    SpaceTrain(trainDistances, place);
    SetCarriageState(place);
    // A piece pushed behind the start is hidden, which returns it to the loose supply Feed draws
    // from.
    for (std::size_t i = 0; i < trainPieces.size();)
    {
        if (trainDistances[i] < 0.0f)
        {
            trainPieces[i]->SetVisible(false);
            trainPieces.erase(trainPieces.begin() + static_cast<std::ptrdiff_t>(i));
            trainDistances.erase(trainDistances.begin() + static_cast<std::ptrdiff_t>(i));
        }
        else
        {
            ++i;
        }
    }
    // With no train, or its lead below 0.5, pending roll-back and brake effects are dropped
    // instead of waiting for a train.
    if (trainDistances.empty() || trainDistances.back() < 0.5f)
    {
        rollBackTime = 0.0f;
        rollBackSpeed = 0.0f;
        brakeTime = 0.0f;
        brakeSpeed = 0.0f;
    }
    UpdateFreeLength(dt);
    if (carriageSunk)
        return;
    Feed();
    PlaceTrain();
    if (failureSounded &&
        soundController->GetMusicState(GameMusic::LevelChannel) != GameFramework::SoundController::Playing)
        soundController->PlayMusic(GameMusic::LevelChannel, GameMusic::LevelTrack, true, GameMusic::LevelEndFadeInRate);
    // After a failure the player can no longer take or drop pieces, and the fast-forward and
    // carriage fade stop updating.
    if (failure)
        return;
    HandleCarriedPiece(paused, dt);
    fastForwardSpeed = StepFastForward(fastForwardSpeed, fastForwardHeld, fastForwardHoldTime, rushSpeed, dt);
    carriage->SetAlpha(fade);
}

// The GUI cursor is rescaled to window pixels, and both ends of the pick ray come from it. For
// example, x 400 on an 800-wide GUI over a 1920-wide window gives pixel 960. Depths −1 and 1 are
// unprojected to near and far points, and the near point's x and y become cursorPoint.
void PuzzleDepository::AimCursor(bool paused)
{
    const Vector2 cursor = guiManager->GetCursorPosition();
    const OrvaneEngine::Vector3 pixel(cursor.x / guiManager->GetScreenWidth() * static_cast<float>(window->width),
                                      cursor.y / guiManager->GetScreenHeight() * static_cast<float>(window->height),
                                      -1.0f);
    OrvaneEngine::Vector3 nearPoint;
    OrvaneEngine::Vector3 farPoint;
    cameraManager->Unproject(nearPoint, guiManager->GetCamera(), pixel);
    cameraManager->Unproject(farPoint, guiManager->GetCamera(), OrvaneEngine::Vector3(pixel.x, pixel.y, 1.0f));
    cursorPoint = Vector2(nearPoint.x, nearPoint.y);
    pressed = controls->IsKeyPressed("MOUSE1") && !paused;
    obstacleHit = false;
    // The obstacle ray is cast only on a press, and only when the level has an obstacle.
    if (pressed && gameData->obstacle != nullptr)
    {
        const OrvaneEngine::Ray ray(nearPoint, farPoint - nearPoint);
        float distance = 0.0f;
        obstacleHit = gameData->obstacle->Pick(ray, &distance);
    }
}

void PuzzleDepository::MoveTrain(bool paused, float move, float dt)
{
    const float frontBefore = trainDistances.empty() ? 0.0f : trainDistances.back();
    CarriagePlace place = CarriageState();
    // Backward moves skip the end zone and the start sound entirely.
    if (move <= 0.0f)
    {
        MoveTrainBackward(trainDistances, move, place);
        SetCarriageState(place);
        return;
    }
    const float L = path.length;
    // The carriage pushes only while it is shown and some piece is still unplaced.
    if (place.shown && AnyPieceUnplaced())
    {
        carriageDistance += move;
        if (!relax && carriageDistance > L - EndZone)
        {
            // The failure sound and the music's fade belong to a piece
            // reaching the hole, not to the carriage alone.
            failure = true;
            // The carriage is clamped at the path end. Its scale shrinks with the end-zone sink,
            // and it is hidden and marked sunk once the sink reaches 1, with 0.0001 absorbing
            // rounding.
            carriageDistance = std::min(carriageDistance, L);
            const float sink = EndZoneSink(carriageDistance, L);
            carriage->SetScale(1.0f - sink);
            if (sink + 0.0001f > 1.0f)
            {
                carriage->SetVisible(false);
                carriageSunk = true;
            }
        }
        // The snapshot must carry the pushed distance or MoveTrainForward would move the train
        // against the old carriage position.
        place.distance = carriageDistance;
    }
    MoveTrainForward(trainDistances, move, place);
    SinkIntoHole();
    SoundStart(paused, frontBefore, dt);
}

void PuzzleDepository::SinkIntoHole()
{
    const float L = path.length;
    for (std::size_t i = 0; i < trainPieces.size(); ++i)
    {
        float& d = trainDistances[i];
        // Relax has no hole: pieces only pile up at the path end.
        if (relax)
        {
            d = std::min(d, L);
            continue;
        }
        if (d <= L - EndZone)
            continue;
        MarkFailure();
        d = std::min(d, L);
        const float sink = EndZoneSink(d, L);
        // The sink shrinks the piece from its track scale, reaching zero at the path end.
        trainPieces[i]->SetScale((1.0f - sink) * TrackScale(*trainPieces[i]));
        if (sink + 0.0001f > 1.0f)
            trainPieces[i]->SetVisible(false);
    }
    // Erases every hidden piece, including those sunk above, keeping both vectors in step.
    for (std::size_t i = 0; i < trainPieces.size();)
    {
        if (!trainPieces[i]->IsVisible())
        {
            trainPieces.erase(trainPieces.begin() + static_cast<std::ptrdiff_t>(i));
            trainDistances.erase(trainDistances.begin() + static_cast<std::ptrdiff_t>(i));
        }
        else
        {
            ++i;
        }
    }
}

void PuzzleDepository::SoundStart(bool paused, float frontBefore, float dt)
{
    // No rush, or an arcade failure, ends the start loop.
    if (rushSpeed <= 0.0f || (failure && !relax))
    {
        EndSoundLoop(*soundController, GameSound::PathBegin);
        return;
    }
    const float frontAfter = trainDistances.empty() ? 0.0f : trainDistances.back();
    // A standstill under the pause fade has no speed to divide out.
    const float speed = dt > 0.0f ? std::fabs(frontBefore - frontAfter) / dt : 0.0f;
    if (speed <= 55.0f || paused)
    {
        EndSoundLoop(*soundController, GameSound::PathBegin);
        return;
    }
    soundController->SetSoundTempo(GameSound::PathBegin, StartSoundTempo(rushSpeed));
    if (!IsSoundPlaying(*soundController, GameSound::PathBegin) && startSoundAllowed)
    {
        LoopSoundIfIdle(*soundController, GameSound::PathBegin);
        startSoundAllowed = false;
    }
}

void PuzzleDepository::UpdateFreeLength(float dt)
{
    // Only arcade measures the empty track: in relax mode it stays 0, so the
    // speed law's "mostly empty" terms never add to the relax base speed.
    if (relax || failure || trainPieces.empty())
        return;
    // The rear of the train is the carriage when shown, otherwise the rearmost piece.
    const float behind = carriage->IsVisible() ? carriageDistance : trainDistances.front();
    // Taking PieceSpacing as 30, a 1000-long path with ten pieces and the carriage at 50 leaves
    // 1000 − 300 − 50 = 650; the result is floored at 0.
    freeLength = std::max(path.length - PieceSpacing * static_cast<float>(trainPieces.size()) - behind, 0.0f);
    if (StepWarning(warningTime, freeLength, dt))
        soundController->PlaySound(GameSound::PathWarning);
}

void PuzzleDepository::Feed()
{
    // Each pass adds one hidden loose piece at the rear. Once none is left, or after a failure,
    // the carriage is brought in once and the next pass stops.
    while (CanFeed(trainDistances))
    {
        PuzzleElement* candidate = nullptr;
        if (!failure)
        {
            for (PuzzleElement* piece : loosePieces->GetPieces())
            {
                if (!piece->IsTaken() && !piece->IsVisible())
                {
                    candidate = piece;
                    break;
                }
            }
        }
        // New pieces go to index 0, the rear, at the distance FeedDistance picks behind the
        // current train.
        if (candidate != nullptr)
        {
            const float distance = FeedDistance(trainDistances);
            candidate->SetVisible(true);
            candidate->SetScale(1.0f);
            candidate->SetScale(TrackScale(*candidate));
            trainPieces.insert(trainPieces.begin(), candidate);
            trainDistances.insert(trainDistances.begin(), distance);
            continue;
        }
        if (carriage->IsVisible())
            break;
        carriageDistance = FeedDistance(trainDistances);
        carriage->SetVisible(true);
    }
}

// Runs after Feed so newly added pieces get their first position in the same frame.
void PuzzleDepository::PlaceTrain()
{
    for (std::size_t i = 0; i < trainPieces.size(); ++i)
        trainPieces[i]->SetPosition(PointAtDistance(trainDistances[i]));
    if (carriage->IsVisible())
        carriage->SetPosition(PointAtDistance(carriageDistance));
}

} // namespace Mirabel
