/*
 * Turns a running play time into two frame indices and a blend weight for an animation, once per
 * frame. Frame ranges live in a map keyed by an id, and id -1 always covers every frame.
 * SetAnimation picks a range and resets the time, and Play, Stop and StartAfterRandomDelay set the
 * playing state and a random delay. Update then advances the time by the timer's frame time times
 * speed, and sets firstFrame, secondFrame and blend. A range whose first frame is above its last
 * plays backwards: Update works on the flipped range and mirrors the result. PickFrames counts a
 * repeat each time the time wraps.
 */
#include "engine/render/AnimationControl.h"

#include "engine/core/MathConstants.h"
#include "engine/core/Random.h"
#include "engine/core/TimerManager.h"

#include <algorithm>
#include <cmath>

namespace OrvaneEngine
{
namespace
{

// Wraps of a repeating range done one at a time, as the frame arithmetic
// has always done them; beyond this (a time far past the range) they are
// taken all at once so that an update never spins.
constexpr double StepwiseWraps = 1024.0;

// Adds in double so the sum cannot wrap, then clamps at the largest 32-bit value, so repeatsDone
// stays at its maximum instead of returning to 0.
std::uint32_t SaturatedAdd(std::uint32_t value, double amount)
{
    return static_cast<std::uint32_t>(std::min(static_cast<double>(value) + amount, 4294967295.0));
}

} // namespace

// A frame count of 0 is raised to 1, so range -1 spans at least frame 0; with 10 frames it covers
// 0 to 9.
AnimationControl::AnimationControl(MessageManager* log_, TimerManager* timers_, std::uint32_t frameCount_)
    : log(log_), timers(timers_), frameCount(std::max<std::uint32_t>(frameCount_, 1))
{
    AddRange(-1, 0, frameCount - 1);
    SetAnimation(-1);
}

AnimationControl::AnimationControl(const AnimationControl& source)
    : log(source.log), timers(source.timers), frameCount(source.frameCount)
{
    CopyFrom(source);
}

AnimationControl::~AnimationControl() = default;

void AnimationControl::AddRange(std::int32_t id, std::uint32_t first, std::uint32_t last)
{
    // try_emplace leaves an id that is already present with its old range, so AddRange never
    // replaces a range, including the constructor's range -1.
    ranges.try_emplace(id, first, last);
}

void AnimationControl::SetAnimation(std::int32_t id)
{
    currentRange = id;
    time = 0.0f;
}

void AnimationControl::Play()
{
    playing = true;
    repeatsDone = 0;
    // The repeat counter restarts with each Play, and a fresh delay is drawn between the minimum
    // and the maximum.
    delayRemaining = RandomFloatRange(delayMinimum, delayMaximum);
}

void AnimationControl::Stop()
{
    playing = false;
    time = 0.0f;
}

void AnimationControl::StartAfterRandomDelay()
{
    // When the signed product is not positive, the delay becomes 0 and the animation starts at a
    // random time inside the range rather than at its start.
    const float delay = RandomFloatRange(delayMinimum, delayMaximum) * RandomSigned();
    delayRemaining = delay > 0.0f ? delay : 0.0f;
    if (delayRemaining < MathTolerance)
        time = RandomFloatRange(0.0f, CurrentSpan());
    else
        time = 0.0f;
}

void AnimationControl::SetLastFrame()
{
    // Just under the span: for range 0..9 the time is 9 minus the tolerance, which PickFrames
    // reads as frame 8 blended almost wholly into frame 9, short of the wrap at 9.
    time = CurrentSpan() - MathTolerance;
}

void AnimationControl::CopyState(const AnimationControl& source)
{
    speed = source.speed;
    time = source.time;
    repeat = source.repeat;
    repeatLimit = source.repeatLimit;
    repeatsDone = source.repeatsDone;
    delayMinimum = source.delayMinimum;
    delayMaximum = source.delayMaximum;
    delayRemaining = source.delayRemaining;
    interpolate = source.interpolate;
    playing = source.playing;
    firstFrame = source.firstFrame;
    secondFrame = source.secondFrame;
    blend = source.blend;
    currentRange = source.currentRange;
}

void AnimationControl::CopyFrom(const AnimationControl& source)
{
    // Ranges are frame indices, so they only carry over between controls with the same number of
    // frames; otherwise nothing at all is copied, state included.
    if (source.frameCount != frameCount)
        return;
    ranges = source.ranges;
    CopyState(source);
}

std::pair<std::uint32_t, std::uint32_t> AnimationControl::CurrentRange() const
{
    const auto found = ranges.find(currentRange);
    // An id with no range reads as the single frame 0.
    return found != ranges.end() ? found->second : std::pair<std::uint32_t, std::uint32_t>(0, 0);
}

float AnimationControl::CurrentSpan() const
{
    const auto [first, last] = CurrentRange();
    // The span is the distance between the ends, not the frame count: ranges 3..7 and 7..3 both
    // give 4.
    return static_cast<float>(first > last ? first - last : last - first);
}

void AnimationControl::Update()
{
    // Unlike CurrentRange, this adds an unknown id as range 0..0, and the id stays in the map
    // afterwards.
    const auto [first, last] = ranges.try_emplace(currentRange, 0u, 0u).first->second;
    const std::uint32_t low = std::min(first, last);
    const std::uint32_t high = std::max(first, last);
    const bool backwards = last < first;
    // 64 bits: the range (0, 0xFFFFFFFF) has 2^32 frames.
    const std::uint64_t count = std::uint64_t{high} - low + 1;

    // The outputs are reset on every call, so each branch below sets only the frames it needs.
    firstFrame = 0;
    secondFrame = 0;
    blend = 0.0f;

    const float frameTime = timers->frameTime;
    // The delay counts down on every Update, playing or not; while repeating, the time only
    // advances once the delay has run out.
    delayRemaining -= frameTime;
    if (playing && (!repeat || delayRemaining < MathTolerance))
        time += speed * frameTime;

    // A limit of 0 means no limit. With limit 3 this holds while repeatsDone is 0 or 1, and the
    // 64-bit sum cannot wrap at the maximum count.
    const bool repeatsLeft = repeatLimit == 0 || std::uint64_t{repeatsDone} + 1 < repeatLimit;
    // Frames are picked while repeating freely with no delay, or while the time is still inside
    // the range: with count 10, any time below 9 qualifies.
    if ((repeat && repeatsLeft && delayMaximum < MathTolerance) || time + 1.0f < static_cast<float>(count))
    {
        PickFrames(count);
    }
    else if (!repeat)
    {
        // The end was reached: rest on the last frame.
        firstFrame = static_cast<std::uint32_t>(count - 1);
        secondFrame = 0;
        time = static_cast<float>(count - 1);
        playing = false;
    }
    else
    {
        // Repeats used up or a delay set: wait on the first frame.
        if (delayRemaining < MathTolerance)
            delayRemaining = RandomFloatRange(delayMinimum, delayMaximum);
        firstFrame = 0;
        // A one-frame range has no frame 1 to blend towards.
        secondFrame = count > 1 ? 1 : 0;
        time = 0.0f;
        // Only a nonzero delay maximum keeps the control playing, so the time starts again once
        // the newly drawn delay runs out.
        playing = delayMaximum > MathTolerance;
    }

    // A backwards range was worked forwards over the same count, and is mirrored here: for range
    // 7..3 (count 5), frames 1 and 2 at blend 0.25 become 3 and 2 at 0.75, are swapped to 2 and 3,
    // then shifted by 3 to frames 5 and 6.
    if (backwards)
    {
        const auto lastIndex = static_cast<std::uint32_t>(count - 1);
        firstFrame = lastIndex - firstFrame;
        secondFrame = lastIndex - secondFrame;
        blend = 1.0f - blend;
        std::swap(firstFrame, secondFrame);
    }
    firstFrame += low;
    secondFrame += low;
    if (!interpolate)
        blend = 0.0f;
}

// A time past the span is brought back by whole spans, with one repeat per wrap: with count 10 the
// span is 9, so time 20.5 becomes 11.5 and then 2.5, adding two repeats.
void AnimationControl::PickFrames(std::uint64_t count)
{
    // Nothing brings an infinite or NaN time back; a negative one (negative
    // speed, or written by a caller) shows the first frame until it turns.
    if (!std::isfinite(time))
        time = 0.0f;

    if (count > 1)
    {
        const double span = static_cast<double>(count - 1);
        double frame = std::trunc(static_cast<double>(std::max(time, 0.0f)));
        if (frame >= span)
        {
            if (std::floor(frame / span) <= StepwiseWraps)
            {
                while (frame >= span)
                {
                    frame -= span;
                    time -= static_cast<float>(span);
                    repeatsDone = SaturatedAdd(repeatsDone, 1.0);
                }
            }
            else
            {
                repeatsDone = SaturatedAdd(repeatsDone, std::floor(frame / span));
                time = static_cast<float>(std::fmod(static_cast<double>(time), span));
                // A remainder just below the span may round up to it: that is frame 0.
                if (!(time < static_cast<float>(span)))
                    time = 0.0f;
            }
        }
    }

    const float position = std::max(time, 0.0f);
    double frame = std::trunc(static_cast<double>(position));
    blend = position - static_cast<float>(frame);
    const double frames = static_cast<double>(count);
    // With count 1 no wrapping ran above, so this folds any time onto frame 0.
    if (frame >= frames)
        frame = std::fmod(frame, frames);
    firstFrame = static_cast<std::uint32_t>(frame);
    // The frame after the last is frame 0, so a repeating range blends back to its start: with
    // count 10, frame 9 pairs with frame 0.
    secondFrame = static_cast<std::uint64_t>(firstFrame) + 1 >= count ? 0 : firstFrame + 1;
}

} // namespace OrvaneEngine
