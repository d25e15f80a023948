#pragma once

#include <string>

namespace OrvaneEngine
{
class FileManager;
class MessageManager;
} // namespace OrvaneEngine

namespace GameFramework
{

// A player's file that its reader refused is about to be replaced by a fresh
// one: the reader's reason goes to the log and the refused bytes are kept
// beside it, so that nothing of the player's is lost without trace.
class DamagedFile
{
public:
    // Keeps at most this many refused copies of one file.
    static constexpr unsigned MostCopies = 100;

    // Nothing happens when there is no file at path (a first start). Else
    // the reason is logged and a file on disk renamed to path + ".damaged"
    // (or ".damaged2" and upwards when that name is taken); the new name is
    // returned, empty when the file stayed where it was.
    static std::string SetAside(const OrvaneEngine::FileManager& files, OrvaneEngine::MessageManager& log,
                                const std::string& path, const std::string& reason);
};

} // namespace GameFramework
