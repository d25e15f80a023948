#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvellan::test
{

// A program run as a process of its own, as a shell or a launcher starts
// it: the environment of this process with some variables replaced, the
// standard input and output on "/dev/null" and the error stream into a file,
// or all three closed. A program named without a folder is looked for on
// the PATH. A process still running when the object ends is killed and
// reaped.
class ProgramProcess
{
public:
    struct Options
    {
        std::vector<std::string> arguments;
        std::vector<std::pair<std::string, std::string>> environment;
        // The file the error stream goes to; empty: "/dev/null".
        std::string errorFile;
        // Started with descriptors 0, 1 and 2 closed (`<&- >&- 2>&-`).
        bool streamsClosed = false;
        // A descriptor of this process handed over as the process's 3.
        int passedAsThree = -1;
    };

    ProgramProcess(const std::string& program, const Options& options);
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // Empty once started, otherwise the system's reason.
    const std::string& Failure() const { return failure; }
    bool Running() const { return id > 0 && !status; }

    bool Signal(int number) const;
    // The wait status once the process ended, waiting up to `bound` for it
    // (a bound that only catches a hang); none while it still runs.
    std::optional<int> WaitForEnd(std::chrono::milliseconds bound);
    // The signal sent over and over, as fast as it goes, until the process
    // ends (or the bound passes): its wait status, and how many were sent.
    std::pair<std::optional<int>, std::uint32_t> SignalUntilEnd(int number, std::chrono::milliseconds bound);

    // Copies the program into the folder, alone and runnable by its owner,
    // as an installation holds it; the copy's path.
    static std::string CopyInto(const std::string& program, const std::string& folder);
    // The environment of this process with the given variables replaced.
    static std::vector<std::string> Environment(const std::vector<std::pair<std::string, std::string>>& replaced);

private:
    bool Reap(bool block);

    pid_t id = 0;
    int endHandle = -1;
    std::optional<int> status;
    std::string failure;
};

} // namespace corvellan::test
