#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace corvellan::test
{

// A program started as a child process, as a player or a launcher starts
// it: no input, its output thrown away and its error stream kept in a file,
// with some environment variables replaced and limits of its own.
struct ChildProgram
{
    std::string program;
    std::vector<std::pair<std::string, std::string>> environment;
    std::string errorFile;
    // Bytes of address space the child may take (RLIMIT_AS); 0 for no limit.
    std::uint64_t addressSpace = 0;
    // Seconds of processor time after which the system ends the child
    // (RLIMIT_CPU), so a run that was meant to stop but goes on ends the
    // test without any clock of the test's own; 0 for no limit.
    std::uint64_t processorSeconds = 0;

    // Starts it and waits for its end; the wait status as waitpid gives
    // it, or -1 with the reason on the error stream when it could not start.
    int Run() const;
};

// Copies the program into the folder, alone and runnable by its owner, as
// an installation holds it; the copy's path.
std::string CopyProgramInto(const std::string& program, const std::string& folder);

} // namespace corvellan::test
