#include "tests/support/fuzz/FuzzWorkspace.h"

#include "tests/support/common/FileBytes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace corvellan::test
{

FuzzWorkspace::FuzzWorkspace() = default;

std::string FuzzWorkspace::RootBase()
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

void FuzzWorkspace::Put(const std::string& relative, const std::uint8_t* data, std::size_t size) const
{
    if (!WriteFileBytes(root.Join(relative), std::string(reinterpret_cast<const char*>(data), size)))
        std::abort();
}

} // namespace corvellan::test
