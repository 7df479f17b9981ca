// The time-sharing line of one stock for the current trading day, one point per trading
// minute. `points` keeps running totals as the quote block carries them; `series`, the
// published copy, holds per-minute amounts. Lock order: pointsLock before seriesLock; GetData,
// GetCount and CopyNewest take only seriesLock, so a series is always read whole.
#pragma once

#include <vector>

#include "agents/DataAgent.h"
#include "sdk/core/RecMutex.h"
#include "sdk/util/ItemData.h"
#include "sdk/quote/SeriesRecords.h"

namespace Veko {

class TrendDataAgent : public virtual DataAgent {
public:
    explicit TrendDataAgent(const DataKey& key) : DataAgent(key) {}

    void GetData(std::vector<std::uint8_t>& out) override;
    int GetCount() override;
    std::size_t CopyNewest(void* buf, std::size_t len, std::size_t recordSize, std::size_t& total) override;
    void Init() override;
    bool LoadHistory() override;
    void OnQuote(const void*) override { Update(false); }
    bool OnRequestData(const DataKey&) override { return LoadHistory(); }
    bool OnTimer() override;
    void Reinit() override { ReinitAndPost(); }

    void Update(bool fromHistory);

private:
    // What one step reads before taking pointsLock.
    struct Reading {
        Utility::VirDate marketTime;
        int status { 0 };
        int total { 0 };
        bool hasQuote { false };
        DynItemData quote;
    };

    bool Read(Reading& reading, bool withQuote);
    int MinuteCount(const Reading& reading);
    void FillPoints(int count, const Reading& reading);
    void UpdatePoint(TrendPoint& point, const DynItemData& quote);
    bool MakePointFromQuote(const Reading& reading, TrendPoint& point);
    std::int32_t AveragePrice(const DynItemData& quote, TrendPoint& point);
    std::int32_t RefPrice();
    Utility::VirDate CalendarMinute(int minuteIndex);
    void Publish(const Reading& reading);
    // The published form of `list`: per-minute amounts, quiet minutes priced.
    void FinishSeries(const std::vector<TrendPoint>& list, std::vector<TrendPoint>& out, const Reading& reading);

    bool isIndex { false };
    std::vector<TrendPoint> points;
    std::vector<TrendPoint> series;
    Utility::RecMutex pointsLock;
    Utility::RecMutex seriesLock;
};

// A stock whose sessions cross midnight carries the night session first; after a holiday the
// K-line agent drops those points: the first session's minutes plus one, or all when no more.
void DropFirstSession(const STKPTR& stock, std::vector<TrendPoint>& points);

}  // namespace Veko
