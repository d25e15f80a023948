// The GUI cursor's models and its mapping of real mouse events to the
// virtual screen, over device-free models and a device-free window and input.
#include "engine/gui/GUICursor.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/VertexBuffer.h"
#include "tests/engine/core/InputFixture.h"
#include "tests/support/engine/ModelServices.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace corvellan::test
{
namespace
{
using namespace OrvaneEngine;

// The GUI camera spans an 800 x 600 virtual screen. The window is rebuilt per case, so the mapping
// from client pixels to that screen can be checked at different sizes.
class GUICursorTest : public InputFixture
{
protected:
    void SetUp() override
    {
        InputFixture::SetUp();
        // The fake desktop matches the 1024 x 768 fullscreen window made in
        // MapsMousePixelsToTheVirtualScreen.
        win32::testing::SetDesktopMode(win32::DesktopMode{1024, 768, 32, 60});
        guiCamera = services.cameras.CreateCamera(1);
        // Cursor positions are expressed in this camera's 800 x 600 space.
        guiCamera->width = 800.0f;
        guiCamera->height = 600.0f;
        MakeWindowOf(800, 600, false);
    }

    // Releases the controls before the window, and then MakeAll builds new ones from the options.
    // Every cursor made after this call must take the new window and controls pointers.
    void MakeWindowOf(std::uint32_t width, std::uint32_t height, bool fullscreen)
    {
        controls.reset();
        window.reset();
        WindowOptions options;
        options.width = width;
        options.height = height;
        options.fullscreen = fullscreen;
        MakeAll(options);
    }

    // The mouse moves to the client pixel; one input frame reads it.
    void MoveMouse(std::int32_t x, std::int32_t y)
    {
        // The motion is posted in client pixels to the window's handle. Frame and EndFrame then
        // run one input frame so the controls take up the new position before UpdatePosition reads
        // it.
        ASSERT_TRUE(win32::testing::PushMouseMotion(window->handle, x, y, 0, 0));
        Frame();
        EndFrame();
    }

    // A null source model with a size makes the cursor build its own square model with sides of
    // that size.
    GUICursor Textured(float size)
    {
        return GUICursor(&log, window.get(), &services.models, controls.get(), guiCamera, nullptr, size);
    }

    static std::vector<Vertex> VerticesOf(const Model& model)
    {
        const VertexBuffer* buffer = model.GetVertexBuffer();
        std::vector<Vertex> vertices(buffer->GetVertexCount());
        // Copies the raw vertex bytes, so the buffer must hold exactly GetVertexCount() Vertex
        // records in that layout.
        std::memcpy(vertices.data(), buffer->GetData(), vertices.size() * sizeof(Vertex));
        return vertices;
    }

    static std::vector<std::uint32_t> IndicesOf(const Model& model)
    {
        const IndexBuffer* buffer = model.GetIndexBuffer();
        std::vector<std::uint32_t> indices;
        for (std::uint32_t i = 0; i < buffer->GetIndexCount(); ++i)
        {
            std::uint32_t index = 0;
            // Each index is copied byte by byte into a zeroed 32-bit value. On the little-endian
            // platform, 16-bit and 32-bit index buffers both read out as plain numbers.
            std::memcpy(&index, buffer->GetData() + i * buffer->GetIndexSize(), buffer->GetIndexSize());
            indices.push_back(index);
        }
        return indices;
    }

    ModelServices services;
    Camera* guiCamera = nullptr;
};

TEST_F(GUICursorTest, TheTexturedCursorIsASquareHangingFromTheHotSpot)
{
    const std::uint32_t before = services.models.GetModelCount();
    {
        // The cursor registers one model with the manager while it lives. Leaving the inner scope
        // must bring the count back to before.
        GUICursor cursor = Textured(32.0f);
        const Model* model = cursor.GetModel();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(services.models.GetModelCount(), before + 1);
        EXPECT_EQ(model->GetFlags(), 0x48C11u);
        // A strip of two triangles over four indices in order, with the matching four corners
        // below.
        EXPECT_TRUE(model->IsStrip());
        EXPECT_EQ(model->GetPrimitiveCount(), 2u);
        EXPECT_EQ(model->GetCamera(), guiCamera);
        EXPECT_FLOAT_EQ(model->depth, -30.1f);
        EXPECT_EQ(IndicesOf(*model), (std::vector<std::uint32_t>{0, 1, 2, 3}));

        const struct
        {
            float x, y, u, v;
        } corners[] = {{32, -32, 1, 0}, {32, 0, 1, 1}, {0, -32, 0, 0}, {0, 0, 0, 1}};
        const std::vector<Vertex> vertices = VerticesOf(*model);
        ASSERT_EQ(vertices.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(vertices[i].position.x, corners[i].x);
            EXPECT_FLOAT_EQ(vertices[i].position.y, corners[i].y);
            EXPECT_FLOAT_EQ(vertices[i].position.z, 0.0f);
            EXPECT_FLOAT_EQ(vertices[i].u, corners[i].u);
            EXPECT_FLOAT_EQ(vertices[i].v, corners[i].v);
        }
        Matrix4 identity;
        Matrix4::Identity(identity);
        EXPECT_EQ(model->baseMatrix, identity);
        EXPECT_EQ(model->worldMatrix, identity);
        // A new cursor starts hidden. Render shows it only after visible is set.
        EXPECT_FALSE(cursor.visible);
    }
    EXPECT_EQ(services.models.GetModelCount(), before);
}

TEST_F(GUICursorTest, ACopiedModelIsDrawnAsGuiWithItsOwnMatrixAsBase)
{
    Model* source = services.models.CreateModel(Model::FlagStatic | Model::FlagColored | Model::FlagLit |
                                                    Model::FlagDepthTest | Model::FlagOpaque | Model::FlagVisible,
                                                3, 3, 1);
    Matrix4 translation;
    Matrix4::Translation(translation, Vector3(5.0f, 6.0f, 0.0f));
    // The source's world matrix scales by 2 in x and y and then moves by (5, 6).
    source->worldMatrix = translation.Multiply(Matrix4::MakeScaling(Vector3(2.0f, 2.0f, 1.0f)));
    source->depth = 4.0f;
    const std::uint32_t sourceFlags = source->GetFlags();
    const std::uint32_t before = services.models.GetModelCount();
    {
        GUICursor cursor(&log, window.get(), &services.models, controls.get(), guiCamera, source);
        Model* model = cursor.GetModel();
        ASSERT_NE(model, nullptr);
        ASSERT_NE(model, source);
        EXPECT_EQ(services.models.GetModelCount(), before + 1);
        // The copy keeps only these four flags, whatever the source had. The source's own flags
        // and camera stay untouched.
        EXPECT_EQ(model->GetFlags(),
                  Model::FlagStatic | Model::FlagColored | Model::FlagBlended | Model::FlagFixedDepth);
        EXPECT_EQ(model->GetCamera(), guiCamera);
        EXPECT_FLOAT_EQ(model->depth, -30.1f);
        EXPECT_EQ(model->baseMatrix, source->worldMatrix);
        EXPECT_EQ(source->GetFlags(), sourceFlags);
        EXPECT_NE(source->GetCamera(), guiCamera);

        // The translation acts after the base: a point of the model lands at
        // base(p) + position.
        cursor.position = Vector2(100.0f, 50.0f);
        cursor.Render();
        // For the point (1, 1, 0), the base scales to (2, 2), moves to (7, 8), and the cursor
        // position (100, 50) then gives (107, 58).
        const Vector3 placed = model->worldMatrix.TransformPoint(Vector3(1.0f, 1.0f, 0.0f));
        EXPECT_FLOAT_EQ(placed.x, 2.0f + 5.0f + 100.0f);
        EXPECT_FLOAT_EQ(placed.y, 2.0f + 6.0f + 50.0f);
        EXPECT_EQ(model->baseMatrix, source->worldMatrix);
    }
    EXPECT_EQ(services.models.GetModelCount(), before);
}

TEST_F(GUICursorTest, RenderPlacesTheModelAtThePositionAndFollowsVisible)
{
    GUICursor cursor = Textured(16.0f);
    Model* model = cursor.GetModel();
    const struct
    {
        bool visible;
        float x, y;
    } frames[] = {{false, 0, 0}, {true, 10, 20}, {true, 799, 0}, {false, 400, 300}, {true, 0.5f, 599}};
    for (const auto& frame : frames)
    {
        // The frames include edges and a fractional x of 0.5. Each must come through as an exact
        // translation, with no rounding or clamping.
        SCOPED_TRACE(::testing::Message() << frame.visible << " at " << frame.x << ", " << frame.y);
        cursor.visible = frame.visible;
        cursor.position = Vector2(frame.x, frame.y);
        cursor.Render();
        EXPECT_EQ((model->GetFlags() & Model::FlagVisible) != 0, frame.visible);
        // Only the visible bit follows cursor.visible. All other flag bits stay fixed from frame
        // to frame.
        EXPECT_EQ(model->GetFlags() & ~Model::FlagVisible, 0x08C11u);
        Matrix4 expected;
        Matrix4::Translation(expected, Vector3(frame.x, frame.y, 0.0f));
        EXPECT_EQ(model->worldMatrix, expected);
    }
}

TEST_F(GUICursorTest, ACursorWithoutModelStillFollowsTheMouse)
{
    const std::uint32_t before = services.models.GetModelCount();
    GUICursor cursor(&log, window.get(), &services.models, controls.get(), guiCamera, nullptr);
    // Without a source model and without a size, no model is created, and Render has nothing to
    // place.
    EXPECT_EQ(cursor.GetModel(), nullptr);
    EXPECT_EQ(services.models.GetModelCount(), before);
    cursor.visible = true;
    MoveMouse(400, 299);
    cursor.UpdatePosition();
    cursor.Render();
    // The y axis flips: mouse row 299 in a 600-high client area maps to 599 - 299 = 300.
    EXPECT_FLOAT_EQ(cursor.position.x, 400.0f);
    EXPECT_FLOAT_EQ(cursor.position.y, 300.0f);
}

TEST_F(GUICursorTest, MapsMousePixelsToTheVirtualScreen)
{
    const struct
    {
        std::uint32_t windowWidth, windowHeight;
        bool fullscreen;
        std::int32_t mouseX, mouseY;
        // Traced from the rows: x = mouseX * 800 / windowWidth and y = (windowHeight - 1 - mouseY)
        // * 600 / windowHeight. For 1024 x 768 and the mouse at (512, 384), x = 400 and y = 383 *
        // 600 / 768 = 299.21875.
        float x, y;
    } cases[] = {
        {800, 600, false, 0, 0, 0.0f, 599.0f},
        {800, 600, false, 799, 599, 799.0f, 0.0f},
        {800, 600, false, 400, 300, 400.0f, 299.0f},
        // A larger window still spans the 800 x 600 virtual screen.
        {1024, 768, true, 512, 384, 400.0f, 299.21875f},
        {1024, 768, true, 0, 767, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << c.windowWidth << "x" << c.windowHeight << " mouse " << c.mouseX << ", " << c.mouseY);
        MakeWindowOf(c.windowWidth, c.windowHeight, c.fullscreen);
        ASSERT_EQ(window->width, c.windowWidth);
        ASSERT_EQ(window->height, c.windowHeight);
        // A cursor is made per case because MakeWindowOf replaced the window and controls the
        // previous one pointed at.
        GUICursor cursor(&log, window.get(), &services.models, controls.get(), guiCamera, nullptr);
        MoveMouse(c.mouseX, c.mouseY);
        cursor.UpdatePosition();
        EXPECT_FLOAT_EQ(cursor.position.x, c.x);
        EXPECT_FLOAT_EQ(cursor.position.y, c.y);
    }
}

TEST_F(GUICursorTest, AWindowWithoutClientAreaKeepsTheLastPosition)
{
    const struct
    {
        std::uint32_t width, height;
    } emptyAreas[] = {{0, 600}, {800, 0}, {0, 0}};
    for (const auto& area : emptyAreas)
    {
        SCOPED_TRACE(::testing::Message() << area.width << "x" << area.height);
        GUICursor cursor = Textured(16.0f);
        MoveMouse(200, 149);
        cursor.UpdatePosition();
        ASSERT_FLOAT_EQ(cursor.position.x, 200.0f);
        // The mouse at (200, 149) in the 800 x 600 client area maps to (200, 599 - 149 = 450).
        ASSERT_FLOAT_EQ(cursor.position.y, 450.0f);

        // With either side zero, UpdatePosition keeps the last position instead of scaling by that
        // side. This holds even for a mouse at the origin.
        window->width = area.width;
        window->height = area.height;
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{300, 100}})
        {
            MoveMouse(x, y);
            cursor.UpdatePosition();
            EXPECT_FLOAT_EQ(cursor.position.x, 200.0f);
            EXPECT_FLOAT_EQ(cursor.position.y, 450.0f);
        }
        cursor.visible = true;
        // Render still places the model at the kept position (200, 450).
        cursor.Render();
        const Vector3 placed = cursor.GetModel()->worldMatrix.TransformPoint(Vector3(0.0f, 0.0f, 0.0f));
        EXPECT_FLOAT_EQ(placed.x, 200.0f);
        EXPECT_FLOAT_EQ(placed.y, 450.0f);

        // Once the size is back, mapping resumes: (300, 100) maps to (300, 599 - 100 = 499).
        window->width = 800;
        window->height = 600;
        MoveMouse(300, 100);
        cursor.UpdatePosition();
        EXPECT_FLOAT_EQ(cursor.position.x, 300.0f);
        EXPECT_FLOAT_EQ(cursor.position.y, 499.0f);
    }
}

} // namespace
} // namespace corvellan::test
