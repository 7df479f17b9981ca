/*
 * Shows a drop-down list whose entries are drawn as sample lines, for picking either a pen style
 * or a line width. Make creates the control, then Fill loads one value per entry into the item
 * data. DrawItem, SelectedData and SelectData work from that item data, so the blank item text
 * carries no meaning.
 */
#include "settings/colors/LineCombox.h"

#include "platform/winuser_controls.h"

namespace zrconfig {

BOOL CLineCombox::Make(CWnd* owner, UINT id, int x, int y, int itemHeight)
{
    // Stored before Create because Windows asks for the item height of a fixed owner-drawn combo
    // box while creating it, and MeasureItem answers from this field.
    m_itemHeight = itemHeight;
    const RECT rect { x, y, x + 40, y + 12 };
    if (!Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, rect, owner, id)) return FALSE;
    if (owner) SetFont(owner->GetFont(), FALSE);
    // Index -1 sets the closed selection field, and index 0 below sets the rows of the list.
    SetItemHeight(-1, static_cast<UINT>(itemHeight));
    SetItemHeight(0, static_cast<UINT>(itemHeight));
    return TRUE;
}

void CLineCombox::Fill(int kind)
{
    m_kind = kind;
    // Any kind other than StyleKind yields widths.
    m_data = kind == StyleKind ? std::vector<int> { PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT }
                               : std::vector<int> { 1, 2, 3 };
    ResetContent();
    for (const int data : m_data) {
        // The items carry a placeholder text: the sample line is what shows.
        const int index = AddString(L" ");
        SetItemData(index, static_cast<DWORD_PTR>(data));
    }
    SetCurSel(0);
}

int CLineCombox::SelectedData() const
{
    // GetCurSel is negative without a selection, so -1 means no choice.
    const int selected = GetCurSel();
    return selected < 0 ? -1 : static_cast<int>(GetItemData(selected));
}

void CLineCombox::SelectData(int data)
{
    // An unknown value leaves the selection alone: after filling with widths, 2 selects index 1,
    // while 5 changes nothing.
    for (int i = 0; i < GetCount(); ++i)
        if (static_cast<int>(GetItemData(i)) == data) {
            SetCurSel(i);
            return;
        }
}

void CLineCombox::MeasureItem(LPMEASUREITEMSTRUCT item)
{
    if (item) item->itemHeight = static_cast<UINT>(m_itemHeight);
}

void CLineCombox::DrawItem(LPDRAWITEMSTRUCT item)
{
    // Windows passes item -1 when the list is empty, and then there is no value to draw.
    if (!item || item->itemID == static_cast<UINT>(-1)) return;
    const int data = static_cast<int>(item->itemData);
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const HDC dc = item->hDC;
    const RECT& r = item->rcItem;
    const COLORREF back = ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    ::SetBkColor(dc, back);
    ::SetTextColor(dc, selected ? (0xFFFFFF & ~::GetSysColor(COLOR_WINDOWTEXT)) : ::GetSysColor(COLOR_WINDOWTEXT));
    const HBRUSH brush = ::CreateSolidBrush(back);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
    if (item->itemState & ODS_FOCUS) ::DrawFocusRect(dc, &r);
    LOGBRUSH line { BS_SOLID, SampleColour, 0 };
    const DWORD style = PS_GEOMETRIC | PS_ENDCAP_SQUARE | static_cast<DWORD>(m_kind == StyleKind ? data : PS_SOLID);
    const HPEN pen = ::ExtCreatePen(style, static_cast<DWORD>(m_kind == StyleKind ? 2 : data), &line, 0, nullptr);
    const auto old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, r.left + 3, r.top + m_offset, nullptr);
    ::LineTo(dc, r.right - 3, r.top + m_offset);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

}  // namespace zrconfig
