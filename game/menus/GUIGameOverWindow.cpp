/*
 * Shows the game-over notice in a small frame with one Continue button. Show opens the frame, and
 * each Update draws three text lines and the button label. A click on Continue starts a
 * close-and-fade sequence tracked in closing. When that sequence ends, result becomes Done.
 */
#include "game/menus/GUIGameOverWindow.h"

#include "engine/gui/GUIWindow.h"
#include "game/controls/GUIControl.h"
#include "game/data/GameData.h"
#include "game/menus/GUIFadeBackClose.h"
#include "game/menus/GUIMenuButtons.h"
#include "game/menus/GameScreenCodes.h"

namespace Mirabel
{

using namespace OrvaneEngine;

GUIGameOverWindow::GUIGameOverWindow(Engine* engine, GameFramework::SoundController* soundController,
                                     GameData* gameData, GUIMenuWindowManager* menuWindowManager, GUIWindow* parent)
    : GUIGameOverWindowBase(engine),
      GUIMenuWindow(engine, soundController, gameData, menuWindowManager, SmallFrame, parent)
{
    // The Continue button takes the first small-window button slot and uses the big button models.
    continueControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->smallWindowButtons[0],
                                                GUIMenuButtons::Big(*gameData));
    SetTitle("GAME_OVER_TITLE");
}

GUIGameOverWindow::~GUIGameOverWindow() = default;

void GUIGameOverWindow::Show()
{
    GUIGameOverWindowBase::Show();
    SetOpen(true);
    needsTextAreaPanel = 1;
    // Clearing closing on Show and Hide keeps a close sequence from an earlier showing from
    // carrying over.
    closing = 0;
}

void GUIGameOverWindow::Hide()
{
    GUIGameOverWindowBase::Hide();
    closing = 0;
}

void GUIGameOverWindow::Update()
{
    GUIGameOverWindowBase::Update();
    GUIMenuWindow::Update();
    // This check comes before the visibility test because the close sequence hides the frame.
    // Placed after the test, it would be skipped and result would never be set.
    if (GUIFadeBackClose::Ended(*this, *menuWindowManager, closing))
        result = ScreenResult::Done;
    if (frameWindow == nullptr || !frameWindow->visible)
        return;
    if (GUIMenuButtons::Clicked(*this, *continueControl))
    {
        GUIFadeBackClose::Start(*this, *menuWindowManager, closing);
    }
    // Text keys GAME_OVER_TEXT_ 0 to 2 are drawn 22 units apart, at y 127, 105 and 83.
    for (std::int32_t i = 0; i < 3; ++i)
        frameWindow->AddTextByKey(1, GUIMenuButtons::BodyFont, Vector2(0.0f, 127.0f - 22.0f * static_cast<float>(i)),
                                  color, "GAME_OVER_TEXT_", i);
    GUIMenuButtons::Label(*this, *continueControl, "CONTINUE");
}

} // namespace Mirabel
