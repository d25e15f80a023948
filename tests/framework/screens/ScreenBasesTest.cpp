// The framework halves of the screens: the profile operations, the options
// screen's modes and volumes, the in-game menu and the in-level panel.
#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/StringFunctions.h"
#include "engine/core/Window.h"
#include "framework/GameLogicBase.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"
#include "framework/SoundController.h"
#include "framework/screens/GUIDeleteProfileWindowBase.h"
#include "framework/screens/GUIGameLogicMenuWindowBase.h"
#include "framework/screens/GUIGameLogicWindowBase.h"
#include "framework/screens/GUINewProfileWindowBase.h"
#include "framework/screens/GUIOptionsWindowBase.h"
#include "framework/screens/GUIRenameProfileWindowBase.h"
#include "framework/screens/GUIWelcomeWindowBase.h"
#include "platform/win32/testing/EventPush.h"
#include "platform/win32/testing/WindowHooks.h"
#include "tests/support/test_game/TestGame.h"
#include "tests/support/test_game/TestGameClock.h"
#include "tests/support/test_game/TestGameFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using corvellan::test::TestGame;
using corvellan::test::TestGameFolders;
using corvellan::test::TestGameJournal;
using GameFramework::GUIOptionsWindowBase;
using GameFramework::ProfileBase;
using GameFramework::ProfileManagerBase;
namespace wt = win32::testing;

// Each test gets a fresh clock, folders, journal and TestGame. Members are built in declaration
// order, so the journal exists before the game that takes it. They are destroyed in reverse order,
// so the game goes first. The accessors reach through the game each time they are called rather
// than caching pointers.
class ScreenBasesTest : public ::testing::Test
{
protected:
    OrvaneEngine::Engine& Engine() const { return *game.GetEngine(); }
    OrvaneEngine::Config& Config() const { return *game.GetEngine()->config; }
    ProfileManagerBase& Profiles() const { return *game.GetProfileManager(); }
    GameFramework::SoundController& Sound() const { return *game.GetSoundController(); }

    // Profile names come back in the manager's own order, so tests that must not depend on that
    // order sort the result first.
    std::vector<std::u16string> Names() const
    {
        std::vector<std::u16string> names;
        for (const auto& profile : Profiles().profiles)
            names.push_back(profile->name);
        return names;
    }

    // A request is pending while its command flag reads false.
    bool Requested(const char* command) const { return !Config().GetCommandFlag(command); }

    // Both flags are set to true, which Requested reads as nothing pending. After this, only code
    // run later in the test can turn a request on by writing false.
    void ClearRequests()
    {
        Config().SetCommandFlag("g_update_video_mode", true);
        Config().SetCommandFlag("v_window_change_mode", true);
    }

    bool IniExists() const { return std::filesystem::exists(IniPath()); }
    void RemoveIni() const { std::filesystem::remove(IniPath()); }
    // Backslashes in the config's path are turned into forward slashes before std::filesystem
    // checks or removes the file.
    std::string IniPath() const
    {
        std::string path = Config().GetIniPath();
        for (char& c : path)
            if (c == '\\')
                c = '/';
        return path;
    }

    void Frame() { game.Frame(); }

    corvellan::test::TestGameClock clock;
    TestGameFolders folders;
    TestGameJournal journal;
    // The game is built from the journal and a value-initialised second argument.
    TestGame game{journal, {}};
};

// Profile names are compared without regard to case. The welcome screen makes the first profile
// current; the new-profile screen refuses "anna" next to "Anna" and makes "Bob" current.
TEST_F(ScreenBasesTest, ProfileScreensCreateRenameAndDeleteByName)
{
    GameFramework::GUIWelcomeWindowBase welcome(&Profiles());
    welcome.CreateProfile(u"Anna");
    ASSERT_NE(Profiles().currentProfile, nullptr);
    EXPECT_EQ(Profiles().currentProfile->name, u"Anna");

    GameFramework::GUINewProfileWindowBase newProfile(&Profiles());
    EXPECT_FALSE(newProfile.CreateProfile(u"anna")) << "names differ only in case";
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"Anna"});
    EXPECT_TRUE(newProfile.CreateProfile(u"Bob"));
    EXPECT_EQ(Profiles().currentProfile->name, u"Bob");

    GameFramework::GUIRenameProfileWindowBase rename(&Profiles());
    rename.Show(true, u"Anna");
    struct Case
    {
        const char16_t* newName;
        bool accepted;
        std::vector<std::u16string> names;
    };
    // The rename window was shown for "Anna". "ANNA" is accepted because only the profile's own
    // name matches, yet the list still reads "Anna". "bob" is refused because it matches Bob.
    // "Eve" renames Anna, so the sorted list becomes Bob, Eve.
    for (const Case& c : {Case{u"ANNA", true, {u"Anna", u"Bob"}}, Case{u"bob", false, {u"Anna", u"Bob"}},
                          Case{u"Eve", true, {u"Bob", u"Eve"}}})
    {
        SCOPED_TRACE(OrvaneEngine::WideToNarrow(c.newName));
        EXPECT_EQ(rename.RenameProfile(c.newName), c.accepted);
        std::vector<std::u16string> names = Names();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names);
    }
    // The first call keeps "Eve" as the old name; the second, without the keep flag, leaves it in
    // place despite "Other".
    rename.Show(true, u"Eve");
    rename.Show(false, u"Other");
    EXPECT_EQ(rename.GetOldName(), u"Eve") << "without the keep flag the kept name stays";

    // The deletion window removes the profile named at Show, leaving only Bob.
    GameFramework::GUIDeleteProfileWindowBase deletion(&Profiles());
    deletion.Show(u"Eve");
    deletion.DeleteProfile();
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"Bob"});
}

TEST_F(ScreenBasesTest, TheModeListHoldsEachSizeOnceInOrder)
{
    GUIOptionsWindowBase options(&Engine(), &Sound(), &Profiles());
    // The five sizes include 800x600 twice and arrive unsorted. The list ends ordered by width,
    // then height, with the duplicate dropped.
    for (auto [width, height] : {std::pair{1024u, 768u}, {640u, 480u}, {800u, 600u}, {800u, 600u}, {800u, 480u}})
        options.BuildModeList(width, height);
    std::vector<std::string> texts;
    for (const auto& entry : options.GetModes())
        texts.push_back(entry->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"640x480", "800x480", "800x600", "1024x768"}));
    // The index starts at 99 so the test can see it overwritten. After the hit it holds 2; a miss
    // leaves that 2 untouched.
    std::uint32_t index = 99;
    EXPECT_TRUE(options.FindModeIndex(800, 600, &index));
    EXPECT_EQ(index, 2u);
    EXPECT_FALSE(options.FindModeIndex(1280, 1024, &index));
    EXPECT_EQ(index, 2u);
}

TEST_F(ScreenBasesTest, OptionsShowFindsTheModeInUseOrTheDefault)
{
    // Two cases below fall back to this default, so the test stops early if it differs.
    ASSERT_EQ(Config().GetDefaultText("v_mode"), "800x600x32");
    struct Case
    {
        const char* mode;
        bool listsDefault;
        std::uint32_t index;
        std::uint32_t depth;
    };
    // The list is 640x480, then 800x600 or 1152x864, then 1024x768. "1024X768X32" matches despite
    // the capital Xs, giving index 2 and depth 32. "640x480x16" gives 0 and 16. 1280x1024 is
    // absent, so the default 800x600 is found at 1. Without the default in the list the index is
    // 0, but the depth 16 still comes from the mode in use.
    for (const Case& c : {Case{"1024X768X32", true, 2, 32}, Case{"640x480x16", true, 0, 16},
                          Case{"1280x1024x32", true, 1, 32}, Case{"1280x1024x16", false, 0, 16}})
    {
        SCOPED_TRACE(c.mode);
        GUIOptionsWindowBase options(&Engine(), &Sound(), &Profiles());
        options.BuildModeList(640, 480);
        options.BuildModeList(1024, 768);
        if (c.listsDefault)
            options.BuildModeList(800, 600);
        else
            options.BuildModeList(1152, 864);
        Config().videoMode = c.mode;
        Config().fullscreen = true;
        options.Show();
        EXPECT_EQ(options.modeIndex, c.index);
        EXPECT_EQ(options.colorDepth, c.depth);
        EXPECT_TRUE(options.fullscreenBox);
    }
}

TEST_F(ScreenBasesTest, OptionsApplyStoresTheChoicesAndAsksForAModeChangeOnlyWhenOneChanged)
{
    ProfileBase& profile = *Profiles().CreateProfile(u"Anna");
    Profiles().SetCurrentProfile(&profile, true);
    struct Case
    {
        const char* name;
        bool emptyList;
        std::uint32_t index;
        bool box;
        std::string mode;
        bool requested;
    };
    // The list is 640x480, 800x600 and 1024x768, and the starting mode is 1024x768 windowed.
    // Choosing index 1 rewrites the mode to "800x600x32" and requests a change. Ticking the box
    // requests a change but keeps the mode text as written. An empty list leaves the mode alone
    // and requests nothing.
    for (const Case& c :
         {Case{"nothing changed", false, 2, false, "1024X768X32", false},
          Case{"another size", false, 1, false, "800x600x32", true},
          Case{"the box", false, 2, true, "1024X768X32", true}, Case{"no modes", true, 0, false, "1024X768X32", false}})
    {
        SCOPED_TRACE(c.name);
        GUIOptionsWindowBase options(&Engine(), &Sound(), &Profiles());
        if (!c.emptyList)
        {
            for (auto [width, height] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}})
                options.BuildModeList(width, height);
        }
        Config().videoMode = "1024X768X32";
        Config().fullscreen = false;
        // Requests are cleared before Show so that a request seen after Apply can only come from
        // Apply.
        ClearRequests();
        options.Show();
        options.modeIndex = c.index;
        options.fullscreenBox = c.box;
        // Controller volumes differ from the profile's stored 1.0 so the test can check that Apply
        // copies them into the profile.
        Sound().SetSoundVolume(0.25f);
        Sound().SetMusicVolume(0.5f);
        profile.settings->soundVolume = 1.0f;
        profile.settings->musicVolume = 1.0f;
        // The file is removed first so that IniExists after Apply proves Apply wrote it.
        RemoveIni();

        options.Apply();

        EXPECT_EQ(Config().videoMode, c.mode);
        EXPECT_EQ(Config().fullscreen, c.box);
        EXPECT_EQ(Requested("g_update_video_mode"), c.requested);
        EXPECT_TRUE(IniExists());
        EXPECT_FLOAT_EQ(profile.settings->soundVolume, 0.25f);
        EXPECT_FLOAT_EQ(profile.settings->musicVolume, 0.5f);
    }
}

TEST_F(ScreenBasesTest, OptionsDefaultsAndCancelMoveTheVolumesAtOnce)
{
    GUIOptionsWindowBase options(&Engine(), &Sound(), &Profiles());
    for (auto [width, height] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}})
        options.BuildModeList(width, height);
    Config().videoMode = "1024x768x16";
    Config().fullscreen = false;
    Sound().SetSoundVolume(0.3f);
    Sound().SetMusicVolume(0.4f);
    options.Show();

    // Defaults pick 800x600 at index 1, depth 32 and the fullscreen box. Volumes change at once,
    // but the video mode and fullscreen settings stay as they were.
    options.SetDefaults();
    EXPECT_EQ(options.modeIndex, 1u);
    EXPECT_EQ(options.colorDepth, 32u);
    EXPECT_TRUE(options.fullscreenBox);
    EXPECT_FLOAT_EQ(Sound().GetSoundVolume(), Sound().GetDefaultSoundVolume());
    EXPECT_FLOAT_EQ(Sound().GetMusicVolume(), Sound().GetDefaultMusicVolume());
    EXPECT_EQ(Config().videoMode, "1024x768x16") << "video settings change only at Apply";
    EXPECT_FALSE(Config().fullscreen);

    // Cancel puts back the 0.3 and 0.4 read at Show, overriding both the defaults and the later
    // 0.9.
    Sound().SetSoundVolume(0.9f);
    options.Cancel();
    EXPECT_FLOAT_EQ(Sound().GetSoundVolume(), 0.3f);
    EXPECT_FLOAT_EQ(Sound().GetMusicVolume(), 0.4f);
}

TEST_F(ScreenBasesTest, TheInGameMenuAppliesADifferentBoxAndKeepsTheVolumesWhenItCloses)
{
    ProfileBase& profile = *Profiles().CreateProfile(u"Anna");
    Profiles().SetCurrentProfile(&profile, true);
    GameFramework::GUIGameLogicMenuWindowBase menu(&Engine(), &Sound(), &Profiles());
    Config().fullscreen = false;
    ClearRequests();
    menu.Show();
    EXPECT_FALSE(menu.fullscreenBox);

    RemoveIni();
    // The box equals the config, so no request is made and no ini is written.
    menu.ApplyFullscreen();
    EXPECT_FALSE(Requested("v_window_change_mode")) << "an equal box changes nothing";
    EXPECT_FALSE(IniExists());

    menu.fullscreenBox = true;
    menu.ApplyFullscreen();
    EXPECT_TRUE(Config().fullscreen);
    EXPECT_TRUE(Requested("v_window_change_mode"));
    EXPECT_TRUE(IniExists());

    // Hide copies the controller's volumes into the current profile and writes the ini again.
    RemoveIni();
    Sound().SetSoundVolume(0.2f);
    Sound().SetMusicVolume(0.6f);
    menu.Hide();
    EXPECT_TRUE(IniExists());
    EXPECT_FLOAT_EQ(profile.settings->soundVolume, 0.2f);
    EXPECT_FLOAT_EQ(profile.settings->musicVolume, 0.6f);
}

TEST_F(ScreenBasesTest, ThePanelAddsTheScoresAndForgetsThemWhenHidden)
{
    game.StartLevel();
    GameFramework::GUIGameLogicWindowBase& panel = *game.GetPanel();
    // The total adds the profile's 300 to the level's 45, giving 345. Hide clears the game logic,
    // the profile and the total.
    Profiles().currentProfile->score = 300;
    game.GetLevel()->SetScore(45);
    panel.Show(game.GetLevel());
    EXPECT_EQ(panel.GetTotalScore(), 345u);
    panel.Hide();
    EXPECT_EQ(panel.GetGameLogic(), nullptr);
    EXPECT_EQ(panel.GetProfile(), nullptr);
    EXPECT_EQ(panel.GetTotalScore(), 0u);

    // The request goes through the window's messages.
    panel.MinimizeWindow();
    Frame();
    EXPECT_TRUE(wt::IsWindowMinimized(Engine().window->handle));
}

// Alt+Enter flips fullscreen in the frame that reads it, and every shown box mirrors the new
// value.
TEST_F(ScreenBasesTest, AltEnterMovesTheShownBoxesWhileTheChangeIsPending)
{
    game.CreateWindows();
    game.StartLevel();
    GUIOptionsWindowBase& options = *game.GetOptionsWindow();
    GameFramework::GUIGameLogicMenuWindowBase& menu = *game.GetGameLogicMenuWindow();
    GameFramework::GUIGameLogicWindowBase& panel = *game.GetPanel();
    Frame();
    const bool before = Config().fullscreen;
    options.Show();
    menu.Show();
    panel.Show(game.GetLevel());
    ASSERT_EQ(options.fullscreenBox, before);

    const win32::HWND window = Engine().window->handle;
    wt::PushKey(window, "Left Alt", true);
    wt::PushKey(window, "Return", true);
    Frame();
    ASSERT_EQ(Config().fullscreen, !before);
    EXPECT_EQ(options.fullscreenBox, !before);
    EXPECT_EQ(menu.fullscreenBox, !before);
    EXPECT_EQ(panel.IsFullscreen(), !before);

    // Still pending in the next frame; after it the boxes are the player's again.
    wt::PushKey(window, "Return", false);
    wt::PushKey(window, "Left Alt", false);
    // The boxes are set back by hand, but the next frame overwrites them while the change is still
    // pending. In the frame after that, the player's values survive.
    options.fullscreenBox = before;
    menu.fullscreenBox = before;
    Frame();
    EXPECT_EQ(options.fullscreenBox, !before);
    EXPECT_EQ(menu.fullscreenBox, !before);
    options.fullscreenBox = before;
    menu.fullscreenBox = before;
    Frame();
    EXPECT_EQ(options.fullscreenBox, before);
    EXPECT_EQ(menu.fullscreenBox, before);
}

} // namespace
