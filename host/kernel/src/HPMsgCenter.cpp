#include "kernel/HPMsgCenter.h"

#include <array>
#include <cstddef>
#include <utility>

#include "kernel/CrashGuard.h"

namespace Veko::Kernel {

namespace {

// The recycler handles of the messages a worker delivered, not yet released: the poster of
// the next message raises the same count, which then stays on its side.
class HeldRecyclers {
public:
    ~HeldRecyclers() { LetGo(); }

    void Hold(Utility::Handle<Interface::MsgRecycleI>&& recycler)
    {
        if (!recycler) return;
        m_handles[m_count++] = std::move(recycler);
        if (m_count == m_handles.size()) LetGo();
    }

    // A release may run a recycler's destructor, which may post: the list is emptied first.
    void LetGo()
    {
        while (m_count) {
            Utility::Handle<Interface::MsgRecycleI> last = std::move(m_handles[--m_count]);
        }
    }

private:
    std::array<Utility::Handle<Interface::MsgRecycleI>, 32> m_handles;
    std::size_t m_count { 0 };
};

thread_local HeldRecyclers t_held;

}  // namespace

// A worker finds the handlers in the lists it keeps; see KeptHandlers for how long they live.
void HPMsgCenter::HPMsgTask::operator()()
{
    if (!centre) return;
    HandlerTable<Utility::RecMutex>& table = centre->m_handlers;
    KeptHandlers& kept = KeptHandlers::Mine();
    kept.Enter();
    std::uint64_t version = 0;
    centre->Dispatch(table.Kept(kept, msgId, version), msgId, data, recycler, sender);
    kept.Leave(table.Id(), version, [&] { return table.Version(); });
    t_held.Hold(std::move(recycler));
}

void HPMsgCenter::HPMsgTask::LetGo()
{
    t_held.LetGo();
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

void HPMsgCenter::RegisterEach(const std::uint32_t* msgIds, std::size_t count, Utility::Handle<Interface::MsgHandlerI> handler)
{
    m_handlers.RegisterEach(msgIds, count, handler);
}

void HPMsgCenter::UnregisterEach(const std::uint32_t* msgIds, std::size_t count, Utility::Handle<Interface::MsgHandlerI> handler)
{
    m_handlers.UnregisterEach(msgIds, count, handler);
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
        for (Interface::MsgHandlerI* const handler : *handlers) {
            if (handler == sender) continue;
            RunInCrashGuard([&] { handler->OnHPMsg(msgId, data, Json::Value::null); });
        }
    }
    if (recycler) RunInRecyclerGuard([&] { recycler->Recycle(msgId, data); });
}

}  // namespace Veko::Kernel
