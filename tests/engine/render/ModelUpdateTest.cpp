/*
 * Covers Model::Update: morph blending, one-bone skinning, upkeep of the bounding volume, hidden
 * and culled models, depth and the clamping of animation ranges. Meshes are built with the content
 * helpers, written with Put and loaded, and ShowTime freezes the animation at a chosen time before
 * Update reads the frames. Update(true) tests the model against the camera and may leave nothing
 * to draw, while Update(false) keeps it drawable, as the depth test shows.
 */
#include "content/formats/ModelMeshes.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Camera.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/Skeleton.h"
#include "engine/render/VertexBuffer.h"
#include "tests/engine/render/ModelFixture.h"

#include <gtest/gtest.h>

namespace OrvaneEngine
{
namespace
{

using namespace corvellan::content;

class ModelUpdateTest : public corvellan::test::ModelFixture
{
protected:
    // Compares each component within 1e-5, since blended and skinned values are computed in
    // floating point.
    static void ExpectNear(const Vector3& actual, const Vector3& expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-5f);
        EXPECT_NEAR(actual.y, expected.y, 1e-5f);
        EXPECT_NEAR(actual.z, expected.z, 1e-5f);
    }

    // Frame 0 the quad (-1, -1)-(0, 1) facing +z, frame 1 the quad (0, -1)-(1, 1)
    // facing +x with u and v mirrored, 10 units in front of the default camera.
    static ModelFileRecord TwoFrameMorph()
    {
        // The fifth argument places both quads at z = -10.
        ModelFileRecord first = MakeQuadMesh(-1, -1, 0, 1, -10);
        ModelFileRecord second = MakeQuadMesh(0, -1, 1, 1, -10);
        for (ModelFileVertex& vertex : second.vertices)
        {
            vertex.normal = {1, 0, 0};
            vertex.u = 1.0f - vertex.u;
            vertex.v = 1.0f - vertex.v;
        }
        // Two frames played at speed 1.
        return MakeMorphModel({first, second}, 1.0f);
    }

    // The frames are read at the next update; a speed of 0 keeps them there.
    static void ShowTime(Model& model, float time)
    {
        // Speed 0 stops later updates from moving the time away from the value set here.
        model.GetAnimationControl()->speed = 0.0f;
        model.GetAnimationControl()->time = time;
    }
};

TEST_F(ModelUpdateTest, MorphBlendsPositionNormalAndUvButKeepsTheColour)
{
    Put("morph.mlf", TwoFrameMorph());
    auto model = Load("morph.mlf", Model::FlagVisible | Model::FlagColored);
    model->SetColor(Color(1, 0, 0, 1));
    ShowTime(*model, 0.5f);
    model->Update(true);
    ASSERT_EQ(model->GetPrimitivesToDraw(), 2u);
    const Vertex vertex = VertexAt(*model->GetVertexBuffer(), 0);
    // At blend 0.5, vertex 0 lies halfway between (-1, -1) and (0, -1).
    ExpectNear(vertex.position, Vector3(-0.5f, -1.0f, -10.0f));
    // The normal is the plain average of +z and +x and is not renormalised.
    ExpectNear(vertex.normal, Vector3(0.5f, 0.0f, 0.5f));
    // Mirrored coordinates average to 0.5 whatever the first frame's value.
    EXPECT_NEAR(vertex.u, 0.5f, 1e-6f);
    EXPECT_NEAR(vertex.v, 0.5f, 1e-6f);
    // The colour set by SetColor survives the blend.
    const Color colour = model->GetVertexBuffer()->GetColor(0);
    EXPECT_FLOAT_EQ(colour.r, 1.0f);
    EXPECT_FLOAT_EQ(colour.g, 0.0f);
    // The box is blended between the two frames' boxes.
    EXPECT_NEAR(model->boundingVolume.localMin.x, -0.5f, 1e-5f);
    EXPECT_NEAR(model->boundingVolume.localMax.x, 0.5f, 1e-5f);
}

TEST_F(ModelUpdateTest, VerticesAreRewrittenOnlyWhenTheFramesOrBlendChange)
{
    Put("morph.mlf", TwoFrameMorph());
    auto model = Load("morph.mlf", Model::FlagVisible);
    ShowTime(*model, 0.5f);
    model->Update(true);
    auto mark = [&] {
        // Overwrites vertex 0 with a marker, so a later rewrite of the vertices becomes visible.
        model->GetVertexBuffer()->LockVertices(0, 1)->position = Vector3(9, 9, 9);
        model->GetVertexBuffer()->Unlock();
    };
    mark();
    ShowTime(*model, 0.50005f); // within 0.0001 of the written blend
    model->Update(true);
    // The marker survives, so the vertices were not rewritten.
    ExpectNear(VertexAt(*model->GetVertexBuffer(), 0).position, Vector3(9, 9, 9));
    EXPECT_TRUE(model->GetWrittenFrames().valid);

    ShowTime(*model, 0.6f);
    model->Update(true);
    // At 0.6 the blend has moved enough to rewrite them: x = -1 + 0.6 = -0.4.
    ExpectNear(VertexAt(*model->GetVertexBuffer(), 0).position, Vector3(-0.4f, -1.0f, -10.0f));
}

TEST_F(ModelUpdateTest, OneBoneSkinsWithTranslationAndScale)
{
    // Vertex 0 of the quad lies at (1, 0, 0).
    Put("bone.mlf", MakeOneBoneModel(MakeQuadMesh(1, 0, 2, 1), {MakeKey({1, 2, 3}, 2.0f)}, 0.0f));
    auto model = Load("bone.mlf", Model::FlagVisible);
    // Update(false), so no camera test can hold the vertices back.
    model->Update(false);
    const Vertex vertex = VertexAt(*model->GetVertexBuffer(), 0);
    // (1, 0, 0) scaled by 2 and moved by (1, 2, 3) gives (3, 2, 3).
    ExpectNear(vertex.position, Vector3(3, 2, 3));
    ExpectNear(vertex.normal, Vector3(0, 0, 1));
    // The box is the bone's box moved by the bone.
    ExpectNear(model->boundingVolume.localMin, Vector3(3, 2, 3));
    ExpectNear(model->boundingVolume.localMax, Vector3(5, 4, 3));
}

TEST_F(ModelUpdateTest, WeightsAreUsedAsTheyAre)
{
    ModelFileRecord record = MakeOneBoneModel(MakeQuadMesh(1, 0, 2, 1), {MakeKey({0, 0, 0})}, 0.0f);
    // Gives vertex 0 a second influence from the same bone, with weight 0.5.
    record.skinned[0].influences.push_back(record.skinned[0].influences.front());
    record.skinned[0].influences[1].weight = 0.5f;
    Put("heavy.mlf", record);
    auto model = Load("heavy.mlf", Model::FlagVisible);
    model->Update(false);
    // The weights sum to 1.5 and are not normalised, so (1, 0, 0) becomes (1.5, 0, 0) and the
    // normal grows to length 1.5.
    ExpectNear(VertexAt(*model->GetVertexBuffer(), 0).position, Vector3(1.5f, 0, 0));
    ExpectNear(VertexAt(*model->GetVertexBuffer(), 0).normal, Vector3(0, 0, 1.5f));
}

TEST_F(ModelUpdateTest, BonesWithAFlagStayOutOfTheBox)
{
    ModelFileRecord record = MakeOneBoneModel(MakeQuadMesh(-1, -1, 1, 1, -10), {MakeKey({0, 0, 0})}, 0.0f);
    ModelFileBone far = record.bones.front();
    // The second bone carries the flag and a box far from the quad.
    far.flag = 1;
    far.boxMin = {50, 50, 50};
    far.boxMax = {60, 60, 60};
    record.bones.push_back(far);
    // One key per bone.
    record.keys.push_back(MakeKey({0, 0, 0}));
    Put("two.mlf", record);
    auto model = Load("two.mlf", Model::FlagVisible);
    model->Update(true);
    // Only the unflagged bone's box, the quad at z = -10, forms the volume.
    ExpectNear(model->boundingVolume.localMin, Vector3(-1, -1, -10));
    ExpectNear(model->boundingVolume.localMax, Vector3(1, 1, -10));
}

TEST_F(ModelUpdateTest, HiddenModelsAnimateButKeepWhatTheyDraw)
{
    Put("morph.mlf", TwoFrameMorph());
    auto model = Load("morph.mlf", Model::FlagVisible);
    model->Update(true);
    ASSERT_EQ(model->GetPrimitivesToDraw(), 2u);
    model->ClearFlags(Model::FlagVisible);
    model->GetAnimationControl()->speed = 2.0f;
    model->GetAnimationControl()->Play();
    // 0.125 seconds at speed 2 advances the time by 0.25.
    timers.frameTime = 0.125f;
    model->Update(true);
    EXPECT_FLOAT_EQ(model->GetAnimationControl()->time, 0.25f);
    // The hidden model keeps the primitive count it last had.
    EXPECT_EQ(model->GetPrimitivesToDraw(), 2u);
    // No blend is written, so a hidden model's vertices are not rewritten.
    EXPECT_FALSE(model->GetWrittenFrames().blend > 0.0f);
}

TEST_F(ModelUpdateTest, DepthFollowsTheCameraUnlessFixedAndCulledModelsKeepIt)
{
    Put("quad.mlf", MakeQuadMesh(-1, -1, 1, 1));
    auto model = Load("quad.mlf", Model::FlagVisible);
    // A static model's owner moves the volume with the matrix.
    const auto place = [&](const Vector3& offset) {
        Matrix4::Translation(model->worldMatrix, offset);
        model->boundingVolume.SetMatrix(model->worldMatrix);
    };
    place(Vector3(0, 0, -10));
    model->Update(true);
    EXPECT_EQ(model->GetPrimitivesToDraw(), 2u);
    // dir . (eye - centre) with the camera at the origin looking down -z.
    EXPECT_NEAR(model->depth, 10.0f, 1e-4f);

    // Centred at z = 10, the quad lies behind the camera.
    place(Vector3(0, 0, 10)); // behind the camera
    model->Update(true);
    EXPECT_EQ(model->GetPrimitivesToDraw(), 0u);
    // The culled model keeps the depth of its last drawn update.
    EXPECT_NEAR(model->depth, 10.0f, 1e-4f);
    model->Update(false);
    EXPECT_EQ(model->GetPrimitivesToDraw(), 2u);
    // Update(false) does not cull and recomputes depth: (0, 0, -1) . (0 - 10) = -10.
    EXPECT_NEAR(model->depth, -10.0f, 1e-4f);

    // With FlagFixedDepth the depth set by hand survives a move and an update.
    model->SetFlags(Model::FlagFixedDepth);
    model->depth = 7.0f;
    place(Vector3(0, 0, -30));
    model->Update(true);
    EXPECT_FLOAT_EQ(model->depth, 7.0f);
}

TEST_F(ModelUpdateTest, RangesBeyondTheFramesAreClampedAndReportedOnce)
{
    std::vector<ModelFileRecord> frames;
    for (int frame = 0; frame < 10; ++frame)
        frames.push_back(MakeQuadMesh(static_cast<float>(frame), 0, frame + 1.0f, 1, -10));
    Put("ten.mlf", MakeMorphModel(frames, 1.0f));
    auto model = Load("ten.mlf", Model::FlagVisible);
    // The range runs to frame 20, past the last frame, 9.
    model->GetAnimationControl()->AddRange(5, 0, 20);
    model->GetAnimationControl()->SetAnimation(5);
    // Time 15.5 maps past frame 9, so both frames are clamped to 9.
    ShowTime(*model, 15.5f);
    model->Update(false);
    // Two updates with the same clamped range log one entry, so the clamp is reported once.
    model->Update(false);
    EXPECT_EQ(model->GetWrittenFrames().firstFrame, 9u);
    EXPECT_EQ(model->GetWrittenFrames().secondFrame, 9u);
    // Frame 9's quad starts at x = 9.
    ExpectNear(VertexAt(*model->GetVertexBuffer(), 0).position, Vector3(9, 0, -10));
    EXPECT_EQ(Entries(1).size(), 1u);

    // A range inside the frames is untouched.
    model->GetAnimationControl()->AddRange(6, 2, 5);
    model->GetAnimationControl()->SetAnimation(6);
    // In the range 2 to 5, time 1.5 falls between frames 2 + 1 and 2 + 2.
    ShowTime(*model, 1.5f);
    model->Update(false);
    EXPECT_EQ(model->GetWrittenFrames().firstFrame, 3u);
    EXPECT_EQ(model->GetWrittenFrames().secondFrame, 4u);
}

TEST_F(ModelUpdateTest, StaticModelsFollowTheirVerticesWhenAsked)
{
    // FlagFollowVertices makes the static model's volume follow its vertices during Update.
    auto model = Procedural(Model::FlagStatic | Model::FlagList | Model::FlagFollowVertices | Model::FlagVisible, 3, 3);
    Vertex* vertices = model->GetVertexBuffer()->LockVertices(0, 3);
    vertices[0].position = Vector3(0, 0, -5);
    vertices[1].position = Vector3(2, 0, -5);
    vertices[2].position = Vector3(0, 3, -5);
    model->GetVertexBuffer()->Unlock();
    const std::uint32_t indices[3] = {0, 1, 2};
    model->GetIndexBuffer()->SetIndices(0, 3, indices);
    // The translation shifts the vertex box (0, 0, -5)-(2, 3, -5) by 1 in x, giving the world box
    // checked below.
    Matrix4::Translation(model->worldMatrix, Vector3(1, 0, 0));
    model->Update(true);
    ExpectNear(model->boundingVolume.worldMin, Vector3(1, 0, -5));
    ExpectNear(model->boundingVolume.worldMax, Vector3(3, 3, -5));
    // Update counted the one triangle without UpdatePrimitiveCount being called.
    EXPECT_EQ(model->GetPrimitivesToDraw(), 1u);
}

TEST_F(ModelUpdateTest, ResourceModelsHaveAUsableVolumeStraightAfterLoading)
{
    Put("quad.mlf", MakeQuadMesh(2, 2, 4, 6));
    // The unique_ptr takes ownership of the model LoadModelResource returns.
    std::unique_ptr<Model> model(models.LoadModelResource("quad.mlf"));
    // With no Update, the quad (2, 2)-(4, 6) already gives centre (3, 4, 0), half extents (1, 2,
    // 0) and world min (2, 2, 0).
    ExpectNear(model->boundingVolume.center, Vector3(3, 4, 0));
    ExpectNear(model->boundingVolume.halfExtents, Vector3(1, 2, 0));
    ExpectNear(model->boundingVolume.worldMin, Vector3(2, 2, 0));
}

} // namespace
} // namespace OrvaneEngine
