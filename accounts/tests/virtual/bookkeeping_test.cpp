// Position-detail bookkeeping from the broker's order and trade pushes: the road of one order,
// frozen volume released per order, closes that run past a detail, net positions that reverse,
// establishment announced once, and pushes that repeat or carry what cannot be booked.
#include <cmath>
#include <limits>

#include "local_data_fixture.h"

namespace bookkeeping_test {

using namespace localdatatest;
using namespace Veko::Account;

// The pre-order keeps the whole order and what its answers book by: the trading day, the net
// flag of the contract (asked with the contract's key, in either pair of key members), the
// position key and the ids; the same record for an opening and a closing order.
TEST_F(LocalDataTest, PreOrderRecordHoldsEveryMemberForOpeningAndClosingOrders)
{
    // Each case picks one of the two pairs of member names under which an order may carry its
    // exchange and contract codes. foreignKey is nullptr for a case that passes no foreign key,
    // which is handed to AddPreOrder as a null value.
    struct Case {
        const wchar_t* flag;
        bool net;
        const wchar_t* exchangeMember;
        const wchar_t* codeMember;
        const wchar_t* foreignKey;
    };
    const Case cases[] = {
        { L"0", false, L"54", L"63", L"fk" },
        { L"1", true, L"ExchangeCode", L"ContractCode", nullptr },
    };
    // Incremented before use, so the cases book under requests 21 and 22 and neither can read the
    // other's pre-order.
    int request = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.net ? "closing" : "opening");
        stage.account->tradeDate = 20270105;
        stage.account->net = c.net;
        // Cleared per case so that the size check further down proves one question about the net
        // flag for each AddPreOrder, not a sum over the cases.
        stage.account->askedNet.clear();
        Json::Value order = OrderData(c.flag, 4, 1);
        order[c.exchangeMember] = L"CFFEX";
        order[c.codeMember] = L"IF2601";
        order[L"44"] = 3912.6;
        const Json::Value detail = HeldDetail(plan, 4);
        const Json::Value foreignKey = c.foreignKey ? Json::Value(c.foreignKey) : Json::Value();
        account.AddPreOrder(ea, ++request, order, plan, detail, foreignKey);

        Json::Value expected(Json::objectValue);
        expected[L"EntityAccountID"] = ea;
        expected[L"RequestNo"] = request;
        expected[L"TradeDate"] = 20270105;
        expected[L"NetPositionFlag"] = c.net;
        // The broker's key of the order's own members ("63" only where the order has it).
        Json::Value key = Record({ { L"48", L"IF2601" }, { L"112", L"0" } });
        // The second case names its contract with ContractCode, and that member must not turn up
        // in the position key: the key stays at "48" and "112" there, while the first case has
        // "63" as a third member.
        if (order.isMember(L"63")) key[L"63"] = L"IF2601";
        expected[L"PositionKey"] = key;
        expected[L"OrderData"] = order;
        expected[L"TradePlanID"] = plan;
        expected[L"PositionDetailID"] = detail;
        // Without a foreign key the record must lack the member altogether. The whole record is
        // compared for equality, so a ForeignKey member holding null would fail just as a wrong
        // value would.
        if (c.foreignKey) expected[L"ForeignKey"] = c.foreignKey;
        expected[L"VolumeTraded"] = 0;
        EXPECT_EQ(account.PreOrders.Get(ea, request), expected);

        ASSERT_EQ(stage.account->askedNet.size(), 1u);
        const Json::Value& asked = stage.account->askedNet[0][L"Contract"];
        EXPECT_EQ(asked[c.exchangeMember], Json::Value(L"CFFEX"));
        EXPECT_EQ(asked[c.codeMember], Json::Value(L"IF2601"));
        // Until the broker answers, the detail is watched under the request number, as a numeric
        // value. Accepting the order later exchanges this entry for one with the order id.
        EXPECT_EQ(account.OrderWatchs[detail].count({ ea, Json::Value(request) }), 1u);
    }
}

// Follows one opening order through the calls in the order they normally come: pre-order,
// acceptance, order pushes, trade pushes, finish. Order pushes drive the detail's Volume and trade
// pushes drive VolumeCalculated and the cost, so the two figures may differ on the way and must
// meet at 10 in the end.
TEST_F(LocalDataTest, OrderRoadOfOneDetailFromPreOrderToFinish)
{
    const Json::Value detail = account.AddPositionDetail(plan, ea, 10, OrderData(L"0", 10), {});
    stage.account->tradeDate = 20261231;
    account.AddPreOrder(ea, 7, OrderData(L"0", 10), plan, detail, L"fk");
    const Json::Value pre = account.PreOrders.Get(ea, 7);
    EXPECT_EQ(pre[L"TradeDate"], Json::Value(20261231));
    EXPECT_EQ(pre[L"NetPositionFlag"], Json::Value(false));
    EXPECT_EQ(pre[L"ForeignKey"], Json::Value(L"fk"));
    EXPECT_EQ(account.OrderWatchs[detail].count({ ea, Json::Value(7) }), 1u);

    stage.ClearPosted();
    EXPECT_TRUE(account.AcceptOrder(ea, 7, Json::Value(L"O7")));
    EXPECT_FALSE(account.PreOrders.Has(ea, 7));
    // The set is compared as a whole: the entry for request 7 must be gone and not merely joined
    // by the one for "O7". A leftover entry would keep the detail watched after the order has
    // ended.
    EXPECT_EQ(account.OrderWatchs[detail], (std::set<LocalAccount::OrderWatch> { { ea, Json::Value(L"O7") } }));
    EXPECT_EQ(stage.Posted(VAccountOrderAcceptedMsg),
              std::vector<Json::Value> { Record({ { L"AccountID", owner->id }, { L"EntityAccountID", ea },
                                                  { L"TradePlanID", plan }, { L"PositionDetailID", detail },
                                                  { L"RequestNo", 7 }, { L"ForeignKey", L"fk" },
                                                  { L"OrderID", L"O7" } }) });
    EXPECT_FALSE(account.AcceptOrder(ea, 7, Json::Value(L"O7"))) << "accepted once";
    // No pre-order was ever stored under request -1, so there is nothing to accept, even though
    // the order id itself is known by now.
    EXPECT_FALSE(account.AcceptOrder(ea, -1, Json::Value(L"O7")));

    account.UpdateOrder(ea, L"O7", OrderPush(6, L"0"));
    EXPECT_EQ(Member(detail, L"Volume"), 6);
    account.AddTrade(ea, L"O7", TradePush(L"T1", 6, L"100"));
    // The traded volume in an order push is a running total, not a step. After 6 a push of 10 adds
    // 4, which gives a Volume of 10; adding the totals up would give 16.
    account.UpdateOrder(ea, L"O7", OrderPush(10, L"0", L"3"));
    account.AddTrade(ea, L"O7", TradePush(L"T2", 4, L"110"));
    EXPECT_EQ(Member(detail, L"Volume"), 10);
    EXPECT_EQ(Member(detail, L"VolumeCalculated"), 10);
    // The cost is the volume-weighted mean of the fills: (6 * 100 + 4 * 110) / 10 = 104.
    EXPECT_DOUBLE_EQ(Cost(detail), 104.0);
    EXPECT_EQ(stage.Count(VAccountOrderTradedMsg), 2u);
    account.FinishOrder(ea, L"O7", L"3");
    // The map entry itself must disappear with its last watch. An empty set left behind would
    // still be counted here.
    EXPECT_EQ(account.OrderWatchs.count(detail), 0u);
    EXPECT_FALSE(account.GetOrder(ea, L"O7").isNull()) << "an ended order stays until it is retired";

    // A stale push (lower traded volume) changes no detail but still reports the order.
    stage.ClearPosted();
    account.UpdateOrder(ea, L"O7", OrderPush(4, L"0"));
    EXPECT_EQ(Member(detail, L"Volume"), 10);
    EXPECT_EQ(stage.Count(VAccountOrderTradedMsg), 1u);
    // A single data-changed message here means the order was reported without a change of the
    // detail beside it.
    EXPECT_EQ(stage.Count(VAccountDataChangedMsg), 1u);
}

// A close freezes its unfilled volume; an ended close releases exactly what it still holds.
TEST_F(LocalDataTest, ClosingOrdersReleaseTheirOwnUnfilledFrozenVolume)
{
    // Order A closes 5 and has 2 traded, so it still holds 3; order B holds 3 of its own.
    // Finishing A with "4", "5", "E" or "e" gives back A's 3 and leaves B's 3. Finishing with "3",
    // the status the other tests send along with a fully traded order, gives back nothing, so 6
    // stay frozen.
    const struct {
        const wchar_t* status;
        int frozenAfter;
    } cases[] = { { L"4", 3 }, { L"5", 3 }, { L"E", 3 }, { L"e", 3 }, { L"3", 6 } };
    for (const auto& c : cases) {
        const Json::Value detail = HeldDetail(plan, 10);
        account.AddPreOrder(ea, 1, OrderData(L"1", 5), plan, detail, {});
        account.AddPreOrder(ea, 2, OrderData(L"1", 3), plan, detail, {});
        ASSERT_TRUE(account.AcceptOrder(ea, 1, Json::Value(L"A")));
        ASSERT_TRUE(account.AcceptOrder(ea, 2, Json::Value(L"B")));
        EXPECT_EQ(Member(detail, L"VolumeFrozenByOrder"), 8);
        account.UpdateOrder(ea, L"A", OrderPush(1, L"1"));
        // Totals of 1 and then 2 close one lot each. A traded lot leaves both figures at once:
        // Volume goes from 10 to 8 and the frozen volume from 8 to 6.
        account.UpdateOrder(ea, L"A", OrderPush(2, L"1"));
        EXPECT_EQ(Member(detail, L"Volume"), 8);
        EXPECT_EQ(Member(detail, L"VolumeFrozenByOrder"), 6);
        account.FinishOrder(ea, L"A", c.status);
        EXPECT_EQ(Member(detail, L"VolumeFrozenByOrder"), c.frozenAfter) << "status " << c.status;
        EXPECT_EQ(account.OrderWatchs[detail], (std::set<LocalAccount::OrderWatch> { { ea, Json::Value(L"B") } }))
            << "the ended close watches no more";
        // The order record outlives its finish, so a second final push finds it again. Were A's 3
        // released twice, the frozen volume would eat into what B still holds.
        account.FinishOrder(ea, L"A", c.status);
        EXPECT_EQ(Member(detail, L"VolumeFrozenByOrder"), c.frozenAfter) << "a repeated final push releases nothing";
        account.FinishOrder(ea, L"B", L"5");
        EXPECT_EQ(Member(detail, L"VolumeFrozenByOrder"), c.frozenAfter - 3);
        // The next case uses the ids A and B again. With the old records kept, accepting them
        // would meet orders that already have trades booked.
        account.Orders = {};
        account.OrderWatchs.clear();
    }

    // An order data that reports everything traded freezes nothing but still moves.
    const Json::Value detail = HeldDetail(plan, 10);
    // The fourth argument of the order data sets what is already traded: 4 of 4 leaves 4 - 4 = 0
    // to freeze. The watch must still move from request 9 to "F".
    account.AddPreOrder(ea, 9, OrderData(L"2", 4, 4), plan, detail, {});
    ASSERT_TRUE(account.AcceptOrder(ea, 9, Json::Value(L"F")));
    EXPECT_EQ(Member(detail, L"VolumeFrozenByOrder"), 0);
    EXPECT_EQ(account.OrderWatchs[detail].count({ ea, Json::Value(L"F") }), 1u);
}

// Shows what a close does at the edge of its detail. Each case runs in a plan of its own with two
// details under the same key, the closed one holding 10 and the next one 5, so a change in the
// next detail can only come from excess volume.
TEST_F(LocalDataTest, AutoDeleteAndClosesBeyondTheDetailGoToThePlansNextDetail)
{
    // With AutoDelete set, closing 4 of the 10 removes the detail and leaves the next one at 5.
    // Closing 12 empties the detail but keeps its record, and the remaining 2 come out of the next
    // detail: 5 - 2 = 3.
    const struct {
        const wchar_t* order;
        int closed;
        bool deleted;
        int nextVolume;
    } cases[] = { { L"C4", 4, true, 5 }, { L"C12", 12, false, 3 } };
    for (const auto& c : cases) {
        const Json::Value casePlan = NewTradePlanID();
        const Json::Value a = HeldDetail(casePlan, 10);
        const Json::Value b = HeldDetail(casePlan, 10);
        // The smaller id is closed; the plan's next detail with the key takes the excess.
        const Json::Value closing = std::min(a, b);
        const Json::Value next = std::max(a, b);
        Json::Value record = account.GetPositionDetail(closing);
        record[L"AutoDelete"] = true;
        account.SetPosition(closing, record);
        record = account.GetPositionDetail(next);
        record[L"Volume"] = 5;
        record[L"VolumeCalculated"] = 5;
        account.SetPosition(next, record);

        account.AddPreOrder(ea, 1, OrderData(L"1", c.closed), casePlan, closing, {});
        ASSERT_TRUE(account.AcceptOrder(ea, 1, Json::Value(c.order)));
        // Drops what the setup and the acceptance posted, so the ids and counts below belong to
        // the one order push.
        stage.ClearPosted();
        account.UpdateOrder(ea, c.order, OrderPush(c.closed, L"1", L"3"));
        const auto posted = stage.PostedIds(VAccountDataChangedMsg);
        if (c.deleted) {
            EXPECT_TRUE(account.GetPositionDetail(closing).isNull());
            // The whole sequence is compared, so the order counts: the trade is told first, then
            // the deletion, then the change.
            EXPECT_EQ(posted, (std::vector<std::uint32_t> { VAccountOrderTradedMsg, VAccountPositionDetailDeletedMsg,
                                                             VAccountPositionDetailChangedMsg }));
            EXPECT_EQ(stage.Posted(VAccountPositionDetailChangedMsg)[0][L"TradePlanID"], casePlan)
                << "the change names the plan the deleted detail had";
        } else {
            EXPECT_EQ(Member(closing, L"Volume"), 0);
            EXPECT_EQ(Member(closing, L"VolumeCalculated"), 0);
            EXPECT_EQ(Member(closing, L"VolumeFrozenByOrder"), 0);
            EXPECT_EQ(posted.front(), VAccountOrderTradedMsg);
            EXPECT_EQ(stage.Count(VAccountPositionDetailChangedMsg), 3u) << "closed, visited again, next";
        }
        EXPECT_EQ(Member(next, L"Volume"), c.nextVolume) << c.closed;
    }

    // A close with no detail takes its whole delta from the plan's details with its key.
    const Json::Value casePlan = NewTradePlanID();
    const Json::Value held = HeldDetail(casePlan, 10);
    // A null detail id leaves the plan and the key to find the details. The plan holds one detail
    // of 10, which gives up all 6 and keeps 4.
    account.AddPreOrder(ea, 2, OrderData(L"1", 6), casePlan, {}, {});
    ASSERT_TRUE(account.AcceptOrder(ea, 2, Json::Value(L"N")));
    account.UpdateOrder(ea, L"N", OrderPush(6, L"1", L"3"));
    EXPECT_EQ(Member(held, L"Volume"), 4);
}

// With the net flag set, a position has one detail that can change sides. An order push moves
// Volume and may turn the direction in the key; the trade pushes follow and bring VolumeCalculated
// and the cost up to it.
TEST_F(LocalDataTest, NetPositionsReverseAndKeepTheirCostWhileFlat)
{
    stage.account->net = true;
    const Json::Value detail = HeldDetail(plan, 3, 100.0);
    Accepted(1, L"S", OrderData(L"1", 5, 0, L"1"), detail);
    EXPECT_EQ(Member(detail, L"VolumeFrozenByOrder"), 0) << "net orders freeze nothing";
    // Five lots against a holding of 3 pass through zero: 3 - 5 leaves 2 on the other side, so
    // Volume is 2 and member "112" of the key turns to "1". VolumeCalculated still stands for the
    // 3 old lots, and seen from the new side they count as -3.
    account.UpdateOrder(ea, L"S", OrderPush(5, L"1", L"3", L"1"));
    EXPECT_EQ(Member(detail, L"Volume"), 2);
    EXPECT_EQ(account.GetPositionDetail(detail)[L"PositionKey"][L"112"], Json::Value(L"1"));
    EXPECT_EQ(Member(detail, L"VolumeCalculated"), -3);
    EXPECT_DOUBLE_EQ(Cost(detail), 100.0);

    // Fills: in the detail's direction now ("1") they add; "0" takes away.
    account.AddTrade(ea, L"S", TradePush(L"T1", 3, L"95", L"1", L"1"));
    EXPECT_EQ(Member(detail, L"VolumeCalculated"), 0);
    EXPECT_DOUBLE_EQ(Cost(detail), 100.0) << "flat keeps the cost";
    account.AddTrade(ea, L"S", TradePush(L"T2", 2, L"96", L"1", L"1"));
    EXPECT_EQ(Member(detail, L"VolumeCalculated"), 2);
    EXPECT_DOUBLE_EQ(Cost(detail), 96.0) << "the first fill past flat sets it";
    // Volume and VolumeCalculated are both 2 by now, but PreEstablish was never called for this
    // detail, so equal figures alone announce nothing.
    EXPECT_EQ(stage.Count(VAccountEstablishWaitingMsg), 0u);
}

// A detail marked by PreEstablish is announced when two conditions hold together: no order is
// watched for it, and its fills have caught up with its Volume. Either may come true last, so
// finishing an order, booking a trade and PreEstablish itself can each set off the message.
TEST_F(LocalDataTest, PreEstablishAnnouncesOnceWhenOrdersEndedAndFillsCameIn)
{
    const Json::Value detail = account.AddPositionDetail(plan, ea, 10, OrderData(L"0", 10), {});
    Accepted(1, L"O", OrderData(L"0", 10), detail);
    account.PreEstablish(detail, L"fk");
    // Volume is now 10 while the next trade brings VolumeCalculated to 4 only, so at this point
    // both conditions are unmet. They are then fulfilled one after the other.
    account.UpdateOrder(ea, L"O", OrderPush(10, L"0", L"3"));
    account.AddTrade(ea, L"O", TradePush(L"T1", 4, L"10"));
    EXPECT_EQ(stage.Count(VAccountEstablishWaitingMsg), 0u) << "the order is still watched";
    account.FinishOrder(ea, L"O", L"3");
    EXPECT_EQ(stage.Count(VAccountEstablishWaitingMsg), 0u) << "fills are not all in";
    account.AddTrade(ea, L"O", TradePush(L"T2", 6, L"20"));
    const auto established = stage.Posted(VAccountEstablishWaitingMsg);
    ASSERT_EQ(established.size(), 1u);
    // The open cost comes from both fills: (4 * 10 + 6 * 20) / 10 = 16. The message also returns
    // the foreign key that was given to PreEstablish.
    EXPECT_EQ(established[0], Record({ { L"PositionKey", account.GetPositionDetail(detail)[L"PositionKey"] },
                                       { L"Volume", 10 }, { L"OpenCost", 16.0 }, { L"ForeignKey", L"fk" },
                                       { L"AccountID", owner->id }, { L"TradePlanID", plan },
                                       { L"EntityAccountID", ea }, { L"PositionDetailID", detail } }));
    EXPECT_FALSE(account.GetPositionDetail(detail).isMember(L"WaittingEstablish"));
    // One more lot and its fill bring the figures level again at 11. The mark was taken off with
    // the first message, so the count stays at 1; if it were left on, the same detail would be
    // announced again.
    account.IncreaseVolume(detail, 1);
    account.AddOpenTrade(detail, 1, 10.0);
    EXPECT_EQ(stage.Count(VAccountEstablishWaitingMsg), 1u);

    // A close that ran on a waiting detail no longer holds it back once it has ended.
    const Json::Value waiting = HeldDetail(plan, 10);
    Accepted(2, L"C", OrderData(L"1", 4), waiting);
    account.PreEstablish(waiting, L"w");
    // The close is fully traded but not yet finished, so its watch still holds the announcement
    // back. The counts from here on include the one message posted above, as nothing is cleared in
    // between.
    account.UpdateOrder(ea, L"C", OrderPush(4, L"1", L"3"));
    EXPECT_EQ(stage.Count(VAccountEstablishWaitingMsg), 1u);
    account.FinishOrder(ea, L"C", L"3");
    EXPECT_EQ(stage.Count(VAccountEstablishWaitingMsg), 2u);

    // Nothing open and the fills in: at once.
    const Json::Value ready = HeldDetail(plan, 2);
    account.PreEstablish(ready, {});
    EXPECT_EQ(stage.Count(VAccountEstablishWaitingMsg), 3u);
}

// No order push comes until late in this test, so the detail's Volume plays no part in the limit:
// fills are held to the order's own 10 lots, and VolumeCalculated runs ahead of Volume.
TEST_F(LocalDataTest, ATradeIsBookedOncePerKeyAndNeverPastTheOrdersVolume)
{
    const Json::Value detail = account.AddPositionDetail(plan, ea, 10, OrderData(L"0", 10), {});
    Accepted(1, L"O", OrderData(L"0", 10), detail);
    account.AddTrade(ea, L"O", TradePush(L"T1", 4, L"10"));
    account.AddTrade(ea, L"O", TradePush(L"T1", 4, L"10"));
    EXPECT_EQ(Member(detail, L"VolumeCalculated"), 4) << "a repeated push";
    account.AddTrade(ea, L"O", TradePush(L"T1", 4, L"12", L"0", L"1"));
    EXPECT_EQ(Member(detail, L"VolumeCalculated"), 8) << "the key takes the direction in";
    // A trade without an id cannot be recognised when it repeats, so the order's volume is the
    // remaining guard. 8 of 10 are booked, hence 2 of these 5 count, and the cost takes in only
    // those 2 at 14.
    account.AddTrade(ea, L"O", TradePush(nullptr, 5, L"14"));
    EXPECT_EQ(Member(detail, L"VolumeCalculated"), 10) << "unkeyed fills stop at the order's volume";
    EXPECT_DOUBLE_EQ(Cost(detail), (4 * 10 + 4 * 12 + 2 * 14) / 10.0);
    account.AddTrade(ea, L"O", TradePush(nullptr, 1, L"14"));
    EXPECT_EQ(Member(detail, L"VolumeCalculated"), 10);

    // A pre-order restored beside its own order keeps what the order booked.
    account.UpdateOrder(ea, L"O", OrderPush(10, L"0", L"3"));
    account.FinishOrder(ea, L"O", L"3");
    // Request, order data and trading day all match the stored order, so accepting it merges the
    // two. The booked volume and the trade keys must survive this, or the repeated pushes below
    // would book the lots a second time.
    account.AddPreOrder(ea, 1, OrderData(L"0", 10), plan, detail, {});
    ASSERT_TRUE(account.AcceptOrder(ea, 1, Json::Value(L"O")));
    EXPECT_EQ(account.OrderWatchs.count(detail), 0u) << "the ended order is not watched again";
    account.UpdateOrder(ea, L"O", OrderPush(10, L"0", L"3"));
    account.AddTrade(ea, L"O", TradePush(L"T1", 4, L"10"));
    EXPECT_EQ(Member(detail, L"Volume"), 10);
    EXPECT_EQ(Member(detail, L"VolumeCalculated"), 10);
}

// A broker whose book went back (restarted without it) numbers its orders from 1 again: a known
// id coming back for another order is a new order. Merged, its fills would be checked against
// the old order's trade keys and volume, and the old order's frozen lots would stay frozen.
TEST_F(LocalDataTest, AnOrderIdTheBrokerHandsOutAgainForAnotherOrderStartsAFreshOrder)
{
    const Json::Value detail = HeldDetail(plan, 10);
    Accepted(1, L"1", OrderData(L"1", 4), detail);
    account.UpdateOrder(ea, L"1", OrderPush(2, L"1"));
    account.AddTrade(ea, L"1", TradePush(L"T1", 2, L"100", L"1"));
    ASSERT_EQ(Member(detail, L"Volume"), 8);
    ASSERT_EQ(Member(detail, L"VolumeFrozenByOrder"), 2);
    stage.log->lines.clear();

    // Each case differs from the stored order in one respect: the request number, the order data
    // or the trading day. One difference is enough to make the returning id a new order.
    struct Case {
        const char* name;
        int request;
        int volume;
        int tradeDate;
    };
    const Case cases[] = {
        { "another request", 2, 4, 0 },
        { "another order", 1, 3, 0 },
        { "another day", 1, 4, 20270105 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old record as the account keeps it, a close of 4 with 2 traded.
        Json::Value old = account.Orders.Get(ea, Json::Value(L"1"));
        old[L"RequestNo"] = 1;
        old[L"TradeDate"] = 0;
        old[L"OrderData"] = OrderData(L"1", 4);
        account.Orders.Set(ea, Json::Value(L"1"), old);
        account.OrderWatchs[detail].insert({ ea, Json::Value(L"1") });
        const int frozenBefore = Member(detail, L"VolumeFrozenByOrder");
        stage.account->refreshed.clear();
        stage.account->tradeDate = c.tradeDate;

        account.AddPreOrder(ea, c.request, OrderData(L"1", c.volume), plan, detail, {});
        ASSERT_TRUE(account.AcceptOrder(ea, c.request, Json::Value(L"1")));
        const Json::Value order = account.Orders.Get(ea, Json::Value(L"1"));
        EXPECT_EQ(order[L"OrderData"], OrderData(L"1", c.volume));
        EXPECT_FALSE(order.isMember(L"VolumeTraded") && order[L"VolumeTraded"] != Json::Value(0)) << order.toFastString();
        // The old order's unfilled part is no longer frozen; the new close freezes its own.
        EXPECT_EQ(Member(detail, L"VolumeFrozenByOrder"), frozenBefore - 2 + c.volume);
        EXPECT_EQ(account.OrderWatchs[detail].count({ ea, Json::Value(L"1") }), 1u) << "watched once, as the new order";
        // Its first lot traded is booked, whatever the old one had traded.
        account.UpdateOrder(ea, L"1", OrderPush(1, L"1"));
        EXPECT_EQ(Member(detail, L"Volume"), 7);
        // One request for the positions and one log line per case, although both an acceptance and
        // an order push have run since the lists were cleared.
        EXPECT_EQ(stage.account->refreshed, std::vector<Json::Value> { Json::Value(L"Position") });
        ASSERT_EQ(stage.log->lines.size(), 1u);
        EXPECT_NE(stage.log->lines[0].text.find(L"回退"), std::wstring::npos);

        // Back to the starting point for the next case.
        Json::Value record = account.GetPositionDetail(detail);
        record[L"Volume"] = 8;
        record[L"VolumeCalculated"] = 8;
        record[L"VolumeFrozenByOrder"] = 2;
        account.SetPosition(detail, record);
        account.OrderWatchs[detail].clear();
        stage.log->lines.clear();
    }

    // The same order again (a pre-order restored beside it) is still merged, and asks for nothing.
    stage.account->tradeDate = 0;
    stage.account->refreshed.clear();
    Accepted(5, L"5", OrderData(L"0", 2), detail);
    account.AddTrade(ea, L"5", TradePush(L"T5", 2, L"99"));
    // Read after the first booking and compared with after the second push of T5. The merged order
    // must still know that trade key.
    const int booked = Member(detail, L"VolumeCalculated");
    account.AddPreOrder(ea, 5, OrderData(L"0", 2), plan, detail, {});
    ASSERT_TRUE(account.AcceptOrder(ea, 5, Json::Value(L"5")));
    account.AddTrade(ea, L"5", TradePush(L"T5", 2, L"99"));
    EXPECT_EQ(Member(detail, L"VolumeCalculated"), booked) << "the fill is booked once";
    EXPECT_TRUE(stage.account->refreshed.empty());
}

// The first order book after a login against the orders held for the broker's day: numbers
// below the highest held, or a held order missing from the list, mean the book went back (one
// line, the positions asked for). A new day, the same book, or orders accepted since the book
// was asked for are no sign. Found or not, no record the account holds changes.
TEST_F(LocalDataTest, ABrokerBookThatWentBackIsToldByItsNumbersOrItsListAndNothingElse)
{
    const Json::Value detail = HeldDetail(plan, 10);
    stage.account->tradeDate = 20270104;
    // Three orders belong to the day most cases ask about, with 5 as the highest number. Order 9
    // is from another day; if it were compared, the book of 3, 4 and 5 would look as if its
    // numbers had gone back.
    Accepted(1, L"3", OrderData(L"1", 1), detail);
    Accepted(2, L"4", OrderData(L"1", 1), detail);
    Accepted(3, L"5", OrderData(L"1", 1), detail);
    stage.account->tradeDate = 20270101;
    Accepted(4, L"9", OrderData(L"1", 1), detail);  // of an earlier day: never compared
    // Snapshots of all orders and of the detail, compared after each case to show that the check
    // only reports and leaves the records alone.
    const auto orders = account.GetAllOrders();
    const Json::Value held = account.GetPositionDetail(detail);

    using Ids = std::set<Json::Value>;
    const auto ids = [](std::initializer_list<const wchar_t*> texts) {
        Ids out;
        for (const wchar_t* text : texts) out.insert(Json::Value(text));
        return out;
    };
    struct Case {
        const char* name;
        int tradeDate;
        Ids book;
        Ids fresh;
        const wchar_t* finding;  // a text of the line, or none
    };
    // The first book ends at 2, below the held 5. The second reaches 7, so its numbers pass and
    // the missing 4 gives it away. The book with 12 needs a comparison as numbers, since as text
    // "12" sorts before "5". Where 5 is in the fresh set, a book ending at 4 is no sign, as the
    // list may have been drawn up before that order.
    const Case cases[] = {
        { "its numbers below the held ones", 20270104, ids({ L"1", L"2" }), {}, L"低于本账号已有的委托号\"5\"" },
        { "a held order missing from the list", 20270104, ids({ L"3", L"5", L"6", L"7" }), {}, L"缺少本账号已有的委托\"4\"" },
        { "an empty list", 20270104, {}, {}, L"委托列表为空" },
        { "the same book again", 20270104, ids({ L"3", L"4", L"5" }), {}, nullptr },
        { "the same book and more", 20270104, ids({ L"1", L"2", L"3", L"4", L"5", L"6", L"12" }), {}, nullptr },
        { "an order accepted since the book was asked for", 20270104, ids({ L"3", L"4" }), ids({ L"5" }), nullptr },
        { "a new trading day", 20270105, ids({ L"1" }), {}, nullptr },
        { "a new trading day with an empty list", 20270105, {}, {}, nullptr },
        { "a day the broker does not tell", 0, {}, {}, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage.account->tradeDate = c.tradeDate;
        stage.account->refreshed.clear();
        stage.log->lines.clear();
        EXPECT_EQ(account.CheckBrokerBook(ea, c.book, c.fresh), c.finding != nullptr);
        if (c.finding) {
            ASSERT_EQ(stage.log->lines.size(), 1u);
            EXPECT_NE(stage.log->lines[0].text.find(c.finding), std::wstring::npos) << Json::Value(stage.log->lines[0].text).toFastString();
            EXPECT_NE(stage.log->lines[0].text.find(L"回退"), std::wstring::npos);
            EXPECT_EQ(stage.account->refreshed, std::vector<Json::Value> { Json::Value(L"Position") });
        } else {
            EXPECT_TRUE(stage.log->lines.empty());
            EXPECT_TRUE(stage.account->refreshed.empty());
        }
        EXPECT_EQ(account.GetAllOrders(), orders);
        EXPECT_EQ(account.GetPositionDetail(detail), held);
    }

    // Numbers as a broker pads them compare as numbers; ids that are no number only by the list.
    stage.account->tradeDate = 20270104;
    stage.log->lines.clear();
    EXPECT_FALSE(account.CheckBrokerBook(ea, ids({ L"3", L"4", L"5", L"   11" }), {}));
    Accepted(5, L"A7", OrderData(L"1", 1), detail);
    EXPECT_FALSE(account.CheckBrokerBook(ea, ids({ L"3", L"4", L"5", L"A7" }), {}));
    // The highest number, 6, is not below the held 5 and orders 3, 4 and 5 are present, so the
    // absence of "A7" is the sole reason for this finding. The single log line also shows that the
    // two calls before it wrote nothing.
    EXPECT_TRUE(account.CheckBrokerBook(ea, ids({ L"3", L"4", L"5", L"6" }), {}));
    ASSERT_EQ(stage.log->lines.size(), 1u);
    EXPECT_NE(stage.log->lines[0].text.find(L"缺少本账号已有的委托\"A7\""), std::wstring::npos);
}

// Sends malformed, stale and misdirected pushes at an order that already has 2 lots booked, then
// compares the detail and the orders with snapshots. The open close C is there as well, so a
// release of its frozen 4 lots would show.
TEST_F(LocalDataTest, PushesThatCannotBeBookedChangeNothing)
{
    const Json::Value detail = HeldDetail(plan, 10, 50.0);
    Accepted(1, L"O", OrderData(L"0", 20), detail);
    Accepted(2, L"C", OrderData(L"1", 4), detail);
    account.UpdateOrder(ea, L"O", OrderPush(2, L"0"));
    account.AddTrade(ea, L"O", TradePush(L"T0", 2, L"50"));
    const Json::Value before = account.GetPositionDetail(detail);
    const auto orders = account.GetAllOrders();
    const std::size_t lines = stage.log->lines.size();

    // Its traded volume of 2 equals what is booked, so no lot could move in any case. What it
    // tests is that a status which is an object does not get into the stored order.
    const Json::Value objectStatus = Record({ { L"156", Record({ { L"x", 1 } }) }, { L"113", L"2" }, { L"117", L"0" } });
    // The pushes with "3" are one lot above the 2 booked, so accepting one would change the
    // detail. They fail because "117" is missing or is a number instead of text. 1099511627776 is
    // 2 to the power of 40, beyond a 32-bit integer and far past the order's 20 lots.
    const Json::Value pushes[] = {
        OrderPush(0, L"0"), Record({ { L"113", L"abc" }, { L"117", L"0" } }), Record({ { L"113", L"-5" }, { L"117", L"0" } }),
        Record({ { L"113", L"1099511627776" }, { L"117", L"0" } }), Record({ { L"113", L"3" } }),
        Record({ { L"113", L"3" }, { L"117", 0 } }), objectStatus, Json::Value(L"3"), Json::Value(Json::arrayValue),
    };
    for (const Json::Value& push : pushes) {
        account.UpdateOrder(ea, L"O", push);
        // A well-formed push for an unknown order id, and below for an unknown account with a
        // known order id: an order is found by both parts together.
        account.UpdateOrder(ea, L"never sent", OrderPush(5, L"0"));
        account.UpdateOrder(LocalDataStageID(), L"O", OrderPush(5, L"0"));
    }
    // "1e999" is written as a number but exceeds the range of a double. A price that is infinite
    // or not a number would spoil the weighted cost for good, since each later mean would carry it
    // on.
    const Json::Value trades[] = {
        TradePush(L"T1", 1, L"nan"), TradePush(L"T2", 1, L"inf"), TradePush(L"T3", 1, L"1e999"),
        TradePush(L"T4", 1, L"abc"), TradePush(L"T5", 0, L"50"), TradePush(L"T6", -5, L"50"),
        Record({ { L"66", L"T7" }, { L"113", L"abc" }, { L"114", L"50" }, { L"117", L"0" } }),
        Record({ { L"66", L"T8" }, { L"113", L"1" }, { L"114", L"50" } }), Json::Value(7),
    };
    for (const Json::Value& trade : trades) {
        account.AddTrade(ea, L"O", trade);
        account.AddTrade(ea, L"never sent", TradePush(L"X", 1, L"50"));
        account.AddTrade(LocalDataStageID(), L"O", TradePush(L"Y", 1, L"50"));
    }
    account.FinishOrder(ea, L"never sent", L"5");
    // C exists, but under another account id. Ending it here by its order id alone would release
    // the 4 lots it has frozen.
    account.FinishOrder(LocalDataStageID(), L"C", L"5");

    EXPECT_EQ(account.GetPositionDetail(detail), before);
    EXPECT_TRUE(std::isfinite(Cost(detail)));
    EXPECT_EQ(account.GetAllOrders(), orders);
    EXPECT_EQ(stage.log->lines.size() - lines, 5u) << "four prices and one volume past the order";
    EXPECT_EQ(stage.log->lines.back().level, 30);
}

// FreezeVolume returns the change it really made, which may be less than asked for or negative, so
// a caller must go by the result and not by its own request. The member named in the call is held
// between 0 and the detail's Volume.
TEST_F(LocalDataTest, FrozenAndValidVolumesOfADetail)
{
    const Json::Value detail = HeldDetail(plan, 10);
    EXPECT_EQ(account.FreezeVolume(detail, L"VolumeFrozen", 4), 4);
    EXPECT_EQ(account.FreezeVolume(detail, L"VolumeFrozen", 9), 6) << "never past the volume";
    EXPECT_EQ(account.FreezeVolume(detail, L"VolumeFrozen", 0), 0);
    EXPECT_EQ(account.FreezeVolume(L"missing", L"VolumeFrozen", 1), 0);
    Json::Value record = account.GetPositionDetail(detail);
    record[L"VolumeFrozen"] = 14;
    account.SetPosition(detail, record);
    // 14 + 1 is cut to the Volume of 10, so the change is 10 - 14 = -4.
    EXPECT_EQ(account.FreezeVolume(detail, L"VolumeFrozen", 1), -4) << "a member past the volume comes down to it";
    EXPECT_EQ(Member(detail, L"VolumeFrozen"), 10);
    // Asking for 25 back with 10 frozen stops at 0 and still counts as a change; the next call,
    // which changes nothing, returns false.
    EXPECT_TRUE(account.UnfreezeVolume(detail, L"VolumeFrozen", 25));
    EXPECT_EQ(Member(detail, L"VolumeFrozen"), 0);
    EXPECT_FALSE(account.UnfreezeVolume(detail, L"VolumeFrozen", 0));

    account.FreezeVolume(detail, L"VolumeFrozenByOrder", 7);
    // 10 held less 7 frozen by orders leaves 3. With true as the second argument the volume frozen
    // by orders is not taken off, so all 10 are valid.
    EXPECT_EQ(account.GetValidVolume(detail, false), 3);
    EXPECT_EQ(account.GetValidVolume(detail, true), 10);
    stage.account->positions = Json::Value(Json::arrayValue);
    // The two broker rows give (8 - 2) + 1 = 7, the second counting in full although it has no
    // "145". Of this 7 and the detail's own 3 the larger is returned.
    stage.account->positions.append(Record({ { L"135", L"8" }, { L"145", L"2" } }));
    stage.account->positions.append(Record({ { L"135", L"1" } }));
    EXPECT_EQ(account.GetValidVolume(detail, false), 7) << "the broker's available volume is larger";
    EXPECT_EQ(stage.account->askedPositions.back(), account.GetPositionDetail(detail)[L"PositionKey"]);
    EXPECT_EQ(account.GetValidVolume(L"missing", true), 0);
    EXPECT_EQ(LocalAccount::GetAccountAvailableVolume(LocalDataStageID(), {}), 0);
}

// The two ways to drop a pre-order differ: RejectPreOrder also takes the watch off the detail,
// while ClearPreOrders removes the records and neither touches the watches nor posts anything.
TEST_F(LocalDataTest, RejectAndClearDropPreOrders)
{
    const Json::Value detail = HeldDetail(plan, 10);
    account.AddPreOrder(ea, 1, OrderData(L"0", 1), plan, detail, {});
    account.AddPreOrder(ea, 2, OrderData(L"0", 1), plan, detail, {});
    account.RejectPreOrder(ea, 1);
    EXPECT_FALSE(account.PreOrders.Has(ea, 1));
    EXPECT_EQ(account.OrderWatchs[detail], (std::set<LocalAccount::OrderWatch> { { ea, Json::Value(2) } }));
    stage.ClearPosted();
    account.RejectPreOrder(ea, 1);
    // The second rejection of request 1 finds no pre-order and must stay silent, so a repeated
    // answer from the broker is not reported twice.
    EXPECT_TRUE(stage.centre->calls.empty());
    account.ClearPreOrders(ea);
    EXPECT_FALSE(account.PreOrders.Has(ea, 2));
    EXPECT_TRUE(stage.centre->calls.empty());
    EXPECT_EQ(account.OrderWatchs[detail].size(), 1u) << "clearing leaves the watches";

    // The net flag is only a boolean answer.
    stage.account->netAnswer = L"true";
    account.AddPreOrder(ea, 3, OrderData(L"0", 1), plan, detail, {});
    EXPECT_EQ(account.PreOrders.Get(ea, 3)[L"NetPositionFlag"], Json::Value(false));
    // For an account id that cannot be resolved the pre-order is stored all the same, with 0 as
    // the trading day and a null position key. Code that reads these members has to cope with
    // both.
    account.AddPreOrder(LocalDataStageID(), 3, OrderData(L"0", 1), plan, detail, {});
    const Json::Value lost = account.PreOrders.Get(LocalDataStageID(), 3);
    EXPECT_EQ(lost[L"TradeDate"], Json::Value(0));
    EXPECT_TRUE(lost[L"PositionKey"].isNull());
}

}  // namespace bookkeeping_test
