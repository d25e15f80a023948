/*
 * Builds the main menu's buttons on the main-menu frame and turns their clicks into screen
 * results. The constructor creates one control per button through GUIMenuButtons. Show opens the
 * frame and sets the greeting title. Update lets both bases run first. It then redraws each label
 * in the font matching its button's state and enables the buttons only while the frame is open and
 * no control is still appearing. Finally it maps a click to a result.
 */
#include "game/menus/GUIMainMenuWindow.h"

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUITextManager.h"
#include "framework/ProfileManagerBase.h"
#include "game/controls/GUIControl.h"
#include "game/data/GameData.h"
#include "game/data/Profile.h"
#include "game/menus/GUIMenuButtons.h"
#include "game/menus/GameScreenCodes.h"

#include <iterator>

namespace Mirabel
{

using namespace OrvaneEngine;

namespace
{

constexpr float AnimationSpeed = 60.0f;
// The labels, in the order of ButtonIndex.
const char* const Keys[] = {
    "MAIN_MENU_START",      "MAIN_MENU_HIGH_SCORES", "MAIN_MENU_OPTIONS", "MAIN_MENU_CHANGE_PROFILE",
    "MAIN_MENU_SHOW_PLACE", "MAIN_MENU_CREDITS",     "MAIN_MENU_EXIT"};
// Checked when compiling, so a button added to the data set without a label key does not build.
static_assert(std::size(Keys) == GameData::MainMenuButtonCount, "every button of the data set has its label");

} // namespace

GUIMainMenuWindow::GUIMainMenuWindow(Engine* engine, GameFramework::SoundController* soundController,
                                     GameData* gameData, GameFramework::ProfileManagerBase* profileManager,
                                     GUIMenuWindowManager* menuWindowManager, GUIWindow* parent)
    : GUIMenuWindow(engine, soundController, gameData, menuWindowManager, MainMenuFrame, parent),
      profileManager(profileManager)
{
    const GUIMenuButtons::Models models = GUIMenuButtons::MainMenu(*gameData);
    for (std::uint32_t k = 0; k < GameData::MainMenuButtonCount; ++k)
    {
        // The table runs from the top button, whose appear model is the last.
        controls[k] = GUIMenuButtons::AddButton(
            *this, engine, gameData, gameData->mainMenuButtons[GameData::MainMenuButtonCount - 1 - k], models);
        controls[k]->SetAnimationSpeed(AnimationSpeed);
        // Each button and its animation window get their own draw level, from 1 for Start up to
        // the button count for Exit.
        const auto level = static_cast<std::int32_t>(k + 1);
        controls[k]->widget->SetLevel(level);
        if (controls[k]->animationWindow != nullptr)
            controls[k]->animationWindow->SetLevel(level);
    }
}

GUIMainMenuWindow::~GUIMainMenuWindow() = default;

void GUIMainMenuWindow::Show()
{
    GUIMainMenuWindowBase::Show();
    SetOpen(true);
    std::u16string text = textManager->GetText("MAIN_MENU_WELCOME");
    text += u' ';
    // Without a current profile the title is the welcome text, a space and "!". Otherwise the
    // profile's name comes before the "!".
    if (profileManager->currentProfile != nullptr)
        text += profileManager->currentProfile->name;
    text += u'!';
    SetTitleText(text);
}

void GUIMainMenuWindow::Hide()
{
    GUIMainMenuWindowBase::Hide();
    SetOpen(false);
}

void GUIMainMenuWindow::Update()
{
    GUIMainMenuWindowBase::Update();
    GUIMenuWindow::Update();
    // A hidden frame gets no labels and reports no clicks.
    if (frameWindow == nullptr || !frameWindow->visible)
        return;
    // The buttons stay disabled while the frame is closed or any of its controls is still playing
    // its appear animation.
    const bool usable = IsOpen() && IsAnyControlAppearing() == 0;
    for (std::uint32_t k = 0; k < GameData::MainMenuButtonCount; ++k)
    {
        GUIButton* button = controls[k]->button;
        std::uint32_t font = FontNormal;
        if (button->state == GUIButton::StateHover)
            font = FontHover;
        else if (button->state == GUIButton::StatePressed)
            font = FontPressed;
        // The label is added again every frame, so the font follows hover and press as they
        // change.
        button->AddTextByKey(3, font, Vector2(0.0f, 0.0f), Color(1.0f, 1.0f, 1.0f, 1.0f), Keys[k]);
        button->SetEnabled(usable);
    }
    // GUIMenuButtons::Clicked only counts clicks while the frame is open.
    auto clicked = [this](std::uint32_t k) { return GUIMenuButtons::Clicked(*this, *controls[k]); };
    // The checks run in this order and each one overwrites result. If two buttons report a click
    // in one frame, the later check wins; for example, Start beats ChangeProfile.
    if (clicked(ChangeProfile))
        result = ScreenResult::ToProfiles;
    if (clicked(Start))
    {
        const auto* profile = static_cast<const Profile*>(profileManager->currentProfile);
        // A profile whose introductionFlag is set goes to the introduction before play. No profile
        // means straight to Play.
        const bool introductionFirst = profile != nullptr && profile->introductionFlag != 0;
        result = introductionFirst ? GameScreenResult::Introduction : ScreenResult::Play;
    }
    if (clicked(HighScores))
        result = ScreenResult::HighScores;
    if (clicked(Options))
        result = ScreenResult::Options;
    if (clicked(Exit))
        result = ScreenResult::ExitQuestion;
    if (clicked(ShowPlace))
        result = GameScreenResult::ShowPlace;
    // The credits button leads to the Help screen result.
    if (clicked(Credits))
        result = ScreenResult::Help;
}

} // namespace Mirabel
