/*
 * Implements the test controls for the DirectInput layer: a set of refused construction steps,
 * per-device answers and counters in a fixed array, and the functions the device code reaches
 * through detail::hookTable. The table is stored during static initialization, so linking this
 * library is enough for the devices to consult it. Tests set answers through the public functions
 * and read counters back; ResetDirectInputHooks clears the steps and the per-device state.
 */
#include "platform/dinput/testing/DirectInputHooks.h"

#include <array>

namespace dinput::testing
{
namespace
{

struct DeviceHooks
{
    HRESULT readAnswer = DI_OK;
    std::uint32_t readAnswers = 0;
    std::uint32_t acquireFailures = 0;
    bool stateFails = false;
    std::uint32_t drops = 0;
    std::uint32_t acquireCount = 0;
    win32::HWND cooperativeWindow = 0;
    std::uint32_t cooperativeLevel = 0;
};

// Indexed by the numeric values of Step and Device without a bounds check, so those enums must
// have at most 9 and 2 values.
std::array<bool, 9> refusedSteps{};
std::array<DeviceHooks, 2> devices{};
// ResetDirectInputHooks leaves this alone; it moves only when devices are constructed and
// destroyed.
std::uint32_t liveDevices = 0;

DeviceHooks& Of(Device device)
{
    return devices[static_cast<std::size_t>(device)];
}

// Uses one of a count, which Always never runs out of.
bool TakeOne(std::uint32_t& count)
{
    // With a count of 2, this returns true twice and false from then on.
    if (count == 0)
        return false;
    if (count != Always)
        --count;
    return true;
}

} // namespace

void RefuseStep(Step step)
{
    refusedSteps[static_cast<std::size_t>(step)] = true;
}

// Replaces any remaining count rather than adding to it, as FailAcquire and DropNextRecords also
// do.
void AnswerNextReads(Device device, HRESULT code, std::uint32_t count)
{
    Of(device).readAnswer = code;
    Of(device).readAnswers = count;
}

void FailAcquire(Device device, std::uint32_t count)
{
    Of(device).acquireFailures = count;
}

void FailDeviceState(Device device, bool fail)
{
    Of(device).stateFails = fail;
}

void DropNextRecords(Device device, std::uint32_t count)
{
    Of(device).drops = count;
}

std::uint32_t GetAcquireCount(Device device)
{
    return Of(device).acquireCount;
}

std::uint32_t GetLiveDeviceCount()
{
    return liveDevices;
}

win32::HWND GetCooperativeWindow(Device device)
{
    return Of(device).cooperativeWindow;
}

std::uint32_t GetCooperativeLevel(Device device)
{
    return Of(device).cooperativeLevel;
}

void ResetDirectInputHooks()
{
    refusedSteps.fill(false);
    // Also sets readAnswer back to DI_OK and zeroes the acquire counts and recorded cooperative
    // levels.
    devices.fill(DeviceHooks{});
}

namespace
{

bool IsStepRefused(Step step)
{
    return refusedSteps[static_cast<std::size_t>(step)];
}

// Hands out the stored code while the count lasts; nullopt lets GetDeviceData run normally.
std::optional<HRESULT> TakeReadAnswer(Device device)
{
    DeviceHooks& hooks = Of(device);
    if (!TakeOne(hooks.readAnswers))
        return std::nullopt;
    return hooks.readAnswer;
}

bool TakeAcquireFailure(Device device)
{
    return TakeOne(Of(device).acquireFailures);
}

bool IsDeviceStateFailing(Device device)
{
    return Of(device).stateFails;
}

bool TakeRecordDrop(Device device)
{
    return TakeOne(Of(device).drops);
}

void CountAcquire(Device device)
{
    ++Of(device).acquireCount;
}

void CountDevice(int change)
{
    // Goes through int so that a change of -1 subtracts.
    liveDevices = static_cast<std::uint32_t>(static_cast<int>(liveDevices) + change);
}

void RecordCooperativeLevel(Device device, win32::HWND window, std::uint32_t level)
{
    Of(device).cooperativeWindow = window;
    Of(device).cooperativeLevel = level;
}

// A constexpr table has static storage, so the pointer stored into hookTable stays valid for the
// whole program.
constexpr detail::HookTable table{
    .isStepRefused = IsStepRefused,
    .takeReadAnswer = TakeReadAnswer,
    .takeAcquireFailure = TakeAcquireFailure,
    .isDeviceStateFailing = IsDeviceStateFailing,
    .takeRecordDrop = TakeRecordDrop,
    .countAcquire = CountAcquire,
    .countDevice = CountDevice,
    .recordCooperativeLevel = RecordCooperativeLevel,
};

// Runs before main in every program that links the hook library.
const bool installed = (detail::hookTable.store(&table, std::memory_order_release), true);

} // namespace

} // namespace dinput::testing
