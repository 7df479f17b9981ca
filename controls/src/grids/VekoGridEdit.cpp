#include "controls/VekoGridEdit.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cwchar>

#include "controls/VekoControl.h"
#include "platform/format.h"

namespace {

constexpr int MaxDecimals = 15;

// "%lf" reading: leading blanks and trailing rubbish are allowed, nothing readable gives 0.
double ReadValue(const std::wstring& text)
{
    wchar_t* end = nullptr;
    const double value = std::wcstod(text.c_str(), &end);
    return end == text.c_str() ? 0.0 : value;
}

void WipeString(std::wstring& text)
{
    if (!text.empty()) OPENSSL_cleanse(text.data(), text.size() * sizeof(wchar_t));
    text.clear();
}

}  // namespace

// ---- The text editor ----

IMPLEMENT_DYNAMIC(CVekoGridEdit, CEdit)

BEGIN_MESSAGE_MAP(CVekoGridEdit, CEdit)
ON_WM_KILLFOCUS()
ON_WM_LBUTTONUP()
ON_CONTROL_REFLECT_EX(EN_CHANGE, OnEnChange)
END_MESSAGE_MAP()

CVekoGridEdit::~CVekoGridEdit() { WipeString(m_strLast); }

void CVekoGridEdit::Show(const RECT& rect, const wchar_t* text, int row, int col, const POINT& screenPoint)
{
    m_nRow = row;
    m_nCol = col;
    m_ptClick = screenPoint;
    ::SetWindowTextW(m_hWnd, text ? text : L"");
    ::MoveWindow(m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    ::ShowWindow(m_hWnd, SW_SHOW);
    ::SetFocus(m_hWnd);
    // The caret lands where the user clicked; a held button goes on selecting.
    POINT local = screenPoint;
    ::ScreenToClient(m_hWnd, &local);
    const LPARAM at = MAKELPARAM(local.x, local.y);
    ::PostMessageW(m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageW(m_hWnd, WM_LBUTTONUP, 0, at);
    if (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) ::PostMessageW(m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
}

std::wstring CVekoGridEdit::GetText()
{
    const int length = ::GetWindowTextLengthW(m_hWnd);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    ::GetWindowTextW(m_hWnd, text.data(), length + 1);
    text.resize(std::wcslen(text.c_str()));
    return text;
}

void CVekoGridEdit::Notify(DWORD kind, bool send)
{
    const HWND grid = ::GetParent(m_hWnd);
    if (!grid) return;
    const WPARAM wParam = kind | (static_cast<UINT>(::GetDlgCtrlID(m_hWnd)) & 0xFFFF);
    const LPARAM lParam = static_cast<LPARAM>((static_cast<DWORD>(m_nCol) << 16) | (static_cast<DWORD>(m_nRow) & 0xFFFF));
    if (send)
        ::SendMessageW(grid, GridEditNotifyMsg, wParam, lParam);
    else
        ::PostMessageW(grid, GridEditNotifyMsg, wParam, lParam);
}

// Reports a text that differs from the last one reported.
void CVekoGridEdit::Report()
{
    std::wstring text = GetText();
    if (text == m_strLast) {
        WipeString(text);
        return;
    }
    WipeString(m_strLast);
    m_strLast = std::move(text);
    Notify(KindTextChanged, true);
}

// A password leaves no copy behind once the grid has it; the next Show sets the text again.
void CVekoGridEdit::Wipe()
{
    if (!m_bSecret) return;
    WipeString(m_strLast);
    ::SetWindowTextW(m_hWnd, L"");
}

void CVekoGridEdit::EndEdit()
{
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    ::ShowWindow(m_hWnd, SW_HIDE);
    Report();
    Wipe();
}

BOOL CVekoGridEdit::OnEnChange()
{
    if (::IsWindowVisible(m_hWnd)) Report();
    return FALSE;
}

void CVekoGridEdit::OnKillFocus(CWnd* pNewWnd)
{
    Default();
    if (pNewWnd && pNewWnd->m_hWnd) EndEdit();
}

void CVekoGridEdit::OnLButtonUp(UINT, CPoint) { Default(); }

// ---- The spin editor ----

IMPLEMENT_DYNAMIC(CVekoGridSpinEdit, CVekoGridEdit)

BEGIN_MESSAGE_MAP(CVekoGridSpinEdit, CVekoGridEdit)
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

std::wstring CVekoGridSpinEdit::Format(double value) const { return platform::FormatW(m_strPattern.c_str(), value); }

void CVekoGridSpinEdit::Show(const RECT& rect, double value, int row, int col, const POINT& screenPoint,
                             int decimals)
{
    m_strPattern = platform::FormatW(L"%%0.%dlf", std::clamp(decimals, 0, MaxDecimals));
    m_strLast = Format(value);
    const std::wstring text = m_strLast;
    CVekoGridEdit::Show(rect, text.c_str(), row, col, screenPoint);
}

std::wstring CVekoGridSpinEdit::GetText() { return Format(ReadValue(CVekoGridEdit::GetText())); }

double CVekoGridSpinEdit::GetValue() const { return ReadValue(m_strLast); }

void CVekoGridSpinEdit::SetValue(double value)
{
    if (!::IsWindowVisible(m_hWnd)) return;
    m_strLast = Format(value);
    ::SetWindowTextW(m_hWnd, m_strLast.c_str());
}

BOOL CVekoGridSpinEdit::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) {
        EndEdit();
        return TRUE;
    }
    return CVekoGridEdit::PreTranslateMessage(pMsg);
}

BOOL CVekoGridSpinEdit::OnMouseWheel(UINT, short zDelta, CPoint)
{
    Report();
    Notify(zDelta > 0 ? KindWheelUp : KindWheelDown, false);
    return TRUE;
}
