#include "controls/VkTradeButton.h"

#include "buttons/ImageButtonParts.h"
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
    if (style >= StylePlain && style <= StyleRounded && m_hWnd) ModifyStyle(0, BS_OWNERDRAW);
}

void CVkTradeButton::SetMoneyText(const std::wstring& text)
{
    m_strMoney = text;
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

BOOL CVkTradeButton::EnableWindow(BOOL enable)
{
    const BOOL result = CWnd::EnableWindow(enable);
    m_nState = enable ? ImgNormal : ImgDisabled;
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return result;
}

HFONT CVkTradeButton::TextFont() const
{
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
    const HDC back = m_pImage ? BackgroundSnapshot(paint) : HDC();
    ButtonSurface scratch;
    if (const HDC dc = back ? scratch.Ensure(paint, client.right, client.bottom) : HDC()) {
        const int width = client.right, height = client.bottom;
        ::BitBlt(dc, 0, 0, width, height, back, 0, 0, SRCCOPY);
        const int frame = FirstGenFrame(m_nState, m_nFrames);
        const int frameWidth = m_pImage->GetWidth() / m_nFrames;
        if (frame >= 0) m_pImage->Draw(dc, client, RECT { frame * frameWidth, 0, (frame + 1) * frameWidth, m_pImage->GetHeight() });
        if (!m_strImageText.empty()) {
            const int saved = ::SaveDC(dc);
            ::SetBkMode(dc, TRANSPARENT);
            if (m_clrTradeText) ::SetTextColor(dc, m_clrTradeText);
            if (disabled) ::SetTextColor(dc, DisabledText);
            int captionTop = 1;
            if (m_dPriceRate >= NoBand) {
                const int bandBottom = static_cast<int>(height * m_dPriceRate + 1);
                DrawTextIn(dc, m_strMoney, RECT { 0, 6, width, bandBottom }, m_hNumberFont, Centred);
                captionTop = bandBottom + 1;
            }
            DrawTextIn(dc, m_strImageText, RECT { 0, captionTop, width, height }, TextFont(), Centred);
            ::RestoreDC(dc, saved);
        }
        ::BitBlt(paint, 0, 0, width, height, dc, 0, 0, SRCCOPY);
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
    ButtonSurface scratch;
    if (const HDC dc = scratch.Ensure(paint, client.right, client.bottom)) {
        const int width = client.right, height = client.bottom;
        const HBRUSH ground = ::CreateSolidBrush(::GetDCBrushColor(paint));
        ::FillRect(dc, &client, ground);
        ::DeleteObject(ground);
        COLORREF border = m_clrNormalBorder;
        if (m_nState == ImgHover) border = m_clrHoverBorder;
        if (m_nState == ImgPressed) border = m_clrPressedBorder;
        if (disabled) border = m_clrDisabledBorder;
        const int saved = ::SaveDC(dc);
        const HPEN pen = ::CreatePen(PS_SOLID, 1, border);
        ::SelectObject(dc, pen);
        HBRUSH fill;
        if (m_clrBack) {
            fill = ::CreateSolidBrush(disabled ? RGB(245, 244, 234) : m_clrBack);
            ::SelectObject(dc, fill);
            ::SetTextColor(dc, disabled ? GreyLine : m_clrTradeText);
        }
        ::RoundRect(dc, client.left, client.top, client.right, client.bottom, 25, 25);
        if (static_cast<UINT>(SendMessage(BM_GETSTATE)) & BST_FOCUS) {
            RECT focus = client;
            ::InflateRect(&focus, -5, -5);
            ::DrawFocusRect(dc, &focus);
        }
        const int rule = client.top + static_cast<int>(height * m_dPriceRate) - 1;
        DrawRule(dc, 7, width - 7, rule + 1, disabled ? GreyLine : m_clrLine);
        ::SetBkMode(dc, TRANSPARENT);
        DrawTextIn(dc, m_strMoney, RECT { client.left, client.top, client.right, rule }, m_hNumberFont, Centred);
        wchar_t buffer[260] {};
        const int n = ::GetWindowTextW(m_hWnd, buffer, 260);
        DrawTextIn(dc, std::wstring(buffer, n > 0 ? static_cast<size_t>(n) : 0),
                   RECT { client.left, rule, client.right, client.bottom }, TextFont(), Centred);
        ::RestoreDC(dc, saved);
        ::DeleteObject(pen);
        if (fill) ::DeleteObject(fill);
        ::BitBlt(paint, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    }
    ::EndPaint(m_hWnd, &ps);
}
