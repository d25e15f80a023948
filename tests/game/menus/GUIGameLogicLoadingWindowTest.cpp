// The level loading screen: "LOADING" first, once the token is free, then
// the load on the worker, and the unicorn for the last level of the game.
#include "game/menus/GUIGameLogicLoadingWindow.h"
#include "content/fixtures/PhotoPicture.h"
#include "content/formats/PuzzleCutter.h"
#include "engine/Engine.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/render/d3d7/Texture2D_D3D7.h"
#include "framework/StageRecord.h"
#include "game/data/GameLevelRecord.h"
#include "game/data/GameLogicData.h"
#include "game/menus/GUIBackgroundWindow.h"
#include "game/menus/GUIMenuWindowManager.h"
#include "game/menus/GUIUnicorn.h"
#include "game/menus/GameScreenCodes.h"
#include "platform/d3d7/testing/D3D7Hooks.h"
#include "tests/support/menus/MenuHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace corvellan::test
{
namespace
{

using Mirabel::GUIGameLogicLoadingWindow;

// Each test builds default menu data plus a "photo" puzzle, starts the menus, and drives the
// loading screen through the harness's per-update calls.
class GUIGameLogicLoadingWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(menu.data.WriteDefault());
        OrvaneEngine::Image picture;
        // A 256 x 128 picture with 3 bytes per pixel, cut into 4 columns and 2 rows under
        // puzzles\photo, which Load points at.
        content::MakePhotoPicture(picture, 256, 128, 3);
        content::PuzzleCutOptions options;
        options.columns = 4;
        options.rows = 2;
        // Success is an empty error string.
        ASSERT_EQ(content::PuzzleCutter::WriteFolder(picture, options, menu.data.DataPath("puzzles\\photo")), "");
        ASSERT_TRUE(menu.StartMenus());
        unicorn = std::make_unique<Mirabel::GUIUnicorn>(menu.engine, menu.sounds.get(), menu.background.get());
        screen = std::make_unique<GUIGameLogicLoadingWindow>(menu.engine, menu.levels.get(), menu.manager.get(),
                                                             unicorn.get());
        // Each harness Update and Step now also runs the screen's Update.
        menu.updates.push_back([this] { screen->Update(); });
    }

    void Load(std::uint32_t stage, std::uint32_t level)
    {
        record.stageIndex = stage;
        record.levelIndex = level;
        record.puzzleFolder = "photo";
        // Each Load replaces the previous logic data, which the screen was given by the last Show.
        data = std::make_unique<Mirabel::GameLogicData>(menu.engine, MenuData::Language, &stageRecord, &record);
        screen->Show(data.get());
    }

    MenuHarness menu;
    std::unique_ptr<Mirabel::GUIUnicorn> unicorn;
    std::unique_ptr<GUIGameLogicLoadingWindow> screen;
    GameFramework::StageRecord stageRecord;
    Mirabel::GameLevelRecord record;
    std::unique_ptr<Mirabel::GameLogicData> data;
};

TEST_F(GUIGameLogicLoadingWindowTest, TheLoadWaitsForTheTokenAndForLoadingToBePrinted)
{
    // A menu window still closing holds the token.
    menu.manager->tokenFree = 0;
    Load(0, 0);
    // 20 steps of 50 ms, one second in all: while the token is held, nothing prints and no result
    // appears.
    for (int n = 0; n < 20; ++n)
    {
        menu.Step(50);
        EXPECT_FALSE(screen->printed) << n;
        EXPECT_FALSE(screen->IsDone()) << n;
        EXPECT_EQ(screen->result, 0u) << n;
    }
    menu.manager->tokenFree = 1;
    int frames = 0;
    // Counted before the load, so the render at the end can show it made no GL calls off the
    // thread.
    const std::uint32_t offThreadBefore = d3d7::testing::GetOffThreadGlCalls();
    // Capped at 200 frames, so a screen that never prints fails the test instead of hanging it.
    while (!screen->printed && frames < 200)
    {
        menu.Step(50);
        EXPECT_FALSE(screen->IsDone()) << frames;
        EXPECT_EQ(screen->result, 0u) << frames;
        ++frames;
    }
    ASSERT_TRUE(screen->printed);
    EXPECT_TRUE(menu.manager->IsTextPrinted());
    OrvaneEngine::TextureManager* textures = menu.engine->shaderManager->GetTextureManager();
    const std::uint32_t texturesBefore = textures->GetTextureCount();
    // A single update after printing runs the load and finishes the screen.
    menu.Update(50);
    EXPECT_TRUE(screen->IsDone());
    EXPECT_EQ(screen->result, Mirabel::ScreenResult::Done);
    // The level's pictures reach GL while "LOADING" still shows, not in the
    // level's first frames.
    EXPECT_GT(textures->GetTextureCount(), texturesBefore);
    std::vector<OrvaneEngine::Texture2D*> all;
    textures->GetTextures(all);
    // Every texture, old or new, already has its surface in GL.
    for (OrvaneEngine::Texture2D* texture : all)
        EXPECT_TRUE(d3d7::testing::IsTextureInGl(static_cast<OrvaneEngine::Texture2D_D3D7*>(texture)->surface))
            << texture->GetKey();
    menu.Render();
    EXPECT_EQ(d3d7::testing::GetOffThreadGlCalls(), offThreadBefore);
    // After Hide and one step, the result goes back to 0.
    screen->Hide();
    menu.Step(50);
    EXPECT_EQ(screen->result, 0u);
}

TEST_F(GUIGameLogicLoadingWindowTest, OnlyTheLastLevelOfTheLastStageLoadsTheUnicorn)
{
    // The fixture's level lists hold two stages of two levels.
    const struct
    {
        std::uint32_t stage;
        std::uint32_t level;
        bool unicorn;
    } rows[] = {{0, 1, false}, {1, 0, false}, {1, 1, true}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.stage) + "-" + std::to_string(row.level));
        // Checked before each load: the two earlier rows must not have created the unicorn.
        EXPECT_EQ(unicorn->GetWindow(), nullptr);
        Load(row.stage, row.level);
        // Steps of 50 ms, at most 200 of them, until the screen reports Done.
        ASSERT_TRUE(menu.StepUntil([&] { return screen->result == Mirabel::ScreenResult::Done; }, 50, 200));
        EXPECT_EQ(unicorn->GetWindow() != nullptr, row.unicorn);
        screen->Hide();
        menu.Step(50);
    }
}

} // namespace
} // namespace corvellan::test
