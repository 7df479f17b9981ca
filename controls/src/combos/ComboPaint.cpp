/*
 * Stateless helpers that combo boxes call while painting: each works on the DC or window passed
 * in, and the text helper puts back the mode and colour it changed.
 */
#include "combos/ComboPaint.h"

#include <string>

#include "platform/gdiplus.h"
#include "statics/LabelPaint.h"

namespace zrctrls {

void DrawStripFrame(HDC dc, Gdiplus::Image* strip, int frames, int index, const RECT& dest)
{
    if (!strip) return;
    if (frames < 1) frames = 1;
    const int w = static_cast<int>(strip->GetWidth());
    const int h = static_cast<int>(strip->GetHeight());
    Gdiplus::Graphics graphics(dc);
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    // Multiplying before dividing keeps the offset close when the width doesn't divide evenly: 100
    // pixels in 3 frames puts frame 2 at 200 / 3 = 66, where 2 * 33 would also give 66 but 101
    // pixels give 67.
    graphics.DrawImage(strip, Gdiplus::Rect(dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top),
                       index * w / frames, 0, w / frames, h, Gdiplus::UnitPixel);
}

bool ComboInfo(HWND combo, COMBOBOXINFO& info)
{
    info = COMBOBOXINFO {};
    // GetComboBoxInfo fails unless the size is filled in first.
    info.cbSize = sizeof(COMBOBOXINFO);
    return ::GetComboBoxInfo(combo, &info) != FALSE;
}

void DrawItemText(HDC dc, const std::wstring& text, RECT box, HFONT font, COLORREF color, UINT extra)
{
    if (text.empty()) return;
    HGDIOBJ oldFont;
    if (font) oldFont = ::SelectObject(dc, font);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = ::SetTextColor(dc, color);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_SINGLELINE | DT_VCENTER | extra);
    ::SetTextColor(dc, oldColor);
    ::SetBkMode(dc, oldMode);
    if (oldFont) ::SelectObject(dc, oldFont);
}

void FillFramed(HDC dc, const RECT& box, COLORREF fill, COLORREF frame)
{
    FillSolid(dc, box, fill);
    HBRUSH f = ::CreateSolidBrush(frame);
    ::FrameRect(dc, &box, f);
    ::DeleteObject(f);
}

std::wstring ComboText(HWND hwnd)
{
    // One extra character holds the terminator, and the resize drops it: "abc" needs 4, then
    // shrinks to 3.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace zrctrls
