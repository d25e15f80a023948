/*
 * Replaces every state update of the recording render system with an empty body and turns each
 * indexed draw into two counters, so a render pass costs only the engine's own work and keeps no
 * call list.
 */
#include "tests/support/engine/NullRenderSystem.h"

namespace corvellan::test
{

void NullRenderSystem::DrawIndexedPrimitive(bool, OrvaneEngine::IndexBuffer*, OrvaneEngine::VertexBuffer*,
                                            std::uint32_t primitiveCount)
{
    // draws counts the calls and primitives sums their counts, so draws of 4, 4 and 2 primitives
    // leave draws at 3 and primitives at 10; the strip flag and both buffers are ignored.
    ++draws;
    primitives += primitiveCount;
}

void NullRenderSystem::UpdateProjectionMatrix()
{
}

void NullRenderSystem::UpdateViewMatrix()
{
}

void NullRenderSystem::UpdateWorldMatrix()
{
}

void NullRenderSystem::UpdateAmbientColor()
{
}

void NullRenderSystem::UpdateAlphaBlend()
{
}

void NullRenderSystem::UpdateBlend()
{
}

void NullRenderSystem::UpdateTexture(std::uint32_t)
{
}

void NullRenderSystem::UpdateMaxTextureAnisotropy(std::uint32_t)
{
}

void NullRenderSystem::UpdateTextureFilter(std::uint32_t)
{
}

void NullRenderSystem::UpdateTextureAdressU(std::uint32_t)
{
}

void NullRenderSystem::UpdateTextureAdressV(std::uint32_t)
{
}

void NullRenderSystem::UpdateTextureMatrix(std::uint32_t)
{
}

void NullRenderSystem::UpdateCullMode()
{
}

void NullRenderSystem::UpdateLighting()
{
}

void NullRenderSystem::UpdateNormalizeNormals()
{
}

void NullRenderSystem::UpdateZ()
{
}

void NullRenderSystem::UpdateZWrite()
{
}

void NullRenderSystem::UpdateStencil()
{
}

} // namespace corvellan::test
