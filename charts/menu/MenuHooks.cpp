// The hooks that make a shown menu modal, and the menu windows' own procedure with the mouse.
#include "MenuShared.h"
#include "platform/sync.h"

namespace {

bool StrictlyInside(const RECT& r, int x, int y) { return x > r.left && x < r.right && y > r.top && y < r.bottom; }

bool InsideInclusive(const RECT& r, int x, int y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

bool IsShown(const CWnd* wnd) { return wnd && wnd->GetSafeHwnd() && ::IsWindowVisible(wnd->GetSafeHwnd()); }

bool IsMouseClose(WPARAM message)
{
    return message == WM_NCLBUTTONDOWN || message == WM_NCLBUTTONUP || message == WM_LBUTTONDOWN ||
           message == WM_RBUTTONDOWN;
}

void Unhook(HHOOK& hook)
{
    if (hook) ::UnhookWindowsHookEx(hook);
    hook = HHOOK();
}

HDC DcOf(WPARAM wParam) { return HDC(static_cast<std::uint32_t>(wParam)); }

}  // namespace

// ---- Hooks ----

std::map<HWND, MenuHooks::Subclassed>& MenuHooks::Map()
{
    static std::map<HWND, Subclassed> map;
    return map;
}

void MenuHooks::Subclass(HWND hwnd, CMenuWnd* menu)
{
    Subclassed entry;
    entry.previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CMenuWnd::MenuWndProc)));
    entry.menu = menu;
    Map()[hwnd] = entry;
}

CMenuWnd* MenuHooks::MenuOf(HWND hwnd)
{
    const auto found = Map().find(hwnd);
    return found == Map().end() ? nullptr : found->second.menu;
}

void MenuHooks::Install()
{
    RemoveAll();
    const DWORD thread = ::GetCurrentThreadId();
    mouse = ::SetWindowsHookExW(WH_MOUSE, &MouseHook, HINSTANCE(), thread);
    wndProc = ::SetWindowsHookExW(WH_CALLWNDPROC, &WndProcHook, HINSTANCE(), thread);
    getMessage = ::SetWindowsHookExW(WH_GETMESSAGE, &GetMessageHook, HINSTANCE(), thread);
    // The platform's low-level hooks see this program's input only: the desktop's keyboard is
    // never taken from other programs.
    keyboardLL = ::SetWindowsHookExW(WH_KEYBOARD_LL, &KeyboardLLHook, HINSTANCE(), 0);
}

void MenuHooks::RemoveAll()
{
    Unhook(mouse);
    Unhook(wndProc);
    Unhook(getMessage);
    Unhook(keyboardLL);
}

bool MenuHooks::AnySet() { return mouse || wndProc || getMessage || keyboardLL; }

void MenuHooks::ReportLeftovers(HWND window)
{
    if (mouse) ::MessageBoxW(window, L"m_hAppMouseHook error", nullptr, MB_OK);
    if (wndProc) ::MessageBoxW(window, L"m_hAppWndHook error", nullptr, MB_OK);
    if (getMessage) ::MessageBoxW(window, L"CMenuWnd::m_hAppPostMessageHook error", nullptr, MB_OK);
    if (keyboardLL) ::MessageBoxW(window, L"CMenuWnd::m_hAppKeyBoardHook_LL error", nullptr, MB_OK);
}

LRESULT MenuHooks::MouseHook(int code, WPARAM wParam, LPARAM lParam)
{
    const LRESULT next = ::CallNextHookEx(mouse, code, wParam, lParam);
    if (code < HC_ACTION || !active || !IsMouseClose(wParam)) return next;
    const auto* info = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
    if (!active->ContainsPoint(info->pt.x, info->pt.y)) CMenuWnd::CloseActiveMenu();
    return next;
}

LRESULT MenuHooks::WndProcHook(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code >= HC_ACTION && active && call->message == WM_KILLFOCUS) {
        POINT cursor {};
        ::GetCursorPos(&cursor);
        if (!active->ContainsPoint(cursor.x, cursor.y) && IsShown(active) && !active->IsActive())
            CMenuWnd::CloseActiveMenu();
    }
    return ::CallNextHookEx(wndProc, code, wParam, lParam);
}

LRESULT MenuHooks::GetMessageHook(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (code < HC_ACTION || !active || wParam != PM_REMOVE) return ::CallNextHookEx(getMessage, code, wParam, lParam);
    if (msg->message == WM_CHAR) return 0;
    if (active->m_keyFilter && active->m_keyFilter(msg)) CMenuWnd::CloseActiveMenu();
    if (msg->message == WM_KEYDOWN) return 0;
    return ::CallNextHookEx(getMessage, code, wParam, lParam);
}

LRESULT MenuHooks::KeyboardLLHook(int code, WPARAM wParam, LPARAM lParam)
{
    const bool keyMessage = wParam >= WM_KEYDOWN && wParam <= WM_KEYLAST;
    if (code != HC_ACTION || !keyMessage) return ::CallNextHookEx(keyboardLL, code, wParam, lParam);
    // The open menu's window is the one of the tree that has the focus (a sub-menu's while the
    // mouse is in it), else the top menu's.
    HWND menuWindow = active ? active->GetSafeHwnd() : HWND();
    if (CMenuWnd* focused = MenuOf(::GetFocus()); focused && active && active->HoldsInTree(focused))
        menuWindow = focused->GetSafeHwnd();
    const auto& key = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    if (keyboard.passes && keyboard.passes(menuWindow, static_cast<UINT>(wParam), key))
        return ::CallNextHookEx(keyboardLL, code, wParam, lParam);
    return 1;
}

void SetMenuKeyboardPolicy(const MenuKeyboardPolicy& policy) { MenuHooks::keyboard = policy; }

const MenuKeyboardPolicy& GetMenuKeyboardPolicy() { return MenuHooks::keyboard; }

// ---- The menu windows' procedure ----

LRESULT CMenuWnd::MenuWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& map = MenuHooks::Map();
    const auto found = map.find(hwnd);
    if (found == map.end()) return 1;
    const MenuHooks::Subclassed entry = found->second;
    if (message != WM_DESTROY) return entry.menu->HandleMessage(entry.previous, message, wParam, lParam);

    // A window of the shown tree that goes (its owner went, say) closes the menu first: the
    // hooks and the active pointer must not outlive it. The owner is not told.
    if (MenuHooks::active && MenuHooks::active->HoldsInTree(entry.menu)) {
        MenuHooks::RemoveAll();
        MenuHooks::active = nullptr;
    }
    ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(entry.previous));
    const LRESULT result = ::CallWindowProcW(entry.previous, hwnd, message, wParam, lParam);
    map.erase(hwnd);
    return result;
}

BOOL CMenuWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CMenuWnd::HandleMessage(WNDPROC previous, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND hwnd = GetSafeHwnd();
    const auto passOn = [&] { return ::CallWindowProcW(previous, hwnd, message, wParam, lParam); };
    switch (message) {
    case WM_ERASEBKGND:
        Paint(DcOf(wParam));
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (MenuHooks::keyboard.released) MenuHooks::keyboard.released(hwnd, static_cast<UINT>(wParam));
        return 1;
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
        return 1;
    case WM_MOUSEMOVE:
        OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return passOn();
    case WM_LBUTTONDOWN:
        m_pressedIndex = m_hoverIndex;
        return passOn();
    case WM_LBUTTONUP:
        OnLButtonUp(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return passOn();
    case WM_MOUSELEAVE:
        m_mouseTracked = false;
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return passOn();
    case WM_MENUWND_CLOSE:
        if (CMenuWnd* active = MenuHooks::active) {
            MenuHooks::RemoveAll();
            MenuHooks::active = nullptr;
            active->ReleaseTree();
        }
        return 1;
    case WM_MENUWND_CHOSEN:
        if (MenuHooks::active && m_command)
            m_command(static_cast<int>(lParam), static_cast<int>(wParam), MenuHooks::active->m_owner);
        return passOn();
    case WM_MENUWND_CLOSEBUTTON:
        OnCloseButton(reinterpret_cast<CMenuWnd*>(wParam), static_cast<size_t>(lParam));
        return passOn();
    default:
        return passOn();
    }
}

// ---- Mouse ----

void CMenuWnd::OnMouseMove(int x, int y)
{
    const HWND hwnd = GetSafeHwnd();
    if (!m_mouseTracked) {
        TRACKMOUSEEVENT track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = hwnd;
        ::TrackMouseEvent(&track);
        m_mouseTracked = true;
    }
    bool shown = false;
    bool hidden = false;
    for (size_t i = 0; i < m_items.size(); ++i) {
        Item& item = m_items[i];
        const bool inside = StrictlyInside(item.rect, x, y);
        if (inside && IsSelectable(i)) {
            if (m_hoverIndex != static_cast<int>(i)) {
                m_hoverIndex = static_cast<int>(i);
                ::InvalidateRect(hwnd, nullptr, TRUE);
            }
            if (!item.subMenu) continue;
            if (!item.subMenu->GetSafeHwnd() && !item.subMenu->Prepare(hwnd)) continue;
            POINT corners[2] = { { item.rect.left, item.rect.top }, { item.rect.right, item.rect.bottom } };
            ::MapWindowPoints(hwnd, HWND(), corners, 2);
            ShowMenuAt(item.subMenu, corners[0].x, corners[0].y, corners[1].x, corners[1].y);
            shown = true;
        } else if (!inside && IsShown(item.subMenu)) {
            item.subMenu->HideTree();
            hidden = true;
        }
    }
    if (!shown && hidden) ::SetFocus(hwnd);
}

void CMenuWnd::OnLButtonUp(int x, int y)
{
    CMenuWnd* active = MenuHooks::active;
    if (!active || m_hoverIndex < 0 || m_hoverIndex != m_pressedIndex || !IsSelectable(m_hoverIndex)) return;
    const size_t index = static_cast<size_t>(m_hoverIndex);
    // A copy: the callback may change the menu.
    const Item item = m_items[index];
    const HWND activeWindow = active->GetSafeHwnd();
    bool close = false;
    if (m_itemClick) m_itemClick(item.id, item.data, &close);
    if ((item.flags & MenuItemClosable) && !IsEmpty(item.closeRect) && InsideInclusive(item.closeRect, x, y)) {
        if (m_closeButton)
            ::PostMessageW(activeWindow, WM_MENUWND_CLOSEBUTTON, reinterpret_cast<WPARAM>(this),
                           static_cast<LPARAM>(index));
        return;
    }
    if (m_style == 1 && item.checkState != 2 && item.checkState != MenuNoCheckBox && index < m_items.size())
        SetCheck(index, item.checkState == 0 ? 1 : 0);
    if (m_command)
        ::PostMessageW(activeWindow, WM_MENUWND_CHOSEN, static_cast<WPARAM>(item.data), static_cast<LPARAM>(item.id));
    if (close) ::PostMessageW(activeWindow, WM_MENUWND_CLOSE, 0, 0);
}

void CMenuWnd::OnCloseButton(CMenuWnd* menu, size_t index)
{
    // The message may outlive the menu it names (the tree closed meanwhile): only a menu of
    // this tree, with the item still there, is touched.
    if (!menu || !HoldsInTree(menu) || index >= menu->m_items.size()) return;
    if (!m_closeButton) return;
    const Item item = menu->m_items[index];
    bool remove = false;
    m_closeButton(item.id, item.data, 0, &remove);
    CMenuWnd* active = MenuHooks::active;
    if (!remove || !active || !active->HoldsInTree(menu) || index >= menu->m_items.size()) return;
    // Out of the tree first, so that its window going does not count as the tree's.
    CMenuWnd* const subMenu = menu->m_items[index].subMenu;
    menu->m_items.erase(menu->m_items.begin() + static_cast<std::ptrdiff_t>(index));
    delete subMenu;
    menu->RecomputeHeight();
    if (const HWND hwnd = menu->GetSafeHwnd()) {
        RECT r;
        ::GetWindowRect(hwnd, &r);
        ::SetWindowPos(hwnd, HWND(), 0, 0, r.right - r.left, menu->m_height,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    LayoutItems();
    menu->LayoutItems();
    if (const HWND hwnd = menu->GetSafeHwnd()) {
        const HDC dc = ::GetDC(hwnd);
        menu->Paint(dc);
        ::ReleaseDC(hwnd, dc);
    }
}
