/*
 * One clickable element of the stage map: a model window, a shadow copy drawn one level below and
 * shifted, and a button sized to the model. The double-click detecter watches that button.
 * SetState picks the model's frame through GUIModelFrame and enables or disables the button. Lock,
 * SetVisible and UpdateHighlight decide whether the button responds and whether the model shows
 * highlighted. SetCheckPointModel swaps the model by rebuilding both windows while the button,
 * shown flag and colours are carried over.
 */
#include "game/menus/GUIMapElement.h"

#include "engine/Engine.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "game/controls/GUIControl.h"
#include "game/data/GameData.h"
#include "game/data/MapFile.h"
#include "game/menus/GUIModelFrame.h"
#include "tools/GUIDoubleClickDetecter.h"

namespace Mirabel
{

using namespace OrvaneEngine;

GUIMapElement::GUIMapElement(Engine* engine, GameData* gameDataIn, GameTools::GUIDoubleClickDetecter* detecterIn,
                             std::uint32_t typeIn, const Matrix4& matrixIn, std::uint32_t stageIn,
                             std::uint32_t indexIn, GUIWindow* parentIn)
    : type(typeIn), stage(stageIn), index(indexIn), guiManager(engine->guiManager.get()), gameData(gameDataIn),
      detecter(detecterIn), parent(parentIn), matrix(matrixIn)
{
    // The windows come first, because the button is a child of modelWindow and takes its position
    // and size from that window's model.
    CreateWindows(ModelOfType());
    button = guiManager->CreateButton(0, GUIControl::GetModelPosition(modelWindow->model),
                                      GUIControl::GetModelSize(modelWindow->model), nullptr, modelWindow);
    // Registered so double clicks on this button can be detected; the destructor removes it again.
    detecter->AddWindow(button);
}

GUIMapElement::~GUIMapElement()
{
    // Removed from the detecter before release. The button is released before the windows it is
    // parented to.
    detecter->RemoveWindow(button);
    guiManager->ReleaseWindow(button);
    guiManager->ReleaseWindow(shadowWindow);
    guiManager->ReleaseWindow(modelWindow);
}

const Model* GUIMapElement::ModelOfType() const
{
    switch (type)
    {
    case MapFile::TypeStart:
        return gameData->mapStart;
    case MapFile::TypeFinish:
        return gameData->mapFinish;
    case MapFile::TypeCheckPoint:
        return gameData->mapCheckPoint;
    default:
        // Any other type, including path segments, uses the path model.
        return gameData->mapPath;
    }
}

GUIWindow* GUIMapElement::CreateModelWindow(const Model* model, const Matrix4& at, std::int32_t level)
{
    GUIWindow* window =
        guiManager->CreateWindow(GUIWindow::FlagColored, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), model, parent);
    // Through SetLevel, so the depth follows the level: the shadow and the
    // model otherwise share one depth, and which covers the other follows
    // the manager's slot order, which every rebuild of the pair swaps.
    window->SetLevel(level);
    window->autoFit = false;
    // A window built without a model keeps no matrix.
    if (window->model != nullptr)
    {
        window->model->worldMatrix = at;
        window->model->boundingVolume.SetMatrix(at);
    }
    return window;
}

void GUIMapElement::CreateWindows(const Model* model)
{
    // The model sits at level 2 and its shadow at level 1, so the shadow draws beneath it.
    modelWindow = CreateModelWindow(model, matrix, 2);
    Matrix4 shift;
    // The shadow uses the element's matrix combined with a translation of 2 in x and −2 in y.
    Matrix4::Translation(shift, Vector3(2.0f, -2.0f, 0.0f));
    shadowWindow = CreateModelWindow(model, shift.Multiply(matrix), 1);
    GUIModelFrame::Set(shadowWindow, ShadowFrame);
}

void GUIMapElement::SetState(std::uint32_t stateIn)
{
    state = stateIn;
    GUIModelFrame::Set(modelWindow, state);
    // A locked element keeps its button disabled whatever the state. Only states below
    // StateUnavailable are clickable.
    if (!locked)
        button->SetEnabled(state < StateUnavailable);
    // Unavailable states keep their current alpha; every other state is drawn fully opaque again.
    if (state < StateUnavailable)
        SetAlpha(1.0f);
}

void GUIMapElement::SetVisible(bool visible)
{
    if (!visible)
    {
        modelWindow->ClearFlags(GUIWindow::FlagShown);
        shadowWindow->ClearFlags(GUIWindow::FlagShown);
        button->ClearFlags(GUIWindow::FlagShown);
        return;
    }
    modelWindow->SetFlags(GUIWindow::FlagShown);
    shadowWindow->SetFlags(GUIWindow::FlagShown);
    button->SetFlags(GUIWindow::FlagShown);
    // Showing an element also lifts any lock and re-enables its button, even when its state is
    // unavailable.
    locked = false;
    button->SetEnabled(true);
}

void GUIMapElement::SetAlpha(float alpha)
{
    const Color colour(1.0f, 1.0f, 1.0f, alpha);
    modelWindow->SetColor(colour);
    shadowWindow->SetColor(colour);
}

void GUIMapElement::Lock()
{
    locked = true;
    button->SetEnabled(false);
}

void GUIMapElement::UpdateHighlight(bool hoverAllowed)
{
    highlighted = false;
    // The current and unavailable states never highlight, and highlighted stays false for them.
    if (state == StateCurrent || state == StateUnavailable)
        return;
    if (button->hovered && !locked && hoverAllowed)
    {
        GUIModelFrame::Set(modelWindow, StateHighlighted);
        highlighted = true;
    }
    else
        GUIModelFrame::Set(modelWindow, state);
}

void GUIMapElement::SetCheckPointModel(bool on)
{
    if (on != checkPointLook)
    {
        // Shown flag and colours are saved before the release, because the rebuilt windows start
        // with their own defaults.
        const bool shown = (modelWindow->flags & GUIWindow::FlagShown) != 0;
        const Color colour = modelWindow->GetColor();
        const Color shadowColour = shadowWindow->GetColor();
        // The button outlives the windows: a released parent would leave it a
        // root window, shown and clickable over every later screen.
        button->SetParent(parent);
        guiManager->ReleaseWindow(shadowWindow);
        guiManager->ReleaseWindow(modelWindow);
        CreateWindows(on ? gameData->mapPathCheckPoint : gameData->mapPath);
        button->SetParent(modelWindow);
        GUIModelFrame::Set(modelWindow, state);
        if (shown)
        {
            modelWindow->SetFlags(GUIWindow::FlagShown);
            shadowWindow->SetFlags(GUIWindow::FlagShown);
        }
        modelWindow->SetColor(colour);
        shadowWindow->SetColor(shadowColour);
    }
    // Recorded even when nothing changed, so calling twice with the same value rebuilds only once.
    checkPointLook = on;
}

bool GUIMapElement::IsVisible() const
{
    return modelWindow->visible;
}

bool GUIMapElement::IsClicked() const
{
    return button->clicked;
}

bool GUIMapElement::IsDoubleClicked() const
{
    // A locked element still takes a double click if it is the current one. An unavailable element
    // never does.
    return (!locked || state == StateCurrent) && state != StateUnavailable && detecter->IsDoubleClick() &&
           detecter->GetWindow() == button;
}

} // namespace Mirabel
