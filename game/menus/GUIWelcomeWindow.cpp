/*
 * Shows the welcome screen that asks for the first profile name, joining GUIWelcomeWindowBase's
 * profile handling with GUIMenuWindow's frame. Show opens the frame with an empty entry. Update,
 * once the frame is visible, creates the profile and answers Back on a confirm, or answers
 * ExitQuestion on the entry's negative button.
 */
#include "game/menus/GUIWelcomeWindow.h"

#include "engine/Engine.h"
#include "engine/gui/GUIWindow.h"
#include "game/menus/GameScreenCodes.h"

namespace Mirabel
{

using namespace OrvaneEngine;

GUIWelcomeWindow::GUIWelcomeWindow(Engine* engine, GameFramework::SoundController* soundController, GameData* gameData,
                                   GameFramework::ProfileManagerBase* profileManager,
                                   GUIMenuWindowManager* menuWindowManager, GUIWindow* parent)
    : GUIWelcomeWindowBase(profileManager),
      GUIMenuWindow(engine, soundController, gameData, menuWindowManager, SmallFrame, parent),
      entry(*this, engine, gameData, true)
{
    // Both bases are built first, in the order the class lists them, and entry is built after them
    // from the finished window.
    SetTitle("WELCOME_TITLE");
}

GUIWelcomeWindow::~GUIWelcomeWindow() = default;

void GUIWelcomeWindow::Show()
{
    GUIWelcomeWindowBase::Show();
    SetOpen(true);
    entry.SetText(u"");
}

void GUIWelcomeWindow::Hide()
{
    GUIWelcomeWindowBase::Hide();
    SetOpen(false);
}

void GUIWelcomeWindow::Update()
{
    GUIWelcomeWindowBase::Update();
    GUIMenuWindow::Update();
    // Nothing past this point runs before the frame is visible.
    if (frameWindow == nullptr || !frameWindow->visible)
        return;
    // The name is read before the entry takes this frame's input, so a confirm creates the profile
    // from the text shown up to that frame.
    const std::u16string name = entry.Name();
    const bool confirmed = entry.Update(*controls);
    if (entry.NegativeClicked())
        result = ScreenResult::ExitQuestion;
    // Tested after the negative button, so a confirm in the same frame overrides ExitQuestion with
    // Back.
    if (confirmed)
    {
        CreateProfile(name);
        result = ScreenResult::Back;
    }
    entry.AddTexts("EXIT");
}

} // namespace Mirabel
