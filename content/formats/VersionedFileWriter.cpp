/*
 * Assembles the 13-byte header in front of a body: the size, the magic and the version. Each
 * damage field that is set replaces the matching header value, and WriteTo writes the result
 * atomically.
 */
#include "content/formats/VersionedFileWriter.h"

#include "content/formats/AtomicWrite.h"
#include "content/formats/LittleEndian.h"

namespace corvellan::content
{
namespace
{

constexpr std::size_t HeaderSize = 13;
constexpr std::size_t MagicSize = 5;

} // namespace

std::string VersionedFileWriter::Build(std::string_view magic, std::uint32_t version, const std::string& body,
                                       const VersionedFileDamage& damage)
{
    std::string bytes;
    bytes.reserve(HeaderSize + body.size());
    // The size counts the header too, so a 20-byte body gives 33.
    AppendLittle32(bytes, damage.sizeField.value_or(static_cast<std::uint32_t>(HeaderSize + body.size())));
    std::string magicBytes = damage.magic ? *damage.magic : std::string(magic);
    // Cutting or padding the magic to five characters keeps the body starting at offset 13
    // whatever the override holds.
    magicBytes.resize(MagicSize, '\0');
    bytes += magicBytes;
    AppendLittle32(bytes, damage.version.value_or(version));
    bytes += body;
    return bytes;
}

bool VersionedFileWriter::WriteTo(const std::string& path, std::string_view magic, std::uint32_t version,
                                  const std::string& body, const VersionedFileDamage& damage)
{
    return WriteFileAtomically(path, Build(magic, version, body, damage));
}

} // namespace corvellan::content
