/*
 * Tests of FileManager and the path helpers, run in a fresh temporary root where packs built with
 * PackWriter go into a Data folder and loose files go beside it. A FileManager is built over that
 * root only after the packs are written, since its construction log already names the packs it
 * found. The tests cover several behaviours: opens prefer a loose disk file over a pack entry, and
 * disk changes show at the next open. They also cover pack and disk name matching, writing,
 * damaged packs, the shape of FindFiles and FindDiskFiles listings, app-data folder resolution and
 * the paths DeletePath refuses. Test hooks count file opens, record deletes instead of doing them
 * and set the account's home folder, and ResetShell puts them back.
 */
#include "engine/core/FileManager.h"
#include "content/formats/PackWriter.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileTextual.h"
#include "engine/core/MessageManager.h"
#include "engine/core/PathFunctions.h"
#include "engine/core/StringFunctions.h"
#include "platform/win32/testing/CFileHooks.h"
#include "platform/win32/testing/ShellHooks.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/ScopedEnvironment.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace OrvaneEngine
{
namespace
{

using corvellan::content::PackDamage;
using corvellan::content::PackWriter;
using corvellan::test::ReadFileText;
using corvellan::test::ScopedEnvironment;
using corvellan::test::TempFolder;
using corvellan::test::WriteFileBytes;

// Sizes a buffer from GetSize and fills it with one Read from the current position, so it is meant
// for files that were just opened.
std::string ReadAll(FileBinary& file)
{
    std::string bytes(file.GetSize(), '\0');
    file.Read(bytes.data(), file.GetSize());
    return bytes;
}

class FileManagerTest : public ::testing::Test
{
protected:
    // The pack goes to Data/name under the root, built with the given damage. A failed write ends
    // only this helper, not the calling test, as usual for fatal Google Test assertions in a void
    // helper.
    void AddPack(const std::string& name, const PackWriter& pack, const PackDamage& damage = {})
    {
        ASSERT_TRUE(WriteFileBytes(root.Join("Data/" + name), pack.Build(damage)));
    }

    // The third argument names the pack folder under the root. Every test writes its packs before
    // calling this, because the construction log already lists the packs.
    std::unique_ptr<FileManager> Manager() { return std::make_unique<FileManager>(&log, root.Path(), "Data"); }

    // Passing false opens for reading (true is used for writing). The file closes when the
    // returned pointer goes out of scope here.
    std::string Read(FileManager& files, const std::string& name)
    {
        auto file = files.Open(name, false);
        return ReadAll(*file);
    }

    // Collects every logged text in order. The count is signed, so the index is too, and it is
    // cast for GetMessage.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (std::int32_t index = 0; index < log.GetMessageCount(); ++index)
            texts.push_back(log.GetMessage(static_cast<std::uint32_t>(index)).text);
        return texts;
    }

    TempFolder root;
    MessageManager log{"Test", false, false, "", ""};
};

// A loose file and a pack entry share one name, and the loose one must win while it exists.
TEST_F(FileManagerTest, LooseFilesComeFirstThenThePacks)
{
    PackWriter pack;
    pack.Add("data\\ui\\x.ini", "packed");
    AddPack("pack0.pak", pack);
    // Written under lowercase data while the pack folder is Data, so the loose tree and the pack
    // folder are separate folders.
    ASSERT_TRUE(WriteFileBytes(root.Join("data/ui/x.ini"), "loose"));
    auto files = Manager();
    // Building the manager logs exactly these three lines. The pack path is the root joined with
    // backslashes.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Initialization of File Manager...\n",
                                                    "...Pack file " + root.Path() + "\\Data\\pack0.pak found...\n",
                                                    "......It contains 1 files...\n"}));

    EXPECT_EQ(Read(*files, "data\\ui\\x.ini"), "loose");
    std::filesystem::remove(root.Join("data/ui/x.ini"));
    // With the loose file gone the name still exists, because the pack holds it.
    EXPECT_TRUE(files->Exists("data\\ui\\x.ini"));
    // A packed file comes out of memory and carries the path it would have on disk.
    const std::uint32_t opens = win32::testing::GetFileOpenCount();
    auto file = files->Open("data\\ui\\x.ini", false);
    // An unchanged open count shows that no disk file was opened for the packed entry.
    EXPECT_EQ(win32::testing::GetFileOpenCount(), opens);
    EXPECT_EQ(file->GetName(), root.Path() + "\\data\\ui\\x.ini");
    EXPECT_EQ(ReadAll(*file), "packed");
    file.reset();
    // The copy needs the pack no more.
    files.reset();
}

// Folder listings may be kept between opens; whatever happens on disk between
// two opens must show at the second, whether the folders were changed long
// ago (a kept listing is trusted) or a moment before (a change in the same
// timestamp tick leaves the folder's time as it was).
TEST_F(FileManagerTest, DiskChangesShowAtTheNextOpen)
{
    // Each change either makes a loose file appear under text/ui, so the result goes from packed
    // to loose, or makes it disappear, so it goes from loose to packed.
    enum class Change
    {
        Create,
        CreateWithFolders,
        Remove,
        RenameAway,
        RenameHere,
    };
    // Opened names and disk names differ in case across rows, so each change is also checked
    // through case-insensitive matching.
    const struct
    {
        Change change;
        const char* opened;   // the name given to Open
        const char* diskName; // the loose file's name under text/ui
        const char* before;
        const char* after;
    } cases[] = {
        {Change::Create, "text\\ui\\x.ini", "x.ini", "packed", "loose"},
        {Change::Create, "TEXT\\UI\\X.INI", "x.ini", "packed", "loose"},
        {Change::Create, "text\\ui\\x.ini", "X.Ini", "packed", "loose"},
        {Change::CreateWithFolders, "text\\ui\\x.ini", "x.ini", "packed", "loose"},
        {Change::CreateWithFolders, "Text\\UI\\x.ini", "x.ini", "packed", "loose"},
        {Change::Remove, "text\\ui\\x.ini", "x.ini", "loose", "packed"},
        {Change::Remove, "Text\\Ui\\X.ini", "x.ini", "loose", "packed"},
        {Change::RenameAway, "text\\ui\\x.ini", "x.ini", "loose", "packed"},
        {Change::RenameAway, "TEXT\\ui\\x.INI", "X.INI", "loose", "packed"},
        {Change::RenameHere, "text\\ui\\x.ini", "x.ini", "packed", "loose"},
        {Change::RenameHere, "text\\UI\\X.INI", "x.ini", "packed", "loose"},
    };
    PackWriter pack;
    pack.Add("text\\ui\\x.ini", "packed");
    AddPack("pack0.pak", pack);
    // One manager serves every round, so anything it keeps from one round is still there in the
    // next.
    auto files = Manager();
    // Not under data: the pack folder Data would come first among the
    // folders that match DATA without regard to case.
    const std::string folder = root.Join("text/ui");
    // Folder times: as the changes leave them; an hour back, so that kept
    // listings are trusted; or an hour ahead and put back after the change,
    // as a change in the same timestamp tick leaves them.
    enum class Times
    {
        // The enum's value is printed in each failure label, where 0, 1 and 2 stand for these
        // three in order.
        AsTheyCome,
        LongAgo,
        SameTick,
    };
    // The three levels whose times are set, from the root down to the folder that holds the file.
    const auto levels = [&] { return std::vector<std::string>{root.Path(), root.Join("text"), folder}; };
    // Levels that do not exist yet are skipped, such as text after remove_all when the
    // create-with-folders case runs.
    const auto setTimes = [&](std::filesystem::file_time_type time) {
        for (const std::string& level : levels())
        {
            if (std::filesystem::exists(level))
                std::filesystem::last_write_time(level, time);
        }
    };
    // Three time settings times eleven cases gives 33 rounds.
    for (const Times times : {Times::AsTheyCome, Times::LongAgo, Times::SameTick})
    {
        for (const auto& c : cases)
        {
            const std::string where = std::string(c.opened) + " times " + std::to_string(static_cast<int>(times));
            // Each round starts with no text tree left by the round before.
            std::filesystem::remove_all(root.Join("text"));
            // The remove case starts with a file, and a rename away too; a
            // create starts without the folders, a rename here beside them.
            if (c.change == Change::Create || c.change == Change::CreateWithFolders)
                ASSERT_TRUE(WriteFileBytes(root.Join("elsewhere.txt"), "x"));
            else if (c.change == Change::RenameHere)
                ASSERT_TRUE(WriteFileBytes(folder + "/other.ini", "loose"));
            else
                ASSERT_TRUE(WriteFileBytes(folder + "/" + c.diskName, "loose"));
            // The create case makes its folders, whose times cannot be set
            // before they exist.
            if (c.change == Change::Create)
                std::filesystem::create_directories(folder);
            // Taken once, so the setting after the change writes exactly the same hour-ahead time
            // as before it, and the folder times look untouched.
            const auto now = std::filesystem::file_time_type::clock::now();
            if (times == Times::LongAgo)
                setTimes(now - std::chrono::hours(1));
            else if (times == Times::SameTick)
                setTimes(now + std::chrono::hours(1));
            // Read twice before the change, so the second read can use whatever the first one
            // kept.
            EXPECT_EQ(Read(*files, c.opened), c.before) << where;
            EXPECT_EQ(Read(*files, c.opened), c.before) << where;

            switch (c.change)
            {
            case Change::Create:
            case Change::CreateWithFolders:
                ASSERT_TRUE(WriteFileBytes(folder + "/" + c.diskName, "loose"));
                break;
            case Change::Remove:
                std::filesystem::remove(folder + "/" + c.diskName);
                break;
            case Change::RenameAway:
                std::filesystem::rename(folder + "/" + c.diskName, folder + "/other.ini");
                break;
            case Change::RenameHere:
                std::filesystem::rename(folder + "/other.ini", folder + "/" + c.diskName);
                break;
            }
            // Putting back the same future time hides the change from any check on folder times.
            if (times == Times::SameTick)
                setTimes(now + std::chrono::hours(1));
            EXPECT_EQ(Read(*files, c.opened), c.after) << where;
            // True in every case, since the name resolves either to the loose file or to the pack
            // entry.
            EXPECT_EQ(files->Exists(c.opened), true) << where;
            // After a rename away, the loose bytes are still reachable under their new name, given
            // here in another case.
            if (c.change == Change::RenameAway)
            {
                EXPECT_EQ(Read(*files, "text\\ui\\OTHER.ini"), "loose") << where;
            }
        }
    }
}

// What a path leads to can change above the folder that holds the file: a
// folder on the way replaced by another, or a level that is a link whose
// target, or a folder above its target, is replaced. The loose file that
// the new folders hold must show at the next open, and go again when it
// goes, with every folder dated an hour back so that no folder time gives
// the change away.
TEST_F(FileManagerTest, FoldersReplacedOnTheWayShowAtTheNextOpen)
{
    PackWriter pack;
    pack.Add("text\\ui\\x.ini", "packed");
    AddPack("pack0.pak", pack);
    auto files = Manager();
    // Dates every real folder an hour back, including the root, which the iterator does not yield.
    // Links are skipped because is_directory follows them, and their targets are dated when they
    // are reached as real folders.
    const auto longAgo = [&] {
        const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root.Path()))
        {
            if (entry.is_directory() && !entry.is_symlink())
                std::filesystem::last_write_time(entry.path(), past);
        }
        std::filesystem::last_write_time(root.Path(), past);
    };
    // A tree with text/ui, as a folder or behind a link, that holds a loose
    // x.ini or not.
    const auto tree = [&](const std::string& at, bool loose) {
        // Makes the ui folder under "at" and puts in it either x.ini, or other.ini so that the
        // folder is not empty.
        std::filesystem::create_directories(root.Join(at + "/ui"));
        ASSERT_TRUE(WriteFileBytes(root.Join(at + "/ui/" + (loose ? "x.ini" : "other.ini")), "loose"));
    };
    // Moves the folder at "from" away, as it is, and the one at "to" into
    // its place: nothing changes inside the folders themselves.
    const auto swap = [&](const std::string& from, const std::string& to) {
        // The old folder stays as name.old, so only the path leading to it changes and its own
        // contents do not.
        std::filesystem::rename(root.Join(from), root.Join(from + ".old"));
        std::filesystem::rename(root.Join(to), root.Join(from));
    };
    // Each row names which level on the way to text/ui gets replaced, with or without text being a
    // link to real/deep.
    const struct
    {
        const char* name;
        // The tree before, with text (a folder, or a link to there) holding no x.ini.
        const char* linkTo;
        // The change that brings x.ini in: the folder swapped for a new one.
        const char* swapped;
    } cases[] = {
        {"the folder", nullptr, "text/ui"},
        {"a folder above it", nullptr, "text"},
        {"a link's target", "real/deep", "real/deep"},
        {"a folder above a link's target", "real/deep", "real"},
        {"the link", "real/deep", "text"},
    };
    for (const auto& c : cases)
    {
        // Clears every top-level name the cases use, including leftovers from earlier swaps.
        for (const std::string top : {"text", "real", "new", "text.old", "real.old"})
            std::filesystem::remove_all(root.Join(top));
        if (c.linkTo == nullptr)
            tree("text", false);
        else
        {
            tree(c.linkTo, false);
            // text becomes a link to real/deep, so text/ui resolves to real/deep/ui.
            std::filesystem::create_directory_symlink(root.Join(c.linkTo), root.Join("text"));
        }
        longAgo();
        // Both spellings must give the pack entry while no x.ini exists on disk.
        EXPECT_EQ(Read(*files, "text\\ui\\x.ini"), "packed") << c.name;
        EXPECT_EQ(Read(*files, "TEXT\\UI\\X.INI"), "packed") << c.name;

        // The new folder, made beside the old one, holds the file at the
        // same place below it as the folder that holds text/ui's files.
        const std::string swapped = c.swapped;
        // The path from the swapped folder down to the folder that holds the file. For example,
        // "real/deep/ui" with swapped "real" gives "/deep/ui", so the file goes to
        // new/deep/ui/x.ini. With swapped "text/ui" the result is empty and the file goes to
        // new/x.ini.
        const std::string rest = (std::string(c.linkTo ? c.linkTo : "text") + "/ui").substr(swapped.size());
        // Replacing the link itself: a new link to new/deep is made under a spare name and renamed
        // over the old link, so text changes target in one rename.
        if (c.linkTo && swapped == "text")
        {
            tree("new/deep", true);
            std::filesystem::create_directory_symlink(root.Join("new/deep"), root.Join("text.new"));
            std::filesystem::rename(root.Join("text.new"), root.Join("text"));
        }
        else
        {
            // The new tree is built fully beside the old one before the swap moves it into place.
            std::filesystem::create_directories(root.Join("new" + rest));
            ASSERT_TRUE(WriteFileBytes(root.Join("new" + rest + "/x.ini"), "loose"));
            swap(swapped, "new");
        }
        longAgo();
        EXPECT_EQ(Read(*files, "text\\ui\\x.ini"), "loose") << c.name;
        EXPECT_EQ(Read(*files, "Text\\Ui\\x.INI"), "loose") << c.name;
        // Removed through the text path, which follows the link where there is one. The next read
        // must fall back to the pack.
        std::filesystem::remove(root.Join("text/ui/x.ini"));
        EXPECT_EQ(Read(*files, "text\\ui\\x.ini"), "packed") << c.name;
    }
}

// A child process made by fork shares its parent's notes of folder changes;
// opens in the child must leave the parent's notes to the parent, which
// must still see a loose file that came before the fork.
TEST_F(FileManagerTest, OpensInAForkedChildLeaveTheParentItsChanges)
{
    PackWriter pack;
    pack.Add("text\\ui\\x.ini", "packed");
    AddPack("pack0.pak", pack);
    // The folder exists before the manager is made, and the first read below happens while it
    // holds no x.ini.
    std::filesystem::create_directories(root.Join("text/ui"));
    auto files = Manager();
    EXPECT_EQ(Read(*files, "text\\ui\\x.ini"), "packed");
    // The loose file appears before the fork, so both processes should see it.
    ASSERT_TRUE(WriteFileBytes(root.Join("text/ui/x.ini"), "loose"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The child reports what it saw through its exit code. _exit skips the atexit handlers and
        // stdio flushing that the parent process still owns.
        const bool seen = Read(*files, "text\\ui\\x.ini") == "loose";
        _exit(seen ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The parent's own read after the child's must still see the loose file.
    EXPECT_EQ(Read(*files, "text\\ui\\x.ini"), "loose");
}

TEST_F(FileManagerTest, EmptyEntriesAndEntriesAtTheEndOfThePackRead)
{
    // A pack above the memory threshold is read from its open stream.
    for (const std::size_t padding : {std::size_t{0}, std::size_t{FileBinary::MemoryThreshold}})
    {
        // Each pass starts with a new Data folder, so the pack from the earlier pass is gone.
        std::filesystem::remove_all(root.Join("Data"));
        PackWriter pack;
        pack.Add("data\\empty.bin", "");
        // With padding equal to MemoryThreshold this entry is MemoryThreshold plus 6 bytes, which
        // pushes the pack over the threshold.
        pack.Add("data\\middle.bin", std::string(padding, 'p') + "middle");
        pack.Add("data\\last.bin", "the last bytes");
        pack.Add("data\\empty_at_end.bin", "");
        AddPack("pack0.pak", pack);
        auto files = Manager();
        const struct
        {
            const char* name;
            std::size_t size;
            const char* tail;
        } cases[] = {
            {"data\\empty.bin", 0, ""},
            {"data\\middle.bin", padding + 6, "middle"},
            {"data\\last.bin", 14, "the last bytes"},
            {"data\\empty_at_end.bin", 0, ""},
        };
        // Each file is read after the manager and its packs are gone: a file
        // over a pack held in memory keeps the bytes it reads.
        std::vector<std::unique_ptr<FileBinary>> opened;
        for (const auto& c : cases)
            opened.push_back(files->Open(c.name, false));
        // The manager and its packs go before any read, so every file must already hold its own
        // bytes.
        files.reset();
        for (const auto& c : cases)
        {
            // The index is the row's position in cases, found by pointer difference.
            auto file = std::move(opened[static_cast<std::size_t>(&c - cases)]);
            ASSERT_EQ(file->GetSize(), c.size) << c.name;
            EXPECT_TRUE(file->IsInMemory()) << c.name;
            const std::string bytes = ReadAll(*file);
            // Only the tail is compared, because the middle entry may hold MemoryThreshold padding
            // bytes in front of its text.
            EXPECT_EQ(bytes.substr(bytes.size() - std::strlen(c.tail)), c.tail) << c.name;
            // Starts at 1 so that the check proves the read at the end set it to 0.
            std::uint32_t got = 1;
            char spare = 0;
            file->Read(&spare, 1, &got);
            EXPECT_EQ(got, 0u) << c.name;
        }
    }
}

TEST_F(FileManagerTest, OfTwoPacksTheFirstInSortedOrderWins)
{
    PackWriter upper;
    upper.Add("data\\x.ini", "from B");
    upper.Add("data\\only_b.ini", "b");
    PackWriter lower;
    lower.Add("data\\x.ini", "from a");
    AddPack("B.pak", upper);
    AddPack("a.pak", lower);
    // Three fresh managers, so the winner does not depend on a single listing's order.
    for (int run = 0; run < 3; ++run)
    {
        auto files = Manager();
        EXPECT_EQ(Read(*files, "data\\x.ini"), "from a");
        // An entry only the later pack holds is still found.
        EXPECT_EQ(Read(*files, "data\\only_b.ini"), "b");
    }
}

TEST_F(FileManagerTest, PackLookupsFoldCaseAndDoubledBackslashesOnly)
{
    PackWriter pack;
    pack.Add("data\\ui\\x.ini", "x");
    AddPack("pack0.pak", pack);
    auto files = Manager();
    // Doubled backslashes fold to one, and tripled ones do not. Forward slashes are not separators
    // for pack names.
    const struct
    {
        std::string name;
        bool found;
    } cases[] = {
        {"data\\ui\\x.ini", true},      {"DATA\\UI\\X.INI", true}, {"data\\\\ui\\\\x.ini", true},
        {"data\\\\\\ui\\x.ini", false}, {"data/ui/x.ini", false},  {"data\\ui\\y.ini", false},
    };
    for (const auto& c : cases)
    {
        std::uint32_t size = 0;
        // On a hit the size is the entry's length, 1 for "x". On a miss it stays 0.
        EXPECT_EQ(files->FindInPacks(c.name, &size, nullptr), c.found) << c.name;
        EXPECT_EQ(files->Exists(c.name), c.found) << c.name;
        EXPECT_EQ(size, c.found ? 1u : 0u) << c.name;
    }
}

TEST_F(FileManagerTest, DiskNamesMatchWithoutCaseButExactlyFirst)
{
    ASSERT_TRUE(WriteFileBytes(root.Join("data/ui/x.ini"), "x"));
    ASSERT_TRUE(WriteFileBytes(root.Join("A.txt"), "upper"));
    // A.txt and a.txt coexist on a case-sensitive disk, so an exact match has to be tried before a
    // case-blind one.
    ASSERT_TRUE(WriteFileBytes(root.Join("a.txt"), "lower"));
    auto files = Manager();
    EXPECT_EQ(Read(*files, "DATA\\UI\\X.INI"), "x");
    EXPECT_EQ(Read(*files, "A.txt"), "upper");
    EXPECT_EQ(Read(*files, "a.txt"), "lower");
    // Exists also answers for folders, matched without regard to case.
    EXPECT_TRUE(files->Exists("Data\\Ui"));
    try
    {
        files->Open("data\\missing.txt", false);
        ADD_FAILURE();
    }
    catch (const FileError& error)
    {
        // The error names the path as requested, joined to the root with a backslash.
        EXPECT_EQ(error.GetText(), "Failed to open \"" + root.Path() + "\\data\\missing.txt\" file");
    }
}

TEST_F(FileManagerTest, WritingMakesTheFoldersOnTheWay)
{
    std::filesystem::create_directories(root.Join("data/profiles"));
    auto files = Manager();
    {
        // Neither a nor a\b exists yet, and opening for writing must create both.
        auto file = files->Open("a\\b\\c.txt", true);
        file->Write("abc", 3);
        file->Close();
    }
    EXPECT_EQ(ReadFileText(root.Join("a/b/c.txt")), "abc");
    {
        // DATA\Profiles resolves to the existing data/profiles rather than a new folder, as the
        // read of the lowercase path below shows.
        auto file = files->Open("DATA\\Profiles\\new.prf", true);
        // No Close here: the file is closed when it goes out of scope, and the bytes are on disk
        // by the time they are read back.
        file->Write("p", 1);
    }
    EXPECT_EQ(ReadFileText(root.Join("data/profiles/new.prf")), "p");

    // Text goes through the same door.
    {
        // A textual file opened for writing creates its file the same way.
        auto text = files->OpenTextual("data\\notes.txt", true, FileTextual::EncodingAnsi);
        text->WriteString("line");
        text->WriteNewLine();
        text->Close();
    }
    auto text = files->OpenTextual("DATA\\NOTES.TXT", false, FileTextual::EncodingAnsi);
    std::string word;
    ASSERT_TRUE(text->GetString(word, false));
    EXPECT_EQ(word, "line");
}

// One damaged pack, one valid pack, one pack inside a folder named like a pack, and one valid pack
// under a name that does not match.
TEST_F(FileManagerTest, DamagedPacksAreLeftOutAndTheRestWork)
{
    PackWriter good;
    good.Add("data\\good.txt", "good");
    PackWriter bad;
    bad.Add("data\\bad.txt", "bad");
    PackDamage damage;
    // A size field one byte short of the built pack makes a.pak fail the format check.
    damage.sizeField = static_cast<std::uint32_t>(bad.Build().size() - 1);
    AddPack("a.pak", bad, damage);
    AddPack("b.pak", good);
    // A folder whose name ends in .pak, holding a real pack.
    std::filesystem::create_directories(root.Join("Data/sub.pak"));
    AddPack("sub.pak/inner.pak", good);
    // A valid pack under a .txt name: bad.txt staying absent shows it is never loaded.
    AddPack("notapack.txt", bad);
    auto files = Manager();
    EXPECT_FALSE(files->Exists("data\\bad.txt"));
    EXPECT_EQ(Read(*files, "data\\good.txt"), "good");
    const auto texts = Messages();
    // Only a.pak fails the format check, so exactly one error is logged.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Error: Incorrect pack file format!\n"), 1);
    // The folder whose name matches the mask is searched as well.
    EXPECT_NE(
        std::find(texts.begin(), texts.end(), "...Pack file " + root.Path() + "\\Data\\sub.pak\\inner.pak found...\n"),
        texts.end());
}

// An entry whose recorded size runs far past the end of its pack must fail with a read error.
TEST_F(FileManagerTest, EntriesPastTheEndOfThePackFailBeforeTheyAreAllocated)
{
    PackWriter pack;
    pack.Add("data\\huge.bin", "tiny");
    PackDamage damage;
    // The expected error text quotes this same size in decimal.
    damage.recordSizes[0] = 0xFFFFFF00u;
    AddPack("pack0.pak", pack, damage);
    auto files = Manager();
    try
    {
        // The failure is reported against the pack file's own disk path, with forward slashes as
        // root.Join makes it.
        files->Open("data\\huge.bin", false);
        ADD_FAILURE();
    }
    catch (const FileError& error)
    {
        // Named as the file lies on the disk.
        EXPECT_EQ(error.GetText(), "Failed to read 4294967040 bytes from \"" + root.Join("Data/pack0.pak") + "\" file");
    }
}

TEST_F(FileManagerTest, WithoutPacksEverythingGoesToDisk)
{
    // No pack folder by this name exists, so only loose files can be found.
    auto files = std::make_unique<FileManager>(&log, root.Path(), "NoSuchFolder");
    ASSERT_TRUE(WriteFileBytes(root.Join("x.txt"), "x"));
    EXPECT_EQ(Read(*files, "x.txt"), "x");
    // With no packs, construction logs only its first line.
    EXPECT_EQ(Messages(), std::vector<std::string>{"Initialization of File Manager...\n"});
    EXPECT_EQ(files->GetRootFolder(), root.Path());
    // An empty root falls back to the executable's folder.
    EXPECT_EQ(FileManager(&log, "", "").GetRootFolder(), GetExecutableFolder());
}

TEST_F(FileManagerTest, FindFilesListsDiskThenPacksWithoutDuplicates)
{
    PackWriter first;
    first.Add("data\\profiles\\a.prf", "x");
    first.Add("data\\profiles\\b.prf", "x");
    PackWriter second;
    // The same name as b.prf in the first pack, spelled in upper case.
    second.Add("DATA\\PROFILES\\B.PRF", "x");
    // Listed below although the disk's d.prf.tmp is not, so pack names and disk names are matched
    // against the mask differently.
    second.Add("data\\profiles\\c.prf.old", "x");
    AddPack("1.pak", first);
    AddPack("2.pak", second);
    ASSERT_TRUE(WriteFileBytes(root.Join("data/profiles/d.prf"), "x"));
    ASSERT_TRUE(WriteFileBytes(root.Join("data/profiles/d.prf.tmp"), "x"));
    auto files = Manager();
    // The result list starts with entries the caller already holds. Pack names equal to one of
    // them without regard to case are not added again, and the empty entry is not kept.
    std::vector<std::string> found{"DATA\\PROFILES\\A.PRF", ""};
    files->FindFiles("data\\profiles", "*.prf", found);
    // Disk files come first with the full root path, then pack names as the first pack holding
    // them spells them, each once.
    EXPECT_EQ(found, (std::vector<std::string>{"DATA\\PROFILES\\A.PRF", root.Path() + "\\data\\profiles\\d.prf",
                                               "data\\profiles\\b.prf", "data\\profiles\\c.prf.old"}));
}

TEST(PathFunctionsTest, Extensions)
{
    const struct
    {
        std::string path;
        std::string extension;
    } extensions[] = {
        {"x.tga", "tga"}, {"x", ""}, {"x.", ""}, {"a.b\\c", "b\\c"}, {"data\\a.tar.gz", "gz"},
    };
    // The extension is everything after the last dot, even across a backslash. For example,
    // "a.b\c" gives "b\c".
    for (const auto& c : extensions)
        EXPECT_EQ(GetExtension(c.path), c.extension) << c.path;

    const struct
    {
        std::string path;
        std::string extension;
        std::string changed;
    } changes[] = {
        {"x.tga", "", "x"}, {"x", "", "x"}, {"x", "srf", "x.srf"}, {"x.mlf", "srf", "x.srf"}, {"a.b\\c", "d", "a.d"},
    };
    // An empty extension strips the old one with its dot. Changing "a.b\c" cuts at that same last
    // dot, giving "a.d".
    for (const auto& c : changes)
    {
        std::string path = c.path;
        ChangeExtension(path, c.extension);
        EXPECT_EQ(path, c.changed) << c.path << " " << c.extension;
    }
    // The comparison ignores case, and a name without a dot has the empty extension.
    EXPECT_TRUE(HasExtension("A.JPG", "jpg"));
    EXPECT_TRUE(HasExtension("a.jpg", "JPG"));
    EXPECT_FALSE(HasExtension("a.jpeg", "jpg"));
    EXPECT_TRUE(HasExtension("noext", ""));
}

TEST(PathFunctionsTest, FoldersAndAbsolutePaths)
{
    const std::string program = GetExecutableFolder();
    // A relative name is put under the executable folder, or under data, with a backslash.
    // "c:x.ini" counts as relative, and an empty name gives the folder with a trailing backslash.
    const struct
    {
        std::string name;
        std::string executable;
        std::string data;
    } cases[] = {
        {"x.ini", program + "\\x.ini", "data\\x.ini"},
        {"/abs/x.ini", "/abs/x.ini", "/abs/x.ini"},
        {"c:x.ini", program + "\\c:x.ini", "data\\c:x.ini"},
        {"", program + "\\", "data\\"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(MakeExecutablePath(c.name), c.executable) << c.name;
        EXPECT_EQ(MakeDataPath(c.name), c.data) << c.name;
    }
    EXPECT_TRUE(IsAbsolutePath("/"));
    // A backslash server path is not absolute, while "/" is.
    EXPECT_FALSE(IsAbsolutePath("\\\\server\\share"));
    EXPECT_EQ(GetDirectoryPart("data\\ui\\x.ini"), "data\\ui");
    // A name without a folder has an empty directory part.
    EXPECT_EQ(GetDirectoryPart("x.ini"), "");
}

TEST(PathFunctionsTest, AppDataFolderFollowsTheVariablesAndIsCreated)
{
    TempFolder home;
    ASSERT_TRUE(WriteFileBytes(home.Join("file"), "not a folder"));
    // The account's home from the password database is a test's folder
    // (null: an account without a home), so that no case writes into the
    // real one.
    const struct
    {
        // The rows walk the chain: XDG_DATA_HOME, then HOME/.local/share, then the account's
        // home/.local/share. A candidate is skipped when it is relative, unset, empty or blocked
        // by a file on the way. If none is left the result is empty and each reason goes to
        // standard error.
        const char* dataHome;
        const char* homeValue;
        const char* accountHome;
        std::string expected;
        const char* said; // on standard error when there is no folder
    } cases[] = {
        {"<home>/fresh/data", "<home>", "<home>/account", "<home>/fresh/data", nullptr},
        {"<home>/trailing//", "<home>", "<home>/account", "<home>/trailing", nullptr},
        {"relative/data", "<home>", "<home>/account", "<home>/.local/share", nullptr},
        {nullptr, "<home>", "<home>/account", "<home>/.local/share", nullptr},
        {"", "<home>", "<home>/account", "<home>/.local/share", nullptr},
        {"<home>/file", "<home>", "<home>/account", "<home>/.local/share", nullptr},
        {"<home>/file/below", "<home>", "<home>/account", "<home>/.local/share", nullptr},
        {nullptr, nullptr, "<home>/account", "<home>/account/.local/share", nullptr},
        {"relative", "relative-home", "<home>/account", "<home>/account/.local/share", nullptr},
        {"<home>/file", "", "<home>/account", "<home>/account/.local/share", nullptr},
        {nullptr, nullptr, nullptr, "",
         "No application-data folder: HOME is not set; the password database gives this account no home folder"},
        {"<home>/file", "<home>/file", "<home>/account", "",
         "No application-data folder: \"<home>/file\" (from XDG_DATA_HOME) is no usable folder (Not a directory); "
         "\"<home>/file/.local/share\" (from HOME) is no usable folder (Not a directory)"},
        {"relative", "relative-home", "<home>/file", "",
         "XDG_DATA_HOME \"relative\" is not absolute; HOME \"relative-home\" is not absolute; "
         "\"<home>/file/.local/share\" (from the password database) is no usable folder (Not a directory)"},
    };
    // Replaces every <home> with the temporary folder, resuming the search at the point of the
    // last replacement.
    auto expand = [&](std::string text) {
        for (auto at = text.find("<home>"); at != std::string::npos; at = text.find("<home>", at))
            text.replace(at, 6, home.Path());
        return text;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.dataHome ? c.dataHome : "unset") + ", " + (c.homeValue ? c.homeValue : "unset"));
        // Null rows leave the variable unset through std::nullopt, unlike the rows that set it to
        // an empty string.
        const std::string dataHome = c.dataHome ? expand(c.dataHome) : "";
        const std::string homeValue = c.homeValue ? expand(c.homeValue) : "";
        ScopedEnvironment data("XDG_DATA_HOME", c.dataHome ? std::optional(dataHome) : std::nullopt);
        ScopedEnvironment homeVariable("HOME", c.homeValue ? std::optional(homeValue) : std::nullopt);
        // An empty value stands for an account without a home folder.
        win32::testing::SetAccountHome(c.accountHome ? expand(c.accountHome) : "");
        ::testing::internal::CaptureStderr();
        // Standard error is captured around the call only, so the check below sees only what this
        // call wrote.
        const std::string folder = GetAppDataFolder();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(folder, expand(c.expected));
        // A returned folder must exist after the call, so a fresh path like fresh/data is created.
        EXPECT_TRUE(folder.empty() || std::filesystem::is_directory(folder));
        if (c.said != nullptr)
        {
            EXPECT_NE(said.find(expand(c.said)), std::string::npos) << said;
        }
        else
        {
            EXPECT_EQ(said, "");
        }
    }
    // Puts back the account home set above for the tests that follow.
    win32::testing::ResetShell();
}

TEST(PathFunctionsTest, CreateDirectoriesMakesEveryLevelBeforeTheLastSeparator)
{
    TempFolder folder;
    // Both separators split the path, and the last part is taken as a file name and never created.
    FileManager::CreateDirectories(folder.Path() + "/fresh/share\\Brackwell Games\\Corvellan\\Corvellan.ini");
    EXPECT_TRUE(std::filesystem::is_directory(folder.Join("fresh/share/Brackwell Games/Corvellan")));
    EXPECT_FALSE(std::filesystem::exists(folder.Join("fresh/share/Brackwell Games/Corvellan/Corvellan.ini")));
    // FRESH and Share resolve to the existing lowercase folders, so only New is added under
    // fresh/share.
    FileManager::CreateDirectories(folder.Path() + "\\FRESH\\Share\\New\\");
    EXPECT_TRUE(std::filesystem::is_directory(folder.Join("fresh/share/New")));
}

TEST(FindDiskFilesTest, NamesAreShapedLikeTheFolderArgument)
{
    TempFolder folder;
    for (const char* name : {"a.pak", "b.txt", "sub.pak/c.pak", "plain/d.pak"})
        ASSERT_TRUE(WriteFileBytes(folder.Join(name), "x"));
    // A link back to the folder itself, with a name that matches the mask.
    std::filesystem::create_directory_symlink(folder.Path(), folder.Join("loop.pak"));

    std::vector<std::string> found{"kept"};
    // Only folders whose own names match the mask are searched, so plain/d.pak is missing. The
    // looping link is neither listed nor followed.
    FileManager::FindDiskFiles(folder.Path(), "*.pak", found);
    // The existing "kept" entry stays in front, and new names use backslashes after the given
    // folder.
    EXPECT_EQ(found, (std::vector<std::string>{"kept", folder.Path() + "\\a.pak", folder.Path() + "\\sub.pak\\c.pak"}));

    // A relative folder is taken under the program's folder and comes back as given.
    const std::string relative = "find-disk-files-" + std::to_string(::getpid());
    // The process id keeps the folder name unique to this process.
    const std::string underProgram = GetExecutableFolder() + "/" + relative;
    ASSERT_TRUE(WriteFileBytes(underProgram + "/a.pak", "x"));
    ASSERT_TRUE(WriteFileBytes(underProgram + "/sub.pak/c.pak", "x"));
    for (const std::string& given : {relative, relative + "\\"})
    {
        std::vector<std::string> names;
        FileManager::FindDiskFiles(given, "*.PAK", names);
        // The top-level match comes back in the relative form given, while the match one folder
        // down carries the executable folder in front. A trailing backslash changes neither.
        EXPECT_EQ(names, (std::vector<std::string>{relative + "\\a.pak",
                                                   GetExecutableFolder() + "\\" + relative + "\\sub.pak\\c.pak"}))
            << given;
    }
    std::filesystem::remove_all(underProgram);
}

TEST(DeletePathTest, NeverTakesTheSystemOrTheProgramWithIt)
{
    // Recorded instead of deleted, so a broken guard costs nothing here.
    win32::testing::SetDeleteRecording(true);
    const std::string program = GetExecutableFolder();
    // Empty names, root forms, bare dots, double-backslash names and the program folder in every
    // dotted spelling must all be refused.
    for (const std::string& path :
         {std::string(), std::string("/"), std::string("\\"), std::string("/."), std::string("/tmp/.."), program,
          program + "\\", program + "\\.", program + "\\..", std::string(".."), std::string("."), std::string("\\\\")})
        FileManager::DeletePath(path);
    EXPECT_EQ(win32::testing::GetRecordedDeletes(), std::vector<std::string>{});

    TempFolder folder;
    ASSERT_TRUE(WriteFileBytes(folder.Join("x.txt"), "x"));
    // Given in a different case, the path is recorded as the file's actual name on disk.
    FileManager::DeletePath(folder.Path() + "\\X.TXT");
    EXPECT_EQ(win32::testing::GetRecordedDeletes(), std::vector<std::string>{folder.Join("x.txt")});
    win32::testing::ResetShell();
    // Deletes were only recorded, so the file is still there.
    EXPECT_TRUE(std::filesystem::exists(folder.Join("x.txt")));
}

// "x\.." would take the folder that holds x, "x\." x itself.
TEST(DeletePathTest, NamesThroughDotLevelsAreRefused)
{
    TempFolder folder;
    ASSERT_TRUE(WriteFileBytes(folder.Join("user/profiles/anna/shot.tga"), "x"));
    ASSERT_TRUE(WriteFileBytes(folder.Join("user/profiles/anna.prf"), "x"));
    // A level named "..." is an ordinary name, not a dot level.
    ASSERT_TRUE(WriteFileBytes(folder.Join("user/profiles/.../x"), "x"));
    win32::testing::SetDeleteRecording(true);
    const std::string profiles = folder.Path() + "\\user\\profiles";
    // Any "." or ".." level is refused, even where the path would come back to a harmless target,
    // and also when written with forward slashes.
    for (const std::string& path :
         {profiles + "\\..", profiles + "\\.", profiles + "\\anna\\..", profiles + "\\anna\\..\\..",
          profiles + "\\.\\anna", profiles + "\\anna\\..\\anna.prf", folder.Join("user/profiles/..")})
        FileManager::DeletePath(path);
    EXPECT_EQ(win32::testing::GetRecordedDeletes(), std::vector<std::string>{});
    FileManager::DeletePath(profiles + "\\anna");
    // Both plain names are accepted and recorded in order.
    FileManager::DeletePath(profiles + "\\...");
    EXPECT_EQ(win32::testing::GetRecordedDeletes(),
              (std::vector<std::string>{folder.Join("user/profiles/anna"), folder.Join("user/profiles/...")}));
    win32::testing::ResetShell();
}

TEST(DeletePathTest, DeletesFilesTreesAndLinksButNotHomeOrTheAppDataFolder)
{
    TempFolder folder;
    const std::string home = folder.Join("home");
    const std::string appData = home + "/a/b/data";
    ScopedEnvironment homeVariable("HOME", home);
    ScopedEnvironment dataVariable("XDG_DATA_HOME", appData);
    ASSERT_TRUE(WriteFileBytes(appData + "/Brackwell Games/Corvellan/Corvellan.ini", "ini"));
    ASSERT_TRUE(WriteFileBytes(home + "/file.txt", "x"));
    ASSERT_TRUE(WriteFileBytes(home + "/tree/sub/deep.txt", "x"));
    ASSERT_TRUE(WriteFileBytes(folder.Join("target/keep.txt"), "keep"));
    std::filesystem::create_directory_symlink(folder.Join("target"), home + "/link");
    std::filesystem::create_directory_symlink(home, folder.Join("alias"));

    // Refused: home, folders above the app-data folder, the app-data folder itself, dotted paths
    // that resolve to one of these, a link's "." that resolves to home, and the temporary folder
    // that holds home.
    for (const std::string& kept : {home, home + "\\a", home + "\\tree\\..", appData, folder.Join("alias") + "\\.",
                                    folder.Path(), appData + "\\..\\b\\.."})
        FileManager::DeletePath(kept);
    EXPECT_TRUE(std::filesystem::exists(appData + "/Brackwell Games/Corvellan/Corvellan.ini"));
    EXPECT_TRUE(std::filesystem::exists(home + "/file.txt"));

    // The case differs from the file on disk, and the file is found and deleted anyway.
    FileManager::DeletePath(home + "\\FILE.TXT");
    FileManager::DeletePath(home + "\\tree");
    // A link is deleted as a link, so its target's keep.txt survives.
    FileManager::DeletePath(home + "\\link");
    // A link to the home folder goes, the home folder stays.
    FileManager::DeletePath(folder.Join("alias"));
    // Deleting the file inside the app-data tree leaves the folders that held it.
    FileManager::DeletePath(appData + "\\Brackwell Games\\Corvellan\\Corvellan.ini");
    EXPECT_FALSE(std::filesystem::exists(home + "/file.txt"));
    EXPECT_FALSE(std::filesystem::exists(home + "/tree"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(home + "/link")));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder.Join("alias"))));
    EXPECT_EQ(ReadFileText(folder.Join("target/keep.txt")), "keep");
    EXPECT_FALSE(std::filesystem::exists(appData + "/Brackwell Games/Corvellan/Corvellan.ini"));
    EXPECT_TRUE(std::filesystem::is_directory(appData + "/Brackwell Games/Corvellan"));
}

} // namespace
} // namespace OrvaneEngine
