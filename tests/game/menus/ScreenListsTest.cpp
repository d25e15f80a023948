// The lists the menu screens show on the built data set, in the order the
// player reads them from the top down: the profile list (the current name
// first, the others by name without regard to case, scrolled), the
// high-score tables (best first, the older of two equal scores above, one
// mode at a time, each rank beside its name and score), and the stage map's
// markers (stage by stage, each stage's levels in order, as the level lists
// have them), with each screen's labels.
#include "engine/Engine.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIScroll.h"
#include "framework/HighScoresTable.h"
#include "framework/StageRecord.h"
#include "game/data/GameMode.h"
#include "game/data/LevelManager.h"
#include "game/data/Profile.h"
#include "game/data/ProfileManager.h"
#include "game/menus/GUIBackgroundWindow.h"
#include "game/menus/GUIGameCompleteEffect.h"
#include "game/menus/GUIHighScoresWindow.h"
#include "game/menus/GUIMapElement.h"
#include "game/menus/GUIMenuWindowManager.h"
#include "game/menus/GUIProfilesWindow.h"
#include "game/menus/GUIStartGameLogicWindow.h"
#include "game/menus/GUIUnicorn.h"
#include "tests/game/menus/ControlLines.h"
#include "tests/game/menus/DataSetScreenTest.h"
#include "tests/support/common/TempFolder.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace corvellan::test
{
namespace
{

using namespace OrvaneEngine;

using Lines = std::vector<std::string>;
using ScreenListsTest = DataSetScreenTest;

// Nine profiles with "carl" as the current one. The list shows carl first, then the rest ordered
// without regard to case: amy, Bob, dora, Eve, fay, Gus, hal, Zed. Seven rows show at a time.
TEST_F(ScreenListsTest, ProfileListShowsTheCurrentNameFirstThenTheOthersByName)
{
    UseProfiles({u"Zed", u"amy", u"Bob", u"carl", u"dora", u"Eve", u"fay", u"Gus", u"hal"}, u"carl");
    auto& screen = Add(std::make_unique<Mirabel::GUIProfilesWindow>(
        M().engine, M().sounds.get(), M().gameData.get(), M().profiles.get(), M().manager.get(), S().MenuParent()));
    screen.Show();
    ASSERT_TRUE(S().Open(screen));
    // Nine names: three scroll positions of seven rows.
    struct Row
    {
        std::uint32_t scroll;
        Lines names;
    };
    // Scroll position 0 shows carl and the first six others. Position 2, the last, starts two rows
    // further down the same list of nine, from Bob through Zed.
    const Row rows[] = {
        {0, {"carl", "amy", "Bob", "dora", "Eve", "fay", "Gus"}},
        {2, {"Bob", "dora", "Eve", "fay", "Gus", "hal", "Zed"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE("scroll position " + std::to_string(row.scroll));
        // The scroll position is set directly on the scroll widget rather than through its
        // buttons.
        screen.scrollControl->scroll->SetPosition(row.scroll);
        const std::vector<Printed> printed = S().Frame();
        std::vector<Printed> names;
        // Only text printed on the name buttons is read, so titles and button labels do not enter
        // the list.
        for (const GUIButton* button : screen.nameButtons)
            for (const Printed& p : DataSetScreens::On(printed, button))
            {
                names.push_back(p);
                // The current profile's row is set apart.
                EXPECT_EQ(p.font, p.text == u"carl" ? Mirabel::GUIProfilesWindow::CurrentFont
                                                    : Mirabel::GUIProfilesWindow::RowFont)
                    << Narrow(p.text);
            }
        EXPECT_EQ(DataSetScreens::TopDown(names), row.names);
        EXPECT_EQ(screen.GetTitle(), S().Text("PROFILES_TITLE"));
        // The labels are checked at every scroll position, so scrolling cannot move or change
        // them.
        ExpectLabels(printed, {{"new", screen.newControl.get(), "PROFILES_NEW"},
                               {"rename", screen.renameControl.get(), "PROFILES_RENAME"},
                               {"delete", screen.deleteControl.get(), "PROFILES_DELETE"},
                               {"done", screen.doneControl.get(), "PROFILES_DONE"}});
        ControlLines::Expect(S(), screen, printed);
    }
    Close(screen, [&] { screen.Hide(); });
}

// One line of a high-score table as the player reads it.
struct ScoreLine
{
    // Each column's printed text as it stands, for example "1." for the rank.
    std::u16string rank;
    std::u16string name;
    std::u16string score;
    // True only when the name is printed in the highlight font.
    bool highlighted;

    // Lets googletest compare whole vectors of lines with EXPECT_EQ.
    bool operator==(const ScoreLine& other) const
    {
        return rank == other.rank && name == other.name && score == other.score && highlighted == other.highlighted;
    }
};

// googletest finds this overload by argument-dependent lookup and uses it to print a line in
// failure messages.
void PrintTo(const ScoreLine& line, std::ostream* out)
{
    *out << DataSetScreenTest::Narrow(line.rank) << " " << DataSetScreenTest::Narrow(line.name) << " "
         << DataSetScreenTest::Narrow(line.score) << (line.highlighted ? " (highlighted)" : "");
}

// Fills one table with scores in two modes and checks it three ways: from the main menu, after
// switching to the other mode, and after a game over with the entered score highlighted.
TEST_F(ScreenListsTest, HighScoresListBestFirstTheOlderOfEqualScoresAboveOneModeAtATime)
{
    Mirabel::Profile& profile = UseProfiles({u"Ann"}, u"Ann");
    using Mirabel::GameMode::Arcade;
    using Mirabel::GameMode::Relax;
    profile.mode = Arcade;
    // The table is given a temporary folder, so the scores added here are kept apart from any
    // others.
    TempFolder folder("corvellan-scores");
    GameFramework::HighScoresTable table(M().engine, 10, folder.Path());
    // Ann's 500 is added before Cid's 500, and Fay's 800 before Gil's 800, so in each pair the
    // first one added must rank above the second.
    table.AddScore(u"Ann", Arcade, 500);
    table.AddScore(u"Fay", Relax, 800);
    table.AddScore(u"Bob", Arcade, 900);
    // Keeps the row that Cid's score returned, so the game-over case can ask for that row to be
    // highlighted.
    const GameFramework::HighScoresTable::Row* entered = table.AddScore(u"Cid", Arcade, 500);
    table.AddScore(u"Eve", Relax, 300);
    table.AddScore(u"Dee", Arcade, 700);
    table.AddScore(u"Gil", Relax, 800);
    auto& screen =
        Add(std::make_unique<Mirabel::GUIHighScoresWindow>(M().engine, M().profiles.get(), M().sounds.get(), &table,
                                                           M().gameData.get(), M().manager.get(), S().MenuParent()));
    // Reads the table as the player sees it: ranks from the top down, each with the name and score
    // whose origin lies within 1 unit vertically. A name or score that is absent reads "(none)"
    // instead of stopping the test.
    const auto lines = [&](const std::vector<Printed>& printed) {
        std::vector<Printed> ranks = DataSetScreens::On(printed, screen.rankColumn);
        const std::vector<Printed> names = DataSetScreens::On(printed, screen.nameColumn);
        const std::vector<Printed> scores = DataSetScreens::On(printed, screen.scoreColumn);
        std::sort(ranks.begin(), ranks.end(),
                  [](const Printed& a, const Printed& b) { return a.origin.y > b.origin.y; });
        std::vector<ScoreLine> read;
        const auto onLine = [](const std::vector<Printed>& column, const Printed& rank) -> const Printed* {
            for (const Printed& p : column)
                if (std::fabs(p.origin.y - rank.origin.y) < 1.0f)
                    return &p;
            return nullptr;
        };
        for (const Printed& rank : ranks)
        {
            const Printed* name = onLine(names, rank);
            const Printed* score = onLine(scores, rank);
            read.push_back({rank.text, name ? name->text : u"(none)", score ? score->text : u"(none)",
                            name != nullptr && name->font == Mirabel::GUIHighScoresWindow::HighlightFont});
        }
        return read;
    };
    // caller and highlighted are passed to Show. switchMode clicks the mode button first. heading
    // is the body text. modeLabel names the other mode the button switches to. okLabel depends on
    // where the table was opened from.
    struct Row
    {
        const char* what;
        std::uint32_t caller;
        const GameFramework::HighScoresTable::Row* highlighted;
        bool switchMode;
        std::string heading;
        std::string modeLabel;
        std::string okLabel;
        std::vector<ScoreLine> lines;
    };
    const std::vector<ScoreLine> arcade = {{u"1.", u"Bob", u"900", false},
                                           {u"2.", u"Dee", u"700", false},
                                           {u"3.", u"Ann", u"500", false},
                                           {u"4.", u"Cid", u"500", false}};
    std::vector<ScoreLine> arcadeEntered = arcade;
    // Cid's row, the one kept when it was added, is the one marked in the game-over view.
    arcadeEntered[3].highlighted = true;
    const std::vector<ScoreLine> relax = {
        {u"1.", u"Fay", u"800", false}, {u"2.", u"Gil", u"800", false}, {u"3.", u"Eve", u"300", false}};
    const Row rows[] = {
        {"from the main menu", 2, nullptr, false, "HIGH_SCORES_ARCADE_MODE_TITLE", "HIGH_SCORES_RELAX_MODE_BUTTON",
         "BACK", arcade},
        {"the other table", 2, nullptr, true, "HIGH_SCORES_RELAX_MODE_TITLE", "HIGH_SCORES_ARCADE_MODE_BUTTON", "BACK",
         relax},
        {"after a game over", 11, entered, false, "HIGH_SCORES_ARCADE_MODE_TITLE", "HIGH_SCORES_RELAX_MODE_BUTTON",
         "OK", arcadeEntered},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        screen.Show(row.caller, row.highlighted);
        ASSERT_TRUE(S().Open(screen));
        if (row.switchMode)
        {
            Click(*screen.modeControl);
            // Waits until the second table is shown and fully faded in before reading it.
            ASSERT_TRUE(M().StepUntil([&] { return screen.shownMode == 1 && screen.tableAlpha >= 1.0f; }, 50, 40));
        }
        const std::vector<Printed> printed = S().Frame();
        EXPECT_EQ(screen.GetTitle(), S().Text("HIGH_SCORES_TITLE"));
        EXPECT_EQ(DataSetScreens::TopDown(DataSetScreens::On(printed, screen.frameWindow)), Lines{row.heading});
        EXPECT_EQ(lines(printed), row.lines);
        ExpectLabels(printed,
                     {{"mode", screen.modeControl.get(), row.modeLabel}, {"ok", screen.okControl.get(), row.okLabel}});
        ControlLines::Expect(S(), screen, printed);
        // Closes after each case, so the next Show starts from a hidden screen.
        Close(screen, [&] { screen.Hide(); });
    }
}

// Checks three things about the stage map: its markers follow the level lists stage by stage, the
// relax box appears only when a new game is opened, and after the first stage's mini game the
// start button reads Continue.
TEST_F(ScreenListsTest, StageMapWalksTheStagesInOrderAndLabelsItsButtons)
{
    Mirabel::Profile& profile = UseProfiles({u"Ann"}, u"Ann");
    Mirabel::LevelManager& levels = *M().levels;
    // At least two stages are needed, since the last part moves the profile on to stage 1.
    ASSERT_GE(levels.stages.size(), 2u);
    Mirabel::GUIUnicorn unicorn(M().engine, M().sounds.get(), M().background.get());
    Mirabel::GUIGameCompleteEffect effect(M().engine, M().gameData.get(), M().background.get(), &unicorn);
    auto& screen = Add(std::make_unique<Mirabel::GUIStartGameLogicWindow>(
        M().engine, M().sounds.get(), M().gameData.get(), M().manager.get(), &levels, M().profiles.get(), &effect,
        S().MenuParent()));

    // The markers in the map file's order stand for the levels of the lists,
    // stage by stage: the first stage's from its start, every later one's
    // from its check point.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> expected;
    // Every pair of stage and level index, in list order: all of stage 0's levels, then all of
    // stage 1's, and so on.
    for (std::uint32_t stage = 0; stage < levels.stages.size(); ++stage)
        for (std::uint32_t level = 0; level < levels.stages[stage]->levelCount; ++level)
            expected.emplace_back(stage, level);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> markers;
    // The markers as the screen holds them. Any marker out of order, extra or absent breaks the
    // equality.
    for (const auto& element : screen.elements)
        markers.emplace_back(element->stage, element->index);
    EXPECT_EQ(markers, expected);

    struct Row
    {
        const char* what;
        std::uint32_t caller;
        // The relax box's name beside it, when the box is offered.
        Lines body;
    };
    // Opened with caller 2 the map offers the relax box, with its name as the only body line.
    // Opened with 0 it prints no body.
    const Row rows[] = {
        {"a new game", 2, {"START_GAME_RELAX_MODE"}},
        {"an ordinary opening", 0, {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        screen.Show(row.caller);
        ASSERT_TRUE(S().Open(screen));
        const std::vector<Printed> printed = S().Frame();
        const std::vector<Printed> body = DataSetScreens::On(printed, screen.frameWindow);
        EXPECT_EQ(screen.GetTitle(), S().Text("START_GAME_TITLE"));
        EXPECT_EQ(DataSetScreens::TopDown(body), row.body);
        // The box's name is checked only where a box is expected.
        if (!row.body.empty())
            ExpectNamed(body, {{"relax box", screen.relaxControl->widget, true, row.body.front()}});
        ExpectLabels(printed, {{"back", screen.backControl.get(), "BACK"},
                               {"start", screen.startControl.get(), "START_GAME_START"}});
        ControlLines::Expect(S(), screen, printed);
        Close(screen, [&] { screen.Hide(); });
    }

    // After the first stage: its totem game, then the map to go on.
    profile.nextStage = 1;
    profile.nextLevel = 0;
    profile.UpdateReachedLevel(1, 0, false);
    screen.Show(9);
    ASSERT_TRUE(S().Open(screen));
    EXPECT_EQ(screen.GetTitle(), S().Text("MINI_GAME_TITLE"));
    // Marks the mini game solved without playing it, then waits for it to complete and for the
    // start button to appear.
    screen.miniGame->solved = true;
    ASSERT_TRUE(M().StepUntil([&] { return screen.miniGame->completed; }, 100, 200));
    ASSERT_TRUE(M().StepUntil([&] { return screen.startControl->widget->visible; }, 100, 20));
    const std::vector<Printed> printed = S().Frame();
    EXPECT_EQ(screen.GetTitle(), S().Text("START_GAME_STAGE_COMPLETE_TITLE"));
    // After the stage the start button reads START_GAME_CONTINUE in place of START_GAME_START.
    ExpectLabels(printed, {{"back", screen.backControl.get(), "BACK"},
                           {"start", screen.startControl.get(), "START_GAME_CONTINUE"}});
    ControlLines::Expect(S(), screen, printed);
    Close(screen, [&] { screen.Hide(); });
}

} // namespace
} // namespace corvellan::test
