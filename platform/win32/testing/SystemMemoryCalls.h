#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace win32::testing
{

// The calls by which a process takes memory from the system or gives it back
// (brk, mmap, munmap, madvise, mremap), each seen by the kernel as it is made,
// so that what the C library's heap, a driver or our own code asks of the
// system is counted whatever made the call: the heap's own calls never pass
// through a wrapper a program could replace. Each such call waits until a
// watching thread has recorded it, so the record is complete when the call
// returns, whatever the threads' timing.
struct SystemMemoryCall
{
    enum class Kind
    {
        Brk,
        Map,
        Unmap,
        Advise,
        Remap,
    };

    Kind kind = Kind::Brk;
    // The calling thread's id (gettid).
    std::int32_t thread = 0;
    // The first three arguments: brk's new end; the address, length and
    // third argument (protection or advice) of the others.
    std::uint64_t arguments[3] = {};
};

// Starts recording every such call of this process, for the rest of its
// life. Call it while the calling thread is the process's only thread:
// threads it starts later are watched too. Empty when recording, otherwise
// why it cannot be (the system offers no way, another thread runs already,
// it was started before).
std::string WatchSystemMemoryCalls();

// Calls recorded since the watch started.
std::uint64_t GetSystemMemoryCallCount();
// The calls from the `from`th recorded to the `to`th; false when some of
// them are no longer held (only the last 65536 are).
bool GetSystemMemoryCalls(std::uint64_t from, std::uint64_t to, std::vector<SystemMemoryCall>& calls);

// The calling thread's id, as SystemMemoryCall::thread names it.
std::int32_t GetCurrentThreadId();
// "brk", "mmap", "munmap", "madvise" or "mremap", with the arguments.
std::string Describe(const SystemMemoryCall& call);

} // namespace win32::testing
