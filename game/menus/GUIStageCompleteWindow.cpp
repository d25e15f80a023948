/*
 * Shows nothing of its own: Show arms a one-byte flag, the next Update sets the result to
 * PlayLevel and disarms it, and Hide disarms it too. Every later Update runs only the base until
 * the next Show.
 */
#include "game/menus/GUIStageCompleteWindow.h"

#include "framework/LevelManagerBase.h"
#include "game/menus/GUIBackgroundWindow.h"
#include "game/menus/GameScreenCodes.h"

namespace Mirabel
{

GUIStageCompleteWindow::GUIStageCompleteWindow(OrvaneEngine::Engine* engine,
                                               GameFramework::LevelManagerBase* levelManager,
                                               GUIBackgroundWindow* backgroundIn)
    : GUIStageCompleteWindowBase(engine, levelManager), background(backgroundIn)
{
}

GUIStageCompleteWindow::~GUIStageCompleteWindow() = default;

void GUIStageCompleteWindow::Show(GameFramework::LevelRecord* levelRecord)
{
    GUIStageCompleteWindowBase::Show(levelRecord);
    armed = 1;
}

void GUIStageCompleteWindow::Hide()
{
    GUIStageCompleteWindowBase::Hide();
    armed = 0;
}

void GUIStageCompleteWindow::Update()
{
    GUIStageCompleteWindowBase::Update();
    if (armed == 0)
        return;
    // stageIndex and levelIndex come from the base; a null background only skips the unicorn step,
    // and the level still plays.
    if (levelManager->IsLastLevel(stageIndex, levelIndex) && background != nullptr)
        background->SetUnicornEnabled(false);
    result = ScreenResult::PlayLevel;
    armed = 0;
}

} // namespace Mirabel
