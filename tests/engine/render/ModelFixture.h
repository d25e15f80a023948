#pragma once

// The model services of the support library as a test fixture: the writers
// assert that the file was written.

#include "engine/render/IndexBuffer.h"
#include "engine/render/Vertex.h"
#include "engine/render/VertexBuffer.h"
#include "tests/support/engine/CountingCamera.h"
#include "tests/support/engine/ModelServices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace corvellan::test
{

class ModelFixture : public ::testing::Test, protected ModelServices
{
protected:
    void Put(const std::string& name, const content::ModelFileRecord& record,
             const content::ModelFileDamage& damage = {})
    {
        ASSERT_TRUE(WriteModel(name, record, damage));
    }

    void PutShader(const std::string& name, const content::ShaderFileRecord& record)
    {
        ASSERT_TRUE(WriteShader(name, record));
    }

    // The position, normal and texture coordinates of a vertex, whichever
    // layout the buffer has: the coordinates are its last eight bytes.
    static OrvaneEngine::Vertex VertexAt(const OrvaneEngine::VertexBuffer& buffer, std::uint32_t index)
    {
        const std::uint8_t* data = buffer.GetData() + static_cast<std::size_t>(buffer.GetStride()) * index;
        OrvaneEngine::Vertex vertex;
        std::memcpy(&vertex.position, data, 12);
        std::memcpy(&vertex.normal, data + 12, 12);
        std::memcpy(&vertex.u, data + buffer.GetStride() - 8, 4);
        std::memcpy(&vertex.v, data + buffer.GetStride() - 4, 4);
        return vertex;
    }

    // The index in that slot, of 16 or 32 bits.
    static std::uint32_t IndexAt(const OrvaneEngine::IndexBuffer& buffer, std::uint32_t slot)
    {
        std::uint32_t value = 0;
        std::memcpy(&value, buffer.GetData() + buffer.GetIndexSize() * slot, buffer.GetIndexSize());
        return value;
    }
};

} // namespace corvellan::test
