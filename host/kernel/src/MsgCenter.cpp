#include "kernel/MsgCenter.h"

#include <utility>

#include "kernel/CrashGuard.h"

namespace Veko::Kernel {

void MsgCenter::VekoMsgTask::operator()() const
{
    if (!msg || !handler) return;
    RunInCrashGuard([this] { handler->OnVekoNotify(msg->msgId, msg->payload, Json::Value::null); });
}

MsgCenter::MsgCenter(Pool::StopSleep stopSleep) : m_pool(std::move(stopSleep)) {}

MsgCenter::~MsgCenter() = default;

void MsgCenter::Start()
{
    m_pool.Start();
}

void MsgCenter::Stop()
{
    m_pool.Stop();
    m_handlers.Clear();
}

void MsgCenter::Register(std::uint32_t msgId, Utility::Handle<Interface::MsgHandlerI> handler)
{
    m_handlers.Register(msgId, handler);
}

void MsgCenter::Unregister(std::uint32_t msgId, Utility::Handle<Interface::MsgHandlerI> handler)
{
    m_handlers.Unregister(msgId, handler);
}

void MsgCenter::RegisterEach(const std::uint32_t* msgIds, std::size_t count, Utility::Handle<Interface::MsgHandlerI> handler)
{
    m_handlers.RegisterEach(msgIds, count, handler);
}

void MsgCenter::UnregisterEach(const std::uint32_t* msgIds, std::size_t count, Utility::Handle<Interface::MsgHandlerI> handler)
{
    m_handlers.UnregisterEach(msgIds, count, handler);
}

void MsgCenter::Post(std::uint32_t msgId, Json::Value&& payload, Interface::MsgHandlerI* sender)
{
    if (!m_pool.Running()) return;
    auto msg = std::make_shared<VekoMsg2>(VekoMsg2 { sender, msgId, std::move(payload) });
    payload = Json::Value();
    Queue(msg);
}

void MsgCenter::Post(std::uint32_t msgId, const Json::Value& payload, Interface::MsgHandlerI* sender)
{
    if (!m_pool.Running()) return;
    Queue(std::make_shared<VekoMsg2>(VekoMsg2 { sender, msgId, payload }));
}

void MsgCenter::Send(std::uint32_t msgId, const Json::Value& payload, Interface::MsgHandlerI* sender)
{
    const auto handlers = m_handlers.Handlers(msgId);
    if (!handlers) return;
    for (Interface::MsgHandlerI* const handler : *handlers) {
        if (handler == sender) continue;
        RunInCrashGuard([&] { handler->OnVekoNotify(msgId, payload, Json::Value::null); });
    }
}

bool MsgCenter::IsListened(std::uint32_t msgId)
{
    return m_pool.Running() && m_handlers.Any(msgId);
}

void MsgCenter::Queue(const std::shared_ptr<VekoMsg2>& msg)
{
    const auto handlers = m_handlers.Handlers(msg->msgId);
    if (!handlers) return;
    Pool* pool = m_pool.Current();
    if (!pool) return;
    // The snapshot keeps its handlers alive while each task takes a count of its own.
    for (Interface::MsgHandlerI* const handler : *handlers) {
        if (handler == msg->sender) continue;
        m_pool.Queue(*pool, VekoMsgTask { msg, Utility::Handle<Interface::MsgHandlerI>(handler) });
    }
}

}  // namespace Veko::Kernel
