#include "charts/tick/TickQuoteSubscriber.h"

#include "charts/component/UIPropertyMgr.h"
#include "charts/element/BaseUI.h"

void TickQuoteSubscriber::AddPending(std::int32_t kind)
{
    std::lock_guard guard(m_pendingLock);
    ++m_pending[kind];
}

std::int32_t TickQuoteSubscriber::GetPending(std::int32_t kind)
{
    std::lock_guard guard(m_pendingLock);
    const auto it = m_pending.find(kind);
    return it == m_pending.end() ? 0 : it->second;
}

void TickQuoteSubscriber::ResetPending(std::int32_t kind)
{
    std::lock_guard guard(m_pendingLock);
    if (const auto it = m_pending.find(kind); it != m_pending.end()) it->second = 0;
}

void TickQuoteSubscriber::OnSeriesData(const Veko::DataKey* request, const Json::Value&)
{
    CBaseUI* target = m_targetElement.load();
    if (!target || !request || !HasRequest(*request)) return;
    if (DataQueueControl()) {
        AddPending(TickSeriesKind);
        if (m_busy.load()) return;
    }
    target->PostMsg(TickSeriesDataMsg, 0, 0);
}
