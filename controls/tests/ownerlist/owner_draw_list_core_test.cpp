// The layout core: hit tests over the height table, row selection and column resizing, and
// what one paint draws through its hooks.
#include <gtest/gtest.h>

#include <vector>

#include "../input_fixture.h"
#include "lists/OwnerDrawListCore.h"
#include "platform/afx/afxwin.h"

namespace {

namespace hl = platform::headless;

// What one paint asked to be drawn, in order. Cells are held as row and then column.
struct Calls {
    std::vector<UINT> heads, feet;
    std::vector<std::pair<UINT, UINT>> cells;
};

// The hooks are plain functions without state; the core hands back the owner pointer it was
// constructed with, here the fixture's `calls`.
void RecordHead(HDC, HDC, UINT column, RECT&, void* owner) { static_cast<Calls*>(owner)->heads.push_back(column); }
void RecordFoot(HDC, HDC, UINT column, RECT&, void* owner) { static_cast<Calls*>(owner)->feet.push_back(column); }
void RecordCell(HDC, bool, UINT row, UINT column, RECT&, void* owner)
{
    static_cast<Calls*>(owner)->cells.emplace_back(row, column);
}

class CoreTest : public testing::Test {
protected:
    // Gives round numbers to reckon with: a 200 by 150 client, a title of 22, rows of 22 by
    // default, and columns that end at x = 50 and x = 110.
    CoreTest()
    {
        // Shown at once, so that painted pixels can be read back from it.
        window.CreateEx(0, AfxDefaultWndClass(), L"core", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, HWND(), HMENU());
        dc = ::GetDC(window.m_hWnd);
        core = std::make_unique<OwnerDrawListCore>(dc, &calls);
        core->titleHeight = 22;
        core->rowHeight = 22;
        core->Resize(200, 150);
        core->widths.Add(50);
        core->widths.Add(60);
        core->headHook = RecordHead;
        core->footHook = RecordFoot;
        core->cellHook = RecordCell;
    }
    ~CoreTest() override
    {
        // The core goes first because it was built on the device context, which in turn belongs to
        // the window.
        core.reset();
        ::ReleaseDC(window.m_hWnd, dc);
        window.DestroyWindow();
    }
    void Heights(std::vector<int> h) { core->SetRowHeights(h.data(), static_cast<int>(h.size())); }

    CWnd window;
    HDC dc {};
    Calls calls;
    std::unique_ptr<OwnerDrawListCore> core;
};

// With heights 30 and 40 below a title of 22, the first row ends at y = 52 and the second at y =
// 92.
TEST_F(CoreTest, CellFromPointWalksTheHeightTable)
{
    core->rowCount = 2;
    Heights({ 30, 40 });
    // A row includes its bottom edge and not its top one, while a column includes its left edge
    // and not its right one. A miss in either direction gives -1 for both.
    struct Case {
        int x, y, column, row;
    } cases[] = {
        { 10, 22 + 35, 0, 1 },  // the acceptance point
        { 10, 22, -1, -1 },     // on the title's lower edge
        { 10, 22 + 30, 0, 0 },  // the first row's bottom still reaches it
        { 49, 22 + 31, 0, 1 },
        { 50, 22 + 31, 1, 1 },
        { 10, 22 + 70, 0, 1 },
        { 10, 22 + 71, -1, -1 },  // past the content
        { 110, 30, -1, -1 },      // right of the columns
    };
    for (const Case& c : cases) {
        const auto hit = core->CellFromPoint(c.x, c.y);
        EXPECT_EQ(hit.column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(hit.row, c.row) << c.x << "," << c.y;
    }
    // A hit also stores the offset inside the cell: 55 - 50 = 5 across and 57 - 52 = 5 down.
    core->CellFromPoint(55, 22 + 35);
    EXPECT_EQ(core->hitOffset.x, 5);
    EXPECT_EQ(core->hitOffset.y, 5);
}

// CellRect takes the column first and then the row, and does not limit the row to the row count.
TEST_F(CoreTest, CellRectUsesTheDefaultHeightBeyondTheTableAndTheOffsets)
{
    core->rowCount = 1;
    Heights({ 30, 40 });  // more heights than rows: the table keeps both
    EXPECT_EQ(core->heights.GetSize(), 2);
    RECT r = core->CellRect(1, 1);
    EXPECT_EQ(r.top, 22 + 30);
    EXPECT_EQ(r.bottom, 22 + 70);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.right, 110);
    r = core->CellRect(0, 4);  // beyond the table: (row + 1) × default
    // That is 110: the fifth row at the default height, with the 30 and 40 of the table left out
    // of the sum.
    EXPECT_EQ(r.top, 22 + 5 * 22 - 22);
    core->vOffset = 10;
    core->hOffset = 5;
    // Offsets are subtracted, so scrolling moves the cell up and left: 22 - 10 = 12 and 0 - 5 =
    // -5.
    r = core->CellRect(0, 0);
    EXPECT_EQ(r.top, 12);
    EXPECT_EQ(r.left, -5);
    // There are two columns, so column 2 does not exist and gets a rectangle without width.
    r = core->CellRect(2, 0);
    EXPECT_EQ(r.right - r.left, 0);
}

// Zero heights can come from the table or from the default, and both must end in "no row" without
// an endless walk or a division by zero.
TEST_F(CoreTest, ZeroHeightsFindNoRowAndDivideByNothing)
{
    core->rowCount = 3;
    Heights({ 0, 0, 0 });
    EXPECT_EQ(core->CellFromPoint(10, 30).row, -1);
    EXPECT_EQ(core->SelectRowAt(10, 30), -1);
    // Without a table the default height decides, and this is where a zero would be the divisor.
    core->heights.RemoveAll();
    core->rowHeight = 0;
    EXPECT_EQ(core->CellFromPoint(10, 30).row, -1);
    EXPECT_EQ(core->SelectRowAt(10, 30), -1);
}

// No heights are set, so the default of 22 applies: 25 below the title falls in the second row,
// and 50 is past the end at 44.
TEST_F(CoreTest, SelectRowAtSelectsBelowTheTitleAndArmsAResizeOnATitleBorder)
{
    core->rowCount = 2;
    EXPECT_EQ(core->SelectRowAt(10, 22 + 25), 1);
    EXPECT_EQ(core->selectedRow, 1);
    EXPECT_EQ(core->SelectRowAt(10, 22 + 50), -1);  // past the rows
    // A click that finds no row leaves the earlier selection in place.
    EXPECT_EQ(core->selectedRow, 1);
    EXPECT_EQ(core->SelectRowAt(40, 5), -1);
    EXPECT_FALSE(core->resizing);
    // x = 52 is two pixels from the first column's edge at 50 and takes hold of it, while x = 40
    // above was too far away. The column to the left of the border is the one resized.
    EXPECT_EQ(core->SelectRowAt(52, 5), -1);
    EXPECT_TRUE(core->resizing);
    EXPECT_EQ(core->resizeColumn, 0);
}

// The width follows the pointer's distance from the column's left edge, wherever on the border the
// drag began.
TEST_F(CoreTest, ColumnResizeKeepsWidthsOfTenPixelsOrLess)
{
    core->SelectRowAt(48, 5);
    ASSERT_TRUE(core->resizing);
    // A width of 8 is too small, so the column stays at 50. The call still returns true because
    // the drag goes on.
    EXPECT_TRUE(core->TrackColumnResize(8, 5, window.m_hWnd));
    EXPECT_EQ(core->widths[0], 50);
    EXPECT_TRUE(core->TrackColumnResize(80, 5, window.m_hWnd));
    // Grabbed at 48 and moved to 80, the column becomes 80 wide, not 50 + 32 = 82.
    EXPECT_EQ(core->widths[0], 80);
    core->EndColumnResize();
    // Once the drag has ended, a move is not taken and changes nothing.
    EXPECT_FALSE(core->TrackColumnResize(120, 5, window.m_hWnd));
    EXPECT_EQ(core->widths[0], 80);
}

TEST_F(CoreTest, HeadRectAndColumnSpan)
{
    core->hOffset = 20;
    // The last column runs from 50 to 110, and the scroll of 20 shifts it to 30 and 90.
    const RECT r = core->HeadRect(9);  // past the last: the last column
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.right, 90);
    EXPECT_EQ(r.bottom, 22);
    // Left and right edges are packed into one value. The left would be 0 - 20 = -20 and becomes
    // 0, as the low word holds no sign here.
    const DWORD span = core->ColumnSpan(0, 1);
    EXPECT_EQ(LOWORD(span), 0);  // clamped
    EXPECT_EQ(HIWORD(span), 90);
    // Scrolling does not affect the total. At 110 it fits the client width of 200, so no bar is
    // needed.
    EXPECT_EQ(core->TotalColumnWidth(), 110);
    EXPECT_FALSE(core->NeedsHorizontalBar());
}

TEST_F(CoreTest, PaintCallsTheHooksForVisibleCellsOnlyAndNoFootWithoutHeight)
{
    // Far more rows than fit, so the count of cells shows that painting stops near the lower edge.
    core->rowCount = 100;
    core->Paint();
    EXPECT_EQ(calls.heads, (std::vector<UINT> { 0, 1 }));
    EXPECT_TRUE(calls.feet.empty());
    // Rows stop once y reaches bottom − foot + one row: 150 + 22 → 8 rows of 22.
    EXPECT_EQ(calls.cells.size(), 2u * 8u);
    // Empties the record, so the second paint is judged by itself.
    calls = {};
    core->SetFootHeight(20);
    core->Paint();
    EXPECT_EQ(calls.feet, (std::vector<UINT> { 0, 1 }));
}

TEST_F(CoreTest, ANarrowClientPaintsNothing)
{
    core->rowCount = 3;
    // Height and rows are left sufficient, so the width of 19 alone is what stops the painting.
    core->Resize(19, 150);
    core->Paint();
    EXPECT_TRUE(calls.heads.empty());
    EXPECT_TRUE(calls.cells.empty());
}

TEST_F(CoreTest, TitleSplitLinesShowTheSplitColourThroughTheXorPen)
{
    // The scheme sets the colours as a group, so it is applied before the test picks its own split
    // colour.
    core->ApplyColorScheme(100);
    core->headSplit = 0x0000FF;
    core->rowCount = 2;
    core->selectedRow = 1;
    core->Paint();
    // COLORREF keeps red in the lowest byte, so 0x0000FF is pure red. The pixel shows that colour
    // itself and not a mix with the title's background.
    EXPECT_EQ(ctltest::PixelAt(window.m_hWnd, 50, 10), RGB(0xFF, 0, 0));  // the split at column 0's right edge
    EXPECT_EQ(ctltest::PixelAt(window.m_hWnd, 20, 10), RGB(0xF0, 0xF0, 0xF0));
    // y = 52 lies in the second row, which covers 44 to 66 and is the selected one.
    EXPECT_EQ(ctltest::PixelAt(window.m_hWnd, 20, 22 + 30), RGB(0xC8, 0xC8, 0xC8));  // the selected row
}

TEST_F(CoreTest, ColourSchemeSevenChangesNothing)
{
    // Starts from a known scheme, so the comparison is between colours that were really set.
    core->ApplyColorScheme(100);
    const COLORREF before[] = { core->rowBack, core->altRowBack, core->selBack, core->headBack, core->rowSplit };
    core->ApplyColorScheme(7);
    const COLORREF after[] = { core->rowBack, core->altRowBack, core->selBack, core->headBack, core->rowSplit };
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after)));
}

}  // namespace
