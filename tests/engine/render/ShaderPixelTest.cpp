/*
 * Draws one full-screen quad per frame through the fixture's render system and reads back screen
 * pixels to check how shader users render. The checks cover blending, grid animation cells, a mip
 * filter on a texture without mip levels, stage state left behind by an earlier user, and a user
 * created on a worker thread. SetUp builds the fixture and sets mip-mapping options in the config
 * before the ShaderManager is built over the log, files, timers, config and render system. Each
 * test writes its pictures under the data folder first, then adds users that name them, then draws
 * with DrawUser.
 */
#include "engine/core/Color.h"
#include "engine/core/TimerManager.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/ShaderStage.h"
#include "engine/render/ShaderUser.h"
#include "engine/render/TextureManager.h"
#include "tests/engine/render/DrawFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using namespace OrvaneEngine;
using corvellan::test::Describe;
using corvellan::test::Mesh;
using corvellan::test::Near;
using corvellan::test::Rgb;

namespace
{

// Shader users drawn through the device: one full-screen quad per frame.
class ShaderPixelTest : public corvellan::test::DrawFixture
{
protected:
    void SetUp() override
    {
        DrawFixture::SetUp();
        config.useMipMapping = true;
        config.showMipMaps = false;
        CreateSmall();
        shaders = std::make_unique<ShaderManager>(&log, &files, &timers, &config, renderSystem.get());
    }

    void TearDown() override
    {
        // The manager holds a raw pointer to the fixture's render system, so it is released before
        // the fixture's own teardown runs.
        shaders.reset();
        DrawFixture::TearDown();
    }

    // A picture under the data folder, given bottom row first.
    void WritePicture(const std::string& name, std::uint32_t width, std::uint32_t height, std::uint32_t bits,
                      const std::vector<Color>& pixels)
    {
        // Each pixel is a 1x1 cell pasted at column i % width and row i / width; with width 2, i =
        // 3 lands at (1, 1). The colour list is read cyclically, so a single colour fills the
        // whole picture.
        Image picture;
        picture.Create(&log, width, height, bits);
        Image cell;
        for (std::uint32_t i = 0; i < width * height; ++i)
        {
            cell.Create(&log, 1, 1, bits);
            cell.Fill(pixels[i % pixels.size()]);
            picture.Paste(i % width, i / width, cell);
        }
        ASSERT_TRUE(picture.Save(&files, "data\\" + name));
        // Saving may log messages; clearing them keeps later log checks to what the test itself
        // causes.
        log.ClearMessages();
    }

    // Builds a descriptor with source-alpha / inverse-source-alpha blend factors and a single
    // stage, with an optional opacity file.
    static ShaderDescriptor OneStage(std::uint32_t flags, std::uint32_t stageFlags, const std::string& diffuse,
                                     const std::string& opacity = "")
    {
        ShaderDescriptor descriptor(flags);
        descriptor.SetBlendFactor(0, BlendSrcAlpha);
        descriptor.SetBlendFactor(1, BlendInvSrcAlpha);
        descriptor.AddStage(stageFlags, 0, 1, 1, 0, 0.0f, diffuse, opacity, 0);
        return descriptor;
    }

    // Update runs before Apply, so the stage state applied is the one for the current animation
    // time. The returned pixel is the centre of the screen.
    Rgb DrawUser(ShaderUser* user)
    {
        user->Update();
        user->Apply();
        DrawFrame({&quad});
        return At(0.0f, 0.0f);
    }

    TimerManager timers;
    std::unique_ptr<ShaderManager> shaders;
    Mesh quad;
};

TEST_F(ShaderPixelTest, BlendedAndUnblendedUsersOfOneTexture)
{
    // Alpha 0.502 is about 128/255.
    WritePicture("half.tga", 2, 2, 32, {Color(1.0f, 1.0f, 0.0f, 0.502f)});
    quad = FullScreen(0xFFFFFFFFu, -0.5f, false);
    renderSystem->clearColor = Color(0.0f, 0.0f, 1.0f, 1.0f);
    // Only this descriptor carries the Blended flag; the opaque user below shares the same diffuse
    // and opacity file.
    ShaderUser* blended = shaders->AddShaderUser(OneStage(ShaderDescriptor::Blended, 0, "half.tga", "half.tga"));
    ShaderUser* opaque = shaders->AddShaderUser(OneStage(0, 0, "half.tga", "half.tga"));
    // Both users, with diffuse and opacity from the same file, share one loaded texture.
    EXPECT_EQ(shaders->GetTextureManager()->GetTextureCount(), 1u);
    // Yellow at alpha 0.502 over the blue clear colour: red and green come to 255 x 0.502 = 128,
    // and blue to 255 x 0.498 = 127.
    EXPECT_TRUE(Near(DrawUser(blended), Rgb{128, 128, 127}, 2)) << Describe(At(0.0f, 0.0f));
    // Without blending the alpha is ignored and the texture shows as pure yellow.
    EXPECT_TRUE(Near(DrawUser(opaque), Rgb{255, 255, 0})) << Describe(At(0.0f, 0.0f));
}

TEST_F(ShaderPixelTest, GridCellsShowWithoutTheirNeighbours)
{
    // Bottom row first: bottom-left blue, bottom-right white, top-left red, top-right green.
    // Cells large enough that the inset keeps bilinear sampling off the neighbours.
    Image grid;
    grid.Create(&log, 512, 512, 24);
    const Color colors[4] = {Color(0, 0, 1, 1), Color(1, 1, 1, 1), Color(1, 0, 0, 1), Color(0, 1, 0, 1)};
    // Cell 0 goes to the bottom-left and cell 3 to the top-right, because the row is cell / 2 and
    // the column is cell % 2.
    for (std::uint32_t cell = 0; cell < 4; ++cell)
    {
        Image part;
        part.Create(&log, 256, 256, 24);
        part.Fill(colors[cell]);
        grid.Paste((cell % 2) * 256, (cell / 2) * 256, part);
    }
    ASSERT_TRUE(grid.Save(&files, "data\\grid.tga"));
    quad = FullScreen(0xFFFFFFFFu, -0.5f, false);
    ShaderUser* user = shaders->AddShaderUser(MakeAnimatedShaderDescriptor(2, 2, "grid.tga", "", true));
    // Frames run from the top-left: red, green, then the bottom row blue and white.
    const Rgb expected[4] = {Rgb{255, 0, 0}, Rgb{0, 255, 0}, Rgb{0, 0, 255}, Rgb{255, 255, 255}};
    for (std::uint32_t frame = 0; frame < 4; ++frame)
    {
        // Animation time in whole seconds picks the frame directly here.
        user->animationTime[0] = static_cast<float>(frame);
        DrawUser(user);
        // Nine sample points, out to the corners, must all show one cell, so no neighbouring
        // colour bleeds in at the edges.
        for (const float x : {-0.999f, 0.0f, 0.999f})
            for (const float y : {-0.999f, 0.0f, 0.999f})
                EXPECT_TRUE(Near(At(x, y), expected[frame], 2))
                    << frame << " at " << x << "," << y << Describe(At(x, y));
    }
}

TEST_F(ShaderPixelTest, AMipFilterOnATextureWithoutMipLevelsShowsTheTexture)
{
    // Mip mapping is switched off for this test, yet the stage still asks for a mip filter.
    config.useMipMapping = false;
    WritePicture("flat.tga", 4, 4, 24, {Color(0.0f, 0.502f, 1.0f, 1.0f)});
    quad = FullScreen(0xFFFFFFFFu, -0.5f, false);
    ShaderUser* user = shaders->AddShaderUser(OneStage(0, ShaderStage::MipMapped, "flat.tga"));
    // 0.502 x 255 = 128 in green.
    EXPECT_TRUE(Near(DrawUser(user), Rgb{0, 128, 255})) << Describe(At(0.0f, 0.0f));
    // The stage records the trilinear filter even though the texture has no mip levels, and the
    // texture still shows.
    EXPECT_EQ(renderSystem->stageFilter[0], TextureFilterTrilinear);
}

TEST_F(ShaderPixelTest, AOneStageUserIsNotModulatedByTheStageBeforeIt)
{
    // The test needs a second texture stage for state to be left behind in.
    ASSERT_GE(renderSystem->textureStageCount, 2u);
    WritePicture("white.tga", 2, 2, 24, {Color(1, 1, 1, 1)});
    WritePicture("green.tga", 2, 2, 24, {Color(0, 1, 0, 1)});
    WritePicture("magenta.tga", 2, 2, 24, {Color(1, 0, 1, 1)});
    quad = FullScreen(0xFFFFFFFFu, -0.5f, false);
    ShaderDescriptor two = OneStage(0, 0, "white.tga");
    two.AddStage(0, 0, 1, 1, 0, 0.0f, "green.tga", "", 0);
    ShaderUser* both = shaders->AddShaderUser(two);
    ShaderUser* one = shaders->AddShaderUser(OneStage(0, 0, "magenta.tga"));
    // The second stage's green wins over the white first stage.
    EXPECT_TRUE(Near(DrawUser(both), Rgb{0, 255, 0})) << Describe(At(0.0f, 0.0f));
    // If the green second stage were still active, it would modulate magenta to black; the pure
    // magenta shows that the one-stage user turns it off.
    EXPECT_TRUE(Near(DrawUser(one), Rgb{255, 0, 255})) << Describe(At(0.0f, 0.0f));
}

TEST_F(ShaderPixelTest, AUserMadeOnTheLoadingWorkerDrawsOnTheMainThread)
{
    WritePicture("loaded.tga", 8, 8, 24, {Color(1.0f, 0.502f, 0.0f, 1.0f)});
    quad = FullScreen(0xFFFFFFFFu, -0.5f, false);
    // A counter of GL calls made off the main thread, read before the worker starts.
    const std::uint32_t offThread = d3d7::testing::GetOffThreadGlCalls();
    ShaderUser* user = nullptr;
    std::thread worker([&] { user = shaders->AddShaderUser(OneStage(0, ShaderStage::MipMapped, "loaded.tga")); });
    worker.join();
    // An unchanged count means building the user and loading its texture made no GL calls on the
    // worker.
    EXPECT_EQ(d3d7::testing::GetOffThreadGlCalls(), offThread);
    ASSERT_NE(user, nullptr);
    // The texture is still usable when drawn on the main thread: 255, 0.502 x 255 = 128, 0.
    EXPECT_TRUE(Near(DrawUser(user), Rgb{255, 128, 0})) << Describe(At(0.0f, 0.0f));
}

} // namespace
