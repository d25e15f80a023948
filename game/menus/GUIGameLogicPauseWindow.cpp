/*
 * Shows a small framed notice over a paused level, with one button that answers ResumeLevel. Show
 * raises needsTextAreaPanel and Hide raises lowerPanelAfterClose, as the quit question does.
 * Update draws the notice text and the button label only while the frame is visible.
 */
#include "game/menus/GUIGameLogicPauseWindow.h"

#include "engine/gui/GUIWindow.h"
#include "game/controls/GUIControl.h"
#include "game/data/GameData.h"
#include "game/menus/GUIMenuButtons.h"
#include "game/menus/GameScreenCodes.h"

namespace Mirabel
{

using namespace OrvaneEngine;

GUIGameLogicPauseWindow::GUIGameLogicPauseWindow(Engine* engine, GameFramework::SoundController* soundController,
                                                 GameData* gameData, GUIMenuWindowManager* menuWindowManager,
                                                 GUIWindow* parent)
    : GUIGameLogicPauseWindowBase(engine),
      GUIMenuWindow(engine, soundController, gameData, menuWindowManager, SmallFrame, parent)
{
    // The one button takes small-window slot 0, as the single button of the closing text does.
    resumeControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->smallWindowButtons[0],
                                              GUIMenuButtons::Big(*gameData));
    SetTitle("GAME_LOGIC_PAUSED_TITLE");
}

GUIGameLogicPauseWindow::~GUIGameLogicPauseWindow() = default;

void GUIGameLogicPauseWindow::Show()
{
    GUIGameLogicPauseWindowBase::Show();
    SetOpen(true);
    needsTextAreaPanel = 1;
}

void GUIGameLogicPauseWindow::Hide()
{
    GUIGameLogicPauseWindowBase::Hide();
    SetOpen(false);
    // Raised on every Hide, whatever answer closed the notice.
    lowerPanelAfterClose = 1;
}

void GUIGameLogicPauseWindow::Update()
{
    GUIGameLogicPauseWindowBase::Update();
    GUIMenuWindow::Update();
    if (frameWindow == nullptr || !frameWindow->visible)
        return;
    if (GUIMenuButtons::Clicked(*this, *resumeControl))
        result = ScreenResult::ResumeLevel;
    frameWindow->AddTextByKey(1, GUIMenuButtons::BodyFont, Vector2(0.0f, 99.0f), color, "GAME_LOGIC_PAUSED_TEXT");
    GUIMenuButtons::Label(*this, *resumeControl, "GAME_LOGIC_PAUSED_RESUME");
}

} // namespace Mirabel
