// KQuoteSubscriber: the K-line window's quote subscription, in element mode. It filters each
// notification against what the window asked for, stores the key as a text in the container's
// string table and posts a numbered element message to the chart: 1025 for a quote of a wanted
// instrument, 1026 for a series change of a requested key (or a record of a wanted instrument),
// 1029 with a new heap string for an awaited text.
//
// Threads: the callbacks run on the high-performance centre's workers, several at once; they
// touch only the counters and awaited texts (under m_lock), the busy flag (atomic) and the
// element's PostMsg. The window sets the target and the busy flag on the user-interface thread;
// it clears the target before it goes.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "charts/kline/KLineSubscriberI.h"
#include "sdk/window/QuoteSubscriber.h"

class CBaseUI;

class KQuoteSubscriber : public Veko::Kernel::QuoteSubscriber, public KLineSubscriberI {
public:
    KQuoteSubscriber() = default;

    // Under the lock: once it returns no callback posts to the old target any more.
    void SetTargetElement(CBaseUI* element);
    CBaseUI* GetTargetElement() const { return m_element.load(); }

    void Subscribe() override { QuoteSubscriber::Subscribe(); }
    void Unsubscribe() override { QuoteSubscriber::Unsubscribe(); }
    void ClearPendingCounters() override;
    void SetBusy(bool busy) override { m_busy.store(busy); }
    bool IsBusy() override { return m_busy.load(); }
    int GetPending(int counter) override;
    void ClearPending(int counter) override;
    void AddPending(int counter) override;
    void DropDeferredZoom() override;

    // The window awaits the answer of a one-shot request under this text.
    void AwaitText(const std::wstring& text);

    void OnQuoteUpdate(const Veko::QuotePush* push, const Json::Value& flags) override;
    void OnSeriesData(const Veko::DataKey* request, const Json::Value& extra) override;
    void OnText(const std::wstring* text, const Json::Value& extra) override;
    void OnRecord(const Veko::STKPTR* stock, const Json::Value& extra) override;

protected:
    // Held while posting to the target element, so that clearing the target waits for a post
    // under way; the counter operations take it too, so post only after counting.
    std::mutex m_lock;
    std::atomic<CBaseUI*> m_element { nullptr };

private:
    // Stores the text and posts the message with its id; nothing without a target element.
    void PostText(unsigned message, const std::wstring& text);

    std::atomic<bool> m_busy { false };
    std::map<int, int> m_pending;
    std::set<std::wstring> m_awaitedTexts;
};
