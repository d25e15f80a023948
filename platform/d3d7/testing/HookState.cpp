/*
 * Keeps the state that tests control behind the d3d7 hook table. The table of functions below is
 * stored into detail::hookTable during static initialisation, the layer calls its entries, and the
 * testing functions further down set or read the same State. Draw records, GL call counts, loss
 * and the switches live in atomics, so the hooks that run on every draw take no lock. The failure
 * plans, the loss result and the machine description sit behind State::lock. ResetAll returns most
 * of this, and the shared counters, to their starting values between tests.
 */
#include "platform/d3d7/testing/D3D7Hooks.h"

#include "platform/d3d7/Counters.h"
#include "platform/d3d7/HookTable.h"
#include "platform/d3d7/IDirectDrawSurface7.h"
#include "platform/d3d7/Results.h"
#include "platform/d3d7/TextureChain.h"
#include "platform/d3d7/testing/ExchangingSwap.h"
#include "platform/win32/testing/DesktopHooks.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace d3d7
{
namespace
{

// One armed failure for an operation: the first skip calls pass, then the next count calls fail
// with code.
struct FailurePlan
{
    HRESULT code = DD_OK;
    std::uint32_t count = 0;
    std::uint32_t skip = 0;
};

// The drawing seam's setting at start: on when the environment asks for it,
// as ctest does for the programs whose tests check state, not pixels.
bool DrawsNothingFromTheStart()
{
    // Only the exact string "1" turns the seam on; "true", "01" or an empty value leave it off.
    const char* asked = std::getenv("CORVELLAN_DRAW_NOTHING");
    return asked != nullptr && std::string(asked) == "1";
}

// The hooks that every draw passes (failures, loss, the draw record, the GL
// call count) answer from atomics when nothing is armed, so that benchmarks
// measure the stand-in rather than its hooks.
struct State
{
    // Guards failures, lossResult and machine; the atomics are read without it.
    std::mutex lock;
    std::map<std::string, FailurePlan> failures;
    // Mirrors whether failures holds any plan, so TakeInjectedFailure can skip the lock and the
    // map search when none is armed.
    std::atomic<bool> anyFailures{false};
    std::atomic<bool> lost{false};
    HRESULT lossResult = DD_OK;
    std::optional<MachineDescription> machine;
    std::atomic<std::uint32_t> lastDraw[7] = {};
    std::atomic<std::uint32_t> draws{0};
    std::atomic<std::uint64_t> glCalls{0};
    std::atomic<bool> blendEveryDraw{false};
    std::atomic<bool> drawsNothing{DrawsNothingFromTheStart()};
};

State& GetState()
{
    // A function-local static is built on first call, so hooks called during other objects' static
    // initialisation still find it constructed.
    static State state;
    return state;
}

} // namespace

namespace
{

void RecordDraw(const detail::DrawRecord& record)
{
    State& state = GetState();
    const std::uint32_t fields[7] = {record.primitiveType,
                                     record.fvf,
                                     record.vertexCount,
                                     record.indexCount,
                                     record.indexSize,
                                     record.blended ? 1u : 0u,
                                     record.clearDropped ? 1u : 0u};
    for (int i = 0; i < 7; ++i)
        state.lastDraw[i].store(fields[i], std::memory_order_relaxed);
    state.draws.fetch_add(1, std::memory_order_relaxed);
}

bool TakeInjectedFailure(const char* operation, HRESULT& code)
{
    State& state = GetState();
    if (!state.anyFailures.load(std::memory_order_acquire))
        return false;
    std::lock_guard guard(state.lock);
    const auto it = state.failures.find(operation);
    if (it == state.failures.end())
        return false;
    FailurePlan& plan = it->second;
    // Worked example: FailCall("op", code, 2, 1) makes the first call pass (skip 1 to 0), the
    // second fail (count 2 to 1), and the third fail and erase the plan; the fourth call finds no
    // plan.
    if (plan.skip > 0)
    {
        --plan.skip;
        return false;
    }
    // A plan armed with count 0 never fires and stays in the map, which keeps anyFailures set.
    if (plan.count == 0)
        return false;
    --plan.count;
    code = plan.code;
    if (plan.count == 0)
    {
        state.failures.erase(it);
        // Recomputed from the map, because other operations may still hold plans.
        state.anyFailures = !state.failures.empty();
    }
    return true;
}

bool SurfacesLost()
{
    return GetState().lost.load(std::memory_order_acquire);
}

HRESULT LossCooperativeResult()
{
    State& state = GetState();
    std::lock_guard guard(state.lock);
    return state.lossResult;
}

void EndSurfaceLoss()
{
    State& state = GetState();
    std::lock_guard guard(state.lock);
    state.lost = false;
    state.lossResult = DD_OK;
}

std::optional<MachineDescription> InjectedMachine()
{
    State& state = GetState();
    std::lock_guard guard(state.lock);
    return state.machine;
}

void CountGlCalls(std::uint32_t count)
{
    GetState().glCalls.fetch_add(count, std::memory_order_relaxed);
}

bool BlendEveryDraw()
{
    return GetState().blendEveryDraw.load(std::memory_order_relaxed);
}

bool DrawsNothing()
{
    return GetState().drawsNothing.load(std::memory_order_relaxed);
}

// Loud, never a picture of nothing: a pixel check that read one would pass or
// fail for a reason that is not the program's.
void RefusePictureReadUnderSeam(const char* reader)
{
    if (!DrawsNothing())
        return;
    std::fprintf(stderr,
                 "%s while the drawing seam is on (d3d7::testing::DrawNothing): nothing was drawn to read. "
                 "A test that reads pixels draws in full.\n",
                 reader);
    std::fflush(stderr);
    std::abort();
}

// Every hook the layer calls; afterSwap hands each swap to the exchanging swap's own hook. The
// pointer is stored with release order by the namespace-scope initialiser below, and that
// initialiser's value is never read.
constexpr detail::HookTable table{
    .takeFailure = TakeInjectedFailure,
    .surfacesLost = SurfacesLost,
    .lossCooperativeResult = LossCooperativeResult,
    .endSurfaceLoss = EndSurfaceLoss,
    .machine = InjectedMachine,
    .recordDraw = RecordDraw,
    .countGlCalls = CountGlCalls,
    .blendEveryDraw = BlendEveryDraw,
    .afterSwap = testing::ChangeBackBufferAfterSwap,
    .drawsNothing = DrawsNothing,
    .beforePictureRead = RefusePictureReadUnderSeam,
};

// Runs before main in every program that links the hook library.
const bool installed = (detail::hookTable.store(&table, std::memory_order_release), true);

} // namespace

namespace testing
{

void SetMachine(const MachineDescription& machine)
{
    {
        // The lock is released before the desktop mode is set, so the win32 desktop hooks run
        // outside this state's lock.
        State& state = GetState();
        std::lock_guard guard(state.lock);
        state.machine = machine;
    }
    // Only the first adapter marked primary sets the desktop mode; a machine without one leaves
    // the mode unchanged.
    for (const AdapterDescription& adapter : machine.adapters)
    {
        if (adapter.primary)
        {
            win32::testing::SetDesktopMode(adapter.desktop);
            break;
        }
    }
}

void ResetMachine()
{
    State& state = GetState();
    std::lock_guard guard(state.lock);
    // Resets the desktop mode whenever a machine is set, whether or not that machine had a primary
    // adapter.
    if (state.machine)
        win32::testing::ResetDesktopMode();
    state.machine.reset();
}

void FailCall(const std::string& operation, HRESULT code, std::uint32_t count, std::uint32_t skip)
{
    State& state = GetState();
    std::lock_guard guard(state.lock);
    // A second FailCall for the same operation replaces its plan with a fresh count and skip.
    state.failures[operation] = FailurePlan{code, count, skip};
    state.anyFailures = true;
}

void ClearFailures()
{
    State& state = GetState();
    std::lock_guard guard(state.lock);
    state.failures.clear();
    state.anyFailures = false;
}

void LoseSurfaces(HRESULT cooperativeResult)
{
    State& state = GetState();
    std::lock_guard guard(state.lock);
    state.lost = true;
    state.lossResult = cooperativeResult;
}

bool AreSurfacesLost()
{
    return SurfacesLost();
}

std::uint32_t GetPresentCount()
{
    return detail::GetCounters().presents;
}

std::int32_t GetLastSwapInterval()
{
    return detail::GetCounters().swapInterval;
}

std::int32_t GetLiveObjectCount(ObjectKind kind)
{
    return detail::GetCounters().live[static_cast<int>(kind)];
}

std::int32_t GetLiveObjectTotal()
{
    std::int32_t total = 0;
    // Sums every kind, so a leak of any kind shows in the total.
    for (const auto& count : detail::GetCounters().live)
        total += count;
    return total;
}

std::uint32_t GetOffThreadGlCalls()
{
    return detail::GetCounters().offThreadGlCalls;
}

std::uint32_t GetTextureUploadCount()
{
    return detail::GetCounters().textureUploads;
}

bool IsTextureInGl(IDirectDrawSurface7* texture)
{
    // A null surface, or one without a texture chain, reads as not in GL.
    const detail::TextureChain* chain = texture ? texture->GetTextureChain() : nullptr;
    return chain && chain->IsInGl();
}

std::int32_t GetLiveGlTextureCount()
{
    return detail::GetCounters().liveGlTextures;
}

std::int64_t GetTextureMemoryBytes()
{
    return detail::GetCounters().textureMemoryBytes;
}

std::uint32_t GetProjectionSetCount()
{
    return detail::GetCounters().projectionSets;
}

std::uint64_t GetGlCallCount()
{
    return GetState().glCalls;
}

DrawRecord GetLastDraw()
{
    const State& state = GetState();
    // The draw count from draws sits between the index size and the two flags, lastDraw[5]
    // (blended) and lastDraw[6] (clearDropped).
    return DrawRecord{state.lastDraw[0], state.lastDraw[1], state.lastDraw[2],      state.lastDraw[3],
                      state.lastDraw[4], state.draws,       state.lastDraw[5] != 0, state.lastDraw[6] != 0};
}

void BlendEveryDraw(bool every)
{
    GetState().blendEveryDraw = every;
}

void DrawNothing(bool nothing)
{
    GetState().drawsNothing = nothing;
}

bool IsDrawingNothing()
{
    return DrawsNothing();
}

void ResetAll()
{
    // drawsNothing keeps its setting here, and the live object, live GL texture and texture memory
    // counters are not reset.
    ResetMachine();
    ClearFailures();
    EndSurfaceLoss();
    detail::GetCounters().presents = 0;
    // -1 is the starting value, so GetLastSwapInterval reads -1 after a reset until the counters
    // change it.
    detail::GetCounters().swapInterval = -1;
    detail::GetCounters().offThreadGlCalls = 0;
    detail::GetCounters().textureUploads = 0;
    detail::GetCounters().projectionSets = 0;
    State& state = GetState();
    for (auto& field : state.lastDraw)
        field = 0;
    state.draws = 0;
    state.glCalls = 0;
    state.blendEveryDraw = false;
    ResetExchangingSwap();
}

} // namespace testing

} // namespace d3d7
