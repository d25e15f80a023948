/*
 * Keeps the test-controlled state for shell calls behind one mutex: whether deletes and
 * ShellExecuteA calls are recorded, what was recorded, and an account home that replaces the real
 * one. The entries functions answer the hook table from it, the Set and Get functions change and
 * read it, and the getters hand back copies.
 */
#include "platform/win32/testing/ShellHooks.h"

#include "platform/win32/testing/HookEntries.h"
#include "platform/win32/testing/MessageBoxHooks.h"
#include "platform/win32/testing/WindowHooks.h"

#include <mutex>
#include <utility>

namespace win32::testing
{
namespace
{
std::mutex recordingMutex;
bool recording = false;
std::vector<std::string> recorded;
// Starts true, so shell launches are recorded and nothing is started from program start until a
// test turns this off.
bool recordingShell = true;
std::vector<ShellExecuteCall> shellCalls;
std::optional<std::string> accountHome;
} // namespace

bool entries::RecordDelete(const std::string& systemPath)
{
    std::lock_guard lock(recordingMutex);
    if (recording)
        recorded.push_back(systemPath);
    // Answering `recording` tells the caller that the delete was handled here and must not happen.
    return recording;
}

bool entries::RecordShellExecute(const std::string& verb, const std::string& file, std::int32_t show)
{
    // The message-box and window counts are taken before the lock, as they stand when the launch
    // arrives.
    ShellExecuteCall call{verb, file, show, GetMessageBoxCalls().size(), GetWindowCount()};
    std::lock_guard lock(recordingMutex);
    if (recordingShell)
        shellCalls.push_back(std::move(call));
    return recordingShell;
}

bool entries::AccountHome(std::string& home)
{
    std::lock_guard lock(recordingMutex);
    if (accountHome)
        home = *accountHome;
    // True even for an empty string, which stands for an account without a home.
    return accountHome.has_value();
}

void SetAccountHome(const std::optional<std::string>& home)
{
    std::lock_guard lock(recordingMutex);
    accountHome = home;
}

void SetDeleteRecording(bool on)
{
    std::lock_guard lock(recordingMutex);
    recording = on;
}

std::vector<std::string> GetRecordedDeletes()
{
    std::lock_guard lock(recordingMutex);
    return recorded;
}

void SetShellExecuteRecording(bool on)
{
    std::lock_guard lock(recordingMutex);
    recordingShell = on;
}

std::vector<ShellExecuteCall> GetShellExecuteCalls()
{
    std::lock_guard lock(recordingMutex);
    return shellCalls;
}

void ResetShell()
{
    std::lock_guard lock(recordingMutex);
    recording = false;
    recorded.clear();
    recordingShell = true;
    shellCalls.clear();
    accountHome.reset();
}

} // namespace win32::testing
