/*
 * Shows a short text in a small window near a point and hides it when the mouse moves over it or
 * an empty text comes. Show and ShowEx both pass through TakeText, which stores and measures the
 * text, and Place, which positions the window and marks it shown. m_pszText holds the text on
 * display and also serves to recognise a repeated call, so Hide empties it to let the same text
 * appear again.
 */
#include "controls/VkToolTip2.h"

#include <cstdlib>
#include <cwchar>

#include "controls/ToolTip.h"
#include "tooltip/ToolTipText.h"

namespace {

constexpr const wchar_t* ToolTipClass = L"VKToolTip";
constexpr int FontHeight = 15;

}  // namespace

// calloc leaves the buffer as an empty string. It can also fail and give null, which the methods
// that write to the buffer test for.
CVkToolTip2::CVkToolTip2()
    : m_hFont(zrctrls::tooltip::CreateTipFont(FontHeight))
    , m_pszText(static_cast<wchar_t*>(std::calloc(TextChars, sizeof(wchar_t))))
{
}

CVkToolTip2::~CVkToolTip2()
{
    std::free(m_pszText);
    if (m_hFont) ::DeleteObject(m_hFont);
}

BOOL CVkToolTip2::RegisterWindowClass()
{
    return CToolTip::RegisterWindowClass();
}

BOOL CVkToolTip2::Create(const RECT&, CWnd* parent, UINT id)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!CreateEx(0, ToolTipClass, L"", WS_CHILD | 0x48, 0, 0, 0, 0, parent ? parent->GetSafeHwnd() : HWND(),
                  HMENU(static_cast<UINT_PTR>(id))))
        return FALSE;
    ModifyStyleEx(0, WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    ShowWindow(SW_SHOW);
    UpdateWindow();
    return TRUE;
}

SIZE CVkToolTip2::GetTextExtent(const wchar_t* text)
{
    return zrctrls::tooltip::TextExtent(GetSafeHwnd(), m_hFont, text);
}

SIZE CVkToolTip2::CalcSize(const wchar_t* text)
{
    if (!m_pszText) return SIZE {};
    // Borrows the display buffer, so a long text is cut to the same TextChars - 1 characters as
    // when shown. Emptying it afterwards makes the next Show treat its text as new.
    zrctrls::tooltip::CopyText(m_pszText, text ? text : L"", TextChars - 1);
    const SIZE size = zrctrls::tooltip::MeasureLines(GetSafeHwnd(), m_hFont, m_pszText, m_nLineHeight);
    m_pszText[0] = L'\0';
    return size;
}

bool CVkToolTip2::TakeText(const wchar_t* text, const POINT* pt, SIZE& size)
{
    if (!text || !*text) {
        Hide();
        return false;
    }
    // A text already on display answers false, so the tip is neither measured nor moved again.
    if (!m_pszText || !pt || std::wcscmp(text, m_pszText) == 0) return false;
    zrctrls::tooltip::CopyText(m_pszText, text, TextChars - 1);
    size = zrctrls::tooltip::MeasureLines(GetSafeHwnd(), m_hFont, m_pszText, m_nLineHeight);
    return true;
}

void CVkToolTip2::Place(POINT at, SIZE size)
{
    if (zrctrls::tooltip::PlaceTip(GetSafeHwnd(), at, size)) m_bShow = TRUE;
}

void CVkToolTip2::Show(const wchar_t* text, POINT* pt, int rightLimit)
{
    SIZE size {};
    if (!TakeText(text, pt, size)) return;
    // Shifts the tip left to end at the limit: with x = 250, a width of 80 and a limit of 300, x
    // becomes 220. The caller's point is changed.
    if (rightLimit > 0 && pt->x + size.cx > rightLimit) pt->x = rightLimit - size.cx;
    Place(*pt, size);
}

void CVkToolTip2::ShowEx(const wchar_t* text, POINT* pt, UINT mode)
{
    SIZE size {};
    if (!TakeText(text, pt, size)) return;
    // Mode 2 puts the tip left of the point with 2 pixels between: x = 200 and a width of 80 give
    // 118. The 20 pixels downwards apply in every mode.
    if (mode == 2) pt->x -= size.cx + 2;
    Place(POINT { pt->x, pt->y + 20 }, size);
}

void CVkToolTip2::Hide()
{
    if (!m_bShow) return;
    if (m_pszText) m_pszText[0] = L'\0';
    m_bShow = FALSE;
    if (GetSafeHwnd() && IsWindowVisible()) ShowWindow(SW_HIDE);
}

LRESULT CVkToolTip2::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFOCUS:
        // The tip never keeps the focus: it goes back where it came from.
        ::SetFocus(HWND(wParam));
        return 0;
    case WM_PAINT:
        zrctrls::tooltip::PaintTip(GetSafeHwnd(), m_hFont, m_pszText, m_nLineHeight);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEMOVE:
        // Hides the tip but breaks, so the base class still handles the move.
        Hide();
        break;
    case WM_SIZE: {
        // The base class handles the size first; the client rectangle is then read for later use.
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        ::GetClientRect(GetSafeHwnd(), &m_rcClient);
        return result;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
