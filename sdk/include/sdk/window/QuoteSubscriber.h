// QuoteSubscriber: the base of every quote subscriber. It keeps the stocks and data requests
// its window wants, shows them to the quote subscription service, and turns the service's
// five messages into five callbacks.
//
// A window fills the wanted sets, calls Subscribe, edits the sets while it lives (then
// Refresh), and calls Unsubscribe before it releases the subscriber; the destructor
// unsubscribes nothing. Without a container, API registry or subscription service, Subscribe,
// Unsubscribe and Refresh do only the message registrations.
//
// Threads: callbacks run on the high-performance centre's worker threads, possibly several at
// once; the data they point at belongs to the poster and lives only during the call. Any
// thread may read or edit the wanted sets: m_setLock guards both and is never held while
// calling out. The workers' tests (IsStockWanted, HasRequest) read a copy of both sets made
// after the last edit and shared until the next one, without the lock. Every edit of either set moves the edit count (Revision), so the subscription
// service reads again only the subscribers that changed; the sets are read only as they are
// kept here (GetStocks and GetRequests are final), so the count always tells. A reader that
// watches the subscriber (Watch) is also told of the first edit after each TakeRevision, so
// it need not ask every subscriber for its count; m_setLock guards the watch too.
//
// QuoteReceiver: the plain base of windows that are not reference counted. It owns a nested
// subscriber that forwards the callbacks to it only while attached (EnsureSubscriber ...
// ReleaseSubscriber). The nested subscriber's recursive lock is held while the window's
// callback runs, so ReleaseSubscriber waits for a running callback, after which none comes. A
// window whose callbacks touch its own members calls ReleaseSubscriber first in its destructor.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_set>

#include "sdk/component/MsgHandler.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/core/Handle.h"
#include "sdk/core/Noncopyable.h"
#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"
#include "sdk/window/QuoteSubscriberI.h"

namespace Veko::Kernel {

class SubscriberEdits;
class WantedStockSet;

class QuoteSubscriber : public Interface::QuoteSubscriberI,
                        public Interface::QuoteProxyI,
                        public MsgHandler,
                        private Veko::noncopyable {
public:
    QuoteSubscriber() = default;
    ~QuoteSubscriber() override;

    std::set<STKPTR> GetStocks() final;
    std::set<DataKey> GetRequests() final;
    QuoteSubscriber* SdkSubscriber() final { return this; }
    // Moves with every call that edits the wanted sets, changed or not. Read it before the
    // sets: an edit after that shows as a newer count next time.
    std::uint64_t Revision();
    // The same, and the next edit is noted again to the watching reader.
    std::uint64_t TakeRevision();
    // Copies of both sets and the edit count they belong to, read at once under the lock (with
    // `take`, as TakeRevision: the next edit is noted again).
    std::uint64_t CopyWanted(std::set<STKPTR>& stocks, std::set<DataKey>& requests, bool take);
    // Edits are noted to `edits` until Unwatch; false when another reader watches already.
    bool Watch(SubscriberEdits* edits);
    void Unwatch(SubscriberEdits* edits);
    // Registers 30001 to 30005 at the high-performance centre, then adds this subscriber to
    // the subscription service.
    void Subscribe() override;
    // Removes every registration at both centres, then this subscriber from the service.
    void Unsubscribe() override;
    // Asks the service to rebuild its subscriptions after the wanted sets changed.
    void Refresh();

    void SetStocks(std::set<STKPTR> stocks) override;
    void AddStock(STKPTR stock) override;
    void RemoveStock(STKPTR stock) override;
    void ClearStocks() override;
    bool IsStockWanted(const STKPTR& stock, bool alsoRequests) override;
    void SetRequests(std::set<DataKey> requests) override;
    void AddRequest(DataKey request) override;
    void ClearRequests() override;
    bool HasRequest(const DataKey& request) override;
    // IsStockWanted (request's stock, false) and HasRequest (request) at once, in one look-up.
    bool IsSeriesWanted(const DataKey& request);

    // 30001 to 30005 with data reach the callbacks; anything else is dropped.
    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    // The flags of a 30001 push: "FlashFlag" alone when the push has one; otherwise
    // "IsNewStatic", "IsNewTick", "IsNewQuote" and, with a quote block, "ExtData".
    static Json::Value MakeQuoteFlags(const QuotePush& push);

    // Called on worker threads; each does nothing here. extra is null except for the flags
    // of OnQuoteUpdate.
    virtual void OnQuoteUpdate(const QuotePush* push, const Json::Value& flags);
    virtual void OnRequestData(const DataKey* request, const Json::Value& extra);
    virtual void OnSeriesData(const DataKey* request, const Json::Value& extra);
    virtual void OnText(const std::wstring* text, const Json::Value& extra);
    virtual void OnRecord(const STKPTR* stock, const Json::Value& extra);

private:
    // Under m_setLock: moves the count, drops the shared copy and notes the first edit to the
    // watching reader.
    void Edited();
    // The shared copy of the sets; valid until this thread asks again.
    const WantedStockSet& Wanted();
    const WantedStockSet& WantedAfterEdit();

    std::set<STKPTR> m_stocks;
    std::set<DataKey> m_requests;
    // Made under m_setLock when first read after an edit; m_published points at it (null while
    // there is none), so that a thread holding it already reads it without the lock.
    std::shared_ptr<const WantedStockSet> m_wanted;
    std::atomic<const WantedStockSet*> m_published { nullptr };
    std::uint64_t m_revision { 0 };
    SubscriberEdits* m_watch { nullptr };
    bool m_noted { false };
    std::mutex m_setLock;
};

class QuoteReceiver {
public:
    class MyQuoteSubscriber : public QuoteSubscriber {
    public:
        void OnQuoteUpdate(const QuotePush* push, const Json::Value& flags) override;
        void OnRequestData(const DataKey* request, const Json::Value& extra) override;
        void OnSeriesData(const DataKey* request, const Json::Value& extra) override;
        void OnText(const std::wstring* text, const Json::Value& extra) override;
        void OnRecord(const STKPTR* stock, const Json::Value& extra) override;

        void SetOwner(QuoteReceiver* owner);

    private:
        QuoteReceiver* m_owner { nullptr };
        Utility::RecMutex m_ownerLock;
    };

    QuoteReceiver() = default;
    QuoteReceiver(const QuoteReceiver&) = delete;
    QuoteReceiver& operator=(const QuoteReceiver&) = delete;
    virtual ~QuoteReceiver();

    virtual void OnQuoteUpdate(const QuotePush* push, const Json::Value& flags);
    virtual void OnRequestData(const DataKey* request, const Json::Value& extra);
    virtual void OnSeriesData(const DataKey* request, const Json::Value& extra);
    virtual void OnText(const std::wstring* text, const Json::Value& extra);
    virtual void OnRecord(const STKPTR* stock, const Json::Value& extra);

    // When the window is created: makes the subscriber if there is none, attaches it and
    // subscribes.
    void EnsureSubscriber();
    // When the window is destroyed: unsubscribes, detaches (waiting for a running callback)
    // and lets the subscriber go.
    void ReleaseSubscriber();
    // Through it the window edits the wanted sets and calls Refresh; empty while detached.
    Utility::Handle<MyQuoteSubscriber> GetSubscriber();

private:
    Utility::Handle<MyQuoteSubscriber> m_subscriber;
};

}  // namespace Veko::Kernel
