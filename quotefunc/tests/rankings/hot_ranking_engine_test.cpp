// The hot ranking engine over the process's quote data stores: scope lists, the foreign main
// contracts and their cache, ranking requests and the arrival of their data, the values of
// the categories and the ordering.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

#include "rankings/RankingValues.h"
#include "support/RankingStage.h"

namespace hotrankingenginetest {

using rankingstage::Quote;
using zrfunctest::Handle;
using zrfunc::HotRankEntry;
using zrfunc::NoRankingValue;
using NoticeList = std::vector<std::pair<int, int>>;

// Adds no members of its own to RankingStage; it gives these suites one common base, so the
// fixtures further down can add their own data on top of the same stage.
class HotRankingEngineTest : public rankingstage::RankingStage {};

// Two ways lead to the foreign set. An array given as the foreign collection is taken as it
// stands, 9002 included. With a null one the set is all futures less the domestic markets and less
// 9002: from 2000, 2400, 3000, 9002 and 3100, the default domestic set removes 2000 and 2400,
// which leaves 3000 and 3100. A foreign collection of another type gives an empty set and does not
// fall back to the futures, although these hold 3000.
TEST_F(HotRankingEngineTest, ForeignMarketsComeFromTheCollectionsOfTheDataTree)
{
    struct Case {
        const char* name;
        Json::Value domestic, allFutures, foreign;
        std::set<int> expected;
    };
    const auto array = [](std::initializer_list<Json::Value> members) {
        Json::Value value(Json::arrayValue);
        for (const Json::Value& member : members) value.append(member);
        return value;
    };
    // A null value plays the part of a collection that is not set; it differs from a wrong type,
    // such as the text in the fifth case.
    const Json::Value none;
    const std::vector<Case> cases {
        { "default domestic set, 9002 left out", none, array({ 2000, 2400, 3000, 9002, 3100 }), none, { 3000, 3100 } },
        { "domestic set from the tree", array({ 3000 }), array({ 2000, 3000, 3100 }), none, { 2000, 3100 } },
        { "foreign set as the tree gives it", none, array({ 3000 }), array({ 9002, 2000, 3200 }), { 2000, 3200, 9002 } },
        { "texts and negative numbers skipped", none, array({ L"3000", -3100, 3300, 1.5 }), none, { 3300 } },
        { "a foreign collection that is no array", none, array({ 3000 }), Json::Value(L"3000"), {} },
        { "no collections at all", none, none, none, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three paths are written for each case, nulls too, because the tree outlives the loop
        // body and a collection of the previous case would otherwise still count.
        for (const auto& [name, value] :
             { std::pair { L"国内期货", c.domestic }, { L"期货", c.allFutures }, { L"外盘期货", c.foreign } })
            SetJPath(name, value);
        const zrfunc::HotRankingEngine engine;
        EXPECT_EQ(engine.ForeignMarkets(), c.expected);
    }
    // With the domestic collection null, the engine supplies its default list. It is compared as a
    // vector, so the order counts as well as the members; 2000 and 2400 in it explain the first
    // case above.
    SetJPath(L"国内期货", Json::Value());
    const zrfunc::HotRankingEngine engine;
    ASSERT_TRUE(engine.DomesticMarkets().isArray());
    std::vector<int> domestic;
    for (Json::ArrayIndex i = 0; i < engine.DomesticMarkets().size(); ++i) domestic.push_back(engine.DomesticMarkets()[i].asInt());
    EXPECT_EQ(domestic, (std::vector<int> { 2000, 2001, 2100, 2101, 2200, 2201, 2300, 2400 }));
}

// Puts two foreign markets on the stage, with rivals for each way a contract can win, tie or drop
// out. The tests that derive from it share this data and differ in when the engine gets its
// answer.
class ForeignMainContractsTest : public HotRankingEngineTest {
protected:
    // The figures after the price are volume and open interest, and a contract's weight is their
    // sum: CL2702 has 100 + 50 = 150 against 200 for CL2703, while GC2702 with 60 + 40 ties with
    // GC2704 at 100. The combination CL2702&CL2703 and ABC, which has no digits after its letters,
    // carry large volumes so that a failure to leave them out would show at once. The markets are
    // given as 3100, 3000, yet the result lists 3000 first.
    ForeignMainContractsTest()
    {
        Json::Value foreign(Json::arrayValue);
        foreign.append(3100);
        foreign.append(3000);
        SetJPath(L"外盘期货", foreign);
        AddMarket(3000);
        AddMarket(3100);
        AddItem(3000, L"GC2702", L"", Quote(2000, 60, 40));
        AddItem(3000, L"CL2702", L"", Quote(700, 100, 50));
        AddItem(3000, L"CL2703", L"", Quote(701, 200, 0));
        AddItem(3000, L"GC2704", L"", Quote(2001, 100, 0));
        AddItem(3000, L"SI2703", L"", Quote(30, 0, 0));
        AddItem(3000, L"CL2702&CL2703", L"", Quote(1, 100000, 0));
        AddItem(3000, L"ABC", L"", Quote(5, 500, 0));
        // The same variety in a second market is a second entry; the name decides the variety.
        AddItem(3100, L"X1", L"CL2706", Quote(702, 5, 5));
    }
};

TEST_F(ForeignMainContractsTest, OneContractPerVarietyByVolumeAndOpenInterest)
{
    auto engine = MakeEngine();
    // The foreign scope is built in two steps: the call sends a field request and returns its key,
    // and the list stays empty until OnRankingData gets that key.
    const std::set<std::wstring> keys = engine->BuildScopeList(zrfunc::ForeignFuturesScope);
    ASSERT_EQ(keys, std::set<std::wstring> { L"K1" });
    EXPECT_TRUE(engine->Entries().empty());
    const auto requests = subscriptions->FieldRequests();
    ASSERT_EQ(requests.size(), 1u);
    // All eight items are asked for, even the combination and ABC, so the choice of main contracts
    // is made when the data arrive and not when the request is sent.
    EXPECT_EQ(requests[0].stocks.size(), 8u);
    EXPECT_EQ(requests[0].fields, (std::vector<std::wstring> { L"Field.BaseQuote.Amount", L"Field.BaseQuote.Volume" }));
    EXPECT_EQ(Notices(), NoticeList {});

    engine->OnRankingData(L"K1");
    // CL2703 outweighs CL2702; GC2702 and GC2704 tie and the first stays; SI has weight 0.
    EXPECT_EQ(Codes(engine->Entries()), (std::vector<std::wstring> { L"CL2703", L"GC2702", L"X1" }));
    EXPECT_EQ(engine->Entries()[0].Weight, 200);
    EXPECT_EQ(engine->Entries()[1].Quote.Now, 2000);
    ASSERT_TRUE(engine->Entries()[1].Item);
    // Notices hands out what has come since its last call, so the empty list expected further down
    // means that no second 2045 was sent.
    EXPECT_EQ(Notices(), (NoticeList { { 2045, 0 } }));

    // The same key again, and one never asked for, change nothing.
    engine->OnRankingData(L"K1");
    engine->OnRankingData(L"K9");
    EXPECT_EQ(engine->Entries().size(), 3u);
    EXPECT_EQ(Notices(), NoticeList {});
}

// The cache belongs to the process and not to an engine: the first engine fills it, and the second
// gets its list from it during BuildScopeList. In that case no key is returned, the 2045 notice is
// sent by the build itself, and the count of field requests stays at 1.
TEST_F(ForeignMainContractsTest, ASecondBuildTheSameDayServesTheCacheUntilItIsCleared)
{
    auto first = MakeEngine();
    // The set returned by BuildScopeList is a temporary that lives to the end of this full
    // expression, so the key may be passed on straight from its begin().
    first->OnRankingData(*first->BuildScopeList(zrfunc::ForeignFuturesScope).begin());
    // Takes away the first engine's notice, so that the one expected below can only be the second
    // engine's.
    Notices();

    auto second = MakeEngine();
    EXPECT_TRUE(second->BuildScopeList(zrfunc::ForeignFuturesScope).empty());
    EXPECT_EQ(Codes(second->Entries()), (std::vector<std::wstring> { L"CL2703", L"GC2702", L"X1" }));
    EXPECT_EQ(Notices(), (NoticeList { { 2045, 0 } }));
    EXPECT_EQ(subscriptions->FieldRequests().size(), 1u);

    // Without the cache the same engine must ask again: it drops the three entries it had, returns
    // a new key and adds a second request.
    zrfunc::ClearScopeCache();
    EXPECT_EQ(second->BuildScopeList(zrfunc::ForeignFuturesScope), std::set<std::wstring> { L"K2" });
    EXPECT_TRUE(second->Entries().empty());
    EXPECT_EQ(subscriptions->FieldRequests().size(), 2u);
}

// An answer is used up only when it can fill an empty list. If the list has entries by then, they
// stay, no notice is sent and the key remains valid, so the same key works once the list is
// cleared.
TEST_F(ForeignMainContractsTest, AListThatFilledMeanwhileKeepsTheKeyWaiting)
{
    auto engine = MakeEngine();
    const std::wstring key = *engine->BuildScopeList(zrfunc::ForeignFuturesScope).begin();
    // SI2703 has weight 0 and so is never chosen as a main contract; finding it alone afterwards
    // proves that the list was left untouched.
    engine->Entries().push_back(EntryOf(Veko::STKPTR(3000, L"SI2703")));
    engine->OnRankingData(key);
    EXPECT_EQ(Codes(engine->Entries()), std::vector<std::wstring> { L"SI2703" });
    EXPECT_EQ(Notices(), NoticeList {});
    engine->Entries().clear();
    engine->OnRankingData(key);
    EXPECT_EQ(engine->Entries().size(), 3u);
    EXPECT_EQ(Notices(), (NoticeList { { 2045, 0 } }));
}

// Block scopes are filled within BuildScopeList from data at hand, so they return no keys and send
// no field requests. The entries keep the block's order, here b before a although a was added
// first, and 999999 drops out because it has no item.
TEST_F(HotRankingEngineTest, BlockScopesListTheBlocksInstrumentsThatHaveAnItem)
{
    AddMarket(1000);
    AddMarket(2000);
    const auto a = AddItem(1000, L"600000", L"浦发银行", Quote(1000), 100, 2);
    const auto b = AddItem(1000, L"600004", L"白云机场", Quote(900), 100, 2);
    const auto rb = AddItem(2000, L"rb2705", L"螺纹2705", Quote(3000));
    SetBlock(L"SYSBLK_SHSE_上证A股", { b, Veko::STKPTR(1000, L"999999"), a });
    SetBlock(L"Special_1000", { rb });
    auto engine = MakeEngine();

    EXPECT_TRUE(engine->BuildScopeList(zrfunc::StockRankingScope).empty());
    EXPECT_EQ(Codes(engine->Entries()), (std::vector<std::wstring> { L"600004", L"600000" }));
    EXPECT_EQ(engine->Entries()[0].Quote.Now, 900);
    // The stock scope reports its list with notice 2047 and the value 81; the domestic futures
    // scope below fills its list without a notice.
    EXPECT_EQ(Notices(), (NoticeList { { 2047, 81 } }));

    EXPECT_TRUE(engine->BuildScopeList(zrfunc::DomesticFuturesScope).empty());
    EXPECT_EQ(Codes(engine->Entries()), std::vector<std::wstring> { L"rb2705" });
    EXPECT_EQ(Notices(), NoticeList {});

    // A scope number the engine does not list still empties the previous result: rb2705 is in the
    // list when the loop starts and gone after scope 0.
    for (const int scope : { 0, 82, 999 }) {
        EXPECT_TRUE(engine->BuildScopeList(scope).empty());
        EXPECT_TRUE(engine->Entries().empty());
    }
    // A scope whose block cannot be found gives an empty list and, unlike the successful build
    // above, no 2047 notice.
    quotes.service->RemoveBlock(L"SYSBLK_SHSE_上证A股");
    EXPECT_TRUE(engine->BuildScopeList(zrfunc::StockRankingScope).empty());
    EXPECT_TRUE(engine->Entries().empty());
    EXPECT_EQ(Notices(), NoticeList {});
    EXPECT_TRUE(subscriptions->FieldRequests().empty());
}

// OnRankingData receives only a key, so the engine has to remember which category the key was
// requested for. On arrival it reads the quotes again, sorts by that category and sends notice
// 2046 once per key.
TEST_F(HotRankingEngineTest, ARankingRequestRefreshesAndOrdersTheListWhenItsDataArrive)
{
    AddMarket(2000, 2);
    const auto rb = AddItem(2000, L"rb2705", L"螺纹2705", Quote(3000));
    const auto cu = AddItem(2000, L"cu2702", L"沪铜2702", Quote(70000));
    SetBlock(L"Special_1000", { rb, cu });
    auto engine = MakeEngine();
    engine->BuildScopeList(zrfunc::DomesticFuturesScope);

    // With an empty block name the request covers the stocks now in the list, so the scope must be
    // built first; with a block name the request carries that name instead.
    const std::wstring fields = engine->RequestRanking(5, L"");
    const std::wstring block = engine->RequestRanking(13, L"SYSBLK_X");
    auto requests = subscriptions->FieldRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].key, fields);
    EXPECT_EQ(requests[0].stocks, (std::set<Veko::STKPTR> { rb, cu }));
    EXPECT_EQ(requests[0].fields, (std::vector<std::wstring> { L"Field.BaseQuote.LastAmount", L"Field.BaseQuote.Amount" }));
    EXPECT_EQ(requests[1].block, L"SYSBLK_X");
    EXPECT_EQ(requests[1].fields, zrfunc::RankingFieldsOfKind(13));

    // The arrived figures are read from the store: rb's open interest doubled, cu's fell.
    for (const auto& [stock, amount] : { std::pair { rb, 200.0 }, { cu, 50.0 } }) {
        Veko::DynItemData quote = Quote(stock == rb ? 3000 : 70000, 0, amount);
        quote.LastAmount = 100;
        // The quote is locked here and again by the assignment below, which writes through the
        // returned pointer; the two unlocks pair off with these two locks.
        quotes.service->LockQuote(stock);
        *quotes.service->LockQuote(stock) = quote;
        quotes.service->UnlockQuote(stock);
        quotes.service->UnlockQuote(stock);
    }
    // Category 5 divides open interest by the previous one: cu gives 50 / 100 = 0.5 and rb 200 /
    // 100 = 2. The ascending order puts cu first, the reverse of the block's order.
    engine->OnRankingData(fields);
    EXPECT_EQ(Codes(engine->Entries()), (std::vector<std::wstring> { L"cu2702", L"rb2705" }));
    EXPECT_DOUBLE_EQ(engine->Entries()[0].Value, 0.5);
    EXPECT_EQ(engine->Entries()[0].MarketState, 2);
    EXPECT_EQ(Notices(), (NoticeList { { 2046, 0 } }));
    engine->OnRankingData(fields);
    EXPECT_EQ(Notices(), NoticeList {});
    engine->OnRankingData(block);
    EXPECT_EQ(Notices(), (NoticeList { { 2046, 0 } }));

    // Without a subscription service a request returns an empty key and does not fail otherwise.
    // The service is registered again afterwards, which leaves the registry as the stage set it
    // up.
    stage.registry->UnregisterAPI(Handle<Veko::Kernel::ServiceInterface>(subscriptions.get()));
    EXPECT_EQ(engine->RequestRanking(5, L""), L"");
    stage.registry->RegisterAPI(Handle<Veko::Kernel::ServiceInterface>(subscriptions.get()));
}

// Each case changes a quote of price 100 and checks two results of RankingValue: the value and the
// decimals. Input that allows no value, such as a zero divisor, NaN or infinity, has to come back
// as NoRankingValue, since a NaN would upset the sorting.
TEST_F(HotRankingEngineTest, CategoryValues)
{
    AddMarket(2000);
    // The trailing members have defaults, so a case names them only where it departs from them.
    // With known false, no item and no extension record are stored, and fiveMinUp and avg5Volume
    // have no effect.
    struct Case {
        const char* name;
        int category;
        std::function<void(Veko::DynItemData&)> quote;
        double expected;
        int decimals;
        float fiveMinUp = 0;
        double avg5Volume = 1200;
        bool known = true;
        std::function<void(rankingstage::DayTimeSvc&)> day = {};
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Some results worked out: the change is (110 - 100) / 100 = 10 percent, the amplitude (110 -
    // 95) / 100 = 15 percent, and the imbalance sums the levels to (30 - 10) / (30 + 10) = 50
    // percent. The volume ratio also depends on the session: 600 against 1200 gives 2.0, but 1.0
    // before the first period or when the five-day volume is as small as 0.05. A missing record
    // means 0 for the fast rise but NoRankingValue for the volume ratio.
    const std::vector<Case> cases {
        { "change percent", 1, [](auto& q) { q.Now = 110; }, 10.0, 7 },
        { "fast rise", 3, [](auto&) {}, 0.25, 2, 0.25f },
        { "fast rise without a record", 3, [](auto&) {}, 0.0, 2, 125, 1200, false },
        { "open interest ratio", 5, [](auto& q) { q.Amount = 150, q.LastAmount = 100; }, 1.5, 3 },
        { "open interest ratio, none before", 6, [](auto& q) { q.Amount = 150, q.LastAmount = 0; }, NoRankingValue, 3 },
        { "liquidity", 7, [](auto& q) { q.Liquidity = 4.25; }, 4.25, 2 },
        { "liquidity NaN", 7, [&](auto& q) { q.Liquidity = nan; }, NoRankingValue, 2 },
        { "volume ratio", 8, [](auto& q) { q.Volume = 600; }, 2.0, 3 },
        { "volume ratio before the first period", 8, [](auto& q) { q.Volume = 600; }, 1.0, 3, 0, 1200, true,
          [](auto& day) { day.beforeOpen = true; } },
        { "volume ratio of a night market in its day session", 8, [](auto& q) { q.Volume = 600; }, 2.0, 3, 0, 1200, true,
          [](auto& day) { day.night = true; } },
        { "volume ratio, five-day volume 0.05", 8, [](auto& q) { q.Volume = 600; }, 1.0, 3, 0, 0.05 },
        { "volume ratio without a record", 8, [](auto& q) { q.Volume = 600; }, NoRankingValue, 3, 0, 1200, false },
        { "volume ratio, infinite volume", 8, [&](auto& q) { q.Volume = inf; }, NoRankingValue, 3 },
        { "turnover", 9, [](auto& q) { q.Turnover = 1.5e8; }, 1.5e8, 2 },
        { "turnover without a price", 9, [](auto& q) { q.Now = 0, q.Turnover = 1.5e8; }, NoRankingValue, 2 },
        { "turnover infinite", 9, [&](auto& q) { q.Turnover = inf; }, NoRankingValue, 2 },
        { "order imbalance", 10,
          [](auto& q) { q.Levels[0].BidVolume = 20, q.Levels[4].BidVolume = 10, q.Levels[2].AskVolume = 10; }, 50.0, 3 },
        { "order imbalance of empty levels", 11, [](auto&) {}, NoRankingValue, 3 },
        { "order imbalance NaN", 10, [&](auto& q) { q.Levels[0].BidVolume = nan; }, NoRankingValue, 3 },
        { "amplitude", 12, [](auto& q) { q.High = 110, q.Low = 95; }, 15.0, 2 },
        { "amplitude without a high", 12, [](auto& q) { q.High = 0, q.Low = 95; }, NoRankingValue, 2 },
        { "amplitude with an invalid low", 12, [](auto& q) { q.High = 110, q.Low = INT_MIN; }, NoRankingValue, 2 },
        { "no category", 0, [](auto&) {}, NoRankingValue, 7 },
        { "a ranking kind", 13, [](auto&) {}, NoRankingValue, 7 },
    };
    // Gives every case a code of its own, so a case without a record cannot find the one an
    // earlier case stored.
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Veko::DynItemData quote = Quote(100);
        c.quote(quote);
        const std::wstring code = L"c" + std::to_wstring(++serial);
        HotRankEntry entry;
        if (c.known) {
            const auto stock = AddItem(2000, code, code, quote);
            SetExtBlock(stock, c.fiveMinUp, c.avg5Volume);
            entry = EntryOf(stock);
        } else {
            entry.Stock = Veko::STKPTR(2000, code);
            entry.Quote = quote;
        }
        // The time service is shared by all cases, so both flags are reset before a case sets its
        // own.
        time->beforeOpen = false;
        time->night = false;
        if (c.day) c.day(*time);
        // 7 is a start value that no category here sets: an expected 7 means RankingValue left the
        // argument alone, as for category 1 and the unknown ones.
        int decimals = 7;
        const double value = zrfunc::RankingValue(entry, c.category, decimals);
        if (c.expected == NoRankingValue) {
            EXPECT_EQ(value, NoRankingValue);
        } else {
            EXPECT_DOUBLE_EQ(value, c.expected);
        }
        EXPECT_EQ(decimals, c.decimals);
    }
}

// Category names must match in full: 涨幅 is 1, but the longer 涨幅榜 is 0. A variety is the text
// before the closing digits, so a leading digit does not end it (1A2 gives 1A), and a text without
// closing digits, such as CL, has none.
TEST_F(HotRankingEngineTest, CategoryNamesAndVarieties)
{
    for (const auto& [name, category] : { std::pair { L"涨幅", 1 }, { L"快速跌幅", 4 }, { L"量比", 8 }, { L"振幅", 12 },
                                          { L"涨幅榜", 0 }, { L"", 0 } })
        EXPECT_EQ(zrfunc::RankingCategoryFromName(name), category) << platform::WideToUtf8(name);
    for (const auto& [text, variety] : { std::pair { L"rb2705", L"rb" }, { L"螺纹2705", L"螺纹" }, { L"CL", L"" },
                                         { L"1A2", L"1A" }, { L"9", L"" }, { L"", L"" } })
        EXPECT_EQ(zrfunc::VarietyPrefix(text), variety) << platform::WideToUtf8(text);
    EXPECT_TRUE(zrfunc::RankingFieldsOfKind(15).empty());
    EXPECT_EQ(zrfunc::RankingFieldsOfKind(12),
              (std::vector<std::wstring> { L"Field.BaseQuote.High", L"Field.BaseQuote.Low" }));
}

class RankingOrderTest : public HotRankingEngineTest {
protected:
    // An entry of `market` priced `now` with liquidity `liquidity` (category 7).
    void Add(zrfunc::HotRankingEngine& engine, int market, const std::wstring& code, int now, double liquidity,
             int rate = 1)
    {
        // Category 7 returns the liquidity unchanged, so the value an entry is ranked by can be
        // read straight from the call. A rate of 0 makes an item without a price rate.
        Veko::DynItemData quote = Quote(now);
        quote.Liquidity = liquidity;
        engine.Entries().push_back(EntryOf(AddItem(market, code, code, quote, rate)));
    }
};

// Sorting takes two steps: entries of markets in state 2 go first, then higher prices, and after
// that only the leading entries, as many as have a price in the whole list, are ranked by value.
// In the first case the prices give D, B, A, C and the first three become B, D, A; C stays last
// despite its value of 100. If nothing is priced, the whole list is ranked.
TEST_F(RankingOrderTest, TheRankedRangeIsTheOpenMarketsPricedEntries)
{
    AddMarket(2000, 1);
    AddMarket(2100, 0);
    AddMarket(2200, 2);
    struct Case {
        const char* name;
        std::vector<std::tuple<int, const wchar_t*, int, double>> entries;
        std::vector<std::wstring> expected;
    };
    const std::vector<Case> cases {
        // No market in state 2: by price, then the priced ones by value; C keeps its place.
        { "no open market", { { 2000, L"A", 10, 1 }, { 2100, L"B", 20, 5 }, { 2000, L"C", 0, 100 }, { 2000, L"D", 30, 3 } },
          { L"B", L"D", L"A", L"C" } },
        { "none priced", { { 2000, L"E", 0, 1 }, { 2100, L"F", 0, 5 }, { 2000, L"G", 0, 3 } }, { L"F", L"G", L"E" } },
        // X and Y of the open market rank (two priced entries in the whole list); Z follows.
        { "an open market", { { 2000, L"Z", 50, 100 }, { 2200, L"X", 10, 1 }, { 2200, L"Y", 0, 9 } },
          { L"Y", L"X", L"Z" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = MakeEngine();
        for (const auto& [market, code, now, liquidity] : c.entries) Add(*engine, market, code, now, liquidity);
        // The second argument is the direction: false puts the highest value first, true the
        // lowest.
        engine->SortByCategory(7, false);
        EXPECT_EQ(Codes(engine->Entries()), c.expected);
    }
}

// A standard sort needs a strict weak order, which raw NaN values would break because they compare
// false with everything. The entries are all priced at 0, so the whole list is ranked, and the
// values must descend across it whatever the price rates are.
TEST_F(RankingOrderTest, UnpricedAndNaNEntriesStillGiveAStrictOrder)
{
    AddMarket(2000, 1);
    auto engine = MakeEngine();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Entries without a price rate compare with no priced entry; NaN values with none at all.
    for (int i = 0; i < 300; ++i)
        Add(*engine, 2000, L"s" + std::to_wstring(i), 0, i % 7 == 0 ? nan : (i * 37) % 101, i % 3 == 0 ? 0 : 1);
    engine->SortByCategory(7, false);
    ASSERT_EQ(engine->Entries().size(), 300u);
    int marked = 0;
    for (std::size_t i = 0; i < engine->Entries().size(); ++i) {
        const HotRankEntry& entry = engine->Entries()[i];
        marked += entry.Value == NoRankingValue;
        if (i > 0) {
            EXPECT_GE(engine->Entries()[i - 1].Value, entry.Value) << i;
        }
    }
    // The NaN entries are 0, 7, up to 294, which makes 294 / 7 + 1 = 43; each must carry the
    // marker, and no other entry may.
    EXPECT_EQ(marked, 43);

    // Entries without a price rate follow every priced one, also outside the ranked range:
    // 10 priced with a price, 20 priced at 0, then the 10 without a rate; 20 have a price.
    auto priced = MakeEngine();
    // The remainder of i by 4 makes the groups: 3 has a price and a rate, 1 a price but no rate,
    // and the even ones are priced at 0. That gives 10, 10 and 20 entries.
    for (int i = 0; i < 40; ++i) Add(*priced, 2000, L"p" + std::to_wstring(i), i % 2 ? 100 + i : 0, i, i % 4 == 1 ? 0 : 1);
    priced->SortByCategory(7, true);
    const auto& entries = priced->Entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].Item->PriceRate == 0, i >= 30) << i;
    // Only the first 20 are ranked by value, since 20 entries have a price; from 20 on, the order
    // by value is not promised, so the check stops there.
    for (std::size_t i = 1; i < 20; ++i) EXPECT_LE(entries[i - 1].Value, entries[i].Value) << i;
}

}  // namespace hotrankingenginetest
