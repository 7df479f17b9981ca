// The light trade log list of a "LogUI6" window and its pop-up 日志查看: newest line first, read
// from the service as it paints, refreshed at most once a second (with one more pass after a
// burst), and the pop-up that a double click opens and shows again.
#include "TradeLogStage.h"

#include "platform/headless.h"
#include "sdk/component/LogUISvcI.h"
#include "tools/tradelog/DlgLogUI6.h"
#include "tools/tradelog/LogUISvc.h"

namespace {

namespace hl = platform::headless;
using tradelogtest::Handle;
using zrtools::CDlgLogUI6;
using zrtools::TradeLogListDialog;

// The virtual clock comes first: the refresh spacing counts its milliseconds.
class ListView : public hl::HeldClock, public tradelogtest::TradeLogStage {
protected:
    // The service is registered here, before any test body runs, so a list made by Make() can find
    // it. A test that wants it absent has to remove it before calling Make().
    ListView()
    {
        registry->CountingAPIMgr::RegisterAPI(service);
        hl::AdvanceClock(5000);
    }
    // The window goes while the service and the stage still exist, because a destructor body runs
    // before members and bases are destroyed.
    ~ListView() override { view.DestroyWindow(); }

    bool Make() { return view.CreateOn(main.GetSafeHwnd()); }
    // Texts count from 1, so AddLines(2, L"later ") adds "later 1" and "later 2". The time is left
    // empty for the service to stamp. Nothing here tells a list about the new lines; that takes
    // Announce().
    void AddLines(int count, const std::wstring& prefix = L"line ")
    {
        for (int i = 1; i <= count; ++i) service->AddLog(0, prefix + std::to_wstring(i), L"");
    }
    // What the centre's worker does with each new line.
    void Announce(TradeLogListDialog& dialog)
    {
        dialog.OnVekoNotify(Veko::Interface::MsgTradeLogAdded, Json::Value(), Json::Value());
        hl::PumpUntilIdle();
    }
    // The clock moves in 50 ms steps with a pump after each, so a timer falling due midway runs
    // near its own time and can be followed by another. One large jump would blur how many passes
    // there were. A value that is no multiple of 50 is rounded up.
    void Advance(int milliseconds)
    {
        for (int passed = 0; passed < milliseconds; passed += 50) {
            hl::AdvanceClock(50);
            hl::PumpUntilIdle();
        }
    }
    // Made, shown and refreshed with that many lines.
    bool ShowWithLines(int count)
    {
        if (!Make()) return false;
        view.MoveWindow(0, 0, 700, 300);
        view.ShowWindow(SW_SHOW);
        AddLines(count);
        // Two seconds exceed the one-second spacing, so the notice that follows refreshes at once
        // and does not wait for the timer.
        hl::AdvanceClock(2000);
        Announce(view);
        return true;
    }
    void DoubleClickTheList()
    {
        // The click is given in screen coordinates, so the list must already be placed and shown;
        // ShowWithLines() does both.
        CRect list;
        view.List().GetWindowRect(&list);
        hl::DoubleClick(list.left + 100, list.top + 10);
        hl::PumpUntilIdle();
    }
    // The marker keeps a cell that does not exist apart from one whose text is empty.
    static std::wstring Cell(int row, int column) { return TradeLogListDialog::CellText(row, column).value_or(L"(none)"); }

    Handle<Veko::Service::CLogUISvc> service { new Veko::Service::CLogUISvc() };
    CDlgLogUI6 view;
};

TEST_F(ListView, AnEmptyLogShowsNoRowsInBlackWithoutTheThemesColour)
{
    ASSERT_TRUE(Make());
    EXPECT_EQ(view.List().GetItemCountS(), 0);
    EXPECT_EQ(view.List().GetColumnCount(), 2);
    EXPECT_EQ(view.TextColour(), RGB(0, 0, 0));
    EXPECT_EQ(Cell(0, 0), L"(none)");
    EXPECT_EQ(view.List().GetDlgCtrlID(), TradeLogListDialog::ListId);
    EXPECT_EQ(::GetParent(view.GetSafeHwnd()), main.GetSafeHwnd());
}

TEST_F(ListView, TenLinesWithinTwoHundredMillisecondsRefreshOnceAtOnceAndOnceASecondLater)
{
    ASSERT_TRUE(Make());
    // Counts are compared with this starting value, so refreshes during creation do not matter.
    const int made = view.RefreshCount();
    hl::AdvanceClock(2000);
    for (int i = 0; i < 10; ++i) {
        AddLines(1, L"burst " + std::to_wstring(i) + L" ");
        Announce(view);
        hl::AdvanceClock(20);
    }
    EXPECT_EQ(view.RefreshCount(), made + 1) << "the first line at once, the rest wait";
    // The first refresh ran when the service held one line. The nine later lines are in the
    // service but not yet in the list.
    EXPECT_EQ(view.List().GetItemCountS(), 1);
    Advance(1000);
    EXPECT_EQ(view.RefreshCount(), made + 2) << "the timer's one pass";
    EXPECT_EQ(view.List().GetItemCountS(), 10);
    Advance(3000);
    EXPECT_EQ(view.RefreshCount(), made + 2) << "the timer stopped";
}

TEST_F(ListView, AtFiveHundredLinesTheNewestIsTheFirstRowAndTheOldestKeptTheLast)
{
    ASSERT_TRUE(Make());
    AddLines(501);
    hl::AdvanceClock(2000);
    Announce(view);
    EXPECT_EQ(view.List().GetItemCountS(), 500);
    EXPECT_EQ(Cell(0, 1), L"line 501");
    EXPECT_EQ(Cell(499, 1), L"line 2");
    EXPECT_EQ(Cell(500, 1), L"(none)");
    EXPECT_EQ(Cell(0, 0), L"2024-03-06 01:30:05.123") << "column 0 is the time";
    EXPECT_EQ(Cell(0, 2), L"(none)");
}

TEST_F(ListView, ADoubleClickShowsTheSamePopUpEachTimeWithTheListCurrent)
{
    ASSERT_TRUE(ShowWithLines(3));
    DoubleClickTheList();
    zrtools::CDlgLogView6* viewer = view.Viewer();
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->IsWindowVisible());
    CString caption;
    viewer->GetWindowText(caption);
    EXPECT_EQ(std::wstring(caption), L"日志查看");
    EXPECT_EQ(viewer->List().GetItemCountS(), 3);

    viewer->SendMessage(WM_CLOSE);
    hl::PumpUntilIdle();
    EXPECT_FALSE(viewer->IsWindowVisible()) << "closing only hides it";
    // These lines arrive while the pop-up is hidden, and the clock is not moved before the count
    // is checked: 3 + 2 = 5.
    AddLines(2, L"later ");
    Announce(*viewer);
    DoubleClickTheList();
    EXPECT_EQ(view.Viewer(), viewer) << "the same window";
    EXPECT_TRUE(viewer->IsWindowVisible());
    EXPECT_EQ(viewer->List().GetItemCountS(), 5) << "its refresh is not spaced out";
}

TEST_F(ListView, WithoutTheFrameADoubleClickOpensNothing)
{
    Remove(frame);
    ASSERT_TRUE(ShowWithLines(1));
    DoubleClickTheList();
    EXPECT_FALSE(view.Viewer());
}

TEST_F(ListView, WithoutTheServiceTheListIsEmptyAndANoticeChangesNothing)
{
    Remove(service);
    ASSERT_TRUE(Make());
    hl::AdvanceClock(2000);
    Announce(view);
    EXPECT_EQ(view.List().GetItemCountS(), 0);
    EXPECT_EQ(Cell(0, 1), L"(none)");
}

}  // namespace
