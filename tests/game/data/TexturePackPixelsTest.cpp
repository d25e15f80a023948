/*
 * Draws the pieces of a cut puzzle through the D3D7 render system and compares the back buffer
 * with the decoded picture pixel by pixel. It also checks that the loading worker makes no
 * off-thread graphics call, and how texture names and coordinates are looked up. The fixture
 * writes and loads puzzle folders through PuzzleFolderFixture. Its Frame runs one engine update
 * and frame, then copies the back buffer into `back`, which the tests read with Pixel().
 */
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/VertexBuffer.h"
#include "engine/render/d3d7/RenderSystem_D3D7.h"
#include "framework/screens/GUILoadingWindowBase.h"
#include "game/data/TexturePack.h"
#include "platform/d3d7/testing/D3D7Hooks.h"
#include "tests/game/data/PuzzleFolderFixture.h"
#include "tests/support/engine/BackBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace Mirabel::test
{
namespace
{

using OrvaneEngine::GUIWindow;
using OrvaneEngine::Image;
using OrvaneEngine::Vector2;

// An 800 x 600 window whose GUI has the same virtual screen, so one virtual
// unit is one pixel and a window drawn at its piece's size shows the piece's
// texels one to one.
class TexturePackPixelsTest : public PuzzleFolderFixture
{
protected:
    void SetUp() override
    {
        // The hooks are reset before Start, so call counts and state from an earlier test never
        // reach this one.
        d3d7::testing::ResetAll();
        settings.videoMode = "800x600x32";
        settings.fullscreen = false;
        Start();
        ASSERT_NE(engine->guiManager, nullptr);
        // With the GUI's virtual screen equal to the 800 x 600 window, window sizes and positions
        // are pixels.
        engine->guiManager->SetScreenSize(800.0f, 600.0f);
        // A black clear colour is what every pixel no window covers must read.
        engine->renderSystem->clearColor = OrvaneEngine::Color{0.0f, 0.0f, 0.0f, 1.0f};
    }

    void TearDown() override
    {
        Stop();
        d3d7::testing::ResetAll();
    }

    void Frame()
    {
        engine->Update();
        engine->Frame(0);
        // Read returns an error text, empty when the back buffer was read.
        ASSERT_EQ(back.Read(static_cast<OrvaneEngine::RenderSystem_D3D7&>(*engine->renderSystem)), "");
    }

    corvellan::test::BackBuffer back;
};

// Each piece is drawn apart from the others over black: its opaque pixels
// show the picture, its cut and the rest of its rectangle stay black. Wrong
// texture coordinates, a flipped row order, a piece from the wrong place on
// the page or a neighbour's pixels all show.
TEST_F(TexturePackPixelsTest, AWindowDrawnAtItsPiecesSizeShowsExactlyThePiece)
{
    Image picture;
    Photo(picture);
    content::PuzzleCutOptions options = SmallPuzzle();
    // With rampWidth 0, the loop below expects every pixel with a nonzero edge value to read as
    // black.
    options.rampWidth = 0;
    const content::PuzzleFileRecord record = WriteCut("small", picture, options);
    Image decoded;
    Decoded("small", decoded);
    const std::unique_ptr<GameLogicData> data = Load("small");

    std::vector<GUIWindow*> windows;
    for (std::size_t i = 0; i < record.pieces.size(); ++i)
    {
        const content::PuzzleFilePiece& piece = record.pieces[i];
        // Odd-indexed pieces are coloured windows, so both vertex layouts are drawn and checked.
        const std::uint32_t flags = GUIWindow::FlagShown | (i % 2 ? GUIWindow::FlagColored : 0);
        // Windows sit in a grid three across, 220 apart, with rows 250 apart from (40, 60), far
        // enough that no two pieces overlap.
        windows.push_back(data->texturePack->GetTexture(
            data->pieces[i].textureName, flags,
            Vector2(static_cast<float>(40 + 220 * (i % 3)), static_cast<float>(60 + 250 * (i / 3))),
            Vector2(static_cast<float>(piece.width), static_cast<float>(piece.height)), nullptr));
    }
    Frame();

    for (std::size_t i = 0; i < record.pieces.size(); ++i)
    {
        const content::PuzzleFilePiece& piece = record.pieces[i];
        const auto left = static_cast<std::int32_t>(40 + 220 * (i % 3));
        const auto bottom = static_cast<std::int32_t>(60 + 250 * (i / 3));
        std::size_t wrong = 0;
        std::string first;
        std::size_t shown = 0;
        // One pixel of black around the rectangle too.
        for (std::int32_t r = -1; r <= piece.height; ++r)
        {
            for (std::int32_t c = -1; c <= piece.width; ++c)
            {
                const bool inside = r >= 0 && c >= 0 && r < piece.height && c < piece.width;
                corvellan::test::Rgb expected{0, 0, 0};
                // A pixel shows the picture only if it is inside the rectangle, in the mask, and
                // has edge value 0. The edge map is indexed with the picture's width of 160.
                if (inside && piece.mask[static_cast<std::size_t>(r * piece.width + c)] &&
                    record.edges[static_cast<std::size_t>(piece.y + r) * 160 + static_cast<std::size_t>(piece.x + c)] ==
                        0)
                {
                    const std::uint8_t* d =
                        decoded.GetPixels() +
                        (static_cast<std::size_t>(piece.y + r) * 160 + static_cast<std::size_t>(piece.x + c)) * 3;
                    expected = {d[0], d[1], d[2]};
                    ++shown;
                }
                const corvellan::test::Rgb pixel =
                    back.Pixel(static_cast<std::uint32_t>(left + c), static_cast<std::uint32_t>(599 - (bottom + r)));
                // A tolerance of 3 per channel is allowed, and only the first wrong pixel is
                // described.
                if (!corvellan::test::Near(pixel, expected, 3) && wrong++ == 0)
                    first = std::to_string(c) + "," + std::to_string(r) + " is " + corvellan::test::Describe(pixel) +
                            ", not " + corvellan::test::Describe(expected);
            }
        }
        EXPECT_EQ(wrong, 0u) << "piece " << i << ": " << first;
        // More than half the rectangle must show the picture, so a piece drawn all black cannot
        // pass.
        EXPECT_GT(shown, static_cast<std::size_t>(piece.width * piece.height) / 2) << "piece " << i;
    }
    for (GUIWindow* window : windows)
        engine->guiManager->ReleaseWindow(window);
}

// The loading worker loads while the main thread presents; it makes no GL
// call, and what it made draws on the next frame.
TEST_F(TexturePackPixelsTest, LoadingOnTheWorkerMakesNoGlCallAndTheLevelDrawsAfterwards)
{
    Image picture;
    Photo(picture);
    const content::PuzzleFileRecord record = WriteCut("small", picture, SmallPuzzle());
    // The first frame comes before the baseline, so start-up drawing is not counted against the
    // worker.
    Frame();
    const std::uint32_t offThread = d3d7::testing::GetOffThreadGlCalls();
    // MakeData builds the level data without loading it, so all the loading happens in RunLoading
    // below.
    std::unique_ptr<GameLogicData> data = MakeData("small");

    GameFramework::GUILoadingWindowBase loading(&*engine);
    loading.Show(data.get());
    loading.RunLoading();
    ASSERT_TRUE(loading.IsDone());
    // The off-thread call count must not move while the worker loads.
    EXPECT_EQ(d3d7::testing::GetOffThreadGlCalls(), offThread);

    const content::PuzzleFilePiece& piece = record.pieces[0];
    GUIWindow* window = data->texturePack->GetTexture(
        data->pieces[0].textureName, GUIWindow::FlagShown, Vector2(100.0f, 100.0f),
        Vector2(static_cast<float>(piece.width), static_cast<float>(piece.height)), nullptr);
    Frame();
    std::size_t lit = 0;
    for (std::int32_t r = 0; r < piece.height; ++r)
        for (std::int32_t c = 0; c < piece.width; ++c)
            lit += !corvellan::test::Near(
                back.Pixel(static_cast<std::uint32_t>(100 + c), static_cast<std::uint32_t>(599 - (100 + r))), {0, 0, 0},
                3);
    // A lit pixel is any not near black. More than half lit shows the texture made during loading
    // is usable on the main thread.
    EXPECT_GT(lit, static_cast<std::size_t>(piece.width * piece.height) / 2);
    engine->guiManager->ReleaseWindow(window);
}

TEST_F(TexturePackPixelsTest, NamesAreLowerCasedAndPlainAndColouredWindowsGetTheNarrowedCoordinates)
{
    Image picture;
    Photo(picture);
    WriteCut("small", picture, SmallPuzzle());
    const std::unique_ptr<GameLogicData> data = Load("small");
    // The same name is added twice; the lookups below expect the first entry's coordinates, so the
    // second does not replace it.
    data->texturePack->AddTexture("extra", 0, Vector2(0.25f, 0.125f), Vector2(0.5f, 0.75f));
    data->texturePack->AddTexture("extra", 0, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));

    for (const std::uint32_t flags : {GUIWindow::FlagShown, GUIWindow::FlagShown | GUIWindow::FlagColored})
    {
        // "EXTRA" must find the texture added as "extra".
        GUIWindow* window = data->texturePack->GetTexture("EXTRA", flags, Vector2(0, 0), Vector2(10, 10), nullptr);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->model, nullptr);
        EXPECT_EQ(window->GetShaderUser()->stages[0].diffuseName, "pack_puzzle_elements_0_12_0");
        OrvaneEngine::VertexBuffer& buffer = *window->model->GetVertexBuffer();
        EXPECT_EQ(buffer.IsColored(), (flags & GUIWindow::FlagColored) != 0);
        std::set<float> us;
        std::set<float> vs;
        const std::uint32_t count = buffer.GetVertexCount();
        for (std::uint32_t k = 0; k < count; ++k)
        {
            // Vertices are read with the layout IsColored reports, stepping by the buffer's own
            // stride.
            const std::uint8_t* vertex = buffer.GetData() + std::size_t{k} * buffer.GetStride();
            const float u = buffer.IsColored() ? reinterpret_cast<const OrvaneEngine::ColoredVertex*>(vertex)->u
                                               : reinterpret_cast<const OrvaneEngine::Vertex*>(vertex)->u;
            const float v = buffer.IsColored() ? reinterpret_cast<const OrvaneEngine::ColoredVertex*>(vertex)->v
                                               : reinterpret_cast<const OrvaneEngine::Vertex*>(vertex)->v;
            us.insert(u);
            vs.insert(v);
        }
        // Every vertex's u and v must be one of the narrowed rectangle's edges, never the full 0-1
        // range of the second entry.
        EXPECT_EQ(us, (std::set<float>{0.25f, 0.5f})) << "flags " << flags;
        EXPECT_EQ(vs, (std::set<float>{0.125f, 0.75f})) << "flags " << flags;
        engine->guiManager->ReleaseWindow(window);
    }
}

} // namespace
} // namespace Mirabel::test
