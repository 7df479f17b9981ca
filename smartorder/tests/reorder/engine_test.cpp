// The chase engine over a scripted broker account and virtual account: what goes out for the first
// order and for each chase, how answers, pushes and timers move a re-order on, the result codes
// of its ends, the stop paths, the account's connection error, and input that must not move it.
#include "EngineStage.h"

namespace smartordertest {

namespace {

// Adds to the stage the usual starting point, a re-order whose first order is working, and lookups
// in the results posted so far. The tests play the broker: they set the order's row, then hand the
// engine an answer, a push or a timer.
class ReorderEngineTest : public EngineStage {
protected:
    // The re-order sent and its first order working at the broker as `orderId`.
    void Working(const std::wstring& id, int volume, int repeats, const std::wstring& orderId, bool finalCancel = false)
    {
        engine.OnReorderRequest(Record(id, volume, repeats, finalCancel));
        // By default the virtual account numbers its answers by the inserts it has received, so
        // the number is worked out after the request: R1 for the first insert, R2 for the second.
        const std::wstring requestNo = L"R" + std::to_wstring(vaccount->Inserts().size());
        // The row is set before the insert answer, because the engine looks at the order's state
        // once the answer has bound its id.
        SetOrder(orderId, L"1", volume, 0);
        Insert(requestNo, orderId);
        // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop the test as well.
        ASSERT_EQ(list().GetOrderId(id), orderId);
    }
    // Gives the latest result of the re-order, as a later one overwrites an earlier one in the
    // loop, or null while it has none.
    Json::Value ResultOf(const std::wstring& id)
    {
        Json::Value found;
        for (const Json::Value& result : Results())
            if (result[L"ReorderId"] == Json::Value(id)) found = result;
        return found;
    }
    // Each comparison adds 0 or 1. The count matters because a finished re-order may post a second
    // result, or must not.
    std::size_t ResultCount(const std::wstring& id)
    {
        std::size_t count = 0;
        for (const Json::Value& result : Results()) count += result[L"ReorderId"] == Json::Value(id);
        return count;
    }
};

using StepList = std::vector<std::pair<int, int>>;

// Follows one re-order through its two opening events. The request sends the order and binds the
// request number; the insert answer then binds the order id and arms the timer.
TEST_F(ReorderEngineTest, TheFirstOrderGoesOutThroughTheVirtualAccountAndItsAnswerArmsTheTimer)
{
    engine.OnReorderRequest(Record(L"A", 3, 2));
    const auto inserts = vaccount->Inserts();
    ASSERT_EQ(inserts.size(), 1u);
    const Json::Value& sent = inserts[0];
    // Price and volume travel as strings: 129 is the limit price 5000 and 130 the volume 3.
    EXPECT_EQ(sent[L"RawOrder"], ParseJsonText(LR"({"54": "SHFE", "63": "AG2406", "112": "0", "117": "0",
                                                    "129": "5000", "130": "3", "40": "2"})"));
    EXPECT_EQ(sent[L"EntityAccountID"], accountId);
    EXPECT_EQ(sent[L"TradePlanID"], Json::Value(L"P-1"));
    EXPECT_EQ(sent[L"PositionDetailID"], Json::Value(L"D-1"));
    EXPECT_EQ(sent[L"MergePositionDetail"], Json::Value(true));
    EXPECT_EQ(sent[L"ForeignKey"], Json::Value(L"S-A"));
    EXPECT_EQ(list().GetState(L"A"), 1);
    EXPECT_EQ(list().GetFirstPrice(L"A"), 5000.0);
    // The request number is all that links the coming answer to this re-order, so it must be
    // findable as soon as the order has gone out.
    EXPECT_EQ(list().FindByRequestNo(accountId, L"R1"), L"A");

    SetOrder(L"801", L"1", 3, 0);
    Insert(L"R1", L"801");
    const std::wstring timer = list().GetTimerId(L"A");
    ASSERT_FALSE(timer.empty());
    EXPECT_TRUE(TimeServiceHolds(timer));
    EXPECT_EQ(list().FindByOrderId(accountId, L"801"), L"A");
    EXPECT_EQ(Steps(L"A"), (StepList { { 1, 1 }, { 1, 2 }, { 1, 3 } }));
    EXPECT_TRUE(Results().empty());

    std::vector<std::wstring> lines;
    // State notices are left out, so exactly two lines remain: one for the new re-order and one
    // for the order sent.
    for (const WrittenLine& line : stage.log->Lines())
        if (line.tag == ReorderLogTag && line.id == 1301 && !line.text.starts_with(L"追单状态通知")) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::wstring> { L"新增|A|SHFE|AG2406|3|0|0|2|CustomPrice|0|5000",
                                                  L"追单下单|A|SHFE|AG2406|3|0|0||2|5000" }));
}

// Traced in lots: 3 are asked for, order 801 trades 1 and is cancelled, order 802 asks for the
// remaining 2 and fills, so the result reports 3.
TEST_F(ReorderEngineTest, AChaseCancelsTheWorkingOrderAndSendsTheUnfilledRestUntilItFills)
{
    ASSERT_NO_FATAL_FAILURE(Working(L"A", 3, 2, L"801"));
    // The answer to the cancel is scripted first, because the engine sends the cancel from inside
    // the timer call.
    account_->Answer(CodeAnswer(L"0", L"C1"));
    FireTimer(L"A");
    EXPECT_EQ(list().GetRepeatDone(L"A"), 1);
    EXPECT_EQ(SentFunctions(*account_), std::vector<int> { 6022 });
    EXPECT_EQ(list().GetState(L"A"), 2);

    // Cancelled after one lot traded: the chase asks for the other two.
    SetOrder(L"801", L"5", 3, 1);
    Push(L"801");
    // The push and this answer both tell of the same cancel. Two inserts in all show that together
    // they start only one new order.
    engine.OnAccountResponse(Answer(L"6022", L"C1", L"0"));
    ASSERT_EQ(vaccount->Inserts().size(), 2u);
    EXPECT_EQ(vaccount->Inserts()[1][L"RawOrder"][L"130"], Json::Value(L"2"));
    EXPECT_EQ(vaccount->Inserts()[1][L"RawOrder"][L"129"], Json::Value(L"5000"));
    SetOrder(L"802", L"1", 2, 0);
    Insert(L"R2", L"802");
    EXPECT_EQ(list().GetState(L"A"), 1);

    // Status 3 with both lots traded. The push alone ends the re-order; no timer has to fire.
    SetOrder(L"802", L"3", 2, 2);
    Push(L"802");
    const Json::Value result = ResultOf(L"A");
    EXPECT_EQ(result[L"ResultCode"], Json::Value(17));
    // The sum over both orders, 1 lot from 801 and 2 from 802, while OrderId names only the last
    // one.
    EXPECT_EQ(result[L"VolumeTraded"], Json::Value(3));
    EXPECT_EQ(result[L"OrderId"], Json::Value(L"802"));
    EXPECT_EQ(list().GetState(L"A"), 5);
    // The end clears the timer id, so a timer that fires late no longer finds the re-order by it.
    EXPECT_EQ(list().GetTimerId(L"A"), L"");
    EXPECT_EQ(SentFunctions(*account_), std::vector<int> { 6022 }) << "one cancel in all";
    EXPECT_EQ(Steps(L"A"), (StepList { { 1, 1 }, { 1, 2 }, { 1, 3 }, { 2, 1 }, { 2, 2 }, { 5, 0 }, { 1, 1 }, { 1, 2 },
                                    { 1, 3 }, { 5, 0 }, { 4, 3 } }));
}

// The end of repricing (state 6) and the end of the re-order are separate events. With no reprice
// allowed and no final cancel, the first comes at the insert answer and the second only when the
// order fills.
TEST_F(ReorderEngineTest, WhenTheRepricesRunOutTheEndOfRepricingIsPostedOnceAndTheFinalCancelSettlesTheOrder)
{
    // Counts the notices of state 6 for one re-order. It reads the settled messages, so that a
    // notice posted twice is seen.
    auto stateSix = [&](const std::wstring& id) {
        std::size_t count = 0;
        for (const auto& message : caught->Settled())
            count += message.id == ReorderStateMsg && message.payload[L"ReorderId"] == Json::Value(id) &&
                     message.payload[L"State"] == Json::Value(6);
        return count;
    };
    // No re-price and no final cancel: over at the insert answer, no timer.
    ASSERT_NO_FATAL_FAILURE(Working(L"A", 2, 0, L"801"));
    EXPECT_EQ(stateSix(L"A"), 1u);
    EXPECT_TRUE(list().GetTimerId(L"A").empty());
    // Done with repricing, yet still followed: the fill below is still turned into a result.
    EXPECT_TRUE(list().IsReorderDone(L"A"));
    SetOrder(L"801", L"3", 2, 2);
    Push(L"801");
    EXPECT_EQ(ResultOf(L"A")[L"ResultCode"], Json::Value(17));
    // The fill must not announce the end of repricing a second time.
    EXPECT_EQ(stateSix(L"A"), 1u);

    // With the final cancel the timer waits CancelOrder.TimeOut, then cancels; the push ends it.
    ASSERT_NO_FATAL_FAILURE(Working(L"B", 2, 0, L"802", true));
    // With a final cancel pending, repricing is not over at the insert answer, so no notice has
    // gone out yet.
    EXPECT_EQ(stateSix(L"B"), 0u);
    EXPECT_FALSE(list().GetTimerId(L"B").empty());
    account_->Answer(CodeAnswer(L"0", L"C1"));
    FireTimer(L"B");
    // State 3 marks a cancel that ends the re-order, where a chase cancel gives state 2. When the
    // push confirms it, no new order follows.
    EXPECT_EQ(list().GetState(L"B"), 3);
    SetOrder(L"802", L"5", 2, 0);
    Push(L"802");
    EXPECT_EQ(ResultOf(L"B")[L"ResultCode"], Json::Value(19));
    EXPECT_EQ(stateSix(L"B"), 1u);
    // Re-pricing over is told before the result.
    const int ended = LineAt(L"常规|追单结束,ID:B"), result = LineAt(L"追单状态通知|B||802|4|3");
    ASSERT_GE(ended, 0);
    // With ended known to be at least 0, a greater position also proves that the result line was
    // found.
    EXPECT_GT(result, ended);
}

// Unsound input is caught before the virtual account and gives 1009. An order that reaches the
// virtual account but is turned down, or gets no usable answer, gives 25.
TEST_F(ReorderEngineTest, AnOrderThatCannotBeSoundOrIsRefusedEndsTheReorderAndNothingReachesTheBroker)
{
    // A null member leaves the record as it is. A null answer means that the case must fail before
    // the virtual account is asked, so no answer is scripted for it.
    const struct {
        const wchar_t* name;
        const wchar_t* member;  // of Order
        Json::Value value;
        Json::Value answer;  // of the virtual account; null: its default
        int code;
        const wchar_t* text;  // null: the table's
    } cases[] = {
        { L"volume 0", L"Volume", Json::Value(0), {}, 1009, nullptr },
        { L"volume -1", L"Volume", Json::Value(-1), {}, 1009, nullptr },
        { L"price no number", L"LimitPrice", Json::Value(L"abc"), {}, 1009, nullptr },
        { L"price 0", L"LimitPrice", Json::Value(L"0"), {}, 1009, nullptr },
        { L"price -5", L"LimitPrice", Json::Value(L"-5"), {}, 1009, nullptr },
        { L"price off the tick", L"LimitPrice", Json::Value(L"5000.5"), {}, 1009, nullptr },
        { L"tick 0", L"MiniPriceTick", Json::Value(0.0), {}, 1009, nullptr },
        { L"tick -1", L"MiniPriceTick", Json::Value(-1.0), {}, 1009, nullptr },
        { L"refused", nullptr, {}, ParseJsonText(LR"({"1": "-1", "2": "资金不足", "5": "R9"})"), 25, L"资金不足" },
        { L"no request number", nullptr, {}, ParseJsonText(LR"({"1": "0"})"), 25, L"下单失败" },
        { L"no answer", nullptr, {}, Json::Value(Json::arrayValue), 25, L"下单失败" },
    };
    std::size_t invoked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.name));
        Json::Value record = Record(c.name, 2, 1);
        if (c.member) record[L"Order"][c.member] = c.value;
        if (!c.answer.isNull()) vaccount->Answer(c.answer);
        engine.OnReorderRequest(record);
        // Only the cases with a scripted answer reach the virtual account. Had an unsound order
        // got through, the insert count would be one too high.
        if (!c.answer.isNull()) ++invoked;
        EXPECT_EQ(vaccount->Inserts().size(), invoked);
        const Json::Value result = ResultOf(c.name);
        EXPECT_EQ(result[L"ResultCode"], Json::Value(c.code));
        // A refusal brings its own text; without one the virtual account's failures use a fixed
        // text. The 1009 cases take theirs from the engine's table by code.
        if (c.text) {
            EXPECT_EQ(result[L"ResultMsg"], Json::Value(c.text));
        } else {
            EXPECT_EQ(result[L"ResultMsg"].asString(), engine.Texts().Get(c.code));
        }
        EXPECT_EQ(list().GetState(c.name), 5);
    }
    EXPECT_TRUE(account_->SentRequests().empty());

    // Without its virtual account nothing goes out and the re-order waits.
    Json::Value lost = Record(L"lost", 1, 1);
    lost[L"VAccountInfo"][L"VAccountID"] = L"VA-unknown";
    engine.OnReorderRequest(lost);
    EXPECT_EQ(vaccount->Inserts().size(), invoked);
    // State 0 and no result: the re-order is neither sent nor ended, unlike the cases above.
    EXPECT_EQ(list().GetState(L"lost"), 0);
    EXPECT_TRUE(ResultOf(L"lost").isNull());
}

// An account that maps no contract yet (its code tables still loading) holds the order back:
// it goes out once, at its price, when the contract is known; a contract that never becomes
// known ends the re-order with a text that names it, and a stop ends the wait with nothing sent.
TEST_F(ReorderEngineTest, AnOrderWaitsForItsContractAndGoesOutOnceOrIsRefusedByName)
{
    account_->contractsKnown = false;
    engine.OnReorderRequest(Record(L"A", 2, 1));
    const std::wstring firstTry = list().GetTimerId(L"A");
    ASSERT_FALSE(firstTry.empty());
    EXPECT_TRUE(TimeServiceHolds(firstTry));
    // Each firing tries the contract again. Nothing is sent, the state stays 0 and no reprice is
    // used up, so the wait does not eat into the chase.
    for (int i = 0; i < 3; ++i) FireTimer(L"A");
    EXPECT_TRUE(vaccount->Inserts().empty());
    EXPECT_EQ(list().GetState(L"A"), 0);
    EXPECT_EQ(list().GetRepeatDone(L"A"), 0) << "a try is no re-price";

    account_->contractsKnown = true;
    FireTimer(L"A");
    // The tries before this one left nothing behind: the order goes out once, at the price first
    // asked for.
    ASSERT_EQ(vaccount->Inserts().size(), 1u);
    EXPECT_EQ(vaccount->Inserts()[0][L"RawOrder"][L"129"], Json::Value(L"5000"));
    EXPECT_EQ(list().GetState(L"A"), 1);
    SetOrder(L"801", L"1", 2, 0);
    Insert(L"R1", L"801");
    EXPECT_EQ(Steps(L"A"), (StepList { { 1, 1 }, { 1, 2 }, { 1, 3 } }));
    // From here on the timer is the re-price's: it cancels the working order.
    account_->Answer(CodeAnswer(L"0", L"C1"));
    FireTimer(L"A");
    EXPECT_EQ(list().GetRepeatDone(L"A"), 1);
    EXPECT_EQ(SentFunctions(*account_), std::vector<int> { 6022 });
    EXPECT_TRUE(ResultOf(L"A").isNull());

    account_->contractsKnown = false;
    engine.OnReorderRequest(Record(L"B", 1, 1));
    int tries = 0;
    // The bound of ten times PricingTries keeps the loop finite if no result ever comes. The check
    // below then demands exactly PricingTries firings.
    for (; ResultOf(L"B").isNull() && tries < 10 * PricingTries; ++tries) FireTimer(L"B");
    EXPECT_EQ(tries, PricingTries);
    EXPECT_EQ(ResultCount(L"B"), 1u);
    EXPECT_EQ(ResultOf(L"B")[L"ResultCode"], Json::Value(1009));
    const std::wstring text = ResultOf(L"B")[L"ResultMsg"].asString();
    EXPECT_NE(text.find(L"合约未就绪"), std::wstring::npos) << platform::WideToUtf8(text);
    EXPECT_NE(text.find(L"SHFE.AG2406"), std::wstring::npos) << platform::WideToUtf8(text);
    EXPECT_EQ(list().GetState(L"B"), 5);
    // Once the tries are used up the re-order is over, so another firing must not post a second
    // result.
    FireTimer(L"B");
    EXPECT_EQ(ResultCount(L"B"), 1u);

    engine.OnReorderRequest(Record(L"C", 1, 1));
    Json::Value stop(Json::objectValue);
    // The list is appended to a member that does not exist yet; the null value becomes an array on
    // the first append.
    stop[L"ReorderIdList"].append(L"C");
    stop[L"CancelOrder"] = false;
    engine.OnReorderCancel(stop);
    // The contract becomes known only after the stop, so a wait still alive would send C's order
    // at this firing.
    account_->contractsKnown = true;
    FireTimer(L"C");
    EXPECT_EQ(ResultCount(L"C"), 1u);
    EXPECT_EQ(list().GetState(L"C"), 5);
    EXPECT_EQ(vaccount->Inserts().size(), 1u) << "only A's order went out";
    EXPECT_EQ(SentFunctions(*account_), std::vector<int> { 6022 });

    // Unmapped, but the account's search of the quote data knows it: out at once.
    account_->contractsKnown = false;
    account_->searchFinds = true;
    engine.OnReorderRequest(Record(L"D", 1, 1));
    // Two inserts in all, A's and D's: D needed no timer, while B and C never sent one.
    ASSERT_EQ(vaccount->Inserts().size(), 2u);
    EXPECT_EQ(vaccount->Inserts()[1][L"RawOrder"][L"63"], Json::Value(L"AG2406"));
    EXPECT_EQ(list().GetState(L"D"), 1);
}

// The code depends on where the refusal comes from: the insert answer, the sending of a chase
// cancel, or a timer that finds no order to cancel.
TEST_F(ReorderEngineTest, TheAnswersThatEndAReorderGiveTheirCodes)
{
    // An insert answer with a negative code; one without a code counts as accepted.
    engine.OnReorderRequest(Record(L"A", 1, 1));
    // The text is put under 2 in the first content row, from where the engine takes it over as the
    // result's message.
    engine.OnAccountResponse([&] {
        Json::Value answer = Answer(L"6021", L"R1", L"-5");
        answer[L"RawContent"][0u][L"2"] = L"资金不足";
        return answer;
    }());
    EXPECT_EQ(ResultOf(L"A")[L"ResultCode"], Json::Value(1100));
    EXPECT_EQ(ResultOf(L"A")[L"ResultMsg"], Json::Value(L"资金不足"));
    engine.OnReorderRequest(Record(L"B", 1, 1));
    SetOrder(L"802", L"1", 1, 0);
    // The null code leaves the answer without one. The order id is bound and the timer armed as
    // for an accepted order.
    Insert(L"R2", L"802", nullptr);
    EXPECT_EQ(list().GetOrderId(L"B"), L"802");
    EXPECT_FALSE(list().GetTimerId(L"B").empty());

    // A chase cancel refused on sending: 1000 - r, 1100 without an answer.
    const struct {
        // With -7 the rule gives 1000 + 7 = 1007. A null answer is not scripted at all, so the
        // cancel gets none.
        Json::Value answer;
        int code;
    } refusals[] = { { CodeAnswer(L"-7", L"C1"), 1007 }, { Json::Value(), 1100 } };
    int n = 0;
    for (const auto& refusal : refusals) {
        // The second declarator raises n after both have used it: first C0 with order 810, then C1
        // with order 811.
        const std::wstring id = L"C" + std::to_wstring(n), orderId = L"81" + std::to_wstring(n++);
        ASSERT_NO_FATAL_FAILURE(Working(id, 2, 1, orderId));
        if (!refusal.answer.isNull()) account_->Answer(refusal.answer);
        FireTimer(id);
        EXPECT_EQ(ResultOf(id)[L"ResultCode"], Json::Value(refusal.code));
    }

    // A timer due for a re-order without an order id.
    engine.OnReorderRequest(Record(L"D", 1, 1));
    // The timer id is set by hand, because without an insert answer the engine has armed no timer
    // for this re-order.
    list().SetTimerId(L"D", L"T-D");
    engine.OnTimer(ParseJsonText(LR"({"TimerID": "T-D"})"));
    EXPECT_EQ(ResultOf(L"D")[L"ResultCode"], Json::Value(2));
    EXPECT_EQ(ResultOf(L"D")[L"ResultMsg"], Json::Value(L"撤单时，委托ID为空"));
}

// The push names an order id that no re-order holds yet. It is parked while an insert is pending
// and taken up when the insert answer binds the id; otherwise the fill would be lost.
TEST_F(ReorderEngineTest, APushAheadOfItsInsertAnswerIsHandledOnceTheOrderIdIsBound)
{
    engine.OnReorderRequest(Record(L"A", 2, 1));
    // The order has already filled when its insert answer arrives, so that answer must both bind
    // the id and end the re-order.
    SetOrder(L"801", L"3", 2, 2);
    Push(L"801");
    EXPECT_EQ(engine.ParkedCount(), 1u);
    EXPECT_TRUE(Results().empty());
    Insert(L"R1", L"801");
    EXPECT_EQ(engine.ParkedCount(), 0u);
    EXPECT_EQ(ResultOf(L"A")[L"ResultCode"], Json::Value(17));
    EXPECT_EQ(Steps(L"A"), (StepList { { 1, 1 }, { 1, 2 }, { 1, 3 }, { 5, 0 }, { 4, 3 } }));
    // The parked push and the look at the row after binding must not each post a result.
    EXPECT_EQ(ResultCount(L"A"), 1u);
}

TEST_F(ReorderEngineTest, PushesOfOrdersNoReorderSentAreNotKept)
{
    // An insert of the other account waits: it does not keep this account's pushes.
    engine.OnReorderRequest(Record(L"A", 1, 1, false, otherId));
    for (int i = 0; i < 10000; ++i) {
        const std::wstring orderId = L"M" + std::to_wstring(i);
        // A push of an order placed elsewhere: it has an order id but no request number and no
        // code. Keeping these would let the parked list grow with all the account's other trading.
        engine.OnAccountResponse(Answer(L"56005", L"", nullptr, orderId));
    }
    EXPECT_EQ(engine.ParkedCount(), 0u);
    EXPECT_TRUE(caught->Settled().size() <= 2u) << "only the re-order's own two steps";
}

TEST_F(ReorderEngineTest, TwoAccountsWithTheSameRequestNumberEachGetTheirOwnAnswer)
{
    // Two answers are scripted with the same request number, one for each insert below.
    vaccount->Answer(CodeAnswer(L"0", L"R7"));
    vaccount->Answer(CodeAnswer(L"0", L"R7"));
    engine.OnReorderRequest(Record(L"A", 1, 1));
    engine.OnReorderRequest(Record(L"B", 1, 1, false, otherId));
    SetOrder(L"902", L"1", 1, 0, otherId);
    // The later re-order is answered first. A lookup by request number alone could give order 902
    // to A; the account has to be part of the key.
    engine.OnAccountResponse(Answer(L"6021", L"R7", L"0", L"902", otherId));
    EXPECT_EQ(list().GetOrderId(L"B"), L"902");
    EXPECT_EQ(list().GetOrderId(L"A"), L"");
    SetOrder(L"801", L"1", 1, 0);
    Insert(L"R7", L"801");
    EXPECT_EQ(list().GetOrderId(L"A"), L"801");
    EXPECT_EQ(list().GetOrderId(L"B"), L"902");
}

// A refused cancel does not tell what became of the order, so the engine asks with 6019. The
// answer shows it still working, and the re-order returns to state 1 with a new timer.
TEST_F(ReorderEngineTest, ARefusedCancelLeavesTheReorderFollowingItsWorkingOrder)
{
    ASSERT_NO_FATAL_FAILURE(Working(L"A", 2, 2, L"801"));
    account_->Answer(CodeAnswer(L"0", L"C1"));
    FireTimer(L"A");
    const std::wstring firstTimer = list().GetTimerId(L"A");
    // Scripted before the refusal is handed in, because the engine sends its order query from
    // inside that call.
    account_->Answer(CodeAnswer(L"0", L"Q1"));
    engine.OnAccountResponse(Answer(L"6022", L"C1", L"-1"));
    EXPECT_EQ(SentFunctions(*account_), (std::vector<int> { 6022, 6019 }));
    engine.OnAccountResponse(Answer(L"6019", L"Q1", L"0", L"801"));
    EXPECT_TRUE(ResultOf(L"A").isNull()) << "the order works on, so does the re-order";
    EXPECT_EQ(list().GetState(L"A"), 1);
    EXPECT_NE(list().GetTimerId(L"A"), firstTimer) << "a new timer";

    // The next timer cancels it, and the chase goes on.
    account_->Answer(CodeAnswer(L"0", L"C2"));
    FireTimer(L"A");
    // The refused attempt counted as a reprice too, so this is the second of two. Its new order
    // still goes out once the cancel is confirmed.
    EXPECT_EQ(list().GetRepeatDone(L"A"), 2);
    EXPECT_EQ(list().GetState(L"A"), 2);
    SetOrder(L"801", L"5", 2, 0);
    Push(L"801");
    EXPECT_EQ(vaccount->Inserts().size(), 2u);
    // Nothing of 801 traded, so the full 2 lots are asked for again.
    EXPECT_EQ(vaccount->Inserts()[1][L"RawOrder"][L"130"], Json::Value(L"2"));
}

// After a refused chase cancel the status found by the query decides: 3 ends as filled, 5 ends
// with 31, an unknown status ends with 30, and 2 keeps the re-order waiting. Status 4, with
// IgnoreAccidentCancel set, sends a new order instead of ending.
TEST_F(ReorderEngineTest, WhatTheOrderQueryAfterARefusedCancelFindsDecidesTheEnd)
{
    const struct {
        const wchar_t* status;
        bool ignoreAccidentCancel;
        int code;  // 0: not finished
        std::size_t inserts;
    } cases[] = {
        { L"3", false, 17, 1 }, { L"5", false, 31, 1 }, { L"4", true, 0, 2 }, { L"x", false, 30, 1 }, { L"2", false, 0, 1 },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.status));
        const std::wstring id = L"Q" + std::to_wstring(n), orderId = L"70" + std::to_wstring(n++);
        const std::size_t before = vaccount->Inserts().size();
        Json::Value record = Record(id, 2, 2);
        record[L"Order"][L"IgnoreAccidentCancel"] = c.ignoreAccidentCancel;
        engine.OnReorderRequest(record);
        SetOrder(orderId, L"1", 2, 0);
        // Numbered by all inserts so far, not by case: the third case sends two orders, so the
        // fourth starts after 4 inserts and waits for R5.
        Insert(L"R" + std::to_wstring(before + 1), orderId);
        account_->Answer(CodeAnswer(L"0", L"C"));
        FireTimer(id);
        account_->Answer(CodeAnswer(L"0", L"Q"));
        engine.OnAccountResponse(Answer(L"6022", L"C", L"-3"));
        // The row changes only after the cancel was refused, so the engine learns the new status
        // from the query's answer.
        SetOrder(orderId, c.status, 2, 0);
        engine.OnAccountResponse(Answer(L"6019", L"Q", L"0", orderId));
        if (c.code) {
            EXPECT_EQ(ResultOf(id)[L"ResultCode"], Json::Value(c.code));
        } else {
            EXPECT_TRUE(ResultOf(id).isNull());
        }
        EXPECT_EQ(vaccount->Inserts().size() - before, c.inserts);
    }

    // A query that could not be sent.
    ASSERT_NO_FATAL_FAILURE(Working(L"N", 2, 2, L"799"));
    account_->Answer(CodeAnswer(L"0", L"C9"));
    FireTimer(L"N");
    // A null answer to the query itself leaves the order's fate unknown, and the re-order ends
    // with 29 at once.
    account_->Answer(Json::Value());
    engine.OnAccountResponse(Answer(L"6022", L"C9", L"-3"));
    EXPECT_EQ(ResultOf(L"N")[L"ResultCode"], Json::Value(29));
}

TEST_F(ReorderEngineTest, AStopWithoutCancelEndsAtOnceAndLeavesTheOrderWorking)
{
    ASSERT_NO_FATAL_FAILURE(Working(L"A", 3, 2, L"801"));
    // One lot trades without a push. The stop reads the row, so its result already reports the 1.
    SetOrder(L"801", L"1", 3, 1);
    engine.OnReorderCancel(ParseJsonText(LR"({"ReorderIdList": ["A"], "CancelOrder": false})"));
    EXPECT_EQ(ResultOf(L"A")[L"ResultCode"], Json::Value(3));
    EXPECT_EQ(ResultOf(L"A")[L"ResultMsg"].asString(), engine.Texts().Get(3));
    EXPECT_EQ(ResultOf(L"A")[L"VolumeTraded"], Json::Value(1));
    EXPECT_TRUE(account_->SentRequests().empty()) << "no cancel";
    // The timer does nothing now; a later push refreshes the figures.
    FireTimer(L"A");
    EXPECT_TRUE(account_->SentRequests().empty());
    SetOrder(L"801", L"1", 3, 2);
    Push(L"801");
    // The stopped re-order still follows its order: the late push posts a second result with 2
    // lots traded, but sends nothing.
    EXPECT_EQ(ResultCount(L"A"), 2u);
    EXPECT_EQ(ResultOf(L"A")[L"VolumeTraded"], Json::Value(2));
    EXPECT_EQ(vaccount->Inserts().size(), 1u);

    // Stopped while waiting for its insert answer: code 0.
    engine.OnReorderRequest(Record(L"B", 1, 1));
    // CancelOrder is left out here, and no order id is bound yet that could be cancelled.
    engine.OnReorderCancel(ParseJsonText(LR"({"ReorderIdList": ["B"]})"));
    EXPECT_EQ(ResultOf(L"B")[L"ResultCode"], Json::Value(0));
    // A list that is no array does nothing.
    engine.OnReorderCancel(ParseJsonText(LR"({"ReorderIdList": "B"})"));
    EXPECT_EQ(ResultCount(L"B"), 1u);
}

// A stop with cancel ends only when the broker confirms it. Until then the re-order is in state 3
// without a result; afterwards the 2 unfilled lots are not sent again.
TEST_F(ReorderEngineTest, AStopWithCancelCancelsTheOrderAndEndsWithTheNormalCode)
{
    ASSERT_NO_FATAL_FAILURE(Working(L"A", 3, 2, L"801"));
    account_->Answer(CodeAnswer(L"0", L"C1"));
    engine.OnReorderCancel(ParseJsonText(LR"({"ReorderIdList": ["A"], "CancelOrder": true})"));
    EXPECT_EQ(SentFunctions(*account_), std::vector<int> { 6022 });
    EXPECT_EQ(list().GetState(L"A"), 3);
    EXPECT_TRUE(ResultOf(L"A").isNull());
    SetOrder(L"801", L"5", 3, 1);
    Push(L"801");
    EXPECT_EQ(ResultOf(L"A")[L"ResultCode"], Json::Value(19));
    EXPECT_EQ(vaccount->Inserts().size(), 1u) << "nothing more is sent";

    // An order that had already filled ends at once with the stop code.
    ASSERT_NO_FATAL_FAILURE(Working(L"B", 1, 2, L"802"));
    // The order fills without a push, so the engine can find out only by reading the row during
    // the stop.
    SetOrder(L"802", L"3", 1, 1);
    engine.OnReorderCancel(ParseJsonText(LR"({"ReorderIdList": ["B"], "CancelOrder": true})"));
    EXPECT_EQ(ResultOf(L"B")[L"ResultCode"], Json::Value(5));

    // A refused stop cancel ends the re-order as a stop without cancel.
    ASSERT_NO_FATAL_FAILURE(Working(L"C", 2, 2, L"803"));
    account_->Answer(CodeAnswer(L"0", L"C3"));
    engine.OnReorderCancel(ParseJsonText(LR"({"ReorderIdList": ["C"], "CancelOrder": true})"));
    account_->Answer(CodeAnswer(L"0", L"Q3"));
    engine.OnAccountResponse(Answer(L"6022", L"C3", L"-1"));
    engine.OnAccountResponse(Answer(L"6019", L"Q3", L"0", L"803"));
    EXPECT_EQ(ResultOf(L"C")[L"ResultCode"], Json::Value(3));
    const std::size_t sent = account_->SentRequests().size();
    // A push for the order still working must not make the ended re-order try its cancel again.
    Push(L"803");
    EXPECT_EQ(account_->SentRequests().size(), sent) << "no cancel on every push";
}

// Three re-orders tell the cases apart: A waits for its insert answer on the failing account, B
// already has its order id, and C waits on the other account. Only A may end.
TEST_F(ReorderEngineTest, ALostConnectionStopsOnlyTheReordersStillWaitingForTheirInsertAnswer)
{
    engine.OnReorderRequest(Record(L"A", 1, 1));
    ASSERT_NO_FATAL_FAILURE(Working(L"B", 1, 1, L"802"));
    engine.OnReorderRequest(Record(L"C", 1, 1, false, otherId));
    // None of these is the string "-3": the first is the number -3, the others are different
    // strings. All must be ignored.
    for (const wchar_t* text : { LR"({"ErrorCode": -3})", LR"({"ErrorCode": "-2"})", LR"({"ErrorCode": "x"})" }) {
        Json::Value payload = ParseJsonText(text);
        payload[L"AccountID"] = accountId;
        engine.OnAccountConnectError(payload);
    }
    EXPECT_TRUE(Results().empty());
    Json::Value payload = ParseJsonText(LR"({"ErrorCode": "-3"})");
    payload[L"AccountID"] = accountId;
    engine.OnAccountConnectError(payload);
    EXPECT_EQ(ResultOf(L"A")[L"ResultCode"], Json::Value(0));
    EXPECT_TRUE(ResultOf(L"B").isNull());
    EXPECT_TRUE(ResultOf(L"C").isNull());
    // The request number is released with the end, so the late answer below cannot bind an order
    // to the finished re-order.
    EXPECT_EQ(list().FindByRequestNo(accountId, L"R1"), L"");
    // The late answer finds no re-order.
    SetOrder(L"801", L"1", 1, 0);
    Insert(L"R1", L"801");
    EXPECT_EQ(list().GetOrderId(L"A"), L"");
    EXPECT_EQ(ResultCount(L"A"), 1u);
}

TEST_F(ReorderEngineTest, InputThatNamesNoReorderChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Working(L"A", 2, 2, L"801"));
    // A snapshot of the whole record, so that a change to any member would show, not just one of
    // the state.
    const Json::Value before = list().GetRecord(L"A");
    // Without a non-empty RawContent array there is nothing to read, and the call returns -1.
    for (const wchar_t* text : { L"null", LR"({"RawContent": {"3": "6021"}})", LR"({"RawContent": []})", L"[]" })
        EXPECT_EQ(engine.OnAccountResponse(ParseJsonText(text)), -1) << platform::WideToUtf8(text);
    // These have content rows, so the call returns 0, but none leads to a re-order: an unknown
    // function, rows that are no objects, a push without an order id, unknown request numbers.
    for (const wchar_t* text : { LR"({"RawContent": [{"3": "9999", "5": "R1"}]})", LR"({"RawContent": [7, "x"]})",
                                 LR"({"RawContent": [{"3": "56005"}]})", LR"({"RawContent": [{"3": "6022", "5": "nope"}]})",
                                 LR"({"RawContent": [{"3": "6019"}, {"65": "801", "156": "3"}]})" })
        EXPECT_EQ(engine.OnAccountResponse(ParseJsonText(text)), 0) << platform::WideToUtf8(text);
    // Missing, empty, unknown and non-string timer ids must all find nothing, although a timer is
    // armed for A.
    for (const wchar_t* text : { L"null", L"{}", LR"({"TimerID": ""})", LR"({"TimerID": "T-none"})", LR"({"TimerID": 5})" })
        engine.OnTimer(ParseJsonText(text));
    EXPECT_EQ(list().GetRecord(L"A"), before);
    EXPECT_TRUE(account_->SentRequests().empty());
    EXPECT_TRUE(Results().empty());

    // A timer of a finished re-order does nothing.
    SetOrder(L"801", L"3", 2, 2);
    const std::wstring timer = list().GetTimerId(L"A");
    Push(L"801");
    ASSERT_EQ(ResultCount(L"A"), 1u);
    Json::Value fired(Json::objectValue);
    fired[L"TimerID"] = timer;
    // The end cleared the timer id, so it is put back to let the lookup succeed. Only the finished
    // state is then left to stop the timer from sending a cancel.
    list().SetTimerId(L"A", timer);
    engine.OnTimer(fired);
    EXPECT_TRUE(account_->SentRequests().empty());
    EXPECT_EQ(ResultCount(L"A"), 1u);
}

}  // namespace

}  // namespace smartordertest
