/*
 * Runs a program as a separate process through posix_spawnp and tracks it until it is reaped. The
 * constructor builds the environment and arguments and sets file actions for the standard streams
 * and descriptor 3. It then spawns the program and opens a pidfd that becomes readable when the
 * process ends. WaitForEnd, SignalUntilEnd and the destructor all rely on Reap, which stores the
 * wait status. Once status is set, Running is false and no further signal goes to the id.
 */
#include "tests/support/common/ProgramProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

namespace corvellan::test
{

std::string ProgramProcess::CopyInto(const std::string& program, const std::string& folder)
{
    const std::filesystem::path copy = std::filesystem::path(folder) / std::filesystem::path(program).filename();
    std::filesystem::copy_file(program, copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    return copy.string();
}

std::vector<std::string> ProgramProcess::Environment(const std::vector<std::pair<std::string, std::string>>& replaced)
{
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string text = *entry;
        bool kept = true;
        for (const auto& [name, value] : replaced)
            kept = kept && text.rfind(name + "=", 0) != 0;
        if (kept)
            result.push_back(text);
    }
    for (const auto& [name, value] : replaced)
        result.push_back(name + "=" + value);
    return result;
}

ProgramProcess::ProgramProcess(const std::string& program, const Options& options)
{
    std::vector<std::string> environment = Environment(options.environment);
    std::vector<char*> environmentPointers;
    for (std::string& entry : environment)
        environmentPointers.push_back(entry.data());
    environmentPointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.streamsClosed)
    {
        for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            posix_spawn_file_actions_addclose(&actions, stream);
    }
    else
    {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        const std::string errors = options.errorFile.empty() ? "/dev/null" : options.errorFile;
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    // dup2 leaves the new descriptor 3 without close-on-exec, so it survives into the program even
    // when the source descriptor has that flag.
    if (options.passedAsThree >= 0)
        posix_spawn_file_actions_adddup2(&actions, options.passedAsThree, 3);
    // The program's own name is argument zero, ahead of the given arguments.
    std::vector<std::string> words = {program};
    words.insert(words.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> arguments;
    for (std::string& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    const int spawned =
        posix_spawnp(&id, program.c_str(), &actions, nullptr, arguments.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
    {
        // An id of 0 keeps Running false, so the destructor and the waits leave this object alone.
        id = 0;
        failure = std::strerror(spawned);
        return;
    }
    // A handle that becomes readable when the process ends, so that a
    // bounded wait needs no polling.
    // (The C library's own wrapper is declared without C linkage.)
    endHandle = static_cast<int>(syscall(SYS_pidfd_open, id, 0));
    // The process is then running but has no end handle, and WaitForEnd returns none without
    // waiting on it.
    if (endHandle < 0)
        failure = std::string("pidfd_open: ") + std::strerror(errno);
}

ProgramProcess::~ProgramProcess()
{
    if (Running())
    {
        kill(id, SIGKILL);
        // A blocking reap after SIGKILL leaves no ended process unreaped.
        Reap(true);
    }
    if (endHandle >= 0)
        close(endHandle);
}

bool ProgramProcess::Reap(bool block)
{
    int waited = 0;
    pid_t answer = 0;
    // With WNOHANG, waitpid answers 0 while the process runs, so only an answer equal to id stores
    // a status.
    do
        answer = waitpid(id, &waited, block ? 0 : WNOHANG);
    while (answer < 0 && errno == EINTR);
    if (answer != id)
        return false;
    status = waited;
    return true;
}

bool ProgramProcess::Signal(int number) const
{
    // Checking Running keeps an id that has already been reaped, and may have been reused, from
    // being signalled.
    return Running() && kill(id, number) == 0;
}

std::optional<int> ProgramProcess::WaitForEnd(std::chrono::milliseconds bound)
{
    if (!Running())
        return status;
    pollfd end{endHandle, POLLIN, 0};
    const auto until = std::chrono::steady_clock::now() + bound;
    // Reaping first catches an end that came before the poll; each wakeup, whether from the pidfd
    // or a timeout, leads to another reap and a check of the time left.
    while (endHandle >= 0 && !Reap(false))
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        poll(&end, 1, static_cast<int>(left.count()));
    }
    return status;
}

std::pair<std::optional<int>, std::uint32_t> ProgramProcess::SignalUntilEnd(int number, std::chrono::milliseconds bound)
{
    std::uint32_t sent = 0;
    const auto until = std::chrono::steady_clock::now() + bound;
    // An ended process stays until it is reaped, so the signal never reaches
    // another that took its number.
    while (Running() && !Reap(false) && std::chrono::steady_clock::now() < until)
    {
        // Only signals the system accepted are counted.
        if (kill(id, number) == 0)
            ++sent;
        // The process's own threads first, on a machine with few cores.
        std::this_thread::yield();
    }
    return {status, sent};
}

} // namespace corvellan::test
