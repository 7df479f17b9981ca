// The first-generation grid's selection, keys, paging, mouse and its tab-strip relays.
#include "customgrid_fixture.h"

namespace customgridtest {
namespace {

// Drives a live grid window with simulated mouse and keys, direct calls and sent messages, then
// checks what the grid reports and how its own state changes. The tests share the fixture's grid
// and host: a test creates the window, fills the table, clears host.notes where setup would blur
// the count, acts, and reads the notes back by code. Tests that send raw input pump the message
// queue before they check its effect. Some also read the grid's layout members, so those are part
// of what is pinned here.
class GridInput : public GridHost {
protected:
    std::set<int> ClickFiveCtrlNineShiftSeven();
};

// Clicks row 5, then row 9 with Ctrl, then row 7 with Shift, and returns the rows the grid calls
// selected. The table must have at least ten rows and row 9 must be in view, because each click
// aims at the middle of a cell's rectangle in column 1.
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
    // Ctrl goes up before Shift goes down, so the third click carries Shift alone.
    hl::KeyUp(VK_CONTROL);
    hl::KeyDown(VK_SHIFT);
    click(7);
    hl::KeyUp(VK_SHIFT);
    std::set<int> rows;
    grid.GetSelectRow(rows);
    return rows;
}

// The Shift range runs from row 5, the plain click, to row 7. Row 9 neither stays selected nor
// becomes the range's start, which would have given 7, 8 and 9.
TEST_F(GridInput, OnlyTheQuoteGridKeepsSeveralRows)
{
    CreateGrid(900);
    Fill(12, 3, 1);
    EXPECT_EQ(ClickFiveCtrlNineShiftSeven(), (std::set<int> { 5, 6, 7 }));
}

// Same table and same clicks as the test above; only the number given to CreateGrid differs, and
// with 7 each click replaces the selection.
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
    // In 100 px the header and four scrolled rows of 20 px fit, so this is 1 + 4 - 1 = 4. Down
    // then has to scroll to show row 5.
    const int last = grid.GetBeginRow() + grid.GetShowRows() - 1;
    grid.SetActiveCell(last, 0);
    grid.SetFocus();
    // Cleared after the setup, so that only what the keys cause is counted.
    host.notes.clear();
    hl::PressKey(VK_DOWN);
    hl::PumpUntilIdle();
    const auto begins = host.Of(CGN_BEGINROWCHANGED);
    ASSERT_EQ(begins.size(), 1u);
    // The first two values are the old and the new begin row. The last is 1 here, where a key
    // scrolled; it is 0 in the centred-activation test, where a call did.
    EXPECT_EQ(begins[0].values, (std::vector<int> { 1, 2, 0, 1 }));
    int row = 0;
    int col = 0;
    grid.GetActiveCell(row, col);
    EXPECT_EQ(row, last + 1);
    hl::PressKey(VK_F5);
    hl::PumpUntilIdle();
    const auto ups = host.Of(CGN_KEYUP);
    // The notes are not cleared between the two keys, so both releases are here in order. The
    // fourth value is 1 for the Down that scrolled and 0 again for F5, so the mark does not
    // outlast its own key.
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(ups[0].values[0], VK_DOWN);
    EXPECT_EQ(ups[0].values[3], 1);
    EXPECT_EQ(ups[1].values[3], 0);
}

// Going to the first page also moves the active row, from 12 to 1, but sends only the begin-row
// note. Code that tracks the active row by notifications has to read it again after this call.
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
    // With a page of 0 the first checks below would pass without any movement.
    ASSERT_GT(page, 0);
    grid.ChangePage(0, false);
    EXPECT_EQ(grid.GetBeginRow(), 1 + page);
    int row = 0;
    int col = 0;
    grid.GetActiveCell(row, col);
    // The active row moves by the same amount as the begin row and so keeps its place on the
    // screen: with a page of 3, begin 1 becomes 4 and active 2 becomes 5.
    EXPECT_EQ(row, 2 + page);
    grid.ToLastPage();
    // The last page begins a page before the row count, 30 - 3 = 27 here, not at the last row.
    EXPECT_EQ(grid.GetBeginRow(), 30 - page);
    grid.ChangePage(0, true);
    // One call with true goes from the last page straight to the top; a single page back from 27
    // would have been 24.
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
    // Column 1 runs from 50 to 100 and its middle is 75, so the release at 90 is still in the same
    // column and the press counts as a click.
    Up(head.x + 15, head.y);
    EXPECT_EQ(host.Of(CGN_CELLCLICK).size(), 1u);
    EXPECT_EQ(host.Of(CGN_CELLLBUTTONUP).size(), 1u);
    EXPECT_TRUE(host.Of(CGN_COLMOVED).empty());
    // Press and release reach the parent with the packed screen point.
    ASSERT_GE(host.messages.size(), 2u);
    const POINT screen = Screen(head.x, head.y);
    EXPECT_EQ(host.messages[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
    // The row of bits above 16 holds y and the low part x. An ordinary WM_LBUTTONDOWN carries
    // client coordinates, but this one is already in screen coordinates, so a handler in the
    // parent must not convert it again.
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
    // The pointer travels to column 2 and the move is pumped before the release, so the grid sees
    // a drag and not just a release somewhere else.
    hl::MouseMove(p.x, p.y);
    hl::PumpUntilIdle();
    Up(to.x, to.y);
    const auto moved = host.Of(CGN_COLMOVED);
    ASSERT_EQ(moved.size(), 1u);
    // The note gives the column that was dragged, then the column it was dropped on.
    EXPECT_EQ(moved[0].values[0], 0);
    EXPECT_EQ(moved[0].values[1], 2);
}

TEST_F(GridInput, HeaderEdgeDragResizesAColumnUnlessReleasedLeftOfIt)
{
    struct Case {
        int releaseX;
        int width;  // of column 1 afterwards
        bool reported;
    };
    // Column 1 starts at 50. Released at 130 it becomes 130 - 50 = 80 wide; released at 40, left
    // of its own start, it would be negative, so the old 50 stays and nothing is reported.
    const Case cases[] = { { 130, 80, true }, { 40, 50, false } };
    for (const Case& c : cases) {
        // The window is built anew for each case, so that both begin with columns 50 px wide. It
        // is destroyed at the end of the loop body because the same grid object is used again.
        CreateGrid(7);
        Fill(5, 4, 1);
        grid.SetResizeColEnable(1);
        host.notes.clear();
        Down(100, 10);  // the right edge of column 1 in the header row
        const POINT p = Screen(c.releaseX, 10);
        hl::MouseMove(p.x, p.y);
        hl::PumpUntilIdle();
        Up(c.releaseX, 10);
        EXPECT_EQ(grid.m_colWidth[1], c.width) << c.releaseX;
        // Later columns must follow the new width: column 2 starts at 50 + 80 = 130 in the first
        // case and stays at 100 in the second.
        EXPECT_EQ(grid.m_colLeft[2], 50 + c.width) << c.releaseX;
        const auto resized = host.Of(CGN_COLRESIZED);
        ASSERT_EQ(resized.size(), c.reported ? 1u : 0u) << c.releaseX;
        if (c.reported) {
            EXPECT_EQ(resized[0].values, (std::vector<int> { 1, c.width }));
        }
        EXPECT_TRUE(host.Of(CGN_CELLCLICK).empty()) << "a resize press is no click";
        // The capture has to be given up on both paths, the ignored release included, or the grid
        // would go on receiving the mouse.
        EXPECT_EQ(::GetCapture(), HWND());
        grid.DestroyWindow();
    }
}

// The grid only reports the dragged row and the drop row, here 2 and 5. The text stays in row 2,
// so a listener that wants the new order has to rearrange the table itself.
TEST_F(GridInput, RowDragReportsTheDropRowAndMovesNoData)
{
    CreateGrid(7);
    Fill(10, 3, 1);
    grid.SetMoveRowEnable(1);
    grid.SetCellText(2, 0, CString(L"two"));
    host.notes.clear();
    const POINT from = Middle(2, 1);
    const POINT to = Middle(5, 1);
    Down(from.x, from.y);
    // The click is reported on the press, before any release, so a row drag always comes after a
    // click note for its first row.
    EXPECT_EQ(host.Of(CGN_CELLCLICK).size(), 1u);
    host.notes.clear();
    const POINT p = Screen(to.x, to.y);
    hl::MouseMove(p.x, p.y);
    hl::PumpUntilIdle();
    EXPECT_TRUE(host.Of(CGN_MOUSEMOVE).empty()) << "a row drag's moves are not reported";
    Up(to.x, to.y);
    const auto moved = host.Of(CGN_ROWMOVED);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].values, (std::vector<int> { 2, 5 }));
    std::wstring text;
    grid.GetCellText(2, 0, text);
    EXPECT_EQ(text, L"two");
    int row = 0;
    int col = 0;
    grid.GetActiveCell(row, col);
    EXPECT_EQ(row, 2);  // the press activated the dragged row
}

TEST_F(GridInput, MovesAndHoversReportTheCellUnderThePointer)
{
    CreateGrid(7);
    Fill(5, 3, 1);
    const RECT cell = grid.GetCellRect(2, 1);
    const POINT corner = Screen(cell.left, cell.top);
    const POINT inside = Middle(2, 1);
    host.notes.clear();
    const POINT p = Screen(inside.x, inside.y);
    hl::MouseMove(p.x, p.y);
    hl::PumpUntilIdle();
    // The simulated clock is moved on while the pointer rests, so the hover falls due without a
    // real wait.
    hl::AdvanceClock(600);
    hl::PumpUntilIdle();
    const int w = cell.right - cell.left;
    const int h = cell.bottom - cell.top;
    // Moves give client x, y and the cell on the screen; hovers the cell in client points.
    ASSERT_FALSE(host.Of(CGN_MOUSEMOVE).empty());
    // Only the latest move is compared, since more than one may have been reported.
    EXPECT_EQ(host.Of(CGN_MOUSEMOVE).back().values,
              (std::vector<int> { inside.x, inside.y, 2, 1, corner.x, corner.y, w, h }));
    ASSERT_EQ(host.Of(CGN_MOUSEHOVER).size(), 1u);
    EXPECT_EQ(host.Of(CGN_MOUSEHOVER)[0].values,
              (std::vector<int> { 2, 1, static_cast<int>(cell.left), static_cast<int>(cell.top), w, h }));

    // Below the last row there is no cell.
    host.notes.clear();
    // Five rows of 20 px end at 100, so y 150 is under the table. x 20 lies over column 0, yet row
    // and column both come back as -1 and the rectangle as zeros.
    const POINT below = Screen(20, 150);
    hl::MouseMove(below.x, below.y);
    hl::PumpUntilIdle();
    hl::AdvanceClock(600);
    hl::PumpUntilIdle();
    ASSERT_FALSE(host.Of(CGN_MOUSEMOVE).empty());
    EXPECT_EQ(host.Of(CGN_MOUSEMOVE).back().values, (std::vector<int> { 20, 150, -1, -1, 0, 0, 0, 0 }));
    ASSERT_EQ(host.Of(CGN_MOUSEHOVER).size(), 1u);
    EXPECT_EQ(host.Of(CGN_MOUSEHOVER)[0].values, (std::vector<int> { -1, -1, 0, 0, 0, 0 }));
}

TEST_F(GridInput, RightPressesActivateScrolledRowsAndDoubleClicksReportTheirButton)
{
    CreateGrid(7);
    Fill(5, 3, 1);
    // Row 1 is active first, so the change to row 3 in the first case is a real one.
    grid.SetActiveCell(1, 0);
    const auto press = [&](int x, int y, int button) {
        const POINT p = Screen(x, y);
        hl::MouseMove(p.x, p.y);
        hl::MouseDown(p.x, p.y, button);
        hl::MouseUp(p.x, p.y, button);
        hl::PumpUntilIdle();
        return p;
    };
    struct Case {
        POINT client;
        int row;
        int col;
        int activeAfter;
    };
    // The cases run in order on one grid: the last two expect row 3 because the first made it
    // active.
    const Case cases[] = {
        { Middle(3, 1), 3, 1, 3 },   // a scrolled row becomes active
        { Middle(0, 2), 0, 2, 3 },   // the header row does not
        { { 20, 150 }, -1, -1, 3 },  // no cell: still reported
    };
    for (const Case& c : cases) {
        // The clock jumps ahead so that this press is not paired with the previous one as a double
        // click.
        hl::AdvanceClock(1000);
        host.notes.clear();
        const POINT screen = press(c.client.x, c.client.y, 1);
        const auto clicks = host.Of(CGN_CELLCLICK);
        ASSERT_EQ(clicks.size(), 1u) << c.row;
        // The values start with the button (1 is the right one), the double-click mark, the cell,
        // and the press in screen coordinates.
        EXPECT_EQ(clicks[0].values, (std::vector<int> { 1, 0, c.row, c.col, screen.x, screen.y, 0, 0, 0, 0 }));
        int row = 0;
        int col = 0;
        grid.GetActiveCell(row, col);
        EXPECT_EQ(row, c.activeAfter) << c.row;
    }

    for (int button : { 0, 1 }) {
        hl::AdvanceClock(1000);
        const POINT at = Middle(2, 2);
        host.notes.clear();
        press(at.x, at.y, button);
        // The second press follows at the same place with no clock step between, which makes it a
        // double click. Both presses are reported; only the second carries the mark.
        const POINT screen = press(at.x, at.y, button);
        const auto clicks = host.Of(CGN_CELLCLICK);
        ASSERT_EQ(clicks.size(), 2u) << button;
        EXPECT_EQ(clicks[1].values, (std::vector<int> { button, 1, 2, 2, screen.x, screen.y, 0, 0, 0, 0 }));
    }
}

TEST_F(GridInput, ReturnTabAndEscapeDriveTheStripsFocusSheet)
{
    CreateGrid(7);
    Fill(5, 3, 1);
    grid.ShowTabCtrl(1);
    grid.TabCtrlAddTabSheet(L"A", L"a");
    grid.TabCtrlAddTabSheet(L"B", L"b");
    grid.TabCtrlAddTabSheet(L"C", L"c");
    grid.TabCtrlSetActiveTabSheet(0);
    CCustomTab* tab = grid.GetTab();
    grid.SetFocus();
    hl::PumpUntilIdle();
    // Returns how many key-down notes one key press gave the host: 1 when the grid passed the key
    // on, 0 when it kept it. The notes are cleared first, so later checks see this key's notes
    // alone.
    const auto key = [&](int vk) {
        host.notes.clear();
        hl::PressKey(vk);
        hl::PumpUntilIdle();
        return host.Of(CGN_KEYDOWN).size();
    };
    EXPECT_EQ(key(VK_RIGHT), 1u);
    EXPECT_EQ(key(VK_RIGHT), 1u);
    // Two steps right from the active sheet 0 reach sheet 2. The focus sheet moves on its own;
    // only Return makes it the active one.
    EXPECT_EQ(tab->GetFocusTabSheet(), 2);
    EXPECT_EQ(key(VK_RETURN), 0u) << "a Return that opens a sheet goes no further";
    EXPECT_EQ(grid.TabCtrlGetActiveTabSheet(), 2);
    EXPECT_FALSE(host.Of(CGN_TABSHEETSELECTED).empty());
    EXPECT_EQ(key(VK_LEFT), 1u);
    EXPECT_EQ(key(VK_ESCAPE), 1u);
    EXPECT_EQ(tab->GetFocusTabSheet(), -1);
    // Escape left no focus sheet, so Return has nothing to act on, reaches the host like any other
    // key, and the active sheet stays 2.
    EXPECT_EQ(key(VK_RETURN), 1u) << "nothing to open";
    EXPECT_EQ(grid.TabCtrlGetActiveTabSheet(), 2);

    // Tab moves between the rows of sheets only while there are sub-sheets.
    EXPECT_EQ(key(VK_TAB), 1u);
    EXPECT_EQ(tab->GetFocusLevel(), 0);
    grid.TabCtrlSubAddTabSheet({ L"x", L"y" }, { L"1", L"2" });
    key(VK_TAB);
    EXPECT_EQ(tab->GetFocusLevel(), 1);
    key(VK_TAB);
    EXPECT_EQ(tab->GetFocusLevel(), 0);
}

TEST_F(GridInput, CentredActivationMovesTheBeginRowWithoutReportingTheCell)
{
    CreateGrid(7);
    Fill(100, 3, 1);
    ASSERT_EQ(grid.m_pageRows, 8);
    struct Case {
        int row;
        int col;
        int active;  // afterwards
        int activeCol;
        int begin;
    };
    // With a page of 8, half a page is 4: row 50 gives 50 - 4 = 46, row 3 gives -1 and is raised
    // to 1, and row 99 gives 95 but is held at 100 - 8 = 92. The cases build on each other. Row
    // 100 is refused as a whole, so its column 0 is not taken either.
    const Case cases[] = {
        { 50, 2, 50, 2, 46 },   // half a page above it
        { 3, 0, 3, 0, 1 },      // within the first half page: the top
        { 99, 1, 99, 1, 92 },   // the last page
        { -1, 2, 99, 2, 92 },   // a negative row keeps the active one
        { 100, 0, 99, 2, 92 },  // past the table: ignored
    };
    for (const Case& c : cases) {
        host.notes.clear();
        grid.SetActiveCellEx(c.row, c.col);
        int row = 0;
        int col = 0;
        grid.GetActiveCell(row, col);
        EXPECT_EQ(row, c.active) << c.row;
        EXPECT_EQ(col, c.activeCol) << c.row;
        EXPECT_EQ(grid.GetBeginRow(), c.begin) << c.row;
        EXPECT_TRUE(host.Of(CGN_ACTIVECELLCHANGED).empty()) << c.row;
    }
    grid.SetActiveCellEx(50, 0);
    // The last case in the loop cleared the notes and was ignored, so this single note belongs to
    // the call above, from 92 to 46.
    ASSERT_EQ(host.Of(CGN_BEGINROWCHANGED).size(), 1u);
    EXPECT_EQ(host.Of(CGN_BEGINROWCHANGED)[0].values, (std::vector<int> { 92, 46, 0, 0 }));
}

struct OwnerLog {
    std::vector<std::pair<UINT, Note>> calls;
    std::vector<UINT> messages;
};

// Logs each message number but reads lParam as a note only for message 78, since other messages
// need not carry a pointer there. The note is read during the call, while the sender's record
// still exists.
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
    // The record is filled in by hand and sent as the strip would send it. The strip has no sheets
    // here, yet 4 and 1 arrive unchanged, so the relay does not check them against the sheet
    // count.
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
    // Once a callback is set, the relayed note goes to it instead of to the parent window.
    EXPECT_TRUE(host.notes.empty());
}

TEST_F(GridInput, TypeChangeSetsTheBandAndTellsTheParent)
{
    CreateGrid(7);
    Fill(3, 3);
    grid.ShowTabCtrl(1);
    ::SendMessageW(grid.m_hWnd, CCustomGrid::TabTypeChangedMsg, 40, 0);
    EXPECT_EQ(grid.m_tabBandHeight, 40);
    // The band is taken from the bottom of the cell area: 200 - 40 leaves 160.
    EXPECT_EQ(grid.m_cellArea.bottom, 200 - 40);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].message, CCustomGrid::TabTypeChangedMsg);
    // The parent gets the same message but with wParam 0, so it learns of the change and not of
    // the height.
    EXPECT_EQ(host.messages[0].wParam, 0u);
    ::SendMessageW(grid.m_hWnd, CCustomGrid::TabBandHeightMsg, 30, 0);
    EXPECT_EQ(grid.m_tabBandHeight, 30);
}

TEST_F(GridInput, TheStripsSubRowBarFollowsTheGridsBar)
{
    CreateGrid(7);
    // Twelve columns of 50 px need 600 px in a window of 320, which brings up the horizontal bar.
    Fill(3, 12);
    grid.ShowTabCtrl(1);
    ASSERT_TRUE(grid.m_showHBar);
    // The strip's layered type shows a sub-row; its bar takes the grid's bar's x range.
    CCustomTab* tab = grid.GetTab();
    // The strip asks the grid for the bar's place through this interface, so the grid is looked at
    // here as its host.
    EXPECT_EQ(static_cast<CustomTabHost*>(&grid)->HorizontalBarRect().right, grid.m_hBarRect.right);
    EXPECT_EQ(static_cast<CustomTabHost*>(&grid)->ScrollBarWidth(), 16);
    ASSERT_NE(tab, nullptr);
    // The handler is called directly with the strip's bar, which the grid must accept like its
    // own: position 2 becomes begin column 2.
    grid.ScrollBarBlockPosChanged(tab->GetSubRowBar(), 0, 2);
    EXPECT_EQ(grid.GetBeginCol(), 2);
}

TEST_F(GridInput, ThePressedSubRowBarScrollsTheGridsColumns)
{
    CreateGrid(7);
    Fill(3, 12);
    grid.ShowTabCtrl(1);
    grid.TabCtrlAddTabSheet(L"A", L"a");
    // The sub-sheets bring up the sub-row, and with it the bar that this test presses.
    grid.TabCtrlSubAddTabSheet({ L"x", L"y" }, { L"1", L"2" });
    hl::PumpUntilIdle();
    CCustomScrollBar* bar = grid.GetTab()->GetSubRowBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(::IsWindowVisible(bar->m_hWnd));
    // The strip's bar lies where the grid's own bar is, along the sub-row.
    RECT onScreen {};
    ::GetWindowRect(bar->m_hWnd, &onScreen);
    // GetWindowRect answers in screen coordinates, so the grid's own client rectangle is converted
    // before the two are compared.
    const POINT barLeft = Screen(grid.m_hBarRect.left, 0);
    const POINT barRight = Screen(grid.m_hBarRect.right, 0);
    EXPECT_EQ(onScreen.left, barLeft.x);
    EXPECT_EQ(onScreen.right, barRight.x);
    EXPECT_EQ(onScreen.bottom - onScreen.top, grid.m_scrollBarWidth);

    host.notes.clear();
    const int y = (onScreen.top + onScreen.bottom) / 2;
    hl::Click(onScreen.right - 3, y);  // its right arrow
    hl::PumpUntilIdle();
    EXPECT_EQ(grid.GetBeginCol(), 1);
    const auto clicked = host.Of(CGN_SCROLLBARCLICKED);
    // One click on the arrow gives two notes, told apart by the second value, 0 and then 1.
    ASSERT_EQ(clicked.size(), 2u);
    EXPECT_EQ(clicked[0].values, (std::vector<int> { 1, 0 }));
    EXPECT_EQ(clicked[1].values, (std::vector<int> { 1, 1 }));
}

}  // namespace
}  // namespace customgridtest

namespace customgridtest {
namespace {

// The quote report's shape: a tab strip under the cells with the horizontal bar beside it, and
// columns of unequal widths running past the window's right edge. The thumb dragged to the
// bar's right end brings the last column whole into view.
TEST_F(GridInput, TheThumbDraggedToTheEndShowsTheLastColumnWhole)
{
    CreateGrid(900, 380, 200);
    grid.ShowTabCtrl(1);
    // The length is a percentage of the cell area's width, about 45 px here, so a few pixels of
    // thumb travel stand for many columns.
    grid.SetHorScrollBarFixedLength(12);
    Fill(5, 12, 1, 2);
    // The widths add up to 480 px. The two fixed columns take 90, leaving 290 of 380 without a
    // vertical bar: columns 6 to 11 need 270, while column 5 would make it 300. The begin column
    // therefore has to reach 6.
    const int widths[] = { 30, 60, 30, 30, 30, 30, 30, 30, 30, 40, 60, 80 };
    for (int i = 0; i < 12; ++i) grid.SetColWidth(i, widths[i]);
    // The widths were changed after Fill, so the scroll range is worked out again before the drag
    // relies on it.
    grid.GetScrollBarParam(0);
    grid.SetBeginCol(grid.GetFixedCols());
    hl::PumpUntilIdle();
    ASSERT_TRUE(grid.m_showHBar);
    ASSERT_NE(grid.m_hBar, nullptr);
    RECT bar {};
    ::GetWindowRect(grid.m_hBar->m_hWnd, &bar);
    const int y = (bar.top + bar.bottom) / 2;
    // Pressed on the thumb (the track's middle), dragged to the right arrow, released.
    const POINT from { (bar.left + bar.right) / 2, y };
    hl::MouseMove(from.x, y);
    hl::MouseDown(from.x, y);
    // Steps of 5 px may stop short of the end, so the release below gives the final position
    // itself.
    for (int x = from.x; x <= bar.right - 2; x += 5) hl::MouseMove(x, y);
    hl::MouseUp(bar.right - 2, y);
    hl::PumpUntilIdle();
    grid.GetColsLeft();
    const int last = 11;
    EXPECT_LE(grid.m_colLeft[last] + grid.m_colWidth[last], grid.m_cellArea.right)
        << "begin column " << grid.GetBeginCol() << ", page " << grid.m_pageCols << " of " << grid.m_hScrollRange;
}

}  // namespace
}  // namespace customgridtest
