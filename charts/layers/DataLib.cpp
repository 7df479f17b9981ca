// The library's items, calculations, series, time axis and value ranges.
#include "charts/layers/DataLib.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <iterator>
#include <tuple>

#include "charts/element/BarSearch.h"
#include "charts/layers/CalcIfWrapper.h"
#include "charts/layers/IndexInfo.h"
#include "charts/layers/StrategyCalcIfWrapper.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/StrategyMgrSvcI.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/quote/MarketData.h"

namespace {

using Veko::Utility::VirDate;

// Sorting, removing duplicates and merging all rest on CompareBarTime, so they agree on which
// times are equal.
bool DataLibTimeLess(const VirDate& a, const VirDate& b) { return CompareBarTime(a, b) < 0; }
bool DataLibTimeEqual(const VirDate& a, const VirDate& b) { return CompareBarTime(a, b) == 0; }

// The times of an ascending run: read in the bars themselves or in a list of times.
struct DataLibBarTimes {
    const Veko::KLineBar* bars;
    const VirDate& operator[](std::size_t i) const { return bars[i].DateTime; }
};
struct DataLibListTimes {
    const VirDate* times;
    const VirDate& operator[](std::size_t i) const { return times[i]; }
};

// Two ascending, duplicate-free runs merged into `out` without duplicates. With `Check`, false
// when the result does not ascend strictly: one of the runs was out of order after all.
template <bool Check, class A, class B>
bool DataLibMergeTimesOf(const A& a, std::size_t na, const B& b, std::size_t nb, std::vector<VirDate>& out)
{
    // The runs are read while out is being filled, so neither of them may live in out.
    out.clear();
    out.reserve(na + nb);
    std::size_t i = 0;
    std::size_t j = 0;
    bool ascending = true;
    const auto put = [&](const VirDate& t) {
        if constexpr (Check) {
            // The output keeps each run's own order, so a step back or a repeat inside a run shows
            // up here as a time that is not later than the one before it. The merge still runs to
            // its end; it is for the caller to throw the result away.
            if (ascending && !out.empty() && CompareBarTime(out.back(), t) >= 0) ascending = false;
        }
        out.push_back(t);
    };
    // A time found in both runs is put once and both positions move on: 9:00, 9:05 merged with
    // 9:05, 9:10 gives three times, not four.
    while (i < na && j < nb) {
        const int order = CompareBarTime(a[i], b[j]);
        if (order < 0) {
            put(a[i++]);
        } else if (order > 0) {
            put(b[j++]);
        } else {
            put(a[i++]);
            ++j;
        }
    }
    for (; i < na; ++i) put(a[i]);
    for (; j < nb; ++j) put(b[j]);
    return ascending;
}

// Does without the order check, because the runs passed here come from earlier merges or from
// DataLibSortedTimes.
void DataLibMergeTimes(const std::vector<VirDate>& a, const std::vector<VirDate>& b, std::vector<VirDate>& out)
{
    DataLibMergeTimesOf<false>(DataLibListTimes { a.data() }, a.size(), DataLibListTimes { b.data() }, b.size(), out);
}

// One series' times for the merge: its own bars, or a sorted duplicate-free list of them.
struct DataLibTimeSource {
    const Veko::KLineBar* bars { nullptr };
    // The raw number of bars, kept apart from count, which is the number of times offered. Five
    // bars with one repeated time become a list with count 4 while barCount stays 5.
    int barCount { 0 };
    const VirDate* list { nullptr };
    std::size_t count { 0 };
};

// Merges two sources; false when one of them turned out to be out of order.
bool DataLibMergeSources(const DataLibTimeSource& a, const DataLibTimeSource& b, std::vector<VirDate>& out)
{
    // A source with bars set is read from its bars, otherwise from its list, so whoever fills the
    // list must also clear bars.
    if (a.bars && b.bars)
        return DataLibMergeTimesOf<true>(DataLibBarTimes { a.bars }, a.count, DataLibBarTimes { b.bars }, b.count, out);
    if (a.bars)
        return DataLibMergeTimesOf<true>(DataLibBarTimes { a.bars }, a.count, DataLibListTimes { b.list }, b.count, out);
    if (b.bars)
        return DataLibMergeTimesOf<true>(DataLibListTimes { a.list }, a.count, DataLibBarTimes { b.bars }, b.count, out);
    return DataLibMergeTimesOf<true>(DataLibListTimes { a.list }, a.count, DataLibListTimes { b.list }, b.count, out);
}

// The bars' times ascending without duplicates into `times` (its room is reused); a series out
// of order is sorted first.
void DataLibSortedTimes(const Veko::KLineBar* bars, int count, std::vector<VirDate>& times)
{
    times.clear();
    // The count must not be negative, since the cast would turn it into a huge size.
    times.reserve(static_cast<std::size_t>(count));
    bool ordered = true;
    for (int i = 0; i < count; ++i) {
        // Equal neighbours count as unordered too, so a series with a repeated time goes through
        // the sort and the duplicate removal below.
        if (ordered && !times.empty() && !DataLibTimeLess(times.back(), bars[i].DateTime)) ordered = false;
        times.push_back(bars[i].DateTime);
    }
    if (ordered) return;
    std::sort(times.begin(), times.end(), DataLibTimeLess);
    times.erase(std::unique(times.begin(), times.end(), DataLibTimeEqual), times.end());
}

// The first `count` runs merged pairwise, level by level (every time is copied about
// log2(count) times), into `out`. The buffers trade places instead of being made anew, so a
// library that rebuilds its axis reuses their room.
void DataLibMergeRuns(std::vector<std::vector<VirDate>>& runs, std::size_t count, std::vector<VirDate>& scratch,
                      std::vector<VirDate>& out)
{
    // No runs at all still has to empty out, which may hold an earlier axis.
    if (count == 0) {
        out.clear();
        return;
    }
    // Results are written to the front of the list, and written never passes i, so a slot is
    // reused only after its run has been merged. Five runs become three, then two, then one; an
    // odd last run moves forward unmerged.
    while (count > 1) {
        std::size_t written = 0;
        for (std::size_t i = 0; i + 1 < count; i += 2) {
            DataLibMergeTimes(runs[i], runs[i + 1], scratch);
            runs[written++].swap(scratch);
        }
        if (count % 2) runs[written++].swap(runs[count - 1]);
        count = written;
    }
    out.swap(runs[0]);
}

// A value that can enter a range: a finite number.
bool DataLibValue(const _outputdata* record, int series, int index, double& value)
{
    const CalcParam* v = GetOutputValue(record, series, index);
    if (!CalcParamIsNumber(*v)) return false;
    // Written even when the number turns out to be infinite or NaN, so callers use it only after a
    // true result.
    value = CalcParamToDouble(*v);
    return std::isfinite(value);
}

// With min starting at DBL_MAX and max at -DBL_MAX, the first value sets both.
void DataLibWiden(double value, double& min, double& max)
{
    min = std::min(min, value);
    max = std::max(max, value);
}

// What the value at `index` of a line of drawing kind `kind` adds to the range; false for none.
bool DataLibContribute(const _outputdata* record, int kind, int index, double& min, double& max)
{
    // A negative index stands for an axis position at which the item has no bar.
    if (index < 0) return false;
    double main = 0;
    double a = 0;
    double b = 0;
    double c = 0;
    switch (kind) {
    case 3:
    case 6:
    case 7:
        if (!DataLibValue(record, 0, index, main)) return false;
        DataLibWiden(main, min, max);
        // These kinds take in zero as well: a value of 5 gives a range of 0 to 5, and -3 gives -3
        // to 0.
        DataLibWiden(0, min, max);
        return true;
    case 12:
    case 17:
        // All four series must be finite, or the bar adds nothing. Series 0 then raises the
        // maximum and series 2 lowers the minimum; the other two are only checked.
        if (!DataLibValue(record, 0, index, main) || !DataLibValue(record, 1, index, a) ||
            !DataLibValue(record, 2, index, b) || !DataLibValue(record, 3, index, c))
            return false;
        max = std::max(max, main);
        min = std::min(min, b);
        return true;
    case 22: {
        // Series 0 has to be present but does not enter the range. Series 1 and 2 widen it
        // independently, and one of them is enough.
        if (!DataLibValue(record, 0, index, main)) return false;
        bool any = false;
        if (DataLibValue(record, 1, index, a)) {
            DataLibWiden(a, min, max);
            any = true;
        }
        if (DataLibValue(record, 2, index, b)) {
            DataLibWiden(b, min, max);
            any = true;
        }
        return any;
    }
    case 25:
        if (!DataLibValue(record, 0, index, main)) return false;
        DataLibWiden(main, min, max);
        // The second series is optional here: without it the main value still counts.
        if (DataLibValue(record, 1, index, a)) DataLibWiden(a, min, max);
        return true;
    case 0:
    case 2:
    case 4:
    case 5:
    case 14:
    case 16:
    case 18:
    case 19:
    case 20:
    case 21:
    case 23:
    case 24:
        if (!DataLibValue(record, 0, index, main)) return false;
        DataLibWiden(main, min, max);
        return true;
    default: return false;
    }
}

// Kinds whose range is their main value alone (with 0 for the stick kinds).
bool DataLibMainValueKind(int kind, bool& withZero)
{
    // Set for any kind, before the switch. The kinds listed here must match the single-value cases
    // of DataLibContribute, because ItemRange reads them through DataLibMainRange but falls back
    // on DataLibContribute when the window holds no value.
    withZero = kind == 3 || kind == 6 || kind == 7;
    switch (kind) {
    case 0: case 2: case 3: case 4: case 5: case 6: case 7: case 14: case 16:
    case 18: case 19: case 20: case 21: case 23: case 24: return true;
    default: return false;
    }
}

// A finite number widens the range.
inline void DataLibTake(const CalcParam& v, double& lo, double& hi, bool& any)
{
    double d;
    // The payload is copied out with memcpy, which assumes nothing about its alignment. Types
    // other than Double and Int leave the range as it was.
    if (v.type == CalcParam::Double) {
        std::memcpy(&d, v.payload, sizeof d);
    } else if (v.type == CalcParam::Int) {
        std::int32_t i;
        std::memcpy(&i, v.payload, sizeof i);
        d = i;
    } else {
        return;
    }
    if (!std::isfinite(d)) return;
    lo = d < lo ? d : lo;
    hi = d > hi ? d : hi;
    any = true;
}

// The range of the main column from `begin` to `end`, cut to the column's `n` values.
void DataLibSpan(const CalcParam* values, long long n, long long begin, long long end, double& min, double& max,
                 bool& any)
{
    // The cut keeps a window that starts before the first value or runs past the last one inside
    // the column; an empty span leaves min and max unchanged.
    begin = std::max<long long>(begin, 0);
    end = std::min(end, n);
    double lo = min;
    double hi = max;
    bool found = false;
    for (long long index = begin; index < end; ++index) DataLibTake(values[index], lo, hi, found);
    min = lo;
    max = hi;
    // The flag is raised but not reset, so a caller can gather several spans into one answer.
    any = any || found;
}

// The main-value range at `indexes` (or, when null, at the consecutive indexes from `from`),
// read straight from the main column.
bool DataLibMainRange(const _outputdata* record, bool withZero, const int* indexes, const int* runEnds, int base,
                      int from, int positions, double& min, double& max)
{
    const CalcParam* values = record->values;
    // A record without a value column counts as empty, so the spans below read nothing.
    const long long n = values ? static_cast<long long>(record->count) : 0;
    bool any = false;
    double lo = min;
    double hi = max;
    if (indexes) {
        // Run by run: positions whose bars follow one another are read as one span, positions
        // without a bar are passed over together.
        for (int k = 0; k < positions;) {
            // runEnds holds positions on the whole axis, and base turns them into positions within
            // the window. With base 100, a run end of 103 and start 40, the first pass reads bars
            // 40 to 42 and goes on at k = 3. A run that reaches past the window is cut at
            // positions.
            const int start = indexes[k];
            const int end = std::min(runEnds[k] - base, positions);
            if (start >= 0) DataLibSpan(values, n, start, static_cast<long long>(start) + (end - k), lo, hi, any);
            k = end;
        }
    } else {
        DataLibSpan(values, n, from, static_cast<long long>(from) + positions, lo, hi, any);
    }
    // Zero joins in only when a value was found; otherwise a line with no values in the window
    // would pull the range to 0.
    if (any && withZero) {
        lo = std::min(lo, 0.0);
        hi = std::max(hi, 0.0);
    }
    min = lo;
    max = hi;
    return any;
}

// Of the drawing kinds, these four honour perTime. The others are read from consecutive bars even
// when the caller asks for matching by time.
bool DataLibPerTimeKind(int kind)
{
    return kind == 0 || kind == 12 || kind == 17 || kind == 25;
}

Veko::Utility::Handle<Veko::Interface::StrategyMgrSvcI> DataLibStrategyManager()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::StrategyMgrSvcI, L"StrategyMgrSvr">();
}

}  // namespace

CDataLib::CDataLib() = default;

CDataLib::~CDataLib()
{
    // The calculations lend the bars; they go first.
    m_calcs.clear();
    m_series.clear();
}

int CDataLib::GetTimeAxis(std::vector<Veko::Utility::VirDate>& out)
{
    out = m_timeAxis;
    return static_cast<int>(m_timeAxis.size());
}

// Returns 0 and leaves bars untouched when the stock has no bars, so callers start from a null
// pointer. The bars still belong to the library and are valid until the stock's series is replaced
// or removed.
int CDataLib::GetSeries(const Veko::STKPTR& stock, const Veko::KLineBar*& bars)
{
    const auto found = m_series.find(stock);
    if (found == m_series.end() || !found->second.bars || found->second.count <= 0) return 0;
    bars = found->second.bars.get();
    return found->second.count;
}

SubStockItemSet CDataLib::GetCurrentItems() const
{
    SubStockItemSet items;
    for (const auto& [key, calcs] : m_calcs)
        for (const auto& [item, calc] : calcs) items.push_back(item);
    return items;
}

// The pointers lead to the library's own keys, so they hold only until the items change.
std::vector<const SubStockItem*> CDataLib::GetCurrentItemRefs() const
{
    std::vector<const SubStockItem*> items;
    for (const auto& [key, calcs] : m_calcs)
        for (const auto& [item, calc] : calcs) items.push_back(&item);
    return items;
}

// Looks up the data key first and then the item under it. The library keeps ownership of the
// calculation; null means the item has none.
CCalcIfWrapper* CDataLib::FindCalc(const SubStockItem& item) const
{
    const auto key = m_calcs.find(item.key);
    if (key == m_calcs.end()) return nullptr;
    const auto found = key->second.find(item);
    return found == key->second.end() ? nullptr : found->second.get();
}

// Makes the library hold exactly the requested items: surplus calculations go, missing ones are
// made, and matching ones stay with their results. Series of stocks that no request names any more
// are dropped at the end.
void CDataLib::SetItems(SubStockItemSet& requested)
{
    SubStockItemSet current = GetCurrentItems();
    std::sort(current.begin(), current.end());
    std::vector<Veko::STKPTR> currentStocks;
    // This list is not sorted here, so the set operations on the stocks below rely on m_series
    // being iterated in stock order.
    for (const auto& [stock, series] : m_series) currentStocks.push_back(stock);

    SubStockItemSet wanted = requested;
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    std::vector<Veko::STKPTR> wantedStocks;
    for (const SubStockItem& item : wanted) wantedStocks.push_back(item.key.Stock);
    std::sort(wantedStocks.begin(), wantedStocks.end());
    wantedStocks.erase(std::unique(wantedStocks.begin(), wantedStocks.end()), wantedStocks.end());

    // The set algorithms need sorted input, hence the sorts above. With current items A and B and
    // wanted items B and C, kept is B, removed is A and added is C.
    SubStockItemSet kept;
    std::set_intersection(wanted.begin(), wanted.end(), current.begin(), current.end(), std::back_inserter(kept));
    SubStockItemSet removed;
    std::set_difference(current.begin(), current.end(), kept.begin(), kept.end(), std::back_inserter(removed));
    SubStockItemSet added;
    std::set_difference(wanted.begin(), wanted.end(), kept.begin(), kept.end(), std::back_inserter(added));

    // The items as asked for: a kept item of the same key and name keeps its own result name.
    const SubStockItemSet asked = added;
    UpdateItems(removed, added);
    for (std::size_t i = 0; i < added.size(); ++i) {
        if (added[i].name.empty()) continue;
        // The caller's list may name an item more than once, so the search does not stop at the
        // first match and each copy gets the answer.
        for (SubStockItem& target : requested) {
            if (!(target == asked[i])) continue;
            target.resultName = added[i].resultName;
            target.indexId = added[i].indexId;
        }
    }

    std::vector<Veko::STKPTR> stillWanted;
    std::set_intersection(wantedStocks.begin(), wantedStocks.end(), currentStocks.begin(), currentStocks.end(),
                          std::back_inserter(stillWanted));
    std::vector<Veko::STKPTR> dropped;
    std::set_difference(currentStocks.begin(), currentStocks.end(), stillWanted.begin(), stillWanted.end(),
                        std::back_inserter(dropped));
    // The items of a dropped stock were removed by UpdateItems above, so no calculation still
    // borrows the bars that are freed here.
    if (!dropped.empty()) RemoveSeriesOf(dropped);
}

void CDataLib::UpdateItems(const SubStockItemSet& removed, SubStockItemSet& added)
{
    // Removal comes first; with nothing to add the work ends here.
    if (!removed.empty()) RemoveItems(removed);
    if (added.empty()) return;
    SubStockItemSet made = added;
    AddItems(made);
    // Made in the caller's order: each item answers for the one it was made from.
    for (std::size_t i = 0; i < made.size(); ++i) {
        added[i].indexId = made[i].indexId;
        added[i].resultName = made[i].resultName;
    }
}

void CDataLib::AddItems(SubStockItemSet& items)
{
    // GetValueRange remembers a description field per result name. A change of items may change
    // what a name stands for, so the memory is emptied and filled again on demand.
    m_descriptionKinds.clear();
    for (SubStockItem& item : items) {
        if (item.name.empty()) continue;
        std::unique_ptr<CCalcIfWrapper> calc;
        // The id chooses the calculator: ids below FirstStrategyIndicatorId go to the formula
        // engine, the rest to a strategy.
        if (item.indexId < FirstStrategyIndicatorId) {
            calc = std::make_unique<CCalcIfWrapper>();
            // Has to come before Setup, which creates the feeder and fixes its type by this mode.
            if (m_dataKind == 1) calc->SetTimeSharing(1);
        } else {
            calc = std::make_unique<CStrategyCalcIfWrapper>();
        }
        item.resultName = calc->Setup(item.key, item.name, L"");
        if (const IndexInfoRecord* info = calc->GetIndexInfo(); info && info->id != 0) item.indexId = info->id;
        CalcMap& calcs = m_calcs[item.key];
        // The same request twice keeps the first calculation.
        if (calcs.find(item) != calcs.end()) continue;
        calcs.emplace(item, std::move(calc));
        // Does nothing until the stock has bars. Once it has, the calculations already under this
        // key run again together with the new one.
        CalcKey(true, m_feederA, m_feederB, item.key);
    }
}

void CDataLib::RemoveItems(const SubStockItemSet& items)
{
    m_descriptionKinds.clear();
    for (const SubStockItem& item : items) {
        const auto key = m_calcs.find(item.key);
        if (key == m_calcs.end()) continue;
        key->second.erase(item);
        // A key is dropped with its last item, so loops over m_calcs do not meet keys without
        // calculations.
        if (key->second.empty()) m_calcs.erase(key);
    }
}

void CDataLib::LendSeries(const Veko::STKPTR& stock)
{
    // The instrument's bars changed: its positions on the axis are found again.
    m_axisIndexes.erase(stock);
    const auto series = m_series.find(stock);
    // Without a series the calculations are lent null and a count of 0, which takes the old
    // pointer away from them. Nothing is recalculated here; that is left to the caller.
    const Veko::KLineBar* bars = series == m_series.end() ? nullptr : series->second.bars.get();
    const int count = series == m_series.end() || !bars ? 0 : series->second.count;
    // One stock can stand under several data keys, for example with different cycles, so the whole
    // map is searched.
    for (auto& [key, calcs] : m_calcs) {
        if (key.Stock != stock) continue;
        for (auto& [item, calc] : calcs) calc->SetBars(m_feederA, m_feederB, bars, count);
    }
}

void CDataLib::RemoveSeriesOf(const std::vector<Veko::STKPTR>& stocks)
{
    for (const Veko::STKPTR& stock : stocks) RemoveSeries(stock);
}

// The bars are freed first; LendSeries then finds no series and hands out null, so the
// calculations do not keep a pointer to freed memory. The time axis is left as it is until it is
// next built.
void CDataLib::RemoveSeries(const Veko::STKPTR& stock)
{
    const auto found = m_series.find(stock);
    if (found == m_series.end()) return;
    m_series.erase(found);
    LendSeries(stock);
}

void CDataLib::RecalcAll()
{
    // Formulas may have been edited since.
    m_descriptionKinds.clear();
    for (auto& [key, calcs] : m_calcs) {
        const Veko::KLineBar* bars = nullptr;
        const int count = GetSeries(key.Stock, bars);
        for (auto& [item, calc] : calcs) {
            calc->SetBars(m_feederA, m_feederB, count > 0 ? bars : nullptr, count);
            // False asks the engine to update its earlier result, where AddItems and SetCalcFlag
            // ask for a full run.
            calc->Calculate(false, m_calcFlag);
        }
    }
}

void CDataLib::RefreshCalcParams()
{
    m_descriptionKinds.clear();
    const auto manager = DataLibStrategyManager();
    if (!manager) return;
    for (auto& [key, calcs] : m_calcs) {
        for (auto& [item, calc] : calcs) {
            // Formula calculations have no strategy instance and are passed over.
            if (!calc->IsStrategy()) continue;
            Veko::Strategy::GuiStrategyProxyI* instance = manager->GetInstance(calc->GetName());
            if (!instance) continue;
            // The instance gets its own parameters set again, and its lines are fetched after
            // that.
            instance->SetProxyParam(instance->GetProxyParam());
            calc->FetchLines();
        }
    }
}

// The flag reaches the feeder as its unit conversion and so affects the input itself. The
// calculations are therefore run in full, on the bars they were lent before.
void CDataLib::SetCalcFlag(std::uint8_t flag)
{
    m_calcFlag = flag;
    for (auto& [key, calcs] : m_calcs)
        for (auto& [item, calc] : calcs) calc->Calculate(true, m_calcFlag);
}

// Works on one data key and returns quietly when its stock has no bars or the key has no items. A
// failed calculation does not stop the ones after it.
void CDataLib::CalcKey(bool full, int a, int b, const Veko::DataKey& key)
{
    const Veko::KLineBar* bars = nullptr;
    const int count = GetSeries(key.Stock, bars);
    if (count <= 0 || !bars) return;
    const auto found = m_calcs.find(key);
    if (found == m_calcs.end()) return;
    for (auto& [item, calc] : found->second) {
        // The key goes in before the bars because SetBars passes the stored key on to the feeder.
        calc->SetDataKey(key);
        calc->SetBars(a, b, bars, count);
        calc->Calculate(full, m_calcFlag);
    }
}

void CDataLib::FetchAllLines()
{
    for (auto& [key, calcs] : m_calcs)
        for (auto& [item, calc] : calcs) calc->FetchLines();
}

// An unknown item gives 0 and leaves out and name untouched.
int CDataLib::GetOutput(const SubStockItem& item, _outputdata** out, int line, std::wstring* name)
{
    CCalcIfWrapper* calc = FindCalc(item);
    return calc ? calc->GetOutput(out, line, name) : 0;
}

// Gives -1 when nothing was set for this line.
int CDataLib::GetLineState(const SubStockItem& item, int line) const
{
    const auto found = m_lineStates.find(item.name);
    if (found == m_lineStates.end()) return -1;
    const auto state = found->second.find(line);
    return state == found->second.end() ? -1 : state->second;
}

// States are filed by index name and line, not by data key, so the same index shares them across
// stocks and cycles. RemoveItems leaves them, and an index that is added again finds its old
// states.
void CDataLib::SetLineState(const SubStockItem& item, int line, int value)
{
    m_lineStates[item.name][line] = value;
}

// Builds the axis as the union of the bar times of the loaded series. A filter with a valid market
// limits it to that one stock; a negative market takes them all.
void CDataLib::CollectSeriesTimes(const Veko::STKPTR& filter)
{
    // The first level merges the series pairwise straight from their bars; a pair whose result
    // does not ascend had a series out of order, which is sorted into a list and merged again.
    std::vector<DataLibTimeSource> sources;
    for (const auto& [stock, series] : m_series) {
        if (filter.MarketID >= 0 && !(stock == filter)) continue;
        if (!series.bars || series.count <= 0) continue;
        DataLibTimeSource source;
        source.bars = series.bars.get();
        source.barCount = series.count;
        source.count = static_cast<std::size_t>(series.count);
        sources.push_back(source);
    }
    // Slot k belongs to source k, so both halves of a pair can be sorted without overwriting each
    // other. The list grows but does not shrink, which keeps its buffers for the next build.
    if (m_sortedTimes.size() < sources.size()) m_sortedTimes.resize(sources.size());
    const auto sortedSource = [&](std::size_t k) {
        DataLibTimeSource& source = sources[k];
        std::vector<VirDate>& list = m_sortedTimes[k];
        DataLibSortedTimes(source.bars, source.barCount, list);
        // With bars cleared, DataLibMergeSources reads the sorted list instead.
        source.bars = nullptr;
        source.list = list.data();
        source.count = list.size();
    };
    std::size_t runs = 0;
    for (std::size_t i = 0; i < sources.size(); i += 2) {
        if (m_mergeRuns.size() <= runs) m_mergeRuns.emplace_back();
        // Taken after the growth above, which may move the vectors and would leave an earlier
        // reference dangling.
        std::vector<VirDate>& out = m_mergeRuns[runs++];
        if (i + 1 < sources.size()) {
            if (DataLibMergeSources(sources[i], sources[i + 1], out)) continue;
            // The failed check does not tell which of the two was out of order, so both are
            // sorted. The second merge works on ascending lists and needs no test.
            sortedSource(i);
            sortedSource(i + 1);
            DataLibMergeSources(sources[i], sources[i + 1], out);
        } else {
            // With an odd number of series the last one is merged with an empty source, so it
            // passes through the same order check as the pairs.
            DataLibTimeSource none;
            none.list = nullptr;
            if (DataLibMergeSources(sources[i], none, out)) continue;
            sortedSource(i);
            DataLibMergeSources(sources[i], none, out);
        }
    }
    DataLibMergeRuns(m_mergeRuns, runs, m_mergeScratch, m_timeAxis);
    // The remembered positions belong to the old axis.
    m_axisIndexes.clear();
}

// Builds the axis from the bars whose trading day is the given date, whatever calendar day they
// carry. Without the time service the axis stays empty.
void CDataLib::BuildDayTimeAxis(const Veko::Utility::VirDate& date, bool convert, const Veko::STKPTR& filter,
                                const Veko::BaseMarketData* market)
{
    m_timeAxis.clear();
    m_axisIndexes.clear();
    const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
    if (!time) return;
    // Times are converted only for a single filtered stock whose market data was passed in;
    // otherwise the bars' own times decide the day.
    const bool toMarketZone = convert && filter.MarketID >= 0 && market;
    std::size_t runs = 0;
    try {
        for (const auto& [stock, series] : m_series) {
            if (filter.MarketID >= 0 && !(stock == filter)) continue;
            if (!series.bars || series.count <= 0) continue;
            const int friday = time->GetFridayExtension(stock);
            const bool night = time->CrossesMidnight(stock);
            const int switchMinutes = time->GetMarketEndMinutes(stock);
            std::vector<Veko::KLineBar> onDay;
            for (int i = 0; i < series.count; ++i) {
                const Veko::KLineBar& bar = series.bars[i];
                VirDate t = bar.DateTime;
                if (toMarketZone) t = time->ConvertMarketTime(stock, t, 8, market->TimeZone, false);
                const VirDate day = t.ToTradingDayTime(friday, night, switchMinutes);
                // The converted time serves for this test alone. The bar is stored as it is, so
                // the axis keeps the bars' own times and they can still be found by time later.
                if (day.Year == date.Year && day.Month == date.Month && day.Day == date.Day) onDay.push_back(bar);
            }
            // A series without a bar on that day leaves an empty run, which adds nothing to the
            // merge.
            if (m_mergeRuns.size() <= runs) m_mergeRuns.emplace_back();
            DataLibSortedTimes(onDay.data(), static_cast<int>(onDay.size()), m_mergeRuns[runs++]);
        }
    } catch (...) {
        // A failing time service leaves the days found so far.
    }
    DataLibMergeRuns(m_mergeRuns, runs, m_mergeScratch, m_timeAxis);
    m_axisIndexes.clear();
}

// Gives, for each axis position, the index of the stock's bar at that time or -1. The reference
// holds until the axis is rebuilt or the stock's bars change.
const CDataLib::AxisMatch& CDataLib::AxisIndexes(const Veko::STKPTR& stock, const Veko::KLineBar* bars, int count)
{
    auto found = m_axisIndexes.find(stock);
    // A remembered match is returned without a look at bars or count, so whoever changes a stock's
    // bars must erase its entry, as LendSeries does.
    if (found != m_axisIndexes.end()) return found->second;
    AxisMatch match;
    std::vector<int>& indexes = match.index;
    indexes.assign(m_timeAxis.size(), -1);
    // Axis and bars both ascend: one walk finds every match.
    int j = 0;
    for (std::size_t p = 0; p < m_timeAxis.size() && j < count; ++p) {
        const VirDate& t = m_timeAxis[p];
        while (j < count && DataLibTimeLess(bars[j].DateTime, t)) ++j;
        if (j < count && CompareBarTime(bars[j].DateTime, t) == 0) indexes[p] = j;
    }
    // Where each run ends: bars one after another, or positions without a bar.
    const int size = static_cast<int>(indexes.size());
    // Filled from the back, so each position can take over the end of its neighbour. The indexes
    // 7, 8, -1, -1, 9 give the ends 2, 2, 4, 4, 5: two bars in a row, two positions without a bar,
    // one bar. An end always lies beyond its own position, which keeps the loop in
    // DataLibMainRange moving.
    match.runEnd.assign(indexes.size(), size);
    for (int p = size - 2; p >= 0; --p) {
        const bool together = indexes[p] < 0 ? indexes[p + 1] < 0 : indexes[p + 1] == indexes[p] + 1;
        match.runEnd[p] = together ? match.runEnd[p + 1] : p + 1;
    }
    return m_axisIndexes.emplace(stock, std::move(match)).first->second;
}

bool CDataLib::GetItemRange(const SubStockItem& item, int first, int last, double& min, double& max, bool perTime)
{
    return ItemRange(item, FindCalc(item), first, last, min, max, perTime);
}

// The range covers axis positions from first up to but not including last. True does not promise a
// range: when no line adds a value, min stays at DBL_MAX and max at -DBL_MAX, and the caller has
// to check for that.
bool CDataLib::ItemRange(const SubStockItem& item, CCalcIfWrapper* calc, int first, int last, double& min, double& max,
                         bool perTime)
{
    min = DBL_MAX;
    max = -DBL_MAX;
    const int size = static_cast<int>(m_timeAxis.size());
    if (size == 0 || first > size || last < 0) return false;
    const Veko::KLineBar* bars = nullptr;
    const int barCount = GetSeries(item.key.Stock, bars);
    if (barCount <= 0) return false;
    if (!calc || !calc->IsCalculated()) return false;
    // A window that hangs over either end of the axis is cut to it, so the index arithmetic below
    // stays within the match arrays.
    first = std::max(first, 0);
    last = std::min(last, size);

    // The bar index of an axis position; -1 where the item has no bar at that time.
    const auto barAt = [&](int p) { return p >= 0 && p < size ? FindBarByTime(m_timeAxis[p], bars, barCount) : -1; };
    const int firstBar = barAt(first);
    const int lines = calc->GetLineCount();
    // The bar index of every axis position by time, kept until the axis or the bars change.
    const AxisMatch* match = nullptr;
    const auto matchByTime = [&]() -> const AxisMatch& {
        // Worked out when a line first needs it and then shared by the item's other lines.
        if (!match) match = &AxisIndexes(item.key.Stock, bars, barCount);
        return *match;
    };
    for (int line = 0; line < lines; ++line) {
        _outputdata* record = nullptr;
        if (calc->GetOutput(&record, line, nullptr) <= 0 || !record) continue;
        const int kind = GetOutputKind(record);
        const bool byTime = perTime && DataLibPerTimeKind(kind);
        double lineMin = DBL_MAX;
        double lineMax = -DBL_MAX;
        bool contributed = false;
        bool withZero = false;
        if (DataLibMainValueKind(kind, withZero)) {
            if (byTime) {
                // Both arrays are shifted to the window, but the run ends in them still count from
                // the start of the axis, so first goes along as the base.
                const AxisMatch& byTime = matchByTime();
                contributed = DataLibMainRange(record, withZero, byTime.index.data() + first, byTime.runEnd.data() + first,
                                               first, 0, last - first, lineMin, lineMax);
            } else if (firstBar >= 0) {
                contributed = DataLibMainRange(record, withZero, nullptr, nullptr, first, firstBar, last - first, lineMin,
                                               lineMax);
            }
        } else if (byTime) {
            const int* indexes = matchByTime().index.data() + first;
            for (int k = 0; k < last - first; ++k)
                contributed |= DataLibContribute(record, kind, indexes[k], lineMin, lineMax);
        } else if (firstBar >= 0) {
            // Consecutive from the bar of the window's first time; without one, as the renderer
            // draws nothing, there is no range.
            for (int p = first; p < last; ++p)
                contributed |= DataLibContribute(record, kind, firstBar + (p - first), lineMin, lineMax);
        }
        // For an item with rangeFlag, a line with nothing in the window borrows the nearest value
        // outside it, looking back first and then forward. If the window starts at bar 50 and the
        // last value is at bar 42, the search walks back to 42 and stops.
        if (!contributed && item.rangeFlag) {
            const int n = static_cast<int>(record->count);
            for (int index = barAt(first); index >= 0 && !contributed; --index)
                contributed = DataLibContribute(record, kind, index, lineMin, lineMax);
            for (int index = barAt(last - 1); index >= 0 && index < n && !contributed; ++index)
                contributed = DataLibContribute(record, kind, index, lineMin, lineMax);
        }
        if (!contributed) continue;
        min = std::min(min, lineMin);
        max = std::max(max, lineMax);
    }
    return true;
}

// Joins the ranges of the items: 10 to 12 and 9 to 11 give 9 to 12. Items of kind 3 are left out,
// and those of kind 2 when skipKind2 is set. It returns true even when nothing was found, with min
// above max as the sign.
bool CDataLib::GetValueRange(const SubStockItemSet& items, int first, int last, double& min, double& max, bool skipKind2,
                             bool perTime)
{
    min = DBL_MAX;
    max = -DBL_MAX;
    for (const SubStockItem& item : items) {
        if (item.kind == 3 || (skipKind2 && item.kind == 2)) continue;
        // An item without a calculation has no range: its description need not be asked for.
        CCalcIfWrapper* calc = FindCalc(item);
        if (!calc) continue;
        // Remembered per result name to spare a description lookup for each item on each call.
        // AddItems, RemoveItems, RecalcAll and RefreshCalcParams empty the memory.
        auto known = m_descriptionKinds.find(item.resultName);
        if (known == m_descriptionKinds.end()) {
            // By value: the record is packed, a reference to its field would be misaligned.
            const int place = QueryIndexInfo(item.resultName)->info.place;
            known = m_descriptionKinds.emplace(item.resultName, place).first;
        }
        if (known->second == 4) continue;
        double itemMin = DBL_MAX;
        double itemMax = -DBL_MAX;
        if (!ItemRange(item, calc, first, last, itemMin, itemMax, perTime)) continue;
        min = std::min(min, itemMin);
        max = std::max(max, itemMax);
    }
    return true;
}
