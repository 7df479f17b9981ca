#include "sdk/window/MsgReceiver.h"

#include "sdk/core/Lock.h"

namespace Veko::Kernel {

using Utility::Handle;
using Utility::LockT;
using Utility::RecMutex;

void MsgReceiver::MyMsgHandler::OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra)
{
    LockT<RecMutex> lock(m_ownerLock);
    if (m_owner) m_owner->OnHPMsg(msgId, data, extra);
}

void MsgReceiver::MyMsgHandler::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload,
                                             const Json::Value& extra)
{
    LockT<RecMutex> lock(m_ownerLock);
    if (m_owner) m_owner->OnVekoNotify(msgId, payload, extra);
}

void MsgReceiver::MyMsgHandler::SetOwner(MsgReceiver* owner)
{
    LockT<RecMutex> lock(m_ownerLock);
    m_owner = owner;
}

MsgReceiver::Sweeper::Sweeper(MsgReceiver* receiver) : m_receiver(receiver)
{
    if (m_receiver) m_receiver->AttachHandler();
}

MsgReceiver::Sweeper::~Sweeper()
{
    if (m_receiver) m_receiver->DetachHandler();
}

MsgReceiver::MsgReceiver() { AttachHandler(); }

MsgReceiver::~MsgReceiver() { DetachHandler(); }

void MsgReceiver::OnHPMsg(std::uint32_t, void*, const Json::Value&) {}

void MsgReceiver::OnVekoNotify(std::uint32_t, const Json::Value&, const Json::Value&) {}

void MsgReceiver::AttachHandler()
{
    if (!m_msgHandler) m_msgHandler = Handle<MyMsgHandler>(new MyMsgHandler);
    m_msgHandler->SetOwner(this);
}

void MsgReceiver::DetachHandler()
{
    if (!m_msgHandler) return;
    // The centres are told first, without the handler's lock: a delivery holding that lock
    // may itself be waiting for a centre.
    m_msgHandler->RemoveAllMsgs();
    m_msgHandler->SetOwner(nullptr);
    m_msgHandler = Handle<MyMsgHandler>();
}

}  // namespace Veko::Kernel
