#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "centre_fixtures.h"
#include "kernel/HPMsgCenter.h"

using namespace centres;
using Veko::Interface::MsgHandlerI;
using Veko::Interface::MsgRecycleI;
using Veko::Kernel::HPMsgCenter;

namespace {

constexpr std::uint32_t kQuote = 30001;

Handle<HPMsgCenter> StartedCentre()
{
    Handle<HPMsgCenter> centre(new HPMsgCenter(&ShortStopSleep));
    centre->Start();
    return centre;
}

struct Record {
    int value { 0 };
};

// Frees the records it is given and counts them.
class FreeingRecycler : public MsgRecycleI {
public:
    void Recycle(std::uint32_t, void* data) override
    {
        delete static_cast<Record*>(data);
        ++recycled;
    }
    std::atomic<int> recycled { 0 };
};

}  // namespace

TEST(HPMsgCenter, PostRunsBothHandlersOnOneWorkerInAddressOrderThenRecyclesOnce)
{
    CallLog log;
    Handle<MsgHandlerI> first(new Recorder(log));
    Handle<MsgHandlerI> second(new Recorder(log));
    Handle<MsgRecycleI> recycler(new RecordingRecycler(log));
    auto centre = StartedCentre();
    centre->Register(kQuote, second);
    centre->Register(kQuote, first);

    Record record;
    centre->PostAsync(kQuote, &record, recycler, nullptr);
    ASSERT_TRUE(log.WaitFor(3));
    std::this_thread::sleep_for(50ms);  // room for a wrong second recycle

    const auto calls = log.Snapshot();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].who, std::min<const void*>(first.get(), second.get()));
    EXPECT_EQ(calls[1].who, std::max<const void*>(first.get(), second.get()));
    EXPECT_EQ(calls[2].who, recycler.get());
    for (const auto& call : calls) {
        EXPECT_EQ(call.thread, calls[0].thread);
        EXPECT_EQ(call.data, &record);
        EXPECT_EQ(call.msgId, kQuote);
    }
    EXPECT_NE(calls[0].thread, std::this_thread::get_id());
    centre->Stop();
}

TEST(HPMsgCenter, SendWithoutHandlersRecyclesOnTheCallersThread)
{
    CallLog log;
    Handle<MsgRecycleI> recycler(new RecordingRecycler(log));
    Handle<HPMsgCenter> centre(new HPMsgCenter(&ShortStopSleep));  // a send needs no start
    Record record;
    centre->Send(10003, &record, recycler, nullptr);
    const auto calls = log.Snapshot();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].who, recycler.get());
    EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
    EXPECT_EQ(calls[0].data, &record);
}

TEST(HPMsgCenter, TheSenderIsSkipped)
{
    CallLog log;
    Handle<MsgHandlerI> poster(new Recorder(log));
    Handle<MsgHandlerI> other(new Recorder(log));
    auto centre = StartedCentre();
    centre->Register(kQuote, poster);
    centre->Register(kQuote, other);
    centre->PostAsync(kQuote, nullptr, Handle<MsgRecycleI>(), poster.get());
    ASSERT_TRUE(log.WaitFor(1));
    centre->Send(kQuote, nullptr, Handle<MsgRecycleI>(), poster.get());
    std::this_thread::sleep_for(50ms);
    const auto calls = log.Snapshot();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].who, other.get());
    EXPECT_EQ(calls[1].who, other.get());
    centre->Stop();
}

TEST(HPMsgCenter, WithoutARecyclerTheDataStaysThePosters)
{
    CallLog log;
    Handle<MsgHandlerI> handler(new Recorder(log));
    auto centre = StartedCentre();
    centre->Register(kQuote, handler);
    auto record = std::make_unique<Record>();
    record->value = 7;
    centre->PostAsync(kQuote, record.get(), Handle<MsgRecycleI>(), nullptr);
    ASSERT_TRUE(log.WaitFor(1));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(log.Snapshot().size(), 1u);
    EXPECT_EQ(record->value, 7);
    centre->Stop();
}

TEST(HPMsgCenter, PostWhileNotRunningIsNeitherDeliveredNorRecycled)
{
    CallLog log;
    Handle<MsgHandlerI> handler(new Recorder(log));
    Handle<MsgRecycleI> recycler(new RecordingRecycler(log));
    Handle<HPMsgCenter> centre(new HPMsgCenter(&ShortStopSleep));
    centre->Register(kQuote, handler);
    Record record;
    centre->PostAsync(kQuote, &record, recycler, nullptr);  // never started
    centre->Start();
    centre->Stop();
    centre->PostAsync(kQuote, &record, recycler, nullptr);  // stopped
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(log.Snapshot().empty());
}

TEST(HPMsgCenter, HandlersMayRegisterUnregisterPostAndSendDuringADelivery)
{
    CallLog log;
    auto centre = StartedCentre();
    Handle<MsgHandlerI> echo(new Recorder(log));
    Handle<MsgHandlerI> busy(new Recorder(log, [&](std::uint32_t msgId) {
        if (msgId != kQuote) return;
        centre->Register(kQuote + 1, echo);
        centre->Send(kQuote + 1, nullptr, Handle<MsgRecycleI>(), nullptr);
        centre->PostAsync(kQuote + 1, nullptr, Handle<MsgRecycleI>(), nullptr);
        centre->Unregister(kQuote, echo);
    }));
    centre->Register(kQuote, busy);
    centre->Register(kQuote, echo);
    centre->PostAsync(kQuote, nullptr, Handle<MsgRecycleI>(), nullptr);
    ASSERT_TRUE(log.WaitFor(4));
    centre->Send(kQuote, nullptr, Handle<MsgRecycleI>(), nullptr);
    ASSERT_TRUE(log.WaitFor(7));
    centre->Stop();
}

TEST(HPMsgCenter, AMillionPostsWithoutAHandlerAreAllRecycledAndLeakNothing)
{
    constexpr int kPosts = 1'000'000;
    Handle<FreeingRecycler> recycler(new FreeingRecycler);
    auto centre = StartedCentre();
    const std::size_t before = HeapInUse();
    for (int i = 0; i < kPosts; ++i) centre->PostAsync(kQuote, new Record, recycler, nullptr);
    for (int waited = 0; recycler->recycled < kPosts && waited < 3000; ++waited) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(recycler->recycled.load(), kPosts);
    EXPECT_LT(HeapInUse(), before + 256 * 1024);
    centre->Stop();
}
