/*
 * Paints a flat owner-drawn button: a filled face with centred text or, in order style, a price
 * above a title with a white line between. WindowProc turns mouse messages into the hover and
 * pressed flags and invalidates; the repaint reaches DrawItem, where FaceKind reduces the flags to
 * one number that FillOf turns into a colour. The title and price setters ask for a repaint once a
 * window exists, while the colour, border and font setters only store their values.
 */
#include "controls/VKColorButton.h"

#include "buttons/FrameStrip.h"
#include "common/ControlWindow.h"

IMPLEMENT_DYNAMIC(CVKColorButton, CButton)

namespace {

constexpr DWORD HoverMs = 1;
constexpr int RuleInset = 5;
constexpr int PriceTopGap = 3;

// From 233 up the product passes 255 and would wrap in a BYTE (233 * 11 / 10 is 256), so the top
// range is pinned. Below it 200 becomes 220, and channels under 10 stay as they are because the
// division truncates.
BYTE Lighter(BYTE channel) { return channel >= 232 ? 255 : static_cast<BYTE>(channel * 11 / 10); }
BYTE Darker(BYTE channel) { return static_cast<BYTE>(channel * 9 / 10); }

COLORREF Shade(COLORREF color, BYTE (*channel)(BYTE))
{
    return RGB(channel(GetRValue(color)), channel(GetGValue(color)), channel(GetBValue(color)));
}

void VKColorButtonFillSolid(HDC dc, const RECT& rect, COLORREF color)
{
    const HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

}  // namespace

// Owners set the shades before showing the button; until then they follow the default face.
CVKColorButton::CVKColorButton() : m_clrHover(Shade(m_clrBack, Lighter)), m_clrPressed(Shade(m_clrBack, Darker)) {}

CVKColorButton::~CVKColorButton() = default;

void CVKColorButton::SetButtonTitle(const CString& title)
{
    m_strTitle = title;
    if (m_hWnd) Invalidate(TRUE);
}

void CVKColorButton::SetButtonPrice(const CString& price)
{
    m_strPrice = price;
    if (m_hWnd) Invalidate(TRUE);
}

void CVKColorButton::SetMoneyText(const std::wstring& text) { SetButtonPrice(CString(text.c_str())); }

void CVKColorButton::SetBackColor(COLORREF back, COLORREF hover, COLORREF pressed)
{
    m_clrBack = back;
    // NoColor asks for a derived shade: a back channel of 200 gives 220 for hover and 180 for
    // pressed.
    m_clrHover = hover == NoColor ? Shade(back, Lighter) : hover;
    m_clrPressed = pressed == NoColor ? Shade(back, Darker) : pressed;
}

void CVKColorButton::SetBorderColor(COLORREF color)
{
    m_bBorder = true;
    m_clrBorder = color;
    m_brBorder.DeleteObject();
    m_brBorder.CreateSolidBrush(color);
}

// Takes the font handle over: afterwards the caller's CFont is empty and this button deletes the
// handle. Null is ignored, and so is the button's own font, which DeleteObject would otherwise
// destroy before the handle moved.
void CVKColorButton::SetBtnFont(CFont* font)
{
    if (!font || font == m_pFont.get()) return;
    if (!m_pFont) m_pFont = std::make_unique<CFont>();
    m_pFont->DeleteObject();
    m_pFont->Attach(font->Detach());
}

// The order of the tests is the priority: a pressed button under the mouse gives 4, not 1, and a
// disabled one gives 2 whatever the flags say. Focus shows only when none of these applies.
int CVKColorButton::FaceKind(UINT itemState) const
{
    if (itemState & ODS_DISABLED) return 2;
    if (m_bPressed) return 4;
    if (m_bHover) return 1;
    if (m_hWnd && ::GetFocus() == m_hWnd) return 3;
    return 0;
}

COLORREF CVKColorButton::FillOf(int kind) const
{
    switch (kind) {
    case 1: return m_clrHover;
    case 2: return DisabledFill;
    case 4: return m_clrPressed;
    // Kinds 0 and 3 share the back colour; DrawString tells focus apart with a frame.
    default: return m_clrBack;
    }
}

void CVKColorButton::DrawBorder(CDC* dc, const RECT& rect)
{
    if (!dc || !m_brBorder.m_hObject) return;
    ::FrameRect(dc->m_hDC, &rect, HBRUSH(m_brBorder.m_hObject.value));
}

void CVKColorButton::DrawString(CDC* dc, RECT* rect, const CString& text, int kind, bool fill)
{
    if (!dc || !rect || text.IsEmpty()) return;
    const HDC hdc = dc->m_hDC;
    ::SetBkMode(hdc, TRANSPARENT);
    HGDIOBJ oldFont;
    if (m_pFont && m_pFont->m_hObject) oldFont = ::SelectObject(hdc, m_pFont->m_hObject);
    // DrawOrderString passes false because it has already filled the face, and filling the title
    // box here would cover its white line.
    if (fill) VKColorButtonFillSolid(hdc, *rect, FillOf(kind));
    if (kind == 3 && m_clrFocusBorder != NoColor) {
        // One pixel in, so the focus frame lies inside the outer edge that DrawBorder uses.
        const RECT inner { rect->left + 1, rect->top + 1, rect->right - 1, rect->bottom - 1 };
        const HBRUSH frame = ::CreateSolidBrush(m_clrFocusBorder);
        ::FrameRect(hdc, &inner, frame);
        ::DeleteObject(frame);
    }
    SIZE extent {};
    ::GetTextExtentPoint32W(hdc, text.GetString(), text.GetLength(), &extent);
    // Zero leaves the DC's current text colour in place.
    if (m_clrText != 0) ::SetTextColor(hdc, m_clrText);
    const int shift = m_bPressed ? 1 : 0;
    // Centred across the width from x = 0, not from the rectangle's left edge.
    const int x = (rect->right - rect->left - extent.cx) / 2 + shift;
    const int y = rect->top + (rect->bottom - rect->top - extent.cy) / 2 + shift;
    ::TextOutW(hdc, x, y, text.GetString(), text.GetLength());
    if (oldFont) ::SelectObject(hdc, oldFont);
}

void CVKColorButton::DrawOrderString(CDC* dc, RECT rect, const CString& title, const CString& price, int kind)
{
    if (!dc) return;
    const HDC hdc = dc->m_hDC;
    VKColorButtonFillSolid(hdc, rect, FillOf(kind));
    // The halfway row of an item whose top is 0: a bottom of 40 puts the line at 20, the price in
    // rows 3 to 20 and the title in 20 to 40.
    const int middle = rect.bottom / 2;
    const HPEN white = ::CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    const HGDIOBJ oldPen = ::SelectObject(hdc, white);
    ::MoveToEx(hdc, rect.left + RuleInset, middle, nullptr);
    ::LineTo(hdc, rect.right - RuleInset, middle);
    ::SelectObject(hdc, oldPen);
    ::DeleteObject(white);
    if (m_clrText != 0) ::SetTextColor(hdc, m_clrText);

    RECT priceBox { rect.left, rect.top + PriceTopGap, rect.right, middle };
    RECT titleBox { rect.left, middle, rect.right, rect.bottom };
    if (m_pFont && m_pFont->m_hObject) {
        const HGDIOBJ oldFont = ::SelectObject(hdc, m_pFont->m_hObject);
        DrawString(dc, &priceBox, price, kind, false);
        DrawString(dc, &titleBox, title, kind, false);
        ::SelectObject(hdc, oldFont);
        return;
    }
    const HFONT priceFont = ::CreateFontW(m_nPriceFontHeight, 0, 0, 0, m_nPriceFontWeight, FALSE, FALSE, FALSE,
                                          DEFAULT_CHARSET, OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS,
                                          DEFAULT_QUALITY, 0, m_strPriceFace.GetString());
    const HFONT titleFont = ::CreateFontW(m_nTitleFontHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                          OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, 0,
                                          m_strTitleFace.GetString());
    // No font handle is stored on this path, so DrawString leaves the font selected here in use.
    // The old font is selected back before both temporary ones are deleted.
    const HGDIOBJ oldFont = ::SelectObject(hdc, priceFont);
    DrawString(dc, &priceBox, price, kind, false);
    ::SelectObject(hdc, titleFont);
    DrawString(dc, &titleBox, title, kind, false);
    ::SelectObject(hdc, oldFont);
    ::DeleteObject(priceFont);
    ::DeleteObject(titleFont);
}

void CVKColorButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!lpDrawItemStruct) return;
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    RECT item = lpDrawItemStruct->rcItem;
    ::SetBkMode(dc->m_hDC, TRANSPARENT);
    const CString title = m_strTitle;
    const CString price = m_strPrice;
    const int kind = FaceKind(lpDrawItemStruct->itemState);
    if (m_nOrderStyle) DrawOrderString(dc, item, title, price, kind);
    else DrawString(dc, &item, title, kind, true);
    if (m_bBorder) DrawBorder(dc, item);
}

void CVKColorButton::PreSubclassWindow()
{
    ModifyStyle(0, zrctrls::OwnerDrawBits);
    // The window text replaces a title stored before the window was attached.
    GetWindowText(m_strTitle);
    CButton::PreSubclassWindow();
}

LRESULT CVKColorButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE:
        // Tracking is requested once per visit: the flag stays set until WM_MOUSELEAVE, and a
        // failed request is tried again on the next move.
        if (!m_nTracking && zrctrls::TrackLeave(m_hWnd, HoverMs)) m_nTracking = 1;
        break;
    case WM_MOUSEHOVER:
        m_bHover = true;
        Invalidate(TRUE);
        return 0;
    case WM_MOUSELEAVE:
        m_bHover = false;
        m_nTracking = 0;
        Invalidate(FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        m_bPressed = message == WM_LBUTTONDOWN;
        Invalidate(TRUE);
        break;
    case WM_CREATE: return CButton::WindowProc(message, wParam, lParam) == -1 ? -1 : 0;
    case WM_ERASEBKGND: return TRUE;
    default: break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}
