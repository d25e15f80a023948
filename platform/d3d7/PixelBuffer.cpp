#include "platform/d3d7/PixelBuffer.h"

#include "platform/win32/BulkMemory.h"

#include <cstring>

namespace d3d7::detail
{
namespace
{

std::shared_ptr<std::uint8_t[]> Uncleared(std::size_t size)
{
    return std::shared_ptr<std::uint8_t[]>(win32::BulkMemory::Allocate(size));
}

std::shared_ptr<std::uint8_t[]> Cleared(std::size_t size)
{
    return std::shared_ptr<std::uint8_t[]>(win32::BulkMemory::AllocateZeroed(size));
}

} // namespace

void PixelBuffer::Resize(std::size_t newSize)
{
    bytes.reset();
    size = newSize;
}

const std::uint8_t* PixelBuffer::Read()
{
    if (!bytes)
        bytes = Cleared(size);
    return bytes.get();
}

std::uint8_t* PixelBuffer::Write()
{
    if (bytes && bytes.use_count() > 1)
    {
        std::shared_ptr<std::uint8_t[]> own = Uncleared(size);
        std::memcpy(own.get(), bytes.get(), size);
        bytes = std::move(own);
    }
    Read();
    return bytes.get();
}

std::uint8_t* PixelBuffer::Overwrite()
{
    // A shared picture is copied all the same: a writer that leaves some
    // bytes alone must still find there what was there.
    if (bytes)
        return Write();
    bytes = Uncleared(size);
    return bytes.get();
}

void PixelBuffer::ShareFrom(PixelBuffer& other)
{
    other.Read();
    bytes = other.bytes;
    size = other.size;
}

} // namespace d3d7::detail
