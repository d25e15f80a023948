/*
 * Tests for Plane and Frustum. The Plane tests check how each constructor and Set normalise the
 * normal and derive the distance, what degenerate input leaves behind, when IntersectRay writes
 * its t and reports a hit, and that a copied plane does not change with its source. The Frustum
 * tests build planes with Update from two matrices and check Contains against bounding volumes
 * made by the Sphere helper. With identity matrices the frustum is the cube from -1 to 1 on every
 * axis. Other cases check the order of the six planes, which matrix layout Update expects and the
 * order in which it multiplies the two matrices.
 */
#include "engine/core/BoundingVolume.h"
#include "engine/core/Frustum.h"
#include "engine/core/Plane.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace OrvaneEngine;

// Compares component by component to within 1e-6, which absorbs the rounding left by normalising.
void ExpectVectorNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

TEST(PlaneTest, SettersNormalise)
{
    // The points (0,0,0), (1,0,0) and (0,1,0) wind to the normal (0,0,1), and since the plane
    // passes through the origin its distance is 0.
    const Plane fromPoints(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0));
    ExpectVectorNear(fromPoints.GetNormal(), Vector3(0, 0, 1));
    EXPECT_FLOAT_EQ(fromPoints.distance, 0.0f);
    // GetDistance is the dot product with the normal plus the distance: (0,0,1)·(3,-2,5) + 0 = 5.
    EXPECT_FLOAT_EQ(fromPoints.GetDistance(Vector3(3, -2, 5)), 5.0f);

    // The other winding turns the normal round.
    const Plane reversed(Vector3(0, 0, 1), Vector3(0, 1, 1), Vector3(1, 0, 1));
    ExpectVectorNear(reversed.GetNormal(), Vector3(0, 0, -1));
    // The plane is z = 1 with normal (0,0,-1), so distance must be 1 for -z + 1 to be 0 on it; the
    // origin then lies 1 along the normal.
    EXPECT_FLOAT_EQ(reversed.GetDistance(Vector3(0, 0, 0)), 1.0f);

    Plane set;
    // Both the normal and the distance are divided by the normal's length: (0,0,2,4) becomes
    // (0,0,1) with distance 4 / 2 = 2.
    set.Set(0, 0, 2, 4);
    ExpectVectorNear(set.GetNormal(), Vector3(0, 0, 1));
    EXPECT_FLOAT_EQ(set.distance, 2.0f);

    // The first argument is used as the normal and the second as a point on the plane: (0,3,0)
    // normalises to (0,1,0), and the distance is -(0,1,0)·(7,2,-1) = -2, so the point (0,5,0) lies
    // 5 - 2 = 3 away.
    const Plane fromNormal(Vector3(0, 3, 0), Vector3(7, 2, -1));
    ExpectVectorNear(fromNormal.GetNormal(), Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(fromNormal.GetDistance(Vector3(0, 5, 0)), 3.0f);
}

TEST(PlaneTest, DegenerateInputKeepsAZeroNormal)
{
    // Collinear points give a zero cross product, which is kept as a zero normal with distance 0
    // rather than being normalised.
    const Plane collinear(Vector3(0, 0, 0), Vector3(1, 1, 0), Vector3(2, 2, 0));
    ExpectVectorNear(collinear.GetNormal(), Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(collinear.distance, 0.0f);

    // Too short to normalise: left exactly as given.
    Plane tiny;
    // A normal of length 0.00005 falls below the normalising threshold, so neither the normal nor
    // the distance is divided.
    tiny.Set(0, 0.00005f, 0, 3);
    EXPECT_EQ(tiny.normal.y, 0.00005f);
    EXPECT_EQ(tiny.distance, 3.0f);

    // A default-constructed plane has a zero normal and a zero distance.
    const Plane fresh;
    ExpectVectorNear(fresh.GetNormal(), Vector3(0, 0, 0));
    EXPECT_EQ(fresh.distance, 0.0f);
}

TEST(PlaneTest, IntersectRayTable)
{
    struct Case
    {
        std::string name;
        Ray ray;
        bool hit;
        float t; // the sentinel when t must stay unwritten
    };
    // Each case starts t at 1234, so a case that expects this value shows that IntersectRay never
    // wrote t.
    constexpr float Sentinel = 1234.0f;
    // The plane is z = 0, so t = -(origin z) / (direction z). From z = 5 along -1 that gives 5,
    // and along -10 it gives 0.5. From z = -5 along -1 it gives -5, which is written but not a
    // hit. A ray starting on the plane gives t = 0, which is also written but not a hit, so a hit
    // needs t > 0. A zero or very small direction z (-0.00009 here) leaves t unwritten.
    const std::vector<Case> cases = {
        {"towards the plane", Ray(Vector3(0, 0, 5), Vector3(0, 0, -1)), true, 5.0f},
        {"towards it, long direction", Ray(Vector3(0, 0, 5), Vector3(0, 0, -10)), true, 0.5f},
        {"away from it", Ray(Vector3(0, 0, -5), Vector3(0, 0, -1)), false, -5.0f},
        {"parallel", Ray(Vector3(0, 0, 5), Vector3(1, 0, 0)), false, Sentinel},
        {"nearly parallel", Ray(Vector3(0, 0, 5), Vector3(1, 0, -0.00009f)), false, Sentinel},
        {"from the plane itself", Ray(Vector3(2, 3, 0), Vector3(0, 1, 1)), false, 0.0f},
    };
    Plane plane;
    plane.Set(0, 0, 1, 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // t is reset for each case, so a value written by one case cannot pass for the next case's
        // result.
        float t = Sentinel;
        EXPECT_EQ(plane.IntersectRay(c.ray, t), c.hit);
        EXPECT_FLOAT_EQ(t, c.t);
    }
}

TEST(PlaneTest, CopiesAreIndependent)
{
    Plane a;
    a.Set(1, 0, 0, -2);
    Plane b;
    // After the assignment, b has to keep (1,0,0) and -2 while a is set to other values.
    b = a;
    a.Set(0, 1, 0, 0);
    ExpectVectorNear(b.GetNormal(), Vector3(1, 0, 0));
    EXPECT_EQ(b.distance, -2.0f);
}

// A flat box along x, whose sphere has exactly the given centre and radius.
BoundingVolume Sphere(const Vector3& centre, float radius)
{
    // The box has no extent in y or z, so half its diagonal is exactly the radius.
    return BoundingVolume(centre - Vector3(radius, 0, 0), centre + Vector3(radius, 0, 0));
}

Matrix4 IdentityMatrix()
{
    Matrix4 m;
    Matrix4::Identity(m);
    return m;
}

TEST(FrustumTest, ClipVolumeTable)
{
    struct Case
    {
        std::string name;
        Vector3 centre;
        float radius;
        bool inside;
    };
    // The identity frustum is the cube from -1 to 1. A sphere whose signed distance to a plane
    // equals minus its radius counts as outside. At x = 1.5 with radius 0.5 the right plane gives
    // 1 - 1.5 = -0.5, so that sphere is rejected. At x = 1.4 the distance is -0.4, so that sphere
    // is kept. The near bound sits at z = -1, not 0, so a sphere at z = -0.9 is 0.1 inside it.
    const std::vector<Case> cases = {
        {"middle", Vector3(0, 0, 0.5f), 0.1f, true},
        {"beyond the right side", Vector3(2, 0, 0), 0.5f, false},
        {"touching the right side from outside", Vector3(1.5f, 0, 0), 0.5f, false},
        {"overlapping the right side", Vector3(1.4f, 0, 0), 0.5f, true},
        {"touching the left side from outside", Vector3(-1.5f, 0, 0), 0.5f, false},
        {"beyond the top", Vector3(0, 2, 0), 0.5f, false},
        {"beyond the bottom", Vector3(0, -2, 0), 0.5f, false},
        {"beyond the far side", Vector3(0, 0, 2), 0.5f, false},
        {"near the loose near side", Vector3(0, 0, -0.9f), 0.05f, true},
        {"beyond the near side", Vector3(0, 0, -2), 0.5f, false},
    };
    Frustum frustum;
    // Identity projection and identity view make the clip volume the cube from -1 to 1 on x, y and
    // z.
    frustum.Update(IdentityMatrix(), IdentityMatrix());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frustum.Contains(Sphere(c.centre, c.radius)), c.inside);
    }
}

TEST(FrustumTest, PlanesComeInTheirOrder)
{
    Frustum frustum;
    frustum.Update(IdentityMatrix(), IdentityMatrix());
    // In index order the six planes bound x ≤ 1, x ≥ -1, y ≥ -1, y ≤ 1, z ≤ 1 and z ≥ -1, each at
    // distance 1 from the origin.
    const std::vector<Vector3> normals = {Vector3(-1, 0, 0), Vector3(1, 0, 0),  Vector3(0, 1, 0),
                                          Vector3(0, -1, 0), Vector3(0, 0, -1), Vector3(0, 0, 1)};
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        ExpectVectorNear(frustum.planes[i].GetNormal(), normals[i]);
        EXPECT_FLOAT_EQ(frustum.planes[i].distance, 1.0f);
    }
}

TEST(FrustumTest, ViewInRowVectorLayoutMovesThePlanes)
{
    // A view that moves the world by +1 along z, stored transposed as the device keeps it.
    Matrix4 view;
    Matrix4::Translation(view, Vector3(0, 0, 1));
    // Transposing puts the translation where Update expects it. A point then maps to z + 1, so the
    // far bound z + 1 ≤ 1 becomes z ≤ 0, and the sphere at z = 0.5 falls outside it.
    view.Transpose();

    Frustum frustum;
    frustum.Update(IdentityMatrix(), view);
    EXPECT_FALSE(frustum.Contains(Sphere(Vector3(0, 0, 0.5f), 0.1f))); // now past the far side
    EXPECT_TRUE(frustum.Contains(Sphere(Vector3(0, 0, -0.5f), 0.1f)));

    // Left in column layout, the same translation builds other planes, under
    // which that sphere stays visible: the two layouts are told apart.
    Matrix4 columnView;
    Matrix4::Translation(columnView, Vector3(0, 0, 1));
    // The same Frustum object is reused here; Update replaces all its planes from the new
    // matrices.
    frustum.Update(IdentityMatrix(), columnView);
    EXPECT_TRUE(frustum.Contains(Sphere(Vector3(0, 0, 0.5f), 0.1f)));
}

TEST(FrustumTest, ProductOrderIsViewThenProjection)
{
    // a scales x by 2, b moves x by 0.5 (row-vector layouts): x' = 2 (x + 0.5).
    Matrix4 a = Matrix4::MakeScaling(Vector3(2, 1, 1));
    Matrix4 b;
    Matrix4::Translation(b, Vector3(0.5f, 0, 0));
    b.Transpose();
    Frustum frustum;
    // Update applies the second matrix to points first. Visible x needs -1 ≤ 2(x + 0.5) ≤ 1, which
    // is -1 ≤ x ≤ 0. The sphere from -0.95 to -0.85 lies inside that range, and the sphere from
    // 0.15 to 0.25 lies outside it.
    frustum.Update(a, b);
    // Visible x runs from -1 to 0; the other order would give -0.75 to 0.25.
    EXPECT_TRUE(frustum.Contains(Sphere(Vector3(-0.9f, 0, 0), 0.05f)));
    EXPECT_FALSE(frustum.Contains(Sphere(Vector3(0.2f, 0, 0), 0.05f)));
}

} // namespace
