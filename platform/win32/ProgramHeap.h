#pragma once

namespace win32
{

// Sets the C library's heap up for the game's pattern of allocations. The
// program's entry calls it before anything else; so does every benchmark's,
// so that what they measure runs on the same heap.
void SetUpProgramHeap();

} // namespace win32
