// The re-order record read and edited key by key in the staged in-memory database: defaults of
// a record without attempts, the typed reads, the attempt setters, the traded sum, the finish
// line, and records of the wrong shapes.
#include "PlugInStage.h"
#include "sdk/util/ModuleInfo.h"
#include "smartorder/reorder/ReorderItemList.h"

namespace smartordertest {

namespace {

using namespace Veko::AutoOrder;

// A record as it looks before anything was sent: Status holds a State but neither Records nor a
// timer, so the getters have to fall back to their defaults.
Json::Value Record(const std::wstring& id)
{
    Json::Value record(Json::objectValue);
    record[L"ReorderId"] = id;
    record[L"SmartOrderId"] = L"S-1";
    record[L"VAccountInfo"][L"VAccountId"] = L"VA-1";
    Json::Value& order = record[L"Order"];
    order[L"EAccountId"] = L"EA-1";
    order[L"Volume"] = 10;
    order[L"Contract"][L"ExchangeCode"] = L"SHFE";
    order[L"Contract"][L"ContractCode"] = L"rb2705";
    record[L"Reorder"][L"TimeOut"] = 3000;
    record[L"Reorder"][L"RepeatTotal"] = 2;
    record[L"CancelOrder"][L"Enabled"] = true;
    record[L"CancelOrder"][L"TimeOut"] = 5000;
    record[L"Status"][L"State"] = 0;
    return record;
}

class ReorderRecord : public testing::Test {
protected:
    // Members are initialised before this body runs, so the id exists here although it is declared
    // last. Every test starts with this one record stored under a fresh GUID.
    ReorderRecord() { list.PutRecord(id, Record(id)); }

    PlugInStage stage { "smartorder_reorder_record" };
    ReorderItemList list;
    const std::wstring id { CreateGuidString() };
};

TEST_F(ReorderRecord, ARecordWithoutAttemptsReadsTheDefaults)
{
    EXPECT_EQ(list.GetOrderId(id), L"");
    EXPECT_EQ(list.GetFinishMsg(id), L"");
    EXPECT_EQ(list.GetRequestNo(id), L"");
    EXPECT_EQ(list.GetFinishState(id), 0);
    EXPECT_EQ(list.GetVolumeTraded(id), 0);
    EXPECT_FALSE(list.IsStopLossProfitAdded(id));
    EXPECT_EQ(list.GetTimerId(id), L"");
    EXPECT_EQ(list.GetRepeatDone(id), 0);
    EXPECT_FALSE(list.IsReorderDone(id));
    EXPECT_FALSE(list.IsKillReorder(id));

    // An attempt's result needs an attempt to belong to. With none opened yet, this call must not
    // create one, and the stop-loss flag is no part of an attempt.
    list.SetAttemptResult(id, 3, 10, 17);
    list.SetStopLossProfitAdded(id);
    EXPECT_FALSE(list.GetStatus(id).isMember(L"Records")) << "these two make no attempt";

    // The first of these opens the attempt and the next two must find it again, or the list would
    // grow to three elements.
    list.SetFinishState(id, 1005);
    list.SetFinishMsg(id, L"撤单");
    list.SetOrderId(id, L"801");
    const Json::Value attempts = list.GetStatus(id)[L"Records"];
    ASSERT_EQ(attempts.size(), 1u) << "the three setters write element 0";
    EXPECT_EQ(attempts[0u][L"FinishState"], Json::Value(1005));
    EXPECT_EQ(attempts[0u][L"FinishMsg"], Json::Value(L"撤单"));
    EXPECT_EQ(attempts[0u][L"OrderId"], Json::Value(L"801"));
}

TEST_F(ReorderRecord, TheSettingsReadAsTheirTypesAllow)
{
    EXPECT_EQ(list.GetSmartOrderId(id), L"S-1");
    // The account is returned as a Json value and not as text, because other shapes occur and must
    // come back unchanged.
    EXPECT_EQ(list.GetEAccountId(id), Json::Value(L"EA-1"));
    EXPECT_EQ(list.GetVAccountInfo(id)[L"VAccountId"], Json::Value(L"VA-1"));
    EXPECT_EQ(list.GetReorderTimeOut(id), 3000);
    EXPECT_EQ(list.GetRepeatTotal(id), 2);
    EXPECT_TRUE(list.IsCancelOrderEnabled(id));
    EXPECT_EQ(list.GetCancelOrderTimeOut(id), 5000);

    // Only numbers with a whole value inside 32 bits are read: 10.0 gives 10, while 10.5 and 1e300
    // give 0 instead of being cut. Text and booleans give 0 too. A negative volume passes through,
    // so a caller has to check the sign itself.
    const struct {
        Json::Value stored;
        std::int32_t read;
    } volumes[] = { { Json::Value(L"10"), 0 },  { Json::Value(10.0), 10 }, { Json::Value(10.5), 0 },
                    { Json::Value(1e300), 0 },  { Json::Value(true), 0 },  { Json::Value(-3), -3 } };
    for (const auto& v : volumes) {
        Json::Value record = Record(id);
        record[L"Order"][L"Volume"] = v.stored;
        list.PutRecord(id, record);
        EXPECT_EQ(list.GetOrderVolume(id), v.read) << v.stored.toStyledString();
    }
}

TEST_F(ReorderRecord, TheStateSettersAndCounters)
{
    list.SetState(id, 1);
    // The counter does not exist yet; the first call counts from 0, the second gives 2.
    list.IncreaseRepeatDone(id);
    list.IncreaseRepeatDone(id);
    list.SetFirstPrice(id, 3500.4);
    list.SetReorderDone(id);
    list.SetTimerId(id, L"T-1");
    EXPECT_EQ(list.GetState(id), 1);
    EXPECT_EQ(list.GetRepeatDone(id), 2);
    EXPECT_DOUBLE_EQ(list.GetFirstPrice(id), 3500.4);
    EXPECT_TRUE(list.IsReorderDone(id));
    EXPECT_EQ(list.GetTimerId(id), L"T-1");
    EXPECT_FALSE(list.IsReorderDoneMsg(id));
    // Taking answers true once and sets the flag in the same call, so the message can go out only
    // once. IsReorderDoneMsg just reads the flag.
    EXPECT_TRUE(list.TakeReorderDoneMsg(id));
    EXPECT_FALSE(list.TakeReorderDoneMsg(id)) << "taken once";
    EXPECT_TRUE(list.IsReorderDoneMsg(id));
    // An empty id clears the timer, and the record then reads like one that never had a timer.
    list.SetTimerId(id, L"");
    EXPECT_EQ(list.GetTimerId(id), L"");
}

TEST_F(ReorderRecord, TheTradedVolumeSumsTheAttemptsAndTheFinishLineSaysIt)
{
    for (const wchar_t* request : { L"11", L"12", L"13" }) list.AddRequestNo(id, request, true);
    // A traded volume per attempt, the last one the finish.
    Json::Value record = list.GetRecord(id);
    // This refers into a local copy of the record, so the edits reach the database only through
    // PutRecord.
    Json::Value& attempts = record[L"Status"][L"Records"];
    attempts[0u][L"CurrentVolTraded"] = 3;
    attempts[1u][L"CurrentVolTraded"] = L"4";  // a text adds nothing
    list.PutRecord(id, record);
    // The result goes to the last attempt, which now holds 5. The sum is 3 + 0 + 5 = 8, with the
    // text in the second attempt counted as 0.
    list.SetAttemptResult(id, 5, 7, 17);
    list.SetFinishMsg(id, L"全部成交");
    EXPECT_EQ(list.GetVolumeTraded(id), 8);
    // GetVolumeTraded adds the attempts up on every call; this one stores the sum in Status.
    list.UpdateVolumeTraded(id);
    EXPECT_EQ(list.GetStatus(id)[L"VolumeTraded"], Json::Value(8));
    // The line carries the order's volume 10, the traded 8, the finish state 17 passed to
    // SetAttemptResult and the message.
    EXPECT_EQ(list.FormatFinishLine(id), L"完成|" + id + L"|SHFE|rb2705|10|8|17|全部成交");
}

TEST_F(ReorderRecord, RecordsOfTheWrongShapeReadAsDefaultsAndAreMendedByWrites)
{
    Json::Value record = Record(id);
    // Records has to be an array. An object in its place is read as no attempts at all, even
    // though it holds an OrderId.
    record[L"Status"][L"Records"] = Json::Value(Json::objectValue);
    record[L"Status"][L"Records"][L"OrderId"] = L"801";
    record[L"Order"][L"EAccountId"] = Json::Value(Json::arrayValue);
    record[L"Order"][L"EAccountId"].append(L"EA");
    list.PutRecord(id, record);
    EXPECT_EQ(list.GetOrderId(id), L"") << "an object is no attempt list";
    EXPECT_EQ(list.GetVolumeTraded(id), 0);
    // Opening an attempt replaces the misplaced object with a proper list, after which the number
    // can be read and looked up.
    list.AddRequestNo(id, L"21", true);
    EXPECT_EQ(list.GetRequestNo(id), L"21");
    EXPECT_EQ(list.FindByRequestNo(record[L"Order"][L"EAccountId"], L"21"), id) << "an array names the account as well";

    // Nothing was ever stored under this id. Reading it gives null and defaults, and only the
    // write below creates the record.
    const std::wstring empty = CreateGuidString();
    EXPECT_TRUE(list.GetRecord(empty).isNull());
    EXPECT_EQ(list.GetState(empty), 0);
    list.SetState(empty, 2);
    EXPECT_EQ(list.GetRecord(empty)[L"Status"][L"State"], Json::Value(2)) << "a write makes the record it names";
}

TEST_F(ReorderRecord, TenThousandAttemptsOnOneRecord)
{
    // The numbers run from 0 to 9999, so the last one added is 9999.
    for (int i = 0; i < 10000; ++i) list.AddRequestNo(id, std::to_wstring(i), true);
    EXPECT_EQ(list.GetStatus(id)[L"Records"].size(), 10000u);
    EXPECT_EQ(list.GetRequestNo(id), L"9999");
    // Looks up a number from the middle, since each attempt stays findable and not just the
    // latest.
    EXPECT_EQ(list.TakeReorderIdByRequestNo(L"5000", Json::Value(L"EA-1")), id);
}

}  // namespace

}  // namespace smartordertest
