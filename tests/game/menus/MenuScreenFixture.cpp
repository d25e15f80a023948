/*
 * Builds the menu screen fixture. SetUp writes the default data, the shared control models and
 * each screen's button models in separate boxes, then fills the text map that Start writes before
 * starting the menus. Screens added through Add are updated every harness frame after
 * RaisePendingClicks, which turns the controls stored by ClickFrame into click flags for one
 * frame. The other helpers either run a frame as update, read, render, or drive the virtual mouse
 * and keyboard, pumping window messages so typed characters arrive. StopAll drops the updates and
 * screens before stopping the harness.
 */
#include "tests/game/menus/MenuScreenFixture.h"

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIWindow.h"
#include "game/menus/GUIMenuWindowManager.h"
#include "platform/win32/Messages.h"
#include "tests/game/menus/ControlLines.h"

namespace corvellan::test
{

using namespace OrvaneEngine;

namespace
{

// The control, window and screen model folders below all hang off this root.
const std::string Models = "ui\\menus\\models\\";

// Each char becomes one UTF-16 unit, which keeps the ASCII keys passed in here unchanged.
std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

} // namespace

void MenuScreenFixture::SetUp()
{
    // The default data is written first, and the models below are added to it.
    ASSERT_TRUE(menu.data.WriteDefault());
    const std::string controls = Models + "controls\\";
    bool ok = true;
    // Big and small buttons share one 100 by 24 box at the origin, for the base model, the
    // selection area and the text area alike.
    for (const char* size : {"button_big", "button_small"})
        for (const char* part : {"", "_selection_area", "_text_area"})
            ok = ok && menu.data.Model(controls + size + part + ".mlf", 1, {0.0f, 0.0f, 100.0f, 24.0f});
    // Main-menu buttons are larger, 200 by 40, for both their areas.
    for (const char* part : {"_selection_area", "_text_area"})
        ok = ok && menu.data.Model(controls + "button_main_menu" + part + ".mlf", 1, {0.0f, 0.0f, 200.0f, 40.0f});
    ok = ok && menu.data.Model(controls + "check_box.mlf", 1, {0.0f, 0.0f, 20.0f, 20.0f});
    // Every button of a screen stands apart from the others.
    for (int k = 0; k < 3; ++k)
        ok = ok && menu.data.Model(Models + "big_window\\button_" + std::to_string(k) + ".mlf", 1,
                                   {150.0f + 190.0f * static_cast<float>(k), 110.0f,
                                    250.0f + 190.0f * static_cast<float>(k), 134.0f});
    // Big-window buttons above are 100 wide and 190 apart, starting at x 150, 340 and 530. Small-
    // and large-window buttons share two boxes here, x 200 to 300 and 480 to 580, so no two
    // overlap.
    for (int k = 0; k < 2; ++k)
    {
        const MenuBox box{200.0f + 280.0f * static_cast<float>(k), 110.0f, 300.0f + 280.0f * static_cast<float>(k),
                          134.0f};
        ok = ok && menu.data.Model(Models + "small_window\\button_" + std::to_string(k) + ".mlf", 1, box) &&
             menu.data.Model(Models + "large_window\\button_" + std::to_string(k) + ".mlf", 1, box);
    }
    // The seven main menu buttons are 40 high and stacked 50 apart. The last one, k = 6, spans y
    // 420 to 460.
    for (int k = 0; k < 7; ++k)
        ok = ok && menu.data.Model(Models + "main_menu\\button_" + std::to_string(k) + ".mlf", 1,
                                   {300.0f, 120.0f + 50.0f * static_cast<float>(k), 500.0f,
                                    160.0f + 50.0f * static_cast<float>(k)});
    // Profile list buttons are 100 wide and 110 apart, which leaves 10 between them: 150 to 250,
    // 260 to 360, 370 to 470, 480 to 580.
    for (int k = 0; k < 4; ++k)
        ok = ok && menu.data.Model(Models + "profiles\\button_" + std::to_string(k) + ".mlf", 1,
                                   {150.0f + 110.0f * static_cast<float>(k), 110.0f,
                                    250.0f + 110.0f * static_cast<float>(k), 134.0f});
    // The profile list's text area and scroll bar sit side by side, the scroll at x 620 to the
    // right of the text's 600.
    ok = ok && menu.data.Model(Models + "profiles\\text.mlf", 1, {200.0f, 150.0f, 600.0f, 350.0f}) &&
         menu.data.Model(Models + "profiles\\scroll.mlf", 1, {620.0f, 150.0f, 640.0f, 350.0f});
    ok = ok && menu.data.Model(Models + "small_window\\edit.mlf", 1, {250.0f, 200.0f, 550.0f, 230.0f}) &&
         menu.data.Model(Models + "start_game\\relax_check_box.mlf", 1, {150.0f, 150.0f, 170.0f, 170.0f});
    // Any failed write above makes ok false, and this fatal failure stops the test before its body
    // runs.
    ASSERT_TRUE(ok);

    // Keys whose wording a test compares get readable values. DELETE_PROFILE_TEXT_0 and _1 carry
    // the profile name marker in three spellings.
    texts = {{"LOADING", u"LOADING"},
             {"MAIN_MENU_WELCOME", u"Welcome"},
             {"HIT_MOUSE_BUTTON_TO_CONTINUE", u"Click to continue"},
             {"OK", u"OK"},
             {"YES", u"Yes"},
             {"NO", u"No"},
             {"EXIT", u"Exit"},
             {"BACK", u"Back"},
             {"CANCEL", u"Cancel"},
             {"CONTINUE", u"Continue"},
             {"CONTINUE_GAME_LOGIC_GAME_MODE", u"Mode"},
             {"CONTINUE_GAME_LOGIC_GAME_MODE_RELAX", u"Relax"},
             {"CONTINUE_GAME_LOGIC_GAME_MODE_ARCADE", u"Arcade"},
             {"CONTINUE_GAME_LOGIC_LEVEL", u"Level"},
             {"CONTINUE_GAME_LOGIC_SCORE", u"Score"},
             {"DELETE_PROFILE_TEXT_0", u"Delete %profile_name%?"},
             {"DELETE_PROFILE_TEXT_1", u"%PROFILE_NAME% and %Profile_Name% go"},
             {"DELETE_PROFILE_TEXT_2", u"for good"},
             {"INTRODUCTION_TEXT_SIZE", u"25"},
             {"RELAX_TEXT_SIZE", u"3"},
             {"HIGH_SCORES_NO_RECORDS", u"No records"}};
    // These keys map to their own names, so a printed text can be matched to its key. emplace
    // leaves any key already set above unchanged.
    for (const char* key : {"MAIN_MENU_START",
                            "MAIN_MENU_HIGH_SCORES",
                            "MAIN_MENU_OPTIONS",
                            "MAIN_MENU_CHANGE_PROFILE",
                            "MAIN_MENU_SHOW_PLACE",
                            "MAIN_MENU_CREDITS",
                            "MAIN_MENU_EXIT",
                            "EXIT_TITLE",
                            "HELP_TITLE",
                            "INTRODUCTION_TITLE",
                            "RELAX_TITLE",
                            "CONTINUE_GAME_LOGIC_TITLE",
                            "ENTER_YOUR_NAME",
                            "WELCOME_TITLE",
                            "PROFILES_TITLE",
                            "NEW_PROFILE_TITLE",
                            "RENAME_PROFILE_TITLE",
                            "DELETE_PROFILE_TITLE",
                            "PROFILE_NAME_CONFLICT_TITLE",
                            "TUTORIAL_TITLE",
                            "TUTORIAL_DO_NOT_SHOW",
                            "TUTORIAL_CONTINUE",
                            "CONTINUE_GAME_LOGIC_CONTINUE_GAME",
                            "CONTINUE_GAME_LOGIC_NEW_GAME"})
        texts.emplace(key, Wide(key));
    // Numbered keys run from 0 to count - 1, for example EXIT_TEXT_0 and EXIT_TEXT_1, each mapped
    // to its own name.
    for (const auto& [key, count] : std::map<std::string, int>{{"EXIT_TEXT_", 2},
                                                               {"HELP_TEXT_", 12},
                                                               {"INTRODUCTION_TEXT_", 30},
                                                               {"RELAX_TEXT_", 4},
                                                               {"CONTINUE_GAME_LOGIC_TEXT_", 3},
                                                               {"PROFILE_NAME_CONFLICT_TEXT_", 2}})
        for (int i = 0; i < count; ++i)
            texts.emplace(key + std::to_string(i), Wide(key + std::to_string(i)));
}

void MenuScreenFixture::Start()
{
    // The texts are written here rather than in SetUp, so a test can change them in between. They
    // are written before the menus start.
    ASSERT_TRUE(menu.data.Texts(texts));
    ASSERT_TRUE(menu.StartMenus());
}

void MenuScreenFixture::RaisePendingClicks()
{
    // This runs inside the first added update of a frame. Clearing the list stops the clicks from
    // being raised again by later screens' updates or in the next frame.
    for (const Mirabel::GUIControl* control : pending)
        control->button->clicked = true;
    pending.clear();
}

bool MenuScreenFixture::OpenFully(const Mirabel::GUIMenuWindow& window, std::uint32_t milliseconds)
{
    // The fade counts as done just below 1 to allow for float rounding, and only once no control
    // is still appearing.
    return menu.StepUntil([&] { return window.color.a > 0.9999f && window.IsAnyControlAppearing() == 0; }, milliseconds,
                          200);
}

bool MenuScreenFixture::CloseFully(const Mirabel::GUIMenuWindow& window, std::uint32_t milliseconds)
{
    // Closed means the frame's widget window is hidden and the manager's token is free again
    // (nonzero).
    return menu.StepUntil([&] { return !window.frameWindow->visible && menu.manager->tokenFree != 0; }, milliseconds,
                          200);
}

std::uint32_t MenuScreenFixture::ClickFrame(const std::vector<const Mirabel::GUIControl*>& controls,
                                            const std::function<std::uint32_t()>& result, std::uint32_t milliseconds)
{
    // The controls are only stored here. The screen updates that run inside Update raise their
    // flags.
    pending = controls;
    menu.Update(milliseconds);
    // The result is read after the updates and before the render, so it is the one this frame
    // produced.
    const std::uint32_t answer = result();
    menu.Render();
    return answer;
}

Vector2 MenuScreenFixture::Middle(const GUIWindow& widget)
{
    // This uses the same hit area as the line checks, so a click lands where ControlLines measures
    // it.
    return ControlLines::Hit(widget).Middle();
}

std::uint32_t MenuScreenFixture::RealClick(const Mirabel::GUIControl& control,
                                           const std::function<std::uint32_t()>& result)
{
    return RealClickAt(*control.widget, result);
}

std::uint32_t MenuScreenFixture::RealClickAt(const GUIWindow& widget, const std::function<std::uint32_t()>& result)
{
    const Vector2 middle = Middle(widget);
    // The float middle is truncated to whole pixels for the virtual mouse.
    menu.MoveTo(static_cast<std::int32_t>(middle.x), static_cast<std::int32_t>(middle.y));
    // Move, press and release each get a frame of their own, so the button sees the cursor over it
    // before the press.
    menu.Step(20);
    menu.Press(true);
    menu.Step(20);
    menu.Press(false);
    // The release frame is split into update and render so its result can be read in between.
    menu.Update(20);
    const std::uint32_t answer = result();
    menu.Render();
    return answer;
}

std::vector<GUITextEntry> MenuScreenFixture::FrameTexts(const GUIWindow& window, std::uint32_t milliseconds)
{
    // Entries are read between this frame's update and its render.
    menu.Update(milliseconds);
    std::vector<GUITextEntry> entries = MenuHarness::TextEntries(window);
    menu.Render();
    return entries;
}

std::vector<GUITextEntry> MenuScreenFixture::WithKey(const std::vector<GUITextEntry>& entries, const std::string& key)
{
    // Queue order is kept along with every match, duplicates included. No match gives an empty
    // list.
    std::vector<GUITextEntry> found;
    for (const GUITextEntry& entry : entries)
        if (entry.key == key)
            found.push_back(entry);
    return found;
}

void MenuScreenFixture::PumpMessages()
{
    win32::MSG message{};
    // PM_REMOVE drains every queued message. TranslateMessage turns key messages into character
    // messages before each one is dispatched.
    while (win32::PeekMessageA(&message, 0, 0, 0, win32::PM_REMOVE) != 0)
    {
        win32::TranslateMessage(&message);
        win32::DispatchMessageA(&message);
    }
}

void MenuScreenFixture::TypeName(const std::string& text)
{
    for (char c : text)
    {
        // Each character is typed, delivered through the messages and given its own frame. One
        // more frame follows the last character.
        menu.Type(std::string(1, c));
        PumpMessages();
        menu.Step(20);
    }
    menu.Step(20);
}

std::uint32_t MenuScreenFixture::PressEnter(const std::function<std::uint32_t()>& result)
{
    // The result comes from the frame in which ENTER goes down. The release is pumped and stepped
    // afterwards, so the key is up before the next call.
    menu.Key("Return", true);
    PumpMessages();
    menu.Update(20);
    const std::uint32_t answer = result();
    menu.Render();
    menu.Key("Return", false);
    PumpMessages();
    menu.Step(20);
    return answer;
}

void MenuScreenFixture::StopAll()
{
    // The updates capture references to the screens, so they are cleared before the screens are
    // destroyed. Both go before the harness stops.
    menu.updates.clear();
    screens.clear();
    menu.Stop();
}

std::string MenuScreenFixture::ProfilesFolder() const
{
    // Profiles are kept in the profiles subfolder of the harness's folder.
    return menu.fixture.folder.Join("profiles");
}

} // namespace corvellan::test
