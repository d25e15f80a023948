/*
 * Declares the help screen. It combines the framework's help-screen base with the shared menu
 * frame, and owns a single Back button.
 */
#pragma once

#include "framework/screens/GUIHelpWindowBase.h"
#include "game/menus/GUIMenuWindow.h"

#include <memory>

namespace Mirabel
{

// A page of twelve lines: headings and the lines below them.
class GUIHelpWindow : public GameFramework::GUIHelpWindowBase, public GUIMenuWindow
{
public:
    static constexpr std::uint32_t LineCount = 12;
    // The font index used for heading lines; other lines use the body font.
    static constexpr std::uint32_t HeadingFont = 3;

    GUIHelpWindow(OrvaneEngine::Engine* engine, GameFramework::SoundController* soundController, GameData* gameData,
                  GUIMenuWindowManager* menuWindowManager, OrvaneEngine::GUIWindow* parent);
    ~GUIHelpWindow() override;

    void Show() override;
    void Hide() override;
    void Update() override;

    std::unique_ptr<GUIControl> backControl;
};

} // namespace Mirabel
