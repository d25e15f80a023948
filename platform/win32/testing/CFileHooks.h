#pragma once

#include "platform/win32/HookTable.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace win32::testing
{

using FileCall = detail::FileCall;

// The nth call of that kind from now on (1: the next one) fails with errno
// set to error: a read or write moves nothing, the others report failure (a
// failed close still releases the stream). When pathPart is not empty only
// calls on a stream (for rename: a source; for create: the file to be made)
// whose resolved path contains it are counted.
void FailFileCall(FileCall call, std::uint32_t nth, const std::string& pathPart = "", int error = EIO);
// The nth read or write from now on moves at most keep bytes; a write cut
// short sets errno to error, as a full disk would.
void ShortenFileCall(FileCall call, std::uint32_t nth, std::size_t keep, const std::string& pathPart = "",
                     int error = ENOSPC);

// At the nth call of that kind from now on (counted as FailFileCall counts),
// runs action on the calling thread just before the call, which then goes on
// as it would: what happens to a save when something comes in the middle of
// it (a signal).
void RunAtFileCall(FileCall call, std::uint32_t nth, std::function<void()> action, const std::string& pathPart = "");

// From now until the next reset, runs watch just before every file call
// that the faults above count, on the calling thread, with the call's path
// (for Create: the file to be made; for Rename: its source): two writers on
// threads of their own, each held there in turn, take their steps in an
// order the test chooses.
void WatchFileCalls(std::function<void(FileCall call, const std::string& path)> watch);

// Streams opened successfully since the last reset.
std::uint32_t GetFileOpenCount();
// From now until the next reset, the system path of every file opened
// (streams and whole-file reads) is kept, in order, for GetOpenedPaths.
void RecordOpenedPaths();
std::vector<std::string> GetOpenedPaths();
// Streams open right now.
std::uint32_t GetOpenStreamCount();

// Runs action once, the next time a file about to be claimed
// (LockedFile::Create) has been opened, or a save's temporary (AtomicFile)
// created, and is not locked yet: where another copy of the program started
// at the same moment may claim it, or sweep it away, first.
void BetweenClaimOpenAndLock(std::function<void()> action);

// Disarms every failure, restarts the open count, stops recording paths and
// watching calls, and drops an action waiting for a claim.
void ResetFileHooks();

// Without `sync`, fsync does all it does (its faults and actions included)
// but ask the disk: a test program's files live in temporary folders, and no
// test looks at what a crash of the machine would keep, while each sync
// waits on the disk (most of a menu suite's time). The shared test main
// leaves it out; benchmarks and fuzz targets sync as the program does. Not
// changed by ResetFileHooks.
void SyncToDisk(bool sync);

} // namespace win32::testing
