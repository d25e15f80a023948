#pragma once

#include <cstddef>

namespace win32
{

// Gives the memory that the heap holds free back to the system, in every
// thread's heap. The heap keeps what was freed for reuse, and a loading
// worker's temporary pictures, freed when the load ends, stayed resident in
// its heap for as long as the program ran. Takes milliseconds: for the end
// of a loading step, not for a frame.
void ReturnFreeMemory();

} // namespace win32
