#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <utility>

#include "sdk/core/RingQueue.h"

using Veko::Utility::RingQueue;

namespace {

// Counts the live objects, so that every slot a ring fills is seen to be emptied exactly once.
struct Counted {
    explicit Counted(int v, int& live) : value(std::make_unique<int>(v)), live(&live) { ++live; }
    Counted(Counted&& other) noexcept : value(std::move(other.value)), live(other.live) { ++*live; }
    Counted& operator=(Counted&& other) noexcept
    {
        value = std::move(other.value);
        return *this;
    }
    ~Counted() { --*live; }
    std::unique_ptr<int> value;
    int* live;
};

}  // namespace

// Against a deque: pushes and pops in uneven runs wrap the ring round many times and make it
// grow while its tasks straddle the end of the slots; the order stays first in, first out.
TEST(RingQueue, KeepsFirstInFirstOutOrderThroughWrapsAndGrowth)
{
    int live = 0;
    {
        RingQueue<Counted> ring;
        std::deque<int> expected;
        int next = 0;
        for (int run = 1; run <= 300; ++run) {
            for (int i = 0; i < run % 97; ++i) {
                ring.push(Counted(next, live));
                expected.push_back(next++);
            }
            for (int i = 0; i < run % 89 && !expected.empty(); ++i) {
                ASSERT_EQ(*ring.front().value, expected.front());
                ring.pop();
                expected.pop_front();
            }
            ASSERT_EQ(ring.size(), expected.size());
            ASSERT_EQ(ring.empty(), expected.empty());
            ASSERT_EQ(live, static_cast<int>(expected.size()));
        }
        ASSERT_FALSE(ring.empty());
    }
    EXPECT_EQ(live, 0) << "tasks left in a ring are destroyed with it";
}

// Swapping hands over the whole contents, as the two sides of a task queue do, and an emptied
// ring takes new tasks in the slots it kept.
TEST(RingQueue, SwappedRingsTradeTheirTasks)
{
    int live = 0;
    RingQueue<Counted> a, b;
    for (int i = 0; i < 100; ++i) a.push(Counted(i, live));
    b.push(Counted(-1, live));
    std::swap(a, b);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 100u);
    EXPECT_EQ(*a.front().value, -1);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(*b.front().value, i);
        b.pop();
    }
    EXPECT_TRUE(b.empty());
    b.push(Counted(7, live));
    EXPECT_EQ(*b.front().value, 7);
    RingQueue<Counted> moved(std::move(b));
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(*moved.front().value, 7);
    EXPECT_EQ(live, 2);
}
