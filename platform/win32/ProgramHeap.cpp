#include "platform/win32/ProgramHeap.h"

// Names the C library (__GLIBC__) before the test below: this file may open
// a batch of the unity build, where nothing before it has, and the settings
// would then be left out without a word.
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace win32
{
namespace
{

constexpr int MapThresholdBytes = 4 * 1024 * 1024;

} // namespace

void SetUpProgramHeap()
{
#ifdef __GLIBC__
    // A fixed threshold, above the loaders' buffers: a file read whole, a
    // decoded picture, a text's wide copy (up to a few MiB) then come from
    // the heap and are reused by the next load, where a lower one mapped,
    // faulted in and unmapped every such block each time (font, text and
    // game-data loads took several times longer, start-up's loading worker
    // about 45 ms more). Pictures of 2 MiB and more are mapped by the bulk
    // memory anyway. What a load leaves free in the heap goes back to the
    // system when its loading step ends (ReturnFreeMemory), so the menus and
    // levels hold no more than with every big block mapped. The sliding
    // default would instead raise the threshold past the textures' pictures
    // as they are freed, and then the trim point with it.
    mallopt(M_MMAP_THRESHOLD, MapThresholdBytes);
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
