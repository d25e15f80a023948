// The application object's start-up: where the data and the player's files
// are found, the engine's settings, the start-up sequence and its helpers.
#include "content/formats/PackWriter.h"
#include "engine/Engine.h"
#include "engine/EngineSettings.h"
#include "engine/core/Config.h"
#include "engine/core/FileManager.h"
#include "engine/core/Random.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextManager.h"
#include "framework/app/GameBase.h"
#include "platform/win32/Registry.h"
#include "platform/win32/testing/MessageBoxHooks.h"
#include "platform/win32/testing/RegistryHooks.h"
#include "platform/win32/testing/ShellHooks.h"
#include "platform/win32/testing/TickCountHooks.h"
#include "platform/win32/testing/WindowHooks.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/ScopedEnvironment.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/test_game/TestGame.h"
#include "tests/support/test_game/TestGameData.h"
#include "tests/support/test_game/TestGameFolders.h"
#include "tests/support/test_game/TestGameLoader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace
{

using corvellan::test::TestGame;
using corvellan::test::TestGameData;
using corvellan::test::TestGameFolders;
using corvellan::test::TestGameJournal;
namespace wt = win32::testing;

bool WritePack(const std::string& path, const std::vector<std::pair<std::string, std::string>>& files)
{
    corvellan::content::PackWriter pack;
    for (const auto& [name, bytes] : files)
        pack.Add(name, bytes);
    return pack.WriteTo(path);
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Each case sets what the program folder and the registry hold, starts a game, then checks its
// root folder, version and caption, and whether the start-up asked the registry for InstallPath.
TEST(GameBaseStartTest, RootFolderAndVersionFollowThePackThenTheRegistry)
{
    struct Case
    {
        const char* name;
        // Writes an empty data/pack0.pak under the program folder; where this is set, the
        // expectations take the program folder as the root and never see an InstallPath query.
        bool packBesideProgram;
        bool installPath;
        std::string machineVersion;
        std::string userVersion;
        // Puts a Version value of type REG_DWORD under the machine key, over whatever the written
        // registry text holds.
        bool versionIsDword;
        bool rootIsInstall;
        // The caption shows the version as major.minor with two digits after the point: 205 gives
        // "2.05", 9 gives "0.09" and 0 gives "0.00".
        std::uint32_t version;
        const char* firstCaption;
    };
    // A pack beside the program wins over an install path. With no pack, the machine key's
    // InstallPath becomes the root. A Version string that is not a number gives 0. A Version found
    // only under the user key is still read. A Version of another type is passed over, and the
    // version stays 103, the same as when no Version is written at all.
    const std::vector<Case> cases = {
        {"pack beside the program", true, true, "", "", false, false, 103, "Corvellan 1.03"},
        {"install path and machine version", false, true, "205", "", false, true, 205, "Corvellan 2.05"},
        {"version not a number", false, false, "abc", "", false, false, 0, "Corvellan 0.00"},
        {"user version only", false, false, "", "9", false, false, 9, "Corvellan 0.09"},
        {"version of another type", false, false, "", "", true, false, 103, "Corvellan 1.03"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets fresh folders, so one case's registry or pack cannot carry into the next.
        TestGameFolders folders;
        corvellan::test::TempFolder install("corvellan-install");
        // The install folder gets a full set of the test data so that it can serve as a root.
        ASSERT_TRUE(TestGameData::Write(install.Path()));
        if (c.packBesideProgram)
        {
            ASSERT_TRUE(WritePack(folders.program.Join("data/pack0.pak"), {}));
        }
        // The machine key's registry text is "name=value" lines, holding only what the case sets;
        // an empty text still writes the key.
        std::string machine;
        if (c.installPath)
            machine += "InstallPath=" + install.Path() + "\n";
        if (!c.machineVersion.empty())
            machine += "Version=" + c.machineVersion + "\n";
        ASSERT_TRUE(folders.WriteMachineRegistry(machine));
        if (!c.userVersion.empty())
        {
            ASSERT_TRUE(folders.WriteUserRegistry("Version=" + c.userVersion + "\n"));
        }
        if (c.versionIsDword)
            wt::InjectRegistryValue(win32::HKEY_LOCAL_MACHINE, "SOFTWARE\\Brackwell Games\\Corvellan", "Version",
                                    win32::REG_DWORD, std::string("\x05\x00\x00\x00", 4));

        // Building the game runs the whole start-up, so every expectation below reads state left
        // by the constructor.
        TestGameJournal journal;
        TestGame game(journal, {});
        EXPECT_EQ(game.GetRegistryKey(), "SOFTWARE\\Brackwell Games\\Corvellan");
        EXPECT_EQ(game.GetRootFolder(), c.rootIsInstall ? install.Path() : folders.program.Path());
        EXPECT_EQ(game.GetVersion(), c.version);
        EXPECT_EQ(game.GetEngine()->settings->version, static_cast<std::int32_t>(c.version));
        EXPECT_EQ(game.GetEngine()->GetFullName(), c.firstCaption);
        const std::vector<std::string> queries = wt::GetRegistryQueries();
        // GetRegistryQueries gives the value names the start-up asked for; it is searched for
        // InstallPath alone.
        const bool askedInstall = std::find(queries.begin(), queries.end(), "InstallPath") != queries.end();
        EXPECT_EQ(askedInstall, !c.packBesideProgram);
    }
}

// Builds the game in an inner scope so that its exit has run before the log and the ini are read.
// The footer and the saved variables appear only at that point.
TEST(GameBaseStartTest, PlayerFilesGoToTheDataHome)
{
    TestGameFolders folders;
    {
        TestGameJournal journal;
        TestGame game(journal, {});
        // The reported user folder joins the data home's path to backslash-separated names.
        EXPECT_EQ(game.GetUserFolder(), folders.dataHome.Path() + "\\Brackwell Games\\Corvellan");
    }
    EXPECT_TRUE(Contains(folders.LogText(), "Corvellan Log end: "));
    // On disk the same folder is reached with forward slashes through TestGameFolders.
    const std::optional<std::string> ini = corvellan::test::ReadFileText(folders.UserFolder() + "/Corvellan.ini");
    ASSERT_TRUE(ini.has_value());
    // The saved ini holds the engine's own variables even though the test sets none of them.
    EXPECT_TRUE(Contains(*ini, "d_show_statistics"));
}

// Whatever stands at the log's name, a file of the player's elsewhere keeps
// its bytes through a start and an exit, and the run keeps a whole log on a
// page of its own, which standard error names.
TEST(GameBaseStartTest, WhatStandsAtTheLogsNameIsNeitherWrittenNorLeftWithoutALog)
{
    const struct
    {
        const char* what;
        // Makes the thing that stands at page; outside is the player's file, whose 480 bytes must
        // come through unchanged.
        void (*plant)(const std::string& outside, const std::string& page);
        // The file that gets the log: a hard link keeps the usual name, while a symbolic link and
        // a pipe push the log to a ".2" name beside it.
        const char* pageName;
        // Text that standard error must contain, naming why the usual name was not used.
        const char* told;
    } cases[] = {
        {"a hard link",
         [](const std::string& outside, const std::string& page) { std::filesystem::create_hard_link(outside, page); },
         "Corvellan.html", "\" shared its file with another name"},
        {"a symbolic link",
         [](const std::string& outside, const std::string& page) { std::filesystem::create_symlink(outside, page); },
         "Corvellan.2.html", "\" (a link stands in its place); this copy writes \""},
        {"a named pipe", [](const std::string&, const std::string& page) { ::mkfifo(page.c_str(), 0600); },
         "Corvellan.2.html", "\" (not a regular file); this copy writes \""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TestGameFolders folders;
        const std::string outside = folders.program.Join("notes.txt");
        const std::string notes(480, 'n');
        ASSERT_TRUE(corvellan::test::WriteFileBytes(outside, notes));
        // The user folder does not exist before the first start, and plant needs its parent
        // folder.
        std::filesystem::create_directories(folders.UserFolder());
        c.plant(outside, folders.UserFolder() + "/Corvellan.html");
        // Capture covers both the start and the exit, since the game is destroyed inside the
        // braces.
        testing::internal::CaptureStderr();
        {
            TestGameJournal journal;
            TestGame game(journal, {});
        }
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string page = folders.UserFolder() + "/" + c.pageName;
        EXPECT_EQ(corvellan::test::ReadFileText(outside), notes);
        EXPECT_TRUE(Contains(said, c.told)) << said;
        // Standard error must also name the page actually written, quoted and ending the line.
        EXPECT_TRUE(Contains(said, "\"" + page + "\"\n")) << said;
        const std::optional<std::string> log = corvellan::test::ReadFileText(page);
        ASSERT_TRUE(log.has_value());
        EXPECT_TRUE(Contains(*log, "Corvellan Log end: ")) << *log;
    }
}

// A save killed before its commit leaves its temporary beside its file,
// "<file>.<process id>.<8 hex digits>.tmp" ("<file>.tmp" from the versions
// before); a profile's file name is never written again, so nothing else
// clears it. What a running copy may be writing stays: a temporary it holds
// locked, or one named after a process that runs.
TEST(GameBaseStartTest, StartUpRemovesTheTemporariesOfUnfinishedSavesAndNothingElse)
{
    TestGameFolders folders;
    const std::string user = folders.UserFolder();
    const std::string profiles = user + "/profiles";
    // This process's id, as text, to build a temporary name that belongs to the running test
    // itself.
    const std::string self = std::to_string(::getpid());
    // Its process id lies past the range, so by name it counts as stale; it stays only because the
    // test holds it locked.
    const std::string held = user + "/high_scores.hsf.4294967295.0badf00d.tmp";
    const std::vector<std::string> stale = {
        profiles + "/Anna.prf.tmp",
        profiles + "/Bob4821.prf.tmp",
        profiles + "/.prf.tmp",
        user + "/profiles.pmf.tmp",
        user + "/high_scores.hsf.tmp",
        user + "/Corvellan.ini.tmp",
        // Past the range of process ids, and this one's, which saves nothing
        // before the sweep.
        profiles + "/Anna.prf.4294967295.0badf00d.tmp",
        user + "/Corvellan.ini." + self + ".00c0ffee.tmp",
    };
    // Alike in name, but no temporary of a save of the player's files: other
    // names, the temporaries of one folder's files in the other, the set-aside
    // copies of damaged files, and what is no regular file.
    const std::vector<std::string> kept = {
        profiles + "/Anna.prf.tmp.bak",
        profiles + "/Anna.prf.tmp2",
        profiles + "/Anna.tmp",
        profiles + "/Anna.prf~",
        profiles + "/Anna.prfx.tmp",
        profiles + "/profiles.pmf.tmp",
        profiles + "/Corvellan.ini.tmp",
        user + "/Anna.prf.tmp",
        user + "/Other.ini.tmp",
        user + "/Corvellan.html.tmp",
        user + "/high_scores.hsf.damaged",
        user + "/notes.tmp",
        user + "/high_scores.hsf.tmp.tmp",
        profiles + "/Anna.prf.4294967295.0badf00.tmp",
        // The first process of every system runs.
        user + "/profiles.pmf.1.0badf00d.tmp",
        // Held by a running copy's lock.
        held,
    };
    // Stale files hold "cut short". Kept files hold "keep <path>", so a later read can tell each
    // one apart.
    for (const std::string& path : stale)
        ASSERT_TRUE(corvellan::test::WriteFileBytes(path, "cut short")) << path;
    for (const std::string& path : kept)
        ASSERT_TRUE(corvellan::test::WriteFileBytes(path, "keep " + path)) << path;
    // A folder named like a profile's temporary must survive, and so must the file inside it.
    std::filesystem::create_directories(profiles + "/Cleo.prf.tmp");
    ASSERT_TRUE(corvellan::test::WriteFileBytes(profiles + "/Cleo.prf.tmp/inner", "inside"));
    // A symbolic link named like a temporary must stay a link; its target, notes.tmp, is in the
    // kept list.
    std::filesystem::create_symlink(user + "/notes.tmp", profiles + "/Dan.prf.tmp");
    // Opens the file and takes an exclusive lock, which is held until close. That is after the
    // game is destroyed, so the lock covers the whole sweep.
    const int holder = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    // LOCK_NB makes the test fail at once instead of waiting if the lock cannot be taken.
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

    {
        TestGameJournal journal;
        // Only the constructor is captured, because the sweep runs at start-up.
        testing::internal::CaptureStderr();
        TestGame game(journal, {});
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string log = folders.LogText();
        for (const std::string& path : stale)
        {
            // symlink_status does not follow links, so a link left at the path would still count
            // as existing.
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path))) << path;
            // Each removal is both logged and told on standard error, with the quoted full path.
            EXPECT_TRUE(Contains(log, "Removed \"" + path + "\"")) << path;
            EXPECT_TRUE(Contains(said, "Corvellan: Removed \"" + path + "\", left by a save that never finished\n"))
                << path << " in " << said;
        }
        for (const std::string& path : kept)
        {
            EXPECT_EQ(corvellan::test::ReadFileText(path), "keep " + path) << path;
            // The closing quote makes the match end at the end of the path, so a kept path counts
            // only if it is named whole.
            EXPECT_FALSE(Contains(log, path + "\"")) << path;
            EXPECT_FALSE(Contains(said, path + "\"")) << path;
        }
        EXPECT_EQ(corvellan::test::ReadFileText(profiles + "/Cleo.prf.tmp/inner"), "inside");
        EXPECT_TRUE(std::filesystem::is_symlink(profiles + "/Dan.prf.tmp"));
    }
    ::close(holder);
}

// With XDG_DATA_HOME and HOME unset and no account home, the user folder has nothing in front of
// its backslash names, and the files land under the program folder.
TEST(GameBaseStartTest, WithoutADataHomeThePlayerFolderHangsOffTheRoot)
{
    TestGameFolders folders;
    corvellan::test::ScopedEnvironment noData("XDG_DATA_HOME", std::nullopt);
    corvellan::test::ScopedEnvironment noHome("HOME", std::nullopt);
    // Makes the account-home lookup give no home, so no fallback is left.
    wt::SetAccountHome("");
    {
        TestGameJournal journal;
        TestGame game(journal, {});
        EXPECT_EQ(game.GetUserFolder(), "\\Brackwell Games\\Corvellan");
    }
    // ReadFileText's optional is tested for presence only: the log exists under the program
    // folder.
    EXPECT_TRUE(corvellan::test::ReadFileText(folders.program.Join("Brackwell Games/Corvellan/Corvellan.html")));
    // Restores the account-home hook so later tests see their normal home.
    wt::ResetShell();
}

// An unusable data home falls back by the base-directory rules; with no
// usable place left the files stay beside the program and standard error
// says why. The account's home is a test folder, never the real one.
TEST(GameBaseStartTest, PlayerFilesFollowTheDataHomeRulesOrStandardErrorSaysWhy)
{
    struct Case
    {
        const char* name;
        const char* dataHome;     // under the test's home; null: unset
        bool homeSet;             // HOME is the test's home
        const char* accountHome;  // under the test's home; "": none
        const char* playerFolder; // under the test's home; null: under the program's folder
        const char* said;         // on standard error; null: nothing about the folder
    };
    // "data home a regular file": XDG_DATA_HOME is refused, and HOME/.local/share is used. "no
    // HOME": the account's home plus .local/share is used. "no usable place": each of the three
    // sources fails, and standard error lists all three reasons.
    const std::vector<Case> cases = {
        {"data home a regular file", "file", true, "account", ".local/share", nullptr},
        {"no HOME", nullptr, false, "account", "account/.local/share", nullptr},
        {"no usable place", "file", false, "", nullptr,
         "No application-data folder: \"<home>/file\" (from XDG_DATA_HOME) is no usable folder (Not a directory); "
         "HOME is not set; the password database gives this account no home folder; the per-user files "
         "go under the program's folder instead"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestGameFolders folders;
        // Stands in for the account's home. Its regular file "file" is the unusable data home in
        // two of the cases.
        corvellan::test::TempFolder home("corvellan-home");
        // Every case writes "file", though only the cases whose dataHome is "file" use it.
        ASSERT_TRUE(corvellan::test::WriteFileBytes(home.Join("file"), "not a folder"));
        // ScopedEnvironment sets, or unsets on nullopt, the variable for this iteration only.
        corvellan::test::ScopedEnvironment dataVariable(
            "XDG_DATA_HOME", c.dataHome ? std::optional(home.Join(c.dataHome)) : std::nullopt);
        corvellan::test::ScopedEnvironment homeVariable("HOME", c.homeSet ? std::optional(home.Path()) : std::nullopt);
        // Testing the first character means the empty string stands for "no account home".
        wt::SetAccountHome(*c.accountHome ? home.Join(c.accountHome) : "");
        // The on-disk place where the log and the ini must land, in forward-slash form.
        const std::string players = c.playerFolder ? home.Join(c.playerFolder) + "/Brackwell Games/Corvellan"
                                                   : folders.program.Join("Brackwell Games/Corvellan");
        testing::internal::CaptureStderr();
        {
            TestGameJournal journal;
            TestGame game(journal, {});
            // The reported folder uses backslashes; with no usable place it has no prefix at all.
            EXPECT_EQ(game.GetUserFolder(), c.playerFolder ? home.Join(c.playerFolder) + "\\Brackwell Games\\Corvellan"
                                                           : "\\Brackwell Games\\Corvellan");
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(
            Contains(corvellan::test::ReadFileText(players + "/Corvellan.html").value_or(""), "Corvellan Log end: "));
        EXPECT_TRUE(corvellan::test::ReadFileText(players + "/Corvellan.ini").has_value());
        if (c.said != nullptr)
        {
            std::string expected = c.said;
            // Six is the length of "<home>", which is replaced by the test home's real path before
            // matching.
            expected.replace(expected.find("<home>"), 6, home.Path());
            EXPECT_TRUE(Contains(said, expected + "\n")) << said;
        }
        else
        {
            // Where a place was found, nothing about the application-data folder may be said.
            EXPECT_FALSE(Contains(said, "application-data")) << said;
        }
        // Puts the account-home hook back before the next case or test.
        wt::ResetShell();
    }
}

// Every field the framework owns is first set against its wanted value. Each expectation then
// shows that FillEngineSettings overwrote it rather than leaving what the caller gave.
TEST(GameBaseStartTest, EngineSettingsHoldTheFrameworkValues)
{
    TestGameFolders folders;
    TestGameJournal journal;
    TestGame game(journal, {});
    OrvaneEngine::EngineSettings settings;
    settings.fullscreen = false;
    settings.iconResource = 7;
    settings.centerWindow = false;
    settings.windowPosition = {3, 4};
    settings.sound3D = true;
    settings.logReopen = true;
    settings.saveConfigOnExit = false;
    settings.minimizeWhenInactive = false;
    settings.forceVideoMode = true;
    settings.forceFullscreen = true;
    settings.parentWindow = 9;
    settings.allowLargeWindow = true;
    settings.stencilBuffer = true;
    game.FillEngineSettings(settings);
    const std::string user = folders.dataHome.Path() + "\\Brackwell Games\\Corvellan";
    EXPECT_EQ(settings.title, "Corvellan");
    // 103 is the same version the start-up gives when no Version is in the registry.
    EXPECT_EQ(settings.version, 103);
    EXPECT_EQ(settings.rootFolder, folders.program.Path());
    // The pack folder is given as "Data", capitalised, while the program folder's files sit under
    // "data".
    EXPECT_EQ(settings.packFolder, "Data");
    EXPECT_TRUE(settings.logEnabled);
    EXPECT_FALSE(settings.logReopen);
    EXPECT_EQ(settings.logFolder, user);
    EXPECT_EQ(settings.logName, "Corvellan");
    EXPECT_EQ(settings.configFolder, user);
    EXPECT_EQ(settings.configName, "Corvellan");
    EXPECT_TRUE(settings.saveConfigOnExit);
    // The 800x600 video mode matches the GUI screen size checked in the next test.
    EXPECT_EQ(settings.videoMode, "800x600x32");
    EXPECT_TRUE(settings.fullscreen);
    EXPECT_FALSE(settings.forceVideoMode);
    EXPECT_FALSE(settings.forceFullscreen);
    // The parent window and the icon resource are both reset to 0, not kept from the caller.
    EXPECT_EQ(settings.parentWindow, 0u);
    EXPECT_EQ(settings.iconResource, 0u);
    EXPECT_TRUE(settings.minimizeWhenInactive);
    EXPECT_TRUE(settings.centerWindow);
    EXPECT_EQ(settings.windowPosition.x, 0);
    EXPECT_EQ(settings.windowPosition.y, 0);
    EXPECT_FALSE(settings.sound3D);
    EXPECT_FALSE(settings.allowLargeWindow);
    EXPECT_FALSE(settings.stencilBuffer);
}

TEST(GameBaseStartTest, StartUpMakesServicesInOrderAndShowsTheLogos)
{
    TestGameFolders folders;
    TestGameJournal journal;
    TestGame game(journal, {});
    // Services must be made in exactly this order; journal.With gives the entries that start with
    // "factory ", in the order they were made.
    const std::vector<std::string> expected = {"level manager", "profile manager", "game data",
                                               "cursor",        "Logos",           "Loading"};
    EXPECT_EQ(journal.With("factory "), expected);
    // The logos are shown exactly once during start-up.
    EXPECT_EQ(journal.Count("show Logos"), 1u);
    OrvaneEngine::Engine& engine = *game.GetEngine();
    // The expected title is split into two literals so that the hex escape ends before the letters
    // that follow.
    EXPECT_EQ(wt::GetWindowTitle(engine.window->handle), "Corvellan \xC3\x89"
                                                         "dition");
    EXPECT_FLOAT_EQ(engine.guiManager->GetScreenWidth(), 800.0f);
    EXPECT_FLOAT_EQ(engine.guiManager->GetScreenHeight(), 600.0f);
    // GetText returns UTF-16 text, so it is compared with a u"" literal.
    EXPECT_EQ(engine.guiManager->GetTextManager()->GetText("OK"), u"OK");

    // The five variables come before the game's, in this order.
    std::vector<std::string> names;
    // GetNames fills names. Each name is only checked for presence.
    engine.config->GetNames(names);
    for (const char* name : {"d_get_used_video_memory_size", "d_get_manages_occupation", "d_get_loaded_textures",
                             "d_show_statistics", "g_update_video_mode"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

TEST(GameBaseStartTest, TheTickCountSeedsTheRandomGenerator)
{
    // Fixes the tick count, starts a game, takes four draws, then restores the real tick count;
    // each call builds its own folders and game.
    auto firstDraws = [](std::uint32_t ticks) {
        TestGameFolders folders;
        // This must be set before the game is built, because the seed is taken at start-up.
        wt::SetFixedTickCount(ticks);
        TestGameJournal journal;
        TestGame game(journal, {});
        std::vector<int> draws;
        for (int i = 0; i < 4; ++i)
            draws.push_back(OrvaneEngine::Random());
        wt::ResetTickCount();
        return draws;
    };
    // The same tick count must give the same draws; a different one must change at least one of
    // the four.
    EXPECT_EQ(firstDraws(1234), firstDraws(1234));
    EXPECT_NE(firstDraws(1234), firstDraws(98765));
}

TEST(GameBaseStartTest, AMissingTitleFileIsLoggedAndTheCaptionSaysUnknown)
{
    TestGameFolders folders;
    // The title file is removed before start-up, so the caption falls back to "UNKNOWN".
    std::remove(folders.program.Join("data/ui/texts/en/game_title.ini").c_str());
    TestGameJournal journal;
    TestGame game(journal, {});
    EXPECT_EQ(wt::GetWindowTitle(game.GetEngine()->window->handle), "UNKNOWN");
    // Other texts still load, so the start goes on past the missing file.
    EXPECT_EQ(game.GetEngine()->guiManager->GetTextManager()->GetText("CANCEL"), u"Cancel");
}

TEST(GameBaseStartTest, SoundFilesPreferAWavOnDiskOrInAPack)
{
    struct Case
    {
        const char* name;
        bool looseWav;
        bool packedWav;
        bool ogg;
        const char* expected;
    };
    // A wav wins, whether loose on disk or inside a pack. Otherwise the .ogg name is returned,
    // even when no ogg exists at all.
    const std::vector<Case> cases = {
        {"loose wav", true, false, true, "audio\\menu\\click.wav"},
        {"wav in a pack", false, true, false, "audio\\menu\\click.wav"},
        {"ogg only", false, false, true, "audio\\menu\\click.ogg"},
        {"neither", false, false, false, "audio\\menu\\click.ogg"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestGameFolders folders;
        if (c.looseWav)
        {
            // The few bytes are only a marker; the cases compare only the returned name.
            ASSERT_TRUE(corvellan::test::WriteFileBytes(folders.program.Join("data/audio/menu/click.wav"), "RIFF"));
        }
        if (c.ogg)
        {
            ASSERT_TRUE(corvellan::test::WriteFileBytes(folders.program.Join("data/audio/menu/click.ogg"), "OggS"));
        }
        if (c.packedWav)
        {
            // Inside the pack the entry name carries the "data\" prefix and backslashes, while the
            // returned name is relative to data.
            ASSERT_TRUE(WritePack(folders.program.Join("data/pack0.pak"), {{"data\\audio\\menu\\click.wav", "RIFF"}}));
        }
        TestGameJournal journal;
        TestGame game(journal, {});
        EXPECT_EQ(game.FindSoundFile("menu", "click"), c.expected);
    }
}

} // namespace
