/*
 * Checks what the grid paints by reading single pixels or comparing whole bitmaps. Single cells
 * are drawn through DrawCell into a bitmap made here, while the other tests paint the grid and
 * look at points computed from GetCellRect or from the default sizes. Sample points sit a few
 * pixels inside a cell, away from lines and text, unless a line or frame is what is being checked.
 */
#include "grid2_fixture.h"

namespace {

using grid2test::GridHost;
using grid2test::ProbeGrid;

using Drawing = GridHost;

constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);

// What one stored cell looks like, drawn by the grid into a fresh 120 x 24 bitmap.
std::vector<COLORREF> Rendered(ProbeGrid& grid, const CCustomGrid2::stu_CustomCell& cell, int width)
{
    const HDC screen = ::GetDC(HWND());
    const HDC dc = ::CreateCompatibleDC(screen);
    // Made compatible with the screen, because a new memory DC holds a monochrome bitmap and one
    // matched to it would lose the colours.
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 120, 24);
    const HGDIOBJ old = ::SelectObject(dc, bitmap);
    ::SetBkMode(dc, TRANSPARENT);
    // The cell may be narrower than the bitmap, but all 120 columns are compared, so text running
    // past the cell's edge counts as a difference.
    CRect rect(0, 0, width, 24);
    grid.DrawCell(dc, rect, &cell);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 120; ++x) pixels.push_back(::GetPixel(dc, x, y));
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(HWND(), screen);
    return pixels;
}

int TextWidth(const LOGFONTW& font, const std::wstring& text)
{
    const HDC screen = ::GetDC(HWND());
    const HFONT made = ::CreateFontIndirectW(&font);
    // The font must be swapped out again before it is deleted, since GDI objects should not be
    // deleted while selected.
    const HGDIOBJ old = ::SelectObject(screen, made);
    SIZE size {};
    ::GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(screen, old);
    ::DeleteObject(made);
    ::ReleaseDC(HWND(), screen);
    return size.cx;
}

TEST_F(Drawing, WithoutABackBrushTheOldPictureStays)
{
    CreateGrid();
    grid.SetGridColor(White);
    grid.SetCols(2, 1);
    grid.SetRows(2, 1);
    grid.SetCellBKColor(0, 0, Red);
    grid.DrawView(HDC());
    EXPECT_EQ(PixelAt(20, 10), Red);
    // The table is now empty, so no cell is drawn over the red one.
    grid.SetRows(0, 1);
    grid.DrawView(HDC());
    EXPECT_EQ(PixelAt(20, 10), Red);  // nothing filled it over
    grid.SetBackColor(Blue);
    grid.DrawView(HDC());
    EXPECT_EQ(PixelAt(20, 10), Blue);
}

TEST_F(Drawing, TextWiderThanItsCellShowsStars)
{
    CCustomGrid2::stu_CustomCell cell;
    cell.textFont = LOGFONTW {};
    cell.bkColor = Black;
    cell.textColor = White;
    cell.text = L"88888";
    CCustomGrid2::stu_CustomCell stars = cell;
    stars.text = L"***";
    // The exact text width is the turning point: one pixel less gives stars, while the full width
    // still shows the text.
    const int width = TextWidth(cell.textFont, cell.text);
    ASSERT_GT(width, 10);

    EXPECT_EQ(Rendered(grid, cell, width - 1), Rendered(grid, stars, width - 1));
    EXPECT_NE(Rendered(grid, cell, width), Rendered(grid, stars, width));  // it fits: the text
    grid.SetCellTextShowAll(1);
    EXPECT_NE(Rendered(grid, cell, width - 1), Rendered(grid, stars, width - 1));
    // Show-all goes off again so that the next check depends on the star switch alone.
    grid.SetCellTextShowAll(0);
    grid.SetbDisplayStar(0);
    EXPECT_NE(Rendered(grid, cell, width - 1), Rendered(grid, stars, width - 1));

    // A font handle wins over the description: in a larger font the text no longer fits.
    grid.SetbDisplayStar(1);
    LOGFONTW large {};
    large.lfHeight = -40;
    const HFONT handle = ::CreateFontIndirectW(&large);
    CCustomGrid2::stu_CustomCell big = cell;
    big.fontHandle = handle;
    CCustomGrid2::stu_CustomCell bigStars = stars;
    bigStars.fontHandle = handle;
    // The width was measured in the small font, so stars here show that the handle's font was used
    // for the fitting test.
    EXPECT_EQ(Rendered(grid, big, width), Rendered(grid, bigStars, width));
    ::DeleteObject(handle);

    // A cell marked background-only shows no text at all.
    CCustomGrid2::stu_CustomCell blank = cell;
    blank.text.clear();
    cell.backOnly = 1;
    EXPECT_EQ(Rendered(grid, cell, 100), Rendered(grid, blank, 100));
}

TEST_F(Drawing, TheActiveRowBrushTakesTheSelfBackgroundValue)
{
    CreateGrid();
    Fill(5, 3);
    // The value is a COLORREF passed as an int; red is 255 in that form.
    grid.SetActiveRowSelfBK(static_cast<int>(Red));
    EXPECT_NE(grid.GetActiveRowSelfBK(), 0);
    grid.SetDrawActiveRowBKEx(1);
    grid.SetActiveCell(2, 0, -1);
    grid.DrawView(HDC());
    // Column 1 is sampled although column 0 is active, as the brush covers the whole row.
    const RECT row = grid.GetCellRect(2, 1);
    EXPECT_EQ(PixelAt(row.left + 5, row.top + 5), Red);  // over the cells of the active row
    const RECT other = grid.GetCellRect(3, 1);
    EXPECT_NE(PixelAt(other.left + 5, other.top + 5), Red);
}

TEST_F(Drawing, TheActiveRowIsFramedAndRestyled)
{
    CreateGrid();
    Fill(5, 3);
    grid.SetActiveCell(3, 0, -1);
    grid.DrawView(HDC());
    const RECT cell = grid.GetCellRect(3, 1);
    // Row 3 spans y = 60 to 80 and its cell rectangle starts at 61, so one pixel above it is where
    // the grid line would be; the frame is drawn over that line.
    EXPECT_EQ(PixelAt(cell.left + 3, cell.top - 1), RGB(255, 255, 0));  // the frame's top line
    EXPECT_EQ(PixelAt(cell.left + 3, cell.bottom - 1), RGB(255, 255, 0));
    EXPECT_EQ(PixelAt(cell.left + 3, cell.top + 3), RGB(75, 75, 75));  // the active background
    COLORREF back = 0;
    grid.GetCellBKColor(3, 1, back);
    // The active colour is also what the getter reports, not just something painted on top.
    EXPECT_EQ(back, RGB(75, 75, 75));
    grid.SetActiveCell(1, 0, -1);
    grid.GetCellBKColor(3, 1, back);
    EXPECT_EQ(back, Black);  // the default again off the active row
}

TEST_F(Drawing, CallbackCellsAreInsetForGridLines)
{
    CreateGrid();
    grid.SetDrawCellCallback(1);
    grid.SetCols(3, 1);
    grid.SetRows(3, 1);
    grid.CalcShowRows();
    grid.CalcShowCols();
    static std::vector<std::vector<int>> s_cells;
    static void* s_user = nullptr;
    // Statics outlive the test, so a repeated run in one process would otherwise start with old
    // entries.
    s_cells.clear();
    int token = 0;
    grid.SetDrawCellCallbackFun(&token, [](void* user, CCustomGrid2*, HDC, int row, int col, int l, int t, int r, int b) {
        s_user = user;
        s_cells.push_back({ row, col, l, t, r, b });
    });
    grid.DrawView(HDC());
    ASSERT_EQ(s_cells.size(), 9u);
    EXPECT_EQ(s_user, &token);
    EXPECT_EQ(s_cells[0], (std::vector<int> { 0, 0, 1, 1, 50, 20 }));
    // Cells arrive row by row, so index 4 with three columns is row 1, column 1.
    EXPECT_EQ(s_cells[4], (std::vector<int> { 1, 1, 51, 21, 100, 40 }));
    grid.ShowGrid(0);
    s_cells.clear();
    grid.DrawView(HDC());
    EXPECT_EQ(s_cells[0], (std::vector<int> { 0, 0, 0, 0, 50, 20 }));
}

TEST_F(Drawing, WithOnlyFixedRowsTheVerticalLinesEndAtTheLastOne)
{
    CreateGrid();
    Fill(2, 3, 2);
    grid.DrawView(HDC());
    // Both rows are fixed, so the table ends at y = 40. The line at x = 50 must stop there, and
    // the two points further down stay black.
    EXPECT_EQ(PixelAt(50, 30), White);  // the line right of column 0
    EXPECT_EQ(PixelAt(60, 40), White);  // the bottom line of the last fixed row
    EXPECT_EQ(PixelAt(50, 41), Black);
    EXPECT_EQ(PixelAt(50, 120), Black);
}

TEST_F(Drawing, BandRepaintsDrawTheRowsAgain)
{
    CreateGrid();
    Fill(6, 3);
    grid.SetCellBKColor(4, 2, Blue);
    // Only this row is repainted after the colour change, so the blue pixel must come from the
    // band repaint and not from a full DrawView.
    grid.ReDrawRow(4);
    const RECT cell = grid.GetCellRect(4, 2);
    EXPECT_EQ(PixelAt(cell.left + 2, cell.top + 2), Blue);
    grid.SetCellBKColor(5, 2, Red);
    grid.ReDrawRows(5, 5, 1);
    const RECT next = grid.GetCellRect(5, 2);
    EXPECT_EQ(PixelAt(next.left + 2, next.top + 2), Red);
    grid.RedrawCell(99, 0, FALSE);  // ignored
    // The range starts at a valid row but ends far past the sixth, which must not lead to reads
    // beyond the table.
    grid.RedrawCells(0, 99, 0, 1, FALSE);
}

}  // namespace
