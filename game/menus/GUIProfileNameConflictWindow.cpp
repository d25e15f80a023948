/*
 * A small-frame notice that a profile name is taken. Show keeps the caller code through the
 * framework base and opens the frame. Update turns OK or ENTER into a result leading back to the
 * new-profile or the rename dialog, depending on which one asked. On each visible frame it also
 * draws two text lines and the button label.
 */
#include "game/menus/GUIProfileNameConflictWindow.h"

#include "engine/core/Controls.h"
#include "engine/gui/GUIWindow.h"
#include "game/controls/GUIControl.h"
#include "game/data/GameData.h"
#include "game/menus/GUIMenuButtons.h"
#include "game/menus/GameScreenCodes.h"

namespace Mirabel
{

using namespace OrvaneEngine;

GUIProfileNameConflictWindow::GUIProfileNameConflictWindow(Engine* engine,
                                                           GameFramework::SoundController* soundController,
                                                           GameData* gameData, GUIMenuWindowManager* menuWindowManager,
                                                           GUIWindow* parent)
    : GUIMenuWindow(engine, soundController, gameData, menuWindowManager, SmallFrame, parent)
{
    // The only button uses the first small-window button model with the big button models.
    okControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->smallWindowButtons[0],
                                          GUIMenuButtons::Big(*gameData));
    SetTitle("PROFILE_NAME_CONFLICT_TITLE");
}

GUIProfileNameConflictWindow::~GUIProfileNameConflictWindow() = default;

void GUIProfileNameConflictWindow::Show(std::uint32_t callerCodeIn)
{
    GUIProfileNameConflictWindowBase::Show(callerCodeIn);
    SetOpen(true);
}

void GUIProfileNameConflictWindow::Hide()
{
    GUIProfileNameConflictWindowBase::Hide();
    SetOpen(false);
}

void GUIProfileNameConflictWindow::Update()
{
    GUIProfileNameConflictWindowBase::Update();
    GUIMenuWindow::Update();
    if (frameWindow == nullptr || !frameWindow->visible)
        return;
    // ENTER counts only while the window is open, so a key press while the frame is closing sets
    // no result.
    if (GUIMenuButtons::Clicked(*this, *okControl) || (IsOpen() && controls->IsKeyPressed("ENTER")))
        result = callerCode == NameConflictCaller::NewProfile ? ScreenResult::NewProfile : ScreenResult::RenameProfile;
    // Draws the two lines with keys numbered 0 and 1, at heights 102 and 79.
    for (std::int32_t i = 0; i < 2; ++i)
        frameWindow->AddTextByKey(1, GUIMenuButtons::BodyFont, Vector2(0.0f, 102.0f - 23.0f * static_cast<float>(i)),
                                  color, "PROFILE_NAME_CONFLICT_TEXT_", i);
    GUIMenuButtons::Label(*this, *okControl, "OK");
}

} // namespace Mirabel
