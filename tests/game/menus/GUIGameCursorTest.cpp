/*
 * Checks the game cursor's three kinds, each with its system cursor and its own picture, and its
 * two particle effects: a trail that follows the pointer and a burst fired once per press. SetUp
 * writes a cursor picture and two motionless effect files into the data folder before it builds
 * the cursor, and the cursor's pictures load from that folder. The effects exist only after
 * LoadEffects builds the game data and passes it to CreateEffects. Each Frame moves the fake clock
 * by 100 ms, then runs the engine update, the cursor update and a render. Places and CountAt find
 * the live particles, which tells where an emitter was.
 */
#include "game/menus/GUIGameCursor.h"
#include "content/formats/BackgroundLayersWriter.h"
#include "content/formats/ImageFiles.h"
#include "content/formats/ParticleFileWriter.h"
#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/Window.h"
#include "engine/gui/GUICursor.h"
#include "engine/gui/GUIManager.h"
#include "engine/render/Image.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderUser.h"
#include "engine/render/SpriteGroup.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Vertex.h"
#include "engine/render/VertexBuffer.h"
#include "game/data/GameData.h"
#include "platform/win32/testing/MultimediaTimerHooks.h"
#include "platform/win32/testing/WindowHooks.h"
#include "tests/support/engine/VirtualMouse.h"
#include "tests/support/gtest/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

using Mirabel::GUIGameCursor;
using OrvaneEngine::ParticleSystem;
using OrvaneEngine::Vector3;

namespace
{

// Side of the square test picture; the loaded texture's width is checked against it.
constexpr std::uint32_t picturePixels = 32;
// Told apart by their pools: the trail's file asks for more particles.
constexpr std::uint32_t trailPool = 40;
constexpr std::uint32_t clickPool = 30;

// A motionless effect: its particles stay where they were emitted, so where
// they are tells where the emitter was. The click's cycle lasts 0.5 s.
corvellan::content::ParticleFileRecord Effect(std::uint32_t pool, float cycle)
{
    corvellan::content::ParticleFileRecord record;
    record.maxParticleCount = pool;
    record.cycleLength = cycle;
    record.gravityOn = 0;
    record.floorOn = 0;
    // Six equal rate keys, so the emission rate is the same through the whole cycle.
    record.rateKeys = {50.0f, 50.0f, 50.0f, 50.0f, 50.0f, 50.0f};
    // No speed keys and no gravity or floor make the motionless effect described above; CountAt's
    // exact position match depends on it.
    record.speedKeys = {};
    return record;
}

// A headless engine on the 800 x 600 virtual screen with the cursor picture
// and the two cursor effects in its data folder; the mouse moved by real
// input events and the clock by 0.1 s a frame.
class GUIGameCursorTest : public corvellan::test::EngineTestFixture
{
protected:
    void SetUp() override
    {
        // Set before Start, so the engine starts on the faked clock at 1000 ms.
        win32::testing::SetFakeMilliseconds(1000);
        Start();
        engine->guiManager->SetScreenSize(800, 600);
        // The data must be on disk before the cursor is built: the first test finds each kind's
        // picture already loaded without any further call.
        WriteData();
        cursor = std::make_unique<GUIGameCursor>(engine.get());
        // Built only after Start, because it needs the engine's window handle.
        mouse.emplace(engine->window->handle, 600);
    }

    void TearDown() override
    {
        // A Press leaves the button down; releasing it and running one more update lets the engine
        // see the release before shutdown.
        if (mouse && mouse->IsDown() && engine)
        {
            mouse->Button(false);
            engine->Update();
        }
        // The cursor goes first, and the game data next, while the engine still runs; Stop tears
        // the engine down after them.
        cursor.reset();
        gameData.reset();
        Stop();
        // Restores the faked timer so the next test starts from a clean clock.
        win32::testing::ResetMultimediaTimer();
    }

    void WriteData()
    {
        const std::string data = folder.Join("data");
        std::filesystem::create_directories(data + "/ui/cursors");
        OrvaneEngine::Image picture;
        // 24 bits means 3 bytes per pixel, which is why the loop runs to pixels times 3.
        picture.Create(engine->messageManager.get(), picturePixels, picturePixels, 24);
        for (std::uint32_t i = 0; i < picturePixels * picturePixels * 3; ++i)
            picture.GetPixels()[i] = static_cast<std::uint8_t>(i * 7);
        const std::string jpeg = corvellan::content::EngineImageFile(picture, "jpg");
        ASSERT_FALSE(jpeg.empty());
        std::ofstream(data + "/ui/cursors/cursor.jpg", std::ios::binary) << jpeg;
        // The same JPEG serves as colour and opacity; the first test expects both of these names
        // on each kind's picture.
        std::ofstream(data + "/ui/cursors/cursor_alpha.jpg", std::ios::binary) << jpeg;
        ASSERT_TRUE(corvellan::content::ParticleFileWriter::WriteTo(data + "/ui/menus/particles/cursor_train.psf",
                                                                    Effect(trailPool, 1.0f)));
        ASSERT_TRUE(corvellan::content::ParticleFileWriter::WriteTo(data + "/ui/menus/particles/cursor_click.psf",
                                                                    Effect(clickPool, 0.5f)));
        ASSERT_TRUE(
            corvellan::content::BackgroundLayersWriter::WriteTo(data + "/ui/menus/background/background.ini", {}));
    }

    // Tests that skip this have no trail or click at all.
    void LoadEffects()
    {
        // Made here and not in SetUp, so tests can act on the cursor before its effects exist.
        gameData = std::make_unique<Mirabel::GameData>(engine.get(), "english");
        gameData->LoadAll();
        cursor->CreateEffects(*gameData);
    }

    void MoveTo(std::int32_t x, std::int32_t y) { ASSERT_TRUE(mouse->MoveTo(x, y)); }

    // A click pressed now and released before the next press.
    void Press()
    {
        // The release and the new press happen before the same frame. Two Presses in a row still
        // reach the cursor as two separate presses.
        if (mouse->IsDown())
        {
            ASSERT_TRUE(mouse->Button(false));
        }
        ASSERT_TRUE(mouse->Button(true));
    }

    void Frame()
    {
        // 100 ms of fake time gives the 0.1 s frame, e.g. a burst's cycleTime reads 0.1 after one
        // frame.
        win32::testing::AdvanceFakeMilliseconds(100);
        // The engine update handles the mouse events before the cursor reads the pointer in its
        // own update.
        engine->Update();
        cursor->Update();
        engine->Frame(0);
    }

    // Where the system's live particles are.
    static std::vector<Vector3> Places(ParticleSystem* system)
    {
        std::vector<Vector3> places;
        // Particles not marked free are live; each one's position comes from its sprite in the
        // system's sprite group.
        for (const OrvaneEngine::Particle& particle : system->GetParticles())
            if (!particle.free)
                places.push_back(system->GetSpriteGroup()->GetSprite(particle.sprite).position);
        return places;
    }

    static std::size_t CountAt(ParticleSystem* system, float x, float y)
    {
        std::size_t count = 0;
        for (const Vector3& place : Places(system))
            count += place.x == x && place.y == y && place.z == 0.0f ? 1 : 0;
        return count;
    }

    std::unique_ptr<GUIGameCursor> cursor;
    std::unique_ptr<Mirabel::GameData> gameData;
    // Optional because it can only be built once the engine window exists in SetUp.
    std::optional<corvellan::test::VirtualMouse> mouse;
};

TEST_F(GUIGameCursorTest, KindsHaveTheirSystemCursorsAndEachItsOwnPicture)
{
    // The starting state: normal kind, system cursor 1000, and the picture hidden.
    EXPECT_EQ(cursor->GetCursorKind(), GUIGameCursor::KindNormal);
    EXPECT_EQ(win32::testing::GetCurrentCursorId(), 1000);
    EXPECT_FALSE(cursor->IsVisible()) << "shown by whoever needs it";

    const struct
    {
        std::uint32_t kind;
        std::uint16_t systemCursor;
    } kinds[] = {{GUIGameCursor::KindTip, 107}, {GUIGameCursor::KindMagnet, 106}, {GUIGameCursor::KindNormal, 1000}};
    // Collects the picture pointers; three distinct entries show that each kind owns its own
    // picture.
    std::set<const OrvaneEngine::GUICursor*> pictures;
    for (const auto& row : kinds)
    {
        SCOPED_TRACE(row.kind);
        cursor->SetCursorKind(row.kind);
        EXPECT_EQ(win32::testing::GetCurrentCursorId(), row.systemCursor);
        const OrvaneEngine::GUICursor* custom = cursor->GetCursors().at(row.kind).customCursor;
        ASSERT_NE(custom, nullptr);
        pictures.insert(custom);
        const OrvaneEngine::ShaderUser* look = custom->GetModel()->GetShaderUser();
        ASSERT_EQ(look->stageCount, 1u);
        EXPECT_EQ(look->stages[0].diffuseName, "ui\\cursors\\cursor.jpg");
        EXPECT_EQ(look->stages[0].opacityName, "ui\\cursors\\cursor_alpha.jpg");
        EXPECT_EQ(look->stages[0].addressU, 0u) << "clamped";
        EXPECT_EQ(look->stages[0].addressV, 0u) << "clamped";
        const OrvaneEngine::Texture2D* texture = look->GetShader()->GetStageTexture(0, 0);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width, picturePixels);
        // The square's far corner lies 40 units right of and below the hot spot.
        OrvaneEngine::VertexBuffer* vertices = custom->GetModel()->GetVertexBuffer();
        // Reads the first vertex and unlocks before checking it.
        const OrvaneEngine::Vertex corner = vertices->LockVertices(0, 1)[0];
        vertices->Unlock();
        EXPECT_EQ(corner.position.x, 40.0f);
        EXPECT_EQ(corner.position.y, -40.0f);
    }
    EXPECT_EQ(pictures.size(), std::size(kinds));

    // Shown, the kind's own picture stands for the pointer.
    cursor->SetVisible(true);
    // Only the current kind's picture is shown; changing kind moves the visibility to the new
    // kind's picture.
    EXPECT_TRUE(cursor->GetCursors().at(GUIGameCursor::KindNormal).customCursor->visible);
    cursor->SetCursorKind(GUIGameCursor::KindMagnet);
    EXPECT_FALSE(cursor->GetCursors().at(GUIGameCursor::KindNormal).customCursor->visible);
    EXPECT_TRUE(cursor->GetCursors().at(GUIGameCursor::KindMagnet).customCursor->visible);
}

TEST_F(GUIGameCursorTest, BeforeTheEffectsExistNothingMovesOrFires)
{
    // Counted first, so the test can show that nothing creates a particle system.
    const std::uint32_t systems = engine->particleSystemManager->GetParticleSystemCount();
    cursor->SetVisible(true);
    MoveTo(300, 200);
    Press();
    Frame();
    Frame();
    // Toggling effects and visibility with no effects must neither create them nor fail.
    cursor->SetEffectsEnabled(false);
    cursor->Show(false);
    cursor->Show(true);
    cursor->SetEffectsEnabled(true);
    Press();
    Frame();
    EXPECT_EQ(cursor->GetTrail(), nullptr);
    EXPECT_EQ(cursor->GetClick(), nullptr);
    EXPECT_EQ(engine->particleSystemManager->GetParticleSystemCount(), systems);
}

TEST_F(GUIGameCursorTest, EffectsAreClonesOfTheGameDataDrawnInFrontAndGoWithTheCursor)
{
    const std::uint32_t systems = engine->particleSystemManager->GetParticleSystemCount();
    LoadEffects();
    // One new system for each effect, the trail and the click.
    EXPECT_EQ(engine->particleSystemManager->GetParticleSystemCount(), systems + 2);

    // The trail loops and emits at once; the click does neither until a press.
    const struct
    {
        ParticleSystem* effect;
        const ParticleSystem* source;
        std::uint32_t pool;
        std::uint8_t looping;
        std::uint8_t emitting;
    } effects[] = {
        {cursor->GetTrail(), gameData->cursorTrain, trailPool, 1, 1},
        {cursor->GetClick(), gameData->cursorClick, clickPool, 0, 0},
    };
    for (const auto& row : effects)
    {
        SCOPED_TRACE(row.pool);
        ASSERT_NE(row.effect, nullptr);
        // A separate system from the game data's own one, but with the same name.
        EXPECT_NE(row.effect, row.source);
        EXPECT_EQ(row.effect->GetMaxParticleCount(), row.pool);
        EXPECT_EQ(row.effect->GetName(), row.source->GetName());
        // Both effects get the same model flag bit and depth.
        EXPECT_EQ(row.effect->GetModel()->GetFlags() & 2048u, 2048u);
        EXPECT_EQ(row.effect->GetModel()->depth, -21.0f);
        EXPECT_TRUE(row.effect->IsVisible());
        EXPECT_EQ(row.effect->looping, row.looping);
        EXPECT_EQ(row.effect->emitting, row.emitting);
    }
    EXPECT_FALSE(gameData->cursorTrain->emitting) << "the game data's own systems never run";

    // Destroying the cursor removes both clones. The count goes back to its value before
    // LoadEffects, even though the game data still exists.
    cursor.reset();
    EXPECT_EQ(engine->particleSystemManager->GetParticleSystemCount(), systems);
}

TEST_F(GUIGameCursorTest, TrailFollowsThePointerBelowAndRightOfIt)
{
    LoadEffects();
    cursor->Show(true);
    ParticleSystem* trail = cursor->GetTrail();
    const struct
    {
        std::int32_t x;
        std::int32_t y;
    } points[] = {{100, 500}, {400, 300}, {790, 20}};
    for (const auto& point : points)
    {
        SCOPED_TRACE(point.x);
        MoveTo(point.x, point.y);
        Frame();
        const OrvaneEngine::Vector2 pointer = engine->guiManager->GetCursorPosition();
        ASSERT_EQ(pointer.x, static_cast<float>(point.x));
        ASSERT_EQ(pointer.y, static_cast<float>(point.y));
        // Offset from the pointer, e.g. (100, 500) gives an emitter at (112, 482).
        const float x = pointer.x + 12.0f;
        const float y = pointer.y - 18.0f;
        EXPECT_EQ(trail->emitterPosition.x, x);
        EXPECT_EQ(trail->emitterPosition.y, y);
        EXPECT_EQ(trail->emitterPosition.z, 0.0f);
        EXPECT_GT(CountAt(trail, x, y), 0u) << "the trail emits where the pointer is";
    }
    // The click stays idle through all the moves.
    EXPECT_EQ(cursor->GetClick()->emitting, 0) << "moving is no click";
}

TEST_F(GUIGameCursorTest, EachPressFiresOneBurstAtThePointer)
{
    LoadEffects();
    cursor->Show(true);
    ParticleSystem* click = cursor->GetClick();

    MoveTo(200, 300);
    Press();
    Frame();
    // The click fires at the pointer itself, with none of the trail's offset.
    EXPECT_EQ(click->emitterPosition.x, 200.0f);
    EXPECT_EQ(click->emitterPosition.y, 300.0f);
    EXPECT_EQ(click->emitting, 1);
    EXPECT_NEAR(click->cycleTime, 0.1f, 0.001f) << "the burst started in this frame";
    const std::size_t first = CountAt(click, 200, 300);
    EXPECT_GT(first, 0u);

    // A press in the very next frame starts the burst again from there.
    MoveTo(500, 100);
    Press();
    Frame();
    EXPECT_EQ(click->emitterPosition.x, 500.0f);
    EXPECT_EQ(click->emitterPosition.y, 100.0f);
    // Back to 0.1 rather than 0.2: the new press restarts the cycle.
    EXPECT_NEAR(click->cycleTime, 0.1f, 0.001f);
    EXPECT_GT(CountAt(click, 500, 100), 0u);
    EXPECT_EQ(CountAt(click, 200, 300), first) << "the first burst's particles stay where they were";

    // Held down, the button fires nothing more: the burst runs out.
    MoveTo(600, 400);
    // Six frames take 0.6 s more, past the 0.5 s click cycle, so the non-looping burst ends. The
    // emitter stays at its last press point.
    for (int frame = 0; frame < 6; ++frame)
        Frame();
    EXPECT_EQ(click->emitting, 0);
    EXPECT_EQ(click->emitterPosition.x, 500.0f);
    EXPECT_EQ(CountAt(click, 600, 400), 0u);

    // Released and pressed again: one more burst.
    Press();
    Frame();
    EXPECT_EQ(click->emitting, 1);
    EXPECT_EQ(click->emitterPosition.x, 600.0f);
    EXPECT_GT(CountAt(click, 600, 400), 0u);
}

TEST_F(GUIGameCursorTest, DisabledEffectsNeitherFollowNorFire)
{
    LoadEffects();
    cursor->Show(true);
    ParticleSystem* trail = cursor->GetTrail();
    ParticleSystem* click = cursor->GetClick();
    MoveTo(100, 100);
    Frame();

    cursor->SetEffectsEnabled(false);
    EXPECT_FALSE(cursor->AreEffectsEnabled());
    // Turning effects off stops the trail at once, without waiting for a frame.
    EXPECT_EQ(trail->emitting, 0);
    MoveTo(300, 300);
    Press();
    Frame();
    // 112 = 100 + 12: the emitter keeps the place from the frame before effects were turned off.
    EXPECT_EQ(trail->emitterPosition.x, 112.0f);
    EXPECT_EQ(click->emitting, 0);
    EXPECT_EQ(CountAt(click, 300, 300), 0u);

    cursor->SetEffectsEnabled(true);
    // Turning effects back on restarts the trail at once.
    EXPECT_EQ(trail->emitting, 1);
    Press();
    Frame();
    // 312 = 300 + 12: the trail follows the pointer again.
    EXPECT_EQ(trail->emitterPosition.x, 312.0f);
    EXPECT_EQ(click->emitting, 1);
}

TEST_F(GUIGameCursorTest, HidingStopsTheTrailAndShowingRestartsItOnlyWithEffects)
{
    // Effects switched off before they exist stay off when they come.
    cursor->SetEffectsEnabled(false);
    LoadEffects();
    ParticleSystem* trail = cursor->GetTrail();
    // Created already stopped, because effects were off when CreateEffects ran.
    EXPECT_EQ(trail->emitting, 0);

    // Every way the pointer is shown or hidden: by the game cursor, and
    // through the framework's base, which the frame step holds.
    enum class Act
    {
        Show,
        Hide,
        ShowThroughBase,
        HideThroughBase,
        Enable,
        Disable,
    };
    // Calls through the base must act as Show does on the game cursor itself.
    GameFramework::GUIGameCursorBase& base = *cursor;
    const struct
    {
        Act act;
        // The trail emits only while the pointer is visible and effects are on. For example,
        // Disable followed by ShowThroughBase leaves it at 0.
        std::uint8_t emitting;
    } steps[] = {
        {Act::Show, 0},    {Act::Enable, 1},          {Act::Hide, 0},
        {Act::Show, 1},    {Act::HideThroughBase, 0}, {Act::ShowThroughBase, 1},
        {Act::Disable, 0}, {Act::HideThroughBase, 0}, {Act::ShowThroughBase, 0},
        {Act::Show, 0},    {Act::Enable, 1},
    };
    // The visibility each step should leave, checked against IsVisible.
    bool visible = false;
    for (std::size_t i = 0; i < std::size(steps); ++i)
    {
        SCOPED_TRACE(i);
        switch (steps[i].act)
        {
        case Act::Show:
        case Act::Hide:
            visible = steps[i].act == Act::Show;
            cursor->Show(visible);
            break;
        case Act::ShowThroughBase:
        case Act::HideThroughBase:
            visible = steps[i].act == Act::ShowThroughBase;
            base.SetVisible(visible);
            break;
        case Act::Enable:
        case Act::Disable:
            cursor->SetEffectsEnabled(steps[i].act == Act::Enable);
            break;
        }
        EXPECT_EQ(cursor->IsVisible(), visible);
        EXPECT_EQ(trail->emitting, steps[i].emitting);
    }

    // Switching custom cursors hides and shows the pointer again: the trail
    // carries on.
    Frame();
    // The config command takes effect over the frames around it; afterwards the pointer is visible
    // and the trail is still emitting.
    ASSERT_EQ(engine->config->Execute("ui_custom_cursor 0"), OrvaneEngine::Config::ExecuteDone);
    Frame();
    EXPECT_FALSE(cursor->AreCustomCursorsOn());
    EXPECT_TRUE(cursor->IsVisible());
    EXPECT_EQ(trail->emitting, 1);
}

} // namespace
