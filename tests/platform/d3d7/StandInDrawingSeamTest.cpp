// The drawing seam of the tests that read no pixel: every call still reaches
// the device and GL, but no pixel is filled, and a read of the picture
// meanwhile ends the program rather than hand a pixel check a picture of
// nothing.
#include "platform/d3d7/PresentedPicture.h"
#include "platform/d3d7/testing/DrawingSeam.h"
#include "platform/d3d7/testing/SurfaceProbe.h"
#include "tests/platform/d3d7/D3D7PlatformFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

using d3d7::testing::Drawing;
using d3d7::testing::DrawingSeam;

class StandInDrawingSeamTest : public corvellan::test::D3D7PlatformFixture
{
protected:
    // A body of one colour with another at the top-left corner, so that the
    // picture is not uniform (a uniform one never moves into the window).
    void ClearPicture(std::uint32_t body, std::uint32_t corner)
    {
        ASSERT_EQ(device->Clear(0, nullptr, d3d7::D3DCLEAR_TARGET, body, 1.0f, 0), d3d7::DD_OK);
        const d3d7::D3DRECT topLeft{0, 0, 4, 4};
        ASSERT_EQ(device->Clear(1, &topLeft, d3d7::D3DCLEAR_TARGET, corner, 1.0f, 0), d3d7::DD_OK);
    }

    // An unlit white quad over the whole target, in a scene.
    void DrawQuad()
    {
        ASSERT_EQ(device->SetRenderState(d3d7::D3DRENDERSTATE_LIGHTING, 0), d3d7::D3D_OK);
        ASSERT_EQ(device->SetRenderState(d3d7::D3DRENDERSTATE_CULLMODE, d3d7::D3DCULL_NONE), d3d7::D3D_OK);
        constexpr std::uint32_t stride = 36;
        const float corners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
        std::vector<std::uint8_t> vertices(4 * stride, 0);
        for (std::uint32_t i = 0; i < 4; ++i)
        {
            const float position[3] = {corners[i][0], corners[i][1], 0.5f};
            const std::uint32_t white = 0xFFFFFFFFu;
            std::memcpy(vertices.data() + i * stride, position, sizeof(position));
            std::memcpy(vertices.data() + i * stride + 24, &white, sizeof(white));
        }
        const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        const std::uint32_t fvf = d3d7::D3DFVF_XYZ | d3d7::D3DFVF_NORMAL | d3d7::D3DFVF_DIFFUSE | d3d7::D3DFVF_TEX1;
        ASSERT_EQ(device->BeginScene(), d3d7::DD_OK);
        ASSERT_EQ(device->DrawIndexedPrimitive(d3d7::D3DPT_TRIANGLELIST, fvf, vertices.data(), 4,
                                               const_cast<std::uint16_t*>(indices), 6, 0),
                  d3d7::D3D_OK);
        ASSERT_EQ(device->EndScene(), d3d7::DD_OK);
    }

    void Present() { ASSERT_EQ(primary->Blt(nullptr, back, nullptr, d3d7::DDBLT_WAIT, nullptr), d3d7::DD_OK); }
};

using StandInDrawingSeamDeathTest = StandInDrawingSeamTest;

TEST_F(StandInDrawingSeamTest, UnderTheSeamClearsDrawsAndPresentsFillNoPixelYetReachTheDevice)
{
    win32::RECT client{};
    ASSERT_TRUE(win32::GetClientRect(window, &client));
    const auto clientWidth = static_cast<std::uint32_t>(client.right);
    const auto clientHeight = static_cast<std::uint32_t>(client.bottom);
    // Drawn in the window after a picture was presented; in a framebuffer of
    // its own when the seam was on from the first frame (the surface then
    // stays there); scaled into the window.
    const struct
    {
        const char* name;
        std::uint32_t width;
        std::uint32_t height;
        bool presentedFirst;
        bool inWindow;
    } rows[] = {{"in the window", clientWidth, clientHeight, true, true},
                {"in its own framebuffer", clientWidth, clientHeight, false, false},
                {"scaled", clientWidth / 2, clientHeight / 2, true, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ReleaseAll();
        MakeWindowedDevice(row.width, row.height);
        ClearPicture(0xFF102030u, 0xFFFF8000u);
        if (row.presentedFirst)
            Present();
        const std::uint32_t presents = d3d7::testing::GetPresentCount();
        const std::uint32_t draws = d3d7::testing::GetLastDraw().draws;
        const std::uint64_t glCalls = d3d7::testing::GetGlCallCount();
        {
            const DrawingSeam nothing{Drawing::Nothing};
            for (int frame = 0; frame < 3; ++frame)
            {
                ClearPicture(0xFF00FF00u, 0xFF0000FFu);
                DrawQuad();
                Present();
            }
        }
        EXPECT_EQ(back->DrawsIntoWindow(), row.inWindow);
        EXPECT_EQ(d3d7::testing::GetPresentCount(), presents + 3);
        EXPECT_EQ(d3d7::testing::GetLastDraw().draws, draws + 3);
        EXPECT_GT(d3d7::testing::GetGlCallCount(), glCalls);
        const d3d7::testing::ColorSample body = d3d7::testing::ReadColor(back, row.width / 2, row.height / 2);
        const d3d7::testing::ColorSample corner = d3d7::testing::ReadColor(back, 1, 1);
        EXPECT_EQ((std::vector<int>{body.r, body.g, body.b}), (std::vector<int>{0x10, 0x20, 0x30}));
        EXPECT_EQ((std::vector<int>{corner.r, corner.g, corner.b}), (std::vector<int>{0xFF, 0x80, 0x00}));

        // Without the seam the same frame fills every pixel.
        ClearPicture(0xFF00FF00u, 0xFF0000FFu);
        EXPECT_EQ(d3d7::testing::ReadColor(back, 1, 1).b, 0xFF);
        DrawQuad();
        const d3d7::testing::ColorSample drawn = d3d7::testing::ReadColor(back, row.width / 2, row.height / 2);
        EXPECT_EQ((std::vector<int>{drawn.r, drawn.g, drawn.b}), (std::vector<int>{0xFF, 0xFF, 0xFF}));
    }
}

TEST_F(StandInDrawingSeamDeathTest, EveryReadOfThePictureUnderTheSeamEndsTheProgramSayingWhy)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    MakeWindowedDevice(64, 32);
    ClearPicture(0xFF102030u, 0xFFFF8000u);
    Present();
    d3d7::IDirectDrawSurface7* copy = MakeSystemSurface(64, 32);
    ASSERT_NE(copy, nullptr);
    const DrawingSeam nothing{Drawing::Nothing};
    // A test's own reads, a capture's Blt into memory (what BackBuffer and
    // the print-screen and movie captures do) and the window's picture.
    EXPECT_DEATH(d3d7::testing::ReadColor(back, 1, 1), "drawing seam is on");
    EXPECT_DEATH(d3d7::testing::ReadColors(back), "drawing seam is on");
    EXPECT_DEATH(copy->Blt(nullptr, back, nullptr, d3d7::DDBLT_WAIT, nullptr), "drawing seam is on");
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    EXPECT_DEATH(d3d7::ReadPresentedPicture(pixels, width, height), "drawing seam is on");
    copy->Release();
}

} // namespace
