/*
 * Test hooks for the movie writer: force a chosen call kind to fail on its nth use, change the
 * reported version, make the save-options call report a cancel, lower the size cap, and read live
 * file and stream counts. The settings live in one function-local static behind a mutex, and the
 * live counts are separate atomics. Its table of callbacks is stored into detail::hookTable during
 * static initialization.
 */
#include "platform/vfw/testing/VfwHooks.h"

#include "platform/vfw/VideoForWindows.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>

namespace vfw::testing
{
namespace
{

constexpr std::uint32_t CurrentVersion = 0x010A0000u;
// One slot per VfwCall value, indexed by its numeric value.
constexpr std::size_t CallKinds = 5;

struct Hooks
{
    std::mutex lock;
    // 0: not armed; otherwise the calls still to come until the failing one.
    std::array<std::uint32_t, CallKinds> remaining{};
    std::uint32_t version = CurrentVersion;
    bool cancelled = false;
    std::uint64_t cap = MovieSizeCap;
};

Hooks& GetHooks()
{
    // Built on first use, so calls made during other static initialization find it ready.
    static Hooks hooks;
    return hooks;
}

std::atomic<std::int32_t> liveFiles{0};
std::atomic<std::int32_t> liveStreams{0};

} // namespace

void FailCall(VfwCall call, std::uint32_t nth)
{
    Hooks& hooks = GetHooks();
    std::lock_guard guard(hooks.lock);
    // nth 0 counts as 1, the next call; nth 3 lets two calls pass and fails the third.
    hooks.remaining[static_cast<std::size_t>(call)] = std::max<std::uint32_t>(nth, 1);
}

void SetReportedVersion(std::uint32_t version)
{
    Hooks& hooks = GetHooks();
    std::lock_guard guard(hooks.lock);
    hooks.version = version;
}

void SetSaveOptionsCancelled(bool cancelled)
{
    Hooks& hooks = GetHooks();
    std::lock_guard guard(hooks.lock);
    hooks.cancelled = cancelled;
}

void SetSizeCap(std::uint64_t bytes)
{
    Hooks& hooks = GetHooks();
    std::lock_guard guard(hooks.lock);
    hooks.cap = bytes;
}

std::int32_t GetLibraryUseCount()
{
    return detail::GetLibraryUseCount();
}

std::int32_t GetLiveFileCount()
{
    return liveFiles;
}

std::int32_t GetLiveStreamCount()
{
    return liveStreams;
}

void ResetHooks()
{
    Hooks& hooks = GetHooks();
    std::lock_guard guard(hooks.lock);
    // Disarms every call kind and restores the defaults; live file and stream counts are left as
    // they are.
    hooks.remaining.fill(0);
    hooks.version = CurrentVersion;
    hooks.cancelled = false;
    hooks.cap = MovieSizeCap;
}

namespace
{

bool TakeFailure(VfwCall call)
{
    Hooks& hooks = GetHooks();
    std::lock_guard guard(hooks.lock);
    std::uint32_t& remaining = hooks.remaining[static_cast<std::size_t>(call)];
    if (remaining == 0)
        return false;
    // Counts down to the failing call, leaving remaining at 0 so that call kind is disarmed again:
    // armed with 2, the first call answers false and the second true.
    return --remaining == 0;
}

bool ReportedVersion(std::uint32_t& version)
{
    Hooks& hooks = GetHooks();
    std::lock_guard guard(hooks.lock);
    version = hooks.version;
    // Always answers, so CurrentVersion is reported until SetReportedVersion changes it.
    return true;
}

bool IsSaveOptionsCancelled()
{
    Hooks& hooks = GetHooks();
    std::lock_guard guard(hooks.lock);
    return hooks.cancelled;
}

std::uint64_t SizeCap(std::uint64_t real)
{
    Hooks& hooks = GetHooks();
    std::lock_guard guard(hooks.lock);
    // The minimum lets a test lower the cap below the real one but never raise it.
    return std::min(hooks.cap, real);
}

void CountFile(std::int32_t delta)
{
    liveFiles += delta;
}

void CountStream(std::int32_t delta)
{
    liveStreams += delta;
}

constexpr detail::HookTable table{
    .takeFailure = TakeFailure,
    .reportedVersion = ReportedVersion,
    .isSaveOptionsCancelled = IsSaveOptionsCancelled,
    .sizeCap = SizeCap,
    .countFile = CountFile,
    .countStream = CountStream,
};

// Runs before main in every program that links the hook library.
const bool installed = (detail::hookTable.store(&table, std::memory_order_release), true);

} // namespace

} // namespace vfw::testing
