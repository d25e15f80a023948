/*
 * Runs the closing text as a small framed dialog whose one button steps through its pages. It also
 * has a bypass for when it is disabled. Show reads the text's line count from a size key and
 * resets the paging. Update turns each click into a page step and cross-fades the drawn page
 * toward the target page. It sets result to Done when the step count reaches pageCount. When
 * disabled, Show only raises passOn, and the next Update answers for a frame that never opened.
 */
#include "game/menus/GUIGameCompleteWindow.h"

#include "engine/Engine.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIWindow.h"
#include "game/controls/GUIControl.h"
#include "game/controls/MenuWindowParts.h"
#include "game/data/GameData.h"
#include "game/menus/GUIMenuButtons.h"
#include "game/menus/GUIPagedText.h"
#include "game/menus/GameScreenCodes.h"

namespace Mirabel
{

using namespace OrvaneEngine;

GUIGameCompleteWindow::GUIGameCompleteWindow(Engine* engine, GameFramework::SoundController* soundController,
                                             GameData* gameData, GUIMenuWindowManager* menuWindowManager,
                                             GUIWindow* parent)
    : GUIGameCompleteWindowBase(engine),
      GUIMenuWindow(engine, soundController, gameData, menuWindowManager, SmallFrame, parent)
{
    continueControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->smallWindowButtons[0],
                                                GUIMenuButtons::Big(*gameData));
    SetTitle("GAME_COMPLETE_TITLE");
}

GUIGameCompleteWindow::~GUIGameCompleteWindow() = default;

void GUIGameCompleteWindow::Show()
{
    if (!enabled)
    {
        passOn = true;
        return;
    }
    GUIGameCompleteWindowBase::Show();
    SetOpen(true);
    // The text's length comes from the message behind the size key, so changing the text data
    // changes the page count with no code change.
    lineCount =
        GUIMenuButtons::LineCount(*textManager, *GUIMenuWindow::engine->messageManager, "GAME_COMPLETE_TEXT_SIZE");
    pageCount = GUIPagedText::PageCount(lineCount, LinesPerPage);
    page = 0;
    shownPage = 0;
    pageAlpha = 1.0f;
}

void GUIGameCompleteWindow::Hide()
{
    // A disabled window that never opened skips the base Hide and SetOpen(false); one whose frame
    // is still visible is closed normally.
    if (!enabled && (frameWindow == nullptr || !frameWindow->visible))
        return;
    GUIGameCompleteWindowBase::Hide();
    SetOpen(false);
}

void GUIGameCompleteWindow::Update()
{
    // passOn is cleared with the answer, so a disabled window answers Done once per Show.
    if (!enabled && passOn)
    {
        result = ScreenResult::Done;
        passOn = false;
        return;
    }
    GUIGameCompleteWindowBase::Update();
    GUIMenuWindow::Update();
    if (frameWindow == nullptr || !frameWindow->visible)
        return;
    if (GUIMenuButtons::Clicked(*this, *continueControl))
    {
        ++page;
        // Equality is tested right after each increment: with pageCount 3, the third click makes
        // page 3 and answers Done.
        if (page == pageCount)
            result = ScreenResult::Done;
    }
    // No fade runs once page reaches pageCount, so the last page stays drawn while the window
    // answers.
    if (page < pageCount)
        menus::CrossFade(pageAlpha, shownPage, page, timerManager->frameTime);
    GUIPagedText::Draw(*this, "GAME_COMPLETE_TEXT_", lineCount, LinesPerPage, shownPage, pageAlpha, 126.0f);
    GUIMenuButtons::Label(*this, *continueControl, "CONTINUE");
}

} // namespace Mirabel
