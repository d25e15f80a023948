// What the menu screens print on the built data set, read back from the
// screens as built: the title, the lines of the body from the top down, the
// label of every button, and the text standing over each field and slider
// or beside each box, so that two labels swapped between widgets, or lines
// printed in the wrong order, show.
#include "engine/Engine.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIScroll.h"
#include "framework/SoundController.h"
#include "framework/StageRecord.h"
#include "game/data/GameLevelRecord.h"
#include "game/data/GameLogicData.h"
#include "game/data/GameMode.h"
#include "game/data/LevelManager.h"
#include "game/data/Profile.h"
#include "game/data/ProfileManager.h"
#include "game/menus/GUIBackgroundWindow.h"
#include "game/menus/GUIContinueGameLogicWindow.h"
#include "game/menus/GUIDeleteProfileWindow.h"
#include "game/menus/GUIExitWindow.h"
#include "game/menus/GUIGameCompleteWindow.h"
#include "game/menus/GUIGameLogicLoadingWindow.h"
#include "game/menus/GUIHelpWindow.h"
#include "game/menus/GUIIntroductionWindow.h"
#include "game/menus/GUIMainMenuWindow.h"
#include "game/menus/GUIMenuWindowManager.h"
#include "game/menus/GUINewProfileWindow.h"
#include "game/menus/GUIOptionsWindow.h"
#include "game/menus/GUIProfileNameConflictWindow.h"
#include "game/menus/GUIRelaxWindow.h"
#include "game/menus/GUIRenameProfileWindow.h"
#include "game/menus/GUITutorialWindow.h"
#include "game/menus/GUIUnicorn.h"
#include "game/menus/GUIUpgradeWindow.h"
#include "game/menus/GUIWelcomeWindow.h"
#include "tests/game/menus/ControlLines.h"
#include "tests/game/menus/DataSetScreenTest.h"
#include "tools/GUITextPrinter.h"

#include <algorithm>
#include <cmath>

namespace corvellan::test
{
namespace
{

using namespace OrvaneEngine;

using Lines = std::vector<std::string>;
using ScreenLabelsTest = DataSetScreenTest;

// Opens the main menu for a single profile named Mira and checks three things: the title is the
// welcome text followed by " Mira!", every button carries its own key, and those keys read in the
// order of rows from the top of the screen down.
TEST_F(ScreenLabelsTest, MainMenuGreetsByNameAndLabelsEachButton)
{
    // The greeting is built from the current profile's name, so the name passed as current here is
    // the one the title must carry.
    UseProfiles({u"Mira"}, u"Mira");
    auto& screen = Add(std::make_unique<Mirabel::GUIMainMenuWindow>(
        M().engine, M().sounds.get(), M().gameData.get(), M().profiles.get(), M().manager.get(), S().MenuParent()));
    screen.Show();
    // Stops here if the screen never opens, since a frame taken from a closed screen would match
    // nothing below.
    ASSERT_TRUE(S().Open(screen));
    const std::vector<Printed> printed = S().Frame();
    EXPECT_EQ(screen.GetTitle(), S().Text("MAIN_MENU_WELCOME") + u" Mira!");
    using Button = Mirabel::GUIMainMenuWindow::ButtonIndex;
    // From the top of the screen down, as the player reads them.
    const std::vector<Labelled> rows = {
        {"start", &screen.GetControl(Button::Start), "MAIN_MENU_START"},
        {"high scores", &screen.GetControl(Button::HighScores), "MAIN_MENU_HIGH_SCORES"},
        {"options", &screen.GetControl(Button::Options), "MAIN_MENU_OPTIONS"},
        {"change profile", &screen.GetControl(Button::ChangeProfile), "MAIN_MENU_CHANGE_PROFILE"},
        {"show place", &screen.GetControl(Button::ShowPlace), "MAIN_MENU_SHOW_PLACE"},
        {"credits", &screen.GetControl(Button::Credits), "MAIN_MENU_CREDITS"},
        {"exit", &screen.GetControl(Button::Exit), "MAIN_MENU_EXIT"},
    };
    // Checks each button against its own key, one widget at a time, which cannot tell whether the
    // buttons stand in the right order on screen.
    ExpectLabels(printed, rows);
    // Gathers only the text printed on the seven buttons, so the title and any other text do not
    // enter the order check.
    std::vector<Printed> labels;
    for (const Labelled& row : rows)
        for (const Printed& p : DataSetScreens::On(printed, row.control->widget))
            labels.push_back(p);
    Lines expected;
    for (const Labelled& row : rows)
        expected.push_back(row.key);
    // Two buttons whose places were swapped would each pass the label check above but fail here,
    // because the top-down reading must equal the keys in the order of rows.
    EXPECT_EQ(DataSetScreens::TopDown(labels), expected);
    ControlLines::Expect(S(), screen, printed);
    // Hides the screen through the given callback when it is closed.
    Close(screen, [&] { screen.Hide(); });
}

// Replaces every occurrence of marker in text with by. The next search starts just past the
// inserted text, so a by that itself contains the marker is not replaced again. For example, "a
// %P% b %P%" with marker "%P%" and by "\"Ann\"" is first found at 2; the search then resumes at 7
// and finds the second marker at 10.
std::u16string Replaced(std::u16string text, const std::u16string& marker, const std::u16string& by)
{
    for (std::size_t at = text.find(marker); at != std::u16string::npos; at = text.find(marker, at + by.size()))
        text.replace(at, marker.size(), by);
    return text;
}

// Builds nine dialogs that show a fixed text and checks each one through a row of the table: its
// title, its body lines from the top down, its buttons' labels and the text standing by its field
// or box.
TEST_F(ScreenLabelsTest, TextScreensPrintTheirLinesInOrderAndLabelTheirButtons)
{
    // With profiles present, the new-profile dialog's second button reads Cancel. The
    // NewProfileWithoutProfilesOffersExit test shows Exit when there are none.
    UseProfiles({u"Ann", u"Bob"}, u"Ann");
    // Short names for the shared fixture objects, passed to each constructor below.
    Engine* e = M().engine;
    GameFramework::SoundController* sounds = M().sounds.get();
    Mirabel::GameData* data = M().gameData.get();
    Mirabel::ProfileManager* profiles = M().profiles.get();
    Mirabel::GUIMenuWindowManager* manager = M().manager.get();
    GUIWindow* parent = S().MenuParent();
    auto& welcome = Add(std::make_unique<Mirabel::GUIWelcomeWindow>(e, sounds, data, profiles, manager, parent));
    auto& newProfile = Add(std::make_unique<Mirabel::GUINewProfileWindow>(e, sounds, data, profiles, manager, parent));
    auto& rename = Add(std::make_unique<Mirabel::GUIRenameProfileWindow>(e, sounds, data, profiles, manager, parent));
    auto& remove = Add(std::make_unique<Mirabel::GUIDeleteProfileWindow>(e, sounds, data, profiles, manager, parent));
    // Unlike the profile dialogs, the name-conflict, exit and help dialogs take no profile
    // manager.
    auto& conflict = Add(std::make_unique<Mirabel::GUIProfileNameConflictWindow>(e, sounds, data, manager, parent));
    auto& exit = Add(std::make_unique<Mirabel::GUIExitWindow>(e, sounds, data, manager, parent));
    auto& help = Add(std::make_unique<Mirabel::GUIHelpWindow>(e, sounds, data, manager, parent));
    auto& relax = Add(std::make_unique<Mirabel::GUIRelaxWindow>(e, sounds, data, profiles, manager, parent));
    // The tutorial's constructor takes the profile manager before the game data, which is the
    // reverse of the other dialogs.
    auto& tutorial = Add(std::make_unique<Mirabel::GUITutorialWindow>(e, sounds, profiles, data, manager, parent));

    // The delete dialog is shown for "Ann" below, and its text must carry that name in double
    // quotes.
    const std::u16string quoted = u"\"Ann\"";
    Lines deleteLines;
    // Unlike the other rows, which hold keys, the delete dialog's expected lines are its three
    // texts with the %PROFILE_NAME% marker filled in, because the screen prints the name inside
    // them.
    for (std::int32_t i = 0; i < 3; ++i)
        deleteLines.push_back(Narrow(Replaced(S().Text("DELETE_PROFILE_TEXT_", i), u"%PROFILE_NAME%", quoted)));
    // The number of relax lines is read from the data set's RELAX_TEXT_SIZE entry rather than
    // fixed. std::stoi throws if that text is not a number.
    const std::int32_t relaxLines = std::stoi(Narrow(S().Text("RELAX_TEXT_SIZE")));

    // Each row gives, in order: a name for the trace, the window, how to show and hide it, the
    // title key, the body lines from the top down, each button with its label, and each named
    // widget. The flag is true for a box, whose text stands beside it, and false for a field,
    // whose text stands over it.
    const TextScreen rows[] = {
        {"welcome",
         &welcome,
         [&] { welcome.Show(); },
         [&] { welcome.Hide(); },
         "WELCOME_TITLE",
         {"ENTER_YOUR_NAME"},
         {{"ok", welcome.entry.okControl.get(), "OK"}, {"exit", welcome.entry.negativeControl.get(), "EXIT"}},
         {{"name field", welcome.entry.editControl->widget, false, "ENTER_YOUR_NAME"}}},
        {"new profile",
         &newProfile,
         [&] { newProfile.Show(1); },
         [&] { newProfile.Hide(); },
         "NEW_PROFILE_TITLE",
         {"ENTER_YOUR_NAME"},
         {{"ok", newProfile.entry.okControl.get(), "OK"}, {"cancel", newProfile.entry.negativeControl.get(), "CANCEL"}},
         {{"name field", newProfile.entry.editControl->widget, false, "ENTER_YOUR_NAME"}}},
        {"rename profile",
         &rename,
         [&] { rename.Show(true, u"Ann"); },
         [&] { rename.Hide(); },
         "RENAME_PROFILE_TITLE",
         {"ENTER_YOUR_NAME"},
         {{"ok", rename.entry.okControl.get(), "OK"}, {"cancel", rename.entry.negativeControl.get(), "CANCEL"}},
         {{"name field", rename.entry.editControl->widget, false, "ENTER_YOUR_NAME"}}},
        {"delete profile",
         &remove,
         [&] { remove.Show(u"Ann"); },
         [&] { remove.Hide(); },
         "DELETE_PROFILE_TITLE",
         deleteLines,
         {{"yes", remove.yesControl.get(), "YES"}, {"no", remove.noControl.get(), "NO"}},
         {}},
        {"name conflict",
         &conflict,
         [&] { conflict.Show(3); },
         [&] { conflict.Hide(); },
         "PROFILE_NAME_CONFLICT_TITLE",
         Keys("PROFILE_NAME_CONFLICT_TEXT_", 0, 2),
         {{"ok", conflict.okControl.get(), "OK"}},
         {}},
        {"exit question",
         &exit,
         [&] { exit.Show(2); },
         [&] { exit.Hide(); },
         "EXIT_TITLE",
         Keys("EXIT_TEXT_", 0, 2),
         {{"yes", exit.yesControl.get(), "YES"}, {"no", exit.noControl.get(), "NO"}},
         {}},
        {"help",
         &help,
         [&] { help.Show(); },
         [&] { help.Hide(); },
         "HELP_TITLE",
         Keys("HELP_TEXT_", 0, 12),
         {{"back", help.backControl.get(), "BACK"}},
         {}},
        {"relax offer",
         &relax,
         [&] { relax.Show(); },
         [&] { relax.Hide(); },
         "RELAX_TITLE",
         Keys("RELAX_TEXT_", 0, relaxLines),
         {{"yes", relax.yesControl.get(), "YES"}, {"no", relax.noControl.get(), "NO"}},
         {}},
        {"tutorial",
         &tutorial,
         [&] { tutorial.Show(); },
         [&] { tutorial.Hide(); },
         "TUTORIAL_TITLE",
         {"TUTORIAL_DO_NOT_SHOW"},
         {{"back", tutorial.backControl.get(), "BACK"},
          {"continue", tutorial.continueControl.get(), "TUTORIAL_CONTINUE"}},
         {{"do-not-show box", tutorial.doNotShowControl->widget, true, "TUTORIAL_DO_NOT_SHOW"}}},
    };
    // Opens, reads and closes every screen in the table in turn.
    ExpectScreens(rows);
    // The field of the rename dialog starts with the name it renames.
    EXPECT_EQ(rename.entry.editControl->editBox->text, u"Ann");
}

// With no profiles left, the new-profile dialog's second button reads Exit instead of Cancel.
TEST_F(ScreenLabelsTest, NewProfileWithoutProfilesOffersExit)
{
    RemoveProfiles();
    auto& screen = Add(std::make_unique<Mirabel::GUINewProfileWindow>(
        M().engine, M().sounds.get(), M().gameData.get(), M().profiles.get(), M().manager.get(), S().MenuParent()));
    // Shown with the same argument as in the text-screens test, so only the number of profiles
    // differs between the two cases.
    screen.Show(1);
    ASSERT_TRUE(S().Open(screen));
    const std::vector<Printed> printed = S().Frame();
    ExpectLabels(printed,
                 {{"ok", screen.entry.okControl.get(), "OK"}, {"exit", screen.entry.negativeControl.get(), "EXIT"}});
    Close(screen, [&] { screen.Hide(); });
}

// Each page of the paged texts, as the player turns them with the button.
TEST_F(ScreenLabelsTest, PagedTextsTurnInOrder)
{
    // Pages through the introduction and the game-complete text, clicking the continue button once
    // per page, and checks that each page prints the next slice of lines.
    Engine* e = M().engine;
    auto& introduction = Add(std::make_unique<Mirabel::GUIIntroductionWindow>(e, M().sounds.get(), M().gameData.get(),
                                                                              M().manager.get(), S().MenuParent()));
    auto& ending = Add(std::make_unique<Mirabel::GUIGameCompleteWindow>(e, M().sounds.get(), M().gameData.get(),
                                                                        M().manager.get(), S().MenuParent()));
    // next is the button clicked to turn the page. turned tells when the page under check is shown
    // and fully faded in. perPage is how many lines one page holds.
    struct Paged
    {
        const char* what;
        Mirabel::GUIMenuWindow* window;
        std::function<void()> show;
        std::function<void()> hide;
        const Mirabel::GUIControl* next;
        std::function<bool()> turned;
        std::string title;
        std::string key;
        std::int32_t perPage;
    };
    // Declared outside the rows so the turned lambdas, which capture it by reference, see the page
    // the loop is currently on.
    std::uint32_t page = 0;
    const Paged rows[] = {
        {"introduction", &introduction, [&] { introduction.Show(); }, [&] { introduction.Hide(); },
         introduction.continueControl.get(),
         [&] { return introduction.shownPage == page && introduction.textAlpha >= 1.0f; }, "INTRODUCTION_TITLE",
         "INTRODUCTION_TEXT_", 12},
        {"game complete", &ending, [&] { ending.Show(); }, [&] { ending.Hide(); }, ending.continueControl.get(),
         [&] { return ending.shownPage == page && ending.pageAlpha >= 1.0f; }, "GAME_COMPLETE_TITLE",
         "GAME_COMPLETE_TEXT_", 5},
    };
    for (const Paged& row : rows)
    {
        SCOPED_TRACE(row.what);
        // The line count comes from the "<prefix>SIZE" entry, for example INTRODUCTION_TEXT_SIZE.
        const std::int32_t lines = std::stoi(Narrow(S().Text(row.key + "SIZE")));
        // At least two pages are needed, or the loop would never test a turn.
        ASSERT_GT(lines, row.perPage) << "a text of one page shows no turn";
        row.show();
        ASSERT_TRUE(S().Open(*row.window));
        EXPECT_EQ(row.window->GetTitle(), S().Text(row.title));
        for (page = 0; static_cast<std::int32_t>(page) * row.perPage < lines; ++page)
        {
            SCOPED_TRACE("page " + std::to_string(page));
            // Steps the engine until the page shows at full opacity, and fails this page if that
            // never happens.
            ASSERT_TRUE(M().StepUntil(row.turned, 50, 40));
            const std::vector<Printed> printed = S().Frame();
            const std::int32_t first = static_cast<std::int32_t>(page) * row.perPage;
            // The body must hold exactly this page's lines and nothing from the page before. The
            // count is cut short on the last page by min(perPage, lines - first).
            EXPECT_EQ(DataSetScreens::TopDown(DataSetScreens::On(printed, row.window->frameWindow)),
                      Keys(row.key, first, std::min(row.perPage, lines - first)));
            // The button reads CONTINUE on every page, the last included.
            EXPECT_EQ(DataSetScreens::LabelOf(printed, *row.next), "CONTINUE");
            ControlLines::Expect(S(), *row.window, printed);
            // The click that turns the page. After the last page it is followed by closing the
            // window.
            Click(*row.next);
        }
        Close(*row.window, row.hide);
    }
}

// Checks the text standing over both volume sliders and the display-mode text, the text beside the
// fullscreen box, and the labels of the three buttons.
TEST_F(ScreenLabelsTest, OptionsNameTheirSlidersAndBoxes)
{
    // The options window takes the profile manager before the game data. It is built before the
    // profile is set up, and shown only afterwards.
    auto& screen = Add(std::make_unique<Mirabel::GUIOptionsWindow>(
        M().engine, M().sounds.get(), M().profiles.get(), M().gameData.get(), M().manager.get(), S().MenuParent()));
    UseProfiles({u"Ann"}, u"Ann");
    screen.Show();
    ASSERT_TRUE(S().Open(screen));
    const std::vector<Printed> printed = S().Frame();
    // Only text on the frame window counts as body, so button labels cannot stand in for a
    // widget's name.
    const std::vector<Printed> body = DataSetScreens::On(printed, screen.frameWindow);
    EXPECT_EQ(screen.GetTitle(), S().Text("OPTIONS_TITLE"));
    // A slider is matched by its thumb widget, so the volume text must stand over the thumb.
    ExpectNamed(body, {{"music slider", screen.musicSlider->scroll->GetThumb(), false, "OPTIONS_MUSIC_VOLUME"},
                       {"sound slider", screen.soundSlider->scroll->GetThumb(), false, "OPTIONS_SOUND_VOLUME"},
                       {"display mode", screen.resolutionText->widget, false, "OPTIONS_RESOLUTION"},
                       {"fullscreen box", screen.fullscreenBoxControl->widget, true, "OPTIONS_FULLSCREEN"}});
    ExpectLabels(printed, {{"apply", screen.applyControl.get(), "OPTIONS_APPLY"},
                           {"defaults", screen.defaultsControl.get(), "OPTIONS_DEFAULTS"},
                           {"cancel", screen.cancelControl.get(), "CANCEL"}});
    ControlLines::Expect(S(), screen, printed);
    Close(screen, [&] { screen.Hide(); });
}

// Sets up a saved game and checks that each label in the left column has, on the same line, the
// value that belongs to it in the right column.
TEST_F(ScreenLabelsTest, ContinueQuestionPairsEachLabelWithItsValue)
{
    // The values set below are what the screen must print. Stage 1 and level 4 are shown one-based
    // as "2-5", and the score 1234 is shown as its digits.
    Mirabel::Profile& profile = UseProfiles({u"Ann"}, u"Ann");
    profile.mode = Mirabel::GameMode::Relax;
    profile.nextStage = 1;
    profile.nextLevel = 4;
    profile.score = 1234;
    auto& screen = Add(std::make_unique<Mirabel::GUIContinueGameLogicWindow>(
        M().engine, M().sounds.get(), M().gameData.get(), M().profiles.get(), M().manager.get(), S().MenuParent()));
    screen.Show();
    ASSERT_TRUE(S().Open(screen));
    const std::vector<Printed> printed = S().Frame();
    EXPECT_EQ(screen.GetTitle(), S().Text("CONTINUE_GAME_LOGIC_TITLE"));
    EXPECT_EQ(DataSetScreens::TopDown(DataSetScreens::On(printed, screen.frameWindow)),
              Keys("CONTINUE_GAME_LOGIC_TEXT_", 0, 3));
    // From the top down: the label and the value on its line.
    const std::vector<std::pair<std::string, std::u16string>> rows = {
        {"CONTINUE_GAME_LOGIC_GAME_MODE", S().Text("CONTINUE_GAME_LOGIC_GAME_MODE_RELAX")},
        {"CONTINUE_GAME_LOGIC_LEVEL", u"2-5"},
        {"CONTINUE_GAME_LOGIC_SCORE", u"1234"},
    };
    // Not const, because the labels are sorted by height below.
    std::vector<Printed> labels = DataSetScreens::On(printed, screen.labelColumn);
    const std::vector<Printed> values = DataSetScreens::On(printed, screen.valueColumn);
    ASSERT_EQ(labels.size(), rows.size());
    ASSERT_EQ(values.size(), rows.size());
    // Sorts by descending y so that the first label is the one highest on screen, matching the
    // order of rows.
    std::sort(labels.begin(), labels.end(), [](const Printed& a, const Printed& b) { return a.origin.y > b.origin.y; });
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(rows[i].first);
        // Each label is its key's text followed by a colon.
        EXPECT_EQ(labels[i].text, S().Text(rows[i].first) + u":");
        // A value counts as on the label's line when their origins differ vertically by less than
        // the label's height. For a label at y 200 that is 20 high, a value is accepted between
        // 180 and 220, exclusive.
        const auto value = std::find_if(values.begin(), values.end(), [&](const Printed& v) {
            return std::fabs(v.origin.y - labels[i].origin.y) < labels[i].size.y;
        });
        ASSERT_NE(value, values.end());
        EXPECT_EQ(Narrow(value->text), Narrow(rows[i].second));
    }
    ExpectLabels(printed, {{"continue", screen.continueControl.get(), "CONTINUE_GAME_LOGIC_CONTINUE_GAME"},
                           {"new game", screen.newGameControl.get(), "CONTINUE_GAME_LOGIC_NEW_GAME"},
                           {"cancel", screen.cancelControl.get(), "CANCEL"}});
    ControlLines::Expect(S(), screen, printed);
    Close(screen, [&] { screen.Hide(); });
}

// The upgrade window is built on the stack rather than added to the fixture, so the test drives
// its Update itself and removes that hook before the window goes out of scope.
TEST_F(ScreenLabelsTest, ShowPlaceAsksForAClick)
{
    Mirabel::GUIUpgradeWindow screen(M().engine, M().manager.get(), S().MenuParent());
    // Each engine step from here on calls the window's Update, which advances its timer.
    M().updates.push_back([&] { screen.Update(); });
    screen.Show();
    // The hint fades in from 2.5 s; a click counts from 1 s on.
    ASSERT_TRUE(M().StepUntil([&] { return screen.GetTimer() > 2.6f; }, 100, 60));
    // Only text printed on the window's text window counts. There must be exactly one such text,
    // and it must be the click hint.
    const std::vector<Printed> printed = DataSetScreens::On(S().Frame(100), screen.GetTextWindow());
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed.front().FullKey(), "HIT_MOUSE_BUTTON_TO_CONTINUE");
    // Back to the menus: the background fades in again.
    M().Click(400, 300);
    // After the click, the window must set a non-zero result within the allowed steps.
    EXPECT_TRUE(M().StepUntil([&] { return screen.result != 0; }, 100, 40));
    screen.Hide();
    // Clears the hook so that no later step calls Update on the window once it is destroyed.
    M().updates.clear();
}

// Shows the level-loading screen for the first level of the first stage and checks that the
// background's printer types the LOADING text.
TEST_F(ScreenLabelsTest, LevelLoadingTypesLoadingBeforeItLoads)
{
    Mirabel::LevelManager& levels = *M().levels;
    Mirabel::GUIUnicorn unicorn(M().engine, M().sounds.get(), M().background.get());
    Mirabel::GUIGameLogicLoadingWindow screen(M().engine, &levels, M().manager.get(), &unicorn);
    // Builds the level to load from the first stage and its first level, with "en" passed as the
    // language.
    Mirabel::GameLogicData level(M().engine, "en", levels.stages[0].get(),
                                 static_cast<Mirabel::GameLevelRecord*>(levels.levels[0][0].get()));
    M().updates.push_back([&] { screen.Update(); });
    // Clears the printer first, so that any text found below can only be text the loading screen
    // typed.
    M().background->ClearText();
    screen.Show(&level);
    // The background's printer types the word; the level loads only once it stands whole.
    const GameTools::GUITextPrinter& printer = M().background->GetPrinter();
    // Waits until the printer holds any text at all.
    EXPECT_TRUE(M().StepUntil([&] { return !printer.GetText().empty(); }, 20, 5));
    // The printed word must be the whole LOADING text.
    EXPECT_EQ(Narrow(printer.GetText()), Narrow(S().Text("LOADING")));
    screen.Hide();
    // Removes the update hook and the typed text, so that neither outlasts this screen.
    M().updates.clear();
    M().background->ClearText();
}

} // namespace
} // namespace corvellan::test
