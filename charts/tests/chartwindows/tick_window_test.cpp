// The tick content window: its named commands and functions, the key-ups it answers, its
// parameters and its host DC.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "AgentCustomer.h"
#include "HeldDelivery.h"
#include "InfoPanelKit.h"
#include "charts/tick/CWTickChart.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace tick_window_test {

using infopaneltest::PanelStage;
using Veko::Utility::Handle;

// Records what reaches the window's OnMsg and still lets CWTick handle it, so a test sees both the
// message and its effect.
class RecordingTick : public CWTick {
public:
    using CWTick::CWTick;
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Recorded before the base class runs, so a message that its handling sends on to this
        // window is listed after the one that caused it.
        messages.push_back({ message, wParam });
        return CWTick::OnMsg(message, wParam, lParam);
    }
    std::vector<std::pair<UINT, WPARAM>> messages;
};

class TickWindowTest : public testing::Test {
protected:
    // "abc" is a page handle that cannot be read as a number, so the window starts without a page;
    // a test that needs one calls SetParent itself.
    TickWindowTest() : window(new RecordingTick(Veko::Interface::ContentWindowParams { { L"PageHwnd", L"abc" } })) {}
    ~TickWindowTest() override
    {
        // Closed first and pumped afterwards, so messages still queued are handled while the
        // window and the stage both exist.
        window->PreDestroy({});
        platform::headless::PumpUntilIdle();
    }
    // Returns only what arrives during this pump: the list is cleared first, so a message sent
    // straight to OnMsg by an earlier command is not in it.
    std::vector<std::pair<UINT, WPARAM>> Pumped()
    {
        window->messages.clear();
        platform::headless::PumpUntilIdle();
        return window->messages;
    }

    // Declared before the window, so it is built first and destroyed last.
    PanelStage stage;
    Handle<RecordingTick> window;
};

TEST_F(TickWindowTest, UpdateStateShowsOrHides)
{
    EXPECT_EQ(window->GetParent(0), HWND()) << "a page handle that is no number";
    window->DoCommand(L"UpdateState", { { L"State", L"Active" } });
    EXPECT_TRUE(window->m_chart->IsVisible());
    EXPECT_EQ(Pumped(), (std::vector<std::pair<UINT, WPARAM>> { { 1032, 1 } }));
    // A State other than "Active" and a missing State both hide the chart. The second round finds
    // it hidden already and still expects 1032 with 0.
    for (const Veko::Interface::ContentWindowI::TextMap& params :
         { Veko::Interface::ContentWindowI::TextMap { { L"State", L"Inactive" } },
           Veko::Interface::ContentWindowI::TextMap {} }) {
        window->DoCommand(L"UpdateState", params);
        EXPECT_FALSE(window->m_chart->IsVisible());
        EXPECT_EQ(Pumped(), (std::vector<std::pair<UINT, WPARAM>> { { 1032, 0 } }));
    }
    window->DoCommand(L"NewParam", {});
    EXPECT_EQ(Pumped(), (std::vector<std::pair<UINT, WPARAM>> { { 1035, 0 } }));
    window->DoCommand(L"SaveParam", {});
    EXPECT_TRUE(Pumped().empty()) << "the window keeps no page state";
}

TEST_F(TickWindowTest, TheMultiReportButtonsRequestsCarryTheWindowMgrItWasGiven)
{
    chartwindowstest::AgentCustomer customer;
    bool flag = false;
    // Drives the chart three times and returns what the agent handed to the customer. The pump is
    // needed for requests that are posted, so the list follows the order of arrival and not the
    // order of the calls: 1524 is expected last.
    const auto requests = [&] {
        customer.got.clear();
        window->m_chart->OnMsg(1037, nullptr, 0, 0);
        window->m_chart->OnMsg(31000, nullptr, 0, 0);
        window->m_chart->OnMsg(1040, nullptr, 0, reinterpret_cast<LPARAM>(&flag));
        platform::headless::PumpUntilIdle();
        return customer.got;
    };
    EXPECT_TRUE(requests().empty()) << "no window manager yet";
    // An address needs more than an int.
    window->DoCommand(L"SetWindowMsgAgent", { { L"WindowMgr", customer.WindowMgr() } });
    EXPECT_EQ(window->m_chart->ReportWindowId(), std::stoull(customer.WindowMgr()));
    EXPECT_EQ(requests(), (std::vector<UINT> { 31000, 31002, 1524 }));
    // "77" is a readable number, so the id is replaced, but the agent matches customers by address
    // and none is registered at 77.
    window->DoCommand(L"SetWindowMsgAgent", { { L"WindowMgr", L"77" } });
    EXPECT_EQ(window->m_chart->ReportWindowId(), 77u);
    EXPECT_TRUE(requests().empty()) << "no customer of that address";
}

TEST_F(TickWindowTest, FunctionsPostTheirMessages)
{
    // "TickZoomIn" posts 10035 with 1 and "TickZoomOut" the same message with 0. "ZoomIn" without
    // the prefix is unknown to this window and, like the empty name, posts nothing.
    const struct {
        const wchar_t* function;
        std::vector<std::pair<UINT, WPARAM>> posted;
    } cases[] = { { L"TickZoomIn", { { 10035, 1 } } },
                  { L"TickZoomOut", { { 10035, 0 } } },
                  { L"ChangeStock", { { 1035, 0 } } },
                  { L"ZoomIn", {} },
                  { L"", {} } };
    for (const auto& c : cases) {
        Json::Value call(Json::objectValue);
        call[L"Function"] = c.function;
        EXPECT_TRUE(window->Do(call).isNull());
        EXPECT_EQ(Pumped(), c.posted) << c.function;
    }
    Json::Value param;
    ASSERT_TRUE(window->GetParam(param));
    // The whole object is compared, so an additional member in the answer would fail the test too.
    EXPECT_EQ(param, [] {
        Json::Value expected(Json::objectValue);
        expected[L"WindowType"] = L"Graph";
        return expected;
    }());
}

TEST_F(TickWindowTest, KeyUpsOfTheArrowsClearTheKeyboardCursor)
{
    // Only the left and right arrows end the keyboard cursor when released; the up arrow and a
    // letter leave it on.
    const struct {
        WPARAM key;
        bool cleared;
    } cases[] = { { VK_LEFT, true }, { VK_RIGHT, true }, { VK_UP, false }, { 'A', false } };
    for (const auto& c : cases) {
        // The left arrow moves the cursor by keyboard.
        MSG down {};
        // Repeated in each round, because the round before may have cleared the cursor and the
        // key-up needs one to act on.
        down.message = WM_KEYDOWN;
        down.wParam = VK_LEFT;
        window->PreTranslateMessage(&down);
        ASSERT_TRUE(window->m_chart->KeyboardCursor());
        MSG up {};
        up.message = WM_KEYUP;
        up.wParam = c.key;
        // The answer is 0 for the arrows as well: the window reacts to the key-up without
        // reporting it as consumed.
        EXPECT_EQ(window->PreTranslateMessage(&up), 0);
        EXPECT_EQ(window->m_chart->KeyboardCursor(), !c.cleared) << c.key;
    }
}

TEST_F(TickWindowTest, ASecondSetParentHoldsOneDC)
{
    chartstest::HostWindow page;
    window->SetParent(page.hwnd);
    const HDC first = window->m_hostRecord->dc;
    ASSERT_TRUE(first);
    window->SetParent(page.hwnd);
    EXPECT_EQ(window->m_hostRecord->hwnd, page.hwnd);
    const HDC second = window->m_hostRecord->dc;
    ASSERT_TRUE(second);
    // A released DC no longer draws.
    if (second != first) {
        EXPECT_EQ(SetPixel(first, 0, 0, RGB(1, 2, 3)), COLORREF(-1)) << "the first DC was released";
    }
}

TEST_F(TickWindowTest, RefreshDataDropsTheCachedTicksOfItsContractAndReadsAgain)
{
    const Veko::STKPTR au { 2000, L"au2702" };
    stage.quotes->Market(2000, Veko::Utility::VirDate(2026, 12, 30, 10, 0, 0));
    stage.quotes->Add(au, 100, 2);
    Json::Value request(Json::objectValue);
    request[L"Function"] = L"RefreshData";
    // No contract yet: nothing to drop.
    window->Do(request);
    EXPECT_TRUE(stage.quotes->dropped.empty());

    // The fixture's window has no persistent data, so a second window is made whose unit names the
    // contract.
    Json::Value page(Json::objectValue);
    page[L"ActiveStock"] = au.ToText();
    const std::wstring unit = stage.AddUnit(page);
    Handle<RecordingTick> shown(new RecordingTick(Veko::Interface::ContentWindowParams { { L"PersistentDataID", unit } }));
    shown->DoCommand(L"NewParam", {});
    // NewParam posts 1035 to the window; the contract is looked at only after the pump has
    // delivered it.
    platform::headless::PumpUntilIdle();
    ASSERT_EQ(shown->m_chart->Contract(), au);
    // Forgets anything dropped while the window opened, so the single entry expected below comes
    // from RefreshData.
    stage.quotes->dropped.clear();
    EXPECT_TRUE(shown->Do(request).isNull());
    ASSERT_EQ(stage.quotes->dropped.size(), 1u);
    // The expected key sets just the contract and the data type and leaves the other fields at
    // their defaults; the two are compared as text.
    Veko::DataKey tickKey;
    tickKey.Stock = au;
    tickKey.DataType = L"Tick";
    EXPECT_EQ(stage.quotes->dropped[0], tickKey.ToText());
    // The fixture closes its own window only, so this one has to be closed here.
    shown->PreDestroy({});
}

// A notice being delivered when the page closes the window is let finish before the chart loses
// its window.
class HoldingTick : public RecordingTick {
public:
    using RecordingTick::RecordingTick;
    // Runs on the delivering worker when the notice reaches the window, which makes it the place
    // to hold the delivery.
    Handle<Veko::Interface::ContentWindowI> GetCallTarget() override
    {
        delivery.HoldHere([this] { return closed.load(); });
        return RecordingTick::GetCallTarget();
    }
    void PreDestroy(const TextMap& params) override
    {
        // The flag is set only once the base class has finished closing. If closing waits for the
        // delivery, the hold runs out its half second with the flag still false; if it does not
        // wait, the held worker sees true and sets ranOn.
        RecordingTick::PreDestroy(params);
        closed = true;
    }
    // Written by the closing thread and read by the worker, hence atomic.
    std::atomic<bool> closed { false };
    chartwindows_test::HeldDelivery delivery;
};

TEST_F(TickWindowTest, ClosingWaitsForANoticeBeingDeliveredToTheChart)
{
    Handle<HoldingTick> holding(new HoldingTick(Veko::Interface::ContentWindowParams { { L"PageHwnd", L"abc" } }));
    holding->m_chart->Initialize();
    Handle<Veko::Interface::MsgHandlerI> handler;
    // Initialize has registered the chart for 10000874; the loop keeps the last handler in the
    // list.
    for (const auto& registered : stage.normal->registered[10000874]) handler = registered;
    ASSERT_TRUE(handler) << "the chart takes the trade notice";

    // The notice runs on a worker while this thread closes the window, and the call returns after
    // the worker has been joined, so ranOn is final when it is read.
    holding->delivery.CloseDuringADelivery(*handler, 10000874, [&] { holding->PreDestroy({}); });
    EXPECT_FALSE(holding->delivery.ranOn) << "the chart lost its window under the delivery";
    platform::headless::PumpUntilIdle();
}

}  // namespace tick_window_test
