/*
 * Checks PictureMemory blocks across sizes from zero to just past two huge pages. Every byte
 * written reads back. A zeroed block reads zero even right after a written block is freed. Blocks
 * at or above the huge-page size are mapped on their own and start on a huge-page boundary.
 */
#include "platform/win32/PictureMemory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{

using win32::PictureMemory;

constexpr std::size_t Huge = PictureMemory::HugePageBytes;

// Sizes on both sides of the point where blocks are mapped on their own,
// and ones that are not whole pages.
const std::vector<std::size_t> Sizes = {0, 1, 4095, Huge - 1, Huge, 2 * Huge + 3};

// The pattern changes from byte to byte and wraps every 256. For example, index 1 gives 10, and
// index 37 gives 262, which wraps to 6.
std::uint8_t Pattern(std::size_t i)
{
    return static_cast<std::uint8_t>(i * 7 + 3);
}

TEST(PictureMemoryTest, EveryByteOfABlockHoldsWhatWasWritten)
{
    for (std::size_t size : Sizes)
    {
        SCOPED_TRACE(size);
        PictureMemory::Block block = PictureMemory::Allocate(size);
        // Even a zero-size request must give a non-null pointer.
        ASSERT_NE(block.get(), nullptr);
        for (std::size_t i = 0; i < size; ++i)
            block[i] = Pattern(i);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < size; ++i)
            wrong += block[i] != Pattern(i);
        EXPECT_EQ(wrong, 0u);
    }
}

TEST(PictureMemoryTest, AZeroedBlockReadsZeroEvenWhereAnEarlierBlockWasWritten)
{
    for (std::size_t size : Sizes)
    {
        SCOPED_TRACE(size);
        {
            // This block is freed at the end of its scope, before the zeroed one is allocated. Its
            // 0xAB bytes can therefore be handed back as the new block's memory.
            PictureMemory::Block used = PictureMemory::Allocate(size);
            for (std::size_t i = 0; i < size; ++i)
                used[i] = 0xAB;
        }
        PictureMemory::Block block = PictureMemory::AllocateZeroed(size);
        std::size_t nonZero = 0;
        for (std::size_t i = 0; i < size; ++i)
            nonZero += block[i] != 0;
        EXPECT_EQ(nonZero, 0u);
    }
}

// A huge page can only back a whole aligned 2 MiB of a mapping.
TEST(PictureMemoryTest, BigBlocksStartOnAHugePageBoundary)
{
    for (std::size_t size : Sizes)
    {
        SCOPED_TRACE(size);
        // Mapping depends on size alone: Huge - 1 is not mapped, while Huge and 2 * Huge + 3 are.
        EXPECT_EQ(PictureMemory::IsMapped(size), size >= Huge);
        const PictureMemory::Block block = PictureMemory::Allocate(size);
        if (PictureMemory::IsMapped(size))
        {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.get()) % Huge, 0u);
        }
    }
}

} // namespace
