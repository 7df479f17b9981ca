// CVkPassEdit's soft-keyboard button: an image list of the picture of the current state,
// drawn centred on white in a strip right of the client area.
#include "controls/VkPassEdit.h"

#include "common/SdkNames.h"
#include "inputs/PassEditOps.h"

using Ops = zrctrls::PassEditOps<CVkPassEdit>;

namespace {

constexpr COLORREF kTransparent = RGB(192, 192, 192);

UINT ColourFlag(int bitsPixel)
{
    switch (bitsPixel) {
    case 8: return ILC_COLOR8;
    case 16: return ILC_COLOR16;
    case 24: return ILC_COLOR24;
    case 32: return ILC_COLOR32;
    default: return ILC_COLOR4;
    }
}

}  // namespace

void CVkPassEdit::SetBitmap(HBITMAP normal, HBITMAP hover, HBITMAP pressed)
{
    for (HBITMAP old : { m_hBmpNormal, m_hBmpHover, m_hBmpPressed })
        if (old && old != normal && old != hover && old != pressed) ::DeleteObject(old);
    m_hBmpNormal = normal;
    m_hBmpHover = hover;
    m_hBmpPressed = pressed;
    BITMAP info {};
    if (!normal || !::GetObjectW(normal, sizeof info, &info)) info = BITMAP {};
    int width = info.bmWidth, height = info.bmHeight;
    DpiScaleXInPlace(width);
    DpiScaleYInPlace(height);
    m_nImageWidth = m_nButtonWidth = width;
    m_nImageHeight = m_nButtonHeight = height;
}

void CVkPassEdit::EnableSoftKeyboardBtn()
{
    SetIntenalImage();
    OnChangeLayout();
}

void CVkPassEdit::SetIntenalImage() { SetBrowseButtonImage(m_hBmpNormal, 0); }

void CVkPassEdit::SetBrowseButtonImage(HBITMAP picture, int deleteAfter)
{
    m_imgButton.DeleteImageList();
    BITMAP info {};
    if (!picture || !::GetObjectW(picture, sizeof info, &info)) {
        m_nImageWidth = m_nImageHeight = 0;
        return;
    }
    int width = info.bmWidth, height = info.bmHeight;
    m_nImageWidth = DpiScaleXInPlace(width);
    m_nImageHeight = DpiScaleYInPlace(height);
    m_imgButton.Create(info.bmWidth, info.bmHeight, ColourFlag(info.bmBitsPixel) | ILC_MASK, 0, 0);
    HBITMAP copy = ::CopyImage(picture, IMAGE_BITMAP, 0, 0, 0);
    ::ImageList_AddMasked(m_imgButton.m_hImageList, copy, kTransparent);
    ::DeleteObject(copy);
    if (deleteAfter) ::DeleteObject(picture);
}

void CVkPassEdit::SetBrowseButtonImage(UINT show)
{
    m_imgButton.DeleteImageList();
    if (show) SetIntenalImage();
    else m_nImageWidth = m_nImageHeight = 0;
}

void CVkPassEdit::OnChangeLayout()
{
    if (!m_hWnd) return;
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    RECT window;
    GetWindowRect(&window);
    window.left = window.right - m_nButtonWidth;
    ScreenToClient(&window);
    m_rcButton = window;
}

void CVkPassEdit::OnDrawSoftKeyboardBtn(CDC* pDC, CRect rect)
{
    if (!m_imgButton.GetSafeHandle() || !pDC) return;
    HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
    ::FillRect(pDC->GetSafeHdc(), &rect, white);
    ::DeleteObject(white);
    ::ImageList_Draw(m_imgButton.m_hImageList, 0, pDC->GetSafeHdc(), (rect.left + rect.right) / 2 - m_nImageWidth / 2,
                     (rect.top + rect.bottom) / 2 - m_nImageHeight / 2, ILD_DPISCALE);
}

void CVkPassEdit::OnDrawSoftKeyboardIcon(CDC* pDC, CRect rect, int state)
{
    if (m_imgButton.GetSafeHandle()) m_imgButton.Remove(0);
    const HBITMAP pictures[] = { m_hBmpNormal, m_hBmpHover, m_hBmpPressed };
    SetBrowseButtonImage(state >= 0 && state <= 2 ? pictures[state] : m_hBmpNormal, 0);
    OnDrawSoftKeyboardBtn(pDC, rect);
}

RECT CVkPassEdit::ButtonRectInWindow()
{
    RECT client, window;
    GetClientRect(&client);
    ClientToScreen(&client);
    GetWindowRect(&window);
    RECT button { client.right, client.top, client.right + m_nButtonWidth, client.bottom };
    RECT inClient = button;
    ScreenToClient(&inClient);
    m_rcButton = inClient;
    ::OffsetRect(&button, -window.left, -window.top);
    return button;
}

// Draws the button on the window DC, clipped to its strip: the normal look, or a state's.
void CVkPassEdit::PaintButton(int state, bool asState)
{
    HDC hdc = ::GetWindowDC(m_hWnd);
    const RECT button = ButtonRectInWindow();
    HRGN clip = ::CreateRectRgnIndirect(&button);
    ::SelectClipRgn(hdc, clip);
    CDC* dc = CDC::FromHandle(hdc);
    if (asState) OnDrawSoftKeyboardIcon(dc, CRect(button), state);
    else OnDrawSoftKeyboardBtn(dc, CRect(button));
    ::SelectClipRgn(hdc, HRGN());
    ::DeleteObject(clip);
    ::ReleaseDC(m_hWnd, hdc);
}

void CVkPassEdit::OnNcPaint()
{
    Default();
    PaintButton(0, false);
}

void CVkPassEdit::OnNcPaintIcon(int state)
{
    Default();
    PaintButton(state, true);
}

void CVkPassEdit::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params)
{
    Default();
    if (params) params->rgrc[0].right -= m_nButtonWidth;
}

void CVkPassEdit::OnNcLButtonDown(UINT, CPoint) {}

void CVkPassEdit::OnNcLButtonUp(UINT, CPoint) {}

LRESULT CVkPassEdit::OnNcHitTest(CPoint point)
{
    ScreenToClient(&point);
    if (Ops::InButton(*this, point)) return HTCAPTION;
    return Default();
}

void CVkPassEdit::OnNcMouseMove(UINT, CPoint point) { Ops::NcMouseMove(*this, point); }

void CVkPassEdit::OnLButtonDown(UINT, CPoint point) { Ops::LButtonDown(*this, point); }

void CVkPassEdit::OnMouseMove(UINT, CPoint point) { Ops::MouseMove(*this, point); }

void CVkPassEdit::OnLButtonUp(UINT, CPoint point) { Ops::LButtonUp(*this, point); }
