#include "platform/win32/BulkMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <new>
#include <utility>

namespace win32
{
namespace
{

std::size_t WholePages(std::size_t size)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return (size + page - 1) / page * page;
}

std::uint8_t* Map(std::size_t length)
{
    void* mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    return static_cast<std::uint8_t*>(mapped);
}

// Faults in every page of a block that is about to be written whole: one
// call instead of a fault a page. Only a saving: a system that cannot leaves
// the pages to be faulted in as they are written.
void Populate(std::uint8_t* bytes, std::size_t length)
{
#ifdef MADV_POPULATE_WRITE
    madvise(bytes, length, MADV_POPULATE_WRITE);
#else
    static_cast<void>(bytes);
    static_cast<void>(length);
#endif
}

// Maps the pages of a block; a block of huge pages starts at a 2 MiB
// boundary, as a huge page can only back a whole, aligned 2 MiB of a mapping.
std::uint8_t* MapBlock(std::size_t size)
{
    const std::size_t length = WholePages(size);
    if (length < BulkMemory::HugePageBytes)
        return Map(length);
    const std::size_t slack = BulkMemory::HugePageBytes;
    std::uint8_t* mapped = Map(length + slack);
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + slack - 1) & ~(std::uintptr_t{slack} - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    const std::uintptr_t end = start + length + slack;
    if (end > aligned + length)
        munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
    auto* bytes = reinterpret_cast<std::uint8_t*>(aligned);
    // Only a hint: a system without huge pages for us says no, and the
    // block stays good as it is.
    madvise(bytes, length, MADV_HUGEPAGE);
    return bytes;
}

// The mapped pictures last given back, their pages still backed. A level's
// load makes nine of them (pictures of 1.5 MiB, pictures and texture levels
// of 2 and 4 MiB), and the keeper deleted before it frees as many; twelve
// leave room for a larger level. They hold memory the heap's trim cannot
// reach, so they go back at the end of every loading step.
class KeptBlocks
{
public:
    // A kept block of at least length bytes, cut to length; null if none fits.
    std::uint8_t* Take(std::size_t length)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        Slot* best = nullptr;
        for (Slot& slot : slots)
        {
            if (slot.bytes && slot.length >= length && (!best || slot.length < best->length))
                best = &slot;
        }
        if (!best)
            return nullptr;
        std::uint8_t* bytes = std::exchange(best->bytes, nullptr);
        if (best->length > length)
            munmap(bytes + length, best->length - length);
        return bytes;
    }

    // Keeps a block in place of the one given back longest ago.
    void Keep(std::uint8_t* bytes, std::size_t length)
    {
        Slot dropped;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            Slot* oldest = &slots[0];
            for (Slot& slot : slots)
            {
                if (!slot.bytes || (oldest->bytes && slot.age < oldest->age))
                    oldest = &slot;
            }
            dropped = *oldest;
            *oldest = Slot{bytes, length, ++age};
        }
        if (dropped.bytes)
            munmap(dropped.bytes, dropped.length);
    }

    void Clear()
    {
        std::array<Slot, Slots> dropped;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            dropped = std::exchange(slots, {});
        }
        for (const Slot& slot : dropped)
        {
            if (slot.bytes)
                munmap(slot.bytes, slot.length);
        }
    }

    std::size_t Bytes()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        std::size_t bytes = 0;
        for (const Slot& slot : slots)
            bytes += slot.bytes ? slot.length : 0;
        return bytes;
    }

private:
    static constexpr std::size_t Slots = 12;

    struct Slot
    {
        std::uint8_t* bytes = nullptr;
        std::size_t length = 0;
        std::uint64_t age = 0;
    };

    std::mutex mutex;
    std::array<Slot, Slots> slots{};
    std::uint64_t age = 0;
};

KeptBlocks& Kept()
{
    // Never destroyed: a picture may be freed while the program exits.
    static KeptBlocks* const kept = new KeptBlocks;
    return *kept;
}

} // namespace

void BulkMemory::Release::operator()(std::uint8_t* bytes) const noexcept
{
    if (!bytes)
        return;
    if (!mapped)
        delete[] bytes;
    else if (size >= PictureMapBytes)
        Kept().Keep(bytes, WholePages(size));
    else
        munmap(bytes, WholePages(size));
}

BulkMemory::Block BulkMemory::Allocate(std::size_t size)
{
    const Release release = ReleaseOfAllocated(size);
    if (!release.mapped)
        return Block(new std::uint8_t[size], release);
    if (std::uint8_t* kept = Kept().Take(WholePages(size)))
        return Block(kept, release);
    std::uint8_t* bytes = MapBlock(size);
    Populate(bytes, WholePages(size));
    return Block(bytes, release);
}

void BulkMemory::ReturnKeptBlocks()
{
    Kept().Clear();
}

std::size_t BulkMemory::KeptBytes()
{
    return Kept().Bytes();
}

BulkMemory::Block BulkMemory::AllocateZeroed(std::size_t size)
{
    if (size >= ZeroedMapBytes)
        return Block(MapBlock(size), Release{size, true});
    return Block(new std::uint8_t[size](), Release{size, false});
}

} // namespace win32
