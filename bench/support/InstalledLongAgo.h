#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace corvellan::bench
{

// Sets the times of a folder and of every folder under it an hour back: the
// game's data is installed long before it runs, and a folder changed a
// moment ago is listed afresh at every look until its time lies clearly in
// the past, which no installed game sees.
inline void InstalledLongAgo(const std::string& folder)
{
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        if (entry.is_directory())
            std::filesystem::last_write_time(entry.path(), past);
    }
    std::filesystem::last_write_time(folder, past);
}

} // namespace corvellan::bench
