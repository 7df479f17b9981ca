/*
 * Paints one tab from back to front: ground, border, then the centred caption, each brush or font
 * used only if the theme has it.
 */
#include "options/strategy/common/StgyTabItem.h"

#include "shell/QuoteTheme.h"

namespace zrfunc::stgy {

void CStgyTabItem::Paint(HDC dc) const
{
    // A copy, since the drawing calls take a writable rectangle and this method is const.
    RECT area = rect;
    const HBRUSH ground = selected ? QuoteTheme.columnTabSelectedBrush : QuoteTheme.columnTabBrush;
    if (ground) ::FillRect(dc, &area, ground);
    if (QuoteTheme.dividerBrush) ::FrameRect(dc, &area, QuoteTheme.dividerBrush);
    const COLORREF oldColour = ::SetTextColor(dc, selected ? QuoteTheme.columnGroupText : QuoteTheme.text);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    platform::AnyGdiObject oldFont;
    if (QuoteTheme.mediumFont) oldFont = ::SelectObject(dc, QuoteTheme.mediumFont);
    ::DrawTextW(dc, m_caption.c_str(), static_cast<int>(m_caption.size()), &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Put back only if the theme's font was selected above.
    if (oldFont) ::SelectObject(dc, oldFont);
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, oldColour);
}

}  // namespace zrfunc::stgy
