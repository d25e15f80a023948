/*
 * A big-frame profile list: seven name rows over a reversed vertical scroll bar, plus NEW, RENAME,
 * DELETE and DONE. Show rebuilds names with the current profile first, shows one row per name up
 * to seven, and sizes the scroll bar to the overflow. Update maps rows onto names from the scroll
 * position and makes a clicked row's profile current. It turns the four buttons into results,
 * keeping the current name in selectedName for rename and delete. The GUI manager creates the row
 * buttons, and the destructor hands them back.
 */
#include "game/menus/GUIProfilesWindow.h"

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIScroll.h"
#include "engine/gui/GUIWindow.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"
#include "game/controls/GUIControl.h"
#include "game/data/GameData.h"
#include "game/menus/GUIMenuButtons.h"
#include "game/menus/GameScreenCodes.h"

namespace Mirabel
{

using namespace OrvaneEngine;

namespace
{

constexpr float RowWidth = 190.0f;
// Rows are 20 tall but placed 22 apart, which leaves a 2-unit gap between them.
constexpr float RowHeight = 20.0f;

} // namespace

GUIProfilesWindow::GUIProfilesWindow(Engine* engine, GameFramework::SoundController* soundController,
                                     GameData* gameData, GameFramework::ProfileManagerBase* profileManager,
                                     GUIMenuWindowManager* menuWindowManager, GUIWindow* parent)
    : GUIProfilesWindowBase(profileManager),
      GUIMenuWindow(engine, soundController, gameData, menuWindowManager, BigFrame, parent)
{
    const Model* text = gameData->profilesText;
    nameAreaControl = GUIMenuButtons::Add(*this, engine, gameData, GUIControl::Picture, text, {text, nullptr, text});
    // Without the profilesText model the rows are laid out from the origin with zero width.
    const Vector2 corner = text != nullptr ? GUIControl::GetModelPosition(text) : Vector2(0.0f, 0.0f);
    const float width = text != nullptr ? GUIControl::GetModelSize(text).x : 0.0f;
    // Rows are centred across the text area. Row 0 sits 163 above its corner and each later row 22
    // lower, so row 6 sits at 163 - 132 = 31.
    for (std::uint32_t i = 0; i < RowCount; ++i)
        nameButtons[i] = guiManager->CreateButton(
            GUIWindow::FlagShown,
            Vector2(corner.x + (width - RowWidth) / 2.0f, corner.y + 163.0f - 22.0f * static_cast<float>(i)),
            Vector2(RowWidth, RowHeight), nullptr, frameWindow);
    scrollControl = GUIMenuButtons::Add(*this, engine, gameData, GUIControl::ScrollVertical, gameData->profilesScroll,
                                        {gameData->scrollV, nullptr, nullptr});
    // Update reads the bar's position as the index of the first name shown.
    if (scrollControl->scroll != nullptr)
        scrollControl->scroll->reversed = true;
    const GUIMenuButtons::Models models = GUIMenuButtons::Small(*gameData);
    newControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->profilesButtons[0], models);
    renameControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->profilesButtons[1], models);
    deleteControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->profilesButtons[2], models);
    doneControl = GUIMenuButtons::AddButton(*this, engine, gameData, gameData->profilesButtons[3], models);
    SetTitle("PROFILES_TITLE");
}

// The controls are destroyed first, then the row buttons are released through the GUI manager that
// created them.
GUIProfilesWindow::~GUIProfilesWindow()
{
    nameAreaControl.reset();
    scrollControl.reset();
    newControl.reset();
    renameControl.reset();
    deleteControl.reset();
    doneControl.reset();
    for (GUIButton* button : nameButtons)
        guiManager->ReleaseButton(button);
}

void GUIProfilesWindow::Show()
{
    GUIProfilesWindowBase::Show();
    SetOpen(true);
    selectedName.clear();
    names.clear();
    const GameFramework::ProfileBase* current = profileManager->currentProfile;
    // The current profile comes first. The rest follow in the manager's order, and the current one
    // is skipped by pointer.
    if (current != nullptr)
        names.push_back(current->name);
    for (const auto& profile : profileManager->profiles)
        if (profile.get() != current)
            names.push_back(profile->name);
    // Rows without a name are hidden, and Update stops at the first hidden row.
    for (std::uint32_t i = 0; i < RowCount; ++i)
        if (i < names.size())
            nameButtons[i]->SetFlags(GUIWindow::FlagShown);
        else
            nameButtons[i]->ClearFlags(GUIWindow::FlagShown);
    if (GUIScroll* scroll = scrollControl->scroll)
    {
        const bool scrolls = names.size() > RowCount;
        scroll->SetEnabled(scrolls);
        // Example: 10 names give 10 - 7 + 1 = 4 positions, so the first name shown runs from 0 to
        // 3. With 7 or fewer names the bar is disabled with 2 positions. The position always
        // starts at 0.
        scroll->SetPositionCount(scrolls ? static_cast<std::uint32_t>(names.size()) - RowCount + 1 : 2);
        scroll->SetPosition(0);
    }
}

void GUIProfilesWindow::Hide()
{
    GUIProfilesWindowBase::Hide();
    SetOpen(false);
}

void GUIProfilesWindow::Update()
{
    GUIProfilesWindowBase::Update();
    GUIMenuWindow::Update();
    if (frameWindow == nullptr || !frameWindow->visible)
        return;
    const std::uint32_t first = scrollControl->scroll != nullptr ? scrollControl->scroll->GetPosition() : 0;
    // The loop ends at the first hidden row or when the names run out, whichever comes first.
    for (std::uint32_t i = 0; i < RowCount && nameButtons[i]->visible; ++i)
    {
        if (first + i >= names.size())
            break;
        GUIButton& button = *nameButtons[i];
        const std::u16string& name = names[first + i];
        // Clicks count only while the window is open. The new current profile is read just below,
        // so its row is marked within the same frame.
        if (IsOpen() && button.clicked)
            profileManager->SetCurrentProfile(profileManager->FindProfile(name), true);
        const GameFramework::ProfileBase* current = profileManager->currentProfile;
        std::uint32_t font = RowFont;
        // The current profile's row is disabled and drawn in CurrentFont, so it cannot be clicked
        // again; other rows switch to HoverFont while hovered or pressed.
        if (current != nullptr && current->name == name)
        {
            button.SetEnabled(false);
            font = CurrentFont;
        }
        else
        {
            button.SetEnabled(true);
            if (button.state == GUIButton::StateHover || button.state == GUIButton::StatePressed)
                font = HoverFont;
        }
        button.AddWideText(3, font, Vector2(0.0f, 0.0f), color, name);
    }
    // Read again after the row loop, so RENAME and DELETE act on a profile chosen in this same
    // frame.
    const GameFramework::ProfileBase* current = profileManager->currentProfile;
    if (GUIMenuButtons::Clicked(*this, *newControl))
        result = ScreenResult::NewProfile;
    if (GUIMenuButtons::Clicked(*this, *renameControl))
    {
        result = ScreenResult::RenameProfile;
        // With no current profile, selectedName is empty.
        selectedName = current != nullptr ? current->name : std::u16string();
    }
    if (GUIMenuButtons::Clicked(*this, *deleteControl))
    {
        result = ScreenResult::DeleteProfile;
        selectedName = current != nullptr ? current->name : std::u16string();
    }
    if (GUIMenuButtons::Clicked(*this, *doneControl))
        result = ScreenResult::Back;
    GUIMenuButtons::Label(*this, *newControl, "PROFILES_NEW");
    GUIMenuButtons::Label(*this, *renameControl, "PROFILES_RENAME");
    GUIMenuButtons::Label(*this, *deleteControl, "PROFILES_DELETE");
    GUIMenuButtons::Label(*this, *doneControl, "PROFILES_DONE");
}

} // namespace Mirabel
