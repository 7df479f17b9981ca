// Hover hints: the full text of a truncated cell in the tool tip, and the user-guide entry
// that fits the place under the mouse.
#include "controls/CustomGrid.h"
#include "dialogs/DlgToolTip.h"
#include "platform/afx/afxwin.h"
#include "report/DCReport.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"

namespace zrfunc {

// The same text can need more or less width in another font, so OnGridHover measures with the font
// chosen here for the row and column. A nonzero fontExpandTimes takes the report's own fonts
// instead of the theme's.
HFONT CDCReport::CellFont(int gridRow, int columnId)
{
    const bool expanded = fontExpandTimes != 0;
    int activeRow = -1;
    int activeCol = 0;
    // Without a ready grid activeRow stays -1, so a data row is not taken for the active one.
    if (GridReady()) grid->GetActiveCell(activeRow, activeCol);
    if (gridRow == activeRow && (columnId == 5 || columnId == 6 || columnId == 27 || columnId == 28))
        return expanded ? reportFonts.font[4] : QuoteTheme.selectedRowFont;
    if (columnId == 1) return expanded ? reportFonts.font[0] : QuoteTheme.commonFont;
    return expanded ? reportFonts.font[1] : QuoteTheme.numberFont;
}

void CDCReport::ShowUserGuide(const wchar_t* name, const wchar_t* type)
{
    if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
        instructions->Execute(L"ShowUserGuid", { { L"Name", name }, { L"Type", type } }, {});
}

void CDCReport::OnGridHover(int row, int col, int left, int top, int width, int height)
{
    (void)height;
    // This pair marks no cell. It must be caught before the row test below, which drops negative
    // rows and row 0.
    if (row == -9 && col == -9) {
        ShowUserGuide(L"Report_Tab", L"NoAnchor");
        return;
    }
    if (row <= 0 || !GridReady()) return;
    const int columnId = columnLayout.GetColumnID(col);
    CellLook look;
    if (ComputeCellLook(row, col, look) && columnId != 1 && !look.text.empty() && toolTip && toolTip->GetSafeHwnd()) {
        const HWND window = grid->GetSafeHwnd();
        // Stays zero when no device context comes, so the tip is then not shown.
        SIZE size {};
        if (const HDC dc = ::GetDC(window)) {
            const HGDIOBJ old = ::SelectObject(dc, CellFont(row, columnId));
            ::GetTextExtentPoint32W(dc, look.text.c_str(), static_cast<int>(look.text.size()), &size);
            ::SelectObject(dc, old);
            ::ReleaseDC(window, dc);
        }
        // Five pixels of the cell do not count as text room. In a cell 80 wide at left 100, a text
        // 78 wide exceeds 75 and the tip goes to x = 100 + 37 = 137.
        if (size.cx > width - 5) {
            POINT point { left + (width - 5) / 2, top };
            toolTip->ShowTip(look.text + L"\r\n", point);
        }
    }
    if (EnablePointOrder && (columnId == 5 || columnId == 6))
        ShowUserGuide(L"Report_Trade", L"Anchor");
    else
        ShowUserGuide(L"Param_set", L"NoAnchor");
}

void CDCReport::ResetToolTipOnMove(int row, int col)
{
    // Moves inside one cell end here, so its tip stays up. Only a change of row or column clears
    // it.
    if (row == hoverRow && col == hoverCol) return;
    hoverRow = row;
    hoverCol = col;
    if (!toolTip || !toolTip->m_bShown) return;
    toolTip->m_strText.clear();
    toolTip->m_bShown = 0;
    if (toolTip->GetSafeHwnd() && toolTip->IsWindowVisible()) toolTip->ShowWindow(SW_HIDE);
}

}  // namespace zrfunc
