/*
 * An in-place edit box that filters typed characters and can share its rectangle with a spin
 * control. WM_CREATE makes the spin as a sibling under the same parent; in spin mode, a move from
 * outside runs PlaceSpin, which hands the right-hand 20 pixels to the spin. Outside spin mode,
 * losing the focus calls the end-editing callback.
 */
#include "lists/OwerDrawListEdit.h"

#include <string>

#include "controls/VkSpin.h"
#include "platform/commctrl.h"
#include "platform/wingdi.h"

namespace {

constexpr UINT SpinId = 7500;
constexpr int SpinWidth = 20;

}  // namespace

COwerDrawListEdit::COwerDrawListEdit(std::function<void()> endEditing) : m_endEditing(std::move(endEditing))
{
    m_font = CreateFontW(12, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
}

COwerDrawListEdit::~COwerDrawListEdit()
{
    // The spin is the parent's child, so destroying the edit window would not take it along.
    if (m_spin && m_spin->m_hWnd) m_spin->DestroyWindow();
    if (m_hWnd) DestroyWindow();
    if (m_font) DeleteObject(m_font);
}

bool COwerDrawListEdit::Accepts(wchar_t c) const
{
    if (!m_digitsOnly) return true;
    if ((c >= L'0' && c <= L'9') || c == L'\b') return true;
    std::wstring text;
    if (m_hWnd) {
        wchar_t buffer[256] {};
        // This is the text before the new character goes in, so "1.5" refuses a second point.
        GetWindowText(buffer, 256);
        text = buffer;
    }
    if (c == L'.') return text.find(L'.') == std::wstring::npos;
    const bool negatives = m_spin && m_spin->m_bAllowMinus;
    if (c == L'-') return negatives && text.find(L'-') == std::wstring::npos;
    if (c == L'l') return negatives;
    return false;
}

void COwerDrawListEdit::PlaceSpin()
{
    if (!m_spinMode || !m_spin || !m_spin->m_hWnd) return;
    RECT rect;
    GetWindowRect(&rect);
    // Keeps the full rectangle from before the shrinking, which WM_MOVE compares against.
    m_screenRect = rect;
    CWnd* parent = GetParent();
    if (!parent) return;
    POINT topLeft { rect.left, rect.top };
    parent->ScreenToClient(&topLeft);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // An edit of 20 pixels or less has no room to share and keeps its whole width.
    if (width <= SpinWidth) return;
    ::SetWindowPos(m_hWnd, HWND(), topLeft.x, topLeft.y, width - SpinWidth, height, SWP_NOZORDER | SWP_NOACTIVATE);
    m_spin->MoveWindow(topLeft.x + width - SpinWidth, topLeft.y, SpinWidth, height);
    m_spin->ShowWindow(SW_SHOW);
}

LRESULT COwerDrawListEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        // A result of -1 makes the window's creation fail, so no spin is made for it.
        if (result == -1) return result;
        m_spin = std::make_unique<CSpinSelfCtrl>();
        m_spin->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(0, 0, 0, 0), GetParent(), SpinId);
        if (m_spin->m_hWnd) m_spin->SendMessage(UDM_SETBUDDY, static_cast<WPARAM>(m_hWnd.value), 0);
        m_spin->m_dStep = 0.2;
        m_spin->m_strFormat = L"%.2f";
        SendMessage(WM_SETFONT, static_cast<WPARAM>(m_font.value), 0);
        return result;
    }
    case WM_CHAR:
        // Returning without the base call swallows the character.
        if (!Accepts(static_cast<wchar_t>(wParam))) return 0;
        break;
    case WM_MOVE: {
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        RECT rect;
        // With 100..200 recorded, the edit now spans 100..180, and 80 equals 100 - 20, so nothing
        // happens. Being set back to a width of 100 differs and splits the rectangle anew.
        GetWindowRect(&rect);
        // Our own shrinking moves nothing; only a move from outside places the spin again.
        if (rect.left != m_screenRect.left || rect.top != m_screenRect.top ||
            rect.right - rect.left != m_screenRect.right - m_screenRect.left - SpinWidth)
            PlaceSpin();
        return result;
    }
    case WM_SHOWWINDOW:
        // As a sibling the spin does not follow the edit's visibility by itself.
        if (m_spinMode && m_spin && m_spin->m_hWnd) m_spin->ShowWindow(wParam ? SW_SHOW : SW_HIDE);
        break;
    case WM_KILLFOCUS:
        // In spin mode the focus may go to the spin, so losing it does not end the editing.
        if (!m_spinMode && m_endEditing) m_endEditing();
        break;
    default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}
