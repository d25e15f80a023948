// What the screens over a running level print on the built data set: the
// in-game panel's titles beside their values, the dialogs' lines, labels
// and named sliders, and the level-complete lines with each value on its
// label's line. The menu background is put in the state a level leaves it
// in (faded out, its panel down) and brought back afterwards.
#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/ConfigVariable.h"
#include "engine/gui/GUIScroll.h"
#include "framework/GameLogicBase.h"
#include "framework/LevelResult.h"
#include "framework/StageRecord.h"
#include "game/data/GameLevelRecord.h"
#include "game/data/GameMode.h"
#include "game/data/LevelManager.h"
#include "game/data/Profile.h"
#include "game/data/ProfileManager.h"
#include "game/menus/GUIBackgroundWindow.h"
#include "game/menus/GUIGameLogicGameExitWindow.h"
#include "game/menus/GUIGameLogicMenuExitWindow.h"
#include "game/menus/GUIGameLogicMenuWindow.h"
#include "game/menus/GUIGameLogicPauseWindow.h"
#include "game/menus/GUIGameLogicRestartWindow.h"
#include "game/menus/GUIGameLogicWindow.h"
#include "game/menus/GUIGameOverWindow.h"
#include "game/menus/GUILevelCompleteWindow.h"
#include "game/menus/GUIMenuWindowManager.h"
#include "tests/game/menus/ControlLines.h"
#include "tests/game/menus/DataSetScreenTest.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace corvellan::test
{
namespace
{

using namespace OrvaneEngine;

using Lines = std::vector<std::string>;
using ScreenLabelsInGameTest = DataSetScreenTest;

using LevelRunning = DataSetScreens::LevelRunning;

// Gives minutes and two-digit seconds: 9 gives "0:09" and 65 gives "1:05".
std::string Clock(std::uint32_t seconds)
{
    const std::uint32_t rest = seconds % 60;
    return std::to_string(seconds / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

TEST_F(ScreenLabelsInGameTest, InGamePanelPrintsEachValueBesideItsTitle)
{
    // The profile holds 1200 and the level's score is set to 34, so the panel shows 1234.
    UseProfiles({u"Ann"}, u"Ann").score = 1200;
    bool statistics = true;
    Config& config = *M().engine->config;
    // The variable is registered with "1" and bound to the local flag, so the panel shows its
    // statistics.
    config.RegisterVariable("d_show_statistics", ConfigVariable::TypeBool, false, false, &statistics, "1", false);
    // The engine is the suite's: the variable must not outlive this test's storage.
    const std::unique_ptr<Config, std::function<void(Config*)>> unbind(
        &config, [](Config* settings) { settings->UnbindVariable("d_show_statistics"); });
    Mirabel::LevelManager& levels = *M().levels;
    // The second level of the second stage is used, which the panel names 2-2.
    ASSERT_GE(levels.stages.size(), 2u);
    ASSERT_GE(levels.levels[1].size(), 2u);
    GameFramework::GameLogicBase logic(M().engine, M().sounds.get(), levels.stages[1].get(), levels.levels[1][1].get(),
                                       0);
    logic.SetScore(34);
    auto& panel = Add(std::make_unique<Mirabel::GUIGameLogicWindow>(M().engine, M().profiles.get(), M().gameData.get(),
                                                                    M().manager.get()));
    // The background stays in its level state for as long as this object lives.
    LevelRunning level(M());
    ASSERT_TRUE(level.ready);
    panel.Show(&logic);
    // Frames of 50 ms run until the panel is fully shown, and then one frame's prints are taken.
    ASSERT_TRUE(M().StepUntil([&] { return panel.color.a >= 1.0f; }, 50, 100));
    const std::vector<Printed> printed = S().Frame();

    // Each title and the value on its line.
    struct Row
    {
        const char* what;
        const GUIWindow* title;
        std::string key;
        const GUIWindow* value;
        std::u16string text;
    };
    // Level indices 1 and 1 are shown one-based as 2-2. The score is the profile's 1200 plus the
    // level's 34.
    const Row rows[] = {
        {"level", panel.levelTitleWindow, "GAME_LOGIC_LEVEL", panel.levelControl->widget, u"2-2"},
        {"score", panel.scoreTitleWindow, "GAME_LOGIC_SCORE", panel.scoreControl->widget, u"1234"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // On keeps only the prints of one window. Each title and each value must appear exactly
        // once.
        const std::vector<Printed> title = DataSetScreens::On(printed, row.title);
        const std::vector<Printed> value = DataSetScreens::On(printed, row.value);
        ASSERT_EQ(title.size(), 1u);
        ASSERT_EQ(value.size(), 1u);
        EXPECT_EQ(title.front().FullKey(), row.key);
        EXPECT_EQ(Narrow(value.front().text), Narrow(row.text));
        // Title and value share a line when their vertical gap is less than the title's height.
        // The value must also be to the title's right.
        EXPECT_LT(std::fabs(title.front().origin.y - value.front().origin.y), title.front().size.y);
        EXPECT_LT(title.front().origin.x, value.front().origin.x);
    }
    // The menu button is labelled by its own key.
    EXPECT_EQ(DataSetScreens::LabelOf(printed, *panel.menuControl), "GAME_LOGIC_MENU");
    // The panel's buttons on the panel's picture.
    ControlLines::Expect(S(), *panel.mainPanelControl->widget, panel.controlList, printed);
    // The statistics from the top down, each its name and a colon first.
    const std::vector<Printed> lines = DataSetScreens::On(printed, panel.statisticsWindow);
    const Lines names = {"FPS", "MODELS_COUNT", "TRIANGLES_COUNT"};
    const Lines shown = DataSetScreens::TopDown(lines);
    // There must be exactly one printed line for each statistic name.
    ASSERT_EQ(shown.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(shown[i].rfind(Narrow(S().Text(names[i]) + u": "), 0), 0u) << shown[i];
    panel.Hide();
    // One frame lets the hide begin before the test ends.
    M().Step(50);
}

TEST_F(ScreenLabelsInGameTest, InGameDialogsPrintTheirLinesAndNameTheirSliders)
{
    UseProfiles({u"Ann"}, u"Ann");
    // All the dialogs share the engine, sounds, game data and manager, and hang under the menu
    // parent.
    Engine* e = M().engine;
    GameFramework::SoundController* sounds = M().sounds.get();
    Mirabel::GameData* data = M().gameData.get();
    Mirabel::GUIMenuWindowManager* manager = M().manager.get();
    GUIWindow* parent = S().MenuParent();
    auto& pause = Add(std::make_unique<Mirabel::GUIGameLogicPauseWindow>(e, sounds, data, manager, parent));
    auto& menu =
        Add(std::make_unique<Mirabel::GUIGameLogicMenuWindow>(e, sounds, data, manager, M().profiles.get(), parent));
    auto& leave = Add(std::make_unique<Mirabel::GUIGameLogicMenuExitWindow>(e, sounds, data, manager, parent));
    auto& restart = Add(std::make_unique<Mirabel::GUIGameLogicRestartWindow>(e, sounds, data, manager, parent));
    auto& quit = Add(std::make_unique<Mirabel::GUIGameLogicGameExitWindow>(e, sounds, data, manager, parent));
    auto& over = Add(std::make_unique<Mirabel::GUIGameOverWindow>(e, sounds, data, manager, parent));
    // Every dialog here is checked with the background in its level state.
    LevelRunning level(M());
    ASSERT_TRUE(level.ready);

    // Each row gives a name, the window, show and hide, the title key and text line keys, the
    // buttons with their label keys, and the sliders or boxes with the key that names them.
    const TextScreen rows[] = {
        {"pause",
         &pause,
         [&] { pause.Show(); },
         [&] { pause.Hide(); },
         "GAME_LOGIC_PAUSED_TITLE",
         {"GAME_LOGIC_PAUSED_TEXT"},
         {{"resume", pause.resumeControl.get(), "GAME_LOGIC_PAUSED_RESUME"}},
         {}},
        {"in-game menu",
         &menu,
         [&] { menu.Show(); },
         [&] {
             // Back to the level, as RETURN leaves it: the panel goes down.
             menu.lowerPanelAfterClose = 1;
             menu.Hide();
         },
         "GAME_LOGIC_MENU_TITLE",
         {"OPTIONS_MUSIC_VOLUME", "OPTIONS_SOUND_VOLUME", "OPTIONS_FULLSCREEN"},
         {{"exit", menu.exitControl.get(), "GAME_LOGIC_MENU_EXIT"},
          {"restart", menu.restartControl.get(), "GAME_LOGIC_MENU_RESTART"},
          {"return", menu.returnControl.get(), "GAME_LOGIC_MENU_RETURN"}},
         {{"music slider", menu.musicControl->scroll->GetThumb(), false, "OPTIONS_MUSIC_VOLUME"},
          {"sound slider", menu.soundControl->scroll->GetThumb(), false, "OPTIONS_SOUND_VOLUME"},
          {"fullscreen box", menu.fullscreenControl->widget, true, "OPTIONS_FULLSCREEN"}}},
        {"leave the level",
         &leave,
         [&] { leave.Show(); },
         [&] { leave.Hide(); },
         "GAME_LOGIC_EXIT_TITLE",
         Keys("GAME_LOGIC_EXIT_TEXT_", 0, 3),
         {{"ok", leave.okControl.get(), "GAME_LOGIC_EXIT_OK"}, {"cancel", leave.cancelControl.get(), "CANCEL"}},
         {}},
        {"restart",
         &restart,
         [&] { restart.Show(); },
         [&] { restart.Hide(); },
         "GAME_LOGIC_RESTART_TITLE",
         Keys("GAME_LOGIC_RESTART_TEXT_", 0, 2),
         {{"yes", restart.yesControl.get(), "YES"}, {"cancel", restart.cancelControl.get(), "CANCEL"}},
         {}},
        {"quit",
         &quit,
         [&] { quit.Show(); },
         [&] { quit.Hide(); },
         "GAME_LOGIC_EXIT_TITLE",
         Keys("GAME_LOGIC_EXIT_TEXT_", 0, 3),
         {{"ok", quit.okControl.get(), "GAME_LOGIC_EXIT_OK"}, {"cancel", quit.cancelControl.get(), "CANCEL"}},
         {}},
        {"game over",
         &over,
         [&] { over.Show(); },
         [&] {
             // The screen closes through its button, the background fading in behind.
             Click(*over.continueControl);
             EXPECT_TRUE(M().StepUntil([&] { return over.result != 0; }, 50, 100));
             over.Hide();
         },
         "GAME_OVER_TITLE",
         Keys("GAME_OVER_TEXT_", 0, 3),
         {{"continue", over.continueControl.get(), "CONTINUE"}},
         {}},
    };
    ExpectScreens(rows);
}

TEST_F(ScreenLabelsInGameTest, LevelCompletePrintsEachValueOnItsLabelsLine)
{
    Mirabel::Profile& profile = UseProfiles({u"Ann"}, u"Ann");
    Mirabel::LevelManager& levels = *M().levels;
    // The first level of the first stage, read as the game's record so its arcade ace time is
    // available.
    auto* record = static_cast<Mirabel::GameLevelRecord*>(levels.levels[0][0].get());
    const std::uint32_t ace = record->arcadeAceTime;
    // The ace time must be over 10 seconds, so that both 9.4 and the saved best of 8.7 fall within
    // it.
    ASSERT_GT(ace, 10u);
    // A saved arcade best of 8.7 s is shown as 0:08 in both rows.
    auto best = std::make_unique<GameFramework::LevelResult>();
    best->mode = Mirabel::GameMode::Arcade;
    best->time = 8.7f;
    profile.AddLevelResult(std::move(best));
    auto& screen =
        Add(std::make_unique<Mirabel::GUILevelCompleteWindow>(M().engine, M().gameData.get(), M().sounds.get(), &levels,
                                                              M().profiles.get(), M().manager.get(), S().MenuParent()));

    struct Row
    {
        const char* what;
        float time;
        // From the top down: each label and the value on its line ("" none).
        std::vector<std::pair<std::string, std::string>> lines;
    };
    // 9.4 s shows as 0:09 and earns (ace - 9) * 75; with an ace of 20 that is 11 * 75 = 825.
    // Running 65 s over the ace shows the no-bonus label with no value on its line.
    const Row rows[] = {
        {"within the ace time",
         9.4f,
         {{"LEVEL_COMPLETE_YOUR_TIME", "0:09"},
          {"LEVEL_COMPLETE_ACE_TIME", Clock(ace)},
          {"LEVEL_COMPLETE_TIME_BONUS", std::to_string((ace - 9) * 75)},
          {"LEVEL_COMPLETE_BEST_TIME", "0:08"}}},
        {"over the ace time",
         static_cast<float>(ace) + 65.0f,
         {{"LEVEL_COMPLETE_YOUR_TIME", Clock(ace + 65)},
          {"LEVEL_COMPLETE_ACE_TIME", Clock(ace)},
          {"LEVEL_COMPLETE_NO_TIME_BONUS", ""},
          {"LEVEL_COMPLETE_BEST_TIME", "0:08"}}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Each row gets its own LevelRunning, so it starts from the level state and restores the
        // background when the row ends.
        LevelRunning level(M());
        ASSERT_TRUE(level.ready);
        screen.Show(record, row.time);
        ASSERT_TRUE(S().Open(screen));
        // The bonus has counted up to its end (18 seconds of it a second).
        for (int i = 0; i < 4 + static_cast<int>(ace) * 10 / 18; ++i)
            M().Step(100);
        const std::vector<Printed> printed = S().Frame();
        EXPECT_EQ(screen.GetTitle(), S().Text("LEVEL_COMPLETE_TITLE"));
        std::vector<Printed> labels;
        std::u16string nameLine;
        std::u16string nameShown;
        // Keyed prints on the frame are labels. Unkeyed prints make up the best-time name line,
        // and the part in font 5 is the name itself.
        for (const Printed& p : DataSetScreens::On(printed, screen.frameWindow))
        {
            if (!p.key.empty())
                labels.push_back(p);
            else
            {
                nameLine += p.text;
                if (p.font == 5)
                    nameShown += p.text;
            }
        }
        const std::vector<Printed> values = DataSetScreens::On(printed, screen.valueWindow);
        std::vector<std::pair<std::string, std::string>> read;
        // Sorting by falling y puts the top line first.
        std::sort(labels.begin(), labels.end(),
                  [](const Printed& a, const Printed& b) { return a.origin.y > b.origin.y; });
        for (const Printed& label : labels)
        {
            std::string value;
            // A value belongs to a label when their y positions are within 1 unit. Several prints
            // on one line are joined in order.
            for (const Printed& v : values)
                if (std::fabs(v.origin.y - label.origin.y) < 1.0f)
                    value += Narrow(v.text);
            read.emplace_back(label.FullKey(), value);
        }
        EXPECT_EQ(read, row.lines);
        // The best time's line names the player, in its own font.
        std::u16string expectedLine = S().Text("LEVEL_COMPLETE_BEST_TIME_NAME");
        const std::u16string marker = u"%PROFILE_NAME%";
        // Only the first marker is replaced, with the player's name.
        if (const std::size_t at = expectedLine.find(marker); at != std::u16string::npos)
            expectedLine.replace(at, marker.size(), u"Ann");
        EXPECT_EQ(Narrow(nameLine), Narrow(expectedLine));
        EXPECT_EQ(nameShown, u"Ann");
        EXPECT_EQ(DataSetScreens::LabelOf(printed, *screen.continueControl), "CONTINUE");
        ControlLines::Expect(S(), screen, printed);
        // The screen closes through its button, the background fading in behind.
        Click(*screen.continueControl);
        // Frames of 50 ms run until the continue button's answer is set, and only then is the
        // screen hidden.
        EXPECT_TRUE(M().StepUntil([&] { return screen.result != 0; }, 50, 100));
        Close(screen, [&] { screen.Hide(); });
    }
}

} // namespace
} // namespace corvellan::test
