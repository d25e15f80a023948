/*
 * Declares the main menu, which joins the framework's main-menu base with a GUIMenuWindow frame.
 * It holds one owned control per button of the game data, indexed by ButtonIndex.
 */
#pragma once

#include "framework/screens/GUIMainMenuWindowBase.h"
#include "game/data/GameData.h"
#include "game/menus/GUIMenuWindow.h"

#include <array>
#include <memory>

namespace GameFramework
{
class ProfileManagerBase;
}

namespace Mirabel
{

// The hub of the menus: seven large buttons and a greeting of the current
// profile.
class GUIMainMenuWindow : public GameFramework::GUIMainMenuWindowBase, public GUIMenuWindow
{
public:
    // This order indexes controls and must match the order of the label keys in
    // GUIMainMenuWindow.cpp.
    enum ButtonIndex : std::uint32_t
    {
        Start,
        HighScores,
        Options,
        ChangeProfile,
        ShowPlace,
        Credits,
        Exit,
    };
    static_assert(Exit + 1 == GameData::MainMenuButtonCount, "every button of the data set has its index");
    // Label fonts for a button at rest, hovered and pressed, picked each frame by the button's
    // state.
    static constexpr std::uint32_t FontNormal = 7;
    static constexpr std::uint32_t FontHover = 8;
    static constexpr std::uint32_t FontPressed = 9;

    GUIMainMenuWindow(OrvaneEngine::Engine* engine, GameFramework::SoundController* soundController, GameData* gameData,
                      GameFramework::ProfileManagerBase* profileManager, GUIMenuWindowManager* menuWindowManager,
                      OrvaneEngine::GUIWindow* parent);
    ~GUIMainMenuWindow() override;

    void Show() override;
    void Hide() override;
    void Update() override;

    // The index must be below GameData::MainMenuButtonCount, because std::array's operator[] does
    // not check it.
    const GUIControl& GetControl(std::uint32_t index) const { return *controls[index]; }

private:
    GameFramework::ProfileManagerBase* profileManager;
    // Owned here; the frame's control list keeps only raw pointers to the same controls.
    std::array<std::unique_ptr<GUIControl>, GameData::MainMenuButtonCount> controls;
};

} // namespace Mirabel
