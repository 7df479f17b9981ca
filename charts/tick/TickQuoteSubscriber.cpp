/*
 * Passes news of tick series data on to the chart element as a posted message, first noting it as
 * pending when queue control is on.
 */
#include "charts/tick/TickQuoteSubscriber.h"

#include "charts/component/UIPropertyMgr.h"
#include "charts/element/BaseUI.h"

void TickQuoteSubscriber::AddPending(std::int32_t kind) { m_pending.Add(kind); }

std::int32_t TickQuoteSubscriber::GetPending(std::int32_t kind) { return m_pending.Get(kind); }

void TickQuoteSubscriber::ResetPending(std::int32_t kind) { m_pending.Reset(kind); }

void TickQuoteSubscriber::OnSeriesData(const Veko::DataKey* request, const Json::Value&)
{
    CBaseUI* target = m_targetElement.load();
    if (!target || !request || !HasRequest(*request)) return;
    if (DataQueueControl()) {
        AddPending(TickSeriesKind);
        // While busy, the pending mark alone records the arrival and no message is posted.
        if (m_busy.load()) return;
    }
    target->PostMsg(TickSeriesDataMsg, 0, 0);
}
