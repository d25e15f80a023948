/*
 * Writes the title count as decimal text followed by CR LF, so 3 becomes "3\r\n" and a negative
 * count keeps its minus sign.
 */
#include "content/formats/TitleListWriter.h"

#include "content/formats/AtomicWrite.h"

namespace corvellan::content
{

std::string TitleListWriter::Build(std::int64_t count)
{
    return std::to_string(count) + "\r\n";
}

bool TitleListWriter::WriteTo(const std::string& path, std::int64_t count)
{
    return WriteFileAtomically(path, Build(count));
}

} // namespace corvellan::content
