/*
 * Writes the map_file seed corpus. The base map has six markers: a start, path points, a check
 * point and a finish, at steadily rising coordinates. The other seeds are an empty map, a map that
 * begins with a check point, one whose element count claims 0x10000000, one missing its last 30
 * bytes, and one whose version is one above MapFile::Version.
 */
#include "content/formats/MapFileWriter.h"
#include "content/seeds/FuzzSeeds.h"
#include "game/data/MapFile.h"

#include <vector>

namespace corvellan::content
{

bool WriteMapFileSeeds(const std::string& folder)
{
    const std::string target = "map_file";
    using Mirabel::MapFile;
    const std::vector<MapFileElement> path{
        MapFileWriter::At(MapFile::TypeStart, 100, 100), MapFileWriter::At(MapFile::TypePath, 140, 110),
        MapFileWriter::At(MapFile::TypePath, 180, 120),  MapFileWriter::At(MapFile::TypeCheckPoint, 220, 130),
        MapFileWriter::At(MapFile::TypePath, 260, 140),  MapFileWriter::At(MapFile::TypeFinish, 300, 150),
    };
    const std::string map = MapFileWriter::Build(path);
    bool written = WriteSeed(folder, target, "six.gmf", map);
    written = WriteSeed(folder, target, "empty.gmf", MapFileWriter::Build({})) && written;
    written = WriteSeed(folder, target, "check_point_first.gmf",
                        MapFileWriter::Build({MapFileWriter::At(MapFile::TypeCheckPoint, 0, 0),
                                              MapFileWriter::At(MapFile::TypeFinish, 10, 0)})) &&
              written;
    written =
        WriteSeed(folder, target, "count_too_large.gmf", MapFileWriter::Build(path, {0x10000000u, {}})) && written;
    // Drops the last 30 bytes, so the file ends before the content its header describes.
    written = WriteSeed(folder, target, "cut_short.gmf", map.substr(0, map.size() - 30)) && written;
    written = WriteSeed(folder, target, "version_101.gmf",
                        MapFileWriter::Build(path, {std::nullopt, {{}, {}, MapFile::Version + 1}})) &&
              written;
    return written;
}

} // namespace corvellan::content
