/*
 * Builds the edit box and the two buttons of a name dialog inside a menu window, and reads them
 * each frame. The owner calls Update to learn whether the name was confirmed by OK or ENTER, and
 * NegativeClicked to check the other button. It calls AddTexts on each visible frame to draw the
 * prompt and both labels.
 */
#include "game/menus/GUINameEntry.h"

#include "engine/core/Controls.h"
#include "engine/core/StringFunctions.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIEditBox.h"
#include "game/controls/GUIControl.h"
#include "game/data/GameData.h"
#include "game/menus/GUIMenuButtons.h"
#include "game/menus/GUIMenuWindow.h"

namespace Mirabel
{

using namespace OrvaneEngine;

GUINameEntry::GUINameEntry(GUIMenuWindow& windowIn, Engine* engine, GameData* gameData, bool negativeFirst)
    : window(windowIn)
{
    const Model* edit = gameData->smallWindowEdit;
    editControl = GUIMenuButtons::Add(window, engine, gameData, GUIControl::EditBox, edit, {edit, nullptr, edit});
    const GUIMenuButtons::Models models = GUIMenuButtons::Big(*gameData);
    // Either way the negative button uses smallWindowButtons[0] and OK uses smallWindowButtons[1];
    // negativeFirst changes only which button is created first.
    if (negativeFirst)
        negativeControl = GUIMenuButtons::AddButton(window, engine, gameData, gameData->smallWindowButtons[0], models);
    okControl = GUIMenuButtons::AddButton(window, engine, gameData, gameData->smallWindowButtons[1], models);
    if (!negativeFirst)
        negativeControl = GUIMenuButtons::AddButton(window, engine, gameData, gameData->smallWindowButtons[0], models);
}

GUINameEntry::~GUINameEntry() = default;

std::u16string GUINameEntry::Name() const
{
    // A name of nothing but trimmed blanks comes back empty, and an empty name keeps OK disabled
    // in Update.
    return TrimW(editControl->editBox->text);
}

void GUINameEntry::SetText(const std::u16string& text)
{
    editControl->editBox->SetText(text);
}

bool GUINameEntry::Update(const Controls& controls)
{
    GUIButton& ok = *okControl->button;
    // OK's state is refreshed every frame from the current text, so typing or erasing enables or
    // disables it at once.
    ok.SetEnabled(!Name().empty());
    if (GUIMenuButtons::Clicked(window, *okControl))
        return true;
    // ENTER counts only while the window is open and OK is enabled, so an empty name ignores the
    // key.
    return window.IsOpen() && ok.IsEnabled() && controls.IsKeyPressed("ENTER");
}

bool GUINameEntry::NegativeClicked() const
{
    return GUIMenuButtons::Clicked(window, *negativeControl);
}

void GUINameEntry::AddTexts(const std::string& negativeLabel) const
{
    window.frameWindow->AddTextByKey(1, GUIMenuButtons::BodyFont, Vector2(0.0f, 128.0f), window.color,
                                     "ENTER_YOUR_NAME");
    GUIMenuButtons::Label(window, *okControl, "OK");
    GUIMenuButtons::Label(window, *negativeControl, negativeLabel);
}

} // namespace Mirabel
