#pragma once

#include "engine/core/Config.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/TimerManager.h"
#include "tests/support/common/TempFolder.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace corvellan::test
{

// The root a fuzz target reads its inputs from, with the services over it: a
// log that writes no file, a file manager with pack folder "Data" and a
// config. A target makes one for the whole process (a function-local static)
// so that it is removed when libFuzzer exits.
//
// The root lies in the process's folder (FuzzProcessFolder), in memory
// (/dev/shm) where the system offers it and $TMPDIR names no other place:
// every input is written there, and the targets that save the player's files
// create, sync, rename and remove dozens of files an input, which on a disk
// cost a second an input where memory costs some milliseconds, through the
// same code. The folder goes when the process ends, a failed run's included.
class FuzzWorkspace
{
public:
    FuzzWorkspace();
    FuzzWorkspace(const FuzzWorkspace&) = delete;
    FuzzWorkspace& operator=(const FuzzWorkspace&) = delete;

    // The folder the root is made under, the process's folder.
    static std::string RootBase();

    const std::string& Root() const { return root.Path(); }
    // Writes the input as <root>/<relative>, making the folders on the way;
    // aborts when it cannot, since a run on a file that is not there proves nothing.
    void Put(const std::string& relative, const std::uint8_t* data, std::size_t size) const;

    TempFolder root{"corvellan-fuzz", RootBase()};
    OrvaneEngine::MessageManager log{"Fuzz", false, false, "", ""};
    OrvaneEngine::FileManager files{&log, root.Path(), "Data"};
    OrvaneEngine::Config config{&log, &files, root.Path(), "Fuzz", false, "800x600x32", false, false};
    OrvaneEngine::TimerManager timers;
};

} // namespace corvellan::test
