// TickQuoteSubscriber: the tick chart's quote subscription. A change of a data series it asked
// for wakes its chart element with element message 1026 (0, 0); with the data-queue control on,
// each such change is counted under kind 2 and, while the chart is busy refreshing, not posted.
//
// Threads: OnSeriesData runs on the high-performance centre's workers and touches only the
// counters (atomic for the kinds used), the busy flag (atomic) and the element's PostMsg, never the
// chart's data. The tick graph sets the target and the busy flag on the user-interface thread;
// it clears the target (SetTargetElement(nullptr)) and unsubscribes before it goes.
#pragma once

#include <atomic>
#include <cstdint>

#include "charts/common/QueueCounters.h"
#include "platform/wintypes.h"
#include "sdk/window/QuoteSubscriber.h"

class CBaseUI;

// The tick chart's count of series notifications.
inline constexpr std::int32_t TickSeriesKind = 2;
inline constexpr UINT TickSeriesDataMsg = 1026;

class TickQuoteSubscriber : public Veko::Kernel::QuoteSubscriber {
public:
    TickQuoteSubscriber() = default;

    void SetTargetElement(CBaseUI* element) { m_targetElement.store(element); }
    CBaseUI* GetTargetElement() const { return m_targetElement.load(); }
    void SetBusy(bool busy) { m_busy.store(busy); }
    bool IsBusy() const { return m_busy.load(); }

    void AddPending(std::int32_t kind);
    // 0 for a kind never counted.
    std::int32_t GetPending(std::int32_t kind);
    // The chart's timer starts the kind's count again.
    void ResetPending(std::int32_t kind);

    void OnSeriesData(const Veko::DataKey* request, const Json::Value& extra) override;

private:
    std::atomic<CBaseUI*> m_targetElement { nullptr };
    std::atomic<bool> m_busy { false };
    QueueCounters m_pending;
};
