/*
 * Keeps an ordered list of window handles and shows, hides, enables, checks or moves them
 * together. The helpers in the unnamed namespace do the work for both CVkControlSet and
 * CVkControlSet2, which differ here in how Enable repaints. Initialize replaces the list and
 * Insert adds to it. The handles are not owned: nothing here destroys a window.
 */
#include "controls/VkControlSet.h"

#include <algorithm>

#include "platform/winuser_controls.h"

namespace {

using Handles = std::vector<HWND>;

// A null array or a count of 0 or less leaves the set empty; the old contents are gone in either
// case.
void FromHandles(Handles& set, const HWND* windows, int count)
{
    set.clear();
    for (int i = 0; windows && i < count; ++i) set.push_back(windows[i]);
}

void FromWindows(Handles& set, CWnd* const* windows, int count)
{
    set.clear();
    // A null entry still takes a slot, so that GetItem(i) matches position i of the caller's
    // array.
    for (int i = 0; windows && i < count; ++i) set.push_back(windows[i] ? windows[i]->GetSafeHwnd() : HWND());
}

void FromIds(Handles& set, CWnd* dialog, const UINT* ids, int count)
{
    set.clear();
    const HWND parent = dialog ? dialog->GetSafeHwnd() : HWND();
    // An ID without a control stores a null handle and keeps its position, as does each ID when
    // there is no dialog window.
    for (int i = 0; ids && i < count; ++i) set.push_back(parent ? ::GetDlgItem(parent, static_cast<int>(ids[i])) : HWND());
}

// Skips a handle that is already present, null included. Initialize does not look for duplicates.
void InsertOnce(Handles& set, HWND window)
{
    if (std::find(set.begin(), set.end(), window) == set.end()) set.push_back(window);
}

void ShowAll(const Handles& set, int command)
{
    for (HWND window : set) ::ShowWindow(window, command);
}

// Check boxes, three-state boxes and radio buttons, told by the bits of their button type.
bool IsCheckable(HWND window)
{
    // The low four bits hold the button type. BS_AUTOCHECKBOX is 3 and passes on bit 2;
    // BS_AUTORADIOBUTTON is 9 and passes on bits 1 and 8 together; BS_DEFPUSHBUTTON is 1 and
    // fails.
    const unsigned type = static_cast<unsigned>(::GetWindowLongW(window, GWL_STYLE)) & 0xF;
    return (type & 0x2) || (type & 0x4) || ((type & 0x1) && (type & 0x8));
}

void CheckAll(const Handles& set, bool checked)
{
    for (HWND window : set)
        if (::IsWindow(window) && IsCheckable(window)) ::SendMessageW(window, BM_SETCHECK, checked ? 1 : 0, 0);
}

void ScrollAll(const Handles& set, int dx, int dy)
{
    // The first window supplies the parent and the visibility for the whole set, so the windows
    // should share one parent.
    const HWND parent = set.empty() ? HWND() : ::GetParent(set.front());
    const bool visible = !set.empty() && ::IsWindowVisible(set.front());
    const UINT flags = SWP_NOOWNERZORDER | SWP_NOCOPYBITS | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE |
                       (visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    for (HWND window : set) {
        RECT rect;
        if (!::GetWindowRect(window, &rect)) continue;
        // SetWindowPos wants parent coordinates for a child, but GetWindowRect gives screen ones.
        // With the parent's client origin at (100, 200), a corner at (110, 220) becomes (10, 20),
        // and a scroll by (5, -8) moves it to (15, 12). SWP_NOSIZE makes the zero width and height
        // ignored.
        POINT corner { rect.left, rect.top };
        ::ScreenToClient(parent, &corner);
        ::SetWindowPos(window, HWND(), corner.x + dx, corner.y + dy, 0, 0, flags);
    }
}

HWND ItemAt(const Handles& set, int index)
{
    // A null result can mean an index out of range or a slot that holds no window.
    return index >= 0 && index < static_cast<int>(set.size()) ? set[static_cast<size_t>(index)] : HWND();
}

}  // namespace

void CVkControlSet::Initialize(const HWND* windows, int count) { FromHandles(m_windows, windows, count); }
void CVkControlSet::Initialize(CWnd* const* windows, int count) { FromWindows(m_windows, windows, count); }
void CVkControlSet::Initialize(CWnd* dialog, const UINT* ids, int count) { FromIds(m_windows, dialog, ids, count); }
void CVkControlSet::Insert(HWND window) { InsertOnce(m_windows, window); }
void CVkControlSet::Show() { ShowAll(m_windows, SW_SHOW); }
void CVkControlSet::Hide() { ShowAll(m_windows, SW_HIDE); }

void CVkControlSet::Enable(BOOL enable)
{
    for (HWND window : m_windows) ::EnableWindow(window, enable);
}

void CVkControlSet::SetCheck(bool checked) { CheckAll(m_windows, checked); }
void CVkControlSet::Scroll(int dx, int dy) { ScrollAll(m_windows, dx, dy); }
HWND CVkControlSet::GetItem(int index) const { return ItemAt(m_windows, index); }

CVkControlSet2::~CVkControlSet2() = default;

void CVkControlSet2::Initialize(const HWND* windows, int count) { FromHandles(m_windows, windows, count); }
void CVkControlSet2::Initialize(CWnd* const* windows, int count) { FromWindows(m_windows, windows, count); }
void CVkControlSet2::Initialize(CWnd* dialog, const UINT* ids, int count) { FromIds(m_windows, dialog, ids, count); }
void CVkControlSet2::Insert(HWND window) { InsertOnce(m_windows, window); }
void CVkControlSet2::Show() { ShowAll(m_windows, SW_SHOW); }
void CVkControlSet2::Hide() { ShowAll(m_windows, SW_HIDE); }

void CVkControlSet2::Enable(BOOL enable)
{
    // Redrawing is off while the state changes, so the control does not paint in between. The
    // invalidation at the end then brings the new look up in one repaint.
    for (HWND window : m_windows) {
        ::SendMessageW(window, WM_SETREDRAW, FALSE, 0);
        ::EnableWindow(window, enable);
        ::SendMessageW(window, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(window, nullptr, TRUE);
    }
}

void CVkControlSet2::SetCheck(bool checked) { CheckAll(m_windows, checked); }
void CVkControlSet2::Scroll(int dx, int dy) { ScrollAll(m_windows, dx, dy); }
HWND CVkControlSet2::GetItem(int index) const { return ItemAt(m_windows, index); }
