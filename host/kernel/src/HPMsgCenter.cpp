#include "kernel/HPMsgCenter.h"

#include <utility>

#include "kernel/CrashGuard.h"

namespace Veko::Kernel {

void HPMsgCenter::HPMsgTask::operator()() const
{
    if (centre) centre->Dispatch(msgId, data, recycler, sender);
}

HPMsgCenter::HPMsgCenter(Pool::StopSleep stopSleep) : m_stopSleep(std::move(stopSleep)) {}

// Queued tasks point at the centre: let the workers finish before it goes.
HPMsgCenter::~HPMsgCenter()
{
    if (m_pool.load()) Stop();
}

void HPMsgCenter::Start()
{
    std::lock_guard<std::mutex> lock(m_poolLock);
    m_running = true;
    if (m_pool.load()) return;
    m_pools.push_back(std::make_unique<Pool>(m_stopSleep));
    m_pool = m_pools.back().get();
}

void HPMsgCenter::Stop()
{
    m_running = false;
    {
        std::lock_guard<std::mutex> lock(m_poolLock);
        if (Pool* pool = m_pool.exchange(nullptr)) pool->Stop();
    }
    m_handlers.Clear();
}

void HPMsgCenter::Register(std::uint32_t msgId, Utility::Handle<Interface::MsgHandlerI> handler)
{
    m_handlers.Register(msgId, handler);
}

void HPMsgCenter::Unregister(std::uint32_t msgId, Utility::Handle<Interface::MsgHandlerI> handler)
{
    m_handlers.Unregister(msgId, handler);
}

void HPMsgCenter::PostAsync(std::uint32_t msgId, void* data, Utility::Handle<Interface::MsgRecycleI> recycler,
                            Interface::MsgHandlerI* sender)
{
    if (!m_running) return;
    Pool* pool = m_pool.load(std::memory_order_acquire);
    if (!pool) return;
    pool->Grow();
    pool->Push(HPMsgTask { this, msgId, data, std::move(recycler), sender });
    pool->ReapFinished();
}

void HPMsgCenter::Send(std::uint32_t msgId, void* data, Utility::Handle<Interface::MsgRecycleI> recycler,
                       Interface::MsgHandlerI* sender)
{
    Dispatch(msgId, data, recycler, sender);
}

void HPMsgCenter::Dispatch(std::uint32_t msgId, void* data, const Utility::Handle<Interface::MsgRecycleI>& recycler,
                           Interface::MsgHandlerI* sender)
{
    if (const auto handlers = m_handlers.Handlers(msgId)) {
        for (const auto& handler : *handlers) {
            if (handler.get() == sender) continue;
            RunInCrashGuard([&] { handler->OnHPMsg(msgId, data, Json::Value::null); });
        }
    }
    if (recycler) RunInRecyclerGuard([&] { recycler->Recycle(msgId, data); });
}

}  // namespace Veko::Kernel
