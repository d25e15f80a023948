/*
 * Declares the track controller for one level. It owns the path, the carriage and two parallel
 * vectors: train pieces and their arc distances along the path. A play frame runs in a fixed
 * order: aim the cursor, move the train under the speed law, space it, drop pieces pushed behind
 * the start, measure free length, feed from the loose supply, place everything on the path, then
 * handle the player's hand. Input, speed law and end zone all edit the same distances, so each
 * insert or erase in the play and input code touches both vectors at one index.
 */
#pragma once

#include "engine/core/Ray.h"
#include "engine/core/Vector2.h"
#include "game/level/TrackGeometry.h"
#include "game/level/TrainRules.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace OrvaneEngine
{
class CameraManager;
class Controls;
class Engine;
class GUIManager;
class GUIWindow;
class MessageManager;
class ParticleSystem;
class ParticleSystemManager;
class TimerManager;
class Window;
} // namespace OrvaneEngine

namespace GameFramework
{
class ScoreKeeper;
class SoundController;
} // namespace GameFramework

namespace Mirabel
{

class Carriage;
class GameData;
class GUIGameLogicTextManager;
class PuzzleElement;
class PuzzleElementManager;

// The track of a level: the train of loose pieces rolling along the path
// under the speed law, fed from the supply and pushed by the carriage; the
// arcade introduction, the end zone with its hole, the final charge, and the
// player's taking and returning of pieces on the track side.
class PuzzleDepository
{
public:
    // relax picks the mode the play code branches on: with it set, pieces are clamped at the path
    // end instead of sinking, and free length is never measured.
    PuzzleDepository(OrvaneEngine::Engine* engine, GameFramework::SoundController* soundController, GameData* gameData,
                     GUIGameLogicTextManager* textManager, PuzzleElementManager* loosePieces,
                     GameFramework::ScoreKeeper* scoreKeeper, bool relax);
    virtual ~PuzzleDepository();
    PuzzleDepository(const PuzzleDepository&) = delete;
    PuzzleDepository& operator=(const PuzzleDepository&) = delete;

    void Update(bool paused, float fade);

    bool IsCharging() const { return charging; }
    bool IsChargeFinished() const { return chargeFinished; }
    void StartCharge();
    void AddRollBackTime();
    void AddPauseTime();
    void AddComboBrakeTime(std::uint32_t n);
    // The carried piece goes back to the track in the next update.
    void ReturnHeldPiece();
    // Returns the arc distance of the path point nearest to point and writes the side flag.
    // HandleCarriedPiece counts the distance as carried only when side comes back true.
    float FindNearestPathPoint(const OrvaneEngine::Vector2& point, bool& side) const;
    // Maps an arc distance to a point on the path. It is how every train piece and the carriage
    // get their screen position.
    OrvaneEngine::Vector2 PointAtDistance(float s) const;

    bool IsIntroductionDone() const { return introductionDone; }
    bool IsFailed() const { return failure; }
    bool IsCarriageSunk() const { return carriageSunk; }
    const std::vector<PuzzleElement*>& GetTrainPieces() const { return trainPieces; }
    const std::vector<float>& GetTrainDistances() const { return trainDistances; }
    float GetFreeLength() const { return freeLength; }
    float GetPathLength() const { return path.length; }
    // Empty track as a share of the path, the same quantity UpdatePlay hands to the speed law.
    float GetFreeRatio() const { return freeLength / path.length; }
    // Distance of the carried piece from the track; it is zero while the piece is on the side
    // where FindNearestPathPoint reports false.
    float GetCarriedDistance() const { return carriedDistance; }
    const OrvaneEngine::Vector2& GetTrackBox() const { return trackBox; }
    const OrvaneEngine::Vector2& GetGrabOffset() const { return grabOffset; }
    float GetCarriageDistance() const { return carriageDistance; }
    float GetChargeStart() const { return chargeStart; }
    Carriage* GetCarriage() const { return carriage.get(); }
    float GetRushSpeed() const { return rushSpeed; }
    float GetFastForwardSpeed() const { return fastForwardSpeed; }
    float GetRollBackSpeed() const { return rollBackSpeed; }
    float GetBrakeSpeed() const { return brakeSpeed; }
    float GetRollBackTime() const { return rollBackTime; }
    float GetBrakeTime() const { return brakeTime; }
    const TrackPath& GetPath() const { return path; }
    OrvaneEngine::ParticleSystem* GetStartEffect() const { return startEffect; }
    OrvaneEngine::ParticleSystem* GetFinishEffect() const { return finishEffect; }
    OrvaneEngine::GUIWindow* GetHoleBottom() const { return holeBottom; }
    OrvaneEngine::GUIWindow* GetHoleTop() const { return holeTop; }

private:
    void BuildPath();
    OrvaneEngine::ParticleSystem* CloneEffect(const OrvaneEngine::ParticleSystem* source, bool shown);
    void UpdateIntroduction(bool paused, float dt);
    void UpdateCharge(bool paused, float dt);
    void UpdatePlay(bool paused, float fade, float dt);
    void AimCursor(bool paused);
    void MoveTrain(bool paused, float move, float dt);
    void SinkIntoHole();
    void SoundStart(bool paused, float frontBefore, float dt);
    void UpdateFreeLength(float dt);
    void Feed();
    void PlaceTrain();
    void HandleCarriedPiece(bool paused, float dt);
    bool TakePiece();
    bool DropPiece(PuzzleElement& piece, float s);
    void ReturnPiece(PuzzleElement& piece);
    void PutOnTrack(PuzzleElement& piece, const TrainSlot& slot);
    void MarkFailure();
    // Scale a piece takes while it sits on the track; the sinking code multiplies it down toward
    // zero.
    float TrackScale(const PuzzleElement& piece) const;
    bool AnyPieceUnplaced() const;
    // CarriageState and SetCarriageState copy the carriage's shown flag and distance out to a
    // CarriagePlace and back. This lets the train geometry routines move the carriage together
    // with the pieces.
    CarriagePlace CarriageState() const;
    void SetCarriageState(const CarriagePlace& place);

    OrvaneEngine::Engine* engine;
    OrvaneEngine::TimerManager* timerManager;
    OrvaneEngine::Window* window;
    OrvaneEngine::CameraManager* cameraManager;
    OrvaneEngine::ParticleSystemManager* particleSystemManager;
    OrvaneEngine::Controls* controls;
    OrvaneEngine::GUIManager* guiManager;
    OrvaneEngine::MessageManager* messageManager;
    GameFramework::SoundController* soundController;
    GameData* gameData;
    GUIGameLogicTextManager* textManager;
    PuzzleElementManager* loosePieces;
    GameFramework::ScoreKeeper* scoreKeeper;
    OrvaneEngine::GUIWindow* holeBottom = nullptr;
    OrvaneEngine::GUIWindow* holeTop = nullptr;
    OrvaneEngine::ParticleSystem* startEffect = nullptr;
    OrvaneEngine::ParticleSystem* finishEffect = nullptr;
    std::unique_ptr<Carriage> carriage;
    // Arc distance of the carriage along the path. Relax returns pull it back one spacing per
    // piece, and it hides when it falls below zero.
    float carriageDistance = 0.0f;
    TrackPath path;
    // Stays 0 in relax mode; in arcade it is rewritten only while the game has not failed and the
    // train is not empty.
    float freeLength = 0.0f;
    // Index 0 is the rear of the train and back() is the lead piece nearest the hole. Feed inserts
    // at the front of the vector, and trainDistances.back() is read as the train's front.
    std::vector<PuzzleElement*> trainPieces;
    std::vector<float> trainDistances;
    // Each timed speed is stepped by StepTimedSpeed with its time. All four values are zeroed when
    // the train empties or its lead is below 0.5.
    float rollBackSpeed = 0.0f;
    float rollBackTime = 0.0f;
    float brakeSpeed = 0.0f;
    float brakeTime = 0.0f;
    bool introductionDone;
    float introductionTime = 0.0f;
    // Set in arcade when the carriage or a piece enters the end zone. It stops feeding and the
    // player's hand, and makes the rush grow.
    bool failure = false;
    bool charging = false;
    bool chargeFinished = false;
    float chargeTime = 0.0f;
    float chargeStart = 0.0f;
    // The first checkpoint the final charge has not paid yet.
    std::uint32_t nextCheckpoint = 0;
    // Grows each frame after an arcade failure and decays otherwise. It also drives the tempo of
    // the end and start sounds.
    float rushSpeed;
    float carriedDistance = 0.0f;
    // Box the grab offset is limited against when a piece is taken.
    OrvaneEngine::Vector2 trackBox{40.0f, 40.0f};
    // Offset from the cursor to the taken piece at the moment of the grab, after LimitGrabOffset.
    OrvaneEngine::Vector2 grabOffset{0.0f, 0.0f};
    bool relax;
    float warningTime = 0.0f;
    // Once set, UpdatePlay returns before feeding, placing the train or handling input.
    bool carriageSunk = false;
    // While set, UpdatePlay restarts the level music whenever its channel is not playing.
    bool failureSounded = false;
    // Set by a right press with an empty hand. It stays set while the button is held, and
    // fastForwardHoldTime adds up the hold.
    bool fastForwardHeld = false;
    float fastForwardHoldTime = 0.0f;
    float fastForwardSpeed = 0.0f;
    // Consumed only when a carried piece is actually sent back, so a request waits until something
    // is held.
    bool returnRequested = false;
    // Cleared when the start loop begins, so SoundStart starts that loop at most once while it
    // stays false.
    bool startSoundAllowed = true;
    // This frame's cursor: its point in the plane of the pieces, and whether
    // a press of it hit the obstacle.
    OrvaneEngine::Vector2 cursorPoint{0.0f, 0.0f};
    // TakePiece clears pressed when it takes a piece, so the same click cannot also drop it.
    bool pressed = false;
    bool obstacleHit = false;
};

} // namespace Mirabel
