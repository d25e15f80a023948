/*
 * Wraps the engine index buffer for the Direct3D 7 render system: each constructor hands the base
 * class the render system's log and keeps the render system itself, and the third one also takes
 * other's usage flags.
 */
#include "engine/render/d3d7/IndexBuffer_D3D7.h"

#include "engine/render/RenderSystem.h"

namespace OrvaneEngine
{
namespace
{
MessageManager* LogOf(RenderSystem* renderSystem)
{
    // A null render system gives a null log instead of a dereference.
    return renderSystem ? renderSystem->log : nullptr;
}
} // namespace

IndexBuffer_D3D7::IndexBuffer_D3D7(RenderSystem* renderSystem_, std::uint32_t usage, std::uint32_t count)
    : IndexBuffer(LogOf(renderSystem_), usage, count), renderSystem(renderSystem_)
{
}

IndexBuffer_D3D7::IndexBuffer_D3D7(RenderSystem* renderSystem_, std::uint32_t usage, const IndexBuffer& other)
    : IndexBuffer(LogOf(renderSystem_), usage, other), renderSystem(renderSystem_)
{
}

IndexBuffer_D3D7::IndexBuffer_D3D7(RenderSystem* renderSystem_, const IndexBuffer& other)
    : IndexBuffer(LogOf(renderSystem_), other.GetUsage(), other), renderSystem(renderSystem_)
{
}

} // namespace OrvaneEngine
