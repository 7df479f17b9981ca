// The rich-edit library: a read-only, multi-line rich edit child with a vertical scroll bar,
// in the given text and background colours.
#include "platform/richedit.h"

#define RICHEDIT_EXPORT extern "C" __attribute__((visibility("default")))

RICHEDIT_EXPORT HWND CreateRichEdit(HWND parent, RECT rect, int id, COLORREF textColor, COLORREF backColor)
{
    HWND edit = CreateWindowExW(0, RICHEDIT_CLASSW, L"",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY,
                                rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                                HMENU(static_cast<std::uint32_t>(id)), HINSTANCE(), nullptr);
    if (!edit) return HWND();
    SendMessageW(edit, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(backColor));
    CHARFORMAT2W format;
    format.dwMask = CFM_COLOR;
    format.crTextColor = textColor;
    SendMessageW(edit, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    return edit;
}

RICHEDIT_EXPORT void DestroyRichEdit(HWND edit)
{
    if (IsWindow(edit)) DestroyWindow(edit);
}
