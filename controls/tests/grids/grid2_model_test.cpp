/*
 * Checks the grid's table, its layout arithmetic, the notes its host records and its lock. Model,
 * Windows and Sizes are aliases of one fixture, so they differ in suite name only, and gtest
 * builds a fresh fixture for each test. A typical test sizes the table, makes a change and
 * compares return values, probe fields or recorded notes with worked-out numbers. Tests that leave
 * out CreateGrid run the table with no window behind it. Unless a test sets other sizes, geometry
 * after CreateGrid follows from 20 pixel rows and 50 pixel columns in a 320 x 200 client area.
 */
#include <climits>
#include <mutex>
#include <thread>

#include "grid2_fixture.h"

namespace {

using grid2test::GridHost;
using grid2test::ProbeGrid;

using Model = GridHost;

TEST_F(Model, DefaultSizesAreTheDesignedOnesAtNinetySixDpi)
{
    // No window is made here, so these values must come from construction alone.
    const ProbeGrid fresh;
    EXPECT_EQ(fresh.m_defaultRowHeight, 20.0f);
    EXPECT_EQ(fresh.m_defaultColWidth, 50);
    EXPECT_EQ(fresh.m_scrollBarWidth, 16);
    EXPECT_EQ(fresh.m_scrollBarHeight, 16);
    EXPECT_EQ(fresh.m_tabBandHeight, 24);
    // A percentage of the bottom line, not pixels; showing the tab strip lowers it to 20.
    EXPECT_EQ(fresh.m_hBarFixedLength, 100);
    EXPECT_EQ(const_cast<ProbeGrid&>(fresh).GetGestureStatus(CPoint(3, 4)), 0u);
}

TEST_F(Model, CreateAddsClipChildrenAndBuildsTheBarsAndTheStrip)
{
    CreateGrid();
    EXPECT_TRUE(grid.GetStyle() & WS_CLIPCHILDREN);
    ASSERT_TRUE(grid.m_vBar && grid.m_hBar && grid.m_tab);
    EXPECT_EQ(::GetDlgCtrlID(grid.m_vBar->m_hWnd), 1111);
    EXPECT_EQ(::GetDlgCtrlID(grid.m_hBar->m_hWnd), 1112);
    EXPECT_EQ(::GetDlgCtrlID(grid.m_tab->m_hWnd), 1113);
    EXPECT_EQ(grid2test::ProbeBar::SpeedOf(grid.m_vBar), 5);
    EXPECT_EQ(grid2test::ProbeBar::SpeedOf(grid.m_hBar), 5);
    EXPECT_FALSE(grid.m_tab->IsWindowVisible());  // no tab strip until asked
    // With an empty table neither bar nor strip takes space, so the cells get the full client
    // area.
    EXPECT_EQ(grid.m_cellArea.right, 320);
    EXPECT_EQ(grid.m_cellArea.bottom, 200);
}

TEST_F(Model, SetRowsWithoutRebuildAlwaysReportsTheActiveRow)
{
    CreateGrid();
    grid.SetCols(3, 1);
    ASSERT_TRUE(grid.SetRows(5, 1));
    // Sizing the table may already have sent notes; clearing them makes the counts below belong to
    // one call.
    host.notes.clear();

    // An unchanged count without rebuild answers FALSE, yet the active row note still goes out, so
    // a FALSE result does not mean that the host heard nothing.
    EXPECT_FALSE(grid.SetRows(5, 0));
    auto active = host.Of(CGN2_ACTIVEROW);
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0].values, (std::vector<int> { 0, 0, -1 }));

    host.notes.clear();
    EXPECT_TRUE(grid.SetRows(7, 0));
    EXPECT_EQ(grid.GetRows(), 7);
    active = host.Of(CGN2_ACTIVEROW);
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0].values, (std::vector<int> { 0, 0, -1 }));
    std::wstring text;
    EXPECT_EQ(grid.GetCellText(6, 2, text), 1);  // the added rows have cells

    // A negative count is refused with or without rebuild. SetCols(3, 0) is FALSE for another
    // reason: there are three columns already, so nothing changes.
    EXPECT_FALSE(grid.SetRows(-1, 1));
    EXPECT_FALSE(grid.SetCols(-1, 0));
    EXPECT_FALSE(grid.SetCols(3, 0));
    EXPECT_EQ(grid.GetRows(), 7);
}

TEST_F(Model, RefusedRowAndColumnCountsLeaveTheTable)
{
    grid.SetCols(4, 1);
    grid.SetRows(5, 1);
    grid.SetCellText(4, 3, CString(L"kept"));
    // The calls run in list order while the array is built. Every refusal has therefore happened
    // before the loop reads a result, and the checks after it see the combined effect on the
    // table.
    struct Case {
        const char* what;
        BOOL result;
    } const cases[] = {
        { "add none", grid.AddRows(0, -1) },
        { "add before a missing row", grid.AddRows(1, 5) },
        { "add at a negative row", grid.AddRows(1, -2) },
        { "delete more than there are", grid.DeleteRows(6, -1) },
        { "delete past the end", grid.DeleteRows(2, 4) },
        { "delete none", grid.DeleteCols(0, 0) },
        { "add columns before a missing one", grid.AddCols(1, 4) },
        // Room for the cells of a billion rows cannot be had.
        { "rebuild too many rows", grid.SetRows(1'000'000'000, 1) },
        { "rebuild too many columns", grid.SetCols(INT_MAX, 1) },
        { "add too many rows", grid.AddRows(INT_MAX - 5, -1) },
    };
    for (const Case& c : cases) EXPECT_FALSE(c.result) << c.what;
    EXPECT_EQ(grid.GetRows(), 5);
    EXPECT_EQ(grid.GetCols(), 4);
    std::wstring text;
    // The last cell keeps its text only if a failed rebuild leaves the old cells alone until the
    // new ones are certain.
    ASSERT_EQ(grid.GetCellText(4, 3, text), 1);
    EXPECT_EQ(text, L"kept");
}

TEST_F(Model, AddedAndDeletedRowsMoveTheCellsWithThem)
{
    grid.SetCols(2, 1);
    grid.SetRows(3, 1);
    for (int r = 0; r < 3; ++r) grid.SetCellText(r, 0, CString(std::to_wstring(r).c_str()));
    // The first column goes from 0, 1, 2 to 0, empty, empty, 1, 2, as new rows go in before row 1.
    // The new column 0 then pushes these texts to column 1, and deleting row 0 leaves empty,
    // empty, 1, 2.
    ASSERT_TRUE(grid.AddRows(2, 1));
    ASSERT_TRUE(grid.AddCols(1, 0));
    ASSERT_TRUE(grid.DeleteRows(1, 0));
    std::vector<std::wstring> column;
    for (int r = 0; r < grid.GetRows(); ++r) {
        std::wstring text;
        grid.GetCellText(r, 1, text);
        column.push_back(text);
    }
    EXPECT_EQ(column, (std::vector<std::wstring> { L"", L"", L"1", L"2" }));
    // The position and width arrays must keep step with the table: 3 + 2 - 1 rows and 2 + 1
    // columns.
    EXPECT_EQ(grid.m_rowTop.size(), 4u);
    EXPECT_EQ(grid.m_colWidth.size(), 3u);
}

TEST_F(Model, DeletingBelowTheFixedRowsClearsThemAndTheLostActiveRowIsSkipped)
{
    CreateGrid();
    Fill(6, 3, 3);
    grid.SetActiveCell(5, 1, -1);
    // Position -1 deletes from the end, so rows 2 to 5 go, the active row 5 among them. Two rows
    // are fewer than the three fixed ones, and the fixed count drops to 0 rather than to 2.
    ASSERT_TRUE(grid.DeleteRows(4, -1));
    EXPECT_EQ(grid.GetRows(), 2);
    EXPECT_EQ(grid.GetFixedRows(), 0);
    int row = 0;
    int col = 0;
    grid.GetActiveCell(row, col);
    EXPECT_EQ(row, 5);  // the index stays, past the end

    // Painting, band repaints, steps and redraws of the gone row read nothing that is gone.
    grid.DrawView(HDC());
    grid.ReDrawRow(5);
    grid.ReDrawRows(0, 5, 1);
    grid.RedrawCell(5, 1, TRUE);
    grid.RedrawCells(0, 5, 0, 1, TRUE);
    grid.DrawActiveRowBK(grid.m_memDc);
    grid.ChangeActiveRowOneRow(1);
    Paint();
    // Writing to the missing row must not create it, which the 0 from GetCellText confirms.
    grid.SetCellText(5, 1, CString(L"x"));
    std::wstring text;
    EXPECT_EQ(grid.GetCellText(5, 1, text), 0);
}

TEST_F(Model, RightBeginLaysColumnsFromTheRightEdge)
{
    CreateGrid();
    grid.SetRightBegin(1);
    grid.SetCols(2, 1);
    grid.SetRows(2, 1);
    ASSERT_TRUE(grid.AddCols(1, -1));
    const int right = grid.m_cellArea.right;
    // Column 0 touches the right edge and each later column ends where the one before it starts.
    // With 50 pixel columns and an edge at 320, the left sides are 270, 220 and 170.
    EXPECT_EQ(grid.m_colLeft[0] + grid.m_colWidth[0], right);
    EXPECT_EQ(grid.m_colLeft[1] + grid.m_colWidth[1], grid.m_colLeft[0]);
    EXPECT_EQ(grid.m_colLeft[2] + grid.m_colWidth[2], grid.m_colLeft[1]);  // appended left of the last
}

TEST_F(Model, CellRectanglesAreInsetForGridLinesAndEmptyOutside)
{
    CreateGrid();
    Fill(3, 3);
    // Column 2 starts at x = 100 and row 1 at y = 20. With grid lines on, left and top move in by
    // one pixel to 101 and 21, while right and bottom stay at 150 and 40.
    const RECT inside = grid.GetCellRect(1, 2);
    EXPECT_EQ(inside.left, 101);
    EXPECT_EQ(inside.top, 21);
    EXPECT_EQ(inside.right, 150);
    EXPECT_EQ(inside.bottom, 40);
    grid.ShowGrid(0);
    EXPECT_EQ(grid.GetCellRect(1, 2).left, 100);
    // POINT only carries a pair here: x is the row and y the column. With a 3 x 3 table, 3 is the
    // first index past the end.
    for (const POINT at : { POINT { 3, 0 }, POINT { 0, 3 }, POINT { -1, 0 }, POINT { 0, -1 } }) {
        const RECT r = grid.GetCellRect(at.x, at.y);
        EXPECT_TRUE(r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0) << at.x << "," << at.y;
    }
}

TEST_F(Model, ShowCategoryTakesTwentyTwoPixelsOffTheCells)
{
    CreateGrid();
    const int before = grid.m_cellArea.bottom;
    // A result of 0 is no refusal for this message, as the area does shrink.
    EXPECT_EQ(grid.SendMessage(CGM2_SHOWCATEGORY, 1, 0), 0);
    EXPECT_EQ(grid.m_cellArea.bottom, before - 22);
    grid.SendMessage(CGM2_SHOWCATEGORY, 0, 0);
    EXPECT_EQ(grid.m_cellArea.bottom, before);
    EXPECT_EQ(grid.SendMessage(CGM2_DEFLATESIZE, 0, MAKELPARAM(3, 4)), 1);
}

TEST_F(Model, ShowingTheTabStripGivesTheHorizontalBarAFifthOfTheLine)
{
    CreateGrid();
    Fill(3, 12);  // wider than the grid: the horizontal bar shows
    ASSERT_TRUE(grid.IsShowHorScrollBar());
    grid.ShowTabCtrl(1);
    EXPECT_EQ(grid.m_hBarFixedLength, 20);
    EXPECT_TRUE(grid.m_hBarDockStyle & CCustomGrid2::DockPartial);
    EXPECT_TRUE(grid.m_tab->IsWindowVisible());
    const RECT cells = grid.m_cellArea;
    EXPECT_EQ(cells.bottom, 200 - 24);
    EXPECT_EQ(grid.m_hBarRect.right, cells.right);
    // A fifth of 320 is 64, so the bar runs from x = 256 to 320 and the strip takes everything
    // left of it.
    EXPECT_EQ(grid.m_hBarRect.right - grid.m_hBarRect.left, (cells.right - cells.left) * 20 / 100);
    EXPECT_EQ(grid.m_tabRect.left, cells.left);
    EXPECT_EQ(grid.m_tabRect.right, grid.m_hBarRect.left);
    // The band is 24 pixels high and the bar 16, which leaves (24 - 16) / 2 = 4 above and below:
    // 180 to 196.
    EXPECT_EQ(grid.m_hBarRect.top, 200 - 24 + 4);  // centred in the tab line
    EXPECT_EQ(grid.m_hBarRect.bottom, 200 - 4);
}

TEST_F(Model, ScrollParametersCountColumnsAndReportUnchangedBars)
{
    CreateGrid();
    Fill(3, 10, 0, 1);
    ASSERT_TRUE(grid.IsShowHorScrollBar());
    EXPECT_FALSE(grid.IsShowVerScrollBar());
    // The horizontal total is the scrollable columns plus one, here 10 with one fixed column. The
    // vertical total has no such extra: 30 rows with one fixed give 29.
    EXPECT_EQ(grid.m_hBar->GetTotal(), 10 - 1 + 1);
    host.notes.clear();
    // Nothing has changed since the last layout, yet both bars are reported.
    grid.GetScrollBarParam(0);
    const auto notes = host.Of(CGN2_SCROLLPARAM);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].values, (std::vector<int> { 1, 0, 0, 0 }));
    EXPECT_EQ(notes[1].values, (std::vector<int> { 0, 1, 0, 0 }));

    host.notes.clear();
    // Ten columns of 20 pixels need 200 of the 320 available.
    grid.SetColWidth(20);  // now everything fits: the horizontal bar goes
    EXPECT_FALSE(grid.IsShowHorScrollBar());
    const auto after = host.Of(CGN2_SCROLLPARAM);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].values, (std::vector<int> { 0, 1, 0, 0 }));
    EXPECT_EQ(grid.m_hBar->GetPos(), 0);
    EXPECT_EQ(grid.m_hBar->GetTotal(), grid.m_hBar->GetOnePageCount());  // a total of 1 never falls below the page
}

TEST_F(Model, AVerticalBarAppearsWithRowsThatOverflow)
{
    CreateGrid();
    Fill(30, 3, 1);
    EXPECT_TRUE(grid.IsShowVerScrollBar());
    EXPECT_EQ(grid.m_cellArea.right, 320 - 16);
    // One fixed row leaves 180 of the 200 pixels, room for nine scrolling rows of 20.
    EXPECT_EQ(grid.GetShowRows(), 9);
    EXPECT_EQ(grid.m_pageRows, 8);  // a page row leaves some room below it
    EXPECT_EQ(grid.m_vBar->GetTotal(), 29);
    grid.SetBeginRow(10);
    EXPECT_EQ(grid.GetBeginRow(), 10);
    // Bar positions count from the first scrolling row, so row 10 behind one fixed row is position
    // 9.
    EXPECT_EQ(grid.m_vBar->GetPos(), 9);
    grid.SetBeginRow(0);  // a fixed row is no begin row
    EXPECT_EQ(grid.GetBeginRow(), 10);
}

TEST_F(Model, CellDefaultsReachEveryCellAndNewOnes)
{
    grid.SetCols(2, 1);
    grid.SetRows(2, 1);
    // The defaults are set after the rows exist and before one is added, so the loop covers both
    // rewritten and new cells.
    grid.SetCellDefaultBKColor(RGB(1, 2, 3));
    grid.SetCellDefaultTextColor(RGB(4, 5, 6));
    grid.SetCellDefaultTextFormat(DT_LEFT);
    grid.AddRows(1, -1);
    for (int r = 0; r < 3; ++r) {
        COLORREF back = 0;
        COLORREF text = 0;
        UINT format = 0;
        grid.GetCellBKColor(r, 1, back);
        grid.GetCellTextColor(r, 1, text);
        grid.GetCellTextFormat(r, 1, format);
        EXPECT_EQ(back, RGB(1, 2, 3)) << r;
        EXPECT_EQ(text, RGB(4, 5, 6)) << r;
        EXPECT_EQ(format, static_cast<UINT>(DT_LEFT)) << r;
    }
    grid.SetDrawCellCallback(1);
    COLORREF back = 0;
    EXPECT_EQ(grid.GetCellBKColor(0, 0, back), 0);  // no cells while the owner draws them
    // A default must still be stored when there are no cells to write it to.
    grid.SetCellDefaultBKColor(RGB(9, 9, 9));
    COLORREF stored = 0;
    grid.GetCellDefaultBKColor(stored);
    EXPECT_EQ(stored, RGB(9, 9, 9));
}

// The lock is re-entrant: an owner may change the grid from a callback of its full paint, and
// another thread waits while a paint holds it.
TEST_F(Model, TheGridLockIsReentrantAndExcludesOtherThreads)
{
    CreateGrid();
    Fill(4, 2);
    static ProbeGrid* s_grid = nullptr;
    // Starts as true, so the test also fails if the callback never gets to row 1.
    static bool s_otherGotIt = true;
    s_grid = &grid;
    grid.SetDrawRowCallbackFun(nullptr, [](void*, CCustomGrid2* g, HDC, int row) {
        // Acting on one row only keeps the result countable: four rows plus one added make five.
        if (row != 1) return;
        g->AddRows(1, -1);  // takes the lock again on this thread
        // The attempt needs its own thread, since the painting thread would be let in again. It
        // must be try_lock: a blocking lock would wait for the paint while the paint waits in
        // join.
        std::thread other([] { s_otherGotIt = s_grid->m_lock.try_lock(); });
        other.join();
        if (s_otherGotIt) s_grid->m_lock.unlock();
    });
    grid.DrawView(HDC());
    EXPECT_EQ(grid.GetRows(), 5);
    EXPECT_FALSE(s_otherGotIt);
}

TEST_F(Model, SetScrollBarTakesOnlyScrollBars)
{
    CreateGrid();
    Fill(30, 3);
    CCustomScrollBar2* const own = grid.m_vBar;
    CWnd stranger;
    stranger.CreateEx(0, AfxDefaultWndClass(), L"", WS_CHILD, 0, 0, 10, 10, host.m_hWnd, HMENU());
    grid.SetScrollBar(1, &stranger);
    EXPECT_EQ(grid.GetScrollBar(1), own);  // refused, nothing changed

    auto* outside = new grid2test::ProbeBar(1);
    // Placed to the right of the 320 pixel grid as a child of the host, not of the grid.
    ASSERT_TRUE(outside->Create(L"", WS_CHILD | WS_VISIBLE, RECT { 330, 0, 346, 200 }, &host, 77));
    grid.UseScrollBarOutside(1, 1);
    grid.SetScrollBar(1, outside);
    EXPECT_EQ(grid.GetScrollBar(1), outside);
    grid.GetScrollBarParam(1);
    EXPECT_EQ(outside->GetTotal(), 30);

    outside->MoveTo(4);  // the outside bar now drives the grid
    // Without fixed rows, bar position and begin row are the same number.
    EXPECT_EQ(grid.GetBeginRow(), 4);
    EXPECT_EQ(grid.m_vBar, outside);

    // This test owns the outside bar, so the grid has to let go of the pointer before the bar is
    // destroyed and deleted.
    grid.SetScrollBar(1, nullptr);
    EXPECT_EQ(grid.GetScrollBar(1), nullptr);
    outside->DestroyWindow();
    delete outside;
    stranger.DestroyWindow();
}

}  // namespace

namespace {

using grid2test::GridHost;

using Windows = GridHost;

TEST_F(Windows, ASubclassedControlLaysOutAndPaints)
{
    const HWND hwnd = ::CreateWindowExW(0, L"MFCCustomGridCtrl", L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100,
                                        host.m_hWnd, HMENU(901), HINSTANCE(), nullptr);
    ASSERT_TRUE(hwnd);
    // The window was created before the grid object was attached, so its WM_CREATE has already
    // gone by. The bars, the strip and the layout must come from the subclassing itself.
    ASSERT_TRUE(grid.SubclassWindow(hwnd));
    ASSERT_TRUE(grid.m_vBar && grid.m_tab);
    EXPECT_EQ(grid.m_cellArea.right, 200);
    grid.SetBackColor(RGB(0, 0, 255));
    grid.SetCols(2, 1);
    grid.SetRows(2, 1);
    grid.CalcShowRows();
    grid.CalcShowCols();
    grid.SetCellBKColor(1, 1, RGB(255, 0, 0));
    grid.DrawView(HDC());
    // Cell (1, 1) covers x 50 to 100 and y 20 to 40, so the first point lies in it. The second
    // lies outside the 100 x 40 table and shows the background brush.
    EXPECT_EQ(PixelAt(70, 30), RGB(255, 0, 0));
    EXPECT_EQ(PixelAt(150, 80), RGB(0, 0, 255));
}

TEST_F(Windows, AGridWithoutParentSendsNothingAndBadCountsAreIgnored)
{
    ASSERT_TRUE(grid.CreateEx(0, L"MFCCustomGridCtrl", L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, HWND(), HMENU()));
    grid2test::hl::PumpUntilIdle();
    grid.SetCols(3, 1);
    EXPECT_TRUE(grid.SetRows(30, 0));
    // Negative fixed counts leave the former value, 0, in place.
    grid.SetFixedRows(-2);
    grid.SetFixedCols(-1);
    EXPECT_EQ(grid.GetFixedRows(), 0);
    EXPECT_EQ(grid.GetFixedCols(), 0);
    grid.ChangePage(0, true);
    grid.ChangeActiveRowOneRow(0);
    grid.ScrollBarBlockPosChanged(grid.m_vBar, 1, 1000);  // a bar out of step with the table
    grid.DrawView(HDC());
    EXPECT_TRUE(host.notes.empty());
}

}  // namespace

namespace {

using grid2test::GridHost;

using Sizes = GridHost;

TEST_F(Sizes, AutoSizeFitsEachColumnToItsWidestText)
{
    CreateGrid();
    grid.SetCols(3, 1);
    grid.SetRows(2, 1);
    grid.SetCellText(0, 0, CString(L"ab"));
    grid.SetCellText(1, 0, CString(L"abcdef"));
    grid.SetCellText(1, 1, CString(L"x"));
    // Text widths depend on the font the system supplies, so the expected numbers are measured
    // with GDI rather than written down.
    const HDC dc = ::GetDC(grid.m_hWnd);
    SIZE widest {};
    SIZE single {};
    ::GetTextExtentPoint32W(dc, L"abcdef", 6, &widest);
    ::GetTextExtentPoint32W(dc, L"x", 1, &single);
    ::ReleaseDC(grid.m_hWnd, dc);
    grid.AutoSize();
    // Column 0 follows its longer text from row 1, and column 2, which has no text, shrinks to 0.
    EXPECT_EQ(grid.m_colWidth, (std::vector<int> { widest.cx, single.cx, 0 }));
    EXPECT_EQ(grid.m_colLeft[1], widest.cx);
    EXPECT_EQ(grid.m_colLeft[2], widest.cx + single.cx);
}

TEST_F(Sizes, TheActiveRowCanTakeItsOwnHeight)
{
    CreateGrid();
    Fill(10, 2, 1);
    grid.SetActiveCell(2, 0, -1);
    grid.SetActiveRowHeight(35);
    EXPECT_EQ(grid.GetRowHeight(2), 20);  // not enabled yet
    grid.EnableActiveRowHeight(true);
    EXPECT_EQ(grid.GetRowHeight(2), 35);
    grid.SetActiveCell(4, 0, -1);
    EXPECT_EQ(grid.GetRowHeight(2), 20);
    EXPECT_EQ(grid.GetRowHeight(4), 35);
    // The fixed row takes 20, rows 1 to 3 take 60 and the active row 4 takes 35, so row 5 starts
    // at 115; the grid line inset makes it 116.
    EXPECT_EQ(grid.GetCellRect(5, 0).top, 20 + 3 * 20 + 35 + 1);
    grid.EnableActiveRowHeight(false);
    EXPECT_EQ(grid.GetRowHeight(4), 20);
}

TEST_F(Sizes, SetActiveCellExCentresTheRow)
{
    CreateGrid();
    Fill(40, 2, 1);
    ASSERT_EQ(grid.m_pageRows, 8);
    grid.SetActiveCellEx(20, 1);
    int row = 0;
    int col = 0;
    grid.GetActiveCell(row, col);
    EXPECT_EQ(row, 20);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(grid.GetBeginRow(), 20 - 8 / 2);
    // Centring would begin at 2 - 4 = -2, so the first scrolling row, 1, is used.
    grid.SetActiveCellEx(2, 0);  // near the top: the first page
    EXPECT_EQ(grid.GetBeginRow(), 1);
    // Centring would begin at 35 and leave the page half empty; 32 is the last begin row that
    // fills eight rows.
    grid.SetActiveCellEx(39, 0);  // near the end: the last page
    EXPECT_EQ(grid.GetBeginRow(), 40 - 8);
    grid.SetActiveCellEx(40, 0);  // past the end: nothing
    grid.GetActiveCell(row, col);
    EXPECT_EQ(row, 39);
}

}  // namespace
