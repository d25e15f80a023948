/*
 * Builds a ScreenCapture for each test on a 64 x 48 window showing the picture from Picture. SetUp
 * records the live GDI object count and the VFW library use count. TearDown can then check that
 * the capture and the window released everything they took and left no AVI file or stream open.
 * Tests drive the capture through Request for console commands and through Update. They then
 * inspect the ScreenCaptures folder, the log's entries and the AVI contents.
 */
#pragma once

// A screen capture on a real window whose device context shows an injected
// picture, with the root folder in a temporary folder and every capture hook
// reset around each test.

#include "engine/core/Config.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/Window.h"
#include "engine/render/Image.h"
#include "engine/render/ScreenCapture.h"
#include "platform/vfw/testing/VfwHooks.h"
#include "platform/win32/testing/CFileHooks.h"
#include "platform/win32/testing/GdiHooks.h"
#include "platform/win32/testing/StillPictureSource.h"
#include "tests/support/common/AviReader.h"
#include "tests/support/common/SaveTemporaries.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/engine/LogEntries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace corvellan::test
{

class CaptureFixture : public ::testing::Test
{
protected:
    static constexpr std::uint32_t ScreenWidth = 64;
    static constexpr std::uint32_t ScreenHeight = 48;

    void SetUp() override
    {
        // Hooks are reset before the counts are read, so the baseline ignores state left by an
        // earlier test.
        ResetHooks();
        gdiObjects = win32::testing::GetLiveGdiObjectCount();
        libraryUses = vfw::testing::GetLibraryUseCount();
        log.SetBlankLines(false);
        window = std::make_unique<OrvaneEngine::Window>(&log, &config, "Capture test", 0, 0, false, ScreenWidth,
                                                        ScreenHeight, false, true, 0, 0);
        source.SetPicture(ScreenWidth, ScreenHeight, Picture(ScreenWidth, ScreenHeight));
        // This has to follow the window's creation, because it attaches to the window's device
        // context.
        win32::SetPictureSource(window->deviceContext, &source);
        MakeCapture();
    }

    void TearDown() override
    {
        // The capture goes before the window it was built on. Only then are the live counts
        // compared with SetUp's baseline.
        capture.reset();
        window.reset();
        ResetHooks();
        EXPECT_EQ(win32::testing::GetLiveGdiObjectCount(), gdiObjects) << "every context and bitmap deleted";
        EXPECT_EQ(vfw::testing::GetLibraryUseCount(), libraryUses) << "every AVIFileInit matched";
        EXPECT_EQ(vfw::testing::GetLiveFileCount(), 0);
        EXPECT_EQ(vfw::testing::GetLiveStreamCount(), 0);
    }

    static void ResetHooks()
    {
        vfw::testing::ResetHooks();
        win32::testing::ResetGdiHooks();
        win32::testing::ResetFileHooks();
    }

    void MakeCapture()
    {
        // Resetting first destroys any earlier capture before the new one is built, so two never
        // exist at once.
        capture.reset();
        capture = std::make_unique<OrvaneEngine::ScreenCapture>(&log, &files, &config, window.get());
        // Clearing the log leaves only messages from the test's own calls.
        log.ClearMessages();
    }

    // Bottom-up B, G, R, A. The bottom row is red-heavy and unlike any other;
    // pixel (5, 0) of the bottom row is pure blue.
    static std::vector<std::uint8_t> Picture(std::uint32_t width, std::uint32_t height)
    {
        std::vector<std::uint8_t> bytes;
        bytes.reserve(std::size_t{width} * height * 4);
        for (std::uint32_t row = 0; row < height; ++row)
            for (std::uint32_t column = 0; column < width; ++column)
            {
                const bool blue = row == 0 && column == 5;
                // B = 3 * column and G = 5 * row fit a byte for 64 columns and 48 rows, at most
                // 189 and 235. R is 250 on the bottom row and 100 + column elsewhere.
                bytes.push_back(blue ? 255 : static_cast<std::uint8_t>(column * 3));
                bytes.push_back(blue ? 0 : static_cast<std::uint8_t>(row * 5));
                bytes.push_back(blue ? 0 : row == 0 ? 250 : static_cast<std::uint8_t>(100 + column));
                bytes.push_back(255);
            }
        return bytes;
    }

    // Fails the test at once unless Config ran the command to completion.
    void Request(const std::string& line) { ASSERT_EQ(config.Execute(line), OrvaneEngine::Config::ExecuteDone); }
    void Update() { capture->Update(); }
    void Updates(int count)
    {
        for (int i = 0; i < count; ++i)
            capture->Update();
    }

    std::string CapturePath(const std::string& name) const { return folder.Join("ScreenCaptures/" + name); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(CapturePath(name)); }

    // The names in the capture folder, sorted.
    std::vector<std::string> Captures() const
    {
        std::vector<std::string> names;
        // A missing folder gives an empty list.
        if (std::filesystem::exists(folder.Join("ScreenCaptures")))
            for (const auto& entry : std::filesystem::directory_iterator(folder.Join("ScreenCaptures")))
                names.push_back(entry.path().filename().string());
        // directory_iterator yields no set order, so names are sorted before comparison.
        std::sort(names.begin(), names.end());
        return names;
    }

    void ClearCaptures() const { std::filesystem::remove_all(folder.Join("ScreenCaptures")); }

    // The log's entries of a level, each without its trailing newline.
    std::vector<std::string> Entries(std::uint32_t level) const { return LogLines(log, level); }
    // Level 2 holds errors and level 0 plain messages.
    std::vector<std::string> Errors() const { return Entries(2); }
    std::vector<std::string> Messages() const { return Entries(0); }
    // Builds the exact text of an error entry: Error("x") gives "Error: x!".
    static std::string Error(const std::string& text) { return "Error: " + text + "!"; }

    // A movie of that many frames, each the injected picture.
    void ExpectMovie(const std::string& name, std::size_t frames) const
    {
        const AviContents avi = ReadAviFile(CapturePath(name));
        // CheckAviConsistency returns an empty string for a consistent file and a description
        // otherwise.
        ASSERT_EQ(CheckAviConsistency(avi), "") << name;
        ASSERT_EQ(avi.frames.size(), frames) << name;
        EXPECT_EQ(avi.width, static_cast<std::int32_t>(ScreenWidth));
        EXPECT_EQ(avi.height, static_cast<std::int32_t>(ScreenHeight));
        for (const AviFrameChunk& frame : avi.frames)
            EXPECT_EQ(frame.bytes, Picture(ScreenWidth, ScreenHeight)) << name;
        // No temporary file may remain beside a finished movie.
        EXPECT_EQ(TemporariesBeside(CapturePath(name)), std::vector<std::string>{});
    }

    // Members are initialised in declaration order. files and config are built from folder and
    // log, so those two come first.
    TempFolder folder;
    OrvaneEngine::MessageManager log{"Test", false, false, "", ""};
    OrvaneEngine::FileManager files{&log, folder.Path(), "Data"};
    OrvaneEngine::Config config{&log, &files, folder.Path(), "Test", false, "800x600x32", false, false};
    std::unique_ptr<OrvaneEngine::Window> window;
    win32::testing::StillPictureSource source;
    std::unique_ptr<OrvaneEngine::ScreenCapture> capture;
    std::int32_t gdiObjects = 0;
    std::int32_t libraryUses = 0;
};

} // namespace corvellan::test
