#include "platform/win32/ProgramHeap.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace win32
{

void SetUpProgramHeap()
{
#ifdef __GLIBC__
    // Texture pictures are freed once the GL holds them. With the C library's
    // sliding threshold, blocks of their size soon come from the heap, which
    // keeps the freed memory; a fixed threshold maps each big block on its own
    // and gives it back when it is freed (about 30 MiB less in the menus).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // Fixing the threshold also fixes the heap's trim point at its 128 KiB
    // default, where the sliding one would have grown with it. The GL driver
    // and X take and give back about a megabyte of small blocks every frame:
    // with the trim point below that, each frame shrank the heap and grew it
    // again, a dozen system calls and their page faults a frame. Above it,
    // the heap keeps that much free at its top from frame to frame.
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
    // One heap for every thread. Each thread that allocates would otherwise
    // get a heap of its own for good: the level loader's keeps the free
    // space of its decoding long after the level is up (a megabyte and more
    // in a level), and the GL driver's threads each hold one too. The other
    // threads allocate little, and seldom at the same time as the main one.
    mallopt(M_ARENA_MAX, 1);
#endif
}

} // namespace win32
