// The dialogs over a running level: what each button answers and when, the
// text-area panel they raise and lower, the in-game menu's live volumes and
// what its Hide keeps, and no answer from a frame that is closing.
#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIScroll.h"
#include "framework/ScreenSettings.h"
#include "framework/SoundController.h"
#include "game/data/Profile.h"
#include "game/data/ProfileManager.h"
#include "game/menus/GUIBackgroundWindow.h"
#include "game/menus/GUIGameLogicGameExitWindow.h"
#include "game/menus/GUIGameLogicMenuExitWindow.h"
#include "game/menus/GUIGameLogicMenuWindow.h"
#include "game/menus/GUIGameLogicPauseWindow.h"
#include "game/menus/GUIGameLogicRestartWindow.h"
#include "game/menus/GUIMenuWindowManager.h"
#include "tests/game/menus/MenuScreenFixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace corvellan::test
{
namespace
{

using namespace OrvaneEngine;

// Tests the dialogs shown over a running level: pause, the in-game menu, the leave and restart
// confirmations, and game exit. SetUp adds the menu's slider and check-box models and maps each
// text key to itself. Start resets the background and waits until its text area is hidden. Make
// and MakeMenu build the dialogs and register them through Add, and HideAndClose hides a dialog
// and then steps it until it is closed. Results are read through ClickFrame once per frame, which
// shows whether an answer lasts for one frame, repeats, or is held back while the frame fades.
class GUIInGameDialogsTest : public MenuScreenFixture
{
protected:
    void SetUp() override
    {
        MenuScreenFixture::SetUp();
        const std::string models = "ui\\menus\\models\\game_logic_menu\\";
        // The three rectangles do not overlap: the sound slider spans y 300 to 320, the music
        // slider 250 to 270, and the box 200 to 220. A missing model stops the test here rather
        // than during Show.
        ASSERT_TRUE(menu.data.Model(models + "slider_sound.mlf", 1, {200.0f, 300.0f, 500.0f, 320.0f}) &&
                    menu.data.Model(models + "slider_music.mlf", 1, {200.0f, 250.0f, 500.0f, 270.0f}) &&
                    menu.data.Model(models + "fullscreen_check_box.mlf", 1, {200.0f, 200.0f, 220.0f, 220.0f}));
        for (const char* key :
             {"GAME_LOGIC_PAUSED_TITLE", "GAME_LOGIC_PAUSED_TEXT", "GAME_LOGIC_PAUSED_RESUME", "GAME_LOGIC_MENU_TITLE",
              "GAME_LOGIC_MENU_EXIT", "GAME_LOGIC_MENU_RESTART", "GAME_LOGIC_MENU_RETURN", "GAME_LOGIC_EXIT_TITLE",
              "GAME_LOGIC_EXIT_OK", "GAME_LOGIC_RESTART_TITLE"})
            texts.emplace(key, std::u16string(key, key + std::char_traits<char>::length(key)));
    }

    // A level runs: the background has faded out and hidden its text.
    void Start()
    {
        MenuScreenFixture::Start();
        menu.background->Reset();
        // The wait has a step limit, so a background that never hides its text fails the test
        // instead of hanging it.
        ASSERT_TRUE(menu.StepUntil([&] { return menu.background->IsTextAreaHidden(); }, 50, 40));
    }

    template <class Screen>
    Screen& Make()
    {
        return Add(
            std::make_unique<Screen>(menu.engine, menu.sounds.get(), menu.gameData.get(), menu.manager.get(), nullptr));
    }

    Mirabel::GUIGameLogicMenuWindow& MakeMenu()
    {
        // The menu also takes the profile manager, which it uses to store the volumes that the
        // volume test rereads from the profile.
        return Add(std::make_unique<Mirabel::GUIGameLogicMenuWindow>(
            menu.engine, menu.sounds.get(), menu.gameData.get(), menu.manager.get(), menu.profiles.get(), nullptr));
    }

    // The flow hides a dialog in the frame after its answer.
    void HideAndClose(Mirabel::GUIMenuWindow& window, const std::function<void()>& hide)
    {
        // The hide runs before stepping, so CloseFully watches the close that this call started.
        hide();
        ASSERT_TRUE(CloseFully(window));
    }
};

TEST_F(GUIInGameDialogsTest, ButtonsAnswerAtOnce)
{
    Start();
    auto& pause = Make<Mirabel::GUIGameLogicPauseWindow>();
    auto& gameMenu = MakeMenu();
    auto& menuExit = Make<Mirabel::GUIGameLogicMenuExitWindow>();
    auto& restart = Make<Mirabel::GUIGameLogicRestartWindow>();
    auto& gameExit = Make<Mirabel::GUIGameLogicGameExitWindow>();
    struct Row
    {
        const char* what;
        Mirabel::GUIMenuWindow* window;
        std::function<void()> show;
        std::function<void()> hide;
        const Mirabel::GUIControl* button;
        std::function<std::uint32_t()> result;
        std::uint32_t expected;
    };
    // The in-game menu appears in three rows. Each row shows it again, so every button is tried on
    // a freshly opened frame.
    const Row rows[] = {
        {"pause resume", &pause, [&] { pause.Show(); }, [&] { pause.Hide(); }, pause.resumeControl.get(),
         [&] { return pause.result; }, ScreenResult::ResumeLevel},
        {"menu exit", &gameMenu, [&] { gameMenu.Show(); }, [&] { gameMenu.Hide(); }, gameMenu.exitControl.get(),
         [&] { return gameMenu.result; }, ScreenResult::LeaveLevelQuestion},
        {"menu restart", &gameMenu, [&] { gameMenu.Show(); }, [&] { gameMenu.Hide(); }, gameMenu.restartControl.get(),
         [&] { return gameMenu.result; }, ScreenResult::RestartQuestion},
        {"menu return", &gameMenu, [&] { gameMenu.Show(); }, [&] { gameMenu.Hide(); }, gameMenu.returnControl.get(),
         [&] { return gameMenu.result; }, ScreenResult::ResumeLevel},
        {"leave cancel", &menuExit, [&] { menuExit.Show(); }, [&] { menuExit.Hide(); }, menuExit.cancelControl.get(),
         [&] { return menuExit.result; }, ScreenResult::LevelMenu},
        {"restart cancel", &restart, [&] { restart.Show(); }, [&] { restart.Hide(); }, restart.cancelControl.get(),
         [&] { return restart.result; }, ScreenResult::LevelMenu},
        {"quit ok", &gameExit, [&] { gameExit.Show(); }, [&] { gameExit.Hide(); }, gameExit.okControl.get(),
         [&] { return gameExit.result; }, ScreenResult::Quit},
        {"quit cancel", &gameExit, [&] { gameExit.Show(); }, [&] { gameExit.Hide(); }, gameExit.cancelControl.get(),
         [&] { return gameExit.result; }, ScreenResult::ResumeLevel},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        row.show();
        ASSERT_TRUE(OpenFully(*row.window));
        // Zero before the click, the expected code in the click's own frame, and zero again the
        // frame after: these answers last exactly one frame.
        EXPECT_EQ(ClickFrame({}, row.result), 0u);
        EXPECT_EQ(ClickFrame({row.button}, row.result), row.expected);
        EXPECT_EQ(ClickFrame({}, row.result), 0u);
        HideAndClose(*row.window, row.hide);
    }
}

TEST_F(GUIInGameDialogsTest, ConfirmationsAnswerOnlyOnceTheFrameHasGoneAndTheBackgroundFadedIn)
{
    Start();
    auto& menuExit = Make<Mirabel::GUIGameLogicMenuExitWindow>();
    auto& restart = Make<Mirabel::GUIGameLogicRestartWindow>();
    struct Row
    {
        const char* what;
        Mirabel::GUIMenuWindow* window;
        std::function<void()> show;
        const Mirabel::GUIControl* confirm;
        const Mirabel::GUIControl* cancel;
        std::function<std::uint32_t()> result;
        std::uint32_t expected;
    };
    // Each row pairs a confirm button with its cancel, and the result is the confirm's code (Back
    // or PlayLevel), never the cancel's LevelMenu.
    const Row rows[] = {
        {"leave", &menuExit, [&] { menuExit.Show(); }, menuExit.okControl.get(), menuExit.cancelControl.get(),
         [&] { return menuExit.result; }, ScreenResult::Back},
        {"restart", &restart, [&] { restart.Show(); }, restart.yesControl.get(), restart.cancelControl.get(),
         [&] { return restart.result; }, ScreenResult::PlayLevel},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        row.show();
        ASSERT_TRUE(OpenFully(*row.window));
        // The confirm answers nothing in its own frame. It closes the dialog at once while the
        // frame stays visible to fade out.
        EXPECT_EQ(ClickFrame({row.confirm}, row.result), 0u);
        EXPECT_FALSE(row.window->IsOpen());
        ASSERT_TRUE(row.window->frameWindow->visible);
        int frames = 0;
        std::uint32_t answer = 0;
        // The loop is capped at 400 frames. It ends at the first nonzero answer, which must come
        // only once the frame is hidden and the manager's fade has finished.
        for (; frames < 400 && answer == 0; ++frames)
        {
            // A cancel while the frame still shows answers nothing.
            answer = ClickFrame({row.cancel}, row.result);
            if (answer == 0)
                continue;
            EXPECT_FALSE(row.window->frameWindow->visible);
            EXPECT_TRUE(menu.manager->IsFadeFinished());
        }
        // More than two frames must pass, so the answer cannot be the confirm click itself
        // arriving one frame late.
        EXPECT_GT(frames, 2);
        EXPECT_EQ(answer, row.expected);
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(ClickFrame({}, row.result), row.expected) << n;
    }
    menuExit.Hide();
    restart.Hide();
    // After a confirmation the frame has gone already: Hide asks nothing more of it.
    EXPECT_FALSE(menuExit.openRequest != 0 && menuExit.IsOpen());
}

TEST_F(GUIInGameDialogsTest, NoticesRaiseTheTextAreaPanelAndLowerItAfterTheyClose)
{
    Start();
    auto& pause = Make<Mirabel::GUIGameLogicPauseWindow>();
    auto& gameExit = Make<Mirabel::GUIGameLogicGameExitWindow>();
    auto& gameMenu = MakeMenu();
    for (Mirabel::GUIMenuWindow* window :
         {static_cast<Mirabel::GUIMenuWindow*>(&pause), static_cast<Mirabel::GUIMenuWindow*>(&gameExit)})
    {
        EXPECT_EQ(window->needsTextAreaPanel, 0u);
        // Show and Hide are called on the concrete dialog, not through the base pointer the loop
        // holds.
        window == &pause ? pause.Show() : gameExit.Show();
        EXPECT_EQ(window->needsTextAreaPanel, 1u);
        EXPECT_EQ(window->lowerPanelAfterClose, 0u);
        ASSERT_TRUE(OpenFully(*window));
        window == &pause ? pause.Hide() : gameExit.Hide();
        // The request to lower the panel is set by Hide, not by Show. The panel stays raised while
        // the notice is open.
        EXPECT_EQ(window->lowerPanelAfterClose, 1u);
        ASSERT_TRUE(CloseFully(*window));
    }

    // The menu keeps the panel for the question that follows EXIT or RESTART
    // and lowers it only on RETURN.
    gameMenu.Show();
    EXPECT_EQ(gameMenu.needsTextAreaPanel, 1u);
    ASSERT_TRUE(OpenFully(gameMenu));
    ClickFrame({gameMenu.exitControl.get()}, [&] { return gameMenu.result; });
    ClickFrame({gameMenu.restartControl.get()}, [&] { return gameMenu.result; });
    // The menu received EXIT and RESTART clicks here without reopening, and neither click set the
    // lower request.
    EXPECT_EQ(gameMenu.lowerPanelAfterClose, 0u);
    ClickFrame({gameMenu.returnControl.get()}, [&] { return gameMenu.result; });
    EXPECT_EQ(gameMenu.lowerPanelAfterClose, 1u);
}

TEST_F(GUIInGameDialogsTest, AClosingMenuAnswersNoSecondButton)
{
    Start();
    auto& gameMenu = MakeMenu();
    gameMenu.Show();
    ASSERT_TRUE(OpenFully(gameMenu));
    EXPECT_EQ(ClickFrame({gameMenu.returnControl.get()}, [&] { return gameMenu.result; }), ScreenResult::ResumeLevel);
    gameMenu.Hide();
    // EXIT now would ask to leave a level that has resumed.
    int visibleFrames = 0;
    while (gameMenu.frameWindow->visible && visibleFrames < 400)
    {
        EXPECT_EQ(ClickFrame({gameMenu.exitControl.get()}, [&] { return gameMenu.result; }), 0u) << visibleFrames;
        ++visibleFrames;
    }
    // At least one visible frame is required, so the per-frame check cannot pass by never running.
    EXPECT_GT(visibleFrames, 0);
}

TEST_F(GUIInGameDialogsTest, PauseIgnoresEveryKey)
{
    Start();
    auto& pause = Make<Mirabel::GUIGameLogicPauseWindow>();
    pause.Show();
    ASSERT_TRUE(OpenFully(pause));
    for (const char* key : {"Space", "Escape", "Return", "P"})
    {
        SCOPED_TRACE(key);
        // Each key is checked both on its press frame and on its release frame, since either could
        // trigger an answer.
        menu.Key(key, true);
        EXPECT_EQ(ClickFrame({}, [&] { return pause.result; }), 0u);
        menu.Key(key, false);
        EXPECT_EQ(ClickFrame({}, [&] { return pause.result; }), 0u);
    }
}

TEST_F(GUIInGameDialogsTest, MenuVolumesFollowTheSlidersAndAreKeptOnHide)
{
    Start();
    Mirabel::Profile& profile = menu.MakeCurrentProfile(u"Ann");
    auto& gameMenu = MakeMenu();
    menu.sounds->SetSoundVolume(0.5f);
    menu.sounds->SetMusicVolume(0.5f);
    gameMenu.Show();
    // The slider runs from 0 to 1000 per unit of volume, so a volume of 0.5 opens it at position
    // 500.
    EXPECT_EQ(gameMenu.soundControl->scroll->GetPosition(), 500u);
    ASSERT_TRUE(OpenFully(gameMenu));

    // Less than a thousandth of the range changes nothing.
    menu.sounds->SetSoundVolume(0.5004f);
    ClickFrame({}, [] { return 0u; });
    EXPECT_FLOAT_EQ(menu.sounds->GetSoundVolume(), 0.5004f);

    gameMenu.soundControl->scroll->SetPosition(700);
    gameMenu.musicControl->scroll->SetPosition(160);
    ClickFrame({}, [] { return 0u; });
    // Positions 700 and 160 become volumes of 0.7 and 0.16 in the same frame, with no Hide needed.
    EXPECT_FLOAT_EQ(menu.sounds->GetSoundVolume(), 0.7f);
    EXPECT_FLOAT_EQ(menu.sounds->GetMusicVolume(), 0.16f);

    std::string ini = menu.engine->config->GetIniPath();
    // The path is turned to forward slashes before std::filesystem uses it. The file is deleted
    // first, so its existence after Hide shows that Hide wrote it.
    std::replace(ini.begin(), ini.end(), '\\', '/');
    std::filesystem::remove(ini);
    gameMenu.Hide();
    EXPECT_TRUE(std::filesystem::exists(ini)) << ini;
    // A fresh profile read from the same file shows that Hide also stored both volumes in the
    // profile's settings.
    const Mirabel::Profile reread(menu.engine, profile.GetFileName(), profile.GetFolder());
    ASSERT_TRUE(reread.settings);
    EXPECT_FLOAT_EQ(reread.settings->soundVolume, 0.7f);
    EXPECT_FLOAT_EQ(reread.settings->musicVolume, 0.16f);
    ASSERT_TRUE(CloseFully(gameMenu));

    gameMenu.Show();
    // Reopening takes the sliders from the kept volumes, not from their old positions.
    EXPECT_EQ(gameMenu.soundControl->scroll->GetPosition(), 700u);
    EXPECT_EQ(gameMenu.musicControl->scroll->GetPosition(), 160u);
}

TEST_F(GUIInGameDialogsTest, MenuBoxAppliesTheWindowStyleAtOnce)
{
    Start();
    bool clickBox = false;
    auto& gameMenu = MakeMenu();
    // The box is clicked between the GUI's update and the screen's.
    menu.updates.insert(menu.updates.begin(), [&] {
        gameMenu.fullscreenControl->checkBox->clicked = clickBox;
        // The click lasts a single frame and is reset, so later frames do not toggle the box
        // again.
        clickBox = false;
    });
    // Fullscreen starts off, so Show opens the box unchecked. Checking the box is then a real
    // change for the screen to apply.
    menu.engine->config->fullscreen = false;
    gameMenu.Show();
    EXPECT_FALSE(gameMenu.fullscreenControl->checkBox->checked);
    ASSERT_TRUE(OpenFully(gameMenu));
    gameMenu.fullscreenControl->checkBox->checked = true;
    clickBox = true;
    ClickFrame({}, [] { return 0u; });
    EXPECT_TRUE(menu.engine->config->fullscreen);
    // The screen applies fullscreen straight to the config and leaves no window-mode-change
    // command pending.
    EXPECT_FALSE(menu.engine->config->GetCommandFlag(OrvaneEngine::Config::CommandWindowChangeMode));
}

} // namespace
} // namespace corvellan::test
