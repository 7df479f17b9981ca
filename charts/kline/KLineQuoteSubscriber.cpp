/*
 * Receives pushes from the quote service, drops those the window did not ask for and hands the
 * rest on as posted messages. Most payloads travel as a text stored in the container, whose handle
 * goes into the message. One lock guards the target element, the awaited texts and the pending
 * counters; OnSeriesData uses the counters to hold series back while the window is busy.
 */
#include "charts/kline/KLineQuoteSubscriber.h"

#include "charts/component/UIPropertyMgr.h"
#include "charts/element/BaseUI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/kernel/ContainerAccess.h"

void KQuoteSubscriber::SetTargetElement(CBaseUI* element)
{
    std::lock_guard guard(m_lock);
    m_element.store(element);
}

void KQuoteSubscriber::ClearPendingCounters()
{
    std::lock_guard guard(m_lock);
    m_pending.clear();
}

// A counter that was never raised reads as 0, and asking for it creates no entry.
int KQuoteSubscriber::GetPending(int counter)
{
    std::lock_guard guard(m_lock);
    const auto found = m_pending.find(counter);
    return found == m_pending.end() ? 0 : found->second;
}

void KQuoteSubscriber::ClearPending(int counter)
{
    std::lock_guard guard(m_lock);
    const auto found = m_pending.find(counter);
    if (found != m_pending.end()) found->second = 0;
}

void KQuoteSubscriber::AddPending(int counter)
{
    std::lock_guard guard(m_lock);
    ++m_pending[counter];
}

// Takes one off counter 1 but not below zero. While that counter is above zero, OnSeriesData posts
// nothing.
void KQuoteSubscriber::DropDeferredZoom()
{
    std::lock_guard guard(m_lock);
    const auto found = m_pending.find(1);
    if (found != m_pending.end() && found->second > 0) --found->second;
}

void KQuoteSubscriber::AwaitText(const std::wstring& text)
{
    std::lock_guard guard(m_lock);
    m_awaitedTexts.insert(text);
}

void KQuoteSubscriber::PostText(unsigned message, const std::wstring& text)
{
    // Under the lock so that the window, which clears the target under it, is not posted to
    // once it has gone.
    std::lock_guard guard(m_lock);
    CBaseUI* element = m_element.load();
    if (!element) return;
    const auto container = GetContainer();
    if (!container) return;
    element->PostMsg(message, 0, container->AddString(text));
}

void KQuoteSubscriber::OnQuoteUpdate(const Veko::QuotePush* push, const Json::Value&)
{
    if (!push || !IsStockWanted(push->Stock, true)) return;
    PostText(1025, push->Stock.ToText());
}

void KQuoteSubscriber::OnSeriesData(const Veko::DataKey* request, const Json::Value&)
{
    if (!request || !HasRequest(*request)) return;
    // The part ticks only redraw the countdown: they are never held back with the series.
    if (DataQueueControl() && !request->IsPartTick()) {
        // The series is counted even if it is posted right away; when it is held back, the count
        // is the only trace it leaves.
        AddPending(2);
        if (GetPending(1) != 0 || m_busy.load()) return;
    }
    PostText(1026, request->ToText());
}

void KQuoteSubscriber::OnText(const std::wstring* text, const Json::Value&)
{
    if (!text) return;
    std::lock_guard guard(m_lock);
    // Each awaited text answers once.
    if (m_awaitedTexts.erase(*text) == 0) return;
    CBaseUI* element = m_element.load();
    if (!element) return;
    // The message carries a heap string that is not deleted here after posting, so the handler of
    // 1029 has to take it over.
    element->PostMsg(1029, reinterpret_cast<WPARAM>(new std::wstring(*text)), 0);
}

void KQuoteSubscriber::OnRecord(const Veko::STKPTR* stock, const Json::Value&)
{
    if (!stock || !IsStockWanted(*stock, true)) return;
    // Uses the same message as a series, but the text names an instrument instead of a data
    // request.
    PostText(1026, stock->ToText());
}
