// MsgReceiver: the base of windows and other long-lived objects that want numbered messages
// from either message centre without being reference counted themselves.
//
// The receiver owns a counted MyMsgHandler, which the centres hold; the handler forwards each
// delivery to the receiver only while it is attached. A subclass registers its numbers through
// m_msgHandler (AddMsg, AddHPMsg) and overrides OnHPMsg and OnVekoNotify; to hand a message
// to its window's thread it stores it in one of the three mailboxes and posts a window message
// with the number (PostToWindow).
//
// Threads: deliveries come on the centres' worker threads (or a sender's thread). The
// handler's recursive lock guards its owner pointer and is held while the owner's OnHPMsg or
// OnVekoNotify runs, so deliveries to one receiver run one at a time, and DetachHandler waits
// for a running one: an owner must never wait inside them for a thread that is detaching it.
// Attach and detach run on the owner's thread. A subclass whose overrides touch its own
// members calls DetachHandler first in its destructor, before those members go.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/component/MsgHandler.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "sdk/core/Shared.h"
#include "sdk/json/value.h"
#include "sdk/window/PostPool.h"

namespace Veko::Kernel {

class MsgReceiver {
public:
    // The counted part that the centres hold.
    class MyMsgHandler : public MsgHandler {
    public:
        // Forward under the lock while the owner is set; otherwise the message is dropped.
        void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;
        void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

        void SetOwner(MsgReceiver* owner);

    private:
        MsgReceiver* m_owner { nullptr };
        Utility::RecMutex m_ownerLock;
    };

    // Ties a receiver's attachment to the life of a counted owner: attaches when made,
    // detaches when its last handle goes.
    class Sweeper : public Utility::Shared {
    public:
        explicit Sweeper(MsgReceiver* receiver);
        ~Sweeper() override;

    private:
        MsgReceiver* const m_receiver;
    };

    MsgReceiver();
    MsgReceiver(const MsgReceiver&) = delete;
    MsgReceiver& operator=(const MsgReceiver&) = delete;
    virtual ~MsgReceiver();

    virtual void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra);
    virtual void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra);

    // Makes a handler when there is none and points it at this receiver.
    void AttachHandler();
    // Unregisters the handler from both centres, then, once a running delivery has left the
    // owner, cuts it off and lets it go.
    void DetachHandler();

protected:
    // Empty only while detached.
    Utility::Handle<MyMsgHandler> m_msgHandler;
    CPostPool<msg_item_s> m_itemPool;
    CPostPool<std::wstring> m_textPool;
    CPostPool<Json::Value> m_jsonPool;
};

}  // namespace Veko::Kernel
