// The multi-stock window's own keys and wheel, and the selection of a cell.
#include "charts/combo/MulComboUI.h"
#include "charts/combo/WMultiStockCombo.h"
#include "platform/winuser.h"

namespace zrgraph {

namespace {

// The delete key takes the stock out of the favourites block.
constexpr wchar_t MultiStockFavouritesBlock[] = L"CUSTOM_BLOCK_ID_3";
constexpr UINT MultiStockEnterMsg = 1528;
constexpr UINT MultiStockZoomMsg = 10035;
// Far enough back to reach the first page from any page.
constexpr int MultiStockToFirstPage = -999999;

bool MultiStockKeyHeld(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

}  // namespace

void CWMultiStockCombo::SelectCell(int index) { SetActiveCell(index < 0 ? -1 : index); }

Veko::Utility::Handle<Veko::Interface::ContentWindowI> CWMultiStockCombo::GetActiveChart() const
{
    if (m_activeCell < 0 || m_activeCell >= static_cast<int>(m_cells.size())) return {};
    return m_cells[static_cast<size_t>(m_activeCell)].chart;
}

bool CWMultiStockCombo::OnKeyDown(UINT key)
{
    const bool multiCycle = MultiCycleView();
    switch (key) {
    case VK_TAB:
        // Shift+Tab and the like belong to the frame.
        if (MultiStockKeyHeld(VK_MENU) || MultiStockKeyHeld(VK_CONTROL) || MultiStockKeyHeld(VK_SHIFT)) return false;
        if (m_cellCount == 0) return true;
        m_activeCell = (m_activeCell + 1) % m_cellCount;
        SelectCell(m_activeCell);
        return true;
    case VK_RETURN:
        if (const auto chart = GetActiveChart()) chart->OnMsg(MultiStockEnterMsg, 0, 0);
        return true;
    case VK_PRIOR:
        if (multiCycle) StepStock(false);
        else ShowPage(-m_cellCount, false);
        return true;
    case VK_NEXT:
        if (multiCycle) StepStock(true);
        else ShowPage(m_cellCount, false);
        return true;
    case VK_END:
        if (multiCycle) {
            ToLastStock();
        } else {
            int page = 0;
            int pages = 0;
            if (GetPageInfo(page, pages)) ShowPage(m_cellCount * (pages - 1) - m_firstIndex, false);
        }
        return true;
    case VK_HOME:
        if (multiCycle) ToFirstStock();
        else ShowPage(MultiStockToFirstPage, false);
        return true;
    case VK_LEFT:
        SelectCell(m_activeCell < 1 ? m_activeCell : m_activeCell - 1);
        return true;
    case VK_RIGHT:
        SelectCell(m_activeCell + 1 < m_cellCount ? m_activeCell + 1 : m_activeCell);
        return true;
    case VK_DELETE:
        RemoveCustomStock(GetSelectedStock(), MultiStockFavouritesBlock);
        return true;
    default:
        return false;
    }
}

bool CWMultiStockCombo::OnPageKeyUp(UINT key)
{
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
        // The page the key-downs reached gets its data once the key is let go.
        ShowPage(0, true);
        return true;
    case VK_LEFT:
    case VK_RIGHT:
        return true;
    default:
        return false;
    }
}

int CWMultiStockCombo::OnWheel(short delta, POINT)
{
    const bool ctrl = MultiStockKeyHeld(VK_CONTROL);
    const bool zooms = (m_wheelMode != 1 && !ctrl) || (m_wheelMode == 1 && ctrl);
    if (zooms) {
        // A copy: a chart may change the cells.
        const std::vector<CellWindows> cells = m_cells;
        for (const CellWindows& cell : cells)
            if (cell.chart) cell.chart->OnMsg(MultiStockZoomMsg, delta > 0 ? 1 : 0, 0);
        return 1;
    }
    if (delta > 0) {
        if (MultiCycleView()) StepStock(false);
        else ShowPage(-m_cellCount, true);
    } else if (delta < 0) {
        if (MultiCycleView()) StepStock(true);
        else ShowPage(m_cellCount, true);
    }
    return 1;
}

}  // namespace zrgraph
