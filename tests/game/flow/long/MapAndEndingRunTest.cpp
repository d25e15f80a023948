// What the player sees of the stage map's markers, the ending's unicorn and
// the menu background's unicorn on the built data set, read back from the
// back buffer of the real game: a passed marker whose look was rebuilt while
// it was current shows its tick; the ending's unicorn stands in sight of the
// game-complete box; and the background's unicorn follows the profile, so a
// new profile made after a finished game does not see it.
#include "engine/Engine.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "framework/ProfileManagerBase.h"
#include "game/data/Profile.h"
#include "game/menus/GUIBackgroundWindow.h"
#include "game/menus/GUIMainMenuWindow.h"
#include "game/menus/GUIMapElement.h"
#include "game/menus/GUINewProfileWindow.h"
#include "game/menus/GUIProfilesWindow.h"
#include "game/menus/GUIStartGameLogicWindow.h"
#include "game/menus/GUIUnicorn.h"
#include "platform/win32/testing/EventPush.h"
#include "tests/support/engine/BackBuffer.h"
#include "tests/support/game/GameRun.h"
#include "tests/support/game/PlayerSteps.h"
#include "tests/support/game/RunPlaces.h"
#include "tests/support/level/LevelScripts.h"
#include "tests/support/test_game/TestGameFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvellan::test
{
namespace
{

using Mirabel::GUIMainMenuWindow;

// The pixel under a point of the GUI screen (y up).
Rgb AtGui(const BackBuffer& buffer, float x, float y)
{
    return buffer.At(x / 400.0f - 1.0f, y / 300.0f - 1.0f);
}

// The mean colour of the 5 x 5 GUI units around a point.
Rgb MeanAround(const BackBuffer& buffer, float x, float y)
{
    Rgb sum;
    int n = 0;
    for (float dy = -2.0f; dy <= 2.0f; dy += 1.0f)
        for (float dx = -2.0f; dx <= 2.0f; dx += 1.0f)
        {
            const Rgb pixel = AtGui(buffer, x + dx, y + dy);
            sum.r += pixel.r;
            sum.g += pixel.g;
            sum.b += pixel.b;
            ++n;
        }
    return {sum.r / n, sum.g / n, sum.b / n};
}

// The share of near-white pixels in the model's box, a pixel every GUI unit.
float WhiteShare(const BackBuffer& buffer, const OrvaneEngine::Model& model)
{
    const OrvaneEngine::BoundingVolume& box = model.boundingVolume;
    int white = 0;
    int all = 0;
    for (float y = box.worldMin.y; y < box.worldMax.y; y += 1.0f)
        for (float x = box.worldMin.x; x < box.worldMax.x; x += 1.0f)
        {
            const Rgb pixel = AtGui(buffer, x, y);
            white += pixel.r > 215 && pixel.g > 215 && pixel.b > 215 ? 1 : 0;
            ++all;
        }
    return all == 0 ? 0.0f : static_cast<float>(white) / static_cast<float>(all);
}

const Mirabel::GUIMapElement& ElementAt(const Mirabel::GUIStartGameLogicWindow& map, std::uint32_t stage,
                                        std::uint32_t index)
{
    for (const auto& element : map.elements)
        if (element->stage == stage && element->index == index)
            return *element;
    throw std::runtime_error("no marker of stage " + std::to_string(stage) + " level " + std::to_string(index));
}

TEST(MapAndEndingRunTest, APassedMarkerRebuiltWhileItWasCurrentShowsItsTick)
{
    TestGameFolders folders(false);
    ASSERT_TRUE(RunPlaces::UseBuildFolder(folders));

    GameRun run;
    PlayerSteps player(run);
    struct Look
    {
        std::uint32_t turns;
        Rgb rebuilt;
        Rgb untouched;
        std::uint32_t state;
    };
    std::vector<Look> looks;

    // A player at level 2-3 who comes back to 2-2 again and again, as after
    // losing it: each turn as the current marker rebuilds it twice.
    player.FirstStart("Ann", [&] {
        auto* ann = dynamic_cast<Mirabel::Profile*>(run.Game().profileManager->currentProfile);
        ASSERT_NE(ann, nullptr);
        ann->introductionFlag = 0;
        ann->UpdateReachedLevel(1, 2, false);
        ann->nextStage = 1;
        ann->nextLevel = 2;
        ann->Save();
        player.PressMainMenu(GUIMainMenuWindow::Start);
    });
    run.Then(
        "map open", [&] { return player.MapWaits(); },
        [&] {
            Mirabel::GUIStartGameLogicWindow& map = player.Map();
            const Mirabel::GUIMapElement& marker = ElementAt(map, 1, 1);
            // A passed path marker that was never current.
            const Mirabel::GUIMapElement& other = ElementAt(map, 0, 1);
            ASSERT_EQ(marker.type, 3u);
            ASSERT_EQ(other.type, 3u);
            for (std::uint32_t turns = 1; turns <= 4; ++turns)
            {
                map.SetMapPosition(1, 1);
                run.Frame(GameRun::FrameMilliseconds);
                map.SetMapPosition(1, 2);
                run.Frame(GameRun::FrameMilliseconds);
                const BackBuffer buffer = run.Grab();
                looks.push_back({turns,
                                 MeanAround(buffer, marker.modelWindow->model->worldMatrix.m[3],
                                            marker.modelWindow->model->worldMatrix.m[7]),
                                 MeanAround(buffer, other.modelWindow->model->worldMatrix.m[3],
                                            other.modelWindow->model->worldMatrix.m[7]),
                                 marker.state});
            }
            win32::testing::PushQuit();
        });
    run.Play();

    ASSERT_EQ(run.Pending(), "") << "\n" << run.Trace();
    ASSERT_EQ(looks.size(), 4u);
    for (const Look& look : looks)
    {
        SCOPED_TRACE(std::to_string(look.turns) + " turns as current");
        EXPECT_EQ(look.state, Mirabel::GUIMapElement::StatePassed);
        // Its shadow drawn over it would darken it by nearly half.
        EXPECT_TRUE(Near(look.rebuilt, look.untouched, 12))
            << Describe(look.rebuilt) << " against " << Describe(look.untouched);
    }
}

TEST(MapAndEndingRunTest, TheEndingsUnicornIsInSightAndTheBackgroundsFollowsTheProfile)
{
    TestGameFolders folders(false);
    ASSERT_TRUE(RunPlaces::UseTwoShortStages(folders));

    GameRun run;
    PlayerSteps player(run);
    LevelRun first;
    LevelRun second;
    float endingUnicorn = -1.0f;
    float finishedProfiles = -1.0f;
    float newProfiles = -1.0f;
    std::uint32_t waited = 0;
    const auto layer = [&]() -> const OrvaneEngine::Model& {
        const OrvaneEngine::GUIWindow* window = run.Game().menuBackground->GetUnicornLayerWindow();
        if (window == nullptr || window->model == nullptr)
            throw std::runtime_error("the background has no unicorn layer");
        return *window->model;
    };

    player.PlayTwoShortStages("Ann", first, second);
    run.Then(
        "game complete open", [&] { return ExposedGame::IsSettled(run.Game().gameCompleteWindow); },
        [&] {
            const OrvaneEngine::GUIWindow* unicorn = run.Game().unicorn->GetWindow();
            ASSERT_NE(unicorn, nullptr);
            ASSERT_TRUE(unicorn->visible);
            endingUnicorn = WhiteShare(run.Grab(), *unicorn->model);
        });
    player.PassEnding();
    // The unicorn fades in at 2 a second: a second of the main menu.
    run.Then(
           "main menu open after the game, a second on",
           [&] { return ExposedGame::IsSettled(run.Game().mainMenuWindow) && ++waited > 10; },
           [&] {
               finishedProfiles = WhiteShare(run.Grab(), layer());
               player.PressMainMenu(GUIMainMenuWindow::ChangeProfile);
           })
        .Then(
            "profiles open", [&] { return ExposedGame::IsSettled(run.Game().profilesWindow); },
            [&] { player.Press(run.Game().profilesWindow, &Mirabel::GUIProfilesWindow::newControl); })
        .Then(
            "new profile open", [&] { return ExposedGame::IsSettled(run.Game().newProfileWindow); },
            [&] { run.Type("Bo"); })
        .Then(
            "name typed",
            [&] {
                return ExposedGame::As<Mirabel::GUINewProfileWindow>(run.Game().newProfileWindow).entry.Name() == u"Bo";
            },
            [&] { run.Key("Return"); })
        .Then(
            "profiles open with the new profile",
            [&] {
                return ExposedGame::IsSettled(run.Game().profilesWindow) &&
                       run.Game().profileManager->currentProfile->name == u"Bo";
            },
            [&] {
                waited = 0;
                player.Press(run.Game().profilesWindow, &Mirabel::GUIProfilesWindow::doneControl);
            })
        .Then(
            "main menu open for the new profile, a second on",
            [&] { return ExposedGame::IsSettled(run.Game().mainMenuWindow) && ++waited > 10; },
            [&] {
                newProfiles = WhiteShare(run.Grab(), layer());
                win32::testing::PushQuit();
            });
    run.Play();

    ASSERT_EQ(run.Pending(), "") << "\n" << run.Trace();
    // The unicorn's picture is white on a fifth of its square or more; the
    // landscape and the windows hold almost no white.
    EXPECT_GT(endingUnicorn, 0.12f) << "the ending's unicorn, behind the game-complete box";
    EXPECT_GT(finishedProfiles, 0.12f) << "the finished profile's main menu";
    EXPECT_LT(newProfiles, 0.01f) << "the new profile's main menu";
}

} // namespace
} // namespace corvellan::test
