#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "charts/minilist/MiniQueuedRows.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace mini_queued_rows_test {

using Veko::STKPTR;

// Marks as an ordered set of instruments keeps them: the case of the letters and what follows a
// NUL in the code ignored, the market told apart.
TEST(MiniQueuedRows, AnInstrumentIsMarkedOnceWhateverTheCaseOfItsCode)
{
    MiniQueuedRows rows;
    struct Case {
        STKPTR stock;
        bool isNew;
    };
    const Case cases[] = {
        { STKPTR(2000, L"rb2705"), true },
        { STKPTR(2000, L"RB2705"), false },
        { STKPTR(2000, std::wstring(L"rb2705\0x", 8)), false },
        { STKPTR(2100, L"rb2705"), true },
        { STKPTR(2000, L"rb270"), true },
        { STKPTR(2000, L""), true },
        { STKPTR(2000, L""), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stock.MarketID << " " << c.stock.VKCode.size());
        EXPECT_EQ(rows.Insert(c.stock), c.isNew);
    }
    EXPECT_EQ(rows.Size(), 4u);
    rows.Erase(STKPTR(2000, L"Rb2705"));
    rows.Erase(STKPTR(2000, L"Rb2705"));
    EXPECT_EQ(rows.Size(), 3u);
    EXPECT_TRUE(rows.Insert(STKPTR(2000, L"rb2705")));
    rows.Clear();
    EXPECT_EQ(rows.Size(), 0u);
    EXPECT_TRUE(rows.Insert(STKPTR(2100, L"RB2705")));
}

// Against a plain ordered set through growth and removals in mixed orders, so that every removal
// that moves later marks back is checked by asking for all the others again.
TEST(MiniQueuedRows, AgreesWithAnOrderedSetThroughGrowthAndMixedRemovals)
{
    MiniQueuedRows rows;
    std::set<STKPTR> expected;
    std::mt19937 random(7);
    const auto stockOf = [](unsigned n) { return STKPTR(2000 + static_cast<int>(n % 3), L"m" + std::to_wstring(n % 400)); };
    for (int step = 0; step < 5000; ++step) {
        const STKPTR stock = stockOf(random());
        if (random() % 3 == 0) {
            rows.Erase(stock);
            expected.erase(stock);
        } else {
            ASSERT_EQ(rows.Insert(stock), expected.insert(stock).second) << step;
        }
        ASSERT_EQ(rows.Size(), expected.size()) << step;
    }
    for (unsigned n = 0; n < 1200; ++n) {
        const STKPTR stock = stockOf(n);
        const bool marked = expected.count(stock) != 0;
        // Marking a marked one finds it; marking another adds it, which is taken back at once.
        EXPECT_EQ(rows.Insert(stock), !marked) << n;
        if (!marked) rows.Erase(stock);
    }
    EXPECT_EQ(rows.Size(), expected.size());
}

}  // namespace mini_queued_rows_test
