/*
 * Finds this process's resident memory by scanning the kernel's per-process status file.
 */
#include "tests/support/common/ResidentMemory.h"

#include <fstream>
#include <string>

namespace corvellan::test
{

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // rfind at position 0 only matches lines that begin with the tag.
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

} // namespace corvellan::test
