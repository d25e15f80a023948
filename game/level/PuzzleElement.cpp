/*
 * Implements one puzzle piece as a textured GUI window, in one of two roles chosen at
 * construction. A loose piece has a shadow and is moved, taken and hidden by the track code. A
 * board place is drawn by its index, starts in the level's initial state, and can show tip and
 * magnet highlights plus a tip particle effect. SetPosition and SetScale both re-run Layout, which
 * centres the window and its shadow on the position. Update each frame either restyles a loose
 * piece for its taken state or fades the board highlights and the unblock flash, all scaled by
 * fade.
 */
#include "game/level/PuzzleElement.h"

#include "engine/Engine.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "game/data/DrawLevels.h"
#include "game/data/GameData.h"
#include "game/data/GameLogicData.h"
#include "game/data/GameSounds.h"
#include "game/data/PuzzleLayout.h"
#include "game/data/SceneHelpers.h"
#include "game/level/LevelSoundSwitch.h"

#include <algorithm>

namespace Mirabel
{
namespace
{

using scene::Show;

using OrvaneEngine::Color;
using OrvaneEngine::GUIWindow;
using OrvaneEngine::Vector2;

// Replaces only the alpha and keeps the window's colour.
void SetAlpha(GUIWindow* window, float alpha)
{
    Color color = window->GetColor();
    color.a = alpha;
    window->SetColor(color);
}

} // namespace

// Each piece reads its texture, size and neighbours from levelData at its index, so index must be
// valid for levelData->pieces.
PuzzleElement::PuzzleElement(OrvaneEngine::Engine* engine_, GameFramework::SoundController* soundController_,
                             GameData* gameData_, GameLogicData* levelData_, std::uint32_t index_, bool loose_,
                             GUIWindow* parent)
    : engine(engine_), timerManager(engine_->timerManager.get()),
      particleSystemManager(engine_->particleSystemManager.get()), guiManager(engine_->guiManager.get()),
      soundController(soundController_), gameData(gameData_), levelData(levelData_), index(index_), loose(loose_)
{
    const Vector2 size = GetBaseSize();
    const Vector2 corner(-size.x / 2.0f, -size.y / 2.0f);
    const std::string& name = levelData->pieces[index].textureName;
    window = levelData->texturePack->GetTexture(name, GUIWindow::FlagColored, corner, size, parent);
    if (loose)
    {
        // The shadow uses the same texture tinted black at 0.3 alpha. Only loose pieces get one,
        // and UpdateLoose relies on it.
        shadow = levelData->texturePack->GetTexture(name, GUIWindow::FlagColored, corner, size, parent);
        shadow->SetColor(Color(0.0f, 0.0f, 0.0f, 0.3f));
        window->SetLevel(DrawLevel::LoosePiece);
        shadow->SetLevel(DrawLevel::LoosePieceShadow);
    }
    else
    {
        window->SetLevel(DrawLevel::BoardPlace(index));
        state = levelData->pieces[index].initialState;
    }
    neighbours = levelData->pieces[index].neighbours;
    // A blocked board place is shown from the start as a dark, nearly opaque cover.
    if (!loose && state == PlaceState::Blocked)
    {
        Show(window, true);
        window->SetColor(Color(0.1f, 0.1f, 0.1f, 0.9f));
    }
}

// Releases both windows and the tip effect this piece created.
PuzzleElement::~PuzzleElement()
{
    guiManager->ReleaseWindow(window);
    if (shadow != nullptr)
        guiManager->ReleaseWindow(shadow);
    if (tipEffect != nullptr)
        particleSystemManager->DeleteParticleSystem(tipEffect);
}

// Builds one piece per entry in levelData->pieces, with index i matching the entry.
std::vector<std::unique_ptr<PuzzleElement>> PuzzleElement::MakeAll(OrvaneEngine::Engine* engine,
                                                                   GameFramework::SoundController* soundController,
                                                                   GameData* gameData, GameLogicData* levelData,
                                                                   bool loose, GUIWindow* parent)
{
    const auto count = static_cast<std::uint32_t>(levelData->pieces.size());
    std::vector<std::unique_ptr<PuzzleElement>> made;
    made.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        made.push_back(std::make_unique<PuzzleElement>(engine, soundController, gameData, levelData, i, loose, parent));
    return made;
}

Vector2 PuzzleElement::GetBaseSize() const
{
    return levelData->pieces[index].size;
}

void PuzzleElement::Layout()
{
    const Vector2 base = GetBaseSize();
    const Vector2 size(base.x * scale, base.y * scale);
    window->size = size;
    window->position = Vector2(position.x - size.x / 2.0f, position.y - size.y / 2.0f);
    if (shadow != nullptr)
    {
        const Vector2 offset = ShadowOffset(scale);
        shadow->size = size;
        shadow->position = Vector2(window->position.x + offset.x, window->position.y + offset.y);
    }
}

void PuzzleElement::SetPosition(const Vector2& point)
{
    position = point;
    Layout();
}

void PuzzleElement::SetScale(float s)
{
    scale = s;
    Layout();
}

Vector2 PuzzleElement::GetSize() const
{
    return window->size;
}

bool PuzzleElement::IsVisible() const
{
    return (window->flags & GUIWindow::FlagShown) != 0;
}

void PuzzleElement::SetVisible(bool visible)
{
    Show(window, visible);
    Show(shadow, visible);
    // Showing a piece resets it to opaque white and clears any flash, highlights and tip emission.
    filled = visible;
    if (!visible)
        return;
    window->SetColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    flashRunning = false;
    tip = Highlight{};
    magnet = Highlight{};
    StopTipEffect();
}

bool PuzzleElement::HitTest(const Vector2& point) const
{
    // Tests against the window's absolute position, so a parent's offset is included.
    return IsInsideRect(window->GetAbsolutePosition(), window->size, point);
}

void PuzzleElement::SetState(std::uint32_t newState)
{
    // Only the change from blocked to normal starts the unblock flash.
    if (state == PlaceState::Blocked && newState == PlaceState::Normal)
    {
        flashRunning = true;
        flashTime = 0.0f;
    }
    state = newState;
}

void PuzzleElement::StartTipHighlight()
{
    if (loose)
        return;
    // Tip highlights apply only to board places. A normal place is shown in the tip colour at
    // alpha 0 so PulseHighlight can fade it in.
    tip = Highlight{true, false, 0.0f};
    if (state == PlaceState::Normal)
    {
        Show(window, true);
        Color color = levelData->tipColor;
        color.a = 0.0f;
        window->SetColor(color);
    }
    // The effect is cloned once per piece and reused on later tips. Its emitter points are the
    // piece's sample points moved by the parent window's position.
    if (tipEffect == nullptr && gameData->tipEffect != nullptr)
    {
        tipEffect = particleSystemManager->CloneParticleSystem(gameData->tipEffect);
        if (OrvaneEngine::Model* model = tipEffect->GetModel())
        {
            model->SetFlags(OrvaneEngine::Model::FlagFixedDepth);
            model->depth = window->depth - 0.001f;
        }
        tipEffect->emitterKind = 2;
        const Vector2 origin = window->GetParentPosition();
        tipEffect->emitterPoints.clear();
        for (const Vector2& p : levelData->pieces[index].samplePoints)
            tipEffect->emitterPoints.emplace_back(p.x + origin.x, p.y + origin.y, 0.0f);
    }
    if (tipEffect != nullptr)
    {
        tipEffect->SetVisible(true);
        tipEffect->looping = 1;
        tipEffect->cycleTime = 0.0f;
        tipEffect->emitting = 1;
    }
}

void PuzzleElement::StopTipHighlight()
{
    // Marks the highlight as ending; PulseHighlight carries out the fade-out.
    if (!loose && tip.running)
        tip.ending = true;
}

void PuzzleElement::StartMagnetHighlight()
{
    // Magnet highlights apply only to normal board places.
    if (loose || state != PlaceState::Normal)
        return;
    magnet = Highlight{true, false, 0.0f};
    Show(window, true);
    Color color = levelData->tipColor;
    color.a = 0.0f;
    window->SetColor(color);
}

void PuzzleElement::StopMagnetHighlight()
{
    if (!loose && magnet.running)
        magnet.ending = true;
}

void PuzzleElement::StopTipEffect()
{
    if (tipEffect != nullptr)
        tipEffect->emitting = 0;
}

void PuzzleElement::PulseHighlight(Highlight& highlight, float step, bool withEffect)
{
    if (!highlight.running)
        return;
    // An ending tip stops its particle emission but still fades through StepHighlight.
    if (withEffect && highlight.ending)
        StopTipEffect();
    SetAlpha(window, StepHighlight(highlight, window->GetColor().a, step));
}

void PuzzleElement::UpdateLoose(float fade)
{
    // A taken piece and its shadow move to the carried draw levels, and both fade with fade.
    window->SetLevel(taken ? DrawLevel::CarriedPiece : DrawLevel::LoosePiece);
    shadow->SetLevel(taken ? DrawLevel::CarriedPieceShadow : DrawLevel::LoosePieceShadow);
    window->SetColor(Color(1.0f, 1.0f, 1.0f, fade));
    shadow->SetColor(Color(0.0f, 0.0f, 0.0f, 0.3f * fade));
}

void PuzzleElement::UpdateNormalPlace(bool paused, float fade)
{
    // Highlights advance at 1.5 times frame time, slowed by fade.
    const float step = timerManager->frameTime * 1.5f * fade;
    PulseHighlight(tip, step, true);
    // The bonus tip sound loops only while a tip runs and the game is not paused.
    if (!tip.running || paused)
        EndSoundLoop(*soundController, GameSound::BonusTip);
    else
        LoopSoundIfIdle(*soundController, GameSound::BonusTip);
    PulseHighlight(magnet, step, false);
}

void PuzzleElement::Update(bool paused, float fade)
{
    if (loose)
    {
        UpdateLoose(fade);
        return;
    }
    const float dt = timerManager->frameTime;
    if (state == PlaceState::Normal)
        UpdateNormalPlace(paused, fade);
    else if (tip.running)
    {
        tip.time += dt * fade;
        if (tip.time > 2.5f)
            StopTipEffect();
    }
    if (flashRunning)
    {
        bool done = false;
        const float alpha = StepFlash(flashTime, dt * fade, done);
        // When the flash finishes the window is hidden, leaving the place uncovered.
        if (done)
        {
            flashRunning = false;
            Show(window, false);
        }
        SetAlpha(window, alpha);
    }
}

} // namespace Mirabel
