#pragma once

#include <cstdint>

namespace Mirabel
{

// The level's scoring events, as the score keeper counts them: each is
// registered with its points when the level starts (ScoreEventPoints).
namespace ScoreEvent
{
// The last piece placed: the picture is whole.
inline constexpr std::uint32_t Complete = 0;
// A piece placed, paid once for each step of the combo it makes.
inline constexpr std::uint32_t Placement = 1;
// A blocked place opened by the placements around it.
inline constexpr std::uint32_t Opening = 2;
// A bonus collected with the piece that carried it.
inline constexpr std::uint32_t Bonus = 3;
// A check point the carriage passes as the level's end charges the track.
inline constexpr std::uint32_t Checkpoint = 4;
} // namespace ScoreEvent

struct ScoreEventRow
{
    std::uint32_t event;
    std::uint32_t points;
};

// Every event with its points, registered in this order.
inline constexpr ScoreEventRow ScoreEventPoints[] = {
    {ScoreEvent::Complete, 1000}, {ScoreEvent::Placement, 100}, {ScoreEvent::Opening, 350},
    {ScoreEvent::Bonus, 250},     {ScoreEvent::Checkpoint, 25},
};

} // namespace Mirabel
