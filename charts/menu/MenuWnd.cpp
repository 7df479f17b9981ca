// The menu's items, its window, its placement on the screen and its closing.
#include <algorithm>
#include <cwchar>

#include "MenuShared.h"

namespace {

constexpr int SeparatorHeight = 5;
// The share of the room above or below the anchor that a column may fill.
constexpr double ColumnRoom = 0.95;

template <size_t N>
void CopyCut(wchar_t (&field)[N], const wchar_t* text)
{
    std::wmemset(field, 0, N);
    if (text) std::wcsncpy(field, text, N - 1);
}

bool MenuWndStrictlyInside(const RECT& r, int x, int y) { return x > r.left && x < r.right && y > r.top && y < r.bottom; }

bool MenuWndIsShown(const CWnd* wnd) { return wnd && wnd->GetSafeHwnd() && ::IsWindowVisible(wnd->GetSafeHwnd()); }

bool IsLive(const CWnd* wnd) { return wnd && wnd->GetSafeHwnd() && ::IsWindow(wnd->GetSafeHwnd()); }

}  // namespace

CMenuWnd::CMenuWnd(int style) : m_style(style) { LoadMenuTheme(false); }

CMenuWnd::~CMenuWnd()
{
    // An open menu must not leave its hooks and the active pointer on a freed object.
    if (MenuHooks::active == this) {
        MenuHooks::RemoveAll();
        MenuHooks::active = nullptr;
    }
    ReleaseTree();
    if (GetSafeHwnd()) DestroyWindow();
}

// ---- Building ----

bool CMenuWnd::AppendItem(int parentId, const wchar_t* text, int id, int data, bool hasSubMenu, BYTE flags,
                          int height, int width, BYTE checkState, BYTE pinStyle, const wchar_t* iconName,
                          const wchar_t* shortcut)
{
    if (parentId != 0) {
        for (Item& item : m_items) {
            if (!item.hasSubMenu) continue;
            if (item.id != parentId) {
                if (item.subMenu && item.subMenu->AppendItem(parentId, text, id, data, hasSubMenu, flags, height,
                                                             width, checkState, pinStyle, iconName, shortcut))
                    return true;
                continue;
            }
            if (!item.subMenu) item.subMenu = new CMenuWnd(m_style);
            if (!item.parentMenu) item.parentMenu = this;
            item.subMenu->m_style = m_style;
            item.subMenu->m_itemClick = m_itemClick;
            item.subMenu->m_command = m_command;
            item.subMenu->m_closeButton = m_closeButton;
            return item.subMenu->AppendItem(0, text, id, data, hasSubMenu, flags, height, width, checkState, pinStyle,
                                            iconName, shortcut);
        }
        return false;
    }

    if (m_items.empty()) m_width = 0;
    Item item;
    CopyCut(item.text, text);
    CopyCut(item.shortcut, shortcut);
    CopyCut(item.iconName, iconName);
    const SIZE textSize = MeasureMenuText(item.text);
    item.id = id;
    item.data = data;
    item.hasSubMenu = hasSubMenu ? 1 : 0;
    item.flags = flags;
    item.checkState = checkState;
    item.pinStyle = pinStyle;
    item.height = height != 0 ? height : 2 * textSize.cy;
    if (flags & MenuItemSeparator) item.height = SeparatorHeight;
    int itemWidth = width;
    if (itemWidth <= 0) {
        itemWidth = textSize.cx;
        if (item.shortcut[0]) itemWidth += MeasureMenuText(item.shortcut).cx - 60;
    }
    m_items.push_back(item);
    m_width = std::max(m_width, itemWidth);
    return true;
}

void CMenuWnd::SetStyle(int style)
{
    m_style = style;
    for (Item& item : m_items)
        if (item.subMenu) item.subMenu->SetStyle(style);
}

void CMenuWnd::SetCallbacks(MenuItemClickCallback itemClick, MenuCommandCallback command,
                            MenuCloseButtonCallback closeButton)
{
    m_itemClick = itemClick;
    m_command = command;
    m_closeButton = closeButton;
    for (Item& item : m_items)
        if (item.subMenu) item.subMenu->SetCallbacks(itemClick, command, closeButton);
}

void CMenuWnd::SetItemWindow(size_t index, CWnd* window)
{
    if (index < m_items.size()) m_items[index].childWindow = window;
}

// ---- The window ----

void CMenuWnd::RecomputeHeight()
{
    m_height = 0;
    for (const Item& item : m_items) m_height += item.height;
}

bool CMenuWnd::Prepare(HWND owner)
{
    RecomputeHeight();
    m_owner = owner;
    if (!GetSafeHwnd()) {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        RegisterMenuWndClass();
        if (!CreateEx(0, L"Menu_W", L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 100, 100, owner, HMENU())) {
            ::MessageBoxW(HWND(), L"CREATE Menu FAILE", nullptr, MB_OK);
            return false;
        }
        ::ShowWindow(GetSafeHwnd(), SW_HIDE);
        MenuHooks::Subclass(GetSafeHwnd(), this);
    }
    for (Item& item : m_items) {
        if (!(item.flags & MenuItemWindow) || item.hasSubMenu || !IsLive(item.childWindow)) continue;
        ::SetParent(item.childWindow->GetSafeHwnd(), GetSafeHwnd());
        LayoutItems();
        ::ShowWindow(item.childWindow->GetSafeHwnd(), SW_SHOW);
    }
    return true;
}

void CMenuWnd::LayoutItems()
{
    int y = 0;
    for (Item& item : m_items) {
        item.rect = { 2, y, m_width - 4, y + item.height };
        if ((item.flags & MenuItemWindow) && IsLive(item.childWindow)) {
            ::SetWindowPos(item.childWindow->GetSafeHwnd(), HWND(), 2, y, m_width - 6, item.height - 1,
                           SWP_NOZORDER | SWP_NOACTIVATE);
            ::ShowWindow(item.childWindow->GetSafeHwnd(), SW_SHOW);
        }
        y += item.height;
    }
}

void CMenuWnd::TrackPopup(HWND owner, int x, int y)
{
    if (m_items.empty()) return;
    m_hoverIndex = -1;
    // Without a window there is nothing to show, and no hook may stay behind.
    if (!Prepare(owner)) return;
    MenuHooks::ReportLeftovers(GetSafeHwnd());
    MenuHooks::Install();
    MenuHooks::active = this;
    ::SetWindowPos(GetSafeHwnd(), HWND(), x, y, m_width, m_height, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowMenuAt(this, x, y, x, y);
}

void CMenuWnd::ShowMenuAt(CMenuWnd* menu, int left, int top, int right, int bottom)
{
    if (!menu || !menu->GetSafeHwnd()) return;
    const HWND hwnd = menu->GetSafeHwnd();
    MONITORINFO info;
    ::GetMonitorInfoW(::MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info);
    const RECT work = info.rcWork;
    const int below = static_cast<int>((work.bottom - top) * ColumnRoom);
    const int above = static_cast<int>((bottom - work.top) * ColumnRoom);
    // An anchor off the work area leaves no room: one column as tall as the menu then.
    int limit = std::max(below, above);
    if (limit <= 0) limit = menu->m_height + 1;

    // Every item gets a place: a column takes at least one item, and columns are added while
    // items are left (the quotient alone can fall one short).
    const int width = menu->m_width;
    int columns = 0;
    int columnLeft = 0;
    int totalHeight = 0;
    size_t next = 0;
    const size_t count = menu->m_items.size();
    while (next < count || columns < menu->m_height / limit + 1) {
        int columnHeight = 0;
        while (next < count && (columnHeight == 0 || columnHeight + menu->m_items[next].height < limit)) {
            Item& item = menu->m_items[next++];
            item.rect = { columnLeft, columnHeight, columnLeft + width, columnHeight + item.height };
            columnHeight += item.height;
        }
        ++columns;
        columnLeft += width;
        totalHeight = std::max(totalHeight, columnHeight);
        if (next >= count) break;
    }
    const int totalWidth = columns * width;

    int y = above > below ? bottom - totalHeight : top;
    int x = right - 1;
    if (x + totalWidth >= work.right) x = left + 1 - totalWidth;
    if (y + totalHeight >= work.bottom) y = work.bottom - totalHeight;
    ::MoveWindow(hwnd, x, y, totalWidth, totalHeight, TRUE);
    ::ShowWindow(hwnd, SW_SHOW);
    ::SetFocus(hwnd);
}

// ---- The menu tree ----

bool CMenuWnd::ContainsPoint(int x, int y) const
{
    if (GetSafeHwnd()) {
        RECT r;
        ::GetWindowRect(GetSafeHwnd(), &r);
        if (MenuWndStrictlyInside(r, x, y)) return true;
    }
    for (const Item& item : m_items)
        if (item.hasSubMenu && MenuWndIsShown(item.subMenu) && item.subMenu->ContainsPoint(x, y)) return true;
    return false;
}

bool CMenuWnd::IsActive() const
{
    const HWND hwnd = GetSafeHwnd();
    if (hwnd && (::GetActiveWindow() == hwnd || ::GetFocus() == hwnd)) return true;
    for (const Item& item : m_items)
        if (item.hasSubMenu && MenuWndIsShown(item.subMenu) && item.subMenu->IsActive()) return true;
    return false;
}

bool CMenuWnd::HoldsInTree(const CMenuWnd* menu) const
{
    if (menu == this) return true;
    for (const Item& item : m_items)
        if (item.subMenu && item.subMenu->HoldsInTree(menu)) return true;
    return false;
}

bool CMenuWnd::IsSelectable(size_t index) const
{
    return index < m_items.size() && !(m_items[index].flags & (MenuItemDisabled | MenuItemSeparator));
}

void CMenuWnd::HideTree()
{
    for (Item& item : m_items)
        if (MenuWndIsShown(item.subMenu)) item.subMenu->HideTree();
    if (GetSafeHwnd()) ::ShowWindow(GetSafeHwnd(), SW_HIDE);
    m_hoverIndex = -1;
}

void CMenuWnd::DetachChildWindows()
{
    for (Item& item : m_items) {
        if (!IsLive(item.childWindow)) continue;
        ::ShowWindow(item.childWindow->GetSafeHwnd(), SW_HIDE);
        ::SetParent(item.childWindow->GetSafeHwnd(), HWND());
    }
}

void CMenuWnd::ReleaseTree()
{
    DetachChildWindows();
    for (Item& item : m_items) {
        if (!item.subMenu) continue;
        CMenuWnd* sub = item.subMenu;
        item.subMenu = nullptr;
        delete sub;  // its own child windows detached, its sub-menus released, its window destroyed
    }
    m_items.clear();
    if (GetSafeHwnd()) ::ShowWindow(GetSafeHwnd(), SW_HIDE);
}

void CMenuWnd::CloseActiveMenu()
{
    CMenuWnd* menu = MenuHooks::active;
    if (!menu) return;
    MenuHooks::RemoveAll();
    // Cleared before the callback, so that an owner that opens another menu from it may.
    MenuHooks::active = nullptr;
    if (menu->m_command) menu->m_command(0, 0, menu->m_owner);
    // The callback may have shown this menu again; then it stays.
    if (MenuHooks::active != menu) menu->ReleaseTree();
}

CMenuWnd* CMenuWnd::GetActiveMenu() { return MenuHooks::active; }

bool CMenuWnd::HooksInstalled() { return MenuHooks::AnySet(); }
