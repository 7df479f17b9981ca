#include "controls/MenuWnd2.h"

#include <algorithm>

#include "common/ControlWindow.h"
#include "platform/afx/afxwin.h"
#include "platform/sync.h"
#include "platform/windlg.h"

CMenuWnd2* CMenuWnd2::m_pCurMenu = nullptr;
HHOOK CMenuWnd2::m_hAppMouseHook;
HHOOK CMenuWnd2::m_hAppWndHook;
HHOOK CMenuWnd2::m_hAppPostMessageHook;
HHOOK CMenuWnd2::m_hAppKeyBoardHook;
HHOOK CMenuWnd2::m_hAppKeyBoardHook_LL;
std::map<HWND, MenuProceData> CMenuWnd2::m_mapMPDs;
DWORD CMenuWnd2::m_ScreenshotsKey = static_cast<DWORD>(-1);

namespace {

constexpr const wchar_t* MenuClass = L"MenuWndClass";

bool StrictlyInside(const RECT& r, POINT pt) { return pt.x > r.left && pt.x < r.right && pt.y > r.top && pt.y < r.bottom; }

bool IsVisibleWindow(const CWnd* wnd) { return wnd && wnd->GetSafeHwnd() && ::IsWindowVisible(wnd->GetSafeHwnd()); }

}  // namespace

CMenuWnd2::CMenuWnd2(int mode)
    : m_nMenuMode(mode)
{
    LoadColor();
}

CMenuWnd2::~CMenuWnd2()
{
    // An open root must not leave its hooks running on a freed menu.
    if (m_pCurMenu == this) CloseCurrent(false);
    DeathWnd();
    DestroySubMenu();
    m_vecItems.clear();
    if (GetSafeHwnd()) DestroyWindow();
}

// ---- Building the item tree ----

MenuWnd2Item* CMenuWnd2::FindSubMenuItem(DWORD parentId)
{
    for (MenuWnd2Item& item : m_vecItems) {
        if (item.eType == Menuw_SubMenu && item.dwID == parentId) return &item;
        if (item.pSubMenu) {
            if (MenuWnd2Item* found = item.pSubMenu->FindSubMenuItem(parentId)) return found;
        }
    }
    return nullptr;
}

MenuWnd2Item* CMenuWnd2::FindItem(DWORD id, CMenuWnd2** holder)
{
    for (MenuWnd2Item& item : m_vecItems) {
        if (item.dwID == id) {
            *holder = this;
            return &item;
        }
        if (item.eType == Menuw_SubMenu && item.pSubMenu) {
            if (MenuWnd2Item* found = item.pSubMenu->FindItem(id, holder)) return found;
        }
    }
    return nullptr;
}

CMenuWnd2* CMenuWnd2::LevelFor(int parentId)
{
    if (parentId == 0) return this;
    MenuWnd2Item* parent = FindSubMenuItem(static_cast<DWORD>(parentId));
    if (!parent) return nullptr;
    if (!parent->pSubMenu) {
        auto* sub = new CMenuWnd2(m_nMenuMode);
        sub->m_pfnItemClick = m_pfnItemClick;
        sub->m_pfnItemNotify = m_pfnItemNotify;
        sub->m_pfnItemOption = m_pfnItemOption;
        parent->pSubMenu = sub;
        if (!parent->pParentMenu) parent->pParentMenu = this;
    }
    return parent->pSubMenu;
}

MenuWnd2Item CMenuWnd2::MakeItem(const wchar_t* text, DWORD id, DWORD data, Menuw_Type type, DWORD style,
                                 int height, int width, BYTE check)
{
    MenuWnd2Item item;
    item.strText = text ? text : L"";
    item.dwStyle = style;
    item.dwID = id;
    item.dwData = data;
    item.eType = type;
    item.byCheck = check;
    const SIZE extent = GetMenuItemWidth(item.strText.c_str());
    item.nItemHeight = height == 0 ? extent.cy + 12 : height;
    if (style & MenuItemSeparator) item.nItemHeight = 5;
    item.rcItem.right = width < 1 ? extent.cx : width;  // carried to Append
    return item;
}

void CMenuWnd2::Append(MenuWnd2Item item, int width, int position)
{
    if (m_vecItems.empty()) m_nMenuWidth = 0;
    m_nMenuWidth = std::max(m_nMenuWidth, width);
    item.rcItem = RECT {};
    if (position < 0 || position >= static_cast<int>(m_vecItems.size()))
        m_vecItems.push_back(std::move(item));
    else
        m_vecItems.insert(m_vecItems.begin() + position, std::move(item));
}

void CMenuWnd2::AddMenu(int parentId, const wchar_t* text, DWORD id, DWORD data, Menuw_Type type, DWORD style,
                        int height, int width, BYTE check, BYTE pinImage, const wchar_t* icon)
{
    CMenuWnd2* level = LevelFor(parentId);
    if (!level) return;
    MenuWnd2Item item = MakeItem(text, id, data, type, style, height, width, check);
    item.byPinImage = pinImage;
    if (icon) item.strIconSpec = icon;
    const int itemWidth = item.rcItem.right;
    level->Append(std::move(item), itemWidth, -1);
}

void CMenuWnd2::InsertMenuW(int position, int parentId, const wchar_t* text, DWORD id, DWORD data, Menuw_Type type,
                            DWORD style, int height, int width, BYTE check)
{
    CMenuWnd2* level = LevelFor(parentId);
    if (!level) return;
    MenuWnd2Item item = MakeItem(text, id, data, type, style, height, width, check);
    const int itemWidth = item.rcItem.right;
    level->Append(std::move(item), itemWidth, std::max(position, 0));
    if (IsVisibleWindow(level)) {
        level->CalcWndHW();
        level->ResizeFromTopLeft();
        level->Repaint();
        level->MoveMenuWnd();
    }
}

void CMenuWnd2::AddWndMenu(int parentId, DWORD id, DWORD data, CWnd* window, int height, int width)
{
    CMenuWnd2* level = LevelFor(parentId);
    if (!level) return;
    MenuWnd2Item item;
    item.dwStyle = MenuItemWindow;
    item.dwID = id;
    item.dwData = data;
    item.byCheck = 0;
    item.nItemHeight = height;
    item.pItemWnd = window;
    level->Append(std::move(item), width, -1);
}

// ---- Events and state ----

void CMenuWnd2::SetMenuEvent(MenuItemClickFn click, MenuItemNotifyFn notify, MenuItemOptionFn option)
{
    m_pfnItemClick = click;
    m_pfnItemNotify = notify;
    m_pfnItemOption = option;
    for (MenuWnd2Item& item : m_vecItems)
        if (item.pSubMenu) item.pSubMenu->SetMenuEvent(click, notify, option);
}

void CMenuWnd2::SetMenuMode(int mode)
{
    m_nMenuMode = mode;
    for (MenuWnd2Item& item : m_vecItems)
        if (item.pSubMenu) item.pSubMenu->SetMenuMode(mode);
}

bool CMenuWnd2::SetCheckStatus(DWORD id, Menuw_CheckBox state)
{
    CMenuWnd2* holder = nullptr;
    MenuWnd2Item* item = FindItem(id, &holder);
    if (!item) return false;
    item->byCheck = state;
    if (holder->GetSafeHwnd()) holder->Repaint();
    return true;
}

bool CMenuWnd2::GetCheckBoxStatus(DWORD id, BYTE& state)
{
    CMenuWnd2* holder = nullptr;
    MenuWnd2Item* item = FindItem(id, &holder);
    if (!item) return false;
    state = item->byCheck;
    return true;
}

void CMenuWnd2::SetCheckBoxStatus(int index, BYTE state)
{
    if (index < 0 || index >= static_cast<int>(m_vecItems.size())) return;
    m_vecItems[static_cast<size_t>(index)].byCheck = state;
    Repaint();
}

void CMenuWnd2::SetChildrenMenuStatus(BYTE state)
{
    for (MenuWnd2Item& item : m_vecItems) {
        item.byCheck = state;
        if (item.pSubMenu) item.pSubMenu->SetChildrenMenuStatus(state);
    }
    if (IsVisibleWindow(this)) Repaint();
}

// ---- Window ----

BOOL CMenuWnd2::Create(CWnd* owner)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CalcWndHW();
    m_pOwner = owner;
    if (!GetSafeHwnd()) {
        zrctrls::RegisterControlClass(MenuClass, CS_PARENTDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                                      HBRUSH(COLOR_BTNFACE + 1));
        const HWND ownerHwnd = owner ? owner->GetSafeHwnd() : HWND();
        if (!CreateEx(0, MenuClass, L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 100, 100, ownerHwnd, HMENU())) {
            ::MessageBoxW(::GetActiveWindow(), L"CREATE Menu FAILE", nullptr, MB_OK);
            return FALSE;
        }
        const HWND hwnd = GetSafeHwnd();
        ShowWindow(SW_HIDE);
        MenuProceData data;
        data.pfnOldProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OwerDrawMenuProc)));
        data.pMenu = this;
        m_mapMPDs[hwnd] = data;
    }
    for (MenuWnd2Item& item : m_vecItems) {
        if (item.eType != Menuw_SubMenu && (item.dwStyle & MenuItemWindow) && item.pItemWnd &&
            ::IsWindow(item.pItemWnd->GetSafeHwnd()))
            ::SetParent(item.pItemWnd->GetSafeHwnd(), GetSafeHwnd());
    }
    MoveMenuWnd();
    return TRUE;
}

void CMenuWnd2::CalcWndHW()
{
    m_nMenuHeight = 0;
    for (const MenuWnd2Item& item : m_vecItems) m_nMenuHeight += item.nItemHeight;
}

void CMenuWnd2::ResizeFromTopLeft()
{
    RECT r {};
    ::GetWindowRect(GetSafeHwnd(), &r);
    ::MoveWindow(GetSafeHwnd(), r.left, r.top, m_nMenuWidth, m_nMenuHeight, TRUE);
}

void CMenuWnd2::MoveMenuWnd()
{
    int top = 0;
    for (MenuWnd2Item& item : m_vecItems) {
        item.rcItem = RECT { 2, top, m_nMenuWidth - 4, top + item.nItemHeight };
        top += item.nItemHeight;
        if ((item.dwStyle & MenuItemWindow) && item.pItemWnd && ::IsWindow(item.pItemWnd->GetSafeHwnd())) {
            const RECT& r = item.rcItem;
            ::MoveWindow(item.pItemWnd->GetSafeHwnd(), r.left, r.top, r.right - r.left, r.bottom - r.top - 1, TRUE);
            ::ShowWindow(item.pItemWnd->GetSafeHwnd(), SW_SHOW);
        }
    }
}

void CMenuWnd2::ShowMenu(const RECT& anchor)
{
    const HWND hwnd = GetSafeHwnd();
    if (!hwnd) return;
    MONITORINFO info;
    ::GetMonitorInfoW(::MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info);
    const RECT work = info.rcWork;
    const int above = static_cast<int>((anchor.bottom - work.top) * 0.95);
    const int below = static_cast<int>((work.bottom - anchor.top) * 0.95);
    const int limit = std::max(above, below);
    const int columns = limit > 0 ? m_nMenuHeight / limit + 1 : 1;

    int column = 0;
    int y = 2;
    int tallest = 2;
    for (MenuWnd2Item& item : m_vecItems) {
        const int height = item.nItemHeight;
        if (y + height >= limit && y > 2) {
            ++column;
            y = 2;
        }
        if (column >= columns) break;
        if (y + height >= limit) continue;  // taller than a whole column: never placed
        const int x = 2 + column * m_nMenuWidth;
        item.rcItem = RECT { x, y, x + m_nMenuWidth, y + height };
        y += height;
        tallest = std::max(tallest, y);
    }
    const int width = columns * m_nMenuWidth + 4;
    const int height = tallest + 2;

    const int x = anchor.right - 5 + width < work.right ? anchor.right : anchor.left + 10 - width;
    int top = below >= above ? anchor.top - 1 : anchor.bottom - height + 1;
    if (top + height > work.bottom) top = work.bottom - height;
    ::MoveWindow(hwnd, x, top, width, height, TRUE);
    ::ShowWindow(hwnd, SW_SHOW);
    ::SetFocus(hwnd);
}

POINT CMenuWnd2::CalcPopupPoint(POINT pt, const POINT* alt)
{
    MONITORINFO info;
    ::GetMonitorInfoW(::MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST), &info);
    const RECT work = info.rcWork;
    POINT out = pt;
    if (pt.x + m_nMenuWidth > work.right) {
        if (alt) {
            out.x = alt->x - m_nMenuWidth;
            out.y = alt->y;
        } else {
            out.x = work.right - m_nMenuWidth;
        }
    }
    if (out.y + m_nMenuHeight > work.bottom) out.y = work.bottom - m_nMenuHeight;
    return out;
}

void CMenuWnd2::PopupMenu(POINT pt, CWnd* owner)
{
    if (m_vecItems.empty()) return;
    if (m_pCurMenu && m_pCurMenu != this) CloseMenu();
    m_nHoverItem = -1;
    if (!Create(owner)) return;
    InstallHooks();
    m_pCurMenu = this;
    ::MoveWindow(GetSafeHwnd(), pt.x, pt.y, m_nMenuWidth, m_nMenuHeight, FALSE);
    ShowMenu(RECT { pt.x, pt.y, pt.x, pt.y });
}

// ---- Closing ----

void CMenuWnd2::DeathWnd()
{
    for (MenuWnd2Item& item : m_vecItems) {
        if ((item.dwStyle & MenuItemWindow) && item.pItemWnd && ::IsWindow(item.pItemWnd->GetSafeHwnd())) {
            ::ShowWindow(item.pItemWnd->GetSafeHwnd(), SW_HIDE);
            ::SetParent(item.pItemWnd->GetSafeHwnd(), HWND());
        }
        if (item.pSubMenu) item.pSubMenu->DeathWnd();
    }
}

void CMenuWnd2::DestroySubMenu()
{
    for (MenuWnd2Item& item : m_vecItems) {
        if (!item.pSubMenu) continue;
        CMenuWnd2* sub = item.pSubMenu;
        item.pSubMenu = nullptr;
        delete sub;  // takes its own sub-menus and window with it
    }
}

bool CMenuWnd2::DestroySubMenu(int id)
{
    CMenuWnd2* holder = nullptr;
    MenuWnd2Item* item = FindItem(static_cast<DWORD>(id), &holder);
    if (!item || !item->pSubMenu) return false;
    item->pSubMenu->DeathWnd();
    item->pSubMenu->DestroySubMenu();
    return true;
}

bool CMenuWnd2::CreateSubMenu(int id)
{
    CMenuWnd2* holder = nullptr;
    MenuWnd2Item* item = FindItem(static_cast<DWORD>(id), &holder);
    if (!item || !item->pSubMenu) return false;
    return item->pSubMenu->Create(holder) != FALSE;
}

void CMenuWnd2::Destroy()
{
    DeathWnd();
    DestroySubMenu();
    m_vecItems.clear();
    m_nHoverItem = -1;
    m_bTracking = false;
    if (GetSafeHwnd()) ShowWindow(SW_HIDE);
}

void CMenuWnd2::CloseCurrent(bool notify)
{
    CMenuWnd2* menu = m_pCurMenu;
    if (!menu) return;
    RemoveHooks();
    if (notify && menu->m_pfnItemNotify) menu->m_pfnItemNotify(static_cast<DWORD>(-1), 0, menu->m_pOwner);
    if (m_pCurMenu != menu) return;  // the callback opened another menu
    menu->Destroy();
    m_pCurMenu = nullptr;
}

void CMenuWnd2::CloseMenu() { CloseCurrent(true); }

void CMenuWnd2::SubMenuHide()
{
    for (MenuWnd2Item& item : m_vecItems)
        if (item.pSubMenu && IsVisibleWindow(item.pSubMenu)) item.pSubMenu->SubMenuHide();
    m_nHoverItem = -1;
    if (GetSafeHwnd()) ShowWindow(SW_HIDE);
}

// ---- Finding menus of the tree ----

bool CMenuWnd2::InIt(POINT pt) const
{
    RECT r {};
    if (!GetSafeHwnd() || !::GetWindowRect(GetSafeHwnd(), &r)) return false;
    if (StrictlyInside(r, pt)) return true;
    for (const MenuWnd2Item& item : m_vecItems)
        if (item.pSubMenu && IsVisibleWindow(item.pSubMenu) && item.pSubMenu->InIt(pt)) return true;
    return false;
}

bool CMenuWnd2::IsActiveMenu(HWND hwnd) const
{
    if (!hwnd) return false;
    if (hwnd == GetSafeHwnd()) return true;
    for (const MenuWnd2Item& item : m_vecItems)
        if (item.pSubMenu && item.pSubMenu->IsActiveMenu(hwnd)) return true;
    return false;
}

bool CMenuWnd2::IsEffectiveSubMenu(const CMenuWnd2* menu) const
{
    for (const MenuWnd2Item& item : m_vecItems)
        if (item.pSubMenu && (item.pSubMenu == menu || item.pSubMenu->IsEffectiveSubMenu(menu))) return true;
    return false;
}

// ---- Mouse ----

void CMenuWnd2::OnMouseMove(POINT pt)
{
    const HWND hwnd = GetSafeHwnd();
    if (!m_bTracking) m_bTracking = zrctrls::TrackLeave(hwnd);
    bool shown = false;
    bool hidden = false;
    for (size_t i = 0; i < m_vecItems.size(); ++i) {
        MenuWnd2Item& item = m_vecItems[i];
        if (StrictlyInside(item.rcItem, pt)) {
            if (item.dwStyle & (MenuItemInert | MenuItemSeparator)) continue;
            if (m_nHoverItem != static_cast<int>(i)) {
                m_nHoverItem = static_cast<int>(i);
                ::InvalidateRect(hwnd, nullptr, TRUE);
            }
            if (item.eType == Menuw_SubMenu && item.pSubMenu) {
                CMenuWnd2* sub = item.pSubMenu;
                if (!sub->GetSafeHwnd() && !sub->Create(this)) continue;
                RECT r = item.rcItem;
                POINT corners[2] = { { r.left, r.top }, { r.right, r.bottom } };
                ::ClientToScreen(hwnd, &corners[0]);
                ::ClientToScreen(hwnd, &corners[1]);
                sub->ShowMenu(RECT { corners[0].x, corners[0].y, corners[1].x, corners[1].y });
                shown = true;
            }
        } else if (item.eType == Menuw_SubMenu && item.pSubMenu && IsVisibleWindow(item.pSubMenu)) {
            item.pSubMenu->SubMenuHide();
            hidden = true;
        }
    }
    if (hidden && !shown) ::SetFocus(hwnd);
}

void CMenuWnd2::OnMouseLeave()
{
    m_bTracking = false;
    ::InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
}

void CMenuWnd2::OnLButtonUp(POINT pt)
{
    if (!m_pCurMenu) return;
    const int index = m_nHoverItem;
    if (index != m_nPressedItem || index < 0 || index >= static_cast<int>(m_vecItems.size())) return;
    const MenuWnd2Item& item = m_vecItems[static_cast<size_t>(index)];
    if (item.dwStyle & (MenuItemInert | MenuItemSeparator)) return;
    const DWORD id = item.dwID;
    const DWORD data = item.dwData;
    MenuRunMode mode;
    mode.bOnButton = (item.dwStyle & MenuItemCloseButton) && zrctrls::InsideInclusive(item.rcButton, pt) ? 1 : 0;
    if (m_pfnItemClick) m_pfnItemClick(id, data, &mode);

    // The callback may have closed the menu or changed its items.
    const HWND root = m_pCurMenu ? m_pCurMenu->GetSafeHwnd() : HWND();
    if (!mode.bOnButton) {
        if (m_nMenuMode == 1 && index < static_cast<int>(m_vecItems.size())) {
            const BYTE state = m_vecItems[static_cast<size_t>(index)].byCheck;
            if (state != Menuw_Fixed && state != Menuw_NoCheckBox) SetCheckBoxStatus(index, state == 0 ? 1 : 0);
        }
        if (m_pfnItemNotify && root) ::PostMessageW(root, MenuNotifyMsg, data, static_cast<LPARAM>(id));
    } else if (m_pfnItemOption && root) {
        ::PostMessageW(root, MenuOptionMsg, reinterpret_cast<WPARAM>(this), index);
    }
    if (mode.bClose && root) ::PostMessageW(root, MenuCloseMsg, 0, 0);
}

void CMenuWnd2::Repaint()
{
    const HWND hwnd = GetSafeHwnd();
    if (!hwnd) return;
    const HDC dc = ::GetDC(hwnd);
    OnPaint(dc);
    ::ReleaseDC(hwnd, dc);
}

// ---- The subclass procedure ----

LRESULT CMenuWnd2::OwerDrawMenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto found = m_mapMPDs.find(hwnd);
    if (found == m_mapMPDs.end()) return 1;
    const MenuProceData entry = found->second;
    CMenuWnd2* menu = entry.pMenu;
    const POINT pt { static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)) };

    switch (message) {
    case WM_DESTROY: {
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(entry.pfnOldProc));
        if (m_pCurMenu == menu) CloseCurrent(false);
        const LRESULT result = ::CallWindowProcW(entry.pfnOldProc, hwnd, message, wParam, lParam);
        m_mapMPDs.erase(hwnd);
        return result;
    }
    case WM_ERASEBKGND:
        menu->OnPaint(HDC(wParam));
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        return 1;
    case WM_MOUSEMOVE:
        menu->OnMouseMove(pt);
        break;
    case WM_LBUTTONDOWN:
        menu->m_nPressedItem = menu->m_nHoverItem;
        break;
    case WM_LBUTTONUP:
        menu->OnLButtonUp(pt);
        break;
    case WM_MOUSELEAVE:
        menu->OnMouseLeave();
        break;
    case MenuCloseMsg:
        CloseCurrent(false);
        return 1;
    case MenuNotifyMsg:
        if (m_pCurMenu && menu->m_pfnItemNotify)
            menu->m_pfnItemNotify(static_cast<DWORD>(lParam), static_cast<DWORD>(wParam), m_pCurMenu->m_pOwner);
        break;
    case MenuOptionMsg: {
        // Only a pointer that is still a menu of the open tree is used.
        auto* holder = reinterpret_cast<CMenuWnd2*>(wParam);
        const int index = static_cast<int>(lParam);
        if (menu->m_pfnItemOption && m_pCurMenu &&
            (holder == m_pCurMenu || m_pCurMenu->IsEffectiveSubMenu(holder)) && index >= 0 &&
            index < static_cast<int>(holder->m_vecItems.size())) {
            const MenuWnd2Item& item = holder->m_vecItems[static_cast<size_t>(index)];
            DWORD result = 0;
            menu->m_pfnItemOption(item.dwID, item.dwData, Menuw_OptionClose, result);
            if (result != 0 && m_pCurMenu && index < static_cast<int>(holder->m_vecItems.size())) {
                delete holder->m_vecItems[static_cast<size_t>(index)].pSubMenu;
                holder->m_vecItems.erase(holder->m_vecItems.begin() + index);
                if (holder->m_nHoverItem >= static_cast<int>(holder->m_vecItems.size())) holder->m_nHoverItem = -1;
                holder->CalcWndHW();
                holder->ResizeFromTopLeft();
                menu->MoveMenuWnd();
                holder->MoveMenuWnd();
                holder->Repaint();
            }
        }
        break;
    }
    default:
        break;
    }
    // The window may have gone in a callback.
    if (m_mapMPDs.find(hwnd) == m_mapMPDs.end()) return 0;
    return ::CallWindowProcW(entry.pfnOldProc, hwnd, message, wParam, lParam);
}

// ---- Hooks ----

void CMenuWnd2::InstallHooks()
{
    const DWORD thread = GetCurrentThreadId();
    if (!m_hAppMouseHook) m_hAppMouseHook = ::SetWindowsHookExW(WH_MOUSE, &WindowMouseHook, HINSTANCE(), thread);
    if (!m_hAppWndHook) m_hAppWndHook = ::SetWindowsHookExW(WH_CALLWNDPROC, &WindowWndHook, HINSTANCE(), thread);
    if (!m_hAppPostMessageHook)
        m_hAppPostMessageHook = ::SetWindowsHookExW(WH_GETMESSAGE, &WindowPostMessageHook, HINSTANCE(), thread);
    if (!m_hAppKeyBoardHook)
        m_hAppKeyBoardHook = ::SetWindowsHookExW(WH_KEYBOARD, &WindowKeyBoardHook, HINSTANCE(), thread);
    // Low-level hooks here see this process's keyboard only; the desktop's stays untouched.
    if (!m_hAppKeyBoardHook_LL)
        m_hAppKeyBoardHook_LL = ::SetWindowsHookExW(WH_KEYBOARD_LL, &WindowKeyBoard_LLHook, HINSTANCE(), 0);
}

void CMenuWnd2::RemoveHooks()
{
    for (HHOOK* hook :
         { &m_hAppMouseHook, &m_hAppWndHook, &m_hAppPostMessageHook, &m_hAppKeyBoardHook, &m_hAppKeyBoardHook_LL }) {
        if (*hook) ::UnhookWindowsHookEx(*hook);
        *hook = HHOOK();
    }
}

void CMenuWnd2::UnInstallMouseHook()
{
    if (m_hAppMouseHook) ::UnhookWindowsHookEx(m_hAppMouseHook);
    m_hAppMouseHook = HHOOK();
}

void CMenuWnd2::InstallInstallMouseHook()
{
    if (!m_hAppMouseHook)
        m_hAppMouseHook = ::SetWindowsHookExW(WH_MOUSE, &WindowMouseHook, HINSTANCE(), GetCurrentThreadId());
}

LRESULT CMenuWnd2::WindowMouseHook(int code, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = ::CallNextHookEx(m_hAppMouseHook, code, wParam, lParam);
    const auto message = static_cast<UINT>(wParam);
    const bool press = message == WM_NCLBUTTONDOWN || message == WM_NCLBUTTONUP || message == WM_LBUTTONDOWN ||
                       message == WM_RBUTTONDOWN;
    if (code >= 0 && press && m_pCurMenu && lParam) {
        const auto* event = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
        if (!m_pCurMenu->InIt(event->pt)) CloseMenu();
    }
    return result;
}

LRESULT CMenuWnd2::WindowWndHook(int code, WPARAM wParam, LPARAM lParam)
{
    const HHOOK self = m_hAppWndHook;
    if (code == HC_ACTION && lParam && m_pCurMenu) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (call->message == WM_KILLFOCUS) {
            POINT cursor {};
            ::GetCursorPos(&cursor);
            CMenuWnd2* root = m_pCurMenu;
            if (!root->InIt(cursor) && IsVisibleWindow(root) && !root->IsActiveMenu(::GetActiveWindow()) &&
                !root->IsActiveMenu(::GetFocus()))
                CloseMenu();
        }
    }
    return ::CallNextHookEx(self, code, wParam, lParam);
}

LRESULT CMenuWnd2::WindowPostMessageHook(int code, WPARAM wParam, LPARAM lParam)
{
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (!msg || msg->message == WM_CHAR) return 1;
    const HHOOK self = m_hAppPostMessageHook;
    if (m_pCurMenu && m_pCurMenu->m_pfnTranslateMessage && m_pCurMenu->m_pfnTranslateMessage(msg)) CloseMenu();
    if (msg->message == WM_KEYDOWN) return 1;
    return ::CallNextHookEx(self, code, wParam, lParam);
}

LRESULT CMenuWnd2::WindowKeyBoardHook(int code, WPARAM wParam, LPARAM lParam)
{
    // Key events pass on: the low-level hook holds the keys back.
    return ::CallNextHookEx(m_hAppKeyBoardHook, code, wParam, lParam);
}

LRESULT CMenuWnd2::WindowKeyBoard_LLHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && lParam && wParam >= WM_KEYFIRST && wParam <= WM_KEYLAST) {
        const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        if (key->vkCode != static_cast<DWORD>(VK_SNAPSHOT) && key->vkCode != m_ScreenshotsKey) return 1;
    }
    return ::CallNextHookEx(m_hAppKeyBoardHook_LL, code, wParam, lParam);
}
