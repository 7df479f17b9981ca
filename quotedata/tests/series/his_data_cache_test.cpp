/*
 * Checks HisDataCache against real files in a scratch folder, where a .his file is a 9744-byte
 * header followed by plain records. Data goes in through MergeSeries and comes out through
 * GetSeries; it reaches the disk through SaveSeries, the save thread or, for HisTrend keys with a
 * path, during the merge itself. The static header and body functions work on the file without a
 * cache, so tests use them both to prepare stored files and to inspect results. Two guards lower
 * limits of the whole process to make writes or opens fail, and put them back at the end of their
 * scope.
 */
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <thread>

#include "FakeTimeService.h"
#include "../support/ScratchRoot.h"
#include "series/HisDataCache.h"

// Its own namespace: the tests of the area are compiled together in batches.
namespace his_data_cache_test {

using namespace Veko;
using Veko::Utility::VirDate;

namespace {

// The market is 1000 throughout, which is why the expected paths begin with 1000/. The date
// matters for HisTrend, whose files are named after it.
DataKey Key(const std::wstring& type, const std::wstring& code = L"600000", const std::wstring& date = L"")
{
    DataKey key;
    key.Stock = STKPTR(1000, code);
    key.DataType = type;
    key.Date = date;
    return key;
}

// `day` is a day of March 2024 and is what orders and matches bars; `close` tells two bars of the
// same day apart.
KLineBar Bar(int day, int close)
{
    KLineBar bar;
    bar.DateTime = VirDate(2024, 3, day);
    bar.Close = close;
    bar.Volume = 1;
    return bar;
}

// Encodes in the order given, without sorting, so the callers list their days in ascending order.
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

// TakeAll empties the queue, so this counts what was queued since the last call and a second call
// in a row gives 0.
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
    // 9744 bytes of header and two bars of 96 bytes.
    ASSERT_EQ(file.size(), 9744u + 2 * 96);
    EXPECT_EQ(file.substr(0, 8), std::string("VekoHis\0", 8));
    EXPECT_EQ(file.substr(8, 4), std::string("\1\0\0\0", 4));
    // Little-endian market number: 0xE8 + 0x03 * 256 = 232 + 768 = 1000.
    EXPECT_EQ(file.substr(12, 4), std::string("\xE8\x03\0\0", 4));
    // An octal escape takes at most three digits, so "\0000" is a zero byte followed by the
    // character 0. The 14 bytes are the six digits of 600000 as two-byte units and a two-byte
    // terminator.
    EXPECT_EQ(file.substr(16, 14), std::string("6\0000\0000\0000\0000\0000\0\0\0", 14));
    // The text fields lie 512 bytes apart: the code at 16, the type at 528, the next at 1040. The
    // information starts at 1552 and fills the remaining 8192 bytes, or 4096 two-byte units.
    EXPECT_EQ(file.substr(528, 10), std::string("K\0L\0i\0n\0e\0", 10));
    EXPECT_EQ(file[1040], 0);

    Bytes week;
    m_cache.GetSeries(Key(L"KLine_Week"), week);
    // A week key is served from the day file and gets the daily bars as stored; they are not
    // combined into weeks.
    EXPECT_EQ(Closes(week), (std::vector<int> { 10, 20 }));
    EXPECT_EQ(m_cache.GetSeriesInfo(Key(L"KLine_Week"))[L"Percent"].asInt(), 50);
    EXPECT_EQ(m_cache.ListKeys(L"KLine_Week").size(), 1u);
    // Both periods stand for one cached series, so the full list has one entry, not two.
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
    // Minute periods share a base as well: 5Min and 30Min both lead to the 5Min folder.
    EXPECT_TRUE(HisDataCache::HisFilePath(Key(L"KLine_5Min")).ends_with(L"/Data/1000/5Min/600000.his"));
    EXPECT_TRUE(HisDataCache::HisFilePath(Key(L"KLine_30Min")).ends_with(L"/Data/1000/5Min/600000.his"));
    EXPECT_TRUE(HisDataCache::HisFilePath(Key(L"HisTrend", L"600000", L"20240301"))
                    .ends_with(L"/Data/1000/HisTrend/600000/20240301.his"));
    // An empty path is the answer for a kind that has no file and for a key without a code.
    EXPECT_EQ(HisDataCache::HisFilePath(Key(L"Trend")), L"");
    EXPECT_EQ(HisDataCache::HisFilePath(Key(L"KLine_Day", L"")), L"");
    // Separators and dot-dot would lead out of the folder, and a NUL would cut the path short in
    // system calls. The length 3 is given because a plain literal would itself end at the NUL.
    for (const std::wstring& code : std::vector<std::wstring> { L"a/b", L"a\\b", L"..", std::wstring(L"a\0b", 3) })
        EXPECT_EQ(HisDataCache::HisFilePath(Key(L"KLine_Day", code)), L"");
    EXPECT_EQ(HisDataCache::HisFilePath(Key(L"HisTrend", L"600000", L"../x")), L"");

    // Unsafe keys stay in memory.
    const DataKey unsafe = Key(L"KLine_Day", L"../evil");
    // Merge, save and read must all work without a path; the save simply has nowhere to write.
    m_cache.MergeSeries(unsafe, Bars({ { 1, 1 } }), 0);
    m_cache.SaveSeries(unsafe);
    Bytes out;
    m_cache.GetSeries(unsafe, out);
    EXPECT_EQ(Closes(out), std::vector<int> { 1 });
    EXPECT_FALSE(std::filesystem::exists(DataPath("evil.his")));
    // Seen from 1000/Day, the name ../evil would end up here.
    EXPECT_FALSE(std::filesystem::exists(DataPath("1000/evil.his")));
}

TEST_F(HisDataCacheTest, ForeignShortAndOverlongFilesReadEmpty)
{
    const std::wstring path = HisDataCache::HisFilePath(Key(L"KLine_Day"));
    // One byte less than a header.
    WriteBytes(DataPath("1000/Day/600000.his"), std::string(9743, '\0'));
    EXPECT_TRUE(HisDataCache::ReadHisBody(path).empty());
    EXPECT_EQ(HisDataCache::ReadHisInfo(path), L"");
    // Long enough for header and body, so only the leading mark shows that the file is foreign.
    WriteBytes(DataPath("1000/Day/600000.his"), "NotAHis\0" + std::string(20000, 'x'));
    EXPECT_TRUE(HisDataCache::ReadHisBody(path).empty());

    // Exactly a header: information but no body; information without a NUL stops at 4096 units.
    std::string header("VekoHis\0", 8);
    header.resize(9744, '\0');
    // Writes an `a` into the low byte of each two-byte unit from 1552 to the end of the header:
    // 4096 units with no terminator among them.
    for (std::size_t i = 1552; i < 9744; i += 2) header[i] = 'a';
    WriteBytes(DataPath("1000/Day/600000.his"), header);
    EXPECT_TRUE(HisDataCache::ReadHisBody(path).empty());
    EXPECT_EQ(HisDataCache::ReadHisInfo(path), std::wstring(4096, L'a'));

    // Every body byte comes back, even past the last whole record; merges use whole records only.
    WriteBytes(DataPath("1000/Day/600000.his"), header + std::string(100, '\0'));
    // 100 bytes are one record of 96 and 4 left over. The merge below takes the whole record,
    // drops the 4 bytes and adds its own bar, which makes 2 * 96.
    EXPECT_EQ(HisDataCache::ReadHisBody(path).size(), 100u);
    m_cache.MergeSeries(Key(L"KLine_Day"), Bars({ { 9, 9 } }), 0);
    Bytes out;
    m_cache.GetSeries(Key(L"KLine_Day"), out);
    EXPECT_EQ(out.size(), 2 * 96u);

    // The header has room for 4096 units including the terminator, so 4095 is the longest text
    // accepted.
    EXPECT_FALSE(HisDataCache::WriteHisHeader(Key(L"KLine_Day"), std::wstring(4096, L'x')));
    EXPECT_TRUE(HisDataCache::WriteHisHeader(Key(L"KLine_Day"), std::wstring(4095, L'x')));
}

TEST_F(HisDataCacheTest, MergeModesAndWhatGetsQueued)
{
    const DataKey day = Key(L"KLine_Day");
    m_cache.MergeSeries(day, Bars({ { 1, 10 }, { 2, 20 } }), 0);
    EXPECT_EQ(Queued(m_cache), 1u);
    // Mode 0 keeps the bar already held for the same day, so 20 stays; mode 1 lets the arriving
    // one win, which gives 99.
    m_cache.MergeSeries(day, Bars({ { 2, 99 } }), 0);
    Bytes out;
    m_cache.GetSeries(day, out);
    EXPECT_EQ(Closes(out), (std::vector<int> { 10, 20 }));
    m_cache.MergeSeries(day, Bars({ { 2, 99 } }), 1);
    m_cache.GetSeries(day, out);
    EXPECT_EQ(Closes(out), (std::vector<int> { 10, 99 }));
    // The two merges since the last count leave one entry for the key.
    EXPECT_EQ(Queued(m_cache), 1u);

    TrendPoint point;
    TickRecord tick;
    m_cache.MergeSeries(Key(L"Trend"), EncodeRecords(std::vector<TrendPoint> { point }), 0);
    m_cache.MergeSeries(Key(L"Trend"), EncodeRecords(std::vector<TrendPoint> { point }), 0);
    m_cache.MergeSeries(Key(L"Tick"), EncodeRecords(std::vector<TickRecord> { tick }), 0);
    m_cache.MergeSeries(Key(L"Tick"), EncodeRecords(std::vector<TickRecord> { tick }), 1);
    // Trend and Tick have no file, so their merges must not reach the save queue in either mode.
    EXPECT_EQ(Queued(m_cache), 0u);
    m_cache.MergeSeries(Key(L"Other"), Bytes { 1, 2, 3 }, 0);
    m_cache.MergeSeries(Key(L"Other"), Bytes { 4 }, 0);
    m_cache.GetSeries(Key(L"Other"), out);
    // Bytes of a kind without records are replaced, not joined.
    EXPECT_EQ(out, (Bytes { 4 }));

    m_cache.ClearMarket(1000);
    EXPECT_TRUE(m_cache.ListKeys(L"").empty());
}

// The merges share working room from one call to the next: a short merge after a long one
// of another key holds none of the long one's records, and a bar's padding stays zero.
TEST_F(HisDataCacheTest, MergesAfterALongerOneHoldOnlyTheirOwnRecords)
{
    const DataKey longer = Key(L"KLine_Day", L"600001");
    const DataKey shorter = Key(L"KLine_Day", L"600002");
    // Five bars, then three of which one replaces day 3, leave seven records' worth of used
    // working room before the short key is merged.
    m_cache.MergeSeries(longer, Bars({ { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 }, { 5, 5 } }), 0);
    m_cache.MergeSeries(longer, Bars({ { 3, 30 }, { 6, 6 }, { 7, 7 } }), 1);
    m_cache.MergeSeries(shorter, Bars({ { 2, 20 } }), 0);
    // An earlier day arriving later has to be placed in front of the bar already held.
    m_cache.MergeSeries(shorter, Bars({ { 1, 10 } }), 0);
    Bytes out;
    m_cache.GetSeries(longer, out);
    EXPECT_EQ(Closes(out), (std::vector<int> { 1, 2, 30, 4, 5, 6, 7 }));
    m_cache.GetSeries(shorter, out);
    EXPECT_EQ(Closes(out), (std::vector<int> { 10, 20 }));
    // Compares raw bytes, because Closes would not notice leftovers in a bar's padding.
    EXPECT_EQ(out, Bars({ { 1, 10 }, { 2, 20 } }));
}

TEST_F(HisDataCacheTest, MergeIntoUnloadedKeyKeepsTheStoredHistory)
{
    const DataKey day = Key(L"KLine_Day");
    HisDataCache::WriteHisHeader(day, L"");
    HisDataCache::WriteHisBody(HisDataCache::HisFilePath(day), Bars({ { 1, 10 }, { 2, 20 } }));
    // The cache has not read this key yet, so the merge has to load the stored bars first. Without
    // that, the save would replace days 1 and 2 with day 3 alone.
    m_cache.MergeSeries(day, Bars({ { 3, 30 } }), 0);
    m_cache.SaveSeries(day);
    EXPECT_EQ(Closes(HisDataCache::ReadHisBody(HisDataCache::HisFilePath(day))), (std::vector<int> { 10, 20, 30 }));

    m_cache.SetSeriesInfo(day, Json::Value(L"x"));
    m_cache.SaveSeries(day);
    // Information is stored as JSON text, so a string comes back with its quotes.
    EXPECT_EQ(HisDataCache::ReadHisInfo(HisDataCache::HisFilePath(day)), L"\"x\"");
    // The flag decides about the disk: true drops the series from memory and leaves the file,
    // false deletes the file too.
    m_cache.DropSeries(day, true);
    EXPECT_TRUE(std::filesystem::exists(DataPath("1000/Day/600000.his")));
    m_cache.DropSeries(day, false);
    EXPECT_FALSE(std::filesystem::exists(DataPath("1000/Day/600000.his")));
}

// A save with information leaves the file a header and body would leave written one after the
// other; information too long for the header keeps the stored one and still saves the series.
TEST_F(HisDataCacheTest, SaveWithInformationWritesTheWholeFile)
{
    const DataKey day = Key(L"KLine_Day");
    const std::wstring path = HisDataCache::HisFilePath(day);
    ASSERT_TRUE(HisDataCache::WriteHisHeader(day, L"\"old\""));
    ASSERT_TRUE(HisDataCache::WriteHisBody(path, Bars({ { 1, 10 } })));
    m_cache.MergeSeries(day, Bars({ { 2, 20 } }), 0);
    Json::Value info(Json::objectValue);
    info[L"Count"] = 2;
    m_cache.SetSeriesInfo(day, info);
    m_cache.SaveSeries(day);
    const std::string saved = DayFile();
    const std::wstring text = HisDataCache::ReadHisInfo(path);
    EXPECT_NE(text.find(L"Count"), std::wstring::npos);
    // The text is read back from the saved file and written again in two steps, so the comparison
    // below covers every byte of header and body, not just the parts the readers return.
    ASSERT_TRUE(HisDataCache::WriteHisHeader(day, text));
    ASSERT_TRUE(HisDataCache::WriteHisBody(path, Bars({ { 1, 10 }, { 2, 20 } })));
    EXPECT_TRUE(saved == DayFile());

    // With its two JSON quotes the text is 4098 units long, above the 4095 that fit. The bars of
    // this save must still arrive.
    m_cache.SetSeriesInfo(day, Json::Value(std::wstring(4096, L'x').c_str()));
    m_cache.MergeSeries(day, Bars({ { 3, 30 } }), 0);
    m_cache.SaveSeries(day);
    EXPECT_EQ(HisDataCache::ReadHisInfo(path), text);
    EXPECT_EQ(Closes(HisDataCache::ReadHisBody(path)), (std::vector<int> { 10, 20, 30 }));
    // Saves go through a file with .tmp added to the name, which must not be left behind.
    EXPECT_FALSE(std::filesystem::exists(DataPath("1000/Day/600000.his.tmp")));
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
    // Same minute as `a` with another close. In mode 1 it replaces the stored point, hence 5
    // below.
    TrendPoint a2 = a;
    a2.Close = 5;
    // `a` is earlier than the stored `b` and goes in front of it; the second `b` matches the
    // stored one and adds no point.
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
    // A HisTrend day with a file path is not held as a cached series, so there is nothing to list.
    EXPECT_TRUE(m_cache.ListKeys(L"").empty());
}

TEST_F(HisDataCacheTest, TrendRequestDaysFollowTheTradingDay)
{
    {
        MarketTable& table = MarketTable::Instance();
        // The table belongs to the whole process and another test may have added the market
        // already. Holding the lock over both look-up and insertion makes them one step.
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
    // The request is remembered with the trading day the service gives at this moment: it holds at
    // 14:59 on March 1 and has lapsed by March 4.
    m_cache.RecordTrendRequest(key);
    EXPECT_FALSE(m_cache.IsTrendRequestNeeded(key));
    time->Now = VirDate(2024, 3, 1, 14, 59, 0);
    EXPECT_FALSE(m_cache.IsTrendRequestNeeded(key));
    time->Now = VirDate(2024, 3, 4, 9, 0, 0);
    EXPECT_TRUE(m_cache.IsTrendRequestNeeded(key));
    // Recorded anew for March 4, so that the true below can only come from ClearTrendDates.
    m_cache.RecordTrendRequest(key);
    m_cache.ClearTrendDates(1000);
    EXPECT_TRUE(m_cache.IsTrendRequestNeeded(key));

    // A stored day with more than one point needs no request.
    TrendPoint p1, p2;
    // The two points need different times; with equal ones the merge would leave a single point,
    // which is not enough.
    p2.DateTime.Minute = 1;
    m_cache.MergeSeries(key, EncodeRecords(std::vector<TrendPoint> { p1, p2 }), 0);
    EXPECT_FALSE(m_cache.IsTrendRequestNeeded(key));
    // The cache belongs to the fixture and lives longer than `time`, so the service is taken back
    // here.
    m_cache.SetTimeService({});
}

TEST_F(HisDataCacheTest, SaveThreadWritesQueuedKeysAndStopFinishesTheRest)
{
    ASSERT_TRUE(m_cache.StartSaveThread());
    m_cache.MergeSeries(Key(L"KLine_Day"), Bars({ { 1, 10 } }), 0);
    // Polls for about a second at most (500 times 2 ms) and leaves the verdict to the check below.
    for (int i = 0; i < 500 && DayFile().size() != 9744u + 96; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(DayFile().size(), 9744u + 96);
    m_cache.StopSaveThread();

    // Keys queued while no thread runs are written by the stop.
    m_cache.SaveQueue().Reopen();
    // The stop above ended work on this queue, so it had to be reopened for these merges. Both go
    // to the same key and must end up in one file.
    m_cache.MergeSeries(Key(L"KLine_Min"), Bars({ { 1, 1 } }), 0);
    m_cache.MergeSeries(Key(L"KLine_Min"), Bars({ { 2, 2 } }), 0);
    ASSERT_TRUE(m_cache.StartSaveThread());
    // Stopping right after the start may leave the thread no time to write, so the stop has to see
    // the queue emptied before it returns.
    m_cache.StopSaveThread();
    EXPECT_EQ(Closes(HisDataCache::ReadHisBody(HisDataCache::HisFilePath(Key(L"KLine_Min")))), (std::vector<int> { 1, 2 }));
}

namespace {

// Files past `bytes` cannot grow while it lives: a write there stops short, then fails.
class FileSizeLimit {
public:
    // A write past the limit raises SIGXFSZ, which by default ends the process. It is therefore
    // ignored before the limit is lowered, and the write fails with an error instead.
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        // Only the soft limit moves. The hard one stays, so the destructor may raise the soft
        // limit again without privileges.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in reverse: the limit goes back first, so there is no moment with a low limit and the
    // old signal handling. Both settings hold for all threads of the process.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_saved {};
    void (*m_signal)(int) { nullptr };
};

// The header a save creates when there is none: the mark, the number 1 at byte 8, and zeros for
// market, code, type and information. The length 12 is given because the text contains NULs.
std::string FreshHeader()
{
    std::string header(9744, '\0');
    header.replace(0, 12, std::string("VekoHis\0\1\0\0\0", 12));
    return header;
}

}  // namespace

TEST_F(HisDataCacheTest, SaveOfASeriesLoadedWithoutFileMeetsWhatCameMeanwhile)
{
    const DataKey day = Key(L"KLine_Day");
    const Bytes bars = Bars({ { 1, 10 }, { 2, 20 } });
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        std::string header;
    };
    // Builds byte for byte what WriteHisHeader stores for this key: market 1000, the code, the
    // type KLine_Day and the JSON text "x", each letter in two bytes. Terminators need no writing,
    // as the rest is already zero.
    std::string withInfo = FreshHeader();
    withInfo.replace(12, 4, std::string("\xE8\x03\0\0", 4));
    withInfo.replace(16, 12, std::string("6\0000\0000\0000\0000\0000\0", 12));
    withInfo.replace(528, 18, std::string("K\0L\0i\0n\0e\0_\0D\0a\0y\0", 18));
    withInfo.replace(1552, 6, std::string("\"\0x\0\"\0", 6));
    const std::vector<Case> cases {
        { "nothing", [] {}, FreshHeader() },
        // Another writer stored a header: it is kept, as when the file was there at the load.
        { "a header", [&] { ASSERT_TRUE(HisDataCache::WriteHisHeader(day, L"\"x\"")); }, withInfo },
        { "the folder went", [this] { std::filesystem::remove_all(m_root / "Data"); }, FreshHeader() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HisDataCache cache;
        // Removes the file the previous case left, so that the merge loads the series with no file
        // present.
        cache.DropSeries(day, false);
        cache.MergeSeries(day, bars, 0);
        // Has to run between the merge, which loads, and the save; that gap is what the cases
        // vary.
        c.meanwhile();
        cache.SaveSeries(day);
        EXPECT_EQ(DayFile(), c.header + std::string(bars.begin(), bars.end()));
        EXPECT_FALSE(std::filesystem::exists(DataPath("1000/Day/600000.his.tmp")));
        // Later saves keep the stored header too.
        cache.MergeSeries(day, Bars({ { 3, 30 } }), 0);
        // The header changes after the merge and before the save. The series has no information of
        // its own to write, so the save must keep "y".
        ASSERT_TRUE(HisDataCache::WriteHisHeader(day, L"\"y\""));
        cache.SaveSeries(day);
        EXPECT_EQ(HisDataCache::ReadHisInfo(HisDataCache::HisFilePath(day)), L"\"y\"");
        EXPECT_EQ(Closes(HisDataCache::ReadHisBody(HisDataCache::HisFilePath(day))), (std::vector<int> { 10, 20, 30 }));
    }
}

TEST_F(HisDataCacheTest, FailedWritesLeaveTheStoredFileAndNoTemporary)
{
    const DataKey day = Key(L"KLine_Day");
    const std::wstring path = HisDataCache::HisFilePath(day);
    // No header was written first: WriteHisBody creates the file with one of its own.
    ASSERT_TRUE(HisDataCache::WriteHisBody(path, Bars({ { 1, 10 } })));
    const std::string stored = DayFile();
    std::vector<std::pair<int, int>> many;
    for (int i = 1; i <= 28; ++i) many.emplace_back(i, i);
    const Bytes longer = Bars({ { 1, 1 }, { 2, 2 } });

    {
        // The limit cuts the body short: the rest is tried, refused, and the save gives up.
        FileSizeLimit limit(9744 + 96 + 50);
        // The limit leaves room for the header, one bar and 50 bytes. The save needs three bars,
        // the stored one and two new, so it breaks off inside the second.
        HisDataCache cache;
        cache.MergeSeries(day, Bars({ { 2, 20 }, { 3, 30 } }), 0);
        cache.SaveSeries(day);
        EXPECT_FALSE(HisDataCache::WriteHisBody(path, longer));

        // A series whose file was missing at the load fails the same way and leaves no file.
        const DataKey minute = Key(L"KLine_Min");
        cache.MergeSeries(minute, longer, 0);
        cache.SaveSeries(minute);
        // This key had no file before, so a failed save must not leave a half-written one under
        // the real name.
        EXPECT_FALSE(std::filesystem::exists(DataPath("1000/Min/600000.his")));
        EXPECT_FALSE(std::filesystem::exists(DataPath("1000/Min/600000.his.tmp")));
    }
    EXPECT_TRUE(DayFile() == stored);
    EXPECT_FALSE(std::filesystem::exists(DataPath("1000/Day/600000.his.tmp")));

    // A file name taken by a folder cannot be replaced, whether the folder was there at the load
    // or came after it.
    for (const bool before : { true, false }) {
        SCOPED_TRACE(before);
        // Clears the folder left by the previous round, so that the second round really loads
        // without it.
        std::filesystem::remove_all(DataPath("1000/Hour"));
        // A directory under the file's own name: a finished temporary file cannot be moved over
        // it.
        const auto occupy = [this] { std::filesystem::create_directories(DataPath("1000/Hour/600000.his")); };
        HisDataCache cache;
        if (before) occupy();
        cache.MergeSeries(Key(L"KLine_Hour"), longer, 0);
        if (!before) occupy();
        cache.SaveSeries(Key(L"KLine_Hour"));
        EXPECT_TRUE(std::filesystem::is_directory(DataPath("1000/Hour/600000.his")));
        EXPECT_FALSE(std::filesystem::exists(DataPath("1000/Hour/600000.his.tmp")));
    }
}

TEST_F(HisDataCacheTest, DataFoldersRemovedWhileRunningAreMadeAgainForWrites)
{
    const DataKey day = Key(L"KLine_Day");
    const std::wstring path = HisDataCache::HisFilePath(day);
    ASSERT_TRUE(HisDataCache::WriteHisBody(path, Bars({ { 1, 10 } })));
    std::filesystem::remove_all(m_root / "Data");

    // Looking the path up again gives the same text although the folders are gone.
    EXPECT_EQ(HisDataCache::HisFilePath(day), path);
    EXPECT_TRUE(HisDataCache::ReadHisBody(path).empty());
    Bytes out;
    m_cache.GetSeries(day, out);
    EXPECT_TRUE(out.empty());
    // The write has to make the folders again itself; `path` was obtained before they were
    // removed.
    EXPECT_TRUE(HisDataCache::WriteHisBody(path, Bars({ { 2, 20 } })));
    EXPECT_EQ(Closes(HisDataCache::ReadHisBody(path)), std::vector<int> { 20 });
    std::filesystem::remove_all(m_root / "Data");
    EXPECT_TRUE(HisDataCache::WriteHisHeader(day, L"\"z\""));
    EXPECT_EQ(HisDataCache::ReadHisInfo(path), L"\"z\"");

    // A folder that no look-up gave out is not made.
    const std::wstring elsewhere = platform::Utf8ToWide((m_root / "Other" / "x.his").string());
    // This path did not come from HisFilePath. The write is refused, and no folder appears as a
    // side effect.
    EXPECT_FALSE(HisDataCache::WriteHisBody(elsewhere, Bars({ { 1, 1 } })));
    EXPECT_FALSE(std::filesystem::exists(m_root / "Other"));
}

TEST_F(HisDataCacheTest, DataLentOrHandedOverMergesAlike)
{
    for (const bool handOver : { false, true }) {
        SCOPED_TRACE(handOver);
        HisDataCache cache;
        const DataKey day = Key(handOver ? L"KLine_Min" : L"KLine_Day");
        // Takes its data by value, so one branch can give it away with std::move while the other
        // passes a const object.
        const auto merge = [&](Bytes data, int mode) {
            if (handOver) {
                cache.MergeSeries(day, std::move(data), mode);
                return;
            }
            const Bytes lent = data;
            cache.MergeSeries(day, lent, mode);
            // Data that was only lent must be unchanged after the merge.
            EXPECT_EQ(lent, data);
        };
        merge(Bars({ { 1, 10 }, { 2, 20 } }), 0);
        merge(Bars({ { 2, 99 }, { 3, 30 } }), 1);
        merge(Bars({ { 3, 77 } }), 0);
        Bytes out;
        cache.GetSeries(day, out);
        // Day 2 goes from 20 to 99 in mode 1. Day 3 arrives as 30, and the later 77 loses to it in
        // mode 0.
        EXPECT_EQ(Closes(out), (std::vector<int> { 10, 99, 30 }));
    }
    // A kind without records takes the last data as it stands, handed over or lent.
    m_cache.MergeSeries(Key(L"Other"), Bytes { 1, 2 }, 0);
    const Bytes other { 3 };
    m_cache.MergeSeries(Key(L"Other"), other, 0);
    Bytes out;
    m_cache.GetSeries(Key(L"Other"), out);
    EXPECT_EQ(out, other);
    m_cache.MergeSeries(Key(L"Other"), Bytes { 4, 5 }, 0);
    m_cache.GetSeries(Key(L"Other"), out);
    EXPECT_EQ(out, (Bytes { 4, 5 }));
}

namespace {

// While it lives no file can be opened: every descriptor below the limit is taken.
class NoFreeDescriptors {
public:
    NoFreeDescriptors()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        // The lowest free descriptor is what the next open gets.
        const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        // A failed open would give -1, which is no usable limit.
        EXPECT_GE(lowestFree, 0);
        ::close(lowestFree);
        rlimit limit = m_saved;
        // The limit is one above the highest number allowed. If 5 is the lowest free descriptor, a
        // limit of 5 allows 0 to 4, which are all taken, so the next open fails. Files already
        // open keep working.
        limit.rlim_cur = static_cast<rlim_t>(lowestFree);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    ~NoFreeDescriptors() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    // A copy would put the limit back when it ends, while the original is still supposed to hold
    // it down.
    NoFreeDescriptors(const NoFreeDescriptors&) = delete;
    NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;

private:
    rlimit m_saved {};
};

// A point at 9 o'clock and `minute` on 2024-03-01, the day named by the trend keys.
TrendPoint Point(int minute, int close)
{
    TrendPoint point;
    point.DateTime = VirDate(2024, 3, 1, 9, minute, 0);
    point.Close = close;
    return point;
}

}  // namespace

TEST_F(HisDataCacheTest, StoredFilesThatCannotBeReadAreNeverWrittenOver)
{
    const DataKey day = Key(L"KLine_Day");
    const std::wstring path = HisDataCache::HisFilePath(day);
    ASSERT_TRUE(HisDataCache::WriteHisHeader(day, L"\"keep\""));
    ASSERT_TRUE(HisDataCache::WriteHisBody(path, Bars({ { 1, 10 }, { 2, 20 }, { 3, 30 } })));
    const std::string stored = DayFile();

    struct Case {
        const char* name;
        // Runs while no file can be opened.
        std::function<void(HisDataCache&)> unreadable;
    };
    // The first load can come from a read or from a merge, and both must remember that the file
    // was there but could not be read.
    const std::vector<Case> cases {
        { "get", [&](HisDataCache& cache) {
             Bytes out;
             cache.GetSeries(day, out);
             EXPECT_TRUE(out.empty());
         } },
        { "merge", [&](HisDataCache& cache) { cache.MergeSeries(day, Bars({ { 4, 40 } }), 0); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HisDataCache cache;
        {
            // The guard ends with this block, so everything after it runs with a file that can be
            // read again.
            NoFreeDescriptors full;
            c.unreadable(cache);
        }
        // The series lives on in memory; the file keeps its history and its information.
        cache.MergeSeries(day, Bars({ { 4, 40 } }), 0);
        // The file can be read by now, but the series in memory started without its history.
        // Saving it would replace three stored bars with these two, so the saves below must leave
        // the file alone.
        cache.MergeSeries(day, Bars({ { 5, 50 } }), 0);
        cache.SaveSeries(day);
        cache.SetSeriesInfo(day, Json::Value(L"lost"));
        cache.SaveSeries(day);
        Bytes out;
        cache.GetSeries(day, out);
        // In the merge case day 4 has arrived twice and still counts once.
        EXPECT_EQ(Closes(out), (std::vector<int> { 40, 50 }));
        EXPECT_TRUE(DayFile() == stored);

        // Dropping the series forgets the mark: a load that works brings the history back.
        cache.DropSeries(day, true);
        // The drop removed only the copy in memory, so this read loads the file anew; bars 4 and 5
        // were never stored and are gone.
        cache.GetSeries(day, out);
        EXPECT_EQ(Closes(out), (std::vector<int> { 10, 20, 30 }));
    }

    // Information that could not be read is not kept, so a later save keeps the stored text.
    {
        HisDataCache cache;
        {
            NoFreeDescriptors full;
            EXPECT_TRUE(cache.GetSeriesInfo(day).isNull());
        }
        // The series itself loads normally here; only the look-up of its information failed. Both
        // bars and text on disk must survive the save.
        cache.MergeSeries(day, Bars({ { 4, 40 } }), 0);
        cache.SaveSeries(day);
        EXPECT_EQ(HisDataCache::ReadHisInfo(path), L"\"keep\"");
        EXPECT_EQ(Closes(HisDataCache::ReadHisBody(path)), (std::vector<int> { 10, 20, 30, 40 }));
        EXPECT_EQ(cache.GetSeriesInfo(day).asString(), L"keep");
    }

    // A history-trend day that cannot be read is left alone by merges and header writes.
    const DataKey trend = Key(L"HisTrend", L"600000", L"20240301");
    const std::wstring trendPath = HisDataCache::HisFilePath(trend);
    m_cache.MergeSeries(trend, EncodeRecords(std::vector<TrendPoint> { Point(30, 1), Point(31, 2) }), 0);
    ASSERT_TRUE(m_cache.SetSeriesInfo(trend, Json::Value(L"day")));
    const std::string storedDay = ReadBytes(DataPath("1000/HisTrend/600000/20240301.his"));
    // Taken again because the block above added day 4, so `stored` no longer describes this file.
    const std::string storedBars = DayFile();
    {
        NoFreeDescriptors full;
        // HisTrend merges read and write the file at once. As the stored day cannot be read, the
        // new point is given up rather than written over it.
        m_cache.MergeSeries(trend, EncodeRecords(std::vector<TrendPoint> { Point(32, 3) }), 0);
        EXPECT_FALSE(m_cache.SetSeriesInfo(trend, Json::Value(L"x")));
        EXPECT_FALSE(HisDataCache::WriteHisHeader(day, L""));
        EXPECT_FALSE(HisDataCache::WriteHisBody(path, Bars({ { 9, 9 } })));
    }
    EXPECT_TRUE(ReadBytes(DataPath("1000/HisTrend/600000/20240301.his")) == storedDay);
    EXPECT_TRUE(DayFile() == storedBars);
    EXPECT_FALSE(std::filesystem::exists(DataPath("1000/Day/600000.his.tmp")));
}

TEST_F(HisDataCacheTest, HugeFilesAreNotReadAndNotWrittenOver)
{
    const DataKey day = Key(L"KLine_Day");
    const std::wstring path = HisDataCache::HisFilePath(day);
    const DataKey trend = Key(L"HisTrend", L"600000", L"20240301");
    const std::wstring trendPath = HisDataCache::HisFilePath(trend);
    ASSERT_TRUE(HisDataCache::WriteHisHeader(day, L"\"keep\""));
    ASSERT_TRUE(HisDataCache::WriteHisBody(path, Bars({ { 1, 10 } })));
    ASSERT_TRUE(HisDataCache::WriteHisHeader(trend, L""));
    ASSERT_TRUE(HisDataCache::WriteHisBody(trendPath, EncodeRecords(std::vector<TrendPoint> { Point(30, 1) })));
    const std::string head = DayFile();
    // Copies of both files at normal size; the checks below compare the start of the enlarged
    // files with them.
    const std::string trendHead = ReadBytes(DataPath("1000/HisTrend/600000/20240301.his"));

    // Sparse: just past the 1 GiB cap, and far past what memory holds.
    for (const std::uint64_t size : { (std::uint64_t { 1 } << 30) + 1, std::uint64_t { 1 } << 40 }) {
        SCOPED_TRACE(size);
        for (const std::wstring& file : { path, trendPath })
            ASSERT_EQ(::truncate(platform::WideToUtf8(file).c_str(), static_cast<off_t>(size)), 0);
        // Compares the size and only the first bytes, since the file is too large to read whole.
        // `size` is captured by reference and belongs to the current round.
        const auto untouched = [&](const std::filesystem::path& file, const std::string& stored) {
            EXPECT_EQ(std::filesystem::file_size(file), size);
            std::ifstream in(file, std::ios::binary);
            std::string start(stored.size(), '\0');
            in.read(start.data(), static_cast<std::streamsize>(start.size()));
            EXPECT_TRUE(start == stored);
        };

        HisDataCache cache;
        // Reading such a file in full would mean an allocation that can throw; the size has to be
        // refused before that.
        EXPECT_NO_THROW({
            EXPECT_TRUE(HisDataCache::ReadHisBody(path).empty());
            EXPECT_EQ(HisDataCache::ReadHisInfo(path), L"");
            EXPECT_FALSE(HisDataCache::WriteHisHeader(day, L""));
            EXPECT_FALSE(HisDataCache::WriteHisBody(path, Bars({ { 2, 20 } })));
            Bytes out;
            cache.GetSeries(day, out);
            EXPECT_TRUE(out.empty());
            EXPECT_TRUE(cache.GetSeriesInfo(day).isNull());
            cache.MergeSeries(day, Bars({ { 2, 20 } }), 0);
            cache.SaveSeries(day);
            cache.MergeSeries(trend, EncodeRecords(std::vector<TrendPoint> { Point(31, 2) }), 0);
            EXPECT_FALSE(cache.SetSeriesInfo(trend, Json::Value(L"x")));
        });
        // The next round enlarges these same files, so they have to leave this one unchanged for
        // `head` and `trendHead` to stay valid.
        untouched(DataPath("1000/Day/600000.his"), head);
        untouched(DataPath("1000/HisTrend/600000/20240301.his"), trendHead);
        EXPECT_FALSE(std::filesystem::exists(DataPath("1000/Day/600000.his.tmp")));
    }
}

TEST_F(HisDataCacheTest, HisTrendWithoutFilePathLivesInMemory)
{
    // One key for each reason to have no path: a missing code, dot-dot in the code, a separator in
    // the date, a date of dots, and a NUL in the code.
    const std::vector<DataKey> keys { Key(L"HisTrend", L"", L"20240301"), Key(L"HisTrend", L"../x", L"20240301"),
                                      Key(L"HisTrend", L"600000", L"2024/0301"), Key(L"HisTrend", L"600000", L".."),
                                      Key(L"HisTrend", std::wstring(L"60\0", 3), L"20240301") };
    for (const DataKey& key : keys) {
        SCOPED_TRACE(platform::WideToUtf8(key.Stock.VKCode + L"|" + key.Date));
        ASSERT_EQ(HisDataCache::HisFilePath(key), L"");
        HisDataCache cache;
        cache.MergeSeries(key, EncodeRecords(std::vector<TrendPoint> { Point(31, 2), Point(32, 3) }), 0);
        // Mode 0 keeps the point held; mode 1 lets the arriving one win.
        cache.MergeSeries(key, EncodeRecords(std::vector<TrendPoint> { Point(30, 1), Point(31, 9) }), 0);
        // Minute 31 keeps 2 against the 9 sent in mode 0, and minute 32 turns from 3 to 7 in mode
        // 1, so the closes are 1, 2, 7.
        cache.MergeSeries(key, EncodeRecords(std::vector<TrendPoint> { Point(32, 7) }), 1);
        Bytes out;
        cache.GetSeries(key, out);
        std::vector<int> closes;
        for (const TrendPoint& point : DecodeRecords<TrendPoint>(out)) closes.push_back(point.Close);
        EXPECT_EQ(closes, (std::vector<int> { 1, 2, 7 }));
        // Unlike a trend day with a file, this one is held in the cache and is therefore listed.
        // It is not queued, as no file could take it.
        EXPECT_EQ(cache.ListKeys(L"HisTrend").size(), 1u);
        EXPECT_EQ(Queued(cache), 0u);

        EXPECT_TRUE(cache.SetSeriesInfo(key, Json::Value(L"x")));
        EXPECT_EQ(cache.GetSeriesInfo(key).asString(), L"x");
        // Must do nothing. After the drop that follows, the points are gone for good, because
        // there was no other copy.
        cache.SaveSeries(key);
        cache.DropSeries(key, false);
        cache.GetSeries(key, out);
        EXPECT_TRUE(out.empty());
    }
    std::size_t files = 0;
    // The folder may be missing, and the directory iterator would throw on that. Only regular
    // files are counted, so empty folders do not matter.
    if (std::filesystem::exists(m_root / "Data"))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root / "Data")) files += entry.is_regular_file();
    EXPECT_EQ(files, 0u);
}

TEST_F(HisDataCacheTest, CodesSpelledInAnotherCaseSaveToTheFileTheSeriesCameFrom)
{
    // The cache treats the two spellings as one series, but on a case-sensitive file system they
    // name two files. The spelling used at the first load decides which file the series belongs
    // to.
    const DataKey upper = Key(L"KLine_Day", L"IF2403");
    const DataKey lower = Key(L"KLine_Day", L"if2403");
    const std::filesystem::path upperFile = DataPath("1000/Day/IF2403.his");
    const std::filesystem::path lowerFile = DataPath("1000/Day/if2403.his");
    // Each part starts from the same state: the upper-case file with five bars and information,
    // and no lower-case file.
    const auto store = [&] {
        std::filesystem::remove_all(m_root / "Data");
        ASSERT_TRUE(HisDataCache::WriteHisHeader(upper, L"\"keep\""));
        ASSERT_TRUE(HisDataCache::WriteHisBody(HisDataCache::HisFilePath(upper),
                                               Bars({ { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 }, { 5, 5 } })));
    };
    const auto closesIn = [](const std::filesystem::path& file) {
        return Closes(HisDataCache::ReadHisBody(platform::Utf8ToWide(file.string())));
    };

    // Read under the spelling without a file: the series is that file's, IF2403.his stays as it was.
    store();
    {
        HisDataCache cache;
        Bytes out;
        cache.GetSeries(lower, out);
        EXPECT_TRUE(out.empty());
        // The series is already tied to if2403.his, so the bar for the upper spelling joins it and
        // is saved there alone, without the five bars of the other file.
        cache.MergeSeries(upper, Bars({ { 6, 6 } }), 0);
        cache.SaveSeries(upper);
        EXPECT_EQ(closesIn(upperFile), (std::vector<int> { 1, 2, 3, 4, 5 }));
        EXPECT_EQ(HisDataCache::ReadHisInfo(platform::Utf8ToWide(upperFile.string())), L"\"keep\"");
        EXPECT_EQ(closesIn(lowerFile), std::vector<int> { 6 });
    }

    // Read under the file's spelling: merges under the other one join its bars and save there.
    store();
    {
        HisDataCache cache;
        Bytes out;
        cache.GetSeries(upper, out);
        EXPECT_EQ(Closes(out).size(), 5u);
        // Information follows the spelling of the loaded series as well, so asking with the lower
        // one finds the text in IF2403.his.
        EXPECT_EQ(cache.GetSeriesInfo(lower).asString(), L"keep");
        cache.MergeSeries(lower, Bars({ { 6, 6 } }), 0);
        cache.SaveSeries(lower);
        EXPECT_EQ(closesIn(upperFile), (std::vector<int> { 1, 2, 3, 4, 5, 6 }));
        EXPECT_EQ(HisDataCache::ReadHisInfo(platform::Utf8ToWide(upperFile.string())), L"\"keep\"");
        EXPECT_FALSE(std::filesystem::exists(lowerFile));
        // Deletes the file the series came from, not the one this spelling would name.
        cache.DropSeries(lower, false);
        EXPECT_FALSE(std::filesystem::exists(upperFile));
    }

    // Information read first fixes the spelling for the series too.
    store();
    {
        HisDataCache cache;
        EXPECT_EQ(cache.GetSeriesInfo(upper).asString(), L"keep");
        // No bars are loaded yet. The merge has to read them from the upper-case file found by the
        // information look-up, or the save would hold day 6 alone.
        cache.MergeSeries(lower, Bars({ { 6, 6 } }), 0);
        cache.SaveSeries(lower);
        EXPECT_EQ(closesIn(upperFile), (std::vector<int> { 1, 2, 3, 4, 5, 6 }));
        EXPECT_FALSE(std::filesystem::exists(lowerFile));
    }
}

TEST_F(HisDataCacheTest, NullInformationIsWrittenEmpty)
{
    // A file shorter than a header gives the word short, so it cannot pass for empty information,
    // and substr is not asked to start past the end, which would throw.
    const auto infoUnits = [](const std::string& file) {
        return file.size() < 9744 ? std::string("short") : file.substr(1552, 9744 - 1552);
    };
    const std::string empty(9744 - 1552, '\0');
    const DataKey day = Key(L"KLine_Day");

    // Looked up while there was no file, then saved.
    m_cache.GetSeriesInfo(day);
    // The look-up before this found nothing and left null behind. The save must write that as
    // zeros, not as the JSON text null.
    m_cache.MergeSeries(day, Bars({ { 1, 10 } }), 0);
    m_cache.SaveSeries(day);
    EXPECT_TRUE(infoUnits(DayFile()) == empty);

    // Set to null over stored information.
    m_cache.SetSeriesInfo(day, Json::Value(L"x"));
    m_cache.SaveSeries(day);
    ASSERT_EQ(HisDataCache::ReadHisInfo(HisDataCache::HisFilePath(day)), L"\"x\"");
    // Setting null is a change in its own right: the stored text has to be wiped, whereas a series
    // with no information set keeps what the file has.
    m_cache.SetSeriesInfo(day, Json::Value());
    m_cache.SaveSeries(day);
    EXPECT_TRUE(infoUnits(DayFile()) == empty);

    const DataKey trend = Key(L"HisTrend", L"600000", L"20240301");
    // For a trend day each SetSeriesInfo writes the file at once, so no save is needed before the
    // bytes are checked.
    ASSERT_TRUE(m_cache.SetSeriesInfo(trend, Json::Value(L"x")));
    ASSERT_TRUE(m_cache.SetSeriesInfo(trend, Json::Value()));
    EXPECT_TRUE(infoUnits(ReadBytes(DataPath("1000/HisTrend/600000/20240301.his"))) == empty);
    EXPECT_TRUE(m_cache.GetSeriesInfo(trend).isNull());
}

TEST_F(HisDataCacheTest, StopSavesEveryKeyLeftQueuedOnce)
{
    HisDataCache cache;
    // Holds the queue back so that the thread writes nothing until the stop; the check for a
    // missing day file below relies on it.
    cache.SaveQueue().HoldForTesting();
    ASSERT_TRUE(cache.StartSaveThread());
    // The first write of a series loaded without a file goes through the temporary file that is
    // already there; any later write makes a new one. So the saved file is the probe's inode
    // exactly when it was written once.
    const std::wstring minutePath = HisDataCache::HisFilePath(Key(L"KLine_Min"));
    WriteBytes(DataPath("1000/Min/600000.his.tmp"), "");
    // A hard link gives the temporary file's inode a second name. A rename keeps the inode, so
    // `probe` can still be compared after the save has moved the file to its final name.
    std::filesystem::create_hard_link(DataPath("1000/Min/600000.his.tmp"), DataPath("1000/Min/probe"));

    cache.MergeSeries(Key(L"KLine_Day"), Bars({ { 1, 10 } }), 0);
    cache.MergeSeries(Key(L"KLine_Min"), Bars({ { 1, 1 } }), 0);
    cache.MergeSeries(Key(L"KLine_Hour"), Bars({ { 1, 5 } }), 0);
    // The minute key is queued a second time with hour in between. It must still be written once,
    // with both bars.
    cache.MergeSeries(Key(L"KLine_Min"), Bars({ { 2, 2 } }), 0);
    EXPECT_FALSE(std::filesystem::exists(DataPath("1000/Day/600000.his")));
    cache.StopSaveThread();

    EXPECT_EQ(Closes(HisDataCache::ReadHisBody(HisDataCache::HisFilePath(Key(L"KLine_Day")))), std::vector<int> { 10 });
    EXPECT_EQ(Closes(HisDataCache::ReadHisBody(HisDataCache::HisFilePath(Key(L"KLine_Hour")))), std::vector<int> { 5 });
    EXPECT_EQ(Closes(HisDataCache::ReadHisBody(minutePath)), (std::vector<int> { 1, 2 }));
    struct stat saved {}, probe {};
    ASSERT_EQ(::stat(DataPath("1000/Min/600000.his").c_str(), &saved), 0);
    ASSERT_EQ(::stat(DataPath("1000/Min/probe").c_str(), &probe), 0);
    // Equal inodes mean the file came from the prepared temporary one; a second save would have
    // put a new inode here.
    EXPECT_EQ(saved.st_ino, probe.st_ino);
    EXPECT_FALSE(std::filesystem::exists(DataPath("1000/Min/600000.his.tmp")));
}

}  // namespace his_data_cache_test
