#include "platform/win32/BulkMemory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{

using win32::BulkMemory;

constexpr std::size_t Huge = BulkMemory::HugePageBytes;

constexpr std::size_t Zeroed = BulkMemory::ZeroedMapBytes;

constexpr std::size_t Picture = BulkMemory::PictureMapBytes;

// Sizes on both sides of the points where blocks are mapped on their own,
// and ones that are not whole pages.
const std::vector<std::size_t> Sizes = {0,           1,       4095,     Zeroed - 1, Zeroed,
                                        Picture - 1, Picture, Huge - 1, Huge,       2 * Huge + 3};

std::uint8_t Pattern(std::size_t i)
{
    return static_cast<std::uint8_t>(i * 7 + 3);
}

TEST(BulkMemoryTest, EveryByteOfABlockHoldsWhatWasWritten)
{
    for (std::size_t size : Sizes)
    {
        SCOPED_TRACE(size);
        BulkMemory::Block block = BulkMemory::Allocate(size);
        ASSERT_NE(block.get(), nullptr);
        for (std::size_t i = 0; i < size; ++i)
            block[i] = Pattern(i);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < size; ++i)
            wrong += block[i] != Pattern(i);
        EXPECT_EQ(wrong, 0u);
    }
}

TEST(BulkMemoryTest, AZeroedBlockReadsZeroEvenWhereAnEarlierBlockWasWritten)
{
    for (std::size_t size : Sizes)
    {
        SCOPED_TRACE(size);
        {
            BulkMemory::Block used = BulkMemory::Allocate(size);
            for (std::size_t i = 0; i < size; ++i)
                used[i] = 0xAB;
        }
        BulkMemory::Block block = BulkMemory::AllocateZeroed(size);
        std::size_t nonZero = 0;
        for (std::size_t i = 0; i < size; ++i)
            nonZero += block[i] != 0;
        EXPECT_EQ(nonZero, 0u);
    }
}

// A huge page can only back a whole aligned 2 MiB of a mapping; a zeroed
// block is mapped from a smaller size on, so that its pages cost nothing
// until written.
TEST(BulkMemoryTest, BigBlocksAreMappedAndHugeOnesStartOnAHugePageBoundary)
{
    for (std::size_t size : Sizes)
    {
        SCOPED_TRACE(size);
        const BulkMemory::Block block = BulkMemory::Allocate(size);
        EXPECT_EQ(block.get_deleter().mapped, size >= Picture);
        if (size >= Huge)
        {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.get()) % Huge, 0u);
        }
        const BulkMemory::Block zeroed = BulkMemory::AllocateZeroed(size);
        EXPECT_EQ(zeroed.get_deleter().mapped, size >= Zeroed);
        if (size >= Huge)
        {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(zeroed.get()) % Huge, 0u);
        }
    }
}

// A load frees a big picture and makes the next: the next one that fits
// takes the pages of the last given back, cut to its size, until they are
// returned at the end of the loading step.
TEST(BulkMemoryTest, ABigBlockGivenBackIsReusedByTheNextThatFitsUntilReturned)
{
    BulkMemory::ReturnKeptBlocks();
    std::uint8_t* first = nullptr;
    {
        BulkMemory::Block big = BulkMemory::Allocate(2 * Huge + 3);
        first = big.get();
        big[0] = 0x5A;
    }
    EXPECT_GE(BulkMemory::KeptBytes(), 2 * Huge + 3);
    {
        // Too big for the kept block: mapped afresh, the kept one stays.
        BulkMemory::Block bigger = BulkMemory::Allocate(4 * Huge);
        EXPECT_NE(bigger.get(), first);
        BulkMemory::Block smaller = BulkMemory::Allocate(Huge);
        EXPECT_EQ(smaller.get(), first);
        EXPECT_EQ(smaller.get_deleter().size, Huge);
        smaller[Huge - 1] = 1;
        // Blocks below a picture's size are never kept.
        BulkMemory::Block zeroed = BulkMemory::AllocateZeroed(Picture - 4096);
        BulkMemory::Block small = BulkMemory::Allocate(Picture - 1);
    }
    // Both are kept, and none once returned.
    EXPECT_LE(BulkMemory::KeptBytes(), 4 * Huge + Huge);
    EXPECT_GE(BulkMemory::KeptBytes(), 4 * Huge);
    BulkMemory::ReturnKeptBlocks();
    EXPECT_EQ(BulkMemory::KeptBytes(), 0u);
    const BulkMemory::Block fresh = BulkMemory::Allocate(Huge);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(fresh.get()) % Huge, 0u);
}

// A level's 24-bit 1024 x 512 pictures (1.5 MiB) came from the heap, whose
// free pages go back after every load, so each load faulted them in afresh:
// the one given back now serves the next of its size, as the big ones do.
TEST(BulkMemoryTest, ALevelPictureGivenBackIsReusedByTheNextOfItsSize)
{
    BulkMemory::ReturnKeptBlocks();
    constexpr std::size_t LevelPicture = 1024 * 512 * 3;
    std::uint8_t* first = nullptr;
    {
        BulkMemory::Block picture = BulkMemory::Allocate(LevelPicture);
        first = picture.get();
        picture[LevelPicture - 1] = 0x5A;
    }
    EXPECT_EQ(BulkMemory::KeptBytes(), LevelPicture);
    BulkMemory::Block next = BulkMemory::Allocate(LevelPicture);
    EXPECT_EQ(next.get(), first);
    EXPECT_EQ(BulkMemory::KeptBytes(), 0u);
    BulkMemory::ReturnKeptBlocks();
}

} // namespace
