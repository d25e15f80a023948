// A modal wait run in a process of its own (the fatal-error box's) ends with
// a request to end the program, whether the request came before the wait or
// while it runs, and with its own process's end; nothing it forked outlives
// it.
#include "platform/win32/ModalProcess.h"

#include "platform/win32/ProgramSignals.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

namespace
{

enum class EndOfWait
{
    RequestBefore,
    RequestWhileShown,
    ItsProcessKilled,
};

// What the library's box does: a process of its own that waits until it is
// killed, then a wait until this one is killed. Both numbers go on the pipe.
void WaitForeverAfterForking(int said)
{
    const pid_t inner = fork();
    if (inner == 0)
        for (;;)
            pause();
    const pid_t numbers[2] = {getpid(), inner};
    [[maybe_unused]] const ssize_t written = write(said, numbers, sizeof numbers);
    for (;;)
        pause();
}

TEST(ModalProcessTest, TheWaitEndsWithARequestToEndOrItsProcessAndLeavesNothingBehind)
{
    // Whatever the wait forked and left comes to this process, to be waited for.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    for (const EndOfWait end : {EndOfWait::RequestBefore, EndOfWait::RequestWhileShown, EndOfWait::ItsProcessKilled})
    {
        SCOPED_TRACE(end == EndOfWait::RequestBefore       ? "a request before"
                     : end == EndOfWait::RequestWhileShown ? "a request while shown"
                                                           : "its process killed");
        const win32::ProgramSignals signals;
        int said[2];
        ASSERT_EQ(pipe2(said, O_CLOEXEC), 0);
        pid_t numbers[2] = {0, 0};
        std::thread ender;
        if (end == EndOfWait::RequestBefore)
            std::raise(SIGTERM);
        else
            ender = std::thread([&] {
                ssize_t got = 0;
                while ((got = read(said[0], numbers, sizeof numbers)) < 0 && errno == EINTR)
                {
                }
                // A box that died before it spoke names no process: a kill of
                // process 0 would reach this whole group, ctest among it.
                if (got != static_cast<ssize_t>(sizeof numbers) || numbers[0] <= 0)
                {
                    ADD_FAILURE() << "the box's process said nothing";
                    return;
                }
                // A request raised here is served by this thread's handler.
                if (end == EndOfWait::RequestWhileShown)
                    std::raise(SIGTERM);
                else
                    kill(numbers[0], SIGTERM);
            });

        win32::RunModalInOwnProcess([&] { WaitForeverAfterForking(said[1]); });
        close(said[1]);
        if (ender.joinable())
            ender.join();
        if (end == EndOfWait::RequestBefore)
        {
            // Nothing ran: the pipe's only writer has gone without a word.
            EXPECT_EQ(read(said[0], numbers, sizeof numbers), 0);
        }
        else
        {
            // The forked wait is ended too, not left waiting for a click; a
            // bound that only catches a hang.
            ASSERT_GT(numbers[1], 0);
            const int innerEnd = static_cast<int>(syscall(SYS_pidfd_open, numbers[1], 0));
            ASSERT_GE(innerEnd, 0);
            pollfd ended{innerEnd, POLLIN, 0};
            EXPECT_EQ(poll(&ended, 1, 60000), 1);
            close(innerEnd);
            if (ended.revents == 0)
                kill(numbers[1], SIGKILL);
            int status = 0;
            EXPECT_EQ(waitpid(numbers[1], &status, 0), numbers[1]);
        }
        close(said[0]);
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

} // namespace
