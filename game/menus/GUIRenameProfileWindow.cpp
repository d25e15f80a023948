/*
 * Runs a name field inside a small menu frame so the player can rename the current profile; the
 * base class holds the rename itself and its show and hide state. Show and Hide call the base
 * first and then open or close the frame. Update runs both bases, and then, only while the frame
 * is visible, turns the entry's cancel or confirm into a screen result.
 */
#include "game/menus/GUIRenameProfileWindow.h"

#include "engine/Engine.h"
#include "engine/gui/GUIWindow.h"
#include "game/menus/GameScreenCodes.h"

namespace Mirabel
{

using namespace OrvaneEngine;

GUIRenameProfileWindow::GUIRenameProfileWindow(Engine* engine, GameFramework::SoundController* soundController,
                                               GameData* gameData, GameFramework::ProfileManagerBase* profileManager,
                                               GUIMenuWindowManager* menuWindowManager, GUIWindow* parent)
    : GUIRenameProfileWindowBase(profileManager),
      GUIMenuWindow(engine, soundController, gameData, menuWindowManager, SmallFrame, parent),
      entry(*this, engine, gameData, false)
{
    SetTitle("RENAME_PROFILE_TITLE");
}

GUIRenameProfileWindow::~GUIRenameProfileWindow() = default;

void GUIRenameProfileWindow::Show(bool keep, const std::u16string& name)
{
    GUIRenameProfileWindowBase::Show(keep, name);
    SetOpen(true);
    // oldName is not the parameter here: the field is filled from the oldName the base holds after
    // its Show has run.
    if (keep)
        entry.SetText(oldName);
}

void GUIRenameProfileWindow::Hide()
{
    GUIRenameProfileWindowBase::Hide();
    SetOpen(false);
}

void GUIRenameProfileWindow::Update()
{
    GUIRenameProfileWindowBase::Update();
    GUIMenuWindow::Update();
    if (frameWindow == nullptr || !frameWindow->visible)
        return;
    // The name is read before entry.Update processes this frame's input, so a confirm renames to
    // the text as it stood before that input.
    const std::u16string name = entry.Name();
    const bool confirmed = entry.Update(*controls);
    if (entry.NegativeClicked())
        result = ScreenResult::ToProfiles;
    // This comes after the cancel check, so a confirm in the same frame wins; a failed rename
    // gives NameTaken.
    if (confirmed)
        result = RenameProfile(name) ? ScreenResult::ToProfiles : ScreenResult::NameTaken;
    // The entry's texts are added again on every visible frame.
    entry.AddTexts("CANCEL");
}

} // namespace Mirabel
