#include "ui/CustComboBox.h"

#include <string>

#include "platform/afx/afxgdi.h"
#include "platform/wingdi.h"

namespace Veko::Login {

CCustComboBox::CCustComboBox()
    : m_selectedBack(GetSysColor(COLOR_HIGHLIGHT)),
      m_normalText(GetSysColor(COLOR_WINDOWTEXT)),
      m_selectedText(GetSysColor(COLOR_HIGHLIGHTTEXT)),
      m_normalBack(GetSysColor(COLOR_WINDOW))
{
}

void CCustComboBox::MeasureItem(LPMEASUREITEMSTRUCT measure)
{
    if (measure) measure->itemHeight = ItemHeight;
}

void CCustComboBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item) return;
    const HDC dc = item->hDC;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    SetBkMode(dc, TRANSPARENT);
    const HBRUSH back = CreateSolidBrush(selected ? m_selectedBack : m_normalBack);
    FillRect(dc, &item->rcItem, back);
    DeleteObject(back);
    if (item->itemID == static_cast<UINT>(-1)) return;
    const int length = GetLBTextLen(static_cast<int>(item->itemID));
    if (length <= 0) return;
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetLBText(static_cast<int>(item->itemID), text.data())));
    SetTextColor(dc, selected ? m_selectedText : m_normalText);
    RECT box = item->rcItem;
    box.left += m_textIndent;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

}  // namespace Veko::Login
