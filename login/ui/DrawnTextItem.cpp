#include "ui/DrawnTextItem.h"

#include "platform/gdiplus.h"
#include "sdk/util/DpiScale.h"

namespace Veko::Login {

void DrawnTextItem::SetRect(int x, int y, int width, int height)
{
    left = x;
    top = y;
    right = x + width;
    bottom = y + height;
}

void DrawnTextItem::Draw(HDC dc) const
{
    int offset = 0;
    if (icon) {
        const auto width = static_cast<int>(icon->GetWidth());
        const auto height = static_cast<int>(icon->GetHeight());
        Gdiplus::Graphics graphics(dc);
        graphics.DrawImage(icon, Gdiplus::Rect(left, top, ScaleX(width), ScaleX(height)), 0, 0, width, height,
                           Gdiplus::UnitPixel);
        offset = width;
    }
    if (text.empty()) return;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, textColor);
    HGDIOBJ oldFont {};
    if (font) oldFont = SelectObject(dc, font);
    RECT box { left + offset, top, right, bottom };
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_WORDBREAK);
    if (font) SelectObject(dc, oldFont);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
}

}  // namespace Veko::Login
