// Freed push blocks kept for reuse: on the freeing thread first, then in the shared slots, which
// any thread takes from; beyond them a block goes back to the heap.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "subscribe/SpareBlocks.h"

using namespace Veko;

namespace {

// Each test has its own block type, so its own slots.
template <int N>
struct Block {
    char bytes[1056] {};
};

TEST(SpareBlocks, AThreadReusesItsOwnBlockThenTheSharedSlotsThenTheHeap)
{
    using Spares = SpareBlocks<Block<1>>;
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < Spares::Slots + 2; ++i) blocks.push_back(::operator new(sizeof(Block<1>)));

    // The thread's own block, the shared slots, then no room.
    for (std::size_t i = 0; i < Spares::Slots + 1; ++i) EXPECT_TRUE(Spares::Keep(blocks[i])) << i;
    EXPECT_FALSE(Spares::Keep(blocks.back()));
    ::operator delete(blocks.back(), sizeof(Block<1>));
    EXPECT_EQ(Spares::KeptCount(), Spares::Slots + 1);

    // Another thread finds only the shared slots.
    std::set<void*> takenThere;
    std::thread([&] {
        while (void* block = Spares::Take()) takenThere.insert(block);
    }).join();
    EXPECT_EQ(takenThere, std::set<void*>(blocks.begin() + 1, blocks.begin() + 1 + Spares::Slots));

    EXPECT_EQ(Spares::Take(), blocks[0]);
    EXPECT_EQ(Spares::Take(), nullptr);
    for (void* block : takenThere) ::operator delete(block, sizeof(Block<1>));
    ::operator delete(blocks[0], sizeof(Block<1>));
}

// A shared object freed on a delivering thread comes back to the pushing one through the
// shared slots; one freed where it was made is reused at once.
TEST(SpareBlocks, SharedObjectsComeBackFromAnyThread)
{
    using Value = Block<2>;
    const auto make = [] {
        auto made = std::allocate_shared<Value>(SpareAllocator<Value>());
        made->bytes[0] = 'x';
        return made;
    };

    auto first = make();
    const void* const firstAt = first.get();
    first.reset();
    auto second = make();
    EXPECT_EQ(second.get(), firstAt);

    // There the thread's own block is filled first, so the second goes to the shared slots.
    const void* const secondAt = second.get();
    std::thread([&make, held = std::move(second)]() mutable {
        make().reset();
        held.reset();
    }).join();
    const auto third = make();
    EXPECT_EQ(third.get(), secondAt);
    EXPECT_EQ(third->bytes[0], 'x');
    EXPECT_EQ(third->bytes[1], 0);
}

// Many threads making and freeing at once, through their own blocks and the shared slots, each
// get blocks no other thread is using.
TEST(SpareBlocks, ConcurrentUsersNeverShareABlock)
{
    using Value = Block<3>;
    constexpr int Threads = 8;
    constexpr int Rounds = 2000;
    std::vector<std::thread> threads;
    std::atomic<int> clashes { 0 };
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < Rounds; ++i) {
                std::shared_ptr<Value> made[3];
                for (auto& one : made) {
                    one = std::allocate_shared<Value>(SpareAllocator<Value>());
                    one->bytes[0] = static_cast<char>(t);
                    one->bytes[1055] = static_cast<char>(t);
                }
                std::this_thread::yield();
                for (const auto& one : made) clashes += one->bytes[0] != t || one->bytes[1055] != t;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(clashes.load(), 0);
}

}  // namespace
