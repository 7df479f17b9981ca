// LISTBOX and COMBOBOX: items, selection and its notifications, owner drawing, and a combo
// box whose pop-up list has a replaced window procedure.
#include "controls_fixture.h"

namespace ctltest {
namespace {

// Adds nothing to ControlTest. It gives the tests below their suite name and, by inheritance, the
// parent window m_parent, the control factory Make and the message log that the notification and
// drawing checks read.
class ListComboTest : public ControlTest {};

// Works for a list box and a combo box alike, since LB_ADDSTRING and CB_ADDSTRING both take the
// text in lParam and ignore wParam. Results are dropped, so a failed add shows up later as a wrong
// count or text.
void Add(HWND hwnd, UINT msg, std::initializer_list<const wchar_t*> items)
{
    for (const wchar_t* item : items) SendMessageW(hwnd, msg, 0, reinterpret_cast<LPARAM>(item));
}

// Opens the combo's list and gives where it opened on the screen (empty when it has no list).
RECT OpenedListRect(HWND combo)
{
    // The list is still open when this returns, so a caller closes it with CB_SHOWDROPDOWN and
    // FALSE. Pumping comes before measuring, so that the rectangle is that of the settled window.
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    hl::PumpUntilIdle();
    // Zeroed so that a failed query gives bottom equal to top, which the callers catch with
    // ASSERT_GT(list.bottom, list.top).
    RECT list {};
    COMBOBOXINFO info;
    if (GetComboBoxInfo(combo, &info)) GetWindowRect(info.hwndList, &list);
    return list;
}

// Sorting ignores case, so the three items end up as Apple, fig, pear. The index checks that
// follow count on that order.
TEST_F(ListComboTest, ListBoxKeepsSortedItemsAndFindsThem)
{
    HWND list = Make(L"ListBox", LBS_SORT | LBS_NOTIFY, 70, 10, 10, 150, 120);
    Add(list, LB_ADDSTRING, { L"pear", L"Apple", L"fig" });
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3);
    wchar_t buffer[32] {};
    // LB_GETTEXT gives the length without the terminator: 5 for "Apple", which proves that the
    // capital did not sort it elsewhere.
    EXPECT_EQ(SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 5);
    EXPECT_STREQ(buffer, L"Apple");
    // A start of -1 searches from the first item. LB_FINDSTRING matches a prefix in any case, so
    // "FI" finds "fig" at index 1, while the exact search below needs the whole text and fails on
    // "fi".
    EXPECT_EQ(SendMessageW(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"FI")), 1);
    EXPECT_EQ(SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"fi")), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_GETTEXTLEN, 9, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_DELETESTRING, 9, 0), LB_ERR);
    // LB_INSERTSTRING puts the item where it is told even in an LBS_SORT list, giving Apple, kiwi,
    // fig, pear. The item data set next therefore belongs to "kiwi".
    EXPECT_EQ(SendMessageW(list, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(L"kiwi")), 1);
    EXPECT_EQ(SendMessageW(list, LB_SETITEMDATA, 1, 1234), TRUE);
    EXPECT_EQ(SendMessageW(list, LB_GETITEMDATA, 1, 0), 1234);
    // The result of a deletion is the number of items left: four less one.
    EXPECT_EQ(SendMessageW(list, LB_DELETESTRING, 0, 0), 3);
}

TEST_F(ListComboTest, ListBoxScrollsNoFurtherThanItsLastFullPage)
{
    HWND list = Make(L"ListBox", LBS_NOTIFY, 72, 10, 10, 150, 120);
    for (int i = 0; i < 20; ++i) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"row"));
    RECT client;
    GetClientRect(list, &client);
    // Integer division counts whole rows; a row cut by the bottom edge does not count. The
    // furthest top index for 20 rows is then 20 - perPage, for example 13 with 7 rows to a page.
    const int perPage = client.bottom / static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    // These two bounds keep the cases meaningful. With more than one row to a page, asking for 19
    // has to be held back, and with fewer than 18 the request for 2 lies short of the limit and
    // must be honoured as it is.
    ASSERT_GT(perPage, 1);
    ASSERT_LT(perPage, 18);
    const struct {
        int asked;
        int top;
    } cases[] = { { 2, 2 }, { 20 - perPage, 20 - perPage }, { 19, 20 - perPage }, { 0, 0 } };
    for (const auto& c : cases) {
        // A request held back to the last full page still succeeds with 0; the difference shows in
        // LB_GETTOPINDEX alone.
        EXPECT_EQ(SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(c.asked), 0), 0);
        EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), c.top) << c.asked;
    }
    // Index 20 is one past the last item, so it is refused outright and not held back as 19 was.
    EXPECT_EQ(SendMessageW(list, LB_SETTOPINDEX, 20, 0), LB_ERR);
}

TEST_F(ListComboTest, ListBoxNotifiesClickNotProgrammaticSelection)
{
    HWND list = Make(L"ListBox", LBS_NOTIFY, 71, 10, 10, 150, 120);
    Add(list, LB_ADDSTRING, { L"one", L"two", L"three" });
    Log().commands.clear();
    EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 1, 0), 1);
    EXPECT_TRUE(Log().commands.empty());
    RECT item {};
    SendMessageW(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    // The item rectangle is in the list's client coordinates, which is what ClickAt is given here.
    // The vertical middle keeps the click clear of the neighbouring rows.
    ClickAt(list, item.left + 5, (item.top + item.bottom) / 2);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
    // The whole sequence is compared, so order counts: the click first brings the focus, then
    // changes the selection.
    EXPECT_EQ(Codes(71), (std::vector<WORD> { LBN_SETFOCUS, LBN_SELCHANGE }));
    // A click on the item already selected notifies again (a list that opens the chosen row
    // opens it once more); a programmatic selection of it still does not.
    // (Sent straight, so that it makes no double click with the one before.)
    Log().commands.clear();
    const LPARAM at = MAKELPARAM(item.left + 5, (item.top + item.bottom) / 2);
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, 0, at);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
    // The list already has the focus from the first click, so no LBN_SETFOCUS comes this time.
    EXPECT_EQ(Codes(71), (std::vector<WORD> { LBN_SELCHANGE }));
    Log().commands.clear();
    EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 2, 0), 2);
    EXPECT_TRUE(Log().commands.empty());
    // An index out of range returns LB_ERR and also clears the selection, as the next check shows.
    // That empty state is the starting point for the key press below.
    EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 7, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
    // The key goes to the list because the clicks left the focus there. With nothing selected,
    // Down lands on item 0 and not on the item after the old selection.
    hl::PressKey(VK_DOWN);
    hl::PumpUntilIdle();
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
}

// With LBS_MULTIPLESEL a plain click flips one item and leaves the others alone, so no Ctrl key is
// needed to build up a selection.
TEST_F(ListComboTest, MultipleSelectionTogglesItems)
{
    HWND list = Make(L"ListBox", LBS_MULTIPLESEL | LBS_NOTIFY, 72, 10, 10, 150, 120);
    Add(list, LB_ADDSTRING, { L"a", L"b", L"c" });
    RECT first {}, third {};
    SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    SendMessageW(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&third));
    ClickAt(list, 5, first.top + 2);
    ClickAt(list, 5, third.top + 2);
    EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 2);
    int items[3] {};
    // The wParam is the room in the buffer, counted in items, and the result is how many indices
    // were written. They come in ascending order, here 0 and 2.
    EXPECT_EQ(SendMessageW(list, LB_GETSELITEMS, 3, reinterpret_cast<LPARAM>(items)), 2);
    EXPECT_EQ(items[0], 0);
    EXPECT_EQ(items[1], 2);
    // A second click on the first item turns it off again, leaving the third as the one selected
    // item.
    ClickAt(list, 5, first.top + 2);
    EXPECT_EQ(SendMessageW(list, LB_GETSEL, 0, 0), 0);
    EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 1, 0), LB_ERR) << "single-selection message on a multi-selection list";
    // An index of -1 applies the state to all items at once, taking the count from one to three.
    SendMessageW(list, LB_SETSEL, TRUE, -1);
    EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 3);
}

TEST_F(ListComboTest, OwnerDrawnVariableListMeasuresEachItem)
{
    // Gives the items heights that differ, 10, 15 and 20 for ids 0, 1 and 2, so that a wrong id or
    // a wrong sum shows in the rectangles. It has to be in place before the items are added,
    // because a variable-height list asks for a height as an item goes in.
    Log().measureById = [](UINT id) { return 10 + static_cast<int>(id) * 5; };
    HWND list = Make(L"ListBox", LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, 73, 10, 10, 150, 200);
    // Cleared after the list is created, so that the count of three below covers the added items
    // and nothing from creation.
    Log().measured.clear();
    Add(list, LB_ADDSTRING, { L"a", L"b", L"c" });
    ASSERT_EQ(Log().measured.size(), 3u);
    EXPECT_EQ(Log().measured[0].CtlType, ODT_LISTBOX);
    EXPECT_EQ(Log().measured[0].CtlID, 73u);
    RECT third {};
    SendMessageW(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&third));
    // The third item starts below the first two, at 10 + 15 = 25, and its own height is 10 + 2 * 5
    // = 20.
    EXPECT_EQ(third.top, 10 + 15);
    EXPECT_EQ(third.bottom - third.top, 20);
    Log().drawn.clear();
    // UpdateWindow paints at once when part of the window is invalid, so the drawn entries are
    // there without pumping messages.
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    ASSERT_EQ(Log().drawn.size(), 3u);
    EXPECT_EQ(Log().drawn[1].itemID, 1u);
    EXPECT_EQ(Log().drawn[1].rcItem.top, 10);

    // A fixed-height list asks for one height for all its rows. The callback set above is still
    // active and answers 10 for item 0.
    HWND fixed = Make(L"ListBox", LBS_OWNERDRAWFIXED, 74, 200, 10, 150, 200);
    EXPECT_EQ(SendMessageW(fixed, LB_GETITEMHEIGHT, 0, 0), 10) << "measured once as item 0";
    // Without LBS_HASSTRINGS the lParam is kept as a plain value and never read as a pointer to
    // text, so 77 can stand in for an item here.
    SendMessageW(fixed, LB_ADDSTRING, 0, 77);
    EXPECT_EQ(SendMessageW(fixed, LB_GETITEMDATA, 0, 0), 77) << "without LBS_HASSTRINGS the item is its data";
}

TEST_F(ListComboTest, OwnerDrawnListNeverMarksAnItemHot)
{
    HWND list = Make(L"ListBox", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY, 75, 10, 10, 150, 200);
    Add(list, LB_ADDSTRING, { L"a", L"b" });
    RECT second {};
    SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    // Aims at the second row and is turned into screen coordinates for the mouse move. The pointer
    // rests on the row before the click, which gives hot tracking its chance to show.
    POINT over { 5, second.top + 2 };
    ClientToScreen(list, &over);
    Log().drawn.clear();
    hl::MouseMove(over.x, over.y);
    hl::PumpUntilIdle();
    ClickAt(list, 5, second.top + 2);
    ASSERT_FALSE(Log().drawn.empty());
    // Guards the loop against passing for nothing: at least one drawing has to be of item 1 in its
    // selected state, which shows that the click reached the list and repainted it.
    bool selectedDrawn = false;
    for (const DRAWITEMSTRUCT& d : Log().drawn) {
        EXPECT_EQ(d.itemState & ODS_HOTLIGHT, 0u) << "item " << d.itemID;
        selectedDrawn = selectedDrawn || (d.itemID == 1 && (d.itemState & ODS_SELECTED));
    }
    EXPECT_TRUE(selectedDrawn);
}

// Counts the messages of a window whose procedure it replaces. A window procedure takes no object,
// so the state is static and shared by the tests that use it: each resets calls and stores the
// procedure it replaced. There is room for one original, so one window at a time can be hooked; a
// second would send the first one's messages to the wrong procedure.
struct Counted {
    static inline WNDPROC original = nullptr;
    static inline int calls = 0;
    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        ++calls;
        // CallWindowProcW is used because the value returned by SetWindowLongPtrW may be a handle
        // and not a callable address.
        return CallWindowProcW(original, hwnd, msg, wp, lp);
    }
};

TEST_F(ListComboTest, ComboWithReplacedListProcedureOpensAndSelects)
{
    HWND combo = Make(L"ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL, 80, 10, 10, 150, 200);
    Add(combo, CB_ADDSTRING, { L"1分钟", L"5分钟", L"日线" });
    COMBOBOXINFO info;
    // Asks by message here, where other tests call GetComboBoxInfo. The list window exists from
    // creation, before it is ever opened, so its procedure can be replaced this early.
    ASSERT_TRUE(SendMessageW(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)));
    ASSERT_TRUE(info.hwndList);
    EXPECT_FALSE(info.hwndItem) << "a drop-list has no edit";
    wchar_t cls[32] {};
    GetClassNameW(info.hwndList, cls, 32);
    EXPECT_STREQ(cls, L"ComboLBox");
    Counted::calls = 0;
    Counted::original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(info.hwndList, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Counted::Proc)));

    Log().commands.clear();
    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 1, 0), 1);
    EXPECT_TRUE(Codes(80).empty()) << "CB_SETCURSEL sends no CBN_SELCHANGE";
    // Without an edit child, the combo box's own window text is that of the selected item.
    EXPECT_EQ(Text(combo), L"5分钟");

    ClickCentre(combo);
    EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_TRUE(IsWindowVisible(info.hwndList));
    RECT item {};
    // Taken after opening, when the list has its final size and scroll position.
    SendMessageW(info.hwndList, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    ClickAt(info.hwndList, item.left + 5, (item.top + item.bottom) / 2);
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_FALSE(IsWindowVisible(info.hwndList));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_GT(Counted::calls, 0) << "the replaced procedure saw the list's messages";
    const auto codes = Codes(80);
    // Counts are compared and not the whole sequence, since the log also holds the other codes of
    // the opening click and the pick. One pick must report one change, one opening and one
    // closing.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELCHANGE), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_DROPDOWN), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_CLOSEUP), 1);

    // A click outside the open list leaves the selection as it was.
    ClickCentre(combo);
    ASSERT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    Log().commands.clear();
    // A point in the parent's client area, well to the right of the combo box, which spans x from
    // 10 to 160, and of its list. It is converted because the click takes screen coordinates.
    POINT away { 390, 290 };
    ClientToScreen(m_parent, &away);
    hl::Click(away.x, away.y);
    hl::PumpUntilIdle();
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    // A dismissed list reports the cancel before the closing, and no CBN_SELCHANGE, in line with
    // the unchanged index 2.
    EXPECT_EQ(Codes(80), (std::vector<WORD> { CBN_SELENDCANCEL, CBN_CLOSEUP }));
}

TEST_F(ListComboTest, DropDownComboHasReplaceableEditChild)
{
    HWND combo = Make(L"ComboBox", CBS_DROPDOWN | CBS_AUTOHSCROLL, 81, 10, 10, 150, 200);
    Add(combo, CB_ADDSTRING, { L"600000", L"000001" });
    COMBOBOXINFO info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    // CBS_DROPDOWN has a real edit child, unlike the drop-list above, and that child is the window
    // hooked in this test.
    ASSERT_TRUE(info.hwndItem);
    wchar_t cls[32] {};
    GetClassNameW(info.hwndItem, cls, 32);
    EXPECT_STREQ(cls, L"Edit");
    EXPECT_EQ(GetParent(info.hwndItem), combo);
    Counted::calls = 0;
    Counted::original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(info.hwndItem, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Counted::Proc)));

    Log().commands.clear();
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(Text(info.hwndItem), L"000001");
    EXPECT_TRUE(Codes(81).empty()) << "a selection set in code changes the edit quietly";
    // Text set on the combo box goes through to its edit child. It matches neither item in full
    // and, as the up key further down relies on, leaves the selected index at 1.
    SetWindowTextW(combo, L"60");
    EXPECT_EQ(Text(info.hwndItem), L"60");
    EXPECT_TRUE(Codes(81).empty()) << "a text set in code is no edit by the user";

    SetFocus(info.hwndItem);
    // Selects all the text so that the typed character replaces "60". Otherwise it would be
    // inserted and the text would not become "6".
    SendMessageW(info.hwndItem, EM_SETSEL, 0, -1);
    hl::TypeText(L"6");
    hl::PumpUntilIdle();
    EXPECT_EQ(Text(combo), L"6");
    const auto codes = Codes(81);
    // Searched for and not compared as a sequence, because focus and typing bring further codes
    // whose order does not matter here.
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_EDITCHANGE), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_SETFOCUS), codes.end());
    EXPECT_GT(Counted::calls, 0);

    // The list keys typed into the edit work the combo box.
    Log().commands.clear();
    // F4 opens the list while the focus stays in the edit, so the keys after it are still typed
    // there and have to be passed on to the list.
    hl::PressKey(VK_F4);
    hl::PumpUntilIdle();
    EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    hl::PressKey(VK_UP);  // from "000001", still selected under the typed text
    hl::PressKey(VK_RETURN);
    hl::PumpUntilIdle();
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(Text(combo), L"600000");
    // Accepting with Return reports the choice, then the closing, and the change last. Moving with
    // Up inside the open list adds no CBN_SELCHANGE before that.
    EXPECT_EQ(Codes(81), (std::vector<WORD> { CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE }));

    // Keys while the list is closed move the selection and tell the parent.
    HWND list = Make(L"ComboBox", CBS_DROPDOWNLIST, 82, 10, 60, 150, 200);
    Add(list, CB_ADDSTRING, { L"a", L"b" });
    SetFocus(list);
    Log().commands.clear();
    // With nothing selected, Down picks the first item. The list stays closed, so the change is
    // the one code expected, with no opening or closing around it.
    hl::PressKey(VK_DOWN);
    hl::PumpUntilIdle();
    EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(Codes(82), (std::vector<WORD> { CBN_SELCHANGE }));
}

TEST_F(ListComboTest, OwnerDrawnComboDrawsSelectionFieldThroughParent)
{
    HWND combo = Make(L"ComboBox", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 83, 10, 10, 150, 200);
    Add(combo, CB_ADDSTRING, { L"x", L"y" });
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    Log().drawn.clear();
    InvalidateRect(combo, nullptr, TRUE);
    UpdateWindow(combo);
    ASSERT_FALSE(Log().drawn.empty());
    // The last drawing is looked at because the field may be drawn more than once.
    // ODS_COMBOBOXEDIT tells the field from a row of the list.
    EXPECT_EQ(Log().drawn.back().CtlType, ODT_COMBOBOX);
    EXPECT_EQ(Log().drawn.back().itemID, 1u);
    EXPECT_TRUE(Log().drawn.back().itemState & ODS_COMBOBOXEDIT);
    // An item index of -1 asks for the height of the selection field and not of a list row.
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 20);
}

TEST_F(ListComboTest, AnOwnerDrawnComboListNamesTheComboBoxInItsDrawing)
{
    HWND combo = Make(L"ComboBox", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 84, 10, 10, 150, 200);
    Add(combo, CB_ADDSTRING, { L"x", L"y" });
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    Log().drawn.clear();
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    hl::PumpUntilIdle();
    int listItems = 0;
    for (const DRAWITEMSTRUCT& d : Log().drawn) {
        // Drawings of the closed field land in the same log, so they are skipped to leave the rows
        // of the list.
        if (d.itemState & ODS_COMBOBOXEDIT) continue;
        ++listItems;
        EXPECT_EQ(d.CtlType, ODT_COMBOBOX);
        EXPECT_EQ(d.CtlID, 84u);
        // The rows are painted in the list window, yet the parent must be told the combo box's
        // handle and id, since the list is no child it knows of.
        EXPECT_EQ(d.hwndItem, combo) << "item " << d.itemID;
        EXPECT_EQ((d.itemState & ODS_SELECTED) != 0, d.itemID == 1u);
    }
    EXPECT_EQ(listItems, 2) << "both fit, so the selection does not scroll the first away";
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

}  // namespace
TEST_F(ListComboTest, ComboScrollBarStylesGoToItsList)
{
    HWND combo = Make(L"ComboBox", WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 40, 10, 10, 120, 100);
    COMBOBOXINFO info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    // The style asked for at creation is taken off the combo box itself and acts on its list
    // instead.
    EXPECT_FALSE(GetWindowLongW(combo, GWL_STYLE) & WS_VSCROLL);
    // The list shows its bar once it holds more than it shows.
    EXPECT_FALSE(GetWindowLongW(info.hwndList, GWL_STYLE) & WS_VSCROLL) << "an empty list has nothing to scroll";
    for (int i = 0; i < 30; ++i) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"600000"));
    EXPECT_TRUE(GetWindowLongW(info.hwndList, GWL_STYLE) & WS_VSCROLL);
    // The field keeps its whole width: no scroll bar strip is taken from it.
    RECT client;
    GetClientRect(combo, &client);
    RECT window;
    GetWindowRect(combo, &window);
    // Up to 4 pixels of border are allowed for. With the 120 asked for, the client area must be at
    // least 116 wide, which a scroll bar's strip would not leave.
    EXPECT_GE(client.right, window.right - window.left - 4);
}

// A list box's bar leaves while all items fit and comes back when they do not;
// LBS_DISABLENOSCROLL keeps it. The open list of a combo box follows the same rule.
TEST_F(ListComboTest, ListScrollBarShowsOnlyWhileItemsOverflow)
{
    // Reads the style bit off the window, because the control itself sets and clears it as the bar
    // comes and goes.
    auto hasBar = [](HWND h, DWORD bar = WS_VSCROLL) { return (GetWindowLongW(h, GWL_STYLE) & bar) != 0; };
    HWND list = Make(L"ListBox", WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT, 42, 10, 10, 150, 100);
    HWND kept = Make(L"ListBox", WS_VSCROLL | LBS_DISABLENOSCROLL | LBS_NOINTEGRALHEIGHT, 43, 170, 10, 150, 100);
    EXPECT_FALSE(hasBar(list, WS_HSCROLL)) << "a list keeps no horizontal extent to scroll";
    for (HWND h : { list, kept }) Add(h, LB_ADDSTRING, { L"rb2705", L"cu2703", L"au2706" });
    EXPECT_FALSE(hasBar(list));
    EXPECT_TRUE(hasBar(kept)) << "LBS_DISABLENOSCROLL keeps the bar, disabled";
    RECT narrow, wide;
    GetClientRect(kept, &narrow);
    GetClientRect(list, &wide);
    // Both lists are 150 wide and differ in whether the bar is present, so the difference in
    // client width is exactly the bar's.
    EXPECT_EQ(wide.right - narrow.right, GetSystemMetrics(SM_CXVSCROLL)) << "the items take the bar's strip";

    // Together with the three items from before this makes 23, so the highest scroll position
    // reported is index 22. The range and position count rows and not pixels.
    for (int i = 0; i < 20; ++i) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"IF2703"));
    EXPECT_TRUE(hasBar(list));
    SendMessageW(list, LB_SETTOPINDEX, 10, 0);
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &si));
    EXPECT_EQ(si.nMax, 22);
    EXPECT_EQ(si.nPos, 10);

    // Made tall enough for every item, the list shows them all from the first, without a bar.
    SetWindowPos(list, HWND(), 0, 0, 150, 600, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_FALSE(hasBar(list));
    // The top index was 10 before the window grew. Left there, the first ten rows would stay
    // hidden with no bar to reach them.
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0);
    SetWindowPos(list, HWND(), 0, 0, 150, 100, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(hasBar(list));
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    EXPECT_FALSE(hasBar(list));

    // Three items in an open combo box list: all show, and no bar takes their room.
    HWND combo = Make(L"ComboBox", WS_VSCROLL | CBS_DROPDOWNLIST, 44, 10, 130, 150, 200);
    Add(combo, CB_ADDSTRING, { L"1分钟", L"5分钟", L"日线" });
    COMBOBOXINFO info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    hl::PumpUntilIdle();
    EXPECT_FALSE(hasBar(info.hwndList));
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(ListComboTest, ASizeChangeSetsTheListHeightAndKeepsTheField)
{
    HWND combo = Make(L"ComboBox", WS_VISIBLE | CBS_DROPDOWNLIST, 41, 10, 10, 120, 100);
    // One row at least: the template's height is what decides here.
    SendMessageW(combo, CB_SETMINVISIBLE, 1, 0);
    for (int i = 0; i < 30; ++i) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"600000"));
    RECT field;
    GetWindowRect(combo, &field);
    // The window rectangle of a closed combo box covers the field alone, so this is the height
    // that must survive the resizing below.
    const int fieldHeight = field.bottom - field.top;
    ASSERT_LT(fieldHeight, 100);
    struct Case {
        int asked;
        int dropped;  // height of the field and list together
    };
    // The cases build on each other. 200 sets the height of field and list together, the second
    // leaves 40 for the list, and 5 is less than the field itself, so the 40 from the case before
    // must still stand.
    const Case cases[] = { { 200, 200 }, { fieldHeight + 40, fieldHeight + 40 }, { 5, fieldHeight + 40 } };
    for (const Case& k : cases) {
        SetWindowPos(combo, HWND(), 0, 0, 120, k.asked, SWP_NOMOVE | SWP_NOZORDER);
        RECT now;
        GetWindowRect(combo, &now);
        EXPECT_EQ(now.bottom - now.top, fieldHeight) << k.asked;
        EXPECT_EQ(now.right - now.left, 120) << k.asked;
        RECT dropped {};
        SendMessageW(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        EXPECT_EQ(dropped.bottom - dropped.top, k.dropped) << "a smaller size leaves the list as it was";
    }
    const RECT list = OpenedListRect(combo);
    ASSERT_GT(list.bottom, list.top);
    EXPECT_EQ(list.top, field.bottom);
    // This is the 40 of the second case. Thirty items are more than enough to fill it, and the
    // minimum of one row does not stretch it.
    EXPECT_EQ(list.bottom - list.top, 40) << "the open list fills the height asked for";
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

// An open list shows at least the minimum visible rows (30 unless set) whatever the template's
// height, never more than its items, and where the work area has no room below the box it
// opens above it, or shrinks to whole rows that fit and scrolls.
TEST_F(ListComboTest, AnOpenListShowsTheMinimumRowsAndStaysOnTheWorkArea)
{
    // Both markers are negative, so they cannot be mistaken for a number of rows in the table.
    constexpr int kTemplate = -1;  // the height the template asks for below the field
    constexpr int kFill = -2;      // as many whole rows as the room on its side holds
    struct Case {
        const char* name;
        int items;
        int cy;  // the template's height of field and list
        int minVisible;  // 0: left at the default
        int parentTop;
        LONG workTop, workBottom;
        int rows;  // or kTemplate, kFill
        bool above;
    };
    // The combo box sits 10 below parentTop, which decides the side. With 600 and a work area of
    // 400 to 700 there are 210 pixels above and less than 90 below, so the list goes up and
    // shrinks. With 100 and a bottom of 400 there are 110 above and more than that below, so it
    // stays down.
    const Case cases[] = {
        { "few items", 3, 100, 0, 100, 0, 1080, 3, false },
        { "many items, a short template", 50, 24, 0, 100, 0, 1080, 30, false },
        { "many items, a tall template", 80, 700, 0, 100, 0, 1080, kTemplate, false },
        { "fewer items than the minimum", 12, 24, 0, 100, 0, 1080, 12, false },
        { "the minimum lowered", 50, 24, 5, 100, 0, 1080, 5, false },
        { "the minimum lowered, a taller template", 50, 300, 5, 100, 0, 1080, kTemplate, false },
        { "the minimum raised", 50, 24, 40, 100, 0, 1080, 40, false },
        { "near the bottom, room above", 50, 24, 0, 600, 0, 700, 30, true },
        { "near the bottom, too little room above", 50, 24, 0, 600, 400, 700, kFill, true },
        { "near the bottom, more room below", 50, 24, 0, 100, 0, 400, kFill, false },
    };
    // Puts the monitors back in a destructor because a failed ASSERT leaves the test early, and
    // the made-up work area would otherwise carry over into later tests.
    struct RestoreMonitors {
        ~RestoreMonitors() { hl::SetMonitors({}); }
    } restore;
    int id = 60;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        hl::SetMonitors({ { RECT { 0, 0, 1920, 1080 }, RECT { 0, k.workTop, 1920, k.workBottom } } });
        // The parent is moved before the combo box is made, so the field already has its final
        // place when it is measured.
        SetWindowPos(m_parent, HWND(), 100, k.parentTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        HWND combo = Make(L"ComboBox", WS_VSCROLL | CBS_DROPDOWNLIST, id++, 10, 10, 150, k.cy);
        ASSERT_TRUE(combo);
        // The minimum belongs to one combo box: each new one starts at 30 again, whatever the case
        // before had set.
        EXPECT_EQ(SendMessageW(combo, CB_GETMINVISIBLE, 0, 0), 30);
        if (k.minVisible) {
            EXPECT_TRUE(SendMessageW(combo, CB_SETMINVISIBLE, static_cast<WPARAM>(k.minVisible), 0));
        }
        for (int i = 0; i < k.items; ++i) {
            const std::wstring item = L"rb27" + std::to_wstring(10 + i);
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        }
        // Selecting the last item forces a list that cannot show everything to scroll when it
        // opens, which the checks at the end of the loop look at.
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(k.items - 1), 0);
        RECT field;
        GetWindowRect(combo, &field);
        const int fieldHeight = field.bottom - field.top;
        const int itemHeight = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
        ASSERT_GT(itemHeight, 0);
        // Asked for before opening, so that the rectangle foretold can be compared with the place
        // where the list really appears.
        RECT promised {};
        ASSERT_TRUE(SendMessageW(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&promised)));

        const RECT list = OpenedListRect(combo);
        ASSERT_GT(list.bottom, list.top);
        const int height = list.bottom - list.top;
        if (k.above) {
            EXPECT_EQ(list.bottom, field.top) << "opens right above the box";
        } else {
            EXPECT_EQ(list.top, field.bottom) << "opens right below the box";
        }
        EXPECT_GE(list.top, k.workTop);
        EXPECT_LE(list.bottom, k.workBottom);
        if (k.rows == kTemplate) {
            // The template's height wins when it gives more than the minimum rows, and it is taken
            // to the pixel, with no rounding to whole rows.
            EXPECT_EQ(height, k.cy - fieldHeight);
        } else if (k.rows == kFill) {
            const int room = k.above ? field.top - k.workTop : k.workBottom - field.bottom;
            // Two pixels of the height are not rows. With rows of 16 and room for 267, the list
            // would be 16 * 16 + 2 = 258 high, and one more row would need 274.
            EXPECT_EQ((height - 2) % itemHeight, 0) << "whole rows, none cut";
            EXPECT_LE(height, room);
            EXPECT_GT(height + itemHeight, room) << "no row left out that fits";
        } else {
            EXPECT_EQ(height, k.rows * itemHeight + 2);
        }
        // The box and list together, the same before the list opens and while it is open.
        RECT whole;
        UnionRect(&whole, &field, &list);
        EXPECT_TRUE(EqualRect(&promised, &whole));
        RECT now {};
        SendMessageW(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&now));
        EXPECT_TRUE(EqualRect(&now, &whole));
        // A list showing fewer rows than it has scrolls to the selected last item.
        COMBOBOXINFO info;
        ASSERT_TRUE(GetComboBoxInfo(combo, &info));
        RECT client, last {};
        GetClientRect(info.hwndList, &client);
        SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(k.items - 1), reinterpret_cast<LPARAM>(&last));
        // The last item has to lie wholly inside the client area, neither above its top nor cut at
        // its bottom.
        EXPECT_GE(last.top, 0);
        EXPECT_LE(last.bottom, client.bottom);
        // The bar is expected exactly when the list is lower than all its items together, so a
        // list that shows everything must have none.
        EXPECT_EQ((GetWindowLongW(info.hwndList, GWL_STYLE) & WS_VSCROLL) != 0, height < k.items * itemHeight + 2);
        SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
        DestroyWindow(combo);
    }
}

// A variable owner-drawn list is as tall as its own rows, a taller first one included, and no
// more; where the room is short it keeps the whole rows that fit.
TEST_F(ListComboTest, AVariableRowListOpensAsTallAsItsRows)
{
    constexpr int kHeader = 30, kRow = 16;
    // Item 0 is the tall header and other ids get the plain row height. Were the list sized as the
    // first row times the count, ten items would give 302 pixels and not 30 + 9 * 16 + 2 = 176.
    Log().measureById = [](UINT itemId) { return itemId == 0 ? kHeader : kRow; };
    struct RestoreMonitors {
        ~RestoreMonitors() { hl::SetMonitors({}); }
    } restore;
    // A workBottom of 0 is no real edge. It marks the case whose work area is worked out from the
    // field's position inside the loop.
    struct Case {
        LONG workBottom;
        int height;
    };
    // The field's bottom is at 100 + 10 + its height; 1080 leaves room for all ten rows.
    const Case cases[] = { { 1080, kHeader + 9 * kRow + 2 }, { 0, kHeader + 3 * kRow + 2 } };
    int id = 90;
    for (const Case& k : cases) {
        HWND combo = Make(L"ComboBox", WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS, id++, 10, 10, 150, 24);
        Add(combo, CB_ADDSTRING, { L"---", L"cu", L"i", L"rb", L"au", L"ag", L"zn", L"al", L"ni", L"sn" });
        RECT field;
        GetWindowRect(combo, &field);
        // A short work area leaves room for the header and three rows and a half below, less above:
        // the list stays below and shrinks.
        const LONG top = k.workBottom ? 0 : field.top - 20;
        // The short case leaves 30 + 48 + 2 + 8 = 88 pixels below the field. The header and three
        // rows take 80 and a fourth would need 96, so the list must stop at 80. Above the field
        // there are just 20.
        const LONG bottom = k.workBottom ? k.workBottom : field.bottom + kHeader + 3 * kRow + 2 + kRow / 2;
        hl::SetMonitors({ { RECT { 0, 0, 1920, 1080 }, RECT { 0, top, 1920, bottom } } });
        const RECT list = OpenedListRect(combo);
        ASSERT_GT(list.bottom, list.top);
        EXPECT_EQ(list.top, field.bottom) << k.workBottom;
        EXPECT_EQ(list.bottom - list.top, k.height) << k.workBottom;
        SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
        DestroyWindow(combo);
    }
}

TEST_F(ListComboTest, TheMinimumVisibleRowsTakeOnlyAPositiveCount)
{
    HWND combo = Make(L"ComboBox", CBS_DROPDOWNLIST, 70);
    EXPECT_EQ(SendMessageW(combo, CB_GETMINVISIBLE, 0, 0), 30);
    // The cast turns -3 into a huge unsigned number, so the control must read it as signed to
    // refuse it. A refusal also has to leave the old value, as the check after the loop shows.
    for (int bad : { 0, -3 }) {
        EXPECT_FALSE(SendMessageW(combo, CB_SETMINVISIBLE, static_cast<WPARAM>(bad), 0)) << bad;
    }
    EXPECT_EQ(SendMessageW(combo, CB_GETMINVISIBLE, 0, 0), 30);
    EXPECT_TRUE(SendMessageW(combo, CB_SETMINVISIBLE, 8, 0));
    EXPECT_EQ(SendMessageW(combo, CB_GETMINVISIBLE, 0, 0), 8);
}

// A replaced combo procedure, as the quote report's day chooser has: it hears the list's pick.
struct ListComboPickCommands {
    static inline WNDPROC original = nullptr;
    static inline std::vector<WPARAM> commands;
    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        // Noted before the call goes on, so that the record does not depend on what the original
        // procedure does with the command. The whole wParam is kept: control id in the low word,
        // notification code in the high word.
        if (msg == WM_COMMAND) commands.push_back(wp);
        return CallWindowProcW(original, hwnd, msg, wp, lp);
    }
};

TEST_F(ListComboTest, APickedItemReachesTheComboAsACommandFromList1000)
{
    HWND combo = Make(L"ComboBox", CBS_DROPDOWNLIST | CBS_HASSTRINGS, 81, 10, 10, 150, 200);
    Add(combo, CB_ADDSTRING, { L"5", L"10", L"20" });
    COMBOBOXINFO info;
    ASSERT_TRUE(SendMessageW(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)));
    // The list's id is what the combo box finds in the low word of the command, so code that
    // replaces its procedure can rely on 1000.
    EXPECT_EQ(GetWindowLongPtrW(info.hwndList, GWLP_ID), 1000);
    ListComboPickCommands::commands.clear();
    // Here the combo box's own procedure is replaced and not the list's, because the command goes
    // from the list to the combo box.
    ListComboPickCommands::original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(combo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListComboPickCommands::Proc)));

    ClickCentre(combo);
    RECT item {};
    SendMessageW(info.hwndList, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    ClickAt(info.hwndList, item.left + 5, (item.top + item.bottom) / 2);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    // The vector holds one entry, so a pick must send the command once. Its value is 1000 + 1 *
    // 65536 = 66536, as LBN_SELCHANGE is 1.
    EXPECT_EQ(ListComboPickCommands::commands, (std::vector<WPARAM> { MAKEWPARAM(1000, LBN_SELCHANGE) }));

    // Closed without a pick: no command.
    ListComboPickCommands::commands.clear();
    ClickCentre(combo);
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_TRUE(ListComboPickCommands::commands.empty());
    // Puts the old procedure back, so the messages of the window's destruction no longer pass
    // through the recorder and its static state.
    SetWindowLongPtrW(combo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListComboPickCommands::original));
}

}  // namespace ctltest
