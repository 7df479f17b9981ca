// Combinations over the smart-order engine: members one after the other or on a timer, a member
// that did not trade in full stopping a sequential one, aborts, refused members and reports.
#include "SmartEngineStage.h"

namespace smartordertest {

namespace {

// Adds readers for combinations to the engine stage. In the tests below a member's state is 1
// while it waits, 2 while it runs and 5 when it has finished; a combination goes from 1 and 2 to 3
// when cancelled and 4 when ended.
class ComboOrders : public SmartEngineStage {
protected:
    int ComboState(const std::wstring& id) { return engine.ComboOrders().GetState(id); }
    // Each member's element State in the combination's list, in order.
    std::vector<int> Members(const std::wstring& id)
    {
        std::vector<int> states;
        const Json::Value list = engine.ComboOrders().GetSmartOrderStatusList(id);
        // A list that is not an array gives an empty vector, so a missing combination fails the
        // comparison instead of the read.
        for (Json::ArrayIndex i = 0; list.isArray() && i < list.size(); ++i) states.push_back(ReadInt(list[i][L"State"]));
        return states;
    }
    // Counts the end messages posted for one combination. The state alone could not show that the
    // end was announced twice.
    std::size_t ComboEnds(const std::wstring& id)
    {
        std::size_t count = 0;
        for (const Json::Value& state : Posted(ComboOrderStateMsg))
            count += state[L"ComboOrderId"] == Json::Value(id) && state[L"State"] == Json::Value(4);
        return count;
    }
};

TEST_F(ComboOrders, ASequentialCombinationLaunchesTheNextMemberOnlyAfterOneFilledInFull)
{
    // The 1 after the id runs the members one after the other and a 2 runs them side by side. The
    // number behind it, when not 0, puts them on a timer.
    HandCombo(L"Q", 1, 0, { Item(L"Q1", 2), Item(L"Q2", 3), Item(L"Q3", 1) });
    EXPECT_EQ(ComboState(L"Q"), 2);
    EXPECT_EQ(Members(L"Q"), (std::vector<int> { 2, 1, 1 }));
    ASSERT_EQ(Requests(L"Q1").size(), 1u);
    EXPECT_TRUE(Requests(L"Q2").empty());
    // Q2 has not been launched, yet it is already stored with the combination's id and its account
    // data.
    const Json::Value member = engine.SmartOrders().Get(L"Q2");
    EXPECT_EQ(member[L"ComboOrderId"], Json::Value(L"Q"));
    EXPECT_EQ(member[L"VAccountInfo"][L"TradePlanID"], Json::Value(L"P-combo"));
    EXPECT_EQ(Requests(L"Q1")[0][L"VAccountInfo"][L"TradePlanID"], Json::Value(L"P-combo"));

    // Q1 trades both of its lots, which is the condition for Q2 to start.
    End(Requests(L"Q1")[0], 2, 17);
    EXPECT_EQ(Members(L"Q"), (std::vector<int> { 5, 2, 1 }));
    ASSERT_EQ(Requests(L"Q2").size(), 1u);
    // The second trades two of its three lots: the combination stops, the third stays waiting.
    End(Requests(L"Q2")[0], 2, 19);
    // Q2 counts as finished with 2 of 3 lots, but not as filled, so Q3 keeps its 1 and the
    // combination ends without it.
    EXPECT_EQ(Members(L"Q"), (std::vector<int> { 5, 5, 1 }));
    EXPECT_EQ(ComboState(L"Q"), 4);
    EXPECT_EQ(ComboEnds(L"Q"), 1u);
    EXPECT_TRUE(Requests(L"Q3").empty());
}

TEST_F(ComboOrders, AParallelCombinationLaunchesAllAtOnceOrOneMemberPerTimer)
{
    HandCombo(L"N", 2, 0, { Item(L"N1", 1), Item(L"N2", 1), Item(L"N3", 1) });
    EXPECT_EQ(Members(L"N"), (std::vector<int> { 2, 2, 2 }));
    for (const wchar_t* id : { L"N1", L"N2", L"N3" }) EXPECT_EQ(Requests(id).size(), 1u) << id;
    // All three members have to end before the combination does, and together they cause one end
    // message.
    for (const wchar_t* id : { L"N1", L"N2", L"N3" }) End(Requests(id)[0], 1, 17);
    EXPECT_EQ(ComboState(L"N"), 4);
    EXPECT_EQ(ComboEnds(L"N"), 1u);

    HandCombo(L"M", 2, 500, { Item(L"M1", 1), Item(L"M2", 1) });
    // With a time span the first member goes out at once and only the second waits for the timer.
    EXPECT_EQ(Members(L"M"), (std::vector<int> { 2, 1 }));
    const std::wstring timer = engine.ComboOrders().GetNextSmartOrderTimerId(L"M");
    ASSERT_FALSE(timer.empty());
    Json::Value fired(Json::objectValue);
    fired[L"TimerID"] = timer;
    engine.OnTimer(fired);
    EXPECT_EQ(Members(L"M"), (std::vector<int> { 2, 2 }));
    EXPECT_EQ(Requests(L"M2").size(), 1u);

    // Neither one after the other nor on a timer: the first member only.
    HandCombo(L"L", 9, 0, { Item(L"L1", 1), Item(L"L2", 1) });
    EXPECT_EQ(Members(L"L"), (std::vector<int> { 2, 1 }));
    // L1 fills in full, and even so L2 does not follow, because only a sequential combination
    // reacts to a filled member.
    End(Requests(L"L1")[0], 1, 17);
    EXPECT_TRUE(Requests(L"L2").empty());
}

TEST_F(ComboOrders, AFatalMemberChildAbortsTheCombinationWhichEndsOnceAfterItsMembersFinish)
{
    HandCombo(L"F", 2, 0, { Item(L"F1", 1), Item(L"F2", 1) });
    // Code 1050 is fatal for F1. The combination reads 4 while F2 has not yet reported its end.
    Result(Requests(L"F1")[0], 0, 1050, L"拒单");
    EXPECT_EQ(State(L"F1"), 5) << "its only child has ended";
    EXPECT_EQ(ComboState(L"F"), 4) << "aborted, it settles with the member that finished";
    // The late end of F2 must not announce the end of the combination a second time.
    End(Requests(L"F2")[0], 1, 17);
    EXPECT_EQ(ComboEnds(L"F"), 1u);
}

TEST_F(ComboOrders, CancellingACombinationCancelsEachMembersRunningChildren)
{
    HandCombo(L"C", 2, 0, { Item(L"C1", 2), Item(L"C2", 3) });
    // Type 2 addresses a combination, type 1 a single order. The flag true is passed on as
    // CancelOrder.
    Cancel(2, L"C", true);
    EXPECT_EQ(ComboState(L"C"), 3);
    EXPECT_EQ(State(L"C1"), 3);
    EXPECT_EQ(State(L"C2"), 3);
    const auto cancels = Posted(ReorderCancelMsg);
    // One cancel message is posted per member, in member order, each naming that member's own
    // child.
    ASSERT_EQ(cancels.size(), 2u);
    EXPECT_EQ(cancels[0][L"ReorderIdList"][0u], Requests(L"C1")[0][L"ReorderId"]);
    EXPECT_EQ(cancels[1][L"ReorderIdList"][0u], Requests(L"C2")[0][L"ReorderId"]);
    EXPECT_EQ(cancels[1][L"CancelOrder"], Json::Value(true));
}

TEST_F(ComboOrders, ARefusedMemberSendsNothingAndStopsASequentialCombination)
{
    // R1 has no volume and is refused. It counts as finished but not as filled, so R2 is never
    // launched.
    HandCombo(L"R", 1, 0, { Item(L"R1", 0), Item(L"R2", 2) });
    EXPECT_TRUE(Requests().empty());
    ASSERT_EQ(States(L"R1").size(), 1u);
    EXPECT_EQ(States(L"R1")[0][L"ResultCode"], Json::Value(SmartOrderRefused));
    EXPECT_EQ(ComboState(L"R"), 4);
    EXPECT_EQ(Members(L"R"), (std::vector<int> { 5, 1 }));
}

TEST_F(ComboOrders, MembersMayComeAsAnObjectAndACombinationWithoutIdsLaunchesNothing)
{
    Json::Value payload(Json::objectValue);
    payload[L"ComboOrderItem"] = ParseJsonText(LR"({"Id": "O", "Parallelism": 2, "SmartOrderIdList": ["O1"]})");
    // The members are read by value here and the keys are ignored. An entry that is not an object
    // is passed over without harming its neighbour.
    payload[L"SmartOrderList"][L"first"] = Item(L"O1", 1);
    payload[L"SmartOrderList"][L"bad"] = L"not a member";
    payload[L"Action"] = 2;
    engine.OnComboOrderItem(payload);
    EXPECT_EQ(Requests(L"O1").size(), 1u);

    // The payload is used again and still carries Action 2, so the missing launch comes from the
    // missing SmartOrderIdList alone. What is launched follows that list and not SmartOrderList;
    // the combination stays at 1.
    payload[L"ComboOrderItem"] = ParseJsonText(LR"({"Id": "E", "Parallelism": 1})");
    payload[L"SmartOrderList"] = Json::Value(Json::arrayValue);
    payload[L"SmartOrderList"].append(Item(L"E1", 1));
    engine.OnComboOrderItem(payload);
    EXPECT_TRUE(Requests(L"E1").empty());
    EXPECT_EQ(ComboState(L"E"), 1);
}

TEST_F(ComboOrders, AQueryReportsEachMemberWithDumpBeforeAnyChildEnded)
{
    HandCombo(L"Y", 2, 0, { Item(L"Y1", 1), Item(L"Y2", 2) });
    End(Requests(L"Y1")[0], 1, 17);
    // Type 2 asks for a combination and is answered with one report per member, in member order.
    engine.OnQuery(ParseJsonText(LR"({"Type": 2, "Id": "Y", "Option": {}})"));
    const auto reports = Posted(SmartOrderReportMsg);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0][L"Id"], Json::Value(L"Y1"));
    EXPECT_EQ(reports[0][L"State"], Json::Value(5));
    EXPECT_EQ(reports[0][L"ResultCode"], Json::Value(17));
    EXPECT_EQ(reports[0][L"VolumeTraded"], Json::Value(1));
    EXPECT_EQ(reports[1][L"Id"], Json::Value(L"Y2"));
    EXPECT_EQ(reports[1][L"State"], Json::Value(2));
    EXPECT_EQ(reports[1][L"ResultCode"], Json::Value(0));
    // Y2 has no ended child to take a result from, so its report has code 0 and this fixed
    // message.
    EXPECT_EQ(reports[1][L"ResultMsg"], Json::Value(L"Dump"));
    EXPECT_EQ(reports[1][L"VolumeTotal"], Json::Value(2));
    EXPECT_EQ(reports[1][L"VAccountInfo"][L"TradePlanID"], Json::Value(L"P-combo"));
}

}  // namespace

}  // namespace smartordertest
