// The tick agents: the current day's trades of one stock. TickDataAgent keeps the list and its
// real-time growth; FullTickDataAgent (made for both "Tick" and "FullTick") asks again until
// the whole day is present. Lock order: historyLock before ticksLock; GetData, GetCount,
// CopyNewest and GetLastTwoTicks take only ticksLock and may run on any thread.
#pragma once

#include <deque>
#include <vector>

#include "agents/DataAgent.h"
#include "sdk/core/RecMutex.h"
#include "sdk/util/ItemData.h"
#include "sdk/quote/SeriesRecords.h"

namespace Veko {

// True for an empty list, for one tick of serial 0, and for serials that each follow the
// previous one by 1.
bool IsSerialContinuous(const std::vector<TickRecord>& ticks);
// The tick a quote block makes, or false when it traded nothing new since `last`.
bool MakeTickFromQuote(const DynItemData& quote, const TickRecord* last, std::int32_t serial, TickRecord& out);

// After history arrived: true when the quote shows trades missing after the last stored tick
// and a fix request is due. One arrival after a fix request is taken as its answer.
bool TakeGapFix(bool& fixPending, const TickRecord* lastStored, const DynItemData& quote);

class TickDataAgent : public virtual DataAgent {
public:
    explicit TickDataAgent(const DataKey& key) : DataAgent(key) {}

    void GetData(std::vector<std::uint8_t>& out) override;
    int GetCount() override;
    std::size_t CopyNewest(void* buf, std::size_t len, std::size_t recordSize, std::size_t& total) override;
    void Init() override;
    bool LoadHistory() override;
    void OnQuote(const void* payload) override;
    bool OnRequestData(const DataKey& arrived) override;
    void Reinit() override { ReinitAndPost(); }

    virtual void RequestData(bool fix);
    bool GetLastTwoTicks(TickRecord& previous, TickRecord& last);
    // Dates of stored ticks onto the stock's current trading date, then back to calendar time.
    void NormalizeTickDates(std::vector<TickRecord>& list);

protected:
    DataKey HistoryKey() const;

    std::int32_t serial { 0 };
    std::vector<TickRecord> history;
    bool fixPending { false };
    std::vector<TickRecord> ticks;
    Utility::RecMutex historyLock;
    Utility::RecMutex ticksLock;
};

class FullTickDataAgent : public virtual TickDataAgent {
public:
    explicit FullTickDataAgent(const DataKey& key) : DataAgent(key), TickDataAgent(key) {}

    void Init() override;
    bool LoadHistory() override;
    void RequestData(bool fix) override;

private:
    // History size when the last full request went out; -1 before the first since Init. A
    // server that never fills the gap would otherwise be asked on every load.
    int askedAt { -1 };
};

}  // namespace Veko
