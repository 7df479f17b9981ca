/*
 * Exercises the message agent that brings timers, calls and customer messages onto the
 * user-interface thread through two hidden windows. Tests start work on this thread or on a
 * worker, then move a held clock or pump the queue, and check what was delivered, on which thread
 * and how often. The agent is shared by all the tests, so each must leave it without timers and
 * without receivers that are about to be destroyed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "charts/component/ChartLog.h"
#include "charts/component/WndMsgAgent.h"
#include "component/ComponentFakes.h"
#include "platform/headless.h"
#include "testing/HostWindow.h"
#include "testing/RecordingContentWindow.h"
#include "testing/RecordingElement.h"

namespace wnd_msg_agent_test {

namespace hl = platform::headless;
using chartstest::RecordingContentWindow;
using chartstest::RecordingElement;
using Veko::Utility::Handle;
using Ids = std::vector<UINT>;

// Only message and lParam are kept: in a customer message wParam carries the receiver's own
// address and serves to find it.
struct Customer : CMsgCustomer {
    std::vector<std::pair<UINT, LPARAM>> received;
    void OnAgentMsg(UINT message, LPARAM lParam) override { received.push_back({ message, lParam }); }
};

// Counts the texts the agent takes out of the string table.
class StringTableContainer : public componenttest::FakeContainer {
public:
    std::vector<std::int32_t> removed;
    void RemoveString(std::int32_t id) override { removed.push_back(id); }
};

// The held clock is the first base, so it is in place before the host window is built and is
// released after that window is gone.
class WndMsgAgentTest : private platform::headless::HeldClock, public testing::Test {
protected:
    void SetUp() override
    {
        agent = GetWndMsgAgent();
        // A timer left over from an earlier test would shift the ids, and the tests below count on
        // the first one being 100.
        ASSERT_TRUE(agent->LiveTimerIds().empty());
    }
    void TearDown() override
    {
        hl::PumpUntilIdle();
        SetChartLogSink(nullptr);
    }
    void Tick(int ms)
    {
        // Time stands still until it is advanced here; the pump afterwards delivers the ticks that
        // have come due.
        hl::AdvanceClock(ms);
        hl::PumpUntilIdle();
    }

    chartstest::HostWindow host;
    WndMsgAgent* agent { nullptr };
};

TEST_F(WndMsgAgentTest, WindowsAreHiddenDisabledAndOfTheirClasses)
{
    for (HWND hwnd : { agent->GetCustomerWnd(), agent->GetCallWnd() }) {
        ASSERT_TRUE(IsWindow(hwnd));
        EXPECT_FALSE(IsWindowVisible(hwnd));
        const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
        EXPECT_TRUE(style & WS_MINIMIZE);
        EXPECT_TRUE(style & WS_DISABLED);
    }
    wchar_t name[64] {};
    GetClassNameW(agent->GetCustomerWnd(), name, 64);
    EXPECT_EQ(std::wstring(name), L"WndMsgAgentWnd");
    GetClassNameW(agent->GetCallWnd(), name, 64);
    EXPECT_EQ(std::wstring(name), L"WndMsgAgentWnd2");
    EXPECT_EQ(agent->GetUIThreadId(), GetCurrentThreadId());
}

TEST_F(WndMsgAgentTest, WindowTimerIdsFollowTheLargestLiveOne)
{
    RecordingElement a(&host.record, nullptr);
    RecordingElement b(&host.record, nullptr);
    a.SetTimer(1, 100);
    b.SetTimer(1, 100);
    // Both elements use their own id 1, but each gets a window timer of its own, numbered from
    // 100.
    EXPECT_EQ(agent->LiveTimerIds(), (Ids { 100, 101 }));
    a.KillTimer(1);
    b.KillTimer(1);
    EXPECT_TRUE(agent->LiveTimerIds().empty());
    a.SetTimer(1, 100);
    EXPECT_EQ(agent->LiveTimerIds(), (Ids { 100 }));
    for (UINT id = 2; id <= 6; ++id) a.SetTimer(id, 100);
    for (UINT id = 2; id <= 5; ++id) a.KillTimer(id);
    // Ids 2 to 6 took 101 to 105, and killing 2 to 5 freed 101 to 104.
    EXPECT_EQ(agent->LiveTimerIds(), (Ids { 100, 105 }));
    b.SetTimer(9, 100);
    // The next id is the largest live one plus one, 105 + 1 = 106; the freed numbers in between
    // are not filled. Only when no timer is left does the count start at 100 again.
    EXPECT_EQ(agent->LiveTimerIds(), (Ids { 100, 105, 106 }));
}

TEST_F(WndMsgAgentTest, KillingASharedTimerIdStopsOnlyTheCallers)
{
    RecordingElement a(&host.record, nullptr);
    RecordingElement b(&host.record, nullptr);
    a.SetTimer(2222, 250);
    b.SetTimer(2222, 250);
    // A timer is found by element and id together, so the other element's 2222 has to keep
    // running.
    b.KillTimer(2222);
    Tick(250);
    EXPECT_EQ(a.ticks, (Ids { 2222 }));
    EXPECT_TRUE(b.ticks.empty());
}

TEST_F(WndMsgAgentTest, HiddenElementMissesTicksWhileItsTimerRunsOn)
{
    RecordingElement element(&host.record, nullptr);
    element.SetTimer(7, 100);
    Tick(100);
    element.SetVisible(false);
    Tick(100);
    Tick(100);
    EXPECT_EQ(agent->LiveTimerIds().size(), 1u);
    element.SetVisible(true);
    Tick(100);
    // Four periods pass and the element is visible in the first and the last. The two ticks in
    // between are dropped, not made up for when it is shown again.
    EXPECT_EQ(element.ticks, (Ids { 7, 7 }));
}

TEST_F(WndMsgAgentTest, TimerOfAForeignThreadIsLoggedAndStartedOnTheUIThread)
{
    std::vector<std::wstring> lines;
    SetChartLogSink([&](const std::wstring& line) { lines.push_back(line); });
    RecordingElement element(&host.record, nullptr);
    std::thread worker([&] { agent->SetElementTimer(3, &element, 100); });
    worker.join();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(L"非同一个线程资源资源调用"), std::wstring::npos);
    // The worker's call only logs and hands the request over; the timer starts when this thread
    // pumps.
    EXPECT_TRUE(agent->LiveTimerIds().empty());
    hl::PumpUntilIdle();
    EXPECT_EQ(agent->LiveTimerIds(), (Ids { 100 }));
    std::thread remover([&] { agent->RemoveElement(&element); });
    remover.join();
    hl::PumpUntilIdle();
    EXPECT_TRUE(agent->LiveTimerIds().empty());
}

TEST_F(WndMsgAgentTest, PostCallFromAWorkerRunsOnTheUIThread)
{
    Handle<RecordingContentWindow> window(new RecordingContentWindow);
    std::thread worker([&] { EXPECT_TRUE(agent->PostCall(1025, window, 3, 4)); });
    worker.join();
    // The true returned to the worker means that the call was queued, not that it has run.
    EXPECT_TRUE(window->Calls().empty());
    hl::PumpUntilIdle();
    const auto calls = window->Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].message, 1025u);
    EXPECT_EQ(calls[0].wParam, 3u);
    EXPECT_EQ(calls[0].lParam, 4);
    EXPECT_EQ(calls[0].thread, GetCurrentThreadId());
}

TEST_F(WndMsgAgentTest, SendCallRunsBeforeItReturns)
{
    Handle<RecordingContentWindow> window(new RecordingContentWindow);
    agent->SendCall(1028, window, 0, 0);
    // On the user-interface thread itself the call runs directly, so no pump is needed before this
    // check.
    EXPECT_EQ(window->Calls().size(), 1u);
    // From a worker it waits for the UI thread, which runs it inside its own pumping.
    std::atomic<bool> done { false };
    std::thread worker([&] {
        agent->SendCall(1029, window, 0, 0);
        done = true;
    });
    while (!done) hl::PumpUntilIdle();
    // Joining before done is set would deadlock: the worker waits inside SendCall for this thread
    // to pump, and a thread blocked in join does not pump.
    worker.join();
    const auto calls = window->Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].thread, GetCurrentThreadId());
}

TEST_F(WndMsgAgentTest, CallsToNobodyFreeTheirTextOnce)
{
    Handle<StringTableContainer> table(new StringTableContainer);
    StringTableContainer& container = *table;
    // The scope makes this container the current one, so the agent's removals from the string
    // table end up in its list.
    componenttest::ContainerGlobalScope scope(table.get());
    EXPECT_FALSE(agent->PostCall(1029, {}, 0, 41, CallPayload::StringTableText));
    EXPECT_EQ(agent->SendCall(1029, {}, 0, 42, CallPayload::StringTableText), 0);
    hl::PumpUntilIdle();
    // Each id appears once, so a refused call frees its text neither twice nor not at all.
    EXPECT_EQ(container.removed, (std::vector<std::int32_t> { 41, 42 }));
    // Delivered, the text is the receiver's to take.
    Handle<RecordingContentWindow> window(new RecordingContentWindow);
    EXPECT_TRUE(agent->PostCall(1029, window, 0, 43, CallPayload::StringTableText));
    hl::PumpUntilIdle();
    EXPECT_EQ(container.removed.size(), 2u);
    // An id in wParam.
    EXPECT_FALSE(agent->PostCall(9999, {}, 44, 0, CallPayload::StringTableTextInWParam));
    // The id 44 was in wParam, and the 0 in lParam is not taken for an id. Nothing was pumped
    // since the call, so the text is freed before PostCall returns. The delivered 43 is absent.
    EXPECT_EQ(container.removed, (std::vector<std::int32_t> { 41, 42, 44 }));
    // A heap text with nobody to take it is deleted (the sanitizer build sees a leak otherwise).
    EXPECT_FALSE(agent->PostCall(1029, {}, 0, reinterpret_cast<LPARAM>(new std::wstring(L"text")), CallPayload::HeapText));
}

TEST_F(WndMsgAgentTest, CustomerMessagesReachOnlyRegisteredCustomers)
{
    Customer kept;
    Customer gone;
    agent->AddReceiver(&kept);
    agent->AddReceiver(&gone);
    PostMessageW(agent->GetCustomerWnd(), 1527, reinterpret_cast<WPARAM>(&kept), 11);
    PostMessageW(agent->GetCustomerWnd(), 1527, reinterpret_cast<WPARAM>(&gone), 12);
    PostMessageW(agent->GetCustomerWnd(), 1023, reinterpret_cast<WPARAM>(&kept), 13);
    // The message for this customer is already queued when it is removed. The agent must check the
    // address against its registered customers at delivery, or it would call a receiver that may
    // no longer exist.
    agent->RemoveReceiver(&gone);
    hl::PumpUntilIdle();
    // Message 1023 lies just below WM_USER, which is 1024, and is not passed on even to a
    // registered customer.
    EXPECT_EQ(kept.received, (std::vector<std::pair<UINT, LPARAM>> { { 1527, 11 } }));
    EXPECT_TRUE(gone.received.empty());
    agent->RemoveReceiver(&kept);
}

TEST_F(WndMsgAgentTest, ThemeChangeReachesEachCustomerOnce)
{
    Customer first;
    Customer second;
    agent->AddReceiver(&first);
    agent->AddReceiver(&second);
    std::thread worker([&] { agent->BroadcastThemeChanged(); });
    worker.join();
    hl::PumpUntilIdle();
    // The broadcast comes from a worker, yet each customer gets exactly one message 21000 with an
    // lParam of 0.
    EXPECT_EQ(first.received, (std::vector<std::pair<UINT, LPARAM>> { { 21000, 0 } }));
    EXPECT_EQ(second.received, (std::vector<std::pair<UINT, LPARAM>> { { 21000, 0 } }));
    agent->RemoveReceiver(&first);
    agent->RemoveReceiver(&second);
}

// A customer may register another while it handles a message: the lock is its own already.
TEST_F(WndMsgAgentTest, CustomerMayChangeTheSetWhileHandling)
{
    struct Registrar : CMsgCustomer {
        WndMsgAgent* agent;
        Customer added;
        void OnAgentMsg(UINT, LPARAM) override { agent->AddReceiver(&added); }
    } registrar;
    registrar.agent = agent;
    agent->AddReceiver(&registrar);
    SendMessageW(agent->GetCustomerWnd(), 2000, reinterpret_cast<WPARAM>(&registrar), 0);
    // SendMessageW runs the handler before it returns, so the first message has already registered
    // the added customer. This one arrives only if that registration took effect.
    SendMessageW(agent->GetCustomerWnd(), 2001, reinterpret_cast<WPARAM>(&registrar.added), 5);
    EXPECT_EQ(registrar.added.received.size(), 1u);
    agent->RemoveReceiver(&registrar);
    // The added customer is a member of the registrar, so both must be out of the agent before the
    // registrar goes out of scope.
    agent->RemoveReceiver(&registrar.added);
}

}  // namespace wnd_msg_agent_test
