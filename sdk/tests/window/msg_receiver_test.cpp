/*
 * Drives MsgReceiver through the kernel's real message centres: what arrives while a handler is
 * attached, what stops after detaching, and how destruction meets a delivery in progress. Receiver
 * writes into a Seen owned by the test, so results can be read when the receiver is gone. Two
 * gates hold a delivery on its worker while another thread tries to destroy the receiver. The
 * handler's reference count then shows whether the centres have given up their registrations.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "WindowFixtures.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/window/MsgReceiver.h"

using Veko::Kernel::MsgReceiver;
using windowtest::Gate;
using windowtest::Handle;
using windowtest::RealKernel;

namespace {

// This number is registered with AddMsg and arrives in OnVekoNotify; the next one goes through
// AddHPMsg to OnHPMsg.
constexpr std::uint32_t kNotice = 10000900;
constexpr std::uint32_t kData = 30100;

// What reached a receiver; outlives it.
struct Seen {
    // The counters are raised after the plain fields below are written, so a test should see the
    // count, or join the threads concerned, before it reads those fields.
    std::atomic<int> notices { 0 };
    std::atomic<int> data { 0 };
    Json::Value lastPayload;
    void* lastData { nullptr };
};

class Receiver : public MsgReceiver {
public:
    explicit Receiver(Seen& seen, Gate* entered = nullptr, Gate* leave = nullptr)
        : m_seen(seen), m_entered(entered), m_leave(leave)
    {
    }
    // Detaching has to happen in the most derived destructor. Later, the overrides and members
    // that a running delivery uses would already be gone.
    ~Receiver() override { DetachHandler(); }

    // Needs an attached handler, since DetachHandler leaves m_msgHandler empty. A new handler
    // starts without registrations, so this is called again after each attach.
    void Register()
    {
        m_msgHandler->AddMsg(kNotice);
        m_msgHandler->AddHPMsg(kData);
    }
    Handle<MyMsgHandler> Handler() const { return m_msgHandler; }

    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value&) override
    {
        if (msgId != kData) return;
        // Opened before the wait, so the test knows that the delivery is inside the callback and
        // not merely queued.
        if (m_entered) m_entered->Open();
        if (m_leave) m_leave->Wait();
        m_seen.lastData = data;
        ++m_seen.data;
    }
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&) override
    {
        if (msgId != kNotice) return;
        m_seen.lastPayload = payload;
        ++m_seen.notices;
    }

private:
    Seen& m_seen;
    Gate* m_entered;
    Gate* m_leave;
};

// The tests count right after this returns, so both sends must have delivered by then. The address
// of the local marker is also valid only that long.
void SendBoth(int marker)
{
    Json::Value payload;
    payload[L"marker"] = marker;
    SendJsonMsg(kNotice, payload);
    GetHPMsgCenter()->Send(kData, &marker, {}, nullptr);
}

}  // namespace

TEST(MsgReceiver, ForwardsWhileAttachedAndNothingOnceDetached)
{
    RealKernel kernel;
    Seen seen;
    Receiver receiver(seen);
    receiver.Register();

    SendBoth(1);
    EXPECT_EQ(seen.notices, 1);
    EXPECT_EQ(seen.data, 1);
    EXPECT_EQ(seen.lastPayload[L"marker"].asInt(), 1);

    const Handle<MsgReceiver::MyMsgHandler> handler = receiver.Handler();
    receiver.DetachHandler();
    EXPECT_FALSE(receiver.Handler());
    // Only this test's handle is left: neither centre holds a registration.
    EXPECT_EQ(handler->GetRef(), 1);

    SendBoth(2);
    // A late delivery straight to the detached handler is dropped as well.
    int marker = 3;
    // Calls the handler without a centre, as a worker would that had fetched it just before the
    // detach.
    handler->OnHPMsg(kData, &marker, Json::Value());
    handler->OnVekoNotify(kNotice, Json::Value(), Json::Value());
    EXPECT_EQ(seen.notices, 1);
    EXPECT_EQ(seen.data, 1);

    // Attached again, with a handler of its own.
    receiver.AttachHandler();
    ASSERT_TRUE(receiver.Handler());
    // The old handler is still held here, so its address cannot be reused and different pointers
    // do mean different objects.
    EXPECT_NE(receiver.Handler().get(), handler.get());
    receiver.Register();
    SendBoth(4);
    EXPECT_EQ(seen.notices, 2);
    EXPECT_EQ(seen.data, 2);
}

TEST(MsgReceiver, DestroyedMidDeliveryWaitsForTheOwnersCall)
{
    RealKernel kernel;
    Seen seen;
    Gate entered;
    Gate leave;
    auto receiver = std::make_unique<Receiver>(seen, &entered, &leave);
    receiver->Register();
    const Handle<MsgReceiver::MyMsgHandler> handler = receiver->Handler();

    int marker = 7;
    // Posted and not sent, so the callback runs on a worker and this thread is free to start the
    // destruction.
    PostHPMsg(kData, &marker, nullptr, {});
    ASSERT_TRUE(entered.Wait());

    std::atomic<bool> destroyed { false };
    // The destructor is expected to block until the callback ends, so it gets a thread of its own;
    // on this one, leave would not be opened.
    std::thread destroyer([&] {
        receiver.reset();
        destroyed = true;
    });
    // Gives the destroyer time to reach the wait. A slow start cannot fail the check, because
    // destroyed has to stay false for as long as leave is shut.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(destroyed) << "the destructor did not wait for the running delivery";
    leave.Open();
    destroyer.join();

    // The delivery that was running is finished and counted, not cut off.
    EXPECT_EQ(seen.data, 1);
    EXPECT_EQ(seen.lastData, &marker);
    // The worker lets go of its copy of the handler list just after the call.
    EXPECT_TRUE(windowtest::WaitForSoleHandle(handler));
    Json::Value payload;
    SendJsonMsg(kNotice, payload);
    GetHPMsgCenter()->Send(kData, &marker, {}, nullptr);
    EXPECT_EQ(seen.data, 1);
    EXPECT_EQ(seen.notices, 0);
}

TEST(MsgReceiver, SweeperAttachesForItsLifeAndDetachesWhenItsLastHandleGoes)
{
    RealKernel kernel;
    Seen seen;
    Receiver receiver(seen);
    // A receiver comes with a handler already attached. Removing it first makes sure that the one
    // seen below was attached by the sweeper.
    receiver.DetachHandler();
    {
        const Handle<MsgReceiver::Sweeper> sweeper(new MsgReceiver::Sweeper(&receiver));
        ASSERT_TRUE(receiver.Handler());
        receiver.Register();
        SendBoth(1);
        EXPECT_EQ(seen.data, 1);
    }
    EXPECT_FALSE(receiver.Handler());
    SendBoth(2);
    EXPECT_EQ(seen.data, 1);
    EXPECT_EQ(seen.notices, 1);

    // A sweeper without a receiver has nothing to do.
    const Handle<MsgReceiver::Sweeper> empty(new MsgReceiver::Sweeper(nullptr));
}

TEST(MsgReceiver, WithoutAContainerNothingIsRegisteredAndNothingRaises)
{
    // No RealKernel is made here, so the global container is null and registering has no centre to
    // go to.
    Seen seen;
    Receiver receiver(seen);
    receiver.Register();
    const Handle<MsgReceiver::MyMsgHandler> handler = receiver.Handler();
    receiver.DetachHandler();
    EXPECT_EQ(handler->GetRef(), 1);
}
