#include "tests/support/common/XServer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

namespace corvellan::test
{

XServer::XServer()
{
    int numberPipe[2];
    if (pipe2(numberPipe, O_CLOEXEC) != 0)
    {
        failure = std::strerror(errno);
        return;
    }
    // The server writes its display number to its descriptor 3 once it
    // takes connections.
    ProgramProcess::Options options;
    options.arguments = {"-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
    options.passedAsThree = numberPipe[1];
    server = std::make_unique<ProgramProcess>("Xvfb", options);
    close(numberPipe[1]);
    if (!server->Failure().empty())
    {
        close(numberPipe[0]);
        failure = "Xvfb: " + server->Failure();
        return;
    }
    // The end of the pipe before the line's end: the server gave up.
    std::string number;
    char letter = 0;
    ssize_t got = 0;
    while ((got = read(numberPipe[0], &letter, 1)) == 1 || (got < 0 && errno == EINTR))
    {
        if (got != 1)
            continue;
        if (letter == '\n')
            break;
        number += letter;
    }
    close(numberPipe[0]);
    if (number.empty())
        failure = "Xvfb did not start";
    else
        display = ":" + number;
}

XServer::~XServer()
{
    // Asked, so that it removes its socket and lock file; the process's own
    // end kills it if it does not go.
    if (server != nullptr && server->Signal(SIGTERM))
        server->WaitForEnd(std::chrono::seconds(30));
}

} // namespace corvellan::test
