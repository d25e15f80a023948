/*
 * Asks for confirmation before deleting a profile, inside a small menu frame with YES and NO
 * buttons. Show hands the profile name to the framework base and opens the frame. Update, while
 * the frame is visible, turns clicks into a result and builds the question by putting the quoted
 * `name` into each of three text lines.
 */
#include "game/menus/GUIDeleteProfileWindow.h"

#include "engine/core/StringFunctions.h"
#include "engine/gui/GUITextManager.h"
#include "engine/gui/GUIWindow.h"
#include "framework/ProfileManagerBase.h"
#include "game/controls/GUIControl.h"
#include "game/data/GameData.h"
#include "game/menus/GUIMenuButtons.h"
#include "game/menus/GameScreenCodes.h"

namespace Mirabel
{

using namespace OrvaneEngine;

GUIDeleteProfileWindow::GUIDeleteProfileWindow(Engine* engine, GameFramework::SoundController* soundController,
                                               GameData* gameData, GameFramework::ProfileManagerBase* profileManager,
                                               GUIMenuWindowManager* menuWindowManager, GUIWindow* parent)
    : GUIDeleteProfileWindowBase(profileManager),
      GUIMenuWindow(engine, soundController, gameData, menuWindowManager, SmallFrame, parent)
{
    const GUIMenuButtons::Models models = GUIMenuButtons::Big(*gameData);
    // Small-window button slots: 1 is YES and 0 is NO.
    yesControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->smallWindowButtons[1], models);
    noControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->smallWindowButtons[0], models);
    SetTitle("DELETE_PROFILE_TITLE");
}

// The controls are unique_ptr members, so the default destructor frees them.
GUIDeleteProfileWindow::~GUIDeleteProfileWindow() = default;

void GUIDeleteProfileWindow::Show(const std::u16string& profileName)
{
    GUIDeleteProfileWindowBase::Show(profileName);
    SetOpen(true);
}

void GUIDeleteProfileWindow::Hide()
{
    GUIDeleteProfileWindowBase::Hide();
    SetOpen(false);
}

void GUIDeleteProfileWindow::Update()
{
    GUIDeleteProfileWindowBase::Update();
    GUIMenuWindow::Update();
    if (frameWindow == nullptr || !frameWindow->visible)
        return;
    // NO returns to the profile list without deleting.
    if (GUIMenuButtons::Clicked(*this, *noControl))
        result = ScreenResult::ToProfiles;
    // YES is checked after NO, so it wins if both report a click in one call.
    if (GUIMenuButtons::Clicked(*this, *yesControl))
    {
        DeleteProfile();
        // Deleting the last profile sends the player to create a new one, and otherwise back to
        // the list.
        result = profileManager->profiles.empty() ? ScreenResult::NewProfile : ScreenResult::ToProfiles;
    }
    // The name is wrapped in double quotes and replaces %PROFILE_NAME% in any letter case in each
    // of three lines, drawn at y 129, 106 and 83.
    const std::u16string quoted = u"\"" + name + u"\"";
    for (std::int32_t i = 0; i < 3; ++i)
    {
        std::u16string line = textManager->GetText("DELETE_PROFILE_TEXT_", i);
        ReplaceAllNoCaseW(line, u"%PROFILE_NAME%", quoted);
        frameWindow->AddWideText(1, GUIMenuButtons::BodyFont, Vector2(0.0f, 129.0f - 23.0f * static_cast<float>(i)),
                                 color, line);
    }
    GUIMenuButtons::Label(*this, *yesControl, "YES");
    GUIMenuButtons::Label(*this, *noControl, "NO");
}

} // namespace Mirabel
