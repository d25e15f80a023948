/*
 * Exercises Model rendering and picking against the fixture's recording render system and camera
 * manager. Most tests build an in-view box with ReadyBox, clear the recorded draws or calls, call
 * Render and compare the device state recorded for each draw pass. Render only draws what the last
 * Update(true) left to draw, so hidden or culled models record nothing. The pick tests fill vertex
 * and index buffers by hand, call UpdatePrimitiveCount, then set or compute the bounding volume
 * before casting rays.
 */
#include "content/formats/ModelMeshes.h"
#include "engine/render/CameraManager.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderUser.h"
#include "engine/render/VertexBuffer.h"
#include "tests/engine/render/ModelFixture.h"

#include <gtest/gtest.h>

namespace OrvaneEngine
{
namespace
{

using namespace corvellan::content;

class ModelRenderTest : public corvellan::test::ModelFixture
{
protected:
    // A visible box 10 units in front of the default camera, updated so that it may be drawn.
    std::unique_ptr<Model> ReadyBox(std::uint32_t flags, const ShaderDescriptor* descriptor = nullptr)
    {
        // The box spans z from -11 to -9, so its centre sits at z = -10 on the default camera's
        // view axis.
        auto box = Box(Vector3(-1, -1, -11), Vector3(1, 1, -9), flags, descriptor);
        // Update(true) tests the model against the camera; only then does GetPrimitivesToDraw
        // report anything for Render to draw.
        box->Update(true);
        // Six faces of two triangles each give 12. EXPECT rather than ASSERT, so the box is still
        // returned to the caller when the check fails.
        EXPECT_EQ(box->GetPrimitivesToDraw(), 12u);
        return box;
    }

    // Lists the recorded device calls in order, so a test can compare the whole sequence against a
    // vector of names.
    std::vector<std::string> CallNames() const
    {
        std::vector<std::string> names;
        for (const auto& call : renderSystem.calls)
            names.push_back(call.name);
        return names;
    }
};

TEST_F(ModelRenderTest, PassesAndCullModesFollowTheFlags)
{
    struct Case
    {
        std::uint32_t flags;
        std::vector<std::uint32_t> cullModes;
    };
    // Each case lists one cull mode per expected draw pass, so its size is also the number of
    // draws, e.g. flags 0x4000 draw twice with modes 2 then 1.
    const Case cases[] = {
        {0x0, {1}}, // a box starts with cull mode 1
        {0x4000, {2, 1}},
        {0x400000, {2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        auto box = ReadyBox(c.flags);
        // Clears the draws left by the previous case so that only this Render is counted.
        renderSystem.draws.clear();
        box->Render();
        // ASSERT stops the case before the per-pass loop could index past the recorded draws.
        ASSERT_EQ(renderSystem.draws.size(), c.cullModes.size());
        for (std::size_t pass = 0; pass < c.cullModes.size(); ++pass)
        {
            EXPECT_EQ(renderSystem.draws[pass].cullMode, c.cullModes[pass]);
            EXPECT_EQ(renderSystem.draws[pass].primitives, 12u);
            EXPECT_FALSE(renderSystem.draws[pass].strip);
            // Every pass of a multi-pass box draws from the model's own index buffer.
            EXPECT_EQ(renderSystem.draws[pass].indexBuffer, box->GetIndexBuffer());
        }
    }
    // A procedural list model has none of the box's flags; its starting volume is tiny, so a box
    // is set by hand to place it where ReadyBox puts boxes.
    auto none = Procedural(Model::FlagList | Model::FlagVisible, 3, 3);
    none->boundingVolume.SetBox(Vector3(-1, -1, -11), Vector3(1, 1, -9));
    none->Update(true);
    renderSystem.draws.clear();
    none->Render();
    ASSERT_EQ(renderSystem.draws.size(), 1u);
    // Without the box's flags the single draw uses cull mode 0.
    EXPECT_EQ(renderSystem.draws[0].cullMode, 0u);
}

TEST_F(ModelRenderTest, DepthLightingAndStencilStatesFollowTheFlags)
{
    auto lit = ReadyBox(0); // lit and depth tested
    renderSystem.draws.clear();
    lit->Render();
    ASSERT_EQ(renderSystem.draws.size(), 1u);
    EXPECT_TRUE(renderSystem.draws[0].lighting);
    EXPECT_TRUE(renderSystem.draws[0].normalizeNormals);
    EXPECT_TRUE(renderSystem.draws[0].zEnable);
    EXPECT_TRUE(renderSystem.draws[0].zWrite);
    EXPECT_FALSE(renderSystem.draws[0].stencil);

    // FlagNoDepthWrite is given at creation while lighting and depth testing are cleared
    // afterwards, so all four states below are expected off.
    auto flat = ReadyBox(Model::FlagNoDepthWrite);
    flat->ClearFlags(Model::FlagLit | Model::FlagDepthTest);
    renderSystem.draws.clear();
    flat->Render();
    ASSERT_EQ(renderSystem.draws.size(), 1u);
    EXPECT_FALSE(renderSystem.draws[0].lighting);
    EXPECT_FALSE(renderSystem.draws[0].normalizeNormals);
    EXPECT_FALSE(renderSystem.draws[0].zEnable);
    EXPECT_FALSE(renderSystem.draws[0].zWrite);
}

TEST_F(ModelRenderTest, StencilModelsNeedAStencilBufferAndSwitchItOnlyForThemselves)
{
    auto stencil = ReadyBox(Model::FlagStencil);
    auto plain = ReadyBox(0);
    // With no stencil buffer available, a stencil model is skipped rather than drawn without it.
    renderSystem.stencilAvailable = false;
    renderSystem.draws.clear();
    stencil->Render();
    EXPECT_TRUE(renderSystem.draws.empty());

    renderSystem.stencilAvailable = true;
    stencil->Render();
    // The plain model drawn right after the stencil model records stencil off, so the state does
    // not carry over.
    plain->Render();
    ASSERT_EQ(renderSystem.draws.size(), 2u);
    EXPECT_TRUE(renderSystem.draws[0].stencil);
    EXPECT_FALSE(renderSystem.draws[1].stencil);
}

TEST_F(ModelRenderTest, ModelsAreSkippedWhenHiddenCulledOrBeyondTheDevicesStages)
{
    ShaderDescriptor twoStages(0);
    twoStages.AddStage(ShaderStage::OwnerTexture, 0, 1, 1, 0, 0.0f, "a.tga", "", 0);
    twoStages.AddStage(ShaderStage::OwnerTexture, 0, 1, 1, 0, 0.0f, "b.tga", "", 0);
    auto detailed = ReadyBox(0, &twoStages);
    renderSystem.draws.clear();
    // The device allows two texture stages at this point, so the two-stage shader draws once.
    detailed->Render();
    EXPECT_EQ(renderSystem.draws.size(), 1u);
    renderSystem.textureStageCount = 1;
    // With one stage the model is skipped; draws were not cleared, so the count stays at 1.
    detailed->Render();
    EXPECT_EQ(renderSystem.draws.size(), 1u);
    // Restores two stages so the models below are not skipped for this reason.
    renderSystem.textureStageCount = 2;

    auto hidden = ReadyBox(0);
    hidden->ClearFlags(Model::FlagVisible);
    // With the camera at the origin looking down -z, a box at z 9 to 11 lies behind it.
    auto culled = Box(Vector3(-1, -1, 9), Vector3(1, 1, 11)); // behind the camera
    culled->Update(true);
    // Update(true) culls it, leaving nothing to draw.
    EXPECT_EQ(culled->GetPrimitivesToDraw(), 0u);
    renderSystem.draws.clear();
    hidden->Render();
    culled->Render();
    EXPECT_TRUE(renderSystem.draws.empty());
}

TEST_F(ModelRenderTest, TheCameraIsAppliedWithItsZBiasOnlyWhenItChanges)
{
    auto normal = ReadyBox(0);
    auto biased = ReadyBox(Model::FlagZBiased);
    // The static_cast relies on the fixture's cameras being CountingCamera objects.
    auto& camera = static_cast<corvellan::test::CountingCamera&>(*cameras.defaultCamera);
    normal->Render();
    normal->Render();
    // The second Render uses the same camera, so it is applied only once.
    EXPECT_EQ(camera.applies, 1);
    EXPECT_EQ(camera.zBiasedApplies, 0);
    biased->Render();
    // The z-biased model applies the same camera again with its z bias, counted apart from plain
    // applies.
    EXPECT_EQ(camera.applies, 1);
    EXPECT_EQ(camera.zBiasedApplies, 1);

    // A model of its own camera makes that one current.
    auto& gui = static_cast<corvellan::test::CountingCamera&>(*cameras.CreateCamera(1));
    normal->SetCamera(&gui);
    normal->Render();
    EXPECT_EQ(gui.applies, 1);
    normal->SetCamera(nullptr);
    // Passing nullptr falls back to the manager's default camera.
    EXPECT_EQ(normal->GetCamera(), cameras.defaultCamera);
}

TEST_F(ModelRenderTest, EqualStatesReachTheDeviceOnlyOnce)
{
    auto first = ReadyBox(0);
    auto second = ReadyBox(0);
    first->Render();
    // Forgets the first box's calls; the second has equal states, so only its draw call should
    // reach the device.
    renderSystem.ClearCalls();
    second->Render();
    EXPECT_EQ(CallNames(), std::vector<std::string>{"DrawIndexedPrimitive"});
}

TEST_F(ModelRenderTest, PickTestsTheVolumeFirst)
{
    // A creator-made triangle around the origin whose creator set a box elsewhere.
    auto model = Procedural(Model::FlagList | Model::FlagVisible, 3, 3);
    Vertex* vertices = model->GetVertexBuffer()->LockVertices(0, 3);
    vertices[0].position = Vector3(-1, -1, 0);
    vertices[1].position = Vector3(1, -1, 0);
    vertices[2].position = Vector3(0, 1, 0);
    model->GetVertexBuffer()->Unlock();
    const std::uint32_t indices[3] = {0, 1, 2};
    model->GetIndexBuffer()->SetIndices(0, 3, indices);
    model->UpdatePrimitiveCount();
    // The ray starts at z = 10 and its direction of length 20 ends at z = -10, crossing the
    // triangle's plane at z = 0.
    const Ray ray(Vector3(0, 0, 10), Vector3(0, 0, -20));

    float distance = -1.0f;
    model->boundingVolume.SetBox(Vector3(100, 100, 100), Vector3(101, 101, 101));
    // A volume far from the ray fails the first test, so Pick returns false without touching
    // distance, which keeps its -1.
    EXPECT_FALSE(model->Pick(ray, &distance));
    EXPECT_FLOAT_EQ(distance, -1.0f);

    // Replaces the misplaced box with one computed from the triangle's vertices.
    model->ComputeBoundingBox(model->boundingVolume);
    EXPECT_TRUE(model->Pick(ray, &distance));
    // The hit at z = 0 lies 10 units from the ray's start.
    EXPECT_NEAR(distance, 10.0f, 1e-4f);
    // A null distance pointer is accepted when only a yes or no is needed.
    EXPECT_TRUE(model->Pick(ray, nullptr));
    // At x = 5 the ray passes the triangle, which spans x from -1 to 1.
    EXPECT_FALSE(model->Pick(Ray(Vector3(5, 0, 10), Vector3(0, 0, -20)), &distance));
}

TEST_F(ModelRenderTest, PickMeasuresInTheModelsOwnSpace)
{
    Put("quad.mlf", MakeQuadMesh(-1, -1, 1, 1));
    auto model = Load("quad.mlf", Model::FlagVisible);
    // Scaling by 2 makes the quad span -2 to 2 in world space.
    Matrix4::Scaling(model->worldMatrix, Vector3(2, 2, 2));
    // The volume has to be given the matrix, since nothing else moves it for this model.
    model->boundingVolume.SetMatrix(model->worldMatrix);
    float distance = 0.0f;
    // From world z = 10 to the plane z = 0.
    EXPECT_TRUE(model->Pick(Ray(Vector3(1.5f, 0, 10), Vector3(0, 0, -10)), &distance));
    // The world distance is 10, but in model space the ray runs from z = 5 and is 10 / 2 = 5 long,
    // so 5 is reported.
    EXPECT_NEAR(distance, 5.0f, 1e-4f);
    // Outside the quad's local extent but inside its scaled one: a hit.
    EXPECT_TRUE(model->Pick(Ray(Vector3(1.9f, 1.9f, 10), Vector3(0, 0, -10)), nullptr));
    // World x of 2.1 becomes 1.05 in model space, outside the quad.
    EXPECT_FALSE(model->Pick(Ray(Vector3(2.1f, 0, 10), Vector3(0, 0, -10)), nullptr));
}

TEST_F(ModelRenderTest, PickFindsTheNearestHitWhenADistanceIsAsked)
{
    // Two triangles on the ray, the far one first in index order; a strip.
    auto model = Procedural(Model::FlagVisible, 6, 6);
    Vertex* vertices = model->GetVertexBuffer()->LockVertices(0, 6);
    // From the ray's start at z = 10, the triangle at z = -4 lies 14 away and the one at z = 2
    // lies 8 away.
    const float depths[2] = {-4.0f, 2.0f};
    for (int t = 0; t < 2; ++t)
    {
        vertices[3 * t + 0].position = Vector3(-1, -1, depths[t]);
        vertices[3 * t + 1].position = Vector3(1, -1, depths[t]);
        vertices[3 * t + 2].position = Vector3(0, 1, depths[t]);
    }
    model->GetVertexBuffer()->Unlock();
    // Strip triangles (0, 1, 2), (1, 2, 3), (2, 3, 4), (3, 4, 5).
    const std::uint32_t indices[6] = {0, 1, 2, 3, 4, 5};
    model->GetIndexBuffer()->SetIndices(0, 6, indices);
    model->UpdatePrimitiveCount();
    // Six strip indices give 6 - 2 = 4 triangles.
    ASSERT_EQ(model->GetPrimitiveCount(), 4u);
    model->ComputeBoundingBox(model->boundingVolume);
    float distance = 0.0f;
    EXPECT_TRUE(model->Pick(Ray(Vector3(0, 0, 10), Vector3(0, 0, -20)), &distance));
    // All triangles lie between z = -4 and z = 2, so 8 is the nearest possible hit, not the first
    // one in index order.
    EXPECT_NEAR(distance, 8.0f, 1e-4f);
}

} // namespace
} // namespace OrvaneEngine
