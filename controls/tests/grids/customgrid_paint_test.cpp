// The first-generation grid's painting: the owner-draw contract, the text mask, immediate row
// repaints and one golden picture of a quote table.
#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <set>
#include <utility>

#include "customgrid_fixture.h"
#include "golden_sample.h"

namespace customgridtest {
namespace {

using GridPaint = GridHost;

struct Drawn {
    std::vector<std::pair<int, int>> cells;
    std::vector<RECT> rects;
};

void Record(void* user, CCustomGrid*, HDC, int row, int col, int left, int top, int right, int bottom)
{
    auto* drawn = static_cast<Drawn*>(user);
    drawn->cells.emplace_back(row, col);
    drawn->rects.push_back(RECT { left, top, right, bottom });
}

TEST_F(GridPaint, OwnerDrawReachesOnlyWhollyVisibleRowsAndColumnsInsideTheArea)
{
    Drawn drawn;
    grid.SetDrawCellCallback(1);
    grid.SetDrawCellCallbackFun(&drawn, &Record);
    CreateGrid(7, 320, 200);
    Fill(10000, 30, 1);
    drawn.cells.clear();
    grid.DrawView(grid.m_windowDC);
    ASSERT_FALSE(drawn.cells.empty());
    std::set<int> rows;
    int maxCol = 0;
    for (auto [r, c] : drawn.cells) {
        rows.insert(r);
        maxCol = std::max(maxCol, c);
    }
    // The bar takes 16 px: 184 px hold the header and 8 whole scrolled rows.
    EXPECT_EQ(*rows.rbegin(), grid.GetBeginRow() + grid.GetShowRows() - 1);
    EXPECT_EQ(static_cast<int>(rows.size()), 1 + grid.GetShowRows());
    // Columns stop at the first one starting at or past the area's right edge.
    EXPECT_EQ(maxCol, (grid.m_cellArea.right - grid.m_cellArea.left - 1) / 50);
    const RECT first = drawn.rects.front();
    EXPECT_EQ(first.left, grid.m_colLeft[0] + 1);
    EXPECT_EQ(first.top, static_cast<int>(grid.m_rowTop[0]) + 1);
    grid.ShowGrid(0);
    drawn.cells.clear();
    drawn.rects.clear();
    grid.DrawView(grid.m_windowDC);
    EXPECT_EQ(drawn.rects.front().left, grid.m_colLeft[0]);
    EXPECT_EQ(drawn.rects.front().top, static_cast<int>(grid.m_rowTop[0]));
}

// Invalidated cells are all a paint draws; the rest of the window keeps its pixels.
TEST_F(GridPaint, APaintOfInvalidatedCellsDrawsOnlyThem)
{
    Drawn drawn;
    grid.SetDrawCellCallback(1);
    grid.SetDrawCellCallbackFun(&drawn, &Record);
    CreateGrid(7, 320, 200);
    Fill(100, 6, 1);
    grid.Redraw(0);
    hl::PumpUntilIdle();
    ASSERT_GT(drawn.cells.size(), 20u);

    drawn.cells.clear();
    grid.RedrawCell(3, 1, FALSE);
    grid.RedrawCell(3, 4, FALSE);
    grid.RedrawCell(5, 2, FALSE);
    hl::PumpUntilIdle();
    const std::set<std::pair<int, int>> painted(drawn.cells.begin(), drawn.cells.end());
    EXPECT_EQ(painted, (std::set<std::pair<int, int>> { { 3, 1 }, { 3, 4 }, { 5, 2 } }));

    // A cell off the view paints nothing; the whole view paints every cell again.
    drawn.cells.clear();
    grid.RedrawCell(90, 1, FALSE);
    hl::PumpUntilIdle();
    EXPECT_TRUE(drawn.cells.empty());
    grid.Redraw(0);
    hl::PumpUntilIdle();
    EXPECT_EQ(drawn.cells.size(), static_cast<std::size_t>((1 + grid.GetShowRows()) * 6));
}

// Owner drawing that fills the whole cell (kind 0) or only its left half (kind 1), so that a
// cell whose fill was missed shows what the buffer held before.
void HalfCells(void* user, CCustomGrid*, HDC dc, int row, int col, int left, int top, int right, int bottom)
{
    const int kind = *static_cast<int*>(user);
    const RECT box { left, top, kind == 0 ? right : (left + right) / 2, bottom };
    const HBRUSH brush = ::CreateSolidBrush(kind == 0 ? RGB(0, 200, 0) : RGB(row * 20 % 256, 0, 40 + col * 40));
    ::FillRect(dc, &box, brush);
    ::DeleteObject(brush);
}

// A paint of some cells, with and without grid lines, and with a strip past the last column that
// no cell covers, leaves the same pixels in the painted places as a paint of the whole view.
TEST_F(GridPaint, APaintOfSomeCellsMatchesTheWholeViewWhereItPaints)
{
    int kind = 0;
    grid.SetDrawCellCallback(1);
    grid.SetDrawCellCallbackFun(&kind, &HalfCells);
    CreateGrid(7, 320, 200);
    Fill(100, 5, 1);
    const RECT strip { 251, 0, 300, 200 };  // the five columns end at 250
    struct Case {
        bool lines;
        bool strip;
    };
    for (const Case& test : { Case { true, false }, Case { false, false }, Case { true, true }, Case { false, true } }) {
        SCOPED_TRACE(testing::Message() << "lines " << test.lines << " strip " << test.strip);
        grid.ShowGrid(test.lines ? 1 : 0);
        kind = 0;
        grid.Redraw(0);
        hl::PumpUntilIdle();
        kind = 1;
        const HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
        const RECT all { 0, 0, 320, 200 };
        ::FillRect(grid.m_windowDC, &all, red);
        ::DeleteObject(red);
        std::vector<RECT> painted;
        for (const auto& [row, col] : { std::pair { 3, 1 }, { 3, 2 }, { 3, 4 }, { 5, 0 }, { 0, 3 } }) {
            grid.RedrawCell(row, col, FALSE);
            painted.push_back(grid.GetCellRect(row, col));
        }
        if (test.strip) {
            ::InvalidateRect(grid.m_hWnd, &strip, FALSE);
            painted.push_back(strip);
        }
        const platform::PixelBuffer part = Shot();
        grid.Redraw(0);
        const platform::PixelBuffer whole = Shot();
        int compared = 0;
        for (int y = grid.m_cellArea.top; y < grid.m_cellArea.bottom; ++y)
            for (int x = grid.m_cellArea.left; x < grid.m_cellArea.right; ++x) {
                const POINT at { x, y };
                const bool inside = std::any_of(painted.begin(), painted.end(), [&](const RECT& r) { return ::PtInRect(&r, at); });
                if (inside) {
                    ++compared;
                    ASSERT_EQ(part.at(x, y), whole.at(x, y)) << x << "," << y;
                } else {
                    ASSERT_EQ(ToColor(part.at(x, y)), RGB(255, 0, 0)) << x << "," << y;
                }
            }
        EXPECT_GT(compared, 5 * 40 * 15);
    }
}

// Some cells of one row painted at once, with and without grid lines, on a plain row and on the
// selected one with its underline, leave the pixels a paint of the whole view gives in those
// cells and nothing elsewhere; a row out of view is invalidated instead.
TEST_F(GridPaint, RepaintingSomeCellsOfARowAtOnceMatchesTheWholeView)
{
    int kind = 0;
    grid.SetDrawCellCallback(1);
    grid.SetDrawCellCallbackFun(&kind, &HalfCells);
    CreateGrid(7, 320, 200);
    Fill(100, 5, 1);
    grid.SetActiveRowSelfUnderLine(1);
    grid.SetActiveRowGridColor(RGB(255, 255, 0));
    grid.SetActiveCell(4, 0);
    struct Case {
        bool lines;
        int row;
    };
    for (const Case& test : { Case { true, 3 }, Case { false, 3 }, Case { true, 4 }, Case { false, 4 } }) {
        SCOPED_TRACE(testing::Message() << "lines " << test.lines << " row " << test.row);
        grid.ShowGrid(test.lines ? 1 : 0);
        kind = 0;
        grid.Redraw(0);
        hl::PumpUntilIdle();
        kind = 1;
        const HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
        const RECT all { 0, 0, 320, 200 };
        ::FillRect(grid.m_windowDC, &all, red);
        ::DeleteObject(red);
        const std::vector<int> cols { 1, 2, 4 };
        grid.RepaintRowCells(test.row, cols);
        const platform::PixelBuffer part = Shot();
        grid.Redraw(0);
        hl::PumpUntilIdle();
        const platform::PixelBuffer whole = Shot();
        std::vector<RECT> painted;
        for (const int col : cols) painted.push_back(grid.GetCellRect(test.row, col));
        int compared = 0;
        for (int y = grid.m_cellArea.top; y < grid.m_cellArea.bottom; ++y)
            for (int x = grid.m_cellArea.left; x < grid.m_cellArea.right; ++x) {
                const POINT at { x, y };
                if (std::any_of(painted.begin(), painted.end(), [&](const RECT& r) { return ::PtInRect(&r, at); })) {
                    ++compared;
                    ASSERT_EQ(part.at(x, y), whole.at(x, y)) << x << "," << y;
                } else {
                    ASSERT_EQ(ToColor(part.at(x, y)), RGB(255, 0, 0)) << x << "," << y;
                }
            }
        const CRect cell = grid.GetCellRect(test.row, 1);
        EXPECT_EQ(compared, 3 * cell.Width() * cell.Height());
    }

    Drawn drawn;
    grid.SetDrawCellCallbackFun(&drawn, &Record);
    grid.RepaintRowCells(90, { 1 });
    grid.RepaintRowCells(3, {});
    EXPECT_TRUE(drawn.cells.empty());
    grid.SetBeginRow(60);
    hl::PumpUntilIdle();
    drawn.cells.clear();
    grid.RepaintRowCells(62, { 1, 3 });
    EXPECT_EQ(drawn.cells, (std::vector<std::pair<int, int>> { { 62, 1 }, { 62, 3 } }));
}

TEST_F(GridPaint, TooWideTextIsMaskedUnlessShownWhole)
{
    CreateGrid(7, 200, 100);
    Fill(2, 2);
    CFont font;
    MakeFont(font, -13);
    grid.SetCellDefaultTextFont(&font);
    grid.SetActiveRowSelfBK(0);
    grid.SetActiveRowSelfTextFont(0);
    grid.ShowGrid(0);
    grid.SetColWidth(0, 30);
    grid.SetCellText(1, 0, CString(L"WWWWWW"));
    grid.SetCellDefaultTextFormat(DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    grid.SetCellTextColor(1, 0, RGB(255, 255, 255));
    const auto whiteColumns = [this] {
        const platform::PixelBuffer shot = Shot();
        std::set<int> xs;
        for (int y = 20; y < 40; ++y)
            for (int x = 0; x < 30; ++x)
                if (GetGValue(ToColor(shot.at(x, y))) > 128) xs.insert(x);
        return xs;
    };
    grid.Invalidate(FALSE);
    const std::set<int> masked = whiteColumns();
    grid.SetCellTextShowAll(1);
    grid.Invalidate(FALSE);
    const std::set<int> whole = whiteColumns();
    ASSERT_FALSE(masked.empty());
    ASSERT_FALSE(whole.empty());
    // "***" is narrower than the clipped Ws, which fill the cell.
    EXPECT_LT(*masked.rbegin(), 25);
    EXPECT_GE(*whole.rbegin(), 27);
    grid.SetCellDefaultTextFont(nullptr);
}

TEST_F(GridPaint, RowRepaintReachesTheWindowAfterTheParentIsResized)
{
    CreateGrid(7, 200, 100);
    Fill(3, 2);
    grid.ShowGrid(0);
    grid.SetActiveRowSelfBK(0);
    hl::PumpUntilIdle();
    host.MoveWindow(0, 0, 500, 400, TRUE);
    grid.MoveWindow(0, 0, 240, 160, TRUE);
    hl::PumpUntilIdle();
    grid.SetCellBKColor(1, 1, RGB(200, 0, 0));
    grid.ReDrawRow(1);
    const platform::PixelBuffer shot = hl::CaptureWindow(grid.m_hWnd);
    const RECT cell = grid.GetCellRect(1, 1);
    EXPECT_EQ(ToColor(shot.at((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2)), RGB(200, 0, 0));
}

// A 200 x 100 grid without bars: three whole 60-px columns and a partial one, three whole
// 30-px rows and a partial one, black behind blue cells, no active-row look.
class GridRows : public GridHost {
protected:
    void Build(int showGrid)
    {
        CreateGrid(7, 200, 100);
        grid.AutoScrollBar(0);
        grid.ShowVScrollBar(0);
        grid.ShowHScrollBar(0);
        Fill(10, 6);
        grid.SetColWidth(60);
        grid.SetRowHeight(30.0f);
        grid.CalcShowRows();
        grid.CalcShowCols();
        grid.ShowGrid(showGrid);
        grid.SetActiveRowSelfBK(0);
        grid.SetActiveRowSelfGrid(0);
        grid.SetCellDefaultBKColor(RGB(0, 0, 200));
        grid.Invalidate(FALSE);
        hl::PumpUntilIdle();
        ASSERT_EQ(grid.GetShowRows(), 3);
        ASSERT_EQ(grid.GetShowCols(), 3);
    }
    // Paints the window itself red, as a stale picture the repaint must cover or leave.
    void Smear()
    {
        const HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
        const RECT all { 0, 0, 200, 100 };
        ::FillRect(grid.m_windowDC, &all, red);
        ::DeleteObject(red);
    }
    COLORREF At(const platform::PixelBuffer& shot, int x, int y) const { return ToColor(shot.at(x, y)); }
};

TEST_F(GridRows, RangeRepaintTakesTheRowBelowTheViewAndOnlyTheShownColumns)
{
    Build(0);
    grid.OnlyShowWholeCell(1);
    grid.SetCellBKColor(2, 2, RGB(0, 200, 0));
    Smear();
    grid.ReDrawRows(3, 2);  // the last row named is the partial one under the view; order does not matter
    const platform::PixelBuffer shot = hl::CaptureWindow(grid.m_hWnd);
    EXPECT_EQ(At(shot, 150, 75), RGB(0, 200, 0));  // the last whole row's last whole column
    EXPECT_EQ(At(shot, 30, 75), RGB(0, 0, 200));
    EXPECT_EQ(At(shot, 100, 95), RGB(0, 0, 0));    // the partial row shows the background
    EXPECT_EQ(At(shot, 180, 75), RGB(0, 0, 0));    // one pixel past the shown columns
    EXPECT_EQ(At(shot, 190, 75), RGB(255, 0, 0));  // the partial column is left alone
    EXPECT_EQ(At(shot, 100, 45), RGB(255, 0, 0));  // rows outside the range too

    // Past the row below the view, or a single row below it: nothing.
    Smear();
    grid.ReDrawRows(2, 4);
    grid.ReDrawRow(3);
    const platform::PixelBuffer untouched = hl::CaptureWindow(grid.m_hWnd);
    EXPECT_EQ(At(untouched, 150, 75), RGB(255, 0, 0));
    EXPECT_EQ(At(untouched, 100, 95), RGB(255, 0, 0));

    // Without the whole-cell rule the band runs across the cell area.
    grid.OnlyShowWholeCell(0);
    grid.ReDrawRows(2, 2);
    EXPECT_EQ(At(hl::CaptureWindow(grid.m_hWnd), 190, 75), RGB(0, 0, 200));
}

TEST_F(GridRows, RowRepaintCoversItsLowerGridLineButNeverTheNextRow)
{
    struct Case {
        int showGrid;
        COLORREF below;  // the pixel line under row 1, which is row 2's first line without grid lines
    };
    const Case cases[] = { { 1, RGB(255, 255, 255) }, { 0, RGB(255, 0, 0) } };
    for (const Case& c : cases) {
        Build(c.showGrid);
        Smear();
        grid.ReDrawRow(1);
        const platform::PixelBuffer shot = hl::CaptureWindow(grid.m_hWnd);
        EXPECT_EQ(At(shot, 30, 45), RGB(0, 0, 200)) << c.showGrid;
        EXPECT_EQ(At(shot, 30, 60), c.below) << c.showGrid;
        EXPECT_EQ(At(shot, 30, 61), RGB(255, 0, 0)) << c.showGrid;
        grid.DestroyWindow();
    }
}

TEST_F(GridRows, OutsideGridLinesKeepTheFrameAndHeaderLinesAndDropBottomCells)
{
    Build(1);
    grid.SetFixedRows(1);
    grid.SetRowHeight(20.0f);  // five rows end exactly at the area's bottom
    grid.Invalidate(FALSE);
    const platform::PixelBuffer lined = Shot();
    EXPECT_EQ(At(lined, 25, 40), RGB(255, 255, 255));   // the line under row 1
    EXPECT_EQ(At(lined, 60, 30), RGB(255, 255, 255));   // the line right of column 0
    EXPECT_EQ(At(lined, 25, 90), RGB(0, 0, 200));       // the bottom row is drawn

    grid.SetOnlyShowOutsideGridLine(1);
    grid.Invalidate(FALSE);
    const platform::PixelBuffer outside = Shot();
    EXPECT_EQ(At(outside, 25, 0), RGB(255, 255, 255));   // top
    EXPECT_EQ(At(outside, 25, 20), RGB(255, 255, 255));  // under the header row
    EXPECT_EQ(At(outside, 0, 50), RGB(255, 255, 255));   // the two sides
    EXPECT_EQ(At(outside, 199, 50), RGB(255, 255, 255));
    EXPECT_EQ(At(outside, 25, 40), RGB(0, 0, 0));        // no inner lines
    EXPECT_EQ(At(outside, 60, 30), RGB(0, 0, 0));
    EXPECT_EQ(At(outside, 25, 70), RGB(0, 0, 200));
    EXPECT_EQ(At(outside, 25, 90), RGB(0, 0, 0));  // a cell touching the area's bottom is not drawn
}

void FillGreen(void*, CCustomGrid*, HDC dc, int, int, int left, int top, int right, int bottom)
{
    const RECT r { left, top, right, bottom };
    const HBRUSH green = ::CreateSolidBrush(RGB(0, 200, 0));
    ::FillRect(dc, &r, green);
    ::DeleteObject(green);
}

TEST_F(GridPaint, ActiveRowBarCoversTheScrolledCellsInAFullPaintOnly)
{
    grid.SetDrawCellCallback(1);
    grid.SetDrawCellCallbackFun(nullptr, &FillGreen);
    CreateGrid(7, 300, 200);
    Fill(8, 4, 1, 1);
    grid.SetDrawActiveRowBKEx(1);
    grid.SetActiveRowBKColor(RGB(200, 0, 0));
    grid.SetActiveCell(3, 1);
    grid.Invalidate(FALSE);
    const platform::PixelBuffer full = Shot();
    const POINT fixed = Middle(3, 0);
    const POINT scrolled = Middle(3, 2);
    const RECT first = grid.GetCellRect(3, 1);
    EXPECT_EQ(ToColor(full.at(scrolled.x, scrolled.y)), RGB(200, 0, 0));
    EXPECT_EQ(ToColor(full.at(fixed.x, fixed.y)), RGB(0, 200, 0));  // fixed columns stay out of it
    EXPECT_EQ(ToColor(full.at(first.left + 2, first.top + 5)), RGB(200, 0, 0));
    const POINT other = Middle(4, 2);
    EXPECT_EQ(ToColor(full.at(other.x, other.y)), RGB(0, 200, 0));

    grid.ReDrawRow(3);
    const platform::PixelBuffer row = hl::CaptureWindow(grid.m_hWnd);
    EXPECT_EQ(ToColor(row.at(scrolled.x, scrolled.y)), RGB(0, 200, 0));
}

// ---- Golden ----

void DrawPrice(void* user, CCustomGrid*, HDC dc, int row, int col, int left, int top, int right, int bottom)
{
    const HGDIOBJ old = ::SelectObject(dc, static_cast<HFONT>(*static_cast<CFont*>(user)));
    RECT box { left, top, right, bottom };
    wchar_t text[16];
    if (row == 0)
        std::swprintf(text, 16, L"C%d", col);
    else
        std::swprintf(text, 16, L"%d.%02d", 10 + row, (row * 7 + col * 3) % 100);
    ::SetTextColor(dc, row == 0 ? RGB(200, 200, 200) : (col % 2 ? RGB(255, 60, 60) : RGB(60, 220, 60)));
    ::DrawTextW(dc, text, -1, &box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, old);
}

TEST_F(GridPaint, QuoteTableMatchesTheGolden)
{
    grid.SetDrawCellCallback(1);
    CreateGrid(900, 320, 200);
    CFont font;
    MakeFont(font, -12);
    grid.SetDrawCellCallbackFun(&font, &DrawPrice);
    grid.SetGridColor(RGB(60, 60, 60));
    Fill(40, 8, 1, 2);
    grid.SetColWidth(48);
    grid.TabCtrlSetFreeTextFont(&font);
    grid.TabCtrlSetActiveTextFont(&font);
    grid.TabCtrlSetMouseHoverTextFont(&font);
    grid.ShowTabCtrl(1);
    grid.TabCtrlAddTabSheet(L"沪深A股", L"a");
    grid.TabCtrlAddTabSheet(L"自选", L"b");
    grid.TabCtrlAddTabSheet(L"板块", L"c");
    grid.TabCtrlSetActiveTabSheet(0);
    grid.SetActiveCell(3, 2);
    grid.ReDrawRows(3, 3);
    const POINT five = Middle(5, 3);
    Click(five.x, five.y);
    hl::KeyDown(VK_SHIFT);
    const POINT seven = Middle(7, 3);
    Click(seven.x, seven.y);
    hl::KeyUp(VK_SHIFT);
    grid.Redraw(1);
    hl::PumpUntilIdle();
    ASSERT_TRUE(grid.m_showVBar);
    std::set<int> selected;
    grid.GetSelectRow(selected);
    ASSERT_EQ(selected, (std::set<int> { 5, 6, 7 }));

    const platform::PixelBuffer shot = Shot();
    ASSERT_EQ(shot.width, 320);
    ASSERT_EQ(shot.height, 200);
    const std::string name = "custom_grid_quote_table";
    platform::SaveImageFile(shot, platform::ImageFormat::Png,
                            (std::filesystem::temp_directory_path() / (name + ".png")).string());
    const std::string golden = std::string(GRIDS_GOLDEN_DIR) + "/" + name + ".png";
    if (std::getenv("VEKO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(platform::SaveImageFile(shot, platform::ImageFormat::Png, golden));
    }
    gditest::ExpectLikeGolden(shot.pixels, shot.width, shot.height, golden);
}

}  // namespace
}  // namespace customgridtest
