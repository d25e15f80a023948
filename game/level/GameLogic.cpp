/*
 * Runs one level. It builds the board, the track, the loose pieces, the bonuses and the floating
 * texts, updates them in a fixed order each frame, and decides win or loss. The track and the
 * board share the text manager, the loose pieces and the score keeper; all are owned here and torn
 * down in reverse order of construction. A carried piece is moved here before the board updates:
 * it is scaled between its track and board sizes and pulled by its magnet target. In relax mode
 * the level never fails and wins once the board is complete; in arcade mode a full board starts
 * the track's charge, and the win waits for that charge to finish.
 */
#include "game/level/GameLogic.h"

#include "engine/Engine.h"
#include "engine/core/BoundingVolume.h"
#include "engine/core/Timer.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"
#include "framework/ScoreKeeper.h"
#include "framework/SoundController.h"
#include "game/data/GameData.h"
#include "game/data/GameMode.h"
#include "game/data/GameSounds.h"
#include "game/level/BonusManager.h"
#include "game/level/CarryRules.h"
#include "game/level/GUIGameLogicTextManager.h"
#include "game/level/LevelSoundSwitch.h"
#include "game/level/Puzzle.h"
#include "game/level/PuzzleDepository.h"
#include "game/level/PuzzleElement.h"
#include "game/level/PuzzleElementManager.h"
#include "game/level/ScoreEvents.h"
#include "game/level/SpeedLaw.h"

namespace Mirabel
{
namespace
{

using OrvaneEngine::Vector2;

// Effect sounds a level may leave looping or mid-pass when it is deleted.
constexpr std::uint32_t LevelLoopingSounds[] = {
    GameSound::BonusTip,  GameSound::BonusMagnet, GameSound::PathIntroduction,
    GameSound::PathBegin, GameSound::PathEnd,     GameSound::ChargePathScore,
};

} // namespace

GameLogic::GameLogic(OrvaneEngine::Engine* engine_, GameFramework::GUIGameCursorBase* gameCursor_,
                     GameFramework::ProfileManagerBase* profileManager_,
                     GameFramework::SoundController* soundController_, GameData* gameData_, GameLogicData* levelData_,
                     GameFramework::StageRecord* stageRecord_, GameFramework::LevelRecord* levelRecord_,
                     std::uint32_t gameCounter_)
    : GameLogicBase(engine_, soundController_, stageRecord_, levelRecord_, gameCounter_),
      timerManager(engine_->timerManager.get()), guiManager(engine_->guiManager.get()), gameCursor(gameCursor_),
      profileManager(profileManager_), gameData(gameData_), levelData(levelData_)
{
    // Without a current profile the level plays in arcade mode.
    relax = profileManager->currentProfile != nullptr && profileManager->currentProfile->mode == GameMode::Relax;
    // The points for each score event are set before any part that scores is built.
    for (const ScoreEventRow& event : ScoreEventPoints)
        scoreKeeper->SetPoints(event.event, event.points);
    container = guiManager->CreateWindow(OrvaneEngine::GUIWindow::FlagShown, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f),
                                         nullptr, gameData->levelRootWindow);
    textManager = std::make_unique<GUIGameLogicTextManager>(engine, gameData->gameObjectWindow);
    loosePieces = std::make_unique<PuzzleElementManager>(engine, soundController, gameData, levelData,
                                                         gameData->gameObjectWindow);
    // The build order follows the dependencies: the track needs the texts and loose pieces, the
    // bonuses need the track, and the board needs all of them.
    track = std::make_unique<PuzzleDepository>(engine, soundController, gameData, textManager.get(), loosePieces.get(),
                                               scoreKeeper.get(), relax);
    bonuses = std::make_unique<BonusManager>(engine, gameData, track.get(), relax, container);
    board =
        std::make_unique<Puzzle>(engine, gameCursor, soundController, gameData, levelData, textManager.get(),
                                 loosePieces.get(), track.get(), bonuses.get(), scoreKeeper.get(), relax, container);
    pauseFade = 1.0f;
    // Relax mode unpauses the timer here. In arcade mode Update unpauses it when the track's
    // introduction finishes.
    if (relax)
        timer->SetPaused(false);
    // No glide progress is carried into the first frame.
    magnetGlideStep = 0.0f;
    soundController->PlaySound(GameSound::LevelBegin);
}

GameLogic::~GameLogic()
{
    // Nothing of a deleted level may go on sounding in the menus.
    for (const std::uint32_t id : LevelLoopingSounds)
        soundController->StopSound(id);
    // The parts are reset in reverse order of construction, so the board goes before the parts it
    // points to. The container is released only after the bonuses and the board that hold windows
    // in it.
    board.reset();
    bonuses.reset();
    track.reset();
    loosePieces.reset();
    textManager.reset();
    guiManager->ReleaseWindow(container);
}

void GameLogic::Update()
{
    GameLogicBase::Update();
    const float dt = timerManager->frameTime;
    const bool paused = state == Paused;
    // pauseFade scales the time of every part updated below.
    pauseFade = StepPauseFade(pauseFade, paused, dt);

    // The end of the introduction is caught as a change across track->Update, so the timer is
    // unpaused on that frame only.
    const bool introductionWasDone = track->IsIntroductionDone();
    track->Update(paused, pauseFade);
    if (!introductionWasDone && track->IsIntroductionDone())
        timer->SetPaused(false);

    PuzzleElement* carried = nullptr;
    bool glide = false;
    // Pieces follow the cursor only while the level runs. In any other state the piece stays put
    // and the magnet loop ends.
    if (state == Running)
    {
        carried = loosePieces->GetCarriedPiece();
        if (carried != nullptr)
            glide = MoveCarriedPiece(*carried);
    }
    if (carried != nullptr && carried->GetMagnetTarget() != nullptr)
        LoopSoundIfIdle(*soundController, GameSound::BonusMagnet);
    else
        EndSoundLoop(*soundController, GameSound::BonusMagnet);
    // The next frame's glide advance is this frame's faded time, and 0 when not gliding. The first
    // gliding frame therefore lerps by 0 and stays where it is.
    magnetGlideStep = glide ? dt * pauseFade : 0.0f;

    // The carried piece is placed before the board and loose pieces update, so they see its
    // position for this frame.
    board->Update(paused, pauseFade);
    loosePieces->Update(paused, pauseFade);
    bonuses->Update(paused, pauseFade);
    textManager->Update();

    // While places remain unfilled, only a failed arcade track ends the level.
    if (!board->AreAllPlaced())
    {
        if (track->IsFailed() && !relax)
            SetState(Lost);
        return;
    }
    // Once every place is filled, the timer stays paused.
    timer->SetPaused(true);
    if (relax)
    {
        if (board->IsComplete())
            SetState(Won);
        return;
    }
    // The charge is started once, and the win waits until it has finished and the board is
    // complete.
    if (!track->IsCharging() && !track->IsChargeFinished())
        track->StartCharge();
    if (track->IsChargeFinished() && board->IsComplete())
        SetState(Won);
}

bool GameLogic::MoveCarriedPiece(PuzzleElement& piece)
{
    // Resetting the scale to 1 first keeps GetSize below from depending on last frame's scale.
    piece.SetScale(1.0f);
    const Vector2 size = piece.GetSize();
    const float trackScale = FitScale(size, track->GetTrackBox());
    const float growth = BoardGrowth(track->GetCarriedDistance());
    const Vector2& at = piece.GetPosition();
    // The overlap test uses the piece's box at scale 1 around its current position.
    OrvaneEngine::BoundingVolume box(OrvaneEngine::Vector3(at.x - size.x / 2.0f, at.y - size.y / 2.0f, 0.0f),
                                     OrvaneEngine::Vector3(at.x + size.x / 2.0f, at.y + size.y / 2.0f, 0.0f));
    piece.SetScale(CarriedScale(growth, trackScale, box.Intersects(board->GetBoardBox())));

    const Vector2 cursor = guiManager->GetCursorPosition();
    const Vector2& offset = track->GetGrabOffset();
    // Without a magnet, the piece follows the cursor at the track's grab offset.
    Vector2 target(cursor.x + offset.x, cursor.y + offset.y);
    bool glide = false;
    if (PuzzleElement* place = piece.GetMagnetTarget())
    {
        // The place's position is relative to its parent window; adding the parent's position
        // gives the point the magnet aims at.
        const Vector2 origin = place->GetWindow()->GetParentPosition();
        const Vector2 placePoint(origin.x + place->GetPosition().x, origin.y + place->GetPosition().y);
        target = MagnetTarget(target, placePoint, piece.GetPosition(), magnetGlideStep, glide);
        // The highlight starts on a gliding frame and is not restarted while it is running.
        if (glide && !place->IsMagnetHighlightRunning())
            place->StartMagnetHighlight();
    }
    piece.SetPosition(target);
    return glide;
}

} // namespace Mirabel
