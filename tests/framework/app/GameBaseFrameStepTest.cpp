// One frame of the application object: lost and regained focus, the
// delayed window-mode change and the framework's console commands.
#include "content/formats/WavWriter.h"
#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/Controls.h"
#include "engine/core/MessageManager.h"
#include "engine/core/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/dsound/SoundSystem_DS7.h"
#include "framework/GameLogicBase.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"
#include "framework/ScreenCodes.h"
#include "framework/SoundController.h"
#include "framework/screens/GUIGameLogicWindowBase.h"
#include "platform/d3d7/Results.h"
#include "platform/d3d7/testing/D3D7Hooks.h"
#include "platform/dsound/testing/DirectSoundHooks.h"
#include "platform/win32/BulkMemory.h"
#include "platform/win32/Messages.h"
#include "platform/win32/testing/EventPush.h"
#include "platform/win32/testing/MultimediaTimerHooks.h"
#include "platform/win32/testing/SleepHooks.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/ScopedEnvironment.h"
#include "tests/support/test_game/TestGame.h"
#include "tests/support/test_game/TestGameClock.h"
#include "tests/support/test_game/TestGameFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using corvellan::test::TestGame;
using corvellan::test::TestGameFolders;
using corvellan::test::TestGameJournal;
using GameFramework::GameLogicBase;
namespace wt = win32::testing;

// Clock, folders and journal are declared before game, so they are built before it starts and
// destroyed only after it shuts down.
class GameBaseFrameStepTest : public ::testing::Test
{
protected:
    void Frame() { game.Frame(); }

    void Focus(bool gained)
    {
        // The event is queued on the engine's window and only takes effect in the next Frame.
        wt::PushWindowEvent(game.GetEngine()->window->handle,
                            gained ? wt::WindowEvent::FocusGained : wt::WindowEvent::FocusLost);
    }

    // Messages are kept for one frame: this is the last frame's.
    std::string Log() const
    {
        std::string text;
        const OrvaneEngine::MessageManager& log = *game.GetEngine()->messageManager;
        for (std::int32_t i = 0; i < log.GetMessageCount(); ++i)
            text += log.GetMessage(static_cast<std::uint32_t>(i)).text + "\n";
        return text;
    }

    // Frames until the kept blocks are given back; fails after 600.
    int FramesUntilGivenBack()
    {
        int frames = 0;
        // Capped at 600 frames so blocks that are never given back fail the expectation instead of
        // looping forever; callers check the frame count returned.
        while (win32::BulkMemory::KeptBytes() != 0 && frames < 600)
        {
            Frame();
            ++frames;
        }
        EXPECT_EQ(win32::BulkMemory::KeptBytes(), 0u);
        return frames;
    }

    corvellan::test::TestGameClock clock;
    TestGameFolders folders;
    TestGameJournal journal;
    TestGame game{journal, {}};
};

TEST_F(GameBaseFrameStepTest, LosingFocusInARunningLevelPausesItBehindThePauseScreen)
{
    game.StartLevel();
    GameLogicBase& level = *game.GetLevel();
    // One frame after starting puts the level in Running before focus is lost.
    Frame();
    ASSERT_EQ(level.GetState(), GameLogicBase::Running);
    // Sleep calls are recorded from here on, so the list holds only the unfocused frames.
    wt::ResetSleep();
    wt::SetSleepRecording(true);

    Focus(false);
    // Taken before the focus-lost frame so the single present of the pause screen shows up.
    std::uint32_t presents = d3d7::testing::GetPresentCount();
    Frame();
    EXPECT_EQ(level.GetState(), GameLogicBase::Paused);
    EXPECT_FALSE(game.GetPanel()->IsActive());
    EXPECT_EQ(journal.Count("show GameLogicPause"), 1u);
    EXPECT_TRUE(game.IsMusicPaused());
    EXPECT_EQ(d3d7::testing::GetPresentCount(), presents + 1) << "the pause screen is drawn at once";
    // The frame that shows the pause screen draws instead of sleeping.
    EXPECT_TRUE(wt::GetSleepCalls().empty());

    presents = d3d7::testing::GetPresentCount();
    Frame();
    Frame();
    EXPECT_EQ(d3d7::testing::GetPresentCount(), presents);
    // Later unfocused frames draw nothing and sleep 100 ms each, and the pause screen is not shown
    // again.
    EXPECT_EQ(wt::GetSleepCalls(), (std::vector<std::uint32_t>{100, 100}));
    EXPECT_EQ(journal.Count("show GameLogicPause"), 1u);

    Focus(true);
    // Regaining focus resumes only the music; the level stays paused behind its pause screen with
    // its timer stopped.
    Frame();
    EXPECT_FALSE(game.IsMusicPaused());
    EXPECT_EQ(level.GetState(), GameLogicBase::Paused);
    EXPECT_TRUE(level.IsTimerPaused());
}

TEST_F(GameBaseFrameStepTest, LosingFocusKeepsTheTimerStateOfALevelThatIsNotRunning)
{
    struct Case
    {
        const char* name;
        std::int32_t state;
        bool timerPaused;
    };
    // Lost runs with its timer going, to show that losing focus stops that timer too and regaining
    // focus starts it again.
    for (const Case& c :
         {Case{"paused by the menu", GameLogicBase::Paused, true}, Case{"won", GameLogicBase::Won, true},
          Case{"running clock in another state", GameLogicBase::Lost, false}})
    {
        SCOPED_TRACE(c.name);
        game.StartLevel();
        GameLogicBase& level = *game.GetLevel();
        level.SetState(c.state);
        level.PauseTimer(c.timerPaused);
        Frame();
        wt::ResetSleep();
        wt::SetSleepRecording(true);

        Focus(false);
        const std::uint32_t presents = d3d7::testing::GetPresentCount();
        Frame();
        EXPECT_TRUE(level.IsTimerPaused());
        EXPECT_EQ(level.GetState(), c.state);
        EXPECT_EQ(d3d7::testing::GetPresentCount(), presents);
        // With no pause screen to draw, even the first unfocused frame sleeps 100 ms and presents
        // nothing.
        EXPECT_EQ(wt::GetSleepCalls(), std::vector<std::uint32_t>{100});
        EXPECT_EQ(journal.Count("show GameLogicPause"), 0u);

        Focus(true);
        Frame();
        // The timer returns to the paused flag it had before focus was lost, not simply to
        // running.
        EXPECT_EQ(level.IsTimerPaused(), c.timerPaused);
        EXPECT_FALSE(game.IsMusicPaused());
    }
}

TEST_F(GameBaseFrameStepTest, AWindowModeRequestIsServedAfterTwoFrames)
{
    OrvaneEngine::Config& config = *game.GetEngine()->config;
    Frame();
    // Setting the flag to false is the request; it reads false while pending and true again once
    // taken up.
    config.SetCommandFlag("v_window_change_mode", false);
    Frame();
    EXPECT_FALSE(config.GetCommandFlag("v_window_change_mode")) << "still pending in frame N";
    // g_update_video_mode reads false while a mode update is asked for: it turns false at the end
    // of frame N+1 and true again when frame N+2 serves it.
    EXPECT_TRUE(config.GetCommandFlag("g_update_video_mode"));
    Frame();
    EXPECT_TRUE(config.GetCommandFlag("v_window_change_mode"));
    EXPECT_FALSE(config.GetCommandFlag("g_update_video_mode")) << "requested at the end of N+1";
    Frame();
    EXPECT_TRUE(config.GetCommandFlag("g_update_video_mode")) << "served in N+2";
    // Serving the request found the mode unchanged, so the counter stays 0 and no device reset is
    // logged.
    EXPECT_EQ(game.GetVideoModeChangeCounter(), 0u);
    EXPECT_EQ(Log().find("Reseting Direct3D device"), std::string::npos) << "the mode did not change";
}

TEST_F(GameBaseFrameStepTest, DebugCommandsWriteTheirLines)
{
    OrvaneEngine::Config& config = *game.GetEngine()->config;
    // Three debug commands are queued before one frame, and their lines appear in that frame's
    // log.
    config.Execute("d_get_used_video_memory_size");
    config.Execute("d_get_manages_occupation");
    config.Execute("d_get_loaded_textures");
    Frame();
    const std::string log = Log();
    for (const char* line : {"Video Memory Used: ", " Mb", "Shader users count: ", "Shaders count: ",
                             "Textures count: ", "Models count: ", "Sounds count: ", "Texture 0: "})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    // The flag reads true again once the command has been served.
    EXPECT_TRUE(config.GetCommandFlag("d_get_loaded_textures"));
    Frame();
    // Messages last one frame, so the missing line shows the command ran only once.
    EXPECT_EQ(Log().find("Video Memory Used: "), std::string::npos) << "served once";
}

TEST_F(GameBaseFrameStepTest, LosingFocusInAMenuPausesTheMusicUntilItFadesBackIn)
{
    // 22050 samples at a constant 8000 make a steady non-silent tone, so any nonzero peak means
    // the music is sounding.
    const std::string tone = corvellan::content::WavWriter::Simple(
        corvellan::content::WavFormat{}, corvellan::content::Samples16(std::vector<std::int16_t>(22050, 8000)));
    ASSERT_TRUE(corvellan::test::WriteFileBytes(folders.program.Join("data/music/menu.wav"), tone));
    GameFramework::SoundController& sounds = *game.GetSoundController();
    sounds.AddMusic(0, "music\\menu.wav", true);
    sounds.PlayMusic(0, 0, false, 0.0f);
    // The device mixes only when a test asks, so what it plays can be read.
    auto* soundSystem = static_cast<OrvaneEngine::SoundSystem_DS7*>(game.GetEngine()->soundSystem.get());
    ASSERT_NE(soundSystem, nullptr);
    dsound::IDirectSound* device = soundSystem->GetDevice();
    dsound::testing::SetDevicePaused(device, true);
    // Pulls 2205 samples from the device and returns their largest magnitude, 0 for silence.
    auto loudest = [device] {
        int peak = 0;
        for (const std::int16_t sample : dsound::testing::Mix(device, 2205))
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        return peak;
    };
    Frame();
    ASSERT_EQ(sounds.GetMusicState(0), GameFramework::SoundController::Playing);
    EXPECT_GT(loudest(), 0);
    wt::ResetSleep();
    wt::SetSleepRecording(true);

    Focus(false);
    const std::uint32_t presents = d3d7::testing::GetPresentCount();
    Frame();
    // The music pauses in the focus-lost frame itself, which presents nothing and sleeps once for
    // 100 ms.
    EXPECT_EQ(sounds.GetMusicState(0), GameFramework::SoundController::Paused) << "paused at once";
    EXPECT_EQ(d3d7::testing::GetPresentCount(), presents);
    EXPECT_EQ(wt::GetSleepCalls(), std::vector<std::uint32_t>{100});
    Frame();
    EXPECT_EQ(sounds.GetMusicState(0), GameFramework::SoundController::Paused);
    EXPECT_EQ(loudest(), 0) << "silent while unfocused";

    Focus(true);
    Frame();
    EXPECT_EQ(sounds.GetMusicState(0), GameFramework::SoundController::Playing);
    const GameFramework::SoundController::MusicEntry* entry = sounds.GetChannelEntry(0);
    ASSERT_NE(entry, nullptr);
    // Playback resumes with a fade-in at 0.5 per second, and the frame draws once.
    EXPECT_EQ(entry->fadeState, GameFramework::SoundController::FadeIn);
    EXPECT_FLOAT_EQ(entry->fadeRate, 0.5f);
    EXPECT_EQ(d3d7::testing::GetPresentCount(), presents + 1);

    // Half the level after one second of 0.1 s frames.
    const float start = entry->fadeLevel;
    // Ten frames, each after 100 ms of fake time, make one second, so at 0.5 per second the level
    // rises by 0.5.
    for (int frame = 0; frame < 10; ++frame)
    {
        wt::AdvanceFakeMilliseconds(100);
        Frame();
    }
    EXPECT_NEAR(entry->fadeLevel - start, 0.5f, 0.001f);
}

TEST_F(GameBaseFrameStepTest, AltEnterChangesTheModeTwoFramesLater)
{
    OrvaneEngine::Config& config = *game.GetEngine()->config;
    const win32::HWND window = game.GetEngine()->window->handle;
    Frame();
    const bool fullscreen = config.fullscreen;
    // Both keys are pushed as held and stay down until released at the end.
    ASSERT_TRUE(wt::PushKey(window, "Left Alt", true));
    ASSERT_TRUE(wt::PushKey(window, "Return", true));
    Frame();
    // Frame N: the toggle is pending.
    EXPECT_FALSE(config.GetCommandFlag("v_window_change_mode"));
    Frame();
    // Frame N+1: the mode update is asked for but no reset has run yet.
    EXPECT_FALSE(config.GetCommandFlag("g_update_video_mode"));
    EXPECT_EQ(journal.Count("reset device"), 0u);
    Frame();
    // Frame N+2: one device reset and fullscreen flipped; with the keys still held, no second
    // toggle is pending.
    EXPECT_EQ(journal.Count("reset device"), 1u);
    EXPECT_NE(config.fullscreen, fullscreen);
    EXPECT_TRUE(config.GetCommandFlag("v_window_change_mode")) << "a held key toggles once";
    ASSERT_TRUE(wt::PushKey(window, "Return", false));
    ASSERT_TRUE(wt::PushKey(window, "Left Alt", false));
    Frame();
}

TEST_F(GameBaseFrameStepTest, LostSurfacesAreRestoredAndAWrongModeResetsTheDevice)
{
    OrvaneEngine::Config& config = *game.GetEngine()->config;
    // Switching to windowed with an explicit update resets the device once, the baseline for the
    // counts below.
    config.Execute("v_fullscreen 0");
    config.Execute("g_update_video_mode");
    Frame();
    ASSERT_EQ(journal.Count("reset device"), 1u) << "the mode changed";
    Frame();

    // Surfaces lost with DD_OK are restored over the next frames without a device reset.
    d3d7::testing::LoseSurfaces(d3d7::DD_OK);
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(journal.Count("reset device"), 1u);
    EXPECT_FALSE(d3d7::testing::AreSurfacesLost());

    // Windowed, a wrong mode raises the reset, which the next frame runs;
    // a key held through it no longer counts until it is released.
    const OrvaneEngine::Controls& controls = *game.GetEngine()->controls;
    // Space is pushed as held before the loss so that it is down across the reset.
    ASSERT_TRUE(wt::PushKey(game.GetEngine()->window->handle, "Space", true));
    d3d7::testing::LoseSurfaces(d3d7::DDERR_WRONGMODE);
    Frame();
    EXPECT_TRUE(game.GetEngine()->renderSystem->resetNeeded);
    EXPECT_EQ(journal.Count("reset device"), 1u);
    EXPECT_TRUE(controls.IsKeyDown("SPACE"));
    Frame();
    EXPECT_EQ(journal.Count("reset device"), 2u);
    EXPECT_FALSE(controls.IsKeyDown("SPACE"));
    // The device stand-in is the process's: later engines must find it whole.
    d3d7::testing::ResetAll();
}

TEST(GameBaseFrameStepLifeTest, StatisticsSurviveARestartAndIniCommandsAreNotSavedBack)
{
    TestGameFolders folders;
    {
        TestGameJournal journal;
        TestGame game(journal, {});
        EXPECT_FALSE(game.IsShowingStatistics());
        // Statistics switched on in the first run are expected back in the second, read from the
        // ini.
        game.GetEngine()->config->Execute("d_show_statistics 1");
        EXPECT_TRUE(game.IsShowingStatistics());
    }
    const std::string iniPath = folders.UserFolder() + "/Corvellan.ini";
    std::string ini = corvellan::test::ReadFileText(iniPath).value_or("");
    // A command appended by hand to the ini runs at start but must not be written back when the
    // game saves its settings.
    ASSERT_TRUE(corvellan::test::WriteFileBytes(iniPath, ini + "d_get_loaded_textures\n"));
    {
        TestGameJournal journal;
        TestGame game(journal, {});
        EXPECT_TRUE(game.IsShowingStatistics());
        game.FrameStep();
        const OrvaneEngine::MessageManager& log = *game.GetEngine()->messageManager;
        bool listed = false;
        for (std::int32_t i = 0; i < log.GetMessageCount(); ++i)
            listed = listed || log.GetMessage(static_cast<std::uint32_t>(i)).text.rfind("Texture 0: ", 0) == 0;
        EXPECT_TRUE(listed);
    }
    ini = corvellan::test::ReadFileText(iniPath).value_or("");
    EXPECT_EQ(ini.find("d_get_loaded_textures"), std::string::npos);
    EXPECT_NE(ini.find("d_show_statistics"), std::string::npos);
}

TEST(GameBaseFrameStepLifeTest, WithoutSoundTheOccupationCountsNoSound)
{
    // With the audio driver set to a name no driver has, the engine starts without a sound
    // manager, as the assertion checks.
    corvellan::test::ScopedEnvironment noSound("SDL_AUDIODRIVER", "nosuchdriver");
    TestGameFolders folders;
    TestGameJournal journal;
    TestGame game(journal, {});
    ASSERT_EQ(game.GetEngine()->soundManager, nullptr);
    game.GetEngine()->config->Execute("d_get_manages_occupation");
    game.FrameStep();
    const OrvaneEngine::MessageManager& log = *game.GetEngine()->messageManager;
    std::vector<std::string> counts;
    for (std::int32_t i = 0; i < log.GetMessageCount(); ++i)
    {
        const std::string text = log.GetMessage(static_cast<std::uint32_t>(i)).text;
        // Only lines holding a count are kept, as the text before the colon, to check their order.
        if (text.find(" count: ") != std::string::npos)
            counts.push_back(text.substr(0, text.find(':')));
    }
    // All five counts are still written without sound, in this order.
    EXPECT_EQ(counts, (std::vector<std::string>{"Shader users count", "Shaders count", "Textures count", "Models count",
                                                "Sounds count"}));
    bool noSounds = false;
    for (std::int32_t i = 0; i < log.GetMessageCount(); ++i)
        noSounds = noSounds || log.GetMessage(static_cast<std::uint32_t>(i)).text == "Sounds count: 0\n";
    EXPECT_TRUE(noSounds) << testing::PrintToString(counts);
}

} // namespace

namespace
{

// Frees a big block into the kept blocks, which go back with the heap's free
// memory.
void FreeABigBlock()
{
    win32::BulkMemory::Block block = win32::BulkMemory::Allocate(win32::BulkMemory::HugePageBytes);
    // Writing one byte uses the block before it is freed at the end of this scope.
    block[0] = 1;
}

} // namespace

// What the screen a change leaves behind frees as it fades out goes back to
// the system once the new screen has run a while; steady frames give nothing
// back, since that walks the whole heap.
TEST_F(GameBaseFrameStepTest, FreeMemoryGoesBackOnceAChangeOfScreenHasRunAWhile)
{
    // Windows are created and 300 frames run so the start-up settles before the block is freed.
    game.CreateWindows();
    for (int i = 0; i < 300; ++i)
        Frame();
    FreeABigBlock();
    ASSERT_GT(win32::BulkMemory::KeptBytes(), 0u);
    for (int i = 0; i < 300; ++i)
        Frame();
    // Frames of one unchanging screen never give the kept bytes back.
    EXPECT_GT(win32::BulkMemory::KeptBytes(), 0u) << "given back in a steady frame";

    // ToProfiles from the main menu changes screen in the next frame; a block freed just after
    // must stay kept for at least 60 frames while the old screen fades out.
    game.Result("MainMenu") = GameFramework::ScreenResult::ToProfiles;
    Frame();
    FreeABigBlock();
    EXPECT_GE(FramesUntilGivenBack(), 60) << "given back before the old screen could fade out";
}

// The stage map keeps what the screen before it freed, for the level the
// player picks there; leaving it for another screen gives it back.
TEST_F(GameBaseFrameStepTest, TheStageMapKeepsFreeMemoryForTheLevelLoadedFromIt)
{
    game.CreateWindows();
    GameFramework::ProfileManagerBase& profiles = *game.GetProfileManager();
    // A current profile is set so that Play from the main menu leads to the stage map.
    profiles.SetCurrentProfile(profiles.CreateProfile(u"Player"), true);
    game.Result("MainMenu") = GameFramework::ScreenResult::Play;
    Frame();
    FreeABigBlock();
    // 600 frames there, the same cap FramesUntilGivenBack uses, still give nothing back.
    for (int i = 0; i < 600; ++i)
        Frame();
    EXPECT_GT(win32::BulkMemory::KeptBytes(), 0u) << "given back while the stage map shows";

    // A Back result from StartGameLogic leaves the stage map, after which the kept bytes go back,
    // but no sooner than 60 frames.
    game.Result("StartGameLogic") = GameFramework::ScreenResult::Back;
    Frame();
    EXPECT_GE(FramesUntilGivenBack(), 60);
}
