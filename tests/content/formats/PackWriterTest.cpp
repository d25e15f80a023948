/*
 * Checks PackWriter against the engine's PackFile reader. Names are normalized to lower case with
 * single backslash separators and no leading separator, and a 255-character name is the longest
 * accepted. AddFolder packs a tree under names relative to its root, and the written pack reads
 * back through PackFile. The test also writes the fuzz seed packs and checks that each one opens.
 */
#include "content/formats/PackWriter.h"
#include "content/seeds/FuzzSeeds.h"
#include "engine/core/Error.h"
#include "engine/core/PackFile.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/SaveTemporaries.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

using corvellan::content::PackWriter;
using corvellan::test::ReadFileText;
using corvellan::test::TempFolder;
using corvellan::test::WriteFileBytes;

TEST(PackWriterTest, NamesTakeTheFormTheReaderLooksUp)
{
    const struct
    {
        const char* given;
        const char* normalized;
    } cases[] = {
        {"Data/UI/Fonts/EN.ini", "data\\ui\\fonts\\en.ini"},
        {"data\\\\ui//x.ini", "data\\ui\\x.ini"},
        {"/data/x", "data\\x"},
        {"x", "x"},
    };
    // The given name is streamed on failure to show which case broke.
    for (const auto& c : cases)
        EXPECT_EQ(PackWriter::NormalizeName(c.given), c.normalized) << c.given;
    PackWriter pack;
    // The limit is inclusive: 256 characters throw and 255 are accepted.
    EXPECT_THROW(pack.Add(std::string(256, 'n'), "x"), std::invalid_argument);
    pack.Add(std::string(255, 'n'), "x");
}

TEST(PackWriterTest, AFolderPacksUnderItsRelativeNamesAndReadsBack)
{
    TempFolder folder;
    ASSERT_TRUE(WriteFileBytes(folder.Join("root/Data/UI/X.ini"), "x=1"));
    ASSERT_TRUE(WriteFileBytes(folder.Join("root/data/a.bin"), std::string("\0\1\2", 3)));
    ASSERT_TRUE(WriteFileBytes(folder.Join("root/data/empty.txt"), ""));
    // The output path lies inside the packed folder and already holds a file.
    ASSERT_TRUE(WriteFileBytes(folder.Join("root/data/pack0.pak"), "an older pack"));
    const std::string output = folder.Join("root/data/pack0.pak");

    PackWriter pack;
    pack.AddFolder(folder.Join("root"), output);
    // Three entries remain out of the four files, so the file at the output path is left out while
    // the empty file is still packed.
    EXPECT_EQ(pack.GetCount(), 3u);
    ASSERT_TRUE(pack.WriteTo(output));
    // Writing must leave no temporary files beside the output.
    EXPECT_EQ(corvellan::test::TemporariesBeside(output), std::vector<std::string>{});

    OrvaneEngine::PackFile reader(nullptr, output);
    std::vector<std::string> names;
    reader.FindFiles("data", "*", names);
    // "Data/UI" and "data" merge into one lower-case tree, and names come back in this sorted
    // order.
    EXPECT_EQ(names, (std::vector<std::string>{"data\\a.bin", "data\\empty.txt", "data\\ui\\x.ini"}));
    std::uint32_t size = 0;
    ASSERT_TRUE(reader.GetFileSize("data\\ui\\x.ini", size));
    // ReadFile takes only a destination, so the buffer is sized from GetFileSize first.
    std::string bytes(size, '\0');
    ASSERT_TRUE(reader.ReadFile("data\\ui\\x.ini", bytes.data()));
    EXPECT_EQ(bytes, "x=1");
}

TEST(PackWriterTest, EveryPackSeedOpens)
{
    TempFolder folder;
    ASSERT_TRUE(corvellan::content::WritePackFileSeeds(folder.Path()));
    std::size_t seeds = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder.Join("pack_file")))
    {
        // Only the constructor not throwing is checked, not the contents of each seed.
        EXPECT_NO_THROW(OrvaneEngine::PackFile(nullptr, item.path().string())) << item.path();
        ++seeds;
    }
    // An exact count, so a seed added or lost fails here.
    EXPECT_EQ(seeds, 4u);
}

} // namespace
