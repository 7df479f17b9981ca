// The second owner-drawn list's interaction: one row per wheel message, paging within the
// rows, the editor's character filter, the drop list's height, column resizing without a
// title event, right clicks, editing stored cells, the scroll messages' page, the rest tip
// and disabling the list with its editor open.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/CustomScrollBar2.h"
#include "owner_draw_list2_fixture.h"

namespace {

using liststest::OwnerList2Host;
namespace hl = liststest::hl;

class OwnerList2Input : public OwnerList2Host {
protected:
    // A stored-data list of `rows` rows and three columns with a 22-pixel row unit.
    void Fill(CVkOwnerDrawList2& list, int rows)
    {
        // Title and rows are both 22 pixels high, so the tests reach row r at y = 22 + 22 * r + 5;
        // row 2, for example, is at 71. The column edges lie at 70, 160 and 220, so x 20 falls in
        // column 0 and x 100 in column 1.
        list.SetItemHeight(22);
        list.SetTitleHeight(22);
        list.AddColumn(L"代码", 70, DT_LEFT, DT_LEFT);
        list.AddColumn(L"名称", 90, DT_LEFT, DT_LEFT);
        list.AddColumn(L"价格", 60, DT_LEFT, DT_LEFT);
        // The number goes into the first column; a test that needs text elsewhere sets it itself.
        // With 0 rows just the columns are made, which is how the owner-drawn tests call this.
        for (int i = 0; i < rows; ++i) list.InsertItem(std::to_wstring(i).c_str());
    }
};

TEST_F(OwnerList2Input, AWheelTurnMovesOneRowWhateverTheDelta)
{
    CVkOwnerDrawList2 list;
    Make(list, 300, 240);
    Fill(list, 40);
    // 40 rows of 22 pixels need 880, far more than the 240-pixel list has. The bar must be
    // showing, because the wheel does nothing without it.
    ASSERT_TRUE(list.GetVScroll()->IsWindowVisible());
    // -360 is three notches of 120, yet the list moves one row. The WORD cast keeps the low 16
    // bits, from which the signed delta is read back.
    list.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-360)), 0);
    EXPECT_EQ(list.GetRowStart(), 1);
    EXPECT_EQ(list.GetVScroll()->GetPos(), 1);
    list.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    list.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(list.GetRowStart(), 0) << "never above the first row";
    // Drains the queue first, so that posted notices are counted too. The third turn moved no row
    // and is still reported, and the deltas arrive unscaled.
    hl::PumpUntilIdle();
    EXPECT_EQ(parent.wheels, (std::vector<int> { -360, 120, 120 }));
}

TEST_F(OwnerList2Input, PagingStaysWithinTheRows)
{
    CVkOwnerDrawList2 list;
    Make(list, 300, 22 + 22 * 10);
    Fill(list, 5);
    list.GoToNextPage(true);
    EXPECT_EQ(list.GetRowStart(), 0) << "5 rows, room for 10";
    list.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(list.GetRowStart(), 0) << "no visible bar: the wheel is left alone";

    CVkOwnerDrawList2 longer;
    Make(longer, 300, 22 + 22 * 10);
    Fill(longer, 25);
    // The page is read from the bar, not assumed. With a page of 10 the starts below run 10, 15,
    // 15, 5 and 0, since the last full page of 25 rows begins at 15. A page of 0 would let the
    // first check pass without any movement.
    const int page = longer.GetVScroll()->GetOnePageCount();
    ASSERT_GT(page, 0);
    longer.GoToNextPage(true);
    EXPECT_EQ(longer.GetRowStart(), page);
    longer.GoToLastPage();
    EXPECT_EQ(longer.GetRowStart(), 25 - page);
    longer.GoToNextPage(true);
    EXPECT_EQ(longer.GetRowStart(), 25 - page);
    longer.SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(longer.GetRowStart(), 25 - 2 * page) << "the page comes from the vertical bar";
    longer.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(longer.GetRowStart(), 0);
}

TEST_F(OwnerList2Input, TheEditorTakesOneDecimalPointAndNoStraySigns)
{
    CVkOwnerDrawList2 list;
    Make(list);
    CVkOwerDrawListEdit2& edit = list.GetEditor();
    ASSERT_TRUE(edit.m_hWnd);
    EXPECT_EQ(edit.GetSpin().GetDlgCtrlID(), 7500);
    // The second point, the minus and the # are dropped, while the digits after them still get in,
    // which leaves 1.23.
    for (wchar_t c : std::wstring(L"1.2.3-#"))
        edit.SendMessage(WM_CHAR, c, 0);
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(std::wstring(text.GetString()), L"1.23");
    // The flag sits on the spin, but the editor's filter obeys it. The filter looks at how many
    // signs there are and not where they stand: the first minus is accepted behind the digits, the
    // second refused.
    edit.GetSpin().m_bAllowMinus = true;
    edit.SendMessage(WM_CHAR, L'-', 0);
    edit.SendMessage(WM_CHAR, L'-', 0);
    edit.GetWindowText(text);
    EXPECT_EQ(std::wstring(text.GetString()), L"1.23-") << "one minus with the sign flag";
}

TEST_F(OwnerList2Input, TheDropListIsAsHighAsItsRowsUpToTheLimit)
{
    CVkOwnerDrawList2 list;
    Make(list);
    Fill(list, 3);
    list.ListBox_Show(SW_SHOW, 1, 10, 100);
    EXPECT_FALSE(list.GetDropList().IsWindowVisible()) << "no drop-list flag: nothing changes";
    // The call after this one repeats the first call's arguments, so the column setting alone
    // makes the drop list appear. Its width of 90 is that of column 1.
    list.ListBox_SetColumn(1, 1);
    list.ListBox_Show(SW_SHOW, 1, 10, 100);
    ASSERT_TRUE(list.GetDropList().IsWindowVisible());
    RECT r {};
    list.GetDropList().GetWindowRect(&r);
    EXPECT_EQ(r.bottom - r.top, 100);
    EXPECT_EQ(r.right - r.left, 90);
    list.ListBox_Show(SW_HIDE, 1, 0, 0);
    EXPECT_FALSE(list.GetDropList().IsWindowVisible());
}

TEST_F(OwnerList2Input, PressingATitleEdgeResizesAndSendsNoTitleEvent)
{
    CVkOwnerDrawList2 list;
    Make(list);
    Fill(list, 3);
    // x 72 is two pixels right of the edge at 70 and still grabs it. The new width follows the
    // cursor and not the distance moved: released at 100 it is 100, not 70 + 28 = 98.
    liststest::Host::Down(list, 72, 10);
    liststest::Host::Move(list, 100, 10);
    liststest::Host::Up(list, 100, 10);
    EXPECT_EQ(list.GetView()->m_arrWidths[0], 100);
    EXPECT_EQ(std::count(parent.events.begin(), parent.events.end(), 3), 0);
    parent.events.clear();
    // Column 1 now runs from 100 to 190, so x 130 is well away from both edges and counts as a
    // click on title 1.
    liststest::Host::Click(list, 130, 10);
    EXPECT_EQ(std::count(parent.events.begin(), parent.events.end(), 3), 1) << "a plain title click";
    EXPECT_EQ(list.GetLastMouseDonwHead(), 1);
}

TEST_F(OwnerList2Input, ARightClickWithoutRightSelectionStillNotifies)
{
    CVkOwnerDrawList2 list;
    Make(list);
    Fill(list, 5);
    list.SetRButtonSel(false);
    // Row 0 is selected first, so that a press on row 2 which did move the selection would show.
    // The pressed cell's row also stays at -1.
    list.SetCurSel(0);
    ctltest::Down(list, 20, 22 + 22 * 2 + 5, 1);
    ctltest::Up(list, 20, 22 + 22 * 2 + 5, 1);
    EXPECT_EQ(list.GetCurSel(), 0) << "no state moves";
    EXPECT_EQ(list.GetNowDownCell().y, -1);
    EXPECT_EQ(std::count(parent.notices.begin(), parent.notices.end(), NM_RCLICK), 1);
    EXPECT_EQ(std::count(parent.events.begin(), parent.events.end(), 8), 1);
}

TEST_F(OwnerList2Input, AnEditableCellOpensTheEditorOneRowLower)
{
    CVkOwnerDrawList2 list;
    Make(list);
    Fill(list, 5);
    list.SetCellEdit(1, 1, 1);
    list.SetItemTxt(1, 1, L"8.5");
    // Paints before the click, because lastRect holds the rectangle of the last drawing and the
    // editor's place is compared with it.
    list.UpdateWindow();
    liststest::Host::Click(list, 100, 22 + 22 + 5);
    ASSERT_TRUE(list.IsEditing());
    RECT r {};
    list.GetEditor().GetWindowRect(&r);
    // The editor's rectangle is in screen coordinates and lastRect in the list's own, so the
    // corner is converted before the two are compared.
    POINT at { r.left, r.top };
    ::ScreenToClient(list.m_hWnd, &at);
    const RECT drawn = list.GetCellRecord(1, 1)->lastRect;
    EXPECT_EQ(at.x, drawn.left);
    EXPECT_EQ(at.y, drawn.top + list.GetItemHeight(1)) << "moved down by the row height";
    EXPECT_EQ(list.GetLastModify().y, 1);
    list.GetEditor().SetWindowText(L"9.75");
    // Cleared here, so that events 7 and 6 must come from the click that closes the editor. Their
    // presence is checked, not their order. That click also stores 9.75 in the cell that was being
    // edited.
    parent.events.clear();
    liststest::Host::Click(list, 20, 22 + 22 * 3 + 5);  // a cell that is not editable
    EXPECT_FALSE(list.IsEditing());
    EXPECT_EQ(std::wstring(list.GetItemTxt(1, 1)), L"9.75");
    EXPECT_NE(std::find(parent.events.begin(), parent.events.end(), 7), parent.events.end());
    EXPECT_NE(std::find(parent.events.begin(), parent.events.end(), 6), parent.events.end());
}

TEST_F(OwnerList2Input, AZeroRowUnitPagesByOne)
{
    CVkOwnerDrawList2 list;
    Make(list);
    Fill(list, 4);
    // All four rows get height 0, which leaves no row unit to divide by when the page is worked
    // out. The scroll bar must still end up with a total above 0.
    int zero[] = { 0, 0, 0, 0 };
    list.SetItemsHeight(zero, 4);
    EXPECT_GT(list.GetVScroll()->GetTotal(), 0);
}

// Does nothing, so the events recorded in the test come from the list itself.
void PressCell(HDC, int, int, int, int, RECT*, int*, void*) {}

TEST_F(OwnerList2Input, OwnerDrawnPressAndReleaseReportTheCell)
{
    CVkOwnerDrawList2 list;
    Make(list);
    Fill(list, 0);
    list.OwerDrawData();
    list.m_pfnCellMouse = PressCell;
    // In this mode the rows are just a count and no text is stored for them, which is why Fill was
    // called with 0 rows.
    list.SetItemCount(6, 1);
    liststest::Host::Click(list, 100, 22 + 22 * 2 + 5);
    EXPECT_EQ(list.GetNowDownCell().x, 1);
    EXPECT_EQ(list.GetNowDownCell().y, 2);
    const std::vector<int> order { 0, 1, 4 };
    std::vector<int> got;
    // Other event codes may come in between; the test fixes just the relative order of 0, 1 and 4.
    for (int e : parent.events)
        if (e == 0 || e == 1 || e == 4) got.push_back(e);
    EXPECT_EQ(got, order);
}

struct TipCall {
    int row, column, x, y;
    bool zeroed;
};
// Global because the callback is a plain function with no argument leading back to the test. The
// test clears it before each list it tries.
std::vector<TipCall> g_tipCalls;

int RecordTip(int row, int column, int x, int y, CWnd*, wchar_t* buffer)
{
    bool zeroed = true;
    for (int i = 0; i < 260; ++i) zeroed = zeroed && buffer[i] == L'\0';
    // Writing the last of the 260 characters proves that the buffer really is that long.
    buffer[259] = L'x';  // the whole buffer is the callback's
    g_tipCalls.push_back({ row, column, x, y, zeroed });
    return 0;
}

TEST_F(OwnerList2Input, TheRestTipIsAskedOnceForTheCellUnderTheCursor)
{
    g_tipCalls.clear();
    CVkOwnerDrawList2 list;
    list.m_pfnShowTip = RecordTip;  // before creation, so the rest timer runs
    Make(list);
    Fill(list, 6);
    liststest::Host::Move(list, 100, 22 + 22 * 2 + 5);
    // 200 ms is too short and 400 ms in all is enough, so the rest time lies between the two.
    hl::AdvanceClock(200);
    hl::PumpUntilIdle();
    EXPECT_TRUE(g_tipCalls.empty()) << "not yet at rest";
    hl::AdvanceClock(200);
    hl::PumpUntilIdle();
    ASSERT_EQ(g_tipCalls.size(), 1u);
    EXPECT_EQ(g_tipCalls[0].row, 2);
    EXPECT_EQ(g_tipCalls[0].column, 1);
    EXPECT_EQ(g_tipCalls[0].x, 100);
    EXPECT_EQ(g_tipCalls[0].y, 22 + 22 * 2 + 5);
    EXPECT_TRUE(g_tipCalls[0].zeroed);
    hl::AdvanceClock(1000);
    hl::PumpUntilIdle();
    EXPECT_EQ(g_tipCalls.size(), 1u) << "once per resting place";
    // Moves from column 1 to column 0 within row 2. A new column in the same row does not ask
    // again, whereas the move to row 0 further down does.
    liststest::Host::Move(list, 20, 22 + 22 * 2 + 5);  // only sideways
    hl::AdvanceClock(400);
    hl::PumpUntilIdle();
    EXPECT_EQ(g_tipCalls.size(), 1u);
    liststest::Host::Move(list, 20, 22 + 5);
    hl::AdvanceClock(400);
    hl::PumpUntilIdle();
    ASSERT_EQ(g_tipCalls.size(), 2u);
    EXPECT_EQ(g_tipCalls[1].row, 0);
    EXPECT_EQ(g_tipCalls[1].column, 0);

    g_tipCalls.clear();
    CVkOwnerDrawList2 late;
    Make(late);
    late.m_pfnShowTip = RecordTip;  // after creation: no rest timer
    Fill(late, 6);
    liststest::Host::Move(late, 100, 22 + 5);
    // This is much longer than the 400 ms that was enough above, so an empty record means that no
    // timer runs, not that the wait was too short.
    hl::AdvanceClock(1000);
    hl::PumpUntilIdle();
    EXPECT_TRUE(g_tipCalls.empty());
}

TEST_F(OwnerList2Input, DisablingTheListDiscardsTheEditAndClosesTheChooser)
{
    CVkOwnerDrawList2 list;
    Make(list);
    Fill(list, 0);
    list.OwerDrawData();
    list.SetItemCount(6, 1);
    list.OwerDrawShowEdit(POINT { 1, 2 }, L"3.5", 0, 0, 0, 0);
    // The points are column, then row. The chooser opens on another cell while the editor is still
    // open, so disabling has both to close.
    list.OwerDrawShowCombox(POINT { 2, 3 }, { L"甲", L"乙" }, 0, 0);
    ASSERT_TRUE(list.IsEditing());
    ASSERT_TRUE(list.GetChooser().IsWindowVisible());
    parent.events.clear();
    list.EnableWindow(FALSE);
    EXPECT_FALSE(list.IsWindowEnabled());
    EXPECT_FALSE(list.IsEditing());
    EXPECT_FALSE(list.GetChooser().IsWindowVisible());
    // A null buffer of length 0 asks for the cell alone; row 2 is still remembered after the edit
    // was discarded.
    EXPECT_EQ(list.GetEditTxt(nullptr, 0).y, 2);
    CString text;
    list.GetEditor().GetWindowText(text);
    EXPECT_EQ(text.GetLength(), 0) << "disabling discards the edit";
    EXPECT_EQ(std::count(parent.events.begin(), parent.events.end(), 2), 0);
    EXPECT_EQ(std::count(parent.events.begin(), parent.events.end(), 20), 1);

    list.EnableWindow(TRUE);
    list.OwerDrawShowEdit(POINT { 1, 2 }, L"4.5", 0, 0, 0, 0);
    parent.events.clear();
    // The list is already enabled, yet the call still ends the edit. Event 2 marks the commit: it
    // comes once here and not at all when disabling.
    list.EnableWindow(TRUE);
    EXPECT_TRUE(list.IsWindowEnabled());
    EXPECT_FALSE(list.IsEditing());
    EXPECT_EQ(std::count(parent.events.begin(), parent.events.end(), 2), 1) << "enabling commits the edit";
    hl::PumpUntilIdle();
}

}  // namespace
