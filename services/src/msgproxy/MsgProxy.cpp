/*
 * Stands between the two message centres and one client. Outgoing calls go straight to the
 * matching centre and do nothing when it is unavailable. Incoming messages reach OnVekoNotify or
 * OnHPMsg, which fetch the client, ask the filters through Passes and then call the client with
 * the user data added. Filters also drive subscriptions: each change to the filter set runs
 * RecomputeSubscriptions, which uses the same add and remove methods as outside callers.
 * UnregisterAll gives back the handles registered with the centres.
 */
#include "msgproxy/MsgProxy.h"

#include <utility>

#include "sdk/component/MsgCenterAccess.h"
#include "sdk/core/Lock.h"
#include "sdk/kernel/ContainerAccess.h"

namespace Veko::Platform {

using Interface::MsgFilterI;
using Interface::MsgHandlerI;
using Interface::MsgRecycleI;
using Utility::Handle;
using Utility::LockT;
using Utility::RecMutex;

namespace {

// Gives an empty handle when the name is not a string, no container exists, or the named service
// is not a filter; the callers then do nothing.
Handle<MsgFilterI> FilterNamed(const Json::Value& name)
{
    if (!name.isString()) return {};
    const auto container = GetContainer();
    if (!container) return {};
    return Handle<MsgFilterI>::DynamicCast(container->GetService(name.asString()));
}

}  // namespace

MsgProxy::MsgProxy(Json::Value id) : m_id(std::move(id)) {}

Json::Value MsgProxy::GetID() { return m_id; }

void MsgProxy::AddMsg(std::uint32_t msgId, const Json::Value&)
{
    const auto centre = GetNormalMsgCenter();
    if (!centre) return;
    LockT<RecMutex> lock(m_subscriptionLock);
    centre->Register(msgId, Handle<MsgHandlerI>(this));
    // The set records what UnregisterAll must undo; adding an id twice leaves one entry.
    m_normalIds.insert(msgId);
}

void MsgProxy::RemoveMsg(std::uint32_t msgId)
{
    const auto centre = GetNormalMsgCenter();
    if (!centre) return;
    // The centre's handle may be the last one.
    const Handle<MsgHandlerI> self(this);
    LockT<RecMutex> lock(m_subscriptionLock);
    centre->Unregister(msgId, self);
    m_normalIds.erase(msgId);
}

void MsgProxy::AddHPMsg(std::uint32_t msgId, const Json::Value&)
{
    const auto centre = GetHPMsgCenter();
    if (!centre) return;
    LockT<RecMutex> lock(m_subscriptionLock);
    centre->Register(msgId, Handle<MsgHandlerI>(this));
    m_hpIds.insert(msgId);
}

void MsgProxy::RemoveHPMsg(std::uint32_t msgId)
{
    const auto centre = GetHPMsgCenter();
    if (!centre) return;
    // Declared before the lock and so released after it: if this is the last handle, the proxy and
    // its mutex are destroyed only once the mutex is unlocked.
    const Handle<MsgHandlerI> self(this);
    LockT<RecMutex> lock(m_subscriptionLock);
    centre->Unregister(msgId, self);
    m_hpIds.erase(msgId);
}

void MsgProxy::UnregisterAll()
{
    const auto normal = GetNormalMsgCenter();
    const auto highPerformance = GetHPMsgCenter();
    const Handle<MsgHandlerI> self(this);
    LockT<RecMutex> lock(m_subscriptionLock);
    if (normal)
        for (const std::uint32_t msgId : m_normalIds) normal->Unregister(msgId, self);
    if (highPerformance)
        for (const std::uint32_t msgId : m_hpIds) highPerformance->Unregister(msgId, self);
    // Both sets are emptied even when a centre was unavailable and its ids were skipped.
    m_normalIds.clear();
    m_hpIds.clear();
}

void MsgProxy::PostMsgMove(std::uint32_t msgId, Json::Value&& payload, bool anonymous)
{
    // The payload is moved from only when there is a centre; otherwise the caller's value is left
    // untouched.
    if (const auto centre = GetNormalMsgCenter()) centre->Post(msgId, std::move(payload), Sender(anonymous));
}

void MsgProxy::PostMsg(std::uint32_t msgId, const Json::Value& payload, bool anonymous)
{
    if (const auto centre = GetNormalMsgCenter()) centre->Post(msgId, payload, Sender(anonymous));
}

void MsgProxy::SendMsg(std::uint32_t msgId, const Json::Value& payload, bool anonymous)
{
    if (const auto centre = GetNormalMsgCenter()) centre->Send(msgId, payload, Sender(anonymous));
}

void MsgProxy::PostHPMsg(std::uint32_t msgId, void* data, Handle<MsgRecycleI> recycler, bool anonymous)
{
    if (const auto centre = GetHPMsgCenter()) centre->PostAsync(msgId, data, std::move(recycler), Sender(anonymous));
}

void MsgProxy::SendHPMsg(std::uint32_t msgId, void* data, Handle<MsgRecycleI> recycler, bool anonymous)
{
    if (const auto centre = GetHPMsgCenter()) centre->Send(msgId, data, std::move(recycler), Sender(anonymous));
}

void MsgProxy::SetUserData(const Json::Value& userData)
{
    LockT<RecMutex> lock(m_userDataLock);
    m_userData = userData;
}

Json::Value MsgProxy::GetUserData()
{
    LockT<RecMutex> lock(m_userDataLock);
    return m_userData;
}

void MsgProxy::SetClient(Handle<MsgHandlerI> client)
{
    // Declared before the lock so that the old client is released after unlocking; if that was its
    // last handle, its destructor does not run under m_clientLock.
    Handle<MsgHandlerI> replaced;
    LockT<RecMutex> lock(m_clientLock);
    replaced = std::exchange(m_client, std::move(client));
}

Handle<MsgHandlerI> MsgProxy::GetClient()
{
    LockT<RecMutex> lock(m_clientLock);
    // Returns a handle of its own, so a delivery in progress keeps its client even if SetClient
    // replaces it meanwhile.
    return m_client;
}

void MsgProxy::AddFilterByName(const Json::Value& name)
{
    if (const auto filter = FilterNamed(name)) AddFilter(filter);
}

void MsgProxy::RemoveFilterByName(const Json::Value& name)
{
    if (const auto filter = FilterNamed(name)) RemoveFilter(filter);
}

void MsgProxy::AddFilter(Handle<MsgFilterI> filter)
{
    if (!filter) return;
    LockT<RecMutex> lock(m_filterLock);
    // Adding a filter already in the set keeps one entry, yet the recompute below still picks up
    // ids it has begun or ceased to want.
    m_filters.insert(std::move(filter));
    RecomputeSubscriptions();
}

void MsgProxy::RemoveFilter(Handle<MsgFilterI> filter)
{
    LockT<RecMutex> lock(m_filterLock);
    m_filters.erase(filter);
    RecomputeSubscriptions();
}

void MsgProxy::ClearFilters()
{
    LockT<RecMutex> lock(m_filterLock);
    m_filters.clear();
    RecomputeSubscriptions();
}

void MsgProxy::RecomputeSubscriptions()
{
    std::set<std::uint32_t> normal;
    std::set<std::uint32_t> highPerformance;
    for (const auto& filter : m_filters) {
        for (const std::uint32_t msgId : filter->GetFilteredMsgIds()) normal.insert(msgId);
        for (const std::uint32_t msgId : filter->GetFilteredIds()) highPerformance.insert(msgId);
    }

    // Applies just the difference. If the filters wanted 1 and 2 and now want 2 and 3, 3 is added,
    // 1 is removed and 2 is never interrupted. Both loops compare with the old set, so it is
    // replaced only after them. RemoveMsg erases from m_normalIds, not from the set being walked.
    for (const std::uint32_t msgId : normal)
        if (!m_filterNormalIds.count(msgId)) AddMsg(msgId, Json::Value());
    for (const std::uint32_t msgId : m_filterNormalIds)
        if (!normal.count(msgId)) RemoveMsg(msgId);
    m_filterNormalIds = std::move(normal);

    for (const std::uint32_t msgId : highPerformance)
        if (!m_filterHPIds.count(msgId)) AddHPMsg(msgId, Json::Value());
    for (const std::uint32_t msgId : m_filterHPIds)
        if (!highPerformance.count(msgId)) RemoveHPMsg(msgId);
    m_filterHPIds = std::move(highPerformance);
}

template <class Decide>
bool MsgProxy::Passes(Decide&& decide)
{
    // Held while the filters answer, so the set cannot change under another thread, and slow
    // filters hold up other deliveries. Released before the client is called.
    LockT<RecMutex> lock(m_filterLock);
    bool dropped = false;
    for (const auto& filter : m_filters) {
        const std::int32_t answer = decide(*filter);
        // A 1 outweighs a -1 in either order: -1 then 1 passes, 0 then -1 drops. Other answers are
        // neutral, so no filters, or all zeros, lets the message through.
        if (answer == 1) return true;
        if (answer == -1) dropped = true;
    }
    return !dropped;
}

Json::Value MsgProxy::ExtraWithUserData(const Json::Value& extra)
{
    // The centres pass null; anything else but an object could not take the member.
    Json::Value withUserData = extra.isObject() ? extra : Json::Value();
    // Writing a member turns a null value into an object. The extra is a copy, and a "UserData" it
    // already had is overwritten: an extra of 5 becomes an object with "UserData" alone.
    withUserData[L"UserData"] = GetUserData();
    return withUserData;
}

void MsgProxy::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra)
{
    const auto client = GetClient();
    if (!client) return;
    // Filters are asked only when there is a client, and they get a null extra, not the centre's.
    if (!Passes([&](MsgFilterI& filter) { return filter.FilterMsg(msgId, payload, Json::Value()); })) return;
    client->OnVekoNotify(msgId, payload, ExtraWithUserData(extra));
}

void MsgProxy::OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra)
{
    const auto client = GetClient();
    if (!client) return;
    // The data pointer goes to filters and client as it came, without a null check, so each must
    // test it before use.
    if (!Passes([&](MsgFilterI& filter) { return filter.Filter(msgId, data, Json::Value()); })) return;
    client->OnHPMsg(msgId, data, ExtraWithUserData(extra));
}

}  // namespace Veko::Platform
