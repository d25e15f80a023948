/*
 * Provides a test fixture that writes a small raw-picture movie through the Video for Windows
 * calls in the same order as the screen capture. SetUp resets the hooks and records the live file,
 * stream and library-use counts; TearDown closes and expects the same counts, so a leaked handle
 * or an unmatched AVIFileInit fails the test. Open runs init, file open, stream creation, save
 * options, the compressed stream and SetFormat, stopping at the first failure. WriteFrames numbers
 * frames through written; Close must run before the file is read, and ExpectFrames then checks the
 * parsed chunks against Picture.
 */
#pragma once

// A movie opened the way the screen capture opens one, in a temporary
// folder, with frames of a small known picture.

#include "platform/vfw/VideoForWindows.h"
#include "platform/vfw/testing/VfwHooks.h"
#include "platform/win32/GdiTypes.h"
#include "platform/win32/testing/CFileHooks.h"
#include "tests/support/common/AviReader.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace corvellan::test
{

class MovieFixture : public ::testing::Test
{
protected:
    static constexpr std::int32_t Width = 8;
    static constexpr std::int32_t Height = 4;
    // 8 by 4 pixels at 4 bytes each is 128 bytes per frame.
    static constexpr std::uint32_t ImageSize = Width * Height * 4;

    void SetUp() override
    {
        vfw::testing::ResetHooks();
        win32::testing::ResetFileHooks();
        files = vfw::testing::GetLiveFileCount();
        streams = vfw::testing::GetLiveStreamCount();
        uses = vfw::testing::GetLibraryUseCount();
    }

    void TearDown() override
    {
        Close();
        vfw::testing::ResetHooks();
        win32::testing::ResetFileHooks();
        EXPECT_EQ(vfw::testing::GetLiveFileCount(), files);
        EXPECT_EQ(vfw::testing::GetLiveStreamCount(), streams);
        EXPECT_EQ(vfw::testing::GetLibraryUseCount(), uses);
    }

    static win32::BITMAPINFOHEADER Format(std::int32_t width = Width, std::int32_t height = Height)
    {
        win32::BITMAPINFOHEADER header{};
        header.size = sizeof(header);
        header.width = width;
        header.height = height;
        header.planes = 1;
        header.bitCount = 32;
        header.compression = win32::BI_RGB;
        header.sizeImage = static_cast<std::uint32_t>(width * height * 4);
        return header;
    }

    // The pixels of frame n: every byte tells the frame and its own place.
    static std::vector<std::uint8_t> Picture(std::uint32_t n, std::uint32_t size = ImageSize)
    {
        std::vector<std::uint8_t> bytes(size);
        for (std::uint32_t i = 0; i < size; ++i)
            bytes[i] = static_cast<std::uint8_t>(n * 37 + i);
        return bytes;
    }

    // The capture's steps up to a stream ready for frames; the first failing
    // call's result, or AVIERR_OK.
    vfw::HRESULT Open(const win32::BITMAPINFOHEADER& format = Format())
    {
        vfw::AVIFileInit();
        // The flag is set before any step can fail, so Close still pairs AVIFileExit with this
        // init.
        initialised = true;
        vfw::HRESULT result = vfw::AVIFileOpenA(&file, path.c_str(), vfw::OF_CREATE | vfw::OF_WRITE, nullptr);
        if (vfw::FAILED(result))
            return result;
        vfw::AVISTREAMINFOA info{};
        info.type = vfw::streamtypeVIDEO;
        info.scale = 1;
        // rate over scale gives 33 frames per second, which the ffprobe test reads back as 33/1.
        info.rate = 33;
        info.suggestedBufferSize = format.sizeImage;
        info.frame = win32::RECT{0, 0, format.width, format.height};
        result = vfw::AVIFileCreateStreamA(file, &stream, &info);
        if (vfw::FAILED(result))
            return result;
        vfw::AVICOMPRESSOPTIONS options{};
        // AVISaveOptions takes an array of option pointers, here one for one stream; a false
        // return becomes AVIERR_ERROR.
        vfw::AVICOMPRESSOPTIONS* chosen = &options;
        if (!vfw::AVISaveOptions(0, 0, 1, &stream, &chosen))
            return vfw::AVIERR_ERROR;
        result = vfw::AVIMakeCompressedStream(&compressed, stream, &options, nullptr);
        if (vfw::FAILED(result))
            return result;
        // The format goes on the compressed stream because frames are written to it.
        return vfw::AVIStreamSetFormat(compressed, 0, &format, sizeof(format));
    }

    vfw::HRESULT Write(std::uint32_t n, std::uint32_t size = ImageSize)
    {
        const std::vector<std::uint8_t> picture = Picture(n, size);
        // The frame position is written, so a direct Write lands at the current count without
        // advancing it.
        return vfw::AVIStreamWrite(compressed, static_cast<std::int32_t>(written), 1, picture.data(),
                                   static_cast<std::int32_t>(size), vfw::AVIIF_KEYFRAME, nullptr, nullptr);
    }

    // Adds frames until the movie holds count of them or one is refused;
    // the frames in the movie.
    std::uint32_t WriteFrames(std::uint32_t count)
    {
        // written advances only after a frame is accepted, so it ends as the count stored, and a
        // later call continues from it.
        for (; written < count; ++written)
            if (vfw::FAILED(Write(written)))
                break;
        return written;
    }

    // Releases as the capture does: stream, compressed stream, file.
    void Close()
    {
        // Releasing in the capture's order: stream, then compressed stream, then file. The
        // pointers are nulled so the Close in TearDown does nothing after an explicit one.
        if (stream)
            vfw::AVIStreamRelease(stream);
        if (compressed)
            vfw::AVIStreamRelease(compressed);
        if (file)
            vfw::AVIFileRelease(file);
        stream = compressed = nullptr;
        file = nullptr;
        // AVIFileExit runs at most once per AVIFileInit.
        if (initialised)
            vfw::AVIFileExit();
        initialised = false;
    }

    // Every frame chunk holds the picture written for it.
    void ExpectFrames(const AviContents& avi, std::uint32_t count) const
    {
        // The consistency check must report nothing before the chunks are compared.
        ASSERT_EQ(CheckAviConsistency(avi), "");
        ASSERT_EQ(avi.frames.size(), count);
        for (std::uint32_t n = 0; n < count; ++n)
        {
            // 00db is the chunk id for uncompressed bitmap frames of stream 0.
            EXPECT_EQ(avi.frames[n].id, "00db");
            EXPECT_EQ(avi.frames[n].bytes, Picture(n)) << "frame " << n;
            EXPECT_EQ(avi.index[n].flags, vfw::AVIIF_KEYFRAME);
        }
    }

    TempFolder folder;
    // folder is declared before path, so it exists when Join builds the path.
    std::string path = folder.Join("movie000.avi");
    vfw::PAVIFILE file = nullptr;
    vfw::PAVISTREAM stream = nullptr;
    vfw::PAVISTREAM compressed = nullptr;
    std::uint32_t written = 0;
    bool initialised = false;
    // Baselines from SetUp that TearDown compares against.
    std::int32_t files = 0;
    std::int32_t streams = 0;
    std::int32_t uses = 0;
};

} // namespace corvellan::test
