// The stage map's marks of progress through a whole game, played from the
// first start to the end by the level script on the built data set, every
// stage of it cut to its two smallest levels: the map is opened as the
// player opens it at every point of the game, and read back there. Before
// each level: its marker current, those before it passed, those after it
// hidden, and the totems full for the stages done and empty for the rest
// (the first level from the first start; a level within its stage from the
// main menu, the level left and a new game asked for on the continue
// question; the first level of a stage from the map that follows the totem
// game). During each stage's totem game: that stage's totem empty. After
// the last stage's totem game, and on the map of the finished game: every
// totem full, the last marker current and all before it passed.
#include "game/level/MiniGame.h"
#include "game/menus/GUIContinueGameLogicWindow.h"
#include "game/menus/GUIGameLogicMenuExitWindow.h"
#include "game/menus/GUIGameLogicMenuWindow.h"
#include "game/menus/GUIMainMenuWindow.h"
#include "game/menus/GUIMapElement.h"
#include "game/menus/GUIStartGameLogicWindow.h"
#include "platform/win32/testing/EventPush.h"
#include "tests/support/game/GameRun.h"
#include "tests/support/game/PlayerSteps.h"
#include "tests/support/game/RunPlaces.h"
#include "tests/support/level/LevelScripts.h"
#include "tests/support/test_game/TestGameFolders.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace corvellan::test
{
namespace
{

using Mirabel::GUIMapElement;
using Mirabel::GUIStartGameLogicWindow;

// What the map shows of the progress at one point of the game: a letter a
// marker in the map file's order (P passed, C current, O open, . hidden) and
// a letter a stage's totem (F full, E empty, ? between).
struct MapLook
{
    std::string point;
    std::string markers;
    std::string totems;

    bool operator==(const MapLook& other) const
    {
        return point == other.point && markers == other.markers && totems == other.totems;
    }
};

void PrintTo(const MapLook& look, std::ostream* out)
{
    *out << look.point << ": markers " << look.markers << ", totems " << look.totems;
}

std::string Markers(const GUIStartGameLogicWindow& map)
{
    std::string letters;
    for (const auto& element : map.elements)
    {
        // The preview of the way ahead lights the markers past the one
        // reached, unavailable, and fades them out again.
        if (!element->IsVisible() || element->state == GUIMapElement::StateUnavailable)
            letters += '.';
        else if (element->state == GUIMapElement::StatePassed)
            letters += 'P';
        else if (element->state == GUIMapElement::StateCurrent)
            letters += 'C';
        else if (element->state == GUIMapElement::StateOpen)
            letters += 'O';
        else
            letters += '?';
    }
    return letters;
}

// As the player sees them: the front totem over its empty place, in the colour it is drawn in.
std::string Totems(const GUIStartGameLogicWindow& map, std::size_t stages)
{
    std::string letters;
    for (std::size_t s = 0; s < stages; ++s)
    {
        const OrvaneEngine::GUIWindow& back = *map.backTotems[s];
        const OrvaneEngine::GUIWindow& front = *map.frontTotems[s];
        const float shown = front.visible ? front.GetColor().a : 0.0f;
        if (!back.visible || back.GetColor().a < 0.99f)
            letters += '-';
        else
            letters += shown > 0.99f ? 'F' : shown < 0.01f ? 'E' : '?';
    }
    return letters;
}

// The map's look with the marker of (stage, level) current and `done` stages' totems full.
MapLook Expected(const std::string& point, const std::vector<std::uint32_t>& levels, std::uint32_t stage,
                 std::uint32_t level, std::uint32_t done)
{
    MapLook look{point, "", ""};
    for (std::uint32_t s = 0; s < levels.size(); ++s)
    {
        for (std::uint32_t l = 0; l < levels[s]; ++l)
            look.markers += s < stage || (s == stage && l < level) ? 'P' : s == stage && l == level ? 'C' : '.';
        look.totems += s < done ? 'F' : 'E';
    }
    return look;
}

std::u16string Title(std::uint32_t stage, std::uint32_t level)
{
    const std::string text = std::to_string(stage + 1) + "-" + std::to_string(level + 1);
    return {text.begin(), text.end()};
}

TEST(MapProgressRunTest, TotemsAndMarkersFollowAWholeGameToItsEnd)
{
    TestGameFolders folders(false);
    // Two levels a stage: each stage's first level, met from the map after
    // the totem game before it, and a level within the stage, met from the
    // main menu. Every level of the whole game would cost minutes more of
    // the same.
    const std::vector<std::uint32_t> levels = RunPlaces::UseShortLevels(folders, 2);
    ASSERT_GE(levels.size(), 2u);
    const auto stages = static_cast<std::uint32_t>(levels.size());

    GameRun run;
    PlayerSteps player(run);
    std::vector<MapLook> seen;
    std::vector<MapLook> expected;
    // Each level's play, where the level script keeps what it saw.
    std::deque<LevelRun> plays;
    const auto look = [&](const std::string& point) {
        seen.push_back({point, Markers(player.Map()), Totems(player.Map(), levels.size())});
    };

    player.FirstStart("Ann");
    expected.push_back(Expected("first start", levels, 0, 0, 0));
    player.StartFromMainMenu([&] { look("first start"); });
    player.PassTutorial();
    for (std::uint32_t s = 0; s < stages; ++s)
        for (std::uint32_t l = 0; l < levels[s]; ++l)
        {
            const std::string name = "level " + std::to_string(s + 1) + "-" + std::to_string(l + 1);
            player.WaitForLevel(Title(s, l));
            plays.emplace_back();
            player.WinLevel(plays.back());
            player.ContinueAfterLevel();
            if (l + 1 < levels[s])
            {
                // The next level starts at once; the player leaves it for the
                // main menu and asks for a new game, which opens the map.
                const std::string next = "level " + std::to_string(s + 1) + "-" + std::to_string(l + 2);
                player.WaitForLevel(Title(s, l + 1), [&] { run.Key("Escape"); });
                run.Then(
                       "in-game menu open before " + next,
                       [&] { return ExposedGame::IsSettled(run.Game().gameLogicMenuWindow); },
                       [&] {
                           player.Press(run.Game().gameLogicMenuWindow, &Mirabel::GUIGameLogicMenuWindow::exitControl);
                       })
                    .Then(
                        "leaving question open before " + next,
                        [&] { return ExposedGame::IsSettled(run.Game().gameLogicMenuExitWindow); },
                        [&] {
                            player.Press(run.Game().gameLogicMenuExitWindow,
                                         &Mirabel::GUIGameLogicMenuExitWindow::okControl);
                        })
                    .Then(
                        "main menu open before " + next,
                        [&] { return ExposedGame::IsSettled(run.Game().mainMenuWindow); },
                        [&] { player.PressMainMenu(Mirabel::GUIMainMenuWindow::Start); })
                    .Then(
                        "continue question open before " + next,
                        [&] { return ExposedGame::IsSettled(run.Game().continueGameLogicWindow); },
                        [&] {
                            player.Press(run.Game().continueGameLogicWindow,
                                         &Mirabel::GUIContinueGameLogicWindow::newGameControl);
                        });
                expected.push_back(Expected(next, levels, s, l + 1, s));
                player.StartOnMap("map open before " + next, [&, next] { look(next); });
                continue;
            }
            // The stage's totem game, its totem empty until it is solved.
            const std::string totem = "totem game of stage " + std::to_string(s + 1);
            expected.push_back(Expected(totem, levels, s + 1 < stages ? s + 1 : s, 0, s));
            const std::size_t totemLook = expected.size() - 1;
            run.Then(
                totem + " running",
                [&] {
                    return ExposedGame::IsSettled(run.Game().startGameLogicWindow) && player.Map().miniGame &&
                           player.Map().miniGame->running && !player.Map().miniGame->solved;
                },
                [&, totem, totemLook] {
                    look(totem);
                    // Under the totem game the markers are not the player's to read.
                    seen.back().markers = expected[totemLook].markers;
                });
            player.SolveTotem();
            if (s + 1 < stages)
            {
                const std::string next = "level " + std::to_string(s + 2) + "-1";
                expected.push_back(Expected(next, levels, s + 1, 0, s + 1));
                player.StartOnMap("map open before " + next, [&, next] { look(next); });
                continue;
            }
            // The last totem game over: the ending starts on the map.
            expected.push_back(Expected("the ending", levels, s, l, stages));
            run.Then(
                "the ending on the map", [] { return true; }, [&] { look("the ending"); });
        }
    // The closing text and the high scores, then the map of the finished game.
    player.PassEnding();
    run.Then(
           "main menu open after the game", [&] { return ExposedGame::IsSettled(run.Game().mainMenuWindow); },
           [&] { player.PressMainMenu(Mirabel::GUIMainMenuWindow::Start); })
        .Then(
            "map of the finished game open", [&] { return player.MapWaits(); },
            [&] {
                look("the finished game");
                win32::testing::PushQuit();
            });
    expected.push_back(Expected("the finished game", levels, stages - 1, levels.back() - 1, stages));
    run.Play();

    EXPECT_EQ(run.Pending(), "") << "\n" << run.Trace();
    for (const LevelRun& play : plays)
        EXPECT_TRUE(play.reached);
    EXPECT_EQ(seen, expected);
}

} // namespace
} // namespace corvellan::test
