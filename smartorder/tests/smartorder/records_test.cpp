// The smart-order and combination records in the record store: the result of a smart order over
// its children, a child's result counted once, the re-order request a child becomes, the
// defaults of the settings, the settling of a combination, and the two log lines.
#include "PlugInStage.h"
#include "sdk/util/JsonConvert.h"
#include "smartorder/JsonRead.h"
#include "smartorder/smartorder/ComboOrderItemList.h"
#include "smartorder/smartorder/SmartOrderItemList.h"

namespace smartordertest {

namespace {

using namespace Veko::AutoOrder;

// GoogleTest builds this fixture anew for each test, so the tests can reuse ids such as S and A.
// The stage is declared before the two lists, so it is up before them and outlives them. The tests
// call the lists directly, with no engine between, and hand records in as JSON text.
class OrderRecords : public testing::Test {
protected:
    // A smart order whose children ended with these codes, in list order.
    void Ended(const std::wstring& id, const std::vector<int>& codes)
    {
        smart.Put(id, ParseJsonText(LR"({"Status": {"VolumeTotal": 9}})"));
        int n = 0;
        for (const int code : codes) {
            // Child ids count up from 0, so S0 with the codes 0, 1005, 1002 gets S0-0, S0-1 and
            // S0-2, and the list order is the order of the codes.
            const std::wstring child = id + L"-" + std::to_wstring(n++);
            smart.AddReorder(id, child, 3, L"");
            // The 1 is the traded volume and the next argument the result code. The text repeats
            // the code, so a test can see that the code and text returned belong to the same
            // child.
            smart.SetReorderResult(id, child, 1, code, L"text " + std::to_wstring(code));
        }
    }

    PlugInStage stage { "smartorder_order_records" };
    SmartOrderItemList smart;
    ComboOrderItemList combos;
};

TEST_F(OrderRecords, TheFinalResultIsTheHighestFailureElseTheLatestEnd)
{
    // In the first case 1005 wins although 1002 ended later. In the third a 3 between two equal
    // failures changes nothing. The empty list is the one case that finds no result.
    const struct {
        std::vector<int> codes;
        int code;
        bool found;
    } cases[] = { { { 0, 1005, 1002 }, 1005, true }, { { 5, 7 }, 7, true }, { { 1005, 3, 1005 }, 1005, true }, { {}, 0, false } };
    int n = 0;
    for (const auto& c : cases) {
        // n is already incremented when the expectations print it, so a failure in the record S0
        // is reported with 1.
        const std::wstring id = L"S" + std::to_wstring(n++);
        Ended(id, c.codes);
        // The start value -1 matters for the empty list: the 0 expected there shows that the code
        // is written even when the call returns false, and the text is then "Dump".
        int code = -1;
        std::wstring text;
        EXPECT_EQ(smart.GetFinalResult(id, code, text), c.found) << n;
        EXPECT_EQ(code, c.code) << n;
        EXPECT_EQ(text, c.found ? L"text " + std::to_wstring(c.code) : L"Dump") << n;
    }
    // A child still running is no end.
    smart.AddReorder(L"S9", L"running", 3, L"");
    int code = -1;
    std::wstring text;
    EXPECT_FALSE(smart.GetFinalResult(L"S9", code, text));
}

TEST_F(OrderRecords, AChildsResultIsCountedOnceAndTheTradedVolumeSumsTheChildren)
{
    // The total of 6 is exactly the two children of 3 added below, so the order is fully traded
    // only when both have traded everything.
    smart.Put(L"S", ParseJsonText(LR"({"Status": {"VolumeTotal": 6}})"));
    // An empty list does not count as all placed. A combination without members answers the other
    // way and is settled.
    EXPECT_FALSE(smart.AllReordersPlaced(L"S")) << "no child yet";
    EXPECT_FALSE(smart.IsFullyTraded(L"S"));
    smart.AddReorder(L"S", L"A", 3, L"");
    smart.AddReorder(L"S", L"B", 3, L"");
    smart.SetReorderResult(L"S", L"A", 3, 17, L"");
    // The repeated end of A must not raise ReorderDone to 2. With two children that count would
    // make the order look ended while B still runs.
    smart.SetReorderResult(L"S", L"A", 3, 17, L"");
    EXPECT_EQ(ReadInt(smart.GetStatus(L"S")[L"ReorderDone"]), 1);
    EXPECT_FALSE(smart.AllReordersEnded(L"S"));
    // Being placed is recorded apart from having ended: A already has its result, yet the order
    // waits for this mark on A and then for the one on B.
    smart.MarkReorderPlaced(L"S", L"A");
    EXPECT_FALSE(smart.AllReordersPlaced(L"S"));
    smart.MarkReorderPlaced(L"S", L"B");
    EXPECT_TRUE(smart.AllReordersPlaced(L"S"));
    // The stored state gives B 2 traded while it is still running, so the sum is A's 3 plus 2,
    // which is 5.
    smart.StoreReorder(L"S", L"B", ParseJsonText(LR"({"ReorderId": "B", "ReorderState": 2, "ReorderVolumeTraded": 2})"));
    EXPECT_EQ(smart.GetVolumeTraded(L"S"), 5);
    // B's end replaces its running volume of 2 with 3 and is not added to it. The sum becomes 3 +
    // 3 = 6, which meets the total.
    smart.SetReorderResult(L"S", L"B", 3, 17, L"");
    EXPECT_TRUE(smart.AllReordersEnded(L"S"));
    EXPECT_TRUE(smart.IsFullyTraded(L"S"));
    // Only running and ended children count.
    smart.AppendReorder(L"S", ParseJsonText(LR"({"ReorderId": "C", "ReorderState": 7, "ReorderVolumeTraded": 5})"));
    // C's 5 in state 7 is left out, so the sum stays 6 and does not become 11.
    EXPECT_EQ(smart.GetVolumeTraded(L"S"), 6);
}

TEST_F(OrderRecords, AChildBecomesAReorderRequestOfItsVolume)
{
    // The repeat settings are filled in but ReorderEnable is false, so the request must turn them
    // off without losing TimeOut.
    smart.Put(L"S", ParseJsonText(LR"({"Id": "S", "VAccountInfo": {"VAccountID": "V1"}, "ReorderEnable": false,
        "Reorder": {"RepeatTotal": 3, "TimeOut": 2000}, "CancelOrderEnable": true, "CancelOrder": {"TimeOut": 500},
        "PositionStopEnable": true, "PositionStop": {"Loss": 5},
        "Order": {"Volume": 10, "Direction": "0", "Contract": {"ExchangeCode": "SHFE", "ContractCode": "rb2705"}}})"));
    // Whole objects are compared, so a field too many fails as well as a missing one. The volume 3
    // replaces the order's 10 and also becomes Reorder.VolumeTotal. RepeatTotal drops from 3 to 0,
    // and CancelOrderEnable moves into CancelOrder as Enabled, while PositionStopEnable stays at
    // the top level.
    EXPECT_EQ(smart.BuildReorderRequest(L"S", L"R-1", 3), ParseJsonText(LR"({"ReorderId": "R-1", "SmartOrderId": "S",
        "VAccountInfo": {"VAccountID": "V1"}, "Reorder": {"RepeatTotal": 0, "TimeOut": 2000, "VolumeTotal": 3},
        "Status": {"State": 0}, "Order": {"Volume": 3, "Direction": "0",
        "Contract": {"ExchangeCode": "SHFE", "ContractCode": "rb2705"}}, "CancelOrder": {"TimeOut": 500, "Enabled": true},
        "PositionStop": {"Loss": 5}, "PositionStopEnable": true})"));
    // This is a local copy, so the changed switch reaches the store only through Put.
    Json::Value chased = smart.Get(L"S");
    chased[L"ReorderEnable"] = true;
    smart.Put(L"S", chased);
    EXPECT_EQ(smart.BuildReorderRequest(L"S", L"R-2", 3)[L"Reorder"][L"RepeatTotal"], Json::Value(3));
}

TEST_F(OrderRecords, SettingsReadTheirDefaults)
{
    smart.Put(L"S", ParseJsonText(LR"({"SplitOrder": {"Mode": 1, "FixSplit": {"Threshold": 5, "Volume": 3}}})"));
    EXPECT_EQ(smart.GetParallelism(L"S"), 2);
    EXPECT_EQ(smart.GetSplitMode(L"S"), 1);
    // The block of the chosen mode is returned with the defaults filled in for MiniTradeUnitVol
    // and TimeSpan. Mode 0 below gets the defaults alone, with nothing from FixSplit.
    EXPECT_EQ(smart.GetSplitParams(L"S", 1),
              ParseJsonText(LR"({"Threshold": 5, "Volume": 3, "MiniTradeUnitVol": 1, "TimeSpan": 0})"));
    EXPECT_EQ(smart.GetSplitParams(L"S", 0), ParseJsonText(LR"({"MiniTradeUnitVol": 1, "TimeSpan": 0})"));
    // The start values differ from the expected defaults, so a call that left its outputs
    // untouched would fail.
    int today = -1, yesterday = -1;
    bool todayFirst = false;
    smart.GetPositionSplit(L"S", today, yesterday, todayFirst);
    EXPECT_EQ(today, 0);
    EXPECT_EQ(yesterday, 0);
    EXPECT_TRUE(todayFirst);
    EXPECT_FALSE(smart.GetSplitOrderEnable(L"S"));
    // An id that was never stored gives 0, unlike the default of 2 for a stored smart order
    // without the setting.
    EXPECT_EQ(combos.GetParallelism(L"C-none"), 0);
}

TEST_F(OrderRecords, ACombinationIsSettledWhenStoppedOrWhenEveryMemberSettled)
{
    // SmartOrderIdList alone does not make members. Settling goes by the statuses added
    // afterwards, which is why the combination is still settled on the next line.
    combos.Put(L"C", ParseJsonText(LR"({"Id": "C", "SmartOrderIdList": ["S1", "S2"]})"));
    EXPECT_TRUE(combos.IsSettled(L"C")) << "no member yet";
    combos.AddSmartOrderStatus(L"C", L"S1");
    combos.AddSmartOrderStatus(L"C", L"S2");
    EXPECT_FALSE(combos.IsSettled(L"C"));
    // The waiting member is the first one added that has no end yet, so S1 comes before S2.
    EXPECT_EQ(combos.GetWaitingSmartOrderId(L"C"), L"S1");
    combos.SetSmartOrderStatus(L"C", L"S1", 5, 1);
    // A status for an id that was never added is ignored, and S2 is still the next one waiting.
    combos.SetSmartOrderStatus(L"C", L"unknown", 5, 1);
    EXPECT_EQ(combos.GetWaitingSmartOrderId(L"C"), L"S2");
    combos.SetSmartOrderStatus(L"C", L"S2", 3, 0);
    EXPECT_TRUE(combos.IsSettled(L"C"));
    // With nobody waiting the id is empty, so a caller has to check for that before using it.
    EXPECT_EQ(combos.GetWaitingSmartOrderId(L"C"), L"");

    combos.Put(L"D", ParseJsonText(LR"({"Id": "D"})"));
    combos.AddSmartOrderStatus(L"D", L"S3");
    combos.SetState(L"D", 3);
    EXPECT_TRUE(combos.IsSettled(L"D")) << "aborted with a member waiting";
    combos.SetNextSmartOrderTimerId(L"D", L"T-1");
    EXPECT_EQ(combos.FindByTimerId(L"T-1"), L"D");
    std::vector<std::wstring> ids;
    EXPECT_GE(combos.GetAllIds(ids), 2u);
}

TEST_F(OrderRecords, TheLogLinesOfASmartOrder)
{
    const Json::Value record = ParseJsonText(LR"({"Id": "S", "SplitOrderEnable": true, "CancelOrderEnable": true,
        "Order": {"Contract": {"ExchangeCode": "SHFE", "ContractCode": "rb2705"}, "Volume": 10, "Direction": "0",
        "OffsetFlag": "0", "PriceType": "2", "LimitPriceType": "CustomPrice", "LimitPriceOffset": 1, "LimitPrice": 3600},
        "Status": {"VolumeRemain": 4}})");
    // True switches print as 1 and a missing one as 0, while a missing text keeps its empty column
    // between two separators, so the columns never shift. LimitPrice 3600 is not part of the line.
    EXPECT_EQ(FormatAddedLine(record), L"新增|S|SHFE|rb2705|10|0|0|2|CustomPrice|1||1|0|1");
    smart.Put(L"S", record);
    smart.AddReorder(L"S", L"A", 6, L"");
    smart.SetReorderResult(L"S", L"A", 6, 17, L"");
    // After the two flags come the volume 10, the remaining 4 from the record's Status and the
    // traded 6, which is summed from child A. The code and text are the arguments of the call.
    EXPECT_EQ(smart.FormatFinishedLine(L"S", 17, L"全部成交"), L"完成|S|SHFE|rb2705|0|0|10|4|6|17|全部成交");
}

}  // namespace

}  // namespace smartordertest
