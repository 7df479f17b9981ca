/*
 * Draws a trade button with a price above and a caption below, on the message handling inherited
 * from CVkImageButton. The class supplies its own picture and rounded paint methods; both draw off
 * screen, split the height by m_dPriceRate and copy the result to the window at the end.
 * m_bSelected plays no part in either, so the look follows m_nState and the enabled state alone.
 */
#include "controls/VkTradeButton.h"

#include "buttons/ButtonParts.h"
#include "buttons/ImageButtonParts.h"
#include "buttons/SkinStyles.h"
#include "inputs/SpinEditLayout.h"
#include "controls/VKTCtrlConfig.h"
#include "platform/atlimage.h"

IMPLEMENT_DYNAMIC(CVkTradeButton, CVkImageButton)

using namespace zrctrls;

namespace {

constexpr double NoBand = 0.0000001;
constexpr UINT Centred = DT_SINGLELINE | DT_CENTER | DT_VCENTER;
constexpr COLORREF GreyLine = RGB(172, 168, 153);

}  // namespace

CVkTradeButton::CVkTradeButton()
    : m_clrLine(RGB(255, 255, 255)),
      m_hNumberFont(CVKTCtrlConfig::m_shfTradeBtnNumber),
      m_hThemeTextFont(CVKTCtrlConfig::m_shfTradeBtnText)
{
    m_nType = StylePicture;
}

CVkTradeButton::~CVkTradeButton() = default;

void CVkTradeButton::SetType(int style)
{
    m_nType = style;
    OwnerDrawForStyle(*this, style, StylePlain, StyleRounded);
}

void CVkTradeButton::SetMoneyText(const std::wstring& text)
{
    m_strMoney = text;
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

BOOL CVkTradeButton::EnableWindow(BOOL enable) { return EnableInState(*this, enable, m_nState); }

HFONT CVkTradeButton::TextFont() const
{
    // A font set for this button goes before the theme's.
    return m_pTextFont ? HFONT(m_pTextFont->m_hObject.value) : m_hThemeTextFont;
}

void CVkTradeButton::OnImagePaint()
{
    PAINTSTRUCT ps;
    const HDC paint = ::BeginPaint(m_hWnd, &ps);
    RECT client {};
    ::GetClientRect(m_hWnd, &client);
    const bool disabled = !::IsWindowEnabled(m_hWnd);
    if (disabled) m_nState = ImgDisabled;
    if (const HDC back = m_pImage ? BackgroundSnapshot(paint) : HDC()) {
        const OffscreenSurface scratch(paint, client);
        const HDC dc = scratch.dc;
        const int width = client.right, height = client.bottom;
        ::BitBlt(dc, 0, 0, width, height, back, 0, 0, SRCCOPY);
        const int frame = FirstGenFrame(m_nState, m_nFrames);
        const int frameWidth = m_pImage->GetWidth() / m_nFrames;
        if (frame >= 0) m_pImage->Draw(dc, client, RECT { frame * frameWidth, 0, (frame + 1) * frameWidth, m_pImage->GetHeight() });
        // Without a caption the price is left out as well, since both are drawn in this block.
        if (!m_strImageText.empty()) {
            const int saved = ::SaveDC(dc);
            ::SetBkMode(dc, TRANSPARENT);
            if (m_clrTradeText) ::SetTextColor(dc, m_clrTradeText);
            // Set last so that DisabledText wins over the button's own text colour.
            if (disabled) ::SetTextColor(dc, DisabledText);
            int captionTop = 1;
            if (m_dPriceRate >= NoBand) {
                // At height 60 and rate 0.5 the price takes rows 6 to 31 and the caption 32 to 60.
                // Below NoBand no price is drawn and the caption runs from 1 to the bottom.
                const int bandBottom = static_cast<int>(height * m_dPriceRate + 1);
                DrawTextIn(dc, m_strMoney, RECT { 0, 6, width, bandBottom }, m_hNumberFont, Centred);
                captionTop = bandBottom + 1;
            }
            DrawTextIn(dc, m_strImageText, RECT { 0, captionTop, width, height }, TextFont(), Centred);
            ::RestoreDC(dc, saved);
        }
        scratch.CopyTo(paint);
    }
    ::EndPaint(m_hWnd, &ps);
}

void CVkTradeButton::OnRoundRectPaint()
{
    PAINTSTRUCT ps;
    const HDC paint = ::BeginPaint(m_hWnd, &ps);
    RECT client {};
    ::GetClientRect(m_hWnd, &client);
    if (!::IsWindowEnabled(m_hWnd)) m_nState = ImgDisabled;
    const bool disabled = m_nState == ImgDisabled;
    if (client.right > 0 && client.bottom > 0) {
        const OffscreenSurface scratch(paint, client);
        const HDC dc = scratch.dc;
        const int width = client.right, height = client.bottom;
        FillColor(dc, client, ::GetDCBrushColor(paint));
        COLORREF border = m_clrNormalBorder;
        if (m_nState == ImgHover) border = m_clrHoverBorder;
        if (m_nState == ImgPressed) border = m_clrPressedBorder;
        if (disabled) border = m_clrDisabledBorder;
        const int saved = ::SaveDC(dc);
        CBrush fill;
        // A background of zero means none: no fill brush is made, and the text colour of the
        // device context stays as it was.
        if (m_clrBack) {
            fill.CreateSolidBrush(disabled ? RGB(245, 244, 234) : m_clrBack);
            ::SetTextColor(dc, disabled ? GreyLine : m_clrTradeText);
        }
        // The corners are fixed at 25 here; values from SetCorner are not used.
        RoundedFrame(dc, client, 25, 25, border, HBRUSH(fill.m_hObject.value));
        if (static_cast<UINT>(SendMessage(BM_GETSTATE)) & BST_FOCUS) {
            RECT focus = client;
            ::InflateRect(&focus, -5, -5);
            ::DrawFocusRect(dc, &focus);
        }
        // At height 60 and rate 0.5 this is 29: the price gets rows 0 to 29, the line is drawn at
        // 30, and the caption is centred between 29 and 60.
        const int rule = client.top + static_cast<int>(height * m_dPriceRate) - 1;
        DrawRule(dc, 7, width - 7, rule + 1, disabled ? GreyLine : m_clrLine);
        ::SetBkMode(dc, TRANSPARENT);
        DrawTextIn(dc, m_strMoney, RECT { client.left, client.top, client.right, rule }, m_hNumberFont, Centred);
        DrawTextIn(dc, ButtonText(m_hWnd, 260), RECT { client.left, rule, client.right, client.bottom }, TextFont(), Centred);
        ::RestoreDC(dc, saved);
        scratch.CopyTo(paint);
    }
    ::EndPaint(m_hWnd, &ps);
}
