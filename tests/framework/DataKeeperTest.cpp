/*
 * Tests DataKeeper, first its counter substitution in file names and then its loading of resource
 * lists written into the fixture's folder. Each loading test writes lists, and sometimes model,
 * texture or shader files, under data/lists. It builds a ListKeeper over their paths, calls Load,
 * and then checks the name-keyed maps for models, shader users and particle systems, along with
 * the engine log counted by Count. Where manager counts are compared after destruction, the keeper
 * lives in an inner block so it is gone first. One test runs Load on a worker thread while the
 * main thread keeps presenting, then draws the loaded model on the main thread.
 */
#include "framework/DataKeeper.h"
#include "content/formats/ImageFiles.h"
#include "content/formats/ModelFileWriter.h"
#include "content/formats/ModelMeshes.h"
#include "content/formats/ResourceListWriter.h"
#include "content/formats/ShaderFileWriter.h"
#include "engine/Engine.h"
#include "engine/core/MessageManager.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/CameraManager.h"
#include "engine/render/LightManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/ShaderUser.h"
#include "engine/render/SpriteGroupManager.h"
#include "engine/render/VertexBuffer.h"
#include "engine/render/d3d7/RenderSystem_D3D7.h"
#include "platform/d3d7/testing/D3D7Hooks.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/engine/BackBuffer.h"
#include "tests/support/gtest/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace GameFramework
{
namespace
{

using corvellan::content::ModelFileWriter;
using corvellan::content::ResourceElement;
using corvellan::content::ResourceListEncoding;
using corvellan::content::ResourceListWriter;

// Each case traces one rule. With i=5, "%i3%" pads to width 3 and gives "005", and "%i%" gives
// "5". With counters k=2 and i=5, "%k%_%i2%" gives "2_05". When "i" is listed twice, the first
// entry (1) is used. A width of 999999999 yields only 32 characters. An unknown counter, no
// counters at all, or an unclosed "%i" all leave the text unchanged.
TEST(DataKeeperNamesTest, CountersReplaceTheirPiecesOutermostFirst)
{
    const struct
    {
        DataKeeper::Counters counters;
        const char* text;
        std::string resolved;
    } cases[] = {
        {{{"i", 5}}, "%i3%", "005"},
        {{{"i", 5}}, "%i%", "5"},
        {{{"i", 5}}, "a%i%b%i%", "a5b5"},
        {{{"k", 2}, {"i", 5}}, "%k%_%i2%", "2_05"},
        {{{"i", 1}, {"i", 7}}, "%i%", "1"},
        {{{"i", 5}}, "%i999999999%", std::string(31, '0') + "5"},
        {{}, "%j%", "%j%"},
        {{{"i", 5}}, "%j%", "%j%"},
        {{{"i", 5}}, "100%i", "100%i"},
    };
    // The streamed text names the failing case, since the table shares one EXPECT.
    for (const auto& c : cases)
        EXPECT_EQ(DataKeeper::ResolveFileName(c.text, c.counters), c.resolved) << c.text;
}

// A keeper over the lists given, as a derived keeper fills them.
class ListKeeper : public DataKeeper
{
public:
    // resourceFiles is filled after the base constructor runs, so Load sees these paths. The
    // default language "en" is what the language tests rely on to skip "ru" entries.
    ListKeeper(OrvaneEngine::Engine* engine, std::vector<std::string> lists, const std::string& language = "en")
        : DataKeeper(engine, language, true)
    {
        resourceFiles = std::move(lists);
    }
};

class DataKeeperTest : public corvellan::test::EngineTestFixture
{
protected:
    // Start runs before each test, so every test gets a fresh engine through engine.get().
    void SetUp() override { Start(); }

    // Writes a list under data\lists, where its folder is "lists".
    std::string PutList(const std::string& name, const ResourceElement& root)
    {
        // The returned path is root-relative with backslashes, the form the keeper's list paths
        // take.
        EXPECT_TRUE(ResourceListWriter::WriteTo(folder.Join("data/lists/" + name), root, ResourceListEncoding::Utf8));
        return "data\\lists\\" + name;
    }

    // Writes raw text rather than an element tree, so a malformed list can be placed on disk.
    std::string PutListText(const std::string& name, const std::string& text)
    {
        EXPECT_TRUE(
            ResourceListWriter::WriteTextTo(folder.Join("data/lists/" + name), text, ResourceListEncoding::Utf8));
        return "data\\lists\\" + name;
    }

    // A quad model (4 vertices) beside the lists; a missing file gives the box.
    void PutModel(const std::string& name)
    {
        // The four vertices tell a loaded file apart from the fallback box, which tests check with
        // GetVertexCount.
        EXPECT_TRUE(ModelFileWriter::WriteTo(folder.Join("data/lists/" + name),
                                             corvellan::content::MakeQuadMesh(-1, -1, 1, 1)));
    }

    // std::map iterates in key order, so the names come back sorted and tests can compare them
    // against sorted vectors.
    static std::vector<std::string> Names(const std::map<std::string, OrvaneEngine::Model*>& models)
    {
        std::vector<std::string> names;
        for (const auto& entry : models)
            names.push_back(entry.first);
        return names;
    }

    // Log entries holding text.
    std::size_t Count(const std::string& text) const
    {
        // A message is counted once however often it contains the text, so a count equals the
        // number of log entries that mention it.
        std::size_t count = 0;
        const OrvaneEngine::MessageManager& log = *engine->messageManager;
        // The signed index matches GetMessageCount and is cast only for GetMessage.
        for (std::int32_t index = 0; index < log.GetMessageCount(); ++index)
            count += log.GetMessage(static_cast<std::uint32_t>(index)).text.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
};

// Traced: loop k runs 0,1,2 and gives tree_00..tree_02, each with a file on disk and so 4
// vertices. The counterless loop uses i from 1 while below 3, giving v1 and v2. Counts "0" and
// "-5", and a loop without count, register nothing. With start "-1", no m_ name appears for count
// 1, 2 or "-1".
TEST_F(DataKeeperTest, LoopsRunFromStartBelowCountAndNameWhatTheyLoad)
{
    for (const char* name : {"tree_00.mlf", "tree_01.mlf", "tree_02.mlf"})
        PutModel(name);
    // "%k2%" pads k to two digits, so k=0 names both the model "tree_00" and its file
    // "tree_00.mlf".
    const ResourceElement model{"model", {{"name", "tree_%k2%"}, {"file_name", "tree_%k2%.mlf"}}, "", {}};
    const ResourceElement value{"model", {{"name", "v%i%"}}, "", {}};
    ResourceElement list{"resources", {}, "", {}};
    list.children.push_back({"loop", {{"counter", "k"}, {"start", "0"}, {"count", "3"}}, "", {model}});
    list.children.push_back({"loop", {{"start", "1"}, {"count", "3"}}, "", {value}});
    for (const char* count : {"0", "-5"})
        list.children.push_back({"loop", {{"count", count}}, "", {{"model", {{"name", "never"}}, "", {}}}});
    list.children.push_back({"loop", {}, "", {{"model", {{"name", "never"}}, "", {}}}});
    // Start and count compare unsigned: a negative start lies beyond any count.
    for (const char* count : {"1", "2", "-1"})
        list.children.push_back(
            {"loop", {{"start", "-1"}, {"count", count}}, "", {{"model", {{"name", "m_%i%"}}, "", {}}}});

    ListKeeper keeper(engine.get(), {PutList("loops.xml", list)});
    keeper.Load();
    EXPECT_EQ(Names(keeper.GetModels()), (std::vector<std::string>{"tree_00", "tree_01", "tree_02", "v1", "v2"}));
    for (const char* name : {"tree_00", "tree_01", "tree_02"})
        EXPECT_EQ(keeper.GetModels().at(name)->GetVertexBuffer()->GetVertexCount(), 4u) << name;
}

// A two-billion-pass loop stops its whole file: "before" stays, "after" is never read, and the
// following list still loads "next". The log gets one entry about loop passes and one naming the
// file's path.
TEST_F(DataKeeperTest, AHugeLoopIsCutOffAndWhatCameBeforeStays)
{
    ResourceElement list{"resources", {}, "", {}};
    list.children.push_back({"model", {{"name", "before"}}, "", {}});
    list.children.push_back({"loop", {{"count", "2000000000"}}, "", {{"group", {}, "", {}}}});
    list.children.push_back({"model", {{"name", "after"}}, "", {}});
    const std::string path = PutList("huge.xml", list);
    ListKeeper keeper(engine.get(), {path, PutList("next.xml", {"model", {{"name", "next"}}, "", {}})});
    keeper.Load();
    EXPECT_EQ(Names(keeper.GetModels()), (std::vector<std::string>{"before", "next"}));
    EXPECT_EQ(Count("loop passes"), 1u);
    EXPECT_EQ(Count(path), 1u);
}

// Traced: the "menu" container prefixes its child as "menu/button". The "ru" model is skipped and
// "title" loads, since the language is "en". "sound" registers neither itself nor "inner". The
// nameless root lets the second top-level element "top" load.
TEST_F(DataKeeperTest, ContainersPrefixNamesAndOtherLanguagesAreSkipped)
{
    PutModel("lamp.mlf");
    ResourceElement list{"resources", {}, "", {}};
    list.children.push_back({"menu", {}, "", {{"model", {{"name", "button"}}, "", {}}}});
    list.children.push_back({"model", {{"name", "sign"}, {"language", "ru"}}, "", {}});
    list.children.push_back({"model", {{"name", "title"}, {"language", "en"}}, "", {}});
    list.children.push_back({"sound", {{"name", "ignored"}}, "", {{"model", {{"name", "inner"}}, "", {}}}});
    list.children.push_back(
        {"model",
         {{"name", "lamp"}, {"file_name", "lamp.mlf"}, {"color_verticies", "1"}, {"animation_speed", "12.5"}},
         "",
         {}});
    // Two top-level elements: the list's root is nameless.
    ResourceElement document{"", {}, "", {list, {"model", {{"name", "top"}}, "", {}}}};

    ListKeeper keeper(engine.get(), {PutList("names.xml", document)});
    keeper.Load();
    EXPECT_EQ(Names(keeper.GetModels()), (std::vector<std::string>{"lamp", "menu/button", "title", "top"}));
    OrvaneEngine::Model* lamp = keeper.GetModels().at("lamp");
    EXPECT_EQ(lamp->GetVertexBuffer()->GetVertexCount(), 4u);
    // "color_verticies" set to 1 sets FlagColored, and "animation_speed" reaches the animation
    // control as 12.5.
    EXPECT_NE(lamp->GetFlags() & OrvaneEngine::Model::FlagColored, 0u);
    EXPECT_FLOAT_EQ(lamp->GetAnimationControl()->speed, 12.5f);
    // A missing file gives the box.
    EXPECT_NE(keeper.GetModels().at("top")->GetVertexBuffer()->GetVertexCount(), 4u);
}

// File names gain the "lists\\" prefix of the list's folder, while "32bit" as an opacity name
// stays as written. "%i%" outside any loop is kept literally. animation_type maps net to 1,
// diffuse to 2, opacity to 3 and diffuse_and_opacity to 4; an unknown type falls back to 0.
// "net_size" "4 2" gives 4 columns and 2 rows, and "clamp" "0" turns addressU off.
TEST_F(DataKeeperTest, ShadersGetTheirDescriptorFromTheAttributes)
{
    ResourceElement list{"resources", {}, "", {}};
    list.children.push_back(
        {"shader", {{"name", "plain"}, {"diffuse_file_name", "a_%i%.jpg"}, {"opacity_file_name", "32bit"}}, "", {}});
    list.children.push_back({"shader",
                             {{"name", "net"},
                              {"diffuse_file_name", "b.jpg"},
                              {"opacity_file_name", "b_a.jpg"},
                              {"animation_type", "net"},
                              {"net_size", "4 2"},
                              {"frame_count", "8"},
                              {"animation_speed", "2.5"},
                              {"clamp", "0"}},
                             "",
                             {}});
    // Each type name doubles as the shader's name, so each case below finds its own entry.
    const char* const types[] = {"diffuse", "opacity", "diffuse_and_opacity", "other"};
    for (const char* type : types)
        list.children.push_back(
            {"shader", {{"name", type}, {"diffuse_file_name", "c.jpg"}, {"animation_type", type}}, "", {}});

    ListKeeper keeper(engine.get(), {PutList("shaders.xml", list)});
    keeper.Load();
    const struct
    {
        const char* name;
        OrvaneEngine::ShaderDescriptor expected;
    } cases[] = {
        {"plain", {true, 0, 1, 1, 1, 0.0f, "lists\\a_%i%.jpg", "32bit", true}},
        {"net", {true, 1, 4, 2, 8, 2.5f, "lists\\b.jpg", "lists\\b_a.jpg", false}},
        {"diffuse", {true, 2, 1, 1, 1, 0.0f, "lists\\c.jpg", "", true}},
        {"opacity", {true, 3, 1, 1, 1, 0.0f, "lists\\c.jpg", "", true}},
        {"diffuse_and_opacity", {true, 4, 1, 1, 1, 0.0f, "lists\\c.jpg", "", true}},
        {"other", {true, 0, 1, 1, 1, 0.0f, "lists\\c.jpg", "", true}},
    };
    for (const auto& c : cases)
    {
        // ASSERT stops the case before at() would throw on a missing name.
        ASSERT_EQ(keeper.GetShaderUsers().count(c.name), 1u) << c.name;
        const OrvaneEngine::ShaderUser& user = *keeper.GetShaderUsers().at(c.name);
        // Only the first stage is compared, so the stage counts must agree before stages[0] is
        // read on both sides.
        ASSERT_EQ(user.stageCount, c.expected.stageCount) << c.name;
        const OrvaneEngine::ShaderStage& got = user.stages[0];
        const OrvaneEngine::ShaderStage& want = c.expected.stages[0];
        EXPECT_EQ(got.flags, want.flags) << c.name;
        EXPECT_EQ(got.animationType, want.animationType) << c.name;
        EXPECT_EQ(got.columns, want.columns) << c.name;
        EXPECT_EQ(got.rows, want.rows) << c.name;
        EXPECT_EQ(got.frameCount, want.frameCount) << c.name;
        EXPECT_FLOAT_EQ(got.speed, want.speed) << c.name;
        EXPECT_EQ(got.diffuseName, want.diffuseName) << c.name;
        EXPECT_EQ(got.opacityName, want.opacityName) << c.name;
        EXPECT_EQ(got.addressU, want.addressU) << c.name;
    }
}

// The list holds model "x" and shader "s" twice each. Each duplicate is logged once and the first
// entry is kept.
TEST_F(DataKeeperTest, DuplicatesAreLoggedOnceAndTheFirstStays)
{
    OrvaneEngine::ShaderManager& shaders = *engine->shaderManager;
    ResourceElement list{"resources", {}, "", {}};
    for (int copy = 0; copy < 2; ++copy)
    {
        list.children.push_back(
            {"model", {{"name", "x"}, {"file_name", copy == 0 ? "first.mlf" : "second.mlf"}}, "", {}});
        list.children.push_back({"shader", {{"name", "s"}, {"diffuse_file_name", "d.jpg"}}, "", {}});
    }
    ListKeeper keeper(engine.get(), {PutList("twice.xml", list)});
    keeper.Load();
    // Taken after Load, so the later check sees only the user added by hand.
    const std::uint32_t users = shaders.GetShaderUserCount();
    EXPECT_EQ(Count("(DataKeeper::AddModel): Model \"x\" is duplicated"), 1u);
    EXPECT_EQ(Count("(DataKeeper::AddShaderUser): Shader User \"s\" is duplicated"), 1u);
    // The kept model's name lacks "second", so the first file name won.
    EXPECT_EQ(keeper.GetModels().at("x")->GetName().find("second"), std::string::npos);

    // Adding by hand under a taken name logs a second duplicate and leaves the map's entry
    // unchanged. The extra user still counts in the manager.
    OrvaneEngine::ShaderUser* extra = shaders.AddShaderUser(OrvaneEngine::ShaderDescriptor(0));
    keeper.AddShaderUser("s", extra);
    EXPECT_EQ(shaders.GetShaderUserCount(), users + 1);
    EXPECT_EQ(keeper.GetShaderUsers().at("s")->stages[0].diffuseName, "lists\\d.jpg");
    EXPECT_EQ(Count("Shader User \"s\" is duplicated"), 2u);
}

// A list may name one of the generated names; what the derived keeper then
// registers under it is still its own to use, and is released with the keeper.
TEST_F(DataKeeperTest, AnObjectUnderATakenNameLivesAsLongAsTheKeeper)
{
    // The keeper's generated names collide here with entries already present, and the keeper must
    // neither free nor keep the caller's objects while doing so.
    OrvaneEngine::ShaderManager& shaders = *engine->shaderManager;
    OrvaneEngine::ModelManager& models = *engine->modelManager;
    OrvaneEngine::ParticleSystemManager& systems = *engine->particleSystemManager;
    PutModel("quad.mlf");
    ResourceElement list{"resources", {}, "", {}};
    // The keeper will name its next object of each kind after the one entry
    // its map then holds.
    list.children.push_back({"model", {{"name", "123456790"}, {"file_name", "quad.mlf"}}, "", {}});
    // A shader under the same number takes that generated name in the shader map too.
    list.children.push_back({"shader", {{"name", "123456790"}, {"diffuse_file_name", "d.jpg"}}, "", {}});
    const std::uint32_t userCount = shaders.GetShaderUserCount();
    {
        ListKeeper keeper(engine.get(), {PutList("generated.xml", list)});
        keeper.Load();
        // Taking the number by hand in the particle map makes all three by-name adds collide.
        keeper.AddParticleSystem("123456790", systems.CreateParticleSystemResource());
        OrvaneEngine::Model* box = models.CreateBoxModelResource({2, 2, 2}, {-2, -2, -2});
        OrvaneEngine::ShaderUser* user = shaders.AddShaderUser(OrvaneEngine::ShaderDescriptor(0));
        OrvaneEngine::ParticleSystem* system = systems.CreateParticleSystemResource();
        const std::uint32_t usersMade = shaders.GetShaderUserCount();
        keeper.AddModelByName(box);
        keeper.AddShaderUserByName(user);
        keeper.AddParticleSystemByName(system);
        // One duplicate entry per map: model, shader user and particle system.
        EXPECT_EQ(Count("is duplicated"), 3u);
        // The list's quad keeps the name rather than the box.
        EXPECT_EQ(keeper.GetModels().at("123456790")->GetVertexBuffer()->GetVertexCount(), 4u);

        // The caller's objects are alive and still its own (the sanitizers
        // see a use of a deleted model or system here).
        EXPECT_EQ(shaders.GetShaderUserCount(), usersMade);
        // Touching the box, user and system after the rejected adds shows none of them was
        // deleted.
        EXPECT_GT(box->GetVertexBuffer()->GetVertexCount(), 0u);
        EXPECT_EQ(user->stageCount, OrvaneEngine::ShaderDescriptor(0).stageCount);
        system->SetVisible(false);
        EXPECT_FALSE(system->IsVisible());
    }
    // Back to the count before the keeper was built once the keeper's scope ends.
    EXPECT_EQ(shaders.GetShaderUserCount(), userCount);
}

// Generated names start at "123456789" and count up separately in each map. The second model gets
// "123456790", while the shader and particle maps each start again at "123456789". A null model
// under "a" registers nothing.
TEST_F(DataKeeperTest, GeneratedNamesCountPerMap)
{
    ListKeeper keeper(engine.get(), {});
    keeper.Load();
    OrvaneEngine::ModelManager& models = *engine->modelManager;
    keeper.AddModelByName(models.CreateBoxModelResource({1, 1, 1}, {-1, -1, -1}));
    keeper.AddModelByName(models.CreateBoxModelResource({1, 1, 1}, {-1, -1, -1}));
    keeper.AddShaderUserByName(engine->shaderManager->AddShaderUser(OrvaneEngine::ShaderDescriptor(0)));
    keeper.AddParticleSystemByName(engine->particleSystemManager->CreateParticleSystemResource());
    keeper.AddModel("a", nullptr);
    EXPECT_EQ(Names(keeper.GetModels()), (std::vector<std::string>{"123456789", "123456790"}));
    EXPECT_EQ(keeper.GetShaderUsers().begin()->first, "123456789");
    EXPECT_EQ(keeper.GetParticleSystems().begin()->first, "123456789");
}

TEST_F(DataKeeperTest, ABrokenListIsLoggedAndTheNextOneLoads)
{
    // The second line repeats an attribute. The whole file is then dropped, including model "a" on
    // its first line, and the error is logged with the line number after the "\r\n".
    const std::string broken = PutListText("broken.xml", "<model name=\"a\"/>\r\n<model name=\"b\" name=\"c\"/>");
    const std::string good = PutList("good.xml", {"model", {{"name", "good"}}, "", {}});
    // A missing list between a broken one and a good one is logged by its name, and loading still
    // goes on to the good list.
    ListKeeper keeper(engine.get(), {broken, "data\\lists\\missing.xml", good});
    keeper.Load();
    EXPECT_EQ(Names(keeper.GetModels()), (std::vector<std::string>{"good"}));
    EXPECT_EQ(Count("XML format error at line 2: code 7"), 1u);
    EXPECT_EQ(Count("missing.xml"), 1u);
}

// The shader user from the list is released with the keeper, returning the manager's count to its
// starting value.
TEST_F(DataKeeperTest, DestructionReleasesEverythingItHeld)
{
    OrvaneEngine::ShaderManager& shaders = *engine->shaderManager;
    const std::uint32_t users = shaders.GetShaderUserCount();
    {
        ResourceElement list{"resources", {}, "", {}};
        list.children.push_back({"shader", {{"name", "s"}, {"diffuse_file_name", "d.jpg"}}, "", {}});
        list.children.push_back({"model", {{"name", "m"}}, "", {}});
        ListKeeper keeper(engine.get(), {PutList("some.xml", list)});
        keeper.Load();
        EXPECT_GT(shaders.GetShaderUserCount(), users);
    }
    EXPECT_EQ(shaders.GetShaderUserCount(), users);
}

// The worker loads while the main thread keeps calling Present until the atomic flag shows Load
// returned. An unchanged off-thread call count proves the worker made no drawing call.
TEST_F(DataKeeperTest, LoadingOnAWorkerMakesNoDrawingCallAndTheMainThreadDrawsWhatItLoaded)
{
    // A red quad 5 units in front of the default camera, with its shader and
    // picture beside it, so the worker also reads a texture.
    ASSERT_TRUE(ModelFileWriter::WriteTo(folder.Join("data/lists/tree.mlf"),
                                         corvellan::content::MakeQuadMesh(-1, -1, 1, 1, -5)));
    // Sixteen pixels, three bytes each, fill the 4×4 texture handed to Tga.
    std::string pixels;
    for (int pixel = 0; pixel < 16; ++pixel)
        pixels += std::string{'\0', '\0', '\xFF'};
    ASSERT_TRUE(
        corvellan::test::WriteFileBytes(folder.Join("data/lists/tree.tga"), corvellan::content::Tga(4, 4, {}, pixels)));
    corvellan::content::ShaderFileRecord shader;
    corvellan::content::ShaderFileStage stage;
    stage.diffuseName = "lists\\tree.tga";
    shader.stages.push_back(stage);
    ASSERT_TRUE(corvellan::content::ShaderFileWriter::WriteTo(folder.Join("data/lists/tree.srf"), shader));
    ResourceElement list{"resources", {}, "", {}};
    list.children.push_back({"model", {{"name", "tree"}, {"file_name", "tree.mlf"}}, "", {}});
    list.children.push_back({"shader", {{"name", "s"}, {"diffuse_file_name", "d.jpg"}}, "", {}});
    ListKeeper keeper(engine.get(), {PutList("worker.xml", list)});
    // The count is taken before the worker starts, so only calls made during or after loading are
    // compared.
    const std::uint32_t before = d3d7::testing::GetOffThreadGlCalls();
    std::atomic<bool> done{false};
    std::thread worker([&] {
        keeper.Load();
        done = true;
    });
    // Present keeps the main thread serving the render system for as long as the worker runs.
    while (!done)
        engine->modelManager->Present();
    worker.join();
    EXPECT_EQ(d3d7::testing::GetOffThreadGlCalls(), before);
    ASSERT_EQ(keeper.GetModels().count("tree"), 1u);

    // Registered on the main thread, the loaded quad is drawn there: its
    // buffers and its texture upload now.
    auto& renderSystem = static_cast<OrvaneEngine::RenderSystem_D3D7&>(*engine->renderSystem);
    // A blue clear colour lets the corner sample tell the background from the quad.
    renderSystem.clearColor = OrvaneEngine::Color(0.0f, 0.0f, 1.0f, 1.0f);
    engine->modelManager->CloneModel(keeper.GetModels().at("tree"), nullptr,
                                     OrvaneEngine::Model::FlagVisible | OrvaneEngine::Model::FlagDepthTest |
                                         OrvaneEngine::Model::FlagOpaque);
    // Cameras, lights and shaders are updated before Render so the clone is drawn with a current
    // view and current shaders.
    engine->cameraManager->Update();
    engine->lightManager->Update();
    engine->shaderManager->Update();
    engine->modelManager->Render();
    corvellan::test::BackBuffer backBuffer;
    // Read returns an empty string when the back buffer could be read.
    ASSERT_EQ(backBuffer.Read(renderSystem), "");
    // The centre lies on the red quad, while the corner near -0.98 lies outside it on the blue
    // clear colour. Both samples allow a tolerance of 2 per channel.
    const corvellan::test::Rgb centre = backBuffer.At(0.0f, 0.0f);
    const corvellan::test::Rgb corner = backBuffer.At(-0.98f, -0.98f);
    EXPECT_TRUE(corvellan::test::Near(centre, {255, 0, 0}, 2)) << corvellan::test::Describe(centre);
    EXPECT_TRUE(corvellan::test::Near(corner, {0, 0, 255}, 2)) << corvellan::test::Describe(corner);
    EXPECT_EQ(engine->modelManager->drawnModels, 1u);
    // Drawing on the main thread also added no off-thread calls, so the upload happened where
    // Render ran.
    EXPECT_EQ(d3d7::testing::GetOffThreadGlCalls(), before);
}

} // namespace
} // namespace GameFramework
