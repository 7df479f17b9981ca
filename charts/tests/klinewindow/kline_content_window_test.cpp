// The K-line content window around a real chart: the page's parameters, the named and function
// commands, the subscription the chart asks for, the texts it takes out of the string table, and
// what is left once the window is destroyed.
#include <gtest/gtest.h>

#include "IntakeKit.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/kline/KLineContentWindow.h"
#include "charts/kline/KLineDataLoading.h"
#include "charts/kline/KLineGraphLayer.h"
#include "charts/kline/KLineSubscriberI.h"
#include "charts/layers/DataLib.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/component/UIPropertyMgr.h"
#include "platform/headless.h"
#include "testing/RecordingContentWindow.h"
#include "platform/codec.h"
#include "sdk/json/json_helpers.h"
#include "sdk/window/QuoteSubscriber.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_content_window_test {

using intaketest::Handle;
using intaketest::KeyOf;
using Veko::STKPTR;

// The same instrument as the text (2000,rb2705) that the tests send through the page's commands.
const STKPTR Rb(2000, L"rb2705");

class KLineContentWindowTest : public testing::Test {
protected:
    KLineContentWindowTest() { GetWndMsgAgent(); }
    ~KLineContentWindowTest() override
    {
        // Several tests have already called PreDestroy themselves, so the window has to stand a
        // second call.
        if (window) window->PreDestroy({});
    }
    // Replaces the handle without ending the window it held, so a test that makes a second window
    // calls PreDestroy on the first. The returned reference is good only until the next Make.
    CWKLineSingle& Make(Veko::Interface::ContentWindowParams params = {})
    {
        window = Handle<CWKLineSingle>(new CWKLineSingle(params, L"KLineChart"));
        return *window;
    }
    // The chart started as the page starts it, showing rb2705 on `cycle`.
    CKLineWindowSingleGraph& Started(const wchar_t* cycle)
    {
        CKLineWindowSingleGraph& chart = *Make().m_chart;
        // The cycle is set before Initialize and the instrument is chosen after it, through Do,
        // the way a page command arrives. The data key the tests check is built from both.
        chart.m_cycle = cycle;
        chart.Initialize();
        Json::Value input(Json::objectValue);
        input[L"Function"] = L"ChangeStock";
        input[L"Stock"] = L"(2000,rb2705)";
        window->Do(input);
        return chart;
    }
    std::set<Veko::DataKey> Requests()
    {
        // A chart without a subscriber of this class gives an empty set. The chart itself must
        // still exist, so this cannot be called after PreDestroy.
        auto* subscriber = dynamic_cast<Veko::Kernel::QuoteSubscriber*>(window->m_chart->m_subscriber.get());
        return subscriber ? subscriber->GetRequests() : std::set<Veko::DataKey>();
    }
    // How often the chart's own subscriber is subscribed. The graphs' indicator calculations
    // subscribe a receiver each, which asks for nothing until a formula reads another series.
    std::size_t ChartSubscriptions()
    {
        const auto* own = dynamic_cast<Veko::Kernel::QuoteSubscriber*>(window->m_chart->m_subscriber.get());
        std::size_t count = 0;
        for (const auto& subscriber : stage.service->Subscribers()) {
            // The service lists interface pointers, so the chart's subscriber is converted to the
            // interface before the addresses are compared. Any other entry must want neither
            // series nor instruments.
            if (subscriber.get() == static_cast<const Veko::Interface::QuoteSubscriberI*>(own)) ++count;
            else EXPECT_TRUE(subscriber->GetRequests().empty() && subscriber->GetStocks().empty())
                << "a calculation's receiver asks for nothing yet";
        }
        return count;
    }

    // Declared before the window, so it is destroyed after it: the window's handle is released
    // while the services are still there.
    intaketest::IntakeStage stage;
    Handle<CWKLineSingle> window;
};

TEST_F(KLineContentWindowTest, ThePagesParametersSetTheChartUp)
{
    CKLineWindowSingleGraph* chart = Make({ { L"Simple", L"" } }).m_chart;
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->m_functionBarType, 3);
    EXPECT_EQ(chart->m_viewCount, 2);
    EXPECT_FALSE(chart->m_showQuoteList);
    // The command's answer may be empty, so its presence is asserted before the next line reads
    // the value. Windows made without Simple give no answer at all, as the loop below checks.
    ASSERT_TRUE(window->DoCommand(L"EnableNextStock", {}));
    EXPECT_EQ(*window->DoCommand(L"EnableNextStock", {}), L"Disable");
    EXPECT_EQ(window->GetType(), L"KLineChart");

    struct Case {
        Veko::Interface::ContentWindowParams params;
        int dblClickOp;
        bool quoteList;
        int wndType;
    };
    // The second row shows the window type winning over DBOP: the double-click value is 2, not 1.
    // The fourth shows that type names are case-sensitive, since multistock leaves the type at 0.
    // The PageHwnd row has to stay last, because the parent check after the loop reads the window
    // that row leaves behind.
    const Case cases[] = {
        { { { L"DBOP", L"DBOP_ESC" } }, 1, true, 0 },
        { { { L"DBOP", L"DBOP_ESC" }, { L"WndType", L"MultiStock" } }, 2, false, 2 },
        { { { L"WndType", L"MultiCycle" } }, 2, false, 1 },
        { { { L"ShowQList", L"false" }, { L"WndType", L"multistock" } }, 0, false, 0 },
        { { { L"PageHwnd", L"abc" } }, 0, true, 0 },
    };
    for (const Case& c : cases) {
        // Ends the window of the row before, or the Simple one on the first round, before Make
        // drops its handle.
        window->PreDestroy({});
        chart = Make(c.params).m_chart;
        EXPECT_EQ(chart->m_dblClickOp, c.dblClickOp) << c.params.size();
        EXPECT_EQ(chart->m_showQuoteList, c.quoteList) << c.params.size();
        EXPECT_EQ(chart->m_wndType, c.wndType) << c.params.size();
        EXPECT_FALSE(window->DoCommand(L"EnableNextStock", {}));
    }
    EXPECT_EQ(window->GetParent(0), HWND()) << "no page window for a text that is no number";
}

// The combined window moves its chart into place before it parents it, and moves it to the same
// place again afterwards: the panes the set-up makes still get their places.
TEST_F(KLineContentWindowTest, AChartPlacedBeforeItIsSetUpLaysItsPanesOut)
{
    CWKLineSingle& cell = Make();
    CKLineWindowSingleGraph& chart = *cell.m_chart;
    cell.Move(239, 2, 1056, 808);
    // The first Move must not create panes; they are there only after SetParent.
    ASSERT_TRUE(chart.m_graphs.empty());
    cell.SetParent(HWND());
    // The numbers equal those of the first call, so a shortcut in Move for an unchanged rectangle
    // must not leave the new panes without a place.
    cell.Move(239, 2, 1056, 808);
    ASSERT_GE(chart.m_graphs.size(), 2u);
    // Carries the lower edge of the pane before. Panes may touch, as the comparison allows
    // equality, but may not overlap, and the last one has to end within the 808 given to Move.
    int bottom = 0;
    for (std::size_t i = 0; i < chart.m_graphs.size(); ++i) {
        const RECT r = chart.m_graphs[i]->GetRect();
        EXPECT_GT(r.right - r.left, 0) << "pane " << i;
        EXPECT_GT(r.bottom - r.top, 0) << "pane " << i;
        EXPECT_GE(r.top, bottom) << "pane " << i << " below the one above";
        bottom = r.bottom;
    }
    EXPECT_LE(bottom, 808);
    EXPECT_GT(chart.m_view.m_barSlots, 0);
}

TEST_F(KLineContentWindowTest, ADayCycleWantsItsKeyAloneAnIntradayOneAlsoThePartTicks)
{
    CKLineWindowSingleGraph& day = Started(L"KLine_Day");
    EXPECT_EQ(day.m_dataKey, KeyOf(Rb, L"KLine_Day"));
    EXPECT_EQ(Requests(), (std::set<Veko::DataKey> { KeyOf(Rb, L"KLine_Day") }));
    EXPECT_GE(stage.service->Refreshes(), 1);
    EXPECT_EQ(ChartSubscriptions(), 1u) << "subscribed once";
    // With three indicator calculations, for example, the service holds four subscribers. The
    // number is taken from the data library, so the test does not depend on which indicators the
    // defaults choose.
    EXPECT_EQ(stage.service->Subscribers().size(), 1 + day.m_dataLib->GetCurrentItems().size())
        << "the chart and one receiver per indicator calculation";

    window->PreDestroy({});
    Started(L"KLine_Min");
    // The part ticks come in addition to the cycle's own key; the day chart above must not ask for
    // them.
    EXPECT_EQ(Requests(), (std::set<Veko::DataKey> { KeyOf(Rb, L"KLine_Min"), KeyOf(Rb, L"PartTick") }));

    // Hidden, it receives nothing; shown again, it subscribes the same requests.
    window->DoCommand(L"UpdateState", { { L"State", L"Hidden" } });
    // Only the chart's own subscriber is counted here, so this says nothing about the receivers of
    // the calculations.
    EXPECT_EQ(ChartSubscriptions(), 0u);
    window->DoCommand(L"UpdateState", { { L"State", L"Active" } });
    EXPECT_EQ(ChartSubscriptions(), 1u);
    EXPECT_EQ(Requests().size(), 2u);
}

TEST_F(KLineContentWindowTest, AnInstrumentTextThatIsNoInstrumentChangesNothing)
{
    CKLineWindowSingleGraph& chart = Started(L"KLine_Day");
    // In turn: no comma, an empty code after the market, no brackets and one field too many, a
    // number instead of text, and null.
    const Json::Value bad[] = { Json::Value(L"(abc)"), Json::Value(L"(1,)"), Json::Value(L"1,2,3"), Json::Value(12),
                                Json::Value() };
    for (const Json::Value& stock : bad) {
        Json::Value input(Json::objectValue);
        input[L"Function"] = L"ChangeStock";
        input[L"Stock"] = stock;
        EXPECT_TRUE(window->Do(input).isNull());
        // The chart has to keep the key that Started gave it. Each bad input follows the one
        // before on the same chart, so one that changed something would also fail the later
        // rounds.
        EXPECT_EQ(chart.m_dataKey, KeyOf(Rb, L"KLine_Day")) << platform::WideToUtf8(JsonValueToString(stock));
        EXPECT_EQ(Requests(), (std::set<Veko::DataKey> { KeyOf(Rb, L"KLine_Day") }));
    }
}

TEST_F(KLineContentWindowTest, EverySeriesTextLeavesTheStringTableWhateverItHolds)
{
    CKLineWindowSingleGraph& chart = Started(L"KLine_Day");
    const std::int32_t probe = stage.container->AddString(L"probe");
    stage.container->RemoveString(probe);
    struct Case {
        std::wstring text;
        int result;
    };
    const Case cases[] = {
        { L"no key", 1 },
        { L"(2000,rb2705)", 1 },  // a record's instrument
        { KeyOf(Rb, L"KLine_Min").ToText(), 0 },
        { KeyOf(Rb, L"PartTick").ToText(), 0 },
    };
    for (const Case& c : cases) {
        // The message carries only the id of a text in the container's table. Whoever receives it
        // has to remove the text on every path, including the early exits for a text it cannot
        // use; otherwise the table grows with each message.
        const std::int32_t id = stage.container->AddString(c.text);
        // The result is 1 for a text that is no series key, a record's instrument included, and 0
        // for a key. The keys used here are not the day chart's own, and their texts must go as
        // well.
        EXPECT_EQ(chart.OnSeriesDataMsg(0, id), c.result) << platform::WideToUtf8(c.text);
        EXPECT_TRUE(stage.container->GetString(id).empty()) << platform::WideToUtf8(c.text);
        // Through the window the element's answer is 1 whatever the operation said.
        const std::int32_t again = stage.container->AddString(c.text);
        EXPECT_EQ(window->OnMsg(1026, 0, again), 1) << platform::WideToUtf8(c.text);
        EXPECT_TRUE(stage.container->GetString(again).empty()) << platform::WideToUtf8(c.text);
    }
    EXPECT_EQ(chart.m_view.m_totalBars, 0) << "nothing was loaded";

    // Once the chart is gone its window still frees what arrives for it.
    window->PreDestroy({});
    // For each of these messages lParam is a string id. With no chart to pass it to, the window
    // answers 0 instead of 1 but still has to remove the text.
    for (const UINT message : { 1025u, 1026u, 1036u, 10037u, 10038u, 10039u }) {
        const std::int32_t id = stage.container->AddString(L"late");
        EXPECT_EQ(window->OnMsg(message, 0, id), 0);
        EXPECT_TRUE(stage.container->GetString(id).empty()) << message;
    }
    // Here wParam is a heap string, not a table id, and its ownership passes with the message. The
    // test therefore does not delete it.
    window->OnMsg(1029, reinterpret_cast<WPARAM>(new std::wstring(L"late")), 0);
}

TEST_F(KLineContentWindowTest, AfterPreDestroyEveryCommandAnswersNothing)
{
    Started(L"KLine_Day");
    window->PreDestroy({});
    EXPECT_EQ(window->m_chart, nullptr);
    EXPECT_TRUE(stage.service->Subscribers().empty());
    // The parameters are usable ones, so it is the absent chart and not bad input that leaves the
    // answers empty.
    for (const wchar_t* command : { L"EnableNextStock", L"NewParam", L"SaveParam", L"UpdateState", L"TabChange", L"UIEvent" })
        EXPECT_FALSE(window->DoCommand(command, { { L"State", L"Active" }, { L"Data", L"(2000,rb2705)" } }));
    Json::Value input(Json::objectValue);
    input[L"Function"] = L"ChangeStock";
    input[L"Stock"] = L"(2000,rb2705)";
    EXPECT_TRUE(window->Do(input).isNull());
    EXPECT_EQ(window->GetHandle(), HWND());
    const RECT empty = window->GetRect();
    EXPECT_EQ(empty.right - empty.left, 0);
    // These three calls have no result to check. They must simply return although m_chart is null.
    window->Redraw();
    window->Show(true);
    window->Move(0, 0, 10, 10);
}

TEST_F(KLineContentWindowTest, SecondBarsAskForTwiceTheSlotsAndAtLeastThreeHundred)
{
    CKLineWindowSingleGraph& chart = Started(L"KLine_5Second");
    // With 320 slots the count is 640, twice the slots. With 100 twice the slots would be 200, so
    // the minimum of 300 applies.
    for (const int slots : { 320, 100 }) {
        chart.m_view.m_barSlots = slots;
        const std::size_t before = stage.service->Requests().size();
        chart.RequestHistory();
        const auto requests = stage.service->Requests();
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().request, KeyOf(Rb, L"KLine_5Second"));
        EXPECT_EQ(requests.back().options[L"Count"].asInt(), std::max(300, 2 * slots));
    }
    // Zooming out asks for more only while every bar is shown.
    struct Zoom {
        int slots;
        int firstBar;
        std::size_t requests;
    };
    // The view is told it has 300 bars. In the first case 320 slots from bar 0 show them all, so
    // one request goes out. In the second, 200 slots from bar 100 show bars 100 to 299 and leave
    // earlier ones to scroll to, so none does.
    for (const Zoom zoom : { Zoom { 320, 0, 1 }, Zoom { 200, 100, 0 } }) {
        chart.m_view.m_totalBars = 300;
        chart.m_view.m_barSlots = zoom.slots;
        chart.m_view.m_firstBar = zoom.firstBar;
        const std::size_t before = stage.service->Requests().size();
        chart.m_view.ZoomOut(false);
        const auto requests = stage.service->Requests();
        ASSERT_EQ(requests.size(), before + zoom.requests) << zoom.slots << " slots";
        // Twice the 320 slots, by the same rule as in the direct requests above.
        if (zoom.requests) { EXPECT_EQ(requests.back().options[L"Count"].asInt(), 640); }
    }
    EXPECT_TRUE(IsIntradayCycle(L"KLine_5Second"));
    // The name has to match a known cycle; ending in Second is not enough.
    EXPECT_FALSE(IsIntradayCycle(L"KLine_10Second"));
    EXPECT_FALSE(IsIntradayCycle(L"KLine_Day"));
}

TEST_F(KLineContentWindowTest, SeriesDuringAPaintAreFlushedOnceTwoTicksLater)
{
    CKLineWindowSingleGraph& chart = Started(L"KLine_Day");
    // After the start: the process's first UI property manager may be made by it, and a new
    // manager starts with its defaults, the control off.
    SetDataQueueControl(true);
    chart.SetPos(0, 0, 400, 300);
    const Handle<chartstest::RecordingContentWindow> recorder(new chartstest::RecordingContentWindow);
    // From here on the chart's messages go to the recorder, which keeps them instead of acting on
    // them.
    chart.m_contentWindow = Handle<Veko::Interface::ContentWindowI>(recorder.get());
    const std::int32_t probe = stage.container->AddString(L"probe");
    // Posted messages reach the recorder only when the queue runs, so it is emptied first. The
    // count covers all calls since the recorder was made and is never reset, which is why an
    // unchanged 1 further down means that nothing new came.
    const auto messages = [&](UINT message) {
        platform::headless::PumpUntilIdle();
        int n = 0;
        for (const chartstest::ContentWindowCall& call : recorder->Calls()) n += call.message == message;
        return n;
    };

    // Stands for a paint in progress: while the subscriber is busy and the queue control is on, a
    // series that arrives is counted and not posted.
    chart.m_subscriber->SetBusy(true);
    for (int i = 0; i < 10; ++i) stage.service->PushSeries(KeyOf(Rb, L"KLine_Day"));
    EXPECT_EQ(messages(1026), 0);
    // Ids are handed out in sequence, so getting the number right after the first probe shows that
    // none of the ten pushes put a text in the table.
    EXPECT_EQ(stage.container->AddString(L"probe"), probe + 1) << "no text stored";
    EXPECT_EQ(chart.m_subscriber->GetPending(2), 10);
    // The first tick only waits. The second sends a single 10060 for all ten series, ends the busy
    // state and sets the count back to 0, so the two ticks after that find nothing to send.
    chart.OnTimer(KLinePollTimer);
    EXPECT_EQ(messages(10060), 0) << "one tick";
    chart.OnTimer(KLinePollTimer);
    EXPECT_EQ(messages(10060), 1) << "two ticks";
    EXPECT_FALSE(chart.m_subscriber->IsBusy());
    EXPECT_EQ(chart.m_subscriber->GetPending(2), 0);
    chart.OnTimer(KLinePollTimer);
    chart.OnTimer(KLinePollTimer);
    EXPECT_EQ(messages(10060), 1) << "nothing more to flush";

    // Without the queue control each is posted and nothing is counted.
    SetDataQueueControl(false);
    for (int i = 0; i < 3; ++i) stage.service->PushSeries(KeyOf(Rb, L"KLine_Day"));
    // No 1026 was recorded in the first half, so the running total of 3 is exactly one message for
    // each push.
    EXPECT_EQ(messages(1026), 3);
    EXPECT_EQ(chart.m_subscriber->GetPending(2), 0);
    // The recorder does not free the texts as the real window does, so the test removes them by
    // the ids it finds in lParam.
    for (const chartstest::ContentWindowCall& call : recorder->Calls())
        if (call.message == 1026) stage.container->RemoveString(static_cast<std::int32_t>(call.lParam));
    // The chart gets its real window back before the fixture destroys it, so the teardown does not
    // run against the recorder.
    chart.m_contentWindow = Handle<Veko::Interface::ContentWindowI>(window.get());
    SetDataQueueControl(true);
}

TEST_F(KLineContentWindowTest, ReinitialisedMarketsReachTheChartOneByOneAscending)
{
    CKLineWindowSingleGraph& chart = Started(L"KLine_Day");
    const Handle<chartstest::RecordingContentWindow> recorder(new chartstest::RecordingContentWindow);
    chart.m_contentWindow = Handle<Veko::Interface::ContentWindowI>(recorder.get());
    // The set orders its values, so although 3 is written first the chart is told of market 1 and
    // then of 3.
    std::set<std::int32_t> markets { 3, 1 };
    window->OnHPMsg(30007, &markets, Json::Value());
    // Neither this message number nor the null set in the next call may post anything; the exact
    // count of two calls below checks both.
    window->OnHPMsg(30008, &markets, Json::Value());
    window->OnHPMsg(30007, nullptr, Json::Value());
    platform::headless::PumpUntilIdle();
    const auto calls = recorder->Calls();
    ASSERT_EQ(calls.size(), 2u);
    // Each market travels as a message of its own with its number in wParam, so the receiver needs
    // no pointer to the set, which belongs to the sender.
    EXPECT_EQ(calls[0].message, 30001u);
    EXPECT_EQ(calls[0].wParam, 1u);
    EXPECT_EQ(calls[1].message, 30001u);
    EXPECT_EQ(calls[1].wParam, 3u);
    chart.m_contentWindow = Handle<Veko::Interface::ContentWindowI>(window.get());
    // Gone, the window passes nothing on.
    window->PreDestroy({});
    // The set is valid, so only the missing chart can stop the message. The call must return
    // without reaching for it.
    window->OnHPMsg(30007, &markets, Json::Value());
}

}  // namespace kline_content_window_test
