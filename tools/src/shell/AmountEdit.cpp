#include "tools/shell/AmountEdit.h"

#include <string>

#include "platform/winuser.h"

namespace zrtools {

BEGIN_MESSAGE_MAP(CAmountEdit, CEdit)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_PASTE, OnPaste)
END_MESSAGE_MAP()

bool CAmountEdit::IsCharAccepted(wchar_t ch)
{
    if (ch == VK_BACK || (ch >= L'0' && ch <= L'9')) return true;
    if (ch != L'.' && ch != L'-') return false;
    CString text;
    GetWindowText(text);
    return std::wstring(text).find(L'.') == std::wstring::npos;
}

void CAmountEdit::OnChar(UINT ch, UINT, UINT)
{
    if (IsCharAccepted(static_cast<wchar_t>(ch))) Default();
}

void CAmountEdit::OnKeyDown(UINT key, UINT, UINT)
{
    // Shift+Insert pastes without a character message.
    if (key == VK_INSERT && (::GetKeyState(VK_SHIFT) & 0x8000) && !(::GetKeyState(VK_CONTROL) & 0x8000)) {
        PasteAccepted();
        return;
    }
    Default();
}

LRESULT CAmountEdit::OnPaste(WPARAM, LPARAM)
{
    PasteAccepted();
    return 0;
}

void CAmountEdit::PasteAccepted()
{
    if (GetStyle() & ES_READONLY) return;
    if (!::OpenClipboard(GetSafeHwnd())) return;
    std::wstring pasted;
    if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(::GlobalLock(data))) {
            pasted = text;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    for (const wchar_t ch : pasted) {
        if (ch != VK_BACK && IsCharAccepted(ch)) ReplaceSel(std::wstring(1, ch).c_str(), TRUE);
    }
}

}  // namespace zrtools
