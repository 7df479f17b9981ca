// The arrow keys' walk through a panel's focus table (wrapping, skipping what may not take the
// focus, list controls moving their selection first, editable and open combo boxes), the focus
// test, and moving groups of controls.
#include <gtest/gtest.h>

#include <vector>

#include "../dialogs/dialog_fixture.h"
#include "controls/VKUIFunctions.h"
#include "platform/afx/afxwnd.h"
#include "platform/commctrl_listview.h"
#include "platform/winuser_controls.h"

namespace {

// A panel with controls made by class, each a permanent window object of its own.
class Panel : public testing::Test {
protected:
    Panel() { EXPECT_TRUE(panel.CreateEx(0, AfxDefaultWndClass(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, HWND(), HMENU())); }
    ~Panel() override { panel.DestroyWindow(); }

    CWnd* Add(const wchar_t* className, int id, DWORD style = 0, const wchar_t* text = L"")
    {
        auto& control = controls.emplace_back(std::make_unique<CWnd>());
        EXPECT_TRUE(control->CreateEx(0, className, text, WS_CHILD | WS_VISIBLE | style, 10, 10 + 20 * id % 200, 80, 18,
                                      panel, HMENU(static_cast<std::uint32_t>(id))));
        return control.get();
    }
    CWnd* List(int id, int items)
    {
        CWnd* list = Add(WC_LISTVIEWW, id, LVS_REPORT);
        for (int i = 0; i < items; ++i) {
            LVITEMW item {};
            item.mask = LVIF_TEXT;
            item.iItem = i;
            wchar_t text[] = L"行";
            item.pszText = text;
            list->SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
        return list;
    }
    static int Focused() { return ::GetDlgCtrlID(::GetFocus()); }

    CWnd panel;
    std::vector<std::unique_ptr<CWnd>> controls;
};

}  // namespace

TEST_F(Panel, BadTablesAndNoFocusAnswerMinusOneOrTwo)
{
    CWnd* edit = Add(L"Edit", 11);
    VKUIFocusEntry table[] = { { edit, 1 } };
    ::SetFocus(HWND());
    EXPECT_EQ(VKUI_KeyUpOrDown(table, 1, 1, 1), -2) << "no focus";
    edit->SetFocus();
    EXPECT_EQ(VKUI_KeyUpOrDown(nullptr, 1, 1, 1), -1);
    EXPECT_EQ(VKUI_KeyUpOrDown(table, 1, 0, 1), -1) << "not active";
    EXPECT_EQ(VKUI_KeyUpOrDown(table, 0, 1, 1), -1);
    CWnd* other = Add(L"Edit", 12);
    other->SetFocus();
    EXPECT_EQ(VKUI_KeyUpOrDown(table, 1, 1, 1), -1) << "the focus is in no entry";
}

TEST_F(Panel, TheWalkWrapsAndSkipsWhatMayNotTakeTheFocus)
{
    CWnd* readOnly = Add(L"Edit", 21, ES_READONLY);
    CWnd* never = Add(L"Button", 22);
    CWnd* first = Add(L"Edit", 23, 0, L"12.5");
    CWnd* disabled = Add(L"Edit", 24);
    disabled->EnableWindow(FALSE);
    CWnd* hidden = Add(L"Edit", 25);
    hidden->ShowWindow(SW_HIDE);
    CWnd* last = Add(L"Button", 26);
    CWnd gone;
    VKUIFocusEntry table[] = { { readOnly, 1 }, { never, 5 }, { nullptr, 1 }, { &gone, 4 }, { first, 1 },
                               { disabled, 1 }, { hidden, 4 },  { last, 6 },   { first, 9 } };
    const int count = static_cast<int>(std::size(table));

    last->SetFocus();
    EXPECT_EQ(VKUI_KeyUpOrDown(table, count, 1, 1), 26) << "answers the identifier it came from";
    EXPECT_EQ(Focused(), 23) << "forward from the last wraps to the first eligible";
    DWORD start = 1, end = 0;
    first->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u) << "an edit gets its whole text selected";

    EXPECT_EQ(VKUI_KeyUpOrDown(table, count, 1, 0), 23);
    EXPECT_EQ(Focused(), 26) << "backward from the first wraps to the last";
    EXPECT_EQ(VKUI_KeyUpOrDown(table, count, 1, 1), 26);
    EXPECT_EQ(VKUI_KeyUpOrDown(table, count, 1, 1), 23);
    EXPECT_EQ(Focused(), 26);
}

TEST_F(Panel, OnlyTheCurrentEntryEligibleAnswersMinusTwoAndKeepsTheFocus)
{
    CWnd* only = Add(L"Edit", 31);
    CWnd* disabled = Add(L"Edit", 32);
    disabled->EnableWindow(FALSE);
    VKUIFocusEntry table[] = { { disabled, 1 }, { only, 1 } };
    only->SetFocus();
    for (int direction : { 0, 1, 2 }) {
        EXPECT_EQ(VKUI_KeyUpOrDown(table, 2, 1, direction), -2) << direction;
        EXPECT_EQ(Focused(), 31);
    }
    VKUIFocusEntry single[] = { { only, 1 } };
    EXPECT_EQ(VKUI_KeyUpOrDown(single, 1, 1, 1), -2);
}

TEST_F(Panel, AListControlMovesItsSelectionBeforeTheFocusMoves)
{
    CWnd* before = Add(L"Edit", 41);
    CWnd* list = List(42, 3);
    CWnd* after = Add(L"Edit", 43);
    VKUIFocusEntry table[] = { { before, 1 }, { list, 7 }, { after, 1 } };
    const auto select = [&](int item) {
        LVITEMW state {};
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        list->SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&state));
        list->SendMessage(LVM_SETSELECTIONMARK, 0, item);
    };
    const auto mark = [&] { return static_cast<int>(list->SendMessage(LVM_GETSELECTIONMARK, 0, 0)); };

    list->SetFocus();
    select(1);
    EXPECT_EQ(VKUI_KeyUpOrDown(table, 3, 1, 0), 42) << "up on a middle item";
    EXPECT_EQ(Focused(), 42);
    EXPECT_EQ(mark(), 0);
    EXPECT_TRUE(list->SendMessage(LVM_GETITEMSTATE, 0, LVIS_SELECTED) & LVIS_SELECTED);

    select(2);
    EXPECT_EQ(VKUI_KeyUpOrDown(table, 3, 1, 1), 42) << "down on the last item";
    EXPECT_EQ(Focused(), 43);
    EXPECT_EQ(mark(), 2);

    list->SetFocus();
    list->SendMessage(LVM_SETSELECTIONMARK, 0, -1);
    EXPECT_EQ(VKUI_KeyUpOrDown(table, 3, 1, 1), 42);
    EXPECT_EQ(Focused(), 43) << "without a selection the focus moves on";
}

TEST_F(Panel, ComboBoxesEditableByTheirInnerEditAndOpenOnesLeftAlone)
{
    CWnd* edit = Add(L"Edit", 51);
    CWnd* editable = Add(L"ComboBox", 52, CBS_DROPDOWN);
    CWnd* dropDown = Add(L"ComboBox", 53, CBS_DROPDOWNLIST);
    dropDown->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"甲"));
    VKUIFocusEntry table[] = { { edit, 1 }, { editable, 2 }, { dropDown, 3 } };

    const HWND inner = ::GetDlgItem(*editable, 1001);
    ASSERT_TRUE(::IsWindow(inner));
    ::SetFocus(inner);
    EXPECT_EQ(VKUI_KeyUpOrDown(table, 3, 1, 1), 1001);
    EXPECT_EQ(Focused(), 53) << "the inner edit's combo box is the current entry";

    dropDown->SendMessage(CB_SHOWDROPDOWN, TRUE, 0);
    ASSERT_TRUE(dropDown->SendMessage(CB_GETDROPPEDSTATE, 0, 0));
    ::SetFocus(*dropDown);
    EXPECT_EQ(VKUI_KeyUpOrDown(table, 3, 1, 1), 0) << "the open list takes the arrow";
    EXPECT_EQ(Focused(), 53);
    dropDown->SendMessage(CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(Panel, TheFocusIsInAWindowWhenItOrAnAncestorIsTheWindow)
{
    CWnd* edit = Add(L"Edit", 61);
    CWnd* sibling = Add(L"Edit", 62);
    edit->SetFocus();
    EXPECT_EQ(VKUI_IsFocusInWnd(nullptr, *edit), 1);
    EXPECT_EQ(VKUI_IsFocusInWnd(nullptr, panel), 1);
    EXPECT_EQ(VKUI_IsFocusInWnd(nullptr, *sibling), 0);
    EXPECT_EQ(VKUI_IsFocusInWnd(nullptr, HWND()), 0);
    ::SetFocus(HWND());
    EXPECT_EQ(VKUI_IsFocusInWnd(nullptr, panel), 0);
}

TEST_F(Panel, ControlsMoveByTheAxisOnly)
{
    CWnd* a = Add(L"Edit", 71);
    CWnd* b = Add(L"Edit", 72);
    a->MoveWindow(10, 20, 80, 18);
    b->MoveWindow(100, 40, 60, 18);
    CWnd* group[] = { a, nullptr, b };
    const auto rect = [&](CWnd* w) {
        RECT r {};
        ::GetWindowRect(*w, &r);
        ::MapWindowPoints(HWND(), panel, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };

    EXPECT_EQ(VKUI_CtrlsMove(group, 3, 5, 0), 0);
    EXPECT_EQ(rect(a), (RECT { 10, 25, 90, 43 }));
    EXPECT_EQ(rect(b), (RECT { 100, 45, 160, 63 }));
    EXPECT_EQ(VKUI_CtrlsMove(group, 3, -7, 1), 0);
    EXPECT_EQ(rect(a), (RECT { 3, 25, 83, 43 }));
    EXPECT_EQ(VKUI_CtrlsMove(group, 3, 50, 2), 0) << "another axis moves nothing, still 0";
    EXPECT_EQ(rect(a), (RECT { 3, 25, 83, 43 }));
    EXPECT_EQ(rect(b), (RECT { 93, 45, 153, 63 }));
    EXPECT_EQ(VKUI_CtrlsMove(nullptr, 3, 5, 0), -1);

    EXPECT_EQ(VKUI_CtrlsMoveTo(group, 3, 30, 1), 0);
    EXPECT_EQ(rect(a), (RECT { 30, 25, 110, 43 }));
    EXPECT_EQ(rect(b), (RECT { 30, 45, 90, 63 }));
    EXPECT_EQ(VKUI_CtrlsMoveTo(group, 3, 0, 0), 0);
    EXPECT_EQ(rect(a).top, 0);
    EXPECT_EQ(VKUI_CtrlsMoveTo(nullptr, 1, 0, 0), -1);
}
