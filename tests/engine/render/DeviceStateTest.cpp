/*
 * Checks, through the device's own getters, that the Direct3D 7 render system turns engine blend
 * factors, filters, address and cull modes, matrices, ambient colour and material into the
 * device's values. Each test builds the smallest mode with CreateSmall, or sets a machine and then
 * calls CreateSmallOnMachine, so the log starts empty and error counts begin at zero. Draw tests
 * read d3d7::testing's record of the last draw and its draw counter. Failure tests use FailCall to
 * make a named device call fail, then count the errors that were logged. The default states are
 * checked again on the device that a reset makes.
 */
#include "engine/core/Error.h"
#include "engine/render/Image.h"
#include "platform/d3d7/DeviceTypes.h"
#include "platform/d3d7/IDirect3DDevice7.h"
#include "platform/d3d7/Results.h"
#include "tests/engine/render/DrawFixture.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace OrvaneEngine;
using corvellan::test::Mesh;

namespace
{

// Adds readers for the device's current render, stage and transform state, so each test sets a
// value through the render system and then compares what the device holds.
class DeviceStateTest : public corvellan::test::DrawFixture
{
protected:
    std::uint32_t RenderState(std::uint32_t state)
    {
        // Preset so the helper returns a fixed value even when GetRenderState writes nothing; the
        // failed EXPECT_EQ then names the state.
        std::uint32_t value = 0xDEADBEEFu;
        EXPECT_EQ(renderSystem->d3dDevice->GetRenderState(state, &value), d3d7::D3D_OK) << state;
        return value;
    }

    std::uint32_t StageState(std::uint32_t stage, std::uint32_t state)
    {
        std::uint32_t value = 0xDEADBEEFu;
        EXPECT_EQ(renderSystem->d3dDevice->GetTextureStageState(stage, state, &value), d3d7::D3D_OK) << state;
        return value;
    }

    d3d7::D3DMATRIX Transform(std::uint32_t state)
    {
        d3d7::D3DMATRIX matrix;
        EXPECT_EQ(renderSystem->d3dDevice->GetTransform(state, &matrix), d3d7::D3D_OK);
        return matrix;
    }

    // Elements 1 to 16 in storage order, all different, so a moved or negated element shows up at
    // its own index.
    static Matrix4 Counting()
    {
        Matrix4 matrix;
        for (int i = 0; i < 16; ++i)
            matrix.m[i] = static_cast<float>(i + 1);
        return matrix;
    }

    // A list or strip over a buffer of n vertices with the given indices.
    Mesh Indexed(std::uint32_t vertexCount, const std::vector<std::uint32_t>& indices, bool colored = false)
    {
        Mesh mesh;
        // colored picks the vertex layout; the vertex contents are never written here, and the
        // state and count tests do not read them.
        mesh.vertices = renderSystem->CreateVertexBuffer(0, colored, vertexCount);
        mesh.indices = renderSystem->CreateIndexBuffer(0, static_cast<std::uint32_t>(indices.size()));
        mesh.indices->SetIndices(0, static_cast<std::uint32_t>(indices.size()), indices.data());
        return mesh;
    }

    // Counts level-2 log entries holding part, using D3D7Fixture's CountEntries; the tests read
    // failed device calls and skipped draws at this level.
    std::size_t Errors(const std::string& part) { return CountEntries(2, part); }
};

TEST_F(DeviceStateTest, BlendFactorsMapOntoTheDevicesFactors)
{
    CreateSmall();
    // Indexed by engine factor 0 to 11; factor 11 expects D3DBLEND_ZERO, the same value as factor
    // 0.
    const std::uint32_t expected[] = {
        d3d7::D3DBLEND_ZERO,        d3d7::D3DBLEND_ONE,         d3d7::D3DBLEND_DESTCOLOR,   d3d7::D3DBLEND_INVDESTCOLOR,
        d3d7::D3DBLEND_SRCALPHA,    d3d7::D3DBLEND_INVSRCALPHA, d3d7::D3DBLEND_DESTALPHA,   d3d7::D3DBLEND_INVDESTALPHA,
        d3d7::D3DBLEND_SRCALPHASAT, d3d7::D3DBLEND_SRCCOLOR,    d3d7::D3DBLEND_INVSRCCOLOR, d3d7::D3DBLEND_ZERO};
    for (std::uint32_t factor = 0; factor < 12; ++factor)
    {
        // Each factor is tried first as the source with One as the destination, then as the
        // destination with One as the source.
        renderSystem->SetBlend(factor, BlendOne);
        EXPECT_EQ(RenderState(d3d7::D3DRENDERSTATE_SRCBLEND), expected[factor]) << factor;
        // Factor 8 expects the saturated source alpha, which only a source may use, so the
        // destination round sends BlendZero in its place and expects D3DBLEND_ZERO.
        renderSystem->SetBlend(BlendOne, factor == 8 ? BlendZero : factor);
        EXPECT_EQ(RenderState(d3d7::D3DRENDERSTATE_DESTBLEND), factor == 8 ? d3d7::D3DBLEND_ZERO : expected[factor]);
    }
    // None of the 24 calls above logged an error.
    EXPECT_TRUE(Entries(2).empty());
    // GL saturates the source alpha only as a source factor: the device refuses it.
    renderSystem->SetBlend(BlendOne, BlendSrcAlphaSat);
    // UpdateBlend reports the refused factor once, under its own context.
    EXPECT_EQ(Errors("Direct3D Subsystem (RenderSystem_D3D7::UpdateBlend): "), 1u);
    // The refused factor is not sent: the destination keeps D3DBLEND_ZERO from the loop's last
    // round, factor 11.
    EXPECT_EQ(RenderState(d3d7::D3DRENDERSTATE_DESTBLEND), d3d7::D3DBLEND_ZERO);
}

TEST_F(DeviceStateTest, FiltersFollowTheTableAndTheAnisotropySetting)
{
    // Every device on the first adapter reports an anisotropy limit of 4; the machine must be set
    // before the render system is created.
    d3d7::MachineDescription machine = MachineOnDesktop(1024, 768);
    for (d3d7::DeviceDescription& device : machine.adapters[0].devices)
        device.maxAnisotropy = 4;
    d3d7::testing::SetMachine(machine);
    CreateSmallOnMachine();
    // maxAnisotropy is the render system's own limit after creation; below 4, the second row's
    // anisotropic filters could not be expected.
    if (renderSystem->maxAnisotropy < 4)
        GTEST_SKIP() << "this GL offers no anisotropic filtering";
    const struct
    {
        std::uint32_t anisotropy;
        std::uint32_t filter;
        std::uint32_t magnify;
        std::uint32_t minify;
        std::uint32_t mip;
    } rows[] = {
        {1, TextureFilterTrilinear, d3d7::D3DTFG_LINEAR, d3d7::D3DTFN_LINEAR, d3d7::D3DTFP_LINEAR},
        {4, TextureFilterTrilinear, d3d7::D3DTFG_ANISOTROPIC, d3d7::D3DTFN_ANISOTROPIC, d3d7::D3DTFP_LINEAR},
        {16, TextureFilterBilinear, d3d7::D3DTFG_LINEAR, d3d7::D3DTFN_LINEAR, d3d7::D3DTFP_NONE},
        {1, TextureFilterPoint, d3d7::D3DTFG_POINT, d3d7::D3DTFN_POINT, d3d7::D3DTFP_NONE},
        // Not a filter: the device keeps what it had.
        {1, 3, d3d7::D3DTFG_POINT, d3d7::D3DTFN_POINT, d3d7::D3DTFP_NONE},
    };
    for (const auto& row : rows)
    {
        // Each row sets the configured anisotropy, and Refresh takes it up before the filter is
        // set, which is the order the comment below asks for.
        config.textureAnisotropy = row.anisotropy;
        renderSystem->Refresh();
        // A filter is sent when it changes; a model sets it after the anisotropy was chosen.
        renderSystem->forceStates = true;
        renderSystem->SetTextureFilter(1, row.filter);
        renderSystem->forceStates = false;
        EXPECT_EQ(StageState(1, d3d7::D3DTSS_MAGFILTER), row.magnify) << row.anisotropy << " " << row.filter;
        EXPECT_EQ(StageState(1, d3d7::D3DTSS_MINFILTER), row.minify) << row.anisotropy << " " << row.filter;
        EXPECT_EQ(StageState(1, d3d7::D3DTSS_MIPFILTER), row.mip) << row.anisotropy << " " << row.filter;
        // The device limit caps the setting: the row asking for 16 expects 4, and the rows asking
        // for 1 or 4 get what they asked for.
        EXPECT_EQ(StageState(1, d3d7::D3DTSS_MAXANISOTROPY), std::min(row.anisotropy, 4u));
    }
    // After every row, including the one asking for 16, the configuration holds the last row's 1.
    EXPECT_EQ(config.textureAnisotropy, 1u);
}

TEST_F(DeviceStateTest, AddressAndCullModesMapOntoTheDevicesModes)
{
    CreateSmall();
    // Engine value 0 clamps and turns culling off, 1 and 2 cull clockwise and counter-clockwise
    // faces, and any other value (3 or 7 here) wraps and does not cull.
    const struct
    {
        std::uint32_t engine;
        std::uint32_t address;
        std::uint32_t cull;
    } rows[] = {
        {0, d3d7::D3DTADDRESS_CLAMP, d3d7::D3DCULL_NONE}, {1, d3d7::D3DTADDRESS_WRAP, d3d7::D3DCULL_CW},
        {2, d3d7::D3DTADDRESS_WRAP, d3d7::D3DCULL_CCW},   {3, d3d7::D3DTADDRESS_WRAP, d3d7::D3DCULL_NONE},
        {7, d3d7::D3DTADDRESS_WRAP, d3d7::D3DCULL_NONE},
    };
    for (const auto& row : rows)
    {
        // Stage 0 takes U and stage 1 takes V, so each row also checks that the stage index is
        // passed through.
        renderSystem->SetTextureAdressU(0, row.engine);
        renderSystem->SetTextureAdressV(1, row.engine);
        renderSystem->SetCullMode(row.engine);
        EXPECT_EQ(StageState(0, d3d7::D3DTSS_ADDRESSU), row.address) << row.engine;
        EXPECT_EQ(StageState(1, d3d7::D3DTSS_ADDRESSV), row.address) << row.engine;
        EXPECT_EQ(RenderState(d3d7::D3DRENDERSTATE_CULLMODE), row.cull) << row.engine;
    }
}

TEST_F(DeviceStateTest, MatricesReachTheDeviceInItsLayout)
{
    CreateSmall();
    const Matrix4 counting = Counting();
    renderSystem->SetViewMatrix(counting);
    renderSystem->SetWorldMatrix(counting);
    renderSystem->SetTextureTransform(1, 2.0f, 3.0f, 0.25f, 0.75f);
    const d3d7::D3DMATRIX view = Transform(d3d7::D3DTRANSFORMSTATE_VIEW);
    const d3d7::D3DMATRIX world = Transform(d3d7::D3DTRANSFORMSTATE_WORLD);
    const d3d7::D3DMATRIX texture = Transform(d3d7::D3DTRANSFORMSTATE_TEXTURE0 + 1);
    for (int i = 0; i < 16; ++i)
    {
        // Elements 2, 6, 10 and 14 form the third column; the view matrix arrives with only these
        // negated, which is the z flip DrawFixture describes.
        const bool thirdColumn = i % 4 == 2;
        EXPECT_FLOAT_EQ(view.m[i], thirdColumn ? -counting.m[i] : counting.m[i]) << i;
        // The world matrix arrives transposed: element i comes from counting's element (i % 4) × 4
        // + i / 4, so world.m[1] is counting.m[4], which is 5.
        EXPECT_FLOAT_EQ(world.m[i], counting.m[(i % 4) * 4 + i / 4]) << i;
    }
    // Scales 2 and 3 sit on the diagonal, with offsets 0.25 and 0.75 in the third row (elements 8
    // and 9), where a two-coordinate texture transform takes its translation.
    const float rows[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0.25f, 0.75f, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(texture.m[i], rows[i]) << i;

    // UpdateProjectionMatrix sends the stored projectionMatrix; unlike the view and world
    // matrices, it reaches the device element for element unchanged.
    renderSystem->projectionMatrix = counting;
    renderSystem->UpdateProjectionMatrix();
    const d3d7::D3DMATRIX projection = Transform(d3d7::D3DTRANSFORMSTATE_PROJECTION);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(projection.m[i], counting.m[i]);
}

TEST_F(DeviceStateTest, DefaultStatesAreSetAfterEveryDeviceCreation)
{
    for (const bool stencil : {false, true})
    {
        // The render system is dropped before its window, so each stencil choice gets a fresh
        // device from CreateSmall.
        renderSystem.reset();
        window.reset();
        CreateSmall(32, stencil);
        // Pass 0 checks the newly created device, and pass 1 the device left after Reset.
        for (int pass = 0; pass < 2; ++pass)
        {
            // textureStageCount is read after creation, so every stage the device offers is
            // checked.
            for (std::uint32_t stage = 0; stage < renderSystem->textureStageCount; ++stage)
            {
                EXPECT_EQ(StageState(stage, d3d7::D3DTSS_TEXTURETRANSFORMFLAGS), d3d7::D3DTTFF_COUNT2);
                EXPECT_EQ(StageState(stage, d3d7::D3DTSS_TEXCOORDINDEX), 0u);
                EXPECT_EQ(StageState(stage, d3d7::D3DTSS_COLOROP), d3d7::D3DTOP_MODULATE);
                EXPECT_EQ(StageState(stage, d3d7::D3DTSS_ALPHAARG1), d3d7::D3DTA_TEXTURE);
                EXPECT_EQ(StageState(stage, d3d7::D3DTSS_ALPHAARG2), d3d7::D3DTA_DIFFUSE);
                EXPECT_EQ(StageState(stage, d3d7::D3DTSS_ALPHAOP),
                          stage == 0 ? d3d7::D3DTOP_MODULATE : d3d7::D3DTOP_DISABLE);
                EXPECT_EQ(StageState(stage, d3d7::D3DTSS_MAGFILTER), d3d7::D3DTFG_LINEAR);
                EXPECT_EQ(StageState(stage, d3d7::D3DTSS_ADDRESSU), d3d7::D3DTADDRESS_WRAP);
            }
            EXPECT_EQ(RenderState(d3d7::D3DRENDERSTATE_COLORVERTEX), 1u);
            EXPECT_EQ(RenderState(d3d7::D3DRENDERSTATE_DIFFUSEMATERIALSOURCE), d3d7::D3DMCS_COLOR1);
            EXPECT_EQ(RenderState(d3d7::D3DRENDERSTATE_AMBIENTMATERIALSOURCE), d3d7::D3DMCS_COLOR1);
            EXPECT_EQ(RenderState(d3d7::D3DRENDERSTATE_ZFUNC), d3d7::D3DCMP_LESS);
            // Depth testing starts off; in pass 1 this holds even though SetZ(true) ran before the
            // reset, so the reset device starts from the defaults too.
            EXPECT_EQ(RenderState(d3d7::D3DRENDERSTATE_ZENABLE), 0u);
            EXPECT_EQ(RenderState(d3d7::D3DRENDERSTATE_ZWRITEENABLE), 1u);
            EXPECT_EQ(RenderState(d3d7::D3DRENDERSTATE_LIGHTING), 0u);
            EXPECT_EQ(RenderState(d3d7::D3DRENDERSTATE_CULLMODE), d3d7::D3DCULL_NONE);
            // The device's own start values unless a stencil buffer came with the depth buffer.
            EXPECT_EQ(RenderState(d3d7::D3DRENDERSTATE_STENCILFUNC),
                      stencil ? d3d7::D3DCMP_EQUAL : d3d7::D3DCMP_ALWAYS);
            EXPECT_EQ(RenderState(d3d7::D3DRENDERSTATE_STENCILPASS),
                      stencil ? d3d7::D3DSTENCILOP_INCR : d3d7::D3DSTENCILOP_KEEP);
            EXPECT_EQ(RenderState(d3d7::D3DRENDERSTATE_STENCILMASK), 0xFFFFFFFFu);
            d3d7::D3DMATERIAL7 material;
            ASSERT_EQ(renderSystem->d3dDevice->GetMaterial(&material), d3d7::D3D_OK);
            // This 0.6 ambient is the default material that DrawPixelTest's lighting test
            // multiplies by the scene ambient.
            EXPECT_FLOAT_EQ(material.ambient.r, 0.6f);
            EXPECT_FLOAT_EQ(material.diffuse.g, 1.0f);
            EXPECT_FLOAT_EQ(material.emissive.a, 1.0f);
            EXPECT_FLOAT_EQ(material.specular.r, 0.0f);
            // And again on the device a reset makes.
            renderSystem->SetZ(true);
            // CheckVideoMode runs before Reset(3), the order used here to bring up the reset
            // device.
            renderSystem->CheckVideoMode();
            renderSystem->Reset(3);
        }
        // Neither creation nor reset logged an error, for either stencil choice.
        EXPECT_TRUE(Entries(2).empty()) << stencil;
    }
}

TEST_F(DeviceStateTest, DrawsCountTheirIndicesAndVertices)
{
    CreateSmall();
    // Strips need primitives + 2 indices and lists need 3 × primitives: 1 primitive takes 3 either
    // way, while 10 takes 12 as a strip and 30 as a list.
    const struct
    {
        bool strip;
        std::uint32_t primitives;
        std::uint32_t indexCount;
    } rows[] = {{true, 1, 3}, {false, 1, 3}, {true, 10, 12}, {false, 10, 30}};
    for (const auto& row : rows)
    {
        std::vector<std::uint32_t> indices(30);
        std::iota(indices.begin(), indices.end(), 0u);
        // row.strip is also passed as colored, so strip rows use the coloured layout and list rows
        // the plain one; the fvf check tells the two apart.
        Mesh mesh = Indexed(30, indices, row.strip);
        renderSystem->DrawIndexedPrimitive(row.strip, mesh.indices.get(), mesh.vertices.get(), row.primitives);
        const d3d7::testing::DrawRecord last = d3d7::testing::GetLastDraw();
        EXPECT_EQ(last.primitiveType, row.strip ? d3d7::D3DPT_TRIANGLESTRIP : d3d7::D3DPT_TRIANGLELIST);
        EXPECT_EQ(last.indexCount, row.indexCount);
        EXPECT_EQ(last.vertexCount, 30u);
        EXPECT_EQ(last.fvf, row.strip ? 0x152u : 0x112u);
        // A 30-index buffer draws with 2-byte indices.
        EXPECT_EQ(last.indexSize, 2u);
    }

    // Indices 5, 7, 9: the largest used index + 1.
    Mesh sparse = Indexed(10, {5, 7, 9});
    renderSystem->DrawIndexedPrimitive(false, sparse.indices.get(), sparse.vertices.get(), 1);
    EXPECT_EQ(d3d7::testing::GetLastDraw().vertexCount, 10u);
    EXPECT_TRUE(Entries(2).empty());
}

TEST_F(DeviceStateTest, LargeIndexBuffersDrawWithTheirOwnIndexSize)
{
    CreateSmall();
    // 70,000 indices: the last triangle uses vertices beyond 65,535.
    std::vector<std::uint32_t> indices(70000);
    std::iota(indices.begin(), indices.end(), 0u);
    Mesh mesh = Indexed(70000, indices, true);
    // 70,000 indices do not fit in 16 bits, so the index buffer takes 32-bit storage.
    ASSERT_TRUE(mesh.indices->Is32Bit());
    // Only the last triangle is visible; cut to 16 bits its indices would name 4460 to 4462.
    ColoredVertex* vertices = mesh.vertices->LockColoredVertices(0, 70000);
    // Every vertex sits on one point behind the others, so every triangle except the last has no
    // area and covers no pixel.
    for (std::uint32_t i = 0; i < 70000; ++i)
        vertices[i].position = Vector3(0.0f, 0.0f, 5.0f);
    // The last of the 23,333 triangles, indices 69,996 to 69,998, spans (-1, -1), (3, -1) and (-1,
    // 3) and so covers the whole clip square.
    vertices[69996] = ColoredVertex{Vector3(-1.0f, -1.0f, -0.5f), Vector3(0, 0, 1), 0xFFFF0000u, 0, 0};
    vertices[69997] = ColoredVertex{Vector3(3.0f, -1.0f, -0.5f), Vector3(0, 0, 1), 0xFFFF0000u, 0, 0};
    vertices[69998] = ColoredVertex{Vector3(-1.0f, 3.0f, -0.5f), Vector3(0, 0, 1), 0xFFFF0000u, 0, 0};
    mesh.vertices->Unlock();
    renderSystem->BeginScene();
    renderSystem->DrawIndexedPrimitive(false, mesh.indices.get(), mesh.vertices.get(), 70000 / 3);
    renderSystem->EndScene();
    Grab();
    // 4-byte indices and all 70,000 vertices reach the device, and the red centre shows that the
    // high indices arrived uncut.
    EXPECT_EQ(d3d7::testing::GetLastDraw().indexSize, 4u);
    EXPECT_EQ(d3d7::testing::GetLastDraw().vertexCount, 70000u);
    EXPECT_TRUE(corvellan::test::Near(At(0.0f, 0.0f), corvellan::test::Rgb{255, 0, 0}));
}

TEST_F(DeviceStateTest, DrawsBeyondTheBuffersAreSkippedWithOneErrorPerBuffer)
{
    CreateSmall();
    const std::string text = "RenderSystem_D3D7::DrawIndexedPrimitive: skipped a draw";
    // An index past the four vertices, as a damaged file could hold.
    Mesh beyond = Indexed(4, {0, 1, 9});
    // The draw counter is read first, so a skipped draw shows as no change in it.
    const std::uint32_t before = d3d7::testing::GetLastDraw().draws;
    // Three frames drawing the same bad buffer log only one error.
    for (int frame = 0; frame < 3; ++frame)
        renderSystem->DrawIndexedPrimitive(false, beyond.indices.get(), beyond.vertices.get(), 1);
    EXPECT_EQ(Errors(text), 1u);
    EXPECT_EQ(d3d7::testing::GetLastDraw().draws, before);

    // More primitives than the used indices hold.
    Mesh short_ = Indexed(4, {0, 1, 2});
    // A list of 2 needs 6 indices and a strip of 2 needs 4; the buffer holds 3, so both draws are
    // skipped.
    renderSystem->DrawIndexedPrimitive(false, short_.indices.get(), short_.vertices.get(), 2);
    renderSystem->DrawIndexedPrimitive(true, short_.indices.get(), short_.vertices.get(), 2);
    // The two skipped draws of the second buffer add one error between them, one per buffer.
    EXPECT_EQ(Errors(text), 2u);
    EXPECT_EQ(d3d7::testing::GetLastDraw().draws, before);

    // Nothing to draw is no error.
    short_.indices->SetIndexCount(0);
    // With the index count at 0, neither 0 nor 1 primitives logs an error.
    renderSystem->DrawIndexedPrimitive(false, short_.indices.get(), short_.vertices.get(), 0);
    renderSystem->DrawIndexedPrimitive(false, short_.indices.get(), short_.vertices.get(), 1);
    EXPECT_EQ(Errors(text), 2u);
}

TEST_F(DeviceStateTest, AmbientColourAndMaterialReachTheDevice)
{
    CreateSmall();
    // Components are clamped to 0..1 before packing: red 1.5 gives 0xFF, green -0.2 gives 0x00,
    // blue 0.5 gives 0x7F, and alpha 1 gives 0xFF.
    renderSystem->SetAmbientColor(Color(1.5f, -0.2f, 0.5f, 1.0f));
    EXPECT_EQ(RenderState(d3d7::D3DRENDERSTATE_AMBIENT), 0xFFFF007Fu);
    // The arguments fill ambient, diffuse, a third colour that is not checked, and emissive, in
    // that order, then the power.
    renderSystem->SetMaterial(Color(0.6f, 0.5f, 0.4f, 1.0f), Color(0.1f, 0.2f, 0.3f, 0.4f),
                              Color(0.0f, 0.0f, 0.0f, 0.0f), Color(0.7f, 0.8f, 0.9f, 1.0f), 12.0f);
    d3d7::D3DMATERIAL7 material;
    ASSERT_EQ(renderSystem->d3dDevice->GetMaterial(&material), d3d7::D3D_OK);
    EXPECT_FLOAT_EQ(material.ambient.g, 0.5f);
    EXPECT_FLOAT_EQ(material.diffuse.a, 0.4f);
    EXPECT_FLOAT_EQ(material.emissive.b, 0.9f);
    EXPECT_FLOAT_EQ(material.power, 12.0f);
}

TEST_F(DeviceStateTest, FailedDeviceCallsAreReportedWithTheSlotsName)
{
    CreateSmall();
    // Each row makes one device call fail with DDERR_GENERIC and runs a setter that sends that
    // call; the error must name the Update method, or SetMaterial, that made it.
    const struct
    {
        const char* operation;
        void (*set)(RenderSystem&);
        const char* context;
    } rows[] = {
        {"SetRenderState", [](RenderSystem& rs) { rs.SetZWrite(false); }, "RenderSystem_D3D7::UpdateZWrite"},
        {"SetTransform", [](RenderSystem& rs) { rs.SetWorldMatrix(Counting()); },
         "RenderSystem_D3D7::UpdateWorldMatrix"},
        {"SetTextureStageState", [](RenderSystem& rs) { rs.SetTextureAdressU(0, 0); },
         "RenderSystem_D3D7::UpdateTextureAdressU"},
        {"SetTexture",
         [](RenderSystem& rs) {
             // Forcing states makes the slot be sent even if it already holds null, so the failing
             // SetTexture is reached.
             rs.forceStates = true;
             rs.SetTexture(0, nullptr);
             rs.forceStates = false;
         },
         "RenderSystem_D3D7::UpdateTexture"},
        {"SetMaterial",
         [](RenderSystem& rs) {
             rs.SetMaterial(Color(0, 0, 0, 0), Color(0, 0, 0, 0), Color(0, 0, 0, 0), Color(0, 0, 0, 0), 0);
         },
         "RenderSystem_D3D7::SetMaterial"},
    };
    for (const auto& row : rows)
    {
        // Cleared for each row, so each count covers only that row's setter.
        log.ClearMessages();
        d3d7::testing::FailCall(row.operation, d3d7::DDERR_GENERIC);
        row.set(*renderSystem);
        EXPECT_EQ(Errors(std::string("Direct3D Subsystem (") + row.context + "): "), 1u) << row.context;
    }
}

TEST_F(DeviceStateTest, ACaptureWithoutItsTemporarySurfaceThrows)
{
    CreateSmall();
    // Live surfaces are counted first, to show that the failed captures leave no surface behind.
    const std::int32_t surfaces = d3d7::testing::GetLiveObjectCount(d3d7::testing::ObjectKind::Surface);
    for (const char* operation : {"CreateSurface", "Lock"})
    {
        // A failure in either the creation or the lock of the temporary surface gives the same
        // error.
        d3d7::testing::FailCall(operation, d3d7::DDERR_OUTOFMEMORY);
        Image image;
        try
        {
            renderSystem->CaptureScreen(image);
            // Reached only if CaptureScreen returned without throwing.
            ADD_FAILURE() << operation;
        }
        catch (const Error& error)
        {
            EXPECT_EQ(error.GetText(), "Error creating temporary surface!");
        }
        // The image was already made at the mode's size.
        EXPECT_EQ(image.GetWidth(), ScreenWidth);
        EXPECT_EQ(image.GetHeight(), ScreenHeight);
    }
    EXPECT_EQ(d3d7::testing::GetLiveObjectCount(d3d7::testing::ObjectKind::Surface), surfaces);
}

} // namespace
