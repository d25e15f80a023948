/*
 * Moves a file its reader refused out of the way. The reason is logged for any existing file, and
 * a file on disk is renamed to the first free name among path.damaged, path.damaged2 and so on up
 * to path.damaged100.
 */
#include "framework/DamagedFile.h"

#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringFunctions.h"

namespace GameFramework
{

std::string DamagedFile::SetAside(const OrvaneEngine::FileManager& files, OrvaneEngine::MessageManager& log,
                                  const std::string& path, const std::string& reason)
{
    if (!files.Exists(path))
        return {};
    log.Error(reason);
    // A packed file is read-only: it stays in its pack.
    if (!OrvaneEngine::FileManager::ExistsOnDisk(path))
        return {};
    for (unsigned copy = 1; copy <= MostCopies; ++copy)
    {
        const std::string aside = path + ".damaged" + (copy > 1 ? OrvaneEngine::UIntToString(copy, 0) : "");
        if (OrvaneEngine::FileManager::ExistsOnDisk(aside))
            continue;
        // A failed rename ends the search at once; later names are not tried.
        if (!OrvaneEngine::FileManager::MoveOnDisk(path, aside))
            break;
        log.Error("\"" + path + "\" is kept as \"" + aside + "\"");
        return aside;
    }
    log.Error("\"" + path + "\" could not be kept aside and will be replaced");
    return {};
}

} // namespace GameFramework
