/*
 * Keeps a vertex array in one of two layouts and puts off writing a coloured buffer's shared
 * colour until vertices are reached. SetColorLater records a colour and a start index, colorFrom,
 * without touching the array. Every path that hands out the memory calls SettleColor first, and
 * that writes the colour only up to the vertices the caller will touch. The copy constructor
 * copies just the settled prefix and leaves the tail waiting too. SetColor writes every vertex at
 * once and clears the wait.
 */
#include "engine/render/VertexBuffer.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>

namespace OrvaneEngine
{
namespace
{
// The stride is widened to size_t before the multiply, so a large count cannot overflow 32-bit
// arithmetic.
win32::BulkMemory::Block AllocateZeroed(std::uint32_t stride, std::uint32_t count)
{
    // Zeroed: sprite groups never write normals, yet the device reads them.
    return win32::BulkMemory::AllocateZeroed(static_cast<std::size_t>(stride) * count);
}
} // namespace

// The initialisers read stride and vertexCount, so those fields must stay declared before data in
// the header.
VertexBuffer::VertexBuffer(std::uint32_t usage_, bool coloured_, std::uint32_t vertexCount_)
    : usage(usage_), coloured(coloured_ ? 1u : 0u), stride(coloured_ ? ColoredStride : PlainStride),
      vertexCount(vertexCount_), data(AllocateZeroed(stride, vertexCount))
{
}

// Only other's vertex count is taken, never its bytes. A buffer that is not coloured, or made from
// a plain one, keeps its all-zero array and waits for nothing.
VertexBuffer::VertexBuffer(std::uint32_t usage_, bool coloured_, const VertexBuffer& other)
    : VertexBuffer(usage_, coloured_, other.vertexCount)
{
    // A buffer never reached holds zeros but for the colour: a copy in the
    // same layout is a new buffer waiting for it too.
    if (coloured && other.coloured && other.IsColorLater())
        SetColorLater(other.laterColor);
}

// This copies other's bytes without settling other first, so other's waiting tail is not written
// by the copy.
VertexBuffer::VertexBuffer(const VertexBuffer& other)
    : usage(other.usage), coloured(other.coloured), stride(other.stride), vertexCount(other.vertexCount),
      data(AllocateZeroed(stride, vertexCount))
{
    // The vertices that still wait were never reached: they hold zeros, as
    // the new array does, and wait for the same colour here.
    const std::uint32_t reached = std::min(other.colorFrom, vertexCount);
    // NothingWaits is clamped to vertexCount, so a fully settled buffer is copied whole. For
    // example, colorFrom 40 of 1,024 copies 40 strides and leaves 984 zeroed vertices waiting.
    std::memcpy(data.get(), other.data.get(), static_cast<std::size_t>(stride) * reached);
    if (reached < vertexCount)
    {
        // The new buffer starts at NothingWaits, so the wait is set only when part of the tail is
        // still unwritten.
        colorFrom = reached;
        laterColor = other.laterColor;
    }
}

// Plain buffers have no colour field, so they are left alone.
void VertexBuffer::SetColorLater(std::uint32_t packed)
{
    if (!coloured)
        return;
    // From vertex 0 every vertex waits, so colours written before this call are overwritten when
    // they are settled.
    colorFrom = 0;
    laterColor = packed;
}

// Works in a const method through the mutable colorFrom. Settling always starts at colorFrom, not
// at the caller's first vertex.
void VertexBuffer::SettleColor(std::uint32_t end) const
{
    // A count past the end is clamped, so a large request settles the whole buffer and nothing
    // beyond it.
    end = std::min(end, vertexCount);
    // This also returns when nothing waits, because NothingWaits is above any clamped end.
    if (colorFrom >= end)
        return;
    auto* vertices = reinterpret_cast<ColoredVertex*>(data.get());
    for (std::uint32_t i = colorFrom; i < end; ++i)
        vertices[i].color = laterColor;
    // For example, colorFrom 0, a count of 1,024 and GetDataFor(30) writes vertices 0 to 29 and
    // leaves colorFrom at 30. Reaching the end switches to NothingWaits, so later calls return at
    // once.
    colorFrom = end == vertexCount ? NothingWaits : end;
}

std::uint8_t* VertexBuffer::GetData()
{
    // Any reader of the whole array gets every colour written, at the cost of touching every page.
    SettleColor(vertexCount);
    return data.get();
}

const std::uint8_t* VertexBuffer::GetData() const
{
    SettleColor(vertexCount);
    return data.get();
}

std::uint8_t* VertexBuffer::GetDataFor(std::uint32_t count)
{
    // Only the first count vertices are settled; the array beyond them may still hold zeros in
    // place of colours.
    SettleColor(count);
    return data.get();
}

const std::uint8_t* VertexBuffer::GetDataFor(std::uint32_t count) const
{
    SettleColor(count);
    return data.get();
}

VertexBuffer::~VertexBuffer() = default;

void VertexBuffer::Unlock()
{
    // Only the flag is cleared; GetLockFirst and GetLockCount keep the last range.
    locked = 0;
}

void VertexBuffer::Apply()
{
}

// The 64-bit sum keeps first + count from wrapping in the check. In release builds, settling is
// clamped to the buffer, but the returned pointer is not.
void* VertexBuffer::Lock(std::uint32_t first, std::uint32_t count)
{
    assert(static_cast<std::uint64_t>(first) + count <= vertexCount);
    // Every waiting vertex before the end of the range is settled, including vertices before
    // first.
    SettleColor(static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{first} + count, vertexCount)));
    locked = 1;
    lockFirst = first;
    lockCount = count;
    // The offset is in bytes: the stride times first.
    return data.get() + static_cast<std::size_t>(stride) * first;
}

Vertex* VertexBuffer::LockVertices(std::uint32_t first, std::uint32_t count)
{
    return static_cast<Vertex*>(Lock(first, count));
}

ColoredVertex* VertexBuffer::LockColoredVertices(std::uint32_t first, std::uint32_t count)
{
    return static_cast<ColoredVertex*>(Lock(first, count));
}

void VertexBuffer::SetColor(const Color& color)
{
    if (!coloured)
        return;
    // colorFrom is cleared before locking, so Lock does not first write the old waiting colour
    // into vertices that are overwritten next.
    const std::uint32_t packed = PackColor(color);
    colorFrom = NothingWaits;
    ColoredVertex* vertices = LockColoredVertices(0, vertexCount);
    for (std::uint32_t i = 0; i < vertexCount; ++i)
        vertices[i].color = packed;
    Unlock();
}

Color VertexBuffer::GetColor(std::uint32_t index) const
{
    if (!coloured)
        return Color(1.0f, 1.0f, 1.0f, 1.0f);
    assert(index < vertexCount);
    // GetData settles the whole buffer even though one vertex is read.
    const auto* vertices = reinterpret_cast<const ColoredVertex*>(GetData());
    return UnpackColor(vertices[index].color);
}

} // namespace OrvaneEngine
