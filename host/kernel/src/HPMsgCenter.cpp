#include "kernel/HPMsgCenter.h"

#include <utility>

#include "kernel/CrashGuard.h"

namespace Veko::Kernel {

void HPMsgCenter::HPMsgTask::operator()() const
{
    if (centre) centre->Dispatch(msgId, data, recycler, sender);
}

HPMsgCenter::HPMsgCenter(Pool::StopSleep stopSleep) : m_pool(std::move(stopSleep)) {}

// Queued tasks point at the centre: let the workers finish before it goes.
HPMsgCenter::~HPMsgCenter()
{
    if (m_pool.Current()) Stop();
}

void HPMsgCenter::Start()
{
    m_pool.Start();
}

void HPMsgCenter::Stop()
{
    m_pool.Stop();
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
    if (!m_pool.Running()) return;
    Pool* pool = m_pool.Current();
    if (!pool) return;
    m_pool.Queue(*pool, HPMsgTask { this, msgId, data, std::move(recycler), sender });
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
