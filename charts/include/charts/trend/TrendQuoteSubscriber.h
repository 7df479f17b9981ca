// MyQuoteSubscriber: the time-sharing chart's quote subscription. It shares the K-line
// subscriber's request keeping, pending counters, hold (busy) flag and awaited texts, and wakes
// its chart instead: 1026 (0, 0) for a change of a requested series, 9999 (id, 0) for requested
// data, the id naming the key's text in the container's string table, which the receiver takes
// back. It posts either to a target window or through a target element's PostMsg.
//
// Threads: the callbacks run on the high-performance centre's workers, several at once; they
// only read the targets, count and post. The chart sets the targets and the hold flag and calls
// ClearPending on the user-interface thread; it clears its target before it goes.
#pragma once

#include <atomic>

#include "charts/component/WndMsgAgent.h"
#include "charts/kline/KLineQuoteSubscriber.h"
#include "platform/wintypes.h"

inline constexpr UINT TrendSeriesDataMsg = 1026;
inline constexpr UINT TrendRequestDataMsg = 9999;

class MyQuoteSubscriber : public KQuoteSubscriber {
public:
    MyQuoteSubscriber() = default;

    void SetTargetWindow(HWND hwnd) { m_targetWnd.store(hwnd); }
    HWND GetTargetWindow() const { return m_targetWnd.load(); }

    // What the chart hands the agent with an element message, so that one that reaches nobody
    // takes its text out of the string table.
    static CallPayload PayloadOf(UINT message)
    {
        return message == TrendRequestDataMsg ? CallPayload::StringTableTextInWParam : CallPayload::None;
    }

    using KQuoteSubscriber::ClearPending;
    // Empties every pending counter.
    void ClearPending();

    void OnQuoteUpdate(const Veko::QuotePush* push, const Json::Value& flags) override;
    void OnRequestData(const Veko::DataKey* request, const Json::Value& extra) override;
    void OnSeriesData(const Veko::DataKey* request, const Json::Value& extra) override;
    void OnRecord(const Veko::STKPTR* stock, const Json::Value& extra) override;

private:
    // A target window that still exists and still has its window object.
    static bool TargetWindowAlive(HWND hwnd);

    std::atomic<HWND> m_targetWnd { nullptr };
};
