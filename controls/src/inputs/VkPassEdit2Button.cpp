// CVkPassEdit2's soft-keyboard button: its place at the right end of the non-client area,
// the mouse and the painting; and the colours.
#include "controls/VkPassEdit2.h"

#include "inputs/PassEditOps.h"

using VkPassEdit2ButtonOps = zrctrls::PassEditOps<CVkPassEdit2>;

namespace {

// The rectangle of the window in its own coordinates, and the client area in the same ones.
void WindowAndClient(CWnd& wnd, RECT& window, RECT& client)
{
    wnd.GetWindowRect(&window);
    wnd.GetClientRect(&client);
    POINT origin { 0, 0 };
    wnd.ClientToScreen(&origin);
    ::OffsetRect(&client, origin.x - window.left, origin.y - window.top);
    ::OffsetRect(&window, -window.left, -window.top);
}

// The height of one line of text in the control's font.
int TextLineHeight(CWnd& wnd)
{
    HDC dc = ::GetDC(wnd.m_hWnd);
    const auto font = HFONT(static_cast<std::uint32_t>(wnd.SendMessage(WM_GETFONT)));
    HGDIOBJ old;
    if (font) old = ::SelectObject(dc, font);
    RECT measure { 0, 0, 0, 0 };
    ::DrawTextW(dc, L"我的世界", -1, &measure, DT_CALCRECT);
    if (font) ::SelectObject(dc, old);
    ::ReleaseDC(wnd.m_hWnd, dc);
    return measure.bottom - measure.top;
}

}  // namespace

void CVkPassEdit2::SetBGColor(COLORREF normal, COLORREF focused, COLORREF disabled)
{
    m_clrBkNormal = normal;
    m_clrBkFocused = focused;
    m_clrBkDisabled = disabled;
    m_bBkColorSet = 1;
    m_brBackground.DeleteObject();
    m_brBackground.CreateSolidBrush(normal);
    if (m_hWnd) Invalidate(TRUE);
}

void CVkPassEdit2::SetTextColor(COLORREF first, COLORREF second, COLORREF third)
{
    m_clrText = first;
    m_clrText2 = second;
    m_clrText3 = third;
    m_bTextColorSet = 1;
}

void CVkPassEdit2::SetFrameColor(COLORREF color)
{
    if (m_hFrameBrush) ::DeleteObject(m_hFrameBrush);
    m_hFrameBrush = ::CreateSolidBrush(color);
}

void CVkPassEdit2::SetBitmap(HBITMAP normal, HBITMAP hover, HBITMAP pressed)
{
    for (HBITMAP bitmap : m_vecBitmaps)
        if (bitmap) ::DeleteObject(bitmap);
    m_vecBitmaps = { normal, hover, pressed };
    CalcuBtnRect();
}

void CVkPassEdit2::OnChangeLayout()
{
    if (m_hWnd) SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    CalcuBtnRect();
}

void CVkPassEdit2::CalcuBtnRect()
{
    m_rcButton = RECT {};
    if (m_vecBitmaps.empty() || !m_hWnd) return;
    RECT window;
    GetWindowRect(&window);
    window.left = window.right - (window.bottom - window.top);
    ScreenToClient(&window);
    m_rcButton = window;
}

void CVkPassEdit2::SetShowKeyBoard(int show)
{
    if (m_hWnd) {
        SetFocus();
        const int end = GetWindowTextLength();
        SendMessage(EM_SETSEL, static_cast<WPARAM>(end), static_cast<LPARAM>(end));
        SendMessage(EM_SCROLLCARET);
    }
    m_bKeyBoardShown = show;
}

HBRUSH CVkPassEdit2::ParentEditBrush(HDC dc)
{
    CWnd* parent = GetParent();
    if (!parent) return HBRUSH();
    return HBRUSH(static_cast<std::uint32_t>(
        parent->SendMessage(WM_CTLCOLOREDIT, static_cast<WPARAM>(dc.value), static_cast<LPARAM>(m_hWnd.value))));
}

void CVkPassEdit2::OnNcLButtonDown(UINT, CPoint) {}

void CVkPassEdit2::OnNcLButtonUp(UINT, CPoint) {}

// HTCAPTION over the button; the swallowed non-client clicks keep it from dragging.
LRESULT CVkPassEdit2::OnNcHitTest(CPoint point)
{
    ScreenToClient(&point);
    if (VkPassEdit2ButtonOps::InButton(*this, point)) return HTCAPTION;
    return Default();
}

void CVkPassEdit2::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params)
{
    Default();
    if (!params) return;
    RECT& rc = params->rgrc[0];
    if (!m_vecBitmaps.empty()) rc.right -= rc.bottom - rc.top;
    // One text line high, centred; an odd pixel goes below the text.
    const int spare = (rc.bottom - rc.top) - TextLineHeight(*this);
    rc.top += spare / 2;
    rc.bottom -= spare - spare / 2;
}

void CVkPassEdit2::OnNcPaint()
{
    HDC dc = ::GetWindowDC(m_hWnd);
    RECT window, client;
    WindowAndClient(*this, window, client);
    ::InflateRect(&window, -1, -1);
    HBRUSH brush = ParentEditBrush(dc);
    HBRUSH own = brush ? HBRUSH() : ::CreateSolidBrush(m_clrBkNormal);
    ::FillRect(dc, &window, brush ? brush : own);
    if (own) ::DeleteObject(own);
    ::ReleaseDC(m_hWnd, dc);
    OnNcPaintIcon(m_nPicture, 1);
}

void CVkPassEdit2::OnNcPaintIcon(int picture, int force)
{
    Default();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    if (!force && picture == m_nPicture) return;
    m_nPicture = picture;

    HDC dc = ::GetWindowDC(m_hWnd);
    HBRUSH parentBrush = ParentEditBrush(dc);
    RECT window, client;
    WindowAndClient(*this, window, client);
    if (m_hFrameBrush) ::FrameRect(dc, &window, m_hFrameBrush);

    const int width = window.right, height = window.bottom;
    HDC memory = ::CreateCompatibleDC(dc);
    HBITMAP surface = ::CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ oldSurface = ::SelectObject(memory, surface);
    HBRUSH own = parentBrush ? HBRUSH() : ::CreateSolidBrush(m_clrBkNormal);
    ::FillRect(memory, &window, parentBrush ? parentBrush : own);
    if (own) ::DeleteObject(own);
    if (picture >= 0 && static_cast<std::size_t>(picture) < m_vecBitmaps.size() && m_vecBitmaps[picture]) {
        BITMAP info {};
        ::GetObjectW(m_vecBitmaps[picture], sizeof info, &info);
        RECT button = m_rcButton;
        ::OffsetRect(&button, client.left, client.top);
        HDC source = ::CreateCompatibleDC(dc);
        HGDIOBJ oldPicture = ::SelectObject(source, m_vecBitmaps[picture]);
        ::BitBlt(memory, button.left + (button.right - button.left - info.bmWidth) / 2,
                 button.top + (button.bottom - button.top - info.bmHeight) / 2, info.bmWidth, info.bmHeight, source, 0,
                 0, SRCCOPY);
        ::SelectObject(source, oldPicture);
        ::DeleteDC(source);
    }
    HRGN clientRegion = ::CreateRectRgnIndirect(&client);
    ::ExtSelectClipRgn(dc, clientRegion, RGN_DIFF);
    const bool bordered = (GetStyle() & WS_BORDER) || (GetExStyle() & WS_EX_CLIENTEDGE);
    if (bordered) ::BitBlt(dc, 1, 1, width - 2, height - 2, memory, 1, 1, SRCCOPY);
    else ::BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    ::SelectClipRgn(dc, HRGN());
    ::DeleteObject(clientRegion);
    ::SelectObject(memory, oldSurface);
    ::DeleteObject(surface);
    ::DeleteDC(memory);
    ::ReleaseDC(m_hWnd, dc);
}

void CVkPassEdit2::OnNcMouseMove(UINT, CPoint point) { VkPassEdit2ButtonOps::NcMouseMove(*this, point); }

void CVkPassEdit2::OnLButtonDown(UINT, CPoint point) { VkPassEdit2ButtonOps::LButtonDown(*this, point); }

void CVkPassEdit2::OnMouseMove(UINT, CPoint point) { VkPassEdit2ButtonOps::MouseMove(*this, point); }

void CVkPassEdit2::OnLButtonUp(UINT, CPoint point) { VkPassEdit2ButtonOps::LButtonUp(*this, point); }

void CVkPassEdit2::OnSize(UINT, int, int)
{
    Default();
    CalcuBtnRect();
}
