#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "AgentFakes.h"
#include "agents/TickDataAgent.h"

using namespace agenttest;
using Veko::DataAgent;
using Veko::DataAgentMgr;

namespace {

std::atomic<int> g_liveAgents { 0 };

// Counts what the manager asks of it.
class FakeAgent : public DataAgent {
public:
    explicit FakeAgent(const DataKey& key) : DataAgent(key) { ++g_liveAgents; }
    ~FakeAgent() override { --g_liveAgents; }

    void GetData(std::vector<std::uint8_t>&) override {}
    int GetCount() override { return 0; }
    void Init() override { ++inits; }
    bool LoadHistory() override { return false; }
    void OnQuote(const void*) override { ++quotes; }
    bool OnRequestData(const DataKey&) override
    {
        ++arrivals;
        return changesOnArrival;
    }
    bool OnTimer() override
    {
        ++timers;
        return timerChanges;
    }
    void Reinit() override { ReinitAndPost(); }

    int inits { 0 };
    int quotes { 0 };
    int arrivals { 0 };
    int timers { 0 };
    bool timerChanges { false };
    bool changesOnArrival { true };
};

// -1 leaves a member out.
Json::Value Flags(int flash, int newTick = -1, int newStatic = -1)
{
    Json::Value flags(Json::objectValue);
    if (flash >= 0) flags[L"FlashFlag"] = flash;
    if (newTick >= 0) flags[L"IsNewTick"] = newTick != 0;
    if (newStatic >= 0) flags[L"IsNewStatic"] = newStatic != 0;
    return flags;
}

FakeAgent& Fake(const DataAgentMgr::AgentHandle& handle) { return dynamic_cast<FakeAgent&>(*handle); }

class DataAgentMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mgr = DataAgentMgr::Instance();
        mgr->SetAgentFactory([](const DataKey& key) -> DataAgentMgr::AgentHandle {
            if (key.DataType == L"Nothing") return {};
            return DataAgentMgr::AgentHandle(new FakeAgent(key));
        });
    }
    void TearDown() override { EXPECT_EQ(stage.centre->recycled, static_cast<int>(stage.centre->delivered.size())); }

    FakeAgent& Agent(const std::wstring& type, const std::wstring& code = L"600000")
    {
        return Fake(mgr->GetAgent(Key(type, code)));
    }

    AgentStage stage;
    DataAgentMgr* mgr { nullptr };
};

TEST_F(DataAgentMgrTest, CountsRegistrationsWithSourcesAndEndsAgentsAtLastRelease)
{
    const std::vector<std::vector<std::wstring>> orders {
        { L"KLine_5Min", L"KLine_5Min", L"Trend" },
        { L"Trend", L"KLine_5Min", L"KLine_5Min" },
        { L"KLine_5Min", L"Trend", L"KLine_5Min" },
    };
    for (const auto& order : orders) {
        mgr->Register(Key(L"KLine_5Min"));
        mgr->Register(Key(L"KLine_5Min"));
        mgr->Register(Key(L"Trend"));
        EXPECT_EQ(mgr->RefCount(Key(L"KLine_5Min")), 2);
        EXPECT_EQ(mgr->RefCount(Key(L"Trend")), 3);
        EXPECT_EQ(g_liveAgents, 2);
        EXPECT_EQ(Agent(L"Trend").inits, 1);

        int trendLeft = 3;
        int klineLeft = 2;
        for (const std::wstring& type : order) {
            mgr->Unregister(Key(type));
            if (type == L"Trend") --trendLeft;
            else --klineLeft, --trendLeft;
            EXPECT_EQ(static_cast<bool>(mgr->GetAgent(Key(L"Trend"))), trendLeft > 0);
            EXPECT_EQ(static_cast<bool>(mgr->GetAgent(Key(L"KLine_5Min"))), klineLeft > 0);
        }
        EXPECT_EQ(g_liveAgents, 0);
    }
}

TEST_F(DataAgentMgrTest, RegistrationsAreLogged)
{
    mgr->Register(Key(L"Trend"));
    mgr->Register(Key(L"Trend"));
    mgr->Unregister(Key(L"Trend"));
    mgr->Unregister(Key(L"Trend"));
    const std::vector<std::wstring> expected {
        L"行情|DataAgentMgr|Register|(1,600000)|Trend",   L"行情|DataAgentMgr|Register|Create|(1,600000)|Trend",
        L"行情|DataAgentMgr|Register|(1,600000)|Trend",   L"行情|DataAgentMgr|Register|IncRef|2|(1,600000)|Trend",
        L"行情|DataAgentMgr|Unregister|(1,600000)|Trend", L"行情|DataAgentMgr|Unregister|(1,600000)|Trend",
        L"行情|DataAgentMgr|Unregister|(1,600000)|Trend",
    };
    const auto& lines = stage.log->lines;
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, expected[i]) << i;
        EXPECT_EQ(lines[i].id, 15);
        EXPECT_EQ(lines[i].module, L"DataAgentMgr");
        EXPECT_TRUE(lines[i].extra.empty());
    }
    mgr->OnQuote(STKPTR(1, L"600000"), Json::Value(), nullptr);
    EXPECT_EQ(stage.log->traceNodes, 1);
}

TEST_F(DataAgentMgrTest, SourceKeysFollowThePeriod)
{
    mgr->Register(Key(L"KLine_15Second"));
    EXPECT_EQ(mgr->RefCount(Key(L"Tick")), 1);
    mgr->Register(Key(L"KLine_Day"));
    EXPECT_EQ(mgr->RefCount(Key(L"Trend")), 0);
    mgr->Unregister(Key(L"KLine_15Second"));
    EXPECT_FALSE(mgr->GetAgent(Key(L"Tick")));
}

TEST_F(DataAgentMgrTest, KindTableMakesOneClassForTickAndFullTick)
{
    mgr->SetAgentFactory(nullptr);
    const auto tick = mgr->Register(Key(L"Tick"));
    const auto full = mgr->Register(Key(L"FullTick"));
    ASSERT_TRUE(tick && full);
    EXPECT_NE(tick.get(), full.get());
    EXPECT_NE(dynamic_cast<Veko::FullTickDataAgent*>(tick.get()), nullptr);
    EXPECT_NE(dynamic_cast<Veko::FullTickDataAgent*>(full.get()), nullptr);

    EXPECT_FALSE(mgr->Register(Key(L"Unknown")));
    EXPECT_FALSE(mgr->GetAgent(Key(L"Unknown")));
    EXPECT_EQ(mgr->RefCount(Key(L"Unknown")), 0);
    mgr->Unregister(Key(L"Tick"));
    mgr->Unregister(Key(L"FullTick"));
}

TEST_F(DataAgentMgrTest, QuoteFlagsChooseTheAgents)
{
    const std::vector<std::wstring> kinds { L"Tick", L"PartTick", L"FullTick", L"PriceVolumeDistribution",
                                            L"Trend", L"KLine_Min" };
    for (const auto& kind : kinds) mgr->Register(Key(kind));
    mgr->Register(Key(L"Tick", L"OTHER"));

    struct Case {
        Json::Value flags;
        std::vector<std::wstring> quoted;
    };
    const std::vector<Case> cases {
        { Flags(0x100), kinds },
        { Flags(0x40000), { L"Trend", L"KLine_Min" } },
        { Flags(0x100, 0), {} },
        { Flags(-1), {} },
    };
    for (const Case& c : cases) {
        std::vector<int> before;
        for (const auto& kind : kinds) before.push_back(Agent(kind).quotes);
        // Codes differ from the registered ones only in case.
        mgr->OnQuote(STKPTR(1, L"600000"), c.flags, nullptr);
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const bool wanted = std::count(c.quoted.begin(), c.quoted.end(), kinds[i]) > 0;
            EXPECT_EQ(Agent(kinds[i]).quotes - before[i], wanted ? 1 : 0) << i;
        }
    }
    EXPECT_EQ(Agent(L"Tick", L"OTHER").quotes, 0);
}

TEST_F(DataAgentMgrTest, QuoteWithoutFlagsAsksKLinesOnlyAfterTheTrendChanged)
{
    mgr->Register(Key(L"KLine_Min"));
    mgr->Register(Key(L"KLine_Day"));
    mgr->OnQuote(STKPTR(1, L"600000"), Json::Value(Json::objectValue), nullptr);
    EXPECT_EQ(Agent(L"Trend").timers, 1);
    EXPECT_EQ(Agent(L"KLine_Min").timers, 0);
    EXPECT_TRUE(stage.centre->delivered.empty());

    Agent(L"Trend").timerChanges = true;
    Agent(L"KLine_Min").timerChanges = true;
    mgr->OnQuote(STKPTR(1, L"600000"), Json::Value(Json::objectValue), nullptr);
    EXPECT_EQ(Agent(L"KLine_Min").timers, 1);
    EXPECT_EQ(Agent(L"KLine_Day").timers, 0);
    EXPECT_EQ(stage.centre->Count(Veko::MsgSeriesData, L"Trend"), 1);
    EXPECT_EQ(stage.centre->Count(Veko::MsgSeriesData, L"KLine_Min"), 1);
}

TEST_F(DataAgentMgrTest, ArrivedTrendExpiresItsDependentsAndArrivedTickDoesNot)
{
    for (const auto* kind : { L"KLine_Min", L"KLine_30Min", L"KLine_Day", L"PartTick", L"FullTick", L"KLine_5Second" })
        mgr->Register(Key(kind));
    Agent(L"KLine_30Min").changesOnArrival = false;

    mgr->OnRequestData(Key(L"Trend", L"600000"));
    EXPECT_EQ(stage.centre->Count(Veko::MsgSeriesData, L"Trend"), 1);
    EXPECT_EQ(stage.centre->Count(Veko::MsgSeriesExpired, L"Trend"), 1);
    EXPECT_EQ(stage.centre->Count(Veko::MsgSeriesExpired, L"KLine_Min"), 1);
    EXPECT_EQ(stage.centre->Count(Veko::MsgSeriesData, L"KLine_30Min"), 0);
    EXPECT_EQ(Agent(L"KLine_30Min").arrivals, 1);
    EXPECT_EQ(Agent(L"KLine_Day").arrivals, 0);

    stage.centre->delivered.clear();
    stage.centre->recycled = 0;
    mgr->OnRequestData(Key(L"Tick"));
    for (const auto* kind : { L"Tick", L"PartTick", L"FullTick", L"KLine_5Second" })
        EXPECT_EQ(stage.centre->Count(Veko::MsgSeriesData, kind), 1) << kind;
    EXPECT_EQ(static_cast<int>(stage.centre->delivered.size()), 4);
}

TEST_F(DataAgentMgrTest, MarketReinitReachesOnlyThatMarket)
{
    mgr->Register(Key(L"Trend", L"A", 1));
    mgr->Register(Key(L"Trend", L"B", 2));
    mgr->OnMarketReinit(2);
    EXPECT_EQ(Agent(L"Trend", L"A").inits, 1);
    EXPECT_EQ(Fake(mgr->GetAgent(Key(L"Trend", L"B", 2))).inits, 2);
    EXPECT_EQ(stage.centre->Count(Veko::MsgSeriesData, L"Trend"), 1);
}

TEST(DataAgentMgrFlags, ReadsMembersBeforeFlashFlag)
{
    EXPECT_TRUE(DataAgentMgr::IsNewTick(Flags(0x100)));
    EXPECT_FALSE(DataAgentMgr::IsNewTick(Flags(0x40000)));
    EXPECT_TRUE(DataAgentMgr::IsNewStatic(Flags(0x40000)));
    EXPECT_TRUE(DataAgentMgr::IsNewStatic(Flags(0, -1, 1)));
    EXPECT_FALSE(DataAgentMgr::IsNewStatic(Flags(0x40000, -1, 0)));
    EXPECT_FALSE(DataAgentMgr::IsNewTick(Json::Value()));
}

}  // namespace
