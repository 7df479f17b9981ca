// MsgHandler: an object that registers for numbered messages at either message centre.
//
// A centre holds a counted handle to every registered handler, so a handler stays alive while
// any of its numbers is registered; its owner removes them (RemoveAllMsgs) before it can end.
// The destructor unregisters nothing.
//
// Threads: registration may be called from any thread; m_lock guards both id sets and is held
// while RemoveAllMsgs calls the centres. Deliveries arrive on the centres' worker threads
// (posted) or on the sender's thread (sent), possibly several at once.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "sdk/core/RecMutex.h"
#include "sdk/kernel/MsgHandlerI.h"

namespace Veko::Kernel {

class MsgHandler : public Interface::MsgHandlerI {
public:
    MsgHandler();
    ~MsgHandler() override;

    // Without the centre nothing is registered and the number is not recorded.
    void AddMsg(std::uint32_t msgId);
    void AddHPMsg(std::uint32_t msgId);
    // Several numbers at once: the centre is looked up once and changes its table once.
    void AddMsgs(std::initializer_list<std::uint32_t> msgIds);
    void AddHPMsgs(std::initializer_list<std::uint32_t> msgIds);
    void RemoveMsg(std::uint32_t msgId);
    void RemoveHPMsg(std::uint32_t msgId);
    // A set whose centre is missing stays as it is.
    void RemoveAllMsgs();

    // Both do nothing unless a subclass overrides them.
    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

private:
    // Each in ascending order, each number once: a handler follows a few numbers, which one
    // block holds.
    std::vector<std::uint32_t> m_normalIds;
    std::vector<std::uint32_t> m_hpIds;
    Utility::RecMutex m_lock;
};

}  // namespace Veko::Kernel
