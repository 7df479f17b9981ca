/*
 * Paints a button in one of two looks over CButton's normal behaviour: a frame from a picture
 * strip on a copy of the parent's background, or a rounded frame with the window text. WindowProc
 * chooses the look by m_nType and leaves other styles to CButton. Mouse messages pass through
 * PictureMouse with m_nState and m_bTracking, and the paint methods read m_nState for frame,
 * border and colours, while m_bSelected overrides part of that choice. Resting the mouse brings up
 * a tip that is created on first use.
 */
#include "controls/VkImageButton.h"

#include "buttons/ButtonParts.h"
#include "buttons/ImageButtonParts.h"
#include "buttons/SkinStyles.h"
#include "common/ControlWindow.h"
#include "inputs/SpinEditLayout.h"
#include "controls/ResourceMgr.h"
#include "controls/ToolTip.h"
#include "controls/VKTCtrlConfig.h"
#include "platform/atlimage.h"
#include "tabs/TabCanvas.h"

IMPLEMENT_DYNAMIC(CVkImageButton, CButton)

using namespace zrctrls;

namespace {

constexpr UINT TipId = 2048;
constexpr DWORD ImageHoverMs = 500;

}  // namespace

CVkImageButton::CVkImageButton()
    : m_hFont(CVKTCtrlConfig::m_shfDefaultCW),
      m_clrNormalBorder(RGB(187, 187, 187)),
      m_clrPressedBorder(RGB(128, 0, 128)),
      m_clrHoverBorder(RGB(74, 192, 220)),
      m_clrDownBack(RGB(224, 230, 236)),
      m_back(std::make_unique<TabCanvas>())
{
}

CVkImageButton::~CVkImageButton()
{
    if (m_pToolTip && m_pToolTip->m_hWnd) m_pToolTip->DestroyWindow();
}

void CVkImageButton::Redraw()
{
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// Turns the button to the picture look whatever style was set before. A frame count below 1 leaves
// the former count in force.
void CVkImageButton::LoadImageFile(const std::wstring& path, long frames)
{
    if (m_hWnd) ModifyStyle(0, BS_OWNERDRAW);
    m_pImage = ResourceMgr::GetInstance().GetImage(path, true, false);
    m_nType = StylePicture;
    // Counts below 1 would divide by zero or mirror the strip.
    if (frames >= 1) m_nFrames = static_cast<int>(frames);
}

void CVkImageButton::SetButtonColor(COLORREF pressed, COLORREF hover, COLORREF normal, COLORREF disabled)
{
    m_clrPressedBorder = pressed;
    m_clrHoverBorder = hover;
    m_clrNormalBorder = normal;
    m_clrDisabledBorder = disabled;
}

// Fills the same four fields as SetButtonColor, but takes normal first and pressed third. Swapping
// the two calls compiles and silently exchanges those two colours.
void CVkImageButton::SetBorderColor(COLORREF normal, COLORREF hover, COLORREF pressed, COLORREF disabled)
{
    SetButtonColor(pressed, hover, normal, disabled);
}

void CVkImageButton::Select(BOOL select)
{
    // Any nonzero BOOL counts as selected, so going from 1 to 2 is no change and causes no
    // repaint.
    if ((select != FALSE) == (m_bSelected != FALSE)) return;
    m_bSelected = select;
    Redraw();
}

void CVkImageButton::ResetBackColor(COLORREF color)
{
    // The surface is the one BackgroundSnapshot passes to SnapshotParent, so there may be no
    // device context in it before the first picture paint.
    if (!m_pImage || !m_back->hdc() || !m_hWnd) return;
    RECT window {};
    ::GetWindowRect(m_hWnd, &window);
    FillColor(m_back->hdc(), RECT { 0, 0, window.right - window.left, window.bottom - window.top }, color);
}

void CVkImageButton::SetType(int style)
{
    m_nType = style;
    OwnerDrawForStyle(*this, style, StylePicture, StyleRounded);
}

void CVkImageButton::SetCorner(int width, int height)
{
    m_nCornerWidth = width;
    m_nCornerHeight = height;
}

void CVkImageButton::SetTextColor2(COLORREF color, int split)
{
    m_clrText2 = color;
    m_nSplit = split;
}

BOOL CVkImageButton::EnableWindow(BOOL enable)
{
    // Painting sets ImgDisabled but has no branch that clears it. Without this reset a button
    // enabled again would still be drawn from the disabled state.
    m_nState = ImgNormal;
    return CWnd::EnableWindow(enable);
}

HDC CVkImageButton::BackgroundSnapshot(HDC like) { return SnapshotParent(m_hWnd, like, *m_back); }

void CVkImageButton::OnImagePaint()
{
    PAINTSTRUCT ps;
    // BeginPaint runs even when there is nothing to draw, because it marks the area as painted;
    // otherwise WM_PAINT would keep coming.
    const HDC paint = ::BeginPaint(m_hWnd, &ps);
    RECT client {};
    ::GetClientRect(m_hWnd, &client);
    if (!::IsWindowEnabled(m_hWnd)) m_nState = ImgDisabled;
    const bool lit = m_bSelected || m_nState == ImgHover || m_nState == ImgPressed;
    if (const HDC back = m_pImage ? BackgroundSnapshot(paint) : HDC()) {
        const OffscreenSurface scratch(paint, client);
        const HDC dc = scratch.dc;
        ::BitBlt(dc, 0, 0, client.right, client.bottom, back, 0, 0, SRCCOPY);
        // A selected button is fixed on the third frame. With four frames in a strip 320 wide,
        // each is 80 wide and the selected source runs from 160 to 240. A negative frame skips the
        // picture and leaves the parent's background with the text.
        const int frame = m_bSelected ? 2 : FirstGenFrame(m_nState, m_nFrames);
        const int frameWidth = m_pImage->GetWidth() / m_nFrames;
        if (frame >= 0) m_pImage->Draw(dc, client, RECT { frame * frameWidth, 0, (frame + 1) * frameWidth, m_pImage->GetHeight() });
        if (!m_strImageText.empty())
            DrawCentredLine(dc, m_strImageText, client, m_hFont,
                            m_nState == ImgDisabled ? DisabledText : lit ? m_clrSelectText : m_clrText);
        if (m_bFocusBorder && ::GetFocus() == m_hWnd) DrawInsetRoundedFocus(dc, client, m_nCornerWidth, m_nCornerHeight);
        scratch.CopyTo(paint);
    }
    ::EndPaint(m_hWnd, &ps);
}

void CVkImageButton::OnRoundRectPaint()
{
    PAINTSTRUCT ps;
    const HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client {};
    ::GetClientRect(m_hWnd, &client);
    if (!::IsWindowEnabled(m_hWnd)) m_nState = ImgDisabled;
    const bool lit = m_nState == ImgHover || m_nState == ImgPressed;
    COLORREF color = lit ? m_clrSelectText : m_clrText;
    COLORREF border = StateBorder(m_nState, m_clrNormalBorder, m_clrHoverBorder, m_clrPressedBorder);
    if (m_bSelected) border = m_clrPressedBorder;
    // Zero means no fill, so black cannot be chosen here. A pressed button without m_clrDownBack,
    // or a hovered one without m_clrHoverBack, falls through to m_clrBack.
    COLORREF fill = 0;
    if (m_nState == ImgPressed && m_clrDownBack) fill = m_clrDownBack;
    else if (m_nState == ImgHover && m_clrHoverBack) fill = m_clrHoverBack;
    else if (m_clrBack) fill = m_clrBack;

    CBrush brush;
    if (fill) brush.CreateSolidBrush(fill);
    RoundedFrame(dc, client, m_nCornerWidth, m_nCornerHeight, border, HBRUSH(brush.m_hObject.value));

    if (::GetFocus() == m_hWnd) DrawInsetRoundedFocus(dc, client, m_nCornerWidth, m_nCornerHeight);
    const std::wstring text = ButtonText(m_hWnd, 260);
    if (!text.empty()) {
        const HGDIOBJ oldFont = m_hFont ? HGDIOBJ(::SelectObject(dc, m_hFont)) : HGDIOBJ();
        ::SetBkMode(dc, TRANSPARENT);
        if (m_nState == ImgDisabled) color = DisabledText;
        if (color) ::SetTextColor(dc, color);
        DrawRoundedText(dc, text, client, m_nSplit, m_clrText2, true);
        if (oldFont) ::SelectObject(dc, oldFont);
    }
    ::EndPaint(m_hWnd, &ps);
}

void CVkImageButton::ShowTip()
{
    if (m_strTip.empty()) return;
    if (!m_pToolTip) m_pToolTip = std::make_unique<CToolTip>();
    if (!m_pToolTip->m_hWnd && !m_pToolTip->Create(RECT {}, this, TipId)) return;
    POINT at {};
    int right = 0;
    // The tip's height is needed to place it above the button, so it is measured before it is
    // shown.
    if (!TipAboveButton(m_hWnd, m_pToolTip->CalcSize(m_strTip.c_str()).cy, at, right)) return;
    m_pToolTip->Show(m_strTip.c_str(), &at, right);
}

LRESULT CVkImageButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        if (m_nType == StylePicture && ::IsWindowVisible(m_hWnd)) {
            OnImagePaint();
            return 0;
        }
        if (m_nType == StyleRounded && ::IsWindowVisible(m_hWnd)) {
            OnRoundRectPaint();
            return 0;
        }
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    // Breaking instead of returning lets CButton see the message too; without that it would send
    // no BN_CLICKED.
    case WM_LBUTTONUP: PictureMouse(m_hWnd, message, m_nType, m_nState, m_bTracking, ImageHoverMs); break;
    case WM_MOUSELEAVE:
        PictureMouse(m_hWnd, message, m_nType, m_nState, m_bTracking, ImageHoverMs);
        if (m_pToolTip && m_pToolTip->m_hWnd) m_pToolTip->Hide();
        break;
    case WM_MOUSEHOVER: ShowTip(); break;
    case WM_ERASEBKGND: return TRUE;
    case WM_SETFOCUS: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        Redraw();
        return result;
    }
    case WM_KILLFOCUS: {
        // Only a drawn focus mark has anything to take away.
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        if (m_bFocusBorder) Redraw();
        return result;
    }
    default: break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}
