/*
 * Tests the shared random generator against ReferenceGenerator, a plain copy of its recurrence.
 * The tests check fixed sequences after SeedRandom and how every derived draw maps one raw value,
 * each taking exactly one step. They also check ranges and degenerate bounds. The thread tests
 * check that concurrent draws neither lose nor repeat steps. Every test reseeds first because the
 * generator state is global.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace OrvaneEngine;

// The generator written out plainly, as the reference for the shared one.
class ReferenceGenerator
{
public:
    explicit ReferenceGenerator(std::uint32_t seed) : state(seed) {}
    int Next()
    {
        // The state is 32-bit and wraps modulo 2^32. The result is bits 16 to 30, so it lies in 0
        // to 32767. With seed 1 the state becomes 1103515245 + 12345 = 1103527590, and shifting
        // that right by 16 gives 16838.
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }

private:
    std::uint32_t state;
};

TEST(RandomTest, KnownSequences)
{
    SeedRandom(0);
    // Seed 0 steps to state 12345, whose bits from 16 upward are all zero.
    EXPECT_EQ(Random(), 0);
    EXPECT_EQ(Random(), 21468);
    SeedRandom(1);
    EXPECT_EQ(Random(), 16838);

    SeedRandom(0xDEADBEEF);
    ReferenceGenerator reference(0xDEADBEEF);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(Random(), reference.Next()) << i;
}

TEST(RandomTest, DerivedValuesFollowTheRawSequence)
{
    // The cases rotate through every derived draw and compare each with the raw value the
    // reference produces at the same step.
    SeedRandom(77);
    ReferenceGenerator reference(77);
    for (int i = 0; i < 1000; ++i)
    {
        const int raw = reference.Next();
        switch (i % 6)
        {
        case 0:
            // RandomFloat is the raw value divided by 32768, so its largest value is 32767 /
            // 32768.
            ASSERT_EQ(RandomFloat(), static_cast<float>(raw / 32768.0)) << i;
            break;
        case 1:
            // RandomInt(low, high) is low + raw % (high - low + 1); here that is 10 + raw % 10.
            ASSERT_EQ(RandomInt(10, 19), 10 + raw % 10) << i;
            break;
        case 2:
            ASSERT_EQ(RandomIndex(7), static_cast<std::uint32_t>(raw % 7)) << i;
            break;
        case 3:
            ASSERT_EQ(RandomSigned(), static_cast<float>(raw / 32768.0) * 2.0f - 1.0f) << i;
            break;
        case 4:
            ASSERT_EQ(RandomFloatRange(2.0f, 4.0f), static_cast<float>(raw / 32768.0) * 2.0f + 2.0f) << i;
            break;
        default:
            // RandomSpread(centre, spread) maps the raw value to -1 to 1 and scales it by spread
            // around centre.
            ASSERT_EQ(RandomSpread(5.0f, 0.5f), (static_cast<float>(raw / 32768.0) * 2.0f - 1.0f) * 0.5f + 5.0f) << i;
            break;
        }
    }
    // Each call above took exactly one step.
    EXPECT_EQ(Random(), reference.Next());
}

TEST(RandomTest, RangesHold)
{
    SeedRandom(12345);
    std::set<int> seen;
    float largest = 0.0f;
    for (int i = 0; i < 100000; ++i)
    {
        const float f = RandomFloat();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        largest = std::max(largest, f);
        if (i < 10000)
        {
            const int value = RandomInt(-3, 3);
            ASSERT_GE(value, -3);
            ASSERT_LE(value, 3);
            seen.insert(value);
            ASSERT_EQ(RandomInt(5, 5), 5);
            ASSERT_EQ(RandomIndex(1), 0u);
            ASSERT_EQ(RandomSpread(10.0f, 0.0f), 10.0f);
        }
    }
    // All seven values from -3 to 3 must turn up in 10000 draws, which shows both ends of the
    // range are reachable.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_LE(largest, 32767.0f / 32768.0f);
}

TEST(RandomTest, BadRangesGiveTheLowEndAndStillStep)
{
    struct Case
    {
        std::string name;
        int (*draw)();
        int expected; // INT_MIN marks "INT_MIN + the raw value"
    };
    // Inverted bounds and a zero count return the low end, or 0. For the full int range the span
    // 2^32 does not fit in 32 bits, and the expected result is INT_MIN plus the raw value.
    const std::vector<Case> cases = {
        {"RandomIndex(0)", [] { return static_cast<int>(RandomIndex(0)); }, 0},
        {"RandomInt(5, 4)", [] { return RandomInt(5, 4); }, 5},
        {"RandomInt(5, 1)", [] { return RandomInt(5, 1); }, 5},
        {"RandomInt(INT_MIN, INT_MAX)", [] { return RandomInt(INT_MIN, INT_MAX); }, INT_MIN},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case reseeds 99, so its draw uses the first reference value.
        SeedRandom(99);
        ReferenceGenerator reference(99);
        const int raw = reference.Next();
        EXPECT_EQ(c.draw(), c.expected == INT_MIN ? INT_MIN + raw : c.expected);
        // The next raw value must be the reference's second value, which shows the bad-range call
        // still took exactly one step.
        EXPECT_EQ(Random(), reference.Next());
    }
    // The full range with an offset that does not start at INT_MIN wraps back into range.
    SeedRandom(1);
    // The span INT_MAX - (INT_MIN + 1) + 1 is 2^32 - 1. Seed 1's raw value 16838 is smaller than
    // that, so the result is INT_MIN + 1 + 16838.
    EXPECT_EQ(RandomInt(INT_MIN + 1, INT_MAX), INT_MIN + 1 + 16838);
}

TEST(RandomTest, NoStepIsLostAcrossThreads)
{
    constexpr int Threads = 4;
    constexpr int Draws = 100000;
    SeedRandom(42);
    ReferenceGenerator reference(42);
    for (int i = 0; i < Threads * Draws; ++i)
        reference.Next();

    std::vector<std::thread> threads;
    // One counter per thread, each written only by its own thread, so the counters need no
    // locking.
    std::vector<int> outOfRange(Threads, 0);
    for (int t = 0; t < Threads; ++t)
    {
        threads.emplace_back([t, &outOfRange] {
            for (int i = 0; i < Draws; ++i)
            {
                const int value = Random();
                if (value < 0 || value > 32767)
                    ++outOfRange[t];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    for (int t = 0; t < Threads; ++t)
        EXPECT_EQ(outOfRange[t], 0) << "thread " << t;
    // After 400000 concurrent draws, the next value must equal the reference's 400001st. A lost or
    // repeated step would shift it.
    EXPECT_EQ(Random(), reference.Next());
}

// The first thread to draw steps the generator on its own until a second one
// draws; however the threads interleave with the hand-over, every value of
// the sequence is drawn exactly once, by someone.
TEST(RandomTest, EveryValueIsDrawnOnceWhileOthersJoinTheFirstDrawer)
{
    constexpr int Joining = 3;
    constexpr int Draws = 20000;
    SeedRandom(7);
    ReferenceGenerator reference(7);
    std::vector<int> expected;
    for (int i = 0; i < (Joining + 1) * Draws; ++i)
        expected.push_back(reference.Next());

    // Each vector is written by one thread only; drawn[0] belongs to the main thread.
    std::vector<std::vector<int>> drawn(Joining + 1);
    std::vector<std::thread> threads;
    // The main thread owns the generator already and goes on drawing while
    // the others start.
    for (int t = 0; t < Joining; ++t)
    {
        threads.emplace_back([t, &drawn] {
            for (int i = 0; i < Draws; ++i)
                drawn[static_cast<std::size_t>(t) + 1].push_back(Random());
        });
    }
    for (int i = 0; i < Draws; ++i)
        drawn[0].push_back(Random());
    for (std::thread& thread : threads)
        thread.join();

    std::vector<int> all;
    for (const auto& values : drawn)
        all.insert(all.end(), values.begin(), values.end());
    // Sorting both lists compares them as multisets, so the way the threads interleave does not
    // matter, but any value that is missing or drawn twice does.
    std::sort(all.begin(), all.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);
    EXPECT_EQ(Random(), reference.Next());
}

} // namespace
