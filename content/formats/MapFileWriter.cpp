/*
 * Serializes stage map markers into a body holding a count and fixed-size records. It then wraps
 * the body in the versioned header through VersionedFileWriter::Build, using MapFile's magic and
 * version.
 */
#include "content/formats/MapFileWriter.h"

#include "content/formats/AtomicWrite.h"
#include "content/formats/LittleEndian.h"

namespace corvellan::content
{

// The build stops here if the type and the 16 floats no longer add up to the reader's record size.
static_assert(sizeof(MapFileElement::type) + sizeof(MapFileElement::matrix) == Mirabel::MapFile::RecordSize,
              "an element is written as the reader's record");

std::string MapFileWriter::Build(const std::vector<MapFileElement>& elements, const MapFileOptions& options)
{
    std::string body;
    // The count can be overridden to differ from the number of records actually written.
    AppendLittle32(body, options.count.value_or(static_cast<std::uint32_t>(elements.size())));
    for (const MapFileElement& element : elements)
    {
        AppendLittle32(body, element.type);
        for (float value : element.matrix)
            AppendFloat(body, value);
    }
    return VersionedFileWriter::Build(Mirabel::MapFile::Magic, Mirabel::MapFile::Version, body, options.header);
}

bool MapFileWriter::WriteTo(const std::string& path, const std::vector<MapFileElement>& elements,
                            const MapFileOptions& options)
{
    return WriteFileAtomically(path, Build(elements, options));
}

MapFileElement MapFileWriter::At(std::uint32_t type, float x, float y, float scale)
{
    MapFileElement element;
    element.type = type;
    // Row-major, so x and y sit at indices 3 and 7 in the fourth column, with scale on the first
    // two diagonal entries.
    element.matrix = {scale, 0, 0, x, 0, scale, 0, y, 0, 0, 1, 0, 0, 0, 0, 1};
    return element;
}

} // namespace corvellan::content
