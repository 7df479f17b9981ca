// Text drawing of the panel's sections: one font and colour for one call, restored after it.
// User-interface thread.
#pragma once

#include <string>

#include "platform/wingdi.h"

namespace iteminfodraw {

// The flags every section text uses besides its alignment.
inline constexpr UINT TextFlags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

inline SIZE Measure(HDC dc, HFONT font, const std::wstring& text)
{
    SIZE size {};
    HGDIOBJ old {};
    if (font) old = SelectObject(dc, font);
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    if (old) SelectObject(dc, old);
    return size;
}

inline void Text(HDC dc, HFONT font, COLORREF colour, const std::wstring& text, RECT rect, UINT align)
{
    HGDIOBJ old {};
    if (font) old = SelectObject(dc, font);
    const COLORREF oldColour = SetTextColor(dc, colour);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, align);
    SetTextColor(dc, oldColour);
    if (old) SelectObject(dc, old);
}

}  // namespace iteminfodraw
