/*
 * Shows the introduction story in a big frame, page by page, with a Continue button. Show counts
 * the story lines and splits them into pages of LinesPerPage. Each Continue click moves
 * currentPage on, and CrossFade brings shownPage and textAlpha along. A click on the last page
 * sets result to Play.
 */
#include "game/menus/GUIIntroductionWindow.h"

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

GUIIntroductionWindow::GUIIntroductionWindow(Engine* engine, GameFramework::SoundController* soundController,
                                             GameData* gameData, GUIMenuWindowManager* menuWindowManager,
                                             GUIWindow* parent)
    : GUIMenuWindow(engine, soundController, gameData, menuWindowManager, BigFrame, parent)
{
    continueControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->bigWindowButtons[0],
                                                GUIMenuButtons::Big(*gameData));
    SetTitle("INTRODUCTION_TITLE");
}

GUIIntroductionWindow::~GUIIntroductionWindow() = default;

void GUIIntroductionWindow::Show()
{
    SetOpen(true);
    // The line count comes from the text stored under INTRODUCTION_TEXT_SIZE.
    lineCount = GUIMenuButtons::LineCount(*textManager, *engine->messageManager, "INTRODUCTION_TEXT_SIZE");
    pageCount = GUIPagedText::PageCount(lineCount, LinesPerPage);
    currentPage = 0;
    shownPage = 0;
    textAlpha = 1.0f;
}

void GUIIntroductionWindow::Hide()
{
    SetOpen(false);
}

void GUIIntroductionWindow::Update()
{
    // result is cleared every frame, so Play is reported only in the frame of the last click.
    result = 0;
    GUIMenuWindow::Update();
    if (frameWindow == nullptr || !frameWindow->visible)
        return;
    if (GUIMenuButtons::Clicked(*this, *continueControl))
    {
        ++currentPage;
        if (currentPage == pageCount)
            result = ScreenResult::Play;
    }
    // Past the last page no fade runs, so shownPage stays on the final page while the screen
    // closes.
    if (currentPage < pageCount)
        menus::CrossFade(textAlpha, shownPage, currentPage, timerManager->frameTime);
    // GUIPagedText draws the lines of shownPage from y 276, faded by textAlpha.
    GUIPagedText::Draw(*this, "INTRODUCTION_TEXT_", lineCount, LinesPerPage, shownPage, textAlpha, 276.0f);
    GUIMenuButtons::Label(*this, *continueControl, "CONTINUE");
}

} // namespace Mirabel
