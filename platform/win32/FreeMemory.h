#pragma once

namespace win32
{

// Gives the memory that the heap holds free back to the system. The heap
// keeps what was freed for reuse: a loading step's temporary pictures, freed
// when the step ends, would otherwise stay resident for as long as the
// program runs. The bulk memory's kept big blocks go back with it. Takes
// milliseconds: for the end of a loading step or a change of screen, not for
// every frame.
void ReturnFreeMemory();

} // namespace win32
