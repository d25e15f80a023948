#include "platform/win32/FreeMemory.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace win32
{

void ReturnFreeMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace win32
