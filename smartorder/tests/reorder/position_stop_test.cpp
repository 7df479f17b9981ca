// The stop-loss / take-profit condition order of a filled re-order: the document and request the
// entity account's cloud channel gets, once per attempt, and nothing without a cloud login, a
// binding or a position-stop setting; a refused request is tried again at the next refresh.
#include "CloudServiceDouble.h"
#include "EngineStage.h"
#include "smartorder/reorder/PositionStopOrder.h"

namespace smartordertest {

namespace {

class PositionStopOrders : public EngineStage {
protected:
    // Reset comes first so that a login or binding changed by an earlier test does not carry over.
    // The destructor takes the registration back, so the double is registered only while a test of
    // this fixture runs.
    PositionStopOrders()
    {
        cloud->Reset();
        GetAPIMgr()->RegisterAPI(cloud);
    }
    ~PositionStopOrders() override { GetAPIMgr()->UnregisterAPI(cloud); }

    // Meets every condition for a stop order: the setting is enabled, PositionStop is an object
    // and the raw fields are there. The tests for nothing being sent each spoil one of these or
    // the cloud's state.
    Json::Value StopRecord(const std::wstring& id, const wchar_t* direction = L"0")
    {
        Json::Value record = Record(id, 2, 0);
        record[L"Order"][L"Direction"] = direction;
        record[L"Order"][L"HedgeFlag"] = L"1";
        record[L"Order"][L"ExtRawData"] = ParseJsonText(LR"({"42": "x42"})");
        record[L"PositionStopEnable"] = true;
        record[L"PositionStop"] = ParseJsonText(LR"({"StopLoss": 10, "MiniPriceTick": 1})");
        return record;
    }
    // The re-order sent, its order "801" filled in full and pushed.
    void Filled(const Json::Value& record)
    {
        engine.OnReorderRequest(record);
        // Read after the request has been handled, so its own insert is counted: the first
        // re-order of a test has request number R1, the second R2.
        const std::wstring requestNo = L"R" + std::to_wstring(vaccount->Inserts().size());
        const std::wstring id = record[L"ReorderId"].asString();
        const std::wstring orderId = L"80" + id;
        SetOrder(orderId, L"1", 2, 0);
        Insert(requestNo, orderId);
        // The cache must hold the filled row before the push goes out, because an attempt's status
        // and volumes are read back from the account's order cache.
        SetOrder(orderId, L"3", 2, 2);
        Push(orderId);
    }
    // The list grows over the whole test and includes refused requests, so counts are totals and
    // not per re-order.
    std::vector<ScriptedAccount::Sent> Conditions() { return account_->HttpRequests(); }

    Handle<cloudtest::CloudServiceDouble> cloud { cloudtest::CloudServiceDouble::Instance() };
};

TEST(PositionStopTimes, TheCreateTimeIsBeijingTimeCarriedOverMidnight)
{
    // 17:30 UTC on 5 March 2024.
    const auto at = std::chrono::system_clock::from_time_t(1709659800);
    // Eight hours are added to UTC, so 17:30 becomes 01:30 and the date moves on to the 6th.
    EXPECT_EQ(ConditionCreateTime(at), L"2024-03-06 01:30:00");
    EXPECT_EQ(ConditionCreateTime(std::chrono::system_clock::from_time_t(0)), L"1970-01-01 08:00:00");
}

TEST_F(PositionStopOrders, AFilledBuyRegistersOneClosingSellWithTheCloud)
{
    Filled(StopRecord(L"A"));
    const auto sent = Conditions();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].function, Json::Value(L"AddConditionOrder"));
    const Json::Value& body = sent[0].parameters;
    EXPECT_EQ(body[L"type"], Json::Value(L"2"));
    EXPECT_EQ(body[L"subType"], Json::Value(L"a"));
    EXPECT_EQ(body[L"bindID"], Json::Value(L"7"));
    EXPECT_EQ(body[L"contractName"], Json::Value(L"AG2406"));
    EXPECT_EQ(body[L"name"], Json::Value(L"AG2406的止损止盈单"));
    // The document travels as JSON text inside the request's JSON, so it has to be parsed a second
    // time.
    const Json::Value document = ParseJsonText(body[L"conditionValue"].asString());
    const Json::Value& closing = document[L"OrderAction"][L"SmartOrder"][L"Order"];
    // The closing order has the opposite direction of the filled one, 1 for 0, while the attached
    // position below keeps the 0.
    EXPECT_EQ(closing[L"Direction"], Json::Value(L"1"));
    EXPECT_EQ(closing[L"OffsetFlag"], Json::Value(L"6"));
    EXPECT_EQ(closing[L"Volume"], Json::Value(2));
    EXPECT_EQ(closing[L"MiniPriceTick"], Json::Value(1));
    EXPECT_EQ(closing[L"EAccountId"][L"895"], Json::Value(L"VKCLOUD"));
    // Field 42 is taken over from the record's raw fields. The whole object is compared, so an
    // extra or missing field fails as well.
    EXPECT_EQ(closing[L"ExtRawData"], ParseJsonText(LR"({"119": "1", "40": "2", "41": "3", "42": "x42", "495": "1",
                                                         "683": "0", "52": "", "161": ""})"))
        << "no trade engine: its fields empty";
    EXPECT_EQ(document[L"CustomerId"], Json::Value(L"VKCLOUD"));
    EXPECT_EQ(document[L"AttachObject"][0u][L"Direction"], Json::Value(L"0"));
    EXPECT_EQ(document[L"AttachObject"][0u][L"TodayFlag"], Json::Value(L"2"));
    EXPECT_EQ(document[L"ConditionList"][0u][L"PositionStop"], StopRecord(L"A")[L"PositionStop"]);
    // Ties the condition to the filled order: Filled names it 80 plus the reorder id, here 80A.
    EXPECT_EQ(document[L"ConditionList"][1u][L"PresetStopOrder"][L"AttachPresetOrderID"], Json::Value(L"80A"));
    // The value depends on the clock, so only the length is checked, 19 characters as in
    // 2024-03-06 01:30:00.
    EXPECT_EQ(document[L"CreateTime"].asString().size(), 19u);
    EXPECT_FALSE(document.isMember(L"TradeDate")) << "no market data";
    EXPECT_TRUE(list().IsStopLossProfitAdded(L"A"));

    // A later refresh of the same attempt sends nothing more.
    engine.AddPositionStopOrder(L"A");
    EXPECT_EQ(Conditions().size(), 1u);

    // A sell closes with a buy.
    Filled(StopRecord(L"B", L"1"));
    // One request from A and one from B; the second is at index 1.
    ASSERT_EQ(Conditions().size(), 2u);
    const Json::Value sold = ParseJsonText(Conditions()[1].parameters[L"conditionValue"].asString());
    EXPECT_EQ(sold[L"OrderAction"][L"SmartOrder"][L"Order"][L"Direction"], Json::Value(L"0"));
}

TEST_F(PositionStopOrders, NothingIsSentOrMarkedWithoutLoginBindingOrSetting)
{
    const struct {
        const char* name;
        std::function<void(Json::Value&)> change;
    } cases[] = {
        { "logged out", [&](Json::Value&) { cloud->SetLoggedIn(false); } },
        { "no binding", [&](Json::Value&) { cloud->SetBinding(L"", L""); } },
        { "not enabled", [](Json::Value& r) { r[L"PositionStopEnable"] = false; } },
        { "stop not an object", [](Json::Value& r) { r[L"PositionStop"] = L"10"; } },
        { "no raw fields", [](Json::Value& r) { r[L"Order"].removeMember(L"ExtRawData"); } },
    };
    int n = 0;
    for (const auto& c : cases) {
        // Undoes the logout or the missing binding of the case before, so that only the current
        // change can be what stops the request.
        cloud->Reset();
        // A fresh id for each case keeps the marks and orders of the cases apart.
        const std::wstring id = L"N" + std::to_wstring(n++);
        Json::Value record = StopRecord(id);
        // The change must come before Filled, since the stop order is decided while the fill is
        // being handled.
        c.change(record);
        Filled(record);
        // Requests are not cleared between cases, so one sent wrongly fails its own case and all
        // later ones; the first name reported is the one to look at.
        EXPECT_TRUE(Conditions().empty()) << c.name;
        EXPECT_FALSE(list().IsStopLossProfitAdded(id)) << c.name;
    }
}

TEST_F(PositionStopOrders, ARefusedRequestLeavesTheAttemptUnmarkedSoTheNextRefreshTriesAgain)
{
    account_->refuseHttp = true;
    Filled(StopRecord(L"F"));
    // The refused request is still counted as one that reached the account, which is why the
    // successful retry below brings the total to 2.
    EXPECT_EQ(Conditions().size(), 1u);
    // The mark is set only once a request has been accepted. Setting it earlier would turn the
    // retry into a no-op and leave the position without its stop order.
    EXPECT_FALSE(list().IsStopLossProfitAdded(L"F"));
    EXPECT_GE(LineAt(L"错误|止损止盈单未能发出"), 0);
    account_->refuseHttp = false;
    engine.AddPositionStopOrder(L"F");
    EXPECT_EQ(Conditions().size(), 2u);
    EXPECT_TRUE(list().IsStopLossProfitAdded(L"F"));
}

}  // namespace

}  // namespace smartordertest
