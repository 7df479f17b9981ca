// The first-generation tab strip's window, its sheet list and its notifications.
#include "controls/CustomTab.h"

#include <utility>

#include "common/ControlWindow.h"
#include "common/SdkNames.h"
#include "controls/CustomScrollBar.h"
#include "platform/atlimage.h"
#include "tabs/TabCanvas.h"
#include "tabs/TabShapes.h"

namespace {

constexpr const wchar_t* TabClass = L"MFCCustomTabCtrl";

}  // namespace

BEGIN_MESSAGE_MAP(CCustomTab, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_MOUSEHOVER()
ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CCustomTab::CCustomTab(bool vertical) : m_vertical(vertical), m_padding(DpiScaleX(10))
{
    for (auto& canvas : m_canvases) canvas = std::make_unique<zrctrls::TabCanvas>();
}

CCustomTab::~CCustomTab()
{
    if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (m_dragCursor) ::DestroyIcon(m_dragCursor);
    m_tabMsgFn = nullptr;
}

BOOL CCustomTab::RegisterWindowClass()
{
    return zrctrls::RegisterControlClass(TabClass);
}

BOOL CCustomTab::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    m_createdByCreate = true;
    m_controlId = nID;
    return CWnd::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext);
}

BOOL CCustomTab::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle,
                          const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    m_createdByCreate = true;
    m_controlId = nID;
    return CWnd::CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, lpParam);
}

BOOL CCustomTab::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x, int y,
                          int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    m_createdByCreate = true;
    return CWnd::CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent,
                          nIDorHMenu, lpParam);
}

BOOL CCustomTab::Create(LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return Create(TabClass, lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

int CCustomTab::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1) return -1;
    Prepare();
    return 0;
}

void CCustomTab::PreSubclassWindow()
{
    // A dialog-template control gets no WM_CREATE of ours.
    if (!m_createdByCreate) Prepare();
    CWnd::PreSubclassWindow();
}

void CCustomTab::Prepare()
{
    zrctrls::BringToTop(m_hWnd);
    GetPartRect();
    // Painters an owner set before the window existed give way to the built-in ones.
    m_bkOwner = this;
    m_drawBKFn = &BuiltInBK;
    m_drawOwner = this;
    m_drawSheetFn = &BuiltInSheet;
    if (m_subRowBar) return;
    m_subRowBar = std::make_unique<CCustomScrollBar>(0);
    CCustomScrollBar::RegisterWindowClass();
    m_subRowBar->Create(L"", WS_CHILD, RECT {}, this, SubRowBarId);
}

void CCustomTab::OnSize(UINT, int, int)
{
    Default();
    zrctrls::BringToTop(m_hWnd);
    GetPartRect();
}

BOOL CCustomTab::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CCustomTab::SetHost(CustomTabHost* host)
{
    m_host = host;
}

// ---- Sheets ----

bool CCustomTab::IsValid(int index) const
{
    return index >= 0 && index < GetTabSheetCount();
}

void CCustomTab::AddTabSheet(std::wstring name, std::wstring data, const std::map<std::wstring, std::wstring>& attributes)
{
    TabSheetInfo sheet;
    sheet.name = std::move(name);
    sheet.data = std::move(data);
    sheet.attributes = attributes;
    m_sheets.push_back(std::move(sheet));
    GetPartRect();
    ReDraw(FALSE);
}

void CCustomTab::DelTab(int index)
{
    if (!IsValid(index)) return;
    m_sheets.erase(m_sheets.begin() + index);
    if (index == m_active)
        m_active = -1;
    else if (index < m_active)
        --m_active;
    if (m_hover >= GetTabSheetCount()) m_hover = -1;
    GetPartRect();
    ReDraw(FALSE);
}

void CCustomTab::ClearTab()
{
    if (m_sheets.empty()) return;
    m_sheets.clear();
    m_active = -1;
    m_hover = -1;
    GetPartRect();
    ReDraw(FALSE);
}

int CCustomTab::GetTabSheetName(int index, std::wstring& name) const
{
    if (!IsValid(index)) return 0;
    name = m_sheets[index].name;
    return 1;
}

int CCustomTab::SetTabSheetName(int index, const std::wstring& name)
{
    if (!IsValid(index)) return 0;
    m_sheets[index].name = name;
    GetPartRect();
    ReDraw(FALSE);
    return 1;
}

int CCustomTab::GetTabSheetData(int index, std::wstring& data) const
{
    if (!IsValid(index)) return 0;
    data = m_sheets[index].data;
    return 1;
}

int CCustomTab::GetTabSheetCount() const
{
    return static_cast<int>(m_sheets.size());
}

int CCustomTab::GetSubTabSheetCount() const
{
    return static_cast<int>(m_SubTabSheets.size());
}

bool CCustomTab::GetItemRect(int index, RECT& rect) const
{
    if (!IsValid(index)) return false;
    rect = m_sheets[index].rect;
    return true;
}

RECT CCustomTab::GetTabSheetRect(int index) const
{
    if (!IsValid(index)) return RECT { -1, -1, -1, -1 };
    RECT rect = m_sheets[index].rect;
    if (m_hWnd) {
        POINT corners[2] = { { rect.left, rect.top }, { rect.right, rect.bottom } };
        ::MapWindowPoints(m_hWnd, HWND(), corners, 2);
        rect = RECT { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
    }
    return rect;
}

bool CCustomTab::HasSubTab(std::wstring name) const
{
    for (const TabSheetInfo& sheet : m_sheets)
        if (sheet.name == name) return true;
    return false;
}

void CCustomTab::ReDraw(int erase)
{
    if (!m_hWnd) return;
    ::InvalidateRect(m_hWnd, nullptr, erase);
    RedrawSubRowBar(TRUE);
}

void CCustomTab::ReDrawSheet(int index, int erase)
{
    if (IsValid(index) && m_hWnd) ::InvalidateRect(m_hWnd, nullptr, erase);
}

void CCustomTab::RedrawSubRowBar(BOOL erase)
{
    if (m_subRowBar && m_subRowBar->m_hWnd && ::IsWindowVisible(m_subRowBar->m_hWnd))
        ::InvalidateRect(m_subRowBar->m_hWnd, nullptr, erase);
}

int CCustomTab::MoveTabSheet(int from, int to)
{
    return zrctrls::MoveItemBefore(m_sheets, from, to);
}

// ---- Callbacks and images ----

void CCustomTab::SetCallBack(void* data, MsgCallback fn)
{
    m_msgData = data;
    m_msgFn = fn;
}

void CCustomTab::SetDrawBKCallbackFun(CWnd* owner, DrawBKCallback fn)
{
    if (!owner || !fn) return;
    m_bkOwner = owner;
    m_drawBKFn = fn;
}

void CCustomTab::SetDrawTabSheetCallbackFun(CWnd* owner, DrawSheetCallback fn)
{
    if (!owner || !fn) return;
    m_drawOwner = owner;
    m_drawSheetFn = fn;
}

void CCustomTab::SetCustomTabSelChangedCallbackFun(void* data, SelChangedCallback fn)
{
    m_selData = data;
    m_selFn = fn;
}

void CCustomTab::SetTabMsgCallBack(TabMsgCallback fn)
{
    m_tabMsgFn = std::move(fn);
}

void CCustomTab::SetDrawArrowCallbackFun(DrawArrowCallback fn)
{
    m_drawArrowFn = fn;
}

void CCustomTab::SetExtendFuncDrawCallBack(ExtendDrawCallback fn)
{
    m_extendFn = fn;
}

void CCustomTab::SetRenderingHint(bool gdiPlusText)
{
    m_gdiPlusText = gdiPlusText;
}

void CCustomTab::SetDragCursor(HICON icon)
{
    if (m_dragCursor) ::DestroyIcon(m_dragCursor);
    m_dragCursor = icon ? ::CopyIcon(icon) : HICON();
}

// ---- Notifications ----

void CCustomTab::Notify(UINT code, NMHDR* record, bool viaTabCallback)
{
    if (!m_hWnd) return;
    record->hwndFrom = m_hWnd;
    record->idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    record->code = code;
    if (viaTabCallback && m_tabMsgFn) {
        m_tabMsgFn(m_hWnd, code, static_cast<UINT>(record->idFrom), reinterpret_cast<LPARAM>(record));
        return;
    }
    const HWND parent = ::GetParent(m_hWnd);
    if (parent) ::SendMessageW(parent, WM_NOTIFY, record->idFrom, reinterpret_cast<LPARAM>(record));
}

void CCustomTab::NotifyBeginChanged()
{
    NMBeginChanged record {};
    Notify(CTN_BEGINCHANGED, &record.hdr, false);
}

LRESULT CCustomTab::SendToParent(UINT message, WPARAM wParam) const
{
    const HWND parent = m_hWnd ? ::GetParent(m_hWnd) : HWND();
    return parent ? ::SendMessageW(parent, message, wParam, 0) : 0;
}
