#include "platform/win32/ProgramSignals.h"

#include <signal.h>

#include <atomic>
#include <iterator>

namespace win32
{
namespace
{

constexpr int EndSignals[] = {SIGHUP, SIGTERM, SIGINT};

// Lock-free, so that the handler may set it on any thread at any moment.
std::atomic<bool> endRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

std::atomic<bool> signalsHeld{false};
struct sigaction previousPipe
{
};
struct sigaction previousEnd[std::size(EndSignals)]{};

void MarkEndRequest(int)
{
    endRequested.store(true);
}

} // namespace

ProgramSignals::ProgramSignals()
{
    if (signalsHeld.exchange(true))
        return;
    installed = true;
    endRequested = false;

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

} // namespace detail

} // namespace win32
