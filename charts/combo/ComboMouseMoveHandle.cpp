#include "charts/combo/ComboMouseMoveHandle.h"

#include "charts/combo/MulComboUI.h"
#include "charts/combo/WMultiStockCombo.h"

namespace zrgraph {

namespace {

bool ComboHoverContains(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

}  // namespace

void ComboMouseMoveHandle::LeaveHovered()
{
    const auto& cells = m_owner->m_cells;
    // The grid may have shrunk since: a stale index is dropped without a message.
    if (m_hoverIndex < 0 || m_hoverIndex >= static_cast<int>(cells.size())) return;
    if (m_hoverPart == NoPart) return;
    const CellWindows& cell = cells[static_cast<size_t>(m_hoverIndex)];
    const auto& window = m_hoverPart == InfoPart ? cell.info : cell.chart;
    if (!window) return;
    MSG leave {};
    leave.message = WM_MOUSELEAVE;
    leave.hwnd = window->GetHandle();
    window->PreTranslateMessage(&leave);
}

int ComboMouseMoveHandle::HandleMouse(const MSG* message)
{
    if (!message) return 0;
    if (message->message == WM_MOUSELEAVE) {
        LeaveHovered();
        m_hoverIndex = -1;
        m_hoverPart = NoPart;
        return 0;
    }
    POINT point = message->pt;
    if (m_owner->m_pUI) ::ScreenToClient(m_owner->m_pUI->m_parent, &point);
    const auto& cells = m_owner->m_cells;
    for (size_t i = 0; i < cells.size(); ++i) {
        // The panel first: where it overlaps its chart, it is the one under the mouse.
        for (const int part : { InfoPart, ChartPart }) {
            const auto& window = part == InfoPart ? cells[i].info : cells[i].chart;
            if (!window || !ComboHoverContains(window->GetRect(), point)) continue;
            if (m_hoverIndex != static_cast<int>(i) || m_hoverPart != part) LeaveHovered();
            m_hoverIndex = static_cast<int>(i);
            m_hoverPart = part;
            return 1;
        }
    }
    return 0;
}

}  // namespace zrgraph
