/*
 * Checks the versioned file: a 13-byte header holding the total size, the magic and the version
 * ahead of the body, which a read rejects when any field disagrees with the file. A write goes to
 * a temporary that Close finishes with the final header and renames over the target. The tests
 * fail each step of that close, fail a body write, throw from the caller and destroy the object
 * mid-save, and each time expect the old file untouched and no temporary beside it. Hooks planted
 * by a case are reset in TearDown so they cannot fire in the next test.
 */
#include "framework/VersionedFile.h"
#include "content/formats/VersionedFileFormats.h"
#include "content/formats/VersionedFileWriter.h"
#include "content/seeds/FuzzSeeds.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "platform/win32/testing/CFileHooks.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/FileErrorText.h"
#include "tests/support/common/SaveTemporaries.h"
#include "tests/support/common/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace GameFramework
{
namespace
{

using corvellan::content::VersionedFileDamage;
using corvellan::content::VersionedFileWriter;
using corvellan::test::FileErrorText;
using corvellan::test::ReadFileText;
using corvellan::test::TempFolder;
using corvellan::test::TemporariesBeside;
using corvellan::test::WriteFileBytes;
using OrvaneEngine::FileError;
using win32::testing::FileCall;

// The format most cases write and expect; the seeds test also walks every listed format.
constexpr const char* Magic = "MBPRF";
constexpr std::uint32_t Version = 104;

// Spells the four bytes a header stores for value, lowest byte first, so an expected header can be
// built by hand; 33 gives 0x21 followed by three zero bytes.
std::string LittleEndian(std::uint32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return bytes;
}

class VersionedFileTest : public ::testing::Test
{
protected:
    void TearDown() override { win32::testing::ResetFileHooks(); }

    // Writes body through a VersionedFile and closes it.
    void Save(VersionedFile& file, const std::string& name, const std::string& body)
    {
        // Per the failing-close test, opening lays down a provisional header as write 1, and Close
        // overwrites it with the final one.
        file.OpenToWrite(name);
        file.GetFile()->Write(body.data(), static_cast<std::uint32_t>(body.size()));
        file.Close();
    }

    // A good file already on disk, as a previous save left it.
    std::string PutOldFile(const std::string& name)
    {
        // The old file is built by VersionedFileWriter rather than by VersionedFile, so later
        // comparisons check exact bytes against an independent source.
        const std::string bytes = VersionedFileWriter::Build(Magic, Version, "old body");
        EXPECT_TRUE(WriteFileBytes(folder.Join(name), bytes));
        return bytes;
    }

    // True while any temporary of a save on name is still beside it, that is, a failed or
    // abandoned save was not cleaned up.
    bool TemporaryLeft(const std::string& name) const { return !TemporariesBeside(folder.Join(name)).empty(); }

    TempFolder folder;
    OrvaneEngine::MessageManager log{"test", false, false, "", ""};
    // The file manager is rooted at the temporary folder, so a name such as saves\\p.prf lands at
    // folder/saves/p.prf on disk.
    OrvaneEngine::FileManager files{&log, folder.Path(), ""};
};

TEST_F(VersionedFileTest, WrittenFileCarriesItsFinalSizeAndReadsBackAtTheBody)
{
    VersionedFile writer(&files, Magic, Version);
    const std::string body(20, 'b');
    Save(writer, "saves\\p.prf", body);
    EXPECT_EQ(writer.GetFile(), nullptr);
    // The size field counts the whole file: 4 size bytes + 5 magic + 4 version + 20 body = 33.
    EXPECT_EQ(ReadFileText(folder.Join("saves/p.prf")), LittleEndian(33) + "MBPRF" + LittleEndian(104) + body);

    // The reader is given a longer magic than the writer used, and the test expects the file to
    // open all the same.
    VersionedFile reader(&files, "MBPRFxyz", Version);
    reader.OpenToRead("saves\\p.prf");
    ASSERT_NE(reader.GetFile(), nullptr);
    // A good open leaves the stream just past the header, so the caller reads the body at once.
    EXPECT_EQ(reader.GetFile()->GetPosition(), VersionedFile::HeaderSize);
    std::string read(20, '\0');
    reader.GetFile()->Read(read.data(), 20);
    EXPECT_EQ(read, body);
}

TEST_F(VersionedFileTest, ReadingRejectsDamagedHeadersWithTheirOwnTexts)
{
    const std::string body(20, 'b');
    // Sizes 34 and 32 bracket the true 33; grown keeps 33 in the header while the file holds 34
    // bytes; 12 bytes stops one short of the 13-byte header, so it fails as a short read naming
    // the full path.
    const struct
    {
        const char* what;
        std::string bytes;
        std::string error;
    } cases[] = {
        {"magic case", VersionedFileWriter::Build("MBPRf", Version, body), "Incorrect + \"p.prf\" file format"},
        {"size + 1", VersionedFileWriter::Build(Magic, Version, body, VersionedFileDamage{34, {}, {}}),
         "Incorrect + \"p.prf\" file format"},
        {"size - 1", VersionedFileWriter::Build(Magic, Version, body, VersionedFileDamage{32, {}, {}}),
         "Incorrect + \"p.prf\" file format"},
        {"grown", VersionedFileWriter::Build(Magic, Version, body) + "x", "Incorrect + \"p.prf\" file format"},
        {"older version", VersionedFileWriter::Build(Magic, 103, body),
         "Incorrect \"p.prf\" format version (103), current is 104"},
        {"12 bytes", VersionedFileWriter::Build(Magic, Version, "").substr(0, 12),
         "Failed to read 13 bytes from \"" + folder.Path() + "\\p.prf\" file"},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(WriteFileBytes(folder.Join("p.prf"), c.bytes));
        VersionedFile file(&files, Magic, Version);
        EXPECT_EQ(FileErrorText([&] { file.OpenToRead("p.prf"); }), c.error) << c.what;
        // No rejection leaves a file open behind it.
        EXPECT_EQ(file.GetFile(), nullptr) << c.what;
    }

    VersionedFile file(&files, Magic, Version);
    EXPECT_THAT(FileErrorText([&] { file.OpenToRead("missing.prf"); }), ::testing::StartsWith("Failed to open"));
}

TEST_F(VersionedFileTest, AnyVersionIsAcceptedWhenAskedAndReported)
{
    ASSERT_TRUE(WriteFileBytes(folder.Join("p.prf"), VersionedFileWriter::Build(Magic, 103, "body")));
    VersionedFile file(&files, Magic, Version);
    std::uint32_t found = 0;
    // The version found is reported through the optional pointer even though it differs from
    // Version; without the pointer the open still succeeds.
    file.OpenAnyVersion("p.prf", &found);
    EXPECT_EQ(found, 103u);
    EXPECT_EQ(file.GetFile()->GetPosition(), VersionedFile::HeaderSize);
    file.OpenAnyVersion("p.prf");
    EXPECT_NE(file.GetFile(), nullptr);
}

TEST_F(VersionedFileTest, OpeningAgainFinishesTheFileBeingWritten)
{
    VersionedFile file(&files, Magic, Version);
    file.OpenToWrite("first.prf");
    file.GetFile()->Write("abcd", 4);
    // Opening the second file finishes the first, so first.prf already carries its final header.
    file.OpenToWrite("second.prf");
    EXPECT_EQ(ReadFileText(folder.Join("first.prf")), VersionedFileWriter::Build(Magic, Version, "abcd"));
}

// The write's mode is kept by the open that chose it, so the close that ends
// it writes the header over the body.
TEST_F(VersionedFileTest, AWriteClosesIntoAReadableFile)
{
    VersionedFile writer(&files, Magic, Version);
    Save(writer, "p.prf", "body");
    VersionedFile reader(&files, Magic, Version);
    reader.OpenToRead("p.prf");
    // 17 is the 13-byte header plus the 4-byte body, as recorded by Close.
    EXPECT_EQ(reader.GetFile()->GetSize(), 17u);
}

// The provisional header is write 1, the body writes 2 and 3, the final
// header write 4.
TEST_F(VersionedFileTest, AFailureWhileClosingReportsAndKeepsTheOldFile)
{
    const struct
    {
        FileCall call;
        std::uint32_t nth;
    } cases[] = {
        {FileCall::Write, 4}, {FileCall::Flush, 1}, {FileCall::Sync, 1}, {FileCall::Close, 1}, {FileCall::Rename, 1},
    };
    for (const auto& c : cases)
    {
        const std::string old = PutOldFile("p.prf");
        // Hooks are reset before arming so the previous case's failure cannot fire again; each
        // case fails a single step of Close on p.prf only.
        win32::testing::ResetFileHooks();
        win32::testing::FailFileCall(c.call, c.nth, "p.prf");
        VersionedFile file(&files, Magic, Version);
        file.OpenToWrite("p.prf");
        file.GetFile()->Write("new ", 4);
        file.GetFile()->Write("body", 4);
        // Whichever step fails, the error text begins the same way and the object no longer holds
        // a file.
        EXPECT_THAT(FileErrorText([&] { file.Close(); }), ::testing::StartsWith("Failed to write")) << c.nth;
        EXPECT_EQ(file.GetFile(), nullptr);
        EXPECT_EQ(ReadFileText(folder.Join("p.prf")), old) << static_cast<int>(c.call);
        EXPECT_FALSE(TemporaryLeft("p.prf")) << static_cast<int>(c.call);
    }
}

TEST_F(VersionedFileTest, AFailedBodyWriteNeverReplacesTheOldFile)
{
    const std::string old = PutOldFile("p.prf");
    {
        VersionedFile file(&files, Magic, Version);
        file.OpenToWrite("p.prf");
        // Armed after the open; the test expects the body write of body, not the one of new, to be
        // refused.
        win32::testing::FailFileCall(FileCall::Write, 2, "p.prf");
        file.GetFile()->Write("new ", 4);
        EXPECT_THAT(FileErrorText([&] { file.GetFile()->Write("body", 4); }), ::testing::StartsWith("Failed to write"));
        // Destroyed with the failed write still open.
    }
    EXPECT_EQ(ReadFileText(folder.Join("p.prf")), old);
    EXPECT_FALSE(TemporaryLeft("p.prf"));

    // The next save through the same object is not held back by the failed one.
    VersionedFile file(&files, Magic, Version);
    file.OpenToWrite("p.prf");
    // Only one failure is armed, so the Save that follows writes through and replaces the file.
    win32::testing::FailFileCall(FileCall::Write, 1, "p.prf");
    EXPECT_NE(FileErrorText([&] { file.GetFile()->Write("body", 4); }), "<none>");
    EXPECT_EQ(FileErrorText([&] { Save(file, "p.prf", "new body"); }), "<none>");
    EXPECT_EQ(ReadFileText(folder.Join("p.prf")), VersionedFileWriter::Build(Magic, Version, "new body"));
    EXPECT_FALSE(TemporaryLeft("p.prf"));
}

TEST_F(VersionedFileTest, ASaveLeftByTheCallersOwnExceptionIsAbandoned)
{
    const std::string old = PutOldFile("p.prf");
    try
    {
        // The exception unwinds through the destructor while the save is still open, and the old
        // file must survive it.
        VersionedFile file(&files, Magic, Version);
        file.OpenToWrite("p.prf");
        file.GetFile()->Write("new ", 4);
        throw std::runtime_error("the caller gave up");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_EQ(ReadFileText(folder.Join("p.prf")), old);
    EXPECT_FALSE(TemporaryLeft("p.prf"));
}

TEST_F(VersionedFileTest, DataFileSeedsOpenInEachFormatAndTheTwoDamagedOnesAreRejected)
{
    // Writes one seed for each listed format plus the two damaged ones under seeds/versioned_file.
    ASSERT_TRUE(corvellan::content::WriteVersionedFileSeeds(folder.Join("seeds")));
    for (const auto& format : corvellan::content::VersionedFileFormats)
    {
        VersionedFile file(&files, format.magic, format.version);
        const std::string name = "seeds\\versioned_file\\" + std::string(format.magic) + ".dat";
        EXPECT_EQ(FileErrorText([&] { file.OpenToRead(name); }), "<none>") << format.magic;
    }
    for (const char* damaged : {"cut_short.dat", "wrong_size.dat"})
    {
        // The damaged seeds are opened with the default format; any error at all counts as a
        // rejection.
        VersionedFile file(&files, Magic, Version);
        EXPECT_NE(FileErrorText([&] { file.OpenToRead(std::string("seeds\\versioned_file\\") + damaged); }), "<none>")
            << damaged;
    }
}

} // namespace
} // namespace GameFramework
