#include "sdk/component/MsgHandler.h"

#include "sdk/component/MsgCenterAccess.h"
#include "sdk/core/Lock.h"

#include <vector>

namespace Veko::Kernel {

using Interface::MsgHandlerI;
using Utility::Handle;
using Utility::LockT;
using Utility::RecMutex;

MsgHandler::MsgHandler() = default;

MsgHandler::~MsgHandler() = default;

void MsgHandler::AddMsg(std::uint32_t msgId)
{
    const auto centre = GetNormalMsgCenter();
    if (!centre) return;
    centre->Register(msgId, Handle<MsgHandlerI>(this));
    LockT<RecMutex> lock(m_lock);
    m_normalIds.insert(msgId);
}

void MsgHandler::AddHPMsg(std::uint32_t msgId)
{
    const auto centre = GetHPMsgCenter();
    if (!centre) return;
    centre->Register(msgId, Handle<MsgHandlerI>(this));
    LockT<RecMutex> lock(m_lock);
    m_hpIds.insert(msgId);
}

void MsgHandler::AddMsgs(std::initializer_list<std::uint32_t> msgIds)
{
    const auto centre = GetNormalMsgCenter();
    if (!centre) return;
    centre->RegisterEach(msgIds.begin(), msgIds.size(), Handle<MsgHandlerI>(this));
    LockT<RecMutex> lock(m_lock);
    m_normalIds.insert(msgIds.begin(), msgIds.end());
}

void MsgHandler::AddHPMsgs(std::initializer_list<std::uint32_t> msgIds)
{
    const auto centre = GetHPMsgCenter();
    if (!centre) return;
    centre->RegisterEach(msgIds.begin(), msgIds.size(), Handle<MsgHandlerI>(this));
    LockT<RecMutex> lock(m_lock);
    m_hpIds.insert(msgIds.begin(), msgIds.end());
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
    m_normalIds.erase(msgId);
}

void MsgHandler::RemoveHPMsg(std::uint32_t msgId)
{
    const auto centre = GetHPMsgCenter();
    if (!centre) return;
    const Handle<MsgHandlerI> self(this);
    centre->Unregister(msgId, self);
    LockT<RecMutex> lock(m_lock);
    m_hpIds.erase(msgId);
}

void MsgHandler::RemoveAllMsgs()
{
    const auto normal = GetNormalMsgCenter();
    const auto highPerformance = GetHPMsgCenter();
    const Handle<MsgHandlerI> self(this);
    LockT<RecMutex> lock(m_lock);
    if (normal && !m_normalIds.empty()) {
        const std::vector<std::uint32_t> ids(m_normalIds.begin(), m_normalIds.end());
        normal->UnregisterEach(ids.data(), ids.size(), self);
        m_normalIds.clear();
    }
    if (highPerformance && !m_hpIds.empty()) {
        const std::vector<std::uint32_t> ids(m_hpIds.begin(), m_hpIds.end());
        highPerformance->UnregisterEach(ids.data(), ids.size(), self);
        m_hpIds.clear();
    }
}

void MsgHandler::OnHPMsg(std::uint32_t, void*, const Json::Value&) {}

void MsgHandler::OnVekoNotify(std::uint32_t, const Json::Value&, const Json::Value&) {}

}  // namespace Veko::Kernel
