#include <chrono>
#include <cstring>
#include <thread>

#include "FakeTimeService.h"
#include "../support/ScratchRoot.h"
#include "series/HisDataCache.h"

using namespace Veko;
using Veko::Utility::VirDate;

namespace {

DataKey Key(const std::wstring& type, const std::wstring& code = L"600000", const std::wstring& date = L"")
{
    DataKey key;
    key.Stock = STKPTR(1000, code);
    key.DataType = type;
    key.Date = date;
    return key;
}

KLineBar Bar(int day, int close)
{
    KLineBar bar;
    bar.DateTime = VirDate(2024, 3, day);
    bar.Close = close;
    bar.Volume = 1;
    return bar;
}

Bytes Bars(std::initializer_list<std::pair<int, int>> dayAndClose)
{
    std::vector<KLineBar> bars;
    for (const auto& [day, close] : dayAndClose) bars.push_back(Bar(day, close));
    return EncodeRecords(bars);
}

std::vector<int> Closes(const Bytes& bytes)
{
    std::vector<int> out;
    for (const KLineBar& bar : DecodeRecords<KLineBar>(bytes)) out.push_back(bar.Close);
    return out;
}

std::size_t Queued(HisDataCache& cache) { return cache.SaveQueue().TakeAll().size(); }

class HisDataCacheTest : public ScratchRoot {
protected:
    std::string DayFile() const { return ReadBytes(DataPath("1000/Day/600000.his")); }
    HisDataCache m_cache;
};

}  // namespace

TEST_F(HisDataCacheTest, KLineFileLayoutAndSharedBasePeriod)
{
    ASSERT_TRUE(HisDataCache::WriteHisHeader(Key(L"KLine_Day"), L"{\"Percent\":50}"));
    ASSERT_TRUE(HisDataCache::WriteHisBody(HisDataCache::HisFilePath(Key(L"KLine_Day")), Bars({ { 1, 10 }, { 2, 20 } })));
    const std::string file = DayFile();
    ASSERT_EQ(file.size(), 9744u + 2 * 96);
    EXPECT_EQ(file.substr(0, 8), std::string("VekoHis\0", 8));
    EXPECT_EQ(file.substr(8, 4), std::string("\1\0\0\0", 4));
    EXPECT_EQ(file.substr(12, 4), std::string("\xE8\x03\0\0", 4));
    EXPECT_EQ(file.substr(16, 14), std::string("6\0000\0000\0000\0000\0000\0\0\0", 14));
    EXPECT_EQ(file.substr(528, 10), std::string("K\0L\0i\0n\0e\0", 10));
    EXPECT_EQ(file[1040], 0);

    Bytes week;
    m_cache.GetSeries(Key(L"KLine_Week"), week);
    EXPECT_EQ(Closes(week), (std::vector<int> { 10, 20 }));
    EXPECT_EQ(m_cache.GetSeriesInfo(Key(L"KLine_Week"))[L"Percent"].asInt(), 50);
    EXPECT_EQ(m_cache.ListKeys(L"KLine_Week").size(), 1u);
    EXPECT_EQ(m_cache.ListKeys(L"").size(), 1u);

    // A header rewrite keeps the body; a shorter body replaces the longer one whole.
    ASSERT_TRUE(HisDataCache::WriteHisHeader(Key(L"KLine_Day"), L""));
    EXPECT_EQ(DayFile().size(), 9744u + 2 * 96);
    const Bytes body = Bars({ { 1, 10 }, { 2, 20 } });
    EXPECT_EQ(DayFile().substr(9744), std::string(body.begin(), body.end()));
    ASSERT_TRUE(HisDataCache::WriteHisBody(HisDataCache::HisFilePath(Key(L"KLine_Day")), Bars({ { 3, 30 } })));
    EXPECT_EQ(DayFile().size(), 9744u + 96);
    EXPECT_EQ(HisDataCache::ReadHisInfo(HisDataCache::HisFilePath(Key(L"KLine_Day"))), L"");
}

TEST_F(HisDataCacheTest, PathsAndUnsafeKeys)
{
    EXPECT_TRUE(HisDataCache::HisFilePath(Key(L"KLine_5Min")).ends_with(L"/Data/1000/5Min/600000.his"));
    EXPECT_TRUE(HisDataCache::HisFilePath(Key(L"KLine_30Min")).ends_with(L"/Data/1000/5Min/600000.his"));
    EXPECT_TRUE(HisDataCache::HisFilePath(Key(L"HisTrend", L"600000", L"20240301"))
                    .ends_with(L"/Data/1000/HisTrend/600000/20240301.his"));
    EXPECT_EQ(HisDataCache::HisFilePath(Key(L"Trend")), L"");
    EXPECT_EQ(HisDataCache::HisFilePath(Key(L"KLine_Day", L"")), L"");
    for (const std::wstring& code : std::vector<std::wstring> { L"a/b", L"a\\b", L"..", std::wstring(L"a\0b", 3) })
        EXPECT_EQ(HisDataCache::HisFilePath(Key(L"KLine_Day", code)), L"");
    EXPECT_EQ(HisDataCache::HisFilePath(Key(L"HisTrend", L"600000", L"../x")), L"");

    // Unsafe keys stay in memory.
    const DataKey unsafe = Key(L"KLine_Day", L"../evil");
    m_cache.MergeSeries(unsafe, Bars({ { 1, 1 } }), 0);
    m_cache.SaveSeries(unsafe);
    Bytes out;
    m_cache.GetSeries(unsafe, out);
    EXPECT_EQ(Closes(out), std::vector<int> { 1 });
    EXPECT_FALSE(std::filesystem::exists(DataPath("evil.his")));
    EXPECT_FALSE(std::filesystem::exists(DataPath("1000/evil.his")));
}

TEST_F(HisDataCacheTest, ForeignShortAndOverlongFilesReadEmpty)
{
    const std::wstring path = HisDataCache::HisFilePath(Key(L"KLine_Day"));
    WriteBytes(DataPath("1000/Day/600000.his"), std::string(9743, '\0'));
    EXPECT_TRUE(HisDataCache::ReadHisBody(path).empty());
    EXPECT_EQ(HisDataCache::ReadHisInfo(path), L"");
    WriteBytes(DataPath("1000/Day/600000.his"), "NotAHis\0" + std::string(20000, 'x'));
    EXPECT_TRUE(HisDataCache::ReadHisBody(path).empty());

    // Exactly a header: information but no body; information without a NUL stops at 4096 units.
    std::string header("VekoHis\0", 8);
    header.resize(9744, '\0');
    for (std::size_t i = 1552; i < 9744; i += 2) header[i] = 'a';
    WriteBytes(DataPath("1000/Day/600000.his"), header);
    EXPECT_TRUE(HisDataCache::ReadHisBody(path).empty());
    EXPECT_EQ(HisDataCache::ReadHisInfo(path), std::wstring(4096, L'a'));

    // Every body byte comes back, even past the last whole record; merges use whole records only.
    WriteBytes(DataPath("1000/Day/600000.his"), header + std::string(100, '\0'));
    EXPECT_EQ(HisDataCache::ReadHisBody(path).size(), 100u);
    m_cache.MergeSeries(Key(L"KLine_Day"), Bars({ { 9, 9 } }), 0);
    Bytes out;
    m_cache.GetSeries(Key(L"KLine_Day"), out);
    EXPECT_EQ(out.size(), 2 * 96u);

    EXPECT_FALSE(HisDataCache::WriteHisHeader(Key(L"KLine_Day"), std::wstring(4096, L'x')));
    EXPECT_TRUE(HisDataCache::WriteHisHeader(Key(L"KLine_Day"), std::wstring(4095, L'x')));
}

TEST_F(HisDataCacheTest, MergeModesAndWhatGetsQueued)
{
    const DataKey day = Key(L"KLine_Day");
    m_cache.MergeSeries(day, Bars({ { 1, 10 }, { 2, 20 } }), 0);
    EXPECT_EQ(Queued(m_cache), 1u);
    m_cache.MergeSeries(day, Bars({ { 2, 99 } }), 0);
    Bytes out;
    m_cache.GetSeries(day, out);
    EXPECT_EQ(Closes(out), (std::vector<int> { 10, 20 }));
    m_cache.MergeSeries(day, Bars({ { 2, 99 } }), 1);
    m_cache.GetSeries(day, out);
    EXPECT_EQ(Closes(out), (std::vector<int> { 10, 99 }));
    EXPECT_EQ(Queued(m_cache), 1u);

    TrendPoint point;
    TickRecord tick;
    m_cache.MergeSeries(Key(L"Trend"), EncodeRecords(std::vector<TrendPoint> { point }), 0);
    m_cache.MergeSeries(Key(L"Trend"), EncodeRecords(std::vector<TrendPoint> { point }), 0);
    m_cache.MergeSeries(Key(L"Tick"), EncodeRecords(std::vector<TickRecord> { tick }), 0);
    m_cache.MergeSeries(Key(L"Tick"), EncodeRecords(std::vector<TickRecord> { tick }), 1);
    EXPECT_EQ(Queued(m_cache), 0u);
    m_cache.MergeSeries(Key(L"Other"), Bytes { 1, 2, 3 }, 0);
    m_cache.MergeSeries(Key(L"Other"), Bytes { 4 }, 0);
    m_cache.GetSeries(Key(L"Other"), out);
    EXPECT_EQ(out, (Bytes { 4 }));

    m_cache.ClearMarket(1000);
    EXPECT_TRUE(m_cache.ListKeys(L"").empty());
}

TEST_F(HisDataCacheTest, MergeIntoUnloadedKeyKeepsTheStoredHistory)
{
    const DataKey day = Key(L"KLine_Day");
    HisDataCache::WriteHisHeader(day, L"");
    HisDataCache::WriteHisBody(HisDataCache::HisFilePath(day), Bars({ { 1, 10 }, { 2, 20 } }));
    m_cache.MergeSeries(day, Bars({ { 3, 30 } }), 0);
    m_cache.SaveSeries(day);
    EXPECT_EQ(Closes(HisDataCache::ReadHisBody(HisDataCache::HisFilePath(day))), (std::vector<int> { 10, 20, 30 }));

    m_cache.SetSeriesInfo(day, Json::Value(L"x"));
    m_cache.SaveSeries(day);
    EXPECT_EQ(HisDataCache::ReadHisInfo(HisDataCache::HisFilePath(day)), L"\"x\"");
    m_cache.DropSeries(day, true);
    EXPECT_TRUE(std::filesystem::exists(DataPath("1000/Day/600000.his")));
    m_cache.DropSeries(day, false);
    EXPECT_FALSE(std::filesystem::exists(DataPath("1000/Day/600000.his")));
}

TEST_F(HisDataCacheTest, HisTrendIsWrittenAtOnceAndMerged)
{
    const DataKey key = Key(L"HisTrend", L"600000", L"20240301");
    TrendPoint a, b;
    a.DateTime = VirDate(2024, 3, 1, 9, 30, 0);
    a.Close = 1;
    b.DateTime = VirDate(2024, 3, 1, 9, 31, 0);
    b.Close = 2;
    m_cache.MergeSeries(key, EncodeRecords(std::vector<TrendPoint> { b }), 0);
    TrendPoint a2 = a;
    a2.Close = 5;
    m_cache.MergeSeries(key, EncodeRecords(std::vector<TrendPoint> { a, b }), 0);
    m_cache.MergeSeries(key, EncodeRecords(std::vector<TrendPoint> { a2 }), 1);
    Bytes out;
    m_cache.GetSeries(key, out);
    const auto points = DecodeRecords<TrendPoint>(out);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].Close, 5);
    EXPECT_EQ(points[1].Close, 2);
    Json::Value info(Json::objectValue);
    info[L"Percent"] = 100;
    EXPECT_TRUE(m_cache.SetSeriesInfo(key, info));
    EXPECT_EQ(m_cache.GetSeriesInfo(key)[L"Percent"].asInt(), 100);
    EXPECT_TRUE(m_cache.ListKeys(L"").empty());
}

TEST_F(HisDataCacheTest, TrendRequestDaysFollowTheTradingDay)
{
    {
        MarketTable& table = MarketTable::Instance();
        std::lock_guard<Utility::RecMutex> guard(table.TableLock);
        if (!table.FindMarket(1000)) {
            MarketRecord record;
            record.Base.MarketID = 1000;
            table.AddMarket(std::move(record));
        }
    }
    Utility::Handle<FakeTimeService> time(new FakeTimeService);
    time->Now = VirDate(2024, 3, 1, 10, 15, 0);
    m_cache.SetTimeService(time);
    const DataKey key = Key(L"HisTrend", L"600001", L"20240301");

    EXPECT_TRUE(m_cache.IsTrendRequestNeeded(Key(L"Trend")));
    EXPECT_TRUE(m_cache.IsTrendRequestNeeded(key));
    m_cache.RecordTrendRequest(key);
    EXPECT_FALSE(m_cache.IsTrendRequestNeeded(key));
    time->Now = VirDate(2024, 3, 1, 14, 59, 0);
    EXPECT_FALSE(m_cache.IsTrendRequestNeeded(key));
    time->Now = VirDate(2024, 3, 4, 9, 0, 0);
    EXPECT_TRUE(m_cache.IsTrendRequestNeeded(key));
    m_cache.RecordTrendRequest(key);
    m_cache.ClearTrendDates(1000);
    EXPECT_TRUE(m_cache.IsTrendRequestNeeded(key));

    // A stored day with more than one point needs no request.
    TrendPoint p1, p2;
    p2.DateTime.Minute = 1;
    m_cache.MergeSeries(key, EncodeRecords(std::vector<TrendPoint> { p1, p2 }), 0);
    EXPECT_FALSE(m_cache.IsTrendRequestNeeded(key));
    m_cache.SetTimeService({});
}

TEST_F(HisDataCacheTest, SaveThreadWritesQueuedKeysAndStopFinishesTheRest)
{
    ASSERT_TRUE(m_cache.StartSaveThread());
    m_cache.MergeSeries(Key(L"KLine_Day"), Bars({ { 1, 10 } }), 0);
    for (int i = 0; i < 500 && DayFile().size() != 9744u + 96; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(DayFile().size(), 9744u + 96);
    m_cache.StopSaveThread();

    // Keys queued while no thread runs are written by the stop.
    m_cache.SaveQueue().Reopen();
    m_cache.MergeSeries(Key(L"KLine_Min"), Bars({ { 1, 1 } }), 0);
    m_cache.MergeSeries(Key(L"KLine_Min"), Bars({ { 2, 2 } }), 0);
    ASSERT_TRUE(m_cache.StartSaveThread());
    m_cache.StopSaveThread();
    EXPECT_EQ(Closes(HisDataCache::ReadHisBody(HisDataCache::HisFilePath(Key(L"KLine_Min")))), (std::vector<int> { 1, 2 }));
}
