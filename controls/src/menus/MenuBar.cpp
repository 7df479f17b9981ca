#include "controls/MenuBar.h"

#include <algorithm>
#include <cwctype>

#include "platform/afx/afxmenu.h"
#include "platform/afx/afxmsg.h"
#include "platform/afx/afxwin.h"
#include "platform/commctrl.h"
#include "platform/gdiplus.h"
#include "platform/sync.h"
#include "platform/winmenu.h"

std::vector<CMenuBar*> CMenuBar::g_MenubBarArray;
HHOOK CMenuBar::g_hMsgHook;

namespace {

constexpr int TitleChars = 256;
constexpr DWORD BarStyle = WS_CHILD | WS_VISIBLE | TBSTYLE_LIST | TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NORESIZE | CCS_TOP;

std::wstring MenuText(HMENU menu, UINT item, UINT flags)
{
    wchar_t text[TitleChars + 1] {};
    ::GetMenuStringW(menu, item, text, TitleChars + 1, flags);
    return text;
}

// Applies an update straight to one menu entry, as the framework's pop-up update does.
class MenuEntryUI : public CCmdUI {
public:
    MenuEntryUI(HMENU menu, UINT index)
        : m_menu(menu)
    {
        m_nIndex = index;
    }
    void Enable(BOOL on) override
    {
        m_bEnableChanged = TRUE;
        ::EnableMenuItem(m_menu, m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    }
    void SetCheck(int check) override
    {
        ::CheckMenuItem(m_menu, m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    }
    void SetText(LPCWSTR text) override
    {
        ::ModifyMenuW(m_menu, m_nIndex, MF_BYPOSITION | MF_STRING, m_nID, text);
    }

private:
    HMENU m_menu;
};

}  // namespace

void CTmpCmdUI::SetText(LPCWSTR text)
{
    m_szText[0] = L'\0';
    if (!text) return;
    std::size_t n = 0;
    for (; n < 255 && text[n]; ++n) m_szText[n] = text[n];
    m_szText[n] = L'\0';
}

BEGIN_MESSAGE_MAP(CMenuBar, CToolBarCtrl)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_MEASUREITEM()
ON_WM_INITMENUPOPUP()
ON_MESSAGE(MenuBarPopupMsg, OnPopupMenu)
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
ON_NOTIFY_REFLECT(NM_LDOWN, OnLDown)
END_MESSAGE_MAP()

CMenuBar::~CMenuBar()
{
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CMenuBar::Create(RECT& rect, UINT menuId, CWnd* parent, UINT id)
{
    // The menu is the program's resource, not this library's.
    const HMENU menu = ::LoadMenuW(HINSTANCE(), MAKEINTRESOURCEW(menuId));
    if (!menu) return FALSE;
    m_hMenu = menu;
    if (!CToolBarCtrl::Create(BarStyle, rect, parent, id)) {
        ::DestroyMenu(menu);
        m_hMenu = HMENU();
        return FALSE;
    }
    SetBitmapSize(CSize(0, 0));
    LoadMenuW();
    return TRUE;
}

BOOL CMenuBar::Create(RECT& rect, CWnd* parent, HMENU menu, UINT id)
{
    m_hMenu = menu;
    if (!CToolBarCtrl::Create(BarStyle, rect, parent, id)) {
        m_hMenu = HMENU();
        return FALSE;
    }
    SetBitmapSize(CSize(0, 0));
    LoadMenuW();
    SetButtonSize(CSize(100, rect.bottom - rect.top));
    return TRUE;
}

int CMenuBar::TitleCount() const { return m_hMenu ? std::max(::GetMenuItemCount(m_hMenu), 0) : 0; }

BOOL CMenuBar::LoadMenuW()
{
    if (!GetSafeHwnd() || !m_hMenu) return FALSE;
    const int count = TitleCount();
    for (int i = 0; i < count; ++i) {
        std::wstring pool = MenuText(m_hMenu, static_cast<UINT>(i), MF_BYPOSITION);
        pool.push_back(L'\0');  // the pool list ends in two nulls
        TBBUTTON button {};
        button.iBitmap = 0;
        button.idCommand = i;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_AUTOSIZE;
        button.iString = AddStrings(pool.c_str());
        if (!AddButtons(1, &button)) return FALSE;
    }
    return TRUE;
}

HMENU CMenuBar::SetMenu(HMENU menu)
{
    const HMENU old = m_hMenu;
    m_hMenu = menu;
    if (GetSafeHwnd()) {
        while (GetButtonCount() > 0 && DeleteButton(0)) {
        }
        LoadMenuW();
        Invalidate();
    }
    return old;
}

int CMenuBar::GetMenuLenght() const
{
    const int count = GetSafeHwnd() ? GetButtonCount() : 0;
    if (count <= 0) return 0;
    RECT r {};
    GetItemRect(count - 1, &r);
    return r.right;
}

void CMenuBar::PopupMenu(int index) { PostMessage(MenuBarPopupMsg, 5, index); }

void CMenuBar::CloseForSwitch()
{
    PostMessage(WM_CANCELMODE, 0, 0);
    PostMessage(TB_PRESSBUTTON, static_cast<WPARAM>(m_nPopupItem), FALSE);
}

int CMenuBar::OnMenuChar2(UINT character)
{
    const wint_t wanted = std::towupper(static_cast<wint_t>(character));
    const int count = TitleCount();
    for (int i = 0; i < count; ++i) {
        const std::wstring text = MenuText(m_hMenu, static_cast<UINT>(i), MF_BYPOSITION);
        const std::size_t amp = text.find(L'&');
        if (amp == std::wstring::npos || amp + 1 >= text.size()) continue;
        if (std::towupper(static_cast<wint_t>(text[amp + 1])) != wanted) continue;
        const bool open = m_nPopupItem == i;
        if (m_nPopupItem != -1) CloseForSwitch();
        if (!open) PostMessage(MenuBarPopupMsg, 3, i);
        return 1;
    }
    return 0;
}

void CMenuBar::SubMenu_UPDATE_COMMAND_UI(HMENU menu)
{
    CWnd* parent = GetParent();
    const int count = std::max(::GetMenuItemCount(menu), 0);
    for (int i = 0; i < count; ++i) {
        if (const HMENU sub = ::GetSubMenu(menu, i)) {
            SubMenu_UPDATE_COMMAND_UI(sub);
            continue;
        }
        const UINT id = ::GetMenuItemID(menu, i);
        if (id == 0) continue;  // a separator
        CTmpCmdUI ui;
        ui.m_nID = id;
        if (parent) parent->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        const UINT at = MF_BYPOSITION;
        if (ui.m_szText[0]) ::ModifyMenuW(menu, static_cast<UINT>(i), at | MF_STRING, id, ui.m_szText);
        ::EnableMenuItem(menu, static_cast<UINT>(i), at | (ui.m_bEnabled ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
        ::CheckMenuItem(menu, static_cast<UINT>(i), at | (ui.m_nCheck ? MF_CHECKED : MF_UNCHECKED));
    }
}

LRESULT CMenuBar::OnPopupMenu(WPARAM, LPARAM lParam)
{
    const int index = static_cast<int>(lParam);
    if (!m_hMenu || index < 0 || index >= TitleCount()) return 0;
    const HMENU sub = ::GetSubMenu(m_hMenu, index);
    if (!sub) return 0;
    RECT r {};
    GetItemRect(index, &r);
    POINT corners[2] = { { r.left, r.top }, { r.right, r.bottom } };
    ClientToScreen(&corners[0]);
    ClientToScreen(&corners[1]);
    TPMPARAMS params;
    params.cbSize = sizeof(params);
    params.rcExclude = RECT { corners[0].x, corners[0].y, corners[1].x, corners[1].y };

    SubMenu_UPDATE_COMMAND_UI(sub);
    m_nPopupItem = index;
    PressButton(index, TRUE);
    ::TrackPopupMenuEx(sub, TPM_VERTICAL | TPM_RIGHTBUTTON, corners[0].x, corners[1].y, GetSafeHwnd(), &params);
    if (GetSafeHwnd()) PressButton(index, FALSE);
    m_nPopupItem = -1;
    return 0;
}

BOOL CMenuBar::OnHookedMessage(MSG* msg)
{
    if (m_nPopupItem == -1 || !msg) return FALSE;
    const int count = TitleCount();
    int target = -1;
    WPARAM reason = 0;
    if (msg->message == WM_KEYDOWN) {
        if (msg->wParam == VK_ESCAPE) {
            CloseForSwitch();
            return TRUE;
        }
        if (msg->wParam == VK_LEFT) {
            ::GetCursorPos(&m_ptSwitchCursor);
            target = m_nPopupItem == 0 ? count - 1 : m_nPopupItem - 1;
            reason = 1;
        } else if (msg->wParam == VK_RIGHT) {
            ::GetCursorPos(&m_ptSwitchCursor);
            target = m_nPopupItem >= count - 1 ? 0 : m_nPopupItem + 1;
            reason = 2;
        } else {
            return FALSE;
        }
    } else if (msg->message == WM_MOUSEMOVE) {
        POINT pt = msg->pt;
        if (pt.x == m_ptSwitchCursor.x && pt.y == m_ptSwitchCursor.y) return FALSE;
        ScreenToClient(&pt);
        const int hit = HitTest(&pt);
        if (hit < 0 || hit >= count || hit == m_nPopupItem) return FALSE;
        target = hit;
        reason = 4;
    } else {
        return FALSE;
    }
    CloseForSwitch();
    PostMessage(MenuBarPopupMsg, reason, target);
    return TRUE;
}

LRESULT CMenuBar::MessageProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code >= 0) {
        for (CMenuBar* bar : g_MenubBarArray) {
            if (!bar->GetSafeHwnd() || !bar->m_hMenu) continue;
            if (bar->OnHookedMessage(reinterpret_cast<MSG*>(lParam))) return 1;
            break;
        }
    }
    return ::CallNextHookEx(g_hMsgHook, code, wParam, lParam);
}

void CMenuBar::OnLDown(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* mouse = reinterpret_cast<const NMMOUSE*>(header);
    const int id = static_cast<int>(mouse->dwItemSpec);
    if (!m_hMenu || id == -1) return;
    const bool open = m_nPopupItem == id;
    if (m_nPopupItem != -1) CloseForSwitch();
    if (!open) PostMessage(MenuBarPopupMsg, 5, id);
}

void CMenuBar::OnInitMenuPopup(CMenu* popup, UINT, BOOL systemMenu)
{
    if (systemMenu || !popup) return;
    const HMENU menu = popup->m_hMenu;
    int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MenuEntryUI ui(menu, static_cast<UINT>(i));
        ui.m_nIndexMax = static_cast<UINT>(count);
        UINT id = ::GetMenuItemID(menu, i);
        if (id == 0) continue;  // a separator
        if (id == static_cast<UINT>(-1)) {
            const HMENU sub = ::GetSubMenu(menu, i);
            if (!sub || ::GetMenuItemCount(sub) <= 0) continue;
            id = ::GetMenuItemID(sub, 0);
            if (id == 0 || id == static_cast<UINT>(-1)) continue;
            ui.m_nID = id;
            ui.DoUpdate(this, TRUE);
        } else {
            ui.m_nID = id;
            ui.DoUpdate(this, FALSE);
        }
        // A handler may have removed entries: carry on at the same place.
        const int now = ::GetMenuItemCount(menu);
        if (now < count) {
            i -= count - now;
            while (i + 1 < now && ::GetMenuItemID(menu, i + 1) == id) ++i;
        }
        count = now;
    }
}

void CMenuBar::OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT item)
{
    if (!item || item->CtlType != ODT_MENU || controlId != 0 || !m_hMenu) return;
    const std::wstring text = MenuText(m_hMenu, item->itemID, MF_BYCOMMAND);
    const HDC dc = ::GetDC(HWND());
    CFont* font = GetFont();
    const HGDIOBJ old = font ? HGDIOBJ(::SelectObject(dc, static_cast<HFONT>(*font))) : HGDIOBJ();
    RECT r {};
    ::DrawTextW(dc, text.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CALCRECT);
    if (font) ::SelectObject(dc, old);
    ::ReleaseDC(HWND(), dc);
    item->itemWidth = static_cast<UINT>(r.right - r.left);
    item->itemHeight = static_cast<UINT>(r.bottom - r.top);
}

void CMenuBar::OnCustomDraw(NMHDR* header, LRESULT* result)
{
    auto* draw = reinterpret_cast<NMTBCUSTOMDRAW*>(header);
    NMCUSTOMDRAW& cd = draw->nmcd;
    const HDC dc = cd.hdc;
    if (cd.dwDrawStage == CDDS_PREPAINT) {
        RECT client {};
        GetClientRect(&client);
        if (m_pBackImage && m_pBackImage->GetWidth() > 0) {
            Gdiplus::Graphics g(dc);
            const int w = static_cast<int>(m_pBackImage->GetWidth());
            for (int x = 0; x < client.right; x += w)
                g.DrawImage(m_pBackImage, static_cast<Gdiplus::REAL>(x), 0.0f, static_cast<Gdiplus::REAL>(w),
                            static_cast<Gdiplus::REAL>(client.bottom));
        } else {
            const HBRUSH back = ::CreateSolidBrush(m_clrBackground);
            ::FillRect(dc, &client, back);
            ::DeleteObject(back);
        }
        *result = CDRF_NOTIFYITEMDRAW;
        return;
    }
    if (cd.dwDrawStage != CDDS_ITEMPREPAINT) {
        *result = CDRF_DODEFAULT;
        return;
    }
    *result = CDRF_SKIPDEFAULT;
    const RECT& r = cd.rc;
    COLORREF text = m_clrItemText;
    if (cd.uItemState & (CDIS_SELECTED | CDIS_CHECKED | CDIS_HOT)) {
        const HBRUSH fill = ::CreateSolidBrush(m_clrSelBack);
        const HBRUSH frame = ::CreateSolidBrush(m_clrSelFrame);
        ::FillRect(dc, &r, fill);
        ::FrameRect(dc, &r, frame);
        ::DeleteObject(fill);
        ::DeleteObject(frame);
        text = m_clrSelText;
    } else if (m_pBackImage) {
        Gdiplus::Graphics g(dc);
        g.DrawImage(m_pBackImage, static_cast<Gdiplus::REAL>(r.left), 0.0f,
                    static_cast<Gdiplus::REAL>(r.right - r.left + 2), static_cast<Gdiplus::REAL>(r.bottom - r.top));
    } else {
        const HBRUSH back = ::CreateSolidBrush(m_clrBackground);
        ::FillRect(dc, &r, back);
        ::FrameRect(dc, &r, back);
        ::DeleteObject(back);
    }
    const std::wstring title = m_hMenu ? MenuText(m_hMenu, static_cast<UINT>(cd.dwItemSpec), MF_BYPOSITION) : L"";
    CFont* font = GetFont();
    const HGDIOBJ oldFont = font ? HGDIOBJ(::SelectObject(dc, static_cast<HFONT>(*font))) : HGDIOBJ();
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = ::SetTextColor(dc, text);
    RECT box = r;
    ::DrawTextW(dc, title.c_str(), -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    ::SetTextColor(dc, oldColor);
    ::SetBkMode(dc, oldMode);
    if (font) ::SelectObject(dc, oldFont);
}

int CMenuBar::OnCreate(LPCREATESTRUCT)
{
    const LRESULT result = Default();
    if (result == -1) return -1;
    g_MenubBarArray.push_back(this);
    if (!g_hMsgHook) g_hMsgHook = ::SetWindowsHookExW(WH_MSGFILTER, &MessageProc, HINSTANCE(), GetCurrentThreadId());
    return static_cast<int>(result);
}

void CMenuBar::OnDestroy()
{
    if (m_hMenu) ::DestroyMenu(m_hMenu);
    m_hMenu = HMENU();
    g_MenubBarArray.erase(std::remove(g_MenubBarArray.begin(), g_MenubBarArray.end(), this), g_MenubBarArray.end());
    if (g_MenubBarArray.empty() && g_hMsgHook) {
        ::UnhookWindowsHookEx(g_hMsgHook);
        g_hMsgHook = HHOOK();
    }
    Default();
}
