/*
 * Gives the family's controls double-buffered painting, scroll-bar strips, their own copy of the
 * window text and a table of live windows. DrawMem composes background and foreground into the
 * cached bitmap m_bmpMem; DoPaint lays the strips and border over that bitmap and copies it to the
 * screen. Code that changes what is shown must therefore recompose before it invalidates, or the
 * old picture is copied again. AfterSubclassWindow has to run before the strips can be moved or
 * drawn, and m_bBarsCreated records that it did.
 */
#include "controls/VekoControl.h"

#include <algorithm>
#include <cwctype>

#include "controls/VKTCtrlConfig.h"
#include "grids/BorrowedDc.h"
#include "statics/DrawHelpers.h"

using C = CVKTCtrlConfig;

std::map<HWND, int> CVekoControl::m_CtrlMap;

namespace {

constexpr DWORD CreateStyleBit = 0x100;
constexpr DWORD StaticTypeMask = 0x1F;
constexpr DWORD StaticRestyle = 0x10E;  // notify bit with type 0x0E
constexpr int TextReadLimit = 255;

// Window class names ignore case, so the name is lowered before comparing. If the call fails the
// buffer stays zeroed and the answer is false.
bool IsStaticClass(HWND hwnd)
{
    wchar_t name[64] {};
    ::GetClassNameW(hwnd, name, 64);
    std::wstring lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](wchar_t c) { return std::towlower(c); });
    return lower == L"static";
}

// Depth-first over the children; a visit that hooks nothing (kept for callers that walk).
void VisitDescendants(HWND parent)
{
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        VisitDescendants(child);
}

void FillSolid(HDC dc, const RECT& r, COLORREF color)
{
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
}

}  // namespace

IMPLEMENT_DYNAMIC(CVekoControl, CWnd)

BEGIN_MESSAGE_MAP(CVekoControl, CWnd)
ON_WM_PAINT()
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_MESSAGE(WM_GETTEXT, OnGetText)
ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_SIZE()
ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CVekoControl::CVekoControl() : m_clrCorner(C::m_NcBkColor), m_clrBk(C::m_BkColor) {}

CVekoControl::~CVekoControl()
{
    if (m_bmpMem) ::DeleteObject(m_bmpMem);
}

BOOL CVekoControl::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // The bit goes on as the family always passed it; for a static it is SS_NOTIFY.
    if (!CWnd::Create(lpszClassName, lpszWindowName, dwStyle | WS_CHILD | CreateStyleBit, rect, pParentWnd, nID,
                      pContext))
        return FALSE;
    RegVekoCtrl(m_hWnd, m_nCtrlClass);
    return TRUE;
}

BOOL CVekoControl::PreCreateWindow(CREATESTRUCTW& cs)
{
    cs.style &= ~WS_BORDER;
    return CWnd::PreCreateWindow(cs);
}

void CVekoControl::PreSubclassWindow()
{
    // The system's text, asked past any procedure: this object may already answer for it.
    wchar_t text[TextReadLimit + 1] {};
    ::DefWindowProcW(m_hWnd, WM_GETTEXT, TextReadLimit + 1, reinterpret_cast<LPARAM>(text));
    m_strText = text;
    RegVekoCtrl(m_hWnd, m_nCtrlClass);

    const DWORD style = static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE));
    DWORD restyled = style & ~WS_BORDER;
    if (IsStaticClass(m_hWnd)) {
        // The five type bits are cleared before the new type goes in, because OR alone would mix
        // them: type 1 with 0x0E gives 0x0F.
        restyled = (restyled & ~StaticTypeMask) | StaticRestyle;
        const DWORD type = style & StaticTypeMask;
        // In these types the low two bits are part of the number of a picture, frame or
        // owner-drawn kind and say nothing of alignment; 0x0E & 0x3 would otherwise count as
        // aligned text.
        const bool drawsItself = (type >= 3 && type <= 10) || (type >= 13 && type <= 18);
        if (!drawsItself && (style & 0x3)) m_nStaticAlign = 2;
    }
    ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(restyled));
    const DWORD exStyle = static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE));
    ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(exStyle & ~(WS_EX_STATICEDGE | WS_EX_CLIENTEDGE)));
    CalcLayout();
    CWnd::PreSubclassWindow();
}

// ---- Scroll-bar strips ----

void CVekoControl::GetRealClientRect(RECT* r)
{
    // The strips are taken off by the show flags alone, whether or not the bars exist yet. With
    // both shown and a width of 10, a 200 by 100 client leaves 190 by 90.
    if (!r) return;
    ::GetClientRect(m_hWnd, r);
    C::InitScrollBar();
    if (m_bShowHScroll) r->bottom -= C::m_ScrollWidth;
    if (m_bShowVScroll) r->right -= C::m_ScrollWidth;
}

void CVekoControl::AfterSubclassWindow()
{
    m_bBarsCreated = true;
    RECT client {};
    RECT real {};
    ::GetClientRect(m_hWnd, &client);
    GetRealClientRect(&real);
    // The vertical strip ends where the horizontal one begins, which leaves a corner square that
    // DrawHScroll fills.
    if (m_bShowVScroll) m_vScroll.Create(RECT { real.right, real.top, client.right, real.bottom }, this);
    if (m_bShowHScroll) m_hScroll.Create(RECT { real.left, real.bottom, real.right, client.bottom }, this);
}

void CVekoControl::ReLayout()
{
    if (!m_bBarsCreated) return;
    RECT client {};
    RECT real {};
    ::GetClientRect(m_hWnd, &client);
    GetRealClientRect(&real);
    if (m_bShowVScroll) {
        RECT strip { real.right, real.top, client.right, real.bottom };
        m_vScroll.Move(&strip);
    }
    if (m_bShowHScroll) {
        RECT strip { real.left, real.bottom, real.right, client.bottom };
        m_hScroll.Move(&strip);
    }
}

void CVekoControl::DrawHScroll(CDC* dc)
{
    if (!m_bShowHScroll || !dc) return;
    RECT client {};
    RECT real {};
    ::GetClientRect(m_hWnd, &client);
    GetRealClientRect(&real);
    // Reaches to client.right and not real.right, so the corner beside the vertical bar is painted
    // too; the bar is then drawn over its own part.
    FillSolid(dc->m_hDC, RECT { real.left, real.bottom, client.right, client.bottom }, m_clrCorner);
    if (m_bBarsCreated) m_hScroll.Draw(dc->m_hDC);
}

void CVekoControl::DrawVScroll(CDC* dc)
{
    if (!m_bShowVScroll || !dc || !m_bBarsCreated) return;
    m_vScroll.Draw(dc->m_hDC);
}

void CVekoControl::DrawBorder(CDC*, RECT*) {}

void CVekoControl::CalcLayout() {}

// ---- Composing and painting ----

BOOL CVekoControl::ShowWindow(int nCmdShow) { return CWnd::ShowWindow(nCmdShow); }

void CVekoControl::Redraw()
{
    if (!m_hWnd || !::IsWindow(m_hWnd)) return;
    DrawMem();
    if (::IsWindowVisible(m_hWnd)) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CVekoControl::DrawMem()
{
    if (!m_hWnd || !::IsWindow(m_hWnd)) return;
    RECT client {};
    ::GetClientRect(m_hWnd, &client);
    if (client.right <= 0 || client.bottom <= 0) return;
    HDC windowDc = ::GetDC(m_hWnd);
    // Made from the window's DC, because a fresh memory DC holds a one-pixel monochrome bitmap and
    // would yield a monochrome one. An existing bitmap is reused, and may be larger than the
    // client area.
    if (!m_bmpMem) m_bmpMem = ::CreateCompatibleBitmap(windowDc, client.right, client.bottom);
    HDC mem = ::CreateCompatibleDC(windowDc);
    const HGDIOBJ old = ::SelectObject(mem, m_bmpMem);
    ::SetBkColor(mem, m_clrBk);
    ::SetBkMode(mem, TRANSPARENT);
    {
        BorrowedDc dc(mem);
        RECT real {};
        GetRealClientRect(&real);
        DrawBG(&dc, &client);
        DrawFG(&dc, &real);
    }
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::ReleaseDC(m_hWnd, windowDc);
}

void CVekoControl::DrawBG(CDC* dc, RECT* r)
{
    if (!dc || !r) return;
    BkPaintRequest request { m_hWnd, *r, dc->m_hDC, *r };
    const HWND parent = ::GetParent(m_hWnd);
    // The send is synchronous, so the request may live on the stack. A non-zero answer means the
    // parent has painted; otherwise the plain color is used.
    if (parent && ::SendMessageW(parent, ParentBkPaintMsg, reinterpret_cast<WPARAM>(&request), 0)) return;
    FillSolid(dc->m_hDC, *r, m_clrBk);
}

void CVekoControl::DoPaint(CDC& dc)
{
    RECT client {};
    ::GetClientRect(m_hWnd, &client);
    if (client.right <= 0 || client.bottom <= 0) return;
    // Composed on demand: OnSize drops a bitmap that has become too small, and the next paint
    // finds none.
    if (!m_bmpMem) DrawMem();
    if (!m_bmpMem) return;
    HDC mem = ::CreateCompatibleDC(dc.m_hDC);
    const HGDIOBJ old = ::SelectObject(mem, m_bmpMem);
    {
        BorrowedDc memDc(mem);
        DrawHScroll(&memDc);
        DrawVScroll(&memDc);
        DrawBorder(&memDc, &client);
    }
    ::BitBlt(dc.m_hDC, 0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
}

void CVekoControl::OnPaint()
{
    CPaintDC dc(this);
    DoPaint(dc);
}

void CVekoControl::OnSize(UINT nType, int cx, int cy)
{
    (void)nType;
    Default();
    // A minimised window reports a zero size; layout and bitmap are kept for its return.
    if (cx <= 0 || cy <= 0) return;
    CalcLayout();
    ReLayout();
    if (m_bmpMem) {
        SIZE size {};
        GetBitmapSize(m_bmpMem, &size);
        // A 200 by 100 bitmap serves a 150 by 80 window and is redrawn in place; at 250 by 80 it
        // is dropped, and DoPaint has a new one built.
        if (size.cx < cx || size.cy < cy) {
            ::DeleteObject(m_bmpMem);
            m_bmpMem = HBITMAP();
        } else {
            DrawMem();
        }
    }
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CVekoControl::SetBkColor(COLORREF color, bool redraw)
{
    // An unchanged color ends here even when a redraw was asked for. With redraw false the new one
    // waits for the next DrawMem.
    if (color == m_clrBk) return;
    m_clrBk = color;
    if (!redraw) return;
    DrawMem();
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CVekoControl::SetColor(COLORREF color, bool redraw)
{
    if (color == m_clrText) return;
    m_clrText = color;
    if (!redraw) return;
    DrawMem();
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// ---- Text ----

LRESULT CVekoControl::OnSetText(WPARAM, LPARAM lParam)
{
    const auto* text = reinterpret_cast<const wchar_t*>(lParam);
    const std::wstring next = text ? text : L"";
    // Equal text costs no redraw. New text is kept here and not passed to the system, which is why
    // the two reading messages are answered here as well.
    if (next == m_strText) return TRUE;
    m_strText = next;
    DrawMem();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return TRUE;
}

LRESULT CVekoControl::OnGetText(WPARAM wParam, LPARAM lParam)
{
    auto* buffer = reinterpret_cast<wchar_t*>(lParam);
    // Without the zero test, the subtraction below would wrap round to a huge count.
    if (!buffer || wParam == 0) return 0;
    // wParam counts the terminator: with ten characters stored and wParam 5, four are copied and 4
    // is returned.
    const size_t count = std::min<size_t>(m_strText.size(), static_cast<size_t>(wParam) - 1);
    std::copy_n(m_strText.data(), count, buffer);
    buffer[count] = 0;
    return static_cast<LRESULT>(count);
}

// Answered from the stored copy too: the system's text is not the control's, and callers
// size their WM_GETTEXT buffers from this answer.
LRESULT CVekoControl::OnGetTextLength(WPARAM, LPARAM) { return static_cast<LRESULT>(m_strText.size()); }

// ---- Mouse, timers, activation, destruction ----

void CVekoControl::OnMouseMove(UINT, CPoint)
{
    if (m_bTrackLeave && m_bPointerOutside) {
        m_bPointerOutside = false;
        ::SetTimer(m_hWnd, LeaveTimer, LeaveTimerMs, nullptr);
    }
    Default();
}

void CVekoControl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == LeaveTimer) {
        POINT cursor {};
        ::GetCursorPos(&cursor);
        ::ScreenToClient(m_hWnd, &cursor);
        RECT client {};
        ::GetClientRect(m_hWnd, &client);
        // Leaving is found by polling the cursor. The flag is set and the timer stopped along with
        // the post, so the next move inside can arm the timer again.
        if (!::PtInRect(&client, cursor)) {
            m_bPointerOutside = true;
            ::KillTimer(m_hWnd, LeaveTimer);
            ::PostMessageW(m_hWnd, WM_MOUSELEAVE, 0, 0);
        }
    }
    Default();
}

void CVekoControl::OnMouseLeave() {}

int CVekoControl::OnMouseActivate(CWnd*, UINT, UINT)
{
    ::SetFocus(m_hWnd);
    return static_cast<int>(Default());
}

void CVekoControl::OnDestroy()
{
    ::KillTimer(m_hWnd, LeaveTimer);
    Default();
    UnRegVekoCtrl(m_hWnd);
}

// ---- The registry of live controls ----

void CVekoControl::RegVekoCtrl(HWND hwnd, int classNumber) { m_CtrlMap[hwnd] = classNumber; }

void CVekoControl::UnRegVekoCtrl(HWND hwnd) { m_CtrlMap.erase(hwnd); }

int CVekoControl::GetCtrlClass(HWND hwnd)
{
    // Searched with find, since operator[] would add an entry for a foreign window.
    const auto it = m_CtrlMap.find(hwnd);
    return it == m_CtrlMap.end() ? 0 : it->second;
}

void CVekoControl::SubclassWindowList(CWnd* w)
{
    if (!w || !w->m_hWnd) return;
    VisitDescendants(w->m_hWnd);
}
