#pragma once

#include "tests/support/engine/RecordingRenderSystem.h"

#include <cstdint>

namespace corvellan::test
{

// The recording render system with state updates that do nothing and draws
// that are only counted: the render pass then costs only the engine's own
// work, and allocates nothing for the name a recorded update would keep each
// time a state changes from model to model.
class NullRenderSystem : public RecordingRenderSystem
{
public:
    using RecordingRenderSystem::RecordingRenderSystem;

    void DrawIndexedPrimitive(bool strip, OrvaneEngine::IndexBuffer* indexBuffer,
                              OrvaneEngine::VertexBuffer* vertexBuffer, std::uint32_t primitiveCount) override;
    void UpdateProjectionMatrix() override;
    void UpdateViewMatrix() override;
    void UpdateWorldMatrix() override;
    void UpdateAmbientColor() override;
    void UpdateAlphaBlend() override;
    void UpdateBlend() override;
    void UpdateTexture(std::uint32_t stage) override;
    void UpdateMaxTextureAnisotropy(std::uint32_t stage) override;
    void UpdateTextureFilter(std::uint32_t stage) override;
    void UpdateTextureAdressU(std::uint32_t stage) override;
    void UpdateTextureAdressV(std::uint32_t stage) override;
    void UpdateTextureMatrix(std::uint32_t stage) override;
    void UpdateCullMode() override;
    void UpdateLighting() override;
    void UpdateNormalizeNormals() override;
    void UpdateZ() override;
    void UpdateZWrite() override;
    void UpdateStencil() override;

    std::uint64_t draws = 0;
    std::uint64_t primitives = 0;
};

} // namespace corvellan::test
