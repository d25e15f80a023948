/*
 * Joins folder, target and name with '/' and writes the bytes atomically, one seed file per call.
 */
#include "content/formats/SeedFile.h"

#include "content/formats/AtomicWrite.h"

namespace corvellan::content
{

bool WriteSeed(const std::string& folder, const std::string& target, const std::string& name, const std::string& bytes)
{
    return WriteFileAtomically(folder + "/" + target + "/" + name, bytes);
}

} // namespace corvellan::content
