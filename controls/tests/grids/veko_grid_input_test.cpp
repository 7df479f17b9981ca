// The Veko grid's mouse handling on the headless screen: selection by click and drag, the
// confined pointer and what frees it, column resizing, typed cell clicks, the header and the
// notifications they post.
#include <string>

#include "veko_grid_fixture.h"

namespace {

using namespace vekogridtest;
using G = CVekoGrid;

// Three text columns 60 wide from x = 1 and five rows 27 high from y = 28.
class VekoGridInput : public GridWindowTest {
protected:
    // Column c starts at x = 1 + 60 * c, which is what X() counts on. Redraw comes last, so that
    // the composed picture read by CellPixel and Pixel includes the new rows and columns.
    void Texts(int columns = 3, int rows = 5)
    {
        Make();
        for (int c = 0; c < columns; ++c) grid.InsertCol(c, L"c", 60, G::TypeText, 0, 0, 0, true);
        for (int r = 0; r < rows; ++r) grid.InsertRow(r, L"", 0);
        grid.Redraw();
    }
    // A second click at once would be a double click.
    void ClickAgain(int x, int y)
    {
        hl::AdvanceClock(1000);
        Click(grid, x, y);
    }
    // Compares widths alone: the pointer counts as confined when its clip rectangle is narrower
    // than the whole virtual screen.
    static bool Confined()
    {
        RECT clip {};
        ::GetClipCursor(&clip);
        RECT screen { 0, 0, ::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN) };
        return clip.right - clip.left < screen.right - screen.left;
    }
};

TEST_F(VekoGridInput, RowModeSelectsTheClickedRowOnce)
{
    Texts();
    Click(grid, X(1), Y(2));
    EXPECT_EQ(grid.GetCurSelRow(), 2);
    ClickAgain(X(0), Y(2));
    std::vector<GridNote> notes = Notes();
    // The second click on the same row changes nothing: only code 7 for each click and one 4.
    int fours = 0;
    // Other codes are passed over. The row is in the high word of lParam; the low word is 0
    // although the click was in column 1.
    for (const GridNote& note : notes)
        if (note.code == 4) {
            ++fours;
            EXPECT_EQ(note.lParam, 2 << 16);
        }
    EXPECT_EQ(fours, 1);
}

TEST_F(VekoGridInput, CellModeTogglesTheClickedCellAndReportsEachTime)
{
    Texts();
    grid.SetSelMode(1);
    // The first click selects the cell and the second clears it again. Both report code 4 with the
    // same lParam, row 3 in the high word and column 1 in the low, so the note alone doesn't tell
    // which of the two happened.
    Click(grid, X(1), Y(3));
    EXPECT_TRUE(grid.IsSelCell(3, 1));
    EXPECT_EQ(CellPixel(3, 1), colors::SelBk);
    ClickAgain(X(1), Y(3));
    EXPECT_FALSE(grid.IsSelCell(3, 1));
    EXPECT_EQ(CellPixel(3, 1), colors::DataBk);
    int fours = 0;
    for (const GridNote& note : Notes())
        if (note.code == 4) {
            ++fours;
            EXPECT_EQ(note.lParam, (3 << 16) | 1);
        }
    EXPECT_EQ(fours, 2);
}

TEST_F(VekoGridInput, ColumnDragStaysInThePressedColumnAndReleaseFreesThePointer)
{
    Texts();
    grid.SetSelMode(2 | 0x200);
    Down(grid, X(1), Y(0));
    EXPECT_TRUE(Confined());
    // X(2) lies in column 2, but only the row of this move can count.
    Move(grid, X(2), Y(2));  // confined: the pointer stays in column 1
    Move(grid, X(1), Y(3));
    Move(grid, X(1), Y(1));  // shrinking keeps what was covered
    Up(grid, X(1), Y(1));
    EXPECT_FALSE(Confined());
    std::vector<tagCellPos> cells;
    // The drag reached row 3 before it went back to row 1, so rows 0 to 3 are selected, not just
    // the two between press and release. The cells come back in row order.
    ASSERT_EQ(grid.GetCurSelCells(cells), 4);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(cells[r].nRow, r);
        EXPECT_EQ(cells[r].nCol, 1);
    }
}

TEST_F(VekoGridInput, LosingFocusOrBeingDestroyedMidDragFreesThePointer)
{
    Texts();
    grid.SetSelMode(2 | 0x100);
    ::SetFocus(grid.m_hWnd);
    // The grid was given the focus before the press; without that, focusing the parent would take
    // nothing away from it.
    Down(grid, X(1), Y(0));
    EXPECT_TRUE(Confined());
    ::SetFocus(parent.m_hWnd);  // a dialog opened mid-drag takes the focus
    EXPECT_FALSE(Confined());
    // Ends the first press, so that the next Down starts a drag of its own.
    Up(grid, X(1), Y(0));

    Down(grid, X(2), Y(1));
    EXPECT_TRUE(Confined());
    // The window goes while the button is still down. The fixture's destructor tests m_hWnd before
    // it destroys the grid, so doing it here is allowed.
    grid.DestroyWindow();
    EXPECT_FALSE(Confined());
}

TEST_F(VekoGridInput, ResizingReportsTheNewWidthAndKeepsTenPixels)
{
    Texts();
    // The group spans columns 0 and 1, so its width has to follow the resized column.
    grid.AddGroup(L"g", 0, 2, G::GroupFullHeight);
    grid.Redraw();
    // Column 1's line at x = 121.
    Down(grid, 121, 10);
    EXPECT_TRUE(grid.m_bResizing);
    // 30 pixels to the right turn the column's 60 into 90, and the group's 120 into 150.
    Move(grid, 151, 10);
    Up(grid, 151, 10);
    EXPECT_EQ(grid.GetCol(1)->nWidth, 90);
    EXPECT_EQ(grid.GetGroup(0)->nWidth, 150);
    Down(grid, 151, 10);
    // The column starts at x = 61 and its line is now at 151. A pointer at 20 would make the width
    // negative, so it stops at 10.
    Move(grid, 20, 10);  // far left of the column's own left edge
    Up(grid, 20, 10);
    EXPECT_EQ(grid.GetCol(1)->nWidth, 10);
    std::vector<GridNote> notes = Notes();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].code, 14u);
    // The new width is in the high word and the column in the low word.
    EXPECT_EQ(notes[0].lParam, (90 << 16) | 1);
    EXPECT_EQ(notes[1].lParam, (10 << 16) | 1);
    EXPECT_FALSE(Confined());

    grid.EnableColWidthAdjust(0);
    // Column 1 is 10 wide now, so its line is at 1 + 60 + 10 = 71 and this press is one pixel
    // beside it. With adjusting off it must not start a resize.
    Down(grid, 72, 10);
    EXPECT_FALSE(grid.m_bResizing);
    Up(grid, 72, 10);
}

TEST_F(VekoGridInput, ButtonCellsLookPressedForAboutATenthOfASecond)
{
    Make();
    grid.InsertCol(0, L"b", 60, G::TypeButton, 0, 0, 0, true);
    grid.InsertRow(0, L"", 0);
    grid.Redraw();
    const int x = 30;
    const int y = Y(0);
    Click(grid, x, y);
    EXPECT_EQ(Pixel(x, y), colors::ButtonPressed);
    // Two advances of 60 ms check either side of the tenth of a second: still pressed after 60,
    // released after 120.
    hl::AdvanceClock(60);
    hl::PumpUntilIdle();
    EXPECT_EQ(Pixel(x, y), colors::ButtonPressed);
    hl::AdvanceClock(60);
    hl::PumpUntilIdle();
    EXPECT_EQ(Pixel(x, y), colors::Button);
    std::vector<GridNote> notes = Notes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].code, 1u);
    EXPECT_EQ(notes[0].lParam, 0);
    EXPECT_EQ(grid.GetCurSelRow(), -1);  // buttons never select
}

TEST_F(VekoGridInput, SpinButtonsStepToTheLimitsAndReportChanges)
{
    Make();
    // The step is 0.5 and the limits are 0 and 10.
    grid.InsertCol_spin(0, L"s", 100, 1, 0.5, 0, 10, 0, 0, true);
    grid.InsertRow(0, L"", 0);
    grid.SetCellValue(0, 0, 9.8, false);
    grid.Redraw();
    // The cell spans x 1 to 100: the buttons are its last 20 pixels.
    Click(grid, 95, 30);
    // 9.8 + 0.5 would be 10.3, which is cut to the maximum. The next click finds the value already
    // there, changes nothing and so adds no note.
    EXPECT_DOUBLE_EQ(grid.GetCellValue(0, 0), 10);
    ClickAgain(95, 30);
    EXPECT_DOUBLE_EQ(grid.GetCellValue(0, 0), 10);
    std::vector<GridNote> notes = Notes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].code, 13u);
    // The row spans y 28 to 55: y = 30 hits the upper button and y = 50 the lower one, which steps
    // from 10 down to 9.5.
    ClickAgain(95, 50);
    EXPECT_DOUBLE_EQ(grid.GetCellValue(0, 0), 9.5);
    ClickAgain(50, 41);  // the text part: the editor's, no step
    EXPECT_DOUBLE_EQ(grid.GetCellValue(0, 0), 9.5);
}

TEST_F(VekoGridInput, CheckBoxesAndCheckAll)
{
    Make();
    grid.InsertCol(0, L"c", 60, G::TypeCheck, 0, 0, 0, true);
    grid.EnableCheckAll(0, true);
    for (int r = 0; r < 3; ++r) grid.InsertRow(r, L"", 0);
    // Row 1 is disabled and row 2 is made empty, so of the three clicks on cells only the one on
    // row 0 may change a check and report it.
    grid.EnableCellCheck(1, 0, 0, false);
    grid.SetCellNull(2, 0);
    grid.Redraw();
    Click(grid, 30, Y(0));
    ClickAgain(30, Y(1));  // disabled
    ClickAgain(30, Y(2));  // empty
    EXPECT_EQ(grid.GetCellCheck(0, 0), 1);
    EXPECT_EQ(grid.GetCellCheck(1, 0), 0);
    EXPECT_EQ(grid.GetCellCheck(2, 0), 0);
    std::vector<GridNote> notes = Notes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].code, 3u);

    ClickAgain(30, 14);  // the header: all checked, disabled and empty cells included
    for (int r = 0; r < 3; ++r) EXPECT_EQ(grid.GetCellCheck(r, 0), 1) << r;
    ClickAgain(30, 14);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(grid.GetCellCheck(r, 0), 0) << r;
    notes = Notes();
    ASSERT_EQ(notes.size(), 2u);
    // The header reports code 20 once per click, with the new state in lParam, rather than a code
    // 3 for each cell.
    EXPECT_EQ(notes[0].code, 20u);
    EXPECT_EQ(notes[0].lParam, 1);
    EXPECT_EQ(notes[1].lParam, 0);
}

TEST_F(VekoGridInput, HeaderAndRightClicksAndTheWheel)
{
    Texts();
    Click(grid, X(2), 14);
    // The last argument 1 presses the right button: on the header that gives code 17 with the
    // column, on a cell code 15.
    Down(grid, X(1), 14, 1);
    Up(grid, X(1), 14, 1);
    Down(grid, X(0), Y(1), 1);
    Up(grid, X(0), Y(1), 1);
    grid.ScrollTo(0);
    hl::MouseWheel(100 + 10 + X(0), 100 + 10 + Y(1), -120);
    hl::PumpUntilIdle();
    // Five rows end at y = 28 + 5 * 27 = 163, inside the 200 pixel high grid, so the wheel has
    // nothing to scroll.
    EXPECT_EQ(grid.GetTop(), 0);
    std::vector<GridNote> notes = Notes();
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].code, 18u);
    EXPECT_EQ(notes[0].lParam, 2);
    EXPECT_EQ(notes[1].code, 17u);
    EXPECT_EQ(notes[1].lParam, 1);
    EXPECT_EQ(notes[2].code, 15u);
    // The position is in screen coordinates, y in the high word: the grid starts at (110, 110), so
    // the click at (31, 68) is reported as (141, 178).
    EXPECT_EQ(notes[2].lParam, ((100 + 10 + Y(1)) << 16) | (100 + 10 + X(0)));
}

TEST_F(VekoGridInput, DropDownChoiceChangesTheCell)
{
    Make();
    grid.InsertCol(0, L"l", 100, G::TypeDropList, 0, 0, 0, true);
    grid.InsertRow(0, L"", 0);
    tagTextData items[2] {};
    std::wcscpy(items[0].szText, L"买入");
    std::wcscpy(items[1].szText, L"卖出");
    grid.SetDropListData(0, items, 2);
    grid.Redraw();
    Click(grid, 30, Y(0));
    ASSERT_TRUE(grid.m_popList.m_hWnd);
    EXPECT_EQ(grid.m_popList.GetCount(), 2);
    // The choice is made by hand: the item is set in the list, then the message the list would
    // send is delivered to the grid.
    grid.m_popList.SetCurSel(1);
    ::SendMessageW(grid.m_hWnd, PopListNotifyMsg, 1, 1);
    EXPECT_STREQ(grid.GetCellText(0, 0), L"卖出");
    EXPECT_EQ(grid.GetCellSel(0, 0), 1);
    std::vector<GridNote> notes = Notes();
    // Opening the list adds no note; only the changed choice does. Repeating the message below for
    // the item already chosen must stay silent.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].code, 2u);
    ::SendMessageW(grid.m_hWnd, PopListNotifyMsg, 1, 1);  // the same item again
    EXPECT_TRUE(Notes().empty());
}

// Answers every dynamic list request with a text that has no end.
class EndlessParent : public NoteParent {
public:
    // Requests answered so far, which is also the index the next request must ask for.
    int requests { 0 };

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // List requests are answered here and don't reach the recorded notes; everything else goes
        // on to NoteParent.
        if (message == GridNotifyMsg && (wParam >> 16) == 12) {
            auto* request = reinterpret_cast<tagVekoListRequest*>(lParam);
            EXPECT_EQ(request->nSize, 144);
            EXPECT_EQ(request->nIndex, requests);
            ++requests;
            // Fills the buffer to its last character and leaves no terminating zero, so the grid
            // has to end the text itself. The test reads back 63 characters.
            for (wchar_t& c : request->szText) c = L'x';
            return 0;
        }
        return NoteParent::WindowProc(message, wParam, lParam);
    }
};

TEST_F(VekoGridInput, ParentSuppliedListsStopAfterAThousandItems)
{
    // The requests go to the grid's parent, so this test needs a grid of its own under the endless
    // parent. The fixture doesn't know either window; they are destroyed at the end, the child
    // first.
    EndlessParent endless;
    endless.Make(&parent, RECT { 0, 0, 300, 200 });
    TestGrid list;
    list.Create(nullptr, L"", WS_VISIBLE, RECT { 0, 0, 200, 150 }, &endless, GridId);
    list.AfterSubclassWindow();
    list.InsertCol(0, L"p", 100, G::TypeParentList, 0, 0, 0, true);
    list.InsertRow(0, L"", 0);
    list.Redraw();
    Click(list, 30, Y(0));
    // An empty text would end the list, and this parent never gives one, so the limit alone stops
    // the requests.
    EXPECT_EQ(endless.requests, G::ListRequestLimit);
    ASSERT_TRUE(list.m_popList.m_hWnd);
    EXPECT_EQ(list.m_popList.GetCount(), G::ListRequestLimit);
    CString text;
    list.m_popList.GetItemText(0, text);
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(text)), std::wstring(63, L'x'));
    list.DestroyWindow();
    endless.DestroyWindow();
}

// The parent hears code 12 (sent) before the list opens; leaving the text empty ends the list
// at once, and the empty list shows one row of "<无>".
TEST_F(VekoGridInput, AParentIgnoringTheListRequestLeavesTheListShowingNone)
{
    Make();
    grid.InsertCol(0, L"p", 100, G::TypeParentList, 0, 0, 0, true);
    grid.InsertRow(0, L"", 0);
    grid.Redraw();
    Click(grid, 30, Y(0));
    ASSERT_TRUE(grid.m_popList.m_hWnd);
    ASSERT_TRUE(grid.m_popList.IsWindowVisible());
    // The row showing the placeholder isn't an item, so the count stays 0.
    EXPECT_EQ(grid.m_popList.GetCount(), 0);
    const std::vector<GridNote> notes = Notes();
    // NoteParent only records the request and leaves its text alone, so a single request is made.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].code, 12u);

    RECT window {};
    ::GetWindowRect(grid.m_popList.m_hWnd, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    // One row of text plus a line of one pixel at the top and at the bottom.
    EXPECT_EQ(height, grid.m_popList.GetItemHeight() + 2);
    // The same text drawn the list's way, in its client area less its top and bottom lines.
    const RECT text { 0, 1, width, height - 1 };
    const platform::PixelBuffer want =
        ctltest::TextPicture(width, height, text, CVKTCtrlConfig::m_popListBkClr, CVKTCtrlConfig::m_popListFont, L"<无>",
                             RECT { text.left + 5, text.top, text.right, text.bottom }, DT_SINGLELINE | DT_VCENTER);
    const platform::PixelBuffer shown = hl::CaptureWindow(grid.m_popList.m_hWnd);
    ASSERT_EQ(shown.width, width);
    int dark = 0;
    for (int y = 1; y < height - 1; ++y)
        for (int x = 1; x < width - 1; ++x) {
            // The mask drops the top byte, so only the colours are compared. The loops leave out
            // the outermost pixels on all four sides.
            EXPECT_EQ(shown.at(x, y) & 0xFFFFFF, want.at(x, y) & 0xFFFFFF) << x << "," << y;
            dark += (want.at(x, y) & 0xFF) < 100;
            // Stops at the first pixel that differs instead of reporting thousands.
            if (HasFailure()) return;
        }
    // Two blank pictures would match as well; enough dark pixels in the expected one show that the
    // text was really drawn.
    EXPECT_GT(dark, 10);
}

}  // namespace
