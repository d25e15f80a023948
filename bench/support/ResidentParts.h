#pragma once

#include <string>

namespace corvellan::bench
{

// This process's resident memory in KiB, whole and by where it lies
// (/proc/self/smaps): the heap and other anonymous memory, anonymous
// executable memory (code the GL driver compiled: its shaders), the
// program's own file, the shared libraries, and the rest (stacks, shared
// memory).
struct ResidentParts
{
    double total = 0.0;
    double heap = 0.0;
    double code = 0.0;
    double binary = 0.0;
    double libraries = 0.0;
    double other = 0.0;

    static ResidentParts Read();
    // One line of the figures, and back.
    std::string Line() const;
    static ResidentParts Parse(const std::string& line);
};

} // namespace corvellan::bench
