// The header band the dialog paints itself: the days to expiry and the underlying's quote line
// right of the month box, and the separator under the column tabs, composed off-screen and
// copied in one step.
#include "options/tquote/DlgTReport.h"

#include <algorithm>

#include "sdk/util/DpiScale.h"
#include "shell/OffscreenPaint.h"
#include "shell/QuoteTheme.h"

namespace zrfunc {
namespace {

constexpr int TQuoteHeaderTextGap = 10;
constexpr int TQuoteHeaderLead = 5;
constexpr int TQuoteHeaderLabelGap = 3;
constexpr int TQuoteHeaderGroupGap = 20;
// DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in a name
// from being drawn as an underline.
constexpr UINT TQuoteHeaderFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

}  // namespace

// Gathers the texts and the raw numbers HeaderItems works from. The texts come from the column
// layout's own formatting, so the header writes a value as the grids would. All of it is read from
// underlyingItem at the call, so a repaint shows the latest quote.
TQuoteHeaderValues CDlgTReport::HeaderValues()
{
    TQuoteHeaderValues values;
    values.daysToExpiry = daysToExpiry;
    values.name = underlyingItem.item.Name;
    const auto text = [&](int column) {
        std::wstring out;
        columnLayout.GetCellText(out, 0, column, underlyingItem);
        return out;
    };
    values.last = text(4);
    values.change = text(21);
    values.percent = text(22);
    values.volume = text(29);
    values.openInterest = text(32);
    values.amount = text(30);
    values.underlyingLast = underlyingItem.quote.Now;
    values.volumeValue = underlyingItem.quote.Volume;
    values.openInterestValue = underlyingItem.quote.Amount;
    values.amountValue = underlyingItem.quote.Turnover;
    values.groupFlag = optionGroupFlag;
    return values;
}

// Draws on the off-screen context in the dialog's own coordinates, which is why headerRect is used
// unshifted. Without a context nothing is painted.
void CDlgTReport::PaintHeader(HDC target)
{
    const OffscreenPaint offscreen(target, headerRect);
    const HDC dc = offscreen.Dc();
    if (!dc) return;
    const QuoteThemeValues& theme = QuoteTheme;
    ::SetBkMode(dc, TRANSPARENT);
    const HBRUSH background = ::CreateSolidBrush(theme.desktopTabBackground);
    ::FillRect(dc, &headerRect, background);
    ::DeleteObject(background);
    const HGDIOBJ oldFont = theme.commonFont ? HGDIOBJ(::SelectObject(dc, theme.commonFont)) : HGDIOBJ();

    // Items run from left to right, each starting where the last ended. If scaling leaves the gaps
    // as they are and the month box ends at 300, the first text starts at 315; a label 40 wide
    // puts its value at 358, and a value is followed by a gap of 20.
    int x = monthComboRect.right + TQuoteHeaderTextGap + ScaleX(TQuoteHeaderLead);
    for (const TQuoteHeaderItem& item : HeaderItems(HeaderValues())) {
        SIZE size {};
        ::GetTextExtentPoint32W(dc, item.text.c_str(), static_cast<int>(item.text.size()), &size);
        RECT box { x, headerRect.top, x + size.cx, headerRect.bottom };
        // A negative column stands for plain theme text; otherwise the item takes the colour that
        // column has for the underlying.
        const COLORREF colour = item.colourColumn < 0 ? theme.text : ColumnColour(item.colourColumn, underlyingItem, false);
        ::SetTextColor(dc, colour);
        ::DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &box, TQuoteHeaderFormat);
        x += size.cx + ScaleX(item.label ? TQuoteHeaderLabelGap : TQuoteHeaderGroupGap);
    }
    // The font belongs to the theme, so it is put back and not deleted here.
    if (theme.commonFont) ::SelectObject(dc, oldFont);
}

// Fills the band and draws the separator under the tab strip. An empty band paints nothing, and
// without a tab window only the background is drawn.
void CDlgTReport::PaintTabBand(HDC dc)
{
    if (!dc || tabBandRect.bottom <= tabBandRect.top) return;
    const QuoteThemeValues& theme = QuoteTheme;
    const HBRUSH background = ::CreateSolidBrush(theme.desktopTabBackground);
    ::FillRect(dc, &tabBandRect, background);
    ::DeleteObject(background);
    if (!tab.GetSafeHwnd()) return;
    RECT strip {};
    tab.GetWindowRect(&strip);
    // GetWindowRect answers in screen coordinates, while the line is drawn in the dialog's. LayOut
    // makes the band three pixels taller than the strip: unscaled, with the client starting at 0,
    // the strip runs from 29 to 51, the band ends at 54 and the line lies at 52.
    ScreenToClient(&strip);
    CRect client;
    GetClientRect(&client);
    const HPEN pen = ::CreatePen(PS_SOLID, 2, theme.tQuoteTitleUnderline);
    const HGDIOBJ oldPen = ::SelectObject(dc, pen);
    ::MoveToEx(dc, client.left, strip.bottom + 1, nullptr);
    ::LineTo(dc, client.right - client.left, strip.bottom + 1);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
}

}  // namespace zrfunc
