// The Veko grid's picture, probed in its memory bitmap: typed cell contents, the colour rules,
// the header's sort marks and check-all box, and one golden picture.
#include <algorithm>
#include <cwchar>
#include <string>

#include "veko_grid_fixture.h"

namespace {

using namespace vekogridtest;
using G = CVekoGrid;

class VekoGridPaint : public GridWindowTest {
protected:
    RECT Cell(int row, int col) const
    {
        RECT cell {};
        RECT visible {};
        // The result is not checked, so callers must ask only for cells that are on screen.
        grid.GetCellRect2(row, col, cell, visible);
        return cell;
    }
    // The number of separate runs of dark columns in `r`: one per glyph for well-spaced glyphs.
    int Runs(const RECT& r) const
    {
        // A run starts at the first dark column and after every gap: 5, 6, 7, 10, 11 gives two
        // runs. Glyphs that touch count as one.
        const std::vector<int> xs = DarkColumns(r);
        int runs = 0;
        for (size_t i = 0; i < xs.size(); ++i)
            if (i == 0 || xs[i] != xs[i - 1] + 1) ++runs;
        return runs;
    }
};

TEST_F(VekoGridPaint, SpinCellsShowTheirDecimalsEnding26PixelsFromTheRight)
{
    Make();
    grid.InsertCol_spin(0, L"s", 120, 3, 0.5, 0, 10, 0, 0, true);
    grid.InsertRow(0, L"", 0);
    grid.SetCellValue(0, 0, 1.5, false);
    grid.Redraw();
    const RECT cell = Cell(0, 0);
    const std::vector<int> xs = DarkColumns(cell);
    ASSERT_FALSE(xs.empty());
    // The text box ends 26 pixels before the cell's edge, and the last glyph may stop up to 3
    // pixels earlier because of its own blank margin.
    EXPECT_LE(xs.back(), cell.right - 26);
    EXPECT_GE(xs.back(), cell.right - 29);

    // Measures the expected text in the grid's own font on the screen's device context. 1.5 with
    // three decimals must be as wide as "1.500", give or take the blank margins at both ends.
    const HDC screen = ::GetDC(HWND());
    const HGDIOBJ old = ::SelectObject(screen, CVKTCtrlConfig::m_fntGrid);
    SIZE size {};
    ::GetTextExtentPoint32W(screen, L"1.500", 5, &size);
    ::SelectObject(screen, old);
    ::ReleaseDC(HWND(), screen);
    EXPECT_NEAR(xs.back() - xs.front() + 1, size.cx, 3);
}

TEST_F(VekoGridPaint, PasswordCellsShowOneBulletPerCharacter)
{
    Make();
    grid.InsertCol(0, L"p", 120, G::TypePassword, 0, 0, 0, true);
    grid.InsertRow(0, L"", 0);
    grid.SetCellText(0, 0, L"abc", false);
    grid.Redraw();
    // Bullets stand apart, so the number of runs equals the number of characters, and the text
    // itself would not be told apart by this count alone.
    EXPECT_EQ(Runs(Cell(0, 0)), 3);
}

TEST_F(VekoGridPaint, EmptyCellsShowOnlyTheirBackground)
{
    Make();
    grid.InsertCol(0, L"t", 120, G::TypeText, 0, 0, 0, true);
    grid.InsertCol(1, L"c", 60, G::TypeCheck, 0, 0, 0, true);
    grid.InsertRow(0, L"WWW", 0);
    grid.Redraw();
    EXPECT_GT(Runs(Cell(0, 0)), 0);
    const RECT check = Cell(0, 1);
    // The middle of a check cell lies inside its box, so one pixel tells the box from the bare
    // background.
    const POINT mid { (check.left + check.right) / 2, (check.top + check.bottom) / 2 };
    EXPECT_EQ(Pixel(mid.x, mid.y), colors::Unchecked);

    grid.SetCellNull(0, 0);
    grid.SetCellNull(0, 1);
    grid.Redraw();
    EXPECT_EQ(Runs(Cell(0, 0)), 0);
    EXPECT_EQ(Pixel(mid.x, mid.y), colors::DataBk);
}

TEST_F(VekoGridPaint, CellColoursFollowSelectionHoverAndTheFirstShownRow)
{
    Make();
    grid.InsertCol(0, L"t", 60, G::TypeText, 0, 0, 0, true);
    grid.InsertCol(1, L"b", 60, G::TypeButton, 0, 0, 0, true);
    // Twelve rows are more than the six on a page, so scrolling to row 1 is not pulled back to 0.
    for (int i = 0; i < 12; ++i) grid.InsertRow(i, L"", 0);
    grid.SetAlternateRows(true);
    EXPECT_EQ(grid.GetCellBkClr(0, 0), colors::DataBk);
    EXPECT_EQ(grid.GetCellBkClr(1, 0), colors::DataBk2);
    // The alternation counts from the first row shown: row 1 is now the first and takes the first
    // colour, so the stripes stay still while the rows move.
    grid.ScrollTo(1);
    EXPECT_EQ(grid.GetCellBkClr(1, 0), colors::DataBk);
    EXPECT_EQ(grid.GetCellBkClr(2, 0), colors::DataBk2);

    grid.SetCellText(3, 0, L"", RGB(0, 0, 0), RGB(9, 9, 9), false);
    // A cell's own background wins over the stripes, and the selection colour below wins over
    // both.
    EXPECT_EQ(grid.GetCellBkClr(3, 0), RGB(9, 9, 9));
    grid.SetSelMode(1);
    grid.m_selCells = { { 3, 0 }, { 3, 1 } };
    grid.m_hoverCells = { { 4, 0 } };
    EXPECT_EQ(grid.GetCellBkClr(3, 0), colors::SelBk);
    EXPECT_EQ(grid.GetCellTextClr(3, 0), colors::SelText);
    // Row 3 is two below the first shown row, so its stripe is the first colour, which the
    // selected button cell still shows.
    EXPECT_EQ(grid.GetCellBkClr(3, 1), colors::DataBk);  // buttons keep their colours
    EXPECT_EQ(grid.GetCellBkClr(4, 0), colors::HoverBk);
    // Without selection drawing the cell falls back to its own colour although it is still in the
    // selected set.
    grid.SetSelDrawMode(SEL_DRAW_NONE);
    EXPECT_EQ(grid.GetCellBkClr(3, 0), RGB(9, 9, 9));
    // A cell with the system colours switched off keeps its stripe even when selected: row 5 is
    // four below the first shown row, hence the first colour.
    grid.CellUseSysClr(5, 0, false);
    grid.SetSelDrawMode(SEL_DRAW_COLOR);
    grid.m_selCells.insert({ 5, 0 });
    EXPECT_EQ(grid.GetCellBkClr(5, 0), colors::DataBk);
    EXPECT_EQ(grid.GetCellBkClr(50, 0), colors::GridBk);

    grid.Redraw();
    // The probe sits two pixels inside the corner and confirms that the painted picture follows
    // the colour rule and not just the getter.
    const RECT cell = Cell(3, 0);
    EXPECT_EQ(Pixel(cell.left + 2, cell.top + 2), colors::SelBk);
}

TEST_F(VekoGridPaint, CheckAllReadsTheColumnsCells)
{
    Make();
    grid.InsertCol(0, L"c", 60, G::TypeCheck, 0, 0, 0, true);
    grid.EnableCheckAll(0, true);
    // 17 is the answer when no enabled cell is left to count, both with no rows and with every
    // cell disabled.
    EXPECT_EQ(grid.GetAllCheckState(0), 17);  // no rows
    for (int i = 0; i < 3; ++i) grid.InsertRow(i, L"", 0);
    EXPECT_EQ(grid.GetAllCheckState(0), 0);
    for (int i = 0; i < 3; ++i) grid.SetCellCheck(i, 0, 1, false);
    EXPECT_EQ(grid.GetAllCheckState(0), 1);
    for (int i = 0; i < 3; ++i) grid.EnableCellCheck(i, 0, 0, false);
    EXPECT_EQ(grid.GetAllCheckState(0), 17);
    // All three cells are still disabled, yet the drawn box follows their marks: checked,
    // unchecked, checked gives an unchecked box. Once row 1 is empty, the two left are both
    // checked and so is the box.
    grid.SetCellCheck(1, 0, 0, false);
    grid.Redraw();
    RECT header {};
    ASSERT_TRUE(grid.GetHeaderItemCellRect(0, header));
    const POINT mid { (header.left + header.right) / 2, (header.top + header.bottom) / 2 };
    EXPECT_EQ(Pixel(mid.x, mid.y), colors::Unchecked);
    grid.SetCellNull(1, 0);  // empty cells do not count
    grid.Redraw();
    EXPECT_EQ(Pixel(mid.x, mid.y), colors::Checked);
}

TEST_F(VekoGridPaint, SortMarkFollowsTheTitleAndLeavesWithAnotherColumnsSort)
{
    Make();
    grid.InsertCol(0, L"Ab", 120, G::TypeText | G::FlagSortable, 0, DT_LEFT, 0, true);
    grid.InsertCol(1, L"Cd", 120, G::TypeText | G::FlagSortable, 0, DT_LEFT, 0, true);
    grid.Redraw();
    RECT header {};
    ASSERT_TRUE(grid.GetHeaderItemCellRect(0, header));
    // Keeps the probe off the right edge of the header cell, so the last dark column belongs to
    // the title or the mark.
    header.right -= 2;
    const int plain = DarkColumns(header).back();
    grid.SetColSort(0, SORT_ASC);  // drawn at once into the picture
    // The title is left aligned, so a mark behind it moves the last dark column to the right. With
    // the sort gone to the other column, it must return exactly to where the title ends.
    EXPECT_GT(DarkColumns(header).back(), plain + 4);
    grid.SetColSort(1, SORT_DESC);
    EXPECT_EQ(DarkColumns(header).back(), plain);
}

TEST_F(VekoGridPaint, GroupsTakeTheUpperHalfAndFlagTwoHidesTheTitles)
{
    Make();
    for (int i = 0; i < 3; ++i) grid.InsertCol(i, L"Tt", 80, G::TypeText, 0, DT_CENTER, 0, true);
    grid.AddGroup(L"GG", 0, 2, 0);
    grid.Redraw();
    RECT lower {};
    grid.GetHeaderItemCellRect(0, lower);
    // The header item rectangle spans both levels. The upper 27 pixels across two columns of 80
    // belong to the group, so this must be computed before the top of the lower one is moved.
    const RECT upper { lower.left, lower.top, lower.left + 160, lower.top + 27 };
    lower.top += 27;
    EXPECT_GT(Runs(RECT { upper.left + 2, upper.top + 2, upper.right - 6, upper.bottom - 4 }), 0);
    EXPECT_GT(Runs(RECT { lower.left + 2, lower.top + 1, lower.right - 2, lower.bottom - 2 }), 0);

    // Columns 0 and 1 are still grouped, and a second group over them would be refused.
    grid.ClearGroup();
    grid.AddGroup(L"GG", 0, 2, G::GroupFullHeight);
    grid.Redraw();
    RECT whole {};
    grid.GetHeaderItemCellRect(1, whole);
    // Only the group title, centred across both columns: nothing in the second column's
    // right half.
    EXPECT_EQ(Runs(RECT { (whole.left + whole.right) / 2 + 10, whole.top + 2, whole.right - 6, whole.bottom - 4 }), 0);
}

// Ten rows of every cell type under a two-level header with a sorted fixed column, the bottom
// row, a selected row and an open drop-down.
TEST_F(VekoGridPaint, GoldenEveryCellTypeWithAnOpenDropDown)
{
    host.MoveWindow(100, 100, 500, 420);
    parent.MoveWindow(0, 0, 500, 420);
    grid.SetBottomRowVisible(true);
    // 362 is 1 border + 54 header + 10 * 27 rows + 27 bottom row + 10 bar. Before the group is
    // added the header takes 27, which leaves eleven whole rows, so the height is not corrected
    // then either.
    Make(RECT { 8, 8, 488, 8 + 362 });  // a data area of ten whole rows
    const wchar_t* titles[] = { L"文本", L"按钮", L"列表", L"选", L"空", L"父表", L"", L"编辑", L"密码" };
    const int widths[] = { 55, 45, 55, 30, 30, 45, 60, 45, 45 };
    // The loop index is both the column type and the position. The title at TypeSpin is empty
    // because that column gets its title in its own call.
    for (int t = 0; t < 9; ++t) {
        if (t == G::TypeSpin)
            grid.InsertCol_spin(t, L"数量", widths[t], 2, 0.5, 0, 10, DT_CENTER, 0, true);
        else
            grid.InsertCol(t, titles[t], widths[t], t, 0, DT_CENTER, 0, true);
    }
    // Inserted in front after the loop, so type t now sits in column t + 1: the list is column 3,
    // the check column 4 and the spin column 7. The calls below use these indices.
    grid.InsertCol(0, L"No", 40, G::TypeText | G::FlagSortable, DT_CENTER, DT_CENTER, 0, true);
    grid.SetFixColCount(1);
    grid.SetColSort(0, SORT_ASC);
    grid.EnableCheckAll(4, true);
    ASSERT_EQ(grid.AddGroup(L"委托", 2, 2, 0), 0);
    tagTextData items[3] {};
    std::wcscpy(items[0].szText, L"买入");
    std::wcscpy(items[1].szText, L"卖出");
    std::wcscpy(items[2].szText, L"撤单");
    // The list must be in place before the rows are filled, since SetCellSel ignores an index
    // without an item.
    ASSERT_EQ(grid.SetDropListData(3, items, 3), 3);
    for (int r = 0; r < 10; ++r) {
        grid.InsertRow(r, std::to_wstring(r + 1).c_str(), 0);
        grid.SetCellText(r, 1, (L"IO" + std::to_wstring(2401 + r)).c_str(), false);
        grid.SetCellText(r, 2, L"下单", false);
        grid.SetCellSel(r, 3, r % 2, false);
        grid.SetCellCheck(r, 4, r % 3 == 0, false);
        grid.SetCellText(r, 6, r % 2 ? L"深" : L"沪", false);
        // The values run from 1.5 to 6 and stay inside the column's range of 0 to 10.
        grid.SetCellValue(r, 7, 1.5 + r * 0.5, false);
        grid.SetCellText(r, 8, L"备注", false);
        grid.SetCellText(r, 9, L"abc", false);
    }
    // Row 9 was checked above because 9 % 3 is 0, so the picture also holds a checked box that is
    // disabled.
    grid.EnableCellCheck(9, 4, 0, false);
    grid.SetCellNull(9, 2);
    grid.SetBottomRow(1, L"合计", G::TypeText, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    grid.SetBottomRow(2, L"全部", G::TypeButton, DT_CENTER);
    grid.SetSelMode(0x200);
    grid.SetCurSelRow(2, false);
    grid.Redraw();
    hl::PumpUntilIdle();
    // Stops here if the layout arithmetic has changed, before a picture with another number of
    // rows is compared.
    ASSERT_EQ(grid.GetRowCountPerPage(), 10);

    RECT cell {};
    RECT visible {};
    ASSERT_TRUE(grid.GetCellRect(4, 3, cell, visible));
    Click(grid, (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    ASSERT_TRUE(grid.m_popList.m_hWnd);
    ASSERT_TRUE(grid.m_popList.IsWindowVisible());
    EXPECT_EQ(grid.m_popList.GetCount(), 3);
    // Lets the opened list paint itself before the host area is captured.
    hl::PumpUntilIdle();

    ctltest::ExpectPictureLikeGolden(GRIDS_GOLDEN_DIR, vekotest::HostArea(host.m_hWnd), "veko_grid");
}

}  // namespace
