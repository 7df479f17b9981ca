// The multi-stock window's stock list: built from the saved block and stock and the quote data
// service's blocks, paged a page of cells at a time (or through the cycle list in the
// multi-cycle view), and handed to the cells one stock a cell.
#include <cstdlib>
#include <mutex>

#include "charts/buttonbar/DlgButtonBar.h"
#include "charts/combo/MulComboUI.h"
#include "charts/combo/WMultiStockCombo.h"
#include "charts/component/UIPropertyMgr.h"
#include "platform/afx/afxwin.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/Block.h"
#include "sdk/util/JsonGetters.h"

namespace zrgraph {

namespace {

// Stands for the whole market rather than one block; BuildStockList swaps it for the first
// preferred block that holds the active stock, and keeps it when none does.
constexpr const wchar_t* MultiStockAllMarket = L"ALL_Market";

Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> MultiStockQuotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

// The block the options name to start with; empty when none.
std::wstring MultiStockDefaultBlock()
{
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return {};
    const Json::Value quote = JsonGetValue(options->GetOptions(), L"行情配置", Json::Value());
    return JsonGetWString(quote, L"内容窗口.K线/走势/闪电图.默认初始化品种版块", L"");
}

}  // namespace

// Without a UI this is false, so paging then runs over m_stocks and not over the cycle list.
bool CWMultiStockCombo::MultiCycleView() const { return m_pUI && m_pUI->m_multiCycle; }

// Hands the block over through the persistent data: BuildStockList reads ActiveBlock back from
// there, so the name has to be written and the unit unlocked first. Passing false for useSaved
// keeps a saved MultiStocks list from taking the place of the new block's stocks. Without a data
// unit nothing changes.
void CWMultiStockCombo::SetActiveBlock(const std::wstring& name)
{
    const auto unit = GetPersistentDataUnit(0);
    if (!unit) return;
    Json::Value* data = unit->Lock();
    (*data)[L"ActiveBlock"] = name;
    unit->Unlock();
    m_firstIndex = 0;
    BuildStockList(true, false);
    ShowPage(0, true);
}

// Appends to stocks without clearing it, so a caller that wants only the listed ones empties the
// vector first. An object is read by its member values like an array, and members that are not
// strings are skipped.
void CWMultiStockCombo::JsonToStockList(const Json::Value& value, std::vector<Veko::STKPTR>& stocks)
{
    if (!value.isArray() && !value.isObject()) return;
    for (const Json::Value& member : value) {
        if (!member.isString()) continue;
        stocks.push_back(Veko::STKPTR::FromText(member.asString().c_str()));
    }
}

// Settles the block, fills m_stocks and m_navStocks from it or from the saved list, then looks for
// the page that holds the active stock. The cells are sent that page only when notify or useSaved
// is set. An early return leaves the former lists in place.
void CWMultiStockCombo::BuildStockList(bool notify, bool useSaved)
{
    const auto quotes = MultiStockQuotes();
    if (!quotes) return;
    // Held until the function returns, so also while ShowPage at the end sends its commands to the
    // cells.
    const std::lock_guard guard(m_lock);
    const auto unit = GetPersistentDataUnit(0);
    if (!unit) return;
    // A copy: the ActiveStock and ActiveBlock written further down do not show up in it.
    const Json::Value data = unit->GetData();
    std::wstring block = JsonGetWString(data, L"ActiveBlock", L"");
    const std::wstring stockText = JsonGetWString(data, L"ActiveStock", L"");
    // A negative saved page is no page: the list starts at its beginning.
    const int saved = std::max(0, JsonGetInt(data, GetViewPageKey(), 0));
    m_activeStock = Veko::STKPTR::FromText(stockText.c_str());

    const auto nonEmpty = [&](const std::wstring& id) {
        const auto found = quotes->FindBlock(id);
        return found && !found->GetStocks().empty();
    };
    // Only a block that the service knows and that has no stocks gives way here. An id the service
    // does not know stays, and the lists then keep their former stocks unless a saved list is
    // used.
    if (!block.empty() && quotes->FindBlock(block) && !nonEmpty(block)) block.clear();
    if (block.empty()) block = MultiStockDefaultBlock();
    // Reached when neither the saved data nor the options name a block: the first block with
    // stocks is taken, in the order FindBlocks gives.
    if (block.empty()) {
        for (const std::wstring& id : quotes->FindBlocks({})) {
            if (!nonEmpty(id)) continue;
            block = id;
            break;
        }
    }
    if (block.empty()) return;
    if (block == MultiStockAllMarket) {
        for (const std::wstring& id : GetUIPropertyMgr()->settings.preferredBlocks) {
            const auto found = quotes->FindBlock(id);
            if (!found || !found->Contains(m_activeStock)) continue;
            block = id;
            break;
        }
    }
    m_activeBlock = block;

    const Json::Value listed = JsonGetValue(data, L"MultiStocks", Json::Value());
    // A saved list counts as soon as it is not null, so an empty array gives an empty list and
    // does not fall back to the block.
    if (useSaved && !listed.isNull()) {
        m_stocks.clear();
        JsonToStockList(listed, m_stocks);
        m_navStocks = m_stocks;
    } else if (const auto found = quotes->FindBlock(block)) {
        m_stocks = found->GetStocks();
        m_navStocks = m_stocks;
    }

    // So that ShowPage with the start as its step starts exactly there. A rebuild that shows
    // no page (an Active state) keeps the page the cells show.
    const bool shows = notify || useSaved;
    // ShowPage adds its step to m_firstIndex: with 18 left in it, a saved start of 9 would land on
    // 27.
    if (saved > 0 && shows) m_firstIndex = 0;
    const int total = static_cast<int>(m_stocks.size());
    // With no active stock the one at the saved index is taken and stored together with its block.
    // The test against total also covers an empty list, where even index 0 is out of range.
    if (m_activeStock.MarketID < 0 && saved < total) {
        m_activeStock = m_stocks[static_cast<size_t>(saved)];
        Json::Value* written = unit->Lock();
        (*written)[L"ActiveStock"] = m_activeStock.ToText();
        (*written)[L"ActiveBlock"] = block;
        unit->Unlock();
    }
    int start = saved;
    if (m_activeStock.MarketID >= 0) {
        bool matched = false;
        // Looks for the active stock page by page, so start is the first index of its page and not
        // the stock's own. With 4 cells and the stock at index 6, the match comes at page 4, i 2,
        // and start is 4. Of duplicates the first one counts.
        for (int page = 0; page < total && !matched; page += m_cellCount) {
            for (int i = 0; i < m_cellCount && page + i < total; ++i) {
                if (m_stocks[static_cast<size_t>(page + i)] != m_activeStock) continue;
                start = page;
                if (shows) m_firstIndex = 0;
                matched = true;
                break;
            }
        }
        if (!matched) start = saved;
    }
    // In the multi-cycle view m_firstIndex counts cycles, so a start found among the stocks means
    // nothing there and the step is 0.
    if (shows) ShowPage(MultiCycleView() ? 0 : start, true);
}

// Moves the first index by delta, wraps at both ends and sends the resulting page to the cells. A
// delta of 0 sends the current page again, which is how OnPageKeyUp gets the data subscribed after
// the keys have paged without it. In the multi-cycle view the index runs over the cycle list, and
// a missing list counts as empty.
void CWMultiStockCombo::ShowPage(int delta, bool subscribeNow)
{
    const bool cycles = MultiCycleView();
    const std::vector<std::wstring>* cycleList = CycleList();
    const int total = cycles ? (cycleList ? static_cast<int>(cycleList->size()) : 0) : static_cast<int>(m_stocks.size());
    if (total <= m_cellCount) m_firstIndex = 0;
    const int next = m_firstIndex + delta;
    // A step past the start from a later page stops at 0; only from 0 itself does it wrap to the
    // end.
    if (next < 0) {
        if (m_firstIndex != 0) {
            m_atFirstPage = true;
            m_firstIndex = 0;
        } else {
            // Back from the first page: the last page, by the step taken.
            const int step = std::abs(delta);
            m_atLastPage = true;
            m_atFirstPage = false;
            // Rounds the last index down to a multiple of the step: 10 stocks and a step of 4 give
            // 9 / 4 * 4 = 8. The Home key's huge step gives 0 for any list shorter than it, so
            // Home on the first page stays there. The step cannot be 0, since next is negative
            // while the index is 0.
            m_firstIndex = total == 0 ? 0 : (total - 1) / step * step;
        }
    } else if (next < total) {
        m_firstIndex = next;
        // Set for a page that is not full: 10 stocks and 4 cells set it at index 8, and the next
        // step forward wraps to 0. A full last page, such as index 4 of 8, does not set it.
        if (next + m_cellCount > total) m_atLastPage = true;
    } else if (m_atLastPage) {
        m_atLastPage = false;
        m_atFirstPage = true;
        m_firstIndex = 0;
    } else {
        // The step past a full last page only sets the flag and leaves the index; the following
        // one wraps to 0.
        m_atLastPage = true;
    }
    if (m_pButtonBar && m_pButtonBar->GetSafeHwnd()) ::InvalidateRect(m_pButtonBar->GetSafeHwnd(), nullptr, TRUE);

    // Ends with the list, so the last page may hold fewer entries than there are cells: from index
    // 8 of 10 it has two, and ChangeCellStocks empties the remaining cells.
    Json::Value shown(Json::arrayValue);
    for (int i = m_firstIndex; i < m_firstIndex + m_cellCount && i < total; ++i)
        shown.append(cycles ? m_activeStock.ToJson() : m_stocks[static_cast<size_t>(i)].ToJson());
    Json::Value command(Json::objectValue);
    command[L"Function"] = L"ChangeStock";
    command[L"Stocks"] = shown;
    command[L"SubscribeNow"] = subscribeNow;
    ChangeCellStocks(command);
    UpdateCellVisibility();
}

// Rebuilds m_shownStocks in cell order, one entry for each cell that gets a stock, because
// GetSelectedStock looks it up by cell index. A command without a Stocks array leaves it empty and
// the cells untouched.
void CWMultiStockCombo::ChangeCellStocks(const Json::Value& command)
{
    m_shownStocks.clear();
    const Json::Value stocks = JsonGetValue(command, L"Stocks", Json::Value());
    if (!stocks.isArray()) return;
    const size_t count = std::min<size_t>(stocks.size(), m_cells.size());
    const bool cycles = MultiCycleView();
    Json::Value change(Json::objectValue);
    change[L"Function"] = L"ChangeStock";
    change[L"WndType"] = m_viewType == L"MultiCycle" ? L"MultiCycle" : L"MultiStock";
    change[L"SubscribeNow"] = JsonGetBool(command, L"SubscribeNow", true);
    // One command from cell to cell: a key set for one cell stays for those after it.
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const CellWindows& cell = m_cells[i];
        if (i < count) {
            if (cycles) {
                change[L"Stock"] = m_activeStock.ToJson();
                change[L"SimpleCaption"] = true;
                m_shownStocks.push_back(m_activeStock);
            } else {
                const Json::Value& stock = stocks[static_cast<Json::ArrayIndex>(i)];
                change[L"Stock"] = stock;
                Veko::STKPTR key;
                key.FromJson(stock);
                m_shownStocks.push_back(key);
            }
        } else {
            // A null stock is sent to a cell past the end of the page, which would otherwise keep
            // its former one. It gets no entry in m_shownStocks.
            change[L"Stock"] = Json::Value();
            if (cycles) change[L"SimpleCaption"] = true;
        }
        if (cell.chart) {
            if (const auto commands = Veko::Utility::Handle<Veko::Interface::Do2I>::DynamicCast(cell.chart))
                commands->Do(change);
            // The cycle follows the stock change, and each cell takes the one at its own offset
            // from m_firstIndex.
            if (cycles) ChangeCellCycle(m_firstIndex + static_cast<int>(i), cell.chart);
        }
        if (cell.info) {
            if (const auto commands = Veko::Utility::Handle<Veko::Interface::Do2I>::DynamicCast(cell.info))
                commands->Do(change);
        }
    }
}

// Goes through Do like any other stock change and leaves m_firstIndex alone. The stock travels as
// text here, while the cells are sent the ToJson form.
void CWMultiStockCombo::ToFirstStock()
{
    if (m_navStocks.empty()) return;
    Json::Value change(Json::objectValue);
    change[L"Function"] = L"ChangeStock";
    change[L"Stock"] = m_navStocks.front().ToText();
    Do(change);
}

void CWMultiStockCombo::ToLastStock()
{
    if (m_navStocks.empty()) return;
    Json::Value change(Json::objectValue);
    change[L"Function"] = L"ChangeStock";
    change[L"Stock"] = m_navStocks.back().ToText();
    Do(change);
}

// Steps from the active stock through m_navStocks and wraps at both ends: of 5 stocks, forward
// from index 4 gives 0 and back from 0 gives 4. A stock that is not in the list leads to the first
// one in either direction. With duplicates the step starts from the first match.
void CWMultiStockCombo::StepStock(bool forward)
{
    if (m_navStocks.empty()) return;
    const int count = static_cast<int>(m_navStocks.size());
    int found = -1;
    for (int i = 0; i < count; ++i) {
        if (m_navStocks[static_cast<size_t>(i)] != m_activeStock) continue;
        found = i;
        break;
    }
    int next = 0;
    if (found >= 0) {
        if (forward) next = found + 1 < count ? found + 1 : 0;
        else next = found > 0 ? found - 1 : count - 1;
    }
    Json::Value change(Json::objectValue);
    change[L"Function"] = L"ChangeStock";
    change[L"Stock"] = m_navStocks[static_cast<size_t>(next)].ToText();
    Do(change);
}

}  // namespace zrgraph
