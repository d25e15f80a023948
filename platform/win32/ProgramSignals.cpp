#include "platform/win32/ProgramSignals.h"

#include <signal.h>
#include <sys/types.h>

#include <atomic>
#include <cerrno>
#include <iterator>

namespace win32
{
namespace
{

constexpr int EndSignals[] = {SIGHUP, SIGTERM, SIGINT};

// Lock-free, so that the handler may set it on any thread at any moment.
std::atomic<bool> endRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

std::atomic<pid_t> groupEndedByRequest{0};
static_assert(std::atomic<pid_t>::is_always_lock_free);

std::atomic<bool> signalsHeld{false};
struct sigaction previousPipe
{
};
struct sigaction previousEnd[std::size(EndSignals)]{};

void MarkEndRequest(int)
{
    const int callersError = errno;
    endRequested.store(true);
    // SIGKILL: a process of the group may not yet have given up this very
    // handler, which it was forked with, and would only mark a gentler one.
    if (const pid_t group = groupEndedByRequest.load(); group > 0)
        kill(-group, SIGKILL);
    errno = callersError;
}

void InstallProgramSignals()
{
    struct sigaction ignore
    {
    };
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &previousPipe);

    struct sigaction request
    {
    };
    request.sa_handler = MarkEndRequest;
    sigemptyset(&request.sa_mask);
    // A read or write the signal lands in goes on rather than fail with EINTR:
    // a save under way is finished, not cut short.
    request.sa_flags = SA_RESTART;
    for (std::size_t index = 0; index < std::size(EndSignals); ++index)
        sigaction(EndSignals[index], &request, &previousEnd[index]);
}

} // namespace

ProgramSignals::ProgramSignals()
{
    if (signalsHeld.exchange(true))
        return;
    installed = true;
    endRequested = false;
    InstallProgramSignals();
}

ProgramSignals::~ProgramSignals()
{
    if (!installed)
        return;
    for (std::size_t index = 0; index < std::size(EndSignals); ++index)
        sigaction(EndSignals[index], &previousEnd[index], nullptr);
    sigaction(SIGPIPE, &previousPipe, nullptr);
    endRequested = false;
    signalsHeld = false;
}

void HoldProgramSignals()
{
    if (!signalsHeld.exchange(true))
        InstallProgramSignals();
}

namespace detail
{

bool IsEndRequested()
{
    return endRequested.load();
}

void ClearEndRequest()
{
    endRequested = false;
}

void DefaultEndSignals()
{
    // sigaction is safe after a fork; the saved handling stays as it is.
    struct sigaction byDefault
    {
    };
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    for (const int number : EndSignals)
        sigaction(number, &byDefault, nullptr);
}

bool SetGroupEndedByRequest(int group)
{
    groupEndedByRequest.store(group);
    // After the store: a request from here on kills the group itself.
    return endRequested.load();
}

} // namespace detail

} // namespace win32
