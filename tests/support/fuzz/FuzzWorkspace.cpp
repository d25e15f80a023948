/*
 * Places the workspace root in the process's folder and writes fuzz inputs into it, aborting when
 * a write fails.
 */
#include "tests/support/fuzz/FuzzWorkspace.h"

#include "tests/support/common/FileBytes.h"
#include "tests/support/fuzz/FuzzProcessFolder.h"

#include <cstdlib>

namespace corvellan::test
{

FuzzWorkspace::FuzzWorkspace() = default;

std::string FuzzWorkspace::RootBase()
{
    return FuzzProcessFolder::Path();
}

void FuzzWorkspace::Put(const std::string& relative, const std::uint8_t* data, std::size_t size) const
{
    if (!WriteFileBytes(root.Join(relative), std::string(reinterpret_cast<const char*>(data), size)))
        std::abort();
}

} // namespace corvellan::test
