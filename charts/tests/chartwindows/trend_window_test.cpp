// The trend content window: its parameters, named commands, functions and notices, and the
// neutral window after PreDestroy.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/codec.h"

#include "AgentCustomer.h"
#include "HeldDelivery.h"
#include "InfoPanelKit.h"
#include "charts/trend/CWTrendChart.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendPanes.h"
#include "charts/kline/KLineMessages.h"
#include "charts/trendindex/CoordinateGraph.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace trend_window_test {

using infopaneltest::PanelStage;
using Veko::Utility::Handle;

// Records the element messages the chart posts and sends back to its window, and the hooks.
class RecordingTrend : public CWTrend {
public:
    using CWTrend::CWTrend;
    // Sees posted messages when they are pumped and sent ones at once, then lets CWTrend act on
    // them.
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        messages.push_back({ message, wParam });
        return CWTrend::OnMsg(message, wParam, lParam);
    }
    // Counts the request without calling the base class, so no dialog opens during a test.
    void OpenDateDialog() override { ++dateDialogs; }
    // Notes the two parts that were read from the text and then lets the real selection go on, so
    // its effect on the page's data can be checked as well.
    void SelectMainContract(const std::wstring& block, const std::wstring& prefix) override
    {
        varieties.push_back({ block, prefix });
        CWTrend::SelectMainContract(block, prefix);
    }
    std::vector<std::pair<UINT, WPARAM>> messages;
    std::vector<std::pair<std::wstring, std::wstring>> varieties;
    int dateDialogs { 0 };
};

class TrendWindowTest : public testing::Test {
protected:
    // Gives each window a fresh persistent unit, replacing any PersistentDataID passed in.
    // `persistent` names the unit of the latest window only. The caller must call PreDestroy, as
    // this fixture has no closing step of its own.
    Handle<RecordingTrend> Make(Veko::Interface::ContentWindowParams params)
    {
        persistent = stage.AddUnit();
        params[L"PersistentDataID"] = persistent;
        return Handle<RecordingTrend>(new RecordingTrend(params));
    }
    // The list is emptied before the pump, so messages sent directly by an earlier command are
    // forgotten and the result holds what was still queued.
    std::vector<std::pair<UINT, WPARAM>> Pumped(RecordingTrend& window)
    {
        window.messages.clear();
        platform::headless::PumpUntilIdle();
        return window.messages;
    }

    PanelStage stage;
    std::wstring persistent;
};

TEST_F(TrendWindowTest, WindowKindsFromTheParameters)
{
    // Each row gives the expected multi kind, the DBOP value and the window style. "MultiStock"
    // gives 2, 2 and 3, while "Single" gives 0, 0 and 1.
    const struct {
        const wchar_t* type;
        int kind;
        int dbop;
        int style;
    } cases[] = { { L"MultiStock", 2, 2, 3 }, { L"MultiCycle", 1, 2, 3 }, { L"Single", 0, 0, 1 } };
    for (const auto& c : cases) {
        auto window = Make({ { L"WndType", c.type }, { L"ShowQList", L"true" } });
        EXPECT_EQ(window->m_chart->m_multiKind, c.kind) << c.type;
        EXPECT_EQ(window->m_chart->m_windowStyle, c.style) << c.type;
        // ShowQList is "true" in every row, yet only the single window gets the button: the kind
        // overrules the parameter.
        EXPECT_EQ(window->m_chart->m_quoteListButton, c.kind == 0) << c.type;
        Json::Value param;
        ASSERT_TRUE(window->GetParam(param));
        EXPECT_EQ(param[L"WindowType"].asString(), L"Graph");
        EXPECT_EQ(param[L"DBOP"].asInt(), c.dbop) << c.type;
        window->PreDestroy({});
    }
    // No WndType here. The text "DBOP_ESC" becomes 1, and "TRUE" in capitals is accepted for
    // DisableInfoWndSwitch.
    auto escape = Make({ { L"DBOP", L"DBOP_ESC" }, { L"ShowQList", L"false" }, { L"HisTrend", L"" },
                         { L"DisableInfoWndSwitch", L"TRUE" }, { L"PageHwnd", L"abc" } });
    EXPECT_EQ(escape->m_dbop, 1);
    EXPECT_FALSE(escape->m_chart->m_quoteListButton);
    EXPECT_TRUE(escape->m_chart->m_historyMode) << "an empty HisTrend still counts";
    EXPECT_TRUE(escape->m_chart->m_mainGraph->m_buttonsOff);
    EXPECT_EQ(escape->GetParent(0), HWND()) << "a page handle that is no number";
    // One day is the value a window starts with when no parameter sets it.
    EXPECT_EQ(escape->m_trendDays, 1);
    escape->PreDestroy({});
}

TEST_F(TrendWindowTest, CommandsPostTheirElementMessages)
{
    auto window = Make({});
    window->DoCommand(L"UpdateState", { { L"State", L"Active" } });
    EXPECT_TRUE(window->m_chart->IsVisible());
    EXPECT_EQ(Pumped(*window), (std::vector<std::pair<UINT, WPARAM>> { { 1032, 1 } }));
    window->DoCommand(L"UpdateState", { { L"State", L"Hidden" } });
    EXPECT_FALSE(window->m_chart->IsVisible());
    EXPECT_EQ(Pumped(*window), (std::vector<std::pair<UINT, WPARAM>> { { 1032, 0 } }));

    window->DoCommand(L"NewParam", {});
    EXPECT_EQ(Pumped(*window), (std::vector<std::pair<UINT, WPARAM>> { { 1027, 0 } }));
    window->DoCommand(L"SaveParam", {});
    // Read without pumping: the list still holds 1027 from the last pump, so 1028 at its end shows
    // that the command itself delivered it.
    EXPECT_EQ(window->messages.back().first, 1028u) << "sent, not posted";

    // No answer means the window has no objection; only in simple mode does it answer, with
    // "Disable".
    EXPECT_FALSE(window->DoCommand(L"EnableNextStock", {}));
    window->m_chart->SetSimpleMode();
    const auto answer = window->DoCommand(L"EnableNextStock", {});
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, L"Disable");

    // TransferMsg hands on nothing from the page's texts but a linkage record in flight.
    window->messages.clear();
    // 12345 is not the address of any record. The texts come from outside the window, so a number
    // in them must not be used as a pointer: 1039 is refused as a message, and 1526 because no
    // record at that address is being sent.
    window->DoCommand(L"TransferMsg", { { L"WPARAM", L"1039" }, { L"LPARAM", L"12345" } });
    window->DoCommand(L"TransferMsg", { { L"WPARAM", L"1526" }, { L"LPARAM", L"12345" } });
    window->DoCommand(L"TransferMsg", { { L"WPARAM", L"x" }, { L"LPARAM", L"x" } });
    EXPECT_TRUE(Pumped(*window).empty());
    window->PreDestroy({});
}

TEST_F(TrendWindowTest, TheChartsRequestsToTheMessageAgentCarryTheWindowMgrItWasGiven)
{
    chartwindowstest::AgentCustomer customer;
    auto window = Make({ { L"WndType", L"MultiStock" } });
    bool flag = false;
    // Makes the chart raise its five requests and returns those that reached the customer. Both
    // lists are cleared first, so each call stands for one round.
    const auto requests = [&] {
        customer.got.clear();
        customer.senders.clear();
        window->OnMsg(1037, 0, 0);
        window->OnMsg(31000, 0, 0);
        // The flag's address goes in wParam at this level, whereas the tick chart's OnMsg takes it
        // in lParam.
        window->OnMsg(1040, reinterpret_cast<WPARAM>(&flag), 0);
        window->OnMsg(1528, 0, 0);
        window->m_chart->SendCursorRecord(true, 0, 0);
        platform::headless::PumpUntilIdle();
        return customer.got;
    };
    EXPECT_TRUE(requests().empty()) << "no window manager yet: the requests reach no customer";

    window->DoCommand(L"SetWindowMsgAgent", { { L"WindowMgr", customer.WindowMgr() } });
    // The id is compared as a full 64-bit number, so an address cut down to 32 bits would fail
    // here.
    EXPECT_EQ(window->m_chart->m_containerId, std::stoull(customer.WindowMgr()));
    // The info panel's toggle is posted; the others are sent.
    EXPECT_EQ(requests(), (std::vector<UINT> { 31000, 31002, 1527, 1526, 1524 }));
    // The customer notes a sender only for the linkage message, so one entry means the cursor
    // record went out exactly once.
    EXPECT_EQ(customer.senders, (std::vector<std::int32_t> { window->m_chart->GetElementId() }));
    // The sender is a signed 32-bit number. Going through uint32_t keeps the same bits and avoids
    // sign extension when the top bit is set, so it can equal the window's handle.
    EXPECT_EQ(HWND(static_cast<std::uint32_t>(customer.senders.at(0))), window->GetHandle())
        << "the sender the combined window compares with its cells' handles";

    // A command without the value keeps the one given.
    window->DoCommand(L"SetWindowMsgAgent", {});
    // Had the missing value reset the id, the agent would find no customer and the count would be
    // 0.
    EXPECT_EQ(requests().size(), 5u);
    window->PreDestroy({});
}

TEST_F(TrendWindowTest, TabChangeTakesAContractOrAVariety)
{
    auto window = Make({});
    // A contract in its text form is stored as the page's ActiveStock and announced with 10000 and
    // wParam 1.
    window->DoCommand(L"TabChange", { { L"Data", L"(2000,rb2705)" } });
    EXPECT_EQ(stage.Unit(persistent)->GetData()[L"ActiveStock"].asString(), L"(2000,rb2705)");
    EXPECT_EQ(Pumped(*window), (std::vector<std::pair<UINT, WPARAM>> { { 10000, 1 } }));

    // The text between "(" and "," becomes the block, here "12", and the text between "," and ")"
    // the prefix, here "34".
    window->DoCommand(L"TabChange", { { L"Data", L"MAX(12,34)" } });
    ASSERT_EQ(window->varieties.size(), 1u);
    EXPECT_EQ(window->varieties[0], (std::pair<std::wstring, std::wstring> { L"12", L"34" }));
    EXPECT_EQ(stage.Unit(persistent)->GetData()[L"MaxStock"][L"Prefix"].asString(), L"34");
    // Each text lacks something the variety form needs: the bracket, the comma, the closing
    // bracket or everything. None may reach SelectMainContract, so the count stays at the 1 from
    // the valid text.
    for (const wchar_t* bad : { L"MAX", L"MAX(", L"MAX,)", L"MAX(12,", L"" }) {
        window->DoCommand(L"TabChange", { { L"Data", bad } });
        EXPECT_EQ(window->varieties.size(), 1u) << bad;
    }
    // This is the first pump since the valid variety, so it shows that neither that one nor the
    // broken texts posted anything.
    EXPECT_TRUE(Pumped(*window).empty());
    window->PreDestroy({});
}

TEST_F(TrendWindowTest, FunctionsAndNotices)
{
    auto window = Make({});
    Json::Value request(Json::objectValue);
    request[L"Function"] = L"ShowHisTrendByDays";
    request[L"TrendDays"] = 25;
    EXPECT_TRUE(window->Do(request).isNull());
    EXPECT_EQ(window->m_trendDays, 25) << "not clamped on this path";
    // Zero days asks the user for a date instead: the dialog hook is called once and the 25 from
    // before is kept.
    request[L"TrendDays"] = 0;
    window->Do(request);
    EXPECT_EQ(window->dateDialogs, 1);
    EXPECT_EQ(window->m_trendDays, 25);

    // This window accepts "ZoomOut" without a prefix, unlike the tick window, which ignores
    // "ZoomIn". Zooming in carries 1 and zooming out 0.
    const struct {
        const wchar_t* function;
        std::vector<std::pair<UINT, WPARAM>> posted;
    } functions[] = { { L"TrendZoomIn", { { 10035, 1 } } },  { L"ZoomOut", { { 10035, 0 } } },
                      { L"AddOlvpStocks", { { 10021, 0 } } }, { L"DeleteOlvpStocks", { { 10046, 0 } } },
                      { L"ChangeStock", { { 10000, 1 } } },   { L"Unknown", {} } };
    for (const auto& f : functions) {
        Json::Value call(Json::objectValue);
        call[L"Function"] = f.function;
        window->Do(call);
        // In the first round this also shows that the two day requests above left nothing in the
        // queue.
        EXPECT_EQ(Pumped(*window), f.posted) << f.function;
    }
    Json::Value later(Json::objectValue);
    later[L"Function"] = L"ChangeStock";
    // The wParam of 10000 follows SubscribeNow: left out it counts as true and gives 1, as in the
    // table above, and false gives 0.
    later[L"SubscribeNow"] = false;
    window->Do(later);
    EXPECT_EQ(Pumped(*window), (std::vector<std::pair<UINT, WPARAM>> { { 10000, 0 } }));

    // Three different notices end in the same message, 1124. 10000855 posts nothing.
    const struct {
        std::uint32_t notice;
        std::vector<std::pair<UINT, WPARAM>> posted;
    } notices[] = { { 10000855, {} },
                    { 10000863, { { 10058, 0 } } },
                    { 10000875, { { 1124, 0 } } },
                    { 58007053, { { 1124, 0 } } },
                    { 58007026, { { 1124, 0 } } } };
    for (const auto& n : notices) {
        // The notice is called directly on the test's thread, but its effect is posted, so it
        // shows up only in the pump.
        window->OnVekoNotify(n.notice, Json::Value(), Json::Value());
        EXPECT_EQ(Pumped(*window), n.posted) << n.notice;
    }

    // After PreDestroy everything is neutral.
    window->PreDestroy({});
    // The window object outlives its chart while a handle to it remains, so the calls below must
    // all cope with a null m_chart.
    EXPECT_EQ(window->m_chart, nullptr);
    EXPECT_EQ(window->GetHandle(), HWND());
    Json::Value param;
    EXPECT_FALSE(window->GetParam(param));
    EXPECT_FALSE(window->DoCommand(L"EnableNextStock", {}));
    window->OnVekoNotify(10000863, Json::Value(), Json::Value());
    window->Do(request);
    window->Move(0, 0, 100, 100);
    // With the chart gone a message gets the plain answer 0. The recorder notes this direct call
    // too, but Pumped clears the list before it looks for posted messages.
    EXPECT_EQ(window->OnMsg(1026, 0, 0), 0);
    EXPECT_TRUE(Pumped(*window).empty());
}

TEST_F(TrendWindowTest, TransferMsgHandsOnARealLinkageRecordOnlyWhileItIsBeingSent)
{
    auto window = Make({});
    // A hidden chart takes no linkage record, so it must be visible for the refusals below to be
    // about the record itself.
    window->m_chart->SetVisible(true);
    KLineCrosshairLink record;
    record.price = 3512.0;
    record.shown = 1;
    const auto address = reinterpret_cast<std::uintptr_t>(&record);
    // Clears the list before the command rather than before the pump, so messages sent during the
    // command count as well as posted ones.
    const auto transfer = [&](const wchar_t* message, std::uintptr_t at) {
        window->messages.clear();
        window->DoCommand(L"TransferMsg", { { L"WPARAM", message }, { L"LPARAM", std::to_wstring(at) } });
        platform::headless::PumpUntilIdle();
        return window->messages;
    };
    EXPECT_TRUE(transfer(L"1526", address).empty()) << "a record nobody is sending";
    {
        // Marks the record as being sent until the end of this block. That mark is what makes its
        // address acceptable to TransferMsg.
        const KLineCrosshairLinkFlight flight(&record);
        EXPECT_EQ(transfer(L"1526", address), (std::vector<std::pair<UINT, WPARAM>> { { 1526, address } }))
            << "sent to the chart before the command returns";
        // The combined window's type answer and the other messages that write through their
        // parameter, another address, texts that are no numbers.
        for (const wchar_t* message : { L"1527", L"1039", L"1525", L"2522", L"10042", L"10057", L"1526x", L"" })
            EXPECT_TRUE(transfer(message, address).empty()) << platform::WideToUtf8(message);
        // The address must match exactly; one 8 bytes further on is refused although a record is
        // in flight.
        EXPECT_TRUE(transfer(L"1526", address + 8).empty());
        window->m_chart->SetVisible(false);
        EXPECT_TRUE(transfer(L"1526", address).empty()) << "a hidden chart";
    }
    // Shown again, so the only reason left for the refusal is that the flight has ended.
    window->m_chart->SetVisible(true);
    EXPECT_TRUE(transfer(L"1526", address).empty()) << "sent and gone";
    // Nothing wrote through the address in any of the attempts.
    EXPECT_EQ(record.price, 3512.0);
    window->PreDestroy({});
}

TEST_F(TrendWindowTest, NewParamRestoresThePagesStateAndSaveParamWritesTheChartsOwn)
{
    const Veko::STKPTR rb { 2000, L"rb2705" };
    stage.quotes->Market(2000, Veko::Utility::VirDate(2026, 12, 30, 10, 0, 0));
    stage.quotes->Add(rb, 100);
    auto window = Make({});
    Json::Value page(Json::objectValue);
    page[L"ActiveStock"] = rb.ToText();
    page[L"ItemInfoVisible"] = false;
    // An empty object, so that a "Trend" member found in it after NewParam could only have been
    // put there by the window.
    page[L"UserData"] = Json::Value(Json::objectValue);
    stage.Unit(persistent)->SetData(page);

    // Opening reads the page's state; it writes nothing.
    window->DoCommand(L"NewParam", {});
    EXPECT_EQ(Pumped(*window), (std::vector<std::pair<UINT, WPARAM>> { { 1027, 0 } }));
    // NewParam posts 1027, and the contract and the hidden item info are checked after the pump
    // has delivered it.
    EXPECT_EQ(window->m_chart->m_stock, rb);
    EXPECT_FALSE(window->m_chart->m_itemInfoVisible);
    EXPECT_FALSE(stage.Unit(persistent)->GetData()[L"UserData"].isMember(L"Trend"));

    // Saving writes the chart's state into the page's.
    window->m_chart->m_coordinate->m_viewCount = 3;
    // Its message is sent and not posted, so the unit can be read right after the command without
    // a pump.
    window->DoCommand(L"SaveParam", {});
    const Json::Value saved = stage.Unit(persistent)->GetData();
    EXPECT_EQ(saved[L"ActiveStock"].asString(), rb.ToText());
    EXPECT_EQ(saved[L"UserData"][L"Trend"][L"ViewCount"].asInt(), 3);
    window->PreDestroy({});
}

// A notice being delivered when the page closes the window is let finish before the chart loses
// its window or its panes.
class HoldingTrend : public RecordingTrend {
public:
    using RecordingTrend::RecordingTrend;
    // The chart asks for its window through this call while it handles a notice, so the worker is
    // held here with the delivery half done.
    Handle<Veko::Interface::ContentWindowI> GetContentWindow() override
    {
        // Taken before the hold, because PreDestroy sets the window's m_chart to null and the
        // condition is evaluated again and again while closing may be running.
        CTrendGraph* const chart = m_chart;
        // Either sign counts as taken apart: the chart no longer knows its owner, or its main
        // graph is gone.
        delivery.HoldHere([chart] { return chart->m_owner == nullptr || !chart->m_mainGraph; });
        return RecordingTrend::GetContentWindow();
    }
    chartwindows_test::HeldDelivery delivery;
};

TEST_F(TrendWindowTest, ClosingWaitsForANoticeBeingDeliveredToTheChart)
{
    // Make builds a RecordingTrend, so this test adds the unit and creates its window itself.
    persistent = stage.AddUnit();
    Handle<HoldingTrend> window(new HoldingTrend({ { L"PersistentDataID", persistent } }));
    // Registers the chart for its notices; without it the list searched below would have no
    // handler from this chart.
    window->m_chart->Initialize();
    Handle<Veko::Interface::MsgHandlerI> handler;
    for (const auto& registered : stage.normal->registered[10000874]) handler = registered;
    ASSERT_TRUE(handler) << "the chart takes the trade notice";

    // PreDestroy runs on this thread while the worker is held in GetContentWindow. If closing
    // waits as required, the hold ends after half a second without having seen the chart change.
    window->delivery.CloseDuringADelivery(*handler, 10000874, [&] { window->PreDestroy({}); });
    EXPECT_FALSE(window->delivery.ranOn) << "the chart was taken apart under the delivery";
    // The worker has been joined by now, so this shows that closing was only delayed and did
    // complete.
    EXPECT_EQ(window->m_chart, nullptr);
    platform::headless::PumpUntilIdle();
}

}  // namespace trend_window_test
