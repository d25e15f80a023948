/*
 * Runs the track the loose pieces ride: its path is built from the path models, and a carriage
 * moves along it when a charge starts. The constructor builds the path, reserves the train lists,
 * makes the hole windows outside relax mode, the carriage and the start and finish effects. Update
 * scales time by the fade and runs one of three phases each frame: the introduction, where the
 * start effect sweeps the path; a charge, where the carriage runs to the end paying checkpoint
 * points; or normal play. Brake, pause and roll-back times are added from outside and consumed
 * elsewhere; MarkFailure records a lost level and sounds it once.
 */
#include "game/level/PuzzleDepository.h"

#include "engine/Engine.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringFunctions.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "framework/ScoreKeeper.h"
#include "framework/SoundController.h"
#include "game/data/DrawLevels.h"
#include "game/data/GameData.h"
#include "game/data/GameSounds.h"
#include "game/level/Carriage.h"
#include "game/level/CarryRules.h"
#include "game/level/GUIGameLogicTextManager.h"
#include "game/level/LevelSoundSwitch.h"
#include "game/level/PuzzleElement.h"
#include "game/level/PuzzleElementManager.h"
#include "game/level/SpeedLaw.h"

#include <algorithm>
#include <cmath>

namespace Mirabel
{
namespace
{

using OrvaneEngine::GUIWindow;
using OrvaneEngine::Vector2;

} // namespace

PuzzleDepository::PuzzleDepository(OrvaneEngine::Engine* engine_, GameFramework::SoundController* soundController_,
                                   GameData* gameData_, GUIGameLogicTextManager* textManager_,
                                   PuzzleElementManager* loosePieces_, GameFramework::ScoreKeeper* scoreKeeper_,
                                   bool relax_)
    : engine(engine_), timerManager(engine_->timerManager.get()), window(engine_->window.get()),
      cameraManager(engine_->cameraManager.get()), particleSystemManager(engine_->particleSystemManager.get()),
      controls(engine_->controls.get()), guiManager(engine_->guiManager.get()),
      messageManager(engine_->messageManager.get()), soundController(soundController_), gameData(gameData_),
      textManager(textManager_), loosePieces(loosePieces_), scoreKeeper(scoreKeeper_), introductionDone(relax_),
      rushSpeed(relax_ ? 1350.0f : 400.0f), relax(relax_)
{
    // Built first: the path is needed by everything that follows, and an unusable one stops the
    // game.
    BuildPath();
    // The train takes every loose piece at most; room for all of them up
    // front keeps feeding it from growing the lists while the level runs.
    trainPieces.reserve(loosePieces->GetPieces().size());
    trainDistances.reserve(loosePieces->GetPieces().size());
    GUIWindow* parent = loosePieces->GetWindow();
    // The hole windows exist only outside relax mode; the destructor checks for null for that
    // reason.
    if (!relax)
    {
        const std::uint32_t flags = GUIWindow::FlagShown | GUIWindow::FlagColored;
        holeBottom =
            guiManager->CreateWindow(flags, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), gameData->holeBottom, parent);
        holeTop = guiManager->CreateWindow(flags, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), gameData->holeTop, parent);
        holeBottom->SetLevel(DrawLevel::HoleBottom);
        holeTop->SetLevel(DrawLevel::HoleTop);
    }
    carriage = std::make_unique<Carriage>(engine, gameData, parent);
    // The start effect is shown only when the introduction will run; the finish effect waits
    // hidden for a charge.
    startEffect = CloneEffect(gameData->pathStartEffect, !relax);
    if (startEffect != nullptr)
        startEffect->emitting = 1;
    finishEffect = CloneEffect(gameData->pathFinishEffect, false);
}

PuzzleDepository::~PuzzleDepository()
{
    if (holeBottom != nullptr)
        guiManager->ReleaseWindow(holeBottom);
    if (holeTop != nullptr)
        guiManager->ReleaseWindow(holeTop);
    if (startEffect != nullptr)
        particleSystemManager->DeleteParticleSystem(startEffect);
    if (finishEffect != nullptr)
        particleSystemManager->DeleteParticleSystem(finishEffect);
}

void PuzzleDepository::BuildPath()
{
    std::vector<Vector2> centres;
    std::size_t count = gameData->pathModels.size();
    // Relax mode leaves out the last path model; with no models nothing is dropped.
    if (relax && count > 0)
        --count;
    for (std::size_t i = 0; i < count; ++i)
    {
        const OrvaneEngine::Model* model = gameData->pathModels[i];
        // Missing path models are skipped rather than placed at the origin.
        if (model != nullptr)
            centres.emplace_back(model->boundingVolume.center.x, model->boundingVolume.center.y);
    }
    path = BuildTrackPath(centres);
    if (!path.IsUsable())
        messageManager->Fatal("The level's track has no length: the path models "
                              "game_objects\\depository\\path_000.mlf to path_005.mlf all lie at one point.");
}

OrvaneEngine::ParticleSystem* PuzzleDepository::CloneEffect(const OrvaneEngine::ParticleSystem* source, bool shown)
{
    // A missing source gives no effect, and every caller checks for null.
    if (source == nullptr)
        return nullptr;
    OrvaneEngine::ParticleSystem* effect = particleSystemManager->CloneParticleSystem(source);
    if (OrvaneEngine::Model* model = effect->GetModel())
    {
        model->SetFlags(OrvaneEngine::Model::FlagFixedDepth);
        // Placed just below the loose pieces' depth.
        model->depth = loosePieces->GetWindow()->depth - 0.001f;
    }
    effect->SetVisible(shown);
    effect->looping = 1;
    effect->cycleTime = 0.0f;
    // Effects start idle; the caller turns emission on when the effect should run.
    effect->emitting = 0;
    return effect;
}

Vector2 PuzzleDepository::PointAtDistance(float s) const
{
    return Mirabel::PointAtDistance(path, s);
}

float PuzzleDepository::FindNearestPathPoint(const Vector2& point, bool& side) const
{
    return NearestPathDistance(path, point, side);
}

void PuzzleDepository::StartCharge()
{
    // A hidden carriage starts again from the start; a shown one charges on from where it stands.
    if (!carriage->IsVisible())
    {
        carriageDistance = 0.0f;
        carriage->SetVisible(true);
    }
    charging = true;
    chargeTime = 0.0f;
    chargeStart = carriageDistance;
    nextCheckpoint = FirstCheckpoint(chargeStart, path.length);
}

void PuzzleDepository::AddRollBackTime()
{
    // Each call adds 3.1 seconds, so calls add up.
    rollBackTime += 3.1f;
}

void PuzzleDepository::AddPauseTime()
{
    brakeTime += PauseBonusTime(GetFreeRatio());
}

void PuzzleDepository::AddComboBrakeTime(std::uint32_t n)
{
    brakeTime += ComboBrakeTime(GetFreeRatio(), n);
}

void PuzzleDepository::ReturnHeldPiece()
{
    returnRequested = true;
}

void PuzzleDepository::Update(bool paused, float fade)
{
    float dt = timerManager->frameTime;
    // After a failure in normal mode the track keeps full speed even while the screen fades.
    if (!(failure && !relax))
        dt *= fade;
    // The phases exclude one another: introduction first, then either a charge or normal play.
    if (!introductionDone)
        UpdateIntroduction(paused, dt);
    else if (charging)
        UpdateCharge(paused, dt);
    else
        UpdatePlay(paused, fade, dt);
}

void PuzzleDepository::UpdateIntroduction(bool paused, float dt)
{
    introductionTime += dt;
    // The head waits 0.3 seconds before it moves.
    const float tau = std::max(introductionTime - 0.3f, 0.0f);
    float head = IntroductionHead(tau);
    if (head <= path.length && tau > 0.15f)
    {
        // Tempo rises from 1 at the start to 1.55 at the end; halfway gives 1.275.
        soundController->SetSoundTempo(GameSound::PathIntroduction, 1.0f + 0.55f * head / path.length);
        if (!paused)
            StartSoundIfIdle(*soundController, GameSound::PathIntroduction);
        else
            StopSoundIfPlaying(*soundController, GameSound::PathIntroduction);
    }
    // Once past the end, the head is clamped to it and the introduction ends with its closing
    // sound.
    if (head > path.length)
    {
        head = path.length;
        if (startEffect != nullptr)
            startEffect->emitting = 0;
        introductionDone = true;
        StopSoundIfPlaying(*soundController, GameSound::PathIntroduction);
        soundController->PlaySound(GameSound::PathIntroductionEnd);
    }
    if (startEffect != nullptr)
    {
        // The start effect follows the head, including on the frame it reaches the end.
        const Vector2 p = PointAtDistance(head);
        startEffect->emitterPosition = OrvaneEngine::Vector3(p.x, p.y, 0.0f);
    }
}

void PuzzleDepository::UpdateCharge(bool paused, float dt)
{
    // The finish effect is turned on the first charge frame it is found hidden.
    if (finishEffect != nullptr && !finishEffect->IsVisible())
    {
        finishEffect->SetVisible(true);
        finishEffect->emitting = 1;
    }
    chargeTime += dt;
    const float tau = std::max(chargeTime - 0.05f, 0.0f);
    // Distance comes from the elapsed charge time and the start point, not from stepping the last
    // frame's distance.
    carriageDistance = ChargeDistance(chargeTime, chargeStart);
    const float L = path.length;
    // Inside the end zone the carriage is clamped to the end and shrinks; it is hidden once fully
    // sunk.
    if (carriageDistance > L - EndZone)
    {
        carriageDistance = std::min(carriageDistance, L);
        const float sink = EndZoneSink(carriageDistance, L);
        carriage->SetScale(1.0f - sink);
        if (sink + 0.0001f > 1.0f)
            carriage->SetVisible(false);
    }
    if (carriageDistance + 0.0001f <= L)
    {
        // The charge sound starts 0.2 seconds in: 0.05 before tau counts, then 0.15 more.
        if (tau > 0.15f)
        {
            if (!paused)
                StartSoundIfIdle(*soundController, GameSound::ChargePathScore);
            else
                StopSoundIfPlaying(*soundController, GameSound::ChargePathScore);
        }
    }
    else
    {
        // Reaching the end finishes the charge: charging is cleared and chargeFinished is set.
        carriageDistance = L;
        if (finishEffect != nullptr)
            finishEffect->emitting = 0;
        charging = false;
        chargeFinished = true;
        StopSoundIfPlaying(*soundController, GameSound::ChargePathScore);
    }
    const Vector2 point = PointAtDistance(carriageDistance);
    // A fast frame can pass several checkpoints; each pays and shows its own text.
    const std::uint32_t passed = PassCheckpoints(nextCheckpoint, carriageDistance, L);
    for (std::uint32_t i = 0; i < passed; ++i)
    {
        // The text shows the points for one checkpoint, read before AddPoints adds them.
        textManager->AddText(u"+" + OrvaneEngine::UIntToStringW(scoreKeeper->GetPoints(ScoreEvent::Checkpoint), 0),
                             point);
        scoreKeeper->AddPoints(ScoreEvent::Checkpoint, 1);
    }
    carriage->SetPosition(point);
    if (finishEffect != nullptr)
        finishEffect->emitterPosition = OrvaneEngine::Vector3(point.x, point.y, 0.0f);
}

CarriagePlace PuzzleDepository::CarriageState() const
{
    return CarriagePlace{carriage->IsVisible(), carriageDistance};
}

void PuzzleDepository::SetCarriageState(const CarriagePlace& place)
{
    carriageDistance = place.distance;
    // This can hide the carriage but never shows it; StartCharge does that.
    if (!place.shown && carriage->IsVisible())
        carriage->SetVisible(false);
}

float PuzzleDepository::TrackScale(const PuzzleElement& piece) const
{
    return FitScale(piece.GetBaseSize(), trackBox);
}

bool PuzzleDepository::AnyPieceUnplaced() const
{
    for (const PuzzleElement* piece : loosePieces->GetPieces())
    {
        // A piece counts as placed only once it is taken and no longer visible; no loose pieces
        // gives false.
        if (!(piece->IsTaken() && !piece->IsVisible()))
            return true;
    }
    return false;
}

void PuzzleDepository::MarkFailure()
{
    failure = true;
    // The failure sound and the music fade happen only on the first call.
    if (failureSounded)
        return;
    soundController->PlaySound(GameSound::LevelFailed);
    soundController->StopMusic(GameMusic::LevelChannel, true, GameMusic::LevelEndFadeOutRate);
    failureSounded = true;
}

} // namespace Mirabel
