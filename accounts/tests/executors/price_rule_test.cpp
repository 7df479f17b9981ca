// The smart order's price rule: the price types, ticks and bounds over a quote the test sets,
// the market order, the refusals, bad action data, and the invalid-price marker read through
// the real advanced data service.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "../../../controls/tests/account_fakes.h"
#include "../../../quotecom/tests/support/base_data_service.h"
#include "../../../quotecom/tests/support/subscribe_service.h"
#include "../../../quotedata/tests/advance/AdvanceFixture.h"
#include "../../../sdk/tests/component/ComponentFakes.h"
#include "executors/SmartOrderPrice.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/window/QuoteSubscriber.h"

namespace pricetest {
namespace {

using namespace Veko;
using Veko::Account::ChoosePrice;
using Veko::Account::FindContractRecord;
using Veko::Account::MakeStockKey;
using Veko::Utility::Handle;

constexpr int Rate = 100;

// The instrument's quote block, copied out as the real service does.
class QuoteFake : public quotetest::NullBaseQuoteDataSvc {
public:
    std::int32_t CopyQuote(const STKPTR& key, void* dst, std::uint32_t len) override
    {
        if (key != STKPTR(3000, L"cu2501") || len < sizeof(DynItemData)) return 0;
        std::memcpy(dst, static_cast<const void*>(&quote), sizeof(DynItemData));
        return sizeof(DynItemData);
    }
    DynItemData quote;
};

// Integer prices at a rate of 100, a zero first value falling back to the second; "SHFE"
// "cu2501" is the only instrument.
class AdvanceFake : public Kernel::ServiceInterface, public Interface::AdvanceDataSvcI {
public:
    AdvanceFake() : ServiceInterface(L"Veko.Platform.Service.AdvanceDataSvc", 1) {}

    double PickValidPrice(std::int32_t first, const STKPTR&, std::int32_t second) override
    {
        return (first != 0 ? first : second) / double(Rate);
    }
    std::int32_t GetRefPriceInt(const STKPTR&) override { return refPrice; }
    STKPTR TradeCodeToStock(const Json::Value& code) override
    {
        if (code[L"ExchangeCode"] == Json::Value(L"SHFE") && code[L"ContractCode"] == Json::Value(L"cu2501"))
            return STKPTR(3000, L"cu2501");
        return {};
    }

    bool IsSettlementPriced(const STKPTR&) override { return false; }
    bool GetPreClosePrice(const STKPTR&, double&) override { return false; }
    std::int32_t GetLastPriceInt(const STKPTR&) override { return 0; }
    double GetLastPrice(const STKPTR&) override { return 0; }
    std::int32_t PickValidValue(std::int32_t, std::int32_t) override { return 0; }
    bool IsStockInBlock(const STKPTR&, const std::wstring&) override { return false; }
    std::wstring GetStockBlockName(const STKPTR&, bool) override { return {}; }
    std::int8_t GetStockBlockValue(STKPTR&, std::wstring&, bool, std::int32_t) override { return 0; }
    std::set<STKPTR> FindStocks(const std::wstring&, const std::vector<int>&) override { return {}; }
    std::wstring GetCodeWithSuffix(const STKPTR&) override { return {}; }
    STKPTR ParseCodeWithSuffix(const std::wstring&) override { return {}; }
    bool ParseWeightData(KLineBar*, std::int32_t, const Json::Value&) override { return false; }
    bool ParseWeightDataEx(KLineBar*, std::int32_t, const Json::Value&) override { return false; }
    std::int32_t GetRefPriceByKind(const STKPTR&, std::int32_t) override { return 0; }
    double CalcPriceChange(const STKPTR&, const BaseItemData&, std::int32_t) override { return 0; }
    double GetPriceChange(const STKPTR&, std::int32_t) override { return 0; }
    double CalcPriceChangePercent(const STKPTR&, const BaseItemData&, std::int32_t) override { return 0; }
    double GetPriceChangePercent(const STKPTR&, std::int32_t) override { return 0; }

    std::int32_t refPrice { 0 };
};

// A broker account whose contract records the test sets.
class ContractAccount : public accounttest::FakeAccount {
public:
    using FakeAccount::FakeAccount;
    Json::Value GetContracts(const Json::Value&, const Json::Value&) override { return contracts; }
    Json::Value contracts { Json::arrayValue };
};

Json::Value Object(std::initializer_list<std::pair<const wchar_t*, Json::Value>> members)
{
    Json::Value object(Json::objectValue);
    for (const auto& [name, value] : members) object[name] = value;
    return object;
}

Json::Value Contract(const wchar_t* exchange = L"SHFE", const wchar_t* code = L"cu2501")
{
    return Object({ { L"ExchangeCode", exchange }, { L"ContractCode", code } });
}

Json::Value ContractRecord(const Json::Value& tick, const wchar_t* exchange = L"SHFE", const wchar_t* code = L"cu2501")
{
    return Object({ { L"54", exchange }, { L"63", code }, { L"245", tick } });
}

Json::Value EntityID() { return Object({ { L"Type", L"EAccountID" }, { L"Identity", L"EA1" } }); }

// A limit order on "SHFE" "cu2501" through broker account "EA1".
Json::Value LimitOrder(const wchar_t* direction, const wchar_t* limitType, Json::Value offset = Json::Value())
{
    Json::Value data = Object({ { L"PriceType", L"LimitPrice" }, { L"LimitPriceType", limitType },
                                { L"Contract", Contract() }, { L"EntityAccountID", EntityID() } });
    if (direction) data[L"Direction"] = direction;
    if (!offset.isNull()) data[L"PriceOffset"] = offset;
    return data;
}

// The services a case runs over; the container is this library's while the stage lives.
struct PriceStage {
    PriceStage()
    {
        stage.Add(quotes);
        stage.Add(advance);
        stage.Add(subscriptions);
        stage.Add(manager);
        manager->accounts.push_back(account);
        // Limits 4000 and 3000, best bid 3500, best ask 3501, last 3500.5.
        quotes->quote.RiseLimit = 400000;
        quotes->quote.FallLimit = 300000;
        quotes->quote.Levels[0].BidPrice = 350000;
        quotes->quote.Levels[0].AskPrice = 350100;
        quotes->quote.Now = 350050;
        SetTick(Json::Value(L"0.5"));
    }

    void SetTick(const Json::Value& tick) { account->contracts = Json::Value(Json::arrayValue), account->contracts.append(ContractRecord(tick)); }

    componenttest::ServiceRegistryStage stage;
    Handle<QuoteFake> quotes { new QuoteFake };
    Handle<AdvanceFake> advance { new AdvanceFake };
    Handle<quotetest::RecordingSubscribeSvc> subscriptions { new quotetest::RecordingSubscribeSvc };
    Handle<accounttest::FakeAccountMgr> manager { new accounttest::FakeAccountMgr };
    Handle<ContractAccount> account { new ContractAccount(EntityID(), Json::Value()) };
    Handle<Kernel::QuoteSubscriber> subscriber { new Kernel::QuoteSubscriber };
};

class PriceRuleTest : public ::testing::Test, public PriceStage {};

struct PriceCase {
    const char* name;
    std::function<Json::Value()> data;
    int result;
    // The request afterwards: "40", "127" and "129" (an absent member is left out).
    Json::Value request;
    std::function<void(PriceStage&)> setUp {};
};

Json::Value Limit(double price) { return Object({ { L"40", L"2" }, { L"127", L"0" }, { L"129", price } }); }
Json::Value LimitWithoutPrice() { return Object({ { L"40", L"2" }, { L"127", L"0" } }); }

class PriceTable : public ::testing::Test {
protected:
    void Run(const std::vector<PriceCase>& cases)
    {
        for (const PriceCase& c : cases) {
            PriceStage fresh;
            if (c.setUp) c.setUp(fresh);
            Json::Value request(Json::objectValue);
            EXPECT_EQ(ChoosePrice(c.data(), request, fresh.subscriber.get()), c.result) << c.name;
            if (c.request.isMember(L"129") && c.request[L"129"].isDouble() && request.isMember(L"129") && request[L"129"].isDouble()) {
                EXPECT_NEAR(request[L"129"].asDouble(), c.request[L"129"].asDouble(), 1e-9) << c.name;
                request.removeMember(L"129");
                Json::Value expected = c.request;
                expected.removeMember(L"129");
                EXPECT_EQ(request, expected) << c.name;
            } else {
                EXPECT_EQ(request, c.request) << c.name;
            }
        }
    }
};

TEST_F(PriceTable, PriceTypesMoveByTicksInTheOrdersDirectionWithinTheLimits)
{
    auto tick = [](const wchar_t* text) { return [text](PriceStage& t) { t.SetTick(Json::Value(text)); }; };
    auto withPrice = [](Json::Value data, double price) { data[L"LimitPrice"] = price; return data; };
    Run({
        { "buy at the counter-party price", [] { return LimitOrder(L"0", L"对手价", 2); }, 0, Limit(3502.0) },
        { "sell at the counter-party price", [] { return LimitOrder(L"1", L"对手价", 2); }, 0, Limit(3499.0) },
        { "sell at the queue price", [] { return LimitOrder(L"1", L"挂单价", 2); }, 0, Limit(3502.0) },
        { "buy at the queue price", [] { return LimitOrder(L"0", L"挂单价", 2); }, 0, Limit(3499.0) },
        { "buy at the last price", [] { return LimitOrder(L"0", L"最新价", 1); }, 0, Limit(3501.0) },
        { "sell at the last price", [] { return LimitOrder(L"1", L"最新价", 1); }, 0, Limit(3500.0) },
        { "no last price falls back to the reference", [] { return LimitOrder(L"0", L"最新价"); }, 0, Limit(3333.0),
          [](PriceStage& t) { t.quotes->quote.Now = 0, t.advance->refPrice = 333300; } },
        { "buy at the upper limit", [] { return LimitOrder(L"0", L"涨停价", 1); }, 0, Limit(3999.8), tick(L"0.2") },
        { "sell at the upper limit", [] { return LimitOrder(L"1", L"涨停价", 1); }, 0, Limit(3999.8), tick(L"0.2") },
        { "buy at the lower limit", [] { return LimitOrder(L"0", L"跌停价", 1); }, 0, Limit(3000.2), tick(L"0.2") },
        { "sell at the lower limit", [] { return LimitOrder(L"1", L"跌停价", 1); }, 0, Limit(3000.2), tick(L"0.2") },
        { "another type sells below the base", [&] { return withPrice(LimitOrder(L"1", L"其他", -1), 3500); }, 0,
          Limit(3501.0), tick(L"1") },
        { "another type buys above the base", [&] { return withPrice(LimitOrder(L"0", L"其他", 3), 3500); }, 0,
          Limit(3501.5) },
        { "above the upper limit", [&] { return withPrice(LimitOrder(L"0", L"其他"), 4000.5); }, 0, Limit(4000.0) },
        { "at the upper limit stays", [&] { return withPrice(LimitOrder(L"0", L"其他"), 4000); }, 0, Limit(4000.0) },
        { "at the lower limit", [&] { return withPrice(LimitOrder(L"1", L"其他"), 3000); }, 0, Limit(3000.0) },
        { "below the lower limit", [&] { return withPrice(LimitOrder(L"1", L"其他"), 10); }, 0, Limit(3000.0) },
        { "no contract record: no tick", [] { return LimitOrder(L"0", L"对手价", 2); }, 0, Limit(3501.0),
          [](PriceStage& t) { t.account->contracts = Json::Value(Json::arrayValue); } },
        { "zero limits", [] { return LimitOrder(L"0", L"对手价", 2); }, -101, LimitWithoutPrice(),
          [](PriceStage& t) { t.quotes->quote.RiseLimit = 0, t.quotes->quote.FallLimit = 0; } },
        { "zero limits, another type", [&] { return withPrice(LimitOrder(L"1", L"其他"), 3500); }, -101,
          LimitWithoutPrice(), [](PriceStage& t) { t.quotes->quote.RiseLimit = 0, t.quotes->quote.FallLimit = 0; } },
    });
}

TEST_F(PriceTable, MarketOrdersCustomPricesAndRefusals)
{
    auto withoutMember = [](Json::Value data, const wchar_t* name) { data.removeMember(name); return data; };
    auto with = [](Json::Value data, const wchar_t* name, Json::Value value) { data[name] = value; return data; };
    Run({
        { "market order", [] { return Object({ { L"PriceType", L"市价" }, { L"AnyPriceType", L"3" } }); }, 0,
          Object({ { L"40", L"1" }, { L"127", L"3" } }) },
        { "market order without a price kind", [] { return Object({ { L"PriceType", L"市价" } }); }, 0,
          Object({ { L"40", L"1" }, { L"127", Json::Value() } }) },
        { "another price type writes nothing", [] { return Object({ { L"PriceType", L"Stop" } }); }, 0,
          Json::Value(Json::objectValue) },
        { "no price type", [] { return Object({ { L"LimitPrice", 3500 } }); }, -1, Json::Value(Json::objectValue) },
        { "no limit price nor its type", [] { return Object({ { L"PriceType", L"LimitPrice" } }); }, -2,
          Json::Value(Json::objectValue) },
        { "custom price without a price", [] { return LimitOrder(L"0", L"CustomPrice"); }, 0,
          Object({ { L"40", L"2" }, { L"127", L"0" }, { L"129", Json::Value() } }) },
        { "custom price as given", [&] { return with(LimitOrder(L"0", L"CustomPrice"), L"LimitPrice", 3500.25); }, 0,
          Limit(3500.25) },
        { "no instrument", [&] { return with(LimitOrder(L"0", L"对手价"), L"Contract", Contract(L"SHFE", L"zz9")); },
          -100, LimitWithoutPrice() },
        { "no contract", [&] { return withoutMember(LimitOrder(L"0", L"对手价"), L"Contract"); }, -100,
          LimitWithoutPrice() },
        { "no direction", [] { return LimitOrder(nullptr, L"对手价"); }, -4, LimitWithoutPrice() },
        { "quote service missing: the base unchanged", [&] { return with(LimitOrder(nullptr, L"对手价", 5), L"LimitPrice", 4321.0); },
          0, Limit(4321.0), [](PriceStage& t) { t.stage.Remove(t.quotes); } },
        { "quote service missing and no base", [] { return LimitOrder(L"0", L"对手价", 5); }, -101,
          LimitWithoutPrice(), [](PriceStage& t) { t.stage.Remove(t.quotes); } },
        { "advanced data missing: no instrument", [] { return LimitOrder(L"0", L"对手价"); }, -100,
          LimitWithoutPrice(), [](PriceStage& t) { t.stage.Remove(t.advance); } },
    });
}

TEST_F(PriceTable, BadActionDataIsRefusedOrReadSafely)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto tick = [](Json::Value value) { return [value](PriceStage& t) { t.SetTick(value); }; };
    auto with = [](Json::Value data, const wchar_t* name, Json::Value value) { data[name] = value; return data; };
    Json::Value numericContract = Object({ { L"ExchangeCode", 1 }, { L"ContractCode", 2 } });
    Run({
        { "data as an array", [] { return Json::Value(Json::arrayValue); }, -1, Json::Value(Json::objectValue) },
        { "data as a text", [] { return Json::Value(L"LimitPrice"); }, -1, Json::Value(Json::objectValue) },
        { "contract with numbers", [&] { return with(LimitOrder(L"0", L"对手价"), L"Contract", numericContract); },
          -100, LimitWithoutPrice() },
        { "contract as a text", [&] { return with(LimitOrder(L"0", L"对手价"), L"Contract", L"SHFE.cu2501"); }, -100,
          LimitWithoutPrice() },
        { "tick not a number", [] { return LimitOrder(L"0", L"对手价", 2); }, 0, Limit(3501.0), tick(L"abc") },
        { "negative tick", [] { return LimitOrder(L"0", L"对手价", 2); }, 0, Limit(3501.0), tick(L"-0.5") },
        { "tick beyond double", [] { return LimitOrder(L"0", L"对手价", 2); }, 0, Limit(3501.0), tick(L"1e400") },
        { "offset 2^31 is clamped, not wrapped", [] { return LimitOrder(L"0", L"对手价", Json::Value(2147483648.0)); },
          0, Limit(4000.0), tick(L"1") },
        { "offset 2^31 as an integer", [] { return LimitOrder(L"1", L"对手价", Json::Value(Json::UInt64(1) << 31)); },
          0, Limit(3000.0), tick(L"1") },
        { "offset above 2^63", [] { return LimitOrder(L"0", L"对手价", Json::Value(Json::UInt64(-1))); }, 0,
          Limit(4000.0), tick(L"1") },
        { "offset as a real is whole ticks", [] { return LimitOrder(L"0", L"对手价", 1.9); }, 0, Limit(3501.5) },
        { "offset as a text moves nothing", [] { return LimitOrder(L"0", L"对手价", L"2"); }, 0, Limit(3501.0) },
        { "offset times tick overflows", [] { return LimitOrder(L"0", L"对手价", INT_MAX); }, -101,
          LimitWithoutPrice(), tick(L"1e300") },
        { "limit price as a text", [&] { return with(LimitOrder(L"0", L"其他"), L"LimitPrice", L"3500"); }, -2,
          Json::Value(Json::objectValue) },
        { "custom price as a text", [&] { return with(LimitOrder(L"0", L"CustomPrice"), L"LimitPrice", L"3500"); }, -2,
          Json::Value(Json::objectValue) },
        { "custom price NaN", [&] { return with(LimitOrder(L"0", L"CustomPrice"), L"LimitPrice", nan); }, -101,
          LimitWithoutPrice() },
        { "custom price infinite", [&] { return with(LimitOrder(L"0", L"CustomPrice"), L"LimitPrice", inf); }, -101,
          LimitWithoutPrice() },
        { "base NaN", [&] { return with(LimitOrder(L"1", L"其他"), L"LimitPrice", nan); }, -101, LimitWithoutPrice() },
        { "base infinite", [&] { return with(LimitOrder(L"0", L"其他"), L"LimitPrice", -inf); }, -101,
          LimitWithoutPrice() },
        { "base NaN without quotes", [&] { return with(LimitOrder(L"0", L"其他"), L"LimitPrice", nan); }, -101,
          LimitWithoutPrice(), [](PriceStage& t) { t.stage.Remove(t.quotes); } },
        { "empty direction", [] { return LimitOrder(L"", L"对手价"); }, -4, LimitWithoutPrice() },
        { "empty price type", [] { return Object({ { L"PriceType", L"" }, { L"LimitPrice", 3500 } }); }, -1,
          Json::Value(Json::objectValue) },
        { "price type as a number", [] { return Object({ { L"PriceType", 1 }, { L"LimitPrice", 3500 } }); }, -1,
          Json::Value(Json::objectValue) },
        { "empty limit type without a price", [] { return LimitOrder(L"0", L""); }, -2, Json::Value(Json::objectValue) },
        { "limit type as a number is another type",
          [&] { return with(with(LimitOrder(L"0", L"x"), L"LimitPriceType", 7), L"LimitPrice", 3500.0); }, 0,
          Limit(3500.0) },
        { "custom price as an integer stays one",
          [&] { return with(LimitOrder(L"0", L"CustomPrice"), L"LimitPrice", 3500); }, 0,
          Object({ { L"40", L"2" }, { L"127", L"0" }, { L"129", 3500 } }) },
        { "numeric direction", [&] { return with(LimitOrder(nullptr, L"对手价"), L"Direction", 0); }, -4,
          LimitWithoutPrice() },
    });
}

TEST_F(PriceRuleTest, ContractRecordsMatchTheirCodesExactly)
{
    account->contracts = Json::Value(Json::arrayValue);
    account->contracts.append(Object({ { L"245", L"9" } }));  // no codes
    account->contracts.append(ContractRecord(L"0.5", L"shfe", L"cu2501"));
    account->contracts.append(ContractRecord(L"1", L"SHFE", L"cu2501"));
    const Json::Value data = LimitOrder(L"0", L"对手价");

    EXPECT_EQ(FindContractRecord(data, Contract())[L"245"], Json::Value(L"1"));
    EXPECT_EQ(FindContractRecord(data, Contract(L"", L""))[L"245"], Json::Value(L"9"));
    EXPECT_TRUE(FindContractRecord(data, Object({ { L"ExchangeCode", 1 }, { L"ContractCode", 2 } })).isNull());
    EXPECT_TRUE(FindContractRecord(data, Contract(L"SHFE", L"CU2501")).isNull());
    Json::Value otherAccount = data;
    otherAccount[L"EntityAccountID"] = L"EA1";
    EXPECT_TRUE(FindContractRecord(otherAccount, Contract()).isNull());

    // An object of records is walked as well.
    account->contracts = Object({ { L"k", ContractRecord(L"2") } });
    EXPECT_EQ(FindContractRecord(data, Contract())[L"245"], Json::Value(L"2"));
    stage.Remove(manager);
    EXPECT_TRUE(FindContractRecord(data, Contract()).isNull());
}

TEST_F(PriceRuleTest, TheInstrumentJoinsTheSubscriptionOnce)
{
    Json::Value request(Json::objectValue);
    ASSERT_EQ(ChoosePrice(LimitOrder(L"0", L"对手价"), request, subscriber.get()), 0);
    EXPECT_EQ(subscriber->GetStocks(), std::set<STKPTR>({ STKPTR(3000, L"cu2501") }));
    const std::uint64_t revision = subscriber->Revision();
    ASSERT_EQ(ChoosePrice(LimitOrder(L"1", L"挂单价"), request, subscriber.get()), 0);
    EXPECT_EQ(subscriber->Revision(), revision);

    // Without the subscription service nothing is added; a null subscriber is no fault.
    stage.Remove(subscriptions);
    Handle<Kernel::QuoteSubscriber> other(new Kernel::QuoteSubscriber);
    EXPECT_EQ(ChoosePrice(LimitOrder(L"0", L"对手价"), request, other.get()), 0);
    EXPECT_TRUE(other->GetStocks().empty());
    EXPECT_EQ(ChoosePrice(LimitOrder(L"0", L"对手价"), request, nullptr), 0);
    EXPECT_EQ(MakeStockKey(Contract()), STKPTR(3000, L"cu2501"));
    stage.Remove(advance);
    const STKPTR none = MakeStockKey(Contract());
    EXPECT_EQ(none.MarketID, -1);
    EXPECT_EQ(none.Market, -1);
    EXPECT_EQ(none.Serial, -1);
    EXPECT_TRUE(none.VKCode.empty());
}

// The real advanced data service reads the invalid-value marker as no price (0), so a missing
// best ask is bounded up to the lower limit rather than sent as a huge negative number.
TEST(PriceRuleRealAdvanceData, TheInvalidMarkerInABidOrAskReadsAsNoPrice)
{
    advtest::AdvanceStage stage;
    Json::Value exchanges(Json::objectValue);
    exchanges[L"SHFE"].append(3000);
    stage.SetExchangeMap(exchanges);
    stage.Market(3000, L"SHFE");
    const STKPTR stock = stage.Item(3000, L"cu2501", 0, Rate);
    MarketRecord* market = stage.table.FindMarket(3000);
    DynItemData& quote = market->GetItem(market->FindItemIndex(L"cu2501"))->Quote();
    quote.RiseLimit = 400000;
    quote.FallLimit = 300000;
    quote.Levels[0].BidPrice = 350000;
    quote.Levels[0].AskPrice = static_cast<std::int32_t>(0x80000000u);
    const auto service = stage.MakeService();
    stage.registry->RegisterAPI(Handle<Interface::ServiceInterfaceI>(service.get()));

    struct Case {
        const wchar_t* direction;
        const wchar_t* type;
        double price;
    };
    for (const Case& c : { Case { L"0", L"对手价", 3000.0 }, Case { L"1", L"挂单价", 3000.0 },
                           Case { L"0", L"挂单价", 3500.0 }, Case { L"1", L"对手价", 3500.0 } }) {
        Json::Value request(Json::objectValue);
        ASSERT_EQ(ChoosePrice(LimitOrder(c.direction, c.type), request, nullptr), 0) << c.type;
        EXPECT_DOUBLE_EQ(request[L"129"].asDouble(), c.price) << c.direction << c.type;
    }
    stage.registry->UnregisterAPI(Handle<Interface::ServiceInterfaceI>(service.get()));
}

}  // namespace
}  // namespace pricetest
