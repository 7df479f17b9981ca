/*
 * Checks the four test instructions that InstructProvider offers: how they are listed, what they
 * do and what they answer. The fixture resets the agent manager and gives it a factory of counting
 * agents, while a recording task list takes the place of the real market reinitialisation.
 * Instructions run by name through Run, and their effects are read from the task list, from the
 * manager's FakeDataClear flag, from the history cache or from the agents' reload lists. The cache
 * is reached through a global instance and the fixture does not clear it, so the test that fills
 * it also empties it.
 */
#include <gtest/gtest.h>

#include "agents/DataAgentMgr.h"
#include "instruct/InstructProvider.h"
#include "series/HisDataCache.h"
#include "sdk/quote/SeriesRecords.h"

using namespace Veko;

namespace {

// Holds no data and ignores quotes; its one effect is to keep the keys it is told about, so a test
// can count reloads and see which series they named.
class CountingAgent : public DataAgent {
public:
    explicit CountingAgent(DataKey key) : DataAgent(std::move(key)) {}
    void GetData(std::vector<std::uint8_t>&) override {}
    int GetCount() override { return 0; }
    void Init() override {}
    bool LoadHistory() override { return false; }
    void OnQuote(const void*) override {}
    bool OnRequestData(const DataKey& arrived) override
    {
        reloads.push_back(arrived);
        return false;
    }
    void Reinit() override {}

    std::vector<DataKey> reloads;
};

// The type can be replaced to get another series of the same stock, as the cut test does with
// Trend.
DataKey TickKey(const std::wstring& code, const std::wstring& type = L"Tick")
{
    DataKey key;
    key.Stock = STKPTR(1000, code);
    key.DataType = type;
    return key;
}

class InstructProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drops the manager an earlier test may have left, with its agents and flags, before the
        // factory is set on a new one.
        DataAgentMgr::Destroy();
        DataAgentMgr::Instance()->SetAgentFactory(
            [](const DataKey& key) { return DataAgentMgr::AgentHandle(new CountingAgent(key)); });
    }
    void TearDown() override { DataAgentMgr::Destroy(); }

    Json::Value Run(const std::wstring& name, Interface::InstructParams params = {})
    {
        return provider->Execute(name, params, {});
    }

    // Declared before the provider, which receives it while the members are being initialised. A
    // test that replaces the tasks has to build a new provider as well.
    std::shared_ptr<RecordingReinitTasks> tasks { std::make_shared<RecordingReinitTasks>() };
    Utility::Handle<InstructProvider> provider { new InstructProvider(tasks) };
};

}  // namespace

TEST_F(InstructProviderTest, FourUnsearchableRecordsInOrder)
{
    const auto records = provider->GetInstructs({});
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 4u);
    const std::pair<const wchar_t*, const wchar_t*> expected[] = {
        { L"TestMarketReinit", L"测试用途的行情市场重新初始化" },
        { L"TestCutTick", L"测试用途的去掉部分Tick数据" },
        { L"TimeToPoint", L"测试用途的TimeToPoint" },
        { L"PointToTime", L"测试用途的PointToTime" },
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const Interface::InstructRecord& record = (*records)[i];
        EXPECT_EQ(record.at(L"Instruct"), expected[i].first);
        EXPECT_EQ(record.at(L"Name"), expected[i].second);
        EXPECT_EQ(record.at(L"Searchable"), L"false");
        // Instruct, Name, Searchable and Description are the whole record; a further field would
        // fail here.
        EXPECT_EQ(record.size(), 4u);
    }
    EXPECT_EQ((*records)[0].at(L"Description"), L"人为触发一次行情市场重新初始化。测试用。");
    EXPECT_EQ((*records)[1].at(L"Description"), L"人为触发一次Tick数据裁剪。测试用。");
    EXPECT_EQ((*records)[3].at(L"Description"), L"计算PointToTime。测试用。");
}

// An id is queued in any case, while the run at once depends on ReinitNow being true in any letter
// case; "yes" does not count.
TEST_F(InstructProviderTest, MarketReinitQueuesEveryIdAndRunsAtOnceOnlyWhenAsked)
{
    struct Case {
        Interface::InstructParams params;
        std::vector<int> added;
        int runs;
        bool fakeDataClear;
    };
    // Ids are split at commas and read as leading digits: "12x" gives 12, while "abc", "x" and an
    // empty piece give 0 and are still queued. Without a MarketID nothing is queued, yet ReinitNow
    // still runs once.
    const Case cases[] = {
        { { { L"MarketID", L"2000,2001" }, { L"ReinitNow", L"TRUE" } }, { 2000, 2001 }, 1, false },
        { { { L"MarketID", L"2000,2001" } }, { 2000, 2001 }, 0, false },
        { { { L"MarketID", L"abc,12x" }, { L"ReinitNow", L"yes" }, { L"FakeDataClear", L"True" } }, { 0, 12 }, 0, true },
        { { { L"MarketID", L"3000" }, { L"FakeDataClear", L"false" } }, { 3000 }, 0, false },
        { { { L"MarketID", L"4000,,x" } }, { 4000, 0, 0 }, 0, false },
        { { { L"ReinitNow", L"true" } }, {}, 1, false },
    };
    for (const Case& c : cases) {
        // New tasks for every case keep the ids and runs of one case out of the next.
        tasks = std::make_shared<RecordingReinitTasks>();
        provider = Utility::Handle<InstructProvider>(new InstructProvider(tasks));
        // Starts from the opposite of the expected value, so the instruction must really write the
        // flag. A missing FakeDataClear parameter therefore has to set it to false.
        DataAgentMgr::Instance()->FakeDataClear = !c.fakeDataClear;
        Run(L"TestMarketReinit", c.params);
        EXPECT_EQ(tasks->Added(), c.added);
        EXPECT_EQ(tasks->Runs(), c.runs);
        EXPECT_EQ(DataAgentMgr::Instance()->FakeDataClear, c.fakeDataClear);
    }
}

TEST_F(InstructProviderTest, CutTickKeepsTwoThirdsOfEveryCachedTickSeriesAndReloadsAgents)
{
    HisDataCache& cache = HisDataCache::Instance();
    const std::pair<const wchar_t*, std::size_t> sizes[] = { { L"T10", 10 }, { L"T3", 3 }, { L"T1", 1 } };
    for (const auto& [code, count] : sizes) {
        std::vector<TickRecord> ticks(count);
        // The price marks the position of each record, which lets the check below tell that the
        // first records were kept and the last ones cut.
        for (std::size_t i = 0; i < count; ++i) ticks[i].Now = static_cast<std::int32_t>(100 + i);
        cache.ReplaceSeries(TickKey(code), EncodeRecords(ticks));
    }
    // A series of the same stock with another type, which the cut must leave byte for byte as it
    // was.
    const Bytes trend(2 * TrendRecordSize, 7);
    cache.ReplaceSeries(TickKey(L"T10", L"Trend"), trend);
    const auto agent = DataAgentMgr::Instance()->Register(TickKey(L"T10"));

    EXPECT_TRUE(Run(L"TestCutTick").isNull());

    // Two thirds rounded down: 10 leaves 6, 3 leaves 2, and a single record leaves none.
    const std::pair<const wchar_t*, std::size_t> left[] = { { L"T10", 6 }, { L"T3", 2 }, { L"T1", 0 } };
    for (const auto& [code, count] : left) {
        Bytes series;
        cache.GetSeries(TickKey(code), series);
        const auto ticks = DecodeRecords<TickRecord>(series);
        ASSERT_EQ(ticks.size(), count) << code;
        for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(ticks[i].Now, static_cast<std::int32_t>(100 + i));
    }
    Bytes untouched;
    cache.GetSeries(TickKey(L"T10", L"Trend"), untouched);
    EXPECT_EQ(untouched, trend);
    // Three tick series were cut, but only T10 has a registered agent, so exactly one reload
    // arrives there.
    const auto& reloads = dynamic_cast<CountingAgent&>(*agent).reloads;
    ASSERT_EQ(reloads.size(), 1u);
    EXPECT_EQ(reloads[0].Stock.VKCode, L"T10");

    // The cache outlives the fixture, so its series are dropped here to keep later tests from
    // finding them.
    DataAgentMgr::Instance()->Unregister(TickKey(L"T10"));
    for (const auto& [code, count] : sizes) cache.DropSeries(TickKey(code), true);
    cache.DropSeries(TickKey(L"T10", L"Trend"), true);
}

TEST_F(InstructProviderTest, EveryInstructionAnswersTheEmptyValue)
{
    const Interface::InstructParams lookup { { L"MarketID", L"1000" }, { L"Code", L"600000" }, { L"Date", L"20261217" },
                                             { L"Time", L"930" }, { L"Point", L"5" } };
    // An unknown name gets the same null answer as the known ones, and the parameters meant for
    // one instruction do not disturb the others.
    for (const wchar_t* name : { L"TestMarketReinit", L"TestCutTick", L"TimeToPoint", L"PointToTime", L"Unknown" })
        EXPECT_TRUE(Run(name, lookup).isNull()) << name;

    // The caller's object must come back with its one member and without any result added to it.
    Json::Value extra(Json::objectValue);
    extra[L"Keep"] = 1;
    provider->ExecuteJson(L"TestCutTick", Json::Value(), extra);
    EXPECT_EQ(extra.size(), 1u);
}
