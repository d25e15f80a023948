/*
 * Keeps the train as distances sorted from the back to the front, at least a spacing apart, with
 * an optional carriage behind the first entry. The move functions shift one end and carry the
 * minimum gap through the rest, and SpaceTrain restores the spacing from the front back. CanFeed
 * and FeedDistance govern entry at the start, while the slot finders choose where a piece rejoins
 * the train. The checkpoint functions count the evenly spread checkpoints the carriage passes in
 * the final charge.
 */
#include "game/level/TrainRules.h"

#include <algorithm>

namespace Mirabel
{
namespace
{

constexpr float Epsilon = 0.0001f;

bool IsWideGap(float lo, float hi)
{
    // A gap of exactly two spacings, 120, counts as wide through the epsilon.
    return hi - lo + Epsilon > 2.0f * PieceSpacing;
}

float CheckpointDistance(std::uint32_t k, float trackLength)
{
    // Checkpoint 0 is at the start and 44 at the track's end; on an 880-unit track they are 20
    // apart.
    return static_cast<float>(k) * trackLength / static_cast<float>(CheckpointCount - 1);
}

} // namespace

void MoveTrainBackward(std::vector<float>& distances, float move, CarriagePlace& carriage)
{
    if (!distances.empty())
    {
        // The last entry moves, and each earlier one is capped a spacing below its successor: 0,
        // 60, 120 with move -30 becomes -30, 30, 90.
        distances.back() += move;
        for (std::size_t i = distances.size() - 1; i-- > 0;)
            distances[i] = std::min(distances[i], distances[i + 1] - PieceSpacing);
    }
    if (!carriage.shown)
        return;
    if (distances.empty())
        carriage.distance += move;
    else
        carriage.distance = std::min(carriage.distance, distances.front() - PieceSpacing);
}

void MoveTrainForward(std::vector<float>& distances, float move, const CarriagePlace& carriage)
{
    if (distances.empty())
        return;
    if (carriage.shown)
        distances.front() = std::max(distances.front(), carriage.distance + PieceSpacing);
    else
        distances.front() += move;
    for (std::size_t i = 1; i < distances.size(); ++i)
        distances[i] = std::max(distances[i], distances[i - 1] + PieceSpacing);
}

void SpaceTrain(std::vector<float>& distances, CarriagePlace& carriage)
{
    // From the front back, a piece closer than a spacing is pulled to exactly a spacing behind its
    // successor: 100, 130 becomes 70, 130.
    for (std::size_t i = distances.size(); i-- > 1;)
    {
        if (distances[i] - distances[i - 1] - Epsilon < PieceSpacing)
            distances[i - 1] = distances[i] - PieceSpacing;
    }
    if (!carriage.shown)
        return;
    if (!distances.empty() && distances.front() - carriage.distance - Epsilon < PieceSpacing)
        carriage.distance = distances.front() - PieceSpacing;
    // A carriage pushed before the start is hidden rather than kept at a negative distance.
    if (carriage.distance < 0.0f)
        carriage.shown = false;
}

bool CanFeed(const std::vector<float>& distances)
{
    // A new piece needs a spacing of room before the first piece; FeedDistance puts it a spacing
    // behind it.
    return distances.empty() || distances.front() >= PieceSpacing;
}

float FeedDistance(const std::vector<float>& distances)
{
    return distances.empty() ? 0.0f : distances.front() - PieceSpacing;
}

std::optional<TrainSlot> FindDropSlot(const std::vector<float>& distances, const CarriagePlace& carriage,
                                      float trackLength, float s)
{
    // The upper bound of the front gap is a spacing past the track's end.
    const float end = trackLength + PieceSpacing;
    if (distances.empty() && !carriage.shown)
        return TrainSlot{0, s};
    if (distances.empty())
    {
        if (carriage.distance <= s && s <= end && IsWideGap(carriage.distance, end))
            return TrainSlot{0, s};
        return std::nullopt;
    }
    const std::size_t n = distances.size();
    for (std::size_t k = 0; k <= n; ++k)
    {
        const float hi = k < n ? distances[k] : end;
        // Behind the first piece, the lower edge is the carriage if shown, else a spacing before
        // the start.
        const float lo = k > 0 ? distances[k - 1] : (carriage.shown ? carriage.distance : -PieceSpacing);
        if (s < lo || s > hi || !IsWideGap(lo, hi))
            continue;
        const float a = hi - s;
        const float b = s - lo;
        // Within a spacing of an edge, s moves to a spacing from the nearer edge: lo 0, hi 200 and
        // s 30 give 60.
        if (a + Epsilon <= PieceSpacing || b + Epsilon <= PieceSpacing)
            return TrainSlot{k, a <= b ? hi - PieceSpacing : lo + PieceSpacing};
        return TrainSlot{k, s};
    }
    return std::nullopt;
}

std::optional<TrainSlot> FindReturnSlot(const std::vector<float>& distances, const CarriagePlace& carriage,
                                        float trackLength)
{
    if (distances.empty() && !carriage.shown)
        return TrainSlot{0, 0.0f};
    if (distances.empty())
    {
        // With only the carriage, a spacing of room must remain up to the track's end.
        if (trackLength - carriage.distance + Epsilon > PieceSpacing)
            return TrainSlot{0, carriage.distance + PieceSpacing};
        return std::nullopt;
    }
    const std::size_t n = distances.size();
    for (std::size_t k = 0; k <= n; ++k)
    {
        const float hi = k < n ? distances[k] : trackLength + PieceSpacing;
        const float lo = k > 0 ? distances[k - 1] : (carriage.shown ? carriage.distance : -PieceSpacing);
        // The first wide gap from the back wins, and the piece goes a spacing in front of its
        // lower edge.
        if (IsWideGap(lo, hi))
            return TrainSlot{k, lo + PieceSpacing};
    }
    return std::nullopt;
}

std::uint32_t FirstCheckpoint(float chargeStart, float trackLength)
{
    std::uint32_t k = 0;
    // Skips the checkpoints behind the charge's start; on an 880-unit track a start of 50 gives
    // checkpoint 3, at 60.
    while (k < CheckpointCount && CheckpointDistance(k, trackLength) < chargeStart - Epsilon)
        ++k;
    return k;
}

std::uint32_t PassCheckpoints(std::uint32_t& next, float carriageDistance, float trackLength)
{
    std::uint32_t passed = 0;
    // next only grows, so each checkpoint is paid at most once, including one within epsilon ahead
    // of the carriage.
    while (next < CheckpointCount && CheckpointDistance(next, trackLength) <= carriageDistance + Epsilon)
    {
        ++next;
        ++passed;
    }
    return passed;
}

} // namespace Mirabel
