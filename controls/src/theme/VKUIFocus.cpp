#include "controls/VKUIFunctions.h"

#include "platform/afx/afxwnd.h"
#include "platform/commctrl_listview.h"
#include "platform/winuser.h"
#include "platform/winuser_controls.h"

namespace {

enum FocusKind : int {
    KindEdit = 1,
    KindEditableCombo = 2,
    KindDropDownCombo = 3,
    KindNeverFocused = 5,
    KindListControl = 7,
};

// The inner edit of an editable combo box.
constexpr int ComboEditId = 1001;

HWND WindowOf(const VKUIFocusEntry& entry)
{
    if (!entry.control) return HWND();
    const HWND window = entry.control->GetSafeHwnd();
    return ::IsWindow(window) ? window : HWND();
}

bool IsCurrent(const VKUIFocusEntry& entry, int focusId)
{
    const HWND window = WindowOf(entry);
    if (!window) return false;
    if (entry.kind == KindEditableCombo) return focusId == ComboEditId;
    return focusId == ::GetDlgCtrlID(window);
}

bool MayTakeFocus(const VKUIFocusEntry& entry)
{
    if (entry.kind < 1 || entry.kind > 7 || entry.kind == KindNeverFocused) return false;
    const HWND window = WindowOf(entry);
    if (!window || !::IsWindowEnabled(window) || !::IsWindowVisible(window)) return false;
    if (entry.kind == KindEdit && (::GetWindowLongW(window, GWL_STYLE) & ES_READONLY)) return false;
    return true;
}

// Moves a list control's selection one item along; false when it is at that end already.
bool StepListSelection(HWND list, bool forward)
{
    const int items = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    const int mark = static_cast<int>(::SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0));
    if (items <= 0 || mark < 0) return false;
    int next = -1;
    if (forward && mark < items - 1) next = mark + 1;
    if (!forward && mark > 0) next = mark - 1;
    if (next < 0) return false;
    LVITEMW state {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(next), reinterpret_cast<LPARAM>(&state));
    ::SendMessageW(list, LVM_SETSELECTIONMARK, 0, next);
    ::SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(next), FALSE);
    return true;
}

int Neighbour(int index, int count, int direction)
{
    if (count == 1) return 0;
    if (direction == 1) return index + 1 < count ? index + 1 : 0;
    if (direction == 0) return index > 0 ? index - 1 : count - 1;
    return index;
}

// Moves one control's edge in its parent's client coordinates; other axes leave it alone.
void MoveEdge(CWnd* control, int axis, int value, bool absolute)
{
    if (!control || !::IsWindow(control->GetSafeHwnd()) || (axis != 0 && axis != 1)) return;
    const HWND window = control->GetSafeHwnd();
    RECT r {};
    ::GetWindowRect(window, &r);
    ::MapWindowPoints(HWND(), ::GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    int& edge = axis == 0 ? r.top : r.left;
    edge = absolute ? value : edge + value;
    ::MoveWindow(window, r.left, r.top, width, height, TRUE);
}

}  // namespace

extern "C" int VKUI_KeyUpOrDown(VKUIFocusEntry* table, int count, int active, int direction)
{
    if (!table || active == 0) return -1;
    const HWND focus = ::GetFocus();
    if (!focus) return -2;
    const int focusId = ::GetDlgCtrlID(focus);
    if (count <= 0) return -1;

    int current = -1;
    for (int i = 0; i < count && current < 0; ++i)
        if (IsCurrent(table[i], focusId)) current = i;
    if (current < 0) return -1;

    const VKUIFocusEntry& entry = table[current];
    const HWND window = WindowOf(entry);
    if (entry.kind == KindDropDownCombo && ::SendMessageW(window, CB_GETDROPPEDSTATE, 0, 0)) return 0;
    if (entry.kind == KindListControl && (direction == 0 || direction == 1) && StepListSelection(window, direction == 1))
        return focusId;

    int next = current;
    do {
        next = Neighbour(next, count, direction);
        if (next == current) return -2;
    } while (!MayTakeFocus(table[next]));

    const HWND target = WindowOf(table[next]);
    ::SetFocus(target);
    if (table[next].kind == KindEdit) {
        ::SendMessageW(target, EM_SETSEL, 0, -1);
        ::SendMessageW(target, EM_SCROLLCARET, 0, 0);
    }
    return focusId;
}

extern "C" int VKUI_IsFocusInWnd(void*, HWND window)
{
    for (HWND at = ::GetFocus(); at; at = ::GetParent(at))
        if (at == window) return 1;
    return 0;
}

extern "C" int VKUI_CtrlsMove(CWnd** controls, int count, int delta, int axis)
{
    if (!controls) return -1;
    for (int i = 0; i < count; ++i) MoveEdge(controls[i], axis, delta, false);
    return 0;
}

extern "C" int VKUI_CtrlsMoveTo(CWnd** controls, int count, int position, int axis)
{
    if (!controls) return -1;
    for (int i = 0; i < count; ++i) {
        MoveEdge(controls[i], axis, position, true);
        if (controls[i] && ::IsWindow(controls[i]->GetSafeHwnd())) ::InvalidateRect(controls[i]->GetSafeHwnd(), nullptr, TRUE);
    }
    return 0;
}
