// A price list filled at once answers as the price operations do one by one.
#include <climits>
#include <thread>
#include <vector>

#include "AdvanceTest.h"

namespace advtest {
namespace {

constexpr std::uint32_t AllFields = Interface::PriceListRefPrice | Interface::PriceListRefPriceByKind |
                                    Interface::PriceListChange | Interface::PriceListChangePercent;

// AddStocks fills stocks and items in step, Entries points a list at them, and ExpectAsOneByOne
// compares one fill with the single operations. The entries hold raw pointers into both vectors,
// so neither vector may grow or shrink while a list is in use.
class PriceListTest : public AdvanceTest {
protected:
    // Stocks of three markets in alternation, groups priced by settlement and by close, stale
    // cached positions, invalid and missing prices, stocks absent from the tables.
    void AddStocks()
    {
        stage.Market(1000);
        stage.Market(2000);
        stage.Market(3000);
        // Flags 100 and 211 price a group by settlement and 130 by close; stocks put in group 0
        // below are left to their market's rule.
        stage.Group(2000, 1, 100);
        stage.Group(2000, 2, 130);
        stage.Group(1000, 3, 211);
        const STKPTR a = stage.Item(2000, L"CU", 1, 10);
        const STKPTR b = stage.Item(1000, L"600000", 0, 100);
        const STKPTR c = stage.Item(2000, L"AL", 2, 1);
        const STKPTR d = stage.Item(3000, L"X1", 0, 1);
        const STKPTR e = stage.Item(2000, L"ZN", 1, 1);
        const STKPTR f = stage.Item(1000, L"600001", 3, 100);
        const STKPTR g = stage.Item(2000, L"NI", 0, 1);
        stage.Quote(a, 3500, 3400, 3300, 3600);
        stage.Quote(b, 1500, 1510, 1490, 0);
        stage.Quote(c, INT_MIN, 200, INT_MIN, 110);
        stage.Quote(d, 0, 0, 0, 50);
        stage.Quote(e, 100, 0, 300, 90);
        stage.Quote(f, 1000, 1100, 0, 1200);
        stage.Quote(g, 700, 800, 900, INT_MIN);
        // The last three keys are the odd ones: NONE has no item, 4000 is no market of the stage,
        // and lower-case zn with positions 5 and 7 still stands for ZN.
        stocks = { a, b, c, d, e, f, g, STKPTR(2000, L"NONE"), STKPTR(4000, L"CU"), STKPTR(2000, L"zn", 5, 7) };
        // The change is measured with the caller's item: rates of 0 and below give no change.
        const int rates[] = { 10, 100, 1, 1, 0, -5, 1, 1, 1, 1 };
        // Ten rates for ten stocks: Entries uses one index for both vectors, so with fewer rates
        // it would read past the end of items. ZN gets 0 and 600001 gets -5 here, although their
        // stored rates are 1 and 100.
        for (const int rate : rates) {
            BaseItemData item;
            item.PriceRate = rate;
            items.push_back(item);
        }
    }
    std::vector<Interface::PriceListEntry> Entries() const
    {
        std::vector<Interface::PriceListEntry> entries(stocks.size());
        for (std::size_t i = 0; i < stocks.size(); ++i) {
            entries[i].stock = &stocks[i];
            entries[i].item = &items[i];
        }
        return entries;
    }
    void ExpectAsOneByOne(Interface::AdvanceDataSvcI& service)
    {
        // Kinds 1 to 3 name a reference price; 4 names none and still has to be answered alike
        // both ways. The double figures are compared exactly, so the list must arrive at the very
        // same values, not just close ones.
        for (const int kind : { 1, 2, 3, 4 }) {
            std::vector<Interface::PriceListEntry> entries = Entries();
            service.FillPriceList(entries.data(), static_cast<std::int32_t>(entries.size()), kind, AllFields);
            for (std::size_t i = 0; i < stocks.size(); ++i) {
                const STKPTR& stock = stocks[i];
                SCOPED_TRACE(testing::Message() << stock.MarketID << " " << std::string(stock.VKCode.begin(), stock.VKCode.end()) << " kind " << kind);
                EXPECT_EQ(entries[i].refPrice, service.GetRefPriceInt(stock));
                EXPECT_EQ(entries[i].refPriceByKind, service.GetRefPriceByKind(stock, kind));
                EXPECT_EQ(entries[i].change, service.CalcPriceChange(stock, items[i], kind));
                EXPECT_EQ(entries[i].changePercent, service.CalcPriceChangePercent(stock, items[i], kind));
            }
        }
    }

    std::vector<STKPTR> stocks;
    std::vector<BaseItemData> items;
};

TEST_F(PriceListTest, EntriesAnswerAsTheOperationsOneByOne)
{
    AddStocks();
    const auto service = stage.MakeService();
    ExpectAsOneByOne(*service);
    // What the list found, spelled out for two stocks of kind 1.
    std::vector<Interface::PriceListEntry> entries = Entries();
    service->FillPriceList(entries.data(), 2, 1, AllFields);
    // CU is in group 1, priced by settlement, so both references are 3400 and the change is (3600
    // - 3400) / 10 = 20. 600000 follows its market to the close 1500, and its last price of 0
    // gives no percent.
    EXPECT_EQ(entries[0].refPrice, 3400);
    EXPECT_EQ(entries[0].refPriceByKind, 3400);
    EXPECT_DOUBLE_EQ(entries[0].change, 20.0);
    EXPECT_EQ(entries[1].refPrice, 1500);
    EXPECT_EQ(entries[1].changePercent, 0.0);
    // Entries beyond the count, and entries without a stock, are left alone.
    EXPECT_EQ(entries[2].refPrice, 0);
    entries[0] = Interface::PriceListEntry();
    entries[0].item = &items[0];
    // The -7 is put in beforehand so that a fill of this entry would show; an item without a stock
    // is not enough to have it filled.
    entries[0].refPrice = -7;
    service->FillPriceList(entries.data(), 1, 1, AllFields);
    EXPECT_EQ(entries[0].refPrice, -7);
}

// Only the figures asked for are filled, in the service and in the interface's own way.
TEST_F(PriceListTest, OnlyTheChosenFiguresAreFilled)
{
    AddStocks();
    const auto service = stage.MakeService();
    const auto derived = stage.MakeService<ClosePricedService>();
    struct Case {
        std::uint32_t fields;
        bool refPrice, byKind, change, percent;
    };
    const Case cases[] = { { Interface::PriceListRefPrice, true, false, false, false },
                           { Interface::PriceListRefPriceByKind | Interface::PriceListChangePercent, false, true, false, true },
                           { Interface::PriceListChange, false, false, true, false } };
    // Both objects are asked through the interface, and the expected figures come from the same
    // object, so the derived one is held to its own overrides.
    for (Interface::AdvanceDataSvcI* asked : { static_cast<Interface::AdvanceDataSvcI*>(service.get()),
                                               static_cast<Interface::AdvanceDataSvcI*>(derived.get()) }) {
        for (const Case& c : cases) {
            std::vector<Interface::PriceListEntry> entries = Entries();
            for (Interface::PriceListEntry& entry : entries) {
                // -9 marks a figure as untouched. 0 would not do, because it is a regular answer
                // when there is no price.
                entry.refPrice = entry.refPriceByKind = -9;
                entry.change = entry.changePercent = -9;
            }
            asked->FillPriceList(entries.data(), static_cast<std::int32_t>(entries.size()), 1, c.fields);
            for (std::size_t i = 0; i < stocks.size(); ++i) {
                const STKPTR& stock = stocks[i];
                const Interface::PriceListEntry& entry = entries[i];
                SCOPED_TRACE(testing::Message() << "fields " << c.fields << " entry " << i);
                EXPECT_EQ(entry.refPrice, c.refPrice ? asked->GetRefPriceInt(stock) : -9);
                EXPECT_EQ(entry.refPriceByKind, c.byKind ? asked->GetRefPriceByKind(stock, 1) : -9);
                EXPECT_EQ(entry.change, c.change ? asked->CalcPriceChange(stock, items[i], 1) : -9);
                EXPECT_EQ(entry.changePercent, c.percent ? asked->CalcPriceChangePercent(stock, items[i], 1) : -9);
            }
        }
    }
}


// A service derived from the service is asked its own operations.
TEST_F(PriceListTest, ADerivedServiceAnswersWithItsOverrides)
{
    AddStocks();
    const auto service = stage.MakeService<ClosePricedService>();
    ExpectAsOneByOne(*service);
    std::vector<Interface::PriceListEntry> entries = Entries();
    service->FillPriceList(entries.data(), 1, 1, AllFields);
    // For CU the override takes the close 3500 where the plain service gives the settlement 3400,
    // and the reference of kind 1 comes back doubled, 2 * 3400 = 6800.
    EXPECT_EQ(entries[0].refPrice, 3500);
    EXPECT_EQ(entries[0].refPriceByKind, 6800);
}

TEST_F(PriceListTest, WithoutBaseDataEveryEntryIsZero)
{
    AddStocks();
    const auto service = stage.MakeService();
    // The container is not set running in this test, so the service does not hold on to base data
    // and finds none after this call.
    stage.DropBaseData();
    ExpectAsOneByOne(*service);
    std::vector<Interface::PriceListEntry> entries = Entries();
    service->FillPriceList(entries.data(), static_cast<std::int32_t>(entries.size()), 2, AllFields);
    // The comparison above would accept two equal wrong answers, so the zeros are checked by
    // themselves.
    for (const Interface::PriceListEntry& entry : entries) {
        EXPECT_EQ(entry.refPrice, 0);
        EXPECT_EQ(entry.change, 0.0);
    }
}

// A list read while other threads read prices and rewrite quotes under their locks: no thread
// waits on another for ever, and every answer is one of the quote's states.
TEST_F(PriceListTest, ListsAndSingleAsksRunTogether)
{
    AddStocks();
    const auto service = stage.MakeService();
    // While the container runs, the service keeps the base data it has found, so the threads share
    // one kept object.
    stage.container->running = true;
    std::vector<std::thread> threads;
    // One counter for each thread, read after the joins, so the counters need no lock of their
    // own.
    std::vector<int> wrong(3, 0);
    threads.emplace_back([&] {
        for (int n = 0; n < 300; ++n) {
            std::vector<Interface::PriceListEntry> entries = Entries();
            service->FillPriceList(entries.data(), static_cast<std::int32_t>(entries.size()), 2, AllFields);
            // CU's previous close is 3500 or 3501.
            if (entries[0].refPriceByKind != 3500 && entries[0].refPriceByKind != 3501) ++wrong[0];
        }
    });
    threads.emplace_back([&] {
        for (int n = 0; n < 3000; ++n) {
            const std::int32_t close = service->GetRefPriceByKind(stocks[0], 2);
            if (close != 3500 && close != 3501) ++wrong[1];
        }
    });
    threads.emplace_back([&] {
        for (int n = 0; n < 3000; ++n) {
            // Odd rounds lock CU and rewrite it, even rounds lock 600000 and change nothing. A
            // null answer is counted and skips the unlock. The unlock has to name the stock that
            // was locked, or the other threads could wait on that quote for good.
            DynItemData* quote = stage.base->LockQuote(stocks[n % 2 ? 0 : 1]);
            if (!quote) {
                ++wrong[2];
                continue;
            }
            // LastClose flips between 3500 and 3501 under the lock; these are the two values the
            // reading threads accept.
            if (n % 2) quote->LastClose = quote->LastClose == 3500 ? 3501 : 3500;
            stage.base->UnlockQuote(stocks[n % 2 ? 0 : 1]);
        }
    });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong, std::vector<int>(3, 0));
}

}  // namespace
}  // namespace advtest
