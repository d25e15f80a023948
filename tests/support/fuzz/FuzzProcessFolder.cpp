#include "tests/support/fuzz/FuzzProcessFolder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace corvellan::test
{

const std::string& FuzzProcessFolder::Path()
{
    static FuzzProcessFolder process;
    return process.folder.Path();
}

FuzzProcessFolder::FuzzProcessFolder()
{
    StartWatcher();
}

std::string FuzzProcessFolder::Base()
{
    constexpr const char* Memory = "/dev/shm";
    const char* system = std::getenv("TMPDIR");
    if (system != nullptr && *system != '\0')
        return "";
    struct stat status
    {
    };
    if (::stat(Memory, &status) != 0 || !S_ISDIR(status.st_mode) || ::access(Memory, W_OK | X_OK) != 0)
        return "";
    return Memory;
}

void FuzzProcessFolder::StartWatcher()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
    {
        std::fprintf(stderr, "FuzzProcessFolder: no pipe for the watcher of %s (%s); a failed run leaves it behind\n",
                     folder.Path().c_str(), std::strerror(errno));
        return;
    }
    // The watcher must outlive this process whoever ends it: it starts in a
    // session of its own, away from the signals a terminal or a runner sends
    // a whole group, ignores the others that end a process politely, and is
    // handed to init by the shell that starts it, away from a runner that
    // ends a process with its descendants. It reads the pipe's read end (as
    // descriptor 3: a background list's input is /dev/null); every other copy
    // of either end closes on exec. It keeps this process's output open until
    // it is done, so a reader of that output waits for the removal too.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    char shell[] = "sh";
    char option[] = "-c";
    char script[] = "trap '' HUP INT TERM; (cat <&3 >/dev/null; rm -rf -- \"$1\") &";
    char name[] = "corvellan-fuzz-watcher";
    std::string path = folder.Path();
    char* arguments[] = {shell, option, script, name, path.data(), nullptr};
    pid_t starter = 0;
    const int spawned = posix_spawn(&starter, "/bin/sh", &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
    if (spawned != 0)
    {
        ::close(ends[1]);
        std::fprintf(stderr, "FuzzProcessFolder: no watcher for %s (%s); a failed run leaves it behind\n", path.c_str(),
                     std::strerror(spawned));
        return;
    }
    ::waitpid(starter, nullptr, 0);
    watcherInput = ends[1];
}

} // namespace corvellan::test
