/*
 * Keeps an axis-aligned box in local space and derives from it a world box, its center, half
 * extents and enclosing-sphere radius. SetBox makes the world box equal the local one and puts
 * both matrices back to identity. SetMatrix moves the eight local corners through the matrix and
 * takes their per-axis minimum and maximum. The overlap tests and Lerp read only the derived
 * center and half extents, so they hold after either setter has run.
 */
#include "engine/core/BoundingVolume.h"

#include <cmath>

namespace OrvaneEngine
{
namespace
{

// The world box grows from these, so a box lying wholly beyond them on an axis
// reaches back to them there.
constexpr float WorldBoxSeed = 100000.0f;

} // namespace

// Starts as an empty box at the origin with identity matrices, so a volume read before SetBox has
// zero size and zero radius.
BoundingVolume::BoundingVolume()
    : localMin(0.0f, 0.0f, 0.0f), localMax(0.0f, 0.0f, 0.0f), worldMin(0.0f, 0.0f, 0.0f), worldMax(0.0f, 0.0f, 0.0f),
      center(0.0f, 0.0f, 0.0f), halfExtents(0.0f, 0.0f, 0.0f), radius(0.0f)
{
    Matrix4::Identity(worldMatrix);
    Matrix4::Identity(secondMatrix);
}

BoundingVolume::BoundingVolume(const Vector3& min, const Vector3& max) : BoundingVolume()
{
    SetBox(min, max);
}

void BoundingVolume::SetBox(const Vector3& min, const Vector3& max)
{
    localMin = min;
    localMax = max;
    Recompute(false);
}

void BoundingVolume::SetMatrix(const Matrix4& matrix)
{
    worldMatrix = matrix;
    Recompute(true);
}

// Example: a world box from (0,0,0) to (2,4,6) gives half extents (1,2,3), center (1,2,3) and
// radius sqrt(14), about 3.74.
void BoundingVolume::Recompute(bool transformed)
{
    if (!transformed)
    {
        Matrix4::Identity(worldMatrix);
        Matrix4::Identity(secondMatrix);
        worldMin = localMin;
        worldMax = localMax;
    }
    else
    {
        const Vector3& lo = localMin;
        const Vector3& hi = localMax;
        // All eight sign combinations of the box, so a rotation cannot leave a corner out of the
        // world box.
        const Vector3 corners[8] = {
            Vector3(lo.x, lo.y, lo.z), Vector3(hi.x, lo.y, lo.z), Vector3(hi.x, hi.y, lo.z), Vector3(hi.x, lo.y, hi.z),
            Vector3(hi.x, hi.y, hi.z), Vector3(lo.x, hi.y, lo.z), Vector3(lo.x, hi.y, hi.z), Vector3(lo.x, lo.y, hi.z),
        };
        worldMin = Vector3(WorldBoxSeed, WorldBoxSeed, WorldBoxSeed);
        worldMax = Vector3(-WorldBoxSeed, -WorldBoxSeed, -WorldBoxSeed);
        for (const Vector3& corner : corners)
        {
            const Vector3 p = worldMatrix.TransformPoint(corner);
            if (p.x < worldMin.x)
                worldMin.x = p.x;
            if (p.x > worldMax.x)
                worldMax.x = p.x;
            if (p.y < worldMin.y)
                worldMin.y = p.y;
            if (p.y > worldMax.y)
                worldMax.y = p.y;
            if (p.z < worldMin.z)
                worldMin.z = p.z;
            if (p.z > worldMax.z)
                worldMax.z = p.z;
        }
    }
    halfExtents = (worldMax - worldMin) * 0.5f;
    center = worldMin + halfExtents;
    radius = halfExtents.Length();
}

// Touching boxes count as overlapping: centers 3 apart on x with half extents 1 and 2 give 3 <= 3.
bool BoundingVolume::Intersects(const BoundingVolume& other) const
{
    return std::fabs(other.center.x - center.x) <= other.halfExtents.x + halfExtents.x &&
           std::fabs(other.center.y - center.y) <= other.halfExtents.y + halfExtents.y &&
           std::fabs(other.center.z - center.z) <= other.halfExtents.z + halfExtents.z;
}

// The segment runs from origin to origin plus direction, so direction carries its length; h is
// half that length and t is the offset from the segment's midpoint to the box center.
bool BoundingVolume::IntersectsSegment(const Ray& segment) const
{
    // Separating axes: the three box axes, then the segment crossed with each.
    const Vector3 mid = segment.origin + segment.direction * 0.5f;
    const Vector3 u = segment.direction.Normalized();
    const float h = segment.direction.Length() * 0.5f;
    const Vector3 t = center - mid;
    const Vector3& e = halfExtents;

    if (std::fabs(t.x) > h * std::fabs(u.x) + e.x)
        return false;
    if (std::fabs(t.y) > h * std::fabs(u.y) + e.y)
        return false;
    if (std::fabs(t.z) > h * std::fabs(u.z) + e.z)
        return false;
    if (std::fabs(u.z * t.y - u.y * t.z) > e.z * std::fabs(u.y) + e.y * std::fabs(u.z))
        return false;
    if (std::fabs(u.x * t.z - u.z * t.x) > e.z * std::fabs(u.x) + e.x * std::fabs(u.z))
        return false;
    if (std::fabs(u.y * t.x - u.x * t.y) > e.y * std::fabs(u.x) + e.x * std::fabs(u.y))
        return false;
    return true;
}

// Blends centers and half extents rather than corners: centers 0 and 4 with half extents 1 and 3
// at t = 0.5 give center 2 and half extent 2, a box from 0 to 4. The result is rebuilt through
// SetBox, so its matrices are identity.
void BoundingVolume::Lerp(BoundingVolume& out, const BoundingVolume& a, const BoundingVolume& b, float t)
{
    const float s = 1.0f - t;
    const Vector3 mid = a.center * s + b.center * t;
    const Vector3 half = a.halfExtents * s + b.halfExtents * t;
    out = BoundingVolume(mid - half, mid + half);
}

} // namespace OrvaneEngine
