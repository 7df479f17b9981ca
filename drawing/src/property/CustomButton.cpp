#include "drawing/property/CustomButton.h"

#include <algorithm>

#include "drawing/common/HoverTracking.h"
#include "platform/afx/afxgdi.h"

namespace Veko::LineKit {

IMPLEMENT_DYNAMIC(CustomButton, CMFCButton)

BEGIN_MESSAGE_MAP(CustomButton, CMFCButton)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEHOVER()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

// The longest caption drawn.
constexpr int CaptionLimit = 259;

}  // namespace

void CustomButton::SetColors(COLORREF normal, COLORREF hover, COLORREF pressed)
{
    m_normal = normal;
    m_hover = hover;
    m_pressed = pressed;
}

COLORREF CustomButton::LookColor() const
{
    if (m_look == Hover) return m_hover;
    if (m_look == Pressed) return m_pressed;
    return m_normal;
}

void CustomButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!lpDrawItemStruct) return;
    CDC* const dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    if (!dc) return;
    CRect rect(lpDrawItemStruct->rcItem);
    CBrush fill(LookColor());
    CBrush* const oldBrush = dc->SelectObject(&fill);
    dc->Rectangle(&rect);
    dc->SelectObject(oldBrush);

    CString caption;
    GetWindowText(caption);
    if (caption.GetLength() > CaptionLimit) caption = caption.Left(CaptionLimit);
    CFont* const font = GetFont();
    CFont* const oldFont = font ? dc->SelectObject(font) : nullptr;
    const int mode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(caption, &rect, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    dc->SetBkMode(mode);
    if (oldFont) dc->SelectObject(oldFont);
}

void CustomButton::OnMouseMove(UINT, CPoint)
{
    if (!m_tracking) m_tracking = TrackHoverAndLeave(m_hWnd);
    Invalidate();
    Default();
}

void CustomButton::OnMouseHover(UINT, CPoint)
{
    if (!m_checked) m_look = Hover;
    Invalidate();
    Default();
}

void CustomButton::OnMouseLeave()
{
    if (!m_checked) m_look = Normal;
    m_tracking = false;
    m_mouseDown = false;
    Invalidate();
    Default();
}

void CustomButton::OnLButtonDown(UINT, CPoint)
{
    if (m_look == Pressed) {
        m_look = Normal;
        m_checked = false;
        m_mouseDown = false;
    } else {
        m_look = Pressed;
        m_checked = true;
        m_mouseDown = true;
    }
    Invalidate();
    Default();
}

void CustomButton::OnLButtonUp(UINT, CPoint)
{
    m_look = Pressed;
    m_tracking = false;
    m_mouseDown = false;
    Invalidate();
    Default();
}

}  // namespace Veko::LineKit
