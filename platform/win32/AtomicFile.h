#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace win32
{

// A file that replaces its target whole or not at all, whatever another
// running copy of the program does to the same target. The bytes go to a
// temporary of this writer's own in the target's folder (so the final rename
// stays on one file system), "<target>.<process id>.<8 hex digits>.tmp",
// created only where no entry of that name exists (no link is followed, no
// pipe waited on, nothing of anyone else's filled; a name found taken is
// passed over for another) and locked (flock) from its creation until it
// has been renamed: Commit moves exactly that file over the target, once
// every byte is on the disk. Two copies saving the same target each commit
// a whole file, and the later commit is what stays.
// RemoveLeftovers clears the temporaries no write will come back to.
class AtomicFile
{
public:
    // Creates the temporary file for writing; IsOpen tells whether it worked.
    explicit AtomicFile(const std::string& target);
    // Discards what was not committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Whether name (a file name, without its folder) is that of a temporary
    // of a write of a target matching targetMask (a name, or '*' and '?' as
    // in a file search, without regard to case): this writer's form, or the
    // "<target>.tmp" of the versions that wrote every save through one name.
    static bool IsTemporaryName(const std::string& name, const std::string& targetMask);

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
    // device"; empty while none did.
    const std::string& GetFailure() const { return failure; }

    // Removes the temporaries that writes of targets matching targetMask
    // left in folder when they were cut off before their commit: regular
    // files only (not what links point to), and only those no running writer
    // holds, told by the lock and, for a writer of another process that may
    // not have locked its file yet, by whether that process still runs.
    // Meant for start-up, before this process writes anything: its own
    // writers are told by their lock alone. Answers the system paths removed.
    static std::vector<std::string> RemoveLeftovers(const std::string& folder, const std::string& targetMask);

private:
    // Creates and locks a temporary under a name of its own; false, with the
    // failure kept, when none could be made.
    bool CreateTemporary(const std::string& targetPath);
    // Locks the temporary just created; false when it is no longer this
    // writer's to commit (a sweep took it before the lock).
    bool HoldTemporary();
    void Release();
    void KeepFailure();

    std::string target;
    // The system path of the temporary created.
    std::string temporary;
    std::FILE* stream = nullptr;
    // An open of the temporary of its own, which keeps the lock from the
    // creation until after the rename, past the stream's close.
    int lockDescriptor = -1;
    std::string failure;
};

} // namespace win32
