// The framework's control wrappers and CMenu, on a framework parent window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/afxwin.h"
#include "platform/clock.h"
#include "platform/headless.h"

namespace hl = platform::headless;

namespace {

// Exercises the control wrappers, owner drawing, popup menus and menu and dialog templates against
// live windows. The owner-drawn subclasses and the parent window append what they are given to
// public vectors, which the tests compare afterwards. Painting and mouse input take effect when
// the queue is pumped, so those records are read after a pump. Menu tracking runs a loop of its
// own instead, so its key presses come from timers set beforehand.
class COwnerButton : public CButton {
public:
    std::vector<UINT> states;
    void DrawItem(LPDRAWITEMSTRUCT dis) override { states.push_back(dis->itemState); }
};

// Gives each item its own height from its index: item 0 measures 10 and item 1 measures 15.
class COwnerList : public CListBox {
public:
    std::vector<UINT> measured;
    std::vector<UINT> drawn;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override
    {
        measured.push_back(mis->itemID);
        mis->itemHeight = 10 + mis->itemID * 5;
    }
    void DrawItem(LPDRAWITEMSTRUCT dis) override { drawn.push_back(dis->itemID); }
};

// Both overrides are called for MF_OWNERDRAW items only, so a plain string item in the same menu
// leaves no record. The width and height set here are what the menu uses to size the item.
class COwnerMenu : public CMenu {
public:
    std::vector<UINT> measured;
    std::vector<std::pair<UINT, UINT>> drawn;  // item, state
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override
    {
        measured.push_back(mis->itemID);
        mis->itemWidth = 60;
        mis->itemHeight = 24;
    }
    void DrawItem(LPDRAWITEMSTRUCT dis) override { drawn.push_back({ dis->itemID, dis->itemState }); }
};

class CParentWnd : public CWnd {
public:
    std::vector<int> clicks;
    std::vector<std::pair<HMENU, UINT>> popups;

protected:
    afx_msg void OnClicked(UINT id) { clicks.push_back(static_cast<int>(id)); }
    // Runs each time a popup is about to open. Item 101 is looked up by command, as MF_GRAYED
    // carries no MF_BYPOSITION flag, and a menu without that item is left unchanged.
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
    {
        if (!bSysMenu) popups.push_back({ pPopupMenu->GetSafeHmenu(), nIndex });
        // The owner updates the items before they show.
        pPopupMenu->EnableMenuItem(101, MF_GRAYED);
    }
    DECLARE_MESSAGE_MAP()
};

// Both ends of the id range count, so a button with id 10 or 20 reaches OnClicked, while the
// owner-drawn list with id 30 lies outside it.
BEGIN_MESSAGE_MAP(CParentWnd, CWnd)
    ON_CONTROL_RANGE(BN_CLICKED, 10, 20, OnClicked)
    ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

class AfxControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::IsVirtualClock()) platform::UseVirtualClock(true, 1'000'000);
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), L"parent", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300,
                                      HWND(), HMENU()));
        m_parent.SetActiveWindow();
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        hl::PumpUntilIdle();
        CWnd::DeleteTempMap();
        CMenu::DeleteTempMap();
    }
    CParentWnd m_parent;
};

}  // namespace

TEST_F(AfxControlsTest, WrappersCreateTheirControlsAndSendTheirMessages)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(0, 0, 100, 20), &m_parent, 11));
    edit.SetWindowText(L"600000");
    // Selects the characters at positions 2 and 3; position 4 is the end and is not included, so
    // the replacement gives 60xx00. TRUE in ReplaceSel makes the change undoable.
    edit.SetSel(2, 4);
    int start = 0, end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 4);
    edit.ReplaceSel(L"xx", TRUE);
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ(text.GetString(), L"60xx00");
    EXPECT_TRUE(edit.CanUndo());
    edit.Undo();
    edit.GetWindowText(text);
    EXPECT_STREQ(text.GetString(), L"600000");
    edit.SetLimitText(8);
    EXPECT_EQ(edit.GetLimitText(), 8u);

    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 30, 100, 130), &m_parent, 12));
    EXPECT_EQ(combo.AddString(L"限价"), 0);
    EXPECT_EQ(combo.AddString(L"市价"), 1);
    combo.SetItemData(1, 77);
    EXPECT_EQ(combo.SetCurSel(1), 1);
    CString item;
    combo.GetLBText(combo.GetCurSel(), item);
    EXPECT_STREQ(item.GetString(), L"市价");
    EXPECT_EQ(combo.GetItemData(1), 77u);
    EXPECT_EQ(combo.FindStringExact(-1, L"限价"), 0);
    COMBOBOXINFO info;
    EXPECT_TRUE(combo.GetComboBoxInfo(&info));
    EXPECT_EQ(info.hwndCombo, combo.GetSafeHwnd());
    // Index 9 is out of range with two entries; item still holds the earlier text, so this checks
    // that a failed read empties it.
    combo.GetLBText(9, item);
    EXPECT_TRUE(item.IsEmpty());

    CListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_NOTIFY, CRect(110, 0, 210, 100), &m_parent, 13));
    list.AddString(L"a");
    list.AddString(L"b");
    list.SetCurSel(1);
    CString entry;
    list.GetText(list.GetCurSel(), entry);
    EXPECT_STREQ(entry.GetString(), L"b");
    EXPECT_EQ(list.GetCount(), 2);

    CButton check;
    ASSERT_TRUE(check.Create(L"确认", WS_VISIBLE | BS_AUTOCHECKBOX, CRect(220, 0, 300, 20), &m_parent, 14));
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
    EXPECT_EQ(check.GetButtonStyle() & BS_TYPEMASK, BS_AUTOCHECKBOX);

    CStatic icon;
    ASSERT_TRUE(icon.Create(L"", WS_VISIBLE | SS_ICON, CRect(220, 30, 252, 62), &m_parent));
    HICON information = ::LoadIconW(HINSTANCE(), IDI_INFORMATION);
    icon.SetIcon(information);
    EXPECT_EQ(icon.GetIcon(), information);

    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE | SBS_HORZ, CRect(0, 150, 200, 166), &m_parent, 15));
    SCROLLINFO si;
    // The last reachable position is nMax - nPage + 1, here 99 - 10 + 1 = 90, so the requested 95
    // is cut to 90.
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 10;
    si.nPos = 95;
    bar.SetScrollInfo(&si);
    EXPECT_EQ(bar.GetScrollLimit(), 90);
    EXPECT_EQ(bar.GetScrollPos(), 90);

    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_VISIBLE | UDS_SETBUDDYINT, CRect(100, 0, 116, 20), &m_parent, 16));
    spin.SetBuddy(&edit);
    // The very object passed in comes back, because edit is attached to its handle permanently; a
    // temporary wrapper would have another address.
    EXPECT_EQ(spin.GetBuddy(), &edit);
    spin.SetRange32(-5, 500);
    int low = 0, high = 0;
    spin.GetRange32(low, high);
    EXPECT_EQ(low, -5);
    EXPECT_EQ(high, 500);
    spin.SetPos32(42);
    EXPECT_EQ(spin.GetPos32(), 42);

    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_VISIBLE, CRect(0, 180, 200, 196), &m_parent, 17));
    progress.SetRange32(0, 50);
    progress.SetStep(20);
    // Two steps of 20 reach 40. A third would reach 60, which is 10 past the limit of 50, and the
    // bar ends up at 10.
    progress.StepIt();
    progress.StepIt();
    EXPECT_EQ(progress.GetPos(), 40);
    progress.StepIt();  // past the end it wraps to the start
    EXPECT_EQ(progress.GetPos(), 10);
    progress.GetRange(low, high);
    EXPECT_EQ(high, 50);
}

TEST_F(AfxControlsTest, AStaticKeepsTheFontItsObjectSetsWhileBeingAttached)
{
    // PreSubclassWindow runs inside Create, once the handle is attached but before creation has
    // finished. The font sent there has to survive the rest of creation, so a default font must
    // not overwrite it. The font is a member because the control refers to it by handle without
    // owning it.
    struct FontedStatic : CStatic {
        void PreSubclassWindow() override
        {
            LOGFONTW description {};
            description.lfHeight = -21;
            font.CreateFontIndirect(&description);
            SendMessage(WM_SETFONT, static_cast<WPARAM>(font.GetSafeHandle().value), FALSE);
        }
        CFont font;
    } label;
    ASSERT_TRUE(label.Create(L"x", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), &m_parent, 12));
    EXPECT_EQ(static_cast<std::uint32_t>(label.SendMessage(WM_GETFONT)), label.font.GetSafeHandle().value);
}

TEST_F(AfxControlsTest, AButtonKeepsTheFontItsObjectSetsWhileBeingAttached)
{
    struct FontedButton : CButton {
        void PreSubclassWindow() override
        {
            LOGFONTW description {};
            description.lfHeight = -17;
            font.CreateFontIndirect(&description);
            SendMessage(WM_SETFONT, static_cast<WPARAM>(font.GetSafeHandle().value), FALSE);
        }
        CFont font;
    } button;
    ASSERT_TRUE(button.Create(L"x", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), &m_parent, 13));
    EXPECT_EQ(static_cast<std::uint32_t>(button.SendMessage(WM_GETFONT)), button.font.GetSafeHandle().value);
}

TEST_F(AfxControlsTest, OwnerDrawnControlsDrawThroughTheirOwnObjects)
{
    COwnerButton button;
    ASSERT_TRUE(button.Create(L"下单", WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 90, 40), &m_parent, 10));
    COwnerList list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, CRect(100, 10, 200, 200), &m_parent, 30));
    list.AddString(L"a");
    list.AddString(L"b");
    hl::PumpUntilIdle();
    EXPECT_FALSE(button.states.empty());
    CRect r;
    button.GetWindowRect(&r);
    // The button is held down across a pump so that it repaints as selected; the release then
    // repaints it as normal and sends the one click recorded by the parent.
    hl::MouseDown(r.CenterPoint().x, r.CenterPoint().y);
    hl::PumpUntilIdle();
    EXPECT_TRUE(button.states.back() & ODS_SELECTED);
    hl::MouseUp(r.CenterPoint().x, r.CenterPoint().y);
    hl::PumpUntilIdle();
    EXPECT_FALSE(button.states.back() & ODS_SELECTED);
    EXPECT_EQ(m_parent.clicks, (std::vector<int> { 10 }));
    EXPECT_EQ(list.measured, (std::vector<UINT> { 0, 1 }));
    EXPECT_EQ(list.GetItemHeight(1), 15);
    EXPECT_FALSE(list.drawn.empty());
}

TEST_F(AfxControlsTest, MenuObjectsTrackAndDrawTheirOwnerDrawnItems)
{
    COwnerMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 101, L"买入");
    menu.AppendMenu(MF_OWNERDRAW, 102, reinterpret_cast<LPCWSTR>(&menu));
    CMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.AppendMenu(MF_STRING, 201, L"限价");
    sub.AppendMenu(MF_STRING, 202, L"市价");
    // Detach hands the handle over to the parent menu, which destroys its submenus with itself;
    // without it sub's destructor would destroy the same menu.
    menu.AppendMenu(MF_POPUP, static_cast<UINT_PTR>(sub.Detach().value), L"类型");
    EXPECT_EQ(menu.GetSubMenu(2)->GetMenuItemCount(), 2u);
    EXPECT_TRUE(menu.GetSubMenu(2)->CheckMenuRadioItem(201, 202, 202, MF_BYCOMMAND));
    EXPECT_EQ(menu.GetMenuState(202, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    CString name;
    menu.GetMenuString(2, name, MF_BYPOSITION);
    EXPECT_STREQ(name.GetString(), L"类型");

    // TrackPopupMenu returns only when the menu closes, so the keys must come from a timer that
    // fires in its loop. Two Down presses pass 101 and highlight 102, and a second timer leaves
    // time for painting before Enter. Timers repeat, so each callback kills its own first.
    SetTimer(HWND(), 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(HWND(), id);
        hl::PressKey(VK_DOWN);
        hl::PressKey(VK_DOWN);
        // Enter once the menu has painted the highlight.
        SetTimer(HWND(), 0, 10, [](HWND, UINT, UINT_PTR next, DWORD) {
            KillTimer(HWND(), next);
            hl::PressKey(VK_RETURN);
        });
        hl::AdvanceClock(20);
    });
    // Moves the virtual clock past the 10 ms delay, so the timer is already due when the menu
    // starts its loop.
    hl::AdvanceClock(20);
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 150, 150, &m_parent), 102);
    EXPECT_EQ(m_parent.popups, (std::vector<std::pair<HMENU, UINT>> { { menu.GetSafeHmenu(), 0 } }));
    EXPECT_EQ(menu.GetMenuState(101, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(menu.measured, (std::vector<UINT> { 102 }));
    ASSERT_FALSE(menu.drawn.empty());
    EXPECT_TRUE(menu.drawn.back().second & ODS_SELECTED);
    HMENU handle = menu.GetSafeHmenu();
    menu.DestroyMenu();
    EXPECT_FALSE(::IsMenu(handle));
}

TEST_F(AfxControlsTest, MenuResourcesLoadFromTheirModule)
{
    platform::MenuTemplate popup;
    popup.Item(32772, L"退出  ESC").Separator().Item(32774, L"复制").Item(32776, L"另存为", MF_GRAYED);
    platform::MenuTemplate resource;
    resource.Popup(L"RichEdit", popup);
    AfxGetStaticResources().Add(AfxResourceKind::Menu, MAKEINTRESOURCEW(16000), resource);

    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(16000));
    EXPECT_FALSE(menu.LoadMenu(16000));  // already holds one
    CMenu* sub = menu.GetSubMenu(0);
    ASSERT_TRUE(sub);
    std::vector<UINT> ids;
    for (UINT i = 0; i < sub->GetMenuItemCount(); ++i) ids.push_back(sub->GetMenuItemID(static_cast<int>(i)));
    // The separator takes a position of its own and reports id 0, which is why the second id is 0.
    EXPECT_EQ(ids, (std::vector<UINT> { 32772, 0, 32774, 32776 }));
    EXPECT_EQ(sub->GetMenuState(32776, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    CString text;
    menu.GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_STREQ(text.GetString(), L"RichEdit");

    // A menu loaded by the plain call has no CMenu object to free it, so the test destroys it
    // itself.
    HMENU loaded = ::LoadMenuW(HINSTANCE(), MAKEINTRESOURCEW(16000));
    ASSERT_TRUE(loaded);
    EXPECT_NE(loaded, menu.GetSafeHmenu());  // each load is a new menu
    ::DestroyMenu(loaded);
    EXPECT_FALSE(::LoadMenuW(HINSTANCE(), MAKEINTRESOURCEW(16001)));
    CMenu missing;
    EXPECT_FALSE(missing.LoadMenu(16001));
}

TEST_F(AfxControlsTest, ModelessDialogOnTheDesktopHasNoOwner)
{
    // The loading window: a caption-less pop-up with a centred text and a hidden progress bar.
    platform::DialogTemplate t(130, 224, 44, WS_POPUP | WS_VISIBLE | DS_CENTER);
    t.Font(L"宋体", 11);
    t.Control(1015, L"Static", L"软件正在启动，请稍候...", WS_VISIBLE | SS_CENTER, 11, 16, 202, 8);
    // The style 0 lacks WS_VISIBLE, so this control stays hidden even when the dialog is shown.
    t.Control(1014, PROGRESS_CLASSW, L"", 0, 9, 27, 202, 8);
    t.Control(-1, L"Static", L"", WS_VISIBLE | SS_BLACKFRAME, 0, 0, 224, 44);
    AfxGetStaticResources().Add(AfxResourceKind::Dialog, MAKEINTRESOURCEW(130), t);
    CDialogEx loading;
    // Naming the desktop as parent must leave the popup without an owner, so GetWindow gives null
    // below.
    ASSERT_TRUE(loading.Create(130, CWnd::GetDesktopWindow()));
    EXPECT_FALSE(::GetWindow(loading.GetSafeHwnd(), GW_OWNER));
    EXPECT_TRUE(loading.IsWindowVisible());
    EXPECT_FALSE(loading.GetDlgItem(1014)->IsWindowVisible());
    loading.DestroyWindow();
}
