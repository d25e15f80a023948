/*
 * Checks that a failed image save reports one error and leaves the existing file and its folder as
 * they were. The fixture clears the file-call hooks on construction and destruction, so a failure
 * armed by one test never reaches another. Failures come from two sources. Hooks armed with
 * FailFileCall cover the BMP and TGA writes and the later file steps. A lowered file-size limit
 * covers the JPEG library's own writes.
 */
#include "content/fixtures/PhotoPicture.h"
#include "platform/win32/testing/CFileHooks.h"
#include "tests/engine/render/ImageFileFixture.h"
#include "tests/support/common/SaveTemporaries.h"

#include <sys/resource.h>

#include <csignal>

using OrvaneEngine::Image;
using win32::testing::FileCall;
using namespace corvellan::test;

namespace
{

class ImageSaveFailure : public ImageFileFixture
{
protected:
    ImageSaveFailure() { win32::testing::ResetFileHooks(); }
    ~ImageSaveFailure() override { win32::testing::ResetFileHooks(); }
};

} // namespace

// A write that fails at any step returns false, says so, leaves no
// temporary file and keeps the older file of that name whole.
TEST_F(ImageSaveFailure, EveryFailedStepKeepsTheOldFile)
{
    Image picture;
    picture.Create(log.get(), 1, 1, 24);
    corvellan::content::MakePhotoPicture(picture, 40, 30, 8);
    const FileCall calls[] = {FileCall::Write, FileCall::Flush, FileCall::Sync, FileCall::Close, FileCall::Rename};
    for (const char* name : {"shot.bmp", "shot.tga", "shot.jpg"})
    {
        const bool jpeg = std::string(name).ends_with(".jpg");
        for (const FileCall call : calls)
        {
            // The JPEG library writes through the C library's own fwrite: see the file-size test below.
            if (jpeg && call == FileCall::Write)
            {
                continue;
            }
            SCOPED_TRACE(std::string(name) + " call " + std::to_string(static_cast<int>(call)));
            // Each round starts from a fresh older file and an empty log, so the checks below see
            // only this save's effects.
            Put(name, "older file");
            log->ClearMessages();
            win32::testing::ResetFileHooks();
            // Only the chosen call is armed to fail, and only for this one save.
            win32::testing::FailFileCall(call, 1, "shot");
            EXPECT_FALSE(picture.Save(files.get(), name));
            // The hooks are cleared before reading back, so the checks' own file calls cannot hit
            // the armed failure.
            win32::testing::ResetFileHooks();
            EXPECT_EQ(Get(name), "older file");
            EXPECT_EQ(TemporariesBeside(folder.Join(name)), std::vector<std::string>{});
            const auto errors = Entries();
            ASSERT_EQ(errors.size(), 1u);
            // JPEG saves report only the generic save failure, while BMP and TGA name the failed
            // write and the rooted path of the file.
            if (jpeg)
            {
                EXPECT_EQ(errors[0], ErrorEntry("Failed to save \"" + std::string(name) + "\""));
            }
            else
            {
                EXPECT_EQ(errors[0].rfind("\nError: Failed to write ", 0), 0u) << errors[0];
                EXPECT_NE(errors[0].find(RootPath(name)), std::string::npos) << errors[0];
            }
        }
        // Without a failure the same save replaces the old file.
        EXPECT_TRUE(picture.Save(files.get(), name));
        EXPECT_NE(Get(name), "older file");
        EXPECT_EQ(TemporariesBeside(folder.Join(name)), std::vector<std::string>{});
    }
}

TEST_F(ImageSaveFailure, JpegLibraryWriteErrorIsReported)
{
    Image picture;
    picture.Create(log.get(), 1, 1, 24);
    corvellan::content::MakePhotoPicture(picture, 256, 256, 8);
    Put("big.jpg", "older file");
    log->ClearMessages();

    // The original limit is read first so it can be put back right after the save.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process, and the JPEG library sees a failed write.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved;
    // The JPEG of the 256 by 256 picture at quality 100 is expected to pass this 4096-byte ceiling
    // partway through the save.
    lowered.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lowered), 0);
    const bool saved_ok = picture.SaveJPEG(files.get(), "big.jpg", 100);
    // The limit and the handler go back before any check, so the log and test output are written
    // without the ceiling.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(Entries(), std::vector<std::string>{ErrorEntry("Failed to save \"big.jpg\"")});
    EXPECT_EQ(Get("big.jpg"), "older file");
    EXPECT_EQ(TemporariesBeside(folder.Join("big.jpg")), std::vector<std::string>{});
}

TEST_F(ImageSaveFailure, UnwritableFolderIsReported)
{
    // A file stands where the folder would have to be.
    Put("taken", "a file");
    Image picture;
    picture.Create(log.get(), 2, 2, 24);
    std::fill(picture.GetPixels(), picture.GetPixels() + 12, std::uint8_t{9});
    // The same blocked folder gives JPEG the generic save text and BMP an open failure that
    // carries the rooted path.
    EXPECT_FALSE(picture.SaveJPEG(files.get(), "taken\\shot.jpg", 85));
    EXPECT_EQ(Entries(), std::vector<std::string>{ErrorEntry("Failed to save \"taken\\shot.jpg\"")});
    log->ClearMessages();
    EXPECT_FALSE(picture.SaveBMP(files.get(), "taken\\shot.bmp"));
    EXPECT_EQ(Entries(),
              std::vector<std::string>{ErrorEntry("Failed to open \"" + RootPath("taken\\shot.bmp") + "\" file")});
}
