#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "sdk/quote/STKPTR.h"
#include "sdk/window/SolePool.h"

namespace {

using Veko::STKPTR;

TEST(SolePool, HoldsEachStockOnceByMarketAndCodeIgnoringCaseAndHandsThemOutFirstInFirstOut)
{
    CSolePool<STKPTR> pool;
    EXPECT_TRUE(pool.Add(STKPTR(1, L"rb2705", 3, 4)));
    EXPECT_TRUE(pool.Add(STKPTR(2, L"rb2705")));
    EXPECT_FALSE(pool.Add(STKPTR(1, L"RB2705", 9, 9))) << "the same market and code, case ignored";
    EXPECT_TRUE(pool.Add(STKPTR(1, L"cu2501")));
    EXPECT_EQ(pool.Size(), 3u);

    STKPTR taken;
    ASSERT_TRUE(pool.Take(taken));
    EXPECT_EQ(taken.MarketID, 1);
    EXPECT_EQ(taken.VKCode, L"rb2705") << "the first one stays as it came";
    EXPECT_EQ(taken.Serial, 4);
    EXPECT_TRUE(pool.Add(STKPTR(1, L"rb2705"))) << "taken out, it may come again";
    ASSERT_TRUE(pool.Take(taken));
    EXPECT_EQ(taken.MarketID, 2);
    ASSERT_TRUE(pool.Take(taken));
    EXPECT_EQ(taken.VKCode, L"cu2501");
    ASSERT_TRUE(pool.Take(taken));
    EXPECT_EQ(taken.VKCode, L"rb2705");
    EXPECT_FALSE(pool.Take(taken));
    pool.Add(STKPTR(3, L"x"));
    pool.Clear();
    EXPECT_EQ(pool.Size(), 0u);
}

TEST(SolePool, WorkersAddingOneStockWhileAWindowTakesNeverHoldItTwice)
{
    CSolePool<STKPTR> pool;
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&pool, w] {
            for (int i = 0; i < 2000; ++i) pool.Add(STKPTR(1, (w + i) % 2 ? L"ab1" : L"AB1"));
        });
    int taken = 0;
    STKPTR out;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_LE(pool.Size(), 1u);
        taken += pool.Take(out);
    }
    for (auto& worker : workers) worker.join();
    EXPECT_LE(pool.Size(), 1u);
    EXPECT_GE(taken + static_cast<int>(pool.Size()), 1);
}

}  // namespace
