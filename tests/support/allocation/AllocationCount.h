#pragma once

// The count of heap allocations made through operator new in this process.
// Only programs that link test_allocation_count have it: its source replaces
// the global operator new and delete, which every other program keeps.

namespace corvellan::test
{

long AllocationCount();
// Those made by the calling thread alone: what a frame of the main thread
// allocates, whatever the loading worker or the audio thread do meanwhile.
long ThreadAllocationCount();

} // namespace corvellan::test
