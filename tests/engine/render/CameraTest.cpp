/*
 * Checks the Direct3D 7 cameras on a small real render system. It covers their GL-style and device
 * projections with and without z bias, their views, unprojection of screen points, how often the
 * device projection is set, and where they put geometry on screen. Each test calls Start, which
 * builds the DrawFixture's small device and a CameraManager on it. It then calls Update so
 * matrices and viewport size are current before use.
 */
#include "engine/render/CameraManager.h"
#include "engine/render/d3d7/Camera_D3D7.h"
#include "tests/engine/render/DrawFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace OrvaneEngine;
using corvellan::test::Describe;
using corvellan::test::Mesh;
using corvellan::test::Near;
using corvellan::test::Rgb;

namespace
{

const Rgb Red{255, 0, 0};
const Rgb Green{0, 255, 0};
const Rgb Black{0, 0, 0};

class CameraTest : public corvellan::test::DrawFixture
{
protected:
    void Start()
    {
        // CreateSmall has to come first, because the manager is built on the window and render
        // system it makes.
        CreateSmall();
        cameras = std::make_unique<CameraManager>(&log, window.get(), renderSystem.get());
    }

    void TearDown() override
    {
        // The manager and its cameras go before the base teardown runs, since they were built on
        // that fixture's window and render system.
        cameras.reset();
        DrawFixture::TearDown();
    }

    // The toolkit's camera over the 800 x 600 virtual screen.
    Camera* GuiCamera()
    {
        Camera* camera = cameras->CreateCamera(1);
        // Near 500 and far -500 map virtual z from -500 to 500 onto device depth 0 to 1, as the
        // expected device projection shows.
        camera->nearPlane = 500.0f;
        camera->farPlane = -500.0f;
        camera->width = 800.0f;
        camera->height = 600.0f;
        return camera;
    }

    std::unique_ptr<CameraManager> cameras;
};

TEST_F(CameraTest, ProjectionsAndViewsFollowTheSettings)
{
    Start();
    Camera* gui = GuiCamera();
    Camera* placed = cameras->CreateCamera(0);
    placed->position = Vector3(0.0f, 0.0f, 10.0f);
    cameras->Update();

    // These fit near 1 and far 1000 in the GL-style form: -(1000 + 1) / (1000 - 1), and -2 * 1000
    // * 1 / 999.
    const Matrix4& perspective = cameras->defaultCamera->projection;
    EXPECT_NEAR(perspective.m[0], 1.29904f, 1e-5f);
    EXPECT_NEAR(perspective.m[5], 1.73205f, 1e-5f);
    EXPECT_NEAR(perspective.m[10], -1001.0f / 999.0f, 1e-6f);
    EXPECT_NEAR(perspective.m[14], -2000.0f / 999.0f, 1e-5f);
    EXPECT_FLOAT_EQ(perspective.m[11], -1.0f);
    const auto* device = static_cast<Camera_D3D7*>(cameras->defaultCamera);
    // Direct3D's left-handed form of the same view volume.
    EXPECT_NEAR(device->deviceProjection.m[10], 1000.0f / 999.0f, 1e-6f);
    EXPECT_FLOAT_EQ(device->deviceProjection.m[11], 1.0f);
    EXPECT_NEAR(device->deviceProjection.m[14], -1000.0f / 999.0f, 1e-5f);
    // The biased form uses a far plane of 1001: 1001 / (1001 - 1).
    EXPECT_NEAR(device->zBiasedDeviceProjection.m[10], 1001.0f / 1000.0f, 1e-6f);

    const auto* guiDevice = static_cast<Camera_D3D7*>(gui);
    // 800 x 600 maps onto -1..1 through 2 / 800 = 0.0025 and 2 / 600, with the origin moved to -1,
    // -1. Depth is z' = 0.001 z + 0.5, so z -500 gives 0 and 500 gives 1.
    const float expected[16] = {0.0025f, 0, 0, 0, 0, 0.0033333f, 0, 0, 0, 0, 0.001f, 0, -1, -1, 0.5f, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(guiDevice->deviceProjection.m[i], expected[i], 1e-6f) << i;
    // The biased GUI projection divides by 999 instead of 1000.
    EXPECT_NEAR(guiDevice->zBiasedDeviceProjection.m[10], 1.0f / 999.0f, 1e-7f);
    // The GL-style GUI projection maps the same z range onto -1..1: 2 / 1000 and no offset.
    EXPECT_NEAR(gui->projection.m[10], 0.002f, 1e-7f);
    EXPECT_NEAR(gui->projection.m[14], 0.0f, 1e-7f);

    // A position at z 10 gives a view translation of -10.
    EXPECT_FLOAT_EQ(placed->view.m[14], -10.0f);
    EXPECT_FLOAT_EQ(placed->direction.x, 0.0f);
    EXPECT_FLOAT_EQ(placed->direction.y, 0.0f);
    EXPECT_FLOAT_EQ(placed->direction.z, 1.0f);
}

TEST_F(CameraTest, UnprojectTurnsScreenPointsIntoPickingPoints)
{
    Start();
    Camera* gui = GuiCamera();
    cameras->Update();
    EXPECT_EQ(cameras->viewportWidth, ScreenWidth);
    // The viewport is overridden to 1024 x 768, so screen points scale by 800 / 1024 and 600 /
    // 768. 512, 384 becomes 400, 300, and screen depths 0 and 1 become z -500 and 500.
    cameras->viewportWidth = 1024;
    cameras->viewportHeight = 768;
    const struct
    {
        Vector3 screen;
        Vector3 expected;
    } rows[] = {
        {Vector3(512.0f, 384.0f, 0.5f), Vector3(400.0f, 300.0f, 0.0f)},
        {Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, -500.0f)},
        {Vector3(1024.0f, 768.0f, 1.0f), Vector3(800.0f, 600.0f, 500.0f)},
    };
    for (const auto& row : rows)
    {
        // Filled with 9s so that a component Unproject left unwritten would show.
        Vector3 out(9.0f, 9.0f, 9.0f);
        cameras->Unproject(out, gui, row.screen);
        EXPECT_NEAR(out.x, row.expected.x, 1e-3f);
        EXPECT_NEAR(out.y, row.expected.y, 1e-3f);
        EXPECT_NEAR(out.z, row.expected.z, 1e-3f);
    }
}

TEST_F(CameraTest, TheProjectionIsSetOnlyWhenTheCameraOrItsBiasChanges)
{
    Start();
    Camera* gui = GuiCamera();
    cameras->Update();
    // Projection sets are counted through the d3d7 test hooks from here on.
    const std::uint32_t start = d3d7::testing::GetProjectionSetCount();
    cameras->SetCamera(gui, false);
    cameras->SetCamera(gui, false);
    EXPECT_EQ(d3d7::testing::GetProjectionSetCount(), start + 1);
    cameras->SetCamera(gui, true);
    EXPECT_EQ(d3d7::testing::GetProjectionSetCount(), start + 2);
    // After Update, the same camera with the same bias sets the projection again.
    cameras->Update();
    cameras->SetCamera(gui, true);
    EXPECT_EQ(d3d7::testing::GetProjectionSetCount(), start + 3);
}

TEST_F(CameraTest, CamerasPlaceGeometryOnTheScreen)
{
    Start();
    Camera* gui = GuiCamera();
    cameras->Update();

    // The virtual screen's (0, 0) to (400, 300) is the bottom-left quarter.
    cameras->SetCamera(gui, false);
    Mesh quarter = Rect(0.0f, 0.0f, 400.0f, 300.0f, 0xFFFF0000u, 0.0f);
    DrawFrame({&quarter});
    // Pixel rows count from the top, so ScreenHeight - 3 lies near the bottom edge. The centre
    // probes sit two or three pixels either side of the quarter's corner.
    EXPECT_TRUE(Near(Pixel(2, ScreenHeight - 3), Red)) << Describe(Pixel(2, ScreenHeight - 3));
    EXPECT_TRUE(Near(Pixel(ScreenWidth / 2 - 3, ScreenHeight / 2 + 2), Red));
    EXPECT_TRUE(Near(Pixel(ScreenWidth / 2 + 2, ScreenHeight / 2 + 2), Black));
    EXPECT_TRUE(Near(Pixel(ScreenWidth / 2 - 3, ScreenHeight / 2 - 3), Black));

    // The perspective camera looks down -z: in front, behind, beyond the far plane.
    const struct
    {
        float z;
        bool shows;
    } rows[] = {{-5.0f, true}, {5.0f, false}, {-1500.0f, false}};
    for (const auto& row : rows)
    {
        cameras->SetCamera(cameras->defaultCamera, false);
        Mesh quad = Rect(-1.0f, -1.0f, 1.0f, 1.0f, 0xFF00FF00u, row.z);
        DrawFrame({&quad});
        EXPECT_EQ(Near(At(0.0f, 0.0f), Green), row.shows) << row.z << Describe(At(0.0f, 0.0f));
    }
}

TEST_F(CameraTest, ZBiasedDrawsLieBehindOrBeforeCoplanarOnes)
{
    Start();
    Camera* gui = GuiCamera();
    cameras->Update();
    // Depth testing has to be on so that depth, not drawing order, decides between the coplanar
    // squares.
    renderSystem->SetZ(true);
    const struct
    {
        Camera* camera;
        float x0;
        float x1;
        float z;
        Rgb winner;
    } rows[] = {
        // The toolkit's biased projection divides by 999: a little further.
        {gui, 0.0f, 800.0f, 0.0f, Red},
        // A perspective far plane one unit further brings every depth nearer.
        {cameras->defaultCamera, -2.0f, 2.0f, -5.0f, Green},
    };
    for (const auto& row : rows)
    {
        // Rect(x0, x0, x1, x1) is a square, and both squares lie in the same plane at z.
        Mesh plain = Rect(row.x0, row.x0, row.x1, row.x1, 0xFFFF0000u, row.z);
        Mesh biased = Rect(row.x0, row.x0, row.x1, row.x1, 0xFF00FF00u, row.z);
        // Both drawing orders must give the same winner, which shows the bias and not the order
        // decides.
        for (const bool biasedFirst : {false, true})
        {
            renderSystem->BeginScene();
            for (const bool bias : {biasedFirst, !biasedFirst})
            {
                cameras->SetCamera(row.camera, bias);
                Draw(bias ? biased : plain);
            }
            renderSystem->EndScene();
            Grab();
            EXPECT_TRUE(Near(At(0.0f, 0.0f), row.winner)) << biasedFirst << Describe(At(0.0f, 0.0f));
        }
    }
}

} // namespace
