/*
 * Shows a small framed quit question over a running level. OK answers Quit, and cancel answers
 * ResumeLevel in the same Update. Show raises needsTextAreaPanel and Hide raises
 * lowerPanelAfterClose. It shares its title, text keys and OK label with the menu-exit question;
 * only the answers differ.
 */
#include "game/menus/GUIGameLogicGameExitWindow.h"

#include "engine/gui/GUIWindow.h"
#include "game/controls/GUIControl.h"
#include "game/data/GameData.h"
#include "game/menus/GUIDialogTexts.h"
#include "game/menus/GUIMenuButtons.h"
#include "game/menus/GameScreenCodes.h"

namespace Mirabel
{

using namespace OrvaneEngine;

GUIGameLogicGameExitWindow::GUIGameLogicGameExitWindow(Engine* engine, GameFramework::SoundController* soundController,
                                                       GameData* gameData, GUIMenuWindowManager* menuWindowManager,
                                                       GUIWindow* parent)
    : GUIGameLogicGameExitWindowBase(engine),
      GUIMenuWindow(engine, soundController, gameData, menuWindowManager, SmallFrame, parent)
{
    const GUIMenuButtons::Models models = GUIMenuButtons::Big(*gameData);
    // Slot 1 holds OK and slot 0 holds cancel, the layout the menu-exit and restart questions also
    // use.
    okControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->smallWindowButtons[1], models);
    cancelControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->smallWindowButtons[0], models);
    SetTitle("GAME_LOGIC_EXIT_TITLE");
}

GUIGameLogicGameExitWindow::~GUIGameLogicGameExitWindow() = default;

void GUIGameLogicGameExitWindow::Show()
{
    GUIGameLogicGameExitWindowBase::Show();
    SetOpen(true);
    needsTextAreaPanel = 1;
}

void GUIGameLogicGameExitWindow::Hide()
{
    GUIGameLogicGameExitWindowBase::Hide();
    SetOpen(false);
    lowerPanelAfterClose = 1;
}

void GUIGameLogicGameExitWindow::Update()
{
    GUIGameLogicGameExitWindowBase::Update();
    GUIMenuWindow::Update();
    if (frameWindow == nullptr || !frameWindow->visible)
        return;
    // Both buttons are tested in the same frame, so if both reported a click, the later
    // assignment, ResumeLevel, would stand.
    if (GUIMenuButtons::Clicked(*this, *okControl))
        result = ScreenResult::Quit;
    if (GUIMenuButtons::Clicked(*this, *cancelControl))
        result = ScreenResult::ResumeLevel;
    // Draws three text lines from keys that start with GAME_LOGIC_EXIT_TEXT_.
    GUIDialogTexts::Lines(*this, "GAME_LOGIC_EXIT_TEXT_", 3, 129.0f);
    GUIMenuButtons::Label(*this, *okControl, "GAME_LOGIC_EXIT_OK");
    GUIMenuButtons::Label(*this, *cancelControl, "CANCEL");
}

} // namespace Mirabel
