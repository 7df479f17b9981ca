// The Veko grid's geometry on the headless screen: the layout of header, data and bottom row,
// cell rectangles under fixed and scrolled columns, the two scroll bars' arithmetic, the
// scroll-to operations and the whole-row sizes kept with the bottom row.
#include "veko_grid_fixture.h"

namespace {

using namespace vekogridtest;
using G = CVekoGrid;

// A 300 x 200 grid: bars 10 thick leave 290 x 190, the border one more pixel left and top.
class VekoGridLayout : public GridWindowTest {
protected:
    // Five columns 100 wide, the first fixed, and `rows` rows.
    void Fill(int rows)
    {
        // The columns are equally wide, so a cell's unscrolled left edge is 1 + 100 * column; the
        // rectangles expected below rest on this.
        for (int c = 0; c < 5; ++c) grid.InsertCol(c, L"c", 100, G::TypeText, 0, 0, 0, true);
        for (int r = 0; r < rows; ++r) grid.InsertRow(r, L"", 0);
        // Column 0 stays put, which leaves columns 1 to 4, 400 pixels together, to the horizontal
        // bar.
        grid.SetFixColCount(1);
    }
    int WindowHeight() const
    {
        // Reads the real window size, so a correction that the grid makes to its own window shows
        // up here.
        RECT r {};
        ::GetWindowRect(grid.m_hWnd, &r);
        return r.bottom - r.top;
    }
};

TEST_F(VekoGridLayout, RegistersAsGridAndLaysOutHeaderAndData)
{
    Make();
    EXPECT_EQ(CVekoControl::GetCtrlClass(grid.m_hWnd), CVekoControl::ClassGrid);
    EXPECT_EQ(grid.HeaderRect(), (RECT { 1, 1, 290, 28 }));
    EXPECT_EQ(grid.DataRect(), (RECT { 1, 28, 290, 190 }));
    // The header takes 27 pixels, so the data area is 190 - 28 = 162 high: six rows of 27.
    EXPECT_EQ(grid.GetRowCountPerPage(), 6);

    // A group without the full-height flag doubles the header to 54, and the bottom row takes 27
    // from below. That leaves 163 - 55 = 108 pixels, or four rows.
    grid.SetBottomRowVisible(true);
    grid.AddGroup(L"g", 0, 0, 0);
    EXPECT_EQ(grid.HeaderRect(), (RECT { 1, 1, 290, 55 }));
    EXPECT_EQ(grid.DataRect(), (RECT { 1, 55, 290, 163 }));
    EXPECT_EQ(grid.BottomRect(), (RECT { 1, 163, 290, 190 }));

    // The bottom row is still shown, so the data ends at 163 although it now starts at 0.
    grid.SetHeaderVisable(false);
    grid.SetBorder(0);
    grid.CalcLayout();
    EXPECT_EQ(grid.HeaderRect().bottom, 0);
    EXPECT_EQ(grid.DataRect(), (RECT { 0, 0, 290, 163 }));
}

TEST_F(VekoGridLayout, ScrollBarsCountRowsAndScrollingPixels)
{
    Make();
    Fill(20);
    SCROLLINFO v = grid.BarInfo(true);
    EXPECT_EQ(v.nMax, 19);
    EXPECT_EQ(v.nPage, 6u);
    SCROLLINFO h = grid.BarInfo(false);
    // The range covers only the scrolling columns, 4 * 100. The page is what the border and the
    // fixed column leave of the width, 290 - 101 = 189.
    EXPECT_EQ(h.nMax, 400);
    EXPECT_EQ(h.nPage, 189u);
    // Columns 3 and 4 together need 200 pixels, more than the page of 189, so only column 4 fits
    // whole at the end.
    EXPECT_EQ(grid.GetLastFirstCol(), 4);

    // The position stops where the last page is full: 20 rows - 6 per page = 14.
    grid.ScrollTo(30);
    EXPECT_EQ(grid.GetTop(), 14);
    RECT full {};
    RECT visible {};
    ASSERT_TRUE(grid.GetRowRect(14, full, visible));
    EXPECT_EQ(full, (RECT { 1, 28, 290, 55 }));
    EXPECT_FALSE(grid.GetRowRect(20, full, visible));
    grid.ScrollTo(-3);
    EXPECT_EQ(grid.GetTop(), 0);
    ASSERT_TRUE(grid.GetRowRect(5, full, visible));
    // Row 5 spans 28 + 5 * 27 = 163 to 190 and just fits; row 6 would start at 190, where the area
    // ends.
    EXPECT_EQ(visible.bottom, 190);
    EXPECT_FALSE(grid.GetRowRect(6, full, visible));  // wholly below the data area

    // Rows going away pull the position back so the page stays full.
    grid.ScrollTo(14);
    for (int i = 0; i < 4; ++i) grid.DeleteRow(0, false);
    grid.InsertRow(0, L"", 0);
    grid.DeleteRow(0, false);
    grid.InsertRow(0, L"", 0);  // refreshes the bar
    v = grid.BarInfo(true);
    // 20 - 4 + 1 - 1 + 1 leaves 17 rows, so the last index is 16 and the last full page starts at
    // 17 - 6 = 11.
    EXPECT_EQ(v.nMax, 16);
    EXPECT_EQ(v.nPos, 11);
}

TEST_F(VekoGridLayout, ScrollingColumnsShiftUnderTheFixedOnes)
{
    Make();
    Fill(3);
    RECT cell {};
    RECT visible {};
    ASSERT_TRUE(grid.GetCellRect(0, 0, cell, visible));
    EXPECT_EQ(cell, (RECT { 1, 28, 101, 55 }));
    ASSERT_TRUE(grid.GetCellRect(1, 2, cell, visible));
    EXPECT_EQ(cell, (RECT { 201, 55, 301, 82 }));
    // The cell rectangle runs on to 301; only the visible one is clipped at the vertical bar.
    EXPECT_EQ(visible.right, 290);
    EXPECT_FALSE(grid.GetCellRect(0, 5, cell, visible));

    grid.ScrollColTo(0);  // fixed
    grid.ScrollColTo(4);  // at the last first column
    EXPECT_EQ(grid.GetHOffset(), 0);
    // The named column scrolls out as well: the offset is the width of columns 1 and 2, so column
    // 3 moves from 301 to 101, right beside the fixed column.
    grid.ScrollColTo(2);
    EXPECT_EQ(grid.GetHOffset(), 200);
    EXPECT_EQ(grid.BarInfo(false).nPos, 200);
    EXPECT_FALSE(grid.GetCellRect(0, 1, cell, visible));  // scrolled out entirely
    ASSERT_TRUE(grid.GetCellRect(0, 3, cell, visible));
    EXPECT_EQ(cell.left, 101);
    EXPECT_EQ(visible.left, 102);
    RECT header {};
    ASSERT_TRUE(grid.GetHeaderItemCellRect(3, header));
    EXPECT_EQ(header, (RECT { 101, 1, 201, 28 }));

    // This variant leaves out the cell's first pixel column and its last pixel row: 101 becomes
    // 102 and 55 becomes 54.
    ASSERT_TRUE(grid.GetCellRect2(0, 3, cell, visible));
    EXPECT_EQ(cell, (RECT { 102, 28, 201, 54 }));
    EXPECT_EQ(visible.bottom, 54);

    grid.ScrollToHCenter();
    EXPECT_EQ(grid.GetHOffset(), (400 - 189) / 2);
}

TEST_F(VekoGridLayout, CenteringDoesNothingWhenAllColumnsFit)
{
    Make();
    grid.InsertCol(0, L"a", 100, G::TypeText, 0, 0, 0, true);
    grid.InsertCol(1, L"b", 100, G::TypeText, 0, 0, 0, true);
    grid.ScrollToHCenter();
    EXPECT_EQ(grid.GetHOffset(), 0);
    EXPECT_EQ(grid.GetLastFirstCol(), 0);
}

TEST_F(VekoGridLayout, BottomRowKeepsTheDataAreaToWholeRows)
{
    Make();
    grid.SetBottomRowVisible(true);
    struct Case {
        int cy;
        // At 200 the border, header, bottom row and bar take 65 pixels and leave 135, five rows.
        // 226 leaves 161, one short of a sixth row, so it shrinks back to 200; 227 leaves 162 and
        // stays.
        int expected;
    } const cases[] = { { 200, 200 }, { 210, 200 }, { 226, 200 }, { 227, 227 } };
    for (const Case& c : cases) {
        grid.MoveWindow(10, 10, 300, c.cy);
        hl::PumpUntilIdle();
        EXPECT_EQ(WindowHeight(), c.expected) << c.cy;
    }

    // A size set past the grid's own MoveWindow is corrected through its own message.
    ::MoveWindow(grid.m_hWnd, 10, 10, 300, 215, TRUE);
    hl::PumpUntilIdle();
    EXPECT_EQ(WindowHeight(), 200);
    // The corner is mapped from screen to parent coordinates to show that the correction changes
    // the height and not the position.
    RECT window {};
    ::GetWindowRect(grid.m_hWnd, &window);
    ::ScreenToClient(parent.m_hWnd, reinterpret_cast<POINT*>(&window.left));
    EXPECT_EQ(window.left, 10);
    EXPECT_EQ(window.top, 10);
}

TEST_F(VekoGridLayout, AChildAskingForItsBackgroundLeavesTheSizeAlone)
{
    Make();
    grid.SetBottomRowVisible(true);
    // The request lives on the stack, which is fine because SendMessageW returns only after the
    // grid has handled it.
    BkPaintRequest request { grid.m_hWnd, RECT { 0, 0, 10, 10 }, HDC(), RECT { 0, 0, 10, 10 } };
    ::SendMessageW(grid.m_hWnd, ParentBkPaintMsg, reinterpret_cast<WPARAM>(&request), 0);
    hl::PumpUntilIdle();
    EXPECT_EQ(WindowHeight(), 200);
}

TEST_F(VekoGridLayout, DeletingTheRowsTellsTheParentWithTheGridsId)
{
    Make();
    Fill(3);
    grid.SetCurSelRow(1, false);
    grid.DeleteRow(1, false);
    grid.DeleteAll();
    hl::PumpUntilIdle();
    // Exactly two notes: filling the grid and selecting a row from code send none.
    ASSERT_EQ(parent.notes.size(), 2u);
    EXPECT_EQ(parent.notes[0].code, 4u);
    EXPECT_EQ(parent.notes[0].id, GridId);
    // The row is in the high word and the low word is 0. DeleteAll reports row -1, which gives
    // 0xFFFF0000.
    EXPECT_EQ(parent.notes[0].lParam, 1 << 16);
    EXPECT_EQ(parent.notes[1].code, 4u);
    EXPECT_EQ(static_cast<DWORD>(parent.notes[1].lParam), 0xFFFF0000u);
}

TEST_F(VekoGridLayout, DeleteAllColResetsTheHorizontalBar)
{
    Make();
    Fill(2);
    grid.ScrollColTo(2);
    // Removing the columns takes the rows along, and the offset of 200 must not outlive the
    // columns it was measured on.
    grid.DeleteAllCol();
    EXPECT_EQ(grid.GetColCount(), 0);
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.GetHOffset(), 0);
    EXPECT_EQ(grid.BarInfo(false).nPos, 0);
    EXPECT_EQ(grid.BarInfo(false).nMax, 0);
}

}  // namespace
