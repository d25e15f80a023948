/*
 * Checks presenting through the d3d7 layer, where each Blt from the back buffer to the primary
 * counts as one present. The tests cover how FitPicture places a picture in a drawable, how a wait
 * for vertical blank sets the swap interval of the next present, and how ReadPresentedPicture
 * returns the last presented frame as bottom-up B, G, R, A rows until a new scene begins. They
 * also cover captures from a back buffer that draws into the window and from one that is scaled,
 * and a device that is made again after its window is replaced. Each TEST_F first calls
 * MakeWindowedDevice, which fills the fixture's directDraw, device, primary and back.
 */
#include "platform/d3d7/PresentedPicture.h"
#include "platform/d3d7/testing/ExchangingSwap.h"
#include "platform/d3d7/testing/SurfaceProbe.h"
#include "platform/win32/PictureRect.h"
#include "tests/platform/d3d7/D3D7PlatformFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// An empty subclass, so that the TEST_F cases below share the fixture's members and its window;
// each test makes its own device.
class StandInPresentTest : public corvellan::test::D3D7PlatformFixture
{
};

// In fullscreen the picture is scaled to the largest rectangle of its own aspect and centred;
// windowed, it fills the drawable. For 800 x 600 in 1920 x 1080 the scale is 1080 / 600 = 1.8, so
// the width is 1440 and x = (1920 - 1440) / 2 = 240. In 1024 x 1024 the scale is 1024 / 800 =
// 1.28, so the height is 768 and y = (1024 - 768) / 2 = 128.
TEST(StandInPictureTest, PictureRectanglesKeepTheAspect)
{
    struct Row
    {
        std::uint32_t pictureWidth;
        std::uint32_t pictureHeight;
        std::uint32_t drawableWidth;
        std::uint32_t drawableHeight;
        bool fullscreen;
        // Holds x, y, width and height, not right and bottom: the first row's width of 1440 starts
        // at x 240.
        win32::PictureRect expected;
    };
    const Row rows[] = {
        {800, 600, 1920, 1080, true, {240, 0, 1440, 1080}},
        {800, 600, 800, 600, true, {0, 0, 800, 600}},
        {800, 600, 1024, 1024, true, {0, 128, 1024, 768}},
        {800, 600, 1920, 1080, false, {0, 0, 1920, 1080}},
    };
    for (const Row& row : rows)
    {
        const win32::PictureRect rect = win32::FitPicture(row.pictureWidth, row.pictureHeight, row.drawableWidth,
                                                          row.drawableHeight, row.fullscreen);
        EXPECT_EQ(rect.x, row.expected.x);
        EXPECT_EQ(rect.y, row.expected.y);
        EXPECT_EQ(rect.width, row.expected.width);
        EXPECT_EQ(rect.height, row.expected.height);
    }
}

// A WaitForVerticalBlank before a present gives that present a swap interval of 1, and a present
// with no wait gets 0. The order true, false, false, true shows that a wait does not carry over to
// the presents after it.
TEST_F(StandInPresentTest, WindowedPresentsWaitOnlyWhenAsked)
{
    MakeWindowedDevice(640, 480);
    // Taken after the device is made, so that only the four Blts below are counted.
    const std::uint32_t presents = d3d7::testing::GetPresentCount();
    struct Row
    {
        bool wait;
        std::int32_t interval;
    };
    for (const Row row : {Row{true, 1}, Row{false, 0}, Row{false, 0}, Row{true, 1}})
    {
        if (row.wait)
        {
            ASSERT_EQ(directDraw->WaitForVerticalBlank(d3d7::DDWAITVB_BLOCKBEGIN, nullptr), d3d7::DD_OK);
        }
        ASSERT_EQ(primary->Blt(nullptr, back, nullptr, d3d7::DDBLT_WAIT, nullptr), d3d7::DD_OK);
        EXPECT_EQ(d3d7::testing::GetLastSwapInterval(), row.interval);
    }
    // Every Blt from back to primary is one present, whether or not a wait came before it.
    EXPECT_EQ(d3d7::testing::GetPresentCount(), presents + 4);
    EXPECT_EQ(d3d7::testing::GetOffThreadGlCalls(), 0u);
}

// ReadPresentedPicture fails while nothing has been presented, succeeds after a present and again
// after a second one, and fails again once BeginScene starts a new scene, even though the back
// buffer is unchanged.
TEST_F(StandInPresentTest, PresentedPictureIsReadableUntilTheNextScene)
{
    MakeWindowedDevice(64, 32);
    // 0xFF102030 is A, R, G, B = FF, 10, 20, 30, so its bytes in the picture are 30 20 10 FF.
    ASSERT_EQ(device->Clear(0, nullptr, d3d7::D3DCLEAR_TARGET, 0xFF102030u, 1.0f, 0), d3d7::DD_OK);
    const d3d7::D3DRECT topLeft{0, 0, 1, 1};
    ASSERT_EQ(device->Clear(1, &topLeft, d3d7::D3DCLEAR_TARGET, 0xFFFF8000u, 1.0f, 0), d3d7::DD_OK);
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    EXPECT_FALSE(d3d7::ReadPresentedPicture(pixels, width, height)) << "nothing presented since the clear";

    ASSERT_EQ(primary->Blt(nullptr, back, nullptr, d3d7::DDBLT_WAIT, nullptr), d3d7::DD_OK);
    ASSERT_TRUE(d3d7::ReadPresentedPicture(pixels, width, height));
    EXPECT_EQ(width, 64u);
    EXPECT_EQ(height, 32u);
    ASSERT_EQ(pixels.size(), 64u * 32u * 4u);
    // Bottom-up rows of B, G, R, A: the top-left pixel is in the last row.
    const std::vector<std::uint8_t> body = {0x30, 0x20, 0x10, 0xFF};
    // 0xFFFF8000 becomes B 00, G 80, R FF, A FF.
    const std::vector<std::uint8_t> corner = {0x00, 0x80, 0xFF, 0xFF};
    EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 4), body);
    // The byte offset of row 31, the last of 32 rows: 64 * 31 * 4 = 7936. Because the rows run
    // bottom-up, that row is the top of the picture.
    const std::size_t lastRow = 64u * 31u * 4u;
    EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin() + lastRow, pixels.begin() + lastRow + 4), corner);

    // The picture persists in the back buffer and stays readable across another present.
    ASSERT_EQ(primary->Blt(nullptr, back, nullptr, d3d7::DDBLT_WAIT, nullptr), d3d7::DD_OK);
    EXPECT_TRUE(d3d7::ReadPresentedPicture(pixels, width, height));
    // The back buffer still holds the top-left pixel's red 0xFF after the present.
    EXPECT_EQ(d3d7::testing::ReadColor(back, 0, 0).r, 0xFF);
    ASSERT_EQ(device->BeginScene(), d3d7::DD_OK);
    EXPECT_FALSE(d3d7::ReadPresentedPicture(pixels, width, height));
    ASSERT_EQ(device->EndScene(), d3d7::DD_OK);
}

// A frame of three colours: the body, a block at the top left and one at the
// bottom right, so that no buffer left as it was can pass for it.
void DrawFrame(d3d7::IDirect3DDevice7* device, std::uint32_t width, std::uint32_t height,
               const d3d7::D3DCOLOR colours[3])
{
    // Clears depth too, because the capture test attaches a 16-bit depth buffer before it draws.
    ASSERT_EQ(device->Clear(0, nullptr, d3d7::D3DCLEAR_TARGET | d3d7::D3DCLEAR_ZBUFFER, colours[0], 1.0f, 0),
              d3d7::DD_OK);
    // A D3DRECT runs from x1, y1 to an excluded x2, y2, so this block covers the first quarter of
    // each side. At 640 x 480 that is (0, 0) to (160, 120).
    const d3d7::D3DRECT topLeft{0, 0, static_cast<std::int32_t>(width / 4), static_cast<std::int32_t>(height / 4)};
    ASSERT_EQ(device->Clear(1, &topLeft, d3d7::D3DCLEAR_TARGET, colours[1], 1.0f, 0), d3d7::DD_OK);
    // The block runs from the middle of each side to the far edges, so it covers the bottom-right
    // quarter of the area.
    const d3d7::D3DRECT bottomRight{static_cast<std::int32_t>(width / 2), static_cast<std::int32_t>(height / 2),
                                    static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
    ASSERT_EQ(device->Clear(1, &bottomRight, d3d7::D3DCLEAR_TARGET, colours[2], 1.0f, 0), d3d7::DD_OK);
}

// The colour a frame of DrawFrame has at (x, y), x from the left, y from the top.
d3d7::D3DCOLOR Expected(std::uint32_t width, std::uint32_t height, const d3d7::D3DCOLOR colours[3], std::uint32_t x,
                        std::uint32_t y)
{
    // Uses the same bounds as DrawFrame, with the far edges excluded, so every pixel maps to
    // exactly one of the three colours.
    if (x < width / 4 && y < height / 4)
        return colours[1];
    if (x >= width / 2 && y >= height / 2)
        return colours[2];
    return colours[0];
}

// Counts the pixels of a presented picture (bottom-up rows of B, G, R, A)
// that differ from the frame.
std::size_t CountWrongPixels(const std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t height,
                             const d3d7::D3DCOLOR colours[3])
{
    std::size_t wrong = 0;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
        {
            const d3d7::D3DCOLOR colour = Expected(width, height, colours, x, y);
            // Rows are stored bottom-up, so y from the top is row height - 1 - y. With a height of
            // 32, y = 0 reads row 31. Only B, G and R are compared; the alpha byte is ignored.
            const std::uint8_t* pixel = pixels.data() + (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
            wrong +=
                pixel[0] != (colour & 0xFF) || pixel[1] != ((colour >> 8) & 0xFF) || pixel[2] != ((colour >> 16) & 0xFF)
                    ? 1
                    : 0;
        }
    return wrong;
}

// The first row gives a back buffer of the client size, which draws into the window. The second
// gives half that size, which is scaled. Each of three frames must be captured exactly, right
// after its own present and again after two more presents with nothing drawn between them.
TEST_F(StandInPresentTest, CapturesReadTheFramePresentedWhetherDrawnInTheWindowOrScaled)
{
    win32::RECT client{};
    ASSERT_TRUE(win32::GetClientRect(window, &client));
    const auto clientWidth = static_cast<std::uint32_t>(client.right);
    const auto clientHeight = static_cast<std::uint32_t>(client.bottom);
    const struct
    {
        std::uint32_t width;
        std::uint32_t height;
        bool inWindow;
    } rows[] = {{clientWidth, clientHeight, true}, {clientWidth / 2, clientHeight / 2, false}};
    const d3d7::D3DCOLOR frames[3][3] = {{0xFF102030u, 0xFFFF8000u, 0xFF00C0FFu},
                                         {0xFF405060u, 0xFF20FF20u, 0xFFFF00FFu},
                                         {0xFF000000u, 0xFFFFFFFFu, 0xFF808080u}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.inWindow ? "drawn in the window" : "scaled");
        // Frees the previous row's device and surfaces, so the next one is made at the new size.
        ReleaseAll();
        // On an X server, where the window has a back buffer of its own, a
        // present leaves another picture there; headless it changes nothing.
        d3d7::testing::ExchangeBuffersOnSwap(true);
        MakeWindowedDevice(row.width, row.height);
        AttachDepth(16, 0);
        std::vector<std::uint8_t> pixels;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        for (const auto& colours : frames)
        {
            DrawFrame(device, row.width, row.height, colours);
            ASSERT_EQ(primary->Blt(nullptr, back, nullptr, d3d7::DDBLT_WAIT, nullptr), d3d7::DD_OK);
            ASSERT_TRUE(d3d7::ReadPresentedPicture(pixels, width, height));
            ASSERT_EQ(width, row.width);
            ASSERT_EQ(height, row.height);
            EXPECT_EQ(CountWrongPixels(pixels, width, height, colours), 0u);
            // The loading screen presents the picture again and again with
            // nothing drawn in between.
            ASSERT_EQ(primary->Blt(nullptr, back, nullptr, d3d7::DDBLT_WAIT, nullptr), d3d7::DD_OK);
            ASSERT_EQ(primary->Blt(nullptr, back, nullptr, d3d7::DDBLT_WAIT, nullptr), d3d7::DD_OK);
            ASSERT_TRUE(d3d7::ReadPresentedPicture(pixels, width, height));
            EXPECT_EQ(CountWrongPixels(pixels, width, height, colours), 0u) << "presented again";
        }
        // Confirms that each row took the drawing path it was meant to test.
        EXPECT_EQ(back->DrawsIntoWindow(), row.inWindow);

        // Drawing over part of the picture after a present keeps the rest of it.
        const d3d7::D3DRECT corner{0, 0, 1, 1};
        // A one-pixel blue clear over the last frame, whose top-left block is white.
        ASSERT_EQ(device->Clear(1, &corner, d3d7::D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0), d3d7::DD_OK);
        // The whole colour: the picture under it has a white corner.
        const d3d7::testing::ColorSample drawn = d3d7::testing::ReadColor(back, 0, 0);
        EXPECT_EQ(drawn.r, 0x00);
        EXPECT_EQ(drawn.g, 0x00);
        EXPECT_EQ(drawn.b, 0xFF);
        // The bottom-right block of the last frame is 0xFF808080, so its green is 0x80.
        EXPECT_EQ(d3d7::testing::ReadColor(back, row.width - 1, row.height - 1).g, 0x80);
        // (w / 3, h / 3) lies past the top-left quarter and before the middle, so it shows the
        // body colour 0xFF000000, whose red is 0x00.
        EXPECT_EQ(d3d7::testing::ReadColor(back, row.width / 3, row.height / 3).r, 0x00);
    }
}

// Once every object is released and the window is destroyed, a device made on a new window of the
// same class must still present and draw.
TEST_F(StandInPresentTest, TheContextOutlivesWindowsThatComeAndGo)
{
    MakeWindowedDevice(32, 32);
    ASSERT_EQ(primary->Blt(nullptr, back, nullptr, d3d7::DDBLT_WAIT, nullptr), d3d7::DD_OK);
    ReleaseAll();
    // Confirms that ReleaseAll left no device or surface alive before the window goes.
    EXPECT_EQ(d3d7::testing::GetLiveObjectTotal(), 0);
    win32::DestroyWindow(window);
    window = win32::CreateWindowExA(0, Class, "Second", win32::WS_CAPTION, 0, 0, 320, 200, 0, nullptr,
                                    win32::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, 0u);
    // Matches the new window's 320 x 200 size.
    MakeWindowedDevice(320, 200);
    ASSERT_EQ(device->Clear(0, nullptr, d3d7::D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0), d3d7::DD_OK);
    const std::uint32_t presents = d3d7::testing::GetPresentCount();
    ASSERT_EQ(primary->Blt(nullptr, back, nullptr, d3d7::DDBLT_WAIT, nullptr), d3d7::DD_OK);
    EXPECT_EQ(d3d7::testing::GetPresentCount(), presents + 1);
    // (319, 199) is the last pixel, so the clear reached the whole buffer.
    EXPECT_EQ(d3d7::testing::ReadColor(back, 319, 199).g, 0xFF);
}

} // namespace
