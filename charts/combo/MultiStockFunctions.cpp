// The multi-stock window's Function commands (Do2I), the cycle of its view, the replacement
// of one cell's chart, the active sub-graph of a cell and the history of view types behind
// UndoCW and RedoCW.
#include <algorithm>
#include <cwchar>

#include "charts/buttonbar/DlgButtonBar.h"
#include "charts/combo/MulComboUI.h"
#include "charts/combo/WMultiStockCombo.h"
#include "charts/dialogs/DlgAnyCycle.h"
#include "charts/trendindex/DlgIndexTree.h"
#include "platform/afx/afxwin.h"
#include "platform/winuser.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/json/writer.h"
#include "sdk/quote/Block.h"
#include "sdk/util/JsonGetters.h"

namespace zrgraph {

namespace {

using MultiStockWindowHandle = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;

// UndoView sends both messages to the parent window: the first with the address of an int for the
// answer, the second with the name of the state to return to.
constexpr UINT MultiStockMaxStateAsk = 30112;
constexpr UINT MultiStockRestoreMsg = 30111;
// Far enough back to reach the first page from any page.
constexpr int MultiStockFirstPageStep = -9999999;

// Not each content window takes Function commands, so the result may be null. The pointer is
// borrowed and valid only while a handle keeps the window.
Veko::Interface::Do2I* MultiStockCommandsOf(const MultiStockWindowHandle& window)
{
    return window ? dynamic_cast<Veko::Interface::Do2I*>(window.get()) : nullptr;
}

void MultiStockDoOn(const MultiStockWindowHandle& window, const Json::Value& input)
{
    if (Veko::Interface::Do2I* commands = MultiStockCommandsOf(window)) commands->Do(input);
}

std::wstring MultiStockText(const Json::Value& input, const wchar_t* key)
{
    return JsonGetWString(input, key, L"");
}

// The decimal value of a text; 0 when it is none.
int MultiStockDecimalOf(const std::wstring& text)
{
    wchar_t* end = nullptr;
    // Reading stops at the first character that is no digit, so 15x gives 15, while abc moves end
    // nowhere and gives 0.
    const long value = std::wcstol(text.c_str(), &end, 10);
    if (text.empty() || end == text.c_str() || value > 0x7FFFFFFF || value < -0x7FFFFFFF) return 0;
    return static_cast<int>(value);
}

// One line of JSON text, as the instructions' parameters carry objects.
std::wstring MultiStockCompact(const Json::Value& value)
{
    Json::FastWriter writer;
    // FastWriter ends its text with a line break, which the loop below takes off.
    std::wstring text = writer.write(value);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
    return text;
}

// The members of an object as texts: texts as they are, other values as compact JSON.
TextParams MultiStockTextMap(const Json::Value& input)
{
    TextParams map;
    if (!input.isObject()) return map;
    for (const std::wstring& name : input.getMemberNames()) {
        const Json::Value& member = input[name];
        // A text member goes in without quotes; the number 15 becomes the text 15 and an object
        // becomes its JSON text.
        map[name] = member.isString() ? member.asString() : MultiStockCompact(member);
    }
    return map;
}

void MultiStockExecute(const wchar_t* name, const Veko::Interface::InstructParams& params)
{
    if (const auto instructs = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
        instructs->Execute(name, params, {});
}

// The detail page has no multi-stock form: its history entry comes back as the trend.
std::wstring MultiStockHistoryType(const std::wstring& type)
{
    return type == L"VekoTransactionDetail" ? std::wstring(L"VekoTrend") : type;
}

// The indicator tree's side of the multi-stock window that opened it last: it reads the
// window recorded as the index-tree target at each use, so a window that went answers nothing.
class MultiStockIndexTreeTarget : public IndexTreeTargetI {
public:
    int IndexTreeSubGraph() override
    {
        CWMultiStockCombo* window = GetIndexTreeTarget();
        // Without a target window the answer is 0. With one, GetActiveGraphIdx may still answer -1
        // when the active cell has no K-line chart.
        return window ? window->GetActiveGraphIdx(window->m_activeCell) : 0;
    }
    std::vector<std::pair<WindowHandle, WindowHandle>> IndexTreeWindowPairs() override
    {
        std::vector<std::pair<WindowHandle, WindowHandle>> pairs;
        if (CWMultiStockCombo* window = GetIndexTreeTarget())
            for (const auto& cell : window->m_cells) pairs.emplace_back(cell.chart, cell.info);
        return pairs;
    }
    void SetIndexTreeIndicator(const std::wstring&) override {}
};

MultiStockIndexTreeTarget& MultiStockIndexTree()
{
    // One object serves all the windows. It holds no state of its own and lives until the program
    // ends, so the dialog can keep its address after Do has returned.
    static MultiStockIndexTreeTarget target;
    return target;
}

}  // namespace

// Sorts a command by its Function text. Names handled here act on the view as a whole or on chosen
// cells; a name not listed goes unchanged to the chart and panel of each cell. The return value is
// null on each path, so a cell's answer does not reach the caller.
Json::Value CWMultiStockCombo::Do(const Json::Value& input)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const std::wstring function = MultiStockText(input, L"Function");
    const bool multiCycle = MultiCycleView();
    TextMap none;

    if (function == L"ShowItemInfo") {
        ToggleInfoWindow();
    } else if (function == L"CycleCW") {
        CycleWindow(none);
    } else if (function == L"CycleReport") {
        ShowPage(m_cellCount, true);
    } else if (function == L"UndoCW") {
        UndoView(none);
    } else if (function == L"RedoCW") {
        RedoView(none);
    } else if (function == L"CycleKLineTrend") {
        ToggleKLineTrend();
    } else if (function == L"ChangeViewLayout") {
        ChangeViewLayout(static_cast<std::uint16_t>(JsonGetInt(input, L"ViewNumber", DefaultLayoutCode)));
    } else if (function == L"ChangeView") {
        SwitchViewType({}, MultiStockText(input, L"NewType"));
    } else if (function == L"ToNextPage" || function == L"NextStock") {
        // The cells of a multi-cycle view show one stock in several cycles, so moving on means the
        // next stock. In the other views it means a page of m_cellCount stocks.
        if (multiCycle) StepStock(true);
        else ShowPage(m_cellCount, true);
    } else if (function == L"ToLastPage" || function == L"PrevStock") {
        if (multiCycle) StepStock(false);
        else ShowPage(-m_cellCount, true);
    } else if (function == L"CallBlockMenu") {
        if (m_pButtonBar && m_pButtonBar->GetSafeHwnd() && !m_pButtonBar->GetButtons().empty()) {
            // The menu is to open at the lower left corner of the first button. The corner is
            // turned into screen coordinates before it travels in the message, and since the
            // message is posted, Do returns before the menu opens.
            const RECT& first = m_pButtonBar->GetButtons().front().rect;
            POINT corner { first.left, first.bottom };
            const HWND bar = m_pButtonBar->GetSafeHwnd();
            ::ClientToScreen(bar, &corner);
            ::PostMessageW(bar, ButtonBarShowBlockMenuMsg, static_cast<WPARAM>(corner.x), static_cast<LPARAM>(corner.y));
        }
    } else if (function == L"ToLastPage0") {
        ShowPage(MultiStockFirstPageStep, true);
    } else if (function == L"CallIndexMenu") {
        const std::wstring type = GetType();
        if (type == L"MultiVekoKLine" || type == L"MultiCycle") {
            // The indicator tree asks the window that opened it last for the active sub-graph.
            SetIndexTreeTarget(this);
            GetIndexTreeDialog().Open(&MultiStockIndexTree());
        } else {
            // In views without an indicator tree the command adds an alert instead. The active
            // cell saves its parameters first, so that what it stores is in the data unit before
            // the stock is read from there.
            for (size_t i = 0; i < m_cells.size() && i < m_cellFrames.size(); ++i) {
                if (!m_cellFrames[i] || !m_cellFrames[i]->m_active) continue;
                if (m_cells[i].chart) m_cells[i].chart->DoCommand(L"SaveParam", {});
                if (m_cells[i].info) m_cells[i].info->DoCommand(L"SaveParam", {});
            }
            if (const auto unit = GetPersistentDataUnit(0)) {
                const Json::Value data = unit->GetData();
                const Json::Value active = JsonGetValue(data, L"ActiveStock", Json::Value());
                if (active.isString()) {
                    const Veko::STKPTR stock = Veko::STKPTR::FromText(active.asString().c_str());
                    // A stock text that does not give a usable market adds no alert.
                    if (stock.MarketID >= 0) {
                        Json::Value body(Json::objectValue);
                        body[L"Stock"] = stock.ToJson();
                        MultiStockExecute(L"AddAlert", { { L"Data", MultiStockCompact(body) } });
                    }
                }
            }
        }
    } else if (function == L"ChangeCycle") {
        // A view without K-lines is first turned into the K-line view, with the members of the
        // command as its parameters, so the wanted cycle is carried along.
        if (m_viewType == L"MultiCycle" || m_viewType == L"MultiVekoKLine") ChangeViewCycle(input);
        else SwitchViewType(MultiStockTextMap(input), L"MultiVekoKLine");
    } else if (function == L"ChangeCycle2") {
        // Changes the active cell alone. A trend chart asked for a K-line cycle is replaced by a
        // K-line chart, a K-line chart asked for Trend is replaced by a trend chart, a K-line
        // chart asked for another cycle is merely told, and a trend chart asked for Trend stays as
        // it is.
        if (m_activeCell >= 0 && m_activeCell < static_cast<int>(m_cells.size())) {
            const MultiStockWindowHandle chart = m_cells[static_cast<size_t>(m_activeCell)].chart;
            const std::wstring cycle = MultiStockText(input, L"Cycle");
            const std::wstring kind = chart ? chart->GetType() : std::wstring();
            if (kind == L"TrendChart" && cycle != L"Trend") {
                ReplaceCellChart(m_activeCell, L"KLineChart", { { L"Assigned", L"1" }, { L"Cycle", cycle } });
            } else if (kind == L"KLineChart" && cycle != L"Trend") {
                Json::Value change(Json::objectValue);
                change[L"Function"] = L"ChangeCycle";
                change[L"Assigned"] = L"1";
                change[L"Cycle"] = JsonGetValue(input, L"Cycle", Json::Value());
                MultiStockDoOn(chart, change);
            } else if (kind == L"KLineChart") {
                ReplaceCellChart(m_activeCell, L"TrendChart", {});
            }
        }
    } else if (function == L"ChangeBlock") {
        const std::wstring block = MultiStockText(input, L"BlockID");
        if (GetType() != L"MultiCycle") {
            SetActiveBlock(block);
        } else if (!block.empty()) {
            if (const auto unit = GetPersistentDataUnit(0)) {
                // The active stock is emptied together with the change of block, because the old
                // one need not belong to the new block.
                Json::Value* data = unit->Lock();
                (*data)[L"ActiveBlock"] = block;
                (*data)[L"ActiveStock"] = L"";
                unit->Unlock();
            }
            // The page replaces this window by a report of the block: what the page tells the
            // window meanwhile stays with it.
            m_forwardCommands = false;
            MultiStockExecute(L"ChangeCurCW", { { L"NewType", L"VekoReport" } });
            m_forwardCommands = true;
        }
    } else if (function == L"CirculateKLineCycle") {
        const std::vector<CellWindows> cells = m_cells;
        for (const CellWindows& cell : cells) {
            MultiStockDoOn(cell.chart, input);
            MultiStockDoOn(cell.info, input);
        }
    } else if (function == L"Linkage") {
        Json::Value param = JsonGetValue(input, L"ActivityParam", Json::Value());
        // A parameter that is no object is replaced by an empty one, since the members set below
        // need an object.
        if (!param.isObject()) param = Json::Value(Json::objectValue);
        param[L"Function"] = L"ChangeStock";
        param[L"CallSrc"] = L"Linkage";
        // Function has been overwritten with ChangeStock, so this call goes one level deep and
        // does not come back to the Linkage branch.
        Do(param);
    } else if (function == L"ChangeStock") {
        // A linkage from elsewhere changes the stock only in a multi-cycle view. A grid of
        // different stocks keeps them and takes just the direct ChangeStock commands.
        if (m_pUI && !multiCycle && MultiStockText(input, L"CallSrc") == L"Linkage") return Json::Value();
        const Veko::STKPTR stock = Veko::STKPTR::FromText(MultiStockText(input, L"Stock").c_str());
        if (multiCycle) {
            const std::wstring blockName = MultiStockText(input, L"Block");
            if (!blockName.empty() && blockName != m_activeBlock) {
                if (const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">()) {
                    // The lists and the block name change together and only when the block is
                    // found; otherwise the window goes on stepping through its former block.
                    if (const auto block = quotes->FindBlock(blockName)) {
                        m_stocks = block->GetStocks();
                        m_navStocks = m_stocks;
                        m_activeBlock = blockName;
                    }
                }
            }
            // All the cells of a multi-cycle view show the same stock, so each slot gets the new
            // one.
            std::fill(m_shownStocks.begin(), m_shownStocks.end(), stock);
        }
        const std::vector<CellWindows> cells = m_cells;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (!multiCycle) {
                const bool active = i < m_cellFrames.size() && m_cellFrames[i] && m_cellFrames[i]->m_active;
                // The cell's position on the page becomes one in the whole list: with m_firstIndex
                // 8, cell 2 stands for m_stocks[10]. The replacement in the list makes the new
                // stock keep that place when the page is built again.
                const size_t at = static_cast<size_t>(m_firstIndex) + i;
                if (!active || m_firstIndex < 0 || at >= m_stocks.size()) continue;
                m_stocks[at] = stock;
            }
            m_activeStock = stock;
            WriteActiveStock(stock);
            Json::Value forwarded = input;
            // The command carries the stock as text; the cells get it as a JSON value built from
            // the parsed stock.
            forwarded[L"Stock"] = stock.ToJson();
            MultiStockDoOn(cells[i].chart, forwarded);
            MultiStockDoOn(cells[i].info, forwarded);
            UpdateCellVisibility();
            // In an ordinary view only the active cell takes the stock, so the search ends with
            // it.
            if (!multiCycle) break;
        }
    } else {
        Json::Value forwarded = input;
        if (function == L"ChangeTechIndex") {
            const int graph = GetActiveGraphIdx(m_activeCell);
            // Passed on only when the active cell names a sub-graph above 0. With 0, or with -1
            // for no answer, the command keeps whatever index the sender gave.
            if (graph > 0) forwarded[L"SubGraphIdx"] = graph;
        }
        const std::vector<CellWindows> cells = m_cells;
        for (const CellWindows& cell : cells) {
            MultiStockDoOn(cell.chart, forwarded);
            MultiStockDoOn(cell.info, forwarded);
        }
    }
    return Json::Value();
}

// Sets the K-line cycle of the view and passes it to the cells. The interval comes from the number
// KLineInterval or, if that is 0, from the text Interval, so an Interval of 15 as text gives 15.
// If both give 0, the user is asked, but only for the two cycles of free length.
void CWMultiStockCombo::ChangeViewCycle(const Json::Value& command)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    m_klineCycle = JsonGetWString(command, L"Cycle", L"KLine_Day");
    m_klineInterval = JsonGetInt(command, L"KLineInterval", 0);
    Json::Value forwarded = command.isObject() ? command : Json::Value(Json::objectValue);
    if (m_klineInterval == 0) m_klineInterval = MultiStockDecimalOf(JsonGetWString(command, L"Interval", L""));
    if (m_klineInterval != 0) {
        // The cells read the interval as text, so a command that gave a number gets the text form
        // added.
        forwarded[L"Interval"] = std::to_wstring(m_klineInterval);
    } else if (m_klineCycle == L"KLine_AnyDay" || m_klineCycle == L"KLine_AnyMin") {
        CDlgAnyCycleInput dialog;
        dialog.m_cycle = m_klineCycle;
        // Cancelled: the cycle name stays, the cells are not told.
        if (dialog.DoModal() != IDOK) return;
        forwarded[L"Interval"] = dialog.m_value;
        m_klineInterval = MultiStockDecimalOf(dialog.m_value);
    }
    const bool multiCycle = MultiCycleView();
    const std::vector<CellWindows> cells = m_cells;
    for (size_t i = 0; i < cells.size(); ++i) {
        // A multi-cycle window changes only its active cell, and never the first.
        if (multiCycle && (static_cast<int>(i) != m_activeCell || i == 0)) continue;
        MultiStockDoOn(cells[i].chart, forwarded);
        MultiStockDoOn(cells[i].info, forwarded);
    }
    // Reached only when the change went through. It lets the bar show the new cycle.
    if (m_pButtonBar) m_pButtonBar->RefreshButtons();
}

// Puts a new chart of another type into a cell and gives it the state of the old one: data ids,
// sub-index, position and stock. The parameters are taken by value because they are added to here,
// and the caller's map stays as it was.
void CWMultiStockCombo::ReplaceCellChart(int index, const std::wstring& type, TextParams params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (index < 0 || index >= static_cast<int>(m_cells.size())) return;
    params[L"PersistentDataID"] = GetPersistentDataID(0);
    params[L"TransientDataID"] = GetTransientDataID(0);
    params[L"WndType"] = m_viewType != L"MultiCycle" ? std::wstring(L"MultiStock") : m_viewType;
    if (const auto unit = GetPersistentDataUnit(0)) {
        const std::wstring sub = JsonGetWString(unit->GetData(), L"CurrIndex", L"");
        if (!sub.empty()) params[L"SubIndex"] = sub;
    }
    const MultiStockWindowHandle made = MakeCellWindow(type, params);
    // The new chart is made before the old one is touched, so a failure leaves the cell as it was.
    if (!made) return;
    SendWindowMgr(made);
    CellWindows& cell = m_cells[static_cast<size_t>(index)];
    // The old chart saves and is prepared for its end before the cell lets go of it; afterwards
    // m_cells no longer leads to it.
    if (const MultiStockWindowHandle old = cell.chart) {
        old->DoCommand(L"SaveParam", {});
        old->PreDestroy({});
    }
    cell.chart = made;
    // Charts made by CreateCells get this address there; one made here would otherwise know
    // nothing of m_showInfo.
    made->OnMsg(MultiStockShowInfoAddressMsg, reinterpret_cast<WPARAM>(&m_showInfo), 0);
    SetParent(m_pUI ? m_pUI->m_parent : HWND());
    // The new window has no place yet. It gets its position here and its stock below, and it is
    // shown only after both, so it does not appear empty or in the wrong spot.
    RecalcLayout();
    Json::Value change(Json::objectValue);
    change[L"Function"] = L"ChangeStock";
    change[L"SimpleCaption"] = true;
    change[L"Stock"] = m_activeStock.ToJson();
    change[L"SubscribeNow"] = true;
    MultiStockDoOn(made, change);
    made->Show(true);
    Redraw();
}

// Asks the K-line chart of a cell for its active sub-graph, the main window first and the panel
// second. The answer is -1 for an index out of range, for a cell without a K-line chart, for one
// that takes no commands and for one that returns null.
int CWMultiStockCombo::GetActiveGraphIdx(int index)
{
    if (index < 0 || index >= static_cast<int>(m_cells.size())) return -1;
    const CellWindows& cell = m_cells[static_cast<size_t>(index)];
    MultiStockWindowHandle asked;
    if (cell.chart && cell.chart->GetType() == L"KLineChart") asked = cell.chart;
    else if (cell.info && cell.info->GetType() == L"KLineChart") asked = cell.info;
    Veko::Interface::Do2I* commands = MultiStockCommandsOf(asked);
    if (!commands) return -1;
    Json::Value ask(Json::objectValue);
    ask[L"Function"] = L"GetActiveGraphIdx";
    const Json::Value answer = commands->Do(ask);
    return answer.isNull() ? -1 : JsonGetInt(answer, L"SubGraphIdx", -1);
}

// Adds a view type to the history and drops its earlier entries, except the first. From A, B, C,
// adding B gives A, C, B, while adding A gives A, B, C, A.
void CWMultiStockCombo::PushUndoView(const std::wstring& type)
{
    // The first entry is where the history began and stays.
    if (!m_undoViews.empty())
        m_undoViews.erase(std::remove(m_undoViews.begin() + 1, m_undoViews.end(), type), m_undoViews.end());
    m_undoViews.push_back(type);
}

void CWMultiStockCombo::PushRedoView(const std::wstring& type)
{
    // Unlike the undo history, this one has no fixed first entry: from B, C, adding B gives C, B.
    m_redoViews.erase(std::remove(m_redoViews.begin(), m_redoViews.end(), type), m_redoViews.end());
    m_redoViews.push_back(type);
}

bool CWMultiStockCombo::SwitchViewTypeRecorded(const std::wstring& type, const TextParams& params)
{
    // Recorded before the switch, while m_viewType still names the view being left.
    // SwitchViewTypeBack does the same for the redo history.
    PushUndoView(m_viewType);
    return SwitchViewType(params, type);
}

bool CWMultiStockCombo::SwitchViewTypeBack(const std::wstring& type, const TextParams& params)
{
    PushRedoView(m_viewType);
    return SwitchViewType(params, type);
}

// Goes back one step: out of the maximised state if the window is in it, then to the view before.
// False means there was nothing to go back to; once an entry has been taken the answer is true,
// whatever the switch itself returns.
bool CWMultiStockCombo::UndoView(TextMap&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const HWND parent = m_pUI ? m_pUI->m_parent : HWND();
    if (m_specialMax && parent) {
        // A maximised window is restored first.
        int maximised = 0;
        ::SendMessageW(parent, MultiStockMaxStateAsk, reinterpret_cast<WPARAM>(L"MAX"), reinterpret_cast<LPARAM>(&maximised));
        if (maximised) {
            // Cleared before the message is sent. SendMessage returns only when the parent has
            // dealt with it, so a MaximizeEvent that arrived in between has set the flag by the
            // time it is tested.
            m_restoreStepped = false;
            ::SendMessageW(parent, MultiStockRestoreMsg, reinterpret_cast<WPARAM>(L"Normal"), 0);
            // The restore has gone back already: the page before, or the view before.
            if (m_restoreStepped) return true;
        }
    }
    if (m_undoViews.empty()) return false;
    // Entries of the current view are dropped so that the step leads to another one: with A, B, C
    // in view C, the target is B and A remains. The first entry is spared, so the list cannot
    // become empty before back() is read.
    m_undoViews.erase(std::remove(m_undoViews.begin() + 1, m_undoViews.end(), m_viewType), m_undoViews.end());
    const std::wstring type = MultiStockHistoryType(m_undoViews.back());
    m_undoViews.pop_back();
    // Puts the view being left on the redo history, from which RedoView can fetch it.
    SwitchViewTypeBack(type, {});
    return true;
}

// The mirror of UndoView: takes the latest redo entry and records the view being left for undo, so
// the two commands can go back and forth. It does not touch the maximised state.
bool CWMultiStockCombo::RedoView(TextMap&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_redoViews.empty()) return false;
    const std::wstring type = MultiStockHistoryType(m_redoViews.back());
    m_redoViews.pop_back();
    SwitchViewTypeRecorded(type, {});
    return true;
}

// Views other than these two are left alone. The switch is recorded, so UndoCW returns from it.
void CWMultiStockCombo::ToggleKLineTrend()
{
    if (m_viewType == L"MultiVekoKLine") SwitchViewTypeRecorded(L"MultiVekoTrend", {});
    else if (m_viewType == L"MultiVekoTrend") SwitchViewTypeRecorded(L"MultiVekoKLine", {});
}

}  // namespace zrgraph
