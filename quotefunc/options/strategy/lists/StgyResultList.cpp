/*
 * Fills a table of option strategies, generated or loaded from the custom store, and filters,
 * sorts and paints it. allStrategies holds the full set and shownStrategies copies of the records
 * that pass the filter; row numbers refer to the copies. A refill loads or generates first, then
 * calls ApplyFilter and then Sort, because filtering rebuilds the shown rows in their unsorted
 * order. Row heights follow the leg counts, so they are set again whenever rows are replaced or
 * reordered. OnQuote refreshes the computed figures in both sets but leaves the choice and order
 * of rows alone.
 */
#include "options/strategy/lists/StgyResultList.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <map>
#include <set>

#include "controls/VKUIFunctions.h"
#include "options/strategy/analysis/StrategyAnalysis.h"
#include "options/strategy/common/InstrumentFunctions.h"
#include "options/strategy/common/StgyTheme.h"
#include "options/strategy/engine/PriceFormat.h"
#include "options/strategy/engine/StrategyGeneration.h"
#include "options/strategy/legs/CustomStrategyStore.h"
#include "options/strategy/legs/OptOrderList.h"
#include "options/strategy/legs/OrderLeg.h"
#include "platform/gdiplus.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/TextFormat.h"
#include "shell/QuoteTheme.h"

namespace zrfunc::stgy {

namespace {

constexpr UINT ResultCellText = DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX;

struct ResultColumn {
    const wchar_t* title;
    int width;
};
// The index here is the column number used by sorting, the header and both drawing methods, so a
// new or moved entry shifts all of their cases. Widths are before ScaleX.
constexpr ResultColumn ResultColumns[CStgyResultList::ColumnCount] = {
    { L"序号", 45 },       { L"策略名称", 90 }, { L"合约", 170 },   { L"买卖", 60 },   { L"数量", 60 },  { L"最新价", 75 },
    { L"滑点", 70 },       { L"权利金净值", 100 }, { L"成交量", 80 }, { L"持仓量", 80 }, { L"预期收益", 100 },
    { L"隐含波动率", 120 }, { L"delta", 70 },   { L"gamma", 90 },  { L"rho", 90 },    { L"theta", 80 }, { L"vega", 60 },
    { L"预估保证金试算", 200 },
};

// These columns show one value per leg, stacked in bands; the others show a single value for the
// whole strategy.
bool ResultIsLegColumn(int column) { return (column >= 2 && column <= 5) || column == 8 || column == 9 || (column >= 11 && column <= 16); }

// The list of each owner window, for the header callback, which is told the owner only.
std::map<CWnd*, CStgyResultList*>& ResultListsByOwner()
{
    // Create adds the entries and the destructor removes them. An owner has room for one list, so
    // a later Create under the same owner takes the place of the earlier entry.
    static std::map<CWnd*, CStgyResultList*> lists;
    return lists;
}

// Values within 1e-7 of zero count as flat, so a rounding remainder does not pick up a rise or
// fall colour.
COLORREF ResultSignColour(double value)
{
    if (value > 1e-7) return QuoteTheme.priceRise;
    if (value < -1e-7) return QuoteTheme.priceFall;
    return QuoteTheme.priceFlat;
}

void ResultText(HDC dc, const std::wstring& text, RECT rect, COLORREF colour)
{
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, colour);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, ResultCellText);
}

bool ResultSameKey(const ContractKey& a, const Veko::STKPTR& b) { return SameInstrument(a, ContractKey(b.MarketID, b.VKCode)); }

}  // namespace

CStgyResultList::CStgyResultList()
{
    _tagOptStgyFilterInfo settings;
    settings.Load();
    SetFilter(settings);
}

// Goes by the stored pointer and not by owner, so every entry of this list goes, even if Create
// ran under more than one owner. One left behind would hand the header callback a dangling
// pointer.
CStgyResultList::~CStgyResultList()
{
    for (auto it = ResultListsByOwner().begin(); it != ResultListsByOwner().end();)
        it = it->second == this ? ResultListsByOwner().erase(it) : std::next(it);
}

// A null filter stands for no filtering, which is the case when both switches are off. This only
// stores a copy of the settings; the shown rows follow at the next ApplyFilter.
void CStgyResultList::SetFilter(const _tagOptStgyFilterInfo& settings)
{
    if (settings.volumeFilterOn || settings.openInterestFilterOn) {
        filter = std::make_unique<_tagOptStgyFilterInfo>(settings);
    } else {
        filter.reset();
    }
}

void CStgyResultList::Create(CWnd* parent, int left, int top, int right, int bottom)
{
    const RECT rect { left, top, right, bottom };
    if (!view.Create(rect, parent, ControlId, WS_CHILD)) VKUI_MsgBox(nullptr, L"CREATE FAILE", L"", 0, MB_OK);
    view.owner = parent;
    view.controlId = static_cast<int>(ControlId);
    // Registered before HeaderDrawProc is set, so the callback can find its list from its first
    // call.
    ResultListsByOwner()[parent] = this;
    if (!view.painter) return;
    view.painter->CreateFonts();
    view.userData = this;
    view.ShowWindow(SW_SHOW);
    view.DrawItemProc = &DrawStrategyCell;
    view.HeaderDrawProc = &DrawStrategyHeader;
    view.scrollUsesMessagePos = true;
    for (const ResultColumn& column : ResultColumns) view.AddColumn(column.title, ScaleX(column.width));
}

// The custom strategies replace whatever Generate put in, and the filter and sort in force are
// applied to them again.
void CStgyResultList::ReloadCustom()
{
    allStrategies.clear();
    shownStrategies.clear();
    allStrategies = LoadCustomStrategies();
    ApplyFilter();
    Sort();
}

void CStgyResultList::Generate(const std::wstring& underlying, const std::wstring& category, const std::wstring& name,
                               const Veko::Utility::VirDate& month, double sigma)
{
    // The view is emptied before the records go, so it does not hold a row count for strategies
    // that no longer exist while new ones are being generated.
    if (view.painter) view.painter->rowCount = 0;
    view.UpdateScrollBars();
    view.Redraw();
    allStrategies.clear();
    shownStrategies.clear();
    GenerateStrategyRecords(category, name, underlying, month, allStrategies);
    // The summaries have to come before ApplyFilter, which copies the records: computed
    // afterwards, they would be missing from the shown rows that Sort compares and DrawCell
    // prints.
    for (StrategyRecord& record : allStrategies) ComputeStrategySummary(record, sigma);
    ApplyFilter();
    Sort();
    // Selected after sorting, so it is the top row as the user sees it.
    if (!shownStrategies.empty() && view.painter) view.painter->selectedRow = 0;
}

// The row counts in the shown order, after filter and sort. A record with an empty GroupID is left
// alone, and so is a row outside the list. After a deletion the whole list is read from the store
// again.
void CStgyResultList::DeleteCustom(int row)
{
    if (row < 0 || row >= static_cast<int>(shownStrategies.size())) return;
    const std::wstring group = shownStrategies[static_cast<std::size_t>(row)].GroupID;
    if (group.empty()) return;
    DeleteCustomStrategy(group);
    ReloadCustom();
}

// Recomputes only the strategies that have the quoted instrument among their legs. Both sets are
// visited because the shown records are copies: updating one set would leave the other with old
// figures. No repaint is asked for here.
void CStgyResultList::OnQuote(const Veko::STKPTR& key, double sigma)
{
    for (std::vector<StrategyRecord>* records : { &allStrategies, &shownStrategies })
        for (StrategyRecord& record : *records)
            for (int leg = 0; leg < std::min(record.LegCount, MaxStrategyLegs); ++leg)
                if (ResultSameKey(record.Legs[leg], key)) {
                    ComputeStrategySummary(record, sigma);
                    // One recomputation covers the whole strategy, so further legs with the same
                    // instrument need no second one.
                    break;
                }
}

std::vector<Veko::STKPTR> CStgyResultList::GetDistinctKeys() const
{
    // Orders by market, then by code with case folded, so "ab01" and "AB01" in one market are a
    // single key and the set keeps the spelling inserted first.
    const auto before = [](const Veko::STKPTR& a, const Veko::STKPTR& b) {
        if (a.MarketID != b.MarketID) return a.MarketID < b.MarketID;
        return std::lexicographical_compare(a.VKCode.begin(), a.VKCode.end(), b.VKCode.begin(), b.VKCode.end(),
                                            [](wchar_t x, wchar_t y) { return std::towlower(x) < std::towlower(y); });
    };
    std::set<Veko::STKPTR, decltype(before)> keys(before);
    // Reads the full set, so the instruments of strategies hidden by the filter are included.
    for (const StrategyRecord& record : allStrategies)
        for (int leg = 0; leg < std::min(record.LegCount, MaxStrategyLegs); ++leg) keys.insert(record.Legs[leg].ToStock());
    return { keys.begin(), keys.end() };
}

// Handles columns 6 to 9 and returns false for the others with nothing changed. A click on the
// current sort column steps the state from 0 to 1 (descending), 2 (ascending) and back to 0; a
// click on another column moves the sort there and keeps the state. In state 0 Sort leaves the
// rows as they stand.
bool CStgyResultList::OnHeaderClick()
{
    const int column = view.clickedHeaderColumn;
    if (column < 6 || column > 9) return false;
    if (column == sortColumn) sortState = (sortState + 1) % 3;
    sortColumn = column;
    Sort();
    return true;
}

double CStgyResultList::SortKey(const StrategyRecord& record) const
{
    switch (sortColumn) {
    case 6: return record.Computed[SummarySlippage];
    case 7: return record.Computed[SummaryNetPremium];
    case 10: return record.Computed[SummaryExpectedProfit];
    case 8:
    case 9: {
        // A plain sum over the legs: quote volumes of 300 and 120 give 420, and the record's own
        // Volume for each leg plays no part.
        double sum = 0;
        for (int leg = 0; leg < std::min(record.LegCount, MaxStrategyLegs); ++leg) {
            Veko::DynItemData quote;
            GetQuote(record.Legs[leg], quote);
            // The futures' open interest rides in the block's amount.
            sum += sortColumn == 8 ? quote.Volume : quote.Amount;
        }
        return sum;
    }
    default: return 0;
    }
}

// Sorts pairs of key and old row number, then rebuilds the records in that order. For keys 5, 9
// and 7 the descending result takes old rows 1, 2 and 0.
void CStgyResultList::Sort()
{
    const bool keyed = (sortColumn >= 6 && sortColumn <= 10) || sortColumn == 16;
    if (!keyed || sortState == 0) return;
    // Each key is worked out once here; inside the comparison, columns 8 and 9 would read every
    // leg's quote again each time two rows are compared.
    std::vector<std::pair<double, std::size_t>> keys;
    for (std::size_t i = 0; i < shownStrategies.size(); ++i) keys.emplace_back(SortKey(shownStrategies[i]), i);
    const bool descending = sortState == 1;
    std::sort(keys.begin(), keys.end(), [descending](const auto& a, const auto& b) {
        return descending ? a.first > b.first : a.first < b.first;
    });
    std::vector<StrategyRecord> sorted;
    sorted.reserve(shownStrategies.size());
    for (const auto& [key, index] : keys) sorted.push_back(shownStrategies[index]);
    shownStrategies = std::move(sorted);
    // Heights belong to row positions, so after a reorder a strategy with four legs would
    // otherwise get the height of the record that stood there before.
    SetRowHeights();
    view.Redraw();
}

// Keeps a strategy only if every leg reaches each threshold that is switched on; one thin leg
// drops the whole strategy. A value equal to the minimum passes, and so does a record without
// legs. The result is in the order of allStrategies, so callers that want it sorted call Sort
// next.
void CStgyResultList::ApplyFilter()
{
    shownStrategies.clear();
    for (const StrategyRecord& record : allStrategies) {
        bool kept = true;
        if (filter) {
            for (int leg = 0; leg < std::min(record.LegCount, MaxStrategyLegs) && kept; ++leg) {
                Veko::DynItemData quote;
                GetQuote(record.Legs[leg], quote);
                if (filter->volumeFilterOn && quote.Volume < filter->minVolume) kept = false;
                if (filter->openInterestFilterOn && quote.Amount < filter->minOpenInterest) kept = false;
            }
        }
        if (kept) shownStrategies.push_back(record);
    }
    // The new set may be shorter than the old one, so the view starts again from the top.
    if (view.painter) view.painter->verticalOffset = 0;
    SetRowHeights();
}

void CStgyResultList::SetRowHeights()
{
    std::vector<int> heights;
    // A strategy with three legs gets three times the scaled RowUnit, which DrawCell divides into
    // bands again. A negative count is taken as 0.
    for (const StrategyRecord& record : shownStrategies) heights.push_back(ScaleY(RowUnit) * std::max(record.LegCount, 0));
    if (!view.painter) return;
    // The count is 0 while the heights change, so the repaint in between cannot match old heights
    // with new rows. The real count is set only once the heights are in place, and the scroll bars
    // are then worked out from both.
    view.painter->rowCount = 0;
    view.UpdateScrollBars();
    view.Redraw();
    view.painter->SetItemHeights(heights.data(), static_cast<int>(heights.size()));
    view.painter->rowCount = static_cast<int>(shownStrategies.size());
    view.UpdateScrollBars();
    view.Redraw();
}

void CStgyResultList::DrawStrategyHeader(HDC dc, int column, RECT* rect, const wchar_t* title, UINT format, CWnd* owner)
{
    if (!rect) return;
    const auto found = ResultListsByOwner().find(owner);
    const CStgyResultList* list = found == ResultListsByOwner().end() ? nullptr : found->second;
    // True only for the column being sorted, and only while a sort is in force; an owner without a
    // registered list gets plain headers.
    const bool marked = column >= 6 && column <= 9 && list && list->sortColumn == column && list->sortState != 0;
    std::wstring caption = title ? title : L"";
    if (marked) caption += list->sortState == 1 ? L"↓" : L"↑";
    if (marked) {
        // The sorted column's caption and mark in the module's mark colour.
        RECT cell = *rect;
        // One pixel further left and up, so the frame falls on the edge of the neighbouring cell.
        cell.left -= 1;
        cell.top -= 1;
        if (QuoteTheme.backgroundBrush) ::FillRect(dc, &cell, QuoteTheme.backgroundBrush);
        if (QuoteTheme.separatorBrush) ::FrameRect(dc, &cell, QuoteTheme.separatorBrush);
        platform::AnyGdiObject oldFont {};
        if (QuoteTheme.mediumFont) oldFont = ::SelectObject(dc, QuoteTheme.mediumFont);
        RECT text = *rect;
        text.left += 3;
        text.right -= 3;
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, StgyTheme.StgyMarkColour);
        ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, format);
        if (oldFont.value) ::SelectObject(dc, oldFont);
        return;
    }
    DrawListHeaderCell(dc, *rect, caption.c_str(), format, QuoteTheme.mediumFont, QuoteTheme.backgroundBrush, QuoteTheme.separatorBrush,
                       true);
    // Reached only by headers without a sort mark: the picture shows that the column can be
    // sorted, and the arrow in the caption takes its place once it is.
    if (column >= 6 && column <= 9 && StgyTheme.ImgSortable) {
        Gdiplus::Bitmap* image = StgyTheme.ImgSortable;
        const int width = static_cast<int>(image->GetWidth()), height = static_cast<int>(image->GetHeight());
        Gdiplus::Graphics graphics(dc);
        graphics.DrawImage(image, Gdiplus::Rect(rect->right - width, rect->top + (rect->bottom - rect->top - height) / 2, width, height),
                           0, 0, width, height, Gdiplus::UnitPixel);
    }
}

void CStgyResultList::DrawStrategyCell(HDC dc, int row, int column, RECT* rect, HFONT, CWnd*, void* user, COwerDrawListView*)
{
    if (user && rect) static_cast<const CStgyResultList*>(user)->DrawCell(dc, row, column, *rect);
}

// Leg columns are split into bands with a frame each, filled by DrawLegBand; the other columns get
// one frame and one value. The font chosen here stays selected through both paths and is put back
// at the end.
void CStgyResultList::DrawCell(HDC dc, int row, int column, const RECT& rect) const
{
    if (row < 0 || row >= static_cast<int>(shownStrategies.size()) || column < 0 || column >= ColumnCount) return;
    const StrategyRecord& record = shownStrategies[static_cast<std::size_t>(row)];
    const bool selected = view.painter && view.painter->rowCount > 0 && view.painter->selectedRow == row;
    const HBRUSH ground = selected ? QuoteTheme.selectedRowBrush : QuoteTheme.backgroundBrush;
    RECT cell = rect;
    // The box reaches 3 pixels past the cell on the left and, in the first row, 1 pixel above it.
    // The text keeps the original rectangle, so it stays centred in the cell.
    cell.left -= 3;
    if (row == 0) cell.top -= 1;
    const auto frame = [&](RECT box) {
        if (ground) ::FillRect(dc, &box, ground);
        if (QuoteTheme.separatorBrush) ::FrameRect(dc, &box, QuoteTheme.separatorBrush);
    };
    const HFONT font = column >= 1 && column <= 3 ? QuoteTheme.commonFont : QuoteTheme.numberFont;
    platform::AnyGdiObject oldFont {};
    if (font) oldFont = ::SelectObject(dc, font);
    // Capped before it is used as an index into the record's leg arrays.
    const int legs = std::min(record.LegCount, MaxStrategyLegs);
    if (ResultIsLegColumn(column) && legs > 0) {
        // Whole pixels only: a height of 60 with 3 legs gives bands at 0, 20 and 40. Legs are
        // known to be above 0 here, so the division is defined.
        const int band = (rect.bottom - rect.top) / legs;
        for (int leg = 0; leg < legs; ++leg) {
            RECT box { cell.left, rect.top + leg * band, cell.right, rect.top + (leg + 1) * band };
            if (leg == 0) box.top = cell.top;
            if (row == 0 && leg == legs - 1) box.bottom += 1;
            frame(box);
            RECT text { rect.left, rect.top + leg * band, rect.right, rect.top + (leg + 1) * band };
            DrawLegBand(dc, record, leg, column, text);
        }
    } else {
        frame(cell);
        // The slippage takes its price format from the first leg; a record without legs gets an
        // empty key, and the test in case 6 then leaves the cell blank.
        const ContractKey first = legs > 0 ? record.Legs[0] : ContractKey();
        switch (column) {
        case 0: ResultText(dc, FormatText(L"%d", row + 1), rect, QuoteTheme.text); break;
        case 1: ResultText(dc, record.Name, rect, QuoteTheme.text); break;
        case 6:
            if (legs > 0 && IsKnownKey(first))
                ResultText(dc, FormatText(PriceFormatOf(first).c_str(), record.Computed[SummarySlippage]), rect, QuoteTheme.text);
            break;
        case 7: {
            const double premium = record.Computed[SummaryNetPremium];
            // The plus flag prints a sign on gains as well: 12.5 becomes "+12.50" and -3 becomes
            // "-3.00".
            ResultText(dc, FormatText(L"%+-.02lf", premium), rect, ResultSignColour(premium));
            break;
        }
        case 10: {
            const double expected = record.Computed[SummaryExpectedProfit];
            // Uses its own limits and fixed red and green, not ResultSignColour; a result within
            // 1e-6 of zero takes the normal text colour.
            const COLORREF colour = expected > 1e-6 ? RGB(0xFF, 0, 0) : expected < -1e-6 ? RGB(0, 0x93, 0x01) : QuoteTheme.text;
            ResultText(dc, FormatText(L"%.2lf", expected), rect, colour);
            break;
        }
        case 17: ResultText(dc, L"--", rect, QuoteTheme.text); break;
        default: break;
        }
    }
    if (oldFont.value) ::SelectObject(dc, oldFont);
}

// Paints one leg's value in one band and expects the font and ground to be set by DrawCell. Here
// BS '0' means buy and anything else sell. Quotes and option data are read on each paint.
void CStgyResultList::DrawLegBand(HDC dc, const StrategyRecord& record, int leg, int column, const RECT& band) const
{
    const ContractKey& key = record.Legs[leg];
    const bool buys = record.BS[leg] == '0';
    switch (column) {
    case 2: ResultText(dc, GetItemInfo(key).Name, band, QuoteTheme.text); return;
    case 3: ResultText(dc, buys ? L"买" : L"卖", band, buys ? QuoteTheme.priceRise : QuoteTheme.priceFall); return;
    case 4: ResultText(dc, FormatText(L"%d", record.Volume[leg]), band, QuoteTheme.text); return;
    case 5: {
        const Veko::BaseItemData item = GetItemInfo(key);
        // A rate below 1 cannot scale the price, so a dash stands in for it and the division below
        // is not reached.
        if (item.PriceRate < 1) {
            ResultText(dc, L"--", band, QuoteTheme.text);
            return;
        }
        Veko::DynItemData quote;
        GetQuote(key, quote);
        const double price = static_cast<double>(quote.Now) / item.PriceRate;
        // A Now of 32500 with a rate of 10000 gives 3.25. When the price is zero or below, the
        // band stays empty.
        if (price <= 1e-7) return;
        const std::int32_t reference = ReferencePriceOf(quote);
        // Compares the unscaled integers, so equality with the reference is exact and needs no
        // tolerance.
        const COLORREF colour = quote.Now > reference ? QuoteTheme.priceRise : quote.Now == reference ? QuoteTheme.text : QuoteTheme.priceFall;
        ResultText(dc, FormatText(PriceFormatOf(key).c_str(), price), band, colour);
        return;
    }
    case 8:
    case 9: {
        Veko::DynItemData quote;
        GetQuote(key, quote);
        if (column == 8) {
            ResultText(dc, quote.Volume < -1e-7 ? std::wstring(L"--") : FormatText(L"%.0lf", quote.Volume), band,
                    QuoteTheme.volumeSpecialCellText);
        } else {
            ResultText(dc, FormatText(L"%.0lf", quote.Amount), band, QuoteTheme.volumeAmountText);
        }
        return;
    }
    case 11: {
        const Veko::OptionInfo info = ReadOptionInfo(key);
        if (!IsValidOptionInfo(info)) return;
        const double volatility = info.ImpliedVolatility();
        // A volatility of practically zero shows as a single dash, while an instrument without
        // valid option data shows nothing.
        ResultText(dc, std::fabs(volatility) < 1e-7 ? std::wstring(L"-") : FormatText(L"%.4lf", volatility), band, QuoteTheme.text);
        return;
    }
    default: break;
    }
    if (column >= 12 && column <= 16) {
        double greeks[5];
        GetGreeks(key, greeks);
        // Columns 12 to 16 map to entries 0 to 4, so the order of the array must match the titles.
        // The value is for the whole leg: 0.5 with a Volume of 2 gives 1.0000 when bought and
        // -1.0000 when sold.
        double value = greeks[column - 12] * record.Volume[leg];
        if (!buys) value = -value;
        ResultText(dc, FormatText(L"%.4f", value), band, ResultSignColour(value));
    }
}

}  // namespace zrfunc::stgy
