/*
 * Tests PackFile, which opens a pack, logs its progress to a MessageManager and serves entries by
 * backslash name, with letter case ignored. Packs are built with PackWriter, and PackDamage alters
 * chosen header or record fields. The fixture supplies a temporary folder and a disabled log that
 * writes no page but still fills its list. Broken headers and directories make construction fail
 * with the reason in the log. Records reaching past the file throw DamagedDataError on lookup.
 * Large packs are read through a stream, small ones are held in memory and hand out shared views.
 */
#include "engine/core/PackFile.h"
#include "content/formats/PackWriter.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/MessageManager.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace OrvaneEngine
{
namespace
{

using corvellan::content::PackDamage;
using corvellan::content::PackWriter;
using corvellan::test::TempFolder;
using corvellan::test::WriteFileBytes;

// Collects the list's texts in order so a whole log can be compared as one vector.
std::vector<std::string> Messages(const MessageManager& log)
{
    std::vector<std::string> texts;
    for (std::int32_t index = 0; index < log.GetMessageCount(); ++index)
        texts.push_back(log.GetMessage(static_cast<std::uint32_t>(index)).text);
    return texts;
}

class PackFileTest : public ::testing::Test
{
protected:
    // Writes the file through Join but returns the path with a backslash, the spelling the program
    // itself hands to PackFile.
    std::string Write(const std::string& bytes, const std::string& name = "test.pak")
    {
        const std::string path = folder.Path() + "\\" + name;
        EXPECT_TRUE(WriteFileBytes(folder.Join(name), bytes));
        return path;
    }

    static PackWriter Sample()
    {
        PackWriter pack;
        pack.Add("data\\ui\\x.ini", "x=1");
        pack.Add("data\\profiles\\a.prf", "A");
        return pack;
    }

    TempFolder folder;
    // Disabled, with no folder and no name, so no page is written; the list still fills, which is
    // all these tests read.
    MessageManager log{"Test", false, false, "", ""};
};

TEST_F(PackFileTest, DamagedPacksAreLoggedAndRefused)
{
    PackWriter sample = Sample();
    // The undamaged sample is 71 bytes long, as asserted below; the size fields are set one byte
    // short and one byte long of that.
    const std::uint32_t size = static_cast<std::uint32_t>(sample.Build().size());
    PackDamage shortSize;
    shortSize.sizeField = size - 1;
    PackDamage longSize;
    longSize.sizeField = size + 1;
    PackDamage magic;
    magic.magic = "OVPAC";
    PackDamage version;
    version.version = 101;
    PackDamage hugeCount;
    // A count that cannot possibly fit is refused as a format error before any entry is read.
    hugeCount.count = 0xFFFFFFFFu;
    PackDamage countPastNames;
    // The third name's length is taken from the first record byte, so a read of 67 bytes is asked
    // for and runs past the end.
    countPastNames.count = 3;
    // Seven entries of nine bytes at least could fit into the 71 bytes of
    // the pack, eight could not.
    PackDamage sevenInSeventyOne;
    sevenInSeventyOne.count = 7;
    PackDamage eightInSeventyOne;
    eightInSeventyOne.count = 8;
    ASSERT_EQ(size, 71u);

    // The sample cut short after its header: the directory runs out where
    // the bytes do, with the size field telling the truth.
    auto cut = [&](std::size_t length) {
        std::string bytes = sample.Build();
        bytes.resize(length);
        bytes[0] = static_cast<char>(length);
        return bytes;
    };

    // Room for the count's worth of entries, but the bytes end inside a name
    // or inside the records.
    PackWriter longName;
    // The name is 20 characters long, and the file cut at 30 bytes ends inside it, so the 20-byte
    // read fails.
    longName.Add("data\\0123456789abcde", "x");
    std::string cutName = longName.Build();
    cutName.resize(30);
    cutName[0] = 30;
    PackWriter shortName;
    shortName.Add("a", "x");
    // The one-letter name fits, but the file ends within the 8-byte record that follows it.
    std::string cutRecords = shortName.Build();
    cutRecords.resize(26);
    cutRecords[0] = 26;
    // Padding to 40 bytes with 0x01 supplies bytes after the header, yet the huge count is still
    // refused as a format error.
    std::string hugeInForty = PackWriter().Build(hugeCount);
    hugeInForty.resize(40, '\x01');
    hugeInForty[0] = 40;

    const struct
    {
        std::string bytes;
        std::string error;
    } cases[] = {
        {sample.Build(shortSize), "Incorrect pack file format"},
        {sample.Build(longSize), "Incorrect pack file format"},
        {sample.Build(magic), "Incorrect pack file format"},
        {sample.Build(version), "Incorrect pack file version, current is 100"},
        {hugeInForty, "Incorrect pack file format"},
        // The third name's length is the first byte of the records: 67.
        {sample.Build(countPastNames), "Failed to read 67 bytes from \"<path>\" file"},
        {cutName, "Failed to read 20 bytes from \"<path>\" file"},
        {cutRecords, "Failed to read 8 bytes from \"<path>\" file"},
        {sample.Build(sevenInSeventyOne), "Failed to read 67 bytes from \"<path>\" file"},
        {sample.Build(eightInSeventyOne), "Incorrect pack file format"},
        // Inside the first name (13 bytes), right after it, inside the records.
        {cut(27), "Failed to read 13 bytes from \"<path>\" file"},
        {cut(31), "Failed to read 1 bytes from \"<path>\" file"},
        {cut(60), "Failed to read 16 bytes from \"<path>\" file"},
        {"", "Failed to open \"<path>\" file"},
        {"OVPAK", "Failed to read 13 bytes from \"<path>\" file"},
        {std::string("\x10\0\0\0OVPAKd\0\0\0\0\0\0", 16), "Failed to read 4 bytes from \"<path>\" file"},
    };
    for (const auto& c : cases)
    {
        // No bytes at all: no file, so the pack cannot be opened.
        const std::string path = c.bytes.empty() ? folder.Path() + "\\missing.pak" : Write(c.bytes);
        std::string error = c.error;
        // The expected text names the path as given, with its backslash, swapped in for the
        // placeholder.
        if (const auto at = error.find("<path>"); at != std::string::npos)
            error.replace(at, 6, path);
        log.ClearMessages();
        try
        {
            PackFile pack(&log, path);
            ADD_FAILURE() << "opened: " << c.error;
        }
        catch (const FileError&)
        {
            ADD_FAILURE() << "a FileError escaped: " << c.error;
        }
        catch (const Error& thrown)
        {
            EXPECT_EQ(thrown.GetText(), "");
        }
        const auto texts = Messages(log);
        // On failure the log runs "...Pack file <path> found...", then "......" with no newline,
        // then an unframed "Error: ...!" at level 2.
        ASSERT_GE(texts.size(), 3u) << c.error;
        EXPECT_EQ(texts.front(), "...Pack file " + path + " found...\n");
        EXPECT_EQ(texts[texts.size() - 2], "......");
        EXPECT_EQ(texts.back(), "Error: " + error + "!\n");
        EXPECT_EQ(log.GetMessage(static_cast<std::uint32_t>(texts.size() - 1)).level, 2u);
    }
    // The framing is back on for everyone else.
    log.ClearMessages();
    // Error framing is back after a failed open, so PackFile turns blank lines off only while it
    // opens.
    log.Error("later");
    EXPECT_EQ(Messages(log), std::vector<std::string>{"\nError: later!\n\n"});
}

// Names are lower-cased when the pack is loaded and lookups ignore case. Of two names that differ
// only in case, the first entry wins. The reported count is 4, entries in the pack, not distinct
// names.
TEST_F(PackFileTest, TheDirectoryIsLowerCasedAndTheFirstOfTwoNamesWins)
{
    PackWriter writer;
    writer.AddVerbatim("DATA\\UI\\Big.INI", "upper");
    writer.Add("data\\dup.txt", "first");
    writer.Add("Data\\Dup.txt", "second");
    writer.Add("data\\zero.txt", "");
    const std::string path = Write(writer.Build());
    PackFile pack(&log, path);
    EXPECT_EQ(Messages(log).back(), "......It contains 4 files...\n");

    const struct
    {
        std::string name;
        std::string bytes;
    } cases[] = {
        {"data\\ui\\big.ini", "upper"},
        {"DATA\\UI\\BIG.INI", "upper"},
        {"data\\dup.txt", "first"},
        {"data\\zero.txt", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_TRUE(pack.Contains(c.name)) << c.name;
        // Set to 99 so the test sees that GetFileSize overwrites it.
        std::uint32_t size = 99;
        ASSERT_TRUE(pack.GetFileSize(c.name, size)) << c.name;
        ASSERT_EQ(size, c.bytes.size()) << c.name;
        std::string bytes(size, '\0');
        EXPECT_TRUE(pack.ReadFile(c.name, bytes.data()));
        EXPECT_EQ(bytes, c.bytes);
    }
    std::uint32_t size = 42;
    // Forward slashes are not treated as backslashes.
    EXPECT_FALSE(pack.Contains("data/ui/big.ini"));
    EXPECT_FALSE(pack.GetFileSize("missing", size));
    // A failed lookup leaves the output size untouched.
    EXPECT_EQ(size, 42u);
    // A missing name returns false before the null buffer is ever used.
    EXPECT_FALSE(pack.ReadFile("missing", nullptr));

    pack.Close();
    // After Close no lookup finds anything.
    EXPECT_FALSE(pack.Contains("data\\dup.txt"));
}

TEST_F(PackFileTest, AnEmptyPackHoldsNothing)
{
    PackFile pack(&log, Write(PackWriter().Build()));
    EXPECT_EQ(Messages(log).back(), "......It contains 0 files...\n");
    std::vector<std::string> found;
    // FindFiles on an empty pack adds nothing.
    pack.FindFiles("data", "*", found);
    EXPECT_TRUE(found.empty());
}

TEST_F(PackFileTest, RecordsPastTheEndFailBeforeAnythingIsAllocated)
{
    PackWriter writer;
    writer.Add("data\\a.bin", "0123456789");
    writer.Add("data\\b.bin", "abc");
    const std::uint32_t size = static_cast<std::uint32_t>(writer.Build().size());
    PackDamage damage;
    damage.recordSizes[0] = 0xFFFFFFF0u;
    damage.recordOffsets[1] = 0xFFFFFFF0u;
    // Entry a gets a size far past the end, and entry b an offset far past the end with its real
    // size of 3 bytes.
    Write(writer.Build(damage), "damaged.pak");
    // The program's own spelling of the path, in another case than on the disk.
    const std::string path = folder.Path() + "\\DAMAGED.PAK";
    PackFile pack(&log, path);
    std::uint32_t entrySize = 0;
    char buffer[16] = {};
    // Each refused read is an error line of the log, and an error of damaged
    // data, which ends the program when no caller makes up for it; the error
    // names the file as it lies on the disk, for the player to find.
    for (const auto& [name, text] : {std::pair{"data\\a.bin", "4294967280"}, std::pair{"data\\b.bin", "3"}})
    {
        // The log repeats the path as PackFile was given it, while the thrown text names the file
        // as found on disk. 4294967280 is 0xFFFFFFF0 in decimal.
        const std::string logged = std::string("Failed to read ") + text + " bytes from \"" + path + "\" file";
        const std::string error =
            std::string("Failed to read ") + text + " bytes from \"" + folder.Join("damaged.pak") + "\" file";
        log.ClearMessages();
        try
        {
            pack.GetFileSize(name, entrySize);
            ADD_FAILURE() << name;
        }
        catch (const DamagedDataError& thrown)
        {
            EXPECT_EQ(thrown.GetText(), error);
        }
        try
        {
            pack.ReadFile(name, buffer);
            ADD_FAILURE() << name;
        }
        catch (const DamagedDataError& thrown)
        {
            EXPECT_EQ(thrown.GetText(), error);
        }
        const std::string line = "\nError: " + logged + "!\n\n";
        // One error line per refused call: GetFileSize and ReadFile each check the record and log
        // separately.
        EXPECT_EQ(Messages(log), (std::vector<std::string>{line, line})) << name;
        EXPECT_EQ(log.GetMessage(0).level, 2u);
    }

    // Up to the last byte, and a size-0 entry right at the end, are fine.
    PackDamage edge;
    edge.recordOffsets[0] = size - 3;
    edge.recordSizes[0] = 3;
    edge.recordOffsets[1] = size;
    edge.recordSizes[1] = 0;
    PackFile edges(&log, Write(writer.Build(edge), "edge.pak"));
    ASSERT_TRUE(edges.ReadFile("data\\a.bin", buffer));
    EXPECT_EQ(std::string(buffer, 3), "abc");
    EXPECT_TRUE(edges.GetFileSize("data\\b.bin", entrySize));
    EXPECT_EQ(entrySize, 0u);
    EXPECT_TRUE(edges.ReadFile("data\\b.bin", buffer));
}

// A pack too large to be held whole is read where it lies; cut after its
// table was read, it has lost the bytes of its last entries, which is damage
// to the game's data as a bad table is, not a file that is merely missing.
TEST_F(PackFileTest, APackCutSinceItWasOpenedIsDamagedData)
{
    PackWriter writer;
    // A filler of exactly MemoryThreshold bytes makes the pack larger than the threshold, so it is
    // read where it lies instead of held whole.
    writer.Add("data\\filler.bin", std::string(FileBinary::MemoryThreshold, 'f'));
    writer.Add("data\\last.bin", "0123456789");
    const std::string path = Write(writer.Build());
    PackFile pack(&log, path);
    // Cut back to the threshold after the table was read; last.bin's 10 bytes now lie past the
    // end.
    std::filesystem::resize_file(folder.Join("test.pak"), FileBinary::MemoryThreshold);

    const std::string logged = "Failed to read 10 bytes from \"" + path + "\" file";
    const std::string error = "Failed to read 10 bytes from \"" + folder.Join("test.pak") + "\" file";
    const std::string line = "\nError: " + logged + "!\n\n";
    // ReadFile into a buffer and ReadEntry as a copy must both throw the same error and log it
    // once.
    const std::vector<std::pair<const char*, std::function<void()>>> reads = {
        {"into a buffer",
         [&pack] {
             char buffer[10] = {};
             pack.ReadFile("data\\last.bin", buffer);
         }},
        {"as a copy",
         [&pack] {
             std::uint32_t size = 0;
             pack.ReadEntry("data\\last.bin", size);
         }},
    };
    for (const auto& [name, read] : reads)
    {
        SCOPED_TRACE(name);
        log.ClearMessages();
        try
        {
            read();
            ADD_FAILURE() << "the cut entry was read";
        }
        catch (const DamagedDataError& thrown)
        {
            EXPECT_EQ(thrown.GetText(), error);
        }
        EXPECT_EQ(Messages(log), std::vector<std::string>{line});
    }
}

TEST_F(PackFileTest, FindFilesSelectsByContainment)
{
    PackWriter writer;
    // Added in an order that is not sorted, and including names that sit beside the folder, below
    // another folder, or that have .prf in the middle.
    for (const char* name : {"data\\profiles\\a.prf", "data\\profiles\\old\\b.prf", "data\\profiles\\c.prf.old",
                             "data\\profiles.prf", "data\\profiles\\d.txt", "other\\e.prf"})
        writer.Add(name, "x");
    PackFile pack(&log, Write(writer.Build()));
    const std::vector<std::string> expected = {"data\\profiles\\a.prf", "data\\profiles\\c.prf.old",
                                               "data\\profiles\\old\\b.prf"};
    // The folder matches whatever its case and with or without a trailing backslash; the pattern's
    // case is ignored too.
    for (const char* folderName : {"data\\profiles", "DATA\\Profiles\\"})
    {
        // Results are appended to the vector, keeping what it held, so the marker is removed
        // before comparing.
        std::vector<std::string> found{"kept"};
        pack.FindFiles(folderName, "*.PRF", found);
        found.erase(found.begin());
        // Matches include subfolders and names with .prf anywhere in them. They come back sorted
        // by name, not in the order they were added.
        EXPECT_EQ(found, expected) << folderName;
    }
    std::vector<std::string> all;
    pack.FindFiles("data", "*", all);
    // Every entry under data, five of them; other\e.prf is left out.
    EXPECT_EQ(all.size(), 5u);
}

TEST_F(PackFileTest, LargePacksReadThroughTheirStreamAlike)
{
    // 9 MiB of varying bytes puts the pack into stream reading, and any misplaced offset would
    // change the compared bytes.
    std::string big(9 * 1024 * 1024, '\0');
    for (std::size_t index = 0; index < big.size(); ++index)
        big[index] = static_cast<char>(index * 7 + index / 251);
    PackWriter writer;
    writer.Add("data\\first.bin", "first");
    writer.Add("data\\music.ogg", big);
    writer.Add("data\\last.bin", "last");
    PackFile pack(&log, Write(writer.Build()));
    std::string bytes(big.size(), '\0');
    ASSERT_TRUE(pack.ReadFile("data\\music.ogg", bytes.data()));
    EXPECT_TRUE(bytes == big);
    char last[4] = {};
    ASSERT_TRUE(pack.ReadFile("data\\last.bin", last));
    EXPECT_EQ(std::string(last, 4), "last");

    // Reads from two threads each get their own entry's bytes.
    std::vector<std::thread> threads;
    // Every thread writes only its own slot, so no two threads write the same value.
    std::vector<int> right(4, 0);
    for (std::size_t thread = 0; thread < right.size(); ++thread)
    {
        threads.emplace_back([&, thread] {
            bool all = true;
            for (int round = 0; round < 200; ++round)
            {
                char buffer[5] = {};
                // Parity alternates the entry per round and offsets it per thread, so neighbouring
                // threads read different entries at the same moment.
                const bool first = (round + thread) % 2 == 0;
                pack.ReadFile(first ? "data\\first.bin" : "data\\last.bin", buffer);
                all = all && std::string(buffer, first ? 5 : 4) == (first ? "first" : "last");
            }
            right[thread] = all ? 1 : 0;
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(right, std::vector<int>(4, 1));
}

// A pack held in memory hands out its entries without copying them, and an
// entry still reads right after the pack has closed; a pack read through its
// stream copies them.
TEST_F(PackFileTest, EntriesOfAPackInMemoryAreViewsThatOutliveIt)
{
    std::string big(9 * 1024 * 1024, '\0');
    for (const bool inMemory : {true, false})
    {
        SCOPED_TRACE(inMemory ? "in memory" : "through its stream");
        PackWriter writer = Sample();
        // The 9 MiB entry is added only in the stream case, to push that pack past the memory
        // threshold.
        if (!inMemory)
            writer.Add("data\\big.bin", big);
        auto pack = std::make_unique<PackFile>(&log, Write(writer.Build()));
        std::uint32_t size = 0;
        const std::shared_ptr<const std::uint8_t[]> first = pack->ReadEntry("data\\ui\\x.ini", size);
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(size, 3u);
        const std::shared_ptr<const std::uint8_t[]> second = pack->ReadEntry("data\\ui\\x.ini", size);
        // In memory, both calls return the same bytes; read through the stream, every call returns
        // its own copy.
        EXPECT_EQ(first.get() == second.get(), inMemory);
        pack->Close();
        pack.reset();
        // The shared pointer keeps the bytes alive after Close and after the PackFile itself is
        // destroyed.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(first.get()), 3), "x=1");
    }
}

} // namespace
} // namespace OrvaneEngine
