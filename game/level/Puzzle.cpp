/*
 * Builds the board for a level and runs it each frame: the board picture, a child window for the
 * places, an outline, a cover that dims the board while fading, and a completion window with an
 * optional animation and particle effect. The places come from PuzzleElement::MakeAll, one per
 * level piece, and the board owns them. Update scales time by the fade, shows the cover, passes
 * clicks and pending magnet or tip requests to HandleRequest, then updates the cursor, the places,
 * the completion sequence and the bonus spawning, in that order. Completion is reached through
 * UpdateCompletion fading the outline, then playing the animation; IsComplete reads that state.
 */
#include "game/level/Puzzle.h"

#include "engine/Engine.h"
#include "engine/core/Controls.h"
#include "engine/core/Random.h"
#include "engine/core/StringFunctions.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderUser.h"
#include "framework/GUIGameCursorBase.h"
#include "framework/ScoreKeeper.h"
#include "framework/SoundController.h"
#include "game/data/DrawLevels.h"
#include "game/data/GameData.h"
#include "game/data/GameLogicData.h"
#include "game/data/GameSounds.h"
#include "game/data/PuzzleLayout.h"
#include "game/data/SceneHelpers.h"
#include "game/level/BoardRules.h"
#include "game/level/Bonus.h"
#include "game/level/BonusManager.h"
#include "game/level/BonusRules.h"
#include "game/level/GUIGameLogicTextManager.h"
#include "game/level/PuzzleDepository.h"
#include "game/level/PuzzleElement.h"
#include "game/level/PuzzleElementManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Mirabel
{
namespace
{

using scene::IsShown;
using scene::Show;

using OrvaneEngine::Color;
using OrvaneEngine::GUIWindow;
using OrvaneEngine::Vector2;

constexpr float BoardCorner = 63.0f;

} // namespace

Puzzle::Puzzle(OrvaneEngine::Engine* engine_, GameFramework::GUIGameCursorBase* gameCursor_,
               GameFramework::SoundController* soundController_, GameData* gameData_, GameLogicData* levelData_,
               GUIGameLogicTextManager* floatingTexts_, PuzzleElementManager* loosePieces_, PuzzleDepository* track_,
               BonusManager* bonuses_, GameFramework::ScoreKeeper* scoreKeeper_, bool relax_, GUIWindow* container)
    : engine(engine_), timerManager(engine_->timerManager.get()), guiManager(engine_->guiManager.get()),
      textManager(engine_->guiManager->GetTextManager()), particleSystemManager(engine_->particleSystemManager.get()),
      controls(engine_->controls.get()), gameCursor(gameCursor_), soundController(soundController_),
      gameData(gameData_), levelData(levelData_), floatingTexts(floatingTexts_), loosePieces(loosePieces_),
      track(track_), bonuses(bonuses_), scoreKeeper(scoreKeeper_), relax(relax_)
{
    const float w = levelData->boardSize.x;
    const float h = levelData->boardSize.y;
    const Vector2 corner(BoardCorner, BoardCorner);
    const Vector2 size(w, h);
    // Divides the board size by 1024 and 512: a 768 by 384 board gives (0.75, 0.75).
    const Vector2 extent(w / 1024.0f, h / 512.0f);
    const std::uint32_t shownColored = GUIWindow::FlagShown | GUIWindow::FlagColored;

    boardWindow =
        guiManager->CreateTexturedWindow(shownColored, corner, size, levelData->backgroundShader, container, extent);
    boardWindow->SetColor(levelData->boardColor);
    // The places window sits at (0, 0) inside the board, so place positions are in board
    // coordinates.
    placesWindow =
        guiManager->CreateWindow(GUIWindow::FlagShown, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), nullptr, boardWindow);
    outlineWindow =
        guiManager->CreateTexturedWindow(shownColored, corner, size, levelData->overlayShader, container, extent);
    outlineWindow->SetLevel(DrawLevel::BoardOutline);
    // A blended copy of the board's descriptor: it still shares the board's texture.
    OrvaneEngine::ShaderDescriptor coverDescriptor(*levelData->backgroundShader);
    coverDescriptor.SetFlags(OrvaneEngine::ShaderDescriptor::Blended);
    coverDescriptor.SetBlendFactor(0, 4);
    coverDescriptor.SetBlendFactor(1, 5);
    // Made without FlagShown: the cover stays hidden until Update sees a fade below 1.
    coverWindow =
        guiManager->CreateTexturedWindow(GUIWindow::FlagColored, corner, size, &coverDescriptor, container, extent);
    coverWindow->SetColor(levelData->boardColor);
    coverWindow->SetLevel(DrawLevel::BoardCover);

    // Flags 0 leave the completion window hidden until UpdateCompletion shows it.
    completionWindow = guiManager->CreateWindow(0, corner, Vector2(1.0f, 1.0f), gameData->levelComplete, container);
    if (levelData->pictureShader != nullptr)
        completionWindow->SetShader(*levelData->pictureShader);
    completionWindow->SetLevel(DrawLevel::BoardCompletion);
    completionModel = completionWindow->model;
    if (completionModel != nullptr)
        completionAnimation = completionModel->GetAnimationControl();

    if (gameData->levelCompleteEffect != nullptr)
    {
        completionEffect = particleSystemManager->CloneParticleSystem(gameData->levelCompleteEffect);
        completionEffect->looping = 0;
        if (OrvaneEngine::Model* model = completionEffect->GetModel())
        {
            model->SetFlags(OrvaneEngine::Model::FlagFixedDepth);
            // The effect's depth is set just below the completion model's, or the window's when it
            // has no model.
            model->depth = (completionModel != nullptr ? completionModel->depth : completionWindow->depth) - 0.001f;
        }
        completionEffect->SetVisible(false);
        completionEffect->emitterKind = 1;
    }

    boardBox.SetBox(OrvaneEngine::Vector3(BoardCorner, BoardCorner, 0.0f),
                    OrvaneEngine::Vector3(BoardCorner + w, BoardCorner + h, 0.0f));

    std::vector<std::unique_ptr<PuzzleElement>> made;
    // Every window and the effect already exist here, so a throw from making the places must
    // release them.
    try
    {
        made = PuzzleElement::MakeAll(engine, soundController, gameData, levelData, false, placesWindow);
        places.reserve(made.size());
        candidates.reserve(made.size());
    }
    catch (...)
    {
        // The destructor does not run for a board that was never made.
        ReleaseParts();
        throw;
    }
    // MakeAll must give one element per entry of levelData->pieces, since each takes that entry's
    // centre.
    for (std::uint32_t i = 0; i < made.size(); ++i)
    {
        made[i]->SetPosition(levelData->pieces[i].centre);
        // The reserve above keeps push_back from reallocating, so nothing can throw between
        // release and the push.
        places.push_back(made[i].release());
    }
}

Puzzle::~Puzzle()
{
    // The places go first, while placesWindow, the window they were made in, still exists.
    OrvaneEngine::DeleteAllAndClear(places);
    ReleaseParts();
}

void Puzzle::ReleaseParts()
{
    // The places window is a child of the board window and is released before it.
    guiManager->ReleaseWindow(placesWindow);
    guiManager->ReleaseWindow(boardWindow);
    guiManager->ReleaseWindow(outlineWindow);
    guiManager->ReleaseWindow(coverWindow);
    guiManager->ReleaseWindow(completionWindow);
    if (completionEffect != nullptr)
        particleSystemManager->DeleteParticleSystem(completionEffect);
}

std::uint32_t Puzzle::PieceCount() const
{
    return static_cast<std::uint32_t>(levelData->pieces.size());
}

bool Puzzle::AreAllPlaced() const
{
    return placedCount == PieceCount();
}

bool Puzzle::HasRunnableCompletion() const
{
    // A single frame or a zero speed counts as no animation, and the outline fade alone ends the
    // level.
    return completionAnimation != nullptr && completionAnimation->GetFrameCount() > 1 &&
           completionAnimation->speed != 0.0f;
}

bool Puzzle::IsComplete() const
{
    if (!AreAllPlaced())
        return false;
    // Without an animation to run, the outline's fading out ends the level.
    if (!HasRunnableCompletion())
        return !IsShown(outlineWindow);
    // UpdateCompletion holds time at 0 until it calls Play, so a positive time with playing
    // stopped means the animation has run out.
    return !completionAnimation->IsPlaying() && completionAnimation->time > 0.0001f;
}

Vector2 Puzzle::PlacePoint(std::uint32_t index) const
{
    const Vector2 origin = placesWindow->GetAbsolutePosition();
    const Vector2& at = places[index]->GetPosition();
    return Vector2(origin.x + at.x, origin.y + at.y);
}

Vector2 Puzzle::TextPoint(const PuzzleElement& place) const
{
    // Uses the board's own position, not its absolute one, giving a point in the board's parent's
    // coordinates.
    return Vector2(boardWindow->position.x + place.GetPosition().x, boardWindow->position.y + place.GetPosition().y);
}

void Puzzle::Update(bool paused, float fade)
{
    // A fade below 1 slows all board timing in step with it.
    const float dt = timerManager->frameTime * fade;
    if (fade >= 1.0f - 0.0001f)
    {
        Show(coverWindow, false);
    }
    else
    {
        Show(coverWindow, true);
        Color color = coverWindow->GetColor();
        // Fade 0.25 gives a cover alpha of 0.75; the clamp keeps fades outside 0..1 in range.
        color.a = std::clamp(1.0f - fade, 0.0f, 1.0f);
        coverWindow->SetColor(color);
    }
    timeSinceLastPlacement += dt;
    // Pending magnet or tip requests reach HandleRequest without a click, but never while paused.
    if (!paused && (controls->IsKeyPressed("MOUSE1") || magnetFlag || tipFlag))
        HandleRequest();
    // Once every piece is placed, the level track is started again on any frame it is not playing.
    if (AreAllPlaced() &&
        soundController->GetMusicState(GameMusic::LevelChannel) != GameFramework::SoundController::Playing)
        soundController->PlayMusic(GameMusic::LevelChannel, GameMusic::LevelTrack, true, GameMusic::LevelEndFadeInRate);
    UpdateCursor(paused, fade);
    for (PuzzleElement* place : places)
        place->Update(paused, fade);
    UpdateCompletion(dt);
    SpawnBonus(dt);
}

void Puzzle::UpdateCursor(bool paused, float fade)
{
    const PuzzleElement* carried = loosePieces->GetCarriedPiece();
    if (carried == nullptr)
    {
        // A magnet that is only pending survives an empty hand; only an active one is cleared,
        // with its flag.
        if (magnetActive)
        {
            magnetFlag = false;
            magnetActive = false;
        }
        for (PuzzleElement* place : places)
        {
            place->StopTipHighlight();
            place->StopMagnetHighlight();
            place->SetMagnetTarget(nullptr);
        }
        for (PuzzleElement* piece : loosePieces->GetPieces())
            piece->SetMagnetTarget(nullptr);
        gameCursor->SetCursorKind(EmptyHandCursorKind(tipFlag, magnetFlag));
        return;
    }
    // The carried-piece cursor is left as it is while paused or fading.
    if (paused || fade <= 1.0f - 0.0001f)
        return;
    bool anyTip = false;
    for (const PuzzleElement* place : places)
        anyTip = anyTip || place->IsTipHighlightRunning();
    gameCursor->SetCursorKind(CarryingCursorKind(gameCursor->GetCursorKind(), anyTip, magnetFlag));
}

void Puzzle::UpdateCompletion(float dt)
{
    // Runs from the last placement until the outline is hidden; after that this returns at once.
    if (!AreAllPlaced() || !IsShown(outlineWindow))
        return;
    // Stored alpha falls by dt each frame, so from 1 the outline takes one second of faded time to
    // go.
    outlineAlpha -= dt;
    Show(completionWindow, true);
    if (completionAnimation != nullptr)
    {
        completionAnimation->repeat = false;
        // Held at time 0 every frame of the fade, so the animation starts from its first frame
        // when played.
        completionAnimation->time = 0.0f;
    }
    Show(boardWindow, false);
    // The small tolerance lets the last step end the fade even when it leaves a tiny positive
    // alpha.
    if (outlineAlpha <= 0.0001f)
    {
        Show(outlineWindow, false);
        if (completionAnimation != nullptr)
            completionAnimation->Play();
        if (completionEffect != nullptr)
        {
            completionEffect->SetVisible(true);
            completionEffect->cycleTime = 0.0f;
            completionEffect->emitting = 1;
        }
        return;
    }
    Color color = outlineWindow->GetColor();
    color.a = outlineAlpha;
    outlineWindow->SetColor(color);
}

void Puzzle::SpawnBonus(float dt)
{
    bonusTime += dt;
    const auto& train = track->GetTrainPieces();
    // The interval depends on how many pieces ride the train and on relax mode.
    if (!(bonusTime > BonusInterval(static_cast<std::uint32_t>(train.size()), relax)))
        return;
    candidates.clear();
    for (const PuzzleElement* piece : train)
    {
        const std::uint32_t index = piece->GetIndex();
        // Train pieces and places share indices; only a normal place without a bonus may get one.
        if (places[index]->GetState() == PlaceState::Normal && bonuses->FindBonus(index) == nullptr)
            candidates.push_back(index);
    }
    if (!candidates.empty())
    {
        // One candidate drawn at random; if none, no bonus this time.
        const std::uint32_t index =
            candidates[OrvaneEngine::RandomIndex(static_cast<std::uint32_t>(candidates.size()))];
        const Vector2 origin = boardWindow->GetAbsolutePosition();
        const Vector2& at = places[index]->GetPosition();
        // The bonus goes at the place's point in the board's absolute coordinates.
        bonuses->CreateBonus(index, Vector2(origin.x + at.x, origin.y + at.y));
    }
    // The timer restarts whether or not a bonus was made.
    bonusTime = 0.0f;
}

} // namespace Mirabel
