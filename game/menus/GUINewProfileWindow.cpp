/*
 * A small-frame dialog that asks for a new profile's name. Show and Hide pair the framework
 * screen's state with opening and closing the menu frame. Update sets a result code. The negative
 * button leads to the profile list, or to the exit question when no profile exists. A confirmed
 * name leads back to the list, or to the name conflict screen when CreateProfile refuses it.
 */
#include "game/menus/GUINewProfileWindow.h"

#include "engine/Engine.h"
#include "engine/gui/GUIWindow.h"
#include "framework/ProfileManagerBase.h"
#include "game/menus/GameScreenCodes.h"

namespace Mirabel
{

using namespace OrvaneEngine;

GUINewProfileWindow::GUINewProfileWindow(Engine* engine, GameFramework::SoundController* soundController,
                                         GameData* gameData, GameFramework::ProfileManagerBase* profileManager,
                                         GUIMenuWindowManager* menuWindowManager, GUIWindow* parent)
    : GUINewProfileWindowBase(profileManager),
      GUIMenuWindow(engine, soundController, gameData, menuWindowManager, SmallFrame, parent),
      entry(*this, engine, gameData, false)
{
    SetTitle("NEW_PROFILE_TITLE");
}

GUINewProfileWindow::~GUINewProfileWindow() = default;

void GUINewProfileWindow::Show(std::uint32_t clear)
{
    GUINewProfileWindowBase::Show(clear);
    SetOpen(true);
    if (clear != 0)
        entry.SetText(u"");
    // Read on every Show, so the negative button's meaning follows whether any profile exists at
    // that moment.
    noProfile = profileManager->profiles.empty() ? 1 : 0;
}

void GUINewProfileWindow::Hide()
{
    GUINewProfileWindowBase::Hide();
    SetOpen(false);
}

void GUINewProfileWindow::Update()
{
    GUINewProfileWindowBase::Update();
    GUIMenuWindow::Update();
    if (frameWindow == nullptr || !frameWindow->visible)
        return;
    // The name is read before entry.Update, and it is the same trimmed text that decides whether
    // OK is enabled.
    const std::u16string name = entry.Name();
    const bool confirmed = entry.Update(*controls);
    if (entry.NegativeClicked())
        result = noProfile != 0 ? ScreenResult::ExitQuestion : ScreenResult::ToProfiles;
    // This is checked after the negative button, so if both happen in one frame the confirmation's
    // result wins.
    if (confirmed)
        result = CreateProfile(name) ? ScreenResult::ToProfiles : ScreenResult::NameTaken;
    // The negative label matches the result the button gives: EXIT while no profile exists, else
    // CANCEL.
    entry.AddTexts(noProfile != 0 ? "EXIT" : "CANCEL");
}

} // namespace Mirabel
