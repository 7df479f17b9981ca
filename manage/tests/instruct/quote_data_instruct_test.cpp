// The instructions over quote data and settings: clearing the cached series of the real data
// component, the order-latency records of the real log service, and the time zone in the real
// global options, with what they post on the normal centre.
#include <algorithm>

#include "InstructFixture.h"
#include "manage/behaviour/UserBehaviorRecorder.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/quote/SeriesRecords.h"

namespace quote_data_instruct_test {

using namespace managetest;
using Veko::DataKey;
using Veko::TrendPoint;

// Today's minutes: kept in memory only, never in the history files.
DataKey TrendKey(int market, const wchar_t* code)
{
    // Market and code pick the instrument and DataType picks the series, so two keys that differ
    // only in market are two cached series.
    DataKey key;
    key.Stock = Veko::STKPTR(market, code);
    key.DataType = L"Trend";
    return key;
}

// The tests share one process-wide quote service, so whatever a test caches or scripts has to be
// taken back in TearDown. googletest builds a new fixture for each test, so the handle and the
// keys below are made afresh each time.
class QuoteDataInstructions : public InstructTest {
protected:
    void SetUp() override
    {
        InstructTest::SetUp();
        // A fatal failure here makes googletest skip the test body, which is why the bodies use
        // the service without checking it.
        ASSERT_TRUE(quotes) << "the data component's service";
        platform::ClearDialogAnswers();
    }
    void TearDown() override
    {
        // Cleared at both ends, so that an answer one test scripted but never used does not answer
        // a dialog of the next.
        platform::ClearDialogAnswers();
        // Repeated here so that a test which ends early while unattended does not leave the flag
        // on for later ones.
        platform::headless::SetUnattended(false);
        // These are the markets of the keys below. A key on another market needs its number here
        // too, or its series outlives the test.
        for (const int market : { 2000, 2001 }) quotes->RemoveMarket(market);
        InstructTest::TearDown();
    }

    // Three minutes cached for each key's series.
    void CacheSeries()
    {
        // The minutes are 9:30, 9:31 and 9:32 with closes 4000, 4001 and 4002. Both keys get the
        // same bytes, so only the number of bars matters to the tests.
        std::vector<TrendPoint> points(3);
        for (int i = 0; i < 3; ++i) {
            points[i].DateTime = Veko::Utility::VirDate(2026, 12, 1, 9, 30 + i, 0);
            points[i].Close = 4000 + i;
        }
        const Veko::Bytes bytes = Veko::EncodeRecords(points);
        for (const DataKey& key : keys) {
            quotes->AddMarket(key.Stock.MarketID);
            // The literal 3 must stay equal to the number of points encoded above.
            quotes->MergeSeriesData(key, bytes.data(), static_cast<std::int32_t>(bytes.size()), 3, 0);
        }
    }
    // Passes no buffer and a capacity of 0, so only the count comes back. Counts are in the order
    // of the keys, and each starts at 0, so a series that yields nothing reads as 0.
    std::vector<int> CachedBars()
    {
        std::vector<int> counts;
        for (const DataKey& key : keys) {
            std::int32_t count = 0;
            quotes->GetCachedSeriesData(key, nullptr, 0, &count);
            counts.push_back(count);
        }
        return counts;
    }

    const Handle<Veko::Interface::BaseQuoteDataSvcI> quotes =
        Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    // Two different markets, so that a clearing which reached only one of them would show as {0,
    // 3} or {3, 0}.
    const std::vector<DataKey> keys { TrendKey(2000, L"rb2705"), TrendKey(2001, L"m2705") };
};

TEST_F(QuoteDataInstructions, ClearDataAsksFirstAndKeepsEverySeriesUnlessTheAnswerIsYes)
{
    CacheSeries();
    ASSERT_EQ(CachedBars(), (std::vector<int> { 3, 3 }));

    // No, and a run nobody watches, which takes the default: No.
    platform::ScriptDialogAnswers({ { IDNO } });
    EXPECT_EQ(Run(L"ClearData"), Json::Value(0));
    platform::headless::SetUnattended(true);
    // The one scripted answer was used by the run before. This one gets the default button, which
    // MB_DEFBUTTON2 makes the second of Yes and No.
    EXPECT_EQ(Run(L"ClearData"), Json::Value(0));
    platform::headless::SetUnattended(false);
    const auto asked = platform::ShownMessageBoxes();
    // Fatal, because the second box is read by index below.
    ASSERT_EQ(asked.size(), 2u);
    for (const auto& box : asked) {
        EXPECT_EQ(box.caption, L"提示");
        EXPECT_EQ(box.text, L"您确认要删除缓存行情数据？");
        EXPECT_EQ(box.type, static_cast<UINT>(MB_YESNO | MB_ICONINFORMATION | MB_DEFBUTTON2));
    }
    // Nothing was scripted for the second box, so its No can only have come from the unattended
    // default.
    EXPECT_EQ(asked[1].result, IDNO);
    EXPECT_EQ(CachedBars(), (std::vector<int> { 3, 3 }));
    EXPECT_TRUE(others->CallsOf(L"FlushMSGBox").empty());

    // Yes: every market's cache goes, and a notice says so.
    platform::ScriptDialogAnswers({ { IDYES } });
    // The answer tells the two outcomes apart: 0 when the user declined, null when the data was
    // cleared.
    EXPECT_TRUE(Run(L"ClearData").isNull());
    EXPECT_EQ(CachedBars(), (std::vector<int> { 0, 0 }));
    const auto notices = others->CallsOf(L"FlushMSGBox");
    ASSERT_EQ(notices.size(), 1u);
    // The parameters are compared as a whole, so an added, missing or renamed one fails as well as
    // a changed text.
    EXPECT_EQ(notices[0].params, (InstructParams { { L"颜色", L"16777215" },
                                                   { L"内容", L"已删除缓存行情数据！" },
                                                   { L"标题", L"提示" },
                                                   { L"窗口句柄", L"0" } }));
}

// The first argument of each trace node ends up in the file's name, so the ids 7, 5 and 6 show
// which of the three phases was collected.
TEST_F(QuoteDataInstructions, TimeRecordsCollectBetweenBeginAndEndAndSaveIntoTheProgramFolder)
{
    const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">();
    ASSERT_TRUE(log);
    const fs::path folder = ManageInstallation::Get().Root() / "bin" / "TimeRecorder";
    // Files left by an earlier run would satisfy or spoil the existence checks below.
    fs::remove_all(folder);
    log->AddOrderTraceNode(7, 0, 1);  // before the begin: not collected
    Run(L"BeginTimeRecord");
    log->AddOrderTraceNode(5, 0, 1);
    // A second node under the same id goes with the first: one file is expected for id 5.
    log->AddOrderTraceNode(5, 0, 2);
    Run(L"EndTimeRecord");
    log->AddOrderTraceNode(6, 0, 1);  // after the end: not collected
    // Saving comes after the end, so ending the collection must keep what was collected.
    EXPECT_TRUE(Run(L"SaveTimeRecord").isNull());
    EXPECT_TRUE(fs::exists(folder / "Data_5.csv"));
    EXPECT_FALSE(fs::exists(folder / "Data_6.csv"));
    EXPECT_FALSE(fs::exists(folder / "Data_7.csv"));
    fs::remove_all(folder);
}

TEST_F(QuoteDataInstructions, TheTimeZoneIsAnsweredStoredAndAnnounced)
{
    // Only these two messages are logged, so other traffic on the centre does not disturb the
    // exact comparisons.
    const Handle<MessageLog> messages(new MessageLog({ Veko::Interface::MsgTimeZoneChanged, Veko::Interface::MsgGlobalOptionChanged }));
    // Hands over the logged messages as id and payload and empties the log, so each check sees
    // only what was posted since the one before.
    const auto posted = [&](std::size_t count) {
        std::vector<std::pair<std::uint32_t, Json::Value>> seen;
        for (const auto& m : messages->Settled(count)) seen.emplace_back(m.id, m.payload);
        messages->Clear();
        return seen;
    };
    const auto state = [](const wchar_t* text) {
        Json::Value value(Json::objectValue);
        value[L"State"] = text;
        return value;
    };
    using Posts = std::vector<std::pair<std::uint32_t, Json::Value>>;

    // Asked without a stored zone: the default, 8.
    SetQuoteConfig(Json::Value(Json::objectValue));
    PostJsonMsg(Veko::Interface::MsgTimeZoneRequest, Json::Value());
    // The ids are written as numbers, so a changed constant fails here even though the log listens
    // by the constant.
    EXPECT_EQ(posted(1), (Posts { { 10000803, state(L"8") } }));

    auto& recorder = zrmanage::UserBehaviorRecorder::Instance();
    // The recorder belongs to the whole process and may already hold events, so only the increase
    // is checked.
    const std::int32_t counted = recorder.EventCount(220);
    // The text that is no number is stored as 0, and the negative one keeps its sign.
    const struct {
        const wchar_t* text;
        int stored;
    } zones[] = { { L"9", 9 }, { L"八", 0 }, { L"-5", -5 } };
    for (const auto& zone : zones) {
        EXPECT_TRUE(Run(L"ChangeTimeZone", { { L"TimeZone", zone.text } }).isNull());
        EXPECT_EQ(QuoteConfig()[L"系统.系统时区"], Json::Value(zone.stored));
        // Both, the zone first; the centre delivers them in no fixed order.
        Posts seen = posted(2);
        // Sorted by descending id, which puts 10000803 before 10000704 whatever the order of
        // delivery.
        std::sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        EXPECT_EQ(seen, (Posts { { 10000803, state(zone.text) }, { 10000704, Json::Value() } }));
        PostJsonMsg(Veko::Interface::MsgTimeZoneRequest, Json::Value());
        // The change is announced with the text as given, but a later request is answered from the
        // stored number: "八" is announced as "八" and then answered as "0".
        EXPECT_EQ(posted(1), (Posts { { 10000803, state(std::to_wstring(zone.stored).c_str()) } }));
    }
    EXPECT_EQ(recorder.EventCount(220), counted + 3);

    // Nothing to store into, or nothing given: nothing stored, nothing announced.
    Run(L"ChangeTimeZone", { { L"TimeZone", L"" } });
    Run(L"ChangeTimeZone");
    SetQuoteConfig(Json::Value());
    Run(L"ChangeTimeZone", { { L"TimeZone", L"3" } });
    // A null configuration must stay null and not be turned into an object to hold the zone.
    EXPECT_TRUE(QuoteConfig().isNull());
    SetQuoteConfig(Json::Value(7));
    Run(L"ChangeTimeZone", { { L"TimeZone", L"3" } });
    EXPECT_EQ(QuoteConfig(), Json::Value(7));
    EXPECT_TRUE(posted(0).empty());
    // The behaviour is recorded even when nothing is stored: three runs in the loop and four after
    // it make 7.
    EXPECT_EQ(recorder.EventCount(220), counted + 7);
    messages->RemoveAllMsgs();
}

}  // namespace quote_data_instruct_test
