// The time-sharing chart's subscriber over the charts' subscription service and the kernel
// container's string table: what it posts to a target window or element, its counters, and the
// element path through the message agent from worker threads.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "IntakeKit.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/trend/TrendQuoteSubscriber.h"
#include "platform/afx/afxwnd.h"
#include "platform/headless.h"
#include "testing/HostWindow.h"
#include "testing/RecordingContentWindow.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace trend_quote_subscriber_test {

using intaketest::Handle;
using intaketest::IntakePost;
using intaketest::KeyOf;
using Veko::STKPTR;

const STKPTR Rb(2000, L"rb2705");
const STKPTR Cu(2000, L"cu2702");

// The subscriber can post to an element or to a window. The fixture requests Trend for Rb and sets
// neither target, so each test picks its own and the destructor clears both before it
// unsubscribes.
class MyQuoteSubscriberTest : public testing::Test {
protected:
    MyQuoteSubscriberTest()
    {
        SetDataQueueControl(true);
        subscriber->AddRequest(KeyOf(Rb, L"Trend"));
        subscriber->Subscribe();
    }
    ~MyQuoteSubscriberTest() override
    {
        subscriber->SetTargetElement(nullptr);
        subscriber->SetTargetWindow(nullptr);
        subscriber->Unsubscribe();
        SetDataQueueControl(true);
    }
    // The id the string table gives next, without leaving an entry behind; untouched since
    // then, the following call answers one more.
    std::int32_t NextId()
    {
        // The probe itself uses up an id, so two calls with nothing stored between them differ by
        // one. If the probe gets 7, this answers 8; the next probe gets 8 and answers 9, which the
        // tests write as next + 1. A text stored in between would make it 10.
        const std::int32_t id = stage.container->AddString(L"probe");
        stage.container->RemoveString(id);
        return id + 1;
    }
    // Takes the messages of that number posted to the window, as its window procedure would.
    std::vector<MSG> Take(HWND hwnd, UINT message)
    {
        // The same number as lower and upper bound limits the search to that message, so 1026 and
        // 9999 can be taken separately, whatever order they were posted in.
        std::vector<MSG> taken;
        MSG msg;
        while (PeekMessageW(&msg, hwnd, message, message, PM_REMOVE)) taken.push_back(msg);
        return taken;
    }

    intaketest::IntakeStage stage;
    intaketest::PostingElement chart { stage.container.get() };
    Handle<MyQuoteSubscriber> subscriber { new MyQuoteSubscriber };
};

TEST_F(MyQuoteSubscriberTest, SeriesWakeTheChartUnderTheQueueControl)
{
    subscriber->SetTargetElement(&chart);
    stage.service->PushSeries(KeyOf(Cu, L"Trend"));
    stage.service->PushSeries(KeyOf(Rb, L"KLine_Day"));
    EXPECT_TRUE(chart.Posts().empty()) << "never requested";
    EXPECT_EQ(subscriber->GetPending(2), 0);

    for (int i = 0; i < 3; ++i) stage.service->PushSeries(KeyOf(Rb, L"Trend"));
    std::vector<IntakePost> posts = chart.Posts();
    ASSERT_EQ(posts.size(), 3u);
    for (const IntakePost& post : posts) {
        EXPECT_EQ(post.message, 1026u);
        EXPECT_EQ(post.wParam, 0u);
        EXPECT_EQ(post.lParam, 0);
    }
    EXPECT_EQ(subscriber->GetPending(2), 3);

    // Held, or with counter 1 up: counted, not posted.
    chart.Clear();
    subscriber->SetBusy(true);
    stage.service->PushSeries(KeyOf(Rb, L"Trend"));
    subscriber->SetBusy(false);
    subscriber->AddPending(1);
    stage.service->PushSeries(KeyOf(Rb, L"Trend"));
    EXPECT_TRUE(chart.Posts().empty());
    // Three posted, one held by the flag and one held by counter 1 make 5.
    EXPECT_EQ(subscriber->GetPending(2), 5);

    subscriber->ClearPending();
    EXPECT_EQ(subscriber->GetPending(1), 0);
    EXPECT_EQ(subscriber->GetPending(2), 0);

    // Control off: posted whatever the flag, nothing counted.
    SetDataQueueControl(false);
    // The flag is raised on purpose: with the control off it must not hold the series back.
    subscriber->SetBusy(true);
    stage.service->PushSeries(KeyOf(Rb, L"Trend"));
    EXPECT_EQ(chart.Posts().size(), 1u);
    EXPECT_EQ(subscriber->GetPending(2), 0);
    EXPECT_EQ(subscriber->GetPending(1), 0);
}

TEST_F(MyQuoteSubscriberTest, QuotesAndRecordsPostNothing)
{
    SetDataQueueControl(false);
    subscriber->SetTargetElement(&chart);
    // Rb is added as a stock and the control is off, so neither the filter nor the queue can be
    // the reason that nothing is posted.
    subscriber->AddStock(Rb);
    const std::int32_t next = NextId();
    stage.service->PushQuote(Rb, Json::Value(), nullptr);
    stage.service->PushRecord(Rb, Json::Value());
    EXPECT_TRUE(chart.Posts().empty());
    EXPECT_EQ(NextId(), next + 1);
}

TEST_F(MyQuoteSubscriberTest, RequestedDataCarriesTheKeyTextThroughTheStringTable)
{
    // Without a target the table is not touched.
    std::int32_t next = NextId();
    // The key is wanted, so it is the missing target that keeps the text out of the table. A text
    // stored without a post would stay there, as no message would carry its id to anyone.
    stage.service->PushRequestData(KeyOf(Rb, L"Trend"), Json::Value());
    EXPECT_EQ(NextId(), next + 1);

    subscriber->SetTargetElement(&chart);
    next = NextId();
    stage.service->PushRequestData(KeyOf(Cu, L"Trend"), Json::Value());
    EXPECT_TRUE(chart.Posts().empty()) << "not wanted";
    EXPECT_EQ(NextId(), next + 1);

    next = NextId();

    // Trend is the name requested for this instrument, yet an answer for HisTrend passes as well,
    // while the other instrument's Trend did not.
    stage.service->PushRequestData(KeyOf(Rb, L"HisTrend"), Json::Value());  // wanted through its request
    const std::vector<IntakePost> posts = chart.Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].message, 9999u);
    EXPECT_EQ(posts[0].lParam, 0);
    // This message carries the string id in wParam and leaves lParam 0. The id equals the
    // predicted one, so the answer stored exactly one text before its post.
    const auto id = static_cast<std::int32_t>(posts[0].wParam);
    EXPECT_EQ(id, next);
    // TakeString reads and removes in one call, which is why the read after it comes back empty.
    EXPECT_EQ(stage.container->TakeString(id), KeyOf(Rb, L"HisTrend").ToText());
    EXPECT_EQ(stage.container->GetString(id), L"") << "taken back";
}

TEST_F(MyQuoteSubscriberTest, ATargetWindowGetsMessagesOnlyWhileItsWindowObjectLives)
{
    SetDataQueueControl(false);
    chartstest::HostWindow host;
    // The handle is valid, but no CWnd is attached to it yet. The subscriber looks for the window
    // object, so a bare handle gets nothing.
    subscriber->SetTargetWindow(host.hwnd);
    stage.service->PushSeries(KeyOf(Rb, L"Trend"));
    stage.service->PushRequestData(KeyOf(Rb, L"Trend"), Json::Value());
    EXPECT_TRUE(Take(host.hwnd, 1026).empty()) << "no window object";
    EXPECT_TRUE(Take(host.hwnd, 9999).empty());

    CWnd wnd;
    // Subclassing attaches the object to the existing window; from here on the same two pushes
    // arrive.
    ASSERT_TRUE(wnd.SubclassWindow(host.hwnd));
    stage.service->PushSeries(KeyOf(Rb, L"Trend"));
    stage.service->PushRequestData(KeyOf(Rb, L"Trend"), Json::Value());
    EXPECT_EQ(Take(host.hwnd, 1026).size(), 1u);
    const std::vector<MSG> answers = Take(host.hwnd, 9999);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(stage.container->TakeString(static_cast<std::int32_t>(answers[0].wParam)),
              KeyOf(Rb, L"Trend").ToText());
    // Detached before the object goes out of scope, because CWnd's destructor destroys a window it
    // still holds, and this one belongs to the host.
    wnd.UnsubclassWindow();

    // A destroyed window.
    const HWND gone = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, HWND(), HMENU(), GetModuleHandleW(nullptr), nullptr);
    // The handle keeps its value but no longer names a window. The pushes must then leave the
    // string table alone too, since no receiver would take the text out.
    DestroyWindow(gone);
    subscriber->SetTargetWindow(gone);
    const std::int32_t next = NextId();
    stage.service->PushSeries(KeyOf(Rb, L"Trend"));
    stage.service->PushRequestData(KeyOf(Rb, L"Trend"), Json::Value());
    EXPECT_EQ(NextId(), next + 1);
}

// An element that posts through the chart foundation's agent to its content window, as the
// time-sharing chart does.
class AgentElement : public CBaseUI {
public:
    explicit AgentElement(WndMsgAgent::ContentWindowHandle window) : CBaseUI(nullptr, nullptr), m_window(window) {}
    int PostMsg(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Besides the message the agent is told what kind of payload it carries. With that it can
        // free a string id when the message cannot be delivered, as the last test checks.
        return GetWndMsgAgent()->PostCall(message, m_window, wParam, lParam, MyQuoteSubscriber::PayloadOf(message));
    }

private:
    WndMsgAgent::ContentWindowHandle m_window;
};

TEST_F(MyQuoteSubscriberTest, WorkerSeriesReachTheElementOnTheUIThread)
{
    SetDataQueueControl(false);
    // The agent is first asked for on this thread, ahead of the workers, since its calls are to
    // come out here.
    GetWndMsgAgent();
    Handle<chartstest::RecordingContentWindow> window(new chartstest::RecordingContentWindow);
    AgentElement element(window);
    subscriber->SetTargetElement(&element);
    constexpr int Workers = 6;
    std::vector<std::thread> workers;
    for (int i = 0; i < Workers; ++i)
        workers.emplace_back([&] {
            // Each worker calls the subscriber directly with a key on its own stack, so the key
            // may be gone once the call returns; the message that reaches the window later must
            // not depend on it.
            const Veko::DataKey key = KeyOf(Rb, L"Trend");
            subscriber->OnSeriesData(&key, Json::Value());
        });
    for (std::thread& worker : workers) worker.join();
    EXPECT_TRUE(window->Calls().empty()) << "not before the UI thread runs";
    // The agent queues the calls for this thread, so they run here: six workers, six calls, none
    // merged.
    platform::headless::PumpUntilIdle();
    const auto calls = window->Calls();
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(Workers));
    for (const auto& call : calls) {
        EXPECT_EQ(call.message, 1026u);
        EXPECT_EQ(call.thread, GetCurrentThreadId());
    }
    // The element and its window are locals and die before the fixture's destructor runs, so the
    // target is cleared here.
    subscriber->SetTargetElement(nullptr);
}

TEST_F(MyQuoteSubscriberTest, ARequestAnswerThatReachesNobodyLeavesNoText)
{
    GetWndMsgAgent();
    AgentElement orphan(nullptr);  // its window went before the answer
    subscriber->SetTargetElement(&orphan);
    // This is the id the answer's text will get, as it is the next one stored. With no content
    // window the message is never delivered, so the agent has to take the text out itself.
    const std::int32_t next = NextId();
    stage.service->PushRequestData(KeyOf(Rb, L"Trend"), Json::Value());
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(stage.container->GetString(next), L"") << "taken out of the table";
    // A series wake-up has no text attached, so there is nothing to free when it is dropped.
    EXPECT_EQ(MyQuoteSubscriber::PayloadOf(1026), CallPayload::None);
}

}  // namespace trend_quote_subscriber_test
