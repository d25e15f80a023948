// The display paths a player takes, windowed and in desktop fullscreen (the
// game's default), through the whole game on the built data set: what each
// frame presents is what the game drew, a print-screen capture and the
// frames of a movie are the pictures presented, and every texture the level
// draws is in GL before its first frame. Headless, the back buffer is the
// presented picture and both modes fill the same buffer; on an X server (the
// runs labelled "x11") the window is double-buffered, what it shows is read
// from the screen as well, and a fullscreen mode smaller than the desktop is
// scaled onto it between black bars. There the swap is made to exchange
// the buffers (llvmpipe's copies them, leaving the picture shown in the back
// buffer too): the back buffer holds another picture after each present, so
// a capture that reads the buffer being drawn, or a read of what is drawn
// that takes the one presented, shows.
#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/Window.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/render/d3d7/RenderSystem_D3D7.h"
#include "engine/render/d3d7/Texture2D_D3D7.h"
#include "game/menus/GUIMenuWindow.h"
#include "platform/d3d7/IDirect3DDevice7.h"
#include "platform/d3d7/IDirectDrawSurface7.h"
#include "platform/d3d7/Results.h"
#include "platform/d3d7/testing/D3D7Hooks.h"
#include "platform/d3d7/testing/DrawingSeam.h"
#include "platform/d3d7/testing/ExchangingSwap.h"
#include "platform/win32/PictureRect.h"
#include "platform/win32/testing/EventPush.h"
#include "platform/win32/testing/ScreenRead.h"
#include "tests/support/common/AviReader.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/engine/BackBuffer.h"
#include "tests/support/game/GameRun.h"
#include "tests/support/game/PlayerSteps.h"
#include "tests/support/game/RunPlaces.h"
#include "tests/support/test_game/TestGameFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace corvellan::test
{
namespace
{

namespace wt = win32::testing;

// Top-down rows of R, G, B.
struct Picture
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgb;

    const std::uint8_t* At(std::uint32_t x, std::uint32_t y) const
    {
        return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    }
};

Picture FromBackBuffer(const BackBuffer& buffer)
{
    Picture picture{buffer.Width(), buffer.Height(), {}};
    picture.rgb.reserve(static_cast<std::size_t>(picture.width) * picture.height * 3);
    for (std::uint32_t y = 0; y < picture.height; ++y)
        for (std::uint32_t x = 0; x < picture.width; ++x)
        {
            const Rgb pixel = buffer.Pixel(x, y);
            picture.rgb.insert(picture.rgb.end(),
                               {static_cast<std::uint8_t>(pixel.r), static_cast<std::uint8_t>(pixel.g),
                                static_cast<std::uint8_t>(pixel.b)});
        }
    return picture;
}

// Rows bottom-up, `bytes` a pixel: R, G, B first (an image) or B, G, R (a DIB).
Picture FromBottomUp(const std::uint8_t* data, std::uint32_t width, std::uint32_t height, std::uint32_t bytes,
                     bool blueFirst)
{
    Picture picture{width, height, {}};
    picture.rgb.reserve(static_cast<std::size_t>(width) * height * 3);
    for (std::uint32_t y = 0; y < height; ++y)
    {
        const std::uint8_t* row = data + static_cast<std::size_t>(height - 1 - y) * width * bytes;
        for (std::uint32_t x = 0; x < width; ++x, row += bytes)
            picture.rgb.insert(picture.rgb.end(), {row[blueFirst ? 2 : 0], row[1], row[blueFirst ? 0 : 2]});
    }
    return picture;
}

// Empty when the pictures agree, each channel within the tolerance, but for
// at most `allowed` pixels; otherwise how they differ.
std::string Compare(const Picture& got, const Picture& expected, int tolerance, std::size_t allowed = 0)
{
    if (got.width != expected.width || got.height != expected.height)
        return "a picture of " + std::to_string(got.width) + "x" + std::to_string(got.height) + " for one of " +
               std::to_string(expected.width) + "x" + std::to_string(expected.height);
    std::size_t wrong = 0;
    std::string first;
    for (std::uint32_t y = 0; y < got.height; ++y)
        for (std::uint32_t x = 0; x < got.width; ++x)
        {
            const std::uint8_t* a = got.At(x, y);
            const std::uint8_t* b = expected.At(x, y);
            if (std::abs(a[0] - b[0]) <= tolerance && std::abs(a[1] - b[1]) <= tolerance &&
                std::abs(a[2] - b[2]) <= tolerance)
                continue;
            if (wrong++ == 0)
                first = " (first at " + std::to_string(x) + ", " + std::to_string(y) + ": " +
                        Describe(Rgb{a[0], a[1], a[2]}) + " for " + Describe(Rgb{b[0], b[1], b[2]}) + ")";
        }
    if (wrong <= allowed)
        return "";
    return std::to_string(wrong) + " of " + std::to_string(got.rgb.size() / 3) + " pixels differ" + first;
}

// The window as the screen should show the drawn picture: in its picture
// rectangle, scaled with linear filtering when the sizes differ, and black
// around it.
Picture OnScreen(const Picture& drawn, const win32::PictureRect& rect, std::uint32_t width, std::uint32_t height)
{
    Picture screen{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3, 0)};
    const auto sample = [&](double at, std::uint32_t size, std::uint32_t& low, double& weight) {
        at = std::clamp(at, 0.0, size - 1.0);
        low = std::min(static_cast<std::uint32_t>(at), size - 2);
        weight = at - low;
    };
    for (std::int32_t y = std::max(rect.y, 0); y < std::min<std::int32_t>(rect.y + rect.height, height); ++y)
        for (std::int32_t x = std::max(rect.x, 0); x < std::min<std::int32_t>(rect.x + rect.width, width); ++x)
        {
            std::uint32_t x0 = 0;
            std::uint32_t y0 = 0;
            double wx = 0.0;
            double wy = 0.0;
            sample((x - rect.x + 0.5) * drawn.width / rect.width - 0.5, drawn.width, x0, wx);
            sample((y - rect.y + 0.5) * drawn.height / rect.height - 0.5, drawn.height, y0, wy);
            std::uint8_t* out = screen.rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
            for (int c = 0; c < 3; ++c)
            {
                const double top = drawn.At(x0, y0)[c] * (1.0 - wx) + drawn.At(x0 + 1, y0)[c] * wx;
                const double bottom = drawn.At(x0, y0 + 1)[c] * (1.0 - wx) + drawn.At(x0 + 1, y0 + 1)[c] * wx;
                out[c] = static_cast<std::uint8_t>(std::lround(top * (1.0 - wy) + bottom * wy));
            }
        }
    return screen;
}

// One presented frame: what the screen shows of the game's window, the
// presented picture as the device reads it back (what captures read), and
// the frame drawn again into the back buffer.
struct Frame
{
    std::optional<Picture> shown;
    std::string screenError;
    std::string readError;
    win32::PictureRect rect;
    Picture presented;
    Picture drawn;
};

// Right after a present: a picture started over part of the one presented
// (a clear of its top-left quarter) is read back as drawn, the rest of the
// presented picture kept around it. Empty when it is.
std::string DrawOverPresented(GameRun& run)
{
    auto& renderSystem = static_cast<OrvaneEngine::RenderSystem_D3D7&>(*run.Engine().renderSystem);
    BackBuffer read;
    std::string error = read.Read(renderSystem);
    if (!error.empty())
        return "presented picture not read: " + error;
    Picture expected = FromBackBuffer(read);
    const std::uint8_t started[3] = {0x20, 0xC0, 0x40};
    const d3d7::D3DRECT corner{0, 0, static_cast<std::int32_t>(expected.width / 4),
                               static_cast<std::int32_t>(expected.height / 4)};
    if (renderSystem.d3dDevice->Clear(1, &corner, d3d7::D3DCLEAR_TARGET, 0xFF20C040u, 1.0f, 0) != d3d7::DD_OK)
        return "the clear failed";
    for (std::uint32_t y = 0; y < expected.height / 4; ++y)
        for (std::uint32_t x = 0; x < expected.width / 4; ++x)
            std::copy_n(started, 3, expected.rgb.begin() + (static_cast<std::ptrdiff_t>(y) * expected.width + x) * 3);
    error = read.Read(renderSystem);
    if (!error.empty())
        return "drawn picture not read: " + error;
    const std::string drawn = Compare(FromBackBuffer(read), expected, 0);
    return drawn.empty() ? "" : "drawn over the presented picture: " + drawn;
}

class DisplayRunTest : public ::testing::TestWithParam<bool>
{
protected:
    // Read right after a present, before anything is drawn again.
    static Frame Look(GameRun& run)
    {
        Frame frame;
        const win32::HWND window = run.Engine().window->handle;
        wt::ScreenPicture screen;
        frame.screenError = wt::ReadWindowFromScreen(window, screen);
        if (frame.screenError.empty())
            frame.shown = Picture{screen.width, screen.height, std::move(screen.rgb)};
        frame.rect = win32::GetWindowPictureRect(window);
        BackBuffer presented;
        frame.readError = presented.Read(static_cast<OrvaneEngine::RenderSystem_D3D7&>(*run.Engine().renderSystem));
        frame.presented = FromBackBuffer(presented);
        frame.drawn = FromBackBuffer(run.Grab());
        return frame;
    }

    // Empty when the presented picture is the one the game drew and the
    // screen, where there is one, shows it.
    std::string Check(const Frame& frame) const
    {
        if (!frame.readError.empty())
            return "presented picture not read: " + frame.readError;
        // Drawn again, the frame's animations have moved on a little.
        const std::string drawn = Compare(frame.presented, frame.drawn, 8, frame.drawn.rgb.size() / 3 / 100);
        if (!drawn.empty())
            return "presented and drawn: " + drawn;
        if (!frame.shown)
            return frame.screenError == wt::NoScreen && !onScreen ? "" : "no screen read: " + frame.screenError;
        const Picture expected = OnScreen(frame.presented, frame.rect, frame.shown->width, frame.shown->height);
        // A scaled picture is filtered: rounding may differ by a level.
        const bool scaled = static_cast<std::uint32_t>(frame.rect.width) != frame.presented.width ||
                            static_cast<std::uint32_t>(frame.rect.height) != frame.presented.height;
        const std::string shown = Compare(*frame.shown, expected, scaled ? 2 : 0);
        return shown.empty() ? "" : "shown and presented: " + shown;
    }

    // SDL's x11 driver keeps a screen, which must then be read.
    const bool onScreen = [] {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        return driver != nullptr && std::string(driver) == "x11";
    }();
};

TEST_P(DisplayRunTest, ShowsCapturesAndPreloadsWhatTheGameDraws)
{
    const bool fullscreen = GetParam();
    TestGameFolders folders(false);
    ASSERT_TRUE(RunPlaces::UseTwoShortStages(folders));
    std::filesystem::create_directories(folders.UserFolder());
    ASSERT_TRUE(WriteFileBytes(folders.UserFolder() + "/Corvellan.ini",
                               fullscreen ? "v_fullscreen 1\r\n" : "v_fullscreen 0\r\n"));
    const std::string shotPath = folders.program.Join("ScreenCaptures/picture000.bmp");
    constexpr std::size_t MovieFrames = 3;

    // On an X server the swap exchanges the buffers, for this run only.
    d3d7::testing::ExchangeBuffersOnSwap(onScreen);
    struct SwapBack
    {
        ~SwapBack() { d3d7::testing::ExchangeBuffersOnSwap(false); }
    } swapBack;
    const std::uint32_t exchangedBefore = d3d7::testing::GetExchangedSwapCount();

    // The screen is read at the main menu and at the level's first frame.
    // The run draws in full from the welcome screen's opening until the
    // picture started over the presented one, and again from the frame the
    // level is made: frames before each first look, so both buffers of a
    // double-buffered window hold whole pictures by then (every frame clears
    // the whole picture). The loading before and the walk between (the map,
    // its introduction, the tutorial) fill nothing, whatever the environment
    // asks.
    const d3d7::testing::DrawingSeam walk{d3d7::testing::Drawing::Nothing};
    std::optional<d3d7::testing::DrawingSeam> inFull;
    bool menusRead = false;
    GameRun run;
    PlayerSteps player(run);
    bool drawsInWindow = false;
    std::string drawnOver = "not drawn";
    std::string shotShown = "not read";
    std::string shotCaptured = "not read";
    std::vector<Frame> movie;
    std::uint32_t lastFrame = 0;
    std::string levelShown = "not read";
    int levelPhase = 0;
    std::vector<std::string> notInGl;
    std::uint32_t uploads = 0;
    bool windowFullscreen = !fullscreen;

    // The level made this frame is drawn next: its textures are in GL by now,
    // and its first frame uploads none.
    run.beforeDraw = [&] {
        const Mirabel::GUIMenuWindow* welcome = ExposedGame::Menu(run.Game().welcomeWindow);
        if (!menusRead && !inFull && welcome != nullptr && welcome->IsOpen())
            inFull.emplace(d3d7::testing::Drawing::InFull);
        if (levelPhase == 0 && run.Game().gameLogic)
        {
            inFull.emplace(d3d7::testing::Drawing::InFull);
            levelPhase = 1;
            uploads = d3d7::testing::GetTextureUploadCount();
            std::vector<OrvaneEngine::Texture2D*> textures;
            run.Engine().shaderManager->GetTextureManager()->GetTextures(textures);
            for (OrvaneEngine::Texture2D* texture : textures)
                if (!d3d7::testing::IsTextureInGl(static_cast<OrvaneEngine::Texture2D_D3D7*>(texture)->surface))
                    notInGl.push_back(texture->GetKey());
        }
        else if (levelPhase == 1)
        {
            levelPhase = 2;
            uploads = d3d7::testing::GetTextureUploadCount() - uploads;
        }
    };

    player.FirstStart("Ann", [&] {
        windowFullscreen = run.Engine().window->fullscreen;
        run.Key("PrintScreen");
    });
    run.Then(
        "print-screen capture written", [&] { return std::filesystem::exists(shotPath); },
        [&] {
            const Frame frame = Look(run);
            shotShown = Check(frame);
            OrvaneEngine::Engine& engine = run.Engine();
            drawsInWindow =
                static_cast<OrvaneEngine::RenderSystem_D3D7&>(*engine.renderSystem).backBuffer->DrawsIntoWindow();
            OrvaneEngine::Image image;
            if (!image.Load(engine.messageManager.get(), engine.fileManager.get(), shotPath) ||
                image.GetBitsPerPixel() != 24)
                shotCaptured = "the capture could not be read as a 24-bit picture";
            else
                shotCaptured = Compare(FromBottomUp(image.GetPixels(), image.GetWidth(), image.GetHeight(), 3, false),
                                       frame.presented, 0);
            if (engine.config->Execute("sc_start_movie_record") != OrvaneEngine::Config::ExecuteDone)
                throw std::runtime_error("the movie was not started");
            lastFrame = run.Frames();
        });
    // The frame after the request is the movie's first.
    run.Then(
        "movie frames recorded",
        [&] {
            if (run.Frames() == lastFrame)
                return false;
            lastFrame = run.Frames();
            movie.push_back(Look(run));
            return movie.size() == MovieFrames;
        },
        [&] { run.Engine().config->Execute("sc_stop_movie_record"); });
    run.Then(
        "a picture started over the one presented", [&] { return run.Frames() != lastFrame; },
        [&] {
            drawnOver = DrawOverPresented(run);
            inFull.reset();
            menusRead = true;
        });
    player.StartFromMainMenu();
    player.PassTutorial();
    player.WaitForLevel(u"1-1", [&] {
        levelShown = Check(Look(run));
        wt::PushQuit();
    });
    run.Play();

    ASSERT_EQ(run.Pending(), "") << "\n" << run.Trace();
    EXPECT_EQ(windowFullscreen, fullscreen);
    // The window's own buffers were drawn in, where a read can take the wrong one.
    if (!fullscreen || !onScreen)
    {
        EXPECT_TRUE(drawsInWindow);
    }
    if (onScreen)
    {
        EXPECT_GT(d3d7::testing::GetExchangedSwapCount(), exchangedBefore) << "no swap exchanged the buffers";
    }
    EXPECT_EQ(drawnOver, "");
    // The capture and the screen show the frame the game drew.
    EXPECT_EQ(shotCaptured, "");
    EXPECT_EQ(shotShown, "");
    const AviContents avi = ReadAviFile(folders.program.Join("ScreenCaptures/movie000.avi"));
    ASSERT_EQ(CheckAviConsistency(avi), "");
    ASSERT_EQ(avi.formatBits, 32u);
    ASSERT_EQ(avi.frames.size(), MovieFrames);
    ASSERT_EQ(movie.size(), MovieFrames);
    for (std::size_t i = 0; i < MovieFrames; ++i)
    {
        SCOPED_TRACE("movie frame " + std::to_string(i));
        const Frame& frame = movie[i];
        const Picture& presented = frame.presented;
        ASSERT_EQ(avi.frames[i].bytes.size(), presented.rgb.size() / 3 * 4);
        EXPECT_EQ(
            Compare(FromBottomUp(avi.frames[i].bytes.data(), presented.width, presented.height, 4, true), presented, 0),
            "");
        EXPECT_EQ(Check(frame), "");
    }
    // The level: loaded into GL behind the loading screen, then shown.
    EXPECT_EQ(levelPhase, 2);
    EXPECT_EQ(notInGl, std::vector<std::string>{}) << "textures not in GL at the level's first frame";
    EXPECT_EQ(uploads, 0u) << "textures uploaded by the level's first frame";
    EXPECT_EQ(levelShown, "");
}

INSTANTIATE_TEST_SUITE_P(Modes, DisplayRunTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& mode) {
                             return mode.param ? "Fullscreen" : "Windowed";
                         });

} // namespace
} // namespace corvellan::test
