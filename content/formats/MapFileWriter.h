#pragma once

#include "content/formats/VersionedFileWriter.h"
#include "game/data/MapFile.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvellan::content
{

// One marker of the stage map: a MapFile::Type and its world matrix,
// row-major.
struct MapFileElement
{
    std::uint32_t type = Mirabel::MapFile::TypePath;
    std::array<float, 16> matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct MapFileOptions
{
    // Written in place of the element count.
    std::optional<std::uint32_t> count;
    VersionedFileDamage header;
};

// Writes "map.gmf" as MapFile reads it: the versioned header, the element
// count, then MapFile::RecordSize bytes per element (type, then the 16
// floats), little-endian.
class MapFileWriter
{
public:
    static std::string Build(const std::vector<MapFileElement>& elements, const MapFileOptions& options = {});
    // Writes the file at path (an operating-system path) whole or not at
    // all, making its folders; false when it could not be written.
    static bool WriteTo(const std::string& path, const std::vector<MapFileElement>& elements,
                        const MapFileOptions& options = {});
    // A marker whose matrix places the unit box at (x, y), scaled by `scale`.
    static MapFileElement At(std::uint32_t type, float x, float y, float scale = 1.0f);
};

} // namespace corvellan::content
