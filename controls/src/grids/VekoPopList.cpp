#include "controls/VekoPopList.h"

#include <algorithm>

#include "common/ControlWindow.h"
#include "controls/VKTCtrlConfig.h"
#include "controls/VekoControl.h"
#include "platform/windlg.h"
#include "statics/DrawHelpers.h"

using C = CVKTCtrlConfig;

namespace {

constexpr const wchar_t* PopListClass = L"VekoPopListWnd";
constexpr int BarWidth = 10;   // the bar's share of the list's width
constexpr int TextIndent = 5;

void VekoPopListFillSolid(HDC dc, const RECT& r, COLORREF color)
{
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
}

bool ClientEmpty(HWND hwnd, RECT* client)
{
    ::GetClientRect(hwnd, client);
    return client->right <= 0 || client->bottom <= 0;
}

}  // namespace

IMPLEMENT_DYNAMIC(CVekoPopList, CWnd)
IMPLEMENT_DYNAMIC(CVekoGridPopList, CVekoPopList)

BEGIN_MESSAGE_MAP(CVekoPopList, CWnd)
ON_WM_MOUSEMOVE()
ON_MESSAGE(PopListCaptureMsg, OnCaptureRequest)
ON_WM_CAPTURECHANGED()
ON_WM_KILLFOCUS()
ON_WM_SETFOCUS()
ON_WM_KEYDOWN()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

CVekoPopList::CVekoPopList()
{
    C::InitPopList();
    m_nItemHeight = static_cast<int>(C::m_popListFontH * 1.2 + 0.5);
    m_hFont = C::m_popListFont;
    m_clrText = C::m_popListTxtClr;
    m_clrBk = C::m_popListBkClr;
    m_clrHoverBk = C::m_popListBkClr_sel;
    m_clrHoverText = C::m_popListTxtClr_sel;
    m_clrBorder = C::m_popListBorderClr;
}

CVekoPopList::~CVekoPopList()
{
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
    if (m_bmpMem) ::DeleteObject(m_bmpMem);
}

BOOL CVekoPopList::RegisterWindowClass()
{
    return zrctrls::RegisterControlClass(PopListClass, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                                         HBRUSH(COLOR_3DFACE + 1));
}

BOOL CVekoPopList::Create(DWORD dwStyle, const RECT& rect, CWnd* pOwner)
{
    if (!RegisterWindowClass()) return FALSE;
    m_pOwner = pOwner;
    RECT place = rect;
    if (m_nWidth > 0)
        place.right = place.left + m_nWidth;
    else
        m_nWidth = rect.right - rect.left;
    const DWORD style = (dwStyle & ~0xC0000000u) | WS_POPUP;
    if (!CreateEx(0, PopListClass, L"", style, place, pOwner, 0)) return FALSE;
    m_vScroll.Create(RECT {}, this);
    return TRUE;
}

// ---- Items ----

int CVekoPopList::AddString(const wchar_t* text)
{
    m_items.push_back(Item { text ? text : L"", 0 });
    CalcLayout();
    return GetCount() + 1;
}

int CVekoPopList::InsertString(int index, const wchar_t* text)
{
    index = std::max(index, 0);
    const Item item { text ? text : L"", 0 };
    int result = index;
    if (index < GetCount()) {
        m_items.insert(m_items.begin() + index, item);
    } else {
        result = GetCount();
        m_items.push_back(item);
    }
    CalcLayout();
    return result;
}

int CVekoPopList::DeleteString(int index)
{
    if (index < 0 || index >= GetCount()) return -1;
    m_items.erase(m_items.begin() + index);
    CalcLayout();
    return index;
}

void CVekoPopList::ResetContent()
{
    m_items.clear();
    m_nCurSel = -1;
    CalcLayout();
}

int CVekoPopList::SetItemData(int index, DWORD_PTR data)
{
    if (index < 0 || index >= GetCount()) return -1;
    m_items[index].data = data;
    return index;
}

DWORD_PTR CVekoPopList::GetItemData(int index) const
{
    return index < 0 || index >= GetCount() ? 0 : m_items[index].data;
}

void CVekoPopList::GetItemText(int index, CString& text) const
{
    text = index < 0 || index >= GetCount() ? L"" : m_items[index].text.c_str();
}

int CVekoPopList::GetCurSel() const { return m_items.empty() ? -1 : m_nCurSel; }

int CVekoPopList::SetCurSel(int index)
{
    m_nCurSel = index;
    m_nOpenSel = index;
    return index;
}

int CVekoPopList::GetSelString(CString& text) const
{
    if (m_nCurSel < 0 || m_nCurSel >= GetCount()) {
        text = L"";
        return -1;
    }
    text = m_items[m_nCurSel].text.c_str();
    return m_nCurSel;
}

void CVekoPopList::SetMaxVisibleItems(int count)
{
    const bool changed = count != m_nMaxVisible;
    m_nMaxVisible = count;
    if (!changed || !m_hWnd) return;
    CalcLayout();
    DiscardBitmap();
    RECT window {};
    ::GetWindowRect(m_hWnd, &window);
    ::SetWindowPos(m_hWnd, HWND(), 0, 0, window.right - window.left, m_nWindowHeight,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CVekoPopList::SetWidth(int)
{
    ::MessageBoxW(m_hWnd, L"没实现!", nullptr, MB_OK);
    return m_nWidth;
}

// ---- Layout ----

void CVekoPopList::CalcLayout()
{
    m_bScrolling = m_nMaxVisible < GetCount();
    const int rows = std::min(m_nMaxVisible, std::max(GetCount(), 1));
    m_nWindowHeight = rows * m_nItemHeight + 2;
}

void CVekoPopList::GetRealClientRect(RECT* r)
{
    if (!r) return;
    ::GetClientRect(m_hWnd, r);
    r->top += 1;
    r->bottom -= 1;
    if (m_bScrolling) r->right -= BarWidth;
}

bool CVekoPopList::GetItemRect(int index, RECT* r)
{
    if (!r || index < m_nTopItem || index >= GetCount() || index >= m_nTopItem + m_nMaxVisible) return false;
    RECT real {};
    GetRealClientRect(&real);
    r->left = real.left;
    r->right = real.right;
    r->top = (index - m_nTopItem) * m_nItemHeight + 1;
    r->bottom = r->top + m_nItemHeight;
    return true;
}

void CVekoPopList::GetParentRect(RECT& r)
{
    r = RECT {};
    if (m_pOwner && m_pOwner->m_hWnd) ::GetWindowRect(m_pOwner->m_hWnd, &r);
}

// ---- Opening and closing ----

void CVekoPopList::Show()
{
    if (!m_hWnd || ::IsWindowVisible(m_hWnd)) return;
    m_nTopItem = 0;
    m_nOpenSel = m_nCurSel;
    CalcLayout();
    RECT anchor {};
    GetParentRect(anchor);
    m_nWidth = anchor.right - anchor.left;
    const int height = m_nWindowHeight;
    RECT work {};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int top = work.bottom > anchor.bottom + 1 + height ? anchor.bottom + 1 : anchor.top - 1 - height;
    ::SetWindowPos(m_hWnd, HWND(), anchor.left, top, m_nWidth, height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_bScrolling) {
        m_vScroll.m_nMin = 0;
        m_vScroll.m_nMax = GetCount() - 1;
        m_vScroll.m_nPage = m_nMaxVisible;
        m_vScroll.m_nPos = 0;
        m_vScroll.CalcLayout();
        m_vScroll.DrawMem();
    }
    CalcHoverItem();
    DiscardBitmap();
    DrawMem();
    ::ShowWindow(m_hWnd, SW_SHOW);
    ::PostMessageW(m_hWnd, PopListCaptureMsg, 0, 0);
}

// A hidden list gives up the capture too, or the next click would go to nothing visible.
void CVekoPopList::Hide()
{
    if (!m_hWnd) return;
    const bool closing = m_bClosing;
    m_bClosing = true;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    ::ShowWindow(m_hWnd, SW_HIDE);
    m_bClosing = closing;
}

LRESULT CVekoPopList::OnCaptureRequest(WPARAM, LPARAM)
{
    if (::IsWindowVisible(m_hWnd)) ::SetCapture(m_hWnd);
    return 0;
}

// The bar releases the capture at the end of its own press; the open list takes it back, so
// that a later click outside still closes it.
void CVekoPopList::OnCaptureChanged(CWnd* pWnd)
{
    Default();
    if (m_bClosing || !::IsWindowVisible(m_hWnd) || SafeHwnd(pWnd) == m_hWnd) return;
    if (!pWnd) ::PostMessageW(m_hWnd, PopListCaptureMsg, 0, 0);
}

void CVekoPopList::Close()
{
    m_bClosing = true;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    Hide();
    m_bClosing = false;
}

// Once told, the choice is the one to compare the next closing with.
void CVekoPopList::Notify(int index)
{
    m_nOpenSel = index;
    if (m_pOwner && m_pOwner->m_hWnd) ::PostMessageW(m_pOwner->m_hWnd, PopListNotifyMsg, 1, index);
}

void CVekoPopList::OnSetFocus(CWnd*)
{
    Default();
    ::SetCapture(m_hWnd);
}

void CVekoPopList::OnKillFocus(CWnd*)
{
    Default();
    Close();
    if (m_nCurSel != m_nOpenSel && !m_items.empty()) Notify(m_nCurSel);
}

void CVekoPopList::OnKeyDown(UINT, UINT, UINT)
{
    m_bClosing = true;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    Default();
    Hide();
    m_bClosing = false;
    if (!m_items.empty()) Notify(m_nCurSel);
}

void CVekoPopList::OnLButtonDown(UINT, CPoint point)
{
    m_bClosing = true;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    VEKOHITTESTINFO info { point.x, point.y, 0, -1 };
    HitTest(info);
    Hide();
    m_bClosing = false;
    if (info.item == -1 || m_items.empty()) return;
    m_nCurSel = info.item;
    m_nOpenSel = info.item;
    Notify(info.item);
}

void CVekoPopList::OnLButtonDblClk(UINT, CPoint)
{
    m_bClosing = true;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    CalcHoverItem();
    Hide();
    m_bClosing = false;
    m_nCurSel = m_nHoverItem;
    if (m_nCurSel != m_nOpenSel && !m_items.empty()) Notify(m_nCurSel);
}

// ---- Pointer ----

int CVekoPopList::HitTest(VEKOHITTESTINFO& info)
{
    RECT real {};
    GetRealClientRect(&real);
    const POINT p { info.x, info.y };
    const bool inside = m_nItemHeight > 0 && ::PtInRect(&real, p);
    info.item = inside ? m_nTopItem + (info.y - real.top) / m_nItemHeight : -1;
    return info.item;
}

void CVekoPopList::CalcHoverItem()
{
    POINT cursor {};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(m_hWnd, &cursor);
    VEKOHITTESTINFO info { cursor.x, cursor.y, 0, -1 };
    m_nHoverItem = HitTest(info);
}

void CVekoPopList::OnMouseMove(UINT, CPoint)
{
    const int before = m_nHoverItem;
    CalcHoverItem();
    if (before == m_nHoverItem) return;
    DrawMem();
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CVekoPopList::OnVScroll(UINT nSBCode, UINT, CScrollBar*)
{
    if (nSBCode <= SB_ENDSCROLL) {
        m_nTopItem = m_vScroll.GetScrollPos();
        DrawMem();
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
    Default();
}

// ---- Drawing ----

void CVekoPopList::DiscardBitmap()
{
    if (m_bmpMem) ::DeleteObject(m_bmpMem);
    m_bmpMem = HBITMAP();
}

void CVekoPopList::DrawMem()
{
    RECT client {};
    if (!m_hWnd || ClientEmpty(m_hWnd, &client)) return;
    HDC windowDc = ::GetDC(m_hWnd);
    if (!m_bmpMem)
        m_bmpMem = ::CreateCompatibleBitmap(windowDc, client.right, m_nMaxVisible * m_nItemHeight + 2);
    HDC mem = ::CreateCompatibleDC(windowDc);
    const HGDIOBJ old = ::SelectObject(mem, m_bmpMem);
    ::SetBkColor(mem, m_clrBk);
    ::SetBkMode(mem, TRANSPARENT);
    DrawBG(mem);
    DrawFG(mem);
    if (m_bScrolling) {
        RECT real {};
        GetRealClientRect(&real);
        RECT strip { real.right, real.top, client.right, real.bottom };
        m_vScroll.Move(&strip);
        m_vScroll.Draw(mem);
    }
    DrawBorder(mem);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::ReleaseDC(m_hWnd, windowDc);
}

void CVekoPopList::DrawBG(HDC dc)
{
    RECT real {};
    GetRealClientRect(&real);
    VekoPopListFillSolid(dc, real, m_clrBk);
}

void CVekoPopList::DrawFG(HDC dc)
{
    const HGDIOBJ oldFont = ::SelectObject(dc, m_hFont);
    ::SetBkMode(dc, TRANSPARENT);
    if (m_items.empty()) {
        RECT real {};
        GetRealClientRect(&real);
        real.left += TextIndent;
        ::DrawTextW(dc, L"<无>", -1, &real, DT_SINGLELINE | DT_VCENTER);
    }
    const int shown = std::min(m_nMaxVisible, GetCount());
    for (int k = 0; k < shown; ++k) {
        RECT r {};
        if (GetItemRect(m_nTopItem + k, &r)) DrawItem(dc, m_nTopItem + k, r);
    }
    ::SelectObject(dc, oldFont);
}

void CVekoPopList::DrawItem(HDC dc, int index, const RECT& r)
{
    if (index == m_nHoverItem) {
        VekoPopListFillSolid(dc, r, m_clrHoverBk);
        ::SetTextColor(dc, m_clrHoverText);
    } else {
        ::SetTextColor(dc, m_clrText);
    }
    RECT text = r;
    text.left += TextIndent;
    ::DrawTextW(dc, m_items[index].text.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER);
}

void CVekoPopList::DrawBorder(HDC dc)
{
    RECT client {};
    ::GetClientRect(m_hWnd, &client);
    HPEN pen = ::CreatePen(PS_SOLID, 1, m_clrBorder);
    const HGDIOBJ oldPen = ::SelectObject(dc, pen);
    const HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
    ::Rectangle(dc, client.left, client.top, client.right, client.bottom);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
}

void CVekoPopList::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client {};
    if (!ClientEmpty(m_hWnd, &client)) {
        SIZE size {};
        if (m_bmpMem && (!GetBitmapSize(m_bmpMem, &size) || size.cx != client.right || size.cy != client.bottom))
            DiscardBitmap();
        if (!m_bmpMem) DrawMem();
        const POINT origin {};
        BlitBitmapPart(dc, &client, m_bmpMem, &origin);
    }
    ::EndPaint(m_hWnd, &ps);
}

// ---- The grid's drop-down ----

void CVekoGridPopList::SetCellPos(int row, int col, const RECT& cellRect)
{
    m_nRow = row;
    m_nCol = col;
    m_rcCell = cellRect;
}

void CVekoGridPopList::GetCellPos(POINT& cell) const
{
    cell.x = m_nCol;
    cell.y = m_nRow;
}

void CVekoGridPopList::GetParentRect(RECT& r)
{
    r = m_rcCell;
    if (!m_pOwner || !m_pOwner->m_hWnd) return;
    POINT corners[2] = { { r.left, r.top }, { r.right, r.bottom } };
    ::ClientToScreen(m_pOwner->m_hWnd, &corners[0]);
    ::ClientToScreen(m_pOwner->m_hWnd, &corners[1]);
    r = RECT { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
}
