/*
 * Collects per-frame CPU samples for each side, one round at a time, and reduces them by medians.
 * Round asks every side in a rotated order, parses its two-number reply and divides by the frame
 * count.
 */
#include "bench/support/FrameRounds.h"

#include "bench/support/PairedRounds.h"

#include <sstream>
#include <string>
#include <utility>

namespace corvellan::bench
{

FrameRounds::FrameRounds(std::vector<const ChildProcess*> sides_)
    : sides(std::move(sides_)), process(sides.size()), thread(sides.size())
{
}

bool FrameRounds::Round(int frameCount)
{
    const std::string command = "frames " + std::to_string(frameCount);
    const std::size_t first = static_cast<std::size_t>(Count());
    for (std::size_t turn = 0; turn < sides.size(); ++turn)
    {
        // Rotation by the rounds done so far: with 3 sides, round 0 asks 0,1,2, round 1 asks
        // 1,2,0, and round 2 asks 2,0,1.
        const std::size_t side = (first + turn) % sides.size();
        std::string took;
        if (!sides[side]->Ask(command, took))
            return false;
        std::istringstream words(took);
        double processTime = 0.0;
        double threadTime = 0.0;
        // A reply of "1200 950" for 10 frames stores 120 and 95; numbers missing from the reply
        // stay 0.0.
        words >> processTime >> threadTime;
        process[side].push_back(processTime / frameCount);
        thread[side].push_back(threadTime / frameCount);
    }
    return true;
}

double FrameRounds::Process(std::size_t side) const
{
    return PairedRounds::Median(process[side]);
}

double FrameRounds::Thread(std::size_t side) const
{
    return PairedRounds::Median(thread[side]);
}

double FrameRounds::Ratio(std::size_t side, std::size_t to) const
{
    std::vector<double> ratios;
    // The ratio is taken round by round and then the median is taken. A round where `to` used no
    // process time counts as 0.0.
    for (std::size_t round = 0; round < process[side].size(); ++round)
        ratios.push_back(process[to][round] > 0.0 ? process[side][round] / process[to][round] : 0.0);
    return PairedRounds::Median(std::move(ratios));
}

} // namespace corvellan::bench
