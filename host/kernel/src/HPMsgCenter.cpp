#include "kernel/HPMsgCenter.h"

#include <utility>

#include "kernel/CrashGuard.h"

namespace Veko::Kernel {

void HPMsgCenter::HPMsgTask::operator()() const
{
    if (centre) centre->Dispatch(msgId, data, recycler, sender);
}

HPMsgCenter::HPMsgCenter(Pool::StopSleep stopSleep) : m_stopSleep(std::move(stopSleep)) {}

HPMsgCenter::~HPMsgCenter() = default;

void HPMsgCenter::Start()
{
    std::lock_guard<std::mutex> lock(m_poolLock);
    m_running = true;
    if (!m_pool) m_pool = std::make_shared<Pool>(m_stopSleep);
}

void HPMsgCenter::Stop()
{
    m_running = false;
    std::shared_ptr<Pool> pool;
    {
        std::lock_guard<std::mutex> lock(m_poolLock);
        pool.swap(m_pool);
    }
    if (pool) pool->Stop();
    pool.reset();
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
    std::shared_ptr<Pool> pool;
    {
        std::lock_guard<std::mutex> lock(m_poolLock);
        pool = m_pool;
    }
    if (!pool) return;
    pool->Grow();
    pool->Push(HPMsgTask { Utility::Handle<HPMsgCenter>(this), msgId, data, std::move(recycler), sender });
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
