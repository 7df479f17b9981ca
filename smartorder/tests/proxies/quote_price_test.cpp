// Quote prices read on demand from the quote table, by kind, in the item's price units: the
// reference price before the first trade, the table's mark of a missing value, and what cannot
// be read (an unknown kind, a zero price, a divisor of 0, a missing service).
#include "NullAdvanceData.h"
#include "PlugInStage.h"
#include "QuoteTable.h"
#include "smartorder/StgyQuoteProxy.h"

namespace smartordertest {

namespace {

using Veko::STKPTR;

// Decides which reference price applies before the first trade. While priced is false, the
// previous close is used.
class Settlement : public chartstest::NullAdvanceData {
public:
    bool IsSettlementPriced(const STKPTR&) override { return priced; }
    bool priced { false };
};

class QuotePrices : public testing::Test {
protected:
    // Every price gets a different raw value, so a kind that read the wrong field would show. With
    // PriceRate 10 a raw 35120 comes out as 3512.0.
    QuotePrices()
    {
        table->item->PriceRate = 10;
        Veko::DynItemData& b = table->block;
        b.LastClose = 34900;
        b.LastClear = 35000;
        b.RiseLimit = 37100;
        b.FallLimit = 32900;
        b.Now = 35120;
        b.Levels[0].BidPrice = 35110;
        b.Levels[0].AskPrice = 35130;
        GetAPIMgr()->RegisterAPI(table);
        GetAPIMgr()->RegisterAPI(settlement);
    }
    // The destructor body runs before the members go, so both services are unregistered while the
    // stage and the handles still exist.
    ~QuotePrices() override
    {
        GetAPIMgr()->UnregisterAPI(settlement);
        GetAPIMgr()->UnregisterAPI(table);
    }
    // Turns the success flag and the output argument into one value, so that a failed read cannot
    // be mistaken for a price of 0.
    std::optional<double> Price(int kind)
    {
        double price = -1;
        if (!Veko::AutoOrder::GetQuotePrice(rb, kind, price)) return std::nullopt;
        return price;
    }

    PlugInStage stage { "smartorder_quote_prices" };
    Handle<QuoteTable> table { new QuoteTable };
    Handle<Settlement> settlement { new Settlement };
    const STKPTR rb { 2000, L"rb2705" };
};

TEST_F(QuotePrices, EachKindReadsItsPriceInTheItemsUnits)
{
    // Kinds 1 to 7 read Now, bid, ask, RiseLimit, FallLimit, LastClose and LastClear in turn; 0
    // and 8 lie just outside the range.
    const struct {
        int kind;
        std::optional<double> price;
    } cases[] = { { 0, std::nullopt }, { 1, 3512.0 }, { 2, 3511.0 }, { 3, 3513.0 },        { 4, 3710.0 },
                  { 5, 3290.0 },       { 6, 3490.0 }, { 7, 3500.0 }, { 8, std::nullopt } };
    for (const auto& c : cases) EXPECT_EQ(Price(c.kind), c.price) << "kind " << c.kind;
}

TEST_F(QuotePrices, BeforeTheFirstTradeTheLastPriceIsTheReferencePrice)
{
    table->block.Now = 0;
    EXPECT_EQ(Price(1), 3490.0) << "the previous close";
    settlement->priced = true;
    EXPECT_EQ(Price(1), 3500.0) << "the previous settlement of a settlement-priced contract";
    // LastClose is still 34900 here, so a settlement-priced contract does not fall back to the
    // close when its settlement is missing.
    table->block.LastClear = 0;
    EXPECT_EQ(Price(1), std::nullopt) << "no reference price either";
}

TEST_F(QuotePrices, WhatCannotBeReadGivesNoPrice)
{
    table->block.Levels[0].BidPrice = 0;
    EXPECT_EQ(Price(2), std::nullopt) << "a zero price";
    // The lowest 32-bit value. Unlike a plain 0 in the field, which gives no price, it reads
    // successfully as 0.0.
    table->block.Levels[0].AskPrice = static_cast<std::int32_t>(0x80000000u);
    EXPECT_EQ(Price(3), 0.0) << "the mark of a missing value counts as 0";
    // RiseLimit still holds 37100, so only the divisor can make kind 4 fail.
    table->item->PriceRate = 0;
    EXPECT_EQ(Price(4), std::nullopt) << "a divisor of 0";
    table->item.reset();
    EXPECT_EQ(Price(4), std::nullopt) << "no item";
    int unit = 7;
    EXPECT_FALSE(Veko::AutoOrder::GetPriceUnit(rb, unit));
}

TEST(QuotePricesWithoutServices, GiveNoPrice)
{
    PlugInStage stage("smartorder_quote_prices_none");
    double price = -1;
    // With a stage but neither table nor settlement registered, each valid kind must fail for want
    // of the service.
    for (int kind = 1; kind <= 7; ++kind) EXPECT_FALSE(Veko::AutoOrder::GetQuotePrice(STKPTR(2000, L"rb2705"), kind, price));
    Veko::DynItemData block;
    EXPECT_FALSE(Veko::AutoOrder::GetQuoteBlock(STKPTR(2000, L"rb2705"), block));
}

TEST_F(QuotePrices, AQuoteBlockOfZerosHasNoPriceOfAnyKind)
{
    // A default block together with a valid PriceRate of 10: the zero fields alone leave every
    // kind without a price.
    table->block = Veko::DynItemData();
    for (int kind = 1; kind <= 7; ++kind) EXPECT_EQ(Price(kind), std::nullopt) << "kind " << kind;
}

}  // namespace

}  // namespace smartordertest
