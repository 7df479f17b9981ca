#include <gtest/gtest.h>

#include <algorithm>

#include "ReinitFakes.h"
#include "centres/DataCenterRegistry.h"
#include "sdk/kernel/JPath.h"
#include "series/HisDataCache.h"
#include "tables/MarketTable.h"

using namespace reinittest;
using Veko::MarketReinitThread;

namespace {

const std::wstring Sync = L"{\"Sync\":true}";

std::wstring BaseData(const std::wstring& function, int marketId)
{
    return function + L" [{\"MarketID\":" + std::to_wstring(marketId) + L"}] " + Sync;
}

Json::Value Ids(std::initializer_list<int> ids)
{
    Json::Value list(Json::arrayValue);
    for (const int id : ids) list.append(id);
    return list;
}

class MarketReinitTest : public ReinitStage {
protected:
    void SetUp() override
    {
        ReinitStage::SetUp();
        fixtures[L"mbsysdnlst.ini"] = "[MBSYSCFG]\r\nA=GlobalOptions.json\r\n[MBDATAFILE]\r\nX=hot.ini\r\n";
        fixtures[L"GlobalOptions.json"] = "{}";
        fixtures[L"hot.ini"] = "[hot]\r\n";
    }

    std::vector<std::wstring> Posts() const { return events.Starting(L"post "); }
    std::vector<std::wstring> Functions() const
    {
        std::vector<std::wstring> out;
        for (const wchar_t* name : { L"StockBaseData", L"FuturesBaseData", L"BondInfoData", L"BondValueData",
                                     L"OptionBaseData" }) {
            for (const std::wstring& event : events.Starting(name)) out.push_back(event);
        }
        return out;
    }
};

}  // namespace

TEST_F(MarketReinitTest, RestartMarketDownloadsPublicThenPrivateFilesAndPostsInOrder)
{
    AddSession(2300);
    Run({ 2300 });

    const std::wstring cfgFolder = platform::GetCfgFolder();
    const std::wstring block = cfgFolder + L"/Block";
    EXPECT_EQ(events.Starting(L"DownloadFile"),
              (std::vector<std::wstring> { L"DownloadFile mbsysdnlst.ini public " + cfgFolder,
                                           L"DownloadFile GlobalOptions.json public " + cfgFolder,
                                           L"DownloadFile hot.ini public " + block,
                                           L"DownloadFile mbsysdnlst.ini private " + cfgFolder,
                                           L"DownloadFile GlobalOptions.json private " + cfgFolder,
                                           L"DownloadFile hot.ini private " + block }));
    EXPECT_TRUE(std::filesystem::exists(CfgPath("GlobalOptions.json")));
    EXPECT_TRUE(std::filesystem::exists(CfgPath("Block/hot.ini")));

    EXPECT_EQ(Posts(), (std::vector<std::wstring> { L"post 30006 2300",
                                                    L"post 10000104 {\"Step\":\"DownloadMkInfosOK\"}",
                                                    L"post 30007 2300", L"post 30011" }));
    // Blocks are rebuilt before the step message; the user market is not refreshed on its own.
    const auto all = events.All();
    const auto rebuilt = std::find(all.begin(), all.end(), L"RebuildAllBlocks");
    const auto step = std::find(all.begin(), all.end(), L"post 10000104 {\"Step\":\"DownloadMkInfosOK\"}");
    EXPECT_LT(rebuilt, step);
    EXPECT_TRUE(events.Starting(L"RefreshUserMarket").empty());
    EXPECT_EQ(events.Starting(L"log 15"), std::vector<std::wstring> { L"log 15 行情|客户端重启提示" });
}

TEST_F(MarketReinitTest, EveryStepOfOneMarketInOrder)
{
    AddSession(1000);
    Run({ 1000 });

    const std::vector<std::wstring> expected {
        L"LookUpServices",
        L"post 30006 1000",
        L"trace 1 0",
        L"CheckNameTable 1000 " + Sync,
        L"trace 0 1",
        L"ClearQuotes 1000",
        L"trace 0 2",
        L"ClearCachedSeries 1000",
        L"trace 0 3",
        L"ReinitAgents 1000",
        L"trace 0 4",
        BaseData(L"StockBaseData", 1000),
        L"trace 0 5",
        L"trace 0 6",
        L"trace 0 7",
        L"out 市场 1000 相关数据已更新",
        L"ReinitSubscriptions 1000",
        L"out 市场 1000 相关订阅关系已更新",
        L"trace 0 8",
        L"log 5 市场重新初始化|1000|下载股票财务数据",
        L"RefreshUserMarket 1000",
        L"out 相关板块已更新",
        L"trace 0 9",
        L"log 1 行情|板块数据初始化完成",
        L"trace 0 10",
        L"log 1 行情|国债数据初始化完成",
        L"trace 0 11",
        L"log 1 行情|期权数据初始化完成",
        L"trace 0 12",
        L"out 市场重新初始化任务完成，发送消息通知",
        L"post 30007 1000",
        L"log 1 行情|市场重新初始化任务完成",
    };
    EXPECT_EQ(events.All(), expected);
    EXPECT_EQ(GetJPathValue(L"jpath://KRLT/Veko/System/Quote/ServerVirtualStocks/InitFlag"), Json::Value(false));
}

TEST_F(MarketReinitTest, BaseDataFollowsTheMarketCollections)
{
    struct Case {
        int market;
        Json::Value futures;
        Json::Value stocks;
        std::vector<std::wstring> functions;
    };
    const Case cases[] = {
        { 1000, Json::Value(), Json::Value(), { BaseData(L"StockBaseData", 1000) } },
        { 2000, Json::Value(), Json::Value(), { BaseData(L"FuturesBaseData", 2000) } },
        { 2000, Ids({ 3000 }), Json::Value(), {} },
        { 3000, Ids({ 3000 }), Json::Value(), { BaseData(L"FuturesBaseData", 3000) } },
        // A collection that is no list reads as its default.
        { 1001, Json::Value(L"1001"), Json::Value(7), { BaseData(L"StockBaseData", 1001) } },
        { 1000, Json::Value(), Ids({ 1001 }), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.market);
        events.Clear();
        const std::wstring base = L"jpath://KRLP/Veko/Quote/Common/MarketCollections/";
        container->SetJPathValue(base + L"期货", c.futures);
        container->SetJPathValue(base + L"国内股票", c.stocks);
        env->sessions.clear();
        AddSession(c.market);
        Run({ c.market });
        EXPECT_EQ(Functions(), c.functions);
    }
}

TEST_F(MarketReinitTest, MarketWithoutSessionIsSkipped)
{
    AddSession(2000);
    Run({ 1000, 2000 });

    EXPECT_TRUE(events.Starting(L"CheckNameTable 1000").empty());
    EXPECT_TRUE(events.Starting(L"ClearQuotes 1000").empty());
    EXPECT_EQ(Functions(), std::vector<std::wstring> { BaseData(L"FuturesBaseData", 2000) });
    EXPECT_EQ(events.Starting(L"log 5"), std::vector<std::wstring> { L"log 5 市场重新初始化|2000|下载期货基础数据" });
    EXPECT_TRUE(events.Has(L"RefreshUserMarket 2000"));
    EXPECT_EQ(Posts(), (std::vector<std::wstring> { L"post 30006 1000 2000", L"post 30007 1000 2000" }));
}

TEST_F(MarketReinitTest, StopDuringSecondNameTableEndsWithout30007)
{
    for (const int id : { 1000, 2000, 3000 }) AddSession(id);
    env->sessions[2000]->onCheckNameTable = [this](int) { CurrentThread()->Stop(); };
    Run({ 1000, 2000, 3000 });

    EXPECT_TRUE(events.Has(L"ClearQuotes 1000"));
    EXPECT_FALSE(events.Has(L"ClearQuotes 2000"));
    EXPECT_TRUE(events.Starting(L"CheckNameTable 3000").empty());
    EXPECT_EQ(Posts(), std::vector<std::wstring> { L"post 30006 1000 2000 3000" });
    EXPECT_TRUE(events.Starting(L"RefreshUserMarket").empty());
}

TEST_F(MarketReinitTest, MissingServicesSkipWhatNeedsThem)
{
    AddSession(2300);
    env->hasBase = false;
    Run({ 2300 });
    EXPECT_EQ(events.All(), std::vector<std::wstring> { L"LookUpServices" });

    events.Clear();
    env->hasBase = true;
    env->hasLog = false;
    env->hasSubscriptions = false;
    env->hasOptionService = false;
    Run({ 2300 });
    EXPECT_TRUE(events.Starting(L"trace").empty());
    EXPECT_TRUE(events.Starting(L"log").empty());
    EXPECT_TRUE(events.Starting(L"ReinitSubscriptions").empty());
    EXPECT_FALSE(events.Has(L"out 市场 2300 相关订阅关系已更新"));
    EXPECT_TRUE(events.Has(L"out 市场 2300 相关数据已更新"));
    // No option service, no restart: no downloads, no 30011.
    EXPECT_TRUE(events.Starting(L"DownloadFile").empty());
    EXPECT_EQ(Posts(), (std::vector<std::wstring> { L"post 30006 2300", L"post 30007 2300" }));
}

TEST_F(MarketReinitTest, RestartListComesFromTheGlobalOptions)
{
    struct Case {
        Json::Value options;
        int market;
        bool restart;
    };
    Json::Value list1000(Json::objectValue);
    list1000[L"行情配置"][L"通知重启客户端依据市场"] = Ids({ 1000 });
    Json::Value notAList(Json::objectValue);
    notAList[L"行情配置"][L"通知重启客户端依据市场"] = L"1000";
    const Case cases[] = {
        { list1000, 1000, true },
        { list1000, 2300, false },
        { notAList, 2400, true },
        { notAList, 1000, false },
        { Json::Value(L"broken"), 2300, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.market);
        events.Clear();
        env->globalOptions = c.options;
        env->sessions.clear();
        AddSession(c.market);
        Run({ c.market });
        EXPECT_EQ(events.Has(L"post 30011"), c.restart);
        EXPECT_EQ(events.Has(L"RebuildAllBlocks"), c.restart);
        EXPECT_EQ(events.Starting(L"DownloadFile").empty(), !c.restart);
    }
}

TEST_F(MarketReinitTest, DownloadsHappenOncePerRunAtTheFirstMarketWithASession)
{
    AddSession(2400);
    AddSession(2300);
    Run({ 1000, 2300, 2400 });
    EXPECT_EQ(events.Starting(L"DownloadFile mbsysdnlst.ini").size(), 2u);
    const auto all = events.All();
    const auto firstDownload = std::find(all.begin(), all.end(), events.Starting(L"DownloadFile").front());
    const auto firstNameTable = std::find(all.begin(), all.end(), L"CheckNameTable 2300 " + Sync);
    EXPECT_LT(firstDownload, firstNameTable);
}

TEST_F(MarketReinitTest, BondAndOptionMarketsRebuildTheirDataCentres)
{
    auto& table = Veko::MarketTable::Instance();
    {
        std::lock_guard guard(table.TableLock);
        table.ClearMarkets();
        for (const auto& [id, flag] : { std::pair { 5000, 202 }, std::pair { 6000, 151 }, std::pair { 7000, 1 } }) {
            Veko::MarketRecord market;
            market.Base.MarketID = id;
            market.SetGroup(1, Veko::MarketGroup { L"A", L"", 1, 1, {}, {} });
            market.SetGroup(2, Veko::MarketGroup { L"B", L"", flag, 1, {}, {} });
            table.AddMarket(std::move(market));
        }
    }
    for (const int id : { 5000, 6000, 7000 }) AddSession(id);
    env->calculators = { 1, 3 };
    env->optionUnderlyings = { 7000 };
    Run({ 5000, 6000, 7000 });

    EXPECT_EQ(Functions(), (std::vector<std::wstring> { BaseData(L"BondInfoData", 5000),
                                                        BaseData(L"BondValueData", 5000),
                                                        BaseData(L"OptionBaseData", 6000) }));
    EXPECT_EQ(events.Starting(L"log 5"), (std::vector<std::wstring> { L"log 5 市场重新初始化|5000|下载国债数据",
                                                                      L"log 5 市场重新初始化|6000|下载期权数据",
                                                                      L"log 5 市场重新初始化|7000" }));
    const std::vector<std::wstring> tail { L"out 相关板块已更新",  L"trace 0 9",
                                           L"log 1 行情|板块数据初始化完成", L"RecreateDataCenter 1",
                                           L"out 国债数据中心已更新", L"trace 0 10",
                                           L"log 1 行情|国债数据初始化完成", L"RecreateDataCenter 2",
                                           L"out 期权数据中心已更新", L"trace 0 11" };
    const auto all = events.All();
    EXPECT_NE(std::search(all.begin(), all.end(), tail.begin(), tail.end()), all.end());

    // Without calculators nothing is fetched or rebuilt, whatever the groups say.
    events.Clear();
    env->calculators.clear();
    Run({ 5000, 6000, 7000 });
    EXPECT_TRUE(Functions().empty());
    EXPECT_TRUE(events.Starting(L"RecreateDataCenter").empty());
    {
        std::lock_guard guard(table.TableLock);
        table.ClearMarkets();
    }
}

TEST_F(MarketReinitTest, QuotesAndCachedSeriesOfTheMarketAreCleared)
{
    auto& table = Veko::MarketTable::Instance();
    {
        std::lock_guard guard(table.TableLock);
        table.ClearMarkets();
        Veko::MarketRecord market;
        market.Base.MarketID = 4000;
        Veko::BaseItemData item;
        item.MarketID = 4000;
        item.VKCode = L"A";
        Veko::DynItemData quote {};
        quote.Now = 123;
        quote.Amount = 4.5;
        market.AddItem(item, quote);
        table.AddMarket(std::move(market));
    }
    Veko::DataKey key;
    key.Stock = Veko::STKPTR(4000, L"A");
    key.DataType = L"Tick";
    Veko::HisDataCache::Instance().MergeSeries(key, Veko::Bytes(64, 1), 0);

    AddSession(4000);
    Run({ 4000 });

    {
        std::lock_guard guard(table.TableLock);
        const Veko::ItemRecord* record = table.FindMarket(4000)->GetItem(0);
        EXPECT_EQ(record->QuoteOrZero().Now, 0);
        EXPECT_EQ(record->QuoteOrZero().Amount, 4.5);
        table.ClearMarkets();
    }
    Veko::Bytes left;
    Veko::HisDataCache::Instance().GetSeries(key, left);
    EXPECT_TRUE(left.empty());
}

TEST_F(MarketReinitTest, RunsOnItsOwnThread)
{
    AddSession(1000);
    Handle<MarketReinitThread> thread(new MarketReinitThread({ 1000 }, env));
    thread->Start().Join();
    EXPECT_EQ(Posts(), (std::vector<std::wstring> { L"post 30006 1000", L"post 30007 1000" }));
}

TEST_F(MarketReinitTest, WithoutTheBaseServiceTheRealEnvironmentDoesNothing)
{
    Handle<MarketReinitThread> thread(new MarketReinitThread({ 2300 }));
    thread->Run();
    EXPECT_TRUE(Posts().empty());
    EXPECT_TRUE(GetJPathValue(L"jpath://KRLT/Veko/System/Quote/ServerVirtualStocks/InitFlag").isNull());
}

TEST(ServiceReinitEnv, HooksStandInForTheCalculatorsAndDataCentresAreRemade)
{
    Veko::ServiceReinitEnv env;
    EXPECT_FALSE(env.HasCalculator(3));

    Veko::ReinitHooks hooks;
    hooks.hasCalculator = [](int kind) { return kind == 3; };
    Veko::ServiceReinitEnv::SetHooks(hooks);
    EXPECT_TRUE(env.HasCalculator(3));
    EXPECT_FALSE(env.HasCalculator(1));
    Veko::ServiceReinitEnv::SetHooks({});

    // The options centre's own answer: the stand-in lists no underlying.
    EXPECT_FALSE(env.HasOptionUnderlyingIn(6000));

    auto& registry = Veko::DataCenterRegistry::Instance();
    const auto before = registry.Get(Veko::DataCenterRegistry::OptionsType);
    env.RecreateDataCenter(Veko::DataCenterRegistry::OptionsType);
    EXPECT_NE(registry.Get(Veko::DataCenterRegistry::OptionsType).get(), before.get());
    Veko::DataCenterRegistry::DestroyInstance();
}
