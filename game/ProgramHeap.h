#pragma once

namespace Mirabel
{

// Sets the C library's heap up for the game's pattern of allocations. The
// program's entry calls it before anything else; a benchmark that runs the
// game in its own process calls it too, so that it measures the same heap.
void SetUpProgramHeap();

} // namespace Mirabel
