#pragma once

#include "bench/support/BarePictures.h"
#include "platform/win32/testing/CFileHooks.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace corvellan::bench
{

// The floor of a load from loose files: the files one load opens (noted
// through the test hooks, once, before the rounds), each read whole with
// fopen and fread and, when it is a picture, decoded the barest way
// (BarePictures.h). Only files under folder count.
class OpenedFilesFloor
{
public:
    template <class Load>
    OpenedFilesFloor(const std::string& folder, Load&& load)
    {
        win32::testing::RecordOpenedPaths();
        load();
        for (const std::string& path : win32::testing::GetOpenedPaths())
        {
            const bool under = path.compare(0, folder.size(), folder) == 0;
            if (under && std::find(paths.begin(), paths.end(), path) == paths.end())
                paths.push_back(path);
        }
        win32::testing::ResetFileHooks();
    }

    std::int64_t Count() const { return static_cast<std::int64_t>(paths.size()); }

    // One round: the files read and decoded; 0 when one could not be (a load
    // that fails answers -1, so the two never agree on a failure).
    std::int64_t Run()
    {
        for (const std::string& path : paths)
        {
            std::FILE* file = std::fopen(path.c_str(), "rb");
            if (file == nullptr)
                return 0;
            std::fseek(file, 0, SEEK_END);
            bytes.resize(static_cast<std::size_t>(std::ftell(file)));
            std::fseek(file, 0, SEEK_SET);
            const bool read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
            std::fclose(file);
            if (!read || DecodeByName(path, bytes.data(), bytes.size(), pixels) < 0)
                return 0;
        }
        return Count();
    }

private:
    std::vector<std::string> paths;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> pixels;
};

} // namespace corvellan::bench
