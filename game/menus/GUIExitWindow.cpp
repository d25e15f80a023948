/*
 * Runs the quit confirmation in a small menu frame. YES sets `closing` and hides the frame, and a
 * later Update answers Quit once the menu window manager reports tokenFree as nonzero. NO sends
 * the player back to the screen named by the caller code given to Show.
 */
#include "game/menus/GUIExitWindow.h"

#include "engine/gui/GUIWindow.h"
#include "game/controls/GUIControl.h"
#include "game/data/GameData.h"
#include "game/menus/GUIMenuButtons.h"
#include "game/menus/GUIMenuWindowManager.h"
#include "game/menus/GameScreenCodes.h"

namespace Mirabel
{

using namespace OrvaneEngine;

GUIExitWindow::GUIExitWindow(Engine* engine, GameFramework::SoundController* soundController, GameData* gameData,
                             GUIMenuWindowManager* menuWindowManager, GUIWindow* parent)
    : GUIExitWindowBase(engine), GUIMenuWindow(engine, soundController, gameData, menuWindowManager, SmallFrame, parent)
{
    const GUIMenuButtons::Models models = GUIMenuButtons::Big(*gameData);
    // Small-window button slots: 1 is YES and 0 is NO.
    yesControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->smallWindowButtons[1], models);
    noControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->smallWindowButtons[0], models);
    SetTitle("EXIT_TITLE");
}

GUIExitWindow::~GUIExitWindow() = default;

void GUIExitWindow::Show(std::uint32_t callerCodeIn)
{
    GUIExitWindowBase::Show(callerCodeIn);
    SetOpen(true);
}

void GUIExitWindow::Hide()
{
    GUIExitWindowBase::Hide();
    SetOpen(false);
}

void GUIExitWindow::Update()
{
    GUIExitWindowBase::Update();
    GUIMenuWindow::Update();
    // This check comes before the visibility test because after YES the frame is hidden and the
    // rest of Update is skipped.
    if (closing != 0 && menuWindowManager->tokenFree != 0)
        result = ScreenResult::Quit;
    if (frameWindow == nullptr || !frameWindow->visible)
        return;
    if (GUIMenuButtons::Clicked(*this, *yesControl))
    {
        closing = 1;
        Hide();
    }
    if (GUIMenuButtons::Clicked(*this, *noControl))
    {
        // A caller code other than these three leaves result unchanged, so NO then has no effect.
        if (callerCode == ExitCaller::Welcome)
            result = ScreenResult::ToWelcome;
        else if (callerCode == ExitCaller::MainMenu)
            result = ScreenResult::Back;
        else if (callerCode == ExitCaller::NewProfile)
            result = ScreenResult::NewProfile;
    }
    // Exit lines EXIT_TEXT_0 and 1 go at y 120 and 97.
    for (std::int32_t i = 0; i < 2; ++i)
        frameWindow->AddTextByKey(1, GUIMenuButtons::BodyFont, Vector2(0.0f, 120.0f - 23.0f * static_cast<float>(i)),
                                  color, "EXIT_TEXT_", i);
    GUIMenuButtons::Label(*this, *yesControl, "YES");
    GUIMenuButtons::Label(*this, *noControl, "NO");
}

} // namespace Mirabel
