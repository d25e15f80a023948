/*
 * Writes one well-formed "versioned_file" seed per entry of VersionedFileFormats, each named after
 * its magic and sharing one 20-byte body. Two damaged files in the first format follow: one cut to
 * its first 10 bytes, and one built with a VersionedFileDamage argument. All writes run even after
 * a failure.
 */
#include "content/formats/VersionedFileFormats.h"
#include "content/formats/VersionedFileWriter.h"
#include "content/seeds/FuzzSeeds.h"

namespace corvellan::content
{

bool WriteVersionedFileSeeds(const std::string& folder)
{
    const std::string target = "versioned_file";
    const std::string body = "body of twenty bytes";
    bool written = true;
    for (const VersionedFileFormat& format : VersionedFileFormats)
        written = WriteSeed(folder, target, std::string(format.magic) + ".dat",
                            VersionedFileWriter::Build(format.magic, format.version, body)) &&
                  written;
    // The damaged two in the first format; the header is the same in all.
    const VersionedFileFormat& first = VersionedFileFormats.front();
    const std::string whole = VersionedFileWriter::Build(first.magic, first.version, body);
    written = WriteSeed(folder, target, "cut_short.dat", whole.substr(0, 10)) && written;
    // The damage's first field is 34; its other two are left empty.
    written =
        WriteSeed(folder, target, "wrong_size.dat",
                  VersionedFileWriter::Build(first.magic, first.version, body, VersionedFileDamage{34, {}, {}})) &&
        written;
    return written;
}

} // namespace corvellan::content
