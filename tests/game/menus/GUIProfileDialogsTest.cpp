// The welcome, new-profile, rename, delete, name-conflict and profile-list
// screens over the menu harness, with the profile files they write reread.
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIScroll.h"
#include "game/data/GameData.h"
#include "game/data/Profile.h"
#include "game/data/ProfileManager.h"
#include "game/menus/GUIDeleteProfileWindow.h"
#include "game/menus/GUINewProfileWindow.h"
#include "game/menus/GUIProfileNameConflictWindow.h"
#include "game/menus/GUIProfilesWindow.h"
#include "game/menus/GUIRenameProfileWindow.h"
#include "game/menus/GUIWelcomeWindow.h"
#include "tests/game/menus/MenuScreenFixture.h"

namespace corvellan::test
{
namespace
{

using namespace OrvaneEngine;

// Each test calls Start before Make. Every screen is built on the harness's shared engine, sounds,
// game data, profile list and window manager, so a profile a screen creates or changes shows up at
// once in menu.profiles.
class GUIProfileDialogsTest : public MenuScreenFixture
{
protected:
    // Builds a screen of the given type from the harness's engine, sounds, game data, profiles and
    // manager, with nullptr as the last argument. It hands the screen to Add and returns Add's
    // reference, which the test uses.
    template <class Screen>
    Screen& Make()
    {
        return Add(std::make_unique<Screen>(menu.engine, menu.sounds.get(), menu.gameData.get(), menu.profiles.get(),
                                            menu.manager.get(), nullptr));
    }

    // The profile list as the next start of the program reads it.
    std::unique_ptr<Mirabel::ProfileManager> Reread()
    {
        // A new ProfileManager over the same folder sees only what was written to disk, not the
        // in-memory menu.profiles. This is how each test checks that a screen saved its change.
        return std::make_unique<Mirabel::ProfileManager>(menu.engine, menu.sounds.get(), ProfilesFolder());
    }

    // Keeps only the text of entries that were not taken from a text key. These are the lines
    // built at run time, such as the delete screen's sentences with the profile name filled in.
    static std::vector<std::u16string> Lines(const std::vector<GUITextEntry>& entries)
    {
        std::vector<std::u16string> lines;
        for (const GUITextEntry& entry : entries)
            if (!entry.fromKey)
                lines.push_back(entry.text);
        return lines;
    }
};

TEST_F(GUIProfileDialogsTest, WelcomeTakesATrimmedNameAndMakesItCurrentOnDisk)
{
    Start();
    auto& screen = Make<Mirabel::GUIWelcomeWindow>();
    screen.Show();
    ASSERT_TRUE(OpenFully(screen));
    // Spaces alone trim to an empty name. OK stays disabled, Enter gives no answer (0) and no
    // profile is created.
    TypeName("   ");
    EXPECT_FALSE(screen.entry.okControl->button->IsEnabled());
    EXPECT_EQ(PressEnter([&] { return screen.result; }), 0u);
    EXPECT_TRUE(menu.profiles->profiles.empty());

    // The trailing space is trimmed, so the entry reads "Ann" and OK becomes enabled.
    TypeName("Ann ");
    EXPECT_TRUE(screen.entry.okControl->button->IsEnabled());
    EXPECT_EQ(screen.entry.Name(), u"Ann");
    const auto entries = FrameTexts(*screen.frameWindow);
    const auto prompt = WithKey(entries, "ENTER_YOUR_NAME");
    ASSERT_EQ(prompt.size(), 1u);
    EXPECT_FLOAT_EQ(prompt[0].position.y, 128.0f);
    // OK answers Back. The reread list then has Ann as its current profile, so the welcome screen
    // both creates the profile and stores it as current on disk.
    EXPECT_EQ(RealClick(*screen.entry.okControl, [&] { return screen.result; }), ScreenResult::Back);
    auto reread = Reread();
    ASSERT_NE(reread->currentProfile, nullptr);
    EXPECT_EQ(reread->currentProfile->name, u"Ann");
}

TEST_F(GUIProfileDialogsTest, NegativeButtonsAndTheirLabels)
{
    Start();
    auto& welcome = Make<Mirabel::GUIWelcomeWindow>();
    auto& fresh = Make<Mirabel::GUINewProfileWindow>();
    auto& rename = Make<Mirabel::GUIRenameProfileWindow>();
    // One negative-button case: the window and its name entry, how to show it and read its answer,
    // whether a profile must exist first, and the expected label key and answer.
    struct Row
    {
        Mirabel::GUIMenuWindow* window;
        Mirabel::GUINameEntry* entry;
        std::function<void()> show;
        std::function<std::uint32_t()> result;
        bool profileExists;
        std::string label;
        std::uint32_t expected;
    };
    // With no profile yet, the welcome and new-profile screens offer EXIT, which leads to
    // ExitQuestion. Once a profile exists, the new-profile screen offers CANCEL back to the list,
    // and the rename screen's CANCEL answers the raw code 5.
    const Row rows[] = {
        {&welcome, &welcome.entry, [&] { welcome.Show(); }, [&] { return welcome.result; }, false, "EXIT",
         ScreenResult::ExitQuestion},
        {&fresh, &fresh.entry, [&] { fresh.Show(NewProfileCaller::ProfileList); }, [&] { return fresh.result; }, false,
         "EXIT", ScreenResult::ExitQuestion},
        {&fresh, &fresh.entry, [&] { fresh.Show(NewProfileCaller::ProfileList); }, [&] { return fresh.result; }, true,
         "CANCEL", ScreenResult::ToProfiles},
        {&rename, &rename.entry, [&] { rename.Show(true, u"Ann"); }, [&] { return rename.result; }, true, "CANCEL", 5},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label + " " + std::to_string(row.expected));
        // The profile is created only once, for the third row, and it stays for the fourth. The
        // first two rows therefore run with an empty list, so their order matters.
        if (row.profileExists && menu.profiles->profiles.empty())
            menu.profiles->CreateProfile(u"Ann");
        row.show();
        ASSERT_TRUE(OpenFully(*row.window));
        menu.Update(20);
        // The label is read after a 20 ms update and before the frame is rendered.
        const auto labels = MenuHarness::TextEntries(*row.entry->negativeControl->widget);
        menu.Render();
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0].key, row.label);
        EXPECT_EQ(ClickFrame({row.entry->negativeControl.get()}, row.result), row.expected);
        // Each window is closed fully before the next row, because the new-profile screen is shown
        // twice.
        row.window->SetOpen(false);
        ASSERT_TRUE(CloseFully(*row.window));
    }
}

TEST_F(GUIProfileDialogsTest, ATakenNameGoesToTheConflictScreenAndComesBackKept)
{
    Start();
    // Ann exists and is current before the new-profile screen opens.
    menu.profiles->SetCurrentProfile(menu.profiles->CreateProfile(u"Ann"), true);
    auto& fresh = Make<Mirabel::GUINewProfileWindow>();
    auto& conflict = Add(std::make_unique<Mirabel::GUIProfileNameConflictWindow>(
        menu.engine, menu.sounds.get(), menu.gameData.get(), menu.manager.get(), nullptr));
    fresh.Show(NewProfileCaller::ProfileList);
    ASSERT_TRUE(OpenFully(fresh));
    // "ANN" matches Ann apart from letter case, so Enter answers NameTaken and the list stays at
    // one profile.
    TypeName("ANN");
    EXPECT_EQ(PressEnter([&] { return fresh.result; }), ScreenResult::NameTaken);
    EXPECT_EQ(menu.profiles->profiles.size(), 1u);
    fresh.Hide();
    ASSERT_TRUE(CloseFully(fresh));

    // The conflict screen sends the player back to the screen named by its caller code: NewProfile
    // leads to NewProfile and RenameProfile leads to RenameProfile.
    const std::pair<std::uint32_t, std::uint32_t> codes[] = {
        {NameConflictCaller::NewProfile, ScreenResult::NewProfile},
        {NameConflictCaller::RenameProfile, ScreenResult::RenameProfile}};
    for (const auto& [code, expected] : codes)
    {
        conflict.Show(code);
        ASSERT_TRUE(OpenFully(conflict));
        const auto lines = WithKey(FrameTexts(*conflict.frameWindow), "PROFILE_NAME_CONFLICT_TEXT_");
        ASSERT_EQ(lines.size(), 2u);
        // The two text lines sit 23 units apart, at 102 and 79.
        EXPECT_FLOAT_EQ(lines[0].position.y, 102.0f);
        EXPECT_FLOAT_EQ(lines[1].position.y, 79.0f);
        EXPECT_EQ(PressEnter([&] { return conflict.result; }), expected);
        conflict.Hide();
        ASSERT_TRUE(CloseFully(conflict));
    }

    fresh.Show(NewProfileCaller::Question);
    ASSERT_TRUE(OpenFully(fresh));
    // Shown with the Question caller, the screen still holds the text typed before the conflict.
    // Typing "E" appends to it, giving "ANNE", which is free.
    EXPECT_EQ(fresh.entry.editControl->editBox->text, u"ANN");
    TypeName("E");
    EXPECT_EQ(ClickFrame({fresh.entry.okControl.get()}, [&] { return fresh.result; }), ScreenResult::ToProfiles);
    auto reread = Reread();
    ASSERT_NE(reread->currentProfile, nullptr);
    EXPECT_EQ(reread->currentProfile->name, u"ANNE");
    // OK answers ToProfiles and saves ANNE as current beside Ann, so two profiles are on disk.
    EXPECT_EQ(reread->profiles.size(), 2u);
}

TEST_F(GUIProfileDialogsTest, RenameInOtherLetterCaseSucceedsWithoutChange)
{
    Start();
    menu.profiles->SetCurrentProfile(menu.profiles->CreateProfile(u"Ann"), true);
    menu.profiles->CreateProfile(u"Bob");
    auto& rename = Make<Mirabel::GUIRenameProfileWindow>();
    rename.Show(true, u"Ann");
    ASSERT_TRUE(OpenFully(rename));
    EXPECT_EQ(rename.entry.editControl->editBox->text, u"Ann");
    // "aNN" differs from the profile's own name only in case. The rename is accepted (ToProfiles),
    // but the stored name stays "Ann".
    rename.entry.SetText(u"aNN");
    // One 20 ms step passes between setting the text and clicking OK.
    menu.Step(20);
    EXPECT_EQ(ClickFrame({rename.entry.okControl.get()}, [&] { return rename.result; }), ScreenResult::ToProfiles);
    EXPECT_EQ(Reread()->FindProfile(u"Ann")->name, u"Ann");

    // "bob" clashes, ignoring case, with another profile, so the answer is NameTaken.
    rename.entry.SetText(u"bob");
    menu.Step(20);
    EXPECT_EQ(ClickFrame({rename.entry.okControl.get()}, [&] { return rename.result; }), ScreenResult::NameTaken);
    // " Cy " is trimmed to "Cy", which replaces Ann on disk. Afterwards Ann is no longer found.
    rename.entry.SetText(u" Cy ");
    menu.Step(20);
    EXPECT_EQ(ClickFrame({rename.entry.okControl.get()}, [&] { return rename.result; }), ScreenResult::ToProfiles);
    auto reread = Reread();
    EXPECT_EQ(reread->FindProfile(u"Ann"), nullptr);
    ASSERT_NE(reread->FindProfile(u"Cy"), nullptr);
    EXPECT_EQ(reread->FindProfile(u"Cy")->name, u"Cy");
}

TEST_F(GUIProfileDialogsTest, TheNameFieldKeepsTwentyCharacters)
{
    Start();
    auto& welcome = Make<Mirabel::GUIWelcomeWindow>();
    welcome.Show();
    ASSERT_TRUE(OpenFully(welcome));
    // 21 letters are typed; the edit box keeps the first 20 and drops the "u".
    TypeName("abcdefghijklmnopqrstu");
    EXPECT_EQ(welcome.entry.editControl->editBox->text, u"abcdefghijklmnopqrst");
}

TEST_F(GUIProfileDialogsTest, DeleteNamesTheProfileAndAnswersByWhatRemains)
{
    Start();
    // The third name looks like the placeholder itself, and it appears word for word wherever the
    // screen inserts the name.
    for (const char16_t* name : {u"Ann", u"Bob", u"%PROFILE_NAME%"})
        menu.profiles->CreateProfile(name);
    menu.profiles->SetCurrentProfile(menu.profiles->FindProfile(u"Ann"), true);
    auto& screen = Make<Mirabel::GUIDeleteProfileWindow>();
    screen.Show(u"%PROFILE_NAME%");
    ASSERT_TRUE(OpenFully(screen));
    const auto lines = Lines(FrameTexts(*screen.frameWindow));
    const std::vector<std::u16string> expected = {u"Delete \"%PROFILE_NAME%\"?",
                                                  u"\"%PROFILE_NAME%\" and \"%PROFILE_NAME%\" go", u"for good"};
    EXPECT_EQ(lines, expected);
    // No answers ToProfiles and deletes nothing, so three profiles remain.
    EXPECT_EQ(ClickFrame({screen.noControl.get()}, [&] { return screen.result; }), ScreenResult::ToProfiles);
    EXPECT_EQ(menu.profiles->profiles.size(), 3u);

    // Deleting while other profiles remain answers ToProfiles. Deleting the last one, Ann, answers
    // NewProfile. Each deletion is checked against the reread list.
    const std::pair<const char16_t*, std::uint32_t> rows[] = {{u"%PROFILE_NAME%", ScreenResult::ToProfiles},
                                                              {u"Bob", ScreenResult::ToProfiles},
                                                              {u"Ann", ScreenResult::NewProfile}};
    for (const auto& [name, result] : rows)
    {
        // The screen is hidden and fully closed before each Show, so it reopens with the next
        // name.
        screen.Hide();
        ASSERT_TRUE(CloseFully(screen));
        screen.Show(name);
        ASSERT_TRUE(OpenFully(screen));
        EXPECT_EQ(ClickFrame({screen.yesControl.get()}, [&] { return screen.result; }), result);
        EXPECT_EQ(Reread()->FindProfile(name), nullptr);
    }
    EXPECT_TRUE(Reread()->profiles.empty());
}

TEST_F(GUIProfileDialogsTest, TheListShowsTheCurrentProfileFirstAndScrollsOverTheRest)
{
    Start();
    auto& screen = Make<Mirabel::GUIProfilesWindow>();
    for (const char16_t* name : {u"Ann", u"Bob", u"Cy"})
        menu.profiles->CreateProfile(name);
    menu.profiles->SetCurrentProfile(menu.profiles->FindProfile(u"Bob"), true);
    screen.Show();
    ASSERT_TRUE(OpenFully(screen));
    // The current profile comes first, then the others in the order they were created.
    EXPECT_EQ(screen.names, (std::vector<std::u16string>{u"Bob", u"Ann", u"Cy"}));
    // With three names, only the first three of the rows are visible and the scroll bar is
    // disabled.
    for (std::uint32_t i = 0; i < Mirabel::GUIProfilesWindow::RowCount; ++i)
        EXPECT_EQ(screen.nameButtons[i]->visible, i < 3) << i;
    EXPECT_FALSE(screen.scrollControl->scroll->IsEnabled());
    screen.Hide();
    ASSERT_TRUE(CloseFully(screen));

    // Six more names make nine. Over seven rows that gives 9 - 7 + 1 = 3 scroll positions, 0 to 2.
    for (const char16_t* name : {u"Dan", u"Eve", u"Fay", u"Gus", u"Hal", u"Ida"})
        menu.profiles->CreateProfile(name);
    screen.Show();
    ASSERT_TRUE(OpenFully(screen));
    GUIScroll& scroll = *screen.scrollControl->scroll;
    EXPECT_TRUE(scroll.IsEnabled());
    EXPECT_EQ(scroll.GetPositionCount(), 3u);
    EXPECT_EQ(scroll.GetPosition(), 0u);
    const Vector2 area = Mirabel::GUIControl::GetModelPosition(menu.gameData->profilesText);
    const float width = Mirabel::GUIControl::GetModelSize(menu.gameData->profilesText).x;
    for (std::uint32_t i = 0; i < Mirabel::GUIProfilesWindow::RowCount; ++i)
    {
        // Rows are 190 wide and centred in the profilesText area. Row 0 sits 163 above the area's
        // y, and each later row 22 lower, so row 6 is at area.y + 31.
        EXPECT_FLOAT_EQ(screen.nameButtons[i]->position.x, area.x + (width - 190.0f) / 2.0f);
        EXPECT_FLOAT_EQ(screen.nameButtons[i]->position.y, area.y + 163.0f - 22.0f * static_cast<float>(i));
    }
    // Moves the pointer, steps and updates one frame, then reads each row's font. A row without
    // exactly one text entry records 99.
    const auto fonts = [&](const Vector2& pointer) {
        menu.MoveTo(static_cast<std::int32_t>(pointer.x), static_cast<std::int32_t>(pointer.y));
        menu.Step(20);
        menu.Update(20);
        std::vector<std::uint32_t> shown;
        for (GUIButton* button : screen.nameButtons)
        {
            const auto rows = MenuHarness::TextEntries(*button);
            shown.push_back(rows.size() == 1 ? rows[0].fontId : 99);
        }
        menu.Render();
        return shown;
    };
    // With the pointer off the rows, the current profile's row uses font 4 and the others font 3.
    // Hovering row 1 switches that row to font 5.
    EXPECT_EQ(fonts(Vector2(20.0f, 20.0f)), (std::vector<std::uint32_t>{4, 3, 3, 3, 3, 3, 3}));
    EXPECT_EQ(fonts(Middle(*screen.nameButtons[1])), (std::vector<std::uint32_t>{4, 5, 3, 3, 3, 3, 3}));
    // The current profile's row stays in its own font under the pointer.
    EXPECT_EQ(fonts(Middle(*screen.nameButtons[0])), (std::vector<std::uint32_t>{4, 3, 3, 3, 3, 3, 3}));
    EXPECT_FALSE(screen.nameButtons[0]->IsEnabled());

    // At position 2, row 6 shows names[8], which is Ida.
    scroll.SetPosition(2);
    menu.Update(20);
    const auto last = MenuHarness::TextEntries(*screen.nameButtons[6]);
    menu.Render();
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].text, u"Ida");

    // Row 2 at position 2 is the fifth name.
    EXPECT_EQ(RealClickAt(*screen.nameButtons[2], [&] { return screen.result; }), 0u);
    // Clicking a name gives no answer (0). It makes that profile current in memory and on disk,
    // but the list order is not rebuilt: Bob is still first.
    EXPECT_EQ(menu.profiles->currentProfile->name, u"Eve");
    EXPECT_EQ(Reread()->currentProfile->name, u"Eve");
    EXPECT_EQ(screen.names[0], u"Bob");

    // Each button answers its own code. selectedName is cleared before each click; only rename and
    // delete fill it with the current name, Eve.
    const std::pair<const Mirabel::GUIControl*, std::uint32_t> buttons[] = {
        {screen.newControl.get(), ScreenResult::NewProfile},
        {screen.renameControl.get(), ScreenResult::RenameProfile},
        {screen.deleteControl.get(), ScreenResult::DeleteProfile},
        {screen.doneControl.get(), ScreenResult::Back}};
    for (const auto& [control, expected] : buttons)
    {
        screen.selectedName.clear();
        EXPECT_EQ(ClickFrame({control}, [&] { return screen.result; }), expected);
        EXPECT_EQ(screen.selectedName,
                  expected == ScreenResult::RenameProfile || expected == ScreenResult::DeleteProfile ? u"Eve" : u"")
            << expected;
    }
    // With delete and done both clicked in one frame, the answer is done's Back.
    EXPECT_EQ(ClickFrame({screen.deleteControl.get(), screen.doneControl.get()}, [&] { return screen.result; }),
              ScreenResult::Back);
}

} // namespace
} // namespace corvellan::test
