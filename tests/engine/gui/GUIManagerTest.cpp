// The GUI manager: its camera and services, the registries' slot order that
// decides the update and render order, and what goes first at destruction.
#include "engine/gui/GUIManager.h"
#include "content/formats/AtomicWrite.h"
#include "content/formats/WavWriter.h"
#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/TimerManager.h"
#include "engine/core/Window.h"
#include "engine/core/dinput/Controls_DI7.h"
#include "engine/gui/GUICursor.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUISoundManager.h"
#include "engine/gui/GUITextManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraManager.h"
#include "engine/render/ColoredVertex.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/LightManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/VertexBuffer.h"
#include "platform/win32/testing/EventPush.h"
#include "platform/win32/testing/WindowHooks.h"
#include "tests/support/common/ScopedEnvironment.h"
#include "tests/support/engine/EngineFixture.h"
#include "tests/support/engine/FrameRecordingRenderSystem.h"
#include "tests/support/engine/GuiServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace OrvaneEngine
{
namespace
{

using corvellan::test::GuiServices;

TEST(GUIManagerTest, CameraScreenAndServices)
{
    // Each test builds its own GuiServices, so every registry and the default cursor start out
    // fresh.
    GuiServices services;
    GUIManager& gui = *services.gui;
    Camera* camera = gui.GetCamera();
    ASSERT_NE(camera, nullptr);
    // The GUI camera is a separate camera, not the camera manager's default one. The test also
    // pins its type and its near and far planes.
    EXPECT_NE(camera, services.cameras.defaultCamera);
    EXPECT_EQ(camera->type, 1u);
    EXPECT_EQ(camera->nearPlane, 500.0f);
    EXPECT_EQ(camera->farPlane, -500.0f);
    EXPECT_EQ(gui.GetScreenWidth(), 800.0f);
    EXPECT_EQ(gui.GetScreenHeight(), 600.0f);
    // SetScreenSize must reach the camera's width and height as well as the manager's own getters,
    // so the projection and the reported size never disagree.
    gui.SetScreenSize(1024.0f, 768.0f);
    EXPECT_EQ(camera->width, 1024.0f);
    EXPECT_EQ(camera->height, 768.0f);
    EXPECT_EQ(gui.GetScreenWidth(), 1024.0f);

    EXPECT_NE(gui.GetTextManager(), nullptr);
    EXPECT_NE(gui.GetFontManager(), nullptr);
    EXPECT_NE(gui.GetSoundManager(), nullptr) << "it exists, silent, without the engine's sound manager";

    // A default cursor exists from construction. It starts hidden and without a model, and it is
    // the only entry in the cursor registry.
    GUICursor* cursor = gui.GetDefaultCursor();
    ASSERT_NE(cursor, nullptr);
    EXPECT_FALSE(cursor->visible);
    EXPECT_EQ(cursor->GetModel(), nullptr);
    EXPECT_EQ(gui.GetCursors().GetObjects(), std::vector<GUICursor*>({cursor}));
    // GetCursorPosition reads the default cursor's position field, so writing that field moves it
    // without any input.
    cursor->position = Vector2(12.0f, 34.0f);
    EXPECT_EQ(gui.GetCursorPosition().x, 12.0f);
    EXPECT_EQ(gui.GetCursorPosition().y, 34.0f);

    GUICursor* second = gui.CreateCursor(nullptr, 32.0f);
    EXPECT_EQ(gui.GetCursors().GetCount(), 2u);
    // Releasing the same cursor twice, or releasing null, must be harmless. The count drops from 2
    // to 1 only on the first release.
    gui.ReleaseCursor(second);
    gui.ReleaseCursor(second);
    gui.ReleaseCursor(nullptr);
    EXPECT_EQ(gui.GetCursors().GetCount(), 1u);
    // The freed slot stays behind as null. One live cursor of two slots is exactly half, not fewer
    // than half, so the slots do not close up yet.
    EXPECT_EQ(gui.GetCursors().GetObjects(), std::vector<GUICursor*>({cursor, nullptr}));
}

// Windows are visited in slot order: a new one takes the slot freed last,
// and the slots close up once fewer than half are live. Seen twice: in the
// registry, and in the order in which windows of one depth print into their
// shared batch (each prints its own letter, told apart by texture origin).
TEST(GUIManagerTest, RegistryOrderIsSlotOrder)
{
    // One action per step: either a window is created under a letter, or a named window (or null)
    // is released.
    struct Step
    {
        char create;  // or 0
        char release; // or 0; '-' releases null
    };
    // The expected registry contents: one character per slot, with '.' for a slot left empty.
    struct Row
    {
        std::vector<Step> steps;
        std::string slots;
    };
    // Worked rows. Row 1: B's slot 1 is freed and D takes it, giving "ADC". Row 2: B then C are
    // freed, E takes C's slot 2 and F takes slot 1, giving "AFED". Row 3: after A, B and C go, one
    // of four slots is live, so the slots close up to "D" and E is appended. Row 4: one of two is
    // exactly half, so A's slot stays empty.
    const std::vector<Row> rows = {
        {{{'A', 0}, {'B', 0}, {'C', 0}, {0, 'B'}, {'D', 0}}, "ADC"},
        {{{'A', 0}, {'B', 0}, {'C', 0}, {'D', 0}, {0, 'B'}, {0, 'C'}, {'E', 0}, {'F', 0}}, "AFED"},
        {{{'A', 0}, {'B', 0}, {'C', 0}, {'D', 0}, {0, 'A'}, {0, 'B'}, {0, 'C'}, {'E', 0}}, "DE"},
        {{{'A', 0}, {'B', 0}, {0, 'A'}, {0, 'A'}, {0, '-'}}, ".B"},
    };
    const std::string letters = "ABCDEF";
    std::vector<corvellan::test::BoxGlyph> glyphs;
    for (const char letter : letters)
        glyphs.push_back({static_cast<char16_t>(letter), 0.5f});
    // Each row gets fresh services, so slot numbering starts from an empty registry.
    for (const Row& row : rows)
    {
        GuiServices services;
        GUIManager& gui = *services.gui;
        // One box font, registered under id 1, holds a glyph for every possible window letter.
        ASSERT_NE(services.AddBoxFont(1, "letters.fnt", glyphs, 10.0f), nullptr);
        std::map<char, GUIWindow*> byName;
        for (const Step& step : row.steps)
        {
            if (step.create != 0)
                byName[step.create] = gui.CreateWindow(1, Vector2(0, 0), Vector2(1, 1), nullptr, nullptr);
            else
                gui.ReleaseWindow(step.release == '-' ? nullptr : byName[step.release]);
        }
        std::string slots;
        for (GUIWindow* slot : gui.GetWindows().GetObjects())
        {
            // Each slot is mapped back to its letter. Null slots stay '.' and print nothing.
            char name = '.';
            for (const auto& [letter, window] : byName)
                if (window == slot && slot != nullptr)
                    name = letter;
            slots += name;
            if (slot != nullptr)
                slot->AddWideText(0, 1, Vector2(0, 0), Color(1, 1, 1, 1), std::u16string(1, char16_t(name)));
        }
        EXPECT_EQ(slots, row.slots);

        gui.Render();
        // All the text shares one font and depth, so exactly one font instance holds the batch.
        ASSERT_EQ(gui.GetFontManager()->GetInstances().size(), 1u);
        const Model& batch = *gui.GetFontManager()->GetInstances()[0]->GetModel();
        const auto* quads = reinterpret_cast<const ColoredVertex*>(batch.GetVertexBuffer()->GetData());
        std::string printed;
        // Each printed glyph is a quad of four vertices and six indices. The u of its second
        // vertex times the letter count rounds to the letter's index; for example, a u of 0.5
        // gives lround(3.0) = 3, which is 'D'.
        for (std::uint32_t q = 0; q < batch.GetIndexBuffer()->GetIndexCount() / 6; ++q)
            printed += letters.at(
                static_cast<std::size_t>(std::lround(quads[4 * q + 1].u * static_cast<float>(letters.size()))));
        // Empty slots print nothing, so the expected print order is the slot string with the dots
        // removed.
        std::string live = row.slots;
        live.erase(std::remove(live.begin(), live.end(), '.'), live.end());
        EXPECT_EQ(printed, live) << row.slots;
    }
}

TEST(GUIManagerTest, UpdateHandsTheMouseCursorToEveryWindow)
{
    GuiServices services;
    GUIManager& gui = *services.gui;
    GUIWindow* under = gui.CreateWindow(1, Vector2(0, 0), Vector2(100, 100), nullptr, nullptr);
    // "under" spans 0 to 100 and "over" spans 50 to 150, so the cursor at (75, 75) lies in both.
    // "away" covers 300 to 310 and misses it. "hidden" has flags 0 and covers the whole screen,
    // yet must not be hovered.
    GUIWindow* over = gui.CreateWindow(1 | 16, Vector2(50, 50), Vector2(100, 100), nullptr, nullptr);
    GUIWindow* away = gui.CreateWindow(1, Vector2(300, 300), Vector2(10, 10), nullptr, nullptr);
    GUIWindow* hidden = gui.CreateWindow(0, Vector2(0, 0), Vector2(800, 600), nullptr, nullptr);

    // Pixel row 524 of 600 is virtual y 75: the cursor lies in the overlap,
    // and with no occlusion test both windows are hovered.
    ASSERT_TRUE(win32::testing::PushMouseMotion(services.window->handle, 75, 524, 1, 1));
    // One frame must carry the pushed mouse motion through to the cursor position and to every
    // window's hover state.
    services.Frame();
    EXPECT_FLOAT_EQ(gui.GetCursorPosition().x, 75.0f);
    EXPECT_FLOAT_EQ(gui.GetCursorPosition().y, 75.0f);
    EXPECT_TRUE(under->hovered);
    EXPECT_TRUE(over->hovered);
    EXPECT_FALSE(away->hovered);
    EXPECT_FALSE(hidden->hovered);
}

// A camera that runs a check when it goes.
class WitnessCamera : public Camera
{
public:
    using Camera::Camera;
    // The destructor calls onDelete, when one is set, so the test can observe the exact moment the
    // camera is destroyed.
    ~WitnessCamera() override
    {
        if (onDelete)
            onDelete();
    }
    std::function<void()> onDelete;
};

// This render system intercepts only cameras of GUIManager::CameraKind; every other kind goes to
// the recording base. It keeps a raw pointer to the last GUI camera it made.
class WitnessRenderSystem : public corvellan::test::FrameRecordingRenderSystem
{
public:
    using FrameRecordingRenderSystem::FrameRecordingRenderSystem;
    Camera* CreateCamera(std::uint32_t type) override
    {
        if (type != GUIManager::CameraKind)
            return FrameRecordingRenderSystem::CreateCamera(type);
        guiCamera = new WitnessCamera(type);
        return guiCamera;
    }
    WitnessCamera* guiCamera = nullptr;
};

// The widgets' models refer to the GUI camera to the end, so every one of
// them is gone before the camera is.
TEST(GUIManagerTest, TheCameraGoesAfterEveryWidgetModel)
{
    // The services are built by hand rather than through GuiServices so that the witness render
    // system can stand in. Each constructor takes pointers to services built before it.
    corvellan::test::TempFolder folder;
    MessageManager log{"Test", false, false, "", ""};
    FileManager files{&log, folder.Path(), "Data"};
    Config config{&log, &files, folder.Path(), "Test", false, "800x600x32", false, false};
    TimerManager timers;
    WitnessRenderSystem renderSystem{&log, &config};
    // The render system is marked ready and its texture stages are set up, as the engine would do
    // before models are made.
    renderSystem.ready = true;
    renderSystem.InitTextureStages();
    CameraManager cameras{&log, nullptr, &renderSystem};
    LightManager lights{&log, &renderSystem};
    ShaderManager shaders{&log, &files, &timers, &config, &renderSystem};
    ModelManager models{&log, &files, &timers, &renderSystem, &cameras, &lights, &shaders};
    // Window hooks are reset before the window exists and again at the end, so no hook state leaks
    // between tests.
    win32::testing::ResetWindowHooks();
    Window window(&log, &config, "Test 1.03", 0, 101, true, 800, 600, false, true, 0, 0);
    Controls_DI7 controls(&log, &timers, &config, &window, true);

    // The manager is held in a unique_ptr so that reset() can destroy it at a chosen moment while
    // every other service still lives.
    auto gui =
        std::make_unique<GUIManager>(&log, &files, &window, &timers, &cameras, &shaders, &models, &controls, nullptr);
    // A root textured window, a child of it, and a cursor each bring widget models, so there is
    // something that must go before the camera.
    GUIWindow* root = gui->CreateTexturedWindow(1, Vector2(0, 0), Vector2(10, 10), nullptr, nullptr, Vector2(1, 1));
    gui->CreateTexturedWindow(3, Vector2(0, 0), Vector2(10, 10), nullptr, root, Vector2(1, 1));
    gui->CreateCursor(nullptr, 32.0f);
    ASSERT_NE(renderSystem.guiCamera, nullptr);
    ASSERT_GE(models.GetModelCount(), 2u);
    // The -1 distinguishes "the camera was never destroyed" from "destroyed with zero models
    // left".
    std::int64_t modelsLeft = -1;
    // The lambda reads the model count by reference at the moment the camera dies; the models
    // object outlives the manager.
    renderSystem.guiCamera->onDelete = [&] { modelsLeft = models.GetModelCount(); };
    gui.reset();
    EXPECT_EQ(modelsLeft, 0);
    EXPECT_EQ(models.GetModelCount(), 0u);
    win32::testing::ResetWindowHooks();
}

TEST(GUIManagerTest, WithoutAnAudioDeviceTheEngineStillHasItsGui)
{
    // An audio driver name that does not exist makes the engine's sound manager fail to start,
    // while the GUI is expected to come up regardless.
    corvellan::test::ScopedEnvironment driver("SDL_AUDIODRIVER", std::string("nosuchdriver"));
    corvellan::test::EngineFixture fixture;
    Engine& engine = fixture.Start();
    EXPECT_EQ(engine.soundManager, nullptr);
    ASSERT_NE(engine.guiManager, nullptr);
    GUIManager& gui = *engine.guiManager;
    ASSERT_NE(gui.GetSoundManager(), nullptr);
    gui.SetScreenSize(800.0f, 600.0f);
    // Adding a missing file and playing it must pass through the silent GUI sound manager without
    // failing.
    gui.GetSoundManager()->AddSound(0, "missing.wav");
    gui.GetSoundManager()->Play(0);
    GUIWindow* window =
        gui.CreateTexturedWindow(1, Vector2(100, 100), Vector2(200, 100), nullptr, nullptr, Vector2(1, 1));
    // The text asks for font id 3, which no font fills. After the frames, the window is expected
    // to hold no text entry for it.
    window->AddWideText(3, 0, Vector2(0, 0), Color(1, 1, 1, 1), u"no font");
    engine.Frame(0);
    engine.Frame(0);
    EXPECT_EQ(window->GetTextEntryCount(), 0u);
    fixture.Stop();
}

// The GUI sounds are released through the engine's sound manager, so the
// GUI goes first when the engine ends (a wrong order is a use after free
// under the sanitizers).
TEST(GUIManagerTest, TheEngineEndsItsGuiBeforeItsSoundManager)
{
    corvellan::test::EngineFixture fixture(corvellan::test::EngineFixture::Options{true});
    // The WAV file is written whole before the engine starts, so the GUI sound loaded from
    // data/click.wav is real and held by the engine's sound manager.
    const std::string wav =
        corvellan::content::WavWriter::Simple({1, 1, 22050, 16}, corvellan::content::Samples16({100, 200, 300}));
    ASSERT_TRUE(corvellan::content::WriteFileAtomically(fixture.folder.Join("data/click.wav"), wav));
    Engine& engine = fixture.Start();
    ASSERT_NE(engine.soundManager, nullptr);
    GUISoundManager& sounds = *engine.guiManager->GetSoundManager();
    sounds.AddSound(0, "click.wav");
    ASSERT_EQ(sounds.GetEvents().size(), 1u);
    // Sound event 0's first entry must hold a loaded sound, so releasing it later really goes
    // through the engine's sound manager.
    ASSERT_NE(sounds.GetEvents().at(0).at(0)->sound, nullptr);
    engine.Frame(0);
    // Play between two frames leaves the sound live when the engine stops, which is the case where
    // the release order matters.
    sounds.Play(0);
    engine.Frame(0);
    fixture.Stop();
    // Stop clears the fixture's engine pointer once the engine is destroyed.
    EXPECT_EQ(fixture.engine, nullptr);
}

} // namespace
} // namespace OrvaneEngine
