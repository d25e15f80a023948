/*
 * One bonus symbol, drawn as a coloured model window under the bonus manager's container. The
 * constructor centres the model on the bonus position, fully transparent. Each Update adds the
 * faded frame time to phaseTime and takes alpha, scale and life from BonusSymbolLook. StartVanish
 * restarts that clock on the vanish curve.
 */
#include "game/level/Bonus.h"

#include "engine/Engine.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "game/data/DrawLevels.h"
#include "game/data/GameData.h"
#include "game/level/BonusRules.h"
#include "game/level/CentredModel.h"

namespace Mirabel
{

Bonus::Bonus(OrvaneEngine::Engine* engine_, GameData* gameData_, BonusKind kind_, std::uint32_t pieceIndex_,
             const OrvaneEngine::Vector2& position_, OrvaneEngine::GUIWindow* parent)
    : engine(engine_), guiManager(engine_->guiManager.get()), timerManager(engine_->timerManager.get()),
      gameData(gameData_), kind(kind_), pieceIndex(pieceIndex_), position(position_)
{
    window = guiManager->CreateWindow(OrvaneEngine::GUIWindow::FlagShown | OrvaneEngine::GUIWindow::FlagColored,
                                      OrvaneEngine::Vector2(0.0f, 0.0f), OrvaneEngine::Vector2(1.0f, 1.0f),
                                      gameData->bonusModels[BonusKindIndex(kind)], parent);
    window->SetLevel(DrawLevel::BonusSymbol);
    window->autoFit = false;
    model = window->model;
    if (model != nullptr)
    {
        base = CentredBase(*model);
        // Alpha 0 keeps the symbol unseen until the first Update starts fading it in.
        model->SetColor(OrvaneEngine::Color(1.0f, 1.0f, 1.0f, 0.0f));
        PlaceCentred(*model, base, position, 1.0f);
    }
}

Bonus::~Bonus()
{
    guiManager->ReleaseWindow(window);
}

void Bonus::Update(float fade)
{
    // fade scales the clock, so a fade of 0 freezes the symbol's life. For example, fade 0.5 over
    // a 0.02 s frame adds 0.01 s.
    phaseTime += timerManager->frameTime * fade;
    const BonusLook look = BonusSymbolLook(phaseTime, vanishing);
    alive = look.alive;
    // Without a model the bonus still ages and dies on time; it only draws nothing.
    if (model == nullptr)
        return;
    model->SetColor(OrvaneEngine::Color(1.0f, 1.0f, 1.0f, look.alpha));
    PlaceCentred(*model, base, position, look.scale);
}

void Bonus::StartVanish()
{
    // Restarting at 0 begins the one-second vanish from full alpha and scale 1.
    phaseTime = 0.0f;
    vanishing = true;
}

} // namespace Mirabel
