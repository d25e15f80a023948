// The main menu over the menu harness: its seven buttons, their results
// and labels, and the greeting.
#include "game/menus/GUIMainMenuWindow.h"
#include "engine/gui/GUIButton.h"
#include "game/data/GameData.h"
#include "game/data/Profile.h"
#include "game/data/ProfileManager.h"
#include "tests/game/menus/MenuScreenFixture.h"

namespace corvellan::test
{
namespace
{

using namespace OrvaneEngine;
using Mirabel::GUIMainMenuWindow;

// Fixture for the main menu on top of MenuScreenFixture; the helpers build the screen and click
// its buttons by their index constants.
class GUIMainMenuWindowTest : public MenuScreenFixture
{
protected:
    GUIMainMenuWindow& Make()
    {
        // The window is moved into Add as a unique_ptr and Add returns a reference to it, so the
        // fixture keeps it alive for the whole test; the last constructor argument is null here.
        return Add(std::make_unique<GUIMainMenuWindow>(menu.engine, menu.sounds.get(), menu.gameData.get(),
                                                       menu.profiles.get(), menu.manager.get(), nullptr));
    }

    // Click resolves each index to its control, in the order given, and clicks them all within one
    // ClickFrame; the lambda reads screen.result so the caller gets the frame's outcome.
    std::uint32_t Click(GUIMainMenuWindow& screen, std::initializer_list<std::uint32_t> buttons)
    {
        std::vector<const Mirabel::GUIControl*> controls;
        for (std::uint32_t b : buttons)
            controls.push_back(&screen.GetControl(b));
        return ClickFrame(controls, [&] { return screen.result; });
    }
};

// The menu is fully open before any row runs, so every click hits enabled buttons.
TEST_F(GUIMainMenuWindowTest, ClicksAnswerInTheirOrderAndTheLaterOneWins)
{
    Start();
    Mirabel::Profile& profile = menu.MakeCurrentProfile(u"Ann");
    GUIMainMenuWindow& screen = Make();
    screen.Show();
    ASSERT_TRUE(OpenFully(screen));
    using M = GUIMainMenuWindow;
    // Each row clicks two buttons in the same frame; the first eight click one button twice, which
    // gives that button's result alone.
    struct Row
    {
        std::uint32_t first;
        std::uint32_t second;
        // Copied into the current profile's introductionFlag before the clicks: with 1, Start
        // gives Introduction and with 0 it gives Play.
        std::uint8_t introduction;
        std::uint32_t result;
    };
    // The expected winner is not simply the second argument, since the ShowPlace+Exit and
    // Exit+HighScores rows expect the first button's result; Start+Options with the flag at 1
    // yields Options, not Introduction.
    const Row rows[] = {
        {M::Start, M::Start, 1, GameScreenResult::Introduction},
        {M::Start, M::Start, 0, ScreenResult::Play},
        {M::HighScores, M::HighScores, 0, ScreenResult::HighScores},
        {M::Options, M::Options, 0, ScreenResult::Options},
        {M::ChangeProfile, M::ChangeProfile, 0, ScreenResult::ToProfiles},
        {M::ShowPlace, M::ShowPlace, 0, GameScreenResult::ShowPlace},
        {M::Credits, M::Credits, 0, ScreenResult::Help},
        {M::Exit, M::Exit, 0, ScreenResult::ExitQuestion},
        {M::ChangeProfile, M::Credits, 0, ScreenResult::Help},
        {M::Start, M::Options, 1, ScreenResult::Options},
        {M::ShowPlace, M::Exit, 0, GameScreenResult::ShowPlace},
        {M::ChangeProfile, M::Start, 0, ScreenResult::Play},
        {M::Exit, M::HighScores, 0, ScreenResult::ExitQuestion},
    };
    for (const Row& row : rows)
    {
        // Labels failures with the two button indices as numbers.
        SCOPED_TRACE(std::to_string(row.first) + " + " + std::to_string(row.second));
        // Written on each row because Start reads the flag when it is clicked, not when the screen
        // is made.
        profile.introductionFlag = row.introduction;
        EXPECT_EQ(Click(screen, {row.first, row.second}), row.result);
        // A result lasts one frame.
        EXPECT_EQ(ClickFrame({}, [&] { return screen.result; }), 0u);
    }
}

TEST_F(GUIMainMenuWindowTest, ButtonsStayDeadWhileTheMenuOpensAndCloses)
{
    Start();
    menu.MakeCurrentProfile(u"Ann");
    GUIMainMenuWindow& screen = Make();
    screen.Show();
    // 20 ms into the open the controls must still be appearing, otherwise the loop below would not
    // run and the test would prove nothing.
    menu.Step(20);
    ASSERT_NE(screen.IsAnyControlAppearing(), 0);
    int clicks = 0;
    // Each pass tries one real click on Start; the cap of 100 ends the loop even if the controls
    // never finish appearing.
    for (; clicks < 100 && screen.IsAnyControlAppearing() != 0; ++clicks)
    {
        EXPECT_FALSE(screen.GetControl(GUIMainMenuWindow::Start).button->IsEnabled()) << clicks;
        EXPECT_EQ(RealClick(screen.GetControl(GUIMainMenuWindow::Start), [&] { return screen.result; }), 0u) << clicks;
    }
    const bool sawDisabled = clicks > 0;
    EXPECT_TRUE(sawDisabled);
    // Only after the open completes do the buttons enable and a real click report Options.
    ASSERT_TRUE(OpenFully(screen));
    EXPECT_TRUE(screen.GetControl(GUIMainMenuWindow::Start).button->IsEnabled());
    EXPECT_EQ(RealClick(screen.GetControl(GUIMainMenuWindow::Options), [&] { return screen.result; }),
              ScreenResult::Options);

    // Hiding disables the buttons again, so a click right after Hide returns 0.
    screen.Hide();
    EXPECT_EQ(Click(screen, {GUIMainMenuWindow::HighScores}), 0u);
    EXPECT_FALSE(screen.GetControl(GUIMainMenuWindow::HighScores).button->IsEnabled());
}

TEST_F(GUIMainMenuWindowTest, LabelFontsFollowTheButtonStateAndStayWhite)
{
    Start();
    menu.MakeCurrentProfile(u"Ann");
    GUIMainMenuWindow& screen = Make();
    screen.Show();
    ASSERT_TRUE(OpenFully(screen));
    const Mirabel::GUIControl& options = screen.GetControl(GUIMainMenuWindow::Options);
    const Vector2 middle = Middle(*options.button);
    // The pointer is put on the centre of Options and one step is run so the hover state is taken
    // before fonts are read.
    menu.MoveTo(static_cast<std::int32_t>(middle.x), static_cast<std::int32_t>(middle.y));
    menu.Step(20);
    // fontOf runs one update, reads the label's text entries, then renders; it expects exactly one
    // entry and returns 0 when there is none, so the remaining checks still run.
    auto fontOf = [&](std::uint32_t index) {
        menu.Update(20);
        const auto entries = MenuHarness::TextEntries(*screen.GetControl(index).button);
        menu.Render();
        EXPECT_EQ(entries.size(), 1u);
        return entries.empty() ? 0u : entries[0].fontId;
    };
    EXPECT_EQ(fontOf(GUIMainMenuWindow::Options), GUIMainMenuWindow::FontHover);
    EXPECT_EQ(fontOf(GUIMainMenuWindow::Start), GUIMainMenuWindow::FontNormal);
    // Holding the button over Options switches its label to FontPressed; the release and step
    // after it leave the mouse up before closing.
    menu.Press(true);
    EXPECT_EQ(fontOf(GUIMainMenuWindow::Options), GUIMainMenuWindow::FontPressed);
    menu.Press(false);
    menu.Step(20);

    // Closing: the buttons are disabled and their labels keep font 7 and white.
    screen.Hide();
    menu.Step(20);
    menu.Update(20);
    for (std::uint32_t k = 0; k < Mirabel::GameData::MainMenuButtonCount; ++k)
    {
        const auto entries = MenuHarness::TextEntries(*screen.GetControl(k).button);
        ASSERT_EQ(entries.size(), 1u) << k;
        EXPECT_EQ(entries[0].fontId, GUIMainMenuWindow::FontNormal) << k;
        // Alignment 3, and alpha and red at 1.0, are checked on every label during the close.
        EXPECT_EQ(entries[0].alignment, 3u);
        EXPECT_EQ(entries[0].color.a, 1.0f);
        EXPECT_EQ(entries[0].color.r, 1.0f);
        EXPECT_FALSE(screen.GetControl(k).button->IsEnabled());
    }
    // The window's own alpha below 1 shows the close has started while the labels keep their
    // colour.
    EXPECT_LT(screen.color.a, 1.0f);
    menu.Render();
}

// The greeting is built at Show from the profile current at that moment.
TEST_F(GUIMainMenuWindowTest, TheTitleGreetsTheProfileCurrentAtShow)
{
    Start();
    menu.MakeCurrentProfile(u"Ann");
    GUIMainMenuWindow& screen = Make();
    screen.Show();
    EXPECT_EQ(screen.GetTitle(), u"Welcome Ann!");
    // Changing the current profile while the menu opens does not touch the title already set.
    menu.MakeCurrentProfile(u"Bob");
    ASSERT_TRUE(OpenFully(screen));
    EXPECT_EQ(screen.GetTitle(), u"Welcome Ann!");
    screen.Hide();
    // The screen is fully closed before the next Show, which reads the current name again and
    // greets Bob.
    ASSERT_TRUE(CloseFully(screen));
    screen.Show();
    EXPECT_EQ(screen.GetTitle(), u"Welcome Bob!");
}

} // namespace
} // namespace corvellan::test
