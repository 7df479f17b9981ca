// The first-generation grid's selection, keys, paging, mouse and its tab-strip relays.
#include "customgrid_fixture.h"

namespace customgridtest {
namespace {

class GridInput : public GridHost {
protected:
    std::set<int> ClickFiveCtrlNineShiftSeven();
};

std::set<int> GridInput::ClickFiveCtrlNineShiftSeven()
{
    const auto click = [&](int row) {
        const RECT r = grid.GetCellRect(row, 1);
        const POINT p = Screen((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        hl::MouseMove(p.x, p.y);
        hl::MouseDown(p.x, p.y);
        hl::MouseUp(p.x, p.y);
        hl::PumpUntilIdle();
    };
    click(5);
    hl::KeyDown(VK_CONTROL);
    click(9);
    hl::KeyUp(VK_CONTROL);
    hl::KeyDown(VK_SHIFT);
    click(7);
    hl::KeyUp(VK_SHIFT);
    std::set<int> rows;
    grid.GetSelectRow(rows);
    return rows;
}

TEST_F(GridInput, OnlyTheQuoteGridKeepsSeveralRows)
{
    CreateGrid(900);
    Fill(12, 3, 1);
    EXPECT_EQ(ClickFiveCtrlNineShiftSeven(), (std::set<int> { 5, 6, 7 }));
}

TEST_F(GridInput, OtherGridsKeepTheLastRow)
{
    CreateGrid(7);
    Fill(12, 3, 1);
    EXPECT_EQ(ClickFiveCtrlNineShiftSeven(), (std::set<int> { 7 }));
}

TEST_F(GridInput, DownOnTheLastVisibleRowScrollsAndKeyUpsReportIt)
{
    CreateGrid(7, 320, 100);
    Fill(20, 3, 1);
    const int last = grid.GetBeginRow() + grid.GetShowRows() - 1;
    grid.SetActiveCell(last, 0);
    grid.SetFocus();
    host.notes.clear();
    hl::PressKey(VK_DOWN);
    hl::PumpUntilIdle();
    const auto begins = host.Of(CGN_BEGINROWCHANGED);
    ASSERT_EQ(begins.size(), 1u);
    EXPECT_EQ(begins[0].values, (std::vector<int> { 1, 2, 0, 1 }));
    int row = 0;
    int col = 0;
    grid.GetActiveCell(row, col);
    EXPECT_EQ(row, last + 1);
    hl::PressKey(VK_F5);
    hl::PumpUntilIdle();
    const auto ups = host.Of(CGN_KEYUP);
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(ups[0].values[0], VK_DOWN);
    EXPECT_EQ(ups[0].values[3], 1);
    EXPECT_EQ(ups[1].values[3], 0);
}

TEST_F(GridInput, FirstPageReportsTheBeginRowButNoActiveCell)
{
    CreateGrid(7, 320, 100);
    Fill(30, 3, 1);
    grid.SetActiveCell(12, 0);
    grid.SetBeginRow(10);
    host.notes.clear();
    grid.ToFirstPage();
    EXPECT_EQ(grid.GetBeginRow(), 1);
    ASSERT_EQ(host.Of(CGN_BEGINROWCHANGED).size(), 1u);
    EXPECT_TRUE(host.Of(CGN_ACTIVECELLCHANGED).empty());
    int row = 0;
    int col = 0;
    grid.GetActiveCell(row, col);
    EXPECT_EQ(row, 1);
}

TEST_F(GridInput, PagingMovesTheBeginAndActiveRows)
{
    CreateGrid(7, 320, 100);
    Fill(30, 3, 1);
    grid.SetActiveCell(2, 0);
    const int page = grid.m_pageRows;
    ASSERT_GT(page, 0);
    grid.ChangePage(0, false);
    EXPECT_EQ(grid.GetBeginRow(), 1 + page);
    int row = 0;
    int col = 0;
    grid.GetActiveCell(row, col);
    EXPECT_EQ(row, 2 + page);
    grid.ToLastPage();
    EXPECT_EQ(grid.GetBeginRow(), 30 - page);
    grid.ChangePage(0, true);
    EXPECT_EQ(grid.GetBeginRow(), 1);
    grid.WheelUpDown(0);
    EXPECT_EQ(grid.GetBeginRow(), 2);
}

TEST_F(GridInput, ShortHeaderDragClicksAndMovesNothing)
{
    CreateGrid(7);
    Fill(5, 4, 1);
    grid.SetMoveColEnable(1);
    const POINT head = Middle(0, 1);
    host.notes.clear();
    Down(head.x, head.y);
    Up(head.x + 15, head.y);
    EXPECT_EQ(host.Of(CGN_CELLCLICK).size(), 1u);
    EXPECT_EQ(host.Of(CGN_CELLLBUTTONUP).size(), 1u);
    EXPECT_TRUE(host.Of(CGN_COLMOVED).empty());
    // Press and release reach the parent with the packed screen point.
    ASSERT_GE(host.messages.size(), 2u);
    const POINT screen = Screen(head.x, head.y);
    EXPECT_EQ(host.messages[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(host.messages[0].lParam, static_cast<LPARAM>((screen.y << 16) | screen.x));
}

TEST_F(GridInput, LongHeaderDragMovesTheColumn)
{
    CreateGrid(7);
    Fill(5, 4, 1);
    grid.SetMoveColEnable(1);
    const POINT head = Middle(0, 0);
    host.notes.clear();
    Down(head.x, head.y);
    const POINT to = Middle(0, 2);
    const POINT p = Screen(to.x, to.y);
    hl::MouseMove(p.x, p.y);
    hl::PumpUntilIdle();
    Up(to.x, to.y);
    const auto moved = host.Of(CGN_COLMOVED);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].values[0], 0);
    EXPECT_EQ(moved[0].values[1], 2);
}

struct OwnerLog {
    std::vector<std::pair<UINT, Note>> calls;
    std::vector<UINT> messages;
};

void Owner(void* user, UINT, UINT message, WPARAM, LPARAM lParam)
{
    auto* log = static_cast<OwnerLog*>(user);
    log->messages.push_back(message);
    if (message == 78) log->calls.emplace_back(message, ReadNote(lParam));
}

TEST_F(GridInput, TabNotificationsAreRelayedToTheOwnerCallback)
{
    OwnerLog log;
    CreateGrid(7);
    grid.SetCallBack(&log, &Owner);
    CCustomTab::NMSheetMoved record {};
    record.hdr.hwndFrom = grid.GetTab()->m_hWnd;
    record.hdr.idFrom = CCustomGrid::IDC_GRID_TAB;
    record.hdr.code = CCustomTab::CTN_SHEETMOVED;
    record.source = 4;
    record.drop = 1;
    ::SendMessageW(grid.m_hWnd, WM_NOTIFY, CCustomGrid::IDC_GRID_TAB, reinterpret_cast<LPARAM>(&record));
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0].second.code, CGN_TABSHEETMOVED);
    EXPECT_EQ(log.calls[0].second.values, (std::vector<int> { 4, 1 }));
    EXPECT_TRUE(host.notes.empty());
}

TEST_F(GridInput, TypeChangeSetsTheBandAndTellsTheParent)
{
    CreateGrid(7);
    Fill(3, 3);
    grid.ShowTabCtrl(1);
    ::SendMessageW(grid.m_hWnd, CCustomGrid::TabTypeChangedMsg, 40, 0);
    EXPECT_EQ(grid.m_tabBandHeight, 40);
    EXPECT_EQ(grid.m_cellArea.bottom, 200 - 40);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].message, CCustomGrid::TabTypeChangedMsg);
    EXPECT_EQ(host.messages[0].wParam, 0u);
    ::SendMessageW(grid.m_hWnd, CCustomGrid::TabBandHeightMsg, 30, 0);
    EXPECT_EQ(grid.m_tabBandHeight, 30);
}

TEST_F(GridInput, TheStripsSubRowBarFollowsTheGridsBar)
{
    CreateGrid(7);
    Fill(3, 12);
    grid.ShowTabCtrl(1);
    ASSERT_TRUE(grid.m_showHBar);
    // The strip's layered type shows a sub-row; its bar takes the grid's bar's x range.
    CCustomTab* tab = grid.GetTab();
    EXPECT_EQ(static_cast<CustomTabHost*>(&grid)->HorizontalBarRect().right, grid.m_hBarRect.right);
    EXPECT_EQ(static_cast<CustomTabHost*>(&grid)->ScrollBarWidth(), 16);
    ASSERT_NE(tab, nullptr);
    grid.ScrollBarBlockPosChanged(tab->GetSubRowBar(), 0, 2);
    EXPECT_EQ(grid.GetBeginCol(), 2);
}

}  // namespace
}  // namespace customgridtest
