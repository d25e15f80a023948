/*
 * A cart model in a coloured window that starts hidden, with its model centred on a point.
 * Position and scale are stored and reapplied together through PlaceModel, so either setter leaves
 * the other as it was. Alpha and visibility go straight to the window.
 */
#include "game/level/Carriage.h"

#include "engine/Engine.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "game/data/DrawLevels.h"
#include "game/data/GameData.h"
#include "game/level/CentredModel.h"

namespace Mirabel
{

Carriage::Carriage(OrvaneEngine::Engine* engine_, GameData* gameData_, OrvaneEngine::GUIWindow* parent)
    : engine(engine_), guiManager(engine_->guiManager.get()), gameData(gameData_)
{
    // Without FlagShown the carriage stays hidden until SetVisible(true).
    window = guiManager->CreateWindow(OrvaneEngine::GUIWindow::FlagColored, OrvaneEngine::Vector2(0.0f, 0.0f),
                                      OrvaneEngine::Vector2(1.0f, 1.0f), gameData->carriage, parent);
    window->SetLevel(DrawLevel::Carriage);
    window->autoFit = false;
    model = window->model;
    if (model != nullptr)
    {
        base = CentredBase(*model);
        PlaceModel();
    }
}

Carriage::~Carriage()
{
    guiManager->ReleaseWindow(window);
}

void Carriage::SetPosition(const OrvaneEngine::Vector2& point)
{
    position = point;
    PlaceModel();
}

void Carriage::SetScale(float s)
{
    scale = s;
    PlaceModel();
}

void Carriage::SetAlpha(float alpha)
{
    // The colour is white with the given alpha, so only the transparency changes.
    window->SetColor(OrvaneEngine::Color(1.0f, 1.0f, 1.0f, alpha));
}

void Carriage::SetVisible(bool visible)
{
    if (visible)
        window->SetFlags(OrvaneEngine::GUIWindow::FlagShown);
    else
        window->ClearFlags(OrvaneEngine::GUIWindow::FlagShown);
}

bool Carriage::IsVisible() const
{
    return (window->flags & OrvaneEngine::GUIWindow::FlagShown) != 0;
}

void Carriage::PlaceModel()
{
    // Without a model the position and scale are still stored; they just place nothing.
    if (model != nullptr)
        PlaceCentred(*model, base, position, scale);
}

} // namespace Mirabel
