// The report's model: the three boxes, the matrix of a variety's months, the quotes of the
// shown rows and columns with their change marks, the pushes, the tick, the cells and the legs.
#include "options/spread/DlgCalendarSpreadReport.h"

#include <algorithm>

#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/DataKey.h"
#include "sdk/quote/STKPTR.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"

namespace zrfunc {
namespace {

// Looked up anew on each call and may come back empty, so the callers in this file test the handle
// before they read a quote.
Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> SpreadQuotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

// The result can be null for a contract without futures data; BuildMatrix tests for that before it
// keeps a row.
Json::Value SpreadFuturesRecordOf(Veko::Interface::BaseQuoteDataSvcI& quotes, const Veko::STKPTR& stock)
{
    Veko::DataKey key;
    key.Stock = stock;
    key.DataType = L"FuturesBaseData";
    return quotes.GetExtData(key, true);
}

// The order is part of the logic: OnKindChanged stores the box index straight into priceKind, and
// FillKindBox pairs entry 0 with SpreadKindLatest. Moving a name here would show one price under
// another's label.
constexpr const wchar_t* SpreadKindNames[] = { L"最新价差", L"买入价差", L"卖出价差" };

}  // namespace

// marketIds and the box are filled in step, so a box index is also an index into marketIds. A
// market the service doesn't know is left out of both, which keeps the two aligned.
void CDlgCalendarSpreadReport::FillMarketBox()
{
    if (marketBox.GetSafeHwnd()) marketBox.ResetContent();
    marketIds.clear();
    const auto quotes = SpreadQuotes();
    if (!quotes) return;
    for (const int id : SpreadMarketIds(DefaultSpreadMarkets)) {
        const auto market = quotes->GetMarketData(id);
        if (!market) continue;
        marketIds.push_back(id);
        if (marketBox.GetSafeHwnd()) marketBox.AddString(market->Name.c_str());
    }
    if (marketBox.GetSafeHwnd()) marketBox.SetCurSel(0);
}

// Sorts the market's futures into groups by the code in field 2004, with one box entry per group,
// then rebuilds the matrix for the group selected.
void CDlgCalendarSpreadReport::FillVarietyBox()
{
    const auto quotes = SpreadQuotes();
    if (!quotes || marketIds.empty()) return;
    const int selected = marketBox.GetSafeHwnd() ? marketBox.GetCurSel() : -1;
    // No selection (-1), no window or an index past the end falls back to the first market; the
    // empty check above makes index 0 valid.
    const int market = marketIds[selected >= 0 && selected < static_cast<int>(marketIds.size()) ? selected : 0];
    if (varietyBox.GetSafeHwnd()) varietyBox.ResetContent();
    varieties.clear();
    if (const auto stocks = quotes->GetMarketStocks(market)) {
        for (const Veko::STKPTR& stock : *stocks) {
            const Json::Value futures = SpreadFuturesRecordOf(*quotes, stock);
            if (!IsSpreadFuture(futures)) continue;
            const std::wstring code = futures[L"2004"].asString();
            // Groups stay in the order first met. Stocks with codes A, B, A give two groups, A
            // with two contracts and B with one, and two box entries.
            const auto group = std::find_if(varieties.begin(), varieties.end(), [&](const VarietyGroup& g) { return g.code == code; });
            if (group != varieties.end()) {
                group->contracts.push_back(stock);
                continue;
            }
            varieties.push_back({ code, { stock } });
            const auto item = quotes->GetItemData(stock);
            const std::wstring text = VarietyEntryText(code, item ? item->Name : std::wstring());
            if (varietyBox.GetSafeHwnd()) varietyBox.AddString(text.c_str());
        }
    }
    if (!varieties.empty() && varietyBox.GetSafeHwnd()) varietyBox.SetCurSel(0);
    // Runs even when no variety was found: the box then has no selection, and BuildMatrix leaves
    // an empty matrix in place of the former market's rows.
    BuildMatrix();
}

void CDlgCalendarSpreadReport::FillKindBox()
{
    if (kindBox.GetSafeHwnd()) {
        kindBox.ResetContent();
        for (const wchar_t* name : SpreadKindNames) kindBox.AddString(name);
        kindBox.SetCurSel(0);
    }
    // Set outside the window test, so the kind returns to the latest price even when there is no
    // box to show it.
    priceKind = SpreadKindLatest;
}

// Rebuilds everything that depends on the selected variety: rows, change marks, main contract,
// grid size and subscriptions. With no valid selection it ends with no rows and a grid of size 0.
void CDlgCalendarSpreadReport::BuildMatrix()
{
    const auto subscriber = GetSubscriber();
    if (subscriber) subscriber->ClearStocks();
    rows.clear();
    // Without this, a contract that returns with a later selection would be compared with a quote
    // marked before the rebuild.
    m_marked.clear();
    mainIndex = -1;
    const int selected = varietyBox.GetSafeHwnd() ? varietyBox.GetCurSel() : -1;
    const auto quotes = SpreadQuotes();
    if (quotes && selected >= 0 && selected < static_cast<int>(varieties.size())) {
        for (const Veko::STKPTR& stock : varieties[static_cast<std::size_t>(selected)].contracts) {
            QuoteItem row;
            QuoteItemInit(row);
            row.key = stock;
            if (const auto item = quotes->GetItemData(stock)) row.item = *item;
            row.flashBits = 0;
            row.display.updateStamp = tick;
            quotes->CopyQuote(stock, &row.quote, sizeof row.quote);
            row.stockBaseData = SpreadFuturesRecordOf(*quotes, stock);
            // A contract without its futures record gets no row, so rows can be shorter than the
            // group; take counts from rows, not from contracts.
            if (row.stockBaseData.isNull()) continue;
            InsertByMonthOrder(rows, std::move(row));
        }
        // Found after the loop because each insertion by month can shift the rows behind it, and
        // with them an index taken earlier.
        mainIndex = MainContractIndex(rows);
    }
    if (grid.GetSafeHwnd()) {
        const int n = static_cast<int>(rows.size());
        // Both axes list the same contracts, plus one heading line: 12 contracts give 13 rows and
        // 13 columns, none gives 0 and no fixed lines.
        grid.SetRows(n > 0 ? n + 1 : 0, 1);
        grid.SetCols(n > 0 ? n + 1 : 0, 1);
        grid.SetFixedRows(n > 0 ? 1 : 0);
        grid.SetFixedCols(n > 0 ? 1 : 0);
        grid.SetBeginRow(n > 0 ? 1 : 0);
        grid.SetBeginCol(n > 0 ? 1 : 0);
        grid.GetScrollBarParam(1);
        grid.GetScrollBarParam(0);
    }
    RefreshVisibleQuotes();
}

// Visits the contracts behind the shown rows, then those behind the shown columns. One shown on
// both axes is visited twice, so visit must bear repetition.
template <class Visit>
void CDlgCalendarSpreadReport::ForShownRows(Visit visit)
{
    const int count = static_cast<int>(rows.size());
    // Grid positions count the heading, rows does not: a first shown row of 4 with 1 fixed row is
    // rows[3]. The bounds test below drops positions outside the matrix.
    const int firsts[] = { grid.GetBeginRow() - grid.GetFixedRows(), grid.GetBeginCol() - grid.GetFixedCols() };
    const int shown[] = { grid.GetShowRows(), grid.GetShowCols() };
    for (int pass = 0; pass < 2; ++pass)
        for (int j = 0; j < shown[pass]; ++j) {
            const int index = firsts[pass] + j;
            if (index >= 0 && index < count) visit(rows[static_cast<std::size_t>(index)]);
        }
}

void CDlgCalendarSpreadReport::MarkRow(QuoteItem& row, const Veko::DynItemData& fresh)
{
    const auto seen = m_marked.find(row.key);
    // The comparison uses the last marked quote because SpreadCell, CopyRowQuote and CopyAllQuotes
    // overwrite row.quote without marking. If 3500 was marked and painting has already copied
    // 3505, row.quote would show no change, while m_marked still does. New marks are added to
    // those pending.
    row.flashBits |= SpreadChangeMarks(seen != m_marked.end() ? seen->second : row.quote, fresh);
    m_marked[row.key] = fresh;
    row.quote = fresh;
    // Restarts the age that OnSpreadTick and IsFlashing measure, also when the fresh quote brought
    // no new mark.
    row.display.updateStamp = tick;
}

void CDlgCalendarSpreadReport::RefreshVisibleQuotes()
{
    if (!grid.GetSafeHwnd()) return;
    if (const auto subscriber = GetSubscriber()) {
        subscriber->ClearStocks();
        // Registers every row, not just the shown ones, so scrolling brings up contracts that are
        // already on the list. The quotes below are read for shown rows alone.
        for (const QuoteItem& row : rows) subscriber->AddStock(row.key);
    }
    if (const auto subscriptions = Veko::Kernel::GetNamedService<Veko::Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">())
        subscriptions->RefreshSubscriptions(Json::Value());
    if (const auto quotes = SpreadQuotes()) {
        ForShownRows([&](QuoteItem& row) {
            Veko::DynItemData fresh;
            quotes->CopyQuote(row.key, &fresh, sizeof fresh);
            MarkRow(row, fresh);
        });
    }
    grid.Redraw(FALSE);
}

// Leaves m_marked alone, so a change first picked up here can still be marked by a later MarkRow.
void CDlgCalendarSpreadReport::CopyAllQuotes()
{
    const auto quotes = SpreadQuotes();
    if (!quotes) return;
    for (QuoteItem& row : rows) quotes->CopyQuote(row.key, &row.quote, sizeof row.quote);
}

// ---- Pushes ----

void CDlgCalendarSpreadReport::OnQuoteUpdate(const Veko::QuotePush* push, const Json::Value&)
{
    // Passes on the stock alone; ApplyQuoteUpdate takes it back by its id and reads the quote
    // itself, so it uses the values current at that moment.
    if (push) m_posts.Post(GetSafeHwnd(), SpreadQuoteMsg, push->Stock);
}

void CDlgCalendarSpreadReport::OnText(const std::wstring*, const Json::Value&)
{
    const HWND window = GetSafeHwnd();
    if (::IsWindow(window)) ::PostMessageW(window, SpreadQuoteMsg, 0, 0);
}

// Handles one posted push: finds the contract's row, marks it, asks for that row's update and
// repaints the legs bar if the contract is one of the legs.
void CDlgCalendarSpreadReport::ApplyQuoteUpdate(WPARAM id)
{
    Veko::STKPTR key;
    if (const std::wstring text = m_posts.Take(id); !text.empty()) key.FromText(text);
    Veko::DynItemData fresh;
    const auto quotes = SpreadQuotes();
    if (quotes) quotes->CopyQuote(key, &fresh, sizeof fresh);
    if (!grid.GetSafeHwnd() || key.MarketID < 0) return;
    const int count = static_cast<int>(rows.size());
    // The lower limit of 0 guards the cast below: a begin row of 0 with one fixed row would give
    // -1.
    for (int i = std::max(0, grid.GetBeginRow() - grid.GetFixedRows()); i < count; ++i) {
        QuoteItem& row = rows[static_cast<std::size_t>(i)];
        if (!(row.key == key)) continue;
        MarkRow(row, fresh);
        // Sends the index into rows, which is one less than the grid row under a single heading.
        PostMessage(SpreadRowMsg, static_cast<WPARAM>(i), 0);
        for (const SpreadLeg& leg : legs)
            if (leg.stock == key) InvalidateLegsBar();
        return;
    }
}

void CDlgCalendarSpreadReport::OnSpreadTick()
{
    tick = NextFlashTick(tick);
    if (!grid.GetSafeHwnd()) return;
    ForShownRows([&](QuoteItem& row) {
        // A mark whose age equals SpreadFlashTicks is still kept, matching the <= in IsFlashing;
        // change both limits together.
        if (row.flashBits != 0 && FlashTicksSince(tick, static_cast<int>(row.display.updateStamp)) > SpreadFlashTicks)
            row.flashBits = 0;
    });
    grid.Redraw(FALSE);
}

bool CDlgCalendarSpreadReport::IsFlashing(int index)
{
    if (index < 0 || index >= static_cast<int>(rows.size())) return false;
    QuoteItem& row = rows[static_cast<std::size_t>(index)];
    if ((row.flashBits & (SpreadMarkLast | SpreadMarkBid | SpreadMarkAsk)) != 0 &&
        FlashTicksSince(tick, static_cast<int>(row.display.updateStamp)) <= SpreadFlashTicks)
        return true;
    // Asking also cleans up: once no price mark is within its term, all marks of the row are
    // dropped, including other kinds.
    row.flashBits = 0;
    return false;
}

// ---- Cells and legs ----

CDlgCalendarSpreadReport::CellLook CDlgCalendarSpreadReport::SpreadCell(int r, int c)
{
    // Reads both contracts' quotes anew before building the look, so the two sides of a spread are
    // fetched together. Headings, the diagonal and cells outside the matrix skip the reading.
    const int count = static_cast<int>(rows.size());
    if (r >= 1 && c >= 1 && r != c && r <= count && c <= count) {
        if (const auto quotes = SpreadQuotes()) {
            for (const int index : { r - 1, c - 1 }) {
                QuoteItem& row = rows[static_cast<std::size_t>(index)];
                quotes->CopyQuote(row.key, &row.quote, sizeof row.quote);
            }
        }
    }
    return StoredSpreadCell(r, c);
}

CDlgCalendarSpreadReport::CellLook CDlgCalendarSpreadReport::StoredSpreadCell(int r, int c)
{
    CellLook look;
    const QuoteThemeValues& theme = QuoteTheme;
    look.colour = theme.priceFlat;
    const int count = static_cast<int>(rows.size());
    // These cells have no pair to price, so they keep the empty text and flat colour. The test
    // also protects the r - 1 and c - 1 lookups below.
    if (r < 1 || c < 1 || r == c || r > count || c > count) return look;
    const SpreadCellValue value = SpreadCellOf(rows[static_cast<std::size_t>(r - 1)], rows[static_cast<std::size_t>(c - 1)], priceKind);
    look.text = value.text;
    look.second = value.second;
    // An unpriced spread is flat whatever its sign field holds; otherwise +5 takes the rise
    // colour, -5 the fall colour and 0 the flat one.
    look.colour = !value.priced || value.sign == 0 ? theme.priceFlat : value.sign > 0 ? theme.priceRise : theme.priceFall;
    // Either contract's change makes the cell flash. When the row's contract flashes, the column's
    // is not asked, so its marks are not cleaned up by this call.
    look.flash = FlashOnChange && (IsFlashing(r - 1) || IsFlashing(c - 1));
    return look;
}

void CDlgCalendarSpreadReport::CopyRowQuote(int index)
{
    if (index < 0 || index >= static_cast<int>(rows.size())) return;
    if (const auto quotes = SpreadQuotes()) {
        QuoteItem& row = rows[static_cast<std::size_t>(index)];
        quotes->CopyQuote(row.key, &row.quote, sizeof row.quote);
    }
}

void CDlgCalendarSpreadReport::UpdateLegsFromCell()
{
    int r = 0, c = 0;
    if (grid.GetSafeHwnd()) grid.GetActiveCell(r, c);
    // Without a grid window r and c stay 0, so LegsOfCell is asked about cell 0, 0.
    legs = LegsOfCell(r, c, grid.GetFixedRows(), grid.GetFixedCols(), rows);
    InvalidateLegsBar();
}

// ---- The boxes ----

void CDlgCalendarSpreadReport::OnMarketChanged()
{
    // The legs belong to the former market's contracts and must go before the boxes and rows are
    // refilled.
    legs.clear();
    FillVarietyBox();
    FillKindBox();
    grid.Redraw(FALSE);
    InvalidateLegsBar();
    grid.SetFocus();
}

void CDlgCalendarSpreadReport::OnVarietyChanged()
{
    legs.clear();
    BuildMatrix();
    FillKindBox();
    grid.Redraw(FALSE);
    InvalidateLegsBar();
    grid.SetFocus();
}

void CDlgCalendarSpreadReport::OnKindChanged()
{
    // No rebuild is needed: the kind enters when StoredSpreadCell works out a cell, so a repaint
    // shows the new prices.
    priceKind = kindBox.GetCurSel();
    grid.Redraw(FALSE);
    InvalidateLegsBar();
    grid.SetFocus();
}

void CDlgCalendarSpreadReport::InvalidateLegsBar()
{
    if (GetSafeHwnd()) InvalidateRect(&legsRect, FALSE);
}

}  // namespace zrfunc
