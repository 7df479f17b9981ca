/*
 * Implements a button whose picture is painted by its parent. SetPosition loads the image and
 * places the window, and the parent then calls Draw with its own device context; the button's
 * paint and erase handlers leave the screen alone.
 */
#include "tools/dialogs/VekoButton.h"

#include "platform/afx/afxgdi.h"
#include "platform/winuser.h"

namespace zrtools {

namespace {

constexpr DWORD ButtonHoverMs = 10;

}  // namespace

BEGIN_MESSAGE_MAP(CVekoButton, CButton)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEHOVER()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

bool CVekoButton::SetPosition(int x, int y, int width, int height)
{
    if (m_imagePath.IsEmpty()) return false;
    // The old picture goes first, so after a failed load the button keeps its place but Draw
    // returns without painting.
    m_image.Destroy();
    // Loaded pictures keep their colours premultiplied by their alpha, as AlphaBlend takes them.
    if (FAILED(m_image.Load(m_imagePath.GetString()))) return false;
    MoveWindow(x, y, width, height, TRUE);
    return true;
}

void CVekoButton::Draw(HDC parentDc)
{
    if (m_image.IsNull() || !::IsWindow(GetSafeHwnd())) return;
    CRect rect;
    // The rectangle is turned into parent coordinates because parentDc is the parent's: the client
    // corner 0, 0 of a borderless button at 30, 40 becomes 30, 40.
    GetClientRect(&rect);
    ::MapWindowPoints(GetSafeHwnd(), ::GetParent(GetSafeHwnd()), reinterpret_cast<POINT*>(&rect), 2);
    const HDC picture = m_image.GetDC();
    const BLENDFUNCTION blend { AC_SRC_OVER, 0, 255, static_cast<BYTE>(m_image.HasAlphaChannel() ? AC_SRC_ALPHA : 0) };
    ::AlphaBlend(parentDc, rect.left, rect.top, m_image.GetWidth(), m_image.GetHeight(), picture, 0, 0, m_image.GetWidth(),
                 m_image.GetHeight(), blend);
    m_image.ReleaseDC();
}

void CVekoButton::OnPaint()
{
    // The parent draws the picture: the button only validates itself.
    ValidateRect(nullptr);
}

BOOL CVekoButton::OnEraseBkgnd(CDC*) { return TRUE; }

void CVekoButton::OnMouseMove(UINT, CPoint)
{
    Default();
    // One request covers a whole visit of the pointer; OnMouseLeave clears the flag so that the
    // next visit asks again.
    if (m_tracking) return;
    TRACKMOUSEEVENT track { sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, GetSafeHwnd(), ButtonHoverMs };
    m_tracking = ::TrackMouseEvent(&track) != FALSE;
}

void CVekoButton::OnMouseHover(UINT, CPoint) { Default(); }

void CVekoButton::OnMouseLeave()
{
    m_tracking = false;
    Default();
}

}  // namespace zrtools
