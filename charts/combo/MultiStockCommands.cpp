// The multi-stock window's answers to the frame's commands and their passing on to the cells,
// its saved view state, the active cell with its linkage activity, and the quote level.
#include <memory>

#include "charts/buttonbar/DlgButtonBar.h"
#include "charts/combo/MulComboUI.h"
#include "charts/combo/WMultiStockCombo.h"
#include "charts/common/QuoteLevelChoice.h"
#include "platform/afx/afxwin.h"
#include "sdk/component/ActivityMgrSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/JsonGetters.h"

namespace zrgraph {

namespace {

// The panels show quote levels of instruments whose order book is ten deep.
constexpr int MultiStockLevelledBookDepth = 10;

std::wstring MultiStockCommandParam(const Veko::Interface::ContentWindowI::TextMap& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found == params.end() ? std::wstring() : found->second;
}

}  // namespace

// Does the window's own part of a command first and then passes the command on to the cells.
// MaximizeEvent is the exception: it ends here and no cell sees it. The result is an empty pointer
// on each path.
std::shared_ptr<std::wstring> CWMultiStockCombo::DoCommand(const std::wstring& command, const TextMap& params)
{
    if (command == L"NewParam") {
        if (const auto unit = GetPersistentDataUnit(0)) {
            // Lock gives a pointer into the unit's data, to be used only until Unlock. The unit is
            // released before the stock list is rebuilt, and a parameter that was not given leaves
            // its stored value alone.
            Json::Value* data = unit->Lock();
            if (const auto block = params.find(L"ActiveBlock"); block != params.end()) (*data)[L"ActiveBlock"] = block->second;
            if (const auto stock = params.find(L"ActiveStock"); stock != params.end()) (*data)[L"ActiveStock"] = stock->second;
            unit->Unlock();
        }
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        BuildStockList(false, true);
    } else if (command == L"SaveParam") {
        SaveViewState();
    } else if (command == L"UpdateState") {
        UpdateState(params);
    } else if (command == L"MaximizeEvent") {
        if (!m_specialMax) return {};
        const auto preWindow = params.find(L"PreWindow");
        const std::wstring pre = preWindow == params.end() ? std::wstring() : preWindow->second;
        // A missing PreWindow and an empty one differ. Missing, the oldest undo entry decides
        // whether there is a view to go back to; present but empty, it does not count and the
        // event goes on to the switch of simple mode below.
        const std::wstring first = preWindow == params.end() && !m_undoViews.empty() ? m_undoViews.front() : std::wstring();
        const std::wstring state = MultiStockCommandParam(params, L"State");
        if (!pre.empty() || !first.empty()) {
            if (state != L"Normal") return {};
            // UndoView reads this flag after the restore message it sent has been handled. Set
            // here, it keeps that call from going back a second time.
            m_restoreStepped = true;
            if (!pre.empty()) {
                if (const auto instructs = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
                    instructs->Execute(L"UndoCW", {}, {});
            } else {
                TextMap none;
                UndoView(none);
            }
            return {};
        }
        // Maximised, the charts leave their simple mode; restored, they return to it.
        if (state == L"MAX" || state == L"Normal")
            SwitchViewType({ { L"EnableSimple", state == L"MAX" ? L"false" : L"true" } }, GetType());
        return {};
    }

    // Do clears this flag while a ChangeBlock command has the page replace the window. The
    // window's own part above has been carried out by then; only the passing on is suppressed.
    if (!m_forwardCommands) return {};
    // A copy: a cell answering a command may change the cells.
    const std::vector<CellWindows> cells = m_cells;
    for (size_t i = 0; i < cells.size(); ++i) {
        // Only the active cell saves its parameters. The cells share the ids of one data unit, so
        // several savers could overwrite one another's values.
        if (command == L"SaveParam" && !(i < m_cellFrames.size() && m_cellFrames[i] && m_cellFrames[i]->m_active)) continue;
        if (cells[i].chart) cells[i].chart->DoCommand(command, params);
        // Panels that are switched off are not told, so they have to catch up when shown:
        // UpdateCellVisibility sends them NewParam for that.
        if (cells[i].info && m_showInfo) cells[i].info->DoCommand(command, params);
    }
    return {};
}

// Knows three cases: a State other than Active hides the bar and cells and saves the view, Active
// shows them and rebuilds the stock list, and a call without State does neither. In each case the
// parameters then go on to the cells.
void CWMultiStockCombo::UpdateState(const TextMap& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const auto state = params.find(L"State");
    const HWND bar = m_pButtonBar ? m_pButtonBar->GetSafeHwnd() : HWND();
    if (state != params.end() && state->second != L"Active") {
        if (bar) ::ShowWindow(bar, SW_HIDE);
        // PaintFrames and UpdateCellVisibility go by this flag, so it has to change together with
        // the windows; otherwise frames would be painted for a hidden view.
        if (m_pUI) m_pUI->m_shown = false;
        for (const CellWindows& cell : m_cells) {
            if (cell.chart) cell.chart->Show(false);
            if (!cell.info) continue;
            cell.info->Show(false);
            cell.info->DoCommand(L"UpdateState", { { L"State", L"Silent" } });
        }
        SaveViewState();
    } else if (state != params.end()) {
        if (bar) ::ShowWindow(bar, SW_SHOW);
        if (m_pUI) m_pUI->m_shown = true;
        // Cells without a stock lose their old data.
        for (size_t i = m_shownStocks.size(); i < m_cells.size(); ++i) {
            if (m_cells[i].chart) m_cells[i].chart->DoCommand(L"ClearData", {});
            if (m_cells[i].info) m_cells[i].info->DoCommand(L"ClearData", {});
        }
        for (const CellWindows& cell : m_cells) {
            if (cell.chart) cell.chart->Show(true);
            if (!cell.info || !m_showInfo) continue;
            cell.info->Show(true);
            cell.info->DoCommand(L"UpdateState", { { L"State", L"Active" } });
        }
        BuildStockList(false, false);
    }
    for (const CellWindows& cell : m_cells) {
        if (cell.chart) cell.chart->DoCommand(L"UpdateState", params);
        if (cell.info && m_showInfo) cell.info->DoCommand(L"UpdateState", params);
    }
}

// Saves the view in two places: page, layout, cycle and active stock in the window's data unit
// and, for a multi-cycle view, the cycle of each cell in the global options.
void CWMultiStockCombo::SaveViewState()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (const auto unit = GetPersistentDataUnit(0)) {
        Json::Value* data = unit->Lock();
        (*data)[L"CurrView"] = m_viewType;
        (*data)[GetViewPageKey()] = m_firstIndex;
        (*data)[GetViewCountKey()] = static_cast<int>(m_layoutCode);
        (*data)[L"KLineCycle"] = m_klineCycle;
        (*data)[L"KLineInterval"] = m_klineInterval;
        (*data)[L"CurrIndex"] = m_currIndex;
        (*data)[L"ActiveStock"] = m_activeStock.ToText();
        unit->Unlock();
    }
    if (m_viewType != L"MultiCycle") return;
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return;
    Json::Value tree = options->GetOptions();
    if (!tree.isObject()) return;
    Json::Value columns = JsonGetValue(tree, L"多窗口同列", Json::Value());
    if (!columns.isObject()) return;
    // table and cycles are references into columns, which is itself a copy taken from tree. The
    // changes reach the options only because columns is put back into tree and tree is handed to
    // SetOptions at the end.
    Json::Value& table = columns[L"MultiCycleIndex"];
    // The lists are kept per number of cells, with the number as a text key: a view of four cells
    // uses the entry 4.
    const std::wstring size = std::to_wstring(m_cellCount);
    // Only page sizes already listed, and only as many cells as listed, are updated.
    if (!table.isObject() || !table.isMember(size) || !table[size].isArray()) return;
    Json::Value& cycles = table[size];
    const auto kept = m_multiCycleIndex.find(m_cellCount);
    for (Json::ArrayIndex u = 0; u < cycles.size(); ++u) {
        // A cell without a chart keeps the cycle already listed for it.
        if (u >= m_cells.size() || !m_cells[u].chart) continue;
        Json::Value param;
        m_cells[u].chart->GetParam(param);
        const std::wstring cycle = JsonGetWString(param, L"CurrentCycle", L"");
        cycles[u] = cycle;
        // The list held in memory gets the same value as the options, so the two do not drift
        // apart until the next load.
        if (kept != m_multiCycleIndex.end() && u < kept->second.size()) kept->second[u] = cycle;
    }
    tree[L"多窗口同列"] = columns;
    options->SetOptions(tree);
}

void CWMultiStockCombo::WriteActiveStock(const Veko::STKPTR& stock)
{
    const auto unit = GetPersistentDataUnit(0);
    if (!unit) return;
    Json::Value* data = unit->Lock();
    (*data)[L"ActiveStock"] = stock.ToText();
    unit->Unlock();
}

// Goes through all the frames so that at most one stays active. An index that matches no frame
// deactivates them all but leaves m_activeCell as it was. The order is that of the cells: on a
// change from cell 2 to cell 0, chart 0 hears ActiveWnd 1 before chart 2 hears 0.
void CWMultiStockCombo::SetActiveCell(int index)
{
    for (size_t b = 0; b < m_cellFrames.size(); ++b) {
        CDlgTemplate* frame = m_cellFrames[b];
        if (!frame) continue;
        const bool chosen = static_cast<int>(b) == index;
        // A cell that is active already is not announced again, so repeated clicks cause no
        // further linkage.
        if (chosen && frame->m_active) continue;
        if (!chosen) {
            if (!frame->m_active) continue;
            frame->m_active = false;
            if (b < m_cells.size() && m_cells[b].chart) m_cells[b].chart->DoCommand(L"UIEvent", { { L"ActiveWnd", L"0" } });
            continue;
        }
        frame->m_active = true;
        if (b < m_cells.size() && m_cells[b].chart) m_cells[b].chart->DoCommand(L"UIEvent", { { L"ActiveWnd", L"1" } });
        // A cell beyond the shown stocks can become active too, but then the active stock stays as
        // it was and no linkage goes out.
        if (b < m_shownStocks.size()) {
            m_activeStock = m_shownStocks[b];
            // Stored before the activity runs, so whoever answers the linkage finds the new stock
            // in the data unit.
            WriteActiveStock(m_activeStock);
            if (const auto activities = Veko::Kernel::GetNamedService<Veko::Interface::ActivityMgrSvcI, L"ActivityMgrSvc">()) {
                Json::Value activity(Json::objectValue);
                activity[L"Function"] = L"Linkage";
                activity[L"Type"] = L"Stock";
                Json::Value& param = activity[L"ActivityParam"];
                param[L"Stock"] = m_activeStock.ToText();
                param[L"Block"] = L"";
                param[L"SourceType"] = GetType();
                param[L"InChildFrame"] = m_notInChildFrame;
                activities->DoActivity(activity, m_pUI ? m_pUI->m_owner : Veko::Utility::Handle<Veko::Interface::ContentWindowI>());
            }
        }
        // Set after the activity: while that runs, the frames already mark the new cell and
        // m_activeCell still names the one before.
        m_activeCell = static_cast<int>(b);
    }
}

void CWMultiStockCombo::RefreshCustomBlockIds()
{
    if (const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">())
        m_customBlockIds = quotes->GetCustomBlockIds();
}

// Goes by the frames' active flags and not by m_activeCell. Without an active frame, or with an
// active cell that has no stock, the answer is a default STKPTR, which callers have to check by
// its MarketID.
Veko::STKPTR CWMultiStockCombo::ActiveCellStock() const
{
    for (size_t i = 0; i < m_cellFrames.size() && i < m_shownStocks.size(); ++i)
        if (m_cellFrames[i] && m_cellFrames[i]->m_active) return m_shownStocks[i];
    return {};
}

bool CWMultiStockCombo::IsQuoteLevelApplicable()
{
    const Veko::STKPTR stock = ActiveCellStock();
    if (stock.MarketID < 0) return false;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return false;
    const auto item = quotes->GetItemData(stock);
    // The depth must be exactly ten; a missing item counts as not applicable.
    return item && item->AskBidCount == MultiStockLevelledBookDepth;
}

void CWMultiStockCombo::SetQuoteLevel(int level)
{
    m_quoteLevel = level;
    PublishQuoteLevel(level);
}

}  // namespace zrgraph
