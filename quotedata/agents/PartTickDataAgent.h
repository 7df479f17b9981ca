// The latest ticks of one stock, at most 200, for short tick lists beside a chart. Ticks come
// from the stored "Tick" series and from the quote pushes themselves. Lock order: historyLock
// before ticksLock; GetData, GetCount and CopyNewest take only ticksLock.
#pragma once

#include <deque>

#include "agents/DataAgent.h"
#include "sdk/core/RecMutex.h"
#include "sdk/quote/SeriesRecords.h"

namespace Veko {

class PartTickDataAgent : public virtual DataAgent {
public:
    static constexpr std::size_t WindowSize = 200;

    explicit PartTickDataAgent(const DataKey& key) : DataAgent(key) {}

    void GetData(std::vector<std::uint8_t>& out) override;
    int GetCount() override;
    std::size_t CopyNewest(void* buf, std::size_t len, std::size_t recordSize, std::size_t& total) override;
    void Init() override;
    bool LoadHistory() override;
    // The payload is the QuotePush; its quote block makes the tick.
    void OnQuote(const void* payload) override;
    bool OnRequestData(const DataKey& arrived) override;
    void Reinit() override { ReinitAndPost(); }

    virtual void RequestData();

private:
    std::int32_t serial { 0 };
    std::deque<TickRecord> history;
    bool fixPending { false };
    std::deque<TickRecord> ticks;
    Utility::RecMutex historyLock;
    Utility::RecMutex ticksLock;
};

}  // namespace Veko
