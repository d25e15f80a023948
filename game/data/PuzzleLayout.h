#pragma once

#include <cstdint>
#include <memory_resource>
#include <vector>

namespace Mirabel
{

// A board place's state, as the puzzle file gives it for each piece: a
// blocked place takes no piece until the placements around it open it.
namespace PlaceState
{
inline constexpr std::uint32_t Normal = 0;
inline constexpr std::uint32_t Blocked = 1;
} // namespace PlaceState

// The contents of a puzzle file. A layout the reader accepted has every
// rectangle inside the picture, every neighbour a piece of the puzzle, every
// mask and the edge map decoded to their full sizes; a writer may put any
// values here.
struct PuzzleLayout
{
    struct Piece
    {
        // A PlaceState; the reader refuses any other number.
        std::uint32_t state = PlaceState::Normal;
        // The corner on the rectangle's lowest picture row (row 0 is the bottom).
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::vector<std::uint32_t> neighbours;
        // One byte per pixel of the rectangle, index row * width + column;
        // non-zero inside the piece. From the edge map's memory (see below).
        std::pmr::vector<std::uint8_t> mask;
    };

    float boardWidth = 0.0f;
    float boardHeight = 0.0f;
    std::vector<Piece> pieces;
    // One byte per picture pixel, index row * picture width + column. The
    // reader takes the edge map and every mask from the memory this vector
    // was made with: a level's load gives it one block for all of them, from
    // the big blocks the last level left, where the heap's pages were given
    // back at the end of the last loading step and would all fault in again.
    std::pmr::vector<std::uint8_t> edges;
};

} // namespace Mirabel
