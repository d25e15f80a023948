/*
 * Exercises Matrix4 through small wrappers that turn its out-parameter builders and its in-place
 * Invert into functions returning a value, so each case can be written as one expression. The
 * tests cover point, vector and ray transforms, the order of multiplication and writing a product
 * over an operand, transposition, inversion of fixed and seeded random transforms, and the
 * tolerance of operator==, which the inverse checks rely on.
 */
#include "engine/core/Matrix4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace
{

using namespace OrvaneEngine;

constexpr float MatrixPi = std::numbers::pi_v<float>;

Matrix4 Translation(float x, float y, float z)
{
    Matrix4 m;
    Matrix4::Translation(m, Vector3(x, y, z));
    return m;
}

Matrix4 Scaling(float x, float y, float z)
{
    Matrix4 m;
    Matrix4::Scaling(m, Vector3(x, y, z));
    return m;
}

Matrix4 RotationX(float angle)
{
    Matrix4 m;
    Matrix4::RotationX(m, angle);
    return m;
}

Matrix4 MatrixRotationY(float angle)
{
    Matrix4 m;
    Matrix4::RotationY(m, angle);
    return m;
}

Matrix4 RotationAxis(const Vector3& axis, float angle)
{
    Matrix4 m;
    Matrix4::RotationAxis(m, axis, angle);
    return m;
}

Matrix4 MatrixIdentity()
{
    Matrix4 m;
    Matrix4::Identity(m);
    return m;
}

// Takes the matrix by value, so Invert changes this copy and never the caller's matrix.
Matrix4 Inverse(Matrix4 m)
{
    m.Invert();
    return m;
}

// Turning vectors into component lists lets EXPECT_EQ compare and print them whole.
std::vector<float> Of(const Vector3& v)
{
    return {v.x, v.y, v.z};
}
std::vector<float> Of(const Vector4& v)
{
    return {v.x, v.y, v.z, v.w};
}

std::string Text(const Matrix4& m)
{
    std::string text;
    // Prints m.m in storage order, four values a line, for failure messages.
    for (int i = 0; i < 16; ++i)
        text += std::to_string(m.m[i]) + (i % 4 == 3 ? "\n" : " ");
    return text;
}

struct PointCase
{
    std::string name;
    Matrix4 matrix;
    Vector3 point;
    Vector3 expected;
};

TEST(MatrixTest, TransformPointTable)
{
    const Vector3 v(10, 20, 30);
    const Vector3 p(1, 2, 3);
    // Multiply applies its argument first: (1, 2, 3) is scaled to (2, 6, 12), then moved by (10,
    // 20, 30) to (12, 26, 42).
    Matrix4 scaleThenTranslate = Translation(10, 20, 30).Multiply(Scaling(2, 3, 4));
    Matrix4 translatedScaling = Scaling(2, 3, 4);
    // Translate puts the offset before the scale: (1, 2, 3) goes to ((1+10)*2, (2+20)*3, (3+30)*4)
    // = (22, 66, 132).
    translatedScaling.Translate(v);

    // The rotation cases pin the sign convention: a quarter turn about Y takes +x to -z and +z to
    // +x, and about X it takes +y to +z and +z to -y.
    const std::vector<PointCase> cases = {
        {"translation", Translation(10, 20, 30), p, Vector3(11, 22, 33)},
        {"scaling", Scaling(2, 2, 2), p, Vector3(2, 4, 6)},
        {"MakeScaling", Matrix4::MakeScaling(Vector3(2, 2, 2)), p, Vector3(2, 4, 6)},
        {"T * S scales first", scaleThenTranslate, p, Vector3(12, 26, 42)},
        {"S.Translate(v) scales the offset too", translatedScaling, p, Vector3(22, 66, 132)},
        {"MatrixRotationY(pi/2) of x", MatrixRotationY(MatrixPi / 2), Vector3(1, 0, 0), Vector3(0, 0, -1)},
        {"MatrixRotationY(pi/2) of z", MatrixRotationY(MatrixPi / 2), Vector3(0, 0, 1), Vector3(1, 0, 0)},
        {"RotationX(pi/2) of y", RotationX(MatrixPi / 2), Vector3(0, 1, 0), Vector3(0, 0, 1)},
        {"RotationX(pi/2) of z", RotationX(MatrixPi / 2), Vector3(0, 0, 1), Vector3(0, -1, 0)},
        {"RotationAxis(z, pi/2) of x", RotationAxis(Vector3(0, 0, 5), MatrixPi / 2), Vector3(1, 0, 0),
         Vector3(0, 1, 0)},
        // Scaled up to length 1 it would be a half turn about x, giving (1, -2, -3).
        {"RotationAxis with a tiny axis is used unchanged", RotationAxis(Vector3(0.00005f, 0, 0), MatrixPi),
         Vector3(1, 2, 3), Vector3(-1, -2, -3)},
    };
    for (const PointCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Vector3 actual = c.matrix.TransformPoint(c.point);
        // Compared within 1e-5, because sin and cos of pi/2 are not exactly 1 and 0 in float.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(Of(actual)[i], Of(c.expected)[i], 1e-5f) << "component " << i;
    }
}

TEST(MatrixTest, RotationAxisNormalisesTheAxis)
{
    for (float angle : {-2.0f, -0.3f, 0.0f, 0.5f, MatrixPi / 2, 3.0f})
    {
        SCOPED_TRACE(angle);
        // operator== allows a small tolerance, so axes of length 2 and 3 need only agree within
        // it; negating both the axis and the angle gives the same rotation as X by the angle.
        EXPECT_TRUE(RotationAxis(Vector3(0, 2, 0), angle) == MatrixRotationY(angle));
        EXPECT_TRUE(RotationAxis(Vector3(-3, 0, 0), -angle) == RotationX(angle));
    }
}

TEST(MatrixTest, TransformUsesAllFourRows)
{
    // A projection-like bottom row, which TransformPoint must ignore.
    Matrix4 m = Translation(1, 2, 3).Multiply(MatrixRotationY(0.7f));
    // The bottom row becomes (0.5, -1, 2, 3), so w = 0.5*4 + (-1)(-5) + 2*6 + 3 = 22, while x, y
    // and z must equal TransformPoint's result exactly.
    m.m[12] = 0.5f;
    m.m[13] = -1.0f;
    m.m[14] = 2.0f;
    m.m[15] = 3.0f;
    const Vector3 p(4, -5, 6);
    const Vector4 full = m.Transform(Vector4(p.x, p.y, p.z, 1));
    const Vector3 point = m.TransformPoint(p);
    EXPECT_EQ(Of(full), (std::vector<float>{point.x, point.y, point.z, 0.5f * 4 + 5 + 2 * 6 + 3}));
}

TEST(MatrixTest, TransformRayCarriesNoTranslation)
{
    const Matrix4 m = Translation(10, 0, 0).Multiply(Scaling(2, 2, 2));
    // The origin (1, 1, 1) is scaled to (2, 2, 2) and moved 10 along x to (12, 2, 2); the
    // direction (0, 0, 3) is only scaled, to (0, 0, 6).
    const Ray ray = m.TransformRay(Ray(Vector3(1, 1, 1), Vector3(0, 0, 3)));
    EXPECT_EQ(Of(ray.origin), Of(Vector3(12, 2, 2)));
    EXPECT_EQ(Of(ray.direction), Of(Vector3(0, 0, 6)));
}

TEST(MatrixTest, MultiplyMayWriteOverEitherOperand)
{
    const Matrix4 a = Translation(1, 2, 3).Multiply(RotationX(0.4f));
    const Matrix4 b = Scaling(2, 3, 4).Multiply(MatrixRotationY(1.1f));
    // fresh is the product written to a new matrix; left and right write the product over one of
    // its own operands, and each must match fresh bit for bit.
    const Matrix4 fresh = a.Multiply(b);
    Matrix4 left = a;
    left = left.Multiply(b);
    Matrix4 right = b;
    right = a.Multiply(right);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(left.m[i], fresh.m[i]) << i;
        EXPECT_EQ(right.m[i], fresh.m[i]) << i;
    }
    // The product is not commutative, so an operand swap would show.
    EXPECT_FALSE(b.Multiply(a) == fresh);
}

TEST(MatrixTest, TransposeMirrorsEveryElement)
{
    Matrix4 m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = static_cast<float>(i);
    m.Transpose();
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m.m[4 * r + c], static_cast<float>(4 * c + r)) << r << "," << c;
    }
}

TEST(MatrixTest, InverseOfTheComposedTransform)
{
    const Matrix4 m = Translation(1, 2, 3).Multiply(MatrixRotationY(0.5f)).Multiply(Scaling(2, 1, 0.5f));
    EXPECT_TRUE(m.Multiply(Inverse(m)) == MatrixIdentity()) << Text(m.Multiply(Inverse(m)));
    EXPECT_TRUE(Inverse(m).Multiply(m) == MatrixIdentity());
    // The inverse of a non-affine matrix (a perspective bottom row) too.
    Matrix4 projective = m;
    // Setting m[14] to 1 and m[15] to 0 gives a perspective-style bottom row, so an inverse that
    // assumed (0, 0, 0, 1) would fail here.
    projective.m[14] = 1.0f;
    projective.m[15] = 0.0f;
    EXPECT_TRUE(projective.Multiply(Inverse(projective)) == MatrixIdentity())
        << Text(projective.Multiply(Inverse(projective)));
}

TEST(MatrixTest, InverseOfRandomAffineTransforms)
{
    // A fixed seed makes the 100 cases the same on every run, so a failure can be reproduced from
    // its case number.
    std::mt19937 generator(20240601u);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < 100; ++i)
    {
        float draw[10];
        for (float& value : draw)
            value = unit(generator);
        Vector3 axis(draw[0], draw[1], draw[2]);
        // Axes shorter than 0.1 are replaced by +y, keeping the rotation well defined.
        if (axis.Length() < 0.1f)
            axis = Vector3(0, 1, 0);
        // Scales from 0.5 to 2 keep the matrix well conditioned.
        const Vector3 scale(std::exp2(draw[3]), std::exp2(draw[4]), std::exp2(draw[5]));
        // Translations fall in -10..10 and angles in -pi..pi.
        const Matrix4 m = Translation(draw[6] * 10, draw[7] * 10, draw[8] * 10)
                              .Multiply(RotationAxis(axis, draw[9] * MatrixPi))
                              .Multiply(Scaling(scale.x, scale.y, scale.z));
        const Matrix4 product = m.Multiply(Inverse(m));
        ASSERT_TRUE(product == MatrixIdentity()) << "case " << i << "\n" << Text(product);
    }
}

TEST(MatrixTest, EqualityToleranceIsInclusive)
{
    Matrix4 a = MatrixIdentity();
    Matrix4 b = MatrixIdentity();
    a.m[1] = 0.0f;
    // A difference of 0.0001 still counts as equal and 0.0002 does not, both off the diagonal
    // (m[1]) and on it (m[15]).
    b.m[1] = 0.0001f;
    EXPECT_TRUE(a == b);
    b.m[1] = 0.0002f;
    EXPECT_FALSE(a == b);
    b.m[1] = 0.0f;
    b.m[15] = 1.0002f;
    EXPECT_FALSE(a == b);
}

} // namespace
