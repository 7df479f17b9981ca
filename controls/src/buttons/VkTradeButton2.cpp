/*
 * Draws a trade button with up to three text bands, price, caption and amount, on the state and
 * message handling of CVkImageButton2. The base class opens the paint and passes its device
 * context; both paint methods here draw on the shared surface and copy it over at the end.
 * SetSplitRate fixes the bands as shares of the height. The three fonts are handles that this
 * object owns: the constructor fills them through CopyFont, the setters replace them, and the
 * destructor deletes them.
 */
#include "controls/VkTradeButton2.h"

#include <algorithm>

#include "buttons/ButtonParts.h"
#include "buttons/ImageButtonParts.h"
#include "buttons/SkinStyles.h"
#include "controls/VKTCtrlConfig2.h"
#include "platform/format.h"
#include "platform/gdiplus.h"

IMPLEMENT_DYNAMIC(CVkTradeButton2, CVkImageButton2)

using namespace zrctrls;

namespace {

constexpr double VkTradeButton2NoBand = 0.00001;
constexpr UINT VkTradeButton2Centred = DT_SINGLELINE | DT_CENTER | DT_VCENTER;

// The slot must hold a font that the button owns, as the old handle is deleted here. A handle
// shared with other controls would stop working for them.
void ReplaceFont(HFONT& slot, const LOGFONTW& font)
{
    if (slot) ::DeleteObject(slot);
    slot = ::CreateFontIndirectW(&font);
}

bool ReadFont(HFONT font, LOGFONTW& description)
{
    // Fails on a null handle or one that GDI cannot describe; the setters then keep the font they
    // have.
    return font && ::GetObjectW(font, sizeof(description), &description) != 0;
}

}  // namespace

CVkTradeButton2::CVkTradeButton2()
    : m_clrLine(RGB(255, 255, 255)),
      m_clrAmount(RGB(244, 244, 0)),
      m_clrTradeDisabled(RGB(127, 127, 127)),
      m_hTextFont(CopyFont(CVKTCtrlConfig2::m_hFontTradeBtnText)),
      m_hPriceFont(CopyFont(CVKTCtrlConfig2::m_hFontTradeBtnNumber)),
      m_hAmountFont(CopyFont(CVKTCtrlConfig2::m_hFontTradeBtnText))
{
    m_nType = StylePicture;
}

CVkTradeButton2::~CVkTradeButton2()
{
    for (HFONT font : { m_hTextFont, m_hPriceFont, m_hAmountFont })
        if (font) ::DeleteObject(font);
}

void CVkTradeButton2::SetType(int style)
{
    m_nType = style;
    OwnerDrawForStyle(*this, style, StylePlain, StyleRounded);
}

void CVkTradeButton2::SetMoneyText(const std::wstring& text)
{
    m_strMoney = text;
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// Builds a new font from the description of the one passed in, so the caller keeps its handle and
// may delete it.
void CVkTradeButton2::SetPriceFont(HFONT font)
{
    LOGFONTW description {};
    if (ReadFont(font, description)) SetPriceFont(description);
}

void CVkTradeButton2::SetTextFont(HFONT font)
{
    LOGFONTW description {};
    if (ReadFont(font, description)) SetTextFont(description);
}

void CVkTradeButton2::SetAmountFont(HFONT font)
{
    LOGFONTW description {};
    if (ReadFont(font, description)) SetAmountFont(description);
}

void CVkTradeButton2::SetPriceFont(const LOGFONTW& font) { ReplaceFont(m_hPriceFont, font); }
void CVkTradeButton2::SetTextFont(const LOGFONTW& font) { ReplaceFont(m_hTextFont, font); }
void CVkTradeButton2::SetAmountFont(const LOGFONTW& font) { ReplaceFont(m_hAmountFont, font); }

void CVkTradeButton2::SetSplitRate(double price, double caption)
{
    m_dPriceRate = price;
    // A caption share of almost nothing counts as not given and becomes the full height, so the
    // caption does not shrink to an empty band.
    m_dCaptionRate = caption < 0.0001 ? 1.0 : caption;
}

void CVkTradeButton2::SetMaxAmount(int amount, const std::wstring& prefix)
{
    // Passing -1 takes the amount line away, while 0 is a real amount and shows as the prefix
    // followed by 0.
    if (amount == -1) {
        m_strAmount.clear();
        m_nMaxAmount = 0;
    } else {
        m_nMaxAmount = amount;
        m_strAmount = prefix + platform::FormatW(L"%d", amount);
    }
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

BOOL CVkTradeButton2::EnableWindow(BOOL enable) { return EnableInState(*this, enable, m_nState); }

void CVkTradeButton2::OnImagePaint(HDC paint)
{
    RECT client {};
    const HDC dc = Surface(paint, client);
    if (!dc) return;
    const bool disabled = !::IsWindowEnabled(m_hWnd);
    if (disabled) m_nState = ImgDisabled;
    Gdiplus::Image* picture = m_pStripImage;
    if (!picture) {
        switch (m_nState) {
        case ImgHover: picture = m_pHoverImage; break;
        case ImgPressed: picture = m_pSelectImage; break;
        case ImgDisabled: picture = m_pDisableImage; break;
        default: picture = m_pNormalImage; break;
        }
        // Selection outranks the state, but it is looked at only without a strip; a strip follows
        // m_nState alone.
        if (m_bSelected) picture = m_pSelectImage;
    }
    if (const HBRUSH brush = ParentButtonBrush(m_hWnd, dc)) ::FillRect(dc, &client, brush);
    if (!picture) return;

    const int width = client.right, height = client.bottom;
    ::SetStretchBltMode(dc, HALFTONE);
    ::SetBrushOrgEx(dc, 0, 0, nullptr);
    if (m_pStripImage) {
        // Four frames whatever count the strip was given: normal, hover, pressed, disabled.
        const int quarter = static_cast<int>(picture->GetWidth()) / 4;
        // States run from ImgNormal to ImgDisabled, and clamping keeps a stray value inside the
        // strip. In a strip 400 wide, ImgDisabled gives frame 3 and a source from 300 to 400.
        const int frame = std::clamp(m_nState, ImgNormal, ImgDisabled) - 1;
        DrawImagePart(dc, picture, client, frame * quarter, 0, quarter, static_cast<int>(picture->GetHeight()));
    } else {
        DrawImagePart(dc, picture, client, 0, 0, static_cast<int>(picture->GetWidth()),
                      static_cast<int>(picture->GetHeight()));
    }

    // Once filled from the window text, the caption is kept and no longer read at each paint.
    if (m_strImageText.empty()) m_strImageText = ButtonText(m_hWnd, 260);
    if (!m_strImageText.empty()) {
        const int saved = ::SaveDC(dc);
        ::SetBkMode(dc, TRANSPARENT);
        if (m_clrTradeText) ::SetTextColor(dc, m_clrTradeText);
        if (disabled) ::SetTextColor(dc, m_clrTradeDisabled);
        const int band = static_cast<int>(height * m_dPriceRate);
        const bool priced = m_dPriceRate > VkTradeButton2NoBand;
        if (priced) {
            DrawTextIn(dc, m_strMoney, RECT { 0, 2, width, band }, m_hPriceFont, VkTradeButton2Centred);
            DrawRule(dc, 12, width - 12, band + 1, m_nState == ImgDisabled ? m_clrTradeDisabled : m_clrLine);
        }
        const int top = priced ? band + 4 : 0;
        // At height 80 with rates 0.5 and 0.25, band is 40: price from 2 to 40, line at 41,
        // caption from 44 to 20 + 44 = 64, amount from 64 to 80. Unpriced, the caption starts at
        // 0.
        const int bottom = static_cast<int>(height * m_dCaptionRate + top);
        DrawTextIn(dc, m_strImageText, RECT { 0, top, width, bottom }, m_hTextFont, VkTradeButton2Centred);
        if (!m_strAmount.empty()) {
            ::SetTextColor(dc, m_clrAmount);
            DrawTextIn(dc, m_strAmount, RECT { 0, bottom, width - 10, height }, m_hAmountFont,
                       DT_SINGLELINE | DT_RIGHT | DT_VCENTER);
        }
        ::RestoreDC(dc, saved);
    }
    ::BitBlt(paint, 0, 0, width, height, dc, 0, 0, SRCCOPY);
}

void CVkTradeButton2::OnRoundRectPaint(HDC paint)
{
    RECT client {};
    const HDC dc = Surface(paint, client);
    if (!dc) return;
    const bool disabled = !::IsWindowEnabled(m_hWnd);
    if (disabled) m_nState = ImgDisabled;
    const int width = client.right, height = client.bottom;
    const int saved = ::SaveDC(dc);
    FillColor(dc, client, m_clrBack);
    const UINT flags = static_cast<UINT>(SendMessage(BM_GETSTATE));
    COLORREF border = m_clrNormalBorder;
    if (m_nState == ImgHover) border = m_clrHoverBorder;
    if (m_nState == ImgPressed) border = m_clrPressedBorder;
    if (m_nState == ImgDisabled) border = m_clrDisabledBorder;
    CBrush fill;
    // Without a background colour the frame gets no brush and the text keeps the colour already in
    // the context.
    if (m_clrBack) {
        fill.CreateSolidBrush(m_nState == ImgDisabled ? RGB(245, 244, 234) : m_clrBack);
        ::SetTextColor(dc, m_nState == ImgDisabled ? m_clrTradeDisabled : m_clrTradeText);
    }
    RoundedFrame(dc, client, m_nCornerWidth, m_nCornerHeight, border, HBRUSH(fill.m_hObject.value));
    if (flags & BST_FOCUS) {
        RECT focus = client;
        ::InflateRect(&focus, -5, -5);
        ::DrawFocusRect(dc, &focus);
    }
    // At height 80 and rate 0.5 this is 39, which puts the line at 40, the price above it and the
    // caption from 39 down.
    const int rule = client.top + static_cast<int>(height * m_dPriceRate) - 1;
    DrawRule(dc, 7, width - 7, rule + 1, m_nState == ImgDisabled ? RGB(172, 168, 153) : m_clrLine);
    ::SetBkMode(dc, TRANSPARENT);
    DrawTextIn(dc, m_strMoney, RECT { client.left, client.top, client.right, rule }, m_hPriceFont, VkTradeButton2Centred);
    DrawTextIn(dc, ButtonText(m_hWnd, 260), RECT { client.left, rule, client.right, client.bottom }, m_hTextFont, VkTradeButton2Centred);
    ::RestoreDC(dc, saved);
    ::BitBlt(paint, 0, 0, width, height, dc, 0, 0, SRCCOPY);
}
