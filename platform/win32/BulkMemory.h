#pragma once

// Memory for bulk data: decoded images, texture levels and vertex arrays.
// A picture is written whole right after it is made, and on a first touch
// every 4 KiB page costs a fault of its own; loading a level spent most of
// its time there. A block of 2 MiB or more is therefore mapped on its own,
// aligned to 2 MiB, and the system is asked to back it with huge pages (a
// hint: where it offers none, the block is plain mapped memory). A zeroed
// block of 64 KiB or more is mapped on its own too: its pages read as zero
// and take no memory until they are written, so a big array that is mostly
// never written (a font's batch of 1,024 glyphs) costs only what is used.
// A picture of three quarters of that and more (a level's 24-bit 1024 x 512
// picture, its board and faded board, 1.5 MiB each) is mapped on its own too,
// to the page: in the heap, its pages went back with the heap's free memory
// after every load and were faulted in afresh, one fault a page, by the
// next. Smaller blocks come from the heap. A block is not cleared unless
// asked for. A fresh mapping for a picture is faulted in whole in one call,
// as it is about to be written whole anyway. A load makes and frees pictures
// of the same few sizes, load after load: the last mapped pictures given
// back (up to twelve) are kept, their pages still backed, and the next
// picture that fits takes one of them instead of a fresh mapping. They go back to the system with the heap's
// free memory (ReturnFreeMemory) at the end of a loading step and once a new
// screen other than the stage map has run a while, so nothing is held while
// playing.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace win32
{

class BulkMemory
{
public:
    static constexpr std::size_t HugePageBytes = std::size_t{2} << 20;
    static constexpr std::size_t PictureMapBytes = HugePageBytes / 4 * 3;
    static constexpr std::size_t ZeroedMapBytes = std::size_t{64} << 10;

    // Gives a block back the way it was taken.
    struct Release
    {
        std::size_t size = 0;
        bool mapped = false;
        void operator()(std::uint8_t* bytes) const noexcept;
    };
    using Block = std::unique_ptr<std::uint8_t[], Release>;

    // Throws std::bad_alloc when the system has no memory for it.
    static Block Allocate(std::size_t size);
    static Block AllocateZeroed(std::size_t size);
    // How Allocate gives a block of this size back, for a holder that keeps
    // the bytes without their Block.
    static Release ReleaseOfAllocated(std::size_t size) { return Release{size, size >= PictureMapBytes}; }
    // Unmaps the kept blocks.
    static void ReturnKeptBlocks();
    // How many bytes the kept blocks hold.
    static std::size_t KeptBytes();
};

} // namespace win32
