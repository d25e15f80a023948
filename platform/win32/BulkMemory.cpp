#include "platform/win32/BulkMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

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

} // namespace

void BulkMemory::Release::operator()(std::uint8_t* bytes) const noexcept
{
    if (!bytes)
        return;
    if (mapped)
        munmap(bytes, WholePages(size));
    else
        delete[] bytes;
}

BulkMemory::Block BulkMemory::Allocate(std::size_t size)
{
    const Release release = ReleaseOfAllocated(size);
    return Block(release.mapped ? MapBlock(size) : new std::uint8_t[size], release);
}

BulkMemory::Block BulkMemory::AllocateZeroed(std::size_t size)
{
    if (size >= ZeroedMapBytes)
        return Block(MapBlock(size), Release{size, true});
    return Block(new std::uint8_t[size](), Release{size, false});
}

} // namespace win32
