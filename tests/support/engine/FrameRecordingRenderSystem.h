/*
 * Extends the recording render system with scene brackets, swaps, indexed draws and counting
 * cameras. Every such call goes into the shared calls list in order, and each indexed draw also
 * adds one Draw.
 */
#pragma once

#include "tests/support/engine/RecordingRenderSystem.h"

#include <cstdint>
#include <vector>

namespace corvellan::test
{

// Records draws, scene brackets and swaps next to the state updates, and
// makes counting cameras.
class FrameRecordingRenderSystem : public RecordingRenderSystem
{
public:
    // One indexed draw with the render state at the moment it was issued.
    struct Draw
    {
        // Not owned; it tells which buffer a draw used.
        const OrvaneEngine::IndexBuffer* indexBuffer;
        std::uint32_t primitives;
        bool strip;
        std::uint32_t cullMode;
        bool zEnable;
        bool zWrite;
        bool stencil;
        bool lighting;
        bool normalizeNormals;
    };

    using RecordingRenderSystem::RecordingRenderSystem;

    OrvaneEngine::Camera* CreateCamera(std::uint32_t type) override;
    void BeginScene() override;
    void EndScene() override;
    void SwapBuffers() override;
    void DrawIndexedPrimitive(bool strip, OrvaneEngine::IndexBuffer* indexBuffer, OrvaneEngine::VertexBuffer*,
                              std::uint32_t primitiveCount) override;

    // Grows by one for each DrawIndexedPrimitive and is never cleared here.
    std::vector<Draw> draws;
};

} // namespace corvellan::test
