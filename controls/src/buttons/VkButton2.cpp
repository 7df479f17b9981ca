/*
 * Draws push, radio and check buttons off screen and copies the result to the window in one step.
 * Paint builds the surface, DrawButton fills the background and mark for radio and check buttons,
 * and DrawItem, reached through SendButtonDrawItem, adds the text or leaves the content to the
 * m_contentDraw callback. StateIndex supplies the one state number used both for the mark frame
 * and for the text colour. The images come from shared configuration and must stay alive while the
 * button uses them.
 */
#include "controls/VkButton2.h"

#include "buttons/ButtonParts.h"
#include "common/ControlWindow.h"
#include "controls/VKTCtrlConfig2.h"
#include "platform/gdiplus.h"

IMPLEMENT_DYNAMIC(CVkButton2, CButton)

using zrctrls::ButtonKind;

CVkButton2::CVkButton2()
    : m_sizeRadio(CVKTCtrlConfig2::m_sizeRadio),
      m_sizeCheck(CVKTCtrlConfig2::m_sizeCheck),
      m_pTextFont(std::make_unique<CFont>()),
      m_pNumFont(std::make_unique<CFont>()),
      m_pRadio(CVKTCtrlConfig2::m_simgRadio),
      m_pCheck(CVKTCtrlConfig2::m_simgCheck),
      m_clrText(CVKTCtrlConfig2::m_sclrPopDlgText)
{
}

CVkButton2::~CVkButton2()
{
    if (m_hBkBrush) ::DeleteObject(m_hBkBrush);
}

void CVkButton2::SetBkColor(COLORREF color)
{
    if (m_hBkBrush) ::DeleteObject(m_hBkBrush);
    m_hBkBrush = ::CreateSolidBrush(color);
}

// Passes only the handle, so the CFont must live as long as the window uses it. Without a window
// nothing is sent.
void CVkButton2::SetWindowFont(CFont& font)
{
    if (m_hWnd) SendMessage(WM_SETFONT, static_cast<WPARAM>(font.m_hObject.value), TRUE);
}

void CVkButton2::SetTextFont(const LOGFONTW& font)
{
    if (!m_pTextFont) m_pTextFont = std::make_unique<CFont>();
    m_pTextFont->DeleteObject();
    m_pTextFont->Attach(zrctrls::MakeFont(font));
    SetWindowFont(*m_pTextFont);
}

void CVkButton2::SetNumTextFont(int height, int weight, const std::wstring& face)
{
    if (!m_pNumFont) m_pNumFont = std::make_unique<CFont>();
    m_pNumFont->DeleteObject();
    m_pNumFont->CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, face.c_str());
    SetWindowFont(*m_pNumFont);
}

// Goes back to the plain marks, which also drops the Ex check image chosen in PreSubclassWindow.
// It asks for no repaint.
void CVkButton2::InitDefaultBmps()
{
    m_pRadio = CVKTCtrlConfig2::m_simgRadio;
    m_pCheck = CVKTCtrlConfig2::m_simgCheck;
    m_sizeRadio = CVKTCtrlConfig2::m_sizeRadio;
    m_sizeCheck = CVKTCtrlConfig2::m_sizeCheck;
}

void CVkButton2::UseThemeFont() { SetTextFont(zrctrls::ThemeTextFont()); }

void CVkButton2::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    m_nCtrlId = GetDlgCtrlID();
    m_hParent = ::GetParent(m_hWnd);
    RECT client {};
    ::GetClientRect(m_hWnd, &client);
    m_sizeButton = CSize(client.right - client.left, client.bottom - client.top);
    if (CVKTCtrlConfig2::GetUIVersion(m_hWnd) == 1) {
        UseThemeFont();
        m_pCheck = CVKTCtrlConfig2::m_simgCheckEx;
        m_sizeCheck = CVKTCtrlConfig2::m_sizeCheckEx;
    }
}

// Tests run from strongest to weakest: disabled 3, pushed 2, hover 1, default push button 4,
// normal 0. A hovered default button thus gives 1.
int CVkButton2::StateIndex(UINT state, DWORD style) const
{
    if (!::IsWindowEnabled(m_hWnd)) return 3;
    if (state & BST_PUSHED) return 2;
    if (m_bHover) return 1;
    // Only push buttons may give 4, because DrawButton adds 4 for a checked mark and an index of 4
    // would pick the checked normal frame for an unchecked box.
    if (zrctrls::ButtonKindOf(style) == ButtonKind::Push && (style & 0x0F) == BS_DEFPUSHBUTTON) return 4;
    return 0;
}

void CVkButton2::DrawButton(HDC dc)
{
    const UINT state = static_cast<UINT>(SendMessage(BM_GETSTATE));
    const DWORD style = GetStyle();
    const ButtonKind kind = zrctrls::ButtonKindOf(style);
    const int index = StateIndex(state, style);
    const int width = m_sizeButton.cx, height = m_sizeButton.cy;
    if (kind == ButtonKind::Push) {
        zrctrls::SendButtonDrawItem(m_hParent, m_hWnd, m_nCtrlId, dc, static_cast<UINT>(index),
                                    RECT { 0, 0, width, height }, 0);
        return;
    }
    const HBRUSH parentBrush = m_hParent ? HBRUSH(static_cast<std::uint32_t>(::SendMessageW(
                                               m_hParent, WM_CTLCOLORBTN, static_cast<WPARAM>(dc.value),
                                               static_cast<LPARAM>(m_hWnd.value))))
                                         : HBRUSH();
    // Painted even for a transparent button, since a new off-screen bitmap has no defined contents
    // to show through.
    zrctrls::FillButton(dc, width, height, parentBrush);
    if (!m_bTransparent) zrctrls::FillButton(dc, width, height, m_hBkBrush ? m_hBkBrush : parentBrush);

    Gdiplus::Image* mark = kind == ButtonKind::Radio ? m_pRadio : m_pCheck;
    const CSize markSize = kind == ButtonKind::Radio ? m_sizeRadio : m_sizeCheck;
    int textLeft = 5;
    if (mark) {
        // The strip holds eight frames, four unchecked and then four checked. A 128-pixel strip
        // has 16-pixel frames, and a checked button under the mouse uses frame 1 + 4 = 5, starting
        // at x 80.
        const int frameWidth = static_cast<int>(mark->GetWidth()) / 8;
        const int frame = index + ((state & BST_CHECKED) ? 4 : 0);
        // The Graphics object ends with this block, before the text is drawn on the same DC with
        // plain GDI.
        Gdiplus::Graphics graphics(dc);
        graphics.DrawImage(mark, Gdiplus::Rect(0, (height - markSize.cy) / 2, markSize.cx, markSize.cy),
                           frame * frameWidth, 0, frameWidth, static_cast<INT>(mark->GetHeight()), Gdiplus::UnitPixel);
        textLeft = markSize.cx + 5;
    }
    // DrawItem treats itemData 1 and 2 alike, but the callback receives the structure and can read
    // the focus from it.
    zrctrls::SendButtonDrawItem(m_hParent, m_hWnd, m_nCtrlId, dc, static_cast<UINT>(index),
                                RECT { textLeft, 0, width, height }, (state & BST_FOCUS) ? 2 : 1);
}

void CVkButton2::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!lpDrawItemStruct) return;
    const HDC dc = lpDrawItemStruct->hDC;
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ oldFont = ::SelectObject(dc, HGDIOBJ(static_cast<std::uint32_t>(SendMessage(WM_GETFONT))));
    const std::wstring text = zrctrls::ButtonText(m_hWnd, 260);
    const COLORREF color = lpDrawItemStruct->itemState == 3 ? CVKTCtrlConfig2::m_sclrButtonTextDisabled : m_clrText;
    const COLORREF oldColor = ::SetTextColor(dc, color);
    RECT item = lpDrawItemStruct->rcItem;
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    // FromHandle may return a temporary object, so a callback mustn't keep the pointer.
    CWnd* parent = m_hParent ? CWnd::FromHandle(m_hParent) : nullptr;
    if (lpDrawItemStruct->itemData != 0) {
        // The callback replaces the default text and runs with the font, text colour and
        // transparent mode already selected.
        if (m_contentDraw) m_contentDraw(parent, this, lpDrawItemStruct, item);
        else ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &item, format);
    } else if (m_sizeButton.cx >= m_sizeButton.cy) {
        // Wide and square push buttons draw their text here without asking the callback; only
        // upright ones do.
        format |= DT_CENTER;
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &item, format);
    } else if (m_contentDraw) {
        m_contentDraw(parent, this, lpDrawItemStruct, item);
    } else {
        zrctrls::DrawUprightText(dc, item, text);
    }
    ::SetTextColor(dc, oldColor);
    ::SelectObject(dc, oldFont);
    ::SetBkMode(dc, oldMode);
}

void CVkButton2::Paint()
{
    PAINTSTRUCT ps;
    const HDC screen = ::BeginPaint(m_hWnd, &ps);
    const int width = m_sizeButton.cx, height = m_sizeButton.cy;
    // An empty button skips the drawing but still reaches EndPaint, which must pair with
    // BeginPaint.
    if (width > 0 && height > 0) {
        const HDC memory = ::CreateCompatibleDC(screen);
        // Made from the screen DC: a fresh memory DC holds a monochrome bitmap, and a surface
        // compatible with it would lose the colours.
        const HBITMAP surface = ::CreateCompatibleBitmap(screen, width, height);
        const HGDIOBJ old = ::SelectObject(memory, surface);
        DrawButton(memory);
        ::BitBlt(screen, 0, 0, width, height, memory, 0, 0, SRCCOPY);
        ::SelectObject(memory, old);
        ::DeleteObject(surface);
        ::DeleteDC(memory);
    }
    ::EndPaint(m_hWnd, &ps);
}

LRESULT CVkButton2::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        if (result == -1) return -1;
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (cs) {
            m_nCtrlId = static_cast<int>(cs->hMenu.value);
            m_hParent = cs->hwndParent;
        }
        if (CVKTCtrlConfig2::GetUIVersion(m_hWnd) == 1) {
            UseThemeFont();
            m_pCheck = CVKTCtrlConfig2::m_simgCheck;
        }
        return result;
    }
    case WM_SIZE: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        RECT client {};
        ::GetClientRect(m_hWnd, &client);
        // Paint sizes its surface from this, so it must follow each resize.
        m_sizeButton = CSize(client.right - client.left, client.bottom - client.top);
        return result;
    }
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_MOUSEMOVE:
        if (!m_bHover) {
            m_bHover = true;
            zrctrls::TrackLeave(m_hWnd);
        }
        break;
    case WM_MOUSELEAVE: m_bHover = false; break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_SETTEXT: {
        // The native button can paint directly during these messages. Redraw stays off for the
        // base call, and the invalidation then repaints through Paint.
        SendMessage(WM_SETREDRAW, FALSE);
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        SendMessage(WM_SETREDRAW, TRUE);
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return result;
    }
    case WM_DESTROY:
        // The CFont objects stay and only their handles go, so a later font setter can fill them
        // again.
        if (m_pTextFont) m_pTextFont->DeleteObject();
        if (m_pNumFont) m_pNumFont->DeleteObject();
        break;
    default: break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}
