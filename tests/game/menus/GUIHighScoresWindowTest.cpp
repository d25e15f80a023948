// The high-score screen: rows, the highlighted row, the cross-fade between
// the two modes' tables, and the once-per-profile relax offer.
#include "game/menus/GUIHighScoresWindow.h"
#include "framework/HighScoresTable.h"
#include "game/data/GameMode.h"
#include "game/data/Profile.h"
#include "game/data/ProfileManager.h"
#include "tests/game/menus/MenuScreenFixture.h"

namespace corvellan::test
{
namespace
{

using namespace OrvaneEngine;
using GameFramework::HighScoresTable;
using Mirabel::GUIHighScoresWindow;

// Tests the high-score screen against a real score table built in the fixture's folder.
// StartWithTable starts the menu harness and then creates the table with a size of 10; Make builds
// the screen over that table and the harness's profiles, sounds, game data and window manager.
// Frame runs one 20 ms update, copies the text entries of the frame and the three column widgets,
// then renders. Each test clicks the mode button through ClickFrame and steps until the screen's
// shown mode and table alpha reach the state under test.
class GUIHighScoresWindowTest : public MenuScreenFixture
{
protected:
    void StartWithTable()
    {
        Start();
        table = std::make_unique<HighScoresTable>(menu.engine, 10, menu.fixture.folder.Path());
    }

    GUIHighScoresWindow& Make()
    {
        return Add(std::make_unique<GUIHighScoresWindow>(menu.engine, menu.profiles.get(), menu.sounds.get(),
                                                         table.get(), menu.gameData.get(), menu.manager.get(),
                                                         nullptr));
    }

    // One frame's text entries, split by widget so row checks can index the rank, name and score
    // columns in parallel.
    struct Shown
    {
        std::vector<GUITextEntry> frame;
        std::vector<GUITextEntry> ranks;
        std::vector<GUITextEntry> names;
        std::vector<GUITextEntry> scores;
    };
    Shown Frame(const GUIHighScoresWindow& screen)
    {
        menu.Update(20);
        // The entries are read after Update and before Render, so the snapshot holds the layout of
        // the frame that is about to be drawn.
        Shown shown{MenuHarness::TextEntries(*screen.frameWindow), MenuHarness::TextEntries(*screen.rankColumn),
                    MenuHarness::TextEntries(*screen.nameColumn), MenuHarness::TextEntries(*screen.scoreColumn)};
        menu.Render();
        return shown;
    }

    std::unique_ptr<HighScoresTable> table;
};

TEST_F(GUIHighScoresWindowTest, TenRowsFillTheTableAndAnEmptyTableSaysSo)
{
    StartWithTable();
    menu.MakeCurrentProfile(u"Ann");
    // Twelve scores, from "Pa" at 1000 to "Pl" at 1011, against a table made with 10, so exactly
    // ten rows appear and the highest, 1011, comes first.
    for (std::uint32_t k = 0; k < 12; ++k)
        table->AddScore(u"P" + std::u16string(1, static_cast<char16_t>(u'a' + k)), Mirabel::GameMode::Arcade, 1000 + k);
    GUIHighScoresWindow& screen = Make();
    screen.Show(HighScoresCaller::MainMenu, nullptr);
    ASSERT_TRUE(OpenFully(screen));
    const Shown arcade = Frame(screen);
    ASSERT_EQ(arcade.ranks.size(), 10u);
    ASSERT_EQ(arcade.names.size(), 10u);
    ASSERT_EQ(arcade.scores.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i)
    {
        SCOPED_TRACE(i);
        const std::string rank = std::to_string(i + 1) + ".";
        EXPECT_EQ(arcade.ranks[i].text, std::u16string(rank.begin(), rank.end()));
        // Rows step down 19 units from 355, so the tenth row (i = 9) sits at 355 - 171 = 184,
        // which the check after the loop pins.
        EXPECT_FLOAT_EQ(arcade.ranks[i].position.y, 355.0f - 19.0f * static_cast<float>(i));
        // Ranks and scores share alignment 8 and names use 4, so the columns at x 290, 295 and 525
        // line up as a rank, a name, then a score.
        EXPECT_EQ(arcade.ranks[i].alignment, 8u);
        EXPECT_EQ(arcade.names[i].alignment, 4u);
        EXPECT_EQ(arcade.scores[i].alignment, 8u);
        EXPECT_EQ(arcade.ranks[i].fontId, GUIHighScoresWindow::RowFont);
    }
    EXPECT_FLOAT_EQ(arcade.ranks[9].position.y, 184.0f);
    EXPECT_EQ(arcade.scores[0].text, u"1011");
    EXPECT_TRUE(WithKey(arcade.frame, "HIGH_SCORES_NO_RECORDS").empty());
    ASSERT_EQ(WithKey(arcade.frame, "HIGH_SCORES_ARCADE_MODE_TITLE").size(), 1u);
    EXPECT_FLOAT_EQ(WithKey(arcade.frame, "HIGH_SCORES_ARCADE_MODE_TITLE")[0].position.y, 283.0f);
    EXPECT_FLOAT_EQ(screen.rankColumn->position.x, 290.0f);
    EXPECT_FLOAT_EQ(screen.nameColumn->position.x, 295.0f);
    EXPECT_FLOAT_EQ(screen.scoreColumn->position.x, 525.0f);

    ClickFrame({screen.modeControl.get()}, [&] { return screen.result; });
    // Waits until the relax table has both taken over and faded back in, so the empty-table check
    // sees the finished frame rather than a fade.
    ASSERT_TRUE(menu.StepUntil([&] { return screen.shownMode == 1 && screen.tableAlpha > 0.9999f; }, 50, 40));
    const Shown relax = Frame(screen);
    EXPECT_TRUE(relax.ranks.empty());
    EXPECT_EQ(WithKey(relax.frame, "HIGH_SCORES_RELAX_MODE_TITLE").size(), 1u);
    const auto none = WithKey(relax.frame, "HIGH_SCORES_NO_RECORDS");
    ASSERT_EQ(none.size(), 1u);
    // With no rows the "no records" line takes the table's place at y 261, and the column widgets
    // hold no entries at all.
    EXPECT_FLOAT_EQ(none[0].position.y, 261.0f);
}

TEST_F(GUIHighScoresWindowTest, TheNewRowIsHighlightedOnlyInItsOwnModesTable)
{
    StartWithTable();
    menu.MakeCurrentProfile(u"Ann");
    table->AddScore(u"Bob", Mirabel::GameMode::Arcade, 500);
    table->AddScore(u"Cy", Mirabel::GameMode::Relax, 700);
    // Ann's 600 beats Bob's 500, so the entered row goes first in the arcade table and the
    // highlight has to land on index 0.
    const HighScoresTable::Row* entered = table->AddScore(u"Ann", Mirabel::GameMode::Arcade, 600);
    GUIHighScoresWindow& screen = Make();
    screen.Show(HighScoresCaller::GameOver, entered);
    ASSERT_TRUE(OpenFully(screen));
    const Shown arcade = Frame(screen);
    ASSERT_EQ(arcade.names.size(), 2u);
    EXPECT_EQ(arcade.names[0].text, u"Ann");
    EXPECT_EQ(arcade.names[0].fontId, GUIHighScoresWindow::HighlightFont);
    EXPECT_EQ(arcade.ranks[0].fontId, GUIHighScoresWindow::HighlightFont);
    EXPECT_EQ(arcade.names[1].fontId, GUIHighScoresWindow::RowFont);

    ClickFrame({screen.modeControl.get()}, [&] { return screen.result; });
    ASSERT_TRUE(menu.StepUntil([&] { return screen.shownMode == 1; }, 50, 40));
    const Shown relax = Frame(screen);
    ASSERT_EQ(relax.names.size(), 1u);
    // Cy's relax row is in the table but was not the entered one, so it keeps the normal font.
    EXPECT_EQ(relax.names[0].fontId, GUIHighScoresWindow::RowFont);
}

TEST_F(GUIHighScoresWindowTest, ModeSwitchesCrossFadeAndASecondClickFadesTheSameTableBackIn)
{
    StartWithTable();
    menu.MakeCurrentProfile(u"Ann");
    GUIHighScoresWindow& screen = Make();
    screen.Show(HighScoresCaller::MainMenu, nullptr);
    ASSERT_TRUE(OpenFully(screen));
    const auto label = [&] {
        menu.Update(50);
        const auto entries = MenuHarness::TextEntries(*screen.modeControl->widget);
        menu.Render();
        return entries.empty() ? std::string() : entries[0].key;
    };
    // The button names the other mode, so it reads RELAX while arcade is shown and ARCADE once
    // relax has taken over.
    EXPECT_EQ(label(), "HIGH_SCORES_RELAX_MODE_BUTTON");
    ClickFrame(
        {screen.modeControl.get()}, [&] { return screen.result; }, 50);
    // One 50 ms frame after the click, alpha has dropped from 1.0 to 0.8, which means the fade-out
    // runs at 0.2 per 50 ms.
    EXPECT_NEAR(screen.tableAlpha, 0.8f, 1e-5f);
    ClickFrame(
        {screen.modeControl.get()}, [&] { return screen.result; }, 50);
    // A second click during the fade-out sends the target back to arcade before the switch. The
    // same table then fades in again at 0.1 per 50 ms: 0.8 becomes 0.9, and one more frame brings
    // it to 1.0.
    EXPECT_EQ(screen.targetMode, Mirabel::GameMode::Arcade);
    EXPECT_EQ(screen.shownMode, Mirabel::GameMode::Arcade);
    EXPECT_NEAR(screen.tableAlpha, 0.9f, 1e-5f);
    menu.Step(50);
    EXPECT_NEAR(screen.tableAlpha, 1.0f, 1e-5f);

    ClickFrame(
        {screen.modeControl.get()}, [&] { return screen.result; }, 50);
    ASSERT_TRUE(menu.StepUntil([&] { return screen.shownMode == 1; }, 50, 10));
    // The mode switches at the frame where alpha reaches exactly 0. The frame that label() runs
    // then fades the new table in to 0.1.
    EXPECT_EQ(screen.tableAlpha, 0.0f);
    EXPECT_EQ(label(), "HIGH_SCORES_ARCADE_MODE_BUTTON");
    EXPECT_NEAR(screen.tableAlpha, 0.1f, 1e-5f);
}

TEST_F(GUIHighScoresWindowTest, TheRelaxOfferComesOnceAfterALostArcadeGame)
{
    StartWithTable();
    Mirabel::Profile& profile = menu.MakeCurrentProfile(u"Ann");
    GUIHighScoresWindow& screen = Make();
    struct Row
    {
        std::uint8_t flag;
        std::uint32_t mode;
        std::uint32_t caller;
        std::uint32_t result;
        std::string label;
    };
    // Only the first row earns the offer: a set flag, arcade mode and a game-over caller. Changing
    // any one of these gives Back. The main-menu caller also changes the button label from OK to
    // BACK.
    const Row rows[] = {{1, Mirabel::GameMode::Arcade, HighScoresCaller::GameOver, GameScreenResult::RelaxOffer, "OK"},
                        {1, Mirabel::GameMode::Relax, HighScoresCaller::GameOver, ScreenResult::Back, "OK"},
                        {1, Mirabel::GameMode::Arcade, HighScoresCaller::GameComplete, ScreenResult::Back, "OK"},
                        {1, Mirabel::GameMode::Arcade, HighScoresCaller::MainMenu, ScreenResult::Back, "BACK"},
                        {0, Mirabel::GameMode::Arcade, HighScoresCaller::GameOver, ScreenResult::Back, "OK"}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.flag) + " " + std::to_string(row.mode) + " " + std::to_string(row.caller));
        profile.relaxOfferFlag = row.flag;
        profile.mode = row.mode;
        // The flag and mode are saved before Show, so each row starts from its own values on disk.
        profile.Save();
        screen.Show(row.caller, nullptr);
        ASSERT_TRUE(OpenFully(screen));
        menu.Update(20);
        const auto labels = MenuHarness::TextEntries(*screen.okControl->widget);
        menu.Render();
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0].key, row.label);
        EXPECT_EQ(ClickFrame({screen.okControl.get()}, [&] { return screen.result; }), row.result);
        // The profile is reread from its file, so the check proves that taking the offer wrote the
        // cleared flag to disk. Every other row must leave its flag unchanged.
        const Mirabel::Profile stored(menu.engine, profile.GetFileName(), profile.GetFolder());
        EXPECT_EQ(stored.relaxOfferFlag, row.result == GameScreenResult::RelaxOffer ? 0 : row.flag);
        if (row.result == GameScreenResult::RelaxOffer)
        {
            // The next game over of the same profile leads back to the menu.
            EXPECT_EQ(ClickFrame({screen.okControl.get()}, [&] { return screen.result; }), ScreenResult::Back);
        }
        screen.Hide();
        // Each row closes the screen fully, so the next Show starts from a closed frame.
        ASSERT_TRUE(CloseFully(screen));
    }
}

} // namespace
} // namespace corvellan::test
