/*
 * Holds a plane as a normal and an offset such that normal·p + distance is zero on the plane; each
 * setter stores the raw values and then divides both by the normal's length, so GetDistance gives
 * a signed distance.
 */
#include "engine/core/Plane.h"

#include "engine/core/MathConstants.h"

#include <cmath>

namespace OrvaneEngine
{

Plane::Plane() : normal(0.0f, 0.0f, 0.0f), distance(0.0f)
{
}

Plane::Plane(const Vector3& normal_, const Vector3& point) : Plane()
{
    SetFromNormalAndPoint(normal_, point);
}

Plane::Plane(const Vector3& p1, const Vector3& p2, const Vector3& p3) : Plane()
{
    SetFromPoints(p1, p2, p3);
}

Plane::~Plane() = default;

void Plane::Set(float a, float b, float c, float d)
{
    normal = Vector3(a, b, c);
    distance = d;
    Normalize();
}

void Plane::SetFromNormalAndPoint(const Vector3& normal_, const Vector3& point)
{
    normal = normal_;
    // The offset makes the given point satisfy normal·point + distance = 0.
    distance = -normal.Dot(point);
    Normalize();
}

void Plane::SetFromPoints(const Vector3& p1, const Vector3& p2, const Vector3& p3)
{
    // Collinear points give a zero normal, which Normalize leaves as it is.
    normal = (p2 - p1).Cross(p3 - p1);
    distance = -normal.Dot(p1);
    Normalize();
}

void Plane::Normalize()
{
    const float length = normal.Length();
    if (length >= MathTolerance)
    {
        normal /= length;
        distance /= length;
    }
}

const Vector3& Plane::GetNormal() const
{
    return normal;
}

float Plane::GetDistance(const Vector3& p) const
{
    return normal.Dot(p) + distance;
}

bool Plane::IntersectRay(const Ray& ray, float& t) const
{
    const float den = normal.Dot(ray.direction);
    if (std::fabs(den) < MathTolerance)
        return false;
    // For the plane z = 0 and a ray from (0,0,5) along (0,0,-1), den is -1 and t is 5; a crossing
    // behind the origin returns false.
    t = -(normal.Dot(ray.origin) + distance) / den;
    return t > 0.0f;
}

} // namespace OrvaneEngine
