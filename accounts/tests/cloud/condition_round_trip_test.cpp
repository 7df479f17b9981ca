// A broker account and the condition-order model meet through the cloud service double and the
// kernel's own normal centre: the answers come back on the centre's workers, as in the terminal.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../support/CloudStage.h"
#include "cloud_account.h"
#include "common/AccountMessages.h"
#include "sdk/util/JsonConvert.h"

namespace conditionroundtrip_test {

using accounttest::CloudAccount;
using accounttest::CloudServiceDouble;
using accounttest::CloudStage;
using namespace Veko::Account;
using Veko::Utility::Handle;

// Takes a CloudAccount through refresh, deletion, start, logout and its own end against the
// stage's cloud double. The double's model holds the server's orders. The tests act on the account
// and then wait for messages heard on the centre, or for the double's count of answers, because
// the answers come back on other threads. The checks compare what the account holds with the
// requests the double recorded. The fixture connects the account before each test and logs it out
// afterwards.
Json::Value Json(const std::wstring& text) { return ParseJsonText(text); }

// std::to_wstring writes six decimals, so 3.0 is spliced in as 3.000000 and parsed back as a
// number.
Json::Value FollowingStop(double stopPrice)
{
    return Json(LR"({"ConditionList": [{"PositionStop": {"AbsoluteStopLoss": true, "FlowPrice": 0.5,
        "StopLossPrice": )" +
                std::to_wstring(stopPrice) + L"}}]}");
}

class ConditionRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Connect registers the numbers the account's handler serves with the centre.
        ASSERT_FALSE(account->Connect(Json::Value(), Json::Value()).asBool());
        account->AddAccountID(NewEAccountID());
    }
    void TearDown() override
    {
        // The double stops before the account logs out.
        stage.cloud->StopAnswering();
        account->Logout(Json::Value());
    }
    // Gives 0.0 while the account returns no array, so a wait can call it before the order has
    // arrived; the prices used here are all above zero.
    double StopPriceOf(int id)
    {
        Json::Value filter(Json::objectValue);
        filter[L"ConditionID"] = id;
        const Json::Value found = account->GetConditionOrders(filter, false, false);
        return found.isArray() ? found[0u][L"ConditionList"][0u][L"PositionStop"][L"StopLossPrice"].asDouble() : 0.0;
    }
    std::size_t HeldOfType(const wchar_t* type)
    {
        Json::Value filter(Json::objectValue);
        filter[L"Type"] = type;
        const Json::Value found = account->GetConditionOrders(filter, false, false);
        return found.isArray() ? found.size() : 0;
    }
    std::vector<std::string> Suffixes()
    {
        std::vector<std::string> suffixes;
        for (const auto& request : stage.cloud->Requests()) suffixes.push_back(CloudServiceDouble::SuffixOf(request));
        return suffixes;
    }

    // Declared before the account, so it is built first and destroyed last: the account's handle
    // goes while the stage still stands.
    CloudStage stage { true };
    Handle<CloudAccount> account { new CloudAccount };
};

TEST_F(ConditionRoundTripTest, ARefreshPagesThroughEveryOrderAndPollsTheMovingStops)
{
    auto& model = *stage.cloud->model;
    // At 20 a page, 45 orders need three pages (20, 20 and 5), so the refresh has to ask on after
    // its first answer.
    for (int id = 1; id <= 45; ++id) model.AddOrder(id, 7, L"1", L"22", Json(LR"({"Contract": "ag2406"})"));
    for (int id = 46; id <= 50; ++id) model.AddOrder(id, 8, L"1", L"22", Json(L"{}"));  // another binding
    model.AddOrder(100, 7, L"2", L"22", FollowingStop(3.0));
    // The order's own text still says 3.0, so a 3.5 in the account can only come from the separate
    // request for the stop price.
    model.SetStopPrice(100, 3.5);
    stage.cloud->StartAnswering();

    account->RefreshConditionOrders();
    // Pages 1 to 3 of type "1" and page 1 of type "2", then the stop price the server keeps.
    ASSERT_TRUE(stage.heard->WaitUntil([&] { return StopPriceOf(100) == 3.5 && HeldOfType(L"1") == 45; }));

    // A multiset ignores the order of the requests but keeps duplicates, so a page asked for twice
    // fails. The stop price requests are skipped, and the comparison holds however many were sent.
    std::multiset<std::string> pages;
    for (const std::string& suffix : Suffixes())
        if (suffix == "?type=2&conditionID=100")
            continue;
        else
            pages.insert(suffix);
    EXPECT_EQ(pages, (std::multiset<std::string> { "?start=1&size=20&type=1&bindId=7", "?start=1&size=20&type=2&bindId=7",
                                                   "?start=2&size=20&type=1&bindId=7", "?start=3&size=20&type=1&bindId=7" }));
    std::set<int> ids;
    const Json::Value orders = account->GetConditionOrders(Json(LR"({"Type": "1"})"), false, false);
    for (const Json::Value& order : orders) EXPECT_TRUE(ids.insert(order[L"ConditionID"].asInt()).second);
    // With ids counted from 1, 45 different ids whose largest is 45 are exactly 1 to 45, so no
    // order of binding 8 came in.
    EXPECT_EQ(ids.size(), 45u);
    EXPECT_EQ(*ids.rbegin(), 45);
    // The last argument selects the raw record, which is filtered by "id" and keeps the list under
    // "Condition".
    const Json::Value raw = account->GetConditionOrders(Json(LR"({"id": 100})"), false, true)[0u];
    EXPECT_EQ(raw[L"Condition"][L"ConditionList"][0u][L"PositionStop"][L"StopLossPrice"], Json::Value(3.5));
    EXPECT_EQ(stage.time->GetTimers(), Json(L"[\"T1\"]"));
    for (const Json::Value& heard : stage.heard->Of(EAccountConditionOrdersMsg)) EXPECT_EQ(heard, account->GetAccountID());
}

TEST_F(ConditionRoundTripTest, ADeletionAndAStartComeBackAsTheirResults)
{
    auto& model = *stage.cloud->model;
    model.AddOrder(15, 7, L"1", L"22", Json(L"{}"));
    model.AddOrder(16, 7, L"2", L"22", FollowingStop(2.0));
    stage.cloud->StartAnswering();
    account->RefreshConditionOrders();
    ASSERT_TRUE(stage.heard->WaitUntil([&] { return HeldOfType(L"1") == 1 && HeldOfType(L"2") == 1; }));
    ASSERT_EQ(account->MovingStops(), std::set<std::int32_t> { 16 });

    // Both requests go out without waiting in between, so the wait below is for the state after
    // both: one order left, with status 23.
    account->AddHttpRequest(L"DeleteConditionOrder", Json(LR"({"conditionID": "16", "status": "26"})"), L"", Json::Value(), 0);
    account->AddHttpRequest(L"StartConditionOrder", Json(LR"({"conditionID": "15", "status": "23"})"), L"", Json::Value(), 0);
    ASSERT_TRUE(stage.heard->WaitUntil([&] {
        const Json::Value held = account->GetConditionOrders(Json::Value(), false, false);
        return held.size() == 1 && held[0u][L"Status"] == Json::Value(L"23");
    }));
    EXPECT_TRUE(model.Order(16).isNull());
    // With the second argument true the deleted order is still found, so the account keeps it
    // apart from the held ones.
    EXPECT_EQ(account->GetConditionOrders(Json::Value(), true, false)[0u][L"ConditionID"], Json::Value(16));
    EXPECT_EQ(account->GetConditionOrders(Json::Value(), false, false)[0u][L"Status"], Json::Value(L"23"));
    EXPECT_TRUE(account->MovingStops().empty());
}

TEST_F(ConditionRoundTripTest, AnswersAfterLogoutReachNoAccount)
{
    stage.cloud->model->AddOrder(15, 7, L"1", L"22", Json(L"{}"));
    // The double is not answering yet, so this request is still open at the logout.
    account->QueryConditionOrders(L"1", -1, 1, 0);
    account->Logout(Json::Value());
    // Answered only now, after the account left the centre and forgot its requests.
    stage.cloud->StartAnswering();
    // Each result carries the uuid and number of a real request, so only the account's having left
    // keeps it from being matched.
    for (const auto& request : stage.cloud->Requests()) {
        Json::Value result(Json::objectValue);
        result[L"Uuid"] = request.uuid;
        result[L"MsgId"] = request.msgId;
        result[L"MsgContent"] = LR"({"result": {"list": [], "total": 0}})";
        stage.running->Post(CloudHttpResultMsg, result, nullptr);
    }
    // One more request answered by the double, to be sure the centre delivered what came before.
    Handle<CloudAccount> other { new CloudAccount };
    ASSERT_FALSE(other->Connect(Json::Value(), Json::Value()).asBool());
    other->AddAccountID(NewEAccountID());
    other->QueryConditionOrders(L"1", -1, 1, 0);
    ASSERT_TRUE(stage.heard->WaitFor(EAccountConditionOrdersMsg, 1));
    // A notice for the logged-out account heard earlier would stand here instead.
    EXPECT_EQ(stage.heard->Of(EAccountConditionOrdersMsg)[0], other->GetAccountID());
    EXPECT_EQ(account->GetConditionOrders(Json::Value(), false, false), Json(L"[]"));
    other->Logout(Json::Value());
}

TEST_F(ConditionRoundTripTest, AnAccountThatEndsWhileItsAnswersComeIsLeftAlone)
{
    for (int id = 1; id <= 60; ++id) stage.cloud->model->AddOrder(id, 7, L"1", L"22", Json(L"{}"));
    stage.cloud->StartAnswering();
    Handle<CloudAccount> ending { new CloudAccount };
    ASSERT_FALSE(ending->Connect(Json::Value(), Json::Value()).asBool());
    ending->AddAccountID(NewEAccountID());
    ending->RefreshConditionOrders();
    // One answer is enough to know that the account ends in the middle of its refresh.
    ASSERT_TRUE(stage.cloud->WaitAnswered(1));
    // Its end detaches it from the centre before anything of it goes, so the answers on their
    // way find no account.
    ending = {};
    const std::size_t sent = stage.cloud->Requests().size();
    EXPECT_TRUE(stage.cloud->WaitAnswered(sent));
    // Four is the whole refresh: three pages of type "1" for 60 orders and one of type "2".
    EXPECT_LE(stage.cloud->Requests().size(), 4u);
}

}  // namespace conditionroundtrip_test
