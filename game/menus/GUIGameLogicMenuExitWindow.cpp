/*
 * Shows a small yes/cancel dialog that asks whether to leave the level for the main menu. Cancel
 * answers LevelMenu at once. OK starts GUIFadeBackClose, which tracks its progress in closing. The
 * answer Back comes only from the Update in which GUIFadeBackClose::Ended reports the end. Hide
 * leaves the frame alone while closing is set, and either way closing is 0 afterward for the next
 * Show.
 */
#include "game/menus/GUIGameLogicMenuExitWindow.h"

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

GUIGameLogicMenuExitWindow::GUIGameLogicMenuExitWindow(Engine* engine, GameFramework::SoundController* soundController,
                                                       GameData* gameData, GUIMenuWindowManager* menuWindowManager,
                                                       GUIWindow* parent)
    : GUIGameLogicMenuExitWindowBase(engine),
      GUIMenuWindow(engine, soundController, gameData, menuWindowManager, SmallFrame, parent)
{
    const GUIMenuButtons::Models models = GUIMenuButtons::Big(*gameData);
    okControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->smallWindowButtons[1], models);
    cancelControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->smallWindowButtons[0], models);
    SetTitle("GAME_LOGIC_EXIT_TITLE");
}

GUIGameLogicMenuExitWindow::~GUIGameLogicMenuExitWindow() = default;

void GUIGameLogicMenuExitWindow::Show()
{
    GUIGameLogicMenuExitWindowBase::Show();
    SetOpen(true);
    // Every Show starts with no fade under way.
    closing = 0;
}

void GUIGameLogicMenuExitWindow::Hide()
{
    GUIGameLogicMenuExitWindowBase::Hide();
    // After a confirmation the frame has closed already.
    if (closing != 0)
        closing = 0;
    else
        SetOpen(false);
}

void GUIGameLogicMenuExitWindow::Update()
{
    GUIGameLogicMenuExitWindowBase::Update();
    GUIMenuWindow::Update();
    // This test sits ahead of the visibility check, so the end of the fade is still seen after the
    // frame has closed.
    if (GUIFadeBackClose::Ended(*this, *menuWindowManager, closing))
        result = ScreenResult::Back;
    if (frameWindow == nullptr || !frameWindow->visible)
        return;
    if (GUIMenuButtons::Clicked(*this, *okControl))
    {
        GUIFadeBackClose::Start(*this, *menuWindowManager, closing);
    }
    // Cancel needs no fade and answers in the same frame.
    if (GUIMenuButtons::Clicked(*this, *cancelControl))
        result = ScreenResult::LevelMenu;
    GUIDialogTexts::Lines(*this, "GAME_LOGIC_EXIT_TEXT_", 3, 129.0f);
    GUIMenuButtons::Label(*this, *okControl, "GAME_LOGIC_EXIT_OK");
    GUIMenuButtons::Label(*this, *cancelControl, "CANCEL");
}

} // namespace Mirabel
