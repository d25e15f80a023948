/*
 * Checks that a started engine has a shader manager and texture manager, and that Engine::Frame
 * advances a registered user's animation. With speed 8, a start time of 0.95 and a frame time of
 * 0.0625 set after Update, one frame adds 8 * 0.0625 = 0.5 for a time of 1.45, and frame 1 of the
 * 4x2 grid gives a U offset of 0.25125.
 */
#include "engine/Engine.h"
#include "engine/core/TimerManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/ShaderUser.h"
#include "engine/render/TextureManager.h"
#include "tests/support/engine/EngineFixture.h"

#include <gtest/gtest.h>

namespace OrvaneEngine
{
namespace
{

TEST(ShaderEngineTest, TheEngineUpdatesRegisteredUsersEveryFrame)
{
    corvellan::test::EngineFixture fixture;
    fixture.settings.saveConfigOnExit = false;
    fixture.Start();
    std::unique_ptr<Engine>& engine = fixture.engine;
    ASSERT_NE(engine->shaderManager, nullptr);
    TextureManager* textures = engine->shaderManager->GetTextureManager();
    ASSERT_NE(textures, nullptr);

    ShaderUser* grid = engine->shaderManager->AddShaderUser(MakeAnimatedShaderDescriptor(4, 2, "grid.tga", "", true));
    // Registering the user loads its single texture right away.
    EXPECT_EQ(textures->GetTextureCount(), 1u);
    grid->stages[0].speed = 8.0f;
    grid->animationTime[0] = 0.95f;
    engine->Update();
    engine->timerManager->frameTime = 0.0625f;
    engine->Frame(0);
    EXPECT_FLOAT_EQ(grid->animationTime[0], 1.45f);
    EXPECT_NEAR(grid->stages[0].offsetU, 0.25125f, 1e-6f);

    // The engine's end releases the user and its texture (the sanitizer build
    // reports anything left).
    engine.reset();
}

} // namespace
} // namespace OrvaneEngine
