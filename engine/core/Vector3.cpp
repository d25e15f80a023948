/*
 * Three-float vector arithmetic: component-wise sums, differences, products and quotients, dot and
 * cross products, length and rescaling. Inequality compares each component against MathTolerance,
 * so vectors that differ by less than that in every component are not unequal. Normalized rescales
 * a copy through SetLength, so it keeps SetLength's guard.
 */
#include "engine/core/Vector3.h"

#include "engine/core/MathConstants.h"

#include <cmath>

namespace OrvaneEngine
{

// The 2D point lies on the z = 0 plane.
Vector3 Vector3::FromVector2(const Vector2& v)
{
    return Vector3(v.x, v.y, 0.0f);
}

Vector3 Vector3::operator+(const Vector3& b) const
{
    return Vector3(x + b.x, y + b.y, z + b.z);
}

Vector3 Vector3::operator-(const Vector3& b) const
{
    return Vector3(x - b.x, y - b.y, z - b.z);
}

Vector3& Vector3::operator+=(const Vector3& b)
{
    x += b.x;
    y += b.y;
    z += b.z;
    return *this;
}

Vector3 Vector3::operator*(float s) const
{
    return Vector3(x * s, y * s, z * s);
}

Vector3 Vector3::operator/(float s) const
{
    return Vector3(x / s, y / s, z / s);
}

Vector3& Vector3::operator/=(float s)
{
    x /= s;
    y /= s;
    z /= s;
    return *this;
}

Vector3 Vector3::Modulate(const Vector3& b) const
{
    return Vector3(x * b.x, y * b.y, z * b.z);
}

Vector3& Vector3::operator*=(const Vector3& b)
{
    x *= b.x;
    y *= b.y;
    z *= b.z;
    return *this;
}

Vector3 Vector3::operator/(const Vector3& b) const
{
    return Vector3(x / b.x, y / b.y, z / b.z);
}

Vector3& Vector3::operator/=(const Vector3& b)
{
    x /= b.x;
    y /= b.y;
    z /= b.z;
    return *this;
}

float Vector3::Dot(const Vector3& b) const
{
    return x * b.x + y * b.y + z * b.z;
}

// Example: (1,0,0) crossed with (0,1,0) gives (0*0-0*1, 0*0-1*0, 1*1-0*0) = (0,0,1).
Vector3 Vector3::Cross(const Vector3& b) const
{
    return Vector3(y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x);
}

float Vector3::Length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

void Vector3::SetLength(float len)
{
    // The guard is on the ratio, so a short vector asked to grow a lot stays as it is.
    const float k = Length() / len;
    if (std::fabs(k) >= MathTolerance)
    {
        // Example: (3,4,0) with len 10 has Length 5, so k = 0.5 and the vector becomes (6,8,0).
        x /= k;
        y /= k;
        z /= k;
    }
}

// A zero vector has k = 0 and is returned unchanged, so the result is not always of length 1.
Vector3 Vector3::Normalized() const
{
    Vector3 result = *this;
    result.SetLength(1.0f);
    return result;
}

bool Vector3::operator!=(const Vector3& b) const
{
    return std::fabs(x - b.x) > MathTolerance || std::fabs(y - b.y) > MathTolerance ||
           std::fabs(z - b.z) > MathTolerance;
}

} // namespace OrvaneEngine
