// A modal wait run in a process of its own (the fatal-error box's) ends with
// a request to end the program, whether the request came before the wait or
// while it runs.
#include "platform/win32/ModalProcess.h"

#include "platform/win32/ProgramSignals.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <thread>

namespace
{

// A wait that only a kill ends, which says on the pipe that it runs.
void WaitForeverAfterSaying(int said)
{
    const char shown = 's';
    [[maybe_unused]] const ssize_t written = write(said, &shown, 1);
    for (;;)
        pause();
}

TEST(ModalProcessTest, ARequestToEndEndsTheWaitOrKeepsItFromStarting)
{
    for (const bool requestedBefore : {true, false})
    {
        SCOPED_TRACE(requestedBefore ? "requested before" : "requested while it shows");
        const win32::ProgramSignals signals;
        int said[2];
        ASSERT_EQ(pipe2(said, O_CLOEXEC), 0);
        std::thread requester;
        if (requestedBefore)
            std::raise(SIGTERM);
        else
            requester = std::thread([&] {
                char shown = 0;
                while (read(said[0], &shown, 1) < 0)
                {
                }
                // Here, on this thread: its handler is the one that ends the group.
                std::raise(SIGTERM);
            });

        win32::RunModalInOwnProcess([&] { WaitForeverAfterSaying(said[1]); });
        close(said[1]);
        if (requester.joinable())
            requester.join();
        // Nothing ran: the pipe's only writer has gone without a word.
        char shown = 0;
        if (requestedBefore)
            EXPECT_EQ(read(said[0], &shown, 1), 0);
        close(said[0]);
    }
}

} // namespace
