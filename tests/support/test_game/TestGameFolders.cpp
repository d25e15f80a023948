/*
 * Points the game's module, registry, message-box and sleep hooks, and the XDG data and config
 * variables, at four temporary folders for the object's life. The constructor can also write the
 * game's data into the program folder. The destructor resets those hooks. Both registry writers
 * put their lines at the same registry.ini path, below the user's or the machine's root.
 */
#include "tests/support/test_game/TestGameFolders.h"

#include "platform/win32/testing/MessageBoxHooks.h"
#include "platform/win32/testing/ModuleHooks.h"
#include "platform/win32/testing/RegistryHooks.h"
#include "platform/win32/testing/SleepHooks.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/test_game/TestGameData.h"

#include <stdexcept>

namespace corvellan::test
{

namespace
{
constexpr const char* RegistryFile = "/Brackwell Games/Corvellan/registry.ini";
}

// dataHome and configHome are declared before these variables, so their paths exist when the
// variables are set.
TestGameFolders::TestGameFolders(bool writeData)
    : dataHomeVariable("XDG_DATA_HOME", dataHome.Path()), configHomeVariable("XDG_CONFIG_HOME", configHome.Path())
{
    win32::testing::SetModuleFileName(program.Join("corvellan"));
    win32::testing::ResetRegistry();
    win32::testing::SetRegistryMachineRoot(machineRoot.Path());
    win32::testing::ResetMessageBoxes();
    win32::testing::SetSleepRecording(true);
    if (writeData && !TestGameData::Write(program.Path()))
        throw std::runtime_error("the test game's data could not be written");
}

TestGameFolders::~TestGameFolders()
{
    win32::testing::ResetSleep();
    win32::testing::ResetMessageBoxes();
    win32::testing::ResetRegistry();
    win32::testing::ResetModuleFileName();
}

bool TestGameFolders::WriteUserRegistry(const std::string& lines) const
{
    return WriteFileBytes(configHome.Path() + RegistryFile, lines);
}

bool TestGameFolders::WriteMachineRegistry(const std::string& lines) const
{
    return WriteFileBytes(machineRoot.Path() + RegistryFile, lines);
}

std::string TestGameFolders::UserFolder() const
{
    return dataHome.Join("Brackwell Games/Corvellan");
}

std::string TestGameFolders::LogText() const
{
    // A log that does not exist yet reads as an empty string.
    return ReadFileText(UserFolder() + "/Corvellan.html").value_or("");
}

} // namespace corvellan::test
