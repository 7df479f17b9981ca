#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "sdk/core/HeapPages.h"

namespace {

std::size_t MappedBytes() { return mallinfo2().hblkhd; }
std::size_t HeapBytes() { return mallinfo2().arena; }

// Whether every page of the range is in memory; false also when part of it is not mapped.
bool Resident(const void* at, std::size_t size)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(at) & ~(page - 1);
    const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(at) + size + page - 1) & ~(page - 1);
    std::vector<unsigned char> pages((to - from) / page);
    if (::mincore(reinterpret_cast<void*>(from), to - from, pages.data()) != 0) return false;
    for (unsigned char p : pages) {
        if ((p & 1) == 0) return false;
    }
    return true;
}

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

// A block above the size from which the heap would map one of its own (32 MiB) comes from the
// heap as well, on the main thread and on a worker, and its pages stay with the heap when it is
// freed: the next block of that size is in memory before it is written. A block larger than
// the heap keeps free at its end (128 MiB) goes back to the system when it is freed there.
TEST(HeapPages, LargerBlocksAreTakenAgainFromThePagesTheHeapKept)
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    ASSERT_TRUE(Veko::Utility::KeepHeapPages());
    auto takeTwice = [] {
        constexpr std::size_t Size = std::size_t(40) << 20;
        const std::size_t mappedBefore = MappedBytes();
        auto* block = static_cast<char*>(std::malloc(Size));
        ASSERT_NE(block, nullptr);
        std::memset(block, 1, Size);
        EXPECT_EQ(MappedBytes(), mappedBefore);
        std::free(block);
        EXPECT_TRUE(Resident(block, Size));
        auto* again = static_cast<char*>(std::malloc(Size));
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(Resident(again, Size));
        std::free(again);
    };
    takeTwice();
    std::thread(takeTwice).join();

    constexpr std::size_t Huge = std::size_t(160) << 20;
    auto* huge = static_cast<char*>(std::malloc(Huge));
    ASSERT_NE(huge, nullptr);
    std::memset(huge, 1, Huge);
    ASSERT_TRUE(Resident(huge, Huge));
    std::free(huge);
    EXPECT_FALSE(Resident(huge, Huge));
#else
    GTEST_SKIP() << "the sanitizers' heaps take no such settings";
#endif
}

}  // namespace
