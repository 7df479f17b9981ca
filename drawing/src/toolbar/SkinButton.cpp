/*
 * Draws a button from a strip of pictures, or from its caption when there is no usable picture,
 * and keeps it looking pressed after a click. The mouse handlers and SetSelect change m_state and
 * m_selected and ask for a redraw; DrawItem then paints the look for that state into a bitmap and
 * copies it to the window. A disabled button ignores both the mouse and SetSelect.
 */
#include "drawing/toolbar/SkinButton.h"

#include "drawing/common/HoverTracking.h"
#include "platform/afx/afxgdi.h"
#include "platform/gdiplus.h"

namespace Veko::LineKit {

IMPLEMENT_DYNAMIC(CSkinButton, CMFCButton)

BEGIN_MESSAGE_MAP(CSkinButton, CMFCButton)
    ON_WM_MOUSELEAVE()
    ON_WM_MOUSEHOVER()
    ON_WM_LBUTTONDOWN()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF DisabledFill = RGB(230, 230, 230);

}  // namespace

// Stores the pointer without copying the image, so the image must live as long as the button may
// paint. No redraw is requested here.
void CSkinButton::SetSkin(Gdiplus::Image* image, int frames)
{
    m_image = image;
    m_frames = frames;
}

void CSkinButton::Redraw()
{
    // Also reached while the window goes.
    if (m_hWnd && ::IsWindow(m_hWnd)) Invalidate();
}

void CSkinButton::SetSelect(int selected)
{
    if (m_state == StateDisabled) return;
    if ((selected != 0) != (m_selected != 0)) Redraw();
    m_selected = selected;
    m_state = selected ? StatePressed : StateNormal;
    Redraw();
}

// Stretches one picture of the strip over rect. The caller must have checked that m_image is set.
void CSkinButton::DrawPicture(CDC& dc, const CRect& rect, int pictureIndex)
{
    const int width = static_cast<int>(m_image->GetWidth());
    const int height = static_cast<int>(m_image->GetHeight());
    const int pictureWidth = m_frames >= 2 ? width / m_frames : width;
    // In a strip 90 wide with 3 pictures each is 30 wide, and index 2 starts at 60. With fewer
    // than two the whole image serves every index.
    const int offset = pictureIndex == 0 ? 0 : (m_frames >= 2 ? pictureIndex * width / m_frames : 0);
    Gdiplus::Graphics graphics(dc.GetSafeHdc());
    graphics.DrawImage(m_image, Gdiplus::Rect(rect.left, rect.top, rect.Width(), rect.Height()), offset, 0,
                       pictureWidth, height, Gdiplus::UnitPixel);
}

void CSkinButton::DrawLook(CDC& dc, const CRect& rect, const CString& caption)
{
    if (m_state == StateDisabled) {
        dc.FillSolidRect(&rect, DisabledFill);
        return;
    }
    if (m_state != StateHover && m_state != StateNormal && m_state != StatePressed) return;
    const bool picture = m_image && m_image->GetWidth() > 0 && m_image->GetHeight() > 0;
    if (!picture) {
        // Every look shows the caption on white, so no look leaves the buffer undrawn.
        dc.FillSolidRect(&rect, RGB(255, 255, 255));
        if (caption.IsEmpty()) return;
        CFont font;
        font.CreateFontIndirect(&Font(CaptionFont));
        CFont* const old = dc.SelectObject(&font);
        dc.SetTextColor(Color(CaptionColor));
        CRect place = rect;
        dc.DrawText(caption, &place, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        // The font must be out of the device context before it is destroyed at the end of this
        // block.
        dc.SelectObject(old);
        return;
    }
    // The strip is ordered normal, hover, pressed; with just two pictures the pressed look shares
    // the hover one.
    if (m_state == StateNormal)
        DrawPicture(dc, rect, 0);
    else if (m_state == StateHover)
        DrawPicture(dc, rect, 1);
    else
        DrawPicture(dc, rect, m_frames >= 3 ? 2 : 1);
}

void CSkinButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!lpDrawItemStruct) return;
    CDC* const window = CDC::FromHandle(lpDrawItemStruct->hDC);
    if (!window) return;
    CRect client;
    GetClientRect(&client);
    const int width = client.Width(), height = client.Height();
    // An empty button has nothing to paint, and no bitmap is created for it.
    if (width <= 0 || height <= 0) return;
    // Painting goes to this off-screen context and reaches the window in a single copy, so no
    // half-drawn state is seen.
    CDC memory;
    memory.CreateCompatibleDC(window);
    CBitmap buffer;
    buffer.CreateCompatibleBitmap(window, width, height);
    CBitmap* const old = memory.SelectObject(&buffer);
    memory.SetBkMode(TRANSPARENT);
    if (m_drawEnabled) {
        CString caption;
        GetWindowText(caption);
        DrawLook(memory, CRect(0, 0, width, height), caption);
    }
    if (m_customDraw) {
        // The callback gets a copy of the item aimed at the buffer, so it draws on top of the look
        // and is part of the same copy.
        DRAWITEMSTRUCT item = *lpDrawItemStruct;
        item.hDC = memory.GetSafeHdc();
        m_customDraw(item, m_image);
    }
    window->BitBlt(0, 0, width, height, &memory, 0, 0, SRCCOPY);
    // Frees the bitmap from the context before both are destroyed; a selected bitmap cannot be
    // deleted.
    memory.SelectObject(old);
}

void CSkinButton::OnMouseMove(UINT, CPoint)
{
    if (m_state == StateDisabled) return;
    // Windows ends a tracking request once the leave message is sent, so the flag avoids asking on
    // every move and OnMouseLeave clears it. A failed request leaves it 0 and the next move tries
    // again.
    if (!m_tracking) m_tracking = TrackHoverAndLeave(m_hWnd) ? 1 : 0;
    Default();
}

void CSkinButton::OnMouseHover(UINT, CPoint)
{
    if (m_state == StateDisabled) return;
    // A selected button keeps its pressed look under the mouse, and OnMouseLeave follows the same
    // rule.
    if (!m_selected) m_state = StateHover;
    Redraw();
    Default();
}

void CSkinButton::OnMouseLeave()
{
    if (m_state == StateDisabled) return;
    if (!m_selected) m_state = StateNormal;
    m_tracking = 0;
    m_pressed = 0;
    Redraw();
}

void CSkinButton::OnLButtonDown(UINT, CPoint point)
{
    if (m_state == StateDisabled) return;
    m_pressPoint = point;
    // Kept in screen coordinates, so the point does not depend on where the button is.
    ClientToScreen(&m_pressPoint);
    m_pressed = 1;
    m_state = StatePressed;
    m_selected = 1;
    Redraw();
    Default();
}

void CSkinButton::OnLButtonUp(UINT, CPoint)
{
    if (m_state == StateDisabled) return;
    // Releasing does not restore the normal look: m_selected stays set from the press until
    // SetSelect(0) clears it.
    m_state = StatePressed;
    m_tracking = 0;
    m_pressed = 0;
    Redraw();
    Default();
}

BOOL CSkinButton::OnEraseBkgnd(CDC*)
{
    // The buffer covers the whole button.
    return TRUE;
}

}  // namespace Veko::LineKit
