/*
 * Exercises vertex and index buffers made through the recording fixture's render system. It covers
 * layout, starting white colours, colour packing, index width and range tracking, copies between
 * layouts, and counts past the capacity. Each test makes buffers through the renderSystem factory
 * calls and writes through Lock, SetIndices or SetColor. It then reads them back through GetData,
 * the lock views or the getters. Errors are counted from the fixture's log, which SetUp clears, so
 * each count covers only the current test's calls.
 */
#include "engine/render/IndexBuffer.h"
#include "engine/render/VertexBuffer.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/common/ResidentMemory.h"

#include <gtest/gtest.h>

#include <limits>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace OrvaneEngine;

namespace
{

class BufferTest : public corvellan::test::RecordingRenderFixture
{
protected:
    // Clearing the log here means CountErrors sees only messages logged by this test's own buffer
    // calls.
    void SetUp() override { log.ClearMessages(); }
};

TEST_F(BufferTest, NewVertexBuffersHaveTheirLayoutAndWhiteColours)
{
    // The ColoredVertex initialiser below shows two Vector3s, a 32-bit colour and two floats: 36
    // bytes. A plain vertex has no colour and takes 32.
    struct Row
    {
        bool coloured;
        std::uint32_t stride;
    };
    for (const Row row : {Row{true, 36}, Row{false, 32}})
    {
        // Tags every failure in this pass with whether the buffer is coloured.
        SCOPED_TRACE(row.coloured);
        // Usage 7 and four vertices; the usage is only stored and read back.
        auto buffer = renderSystem.CreateVertexBuffer(7, row.coloured, 4);
        EXPECT_EQ(buffer->GetStride(), row.stride);
        EXPECT_EQ(buffer->GetVertexCount(), 4u);
        EXPECT_EQ(buffer->GetUsage(), 7u);
        for (std::uint32_t i = 0; i < 4; ++i)
        {
            // GetColor gives white for both layouts, so a plain buffer reports white although it
            // stores no colour.
            const Color color = buffer->GetColor(i);
            EXPECT_FLOAT_EQ(color.r, 1.0f);
            EXPECT_FLOAT_EQ(color.a, 1.0f);
            if (row.coloured)
            {
                // 0xFFFFFFFF is opaque white in the packed form PackColor produces.
                EXPECT_EQ(buffer->LockColoredVertices(0, 4)[i].color, 0xFFFFFFFFu);
            }
        }
        // Everything else starts zeroed: the device reads normals sprites never write.
        const Vertex* first = buffer->LockVertices(0, 1);
        EXPECT_EQ(first->normal.x, 0.0f);
        EXPECT_EQ(first->position.z, 0.0f);
        buffer->Unlock();
        EXPECT_FALSE(buffer->IsLocked());
    }
}

// A font's batch holds 4,096 coloured vertices that its loaded font never
// draws and its copies draw a few dozen of: white colours take memory only
// as far as the buffer is reached (locked, read or copied from its start),
// copies in the same layout wait for them too, and every vertex reads white.
TEST_F(BufferTest, BigBuffersTakeMemoryOnlyAsFarAsReached)
{
    // 4,096 vertices of 36 bytes are 147,456 bytes per buffer, and 64 buffers make the 9 MiB
    // noted.
    constexpr std::uint32_t Vertices = 4096;
    constexpr int Count = 64; // 9 MiB of vertices
    std::vector<std::unique_ptr<VertexBuffer>> buffers;
    // Resident memory in KiB. The differences below measure creation, a partial reach and a full
    // reach of all 64 buffers.
    const long before = corvellan::test::ResidentKiB();
    for (int i = 0; i < Count; ++i)
        buffers.push_back(renderSystem.CreateVertexBuffer(0, true, Vertices));
    const long made = corvellan::test::ResidentKiB();
    for (auto& buffer : buffers)
    {
        // Only the first 16 vertices are locked and one is written, so only the start of each
        // buffer has to become white.
        buffer->LockColoredVertices(0, 16)->position.x = 1.0f;
        buffer->Unlock();
        // GetDataFor(100) has to stay inside the same 3 MiB bound as the lock, so it must not fill
        // each whole buffer.
        buffer->GetDataFor(100);
    }
    const long begun = corvellan::test::ResidentKiB();
    // GetData reaches each buffer to its end, and that must make the colour data resident: over 6
    // of the 9 MiB.
    for (auto& buffer : buffers)
        buffer->GetData();
    const long reached = corvellan::test::ResidentKiB();
    // Creating all buffers and reaching their starts must each stay under 3 MiB. Reading them all
    // must add over 6 MiB.
    EXPECT_LT(made - before, 3 * 1024);
    EXPECT_LT(begun - made, 3 * 1024);
    EXPECT_GT(reached - begun, 6 * 1024);

    // Copies of a buffer never reached, and of one reached part of the way
    // after a vertex beyond was locked and written.
    auto waiting = renderSystem.CreateVertexBuffer(0, true, Vertices);
    // Only vertex 200 is locked and its u written. Copies must keep that 0.5, while every other
    // vertex still reads zeroed geometry with a white colour.
    auto started = renderSystem.CreateVertexBuffer(0, true, Vertices);
    started->LockColoredVertices(200, 1)->u = 0.5f;
    started->Unlock();
    // A clone and a same-layout copy of each source: copies[0] and copies[1] come from waiting,
    // copies[2] and copies[3] from started.
    const std::unique_ptr<VertexBuffer> copies[] = {
        renderSystem.CloneVertexBuffer(waiting.get()), renderSystem.CreateVertexBufferFrom(3, true, waiting.get()),
        renderSystem.CloneVertexBuffer(started.get()), renderSystem.CreateVertexBufferFrom(3, true, started.get())};
    for (const auto& copy : copies)
    {
        ASSERT_EQ(copy->GetVertexCount(), Vertices);
        const auto* vertices = reinterpret_cast<const ColoredVertex*>(copy->GetData());
        std::size_t wrong = 0;
        for (std::uint32_t i = 0; i < Vertices; ++i)
            wrong += vertices[i].color != 0xFFFFFFFFu || vertices[i].position.x != 0.0f || vertices[i].u != 0.0f;
        // copy refers to an element of copies, so comparing its address with &copies[2] separates
        // waiting's copies (expect 0) from started's (expect 1).
        EXPECT_EQ(wrong, &copy < &copies[2] ? 0u : 1u);
    }
    EXPECT_EQ(reinterpret_cast<const ColoredVertex*>(copies[3]->GetData())[200].u, 0.5f);
    // Copying must leave both sources white up to their last vertex.
    EXPECT_EQ(waiting->GetColor(Vertices - 1).g, 1.0f);
    EXPECT_EQ(started->GetColor(Vertices - 1).g, 1.0f);
}

TEST_F(BufferTest, PackAndUnpackColours)
{
    auto buffer = renderSystem.CreateVertexBuffer(0, true, 1);
    struct Row
    {
        Color color;
        std::uint32_t packed;
    };
    // Packed as 0xAARRGGBB, each channel clamped to 0..1 and scaled by 255. 0.2, 0.4, 0.6 and 0.8
    // give 0x33, 0x66, 0x99 and 0xCC. 1.5 clamps to 0xFF, 0.5 (127.5) gives 0x80, and -0.2 clamps
    // to 0. A NaN red packs as 0.
    const Row rows[] = {
        {Color(1.5f, 0.5f, -0.2f, 1.0f), 0xFFFF8000u},
        {Color(0.0f, 0.0f, 0.0f, 0.0f), 0u},
        {Color(1.0f, 1.0f, 1.0f, 1.0f), 0xFFFFFFFFu},
        {Color(0.2f, 0.4f, 0.6f, 0.8f), 0xCC336699u},
        {Color(std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.0f, 1.0f), 0xFF00FF00u},
    };
    for (const Row& row : rows)
        EXPECT_EQ(buffer->PackColor(row.color), row.packed) << std::hex << row.packed;

    // Unpacking divides each byte by 255: red 0xFF gives exactly 1, and alpha 0x80 is 128 / 255,
    // about 0.502.
    const Color unpacked = buffer->UnpackColor(0x80FF0000u);
    EXPECT_NEAR(unpacked.r, 1.0f, 1e-6);
    EXPECT_NEAR(unpacked.g, 0.0f, 1e-6);
    EXPECT_NEAR(unpacked.b, 0.0f, 1e-6);
    EXPECT_NEAR(unpacked.a, 0.502f, 0.0005);

    // SetColor stores the same packed value as PackColor in the vertex, this buffer's only one.
    buffer->SetColor(Color(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(buffer->LockColoredVertices(0, 1)->color, 0xCC336699u);
}

TEST_F(BufferTest, IndexWidthFollowsTheCapacity)
{
    struct Row
    {
        std::uint32_t count;
        bool wide;
        std::uint32_t size;
    };
    // Up to 65,535 indices the buffer keeps 16-bit indices; from 65,536 it uses 32-bit ones. Zero
    // stays 16-bit. The used count starts equal to the capacity.
    for (const Row row : {Row{65535, false, 2}, Row{65536, true, 4}, Row{0, false, 2}})
    {
        auto buffer = renderSystem.CreateIndexBuffer(0, row.count);
        EXPECT_EQ(buffer->Is32Bit(), row.wide) << row.count;
        EXPECT_EQ(buffer->GetIndexSize(), row.size) << row.count;
        EXPECT_EQ(buffer->GetIndexCount(), row.count);
        EXPECT_EQ(buffer->GetCapacity(), row.count);
    }
}

TEST_F(BufferTest, IndexRangeIsKeptUpToDate)
{
    auto narrow = renderSystem.CreateIndexBuffer(0, 3);
    const std::uint32_t indices[] = {7, 3, 5};
    // The range is max - min + 1 over the used indices: {7, 3, 5} gives min 3 and 7 - 3 + 1 = 5.
    narrow->SetIndices(0, 3, indices);
    EXPECT_EQ(narrow->GetMinIndex(), 3u);
    EXPECT_EQ(narrow->GetIndexRange(), 5u);

    // The range follows writes through Lock and changes of the used count.
    auto* raw = static_cast<std::uint16_t*>(narrow->Lock(1, 1));
    raw[0] = 20;
    narrow->Unlock();
    EXPECT_EQ(narrow->GetMinIndex(), 5u);
    EXPECT_EQ(narrow->GetIndexRange(), 16u);
    // With one used index only 7 counts, so the range is 1. With none, min and range are both 0.
    narrow->SetIndexCount(1);
    EXPECT_EQ(narrow->GetMinIndex(), 7u);
    EXPECT_EQ(narrow->GetIndexRange(), 1u);
    narrow->SetIndexCount(0);
    EXPECT_EQ(narrow->GetMinIndex(), 0u);
    EXPECT_EQ(narrow->GetIndexRange(), 0u);

    // Values are cut to the buffer's width.
    const std::uint32_t big[] = {70000};
    narrow->SetIndices(0, 1, big);
    // 70,000 does not fit 16 bits and is stored as 70,000 - 65,536 = 4,464.
    EXPECT_EQ(static_cast<std::uint16_t*>(narrow->Lock(0, 1))[0], 4464u);
    narrow->Unlock();
    // A capacity of 65,536 makes the buffer 32-bit, so 70,000 is kept whole.
    auto wide = renderSystem.CreateIndexBuffer(0, 65536);
    wide->SetIndices(0, 1, big);
    wide->SetIndexCount(1);
    EXPECT_EQ(wide->GetMinIndex(), 70000u);
    EXPECT_EQ(wide->GetIndexRange(), 1u);
}

TEST_F(BufferTest, ConversionsKeepGeometryAndWhitenColours)
{
    auto coloured = renderSystem.CreateVertexBuffer(3, true, 2);
    ColoredVertex* source = coloured->LockColoredVertices(0, 2);
    for (int i = 0; i < 2; ++i)
    {
        const float f = static_cast<float>(i + 1);
        // Distinct positions, normals and u per vertex, plus a non-white colour 0x11223344 that a
        // change of layout must not carry over.
        source[i] = ColoredVertex{Vector3(f, 2 * f, 3 * f), Vector3(-f, 0.5f, f), 0x11223344u, 0.25f * f, 0.75f};
    }
    coloured->Unlock();

    // Coloured to plain and back: geometry and texture coordinates survive both steps. The colour
    // comes back white because the plain layout holds none.
    auto plain = renderSystem.CreateVertexBufferFrom(9, false, coloured.get());
    auto back = renderSystem.CreateVertexBufferFrom(9, true, plain.get());
    EXPECT_EQ(plain->GetStride(), 32u);
    EXPECT_EQ(back->GetStride(), 36u);
    EXPECT_EQ(back->GetUsage(), 9u);
    const Vertex* middle = plain->LockVertices(0, 2);
    const ColoredVertex* result = back->LockColoredVertices(0, 2);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(middle[i].position.y, source[i].position.y);
        EXPECT_EQ(middle[i].v, source[i].v);
        EXPECT_EQ(result[i].position.x, source[i].position.x);
        EXPECT_EQ(result[i].position.z, source[i].position.z);
        EXPECT_EQ(result[i].normal.x, source[i].normal.x);
        EXPECT_EQ(result[i].normal.y, source[i].normal.y);
        EXPECT_EQ(result[i].u, source[i].u);
        EXPECT_EQ(result[i].v, source[i].v);
        EXPECT_EQ(result[i].color, 0xFFFFFFFFu);
    }

    // Same layout: a byte copy, colours kept; a clone keeps the usage flags too.
    auto same = renderSystem.CreateVertexBufferFrom(1, true, coloured.get());
    auto clone = renderSystem.CloneVertexBuffer(coloured.get());
    for (const auto* copy : {same.get(), clone.get()})
        EXPECT_EQ(std::memcmp(copy->GetData(), coloured->GetData(), 72), 0);
    // A clone keeps the source's usage 3, while CreateVertexBufferFrom takes the usage it is
    // given.
    EXPECT_EQ(clone->GetUsage(), 3u);
    EXPECT_EQ(same->GetUsage(), 1u);

    auto indices = renderSystem.CreateIndexBuffer(4, 3);
    const std::uint32_t values[] = {9, 2, 4};
    indices->SetIndices(0, 3, values);
    EXPECT_EQ(indices->GetMinIndex(), 2u);
    auto from = renderSystem.CreateIndexBufferFrom(8, indices.get());
    auto cloneIndices = renderSystem.CloneIndexBuffer(indices.get());
    EXPECT_EQ(from->GetUsage(), 8u);
    EXPECT_EQ(cloneIndices->GetUsage(), 4u);
    for (auto* copy : {from.get(), cloneIndices.get()})
    {
        EXPECT_EQ(copy->GetMinIndex(), 2u);
        // Copies keep the range: {9, 2, 4} gives min 2 and 9 - 2 + 1 = 8.
        EXPECT_EQ(copy->GetIndexRange(), 8u);
        // Six bytes are the three 16-bit indices.
        EXPECT_EQ(std::memcmp(copy->GetData(), indices->GetData(), 6), 0);
    }
}

TEST_F(BufferTest, CountsBeyondTheCapacityAreCutAndReported)
{
    auto buffer = renderSystem.CreateIndexBuffer(0, 4);
    const std::uint32_t values[] = {1, 2, 3, 4, 5, 6, 7, 8};

    // 70,000 is cut to the capacity 4 with one error. The four indices are all still zero, so max
    // equals min and the range is 1.
    buffer->SetIndexCount(70000);
    EXPECT_EQ(buffer->GetIndexCount(), 4u);
    EXPECT_EQ(CountErrors(), 1);
    // The range scan stays inside the array.
    EXPECT_EQ(buffer->GetIndexRange(), 1u);

    // Five indices from position 2 fit only two: 1 and 2 land at positions 2 and 3, the rest are
    // dropped and one error is logged. {0, 0, 1, 2} then gives min 0 and range 3.
    buffer->SetIndices(2, 5, values);
    EXPECT_EQ(CountErrors(), 2);
    const auto* stored = static_cast<const std::uint16_t*>(static_cast<const void*>(buffer->GetData()));
    EXPECT_EQ(stored[2], 1u);
    EXPECT_EQ(stored[3], 2u);
    EXPECT_EQ(buffer->GetMinIndex(), 0u);
    EXPECT_EQ(buffer->GetIndexRange(), 3u);

    // A start past the capacity writes nothing and logs a third error, so stored[3] still holds 2.
    buffer->SetIndices(9, 2, values);
    EXPECT_EQ(CountErrors(), 3);
    EXPECT_EQ(stored[3], 2u);

    // Within the capacity nothing is reported.
    buffer->SetIndices(0, 4, values);
    buffer->SetIndexCount(4);
    EXPECT_EQ(CountErrors(), 3);
}

} // namespace
