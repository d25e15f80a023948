// The model pass on the real device (llvmpipe when headless): files from the
// model, shader and image writers, loaded by the model manager, drawn by its
// render pass through the default camera (at the origin, looking down -z,
// 60 degrees vertically), and read back before the present.
#include "content/formats/ImageFiles.h"
#include "content/formats/ModelFileWriter.h"
#include "content/formats/ModelMeshes.h"
#include "content/formats/ShaderFileWriter.h"
#include "engine/core/TimerManager.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/CameraManager.h"
#include "engine/render/LightManager.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ShaderManager.h"
#include "platform/d3d7/Results.h"
#include "platform/d3d7/testing/D3D7Hooks.h"
#include "tests/engine/render/DrawFixture.h"
#include "tests/support/common/FileBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace OrvaneEngine
{
namespace
{

using namespace corvellan::content;
using corvellan::test::Describe;
using corvellan::test::Near;
using corvellan::test::Rgb;

class ModelPixelTest : public corvellan::test::DrawFixture
{
protected:
    // Opaque, depth-tested and visible: the default for most models here.
    static constexpr std::uint32_t Flags = Model::FlagVisible | Model::FlagDepthTest | Model::FlagOpaque;

    void SetUp() override
    {
        DrawFixture::SetUp();
        CreateSmall(32, true);
        // Blue, to match Clear below, so a pixel left unpainted is told apart from every test
        // colour.
        renderSystem->clearColor = Color(0.0f, 0.0f, 1.0f, 1.0f);
        cameras = std::make_unique<CameraManager>(&log, window.get(), renderSystem.get());
        lights = std::make_unique<LightManager>(&log, renderSystem.get());
        shaders = std::make_unique<ShaderManager>(&log, &files, &timers, &config, renderSystem.get());
        // Built after the managers it is given pointers to.
        models = std::make_unique<ModelManager>(&log, &files, &timers, renderSystem.get(), cameras.get(), lights.get(),
                                                shaders.get());
    }

    void TearDown() override
    {
        // Reset in reverse order of creation, so each manager goes before the ones it holds
        // pointers to, and all of them before DrawFixture tears down the device.
        models.reset();
        shaders.reset();
        lights.reset();
        cameras.reset();
        DrawFixture::TearDown();
    }

    // data\<name>.mlf, drawn with data\<name>.srf: one stage over a 4 x 4
    // picture of one colour, blended at half opacity when asked.
    void PutTextured(const std::string& name, const ModelFileRecord& record, Rgb colour, bool blended = false)
    {
        ASSERT_TRUE(ModelFileWriter::WriteTo(folder.Join("data/" + name + ".mlf"), record));
        std::string pixels;
        // Sixteen pixels make the 4 x 4 picture, each stored as blue, green, red, alpha, with
        // alpha 128 for the half-opaque case.
        for (int pixel = 0; pixel < 16; ++pixel)
        {
            pixels.push_back(static_cast<char>(colour.b));
            pixels.push_back(static_cast<char>(colour.g));
            pixels.push_back(static_cast<char>(colour.r));
            pixels.push_back(static_cast<char>(blended ? 128 : 255));
        }
        TgaLayout layout;
        // Four bytes per pixel, matching the four pushed for each pixel above.
        layout.depth = 32;
        ASSERT_TRUE(corvellan::test::WriteFileBytes(folder.Join("data/" + name + ".tga"), Tga(4, 4, layout, pixels)));
        ShaderFileRecord shader;
        shader.flags = blended ? 1 : 0;
        shader.sourceBlend = 4;
        shader.destinationBlend = 5;
        ShaderFileStage stage;
        // The stage names the picture written just above, so the model draws in that one colour.
        stage.diffuseName = name + ".tga";
        stage.opacityName = blended ? "32bit" : "";
        shader.stages.push_back(stage);
        ASSERT_TRUE(ShaderFileWriter::WriteTo(folder.Join("data/" + name + ".srf"), shader));
    }

    // The engine's render steps for these services, the read-back, then the present.
    void Frame()
    {
        // Cameras, lights and shaders are updated before Render, so the pass uses this frame's
        // view, lights and shader state.
        cameras->Update();
        lights->Update();
        shaders->Update();
        models->Render();
        // Reads the image back before the present, because the present may replace the back
        // buffer's contents.
        Grab();
        const std::uint32_t presents = d3d7::testing::GetPresentCount();
        models->Present();
        // Each Frame must present exactly once.
        EXPECT_EQ(d3d7::testing::GetPresentCount(), presents + 1);
    }

    void Expect(float x, float y, const Rgb& expected, int tolerance = 2)
    {
        // At takes the same coordinates the tests use, from -1 to 1 across the image; tolerance is
        // passed to Near.
        const Rgb actual = At(x, y);
        EXPECT_TRUE(Near(actual, expected, tolerance))
            << "at (" << x << ", " << y << "): " << Describe(actual) << ", expected " << Describe(expected);
    }

    // Places a static model: its owner moves the volume with the matrix.
    static void Place(Model& model, const Matrix4& matrix)
    {
        // Both must change together: culling and depth sorting use the bounding volume, while the
        // draw uses worldMatrix.
        model.worldMatrix = matrix;
        model.boundingVolume.SetMatrix(matrix);
    }

    static Matrix4 Translation(float x, float y, float z)
    {
        Matrix4 matrix;
        Matrix4::Translation(matrix, Vector3(x, y, z));
        return matrix;
    }

    // The colour a pixel keeps when nothing covers it.
    static constexpr Rgb Clear{0, 0, 255};

    TimerManager timers;
    std::unique_ptr<CameraManager> cameras;
    std::unique_ptr<LightManager> lights;
    std::unique_ptr<ShaderManager> shaders;
    std::unique_ptr<ModelManager> models;
};

TEST_F(ModelPixelTest, StaticQuadIsDrawnWithItsTexture)
{
    PutTextured("red", MakeQuadMesh(-1, -1, 1, 1, -5), {255, 0, 0});
    models->LoadModel("red.mlf", nullptr, Flags);
    Frame();
    Expect(0.0f, 0.0f, {255, 0, 0});
    // At depth 5 the 60 degree view's half-height spans about 2.89 units, so the quad covers about
    // 0.35 of it vertically, leaving the corners at 0.98 clear.
    Expect(-0.98f, -0.98f, Clear);
    Expect(0.98f, 0.98f, Clear);
    EXPECT_EQ(models->drawnModels, 1u);
    EXPECT_EQ(models->trianglesDrawn, 2u);
}

TEST_F(ModelPixelTest, MorphQuadMovesFromItsFirstFrameToItsLast)
{
    PutTextured("morph", MakeMorphModel({MakeQuadMesh(-2, -1, -0.5f, 1, -5), MakeQuadMesh(0.5f, -1, 2, 1, -5)}, 1),
                {0, 255, 0});
    Model* model = models->LoadModel("morph.mlf", nullptr, Flags);
    Frame();
    Expect(-0.3f, 0.0f, {0, 255, 0});
    Expect(0.3f, 0.0f, Clear);
    // SetLastFrame moves straight to the second frame without playing, and the next Frame shows
    // it.
    model->GetAnimationControl()->SetLastFrame();
    Frame();
    Expect(-0.3f, 0.0f, Clear);
    Expect(0.3f, 0.0f, {0, 255, 0});
}

TEST_F(ModelPixelTest, SkinnedQuadFollowsItsBone)
{
    // The key moves the bone 2.5 units in x, taking the quad from -2..-0.5 to 0.5..2, the same
    // span as the morph test's last frame.
    PutTextured("bone",
                MakeOneBoneModel(MakeQuadMesh(-2, -1, -0.5f, 1, -5), {MakeKey({0, 0, 0}), MakeKey({2.5f, 0, 0})}, 1),
                {255, 255, 0});
    Model* model = models->LoadModel("bone.mlf", nullptr, Flags);
    Frame();
    Expect(-0.3f, 0.0f, {255, 255, 0});
    Expect(0.3f, 0.0f, Clear);
    model->GetAnimationControl()->SetLastFrame();
    Frame();
    Expect(-0.3f, 0.0f, Clear);
    Expect(0.3f, 0.0f, {255, 255, 0});
}

TEST_F(ModelPixelTest, BlendedModelsAreDrawnOverOpaqueOnes)
{
    PutTextured("white", MakeQuadMesh(-1, -1, 1, 1, -4), {255, 255, 255}, true);
    PutTextured("green", MakeQuadMesh(-1, -1, 1, 1, -6), {0, 255, 0});
    // Registered in reverse: the blended one first.
    models->LoadModel("white.mlf", nullptr,
                      Model::FlagVisible | Model::FlagDepthTest | Model::FlagBlended | Model::FlagNoDepthWrite);
    models->LoadModel("green.mlf", nullptr, Flags);
    Frame();
    // Half white over green gives about 0.5 * 255 ≈ 128 for red and blue, and 255 for green; the
    // tolerance is widened to 3 for rounding.
    Expect(0.0f, 0.0f, {128, 255, 128}, 3);
}

TEST_F(ModelPixelTest, DepthTestKeepsTheNearColourWhenTheFarModelComesLast)
{
    PutTextured("near", MakeQuadMesh(-1, -1, 1, 1, -4), {255, 0, 0});
    PutTextured("far", MakeQuadMesh(-1, -1, 1, 1, -6), {0, 255, 0});
    Model* nearModel = models->LoadModel("near.mlf", nullptr, Flags | Model::FlagFixedDepth);
    Model* farModel = models->LoadModel("far.mlf", nullptr, Flags | Model::FlagFixedDepth);
    // Fixed depths force the far quad to draw after the near one, so only the depth test keeps the
    // red.
    nearModel->depth = 1.0f; // the opaque group draws ascending depths: the far quad last
    farModel->depth = 2.0f;
    Frame();
    Expect(0.0f, 0.0f, {255, 0, 0});
}

TEST_F(ModelPixelTest, TwoPassBoxShowsFacesFromOutsideAndInside)
{
    PutTextured("cube", MakeBoxMesh({-1, -1, -1}, {1, 1, 1}), {255, 0, 255});
    Model* box = models->LoadModel("cube.mlf", nullptr, Flags | Model::FlagTwoPass);
    Place(*box, Translation(0, 0, -5));
    Frame();
    Expect(0.0f, 0.0f, {255, 0, 255});
    // The unit box at -5 covers only the middle of the image.
    Expect(-0.98f, 0.0f, Clear);

    // Scaled to 20, the box's faces are 20 units out, so the camera at the origin is inside it and
    // they fill the screen.
    Place(*box, Matrix4::MakeScaling(Vector3(20, 20, 20))); // the camera inside
    Frame();
    Expect(0.0f, 0.0f, {255, 0, 255});
    Expect(-0.98f, 0.98f, {255, 0, 255});

    // One cull mode alone shows the box from one side only.
    box->SetFlags(Model::FlagCullClockwise);
    Frame();
    const Rgb inside = At(0.0f, 0.0f);
    box->SetFlags(Model::FlagCullCounterClockwise);
    Frame();
    // With a single cull mode set, exactly one of the two frames shows the centre as clear.
    EXPECT_NE(Near(inside, Clear), Near(At(0.0f, 0.0f), Clear));
}

TEST_F(ModelPixelTest, ThirtyTwoBitIndicesAreDrawn)
{
    ModelFileRecord record = MakeQuadMesh(-1, -1, 1, 1, -5);
    // 65536 indices, checked below to give a 32-bit buffer. Every triangle but one has three zero
    // indices and so covers no pixels.
    record.indices.assign(65536, 0);             // degenerate triangles
    const std::uint32_t triangle[3] = {0, 1, 2}; // the lower right half of the quad
    // The one real triangle sits in the middle of the buffer, so the draw must read well past the
    // first few entries.
    std::copy(triangle, triangle + 3, record.indices.begin() + 30000);
    PutTextured("wide", record, {0, 255, 255});
    Model* model = models->LoadModel("wide.mlf", nullptr, Flags);
    ASSERT_TRUE(model->GetIndexBuffer()->Is32Bit());
    Frame();
    Expect(0.1f, -0.1f, {0, 255, 255});
    Expect(-0.1f, 0.1f, Clear);
}

TEST_F(ModelPixelTest, MissingFileIsDrawnAsTheDefaultBox)
{
    Model* box = models->LoadModel("nothing\\here.mlf", nullptr, Flags);
    EXPECT_EQ(box->GetName(), "nothing\\here.mlf");
    // Unlit, so the default box shows plain white instead of a shaded colour.
    box->ClearFlags(Model::FlagLit);
    Place(*box, Translation(0, 0, -5));
    Frame();
    Expect(0.0f, 0.0f, {255, 255, 255});
    Expect(-0.98f, 0.98f, Clear);
    // The failed load is logged with the file's name.
    EXPECT_TRUE(HasEntry(2, "here.mlf"));
}

TEST_F(ModelPixelTest, CountersMatchTheScreen)
{
    PutTextured("red", MakeQuadMesh(-1, -1, 1, 1), {255, 0, 0});
    Model* left = models->LoadModel("red.mlf", nullptr, Flags);
    Model* right = models->LoadModel("red.mlf", nullptr, Flags);
    Model* behind = models->LoadModel("red.mlf", nullptr, Flags);
    Place(*left, Translation(-1.5f, 0, -5));
    Place(*right, Translation(1.5f, 0, -5));
    Place(*behind, Translation(0, 0, 5));
    Frame();
    // The model behind the camera is visible but culled; two triangles per quad give 3 * 2 = 6
    // counted and 2 * 2 = 4 drawn.
    EXPECT_EQ(models->visibleModels, 3u);
    EXPECT_EQ(models->drawnModels, 2u);
    EXPECT_EQ(models->triangles, 6u);
    EXPECT_EQ(models->trianglesDrawn, 4u);
    Expect(-0.45f, 0.0f, {255, 0, 0});
    Expect(0.45f, 0.0f, {255, 0, 0});
    // The two quads leave a gap at the centre.
    Expect(0.0f, 0.0f, Clear);
}

TEST_F(ModelPixelTest, NothingMovesOrIsPresentedWhileTheDeviceIsLost)
{
    PutTextured("morph", MakeMorphModel({MakeQuadMesh(-2, -1, -0.5f, 1, -5), MakeQuadMesh(0.5f, -1, 2, 1, -5)}, 1),
                {0, 255, 0});
    Model* model = models->LoadModel("morph.mlf", nullptr, Flags);
    model->GetAnimationControl()->Play();
    timers.frameTime = 0.25f;
    Frame();
    EXPECT_FLOAT_EQ(model->GetAnimationControl()->time, 0.25f);

    // Losing the surfaces and calling Refresh is what clears ready; Render and Present then must
    // neither advance time nor present.
    d3d7::testing::LoseSurfaces(d3d7::DDERR_NOEXCLUSIVEMODE);
    renderSystem->Refresh();
    ASSERT_FALSE(renderSystem->ready);
    const std::uint32_t presents = d3d7::testing::GetPresentCount();
    models->Render();
    models->Present();
    EXPECT_EQ(d3d7::testing::GetPresentCount(), presents);
    EXPECT_FLOAT_EQ(model->GetAnimationControl()->time, 0.25f);
    EXPECT_EQ(models->visibleModels, 0u);
    EXPECT_EQ(models->drawnModels, 0u);

    // Restored: the pass goes on from where it stood.
    d3d7::testing::LoseSurfaces(d3d7::DD_OK);
    renderSystem->Refresh();
    ASSERT_TRUE(renderSystem->ready);
    Frame();
    EXPECT_FLOAT_EQ(model->GetAnimationControl()->time, 0.5f);
    // Half way: the quad spans -0.75 to 0.75.
    Expect(0.0f, 0.0f, {0, 255, 0});
    // At depth 5, 0.75 units projects to about 0.26 of the half-height, so -0.3 lies outside the
    // quad.
    Expect(-0.3f, 0.0f, Clear);
}

} // namespace
} // namespace OrvaneEngine
