/*
 * Declares the welcome screen, which joins the framework's welcome base with the game's menu
 * window and owns the name entry.
 */
#pragma once

#include "framework/screens/GUIWelcomeWindowBase.h"
#include "game/menus/GUIMenuWindow.h"
#include "game/menus/GUINameEntry.h"

namespace GameFramework
{
class ProfileManagerBase;
}

namespace Mirabel
{

// Asks for the first name while no profile exists.
class GUIWelcomeWindow : public GameFramework::GUIWelcomeWindowBase, public GUIMenuWindow
{
public:
    GUIWelcomeWindow(OrvaneEngine::Engine* engine, GameFramework::SoundController* soundController, GameData* gameData,
                     GameFramework::ProfileManagerBase* profileManager, GUIMenuWindowManager* menuWindowManager,
                     OrvaneEngine::GUIWindow* parent);
    ~GUIWelcomeWindow() override;

    void Show() override;
    void Hide() override;
    void Update() override;

    // Built after both bases because it is given the window itself; Update reads the name from it
    // and lets it handle input.
    GUINameEntry entry;
};

} // namespace Mirabel
