/*
 * Tests a movie writer that presents the Video for Windows file calls, driven through the
 * fixture's Open, WriteFrames, Write and Close. Each test writes into the fixture's folder at the
 * fixture's path, then reads the file back with ReadAviFile and checks its headers, frames and
 * index. Failures are forced with the vfw and file hooks, which must be reset before the next case
 * so that one case's failure does not carry into the next. The tests also check that a movie gets
 * its final name only on Close, with no temporary left beside it, and that no file is left when
 * Open or Close fails.
 */
#include "tests/platform/vfw/MovieFixture.h"

#include "platform/win32/testing/CFileHooks.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/SaveTemporaries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{

using corvellan::test::AviContents;
using corvellan::test::ReadAviFile;
using corvellan::test::TemporariesBeside;
using vfw::testing::VfwCall;

class MovieWriterTest : public corvellan::test::MovieFixture
{
protected:
    bool Exists(const std::string& name) const { return std::filesystem::exists(folder.Join(name)); }

    // Counts only the folder's top-level entries, so a zero count shows that neither a movie nor a
    // temporary was left.
    std::size_t FolderEntries() const
    {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            ++count;
        return count;
    }
};

TEST_F(MovieWriterTest, AMovieReadsBackWithEveryPartAgreeing)
{
    ASSERT_EQ(Open(), vfw::AVIERR_OK);
    EXPECT_EQ(WriteFrames(5), 5u);
    Close();

    const AviContents avi = ReadAviFile(path);
    ExpectFrames(avi, 5);
    // The stream runs at 33 frames a second (rate 33, scale 1), so 1,000,000 / 33 = 30303.03
    // truncates to 30303.
    EXPECT_EQ(avi.microSecondsPerFrame, 30303u);
    EXPECT_EQ(avi.mainFlags, 0x10u);
    EXPECT_EQ(avi.initialFrames, 0u);
    EXPECT_EQ(avi.streams, 1u);
    EXPECT_EQ(avi.mainSuggestedBuffer, ImageSize);
    // Each frame is one uncompressed image, so 33 frames a second gives ImageSize * 33 bytes a
    // second.
    EXPECT_EQ(avi.maxBytesPerSecond, ImageSize * 33);
    EXPECT_EQ(avi.width, Width);
    EXPECT_EQ(avi.height, Height);

    EXPECT_EQ(avi.streamType, "vids");
    EXPECT_EQ(avi.handler, 0u);
    EXPECT_EQ(avi.scale, 1u);
    EXPECT_EQ(avi.rate, 33u);
    EXPECT_EQ(avi.start, 0u);
    EXPECT_EQ(avi.streamSuggestedBuffer, ImageSize);
    EXPECT_EQ(avi.quality, -1);
    EXPECT_EQ(avi.sampleSize, 0u);
    EXPECT_EQ(avi.frame[0], 0);
    EXPECT_EQ(avi.frame[1], 0);
    EXPECT_EQ(avi.frame[2], Width);
    EXPECT_EQ(avi.frame[3], Height);

    // 40 bytes is the size of a BITMAPINFOHEADER, so the stored format has nothing after the
    // header.
    EXPECT_EQ(avi.formatBytes, 40u);
    EXPECT_EQ(avi.formatHeaderSize, 40u);
    EXPECT_EQ(avi.formatWidth, Width);
    EXPECT_EQ(avi.formatHeight, Height);
    EXPECT_EQ(avi.formatPlanes, 1u);
    EXPECT_EQ(avi.formatBits, 32u);
    EXPECT_EQ(avi.formatCompression, 0u);
    EXPECT_EQ(avi.formatImageSize, ImageSize);
    EXPECT_EQ(avi.index.front().offset, 4u) << "the first chunk follows the 'movi' fourcc";
    // After Close the movie has its final name and no temporary remains beside it.
    EXPECT_EQ(TemporariesBeside(folder.Join("movie000.avi")), std::vector<std::string>{});
}

TEST_F(MovieWriterTest, AMovieWithoutFramesIsStillAValidFile)
{
    ASSERT_EQ(Open(), vfw::AVIERR_OK);
    Close();
    const AviContents avi = ReadAviFile(path);
    EXPECT_EQ(corvellan::test::CheckAviConsistency(avi), "");
    EXPECT_TRUE(avi.frames.empty());
}

TEST_F(MovieWriterTest, TheMovieTakesItsNameOnlyWhenTheLastReferenceGoes)
{
    // The capture's order (stream, compressed stream, file), then the file first.
    for (const bool fileFirst : {false, true})
    {
        // Each pass gets its own name, so the first pass's finished file cannot make the second
        // pass's Exists checks true.
        path = folder.Join(fileFirst ? "second.avi" : "first.avi");
        const std::string name = fileFirst ? "second.avi" : "first.avi";
        ASSERT_EQ(Open(), vfw::AVIERR_OK);
        ASSERT_EQ(WriteFrames(2), 2u);
        EXPECT_FALSE(Exists(name));
        EXPECT_EQ(TemporariesBeside(folder.Join(name)).size(), 1u);
        if (fileFirst)
        {
            // The file goes first while the stream still holds a reference; the compressed stream
            // is left for Close to release.
            vfw::AVIFileRelease(file);
            vfw::AVIStreamRelease(stream);
            file = nullptr;
            stream = nullptr;
        }
        else
        {
            vfw::AVIStreamRelease(stream);
            vfw::AVIStreamRelease(compressed);
            stream = compressed = nullptr;
        }
        EXPECT_FALSE(Exists(name)) << "a reference is left";
        Close();
        EXPECT_TRUE(Exists(name));
        EXPECT_EQ(TemporariesBeside(folder.Join(name)), std::vector<std::string>{});
        ExpectFrames(ReadAviFile(path), 2);
        // The fixture's frame counter goes back to zero, so the next movie's frames start from the
        // first again.
        written = 0;
    }
}

TEST_F(MovieWriterTest, ARefusedFrameLeavesTheFramesBeforeItAndTheStreamGoesOn)
{
    struct Case
    {
        const char* name;
        std::function<void()> arm;
        std::uint32_t size;
        vfw::HRESULT expected;
    };
    // The first two cases give a wrong frame size and expect AVIERR_BADSIZE. The other three fail
    // the write through the vfw hook, fail the second write on the file, or cut that second write
    // short to 10 bytes, and each expects AVIERR_FILEWRITE.
    const Case cases[] = {
        {"smaller", [] {}, ImageSize - 4, vfw::AVIERR_BADSIZE},
        {"larger", [] {}, ImageSize + 2, vfw::AVIERR_BADSIZE},
        {"hook", [] { vfw::testing::FailCall(VfwCall::StreamWrite); }, ImageSize, vfw::AVIERR_FILEWRITE},
        {"disk", [] { win32::testing::FailFileCall(win32::testing::FileCall::Write, 2, "disk.avi"); }, ImageSize,
         vfw::AVIERR_FILEWRITE},
        {"short", [] { win32::testing::ShortenFileCall(win32::testing::FileCall::Write, 2, 10, "short.avi"); },
         ImageSize, vfw::AVIERR_FILEWRITE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        path = folder.Join(std::string(c.name) + ".avi");
        // The path changes per case but the counter does not, so it is reset to keep each movie's
        // frames counted from zero.
        written = 0;
        ASSERT_EQ(Open(), vfw::AVIERR_OK);
        ASSERT_EQ(WriteFrames(2), 2u);
        c.arm();
        // The refused frame is aimed at the position the counter gives, right after the two frames
        // already written.
        EXPECT_EQ(Write(written, c.size), c.expected);
        // The stream is whole: the next frame goes where the refused one would have.
        EXPECT_EQ(WriteFrames(3), 3u);
        Close();
        ExpectFrames(ReadAviFile(path), 3);
        win32::testing::ResetFileHooks();
    }
}

TEST_F(MovieWriterTest, TheSizeCapEndsTheMovieAtTheLastFrameThatFits)
{
    ASSERT_EQ(Open(), vfw::AVIERR_OK);
    ASSERT_EQ(WriteFrames(3), 3u);
    Close();
    const auto threeFrames = corvellan::test::ReadFileBytes(path);
    ASSERT_TRUE(threeFrames.has_value());

    // The cap is the byte size of the three-frame movie, so a fourth frame does not fit. The
    // capped movie must then match that file byte for byte.
    vfw::testing::SetSizeCap(threeFrames->size());
    path = folder.Join("capped.avi");
    written = 0;
    ASSERT_EQ(Open(), vfw::AVIERR_OK);
    EXPECT_EQ(WriteFrames(5), 3u);
    Close();
    EXPECT_EQ(corvellan::test::ReadFileBytes(path), threeFrames);
}

TEST_F(MovieWriterTest, AFailedStartLeavesNoFile)
{
    struct Case
    {
        const char* name;
        std::function<void()> arm;
    };
    // Each case fails a different step of Open. The last one fails the first write the file hooks
    // see on the movie's path, which is the header.
    const Case cases[] = {
        {"open", [] { vfw::testing::FailCall(VfwCall::FileOpen); }},
        {"stream", [] { vfw::testing::FailCall(VfwCall::CreateStream); }},
        {"options", [] { vfw::testing::SetSaveOptionsCancelled(true); }},
        {"compressed", [] { vfw::testing::FailCall(VfwCall::MakeCompressedStream); }},
        {"format", [] { vfw::testing::FailCall(VfwCall::SetFormat); }},
        {"header on disk", [] { win32::testing::FailFileCall(win32::testing::FileCall::Write, 1, "movie000"); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.arm();
        EXPECT_NE(Open(), vfw::AVIERR_OK);
        Close();
        EXPECT_EQ(FolderEntries(), 0u);
        // Both sets of hooks are reset, because the next case arms only its own failure.
        vfw::testing::ResetHooks();
        win32::testing::ResetFileHooks();
    }
}

TEST_F(MovieWriterTest, AMovieThatCannotBeFinishedLeavesNoBrokenFile)
{
    using win32::testing::FileCall;
    // Each pass fails one of the steps Close takes to finish the file, once. The folder must then
    // be left empty rather than holding a partial movie or a temporary.
    for (const FileCall call : {FileCall::Flush, FileCall::Sync, FileCall::Close, FileCall::Rename})
    {
        SCOPED_TRACE(static_cast<int>(call));
        // The path is the same on every pass, so only the counter needs resetting.
        written = 0;
        ASSERT_EQ(Open(), vfw::AVIERR_OK);
        ASSERT_EQ(WriteFrames(2), 2u);
        win32::testing::FailFileCall(call, 1, "movie000");
        Close();
        EXPECT_EQ(FolderEntries(), 0u);
        win32::testing::ResetFileHooks();
    }
}

TEST_F(MovieWriterTest, CallsOutsideWhatTheWriterKnowsAreRefused)
{
    // Without AVIFileInit nothing opens.
    vfw::PAVIFILE unopened = nullptr;
    // Before AVIFileInit the open fails and leaves the output pointer null.
    EXPECT_NE(vfw::AVIFileOpenA(&unopened, path.c_str(), vfw::OF_CREATE | vfw::OF_WRITE, nullptr), vfw::AVIERR_OK);
    EXPECT_EQ(unopened, nullptr);
    vfw::AVIFileInit();
    // A mode without OF_WRITE or OF_CREATE asks to read, which the writer refuses.
    EXPECT_NE(vfw::AVIFileOpenA(&unopened, path.c_str(), 0, nullptr), vfw::AVIERR_OK) << "reading is not offered";
    vfw::AVIFileExit();

    struct FormatCase
    {
        const char* name;
        std::function<void(win32::BITMAPINFOHEADER&)> spoil;
    };
    // Each case spoils one field of the fixture's good format, and Open must answer
    // AVIERR_BADFORMAT for each.
    const FormatCase formats[] = {
        {"16 bits", [](win32::BITMAPINFOHEADER& h) { h.bitCount = 16; }},
        {"compressed", [](win32::BITMAPINFOHEADER& h) { h.compression = 1; }},
        {"top-down", [](win32::BITMAPINFOHEADER& h) { h.height = -h.height; }},
        {"no width", [](win32::BITMAPINFOHEADER& h) { h.width = 0; }},
        {"wrong image size", [](win32::BITMAPINFOHEADER& h) { h.sizeImage += 4; }},
        {"short header", [](win32::BITMAPINFOHEADER& h) { h.size = 12; }},
    };
    for (const FormatCase& c : formats)
    {
        SCOPED_TRACE(c.name);
        win32::BITMAPINFOHEADER format = Format();
        c.spoil(format);
        EXPECT_EQ(Open(format), vfw::AVIERR_BADFORMAT);
        // With no format accepted, a frame write must fail too.
        EXPECT_NE(Write(0), vfw::AVIERR_OK) << "no frame before a format";
        Close();
    }

    ASSERT_EQ(Open(), vfw::AVIERR_OK);
    vfw::PAVISTREAM second = nullptr;
    // A second video stream is refused with AVIERR_UNSUPPORTED, and its output pointer stays null.
    vfw::AVISTREAMINFOA info{vfw::streamtypeVIDEO, 0, 0, 0, 0, 1, 33, 0, 0, 0, {0, 0, 1, 1}};
    EXPECT_EQ(vfw::AVIFileCreateStreamA(file, &second, &info), vfw::AVIERR_UNSUPPORTED);
    EXPECT_EQ(second, nullptr);
    const std::vector<std::uint8_t> picture = Picture(0);
    // Position 3 is past the stream's end, since no frame has been written yet, so the write is
    // refused.
    EXPECT_EQ(vfw::AVIStreamWrite(compressed, 3, 1, picture.data(), ImageSize, 0, nullptr, nullptr),
              vfw::AVIERR_BADPARAM)
        << "frames go at the stream's end";
    // Any handler other than the uncompressed one finds no compressor.
    vfw::AVICOMPRESSOPTIONS other{vfw::streamtypeVIDEO, vfw::MakeFourCC('x', 'v', 'i', 'd'), 1, 0, 0, 0};
    vfw::PAVISTREAM otherCompressed = nullptr;
    EXPECT_EQ(vfw::AVIMakeCompressedStream(&otherCompressed, stream, &other, nullptr), vfw::AVIERR_NOCOMPRESSOR);
    EXPECT_EQ(otherCompressed, nullptr);
}

TEST_F(MovieWriterTest, VersionAndCompressorChoiceAnswerAsTheCaptureExpects)
{
    // The high 16 bits carry what is reported; after SetReportedVersion(0x01090000), shifting by
    // 16 gives 0x0109.
    EXPECT_EQ(vfw::VideoForWindowsVersion() >> 16, 0x010Au);
    vfw::testing::SetReportedVersion(0x01090000u);
    EXPECT_EQ(vfw::VideoForWindowsVersion() >> 16, 0x0109u);

    ASSERT_EQ(Open(), vfw::AVIERR_OK);
    vfw::AVICOMPRESSOPTIONS options{};
    vfw::AVICOMPRESSOPTIONS* chosen = &options;
    // AVISaveOptions fills options through the chosen pointer with the video type and the
    // uncompressed handler. Once cancellation is set, it returns FALSE instead.
    EXPECT_EQ(vfw::AVISaveOptions(0, 0, 1, &stream, &chosen), win32::TRUE);
    EXPECT_EQ(options.type, vfw::streamtypeVIDEO);
    EXPECT_EQ(options.handler, vfw::UncompressedHandler);
    vfw::testing::SetSaveOptionsCancelled(true);
    EXPECT_EQ(vfw::AVISaveOptions(0, 0, 1, &stream, &chosen), win32::FALSE);
}

} // namespace
