#include "platform/win32/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace win32
{

void OpenClosedStandardStreams()
{
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF)
            continue;
        // open takes the lowest free number, this one once those below are
        // open. Without a "/dev/null" (a bare container) nothing better is
        // left to do.
        const int nothing = open("/dev/null", O_RDWR);
        if (nothing < 0)
            return;
        if (nothing != stream)
        {
            dup2(nothing, stream);
            close(nothing);
        }
    }
}

} // namespace win32
