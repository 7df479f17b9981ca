// The multi-stock window's UI customer: its requests through the message agent (activation,
// sibling synchronisation, the panel flag, the type, the frame repaint, queued notifications)
// and what it answers the button bar.
#include <gtest/gtest.h>

#include "charts/kline/KLineMessages.h"
#include "combo_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace customer_test {

using combo_world::ComboTest;
using combo_world::Member;
using combo_world::PixelAt;
using frametest::WindowScript;
using zrgraph::CMulComboUI;
namespace hl = platform::headless;

class CustomerTest : public ComboTest {
protected:
    // Sends through the agent's window, with the customer as WPARAM. SendMessageW returns only
    // after the message has been handled, so a test may pass the address of a local as lParam and
    // read the answer on its next line.
    static LRESULT Send(CMulComboUI* customer, UINT message, LPARAM lParam)
    {
        // The conversion to the base class has to come before the cast to WPARAM. A
        // reinterpret_cast of the derived pointer would skip any base offset and could hand over a
        // different address.
        const CMsgCustomer* receiver = customer;
        return ::SendMessageW(GetWndMsgAgent()->GetCustomerWnd(), message, reinterpret_cast<WPARAM>(receiver), lParam);
    }
    size_t HostGot(UINT message) const { return static_cast<size_t>(std::count(host.messages.begin(), host.messages.end(), message)); }
};

TEST_F(CustomerTest, ActivatingAPanelsWindowStoresItsChartsStockAndActivatesItsCell)
{
    WindowScript chart;
    chart.stockText = L"(1,600000)";
    // The script is set before the window is made, so that the charts created with the cells
    // already answer with this stock.
    Script(L"TrendChart", chart);
    Unit(L"P", Member(L"ActiveStock", L"old"));
    auto& made = MakeWithCells({ { L"PersistentDataID", L"P" } });
    // A panel has no stock text in this test, so the request has to find cell 2 from the panel's
    // handle and then ask the chart beside it. The answer (1,600000) replaces "old" in the page's
    // data.
    const HWND panel = made.m_cells[2].info->GetHandle();
    ASSERT_TRUE(::IsWindow(panel));
    Send(made.m_pUI, 10000, static_cast<LPARAM>(panel.value));
    // The host is told through the message queue, so its count is read only after pumping.
    hl::PumpUntilIdle();
    EXPECT_EQ(HostGot(10000), 1u);
    EXPECT_EQ(UnitData(L"P")[L"ActiveStock"], L"(1,600000)");
    EXPECT_EQ(made.activated, (std::vector<int> { 2 }));
    EXPECT_EQ(CallsOf(made.m_cells[2].chart, L"OnMsg").back().numbers, (std::vector<long> { 10057, 1, 0 }));

    // A chart's own window activates its cell too.
    Send(made.m_pUI, 10000, static_cast<LPARAM>(made.m_cells[3].chart->GetHandle().value));
    EXPECT_EQ(made.activated, (std::vector<int> { 2, 3 }));
}

TEST_F(CustomerTest, AWindowOfNoCellOnlyTellsTheHost)
{
    Unit(L"P", Member(L"ActiveStock", L"old"));
    auto& made = MakeWithCells({ { L"PersistentDataID", L"P" } });
    // The host's window is a real handle that belongs to no cell, and the next request carries a
    // null one. Both are still passed on to the host, but neither changes the stored stock or
    // activates anything.
    Send(made.m_pUI, 10000, static_cast<LPARAM>(host.GetSafeHwnd().value));
    Send(made.m_pUI, 10000, 0);
    hl::PumpUntilIdle();
    EXPECT_EQ(HostGot(10000), 2u);
    EXPECT_EQ(UnitData(L"P")[L"ActiveStock"], L"old");
    EXPECT_TRUE(made.activated.empty());
}

TEST_F(CustomerTest, ASynchronisationReachesEveryChartButItsSender)
{
    auto& made = MakeWithCells({});
    // Forgets the calls made while the cells were built, so that the counts below belong to the
    // synchronisation alone.
    Kit().ClearCalls();
    // The record as a chart sends it: its times ahead of the sender, its element id, which is
    // its window's handle.
    KLineCrosshairLink record;
    record.price = 3512.0;
    record.barTime = Veko::Utility::VirDate(2026, 12, 30, 10, 5, 0);
    record.dayTime = Veko::Utility::VirDate(2026, 12, 30);
    // The sender is known by its window handle narrowed to 32 bits. This is what keeps cell 1 from
    // getting its own record back, while cells 0, 2 and 3 get it once.
    record.sender = static_cast<std::int32_t>(made.m_cells[1].chart->GetHandle().value);
    record.shown = 1;
    Send(made.m_pUI, 1526, reinterpret_cast<LPARAM>(&record));
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(CallsOf(made.m_cells[i].chart, L"OnMsg").size(), i == 1 ? 0u : 1u) << i;
        EXPECT_TRUE(CallsOf(made.m_cells[i].info, L"OnMsg").empty());
    }
    EXPECT_EQ(CallsOf(made.m_cells[0].chart, L"OnMsg").at(0).numbers, (std::vector<long> { 1526, 1, 0 }));
    // No record, no owner: nothing.
    Kit().ClearCalls();
    Send(made.m_pUI, 1526, 0);
    EXPECT_TRUE(Kit().GetCalls().empty());
}

TEST_F(CustomerTest, ThePanelFlagAndTheTypeAreWrittenWhereAsked)
{
    Options(Member(L"MultiVekoKLine", 4));
    auto& made = Make({ { L"Type", L"MultiVekoKLine" } });
    made.SetType(L"MultiVekoKLine");
    // Starts as false, so that true can only come from the answer. The panel is on because the
    // window has four cells and a type, and no option speaks against it.
    bool shown = false;
    Send(made.m_pUI, 1525, reinterpret_cast<LPARAM>(&shown));
    EXPECT_TRUE(shown);
    std::wstring type;
    Send(made.m_pUI, 1527, reinterpret_cast<LPARAM>(&type));
    EXPECT_EQ(type, L"MultiVekoKLine");
    // Other numbers are ignored.
    Send(made.m_pUI, 1600, reinterpret_cast<LPARAM>(&type));
    EXPECT_EQ(type, L"MultiVekoKLine");

    made.PreDestroy({});
    destroyed = true;
    shown = false;
    type.clear();
    // The customer still receives messages once its window has been through PreDestroy, but must
    // then leave the caller's variables alone. Both were reset just above to make a late write
    // visible.
    Send(made.m_pUI, 1525, reinterpret_cast<LPARAM>(&shown));
    Send(made.m_pUI, 1527, reinterpret_cast<LPARAM>(&type));
    EXPECT_FALSE(shown);
    EXPECT_EQ(type, L"");
}

TEST_F(CustomerTest, TheFramesArePaintedOnlyWhileTheWindowIsShown)
{
    auto& made = MakeWithCells({});
    made.Move(0, 0, 800, 618);
    hl::PumpUntilIdle();
    // A colour that the frame does not use, so any painting over it can be seen.
    const COLORREF marker = RGB(1, 2, 3);
    const auto blank = [&] {
        HDC dc = ::GetDC(host.GetSafeHwnd());
        HBRUSH brush = ::CreateSolidBrush(marker);
        RECT all { 0, 0, 800, 618 };
        ::FillRect(dc, &all, brush);
        ::DeleteObject(brush);
        ::ReleaseDC(host.GetSafeHwnd(), dc);
    };
    made.m_pUI->m_shown = false;
    blank();
    Send(made.m_pUI, 21000, 0);
    // The window is 800 wide with two columns, so x 399 lies where the columns meet and a boundary
    // is drawn. While the window is hidden the marker must survive there.
    EXPECT_EQ(PixelAt(hl::CaptureWindow(host.GetSafeHwnd()), 399, 200), marker);
    made.m_pUI->m_shown = true;
    Send(made.m_pUI, 21000, 0);
    EXPECT_EQ(PixelAt(hl::CaptureWindow(host.GetSafeHwnd()), 399, 200), combo_world::Boundary);
}

TEST_F(CustomerTest, AQueuedNotificationRunsOnTheOwnerAndItsRecordIsFreedEvenWithoutOne)
{
    auto& made = Make({});
    Json::Value body(Json::objectValue);
    body[L"BlockID"] = L"B1";
    // The receiver takes over both the record and the value inside it. The sender allocates them
    // with new and must not delete them afterwards.
    Send(made.m_pUI, 30002, reinterpret_cast<LPARAM>(new zrgraph::MultiStockNotifyRecord { 10000804, new Json::Value(body) }));
    ASSERT_EQ(made.queued.size(), 1u);
    EXPECT_EQ(made.queued[0].first, 10000804);
    EXPECT_EQ(made.queued[0].second, body);
    // A notification without a body still runs on the owner, whereas the null record sent next is
    // dropped: the count stays at two.
    Send(made.m_pUI, 30002, reinterpret_cast<LPARAM>(new zrgraph::MultiStockNotifyRecord { 5, nullptr }));
    EXPECT_EQ(made.queued.size(), 2u);
    Send(made.m_pUI, 30002, 0);

    // After the owner went: the leak checker sees that the record and its value are freed.
    made.PreDestroy({});
    destroyed = true;
    Send(made.m_pUI, 30002, reinterpret_cast<LPARAM>(new zrgraph::MultiStockNotifyRecord { 7, new Json::Value(body) }));
    EXPECT_EQ(made.queued.size(), 2u);
    // This customer was never given an owner, a different case from one whose owner has gone. It
    // must free the record all the same.
    auto customer = std::make_unique<CMulComboUI>();
    Send(customer.get(), 30002, reinterpret_cast<LPARAM>(new zrgraph::MultiStockNotifyRecord { 8, new Json::Value(body) }));
}

TEST_F(CustomerTest, TheButtonBarReadsTheWindowsKindLayoutTypePagesAndHandle)
{
    Json::Value columns = Member(L"MultiCycle", 4);
    columns[L"MultiCycleIndex"][L"4"] = Json::Value(Json::arrayValue);
    // Six cycles for a grid of four cells make two pages in the multi-cycle view further down.
    for (int i = 0; i < 6; ++i) columns[L"MultiCycleIndex"][L"4"].append(L"KLine_Day");
    Options(columns);
    auto& made = Make({ { L"Type", L"MultiVekoTrend" } });
    // Taken as a reference because the same customer is asked again after the window's PreDestroy.
    CMulComboUI& ui = *made.m_pUI;
    EXPECT_TRUE(ui.HasWindow());
    EXPECT_EQ(ui.GetCurrentLayout(), 0x0202);
    made.m_viewType = L"MultiVekoTrend";
    EXPECT_EQ(ui.GetWindowType(), L"MultiVekoTrend");
    EXPECT_EQ(ui.GetWindowHandle(), made.GetHandle());
    EXPECT_FALSE(ui.GetPageInfo());
    made.m_stocks.assign(9, Veko::STKPTR(1, L"600000"));
    // Nine stocks over four cells need three pages, and the stock at index 8 opens the one with
    // index 8 / 4 = 2.
    made.m_firstIndex = 8;
    ASSERT_TRUE(ui.GetPageInfo());
    EXPECT_EQ(ui.GetPageInfo()->index, 2);
    EXPECT_EQ(ui.GetPageInfo()->count, 3);
    // The multi-cycle view pages through its cycle list.
    ui.m_multiCycle = true;
    // The same fields now count against the six cycles instead of the nine stocks: two pages, with
    // index 4 / 4 = 1.
    made.m_firstIndex = 4;
    EXPECT_EQ(ui.GetPageInfo()->count, 2);
    EXPECT_EQ(ui.GetPageInfo()->index, 1);

    made.PreDestroy({});
    destroyed = true;
    // With the owner gone each question gets an empty answer instead of reaching into the window.
    EXPECT_FALSE(ui.HasWindow());
    EXPECT_FALSE(ui.GetPageInfo());
    EXPECT_EQ(ui.GetWindowType(), L"");
    EXPECT_FALSE(ui.GetWindowHandle());
}

}  // namespace customer_test
