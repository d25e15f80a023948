/*
 * Drives the model manager through the fixture's recording render system and checks what it draws,
 * in what order and what it counts. AddBox registers list models whose sort depth is set by hand,
 * and DrawOrder maps each recorded draw back to its model by index buffer. The tests cover the
 * draw order of the opaque and blended groups, the sorter matching a stable sort by CompareModels,
 * CompareModels being a strict weak ordering, the counters, which models ReleaseModel deletes, the
 * not-ready device, hidden models, and morph clones sharing their frames.
 */
#include "content/formats/ModelMeshes.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/VertexBuffer.h"
#include "tests/engine/render/ModelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

namespace OrvaneEngine
{
namespace
{

using namespace corvellan::content;

class ModelManagerTest : public corvellan::test::ModelFixture
{
protected:
    // A registered box 10 units in front of the default camera.
    Model* AddBox(std::uint32_t flags, float depth)
    {
        // The sorting tests only hold if the depth written below is still in place when Render
        // sorts.
        Model* model =
            models.CreateModel(Model::FlagList | Model::FlagVisible | Model::FlagFixedDepth | flags, 3, 3, 1);
        // The box spans z from -11 to -9, so its centre is 10 units down -z; a test can put it
        // behind the camera by moving it to +9..+11.
        model->boundingVolume.SetBox(Vector3(-1, -1, -11), Vector3(1, 1, -9));
        model->depth = depth;
        return model;
    }

    // The models in the order their draws reached the device.
    std::vector<Model*> DrawOrder(const std::vector<Model*>& candidates) const
    {
        // The outer loop runs over the draws, so the result follows device order, and a model
        // appears once for each draw that uses its index buffer.
        std::vector<Model*> order;
        for (const auto& draw : renderSystem.draws)
            for (Model* model : candidates)
                if (model->GetIndexBuffer() == draw.indexBuffer)
                    order.push_back(model);
        return order;
    }
};

// Opaque depths -5 and 3 must come out ascending; blended depths 3 and -5 must come out
// descending, after every opaque model, whatever the registration order.
TEST_F(ModelManagerTest, OpaqueModelsComeFirstNearToFarThenBlendedOnesFarToNear)
{
    Model* blendedNear = AddBox(Model::FlagBlended, -5);
    Model* opaqueFar = AddBox(Model::FlagOpaque, 3);
    Model* blendedFar = AddBox(Model::FlagBlended, 3);
    Model* opaqueNear = AddBox(Model::FlagOpaque, -5);
    models.Render();
    EXPECT_EQ(DrawOrder({blendedNear, opaqueFar, blendedFar, opaqueNear}),
              (std::vector<Model*>{opaqueNear, opaqueFar, blendedFar, blendedNear}));
    std::vector<std::string> names;
    for (const auto& call : renderSystem.calls)
        if (call.name == "BeginScene" || call.name == "EndScene" || call.name == "DrawIndexedPrimitive")
            names.push_back(call.name);
    EXPECT_EQ(names.front(), "BeginScene");
    EXPECT_EQ(names.back(), "EndScene");
    // Six is one BeginScene, four DrawIndexedPrimitive calls and one EndScene.
    EXPECT_EQ(names.size(), 6u);
}

// The render list sorts by keys made from the models, not by CompareModels
// itself; whatever the groups and depths (NaN, both zeros, infinities, ties,
// lists short and long), the result must be the stable sort by CompareModels.
TEST_F(ModelManagerTest, RenderListSortsAsAStableSortByCompareModels)
{
    const float specials[] = {std::numeric_limits<float>::quiet_NaN(),
                              0.0f,
                              -0.0f,
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::denorm_min(),
                              -std::numeric_limits<float>::denorm_min(),
                              1.0f,
                              -1.0f};
    // Includes both group bits together and neither bit, so the sort must handle models outside
    // the two plain groups.
    const std::uint32_t groups[] = {Model::FlagOpaque, Model::FlagBlended, Model::FlagOpaque | Model::FlagBlended, 0};
    std::vector<Model*> all;
    // A fixed seed keeps the 3000 models the same on every run.
    std::uint32_t state = 1;
    for (int index = 0; index < 3000; ++index)
    {
        state = state * 1103515245u + 12345u;
        // When bits 8 and 9 are zero (one time in four), a special value is used; otherwise the
        // depth is a multiple of 1/8 in -125..125. For example, (state >> 10) % 2001 == 1500 gives
        // 500 / 8 = 62.5. With only 2001 such values over 3000 models, ties are common.
        const float depth = (state >> 8) % 4 == 0
                                ? specials[(state >> 12) % std::size(specials)]
                                : static_cast<float>(static_cast<int>((state >> 10) % 2001) - 1000) / 8;
        all.push_back(AddBox(groups[(state >> 20) % std::size(groups)], depth));
    }
    RenderListSorter sorter;
    // Checks the empty list, one model, and sizes on both sides of 48 and of 2048, then the whole
    // list.
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{48}, std::size_t{49},
                                    std::size_t{300}, std::size_t{2048}, std::size_t{2049}, all.size()})
    {
        std::vector<Model*> list(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count));
        std::vector<Model*> expected = list;
        // The sorter's result is compared with std::stable_sort, so models that compare equal must
        // also keep their input order.
        std::stable_sort(expected.begin(), expected.end(), CompareModels);
        sorter.Sort(list);
        EXPECT_EQ(list, expected) << count;
    }
}

TEST_F(ModelManagerTest, CompareModelsIsAStrictWeakOrderingForAnyModels)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<Model*> all = {
        AddBox(Model::FlagOpaque, 1),
        AddBox(Model::FlagOpaque, -2),
        AddBox(Model::FlagOpaque, nan),
        AddBox(Model::FlagBlended, 1),
        AddBox(Model::FlagBlended, 0),
        AddBox(Model::FlagBlended, nan),
        AddBox(0, 4),
        AddBox(0, -4),
        AddBox(0, nan),
        AddBox(Model::FlagOpaque | Model::FlagBlended, 0.5f),
        AddBox(Model::FlagOpaque | Model::FlagBlended, nan),
    };
    // Constructors keep the flags they are given, both group bits included.
    EXPECT_EQ(all[9]->GetFlags() & 0x600, 0x600u);
    // The loops below check the four laws that std::sort and std::stable_sort need: irreflexivity,
    // asymmetry, transitivity, and transitivity of equivalence. NaN depths and the both-bits group
    // are included.
    auto less = [](Model* a, Model* b) { return CompareModels(a, b); };
    auto equivalent = [&](Model* a, Model* b) { return !less(a, b) && !less(b, a); };
    for (Model* a : all)
    {
        EXPECT_FALSE(less(a, a));
        for (Model* b : all)
        {
            if (less(a, b))
            {
                EXPECT_FALSE(less(b, a));
            }
            for (Model* c : all)
            {
                if (less(a, b) && less(b, c))
                {
                    EXPECT_TRUE(less(a, c));
                }
                if (equivalent(a, b) && equivalent(b, c))
                {
                    EXPECT_TRUE(equivalent(a, c));
                }
            }
        }
    }

    // Well-formed models keep the plain meaning.
    EXPECT_TRUE(less(all[1], all[0]));
    // An opaque model precedes a blended one, even though the blended one has the same depth.
    EXPECT_TRUE(less(all[0], all[3]));
    // Inside the blended group, depth 1 precedes depth 0, so larger depths draw first.
    EXPECT_TRUE(less(all[3], all[4]));
    EXPECT_FALSE(less(all[3], all[0]));

    // Drawn in that order; models of neither group last, in slot order.
    models.Render();
    const std::vector<Model*> order = DrawOrder(all);
    ASSERT_EQ(order.size(), all.size());
    // The three models of neither group have depths 4, -4 and NaN, yet they come out in
    // registration order, not by depth.
    EXPECT_EQ(std::vector<Model*>(order.end() - 3, order.end()), (std::vector<Model*>{all[6], all[7], all[8]}));
    // The device order must also agree with CompareModels itself, not only with the sorter's keys.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end(), less));
}

// The box behind the camera still counts as visible but is not drawn, while the one without
// FlagVisible counts nowhere. The expected numbers imply one triangle per box.
TEST_F(ModelManagerTest, CountersCountVisibleModelsAndWhatWasDrawn)
{
    AddBox(Model::FlagOpaque, 0);
    AddBox(Model::FlagOpaque, 0);
    Model* behind = AddBox(Model::FlagOpaque, 0);
    behind->boundingVolume.SetBox(Vector3(-1, -1, 9), Vector3(1, 1, 11));
    Model* hidden = AddBox(Model::FlagOpaque, 0);
    hidden->ClearFlags(Model::FlagVisible);
    models.Render();
    EXPECT_EQ(models.visibleModels, 3u);
    EXPECT_EQ(models.drawnModels, 2u);
    EXPECT_EQ(models.triangles, 3u);
    EXPECT_EQ(models.trianglesDrawn, 2u);
    EXPECT_EQ(renderSystem.draws.size(), 2u);
}

TEST_F(ModelManagerTest, ReleaseDeletesOnlyRegisteredModels)
{
    Model* registered = AddBox(Model::FlagOpaque, 0);
    // The resource is not registered, so the model count stays at 1, and the test frees it through
    // unique_ptr.
    std::unique_ptr<Model> resource(models.CreateBoxModelResource(Vector3(0, 0, 0), Vector3(1, 1, 1)));
    EXPECT_EQ(models.GetModelCount(), 1u);
    // ReleaseModel on an unregistered model and on nullptr must leave the count unchanged and the
    // resource still usable; the Update call below depends on that.
    models.ReleaseModel(resource.get());
    models.ReleaseModel(nullptr);
    EXPECT_EQ(models.GetModelCount(), 1u);
    EXPECT_EQ(resource->GetName(), "box");
    resource->Update(false);

    // CloneModelResource also gives an unregistered model, while CloneModel below registers its
    // result.
    std::unique_ptr<Model> copy(models.CloneModelResource(resource.get()));
    EXPECT_EQ(models.GetModelCount(), 1u);
    Model* clone = models.CloneModel(copy.get());
    EXPECT_EQ(models.GetModelCount(), 2u);
    EXPECT_EQ(clone->GetName(), "box");

    models.ReleaseModel(registered);
    models.ReleaseModel(clone);
    EXPECT_EQ(models.GetModelCount(), 0u);
    // Once every registered model is released, Render issues no draws.
    models.Render();
    EXPECT_TRUE(renderSystem.draws.empty());
}

TEST_F(ModelManagerTest, NothingMovesWhileTheDeviceIsNotReady)
{
    Put("morph.mlf", MakeMorphModel({MakeQuadMesh(0, 0, 1, 1, -10), MakeQuadMesh(1, 0, 2, 1, -10)}, 1.0f));
    Model* model = models.LoadModel("morph.mlf", nullptr, Model::FlagVisible);
    model->GetAnimationControl()->Play();
    // Each Render advances a playing animation by frameTime, so one frame moves the time to 0.25.
    timers.frameTime = 0.25f;
    models.Render();
    EXPECT_EQ(models.visibleModels, 1u);
    EXPECT_FLOAT_EQ(model->GetAnimationControl()->time, 0.25f);

    renderSystem.ready = false;
    // Clearing the recorded calls and draws first means the checks below see only the not-ready
    // Render and Present.
    renderSystem.ClearCalls();
    renderSystem.draws.clear();
    models.Render();
    models.Present();
    // While the device is not ready, the animation time stands still, all four counters read zero,
    // and no device call is made.
    EXPECT_FLOAT_EQ(model->GetAnimationControl()->time, 0.25f);
    EXPECT_EQ(models.visibleModels, 0u);
    EXPECT_EQ(models.drawnModels, 0u);
    EXPECT_EQ(models.triangles, 0u);
    EXPECT_EQ(models.trianglesDrawn, 0u);
    EXPECT_TRUE(renderSystem.calls.empty());

    renderSystem.ready = true;
    // A Present once the device is ready again swaps exactly once.
    models.Present();
    EXPECT_EQ(renderSystem.Count("SwapBuffers"), 1u);
}

TEST_F(ModelManagerTest, HiddenModelsAnimateButCountNowhere)
{
    Put("morph.mlf", MakeMorphModel({MakeQuadMesh(0, 0, 1, 1, -10), MakeQuadMesh(1, 0, 2, 1, -10)}, 1.0f));
    // Loaded without FlagVisible: the animation still advances, but nothing is counted or drawn.
    Model* model = models.LoadModel("morph.mlf");
    model->GetAnimationControl()->Play();
    timers.frameTime = 0.25f;
    models.Render();
    EXPECT_FLOAT_EQ(model->GetAnimationControl()->time, 0.25f);
    EXPECT_EQ(models.visibleModels, 0u);
    EXPECT_EQ(models.triangles, 0u);
    EXPECT_TRUE(renderSystem.draws.empty());
}

TEST_F(ModelManagerTest, ClonesOfAMorphModelShareItsFramesYetMoveApart)
{
    Put("morph.mlf", MakeMorphModel({MakeQuadMesh(0, 0, 1, 1, -10), MakeQuadMesh(1, 0, 2, 1, -10)}, 1.0f));
    Model* still = models.LoadModel("morph.mlf", nullptr, Model::FlagVisible);
    Model* moving = models.CloneModel(still, nullptr, Model::FlagVisible);
    // Eight morph vertices come from two quad frames of four vertices each.
    ASSERT_EQ(moving->GetMorphVertices().size(), 8u);
    // Both the morph frames and the frame volumes are the same storage in the clone and the
    // original, yet each has its own vertex buffer, so playing one leaves the other's positions
    // alone.
    EXPECT_EQ(moving->GetMorphVertices().data(), still->GetMorphVertices().data());
    ASSERT_EQ(moving->GetFrameVolumes().size(), 2u);
    EXPECT_EQ(moving->GetFrameVolumes().data(), still->GetFrameVolumes().data());
    // Reads the x of the first vertex position, which sits at the start of the vertex buffer.
    const auto firstX = [](Model* model) {
        float x = 0.0f;
        std::memcpy(&x, model->GetVertexBuffer()->GetData(), sizeof x);
        return x;
    };
    const float start = firstX(still);
    moving->GetAnimationControl()->Play();
    timers.frameTime = 0.25f;
    models.Render();
    EXPECT_FLOAT_EQ(firstX(still), start);
    // A quarter of the way from frame 0 to frame 1, whose x values are 1 unit larger, so the x
    // must grow.
    EXPECT_GT(firstX(moving), start);
    EXPECT_EQ(still->GetMorphVertices().size(), 8u);
    // The moving clone's box follows its frames; the shared boxes stay as read.
    EXPECT_GT(moving->boundingVolume.localMax.x, still->boundingVolume.localMax.x);
    // Frame 1 is the quad from x 1 to 2, so its stored box still ends at 2 after the clone has
    // moved.
    EXPECT_FLOAT_EQ(still->GetFrameVolumes()[1].localMax.x, 2.0f);
}

} // namespace
} // namespace OrvaneEngine
