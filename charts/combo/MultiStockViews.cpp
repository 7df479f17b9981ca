// The multi-stock window's views: the cells of a view type, the switch between the two
// multi-stock types, another grid of cells, the activation after such a change, and the page
// queries of the bar and the saved state.
#include "charts/buttonbar/DlgButtonBar.h"
#include "charts/combo/MulComboUI.h"
#include "charts/combo/WMultiStockCombo.h"
#include "charts/component/UIPropertyMgr.h"
#include "platform/afx/afxwin.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/JsonGetters.h"

namespace zrgraph {

namespace {

// The chart of the two multi-stock types; none for any other.
std::wstring MultiStockViewChart(const std::wstring& type)
{
    if (type == L"MultiVekoTrend") return L"TrendChart";
    if (type == L"MultiVekoKLine") return L"KLineChart";
    return {};
}

// A grid code of rows and columns that gives cells the table can hold; else the default.
std::uint16_t MultiStockCheckedGrid(std::uint16_t code)
{
    // The low byte holds rows and the high byte columns: 0x0302 is 2 rows of 3 columns.
    const int rows = code & 0xFF;
    const int cols = code >> 8;
    // A zero side would make the cell count zero, and the paging arithmetic in ChangeViewLayout
    // divides by that count.
    if (rows == 0 || cols == 0 || rows > MaxLayoutSide || cols > MaxLayoutSide) return DefaultLayoutCode;
    return code;
}

}  // namespace

std::wstring CWMultiStockCombo::GetViewCountKey() const
{
    return m_viewType == L"MultiCycle" ? L"MC_VIEW_COUNT" : L"VIEW_COUNT";
}

std::wstring CWMultiStockCombo::GetViewPageKey() const { return m_viewType == L"MultiCycle" ? L"MC_VIEW_PAGE" : L"VIEW_PAGE"; }

// Builds the cells for a type in a fixed order: choose the window kinds, check that they are
// registered, create the cells, then set the K-line cycle. A failure up to the registration check
// leaves m_viewType and the cells unchanged.
bool CWMultiStockCombo::BuildLayout(const TextParams& params, const std::wstring& type)
{
    m_klineInterval = 0;
    if (type.empty()) return false;
    TextParams view;
    if (type == L"MultiVekoTrend") {
        view = { { L"Left", L"TrendChart" }, { L"Right", L"ItemInfo" } };
        // Left as the marker of a trend view. A later switch to K-line finds it below and replaces
        // it with the day cycle unless a parameter or the saved data names another.
        m_klineCycle = L"Trend";
    } else if (type == L"MultiVekoKLine") {
        view = { { L"Left", L"KLineChart" }, { L"Right", L"ItemInfo" } };
    } else if (type == L"MultiCycle") {
        view = { { L"Left", L"TrendChart" } };
    } else {
        view = { { L"Right", L"ItemInfo" } };
    }
    if (const auto service = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">()) {
        const auto types = service->GetWindowTypes();
        for (const auto& [key, wanted] : view) {
            bool listed = false;
            if (types) {
                for (const auto& record : *types) {
                    const auto found = record.find(L"Type");
                    if (found != record.end() && found->second == wanted) {
                        listed = true;
                        break;
                    }
                }
            }
            // One unregistered kind fails the whole build, as does a service that returns no type
            // list. If the service itself is absent, the check is skipped.
            if (!listed) return false;
        }
    }
    if (view.empty()) return false;
    view[L"PersistentDataID"] = GetPersistentDataID(0);
    view[L"TransientDataID"] = GetTransientDataID(0);
    view[L"WndType"] = type == L"MultiCycle" ? L"MultiCycle" : L"MultiStock";
    m_viewType = type;
    if (!CreateCells(view)) return false;

    if (m_viewType == L"MultiVekoKLine") {
        // A cycle in the parameters wins over the saved one, and its interval then comes from the
        // parameters too. The persistent unit is read only when no Cycle was passed.
        const auto cycle = params.find(L"Cycle");
        if (cycle != params.end()) {
            m_klineCycle = cycle->second;
            const auto interval = params.find(L"Interval");
            m_klineInterval = 0;
            if (interval != params.end()) {
                try {
                    // stoi throws on text without a leading number and on a value outside int, and
                    // both end as interval 0. Trailing text is accepted, so "5x" gives 5.
                    m_klineInterval = std::stoi(interval->second);
                } catch (const std::exception&) {
                    m_klineInterval = 0;
                }
            }
        } else if (const auto unit = GetPersistentDataUnit(0)) {
            const Json::Value data = unit->GetData();
            m_klineInterval = JsonGetInt(data, L"KLineInterval", 0);
            const Json::Value saved = JsonGetValue(data, L"KLineCycle", Json::Value());
            if (saved.isString()) m_klineCycle = saved.asString();
        }
        // Trend is no K-line cycle, so it and an empty value fall back to the day cycle before the
        // change is sent to the cells.
        if (m_klineCycle.empty() || m_klineCycle == L"Trend") m_klineCycle = L"KLine_Day";
        Json::Value change(Json::objectValue);
        change[L"Function"] = L"ChangeCycle";
        change[L"Cycle"] = m_klineCycle;
        change[L"Cycle2"] = m_klineCycle;
        change[L"KLineInterval"] = m_klineInterval;
        // The interval travels twice, as a number and as text: 15 gives KLineInterval 15 and
        // Interval "15".
        change[L"Interval"] = std::to_wstring(m_klineInterval);
        change[L"Immediate"] = true;
        ChangeViewCycle(change);
    }
    SetType(m_viewType);
    // The same number makes OnQueuedMsg compare this window with the active one and select or
    // clear the active cell.
    PostJsonMsg(10000008, Json::Value());
    return true;
}

bool CWMultiStockCombo::SwitchViewType(const TextParams& params, const std::wstring& type)
{
    // Only the two multi-stock types are rebuilt here; another type counts as success with nothing
    // changed.
    if (type != L"MultiVekoTrend" && type != L"MultiVekoKLine") return true;
    if (!BuildLayout(params, type)) return false;
    ActivateCurrentCell();
    if (m_pButtonBar) m_pButtonBar->RefreshButtons();
    return true;
}

void CWMultiStockCombo::ClearCells()
{
    for (const CellWindows& cell : m_cells) {
        for (const auto& window : { cell.chart, cell.info }) {
            if (!window) continue;
            // Each window gets SaveParam while it is still whole; PreDestroy follows, and the
            // handles are dropped only when the list is cleared.
            window->DoCommand(L"SaveParam", {});
            window->PreDestroy({});
        }
    }
    m_cells.clear();
    for (CDlgTemplate* frame : m_cellFrames) {
        if (!frame) continue;
        // Both owner links are cut before the delete, so the frame's destructor finds neither set.
        // The frames are owned by raw pointer, hence the explicit delete.
        frame->m_ownerList = nullptr;
        frame->m_ownerWindow = HWND();
        delete frame;
    }
    m_cellFrames.clear();
}

void CWMultiStockCombo::ChangeViewLayout(std::uint16_t code)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Saved first, while the grid, the page and the cells still describe the view being left.
    SaveViewState();
    // A code that gives no cells, or more than the widest grid, is the default grid.
    code = MultiStockCheckedGrid(code);
    m_layoutCode = code;
    // For code 0x0302 this is 2 * 3 = 6 cells. m_cellCount keeps the old size until the cells have
    // been rebuilt.
    const int count = (code & 0xFF) * (code >> 8);
    const std::wstring leftType = MultiStockViewChart(m_viewType);
    const std::wstring rightType = L"ItemInfo";
    const bool screen4K = GetUIPropertyMgr()->settings.screen4K;

    if (Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">()) {
        TextParams given;
        if (!leftType.empty()) given[L"Left"] = leftType;
        given[L"Right"] = rightType;
        given[L"PersistentDataID"] = GetPersistentDataID(0);
        given[L"TransientDataID"] = GetTransientDataID(0);
        given[L"WndType"] = m_viewType == L"MultiCycle" ? L"MultiCycle" : L"MultiStock";
        if (const auto unit = GetPersistentDataUnit(0)) {
            const Json::Value data = unit->GetData();
            if (const std::wstring index = JsonGetWString(data, L"CurrIndex", L""); !index.empty()) given[L"SubIndex"] = index;
        }
        ClearCells();
        // The cycle list of the page size being left: cells past its end take the chart of the
        // cell before them and no cycle.
        const std::vector<std::wstring>* cycles = CycleList();
        const bool multiCycle = MultiCycleView();
        std::wstring chartType = leftType;
        for (int i = 0; i < count; ++i) {
            if (multiCycle && cycles) {
                // With a list of 4 cycles and a grid of 6, cells 4 and 5 repeat the chart type of
                // cell 3. An empty cycle name counts as Trend.
                if (i < static_cast<int>(cycles->size())) {
                    const std::wstring& cycle = (*cycles)[static_cast<size_t>(i)];
                    chartType = !cycle.empty() && cycle != L"Trend" ? L"KLineChart" : L"TrendChart";
                }
            } else {
                chartType = leftType;
            }
            CellWindows cell;
            cell.chart = MakeCellWindow(chartType, given);
            // Without a 4K screen only the first four cells get an info window, so cell.info may
            // be null and its users test it.
            if (i < 4 || screen4K) cell.info = MakeCellWindow(rightType, given);
            SendWindowMgr(cell.chart);
            SendWindowMgr(cell.info);
            m_cells.push_back(cell);
            if (multiCycle) ChangeCellCycle(i, cell.chart);
            // One frame per cell, in the same order, so an index into m_cells also fits
            // m_cellFrames.
            m_cellFrames.push_back(new CDlgTemplate(&m_frameHost, nullptr));
        }
        // The charts receive the address of m_showInfo, not its value, so the member must stay in
        // place while they may read it.
        for (const CellWindows& cell : m_cells)
            if (cell.chart) cell.chart->OnMsg(MultiStockShowInfoAddressMsg, reinterpret_cast<WPARAM>(&m_showInfo), 0);
        if (m_viewType == L"MultiVekoKLine") {
            if (m_klineCycle.empty() || m_klineCycle == L"Trend") m_klineCycle = L"KLine_Day";
            Json::Value change(Json::objectValue);
            change[L"Function"] = L"ChangeCycle";
            change[L"Cycle"] = m_klineCycle;
            change[L"KLineInterval"] = m_klineInterval;
            ChangeViewCycle(change);
        }
    }
    m_cellCount = static_cast<std::uint16_t>(count);

    if (const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">()) {
        Json::Value tree = options->GetOptions();
        // Anything but an object is replaced before it is indexed by name, at the root and again
        // for the grid table. The whole tree is written back, so other options are kept.
        if (!tree.isObject()) tree = Json::Value(Json::objectValue);
        Json::Value& columns = tree[L"多窗口同列"];
        if (!columns.isObject()) columns = Json::Value(Json::objectValue);
        // Stored under the view type; ReadOptions looks up the same key when a window of that type
        // is made.
        columns[m_viewType] = static_cast<int>(m_layoutCode);
        options->SetOptions(tree);
    }
    // More than four cells without a 4K screen turn the info windows off, matching the rule
    // ReadOptions applies at construction.
    if (m_showInfo && m_cellCount > 4 && !screen4K) m_showInfo = false;
    for (const CellWindows& cell : m_cells) {
        if (!cell.info) continue;
        cell.info->Show(m_showInfo);
        cell.info->DoCommand(L"UpdateState", { { L"State", m_showInfo ? L"Active" : L"Silent" } });
    }
    // The page that holds the active stock.
    m_firstIndex = m_cellCount * ((m_firstIndex + m_activeCell) / m_cellCount);
    if (m_activeCell >= m_cellCount) SetActiveCell(0);
    if (m_pButtonBar) m_pButtonBar->RefreshButtons();
    ActivateCurrentCell();
}

void CWMultiStockCombo::ActivateCurrentCell()
{
    // Hands the stored host window to cells that were just rebuilt, before they are filled, laid
    // out and shown.
    SetParent(m_pUI ? m_pUI->m_parent : HWND());
    ShowPage(0, true);
    RecalcLayout();
    // The active cell may be -1, and the frames, cells and shown stocks can differ in length, so
    // each list is checked before it is indexed.
    if (m_activeCell >= 0 && m_activeCell < static_cast<int>(m_cellFrames.size())) {
        const size_t active = static_cast<size_t>(m_activeCell);
        if (m_cellFrames[active]) m_cellFrames[active]->m_active = true;
        if (active < m_cells.size() && m_cells[active].chart)
            m_cells[active].chart->DoCommand(L"UIEvent", { { L"ActiveWnd", L"1" } });
        if (active < m_shownStocks.size()) {
            m_activeStock = m_shownStocks[active];
            WriteActiveStock(m_activeStock);
        }
    }
    Show(true);
    Redraw();
}

bool CWMultiStockCombo::GetPageInfo(int& page, int& pages) const
{
    // On false neither output is written, so the caller must test the result. The check also keeps
    // a zero cell count out of the divisions.
    if (m_stocks.empty() || m_cellCount == 0) return false;
    const std::vector<std::wstring>* cycles = MultiCycleView() ? CycleList() : nullptr;
    const int total = MultiCycleView() ? (cycles ? static_cast<int>(cycles->size()) : 0) : static_cast<int>(m_stocks.size());
    // Rounded up: 10 stocks in 4 cells give (10 - 1 + 4) / 4 = 3 pages. The page number counts
    // from zero, so first index 8 is page 2.
    pages = (total - 1 + m_cellCount) / m_cellCount;
    page = m_firstIndex / m_cellCount;
    return true;
}

int CWMultiStockCombo::GetPageCellCount() const
{
    // Zero tells the caller that this is not a multi-cycle view.
    if (!MultiCycleView()) return 0;
    const std::vector<std::wstring>* cycles = CycleList();
    const int listed = cycles ? static_cast<int>(cycles->size()) : 0;
    const int left = listed - m_firstIndex;
    // A last page may be partly filled: 9 cycles with first index 8 leave 1 cell in use. A full
    // page, or a first index past the list, gives the whole cell count.
    return left >= 0 && left < m_cellCount ? left : m_cellCount;
}

}  // namespace zrgraph
