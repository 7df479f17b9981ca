/*
 * Fills a combo box with line widths or line styles and draws each entry as a sample line instead
 * of text. AddLineStyles stores the width or pen style as the item's data and records in m_mode
 * which of the two it is; DrawItem reads both back for each item. One box therefore holds one kind
 * of value: a later fill with the other mode would change how earlier items are drawn.
 */
#include "drawing/property/LineCombox.h"

#include <algorithm>
#include <string>

#include "platform/afx/afxgdi.h"

namespace Veko::LineKit {

IMPLEMENT_DYNAMIC(CLineCombox, CComboBox)

namespace {

constexpr COLORREF LineColor = RGB(80, 80, 80);
constexpr int LineInset = 3;
constexpr int StyleLineWidth = 2;

}  // namespace

int CLineCombox::AddLineStyles(int mode, int, int)
{
    static const std::vector<int> widths { 1, 3, 5 };
    static const std::vector<int> styles { PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT };
    if (mode != WidthMode && mode != StyleMode) return -1;
    const std::vector<int>& values = mode == WidthMode ? widths : styles;
    const std::wstring placeholder = L"item";
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Owner drawing never shows the texts.
        const int index = AddString(placeholder.substr(std::min<std::size_t>(i, placeholder.size())).c_str());
        if (index >= 0) SetItemData(index, static_cast<DWORD_PTR>(values[i]));
        m_values.push_back(values[i]);
    }
    m_mode = mode;
    return mode == WidthMode ? -1 : 1;
}

void CLineCombox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!lpDrawItemStruct || lpDrawItemStruct->itemID == static_cast<UINT>(-1)) return;
    const HDC dc = lpDrawItemStruct->hDC;
    const RECT& item = lpDrawItemStruct->rcItem;
    const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    const HBRUSH back = ::CreateSolidBrush(::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    ::FillRect(dc, &item, back);
    ::DeleteObject(back);
    if (lpDrawItemStruct->itemState & ODS_FOCUS) ::DrawFocusRect(dc, &item);

    const int value = static_cast<int>(lpDrawItemStruct->itemData);
    LOGBRUSH brush { BS_SOLID, LineColor, 0 };
    const DWORD style = PS_GEOMETRIC | PS_ENDCAP_SQUARE | (m_mode == StyleMode ? static_cast<DWORD>(value) : PS_SOLID);
    const DWORD width = m_mode == StyleMode ? StyleLineWidth : static_cast<DWORD>(std::max(value, 0));
    const HPEN pen = ::ExtCreatePen(style, width, &brush, 0, nullptr);
    // The old pen is kept so that it can go back before the new one is deleted; GDI does not
    // delete a selected pen.
    const HGDIOBJ old = ::SelectObject(dc, pen);
    const int y = item.top + m_lineOffset;
    ::MoveToEx(dc, item.left + LineInset, y, nullptr);
    ::LineTo(dc, item.right - LineInset, y);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

}  // namespace Veko::LineKit
