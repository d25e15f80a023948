// What a new player reads on the built data set, from the back buffer: the
// screens' titles on their plate, the main menu's greeting of a profile on
// its first visit, the first name of the profile list inside its box, and
// the level's statistics lines over a scene whose track looks the same all
// along whether they are shown or not.
#include "content/dataset/menus/DataMenuPlaces.h"
#include "content/dataset/objects/DataGameObjects.h"
#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextManager.h"
#include "game/menus/GUIMainMenuWindow.h"
#include "game/menus/GUIProfilesWindow.h"
#include "platform/win32/testing/EventPush.h"
#include "tests/game/flow/long/RunPlaces.h"
#include "tests/game/flow/long/TitleLook.h"
#include "tests/support/GameRun.h"
#include "tests/support/LevelScripts.h"
#include "tests/support/PlayerSteps.h"
#include "tests/support/ScreenContrast.h"
#include "tests/support/TestGameFolders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace corvellan::test
{
namespace
{

using content::DataMenuPlaces;
using content::Point2;

// What text guidelines ask of body text.
constexpr double ReadableContrast = 4.5;

Point2 Between(const Point2& a, const Point2& b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

ScreenArea Around(const Point2& p, float half)
{
    return {p.x - half, p.y - half, p.x + half, p.y + half};
}

TEST(ReadableScreensRunTest, TitlesGreetingProfileListAndStatisticsReadOnTheBuiltDataSet)
{
    TestGameFolders folders(false);
    ASSERT_TRUE(RunPlaces::UseTwoShortStages(folders));

    GameRun run;
    PlayerSteps player(run);
    std::u16string greeting;
    std::u16string welcome;
    double menuContrast = 0.0;
    double profilesContrast = 0.0;
    ScreenArea firstName{};
    double statisticsContrast = 0.0;
    double trackLeftEnd = 0.0;
    double trackMiddle = 0.0;
    double trackLeftEndShown = 0.0;

    player.FirstStart("Mira");
    run.Then(
           "main menu title typed",
           [&] { return TitleLook::Printed(run, ExposedGame::Menu(run.Game().mainMenuWindow)); },
           [&] {
               greeting = ExposedGame::Menu(run.Game().mainMenuWindow)->GetTitle();
               welcome = run.Engine().guiManager->GetTextManager()->GetText("MAIN_MENU_WELCOME");
               menuContrast = TitleLook::Contrast(run);
               player.PressMainMenu(Mirabel::GUIMainMenuWindow::ChangeProfile);
           })
        .Then(
            "profile list title typed",
            [&] { return TitleLook::Printed(run, ExposedGame::Menu(run.Game().profilesWindow)); },
            [&] {
                profilesContrast = TitleLook::Contrast(run);
                auto& profiles = ExposedGame::As<Mirabel::GUIProfilesWindow>(run.Game().profilesWindow);
                // The first row alone, drawn and not.
                const content::DataRect& list = DataMenuPlaces::ProfileNames;
                const ScreenArea box{list.left, list.bottom, list.right, list.top};
                // The pointer and its trail away from the list, settled.
                run.Mouse().MoveTo(OrvaneEngine::Vector2(700.0f, 150.0f));
                for (int i = 0; i < 20; ++i)
                    run.Frame(100);
                const BackBuffer with = run.Grab();
                profiles.nameButtons[0]->ClearFlags(OrvaneEngine::GUIWindow::FlagShown);
                run.Frame(20);
                const BackBuffer without = run.Grab();
                profiles.nameButtons[0]->SetFlags(OrvaneEngine::GUIWindow::FlagShown);
                firstName = ChangedArea(with, without, box);
                player.Press(run.Game().profilesWindow, &Mirabel::GUIProfilesWindow::doneControl);
            });
    player.StartFromMainMenu();
    player.PassTutorial();
    player.WaitForLevel(u"1-1", [&] {
        OrvaneEngine::Config& config = *run.Engine().config;
        config.Execute("d_show_statistics 0");
        run.Frame(20);
        const BackBuffer hidden = run.Grab();
        config.Execute("d_show_statistics 1");
        run.Frame(20);
        const BackBuffer shown = run.Grab();
        config.Execute("d_show_statistics 0");
        // The three lines at x 8, y 482 to 512, 13 high.
        statisticsContrast = TextContrast(shown, hidden, {8.0f, 480.0f, 215.0f, 527.0f});
        // The groove near the pit and along the middle of the top run, where
        // no piece has come yet.
        const std::vector<Point2>& track = content::DataGameObjects::TrackPoints();
        const Point2 leftEnd = Between(track[5], track[4], 0.2f);
        const Point2 middle = Between(track[3], track[4], 0.5f);
        trackLeftEnd = MeanBrightness(hidden, Around(leftEnd, 5.0f));
        trackMiddle = MeanBrightness(hidden, Around(middle, 5.0f));
        trackLeftEndShown = MeanBrightness(shown, Around(leftEnd, 5.0f));
        win32::testing::PushQuit();
    });
    run.Play();

    ASSERT_EQ(run.Pending(), "") << "\n" << run.Trace();
    // A first visit is greeted by the welcome text and the name, and the
    // text speaks of no return.
    EXPECT_EQ(greeting, welcome + u" Mira!");
    EXPECT_GE(menuContrast, ReadableContrast);
    EXPECT_GE(profilesContrast, ReadableContrast);
    // The first name lies inside the list, as far from its top as the last
    // row's place is from its bottom (31 units, the name itself a little
    // lower than its row's top), and under the list's upper lip.
    const content::DataRect& list = DataMenuPlaces::ProfileNames;
    ASSERT_LT(firstName.bottom, firstName.top) << "the first name drew nothing";
    EXPECT_GT(list.top - firstName.top, 25.0f);
    EXPECT_GT(firstName.bottom, list.bottom + 163.0f - 1.0f);
    EXPECT_GE(statisticsContrast, ReadableContrast);
    // Off, the track's left end looks as the rest of it; on, the lines do not
    // change it.
    EXPECT_NEAR(trackLeftEnd, trackMiddle, 25.0);
    EXPECT_NEAR(trackLeftEndShown, trackLeftEnd, 3.0);
}

} // namespace
} // namespace corvellan::test
