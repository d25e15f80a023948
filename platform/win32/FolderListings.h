#pragma once

#include "platform/win32/FolderChanges.h"

#include <sys/types.h>

#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace win32
{

// Folder listings kept between lookups, so that a name that is not on disk
// (every name the packs serve) or is written in another case costs one
// system call rather than a scan of its folder. A listing of a folder the
// kernel watches (FolderChanges: the folder and every level above it) is used
// again until a change is noted, at the cost of one look at the notes, which
// are made by the change itself. Any other listing costs a stat of its
// folder and is used again only while the folder is the same one (device
// and inode) with the same modification time, and only when it was read
// clearly after that time: a change made within the same timestamp tick as
// the one before it leaves the time as it was, so a listing read in that
// tick is read afresh every time.
// Safe to use from several threads.
class FolderListings
{
public:
    static FolderListings& Shared();

    struct Match
    {
        // False when folder is not a folder that can be listed.
        bool folderListed = false;
        // Empty when the folder holds no such entry.
        std::string name;
        // A file or folder rather than a link or an entry of unknown kind:
        // being listed, it exists.
        bool plain = false;
    };

    // True when a listing of folder is kept; asks the disk nothing.
    bool IsKept(std::string_view folder) const;
    // The entry of folder named name: name itself when present, else the
    // entry equal to it without regard to ASCII case (of several, the
    // smallest in byte order).
    Match Find(const std::string& folder, std::string_view name);
    void Clear();

private:
    // Lets the maps be asked with a view, without a string made for it.
    struct Hash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    struct Listing
    {
        dev_t device = 0;
        ino_t inode = 0;
        timespec modified{};
        bool trusted = false;
        // Kept current by the kernel's notes: no stat is needed.
        bool watched = false;
        // Name to whether the entry is plain.
        std::unordered_map<std::string, bool, Hash, std::equal_to<>> names;
        // Lower-cased name to the smallest entry with that lower case.
        std::unordered_map<std::string, std::string, Hash, std::equal_to<>> byLowerCase;
    };

    // The folder's listing as it is now, read again when needed; null when
    // the folder cannot be listed.
    const Listing* Current(const std::string& folder);
    // Drops the listing of path and, with below, those of the folders under it.
    void Forget(std::string_view path, bool below);

    mutable std::mutex lock;
    FolderChanges changes;
    std::unordered_map<std::string, Listing, Hash, std::equal_to<>> listings;
};

} // namespace win32
