// One instrument's quote updates reach the handlers one after another and in the order they were
// pushed, while other instruments' go on meanwhile: an agent that adds each push's trade to a
// running total must neither see two of them at once nor a later one first.
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "SubscribeStage.h"
#include "kernel/HPMsgCenter.h"

using namespace subscribetest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Two instruments of different lanes, and one of the first's lane.
const STKPTR First(1, L"A");
const STKPTR Second(1, L"B");

class PushOrder : public SubscribeStage {
protected:
    PushOrder()
    {
        // The instruments are chosen for their lanes; the hash deciding them must not change that.
        EXPECT_NE(PushLanes::LaneOf(First), PushLanes::LaneOf(Second));
    }
    ~PushOrder() override
    {
        while (!centre->posted.empty()) centre->Deliver();
    }

    // A tick push of `stock` whose quote copy says `volume`; the copy is watched.
    void Push(const STKPTR& stock, double volume)
    {
        block.Volume = volume;
        service->PushQuote(stock, Parse(L"{\"IsNewTick\": true}"), &block);
    }
    std::vector<std::pair<std::wstring, double>> Posted() const
    {
        std::vector<std::pair<std::wstring, double>> out;
        for (std::size_t i = 0; i < centre->posted.size(); ++i) {
            if (centre->posted[i].msgId != MsgQuoteUpdate) continue;
            const auto& push = centre->Payload<QuotePush>(i);
            out.emplace_back(push.Stock.VKCode, push.Quote->Volume);
        }
        return out;
    }
    std::weak_ptr<DynItemData> Copy(std::size_t index) const { return centre->Payload<QuotePush>(index).Quote; }

    DynItemData block;
};

using Pair = std::pair<std::wstring, double>;

TEST_F(PushOrder, AnInstrumentsNextUpdateGoesOutOnceTheOneBeforeWasDelivered)
{
    Push(First, 1);
    Push(First, 2);
    Push(Second, 1);
    service->PushQuote(First, Parse(L"{\"IsMainFund\": true}"), nullptr);  // not held back
    Push(First, 3);
    EXPECT_THAT(Posted(), ElementsAre(Pair(L"A", 1), Pair(L"B", 1)));
    ASSERT_EQ(centre->posted.size(), 3u);
    EXPECT_EQ(centre->posted[2].msgId, MsgMainFundUpdate);
    const auto first = Copy(0);

    centre->Deliver();
    EXPECT_TRUE(first.expired());
    EXPECT_THAT(Posted(), ElementsAre(Pair(L"A", 2)));
    Push(Second, 2);  // its lane went idle: out at once
    EXPECT_THAT(Posted(), ElementsAre(Pair(L"A", 2), Pair(L"B", 2)));
    centre->Deliver();
    EXPECT_THAT(Posted(), ElementsAre(Pair(L"A", 3)));
    const auto last = Copy(0);
    centre->Deliver();
    EXPECT_THAT(centre->posted, IsEmpty());
    EXPECT_TRUE(last.expired());
    EXPECT_EQ(centre->recycled, 6);
    Push(First, 4);
    EXPECT_THAT(Posted(), ElementsAre(Pair(L"A", 4)));
}

TEST_F(PushOrder, WithoutTheCentreTheWaitingUpdatesAreFreedAndTheLaneGoesOn)
{
    Push(First, 1);
    Push(First, 2);
    Push(First, 3);
    ASSERT_EQ(centre->posted.size(), 1u);
    // The centre went away: what waits is freed once the update out was delivered.
    container->UnregisterService(HPMsgCenterName);
    centre->Deliver();
    EXPECT_THAT(centre->posted, IsEmpty());
    Push(First, 4);  // freed at once, and the lane is idle again
    container->RegisterService(HPMsgCenterName, Handle<Utility::Shared>(centre.get()));
    Push(First, 5);
    EXPECT_THAT(Posted(), ElementsAre(Pair(L"A", 5)));
    EXPECT_EQ(centre->recycled, 1);
}

// Records, per instrument, the volumes in the order they arrive and whether two were ever
// handled at once.
class OrderRecorder : public Interface::MsgHandlerI {
public:
    explicit OrderRecorder(int expected) : m_expected(expected) {}

    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value&) override
    {
        if (msgId != MsgQuoteUpdate) return;
        const auto& push = *static_cast<const QuotePush*>(data);
        const int which = push.Stock.VKCode == L"A" ? 0 : 1;
        if (m_inside[which].fetch_add(1) != 0) overlapped = true;
        std::this_thread::yield();  // room for another worker to come in
        {
            std::lock_guard guard(m_lock);
            seen[which].push_back(push.Quote->Volume);
        }
        m_inside[which].fetch_sub(1);
        std::lock_guard guard(m_lock);
        if (++m_delivered == m_expected) m_done.notify_all();
    }
    void OnVekoNotify(std::uint32_t, const Json::Value&, const Json::Value&) override {}

    bool WaitForAll()
    {
        std::unique_lock guard(m_lock);
        return m_done.wait_for(guard, std::chrono::seconds(60), [&] { return m_delivered == m_expected; });
    }

    std::atomic<bool> overlapped { false };
    std::vector<double> seen[2];

private:
    const int m_expected;
    std::atomic<int> m_inside[2] {};
    std::mutex m_lock;
    std::condition_variable m_done;
    int m_delivered { 0 };
};

TEST_F(PushOrder, TheCentresWorkersDeliverEachInstrumentsUpdatesInTurn)
{
    constexpr int Each = 2000;
    Handle<Kernel::HPMsgCenter> real(new Kernel::HPMsgCenter());
    real->Start();
    Handle<OrderRecorder> recorder(new OrderRecorder(2 * Each));
    real->Register(MsgQuoteUpdate, Handle<Interface::MsgHandlerI>(recorder.get()));
    container->UnregisterService(HPMsgCenterName);
    container->RegisterService(HPMsgCenterName, Handle<Utility::Shared>(real.get()));

    for (int i = 0; i < Each; ++i) {
        Push(First, i);
        Push(Second, i);
    }
    ASSERT_TRUE(recorder->WaitForAll());
    real->Stop();
    EXPECT_FALSE(recorder->overlapped);
    for (const auto& volumes : recorder->seen) {
        ASSERT_EQ(volumes.size(), std::size_t(Each));
        for (int i = 0; i < Each; ++i) ASSERT_EQ(volumes[std::size_t(i)], i) << "the " << i << "th update";
    }
}

}  // namespace
