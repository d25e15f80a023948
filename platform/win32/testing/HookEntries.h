/*
 * Declares the functions that answer the hook table's queries; each group is defined in its own
 * testing source and HookInstaller.cpp stores them in detail::hookTable. Many return a bool
 * telling whether a test has taken over the call, as RecordDelete, RecordSleep and AccountHome do.
 */
#pragma once

// The hook library's answers behind the stand-in's hook table, one group per
// testing source; HookInstaller.cpp puts them in place.

#include "platform/win32/HookTable.h"

namespace win32::testing::entries
{

using detail::FileCall;
using detail::FileFault;
using detail::GdiCall;
using detail::RegistryCall;
using detail::RegistryValue;
using detail::WindowCall;

bool IsRefused(WindowCall call);
bool TakeGdiFailure(GdiCall call);
bool FixedTickCount(std::uint32_t& milliseconds);
bool FakeMilliseconds(std::uint32_t& now);
bool TimerCapsFail();
void RecordTimerPeriod(bool begin, std::uint32_t period);
bool FakeCounter(std::int64_t& now);
// True when the sleep was only recorded and must not happen; false while SleepHooks recording is
// off.
bool RecordSleep(std::uint32_t milliseconds);
bool RecordTimedWait(std::uint32_t milliseconds);
bool FixedTime(std::time_t& now);
bool InjectedDesktopMode(DesktopMode& mode);
bool ModuleFileName(std::string& name);
// True while delete recording is on, meaning the entry was recorded instead of deleted.
bool RecordDelete(const std::string& systemPath);
// Records the call with the message-box and open-window counts at that moment; true means nothing
// is started.
bool RecordShellExecute(const std::string& verb, const std::string& file, std::int32_t show);
void FileOpened(std::FILE* file, const std::string& systemPath);
void FileClosed(std::FILE* file);
std::optional<FileFault> TripFileCall(FileCall call, std::FILE* file, const std::string& renamedPath);
bool SkipsDiskSync();
void ClaimOpened(const std::string& systemPath);
void QueueEmpty();
bool KeyboardLayout(std::uint32_t& layout);
bool ActivateKeyboardLayout(std::uint32_t layout, std::uint32_t flags, std::uint32_t& previous);
bool LoadKeyboardLayout(const std::string& layoutId, std::uint32_t flags, std::uint32_t& loaded);
void UnloadKeyboardLayout(std::uint32_t layout);
bool RegistryMachineRoot(std::string& folder);
bool RegistryInjectedValue(std::uint32_t root, const std::string& keyPath, const std::string& name,
                           RegistryValue& value);
bool RegistryKeyInjected(std::uint32_t root, const std::string& keyPath);
bool RegistryCallFails(RegistryCall call, std::int32_t& error);
void RegistryKeyOpened(bool opened);
void RegistryValueQueried(const std::string& name);
bool RecordMessageBox(const std::string& text, const std::string& caption, std::uint32_t type);
bool IsThreadRefused();
void ThreadLifetime(bool started);
// Fills home only when SetAccountHome gave a value, and then answers true even for an empty home.
bool AccountHome(std::string& home);

} // namespace win32::testing::entries
