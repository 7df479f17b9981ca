#include "inputs/KeyBoardKeys.h"

#include "platform/windlg.h"
#include "platform/winuser.h"

namespace zrctrls::keyboard {

const wchar_t DigitPool[DigitCount] = { L'0', L'1', L'2', L'3', L'4', L'5', L'6', L'7', L'8', L'9' };
const wchar_t LetterPool[LetterCount] = { L'a', L'b', L'c', L'd', L'e', L'f', L'g', L'h', L'i', L'j', L'k', L'l', L'm',
                                          L'n', L'o', L'p', L'q', L'r', L's', L't', L'u', L'v', L'w', L'x', L'y', L'z' };
const wchar_t SymbolPool[SymbolCount] = { L'`', L'~', L'!', L'@', L'#', L'$', L'%', L'^', L'&', L'*',
                                          L'(', L')', L'-', L'_', L'=', L'+', L'[', L'{', L']', L'}',
                                          L';', L':', L'"', L',', L'<', L'.', L'>', L'/', L'?', L'\'' };

namespace {

constexpr int EdgeGap = 2;

void SetKey(HWND dialog, UINT id, wchar_t ch)
{
    const wchar_t single[2] = { ch, L'\0' };
    ::SetDlgItemTextW(dialog, static_cast<int>(id), ch == L'&' ? L"&&" : single);
}

wchar_t Upper(wchar_t ch) { return ch >= L'a' && ch <= L'z' ? static_cast<wchar_t>(ch - L'a' + L'A') : ch; }

}  // namespace

const wchar_t* CaseSwitchText(bool upper) { return upper ? L"小    写" : L"大    写"; }

void FillKeys(HWND dialog, const wchar_t* digits, const wchar_t* letters, const wchar_t* symbols, bool upper)
{
    for (int i = 0; i < DigitCount; ++i) SetKey(dialog, FirstDigitId + static_cast<UINT>(i), digits[i]);
    for (int i = 0; i < LetterCount; ++i)
        SetKey(dialog, FirstLetterId + static_cast<UINT>(i), upper ? Upper(letters[i]) : letters[i]);
    for (int i = 0; i < SymbolCount; ++i) SetKey(dialog, FirstSymbolId + static_cast<UINT>(i), symbols[i]);
}

wchar_t KeyCharacter(HWND dialog, UINT id)
{
    wchar_t text[2] {};
    ::GetDlgItemTextW(dialog, static_cast<int>(id), text, 2);
    return text[0];
}

bool MeasureBesideEdit(HWND keyboard, HWND edit, RECT& editRect, SIZE& keyboardSize)
{
    RECT self {};
    if (!keyboard || !edit || !::GetWindowRect(keyboard, &self) || !::GetWindowRect(edit, &editRect)) return false;
    keyboardSize = { self.right - self.left, self.bottom - self.top };
    return true;
}

RECT BesideEdit2(const RECT& edit, SIZE keyboard, const RECT& bounds)
{
    RECT r { edit.right + EdgeGap, edit.bottom, edit.right + EdgeGap + keyboard.cx, edit.bottom + keyboard.cy };
    if (bounds.right - bounds.left <= 0 || bounds.bottom - bounds.top <= 0) return r;
    if (r.left < bounds.left) ::OffsetRect(&r, bounds.left - r.left, 0);
    if (r.right > bounds.right) ::OffsetRect(&r, bounds.right - r.right, 0);
    if (r.top < bounds.top) ::OffsetRect(&r, 0, bounds.top - r.top);
    if (r.bottom > bounds.bottom) ::OffsetRect(&r, 0, bounds.bottom - r.bottom);
    return r;
}

RECT BesideEdit1(const RECT& edit, SIZE keyboard)
{
    RECT r { edit.right + EdgeGap, edit.bottom - keyboard.cy, edit.right + EdgeGap + keyboard.cx, edit.bottom };
    if (r.top < 0) ::OffsetRect(&r, 0, -r.top);
    return r;
}

}  // namespace zrctrls::keyboard
