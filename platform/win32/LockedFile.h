#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace win32
{

// A file that one running program writes at a time, such as a log that a
// second copy of the program must not empty under the first. The claim is
// an exclusive advisory lock (flock) on the file's open, which every copy
// takes before it empties the file; the system lets it go with the open, so
// a killed copy leaves nothing held. Its folder may hold what others put
// there: a link is never followed, a pipe never waited on, nothing but a
// regular file is written, and never one that another name shares (a hard
// link to a file elsewhere).
class LockedFile
{
public:
    enum class Claim
    {
        // Locked and emptied.
        Taken,
        // Another open holds the lock; the file was not touched.
        Held,
        // Not opened or not locked; GetFailure says why.
        Refused
    };

    LockedFile() = default;
    // Closes the stream and lets the lock go.
    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    // Opens the file at one of our path texts, creating it, takes the lock
    // and only then empties it, and opens the stream. A file that another
    // name shares is not emptied: its name here is removed, once the lock
    // is taken, and the file made anew. A file claimed before is let go
    // first.
    Claim Create(const std::string& path);
    // Whether the file taken by the last Create was made anew in the place
    // of one that another name shared.
    bool WasReplaced() const { return replaced; }
    // Opens a stream that appends to the file at path, without the lock and
    // without emptying it, refusing what Create refuses and a file that
    // another name shares, unless it is the one claimed. The lock, when
    // taken, stays while the stream comes and goes.
    bool OpenAppending(const std::string& path);
    // Closes the stream only (unbuffered: nothing is left to flush).
    void CloseStream();
    bool HasStream() const { return stream != nullptr; }

    // Writes every byte in one system write. False, with the system's
    // reason kept, when they did not all reach the file.
    bool Write(const char* data, std::size_t count);
    // Whether the file taken by Create has no name left: deleted, or its
    // folder was, so what is written to it is lost at exit.
    bool IsUnlinked() const;

    // The operating system's path of the last file opened or tried.
    const std::string& GetSystemPath() const { return systemPath; }
    // The system's text for the last step that failed ("Permission
    // denied"); empty while none did.
    const std::string& GetFailure() const { return failure; }

private:
    // Opens systemPath, creating it, and only anew when fresh; openError
    // keeps the open's own error.
    int OpenRegular(bool fresh, int& openError);
    bool AttachStream(int descriptor);
    void KeepFailure(int error);
    void Release();

    std::string systemPath;
    std::string failure;
    // The open that holds the lock, for the file's whole claim.
    int lockDescriptor = -1;
    bool replaced = false;
    std::FILE* stream = nullptr;
};

} // namespace win32
