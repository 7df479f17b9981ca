// Pushes that beat their insert answer: replayed in arrival order for their own account and
// order only, never kept when no insert waits, and gone after a minute.
#include <gtest/gtest.h>

#include "smartorder/reorder/ParkedPushes.h"

namespace smartordertest {

namespace {

using namespace Veko::AutoOrder;
using namespace std::chrono_literals;

// The number identifies a push, so a test can compare what was replayed, and in which order, as a
// plain list of ints.
Json::Value Push(int n)
{
    Json::Value push(Json::objectValue);
    push[L"n"] = n;
    return push;
}

std::vector<int> Numbers(const std::vector<Json::Value>& pushes)
{
    std::vector<int> numbers;
    for (const auto& push : pushes)
        numbers.push_back(push[L"n"].asInt());
    return numbers;
}

TEST(ParkedPushes, AreReplayedOnceInArrivalOrderForTheirOwnAccountAndOrder)
{
    ParkedPushes parked;
    // Park and Take are given the time, so the tests start from a fixed point and let a minute
    // pass without waiting.
    const auto t0 = ParkedPushes::Clock::time_point {};
    const Json::Value a(L"A"), b(L"B");
    EXPECT_TRUE(parked.Park(a, L"7", Push(1), true, t0));
    EXPECT_TRUE(parked.Park(b, L"7", Push(2), true, t0 + 1ms));
    EXPECT_TRUE(parked.Park(a, L"8", Push(3), true, t0 + 2ms));
    EXPECT_TRUE(parked.Park(a, L"7", Push(4), true, t0 + 3ms));
    EXPECT_EQ(parked.Size(), 4u);

    // Account and order must both match: pushes 1 and 4 come out, while 2 has the other account
    // and 3 the other order.
    EXPECT_EQ(Numbers(parked.Take(a, L"7", t0 + 4ms)), (std::vector<int> { 1, 4 }));
    // Take removes what it returns, so a push cannot be replayed twice.
    EXPECT_TRUE(parked.Take(a, L"7", t0 + 5ms).empty());
    EXPECT_EQ(Numbers(parked.Take(b, L"7", t0 + 6ms)), (std::vector<int> { 2 }));
    EXPECT_EQ(parked.Size(), 1u);
    // Push 3 for order 8 is still parked under account A, and a null account must not reach it.
    EXPECT_TRUE(parked.Take(Json::Value(), L"8", t0 + 7ms).empty());
}

TEST(ParkedPushes, PushesOfOrdersNoReorderWaitsForAreNotKept)
{
    ParkedPushes parked;
    const auto t0 = ParkedPushes::Clock::time_point {};
    const Json::Value account(L"A");
    // The fourth argument tells whether an insert is waiting. With false, Park refuses the push,
    // so a stream of foreign orders cannot make the store grow.
    for (int i = 0; i < 10000; ++i)
        EXPECT_FALSE(parked.Park(account, std::to_wstring(i), Push(i), false, t0));
    EXPECT_EQ(parked.Size(), 0u);
    EXPECT_TRUE(parked.Take(account, L"5", t0).empty());
}

TEST(ParkedPushes, APushParkedForAMinuteIsDropped)
{
    const auto t0 = ParkedPushes::Clock::time_point {};
    const Json::Value account(L"A");
    // Push 1 is parked at 0 ms and push 2 at 500 ms. At 60000 ms the first is exactly a minute old
    // and already gone, while the second is 59500 ms old; at 60500 ms the second reaches the limit
    // too.
    const struct {
        std::chrono::milliseconds takenAfter;
        std::vector<int> replayed;
    } cases[] = {
        { 59999ms, { 1, 2 } },
        { 60000ms, { 2 } },
        { 60500ms, {} },
    };
    for (const auto& c : cases) {
        ParkedPushes parked;
        parked.Park(account, L"7", Push(1), true, t0);
        parked.Park(account, L"7", Push(2), true, t0 + 500ms);
        EXPECT_EQ(Numbers(parked.Take(account, L"7", t0 + c.takenAfter)), c.replayed) << c.takenAfter.count();
        // Expired pushes are removed by Take as well as left out of its answer, so the store is
        // empty in all three cases.
        EXPECT_EQ(parked.Size(), 0u);
    }

    // A later park also clears what expired for other orders, refused or not.
    ParkedPushes parked;
    parked.Park(account, L"7", Push(1), true, t0);
    parked.Park(account, L"8", Push(2), true, t0 + 30s);
    // At 61 s push 1 is 61 s old and is cleared, push 2 is 31 s old and stays, and push 3 is
    // refused, which leaves one.
    EXPECT_FALSE(parked.Park(account, L"9", Push(3), false, t0 + 61s));
    EXPECT_EQ(parked.Size(), 1u);
    EXPECT_EQ(Numbers(parked.Take(account, L"8", t0 + 61s)), (std::vector<int> { 2 }));
}

}  // namespace

}  // namespace smartordertest
