// The program starts the game as its platform entry would.
#include "game/WinMain.h"

#include <string>

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char** argv)
{
#ifdef __GLIBC__
    // Texture pictures are freed once the GL holds them. With the C library's
    // sliding threshold, blocks of their size soon come from the heap, which
    // keeps the freed memory; a fixed threshold maps each big block on its own
    // and gives it back when it is freed (about 30 MiB less in the menus).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    std::string commandLine;
    for (int i = 1; i < argc; ++i)
    {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    return WinMain(nullptr, nullptr, commandLine.c_str(), 1);
}
