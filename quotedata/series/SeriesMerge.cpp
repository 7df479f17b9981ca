#include "series/SeriesMerge.h"

#include <algorithm>
#include <cmath>

namespace Veko {

namespace {

bool IsZeroVolume(double volume) { return std::fabs(volume) < 1e-12; }

// Two sorted lists into the first; on equal keys one record stays, the newer one when preferNewer.
// The records of `existing` that sort before every arriving one stay where they are, so adding
// a few records at the end of a long list costs no copy of the list.
// `out` is working room, its capacity kept by the caller for the next merge.
template <class Record, class Compare>
void MergeSorted(std::vector<Record>& existing, const std::vector<Record>& arriving, bool preferNewer, Compare compare,
                 std::vector<Record>& out)
{
    if (arriving.empty()) return;
    const auto firstTouched = std::partition_point(existing.begin(), existing.end(), [&](const Record& r) {
        return compare(r, arriving.front()) < 0;
    });
    const std::size_t kept = static_cast<std::size_t>(firstTouched - existing.begin());
    out.clear();
    out.reserve(existing.size() - kept + arriving.size());
    std::size_t i = kept;
    std::size_t j = 0;
    while (i < existing.size() && j < arriving.size()) {
        const int order = compare(existing[i], arriving[j]);
        if (order < 0) {
            out.push_back(existing[i++]);
        } else if (order > 0) {
            out.push_back(arriving[j++]);
        } else {
            out.push_back(preferNewer ? arriving[j] : existing[i]);
            ++i;
            ++j;
        }
    }
    out.insert(out.end(), existing.begin() + static_cast<std::ptrdiff_t>(i), existing.end());
    out.insert(out.end(), arriving.begin() + static_cast<std::ptrdiff_t>(j), arriving.end());
    existing.resize(kept);
    existing.insert(existing.end(), out.begin(), out.end());
}

}  // namespace

void MergeBar(KLineBar& earlier, const KLineBar& later, bool mergesZeroVolume)
{
    earlier.DateTime = later.DateTime;
    bool reset = false;
    if (!mergesZeroVolume) {
        if (IsZeroVolume(later.Volume)) return;
        reset = IsZeroVolume(earlier.Volume);
    }
    if (earlier.Open == 0 || reset) earlier.Open = later.Open;
    if (earlier.High == 0 || reset)
        earlier.High = later.High;
    else if (later.High != 0)
        earlier.High = std::max(earlier.High, later.High);
    if (earlier.Low == 0 || reset)
        earlier.Low = later.Low;
    else if (later.Low != 0)
        earlier.Low = std::min(earlier.Low, later.Low);
    if (later.Close != 0) earlier.Close = later.Close;
    earlier.Volume += later.Volume;
    earlier.TurnOver += later.TurnOver;
    earlier.VolSell += later.VolSell;
    earlier.Amount = later.Amount;
    earlier.Clear = later.Clear;
    earlier.RaiseNum = later.RaiseNum;
    earlier.FallNum = later.FallNum;
}

void MergeBarSeries(std::vector<KLineBar>& existing, const std::vector<KLineBar>& arriving, bool arrivingWins,
                    std::vector<KLineBar>& room)
{
    MergeSorted(existing, arriving, arrivingWins,
                [](const KLineBar& a, const KLineBar& b) { return CompareDateTime(a.DateTime, b.DateTime); }, room);
}

void MergeBarSeries(std::vector<KLineBar>& existing, const std::vector<KLineBar>& arriving, bool arrivingWins)
{
    std::vector<KLineBar> room;
    MergeBarSeries(existing, arriving, arrivingWins, room);
}

void MergeTrendPoints(std::vector<TrendPoint>& points, const std::vector<TrendPoint>& newer, bool preferNewer,
                      std::vector<TrendPoint>& room)
{
    MergeSorted(points, newer, preferNewer,
                [](const TrendPoint& a, const TrendPoint& b) { return CompareDateTime(a.DateTime, b.DateTime); }, room);
}

void MergeTrendPoints(std::vector<TrendPoint>& points, const std::vector<TrendPoint>& newer, bool preferNewer)
{
    std::vector<TrendPoint> room;
    MergeTrendPoints(points, newer, preferNewer, room);
}

void MergeTicks(std::vector<TickRecord>& ticks, const std::vector<TickRecord>& newer, bool preferNewer,
                std::vector<TickRecord>& room)
{
    MergeSorted(ticks, newer, preferNewer, [](const TickRecord& a, const TickRecord& b) {
        return a.Serial < b.Serial ? -1 : (a.Serial > b.Serial ? 1 : 0);
    }, room);
}

void MergeTicks(std::vector<TickRecord>& ticks, const std::vector<TickRecord>& newer, bool preferNewer)
{
    std::vector<TickRecord> room;
    MergeTicks(ticks, newer, preferNewer, room);
}

}  // namespace Veko
