/*
 * Makes a uniquely named folder with mkdtemp and removes it, with its contents, when the object
 * ends.
 */
#include "tests/support/common/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace corvellan::test
{

TempFolder::TempFolder(const std::string& prefix) : TempFolder(prefix, "")
{
}

TempFolder::TempFolder(const std::string& prefix, const std::string& base)
{
    const char* system = std::getenv("TMPDIR");
    // A non-empty base wins, then a non-empty TMPDIR, then /tmp; prefix "x" with neither gives the
    // pattern /tmp/x-XXXXXX.
    const std::string under = !base.empty() ? base : system && *system ? system : "/tmp";
    std::string pattern = under + "/" + prefix + "-XXXXXX";
    // mkdtemp rewrites the Xs in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw std::runtime_error("mkdtemp failed for " + pattern);
    path = buffer.data();
}

TempFolder::~TempFolder()
{
    // Errors are discarded so that the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string TempFolder::Join(const std::string& relative) const
{
    return path + "/" + relative;
}

} // namespace corvellan::test
