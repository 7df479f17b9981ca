#include "sdk/component/MsgHandler.h"

#include "sdk/component/MsgCenterAccess.h"
#include "sdk/core/Lock.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Veko::Kernel {

using Interface::MsgHandlerI;
using Utility::Handle;
using Utility::LockT;
using Utility::RecMutex;

namespace {

void Note(std::vector<std::uint32_t>& ids, std::uint32_t msgId)
{
    const auto at = std::lower_bound(ids.begin(), ids.end(), msgId);
    if (at == ids.end() || *at != msgId) ids.insert(at, msgId);
}

// Room for the whole batch first: a handler's first batch would otherwise grow the list block
// by block.
void Note(std::vector<std::uint32_t>& ids, std::initializer_list<std::uint32_t> msgIds)
{
    const std::size_t needed = ids.size() + msgIds.size();
    if (ids.capacity() < needed) ids.reserve(std::max(needed, 2 * ids.capacity()));
    for (const std::uint32_t msgId : msgIds) Note(ids, msgId);
}

void Forget(std::vector<std::uint32_t>& ids, std::uint32_t msgId)
{
    const auto at = std::lower_bound(ids.begin(), ids.end(), msgId);
    if (at != ids.end() && *at == msgId) ids.erase(at);
}

}  // namespace

MsgHandler::MsgHandler() = default;

MsgHandler::~MsgHandler() = default;

void MsgHandler::AddMsg(std::uint32_t msgId)
{
    const auto centre = GetNormalMsgCenter();
    if (!centre) return;
    centre->Register(msgId, Handle<MsgHandlerI>(this));
    LockT<RecMutex> lock(m_lock);
    Note(m_normalIds, msgId);
}

void MsgHandler::AddHPMsg(std::uint32_t msgId)
{
    const auto centre = GetHPMsgCenter();
    if (!centre) return;
    centre->Register(msgId, Handle<MsgHandlerI>(this));
    LockT<RecMutex> lock(m_lock);
    Note(m_hpIds, msgId);
}

void MsgHandler::AddMsgs(std::initializer_list<std::uint32_t> msgIds)
{
    const auto centre = GetNormalMsgCenter();
    if (!centre) return;
    centre->RegisterEach(msgIds.begin(), msgIds.size(), Handle<MsgHandlerI>(this));
    LockT<RecMutex> lock(m_lock);
    Note(m_normalIds, msgIds);
}

void MsgHandler::AddHPMsgs(std::initializer_list<std::uint32_t> msgIds)
{
    const auto centre = GetHPMsgCenter();
    if (!centre) return;
    centre->RegisterEach(msgIds.begin(), msgIds.size(), Handle<MsgHandlerI>(this));
    LockT<RecMutex> lock(m_lock);
    Note(m_hpIds, msgIds);
}

// The Remove operations hold a handle of their own while they run: the centre's handle may
// have been the last one, and the object must outlive the update of its sets.

void MsgHandler::RemoveMsg(std::uint32_t msgId)
{
    const auto centre = GetNormalMsgCenter();
    if (!centre) return;
    const Handle<MsgHandlerI> self(this);
    centre->Unregister(msgId, self);
    LockT<RecMutex> lock(m_lock);
    Forget(m_normalIds, msgId);
}

void MsgHandler::RemoveHPMsg(std::uint32_t msgId)
{
    const auto centre = GetHPMsgCenter();
    if (!centre) return;
    const Handle<MsgHandlerI> self(this);
    centre->Unregister(msgId, self);
    LockT<RecMutex> lock(m_lock);
    Forget(m_hpIds, msgId);
}

void MsgHandler::RemoveAllMsgs()
{
    const auto normal = GetNormalMsgCenter();
    const auto highPerformance = GetHPMsgCenter();
    const Handle<MsgHandlerI> self(this);
    LockT<RecMutex> lock(m_lock);
    if (normal && !m_normalIds.empty()) {
        const std::vector<std::uint32_t> ids = std::exchange(m_normalIds, {});
        normal->UnregisterEach(ids.data(), ids.size(), self);
    }
    if (highPerformance && !m_hpIds.empty()) {
        const std::vector<std::uint32_t> ids = std::exchange(m_hpIds, {});
        highPerformance->UnregisterEach(ids.data(), ids.size(), self);
    }
}

void MsgHandler::OnHPMsg(std::uint32_t, void*, const Json::Value&) {}

void MsgHandler::OnVekoNotify(std::uint32_t, const Json::Value&, const Json::Value&) {}

}  // namespace Veko::Kernel
