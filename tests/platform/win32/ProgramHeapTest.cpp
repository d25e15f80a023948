#include "platform/win32/ProgramHeap.h"
#include "tests/support/common/AddressSanitizer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <malloc.h>

namespace
{

// The set-up's threshold keeps a loader's buffer of a few MiB in the heap,
// where the C library's default maps it (its sliding threshold starts at
// 128 KiB and rises only to the size of a mapped block freed). A set-up
// compiled without its settings changes nothing that anything reports, so
// the buffer's place shows it.
TEST(ProgramHeapTest, ALoadersBufferOfThreeMiBComesFromTheHeapAfterTheSetUp)
{
#ifdef CORVELLAN_ADDRESS_SANITIZER
    GTEST_SKIP()
        << "the address sanitizer's allocator serves malloc; the heap run of the release stage checks the settings";
#endif
    win32::SetUpProgramHeap();
    constexpr std::size_t Buffer = std::size_t{3} << 20;
    const std::size_t mappedBefore = mallinfo2().hblks;
    void* buffer = std::malloc(Buffer);
    ASSERT_NE(buffer, nullptr);
    const std::size_t mappedWith = mallinfo2().hblks;
    std::free(buffer);
    EXPECT_EQ(mappedWith, mappedBefore);
}

} // namespace
