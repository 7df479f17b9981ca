// The owner-drawn menu: building, placement in columns, clicks, close buttons, style-1
// toggling, closing by the hooks, and what a closed or destroyed menu leaves behind.
#include "menu/MenuShared.h"
#include "menu_fixture.h"

namespace {

using menutest::MenuTest;
namespace hl = platform::headless;

// One monitor whose work area is the whole screen.
void Screen(int width, int height)
{
    hl::SetMonitors({ { RECT { 0, 0, width, height }, RECT { 0, 0, width, height } } });
}

TEST_F(MenuTest, AppendItemFindsTheParentDepthFirst)
{
    CMenuWnd menu;
    ASSERT_TRUE(menu.AppendItem(0, L"A", 1, 0, true, 0, 24, 0, 0, 0, nullptr, nullptr));
    ASSERT_TRUE(menu.AppendItem(1, L"A1", 11, 0, true, 0, 24, 0, 0, 0, nullptr, nullptr));
    ASSERT_TRUE(menu.AppendItem(0, L"B", 2, 0, true, 0, 24, 0, 0, 0, nullptr, nullptr));
    // The same id under A1 and B: the walk reaches A's tree first.
    ASSERT_TRUE(menu.AppendItem(11, L"A1a", 7, 0, true, 0, 24, 0, 0, 0, nullptr, nullptr));
    ASSERT_TRUE(menu.AppendItem(2, L"B1", 7, 0, true, 0, 24, 0, 0, 0, nullptr, nullptr));
    ASSERT_TRUE(menu.AppendItem(7, L"deep", 70, 0, false, 0, 24, 0, 0, 0, nullptr, nullptr));
    EXPECT_FALSE(menu.AppendItem(99, L"nowhere", 5, 0, false, 0, 24, 0, 0, 0, nullptr, nullptr));

    ASSERT_EQ(menu.GetItems().size(), 2u);
    CMenuWnd* a = menu.GetItems()[0].subMenu;
    CMenuWnd* b = menu.GetItems()[1].subMenu;
    ASSERT_TRUE(a && b);
    EXPECT_EQ(menu.GetItems()[0].parentMenu, &menu);
    CMenuWnd* a1 = a->GetItems().at(0).subMenu;
    ASSERT_TRUE(a1);
    CMenuWnd* a1a = a1->GetItems().at(0).subMenu;
    ASSERT_TRUE(a1a);
    ASSERT_EQ(a1a->GetItems().size(), 1u);
    EXPECT_STREQ(a1a->GetItems()[0].text, L"deep");
    EXPECT_EQ(b->GetItems().at(0).subMenu, nullptr) << "B's item 7 got nothing";
}

TEST_F(MenuTest, TextsAreCutToTheirFieldsAndSeparatorsAreFivePixels)
{
    CMenuWnd menu;
    const std::wstring text(200, L'长');
    const std::wstring shortcut(150, L'K');
    menu.AppendItem(0, text.c_str(), 1, 0, false, 0, 24, 0, 0, 0, std::wstring(40, L'i').c_str(), shortcut.c_str());
    menu.AppendItem(0, L"", 2, 0, false, MenuItemSeparator, 30, 0, 0, 0, nullptr, nullptr);
    menu.AppendItem(0, L"", 3, 0, false, MenuItemSeparator, 0, 0, 0, 0, nullptr, nullptr);
    menu.AppendItem(0, L"高", 4, 0, false, 0, 0, 0, 0, 0, nullptr, nullptr);

    const auto& items = menu.GetItems();
    EXPECT_EQ(std::wcslen(items[0].text), 127u);
    EXPECT_EQ(std::wcslen(items[0].shortcut), 128u);
    EXPECT_EQ(std::wcslen(items[0].iconName), 31u);
    EXPECT_EQ(items[1].height, 5);
    EXPECT_EQ(items[2].height, 5);
    const SIZE measured = MeasureMenuText(L"高");
    EXPECT_EQ(items[3].height, 2 * measured.cy) << "height 0 is twice the text's";
    // Measured widths: the text's extent + 70, and with a shortcut its extent + 70 - 60 more.
    const int first = MeasureMenuText(items[0].text).cx + MeasureMenuText(items[0].shortcut).cx - 60;
    EXPECT_EQ(menu.GetMenuWidth(), first);
}

struct ColumnCase {
    const char* name;
    int items;
    int y;                  // the point, on a 1920x800 screen
    std::vector<int> perColumn;
    int top;                // the window's top
};

class MenuColumns : public MenuTest, public testing::WithParamInterface<ColumnCase> {};

TEST_P(MenuColumns, ColumnsStayWithinTheRoom)
{
    const ColumnCase& c = GetParam();
    Screen(1920, 800);
    CMenuWnd menu;
    for (int i = 1; i <= c.items; ++i) Add(menu, i);
    menu.TrackPopup(owner.GetSafeHwnd(), 100, c.y);
    hl::PumpUntilIdle();

    const int width = menu.GetMenuWidth();
    std::vector<int> perColumn;
    for (const CMenuWnd::Item& item : menu.GetItems()) {
        const size_t column = static_cast<size_t>(item.rect.left / width);
        if (perColumn.size() <= column) perColumn.resize(column + 1);
        ++perColumn[column];
        EXPECT_EQ(item.rect.right - item.rect.left, width);
    }
    EXPECT_EQ(perColumn, c.perColumn);
    const RECT r = WindowRect(menu);
    EXPECT_EQ(r.top, c.top);
    EXPECT_EQ(r.left, 99) << "to the right of the point";
    EXPECT_EQ(r.right - r.left, static_cast<int>(c.perColumn.size()) * width);
    EXPECT_EQ(r.bottom - r.top, c.perColumn[0] * 24);
}

INSTANTIATE_TEST_SUITE_P(
    Placement, MenuColumns,
    testing::Values(
        // 500 below and 300 above: 475 a column, 720 / 475 + 1 = 2 columns, 19 x 24 = 456 < 475.
        ColumnCase { "TwoColumnsDownward", 30, 300, { 19, 11 }, 300 },
        // More room above (570 against 190): it opens upward, ending at the point.
        ColumnCase { "Upward", 30, 600, { 23, 7 }, 600 - 23 * 24 },
        // 936 / 475 + 1 = 2 columns would leave the 39th item out: a third column takes it.
        ColumnCase { "EveryItemPlaced", 39, 300, { 19, 19, 1 }, 300 },
        ColumnCase { "OneColumn", 5, 300, { 5 }, 300 }),
    [](const testing::TestParamInfo<ColumnCase>& info) { return std::string(info.param.name); });

TEST_F(MenuTest, NearTheRightEdgeItOpensToTheLeft)
{
    Screen(1920, 1080);
    CMenuWnd menu;
    for (int i = 1; i <= 3; ++i) Add(menu, i);
    menu.TrackPopup(owner.GetSafeHwnd(), 1900, 200);
    hl::PumpUntilIdle();
    const RECT r = WindowRect(menu);
    EXPECT_EQ(r.right, 1901);
    EXPECT_EQ(r.left, 1901 - menu.GetMenuWidth());
    EXPECT_EQ(r.top, 200);
}

TEST_F(MenuTest, ADisabledItemIsNeitherHighlightedNorChosen)
{
    CMenuWnd menu;
    Record(menu);
    Add(menu, 1);
    Add(menu, 2, 24, MenuItemDisabled);
    Add(menu, 3, 24, MenuItemSeparator);
    menu.TrackPopup(owner.GetSafeHwnd(), 100, 100);
    hl::PumpUntilIdle();

    Move(ItemPoint(menu, 1));
    EXPECT_EQ(menu.GetHoverIndex(), -1);
    Click(ItemPoint(menu, 1));
    Click(ItemPoint(menu, 2));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(CMenuWnd::GetActiveMenu(), &menu);

    Move(ItemPoint(menu, 0));
    EXPECT_EQ(menu.GetHoverIndex(), 0);
    Move(ItemPoint(menu, 1));
    EXPECT_EQ(menu.GetHoverIndex(), 0) << "the highlight stays where it was";
}

TEST_F(MenuTest, ChoosingAnItemTellsTheOwnerAndACloseRequestClosesWithoutTheEmptyCall)
{
    CMenuWnd menu;
    Record(menu);
    Add(menu, 1);
    Add(menu, 2);
    menu.TrackPopup(owner.GetSafeHwnd(), 100, 100);
    hl::PumpUntilIdle();

    Click(ItemPoint(menu, 1));
    ASSERT_EQ(CallsOf('k').size(), 1u);
    ASSERT_EQ(CallsOf('c').size(), 1u);
    EXPECT_EQ(CallsOf('c')[0].id, 2);
    EXPECT_EQ(CallsOf('c')[0].data, 20);
    EXPECT_EQ(CallsOf('c')[0].owner, owner.GetSafeHwnd());
    EXPECT_EQ(CMenuWnd::GetActiveMenu(), &menu) << "no close request: it stays open";

    closeOnClick = true;
    calls.clear();
    Click(ItemPoint(menu, 0));
    ASSERT_EQ(CallsOf('c').size(), 1u);
    EXPECT_EQ(CallsOf('c')[0].id, 1);
    EXPECT_EQ(CMenuWnd::GetActiveMenu(), nullptr);
    EXPECT_FALSE(CMenuWnd::HooksInstalled());
    EXPECT_FALSE(::IsWindowVisible(menu.GetSafeHwnd()));
    EXPECT_TRUE(menu.GetItems().empty());
}

TEST_F(MenuTest, AClickInAnotherWindowClosesWithTheEmptyCall)
{
    CMenuWnd menu;
    Record(menu);
    Add(menu, 1);
    menu.AppendItem(0, L"子菜单", 2, 0, true, 0, 24, 0, 0, 0, nullptr, nullptr);
    menu.AppendItem(2, L"里面", 21, 0, false, 0, 24, 0, 0, 0, nullptr, nullptr);
    menu.TrackPopup(owner.GetSafeHwnd(), 100, 100);
    hl::PumpUntilIdle();
    ASSERT_TRUE(CMenuWnd::HooksInstalled());

    Click({ 700, 700 });  // the owner
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, 'c');
    EXPECT_EQ(calls[0].id, 0);
    EXPECT_EQ(calls[0].data, 0);
    EXPECT_EQ(calls[0].owner, owner.GetSafeHwnd());
    EXPECT_EQ(CMenuWnd::GetActiveMenu(), nullptr);
    EXPECT_FALSE(CMenuWnd::HooksInstalled());

    // Closed, it has no items: shown again without appending, it shows nothing.
    EXPECT_TRUE(menu.GetItems().empty());
    menu.TrackPopup(owner.GetSafeHwnd(), 100, 100);
    hl::PumpUntilIdle();
    EXPECT_FALSE(::IsWindowVisible(menu.GetSafeHwnd()));
    EXPECT_FALSE(CMenuWnd::HooksInstalled());
}

TEST_F(MenuTest, ASubMenuOpensBesideItsItemAndItsChoiceReachesTheOwner)
{
    CMenuWnd menu;
    Record(menu);
    Add(menu, 1);
    menu.AppendItem(0, L"周期", 2, 0, true, 0, 24, 0, 0, 0, nullptr, nullptr);
    menu.AppendItem(2, L"日线", 21, 5, false, 0, 24, 0, 0, 0, nullptr, nullptr);
    menu.AppendItem(2, L"周线", 22, 6, false, 0, 24, 0, 0, 0, nullptr, nullptr);
    closeOnClick = true;
    menu.TrackPopup(owner.GetSafeHwnd(), 100, 100);
    hl::PumpUntilIdle();

    CMenuWnd* sub = menu.GetItems()[1].subMenu;
    ASSERT_TRUE(sub);
    Move(ItemPoint(menu, 1));
    ASSERT_TRUE(::IsWindowVisible(sub->GetSafeHwnd()));
    const RECT parent = WindowRect(menu);
    const RECT subRect = WindowRect(*sub);
    EXPECT_EQ(subRect.left, parent.right - 1);
    EXPECT_EQ(::GetFocus(), sub->GetSafeHwnd());

    Move(ItemPoint(menu, 0));
    EXPECT_FALSE(::IsWindowVisible(sub->GetSafeHwnd())) << "leaving its item hides it";
    EXPECT_EQ(::GetFocus(), menu.GetSafeHwnd());

    Move(ItemPoint(menu, 1));
    Click(ItemPoint(*sub, 1));
    ASSERT_EQ(CallsOf('c').size(), 1u);
    EXPECT_EQ(CallsOf('c')[0].id, 22);
    EXPECT_EQ(CallsOf('c')[0].data, 6);
    EXPECT_EQ(CallsOf('c')[0].owner, owner.GetSafeHwnd());
    EXPECT_EQ(CMenuWnd::GetActiveMenu(), nullptr);
    EXPECT_TRUE(menu.GetItems().empty()) << "the sub-menu went with the items";
}

TEST_F(MenuTest, TheCloseButtonWithTheRemoveFlagRemovesTheItem)
{
    CMenuWnd menu;
    Record(menu);
    removeOnClose = true;
    for (int i = 1; i <= 3; ++i) Add(menu, i, 24, MenuItemClosable);
    menu.TrackPopup(owner.GetSafeHwnd(), 100, 100);
    hl::PumpUntilIdle();
    const int heightBefore = WindowRect(menu).bottom - WindowRect(menu).top;

    // Elsewhere on the item, it is chosen.
    Click(ItemPoint(menu, 1));
    ASSERT_EQ(CallsOf('c').size(), 1u);
    EXPECT_EQ(CallsOf('c')[0].id, 2);
    EXPECT_TRUE(CallsOf('x').empty());

    // The button is drawn while the item is highlighted.
    const RECT button = menu.GetItems()[1].closeRect;
    ASSERT_LT(button.left, button.right);
    POINT onButton { (button.left + button.right) / 2, (button.top + button.bottom) / 2 };
    ::ClientToScreen(menu.GetSafeHwnd(), &onButton);
    calls.clear();
    Click(onButton);
    ASSERT_EQ(CallsOf('x').size(), 1u);
    EXPECT_EQ(CallsOf('x')[0].id, 2);
    EXPECT_EQ(CallsOf('x')[0].data, 20);
    EXPECT_TRUE(CallsOf('c').empty()) << "the button does not choose";
    ASSERT_EQ(menu.GetItems().size(), 2u);
    EXPECT_EQ(menu.GetItems()[1].id, 3);
    EXPECT_EQ(menu.GetMenuHeight(), 48);
    EXPECT_EQ(WindowRect(menu).bottom - WindowRect(menu).top, heightBefore - 24);
    EXPECT_EQ(CMenuWnd::GetActiveMenu(), &menu);

    // Without the flag, the item stays.
    removeOnClose = false;
    Move(ItemPoint(menu, 0));
    const RECT first = menu.GetItems()[0].closeRect;
    POINT onFirst { (first.left + first.right) / 2, (first.top + first.bottom) / 2 };
    ::ClientToScreen(menu.GetSafeHwnd(), &onFirst);
    Click(onFirst);
    EXPECT_EQ(CallsOf('x').size(), 2u);
    EXPECT_EQ(menu.GetItems().size(), 2u);
}

TEST_F(MenuTest, StyleOneTogglesCheckBoxesButNotTheFixedOnes)
{
    CMenuWnd menu(1);
    Record(menu);
    Add(menu, 1, 24, 0, 0);
    Add(menu, 2, 24, 0, 1);
    Add(menu, 3, 24, 0, 2);
    Add(menu, 4, 24, 0, MenuNoCheckBox);
    menu.TrackPopup(owner.GetSafeHwnd(), 100, 100);
    hl::PumpUntilIdle();

    for (size_t i = 0; i < 4; ++i) Click(ItemPoint(menu, i));
    const auto& items = menu.GetItems();
    EXPECT_EQ(items[0].checkState, 1);
    EXPECT_EQ(items[1].checkState, 0);
    EXPECT_EQ(items[2].checkState, 2);
    EXPECT_EQ(items[3].checkState, MenuNoCheckBox);
    const auto chosen = CallsOf('c');
    ASSERT_EQ(chosen.size(), 4u) << "each click posts its choice";
    EXPECT_EQ(chosen[0].id, 1);
    EXPECT_EQ(chosen[2].id, 3);
    EXPECT_EQ(CMenuWnd::GetActiveMenu(), &menu);
}

TEST_F(MenuTest, TheCloseMessageClosesWithoutTheEmptyCall)
{
    CMenuWnd menu;
    Record(menu);
    Add(menu, 1);
    menu.TrackPopup(owner.GetSafeHwnd(), 100, 100);
    hl::PumpUntilIdle();
    EXPECT_EQ(::SendMessageW(menu.GetSafeHwnd(), WM_MENUWND_CLOSE, 0, 0), 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(CMenuWnd::GetActiveMenu(), nullptr);
    EXPECT_FALSE(CMenuWnd::HooksInstalled());
    EXPECT_TRUE(menu.GetItems().empty());
}

TEST_F(MenuTest, AStaleCloseButtonMessageTouchesNothing)
{
    CMenuWnd menu;
    Record(menu);
    removeOnClose = true;
    Add(menu, 1, 24, MenuItemClosable);
    menu.AppendItem(0, L"子菜单", 2, 0, true, 0, 24, 0, 0, 0, nullptr, nullptr);
    menu.AppendItem(2, L"里面", 21, 0, false, MenuItemClosable, 24, 0, 0, 0, nullptr, nullptr);
    menu.TrackPopup(owner.GetSafeHwnd(), 100, 100);
    hl::PumpUntilIdle();
    const HWND hwnd = menu.GetSafeHwnd();
    CMenuWnd* sub = menu.GetItems()[1].subMenu;

    ::SendMessageW(hwnd, WM_MENUWND_CLOSEBUTTON, reinterpret_cast<WPARAM>(&menu), 7);  // no such item
    CMenuWnd stranger;
    Add(stranger, 5);
    ::SendMessageW(hwnd, WM_MENUWND_CLOSEBUTTON, reinterpret_cast<WPARAM>(&stranger), 0);  // not of this tree
    EXPECT_TRUE(calls.empty());

    ::SendMessageW(hwnd, WM_MENUWND_CLOSEBUTTON, reinterpret_cast<WPARAM>(sub), 0);
    EXPECT_EQ(CallsOf('x').size(), 1u);
    EXPECT_TRUE(sub->GetItems().empty()) << "a sub-menu's item is removed too";

    ::SendMessageW(hwnd, WM_MENUWND_CLOSE, 0, 0);
    // The sub-menu was released with the tree; a message naming it is dropped.
    ::SendMessageW(hwnd, WM_MENUWND_CLOSEBUTTON, reinterpret_cast<WPARAM>(sub), 0);
    EXPECT_EQ(CallsOf('x').size(), 1u);
}

TEST_F(MenuTest, KeysReachNoWindowWhileAMenuIsShown)
{
    CMenuWnd menu;
    Record(menu);
    Add(menu, 1);
    menu.TrackPopup(owner.GetSafeHwnd(), 100, 100);
    hl::PumpUntilIdle();
    {
        hl::MessageRecorder recorder;
        hl::PressKey('A');
        hl::PressKey(VK_ESCAPE);
        hl::PressKey(VK_RETURN);
        hl::PumpUntilIdle();
        for (const hl::SpyRecord& r : recorder.Records())
            EXPECT_FALSE(r.message >= WM_KEYFIRST && r.message <= WM_KEYLAST) << hl::MessageName(r.message);
    }
    EXPECT_EQ(CMenuWnd::GetActiveMenu(), &menu) << "keys never close the menu";
    EXPECT_TRUE(calls.empty());

    CMenuWnd::CloseActiveMenu();
    hl::MessageRecorder recorder;
    hl::PressKey('A');
    hl::PumpUntilIdle();
    EXPECT_FALSE(recorder.MessagesFor({ owner.GetSafeHwnd() }).empty()) << "closed, keys flow again";
}

TEST_F(MenuTest, AWindowThatCannotBeMadeInstallsNoHook)
{
    CMenuWnd menu;
    Record(menu);
    Add(menu, 1);
    CWnd gone;
    ASSERT_TRUE(gone.CreateEx(0, AfxDefaultWndClass(), L"gone", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, HWND(), HMENU()));
    const HWND stale = gone.GetSafeHwnd();
    gone.DestroyWindow();
    menu.TrackPopup(stale, 100, 100);
    hl::PumpUntilIdle();
    EXPECT_EQ(menu.GetSafeHwnd(), HWND());
    EXPECT_FALSE(CMenuWnd::HooksInstalled());
    EXPECT_EQ(CMenuWnd::GetActiveMenu(), nullptr);
}

TEST_F(MenuTest, DestroyingAnOpenMenuClosesItFirst)
{
    auto* menu = new CMenuWnd;
    Record(*menu);
    Add(*menu, 1);
    menu->AppendItem(0, L"子菜单", 2, 0, true, 0, 24, 0, 0, 0, nullptr, nullptr);
    menu->AppendItem(2, L"里面", 21, 0, false, 0, 24, 0, 0, 0, nullptr, nullptr);
    menu->TrackPopup(owner.GetSafeHwnd(), 100, 100);
    hl::PumpUntilIdle();
    Move(ItemPoint(*menu, 1));
    const HWND hwnd = menu->GetSafeHwnd();
    delete menu;
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(CMenuWnd::GetActiveMenu(), nullptr);
    EXPECT_FALSE(CMenuWnd::HooksInstalled());
    // The next click and key find no freed menu.
    Click({ 700, 700 });
    hl::PressKey('A');
    hl::PumpUntilIdle();
    EXPECT_TRUE(calls.empty()) << "no callback";
}

TEST_F(MenuTest, TheOwnerGoingClosesTheMenuWithoutTheEmptyCall)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxDefaultWndClass(), L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 200,
                              HWND(), HMENU()));
    CMenuWnd menu;
    Record(menu);
    Add(menu, 1);
    menu.TrackPopup(host.GetSafeHwnd(), 100, 100);
    hl::PumpUntilIdle();
    host.DestroyWindow();  // takes its owned pop-ups along
    hl::PumpUntilIdle();
    EXPECT_EQ(menu.GetSafeHwnd(), HWND());
    EXPECT_EQ(CMenuWnd::GetActiveMenu(), nullptr);
    EXPECT_FALSE(CMenuWnd::HooksInstalled());
    Click({ 700, 700 });
    EXPECT_TRUE(calls.empty());
}

TEST_F(MenuTest, AWindowOutsideTheMapGetsOneAndNothingElse)
{
    CMenuWnd menu;
    Add(menu, 1);
    ASSERT_TRUE(menu.Prepare(owner.GetSafeHwnd()));
    // The proc of a menu window, called for a window it never subclassed.
    const auto proc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(menu.GetSafeHwnd(), GWLP_WNDPROC));
    EXPECT_EQ(::CallWindowProcW(proc, owner.GetSafeHwnd(), WM_MENUWND_CLOSE, 0, 0), 1);
    EXPECT_TRUE(::IsWindow(owner.GetSafeHwnd()));
}

}  // namespace

namespace {

using menutest::MenuTest;
namespace hl = platform::headless;

TEST_F(MenuTest, ASecondMenuReportsTheHooksLeftByTheFirstWhichCloses)
{
    CMenuWnd first;
    CMenuWnd second;
    Record(first);
    Add(first, 1);
    Add(second, 2);
    first.TrackPopup(owner.GetSafeHwnd(), 100, 100);
    hl::PumpUntilIdle();
    testing::internal::CaptureStderr();
    second.TrackPopup(owner.GetSafeHwnd(), 300, 100);
    hl::PumpUntilIdle();
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("m_hAppMouseHook error"), std::string::npos);
    // The message box takes the focus from the first menu, whose hooks close it.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].id, 0);
    EXPECT_TRUE(first.GetItems().empty());
    EXPECT_EQ(CMenuWnd::GetActiveMenu(), &second);
    ASSERT_TRUE(CMenuWnd::HooksInstalled());
    CMenuWnd::CloseActiveMenu();
    EXPECT_FALSE(CMenuWnd::HooksInstalled()) << "one set of hooks, all removed";
}

}  // namespace

namespace {

using menutest::MenuTest;
namespace hl = platform::headless;

TEST_F(MenuTest, AFocusChangeOutsideTheMenuClosesIt)
{
    CWnd field;
    ASSERT_TRUE(field.CreateEx(0, AfxDefaultWndClass(), L"field", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20,
                               owner.GetSafeHwnd(), HMENU()));
    CMenuWnd menu;
    Record(menu);
    Add(menu, 1);
    menu.TrackPopup(owner.GetSafeHwnd(), 100, 100);
    hl::PumpUntilIdle();

    // With the cursor over the menu the focus may go elsewhere.
    Move(ItemPoint(menu, 0));
    ::SetFocus(field.GetSafeHwnd());
    hl::PumpUntilIdle();
    EXPECT_EQ(CMenuWnd::GetActiveMenu(), &menu);

    Move({ 900, 900 });
    ::SetFocus(menu.GetSafeHwnd());
    ::SetFocus(field.GetSafeHwnd());
    hl::PumpUntilIdle();
    EXPECT_EQ(CMenuWnd::GetActiveMenu(), nullptr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].id, 0);
    EXPECT_EQ(calls[0].owner, owner.GetSafeHwnd());
}

TEST_F(MenuTest, AWindowItemHostsItsChildWindowUntilTheMenuCloses)
{
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, AfxDefaultWndClass(), L"child", WS_CHILD, 0, 0, 10, 10, owner.GetSafeHwnd(), HMENU()));
    CMenuWnd menu;
    Add(menu, 1);
    Add(menu, 2, 40, MenuItemWindow);
    menu.SetItemWindow(1, &child);
    menu.TrackPopup(owner.GetSafeHwnd(), 100, 100);
    hl::PumpUntilIdle();

    EXPECT_EQ(::GetParent(child.GetSafeHwnd()), menu.GetSafeHwnd());
    EXPECT_TRUE(::IsWindowVisible(child.GetSafeHwnd()));
    RECT r;
    ::GetWindowRect(child.GetSafeHwnd(), &r);
    POINT origin { 0, 0 };
    ::ClientToScreen(menu.GetSafeHwnd(), &origin);
    EXPECT_EQ(r.left - origin.x, 2);
    EXPECT_EQ(r.top - origin.y, 24);
    EXPECT_EQ(r.right - r.left, menu.GetMenuWidth() - 6);
    EXPECT_EQ(r.bottom - r.top, 39);

    CMenuWnd::CloseActiveMenu();
    EXPECT_TRUE(::IsWindow(child.GetSafeHwnd())) << "borrowed, never destroyed";
    EXPECT_FALSE(::IsWindowVisible(child.GetSafeHwnd()));
    EXPECT_NE(::GetParent(child.GetSafeHwnd()), menu.GetSafeHwnd());
    child.DestroyWindow();
}

}  // namespace
