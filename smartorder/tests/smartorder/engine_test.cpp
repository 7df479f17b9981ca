// The smart-order engine with the chase engine played by the test: the children a smart order is
// cut into and when each goes out, what a child's end does to its order, cancels, refusals of
// orders that cannot run, the position detail of an opening order, and input that must not move it.
#include <set>

#include "SmartEngineStage.h"
#include "platform/codec.h"

namespace smartordertest {

namespace {

// A volume of 10 is cut down to 9, the largest multiple of the unit 3. An order for 25 gives 9,
// then 9, and the last child takes the remaining 7, although 7 is no multiple of 3. The time span
// 0 sends them all at once.
constexpr const wchar_t* FixedSplit =
    LR"({"Mode": 1, "FixSplit": {"Threshold": 5, "Volume": 10}, "MiniTradeUnitVol": 3, "TimeSpan": 0})";

using SmartOrderEngine = SmartEngineStage;

TEST_F(SmartOrderEngine, AFixedSplitSendsEachChildOnceAndFinishesWhenTheLastHasEnded)
{
    Hand(Item(L"F", 25, FixedSplit));
    const auto requests = Requests(L"F");
    // Stops the test on a wrong split, because the indexes used below would otherwise run past the
    // end.
    ASSERT_EQ(Volumes(L"F"), (std::vector<int> { 9, 9, 7 }));
    std::set<Json::Value> ids;
    for (const Json::Value& request : requests) {
        ids.insert(request[L"ReorderId"]);
        // The length of a GUID with its hyphens and without braces.
        EXPECT_EQ(ReadText(request[L"ReorderId"]).size(), 36u);
        EXPECT_EQ(request[L"Reorder"][L"RepeatTotal"], Json::Value(0)) << "no chase asked for";
        // The chase is told the child's volume, not the 25 of the whole order.
        EXPECT_EQ(request[L"Reorder"][L"VolumeTotal"], request[L"Order"][L"Volume"]);
    }
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(State(L"F"), 2);
    std::int32_t total = 0, remain = 0;
    engine.SmartOrders().GetVolumes(L"F", total, remain);
    EXPECT_EQ(total, 25);
    // What remains is the volume not yet sent. It is 0 before a single lot has traded.
    EXPECT_EQ(remain, 0);
    // The rule is dropped as soon as the last child is cut, not when the order finishes.
    EXPECT_FALSE(engine.HasRule(L"F"));

    End(requests[0], 9, 17);
    End(requests[1], 9, 17);
    // Two children have ended, but the third is not placed yet, so the order stays at 2.
    EXPECT_EQ(State(L"F"), 2);
    Placed(requests[2]);
    EXPECT_EQ(State(L"F"), 4) << "every child placed";
    // The last result takes the order from 4 to 5, with 9 + 9 + 7 = 25 lots traded.
    Result(requests[2], 7, 17);
    EXPECT_EQ(State(L"F"), 5);
    const auto states = States(L"F");
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back()[L"State"], Json::Value(5));
    EXPECT_EQ(states.back()[L"VolumeTraded"], Json::Value(25));
    EXPECT_EQ(states.back()[L"ResultCode"], Json::Value(17));
    // State 4 is announced once, however many children there are.
    int allPlaced = 0;
    for (const Json::Value& state : states) allPlaced += state[L"State"] == Json::Value(4);
    EXPECT_EQ(allPlaced, 1);
    EXPECT_EQ(Requests(L"F").size(), 3u) << "nothing more after the end";

    std::vector<std::wstring> lines;
    // The stage's log holds other lines too; tag and id pick out those of the smart orders.
    for (const WrittenLine& line : stage.log->Lines())
        if (line.tag == 2003 && line.id == 1401) lines.push_back(line.text);
    ASSERT_EQ(lines.size(), 3u);
    // Only the beginning is compared, so the line may carry more fields behind it.
    EXPECT_TRUE(lines[0].starts_with(L"新增|F|SHFE|AG2406|25|0|0|2|CustomPrice|0|5000|1|0|0"));
    EXPECT_EQ(lines[1], L"已下完单|F");
    EXPECT_EQ(lines[2], L"完成|F|SHFE|AG2406|0|0|25|0|25|17|");
}

TEST_F(SmartOrderEngine, TheActionDecidesWhetherTheOrderIsStoredStartedOrRunFromTheStore)
{
    // Action 1 stores the order without sending anything; action 3 then runs the same id.
    Hand(Item(L"A1", 4), 1);
    EXPECT_TRUE(Requests(L"A1").empty()) << "stored only";
    EXPECT_TRUE(engine.SmartOrders().Get(L"A1").isObject());
    Hand(Item(L"A1", 4), 3);
    EXPECT_EQ(Volumes(L"A1"), std::vector<int> { 4 }) << "without a split one child takes everything";
    std::int32_t total = 0, remain = 0;
    engine.SmartOrders().GetVolumes(L"A1", total, remain);
    EXPECT_EQ(remain, 0);

    // Actions 0 and 7 start nothing.
    Hand(Item(L"A0", 4), 0);
    Hand(Item(L"A7", 4), 7);
    EXPECT_TRUE(Requests(L"A0").empty());
    EXPECT_TRUE(Requests(L"A7").empty());
}

TEST_F(SmartOrderEngine, AFatalChildAbortsTheOrderAndCancelsItsRunningChildrenWithoutTheirOrders)
{
    Hand(Item(L"X", 25, FixedSplit));
    const auto requests = Requests(L"X");
    ASSERT_EQ(requests.size(), 3u);
    // One fatal child is enough to abort the order, here before any lot has traded.
    Result(requests[0], 0, 1050, L"拒单");
    EXPECT_EQ(State(L"X"), 3);
    const auto cancels = Posted(ReorderCancelMsg);
    ASSERT_EQ(cancels.size(), 1u);
    // After a failure the children are told to stop without cancelling their orders; a cancel by
    // the user passes true instead.
    EXPECT_EQ(cancels[0][L"CancelOrder"], Json::Value(false));
    // The failed child has already ended, so only the two running ones are named.
    ASSERT_EQ(cancels[0][L"ReorderIdList"].size(), 2u);
    EXPECT_EQ(cancels[0][L"ReorderIdList"][0u], requests[1][L"ReorderId"]);
    EXPECT_EQ(cancels[0][L"ReorderIdList"][1u], requests[2][L"ReorderId"]);

    // The cancelled children end: the split was done, so the order finishes with the failure.
    Result(requests[1], 2, 3);
    // One child is still running, so the order cannot finish yet.
    EXPECT_EQ(State(L"X"), 3);
    Result(requests[2], 0, 3);
    EXPECT_EQ(State(L"X"), 5);
    const Json::Value last = States(L"X").back();
    // The first failure is kept. The later code 3 of the cancelled children does not replace it,
    // while their volume still counts: 0 + 2 + 0 = 2.
    EXPECT_EQ(last[L"ResultCode"], Json::Value(1050));
    EXPECT_EQ(last[L"VolumeTraded"], Json::Value(2));
}

TEST_F(SmartOrderEngine, OneAtATimeTheNextChildGoesOnlyWhenTheLastEndedWithoutAFatalCode)
{
    // The codes 1000 and 1100 stop the order while 999 and 1101 do not, so both ends belong to the
    // fatal range. With IgnoreFetalInSuspendTime set, a fatal code is overlooked only if its text
    // speaks of a closed or suspended market: 已闭市 passes, 资金不足 does not. Without the flag 已闭市 is
    // fatal too.
    const struct {
        int code;
        const wchar_t* text;
        bool ignore;
        bool next;
    } cases[] = {
        { 17, L"", false, true },         { 999, L"", false, true },          { 1101, L"", false, true },
        { 1000, L"", false, false },      { 1100, L"", false, false },        { 1001, L"已闭市", true, true },
        { 1001, L"已闭市", false, false }, { 1001, L"资金不足", true, false }, { 1030, L"合约暂停交易", true, true },
    };
    int n = 0;
    for (const auto& c : cases) {
        // All cases share one engine, so each needs an id of its own to keep its requests apart.
        const std::wstring id = L"P" + std::to_wstring(n++);
        // Parallelism 1 holds back the next child of 2 lots until the last one has ended.
        Json::Value item = Item(id, 6, LR"({"Mode": 1, "FixSplit": {"Volume": 2}, "Parallelism": 1})");
        item[L"IgnoreFetalInSuspendTime"] = c.ignore;
        Hand(item);
        ASSERT_EQ(Volumes(id), std::vector<int> { 2 }) << "one child until it ends";
        Result(Requests(id)[0], 0, c.code, c.text);
        // A second request shows that the order went on. Otherwise there is still one request and
        // the order is aborted at 3.
        EXPECT_EQ(Requests(id).size(), c.next ? 2u : 1u) << c.code;
        EXPECT_EQ(State(id), c.next ? 2 : 3) << c.code;
    }
}

TEST_F(SmartOrderEngine, ARepeatedEndOfAChildCorrectsItsFiguresButSendsNoSecondChild)
{
    Hand(Item(L"R", 6, LR"({"Mode": 1, "FixSplit": {"Volume": 2}, "Parallelism": 1})"));
    const Json::Value first = Requests(L"R")[0];
    // The first end sends the second child.
    Result(first, 1, 3);
    // The same child reports its end again with a higher figure. Its volume is replaced, giving 2
    // and not 1 + 2 = 3, and neither another child nor a second count in ReorderDone may follow.
    Result(first, 2, 3);
    EXPECT_EQ(Volumes(L"R"), (std::vector<int> { 2, 2 }));
    EXPECT_EQ(States(L"R").back()[L"VolumeTraded"], Json::Value(2));
    EXPECT_EQ(engine.SmartOrders().GetStatus(L"R")[L"ReorderDone"], Json::Value(1));
}

TEST_F(SmartOrderEngine, ACancelStopsTheOrderItsTimerSendsNothingMoreAndUnsentVolumeKeepsItAborted)
{
    // Nine lots in threes on a timer: the first child goes out at once, six lots are left for
    // later.
    Hand(Item(L"C", 9, LR"({"Mode": 1, "FixSplit": {"Volume": 3}, "TimeSpan": 1000})"));
    const auto requests = Requests(L"C");
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_FALSE(engine.SmartOrders().GetSplitOrderTimerId(L"C").empty());
    // The id in the record has to belong to a timer that the time service really holds.
    EXPECT_TRUE(TimeServiceHolds(engine.SmartOrders().GetSplitOrderTimerId(L"C")));
    Cancel(1, L"C", true);
    EXPECT_EQ(State(L"C"), 3);
    const auto cancels = Posted(ReorderCancelMsg);
    ASSERT_EQ(cancels.size(), 1u);
    // The flag given to the cancel arrives in the message, so the child's order is to be cancelled
    // as well.
    EXPECT_EQ(cancels[0][L"CancelOrder"], Json::Value(true));
    EXPECT_EQ(cancels[0][L"ReorderIdList"][0u], requests[0][L"ReorderId"]);

    // A timer can still fire after the cancel, and the aborted state has to hold it off.
    FireSplitTimer(L"C");
    EXPECT_EQ(Requests(L"C").size(), 1u) << "no child after the cancel";
    End(requests[0], 0, 19);
    // No child is running any more, but the split is not done, so the order stays at 3. In the
    // fatal case above everything had been sent, and there the order went on to 5.
    EXPECT_EQ(State(L"C"), 3) << "six lots were never sent";
    EXPECT_EQ(Requests(L"C").size(), 1u);
}

TEST_F(SmartOrderEngine, ACancelAfterEveryChildEndedAbortsWithoutCancellingAnything)
{
    Hand(Item(L"E", 3));
    // The only child fills in full, so the order is finished before the cancel arrives.
    End(Requests(L"E")[0], 3, 17);
    ASSERT_EQ(State(L"E"), 5);
    Cancel(1, L"E", true);
    // A cancel moves even a finished order from 5 to 3. With no child left running there is
    // nothing to post.
    EXPECT_EQ(State(L"E"), 3);
    EXPECT_TRUE(Posted(ReorderCancelMsg).empty());
}

TEST_F(SmartOrderEngine, ASplitTimerSendsTheNextChildAndUnknownTimersDoNothing)
{
    // One at a time, this order has a rule to cut and no timer.
    Hand(Item(L"T1", 4, LR"({"Mode": 1, "FixSplit": {"Volume": 2}, "Parallelism": 1})"));
    // Six lots in threes make two children, the second of them on the timer.
    Hand(Item(L"T", 6, LR"({"Mode": 1, "FixSplit": {"Volume": 3}, "TimeSpan": 500})"));
    ASSERT_EQ(Volumes(L"T"), std::vector<int> { 3 });
    // T1 has no timer at all, so an empty id must not be matched to an order whose timer id is
    // empty.
    for (const wchar_t* unknown : { L"", L"no-such-timer" }) {
        Json::Value fired(Json::objectValue);
        fired[L"TimerID"] = unknown;
        engine.OnTimer(fired);
    }
    EXPECT_EQ(Requests(L"T").size(), 1u);
    EXPECT_EQ(Requests(L"T1").size(), 1u);
    FireSplitTimer(L"T");
    EXPECT_EQ(Volumes(L"T"), (std::vector<int> { 3, 3 }));
    // Both children are out, so a further tick has nothing left to cut.
    FireSplitTimer(L"T");
    EXPECT_EQ(Requests(L"T").size(), 2u) << "the split is done";
}

TEST_F(SmartOrderEngine, ACloseTakesTodaysPositionFirstThenYesterdaysAndEndsWhenBothAreUsed)
{
    // The split follows the positions and not the order's volume: 3 of today and 4 of yesterday
    // give 7 lots, although 10 were asked for.
    Json::Value item = Item(L"Y", 10, LR"({"Mode": 0, "TodayPos": 3, "YesterdayPos": 4})");
    item[L"Order"][L"OffsetFlag"] = L"6";
    Hand(item);
    const auto requests = Requests(L"Y");
    ASSERT_EQ(Volumes(L"Y"), (std::vector<int> { 3, 4 }));
    // The order's own offset flag 6 is replaced in each child: 2 for today's position, 1 for
    // yesterday's.
    EXPECT_EQ(requests[0][L"Order"][L"OffsetFlag"], Json::Value(L"2"));
    EXPECT_EQ(requests[1][L"Order"][L"OffsetFlag"], Json::Value(L"1"));
    End(requests[0], 3, 17);
    End(requests[1], 4, 17);
    // The three lots without a position do not keep the order open; it finishes with 7 traded.
    EXPECT_EQ(State(L"Y"), 5);
    EXPECT_EQ(States(L"Y").back()[L"VolumeTraded"], Json::Value(7));
    EXPECT_TRUE(vaccount->Calls().empty()) << "a close prepares no position detail";

    // No position at all: nothing is cut, no child of nothing goes out, and the order ends.
    Json::Value none = Item(L"Y0", 10, LR"({"Mode": 0})");
    none[L"Order"][L"OffsetFlag"] = L"6";
    Hand(none);
    EXPECT_TRUE(Requests(L"Y0").empty());
    EXPECT_EQ(State(L"Y0"), 5);
}

TEST_F(SmartOrderEngine, OrdersThatWouldCutChildrenOfNothingAreRefusedBeforeAnythingIsSent)
{
    // Each patch spoils one setting of a good order, and parameter is the name the refusal has to
    // mention. 2147483648 is one more than a signed 32-bit number can hold. A child volume or
    // upper limit of 2 with a unit of 3 would round down to children of 0 lots.
    const struct {
        const wchar_t* name;
        const wchar_t* patch;
        const wchar_t* parameter;
    } cases[] = {
        { L"no order", LR"({"Order": null})", L"Order" },
        { L"volume 0", LR"({"Order": {"Volume": 0}})", L"Volume" },
        { L"volume -5", LR"({"Order": {"Volume": -5}})", L"Volume" },
        { L"volume 2^31", LR"({"Order": {"Volume": 2147483648}})", L"Volume" },
        { L"mode 7", LR"({"SplitOrderEnable": true, "SplitOrder": {"Mode": 7}})", L"Mode" },
        { L"fixed below the unit",
          LR"({"SplitOrderEnable": true, "SplitOrder": {"Mode": 1, "FixSplit": {"Volume": 2}, "MiniTradeUnitVol": 3}})",
          L"Volume" },
        { L"random below the unit",
          LR"({"SplitOrderEnable": true, "SplitOrder": {"Mode": 2, "RandomSplit": {"UpperLimit": 2, "LowerLimit": 1},
              "MiniTradeUnitVol": 3}})",
          L"UpperLimit" },
        { L"close mode 5", LR"({"SplitOrderEnable": true, "SplitOrder": {"Mode": 5, "TodayPos": 5}, "Order": {"OffsetFlag": "6"}})",
          L"Mode" },
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::wstring id = L"B" + std::to_wstring(n++);
        Json::Value item = Item(id, 10);
        // The patch is merged one level deep. Where both sides are objects only the named keys
        // change, so a new Volume keeps the rest of Order; anything else, such as the null Order,
        // replaces the whole member.
        const Json::Value patch = ParseJsonText(c.patch);
        for (const std::wstring& key : patch.getMemberNames()) {
            if (patch[key].isObject() && item[key].isObject())
                for (const std::wstring& inner : patch[key].getMemberNames()) item[key][inner] = patch[key][inner];
            else item[key] = patch[key];
        }
        Hand(item);
        EXPECT_TRUE(Requests(id).empty()) << platform::WideToUtf8(c.name);
        const auto states = States(id);
        // A refusal is announced once, as an order that is finished at once with its own result
        // code.
        ASSERT_EQ(states.size(), 1u) << platform::WideToUtf8(c.name);
        EXPECT_EQ(states[0][L"State"], Json::Value(5));
        EXPECT_EQ(states[0][L"ResultCode"], Json::Value(SmartOrderRefused));
        EXPECT_NE(ReadText(states[0][L"ResultMsg"]).find(c.parameter), std::wstring::npos)
            << platform::WideToUtf8(c.name) << " " << platform::WideToUtf8(ReadText(states[0][L"ResultMsg"]));
        EXPECT_EQ(State(id), 5);
    }
    // Stored only, it is refused all the same.
    Json::Value stored = Item(L"B-store", 0);
    // Action 1 would send nothing anyway, so the check has to run before the order is stored and
    // not only when it starts.
    Hand(stored, 1);
    ASSERT_EQ(States(L"B-store").size(), 1u);
    EXPECT_EQ(States(L"B-store")[0][L"ResultCode"], Json::Value(SmartOrderRefused));
}

TEST_F(SmartOrderEngine, MessagesThatNameNothingTheEngineKnowsAreIgnored)
{
    Json::Value bare(Json::objectValue);
    // The object grows from step to step: first neither item nor action, then an item that is
    // text, then an item without an id.
    engine.OnSmartOrderItem(bare);
    bare[L"SmartOrderItem"] = L"text";
    bare[L"Action"] = 2;
    engine.OnSmartOrderItem(bare);
    bare[L"SmartOrderItem"] = ParseJsonText(LR"({"Order": {"Volume": 3}})");
    engine.OnSmartOrderItem(bare);
    // A null message must be survived as well, by each of the handlers.
    engine.OnComboOrderItem(Json::Value());
    engine.OnContinue(Json::Value());
    engine.OnCancel(ParseJsonText(LR"({"Type": 1})"));
    engine.OnQuery(ParseJsonText(LR"({"Type": 5, "Id": "none"})"));
    engine.OnPositionWaiting(ParseJsonText(LR"({"ForeignKey": "x", "Volume": 3})"));

    // A running order, so that the child messages below have something they could wrongly move.
    Hand(Item(L"K", 2, LR"({"Mode": 1, "FixSplit": {"Volume": 1}, "Parallelism": 1})"));
    ASSERT_EQ(Requests(L"K").size(), 1u);
    // The first message names the right order and a fatal code but a child the order never had. If
    // the child were not checked, the order would be aborted. The others name an unknown order, an
    // unknown child with another state, and neither order nor child.
    for (const wchar_t* text : { LR"({"SmartOrderId": "K", "ReorderId": "unknown", "State": 5, "ResultCode": 1050})",
                                 LR"({"SmartOrderId": "nobody", "ReorderId": "unknown", "State": 5})",
                                 LR"({"SmartOrderId": "K", "ReorderId": "unknown", "State": 6})", LR"({"State": 5})" })
        engine.OnReorderState(ParseJsonText(text));
    EXPECT_EQ(State(L"K"), 2);
    EXPECT_EQ(Requests(L"K").size(), 1u);
    EXPECT_TRUE(Posted(ReorderCancelMsg).empty());
    EXPECT_EQ(engine.SmartOrders().GetVolumeTraded(L"K"), 0);
}

TEST_F(SmartOrderEngine, TheSameIdHandedOverAgainReplacesTheOrderAndItsRule)
{
    // The first hand-over sends 3 of its 9 lots and leaves a rule and a timer behind.
    Hand(Item(L"D", 9, LR"({"Mode": 1, "FixSplit": {"Volume": 3}, "TimeSpan": 1000})"));
    ASSERT_EQ(Volumes(L"D"), std::vector<int> { 3 });
    // The new order sends its first 2 lots at once. The list then reads 3, 2, 2: the 3 was posted
    // by the replaced order, and the old rule cuts nothing more.
    Hand(Item(L"D", 4, LR"({"Mode": 1, "FixSplit": {"Volume": 2}, "TimeSpan": 1000})"));
    FireSplitTimer(L"D");
    EXPECT_EQ(Volumes(L"D"), (std::vector<int> { 3, 2, 2 }));
    FireSplitTimer(L"D");
    EXPECT_EQ(Requests(L"D").size(), 3u) << "the new rule's four lots are all sent";
}

TEST_F(SmartOrderEngine, AnOpeningOrderBuildsUpOnePositionDetailAndPreEstablishesItOnFinishing)
{
    // A position detail is prepared only because this is an opening order with a trade plan.
    Json::Value item = Item(L"O", 4, LR"({"Mode": 1, "FixSplit": {"Volume": 2}})");
    item[L"VAccountInfo"][L"TradePlanID"] = L"P-1";
    // The raw 130 clashes with the order's volume on purpose. The position detail gets 4, from the
    // order, while 119 is copied as it is.
    item[L"Order"][L"ExtRawData"] = ParseJsonText(LR"({"119": "1", "130": "99"})");
    Hand(item);
    const auto requests = Requests(L"O");
    ASSERT_EQ(requests.size(), 2u);
    for (const Json::Value& request : requests)
        EXPECT_EQ(request[L"VAccountInfo"][L"PositionDetailID"], Json::Value(L"D-new")) << "every child books into it";
    auto calls = vaccount->Calls();
    // Two calls for two children: the detail is prepared once per order, before the children go
    // out, and each of them carries its id.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].function, L"GetPositionDetailByKey");
    EXPECT_EQ(calls[0].parameters[L"PositionKey"], ParseJsonText(LR"({"54": "SHFE", "63": "AG2406", "112": "0"})"));
    EXPECT_EQ(calls[0].parameters[L"TradePlanID"], Json::Value(L"P-1"));
    EXPECT_EQ(calls[0].parameters[L"RawOrder"],
              ParseJsonText(LR"({"54": "SHFE", "63": "AG2406", "112": "0", "117": "0", "119": "1", "130": "4"})"));
    // The look-up found nothing, so a new detail is created, and that gives D-new.
    EXPECT_EQ(calls[1].function, L"CreatePositionDetail");
    End(requests[0], 2, 17);
    End(requests[1], 2, 17);
    calls = vaccount->Calls();
    // Establishing waits until both children have ended, and the order's own id serves as the
    // foreign key.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].function, L"PreEstablishPosition");
    EXPECT_EQ(calls[2].parameters, ParseJsonText(LR"({"PositionDetailID": "D-new", "ForeignKey": "O"})"));

    // A detail found for the key is taken; without merging none is looked for.
    vaccount->found = Json::Value(L"D-old");
    Json::Value merged = Item(L"O2", 1);
    merged[L"VAccountInfo"][L"TradePlanID"] = L"P-1";
    Hand(merged);
    EXPECT_EQ(Requests(L"O2")[0][L"VAccountInfo"][L"PositionDetailID"], Json::Value(L"D-old"));
    Json::Value apart = Item(L"O3", 1);
    apart[L"VAccountInfo"][L"TradePlanID"] = L"P-1";
    // With merging off the look-up is skipped, so the order gets D-new although D-old could be
    // found.
    apart[L"VAccountInfo"][L"MergePositionDetail"] = false;
    Hand(apart);
    EXPECT_EQ(Requests(L"O3")[0][L"VAccountInfo"][L"PositionDetailID"], Json::Value(L"D-new"));
    // Three calls from the first order, one look-up for O2 and one creation for O3.
    EXPECT_EQ(vaccount->Calls().size(), 5u);
    // Without a trade plan, or with a detail given, nothing is prepared.
    Hand(Item(L"O4", 1));
    EXPECT_EQ(vaccount->Calls().size(), 5u);
}

TEST_F(SmartOrderEngine, WithoutATimerSetTheNextChildWaitsAndTheEngineWarns)
{
    // Takes the timers away, so the order cannot wait for its next child. The first child does not
    // depend on them and still goes out.
    owner.withTimers = false;
    Hand(Item(L"W", 6, LR"({"Mode": 1, "FixSplit": {"Volume": 3}, "TimeSpan": 500})"));
    EXPECT_EQ(Requests(L"W").size(), 1u);
    bool warned = false;
    // The warning may stand anywhere in the log, so every line is looked at.
    for (const WrittenLine& line : stage.log->Lines()) warned = warned || line.text == L"警告|找不到TimerSet.";
    EXPECT_TRUE(warned);
}

}  // namespace

}  // namespace smartordertest
