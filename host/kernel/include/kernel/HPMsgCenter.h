// HPMsgCenter: the high-performance message centre, "Veko.MsgCenter.HighPerformance". The
// data is a pointer that is never copied; a post makes one queued task per message, whose
// handlers run one after another on one worker in ascending address order (the poster
// excepted), after which the recycler, when there is one, runs exactly once on that worker,
// also when no handler was registered. A send does the same on the caller's thread.
//
// Threads: any thread may call any operation, handlers and recyclers included (the table
// lock is never held while they run); MsgPool says how posters meet a Stop. Workers find a
// message's handlers in the lists they keep (KeptHandlers), so a delivery takes no lock while
// the table is unchanged; a post sent after Unregister returned never reaches the handler, and a
// handler the table let go is held no longer than a delivery already using it. Queued tasks
// point at the centre, so its destructor stops the pool first: never release the last handle
// to a running centre from one of its own handlers. A worker releases the recycler handles of
// the messages it delivered together, every few dozen messages and before it waits for more
// or ends: one count that the posters raise is then not fought over per message. Handler
// calls run in the crash guard, recycler calls in the recycler guard (a crash box before the
// process ends).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "kernel/HandlerTable.h"
#include "kernel/MsgPool.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "sdk/core/ThreadPool.h"
#include "sdk/kernel/HPMsgCenterI.h"

namespace Veko::Kernel {

class HPMsgCenter : public Interface::HPMsgCenterI {
public:
    // One queued message.
    struct HPMsgTask {
        HPMsgCenter* centre { nullptr };
        std::uint32_t msgId { 0 };
        void* data { nullptr };
        Utility::Handle<Interface::MsgRecycleI> recycler;
        Interface::MsgHandlerI* sender { nullptr };

        // Delivers, and keeps the recycler's handle on the worker until LetGo.
        void operator()();
        // Releases the recycler handles that the calling worker keeps.
        static void LetGo();
    };

    using Pool = MsgPool<HPMsgTask>::Pool;

    // `stopSleep` paces the pool's Stop; tests pass a short one.
    explicit HPMsgCenter(Pool::StopSleep stopSleep = {});
    ~HPMsgCenter() override;

    void Start() override;
    // Waiting messages are dropped without delivery and without their recyclers.
    void Stop() override;
    void Register(std::uint32_t msgId, Utility::Handle<Interface::MsgHandlerI> handler) override;
    void Unregister(std::uint32_t msgId, Utility::Handle<Interface::MsgHandlerI> handler) override;
    void RegisterEach(const std::uint32_t* msgIds, std::size_t count,
                      Utility::Handle<Interface::MsgHandlerI> handler) override;
    void UnregisterEach(const std::uint32_t* msgIds, std::size_t count,
                        Utility::Handle<Interface::MsgHandlerI> handler) override;
    // Unless the centre runs, the message is neither delivered nor recycled.
    void PostAsync(std::uint32_t msgId, void* data, Utility::Handle<Interface::MsgRecycleI> recycler,
                   Interface::MsgHandlerI* sender) override;
    // Works whether the centre runs or not.
    void Send(std::uint32_t msgId, void* data, Utility::Handle<Interface::MsgRecycleI> recycler,
              Interface::MsgHandlerI* sender) override;

private:
    // Calls the handlers (null: none), then the recycler.
    void Dispatch(const HandlerList* handlers, std::uint32_t msgId, void* data,
                  const Utility::Handle<Interface::MsgRecycleI>& recycler, Interface::MsgHandlerI* sender);

    HandlerTable<Utility::RecMutex> m_handlers;
    MsgPool<HPMsgTask> m_pool;
};

}  // namespace Veko::Kernel
