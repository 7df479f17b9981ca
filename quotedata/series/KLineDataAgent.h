// The agent of every "KLine_" key: the bars of one stock in one period, oldest first, in two
// layers. storedBars holds the cached history of the period's base key aggregated to the
// period (for second periods: the bars built from the day's ticks); bars, the published layer,
// completes it with the real-time quote (a day or longer), the day's trend (minutes and hours)
// or fits it into the trading sessions (seconds).
//
// Threads: OnQuote and OnRequestData run on high-performance centre workers, OnTimer on the
// timer thread, Init on the registering thread; several may reach one agent at once.
// Locks: barsLock guards bars and the fit mark and is held for the whole of Rebuild, so rebuilds
// never overlap; storedLock guards storedBars, lastGroupComplete, lastTickSerial and
// storedVersion and is only ever taken inside barsLock or alone (LoadHistory releases it before
// it rebuilds). GetData, GetCount and CopyNewest take only barsLock. The source agent is looked up before
// barsLock: the manager's table lock ranks before every agent lock.
#pragma once

#include <cstdint>
#include <vector>

#include "agents/DataAgent.h"
#include "sdk/core/RecMutex.h"
#include "sdk/quote/VirDate.h"
#include "series/KLineBuilders.h"
#include "sdk/quote/SeriesRecords.h"

namespace Veko {

class KLineDataAgent : public virtual DataAgent {
public:
    explicit KLineDataAgent(const DataKey& key) : DataAgent(key) {}

    void GetData(std::vector<std::uint8_t>& out) override;
    int GetCount() override;
    std::size_t CopyNewest(void* buf, std::size_t len, std::size_t recordSize, std::size_t& total) override;
    void Init() override;
    bool LoadHistory() override;
    void OnQuote(const void* payload) override { Rebuild(payload != nullptr); }
    bool OnRequestData(const DataKey&) override { return LoadHistory(); }
    bool OnTimer() override;
    void Reinit() override { ReinitAndPost(); }

    void Rebuild(bool incremental);
    std::vector<KLineBar> StoredBars();
    std::vector<KLineBar> Bars();
    bool LastGroupComplete();

private:
    void RebuildDayOrLonger();
    void RebuildFromTrend(const Utility::Handle<DataAgent>& trend);
    void RebuildSeconds(bool incremental, const Utility::Handle<DataAgent>& tickSource, int tickCount);
    bool IsNewPeriod(const Utility::VirDate& date);
    bool NewBarFromQuote(const Utility::VirDate& tradeDate, KLineBar& bar);
    void AddQuoteToBar(KLineBar& bar, const Utility::VirDate& tradeDate);
    // False when the tick list did not grow by exactly the next serial.
    bool AppendNewestTick(DataAgent& tickSource, int seconds);
    // False when there were no ticks to build from; `requestMore` tells of a serial gap.
    bool BuildFromAllTicks(DataAgent& tickSource, int seconds, bool& requestMore);
    bool PlanSessions(SessionPlan& plan);
    void Log(const std::wstring& text);

    std::vector<KLineBar> storedBars;
    std::vector<KLineBar> bars;
    bool lastGroupComplete { false };
    std::int32_t lastTickSerial { 0 };
    // Counts the history loads (storedLock).
    std::uint64_t storedVersion { 0 };
    // Second periods: where the next fit of an added tick goes on, and the load it was made
    // on (barsLock).
    SessionFitMark fitMark;
    std::uint64_t fitVersion { 0 };
    Utility::RecMutex storedLock;
    Utility::RecMutex barsLock;
};

// Whether the stock's group keeps the prices of bars without volume; false when the market
// record, the item or its group cannot be looked up.
bool MergesZeroVolumeBars(const DataKey& key);
// 253 without the time service, 255 when the date is no working day, 254 when no working day
// lies within 100 days before it; else 1 when the working day before is the weekday before,
// 0 when a holiday lies between.
int CheckHolidayGap(const DataKey& key, const Utility::VirDate& date);
// The stock's trading clock; all defaults without the time service.
DayClock DayClockOf(const STKPTR& stock);

}  // namespace Veko
