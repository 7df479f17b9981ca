#include "controls/Drager.h"

#include <cstdint>

#include "LayeredPopup.h"
#include "platform/wincaret.h"

BEGIN_MESSAGE_MAP(CDrager, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_WM_SETCURSOR()
ON_WM_NCACTIVATE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CDrager::CDrager() = default;
CDrager::~CDrager() = default;

BOOL CDrager::PreCreateWindow(CREATESTRUCTW& cs)
{
    dialogs::UseLayeredPopupClass(cs, L"DragerClass");
    return TRUE;
}

void CDrager::DeferMove(HDWP& batch, const RECT& dialog) { dialogs::DeferInflatedMove(batch, m_hWnd, dialog, Margin); }

void CDrager::DoAlphaBlend()
{
    int w = 0, h = 0;
    std::uint32_t* pixels = dialogs::BeginWindowCanvas(m_canvas, GetSafeHwnd(), w, h);
    if (!pixels) return;
    // Alpha 1 is invisible yet takes the mouse; the clear inside lets it through to the dialog.
    const bool hollow = w > 2 * Margin;
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = pixels + static_cast<size_t>(y) * w;
        const bool band = !hollow || y < Margin || y >= h - Margin;
        for (int x = 0; x < w; ++x)
            if (band || x < Margin || x >= w - Margin) row[x] = 0x01000000u;
    }
    m_canvas->Show(m_hWnd);
}

DragerMode CDrager::HitTest(POINT point) const
{
    RECT client {};
    if (m_hWnd) GetClientRect(&client);
    const bool left = point.x < client.left + Band, right = point.x >= client.right - Band;
    const bool top = point.y < client.top + Band, bottom = point.y >= client.bottom - Band;
    if (left && !top && !bottom) return DragerLeft;
    if (left && top) return DragerTopLeft;
    if (top && !left && !right) return DragerTop;
    if (top && right) return DragerTopRight;
    if (right && !top && !bottom) return DragerRight;
    if (right && bottom) return DragerBottomRight;
    if (bottom && !left && !right) return DragerBottom;
    if (bottom && left) return DragerBottomLeft;
    return DragerNone;
}

LRESULT CDrager::SizingCode(DragerMode mode)
{
    switch (mode) {
    case DragerLeft: return HTLEFT;
    case DragerTop: return HTTOP;
    case DragerRight: return HTRIGHT;
    case DragerBottom: return HTBOTTOM;
    case DragerTopLeft: return HTTOPLEFT;
    case DragerTopRight: return HTTOPRIGHT;
    case DragerBottomLeft: return HTBOTTOMLEFT;
    case DragerBottomRight: return HTBOTTOMRIGHT;
    default: return HTNOWHERE;
    }
}

int CDrager::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CDrager::OnDestroy() { Default(); }

void CDrager::OnLButtonDown(UINT, CPoint point)
{
    // The cursor where it was pressed: later input may already be queued.
    const DragerMode mode = HitTest(point);
    const HWND dialog = ::GetParent(m_hWnd);
    if (mode != DragerNone && dialog)
        ::PostMessageW(dialog, WM_NCLBUTTONDOWN, static_cast<WPARAM>(SizingCode(mode)), ::GetMessagePos());
    Default();
}

BOOL CDrager::OnSetCursor(CWnd*, UINT, UINT)
{
    POINT point {};
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    LPCWSTR cursor = IDC_ARROW;
    switch (HitTest(point)) {
    case DragerTop:
    case DragerBottom: cursor = IDC_SIZENS; break;
    case DragerTopLeft:
    case DragerBottomRight: cursor = IDC_SIZENWSE; break;
    case DragerTopRight:
    case DragerBottomLeft: cursor = IDC_SIZENESW; break;
    case DragerLeft:
    case DragerRight: cursor = IDC_SIZEWE; break;
    default: break;
    }
    ::SetCursor(::LoadCursorW(HINSTANCE(), cursor));
    return FALSE;
}

BOOL CDrager::OnNcActivate(BOOL active)
{
    if (!active) DoAlphaBlend();
    return static_cast<BOOL>(DefWindowProc(WM_NCACTIVATE, active, 0));
}

void CDrager::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
    ::FillRect(dc, &client, red);
    ::DeleteObject(red);
}

BOOL CDrager::OnEraseBkgnd(CDC*) { return TRUE; }
void CDrager::OnSetFocus(CWnd*) { Default(); }
void CDrager::OnKillFocus(CWnd*) { Default(); }
