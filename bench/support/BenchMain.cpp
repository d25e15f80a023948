// Shared entry of every benchmark: the software renderer's thread count is
// pinned before anything starts SDL, so runs compare like with like, and the
// heap is set up as the program's own entry sets it, so that project and
// floor run on the heap a player's program has. Every picture is filled as
// the program fills it, whatever the environment: the tests' drawing seam
// (CORVELLAN_DRAW_NOTHING, read by the test hooks at start) left set would
// time frames that fill no pixel against floors that fill them all.
#include "platform/d3d7/testing/D3D7Hooks.h"
#include "platform/win32/ProgramHeap.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    win32::SetUpProgramHeap();
    setenv("LP_NUM_THREADS", "2", 0);
    d3d7::testing::DrawNothing(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
