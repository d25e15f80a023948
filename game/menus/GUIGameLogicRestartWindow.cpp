/*
 * Shows a small yes/cancel dialog that asks whether to restart the level, built like the menu-exit
 * question. Cancel answers LevelMenu at once. YES starts GUIFadeBackClose, and PlayLevel comes
 * only from the Update in which GUIFadeBackClose::Ended reports the fade over. Show clears
 * closing. Hide skips SetOpen(false) while closing is set and then clears it, so each Show starts
 * with no fade under way.
 */
#include "game/menus/GUIGameLogicRestartWindow.h"

#include "engine/gui/GUIWindow.h"
#include "game/controls/GUIControl.h"
#include "game/data/GameData.h"
#include "game/menus/GUIDialogTexts.h"
#include "game/menus/GUIFadeBackClose.h"
#include "game/menus/GUIMenuButtons.h"
#include "game/menus/GameScreenCodes.h"

namespace Mirabel
{

using namespace OrvaneEngine;

GUIGameLogicRestartWindow::GUIGameLogicRestartWindow(Engine* engine, GameFramework::SoundController* soundController,
                                                     GameData* gameData, GUIMenuWindowManager* menuWindowManager,
                                                     GUIWindow* parent)
    : GUIGameLogicRestartWindowBase(engine),
      GUIMenuWindow(engine, soundController, gameData, menuWindowManager, SmallFrame, parent)
{
    const GUIMenuButtons::Models models = GUIMenuButtons::Big(*gameData);
    yesControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->smallWindowButtons[1], models);
    cancelControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->smallWindowButtons[0], models);
    SetTitle("GAME_LOGIC_RESTART_TITLE");
}

GUIGameLogicRestartWindow::~GUIGameLogicRestartWindow() = default;

void GUIGameLogicRestartWindow::Show()
{
    GUIGameLogicRestartWindowBase::Show();
    SetOpen(true);
    closing = 0;
}

void GUIGameLogicRestartWindow::Hide()
{
    GUIGameLogicRestartWindowBase::Hide();
    // After a confirmation the frame has closed already.
    if (closing != 0)
        closing = 0;
    else
        SetOpen(false);
}

void GUIGameLogicRestartWindow::Update()
{
    GUIGameLogicRestartWindowBase::Update();
    GUIMenuWindow::Update();
    // This test comes before the visibility check, so the end of the fade is seen even with the
    // frame closed.
    if (GUIFadeBackClose::Ended(*this, *menuWindowManager, closing))
        result = ScreenResult::PlayLevel;
    if (frameWindow == nullptr || !frameWindow->visible)
        return;
    if (GUIMenuButtons::Clicked(*this, *yesControl))
    {
        GUIFadeBackClose::Start(*this, *menuWindowManager, closing);
    }
    if (GUIMenuButtons::Clicked(*this, *cancelControl))
        result = ScreenResult::LevelMenu;
    // Draws two text lines, one fewer than the exit questions, from keys that start with
    // GAME_LOGIC_RESTART_TEXT_.
    GUIDialogTexts::Lines(*this, "GAME_LOGIC_RESTART_TEXT_", 2, 120.0f);
    GUIMenuButtons::Label(*this, *yesControl, "YES");
    GUIMenuButtons::Label(*this, *cancelControl, "CANCEL");
}

} // namespace Mirabel
