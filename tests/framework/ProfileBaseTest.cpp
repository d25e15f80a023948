/*
 * Checks ProfileBase through TestProfile: the record file it writes under the profiles folder,
 * reading that file back, file names built from the letters of the display name plus random
 * digits, best-time results, forward-only progress, refusal of damaged files, and deletion limited
 * to the profile's own file and folder. Create builds a new profile from a display name and writes
 * its file. Load builds one from an existing file name. Expected bytes come from
 * ProfileFileWriter::Build, the test-side writer of the same format, so a difference in any field
 * shows up as a byte mismatch.
 */
#include "framework/ProfileBase.h"
#include "content/formats/ProfileFileWriter.h"
#include "engine/core/Error.h"
#include "engine/core/Random.h"
#include "tests/framework/UserFolderTest.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/test_game/TestProfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace corvellan::test
{
namespace
{

using content::ProfileFileContents;
using content::ProfileFileResult;
using content::ProfileFileWriter;
using content::RecordFileDamage;
using GameFramework::LevelResult;

// Builds a LevelResult in the unique_ptr form that AddLevelResult and the results vector hold.
std::unique_ptr<LevelResult> Result(std::uint32_t mode, std::uint32_t stage, std::uint32_t level, float time)
{
    auto result = std::make_unique<LevelResult>();
    result->mode = mode;
    result->stage = stage;
    result->level = level;
    result->time = time;
    return result;
}

class ProfileBaseTest : public UserFolderTest
{
protected:
    std::unique_ptr<TestProfile> Create(const std::u16string& name)
    {
        return std::make_unique<TestProfile>(engine.get(), name, User());
    }

    std::unique_ptr<TestProfile> Load(const std::string& fileName)
    {
        return std::make_unique<TestProfile>(engine.get(), fileName, User());
    }

    // "<missing>" makes an absent file compare unequal to any built content instead of looking
    // like an empty file.
    std::string FileOf(const TestProfile& profile) const
    {
        return ReadFileText(ProfilesFolder() + "/" + profile.GetFileName()).value_or("<missing>");
    }
};

TEST_F(ProfileBaseTest, FileHoldsTheRecordByteForByteAndReadsBackWhole)
{
    auto profile = Create(u"Anna Lee");
    profile->mode = 1;
    profile->gameCounter = 2;
    profile->score = 1234;
    profile->nextStage = 1;
    profile->nextLevel = 3;
    profile->results.push_back(Result(0, 0, 1, 30.5f));
    profile->results.push_back(Result(1, 1, 2, 12.25f));
    profile->gameInProgress = true;
    profile->settings->soundVolume = 0.7f;
    profile->settings->musicVolume = 0.3f;
    // This call sets reached stage 1, level 2 and the end flag, which appear as reachedStage,
    // reachedLevel and reachedEnd = 1 in the expected contents.
    profile->UpdateReachedLevel(1, 2, true);

    ProfileFileContents expected;
    expected.name = u"Anna Lee";
    expected.mode = 1;
    expected.gameCounter = 2;
    expected.score = 1234;
    expected.nextStage = 1;
    expected.nextLevel = 3;
    expected.reachedStage = 1;
    expected.reachedLevel = 2;
    expected.reachedEnd = 1;
    expected.results = {{0, 0, 1, 30.5f}, {1, 1, 2, 12.25f}};
    expected.gameInProgress = 1;
    expected.musicVolume = 0.3f;
    expected.soundVolume = 0.7f;
    // The four 1 bytes of gameBytes end the file, as checked below.
    expected.gameBytes = {1, 1, 1, 1};
    const std::string bytes = FileOf(*profile);
    EXPECT_EQ(bytes, ProfileFileWriter::Build(expected));
    // The name's count is characters + 1, with the terminating 0 stored.
    ASSERT_GT(bytes.size(), 14u + 18u);
    // The 8 characters of "Anna Lee" plus 1 give the 9 at offset 13. The size check above keeps
    // offset 13 and the last four bytes within the string.
    EXPECT_EQ(bytes[13], 9);
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string(4, '\x01'));

    const auto loaded = Load(profile->GetFileName());
    EXPECT_EQ(loaded->name, u"Anna Lee");
    EXPECT_EQ(loaded->mode, 1u);
    EXPECT_EQ(loaded->gameCounter, 2u);
    EXPECT_EQ(loaded->score, 1234u);
    EXPECT_EQ(loaded->nextStage, 1u);
    EXPECT_EQ(loaded->nextLevel, 3u);
    EXPECT_EQ(loaded->GetReachedStage(), 1u);
    EXPECT_EQ(loaded->GetReachedLevel(), 2u);
    EXPECT_TRUE(loaded->GetReachedEnd());
    ASSERT_EQ(loaded->results.size(), 2u);
    EXPECT_EQ(loaded->results[1]->stage, 1u);
    EXPECT_EQ(loaded->results[1]->level, 2u);
    EXPECT_FLOAT_EQ(loaded->results[1]->time, 12.25f);
    // Total time is the sum of the stored results: 30.5 + 12.25 = 42.75.
    EXPECT_FLOAT_EQ(loaded->GetTotalTime(), 30.5f + 12.25f);
    EXPECT_TRUE(loaded->gameInProgress);
    EXPECT_FLOAT_EQ(loaded->settings->musicVolume, 0.3f);
    EXPECT_FLOAT_EQ(loaded->settings->soundVolume, 0.7f);
    EXPECT_EQ(loaded->GetPath(), profile->GetPath());
    // Comparing the file after Load with the bytes saved before shows that loading leaves the file
    // untouched.
    EXPECT_EQ(ReadFileText(ProfilesFolder() + "/" + profile->GetFileName()).value_or(""), bytes)
        << "loading writes nothing";
}

TEST_F(ProfileBaseTest, NewProfileHasTheDefaultsAndAFileNameFromItsLetters)
{
    struct Case
    {
        std::u16string name;
        std::u16string shown;
        std::string pattern;
    };
    // The name is trimmed for display. The file stem is its lowercase ASCII letters, an underscore
    // and digits filling it to 16 characters: "annalee" 7 + 1 + 8, "bob" 3 + 1 + 12, "rd" 2 + 1 +
    // 13, and a name with no ASCII letters 0 + 1 + 15.
    const std::vector<Case> cases = {
        {u"Anna Lee", u"Anna Lee", "annalee_[0-9]{8}\\.prf"},
        {u"  Bob  ", u"Bob", "bob_[0-9]{12}\\.prf"},
        {u"\u0410\u043D\u043D\u0430", u"\u0410\u043D\u043D\u0430", "_[0-9]{15}\\.prf"},
        {u"R2-D2 3000", u"R2-D2 3000", "rd_[0-9]{13}\\.prf"},
    };
    for (const Case& c : cases)
    {
        const auto profile = Create(c.name);
        SCOPED_TRACE(profile->GetFileName());
        EXPECT_EQ(profile->name, c.shown);
        EXPECT_TRUE(std::regex_match(profile->GetFileName(), std::regex(c.pattern)));
        EXPECT_TRUE(std::filesystem::exists(ProfilesFolder() + "/" + profile->GetFileName()));
        std::string stem = profile->GetFileName();
        // Dropping the 4 characters of ".prf" gives the stem, which GetPath joins to the user
        // folder with backslashes.
        stem.resize(stem.size() - 4);
        EXPECT_EQ(profile->GetPath(), User() + "\\profiles\\" + stem);
        // A new profile starts at a game counter of 3, zero score, mode 0 and full volumes.
        EXPECT_EQ(profile->gameCounter, 3u);
        EXPECT_EQ(profile->score, 0u);
        EXPECT_EQ(profile->mode, 0u);
        EXPECT_FALSE(profile->gameInProgress);
        EXPECT_FLOAT_EQ(profile->settings->soundVolume, 1.0f);
        EXPECT_FLOAT_EQ(profile->settings->musicVolume, 1.0f);
    }
}

TEST_F(ProfileBaseTest, ProfilesWithTheSameLettersNeverShareOrOverwriteAFile)
{
    // Fifteen letters or more leave the name without digits; fourteen give
    // only ten names.
    const auto first = Create(u"Christopher Johnson");
    // The first profile's bytes are kept so the test can show that neither the second profile nor
    // a later deletion alters them.
    const std::string firstBytes = FileOf(*first);
    const auto second = Create(u"Christopher-Johnson");
    // "christopherjohnson" has 18 letters and so is used alone. The second profile's letters clash
    // with it, so it falls back to 10 letters, an underscore and 5 digits, 16 characters in all.
    EXPECT_EQ(first->GetFileName(), "christopherjohnson.prf");
    EXPECT_TRUE(std::regex_match(second->GetFileName(), std::regex("christophe_[0-9]{5}\\.prf")))
        << second->GetFileName();
    EXPECT_EQ(FileOf(*first), firstBytes);

    std::vector<std::unique_ptr<TestProfile>> same;
    std::set<std::string> names;
    // "abcdefghijklmn" has 14 letters, leaving room for one digit and so ten names. Eleven
    // profiles force at least one onto another form of name.
    for (int index = 0; index < 11; ++index)
    {
        same.push_back(Create(u"Abcdefg Hijklmn " + std::u16string(1, static_cast<char16_t>(u'0' + index))));
        names.insert(same.back()->GetFileName());
    }
    EXPECT_EQ(names.size(), same.size());
    for (const auto& profile : same)
    {
        const auto loaded = Load(profile->GetFileName());
        // Reloading each file and matching the name shows that no later profile saved over an
        // earlier one.
        EXPECT_EQ(loaded->name, profile->name) << profile->GetFileName() << " was written over";
    }
    // Deleting one leaves the other's file.
    second->DeleteFiles();
    EXPECT_EQ(FileOf(*first), firstBytes);
}

TEST_F(ProfileBaseTest, WhenEveryFileNameIsTakenTheProfileStaysInMemoryOnly)
{
    // The generator replayed: the letters alone, then ten letters and five
    // digits for every other try, all of them already on disk.
    constexpr std::uint32_t seed = 4242;
    // Seeding before writing lets the loop draw the same digits the name generator will draw after
    // the same seed below.
    OrvaneEngine::SeedRandom(seed);
    ASSERT_TRUE(WriteFileBytes(ProfilesFolder() + "/christopherjohnson.prf", "taken"));
    // Attempts 1 to 1023 plus the letters-only name make 1024 names, each written to disk
    // beforehand as "taken".
    for (int attempt = 1; attempt < 1024; ++attempt)
    {
        std::string name = "christophe_";
        while (name.size() < 16)
            name.push_back(static_cast<char>(OrvaneEngine::RandomInt('0', '9')));
        ASSERT_TRUE(WriteFileBytes(ProfilesFolder() + "/" + name + ".prf", "taken"));
    }
    const auto before = Listing();
    const int errors = LoggedLines(2, "Christopher Johnson");

    // Reseeding replays the sequence so every name the generator tries is already taken.
    OrvaneEngine::SeedRandom(seed);
    const auto profile = Create(u"Christopher Johnson");
    // An empty file name marks a profile that has no file. One more level-2 line naming the
    // profile is logged.
    EXPECT_EQ(profile->GetFileName(), "");
    EXPECT_EQ(profile->name, u"Christopher Johnson");
    EXPECT_EQ(LoggedLines(2, "Christopher Johnson"), errors + 1);
    // Renaming, adding a result and deleting all run on the file-less profile, and the unchanged
    // listing shows none of them touched disk.
    profile->Rename(u"Christopher Johnson Jr");
    profile->AddLevelResult(Result(0, 0, 0, 1.0f));
    profile->DeleteFiles();
    EXPECT_EQ(Listing(), before) << "nothing was written over or deleted";
}

TEST_F(ProfileBaseTest, AddLevelResultKeepsTheBestTimeAndSavesEveryTime)
{
    struct Case
    {
        std::optional<ProfileFileResult> stored;
        ProfileFileResult added;
        std::vector<float> times;
        float total;
    };
    // A result repeated for the same mode, stage and level keeps only the lower time, yet the
    // total counts every added time. Slower 40 keeps 30 with total 70, faster 20 replaces it with
    // total 50, and a different mode adds a second result.
    const std::vector<Case> cases = {
        {std::nullopt, {0, 0, 2, 30.0f}, {30.0f}, 30.0f},
        {ProfileFileResult{0, 0, 2, 30.0f}, {0, 0, 2, 40.0f}, {30.0f}, 70.0f},
        {ProfileFileResult{0, 0, 2, 30.0f}, {0, 0, 2, 20.0f}, {20.0f}, 50.0f},
        {ProfileFileResult{0, 0, 2, 30.0f}, {1, 0, 2, 40.0f}, {30.0f, 40.0f}, 70.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.times.size());
        const auto profile = Create(u"Player");
        if (c.stored)
            profile->AddLevelResult(Result(c.stored->mode, c.stored->stage, c.stored->level, c.stored->time));
        // The open count is taken just before the add. It must grow even when a slower time leaves
        // the results unchanged.
        const std::uint32_t opened = win32::testing::GetFileOpenCount();
        profile->AddLevelResult(Result(c.added.mode, c.added.stage, c.added.level, c.added.time));
        EXPECT_GT(win32::testing::GetFileOpenCount(), opened) << "not saved";

        ASSERT_EQ(profile->results.size(), c.times.size());
        for (std::size_t index = 0; index < c.times.size(); ++index)
            EXPECT_FLOAT_EQ(profile->results[index]->time, c.times[index]);
        EXPECT_FLOAT_EQ(profile->GetTotalTime(), c.total);
        // Reloading shows the kept time reached the file, not only memory.
        const auto loaded = Load(profile->GetFileName());
        ASSERT_EQ(loaded->results.size(), c.times.size());
        EXPECT_FLOAT_EQ(loaded->results[0]->time, c.times[0]);
        profile->DeleteFiles();
    }
}

TEST_F(ProfileBaseTest, FindLevelResultLooksInTheCurrentModeOnly)
{
    const auto profile = Create(u"Player");
    // The two results differ only in mode, so each lookup below can return only the one matching
    // profile->mode.
    profile->AddLevelResult(Result(1, 0, 2, 10.0f));
    profile->AddLevelResult(Result(0, 0, 2, 20.0f));
    profile->mode = 1;
    ASSERT_NE(profile->FindLevelResult(0, 2), nullptr);
    EXPECT_FLOAT_EQ(profile->FindLevelResult(0, 2)->time, 10.0f);
    // No result exists for level 1 in mode 1, so the lookup returns nullptr.
    EXPECT_EQ(profile->FindLevelResult(0, 1), nullptr);
    profile->mode = 0;
    EXPECT_FLOAT_EQ(profile->FindLevelResult(0, 2)->time, 20.0f);
}

TEST_F(ProfileBaseTest, ReachedLevelOnlyMovesForward)
{
    struct Case
    {
        std::uint32_t stage;
        std::uint32_t level;
        bool last;
        std::uint32_t reachedStage;
        std::uint32_t reachedLevel;
        bool reachedEnd;
        bool saved;
    };
    // A later level or stage advances. The same position with last set only raises the end flag.
    // The same position without it, or any earlier position even with last set, changes nothing
    // and writes nothing.
    const std::vector<Case> cases = {
        {1, 3, false, 1, 3, false, true},  {2, 0, false, 2, 0, false, true}, {1, 2, true, 1, 2, true, true},
        {1, 2, false, 1, 2, false, false}, {0, 9, true, 1, 2, false, false}, {1, 1, true, 1, 2, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.stage) + "," + std::to_string(c.level) + "," + std::to_string(c.last));
        const auto profile = Create(u"Player");
        // Every case starts from reached (1,2) without the end flag, and the file bytes and open
        // count are taken after that first save.
        profile->UpdateReachedLevel(1, 2, false);
        const std::string before = FileOf(*profile);
        const std::uint32_t opened = win32::testing::GetFileOpenCount();
        profile->UpdateReachedLevel(c.stage, c.level, c.last);
        EXPECT_EQ(profile->GetReachedStage(), c.reachedStage);
        EXPECT_EQ(profile->GetReachedLevel(), c.reachedLevel);
        EXPECT_EQ(profile->GetReachedEnd(), c.reachedEnd);
        // A save is detected both by a new file open and by changed bytes, and the two must agree
        // with the case.
        EXPECT_EQ(win32::testing::GetFileOpenCount() > opened, c.saved);
        EXPECT_EQ(FileOf(*profile) != before, c.saved);
        profile->DeleteFiles();
    }
}

TEST_F(ProfileBaseTest, DamagedFilesAreLoggedAndRejectedWithAnEmptyError)
{
    ProfileFileContents contents;
    contents.name = u"Anna Lee";
    contents.results = {{0, 0, 0, 10.0f}, {0, 0, 1, 20.0f}, {0, 0, 2, 30.0f}};
    const std::string whole = ProfileFileWriter::Build(contents);
    // Name 19 bytes, seven numbers and the flag 29, the count 4.
    constexpr std::size_t resultsStart = 19 + 29 + 4;
    ProfileFileContents noResults = contents;
    noResults.results.clear();

    RecordFileDamage oldVersion;
    oldVersion.header.version = 103;
    RecordFileDamage sizeOver;
    sizeOver.header.sizeField = static_cast<std::uint32_t>(whole.size() + 1);
    RecordFileDamage cut;
    // Keeping 20 bytes past that start ends the body inside the three results.
    cut.keepBodyBytes = resultsStart + 20;
    RecordFileDamage hugeCount;
    // The count claims 0xFFFFFFFF results while the body holds none.
    hugeCount.count = 0xFFFFFFFFu;

    struct Case
    {
        const char* what;
        std::string bytes;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"version 103", ProfileFileWriter::Build(contents, oldVersion), "format version (103), current is 104"},
        {"size field one over", ProfileFileWriter::Build(contents, sizeOver), "file format"},
        {"cut inside the results", ProfileFileWriter::Build(contents, cut), "Failed to read"},
        {"a count of 0xFFFFFFFF", ProfileFileWriter::Build(noResults, hugeCount), "Failed to read"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFileBytes(ProfilesFolder() + "/bad.prf", c.bytes));
        const int before = LoggedLines(2, c.logged);
        try
        {
            Load("bad.prf");
            ADD_FAILURE() << "loaded";
        }
        catch (const OrvaneEngine::FileError&)
        {
            ADD_FAILURE() << "the file's own error came through";
        }
        catch (const OrvaneEngine::Error& error)
        {
            EXPECT_EQ(error.GetText(), "");
        }
        // Exactly one level-2 line carries the reason, and the damaged file stays as written.
        EXPECT_EQ(LoggedLines(2, c.logged), before + 1);
        EXPECT_EQ(ReadFileText(ProfilesFolder() + "/bad.prf"), c.bytes) << "the file stays as it was";
    }
}

TEST_F(ProfileBaseTest, DeleteFilesTakesTheFileAndTheProfilesOwnFolderOnly)
{
    const auto profile = Create(u"Anna Lee");
    const auto other = Create(u"Bob");
    // Characters 0 to 15 of the file name are its 16-character stem, so this writes into the
    // profile's own folder.
    ASSERT_TRUE(WriteFileBytes(ProfilesFolder() + "/" + profile->GetFileName().substr(0, 16) + "/shot.tga", "x"));
    profile->DeleteFiles();
    EXPECT_FALSE(std::filesystem::exists(ProfilesFolder() + "/" + profile->GetFileName()));
    EXPECT_FALSE(std::filesystem::exists(ProfilesFolder() + "/" + profile->GetFileName().substr(0, 16)));
    EXPECT_TRUE(std::filesystem::exists(ProfilesFolder() + "/" + other->GetFileName()));

    // A file named ".prf" has no folder of its own.
    ProfileFileContents contents;
    contents.name = u"Nobody";
    ASSERT_TRUE(ProfileFileWriter::WriteTo(ProfilesFolder() + "/.prf", contents));
    // The stem of ".prf" is empty, so deletion must remove only the file and leave the profiles
    // folder and the other profile in place.
    const auto nameless = Load(".prf");
    nameless->DeleteFiles();
    EXPECT_FALSE(std::filesystem::exists(ProfilesFolder() + "/.prf"));
    EXPECT_TRUE(std::filesystem::exists(ProfilesFolder() + "/" + other->GetFileName()));
}

// Whatever its file is called, a deleted profile takes its file and its own
// folder with it, never the folders around them nor what a link in its
// folder points to.
TEST_F(ProfileBaseTest, DeletingAProfileTakesItsOwnFileAndFolderAndNothingElse)
{
    enum class Own
    {
        None,          // the stem names no folder of the profile's own
        Folder,        // a folder holding a file and links to what lies outside
        LinkToOutside, // the folder's name taken by a link
    };
    struct Case
    {
        const char* fileName;
        const char* ownFolder;
        Own own;
    };
    // Stems "..", "." and the empty stem would name the parent folder, the folder itself or
    // nothing, so they get no own folder. "..." is an ordinary name.
    const std::vector<Case> cases = {
        {"...prf", nullptr, Own::None},
        {"..prf", nullptr, Own::None},
        {".prf", nullptr, Own::None},
        {"....prf", "...", Own::Folder},
        {"anna_1234.prf", "anna_1234", Own::Folder},
        {"bert.prf", "bert", Own::LinkToOutside},
    };
    const std::string outside = folder.Join("outside");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fileName);
        // Each case rebuilds the user folder with neighbouring files that deletion must leave
        // alone.
        std::filesystem::remove_all(User());
        for (const char* name : {"profiles/other.prf", "profiles/other/shot.tga", "profiles.pmf", "high_scores.hsf",
                                 "Corvellan.ini", "Corvellan.html"})
        {
            ASSERT_TRUE(WriteFileBytes(User() + "/" + name, name));
        }
        ASSERT_TRUE(WriteFileBytes(outside + "/keep.txt", "keep"));
        ProfileFileContents contents;
        contents.name = u"Dots";
        ASSERT_TRUE(ProfileFileWriter::WriteTo(ProfilesFolder() + "/" + c.fileName, contents));
        // The expected listing is taken before the own folder is made, so everything under it must
        // be gone afterwards along with the file.
        auto expected = Listing();
        expected.erase(ProfilesFolder() + "/" + c.fileName);
        const std::string own = ProfilesFolder() + "/" + (c.ownFolder ? c.ownFolder : "");
        if (c.own == Own::Folder)
        {
            ASSERT_TRUE(WriteFileBytes(own + "/shot.tga", "x"));
            // The links inside the own folder point outside. Deletion must remove the links, not
            // what they point to.
            std::filesystem::create_directory_symlink(outside, own + "/folder-link");
            std::filesystem::create_symlink(outside + "/keep.txt", own + "/file-link");
        }
        else if (c.own == Own::LinkToOutside)
        {
            std::filesystem::create_directory_symlink(outside, own);
        }

        Load(c.fileName)->DeleteFiles();
        EXPECT_EQ(Listing(), expected);
        EXPECT_FALSE(std::filesystem::exists(ProfilesFolder() + "/" + c.fileName));
        if (c.own != Own::None)
        {
            // symlink_status checks the path itself, so a link left behind counts as present even
            // when it points elsewhere.
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(own)));
        }
        EXPECT_EQ(ReadFileText(outside + "/keep.txt"), "keep");
    }
}

TEST_F(ProfileBaseTest, RenameKeepsTheFileNameAndSaves)
{
    const auto profile = Create(u"Anna Lee");
    const std::string fileName = profile->GetFileName();
    // The new name is trimmed, the file name stays, and the reload below shows Rename saved.
    profile->Rename(u"  Anna Smith ");
    EXPECT_EQ(profile->name, u"Anna Smith");
    EXPECT_EQ(profile->GetFileName(), fileName);
    EXPECT_EQ(Load(fileName)->name, u"Anna Smith");
}

} // namespace
} // namespace corvellan::test
