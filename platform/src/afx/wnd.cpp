#include <algorithm>
#include <mutex>
#include <set>
#include <unordered_map>

#include "platform/format.h"

#include "afx_internal.h"
#include "../menus/menu_links.h"
#include "platform/afx/afxmenu.h"

#include "platform/afx/afxgdi.h"
#include "platform/afx/afxres.h"
#include "platform/afx/afxwnd.h"
#include "platform/afx/afxwndof.h"
#include "platform/sync.h"

namespace {

struct WndMaps {
    std::unordered_map<std::uint32_t, CWnd*> permanent;
    std::unordered_map<std::uint32_t, CWnd*> temporary;
    // Temporaries of classes derived from CWnd, asked for by platform::afx::FromHandleOf.
    std::unordered_multimap<std::uint32_t, CWnd*> typed;
    ~WndMaps() { Clear(); }

    void Clear()
    {
        auto temps = std::move(temporary);
        auto typedTemps = std::move(typed);
        temporary.clear();
        typed.clear();
        auto release = [](CWnd* w) {
            w->m_hWnd = HWND();
            delete w;
        };
        for (auto& [h, w] : temps) release(w);
        for (auto& [h, w] : typedTemps) release(w);
    }
};

thread_local WndMaps t_maps;

// The message the thread's window procedure is handling, for Default().
struct CurrentMessage {
    HWND hwnd;
    UINT message { 0 };
    WPARAM wParam { 0 };
    LPARAM lParam { 0 };
};
thread_local CurrentMessage t_message;

// CreateEx hands the object to the creation hook, which attaches it at the new window's
// first message, before WM_NCCREATE runs through the message map.
thread_local CWnd* t_pendingCreate = nullptr;
thread_local HWND t_createdWindow;
thread_local HHOOK t_createHook;

HWND HandleOf(LPARAM value) { return HWND(static_cast<std::uint32_t>(value)); }

bool CallEntry(CCmdTarget* target, const AFX_MSGMAP_ENTRY* entry, AFX_MSGCALL& call)
{
    return entry && entry->pfn(target, call);
}

}  // namespace

struct AfxWndAccess {
    static void AttachCreating(CWnd* wnd, HWND hwnd)
    {
        wnd->Attach(hwnd);
        wnd->PreSubclassWindow();
        const auto old = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
        if (old != &AfxWndProc) wnd->m_pfnSuper = old;
    }
};

namespace {

LRESULT CreateHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && cwp && t_pendingCreate && !CWnd::FromHandlePermanent(cwp->hwnd) &&
        (cwp->message == WM_GETMINMAXINFO || cwp->message == WM_NCCREATE)) {
        CWnd* wnd = t_pendingCreate;
        t_pendingCreate = nullptr;
        t_createdWindow = cwp->hwnd;
        AfxWndAccess::AttachCreating(wnd, cwp->hwnd);
    }
    return ::CallNextHookEx(t_createHook, code, wParam, lParam);
}

}  // namespace

namespace platform::afx {

CreateHook::CreateHook(CWnd* wnd)
    : m_wnd(wnd), m_outerPending(t_pendingCreate), m_outerCreated(t_createdWindow), m_installed(!t_createHook)
{
    if (m_installed) t_createHook = ::SetWindowsHookExW(WH_CALLWNDPROC, &CreateHookProc, HINSTANCE(), GetCurrentThreadId());
    t_pendingCreate = wnd;
    t_createdWindow = HWND();
}

CreateHook::~CreateHook()
{
    t_pendingCreate = m_outerPending;
    t_createdWindow = m_outerCreated;
    if (m_installed) {
        ::UnhookWindowsHookEx(t_createHook);
        t_createHook = HHOOK();
    }
}

bool CreateHook::Attached() const { return t_pendingCreate != m_wnd; }
HWND CreateHook::Created() const { return t_createdWindow; }

HWND& LockoutNotifyWindow()
{
    static thread_local HWND window;
    return window;
}

}  // namespace platform::afx

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_CTLCOLOR()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

LPCWSTR AfxDefaultWndClass()
{
    static const wchar_t* const name = [] {
        WNDCLASSEXW wc;
        wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
        wc.lpfnWndProc = &::DefWindowProcW;
        wc.lpszClassName = L"AfxWnd";
        ::RegisterClassExW(&wc);
        return L"AfxWnd";
    }();
    return name;
}

LPCWSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    static std::mutex lock;
    static std::set<std::wstring> names;
    const HINSTANCE instance = AfxGetInstanceHandle();
    const std::wstring name = platform::FormatW(L"Afx:%08X:%X:%08X:%08X:%08X", instance.value, nClassStyle, hCursor.value,
                                                hbrBackground.value, hIcon.value);
    std::lock_guard<std::mutex> guard(lock);
    const std::wstring& kept = *names.insert(name).first;
    WNDCLASSEXW existing;
    if (::GetClassInfoExW(instance, kept.c_str(), &existing)) return kept.c_str();
    WNDCLASSEXW wc;
    wc.style = nClassStyle;
    wc.lpfnWndProc = &::DefWindowProcW;
    wc.hInstance = instance;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.hIcon = hIcon;
    wc.lpszClassName = kept.c_str();
    if (!::RegisterClassExW(&wc)) AfxThrowResourceException();
    return kept.c_str();
}

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (!wnd) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    const CurrentMessage saved = t_message;
    t_message = CurrentMessage { hwnd, message, wParam, lParam };
    const LRESULT result = wnd->WindowProc(message, wParam, lParam);
    // A handler that did not chain to CWnd::OnNcDestroy still gets the object released.
    if (message == WM_NCDESTROY) {
        if (CWnd* still = CWnd::FromHandlePermanent(hwnd)) still->FinishNcDestroy();
    }
    t_message = saved;
    return result;
}

CWnd::~CWnd()
{
    if (!m_hWnd) return;
    const HWND h = m_hWnd;
    if (FromHandlePermanent(h) != this) return;
    // Destroyed here, only this class's handlers still run.
    if (::IsWindow(h)) ::DestroyWindow(h);
    if (FromHandlePermanent(h) == this) Detach();
}

// ---- Maps ----
CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    if (!hwnd) return nullptr;
    auto it = t_maps.permanent.find(hwnd.value);
    return it == t_maps.permanent.end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (!hwnd) return nullptr;
    if (CWnd* wnd = FromHandlePermanent(hwnd)) return wnd;
    CWnd*& temp = t_maps.temporary[hwnd.value];
    if (!temp) temp = new CWnd(hwnd);
    return temp;
}

CWnd* platform::afx::FromHandleOf(HWND hwnd, bool (*isOf)(CWnd*), CWnd* (*make)())
{
    if (!hwnd) return nullptr;
    if (CWnd* wnd = CWnd::FromHandlePermanent(hwnd); wnd && isOf(wnd)) return wnd;
    if (const auto plain = t_maps.temporary.find(hwnd.value); plain != t_maps.temporary.end() && isOf(plain->second))
        return plain->second;
    const auto [first, last] = t_maps.typed.equal_range(hwnd.value);
    for (auto it = first; it != last; ++it)
        if (isOf(it->second)) return it->second;
    CWnd* temp = make();
    temp->m_hWnd = hwnd;
    t_maps.typed.emplace(hwnd.value, temp);
    return temp;
}

void CWnd::DeleteTempMap() { t_maps.Clear(); }

BOOL CWnd::Attach(HWND hwnd)
{
    if (m_hWnd || !hwnd || FromHandlePermanent(hwnd)) return FALSE;
    m_hWnd = hwnd;
    t_maps.permanent[hwnd.value] = this;
    return TRUE;
}

HWND CWnd::Detach()
{
    const HWND h = m_hWnd;
    if (h) {
        auto it = t_maps.permanent.find(h.value);
        if (it != t_maps.permanent.end() && it->second == this) t_maps.permanent.erase(it);
    }
    m_hWnd = HWND();
    return h;
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    if (!::IsWindow(hwnd) || !Attach(hwnd)) return FALSE;
    PreSubclassWindow();
    const auto old = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    if (old != &AfxWndProc) m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    if (!parent) return FALSE;
    const HWND child = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
    return child ? SubclassWindow(child) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    if (m_pfnSuper && ::IsWindow(m_hWnd))
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

// ---- Creation and destruction ----
BOOL CWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    if (!cs.lpszClass) cs.lpszClass = AfxDefaultWndClass();
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

BOOL CWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    (void)pContext;
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : HWND(), HMENU(nID), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    if (m_hWnd) return FALSE;
    CREATESTRUCTW cs;
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }

    bool attached = false;
    HWND created;
    HWND hwnd;
    {
        platform::afx::CreateHook hook(this);
        hwnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                 cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
        attached = hook.Attached();
        created = hook.Created();
    }

    if (!attached) {
        // The window never came to life, so nothing else will run the last call.
        PostNcDestroy();
        return FALSE;
    }
    if (!hwnd) {
        // Creation failed after attaching: release the handle unless WM_NCDESTROY already did.
        if (CWnd* still = FromHandlePermanent(created)) still->Detach();
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd) return FALSE;
    const HWND h = m_hWnd;
    const bool permanent = FromHandlePermanent(h) == this;
    const BOOL destroyed = ::DestroyWindow(h);
    // Compared, not touched: PostNcDestroy may have deleted this.
    if (permanent && FromHandlePermanent(h) == this) Detach();
    return destroyed;
}

void CWnd::OnNcDestroy()
{
    Default();
    FinishNcDestroy();
}

void CWnd::FinishNcDestroy()
{
    if (m_pfnSuper && ::IsWindow(m_hWnd) &&
        reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC)) == &AfxWndProc)
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    Detach();
    PostNcDestroy();
}

// ---- Message routing ----
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper) return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    const CurrentMessage& m = t_message;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        result = 1;
    } else if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (!header || !header->hwndFrom || !OnNotify(wParam, lParam, &result)) return FALSE;
    } else {
        UINT mapped = message;
        AFX_CTLCOLOR color;
        AFX_MSGCALL call { message, wParam, lParam };
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
            mapped = WM_CTLCOLOR;
            color = AFX_CTLCOLOR { HandleOf(lParam), HDC(static_cast<std::uint32_t>(wParam)), message - WM_CTLCOLORMSGBOX };
            call.extra = &color;
        }
        const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), mapped, 0, 0);
        // The handler may delete this (PostNcDestroy); only locals are touched after it.
        if (!CallEntry(this, entry, call)) return FALSE;
        result = call.result;
    }
    if (pResult) *pResult = result;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    const HWND control = HandleOf(lParam);
    // While UpdateData fills the controls, their notifications do not reach the handlers.
    if (control && code != CN_COMMAND && platform::afx::LockoutNotifyWindow() == m_hWnd) return TRUE;
    if (control && ReflectMessage(control, WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header) return FALSE;
    if (header->hwndFrom && ReflectMessage(header->hwndFrom, WM_NOTIFY, wParam, lParam, pResult)) return TRUE;
    AFX_NOTIFY notify { pResult, header };
    // The sender's control id, not the record's idFrom, picks the entry, as the framework does.
    return OnCmdMsg(static_cast<UINT>(::GetDlgCtrlID(header->hwndFrom)), static_cast<int>(MAKELONG(static_cast<WORD>(header->code), WM_NOTIFY)),
                    &notify, nullptr);
}

BOOL CWnd::ReflectMessage(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    CWnd* child = FromHandlePermanent(hWndChild);
    return child ? child->OnChildNotify(message, wParam, lParam, pResult) : FALSE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    AFX_MSGCALL call { message, wParam, lParam };
    const AFX_MSGMAP_ENTRY* entry = nullptr;
    LRESULT local = 0;
    AFX_NOTIFY notify;
    AFX_CTLCOLOR color;
    if (message == WM_COMMAND) {
        entry = FindMessageEntry(GetMessageMap(), WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0);
    } else if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (!header) return FALSE;
        notify = AFX_NOTIFY { pResult ? pResult : &local, header };
        call.extra = &notify;
        entry = FindMessageEntry(GetMessageMap(), WM_REFLECT_BASE + WM_NOTIFY, static_cast<WORD>(header->code), 0);
    } else if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        color = AFX_CTLCOLOR { m_hWnd, HDC(static_cast<std::uint32_t>(wParam)), message - WM_CTLCOLORMSGBOX };
        call.extra = &color;
        entry = FindMessageEntry(GetMessageMap(), WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0);
    } else if (message == WM_DRAWITEM || message == WM_MEASUREITEM) {
        entry = FindMessageEntry(GetMessageMap(), WM_REFLECT_BASE + message, 0, 0);
    }
    if (!CallEntry(this, entry, call)) return FALSE;
    if (pResult && message != WM_NOTIFY) *pResult = call.result;
    return TRUE;
}

HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    LRESULT result = 0;
    if (pWnd && pDC &&
        ReflectMessage(pWnd->m_hWnd, WM_CTLCOLORMSGBOX + nCtlColor, static_cast<WPARAM>(pDC->m_hDC.value),
                       static_cast<LPARAM>(pWnd->m_hWnd.value), &result))
        return HBRUSH(static_cast<std::uint32_t>(result));
    return HBRUSH(static_cast<std::uint32_t>(Default()));
}

void CWnd::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct && lpDrawItemStruct->CtlType == ODT_MENU) {
        // A menu's item: the menu handle rides in hwndItem.
        if (CMenu* menu = CMenu::FromHandlePermanent(HMENU(lpDrawItemStruct->hwndItem.value))) {
            menu->DrawItem(lpDrawItemStruct);
            return;
        }
    } else if (lpDrawItemStruct &&
               ReflectMessage(lpDrawItemStruct->hwndItem, WM_DRAWITEM, static_cast<WPARAM>(nIDCtl),
                              reinterpret_cast<LPARAM>(lpDrawItemStruct), nullptr)) {
        return;
    }
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct && lpMeasureItemStruct->CtlType == ODT_MENU) {
        if (CMenu* menu = CMenu::FromHandlePermanent(platform::menus::OwnerDrawMenu())) {
            menu->MeasureItem(lpMeasureItemStruct);
            return;
        }
    } else if (lpMeasureItemStruct &&
               ReflectMessage(::GetDlgItem(m_hWnd, static_cast<int>(lpMeasureItemStruct->CtlID)), WM_MEASUREITEM,
                              static_cast<WPARAM>(nIDCtl), reinterpret_cast<LPARAM>(lpMeasureItemStruct), nullptr)) {
        return;
    }
    Default();
}

BOOL CWnd::PreTranslateMessage(MSG* pMsg)
{
    (void)pMsg;
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND h = pMsg ? pMsg->hwnd : HWND(); h; h = ::GetParent(h)) {
        if (CWnd* wnd = FromHandlePermanent(h); wnd && wnd->PreTranslateMessage(pMsg)) return TRUE;
        if (h == hWndStop) break;
    }
    return FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

// ---- Wrappers ----
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }

CWnd* CWnd::GetTopLevelParent() const
{
    HWND top = m_hWnd;
    while (top && (::GetWindowLongPtrW(top, GWL_STYLE) & WS_CHILD)) top = ::GetParent(top);
    return FromHandle(top);
}

CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
void CWnd::GetDlgItem(int nID, HWND* phWnd) const { *phWnd = ::GetDlgItem(m_hWnd, nID); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
int CWnd::SetDlgCtrlID(int nID) { return static_cast<int>(::SetWindowLongPtrW(m_hWnd, GWLP_ID, nID)); }
CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    return FromHandle(::SetParent(m_hWnd, pWndNewParent ? pWndNewParent->m_hWnd : HWND()));
}
CWnd* CWnd::GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
BOOL CWnd::IsChild(const CWnd* pWnd) const { return pWnd && ::IsChild(m_hWnd, pWnd->m_hWnd); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)); }

namespace {

BOOL ModifyLong(HWND hwnd, int index, DWORD remove, DWORD add, UINT flags)
{
    const DWORD old = static_cast<DWORD>(::GetWindowLongPtrW(hwnd, index));
    const DWORD updated = (old & ~remove) | add;
    if (old == updated) return FALSE;
    ::SetWindowLongPtrW(hwnd, index, static_cast<LONG_PTR>(updated));
    if (flags) ::SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) { return ModifyLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags); }
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}
void CWnd::SetWindowText(LPCWSTR lpszString) { ::SetWindowTextW(m_hWnd, lpszString); }
int CWnd::GetWindowText(LPWSTR lpszStringBuf, int nMaxCount) const { return ::GetWindowTextW(m_hWnd, lpszStringBuf, nMaxCount); }
void CWnd::GetWindowText(CString& rString) const
{
    const int length = ::GetWindowTextLengthW(m_hWnd);
    ::GetWindowTextW(m_hWnd, rString.GetBuffer(length + 1), length + 1);
    rString.ReleaseBuffer();
}
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    ::SendMessageW(m_hWnd, WM_SETFONT, pFont ? static_cast<WPARAM>(pFont->m_hObject.value) : 0, bRedraw);
}
CFont* CWnd::GetFont() const
{
    const auto font = static_cast<std::uint32_t>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    return font ? CFont::FromHandle(HFONT(font)) : nullptr;
}
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
void CWnd::ClientToScreen(LPRECT lpRect) const { ::MapWindowPoints(m_hWnd, HWND(), reinterpret_cast<LPPOINT>(lpRect), 2); }
void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
void CWnd::ScreenToClient(LPRECT lpRect) const { ::MapWindowPoints(HWND(), m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2); }
void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const
{
    ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : HWND(), reinterpret_cast<LPPOINT>(lpRect), 2);
}
void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const
{
    ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : HWND(), lpPoint, nCount);
}
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) { ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint); }
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : HWND(), x, y, cx, cy, nFlags);
}
void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
void CWnd::ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags)
{
    return ::RedrawWindow(m_hWnd, lpRectUpdate, prgnUpdate ? HRGN(*prgnUpdate) : HRGN(), flags);
}
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) { return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer); }
BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* pDC)
{
    if (!pDC) return 0;
    return ::ReleaseDC(m_hWnd, pDC->m_hDC);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    CRect area;
    const HWND parent = ::GetParent(m_hWnd);
    const HWND owner = pAlternateOwner ? pAlternateOwner->m_hWnd : parent;
    const bool child = (GetStyle() & WS_CHILD) != 0;
    if (child && parent) {
        ::GetClientRect(parent, &area);
    }
    // A pop-up centres over its owner, unless that is hidden or minimized, and stays inside the
    // work area of the monitor it is centred on.
    CRect work;
    if (!child || !parent) {
        const bool overOwner = owner && ::IsWindowVisible(owner) && !::IsIconic(owner);
        MONITORINFO info;
        ::GetMonitorInfoW(::MonitorFromWindow(overOwner ? owner : m_hWnd, MONITOR_DEFAULTTONEAREST), &info);
        work = info.rcWork;
        if (overOwner) ::GetWindowRect(owner, &area);
        else area = work;
    }
    CRect rect;
    ::GetWindowRect(m_hWnd, &rect);
    if (child && parent) ::MapWindowPoints(HWND(), parent, reinterpret_cast<LPPOINT>(&rect), 2);
    int x = area.left + (area.Width() - rect.Width()) / 2;
    int y = area.top + (area.Height() - rect.Height()) / 2;
    if (!child || !parent) {
        x = std::max<int>(work.left, std::min<int>(x, work.right - rect.Width()));
        y = std::max<int>(work.top, std::min<int>(y, work.bottom - rect.Height()));
    }
    ::SetWindowPos(m_hWnd, HWND(), x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
