#pragma once

#include <string>

namespace OrvaneEngine
{
class MessageManager;
} // namespace OrvaneEngine

namespace GameFramework
{

// A save killed before its commit leaves its temporary file beside the
// target; one whose target's name is not written again (a profile gets a
// new file name) would stay for ever. At start-up, before this copy saves
// anything, those of the player's files are cleared, except the ones that
// another running copy is writing.
class StaleTemporaries
{
public:
    // Removes from folder the temporaries of the saves of files matching
    // targetMask (a name, or '*' and '?' as in a file search) that no running
    // writer holds, and says each one removed in the log and on the standard
    // error stream. Anything else in the folder is left alone.
    static void Remove(OrvaneEngine::MessageManager& log, const std::string& folder, const std::string& targetMask);
};

} // namespace GameFramework
