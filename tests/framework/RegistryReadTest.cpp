/*
 * Checks the registry reads against a fake registry whose keys are ini files of Name=value lines.
 * The machine root lives in the folder given to SetRegistryMachineRoot and the user root under
 * XDG_CONFIG_HOME. Tests can also inject typed values, make a call fail and count key opens and
 * closes. The fixture builds both folders and points the fake at them before each test, and resets
 * the fake after. One test maps root indices to handles, one reads single values of each type and
 * size, and one reads the machine value with the user's as fallback.
 */
#include "framework/Registry.h"

#include "platform/win32/testing/RegistryHooks.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/ScopedEnvironment.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace
{

using corvellan::test::ScopedEnvironment;
using corvellan::test::TempFolder;
using corvellan::test::WriteFileBytes;

// Key path every read uses. WriteKey's file sits in the folders named by its last two parts, so
// that file holds this key's values.
constexpr const char* RegistryKey = "SOFTWARE\\Brackwell Games\\Corvellan";
// Root indices as RegistryRootKey maps them in the first test: 2 is HKEY_CURRENT_USER and 3 is
// HKEY_LOCAL_MACHINE.
constexpr std::uint32_t UserRoot = 2;
constexpr std::uint32_t MachineRoot = 3;

class RegistryReadTest : public ::testing::Test
{
protected:
    // Starts each test from an empty fake registry and points its machine root at this test's
    // folder. The user root needs no call here, since the config member has already set
    // XDG_CONFIG_HOME.
    void SetUp() override
    {
        win32::testing::ResetRegistry();
        win32::testing::SetRegistryMachineRoot(machine.Path());
    }
    // Resets again so injected values, failing calls and counts don't reach the next test.
    void TearDown() override { win32::testing::ResetRegistry(); }

    // Writes the key's whole contents, one Name=value per line. The ASSERT only leaves this helper
    // on a failed write, so the calling test runs on with the failure recorded.
    void WriteKey(const TempFolder& root, const std::string& lines)
    {
        ASSERT_TRUE(WriteFileBytes(root.Join("Brackwell Games/Corvellan/registry.ini"), lines));
    }

    // Declared before config because members start in declaration order: user.Path() exists when
    // config sets the variable, and config restores it before the folders are destroyed.
    TempFolder machine{"corvellan-registry-machine"};
    TempFolder user{"corvellan-registry-user"};
    ScopedEnvironment config{"XDG_CONFIG_HOME", user.Path()};
};

// Indices 0 to 4 pick the five roots; the indices past 4 tried here, 5 and 0xFFFFFFFF, fall back
// to HKEY_CURRENT_USER.
TEST_F(RegistryReadTest, RootIndicesMapToTheFiveRoots)
{
    const std::pair<std::uint32_t, win32::HKEY> cases[] = {
        {0, win32::HKEY_CLASSES_ROOT},           {1, win32::HKEY_CURRENT_CONFIG}, {2, win32::HKEY_CURRENT_USER},
        {3, win32::HKEY_LOCAL_MACHINE},          {4, win32::HKEY_USERS},          {5, win32::HKEY_CURRENT_USER},
        {0xFFFFFFFFu, win32::HKEY_CURRENT_USER},
    };
    for (const auto& [index, root] : cases)
        EXPECT_EQ(GameFramework::RegistryRootKey(index), root) << index;
}

TEST_F(RegistryReadTest, ReadsOnlyTextValuesThatFitAndClosesEveryKeyItOpened)
{
    WriteKey(machine, "Version=205\nLanguage=ru\n");
    WriteKey(user, "Version=9\nInstallPath=/opt/x\n");
    // 4096 bytes with a zero at index 10, so the text read back is the ten characters before it.
    std::string zeroInside(4096, 'z');
    zeroInside[10] = '\0';
    // A four-byte DWORD: a value of a type other than REG_SZ must not be read as text.
    win32::testing::InjectRegistryValue(win32::HKEY_CURRENT_USER, RegistryKey, "Dword", win32::REG_DWORD,
                                        std::string("\x01\x00\x00\x00", 4));
    // Exactly 4096 characters and no terminating zero; the case below expects all of them back.
    win32::testing::InjectRegistryValue(win32::HKEY_CURRENT_USER, RegistryKey, "Full", win32::REG_SZ,
                                        std::string(4096, 'x'));
    win32::testing::InjectRegistryValue(win32::HKEY_CURRENT_USER, RegistryKey, "ZeroInside", win32::REG_SZ, zeroInside);
    // Two zero-ended texts in one value; only the first, "ab", is returned.
    win32::testing::InjectRegistryValue(win32::HKEY_CURRENT_USER, RegistryKey, "TwoTexts", win32::REG_SZ,
                                        std::string("ab\0cd\0", 6));
    win32::testing::InjectRegistryValue(win32::HKEY_CURRENT_USER, RegistryKey, "Short", win32::REG_SZ, "abc");
    // 5000 characters don't fit the read, so it fails and leaves the output as it was, while 4096
    // still fits.
    win32::testing::InjectRegistryValue(win32::HKEY_CURRENT_USER, RegistryKey, "Long", win32::REG_SZ,
                                        std::string(5000, 'y'));
    // REG_BINARY holding text bytes: the type decides, not the contents.
    win32::testing::InjectRegistryValue(win32::HKEY_CURRENT_USER, RegistryKey, "Binary", win32::REG_BINARY, "abc");

    struct Case
    {
        std::uint32_t root;
        const char* keyPath;
        const char* name;
        std::optional<std::string> text;
    };
    // Rows whose text is nullopt expect false and an unchanged output. "version" finds Version, so
    // names match without regard to case. Root 7 falls back to the user root and finds
    // InstallPath. Roots 0, 1 and 4 have nothing behind them here.
    const Case cases[] = {
        {MachineRoot, RegistryKey, "Version", "205"},
        {UserRoot, RegistryKey, "version", "9"},
        {7, RegistryKey, "InstallPath", "/opt/x"},
        {MachineRoot, RegistryKey, "InstallPath", std::nullopt},
        {UserRoot, "SOFTWARE\\Brackwell Games\\Other", "Version", std::nullopt},
        {UserRoot, RegistryKey, "Dword", std::nullopt},
        {UserRoot, RegistryKey, "Binary", std::nullopt},
        // A value stored without a zero ends where the returned bytes end.
        {UserRoot, RegistryKey, "Full", std::string(4096, 'x')},
        {UserRoot, RegistryKey, "Short", "abc"},
        {UserRoot, RegistryKey, "ZeroInside", std::string(10, 'z')},
        {UserRoot, RegistryKey, "TwoTexts", "ab"},
        {UserRoot, RegistryKey, "Long", std::nullopt},
        {0, RegistryKey, "Version", std::nullopt},
        {1, RegistryKey, "Version", std::nullopt},
        {4, RegistryKey, "Version", std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " under root " + std::to_string(c.root));
        // Seeded so each failing row can show the output was left alone.
        std::string text = "untouched";
        const bool found = GameFramework::RegistryReadString(c.root, c.keyPath, c.name, text);
        EXPECT_EQ(found, c.text.has_value());
        EXPECT_EQ(text, c.text.value_or("untouched"));
    }

    // A query that fails still closes its key.
    win32::testing::FailRegistryCall(win32::testing::RegistryCall::Query, 5);
    // The query fails after the key has opened, so this read adds one open and must add one close.
    std::string text;
    EXPECT_FALSE(GameFramework::RegistryReadString(UserRoot, RegistryKey, "Version", text));

    const win32::testing::RegistryCounts counts = win32::testing::GetRegistryCounts();
    // Twelve opens: the fifteen rows and the last read make sixteen, less the four whose key
    // doesn't open, which are roots 0, 1 and 4 and the Other key.
    EXPECT_EQ(counts.opens, 12);
    EXPECT_EQ(counts.closes, counts.opens);
}

TEST_F(RegistryReadTest, TheMachineValueWinsOverTheUsers)
{
    struct Case
    {
        std::optional<std::string> machineLines;
        std::optional<std::string> userLines;
        bool machineDword;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"Language=fr\n", "Language=ru\n", false, "fr"},
        {std::nullopt, "Language=ru\n", false, "ru"},
        {"Language=fr\n", std::nullopt, false, "fr"},
        {"Other=fr\n", "Language=ru\n", false, "ru"},
        // A value of another type counts as absent: the user's is read.
        {std::nullopt, "Language=ru\n", true, "ru"},
        {std::nullopt, std::nullopt, true, std::nullopt},
        {std::nullopt, std::nullopt, false, std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.machineLines.value_or("-") + " / " + c.userLines.value_or("-"));
        // Each row builds its own folders, variable and fake registry, because SetUp runs once per
        // test, not per row. The new ScopedEnvironment hides the fixture's XDG_CONFIG_HOME until
        // the row ends.
        TempFolder machineRoot{"corvellan-registry-machine"};
        TempFolder userRoot{"corvellan-registry-user"};
        ScopedEnvironment userConfig{"XDG_CONFIG_HOME", userRoot.Path()};
        win32::testing::ResetRegistry();
        win32::testing::SetRegistryMachineRoot(machineRoot.Path());
        if (c.machineLines)
            WriteKey(machineRoot, *c.machineLines);
        if (c.userLines)
            WriteKey(userRoot, *c.userLines);
        // A DWORD Language under the machine root, with or without a machine ini file.
        if (c.machineDword)
            win32::testing::InjectRegistryValue(win32::HKEY_LOCAL_MACHINE, RegistryKey, "Language", win32::REG_DWORD,
                                                std::string(4, '\0'));

        std::string text = "untouched";
        // Machine wins when both have Language. The user's is read when the machine lacks the file
        // or the name, or holds the value as a DWORD. The result is false with the output kept
        // when neither has a text.
        EXPECT_EQ(GameFramework::RegistryReadMachineOrUserString(RegistryKey, "Language", text), c.text.has_value());
        EXPECT_EQ(text, c.text.value_or("untouched"));
        const win32::testing::RegistryCounts counts = win32::testing::GetRegistryCounts();
        // Holds whether the machine read found the value or fell through to the user's.
        EXPECT_EQ(counts.closes, counts.opens);
    }
}

} // namespace
