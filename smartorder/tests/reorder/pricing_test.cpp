// The chase's trade requests: the first order from the record's Order, each chase from its
// Reorder settings, priced by the price type from the live quote, on the tick, a chase inside
// the day's limits; what must not be sent; the rule that ends a chase that drifted too far.
#include "NullAdvanceData.h"
#include "PlugInStage.h"
#include "QuoteTable.h"
#include "smartorder/StgyQuoteProxy.h"
#include "smartorder/StrategyMsgProxy.h"
#include "smartorder/reorder/ChasePricing.h"

namespace smartordertest {

namespace {

using namespace Veko::AutoOrder;
using Veko::STKPTR;

// Returns a complete order that passes every check, so a test can change one field and know what
// caused the outcome. LimitPrice is 3333, below the fixture's fall limit of 3400.0, so no price
// taken from the quote can be mistaken for it.
Json::Value Order(const wchar_t* direction, const wchar_t* limitPriceType, int offset)
{
    Json::Value order(Json::objectValue);
    order[L"Contract"][L"ExchangeCode"] = L"SHFE";
    order[L"Contract"][L"ContractCode"] = L"rb2705";
    order[L"Direction"] = direction;
    order[L"OffsetFlag"] = L"0";
    order[L"Volume"] = 10;
    order[L"PriceType"] = L"2";
    order[L"LimitPriceType"] = limitPriceType;
    order[L"LimitPriceOffset"] = offset;
    order[L"LimitPrice"] = L"3333";
    order[L"MiniPriceTick"] = 0.2;
    return order;
}

class ChasePricing : public testing::Test {
protected:
    // Quote prices are whole numbers scaled by PriceRate: 35000 with a rate of 10 is 3500.0. Bid
    // and ask lie five ticks of 0.2 apart, so a test can tell which side of the quote was read.
    ChasePricing()
    {
        table->item->PriceRate = 10;
        table->item->Deci = 1;
        Veko::DynItemData& b = table->block;
        b.Now = 35000;
        b.LastClose = 34900;
        b.RiseLimit = 36000;
        b.FallLimit = 34000;
        b.Levels[0].BidPrice = 34990;
        b.Levels[0].AskPrice = 35000;
        GetAPIMgr()->RegisterAPI(table);
        GetAPIMgr()->RegisterAPI(advanced);
        msgProxy.Init();
    }
    // The body runs before any member is destroyed, so both handles still hold their objects while
    // they are unregistered, in the reverse order of the registration.
    ~ChasePricing() override
    {
        GetAPIMgr()->UnregisterAPI(advanced);
        GetAPIMgr()->UnregisterAPI(table);
    }
    // The request's price, or its refusal.
    std::wstring Priced(const Json::Value& order, const Json::Value& chase = Json::Value(), int remaining = 0)
    {
        Json::Value request;
        // A negative result is a refusal. Folding it into the returned text lets one comparison
        // check either a price or the exact refusal code. The null default for chase means a first
        // order, whose volume comes from the order and not from remaining.
        const int result = BuildOrderRequest(rb, request, order, chase, remaining, &quotes);
        if (result < 0) return L"refused " + std::to_wstring(result);
        return request[L"129"].asString();
    }

    // Members are built in this order and destroyed in reverse, so the stage outlives everything
    // below it.
    PlugInStage stage { "smartorder_chase_pricing" };
    Handle<QuoteTable> table { new QuoteTable };
    Handle<chartstest::NullAdvanceData> advanced { new chartstest::NullAdvanceData };
    StrategyMsgProxy msgProxy { Json::Value(Json::objectValue) };
    // Keeps the address of msgProxy, which therefore has to be declared above it.
    StgyQuoteProxy quotes { &msgProxy };
    const STKPTR rb { 2000, L"rb2705" };
};

TEST_F(ChasePricing, ThePriceTypeChoosesTheQuoteAndTheOffsetMovesItByTicks)
{
    // A positive offset makes the order more willing to trade: up for a buy (direction 0), down
    // for a sell (direction 1). A sell at the own side with offset 1 starts at the ask 3500.0 and
    // gives 3499.8; offset -1 on a buy goes the other way, from 3500.0 to 3499.8. 停板价 picks the
    // limit by direction, while 涨停价 and 跌停价 name one limit whatever the direction.
    const struct {
        const wchar_t* direction;
        const wchar_t* type;
        int offset;
        const wchar_t* price;
    } cases[] = {
        { L"0", L"对手价", 2, L"3500.4" },  // the ask, two ticks up
        { L"1", L"对手价", 2, L"3498.6" },  // the bid, two ticks down
        { L"0", L"挂单价", 0, L"3499.0" },  // the own side, as quoted
        { L"1", L"挂单价", 1, L"3499.8" },
        { L"0", L"最新价", -1, L"3499.8" },
        { L"0", L"停板价", 0, L"3600.0" },  // a buy's limit is the rise limit
        { L"1", L"停板价", 0, L"3400.0" },
        { L"1", L"涨停价", 0, L"3600.0" },
        { L"0", L"跌停价", 0, L"3400.0" },
    };
    // Prices are compared as text, so the number of decimals counts too: 3499.0 keeps its zero.
    for (const auto& c : cases) EXPECT_EQ(Priced(Order(c.direction, c.type, c.offset)), c.price) << c.type << " " << c.direction;
}

TEST_F(ChasePricing, TheRequestCarriesTheOrdersFieldsAndAChaseItsRest)
{
    Json::Value order = Order(L"1", L"对手价", 0);
    // Raw fields travel to the request under their own key.
    order[L"ExtRawData"][L"119"] = L"1";
    order[L"OffsetFlag"] = L"1";
    Json::Value request;
    // With a null chase the remaining count of 0 is ignored and the volume stays the order's 10.
    ASSERT_EQ(BuildOrderRequest(rb, request, order, Json::Value(), 0, &quotes), 0);
    EXPECT_EQ(request[L"54"], Json::Value(L"SHFE"));
    EXPECT_EQ(request[L"63"], Json::Value(L"rb2705"));
    EXPECT_EQ(request[L"112"], Json::Value(L"1"));
    EXPECT_EQ(request[L"117"], Json::Value(L"1"));
    EXPECT_EQ(request[L"119"], Json::Value(L"1")) << "copied from ExtRawData";
    // The order holds the number 10 and the request the text 10. Json values of different types do
    // not compare equal, so this checks the conversion as well.
    EXPECT_EQ(request[L"130"], Json::Value(L"10"));
    EXPECT_EQ(request[L"40"], Json::Value(L"2"));

    // The chase has its own offset of 1 where the order has 0, so the price shows whose settings
    // were used: the bid 3499.0 less one tick is 3498.8, the order's own would be 3499.0.
    Json::Value chase(Json::objectValue);
    chase[L"PriceType"] = 2;
    chase[L"LimitPriceType"] = L"对手价";
    chase[L"LimitPriceOffset"] = 1;
    // The request of the first order is passed in again, so the call has to overwrite the old
    // volume and price.
    ASSERT_EQ(BuildOrderRequest(rb, request, order, chase, 4, &quotes), 0);
    EXPECT_EQ(request[L"130"], Json::Value(L"4")) << "the rest";
    EXPECT_EQ(request[L"40"], Json::Value(L"2"));
    EXPECT_EQ(request[L"129"], Json::Value(L"3498.8")) << "the chase's own settings";
    // The price type may be stored as a number or as text. A boolean is neither, and the price
    // then falls back to LimitPrice without looking at the quote.
    chase[L"PriceType"] = L"2";
    EXPECT_EQ(Priced(order, chase, 4), L"3498.8");
    chase[L"PriceType"] = true;
    EXPECT_EQ(Priced(order, chase, 4), L"3333") << "no price type: sent as the order's limit price";
}

TEST_F(ChasePricing, CustomAndMarketPricesNeverReadTheQuote)
{
    // Wipes the quote, so a price that comes out below cannot have been read from it. The refusal
    // in the last line shows that this quote really is unusable.
    table->block = Veko::DynItemData();
    EXPECT_EQ(Priced(Order(L"0", L"CustomPrice", 3)), L"3333");
    Json::Value chase(Json::objectValue);
    chase[L"PriceType"] = 2;
    chase[L"LimitPriceType"] = L"CustomPrice";
    // The chase's CustomPrice wins over the order's 对手价, which would need the quote.
    EXPECT_EQ(Priced(Order(L"0", L"对手价", 0), chase, 3), L"3333");
    Json::Value market = Order(L"0", L"对手价", 0);
    market[L"PriceType"] = L"1";
    EXPECT_EQ(Priced(market), L"3333") << "a market order keeps the limit price field";
    EXPECT_EQ(Priced(Order(L"0", L"对手价", 0)), L"refused -100") << "a limit order needs the quote";
}

TEST_F(ChasePricing, AChaseStaysInsideTheDaysLimitsAndEveryPriceOnTheTick)
{
    Json::Value chase(Json::objectValue);
    chase[L"PriceType"] = 2;
    chase[L"LimitPriceType"] = L"对手价";
    // 600 ticks of 0.2 are 120.0. A buy would go from the ask 3500.0 to 3620.0, past the rise
    // limit 3600.0, and a sell from the bid 3499.0 to 3379.0, under the fall limit 3400.0.
    chase[L"LimitPriceOffset"] = 600;
    EXPECT_EQ(Priced(Order(L"0", L"对手价", 0), chase, 1), L"3600.0") << "moved to the rise limit";
    EXPECT_EQ(Priced(Order(L"1", L"对手价", 0), chase, 1), L"3400.0") << "moved to the fall limit";
    EXPECT_EQ(Priced(Order(L"0", L"对手价", 600)), L"3620.0") << "the first order goes as computed";
    // 3500.1 lies halfway between the ticks 3500.0 and 3500.2, and this buy goes to the upper one.
    table->block.Levels[0].AskPrice = 35001;  // 3500.1, off the 0.2 tick
    EXPECT_EQ(Priced(Order(L"0", L"对手价", 0)), L"3500.2") << "put on the tick";
}

TEST_F(ChasePricing, WhatCannotBeSoundIsRefusedBeforeSending)
{
    Json::Value request;
    EXPECT_EQ(BuildOrderRequest(STKPTR(-1, L""), request, Order(L"0", L"对手价", 0), Json::Value(), 0, &quotes), -1)
        << "an unresolved contract";
    // A null proxy is a refusal with a code, not a crash, even though this price type needs a
    // quote.
    EXPECT_EQ(BuildOrderRequest(rb, request, Order(L"0", L"对手价", 0), Json::Value(), 0, nullptr), -1) << "no quote proxy";
    // Only the sign is checked here, so the exact code for an unknown type is left open.
    EXPECT_LT(BuildOrderRequest(rb, request, Order(L"0", L"随便价", 0), Json::Value(), 0, &quotes), 0) << "an unknown type";

    const struct {
        const wchar_t* member;
        Json::Value value;
    } unsound[] = {
        { L"Volume", Json::Value(0) },          { L"Volume", Json::Value(-1) },
        { L"MiniPriceTick", Json::Value(0) },   { L"MiniPriceTick", Json::Value(-0.2) },
    };
    // Each case spoils one member of an otherwise good order, so the refusal can have no other
    // cause.
    for (const auto& u : unsound) {
        Json::Value order = Order(L"0", L"对手价", 0);
        order[u.member] = u.value;
        EXPECT_EQ(Priced(order), L"refused -2") << u.member << " " << u.value.toStyledString();
    }
    // CustomPrice makes LimitPrice the price that is sent. It has to be text that reads as a
    // number above zero; the number 3333 is refused for its type alone.
    for (const Json::Value& limit : { Json::Value(L"abc"), Json::Value(L"0"), Json::Value(L"-5"), Json::Value(3333) }) {
        Json::Value order = Order(L"0", L"CustomPrice", 0);
        order[L"LimitPrice"] = limit;
        EXPECT_EQ(Priced(order), L"refused -2") << limit.toStyledString();
    }
    Json::Value market = Order(L"0", L"对手价", 0);
    market[L"PriceType"] = L"1";
    market[L"Volume"] = 0;
    EXPECT_EQ(Priced(market), L"refused -2") << "no lot, whatever the price type";
    // An empty object is not null, so this counts as a chase and takes its volume from the
    // remaining count of 0 instead of the order's 10.
    EXPECT_EQ(Priced(Order(L"0", L"对手价", 0), Json::Value(Json::objectValue), 0), L"refused -2") << "a chase of nothing";
}

TEST_F(ChasePricing, PriceDecimalsComeFromTheItem)
{
    EXPECT_EQ(GetPriceDecimals(rb, &quotes), 1);
    // Six decimals are the fallback, both without a proxy and for a contract whose item is gone.
    EXPECT_EQ(GetPriceDecimals(rb, nullptr), 6);
    table->item.reset();
    EXPECT_EQ(GetPriceDecimals(rb, &quotes), 6);
}

TEST(ChaseLimit, AChaseTooFarFromTheFirstPriceInWholeTicksEndsTheReorder)
{
    // A null limit leaves the key out altogether. That means no limit, while a stored 0 allows no
    // movement at all.
    auto record = [](const Json::Value& most) {
        Json::Value r(Json::objectValue);
        r[L"Order"][L"MiniPriceTick"] = 0.2;
        r[L"Status"][L"FirstPrice"] = 3500.0;
        r[L"Reorder"] = Json::Value(Json::objectValue);
        if (!most.isNull()) r[L"Reorder"][L"MaxaPriceOffset"] = most;
        return r;
    };
    auto request = [](const wchar_t* price) {
        Json::Value r(Json::objectValue);
        r[L"129"] = price;
        return r;
    };
    // The distance counts in whole ticks of 0.2 from 3500.0, in both directions. 3500.4 is two
    // ticks away and allowed by a limit of 2, 3500.6 is three and too far. Comparing raw doubles
    // would be fragile, because 0.2 has no exact binary form. With the limit -2, the price 3499.4,
    // three ticks below, ends the chase as well.
    const struct {
        Json::Value most;
        const wchar_t* price;
        bool tooFar;
    } cases[] = {
        { Json::Value(), L"3900.0", false },   // no limit
        { Json::Value(0), L"3500.0", false },  // the same price
        { Json::Value(0), L"3500.2", true },   // any other
        { Json::Value(2), L"3500.4", false },  // two ticks: allowed
        { Json::Value(2), L"3499.6", false },
        { Json::Value(2), L"3500.6", true },
        { Json::Value(-2), L"3499.4", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChasePriceTooFar(L"R", record(c.most), request(c.price)), c.tooFar)
            << c.most.toStyledString() << " " << c.price;
}

}  // namespace

}  // namespace smartordertest
