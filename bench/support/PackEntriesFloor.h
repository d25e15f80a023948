#pragma once

#include "bench/support/BarePictures.h"
#include "bench/support/InstalledLongAgo.h"
#include "bench/support/PackDirectory.h"
#include "platform/win32/testing/CFileHooks.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace corvellan::bench
{

// The floor of a load from the data set's pack: the entries the load reads,
// each read out of the pack kept open (fseek and fread) and, when it is a
// picture, decoded the barest way (BarePictures.h). Which entries a load
// reads is found once, before the rounds: the pack's entries are laid out
// as loose files beside it, which the file manager prefers to the pack, one
// load runs while the opened files are noted, and the loose files go again.
class PackEntriesFloor
{
public:
    // root: the folder the load's file manager reads, holding data/pack0.pak.
    template <class Load>
    PackEntriesFloor(const std::string& givenRoot, Load&& load)
        : root(givenRoot), packPath(givenRoot + "/data/pack0.pak")
    {
        const std::vector<PackRecord> all = ReadPackDirectory(packPath);
        std::ifstream in(packPath, std::ios::binary);
        const std::string pack((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::set<std::string> laidOut;
        for (const PackRecord& record : all)
        {
            std::string path = record.name;
            std::replace(path.begin(), path.end(), '\\', '/');
            const std::filesystem::path file = root + "/" + path;
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << pack.substr(record.offset, record.size);
            laidOut.insert(path.substr(0, path.find('/', path.find('/') + 1)));
        }
        InstalledLongAgo(root);
        win32::testing::RecordOpenedPaths();
        load();
        const std::vector<std::string> opened = win32::testing::GetOpenedPaths();
        win32::testing::ResetFileHooks();
        for (const std::string& top : laidOut)
        {
            if (top != "data/pack0.pak")
                std::filesystem::remove_all(root + "/" + top);
        }
        InstalledLongAgo(root);

        for (const std::string& path : opened)
        {
            if (path.compare(0, root.size() + 1, root + "/") != 0)
                continue;
            std::string name = path.substr(root.size() + 1);
            std::replace(name.begin(), name.end(), '/', '\\');
            const auto found =
                std::find_if(all.begin(), all.end(), [&name](const PackRecord& record) { return record.name == name; });
            const bool seen = std::any_of(used.begin(), used.end(),
                                          [&name](const PackRecord& record) { return record.name == name; });
            if (found != all.end() && !seen)
                used.push_back(*found);
        }
        file = std::fopen(packPath.c_str(), "rb");
    }
    ~PackEntriesFloor()
    {
        if (file != nullptr)
            std::fclose(file);
    }
    PackEntriesFloor(const PackEntriesFloor&) = delete;
    PackEntriesFloor& operator=(const PackEntriesFloor&) = delete;

    std::int64_t Count() const { return static_cast<std::int64_t>(used.size()); }
    std::int64_t Pictures() const
    {
        return std::count_if(used.begin(), used.end(),
                             [](const PackRecord& record) { return KindOf(record.name) != PictureKind::None; });
    }

    // One round: the entries read and decoded; 0 when one could not be (a
    // load that fails answers -1, so the two never agree on a failure).
    // A floor whose load also reads other kinds of entry passes decodeOther
    // (name, bytes, size), which answers false when it could not.
    std::int64_t Run()
    {
        return Run([](const std::string&, const std::uint8_t*, std::size_t) { return true; });
    }
    template <class DecodeOther>
    std::int64_t Run(DecodeOther&& decodeOther)
    {
        return RunEntries([&](std::size_t index, const std::uint8_t* entry, std::size_t size) {
            const std::string& name = used[index].name;
            return DecodeByName(name, entry, size, pixels) >= 0 && decodeOther(name, entry, size);
        });
    }

    // One round that hands each entry as read, with its place in Entries(),
    // to take (index, bytes, size), which does all the decoding and answers
    // false when it could not.
    template <class Take>
    std::int64_t RunEntries(Take&& take)
    {
        if (file == nullptr)
            return 0;
        for (std::size_t index = 0; index < used.size(); ++index)
        {
            const PackRecord& record = used[index];
            bytes.resize(record.size);
            std::fseek(file, static_cast<long>(record.offset), SEEK_SET);
            if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
                !take(index, bytes.data(), bytes.size()))
                return 0;
        }
        return Count();
    }

    // The entries the load reads, in the order it first opens them.
    const std::vector<PackRecord>& Entries() const { return used; }

private:
    std::string root;
    std::string packPath;
    std::vector<PackRecord> used;
    std::FILE* file = nullptr;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> pixels;
};

} // namespace corvellan::bench
