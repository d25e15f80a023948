/*
 * Returns the bulk memory's kept blocks, then trims glibc's heap where glibc is used.
 */
#include "platform/win32/FreeMemory.h"

#include "platform/win32/BulkMemory.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace win32
{

void ReturnFreeMemory()
{
    BulkMemory::ReturnKeptBlocks();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace win32
