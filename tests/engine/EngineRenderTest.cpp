/*
 * Runs a whole Engine against the D3D7 and window test hooks to check the render side of a frame.
 * The tests cover three things: the device is created and released with the engine, a lost device
 * stops presenting until its surfaces come back, and screenshot and movie capture write files
 * under ScreenCaptures in the fixture's folder. Each test builds an Engine from the fixture's
 * settings and pushes any input through the event hooks. It drains that input with Pump, then
 * calls Update followed by Frame(0) once for each simulated frame.
 */
#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/MessageManager.h"
#include "engine/core/Window.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "platform/d3d7/Results.h"
#include "platform/d3d7/testing/D3D7Hooks.h"
#include "platform/win32/Messages.h"
#include "platform/win32/testing/EventPush.h"
#include "platform/win32/testing/WindowHooks.h"
#include "tests/support/common/AviReader.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/gtest/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace OrvaneEngine;

namespace
{

class EngineRenderTest : public corvellan::test::EngineTestFixture
{
protected:
    // Clearing both hook sets before and after each test makes counters such as the present count
    // and the live object total start from zero, so exact counts like one present can be asserted.
    void SetUp() override
    {
        d3d7::testing::ResetAll();
        win32::testing::ResetWindowHooks();
        // A windowed 640x480 mode at 32 bits; the screenshot test relies on these dimensions.
        settings.videoMode = "640x480x32";
    }
    void TearDown() override
    {
        d3d7::testing::ResetAll();
        win32::testing::ResetWindowHooks();
    }

    // Drains this thread's queue so that events pushed by the hooks reach the window procedure
    // before the engine's Update reads input; without it a pushed key would still be waiting in
    // the queue.
    static void Pump()
    {
        win32::MSG message{};
        while (win32::PeekMessageA(&message, 0, 0, 0, win32::PM_REMOVE) != 0)
        {
            win32::TranslateMessage(&message);
            win32::DispatchMessageA(&message);
        }
    }
    std::string Page() const { return LogText(); }
};

TEST_F(EngineRenderTest, TheDeviceLivesAsLongAsTheEngine)
{
    {
        // The inner scope makes the engine's destructor run before the live object total and the
        // log page are checked.
        Engine engine(settings);
        ASSERT_NE(engine.renderSystem, nullptr);
        EXPECT_TRUE(engine.renderSystem->ready);
        engine.Update();
        engine.Frame(0);
        // One Update plus one Frame gives exactly one present, since the hooks were reset in
        // SetUp.
        EXPECT_EQ(d3d7::testing::GetPresentCount(), 1u);
    }
    // Zero means every object the hooks created was released by the time the engine was destroyed.
    EXPECT_EQ(d3d7::testing::GetLiveObjectTotal(), 0);
    const std::string page = Page();
    EXPECT_NE(page.find("Initialization of Direct3D subsystem..."), std::string::npos);
    EXPECT_EQ(page.find("PROGRAM ABORTING"), std::string::npos);
}

TEST_F(EngineRenderTest, EveryFrameFirstChecksTheDevice)
{
    Engine engine(settings);
    // Makes the surfaces report lost with this result, so the next Frame finds the device unusable
    // and clears ready.
    d3d7::testing::LoseSurfaces(d3d7::DDERR_NOEXCLUSIVEMODE);
    engine.Update();
    engine.Frame(0);
    EXPECT_FALSE(engine.renderSystem->ready);
    // Taken after the device went lost, so the following Frame is compared against the count it
    // left.
    const auto presents = d3d7::testing::GetPresentCount();
    engine.Frame(0);
    EXPECT_EQ(d3d7::testing::GetPresentCount(), presents) << "nothing is presented while the device is lost";

    // Restoring the surfaces with DD_OK lets the next Update and Frame bring the device back to
    // ready.
    d3d7::testing::LoseSurfaces(d3d7::DD_OK);
    engine.Update();
    engine.Frame(0);
    EXPECT_TRUE(engine.renderSystem->ready);
}

TEST_F(EngineRenderTest, PrintScreenSavesThePresentedFrameOnce)
{
    Engine engine(settings);
    // A solid red clear colour, so that every pixel of the capture can be checked against 255, 0,
    // 0.
    engine.renderSystem->clearColor = Color{1.0f, 0.0f, 0.0f, 1.0f};
    // The true argument sends the key as held down; two frames pass with it down, and only one
    // picture may appear.
    ASSERT_TRUE(win32::testing::PushKey(engine.window->handle, "PrintScreen", true));
    Pump();
    engine.Update();
    engine.Frame(0);
    engine.Update();
    engine.Frame(0);

    const std::string shots = folder.Join("ScreenCaptures");
    ASSERT_TRUE(std::filesystem::exists(shots + "/picture000.bmp"));
    EXPECT_FALSE(std::filesystem::exists(shots + "/picture001.bmp")) << "a held key is one press";

    Image shot;
    ASSERT_TRUE(shot.Load(engine.messageManager.get(), engine.fileManager.get(), "ScreenCaptures\\picture000.bmp"));
    ASSERT_EQ(shot.GetWidth(), 640u);
    ASSERT_EQ(shot.GetHeight(), 480u);
    // Bytes per pixel come from the file's bit depth, for example 24 bits gives 3; only the first
    // three bytes of each pixel are compared.
    const std::uint32_t bytes = shot.GetBitsPerPixel() / 8;
    const std::uint8_t* pixels = shot.GetPixels();
    std::uint32_t wrong = 0;
    // Counts mismatching pixels rather than asserting each one, so a failure reports one number
    // instead of up to 307200 lines.
    for (std::uint32_t i = 0; i < 640u * 480u; ++i)
        wrong += pixels[i * bytes] != 255 || pixels[i * bytes + 1] != 0 || pixels[i * bytes + 2] != 0;
    EXPECT_EQ(wrong, 0u);
}

TEST_F(EngineRenderTest, AMovieRecordsOneFramePerEngineFrame)
{
    {
        Engine engine(settings);
        // The command starts recording; three engine frames follow, and each should add exactly
        // one frame to the file.
        engine.config->Execute("sc_start_movie_record");
        for (int frame = 0; frame < 3; ++frame)
        {
            engine.Update();
            engine.Frame(0);
        }
    }
    // Read only after the engine's scope has closed, when the movie has been finished by its
    // destruction.
    const auto avi = corvellan::test::ReadAviFile(folder.Join("ScreenCaptures/movie000.avi"));
    // An empty string from the consistency check means the file's headers and frame data agree.
    EXPECT_EQ(corvellan::test::CheckAviConsistency(avi), "");
    EXPECT_EQ(avi.width, 640);
    EXPECT_EQ(avi.height, 480);
    EXPECT_EQ(avi.frames.size(), 3u);
}

} // namespace
