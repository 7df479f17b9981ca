// MsgProxy: one message proxy. It registers itself on both centres for its subscribed ids and
// passes what arrives, when its filters let it, on to its client, adding its user data.
//
// Threads: deliveries arrive on the centres' worker threads, several at a time; the client is
// called there outside every lock but m_filterLock, which is held while the filters decide.
// Four recursive locks: m_subscriptionLock (both subscription sets), m_userDataLock,
// m_clientLock, m_filterLock (the filters and the filter-wanted sets). They are never nested,
// except that recomputing the subscriptions takes m_subscriptionLock under m_filterLock.
#pragma once

#include <cstdint>
#include <set>

#include "sdk/component/MsgProxyI.h"
#include "sdk/core/RecMutex.h"
#include "sdk/kernel/MsgHandlerI.h"

namespace Veko::Platform {

class MsgProxy : public Interface::MsgProxyI, public Interface::MsgHandlerI {
public:
    explicit MsgProxy(Json::Value id);

    Json::Value GetID() override;
    void AddMsg(std::uint32_t msgId, const Json::Value& unused) override;
    void RemoveMsg(std::uint32_t msgId) override;
    void PostMsgMove(std::uint32_t msgId, Json::Value&& payload, bool anonymous) override;
    void PostMsg(std::uint32_t msgId, const Json::Value& payload, bool anonymous) override;
    void SendMsg(std::uint32_t msgId, const Json::Value& payload, bool anonymous) override;
    void AddHPMsg(std::uint32_t msgId, const Json::Value& unused) override;
    void RemoveHPMsg(std::uint32_t msgId) override;
    void PostHPMsg(std::uint32_t msgId, void* data, Utility::Handle<Interface::MsgRecycleI> recycler,
                   bool anonymous) override;
    void SendHPMsg(std::uint32_t msgId, void* data, Utility::Handle<Interface::MsgRecycleI> recycler,
                   bool anonymous) override;
    void SetUserData(const Json::Value& userData) override;
    Json::Value GetUserData() override;
    void SetClient(Utility::Handle<Interface::MsgHandlerI> client) override;
    Utility::Handle<Interface::MsgHandlerI> GetClient() override;
    void AddFilterByName(const Json::Value& name) override;
    void AddFilter(Utility::Handle<Interface::MsgFilterI> filter) override;
    void RemoveFilterByName(const Json::Value& name) override;
    void RemoveFilter(Utility::Handle<Interface::MsgFilterI> filter) override;
    void ClearFilters() override;
    void UnregisterAll() override;

    // Deliveries from the two centres.
    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

private:
    Interface::MsgHandlerI* Sender(bool anonymous) { return anonymous ? nullptr : this; }
    // The extra value the client gets: the centre's, with "UserData" set.
    Json::Value ExtraWithUserData(const Json::Value& extra);
    // Under m_filterLock: the first 1 passes at once, otherwise any -1 drops.
    template <class Decide>
    bool Passes(Decide&& decide);
    // Under m_filterLock: subscribes what the filters now want and drops what they no longer want.
    void RecomputeSubscriptions();

    const Json::Value m_id;

    std::set<std::uint32_t> m_normalIds;
    std::set<std::uint32_t> m_hpIds;
    Utility::RecMutex m_subscriptionLock;

    Json::Value m_userData;
    Utility::RecMutex m_userDataLock;

    Utility::Handle<Interface::MsgHandlerI> m_client;
    Utility::RecMutex m_clientLock;

    // Ordered by the filters' identity.
    std::set<Utility::Handle<Interface::MsgFilterI>> m_filters;
    std::set<std::uint32_t> m_filterNormalIds;
    std::set<std::uint32_t> m_filterHPIds;
    Utility::RecMutex m_filterLock;
};

}  // namespace Veko::Platform
