/*
 * Tests movie recording through the capture fixture. A start or stop request is served by the next
 * update, each update while recording adds one frame, and a finished movie appears under the next
 * free three-digit movieNNN.avi name only once it is complete. The tests cover the log lines and
 * errors, screenshots served in the same updates as recording, and failures injected into the
 * Video for Windows and GDI hooks at start or mid-recording. They also cover a size cap, a window
 * resize, destroying the capture mid-recording and a full range of names. Looped cases clear their
 * hooks with ResetHooks and restore the picture source before the next case.
 */
#include "tests/engine/render/CaptureFixture.h"

#include "engine/core/StringFunctions.h"
#include "tests/support/common/FileBytes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace OrvaneEngine;

namespace
{

using vfw::testing::VfwCall;
using win32::testing::GdiCall;

class MovieCaptureTest : public corvellan::test::CaptureFixture
{
protected:
    // Each helper requests and then runs one update, because requests are only served by Update.
    // The update in Start also records the first frame, which is why a Start followed by a Stop
    // yields a one-frame movie.
    void Start()
    {
        Request("sc_start_movie_record");
        Update();
    }
    void Stop()
    {
        Request("sc_stop_movie_record");
        Update();
    }
    // Finished movies only, not the temporary file of one being recorded.
    std::vector<std::string> Movies() const
    {
        std::vector<std::string> movies;
        // A name counts only if it starts with "movie" and ends in ".avi", so pictures and other
        // captures in the folder are left out.
        for (const std::string& name : Captures())
            if (name.rfind("movie", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".avi") == 0)
                movies.push_back(name);
        return movies;
    }

    // These are the two log lines a recording produces. A failed start still logs both, while a
    // failure during recording logs only the second.
    const std::string starting = "AVI recording is starting...";
    const std::string finished = "AVI record finished";
};

TEST_F(MovieCaptureTest, EveryFrameWhileRecordingGoesIntoOneMovie)
{
    Request("sc_start_movie_record");
    // Five updates after the request give five frames. The update that serves Stop adds none, as
    // ExpectMovie(..., 5) shows.
    Updates(5);
    EXPECT_TRUE(capture->IsRecording());
    EXPECT_TRUE(Movies().empty()) << "the movie takes its name when it is complete";
    Stop();
    EXPECT_FALSE(capture->IsRecording());
    EXPECT_EQ(Movies(), std::vector<std::string>{"movie000.avi"});
    ExpectMovie("movie000.avi", 5);
    EXPECT_EQ(Messages(), (std::vector<std::string>{starting, finished}));
    EXPECT_TRUE(Errors().empty());

    // The next movie takes the next name.
    Start();
    Stop();
    EXPECT_EQ(Movies(), (std::vector<std::string>{"movie000.avi", "movie001.avi"}));
    ExpectMovie("movie001.avi", 1);
}

TEST_F(MovieCaptureTest, StartAndStopAreRefusedOrIgnoredWhereTheyMeanNothing)
{
    Stop();
    EXPECT_TRUE(log.GetMessageCount() == 0) << "a stop while idle logs nothing";

    Start();
    // The second start is refused with an error, but its update still records a frame, so the
    // movie holds two frames.
    Start();
    EXPECT_EQ(Errors(), std::vector<std::string>{Error("AVI recording was already started")});
    EXPECT_TRUE(capture->IsRecording());
    Stop();
    ExpectMovie("movie000.avi", 2);
}

TEST_F(MovieCaptureTest, AScreenshotTakesTheFrameItWasRequestedIn)
{
    Request("sc_start_movie_record");
    Update();
    Update();
    Request("sc_take_screenshot");
    Update();
    // There are five updates while recording but only four movie frames: the update that serves
    // the screenshot gives its frame to the picture instead of the movie.
    Updates(2);
    Stop();
    ExpectMovie("movie000.avi", 4);
    EXPECT_TRUE(Exists("picture000.bmp"));
}

TEST_F(MovieCaptureTest, AScreenshotAndAMovieStartedTogetherAreBothWritten)
{
    Request("sc_take_screenshot");
    Request("sc_start_movie_record");
    // Both requests are served by the first update, whose frame goes to the screenshot, so only
    // the second update's frame enters the movie.
    Update();
    Update();
    Stop();
    EXPECT_TRUE(Exists("picture000.bmp"));
    ExpectMovie("movie000.avi", 1);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(MovieCaptureTest, AnOldLibraryRecordsNothing)
{
    // The reported version is set before MakeCapture so the rebuilt capture sees it. The start is
    // then refused and no file is made, not even a temporary one.
    vfw::testing::SetReportedVersion(0x01090000u);
    MakeCapture();
    Start();
    EXPECT_EQ(Errors(), std::vector<std::string>{Error("Video For Windiws version is too old")});
    EXPECT_FALSE(capture->IsRecording());
    EXPECT_TRUE(Captures().empty());
}

TEST_F(MovieCaptureTest, AFailedStartLeavesTheCaptureIdleAndNoFile)
{
    struct Case
    {
        const char* name;
        std::function<void()> arm;
        std::string error;
    };
    const std::string streamError = Error("Failed to create avi stream");
    const Case cases[] = {
        {"options cancelled", [] { vfw::testing::SetSaveOptionsCancelled(true); }, streamError},
        {"open", [] { vfw::testing::FailCall(VfwCall::FileOpen); }, streamError},
        {"stream", [] { vfw::testing::FailCall(VfwCall::CreateStream); }, streamError},
        {"compressed stream", [] { vfw::testing::FailCall(VfwCall::MakeCompressedStream); }, streamError},
        {"format", [] { vfw::testing::FailCall(VfwCall::SetFormat); }, streamError},
        {"no picture", [this] { source.ClearPicture(); }, Error("Failed to print image from screen")},
    };
    // For every way of failing, the start must log its starting and finished lines with exactly
    // one error and leave no movie. It must also release every library use it took, so the use
    // count returns to libraryUses.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.ClearMessages();
        c.arm();
        Start();
        EXPECT_EQ(Errors(), std::vector<std::string>{c.error});
        EXPECT_EQ(Messages(), (std::vector<std::string>{starting, finished}));
        EXPECT_FALSE(capture->IsRecording());
        EXPECT_TRUE(Movies().empty());
        EXPECT_EQ(vfw::testing::GetLibraryUseCount(), libraryUses);
        // The hooks are cleared and the picture restored so the next case starts clean. The extra
        // update must not produce a movie, which shows the failed request was consumed rather than
        // retried.
        ResetHooks();
        source.SetPicture(ScreenWidth, ScreenHeight, Picture(ScreenWidth, ScreenHeight));
        Update();
        EXPECT_TRUE(Movies().empty()) << "the request was served";
    }
}

TEST_F(MovieCaptureTest, AFailedGrabOrWriteEndsAValidMovie)
{
    struct Case
    {
        const char* name;
        std::function<void()> arm;
        std::string error;
    };
    const std::string grabError = Error("Failed to print image from screen");
    const std::string writeError = Error("Failed to write to avi stream");
    const Case cases[] = {
        {"bitmap", [] { win32::testing::FailGdiCall(GdiCall::CreateCompatibleBitmap); }, grabError},
        {"selection", [] { win32::testing::FailGdiCall(GdiCall::SelectObject); }, grabError},
        {"copy", [] { win32::testing::FailGdiCall(GdiCall::BitBlt); }, grabError},
        {"DIB", [] { win32::testing::FailGdiCall(GdiCall::GetDIBits); }, grabError},
        {"no picture", [this] { source.ClearPicture(); }, grabError},
        {"write", [] { vfw::testing::FailCall(VfwCall::StreamWrite); }, writeError},
        {"disk", [] { win32::testing::FailFileCall(win32::testing::FileCall::Write, 1, "movie"); }, writeError},
    };
    // Each case records a new movie, so the expected names run from movie000 to movie006, one per
    // case.
    int movie = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Request("sc_start_movie_record");
        // Three good frames are recorded before the failure is armed. The first of the next two
        // updates fails and ends the movie, and the second finds recording already stopped, so
        // exactly one error appears.
        Updates(3);
        log.ClearMessages();
        c.arm();
        Updates(2);
        EXPECT_EQ(Errors(), std::vector<std::string>{c.error});
        EXPECT_EQ(Messages(), std::vector<std::string>{finished});
        EXPECT_FALSE(capture->IsRecording());
        ExpectMovie("movie" + IntToString(movie++, 3) + ".avi", 3);
        ResetHooks();
        source.SetPicture(ScreenWidth, ScreenHeight, Picture(ScreenWidth, ScreenHeight));
    }
}

TEST_F(MovieCaptureTest, TheSizeCapEndsAValidMovie)
{
    // The size of a movie of three frames, measured on one.
    Request("sc_start_movie_record");
    Updates(3);
    Stop();
    const auto threeFrames = corvellan::test::ReadFileBytes(CapturePath("movie000.avi"));
    ASSERT_TRUE(threeFrames.has_value());
    // The cap equals the byte length of a finished three-frame movie. In the next recording the
    // fourth frame's write is therefore the one that fails, and the file ends byte-identical to
    // the first.
    vfw::testing::SetSizeCap(threeFrames->size());
    log.ClearMessages();

    Request("sc_start_movie_record");
    Updates(5);
    EXPECT_EQ(Errors(), std::vector<std::string>{Error("Failed to write to avi stream")});
    EXPECT_FALSE(capture->IsRecording());
    ExpectMovie("movie001.avi", 3);
    EXPECT_EQ(corvellan::test::ReadFileBytes(CapturePath("movie001.avi")), threeFrames);
}

TEST_F(MovieCaptureTest, AWindowOfAnotherSizeEndsAValidMovie)
{
    Request("sc_start_movie_record");
    Updates(2);
    // After two frames the window and the picture are doubled in size. The next frame's write then
    // fails, and the movie keeps the two frames it had.
    window->SetMode(ScreenWidth * 2, ScreenHeight * 2, false, 1024, 768);
    source.SetPicture(ScreenWidth * 2, ScreenHeight * 2, Picture(ScreenWidth * 2, ScreenHeight * 2));
    log.ClearMessages();
    Updates(2);
    EXPECT_EQ(Errors(), std::vector<std::string>{Error("Failed to write to avi stream")});
    EXPECT_FALSE(capture->IsRecording());
    ExpectMovie("movie000.avi", 2);
}

TEST_F(MovieCaptureTest, DestroyingTheCaptureWhileRecordingCompletesTheMovie)
{
    Request("sc_start_movie_record");
    Updates(4);
    // Resetting the owning pointer destroys the capture mid-recording. Its destruction still
    // completes the movie under its final name and logs the finished line last.
    capture.reset();
    ExpectMovie("movie000.avi", 4);
    EXPECT_EQ(Messages().back(), finished);
}

TEST_F(MovieCaptureTest, WhenEveryMovieNameIsTakenNoMovieStarts)
{
    // Occupies all 1000 three-digit movie names with marker files holding "old".
    for (int n = 0; n < 1000; ++n)
        ASSERT_TRUE(corvellan::test::WriteFileBytes(CapturePath("movie" + IntToString(n, 3) + ".avi"), "old"));
    Start();
    EXPECT_EQ(Errors(), std::vector<std::string>{Error("Failed to find a free screen capture file name")});
    EXPECT_FALSE(capture->IsRecording());
    // The last name is untouched and the file count stays at 1000, so neither a movie nor a
    // temporary file was created.
    EXPECT_EQ(corvellan::test::ReadFileText(CapturePath("movie999.avi")), "old");
    EXPECT_EQ(Captures().size(), 1000u);
}

} // namespace
