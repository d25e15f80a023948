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

// The bytes of the blocks operator new handed out and delete has not taken
// back yet, as the allocator sizes them, and the most there were at once
// since the last reset: what a piece of work held at its peak is the peak
// after a reset at its start less the bytes held at that start.
long HeapBytes();
long PeakHeapBytes();
void ResetPeakHeapBytes();

} // namespace corvellan::test
