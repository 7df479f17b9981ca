/*
 * Checks the MsgCenter, which carries Json::Value payloads to registered handlers, either posted
 * to another thread or sent on the caller's own. Recorder handlers log each call, and the tests
 * compare the logged addresses, threads and payloads with what the registrations allow. After a
 * post they wait for the expected number of calls, while after a send they read the log at once,
 * since the handlers have run by then. The rest covers the running state: what Start and Stop do
 * to posts, registrations and IsListened, and whether unheard posts leave memory behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>

#include "centre_fixtures.h"
#include "kernel/MsgCenter.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace msg_center_test {

using namespace centres;
using Veko::Interface::MsgHandlerI;
using Veko::Kernel::MsgCenter;

namespace {

constexpr std::uint32_t kMsg = 10000104;

Handle<MsgCenter> StartedCentre()
{
    Handle<MsgCenter> centre(new MsgCenter(&ShortStopSleep));
    centre->Start();
    return centre;
}

// Keeps the log's order and any repeated caller, so the result can show both a wrong order and a
// double delivery.
std::vector<const void*> Callers(const std::vector<CallLog::Call>& calls)
{
    std::vector<const void*> who;
    for (const auto& call : calls) who.push_back(call.who);
    return who;
}

}  // namespace

TEST(MsgCenter, TwoHandlersEachReceiveAPostOnce)
{
    CallLog log;
    Handle<MsgHandlerI> first(new Recorder(log));
    Handle<MsgHandlerI> second(new Recorder(log));
    auto centre = StartedCentre();
    centre->Register(kMsg, first);
    centre->Register(kMsg, second);
    centre->Register(kMsg, first);  // a second registration changes nothing
    // An empty handle must be ignored; it adds no third call and nothing to crash on.
    centre->Register(kMsg, Handle<MsgHandlerI>());

    Json::Value payload;
    payload[L"Text"] = L"登录";
    centre->Post(kMsg, payload, nullptr);
    ASSERT_TRUE(log.WaitFor(2));
    std::this_thread::sleep_for(50ms);  // room for a wrong third delivery

    const auto calls = log.Snapshot();
    ASSERT_EQ(calls.size(), 2u);
    auto who = Callers(calls);
    // This test is about who was reached, not in which order, so both lists are sorted before they
    // are compared.
    std::sort(who.begin(), who.end());
    auto expected = std::vector<const void*> { first.get(), second.get() };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(who, expected);
    for (const auto& call : calls) {
        EXPECT_EQ(call.payload, payload);
        EXPECT_EQ(call.msgId, kMsg);
        EXPECT_NE(call.thread, std::this_thread::get_id());
    }
    EXPECT_EQ(payload[L"Text"].asString(), L"登录");  // the copying post leaves the caller's value
    centre->Stop();
}

TEST(MsgCenter, PostSkipsTheSenderOnly)
{
    CallLog log;
    Handle<MsgHandlerI> first(new Recorder(log));
    Handle<MsgHandlerI> second(new Recorder(log));
    auto centre = StartedCentre();
    centre->Register(kMsg, first);
    centre->Register(kMsg, second);

    // `reached` must be in ascending address order, because it is compared with a sorted list.
    // That is why the case without a sender uses min and max.
    struct Case {
        MsgHandlerI* sender;
        std::vector<const void*> reached;
    };
    const Case cases[] = {
        { first.get(), { second.get() } },
        { second.get(), { first.get() } },
        { nullptr, { std::min<const void*>(first.get(), second.get()), std::max<const void*>(first.get(), second.get()) } },
    };
    std::size_t seen = 0;
    for (const Case& c : cases) {
        centre->Post(kMsg, Json::Value(1), c.sender);
        // The log is never cleared, so the expected total grows from 1 to 2 to 4 over the three
        // cases.
        seen += c.reached.size();
        ASSERT_TRUE(log.WaitFor(seen));
        std::this_thread::sleep_for(20ms);
        const auto calls = log.Snapshot();
        ASSERT_EQ(calls.size(), seen);
        // Only the newest entries belong to this case; in the last one these are the final two of
        // four.
        auto who = Callers({ calls.end() - static_cast<std::ptrdiff_t>(c.reached.size()), calls.end() });
        std::sort(who.begin(), who.end());
        EXPECT_EQ(who, c.reached);
    }
    centre->Stop();
}

TEST(MsgCenter, SendRunsEveryHandlerInAddressOrderOnTheCallersThreadBeforeReturning)
{
    CallLog log;
    std::vector<Handle<MsgHandlerI>> handlers;
    for (int i = 0; i < 4; ++i) handlers.emplace_back(new Recorder(log));
    auto centre = StartedCentre();
    // Registered in reverse order of creation, so a centre that merely kept the registration order
    // would be likely to fail the sorted check.
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) centre->Register(kMsg, *it);

    // The third handler is named as the sender, which leaves three of the four to be called.
    centre->Send(kMsg, Json::Value(L"now"), handlers[2].get());

    const auto calls = log.Snapshot();  // no waiting: Send has returned
    ASSERT_EQ(calls.size(), 3u);
    const auto who = Callers(calls);
    EXPECT_TRUE(std::is_sorted(who.begin(), who.end()));
    EXPECT_EQ(std::count(who.begin(), who.end(), handlers[2].get()), 0);
    for (const auto& call : calls) {
        EXPECT_EQ(call.thread, std::this_thread::get_id());
        EXPECT_EQ(call.payload, Json::Value(L"now"));
    }
    centre->Stop();
}

TEST(MsgCenter, PostAfterStopReachesNobodyAndLeavesThePayload)
{
    CallLog log;
    Handle<MsgHandlerI> before(new Recorder(log));
    auto centre = StartedCentre();
    centre->Register(kMsg, before);
    centre->Stop();

    Json::Value taken(L"still mine");
    // std::move only offers the value. A centre that does not run must refuse it without emptying
    // it, so `taken` can be read and posted again below.
    centre->Post(kMsg, std::move(taken), nullptr);
    EXPECT_EQ(taken, Json::Value(L"still mine"));
    centre->Post(kMsg, taken, nullptr);

    // Stop dropped the registration; a send still reaches handlers registered afterwards.
    Handle<MsgHandlerI> after(new Recorder(log));
    centre->Register(kMsg, after);
    centre->Send(kMsg, taken, nullptr);
    std::this_thread::sleep_for(50ms);
    // Only `after` appears: both posts were dropped, and `before` lost its registration with Stop.
    EXPECT_EQ(Callers(log.Snapshot()), std::vector<const void*> { after.get() });
}

TEST(MsgCenter, TakingPostLeavesTheCallerNull)
{
    CallLog log;
    Handle<MsgHandlerI> handler(new Recorder(log));
    auto centre = StartedCentre();
    centre->Register(kMsg, handler);
    Json::Value payload(L"moved");
    centre->Post(kMsg, std::move(payload), nullptr);
    // Checked before waiting for the delivery, because the value must be taken during the call
    // itself and not later by a worker.
    EXPECT_TRUE(payload.isNull());
    ASSERT_TRUE(log.WaitFor(1));
    EXPECT_EQ(log.Snapshot()[0].payload, Json::Value(L"moved"));
    centre->Stop();
}

TEST(MsgCenter, UnregisteredHandlerGetsNoLaterMessage)
{
    CallLog log;
    Handle<MsgHandlerI> kept(new Recorder(log));
    Handle<MsgHandlerI> dropped(new Recorder(log));
    auto centre = StartedCentre();
    centre->Register(kMsg, kept);
    centre->Register(kMsg, dropped);
    centre->Unregister(kMsg, dropped);
    // `kept` stays registered for kMsg, so removing it from another number must not touch that
    // entry.
    centre->Unregister(kMsg + 1, kept);  // not registered there: nothing happens
    centre->Send(kMsg, Json::Value(), nullptr);
    EXPECT_EQ(Callers(log.Snapshot()), std::vector<const void*> { kept.get() });
    centre->Stop();
}

// A poster leaves the payload unmade when nobody is listening, so a number whose last handler
// went, or a centre that does not run, must never answer yes, nor a listened number no.
TEST(MsgCenter, IsListenedFollowsTheRegistrationsWhileTheCentreRuns)
{
    CallLog log;
    Handle<MsgHandlerI> first(new Recorder(log));
    Handle<MsgHandlerI> second(new Recorder(log));
    // Not started here, because the first step needs a registration on a centre that does not run
    // yet.
    Handle<MsgCenter> centre(new MsgCenter(&ShortStopSleep));
    const std::uint32_t both[] = { kMsg, kMsg + 1 };
    // Each step changes what the earlier ones left behind, so the order matters. `msg` and `next`
    // are the answers expected for kMsg and kMsg + 1 after the change.
    struct Step {
        const char* name;
        std::function<void()> change;
        bool msg;
        bool next;
    };
    const Step steps[] = {
        { "registered before the start", [&] { centre->Register(kMsg, first); }, false, false },
        { "started", [&] { centre->Start(); }, true, false },
        { "a second handler", [&] { centre->Register(kMsg, second); }, true, false },
        { "one of two gone", [&] { centre->Unregister(kMsg, first); }, true, false },
        { "the last one gone", [&] { centre->Unregister(kMsg, second); }, false, false },
        { "both numbers at once", [&] { centre->RegisterEach(both, 2, first); }, true, true },
        { "both gone at once", [&] { centre->UnregisterEach(both, 2, first); }, false, false },
        { "again, then stopped", [&] { centre->RegisterEach(both, 2, first); centre->Stop(); }, false, false },
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(centre->IsListened(kMsg), step.msg) << step.name;
        EXPECT_EQ(centre->IsListened(kMsg + 1), step.next) << step.name;
    }
}

// Handlers that change the table or post and send from inside a delivery must not deadlock.
TEST(MsgCenter, HandlersMayRegisterUnregisterPostAndSendDuringADelivery)
{
    CallLog log;
    auto centre = StartedCentre();
    Handle<MsgHandlerI> echo(new Recorder(log));
    // Captures the centre and echo by reference; both are declared earlier and outlive the
    // deliveries.
    Handle<MsgHandlerI> busy(new Recorder(log, [&](std::uint32_t msgId) {
        if (msgId != kMsg) return;
        centre->Register(kMsg + 1, echo);
        centre->Send(kMsg + 1, Json::Value(L"sent"), nullptr);
        centre->Post(kMsg + 1, Json::Value(L"posted"), nullptr);
        // Echo still gets the kMsg message being delivered, and loses only the later ones.
        centre->Unregister(kMsg, echo);
    }));
    centre->Register(kMsg, busy);
    centre->Register(kMsg, echo);

    centre->Send(kMsg, Json::Value(), nullptr);
    // busy, echo on kMsg (the delivery's own snapshot), echo sent, echo posted.
    ASSERT_TRUE(log.WaitFor(4));
    // Now only busy is left on kMsg: busy, echo sent, echo posted.
    centre->Post(kMsg, Json::Value(), nullptr);
    ASSERT_TRUE(log.WaitFor(7));
    centre->Stop();
}

TEST(MsgCenter, AMillionPostsWithoutAHandlerLeakNothing)
{
    auto centre = StartedCentre();
    Json::Value payload;
    payload[L"Code"] = L"IF2406";
    payload[L"Price"] = 3512.4;
    // Measured after the payload is built, so the caller's own value is not counted.
    const std::size_t before = HeapInUse();
    for (int i = 0; i < 1'000'000; ++i) centre->Post(kMsg, payload, nullptr);
    // There is no recycle to wait for, so the heap is read straight after the loop. The limit is
    // 262,144 bytes, less than one byte for each of the million posts.
    EXPECT_LT(HeapInUse(), before + 256 * 1024);
    centre->Stop();
}

}  // namespace msg_center_test
