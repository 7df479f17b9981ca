// The strategy views' owner-drawn list over real input on the headless screen: row heights and
// their defaults, column borders dragged (never to 10 pixels or less, never with fixed columns),
// the press and release protocol and its notices, the header click, wide columns centred,
// packed column spans, the header drawn only while the strategy application runs, the wheel and
// scroll messages, and lists without columns or rows.
#include <gtest/gtest.h>

#include "WidgetStage.h"
#include "options/strategy/engine/OptionStrategyApp.h"
#include "options/strategy/widgets/OwerDrawListView.h"
#include "platform/wincaret.h"

namespace ownerdrawlistviewtest {

using widgetstage::hl::Click;
using widgetstage::hl::MouseDown;
using widgetstage::hl::MouseMove;
using widgetstage::hl::MouseUp;
using widgetstage::hl::PumpUntilIdle;
using zrfunc::stgy::COwerDrawListView;

// The view's origin on the screen.
constexpr int X0 = 10, Y0 = 10;

// Counted by callbacks that capture nothing. The values last from test to test, so a test sets
// them to 0 before it paints.
int g_headerDraws = 0;
int g_cellDraws = 0;

// Drives one list view inside the notice parent with screen input, then checks the painter's state
// and the notices the parent has kept. The parent sits at the screen's origin, so a screen point
// is the view's own point plus X0 and Y0. The view is 200 pixels high with a header of 22, which
// leaves 178 for rows. Input is queued, so a test pumps before it looks at the result.
class ListViewTest : public widgetstage::WidgetStage {
protected:
    // A view of 300 x 200 with `widths.size()` columns and `rows` rows.
    COwerDrawListView& Make(std::vector<int> widths = { 100, 100, 100 }, int rows = 5, bool centre = false)
    {
        view.centreWhenWide = centre;
        EXPECT_TRUE(view.Create(RECT { X0, Y0, X0 + 300, Y0 + 200 }, &parent, 77));
        view.owner = &parent;
        // The row count is set directly on the painter, which is why UpdateScrollBars has to
        // follow before the bars match the content.
        view.painter->rowCount = rows;
        for (const int w : widths) view.AddColumn(L"列", w);
        view.UpdateScrollBars();
        PumpUntilIdle();
        // Drops whatever creation and layout sent, so a test's list starts with its own input.
        parent.notices.clear();
        return view;
    }
    // The screen point of a cell's centre.
    POINT CellCentre(int column, int row) const
    {
        // The cell's rectangle is in the view's coordinates and already includes the header.
        // Column 1, row 2 of the default view spans 100 to 200 and 66 to 88, so its centre is
        // (150, 77) and the screen point (160, 87).
        const RECT cell = view.painter->GetCellRect(column, row);
        return { X0 + (cell.left + cell.right) / 2, Y0 + (cell.top + cell.bottom) / 2 };
    }

    COwerDrawListView view;
};

TEST_F(ListViewTest, RowsTakeTheDefaultHeightWhereNoEntryGivesOne)
{
    Make({ 100 }, 5);
    auto& p = *view.painter;
    // Row 5 is one past the last row and still answers with the default height.
    for (int row = 0; row < 6; ++row) EXPECT_EQ(p.GetRowHeight(row), 22) << row;
    EXPECT_EQ(p.GetContentHeight(), 110);
    const int heights[] = { 30, 40 };
    // Two entries for five rows: the others keep 22, so the tops are 0, 30, 70, 92 and 114 and the
    // content ends at 114 + 22 = 136.
    p.SetItemHeights(heights, 2);
    const int expected[][2] = { { 30, 0 }, { 40, 30 }, { 22, 70 }, { 22, 92 }, { 22, 114 } };
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(p.GetRowHeight(row), expected[row][0]) << row;
        EXPECT_EQ(p.GetRowTop(row), expected[row][1]) << row;
        EXPECT_EQ(p.rowHeights[row].bottom, expected[row][1] + expected[row][0]) << row;
    }
    EXPECT_EQ(p.GetContentHeight(), 136);
    // A cell is hit by its row's band; below the last row nothing is.
    EXPECT_EQ(p.HitTestCell(50, 22 + 69).row, 1);
    // Row 1 covers 30 to 69 below the 22 pixel header, so 69 is its last pixel and 70 the first of
    // row 2.
    EXPECT_EQ(p.HitTestCell(50, 22 + 70).row, 2);
    EXPECT_EQ(p.HitTestCell(50, 22 + 136).row, -1);
    EXPECT_EQ(p.HitTestCell(150, 30).column, -1);  // right of the last column
    EXPECT_EQ(p.HitTestCell(50, 10).row, -1);      // in the header
    // More heights than rows, and none at all.
    const int seven[] = { 10, 10, 10, 10, 10, 10, 10 };
    p.SetItemHeights(seven, 7);
    // The surplus entries are kept, not cut to the five rows.
    EXPECT_EQ(p.rowHeights.GetSize(), 7);
    // A null array drops the given heights whatever the count says: the table is back to one
    // default entry per row.
    p.SetItemHeights(nullptr, 3);
    EXPECT_EQ(p.rowHeights.GetSize(), 5);
    EXPECT_EQ(p.GetRowHeight(4), 22);
}

TEST_F(ListViewTest, ABorderDraggedToTenPixelsOrLessKeepsItsWidth)
{
    Make();
    MouseDown(X0 + 101, Y0 + 5);  // within 3 pixels of column 0's right border
    PumpUntilIdle();
    EXPECT_TRUE(view.painter->resizing);
    EXPECT_EQ(view.painter->resizeColumn, 0);
    // The width follows the pointer, not the distance moved: column 0 starts at 0, so the pointer
    // at 130 gives 130 although the press was at 101.
    MouseMove(X0 + 130, Y0 + 5);
    PumpUntilIdle();
    EXPECT_EQ(view.painter->columnWidths[0], 130);
    // A width of 10 is refused and the last accepted one stays, but the drag goes on: the next
    // move, to 11, is taken.
    MouseMove(X0 + 10, Y0 + 5);
    PumpUntilIdle();
    EXPECT_EQ(view.painter->columnWidths[0], 130);
    MouseMove(X0 + 11, Y0 + 5);
    PumpUntilIdle();
    EXPECT_EQ(view.painter->columnWidths[0], 11);
    MouseUp(X0 + 11, Y0 + 5);
    PumpUntilIdle();
    EXPECT_FALSE(view.painter->resizing);
    // The release of a drag is no header click.
    EXPECT_TRUE(parent.Codes(WM_USER).empty());
}

TEST_F(ListViewTest, WithFixedColumnsTheCursorChangesAtABorderButTheWidthNever)
{
    Make();
    // Fixed columns block the change of width, not the hit on the border, so the cursor still has
    // to turn.
    view.painter->fixedColumns = true;
    ::SetCursor(::LoadCursorW(HINSTANCE(), IDC_ARROW));
    // One pixel left of column 1's right border at 200. The arrow set before makes sure that the
    // sizing cursor comes from this move.
    MouseMove(X0 + 199, Y0 + 5);
    PumpUntilIdle();
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(HINSTANCE(), IDC_SIZEWE));
    MouseDown(X0 + 199, Y0 + 5);
    MouseMove(X0 + 250, Y0 + 5);
    MouseUp(X0 + 250, Y0 + 5);
    PumpUntilIdle();
    EXPECT_EQ(view.painter->columnWidths[1], 100);
}

TEST_F(ListViewTest, APressAndAReleaseOnDifferentCellsPostACellPressAndSendNoClick)
{
    Make();
    // A callback that leaves the state alone, so the missing click below comes from the two
    // different cells and not from the callback.
    view.CellClickProc = [](HDC, int, int, int, int, RECT*, int*, void*) {};
    const POINT a = CellCentre(0, 1), b = CellCentre(1, 2);
    MouseDown(a.x, a.y);
    MouseUp(b.x, b.y);
    PumpUntilIdle();
    EXPECT_EQ(parent.Codes(WM_USER), (std::vector<WPARAM> { COwerDrawListView::RowPressed, COwerDrawListView::CellPressed }));
    for (const auto& n : parent.notices) {
        // Both notices were posted, and lParam carries the view's address so that the parent can
        // tell which list speaks.
        EXPECT_FALSE(n.sent);
        EXPECT_EQ(n.lParam, reinterpret_cast<LPARAM>(&view));
    }
    // The last clicked cell is the one under the release, while the selected row is the one under
    // the press.
    EXPECT_EQ(view.lastClicked, (zrfunc::stgy::CellPosition { 1, 2 }));
    EXPECT_EQ(view.painter->selectedRow, 1);
    // Pressed and released on one cell: the click is sent.
    parent.notices.clear();
    MouseDown(b.x, b.y);
    // A posted notice waits in the queue but a sent one arrives at once. Pumping here delivers the
    // two posted ones before the release sends its click.
    PumpUntilIdle();
    MouseUp(b.x, b.y);
    PumpUntilIdle();
    EXPECT_EQ(parent.Codes(WM_USER),
              (std::vector<WPARAM> { COwerDrawListView::RowPressed, COwerDrawListView::CellPressed, COwerDrawListView::CellClicked }));
    ASSERT_EQ(parent.notices.size(), 3u);
    EXPECT_FALSE(parent.notices[1].sent);
    EXPECT_TRUE(parent.notices[2].sent);
    EXPECT_EQ(view.pressState, COwerDrawListView::Released);
}

TEST_F(ListViewTest, TheCellCallbackSeesThePressAndReleaseAndCanCancelTheClick)
{
    Make();
    // Static, so the lambda reaches it without a capture; cleared because it outlives a run of the
    // test.
    static std::vector<int> states;
    states.clear();
    view.CellClickProc = [](HDC, int, int, int, int, RECT*, int* state, void*) {
        states.push_back(*state);
        // The state is passed by pointer, and setting it to Idle on the release keeps the view
        // from sending CellClicked.
        if (*state == COwerDrawListView::Released) *state = COwerDrawListView::Idle;  // takes the click itself
    };
    const POINT a = CellCentre(2, 0);
    MouseDown(a.x, a.y);
    MouseUp(a.x, a.y);
    PumpUntilIdle();
    // The number of calls is left open: the test asks for Pressed first and Released somewhere
    // after it.
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states[0], COwerDrawListView::Pressed);
    EXPECT_NE(std::find(states.begin(), states.end(), COwerDrawListView::Released), states.end());
    EXPECT_EQ(parent.Codes(WM_USER), (std::vector<WPARAM> { COwerDrawListView::RowPressed, COwerDrawListView::CellPressed }));
}

TEST_F(ListViewTest, AHeaderClickLeavesTheSelectedRow)
{
    Make();
    const POINT row = CellCentre(0, 2);
    Click(row.x, row.y);
    PumpUntilIdle();
    EXPECT_EQ(view.painter->selectedRow, 2);
    parent.notices.clear();
    // View point (150, 10): inside the 22 pixel header and over column 1, which spans 100 to 200.
    Click(X0 + 150, Y0 + 10);
    PumpUntilIdle();
    EXPECT_EQ(parent.Codes(WM_USER), (std::vector<WPARAM> { COwerDrawListView::HeaderClicked }));
    EXPECT_EQ(view.clickedHeaderColumn, 1);
    EXPECT_EQ(view.painter->selectedRow, 2);
}

TEST_F(ListViewTest, WideColumnsStartInTheMiddleAndSpansPackRightAndLeft)
{
    Make({ 200, 200, 200 }, 0, true);
    auto& p = *view.painter;
    // Three columns of 200 make 600 pixels in a view of 300, so the middle starts at (600 - 300) /
    // 2 = 150.
    EXPECT_EQ(p.horizontalOffset, 150);
    EXPECT_TRUE(view.hScroll.GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(view.vScroll.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(view.hScroll.GetPos(), 150);
    // The right edge is in the high word and the left edge in the low word. Column 0 lies at -150
    // to 50 after the offset, and its left edge is raised to 0.
    EXPECT_EQ(p.GetColumnSpan(0, 0), (50u << 16) | 0u);
    EXPECT_EQ(p.GetColumnSpan(1, 1), (250u << 16) | 50u);
    // The right edge is not cut to the view: 600 - 150 = 450, although the view ends at 300.
    EXPECT_EQ(p.GetColumnSpan(0, 2), (450u << 16) | 0u);
    EXPECT_EQ(p.GetCellRect(1, 0).left, 50);
    EXPECT_EQ(p.GetCellRect(3, 0).right, 0);  // no such column
    // Without centring the list starts at its left edge.
    COwerDrawListView plain;
    ASSERT_TRUE(plain.Create(RECT { 0, 250, 300, 350 }, &parent, 78));
    // Centring would give (400 - 300) / 2 = 50 here.
    plain.AddColumn(L"a", 400);
    EXPECT_EQ(plain.painter->horizontalOffset, 0);
}

TEST_F(ListViewTest, TheHeaderIsDrawnPerColumnOnlyWhileTheStrategyApplicationRuns)
{
    Make({ 80, 80, 80 }, 2);
    view.HeaderDrawProc = [](HDC, int, RECT*, const wchar_t* title, UINT format, CWnd*) {
        EXPECT_STREQ(title, L"列");
        EXPECT_EQ(format, 37u);
        ++g_headerDraws;
    };
    view.DrawItemProc = [](HDC, int, int, RECT*, HFONT, CWnd*, void*, COwerDrawListView*) { ++g_cellDraws; };
    g_headerDraws = g_cellDraws = 0;
    // UpdateWindow paints the invalid area before it returns, so the counters can be read without
    // pumping.
    view.Invalidate();
    view.UpdateWindow();
    EXPECT_EQ(g_headerDraws, 0);
    // Three columns by two rows: the cells are drawn without the application, and just the header
    // waits for it.
    EXPECT_EQ(g_cellDraws, 6);
    {
        zrfunc::stgy::COptionStrategyTradeV1App app;
        ASSERT_TRUE(app.InitInstance());
        ASSERT_TRUE(zrfunc::stgy::IsOptionStrategyApp());
        view.Invalidate();
        view.UpdateWindow();
        EXPECT_EQ(g_headerDraws, 3);
        // Ends the application before the last paint, which must leave the header count at 3.
        app.ExitInstance();
    }
    view.Invalidate();
    view.UpdateWindow();
    EXPECT_EQ(g_headerDraws, 3);
}

TEST_F(ListViewTest, TheSelectedRowIsFilledAndOtherRowsGoToTheRowCallback)
{
    Make({ 100, 100 }, 4);
    static std::vector<int> grounds;
    grounds.clear();
    view.RowBackProc = [](int row, HDC, RECT*, void*) { grounds.push_back(row); };
    // The painter calls its own drawer pointer; ForwardRowBack passes the call on to the view's
    // RowBackProc, so both have to be set.
    view.painter->rowBackDrawer = &COwerDrawListView::ForwardRowBack;
    view.painter->selectedRow = 2;
    view.Invalidate();
    view.UpdateWindow();
    // Row 2 is missing because the selected row gets its fill from the list and does not reach the
    // callback.
    EXPECT_EQ(grounds, (std::vector<int> { 0, 1, 3 }));
    // The picture is of the parent window, so the cell's position needs X0 and Y0 added.
    const auto pixels = widgetstage::hl::CaptureWindow(parent.GetSafeHwnd());
    const RECT selected = view.painter->GetCellRect(0, 2);
    EXPECT_EQ(pixels.at(X0 + selected.left + 3, Y0 + selected.top + 3) & 0xFFFFFF, 0xD8EDF2u);  // 0xF2EDD8 as RGB
}

TEST_F(ListViewTest, TheWheelMoves22PixelsWithinTheContent)
{
    Make({ 100 }, 20);  // 440 pixels of rows, 178 shown
    auto& p = *view.painter;
    view.SetFocus();
    widgetstage::hl::MouseWheel(X0 + 50, Y0 + 50, -120);
    PumpUntilIdle();
    EXPECT_EQ(p.verticalOffset, 22);
    EXPECT_EQ(view.vScroll.GetPos(), 22);
    // Twenty more notches ask for 440 pixels, but the offset stops at 440 - 178 = 262, where the
    // last row touches the bottom.
    for (int i = 0; i < 20; ++i) widgetstage::hl::MouseWheel(X0 + 50, Y0 + 50, -120);
    PumpUntilIdle();
    EXPECT_EQ(p.verticalOffset, 440 - 178);
    widgetstage::hl::MouseWheel(X0 + 50, Y0 + 50, 120);
    PumpUntilIdle();
    // 262 - 22 = 240. Row 10 covers 220 to 242, so its last two pixels are what shows at the top.
    EXPECT_EQ(p.verticalOffset, 440 - 178 - 22);
    // The first visible row is the one under the body's top.
    EXPECT_EQ(p.HitTestCell(10, 22).row, (440 - 178 - 22) / 22);
    // Over an empty list nothing moves.
    COwerDrawListView empty;
    ASSERT_TRUE(empty.Create(RECT { 320, 10, 480, 200 }, &parent, 79));
    empty.SetFocus();
    widgetstage::hl::MouseWheel(400, 100, -120);
    PumpUntilIdle();
    EXPECT_EQ(empty.painter->verticalOffset, 0);
}

TEST_F(ListViewTest, VerticalScrollMessagesMoveWithinTheBarsRange)
{
    Make({ 100 }, 20);
    auto& p = *view.painter;
    view.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(p.verticalOffset, 440 - 178);
    view.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(p.verticalOffset, 440 - 178);
    // A line step is one pixel, from 262 to 261, unlike the wheel's 22.
    view.SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(p.verticalOffset, 440 - 179);
    view.SendMessage(WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(p.verticalOffset, 0);
    // With this set, the thumb position is taken from the message's high word, here 100.
    view.scrollUsesMessagePos = true;
    view.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 100), 0);
    EXPECT_EQ(p.verticalOffset, 100);
    EXPECT_EQ(view.vScroll.GetPos(), 100);
    // Now the position in the message is ignored: the 30 below has no effect and the bar's 100
    // stands.
    view.scrollUsesMessagePos = false;
    view.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 30), 0);
    EXPECT_EQ(p.verticalOffset, 100);  // the bar's own position
}

TEST_F(ListViewTest, TheRightButtonAndADoubleClickTellTheParentByNotice)
{
    Make();
    const POINT cell = CellCentre(1, 3);
    // The last argument, 1, picks the right button.
    MouseDown(cell.x, cell.y, 1);
    MouseUp(cell.x, cell.y, 1);
    PumpUntilIdle();
    EXPECT_EQ(parent.NotifyCodes(), (std::vector<int> { static_cast<int>(NM_RCLICK) }));
    EXPECT_EQ(parent.Codes(WM_USER), (std::vector<WPARAM> { COwerDrawListView::RowPressed, COwerDrawListView::RightReleased }));
    EXPECT_EQ(view.painter->selectedRow, 3);
    for (const auto& n : parent.notices) {
        if (n.message == WM_NOTIFY) {
            // The notification carries the control id that Make gave to Create.
            EXPECT_EQ(n.wParam, 77u);
        }
    }
    // Without row selection by the right button, only the release tells.
    parent.notices.clear();
    // With 0 the right press neither selects the row nor posts RowPressed, so row 3 stays selected
    // after a press on row 0.
    view.rightButtonSelects = 0;
    const POINT other = CellCentre(0, 0);
    MouseDown(other.x, other.y, 1);
    MouseUp(other.x, other.y, 1);
    PumpUntilIdle();
    EXPECT_EQ(parent.Codes(WM_USER), (std::vector<WPARAM> { COwerDrawListView::RightReleased }));
    EXPECT_EQ(view.painter->selectedRow, 3);
    parent.notices.clear();
    widgetstage::hl::DoubleClick(cell.x, cell.y);
    PumpUntilIdle();
    EXPECT_EQ(parent.NotifyCodes(), (std::vector<int> { static_cast<int>(NM_DBLCLK) }));
}

TEST_F(ListViewTest, TheHoverCellIsToldWhenItChanges)
{
    Make();
    const POINT a = CellCentre(0, 0), b = CellCentre(2, 1);
    // Each move on its own: the queue keeps only the newest of several.
    for (const POINT at : { a, POINT { a.x + 2, a.y + 1 }, b, POINT { X0 + 150, Y0 + 180 } }) {
        MouseMove(at.x, at.y);
        PumpUntilIdle();
    }
    // Four moves give three notices: entering a, entering b and leaving the rows. The second move
    // stays inside a's cell and tells nothing.
    EXPECT_EQ(parent.Codes(WM_USER), std::vector<WPARAM>(3, COwerDrawListView::HoverChanged));
    EXPECT_EQ(view.hover, zrfunc::stgy::CellPosition {});  // below the rows: no cell
}

TEST_F(ListViewTest, ListsWithoutColumnsOrRowsPaintAndAnswerNothing)
{
    COwerDrawListView early;
    early.AddColumn(L"未建", 50);  // before the window: nothing
    EXPECT_TRUE(early.columns.empty());
    Make({}, 0);
    // With no cells to draw, a single call of this callback fails the test.
    view.DrawItemProc = [](HDC, int, int, RECT*, HFONT, CWnd*, void*, COwerDrawListView*) { ADD_FAILURE(); };
    view.Invalidate();
    view.UpdateWindow();
    EXPECT_EQ(view.painter->HitTestHeader(10, 10), -1);
    EXPECT_EQ(view.painter->HitTestRow(10, 50), -1);
    Click(X0 + 50, Y0 + 50);
    PumpUntilIdle();
    // A click below the header of an empty list selects nothing, so the row stays at -1.
    EXPECT_EQ(view.painter->selectedRow, -1);
    // Rows alone make no cells, so the failing callback must stay silent in this paint as well.
    view.painter->rowCount = 3;
    view.UpdateScrollBars();
    view.Invalidate();
    view.UpdateWindow();  // rows without columns: nothing to draw either
}

}  // namespace ownerdrawlistviewtest
