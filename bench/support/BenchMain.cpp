// Shared entry of every benchmark: the software renderer's thread count is
// pinned before anything starts SDL, so runs compare like with like, and the
// heap is set up as the program's own entry sets it, so that project and
// floor run on the heap a player's program has.
#include "platform/win32/ProgramHeap.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    win32::SetUpProgramHeap();
    setenv("LP_NUM_THREADS", "2", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
