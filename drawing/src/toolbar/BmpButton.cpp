/*
 * Draws a button from one bitmap that holds three equally wide pictures side by side, picked by
 * m_state. The bitmap has to be set before the window is created, because OnCreate selects it into
 * a memory DC and takes the sizes from it. The mouse handlers change m_state and m_pressMemory,
 * and Show repaints through OnEraseBkgnd. A release inside the pressed button posts
 * BmpButtonClickMsg to the parent.
 */
#include "drawing/toolbar/BmpButton.h"

#include "platform/afx/afxgdi.h"
#include "platform/wingdi.h"
#include "sdk/util/DpiScale.h"

namespace Veko::LineKit {

IMPLEMENT_DYNAMIC(CBmpButton, CWnd)

BEGIN_MESSAGE_MAP(CBmpButton, CWnd)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr int Pictures = 3;

}  // namespace

CBmpButton::~CBmpButton()
{
    // Comes first because GDI does not delete a bitmap that is still selected into a DC.
    Release();
    if (m_bitmap) ::DeleteObject(m_bitmap);
}

void CBmpButton::SetBitmap(HBITMAP bitmap)
{
    // The button owns the bitmap it is given; passing the same handle again must not delete it.
    if (m_bitmap && m_bitmap != bitmap) ::DeleteObject(m_bitmap);
    m_bitmap = bitmap;
}

BOOL CBmpButton::Create(CWnd* parent, UINT id, const RECT& rect)
{
    return CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

BOOL CBmpButton::CreateFromFile(const std::wstring& path, int x, CWnd* parent)
{
    const HBITMAP bitmap = ::LoadImageW(HINSTANCE(), path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    BITMAP info {};
    // A width below 3 would make the frame width 0, as 2 / 3 is 0.
    if (!bitmap || !::GetObjectW(bitmap, sizeof(info), &info) || info.bmWidth < Pictures || info.bmHeight <= 0) {
        if (bitmap) ::DeleteObject(bitmap);
        return FALSE;
    }
    SetBitmap(bitmap);
    // The 1 by 1 size is provisional; OnCreate sets the real one.
    return Create(parent, BmpButtonId, CRect(x, 0, x + 1, 1));
}

int CBmpButton::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1) return -1;
    BITMAP info {};
    if (!m_bitmap || !::GetObjectW(m_bitmap, sizeof(info), &info)) return 0;
    CClientDC window(this);
    m_memory = ::CreateCompatibleDC(window.GetSafeHdc());
    m_oldBitmap = ::SelectObject(m_memory, m_bitmap);
    // A 62 pixel wide bitmap gives frames of 20, and its last two columns are not shown.
    m_frameWidth = info.bmWidth / Pictures;
    m_frameHeight = info.bmHeight;
    const double factor = m_scaleByDpi ? GetDpiScaleX() : 1.0;
    m_shownWidth = static_cast<int>(m_frameWidth * factor);
    m_shownHeight = static_cast<int>(m_frameHeight * factor);
    SetWindowPos(nullptr, 0, 0, m_shownWidth, m_shownHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    return 0;
}

BOOL CBmpButton::OnEraseBkgnd(CDC* pDC)
{
    if (!pDC || !m_memory || m_frameWidth <= 0) return TRUE;
    if (m_shownWidth == m_frameWidth && m_shownHeight == m_frameHeight)
        ::BitBlt(pDC->GetSafeHdc(), 0, 0, m_frameWidth, m_frameHeight, m_memory, m_state * m_frameWidth, 0, SRCCOPY);
    else
        ::StretchBlt(pDC->GetSafeHdc(), 0, 0, m_shownWidth, m_shownHeight, m_memory, m_state * m_frameWidth, 0,
                     m_frameWidth, m_frameHeight, SRCCOPY);
    return TRUE;
}

bool CBmpButton::Inside(CPoint point) const
{
    CRect client;
    GetClientRect(&client);
    return client.PtInRect(point) != FALSE;
}

void CBmpButton::Show(int state)
{
    m_state = state;
    Invalidate(TRUE);
}

void CBmpButton::OnMouseMove(UINT, CPoint point)
{
    // Moves outside the client area arrive while the mouse is captured, that is, during a press.
    if (!Inside(point)) {
        if (m_state == Pressed) {
            m_pressMemory = PressedAndLeft;
            Show(Normal);
        } else if (m_state != Normal) {
            Show(Normal);
        }
        return;
    }
    if (m_state == Normal && m_pressMemory == NotPressed) {
        Show(Hover);
        return;
    }
    // A press that was dragged out and comes back is shown as pressed again.
    if (m_state == Normal && m_pressMemory == PressedAndLeft) {
        Show(Pressed);
        return;
    }
    // TME_LEAVE reports once per request, so it is renewed on later moves inside.
    TRACKMOUSEEVENT track {};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = m_hWnd;
    ::TrackMouseEvent(&track);
}

void CBmpButton::OnMouseLeave()
{
    m_pressMemory = NotPressed;
    Show(Normal);
}

void CBmpButton::OnLButtonDown(UINT, CPoint)
{
    SetCapture();
    m_pressMemory = PressedInside;
    Show(Pressed);
}

void CBmpButton::OnLButtonUp(UINT, CPoint point)
{
    ::ReleaseCapture();
    // Tests m_state before Show(Normal) below resets it.
    if (Inside(point) && m_state == Pressed)
        if (CWnd* parent = GetParent())
            parent->PostMessage(BmpButtonClickMsg, static_cast<WPARAM>(GetDlgCtrlID()), 0);
    m_pressMemory = NotPressed;
    Show(Normal);
}

void CBmpButton::Release()
{
    if (!m_memory) return;
    ::SelectObject(m_memory, m_oldBitmap);
    ::DeleteDC(m_memory);
    // OnDestroy and the destructor both call Release; the null makes the second call do nothing.
    m_memory = HDC();
}

void CBmpButton::OnDestroy()
{
    Release();
    Default();
}

}  // namespace Veko::LineKit
