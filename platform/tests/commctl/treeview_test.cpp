// The tree view: expansion and its notifications, selection by mouse and keys, walking the
// visible items, hit tests, looks and bad input.
#include <cstring>

#include "commctl_fixture.h"

namespace cctest {
namespace {

// Builds one small tree, two roots deep enough to have grandchildren, and drives it with messages
// and simulated mouse and keyboard input. Each test changes expansion, selection or colours, then
// reads the result back through the tree's own query messages or through the notifications that
// the fixture's log gathered at the parent. Log().answer stands in for the parent's reply, so a
// test can refuse a change, ask for custom drawing or delete items in the middle of a
// notification. The helpers send to m_tree, so whichever tree that member holds is the one under
// test.
class TreeViewTest : public CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        HWND dlg = Dialog(WC_TREEVIEWW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 100, 100);
        ASSERT_TRUE(dlg);
        m_tree = GetDlgItem(dlg, 100);
        // Other tests depend on this size: 160 divided by the row height gives the visible count,
        // and the points at y = 150 must lie below the last row.
        MoveWindow(m_tree, 0, 0, 200, 160, TRUE);
        a = Insert(L"行情", TVI_ROOT);
        a1 = Insert(L"沪深", a);
        a1a = Insert(L"上证A股", a1);
        a1b = Insert(L"深证A股", a1);
        a2 = Insert(L"港股", a);
        b = Insert(L"交易", TVI_ROOT);
        // Pumping comes before clearing, so notes caused by the set-up cannot arrive late and
        // upset the counts in a test.
        hl::PumpUntilIdle();
        Log().notes.clear();
    }

    // Appends the item after its siblings, so insertion order is display order. The lParam is a
    // running number: a gets 0, a1 gets 1 and b gets 5. The result is null when the tree refuses
    // the parent.
    HTREEITEM Insert(const wchar_t* text, HTREEITEM parent)
    {
        TVINSERTSTRUCTW in;
        in.hParent = parent;
        in.hInsertAfter = TVI_LAST;
        in.item.mask = TVIF_TEXT | TVIF_PARAM;
        in.item.pszText = const_cast<LPWSTR>(text);
        in.item.lParam = static_cast<LPARAM>(m_count++);
        return reinterpret_cast<HTREEITEM>(SendMessageW(m_tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&in)));
    }

    // The item may be null for relations that start from the tree itself, such as the root, the
    // caret or the first visible row.
    HTREEITEM Next(HTREEITEM item, UINT code) const
    {
        return reinterpret_cast<HTREEITEM>(SendMessageW(m_tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    }

    // Walks from the row at the top of the page, so rows scrolled off above are left out. A row
    // counts as visible when all its ancestors are open.
    std::vector<HTREEITEM> Visible() const
    {
        std::vector<HTREEITEM> out;
        for (HTREEITEM i = Next(nullptr, TVGN_FIRSTVISIBLE); i; i = Next(i, TVGN_NEXTVISIBLE)) out.push_back(i);
        return out;
    }

    // Gives the rectangle of the text alone, because wParam is TRUE; FALSE would give the whole
    // row. The item must not be hidden under a closed parent, or the check inside fails.
    RECT Label(HTREEITEM item) const
    {
        RECT r {};
        // TVM_GETITEMRECT reads the item handle from the start of the same RECT that it then
        // fills, so the handle's bytes are copied in first.
        std::memcpy(static_cast<void*>(&r), &item, sizeof item);
        EXPECT_TRUE(SendMessageW(m_tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
        return r;
    }

    BOOL Expand(HTREEITEM item, UINT code) const { return static_cast<BOOL>(SendMessageW(m_tree, TVM_EXPAND, code, reinterpret_cast<LPARAM>(item))); }
    HTREEITEM Caret() const { return Next(nullptr, TVGN_CARET); }

    HWND m_tree;
    // The shape is a with children a1 and a2, a1 with children a1a and a1b, and b as a second,
    // childless root.
    HTREEITEM a {}, a1 {}, a1a {}, a1b {}, a2 {}, b {};
    int m_count { 0 };
};

TEST_F(TreeViewTest, VisibleWalkFollowsExpansion)
{
    EXPECT_EQ(SendMessageW(m_tree, TVM_GETCOUNT, 0, 0), 6);
    EXPECT_EQ(Visible(), (std::vector<HTREEITEM> { a, b }));
    ASSERT_TRUE(Expand(a, TVE_EXPAND));
    EXPECT_EQ(Visible(), (std::vector<HTREEITEM> { a, a1, a2, b }));
    // Toggling a closed item opens it, which adds its two children between a1 and a2.
    ASSERT_TRUE(Expand(a1, TVE_TOGGLE));
    EXPECT_EQ(Visible(), (std::vector<HTREEITEM> { a, a1, a1a, a1b, a2, b }));
    EXPECT_EQ(Next(a1a, TVGN_PARENT), a1);
    EXPECT_EQ(Next(a1a, TVGN_NEXT), a1b);
    EXPECT_EQ(Next(a1b, TVGN_NEXT), nullptr);
    EXPECT_EQ(Next(a, TVGN_CHILD), a1);
    EXPECT_EQ(Next(nullptr, TVGN_ROOT), a);
    EXPECT_EQ(Next(nullptr, TVGN_LASTVISIBLE), b);
    // Closing a hides its whole branch, but a1 keeps its own expanded state underneath.
    ASSERT_TRUE(Expand(a, TVE_COLLAPSE));
    EXPECT_EQ(Visible(), (std::vector<HTREEITEM> { a, b }));
    EXPECT_EQ(Next(a1a, TVGN_NEXTVISIBLE), nullptr);  // hidden items have no visible neighbours
    EXPECT_FALSE(Expand(b, TVE_EXPAND));  // nothing to expand
}

TEST_F(TreeViewTest, ExpandingNotifiesForTheUserAndForTheFirstMessage)
{
    const RECT label = Label(a);
    // The button sits in the indent column just left of the label, so half an indent back from the
    // label's edge hits its middle.
    ClickAt(m_tree, label.left - SendMessageW(m_tree, TVM_GETINDENT, 0, 0) / 2, (label.top + label.bottom) / 2);
    auto expanded = Notes(TVN_ITEMEXPANDED);
    ASSERT_EQ(expanded.size(), 1u);
    EXPECT_EQ(expanded[0].newItem, a);
    EXPECT_EQ(expanded[0].action, TVE_EXPAND);
    EXPECT_EQ(Notes(TVN_ITEMEXPANDING).size(), 1u);
    EXPECT_EQ(Caret(), nullptr);  // the button does not select
    EXPECT_EQ(SendMessageW(m_tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(a), TVIS_EXPANDED), static_cast<LRESULT>(TVIS_EXPANDED));

    // Without this the note from the click on a would be counted with those of the messages below.
    Log().notes.clear();
    Expand(a1, TVE_EXPAND);
    Expand(a1, TVE_COLLAPSE);
    Expand(a1, TVE_EXPAND);
    expanded = Notes(TVN_ITEMEXPANDED);
    ASSERT_EQ(expanded.size(), 1u);  // only the first opening by message
    EXPECT_EQ(expanded[0].newItem, a1);

    // A parent refusing the expansion keeps the item closed.
    Log().answer = [](NMHDR* hdr) -> LRESULT { return hdr->code == TVN_ITEMEXPANDING ? TRUE : 0; };
    // Moving the clock on keeps this click from pairing with the earlier one on the same button as
    // a double click.
    hl::AdvanceClock(1000);
    // The first click left a open, so this one asks to close it; the refusal shows as
    // TVIS_EXPANDED still being set.
    const RECT second = Label(a);
    ClickAt(m_tree, second.left - 9, (second.top + second.bottom) / 2);
    EXPECT_EQ(SendMessageW(m_tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(a), TVIS_EXPANDED), static_cast<LRESULT>(TVIS_EXPANDED));
}

TEST_F(TreeViewTest, SelectionByClickAndKeysReportsOldAndNewItems)
{
    Expand(a, TVE_EXPAND);
    hl::PumpUntilIdle();
    const RECT label = Label(a2);
    ClickAt(m_tree, label.left + 4, label.top + 2);
    auto changed = Notes(TVN_SELCHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].oldItem, nullptr);
    EXPECT_EQ(changed[0].newItem, a2);
    EXPECT_EQ(changed[0].action, TVC_BYMOUSE);
    EXPECT_EQ(Notes(NM_CLICK).size(), 1u);
    EXPECT_EQ(Caret(), a2);

    // From a2 the next visible row is b, although b is a root and not a sibling. The notes are not
    // cleared, so this change is the second in the list.
    hl::PressKey(VK_DOWN);
    hl::PumpUntilIdle();
    changed = Notes(TVN_SELCHANGED);
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[1].oldItem, a2);
    EXPECT_EQ(changed[1].newItem, b);
    EXPECT_EQ(changed[1].action, TVC_BYKEYBOARD);
    // Two steps up go from b to a2 and then to a1, whose children are still hidden.
    hl::PressKey(VK_UP);
    hl::PressKey(VK_UP);
    hl::PumpUntilIdle();
    EXPECT_EQ(Caret(), a1);
    hl::PressKey(VK_RIGHT);  // opens the branch
    hl::PressKey(VK_RIGHT);  // then goes into it
    hl::PumpUntilIdle();
    EXPECT_EQ(Caret(), a1a);
    // On an item without children, Left goes to the parent instead of closing anything.
    hl::PressKey(VK_LEFT);
    hl::PumpUntilIdle();
    EXPECT_EQ(Caret(), a1);

    // Collapsing the branch that holds the caret moves the selection to the branch.
    SendMessageW(m_tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a1b));
    // The caret is on a1b, two levels below a, so it would end up on a hidden row if the selection
    // stayed.
    Expand(a, TVE_COLLAPSE);
    EXPECT_EQ(Caret(), a);
    EXPECT_EQ(SendMessageW(m_tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(a), TVIS_SELECTED), static_cast<LRESULT>(TVIS_SELECTED));

    // A double click on a label toggles the branch.
    hl::AdvanceClock(1000);
    const RECT top = Label(a);
    POINT pt { top.left + 3, top.top + 2 };
    ClientToScreen(m_tree, &pt);
    hl::DoubleClick(pt.x, pt.y);
    hl::PumpUntilIdle();
    EXPECT_EQ(Notes(NM_DBLCLK).size(), 1u);
    // Opening a again brings back all six rows at once, since a1 was never closed itself.
    EXPECT_EQ(Visible().size(), 6u);  // the inner branch stayed open
}

TEST_F(TreeViewTest, HitTestFindsTheLabel)
{
    Expand(a, TVE_EXPAND);
    const RECT label = Label(a1);
    struct Case {
        POINT pt;
        HTREEITEM item;
        UINT flags;
    };
    // The first four points run along the row of a1: on the text, right of it, on its button and
    // in the indent at the far left. The last two miss every row, one below the four open rows and
    // one above the client area.
    const Case cases[] = {
        { { label.left + 2, label.top + 1 }, a1, TVHT_ONITEMLABEL },
        { { label.right + 5, label.top + 1 }, a1, TVHT_ONITEMRIGHT },
        { { label.left - 9, label.top + 2 }, a1, TVHT_ONITEMBUTTON },
        { { 2, label.top + 2 }, a1, TVHT_ONITEMINDENT },
        { { 5, 150 }, nullptr, TVHT_NOWHERE },
        { { 5, -3 }, nullptr, TVHT_ABOVE },
    };
    for (const Case& c : cases) {
        TVHITTESTINFO info;
        info.pt = c.pt;
        // The message answers twice, with the item as its result and the flags in the structure,
        // and both are checked.
        EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(m_tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info))), c.item)
            << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(info.flags, c.flags);
    }
}

TEST_F(TreeViewTest, ItemHeightColoursAndScrolling)
{
    EXPECT_EQ(SendMessageW(m_tree, TVM_SETITEMHEIGHT, 35, 0), SendMessageW(m_tree, TVM_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(SendMessageW(m_tree, TVM_GETITEMHEIGHT, 0, 0), 34);  // odd heights round down
    // Only whole rows count: four rows take 136 of the 160 pixels, and the 24 left over do not
    // make a fifth.
    EXPECT_EQ(SendMessageW(m_tree, TVM_GETVISIBLECOUNT, 0, 0), 160 / 34);
    EXPECT_EQ(Label(b).top, 34);

    // The answer is the colour set before, and -1 means that none had been set.
    EXPECT_EQ(SendMessageW(m_tree, TVM_SETBKCOLOR, 0, RGB(10, 20, 30)), -1);
    EXPECT_EQ(SendMessageW(m_tree, TVM_SETTEXTCOLOR, 0, RGB(200, 0, 0)), -1);
    EXPECT_EQ(SendMessageW(m_tree, TVM_GETBKCOLOR, 0, 0), static_cast<LRESULT>(RGB(10, 20, 30)));
    InvalidateRect(m_tree, nullptr, TRUE);
    hl::PumpUntilIdle();
    const platform::PixelBuffer shot = hl::CaptureWindow(m_tree);
    ASSERT_FALSE(shot.empty());
    // The point lies below the two 34-pixel rows, so it shows bare background. A COLORREF keeps
    // red in its low byte while the captured pixel keeps it in the high one, so 10, 20, 30 reads
    // as 0A, 14, 1E here.
    EXPECT_EQ(shot.at(190, 150) & 0xFFFFFF, 0x0A141Eu);

    // Twenty more roots overflow the page: the tree scrolls by rows.
    for (int i = 0; i < 20; ++i) Insert(L"more", TVI_ROOT);
    // With a closed there are 22 rows of 34 pixels, 748 in all against a page of 160.
    EXPECT_TRUE(GetWindowLongPtrW(m_tree, GWL_STYLE) & WS_VSCROLL);
    // With TVGN_FIRSTVISIBLE this message scrolls the item to the top and leaves the caret alone.
    SendMessageW(m_tree, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(b));
    EXPECT_EQ(Next(nullptr, TVGN_FIRSTVISIBLE), b);
    SendMessageW(m_tree, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(Next(nullptr, TVGN_FIRSTVISIBLE), a);
    // TVGN_LASTVISIBLE means the last row that expansion allows, even when it is below the page,
    // so selecting it has to scroll.
    SendMessageW(m_tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Next(nullptr, TVGN_LASTVISIBLE)));
    EXPECT_NE(Next(nullptr, TVGN_FIRSTVISIBLE), a);
}

TEST_F(TreeViewTest, CustomDrawGivesEachShownItemWithItsLevel)
{
    Expand(a, TVE_EXPAND);
    std::vector<std::pair<HTREEITEM, int>> items;
    // Item stages arrive only because the prepaint stage is answered with CDRF_NOTIFYITEMDRAW; any
    // other answer there would leave the list empty.
    Log().answer = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->code != NM_CUSTOMDRAW) return 0;
        auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(hdr);
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT)
            items.emplace_back(reinterpret_cast<HTREEITEM>(cd->nmcd.dwItemSpec), cd->iLevel);
        return CDRF_DODEFAULT;
    };
    InvalidateRect(m_tree, nullptr, TRUE);
    // Paints before returning, so the list is complete when it is compared.
    UpdateWindow(m_tree);
    // Rows come from top to bottom with roots at level 0. The children of a1 are missing because
    // a1 is closed.
    EXPECT_EQ(items, (std::vector<std::pair<HTREEITEM, int>> { { a, 0 }, { a1, 1 }, { a2, 1 }, { b, 0 } }));
}

TEST_F(TreeViewTest, BadInputGetsWindowsAnswers)
{
    EXPECT_EQ(Next(a, 0x77), nullptr);  // unknown relation
    // No insertion returned this value, so the tree has to recognise it as foreign without reading
    // through it.
    const auto bogus = reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(0xDEAD));
    EXPECT_EQ(Next(bogus, TVGN_NEXT), nullptr);
    EXPECT_FALSE(Expand(bogus, TVE_EXPAND));
    EXPECT_FALSE(SendMessageW(m_tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(bogus)));
    EXPECT_FALSE(SendMessageW(m_tree, TVM_SELECTITEM, 0x55, reinterpret_cast<LPARAM>(a)));
    EXPECT_EQ(Insert(L"orphan", bogus), nullptr);
    EXPECT_EQ(SendMessageW(m_tree, TVM_INSERTITEMW, 0, 0), 0);
    EXPECT_EQ(SendMessageW(m_tree, TVM_HITTEST, 0, 0), 0);

    ASSERT_TRUE(SendMessageW(m_tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(a1)));
    EXPECT_EQ(Notes(TVN_DELETEITEM).size(), 3u);  // the branch and its two children
    TVITEMW item;
    item.mask = TVIF_TEXT;
    item.hItem = a1a;
    // The handle of a1a died with its parent, and asking for it must fail like any unknown handle.
    EXPECT_FALSE(SendMessageW(m_tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_FALSE(SendMessageW(m_tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(a1)));
    // Of the six items a, a2 and b remain.
    EXPECT_EQ(SendMessageW(m_tree, TVM_GETCOUNT, 0, 0), 3);

    // The parent deletes everything while a selection change is reported.
    Log().answer = [this](NMHDR* hdr) -> LRESULT {
        // This runs while the tree is still handling the click, so the clicked item is gone by the
        // time the notification returns.
        if (hdr->code == TVN_SELCHANGED) SendMessageW(m_tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
        return 0;
    };
    const RECT label = Label(b);
    ClickAt(m_tree, label.left + 3, label.top + 2);
    EXPECT_EQ(SendMessageW(m_tree, TVM_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Caret(), nullptr);
    // A key in an empty tree has no row to go to; the step passes if nothing breaks.
    hl::PressKey(VK_DOWN);
    hl::PumpUntilIdle();

    // A huge text is kept and still paints.
    std::wstring big(1 << 20, L'x');
    HTREEITEM huge = Insert(big.c_str(), TVI_ROOT);
    ASSERT_TRUE(huge);
    // The extra character leaves room for the terminator, without which the text would come back
    // one short.
    std::wstring back(big.size() + 1, L'\0');
    item.hItem = huge;
    item.pszText = back.data();
    item.cchTextMax = static_cast<int>(back.size());
    ASSERT_TRUE(SendMessageW(m_tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(std::wcslen(back.c_str()), big.size());
    // The result is the previous image list, and there was none.
    EXPECT_EQ(SendMessageW(m_tree, TVM_SETIMAGELIST, TVSIL_NORMAL, 0), 0);
    InvalidateRect(m_tree, nullptr, TRUE);
    hl::PumpUntilIdle();
}

// Created with both bars, as dialogs often ask: the vertical one shows only while the rows
// overflow the page, the horizontal one never (rows are not scrolled sideways).
TEST_F(TreeViewTest, BarsFromTheCreationStyleShowOnlyWhileTheRowsOverflow)
{
    HWND dlg = Dialog(WC_TREEVIEWW, WS_HSCROLL | WS_VSCROLL, 200, 160);
    ASSERT_TRUE(dlg);
    HWND tree = GetDlgItem(dlg, 100);
    // The fixture's Insert sends to m_tree, so this second tree needs its own.
    const auto insert = [&] {
        TVINSERTSTRUCTW in;
        in.hParent = TVI_ROOT;
        in.hInsertAfter = TVI_LAST;
        in.item.mask = TVIF_TEXT;
        in.item.pszText = const_cast<LPWSTR>(L"国内期货");
        SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&in));
    };
    // Read afresh on each call, because the tree changes the bar bits in its style as rows come
    // in.
    const auto style = [&] { return static_cast<DWORD>(GetWindowLongPtrW(tree, GWL_STYLE)); };
    insert();
    hl::PumpUntilIdle();
    EXPECT_FALSE(style() & WS_HSCROLL);
    EXPECT_FALSE(style() & WS_VSCROLL);
    RECT client {}, window {};
    GetClientRect(tree, &client);
    GetWindowRect(tree, &window);
    // The rows have the whole height: no bar takes a strip of it.
    EXPECT_EQ(client.bottom, window.bottom - window.top);
    for (int i = 0; i < 40; ++i) insert();
    EXPECT_TRUE(style() & WS_VSCROLL);
    EXPECT_FALSE(style() & WS_HSCROLL);
}

TEST_F(TreeViewTest, NoScrollStyleNeverShowsABar)
{
    HWND dlg = Dialog(WC_TREEVIEWW, TVS_NOSCROLL, 60, 30);
    ASSERT_TRUE(dlg);
    HWND tree = GetDlgItem(dlg, 100);
    EXPECT_EQ(ClassOf(tree), L"SysTreeView32");
    // Forty rows cannot fit in a control this low, so only TVS_NOSCROLL keeps the bar away.
    for (int i = 0; i < 40; ++i) {
        TVINSERTSTRUCTW in;
        in.hParent = TVI_ROOT;
        in.item.mask = TVIF_TEXT;
        in.item.pszText = const_cast<LPWSTR>(L"row");
        SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&in));
    }
    EXPECT_FALSE(GetWindowLongPtrW(tree, GWL_STYLE) & WS_VSCROLL);
}

// With TVS_CHECKBOXES each item shows a box before its label, unticked at first; a click on
// the box turns it after the parent heard NM_CLICK (so the parent still reads the old state),
// Space turns the selected item's, and a click beside the box turns nothing.
TEST_F(TreeViewTest, CheckBoxesTurnAfterTheClickAndOnSpace)
{
    HWND dlg = Dialog(WC_TREEVIEWW, TVS_HASBUTTONS | TVS_LINESATROOT | TVS_CHECKBOXES | TVS_SHOWSELALWAYS, 100, 100);
    HWND tree = GetDlgItem(dlg, 100);
    MoveWindow(tree, 0, 0, 200, 160, TRUE);
    // Insert then fills the new tree; the swap at the end gives the fixture its own tree back.
    std::swap(m_tree, tree);
    const HTREEITEM first = Insert(L"日线数据", TVI_ROOT);
    const HTREEITEM second = Insert(L"60分钟数据", TVI_ROOT);
    hl::PumpUntilIdle();
    // The state image index sits in bits 12 to 15 of the item state: 1 is the empty box and 2 the
    // ticked one, so 0x2000 shifted down by 12 gives 2.
    const auto ticked = [&](HTREEITEM item) {
        return (SendMessageW(m_tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_STATEIMAGEMASK) >> 12) == 2;
    };
    EXPECT_EQ(SendMessageW(m_tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(first), TVIS_STATEIMAGEMASK),
              static_cast<LRESULT>(INDEXTOSTATEIMAGEMASK(1)));

    const RECT label = Label(first);
    TVHITTESTINFO hit;
    // Ten pixels left of the text lies on the box, which stands between the button column and the
    // label.
    hit.pt = POINT { label.left - 10, (label.top + label.bottom) / 2 };
    SendMessageW(m_tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    EXPECT_EQ(hit.hItem, first);
    EXPECT_EQ(hit.flags, TVHT_ONITEMSTATEICON);

    Log().notes.clear();
    ClickAt(m_tree, hit.pt.x, hit.pt.y);
    EXPECT_EQ(Notes(NM_CLICK).size(), 1u);
    EXPECT_TRUE(ticked(first));
    EXPECT_FALSE(ticked(second));
    // This click also selects the item, which is what Space acts on next.
    ClickAt(m_tree, label.left + 4, label.top + 2);
    EXPECT_TRUE(ticked(first)) << "a click on the label turns nothing";
    hl::PressKey(VK_SPACE);
    hl::PumpUntilIdle();
    EXPECT_FALSE(ticked(first));

    TVITEMW item;
    item.mask = TVIF_STATE | TVIF_HANDLE;
    item.hItem = second;
    item.state = INDEXTOSTATEIMAGEMASK(2);
    // The mask limits the change to the state image bits, so selection and expansion stay as they
    // were.
    item.stateMask = TVIS_STATEIMAGEMASK;
    SendMessageW(m_tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_TRUE(ticked(second));
    std::swap(m_tree, tree);
}

// Items put in while the redrawing is off are counted once it is on again: the rows then
// overflow and the bar shows; 100,000 roots go in without counting the rows each time.
TEST_F(TreeViewTest, ItemsAddedWithRedrawingOffShowOnceItIsOn)
{
    SendMessageW(m_tree, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < 100000; ++i) Insert(L"x", TVI_ROOT);
    EXPECT_FALSE(GetWindowLongW(m_tree, GWL_STYLE) & WS_VSCROLL);
    SendMessageW(m_tree, WM_SETREDRAW, TRUE, 0);
    // No messages are pumped in between, so turning the redrawing on must itself bring the bar up
    // to date.
    EXPECT_TRUE(GetWindowLongW(m_tree, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(SendMessageW(m_tree, TVM_GETCOUNT, 0, 0), 100006);
}

}  // namespace
}  // namespace cctest
