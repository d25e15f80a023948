/*
 * Checks the profile manager through TestProfileManager: it loads the profiles found under the
 * user folder along with the profiles.pmf list file, keeps profiles sorted by name, tracks a
 * current profile whose volumes go to a SoundController, and creates, renames and deletes profiles
 * by name, ignoring case. The fixture owns both the controller and the manager. Make replaces the
 * manager, so a second call reloads everything from disk. Files are prepared with the test-side
 * writers and compared byte for byte with their Build output.
 */
#include "content/formats/PackWriter.h"
#include "content/formats/ProfileFileWriter.h"
#include "content/formats/ProfileListWriter.h"
#include "framework/ProfileBase.h"
#include "framework/SoundController.h"
#include "tests/framework/UserFolderTest.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/test_game/TestProfileManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvellan::test
{
namespace
{

using content::PackWriter;
using content::ProfileFileContents;
using content::ProfileFileWriter;
using content::ProfileListRecord;
using content::ProfileListWriter;
using content::RecordFileDamage;
using GameFramework::ProfileBase;
using GameFramework::SoundController;

class ProfileManagerBaseTest : public UserFolderTest
{
protected:
    void SetUp() override
    {
        UserFolderTest::SetUp();
        // The controller starts at volume 1.0 for both channels, which later checks rely on as the
        // value before any profile applies.
        controller = std::make_unique<SoundController>(engine.get(), 1.0f, 1.0f);
    }

    void TearDown() override
    {
        // The manager goes first because it was given the controller's raw pointer.
        manager.reset();
        controller.reset();
        UserFolderTest::TearDown();
    }

    TestProfileManager& Make()
    {
        // The old manager is destroyed before the new one reads the files, so nothing it holds
        // outlives the reload.
        manager.reset();
        manager = std::make_unique<TestProfileManager>(engine.get(), controller.get(), User());
        return *manager;
    }

    std::string ListPath() const { return User() + "/profiles.pmf"; }
    std::string ListFile() const { return ReadFileText(ListPath()).value_or("<missing>"); }

    void PutProfile(const std::string& fileName, const std::u16string& name)
    {
        ProfileFileContents contents;
        contents.name = name;
        ASSERT_TRUE(ProfileFileWriter::WriteTo(ProfilesFolder() + "/" + fileName, contents));
    }

    // Collects display names in the manager's own order.
    static std::vector<std::u16string> Names(const TestProfileManager& profiles)
    {
        std::vector<std::u16string> names;
        for (const auto& profile : profiles.profiles)
            names.push_back(profile->name);
        return names;
    }

    std::unique_ptr<SoundController> controller;
    std::unique_ptr<TestProfileManager> manager;
};

TEST_F(ProfileManagerBaseTest, ProfilesAreKeptInNameOrderWithoutRegardToCase)
{
    TestProfileManager& profiles = Make();
    for (const char16_t* name : {u"bob", u"Alice", u"carl"})
        profiles.CreateProfile(name);
    EXPECT_EQ(Names(profiles), (std::vector<std::u16string>{u"Alice", u"bob", u"carl"}));
    // A second Make reloads from disk and must give the same order.
    EXPECT_EQ(Names(Make()), (std::vector<std::u16string>{u"Alice", u"bob", u"carl"})) << "after a reload";
}

TEST_F(ProfileManagerBaseTest, CreatingAnExistingNameReturnsThatProfileAndWritesNothing)
{
    TestProfileManager& profiles = Make();
    ProfileBase* alice = profiles.CreateProfile(u"Alice");
    const auto before = Listing();
    // "ALICE" matches the existing profile, so the same pointer comes back and no file is written.
    EXPECT_EQ(profiles.CreateProfile(u"ALICE"), alice);
    EXPECT_EQ(profiles.profiles.size(), 1u);
    EXPECT_EQ(Listing(), before);
}

TEST_F(ProfileManagerBaseTest, NewProfileTakesTheControllersVolumesAndIsNotCurrent)
{
    controller->SetMusicVolume(0.3f);
    controller->SetSoundVolume(0.6f);
    TestProfileManager& profiles = Make();
    ProfileBase* profile = profiles.CreateProfile(u"Anna");
    EXPECT_EQ(profiles.currentProfile, nullptr);
    EXPECT_FLOAT_EQ(profile->settings->musicVolume, 0.3f);
    EXPECT_FLOAT_EQ(profile->settings->soundVolume, 0.6f);
    // Creating a profile leaves no current profile, and the list file holds an empty current name
    // and no records.
    EXPECT_EQ(ListFile(), ProfileListWriter::Build(u"", {}));

    // The reload shows the controller's volumes were saved into the new profile's file.
    Make();
    ASSERT_EQ(manager->profiles.size(), 1u);
    EXPECT_FLOAT_EQ(manager->profiles[0]->settings->musicVolume, 0.3f);
    EXPECT_FLOAT_EQ(manager->profiles[0]->settings->soundVolume, 0.6f);
}

TEST_F(ProfileManagerBaseTest, ApplyCurrentProfileSetsTheControllersVolumes)
{
    TestProfileManager& profiles = Make();
    ProfileBase* profile = profiles.CreateProfile(u"Anna");
    profile->settings->musicVolume = 0.25f;
    profile->settings->soundVolume = 0.5f;
    // With no current profile the call leaves the controller at its 1.0 starting volume.
    profiles.ApplyCurrentProfile();
    EXPECT_FLOAT_EQ(controller->GetMusicVolume(), 1.0f) << "no profile is current yet";
    profiles.SetCurrentProfile(profile, false);
    profiles.ApplyCurrentProfile();
    EXPECT_FLOAT_EQ(controller->GetMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(controller->GetSoundVolume(), 0.5f);
}

TEST_F(ProfileManagerBaseTest, DeletingMovesTheCurrentProfileOnAndKeepsTheRecords)
{
    const std::vector<ProfileListRecord> records = {{7, 8, u"kept", 0x3F800000u}};
    PutProfile("alice.prf", u"Alice");
    PutProfile("bob.prf", u"bob");
    ASSERT_TRUE(ProfileListWriter::WriteTo(ListPath(), u"bob", records));
    TestProfileManager& profiles = Make();
    ASSERT_NE(profiles.currentProfile, nullptr);
    EXPECT_EQ(profiles.currentProfile->name, u"bob");

    // Deleting the current profile, matched ignoring case, removes its file and makes the first
    // remaining profile current. The list file is rewritten with that name and the same records.
    profiles.DeleteProfile(u"BOB");
    EXPECT_FALSE(std::filesystem::exists(ProfilesFolder() + "/bob.prf"));
    ASSERT_EQ(profiles.currentProfile, profiles.profiles.at(0).get());
    EXPECT_EQ(profiles.currentProfile->name, u"Alice");
    EXPECT_EQ(ListFile(), ProfileListWriter::Build(u"Alice", records));

    // An unknown name deletes nothing.
    profiles.DeleteProfile(u"nobody");
    EXPECT_EQ(profiles.profiles.size(), 1u);
    profiles.DeleteProfile(u"alice");
    EXPECT_TRUE(profiles.profiles.empty());
    EXPECT_EQ(profiles.currentProfile, nullptr);
    const std::string list = ListFile();
    EXPECT_EQ(list, ProfileListWriter::Build(u"", records));
    EXPECT_EQ(list.substr(13, 3), std::string("\x01\x00\x00", 3));
    // Deleting the last profile clears the current one but leaves the profiles folder.
    EXPECT_TRUE(std::filesystem::exists(ProfilesFolder())) << "only the profiles' own files go";
}

TEST_F(ProfileManagerBaseTest, RenameChangesTheNameAndOrderButNotTheFile)
{
    TestProfileManager& profiles = Make();
    ProfileBase* alice = profiles.CreateProfile(u"Alice");
    profiles.CreateProfile(u"Bob");
    const std::string fileName = alice->GetFileName();

    // Renaming moves "Zoe" after "Bob" in the order but keeps the profile's file name.
    profiles.RenameProfile(u"alice", u"Zoe");
    EXPECT_EQ(Names(profiles), (std::vector<std::u16string>{u"Bob", u"Zoe"}));
    EXPECT_EQ(alice->GetFileName(), fileName);

    const auto before = Listing();
    // Renaming onto an existing name (case ignored), from an empty name or from an unknown name
    // changes nothing and writes nothing.
    profiles.RenameProfile(u"Zoe", u"BOB");
    profiles.RenameProfile(u"", u"Carl");
    profiles.RenameProfile(u"Nobody", u"Dan");
    EXPECT_EQ(Names(profiles), (std::vector<std::u16string>{u"Bob", u"Zoe"}));
    EXPECT_EQ(Listing(), before);
}

TEST_F(ProfileManagerBaseTest, ListFileRecordsComeBackByteForByte)
{
    PutProfile("anna.prf", u"Anna");
    // A signalling NaN's bits must survive the round trip.
    const std::vector<ProfileListRecord> records = {{1, 2, u"first", 0x7F800001u}, {0xFFFFFFFFu, 0, u"", 0x80000000u}};
    const std::string bytes = ProfileListWriter::Build(u"anna", records);
    ASSERT_TRUE(WriteFileBytes(ListPath(), bytes));
    TestProfileManager& profiles = Make();
    ASSERT_NE(profiles.currentProfile, nullptr);
    ASSERT_EQ(profiles.GetEntries().size(), 2u);
    EXPECT_EQ(profiles.GetEntries()[0]->text, u"first");
    // Saving writes the current name as the profile's own "Anna" rather than the list's "anna",
    // while the records come back unchanged.
    profiles.SetCurrentProfile(profiles.currentProfile, true);
    EXPECT_EQ(ListFile(), ProfileListWriter::Build(u"Anna", records));
}

TEST_F(ProfileManagerBaseTest, UnreadableListFileLeavesNoCurrentProfileAndNoRecords)
{
    const std::vector<ProfileListRecord> records = {{1, 2, u"first", 0}, {3, 4, u"second", 0}};
    RecordFileDamage beyond;
    beyond.count = 3;
    RecordFileDamage oldVersion;
    oldVersion.header.version = 99;
    struct Case
    {
        const char* what;
        std::optional<std::string> bytes;
        std::size_t recordsKept;
        const char* reason; // the reader's refusal, logged; null: none
    };
    // A count of 3 with two records and a foreign version are refused and logged. An unknown
    // current name keeps both records but selects no profile. A missing file is not an error.
    const std::vector<Case> cases = {
        {"a record count beyond the bytes", ProfileListWriter::Build(u"Anna", records, beyond), 0, "Failed to read"},
        {"another version", ProfileListWriter::Build(u"Anna", records, oldVersion), 0, "format version (99)"},
        {"an unknown current name", ProfileListWriter::Build(u"Bert", records), 2, nullptr},
        {"no list file", std::nullopt, 0, nullptr},
    };
    PutProfile("anna.prf", u"Anna");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(ListPath());
        std::filesystem::remove(ListPath() + ".damaged");
        if (c.bytes)
        {
            ASSERT_TRUE(WriteFileBytes(ListPath(), *c.bytes));
        }
        // An empty search text counts every level-2 line, so the totals below catch any extra
        // error.
        const int errors = LoggedLines(2, "");
        const int keptLines = LoggedLines(2, "profiles.pmf.damaged");
        TestProfileManager& profiles = Make();
        EXPECT_EQ(profiles.currentProfile, nullptr);
        EXPECT_EQ(profiles.GetEntries().size(), c.recordsKept);
        EXPECT_EQ(profiles.profiles.size(), 1u);
        // A refused list is logged with the reader's reason and kept aside
        // before the next save replaces it.
        if (c.reason != nullptr)
        {
            EXPECT_EQ(LoggedLines(2, c.reason), 1);
            EXPECT_EQ(LoggedLines(2, "profiles.pmf.damaged"), keptLines + 1);
            EXPECT_EQ(ReadFileText(ListPath() + ".damaged"), *c.bytes);
            // The two new lines are the reason and the note naming the ".damaged" copy.
            EXPECT_EQ(LoggedLines(2, ""), errors + 2);
        }
        else
        {
            EXPECT_FALSE(std::filesystem::exists(ListPath() + ".damaged"));
            EXPECT_EQ(LoggedLines(2, ""), errors);
        }
        // Saving and reloading shows the list written after a refusal reads back with Anna
        // current.
        profiles.SetCurrentProfile(profiles.profiles[0].get(), true);
        Make();
        ASSERT_NE(manager->currentProfile, nullptr) << "the next save writes a list that reads back";
        EXPECT_EQ(manager->currentProfile->name, u"Anna");
    }
}

TEST_F(ProfileManagerBaseTest, ProfileFilesThatFailToLoadStayOnDiskUnlisted)
{
    PutProfile("anna.prf", u"Anna");
    RecordFileDamage oldVersion;
    oldVersion.header.version = 103;
    ProfileFileContents contents;
    contents.name = u"Old";
    const std::string old = ProfileFileWriter::Build(contents, oldVersion);
    ASSERT_TRUE(WriteFileBytes(ProfilesFolder() + "/old.prf", old));
    ASSERT_TRUE(WriteFileBytes(ProfilesFolder() + "/notes.txt", "not a profile"));

    TestProfileManager& profiles = Make();
    // Only Anna is listed. The old-version file stays on disk unchanged, and the text file is
    // skipped.
    EXPECT_EQ(Names(profiles), std::vector<std::u16string>{u"Anna"});
    EXPECT_EQ(ReadFileText(ProfilesFolder() + "/old.prf"), old);
    EXPECT_EQ(LoggedLines(2, "format version (103)"), 1);
}

// The stems of these names would make the profiles folder or the per-user
// folder the profile's own, to be deleted with it.
TEST_F(ProfileManagerBaseTest, FilesWhoseNamesGiveNoFolderOfTheirOwnAreLeftOutAndLogged)
{
    struct Case
    {
        const char* fileName;
        const char16_t* name;
        bool listed;
    };
    const std::vector<Case> cases = {
        {".prf", u"One", false},    {"..prf", u"Two", false},    {"...prf", u"Three", false},
        {"....prf", u"Four", true}, {"anna.prf", u"Anna", true},
    };
    for (const Case& c : cases)
        PutProfile(c.fileName, c.name);

    TestProfileManager& profiles = Make();
    EXPECT_EQ(Names(profiles), (std::vector<std::u16string>{u"Anna", u"Four"}));
    for (const Case& c : cases)
    {
        // The logged line holds a backslash, the file name, a closing quote and "is no profile".
        const std::string said = std::string("\\") + c.fileName + "\" is no profile";
        EXPECT_EQ(LoggedLines(2, said), c.listed ? 0 : 1) << c.fileName;
    }
    profiles.DeleteProfile(u"Four");
    profiles.DeleteProfile(u"Anna");
    EXPECT_TRUE(profiles.profiles.empty());
    // Deleting the listed profiles removes their files, while the unlisted files stay.
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(ProfilesFolder() + "/" + c.fileName), !c.listed) << c.fileName;
    EXPECT_EQ(ListFile(), ProfileListWriter::Build(u"", {}));
}

// A per-user folder named relative to the root reaches the packs too.
TEST_F(ProfileManagerBaseTest, PackedProfilesAreListedLikeAnyOther)
{
    ProfileFileContents packed;
    packed.name = u"Packed";
    PackWriter pack;
    // The packed profile sits under user/profiles inside the pack, the path the relative user
    // folder "user" reaches.
    pack.Add("user/profiles/packed.prf", ProfileFileWriter::Build(packed));
    ASSERT_TRUE(pack.WriteTo(folder.Join("packs/profiles.pak")));
    settings.packFolder = "packs";
    controller.reset();
    Start();
    PutProfile("anna.prf", u"Anna");

    // The manager here gets no controller and the relative folder "user", and lists the packed
    // profile alongside the one on disk.
    TestProfileManager profiles(engine.get(), nullptr, "user");
    EXPECT_EQ(Names(profiles), (std::vector<std::u16string>{u"Anna", u"Packed"}));
}

} // namespace
} // namespace corvellan::test
