// Dragging the thumb of the lists' own scroll bars with the pointer: the tree view, the list
// view and the list box follow the thumb while it moves and stop where it is let go.
#include <string>
#include <vector>

#include "../controls/window_bar_geometry.h"
#include "commctl_fixture.h"

namespace cctest {
namespace window_bar_drag_test {

using windowbar::PartsOf;

// A list of 200 rows, 200 pixels high, and how it tells its first visible row.
struct ListKind {
    // Put into the failure trace, so that a failed check tells which control was being dragged.
    const char* name;
    // Creates the control as a child of the given window and fills it before returning.
    HWND (*make)(HWND parent);
    // Gives a row index from 0, which can be compared directly with the scroll position.
    int (*firstVisible)(HWND list);
};

HWND MakeChild(HWND parent, const wchar_t* cls, DWORD style)
{
    return CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 200, 200, parent, HMENU(101), HINSTANCE(),
                           nullptr);
}

// The handles of the tree made last, in row order. They live outside MakeTree because
// TreeFirstVisible gets only the window and has to turn a handle back into a row number.
std::vector<HTREEITEM>& TreeItems()
{
    static std::vector<HTREEITEM> items;
    return items;
}

HWND MakeTree(HWND parent)
{
    HWND tree = MakeChild(parent, WC_TREEVIEWW, 0);
    // Handles from an earlier tree would shift every row number found later.
    TreeItems().clear();
    for (int i = 0; i < 200; ++i) {
        std::wstring text = L"item " + std::to_wstring(i);
        TVINSERTSTRUCTW in;
        in.hParent = TVI_ROOT;
        in.hInsertAfter = TVI_LAST;
        in.item.mask = TVIF_TEXT;
        in.item.pszText = text.data();
        TreeItems().push_back(reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&in))));
    }
    return tree;
}

// The result is the place of the top item in the insertion order. A handle that is not in the list
// gives the list's size, 200, which no real row has.
int TreeFirstVisible(HWND tree)
{
    const auto first = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
    const auto& items = TreeItems();
    return static_cast<int>(std::find(items.begin(), items.end(), first) - items.begin());
}

// The single column is 150 pixels wide and so fits the 200-pixel window; the list needs no
// horizontal bar until a test adds another column.
HWND MakeListView(HWND parent)
{
    HWND list = MakeChild(parent, WC_LISTVIEWW, LVS_REPORT);
    LVCOLUMNW col;
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.pszText = const_cast<LPWSTR>(L"代码");
    col.cx = 150;
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
    for (int r = 0; r < 200; ++r) {
        std::wstring text = L"R" + std::to_wstring(r);
        LVITEMW item;
        item.mask = LVIF_TEXT;
        item.iItem = r;
        item.pszText = text.data();
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    return list;
}

int ListViewFirstVisible(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0)); }

HWND MakeListBox(HWND parent)
{
    // LBS_NOINTEGRALHEIGHT keeps the height at the full 200 pixels; otherwise the box would shrink
    // to a whole number of rows.
    HWND box = MakeChild(parent, L"ListBox", WS_VSCROLL | LBS_NOINTEGRALHEIGHT);
    for (int r = 0; r < 200; ++r) {
        const std::wstring text = L"line " + std::to_wstring(r);
        SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    return box;
}

int ListBoxFirstVisible(HWND box) { return static_cast<int>(SendMessageW(box, LB_GETTOPINDEX, 0, 0)); }

class WindowBarDragTest : public CommonControlTest {};

TEST_F(WindowBarDragTest, ThumbDraggedWithThePointerScrollsTheListToWhereItIsLetGo)
{
    const ListKind kinds[] = {
        { "tree view", MakeTree, TreeFirstVisible },
        { "list view", MakeListView, ListViewFirstVisible },
        { "list box", MakeListBox, ListBoxFirstVisible },
    };
    for (const ListKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        HWND dlg = Dialog(L"Static", 0, 10, 10, 200, 200);
        ASSERT_TRUE(dlg);
        HWND list = kind.make(dlg);
        hl::PumpUntilIdle();
        ASSERT_TRUE(GetWindowLongPtrW(list, GWL_STYLE) & WS_VSCROLL);
        ASSERT_EQ(kind.firstVisible(list), 0);
        const windowbar::BarParts before = PartsOf(list, SB_VERT);
        // Worked out from the bar's geometry before the drag, as the position reached from 0 when
        // the thumb moves 60 pixels. All later checks compare with this number.
        const int wanted = windowbar::DraggedPos(before, 0, 60);
        ASSERT_GT(wanted, 0);

        // While the thumb moves, SIF_TRACKPOS reports the tracked position beside the message's.
        std::vector<WORD> codes;
        std::vector<std::pair<int, int>> tracked;  // the message's high word and nTrackPos
        // The tracked position has to be read while the message is being delivered, since it
        // belongs to the drag in progress.
        const int spy = hl::AddMessageSpy([&](const hl::SpyRecord& r) {
            if (r.hwnd != list || r.message != WM_VSCROLL) return;
            codes.push_back(LOWORD(r.wParam));
            if (LOWORD(r.wParam) != SB_THUMBTRACK) return;
            SCROLLINFO si;
            si.fMask = SIF_TRACKPOS;
            GetScrollInfo(list, SB_VERT, &si);
            tracked.emplace_back(HIWORD(r.wParam), si.nTrackPos);
        });
        const POINT from = before.ThumbCentre();
        hl::MouseDown(from.x, from.y);
        // The drag goes in two steps, and the second ends at the 60 pixels that the expected
        // position was computed for.
        hl::MouseMove(from.x, from.y + 25);
        hl::MouseMove(from.x, from.y + 60);
        hl::MouseUp(from.x, from.y + 60);
        hl::PumpUntilIdle();
        // The spy refers to the vectors of this loop round, so it must be gone before they are.
        hl::RemoveMessageSpy(spy);

        // The shortest valid sequence is one tracking message, the final position and the end of
        // scrolling.
        ASSERT_GE(codes.size(), 3u);
        EXPECT_EQ(codes[codes.size() - 2], SB_THUMBPOSITION);
        EXPECT_EQ(codes.back(), SB_ENDSCROLL);
        // Drops the two closing codes just checked, so that everything left must be tracking.
        codes.resize(codes.size() - 2);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), WORD(SB_THUMBTRACK)), static_cast<long>(codes.size()))
            << "only the thumb's tracking before it is let go";
        ASSERT_FALSE(tracked.empty());
        for (const auto& [word, trackPos] : tracked) EXPECT_EQ(word, trackPos);
        // The last position reported during the drag is already the one where the list stops.
        EXPECT_EQ(tracked.back().first, wanted);

        EXPECT_EQ(GetScrollPos(list, SB_VERT), wanted);
        EXPECT_EQ(kind.firstVisible(list), wanted) << "the first row is where the thumb says";
        // A capture left behind would send later mouse input to this list.
        EXPECT_NE(GetCapture(), list);
        const windowbar::BarParts after = PartsOf(list, SB_VERT);
        // The list stops on whole positions, so the thumb may settle a pixel or two away from the
        // pointer.
        EXPECT_NEAR(after.ThumbStart(), before.ThumbStart() + 60, 2) << "the thumb stays under the pointer";
        DestroyWindow(dlg);
        hl::PumpUntilIdle();
    }
}

// The horizontal bar tracks alike: a report list wider than its window follows its thumb.
TEST_F(WindowBarDragTest, HorizontalThumbDragScrollsTheColumns)
{
    HWND dlg = Dialog(L"Static", 0, 10, 10, 200, 200);
    ASSERT_TRUE(dlg);
    HWND list = MakeListView(dlg);
    // The second column brings the total to 650 pixels in a window 200 wide, which makes the
    // horizontal bar appear.
    LVCOLUMNW col;
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.pszText = const_cast<LPWSTR>(L"名称");
    col.cx = 500;
    SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&col));
    hl::PumpUntilIdle();
    ASSERT_TRUE(GetWindowLongPtrW(list, GWL_STYLE) & WS_HSCROLL);
    const windowbar::BarParts before = PartsOf(list, SB_HORZ);
    const int wanted = windowbar::DraggedPos(before, 0, 40);
    ASSERT_GT(wanted, 0);

    std::vector<WORD> codes;
    const int spy = hl::AddMessageSpy([&](const hl::SpyRecord& r) {
        if (r.hwnd == list && r.message == WM_HSCROLL) codes.push_back(LOWORD(r.wParam));
    });
    const POINT from = before.ThumbCentre();
    hl::MouseDown(from.x, from.y);
    // One move gives exactly one tracking message, so the whole sequence of codes can be compared.
    hl::MouseMove(from.x + 40, from.y);
    hl::MouseUp(from.x + 40, from.y);
    hl::PumpUntilIdle();
    hl::RemoveMessageSpy(spy);

    const std::vector<WORD> expected { SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL };
    EXPECT_EQ(codes, expected);
    EXPECT_EQ(GetScrollPos(list, SB_HORZ), wanted);
    // LVM_GETITEMRECT reads the wanted part from the left field before it overwrites the
    // rectangle.
    RECT row { LVIR_BOUNDS, 0, 0, 0 };
    SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    // The position counts pixels here: a position of 30, say, puts the left edge of the row at
    // -30.
    EXPECT_EQ(row.left, -wanted) << "the rows moved left by the position";
}

}  // namespace window_bar_drag_test
}  // namespace cctest
