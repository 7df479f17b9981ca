// The requests over the component's own stores: the market table with its sessions and items,
// the block store, the history cache and the field names, reached through the services.
#include <gtest/gtest.h>

#include <mutex>

#include "../support/ScratchRoot.h"
#include "RequestFakes.h"
#include "basequote/BaseQuoteDataSvc.h"
#include "blocks/BlockMgr.h"
#include "extdata/QuoteFieldNames.h"
#include "series/HisDataCache.h"
#include "subscribe/QuoteSubscribeSvc.h"
#include "subscribe/requests/DataRequests.h"
#include "subscribe/requests/InfoRequests.h"
#include "tables/MarketTable.h"

using namespace requesttest;
namespace requests = Veko::QuoteRequests;

namespace {

// The market time the history cache asks for when it dates a trend request.
class CalendarTime : public ScriptedTime {
public:
    VirDate GetMarketTime(const STKPTR&) override { return VirDate(2024, 3, 8, 10, 0, 0); }
};

class ServiceEnvTest : public ScratchRoot {
protected:
    void SetUp() override
    {
        ScratchRoot::SetUp();
        container->RegisterService(L"Veko.Platform.Service.APIMgr", Handle<Veko::Utility::Shared>(registry.get()));
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(base.get()));
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(time.get()));
        Veko::QuoteFieldNames::Instance().Init();
        for (const int marketId : { 2000, 2100, 2200 }) base->AddMarket(marketId);
        base->SetMarketAttachment(2000, Handle<Veko::Interface::SessionI>(first.get()));
        base->SetMarketAttachment(2100, Handle<Veko::Interface::SessionI>(second.get()));
        time->previous[L"20240308"] = VirDate(2024, 3, 7);
    }
    void TearDown() override
    {
        for (const int marketId : { 2000, 2100, 2200 }) {
            base->SetMarketAttachment(marketId, Handle<Veko::Interface::SessionI>());
            Veko::HisDataCache::Instance().ClearMarket(marketId);
            Veko::HisDataCache::Instance().ClearTrendDates(marketId);
        }
        Veko::HisDataCache::Instance().SaveQueue().TakeAll();
        Veko::BlockMgr::DestroyInstance();
        Veko::QuoteFieldNames::DestroyInstance();
        {
            std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
            Veko::MarketTable::Instance().ClearMarkets();
        }
        registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(time.get()));
        registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(base.get()));
        container->UnregisterService(L"Veko.Platform.Service.APIMgr");
        ScratchRoot::TearDown();
    }

    STKPTR Item(int marketId, const std::wstring& code, int groupId)
    {
        Veko::BaseItemData item;
        item.MarketID = marketId;
        item.VKCode = code;
        item.GroupID = groupId;
        item.PriceRate = 1;
        return base->AddItem(item);
    }
    void CacheDays(const DataKey& key, VirDate first, int count)
    {
        const Veko::Bytes bars = Bars(first, count, 0);
        base->MergeSeriesData(key, bars.data(), static_cast<std::int32_t>(bars.size()), count, 0);
    }

    Handle<componenttest::FakeContainer> container { new componenttest::FakeContainer() };
    componenttest::ContainerGlobalScope scope { container.get() };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    Handle<Veko::BaseQuote::BaseQuoteDataSvc> base { new Veko::BaseQuote::BaseQuoteDataSvc };
    Handle<CalendarTime> time { new CalendarTime() };
    Handle<RecordingSession> first { new RecordingSession(L"task-1") };
    Handle<RecordingSession> second { new RecordingSession(L"task-2") };
    requests::ServiceRequestEnv env;
};

TEST_F(ServiceEnvTest, InformationRequestsReachTheMarketsSessionsItemsAndBlocks)
{
    const STKPTR a = Item(2000, L"rb2701", 3), b = Item(2000, L"rb2705", 3), c = Item(2000, L"cu2701", 4);
    const STKPTR d = Item(2100, L"m2701", 1), e = Item(2200, L"TA2701", 2);
    const std::vector<std::wstring> fields { L"Field.BaseQuote.Now", L"Field.BaseQuote.Volume" };

    Handle<Veko::Block> group = Veko::BlockMgr::Instance().GetOrCreateBlock(L"G");
    group->SetSource(L"Group");
    group->SetStocks({ b, a, c, STKPTR(2000, L"gone") });
    EXPECT_EQ(requests::QueryStocksInfo(env, L"G", fields), L"task-1");
    ASSERT_EQ(first->calls.size(), 1u);
    EXPECT_EQ(first->calls[0].request,
              Parse(L"{\"MarketIDAndGroupID\":[{\"MarketID\":2000,\"GroupID\":4},{\"MarketID\":2000,\"GroupID\":0},"
                    L"{\"MarketID\":2000,\"GroupID\":3}],\"Fields\":[29,35]}"))
        << Text(first->calls[0].request);

    // Market 2200 has no session and there is no session manager to lend one.
    first->calls.clear();
    EXPECT_EQ(requests::GetQuoteFields(env, { a, d, e }, fields), second.get() < first.get() ? L"task-1" : L"task-2");
    ASSERT_EQ(first->calls.size(), 1u);
    ASSERT_EQ(second->calls.size(), 1u);
    EXPECT_EQ(first->calls[0].stocks.size(), 1u);
    EXPECT_EQ(first->calls[0].stocks[0], a);
    EXPECT_EQ(second->calls[0].stocks[0], d);
    EXPECT_EQ(requests::QueryMarketInfo(env, 2200, fields), L"");
    EXPECT_EQ(requests::QueryStocksInfo(env, L"NoSuchBlock", fields), L"");
    EXPECT_TRUE(requests::RequestWeightData(env, 2100, L"m2701"));
    EXPECT_EQ(second->calls.back().parameters, Json::Value(L"(2100,m2701)"));
}

TEST_F(ServiceEnvTest, BarRequestsReadTheHistoryCacheAndTheMarketClock)
{
    DataKey day;
    day.Stock = Item(2000, L"rb2701", 3);
    day.DataType = L"KLine_Day";
    CacheDays(day, VirDate(2023, 1, 1), 400);  // newest 2024-02-04

    // The previous working day is counted from the time the market record holds.
    base->SetMarketTime(2000, VirDate(2024, 3, 8, 10, 0, 0));
    EXPECT_EQ(requests::RequestData(env, day, Parse(L"{\"FirstRequest\":true}")), 0);
    ASSERT_EQ(first->calls.size(), 1u);
    EXPECT_EQ(first->calls[0].request, Parse(L"{\"BeginDate\":20240205,\"Count\":-1}")) << Text(first->calls[0].request);
    ASSERT_FALSE(time->asked.empty());
    EXPECT_EQ(time->asked.back().second, VirDate(2024, 3, 8, 10, 0, 0));

    DataKey week = day;
    week.DataType = L"KLine_Week";
    EXPECT_EQ(requests::RequestData(env, week, Parse(L"{\"Count\":100}")), 0);
    EXPECT_EQ(first->calls.back().key, day);
    EXPECT_EQ(first->calls.back().request, Parse(L"{\"EndDate\":20221231,\"Count\":100}"));

    // A forced flush empties the cache, file included, so the full count is asked for.
    EXPECT_EQ(requests::RequestData(env, week, Parse(L"{\"ForceFlush\":true,\"Count\":100}")), 0);
    EXPECT_EQ(first->calls.back().request, Parse(L"{\"Count\":100}"));
    Veko::Bytes left;
    Veko::HisDataCache::Instance().GetSeries(day, left);
    EXPECT_TRUE(left.empty());
}

TEST_F(ServiceEnvTest, EarlierTrendDaysAreMarkedInTheHistoryCache)
{
    DataKey trend;
    trend.Stock = Item(2100, L"m2701", 1);
    trend.DataType = L"HisTrend";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(requests::RequestData(env, trend, Parse(L"{\"Offset\":2}")), 0);
    EXPECT_EQ(requests::RequestData(env, trend, Parse(L"{\"Offset\":1}")), 0);
    ASSERT_EQ(second->calls.size(), 2u);
    EXPECT_EQ(second->calls[0].request, Parse(L"{\"Offset\":2}"));
    EXPECT_EQ(second->calls[1].request, Parse(L"{\"Offset\":1}"));
}

TEST_F(ServiceEnvTest, TheServiceSlotsAnswerThroughTheStores)
{
    Handle<Veko::QuoteSubscribeSvc> service(new Veko::QuoteSubscribeSvc);
    Veko::Interface::QuoteSubscribeSvcI& slots = *service;
    const STKPTR a = Item(2000, L"rb2701", 3);
    const std::vector<std::wstring> fields { L"Field.BaseQuote.Open" };
    const Json::Value ignored = Parse(L"{\"Count\":5}");

    DataKey tick;
    tick.Stock = a;
    tick.DataType = L"Tick";
    EXPECT_EQ(slots.RequestData(tick, Parse(L"{\"Count\":5}")), 0);
    EXPECT_EQ(slots.GetQuoteFields({ a }, fields, ignored), L"task-1");
    EXPECT_EQ(slots.QueryMarketInfo(2000, fields, ignored), L"task-1");
    Handle<Veko::Block> market = Veko::BlockMgr::Instance().GetOrCreateBlock(L"M");
    market->SetSource(L"Market");
    market->SetStocks({ a });
    EXPECT_EQ(slots.QueryStocksInfo(L"M", fields, ignored), L"task-1");
    EXPECT_TRUE(slots.RequestWeightData(2000, L"rb2701", ignored));

    std::vector<std::string> operations;
    for (const auto& call : first->calls) operations.push_back(call.operation);
    EXPECT_EQ(operations, std::vector<std::string>({ "RequestHistory", "RequestDynData", "RequestDynDataJson",
                                                     "RequestDynDataJson", "CallFunction" }));
    EXPECT_EQ(first->calls[0].request, Parse(L"{\"Count\":5,\"Direct\":1,\"StartPos\":-1}"));

    // Without the base quote data service nothing is asked.
    registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(base.get()));
    EXPECT_EQ(slots.RequestData(tick, ignored), 0);
    EXPECT_EQ(slots.GetQuoteFields({ a }, fields, ignored), L"");
    EXPECT_EQ(slots.QueryMarketInfo(2000, fields, ignored), L"");
    EXPECT_EQ(slots.QueryStocksInfo(L"M", fields, ignored), L"");
    EXPECT_FALSE(slots.RequestWeightData(2000, L"rb2701", ignored));
    EXPECT_EQ(first->calls.size(), 5u);
    registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(base.get()));
}

}  // namespace
