/*
 * Drives the screen capture against a real device. Each test builds the render system on a desktop
 * of 1024 by 768 and presents frames by clearing the back buffer. It then runs the screenshot
 * command, lets the capture's Update write the file, and loads the file back to check its size and
 * pixels. The capture is created only after the render system is ready and is destroyed in
 * TearDown before the device fixture's own teardown. Loaded pixels are read as 24-bit triples with
 * red first.
 */
#include "engine/core/Color.h"
#include "engine/render/Image.h"
#include "engine/render/ScreenCapture.h"
#include "tests/engine/render/D3D7Fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace OrvaneEngine;

namespace
{

// Screenshots of what the real device presented (llvmpipe when headless).
class ScreenCaptureDeviceTest : public corvellan::test::D3D7Fixture
{
protected:
    void TearDown() override
    {
        // The capture was given the window, so it goes first, before the base fixture tears down
        // the window and device.
        capture.reset();
        D3D7Fixture::TearDown();
    }

    void CreateOnDesktop(const std::string& mode, bool fullscreen)
    {
        d3d7::testing::SetMachine(MachineOnDesktop(1024, 768));
        Create(mode, fullscreen);
        ASSERT_TRUE(renderSystem->ready);
        // Built from the fixture's log, files, config and window once the device is known to be
        // ready.
        capture = std::make_unique<ScreenCapture>(&log, &files, &config, window.get());
    }

    void PresentCleared(const Color& color)
    {
        // A frame with nothing drawn, so the presented image is the clear colour alone.
        renderSystem->clearColor = color;
        renderSystem->BeginScene();
        renderSystem->EndScene();
        renderSystem->SwapBuffers();
    }

    // Takes a screenshot as the engine's frame does after its present, and
    // reads it back.
    void Shoot(Image& image, const std::string& name)
    {
        // Executing the command returns at once; the picture is written by the Update that
        // follows.
        ASSERT_EQ(config.Execute("sc_take_screenshot"), Config::ExecuteDone);
        capture->Update();
        // Callers pass the name the first free slot gets in an empty folder, picture000.bmp.
        ASSERT_TRUE(image.Load(&log, &files, folder.Path() + "\\ScreenCaptures\\" + name));
    }

    static void ExpectEveryPixel(const Image& image, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        ASSERT_EQ(image.GetBitsPerPixel(), 24u);
        const std::uint8_t* pixels = image.GetPixels();
        // Widened to size_t before multiplying, so width times height is not computed in a
        // narrower type.
        const std::size_t count = std::size_t{image.GetWidth()} * image.GetHeight();
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < count; ++i)
            wrong += pixels[i * 3] != r || pixels[i * 3 + 1] != g || pixels[i * 3 + 2] != b ? 1 : 0;
        EXPECT_EQ(wrong, 0u);
    }

    std::unique_ptr<ScreenCapture> capture;
};

TEST_F(ScreenCaptureDeviceTest, AWindowedShotIsTheFrameJustPresented)
{
    CreateOnDesktop("640x480x32", false);
    PresentCleared(Color(0.0f, 0.0f, 1.0f, 1.0f));
    // Only this second, red frame may appear, showing the shot is the latest present and not an
    // earlier frame.
    PresentCleared(Color(1.0f, 0.0f, 0.0f, 1.0f));
    Image image;
    Shoot(image, "picture000.bmp");
    EXPECT_EQ(image.GetWidth(), 640u);
    EXPECT_EQ(image.GetHeight(), 480u);
    ExpectEveryPixel(image, 255, 0, 0);
}

TEST_F(ScreenCaptureDeviceTest, DesktopFullscreenShotsKeepTheModeSize)
{
    // Fullscreen at 640x480 on the larger desktop; the picture must keep the mode's size, not the
    // desktop's.
    CreateOnDesktop("640x480x32", true);
    PresentCleared(Color(0.0f, 1.0f, 0.0f, 1.0f));
    Image image;
    Shoot(image, "picture000.bmp");
    EXPECT_EQ(image.GetWidth(), 640u);
    EXPECT_EQ(image.GetHeight(), 480u);
    ExpectEveryPixel(image, 0, 255, 0);
}

TEST_F(ScreenCaptureDeviceTest, AShotIsTheFramePresentedWhetherDrawnInTheWindowOrScaled)
{
    // A windowed mode of the desktop's size draws in the window itself; a
    // smaller fullscreen mode is scaled onto the desktop from a buffer of its own.
    const struct
    {
        const char* mode;
        bool fullscreen;
        std::uint32_t width;
        std::uint32_t height;
        bool inWindow;
    } rows[] = {{"800x600x32", false, 800, 600, true}, {"640x480x32", true, 640, 480, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.mode);
        // Each row rebuilds the fixture, so the previous row's device and capture do not carry
        // over.
        TearDown();
        SetUp();
        CreateOnDesktop(row.mode, row.fullscreen);
        // Two frames of three colours; the first may still go through a copy.
        const d3d7::D3DRECT block{0, 0, static_cast<std::int32_t>(row.width / 4),
                                  static_cast<std::int32_t>(row.height / 4)};
        // The first frame's block is green and the second's red; only red may show in the shot.
        for (const d3d7::D3DCOLOR blockColour : {0xFF00FF00u, 0xFFFF0000u})
        {
            renderSystem->clearColor = Color(0.0f, 0.0f, 1.0f, 1.0f);
            renderSystem->BeginScene();
            ASSERT_EQ(renderSystem->d3dDevice->Clear(1, &block, d3d7::D3DCLEAR_TARGET, blockColour, 1.0f, 0),
                      d3d7::DD_OK);
            renderSystem->EndScene();
            renderSystem->SwapBuffers();
        }
        // Confirms each row really takes the drawing path it is meant to cover.
        EXPECT_EQ(renderSystem->backBuffer->DrawsIntoWindow(), row.inWindow);
        Image image;
        Shoot(image, "picture000.bmp");
        ASSERT_EQ(image.GetWidth(), row.width);
        ASSERT_EQ(image.GetHeight(), row.height);
        ASSERT_EQ(image.GetBitsPerPixel(), 24u);
        // Rows bottom-up: the block is at the top left of the picture.
        std::size_t wrong = 0;
        for (std::uint32_t y = 0; y < row.height; ++y)
            for (std::uint32_t x = 0; x < row.width; ++x)
            {
                const bool inBlock = x < row.width / 4 && y < row.height / 4;
                const std::uint8_t* pixel =
                    image.GetPixels() + (static_cast<std::size_t>(row.height - 1 - y) * row.width + x) * 3;
                wrong += inBlock ? (pixel[0] != 255 || pixel[1] != 0 || pixel[2] != 0)
                                 : (pixel[0] != 0 || pixel[1] != 0 || pixel[2] != 255);
            }
        EXPECT_EQ(wrong, 0u);
        // Removed so the next row's shot is again named picture000.bmp.
        std::filesystem::remove(folder.Join("ScreenCaptures/picture000.bmp"));
    }
}

TEST_F(ScreenCaptureDeviceTest, NothingPresentedGivesNoShot)
{
    CreateOnDesktop("640x480x32", false);
    // Cleared so HasEntry sees only what this shot logs.
    log.ClearMessages();
    ASSERT_EQ(config.Execute("sc_take_screenshot"), Config::ExecuteDone);
    capture->Update();
    // With no frame presented, the capture logs the failure and writes no file.
    EXPECT_TRUE(HasEntry(2, "Failed to print image from screen"));
    EXPECT_FALSE(std::filesystem::exists(folder.Join("ScreenCaptures/picture000.bmp")));
}

} // namespace
