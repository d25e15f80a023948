#include "platform/win32/ModalProcess.h"

#include "platform/win32/ProgramSignals.h"

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace win32
{

void RunModalInOwnProcess(const std::function<void()>& show)
{
    if (detail::IsEndRequested())
        return;
    const pid_t child = fork();
    if (child < 0)
    {
        show();
        return;
    }
    if (child == 0)
    {
        // Its own group, so that the kill reaches whatever the box forks in
        // turn, and nothing of ours. A signal sent to the box's process alone
        // ends it as a click would.
        setpgid(0, 0);
        detail::DefaultEndSignals();
        show();
        _exit(0);
    }
    // Set on both sides, so that the group exists before the kill can come.
    setpgid(child, child);
    if (detail::SetGroupEndedByRequest(child))
        kill(-child, SIGKILL);
    // Waited for without reaping: until it is reaped, the box's process keeps
    // its id, so the group's id can name no other group when it is killed.
    siginfo_t ended{};
    while (waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT) < 0 && errno == EINTR)
    {
    }
    detail::SetGroupEndedByRequest(0);
    // What the box forked may outlive it (its process alone was killed): its
    // window would stay on the display with nobody to answer for it.
    kill(-child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
}

} // namespace win32
