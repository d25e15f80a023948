/*
 * Tests sprite groups made through the fixture's group manager. Each group owns a model whose
 * vertex buffer holds four coloured corners per sprite and whose index buffer holds six indices
 * per sprite. Construction writes the indices and texture coordinates once. AddSprite and
 * RemoveSprite share a stack of free indices. Update writes camera-facing corners, sorts and
 * colour-modulates them, and sets the index count to the sprites drawn. Cloning, very large pools,
 * and the manager's update and delete of registered groups only are tested too.
 */
#include "tests/engine/render/ParticleFixture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace OrvaneEngine::particle_test
{
namespace
{

class SpriteGroupTest : public ParticleFixture
{
protected:
    // Creates a group of count sprites with an empty shader descriptor, facing the fixture's
    // camera.
    SpriteGroup* Group(std::uint32_t count) { return groups.CreateSpriteGroup(count, ShaderDescriptor(0), &camera); }

    static void ExpectNear(const Vector3& actual, const Vector3& expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-5f);
        EXPECT_NEAR(actual.y, expected.y, 1e-5f);
        EXPECT_NEAR(actual.z, expected.z, 1e-5f);
    }

    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
};

TEST_F(SpriteGroupTest, ConstructionWritesIndicesAndTextureCoordinatesOnce)
{
    const std::uint32_t modelsBefore = models.GetModelCount();
    SpriteGroup* group = Group(4);
    // Each group adds exactly one model.
    EXPECT_EQ(models.GetModelCount(), modelsBefore + 1);
    Model* model = group->GetModel();
    EXPECT_EQ(model->GetFlags(), 0x2C84A9u);
    EXPECT_EQ(model->GetCamera(), &camera);
    ASSERT_EQ(model->GetVertexBuffer()->GetVertexCount(), 16u);
    EXPECT_TRUE(model->GetVertexBuffer()->IsColored());
    const IndexBuffer& indices = *model->GetIndexBuffer();
    // Six indices for each of the four sprites, as 16-bit values for a pool this small.
    ASSERT_EQ(indices.GetCapacity(), 24u);
    EXPECT_FALSE(indices.Is32Bit());
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        // Two triangles per quad share corners 1 and 2: sprite 2 gets 8, 9, 10, 10, 9, 11.
        const std::uint32_t expected[6] = {4 * i, 4 * i + 1, 4 * i + 2, 4 * i + 2, 4 * i + 1, 4 * i + 3};
        for (std::uint32_t j = 0; j < 6; ++j)
            EXPECT_EQ(IndexAt(indices, 6 * i + j), expected[j]);
        const ColoredVertex* quad = Vertices(*group) + 4 * i;
        const float uv[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        for (std::uint32_t corner = 0; corner < 4; ++corner)
        {
            EXPECT_EQ(quad[corner].u, uv[corner][0]);
            EXPECT_EQ(quad[corner].v, uv[corner][1]);
        }
    }
    // At construction every sprite is free, sorting is on, the colour is white and the group is
    // visible.
    EXPECT_EQ(group->GetFreeCount(), 4u);
    EXPECT_EQ(group->sort, 1);
    EXPECT_FALSE(group->color != white);
    EXPECT_TRUE(group->IsVisible());

    // Without a camera of its own the group faces the default camera.
    SpriteGroup* defaulted = groups.CreateSpriteGroup(1, ShaderDescriptor(0), nullptr);
    EXPECT_EQ(defaulted->GetCamera(), cameraManager.defaultCamera);
}

TEST_F(SpriteGroupTest, SpritesAreHandedOutLastInFirstOutAndNeverTwice)
{
    SpriteGroup* group = Group(4);
    std::vector<std::uint32_t> taken;
    for (int i = 0; i < 4; ++i)
        taken.push_back(group->AddSprite(Vector3(1.0f, 2.0f, 3.0f), 2.0f, white));
    // The free stack starts as 0..3 and pops from the top, so indices come out in reverse.
    EXPECT_EQ(taken, (std::vector<std::uint32_t>{3, 2, 1, 0}));
    const Sprite& sprite = group->GetSprite(1);
    EXPECT_EQ(sprite.free, 0);
    EXPECT_EQ(sprite.size, 2.0f);
    EXPECT_EQ(sprite.angle, 0.0f);
    EXPECT_EQ(sprite.position.y, 2.0f);

    // Full: 0 and nothing changes.
    group->GetSprite(0).size = 9.0f;
    // A full pool returns 0 and writes no sprite: sprite 0 keeps the size set just before.
    EXPECT_EQ(group->AddSprite(Vector3(0.0f, 0.0f, 0.0f), 1.0f, white), 0u);
    EXPECT_EQ(group->GetSprite(0).size, 9.0f);

    // A removed index is pushed back, so the next add returns it.
    group->RemoveSprite(2);
    EXPECT_EQ(group->GetSprite(2).free, 1);
    EXPECT_EQ(group->AddSprite(Vector3(0.0f, 0.0f, 0.0f), 1.0f, white), 2u);

    // Out of range, free already, removed twice: each index once on the stack.
    group->RemoveSprite(7);
    group->RemoveSprite(1);
    group->RemoveSprite(1);
    group->RemoveSprite(3);
    // The out-of-range index and the second removal of 1 were ignored. The stack is 1 then 3, so
    // the adds below pop 3 first.
    EXPECT_EQ(group->GetFreeSprites(), (std::vector<std::uint32_t>{1, 3}));
    EXPECT_EQ(group->AddSprite(Vector3(0.0f, 0.0f, 0.0f), 1.0f, white), 3u);
    EXPECT_EQ(group->AddSprite(Vector3(0.0f, 0.0f, 0.0f), 1.0f, white), 1u);
    EXPECT_EQ(group->GetFreeCount(), 0u);

    // A record beyond the pool is a spare that is never drawn.
    group->GetSprite(4).size = 5.0f;
    EXPECT_EQ(group->GetSprite(4).free, 1);
}

TEST_F(SpriteGroupTest, QuadsFaceTheCameraAndTurnAboutItsDirection)
{
    SpriteGroup* group = Group(2);
    group->Update();
    // With no sprites taken, nothing is drawn and the centre stays at the origin.
    EXPECT_EQ(group->GetModel()->GetIndexBuffer()->GetIndexCount(), 0u);
    ExpectNear(group->centre, Vector3(0.0f, 0.0f, 0.0f));

    const std::uint32_t index = group->AddSprite(Vector3(0.0f, 0.0f, 0.0f), 1.0f, white);
    group->Update();
    EXPECT_EQ(group->GetModel()->GetIndexBuffer()->GetIndexCount(), 6u);
    const ColoredVertex* quad = Vertices(*group);
    // With right along x and up along y, corners are P - R - U, P - R + U, P + R - U and P + R +
    // U, each scaled by size. Size 1 therefore gives corners at plus or minus 1.
    ExpectNear(quad[0].position, Vector3(-1.0f, -1.0f, 0.0f));
    ExpectNear(quad[1].position, Vector3(-1.0f, 1.0f, 0.0f));
    ExpectNear(quad[2].position, Vector3(1.0f, -1.0f, 0.0f));
    ExpectNear(quad[3].position, Vector3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(quad[0].color, 0xFFFFFFFFu);
    // Texture coordinates are written once and left alone.
    EXPECT_EQ(quad[1].v, 1.0f);

    // Other axes: the corners follow R and U, scaled by the size, around the position.
    camera.right = Vector3(0.0f, 0.0f, 1.0f);
    camera.up = Vector3(1.0f, 0.0f, 0.0f);
    camera.direction = Vector3(0.0f, 1.0f, 0.0f);
    group->GetSprite(index).position = Vector3(10.0f, 20.0f, 30.0f);
    group->GetSprite(index).size = 2.0f;
    group->Update();
    // With R along z, U along x and size 2 at (10, 20, 30), corner 0 is P - 2R - 2U = (8, 20, 28).
    ExpectNear(quad[0].position, Vector3(8.0f, 20.0f, 28.0f));
    ExpectNear(quad[1].position, Vector3(12.0f, 20.0f, 28.0f));
    ExpectNear(quad[2].position, Vector3(8.0f, 20.0f, 32.0f));
    ExpectNear(quad[3].position, Vector3(12.0f, 20.0f, 32.0f));
    // With one sprite, the centre is that sprite's position.
    ExpectNear(group->centre, Vector3(10.0f, 20.0f, 30.0f));

    // A quarter turn about D moves every corner onto a neighbouring corner;
    // an angle within the tolerance turns nothing.
    camera.right = Vector3(1.0f, 0.0f, 0.0f);
    camera.up = Vector3(0.0f, 1.0f, 0.0f);
    camera.direction = Vector3(0.0f, 0.0f, 1.0f);
    Sprite& sprite = group->GetSprite(index);
    sprite.position = Vector3(5.0f, 5.0f, 0.0f);
    sprite.size = 1.0f;
    sprite.angle = 0.00005f;
    group->Update();
    // Angle 0.00005 is under the turn tolerance, so corner 0 stays at (5, 5, 0) - (1, 1, 0).
    ExpectNear(quad[0].position, Vector3(4.0f, 4.0f, 0.0f));
    sprite.angle = std::numbers::pi_v<float> / 2.0f;
    group->Update();
    Matrix4 turn;
    Matrix4::RotationAxis(turn, Vector3(0.0f, 0.0f, 1.0f), sprite.angle);
    const Vector3 turned = turn.TransformPoint(Vector3(-1.0f, -1.0f, 0.0f));
    // Whichever way the turn goes, c0 lands on c1 or c2, c3 opposite it.
    EXPECT_TRUE(std::fabs(turned.x + turned.y) < 1e-5f);
    ExpectNear(quad[0].position, Vector3(5.0f + turned.x, 5.0f + turned.y, 0.0f));
    ExpectNear(quad[3].position, Vector3(5.0f - turned.x, 5.0f - turned.y, 0.0f));
    ExpectNear(quad[1].position, Vector3(5.0f + turned.y, 5.0f - turned.x, 0.0f));
    ExpectNear(quad[2].position, Vector3(5.0f - turned.y, 5.0f + turned.x, 0.0f));
}

TEST_F(SpriteGroupTest, SortingDrawsTheFarthestFirstAndNaNsLast)
{
    SpriteGroup* group = Group(6);
    // Keys D . (P - position) = -z: 5, 10, NaN, 1, NaN, 7 in index order 5..0.
    const float zs[] = {
        -5.0f, -10.0f, std::numeric_limits<float>::quiet_NaN(), -1.0f, std::numeric_limits<float>::quiet_NaN(), -7.0f};
    for (float z : zs)
        group->AddSprite(Vector3(0.0f, 0.0f, z), 1.0f, white);
    group->Update();
    const ColoredVertex* vertices = Vertices(*group);
    // Sorted far first: keys 10, 7, 5 and 1 take quads 0 to 3, and both NaN keys go last.
    EXPECT_EQ(vertices[0].position.z, -10.0f);
    EXPECT_EQ(vertices[4].position.z, -7.0f);
    EXPECT_EQ(vertices[8].position.z, -5.0f);
    EXPECT_EQ(vertices[12].position.z, -1.0f);
    EXPECT_TRUE(std::isnan(vertices[16].position.z));
    EXPECT_TRUE(std::isnan(vertices[20].position.z));
    // 6 sprites x 6 indices = 36.
    EXPECT_EQ(group->GetModel()->GetIndexBuffer()->GetIndexCount(), 36u);

    // Sort off: index order.
    group->sort = 0;
    group->Update();
    // Sprite index order 0..5 holds zs reversed, because of last-in-first-out handout.
    const float unsorted[] = {
        -7.0f, std::numeric_limits<float>::quiet_NaN(), -1.0f, std::numeric_limits<float>::quiet_NaN(), -10.0f, -5.0f};
    for (std::uint32_t j = 0; j < 6; ++j)
    {
        if (std::isnan(unsorted[j]))
            EXPECT_TRUE(std::isnan(vertices[4 * j].position.z)) << j;
        else
            EXPECT_EQ(vertices[4 * j].position.z, unsorted[j]) << j;
    }
}

TEST_F(SpriteGroupTest, ColoursAreModulatedByTheGroupColour)
{
    SpriteGroup* group = Group(2);
    group->color = Color(1.0f, 1.0f, 1.0f, 0.5f);
    group->AddSprite(Vector3(0.0f, 0.0f, -1.0f), 1.0f, white);
    // This sprite is handed index 0. At z = -2 it is farther away, so it is drawn first and fills
    // vertices 0 to 3.
    group->AddSprite(Vector3(0.0f, 0.0f, -2.0f), 1.0f, Color(1.0f, 0.0f, 0.5f, 1.0f));
    group->Update();
    const ColoredVertex* vertices = Vertices(*group);
    for (std::uint32_t v = 0; v < 4; ++v)
    {
        // Packed as ARGB: alpha 0.5 x 255 rounds to 0x80, red 0xFF, green 0 and blue 0.5 becomes
        // 0x80.
        EXPECT_EQ(vertices[v].color, 0x80FF0080u) << v;
        // White times the group colour keeps full RGB and takes the group's alpha.
        EXPECT_EQ(vertices[4 + v].color, 0x80FFFFFFu) << v;
    }
}

TEST_F(SpriteGroupTest, HiddenGroupLeavesItsVerticesAlone)
{
    SpriteGroup* group = Group(1);
    group->AddSprite(Vector3(0.0f, 0.0f, 0.0f), 1.0f, white);
    group->SetVisible(false);
    EXPECT_FALSE(group->IsVisible());
    // Hiding the group also clears the model's visible flag.
    EXPECT_EQ(group->GetModel()->GetFlags() & Model::FlagVisible, 0u);
    group->Update();
    const ColoredVertex* vertices = Vertices(*group);
    // Update skipped the hidden group, so the corner is still at its constructed position and
    // colour.
    EXPECT_EQ(vertices[0].position.x, 0.0f);
    EXPECT_EQ(vertices[0].color, 0xFFFFFFFFu);
    group->SetVisible(true);
    EXPECT_TRUE(group->IsVisible());
    group->Update();
    // Once visible again, Update writes the corner at -1.
    EXPECT_EQ(vertices[0].position.x, -1.0f);
}

TEST_F(SpriteGroupTest, CopiesGetAPoolOfTheirOwn)
{
    SpriteGroup* source = Group(4);
    source->AddSprite(Vector3(1.0f, 0.0f, 0.0f), 1.0f, white);
    source->AddSprite(Vector3(2.0f, 0.0f, 0.0f), 1.0f, white);
    source->sort = 0;
    source->color = Color(0.5f, 0.5f, 0.5f, 0.5f);
    source->Update();

    // A clone made with false gets its own model and a fresh pool of free sprites. Its flags,
    // camera, sort and colour come from the source.
    SpriteGroup* empty = groups.CloneSpriteGroup(source, false);
    EXPECT_NE(empty->GetModel(), source->GetModel());
    // The model copy brings the texture coordinates along.
    const ColoredVertex* copied = Vertices(*empty);
    // Vertex 13 is corner 1 of sprite 3, with (0, 1); vertex 14 is corner 2, with (1, 0).
    EXPECT_EQ(copied[13].u, 0.0f);
    EXPECT_EQ(copied[13].v, 1.0f);
    EXPECT_EQ(copied[14].u, 1.0f);
    EXPECT_EQ(copied[14].v, 0.0f);
    EXPECT_EQ(empty->GetModel()->GetFlags(), source->GetModel()->GetFlags());
    EXPECT_EQ(empty->GetCamera(), &camera);
    EXPECT_EQ(empty->GetFreeSprites(), (std::vector<std::uint32_t>{0, 1, 2, 3}));
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(empty->GetSprite(i).free, 1);
    EXPECT_EQ(empty->sort, 0);
    EXPECT_FALSE(empty->color != source->color);
    // The centre is copied from the source's last Update, midway between its sprites at x = 1 and
    // x = 2.
    ExpectNear(empty->centre, Vector3(1.5f, 0.0f, 0.0f));
    // Four sprites for four owners, and a fifth asks in vain.
    for (std::uint32_t expected : {3u, 2u, 1u, 0u})
        EXPECT_EQ(empty->AddSprite(Vector3(0.0f, 0.0f, 0.0f), 1.0f, white), expected);

    // A clone made with true copies the free stack and the sprites. The source had taken 3 and 2,
    // and sprite 2 holds the second sprite added, at x = 2.
    SpriteGroup* full = groups.CloneSpriteGroup(source, true);
    EXPECT_EQ(full->GetFreeSprites(), source->GetFreeSprites());
    EXPECT_EQ(full->GetSprite(3).free, 0);
    EXPECT_EQ(full->GetSprite(2).position.x, 2.0f);
    EXPECT_EQ(full->GetSprite(1).free, 1);
    full->Update();
    // Two taken sprites give 12 indices.
    EXPECT_EQ(full->GetModel()->GetIndexBuffer()->GetIndexCount(), 12u);
}

TEST_F(SpriteGroupTest, LargePoolsUseWideIndicesAndOversizedOnesAreRefused)
{
    // 10,923 sprites need 65,538 indices: past the 16-bit range.
    SpriteGroup* wide = Group(10923);
    const IndexBuffer& indices = *wide->GetModel()->GetIndexBuffer();
    ASSERT_TRUE(indices.Is32Bit());
    // The last sprite's last index, 4 x 10922 + 3 = 43691, is stored whole in 32 bits.
    EXPECT_EQ(IndexAt(indices, 6 * 10922 + 5), 4u * 10922 + 3);
    EXPECT_EQ(IndexAt(indices, 6 * 5000 + 2), 4u * 5000 + 2);
    wide->AddSprite(Vector3(0.0f, 0.0f, 0.0f), 1.0f, white);
    wide->Update();
    // The index count follows the sprites in use, not the capacity.
    EXPECT_EQ(indices.GetIndexCount(), 6u);

    // 6 x 715,827,883 does not fit in 32 bits: refused, an empty pool.
    log.ClearMessages();
    // 6 x 715,827,883 = 4,294,967,298, which is just past the 32-bit maximum of 4,294,967,295.
    SpriteGroup* refused = Group(715827883u);
    EXPECT_EQ(refused->GetCount(), 0u);
    // The refusal is logged as one entry at level 2.
    EXPECT_EQ(Entries(2).size(), 1u);
    EXPECT_EQ(refused->GetModel()->GetIndexBuffer()->GetCapacity(), 0u);
    // The empty pool behaves like a full one: AddSprite returns 0.
    EXPECT_EQ(refused->AddSprite(Vector3(0.0f, 0.0f, 0.0f), 1.0f, white), 0u);
    refused->Update();
    EXPECT_EQ(refused->GetModel()->GetIndexBuffer()->GetIndexCount(), 0u);

    // A pool of zero sprites draws nothing.
    SpriteGroup* none = Group(0);
    none->Update();
    EXPECT_EQ(none->GetModel()->GetIndexBuffer()->GetIndexCount(), 0u);
}

TEST_F(SpriteGroupTest, ManagerUpdatesAndDeletesRegisteredGroupsOnly)
{
    SpriteGroup* registered = Group(1);
    // The framework hands a shader user over as the descriptor.
    ShaderDescriptor blended(ShaderDescriptor::Blended);
    blended.SetBlendFactor(0, 4);
    ShaderUser* user = shaderManager.AddShaderUser(blended);
    // A resource group is built from an existing shader user and is not registered with the
    // manager, so the count below stays 1.
    SpriteGroup* resource = groups.CreateSpriteGroupResource(1, *user, &camera);
    EXPECT_EQ(resource->GetModel()->GetShaderUser()->flags, ShaderDescriptor::Blended);
    EXPECT_EQ(resource->GetModel()->GetShaderUser()->sourceBlend, 4u);
    EXPECT_EQ(groups.GetSpriteGroupCount(), 1u);
    registered->AddSprite(Vector3(0.0f, 0.0f, 0.0f), 1.0f, white);
    resource->AddSprite(Vector3(0.0f, 0.0f, 0.0f), 1.0f, white);
    groups.Update();
    EXPECT_EQ(registered->GetModel()->GetIndexBuffer()->GetIndexCount(), 6u);
    // The manager's Update reached only the registered group; the resource's corner keeps its
    // constructed x of 0.
    EXPECT_EQ(Vertices(*resource)[0].position.x, 0.0f);

    // Neither the unregistered group nor a null pointer is deleted by the manager. The resource
    // still updates afterwards, so the test frees it itself.
    groups.DeleteSpriteGroup(resource);
    groups.DeleteSpriteGroup(nullptr);
    EXPECT_EQ(resource->GetFreeCount(), 0u);
    resource->Update();
    EXPECT_EQ(Vertices(*resource)[0].position.x, -1.0f);
    delete resource;

    const std::uint32_t modelsBefore = models.GetModelCount();
    groups.DeleteSpriteGroup(registered);
    EXPECT_EQ(groups.GetSpriteGroupCount(), 0u);
    // Deleting a registered group removes its model from the model manager too.
    EXPECT_EQ(models.GetModelCount(), modelsBefore - 1);
}

} // namespace
} // namespace OrvaneEngine::particle_test
