#include "statics/LabelPaint.h"

#include <cstdint>

namespace zrctrls {

HBRUSH ParentStaticBrush(HWND control, HDC dc)
{
    const HWND parent = ::GetParent(control);
    if (!parent) return HBRUSH();
    const LRESULT answer = ::SendMessageW(parent, WM_CTLCOLORSTATIC, static_cast<WPARAM>(dc.value),
                                          static_cast<LPARAM>(control.value));
    return HBRUSH(static_cast<std::uint32_t>(answer));
}

HFONT WindowFont(HWND hwnd) { return HFONT(static_cast<std::uint32_t>(::SendMessageW(hwnd, WM_GETFONT, 0, 0))); }

void FillSolid(HDC dc, const RECT& rect, COLORREF color)
{
    const HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

SIZE TextExtent(HDC dc, const wchar_t* text, int length)
{
    SIZE size { 0, 0 };
    ::GetTextExtentPoint32W(dc, text, length, &size);
    return size;
}

}  // namespace zrctrls
