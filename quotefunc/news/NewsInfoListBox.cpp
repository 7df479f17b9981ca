/*
 * Draws a title row from the theme values, the list's own string and the item data, which must
 * hold the news id for the opened-news lookup. ApplyThemeColours copies the text colours into
 * fields, so it has to run again after a theme change, while the fill brushes are read from the
 * theme at each draw. User selections leave through selectionCallback.
 */
#include "news/NewsInfoListBox.h"

#include <string>

#include "news/OpenedNews.h"
#include "platform/afx/afxmsg.h"
#include "shell/QuoteTheme.h"

namespace zrfunc {

BEGIN_MESSAGE_MAP(CNewsInfoListBox, CListBox)
    ON_CONTROL_REFLECT(LBN_SELCHANGE, OnSelChange)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

void CNewsInfoListBox::ApplyThemeColours()
{
    textColour = QuoteTheme.text;
    selectedTextColour = QuoteTheme.text;
    openedTextColour = QuoteTheme.ownStockName;
    evenRowColour = QuoteTheme.evenRowBackground;
    backgroundColour = QuoteTheme.background;
    columnTabColour = QuoteTheme.columnTab;
}

std::wstring CNewsInfoListBox::TitleOf(int row) const
{
    // One extra character leaves room for the terminator. For a missing row both calls give -1,
    // which std::max turns into 0, so the result is empty.
    std::wstring title(static_cast<std::size_t>(std::max(GetTextLen(row), 0)) + 1, L'\0');
    title.resize(static_cast<std::size_t>(std::max(GetText(row, title.data()), 0)));
    return title;
}

void CNewsInfoListBox::MeasureItem(LPMEASUREITEMSTRUCT item)
{
    if (item) item->itemHeight = static_cast<UINT>(rowHeight);
}

void CNewsInfoListBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    // An item number of -1 is how Windows asks for the focus of an empty list; there is no row to
    // draw.
    if (!item || item->itemID == static_cast<UINT>(-1)) return;
    const int row = static_cast<int>(item->itemID);
    HDC dc = item->hDC;
    HBRUSH fill = nullptr;
    COLORREF colour = textColour;
    if (item->itemState & (ODS_SELECTED | ODS_HOTLIGHT)) {
        fill = QuoteTheme.selectedRowBrush;
        colour = selectedTextColour;
    } else {
        // Rows count from 0: row 0 takes the even-row brush, row 1 the background brush.
        fill = row % 2 == 1 ? QuoteTheme.backgroundBrush : QuoteTheme.evenRowBrush;
        // Tested only in this branch, so an opened row that is selected keeps the selected text
        // colour.
        if (IsNewsOpened(static_cast<std::int64_t>(item->itemData))) colour = openedTextColour;
    }
    if (fill) ::FillRect(dc, &item->rcItem, fill);

    std::wstring title = TitleOf(row);
    if (title.size() > TitleCharacters) title.resize(TitleCharacters);

    const COLORREF oldColour = ::SetTextColor(dc, colour);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const HFONT font = HFONT(static_cast<std::uint32_t>(SendMessage(WM_GETFONT)));
    const platform::AnyGdiObject oldFont = font ? ::SelectObject(dc, font) : platform::AnyGdiObject();
    RECT text = item->rcItem;
    text.left += TitleMargin;
    text.right -= TitleMargin;
    ::DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &text,
                DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    if (font) ::SelectObject(dc, oldFont);
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, oldColour);
}

HBRUSH CNewsInfoListBox::CtlColor(CDC* dc, UINT)
{
    if (dc) dc->SetBkColor(backgroundColour);
    return QuoteTheme.backgroundBrush;
}

void CNewsInfoListBox::OnSelChange()
{
    // LBN_SELCHANGE comes from user input, not from SetCurSel, so refilling a list does not end up
    // here.
    if (selectionCallback) selectionCallback(userData, SelectionCode, GetCurSel());
}

}  // namespace zrfunc
