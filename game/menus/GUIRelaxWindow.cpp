/*
 * A big-frame question that switches the current profile to relax mode. Show opens the frame and
 * counts the text lines named by RELAX_TEXT_SIZE. Update clears the result on each frame. YES sets
 * the profile's mode to GameMode::Relax and saves it before returning Back; NO returns Back
 * without a change. Each visible frame draws the counted lines and the two labels.
 */
#include "game/menus/GUIRelaxWindow.h"

#include "engine/Engine.h"
#include "engine/gui/GUIWindow.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"
#include "game/controls/GUIControl.h"
#include "game/data/GameData.h"
#include "game/data/GameMode.h"
#include "game/menus/GUIMenuButtons.h"
#include "game/menus/GameScreenCodes.h"

namespace Mirabel
{

using namespace OrvaneEngine;

GUIRelaxWindow::GUIRelaxWindow(Engine* engine, GameFramework::SoundController* soundController, GameData* gameData,
                               GameFramework::ProfileManagerBase* profileManager,
                               GUIMenuWindowManager* menuWindowManager, GUIWindow* parent)
    : GUIMenuWindow(engine, soundController, gameData, menuWindowManager, BigFrame, parent),
      profileManager(profileManager)
{
    const GUIMenuButtons::Models models = GUIMenuButtons::Big(*gameData);
    yesControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->bigWindowButtons[1], models);
    noControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->bigWindowButtons[0], models);
    SetTitle("RELAX_TITLE");
}

GUIRelaxWindow::~GUIRelaxWindow() = default;

void GUIRelaxWindow::Show()
{
    SetOpen(true);
    // Counted again on every Show, so the text's length is read when the screen opens.
    lineCount = GUIMenuButtons::LineCount(*textManager, *engine->messageManager, "RELAX_TEXT_SIZE");
}

void GUIRelaxWindow::Hide()
{
    SetOpen(false);
}

void GUIRelaxWindow::Update()
{
    // Cleared before the visibility check, so Back is reported only on the frame of the click.
    result = 0;
    GUIMenuWindow::Update();
    if (frameWindow == nullptr || !frameWindow->visible)
        return;
    if (GUIMenuButtons::Clicked(*this, *yesControl))
    {
        // With no current profile, YES still leads back but saves nothing.
        if (GameFramework::ProfileBase* profile = profileManager->currentProfile)
        {
            profile->mode = GameMode::Relax;
            profile->Save();
        }
        result = ScreenResult::Back;
    }
    if (GUIMenuButtons::Clicked(*this, *noControl))
        result = ScreenResult::Back;
    // Lines run 20 apart downwards from 276: with 3 lines they sit at 276, 256 and 236.
    for (std::uint32_t i = 0; i < lineCount; ++i)
        frameWindow->AddTextByKey(1, GUIMenuButtons::BodyFont, Vector2(0.0f, 276.0f - 20.0f * static_cast<float>(i)),
                                  color, "RELAX_TEXT_", static_cast<std::int32_t>(i));
    GUIMenuButtons::Label(*this, *yesControl, "YES");
    GUIMenuButtons::Label(*this, *noControl, "NO");
}

} // namespace Mirabel
