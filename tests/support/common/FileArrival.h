#pragma once

#include <chrono>
#include <string>

namespace corvellan::test
{

// The moment a file appears in a folder that exists already, watched from
// the object's making: a sign that a program run as a process of its own got
// that far (its log page made: its entry has run).
class FileArrival
{
public:
    FileArrival(const std::string& folder, const std::string& name);
    ~FileArrival();
    FileArrival(const FileArrival&) = delete;
    FileArrival& operator=(const FileArrival&) = delete;

    // Waits, without polling, until the file is there, or `bound` passes (a
    // bound that only catches a hang). Answers whether it is there.
    bool Wait(std::chrono::milliseconds bound);

private:
    bool Present() const;

    std::string folder;
    std::string name;
    int watch = -1;
};

} // namespace corvellan::test
