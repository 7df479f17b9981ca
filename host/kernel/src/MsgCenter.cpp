#include "kernel/MsgCenter.h"

#include <utility>

#include "kernel/CrashGuard.h"

namespace Veko::Kernel {

void MsgCenter::VekoMsgTask::operator()() const
{
    if (!msg || !handler) return;
    RunInCrashGuard([this] { handler->OnVekoNotify(msg->msgId, msg->payload, Json::Value::null); });
}

MsgCenter::MsgCenter(Pool::StopSleep stopSleep) : m_stopSleep(std::move(stopSleep)) {}

MsgCenter::~MsgCenter() = default;

void MsgCenter::Start()
{
    std::lock_guard<std::mutex> lock(m_poolLock);
    m_running = true;
    if (m_pool.load()) return;
    m_pools.push_back(std::make_unique<Pool>(m_stopSleep));
    m_pool = m_pools.back().get();
}

void MsgCenter::Stop()
{
    m_running = false;
    {
        std::lock_guard<std::mutex> lock(m_poolLock);
        if (Pool* pool = m_pool.exchange(nullptr)) pool->Stop();
    }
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

void MsgCenter::Post(std::uint32_t msgId, Json::Value&& payload, Interface::MsgHandlerI* sender)
{
    if (!m_running) return;
    auto msg = std::make_shared<VekoMsg2>(VekoMsg2 { sender, msgId, std::move(payload) });
    payload = Json::Value();
    Queue(msg);
}

void MsgCenter::Post(std::uint32_t msgId, const Json::Value& payload, Interface::MsgHandlerI* sender)
{
    if (!m_running) return;
    Queue(std::make_shared<VekoMsg2>(VekoMsg2 { sender, msgId, payload }));
}

void MsgCenter::Send(std::uint32_t msgId, const Json::Value& payload, Interface::MsgHandlerI* sender)
{
    const auto handlers = m_handlers.Handlers(msgId);
    if (!handlers) return;
    for (const auto& handler : *handlers) {
        if (handler.get() == sender) continue;
        RunInCrashGuard([&] { handler->OnVekoNotify(msgId, payload, Json::Value::null); });
    }
}

void MsgCenter::Queue(const std::shared_ptr<VekoMsg2>& msg)
{
    const auto handlers = m_handlers.Handlers(msg->msgId);
    if (!handlers) return;
    Pool* pool = m_pool.load(std::memory_order_acquire);
    if (!pool) return;
    for (const auto& handler : *handlers) {
        if (handler.get() == msg->sender) continue;
        pool->Grow();
        pool->Push(VekoMsgTask { msg, handler });
        pool->ReapFinished();
    }
}

}  // namespace Veko::Kernel
