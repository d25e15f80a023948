// The stage map's file: the stage and index each marker stands for, and
// every damaged file refused with its own text before anything is sized by
// its count.
#include "game/data/MapFile.h"
#include "content/formats/AtomicWrite.h"
#include "content/formats/MapFileWriter.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "tests/support/common/FileErrorText.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace corvellan::test
{
namespace
{

using content::MapFileElement;
using content::MapFileOptions;
using content::MapFileWriter;
using Mirabel::MapFile;

// Bytes are written to map.gmf in a temporary folder and read back through a FileManager rooted
// there.
class MapFileTest : public ::testing::Test
{
protected:
    // The write is only EXPECTed, so a failed write is reported but the read still runs. stages is
    // filled by MapFile::Read as an output.
    std::vector<MapFile::Element> Read(const std::string& bytes, std::uint32_t& stages)
    {
        EXPECT_TRUE(content::WriteFileAtomically(folder.Join("map.gmf"), bytes));
        return MapFile::Read(&files, "map.gmf", stages);
    }

    TempFolder folder;
    OrvaneEngine::MessageManager log{"Test", false, false, "", ""};
    // Members are built in declaration order, so folder and log exist before files takes
    // folder.Path() and &log; moving files above them would hand it unbuilt objects.
    OrvaneEngine::FileManager files{&log, folder.Path(), "Data"};
};

TEST_F(MapFileTest, CheckPointsOpenStagesAndNumberTheirElements)
{
    struct Row
    {
        std::vector<std::uint32_t> types;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> places;
        std::uint32_t stages;
    };
    // In these rows a type 2 element opens the next stage at index 0, and types 0, 1 and 3 take
    // the next index in the current stage. The stage count equals the number of type 2 elements.
    // For example, {0, 2, 2, 3} gives (0,0), (1,0), (2,0), (2,1) and 2 stages.
    const Row rows[] = {
        {{0, 3, 3, 2, 3, 1}, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}, 1},
        {{2, 3, 1}, {{1, 0}, {1, 1}, {1, 2}}, 1},
        {{0, 2, 2, 3}, {{0, 0}, {1, 0}, {2, 0}, {2, 1}}, 2},
        {{}, {}, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.types.size());
        std::vector<MapFileElement> elements;
        for (std::uint32_t i = 0; i < row.types.size(); ++i)
            elements.push_back(MapFileWriter::At(row.types[i], 10.0f * static_cast<float>(i), 5.0f, 2.0f));
        // 99 shows that Read sets the count even when it is 0, as in the empty row.
        std::uint32_t stages = 99;
        const auto read = Read(MapFileWriter::Build(elements), stages);
        EXPECT_EQ(stages, row.stages);
        ASSERT_EQ(read.size(), row.places.size());
        for (std::size_t i = 0; i < read.size(); ++i)
        {
            EXPECT_EQ(read[i].type, row.types[i]) << i;
            EXPECT_EQ(std::make_pair(read[i].stage, read[i].index), row.places[i]) << i;
            // Row-major as written: the translation in elements 3 and 7.
            EXPECT_EQ(read[i].matrix.m[0], 2.0f);
            EXPECT_EQ(read[i].matrix.m[3], 10.0f * static_cast<float>(i));
            EXPECT_EQ(read[i].matrix.m[7], 5.0f);
        }
    }
}

TEST_F(MapFileTest, DamagedFilesAreRefusedWithTheirText)
{
    const std::vector<MapFileElement> three{MapFileWriter::At(0, 0, 0), MapFileWriter::At(3, 1, 0),
                                            MapFileWriter::At(1, 2, 0)};
    const std::string sound = MapFileWriter::Build(three);
    struct Row
    {
        const char* what;
        std::string bytes;
        std::string text;
    };
    // Each row changes one header field of the sound file through Build's options: size, magic or
    // version, or, as the pair's first value, the element count. A count of 4 over three stored
    // elements fails the same way as 0xFFFFFFFF.
    const Row rows[] = {
        {"wrong magic", MapFileWriter::Build(three, {std::nullopt, {std::nullopt, "JXGMX", std::nullopt}}),
         "Incorrect + \"map.gmf\" file format"},
        {"version 101", MapFileWriter::Build(three, {std::nullopt, {std::nullopt, std::nullopt, 101}}),
         "Incorrect \"map.gmf\" format version (101), current is 100"},
        {"header size off", MapFileWriter::Build(three, {std::nullopt, {1000u, std::nullopt, std::nullopt}}),
         "Incorrect + \"map.gmf\" file format"},
        {"count beyond the bytes", MapFileWriter::Build(three, {0xFFFFFFFFu, {}}), "Map file is broken"},
        {"count one over", MapFileWriter::Build(three, {4u, {}}), "Map file is broken"},
    };
    // The sound file must read without error, so each row's text comes only from the one field it
    // changed.
    ASSERT_EQ(FileErrorText([&] {
                  std::uint32_t stages = 0;
                  Read(sound, stages);
              }),
              "<none>");
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(FileErrorText([&] {
                      std::uint32_t stages = 0;
                      Read(row.bytes, stages);
                  }),
                  row.text);
    }
}

// Bytes after the last element the count names are never read: the file is
// taken as holding those elements.
TEST_F(MapFileTest, BytesAfterTheCountedElementsAreLeftUnread)
{
    const std::vector<MapFileElement> three{MapFileWriter::At(0, 0, 0), MapFileWriter::At(2, 1, 0),
                                            MapFileWriter::At(1, 2, 0)};
    const struct
    {
        std::uint32_t count;
        std::uint32_t stages;
    } rows[] = {{0, 0}, {1, 0}, {2, 1}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.count);
        std::uint32_t stages = 99;
        // The header counts fewer elements than were written. With count 2 the elements read are
        // types 0 and 2, and that 2 opens the one stage.
        const auto read = Read(MapFileWriter::Build(three, {row.count, {}}), stages);
        ASSERT_EQ(read.size(), row.count);
        EXPECT_EQ(stages, row.stages);
        for (std::uint32_t i = 0; i < row.count; ++i)
        {
            EXPECT_EQ(read[i].type, three[i].type) << i;
            // m[3] is the x given to At, which here is i.
            EXPECT_EQ(read[i].matrix.m[3], static_cast<float>(i)) << i;
        }
    }
}

} // namespace
} // namespace corvellan::test
