/*
 * Reads the stage map's markers from their versioned binary file and numbers each by the stage it
 * belongs to and its place in that stage. Opening checks the versioned header; the element count
 * is then checked against the file size before any element is allocated.
 */
#include "game/data/MapFile.h"

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "framework/VersionedFile.h"

namespace Mirabel
{

using namespace OrvaneEngine;

std::vector<MapFile::Element> MapFile::Read(FileManager* files, const std::string& path, std::uint32_t& stageCount)
{
    GameFramework::VersionedFile versioned(files, Magic, Version);
    versioned.OpenToRead(path);
    FileBinary* file = versioned.GetFile();
    std::uint32_t count = 0;
    file->ReadUInt32(count);
    // The count decides an allocation: the bytes present must hold that many
    // elements. Bytes after them are never read.
    const std::uint64_t needed = FirstRecord + static_cast<std::uint64_t>(count) * RecordSize;
    // A count of 3 needs FirstRecord + 204 bytes; the 64-bit sum keeps a huge count from wrapping
    // past this check.
    if (needed > file->GetSize())
        throw FileError("Map file is broken");

    std::vector<Element> elements(count);
    std::uint32_t stage = 0;
    std::uint32_t index = 0;
    for (Element& element : elements)
    {
        file->ReadUInt32(element.type);
        file->Read(element.matrix.m, sizeof(element.matrix.m));
        // Markers before the first check point get stage 0; a check point becomes index 0 of the
        // stage it opens.
        if (element.type == TypeCheckPoint)
        {
            ++stage;
            index = 0;
        }
        element.stage = stage;
        element.index = index++;
    }
    // The count is the number of check points, so stage-0 markers do not add to it.
    stageCount = stage;
    return elements;
}

} // namespace Mirabel
