#include "framework/StaleTemporaries.h"

#include "engine/core/MessageManager.h"
#include "platform/win32/AtomicFile.h"

namespace GameFramework
{

void StaleTemporaries::Remove(OrvaneEngine::MessageManager& log, const std::string& folder,
                              const std::string& targetMask)
{
    // A name is whatever was found in the folder: a planted one must not add
    // markup to the page.
    for (const std::string& path : win32::AtomicFile::RemoveLeftovers(folder, targetMask))
    {
        static const std::string why = "\", left by a save that never finished";
        // Said where every other trouble of a save is, too.
        log.Tell("Removed \"" + path + why);
        log.Message("Removed \"" + OrvaneEngine::MessageManager::EscapeHtml(path) + why);
    }
}

} // namespace GameFramework
