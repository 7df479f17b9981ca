/*
 * Drives one time-sharing chart through contract changes, day counts, keys, mouse clicks,
 * notifications and paints, and checks its state and what it sent to recording fakes. The fixture
 * registers the fakes, a trading calendar and a price series before it builds the chart, since the
 * chart reads them from its set-up on. The chart starts without a contract, so a test that needs
 * data calls ChangeStock first, and one that needs screen positions paints once as well.
 * Notifications and timer ticks reach the owner's window as posted messages, so they are read only
 * after the queue has been pumped. The chart is destroyed before the fakes are unregistered.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "charts/component/WndMsgAgent.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendOwnerI.h"
#include "charts/trend/TrendPanes.h"
#include "charts/trend/TrendQuoteSubscriber.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "charts/trendindex/GraphIndex.h"
#include "charts/trendindex/SubIndexGraph.h"
#include "platform/format.h"
#include "platform/headless.h"
#include "sdk/component/DrawOrderI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/json/reader.h"
#include "testing/HostWindow.h"
#include "testing/RecordingContentWindow.h"
#include "testing/RecordingQuoteSubscribeSvc.h"
#include "trend_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace trend_graph_test {

using trendtest::TrendWorld;
using Veko::STKPTR;
using Veko::TrendPoint;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;
namespace hl = platform::headless;

Json::Value Parsed(const std::wstring& text)
{
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

// The content window's side: its day count, the element messages it is sent and its data.
class FakeOwner : public TrendOwnerI {
public:
    int GetDayCount() override { return days; }
    void SetDayCount(int count) override { days = count; }
    Handle<Veko::Interface::ContentWindowI> GetContentWindow() override
    {
        return Handle<Veko::Interface::ContentWindowI>(window.get());
    }
    Veko::Utility::JsonDataUnit* GetTransientData() override { return transient.get(); }
    Json::Value GetParams() override { return params; }

    // Only the numbers are kept, in the order of arrival; a test that needs the parameters reads
    // the window's calls itself.
    std::vector<UINT> Messages() const
    {
        std::vector<UINT> messages;
        for (const auto& call : window->Calls()) messages.push_back(call.message);
        return messages;
    }

    // The Up and Down keys write the new count back here, while the chart's own SetDayCount does
    // not. A test that sets the chart's count directly therefore sets this one by hand too.
    int days { 1 };
    Handle<chartstest::RecordingContentWindow> window { new chartstest::RecordingContentWindow };
    Handle<Veko::Utility::JsonDataUnit> transient { new Veko::Utility::JsonDataUnit };
    // Holds the window's saved layout under "UserData". It is read during the chart's set-up, so a
    // change needs a new chart to show.
    Json::Value params;
};

// Keeps just the parameters handed to SetParam; the drawing and point calls do nothing. The two
// flags are the test's answers to whether an order line is active or waiting.
class RecordingDrawOrder : public Veko::Kernel::ServiceInterface, public Veko::Interface::DrawOrderI {
public:
    RecordingDrawOrder() : ServiceInterface(L"Veko.VekoTools.DrawOrder", 1) {}
    void AttachWindow(HWND, int) override {}
    int SetPoint(int, const POINT*) override { return 0; }
    int FinishDrawOrder(int, const void*) override { return 0; }
    int SetPendingPoint(int, const POINT*) override { return 0; }
    void SetParam(int, const Json::Value& p) override { params.push_back(p); }
    void DrawLabel(HWND, int, HDC, const RECT*, const RECT*) override {}
    bool IsActive() override { return active; }
    // A true answer is what makes Escape cancel something once the crosshair is hidden.
    bool IsEraserActive() override { return pending; }
    void Reserved8() override {}
    void Reserved9() override {}
    std::vector<Json::Value> params;
    bool active { false };
    bool pending { false };
};

// Keeps the calls made with JSON parameters in a list of their own, apart from those found through
// Named. The result argument is left untouched.
class JsonInstructions : public frametest::RecordingInstructSvc {
public:
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value&) override
    {
        jsonCalls.emplace_back(name, params);
    }
    std::vector<std::pair<std::wstring, Json::Value>> jsonCalls;
};

// rb2705 on the weekdays of December 2026 and early January 2027, today Wednesday 2026-12-30,
// reference 3500, an hour of minutes today; a chart of 600 x 400 at the host's origin.
class TrendGraphTest : public testing::Test, public TrendWorld {
protected:
    void SetUp() override
    {
        GetWndMsgAgent();
        // Registered before MakeChart so that the chart's set-up already finds them.
        for (auto* service : Services()) world.stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(service));
        time->workdays.clear();
        // Runs from 1 December to 8 January: the day is compared only once the year is 2027, so 9
        // January ends the loop. Weekday 0 and 6 are left out, and 1 January, a Friday, counts as
        // a trading day.
        for (VirDate day(2026, 12, 1); !(day.Year == 2027 && day.Day > 8); day = NextDay(day))
            if (day.GetWeekday() != 0 && day.GetWeekday() != 6) time->workdays.insert(day);
        advance->refPrices[rb] = 3500;
        quotes->Series(quotes->TrendKey(rb), Minutes(Today, 9, 0, 60, 3490, 1));
        // The process's property manager registers its own notices when first used.
        GetUIPropertyMgr();
        // Marks where the chart's own calls to the notification centre begin; the registration
        // test counts from here.
        callsBeforeChart = world.stage.centre->calls.size();
        MakeChart();
    }
    // Runs after a failed assertion too, so a test may stop halfway with the chart alive and the
    // queue control on. The control is switched off here because it would otherwise stay on for
    // the next test.
    void TearDown() override
    {
        DestroyChart();
        SetDataQueueControl(false);
        for (auto* service : Services()) world.stage.registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(service));
    }
    // Steps one calendar day with carry: 31 December 2026 becomes day 32, which is over 31, so day
    // 1 of month 13, and that turns into January 2027. February has 28 days in the table, which is
    // enough for the December and January dates walked here.
    static VirDate NextDay(VirDate day)
    {
        static const int lengths[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
        if (++day.Day > lengths[day.Month - 1]) {
            day.Day = 1;
            if (++day.Month > 12) {
                day.Month = 1;
                ++day.Year;
            }
        }
        return day;
    }
    // The owner comes before Initialize, which reads the saved layout from it. The pane heights in
    // the settings are read then as well, so tests change either between DestroyChart and
    // MakeChart. No contract is loaded here.
    void MakeChart()
    {
        chart = std::make_unique<CTrendGraph>(&element);
        chart->SetOwner(&owner);
        chart->Initialize();
        chart->SetPos(0, 0, 600, 400);
    }
    // Does nothing without a chart, so a test may call it and TearDown may call it again.
    // OnDestroyElement comes before the release because it takes back the chart's notifications.
    void DestroyChart()
    {
        if (!chart) return;
        chart->OnDestroyElement();
        chart.reset();
    }
    // One list serves both registering and unregistering, so the two cannot drift apart. The
    // pointers are borrowed; the members below keep the fakes alive.
    std::vector<Veko::Interface::ServiceInterfaceI*> Services()
    {
        return { subscriptions.get(), order.get(), instructions.get() };
    }
    // The Offsets of the history requests, in order, checking their key.
    std::vector<int> Offsets(const std::wstring& latest, std::size_t from = 0) const
    {
        // A test passes the number of requests made so far as the start, so that earlier loads are
        // not counted. A wrong key is reported but does not stop the collection.
        std::vector<int> offsets;
        const auto requests = subscriptions->Requests();
        for (std::size_t i = from; i < requests.size(); ++i) {
            const auto& request = requests[i];
            EXPECT_EQ(request.request.DataType, L"HisTrend");
            EXPECT_EQ(request.request.Date, latest);
            offsets.push_back(request.options[L"Offset"].asInt());
        }
        return offsets;
    }

    chartstest::HostWindow host;
    ElementHost element { host.hwnd, host.record.dc };
    FakeOwner owner;
    Handle<chartstest::RecordingQuoteSubscribeSvc> subscriptions { new chartstest::RecordingQuoteSubscribeSvc };
    Handle<RecordingDrawOrder> order { new RecordingDrawOrder };
    Handle<JsonInstructions> instructions { new JsonInstructions };
    std::unique_ptr<CTrendGraph> chart;
    std::size_t callsBeforeChart { 0 };
};

TEST_F(TrendGraphTest, PaneProportionsFollowTheViewCount)
{
    // Number of views, the price pane's expected share of the height, and the expected number of
    // panes below it.
    const struct {
        int views;
        double main;
        int subPanes;
    } cases[] = { { 1, 1.0, 0 }, { 2, 0.6666, 1 }, { 6, 0.286, 5 }, { 7, 0.25, 6 }, { 12, 0.153, 11 }, { 13, 1.0, 0 },
                  { 0, 1.0, 0 } };
    // Up to 12 views there is one pane below for each view after the first. 13 and 0 are out of
    // range and give the price pane the whole height. The second share is the remainder, 0.714 for
    // six views.
    for (const auto& c : cases) {
        chart->m_coordinate->m_viewCount = c.views;
        chart->ComputePaneProportions();
        EXPECT_DOUBLE_EQ(chart->m_proportions[0], c.main) << c.views;
        EXPECT_DOUBLE_EQ(chart->m_proportions[1], 1.0 - c.main) << c.views;
        EXPECT_EQ(chart->m_subPaneCount, c.subPanes) << c.views;
    }

    // A list of pane heights counts only when it has one entry per view.
    DestroyChart();
    // Three heights for a chart of two views do not match, so the default share of two views,
    // 0.6666, stays.
    world.Quote(L"内容窗口.走势.视图高度", Parsed(L"[0.5, 0.3, 0.2]"));
    MakeChart();
    EXPECT_DOUBLE_EQ(chart->m_proportions[0], 0.6666);
    DestroyChart();
    world.Quote(L"内容窗口.走势.视图高度", Parsed(L"[0.75, 0.25]"));
    MakeChart();
    EXPECT_FLOAT_EQ(static_cast<float>(chart->m_proportions[0]), 0.75f);
}

// A page moves its windows into place before it gives them their parent: the chart placed
// before its set-up still gets a price pane of its share, and its time axis below the panes.
TEST_F(TrendGraphTest, AChartPlacedBeforeItsSetUpGetsItsPricePane)
{
    DestroyChart();
    chart = std::make_unique<CTrendGraph>(&element);
    chart->SetOwner(&owner);
    chart->SetPos(0, 0, 600, 400);
    chart->Initialize();
    const RECT price = chart->m_coordinate->m_priceRect;
    const RECT volume = chart->m_coordinate->m_volumeRect;
    // The height the panes share. The price rectangle includes its own title strip, which is why
    // the title height is taken off once more in the comparison; the tolerance of 2 allows for
    // rounding to whole pixels.
    const int span = 400 - chart->m_coordinate->m_bottomAxisHeight - chart->m_coordinate->m_titleHeight;
    EXPECT_NEAR(price.bottom - price.top - chart->m_coordinate->m_titleHeight, span * 0.6666, 2);
    EXPECT_GT(volume.top, price.top + span / 2);
    EXPECT_EQ(volume.bottom, 400 - chart->m_coordinate->m_bottomAxisHeight);
    EXPECT_GT(chart->m_coordinate->m_model.pricePane.bottom, 0);
}

// Saved pane heights of nothing, below nothing or beyond the chart give the default share;
// the saved list itself stays as it was.
TEST_F(TrendGraphTest, SavedPaneHeightsOutsideTheChartGiveTheDefault)
{
    // Three of these lists add up to 1, so a check of the sum would not be enough: each share has
    // to lie inside the chart.
    for (const wchar_t* saved : { L"[0, 1]", L"[-0.4, 1.4]", L"[2.5, -1.5]", L"[0.0, 0.0]" }) {
        DestroyChart();
        world.Quote(L"内容窗口.走势.视图高度", Parsed(saved));
        MakeChart();
        EXPECT_DOUBLE_EQ(chart->m_proportions[0], 0.6666) << saved;
        const RECT price = chart->m_coordinate->m_priceRect;
        EXPECT_GT(price.bottom - price.top, 200) << saved;
        EXPECT_EQ(chart->m_userPaneScale.size(), 2u) << saved;
    }
    // The window's own saved layout too.
    DestroyChart();
    // The list in the settings is taken away so that the layout in the window's parameters is the
    // one that counts.
    world.Quote(L"内容窗口.走势.视图高度", Json::Value());
    owner.params = Parsed(LR"({"UserData": {"Trend": {"ViewCount": 2, "Scale": [0, 0]}}})");
    MakeChart();
    EXPECT_DOUBLE_EQ(chart->m_proportions[0], 0.6666);
    owner.params = Json::Value();
}

TEST_F(TrendGraphTest, ASecondInitializeChangesNothing)
{
    MyQuoteSubscriber* subscriber = chart->m_subscriber.get();
    ASSERT_NE(subscriber, nullptr);
    // Set-up posts a caption change, so an unchanged number of posts shows that the second call
    // returned early.
    const std::size_t captions = world.Posts(MsgChartParamChanged).size();
    chart->Initialize();
    EXPECT_EQ(chart->m_subscriber.get(), subscriber);
    EXPECT_EQ(world.Posts(MsgChartParamChanged).size(), captions);
    EXPECT_EQ(owner.transient->GetData()[L"标题栏高度"].asInt(), 18);
}

TEST_F(TrendGraphTest, NotificationsBecomeElementMessages)
{
    // The chart answers a notification by posting to the owner's window, so the queue is pumped
    // before the messages are looked at.
    auto notify = [&](std::uint32_t id, const std::wstring& json) {
        chart->OnVekoNotify(id, Parsed(json), Json::Value());
        hl::PumpUntilIdle();
    };
    // A trade session, a quote session that does not say whether it is a relogin, and one that
    // says it is not: none of the three sends anything.
    notify(10000103, LR"({"SessionType": "TradeSession", "Relogin": true})");
    notify(10000103, LR"({"SessionType": "QuoteSession"})");
    notify(10000103, LR"({"SessionType": "QuoteSession", "Relogin": false})");
    EXPECT_TRUE(owner.Messages().empty());
    notify(10000103, LR"({"SessionType": "QuoteSession", "Relogin": true})");
    notify(10000874, L"{}");
    notify(58007159, L"{}");
    notify(10000311, L"{}");
    // One message for each notice, in the order sent: the quote relogin gives 10061, then 10000874
    // gives 20003, 58007159 gives 10053 and 10000311 gives 10056.
    EXPECT_EQ(owner.Messages(), (std::vector<UINT> { 10061, 20003, 10053, 10056 }));
    // The panel's state is only stored; the number of messages stays at four.
    notify(10000859, LR"({"PanelShow": true})");
    EXPECT_TRUE(chart->m_panelShown);
    EXPECT_EQ(owner.Messages().size(), 4u);
}

// A child that takes more data while the chart paints.
class ArrivingData : public CBaseUI {
public:
    ArrivingData(ElementHost* host, MyQuoteSubscriber* subscriber) : CBaseUI(host, nullptr), m_subscriber(subscriber) {}
    bool Paint(HDC, const RECT*) override
    {
        // Raises the pending count of kind 2 in the middle of the chart's own paint, where newly
        // arrived data would raise it.
        if (arrive) m_subscriber->AddPending(2);
        return true;
    }
    bool arrive { false };

private:
    // Borrowed from the chart, which has to outlive this child.
    MyQuoteSubscriber* m_subscriber;
};

TEST_F(TrendGraphTest, TheDataQueueRepaintsOnceMoreDataCame)
{
    // Switched on before the contract is loaded, so that the load itself takes the queue.
    SetDataQueueControl(true);
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    MyQuoteSubscriber& subscriber = *chart->m_subscriber;
    ArrivingData arriving(&element, &subscriber);
    // The child is a local object and the list holds a bare pointer, so it is taken out again
    // below before the test ends.
    chart->m_childList.push_back(&arriving);
    chartstest::HostWindow target;
    arriving.arrive = true;
    chart->Paint(target.record.dc, nullptr);
    EXPECT_TRUE(subscriber.IsBusy()) << "more came while painting";
    arriving.arrive = false;
    // With nothing pending and nothing arriving, the next paint can release the queue.
    subscriber.ClearPending(2);
    chart->Paint(target.record.dc, nullptr);
    EXPECT_FALSE(subscriber.IsBusy());
    chart->m_childList.pop_back();

    // Pending data on two consecutive ticks asks for one refresh.
    subscriber.AddPending(2);
    // The first tick only notices the pending data. The second finds it still there, posts the
    // refresh and clears the count, so the third tick has nothing to ask for.
    chart->OnTimer(TrendQueueTimer);
    hl::PumpUntilIdle();
    EXPECT_TRUE(owner.Messages().empty());
    chart->OnTimer(TrendQueueTimer);
    hl::PumpUntilIdle();
    EXPECT_EQ(owner.Messages(), std::vector<UINT> { TrendRefreshMsg });
    EXPECT_EQ(subscriber.GetPending(2), 0);
    chart->OnTimer(TrendQueueTimer);
    hl::PumpUntilIdle();
    EXPECT_EQ(owner.Messages().size(), 1u);
}

TEST_F(TrendGraphTest, OlderDaysAreRequestedByTheirCalendarDistance)
{
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    chart->SetDayCount(3);
    // The oldest day comes first and the current one last.
    EXPECT_EQ(chart->m_shownDays, (std::vector<VirDate> { VirDate(2026, 12, 28), VirDate(2026, 12, 29), Today }));
    // The offset is the distance in days from the latest date: 28 December is 2 before the 30th,
    // and the 29th is 1. The current day needs no history request.
    EXPECT_EQ(Offsets(L"20261230"), (std::vector<int> { 2, 1 }));
    EXPECT_EQ(chart->m_coordinate->m_model.displayedDates, chart->m_shownDays);

    // Thursday, Friday and the next Monday.
    quotes->Market(2000, VirDate(2027, 1, 4, 10, 0, 0));
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    const std::size_t before = subscriptions->Requests().size();
    chart->SetDayCount(3);
    // The weekend counts although it has no trading: from Monday 4 January back to Thursday 31
    // December is 4 days, and to Friday 1 January 3, where trading days would give 2 and 1.
    EXPECT_EQ(Offsets(L"20270104", before), (std::vector<int> { 4, 3 }));
}

TEST_F(TrendGraphTest, ReloadingHistoryDaysDropsEverySeriesAndAsksAgain)
{
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    chart->SetDayCount(3);
    // Loading the contract and changing the day count may have dropped series already; only those
    // of the reload are to be compared.
    quotes->dropped.clear();
    const std::size_t before = subscriptions->Requests().size();
    chart->ReloadHistoryDays();
    std::vector<std::wstring> dropped;
    for (const Veko::DataKey& key : quotes->dropped) {
        EXPECT_EQ(key.Stock, rb);
        dropped.push_back(key.DataType + L" " + key.Date);
    }
    // The live series comes first and has no date; a history key for each day in the model
    // follows, in the model's order.
    std::vector<std::wstring> expected { chart->m_dataType + L" " };
    for (const auto& [date, day] : chart->m_coordinate->m_model.days)
        expected.push_back(platform::FormatW(L"HisTrend %04d%02d%02d", date.Year, date.Month, date.Day));
    EXPECT_EQ(dropped, expected);
    // The expected list is built from the model itself, so this keeps an almost empty model from
    // passing the comparison.
    EXPECT_GE(expected.size(), 3u);
    EXPECT_EQ(Offsets(L"20261230", before), (std::vector<int> { 2, 1 }));
}

TEST_F(TrendGraphTest, DayCountsStayWithinOneToTen)
{
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    // 25 is cut to the upper limit of ten.
    chart->SetDayCount(25);
    EXPECT_EQ(chart->m_shownDays.size(), 10u);
    // Brings the owner in line with the chart, as the keys step the count from both.
    owner.days = 10;
    // Key 40 is Down and adds an older day; 38 is Up and takes one away. At either limit the key
    // still counts as handled and returns 1, but no count changes.
    EXPECT_EQ(chart->OnKeyDown(40, 1, 0), 1);
    EXPECT_EQ(chart->m_shownDays.size(), 10u) << "Down at ten days";
    EXPECT_EQ(owner.days, 10);
    EXPECT_EQ(chart->OnKeyDown(38, 1, 0), 1);
    EXPECT_EQ(chart->m_shownDays.size(), 9u);
    EXPECT_EQ(owner.days, 9);
    chart->SetDayCount(1);
    owner.days = 1;
    EXPECT_EQ(chart->OnKeyDown(38, 1, 0), 1);
    EXPECT_EQ(chart->m_shownDays.size(), 1u) << "Up at one day";
    EXPECT_EQ(chart->OnKeyDown(40, 1, 0), 1);
    EXPECT_EQ(chart->m_shownDays.size(), 2u);
    EXPECT_EQ(owner.days, 2);

    // A calendar that has nothing before its first day adds nothing, twice or otherwise.
    time->workdays = { Today };
    // With a single trading day in the calendar there is nothing older to find, so five days asked
    // for give one, and the search must end by itself.
    chart->SetDayCount(5);
    EXPECT_EQ(chart->m_shownDays, std::vector<VirDate> { Today });
    // Without an owner only the shown days step.
    chart->SetOwner(nullptr);
    time->workdays = { Yesterday, Today };
    EXPECT_EQ(chart->OnKeyDown(40, 1, 0), 1);
    EXPECT_EQ(chart->m_shownDays.size(), 2u);
}

TEST_F(TrendGraphTest, HistoryModeIsAChosenDayOtherThanTheLatest)
{
    // Naming the latest day outright is the same as naming none: the live series is used and
    // history mode stays off.
    ASSERT_EQ(chart->ChangeStock(rb, Today), 1);
    EXPECT_FALSE(chart->m_historyMode);
    EXPECT_EQ(chart->m_dataType, L"Trend");
    Veko::DataKey trend;
    trend.Stock = rb;
    trend.DataType = L"Trend";
    EXPECT_TRUE(chart->m_subscriber->HasRequest(trend));

    ASSERT_EQ(chart->ChangeStock(rb, Yesterday), 1);
    EXPECT_TRUE(chart->m_historyMode);
    EXPECT_EQ(chart->m_dataType, L"HisTrend");
    EXPECT_EQ(chart->m_shownDays, std::vector<VirDate> { Yesterday });
    // Down on the day before the latest loads the latest and ends history mode.
    owner.days = 4;
    // From 29 December the next trading day is the latest one. The owner's count drops from 4 to 1
    // because the chart goes back to the live day alone.
    EXPECT_EQ(chart->OnKeyDown(40, 1, 0), 1);
    EXPECT_FALSE(chart->m_historyMode);
    EXPECT_EQ(chart->m_shownDays.back(), Today);
    EXPECT_EQ(owner.days, 1);

    // Up in history mode goes one day back and keeps the count.
    ASSERT_EQ(chart->ChangeStock(rb, Yesterday), 1);
    // Here Up moves the chosen day instead of shortening the list, as history mode shows a single
    // day.
    EXPECT_EQ(chart->OnKeyDown(38, 1, 0), 1);
    EXPECT_EQ(chart->m_chosenDate, VirDate(2026, 12, 28));
    EXPECT_TRUE(chart->m_historyMode);

    // Bad "Stock" or "Date": an unknown contract loads nothing, a bad date the current day.
    chart->ShowDate(Parsed(LR"({"Stock": "nonsense", "Date": {"Year": 2026}})"));
    EXPECT_EQ(chart->m_stock, rb);
    // The contract is readable this time, so the load goes ahead; a date that is not an object
    // counts as no date, which ends history mode.
    chart->ShowDate(Parsed(LR"({"Stock": ")" + rb.ToText() + LR"(", "Date": "yesterday"})"));
    EXPECT_FALSE(chart->m_historyMode);
}

TEST_F(TrendGraphTest, EscapeHidesTheCrosshairFirstThenCancelsThePendingOrder)
{
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    // Loading the contract has already told the order service about it, and that record would
    // spoil the check for emptiness below.
    order->params.clear();
    order->pending = true;
    chart->m_crossCursor.Show(true);
    // The first Escape (27) is used up by the crosshair, so nothing is cancelled yet although an
    // order is waiting.
    EXPECT_EQ(chart->OnKeyDown(27, 1, 0), 1);
    EXPECT_FALSE(chart->m_crossCursor.m_shown);
    EXPECT_TRUE(order->params.empty());
    EXPECT_TRUE(instructions->jsonCalls.empty());
    EXPECT_EQ(chart->OnKeyDown(27, 1, 0), 1);
    ASSERT_EQ(order->params.size(), 1u);
    // The cancel reaches two places: the order service has its eraser turned off, and the
    // instruction service is told to end the order line.
    EXPECT_FALSE(order->params[0][L"Eraser"].asBool());
    ASSERT_EQ(instructions->jsonCalls.size(), 1u);
    EXPECT_EQ(instructions->jsonCalls[0].first, L"EndDrawLineOrder");
    // Nothing left to cancel.
    order->pending = false;
    // A return of 0 leaves the key to others, as neither a crosshair nor an order needed it.
    EXPECT_EQ(chart->OnKeyDown(27, 1, 0), 0);
}

TEST_F(TrendGraphTest, EndSwitchesUnreportedHomeReported)
{
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    // The price and volume panes take two of the three views, which leaves one indicator pane.
    chart->SetViewCount(3);
    ASSERT_EQ(chart->m_subIndex->m_panes.size(), 1u);
    EXPECT_EQ(chart->OnKeyDown(36, 1, 0), 0) << "no pane selected";
    chart->SetSelectedPane(0);
    // With a pane selected, End (35) still returns 0 while Home (36) returns 1, so a caller cannot
    // tell from the result that End was meant for the chart.
    EXPECT_EQ(chart->OnKeyDown(35, 1, 0), 0);
    EXPECT_EQ(chart->OnKeyDown(36, 1, 0), 1);
    // Releasing an arrow key is handled too; 65, the letter A, is not.
    EXPECT_EQ(chart->OnKeyUp(38, 1, 0), 1);
    EXPECT_EQ(chart->OnKeyUp(65, 1, 0), 0);
}

TEST_F(TrendGraphTest, LinkageRecordCarriesTheSenderAndItsFlag)
{
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    std::vector<CursorLinkageRecord> records;
    // The message carries only the address of the record, so the spy copies it while the message
    // is being sent. The filter keeps other uses of the host message out.
    const int spy = hl::AddMessageSpy([&](const hl::SpyRecord& r) {
        if (r.message == CursorLinkageHostMsg && r.wParam == CursorLinkageMsg)
            records.push_back(*reinterpret_cast<const CursorLinkageRecord*>(r.lParam));
    });
    GetUIPropertyMgr()->settings.crossLinkage = false;
    chart->SendCursorRecord(false, 100, 100);
    EXPECT_TRUE(records.empty()) << "linkage off, not forced";
    // Forcing sends a record even with linkage off, but its set flag is 0, so the receiver sees
    // that there is no cursor to follow.
    chart->SendCursorRecord(true, 100, 100);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].set, 0) << "forced, linkage off";

    GetUIPropertyMgr()->settings.crossLinkage = true;
    chart->SendCursorRecord(false, 100, 100);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].sender, chart->GetElementId());
    EXPECT_EQ(records[1].set, 0) << "crosshair hidden";
    // A hidden crosshair also leaves the time empty, with year 0.
    EXPECT_EQ(records[1].cursorTime.Year, 0);

    chart->m_crossCursor.Show(true);
    // The axes are filled by hand, so the record's time and price can be checked without moving
    // the mouse.
    chart->m_timeAxis.SetDateTime(VirDate(2026, 12, 30, 9, 30, 0));
    chart->m_valueAxis.value = 3501;
    chart->SendCursorRecord(false, 100, 100);
    // At x 5 the point lies left of the plot. The record is still sent, but its price is replaced
    // by the outside marker instead of 3501.
    chart->SendCursorRecord(false, 5, 100);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[2].set, 1);
    EXPECT_DOUBLE_EQ(records[2].price, 3501);
    EXPECT_EQ(records[2].cursorTime.Minute, 30);
    EXPECT_DOUBLE_EQ(records[3].price, CursorPriceOutside) << "outside the plot";
    // The spy writes to a local list, so it is removed before that list goes away.
    hl::RemoveMessageSpy(spy);

    // In a multi-window container the record goes to the message agent's window with the
    // container's id.
    std::vector<std::pair<HWND, WPARAM>> multi;
    const int multiSpy = hl::AddMessageSpy([&](const hl::SpyRecord& r) {
        if (r.message == CursorLinkageMsg) multi.emplace_back(r.hwnd, r.wParam);
    });
    chart->SetMultiWindowKind(1);
    chart->SetContainerId(77);
    chart->SendCursorRecord(false, 100, 100);
    hl::RemoveMessageSpy(multiSpy);
    ASSERT_EQ(multi.size(), 1u);
    EXPECT_EQ(multi[0].first, GetWndMsgAgent()->GetCustomerWnd());
    // The first parameter now names the container, where the single window used it for the message
    // number.
    EXPECT_EQ(multi[0].second, 77u);
}

TEST_F(TrendGraphTest, DoubleClicksOnTheValueColumnsSwitchToTheKLine)
{
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    chartstest::HostWindow target;
    // The value columns have their places only after a paint; without it the clicks below would
    // hit nothing.
    chart->Paint(target.record.dc, nullptr);
    // On the chart 600 wide, x 580 falls in the right column and x 20 in the left one; either
    // sends the instruction once.
    EXPECT_EQ(chart->OnLButtonDblClk(0, POINT { 580, 100 }), 1);
    EXPECT_EQ(instructions->Named(L"CycleKLineTrend").size(), 1u);
    EXPECT_EQ(chart->OnLButtonDblClk(0, POINT { 20, 100 }), 1);
    EXPECT_EQ(instructions->Named(L"CycleKLineTrend").size(), 2u);
    EXPECT_EQ(chart->OnLButtonDblClk(0, POINT { 20, 395 }), 0) << "the corner below the value axis";
    EXPECT_EQ(instructions->Named(L"CycleKLineTrend").size(), 2u);
}

TEST_F(TrendGraphTest, PaintsTheDayOverTheFrameAndKeepsOlderDaysInTheirCaches)
{
    chartstest::HostWindow target;
    ASSERT_TRUE(chart->Paint(target.record.dc, nullptr)) << "no contract: background only";
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    ASSERT_TRUE(chart->Paint(target.record.dc, nullptr));
    EXPECT_EQ(chart->m_redrawFlags, 0) << "the frame was redrawn";
    // INT_MAX is the scale's value before a range has been worked out from prices.
    EXPECT_NE(chart->m_coordinate->m_model.scaleMin, INT_MAX);
    EXPECT_GT(chart->m_coordinate->m_model.FindDay(Today)->count, 0);
    // The vector takes the times and is thrown away at the end of the statement; only the number
    // returned matters.
    EXPECT_GT(chart->m_subIndex->m_lib.GetTimeAxis(*std::make_unique<std::vector<VirDate>>()), 0)
        << "the panes' library got the minutes";

    quotes->Series(quotes->TrendKey(rb, L"20261229"), Minutes(Yesterday, 9, 0, 30, 3480, 1));
    chart->SetDayCount(2);
    EXPECT_EQ(chart->m_coordinate->m_model.FindDay(Yesterday)->count, 30) << "the older day's minutes";
    ASSERT_TRUE(chart->m_priceCacheDC);
    // With two days shown the older one fills the left part of the chart, which ends at 240; only
    // that part belongs in the cache.
    EXPECT_EQ(chart->m_priceHistoryPart.right, 240);
    chart->Paint(target.record.dc, nullptr);
    // A second paint finds the older day unchanged and leaves its pictures valid.
    EXPECT_TRUE(chart->m_historyCachesValid);
}

}  // namespace trend_graph_test

namespace trend_graph_test {

TEST_F(TrendGraphTest, OlderDaysCacheDrawsOverlaysInTheirPaletteAndAOnePointStick)
{
    constexpr COLORREF Seventh = RGB(1, 200, 3);
    world.Color(L"K线线条颜色7", Seventh);
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    chart->SetDayCount(2);
    TrendChartModel& model = chart->m_coordinate->m_model;
    // Adds rb271 to rb276 in turn, so rb276 is the sixth and the palette position can be checked.
    for (int k = 1; k <= 6; ++k) ASSERT_TRUE(model.AddOverlay(STKPTR(2000, L"rb27" + std::to_wstring(k))));
    TrendDay& older = *model.FindDay(Yesterday);
    TrendOverlaySeries& sixth = *older.overlays.at(STKPTR(2000, L"rb276"));
    auto at = [](int x, int y) {
        TrendScreenPoint point;
        point.x = x;
        point.y = y;
        return point;
    };
    // Screen points set by hand: a level line from x 20 to x 60 at y 80, so the pixel at 40, 80
    // lies on it away from both ends. The count has to agree with the number of points.
    sixth.screenPoints = { at(20, 80), at(60, 80) };
    sixth.screenCount = 2;
    // A single point has no neighbour to draw towards and should leave exactly one pixel.
    older.leadingPoints = { at(100, 50) };
    // Called directly, so that it draws from the points written above.
    chart->PaintHistoryPrices();
    HDC cache = chart->m_priceCacheDC;
    ASSERT_TRUE(cache);
    // Overlays start at the second palette colour: number k takes colour k + 1, so the sixth takes
    // the seventh.
    EXPECT_EQ(GetPixel(cache, 40, 80), Seventh) << "the sixth overlay in the seventh palette colour";
    int stickPixels = 0;
    // The whole cached part is searched, so a stick drawn longer or in another place fails as
    // well.
    for (int y = 0; y < chart->m_priceHistoryPart.bottom; ++y)
        for (int x = 0; x < chart->m_priceHistoryPart.right; ++x) stickPixels += GetPixel(cache, x, y) == RGB(255, 20, 120);
    EXPECT_EQ(stickPixels, 1);
    EXPECT_EQ(GetPixel(cache, 100, 50), RGB(255, 20, 120));
    world.stage.theme->items[L"Color"].erase(L"K线线条颜色7");
}

TEST_F(TrendGraphTest, LeftAndRightStepTheCrosshairFromPointToPoint)
{
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    chartstest::HostWindow target;
    // The key steps between points on the screen, and those are worked out during a paint.
    chart->Paint(target.record.dc, nullptr);
    // The starting minute is set by hand, together with its day, in place of a mouse move. From
    // 9:30, Right (39) leads to 9:31 and two Lefts (37) to 9:29.
    chart->m_cursorTime = VirDate(2026, 12, 30, 9, 30, 0);
    chart->m_coordinate->m_model.cursorDate = Today;
    EXPECT_EQ(chart->OnKeyDown(39, 1, 0), 1);
    EXPECT_TRUE(chart->m_crossCursor.m_shown);
    EXPECT_EQ(chart->m_cursorTime.Minute, 31);
    EXPECT_EQ(chart->m_timeAxis.DateTime().Minute, 31);
    POINT cursor {};
    GetCursorPos(&cursor);
    // The mouse pointer is moved along with the crosshair. The cross point counts from the
    // window's corner and the pointer from the screen's, hence the conversion.
    POINT expected = chart->m_crossPoint;
    ClientToScreen(host.hwnd, &expected);
    EXPECT_EQ(cursor.x, expected.x);
    EXPECT_EQ(cursor.y, expected.y);
    EXPECT_EQ(chart->OnKeyDown(37, 1, 0), 1);
    EXPECT_EQ(chart->OnKeyDown(37, 1, 0), 1);
    EXPECT_EQ(chart->m_cursorTime.Minute, 29);
    EXPECT_GT(chart->m_crossPoint.x, chart->m_coordinate->GetPlotRect().left);
}

TEST_F(TrendGraphTest, DoubleClickActionsInThePlot)
{
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    // While this option is on, a double click in the plot shows the crosshair, so it has to be off
    // for the three actions to be reached.
    GetUIPropertyMgr()->settings.doubleClickCross = false;
    chartstest::HostWindow target;
    chart->Paint(target.record.dc, nullptr);
    {
        // Lives only in this block, so the messages of the later actions are not recorded.
        hl::MessageRecorder recorder;
        chart->SetDoubleClickAction(0);
        EXPECT_EQ(chart->OnLButtonDblClk(0, POINT { 300, 100 }), 1);
        EXPECT_EQ(recorder.MessagesFor({ host.hwnd }), (std::vector<UINT> { 30112, 30111 }));
    }
    chart->SetDoubleClickAction(1);
    chart->OnLButtonDblClk(0, POINT { 300, 100 });
    EXPECT_EQ(instructions->Named(L"UndoCW").size(), 1u);
    chart->SetDoubleClickAction(2);
    chart->OnLButtonDblClk(0, POINT { 300, 100 });
    const auto changes = instructions->Named(L"ChangeCurCW");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].params.at(L"NewType"), L"VekoTrend");
    EXPECT_EQ(changes[0].params.at(L"DBOP"), L"DBOP_ESC");
    EXPECT_EQ(changes[0].params.count(L"ShowQList"), 0u);

    // With the option, a double click in the plot shows the crosshair following the mouse.
    GetUIPropertyMgr()->settings.doubleClickCross = true;
    // Mode 0 is set first so that the change to 1 can only come from the double click.
    chart->m_crossCursor.m_mode = 0;
    EXPECT_EQ(chart->OnLButtonDblClk(0, POINT { 300, 100 }), 1);
    EXPECT_TRUE(chart->m_crossCursor.m_shown);
    EXPECT_EQ(chart->m_crossCursor.m_mode, 1);
    EXPECT_EQ(chart->m_timeAxis.followMode, 1);
    EXPECT_EQ(instructions->Named(L"UndoCW").size(), 1u);
    GetUIPropertyMgr()->settings.doubleClickCross = false;
}

TEST_F(TrendGraphTest, DoubleClickInAnIndicatorPaneTogglesItsMaximisation)
{
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    chart->SetViewCount(4);
    chartstest::HostWindow target;
    chart->Paint(target.record.dc, nullptr);
    ASSERT_EQ(chart->m_subIndex->m_panes.size(), 2u);
    const RECT pane = chart->m_subIndex->m_panes[1]->m_wholeRect;
    ASSERT_GT(pane.bottom, pane.top);
    // The middle of the second pane, 5 lower. The same point is used for both clicks, so it has to
    // be inside the pane in its normal and in its maximised place.
    const POINT inside { 300, (pane.top + pane.bottom) / 2 + 5 };
    // The result is 0 although the pane was maximised, so the effect is read from the index: 1 is
    // the second pane and -1 means none.
    EXPECT_EQ(chart->OnLButtonDblClk(0, inside), 0);
    EXPECT_EQ(chart->m_maximisedPane, 1);
    EXPECT_EQ(chart->OnLButtonDblClk(0, inside), 0);
    EXPECT_EQ(chart->m_maximisedPane, -1);
}

TEST_F(TrendGraphTest, CursorTimesBecomeTradingDates)
{
    VirDate night(2026, 12, 29, 21, 30, 0);
    // The conversion needs the contract's trading periods, which come with its item data, so it
    // returns 0 before the first ChangeStock.
    EXPECT_EQ(chart->ToTradingDate(rb, night), 0) << "no item data yet";
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    time->crosses = false;
    VirDate day(2026, 12, 30, 9, 30, 0);
    EXPECT_EQ(chart->ToTradingDate(rb, day), 1);
    // A time outside the night session is converted to itself and still counts as a success.
    EXPECT_EQ(day, VirDate(2026, 12, 30, 9, 30, 0));
    time->crosses = true;
    // 21:30 on the 29th becomes the 30th, since the time service now says that the session crosses
    // midnight.
    EXPECT_EQ(chart->ToTradingDate(rb, night), 1);
    EXPECT_EQ(night.Day, 30) << "the night belongs to the next trading day";
    // A contract without trading periods keeps its date.
    quotes->groups[{ 2000, quotes->items[rb].GroupID }] = Veko::MarketGroup {};
    VirDate kept(2026, 12, 29, 21, 30, 0);
    EXPECT_EQ(chart->ToTradingDate(rb, kept), 0);
    EXPECT_EQ(kept.Hour, 21);
}

}  // namespace trend_graph_test

namespace trend_graph_test {

TEST_F(TrendGraphTest, TheGuideLineInvertsAndIsTakenOffAgain)
{
    chartstest::HostWindow target;
    HDC dc = target.record.dc;
    // One plain colour over the whole area lets row find the line as the pixels that differ from
    // it.
    const RECT all { 0, 0, 400, 300 };
    HBRUSH fill = CreateSolidBrush(RGB(10, 200, 30));
    FillRect(dc, &all, fill);
    DeleteObject(fill);
    auto row = [&](int y) {
        int changed = 0;
        for (int x = 0; x < 400; ++x) changed += GetPixel(dc, x, y) != RGB(10, 200, 30);
        return changed;
    };
    chart->m_guideLine = true;
    // Inverting a row a second time restores it. Each call first inverts the row drawn last and
    // then the new one, so the background need not be saved.
    chart->DrawGuideLine(dc, 50);
    EXPECT_GT(row(50), 300);
    chart->DrawGuideLine(dc, 80);
    EXPECT_EQ(row(50), 0) << "the old line is taken off";
    EXPECT_GT(row(80), 300);
    chart->m_guideLine = false;
    // The height of 120 is not used: with the flag cleared the call only takes off the line at 80.
    chart->DrawGuideLine(dc, 120);
    EXPECT_EQ(row(80), 0);
    EXPECT_EQ(row(120), 0) << "with the flag cleared nothing new";
}

TEST_F(TrendGraphTest, ANarrowChartRecordsAPercentLabelWidthOfTwo)
{
    for (const auto& [width, narrow] : { std::pair { 600, false }, std::pair { 100, true } }) {
        DestroyChart();
        chart = std::make_unique<CTrendGraph>(&element);
        chart->SetOwner(&owner);
        // The width is set before Initialize because the labels are measured there, and the
        // percent label depends on the room the chart has.
        chart->SetPos(0, 0, width, 300);
        chart->Initialize();
        EXPECT_GT(chart->m_timeLabelSize.cx, 10) << width;
        if (narrow)
            EXPECT_EQ(chart->m_percentLabelSize.cx, 2);
        else
            EXPECT_GT(chart->m_percentLabelSize.cx, 20);
    }
}

TEST_F(TrendGraphTest, UnitConversionNeedsAConvertibleProduct)
{
    // Set by hand as if the user had asked for it; ChangeStock checks the wish against the product
    // and takes it back.
    chart->m_unitConversion = true;
    // A group flag of 130 passes the check of the kind, so it is the missing entry for rb that
    // refuses the conversion here.
    quotes->groups[{ 2000, quotes->items[rb].GroupID }].Flag = 130;
    quotes->items[rb].Deci = 2;
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    EXPECT_FALSE(chart->m_unitConversion) << "no conversion entry for rb";
    EXPECT_EQ(chart->m_priceDecimals, 2);
    // A factor of 1 leaves the prices as they are.
    EXPECT_DOUBLE_EQ(chart->m_coordinate->m_unitFactor, 1.0);
    // Another group kind never converts.
    chart->m_unitConversion = true;
    quotes->groups[{ 2000, quotes->items[rb].GroupID }].Flag = 100;
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    EXPECT_FALSE(chart->m_unitConversion);
}

}  // namespace trend_graph_test

namespace trend_graph_test {

TEST_F(TrendGraphTest, ANewContractTellsTheDrawLineOrderAndAMissingOneChangesNothing)
{
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    // The first load is a change from no contract, so the order service is told once.
    ASSERT_EQ(order->params.size(), 1u);
    EXPECT_EQ(order->params[0][L"STK"], rb.ToJson());
    // The same contract, its code in other case: only the days are loaded again.
    ASSERT_EQ(chart->ChangeStock(STKPTR(2000, L"RB2705"), VirDate()), 1);
    EXPECT_EQ(order->params.size(), 1u);
    EXPECT_EQ(chart->m_stock, rb);
    // Unknown to the quote data: 0, the item data dropped, the contract kept.
    EXPECT_EQ(chart->ChangeStock(STKPTR(2000, L"zz9999"), VirDate()), 0);
    EXPECT_EQ(chart->ChangeStock(STKPTR(7777, L"rb2705"), VirDate()), 0);
    EXPECT_EQ(chart->m_stock, rb);
    // The contract's name is kept but its data is gone, so the paint below has no prices to draw
    // and still succeeds.
    EXPECT_FALSE(chart->m_itemData);
    chartstest::HostWindow target;
    EXPECT_TRUE(chart->Paint(target.record.dc, nullptr)) << "background only";
}

}  // namespace trend_graph_test

namespace trend_graph_test {

TEST_F(TrendGraphTest, DayStepsWaitForAPaintThatHoldsTheQueue)
{
    SetDataQueueControl(true);
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    chart->SetDayCount(3);
    MyQuoteSubscriber& subscriber = *chart->m_subscriber;
    // Holds the queue as a load waiting for its paint would, so the day steps are counted instead
    // of carried out.
    subscriber.SetBusy(true);
    chart->ShowFewerDays();
    chart->ShowFewerDays();
    // Kind 1 counts the waiting Ups. Three days stay on screen until a paint takes the steps over.
    EXPECT_EQ(subscriber.GetPending(1), 2);
    chart->ShowMoreDays();
    EXPECT_EQ(subscriber.GetPending(1), 1) << "a Down takes back an Up";
    EXPECT_EQ(chart->m_shownDays.size(), 3u);
    // One Up is left, so the first of these takes it back and the second finds none. The second is
    // not kept as a wish for more days either.
    chart->ShowMoreDays();
    chart->ShowMoreDays();
    EXPECT_EQ(subscriber.GetPending(1), 0) << "never below nothing";
    EXPECT_EQ(chart->m_shownDays.size(), 3u);
    // The paint that releases the queue applies a waiting Up.
    subscriber.AddPending(1);
    chartstest::HostWindow target;
    // The release of the queue turns the waiting Up into one day fewer, from three to two, and
    // sets the count back to nothing.
    chart->Paint(target.record.dc, nullptr);
    EXPECT_EQ(chart->m_shownDays.size(), 2u);
    EXPECT_EQ(subscriber.GetPending(1), 0);
    EXPECT_FALSE(subscriber.IsBusy());
}

TEST_F(TrendGraphTest, ALiveMinuteInsideTheRangeKeepsTheOlderDaysPictures)
{
    quotes->Series(quotes->TrendKey(rb, L"20261229"), Minutes(Yesterday, 9, 0, 30, 3480, 1));
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    chart->SetDayCount(2);
    chartstest::HostWindow target;
    chart->Paint(target.record.dc, nullptr);
    ASSERT_TRUE(chart->m_historyCachesValid);
    std::vector<TrendPoint> today = Minutes(Today, 9, 0, 61, 3490, 1);
    // The new minute, 10:00, is given the reference price so that it stays inside the range
    // already drawn; its own price might have widened it.
    today.back().Close = today.back().Average = 3500;
    quotes->Series(quotes->TrendKey(rb), today);
    // Reads the series again; the fake only stores it and tells the chart nothing.
    chart->RefreshReference();
    EXPECT_EQ(chart->m_coordinate->m_model.FindDay(Today)->count, 61);
    EXPECT_TRUE(chart->m_historyCachesValid) << "inside the range";
    // 3900 is far above the range. The older day's picture was drawn to the old scale and no
    // longer fits beside today's, so it has to be drawn again.
    today.push_back(chartstest::TrendMinute(VirDate(2026, 12, 30, 10, 1, 0), 3900, 10, 0, 3900));
    quotes->Series(quotes->TrendKey(rb), today);
    chart->RefreshReference();
    EXPECT_FALSE(chart->m_historyCachesValid) << "a new scale";
}

}  // namespace trend_graph_test

namespace trend_graph_test {

TEST_F(TrendGraphTest, TheChartRegistersItsNotificationsOnceAndDropsThemWhenDestroyed)
{
    // A set drops repeated numbers, so it shows which notifications were asked for but not how
    // often. The check that each is asked for once compares the number of calls before and after a
    // second Initialize.
    auto count = [&](const char* operation) {
        std::set<std::uint32_t> ids;
        const auto& calls = world.stage.centre->calls;
        for (std::size_t i = callsBeforeChart; i < calls.size(); ++i)
            if (calls[i].operation == operation) ids.insert(calls[i].msgId);
        return ids;
    };
    const std::set<std::uint32_t> wanted { 10000874, 10000879, 58007160, 10000880, 58007159, 10000304,
                                           10000303, 10000311, 10000103, 10000859, 10000802 };
    EXPECT_EQ(count("Register"), wanted);
    const std::size_t calls = world.stage.centre->calls.size();
    chart->Initialize();
    EXPECT_EQ(world.stage.centre->calls.size(), calls) << "once";
    DestroyChart();
    // Each one registered is also given up; one left behind would be sent to a chart that no
    // longer exists.
    EXPECT_EQ(count("Unregister"), wanted);
}

}  // namespace trend_graph_test
