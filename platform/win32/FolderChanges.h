#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace win32
{

// The kernel's notes of changes to folders, so that a kept listing of a
// folder can be known to be current at the cost of one system call that
// finds nothing, instead of a stat that walks the folder's whole path. A
// folder is watched with every folder above it, so that a change to what
// any level of its path leads to is seen too, and the mount table is
// watched as well. The notes are queued by the call that makes the change,
// before it returns, so a change is seen by every look that follows it.
// Not safe to use from several threads: its owner locks.
class FolderChanges
{
public:
    FolderChanges() = default;
    ~FolderChanges();
    FolderChanges(const FolderChanges&) = delete;
    FolderChanges& operator=(const FolderChanges&) = delete;

    // Watches an absolute folder path without "." or ".." levels, and every
    // level above it; false when that cannot be done (a level is a link or
    // no folder, the kernel refuses a watch, or there is no notification at
    // all), and then nothing about the folder will be reported.
    bool Watch(const std::string& folder);

    // What has changed since the last call, each as a path whose listing is
    // stale, with below: so are those of every folder under it. An empty
    // path stands for every path.
    using Stale = std::function<void(std::string_view path, bool below)>;
    void Take(const Stale& stale);

    // Drops every watch.
    void Reset();

private:
    bool Open();

    int notifications = -1;
    int mountTable = -1;
    // False once opening failed: the folders are then never watched.
    bool available = true;
    // The process's forks when the notes were opened: in a child they are
    // its parent's.
    unsigned forksAtOpen = 0;
    // The folder paths watched through each watch.
    std::unordered_map<int, std::vector<std::string>> watched;
};

} // namespace win32
