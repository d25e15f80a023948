/*
 * Builds a track polyline from centre points and answers two queries on it: the point at a
 * distance along it and the along-track distance nearest a point. BuildTrackPath fills parallel
 * arrays in which segment i runs from points[i] to points[i + 1], so segments, lengths and planes
 * have one entry fewer than points. Both queries walk those arrays while summing the distance at
 * the start of each segment.
 */
#include "game/level/TrackGeometry.h"

#include "engine/core/Vector3.h"

#include <cmath>

namespace Mirabel
{
namespace
{

constexpr float ShortestSegment = 0.0001f;

float Length(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

} // namespace

TrackPath BuildTrackPath(const std::vector<OrvaneEngine::Vector2>& centres)
{
    TrackPath path;
    for (const OrvaneEngine::Vector2& centre : centres)
    {
        if (!path.points.empty())
        {
            const OrvaneEngine::Vector2& last = path.points.back();
            // Compared with the last kept point, not the last input, so a run of near-duplicate
            // points collapses to one.
            if (Length(centre.x - last.x, centre.y - last.y) < ShortestSegment)
                continue;
        }
        path.points.push_back(centre);
    }
    for (std::size_t i = 0; i + 1 < path.points.size(); ++i)
    {
        const OrvaneEngine::Vector2& a = path.points[i];
        const OrvaneEngine::Vector2& b = path.points[i + 1];
        const OrvaneEngine::Vector2 segment(b.x - a.x, b.y - a.y);
        const float length = Length(segment.x, segment.y);
        path.segments.push_back(segment);
        path.lengths.push_back(length);
        path.length += length;
        // The third point is raised in z, so the plane holds the segment and the vertical, and its
        // normal lies in the xy plane.
        path.planes.emplace_back(OrvaneEngine::Vector3(a.x, a.y, 0.0f), OrvaneEngine::Vector3(b.x, b.y, 0.0f),
                                 OrvaneEngine::Vector3(b.x, b.y, 1.0f));
    }
    return path;
}

OrvaneEngine::Vector2 PointAtDistance(const TrackPath& path, float distance)
{
    if (path.points.empty())
        return OrvaneEngine::Vector2(0.0f, 0.0f);
    float start = 0.0f;
    for (std::size_t i = 0; i < path.lengths.size(); ++i)
    {
        // Picks the first segment whose end reaches distance. A negative distance lands on segment
        // 0 with t below 0, which extrapolates backwards, and a single-point path skips the loop.
        if (start + path.lengths[i] >= distance)
        {
            // With lengths 10 and 20, distance 15 is on segment 1 at t = 0.25.
            const float t = (distance - start) / path.lengths[i];
            return OrvaneEngine::Vector2(path.points[i].x + path.segments[i].x * t,
                                         path.points[i].y + path.segments[i].y * t);
        }
        start += path.lengths[i];
    }
    return path.points.back();
}

float NearestPathDistance(const TrackPath& path, const OrvaneEngine::Vector2& point, bool& left)
{
    float best = 100000.0f;
    float result = 0.0f;
    left = true;
    float start = 0.0f;
    const OrvaneEngine::Vector3 p(point.x, point.y, 0.0f);
    for (std::size_t i = 0; i < path.lengths.size(); ++i)
    {
        const OrvaneEngine::Plane& plane = path.planes[i];
        // The signed distance to the plane; subtracting it along the normal gives the
        // perpendicular foot on the segment's line.
        const float dist = plane.GetDistance(p);
        const float fx = point.x - plane.normal.x * dist;
        const float fy = point.y - plane.normal.y * dist;
        const OrvaneEngine::Vector2& a = path.points[i];
        const OrvaneEngine::Vector2& b = path.points[i + 1];
        // The vectors from the foot to both ends point opposite ways, or one is zero, only when
        // the foot lies between the endpoints.
        const bool onSegment = (a.x - fx) * (b.x - fx) + (a.y - fy) * (b.y - fy) <= 0.0f;
        // The strict comparison keeps the earlier segment on ties, and the 100000 start excludes
        // anything farther away.
        if (onSegment && std::fabs(dist) < best)
        {
            best = std::fabs(dist);
            result = start + Length(fx - a.x, fy - a.y);
            left = dist < 0.0f;
        }
        start += path.lengths[i];
    }
    return result;
}

} // namespace Mirabel
