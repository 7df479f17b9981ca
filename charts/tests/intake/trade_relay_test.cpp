// The chart component's trade relay on the kernel's own normal centre: the trade engine's
// notices posted there reach the component on the centre's workers, its 10000874 goes back
// through the centre to whoever registered it, an order answer's box comes up on this
// (user-interface) thread, and after Stop none of the five notices reaches the component.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include "charts/component/ThisComponent.h"
#include "charts/component/WndBackGround.h"
#include "charts/tradelines/OrderMoves.h"
#include "controls/DlgVkMsgBox.h"
#include "sdk/json/reader.h"
#include "kernel/MsgCenter.h"
#include "platform/headless.h"
#include "platform/sync.h"
#include "testing/GraphComponentKit.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace trade_relay_test {

using namespace std::chrono_literals;
using Veko::Utility::Handle;
namespace hl = platform::headless;

// Stands for any handler registered for the state change and counts what the centre hands it. The
// count is atomic because it is raised on the centre's workers and read on the test's thread.
class StateWatch : public Veko::Kernel::MsgHandler {
public:
    std::atomic<int> changes { 0 };
    void OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&) override
    {
        if (msgId == zrgraph::MsgTradeStateChanged) ++changes;
    }
};

// A component whose handler also counts what reaches it.
class CountingComponent : public zrgraph::ThisComponent {
public:
    using ThisComponent::ThisComponent;
    std::atomic<int> notices { 0 };
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override
    {
        // Counted before the base class does its work, so the number says that a notice arrived,
        // not that its handling is finished. That is why Relayed also waits for the marker's state
        // change.
        ++notices;
        ThisComponent::OnVekoNotify(msgId, payload, extra);
    }
};

// Builds the body of an answer: the function number under 3, the request number under 5 and the
// text under 2, all held in RawContent. The relay has to accept that record bare or as the element
// of an array, so the tests run both shapes.
Json::Value RelayAnswer(const wchar_t* function, const wchar_t* key, const wchar_t* text, bool asArray)
{
    Json::Value record(Json::objectValue);
    record[L"3"] = function;
    record[L"5"] = key;
    record[L"2"] = text;
    Json::Value body(Json::objectValue);
    if (asArray) body[L"RawContent"].append(record);
    else body[L"RawContent"] = record;
    return body;
}

Json::Value RelayRecord(const wchar_t* text)
{
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

// Polls a condition for up to ten seconds and returns false when the time runs out. It pumps this
// thread's messages between the checks, because an answer's box is posted to this thread and would
// never come up if the test merely slept.
template <class Done>
bool RelayWaitFor(Done done)
{
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        hl::PumpUntilIdle();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

class TradeRelay : public testing::Test {
protected:
    TradeRelay()
    {
        // The centre is registered under its name before the component is made with the same
        // container, and the watch is registered before the component starts, so no state change
        // can be missed.
        stage.container->RegisterService(NormalMsgCenterName, centre);
        centre->Start();
        // Replaces the real box with a record of its text and of the thread it came up on, so a
        // test can check both without a dialog to answer.
        zrgraph::SetCancelAnswerBoxForTesting([this](const std::wstring& text) {
            boxes.push_back({ text, GetCurrentThreadId() });
        });
        watch->AddMsg(zrgraph::MsgTradeStateChanged);
        component = Handle<CountingComponent>(new CountingComponent(stage.container));
        component->Start();
    }
    ~TradeRelay() override
    {
        // The component is stopped first so that no further notice reaches it while its window and
        // then the component itself go away. The centre stops after that, and the last pump clears
        // what is still queued for this thread.
        component->Stop();
        // A loaded library keeps its background window for the process; each test's goes here.
        delete component->BackGroundWindow();
        component = {};
        watch->RemoveMsg(zrgraph::MsgTradeStateChanged);
        centre->Stop();
        zrgraph::SetCancelAnswerBoxForTesting(nullptr);
        hl::PumpUntilIdle();
    }
    // Posts the notice, then a marker relayed for sure, and waits for both to be handled.
    int Relayed(std::uint32_t id, const Json::Value& body)
    {
        // Both counts are read before anything is posted, so the result covers this call alone
        // however many went before it.
        const int before = watch->changes.load();
        const int noticed = component->notices.load();
        centre->Post(id, body, nullptr);
        centre->Post(58007001, Json::Value(), nullptr);
        // Two arrivals are expected, the notice and the marker. Their state changes may follow
        // later, hence the second wait and the short sleep.
        RelayWaitFor([&] { return component->notices.load() == noticed + 2; });
        RelayWaitFor([&] { return watch->changes.load() > before; });
        std::this_thread::sleep_for(5ms);
        hl::PumpUntilIdle();
        // The marker's own state change is taken off. A notice that is passed on gives 2 - 1 = 1,
        // an ignored one 1 - 1 = 0.
        return watch->changes.load() - before - 1;
    }

    chartstest::GraphStageBase stage;
    componenttest::ContainerGlobalScope scope { stage.container.get() };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*stage.container) };
    Handle<Veko::Kernel::MsgCenter> centre { new Veko::Kernel::MsgCenter([] { std::this_thread::sleep_for(2ms); }) };
    Handle<StateWatch> watch { new StateWatch };
    // Left empty here and filled in the constructor's body, since the centre must be registered in
    // the container first.
    Handle<CountingComponent> component;
    std::vector<std::pair<std::wstring, DWORD>> boxes;
};

TEST_F(TradeRelay, NoticesAndAnswersAsArrayOrRecordAreRelayedOnce)
{
    Json::Value noRaw(Json::objectValue);
    noRaw[L"Other"] = 1;
    for (const bool asArray : { true, false }) {
        SCOPED_TRACE(asArray ? "array" : "record");
        EXPECT_EQ(Relayed(58007020, noRaw), 1) << "no RawContent";
        EXPECT_EQ(Relayed(58007020, RelayAnswer(L"56005", L"", L"", asArray)), 1);
        EXPECT_EQ(Relayed(58007020, RelayAnswer(L"56006", L"", L"", asArray)), 1);
        // A function number that cannot be read as a number, or a 6022 answer whose request nobody
        // is waiting for, must change nothing.
        EXPECT_EQ(Relayed(58007020, RelayAnswer(L"abc", L"", L"", asArray)), 0);
        EXPECT_EQ(Relayed(58007020, RelayAnswer(L"6022", L"nobody", L"x", asArray)), 0);
        for (const std::uint32_t id : { 58007055u, 58007056u, 58007057u }) EXPECT_EQ(Relayed(id, Json::Value()), 1) << id;
    }
    // Contents that hold no answer record read no function number: nothing; nor does an answer
    // without its request number.
    const std::pair<const char*, Json::Value> contents[] = {
        { "empty array", Json::Value(Json::arrayValue) }, { "number", Json::Value(7) }, { "text", Json::Value(L"x") } };
    for (const auto& [name, raw] : contents) {
        Json::Value body(Json::objectValue);
        // Each content is tried twice, first as RawContent itself and then as the single element
        // of an array, so both ways of finding the record meet a value that is not one.
        body[L"RawContent"] = raw;
        EXPECT_EQ(Relayed(58007020, body), 0) << name;
        body[L"RawContent"] = Json::Value(Json::arrayValue);
        body[L"RawContent"].append(raw);
        EXPECT_EQ(Relayed(58007020, body), 0) << "an array holding a " << name;
    }
    // R6 is made pending so that the missing request number is what stops the answer; with number
    // 5 in place this answer would remove R6 and show its text.
    stage.app.AddPendingCancel(L"R6");
    Json::Value unnumbered = RelayAnswer(L"6022", L"R6", L"已撤单", false);
    unnumbered[L"RawContent"].removeMember(L"5");
    EXPECT_EQ(Relayed(58007020, unnumbered), 0);
    EXPECT_TRUE(stage.app.IsPendingCancel(L"R6")) << "no number, nothing removed";
    stage.app.RemovePendingCancel(L"R6");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TradeRelay, APendingOrdersAnswerShowsOneBoxOnTheInterfaceThread)
{
    for (const bool asArray : { true, false }) {
        SCOPED_TRACE(asArray ? "array" : "record");
        boxes.clear();
        stage.app.AddPendingCancel(L"R7");
        // An ordinary answer to a cancel shows a box but is not a state change, hence 0.
        EXPECT_EQ(Relayed(58007020, RelayAnswer(L"6022", L"R7", L"已撤单", asArray)), 0);
        ASSERT_TRUE(RelayWaitFor([&] { return !boxes.empty(); }));
        EXPECT_EQ(boxes[0].first, L"已撤单");
        EXPECT_EQ(boxes[0].second, GetCurrentThreadId());
        EXPECT_FALSE(stage.app.IsPendingCancel(L"R7"));
        // The first answer took R7 out of the pending cancels, so the same answer now finds
        // nothing to report.
        Relayed(58007020, RelayAnswer(L"6022", L"R7", L"已撤单", asArray));
        EXPECT_EQ(boxes.size(), 1u) << "a second identical answer shows nothing";

        stage.app.AddPendingCancel(L"R8");
        Relayed(58007020, RelayAnswer(L"6022", L"R8", L"", asArray));
        EXPECT_FALSE(stage.app.IsPendingCancel(L"R8")) << "an empty text still removes the number";
        EXPECT_EQ(boxes.size(), 1u);
    }
}

TEST_F(TradeRelay, AnswersHandledAtOnceShowTheBoxOnce)
{
    for (int round = 0; round < 100; ++round) {
        boxes.clear();
        stage.app.AddPendingCancel(L"R9");
        // Even rounds send the array shape and odd rounds the bare record.
        const Json::Value answer = RelayAnswer(L"6022", L"R9", L"已撤单", round % 2 == 0);
        std::vector<std::thread> workers;
        for (int i = 0; i < 4; ++i)
            workers.emplace_back([&] { component->OnVekoNotify(58007020, answer, Json::Value()); });
        // The handlers are called directly, so all four may find R9 pending at the same moment.
        // Finding and removing it has to be one step, or two of them would each post a box. The
        // pump comes after the join so that whatever was posted is counted.
        for (std::thread& worker : workers) worker.join();
        hl::PumpUntilIdle();
        EXPECT_EQ(boxes.size(), 1u) << round;
    }
}

// The control library's own box, answered at its first idle as a user would.
TEST_F(TradeRelay, TheAnswerIsTheControlLibrarysInformationBoxWithoutOwner)
{
    // Without the replacement the component brings up its real box, which runs a modal loop inside
    // this thread's pump. Nothing after it runs until the spy below answers it.
    zrgraph::SetCancelAnswerBoxForTesting(nullptr);
    hl::SetUnattended(false);
    struct Seen {
        std::wstring text, caption;
        UINT type;
        HWND owner;
        DWORD thread;
    };
    std::vector<Seen> seen;
    const int spy = hl::AddMessageSpy([&](const hl::SpyRecord& r) {
        // A modal loop sends WM_KICKIDLE with its idle count in lParam, so 0 is the first idle,
        // when the box is up and can be read.
        if (r.message != WM_KICKIDLE || r.lParam != 0) return;
        // The permanent map knows just the windows that have a lasting object, and the cast drops
        // those that are not this box; other dialogs are left alone.
        auto* box = dynamic_cast<CDlgVkMsgBox*>(CWnd::FromHandlePermanent(r.hwnd));
        if (!box) return;
        CString caption;
        box->GetWindowText(caption);
        // Everything is copied now, because the box is gone by the time the expectations run.
        seen.push_back({ box->GetText().GetString(), caption.GetString(), box->GetType(),
                         ::GetWindow(box->m_hWnd, GW_OWNER), GetCurrentThreadId() });
        // Posted, not sent, so the spy returns from the idle message before the box closes.
        box->PostMessage(WM_COMMAND, MAKEWPARAM(CDlgVkMsgBox::IdOk, BN_CLICKED), 0);
    });
    stage.app.AddPendingCancel(L"R5");
    Relayed(58007020, RelayAnswer(L"6022", L"R5", L"委托已撤", true));
    RelayWaitFor([&] { return !seen.empty(); });
    // The spy holds a reference to the local list and is removed before the first ASSERT, which
    // could leave the function early.
    hl::RemoveMessageSpy(spy);
    hl::SetUnattended(true);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, L"委托已撤");
    EXPECT_EQ(seen[0].caption, L"提示");
    EXPECT_EQ(seen[0].type, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(seen[0].owner, HWND());
    EXPECT_EQ(seen[0].thread, GetCurrentThreadId());
}

// A refused cancel (an error answer to 6022) and a failed smart order end the moves of orders by
// their lines that they can belong to, and make the charts rebuild; a smart order that ended
// normally changes nothing.
TEST_F(TradeRelay, RefusalsEndTheMovesOfOrderLinesOnTheirWay)
{
    const Json::Value old = RelayRecord(LR"({"65": "O1", "54": "SHFE", "63": "rb2705", "129": "3390", "112": "0"})");
    Json::Value moved = old;
    // The move under test takes order O1 from 3390 to 3380; the listing below still shows it at
    // 3390, as it would after a refused cancel.
    moved[L"129"] = L"3380";
    const Json::Value listed = RelayRecord(LR"([{"65": "O1", "54": "SHFE", "63": "rb2705", "129": "3390", "112": "0"}])");
    const Json::Value gone(Json::arrayValue);
    Json::Value refusedCancel = RelayAnswer(L"6022", L"R7", L"撤单失败", false);
    // This field makes the answer an error. R7 is not pending in this test, so what is checked is
    // the relay of the error, not a box.
    refusedCancel[L"RawContent"][L"1"] = L"-1";
    Json::Value ended(Json::objectValue);
    ended[L"State"] = 4;
    ended[L"SubState"] = 3;
    Json::Value failed = ended;
    // State 4 with sub-state 3 is the normal end and with sub-state 4 the failure; the two notices
    // differ in this field alone.
    failed[L"SubState"] = 4;
    struct Case {
        std::uint32_t id;
        const Json::Value* body;
        const Json::Value* listedAfter;
        int relayed;
        std::size_t movesLeft;
    } cases[] = {
        { zrgraph::MsgTradeAnswer, &refusedCancel, &listed, 1, 0 },
        { zrgraph::MsgSmartOrderNotice, &failed, &gone, 1, 0 },
        { zrgraph::MsgSmartOrderNotice, &ended, &gone, 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The moves live in one instance shared by the process, so each case starts by emptying
        // it, and the end of the test empties it again for whoever runs next.
        OrderMoves::Instance().Clear();
        OrderMoves::Instance().Begin(old, moved, 3380, {});
        EXPECT_EQ(Relayed(c.id, *c.body), c.relayed);
        // The third case shows that settling against an empty listing does not end the move by
        // itself: after a normal end one move is left. In the second case the same listing leaves
        // none, so there the failure notice made the difference.
        OrderMoves::Instance().Settle(*c.listedAfter, L"SHFE", L"rb2705", 1);
        EXPECT_EQ(OrderMoves::Instance().Count(), c.movesLeft);
    }
    OrderMoves::Instance().Clear();
}

TEST_F(TradeRelay, AfterStopNoneOfTheFiveNoticesArrives)
{
    // Shows that the path works before the stop; otherwise the silence checked below would prove
    // nothing.
    ASSERT_EQ(Relayed(58007057, Json::Value()), 1);
    component->Stop();
    const int noticed = component->notices.load();
    const int changes = watch->changes.load();
    for (const std::uint32_t id : zrgraph::TradeNoticeIds) centre->Post(id, Json::Value(), nullptr);
    // A message the watch does take, posted after them, tells when the centre got through.
    centre->Post(zrgraph::MsgTradeStateChanged, Json::Value(), nullptr);
    ASSERT_TRUE(RelayWaitFor([&] { return watch->changes.load() == changes + 1; }));
    // Gives a worker that is still busy with one of the five time to show up. A relayed notice
    // would raise the watch's count beyond the one change posted directly.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(component->notices.load(), noticed);
    EXPECT_EQ(watch->changes.load(), changes + 1);
}

}  // namespace trade_relay_test
