/*
 * Paints one row of an owner-drawn list in the colours the caller chose: background first, then
 * the text in the list's own font, cut with an ellipsis when too long.
 */
#include "frame/bars/NavigationRows.h"

#include "platform/afx/afxgdi.h"

namespace {

constexpr int TextInset = 6;

}  // namespace

void DrawNavigationRow(CListBox& list, const DRAWITEMSTRUCT& item, COLORREF back, COLORREF text)
{
    CDC* dc = CDC::FromHandle(item.hDC);
    CRect rect(item.rcItem);
    dc->FillSolidRect(&rect, back);
    CString caption;
    list.GetText(static_cast<int>(item.itemID), caption);
    CFont* old = dc->SelectObject(list.GetFont());
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(text);
    rect.DeflateRect(TextInset, 0);
    dc->DrawText(caption, &rect, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    // The device context is borrowed, so its former font goes back.
    if (old) dc->SelectObject(old);
}
