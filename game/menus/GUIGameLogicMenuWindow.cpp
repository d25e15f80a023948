/*
 * Shows the big framed menu over a running level. It holds two volume scrolls, a fullscreen check
 * box and three buttons that answer LeaveLevelQuestion, RestartQuestion or ResumeLevel. Show
 * places the scrolls from soundVolume and musicVolume and the box from fullscreenBox. Each visible
 * Update lets GUIVolumeSliders::Follow carry the scrolls into the sound controller, applies a
 * clicked box through ApplyFullscreen, and draws the captions and labels. Unless the config's
 * window-change command flag is set, every Update resets the box from fullscreenBox, so the box
 * shows the stored mode whenever no change is under way.
 */
#include "game/menus/GUIGameLogicMenuWindow.h"

#include "engine/core/Config.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIScroll.h"
#include "engine/gui/GUIWindow.h"
#include "framework/ScreenSettings.h"
#include "framework/SoundController.h"
#include "game/controls/GUIControl.h"
#include "game/data/GameData.h"
#include "game/data/GameSounds.h"
#include "game/menus/GUIMenuButtons.h"
#include "game/menus/GUIVolumeSliders.h"
#include "game/menus/GameScreenCodes.h"

namespace Mirabel
{

using namespace OrvaneEngine;

namespace
{

// Both volume scrolls get this many positions, so they step alike.
constexpr std::uint32_t ScrollPositions = 1001;

} // namespace

GUIGameLogicMenuWindow::GUIGameLogicMenuWindow(Engine* engine, GameFramework::SoundController* soundController,
                                               GameData* gameData, GUIMenuWindowManager* menuWindowManager,
                                               GameFramework::ProfileManagerBase* profileManager, GUIWindow* parent)
    : GUIGameLogicMenuWindowBase(engine, soundController, profileManager),
      GUIMenuWindow(engine, soundController, gameData, menuWindowManager, BigFrame, parent)
{
    // The scrolls take only an appear model, the check box uses checkBox for its first two models,
    // and the buttons use the Big set.
    const GUIMenuButtons::Models scrollModels{gameData->scrollH, nullptr, nullptr};
    const GUIMenuButtons::Models boxModels{gameData->checkBox, gameData->checkBox, nullptr};
    const GUIMenuButtons::Models big = GUIMenuButtons::Big(*gameData);
    soundControl = GUIMenuButtons::Add(*this, engine, gameData, GUIControl::ScrollHorizontal,
                                       gameData->gameMenuSliderSound, scrollModels);
    musicControl = GUIMenuButtons::Add(*this, engine, gameData, GUIControl::ScrollHorizontal,
                                       gameData->gameMenuSliderMusic, scrollModels);
    fullscreenControl = GUIMenuButtons::Add(*this, engine, gameData, GUIControl::CheckBox,
                                            gameData->gameMenuFullscreenCheckBox, boxModels);
    exitControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->bigWindowButtons[0], big);
    restartControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->bigWindowButtons[1], big);
    returnControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->bigWindowButtons[2], big);
    soundControl->scroll->SetPositionCount(ScrollPositions);
    musicControl->scroll->SetPositionCount(ScrollPositions);
    SetTitle("GAME_LOGIC_MENU_TITLE");
}

GUIGameLogicMenuWindow::~GUIGameLogicMenuWindow() = default;

void GUIGameLogicMenuWindow::Show()
{
    GUIGameLogicMenuWindowBase::Show();
    SetOpen(true);
    // The scrolls and box are placed from the stored values on every Show, not left where they
    // were at the last close.
    GUIVolumeSliders::Place(*soundControl, *musicControl, soundVolume, musicVolume);
    fullscreenControl->checkBox->checked = fullscreenBox;
    needsTextAreaPanel = 1;
}

void GUIGameLogicMenuWindow::Hide()
{
    GUIGameLogicMenuWindowBase::Hide();
    SetOpen(false);
}

void GUIGameLogicMenuWindow::Update()
{
    GUIGameLogicMenuWindowBase::Update();
    GUIMenuWindow::Update();
    if (!GUIMenuWindow::config->GetCommandFlag(OrvaneEngine::Config::CommandWindowChangeMode))
        fullscreenControl->checkBox->checked = fullscreenBox;
    if (frameWindow == nullptr || !frameWindow->visible)
        return;

    // The profile keeps the volumes only when the menu closes.
    GUIVolumeSliders::Follow(*GUIMenuWindow::soundController, *soundControl, *musicControl, GameSound::VolumeSlider);

    // The box is read only while IsOpen reports true. fullscreenBox takes the new state before
    // ApplyFullscreen, so the per-frame reset at the top of Update keeps that state.
    if (IsOpen() && fullscreenControl->checkBox->clicked)
    {
        fullscreenBox = fullscreenControl->checkBox->checked;
        ApplyFullscreen();
    }
    if (GUIMenuButtons::Clicked(*this, *exitControl))
        result = ScreenResult::LeaveLevelQuestion;
    if (GUIMenuButtons::Clicked(*this, *restartControl))
        result = ScreenResult::RestartQuestion;
    // Only the return answer raises lowerPanelAfterClose; the exit and restart answers leave it as
    // it is.
    if (GUIMenuButtons::Clicked(*this, *returnControl))
    {
        result = ScreenResult::ResumeLevel;
        lowerPanelAfterClose = 1;
    }

    frameWindow->AddTextByKey(1, GUIMenuButtons::BodyFont, Vector2(0.0f, 273.0f), color, "OPTIONS_MUSIC_VOLUME");
    frameWindow->AddTextByKey(1, GUIMenuButtons::BodyFont, Vector2(0.0f, 209.0f), color, "OPTIONS_SOUND_VOLUME");
    frameWindow->AddTextByKey(0, GUIMenuButtons::BodyFont, Vector2(94.0f, 138.0f), color, "OPTIONS_FULLSCREEN");
    GUIMenuButtons::Label(*this, *exitControl, "GAME_LOGIC_MENU_EXIT");
    GUIMenuButtons::Label(*this, *restartControl, "GAME_LOGIC_MENU_RESTART");
    GUIMenuButtons::Label(*this, *returnControl, "GAME_LOGIC_MENU_RETURN");
}

} // namespace Mirabel
