// The subscribers' owner lock: held again by its holder at any depth, and no other thread in
// until the last level is left; under contention every holder has it alone.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "charts/common/OwnerLock.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace owner_lock_test {

TEST(OwnerLock, TheHolderNestsAndOthersWaitForTheLastLevel)
{
    OwnerLock lock;
    lock.lock();
    lock.lock();
    std::atomic<bool> entered { false };
    std::thread other([&] {
        std::lock_guard guard(lock);
        entered = true;
    });
    lock.unlock();
    // One level is still held: the other thread stays out (it sleeps on the lock meanwhile).
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entered.load());
    lock.unlock();
    other.join();
    EXPECT_TRUE(entered.load());
    // Free again, and nestable by this thread once more.
    std::lock_guard outer(lock);
    std::lock_guard inner(lock);
}

TEST(OwnerLock, UnderContentionEachHolderIsAlone)
{
    OwnerLock lock;
    constexpr int Threads = 4;
    constexpr int Rounds = 50000;
    int count = 0;
    int inside = 0;
    bool overlapped = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < Rounds; ++i) {
                std::lock_guard guard(lock);
                // A nested level, as a callback that posts under the lock may take it again.
                std::lock_guard again(lock);
                overlapped = overlapped || ++inside != 1;
                ++count;
                --inside;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(count, Threads * Rounds);
    EXPECT_FALSE(overlapped);
}

}  // namespace owner_lock_test
