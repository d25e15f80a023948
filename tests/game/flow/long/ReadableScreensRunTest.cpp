// What a new player reads on the built data set, from the back buffer: the
// screens' titles on their plate, the main menu's greeting of a profile on
// its first visit, the first name of the profile list inside its box, and
// the level's statistics lines, in every language's words, inside the window
// the scene opens for them while they are on, over a scene whose track looks
// the same all along whether they are shown or not and whose corner shows
// stone, not a black box, while they are off.
#include "content/dataset/menus/DataMenuPlaces.h"
#include "content/dataset/objects/DataGameObjects.h"
#include "content/dataset/screens/DataScreenPanel.h"
#include "content/dataset/texts/DataTextSources.h"
#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextManager.h"
#include "game/menus/GUIGameLogicWindow.h"
#include "game/menus/GUIMainMenuWindow.h"
#include "game/menus/GUIProfilesWindow.h"
#include "platform/win32/testing/EventPush.h"
#include "tests/game/flow/long/TitleLook.h"
#include "tests/support/engine/ScreenContrast.h"
#include "tests/support/game/GameRun.h"
#include "tests/support/game/PlayerSteps.h"
#include "tests/support/game/RunPlaces.h"
#include "tests/support/level/LevelScripts.h"
#include "tests/support/test_game/TestGameFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace corvellan::test
{
namespace
{

using content::DataMenuPlaces;
using content::Point2;
using OrvaneEngine::GUIWindow;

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

// Where the statistics lines stand: from x 8, 21 characters of the
// monospaced font at most, from y 482 to the top of the line at 512.
constexpr ScreenArea StatisticsCorner{6.0f, 480.0f, 176.0f, 527.0f};
// The window the scene opens for them, accents and descenders and all, to
// the back buffer's pixel.
constexpr ScreenArea StatisticsWindow{
    content::DataScreenPanel::Statistics.left - 1.0f, content::DataScreenPanel::Statistics.bottom - 1.0f,
    content::DataScreenPanel::Statistics.right + 1.0f, content::DataScreenPanel::Statistics.top + 1.0f};

// The standard deviation of (r + g + b) / 3 over the area, 2 units apart.
double BrightnessSpread(const BackBuffer& buffer, const ScreenArea& area)
{
    double sum = 0.0;
    double squares = 0.0;
    double count = 0.0;
    for (float y = area.bottom; y <= area.top; y += 2.0f)
        for (float x = area.left; x <= area.right; x += 2.0f)
        {
            const Rgb c = buffer.At(x / 400.0f - 1.0f, y / 300.0f - 1.0f);
            const double b = (c.r + c.g + c.b) / 3.0;
            sum += b;
            squares += b * b;
            count += 1.0;
        }
    const double mean = sum / count;
    return std::sqrt(std::max(squares / count - mean * mean, 0.0));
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
    std::map<std::string, double> statisticsContrast;
    std::map<std::string, bool> statisticsInside;
    std::map<std::string, std::string> statisticsDrawn;
    double statisticsOff = 0.0;
    double statisticsOffSpread = 0.0;
    double stoneBeside = 0.0;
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
        OrvaneEngine::GUITextManager& texts = *run.Engine().guiManager->GetTextManager();
        GUIWindow& lines = *ExposedGame::As<Mirabel::GUIGameLogicWindow>(run.Game().gameLogicWindow).statisticsWindow;
        // The sparks the track's introduction leaves at its end die down first.
        for (int i = 0; i < 15; ++i)
            run.Frame(100);
        config.Execute("d_show_statistics 0");
        run.Frame(20);
        const BackBuffer hidden = run.Grab();
        // Off, the corner where the lines stand shows the scene's stone, as
        // the stone beside it does: no box of flat black.
        statisticsOff = MeanBrightness(hidden, StatisticsCorner);
        stoneBeside = MeanBrightness(hidden, {8.0f, 300.0f, 40.0f, 440.0f});
        statisticsOffSpread = BrightnessSpread(hidden, StatisticsCorner);
        config.Execute("d_show_statistics 1");
        run.Frame(20);
        const BackBuffer shown = run.Grab();
        // Each language's lines over the window the scene opens for them: a
        // frame with them, and one with the lines' window hidden. The glyphs
        // a frame prints stay until the next frame prints.
        const std::vector<content::DataLanguage> languages =
            content::DataTextSources::Read(std::string(CORVELLAN_CONTENT_SOURCE) + "/texts");
        const char* keys[] = {"FPS", "MODELS_COUNT", "TRIANGLES_COUNT"};
        std::map<std::string, std::u16string> kept;
        for (const char* key : keys)
            kept[key] = texts.GetText(key);
        for (const content::DataLanguage& language : languages)
        {
            for (const content::DataTextFile& file : language.files)
                for (const content::LanguageText& text : file.texts)
                {
                    const std::string key(text.first.begin(), text.first.end());
                    if (kept.count(key) != 0)
                        texts.SetText(key, text.second);
                }
            lines.ClearFlags(GUIWindow::FlagShown);
            run.Frame(20);
            const BackBuffer open = run.Grab();
            lines.SetFlags(GUIWindow::FlagShown);
            run.Frame(20);
            const BackBuffer printed = run.Grab();
            // The three lines at x 8, y 482 to 512, 13 high, all inside the
            // window; left of the track's pit, where nothing else moves.
            statisticsContrast[language.code] = TextContrast(printed, open, StatisticsCorner);
            const ScreenArea drawn = ChangedArea(printed, open, {0.0f, 440.0f, 190.0f, 580.0f});
            statisticsDrawn[language.code] = std::to_string(drawn.left) + ", " + std::to_string(drawn.bottom) + " - " +
                                             std::to_string(drawn.right) + ", " + std::to_string(drawn.top);
            statisticsInside[language.code] =
                drawn.left >= StatisticsWindow.left && drawn.right <= StatisticsWindow.right &&
                drawn.bottom >= StatisticsWindow.bottom && drawn.top <= StatisticsWindow.top;
        }
        for (const auto& [key, text] : kept)
            texts.SetText(key, text);
        config.Execute("d_show_statistics 0");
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
    // Off, no flat black box: the corner is about as bright and as grained
    // as the stone beside it.
    EXPECT_GT(statisticsOff, stoneBeside - 30.0);
    EXPECT_GT(statisticsOffSpread, 4.0);
    ASSERT_EQ(statisticsContrast.size(), 7u);
    for (const auto& [code, contrast] : statisticsContrast)
    {
        EXPECT_GE(contrast, ReadableContrast) << code;
        EXPECT_TRUE(statisticsInside[code]) << code << ": " << statisticsDrawn[code];
    }
    // Off, the track's left end looks as the rest of it; on, the lines do not
    // change it.
    EXPECT_NEAR(trackLeftEnd, trackMiddle, 25.0);
    EXPECT_NEAR(trackLeftEndShown, trackLeftEnd, 3.0);
}

} // namespace
} // namespace corvellan::test
