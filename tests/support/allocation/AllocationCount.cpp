/*
 * Replaces the global operator new and delete so that every allocation through them passes through
 * Counted and every release through Release. A successful allocation adds one to a process-wide
 * count and one to the calling thread's count. It also adds the block's usable size to the bytes
 * held, raising the recorded peak when that is exceeded. A release subtracts the same usable size.
 * The query functions only read these counters, and ResetPeakHeapBytes lowers the peak to the
 * bytes held now.
 */
#include "tests/support/allocation/AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace
{

std::atomic<long> allocations{0};
thread_local long threadAllocations = 0;
std::atomic<long> heapBytes{0};
std::atomic<long> peakHeapBytes{0};

// The block's size as the allocator keeps it, which delete reads back the
// same way: sized delete is not always the one called.
long BlockBytes(void* memory) noexcept
{
    return static_cast<long>(malloc_usable_size(memory));
}

void* Counted(void* memory) noexcept
{
    if (memory == nullptr)
        return nullptr;
    // Relaxed order is enough because the counters are tallies that guard no other data.
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
    const long bytes = BlockBytes(memory);
    const long held = heapBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    long peak = peakHeapBytes.load(std::memory_order_relaxed);
    // On a failed exchange peak is reloaded, so the loop ends once this thread has stored held or
    // another thread has stored more: with peak 100 and held 150 it stores 150, unless a thread
    // meanwhile set 200.
    while (held > peak && !peakHeapBytes.compare_exchange_weak(peak, held, std::memory_order_relaxed))
    {
    }
    return memory;
}

// Kept out of line so the compiler does not pair a free with the new it inlined.
[[gnu::noinline]] void Release(void* memory) noexcept
{
    if (memory != nullptr)
        heapBytes.fetch_sub(BlockBytes(memory), std::memory_order_relaxed);
    std::free(memory);
}

} // namespace

void* operator new(std::size_t size)
{
    // A zero-byte request still gets a one-byte block, so each call returns a distinct non-null
    // pointer.
    if (void* memory = Counted(std::malloc(size == 0 ? 1 : size)))
        return memory;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Counted(std::malloc(size == 0 ? 1 : size));
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}

void operator delete(void* memory) noexcept
{
    Release(memory);
}

void operator delete[](void* memory) noexcept
{
    Release(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    Release(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    Release(memory);
}

long corvellan::test::AllocationCount()
{
    return allocations.load();
}

long corvellan::test::ThreadAllocationCount()
{
    return threadAllocations;
}

long corvellan::test::HeapBytes()
{
    return heapBytes.load();
}

long corvellan::test::PeakHeapBytes()
{
    return peakHeapBytes.load();
}

void corvellan::test::ResetPeakHeapBytes()
{
    peakHeapBytes.store(heapBytes.load());
}
