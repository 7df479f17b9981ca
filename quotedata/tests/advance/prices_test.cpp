// Reference prices, last prices and price changes of the advanced data service.
#include <climits>

#include "AdvanceTest.h"

namespace advtest {
namespace {

// A group flag above 0 decides by itself: 99 makes a stock of market 2000 close-priced, and 100
// makes one of market 1000 settlement-priced. With 0 or -4 the market decides, which means
// settlement for 3000 and close for 1000 and 1001.
TEST_F(AdvanceTest, SettlementPricingFollowsGroupFlagElseMarket)
{
    struct Case {
        int marketId;
        int flag;
        bool expected;
    };
    const Case cases[] = {
        { 2000, 100, true },  { 2000, 130, false }, { 2000, 199, true },  { 2000, 200, false },
        { 2000, 204, true },  { 2000, 211, true },  { 2000, 99, false },  { 1000, 0, false },
        { 1001, 0, false },   { 3000, 0, true },    { 3000, -4, true },   { 1000, 100, true },
    };
    for (const int marketId : { 1000, 1001, 2000, 3000 }) stage.Market(marketId);
    const auto service = stage.MakeService();
    int groupId = 1;
    // Each case gets a group and an item of its own, G1 to G12, so no flag overwrites an earlier
    // one. They are added after the service is made and still count.
    for (const Case& c : cases) {
        stage.Group(c.marketId, groupId, c.flag);
        const STKPTR stock = stage.Item(c.marketId, L"G" + std::to_wstring(groupId), groupId);
        EXPECT_EQ(service->IsSettlementPriced(stock), c.expected) << c.marketId << " flag " << c.flag;
        ++groupId;
    }
    // Without an item the market decides.
    EXPECT_FALSE(service->IsSettlementPriced(STKPTR(1000, L"NONE")));
    EXPECT_TRUE(service->IsSettlementPriced(STKPTR(2000, L"NONE")));
}

// GetPreClosePrice does not follow IsSettlementPriced. With flag 211 it reads the close, 3000 /
// 100 = 30, while GetRefPriceInt takes the settlement 3100. With flag 100 it reads the settlement,
// 3100 / 100 = 31.
TEST_F(AdvanceTest, PreviousClosePriceHasItsOwnFlagRule)
{
    stage.Market(2000);
    stage.Group(2000, 1, 211);
    stage.Group(2000, 2, 100);
    const STKPTR flag211 = stage.Item(2000, L"A", 1, 100);
    const STKPTR flag100 = stage.Item(2000, L"B", 2, 100);
    const STKPTR noFlag = stage.Item(2000, L"C", 0, 100);
    stage.Quote(flag211, 3000, 3100, 0, 0);
    stage.Quote(flag100, 3000, 3100, 0, 0);
    stage.Quote(noFlag, INT_MIN, 3100, 0, 0);
    const auto service = stage.MakeService();

    double out = -1;
    EXPECT_TRUE(service->GetPreClosePrice(flag211, out));
    EXPECT_DOUBLE_EQ(out, 30.0);
    EXPECT_EQ(service->GetRefPriceInt(flag211), 3100);

    EXPECT_TRUE(service->GetPreClosePrice(flag100, out));
    EXPECT_DOUBLE_EQ(out, 31.0);

    // Settlement-priced by its market, yet the previous close is read, and INT_MIN means none.
    EXPECT_TRUE(service->IsSettlementPriced(noFlag));
    out = -1;
    EXPECT_TRUE(service->GetPreClosePrice(noFlag, out));
    EXPECT_DOUBLE_EQ(out, 0.0);

    // A key whose cached positions are stale still finds its item.
    EXPECT_TRUE(service->GetPreClosePrice(STKPTR(2000, L"a", 5, 7), out));
    EXPECT_DOUBLE_EQ(out, 30.0);
}

TEST_F(AdvanceTest, PreviousClosePriceMissesLeaveOutUnchanged)
{
    stage.Market(2000);
    const STKPTR noRate = stage.Item(2000, L"A", 0, 0);
    const STKPTR negativeRate = stage.Item(2000, L"B", 0, -10);
    stage.Quote(noRate, 3000, 0, 0, 0);
    stage.Quote(negativeRate, 3000, 0, 0, 0);
    const auto service = stage.MakeService();

    // No item, no market, rate 0 and rate -10 return false and write nothing. An invalid stored
    // price is different: it returns true with 0. Callers therefore have to test the result before
    // they use out.
    for (const STKPTR& stock : { STKPTR(2000, L"NONE"), STKPTR(4000, L"A"), noRate, negativeRate }) {
        double out = -1;
        EXPECT_FALSE(service->GetPreClosePrice(stock, out)) << stock.ToText();
        EXPECT_EQ(out, -1) << stock.ToText();
    }
    stage.DropBaseData();
    double out = -1;
    EXPECT_FALSE(service->GetPreClosePrice(STKPTR(2000, L"A"), out));
    EXPECT_EQ(out, -1);
}

TEST_F(AdvanceTest, PickValidValueTakesFirstNonZeroAndHidesInvalid)
{
    const auto service = stage.MakeService();
    struct Case {
        std::int32_t first;
        std::int32_t second;
        std::int32_t expected;
    };
    // The choice comes first and the check for INT_MIN after it. { INT_MIN, 5 } gives 0, not 5:
    // INT_MIN is non-zero, so it is taken and then turned into 0. Other negative values, such as
    // -3, pass through.
    const Case cases[] = {
        { 0, 1234, 1234 }, { INT_MIN, 5, 0 }, { 0, 0, 0 }, { 7, 9, 7 }, { 0, INT_MIN, 0 }, { -3, 9, -3 },
    };
    for (const Case& c : cases) EXPECT_EQ(service->PickValidValue(c.first, c.second), c.expected) << c.first;
}

TEST_F(AdvanceTest, LastPriceFallsBackToReferencePrice)
{
    stage.Market(1000);
    stage.Market(2000);
    const STKPTR share = stage.Item(1000, L"600000", 0, 100);
    const STKPTR future = stage.Item(2000, L"CU", 0, 10);
    const STKPTR traded = stage.Item(2000, L"AL", 0, 10);
    stage.Quote(share, 1500, 1510, 0, 0);
    stage.Quote(future, 1500, 1510, 0, 0);
    stage.Quote(traded, 1500, 1510, 0, 1520);
    const auto service = stage.MakeService();

    // A last price of 0 falls back to the reference: the close 1500 for the share in market 1000,
    // the settlement 1510 for the future in 2000. The traded stock keeps its 1520. GetLastPrice
    // then divides by the stored rate, 1500 / 100 = 15 and 1520 / 10 = 152.
    EXPECT_EQ(service->GetLastPriceInt(share), 1500);
    EXPECT_EQ(service->GetLastPriceInt(future), 1510);
    EXPECT_EQ(service->GetLastPriceInt(traded), 1520);
    EXPECT_DOUBLE_EQ(service->GetLastPrice(share), 15.0);
    EXPECT_DOUBLE_EQ(service->GetLastPrice(traded), 152.0);
    // A first value of 0 gives way to the last argument, 2500 / 100 = 25; INT_MIN does not give
    // way and ends as 0.
    EXPECT_DOUBLE_EQ(service->PickValidPrice(0, share, 2500), 25.0);
    EXPECT_DOUBLE_EQ(service->PickValidPrice(INT_MIN, share, 2500), 0.0);
    EXPECT_DOUBLE_EQ(service->GetLastPrice(STKPTR(1000, L"NONE")), 0.0);
}

TEST_F(AdvanceTest, PricesOfItemsWithoutRateAreZero)
{
    stage.Market(2000);
    const STKPTR stock = stage.Item(2000, L"CU", 0, 0);
    // Last price 1520 and settlement 1510 are both valid, so the zeros below come from the rate of
    // 0 and not from a price.
    stage.Quote(stock, 1500, 1510, 0, 1520);
    const auto service = stage.MakeService();
    // The stored values stay readable; only the divisions refuse.
    EXPECT_EQ(service->GetLastPriceInt(stock), 1520);
    EXPECT_EQ(service->GetLastPrice(stock), 0.0);
    EXPECT_EQ(service->PickValidPrice(1520, stock, 0), 0.0);
    EXPECT_EQ(service->GetPriceChange(stock, 1), 0.0);
}

TEST_F(AdvanceTest, ReferencePriceByKind)
{
    stage.Market(2000);
    const STKPTR stock = stage.Item(2000, L"CU");
    const STKPTR invalid = stage.Item(2000, L"AL");
    stage.Quote(stock, 3000, 3100, 3200, 0);
    stage.Quote(invalid, INT_MIN, INT_MIN, INT_MIN, 0);
    const auto service = stage.MakeService();
    // Kind 1 reads the settlement, 2 the close and 3 the third price given to the quote. An
    // unknown kind and a stored INT_MIN both give 0, so the result cannot tell them apart.
    const std::pair<int, std::int32_t> cases[] = { { 1, 3100 }, { 2, 3000 }, { 3, 3200 }, { 0, 0 }, { 4, 0 } };
    for (const auto& [kind, expected] : cases) {
        EXPECT_EQ(service->GetRefPriceByKind(stock, kind), expected) << kind;
        EXPECT_EQ(service->GetRefPriceByKind(invalid, kind), 0) << kind;
    }
    EXPECT_EQ(service->GetRefPriceByKind(STKPTR(2000, L"NONE"), 2), 0);
}

TEST_F(AdvanceTest, PriceChangeAgainstKindReference)
{
    stage.Market(2000);
    const STKPTR stock = stage.Item(2000, L"CU", 0, 1);
    const STKPTR untraded = stage.Item(2000, L"AL", 0, 1);
    const STKPTR scaled = stage.Item(2000, L"ZN", 0, 100);
    stage.Quote(stock, 3500, 3400, 3300, 3600);
    stage.Quote(untraded, 3500, 3400, 3300, 0);
    stage.Quote(scaled, 3500, 3400, INT_MIN, 3600);
    const auto service = stage.MakeService();

    struct Case {
        STKPTR stock;
        int kind;
        double change;
    };
    // The change is (last - reference) / rate, as (3600 - 3400) / 100 = 2 for scaled. An untraded
    // stock counts with a last price of 0 and gives -3500; an INT_MIN reference counts as 0, so
    // 3600 / 100 = 36. Kind 4 is not taken as a reference of 0, which would give 3600, but yields
    // no change.
    const Case cases[] = {
        { stock, 1, 200.0 },     { stock, 2, 100.0 },     { stock, 3, 300.0 },   { stock, 4, 0.0 },
        { untraded, 2, -3500.0 }, { scaled, 1, 2.0 },      { scaled, 3, 36.0 },   { STKPTR(2000, L"NONE"), 1, 0.0 },
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(service->GetPriceChange(c.stock, c.kind), c.change) << c.stock.VKCode << " kind " << c.kind;
    }

    // The rate comes from the item passed in: a default-built one gives no change, although the
    // stock's stored rate is 1.
    BaseItemData noRate;
    EXPECT_EQ(service->CalcPriceChange(stock, noRate, 1), 0.0);
}

TEST_F(AdvanceTest, PriceChangePercentNeedsBothPrices)
{
    stage.Market(2000);
    const STKPTR rising = stage.Item(2000, L"CU", 0, 100);
    const STKPTR untraded = stage.Item(2000, L"AL", 0, 100);
    const STKPTR noReference = stage.Item(2000, L"ZN", 0, 100);
    stage.Quote(rising, 100, 200, 0, 110);
    stage.Quote(untraded, 100, 200, 0, 0);
    stage.Quote(noReference, INT_MIN, 0, 0, 110);
    const auto service = stage.MakeService();

    // (110 - 100) / 100 is 10 percent, and (110 - 200) / 200 is -45 percent. Unlike the plain
    // change, a last price of 0 or a reference of 0 or INT_MIN gives 0.0 here, which also avoids a
    // division by a zero reference.
    EXPECT_DOUBLE_EQ(service->GetPriceChangePercent(rising, 2), 10.0);
    EXPECT_DOUBLE_EQ(service->GetPriceChangePercent(rising, 1), -45.0);
    EXPECT_EQ(service->GetPriceChangePercent(rising, 5), 0.0);
    EXPECT_EQ(service->GetPriceChangePercent(untraded, 2), 0.0);
    EXPECT_EQ(service->GetPriceChangePercent(noReference, 2), 0.0);
    EXPECT_EQ(service->GetPriceChangePercent(noReference, 1), 0.0);
    EXPECT_EQ(service->GetPriceChangePercent(STKPTR(2000, L"NONE"), 2), 0.0);
    // The item is not read: a record without a rate still gives the percent.
    EXPECT_DOUBLE_EQ(service->CalcPriceChangePercent(rising, BaseItemData(), 2), 10.0);
}

TEST_F(AdvanceTest, WithoutBaseDataEveryPriceIsMissing)
{
    stage.Market(2000);
    stage.Group(2000, 1, 130);
    const STKPTR stock = stage.Item(2000, L"CU", 1, 1);
    stage.Quote(stock, 100, 200, 300, 110);
    const auto service = stage.MakeService();
    // Flag 130 makes the stock close-priced while base data is there. Once it is gone the group
    // cannot be read and market 2000 decides, so the same question turns true below.
    ASSERT_FALSE(service->IsSettlementPriced(stock));
    stage.DropBaseData();

    // The item passed in has a valid rate, so the zero changes below come from the quote that
    // cannot be read.
    BaseItemData item;
    item.PriceRate = 1;
    EXPECT_TRUE(service->IsSettlementPriced(stock));
    EXPECT_EQ(service->GetRefPriceInt(stock), 0);
    EXPECT_EQ(service->GetLastPriceInt(stock), 0);
    EXPECT_EQ(service->GetLastPrice(stock), 0.0);
    EXPECT_EQ(service->PickValidPrice(5, stock, 0), 0.0);
    EXPECT_EQ(service->GetRefPriceByKind(stock, 2), 0);
    EXPECT_EQ(service->CalcPriceChange(stock, item, 2), 0.0);
    EXPECT_EQ(service->GetPriceChange(stock, 2), 0.0);
    EXPECT_EQ(service->CalcPriceChangePercent(stock, item, 2), 0.0);
    EXPECT_EQ(service->GetPriceChangePercent(stock, 2), 0.0);
    // This works on its arguments alone, whereas PickValidPrice above needs the stored rate and
    // gives 0 even for a valid 5.
    EXPECT_EQ(service->PickValidValue(0, 5), 5);
}

// Overrides reach the operations that use them.
TEST_F(AdvanceTest, OperationsCallOverridesOfEachOther)
{
    stage.Market(2000);
    const STKPTR stock = stage.Item(2000, L"CU", 0, 10);
    stage.Quote(stock, 100, 200, 300, 0);
    const Handle<Interface::AdvanceDataSvcI> service = stage.MakeService<ClosePricedService>();

    // Here the reference is the close 100 instead of the settlement 200, and picked values come
    // out doubled. The last price 0 falls back to 100 and returns as 200, which the rate 10 turns
    // into 20. PickValidPrice doubles 50 to 100 and returns 10.
    EXPECT_EQ(service->GetRefPriceInt(stock), 100);
    EXPECT_EQ(service->GetLastPriceInt(stock), 200);
    EXPECT_DOUBLE_EQ(service->GetLastPrice(stock), 20.0);
    EXPECT_DOUBLE_EQ(service->PickValidPrice(50, stock, 0), 10.0);
    EXPECT_EQ(service->GetRefPriceByKind(stock, 3), 600);
    // Last 0 doubled is 0; the reference 100 doubled is 200.
    EXPECT_DOUBLE_EQ(service->GetPriceChange(stock, 2), -20.0);
    stage.Quote(stock, 100, 200, 300, 150);
    // Both prices are doubled, 150 to 300 and 100 to 200, and (300 - 200) / 200 is 50 percent.
    EXPECT_DOUBLE_EQ(service->GetPriceChangePercent(stock, 2), 50.0);
}

TEST_F(AdvanceTest, ServiceIsFoundUnderItsName)
{
    const auto service = stage.MakeService();
    EXPECT_EQ(service->GetFullName(), L"Veko.Platform.Service.AdvanceDataSvc.1");
    stage.registry->RegisterAPI(service);
    const auto found = Kernel::GetNamedService<Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    // The lookup returns the interface part of the object, whose address may differ from that of
    // the whole, so the expected pointer is cast first.
    EXPECT_EQ(found.get(), static_cast<Interface::AdvanceDataSvcI*>(service.get()));
    stage.registry->UnregisterAPI(service);
}

}  // namespace
}  // namespace advtest

namespace advtest {
namespace {

// Asks about a second stock from inside the calculation, both ways.
class CrossAskingService : public AdvanceDataSvc {
public:
    using AdvanceDataSvc::AdvanceDataSvc;
    STKPTR other;
    double CalcPriceChangePercent(const STKPTR& stock, const BaseItemData& item, std::int32_t kind) override
    {
        // This ends the recursion: GetPriceChangePercent below comes back into this override for
        // the other stock, which without this line would ask for itself again without end.
        if (stock == other) return AdvanceDataSvc::CalcPriceChangePercent(stock, item, kind);
        const double nested = GetPriceChangePercent(other, kind);
        const double forOther = AdvanceDataSvc::CalcPriceChangePercent(other, item, kind);
        const double own = AdvanceDataSvc::CalcPriceChangePercent(stock, item, kind);
        // Three percents are packed into one number, so a price reused for the wrong stock shows
        // in its own digits. 10, 20 and 20 give 102020; the first stock's prices used for forOther
        // would give 102010.
        return own * 10000 + nested * 100 + forOther;
    }
};

TEST_F(AdvanceTest, CalculationOnlyReusesPricesFetchedForItsOwnStock)
{
    stage.Market(2000);
    const STKPTR first = stage.Item(2000, L"CU", 0, 1);
    const STKPTR second = stage.Item(2000, L"AL", 0, 1);
    stage.Quote(first, 100, 0, 0, 110);
    stage.Quote(second, 100, 0, 0, 120);
    const auto service = stage.MakeService<CrossAskingService>();
    service->other = second;
    // Own 10 %, then 20 % for the other stock both through the service and directly.
    EXPECT_DOUBLE_EQ(service->GetPriceChangePercent(first, 2), 10 * 10000 + 20 * 100 + 20);
    EXPECT_DOUBLE_EQ(service->GetPriceChangePercent(second, 2), 20.0);
    // Asked again after the second stock, to show that prices fetched for that one do not carry
    // over.
    EXPECT_DOUBLE_EQ(service->GetPriceChangePercent(first, 2), 10 * 10000 + 20 * 100 + 20);
}

}  // namespace
}  // namespace advtest

namespace advtest {
namespace {

TEST_F(AdvanceTest, BaseDataIsKeptOnlyWhileTheContainerRuns)
{
    stage.Market(2000);
    const STKPTR stock = stage.Item(2000, L"CU", 0, 1);
    stage.Quote(stock, 100, 0, 0, 110);
    const auto service = stage.MakeService();
    stage.container->running = true;
    EXPECT_DOUBLE_EQ(service->GetPriceChangePercent(stock, 2), 10.0);
    // The count of registry lookups is noted after the first answer, which had to fetch the base
    // data. If it stays equal after DropBaseData, the kept object gave the second answer.
    const int asks = stage.registry->asks;
    stage.DropBaseData();
    EXPECT_DOUBLE_EQ(service->GetPriceChangePercent(stock, 2), 10.0);
    EXPECT_EQ(stage.registry->asks, asks);

    // Once the container stops, the kept object is no longer used: the registry is asked again,
    // has no base data to give, and the percent is 0.
    stage.container->running = false;
    EXPECT_EQ(service->GetPriceChangePercent(stock, 2), 0.0);
    EXPECT_GT(stage.registry->asks, asks);
}

}  // namespace
}  // namespace advtest
