/*
 * Fills one constexpr detail::HookTable with the entries functions and publishes its address
 * through detail::hookTable during static initialisation, so the hooks answer from before main in
 * any program linking this library. The table has static storage, so the stored pointer stays
 * valid for the program's whole life. The store uses release ordering, so a thread loading the
 * pointer with acquire also sees the table's contents.
 */
#include "platform/win32/testing/HookEntries.h"

namespace win32::testing
{
namespace
{

// Designated initialisers must follow the order in which HookTable declares its fields, or the
// compiler rejects the table; a field left out here is value-initialised.
constexpr detail::HookTable table{
    .isWindowCallRefused = entries::IsRefused,
    .takeGdiFailure = entries::TakeGdiFailure,
    .tickCount = entries::FixedTickCount,
    .milliseconds = entries::FakeMilliseconds,
    .timerCapsFail = entries::TimerCapsFail,
    .timerPeriod = entries::RecordTimerPeriod,
    .performanceCounter = entries::FakeCounter,
    .sleep = entries::RecordSleep,
    .timedWait = entries::RecordTimedWait,
    .time = entries::FixedTime,
    .desktopMode = entries::InjectedDesktopMode,
    .moduleFileName = entries::ModuleFileName,
    .deleteEntry = entries::RecordDelete,
    .shellExecute = entries::RecordShellExecute,
    .fileOpened = entries::FileOpened,
    .fileClosed = entries::FileClosed,
    .tripFileCall = entries::TripFileCall,
    .skipsDiskSync = entries::SkipsDiskSync,
    .claimOpened = entries::ClaimOpened,
    .queueEmpty = entries::QueueEmpty,
    .keyboardLayout = entries::KeyboardLayout,
    .activateKeyboardLayout = entries::ActivateKeyboardLayout,
    .loadKeyboardLayout = entries::LoadKeyboardLayout,
    .unloadKeyboardLayout = entries::UnloadKeyboardLayout,
    .registryMachineRoot = entries::RegistryMachineRoot,
    .registryInjectedValue = entries::RegistryInjectedValue,
    .registryKeyInjected = entries::RegistryKeyInjected,
    .registryCallFails = entries::RegistryCallFails,
    .registryKeyOpened = entries::RegistryKeyOpened,
    .registryValueQueried = entries::RegistryValueQueried,
    .messageBox = entries::RecordMessageBox,
    .isThreadRefused = entries::IsThreadRefused,
    .threadLifetime = entries::ThreadLifetime,
    .accountHome = entries::AccountHome,
};

// Runs before main in every program that links the hook library.
const bool installed = (detail::hookTable.store(&table, std::memory_order_release), true);

} // namespace
} // namespace win32::testing
