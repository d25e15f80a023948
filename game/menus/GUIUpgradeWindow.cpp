/*
 * Runs the show-place screen from two pieces of state: the active flag and the text window's
 * visibility. Show arms the screen. Update waits for the menu manager's tokenFree, then starts the
 * menu fade-out and shows the hint window. While active, the hint fades in from HintStart, and a
 * key press after IgnoreInput starts the fade back and clears active. Once that fade finishes with
 * the window still visible, result becomes Back. Hide hides the window and disarms the screen.
 */
#include "game/menus/GUIUpgradeWindow.h"

#include "engine/Engine.h"
#include "engine/core/Controls.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "game/menus/GUIMenuWindowManager.h"
#include "game/menus/GameScreenCodes.h"

#include <algorithm>

namespace Mirabel
{

using namespace OrvaneEngine;

GUIUpgradeWindow::GUIUpgradeWindow(Engine* engine, GUIMenuWindowManager* menuWindowManager, GUIWindow* parent)
    : engine(engine), timerManager(engine->timerManager.get()), controls(engine->controls.get()),
      guiManager(engine->guiManager.get()), menuWindowManager(menuWindowManager)
{
    // A hidden window 800 wide, used only to draw the hint text.
    textWindow = guiManager->CreateWindow(0, Vector2(0.0f, 0.0f), Vector2(800.0f, 0.0f), nullptr, parent);
}

GUIUpgradeWindow::~GUIUpgradeWindow()
{
    guiManager->ReleaseWindow(textWindow);
}

void GUIUpgradeWindow::Show()
{
    active = 1;
    timer = 0.0f;
    result = 0;
}

void GUIUpgradeWindow::Hide()
{
    textWindow->ClearFlags(GUIWindow::FlagShown);
    active = 0;
    timer = 0.0f;
}

void GUIUpgradeWindow::Update()
{
    result = 0;
    if (textWindow->visible)
    {
        // Back comes only after the press has cleared active and the fade-in has finished.
        if (active == 0 && menuWindowManager->IsFadeFinished())
            result = ScreenResult::Back;
    }
    else if (active != 0 && menuWindowManager->tokenFree != 0)
    {
        menuWindowManager->StartFadeOut();
        textWindow->SetFlags(GUIWindow::FlagShown);
    }
    if (!textWindow->visible)
        return;

    timer += timerManager->frameTime;
    float alpha = 0.0f;
    if (active != 0)
    {
        // Texts are cleared only once the fade-out has finished.
        if (menuWindowManager->IsFadeFinished())
            menuWindowManager->ClearText();
        // For example, timer 3.0 gives alpha 0.5.
        alpha = std::clamp(timer - HintStart, 0.0f, 1.0f);
        if (controls->AnyKeyPressed() && timer > IgnoreInput)
        {
            menuWindowManager->StartFadeIn();
            active = 0;
        }
    }
    textWindow->AddTextByKey(1, 1, Vector2(0.0f, 12.0f), Color(1.0f, 1.0f, 1.0f, alpha), "HIT_MOUSE_BUTTON_TO_CONTINUE",
                             -1, 0.0f, -1.0f);
}

} // namespace Mirabel
