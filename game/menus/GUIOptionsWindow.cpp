/*
 * A big-frame options screen that joins the framework's options state to menu controls. The
 * constructor creates the controls, gives both sliders 1001 positions and a step of 30, and builds
 * the mode lists for three resolutions. Show places the sliders at the shown volumes and sets the
 * box from the stored fullscreen flag. On visible frames, Update lets the volumes follow the
 * sliders and steps modeIndex with the arrows. It turns APPLY, DEFAULTS and CANCEL into base-class
 * calls, and APPLY and CANCEL into a Back result. Then it draws the labels and the current mode.
 */
#include "game/menus/GUIOptionsWindow.h"

#include "engine/core/Config.h"
#include "engine/core/StringFunctions.h"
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

// Font index for the mode text inside the resolution area; the other texts use
// GUIMenuButtons::BodyFont.
constexpr std::uint32_t ModeFont = 6;

} // namespace

GUIOptionsWindow::GUIOptionsWindow(Engine* engine, GameFramework::SoundController* soundController,
                                   GameFramework::ProfileManagerBase* profileManager, GameData* gameData,
                                   GUIMenuWindowManager* menuWindowManager, GUIWindow* parent)
    : GUIOptionsWindowBase(engine, soundController, profileManager),
      GUIMenuWindow(engine, soundController, gameData, menuWindowManager, BigFrame, parent)
{
    GameData& data = *gameData;
    // Both sliders are built from this one set of models.
    const GUIMenuButtons::Models slider{data.scrollH, nullptr, nullptr};
    soundSlider =
        GUIMenuButtons::Add(*this, engine, gameData, GUIControl::ScrollHorizontal, data.optionsSliderSound, slider);
    musicSlider =
        GUIMenuButtons::Add(*this, engine, gameData, GUIControl::ScrollHorizontal, data.optionsSliderMusic, slider);
    fullscreenBoxControl = GUIMenuButtons::Add(*this, engine, gameData, GUIControl::CheckBox,
                                               data.optionsFullscreenCheckBox, {data.checkBox, data.checkBox, nullptr});
    resolutionText = GUIMenuButtons::Add(*this, engine, gameData, GUIControl::Picture, data.optionsResolutionText,
                                         {data.optionsResolutionText, nullptr, data.optionsResolutionTextArea});
    leftArrow = GUIMenuButtons::AddButton(*this, engine, gameData, data.optionsResolutionButtonLeft,
                                          {data.buttonArrowLeft, data.buttonArrowLeft, data.buttonArrowLeft});
    rightArrow = GUIMenuButtons::AddButton(*this, engine, gameData, data.optionsResolutionButtonRight,
                                           {data.buttonArrowRight, data.buttonArrowRight, data.buttonArrowRight});
    const GUIMenuButtons::Models big = GUIMenuButtons::Big(data);
    applyControl = GUIMenuButtons::AddButton(*this, engine, gameData, data.bigWindowButtons[1], big);
    defaultsControl = GUIMenuButtons::AddButton(*this, engine, gameData, data.bigWindowButtons[2], big);
    cancelControl = GUIMenuButtons::AddButton(*this, engine, gameData, data.bigWindowButtons[0], big);
    // A control whose scroll widget is missing is skipped and keeps its default positions and
    // step.
    for (GUIControl* control : {soundSlider.get(), musicSlider.get()})
        if (control->scroll != nullptr)
        {
            control->scroll->SetPositionCount(SliderPositions);
            control->scroll->step = SliderStep;
        }
    SetTitle("OPTIONS_TITLE");
    // The three calls run smallest size first.
    BuildModeList(640, 480);
    BuildModeList(800, 600);
    BuildModeList(1024, 768);
}

GUIOptionsWindow::~GUIOptionsWindow() = default;

void GUIOptionsWindow::PlaceSliders()
{
    // Uses the controller's current volumes rather than the shown ones; it is used after DEFAULTS
    // has changed them.
    GUIVolumeSliders::Place(*soundSlider, *musicSlider, GUIOptionsWindowBase::soundController->GetSoundVolume(),
                            GUIOptionsWindowBase::soundController->GetMusicVolume());
}

void GUIOptionsWindow::Show()
{
    GUIOptionsWindowBase::Show();
    SetOpen(true);
    // On Show, the sliders stand at the volumes the base class reports as shown.
    GUIVolumeSliders::Place(*soundSlider, *musicSlider, GetShownSoundVolume(), GetShownMusicVolume());
    fullscreenBoxControl->checkBox->checked = fullscreenBox;
}

void GUIOptionsWindow::Hide()
{
    GUIOptionsWindowBase::Hide();
    SetOpen(false);
}

void GUIOptionsWindow::Update()
{
    GUIOptionsWindowBase::Update();
    GUIMenuWindow::Update();
    // Unless the engine has a window-mode change command flagged, the box is reset from
    // fullscreenBox each frame. This runs before the visibility check, so a hidden window's box
    // also stays in step.
    if (!GUIOptionsWindowBase::config->GetCommandFlag(OrvaneEngine::Config::CommandWindowChangeMode))
        fullscreenBoxControl->checkBox->checked = fullscreenBox;
    if (frameWindow == nullptr || !frameWindow->visible)
        return;

    // Runs before the buttons are read, so the volumes follow the sliders on every visible frame,
    // whatever else is clicked.
    GUIVolumeSliders::Follow(*GUIOptionsWindowBase::soundController, *soundSlider, *musicSlider,
                             GameSound::VolumeSlider);

    // modeIndex never goes below zero or past the last mode. With an empty list the right arrow
    // does nothing, since 0 + 1 < 0 is false.
    if (GUIMenuButtons::Clicked(*this, *leftArrow) && modeIndex > 0)
        --modeIndex;
    if (GUIMenuButtons::Clicked(*this, *rightArrow) && modeIndex + 1 < modes.size())
        ++modeIndex;
    if (GUIMenuButtons::Clicked(*this, *applyControl))
    {
        // The box is copied into fullscreenBox only on APPLY, and before Apply, so Apply sees the
        // player's choice.
        fullscreenBox = fullscreenBoxControl->checkBox->checked;
        Apply();
        result = ScreenResult::Back;
    }
    if (GUIMenuButtons::Clicked(*this, *defaultsControl))
    {
        SetDefaults();
        // After the defaults, the sliders move to the controller's volumes and the box to the
        // reset flag.
        PlaceSliders();
        fullscreenBoxControl->checkBox->checked = fullscreenBox;
    }
    // If APPLY and CANCEL are both clicked in one frame, both run and the result is Back either
    // way.
    if (GUIMenuButtons::Clicked(*this, *cancelControl))
    {
        Cancel();
        result = ScreenResult::Back;
    }

    frameWindow->AddTextByKey(1, GUIMenuButtons::BodyFont, Vector2(0.0f, 287.0f), color, "OPTIONS_MUSIC_VOLUME");
    frameWindow->AddTextByKey(1, GUIMenuButtons::BodyFont, Vector2(0.0f, 236.0f), color, "OPTIONS_SOUND_VOLUME");
    frameWindow->AddTextByKey(1, GUIMenuButtons::BodyFont, Vector2(0.0f, 190.0f), color, "OPTIONS_RESOLUTION");
    frameWindow->AddTextByKey(0, GUIMenuButtons::BodyFont, Vector2(92.0f, 117.0f), color, "OPTIONS_FULLSCREEN");
    // The guard keeps an empty mode list, or an index left from a longer list, from being read.
    if (modeIndex < modes.size())
        resolutionText->widget->AddWideText(3, ModeFont, Vector2(0.0f, 0.0f), color,
                                            NarrowToWide(modes[modeIndex]->text));
    GUIMenuButtons::Label(*this, *applyControl, "OPTIONS_APPLY");
    GUIMenuButtons::Label(*this, *defaultsControl, "OPTIONS_DEFAULTS");
    GUIMenuButtons::Label(*this, *cancelControl, "CANCEL");
}

} // namespace Mirabel
