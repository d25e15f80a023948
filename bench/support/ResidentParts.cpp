/*
 * Sums the Rss lines of /proc/self/smaps into a total and into one of five parts, picked from the
 * header of the mapping each line follows. Line writes the six figures space-separated, rounded to
 * whole KiB, and Parse reads them back in the same order.
 */
#include "bench/support/ResidentParts.h"

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

namespace corvellan::bench
{

namespace
{

// The order must match the part array in Read, which is indexed by these values.
enum class Where
{
    Heap,
    Code,
    Binary,
    Library,
    Other
};

Where MappingPlace(const std::string& perms, const std::string& path, const std::string& program)
{
    // No path, [heap] or an [anon…] name means anonymous memory: executable counts as Code,
    // anything else as Heap.
    if (path.empty() || path == "[heap]" || path.rfind("[anon", 0) == 0)
        return perms.find('x') != std::string::npos ? Where::Code : Where::Heap;
    if (path == program)
        return Where::Binary;
    if (path[0] == '/' && path.rfind("/memfd:", 0) != 0 && path.rfind("/dev/", 0) != 0 && path.rfind("/SYSV", 0) != 0)
        return Where::Library;
    return Where::Other;
}

} // namespace

ResidentParts ResidentParts::Read()
{
    std::error_code error;
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
    ResidentParts parts;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    // Carried from each header to the field lines below it; an Rss line before any header counts
    // as Other.
    Where where = Where::Other;
    while (std::getline(smaps, line))
    {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first.empty())
            continue;
        // A header starts with the address range, which has no trailing colon; field names like
        // "Rss:" end with one.
        if (first.back() != ':')
        {
            // A mapping's header: range, permissions, offset, device, inode, path.
            std::string perms;
            std::string skip;
            std::string path;
            words >> perms >> skip >> skip >> skip;
            // Reads the rest of the line, so a path with spaces stays whole.
            std::getline(words >> std::ws, path);
            where = MappingPlace(perms, path, program);
            continue;
        }
        if (first != "Rss:")
            continue;
        double kib = 0.0;
        words >> kib;
        parts.total += kib;
        double* const part[] = {&parts.heap, &parts.code, &parts.binary, &parts.libraries, &parts.other};
        *part[static_cast<int>(where)] += kib;
    }
    return parts;
}

std::string ResidentParts::Line() const
{
    std::ostringstream line;
    // With fixed and precision 0, a figure such as 12.6 is written as 13.
    line << std::fixed << std::setprecision(0) << total << ' ' << heap << ' ' << code << ' ' << binary << ' '
         << libraries << ' ' << other;
    return line.str();
}

ResidentParts ResidentParts::Parse(const std::string& line)
{
    ResidentParts parts;
    std::istringstream words(line);
    words >> parts.total >> parts.heap >> parts.code >> parts.binary >> parts.libraries >> parts.other;
    return parts;
}

} // namespace corvellan::bench
