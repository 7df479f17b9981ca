// The multi-stock window's window operations and the routing of keys and mouse messages to
// its cells.
#include "charts/buttonbar/DlgButtonBar.h"
#include "charts/combo/MulComboUI.h"
#include "charts/combo/SettingsReadListener.h"
#include "charts/combo/WMultiStockCombo.h"
#include "platform/afx/afxwin.h"

namespace zrgraph {

namespace {

bool MultiStockRouteContains(const RECT& rect, POINT point)
{
    // The right and bottom edges are outside, so a point on the border of two adjoining cells
    // matches only one of them.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

bool MultiStockIsRoutedMouse(UINT message)
{
    return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
           message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN || message == WM_RBUTTONUP;
}

}  // namespace

void CWMultiStockCombo::SetParent(HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Kept because ActivateCurrentCell passes it on again after a rebuild and PreTranslateMessage
    // compares message windows with it.
    if (m_pUI) m_pUI->m_parent = parent;
    ::SetParent(m_pButtonBar ? m_pButtonBar->GetSafeHwnd() : HWND(), parent);
    m_frameHost.hwnd = parent;
    const size_t n = std::min(m_cells.size(), m_cellFrames.size());
    for (size_t i = 0; i < n; ++i) {
        if (m_cells[i].chart) m_cells[i].chart->SetParent(parent);
        if (m_cells[i].info) m_cells[i].info->SetParent(parent);
    }
}

void CWMultiStockCombo::Redraw()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_pUI) m_pUI->PaintFrames();
    if (m_pButtonBar && m_pButtonBar->GetSafeHwnd()) ::InvalidateRect(m_pButtonBar->GetSafeHwnd(), nullptr, TRUE);
    for (const CellWindows& cell : m_cells) {
        if (cell.chart) cell.chart->Redraw();
        if (cell.info) cell.info->Redraw();
    }
}

void CWMultiStockCombo::Show(bool show)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    ContentWindow::Show(show);
    // OnQueuedMsg reads this flag and ignores a block change while the window is hidden.
    if (m_pUI) m_pUI->m_shown = show;
    if (m_pButtonBar && m_pButtonBar->GetSafeHwnd()) ::ShowWindow(m_pButtonBar->GetSafeHwnd(), show ? SW_SHOW : SW_HIDE);
    UpdateCellVisibility();
}

void CWMultiStockCombo::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // An empty size is ignored, so the last real rectangle stays in force.
    if (!m_pUI || width == 0 || height == 0) return;
    if (m_pUI->m_left == x && m_pUI->m_top == y && m_pUI->m_right == x + width && m_pUI->m_bottom == y + height) return;
    m_pUI->m_left = x;
    m_pUI->m_top = y;
    m_pUI->m_right = x + width;
    m_pUI->m_bottom = y + height;
    RecalcLayout();
}

HWND CWMultiStockCombo::GetHandle() const { return m_pButtonBar ? m_pButtonBar->GetSafeHwnd() : HWND(); }

void CWMultiStockCombo::PreDestroy(const TextMap& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The customer's owner handle may be the last one: the window lives to the end of this.
    const Veko::Utility::Handle<Veko::Interface::ContentWindowI> self(this);
    // Notifications and the settings listener go first: the listener's callback captures this
    // window and would lay out cells that are being torn down.
    RemoveAllMsgs();
    m_settingsListener.reset();
    for (CDlgTemplate* frame : m_cellFrames) delete frame;
    // Emptied so that the destructor, which also deletes the frames, finds none left. The bar
    // pointer is nulled below for the same reason.
    m_cellFrames.clear();
    if (m_pUI) m_pUI->m_owner = {};
    for (const CellWindows& cell : m_cells) {
        if (cell.chart) cell.chart->PreDestroy(params);
        if (cell.info) cell.info->PreDestroy(params);
    }
    if (m_pButtonBar) {
        if (m_pButtonBar->GetSafeHwnd()) m_pButtonBar->DestroyWindow();
        delete m_pButtonBar;
        m_pButtonBar = nullptr;
    }
}

BOOL CWMultiStockCombo::ForwardToActiveCell(MSG* msg)
{
    if (m_activeCell < 0 || m_activeCell >= static_cast<int>(m_cells.size())) return FALSE;
    const auto& chart = m_cells[static_cast<size_t>(m_activeCell)].chart;
    return chart ? chart->PreTranslateMessage(msg) : FALSE;
}

// Offers a message in turn to the key handling, the button bar, the cell under the mouse, the
// active cell and the remaining cells; the wheel comes last. The first stage that takes it ends
// the search.
BOOL CWMultiStockCombo::PreTranslateMessage(MSG* msg)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!m_pUI || !msg) return FALSE;
    m_mouseMoveHandle.HandleMouse(msg);
    const UINT message = msg->message;
    const UINT key = static_cast<UINT>(msg->wParam);

    if (message == WM_KEYDOWN) {
        if (key == VK_LEFT || key == VK_RIGHT) {
            if (ForwardToActiveCell(msg)) return TRUE;
        } else if (key == VK_UP || key == VK_DOWN) {
            // Up and down go to all charts so that they act together. The results are ignored and
            // the key counts as handled.
            for (const CellWindows& cell : m_cells)
                if (cell.chart) cell.chart->PreTranslateMessage(msg);
            return TRUE;
        } else if (OnKeyDown(key) || ForwardToActiveCell(msg)) {
            return TRUE;
        }
    } else if (message == WM_KEYUP) {
        // The key codes from VK_PRIOR to VK_RIGHT cover page up, page down, end, home, left, up
        // and right, but not down.
        if (key >= VK_PRIOR && key <= VK_RIGHT && OnPageKeyUp(key)) return TRUE;
        if (ForwardToActiveCell(msg)) return TRUE;
    }

    const HWND bar = m_pButtonBar ? m_pButtonBar->GetSafeHwnd() : HWND();
    if (bar && msg->hwnd == bar && message != WM_KEYDOWN && message != WM_KEYUP)
        return m_pButtonBar->PreTranslateMessage(msg);
    if (msg->hwnd != m_pUI->m_parent) return FALSE;

    if (MultiStockIsRoutedMouse(message)) {
        // The message carries screen coordinates, while the cell rectangles are compared in the
        // host window's client coordinates.
        POINT point = msg->pt;
        ::ScreenToClient(m_pUI->m_parent, &point);
        for (const CellWindows& cell : m_cells) {
            // The info window is asked before the chart, and a window that declines the message
            // lets the search go on.
            if (cell.info && MultiStockRouteContains(cell.info->GetRect(), point) && cell.info->PreTranslateMessage(msg))
                return TRUE;
            if (cell.chart && MultiStockRouteContains(cell.chart->GetRect(), point) && cell.chart->PreTranslateMessage(msg))
                return TRUE;
        }
    }

    if (m_activeCell >= 0 && m_activeCell < static_cast<int>(m_cells.size())) {
        const CellWindows& active = m_cells[static_cast<size_t>(m_activeCell)];
        if (active.info && active.info->PreTranslateMessage(msg)) return TRUE;
        if (active.chart && active.chart->PreTranslateMessage(msg)) return TRUE;
    }
    // The other cells only get to see the message, as their results are dropped. With no active
    // cell this step is skipped.
    if (m_activeCell >= 0) {
        for (size_t i = 0; i < m_cells.size(); ++i) {
            if (static_cast<int>(i) == m_activeCell) continue;
            if (m_cells[i].info) m_cells[i].info->PreTranslateMessage(msg);
            if (m_cells[i].chart) m_cells[i].chart->PreTranslateMessage(msg);
        }
    }

    if (message == WM_MOUSEWHEEL) {
        // The cast to short keeps the sign of the wheel step: a high word of 0xFF88 becomes -120.
        const short delta = static_cast<short>(HIWORD(msg->wParam));
        return OnWheel(delta, msg->pt) == 1;
    }
    return FALSE;
}

}  // namespace zrgraph
