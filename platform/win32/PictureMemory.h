#pragma once

// Memory for big pictures: decoded images and texture levels. Such a picture
// is written whole right after it is made, and on a first touch every 4 KiB
// page costs a fault of its own; loading a level spent most of its time
// there. A block of 2 MiB or more is therefore mapped on its own, aligned to
// 2 MiB, and the system is asked to back it with huge pages (a hint: where it
// offers none, the block is plain mapped memory). Smaller blocks come from
// the heap. A block is not cleared unless asked for; a mapped one reads as
// zero until written, so clearing it costs nothing.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace win32
{

class PictureMemory
{
public:
    static constexpr std::size_t HugePageBytes = std::size_t{2} << 20;

    // Gives a block back the way it was taken; knows its size for that.
    struct Release
    {
        std::size_t size = 0;
        void operator()(std::uint8_t* bytes) const noexcept;
    };
    using Block = std::unique_ptr<std::uint8_t[], Release>;

    // Throws std::bad_alloc when the system has no memory for it.
    static Block Allocate(std::size_t size);
    static Block AllocateZeroed(std::size_t size);

    // Whether a block of this size is mapped on its own.
    static bool IsMapped(std::size_t size) { return size >= HugePageBytes; }
};

} // namespace win32
