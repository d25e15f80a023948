/*
 * On x86-64 Linux, installs a seccomp filter that turns every brk, mmap, munmap, madvise and
 * mremap call of this thread and the threads it later starts into a user notification. A watcher
 * thread, started before the filter, receives each one, writes kind, thread id and first three
 * arguments into a ring of 65536 entries, bumps the count and lets the call continue. Tests take
 * GetSystemMemoryCallCount as a mark and copy a range with GetSystemMemoryCalls, which fails once
 * the ring has overwritten part of it. On other platforms WatchSystemMemoryCalls refuses and the
 * count stays zero.
 */
#include "platform/win32/testing/SystemMemoryCalls.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <thread>

#if defined(__linux__) && defined(__x86_64__)
#include <dirent.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#define CORVELLAN_WATCHES_SYSTEM_CALLS 1
#endif

namespace win32::testing
{
namespace
{

// Call number n lands in slot n % 65536, so it is overwritten once 65536 later calls have been
// logged.
constexpr std::size_t HeldCalls = 65536;

struct CallLog
{
    std::array<SystemMemoryCall, HeldCalls> calls;
    // Written by the watching thread alone, after the call it counts.
    std::atomic<std::uint64_t> count{0};
    // Set only after the filter is in place; a second WatchSystemMemoryCalls is then refused.
    std::atomic<bool> started{false};
    // The listener's descriptor, handed to the watching thread; -1 until then.
    std::atomic<int> listener{-1};
};

CallLog& GetCallLog()
{
    // A function-local static built on first use; its large array lives in static storage, not on
    // a stack.
    static CallLog log;
    return log;
}

#ifdef CORVELLAN_WATCHES_SYSTEM_CALLS

// Room for the kernel's notification and response records, which may be
// larger than this program's headers describe.
constexpr std::size_t NotificationRoom = 512;

bool IsOnlyThread()
{
    // Counts the entries of /proc/self/task, skipping any name that starts with a dot, such as "."
    // and "..".
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return false;
    int count = 0;
    while (const dirent* entry = readdir(tasks))
        count += entry->d_name[0] != '.' ? 1 : 0;
    closedir(tasks);
    // A filter set without thread synchronisation holds only the calling thread and threads it
    // creates later, so threads already running would escape it.
    return count == 1;
}

SystemMemoryCall::Kind KindOf(int number)
{
    switch (number)
    {
    case __NR_mmap:
        return SystemMemoryCall::Kind::Map;
    case __NR_munmap:
        return SystemMemoryCall::Kind::Unmap;
    case __NR_madvise:
        return SystemMemoryCall::Kind::Advise;
    case __NR_mremap:
        return SystemMemoryCall::Kind::Remap;
    default:
        // The filter notifies only these five calls, so every other number left here is brk.
        return SystemMemoryCall::Kind::Brk;
    }
}

// The watching thread: records each call, then lets it go on. It runs no
// filter of its own, so what it does itself is neither recorded nor held.
void WatchCalls(const seccomp_notif_sizes sizes)
{
    CallLog& log = GetCallLog();
    // Blocks until the listener leaves -1: either the real descriptor, or -2 when setting the
    // filter failed.
    log.listener.wait(-1);
    // With -2 the first ioctl fails with an error other than EINTR or ENOENT, so the thread
    // returns and can be joined.
    const int listener = log.listener.load();
    // Static buffers sized to NotificationRoom, since the kernel's records may be larger than the
    // structs declared here.
    alignas(std::max_align_t) static unsigned char notificationRoom[NotificationRoom];
    alignas(std::max_align_t) static unsigned char responseRoom[NotificationRoom];
    auto* notification = reinterpret_cast<seccomp_notif*>(notificationRoom);
    auto* response = reinterpret_cast<seccomp_notif_resp*>(responseRoom);
    for (;;)
    {
        // Only the size the kernel reported is zeroed before each receive.
        std::memset(notificationRoom, 0, sizes.seccomp_notif);
        if (ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, notification) != 0)
        {
            // EINTR comes from a signal and ENOENT from a caller that died before its notification
            // was received; both are retried, and any other error ends the watcher.
            if (errno == EINTR || errno == ENOENT)
                continue;
            return;
        }
        // Only this thread writes count, so a relaxed load is enough; the release store after the
        // slot is filled publishes the entry to acquire readers.
        const std::uint64_t at = log.count.load(std::memory_order_relaxed);
        SystemMemoryCall& call = log.calls[at % HeldCalls];
        call.kind = KindOf(notification->data.nr);
        call.thread = static_cast<std::int32_t>(notification->pid);
        for (int i = 0; i < 3; ++i)
            call.arguments[i] = notification->data.args[i];
        log.count.store(at + 1, std::memory_order_release);
        std::memset(responseRoom, 0, sizes.seccomp_notif_resp);
        response->id = notification->id;
        // CONTINUE has the kernel carry out the original call; without a response the caller would
        // stay blocked.
        response->flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        // ENOENT: the calling thread went away meanwhile.
        ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, response);
    }
}

#endif

} // namespace

std::string WatchSystemMemoryCalls()
{
#ifdef CORVELLAN_WATCHES_SYSTEM_CALLS
    CallLog& log = GetCallLog();
    if (log.started)
        return "the calls are watched already";
    if (!IsOnlyThread())
        return "other threads run already, and would not be watched";
    seccomp_notif_sizes sizes{};
    // Asks the kernel for its notification record sizes; a failure means no user notification can
    // be had.
    if (syscall(__NR_seccomp, SECCOMP_GET_NOTIF_SIZES, 0, &sizes) != 0)
        return std::string("the system offers no notification of calls: ") + std::strerror(errno);
    if (sizes.seccomp_notif > NotificationRoom || sizes.seccomp_notif_resp > NotificationRoom)
        return "the system's notification records are larger than expected";
    const int memoryCalls[] = {__NR_brk, __NR_mmap, __NR_munmap, __NR_madvise, __NR_mremap};
    constexpr unsigned char Count = 5;
    // Loads the architecture and allows any call that is not x86-64; otherwise it loads the call
    // number and compares it five times. Each match jumps to the final USER_NOTIF: the mmap test
    // at index 5 jumps 4 ahead, 5 + 1 + 4 = 10; no match falls through to allow.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(memoryCalls[0]), Count, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(memoryCalls[1]), Count - 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(memoryCalls[2]), Count - 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(memoryCalls[3]), Count - 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(memoryCalls[4]), Count - 4, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
    };
    // Eleven instructions, counted from the array itself.
    sock_fprog program{static_cast<unsigned short>(sizeof(filter) / sizeof(filter[0])), filter};
    // Started before the filter, the watching thread is not held by it.
    std::thread watcher(WatchCalls, sizes);
    // An unprivileged process may install a filter only once no_new_privs is set.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
    {
        const std::string reason = std::strerror(errno);
        // -2 wakes the watcher, whose ioctl on -2 fails, so the join below returns.
        log.listener = -2;
        log.listener.notify_all();
        watcher.join();
        return "no filter can be set: " + reason;
    }
    // NEW_LISTENER makes the call return the descriptor the watcher receives notifications on.
    const long listener = syscall(__NR_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program);
    if (listener < 0)
    {
        const std::string reason = std::strerror(errno);
        log.listener = -2;
        log.listener.notify_all();
        watcher.join();
        return "the filter was refused: " + reason;
    }
    // started is set before the listener is published to the watcher.
    log.started = true;
    log.listener = static_cast<int>(listener);
    log.listener.notify_all();
    // Detached: the watcher runs for the rest of the process.
    watcher.detach();
    return "";
#else
    return "calls are watched on x86-64 Linux only";
#endif
}

std::uint64_t GetSystemMemoryCallCount()
{
    // Acquire pairs with the watcher's release store, so entries below this count are fully
    // written.
    return GetCallLog().count.load(std::memory_order_acquire);
}

bool GetSystemMemoryCalls(std::uint64_t from, std::uint64_t to, std::vector<SystemMemoryCall>& calls)
{
    const CallLog& log = GetCallLog();
    calls.clear();
    // `to` may not pass the logged count, and at most 65536 calls fit in one range; from equal to
    // `to` copies nothing and succeeds.
    if (to < from || to > log.count.load(std::memory_order_acquire) || to - from > HeldCalls)
        return false;
    // Made room for first: the copy itself may call, and those calls come after `to`.
    calls.reserve(static_cast<std::size_t>(to - from));
    // Slots may be overwritten during the copy, which the final check catches: from 100 with a
    // count of 65700 afterwards gives 65600 > 65536, so false.
    for (std::uint64_t at = from; at < to; ++at)
        calls.push_back(log.calls[at % HeldCalls]);
    // Still held once copied: the watching thread had not come round to them.
    return log.count.load(std::memory_order_acquire) - from <= HeldCalls;
}

std::int32_t GetCurrentThreadId()
{
#ifdef CORVELLAN_WATCHES_SYSTEM_CALLS
    // The kernel's thread id, the same kind of id stored in call.thread, so a test can pick its
    // own thread's calls; elsewhere 0.
    return static_cast<std::int32_t>(gettid());
#else
    return 0;
#endif
}

std::string Describe(const SystemMemoryCall& call)
{
    static const char* const names[] = {"brk", "mmap", "munmap", "madvise", "mremap"};
    // The names are indexed by Kind's value, so their order has to match the enumerators in
    // SystemMemoryCall::Kind.
    std::string text = names[static_cast<int>(call.kind)];
    text += "(";
    // brk takes one argument and the others three, giving text such as "mmap(0, 4096, 3) by thread
    // 1234".
    const int shown = call.kind == SystemMemoryCall::Kind::Brk ? 1 : 3;
    for (int i = 0; i < shown; ++i)
        text += (i > 0 ? ", " : "") + std::to_string(call.arguments[i]);
    return text + ") by thread " + std::to_string(call.thread);
}

} // namespace win32::testing
