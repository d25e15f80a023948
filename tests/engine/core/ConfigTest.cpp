/*
 * Tests Config, which keeps a table of named variables bound to caller storage together with the
 * engine's own settings and commands. Execute parses one line, finds the variable by lowercased
 * name and returns a code, while GetValueText and GetDefaultText print values as text. Load reads
 * the ini and Save writes it, and Update applies queued work such as reset_config and reports
 * watched changes through HasChanged. Each test builds a fresh Config over a temporary folder with
 * Make, then drives it through registration, Execute, Load, Save or Update and checks the bound
 * variables, the ini bytes and the log.
 */
#include "engine/core/Config.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "platform/win32/testing/CFileHooks.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/SaveTemporaries.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace OrvaneEngine;

namespace
{

using V = ConfigVariable;

// ASCII text as a UTF-16 little-endian file with its mark.
std::string Utf16LittleEndian(const std::string& ascii)
{
    // Each ASCII character becomes two bytes, itself followed by a zero, after a two-byte mark;
    // characters outside ASCII are not handled.
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii)
    {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

class ConfigTest : public ::testing::Test
{
protected:
    // The file manager's start-up line is not the Config's business.
    void SetUp() override { log.ClearMessages(); }
    // Clears any file call failures that a test scheduled, so they cannot reach the next test.
    void TearDown() override { win32::testing::ResetFileHooks(); }

    // A fresh Config over the fixture's folder, as the engine builds it.
    std::unique_ptr<Config> Make(const std::string& baseName = "Test", bool forceMode = false,
                                 const std::string& mode = "1024x768x32", bool forceFullscreen = false,
                                 bool fullscreen = true)
    {
        // The arguments follow the engine's order: log, file manager, folder, base name, then
        // whether the mode is forced and which mode, then whether fullscreen is forced and its
        // value.
        return std::make_unique<Config>(&log, &files, folder.Path(), baseName, forceMode, mode, forceFullscreen,
                                        fullscreen);
    }
    // The ini name comes from the default base name Test.
    std::string IniPath() const { return folder.Join("Test.ini"); }
    void WriteIni(const std::string& bytes) { ASSERT_TRUE(corvellan::test::WriteFileBytes(IniPath(), bytes)); }
    // An absent file reads as <missing>, so an assertion shows that text instead of failing on an
    // empty optional.
    std::string ReadIni() const { return corvellan::test::ReadFileText(IniPath()).value_or("<missing>"); }

    // Declared before log and files because members are built in declaration order and files uses
    // both the folder's path and the log.
    corvellan::test::TempFolder folder;
    MessageManager log{"Test", false, false, "", ""};
    FileManager files{&log, folder.Path(), "Data"};
};

TEST_F(ConfigTest, ExecuteCodesAndLineRules)
{
    auto config = Make();
    std::uint32_t number = 0;
    std::uint32_t readOnly = 0;
    // The arguments after the name are the type, read-only, saved, the storage, the default text
    // and whether the variable is watched.
    config->RegisterVariable("g_number", V::TypeUInt, false, true, &number, "1", false);
    config->RegisterVariable("g_fixed", V::TypeUInt, true, true, &readOnly, "7", false);
    config->RegisterVariable("g_go", V::TypeCommand, false, false, nullptr, "", false);

    const struct
    {
        const char* line;
        std::uint32_t code;
        const char* name;
        // The return codes seen in the table are 0 for done, 2 for read-only, 3 for a missing
        // value, 4 for an unknown name and 5 for an empty line.
        std::uint32_t numberAfter; // g_number afterwards (starts at 1 for each line)
    } cases[] = {
        {"G_NUMBER 5", 0, "g_number", 5},
        {"\\g_number 6", 0, "g_number", 6},
        {"\\\\\\g_number 6", 0, "g_number", 6},
        {"  g_number\t8  ", 0, "g_number", 8},
        {"g_number 9 \\\\ note", 0, "g_number", 9},
        {"g_number 10\\\\note", 0, "g_number", 10},
        {"g_number", 3, "g_number", 1},
        {"g_number \\\\ only a note", 3, "g_number", 1},
        {"", 5, "", 1},
        {"   \t ", 5, "", 1},
        {"\\\\", 5, "", 1},
        // Pairs of blanks are deleted: two join name and value, three leave one.
        {"g_number  11", 4, "g_number11", 1},
        {"g_number   12", 0, "g_number", 12},
        {"g_unknown 1", 4, "g_unknown", 1},
        {"g_fixed 3", 2, "g_fixed", 1},
        {"g_fixed", 3, "g_fixed", 1},
        {"g_go with some words", 0, "g_go", 1},
    };
    for (const auto& c : cases)
    {
        // Reset before each line so that numberAfter shows only what that one line did.
        number = 1;
        // Preset to show that every case writes the name, even the empty ones.
        std::string name = "stale";
        EXPECT_EQ(config->Execute(c.line, &name), c.code) << c.line;
        EXPECT_EQ(name, c.name) << c.line;
        EXPECT_EQ(number, c.numberAfter) << c.line;
        // The read-only variable must keep its default 7 whatever line runs.
        EXPECT_EQ(readOnly, 7u) << c.line;
    }
    // Executing a command with extra words leaves its flag false; the engine commands read true
    // while idle, as a later test shows.
    EXPECT_FALSE(config->GetCommandFlag("g_go"));
    // Without the name argument, Execute still applies the line.
    EXPECT_EQ(config->Execute("g_number 4"), 0u);
    EXPECT_EQ(number, 4u);
}

TEST_F(ConfigTest, TextFormsByType)
{
    auto config = Make();
    std::uint32_t number = 0;
    float decimal = 0.0f;
    bool flag = false;
    std::string text;
    config->RegisterVariable("g_u", V::TypeUInt, false, true, &number, "0", false);
    config->RegisterVariable("g_f", V::TypeFloat, false, true, &decimal, "0", false);
    config->RegisterVariable("g_b", V::TypeBool, false, true, &flag, "0", false);
    config->RegisterVariable("g_s", V::TypeString, false, true, &text, "", false);

    const struct
    {
        const char* line;
        const char* name;
        const char* printed;
    } cases[] = {
        {"g_u -1", "g_u", "-1"},
        {"g_u 42abc", "g_u", "42"},
        {"g_u abc", "g_u", "0"},
        {"g_f 2", "g_f", "2.000000"},
        {"g_f 0.95", "g_f", "0.950000"},
        {"g_f x", "g_f", "0.000000"},
        {"g_b yes", "g_b", "0"},
        {"g_b -3", "g_b", "1"},
        {"g_b true", "g_b", "0"},
        {"g_s two words", "g_s", "two words"},
        // Past the name, only a pair of backslashes means anything.
        {"g_s 100% & ; #1 = \"q\" 'r' C:\\x\tt \xE9", "g_s", "100% & ; #1 = \"q\" 'r' C:\\x\tt \xE9"},
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ(config->Execute(c.line), 0u) << c.line;
        EXPECT_EQ(config->GetValueText(c.name), c.printed) << c.line;
    }
    // Run again after the loop because later cases rewrote g_u.
    ASSERT_EQ(config->Execute("g_u -1"), 0u);
    // The unsigned variable stores -1 as 4294967295, yet its text prints back as -1.
    EXPECT_EQ(number, 4294967295u);
    EXPECT_EQ(config->GetValueText("G_U"), "-1");
    EXPECT_EQ(config->GetValueText("nothing"), "");
    // A command has no value text, so the lookup gives an empty string, just as an unknown name
    // does.
    EXPECT_EQ(config->GetValueText("exit"), "");
    EXPECT_EQ(config->GetDefaultText("v_gamma"), "1.0");
}

TEST_F(ConfigTest, RegistrationWritesTheDefaultOnceAndKeepsTheFirstBinding)
{
    auto config = Make();
    std::uint32_t first = 99;
    std::uint32_t second = 42;
    config->RegisterVariable("G_Twice", V::TypeUInt, false, true, &first, "3", false);
    EXPECT_EQ(first, 3u);
    // A second registration under the same name with other case, type and flags is ignored: it
    // neither writes its default nor rebinds.
    config->RegisterVariable("g_twice", V::TypeFloat, true, false, &second, "8", false);
    EXPECT_EQ(second, 42u);
    ASSERT_EQ(config->Execute("g_twice 5"), 0u);
    EXPECT_EQ(first, 5u);
    EXPECT_EQ(second, 42u);
}

TEST_F(ConfigTest, PendingIniLinesWaitForTheirRegistration)
{
    // The ini names variables not yet registered, together with one engine variable that takes
    // effect at Load.
    WriteIni("g_late 5\r\ng_late 6\r\ng_fixed 9\r\nv_gamma 2.5\r\n");
    auto config = Make();
    config->Load();
    EXPECT_FLOAT_EQ(config->gamma, 2.5f);

    std::uint32_t late = 0;
    std::uint32_t fixed = 0;
    config->RegisterVariable("g_late", V::TypeUInt, false, true, &late, "1", false);
    config->RegisterVariable("g_fixed", V::TypeUInt, true, true, &fixed, "1", false);
    EXPECT_EQ(late, 5u) << "the first line wins, after the default";
    EXPECT_EQ(fixed, 1u) << "a read-only variable refuses its line";

    // A rebinding takes the kept text; the line was used up.
    config->Execute("g_late 7");
    config->UnbindVariable("g_late");
    config->RegisterVariable("g_late", V::TypeUInt, false, true, &late, "1", false);
    // Re-registering takes the kept text 7 rather than the default 1 or the used-up ini line.
    EXPECT_EQ(late, 7u);
}

TEST_F(ConfigTest, UnbindSaveAndRebindKeepTheText)
{
    auto config = Make();
    {
        float volume = 0.0f;
        config->RegisterVariable("g_music_volume", V::TypeFloat, false, true, &volume, "1.0", false);
        ASSERT_EQ(config->Execute("g_music_volume 0.5"), 0u);
        config->UnbindVariable("g_music_volume");
        // Writing to the storage after unbinding must not change what Config kept.
        volume = 0.25f; // the owner's storage goes away; the kept text must not follow it
    }
    // Once unbound, the name is unknown to Execute (code 4), but its last text and default stay
    // readable.
    EXPECT_EQ(config->Execute("g_music_volume 0.75"), 4u);
    EXPECT_EQ(config->GetValueText("g_music_volume"), "0.500000");
    EXPECT_EQ(config->GetDefaultText("g_music_volume"), "1.0");
    EXPECT_FALSE(config->GetCommandFlag("g_music_volume"));

    std::vector<std::string> names;
    config->GetNames(names);
    EXPECT_EQ(std::find(names.begin(), names.end(), "g_music_volume"), names.end());
    // The names left are the 22 engine variables, so the unbound name no longer counts.
    EXPECT_EQ(names.size(), 22u);

    config->ResetAll();
    config->Execute("reset_config");
    // Neither ResetAll nor a reset_config run by Update touches the kept text.
    config->Update();
    EXPECT_EQ(config->GetValueText("g_music_volume"), "0.500000");

    config->Save();
    // The kept text is still saved to the ini while unbound.
    EXPECT_NE(ReadIni().find("g_music_volume 0.500000\r\n"), std::string::npos);

    float again = 0.0f;
    config->RegisterVariable("g_music_volume", V::TypeFloat, false, true, &again, "1.0", false);
    // The rebinding starts from the kept 0.5, and Execute can change it again.
    EXPECT_FLOAT_EQ(again, 0.5f);
    EXPECT_EQ(config->Execute("g_music_volume 0.75"), 0u);
    EXPECT_FLOAT_EQ(again, 0.75f);
}

TEST_F(ConfigTest, WatchedVariablesReportChanges)
{
    auto config = Make();
    float decimal = 0.0f;
    std::uint32_t number = 0;
    bool flag = false;
    std::string text;
    std::uint32_t quiet = 0;
    config->RegisterVariable("w_f", V::TypeFloat, false, false, &decimal, "1.0", true);
    config->RegisterVariable("w_u", V::TypeUInt, false, false, &number, "1", true);
    config->RegisterVariable("w_b", V::TypeBool, false, false, &flag, "1", true);
    config->RegisterVariable("w_s", V::TypeString, false, false, &text, "a", true);
    config->RegisterVariable("w_quiet", V::TypeUInt, false, false, &quiet, "1", false);
    const char* watched[] = {"w_f", "w_u", "w_b", "w_s"};

    for (const char* name : watched)
        EXPECT_TRUE(config->HasChanged(name)) << name << " reads changed from its registration";
    // Update, clear, then Update again leaves every watched variable unchanged.
    config->Update();
    config->ClearChangedFlags();
    config->Update();
    for (const char* name : watched)
        EXPECT_FALSE(config->HasChanged(name)) << name;

    // A move of 0.00005 is too small to be reported for a float.
    decimal += 0.00005f;
    config->Update();
    EXPECT_FALSE(config->HasChanged("w_f"));

    const struct
    {
        const char* line;
        const char* name;
    } moves[] = {{"w_f 1.001", "w_f"}, {"w_u 2", "w_u"}, {"w_b 0", "w_b"}, {"w_s b", "w_s"}, {"w_quiet 5", nullptr}};
    for (const auto& move : moves)
    {
        // Cleared each round so that only the variable named in this line may report a change.
        config->ClearChangedFlags();
        ASSERT_EQ(config->Execute(move.line), 0u);
        config->Update();
        for (const char* name : watched)
            EXPECT_EQ(config->HasChanged(name), move.name != nullptr && std::string(name) == move.name)
                << move.line << " / " << name;
        // Variables registered without watching never report, even when their value moves.
        EXPECT_FALSE(config->HasChanged("w_quiet"));
    }
}

TEST_F(ConfigTest, ResetConfigRestoresDefaultsAndIdlesCommands)
{
    auto config = Make();
    std::uint32_t fixed = 0;
    config->RegisterVariable("g_fixed", V::TypeUInt, true, true, &fixed, "1", false);
    // Written directly into the read-only variable's storage, to see whether a reset restores it.
    fixed = 9;
    ASSERT_EQ(config->Execute("v_gamma 2"), 0u);
    ASSERT_EQ(config->Execute("v_mode 640x480x16"), 0u);
    ASSERT_EQ(config->Execute("exit"), 0u);
    // reset_config only queues the reset: until Update the exit flag stays as executed and gamma
    // keeps 2.
    ASSERT_EQ(config->Execute("reset_config"), 0u);
    EXPECT_FALSE(config->GetCommandFlag("exit"));
    config->Update();
    EXPECT_FLOAT_EQ(config->gamma, 1.0f);
    // The default mode is the one passed to Make, not the 640x480x16 executed above.
    EXPECT_EQ(config->videoMode, "1024x768x32");
    // Update restores both commands to true, the value engine commands read while idle.
    EXPECT_TRUE(config->GetCommandFlag("exit"));
    EXPECT_TRUE(config->GetCommandFlag("reset_config"));
    EXPECT_EQ(fixed, 9u) << "read-only variables are not reset";
}

TEST_F(ConfigTest, CommandFlagLookupIsExact)
{
    auto config = Make();
    // Reading with an upper-case name finds exit, but setting with "EXIT" leaves exit unchanged;
    // only the exact name changes it.
    EXPECT_TRUE(config->GetCommandFlag("EXIT"));
    config->SetCommandFlag("EXIT", false);
    EXPECT_TRUE(config->GetCommandFlag("exit"));
    config->SetCommandFlag("exit", false);
    EXPECT_FALSE(config->GetCommandFlag("exit"));
    EXPECT_FALSE(config->GetCommandFlag("no_such_command"));
    EXPECT_FALSE(config->HasChanged("no_such_variable"));
}

TEST_F(ConfigTest, EngineVariablesAndTheirDefaults)
{
    // Passing an empty mode and windowed to Make shows the defaults the Config picks for itself.
    auto config = Make("Test", false, "", false, false);
    std::vector<std::string> names;
    config->GetNames(names);
    // The list comes back sorted by name, with commands and variables mixed.
    const std::vector<std::string> expected = {
        "c_invert_mouse",
        "exit",
        "r_show_faces_edges",
        "r_show_faces_normals",
        "r_show_mip_maps",
        "r_show_octree_nodes",
        "r_texture_anisotropy",
        "r_use_mip_mapping",
        "reset_config",
        "sc_start_movie_record",
        "sc_stop_movie_record",
        "sc_take_screenshot",
        "sc_take_screenshot_format",
        "sc_take_screenshot_jpg",
        "sc_take_screenshot_tga",
        "v_brightness",
        "v_contrast",
        "v_fullscreen",
        "v_gamma",
        "v_mode",
        "v_vsync",
        "v_window_change_mode",
    };
    EXPECT_EQ(names, expected);
    // With no mode given, the default is 800x600x32.
    EXPECT_EQ(config->videoMode, "800x600x32");
    EXPECT_FALSE(config->fullscreen);
    EXPECT_TRUE(config->verticalSync);
    EXPECT_FLOAT_EQ(config->brightness, 1.0f);
    EXPECT_FLOAT_EQ(config->contrast, 1.0f);
    EXPECT_FLOAT_EQ(config->gamma, 1.0f);
    EXPECT_TRUE(config->useMipMapping);
    EXPECT_FALSE(config->showOctreeNodes || config->showFacesEdges || config->showFacesNormals || config->showMipMaps ||
                 config->invertMouse);
    EXPECT_EQ(config->textureAnisotropy, 1u);
    EXPECT_EQ(config->screenshotFormat, 0u);
    for (const char* command : {"reset_config", "v_window_change_mode", "sc_take_screenshot", "sc_take_screenshot_tga",
                                "sc_take_screenshot_jpg", "sc_start_movie_record", "sc_stop_movie_record", "exit"})
        EXPECT_TRUE(config->GetCommandFlag(command)) << command;
}

TEST_F(ConfigTest, IniPathFromFolderAndName)
{
    // The path is the folder, a backslash, the base name and .ini; an empty base name gives Orvane
    // Engine.
    EXPECT_EQ(Make("Game")->GetIniPath(), folder.Path() + "\\Game.ini");
    EXPECT_EQ(Make("")->GetIniPath(), folder.Path() + "\\Orvane Engine.ini");
    Config relative(&log, &files, "", "", false, "", false, true);
    // With an empty folder the name stands alone, with no separator in front.
    EXPECT_EQ(relative.GetIniPath(), "Orvane Engine.ini");
}

TEST_F(ConfigTest, GoldenIniBytes)
{
    auto config = Make();
    std::uint32_t hidden = 5;
    std::uint32_t fixed = 5;
    std::string name;
    config->RegisterVariable("G_Upper", V::TypeString, false, true, &name, "Big Red Ball", false);
    config->RegisterVariable("g_hidden", V::TypeUInt, false, false, &hidden, "5", false);
    config->RegisterVariable("g_fixed", V::TypeUInt, true, true, &fixed, "5", false);
    // The golden bytes below leave out the unsaved, read-only and command registrations, and print
    // the saved string's name in lower case.
    config->RegisterVariable("g_saved_command", V::TypeCommand, false, true, nullptr, "", false);
    ASSERT_EQ(config->Execute("v_gamma 1.25"), 0u);
    // The unsigned format stores -1 as 4294967295 and is saved as -1.
    ASSERT_EQ(config->Execute("sc_take_screenshot_format -1"), 0u);
    config->Save();
    // Saved variables come one per line in name order, each followed by CR LF; floats are printed
    // with six decimals.
    EXPECT_EQ(ReadIni(), "c_invert_mouse 0\r\n"
                         "g_upper Big Red Ball\r\n"
                         "r_show_faces_edges 0\r\n"
                         "r_show_faces_normals 0\r\n"
                         "r_show_mip_maps 0\r\n"
                         "r_show_octree_nodes 0\r\n"
                         "r_texture_anisotropy 1\r\n"
                         "r_use_mip_mapping 1\r\n"
                         "sc_take_screenshot_format -1\r\n"
                         "v_brightness 1.000000\r\n"
                         "v_contrast 1.000000\r\n"
                         "v_fullscreen 1\r\n"
                         "v_gamma 1.250000\r\n"
                         "v_mode 1024x768x32\r\n"
                         "v_vsync 1\r\n");
    // A successful save logs nothing.
    EXPECT_EQ(log.GetMessageCount(), 0);

    // And a fresh Config reads it back to the same values.
    auto again = Make();
    again->Load();
    EXPECT_FLOAT_EQ(again->gamma, 1.25f);
    // Loading the saved -1 gives the same unsigned value as executing it.
    EXPECT_EQ(again->screenshotFormat, 4294967295u);
}

TEST_F(ConfigTest, LoadReadsEveryLineEndAndEncoding)
{
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"LF", "v_gamma 2\nv_mode 640x480x16\nc_invert_mouse 1"},
        {"CR LF", "v_gamma 2\r\nv_mode 640x480x16\r\nc_invert_mouse 1\r\n"},
        {"CR", "v_gamma 2\rv_mode 640x480x16\rc_invert_mouse 1\r"},
        {"comments", "// settings\r\nv_gamma 2 // doubled\r\n\r\nv_mode 640x480x16//x\r\n  c_invert_mouse   1\r\n"},
        {"UTF-16", Utf16LittleEndian("v_gamma 2\r\nv_mode 640x480x16\nc_invert_mouse 1")},
        {"UTF-8", "\xEF\xBB\xBFv_gamma 2\nv_mode 640x480x16\nc_invert_mouse 1\n"},
    };
    for (const auto& c : cases)
    {
        WriteIni(c.bytes);
        auto config = Make();
        // Every case must give the same three values, whatever its line ends or text encoding.
        config->Load();
        EXPECT_FLOAT_EQ(config->gamma, 2.0f) << c.what;
        EXPECT_EQ(config->videoMode, "640x480x16") << c.what;
        EXPECT_TRUE(config->invertMouse) << c.what;
    }
}

TEST_F(ConfigTest, LoadWithoutFileKeepsDefaultsSilently)
{
    auto config = Make();
    ASSERT_EQ(config->Execute("v_gamma 3"), 0u);
    // A missing file logs nothing, and gamma is back at its default 1.0, not the 3 executed before
    // Load.
    config->Load();
    EXPECT_FLOAT_EQ(config->gamma, 1.0f);
    EXPECT_EQ(log.GetMessageCount(), 0);
}

TEST_F(ConfigTest, ForceFlagsResetAfterLoad)
{
    WriteIni("v_mode 640x480x16\r\nv_fullscreen 0\r\n");
    const struct
    {
        bool forceMode;
        const char* mode;
        bool forceFullscreen;
        const char* expectedMode;
        bool expectedFullscreen;
    } cases[] = {
        {false, "1024x768x32", false, "640x480x16", false},
        {true, "1024x768x32", false, "1024x768x32", false},
        {false, "1024x768x32", true, "640x480x16", true},
        // An empty mode also turns forcing off.
        {true, "", true, "640x480x16", true},
    };
    for (const auto& c : cases)
    {
        auto config = Make("Test", c.forceMode, c.mode, c.forceFullscreen, true);
        config->Load();
        EXPECT_EQ(config->videoMode, c.expectedMode) << c.forceMode << c.mode << c.forceFullscreen;
        EXPECT_EQ(config->fullscreen, c.expectedFullscreen) << c.forceMode << c.mode << c.forceFullscreen;
    }
}

TEST_F(ConfigTest, FailedSaveIsLoggedAndKeepsTheOldIni)
{
    WriteIni("v_gamma 2\r\n");
    // Each call in the save's write sequence is made to fail once, in turn, for the Test.ini file.
    const win32::testing::FileCall calls[] = {win32::testing::FileCall::Write, win32::testing::FileCall::Flush,
                                              win32::testing::FileCall::Sync, win32::testing::FileCall::Close,
                                              win32::testing::FileCall::Rename};
    for (const auto call : calls)
    {
        auto config = Make();
        ASSERT_EQ(config->Execute("v_gamma 3"), 0u);
        log.ClearMessages();
        win32::testing::FailFileCall(call, 1, "Test.ini");
        config->Save();
        win32::testing::ResetFileHooks();
        EXPECT_EQ(ReadIni(), "v_gamma 2\r\n") << static_cast<int>(call);
        // A failed save must leave no temporary files beside the ini.
        EXPECT_EQ(corvellan::test::TemporariesBeside(IniPath()), std::vector<std::string>{});
        ASSERT_EQ(log.GetMessageCount(), 1) << static_cast<int>(call);
        const LogMessage entry = log.GetMessage(0);
        // The failure is logged as a single message at level 2.
        EXPECT_EQ(entry.level, 2u);
        EXPECT_EQ(entry.text.rfind("\nError: Failed to write ", 0), 0u) << entry.text;
        // The hooks fail a call as an input/output error would.
        EXPECT_NE(entry.text.find("Test.ini\" file (Input/output error)!\n\n"), std::string::npos) << entry.text;
    }
    // The same save without the failure goes through.
    auto config = Make();
    ASSERT_EQ(config->Execute("v_gamma 3"), 0u);
    config->Save();
    EXPECT_NE(ReadIni().find("v_gamma 3.000000\r\n"), std::string::npos);
}

TEST_F(ConfigTest, ParseVideoMode)
{
    const struct
    {
        const char* text;
        std::uint32_t width, height, bits;
    } cases[] = {
        {"1024x768x32", 1024, 768, 32},
        {"1024X768X32", 1024, 768, 32},
        {"800x600", 640, 480, 16},
        {"", 640, 480, 16},
        {"axbxc", 0, 0, 0},
        {"1280x1024x", 1280, 1024, 0},
        {"x600x16", 0, 600, 16},
    };
    for (const auto& c : cases)
    {
        std::uint32_t width = 1, height = 1, bits = 1;
        ParseVideoMode(c.text, &width, &height, &bits);
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_EQ(height, c.height) << c.text;
        EXPECT_EQ(bits, c.bits) << c.text;
    }
    std::uint32_t width = 0;
    // Null pointers are allowed for any part the caller does not need; the last call passes all
    // three as null.
    ParseVideoMode("320x200x8", &width, nullptr, nullptr);
    EXPECT_EQ(width, 320u);
    ParseVideoMode("320x200x8", nullptr, nullptr, nullptr);
}

} // namespace
