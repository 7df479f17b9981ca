// The first-generation grid's table, layout arithmetic, scroll parameters and cell records.
#include <climits>
#include <cwchar>

#include "customgrid_fixture.h"

namespace customgridtest {
namespace {

using GridModel = GridHost;

// Calls the grid directly, without simulated input, and checks its return values, its layout
// members and its window. Changes to the table flow on into row tops, column lefts, the cell area
// and the scroll bars, so many tests change one thing and read what follows from it. Calls that
// change or look up the table answer 1 when they did so and 0 when they refused, and a refusal
// must leave the table as it was. Two tests skip CreateGrid on purpose, to use the grid before it
// has a window.
TEST_F(GridModel, NewGridIsEmptyAndActiveCellIsOrigin)
{
    CreateGrid();
    EXPECT_EQ(grid.GetRows(), 0);
    EXPECT_EQ(grid.GetCols(), 0);
    int row = -1;
    int col = -1;
    EXPECT_EQ(grid.GetActiveCell(row, col), 1);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 0);
    EXPECT_TRUE(::GetWindowLongW(grid.m_hWnd, GWL_STYLE) & WS_CLIPCHILDREN);
    wchar_t name[64] {};
    ::GetClassNameW(grid.m_hWnd, name, 64);
    EXPECT_STREQ(name, L"MFCCustomGridCtrl");
}

// The arguments are the row count and the number of fixed rows. Repeating the present pair, a
// negative count and INT_MAX are all refused, and the cells and row tops keep matching the 12
// rows.
TEST_F(GridModel, SetRowsRebuildsAppendsAndRefusesRepeats)
{
    CreateGrid();
    grid.SetCols(3, 1);
    ASSERT_EQ(grid.SetRows(10, 1), 1);
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(grid.m_rowTop[i], grid.m_cellArea.top + 20.0f * i) << i;
    EXPECT_EQ(grid.SetRows(12, 0), 1);
    EXPECT_EQ(grid.GetRows(), 12);
    EXPECT_EQ(grid.m_cells.size(), 12u);
    EXPECT_EQ(grid.SetRows(12, 0), 0);
    EXPECT_EQ(grid.SetRows(-1, 1), 0);
    EXPECT_EQ(grid.SetRows(INT_MAX, 1), 0);
    EXPECT_EQ(grid.GetRows(), 12);
    EXPECT_EQ(grid.m_rowTop.size(), 12u);
}

TEST_F(GridModel, AddAndDeleteRefuseBadCountsAndPositions)
{
    CreateGrid();
    grid.SetCols(2, 1);
    grid.SetRows(3, 1);
    EXPECT_EQ(grid.DeleteRows(5, -1), 0);
    // Two rows from row 2 would need a row 3, which a table of three rows does not have.
    EXPECT_EQ(grid.DeleteRows(2, 2), 0);
    EXPECT_EQ(grid.DeleteRows(0, 0), 0);
    EXPECT_EQ(grid.AddRows(0, -1), 0);
    // Position 3 equals the row count and is refused; rows are appended with position -1 instead.
    EXPECT_EQ(grid.AddRows(1, 3), 0);
    EXPECT_EQ(grid.GetRows(), 3);
    grid.SetCellText(1, 0, CString(L"one"));
    // Two rows inserted at 1 push the marked text from row 1 to row 3, and deleting two rows at 1
    // brings it back. The columns are checked the same way, from 0 to 1 and back.
    EXPECT_EQ(grid.AddRows(2, 1), 1);
    std::wstring text;
    ASSERT_EQ(grid.GetCellText(3, 0, text), 1);
    EXPECT_EQ(text, L"one");
    EXPECT_EQ(grid.DeleteRows(2, 1), 1);
    ASSERT_EQ(grid.GetCellText(1, 0, text), 1);
    EXPECT_EQ(text, L"one");
    EXPECT_EQ(grid.AddCols(1, 0), 1);
    EXPECT_EQ(grid.GetCols(), 3);
    ASSERT_EQ(grid.GetCellText(1, 1, text), 1);
    EXPECT_EQ(text, L"one");
    EXPECT_EQ(grid.DeleteCols(4, -1), 0);
    EXPECT_EQ(grid.DeleteCols(1, 0), 1);
    ASSERT_EQ(grid.GetCellText(1, 0, text), 1);
    EXPECT_EQ(text, L"one");
}

TEST_F(GridModel, FixedRowsCountWhollyVisibleRowsAndPage)
{
    CreateGrid(900, 320, 100);
    Fill(5, 2, 2);
    EXPECT_EQ(grid.m_cellArea.bottom - grid.m_cellArea.top, 100);
    // 100 px hold five rows of 20 px, and the two fixed ones leave 3. A page is one row less, 2,
    // so a row stays in sight when paging.
    EXPECT_EQ(grid.GetShowRows(), 3);
    EXPECT_EQ(grid.m_pageRows, 2);
}

TEST_F(GridModel, AutomaticBarNarrowsTheAreaAndGoesAgain)
{
    CreateGrid(900, 320, 100);
    Fill(4, 2);
    EXPECT_EQ(grid.m_showVBar, 0);
    const int right = grid.m_cellArea.right;
    // Five rows fit, so going from 4 to 10 needs the bar. It takes its width from the cell area,
    // and the area must get exactly that width back when the rows go.
    grid.AddRows(6, -1);
    EXPECT_EQ(grid.m_showVBar, 1);
    EXPECT_EQ(grid.m_cellArea.right, right - grid.m_scrollBarWidth);
    grid.DeleteRows(6, -1);
    EXPECT_EQ(grid.m_showVBar, 0);
    EXPECT_EQ(grid.m_cellArea.right, right);
}

TEST_F(GridModel, TabStripSharesTheBottomBandWithTheBar)
{
    CreateGrid();
    Fill(3, 3);
    grid.ShowHScrollBar(1);
    // Three columns of 50 px fit in 320, so the bar is not needed; automatic bars are switched off
    // and the bar is asked for again to have it shown.
    grid.AutoScrollBar(0);
    grid.ShowHScrollBar(1);
    grid.ShowTabCtrl(1);
    EXPECT_EQ(grid.m_hBarFixedLength, 20);
    EXPECT_TRUE(grid.m_hBarDockStyle & 0x1);
    const int width = grid.m_cellArea.right - grid.m_cellArea.left;
    EXPECT_EQ(grid.m_hBarRect.right, grid.m_cellArea.right);
    // The fixed length is a percentage: for an area 320 px wide the bar gets 320 * 20 / 100 = 64
    // px at the right end, and the strip the 256 px before it.
    EXPECT_EQ(grid.m_hBarRect.right - grid.m_hBarRect.left, width * 20 / 100);
    EXPECT_EQ(grid.m_tabRect.left, grid.m_cellArea.left);
    EXPECT_EQ(grid.m_tabRect.right, grid.m_hBarRect.left);
    EXPECT_EQ(grid.m_cellArea.bottom, 200 - grid.m_tabBandHeight);
    RECT tab {};
    ::GetWindowRect(grid.GetTab()->m_hWnd, &tab);
    ::MapWindowPoints(HWND(), grid.m_hWnd, reinterpret_cast<POINT*>(&tab), 2);
    EXPECT_EQ(tab.right, grid.m_hBarRect.left);
    EXPECT_TRUE(::IsWindowVisible(grid.GetTab()->m_hWnd));
}

// The target is a gap counted before the column is taken out. Moving 2 to 3 means just behind
// itself and changes nothing, and the column count, 4, means the end. Position 5 and a negative
// source are ignored.
TEST_F(GridModel, MoveColTakesInsertionPositions)
{
    CreateGrid();
    Fill(2, 4);
    for (int c = 0; c < 4; ++c) {
        grid.SetColWidth(c, 10 + c);
        grid.SetCellText(0, c, CString(std::to_wstring(c).c_str()));
    }
    const auto order = [this] {
        std::wstring all;
        for (int c = 0; c < 4; ++c) {
            std::wstring t;
            grid.GetCellText(0, c, t);
            all += t;
        }
        return all;
    };
    grid.MoveCol(2, 3);
    EXPECT_EQ(order(), L"0123");
    grid.MoveCol(2, 0);
    EXPECT_EQ(order(), L"2013");
    // The width has to travel with its column: 12 was given to column 2.
    EXPECT_EQ(grid.m_colWidth[0], 12);
    grid.MoveCol(0, grid.GetCols());
    EXPECT_EQ(order(), L"0132");
    EXPECT_EQ(grid.m_colWidth[3], 12);
    grid.MoveCol(-1, 0);
    grid.MoveCol(0, 5);
    EXPECT_EQ(order(), L"0132");
}

// While a row is active its colours are written over what the cell getters return, and a cell's
// own colours come back when another row becomes active. A locked cell keeps its own throughout.
TEST_F(GridModel, ActiveRowRestylesAndRestoresOwnColoursButNotLockedCells)
{
    CreateGrid(7);
    Fill(4, 2);
    grid.SetActiveRowSelfTextColor(1);
    grid.SetCellTextColor(2, 0, RGB(1, 2, 3));
    grid.SetCellBKColor(2, 1, RGB(9, 9, 9));
    grid.SetCellLock(2, 1, 1);
    grid.SetActiveCell(2, 0);
    COLORREF color = 0;
    grid.GetCellTextColor(2, 0, color);
    EXPECT_EQ(color, grid.GetActiveRowTextColor());
    grid.GetCellBKColor(2, 0, color);
    EXPECT_EQ(color, RGB(75, 75, 75));
    grid.GetCellBKColor(2, 1, color);
    EXPECT_EQ(color, RGB(9, 9, 9));
    grid.SetActiveCell(3, 0);
    grid.GetCellTextColor(2, 0, color);
    EXPECT_EQ(color, RGB(1, 2, 3));
    grid.GetCellBKColor(2, 1, color);
    EXPECT_EQ(color, RGB(9, 9, 9));
}

TEST_F(GridModel, StaleActiveRowIsNeverRestyled)
{
    CreateGrid(7);
    Fill(4, 2);
    grid.SetActiveCell(3, 0);
    // Deleting the last two rows leaves rows 0 and 1 while row 3 was the active one. The calls
    // below must cope with that row number, and with -1 after the cancel.
    grid.DeleteRows(2, -1);
    grid.RefreshRowCellColor(3);
    grid.ReDrawRow(3);
    grid.CancelActiveRow();
    grid.RefreshRowCellColor(grid.m_activeRow);
    grid.ReDrawRow(grid.m_activeRow);
    EXPECT_EQ(grid.m_activeRow, -1);
    // The set starts with a stale entry to show that GetSelectRow empties it rather than adding to
    // it.
    std::set<int> rows { 1 };
    grid.GetSelectRow(rows);
    EXPECT_TRUE(rows.empty());
}

TEST_F(GridModel, OwnerDrawKeepsNoCells)
{
    // Set before the table is filled, so no cell records are made. Text given to a cell is then
    // not kept and reading it returns 0, so the drawing code must hold its own data.
    grid.SetDrawCellCallback(1);
    CreateGrid();
    Fill(10, 3);
    EXPECT_TRUE(grid.m_cells.empty());
    grid.SetCellText(1, 1, CString(L"x"));
    std::wstring text;
    EXPECT_EQ(grid.GetCellText(1, 1, text), 0);
}

TEST_F(GridModel, CellFontsAreReportedFromTheCellsFont)
{
    CreateGrid();
    Fill(2, 2);
    CFont font;
    MakeFont(font, -13);
    grid.SetCellTextFont(1, 1, &font);
    LOGFONTW got {};
    ASSERT_EQ(grid.GetCellTextFont(1, 1, got), 1);
    EXPECT_EQ(got.lfHeight, -13);
    // A cell without a font of its own still answers 1, with a height of 0; only a cell outside
    // the table answers 0.
    ASSERT_EQ(grid.GetCellTextFont(0, 0, got), 1);
    EXPECT_EQ(got.lfHeight, 0);
    EXPECT_EQ(grid.GetCellTextFont(5, 0, got), 0);
    grid.SetCellDefaultTextFont(&font);
    grid.GetCellDefaultTextFont(got);
    EXPECT_EQ(got.lfHeight, -13);
    grid.SetCellDefaultTextFont(nullptr);
}

TEST_F(GridModel, AutoSizeFitsEachColumnToItsWidestTextInTheWindowsFont)
{
    CreateGrid();
    Fill(3, 3);
    CFont font;
    MakeFont(font, -14);
    // The font is selected into the grid's own device context, so the expected widths are measured
    // just as the grid sees them. The old font is put back at the end, since a font should not be
    // destroyed while it is selected.
    const HGDIOBJ old = ::SelectObject(grid.m_windowDC, static_cast<HFONT>(font));
    const auto extent = [this](const wchar_t* text) {
        SIZE size {};
        ::GetTextExtentPoint32W(grid.m_windowDC, text, static_cast<int>(std::wcslen(text)), &size);
        return static_cast<int>(size.cx);
    };
    grid.SetCellText(0, 0, CString(L"ab"));
    grid.SetCellText(2, 0, CString(L"WWWWWW"));
    grid.SetCellText(1, 1, CString(L"i"));
    grid.AutoSize();
    ASSERT_GT(extent(L"WWWWWW"), extent(L"ab"));
    // The widest text counts, whichever row holds it, and no margin is added.
    EXPECT_EQ(grid.m_colWidth[0], extent(L"WWWWWW"));
    EXPECT_EQ(grid.m_colWidth[1], extent(L"i"));
    EXPECT_EQ(grid.m_colWidth[2], 0);  // no text at all
    EXPECT_EQ(grid.m_colLeft[1], grid.m_colLeft[0] + grid.m_colWidth[0]);
    EXPECT_EQ(grid.m_colLeft[2], grid.m_colLeft[1] + grid.m_colWidth[1]);
    ::SelectObject(grid.m_windowDC, old);
}

// There is no strip before the window exists, so the forwarders have to do nothing and the getters
// answer 0, or -1 for the active sheet.
TEST_F(GridModel, TabForwardersDoNothingBeforeTheWindow)
{
    std::wstring text;
    grid.TabCtrlAddTabSheet(L"a", L"b");
    grid.TabCtrlSetBKColor(RGB(1, 1, 1));
    grid.TabCtrlReDraw(1);
    EXPECT_EQ(grid.TabCtrlGetTabSheetName(0, text), 0);
    EXPECT_EQ(grid.TabCtrlGetTabSheetData(0, text), 0);
    EXPECT_EQ(grid.TabCtrlSetTabSheetName(0, L"x"), 0);
    EXPECT_EQ(grid.TabCtrlGetActiveTabSheet(), -1);
    EXPECT_EQ(grid.TabCtrlIsMoveTabSheetEnabled(), 0);
    EXPECT_EQ(grid.GetTab(), nullptr);
}

TEST_F(GridModel, BackColourKeepsOneBrush)
{
    grid.SetBackColor(RGB(1, 1, 1));
    const HBRUSH first = grid.m_backBrush;
    grid.SetBackColor(RGB(2, 2, 2));
    EXPECT_NE(grid.m_backBrush, nullptr);
    LOGBRUSH lb {};
    // GetObject returns 0 for a handle that no longer exists, which shows that the second call
    // deleted the brush made by the first.
    EXPECT_EQ(::GetObjectW(first, sizeof(lb), &lb), 0);  // the first one is gone
}

}  // namespace
}  // namespace customgridtest
