// MsgCenter: the normal message centre, "Veko.MsgCenter.Normal". JSON payloads; a post makes
// one queued delivery per handler, the poster excepted, all sharing one copy of the payload;
// a send delivers at once on the caller's thread in ascending handler address order.
//
// Threads: any thread may call any operation, handlers included (the table lock is never held
// while a handler runs); MsgPool says how posters meet a Stop.
// Posted deliveries run on the pool's workers, several at once and in no fixed order. Every
// handler call runs in the crash guard: anything escaping it ends the process after a report.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "kernel/HandlerTable.h"
#include "kernel/MsgPool.h"
#include "sdk/core/Handle.h"
#include "sdk/core/Mutex.h"
#include "sdk/core/ThreadPool.h"
#include "sdk/json/value.h"
#include "sdk/kernel/MsgCenterI.h"

namespace Veko::Kernel {

class MsgCenter : public Interface::MsgCenterI {
public:
    // One posted message, shared by all of its deliveries.
    struct VekoMsg2 {
        Interface::MsgHandlerI* sender { nullptr };
        std::uint32_t msgId { 0 };
        Json::Value payload;
    };

    // One queued delivery: the message to one handler.
    struct VekoMsgTask {
        std::shared_ptr<VekoMsg2> msg;
        Utility::Handle<Interface::MsgHandlerI> handler;

        void operator()() const;
    };

    using Pool = MsgPool<VekoMsgTask>::Pool;

    // `stopSleep` paces the pool's Stop; tests pass a short one.
    explicit MsgCenter(Pool::StopSleep stopSleep = {});
    ~MsgCenter() override;

    void Start() override;
    // Drops the waiting deliveries and every registration.
    void Stop() override;
    void Register(std::uint32_t msgId, Utility::Handle<Interface::MsgHandlerI> handler) override;
    void Unregister(std::uint32_t msgId, Utility::Handle<Interface::MsgHandlerI> handler) override;
    void RegisterEach(const std::uint32_t* msgIds, std::size_t count,
                      Utility::Handle<Interface::MsgHandlerI> handler) override;
    void UnregisterEach(const std::uint32_t* msgIds, std::size_t count,
                        Utility::Handle<Interface::MsgHandlerI> handler) override;
    // Does nothing, the payload included, unless the centre runs.
    void Post(std::uint32_t msgId, Json::Value&& payload, Interface::MsgHandlerI* sender) override;
    void Post(std::uint32_t msgId, const Json::Value& payload, Interface::MsgHandlerI* sender) override;
    // Works whether the centre runs or not.
    void Send(std::uint32_t msgId, const Json::Value& payload, Interface::MsgHandlerI* sender) override;
    // False while the centre does not run, as a post then reaches nobody.
    bool IsListened(std::uint32_t msgId) override;

private:
    void Queue(const std::shared_ptr<VekoMsg2>& msg);
    HandlerTable<Utility::Mutex> m_handlers;
    MsgPool<VekoMsgTask> m_pool;
};

}  // namespace Veko::Kernel
