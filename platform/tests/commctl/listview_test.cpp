// The report list view and its header: scrolling, hit tests, custom-draw stages, owner-drawn
// rows, header layout and dragging, and bad input; the list view's columns of items.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../gdi/golden_sample.h"
#include "commctl_fixture.h"

namespace cctest {
namespace {

// The three columns made by MakeList add up to 260, so a strip of the client area is left free to
// the right of them. Tests use x = 290 as a point inside the list but past its last column.
constexpr int kListWidth = 320;
constexpr int kListHeight = 240;

// The helpers talk to the control through window messages and simulated input, as a program would.
// Log() holds what the parent dialog was told and, through its answer function, what it replies;
// Notes(code) picks out the recorded notifications of one code.
class ListViewTest : public CommonControlTest {
protected:
    // A report list of `rows` rows and three columns (80, 90, 90 wide) placed at the dialog's
    // top-left corner at a known pixel size.
    HWND MakeList(int rows, DWORD style = LVS_REPORT | LVS_SHOWSELALWAYS)
    {
        HWND dlg = Dialog(WC_LISTVIEWW, style, 100, 100);
        // Callers check the null handle with ASSERT_TRUE before using the list.
        if (!dlg) return HWND();
        HWND list = GetDlgItem(dlg, 100);
        MoveWindow(list, 0, 0, kListWidth, kListHeight, TRUE);
        const wchar_t* titles[] = { L"代码", L"名称", L"最新" };
        const int widths[] = { 80, 90, 90 };
        for (int c = 0; c < 3; ++c) {
            LVCOLUMNW col;
            col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            col.pszText = const_cast<LPWSTR>(titles[c]);
            col.cx = widths[c];
            col.fmt = c == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT;
            SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
        }
        for (int r = 0; r < rows; ++r) {
            // Cell contents can be worked out from the position: row 3 reads "R3" in column 0, and
            // 3 * 3 + 1 = 10 and 3 * 3 + 2 = 11 in the next two. Its item data is 30.
            std::wstring text = L"R" + std::to_wstring(r);
            LVITEMW item;
            item.mask = LVIF_TEXT | LVIF_PARAM;
            item.iItem = r;
            item.pszText = text.data();
            item.lParam = r * 10;
            SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
            // Inserting an item fills column 0 only, so the other cells are set once the row
            // exists.
            for (int c = 1; c < 3; ++c) SetText(list, r, c, std::to_wstring(r * 3 + c));
        }
        // Lets the first layout and paint finish, so a test starts from a settled list.
        // Notifications and draw calls from this stage are already in the log, which is why some
        // tests clear it first.
        hl::PumpUntilIdle();
        return list;
    }

    // Takes the string by value because pszText needs a writable buffer, which then lives until
    // the synchronous SendMessageW returns.
    static void SetText(HWND list, int row, int column, std::wstring text)
    {
        LVITEMW item;
        item.iSubItem = column;
        item.pszText = text.data();
        SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }

    // Reads a cell back. max counts the terminating null, so at most max - 1 characters come back.
    // The message returns the length without the null, and the resize cuts the buffer to it; a row
    // that does not exist gives an empty string.
    static std::wstring Text(HWND list, int row, int column, int max = 64)
    {
        std::wstring buffer(static_cast<size_t>(max), L'\0');
        LVITEMW item;
        item.iSubItem = column;
        item.pszText = buffer.data();
        item.cchTextMax = max;
        const auto n = SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        buffer.resize(static_cast<size_t>(n));
        return buffer;
    }

    static RECT Bounds(HWND list, int row)
    {
        RECT r {};
        // The message reads the kind of rectangle wanted from left, then overwrites the structure
        // with the result in client coordinates.
        r.left = LVIR_BOUNDS;
        SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
        return r;
    }

    static int Top(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0)); }
    static int Page(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0)); }
    // Starting from -1 makes the search include row 0. The result is the first selected row, or -1
    // when nothing is selected.
    static int Selected(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)); }
    // The message result is narrowed to 32 bits because a handle is built from a 32-bit value
    // here.
    static HWND Header(HWND list) { return HWND(static_cast<std::uint32_t>(SendMessageW(list, LVM_GETHEADER, 0, 0))); }

    static int HeaderHeight(HWND list)
    {
        RECT r;
        GetWindowRect(Header(list), &r);
        return r.bottom - r.top;
    }

    // Turns the wheel with the pointer over the rows. A negative delta scrolls down, and the input
    // goes in as screen coordinates.
    static void Wheel(HWND list, int delta)
    {
        POINT pt { 100, 100 };
        ClientToScreen(list, &pt);
        hl::MouseWheel(pt.x, pt.y, delta);
        hl::PumpUntilIdle();
    }

    // Drags with the left button between two client points. The stop halfway and the pump after
    // each step let the window handle the press, each move and the release one by one, as with a
    // real hand. It ends with the button up.
    static void Drag(HWND hwnd, POINT from, POINT to)
    {
        hl::AdvanceClock(1000);  // no double click with an earlier press
        ClientToScreen(hwnd, &from);
        ClientToScreen(hwnd, &to);
        hl::MouseDown(from.x, from.y);
        hl::PumpUntilIdle();
        hl::MouseMove((from.x + to.x) / 2, (from.y + to.y) / 2);
        hl::PumpUntilIdle();
        hl::MouseMove(to.x, to.y);
        hl::PumpUntilIdle();
        hl::MouseUp(to.x, to.y);
        hl::PumpUntilIdle();
    }
};

TEST_F(ListViewTest, ThousandRowListScrollsByWheelKeysAndThumb)
{
    HWND list = MakeList(1000);
    ASSERT_TRUE(list);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 1000);
    const int page = Page(list);
    ASSERT_GT(page, 5);
    EXPECT_TRUE(GetWindowLongPtrW(list, GWL_STYLE) & WS_VSCROLL);

    // One notch moves three rows. The two notches back would move six, but the list stops at row
    // 0.
    Wheel(list, -WHEEL_DELTA);
    EXPECT_EQ(Top(list), 3);
    Wheel(list, WHEEL_DELTA * 2);
    EXPECT_EQ(Top(list), 0);

    // Row 0 is hit in its first column, since other columns do not select without full-row
    // selection. The click also gives the list the keyboard focus that the key presses below
    // depend on.
    ClickAt(list, 20, HeaderHeight(list) + 2);
    EXPECT_EQ(Selected(list), 0);
    hl::PressKey(VK_END);
    hl::PumpUntilIdle();
    EXPECT_EQ(Selected(list), 999);
    // With the last row at the bottom of the page, the top row is the count less one page.
    EXPECT_EQ(Top(list), 1000 - page);
    hl::PressKey(VK_HOME);
    hl::PressKey(VK_NEXT);
    hl::PumpUntilIdle();
    // Page Down from row 0 first goes to the last row wholly in view, page - 1, without scrolling.
    // The Down key after it has to scroll by one row to show row page.
    EXPECT_EQ(Top(list), 0);
    EXPECT_EQ(Selected(list), page - 1);
    hl::PressKey(VK_DOWN);
    hl::PumpUntilIdle();
    EXPECT_EQ(Selected(list), page);
    EXPECT_EQ(Top(list), 1);

    // Sends the pair a real thumb drag ends with: the tracking message, then the final position.
    // The row number travels in the high word.
    SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 500), 0);
    SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 500), 0);
    EXPECT_EQ(Top(list), 500);
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &si));
    EXPECT_EQ(si.nPos, 500);
    // nMax is the index of the last row, not the furthest scroll position. That position is nMax -
    // nPage + 1, which equals the 1000 - page seen after End.
    EXPECT_EQ(si.nMax, 999);
    EXPECT_EQ(static_cast<int>(si.nPage), page);

    // A press on the bar's track below the thumb pages down.
    RECT client;
    GetClientRect(list, &client);
    // The scroll bar lies outside the client area, so the point is half a bar's width past
    // client.right. Going up by one arrow button and four pixels puts it on the track, not on the
    // arrow.
    POINT track { client.right + GetSystemMetrics(SM_CXVSCROLL) / 2, client.bottom - GetSystemMetrics(SM_CYVSCROLL) - 4 };
    ClientToScreen(list, &track);
    hl::Click(track.x, track.y);
    hl::PumpUntilIdle();
    EXPECT_EQ(Top(list), 500 + page);
    EXPECT_FALSE(Notes(LVN_ENDSCROLL).empty());

    // In report view the vertical amount is in pixels, so three row heights upwards take the top
    // from 500 + page to 497 + page.
    EXPECT_TRUE(SendMessageW(list, LVM_SCROLL, 0, -3 * (Bounds(list, 1).top - Bounds(list, 0).top)));
    EXPECT_EQ(Top(list), 497 + page);
    EXPECT_TRUE(SendMessageW(list, LVM_ENSUREVISIBLE, 20, FALSE));
    // Row 20 lies above the view, so the list scrolls just far enough to make it the top row.
    EXPECT_EQ(Top(list), 20);
}

TEST_F(ListViewTest, SubItemHitTestGivesRowAndColumnAtAKnownPoint)
{
    HWND list = MakeList(1000);
    ASSERT_TRUE(list);
    // Scrolling to row 10 makes row numbers differ from positions on screen, so a hit test that
    // forgot the scroll offset would fail.
    SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 10), 0);
    const int header = HeaderHeight(list);
    const int rowHeight = Bounds(list, 11).top - Bounds(list, 10).top;
    ASSERT_GT(rowHeight, 0);
    // Item rectangles count from the top of the client area, header included, so the top row
    // starts right below the header.
    EXPECT_EQ(Bounds(list, 10).top, header);

    struct Case {
        POINT pt;
        int item;
        int sub;
        UINT flags;
    };
    // Columns span 0 to 80, 80 to 170 and 170 to 260. A y two row heights and 3 pixels below the
    // header is the third visible row, 10 + 2 = 12, and x = 90 is column 1. The third case uses
    // the very first pixel of row 15 to check the edge between rows.
    const Case cases[] = {
        { { 90, header + 2 * rowHeight + 3 }, 12, 1, LVHT_ONITEMLABEL },
        { { 5, header + 1 }, 10, 0, LVHT_ONITEMLABEL },
        { { 250, header + 5 * rowHeight }, 15, 2, LVHT_ONITEMLABEL },
        { { 5, header / 2 }, -1, 0, LVHT_NOWHERE },  // on the header
        { { 290, header + 2 }, -1, 0, LVHT_NOWHERE },  // right of the last column
    };
    for (const Case& c : cases) {
        LVHITTESTINFO info;
        info.pt = c.pt;
        EXPECT_EQ(SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&info)), c.item) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(info.iItem, c.item);
        // The column is compared only for a hit.
        if (c.item >= 0) {
            EXPECT_EQ(info.iSubItem, c.sub);
        }
        EXPECT_EQ(info.flags, c.flags);
    }

    // Without full-row selection only the first column picks the row.
    LVHITTESTINFO info;
    info.pt = POINT { 90, header + 1 };
    // The point is in column 1 of row 10. The plain hit test misses there until full-row selection
    // is on, while the sub-item test above finds cells in the other columns without it.
    EXPECT_EQ(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), -1);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    EXPECT_EQ(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), 10);
}

TEST_F(ListViewTest, CustomDrawStagesArriveInOrderAsAsked)
{
    struct Case {
        const char* name;
        LRESULT prePaint;
        LRESULT itemPrePaint;
        // The exact sequence expected from one paint, so a missing, extra or misplaced stage fails
        // the comparison.
        std::vector<std::pair<DWORD, int>> stages;  // stage and item (-1 for the whole list)
    };
    // The stage sent before each cell, once the item stage has asked for cells.
    constexpr DWORD kSub = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
    const Case cases[] = {
        { "nothing asked", CDRF_DODEFAULT, CDRF_DODEFAULT, { { CDDS_PREPAINT, -1 } } },
        { "items", CDRF_NOTIFYITEMDRAW, CDRF_DODEFAULT, { { CDDS_PREPAINT, -1 }, { CDDS_ITEMPREPAINT, 0 }, { CDDS_ITEMPREPAINT, 1 } } },
        { "everything",
          CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT,
          CDRF_NOTIFYSUBITEMDRAW | CDRF_NOTIFYPOSTPAINT,
          { { CDDS_PREPAINT, -1 },
            { CDDS_ITEMPREPAINT, 0 }, { kSub, 0 }, { kSub, 0 }, { kSub, 0 }, { CDDS_ITEMPOSTPAINT, 0 },
            { CDDS_ITEMPREPAINT, 1 }, { kSub, 1 }, { kSub, 1 }, { kSub, 1 }, { CDDS_ITEMPOSTPAINT, 1 },
            { CDDS_POSTPAINT, -1 } } },
        { "list skipped", CDRF_SKIPDEFAULT | CDRF_NOTIFYPOSTPAINT, CDRF_DODEFAULT, { { CDDS_PREPAINT, -1 }, { CDDS_POSTPAINT, -1 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND list = MakeList(2);
        ASSERT_TRUE(list);
        Log().answer = [&](NMHDR* hdr) -> LRESULT {
            if (hdr->code != NM_CUSTOMDRAW) return 0;
            const DWORD stage = reinterpret_cast<NMCUSTOMDRAW*>(hdr)->dwDrawStage;
            // Each answer decides which later stages are sent: the list stage opens the item
            // stages, and the item stage opens the cell stages. Cells get the default answer, so
            // no after-paint stage for cells is expected.
            return stage == CDDS_PREPAINT ? c.prePaint : stage == CDDS_ITEMPREPAINT ? c.itemPrePaint : CDRF_DODEFAULT;
        };
        // Drops the notices from the paints made while the list was being built, so that only the
        // paint forced below is compared.
        Log().notes.clear();
        InvalidateRect(list, nullptr, TRUE);
        // Paints at once instead of through the message queue, so the notices are in the log when
        // the next lines read them.
        UpdateWindow(list);
        std::vector<std::pair<DWORD, int>> seen;
        std::vector<int> subs;
        for (const Notice& n : Notes(NM_CUSTOMDRAW)) {
            // An item number means something only in stages carrying the CDDS_ITEM bit; the
            // whole-list stages are recorded as -1 to match the table.
            seen.emplace_back(n.stage, (n.stage & CDDS_ITEM) ? static_cast<int>(n.itemId) : -1);
            if (n.stage == kSub) subs.push_back(n.sub);
        }
        EXPECT_EQ(seen, c.stages);
        if (c.itemPrePaint & CDRF_NOTIFYSUBITEMDRAW) {
            // Both rows must name their cells from left to right, columns 0, 1 and 2.
            EXPECT_EQ(subs, (std::vector<int> { 0, 1, 2, 0, 1, 2 }));
        }
        // The answer function holds references to this round's locals, so it is removed before the
        // dialog goes and the round ends.
        Log().answer = nullptr;
        DestroyWindow(m_dialogs.back());
    }
}

TEST_F(ListViewTest, RowColouredInTheItemStageShowsInTheCapture)
{
    HWND list = MakeList(1000, LVS_REPORT | LVS_SHOWSELALWAYS);
    ASSERT_TRUE(list);
    const COLORREF gold = RGB(255, 200, 0);
    Log().answer = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->code != NM_CUSTOMDRAW) return 0;
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(hdr);
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        // Colours set in the item stage apply to the whole row, here row 2 alone. The cells need
        // no stage of their own.
        if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && cd->nmcd.dwItemSpec == 2) {
            cd->clrTextBk = gold;
            cd->clrText = RGB(128, 0, 0);
        }
        return CDRF_DODEFAULT;
    };
    // A zero mask means the given styles replace the whole extended set; a non-zero mask, as used
    // in some other tests, changes only the bits it names.
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    LVITEMW state;
    // Only bits named in stateMask are changed, so the same flags go in both fields. Row 4 puts a
    // selected and focused row into the picture.
    state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, 4, reinterpret_cast<LPARAM>(&state));
    InvalidateRect(list, nullptr, TRUE);
    hl::PumpUntilIdle();

    const platform::PixelBuffer shot = hl::CaptureWindow(list);
    ASSERT_EQ(shot.width, kListWidth);
    ASSERT_EQ(shot.height, kListHeight);
    const RECT row = Bounds(list, 2);
    // A COLORREF keeps red in its low byte, while a captured pixel keeps it in the high one, so
    // RGB(255, 200, 0) is expected as 0xFFC800. The point is in the last column, one pixel below
    // the row's top edge.
    EXPECT_EQ(shot.at(250, row.top + 1) & 0xFFFFFF, 0xFFC800u);
    EXPECT_EQ(shot.at(290, row.top + 1) & 0xFFFFFF, 0xFFFFFFu);  // right of the columns

    const std::string golden = std::string(VEKO_SOURCE_DIR) + "/platform/tests/commctl/golden/report_list.png";
    // The current picture is written to the temporary folder on every run, so there is something
    // to look at when the comparison fails.
    hl::CaptureWindowToPng(list, (std::filesystem::temp_directory_path() / "report_list.png").string());
    // With this variable set, the stored picture is replaced before the comparison below uses its
    // path.
    if (std::getenv("VEKO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(hl::CaptureWindowToPng(list, golden));
    }
    gditest::ExpectLikeGolden(shot.pixels, shot.width, shot.height, golden);
}

TEST_F(ListViewTest, OwnerDrawnRowsTakeTheHeightTheParentAnswers)
{
    // Must be set before the list is made, because the parent is asked for the row height while
    // the list is being created.
    Log().measureHeight = 30;
    HWND list = MakeList(20, LVS_REPORT | LVS_OWNERDRAWFIXED);
    ASSERT_TRUE(list);
    EXPECT_EQ(Bounds(list, 1).top - Bounds(list, 0).top, 30);
    ASSERT_FALSE(Log().drawn.empty());
    const DRAWITEMSTRUCT& first = Log().drawn.front();
    EXPECT_EQ(first.CtlType, ODT_LISTVIEW);
    EXPECT_EQ(first.itemID, 0u);
    EXPECT_EQ(first.rcItem.bottom - first.rcItem.top, 30);
    // itemData is the row's lParam, and MakeList gives row 0 the value 0 * 10.
    EXPECT_EQ(first.itemData, 0u);

    // An owner-drawn list asks for its row height again when it handles WM_WINDOWPOSCHANGED.
    // Sending that message with the present size gets the new height without really resizing
    // anything.
    Log().measureHeight = 40;
    RECT r;
    GetWindowRect(list, &r);
    WINDOWPOS pos;
    pos.hwnd = list;
    pos.cx = r.right - r.left;
    pos.cy = r.bottom - r.top;
    pos.flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    SendMessageW(list, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    EXPECT_EQ(Bounds(list, 1).top - Bounds(list, 0).top, 40);
    // The height is already 40 in the item rectangles; clearing the log here makes the next check
    // look at a row drawn after the change. It also ends the use of first, which refers into this
    // list.
    Log().drawn.clear();
    hl::PumpUntilIdle();
    ASSERT_FALSE(Log().drawn.empty());
    EXPECT_EQ(Log().drawn.front().rcItem.bottom - Log().drawn.front().rcItem.top, 40);
}

// Kept at file level because a window procedure is a plain function and cannot capture the
// previous one.
WNDPROC g_headerProc = nullptr;

// Lets the header compute its own layout first, then corrects both results together. If the header
// wanted 24 pixels, top moves down by 6 and cy becomes 30, so the area left for the rows still
// begins where the header ends.
LRESULT TallHeaderProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    const LRESULT result = CallWindowProcW(g_headerProc, hwnd, msg, wp, lp);
    if (msg == HDM_LAYOUT) {
        auto* layout = reinterpret_cast<HDLAYOUT*>(lp);
        layout->prc->top += 30 - layout->pwpos->cy;
        layout->pwpos->cy = 30;
    }
    return result;
}

TEST_F(ListViewTest, HeaderAnsweringLayoutSetsItsHeightAndTheFirstRow)
{
    HWND list = MakeList(10);
    ASSERT_TRUE(list);
    HWND header = Header(list);
    EXPECT_EQ(ClassOf(header), std::wstring(WC_HEADERW));
    g_headerProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(header, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TallHeaderProc)));
    // The extra pixel of height makes this a real size change, so the list lays out its header
    // again and HDM_LAYOUT reaches the new procedure.
    SetWindowPos(list, HWND(), 0, 0, kListWidth, kListHeight + 1, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(HeaderHeight(list), 30);
    EXPECT_EQ(Bounds(list, 0).top, 30);
    LVHITTESTINFO info;
    // One pixel below the top of the rows: a hit on row 0 shows that hit testing follows the
    // taller header too.
    info.pt = POINT { 5, 31 };
    EXPECT_EQ(SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&info)), 0);
}

TEST_F(ListViewTest, DraggingADividerTracksAndWidensTheColumn)
{
    HWND list = MakeList(10);
    ASSERT_TRUE(list);
    HWND header = Header(list);
    const int y = HeaderHeight(list) / 2;
    // x = 80 is the right edge of column 0, where its divider can be gripped. Moving it 20 pixels
    // makes the column 100 wide.
    Drag(header, POINT { 80, y }, POINT { 100, y });
    EXPECT_EQ(Notes(HDN_BEGINTRACKW).size(), 1u);
    const auto ends = Notes(HDN_ENDTRACKW);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].item, 0);
    EXPECT_EQ(ends[0].width, 100);
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 100);
    RECT cell {};
    // On input, top holds the column wanted and left the kind of rectangle. Column 1 must now
    // begin at 100, where the widened column 0 ends.
    cell.top = 1;
    cell.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&cell));
    EXPECT_EQ(cell.left, 100);

    // A parent refusing the track keeps the width.
    Log().answer = [](NMHDR* hdr) -> LRESULT { return hdr->code == HDN_BEGINTRACKW ? TRUE : 0; };
    Drag(header, POINT { 100, y }, POINT { 130, y });
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 100);
}

TEST_F(ListViewTest, ColumnsDragIntoANewOrderOnlyWithHeaderDragDrop)
{
    HWND list = MakeList(3);
    ASSERT_TRUE(list);
    HWND header = Header(list);
    const int y = HeaderHeight(list) / 2;
    // Pressed on the first title and released on the second. Without the header style this neither
    // moves a column nor counts as a click on a title.
    Drag(header, POINT { 30, y }, POINT { 120, y });
    int order[3] {};
    ASSERT_TRUE(SendMessageW(list, LVM_GETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(order)));
    EXPECT_EQ(std::vector<int>(order, order + 3), (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(Notes(HDN_ITEMCLICKW).size(), 0u);

    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_HEADERDRAGDROP, LVS_EX_HEADERDRAGDROP);
    EXPECT_TRUE(GetWindowLongPtrW(header, GWL_STYLE) & HDS_DRAGDROP);
    Drag(header, POINT { 30, y }, POINT { 120, y });
    ASSERT_EQ(Notes(HDN_ENDDRAG).size(), 1u);
    ASSERT_TRUE(SendMessageW(list, LVM_GETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(order)));
    // The array lists column numbers by position from the left, so { 1, 0, 2 } means column 1 is
    // now shown first.
    EXPECT_EQ(std::vector<int>(order, order + 3), (std::vector<int> { 1, 0, 2 }));
    LVHITTESTINFO info;
    info.pt = POINT { 10, HeaderHeight(list) + 1 };
    SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&info));
    // Hit tests report the column's own number, not its place on screen. x = 10 is at the left
    // edge, where column 1 now stands.
    EXPECT_EQ(info.iSubItem, 1);

    // An owner-drawn title is drawn by the list's parent.
    HDITEMW owner;
    owner.mask = HDI_FORMAT;
    owner.fmt = HDF_OWNERDRAW;
    ASSERT_TRUE(SendMessageW(header, HDM_SETITEMW, 1, reinterpret_cast<LPARAM>(&owner)));
    // Cleared just before the forced paint, so the single entry expected is the one title with the
    // owner-draw format.
    Log().drawn.clear();
    UpdateWindow(header);
    ASSERT_EQ(Log().drawn.size(), 1u);
    EXPECT_EQ(Log().drawn[0].CtlType, ODT_HEADER);
    EXPECT_EQ(Log().drawn[0].itemID, 1u);
    EXPECT_EQ(Log().drawn[0].rcItem.left, 0);  // the second column now comes first

    // A plain click on a title reports the column.
    ClickAt(header, 200, y);
    ASSERT_EQ(Notes(LVN_COLUMNCLICK).size(), 1u);
    EXPECT_EQ(Notes(LVN_COLUMNCLICK)[0].sub, 2);
}

TEST_F(ListViewTest, ItemsKeepTextImageIndentAndData)
{
    HWND list = MakeList(5);
    ASSERT_TRUE(list);
    LVITEMW set;
    // The text flag is left out, so the item must keep "R3" while its other fields change.
    set.mask = LVIF_IMAGE | LVIF_INDENT | LVIF_PARAM;
    set.iItem = 3;
    set.iImage = 7;
    set.iIndent = 2;
    // The value needs more than 32 bits, so storing it in a narrower field would show.
    set.lParam = static_cast<LPARAM>(0x1234567890LL);
    ASSERT_TRUE(SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&set)));
    wchar_t buffer[8] {};
    LVITEMW get;
    get.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_INDENT | LVIF_PARAM;
    get.iItem = 3;
    get.pszText = buffer;
    get.cchTextMax = 8;
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&get)));
    EXPECT_STREQ(buffer, L"R3");
    EXPECT_EQ(get.iImage, 7);
    EXPECT_EQ(get.iIndent, 2);
    EXPECT_EQ(get.lParam, static_cast<LPARAM>(0x1234567890LL));
    EXPECT_EQ(Text(list, 3, 2), L"11");

    EXPECT_TRUE(SendMessageW(list, LVM_DELETEITEM, 1, 0));
    // Later rows move up by one, so the old row 2 is found at index 1.
    EXPECT_EQ(Text(list, 1, 0), L"R2");
    EXPECT_EQ(Notes(LVN_DELETEITEM).size(), 1u);
    EXPECT_TRUE(SendMessageW(list, LVM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);

    // The header-sized last column stretches to the list's edge; a first column fits its title.
    EXPECT_TRUE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 2, LVSCW_AUTOSIZE_USEHEADER));
    RECT client;
    GetClientRect(list, &client);
    // 170 is the width of the first two columns, 80 + 90; the last one takes the rest of the
    // client area.
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 2, 0), client.right - 170);
    EXPECT_TRUE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE_USEHEADER));
    EXPECT_GT(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 12);
    EXPECT_LT(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 80);
}

TEST_F(ListViewTest, ClicksSelectAndNotify)
{
    HWND list = MakeList(8, LVS_REPORT);
    ASSERT_TRUE(list);
    // Needed for the click at x = 200, which is in column 2, to select its row.
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    const int header = HeaderHeight(list);
    const int h = Bounds(list, 1).top - Bounds(list, 0).top;
    ClickAt(list, 200, header + 3 * h + 2);
    EXPECT_EQ(Selected(list), 3);
    ASSERT_EQ(Notes(NM_CLICK).size(), 1u);
    EXPECT_EQ(Notes(NM_CLICK)[0].item, 3);
    EXPECT_EQ(Notes(NM_CLICK)[0].sub, 2);
    EXPECT_FALSE(Notes(LVN_ITEMCHANGED).empty());

    POINT pt { 200, header + 5 * h + 2 };
    ClientToScreen(list, &pt);
    hl::DoubleClick(pt.x, pt.y);
    hl::PumpUntilIdle();
    ASSERT_EQ(Notes(NM_DBLCLK).size(), 1u);
    EXPECT_EQ(Notes(NM_DBLCLK)[0].item, 5);
    // The double click on row 5 replaces the earlier selection of row 3 instead of adding to it.
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);

    ClickAt(list, 10, kListHeight - 5);  // below the rows: nothing stays selected
    EXPECT_EQ(Selected(list), -1);
}

TEST_F(ListViewTest, CheckBoxesTickOnTheirBoxAndTheSpaceBar)
{
    HWND list = MakeList(4, LVS_REPORT | LVS_SHOWSELALWAYS);
    ASSERT_TRUE(list);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    // The check box is a state image number kept from bit 12 of the item state upwards: 1 is
    // unticked, 2 is ticked.
    const auto image = [&](int row) {
        return static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK)) >> 12;
    };
    for (int r = 0; r < 4; ++r) EXPECT_EQ(image(r), 1u) << r;
    LVITEMW added;
    added.mask = LVIF_TEXT;
    added.iItem = 4;
    added.pszText = const_cast<LPWSTR>(L"R4");
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&added));
    // A row added after the style was switched on also starts unticked.
    EXPECT_EQ(image(4), 1u);

    const int header = HeaderHeight(list);
    const int h = Bounds(list, 1).top - Bounds(list, 0).top;
    LVHITTESTINFO hit {};
    hit.pt = { 8, header + 2 * h + h / 2 };
    SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    EXPECT_EQ(hit.iItem, 2);
    EXPECT_EQ(hit.flags, LVHT_ONITEMSTATEICON);
    // The label starts after the box.
    RECT label {};
    label.left = LVIR_LABEL;
    SendMessageW(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&label));
    EXPECT_GE(label.left, 16);

    // Leaves only the notices of the click below, so the first change found is the tick: image 1
    // before, image 2 after.
    Log().notes.clear();
    ClickAt(list, 8, header + 2 * h + h / 2);
    EXPECT_EQ(image(2), 2u);
    EXPECT_EQ(Selected(list), 2);
    const auto changed = Notes(LVN_ITEMCHANGED);
    ASSERT_FALSE(changed.empty());
    EXPECT_EQ(changed[0].item, 2);
    EXPECT_EQ(changed[0].oldState & LVIS_STATEIMAGEMASK, 1u << 12);
    EXPECT_EQ(changed[0].itemState & LVIS_STATEIMAGEMASK, 2u << 12);

    // A click on the text selects without ticking; the space bar ticks the focused row.
    hl::AdvanceClock(1000);
    ClickAt(list, 120, header + 3 * h + h / 2);
    EXPECT_EQ(Selected(list), 3);
    EXPECT_EQ(image(3), 1u);
    // The click on row 3 gave it the focus, so the space bar works on that row; a second press
    // takes the tick away again.
    hl::PressKey(VK_SPACE);
    hl::PumpUntilIdle();
    EXPECT_EQ(image(3), 2u);
    hl::PressKey(VK_SPACE);
    hl::PumpUntilIdle();
    EXPECT_EQ(image(3), 1u);
    hl::AdvanceClock(1000);
    ClickAt(list, 8, header + 2 * h + h / 2);
    EXPECT_EQ(image(2), 1u);

    // The ticked box shows its tick in the text colour; the unticked one stays blank.
    LVITEMW tick {};
    // Limiting the mask to the image bits ticks row 0 without touching its selection, whose
    // colours would otherwise get into the pixel count below.
    tick.stateMask = LVIS_STATEIMAGEMASK;
    tick.state = 2u << 12;
    SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&tick));
    InvalidateRect(list, nullptr, TRUE);
    hl::PumpUntilIdle();
    // Counts near-black pixels, with red, green and blue all below 80, in the strip at the left of
    // a row where the box is drawn. Rows 0 and 1 are both unselected, so the difference between
    // them is the tick. The box's frame must stay lighter than the limit.
    const auto dark = [&](int row) {
        const platform::PixelBuffer shot = hl::CaptureWindow(list);
        int count = 0;
        const int top = header + row * h;
        for (int y = top; y < top + h; ++y)
            for (int x = 1; x < 16; ++x) {
                const std::uint32_t p = shot.at(x, y);
                if (((p >> 16) & 0xFF) < 80 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80) ++count;
            }
        return count;
    };
    EXPECT_GT(dark(0), 6);
    EXPECT_EQ(dark(1), 0);
}

TEST_F(ListViewTest, BadInputGetsWindowsAnswers)
{
    HWND list = MakeList(3);
    ASSERT_TRUE(list);
    LVITEMW item;
    item.mask = LVIF_TEXT;
    // A failed call must report failure instead of falling back to some other row. The same
    // structure is then reused with a good row and a column that does not exist.
    item.iItem = 5000;
    EXPECT_FALSE(SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    item.iItem = 0;
    item.iSubItem = 9;
    EXPECT_FALSE(SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_FALSE(SendMessageW(list, LVM_GETITEMW, 0, 0));
    EXPECT_FALSE(SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_FALSE(SendMessageW(list, LVM_DELETEITEM, static_cast<WPARAM>(-1), 0));
    // With three rows, index 3 is the first one past the end.
    EXPECT_FALSE(SendMessageW(list, LVM_DELETEITEM, 3, 0));
    EXPECT_EQ(SendMessageW(list, LVM_INSERTITEMW, 0, 0), -1);
    EXPECT_EQ(SendMessageW(list, LVM_INSERTCOLUMNW, 0, 0), -1);
    EXPECT_FALSE(SendMessageW(list, LVM_DELETECOLUMN, 7, 0));
    EXPECT_FALSE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 7, 50));
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 7, 0), 0);
    EXPECT_EQ(SendMessageW(list, LVM_SUBITEMHITTEST, 0, 0), -1);
    EXPECT_FALSE(SendMessageW(list, LVM_ENSUREVISIBLE, 99, 0));
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, 50, LVNI_ALL), -1);
    int order[3] { 0, 0, 0 };
    EXPECT_FALSE(SendMessageW(list, LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(order))) << "a repeated column";
    EXPECT_FALSE(SendMessageW(list, LVM_SETCOLUMNORDERARRAY, 2, reinterpret_cast<LPARAM>(order))) << "not every column";
    RECT r {};
    EXPECT_FALSE(SendMessageW(list, LVM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&r)));
    EXPECT_EQ(Text(list, 9, 0), L"");
    // The message returns the image list used before, and none was set.
    EXPECT_EQ(SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, 0), 0);

    // A 1 MB cell keeps its whole text and still paints.
    std::wstring big(1 << 20, L'字');
    SetText(list, 1, 1, big);
    // The extra character makes room for the terminating null; without it the text would come back
    // one short.
    EXPECT_EQ(Text(list, 1, 1, (1 << 20) + 1).size(), big.size());
    InvalidateRect(list, nullptr, TRUE);
    hl::PumpUntilIdle();
}

TEST_F(ListViewTest, ParentDeletingRowsInsideNotificationsIsSafe)
{
    HWND list = MakeList(40, LVS_REPORT);
    ASSERT_TRUE(list);
    // The rows vanish while the list is still handling the click that caused the notice, so the
    // list must not rely on the row it was working on once the parent has returned.
    Log().answer = [list](NMHDR* hdr) -> LRESULT {
        if (hdr->code == LVN_ITEMCHANGED || hdr->code == NM_CLICK) SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
        return 0;
    };
    ClickAt(list, 10, HeaderHeight(list) + 2);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);

    MakeList(40, LVS_REPORT);
    // MakeList is called again for a fresh dialog, and the handle is taken from the newest entry
    // in m_dialogs.
    HWND second = GetDlgItem(m_dialogs.back(), 100);
    Log().answer = [second](NMHDR* hdr) -> LRESULT {
        if (hdr->code != NM_CUSTOMDRAW) return 0;
        const DWORD stage = reinterpret_cast<NMCUSTOMDRAW*>(hdr)->dwDrawStage;
        if (stage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        // Each row about to be painted removes row 0, so the rows shift and run short under the
        // running paint. Asking for cell stages afterwards makes the list go on working with the
        // row after the deletion.
        if (stage == CDDS_ITEMPREPAINT) SendMessageW(second, LVM_DELETEITEM, 0, 0);
        return CDRF_NOTIFYSUBITEMDRAW;
    };
    InvalidateRect(second, nullptr, TRUE);
    hl::PumpUntilIdle();
    // How many rows go depends on how many were painted, so the check only asks that some did.
    EXPECT_LT(SendMessageW(second, LVM_GETITEMCOUNT, 0, 0), 40);

    // A list destroyed from inside its own notification.
    Log().answer = nullptr;
    LVITEMW row;
    row.mask = LVIF_TEXT;
    row.pszText = const_cast<LPWSTR>(L"again");
    ASSERT_EQ(SendMessageW(second, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&row)), 0);
    Log().answer = [second](NMHDR* hdr) -> LRESULT {
        // This notice comes before the change is made, so the window is gone while
        // LVM_SETITEMSTATE is still being handled, and the call must still return.
        if (hdr->code == LVN_ITEMCHANGING) DestroyWindow(second);
        return 0;
    };
    LVITEMW state;
    state.state = state.stateMask = LVIS_SELECTED;
    SendMessageW(second, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    EXPECT_FALSE(IsWindow(second));
}

// Switched to the list view, items flow down columns of the width set through column 0, the
// header goes, and clicks, keys and the wheel follow the columns.
TEST_F(ListViewTest, ListViewFlowsItemsDownColumnsOfOneWidth)
{
    HWND list = MakeList(60);
    ASSERT_TRUE(list);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(list, GWL_STYLE));
    // Swaps only the view bits and keeps the window's other styles.
    SetWindowLongPtrW(list, GWL_STYLE, static_cast<LONG_PTR>((style & ~LVS_TYPEMASK) | LVS_LIST));
    // The width travels in the low word of lParam.
    EXPECT_TRUE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(120, 0)));
    EXPECT_FALSE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(60, 0))) << "only column 0 sets the width";
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 120);
    hl::PumpUntilIdle();
    EXPECT_FALSE(IsWindowVisible(Header(list)));

    const RECT first = Bounds(list, 0);
    EXPECT_EQ(first.left, 0);
    EXPECT_EQ(first.top, 0);
    EXPECT_EQ(first.right, 120);
    const int height = first.bottom - first.top;
    ASSERT_GT(height, 0);
    RECT client;
    GetClientRect(list, &client);
    // Integer division drops a partly visible row, so only whole rows count. With 200 pixels and
    // rows of 18 it would give 11. The client area is read after the switch, once the layout has
    // settled.
    const int perColumn = client.bottom / height;
    ASSERT_GT(perColumn, 1);
    // At 19 rows a column, 60 items still need four columns, 480 pixels at 120 each. That is wider
    // than the list, so the End key below has to scroll.
    ASSERT_LT(perColumn, 20) << "60 items need four columns";
    EXPECT_EQ(Bounds(list, perColumn - 1).left, 0);
    // Items are numbered down and then across, so item perColumn opens the second column at the
    // top.
    EXPECT_EQ(Bounds(list, perColumn).left, 120);
    EXPECT_EQ(Bounds(list, perColumn).top, 0);

    // The second column's first item is drawn where its place is, and a click there takes it.
    const platform::PixelBuffer shot = hl::CaptureWindow(list);
    const RECT second = Bounds(list, perColumn);
    int ink = 0;
    for (int y = second.top; y < second.bottom; ++y)
        for (int x = second.left; x < second.right; ++x) ink += (shot.at(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
    EXPECT_GT(ink, 10) << "the item's text is not drawn";
    LVHITTESTINFO info;
    info.pt = POINT { 130, height / 2 };
    EXPECT_EQ(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), perColumn);
    // The strip left under the last whole row belongs to no item, even though x is inside the
    // second column.
    info.pt = POINT { 130, perColumn * height + 1 };
    EXPECT_EQ(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), -1) << "below the last whole row";
    ClickAt(list, 130, height / 2);
    EXPECT_EQ(Selected(list), perColumn);

    // Right moves a column on; End scrolls the last item's column into view.
    hl::PressKey(VK_RIGHT);
    hl::PumpUntilIdle();
    // Moving one column to the right adds perColumn to the index and keeps the same row.
    EXPECT_EQ(Selected(list), 2 * perColumn);
    hl::PressKey(VK_END);
    hl::PumpUntilIdle();
    EXPECT_EQ(Selected(list), 59);
    const RECT last = Bounds(list, 59);
    EXPECT_GE(last.left, 0);
    EXPECT_LE(last.right, client.right);
    // The view has scrolled sideways, but LVM_GETTOPINDEX is still expected to give 0 here.
    EXPECT_EQ(Top(list), 0);
    hl::PressKey(VK_HOME);
    hl::PumpUntilIdle();
    EXPECT_EQ(Bounds(list, 0).left, 0);
    Wheel(list, -WHEEL_DELTA);
    EXPECT_EQ(Bounds(list, 0).left, -120) << "a notch scrolls a column sideways";
}

TEST_F(ListViewTest, ListWithoutColumnsTakesItemsAndPaints)
{
    HWND dlg = Dialog(WC_LISTVIEWW, LVS_REPORT, 100, 100);
    ASSERT_TRUE(dlg);
    HWND list = GetDlgItem(dlg, 100);
    EXPECT_EQ(ClassOf(list), L"SysListView32");
    LVITEMW item;
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<LPWSTR>(L"only");
    // A row can be added before any column exists; it gets index 0 like any first row.
    EXPECT_EQ(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), 0);
    InvalidateRect(list, nullptr, TRUE);
    hl::PumpUntilIdle();
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 1);
    LVHITTESTINFO info;
    info.pt = POINT { 5, 5 };
    // With no columns there is no cell to hit, even at a point where a first row could be.
    EXPECT_EQ(SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&info)), -1);
    // For a list that stores its own items this call only announces how many are coming. It
    // succeeds, but the count stays at 1.
    EXPECT_TRUE(SendMessageW(list, LVM_SETITEMCOUNT, 500, 0));
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 1);
}

}  // namespace
}  // namespace cctest
