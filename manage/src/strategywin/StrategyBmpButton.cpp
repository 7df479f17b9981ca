#include "manage/strategywin/StrategyBmpButton.h"

#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace Veko::Strategy {

BEGIN_MESSAGE_MAP(CBmpButton, CWnd)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CBmpButton::~CBmpButton()
{
    if (m_memory) {
        if (m_previous) ::SelectObject(m_memory, m_previous);
        ::DeleteDC(m_memory);
    }
    if (m_bitmap) ::DeleteObject(m_bitmap);
    if (m_hWnd) DestroyWindow();
}

BOOL CBmpButton::Create(const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"", WS_CHILD | WS_VISIBLE, rect,
                        parent, id);
}

int CBmpButton::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1) return -1;
    HDC window = ::GetDC(m_hWnd);
    m_memory = ::CreateCompatibleDC(window);
    ::ReleaseDC(m_hWnd, window);
    BITMAP info {};
    if (m_bitmap && ::GetObjectW(m_bitmap, sizeof(info), &info)) {
        m_previous = ::SelectObject(m_memory, m_bitmap);
        m_frameWidth = info.bmWidth / 3;
        m_frameHeight = info.bmHeight;
    }
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, m_frameWidth, m_frameHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    return 0;
}

BOOL CBmpButton::OnEraseBkgnd(CDC* dc)
{
    ::BitBlt(dc->GetSafeHdc(), 0, 0, m_frameWidth, m_frameHeight, m_memory, m_state * m_frameWidth, 0, SRCCOPY);
    return TRUE;
}

void CBmpButton::Show(int state)
{
    m_state = state;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

bool CBmpButton::Inside(CPoint point) const
{
    RECT client {};
    ::GetClientRect(m_hWnd, &client);
    return ::PtInRect(&client, point) != FALSE;
}

void CBmpButton::OnMouseMove(UINT, CPoint point)
{
    if (!Inside(point)) {
        if (m_state == Pressed) {
            m_pressMemory = 2;
            Show(Normal);
        } else if (m_state != Normal) {
            Show(Normal);
        }
        return;
    }
    if (m_state == Normal && m_pressMemory == 0) return Show(Hover);
    if (m_state == Normal && m_pressMemory == 2) return Show(Pressed);
    TRACKMOUSEEVENT track {};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = m_hWnd;
    ::TrackMouseEvent(&track);
}

void CBmpButton::OnMouseLeave()
{
    m_pressMemory = 0;
    Show(Normal);
}

void CBmpButton::OnLButtonDown(UINT, CPoint)
{
    ::SetCapture(m_hWnd);
    m_pressMemory = 1;
    Show(Pressed);
}

void CBmpButton::OnLButtonUp(UINT, CPoint point)
{
    ::ReleaseCapture();
    if (Inside(point) && m_state == Pressed)
        ::PostMessageW(::GetParent(m_hWnd), BmpButtonClickMsg, static_cast<WPARAM>(::GetDlgCtrlID(m_hWnd)), 0);
    m_pressMemory = 0;
    Show(Normal);
}

}  // namespace Veko::Strategy
