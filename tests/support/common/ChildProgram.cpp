/*
 * Starts a program as a child process with a replaced environment, redirected standard streams and
 * optional resource limits, and waits for it to end. Run builds the environment and argument
 * arrays in the parent and then forks. In the child, BecomeProgram rewires descriptors 0 to 2,
 * sets the limits and execs, while the parent waits. CopyProgramInto places a copy of a program in
 * a folder so it can be run from there.
 */
#include "tests/support/common/ChildProgram.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace corvellan::test
{
namespace
{

// The environment of this process with the given variables replaced.
std::vector<std::string> ReplacedEnvironment(const std::vector<std::pair<std::string, std::string>>& replaced)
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

// Only calls that are safe between fork and exec in a process with threads.
[[noreturn]] void BecomeProgram(const char* program, char* const* arguments, char* const* environment,
                                const char* errorFile, const rlimit* addressSpace, const rlimit* processor)
{
    const int input = open("/dev/null", O_RDONLY);
    const int output = open("/dev/null", O_WRONLY);
    const int errors = open(errorFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (input < 0 || output < 0 || errors < 0 || dup2(input, STDIN_FILENO) < 0 || dup2(output, STDOUT_FILENO) < 0 ||
        dup2(errors, STDERR_FILENO) < 0)
        _exit(126);
    if ((addressSpace != nullptr && setrlimit(RLIMIT_AS, addressSpace) != 0) ||
        (processor != nullptr && setrlimit(RLIMIT_CPU, processor) != 0))
        _exit(126);
    execve(program, arguments, environment);
    _exit(127);
}

} // namespace

int ChildProgram::Run() const
{
    // All the arrays are built before fork, so the child only uses memory that is already
    // prepared.
    std::vector<std::string> variables = ReplacedEnvironment(environment);
    std::vector<char*> environmentPointers;
    for (std::string& entry : variables)
        environmentPointers.push_back(entry.data());
    environmentPointers.push_back(nullptr);
    std::string name = program;
    char* arguments[] = {name.data(), nullptr};
    // The soft and hard limits are the same, so the child cannot raise them again.
    const rlimit addressLimit{addressSpace, addressSpace};
    const rlimit processorLimit{processorSeconds, processorSeconds};

    const pid_t child = fork();
    if (child < 0)
    {
        std::fprintf(stderr, "ChildProgram: fork failed: %s\n", std::strerror(errno));
        return -1;
    }
    if (child == 0)
        BecomeProgram(program.c_str(), arguments, environmentPointers.data(), errorFile.c_str(),
                      addressSpace != 0 ? &addressLimit : nullptr, processorSeconds != 0 ? &processorLimit : nullptr);
    int status = 0;
    // A wait interrupted by a signal is retried; any other failure gives -1.
    while (waitpid(child, &status, 0) < 0)
    {
        if (errno != EINTR)
            return -1;
    }
    return status;
}

std::string CopyProgramInto(const std::string& program, const std::string& folder)
{
    const std::filesystem::path copy = std::filesystem::path(folder) / std::filesystem::path(program).filename();
    // copy_file throws if the copy already exists, and replacing the permissions with owner_all
    // leaves mode 0700.
    std::filesystem::copy_file(program, copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    return copy.string();
}

} // namespace corvellan::test
