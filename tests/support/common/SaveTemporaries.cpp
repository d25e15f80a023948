/*
 * Lists the files beside a path that the atomic-file writer's naming rule counts as temporaries of
 * that path.
 */
#include "tests/support/common/SaveTemporaries.h"

#include "platform/win32/AtomicFile.h"

#include <filesystem>
#include <system_error>

namespace corvellan::test
{

std::vector<std::string> TemporariesBeside(const std::string& path)
{
    namespace fs = std::filesystem;
    const fs::path file(path);
    std::vector<std::string> names;
    std::error_code error;
    // An unopenable folder or an error mid-listing ends the loop quietly, returning whatever names
    // were gathered so far.
    for (fs::directory_iterator entry(file.parent_path(), error), end; !error && entry != end; entry.increment(error))
    {
        const std::string name = entry->path().filename().string();
        if (win32::AtomicFile::IsTemporaryName(name, file.filename().string()))
            names.push_back(name);
    }
    return names;
}

} // namespace corvellan::test
