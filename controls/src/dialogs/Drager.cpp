#include "controls/Drager.h"

#include <cstdint>

#include "LayeredPopup.h"
#include "platform/wincaret.h"

BEGIN_MESSAGE_MAP(CDrager, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_SETCURSOR()
ON_WM_ERASEBKGND()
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
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = pixels + static_cast<size_t>(y) * w;
        const bool band = y < Margin || y >= h - Margin;
        for (int x = 0; x < w; ++x)
            if (band || x < Margin || x >= w - Margin) row[x] = 0x01000000u;
    }
    m_canvas->Show(m_hWnd);
}

LRESULT CDrager::SizingCodeAt(POINT point) const
{
    RECT client;
    GetClientRect(&client);
    const bool left = point.x < client.left + Corner, right = point.x >= client.right - Corner;
    const bool top = point.y < client.top + Corner, bottom = point.y >= client.bottom - Corner;
    const bool leftEdge = point.x < client.left + Margin, rightEdge = point.x >= client.right - Margin;
    const bool topEdge = point.y < client.top + Margin, bottomEdge = point.y >= client.bottom - Margin;
    if (top && left) return HTTOPLEFT;
    if (top && right) return HTTOPRIGHT;
    if (bottom && left) return HTBOTTOMLEFT;
    if (bottom && right) return HTBOTTOMRIGHT;
    if (leftEdge) return HTLEFT;
    if (rightEdge) return HTRIGHT;
    if (topEdge) return HTTOP;
    if (bottomEdge) return HTBOTTOM;
    return HTNOWHERE;
}

void CDrager::OnLButtonDown(UINT, CPoint point)
{
    const LRESULT code = SizingCodeAt(point);
    const HWND parent = ::GetParent(m_hWnd);
    if (code == HTNOWHERE || !parent) return;
    POINT screen = point;
    ClientToScreen(&screen);
    ::PostMessageW(parent, WM_NCLBUTTONDOWN, static_cast<WPARAM>(code),
                   MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
}

BOOL CDrager::OnSetCursor(CWnd*, UINT, UINT)
{
    POINT point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    LPCWSTR cursor = IDC_ARROW;
    switch (SizingCodeAt(point)) {
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: cursor = IDC_SIZENWSE; break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: cursor = IDC_SIZENESW; break;
    case HTLEFT:
    case HTRIGHT: cursor = IDC_SIZEWE; break;
    case HTTOP:
    case HTBOTTOM: cursor = IDC_SIZENS; break;
    default: break;
    }
    ::SetCursor(::LoadCursorW(HINSTANCE(), cursor));
    return TRUE;
}

BOOL CDrager::OnEraseBkgnd(CDC*) { return TRUE; }
