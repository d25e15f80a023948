// The menu background of the built data set through the game's own readers:
// the layer list and its layers, the unicorn, the animated foreground, the
// titles of every language, the publisher logo and the cursor; and the
// checks by which mkdata refuses a background the game would stall on.
#include "content/dataset/background/DataBackground.h"
#include "content/dataset/common/DataLayout.h"
#include "content/formats/ModelMeshes.h"
#include "engine/Engine.h"
#include "engine/core/FileTextual.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/ShaderUser.h"
#include "engine/render/SpriteGroupManager.h"
#include "framework/SoundController.h"
#include "framework/app/GameBase.h"
#include "game/data/BackgroundLayerList.h"
#include "game/data/LevelManager.h"
#include "game/data/ProfileManager.h"
#include "game/menus/GUIBackgroundWindow.h"
#include "platform/win32/testing/MultimediaTimerHooks.h"
#include "tests/content/dataset/DataSetExpectations.h"
#include "tests/support/engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using namespace corvellan::test;
using corvellan::content::DataBackground;
using corvellan::content::DataLayout;
using Mirabel::BackgroundLayerList;

// The load flag for the layers the background does not build itself and for the menu window
// frames. Background-built layers and the remaining models load with 0.
constexpr std::uint32_t Coloured = OrvaneEngine::Model::FlagColored;

// The rectangle of a box in screen units, with (x0, y0) the low corner and (x1, y1) the high one.
// z is dropped.
struct Box
{
    float x0, y0, x1, y1;
};

Box BoxOf(const OrvaneEngine::BoundingVolume& volume)
{
    return {volume.localMin.x, volume.localMin.y, volume.localMax.x, volume.localMax.y};
}

// The box of the model's last frame, where an appear animation leaves it.
Box LastBox(const OrvaneEngine::Model& model)
{
    // A model with no frame boxes falls back to its single bounding volume.
    const auto& volumes = model.GetFrameVolumes();
    return volumes.empty() ? BoxOf(model.boundingVolume) : BoxOf(volumes.back());
}

// The quads of a model's frame.
std::vector<MeshQuad> QuadsOf(const OrvaneEngine::Model& model, std::size_t frame)
{
    // The vertex count per frame is the total divided by the number of frame boxes. This needs the
    // model to have at least one frame box and `frame` to be in range.
    const auto& vertices = model.GetMorphVertices();
    const std::size_t count = vertices.size() / model.GetFrameVolumes().size();
    return MeshQuadsOf(vertices.data() + frame * count, count);
}

void ExpectNear(const Box& box, const Box& wanted, const std::string& what)
{
    // Half a screen unit of slack on each edge.
    EXPECT_NEAR(box.x0, wanted.x0, 0.5f) << what;
    EXPECT_NEAR(box.y0, wanted.y0, 0.5f) << what;
    EXPECT_NEAR(box.x1, wanted.x1, 0.5f) << what;
    EXPECT_NEAR(box.y1, wanted.y1, 0.5f) << what;
}

void ExpectClean(const PackedServices& services)
{
    // Each message is built only on failure, so front() is called only when the list is not empty.
    EXPECT_TRUE(services.Entries(1).empty()) << services.Entries(1).front();
    EXPECT_TRUE(services.Entries(2).empty()) << services.Entries(2).front();
}

// The particle systems on the device-free services, as the game loads them.
struct Particles
{
    // sprites is declared before systems, so it is built first and the address handed to systems
    // is of a finished manager. Swapping the two declarations would pass a manager not yet
    // constructed.
    explicit Particles(PackedServices& s)
        : sprites(&s.log, &s.cameras, &s.shaders, &s.models), systems(&s.log, &s.files, &s.timers, &s.shaders, &sprites)
    {
    }
    OrvaneEngine::SpriteGroupManager sprites;
    OrvaneEngine::ParticleSystemManager systems;
};

TEST(DataSetBackgroundTest, TheLayerListHoldsTheNineLayersTheBackgroundAndTheGameDataBuild)
{
    struct Layer
    {
        const char* model;
        const char* particles;
        bool builtByBackground;
        std::int32_t stage;
    };
    // The layers are compared index by index, so the order matters. Only sky and clouds are built
    // by the background, and "_none_" marks a layer with no particle system.
    const std::vector<Layer> wanted = {
        {"sky", "_none_", true, 0},
        {"clouds", "_none_", true, 0},
        {"hills", "_none_", false, 0},
        {"birds_path", "birds", false, 0},
        {"village", "_none_", false, 1},
        {"castle", "_none_", false, 2},
        {"castle_glow", "sparkles", false, 2},
        {"tower", "_none_", false, 3},
        {"unicorn", "_none_", false, 0},
    };
    PackedServices services;
    const std::vector<BackgroundLayerList::Layer> layers = BackgroundLayerList::Load(services.files);
    ASSERT_EQ(layers.size(), wanted.size());
    for (std::size_t i = 0; i < layers.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(layers[i].modelName, wanted[i].model);
        EXPECT_EQ(layers[i].particleSystemName, wanted[i].particles);
        EXPECT_EQ(layers[i].builtByBackground, wanted[i].builtByBackground);
        EXPECT_EQ(layers[i].stage, wanted[i].stage);
    }
}

TEST(DataSetBackgroundTest, EveryLayerLoadsAsTheGameLoadsItAndDriftsInALoop)
{
    PackedServices services;
    Particles particles(services);
    for (const BackgroundLayerList::Layer& layer : BackgroundLayerList::Load(services.files))
    {
        SCOPED_TRACE(layer.modelName);
        // Layers the background builds load with flag 0; the others load as the game data loads
        // them, with Coloured.
        const std::unique_ptr<OrvaneEngine::Model> model(services.models.LoadModelResource(
            BackgroundLayerList::ModelPath(layer), nullptr, layer.builtByBackground ? 0 : Coloured));
        ASSERT_NE(model, nullptr);
        const OrvaneEngine::AnimationControl* animation = model->GetAnimationControl();
        ASSERT_NE(animation, nullptr);
        // Between 2 and 32 frames at a positive speed, so each layer keeps moving in a loop.
        EXPECT_GE(animation->GetFrameCount(), 2u);
        EXPECT_LE(animation->GetFrameCount(), 32u);
        EXPECT_GT(animation->speed, 0.0f);
        if (layer.HasParticleSystem())
        {
            // The system is loaded with the default camera, and the test deletes it itself once it
            // has checked the particle count.
            OrvaneEngine::ParticleSystem* system = particles.systems.LoadParticleSystemResource(
                BackgroundLayerList::ParticleSystemPath(layer), services.cameras.defaultCamera);
            ASSERT_NE(system, nullptr);
            EXPECT_GT(system->GetMaxParticleCount(), 0u);
            delete system;
        }
        else if (layer.modelName != "unicorn")
        {
            // Quads on the screen that show their texture at one texel a
            // screen unit (the band of the picture that holds the art, or the
            // pieces of a folded one, tiling the frame's box), in a texture
            // of power-of-two sides no larger than 1024 and no taller than 512
            // (the layers stay resident through every screen).
            const OrvaneEngine::ShaderUser* shader = model->GetShaderUser();
            ASSERT_NE(shader, nullptr);
            OrvaneEngine::Image picture;
            ASSERT_TRUE(picture.Load(&services.log, &services.files, "data\\" + shader->stages[0].diffuseName));
            // has_single_bit means a power of two. For example, 1024 by 512 passes, while 800
            // fails the width test.
            EXPECT_TRUE(std::has_single_bit(picture.GetWidth()) && picture.GetWidth() <= 1024u);
            EXPECT_TRUE(std::has_single_bit(picture.GetHeight()) && picture.GetHeight() <= 512u) << layer.modelName;
            for (std::size_t f = 0; f < model->GetFrameVolumes().size(); ++f)
            {
                const Box box = BoxOf(model->GetFrameVolumes()[f]);
                // Each frame box must stay on the 800 by 600 screen, with half a unit of slack.
                EXPECT_TRUE(box.x0 >= -0.5f && box.y0 >= -0.5f && box.x1 <= 800.5f && box.y1 <= 600.5f);
                float area = 0.0f;
                for (const MeshQuad& quad : QuadsOf(*model, f))
                {
                    const float width = quad.x1 - quad.x0;
                    const float height = quad.y1 - quad.y0;
                    // The texture span times the picture size must equal the screen span. For
                    // example, a quad 256 wide on a 512-wide picture needs a u span of 0.5.
                    EXPECT_NEAR((quad.u1 - quad.u0) * static_cast<float>(picture.GetWidth()), width, 0.05f);
                    EXPECT_NEAR((quad.v1 - quad.v0) * static_cast<float>(picture.GetHeight()), height, 0.05f);
                    area += width * height;
                }
                // The quads' areas, added together, must equal the frame box's area within one
                // square unit.
                EXPECT_NEAR(area, (box.x1 - box.x0) * (box.y1 - box.y0), 1.0f);
            }
        }
    }
    ExpectClean(services);
}

TEST(DataSetBackgroundTest, TheAnimatedUnicornIsASixteenFrameNetWhereItsLayerStands)
{
    PackedServices services;
    const std::unique_ptr<OrvaneEngine::Model> layer =
        services.Load("ui\\menus\\background\\models\\unicorn.mlf", Coloured);
    const std::unique_ptr<OrvaneEngine::Model> unicorn =
        services.Load("ui\\menus\\background\\models\\unicorn_animated.mlf");
    // The animated unicorn has a single model frame; its movement comes from the 4 by 4 net of its
    // texture, checked below. Its box must match the first frame of the layer's unicorn.
    EXPECT_EQ(unicorn->GetAnimationControl()->GetFrameCount(), 1u);
    ExpectNear(BoxOf(unicorn->boundingVolume), BoxOf(layer->GetFrameVolumes().front()), "place");
    const OrvaneEngine::ShaderUser* shader = unicorn->GetShaderUser();
    ASSERT_NE(shader, nullptr);
    ASSERT_GE(shader->stageCount, 1u);
    const OrvaneEngine::ShaderStage& stage = shader->stages[0];
    EXPECT_EQ(stage.animationType, OrvaneEngine::ShaderStage::NetAnimation);
    EXPECT_EQ(stage.columns, 4u);
    EXPECT_EQ(stage.rows, 4u);
    EXPECT_EQ(stage.frameCount, 16u);
    EXPECT_FLOAT_EQ(stage.speed, 15.0f);
    ExpectClean(services);
}

// The ending's unicorn stays in sight while the game-complete box (a small
// window) is open over it, and on the screen.
TEST(DataSetBackgroundTest, TheEndingsUnicornStandsClearOfTheGameCompleteBox)
{
    PackedServices services;
    const std::unique_ptr<OrvaneEngine::Model> unicorn =
        services.Load("ui\\menus\\background\\models\\unicorn_animated.mlf");
    const std::unique_ptr<OrvaneEngine::Model> box =
        services.Load("ui\\menus\\models\\small_window\\window.mlf", Coloured);
    ASSERT_NE(unicorn, nullptr);
    ASSERT_NE(box, nullptr);
    // The unicorn is placed by its bounding volume, and the box where the window's last frame
    // leaves it open.
    const Box place = BoxOf(unicorn->boundingVolume);
    const Box open = LastBox(*box);
    // Two boxes are clear of each other when one lies wholly to one side of the other on some
    // axis. Edges that touch count as clear, because the tests use <= and >=.
    EXPECT_TRUE(place.x1 <= open.x0 || place.x0 >= open.x1 || place.y1 <= open.y0 || place.y0 >= open.y1)
        << "unicorn (" << place.x0 << ", " << place.y0 << ") to (" << place.x1 << ", " << place.y1 << "), window ("
        << open.x0 << ", " << open.y0 << ") to (" << open.x1 << ", " << open.y1 << ")";
    // The unicorn must also lie wholly on the 800 by 600 screen.
    EXPECT_GE(place.x0, 0.0f);
    EXPECT_GE(place.y0, 0.0f);
    EXPECT_LE(place.x1, 800.0f);
    EXPECT_LE(place.y1, 600.0f);
    ExpectClean(services);
}

// The menu windows are translucent, so a logo under one shows through it.
TEST(DataSetBackgroundTest, TheCornerLogosStandClearOfEveryMenuWindow)
{
    PackedServices services;
    const std::string background = "ui\\menus\\models\\background\\";
    std::vector<std::pair<std::string, Box>> logos;
    // Each logo is placed where its last frame leaves it.
    for (const char* name : {"logo_brackwell.mlf", "logo_additional_0.mlf"})
    {
        const std::unique_ptr<OrvaneEngine::Model> logo = services.Load(background + name);
        ASSERT_NE(logo, nullptr) << name;
        logos.emplace_back(name, LastBox(*logo));
    }
    // Each window frame is loaded with Coloured and measured at its last frame. Every logo must be
    // clear of each of these four windows.
    for (const char* window : {"main_menu", "small_window", "big_window", "large_window"})
    {
        const std::unique_ptr<OrvaneEngine::Model> frame =
            services.Load("ui\\menus\\models\\" + std::string(window) + "\\window.mlf", Coloured);
        ASSERT_NE(frame, nullptr) << window;
        const Box open = LastBox(*frame);
        for (const auto& [name, place] : logos)
        {
            EXPECT_TRUE(place.x1 <= open.x0 || place.x0 >= open.x1 || place.y1 <= open.y0 || place.y0 >= open.y1)
                << name << " (" << place.x0 << ", " << place.y0 << ") to (" << place.x1 << ", " << place.y1
                << ") under " << window << " (" << open.x0 << ", " << open.y0 << ") to (" << open.x1 << ", " << open.y1
                << ")";
        }
    }
    ExpectClean(services);
}

TEST(DataSetBackgroundTest, TheForegroundAppearsInItsFramesAndLeavesThePanelAroundTheTextArea)
{
    struct Part
    {
        const char* name;
        std::uint32_t frames;
    };
    // The number of frames each foreground part must have.
    const std::vector<Part> parts = {{"frame", 30},      {"logo_brackwell", 30}, {"mount_title", 20},
                                     {"mount_text", 20}, {"text_appear", 20},    {"text", 20}};
    PackedServices services;
    // A fixed frame time of 0.04 for the single update below.
    services.timers.frameTime = 0.04f;
    const std::string folder = "ui\\menus\\models\\background\\";
    for (const Part& part : parts)
    {
        SCOPED_TRACE(part.name);
        const std::unique_ptr<OrvaneEngine::Model> model = services.Load(folder + part.name + ".mlf");
        OrvaneEngine::AnimationControl* animation = model->GetAnimationControl();
        EXPECT_EQ(animation->GetFrameCount(), part.frames);
        // The background waits for each to move past its first frame.
        animation->speed = 25.0f;
        // One update at speed 25 must move the time off zero, since the background waits for each
        // part to leave its first frame.
        animation->Play();
        animation->Update();
        EXPECT_GT(animation->time, 0.0001f);
    }

    const corvellan::content::DataRect& area = DataLayout::TitleArea;
    const std::unique_ptr<OrvaneEngine::Model> textArea = services.Load(folder + "text_area.mlf");
    // A DataRect's bottom is the smaller y and its top the larger, so it maps to (x0, y0, x1, y1)
    // as (left, bottom, right, top).
    ExpectNear(BoxOf(textArea->boundingVolume), {area.left, area.bottom, area.right, area.top}, "text area");
    const std::unique_ptr<OrvaneEngine::Model> panel = services.Load(folder + "text.mlf");
    // The panel at its last frame must enclose the whole title area on every side.
    const Box risen = LastBox(*panel);
    EXPECT_LE(risen.x0, area.left);
    EXPECT_LE(risen.y0, area.bottom);
    EXPECT_GE(risen.x1, area.right);
    EXPECT_GE(risen.y1, area.top);
    ExpectClean(services);
}

TEST(DataSetBackgroundTest, EveryLanguageHasATitleListOfTwoModelsThatLoad)
{
    PackedServices services;
    for (const std::string& code : AllLanguageCodes())
    {
        SCOPED_TRACE(code);
        const std::string folder = "data\\ui\\menus\\models\\background\\";
        const std::unique_ptr<OrvaneEngine::FileTextual> list = services.files.OpenTextual(
            folder + "title_" + code + ".ini", false, OrvaneEngine::FileTextual::EncodingAnsi);
        // The list's first number is how many title models it names. It must be 2, for
        // title_<code>_0.mlf and title_<code>_1.mlf.
        const std::int32_t count = list->GetInt();
        EXPECT_EQ(count, 2);
        for (std::int32_t k = 0; k < count; ++k)
        {
            const std::string name = "ui\\menus\\models\\background\\title_" + code + "_" + std::to_string(k) + ".mlf";
            const std::unique_ptr<OrvaneEngine::Model> title = services.Load(name);
            // Each title must be more than 50 units wide.
            EXPECT_GT(title->boundingVolume.localMax.x - title->boundingVolume.localMin.x, 50.0f) << name;
        }
    }
    ExpectClean(services);
}

TEST(DataSetBackgroundTest, PublisherZeroIsPresentAndPublisherOneAbsent)
{
    PackedServices services;
    const std::string textures = "data\\ui\\menus\\textures\\";
    // Only publisher 0's logos may be in the pack; publisher 1's must be absent.
    EXPECT_TRUE(services.files.Exists(textures + "publisher_0_logo_small.jpg"));
    EXPECT_TRUE(services.files.Exists(textures + "publisher_0_logo_small_alpha.jpg"));
    EXPECT_FALSE(services.files.Exists(textures + "publisher_1_logo_big.jpg"));
    EXPECT_FALSE(services.files.Exists(textures + "publisher_1_logo_small.jpg"));

    // The logos screen shows 800 x 600 of a 1024 x 1024 texture.
    OrvaneEngine::Image big;
    ASSERT_TRUE(big.Load(&services.log, &services.files, "data\\ui\\menus\\textures\\publisher_0_logo_big.jpg"));
    EXPECT_EQ(big.GetWidth(), 1024u);
    EXPECT_EQ(big.GetHeight(), 1024u);

    const std::unique_ptr<OrvaneEngine::Model> logo =
        services.Load("ui\\menus\\models\\background\\logo_additional_0.mlf");
    const OrvaneEngine::ShaderUser* shader = logo->GetShaderUser();
    ASSERT_NE(shader, nullptr);
    // The corner logo must draw publisher 0's small logo, with the matching alpha picture as its
    // opacity.
    EXPECT_EQ(shader->stages[0].diffuseName, "ui\\menus\\textures\\publisher_0_logo_small.jpg");
    EXPECT_EQ(shader->stages[0].opacityName, "ui\\menus\\textures\\publisher_0_logo_small_alpha.jpg");
    ExpectClean(services);
}

TEST(DataSetBackgroundTest, TheCursorHasItsTipAtTheTopLeft)
{
    PackedServices services;
    OrvaneEngine::Image picture;
    OrvaneEngine::Image opacity;
    ASSERT_TRUE(picture.Load(&services.log, &services.files, "data\\ui\\cursors\\cursor.jpg"));
    ASSERT_TRUE(opacity.Load(&services.log, &services.files, "data\\ui\\cursors\\cursor_alpha.jpg"));
    for (const OrvaneEngine::Image* image : {&picture, &opacity})
    {
        EXPECT_EQ(image->GetWidth(), 64u);
        EXPECT_EQ(image->GetHeight(), 64u);
    }
    // Row 0 is the bottom; the quad hangs from its top-left corner, UV (0, 1).
    const auto alpha = [&](std::uint32_t x, std::uint32_t rowFromTop) {
        // Row r counted from the top is stored as row 63 - r, and the first byte of the pixel is
        // read. For example, alpha(2, 4) reads offset (59 * 64 + 2) times the bytes per pixel.
        const std::uint32_t bytes = opacity.GetBitsPerPixel() / 8;
        return opacity.GetPixels()[(std::size_t{63 - rowFromTop} * 64 + x) * bytes];
    };
    // The tip near the top-left corner must be nearly opaque, while the bottom-right and top-right
    // corners must be nearly clear.
    EXPECT_GT(alpha(2, 4), 200);
    EXPECT_LT(alpha(60, 60), 30);
    EXPECT_LT(alpha(60, 2), 30);
    ExpectClean(services);
}

// On the built pack the background builds its own layers and walks its
// start-up (frame and logo, then mounts and titles, then "LOADING") up to
// where it waits for the game resources: every animation it waits on plays.
TEST(DataSetBackgroundTest, TheStartUpReachesTheWaitForTheGameResources)
{
    // The built pack is copied into the fixture's folder, and the engine reads it from the "Data"
    // folder there.
    EngineFixture fixture(EngineFixture::Options{true});
    CopyPackInto(fixture.folder);
    fixture.settings.packFolder = "Data";
    // The multimedia timer is faked from 100000 ms onward and advanced by 40 ms each frame, so the
    // run does not depend on the real clock.
    std::uint32_t clock = 100000;
    win32::testing::SetFakeMilliseconds(clock);
    OrvaneEngine::Engine& engine = fixture.Start();
    engine.guiManager->SetScreenSize(800.0f, 600.0f);
    std::uint32_t fonts = 0;
    std::uint32_t console = 0;
    // The English fonts and the loading texts are loaded before the background, as the game loads
    // them.
    GameFramework::GameBase::LoadFontsList(*engine.fileManager, *engine.guiManager->GetFontManager(), "en", fonts,
                                           console);
    engine.guiManager->GetTextManager()->LoadTexts("ui\\texts\\en\\loading.ini");
    {
        // These live in an inner block, so the background, profiles, levels and sounds are
        // destroyed, in reverse order, before fixture.Stop runs.
        GameFramework::SoundController sounds(&engine, 1.0f, 1.0f);
        Mirabel::LevelManager levels(&engine);
        Mirabel::ProfileManager profiles(&engine, &sounds, fixture.folder.Join("profiles"));
        Mirabel::GUIBackgroundWindow background(&engine, &sounds, &levels, &profiles, "en");
        // Frame, maker logo, publisher logo 0, the two mounts and the two titles.
        EXPECT_EQ(background.GetForegroundWindows().size(), 7u);

        // The background is marked active before the first update.
        background.active = true;
        // The initial state is recorded, and after that a state is added only when it changes.
        std::vector<std::uint32_t> states{background.GetState()};
        // The loop runs for at most 600 frames (24 s of fake time) and stops as soon as the
        // background waits for the game data.
        for (int frame = 0; frame < 600 && !background.IsWaitingForGameData(); ++frame)
        {
            // On each frame the clock moves first, then the engine and the background update, and
            // then the engine draws a frame.
            clock += 40;
            win32::testing::SetFakeMilliseconds(clock);
            engine.Update();
            background.Update();
            engine.Frame(0);
            if (background.GetState() != states.back())
                states.push_back(background.GetState());
        }
        // The states must run 0, 1, 2, 3 in that order, each once.
        EXPECT_EQ(states, (std::vector<std::uint32_t>{0, 1, 2, 3}));
        for (const OrvaneEngine::GUIWindow* window : background.GetForegroundWindows())
            EXPECT_TRUE(window->visible);
        const OrvaneEngine::GUIWindow& area = *background.GetTextAreaWindow();
        const corvellan::content::DataRect& place = DataLayout::TitleArea;
        // The text-area window's position and size must match the title area within half a unit.
        EXPECT_NEAR(area.position.x, place.left, 0.5f);
        EXPECT_NEAR(area.position.y, place.bottom, 0.5f);
        EXPECT_NEAR(area.size.x, place.right - place.left, 0.5f);
        EXPECT_NEAR(area.size.y, place.top - place.bottom, 0.5f);
    }
    fixture.Stop();
    // The faked milliseconds set above are cleared.
    win32::testing::ResetMultimediaTimer();
    // The whole log must hold neither "Error" nor "Warning".
    EXPECT_EQ(fixture.LogText().find("Error"), std::string::npos) << fixture.LogText();
    EXPECT_EQ(fixture.LogText().find("Warning"), std::string::npos) << fixture.LogText();
}

// mkdata refuses, naming the file, a background the game could not start or end on.
TEST(DataSetBackgroundTest, TheBackgroundChecksRefuseWhatWouldStallTheGame)
{
    using corvellan::content::BackgroundLayerEntry;
    using corvellan::content::ModelFileRecord;
    using corvellan::content::ShaderFileRecord;
    using corvellan::content::ShaderFileStage;
    // This is true only when the check throws a runtime_error whose message names the file. A
    // check that does not throw gives false, and other exception types pass through to the test.
    const auto refused = [](const std::function<void()>& check, const std::string& file) {
        try
        {
            check();
        }
        catch (const std::runtime_error& error)
        {
            return std::string(error.what()).find(file) != std::string::npos;
        }
        return false;
    };

    // The shipped layer list passes. A list where no layer is built by the background is refused,
    // and so is an empty list.
    EXPECT_NO_THROW(DataBackground::CheckLayers("list", DataBackground::Layers()));
    std::vector<BackgroundLayerEntry> noneOwn = DataBackground::Layers();
    for (BackgroundLayerEntry& layer : noneOwn)
        layer.builtByBackground = false;
    EXPECT_TRUE(refused([&] { DataBackground::CheckLayers("x\\background.ini", noneOwn); }, "x\\background.ini"));
    EXPECT_TRUE(refused([&] { DataBackground::CheckLayers("x\\empty.ini", {}); }, "x\\empty.ini"));

    // A 10 by 10 quad, a two-frame morph of it at speed 25, and the same morph stopped at speed 0.
    // Only the moving morph passes. A still mesh, a one-frame morph and a speed of 0 are each
    // refused.
    const ModelFileRecord quad = corvellan::content::MakeQuadMesh(0, 0, 10, 10);
    const ModelFileRecord moving = corvellan::content::MakeMorphModel({quad, quad}, 25.0f);
    ModelFileRecord still = moving;
    still.speed = 0.0f;
    EXPECT_NO_THROW(DataBackground::CheckAnimated("frame.mlf", moving));
    EXPECT_TRUE(refused([&] { DataBackground::CheckAnimated("static.mlf", quad); }, "static.mlf"));
    EXPECT_TRUE(
        refused([&] { DataBackground::CheckAnimated("one.mlf", corvellan::content::MakeMorphModel({quad}, 25.0f)); },
                "one.mlf"));
    EXPECT_TRUE(refused([&] { DataBackground::CheckAnimated("still.mlf", still); }, "still.mlf"));

    struct NetCase
    {
        std::uint32_t type, columns, rows, frames;
        bool accepted;
    };
    // Only type 1 with a 4 by 4 net and 16 frames is accepted. Each other row changes one field
    // from it: the type, the frame count, the net size, or 15 frames.
    const std::vector<NetCase> nets = {
        {1, 4, 4, 16, true}, {0, 4, 4, 16, false}, {1, 4, 4, 1, false}, {1, 2, 2, 16, false}, {1, 4, 4, 15, false}};
    for (const NetCase& net : nets)
    {
        ShaderFileRecord shader;
        ShaderFileStage stage;
        stage.animationType = net.type;
        stage.columns = net.columns;
        stage.rows = net.rows;
        stage.frameCount = net.frames;
        shader.stages.push_back(stage);
        // A case counts as accepted when CheckUnicorn does not refuse it with the file named.
        EXPECT_EQ(!refused([&] { DataBackground::CheckUnicorn("unicorn.mlf", shader); }, "unicorn.mlf"), net.accepted)
            << net.type << " " << net.columns << "x" << net.rows << " " << net.frames;
    }
    // A shader with no stages is refused.
    EXPECT_TRUE(refused([] { DataBackground::CheckUnicorn("bare.mlf", ShaderFileRecord{}); }, "bare.mlf"));
}

} // namespace
