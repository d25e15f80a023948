/*
 * Tests the registry emulation. Keys under HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER become
 * registry.ini files: below a machine folder set by a hook, and below the user's config folder
 * (XDG_CONFIG_HOME, or else HOME/.config). The fixture resets the registry and sets the machine
 * root before each test, and resets it again after, so injected values, forced failures and counts
 * stay within one test. The cases cover key-to-folder mapping, how file lines become REG_SZ values
 * ending in a zero byte, the buffer-size rules of RegQueryValueExA, when a file is read, injected
 * values, and the hooks that fail calls and count them.
 */
#include "platform/win32/Registry.h"

#include "platform/win32/testing/RegistryHooks.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/ScopedEnvironment.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace
{

using corvellan::test::ScopedEnvironment;
using corvellan::test::TempFolder;
using corvellan::test::WriteFileBytes;

constexpr const char* GameRegistryKey = "SOFTWARE\\Brackwell Games\\Corvellan";

// The registry with a machine root and a user config root of its own.
class RegistryTest : public ::testing::Test
{
protected:
    // The reset comes first, so the machine root set after it is the one in force for the test.
    void SetUp() override
    {
        win32::testing::ResetRegistry();
        win32::testing::SetRegistryMachineRoot(machine.Path());
    }
    void TearDown() override { win32::testing::ResetRegistry(); }

    // The value's bytes as the stand-in hands them out, or nothing when the
    // key or the value is missing.
    static std::optional<std::string> Read(win32::HKEY root, const std::string& keyPath, const std::string& name,
                                           std::uint32_t* type = nullptr)
    {
        // Read returns nothing at the first failure, either the open or the query.
        win32::HKEY key = 0;
        if (win32::RegOpenKeyA(root, keyPath.c_str(), &key) != win32::ERROR_SUCCESS)
            return std::nullopt;
        std::array<std::uint8_t, 256> buffer{};
        // size goes in as the buffer's capacity and comes back as the number of bytes written,
        // which cuts the returned string.
        std::uint32_t size = buffer.size();
        const std::int32_t result = win32::RegQueryValueExA(key, name.c_str(), nullptr, type, buffer.data(), &size);
        // The key is closed whether or not the query worked, so opens and closes stay even.
        EXPECT_EQ(win32::RegCloseKey(key), win32::ERROR_SUCCESS);
        // A value longer than 256 bytes fails here with ERROR_MORE_DATA, so Read gives nothing for
        // it.
        if (result != win32::ERROR_SUCCESS)
            return std::nullopt;
        return std::string(buffer.begin(), buffer.begin() + size);
    }

    // Separate temporary roots, so a machine file and a user file are never the same file.
    TempFolder machine{"corvellan-registry-machine"};
    TempFolder user{"corvellan-registry-user"};
    // Points the config variable at the user folder, making that folder the current user's root.
    ScopedEnvironment config{"XDG_CONFIG_HOME", user.Path()};
};

TEST_F(RegistryTest, KeyPathsMapToFilesBelowTheirRoot)
{
    ASSERT_TRUE(WriteFileBytes(machine.Join("Brackwell Games/Corvellan/registry.ini"), "Where=machine\n"));
    ASSERT_TRUE(WriteFileBytes(user.Join("Brackwell Games/Corvellan/registry.ini"), "Where=user\n"));
    // SOFTWAREX/a shows that only a whole SOFTWARE component is dropped, not a name that merely
    // starts with it.
    ASSERT_TRUE(WriteFileBytes(user.Join("SOFTWAREX/a/registry.ini"), "Where=softwarex\n"));
    // b sits directly under the root and is reached as SOFTWARE\b once the prefix is dropped.
    ASSERT_TRUE(WriteFileBytes(user.Join("b/registry.ini"), "Where=b\n"));

    struct Case
    {
        win32::HKEY root;
        const char* keyPath;
        std::optional<std::string> where;
    };
    // Each case gives the expected Where text without its trailing zero. nullopt means the key or
    // the value was not found.
    const Case cases[] = {
        {win32::HKEY_LOCAL_MACHINE, GameRegistryKey, "machine"},
        {win32::HKEY_CURRENT_USER, GameRegistryKey, "user"},
        {win32::HKEY_CURRENT_USER, "software\\Brackwell Games\\Corvellan", "user"},
        {win32::HKEY_CURRENT_USER, "Brackwell Games\\Corvellan", "user"},
        {win32::HKEY_CURRENT_USER, "SOFTWAREX\\a", "softwarex"},
        {win32::HKEY_CURRENT_USER, "SOFTWARE\\b", "b"},
        // Only the leading "SOFTWARE\" goes.
        {win32::HKEY_CURRENT_USER, "SOFTWARE\\SOFTWARE\\b", std::nullopt},
        {win32::HKEY_LOCAL_MACHINE, "SOFTWARE\\b", std::nullopt},
        // A key never climbs out of its root, nor names a folder path itself.
        {win32::HKEY_CURRENT_USER, "SOFTWARE\\a\\..\\b", std::nullopt},
        {win32::HKEY_CURRENT_USER, "SOFTWARE\\Brackwell Games/Corvellan", std::nullopt},
        {win32::HKEY_CURRENT_USER, "SOFTWARE\\\\b", std::nullopt},
        {win32::HKEY_CLASSES_ROOT, GameRegistryKey, std::nullopt},
        {win32::HKEY_USERS, GameRegistryKey, std::nullopt},
        {win32::HKEY_CURRENT_CONFIG, GameRegistryKey, std::nullopt},
    };
    for (const Case& c : cases)
    {
        // The root is printed as a number, since HKEY here is an integer type.
        SCOPED_TRACE(std::string(c.keyPath) + " under " + std::to_string(c.root));
        const auto where = Read(c.root, c.keyPath, "Where");
        // Text comes back with a terminating zero, so "machine" arrives as 8 bytes.
        EXPECT_EQ(where, c.where ? std::optional<std::string>(*c.where + '\0') : std::nullopt);
    }
}

TEST_F(RegistryTest, AMissingFileIsAMissingKey)
{
    // The key starts nonzero so the test can see a failed open clear it to 0.
    win32::HKEY key = 77;
    EXPECT_EQ(win32::RegOpenKeyA(win32::HKEY_CURRENT_USER, GameRegistryKey, &key), win32::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, 0u);
    // The machine root has no file either.
    EXPECT_EQ(win32::RegOpenKeyA(win32::HKEY_LOCAL_MACHINE, GameRegistryKey, &key), win32::ERROR_FILE_NOT_FOUND);
    // Without a usable config variable the user's files are below ~/.config.
    TempFolder home{"corvellan-registry-home"};
    ASSERT_TRUE(WriteFileBytes(home.Join(".config/Brackwell Games/Corvellan/registry.ini"), "Where=home\n"));
    // An unset variable and a relative path ("rel") are both unusable, so both fall back to HOME.
    for (const std::optional<std::string>& value : {std::optional<std::string>(), std::optional<std::string>("rel")})
    {
        ScopedEnvironment noConfig{"XDG_CONFIG_HOME", value};
        ScopedEnvironment homeVariable{"HOME", home.Path()};
        // The lower-case name "where" still finds the file's Where.
        EXPECT_EQ(Read(win32::HKEY_CURRENT_USER, GameRegistryKey, "where"), std::string("home") + '\0');
    }
}

TEST_F(RegistryTest, FileLinesGiveTextValuesByNameInAnyCase)
{
    // The \r of a \r\n ending is not part of the value, so Version gives "205". The last line,
    // Last, has no newline and no "=".
    const std::string file = "; a comment\r\n"
                             "# another\n"
                             "\n"
                             "Version=205\r\n"
                             "InstallPath=/opt/a=b\n"
                             "no equals sign here\n"
                             "Empty=\n"
                             "Language=ru\n"
                             "Title=Ж \xE2\x82\xAC\n"
                             "  Spaced = kept as written\n"
                             "Literal=100% C:\\Games & more; #1 \"q\" 'r'\tend\n"
                             "a;b#c=value\n"
                             "Last";
    ASSERT_TRUE(WriteFileBytes(user.Join("Brackwell Games/Corvellan/registry.ini"), file));

    // Spaces around a name and after the "=" are kept as written, so only "  Spaced " names that
    // value.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"Version", "205"},
        {"VERSION", "205"},
        {"installpath", "/opt/a=b"},
        {"Empty", ""},
        {"Language", "ru"},
        {"Title", "Ж \xE2\x82\xAC"},
        {"  Spaced ", " kept as written"},
        {"Spaced", std::nullopt},
        // Only a leading ";" or "#" and the first "=" mean anything.
        {"Literal", "100% C:\\Games & more; #1 \"q\" 'r'\tend"},
        {"A;B#C", "value"},
        {"; a comment", std::nullopt},
        {"# another", std::nullopt},
        {"no equals sign here", std::nullopt},
        {"Last", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, expected] : cases)
    {
        SCOPED_TRACE(name);
        // type starts at 99 so each found value visibly overwrites it with REG_SZ.
        std::uint32_t type = 99;
        const auto value = Read(win32::HKEY_CURRENT_USER, GameRegistryKey, name, &type);
        EXPECT_EQ(value, expected ? std::optional<std::string>(*expected + '\0') : std::nullopt);
        if (expected)
        {
            EXPECT_EQ(type, win32::REG_SZ);
        }
    }
}

TEST_F(RegistryTest, QueriesHonourTheBufferSize)
{
    ASSERT_TRUE(WriteFileBytes(user.Join("Brackwell Games/Corvellan/registry.ini"), "Name=abc\n"));
    win32::HKEY key = 0;
    ASSERT_EQ(win32::RegOpenKeyA(win32::HKEY_CURRENT_USER, GameRegistryKey, &key), win32::ERROR_SUCCESS);

    // Without a buffer: only the size it needs.
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    // With a null data buffer the call reports only the size it needs: "abc" plus its zero byte is
    // 4.
    EXPECT_EQ(win32::RegQueryValueExA(key, "Name", nullptr, &type, nullptr, &size), win32::ERROR_SUCCESS);
    EXPECT_EQ(type, win32::REG_SZ);
    EXPECT_EQ(size, 4u);

    struct Case
    {
        std::uint32_t bufferSize;
        std::int32_t result;
        std::uint32_t sizeAfter;
        std::string buffer;
    };
    // A buffer of exactly 4 is enough. With 3 or 0 the call fails with ERROR_MORE_DATA and leaves
    // the buffer untouched, yet still reports the size 4 and the type.
    const Case cases[] = {
        {8, win32::ERROR_SUCCESS, 4, std::string("abc\0----", 8)},
        {4, win32::ERROR_SUCCESS, 4, std::string("abc\0----", 8)},
        {3, win32::ERROR_MORE_DATA, 4, "--------"},
        {0, win32::ERROR_MORE_DATA, 4, "--------"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bufferSize);
        // The dashes show which bytes the call wrote.
        std::string buffer = "--------";
        size = c.bufferSize;
        type = 0;
        EXPECT_EQ(
            win32::RegQueryValueExA(key, "name", nullptr, &type, reinterpret_cast<std::uint8_t*>(buffer.data()), &size),
            c.result);
        EXPECT_EQ(size, c.sizeAfter);
        EXPECT_EQ(buffer, c.buffer);
        EXPECT_EQ(type, win32::REG_SZ);
    }

    size = 8;
    std::array<std::uint8_t, 8> buffer{};
    // A missing value is not found even with a null type pointer.
    EXPECT_EQ(win32::RegQueryValueExA(key, "Missing", nullptr, nullptr, buffer.data(), &size),
              win32::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(win32::RegCloseKey(key), win32::ERROR_SUCCESS);
    // A closed key answers nothing and closes once.
    EXPECT_EQ(win32::RegQueryValueExA(key, "Name", nullptr, nullptr, buffer.data(), &size),
              win32::ERROR_INVALID_HANDLE);
    // The second close fails because the key was already closed.
    EXPECT_EQ(win32::RegCloseKey(key), win32::ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, TheValuesAreReadWhenTheKeyOpens)
{
    const std::string file = user.Join("Brackwell Games/Corvellan/registry.ini");
    ASSERT_TRUE(WriteFileBytes(file, "Name=first\n"));
    win32::HKEY key = 0;
    // The values are taken now, so the rewrite below is not seen through this key.
    ASSERT_EQ(win32::RegOpenKeyA(win32::HKEY_CURRENT_USER, GameRegistryKey, &key), win32::ERROR_SUCCESS);
    ASSERT_TRUE(WriteFileBytes(file, "Name=second\n"));
    std::array<char, 16> buffer{};
    std::uint32_t size = buffer.size();
    ASSERT_EQ(
        win32::RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<std::uint8_t*>(buffer.data()), &size),
        win32::ERROR_SUCCESS);
    // The buffer starts zeroed and the value carries its own zero, so the string comparison ends
    // at "first".
    EXPECT_STREQ(buffer.data(), "first");
    win32::RegCloseKey(key);
    // A fresh open reads the file again and sees the rewrite.
    EXPECT_EQ(Read(win32::HKEY_CURRENT_USER, GameRegistryKey, "Name"), std::string("second") + '\0');
}

TEST_F(RegistryTest, InjectedValuesTakeAnyTypeAndBytes)
{
    ASSERT_TRUE(WriteFileBytes(user.Join("Brackwell Games/Corvellan/registry.ini"), "Language=ru\nVersion=1\n"));
    // Four raw bytes with embedded zeros, returned exactly as given.
    const std::string dword("\x05\x00\x00\x00", 4);
    // The injected LANGUAGE replaces the file's Language, since names match without case.
    win32::testing::InjectRegistryValue(win32::HKEY_CURRENT_USER, GameRegistryKey, "LANGUAGE", win32::REG_DWORD, dword);
    // A key with an injected value opens without a file.
    const std::string noZero(300, 'x');
    // Injected under a lower-case software prefix, yet later read through GameRegistryKey, because
    // both map to the same key.
    win32::testing::InjectRegistryValue(win32::HKEY_LOCAL_MACHINE, "software\\Brackwell Games\\Corvellan", "Raw",
                                        win32::REG_SZ, noZero);

    std::uint32_t type = 0;
    // The injected DWORD bytes come back with no zero byte appended.
    EXPECT_EQ(Read(win32::HKEY_CURRENT_USER, GameRegistryKey, "language", &type), dword);
    EXPECT_EQ(type, win32::REG_DWORD);
    EXPECT_EQ(Read(win32::HKEY_CURRENT_USER, GameRegistryKey, "Version", &type), std::string("1") + '\0');
    EXPECT_EQ(type, win32::REG_SZ);
    // 300 bytes do not fit the helper's 256.
    EXPECT_EQ(Read(win32::HKEY_LOCAL_MACHINE, GameRegistryKey, "Raw"), std::nullopt);
    win32::HKEY key = 0;
    // The machine root has no file, yet the key opens because of the injection.
    ASSERT_EQ(win32::RegOpenKeyA(win32::HKEY_LOCAL_MACHINE, GameRegistryKey, &key), win32::ERROR_SUCCESS);
    std::vector<std::uint8_t> buffer(300);
    std::uint32_t size = buffer.size();
    // A buffer of exactly 300 is enough, since nothing is added to the injected bytes.
    ASSERT_EQ(win32::RegQueryValueExA(key, "raw", nullptr, &type, buffer.data(), &size), win32::ERROR_SUCCESS);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), noZero);
    // Version lives only in the user file, so this machine key lacks it.
    EXPECT_EQ(win32::RegQueryValueExA(key, "Version", nullptr, &type, buffer.data(), &size),
              win32::ERROR_FILE_NOT_FOUND);
    win32::RegCloseKey(key);
    // Only the key it was injected into.
    EXPECT_EQ(Read(win32::HKEY_LOCAL_MACHINE, "SOFTWARE\\Brackwell Games", "Raw"), std::nullopt);

    // The machine root is set again after the reset, as in SetUp. Only then is the check that the
    // injections are gone meaningful.
    win32::testing::ResetRegistry();
    win32::testing::SetRegistryMachineRoot(machine.Path());
    // With the injection gone, the file's text value shows again.
    EXPECT_EQ(Read(win32::HKEY_CURRENT_USER, GameRegistryKey, "Language"), std::string("ru") + '\0');
    EXPECT_EQ(Read(win32::HKEY_LOCAL_MACHINE, GameRegistryKey, "Raw"), std::nullopt);
}

TEST_F(RegistryTest, HooksFailCallsAndCountKeysAndQueries)
{
    ASSERT_TRUE(WriteFileBytes(user.Join("Brackwell Games/Corvellan/registry.ini"), "Name=abc\n"));
    EXPECT_EQ(Read(win32::HKEY_CURRENT_USER, GameRegistryKey, "Name"), std::string("abc") + '\0');
    EXPECT_EQ(Read(win32::HKEY_LOCAL_MACHINE, GameRegistryKey, "Name"), std::nullopt); // no file: no open, no query

    // From here on every query fails with error 5, until a later call with 0 lifts it. Opens still
    // succeed.
    win32::testing::FailRegistryCall(win32::testing::RegistryCall::Query, 5);
    win32::HKEY key = 0;
    ASSERT_EQ(win32::RegOpenKeyA(win32::HKEY_CURRENT_USER, GameRegistryKey, &key), win32::ERROR_SUCCESS);
    std::array<std::uint8_t, 16> buffer{};
    std::uint32_t size = buffer.size();
    // The forced code comes back as is, and the query is still recorded by name.
    EXPECT_EQ(win32::RegQueryValueExA(key, "Name", nullptr, nullptr, buffer.data(), &size), 5);
    EXPECT_EQ(win32::RegCloseKey(key), win32::ERROR_SUCCESS);

    // Opens now fail with 1450, and the key is cleared even though it started at 9.
    win32::testing::FailRegistryCall(win32::testing::RegistryCall::Open, 1450);
    key = 9;
    EXPECT_EQ(win32::RegOpenKeyA(win32::HKEY_CURRENT_USER, GameRegistryKey, &key), 1450);
    EXPECT_EQ(key, 0u);

    // Error 0 lifts a failure.
    win32::testing::FailRegistryCall(win32::testing::RegistryCall::Open, 0);
    win32::testing::FailRegistryCall(win32::testing::RegistryCall::Query, 0);
    // With both failures lifted, the open works, but Other is missing from the file.
    EXPECT_EQ(Read(win32::HKEY_CURRENT_USER, GameRegistryKey, "Other"), std::nullopt);

    // The count of 3 opens is the user Read of Name, the explicit open, and the Read of Other. The
    // forced failed open and the machine Read with no file are not counted.
    const win32::testing::RegistryCounts counts = win32::testing::GetRegistryCounts();
    EXPECT_EQ(counts.opens, 3);
    EXPECT_EQ(counts.closes, 3);
    // The failed query of Name is listed, so a query is recorded even when a failure is forced.
    EXPECT_EQ(win32::testing::GetRegistryQueries(), (std::vector<std::string>{"Name", "Name", "Other"}));
}

} // namespace
