#pragma once

#include "tests/support/common/TempFolder.h"

#include <string>

namespace corvellan::test
{

// The folder a fuzz process keeps its temporaries in, one per process: in
// memory (/dev/shm) where the system offers it and $TMPDIR names no other
// place. libFuzzer ends a run that found something (a crash, a timeout, a
// memory limit, an interrupt) through _Exit, past every destructor, so a
// watcher process started with the folder removes it once this process has
// ended, however it ended; a normal end removes it at once.
class FuzzProcessFolder
{
public:
    // Made and watched on the first call.
    static const std::string& Path();

    FuzzProcessFolder(const FuzzProcessFolder&) = delete;
    FuzzProcessFolder& operator=(const FuzzProcessFolder&) = delete;

private:
    // The one instance lives until the process ends: a normal end removes the
    // folder through its member, and the watcher's input closes only with the
    // process.
    FuzzProcessFolder();
    // The folder the process's folder is made in.
    static std::string Base();
    void StartWatcher();

    TempFolder folder{"corvellan-fuzz", Base()};
    // The write end of the watcher's input: never written nor closed, so
    // that the watcher reads the end of its input once this process has ended.
    int watcherInput = -1;
};

} // namespace corvellan::test
