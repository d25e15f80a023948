// What the player sees, read back from the back buffer while the whole game
// runs on the built data set: a placed piece shows on the board through the
// level's scene, a blocked place shows dark, the level-complete lines show
// on their plaque, and the totem game is solved by looking at the cells'
// borders only, at a 1/60 s step and at irregular steps.
#include "engine/Engine.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextManager.h"
#include "game/data/PuzzleLayout.h"
#include "game/level/GameLogic.h"
#include "game/level/MiniGame.h"
#include "game/level/MiniGameCell.h"
#include "game/level/Puzzle.h"
#include "game/level/PuzzleDepository.h"
#include "game/level/PuzzleElement.h"
#include "game/menus/GUIStartGameLogicWindow.h"
#include "platform/win32/testing/EventPush.h"
#include "tests/support/engine/BackBuffer.h"
#include "tests/support/game/GameRun.h"
#include "tests/support/game/PlayerSteps.h"
#include "tests/support/game/RunPlaces.h"
#include "tests/support/level/LevelScripts.h"
#include "tests/support/test_game/TestGameFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace corvellan::test
{
namespace
{

using OrvaneEngine::Vector2;

// The pixel under a point of the 800 x 600 GUI screen (y up).
Rgb At(const BackBuffer& buffer, const Vector2& point)
{
    const double x = point.x / 800.0 * buffer.Width();
    const double y = (1.0 - point.y / 600.0) * buffer.Height();
    const auto column = static_cast<std::uint32_t>(std::clamp(x, 0.0, buffer.Width() - 1.0));
    const auto row = static_cast<std::uint32_t>(std::clamp(y, 0.0, buffer.Height() - 1.0));
    return buffer.Pixel(column, row);
}

int Brightness(const Rgb& c)
{
    return (c.r + c.g + c.b) / 3;
}

// The pixels of a square around a point, 2 units apart.
std::vector<Rgb> Patch(const BackBuffer& buffer, const Vector2& centre, float half)
{
    std::vector<Rgb> pixels;
    for (float dy = -half; dy <= half; dy += 2.0f)
        for (float dx = -half; dx <= half; dx += 2.0f)
            pixels.push_back(At(buffer, Vector2(centre.x + dx, centre.y + dy)));
    return pixels;
}

std::size_t Differing(const std::vector<Rgb>& a, const std::vector<Rgb>& b, int tolerance)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        count += Near(a[i], b[i], tolerance) ? 0 : 1;
    return count;
}

TEST(ShownRunTest, PlacedPiecesBlockedPlacesAndTheLevelCompleteLinesShow)
{
    TestGameFolders folders(false);
    ASSERT_TRUE(RunPlaces::UseTwoShortStages(folders));

    GameRun run;
    PlayerSteps player(run);
    std::size_t patchSize = 0;
    std::size_t placedChanged = 0;
    int blockedBrightness = -1;
    int openBrightness = -1;
    std::size_t labelsDrawn = 0;
    LevelRun won;

    player.FirstStart("Ann");
    player.StartFromMainMenu();
    player.PassTutorial();
    player.WaitForLevel(u"1-1", [&] {
        Mirabel::GameLogic& level = player.Level();
        LevelScripts scripts(
            level, run.Engine(), [&](std::uint32_t ms) { run.Frame(ms); }, PlayerSteps::LevelTimeLimit);
        const Mirabel::PuzzleElement* piece = scripts.TakeFrontPiece();
        if (piece == nullptr)
            throw std::runtime_error("no piece came on the train");
        const Vector2 place = level.GetBoard()->PlacePoint(piece->GetIndex());
        // Back on the train, the place empty; then placed for good.
        scripts.Click(1);
        for (int i = 0; i < 10; ++i)
            scripts.Step(LevelScripts::ActingFrame);
        const std::vector<Rgb> empty = Patch(run.Grab(), place, 12.0f);
        if (!scripts.Place(piece->GetIndex()))
            throw std::runtime_error("the piece was not placed");
        for (int i = 0; i < 30; ++i)
            scripts.Step(LevelScripts::ActingFrame);
        const std::vector<Rgb> filled = Patch(run.Grab(), place, 12.0f);
        patchSize = empty.size();
        // A dark part of the picture differs from its faded look by little
        // more than 20 levels, so the tolerance is below that.
        placedChanged = Differing(empty, filled, 12);
        won = scripts.Win();
    });
    player.ContinueAfterLevel([&] {
        // The same screen with the lines' texts empty: what the lines add.
        OrvaneEngine::GUITextManager& texts = *run.Engine().guiManager->GetTextManager();
        const std::vector<std::string> keys = {"LEVEL_COMPLETE_YOUR_TIME", "LEVEL_COMPLETE_ACE_TIME",
                                               "LEVEL_COMPLETE_TIME_BONUS", "LEVEL_COMPLETE_NO_TIME_BONUS",
                                               "LEVEL_COMPLETE_BEST_TIME"};
        run.Frame(20);
        const BackBuffer with = run.Grab();
        std::map<std::string, std::u16string> kept;
        for (const std::string& key : keys)
        {
            kept[key] = texts.GetText(key);
            texts.SetText(key, u" ");
        }
        run.Frame(20);
        const BackBuffer without = run.Grab();
        for (const auto& [key, text] : kept)
            texts.SetText(key, text);
        // The label column: from x 249, the rows of the four lines.
        for (float y = 150.0f; y < 245.0f; y += 1.0f)
            for (float x = 250.0f; x < 340.0f; x += 1.0f)
            {
                const Rgb a = At(with, Vector2(x, y));
                const Rgb b = At(without, Vector2(x, y));
                labelsDrawn += std::abs(Brightness(a) - Brightness(b)) > 80 ? 1 : 0;
            }
    });
    player.SolveTotem();
    player.PlayFromMap("second stage's level from the map", u"2-1", 2, [&] {
        Mirabel::GameLogic& level = player.Level();
        LevelScripts scripts(
            level, run.Engine(), [&](std::uint32_t ms) { run.Frame(ms); }, PlayerSteps::LevelTimeLimit);
        for (int i = 0; i < 20; ++i)
            scripts.Step(LevelScripts::ActingFrame);
        const BackBuffer buffer = run.Grab();
        const auto& places = level.GetBoard()->GetPlaces();
        int blockedSum = 0, blockedCount = 0, openSum = 0, openCount = 0;
        for (std::size_t i = 0; i < places.size(); ++i)
        {
            const Vector2 point = level.GetBoard()->PlacePoint(static_cast<std::uint32_t>(i));
            for (const Rgb& pixel : Patch(buffer, point, 8.0f))
            {
                (places[i]->GetState() == Mirabel::PlaceState::Blocked ? blockedSum : openSum) += Brightness(pixel);
                ++(places[i]->GetState() == Mirabel::PlaceState::Blocked ? blockedCount : openCount);
            }
        }
        if (blockedCount > 0)
            blockedBrightness = blockedSum / blockedCount;
        if (openCount > 0)
            openBrightness = openSum / openCount;
        win32::testing::PushQuit();
    });
    run.Play();

    ASSERT_EQ(run.Pending(), "") << "\n" << run.Trace();
    EXPECT_TRUE(won.reached);
    // The placed piece shows its part of the picture where the faded
    // picture was.
    ASSERT_GT(patchSize, 100u);
    EXPECT_GT(placedChanged, patchSize / 2);
    // The lines are printed where the player sees them.
    EXPECT_GT(labelsDrawn, 200u);
    // The blocked places stand out dark from the faded picture around.
    ASSERT_GE(blockedBrightness, 0);
    EXPECT_LT(blockedBrightness + 40, openBrightness);
}

// The totem game played as a player plays it: a cell that shows its border is
// wrong, and is turned about one axis and then the other until its border
// goes. Every look is checked against the cell's state, and the game must
// come to its end.
class TotemRunTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(TotemRunTest, SolvedFromTheBordersItComesToItsEnd)
{
    const bool irregular = GetParam();
    TestGameFolders folders(false);
    ASSERT_TRUE(RunPlaces::UseTwoShortStages(folders));

    GameRun run;
    PlayerSteps player(run);
    LevelRun won;
    std::mt19937 random(20261212u);
    std::uniform_int_distribution<std::uint32_t> steps(5, 100);

    struct Look
    {
        std::uint32_t state;
        bool bordered;
    };
    std::vector<Look> looks;
    std::map<std::size_t, std::uint32_t> turns;
    std::int32_t pressed = -1;
    bool moved = false;

    player.FirstStart("Ann");
    player.StartFromMainMenu();
    player.PassTutorial();
    player.WaitForLevel(u"1-1");
    player.WinLevel(won);
    player.ContinueAfterLevel([&] {
        if (irregular)
            run.frameStep = [&] { return steps(random); };
        else
            run.frameStep = [] { return 17u; };
    });
    run.Then("totem game solved from its borders", [&] {
        if (!ExposedGame::IsSettled(run.Game().startGameLogicWindow) || !player.Map().miniGame)
            return false;
        Mirabel::MiniGame& totem = *player.Map().miniGame;
        if (totem.solved)
            return true;
        if (pressed >= 0)
        {
            run.Mouse().Button(0, false);
            pressed = -1;
            return false;
        }
        const auto& cells = totem.GetCells();
        if (moved)
        {
            // The pointer rests on the chosen cell: press.
            moved = false;
            run.Mouse().Button(0, true);
            pressed = 1;
            return false;
        }
        // Look only while every cell rests and takes input.
        for (const auto& cell : cells)
            if (cell->scrambleFlipsLeft != 0 || cell->shownState != cell->flipState || !cell->active)
                return false;
        const BackBuffer buffer = run.Grab();
        std::int32_t chosen = -1;
        for (std::size_t i = 0; i < cells.size(); ++i)
        {
            const Mirabel::MiniGameCell& cell = *cells[i];
            // The border's gold ring lies 2 to 4 sixty-fourths in from the edge.
            const float in = cell.cellSize.x * (0.5f - 3.0f / 64.0f);
            std::uint32_t gold = 0;
            std::uint32_t samples = 0;
            for (int k = -3; k <= 3; ++k)
            {
                const float along = cell.cellSize.x * 0.1f * static_cast<float>(k);
                for (const Vector2 offset :
                     {Vector2(along, in), Vector2(along, -in), Vector2(in, along), Vector2(-in, along)})
                {
                    const Rgb pixel = At(buffer, Vector2(cell.centre.x + offset.x, cell.centre.y + offset.y));
                    gold += Near(pixel, Rgb{244, 197, 66}, 50) ? 1 : 0;
                    ++samples;
                }
            }
            const bool bordered = gold * 4 >= samples * 3;
            looks.push_back({cell.flipState, bordered});
            if (bordered && chosen < 0)
                chosen = static_cast<std::int32_t>(i);
        }
        if (chosen < 0)
            return false;
        // Turn about x first, then about y, and so on.
        const Mirabel::MiniGameCell& cell = *cells[static_cast<std::size_t>(chosen)];
        const bool aboutX = turns[static_cast<std::size_t>(chosen)]++ % 2 == 0;
        const float quarter = cell.cellSize.x / 4.0f;
        run.Mouse().MoveTo(
            Vector2(cell.centre.x + (aboutX ? 0.0f : quarter), cell.centre.y + (aboutX ? quarter : 0.0f)));
        moved = true;
        return false;
    });
    // Its closing: the picture whole, its flight to the map and the lines.
    run.Then(
        "totem game over", [&] { return player.Map().miniGame->completed; }, [] { win32::testing::PushQuit(); });
    run.Play();

    ASSERT_EQ(run.Pending(), "") << "\n" << run.Trace();
    std::set<std::uint32_t> seen;
    for (const Look& look : looks)
    {
        EXPECT_EQ(look.bordered, look.state != 0) << "a cell in state " << look.state;
        seen.insert(look.state);
    }
    EXPECT_EQ(seen.count(0), 1u);
    EXPECT_EQ(seen.count(1), 1u);
    // A cell of state 2 turned about x first passes through state 3.
    if (seen.count(2) != 0)
    {
        EXPECT_EQ(seen.count(3), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(FrameSteps, TotemRunTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& step) {
                             return step.param ? "IrregularSteps" : "SixtiethSecond";
                         });

} // namespace
} // namespace corvellan::test
