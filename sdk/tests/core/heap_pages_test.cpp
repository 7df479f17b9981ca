#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>

#include "sdk/core/HeapPages.h"

namespace {

std::size_t MappedBytes() { return mallinfo2().hblkhd; }
std::size_t HeapBytes() { return mallinfo2().arena; }

// A 4 MiB block then comes from the heap, not a mapping of its own, and freeing it keeps the
// pages with the heap, so the next block of that size is taken from them.
TEST(HeapPages, LargeBlocksComeFromTheHeapAndStayWithIt)
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    ASSERT_TRUE(Veko::Utility::KeepHeapPages());
    constexpr std::size_t Size = 4 << 20;
    const std::size_t mappedBefore = MappedBytes();
    void* block = std::malloc(Size);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, Size);
    EXPECT_EQ(MappedBytes(), mappedBefore);
    const std::size_t heapWithBlock = HeapBytes();
    std::free(block);
    EXPECT_GE(HeapBytes(), heapWithBlock);
    void* again = std::malloc(Size);
    EXPECT_EQ(HeapBytes(), heapWithBlock);
    std::free(again);
#else
    GTEST_SKIP() << "the sanitizers' heaps take no such settings";
#endif
}

}  // namespace
