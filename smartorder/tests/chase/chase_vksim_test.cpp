// The chase engine against the trade simulator (VksimEngines.h). After every step the
// simulator's own record of the account ("book demo") is held against the re-order, its result
// and both accounts.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MessageLog.h"
#include "VksimEngines.h"

namespace chasevksimtest {

namespace {

using accounttest::HoldsWithin;
using managetest::MessageLog;

// Each test sets the simulator's behaviour with Control, posts a re-order with Send and turns the
// market clock with Settles until a state, result or book condition holds. The message log
// supplies the posted states, and HoldsAgainstTheBook then compares them with the book and both
// accounts. Settles and HoldsAgainstTheBook share mostWorking, the peak of working orders, which
// is gathered only for the ids in sent. A test therefore fills sent before it sends the record.
class ChaseVksimTest : public VksimEnginesStage {
protected:
    void TearDown() override
    {
        messages->RemoveAllMsgs();
        VksimEnginesStage::TearDown();
    }

    // A limit buy of `volume` lots of rb2705 at the day's upper limit, re-priced `repeats` times
    // after `timeout` ms, the final cancel after 2 s when asked.
    Json::Value Record(const std::wstring& id, int volume, int repeats, int timeout, bool finalCancel = false)
    {
        Json::Value record(Json::objectValue);
        record[L"ReorderId"] = id;
        record[L"SmartOrderId"] = L"S-" + id;
        record[L"VAccountInfo"][L"VAccountID"] = vAccountId;
        record[L"Order"] = UpperLimitBuy(volume);
        record[L"Reorder"][L"PriceType"] = L"2";
        record[L"Reorder"][L"LimitPriceType"] = L"CustomPrice";
        record[L"Reorder"][L"TimeOut"] = timeout;
        // The total counts the orders sent after the first, so 2 allows three orders in the book
        // and 1 allows two.
        record[L"Reorder"][L"RepeatTotal"] = repeats;
        record[L"CancelOrder"][L"Enabled"] = finalCancel;
        // The timeout is filled in even when the final cancel is off; Enabled alone tells the two
        // kinds of record apart.
        record[L"CancelOrder"][L"TimeOut"] = 2000;
        return record;
    }
    void Send(const Json::Value& record) { PostJsonMsg(ReorderRequestMsg, record); }
    void Stop(const std::wstring& id, bool cancel)
    {
        // The tests expect different ends from the flag: with cancel the order is cancelled and
        // the result code is 19, without it the code is 3 and the order works on.
        Json::Value stop(Json::objectValue);
        stop[L"ReorderIdList"].append(id);
        stop[L"CancelOrder"] = cancel;
        PostJsonMsg(ReorderCancelMsg, stop);
    }

    // The ReorderStateMsg of the re-order with that State, in order.
    std::vector<Json::Value> States(const std::wstring& id, int state)
    {
        // The state is compared as a Json number, so a State posted as text would not match.
        std::vector<Json::Value> found;
        for (const auto& message : messages->Settled())
            if (message.id == ReorderStateMsg && message.payload[L"ReorderId"] == Json::Value(id) &&
                message.payload[L"State"] == Json::Value(state))
                found.push_back(message.payload);
        return found;
    }
    // State 5 carries a result, and one re-order can post several: after a stop without cancel,
    // later fills bring a newer one. The first holds the code it ended with, the last the current
    // traded volume.
    std::vector<Json::Value> Results(const std::wstring& id) { return States(id, 5); }
    bool Posted(const std::wstring& id, int state) { return !States(id, state).empty(); }
    // Moves the market clock half a second a round, holding the book's invariants at every round,
    // until the condition holds.
    bool Settles(const std::function<bool()>& condition)
    {
        // The order of the steps matters: the clock moves first, then the book is sampled, then
        // the condition is asked. The round that meets the condition is thus counted in
        // mostWorking too. A false return means that 45 seconds went by without it.
        return HoldsWithin([&] {
            Tick();
            const Json::Value book = Book();
            // The count runs over all ids in sent together. Two listed re-orders with one working
            // order each would make it 2 and fail the check in HoldsAgainstTheBook, although
            // neither had overlapped itself.
            int working = 0;
            for (const std::wstring& id : sent)
                for (const Json::Value& order : BookOrders(id, book)) working = WorksAtTheBroker(order) ? working + 1 : working;
            mostWorking = std::max(mostWorking, working);
            return condition();
        }, std::chrono::seconds(45));
    }
    bool Ended(const std::wstring& id, std::size_t results = 1)
    {
        // Results are counted from the start of the test, so an earlier result already satisfies
        // the default of 1. To wait for a later one, pass a higher count or test the last result's
        // content.
        return Settles([&] { return Results(id).size() >= results; });
    }

    // The re-order, its result, the book and both accounts tell one story: each accepted insert
    // is one order of the book, the book's fills of its orders are its traded volume and the
    // account's position, and nothing of it works unless `mayWork`.
    void HoldsAgainstTheBook(const std::wstring& id, bool mayWork = false)
    {
        Json::Value book;
        // The accounts book a push shortly after the broker sent it.
        const bool same = HoldsWithin([&] {
            book = Book();
            // This sum takes in the orders of the whole account, whichever re-order sent them,
            // because the position and its details are kept for the account as well.
            int traded = 0;
            for (const Json::Value& order : book[L"orders"]) traded += Lots(order, L"113");
            long long detail = 0;
            for (const Json::Value& d : vaccount->GetPositionDetails(Json::Value())) detail += JsonGetInt(d, L"Volume", 0);
            return vaccount->GetOrders(Json::Value()).size() == book[L"orders"].size() && detail == traded &&
                   accounttest::NetLots(account->GetPositions(Json::Value()), 0, Code) == traded;
        });
        EXPECT_TRUE(same) << "the accounts differ from the book " << Text(book) << " orders "
                          << vaccount->GetOrders(Json::Value()).size();
        // The ids are those the re-order holds from accepted inserts. A repeated id would count
        // the same fills twice in the sum below.
        const std::vector<std::wstring> ids = OrderIds(id);
        EXPECT_EQ(std::set<std::wstring>(ids.begin(), ids.end()).size(), ids.size()) << "an order id twice";
        int traded = 0, working = 0;
        for (const Json::Value& order : BookOrders(id, book)) {
            // The assertion leaves only this helper, not the test that called it. Tests that go on
            // afterwards wrap the call in ASSERT_NO_FATAL_FAILURE.
            ASSERT_TRUE(order.isObject()) << "an accepted insert the book lacks " << Text(book);
            traded += Lots(order, L"113");
            working += WorksAtTheBroker(order);
        }
        EXPECT_LE(working, mayWork ? 1 : 0) << Text(book);
        // The comparison passes for 0, as when the order was refused, and for 1; a peak of 2 is
        // compared with 1 and fails.
        EXPECT_EQ(mostWorking, std::min(mostWorking, 1)) << "two orders of a re-order worked at once";
        const Json::Value record = Records().GetRecord(id);
        // The lots filled over all orders of the chase may not exceed the volume first asked for,
        // however often it was re-sent.
        EXPECT_LE(traded, ReadInt(At(record, { L"Order", L"Volume" })));
        const auto results = Results(id);
        // A re-order still at work has no result yet, so its reported volume is checked only once
        // one was posted. The last result is the one that includes late fills.
        if (!results.empty()) {
            EXPECT_EQ(results.back()[L"VolumeTraded"], Json::Value(traded));
            EXPECT_EQ(ReadInt(At(record, { L"Status", L"VolumeTraded" })), traded);
        }
        // The position is the account's, so this holds only while the re-order under test made all
        // of the account's fills.
        EXPECT_EQ(accounttest::NetLots(book[L"positions"], 0, Code), traded) << "the book's position moved by its fills";
    }

    Handle<MessageLog> messages { new MessageLog({ ReorderStateMsg, StgyReorderNotifyMsg }) };
    std::vector<std::wstring> sent;
    // The peak is never reset, so an overlap seen early in a test still fails a later check.
    int mostWorking { 0 };
};

TEST_F(ChaseVksimTest, HeldOrdersAreCancelledAndSentAgainUntilTheRepeatsRunOutThenTheLastOneFills)
{
    Control("hold on");
    sent = { L"A" };
    Send(Record(L"A", 2, 2, 3000));
    // By state 6 both repeats are used up: two orders were cancelled and the third is left
    // working.
    ASSERT_TRUE(Settles([&] { return Posted(L"A", 6); })) << Text(Book()) << " " << Text(Records().GetRecord(L"A"));
    const Json::Value book = Book();
    const auto orders = BookOrders(L"A", book);
    ASSERT_EQ(orders.size(), 3u) << Text(book);
    EXPECT_EQ(orders[0][L"156"], Json::Value(L"5"));
    EXPECT_EQ(orders[1][L"156"], Json::Value(L"5"));
    EXPECT_TRUE(WorksAtTheBroker(orders[2]));
    EXPECT_EQ(book[L"orders"].size(), 3u);
    // Without the final cancel the re-order stays open on its last order, and only the fill after
    // the hold is lifted ends it.
    EXPECT_TRUE(Results(L"A").empty());
    ASSERT_NO_FATAL_FAILURE(HoldsAgainstTheBook(L"A", true));

    Control("hold off");
    ASSERT_TRUE(Ended(L"A"));
    EXPECT_EQ(Results(L"A")[0][L"ResultCode"], Json::Value(17));
    EXPECT_EQ(Results(L"A")[0][L"VolumeTraded"], Json::Value(2));
    HoldsAgainstTheBook(L"A");
}

TEST_F(ChaseVksimTest, WithTheFinalCancelTheLastHeldOrderIsCancelledAfterItsTimeout)
{
    Control("hold on");
    sent = { L"A" };
    // One repeat gives two orders. The first is cancelled by the re-price timeout, the second by
    // the final cancel, so nothing is traded and the code is 19.
    Send(Record(L"A", 2, 1, 2000, true));
    ASSERT_TRUE(Ended(L"A")) << Text(Book());
    EXPECT_EQ(Results(L"A")[0][L"ResultCode"], Json::Value(19));
    EXPECT_EQ(Results(L"A")[0][L"VolumeTraded"], Json::Value(0));
    EXPECT_TRUE(Posted(L"A", 6));
    EXPECT_EQ(BookOrders(L"A", Book()).size(), 2u);
    HoldsAgainstTheBook(L"A");
}

TEST_F(ChaseVksimTest, APushAheadOfItsInsertAnswerIsHandledOnceTheAnswerBindsTheOrder)
{
    // With the answer held back, the order reaches the book before the re-order knows its id. A
    // push for it cannot be matched yet and is parked.
    Control("answers hold");
    sent = { L"A" };
    Send(Record(L"A", 1, 1, 60000));
    ASSERT_TRUE(Settles([&] {
        const Json::Value& orders = Book()[L"orders"];
        return orders.size() == 1 && orders[0u][L"156"] == Json::Value(L"3") && factory->made->engine->ParkedCount() > 0;
    })) << Text(Book());
    // The parked push must not produce a result before the answer ties it to this re-order.
    EXPECT_TRUE(Results(L"A").empty());
    Control("answers release");
    ASSERT_TRUE(Ended(L"A"));
    EXPECT_EQ(Results(L"A")[0][L"ResultCode"], Json::Value(17));
    EXPECT_EQ(factory->made->engine->ParkedCount(), 0u) << "the parked push was handled once the answer came";
    HoldsAgainstTheBook(L"A");
}

TEST_F(ChaseVksimTest, ARefusedOrderEndsWithTheBrokersText)
{
    Control("reject 1 资金不足");
    sent = { L"A" };
    Send(Record(L"A", 1, 1, 60000));
    ASSERT_TRUE(Ended(L"A"));
    // One repeat was still allowed and only one insert is refused, so a second try would have left
    // an order in the book. The empty book shows that a refusal ends the chase at once.
    EXPECT_EQ(Results(L"A")[0][L"ResultCode"], Json::Value(1100));
    EXPECT_EQ(Results(L"A")[0][L"ResultMsg"], Json::Value(L"资金不足"));
    EXPECT_EQ(Book()[L"orders"].size(), 0u);
    HoldsAgainstTheBook(L"A");

    // A volume no account can pay for goes out and is the broker's refusal.
    sent = { L"A", L"B" };
    // The volume still fits a 32-bit int, so it reaches the broker as the number given here.
    Send(Record(L"B", 1000000000, 1, 60000));
    ASSERT_TRUE(Ended(L"B"));
    EXPECT_EQ(Results(L"B")[0][L"ResultCode"], Json::Value(1100));
    EXPECT_FALSE(Results(L"B")[0][L"ResultMsg"].asString().empty());
    EXPECT_EQ(Book()[L"orders"].size(), 0u);
    HoldsAgainstTheBook(L"B");
}

TEST_F(ChaseVksimTest, ARefusedCancelLeavesTheReorderOnItsWorkingOrderAndTheNextTimerCancelsIt)
{
    Control("hold on");
    Control("reject-cancel 1");
    sent = { L"A" };
    Send(Record(L"A", 2, 2, 2000));
    // The first cancel is refused: the order works on, the next timer cancels it and the chase
    // sends the second order.
    ASSERT_TRUE(Settles([&] { return OrderIds(L"A").size() == 2; })) << Text(Book()) << " " << Text(Records().GetRecord(L"A"));
    // The count is at its total of 2 with only two orders sent, where the first test got three
    // orders from the same total.
    EXPECT_EQ(Records().GetRepeatDone(L"A"), 2);
    EXPECT_TRUE(Results(L"A").empty());
    const auto orders = BookOrders(L"A", Book());
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0][L"156"], Json::Value(L"5"));
    ASSERT_NO_FATAL_FAILURE(HoldsAgainstTheBook(L"A", true));
    Control("hold off");
    ASSERT_TRUE(Ended(L"A"));
    EXPECT_EQ(Results(L"A")[0][L"ResultCode"], Json::Value(17));
    HoldsAgainstTheBook(L"A");
}

TEST_F(ChaseVksimTest, AStopWithoutCancelLeavesTheOrderWorkingAndItsLaterFillsAreCounted)
{
    Control("hold on");
    sent = { L"A" };
    Send(Record(L"A", 2, 2, 60000));
    ASSERT_TRUE(Settles([&] {
        const auto orders = BookOrders(L"A", Book());
        return orders.size() == 1 && WorksAtTheBroker(orders[0]);
    }));
    Stop(L"A", false);
    ASSERT_TRUE(Ended(L"A"));
    EXPECT_EQ(Results(L"A")[0][L"ResultCode"], Json::Value(3));
    // The result is out while the order still works, hence the allowance for one working order.
    ASSERT_NO_FATAL_FAILURE(HoldsAgainstTheBook(L"A", true));
    Control("hold off");
    // Ended would return on the result of the stop itself, so the wait is for a last result that
    // carries the 2 lots filled afterwards.
    ASSERT_TRUE(Settles([&] { return !Results(L"A").empty() && Results(L"A").back()[L"VolumeTraded"] == Json::Value(2); }));
    EXPECT_EQ(BookOrders(L"A", Book()).size(), 1u) << "no new order after the stop";
    HoldsAgainstTheBook(L"A");
}

TEST_F(ChaseVksimTest, AStopWithCancelCancelsTheOrderAndEndsWithTheNormalCode)
{
    Control("hold on");
    sent = { L"A" };
    Send(Record(L"A", 2, 2, 60000));
    // The stop waits until the insert is answered, so that there is a known order to cancel.
    ASSERT_TRUE(Settles([&] { return OrderIds(L"A").size() == 1; }));
    Stop(L"A", true);
    ASSERT_TRUE(Ended(L"A"));
    EXPECT_EQ(Results(L"A")[0][L"ResultCode"], Json::Value(19));
    EXPECT_EQ(BookOrders(L"A", Book()).size(), 1u);
    HoldsAgainstTheBook(L"A");
}

TEST_F(ChaseVksimTest, ALostConnectionStopsOnlyTheReorderWaitingForItsInsertAnswer)
{
    Control("hold on");
    sent = { L"A", L"B" };
    Send(Record(L"A", 1, 2, 60000));
    ASSERT_TRUE(Settles([&] { return OrderIds(L"A").size() == 1; }));
    // Answers are held only after A has its order id. B's insert then reaches the book unanswered,
    // which is the one difference between the two when the connection error comes.
    Control("answers hold");
    Send(Record(L"B", 1, 2, 60000));
    ASSERT_TRUE(Settles([&] { return Book()[L"orders"].size() == 2; }));
    Json::Value lost(Json::objectValue);
    lost[L"AccountID"] = eAccountId;
    lost[L"ErrorCode"] = L"-3";
    // The error is posted as a message and the simulator's link stays up, so the held answer can
    // still arrive later.
    PostJsonMsg(EAccountConnectErrorMsg, lost);
    ASSERT_TRUE(Ended(L"B"));
    EXPECT_EQ(Results(L"B")[0][L"ResultCode"], Json::Value(0));
    EXPECT_TRUE(Results(L"A").empty());
    Control("answers release");
    ASSERT_TRUE(Settles([&] { return Records().GetState(L"A") == 1; }));
    EXPECT_TRUE(OrderIds(L"B").empty()) << "the late answer binds nothing";
    EXPECT_TRUE(Results(L"A").empty());
}

TEST_F(ChaseVksimTest, AChaseCancelThatCannotBeSentEndsTheReorder)
{
    Control("hold on");
    sent = { L"A" };
    Send(Record(L"A", 1, 2, 3000));
    // The link is dropped only after the insert was answered, so what fails is the cancel sent at
    // the 3000 ms timeout and not the insert.
    ASSERT_TRUE(Settles([&] { return OrderIds(L"A").size() == 1; }));
    Control("drop demo");
    ASSERT_TRUE(Ended(L"A")) << Text(Book());
    // The trade library refuses a send on a dropped link with -1.
    EXPECT_EQ(Results(L"A")[0][L"ResultCode"], Json::Value(1001));
    const auto orders = BookOrders(L"A", Book());
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_TRUE(WorksAtTheBroker(orders[0])) << "its cancel never went";
}

}  // namespace

}  // namespace chasevksimtest
