/*
 * Answers geometric questions about a model and keeps its flag bits consistent. IndexAt and
 * PositionAt read an index of either width, and a vertex position at the buffer stride, straight
 * from buffer data. The bounding box and picking both walk the index buffer through them and skip
 * any index at or beyond the vertex count. Picking tests triangles up to primitiveCount, which
 * UpdatePrimitiveCount derives from the index count and the strip setting.
 */
#include "engine/render/Model.h"

#include "engine/core/Plane.h"
#include "engine/core/PointInTriangle.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/VertexBuffer.h"

#include <algorithm>
#include <cstring>

namespace OrvaneEngine
{
namespace
{

// Start value for box extremes, and the distance reported when nothing is hit.
constexpr float NoHit = 100000.0f;

std::uint32_t IndexAt(const IndexBuffer& buffer, std::uint32_t slot)
{
    const std::uint8_t* data = buffer.GetData();
    if (buffer.Is32Bit())
    {
        std::uint32_t value = 0;
        // memcpy reads the index without assuming the buffer data is aligned.
        std::memcpy(&value, data + 4 * static_cast<std::size_t>(slot), 4);
        return value;
    }
    std::uint16_t value = 0;
    std::memcpy(&value, data + 2 * static_cast<std::size_t>(slot), 2);
    return value;
}

Vector3 PositionAt(const VertexBuffer& buffer, std::uint32_t vertex)
{
    Vector3 position;
    std::memcpy(&position, buffer.GetDataFor(vertex + 1) + static_cast<std::size_t>(buffer.GetStride()) * vertex,
                sizeof(position));
    return position;
}

} // namespace

void Model::SetFlags(std::uint32_t bits)
{
    flags |= bits;
    // Opaque and blended exclude each other, as do clockwise culling, counter-clockwise culling
    // and two-pass; the bit just set wins, so setting FlagBlended on an opaque model clears
    // FlagOpaque.
    if (bits & FlagOpaque)
        flags &= ~FlagBlended;
    else if (bits & FlagBlended)
        flags &= ~FlagOpaque;
    if (bits & FlagCullClockwise)
        flags &= ~(FlagTwoPass | FlagCullCounterClockwise);
    else if (bits & FlagCullCounterClockwise)
        flags &= ~(FlagTwoPass | FlagCullClockwise);
    else if (bits & FlagTwoPass)
        flags &= ~(FlagCullClockwise | FlagCullCounterClockwise);
}

void Model::ClearFlags(std::uint32_t bits)
{
    // Clearing one of opaque and blended first sets both, so the other ends up set: clearing
    // FlagOpaque on an opaque model leaves it blended, while clearing both leaves neither.
    if (bits & (FlagOpaque | FlagBlended))
        flags |= FlagOpaque | FlagBlended;
    flags &= ~bits;
}

void Model::SetColor(const Color& color)
{
    vertexBuffer->SetColor(color);
}

void Model::GetWorldMatrix(Matrix4& out) const
{
    out = worldMatrix;
}

void Model::UpdatePrimitiveCount()
{
    const std::uint32_t used = indexBuffer->GetIndexCount();
    // A strip of 5 indices makes 3 triangles; a list of 7 makes 2 and ignores the spare index.
    if (strip)
        primitiveCount = used < 3 ? 0 : used - 2; // fewer than three indices make no triangle
    else
        primitiveCount = used / 3;
}

void Model::ComputeBoundingBox(BoundingVolume& volume)
{
    // With no usable index the box stays inverted, with min at 100000 and max at -100000.
    Vector3 min(NoHit, NoHit, NoHit);
    Vector3 max(-NoHit, -NoHit, -NoHit);
    const std::uint32_t used = indexBuffer->GetIndexCount();
    const std::uint32_t vertexCount = vertexBuffer->GetVertexCount();
    for (std::uint32_t slot = 0; slot < used; ++slot)
    {
        const std::uint32_t index = IndexAt(*indexBuffer, slot);
        // A creator's index beyond the vertices names nothing.
        if (index >= vertexCount)
            continue;
        const Vector3 p = PositionAt(*vertexBuffer, index);
        min = Vector3(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
        max = Vector3(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
    }
    volume.SetBox(min, max);
}

bool Model::Pick(const Ray& ray, float* distance)
{
    if (!boundingVolume.IntersectsSegment(ray))
        return false;
    // Taking the ray into model space lets the triangles be tested untransformed; the unit
    // direction makes t a model-space distance.
    Matrix4 inverse = worldMatrix;
    inverse.Invert();
    Ray local = inverse.TransformRay(ray);
    local.direction.SetLength(1.0f);

    float best = NoHit;
    bool hit = false;
    const std::uint32_t used = indexBuffer->GetIndexCount();
    const std::uint32_t vertexCount = vertexBuffer->GetVertexCount();
    for (std::uint32_t primitive = 0; primitive < primitiveCount; ++primitive)
    {
        const std::uint32_t first = strip ? primitive : 3 * primitive;
        // Stops when primitiveCount outruns the current indices: a list of 6 indices allows
        // primitive 1 (indices 3 to 5) and stops at primitive 2.
        if (static_cast<std::uint64_t>(first) + 2 >= used)
            break;
        const std::uint32_t ia = IndexAt(*indexBuffer, first);
        const std::uint32_t ib = IndexAt(*indexBuffer, first + 1);
        const std::uint32_t ic = IndexAt(*indexBuffer, first + 2);
        if (ia >= vertexCount || ib >= vertexCount || ic >= vertexCount)
            continue;
        const Vector3 a = PositionAt(*vertexBuffer, ia);
        const Vector3 b = PositionAt(*vertexBuffer, ib);
        const Vector3 c = PositionAt(*vertexBuffer, ic);
        Plane plane;
        plane.SetFromPoints(a, b, c);
        float t = 0.0f;
        if (plane.IntersectRay(local, t) && PointInTriangle(plane, a, b, c, local.origin + local.direction * t))
        {
            best = std::min(best, t);
            hit = true;
            // Without a distance to report, the first hit is enough.
            if (distance == nullptr)
                break;
        }
    }
    if (distance != nullptr)
        *distance = best;
    return hit;
}

} // namespace OrvaneEngine
