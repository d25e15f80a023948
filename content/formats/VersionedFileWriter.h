#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvellan::content
{

// Departures from a sound header, for readers that must reject damaged files.
struct VersionedFileDamage
{
    std::optional<std::uint32_t> sizeField;
    // Written in place of the magic (cut or padded with zeros to five).
    std::optional<std::string> magic;
    std::optional<std::uint32_t> version;
};

// Builds a data file: total size (u32), five magic characters, version (u32),
// little-endian, then the body as given.
class VersionedFileWriter
{
public:
    static std::string Build(std::string_view magic, std::uint32_t version, const std::string& body,
                             const VersionedFileDamage& damage = {});
    // Writes the file to path (an operating-system path), making its folders,
    // whole or not at all; false when it could not be written.
    static bool WriteTo(const std::string& path, std::string_view magic, std::uint32_t version, const std::string& body,
                        const VersionedFileDamage& damage = {});
};

} // namespace corvellan::content
