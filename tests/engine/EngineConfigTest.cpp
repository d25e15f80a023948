/*
 * Builds an Engine from the fixture's settings, pointed at a temporary folder, and checks its
 * configuration handling. The tests cover how "exit" and RequestExit end a run, and that the ini
 * is written on exit only when asked. They also cover the creation of missing config folders, the
 * default name when all names are empty, and force flags that override the ini. Change tracking is
 * checked across Update and Frame, and files are found under the root folder.
 */
#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/gtest/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace OrvaneEngine;

namespace
{

// The engine's configuration and files: where the ini lies, when it is read
// and written, and the "exit" command behind IsExiting.
class EngineConfigTest : public corvellan::test::EngineTestFixture
{
protected:
    // Every test starts from these settings, so the ini lives at config/Test.ini under the
    // temporary folder.
    void SetUp() override
    {
        settings.packFolder = "Data";
        settings.configFolder = folder.Join("config");
        settings.configName = "Test";
        settings.videoMode = "1024x768x32";
    }
    std::string IniPath() const { return folder.Join("config/Test.ini"); }
};

TEST_F(EngineConfigTest, ExitCommandEndsTheRun)
{
    {
        Engine engine(settings);
        EXPECT_FALSE(engine.IsExiting());
        // Execute returns 0 for the command; the exit state is set at once, and the next Frame
        // posts the exit message last.
        ASSERT_EQ(engine.config->Execute("exit"), 0u);
        EXPECT_TRUE(engine.IsExiting());
        engine.Frame(0);
        const int count = engine.messageManager->GetMessageCount();
        ASSERT_GT(count, 0);
        EXPECT_EQ(engine.messageManager->GetMessage(static_cast<std::uint32_t>(count - 1)).text, "\nExiting...\n\n");
    }
    {
        Engine engine(settings);
        // RequestExit ends the run without setting the "exit" command flag.
        engine.RequestExit(1);
        EXPECT_FALSE(engine.config->GetCommandFlag("exit"));
        EXPECT_TRUE(engine.IsExiting());
    }
}

TEST_F(EngineConfigTest, SaveOnExitOnlyWhenAsked)
{
    ASSERT_TRUE(corvellan::test::WriteFileBytes(IniPath(), "v_gamma 2\r\n"));
    // The stamp is taken first, so an unchanged time shows that no write happened at all, not only
    // that the contents match.
    const auto stamp = std::filesystem::last_write_time(IniPath());
    settings.saveConfigOnExit = false;
    {
        Engine engine(settings);
        EXPECT_FLOAT_EQ(engine.config->gamma, 2.0f);
        engine.config->Execute("v_gamma 3");
    }
    EXPECT_EQ(corvellan::test::ReadFileText(IniPath()), "v_gamma 2\r\n");
    EXPECT_EQ(std::filesystem::last_write_time(IniPath()), stamp);

    settings.saveConfigOnExit = true;
    {
        Engine engine(settings);
        engine.config->Execute("v_gamma 3");
    }
    const auto ini = corvellan::test::ReadFileText(IniPath());
    ASSERT_TRUE(ini.has_value());
    // The saved value is written with six decimals and CRLF, and the old line is gone.
    EXPECT_NE(ini->find("v_gamma 3.000000\r\n"), std::string::npos);
    EXPECT_EQ(ini->find("v_gamma 2"), std::string::npos);
}

TEST_F(EngineConfigTest, FirstRunMakesTheConfigFolder)
{
    // Two missing folder levels are both created.
    settings.configFolder = folder.Join("new/deeper");
    {
        Engine engine(settings);
    }
    EXPECT_TRUE(corvellan::test::ReadFileText(folder.Join("new/deeper/Test.ini")).has_value());
}

TEST_F(EngineConfigTest, EmptyNamesGiveTheEngineIni)
{
    settings.title.clear();
    settings.logName.clear();
    settings.configName.clear();
    {
        Engine engine(settings);
        // With empty names, the ini and the log fall back to "Orvane Engine"; the log goes to the
        // folder root, not to config.
        EXPECT_EQ(engine.config->GetIniPath(), settings.configFolder + "\\Orvane Engine.ini");
    }
    EXPECT_TRUE(corvellan::test::ReadFileText(folder.Join("config/Orvane Engine.ini")).has_value());
    EXPECT_TRUE(corvellan::test::ReadFileText(folder.Join("Orvane Engine.html")).has_value());
}

TEST_F(EngineConfigTest, ForceFlagsOverrideTheIni)
{
    ASSERT_TRUE(corvellan::test::WriteFileBytes(IniPath(), "v_mode 640x480x16\r\nv_fullscreen 0\r\n"));
    const struct
    {
        bool forceVideoMode;
        bool forceFullscreen;
        const char* mode;
        bool fullscreen;
    } cases[] = {
        {false, false, "640x480x16", false},
        {true, false, "1024x768x32", false},
        {false, true, "640x480x16", true},
        {true, true, "1024x768x32", true},
    };
    settings.saveConfigOnExit = false;
    // The render system may shrink a window that does not fit the desktop;
    // only the configuration's own rules are looked at here.
    settings.allowLargeWindow = true;
    // A forced full-screen flag is the settings' own.
    settings.fullscreen = true;
    for (const auto& c : cases)
    {
        settings.forceVideoMode = c.forceVideoMode;
        settings.forceFullscreen = c.forceFullscreen;
        Engine engine(settings);
        EXPECT_EQ(engine.config->videoMode, c.mode) << c.forceVideoMode << c.forceFullscreen;
        EXPECT_EQ(engine.config->fullscreen, c.fullscreen) << c.forceVideoMode << c.forceFullscreen;
    }
}

TEST_F(EngineConfigTest, UpdateRunsResetConfigAndFrameClearsChanges)
{
    Engine engine(settings);
    float watched = 0.0f;
    // The variable is registered with default "1.0" and is watched through its address.
    engine.config->RegisterVariable("g_watched", ConfigVariable::TypeFloat, false, false, &watched, "1.0", true);
    engine.config->Execute("v_gamma 2");
    engine.config->Execute("reset_config");
    // reset_config takes effect in Update: gamma returns to 1, and the command flag stays set
    // afterwards.
    engine.Update();
    EXPECT_FLOAT_EQ(engine.config->gamma, 1.0f);
    EXPECT_TRUE(engine.config->GetCommandFlag("reset_config"));
    EXPECT_TRUE(engine.config->HasChanged("g_watched"));
    // Frame clears change marks; a direct write to the watched memory is then seen by the next
    // Update.
    engine.Frame(0);
    EXPECT_FALSE(engine.config->HasChanged("g_watched"));
    watched = 5.0f;
    engine.Update();
    EXPECT_TRUE(engine.config->HasChanged("g_watched"));
}

TEST_F(EngineConfigTest, FilesComeFromTheRootAndItsPacksFolder)
{
    ASSERT_TRUE(corvellan::test::WriteFileBytes(folder.Join("data/loose.txt"), "loose"));
    Engine engine(settings);
    EXPECT_EQ(engine.fileManager->GetRootFolder(), folder.Path());
    // The lookup ignores case and takes backslash separators.
    EXPECT_TRUE(engine.fileManager->Exists("DATA\\LOOSE.TXT"));
    const int count = engine.messageManager->GetMessageCount();
    bool announced = false;
    for (int i = 0; i < count; ++i)
        announced = announced || engine.messageManager->GetMessage(static_cast<std::uint32_t>(i)).text ==
                                     "Initialization of File Manager...\n";
    // Update empties the list each frame, so the line is there only before it.
    EXPECT_TRUE(announced);
}

} // namespace
