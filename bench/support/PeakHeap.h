#pragma once

#include "tests/support/allocation/AllocationCount.h"

#include <cstdint>

namespace corvellan::bench
{

// The most heap the work held at once beyond what was held before it: the
// bytes of the blocks operator new handed out, as the allocator sizes them.
// Only a benchmark linked with test_allocation_count can ask.
template <class Work>
std::int64_t PeakHeapOf(Work&& work)
{
    const long before = test::HeapBytes();
    test::ResetPeakHeapBytes();
    work();
    return test::PeakHeapBytes() - before;
}

} // namespace corvellan::bench
