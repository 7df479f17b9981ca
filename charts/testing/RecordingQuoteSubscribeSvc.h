// A quote subscription service for chart tests: it records the subscribers added and removed,
// the refreshes and the data requests, and pushes 30001 to 30005 to the subscribers it holds
// on the calling thread, as a worker of the high-performance centre would deliver them (the
// record lives only during the call). Any thread; a lock guards what it records.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/window/QuoteSubscriber.h"

namespace chartstest {

// Stands in for the quote service by keeping a list of subscriber handles and calling them
// directly when a test pushes something. Adding and removing change the list under m_lock; a push
// builds a local record and passes it to Deliver, which walks a copy of the list with the lock
// released. Requests are logged and not answered, so a test that wants data to arrive pushes it
// itself. The accessors return copies taken under the same lock.
struct QuoteDataRequest {
    Veko::DataKey request;
    Json::Value options;
};

class RecordingQuoteSubscribeSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::QuoteSubscribeSvcI {
public:
    using SubscriberHandle = Veko::Utility::Handle<Veko::Interface::QuoteSubscriberI>;

    RecordingQuoteSubscribeSvc() : ServiceInterface(L"Veko.Platform.Service.QuoteSubscribeSvc", 1) {}

    // Subscribers are told apart by object address. The call is counted before the duplicate
    // check, so adding one object twice gives Added() 2 but a single entry, and one push reaches
    // it once.
    std::int32_t AddSubscriber(SubscriberHandle subscriber, const Json::Value&) override
    {
        std::lock_guard lock(m_lock);
        ++m_added;
        for (const SubscriberHandle& held : m_subscribers)
            if (held.get() == subscriber.get()) return 0;
        m_subscribers.push_back(std::move(subscriber));
        return 0;
    }
    // Counted even when the subscriber is not held; the list then stays as it was.
    std::int32_t RemoveSubscriber(SubscriberHandle subscriber, const Json::Value&) override
    {
        std::lock_guard lock(m_lock);
        ++m_removed;
        std::erase_if(m_subscribers, [&](const SubscriberHandle& held) { return held.get() == subscriber.get(); });
        return 0;
    }
    void RefreshSubscriptions(const Json::Value&) override
    {
        std::lock_guard lock(m_lock);
        ++m_refreshes;
    }
    void ReinitMarketSubscriptions(const Json::Value&) override {}
    bool IsStockSubscribed(const Veko::STKPTR& stock) override
    {
        // Works on a copy, so GetStocks runs without m_lock and may call back into this service.
        for (const SubscriberHandle& subscriber : Subscribers())
            if (subscriber->GetStocks().count(stock)) return true;
        return false;
    }
    bool IsRequestSubscribed(const Veko::DataKey& request) override
    {
        for (const SubscriberHandle& subscriber : Subscribers())
            if (subscriber->GetRequests().count(request)) return true;
        return false;
    }
    std::int32_t RequestData(const Veko::DataKey& request, const Json::Value& options) override
    {
        std::lock_guard lock(m_lock);
        m_requests.push_back({ request, options });
        // The answer is the number of requests so far: 1 for the first, 2 for the next. Nothing
        // removes entries, so no number comes twice.
        return static_cast<std::int32_t>(m_requests.size());
    }
    std::wstring QueryMarketInfo(std::int32_t, const FieldNames&, const Json::Value&) override { return {}; }
    std::wstring QueryStocksInfo(const std::wstring&, const FieldNames&, const Json::Value&) override { return {}; }
    std::wstring GetQuoteFields(const std::set<Veko::STKPTR>&, const FieldNames&, const Json::Value&) override
    {
        return {};
    }
    bool RequestWeightData(std::int32_t, const std::wstring&, const Json::Value&) override { return false; }

    void PushQuote(const Veko::STKPTR& stock, const Json::Value&, const Veko::DynItemData*) override
    {
        // Stock and IsNewQuote are the fields set here; the quote data and the options passed in
        // are ignored.
        Veko::QuotePush push;
        push.Stock = stock;
        push.IsNewQuote = true;
        Deliver(Veko::MsgQuoteUpdate, &push);
    }
    void PushRequestData(const Veko::DataKey& request, const Json::Value&) override
    {
        // Deliver takes a non-const pointer, so the handlers get a copy and the caller's key stays
        // untouched. The subscribers share this one copy: what one writes into it, the next one
        // sees.
        Veko::DataKey copy = request;
        Deliver(Veko::MsgRequestData, &copy);
    }
    void PushText(const std::wstring& text, const Json::Value&) override
    {
        std::wstring copy = text;
        Deliver(Veko::MsgQuoteText, &copy);
    }
    void PushRecord(const Veko::STKPTR& stock, const Json::Value&) override
    {
        Veko::STKPTR copy = stock;
        Deliver(Veko::MsgQuoteRecord, &copy);
    }
    // 30003, which the history data agents post.
    void PushSeries(const Veko::DataKey& request)
    {
        Veko::DataKey copy = request;
        Deliver(Veko::MsgSeriesData, &copy);
    }
    void OnSessionStatus(const Json::Value&, const Json::Value&) override {}
    void ReservedOp1(const Json::Value&, const Json::Value&, const Json::Value&) override {}
    void ReservedOp2(const Json::Value&, const Json::Value&) override {}
    Veko::Utility::Handle<Veko::Interface::QuoteProxyI> CreateProxy(const Json::Value&) override { return {}; }
    Veko::Utility::Handle<Veko::Interface::QuoteProxyI> GetProxy(const std::wstring&) override { return {}; }
    void ReleaseProxy(const std::wstring&) override {}

    std::vector<SubscriberHandle> Subscribers() const
    {
        std::lock_guard lock(m_lock);
        return m_subscribers;
    }
    std::vector<QuoteDataRequest> Requests() const
    {
        std::lock_guard lock(m_lock);
        return m_requests;
    }
    int Added() const
    {
        std::lock_guard lock(m_lock);
        return m_added;
    }
    int Removed() const
    {
        std::lock_guard lock(m_lock);
        return m_removed;
    }
    int Refreshes() const
    {
        std::lock_guard lock(m_lock);
        return m_refreshes;
    }

private:
    // The record travels as void*, so the message id alone tells a handler its type, and the two
    // must match at the call. A subscriber that is not also a MsgHandler is skipped.
    void Deliver(std::uint32_t msgId, void* record)
    {
        // The lock must not be held here: std::mutex is not recursive, and a handler that adds or
        // removes a subscriber would block on it. Because a copy is walked, a subscriber removed
        // during the round still gets this message, and one added during it does not.
        for (const SubscriberHandle& subscriber : Subscribers()) {
            if (auto* handler = dynamic_cast<Veko::Kernel::MsgHandler*>(subscriber.get()))
                handler->OnHPMsg(msgId, record, Json::Value());
        }
    }

    // Mutable so that the const accessors can lock it.
    mutable std::mutex m_lock;
    std::vector<SubscriberHandle> m_subscribers;
    std::vector<QuoteDataRequest> m_requests;
    int m_added { 0 };
    int m_removed { 0 };
    int m_refreshes { 0 };
};

}  // namespace chartstest
