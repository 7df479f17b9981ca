// The queue control's counts and busy flags, as the quote workers and the element use them.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "charts/common/QueueCounters.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace queue_counters_test {

TEST(QueueCounters, CountsFromManyWorkersAtOnceAreExactForEveryKind)
{
    QueueCounters counters;
    // A kind kept in atomics, one kept in the maps and a negative one.
    const std::int32_t kinds[] = { 2, 40, -3 };
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&] {
            for (int i = 0; i < 5000; ++i)
                for (const std::int32_t kind : kinds) counters.Add(kind);
        });
    for (std::thread& worker : workers) worker.join();
    for (const std::int32_t kind : kinds) EXPECT_EQ(counters.Get(kind), 20000) << kind;
    counters.Reset(40);
    EXPECT_EQ(counters.Get(40), 0);
    EXPECT_EQ(counters.Get(2), 20000);
    counters.Clear();
    EXPECT_EQ(counters.Get(2) + counters.Get(-3), 0);
}

TEST(QueueCounters, ABusyKindIsCountedAndHeldBackOthersPass)
{
    QueueCounters counters;
    for (const std::int32_t kind : { 1, 9 }) {
        counters.SetBusy(kind, true);
        EXPECT_FALSE(counters.CountAndPass(kind)) << kind;
        EXPECT_TRUE(counters.CountAndPass(kind + 1)) << kind;
        counters.SetBusy(kind, false);
        EXPECT_TRUE(counters.CountAndPass(kind)) << kind;
        EXPECT_EQ(counters.Get(kind), 2) << kind;
    }
    // Clearing the counts leaves the busy flags.
    counters.SetBusy(3, true);
    counters.Clear();
    EXPECT_TRUE(counters.IsBusy(3));
}

}  // namespace queue_counters_test
