#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace corvellan::bench
{

// One entry of a pack as its directory records it.
struct PackRecord
{
    std::string name;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

// The directory of a pack file, read the plain way (the floors' own reader:
// the header's count at 13, the names each after a length byte, then an
// offset and a size for each), in the directory's order; empty when the file
// cannot be read or ends early.
inline std::vector<PackRecord> ReadPackDirectory(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto u32 = [&bytes](std::size_t at) {
        return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
               (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
    };
    if (bytes.size() < 17)
        return {};
    std::vector<PackRecord> records(u32(13));
    std::size_t at = 17;
    for (PackRecord& record : records)
    {
        if (at >= bytes.size() || bytes.size() - at - 1 < bytes[at])
            return {};
        record.name.assign(reinterpret_cast<const char*>(bytes.data()) + at + 1, bytes[at]);
        at += 1 + bytes[at];
    }
    for (PackRecord& record : records)
    {
        if (bytes.size() - at < 8)
            return {};
        record.offset = u32(at);
        record.size = u32(at + 4);
        at += 8;
    }
    return records;
}

} // namespace corvellan::bench
