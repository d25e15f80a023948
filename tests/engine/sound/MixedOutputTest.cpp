// What the sounds ask for is what the device mixes: static voices with
// tempo, volume and a second voice, and a stream that ends or loops,
// frame by frame through the mixer's own code.
#include "content/formats/WavWriter.h"
#include "engine/sound/Sound.h"
#include "tests/engine/sound/SoundTestSupport.h"

#include <algorithm>
#include <cmath>

namespace corvellan::test
{
namespace
{
using namespace OrvaneEngine;
using content::WavWriter;

constexpr double pi = 3.14159265358979323846;

class MixedOutput : public SoundDevice
{
protected:
    // The left channel of `milliseconds` of frames at 60 a second; every
    // frame's right sample must equal its left one.
    std::vector<std::int16_t> Left(std::uint32_t milliseconds)
    {
        // Three steps sum to 50 ms, so each cycle of three frames averages 60 frames a second
        // while every step stays a whole number of milliseconds.
        static const std::uint32_t steps[] = {17, 17, 16};
        std::vector<std::int16_t> left;
        // The loop ends only once spent reaches the target, so it can overrun by one step: for 620
        // ms, 36 frames make 600, the 37th makes 617, and a 38th brings it to 634.
        for (std::uint32_t spent = 0, i = 0; spent < milliseconds; spent += steps[i % 3], ++i)
        {
            const std::vector<std::int16_t> played = Frame(steps[i % 3]);
            // Output is interleaved left then right; the at + 1 < size bound drops an odd last
            // sample instead of reading past the end.
            for (std::size_t at = 0; at + 1 < played.size(); at += 2)
            {
                EXPECT_EQ(played[at], played[at + 1]) << "frame " << left.size();
                // Returning empty on the first mismatch makes the callers' size assertions fail
                // rather than letting them compare a half-built channel.
                if (played[at] != played[at + 1])
                    return {};
                left.push_back(played[at]);
            }
        }
        return left;
    }

    // Cycles per second of a sine, from its first and last rising zero crossings.
    static double Frequency(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to)
    {
        double first = -1.0;
        double last = -1.0;
        int cycles = -1;
        for (std::size_t i = from + 1; i < to && i < samples.size(); ++i)
        {
            if (samples[i - 1] < 0 && samples[i] >= 0)
            {
                // Linear interpolation between the two samples places the crossing: with -100 then
                // 300, it lies a quarter of the way past i - 1.
                const double at =
                    static_cast<double>(i - 1) + static_cast<double>(-samples[i - 1]) / (samples[i] - samples[i - 1]);
                if (first < 0.0)
                    first = at;
                last = at;
                ++cycles;
            }
        }
        // cycles starts at -1, so it counts whole periods between the first and last crossings;
        // the span is turned into hertz at a fixed 22050 output rate. A 441 Hz sine crosses every
        // 50 samples, so 10 periods over 500 samples give 10 * 22050 / 500 = 441. Fewer than two
        // crossings return 0.
        return cycles > 0 ? cycles * 22050.0 / (last - first) : 0.0;
    }

    static std::vector<std::int16_t> Sine(double hertz, std::uint32_t rate, std::uint32_t frames, double amplitude,
                                          std::uint32_t channels)
    {
        std::vector<std::int16_t> samples;
        for (std::uint32_t i = 0; i < frames; ++i)
        {
            // Each value is rounded to the nearest integer; the amplitudes used here stay inside
            // the 16-bit range, so the cast does not wrap.
            const auto value = static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * pi * hertz * i / rate)));
            // Every channel of a frame gets the same value, so the left channel alone is enough to
            // check stereo output.
            samples.insert(samples.end(), channels, value);
        }
        return samples;
    }

    // The longest run of samples quieter than `level` between two that are
    // not, in output frames; `loudEnd` is the last sample that is not.
    static std::size_t LongestQuietRun(const std::vector<std::int16_t>& samples, int level, std::size_t* loudEnd)
    {
        bool loudSeen = false;
        std::size_t longest = 0;
        std::size_t run = 0;
        *loudEnd = 0;
        for (std::size_t i = 0; i < samples.size(); ++i)
        {
            if (std::abs(samples[i]) < level)
            {
                // Quiet samples before the first loud one are not counted, so leading silence is
                // not a gap.
                run += loudSeen ? 1 : 0;
                continue;
            }
            // A run is measured only when a loud sample closes it, so quiet samples after the last
            // loud one never reach longest and the tail after the sound is left out.
            longest = std::max(longest, run);
            run = 0;
            loudSeen = true;
            *loudEnd = i;
        }
        return longest;
    }
};

TEST_F(MixedOutput, AStaticSoundIsSampleExactOnBothChannels)
{
    // 11025 samples at 22050 Hz make half a second of mono 16-bit data.
    std::vector<std::int16_t> noise(11025);
    std::uint32_t state = 12345;
    for (std::int16_t& sample : noise)
    {
        // A linear congruential step; bits 16 to 30 give 0 to 32767, shifted to -16384..16383, so
        // the noise has both signs without clipping.
        state = state * 1103515245u + 12345u;
        sample = static_cast<std::int16_t>(static_cast<std::int32_t>((state >> 16) & 0x7FFF) - 16384);
    }
    WriteData("noise.wav", WavWriter::Simple({1, 1, 22050, 16}, content::Samples16(noise)));
    manager->Play(Create("noise.wav"), false);
    manager->Update(true);
    const std::vector<std::int16_t> left = Left(620);
    // At least 1000 frames must follow the sound, so the silence after it is checked as well.
    ASSERT_GE(left.size(), noise.size() + 1000);
    // At default tempo and volume the output must match the file sample for sample, with no
    // resampling or scaling.
    EXPECT_TRUE(std::equal(noise.begin(), noise.end(), left.begin()));
    // Once the one-shot static sound has ended, the mixer must add exact zeros.
    EXPECT_TRUE(std::all_of(left.begin() + static_cast<std::ptrdiff_t>(noise.size()), left.end(),
                            [](std::int16_t sample) { return sample == 0; }));
}

TEST_F(MixedOutput, TempoVolumeAndTwoVoicesShapeTheOutput)
{
    // At 22050 Hz a 441 Hz sine has exactly 50 samples a period, and 22050 frames make one second.
    const std::vector<std::int16_t> tone = Sine(441.0, 22050, 22050, 10000.0, 1);
    WriteData("tone.wav", WavWriter::Simple({1, 1, 22050, 16}, content::Samples16(tone)));
    // The peak is taken from the samples because the sine's top falls between them and is a little
    // under 10000.
    const std::int16_t peak = *std::max_element(tone.begin(), tone.end());
    const std::vector<std::int16_t> loud = Sine(441.0, 22050, 22050, 20000.0, 1);
    WriteData("loud.wav", WavWriter::Simple({1, 1, 22050, 16}, content::Samples16(loud)));

    Sound* a = Create("loud.wav");
    Sound* b = Create("loud.wav");
    // The device moves only in Frame: both start on the same output frame.
    manager->Play(a, true);
    manager->Play(b, true);
    const std::vector<std::int16_t> doubled = Left(220);
    ASSERT_GE(doubled.size(), 4000u);
    for (std::size_t i = 0; i < 4000; ++i)
        ASSERT_EQ(doubled[i], std::clamp(2 * loud[i], -32768, 32767)) << i;
    // Both voices are released so that the sections below hear one voice each.
    manager->ReleaseSound(a);
    manager->ReleaseSound(b);

    Sound* faster = Create("tone.wav");
    faster->SetTempo(1.5f);
    manager->Play(faster, true);
    // Tempo 1.5 raises 441 Hz to 661.5 Hz; the tolerance is 1%.
    EXPECT_NEAR(Frequency(Left(250), 0, 4000), 661.5, 6.615);
    manager->ReleaseSound(faster);

    Sound* quieter = Create("tone.wav");
    quieter->SetVolume(0.5f);
    manager->Play(quieter, true);
    const std::vector<std::int16_t> quiet = Left(220);
    ASSERT_GE(quiet.size(), 4000u);
    const std::int16_t quietPeak = *std::max_element(quiet.begin(), quiet.begin() + 4000);
    // A volume of 0.5 is expected to give a peak ratio of 0.4503, not 0.5, within 1%.
    EXPECT_NEAR(static_cast<double>(quietPeak) / peak, 0.4503, 0.004503);
    manager->ReleaseSound(quieter);
}

TEST_F(MixedOutput, MusicStreamsWithoutAGapAndEndsOrLoops)
{
    // 96000 Hz stereo: the ring lasts 2.73 s, the file 2.8 s (560 whole
    // periods, so that its end meets its start).
    const std::vector<std::int16_t> tone = Sine(200.0, 96000, 268800, 12000.0, 2);
    WriteData("music.wav", WavWriter::Simple({1, 2, 96000, 16}, content::Samples16(tone)));
    // One 200 Hz period in 22050 Hz output frames, truncated from 110.25 to 110.
    const std::size_t period = 22050 / 200;
    // 2.8 s of the file in output frames: 22050 * 28 / 10 = 61740.
    const std::size_t fileFrames = 22050 * 28 / 10;

    Sound* once = Create("music.wav");
    manager->Play(once, true);
    // 4000 ms is well past the file's 2.8 s, so the one-shot stream must have ended.
    const std::vector<std::int16_t> onceLeft = Left(4000);
    EXPECT_EQ(once->GetState(), Sound::Stopped);
    std::size_t end = 0;
    // With a threshold of half the 12000 amplitude, each zero crossing makes a quiet run of about
    // a sixth of a period (18 frames). Half a period (55) is allowed, so any longer gap fails.
    EXPECT_LT(LongestQuietRun(onceLeft, 6000, &end), period / 2);
    // The last loud sample must fall within one period of the file's length in output frames.
    EXPECT_NEAR(static_cast<double>(end), static_cast<double>(fileFrames), static_cast<double>(period));
    manager->ReleaseSound(once);

    Sound* looped = Create("music.wav");
    looped->SetLoop(true);
    manager->Play(looped, true);
    const std::vector<std::int16_t> loopLeft = Left(8000);
    EXPECT_EQ(looped->GetState(), Sound::Playing);
    EXPECT_LT(LongestQuietRun(loopLeft, 6000, &end), period / 2);
    // A looping stream must stay loud to within one period of the end of the capture.
    EXPECT_GT(end, loopLeft.size() - period);
    // Across 8 s that include loop seams, the crossings must still count 200 Hz within 0.2.
    EXPECT_NEAR(Frequency(loopLeft, 0, loopLeft.size()), 200.0, 0.2);
}

} // namespace
} // namespace corvellan::test
