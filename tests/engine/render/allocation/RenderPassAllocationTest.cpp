// The render pass over an unchanged registry allocates nothing once it has
// run: the render list and the sort keep their capacity. Its own program,
// because it counts every allocation through a replaced operator new.
#include "content/formats/ModelFileWriter.h"
#include "content/formats/ModelMeshes.h"
#include "engine/core/Config.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/TimerManager.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraManager.h"
#include "engine/render/LightManager.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ShaderManager.h"
#include "tests/support/allocation/AllocationCount.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/engine/ModelServices.h"
#include "tests/support/engine/NullRenderSystem.h"

#include <gtest/gtest.h>

namespace OrvaneEngine
{
namespace
{

using namespace corvellan::content;

TEST(RenderPassAllocationTest, LaterPassesOverAnUnchangedRegistryAllocateNothing)
{
    corvellan::test::TempFolder folder;
    MessageManager log{"Test", false, false, "", ""};
    FileManager files{&log, folder.Path(), "Data"};
    Config config{&log, &files, folder.Path(), "Test", false, "800x600x32", false, false};
    TimerManager timers;
    corvellan::test::NullRenderSystem renderSystem{&log, &config};
    renderSystem.ready = true;
    renderSystem.InitTextureStages();
    CameraManager cameras{&log, nullptr, &renderSystem};
    corvellan::test::ModelServices::UsePerspective(*cameras.defaultCamera);
    LightManager lights{&log, &renderSystem};
    ShaderManager shaders{&log, &files, &timers, &config, &renderSystem};
    ModelManager models{&log, &files, &timers, &renderSystem, &cameras, &lights, &shaders};

    // An ASSERT inside the lambda returns only from the lambda, so a failed write does not stop
    // the test.
    const auto put = [&](const std::string& name, const ModelFileRecord& record) {
        ASSERT_TRUE(ModelFileWriter::WriteTo(folder.Join("data/" + name), record));
    };
    put("quad.mlf", MakeQuadMesh(-1, -1, 1, 1, -10));
    put("morph.mlf", MakeMorphModel({MakeQuadMesh(0, 0, 1, 1, -10), MakeQuadMesh(1, 0, 2, 1, -10)}, 2.0f));
    put("bone.mlf", MakeOneBoneModel(MakeQuadMesh(0, 0, 1, 1, -10), {MakeKey({0, 0, 0}), MakeKey({1, 0, 0})}, 2.0f));
    // Twenty copies of each of three files, blended on odd copies and opaque on even ones, make 60
    // models, each animating on repeat.
    for (int copy = 0; copy < 20; ++copy)
    {
        for (const char* name : {"quad.mlf", "morph.mlf", "bone.mlf"})
        {
            Model* model = models.LoadModel(name, nullptr,
                                            Model::FlagVisible | (copy % 2 ? Model::FlagBlended : Model::FlagOpaque));
            model->GetAnimationControl()->repeat = true;
            model->GetAnimationControl()->Play();
        }
    }
    // A list model flagged neither opaque nor blended, boxed around z = -10 like the quads, brings
    // the count to 61.
    Model* neither = models.CreateModel(Model::FlagVisible | Model::FlagList, 3, 3, 1);
    neither->boundingVolume.SetBox(Vector3(-1, -1, -11), Vector3(1, 1, -9));
    timers.frameTime = 0.01f;
    // Two passes before the count starts, so capacity and any first-frame work are settled.
    models.Render();
    models.Render();

    const long before = corvellan::test::AllocationCount();
    for (int pass = 0; pass < 5; ++pass)
        models.Render();
    EXPECT_EQ(corvellan::test::AllocationCount() - before, 0);
    // drawnModels counts the last pass only: all 61 models.
    EXPECT_EQ(models.drawnModels, 61u);
    // Draws add up over all seven passes, two before counting and five counted, at one draw per
    // model per pass: 7 x 61.
    EXPECT_EQ(renderSystem.draws, 7u * 61u);
}

} // namespace
} // namespace OrvaneEngine
