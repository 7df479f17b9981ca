#include "kernel/HPMsgCenter.h"

#include <utility>

#include "kernel/CrashGuard.h"

namespace Veko::Kernel {

// A worker finds the handlers in the lists it keeps; see KeptHandlers for how long they live.
void HPMsgCenter::HPMsgTask::operator()() const
{
    if (!centre) return;
    HandlerTable<Utility::RecMutex>& table = centre->m_handlers;
    KeptHandlers& kept = KeptHandlers::Mine();
    kept.Enter();
    std::uint64_t version = 0;
    centre->Dispatch(table.Kept(kept, msgId, version), msgId, data, recycler, sender);
    kept.Leave(table.Id(), version, [&] { return table.Version(); });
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
    const auto handlers = m_handlers.Handlers(msgId);
    Dispatch(handlers.get(), msgId, data, recycler, sender);
}

void HPMsgCenter::Dispatch(const HandlerList* handlers, std::uint32_t msgId, void* data,
                           const Utility::Handle<Interface::MsgRecycleI>& recycler, Interface::MsgHandlerI* sender)
{
    if (handlers) {
        for (const auto& handler : *handlers) {
            if (handler.get() == sender) continue;
            RunInCrashGuard([&] { handler->OnHPMsg(msgId, data, Json::Value::null); });
        }
    }
    if (recycler) RunInRecyclerGuard([&] { recycler->Recycle(msgId, data); });
}

}  // namespace Veko::Kernel
