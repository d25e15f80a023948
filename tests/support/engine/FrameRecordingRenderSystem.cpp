/*
 * Each frame call appends its name to the calls record kept with the state updates. An indexed
 * draw also stores the render state in force when it was issued, and the cameras it makes only
 * count their Apply calls.
 */
#include "tests/support/engine/FrameRecordingRenderSystem.h"

#include "tests/support/engine/CountingCamera.h"

namespace corvellan::test
{

OrvaneEngine::Camera* FrameRecordingRenderSystem::CreateCamera(std::uint32_t type)
{
    return new CountingCamera(type);
}

void FrameRecordingRenderSystem::BeginScene()
{
    calls.push_back({"BeginScene", NoStage});
}

void FrameRecordingRenderSystem::EndScene()
{
    calls.push_back({"EndScene", NoStage});
}

void FrameRecordingRenderSystem::SwapBuffers()
{
    calls.push_back({"SwapBuffers", NoStage});
}

void FrameRecordingRenderSystem::DrawIndexedPrimitive(bool strip, OrvaneEngine::IndexBuffer* indexBuffer,
                                                      OrvaneEngine::VertexBuffer*, std::uint32_t primitiveCount)
{
    calls.push_back({"DrawIndexedPrimitive", NoStage});
    // The state fields are copied at the moment of the draw, so each record shows what was set
    // then. The vertex buffer is not recorded.
    draws.push_back(
        {indexBuffer, primitiveCount, strip, cullMode, zEnable, zWrite, stencilEnable, lighting, normalizeNormals});
}

} // namespace corvellan::test
