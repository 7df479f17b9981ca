/*
 * Drives a real grid window with simulated mouse, keys, wheel and clock, then checks its state and
 * the notifications its parent recorded. The tests create and fill the grid, pump messages after
 * input, and clear the recorded notes when one step must be judged alone. Cell texts name the
 * original row and column, so a moved row or column can be recognised by its text. The last test
 * runs the same steps on a changed grid and on a newly built one and requires equal geometry.
 */
#include "grid2_fixture.h"

namespace {

using grid2test::GridHost;
using grid2test::hl::AdvanceClock;
using grid2test::hl::PumpUntilIdle;

using Input = GridHost;

// Fill writes "r,0" here, so the list shows the current order of the original rows.
std::vector<std::wstring> FirstColumn(const CCustomGrid2& grid)
{
    std::vector<std::wstring> texts;
    for (int r = 0; r < grid.GetRows(); ++r) {
        std::wstring text;
        grid.GetCellText(r, 0, text);
        texts.push_back(text);
    }
    return texts;
}

// Drops the column and returns the row, which is -1 when the grid has no active row.
int Active(const CCustomGrid2& grid)
{
    int row = 0;
    int col = 0;
    grid.GetActiveCell(row, col);
    return row;
}

// The pointer moves 30 pixels sideways but only 4 down, which stays below the threshold for a row
// drag. The press must still select the row and hold the capture until the release.
TEST_F(Input, APressWithoutARealDragMovesNoRow)
{
    CreateGrid();
    Fill(8, 3, 1);
    const auto before = FirstColumn(grid);
    const POINT at = Middle(3, 1);
    Down(at.x, at.y);
    EXPECT_EQ(::GetCapture(), grid.m_hWnd);
    EXPECT_EQ(Active(grid), 3);
    Move(at.x + 30, at.y + 4);  // four pixels down is no drag yet
    Up(at.x + 30, at.y + 4);
    EXPECT_EQ(::GetCapture(), HWND());
    EXPECT_TRUE(host.Of(CGN2_ROWMOVED).empty());
    EXPECT_EQ(FirstColumn(grid), before);

    // The press reported the cell on the screen and both buttons went to the parent.
    const auto clicks = host.Of(CGN2_CLICK);
    ASSERT_EQ(clicks.size(), 1u);
    const RECT cell = grid.GetCellRect(3, 1);
    const POINT screen = Screen(at.x, at.y);
    const POINT corner = Screen(cell.left, cell.top);
    // Button 0 and cell (3, 1), followed by the pointer and the cell's corner in screen
    // coordinates and the cell's size.
    EXPECT_EQ(clicks[0].values, (std::vector<int> { 0, 0, 3, 1, screen.x, screen.y, corner.x, corner.y,
                                                    cell.right - cell.left, cell.bottom - cell.top }));
    // The forwarded button messages carry screen coordinates in lParam, unlike ordinary button
    // messages, which carry client coordinates.
    ASSERT_EQ(host.posted.size(), 2u);
    EXPECT_EQ(host.posted[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(GET_X_LPARAM(host.posted[0].lParam), screen.x);
    EXPECT_EQ(GET_Y_LPARAM(host.posted[0].lParam), screen.y);
    EXPECT_EQ(host.posted[1].message, static_cast<UINT>(WM_LBUTTONUP));
}

// A release over row r gives r + 1 as the target, meaning "insert before old row r + 1".
TEST_F(Input, DraggingARowPlacesItBeforeTheTarget)
{
    CreateGrid();
    Fill(8, 3, 1);
    const auto before = FirstColumn(grid);

    // Onto its own following place: nothing.
    POINT from = Middle(2, 0);
    Down(from.x, from.y);
    Move(from.x, from.y + 10);
    const POINT same = Middle(2, 0);
    // Still inside row 2, so the target is row 3, which already follows it. The order stays as it
    // was, yet the notification is sent with 2 and 3.
    Up(same.x, same.y + 5);
    EXPECT_EQ(FirstColumn(grid), before);
    ASSERT_EQ(host.Of(CGN2_ROWMOVED).size(), 1u);
    EXPECT_EQ(host.Of(CGN2_ROWMOVED)[0].values, (std::vector<int> { 2, 3 }));

    // Over row 4: before old row 5, active at index 4.
    host.notes.clear();
    AdvanceClock(1000);  // no double click
    grid.SetMovingRowPenInfo(PS_SOLID, 2, RGB(0, 255, 255));
    Down(from.x, from.y);
    const POINT over = Middle(4, 0);
    Move(over.x, over.y);
    const RECT target = grid.GetCellRect(5, 1);
    // The guide is drawn on the border above the target row, so the pixel just over row 5's top is
    // read while the button is still down.
    EXPECT_EQ(PixelAt(target.left + 5, target.top - 1), RGB(0, 255, 255));  // the guide line
    Up(over.x, over.y);
    ASSERT_EQ(host.Of(CGN2_ROWMOVED).size(), 1u);
    EXPECT_EQ(host.Of(CGN2_ROWMOVED)[0].values, (std::vector<int> { 2, 5 }));
    std::vector<std::wstring> want = before;
    // Taking out row 2 shifts old row 5 to index 4, so inserting there gives the order 0, 1, 3, 4,
    // 2, 5, 6, 7. The active row follows the moved one to index 4.
    want.erase(want.begin() + 2);
    want.insert(want.begin() + 4, before[2]);
    EXPECT_EQ(FirstColumn(grid), want);
    EXPECT_EQ(Active(grid), 4);
}

// One Down press with Ctrl held moves three rows. From row 2 that ends on row 5, still in view, so
// the begin row stays at 1.
TEST_F(Input, CtrlDownStepsThreeRowsAndScrollsLikeAFullRepaint)
{
    CreateGrid();
    Fill(40, 4, 1);
    grid.SetActiveCell(2, 0, -1);
    grid.SetFocus();
    PumpUntilIdle();
    grid2test::hl::KeyDown(VK_CONTROL);
    grid2test::hl::PressKey(VK_DOWN);
    PumpUntilIdle();
    EXPECT_EQ(Active(grid), 5);
    EXPECT_EQ(grid.GetBeginRow(), 1);

    // At the last shown row the steps scroll: the shifted picture is the full one.
    const int last = grid.GetBeginRow() + grid.GetShowRows() - 1;
    // Starting one row above the last shown one, the first step reaches it without scrolling and
    // the other two scroll one row each. The begin row goes from 1 to 3, reported in a single
    // notification.
    grid.SetActiveCell(last - 1, 0, -1);
    Paint();
    host.notes.clear();
    grid2test::hl::PressKey(VK_DOWN);
    grid2test::hl::KeyUp(VK_CONTROL);
    PumpUntilIdle();
    EXPECT_EQ(Active(grid), last + 2);
    EXPECT_EQ(grid.GetBeginRow(), 3);
    ASSERT_EQ(host.Of(CGN2_BEGINROW).size(), 1u);
    EXPECT_EQ(host.Of(CGN2_BEGINROW)[0].values, (std::vector<int> { 1, 3 }));
    // Captured before DrawView repaints everything; taken afterwards, both shots would show the
    // full repaint and prove nothing about the shifted picture.
    const platform::PixelBuffer stepped = Shot();
    grid.DrawView(HDC());
    const platform::PixelBuffer full = Shot();
    EXPECT_EQ(stepped.pixels, full.pixels);
    const auto ups = host.Of(CGN2_KEYUP);
    ASSERT_FALSE(ups.empty());
    // The Down key is released before Ctrl, so its report comes first.
    EXPECT_EQ(ups[0].values[0], VK_DOWN);
    EXPECT_EQ(ups[0].values[3], 1);  // the step scrolled
}

// Going forward from the last page does nothing without wrap, and no begin-row notification is
// sent. With wrap it goes to the first page.
TEST_F(Input, PagingStopsAtTheLastPageWithoutWrap)
{
    CreateGrid();
    Fill(30, 3, 1);
    const int pages = grid.GetRows() - grid.GetShowRows();
    // Makes sure the rows overflow the view, since otherwise there would be no page to turn.
    ASSERT_GT(pages, 1);
    grid.ToLastPage();
    const int begin = grid.GetBeginRow();
    // Two rows below the begin row; the wrap keeps this distance, so the active row becomes 1 + 2.
    grid.SetActiveCell(begin + 2, 0, -1);
    host.notes.clear();
    grid.ChangePage(0, false);
    EXPECT_EQ(grid.GetBeginRow(), begin);
    EXPECT_EQ(Active(grid), begin + 2);
    EXPECT_TRUE(host.Of(CGN2_BEGINROW).empty());

    grid.ChangePage(0, true);  // with wrap: the first page
    EXPECT_EQ(grid.GetBeginRow(), 1);
    EXPECT_EQ(Active(grid), 1 + 2);
    grid.ToFirstPage();
    EXPECT_EQ(grid.GetBeginRow(), 1);
}

TEST_F(Input, StepsOfSeveralRowsScrollByAPageOrWrap)
{
    CreateGrid();
    Fill(30, 3, 1);
    // The last row in view, so a step of one leaves the view and forces a scroll.
    const int last = grid.GetBeginRow() + grid.GetShowRows() - 1;
    grid.SetActiveCell(last, 0, -1);
    grid.ChangeXRow(1, false);  // just below the view: a page on
    EXPECT_EQ(Active(grid), last + 1);
    // The view advances by a whole page, not by the single row that was stepped.
    EXPECT_EQ(grid.GetBeginRow(), 1 + grid.m_pageRows);
    grid.ChangeXRow(2, false);  // inside the view now
    EXPECT_EQ(Active(grid), last + 3);
    // A step beyond the last row is refused as a whole and not cut short at the end.
    grid.ChangeXRow(100, false);  // past the end without wrap
    EXPECT_EQ(Active(grid), last + 3);
    grid.ChangeXRow(100, true);  // with wrap: the first scrolled row
    // Row 0 is the fixed header, so wrapping lands on row 1.
    EXPECT_EQ(Active(grid), 1);
    EXPECT_EQ(grid.GetBeginRow(), 1);
}

// Three rows of about 20 pixels end near y 60, so y 150 is inside the grid but below its rows.
TEST_F(Input, HoverBelowTheRowsReportsNoCell)
{
    CreateGrid();
    Fill(3, 3);
    Move(60, 150);
    // The hover is timed, so the clock is moved on while the pointer rests.
    AdvanceClock(600);
    PumpUntilIdle();
    auto hovers = host.Of(CGN2_HOVER);
    ASSERT_EQ(hovers.size(), 1u);
    // Row and column are -1 and the rectangle is zero when no cell lies under the pointer.
    EXPECT_EQ(hovers[0].values, (std::vector<int> { -1, -1, 0, 0, 0, 0 }));

    host.notes.clear();
    Move(60, 30);
    Move(61, 30);
    AdvanceClock(600);
    PumpUntilIdle();
    hovers = host.Of(CGN2_HOVER);
    ASSERT_FALSE(hovers.empty());
    // The point (61, 30) lies in cell (1, 1). Its corner is (51, 21) and its size 49 by 19,
    // because a grid line takes one pixel of each 50 by 20 step.
    EXPECT_EQ(hovers.back().values, (std::vector<int> { 1, 1, 51, 21, 49, 19 }));
    const auto moves = host.Of(CGN2_MOUSEMOVE);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().values, (std::vector<int> { 61, 30 }));
}

// Columns are set but no rows, so asking for cell (0, 0) must leave both the active row and the
// begin row at -1.
TEST_F(Input, AnEmptyGridHasNoActiveRow)
{
    CreateGrid();
    grid.SetCols(3, 1);
    grid.SetActiveCell(0, 0, -1);
    EXPECT_EQ(Active(grid), -1);
    EXPECT_EQ(grid.GetBeginRow(), -1);
}

// The point is right of the three 50-pixel columns and below the three rows. The click is still
// reported, with 1 as the button and -1 for row and column.
TEST_F(Input, RightClicksOutsideCellsReportNoCell)
{
    CreateGrid();
    Fill(3, 3);
    const POINT p = Screen(200, 150);
    grid2test::hl::Click(p.x, p.y, 1);
    PumpUntilIdle();
    const auto clicks = host.Of(CGN2_CLICK);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].values[0], 1);
    EXPECT_EQ(clicks[0].values[2], -1);
    EXPECT_EQ(clicks[0].values[3], -1);
}

// Dragging the header edge from x 50 to x 80 makes column 0 80 pixels wide. Column 1 then starts
// at 81, after the grid line.
TEST_F(Input, ResizingAColumnEdgeInTheFixedRow)
{
    CreateGrid();
    Fill(4, 3, 1);
    grid.SetResizeColEnable(1);
    Down(50, 10);  // the right edge of column 0 in the header
    Move(80, 10);
    // Read at y 60, well under the header, so the line must reach down through the rows. The test
    // sets no colour for it, so this is the grid's default.
    EXPECT_EQ(PixelAt(80, 60), RGB(0, 255, 0));  // the resize line follows the mouse
    Up(80, 10);
    const auto resized = host.Of(CGN2_COLRESIZED);
    ASSERT_EQ(resized.size(), 1u);
    EXPECT_EQ(resized[0].values, (std::vector<int> { 0, 80 }));
    EXPECT_EQ(grid.GetCellRect(1, 1).left, 81);
}

// The press is in column 0 and the release in column 3, so the column goes before old column 3.
// The order becomes 1, 2, 0, 3, which puts the text "1,0" at row 1, column 2.
TEST_F(Input, MovingAColumnInTheFixedRow)
{
    CreateGrid();
    Fill(4, 4, 1);
    grid.SetMoveColEnable(1);
    Down(25, 10);
    Move(175, 10);
    Up(175, 10);  // over column 3: before it
    const auto moved = host.Of(CGN2_COLMOVED);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].values, (std::vector<int> { 0, 3 }));
    std::wstring text;
    grid.GetCellText(1, 2, text);
    EXPECT_EQ(text, L"1,0");
}

// Notifications are built by hand and sent to the grid as if its tab strip had raised them. The
// grid must pass them to its own parent under its own codes with the values unchanged.
TEST_F(Input, TabStripNotificationsGoOnToTheParent)
{
    CreateGrid();
    const HWND tab = grid.m_tab->m_hWnd;
    struct Case {
        UINT code;
        std::vector<std::int32_t> in;
        UINT relayed;
        std::vector<int> out;
    } const cases[] = {
        { CTN_SHEETMOVE, { 1, 3 }, CGN2_TABSHEETMOVE, { 1, 3 } },
        { CTN_SHEETSELECTED, { 2 }, CGN2_TABSHEETSELECTED, { 2 } },
        { CTN_SHEETRBUTTONCLICK, { 1, 40, 50 }, CGN2_TABSHEETRCLICK, { 1, 40, 50 } },
        { CTN_ADDSHEET, { 7, 8 }, CGN2_TABADDSHEET, { 7, 8 } },
        { CTN_EXBTNCLICK, { 9, 10, 2 }, CGN2_TABEXBTNCLICK, { 9, 10, 2 } },
    };
    for (const Case& c : cases) {
        host.notes.clear();
        // The values sit directly behind the header, the layout that the host also reads. Three
        // slots hold the longest case, and unused ones stay zero.
        struct {
            NMHDR hdr;
            std::int32_t values[3];
        } record {};
        record.hdr = { tab, CCustomGrid2::TabId, c.code };
        for (std::size_t i = 0; i < c.in.size(); ++i) record.values[i] = c.in[i];
        ::SendMessageW(grid.m_hWnd, WM_NOTIFY, CCustomGrid2::TabId, reinterpret_cast<LPARAM>(&record));
        const auto relayed = host.Of(c.relayed);
        // The notes were cleared for this case, so a count of one also rules out a doubled relay.
        ASSERT_EQ(relayed.size(), 1u) << c.code;
        EXPECT_EQ(relayed[0].values, c.out) << c.code;
    }
}

// With the flag at 0 the grid still reports the key but no longer moves the active row, hence two
// key reports and a single move from row 3 to row 2.
TEST_F(Input, KeysAndTheWheelAreReported)
{
    CreateGrid();
    Fill(10, 3, 1);
    grid.SetActiveCell(3, 0, -1);
    grid.SetFocus();
    PumpUntilIdle();
    grid2test::hl::PressKey(VK_UP);
    PumpUntilIdle();
    EXPECT_EQ(Active(grid), 2);
    grid.SetKeyMsgDisposeFlag(0);
    grid2test::hl::PressKey(VK_UP);
    PumpUntilIdle();
    EXPECT_EQ(Active(grid), 2);
    EXPECT_EQ(host.Of(CGN2_KEYDOWN).size(), 2u);

    grid.EnableMouseWheelChangeActiveRow(1);
    const POINT p = Screen(60, 60);
    // A delta of -120 is one wheel notch towards the user and moves the active row from 2 down to
    // 3.
    grid2test::hl::MouseWheel(p.x, p.y, -120);
    PumpUntilIdle();
    EXPECT_EQ(Active(grid), 3);
    const auto wheels = host.Of(CGN2_WHEEL);
    ASSERT_EQ(wheels.size(), 1u);
    EXPECT_EQ(wheels[0].values[1], -120);
}

// Calls the bar's handlers directly, as a thumb drag and a click would reach them. Position 10
// with one fixed row gives begin row 11.
TEST_F(Input, TheScrollBarMovesTheBeginRowAndDragsTheActiveRowAlong)
{
    CreateGrid();
    Fill(40, 3, 1);
    grid.SetActiveCell(2, 0, -1);
    host.notes.clear();
    grid.ScrollBarBlockPosChanged(grid.m_vBar, 1, 10);
    EXPECT_EQ(grid.GetBeginRow(), 11);
    // Row 2 has left the view, so the active row is pulled to the first scrolled row shown. The
    // change is reported with the old and the new row.
    EXPECT_EQ(Active(grid), 11);
    ASSERT_EQ(host.Of(CGN2_BEGINROW).size(), 1u);
    EXPECT_EQ(host.Of(CGN2_BEGINROW)[0].values, (std::vector<int> { 1, 11 }));
    ASSERT_EQ(host.Of(CGN2_ACTIVEROW).size(), 1u);
    EXPECT_EQ(host.Of(CGN2_ACTIVEROW)[0].values, (std::vector<int> { 2, 11, -1 }));
    grid.ScrollBarClicked(grid.m_vBar, 1, 1);
    ASSERT_EQ(host.Of(CGN2_SCROLLCLICK).size(), 1u);
    EXPECT_EQ(host.Of(CGN2_SCROLLCLICK)[0].values, (std::vector<int> { 0, 1 }));
}

// A grid works out its row tops as rows are read. After heights or counts change between steps,
// a step, the cell rectangles and a hit test must give what a grid built with the final rows
// gives. (Pictures are not compared: a band repaint leaves what earlier restyles drew.)
TEST_F(Input, StepsAfterHeightOrCountChangesMatchAFreshGrid)
{
    using grid2test::NotifyHost;
    using grid2test::ProbeGrid;
    // The lambdas capture nothing, so they convert to plain function pointers. Each change counts
    // its rows from the current begin row or from the end.
    struct Case {
        const char* name;
        void (*change)(ProbeGrid&);
    };
    const Case cases[] = {
        { "heights in and below the view",
          [](ProbeGrid& g) {
              // One changed height lies within the view and the other below it, so row tops in
              // both regions must be worked out again.
              g.SetRowHeight(g.GetBeginRow() + 2, 31);
              g.SetRowHeight(g.GetBeginRow() + 20, 9);
          } },
        { "rows added in the view", [](ProbeGrid& g) { g.AddRows(2, g.GetBeginRow() + 1); } },
        { "rows deleted in and below the view", [](ProbeGrid& g) { g.DeleteRows(4, g.GetBeginRow() + 3); } },
        { "rows deleted at the end", [](ProbeGrid& g) { g.DeleteRows(20, -1); } },
        { "every height", [](ProbeGrid& g) { g.SetRowHeight(14.0f); } },
        { "a row moved", [](ProbeGrid& g) { g.MoveRow(g.GetBeginRow() + 1, g.GetBeginRow() + 12); } },
    };
    // Both grids get the same size, colours and columns. The y argument keeps the hosts apart: one
    // covers 100 to 400, the other starts at 420.
    const auto make = [](NotifyHost& owner, ProbeGrid& g, int y) {
        owner.CreateEx(0, AfxDefaultWndClass(), L"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, y, 400, 300,
                       HWND(), HMENU());
        ASSERT_TRUE(g.Create(L"", WS_CHILD | WS_VISIBLE, RECT { 0, 0, 320, 200 }, &owner, 900));
        g.SetBackColor(RGB(0, 0, 0));
        g.SetGridColor(RGB(255, 255, 255));
        g.SetActiveRowGridColor(RGB(255, 255, 0));
        g.SetCols(4, 1);
    };
    // Names the cells by their present position, so both grids hold the same texts whatever the
    // change moved or added.
    const auto label = [](ProbeGrid& g) {
        for (int r = 0; r < g.GetRows(); ++r)
            for (int c = 0; c < 4; ++c)
                g.SetCellText(r, c, CString((std::to_wstring(r) + L"," + std::to_wstring(c)).c_str()));
    };
    const auto paint = [](ProbeGrid& g) {
        g.Invalidate(FALSE);
        PumpUntilIdle();
    };
    // Starts on the last shown row, so the step has to scroll and not just move the active row
    // within the view.
    const auto stepDown = [](ProbeGrid& g) {
        g.SetActiveCell(g.GetBeginRow() + g.GetShowRows() - 1, 0, -1);
        g.ChangeActiveRowOneRow(0);
        PumpUntilIdle();
    };
    // Ctrl stays down through all the cases and is released after the last one, so both grids step
    // under the same key state.
    grid2test::hl::KeyDown(VK_CONTROL);
    PumpUntilIdle();
    for (const Case& item : cases) {
        // Adds the case's name to any failure message from this round.
        SCOPED_TRACE(item.name);
        NotifyHost staleHost;
        NotifyHost freshHost;
        ProbeGrid stale;
        ProbeGrid fresh;
        make(staleHost, stale, 100);
        stale.SetRows(60, 1);
        stale.SetFixedRows(1);
        label(stale);
        stale.CalcShowRows();
        paint(stale);
        // Two scrolling steps come first, so row positions have been used and the view has left
        // the top before the change.
        stepDown(stale);
        stepDown(stale);
        ASSERT_GT(stale.GetBeginRow(), 1);
        item.change(stale);
        // Labelled again, since the change may have added, deleted or moved rows.
        label(stale);

        make(freshHost, fresh, 420);
        // The fresh grid copies the final row count and heights, then the begin and active rows,
        // but goes through none of the earlier steps.
        fresh.SetRows(stale.GetRows(), 1);
        fresh.SetFixedRows(1);
        for (int r = 0; r < stale.GetRows(); ++r) fresh.SetRowHeight(r, stale.GetRowHeight(r));
        label(fresh);
        fresh.SetBeginRow(stale.GetBeginRow());
        fresh.SetActiveCell(Active(stale), 0, -1);
        fresh.CalcShowRows();
        // Both must show the same number of rows, because stepDown derives its starting row from
        // that count.
        ASSERT_EQ(fresh.GetShowRows(), stale.GetShowRows());

        // The fixed header is checked across its four columns, then column 2 from the begin row to
        // the last row, including rows below the view.
        const auto sameRects = [&] {
            for (int c = 0; c < 4; ++c) EXPECT_EQ(CRect(stale.GetCellRect(0, c)), CRect(fresh.GetCellRect(0, c)));
            for (int r = stale.GetBeginRow(); r < stale.GetRows(); ++r)
                EXPECT_EQ(CRect(stale.GetCellRect(r, 2)), CRect(fresh.GetCellRect(r, 2))) << "row " << r;
        };
        // Compared before painting, so the changed grid must give right rectangles straight after
        // the change, without help from a repaint.
        sameRects();
        paint(stale);
        paint(fresh);
        stepDown(stale);
        stepDown(fresh);
        EXPECT_EQ(stale.GetBeginRow(), fresh.GetBeginRow());
        EXPECT_EQ(Active(stale), Active(fresh));
        // Checked again after the step, since scrolling moves the rows to new positions.
        sameRects();
        // Probes one column from y 1 to y 197 in steps of 7, less than the lowest row height set
        // here, which is 9.
        for (int y = 1; y < 200; y += 7) {
            // The start value -2 is neither a row nor the -1 used for no cell, so an output that
            // one grid sets and the other leaves alone shows up as a difference.
            int staleRow = -2, staleCol = -2, freshRow = -2, freshCol = -2;
            const BOOL staleHit = stale.FindClickCell(POINT { 100, y }, staleRow, staleCol);
            const BOOL freshHit = fresh.FindClickCell(POINT { 100, y }, freshRow, freshCol);
            EXPECT_EQ(staleHit, freshHit) << "y " << y;
            EXPECT_EQ(staleRow, freshRow) << "y " << y;
            EXPECT_EQ(staleCol, freshCol) << "y " << y;
        }
        // The grids go before their parents, and the queue is emptied so that the next case starts
        // without leftover messages.
        stale.DestroyWindow();
        fresh.DestroyWindow();
        staleHost.DestroyWindow();
        freshHost.DestroyWindow();
        PumpUntilIdle();
    }
    grid2test::hl::KeyUp(VK_CONTROL);
    PumpUntilIdle();
}

}  // namespace
