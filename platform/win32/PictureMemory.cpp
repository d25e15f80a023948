#include "platform/win32/PictureMemory.h"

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

// Maps the pages of a block at a 2 MiB boundary: a huge page can only back a
// whole, aligned 2 MiB of a mapping.
std::uint8_t* MapAligned(std::size_t size)
{
    const std::size_t length = WholePages(size);
    const std::size_t slack = PictureMemory::HugePageBytes;
    void* mapped = mmap(nullptr, length + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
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

void PictureMemory::Release::operator()(std::uint8_t* bytes) const noexcept
{
    if (!bytes)
        return;
    if (IsMapped(size))
        munmap(bytes, WholePages(size));
    else
        delete[] bytes;
}

PictureMemory::Block PictureMemory::Allocate(std::size_t size)
{
    if (IsMapped(size))
        return Block(MapAligned(size), Release{size});
    return Block(new std::uint8_t[size], Release{size});
}

PictureMemory::Block PictureMemory::AllocateZeroed(std::size_t size)
{
    if (IsMapped(size))
        return Block(MapAligned(size), Release{size});
    return Block(new std::uint8_t[size](), Release{size});
}

} // namespace win32
