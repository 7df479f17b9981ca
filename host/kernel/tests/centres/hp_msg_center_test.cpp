/*
 * Drives the HPMsgCenter through its public calls and checks who was called, on which thread, in
 * which order, and who frees the data. Handlers and recyclers write to a shared CallLog or to
 * atomic counters, which the test thread waits on before it asserts. A message's recycle comes
 * after its handlers, so tests that count recycles take a full count as proof that the deliveries
 * are over. Later tests post bursts so that workers hold handler lists, then change the
 * registrations and check that neither a wrong call nor a leftover handle results. Where no call
 * may follow, a short sleep gives it time to show up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "centre_fixtures.h"
#include "kernel/HPMsgCenter.h"

using namespace centres;
using Veko::Interface::MsgHandlerI;
using Veko::Interface::MsgRecycleI;
using Veko::Kernel::HPMsgCenter;

namespace {

constexpr std::uint32_t kQuote = 30001;

// Each call makes a separate centre, so no registration carries over from one test to the next.
// The tests stop it themselves.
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
        // The cast holds only for data made with `new Record`; a stack record or a number posing
        // as a pointer must not be posted with this recycler.
        delete static_cast<Record*>(data);
        // Counted after the delete, so once the count reaches the number of posts, every record
        // has already been freed and the heap can be measured.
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

    // Lives on the stack, so the delivery must be over before the test returns; the wait below
    // covers the recycle, which is the last use of the address.
    Record record;
    centre->PostAsync(kQuote, &record, recycler, nullptr);
    // Three calls are two handlers plus one recycle.
    ASSERT_TRUE(log.WaitFor(3));
    std::this_thread::sleep_for(50ms);  // room for a wrong second recycle

    const auto calls = log.Snapshot();
    ASSERT_EQ(calls.size(), 3u);
    // Which of the two handlers got the lower address is up to the allocator, so the expected
    // order is worked out here and not taken from the order of creation or registration.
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
    // Nothing is registered for this number, so the recycle is the only call to expect. The log is
    // read without waiting, because a send has done all its work when it returns.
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
    // The sender is given as the raw address of a registered handler. The empty recycler handle
    // keeps recycles out of the log, so each entry is a handler call.
    centre->PostAsync(kQuote, nullptr, Handle<MsgRecycleI>(), poster.get());
    // Waiting here puts the posted call first in the log, before the send adds the second one.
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
    // The unique_ptr still owns the record, so it must outlive the delivery, and a recycle that
    // freed it would lead to a double delete.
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
    // The later Start must not bring this message back. An accepted message would be recycled even
    // without a handler, so the empty log at the end shows that it was dropped, not merely
    // undelivered.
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
    // The action captures the centre and echo by reference, so both are declared before it and
    // must stay in place until the deliveries are done.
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
    // Four calls: busy and echo for kQuote, then echo for the message sent and for the one posted
    // on kQuote + 1. Echo gets kQuote even if busy unregisters it first, since a delivery finishes
    // with the handlers it began with.
    ASSERT_TRUE(log.WaitFor(4));
    centre->Send(kQuote, nullptr, Handle<MsgRecycleI>(), nullptr);
    // Three more make seven: busy on kQuote, then echo for the new send and the new post.
    ASSERT_TRUE(log.WaitFor(7));
    centre->Stop();
}

TEST(HPMsgCenter, AMillionPostsWithoutAHandlerAreAllRecycledAndLeakNothing)
{
    constexpr int kPosts = 1'000'000;
    Handle<FreeingRecycler> recycler(new FreeingRecycler);
    auto centre = StartedCentre();
    // Taken after the centre has started, so that its own setup is not counted as growth.
    const std::size_t before = HeapInUse();
    for (int i = 0; i < kPosts; ++i) centre->PostAsync(kQuote, new Record, recycler, nullptr);
    // Polls every 10 ms for at most 3000 rounds, about 30 seconds, so a lost message ends in a
    // failed count and not in a hang.
    for (int waited = 0; recycler->recycled < kPosts && waited < 3000; ++waited) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(recycler->recycled.load(), kPosts);
    // The allowance is 262,144 bytes for a million posts, so even one byte left behind per post
    // would go over it.
    EXPECT_LT(HeapInUse(), before + 256 * 1024);
    centre->Stop();
}

namespace {

// Counts, per handler and per round (the data pointer carries the round), the messages it saw.
class RoundCounter : public MsgHandlerI {
public:
    // Sizes both `seen` and the table of rounds, so a round posted as data must stay below it.
    static constexpr int kRounds = 4;
    void OnHPMsg(std::uint32_t, void* data, const Json::Value&) override
    {
        // The pointer is only a number in disguise and is never dereferenced. Round 0 arrives as a
        // null pointer and counts in seen[0].
        ++seen[reinterpret_cast<std::uintptr_t>(data)];
    }
    void OnVekoNotify(std::uint32_t, const Json::Value&, const Json::Value&) override {}
    std::atomic<int> seen[kRounds] {};
};

// Leaves the data alone, which is why it can be given null or a number cast to a pointer.
class CountingRecycler : public MsgRecycleI {
public:
    void Recycle(std::uint32_t, void*) override { ++recycled; }
    bool WaitFor(int count)
    {
        // Gives up after 1000 sleeps of 10 ms, about ten seconds. The count is compared once more
        // after the loop, so a recycle during the last sleep still counts.
        for (int waited = 0; recycled < count && waited < 1000; ++waited) std::this_thread::sleep_for(10ms);
        return recycled >= count;
    }
    std::atomic<int> recycled { 0 };
};

// Tells when the handler object is gone, and logs it when given a log.
struct Released {
    // Takes the place of the message number in the log entry that marks a handler's destruction.
    static constexpr std::uint32_t kGone = 0xFFFFFFFF;
    void Set(const MsgHandlerI* who)
    {
        // Logged before `gone` is set, so a test woken by WaitFor finds the entry in its snapshot.
        if (log) log->Add({ who, kGone, nullptr, {}, std::this_thread::get_id() });
        {
            std::lock_guard<std::mutex> lock(mutex);
            gone = true;
        }
        changed.notify_all();
    }
    bool WaitFor()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate covers a handler that went before the wait began. On a timeout the result
        // is false.
        return changed.wait_for(lock, 10s, [&] { return gone; });
    }
    CallLog* log { nullptr };
    std::mutex mutex;
    std::condition_variable changed;
    bool gone { false };
};

// The state is shared because it must outlive the handler: the destructor runs on whichever thread
// drops the last handle, while the test still waits on that state.
class Releasing : public Recorder {
public:
    Releasing(CallLog& log, std::shared_ptr<Released> released, std::function<void(std::uint32_t)> action = {})
        : Recorder(log, std::move(action)), m_released(std::move(released))
    {
    }
    ~Releasing() override { m_released->Set(this); }

private:
    std::shared_ptr<Released> m_released;
};

constexpr int kBurst = 300;  // enough for several workers to deliver and keep the list

}  // namespace

// Workers keep the lists they used; each change must still reach the very next message.
TEST(HPMsgCenter, EveryPostAfterAChangeReachesExactlyTheHandlersThenRegistered)
{
    Handle<RoundCounter> first(new RoundCounter);
    Handle<RoundCounter> second(new RoundCounter);
    Handle<CountingRecycler> recycler(new CountingRecycler);
    auto centre = StartedCentre();
    struct Round {
        // A plain function pointer is enough because the lambdas capture nothing and get the
        // centre and both handlers as arguments.
        void (*change)(HPMsgCenter&, const Handle<RoundCounter>&, const Handle<RoundCounter>&);
        bool first, second;
    };
    // The rows build on each other: both handlers, then only the first, then only the second, then
    // none. Reordering them would break the expected flags.
    const Round rounds[RoundCounter::kRounds] = {
        { [](HPMsgCenter& c, const auto& a, const auto& b) { c.Register(kQuote, a), c.Register(kQuote, b); }, true, true },
        { [](HPMsgCenter& c, const auto&, const auto& b) { c.Unregister(kQuote, b); }, true, false },
        { [](HPMsgCenter& c, const auto& a, const auto& b) { c.Unregister(kQuote, a), c.Register(kQuote, b); }, false, true },
        { [](HPMsgCenter& c, const auto&, const auto& b) { c.Unregister(kQuote, b); }, false, false },
    };
    for (std::uintptr_t round = 0; round < RoundCounter::kRounds; ++round) {
        rounds[round].change(*centre, first, second);
        for (int i = 0; i < kBurst; ++i) centre->PostAsync(kQuote, reinterpret_cast<void*>(round), recycler, nullptr);
        // The recycle count runs on across rounds, so round 2 waits for 3 * 300 = 900. Waiting
        // before the next change keeps a round's messages from meeting the next round's
        // registrations, and it works in the last round too, where no handler is left.
        ASSERT_TRUE(recycler->WaitFor(static_cast<int>(round + 1) * kBurst));
        EXPECT_EQ(first->seen[round], rounds[round].first ? kBurst : 0) << "round " << round;
        EXPECT_EQ(second->seen[round], rounds[round].second ? kBurst : 0) << "round " << round;
    }
    centre->Stop();
}

// However the centre lets a handler go, no worker that delivered to it keeps it alive once
// idle: the last outside handle then deletes it.
TEST(HPMsgCenter, AHandlerLetGoIsDeletedThoughIdleWorkersDeliveredToIt)
{
    enum class LetGo { Unregister, UnregisterAfterAnotherRegistered, UnregisterItselfInADelivery, Stop };
    for (LetGo way : { LetGo::Unregister, LetGo::UnregisterAfterAnotherRegistered, LetGo::UnregisterItselfInADelivery,
                       LetGo::Stop }) {
        SCOPED_TRACE(static_cast<int>(way));
        CallLog log;
        auto released = std::make_shared<Released>();
        Handle<CountingRecycler> recycler(new CountingRecycler);
        auto centre = StartedCentre();
        // A raw pointer, because a handle held by the handler's own action would keep the handler
        // alive for good. It is set below, before the message that reads it is posted.
        MsgHandlerI* self = nullptr;
        Handle<MsgHandlerI> handler(new Releasing(log, released, [&](std::uint32_t msgId) {
            if (msgId != kQuote + 1) return;
            // The handler is running, so the delivery still holds it and a new handle can be made
            // from its address.
            centre->Unregister(kQuote, Handle<MsgHandlerI>(self));
            centre->Unregister(kQuote + 1, Handle<MsgHandlerI>(self));
        }));
        self = handler.get();
        centre->Register(kQuote, handler);
        centre->Register(kQuote + 1, handler);
        for (int i = 0; i < kBurst; ++i) centre->PostAsync(kQuote, nullptr, recycler, nullptr);
        // With every message recycled, the handler calls are over, and only kept lists could still
        // hold the handler.
        ASSERT_TRUE(recycler->WaitFor(kBurst));
        // A registration after the deliveries leaves the workers' lists, with the handler, to
        // their next use.
        Handle<RoundCounter> other(new RoundCounter);
        switch (way) {
        case LetGo::Unregister:
            centre->Unregister(kQuote, handler);
            centre->Unregister(kQuote + 1, handler);
            break;
        case LetGo::UnregisterAfterAnotherRegistered:
            centre->Register(kQuote, other);
            centre->Register(kQuote + 1, other);
            centre->Unregister(kQuote, handler);
            centre->Unregister(kQuote + 1, handler);
            break;
        case LetGo::UnregisterItselfInADelivery:
            centre->PostAsync(kQuote + 1, nullptr, recycler, nullptr);
            // The self-unregistering message is number 301, so its recycle shows that the action
            // has run.
            ASSERT_TRUE(recycler->WaitFor(kBurst + 1));
            break;
        case LetGo::Stop:
            // Stop alone has to let the handler go here. The common Stop after the switch then
            // runs a second time on the same centre.
            centre->Stop();
            break;
        }
        // Drops the last outside handle; from here on only the centre or one of its workers could
        // keep the handler.
        handler = Handle<MsgHandlerI>();
        EXPECT_TRUE(released->WaitFor());
        centre->Stop();
    }
}

// A handler that another handler of the same message lets go, by unregistering it and dropping
// the last outside handle, is still called and lives until the delivery is over.
TEST(HPMsgCenter, AHandlerLetGoDuringADeliveryLivesUntilItEnds)
{
    CallLog log;
    Handle<CountingRecycler> recycler(new CountingRecycler);
    auto centre = StartedCentre();
    Handle<MsgHandlerI> late;
    std::atomic<bool> letGo { false };
    const auto letGoLate = [&](std::uint32_t) {
        // Both handlers share this action. The exchange returns false to the first caller only, so
        // the late handler's own call does nothing here.
        if (letGo.exchange(true)) return;  // only the first handler called
        centre->Unregister(kQuote, late);
        late = Handle<MsgHandlerI>();
    };
    std::shared_ptr<Released> gone[2] = { std::make_shared<Released>(), std::make_shared<Released>() };
    // Handlers are called in address order, and the addresses are known only once both exist. So
    // two equal handlers are made first and the roles handed out afterwards.
    Handle<MsgHandlerI> both[2] = { Handle<MsgHandlerI>(new Releasing(log, gone[0], letGoLate)),
                                    Handle<MsgHandlerI>(new Releasing(log, gone[1], letGoLate)) };
    // If both[0] has the lower address it is called first, so the late one is both[1].
    const int lateOne = both[0].get() < both[1].get() ? 1 : 0;
    const Handle<MsgHandlerI> early = both[1 - lateOne];
    // Kept for comparison only; the object is gone by the time this address is checked.
    const MsgHandlerI* lateObject = both[lateOne].get();
    gone[lateOne]->log = &log;
    // Moved and not copied, because a handle left in `both` would keep the late handler alive
    // after the delivery.
    late = std::move(both[lateOne]);
    centre->Register(kQuote, early);
    centre->Register(kQuote, late);
    centre->PostAsync(kQuote, nullptr, recycler, nullptr);
    ASSERT_TRUE(recycler->WaitFor(1));
    // A separate wait, since the recycle does not show that the worker has already let go of the
    // handler.
    EXPECT_TRUE(gone[lateOne]->WaitFor());
    const auto calls = log.Snapshot();
    // The early call, the late call, then the late handler's destruction. Had it died during the
    // delivery, the last entry would come sooner.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].who, early.get());
    EXPECT_EQ(calls[1].who, lateObject);
    EXPECT_EQ(calls[2].who, lateObject);
    EXPECT_EQ(calls[2].msgId, Released::kGone);
    centre->Stop();
}

namespace {

// Counts its recycles and tells when it is gone.
class GoneRecycler : public MsgRecycleI {
public:
    GoneRecycler(std::atomic<int>& recycledWhenGone, std::atomic<bool>& gone)
        : m_recycledWhenGone(recycledWhenGone), m_gone(gone)
    {
    }
    ~GoneRecycler() override
    {
        // The count is stored before the flag, so whoever sees `gone` reads the final number.
        m_recycledWhenGone = m_recycled.load();
        m_gone = true;
    }
    void Recycle(std::uint32_t, void*) override { ++m_recycled; }

private:
    std::atomic<int> m_recycled { 0 };
    std::atomic<int>& m_recycledWhenGone;
    std::atomic<bool>& m_gone;
};

}  // namespace

// Workers let the recycler handles of delivered messages go in groups; a recycler whose
// poster let go of it still goes once its last message is delivered, with no post or Stop
// to follow, and not before.
TEST(HPMsgCenter, ARecyclerGoesOnceItsLastMessageIsDelivered)
{
    auto centre = StartedCentre();
    CallLog log;
    Handle<MsgHandlerI> handler(new Recorder(log));
    centre->Register(kQuote, handler);
    for (const int posts : { 1, 31, 33, kBurst }) {
        SCOPED_TRACE(posts);
        // Starts at -1 to tell "never destroyed" from "destroyed without a recycle", which would
        // give 0.
        std::atomic<int> recycled { -1 };
        std::atomic<bool> gone { false };
        {
            // The poster's handle ends with this block, so afterwards only messages and workers
            // can hold the recycler.
            Handle<MsgRecycleI> recycler(new GoneRecycler(recycled, gone));
            for (int i = 0; i < posts; ++i) centre->PostAsync(kQuote, nullptr, recycler, nullptr);
        }
        for (int waited = 0; !gone && waited < 1000; ++waited) std::this_thread::sleep_for(2ms);
        EXPECT_TRUE(gone) << "a worker still holds the recycler";
        // A smaller number would mean that the recycler went before its last message.
        EXPECT_EQ(recycled.load(), posts);
    }
    centre->Stop();
}

// Workers keep lists by message number; numbers at any distance reach only their own handlers.
TEST(HPMsgCenter, NumbersPostedInTurnEachReachOnlyTheirOwnHandlers)
{
    Handle<CountingRecycler> recycler(new CountingRecycler);
    auto centre = StartedCentre();
    int posted = 0;
    for (std::uint32_t distance : { 1u, 8u, 16u, 32u, 64u, 1024u }) {
        SCOPED_TRACE(distance);
        // Posts to the near number carry 0 and posts to the far one carry 1, so a message that
        // reaches the wrong handler shows up in the slot that must stay 0.
        Handle<RoundCounter> near(new RoundCounter);
        Handle<RoundCounter> far(new RoundCounter);
        centre->Register(kQuote, near);
        centre->Register(kQuote + distance, far);
        for (int i = 0; i < kBurst; ++i) {
            centre->PostAsync(kQuote, reinterpret_cast<void*>(0), recycler, nullptr);
            centre->PostAsync(kQuote + distance, reinterpret_cast<void*>(1), recycler, nullptr);
        }
        // Adds 600 for each distance, because the one recycler counts across the whole loop.
        posted += 2 * kBurst;
        ASSERT_TRUE(recycler->WaitFor(posted));
        EXPECT_EQ(near->seen[0], kBurst);
        EXPECT_EQ(near->seen[1], 0);
        EXPECT_EQ(far->seen[0], 0);
        EXPECT_EQ(far->seen[1], kBurst);
        // Empties both numbers, or this pass's handlers would also receive the next pass's posts
        // on kQuote.
        centre->Unregister(kQuote, near);
        centre->Unregister(kQuote + distance, far);
    }
    centre->Stop();
}

namespace {

// Counts its deliveries by number, kQuote to kQuote + 7.
class NumberCounter : public MsgHandlerI {
public:
    // The index is in range only for kQuote to kQuote + 7; register this handler for no other
    // number.
    void OnHPMsg(std::uint32_t msgId, void*, const Json::Value&) override { ++seen[msgId - kQuote]; }
    void OnVekoNotify(std::uint32_t, const Json::Value&, const Json::Value&) override {}
    std::atomic<int> seen[8] {};
};

}  // namespace

// A batch is one change of the table: the workers' kept lists of every number in it go stale
// at once, so the first post of each number after the batch already sees it.
TEST(HPMsgCenter, ABatchOfNumbersChangesEachOfThemForTheVeryNextPost)
{
    Handle<CountingRecycler> recycler(new CountingRecycler);
    auto centre = StartedCentre();
    Handle<NumberCounter> batched(new NumberCounter);
    Handle<NumberCounter> single(new NumberCounter);
    centre->Register(kQuote + 2, single);
    centre->Register(kQuote + 1, batched);  // already there: the batch leaves it once
    int posted = 0;
    // Posts to six numbers in turn, 300 times each, and waits for the 1800 recycles to be added to
    // the running total, so the counters are settled when it returns.
    const auto postEach = [&] {
        for (int i = 0; i < kBurst; ++i)
            for (std::uint32_t n = 0; n < 6; ++n) centre->PostAsync(kQuote + n, nullptr, recycler, nullptr);
        posted += 6 * kBurst;
        return recycler->WaitFor(posted);
    };
    ASSERT_TRUE(postEach());  // the workers keep the lists of all six numbers

    const std::uint32_t numbers[] = { kQuote, kQuote + 1, kQuote + 2, kQuote + 3, kQuote + 4 };
    centre->RegisterEach(numbers, 5, batched);
    ASSERT_TRUE(postEach());
    for (std::uint32_t n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        // By now two rounds have run. Number 1 was registered before both and has 600; 0, 2, 3 and
        // 4 joined with the batch and have 300; 5 was never in it.
        EXPECT_EQ(batched->seen[n], n == 1 ? 2 * kBurst : n < 5 ? kBurst : 0);
        EXPECT_EQ(single->seen[n], n == 2 ? 2 * kBurst : 0);
    }

    // kQuote + 7 was never registered, so the batch must also cope with a number that has nothing
    // to remove.
    const std::uint32_t leaving[] = { kQuote, kQuote + 1, kQuote + 2, kQuote + 3, kQuote + 4, kQuote + 7 };
    centre->UnregisterEach(leaving, 6, batched);
    const int before = batched->seen[0] + batched->seen[1] + batched->seen[2] + batched->seen[3] + batched->seen[4];
    ASSERT_TRUE(postEach());
    EXPECT_EQ(batched->seen[0] + batched->seen[1] + batched->seen[2] + batched->seen[3] + batched->seen[4], before);
    // Three rounds of 300 make 900, so `single` missed none while the batch came and went on its
    // number.
    EXPECT_EQ(single->seen[2], 3 * kBurst) << "another handler of a number in the batch stays";
    // The one reference left is the test's own handle, so neither the table nor a worker's kept
    // list still counts.
    EXPECT_EQ(batched->GetRef(), 1) << "the table holds no handle of it any more";
    centre->Stop();
}
