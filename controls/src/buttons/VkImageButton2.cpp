/*
 * Paints a button from theme pictures, either one picture per state or a strip of frames, or as a
 * rounded frame with text. WindowProc keeps m_nState up to date from mouse and enable messages and
 * opens the paint; OnImagePaint and OnRoundRectPaint then build the whole button on the surface
 * kept in m_surface and copy it to the window in one step. Select adds a lasting state over
 * m_nState. PreSubclassWindow runs when the window is attached and sets the font and both text
 * colours anew, so callers choose these afterwards.
 */
#include "controls/VkImageButton2.h"

#include "buttons/ButtonParts.h"
#include "buttons/ImageButtonParts.h"
#include "buttons/SkinStyles.h"
#include "common/ControlWindow.h"
#include "common/SdkNames.h"
#include "controls/VKTCtrlConfig2.h"
#include "controls/VkToolTip2.h"
#include "platform/gdiplus.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "tabs/TabCanvas.h"

IMPLEMENT_DYNAMIC(CVkImageButton2, CButton)

using namespace zrctrls;

namespace {

constexpr UINT VkImageButton2TipId = 2048;
constexpr DWORD VkImageButton2HoverMs = 500;

}  // namespace

CVkImageButton2::CVkImageButton2()
    : m_pFont(std::make_unique<CFont>()),
      m_clrDownBack(RGB(224, 230, 236)),
      m_clrText(CVKTCtrlConfig2::m_sclrButtonText),
      m_clrSelectText(CVKTCtrlConfig2::m_sclrButtonText),
      m_clrHoverBorder(RGB(74, 192, 220)),
      m_clrNormalBorder(RGB(187, 187, 187)),
      m_clrPressedBorder(RGB(128, 0, 128)),
      m_surface(std::make_unique<TabCanvas>())
{
}

CVkImageButton2::~CVkImageButton2()
{
    if (m_pToolTip && m_pToolTip->m_hWnd) m_pToolTip->DestroyWindow();
}

void CVkImageButton2::Redraw()
{
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// Each state has its own theme entry, the base name plus a suffix: L"buy" finds its pressed and
// selected picture under L"buy-选中态". A null focus picture is replaced by the normal one; other
// null pictures are skipped in painting.
void CVkImageButton2::LoadImageFile(const std::wstring& group, const std::wstring& name)
{
    m_pSelectImage = GetThemeSkinImage(group, name + L"-选中态");
    m_pFocusImage = GetThemeSkinImage(group, name + L"-焦点态");
    m_pHoverImage = GetThemeSkinImage(group, name + L"-悬浮态");
    m_pNormalImage = GetThemeSkinImage(group, name + L"-正常态");
    m_pDisableImage = GetThemeSkinImage(group, name + L"-禁用态");
    if (m_hWnd) ModifyStyle(0, BS_OWNERDRAW);
    m_pCurImage = m_pNormalImage;
    m_nType = StylePicture;
    Redraw();
}

void CVkImageButton2::LoadBackImageFile(const std::wstring& group, const std::wstring& name, int frames)
{
    // OnImagePaint looks at the strip first, so while it is set the single state pictures stay out
    // of the picture look, even if loaded later.
    m_pStripImage = GetThemeSkinImage(group, name);
    m_nStripFrames = frames < 1 ? 1 : frames;  // 0 would divide by zero and pick frame -1
    if (m_hWnd) ModifyStyle(0, BS_OWNERDRAW);
    m_pCurImage = m_pStripImage;
    m_nType = StylePicture;
    Redraw();
}

void CVkImageButton2::SetType(int style)
{
    m_nType = style;
    OwnerDrawForStyle(*this, style, StylePicture, StyleRounded);
}

void CVkImageButton2::SetCorner(int width, int height)
{
    m_nCornerWidth = width;
    m_nCornerHeight = height;
}

void CVkImageButton2::SetImageText(const std::wstring& text)
{
    m_strImageText = text;
    Redraw();
}

void CVkImageButton2::SetTextColor(COLORREF color)
{
    m_clrText = color;
    Redraw();
}

void CVkImageButton2::SetSelectTextColor(COLORREF color)
{
    m_clrSelectText = color;
    Redraw();
}

void CVkImageButton2::SetDisableTextColor(COLORREF color)
{
    m_clrDisabledText = color;
    Redraw();
}

void CVkImageButton2::SetTextColor2(COLORREF color, int split)
{
    m_clrText2 = color;
    m_nSplit = split;
}

void CVkImageButton2::SetBtnBKColor(COLORREF color)
{
    m_clrBack = color;
    // A flag marks the background as chosen, so black is a valid colour for OnImagePaint, and the
    // parent's brush is then left aside.
    m_bCustomBack = true;
    Redraw();
}

void CVkImageButton2::SetBtnDwonBKColor(COLORREF color)
{
    m_clrDownBack = color;
    Redraw();
}

void CVkImageButton2::SetButtonColor(COLORREF pressed, COLORREF hover, COLORREF normal, COLORREF disabled)
{
    m_clrPressedBorder = pressed;
    m_clrHoverBorder = hover;
    m_clrNormalBorder = normal;
    m_clrDisabledBorder = disabled;
}

void CVkImageButton2::CreateBtnFont(const LOGFONTW& font)
{
    m_pFont->DeleteObject();
    m_pFont->CreateFontIndirect(&font);
    // WM_SETFONT hands over only the handle and no ownership, so m_pFont must keep the font alive
    // as long as the window uses it. The rounded look reads it back with WM_GETFONT.
    if (m_hWnd) SendMessage(WM_SETFONT, static_cast<WPARAM>(m_pFont->m_hObject.value), TRUE);
    m_bOwnFont = true;
    Redraw();
}

void CVkImageButton2::Select(bool select)
{
    if (select == m_bSelected) return;
    m_bSelected = select;
    // WM_MOUSELEAVE leaves ImgPressed alone, so the state set here outlasts the mouse leaving the
    // button.
    m_nState = select ? ImgPressed : ImgNormal;
    Redraw();
}

BOOL CVkImageButton2::EnableWindow(BOOL enable)
{
    // On a change, CWnd::EnableWindow sends WM_ENABLE before it returns. Starting from ImgNormal
    // lets that handler take its enabling branch even if the button was pressed or hovered before.
    m_nState = ImgNormal;
    return CWnd::EnableWindow(enable);
}

void CVkImageButton2::SetSplicePaint(bool splice)
{
    m_bSplice = splice;
    Redraw();
}

SIZE CVkImageButton2::GetNormalImgSize() const
{
    if (!m_pNormalImage) return SIZE { 0, 0 };
    return SIZE { static_cast<LONG>(m_pNormalImage->GetWidth()), static_cast<LONG>(m_pNormalImage->GetHeight()) };
}

void CVkImageButton2::PreSubclassWindow()
{
    GetDpiScaleX();
    ModifyStyle(0, BS_OWNERDRAW);
    // A positive ratio fixes the height from the current width: 200 wide at 2.5 becomes 80 high.
    // Zero or less keeps the size as it is.
    if (m_fWHRatio > 0.0f) {
        RECT client {};
        ::GetClientRect(m_hWnd, &client);
        const int width = client.right - client.left;
        ::SetWindowPos(m_hWnd, HWND(), 0, 0, width, static_cast<int>(static_cast<float>(width) / m_fWHRatio),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Without the theme entry the all-zero description gives the platform's default font.
    LOGFONTW font {};
    GetThemeFont(font, L"通用文字字体");
    DpiScaleYInPlace(font.lfHeight);
    m_pFont->DeleteObject();
    m_pFont->CreateFontIndirect(&font);
    SendMessage(WM_SETFONT, static_cast<WPARAM>(m_pFont->m_hObject.value), TRUE);
    m_clrText = CVKTCtrlConfig2::m_sclrPopDlgText;
    m_clrSelectText = CVKTCtrlConfig2::m_sclrPopDlgText;
    Redraw();
    CButton::PreSubclassWindow();
}

// Fills client and returns the device context to draw on, or none when the client area is empty,
// in which case both paint methods stop. The context stays with m_surface, so callers do not
// release it.
HDC CVkImageButton2::Surface(HDC like, RECT& client)
{
    ::GetClientRect(m_hWnd, &client);
    if (client.right <= 0 || client.bottom <= 0) return HDC();
    // Made anew when the size changed since the last paint.
    return m_surface->Prepare(like, client.right, client.bottom)->GetSafeHdc();
}

// Focus counts in the default state alone: hover, pressed and disabled come first, and without a
// focus picture the normal one serves.
Gdiplus::Image* CVkImageButton2::StatePicture(bool focused) const
{
    switch (m_nState) {
    case ImgHover: return m_pHoverImage;
    case ImgPressed: return m_pSelectImage;
    case ImgDisabled: return m_pDisableImage;
    default: return focused && m_pFocusImage ? m_pFocusImage : m_pNormalImage;
    }
}

void CVkImageButton2::DrawPictureText(HDC dc, const RECT& client, COLORREF color)
{
    const std::wstring text = ButtonText(m_hWnd, 260);
    if (text.empty()) return;
    const HFONT font = m_bOwnFont ? HFONT(m_pFont->m_hObject.value)
                                  : HFONT(static_cast<std::uint32_t>(SendMessage(WM_GETFONT)));
    DrawCentredLine(dc, text, client, font, ::IsWindowEnabled(m_hWnd) ? color : DisabledText);
}

void CVkImageButton2::OnImagePaint(HDC paint)
{
    RECT client {};
    const HDC dc = Surface(paint, client);
    if (!dc) return;
    if (!::IsWindowEnabled(m_hWnd)) m_nState = ImgDisabled;
    Gdiplus::Image* picture = StatePicture(::GetFocus() == m_hWnd);
    COLORREF color = m_nState == ImgHover || m_nState == ImgPressed ? m_clrSelectText : m_clrText;
    // Among the single pictures, selection beats every other state, disabled included. The text
    // colour set here still gives way to DisabledText in DrawPictureText when the window is
    // disabled.
    if (m_bSelected) {
        picture = m_pSelectImage;
        color = m_clrSelectText;
    }
    m_pCurImage = picture;

    const HBRUSH parentBrush = ParentButtonBrush(m_hWnd, dc);
    if (m_bCustomBack) FillColor(dc, client, m_clrBack);
    else if (parentBrush) ::FillRect(dc, &client, parentBrush);

    if (m_pStripImage) {
        // A strip 300 wide with 3 frames gives columns of 100, so frame index 2 starts at 200.
        // Integer division drops a remainder: 302 gives 100 too.
        const int frameWidth = static_cast<int>(m_pStripImage->GetWidth()) / m_nStripFrames;
        DrawImagePart(dc, m_pStripImage, client, StripFrame(m_nState, m_nStripFrames) * frameWidth, 0, frameWidth,
                      static_cast<int>(m_pStripImage->GetHeight()));
    } else if (picture && m_bSplice) {
        DrawSpliced(dc, picture, client.right, client.bottom);
    } else if (picture) {
        DrawImagePart(dc, picture, client, 0, 0, static_cast<int>(picture->GetWidth()),
                      static_cast<int>(picture->GetHeight()));
    }
    DrawPictureText(dc, client, color);
    ::BitBlt(paint, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
}

void CVkImageButton2::OnRoundRectPaint(HDC paint)
{
    RECT client {};
    const HDC dc = Surface(paint, client);
    if (!dc) return;
    if (!::IsWindowEnabled(m_hWnd)) m_nState = ImgDisabled;
    const bool lit = m_nState == ImgHover || m_nState == ImgPressed;
    COLORREF color = lit ? m_clrSelectText : m_clrText;
    COLORREF border = StateBorder(m_nState, m_clrNormalBorder, m_clrHoverBorder, m_clrPressedBorder);
    if (m_bSelected) border = m_clrPressedBorder;

    // Here the parent's brush wins over the button's own colours, the reverse of the picture look.
    // made owns a brush created below and fill only borrows its handle, so made has to live until
    // RoundedFrame is done.
    HBRUSH fill = ParentButtonBrush(m_hWnd, dc);
    CBrush made;
    if (!fill && m_nState == ImgPressed && m_clrDownBack) made.CreateSolidBrush(m_clrDownBack);
    else if (!fill && m_clrBack) made.CreateSolidBrush(m_clrBack);
    if (made.m_hObject) fill = HBRUSH(made.m_hObject.value);
    RoundedFrame(dc, client, m_nCornerWidth, m_nCornerHeight, border, fill);

    const bool focused = ::GetFocus() == m_hWnd;
    if (Gdiplus::Image* picture = StatePicture(focused))
        DrawImagePart(dc, picture, client, 0, 0, static_cast<int>(picture->GetWidth()),
                      static_cast<int>(picture->GetHeight()));
    if (m_bFocusBorder && focused) DrawInsetRoundedFocus(dc, client, m_nCornerWidth, m_nCornerHeight);

    const std::wstring text = ButtonText(m_hWnd, 260);
    const HFONT font(static_cast<std::uint32_t>(SendMessage(WM_GETFONT)));
    const HGDIOBJ oldFont = font ? HGDIOBJ(::SelectObject(dc, font)) : HGDIOBJ();
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    if (m_nState == ImgDisabled) color = DisabledText;
    // The surface's context is used again by the next paint, so font, mode and colour are put back
    // at the end. With a colour of zero nothing is set, and reading the present colour makes the
    // later restore change nothing.
    const COLORREF oldColor = color ? ::SetTextColor(dc, color) : ::GetTextColor(dc);
    if (!text.empty()) DrawRoundedText(dc, text, client, m_nSplit, m_clrText2, false);
    ::SetTextColor(dc, oldColor);
    ::SetBkMode(dc, oldMode);
    if (oldFont) ::SelectObject(dc, oldFont);
    ::BitBlt(paint, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
}

void CVkImageButton2::ShowTip()
{
    if (m_strTip.empty()) return;
    if (!m_pToolTip) m_pToolTip = std::make_unique<CVkToolTip2>();
    if (!m_pToolTip->m_hWnd && !m_pToolTip->Create(RECT {}, this, VkImageButton2TipId)) return;
    POINT at {};
    int right = 0;
    if (!TipAboveButton(m_hWnd, m_pToolTip->CalcSize(m_strTip.c_str()).cy, at, right)) return;
    // Showing without activation keeps the keyboard focus where the user has it.
    m_pToolTip->ShowWindow(SW_SHOWNOACTIVATE);
    m_pToolTip->Show(m_strTip.c_str(), &at, right);
}

LRESULT CVkImageButton2::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE: PictureMouse(m_hWnd, message, m_nType, m_nState, m_bTracking, VkImageButton2HoverMs); break;
    case WM_MOUSEHOVER: ShowTip(); break;
    case WM_MOUSELEAVE:
        m_bTracking = FALSE;
        // A pressed state is kept while the mouse is away: the button may still be held down, or
        // selected.
        if (m_nType != StylePlain && m_nState != ImgPressed) {
            m_nState = ImgNormal;
            Redraw();
        }
        if (m_pToolTip && m_pToolTip->m_hWnd) m_pToolTip->Hide();
        break;
    case WM_LBUTTONDOWN: {
        // The base class runs first and its result is returned directly; breaking to the end would
        // handle the press twice.
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        if (m_nState != ImgPressed) {
            m_nState = ImgPressed;
            if (m_nType != StylePlain) Redraw();
        }
        return result;
    }
    case WM_LBUTTONUP:
        // The release shows the normal look; the hover look returns after the mouse leaves and comes back.
        if (m_nState != ImgHover && !m_bSelected) {
            // CButton sees the message after this and may send BN_CLICKED. A handler that calls
            // Select or EnableWindow then has the last word on m_nState. A selected button is left
            // out so its pressed state stays.
            m_nState = ImgNormal;
            Redraw();
        }
        break;
    case WM_ENABLE: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        if (!wParam) {
            m_nState = ImgDisabled;
            Redraw();
        } else if (m_nState == ImgDisabled || m_nState == ImgNormal) {
            m_nState = ImgNormal;
            Redraw();
        }
        return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        Redraw();
        return result;
    }
    case WM_PAINT:
        if (m_nType == StylePicture || m_nType == StyleRounded) {
            PAINTSTRUCT ps;
            const HDC dc = ::BeginPaint(m_hWnd, &ps);
            if (m_nType == StylePicture) OnImagePaint(dc);
            else OnRoundRectPaint(dc);
            ::EndPaint(m_hWnd, &ps);
            return 0;
        }
        break;
    case WM_ERASEBKGND: return TRUE;
    default: break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}
