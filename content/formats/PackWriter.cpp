/*
 * Collects named byte blobs and lays them out as an "OVPAK" pack, optionally with chosen header or
 * record fields replaced from a PackDamage. Add, AddVerbatim and AddFolder only append to entries;
 * Build works out every offset from the entries in the order they were added.
 */
#include "content/formats/PackWriter.h"

#include "content/formats/AtomicWrite.h"
#include "content/formats/LittleEndian.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace corvellan::content
{
namespace
{

} // namespace

// Example: "/Sounds//Hit.WAV" becomes "sounds\hit.wav": the leading '/' is dropped because nothing
// precedes it, and the second '/' because a '\' already ends the name. A trailing separator is
// kept.
std::string PackWriter::NormalizeName(const std::string& name)
{
    std::string normalized;
    for (char c : name)
    {
        if (c == '/' || c == '\\')
        {
            if (!normalized.empty() && normalized.back() != '\\')
                normalized.push_back('\\');
            continue;
        }
        normalized.push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return normalized;
}

void PackWriter::Add(const std::string& name, const std::string& bytes)
{
    AddVerbatim(NormalizeName(name), bytes);
}

void PackWriter::AddVerbatim(const std::string& name, const std::string& bytes)
{
    // The name's length is stored in a single byte ahead of it in Build, so 255 is the largest
    // that fits.
    if (name.size() > 255)
        throw std::invalid_argument("pack entry name longer than 255 bytes: " + name);
    entries.push_back({name, bytes});
}

void PackWriter::AddFolder(const std::string& folder, const std::string& skipped)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // Both sides are made canonical so that different spellings of the same file still match;
    // resolution errors go into error and are not reported.
    const fs::path skip = skipped.empty() ? fs::path() : fs::weakly_canonical(skipped, error);
    std::vector<std::pair<std::string, fs::path>> files;
    for (const auto& item : fs::recursive_directory_iterator(folder))
    {
        if (!item.is_regular_file())
            continue;
        if (!skip.empty() && fs::weakly_canonical(item.path(), error) == skip)
            continue;
        files.emplace_back(NormalizeName(fs::relative(item.path(), folder).generic_string()), item.path());
    }
    // Sorting by normalized name makes the pack's order independent of the order the directory
    // walk returns.
    std::sort(files.begin(), files.end());
    for (const auto& [name, path] : files)
    {
        std::ifstream in(path, std::ios::binary);
        // Files before the unreadable one have already been added when this throws.
        if (!in)
            throw std::runtime_error("cannot read " + path.string());
        Add(name, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

std::string PackWriter::Build(const PackDamage& damage) const
{
    std::string pack;
    AppendLittle32(pack, 0); // the size, once it is known
    std::string magic = damage.magic.value_or("OVPAK");
    magic.resize(5, '\0');
    pack += magic;
    AppendLittle32(pack, damage.version.value_or(100));
    AppendLittle32(pack, damage.count.value_or(static_cast<std::uint32_t>(entries.size())));
    for (const Entry& entry : entries)
    {
        pack.push_back(static_cast<char>(entry.name.size()));
        pack += entry.name;
    }
    // The data starts after the names and one 8-byte record per entry. Example: one entry "a" of 3
    // bytes gives a 17-byte header, 2 name bytes and 8 record bytes, so its offset is 27 and the
    // pack is 30 bytes.
    std::size_t offset = pack.size() + 8 * entries.size();
    for (std::size_t index = 0; index < entries.size(); ++index)
    {
        const auto offsetOverride = damage.recordOffsets.find(index);
        const auto sizeOverride = damage.recordSizes.find(index);
        AppendLittle32(pack, offsetOverride != damage.recordOffsets.end() ? offsetOverride->second
                                                                          : static_cast<std::uint32_t>(offset));
        AppendLittle32(pack, sizeOverride != damage.recordSizes.end()
                                 ? sizeOverride->second
                                 : static_cast<std::uint32_t>(entries[index].bytes.size()));
        // Advances by the real size even when a size override was written, so later records still
        // point at their true data.
        offset += entries[index].bytes.size();
    }
    for (const Entry& entry : entries)
        pack += entry.bytes;
    // Set last, once every byte is in place; by default it counts the size field itself.
    SetLittle32(pack, 0, damage.sizeField.value_or(static_cast<std::uint32_t>(pack.size())));
    return pack;
}

bool PackWriter::WriteTo(const std::string& path, const PackDamage& damage) const
{
    return WriteFileAtomically(path, Build(damage));
}

} // namespace corvellan::content
