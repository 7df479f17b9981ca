// The multi-stock window's cells: making or replacing the cell windows for a layout, the cycle
// of a multi-cycle cell, the grid arithmetic and which cell windows are shown.
#include <algorithm>
#include <exception>

#include "charts/buttonbar/DlgButtonBar.h"
#include "charts/combo/MulComboUI.h"
#include "charts/combo/WMultiStockCombo.h"
#include "charts/component/UIPropertyMgr.h"
#include "platform/afx/afxwin.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/JsonGetters.h"

namespace zrgraph {

using CellWindowHandle = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;

namespace {

// Only the first four cells get a panel unless the screen is a 4K one.
constexpr int MultiStockPanelCellsWithout4K = 4;
constexpr int MultiStockMinChartWidth = 110;

std::wstring MultiStockCellParam(const TextParams& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found == params.end() ? std::wstring() : found->second;
}

}  // namespace

// Answers an empty handle for an empty type, a missing service or a failed creation, so callers
// must test the result before using it.
CellWindowHandle CWMultiStockCombo::MakeCellWindow(const std::wstring& type, TextParams& params)
{
    if (type.empty()) return {};
    const auto service = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    if (!service) return {};
    // A provider that fails leaves the cell empty, as one that makes nothing does.
    try {
        return service->CreateContentWindow(type, params);
    } catch (const std::exception&) {
        return {};
    }
}

// Hands a new cell window the address of m_pUI as decimal text. The number is good only while that
// object lives, and a window made later needs the call again, as CreateCells and ReplaceCellChart
// do.
void CWMultiStockCombo::SendWindowMgr(const CellWindowHandle& window)
{
    if (!window || !m_pUI) return;
    window->DoCommand(L"SetWindowMsgAgent", { { L"WindowMgr", m_pUI->WindowMgrText() } });
}

void CWMultiStockCombo::ReadSavedLayout()
{
    const auto unit = GetPersistentDataUnit(0);
    if (!unit) return;
    const Json::Value data = unit->GetData();
    if (!data.isObject()) return;
    // A multi-cycle view keeps its layout under its own key, so its cell count does not overwrite
    // that of the other views.
    const wchar_t* key = m_viewType == L"MultiCycle" ? L"MC_VIEW_COUNT" : L"VIEW_COUNT";
    const Json::Value& saved = data[key];
    // A saved count of another type, or out of a code's range, is not a layout.
    if (!saved.isInt64() || saved.asInt64() < 0 || saved.asInt64() > 0xFFFF) return;
    ApplyLayoutCode(static_cast<std::uint32_t>(saved.asInt64()));
    m_showInfo = JsonGetBool(data, L"ItemInfoVisible", true);
    // More than four cells without a 4K screen override the saved choice. This agrees with
    // CreateCells, which makes no panel past the fourth cell there.
    if (m_cellCount > 4 && !GetUIPropertyMgr()->settings.screen4K) m_showInfo = false;
}

// Works in two ways. With cells present it goes through them and exchanges the charts whose type
// no longer fits; without any it reads the saved layout and makes m_cellCount cells with their
// frames. False means the window service is missing; a single window that could not be made leaves
// an empty handle in its cell and the result is still true.
bool CWMultiStockCombo::CreateCells(const TextParams& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">()) return false;
    TextParams given = params;
    given[L"PersistentDataID"] = GetPersistentDataID(0);
    given[L"TransientDataID"] = GetTransientDataID(0);
    const std::wstring leftType = MultiStockCellParam(given, L"Left");
    const std::wstring rightType = MultiStockCellParam(given, L"Right");
    if (const auto unit = GetPersistentDataUnit(0)) {
        const Json::Value data = unit->GetData();
        if (const std::wstring index = JsonGetWString(data, L"CurrIndex", L""); !index.empty()) given[L"SubIndex"] = index;
    }

    const std::vector<std::wstring>* cycles = CycleList();
    // Picks the chart type of a cell. Outside multi-cycle mode, or without a cycle list, it is the
    // Left parameter. Otherwise a cell whose cycle is Trend, empty or past the end of the list
    // gets a TrendChart: with the list Trend, KLine_Day and three cells the types are TrendChart,
    // KLineChart, TrendChart.
    const auto chartType = [&](size_t i) {
        if (!m_pUI || !m_pUI->m_multiCycle || !cycles || cycles->empty()) return leftType;
        const std::wstring cycle = i < cycles->size() ? (*cycles)[i] : std::wstring();
        return !cycle.empty() && cycle != L"Trend" ? std::wstring(L"KLineChart") : std::wstring(L"TrendChart");
    };

    if (!m_cells.empty()) {
        // The layout changes in place: only charts of another type are replaced.
        for (size_t i = 0; i < m_cells.size(); ++i) {
            CellWindows& cell = m_cells[i];
            const std::wstring wanted = chartType(i);
            if (cell.chart && cell.chart->GetType() != wanted) {
                const CellWindowHandle made = MakeCellWindow(wanted, given);
                // May run before the test of made, because ChangeCellCycle ignores an empty
                // handle. When nothing was made the old chart stays in its cell.
                if (m_viewType == L"MultiCycle") ChangeCellCycle(static_cast<int>(i), made);
                if (!made) continue;
                SendWindowMgr(made);
                // The old chart has to save and prepare for its end while the cell still holds it.
                // Only the active cell's chart saves its parameters.
                if (static_cast<int>(i) == m_activeCell) cell.chart->DoCommand(L"SaveParam", {});
                cell.chart->PreDestroy({});
                cell.chart = made;
            } else if (!cell.chart) {
                cell.chart = MakeCellWindow(wanted, given);
                SendWindowMgr(cell.chart);
            }
        }
    } else {
        ReadSavedLayout();
        // Asked again because the saved layout has just been read. The lambda chartType holds this
        // pointer by reference and so works with the new list.
        cycles = CycleList();
        const bool screen4K = GetUIPropertyMgr()->settings.screen4K;
        for (int i = 0; i < m_cellCount; ++i) {
            CellWindows cell;
            cell.chart = MakeCellWindow(chartType(static_cast<size_t>(i)), given);
            // A cell may therefore have no panel, and code that touches info has to test it.
            if (i < MultiStockPanelCellsWithout4K || screen4K) cell.info = MakeCellWindow(rightType, given);
            SendWindowMgr(cell.chart);
            SendWindowMgr(cell.info);
            // Each round adds one cell and one frame, which keeps m_cells and m_cellFrames
            // aligned: the same index means the same cell in both.
            m_cells.push_back(cell);
            if (m_viewType == L"MultiCycle") ChangeCellCycle(i, cell.chart);
            m_cellFrames.push_back(new CDlgTemplate(&m_frameHost, nullptr));
        }
    }
    // The charts get the address of m_showInfo and not its value, so the flag must stay in place
    // as long as a chart may read it. A chart made later needs the same message.
    for (const CellWindows& cell : m_cells)
        if (cell.chart) cell.chart->OnMsg(MultiStockShowInfoAddressMsg, reinterpret_cast<WPARAM>(&m_showInfo), 0);
    return true;
}

// Tells a new K-line chart the cycle that the list holds for its position. An empty handle, an
// index outside the list, another chart type or a window without commands is passed over silently.
void CWMultiStockCombo::ChangeCellCycle(int index, const CellWindowHandle& window)
{
    const std::vector<std::wstring>* cycles = CycleList();
    if (!cycles || !window || index < 0 || index >= static_cast<int>(cycles->size())) return;
    if (window->GetType() != L"KLineChart") return;
    const auto commands = Veko::Utility::Handle<Veko::Interface::Do2I>::DynamicCast(window);
    if (!commands) return;
    Json::Value change(Json::objectValue);
    change[L"Function"] = L"ChangeCycle";
    change[L"Cycle2"] = (*cycles)[static_cast<size_t>(index)];
    change[L"Immediate"] = true;
    commands->Do(change);
}

// Places the windows and the frame of one cell. Without a panel to show, or in multi-cycle mode,
// the chart fills the cell; otherwise a divider splits it between chart and panel. One pixel stays
// free on each side for the frame's lines.
void CWMultiStockCombo::PlaceCell(int index, const RECT& cell, int panelWidth)
{
    const int x0 = cell.left, y0 = cell.top, x1 = cell.right, y1 = cell.bottom;
    const int w = x1 - x0, h = y1 - y0;
    const bool hasCell = index < static_cast<int>(m_cells.size());
    const bool hasFrame = index < static_cast<int>(m_cellFrames.size());
    const auto frameAt = [&](std::vector<RECT> dividers) {
        CDlgTemplate* frame = m_cellFrames[static_cast<size_t>(index)];
        frame->m_cellIndex = index;
        frame->m_dividers = std::move(dividers);
        frame->m_ownerWindow = GetHandle();
        frame->m_ownerList = this;
        frame->SetPos(x0, y0, w, h);
    };

    if (!m_showInfo || (m_pUI && m_pUI->m_multiCycle)) {
        if (!hasCell || !m_cells[static_cast<size_t>(index)].chart) return;
        if (hasFrame) frameAt({});
        m_cells[static_cast<size_t>(index)].chart->Move(x0 + 1, y0 + 1, std::max(0, w - 2), std::max(0, h - 2));
        return;
    }

    const int minChart = ScaleX(MultiStockMinChartWidth);
    int split;
    // split is the divider's distance from the cell's left edge. With the panel on the right, w =
    // 500, panelWidth = 240 and minChart = 110, the 350 needed fit into 498 and split is 259: the
    // chart is 258 wide, the panel 239. With w = 300 they do not fit, split becomes 299, the chart
    // gets 298 and the panel 0. With the panel on the left a narrow cell sets split to 1, which
    // again takes the panel's width away.
    if (!m_infoLeft) split = minChart + panelWidth <= w - 2 ? w - 1 - panelWidth : w - 1;
    else split = w - 2 < minChart + panelWidth ? 1 : panelWidth + 1;
    if (hasCell) {
        const CellWindows& windows = m_cells[static_cast<size_t>(index)];
        const auto& left = m_infoLeft ? windows.info : windows.chart;
        const auto& right = m_infoLeft ? windows.chart : windows.info;
        // A part squeezed out of a narrow cell gets no width rather than a negative one.
        if (left) left->Move(x0 + 1, y0 + 1, std::max(0, split - 1), std::max(0, h - 2));
        if (right) right->Move(x0 + split + 1, y0 + 1, std::max(0, x1 - split - x0 - 2), std::max(0, h - 2));
    }
    if (hasFrame) frameAt({ RECT { x0 + split, y0, 0, y1 } });
}

void CWMultiStockCombo::RecalcLayout()
{
    if (!m_pUI) return;
    // The low byte of the code holds the rows and the rest the columns: 0x0302 gives 2 rows of 3
    // cells.
    m_rows = m_layoutCode & 0xFF;
    m_cols = m_layoutCode >> 8;
    int panelWidth = 180;
    if (const auto unit = GetPersistentDataUnit(0)) {
        const Json::Value data = unit->GetData();
        // 240 applies when the data unit has no saved width, 180 when there is no unit at all.
        // Both are unscaled and pass through ScaleX below.
        panelWidth = JsonGetInt(data, L"ItemInfoWidth", 240);
    }
    panelWidth = ScaleX(panelWidth);

    const int left = m_pUI->m_left, top = m_pUI->m_top, right = m_pUI->m_right, bottom = m_pUI->m_bottom;
    const int barHeight = GetUIPropertyMgr()->metrics.stripHeight;
    const int gridTop = top + barHeight;
    std::vector<RECT> rects;
    if (m_rows > 0 && m_cols > 0) {
        // The division drops the remainder, and the last row and column make up for it by ending
        // at the window's edge. With a width of 1000 and 3 columns cellW is 333, and the cells
        // span 0 to 333, 332 to 666 and 665 to 1000.
        const int cellH = (bottom - gridTop) / m_rows;
        const int cellW = (right - left) / m_cols;
        for (int r = 0; r < m_rows; ++r) {
            for (int c = 0; c < m_cols; ++c) {
                // Neighbours share their border line.
                RECT cell;
                cell.top = gridTop + cellH * r;
                cell.bottom = r == m_rows - 1 ? bottom : cell.top + cellH;
                if (r > 0) --cell.top;
                cell.left = left + cellW * c;
                cell.right = c == m_cols - 1 ? right : cell.left + cellW;
                if (c > 0) --cell.left;
                rects.push_back(cell);
                // Cells are numbered row by row: with 3 columns, row 1 and column 2 give index 5.
                // PlaceCell accepts an index that has no cell or frame yet.
                PlaceCell(m_cols * r + c, cell, panelWidth);
            }
        }
    }
    // Replaced even when the layout has no rows or columns, so no rectangles of an earlier layout
    // remain.
    m_pUI->m_cellRects = std::move(rects);
    if (m_pButtonBar && m_pButtonBar->GetSafeHwnd())
        ::MoveWindow(m_pButtonBar->GetSafeHwnd(), left, top, right - left, barHeight, TRUE);
}

// Brings the cell windows in line with three things: whether the cell has a stock, whether the
// whole window is shown and, for panels, whether m_showInfo is set. Call it after a change to one
// of them.
void CWMultiStockCombo::UpdateCellVisibility()
{
    const size_t shownCount = m_shownStocks.size();
    const bool shown = m_pUI && m_pUI->m_shown;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const CellWindows& cell = m_cells[i];
        if (cell.chart) cell.chart->Show(i < shownCount && shown);
        if (!cell.info) continue;
        const bool visible = i < shownCount && m_showInfo && shown;
        cell.info->Show(visible);
        // A panel is told to read its parameters only when it is visible, and before it is made
        // active. A hidden panel is set to Silent instead.
        if (visible) cell.info->DoCommand(L"NewParam", {});
        cell.info->DoCommand(L"UpdateState", { { L"State", visible ? L"Active" : L"Silent" } });
    }
}

}  // namespace zrgraph
