// The quote subscription service of the data component, "Veko.Platform.Service.QuoteSubscribeSvc".
//
// It merges what every registered quote subscriber wants into one set of subscribed stocks and
// one set of subscribed data requests, turns changes of those sets into Subscribe / Unsubscribe
// calls on the quote sessions and Register / Unregister calls on the data-agent manager, and
// posts the quote pushes (30001, 30002, 30004, 30005, 30009) on the high-performance centre,
// freeing each payload in Recycle after delivery; an instrument's quote updates (30001) go out one
// at a time, in the order they were pushed (PushLanes). It also answers the history and information
// requests (QuoteSubscribeSvcRequests.cpp) and makes the quote proxies (QuoteProxy.h).
//
// AddSubscriber and RemoveSubscriber ignore an empty handle, which the refresh could not ask
// for its sets. ReleaseProxy unregisters a container entry only when it holds a quote proxy, so
// a wrong identifier never removes another component's object.
//
// Threads: subscription operations come from any thread; m_lock (recursive, because
// AddSubscriber refreshes while holding it) guards the subscriber set and both subscribed sets
// and is held while the service calls subscribers, sessions and the agent manager, so its
// order is before theirs. The pushes run on session threads without m_lock (the option hook
// takes it briefly to collect the wanted stocks). The two switches are written only in
// OnStart and read without locking.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "centres/DataCenterRegistry.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "sdk/core/SpinLock.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/kernel/HPMsgCenterI.h"
#include "sdk/kernel/MsgRecycleI.h"
#include "subscribe/PushLanes.h"
#include "subscribe/SubscriberTally.h"

namespace Veko {

class BondsDataCenter;
class OptionsDataCenter;

class QuoteSubscribeSvc : public Kernel::ServiceInterface,
                          public Interface::QuoteSubscribeSvcI,
                          public Interface::MsgRecycleI {
public:
    static constexpr const wchar_t* ServiceName = L"Veko.Platform.Service.QuoteSubscribeSvc";
    static constexpr const wchar_t* ProxyListName = L"Veko.Proxy.QuoteProxys";
    static constexpr const wchar_t* OptionCalcAddress = L"jpath://KRLT/Veko/System/Quote/Parameters/EnableOptionCalc";
    static constexpr const wchar_t* BondCalcAddress = L"jpath://KRLT/Veko/System/Quote/Parameters/EnableBondCalc";

    using SubscriberHandle = Utility::Handle<Interface::QuoteSubscriberI>;
    using StockSet = std::set<STKPTR>;
    using RequestSet = std::set<DataKey>;

    // What the service reaches outside its own state; each member defaults to the process's
    // own (tests replace them).
    struct Environment {
        // The data centre of a type (1 bonds, 2 options), or an empty handle.
        std::function<DataCenterRegistry::CentreHandle(int type)> dataCentre;
        // A number that changes whenever dataCentre may answer differently; the pushes ask
        // dataCentre again only then. A dataCentre given without it is asked on every push.
        std::function<std::uint64_t()> centreGeneration;
        // Register and unregister a key at the data-agent manager.
        std::function<void(const DataKey&)> registerAgent;
        std::function<void(const DataKey&)> unregisterAgent;
    };

    QuoteSubscribeSvc();
    ~QuoteSubscribeSvc() override;

    // Members left empty keep the defaults. Called before the service is used.
    void SetEnvironment(Environment env);

    // QuoteSubscribeSvcI, in slot order.
    std::int32_t AddSubscriber(SubscriberHandle subscriber, const Json::Value& options) override;
    std::int32_t RemoveSubscriber(SubscriberHandle subscriber, const Json::Value& options) override;
    void RefreshSubscriptions(const Json::Value& options) override;
    void ReinitMarketSubscriptions(const Json::Value& options) override;
    bool IsStockSubscribed(const STKPTR& stock) override;
    bool IsRequestSubscribed(const DataKey& request) override;
    std::int32_t RequestData(const DataKey& request, const Json::Value& options) override;
    std::wstring QueryMarketInfo(std::int32_t marketId, const FieldNames& fields, const Json::Value& options) override;
    std::wstring QueryStocksInfo(const std::wstring& blockId, const FieldNames& fields,
                                 const Json::Value& options) override;
    std::wstring GetQuoteFields(const std::set<STKPTR>& stocks, const FieldNames& fields,
                                const Json::Value& options) override;
    bool RequestWeightData(std::int32_t marketId, const std::wstring& code, const Json::Value& options) override;
    void PushQuote(const STKPTR& stock, const Json::Value& flags, const DynItemData* quote) override;
    void PushRequestData(const DataKey& request, const Json::Value& options) override;
    void PushText(const std::wstring& text, const Json::Value& options) override;
    void PushRecord(const STKPTR& stock, const Json::Value& options) override;
    void OnSessionStatus(const Json::Value& session, const Json::Value& status) override;
    void ReservedOp1(const Json::Value& a, const Json::Value& b, const Json::Value& c) override;
    void ReservedOp2(const Json::Value& a, const Json::Value& b) override;
    Utility::Handle<Interface::QuoteProxyI> CreateProxy(const Json::Value& options) override;
    Utility::Handle<Interface::QuoteProxyI> GetProxy(const std::wstring& proxyId) override;
    void ReleaseProxy(const std::wstring& proxyId) override;

    // The service's initialise hook: reads the option and bond calculation switches.
    void OnStart() override;
    // The service's shut-down hook: releases every listed proxy.
    void OnStop() override;
    std::map<std::wstring, std::wstring> MakeProperties() override;

    // MsgRecycleI: frees a delivered payload by its message number.
    void Recycle(std::uint32_t msgId, void* data) override;

    // Those of the stocks that some subscriber wants, by its stocks or its requests.
    StockSet KeepWanted(StockSet stocks);

    bool OptionCalcEnabled() const { return m_optionCalc; }
    bool BondCalcEnabled() const { return m_bondCalc; }

private:
    using BaseQuoteHandle = Utility::Handle<Interface::BaseQuoteDataSvcI>;

    BaseQuoteHandle BaseQuoteData() const;
    // The union of every subscriber's wanted stocks (its stocks and its requests' stocks) and
    // of its requests; a null target is not collected. Under m_lock.
    void CollectWanted(StockSet* stocks, RequestSet* requests);
    static void CollectWantedOf(Interface::QuoteSubscriberI& subscriber, StockSet* stocks, RequestSet* requests);
    // Each stock goes, in one call per session, to the session serving its market; nothing
    // without the base quote data service or for stocks without a session.
    static void SendToSessions(const BaseQuoteHandle& base, const StockSet& stocks, bool subscribe);
    void ReinitOneMarket(const BaseQuoteHandle& base, std::int32_t marketId);
    // Posts on the high-performance centre with this service as recycler; without the centre
    // the payload is freed at once.
    void Post(std::uint32_t msgId, void* data);
    // Frees a delivered quote update and posts the next push of its lane, if one waits.
    void PassLaneOn(QuotePush* delivered);
    // The centre to post to, or null: while the container runs the kept one, for which no count
    // is taken; else the one looked up, which `held` holds for the post.
    Interface::HPMsgCenterI* PostCentre(Utility::Handle<Interface::HPMsgCenterI>& held);
    // The calculations run on a quote push of an option or option subject.
    void RunOptionHook(OptionsDataCenter& centre, const STKPTR& stock, bool isNewStatic);
    // The centres the pushes work with, kept from one push to the next while the generation
    // stays. As the answer of CentresForPush it holds only the centres that may hold the stock.
    struct PushCentres {
        std::uint64_t generation { 0 };
        bool optionsKnown { false };
        bool bondsKnown { false };
        DataCenterRegistry::CentreHandle optionsHeld;
        DataCenterRegistry::CentreHandle bondsHeld;
        OptionsDataCenter* options { nullptr };
        BondsDataCenter* bonds { nullptr };
    };
    // The centres the switched-on hooks of a push of `stock` need.
    PushCentres CentresForPush(const STKPTR& stock, bool withOptions, bool withBonds);
    // The proxy list, made and registered when `create` is set and there is none.
    Utility::Handle<Utility::JsonDataUnit> ProxyList(bool create);

    Environment m_env;
    StockSet m_stocks;
    RequestSet m_requests;
    // The subscribers, held, and what they wanted when last read; the subscribed sets follow
    // it. Under m_lock.
    SubscriberTally m_tally { &CollectWantedOf };
    Utility::RecMutex m_lock;
    // Taken while the proxy list is found or made, so two proxies never make two lists.
    std::mutex m_proxyListLock;
    // Guards m_pushCentres only; held while the kept centres' lock-free filters are asked.
    Utility::SpinLock m_centreLock;
    PushCentres m_pushCentres;
    // When m_pushCentres holds no centre: its generation shifted left by 2, with bit 0 set when
    // the options centre was asked and bit 1 for the bonds centre; else 0. Read without the lock.
    std::atomic<std::uint64_t> m_noCentres { 0 };
    // While the container runs the getter answers one centre; the service keeps it so that a
    // post takes no count on it. A centre once kept stays held until the service ends, as a
    // push on another thread may still be posting to it when the container stops.
    Utility::SpinLock m_postCentreLock;
    std::vector<Utility::Handle<Interface::HPMsgCenterI>> m_postCentresHeld;
    std::atomic<Interface::HPMsgCenterI*> m_postCentre { nullptr };
    // One instrument's quote updates go out one after another, in the order they were pushed.
    PushLanes m_lanes;
    std::atomic<bool> m_optionCalc { true };
    std::atomic<bool> m_bondCalc { true };
};

}  // namespace Veko
