// What the dialog shows and which contract it selects: the two combo boxes, the chain load
// with the sort in force, the row at the underlying's price, a contract another window names,
// the sort by a heading, and the page's saved state.
#include "options/tquote/DlgTReport.h"

#include <algorithm>
#include <memory>

#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "shell/ShellServices.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"

namespace zrfunc {
namespace {

constexpr int TQuoteDefaultSortGrid = TQuoteStrikeGrid;
constexpr int TQuoteDefaultSortColumn = 0;
constexpr int TQuoteDefaultAscending = 1;

// Gives -1 when the text is absent; callers use that as their not-found test.
int IndexOf(const std::vector<std::wstring>& texts, const std::wstring& text)
{
    const auto found = std::find(texts.begin(), texts.end(), text);
    return found == texts.end() ? -1 : static_cast<int>(found - texts.begin());
}

}  // namespace

// Both indexes must fit the name lists as loaded now, so LoadMonths has to run first when the
// underlying changes. An index out of range leaves the dialog as it was.
void CDlgTReport::SelectAndLoad(int underlying, int month)
{
    if (underlying < 0 || underlying >= static_cast<int>(underlyingNames.size()) || month < 0 ||
        month >= static_cast<int>(monthNames.size()))
        return;
    underlyingIndex = underlying;
    monthIndex = month;
    LoadChain(underlying, month);
    ResetGridRows();
    // The sort orders the rows that LoadChain has just filled, so it can't come earlier; the
    // nearest strike follows it because sorting changes display positions.
    SetSort(sortGrid, sortAscending, sortColumn);
    UpdateNearestStrike();
    InvalidateHeader();
}

void CDlgTReport::OnUnderlyingChanged()
{
    const int selected = underlyingCombo.GetCurSel();
    if (selected < 0 || selected >= static_cast<int>(underlyingNames.size())) return;
    underlyingIndex = selected;
    // A new underlying starts from the default order: by strike, ascending. SelectAndLoad applies
    // these three fields, so they are set before it.
    sortGrid = TQuoteDefaultSortGrid;
    sortAscending = TQuoteDefaultAscending;
    sortColumn = TQuoteDefaultSortColumn;
    LoadMonths(underlyingNames[static_cast<std::size_t>(selected)]);
    SelectAndLoad(selected, monthIndex);
    // Set before the attempt: if no price is known yet, the flag stays up and OnQuoteMessage tries
    // again with the underlying's next quote.
    pendingPriceRow = true;
    SelectRowAtUnderlyingPrice();
    // The focus moves only when there is a data row below the fixed ones.
    if (callGrid.GetRows() > callGrid.GetFixedRows()) callGrid.SetFocus();
}

void CDlgTReport::OnMonthChanged()
{
    const int selected = monthCombo.GetCurSel();
    if (selected < 0) return;
    monthIndex = selected;
    sortGrid = TQuoteDefaultSortGrid;
    sortAscending = TQuoteDefaultAscending;
    sortColumn = TQuoteDefaultSortColumn;
    SelectAndLoad(underlyingIndex, selected);
    pendingPriceRow = true;
    SelectRowAtUnderlyingPrice();
    if (callGrid.GetRows() > callGrid.GetFixedRows()) callGrid.SetFocus();
}

// Needs a strike exactly equal to the price: with strikes 3500 and 3550, a price of 3512 selects
// nothing and the request stays pending.
void CDlgTReport::SelectRowAtUnderlyingPrice()
{
    if (!pendingPriceRow) return;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return;
    Veko::DynItemData quote;
    quotes->CopyQuote(underlyingItem.key, &quote, sizeof quote);
    // The last price comes first, then LastClear, then LastClose: Now 0 with LastClear 3500 gives
    // 3500.
    const int reference = quote.Now > 0 ? quote.Now : quote.LastClear > 0 ? quote.LastClear : quote.LastClose;
    if (reference <= 0) return;
    // Both are integers in the underlying's price units: equal strikes are equal integers.
    if (!rows.count(reference)) return;
    // The map is keyed by strike, while the grid row depends on the sort, so the position is taken
    // from rowOrder.
    const auto display = std::find(rowOrder.begin(), rowOrder.end(), reference);
    if (display == rowOrder.end()) return;
    SetActiveRow(static_cast<int>(display - rowOrder.begin()) + callGrid.GetFixedRows());
    // Dropped only after a row was found, which keeps later ticks from pulling the selection back.
    pendingPriceRow = false;
    TrackActiveContract(false);
}

// Looks for the key in the loaded chain only, and on a hit scrolls to it and makes it active. On
// false nothing has changed.
bool CDlgTReport::SelectInLadder(const Veko::STKPTR& key)
{
    for (std::size_t i = 0; i < rowOrder.size(); ++i) {
        const OptionTQuoteRow* row = RowAt(static_cast<int>(i));
        if (!row) continue;
        // The flags are tested first, so that the blank key of an absent half can't match.
        const bool call = row->hasCall && row->call.row.key == key;
        const bool put = !call && row->hasPut && row->put.row.key == key;
        if (!call && !put) continue;
        const int gridRow = static_cast<int>(i) + strikeGrid.GetFixedRows();
        if (strikeGrid.GetSafeHwnd()) {
            // One first row goes to all three grids, since the strikes must stay level with their
            // calls and puts.
            const int first = FirstRowShowing(gridRow, strikeGrid.GetBeginRow(), strikeGrid.GetShowRows(),
                                              strikeGrid.GetFixedRows(), strikeGrid.GetRows());
            for (CCustomGrid* grid : { &callGrid, &strikeGrid, &putGrid })
                if (grid->GetSafeHwnd()) grid->SetBeginRow(first);
        }
        activeGrid = put ? TQuotePutGrid : TQuoteCallGrid;
        for (CCustomGrid* grid : { &callGrid, &strikeGrid, &putGrid })
            if (grid->GetSafeHwnd()) grid->SetActiveCell(gridRow, 0);
        RedrawGrids();
        TrackActiveContract(false);
        return true;
    }
    return false;
}

// Tries the ladder as it stands, then the option's own series, then the key as an underlying
// contract. False only for a key without a market: true doesn't promise that the contract was
// found.
bool CDlgTReport::LocateContract(const Veko::STKPTR& key)
{
    if (key.MarketID < 0) return false;
    bool switched = false;
    const bool shown = SelectInLadder(key);
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">();
    if (!shown && options) {
        const std::wstring series = options->GetSeriesKeyOfOption(key);
        const std::size_t bar = series.find(L'|');
        // Exactly one bar is accepted: A|M splits into underlying A and month M, while A|B|M is
        // passed over.
        const bool twoParts = bar != std::wstring::npos && series.find(L'|', bar + 1) == std::wstring::npos;
        const int underlying = twoParts ? IndexOf(underlyingNames, series.substr(0, bar)) : -1;
        if (underlying >= 0) {
            SetUnderlyingSelection(underlying);
            // Loads the new underlying's months before the month is looked up, as monthNames still
            // holds those of the previous one.
            LoadMonths(underlyingNames[static_cast<std::size_t>(underlying)]);
            const int month = IndexOf(monthNames, series.substr(bar + 1));
            if (month >= 0) {
                SetMonthSelection(month);
                SelectAndLoad(underlying, month);
                SelectInLadder(key);
                switched = true;
            }
        }
    }
    // An underlying futures contract brings up its own options month.
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    // Skipped if the series step has already switched the chain, so that it isn't loaded twice.
    const auto item = !switched && quotes ? quotes->GetItemData(key) : nullptr;
    const std::wstring prefix = item ? TextBeforeDigit(item->Name) : std::wstring();
    const int underlying = prefix.empty() ? -1 : IndexOf(underlyingNames, prefix);
    if (underlying >= 0 && options) {
        // The whole name must be a listed month: ab2405 has the prefix ab, and ab2405 is then
        // sought among the months of ab. The index found is also used for the month box and
        // monthNames, so all must keep the same order.
        const int month = IndexOf(options->GetGroupMonths(prefix), item->Name);
        if (month >= 0) {
            SetUnderlyingSelection(underlying);
            LoadMonths(prefix);
            SetMonthSelection(month);
            SelectAndLoad(underlying, month);
            SelectInLadder(key);
        }
    }
    // A contract named outright overrides a pending move to the underlying's price.
    pendingPriceRow = false;
    return true;
}

// Both names are resolved before anything is touched, so an unknown underlying or month leaves the
// current chain in place.
void CDlgTReport::SwitchByNames(const std::wstring& underlying, const std::wstring& month)
{
    const int u = IndexOf(underlyingNames, underlying);
    if (u < 0) return;
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">();
    if (!options) return;
    const int m = IndexOf(options->GetGroupMonths(underlying), month);
    if (m < 0) return;
    SetUnderlyingSelection(u);
    LoadMonths(underlying);
    SetMonthSelection(m);
    SelectAndLoad(u, m);
}

// Records the sort and reorders rowOrder; the rows in the map stay where they are. The strike grid
// sorts at position -1 whatever column is given, and any other grid value is recorded without
// sorting.
void CDlgTReport::SetSort(int grid, int ascending, int column)
{
    sortGrid = grid;
    sortColumn = column;
    sortAscending = ascending;
    if (grid == TQuoteCallGrid || grid == TQuotePutGrid)
        columnLayout.SortPairedRowsAtPosition(column, rows, rowOrder, ascending != 0, grid == TQuoteCallGrid ? 1 : 0);
    else if (grid == TQuoteStrikeGrid)
        columnLayout.SortPairedRowsAtPosition(-1, rows, rowOrder, ascending != 0, 1);
    RedrawGrids();
}

// A second click on the same heading reverses the order, another heading keeps the direction: from
// ascending 1, the same heading gives 0 and a different one stays at 1.
void CDlgTReport::OnHeadingClick(int grid, int column)
{
    const int sortBy = grid == TQuoteStrikeGrid ? -1 : column;
    int ascending = columnLayout.sortAscending;
    if (grid == sortGrid && sortBy == columnLayout.sortPosition) ascending = ascending ? 0 : 1;
    SetSort(grid, ascending, sortBy);
    // The reordering moves the rows, so the nearest strike has to be found again.
    UpdateNearestStrike();
}

void CDlgTReport::OnLocateMessage(WPARAM key, LPARAM params, LRESULT& result)
{
    // The message hands over both heap objects; the two owners free them on every path, so the
    // sender must not touch them afterwards. The parameters are held only to be freed.
    const std::unique_ptr<Veko::STKPTR> stock(reinterpret_cast<Veko::STKPTR*>(key));
    const std::unique_ptr<Json::Value> copy(reinterpret_cast<Json::Value*>(params));
    result = stock && LocateContract(*stock) ? 1 : 0;
}

void CDlgTReport::LoadState()
{
    if (!owner) return;
    if (!stateUnit) stateUnit = owner->GetPersistentDataUnit(0);
    if (!stateUnit) return;
    const Json::Value state = stateUnit->GetData();
    // The sort is read before the contract is located, because LocateContract may load a chain and
    // sort it by these fields.
    sortGrid = JsonGetInt(state, L"OptionSortGrid", TQuoteDefaultSortGrid);
    sortColumn = JsonGetInt(state, L"OptionSortCol", TQuoteDefaultSortColumn);
    sortAscending = JsonGetInt(state, L"OptionSortUp", TQuoteDefaultAscending);
    Veko::STKPTR stock;
    stock.FromText(JsonGetWString(state, L"ActiveStock", L""));
    if (stock.MarketID >= 0) LocateContract(stock);
}

void CDlgTReport::SaveState()
{
    if (!owner) return;
    if (!stateUnit) stateUnit = owner->GetPersistentDataUnit(0);
    if (!stateUnit) return;
    // No path returns between here and Unlock; an early return added in between would leave the
    // unit locked.
    Json::Value* state = stateUnit->Lock();
    // Named members can be written only to an object, so any other stored value is replaced.
    if (!state->isObject()) *state = Json::Value(Json::objectValue);
    // Without an active contract, the stock and block saved earlier are kept.
    if (activeContract.MarketID >= 0) {
        (*state)[L"ActiveStock"] = activeContract.ToText();
        const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
        (*state)[L"ActiveBlock"] = advance ? advance->GetStockBlockName(activeContract, 1) : std::wstring();
    }
    (*state)[L"OptionSortGrid"] = sortGrid;
    (*state)[L"OptionSortCol"] = sortColumn;
    (*state)[L"OptionSortUp"] = sortAscending;
    (*state)[L"GetDefaultStk"] = true;
    stateUnit->Unlock();
}

void CDlgTReport::UpdateState(bool active)
{
    // Goes on only if the subscription switch reports true; otherwise neither tracking nor
    // repainting is needed.
    if (!SwitchQuoteSubscription(*this, active)) return;
    TrackActiveContract(true);
    Invalidate(FALSE);
}

}  // namespace zrfunc
