/*
 * Offers stateless helpers for the buttons: reading the kind from the style, sending the
 * owner-draw record, measuring and drawing text and bitmaps, and placing a tip. They keep nothing
 * between calls; device contexts and bitmaps stay the caller's.
 */
#include "buttons/ButtonParts.h"

#include <vector>

#include "common/SdkNames.h"
#include "sdk/ui/ThemeValues.h"

namespace zrctrls {

ButtonKind ButtonKindOf(DWORD style)
{
    const DWORD type = style & 0x0F;
    // Type 9 (bits 0 and 3) is a radio button and type 3 a check box. The owner-draw type 0xB also
    // has bits 0 and 3 and reads as Radio, so the style must be taken before owner drawing is set.
    if ((type & 0x04) || ((type & 0x01) && (type & 0x08))) return ButtonKind::Radio;
    if (type & 0x02) return ButtonKind::Check;
    return ButtonKind::Push;
}

void SendButtonDrawItem(HWND parent, HWND button, int id, HDC dc, UINT itemState, const RECT& item, ULONG_PTR data)
{
    if (!parent) return;
    DRAWITEMSTRUCT dis {};
    // Not ODT_BUTTON: a parent that handles the record itself has to go by hwndItem or CtlID.
    dis.CtlType = 0;
    dis.CtlID = static_cast<UINT>(id);
    dis.itemID = 0;
    dis.itemAction = 0;
    dis.itemState = itemState;
    dis.hwndItem = button;
    dis.hDC = dc;
    dis.rcItem = item;
    dis.itemData = data;
    ::SendMessageW(parent, WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&dis));
}

void DrawUprightText(HDC dc, const RECT& item, const std::wstring& text)
{
    SIZE glyph {};
    ::GetTextExtentPoint32W(dc, L"字", 1, &glyph);
    const int n = static_cast<int>(text.size());
    const int x = (item.left + item.right - glyph.cx) >> 1;
    // The gap of 2 after the last character is taken off again. Two characters 14 high in an item
    // from 0 to 100 give (100 - 32 + 2) / 2 = 35, so the text runs from 35 to 65.
    const int top = (item.top + item.bottom - n * (glyph.cy + 2) + 2) >> 1;
    for (int i = 0; i < n; ++i) ::TextOutW(dc, x, i * (glyph.cy + 2) + top, &text[static_cast<size_t>(i)], 1);
}

// `limit` must be at least 1, as it counts the terminating null: 260 yields up to 259 characters.
// An empty caption and a failed read both give an empty string.
std::wstring ButtonText(HWND button, int limit)
{
    std::vector<wchar_t> buffer(static_cast<size_t>(limit), L'\0');
    const int n = ::GetWindowTextW(button, buffer.data(), limit);
    return std::wstring(buffer.data(), n > 0 ? static_cast<size_t>(n) : 0);
}

void FillButton(HDC dc, int width, int height, HBRUSH brush)
{
    if (!brush) return;
    const RECT all { 0, 0, width, height };
    ::FillRect(dc, &all, brush);
}

// The caller owns the font and deletes it.
HFONT MakeFont(const LOGFONTW& font) { return ::CreateFontIndirectW(&font); }

LOGFONTW ThemeTextFont()
{
    LOGFONTW font {};
    if (!GetThemeFont(font, L"通用文字字体")) return LOGFONTW {};
    DpiScaleXInPlace(font.lfHeight);
    return font;
}

SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info {};
    if (!bitmap || !::GetObjectW(bitmap, sizeof(info), &info)) return SIZE { 0, 0 };
    return SIZE { info.bmWidth, info.bmHeight };
}

void StretchBitmapPart(HDC dc, HBITMAP bitmap, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh)
{
    // StretchBlt mirrors the picture for sizes of opposite sign; here sizes of zero or below draw
    // nothing.
    if (!bitmap || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    const HDC memory = ::CreateCompatibleDC(dc);
    const HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::StretchBlt(dc, dx, dy, dw, dh, memory, sx, sy, sw, sh, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

bool TipAboveButton(HWND button, int tipHeight, POINT& at, int& rightLimit)
{
    CWinThread* thread = AfxGetThread();
    const CWnd* main = thread ? thread->m_pMainWnd : nullptr;
    if (!main || !::IsWindow(main->m_hWnd)) return false;
    RECT face {}, frame {};
    ::GetWindowRect(button, &face);
    ::GetWindowRect(main->m_hWnd, &frame);
    // Screen coordinates: a button whose top is at 300 and a tip 24 high give 276. Both outputs
    // stay untouched when the function returns false.
    at = POINT { face.left, face.top - tipHeight };
    rightLimit = frame.right - 2;
    return true;
}

}  // namespace zrctrls
