#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace win32
{

// A file that replaces its target whole or not at all. The bytes go to
// "<target>.tmp" in the target's folder (so the final rename stays on one
// file system); Commit moves that over the target only once every byte is
// on the disk. The temporary is always created anew, never opened: a
// regular leftover from a crash is removed by the next write of the same
// target, and anything else found at its name (a link, a folder, a pipe)
// fails the write rather than be followed, filled or waited on.
// RemoveLeftovers clears the leftovers no write will come back to.
class AtomicFile
{
public:
    // Creates the temporary file for writing; IsOpen tells whether it worked.
    explicit AtomicFile(const std::string& target);
    // Discards what was not committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    static std::string TemporaryName(const std::string& target);

    bool IsOpen() const { return stream != nullptr; }
    // The stream to write the contents to, for the file's whole life.
    std::FILE* GetStream() const { return stream; }
    // Writes to the stream; a short write keeps the system's reason.
    std::size_t Write(const void* data, std::size_t count);

    // Flushes, syncs, closes and renames over the target. On any failure the
    // temporary file is removed, the target keeps its old contents and the
    // result is false.
    bool Commit();
    // Closes and removes the temporary file; the target is untouched.
    void Discard();

    // The system's text for the first step that failed (creating, a write
    // through Write, or a step of Commit), such as "No space left on
    // device", or what stood at the temporary's name; empty while none did.
    const std::string& GetFailure() const { return failure; }

    // Removes the temporaries that writes of targets matching targetMask
    // (a name, or '*' and '?' as in a file search, without regard to case,
    // as paths are resolved) left in folder when they were cut off before
    // their commit. Only regular files are touched, not what links point to.
    // Answers the system paths removed.
    static std::vector<std::string> RemoveLeftovers(const std::string& folder, const std::string& targetMask);

private:
    // Clears the way for the temporary at its system path; false, with the
    // failure kept, when something else stands there.
    bool RemoveStaleTemporary(const std::string& path);
    void KeepFailure();

    std::string target;
    // The system path of the temporary created.
    std::string temporary;
    std::FILE* stream = nullptr;
    std::string failure;
};

} // namespace win32
