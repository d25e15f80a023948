#include "platform/win32/Shell.h"
#include "platform/win32/testing/ShellHooks.h"
#include "tests/support/common/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

namespace
{

using corvellan::test::ScopedEnvironment;

// Without HOME the account's home comes from the password database. Asked
// without the create flag, so nothing is made in the real home folder: the
// answer is its ".local/share" when that is a folder, else a failure that
// names it.
TEST(AppDataFolderTest, WithoutHomeThePasswordDatabaseGivesTheHome)
{
    win32::testing::ResetShell();
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    ASSERT_NE(account->pw_dir, nullptr);
    const std::string expected = std::string(account->pw_dir) + "/.local/share";
    const bool present = std::filesystem::is_directory(expected);

    for (const char* home : {static_cast<const char*>(nullptr), "relative-home", ""})
    {
        SCOPED_TRACE(home ? home : "unset");
        ScopedEnvironment noData("XDG_DATA_HOME", std::nullopt);
        ScopedEnvironment homeVariable("HOME", home ? std::optional<std::string>(home) : std::nullopt);
        char path[win32::MAX_PATH] = {};
        ::testing::internal::CaptureStderr();
        const win32::HRESULT result = win32::SHGetFolderPathA(0, win32::CSIDL_APPDATA, nullptr, 0, path);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, present ? win32::S_OK : win32::E_FAIL);
        EXPECT_EQ(std::string(path), present ? expected : "");
        EXPECT_EQ(said.find("\"" + expected + "\" (from the password database)") != std::string::npos, !present)
            << said;
    }
}

} // namespace
