/*
 * Owns a private temporary folder where pack data is staged before packing. The constructor makes
 * the folder with mkdtemp. Write puts each data name's bytes under it and refuses a name that
 * collides with an earlier one once normalized. CheckNames later reads the folder itself, so it
 * also sees files that reached the folder through Path() and not through Write. The destructor
 * removes the folder and everything in it.
 */
#include "content/dataset/common/DataStaging.h"

#include "content/formats/PackWriter.h"
#include "platform/win32/CFile.h"
#include "platform/win32/Folders.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <vector>

#include <stdlib.h>

namespace corvellan::content
{

namespace
{

// Limit in bytes on a normalized pack name; CheckNames enforces it.
constexpr std::size_t LongestName = 255;

// The staging folder is fresh, private to this run and removed with it, so a
// staged file needs neither a temporary name nor to reach the disk: only the
// finished pack is written safely. A failed write fails the whole run.
bool WriteStagedFile(const std::string& path, const std::string& bytes)
{
    if (!win32::CreateParentFolders(path))
        return false;
    std::FILE* file = win32::fopen(path, "wb");
    if (file == nullptr)
        return false;
    // A short write is remembered, but the file is still closed before returning, so the handle is
    // released on failure too.
    const bool written = win32::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return win32::fclose(file) == 0 && written;
}

} // namespace

DataStaging::DataStaging()
{
    // An unset or empty TMPDIR falls back to /tmp, so the pattern never starts at the root.
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern =
        std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") + "/corvellan-staging-XXXXXX";
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable, NUL-terminated
    // buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error(pattern + ": cannot make the staging folder");
    // Set only after the folder exists, so path always names a folder this run made.
    path = buffer.data();
}

DataStaging::~DataStaging()
{
    std::error_code error;
    // The error_code overload reports failure instead of throwing, so a folder that cannot be
    // fully removed never throws out of the destructor.
    std::filesystem::remove_all(path, error);
}

std::string DataStaging::PathOf(const std::string& dataName) const
{
    std::string relative = dataName;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return path + "/" + relative;
}

void DataStaging::Write(const std::string& dataName, const std::string& bytes)
{
    // The normalized name is recorded before the file is written. The first data name to claim it
    // keeps it, and a later one is reported with both names.
    const auto [found, added] = staged.emplace(PackWriter::NormalizeName(dataName), dataName);
    if (!added)
        throw std::runtime_error(dataName + ": the same pack name as " + found->second);
    if (!WriteStagedFile(PathOf(dataName), bytes))
        throw std::runtime_error(dataName + ": cannot be written to " + PathOf(dataName));
}

void DataStaging::CheckNames() const
{
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    // Keeps only regular files, named relative to the staging folder with '/' separators.
    for (const auto& item : fs::recursive_directory_iterator(path))
    {
        if (item.is_regular_file())
            names.push_back(fs::relative(item.path(), path).generic_string());
    }
    // Sorted so that, when two names collide, the error names the same pair in the same order
    // whatever order the directory walk gave.
    std::sort(names.begin(), names.end());
    std::map<std::string, std::string> normalized;
    for (const std::string& name : names)
    {
        const std::string packed = PackWriter::NormalizeName(name);
        if (packed.size() > LongestName)
            throw std::runtime_error(packed + ": the name is longer than " + std::to_string(LongestName) + " bytes");
        const auto [found, added] = normalized.emplace(packed, name);
        if (!added)
            throw std::runtime_error(name + ": the same pack name as " + found->second);
    }
    // The case check runs only after every name has passed the length and collision checks.
    for (const std::string& name : names)
    {
        if (std::any_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
            throw std::runtime_error(name + ": data names are lower-case");
    }
}

} // namespace corvellan::content
