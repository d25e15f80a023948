#pragma once

#include "bench/support/ChildProcess.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace corvellan::bench
{

// Paired rounds between processes that each draw frames (the real game and
// bare replays of its frames): every round each side is asked for as many
// frames in turn, beginning one side later than the round before, so that a
// passing load falls on all of them alike. Each side answers with the
// process CPU of those frames and that of the thread that drew them, in µs
// (ServeFrames); the figures kept are per frame.
class FrameRounds
{
public:
    explicit FrameRounds(std::vector<const ChildProcess*> sides_);

    // One round of `frameCount` frames a side; false when a side ended.
    bool Round(int frameCount);
    std::int64_t Count() const { return static_cast<std::int64_t>(process.empty() ? 0 : process[0].size()); }
    // The process CPU per frame of a side in the last round.
    double LastProcess(std::size_t side) const { return process[side].empty() ? 0.0 : process[side].back(); }
    // Medians over the rounds: the process and the drawing thread's CPU per
    // frame of a side, and the per-round ratio of one side to another.
    double Process(std::size_t side) const;
    double Thread(std::size_t side) const;
    double Ratio(std::size_t side, std::size_t to) const;

private:
    std::vector<const ChildProcess*> sides;
    std::vector<std::vector<double>> process;
    std::vector<std::vector<double>> thread;
};

} // namespace corvellan::bench
