// The engine's matrix product and inverse against the straightforward
// references (a triple-loop product, a Gauss-Jordan inverse with partial
// pivoting); one frame's culling work over many bounding volumes; and the
// shared random generator against a plain, unshared step (the cost of its
// safety across threads). Products, inverses and draws are paired with their
// floors round by round.
#include "bench/support/PairedRounds.h"
#include "engine/core/BoundingVolume.h"
#include "engine/core/Frustum.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Random.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace OrvaneEngine;
using corvellan::bench::PairedRounds;

// Well-conditioned affine matrices, different enough that nothing folds away.
std::vector<Matrix4> MakeMatrices(std::int64_t count)
{
    std::vector<Matrix4> matrices(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i)
    {
        const float f = static_cast<float>(i);
        Matrix4 rotation;
        Matrix4::RotationAxis(rotation, Vector3(1.0f, 0.5f + 0.01f * f, -0.3f), 0.1f * f);
        Matrix4 translation;
        Matrix4::Translation(translation, Vector3(f, -f, 0.5f * f));
        matrices[static_cast<std::size_t>(i)] =
            translation.Multiply(rotation).Multiply(Matrix4::MakeScaling(Vector3(1.5f, 0.75f, 1.25f)));
    }
    return matrices;
}

// Builds each entry of r, stored row-major at 4 * row + col, as the sum over k of a's row entry
// times b's column entry, so 64 multiply-adds per product.
Matrix4 TripleLoopProduct(const Matrix4& a, const Matrix4& b)
{
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
    {
        for (int col = 0; col < 4; ++col)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[4 * row + k] * b.m[4 * k + col];
            r.m[4 * row + col] = sum;
        }
    }
    return r;
}

// Works on the 4 x 8 block [input | identity]; row steps that turn the left half into the identity
// turn the right half into the inverse. It assumes an invertible input, as MakeMatrices' matrices
// are.
Matrix4 GaussJordanInverse(const Matrix4& input)
{
    float a[4][8];
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            a[r][c] = input.m[4 * r + c];
            a[r][c + 4] = r == c ? 1.0f : 0.0f;
        }
    }
    // Partial pivoting: the row at or below col with the largest magnitude in this column is
    // swapped up, so the divisor below is the largest one on offer.
    for (int col = 0; col < 4; ++col)
    {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
        {
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        }
        if (pivot != col)
        {
            for (int c = 0; c < 8; ++c)
                std::swap(a[pivot][c], a[col][c]);
        }
        // All 8 columns are scaled, so the identity half takes the same row step as the left half
        // and the pivot becomes 1.
        const float scale = 1.0f / a[col][col];
        for (int c = 0; c < 8; ++c)
            a[col][c] *= scale;
        // Clearing the column in rows above as well as below leaves the left half diagonal, so no
        // back-substitution pass is needed.
        for (int r = 0; r < 4; ++r)
        {
            if (r == col)
                continue;
            const float factor = a[r][col];
            for (int c = 0; c < 8; ++c)
                a[r][c] -= factor * a[col][c];
        }
    }
    // The right half of the block now holds the inverse.
    Matrix4 result;
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
            result.m[4 * r + c] = a[r][c + 4];
    }
    return result;
}

// Unit boxes spread through and around a clip volume, as a frame's models are.
std::vector<BoundingVolume> MakeVolumes(std::int64_t count)
{
    std::vector<BoundingVolume> volumes;
    volumes.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i)
    {
        const float f = static_cast<float>(i);
        // Each offset component lies in [-3, 3] and every box is 0.2 on a side; for i = 0 the
        // offset is (0, 3, 0), so the box runs from (-0.1, 2.9, -0.1) to (0.1, 3.1, 0.1).
        const Vector3 offset(std::sin(f) * 3.0f, std::cos(f * 0.7f) * 3.0f, std::sin(f * 0.3f) * 3.0f);
        volumes.emplace_back(offset - Vector3(0.1f, 0.1f, 0.1f), offset + Vector3(0.1f, 0.1f, 0.1f));
    }
    return volumes;
}

// Not paired: volumes take the 64 matrices in turn (volume i gets matrix i % 64), and the library
// picks the iteration count.
void SetMatrix(benchmark::State& state)
{
    std::vector<BoundingVolume> volumes = MakeVolumes(state.range(0));
    const std::vector<Matrix4> matrices = MakeMatrices(64);
    for (auto _ : state)
    {
        for (std::size_t i = 0; i < volumes.size(); ++i)
            volumes[i].SetMatrix(matrices[i % matrices.size()]);
        benchmark::DoNotOptimize(volumes.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void FrustumContains(benchmark::State& state)
{
    const std::vector<BoundingVolume> volumes = MakeVolumes(state.range(0));
    Matrix4 identity;
    Matrix4::Identity(identity);
    Frustum frustum;
    // The identity goes in as both matrices.
    frustum.Update(identity, identity);
    for (auto _ : state)
    {
        // The Contains results are summed into a value the benchmark keeps, so the culling calls
        // cannot be dropped.
        int visible = 0;
        for (const BoundingVolume& volume : volumes)
            visible += frustum.Contains(volume) ? 1 : 0;
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Paired rounds: each round repeats the work this many times on each side.
constexpr int Repeats = 100;

template <class Work>
std::int64_t Repeated(Work work)
{
    // Returns the items done over all Repeats passes, the tally PairedRounds takes from each side.
    std::int64_t done = 0;
    for (int repeat = 0; repeat < Repeats; ++repeat)
        done += work();
    return done;
}

void MultiplyPair(benchmark::State& state)
{
    // n matrices give n - 1 neighbour products per pass; at 1024 matrices one side of a round does
    // 1023 * 100 = 102300 products.
    const std::vector<Matrix4> matrices = MakeMatrices(state.range(0));
    // Both sides run the same loop through this lambda, so only the product call differs between
    // them.
    const auto products = [&](auto product) {
        return Repeated([&] {
            for (std::size_t i = 1; i < matrices.size(); ++i)
            {
                Matrix4 result = product(matrices[i - 1], matrices[i]);
                benchmark::DoNotOptimize(result);
            }
            return static_cast<std::int64_t>(matrices.size() - 1);
        });
    };
    PairedRounds::Run(
        state, [&] { return products([](const Matrix4& a, const Matrix4& b) { return a.Multiply(b); }); },
        [&] { return products(TripleLoopProduct); });
}

void InvertPair(benchmark::State& state)
{
    const std::vector<Matrix4> matrices = MakeMatrices(state.range(0));
    const auto inverses = [&](auto invert) {
        return Repeated([&] {
            for (const Matrix4& matrix : matrices)
            {
                Matrix4 inverse = invert(matrix);
                benchmark::DoNotOptimize(inverse);
            }
            return static_cast<std::int64_t>(matrices.size());
        });
    };
    PairedRounds::Run(
        state,
        [&] {
            return inverses([](const Matrix4& matrix) {
                // Invert acts on the object it is called on and the matrices are const, so each
                // inverse starts from a copy.
                Matrix4 inverse = matrix;
                inverse.Invert();
                return inverse;
            });
        },
        [&] { return inverses(GaussJordanInverse); });
}

void RandomPair(benchmark::State& state)
{
    // Seeded once per benchmark run, so both sequences carry on across rounds rather than
    // restarting.
    SeedRandom(1);
    std::uint32_t generator = 1;
    const std::int64_t draws = state.range(0);
    PairedRounds::Run(
        state,
        [&] {
            return Repeated([&] {
                for (std::int64_t i = 0; i < draws; ++i)
                    benchmark::DoNotOptimize(Random());
                return draws;
            });
        },
        [&] {
            return Repeated([&] {
                for (std::int64_t i = 0; i < draws; ++i)
                {
                    // Unsigned arithmetic wraps modulo 2^32, and bits 16 to 30 give a value from 0
                    // to 32767.
                    generator = generator * 1103515245u + 12345u;
                    benchmark::DoNotOptimize(static_cast<int>((generator >> 16) & 0x7FFF));
                }
                return draws;
            });
        });
    state.SetLabel("reference: the plain step is inlined and unshared; it leaves out the call and the owner check "
                   "that keep the shared generator's sequence whole across threads");
}

void Register()
{
    struct Size
    {
        const char* suffix;
        std::int64_t matrices;
        std::int64_t volumes;
    };
    for (const Size size : {Size{"/smoke", 16, 100}, Size{"", 1024, 10000}})
    {
        const std::string suffix = size.suffix;
        // The empty suffix marks the full size, which gets FullRounds; "/smoke" gets SmokeRounds.
        // Pinning the iterations makes each iteration one paired round.
        const std::int64_t rounds = suffix.empty() ? PairedRounds::FullRounds : PairedRounds::SmokeRounds;
        benchmark::RegisterBenchmark(("Math/Multiply_vs_TripleLoop" + suffix).c_str(), MultiplyPair)
            ->Arg(size.matrices)
            ->Iterations(rounds);
        benchmark::RegisterBenchmark(("Math/Invert_vs_GaussJordan" + suffix).c_str(), InvertPair)
            ->Arg(size.matrices)
            ->Iterations(rounds);
        // The draw count per pass is the matrix count, 16 or 1024.
        benchmark::RegisterBenchmark(("Math/SharedRandom_vs_PlainStep" + suffix).c_str(), RandomPair)
            ->Arg(size.matrices)
            ->Iterations(rounds);
        // The unpaired benchmarks take the volume count and leave the iteration count to the
        // library.
        benchmark::RegisterBenchmark(("Math/BoundingVolumeSetMatrix" + suffix).c_str(), SetMatrix)->Arg(size.volumes);
        benchmark::RegisterBenchmark(("Math/FrustumContains" + suffix).c_str(), FrustumContains)->Arg(size.volumes);
    }
}

// Runs Register during static initialization of this file, before the benchmarks run; the comma
// expression only yields the 0 that the constant needs.
const int registered = (Register(), 0);

} // namespace
