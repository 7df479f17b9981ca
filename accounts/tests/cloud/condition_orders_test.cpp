// A broker account's cloud condition orders: the requests it queues (suffixes, kinds, bodies,
// client information, log lines), the copies it hands out, the moving-stop poll and its timer,
// the answers of each kind, the pushes, and bad input of every kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "../support/CloudStage.h"
#include "cloud_account.h"
#include "common/AccountMessages.h"
#include "platform/codec.h"
#include "sdk/util/JsonConvert.h"

namespace conditionorders_test {

using accounttest::AccountTimeSvc;
using accounttest::CloudAccount;
using accounttest::CloudServiceDouble;
using accounttest::CloudStage;
using namespace Veko::Account;
using Veko::Utility::Handle;

Json::Value Json(const std::wstring& text) { return ParseJsonText(text); }
std::wstring Text(const Json::Value& value) { return value.toFastString(); }

// {"ConditionList": [{"PositionStop": {...}}]} with a following stop when flow is off zero.
Json::Value Conditions(bool absolute, double flow, double stopPrice)
{
    Json::Value stop(Json::objectValue);
    stop[L"AbsoluteStopLoss"] = absolute;
    stop[L"FlowPrice"] = flow;
    stop[L"StopLossPrice"] = stopPrice;
    Json::Value first(Json::objectValue);
    first[L"PositionStop"] = stop;
    Json::Value conditions(Json::objectValue);
    conditions[L"ConditionList"].append(first);
    conditions[L"Contract"] = L"ag2406";
    return conditions;
}

Json::Value ServerOrder(int id, int bindId, const wchar_t* type, const wchar_t* status,
                        const Json::Value& conditions = Conditions(false, 0, 0))
{
    Json::Value order(Json::objectValue);
    order[L"id"] = id;
    order[L"bindId"] = bindId;
    order[L"type"] = type;
    order[L"status"] = status;
    order[L"cFlag"] = L"F";
    order[L"createTime"] = Json::Value(Json::Int64(1735689600123));
    order[L"conditionValue"] = Text(conditions);
    return order;
}

std::wstring LocalText(std::time_t seconds)
{
    std::tm local {};
    ::localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return platform::Utf8ToWide(text);
}

std::wstring ListAnswer(const std::vector<Json::Value>& orders, int total)
{
    Json::Value answer(Json::objectValue);
    answer[L"result"][L"list"] = Json::Value(Json::arrayValue);
    for (const Json::Value& order : orders) answer[L"result"][L"list"].append(order);
    answer[L"result"][L"total"] = total;
    return Text(answer);
}

std::wstring OrderAnswer(const Json::Value& order, const wchar_t* code = L"0")
{
    Json::Value answer(Json::objectValue);
    answer[L"code"] = code;
    answer[L"order"] = order;
    return Text(answer);
}

std::wstring StatusAnswer(const wchar_t* bind, const wchar_t* id, const wchar_t* status, const wchar_t* code = L"0")
{
    Json::Value answer(Json::objectValue);
    answer[L"code"] = code;
    answer[L"bindID"] = bind;
    answer[L"conditionID"] = id;
    answer[L"status"] = status;
    return Text(answer);
}

std::wstring StopPriceAnswer(const wchar_t* id, double price)
{
    Json::Value cache(Json::objectValue);
    cache[L"Id"] = id;
    cache[L"CurrStopLossPrice"] = price;
    Json::Value entry(Json::objectValue);
    entry[L"cache"] = Text(cache);
    Json::Value answer(Json::objectValue);
    answer[L"tempInfo"].append(entry);
    return Text(answer);
}

class ConditionOrdersTest : public ::testing::Test {
protected:
    void SetUp() override { account->AddAccountID(NewEAccountID()); }

    std::vector<std::string> Suffixes()
    {
        std::vector<std::string> suffixes;
        for (const auto& request : stage.cloud->Requests()) suffixes.push_back(CloudServiceDouble::SuffixOf(request));
        return suffixes;
    }
    std::size_t Changes() { return stage.centre->Posts(EAccountConditionOrdersMsg).size(); }
    std::vector<int> ConditionIds(bool deleted = false)
    {
        std::vector<int> ids;
        const Json::Value orders = account->GetConditionOrders(Json::Value(), deleted, false);
        for (const Json::Value& order : orders) ids.push_back(order[L"ConditionID"].asInt());
        return ids;
    }
    // Orders 15 (type "1") and 16 (type "2", following stop at 3.0) of binding 7.
    void LoadTwoOrders()
    {
        account->Answer(23, ListAnswer({ ServerOrder(15, 7, L"1", L"22"),
                                         ServerOrder(16, 7, L"2", L"22", Conditions(true, 0.5, 3.0)) },
                                       2));
    }

    CloudStage stage;
    Handle<CloudAccount> account { new CloudAccount };
};

TEST_F(ConditionOrdersTest, QueriesSendTheirSuffixesKindsAndMethods)
{
    EXPECT_EQ(account->QueryConditionOrders(L"2", 42, 1, 0), L"");
    EXPECT_EQ(account->QueryConditionOrders(L"1", -1, 3, 0), L"");
    const auto requests = stage.cloud->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].url, "http://127.0.0.1:1/api//condition//detail//42?type=2");
    EXPECT_EQ(requests[0].msgId, 24);
    EXPECT_EQ(requests[0].method, 2);
    EXPECT_EQ(requests[0].body, "");
    EXPECT_EQ(CloudServiceDouble::SuffixOf(requests[1]), "?start=3&size=20&type=1&bindId=7");
    EXPECT_EQ(requests[1].msgId, 23);
    EXPECT_EQ(requests[1].headers[L"token"], Json::Value(L"tok-5ecret"));
    // Each request waits for its result under the identifier the service gave it.
    EXPECT_EQ(account->PendingCloudRequests(), 2u);
}

TEST_F(ConditionOrdersTest, NothingIsSentWithoutALoginABindingAnAddressOrAKnownOperation)
{
    struct Row {
        const char* what;
        bool loggedIn;
        const wchar_t* binding;
        bool address;
        const wchar_t* operation;
    };
    for (const Row& row : { Row { "not logged in", false, L"7", true, L"QueryTempInfo" },
                            Row { "no binding", true, L"", true, L"QueryTempInfo" },
                            Row { "no address", true, L"7", false, L"QueryTempInfo" },
                            Row { "operation outside the table", true, L"7", true, L"BulkDeleteConditionOrders" },
                            Row { "operation in another case", true, L"7", true, L"querytempinfo" } }) {
        stage.cloud->Reset();
        stage.cloud->SetLoggedIn(row.loggedIn);
        stage.cloud->SetBinding(row.binding, L"8");
        if (!row.address) stage.cloud->SetConfig(Json(LR"({"OtherURL": "http://x"})"));
        EXPECT_EQ(account->AddHttpRequest(row.operation, Json::Value(), L"?x", Json::Value(), 0), L"") << row.what;
        if (std::wstring(row.operation) == L"QueryTempInfo") {
            account->QueryConditionOrders(L"1", -1, 1, 0);
            account->RefreshConditionOrders();
        }
        EXPECT_TRUE(stage.cloud->Requests().empty()) << row.what;
    }
    EXPECT_EQ(account->PendingCloudRequests(), 0u);
}

TEST_F(ConditionOrdersTest, OrderChangesCarryTheClientInformationAndLogTheirVerb)
{
    account->SetOption(L"LoginInfo", Json(LR"([{}, {"71": "a71", "72": "a72", "254": "a254", "73": 5}])"));
    const Json::Value body = Json(LR"({"conditionID": "15", "status": "22"})");
    const wchar_t* const operations[] = { L"AddConditionOrder", L"ModifyConditionOrder", L"DeleteConditionOrder",
                                          L"StartConditionOrder", L"StopConditionOrder" };
    for (const wchar_t* operation : operations) EXPECT_EQ(account->AddHttpRequest(operation, body, L"", Json::Value(), 9), L"");
    const auto requests = stage.cloud->Requests();
    ASSERT_EQ(requests.size(), 5u);
    const int methods[] = { 3, 4, 4, 4, 4 };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(requests[i].msgId, 16 + i);
        EXPECT_EQ(requests[i].method, methods[i]);
        EXPECT_EQ(requests[i].hwnd, 9);
        const Json::Value sent = Json(platform::Utf8ToWide(requests[i].body));
        EXPECT_EQ(sent[L"conditionID"], Json::Value(L"15"));
        const Json::Value expected = Json(LR"({"2067": "info-2067", "7040": "info-7040", "7041": "info-7041",
            "7042": "info-7042", "7054": "info-7054", "70": "pub-uuid-1", "71": "a71", "72": "a72", "73": "",
            "254": "a254", "255": "", "281": "cloud-ana", "445": "VeKo7"})");
        EXPECT_EQ(sent[L"clientInfo"], expected) << i;
    }
    // The verbs of the five lines, with the address the request went to.
    std::vector<std::wstring> lines;
    for (const auto& line : stage.log->Written()) {
        EXPECT_FALSE(line.system);
        EXPECT_EQ(line.module, L"VAccountMgr2");
        EXPECT_EQ(line.extra, Text(body));
        lines.push_back(line.text);
    }
    const std::wstring url = L"http://127.0.0.1:1/api//condition//";
    EXPECT_EQ(lines, (std::vector<std::wstring> { L"条件单操作：添加，" + url + L"detail//", L"条件单操作：修改，" + url + L"detail//",
                                                  L"条件单操作：删除，" + url + L"status//", L"条件单操作：运行，" + url + L"status//",
                                                  L"条件单操作：暂停，" + url + L"status//" }));

    // Without "LoginInfo" of two elements only the terminal's five members go.
    account->SetOption(L"LoginInfo", Json(LR"([{}, {}, {}])"));
    account->AddHttpRequest(L"AddConditionOrder", body, L"", Json::Value(), 0);
    const Json::Value sent = Json(platform::Utf8ToWide(stage.cloud->Requests().back().body));
    EXPECT_EQ(sent[L"clientInfo"].size(), 5u);
    EXPECT_FALSE(sent[L"clientInfo"].isMember(L"445"));
}

TEST_F(ConditionOrdersTest, WithoutTerminalInformationNothingIsSentAndOneSystemLineNamesTheKind)
{
    account->info = CloudAccount::Info::Failing;
    const Json::Value body = Json(LR"({"conditionID": "15"})");
    account->AddHttpRequest(L"StopConditionOrder", body, L"", Json::Value(), 0);
    EXPECT_TRUE(stage.cloud->Requests().empty());
    const auto lines = stage.log->Written();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].system);
    EXPECT_EQ(lines[0].id, 15);
    EXPECT_EQ(lines[0].module, L"ZRAccount2");
    EXPECT_EQ(lines[0].text, L"BaseEntityAccount::AddHttpRequest---穿透式信息获取失败, nRequestID= 20");
    EXPECT_EQ(lines[0].extra, Text(body));
    // A query carries no body and so needs no terminal information.
    account->AddHttpRequest(L"QueryConditionOrder", Json::Value(), L"15?type=1", Json::Value(), 0);
    EXPECT_EQ(stage.cloud->Requests().size(), 1u);
}

TEST_F(ConditionOrdersTest, TheAccountsOwnTerminalInformationGoesOutOrStopsTheRequest)
{
    // The terminal-information library refuses a negative counter type.
    account->info = CloudAccount::Info::Own;
    account->SetOption(L"PlatformInfo", Json(LR"(["x", {"813": "-2"}])"));
    account->AddHttpRequest(L"AddConditionOrder", Json(LR"({"a": 1})"), L"", Json::Value(), 0);
    EXPECT_TRUE(stage.cloud->Requests().empty());
    int naming = 0;
    for (const auto& line : stage.log->Written())
        if (line.text.find(L"nRequestID=") != std::wstring::npos) {
            ++naming;
            EXPECT_EQ(line.text, L"BaseEntityAccount::AddHttpRequest---穿透式信息获取失败, nRequestID= 16");
        }
    EXPECT_EQ(naming, 1);

    Handle<CloudAccount> other { new CloudAccount };
    other->info = CloudAccount::Info::Own;
    other->AddAccountID(NewEAccountID());
    other->AddHttpRequest(L"AddConditionOrder", Json(LR"({"a": 1})"), L"", Json::Value(), 0);
    ASSERT_EQ(stage.cloud->Requests().size(), 1u);
    const Json::Value info = Json(platform::Utf8ToWide(stage.cloud->Requests()[0].body))[L"clientInfo"];
    for (const wchar_t* name : { L"2067", L"7040", L"7041", L"7042", L"7054" })
        EXPECT_TRUE(info[name].isString()) << platform::WideToUtf8(name);
    EXPECT_EQ(info[L"7040"], Json::Value(L"PC"));
    EXPECT_EQ(info.size(), 5u);
}

TEST_F(ConditionOrdersTest, TheHeadersSecretsReachNoLogLine)
{
    account->SetOption(L"LoginInfo", Json(LR"([{}, {"71": "x"}])"));
    account->AddHttpRequest(L"AddConditionOrder", Json(LR"({"a": 1})"), L"", Json::Value(), 0);
    account->info = CloudAccount::Info::Failing;
    account->AddHttpRequest(L"ModifyConditionOrder", Json(LR"({"a": 2})"), L"", Json::Value(), 0);
    account->QueryConditionOrders(L"1", -1, 1, 0);
    ASSERT_EQ(stage.cloud->Requests().size(), 2u);
    ASSERT_FALSE(stage.log->Written().empty());
    for (const std::wstring& text : stage.log->AllTexts()) {
        EXPECT_EQ(text.find(L"5ecret"), std::wstring::npos) << platform::WideToUtf8(text);
        EXPECT_EQ(text.find(L"token"), std::wstring::npos) << platform::WideToUtf8(text);
    }
}

TEST_F(ConditionOrdersTest, TheMovingStopPollKeepsOneTimerWhileThereAreStops)
{
    account->SetMovingStops({ 5, 17, 9 });
    EXPECT_TRUE(account->PollMovingStops());
    EXPECT_EQ(Suffixes(), (std::vector<std::string> { "?type=2&conditionID=5,9,17" }));
    EXPECT_EQ(stage.cloud->Requests()[0].msgId, 36);
    EXPECT_EQ(stage.time->GetTimers(), Json(L"[\"T1\"]"));
    EXPECT_EQ(stage.time->OptionsOf(L"T1"), Json(LR"({"DueTime": 10000, "Period": 10000})"));
    EXPECT_TRUE(stage.time->Armed(L"T1"));

    // Its own tick polls again on the same timer; another timer's tick does not poll.
    account->OnVekoNotify(Veko::Interface::MsgTimerFired, AccountTimeSvc::Tick(L"T1"), Json::Value());
    account->OnVekoNotify(Veko::Interface::MsgTimerFired, AccountTimeSvc::Tick(L"T9"), Json::Value());
    EXPECT_EQ(Suffixes().size(), 2u);
    EXPECT_EQ(stage.time->GetTimers(), Json(L"[\"T1\"]"));

    // The first tick after the set emptied stops the timer and forgets it, sending nothing.
    account->SetMovingStops({});
    account->OnVekoNotify(Veko::Interface::MsgTimerFired, AccountTimeSvc::Tick(L"T1"), Json::Value());
    EXPECT_TRUE(account->MovingStopTimer().isNull());
    EXPECT_FALSE(stage.time->Armed(L"T1"));
    EXPECT_EQ(Suffixes().size(), 2u);

    // Emptied again, a tick of any other timer stops the new one.
    account->SetMovingStops({ 3 });
    EXPECT_TRUE(account->PollMovingStops());
    ASSERT_EQ(account->MovingStopTimer(), Json::Value(L"T2"));
    account->SetMovingStops({});
    account->OnVekoNotify(Veko::Interface::MsgTimerFired, AccountTimeSvc::Tick(L"T7"), Json::Value());
    EXPECT_TRUE(account->MovingStopTimer().isNull());
    EXPECT_EQ(stage.time->GetTimers(), Json(L"[]"));
}

TEST_F(ConditionOrdersTest, NoTimerOfTheMovingStopsOutlivesLogoutOrTheAccount)
{
    account->SetMovingStops({ 5 });
    ASSERT_TRUE(account->PollMovingStops());
    account->Logout(Json::Value());
    EXPECT_EQ(stage.time->GetTimers(), Json(L"[]"));
    EXPECT_TRUE(account->MovingStopTimer().isNull());

    Handle<CloudAccount> other { new CloudAccount };
    other->SetMovingStops({ 6 });
    ASSERT_TRUE(other->PollMovingStops());
    EXPECT_EQ(stage.time->GetTimers().size(), 1u);
    other = {};
    EXPECT_EQ(stage.time->GetTimers(), Json(L"[]"));
}

TEST_F(ConditionOrdersTest, TheCopiesComeFromTheirSourceAndAFilterThatMatchesNothingGivesNull)
{
    EXPECT_EQ(account->GetConditionOrders(Json::Value(), false, false), Json(L"[]"));
    EXPECT_TRUE(account->GetConditionOrders(Json::Value(), false, true).isNull());
    LoadTwoOrders();
    account->Answer(18, StatusAnswer(L"7", L"15", L"26"));

    struct Row {
        const wchar_t* filter;
        bool deleted;
        bool raw;
        const wchar_t* ids;  // "ConditionID" or "id" of the records, in order; "null" for null
    };
    const Row rows[] = {
        { L"null", false, false, L"[16]" },
        { L"null", true, false, L"[15]" },
        { L"null", false, true, L"[16]" },
        { L"null", true, true, L"null" },
        { LR"({"Type": "2"})", false, false, L"[16]" },
        { LR"({"Type": "1"})", false, false, L"null" },
        { LR"({"Status": "26"})", true, false, L"[15]" },
        { LR"({"type": "2"})", false, true, L"[16]" },
        { LR"({"type": "2"})", true, true, L"null" },
    };
    for (const Row& row : rows) {
        const Json::Value got = account->GetConditionOrders(Json(row.filter), row.deleted, row.raw);
        Json::Value ids;
        if (got.isArray()) {
            ids = Json::Value(Json::arrayValue);
            for (const Json::Value& record : got) ids.append(record.isMember(L"id") ? record[L"id"] : record[L"ConditionID"]);
        }
        EXPECT_EQ(ids, Json(row.ids)) << platform::WideToUtf8(row.filter) << row.deleted << row.raw;
    }
    // The raw record keeps the server's members and the parsed conditions, without their text.
    const Json::Value raw = account->GetConditionOrders(Json::Value(), false, true)[0u];
    EXPECT_FALSE(raw.isMember(L"conditionValue"));
    EXPECT_EQ(raw[L"Condition"][L"Contract"], Json::Value(L"ag2406"));
    EXPECT_EQ(raw[L"status"], Json::Value(L"22"));
}

TEST_F(ConditionOrdersTest, AListAnswerMakesLocalRecordsAndAsksForTheNextPage)
{
    std::vector<Json::Value> page;
    for (int id = 1; id <= 20; ++id) page.push_back(ServerOrder(id, 7, L"1", L"22"));
    page.push_back(ServerOrder(99, 8, L"1", L"22"));  // another binding
    account->Answer(23, ListAnswer(page, 45));
    EXPECT_EQ(ConditionIds().size(), 20u);
    EXPECT_EQ(Suffixes(), (std::vector<std::string> { "?start=2&size=20&type=1&bindId=7" }));
    EXPECT_EQ(Changes(), 1u);
    EXPECT_EQ(stage.centre->Posts(EAccountConditionOrdersMsg)[0], account->GetAccountID());

    const Json::Value local = account->GetConditionOrders(Json(LR"({"ConditionID": 3})"), false, false)[0u];
    EXPECT_EQ(local[L"Status"], Json::Value(L"22"));
    EXPECT_EQ(local[L"Type"], Json::Value(L"1"));
    EXPECT_EQ(local[L"Flag"], Json::Value(L"F"));
    EXPECT_EQ(local[L"Source"], Json::Value(L""));
    EXPECT_EQ(local[L"Contract"], Json::Value(L"ag2406"));
    EXPECT_EQ(local[L"CreateTime"], Json::Value(LocalText(1735689600)));
    EXPECT_EQ(local[L"UpdateTime"], Json::Value(LocalText(0)));

    // The same page again adds nothing new: the paging ends instead of asking once more.
    account->Answer(23, ListAnswer(page, 45));
    EXPECT_EQ(Suffixes().size(), 1u);
    // A positive total with nothing taken ends the paging too.
    account->Answer(23, ListAnswer({ ServerOrder(50, 8, L"1", L"22") }, 45));
    account->Answer(23, ListAnswer({}, 45));
    EXPECT_EQ(Suffixes().size(), 1u);
    EXPECT_EQ(Changes(), 4u);
}

TEST_F(ConditionOrdersTest, AStatusAnswerDeletesStartsOrOnlySaysSo)
{
    LoadTwoOrders();
    ASSERT_EQ(account->MovingStops(), (std::set<std::int32_t> { 16 }));
    const std::size_t before = Changes();

    account->Answer(19, StatusAnswer(L"7", L"15", L"23"));
    EXPECT_EQ(account->GetConditionOrders(Json(LR"({"ConditionID": 15})"), false, false)[0u][L"Status"], Json::Value(L"23"));

    account->Answer(18, StatusAnswer(L"7", L"16", L"26"));
    EXPECT_EQ(ConditionIds(), std::vector<int> { 15 });
    EXPECT_EQ(ConditionIds(true), std::vector<int> { 16 });
    EXPECT_EQ(account->GetConditionOrders(Json::Value(), true, false)[0u][L"Status"], Json::Value(L"26"));
    EXPECT_TRUE(account->MovingStops().empty());
    EXPECT_EQ(account->GetConditionOrders(Json(LR"({"id": 16})"), false, true), Json::Value());
    EXPECT_EQ(Changes(), before + 2);

    // Another binding, an id the account does not hold, an id that is no number: no record
    // changes, but each says the orders changed. A code other than "0" says nothing.
    const Json::Value held = account->GetConditionOrders(Json::Value(), false, false);
    account->Answer(20, StatusAnswer(L"8", L"15", L"24"));
    account->Answer(20, StatusAnswer(L"7", L"77", L"24"));
    account->Answer(18, StatusAnswer(L"7", L"1x5", L"26"));
    EXPECT_EQ(Changes(), before + 5);
    account->Answer(20, StatusAnswer(L"7", L"15", L"24", L"5"));
    account->Answer(20, L"not json");
    EXPECT_EQ(Changes(), before + 5);
    EXPECT_EQ(account->GetConditionOrders(Json::Value(), false, false), held);
}

TEST_F(ConditionOrdersTest, ASingleOrderAnswerStoresItsOrderAndItsMovingStop)
{
    LoadTwoOrders();
    const std::size_t before = Changes();
    // Order 16 changes to a fixed stop: it leaves the poll.
    account->Answer(24, OrderAnswer(ServerOrder(16, 7, L"2", L"23", Conditions(true, 0.0, 2.0))));
    EXPECT_TRUE(account->MovingStops().empty());
    const Json::Value local = account->GetConditionOrders(Json(LR"({"ConditionID": 16})"), false, false)[0u];
    EXPECT_EQ(local[L"Status"], Json::Value(L"23"));
    EXPECT_FALSE(local.isMember(L"Flag"));
    // A new order with a following stop joins it and is polled.
    account->Answer(24, OrderAnswer(ServerOrder(17, 7, L"2", L"22", Conditions(true, 1.0, 2.0))));
    EXPECT_EQ(account->MovingStops(), (std::set<std::int32_t> { 17 }));
    EXPECT_EQ(Suffixes().back(), "?type=2&conditionID=17");
    EXPECT_EQ(ConditionIds(), (std::vector<int> { 15, 16, 17 }));
    EXPECT_EQ(Changes(), before + 2);

    // Another binding, a failed code: nothing changes and nothing is said.
    account->Answer(24, OrderAnswer(ServerOrder(18, 8, L"1", L"22")));
    account->Answer(24, OrderAnswer(ServerOrder(18, 7, L"1", L"22"), L"-1"));
    EXPECT_EQ(ConditionIds(), (std::vector<int> { 15, 16, 17 }));
    EXPECT_EQ(Changes(), before + 2);
}

TEST_F(ConditionOrdersTest, AStopPriceWritesTheStopOnlyWhenItMoved)
{
    LoadTwoOrders();
    const std::size_t before = Changes();
    account->Answer(36, StopPriceAnswer(L"16", 3.0 + 1e-13));
    EXPECT_EQ(Changes(), before);
    account->Answer(36, StopPriceAnswer(L"16", 3.25));
    EXPECT_EQ(Changes(), before + 1);
    const Json::Value local = account->GetConditionOrders(Json(LR"({"ConditionID": 16})"), false, false)[0u];
    EXPECT_EQ(local[L"ConditionList"][0u][L"PositionStop"][L"StopLossPrice"], Json::Value(3.25));
    const Json::Value raw = account->GetConditionOrders(Json(LR"({"id": 16})"), false, true)[0u];
    EXPECT_EQ(raw[L"Condition"][L"ConditionList"][0u][L"PositionStop"][L"StopLossPrice"], Json::Value(3.25));
    // Order 15 has no following stop; ids that are no number are skipped.
    account->Answer(36, StopPriceAnswer(L"15", 9.0));
    account->Answer(36, StopPriceAnswer(L"x", 9.0));
    EXPECT_EQ(Changes(), before + 1);
}

TEST_F(ConditionOrdersTest, AResultIsAppliedOnlyForOwnIdentifiersAndOnlyOnce)
{
    account->AddPendingCloudRequest(L"mine");
    const std::wstring page = ListAnswer({ ServerOrder(15, 7, L"1", L"22") }, 1);
    account->Deliver(L"someone-else", 23, page);
    Json::Value nameless(Json::objectValue);
    nameless[L"MsgId"] = 23;
    nameless[L"MsgContent"] = page;
    account->OnVekoNotify(CloudHttpResultMsg, nameless, Json::Value());
    nameless[L"Uuid"] = 5;
    account->OnVekoNotify(CloudHttpResultMsg, nameless, Json::Value());
    EXPECT_TRUE(ConditionIds().empty());
    account->Deliver(L"mine", 23, page);
    account->Deliver(L"mine", 23, ListAnswer({ ServerOrder(16, 7, L"1", L"22") }, 2));
    EXPECT_EQ(ConditionIds(), std::vector<int> { 15 });
    EXPECT_EQ(Changes(), 1u);
    EXPECT_EQ(account->PendingCloudRequests(), 0u);

    // A logout forgets the results still on their way.
    account->AddPendingCloudRequest(L"late");
    account->Logout(Json::Value());
    account->Deliver(L"late", 23, ListAnswer({ ServerOrder(16, 7, L"1", L"22") }, 2));
    EXPECT_EQ(ConditionIds(), std::vector<int> { 15 });
}

TEST_F(ConditionOrdersTest, BadAnswersChangeNothingAndNeverCrash)
{
    LoadTwoOrders();
    const Json::Value held = account->GetConditionOrders(Json::Value(), false, false);
    const std::size_t before = Changes();
    const std::wstring deep = std::wstring(1000, L'[') + std::wstring(1000, L']');
    const std::wstring huge = L"{\"msg\": \"" + std::wstring(1 << 20, L'x') + L"\"}";
    for (const int kind : { 24, 18, 19, 36, 16, 17, -1, 99 })
        for (const std::wstring& content :
             { std::wstring(L"not json"), std::wstring(LR"({"code": "0", "order": {"id": 15, "bindId": 7)"), deep, huge,
               std::wstring(L"[]"), std::wstring(L"\"text\""), std::wstring(L"") })
            account->Answer(kind, content);
    EXPECT_EQ(account->GetConditionOrders(Json::Value(), false, false), held);
    EXPECT_EQ(Changes(), before);
}

TEST_F(ConditionOrdersTest, StrangeServerRecordsStillMakeReadableRecords)
{
    Json::Value notJson = ServerOrder(1, 7, L"1", L"22");
    notJson[L"conditionValue"] = L"{broken";
    Json::Value array = ServerOrder(2, 7, L"2", L"22");
    array[L"conditionValue"] = L"[1, 2]";
    Json::Value number = ServerOrder(3, 7, L"1", L"22");
    number[L"conditionValue"] = 12;
    Json::Value hugeTime = ServerOrder(4, 7, L"1", L"22");
    hugeTime[L"createTime"] = Json::Value(Json::Int64(INT64_MAX));
    hugeTime[L"updateTime"] = Json::Value(Json::Int64(-86400000));
    Json::Value textId = ServerOrder(5, 7, L"1", L"22");
    textId[L"id"] = L"5";
    account->Answer(23, ListAnswer({ notJson, array, number, hugeTime, textId }, 5));
    const Json::Value orders = account->GetConditionOrders(Json::Value(), false, false);
    ASSERT_EQ(orders.size(), 5u);
    for (const Json::Value& order : orders) {
        EXPECT_TRUE(order.isObject());
        EXPECT_EQ(order[L"Status"], Json::Value(L"22"));
    }
    EXPECT_EQ(orders[4u][L"ConditionID"], Json::Value(-1));
    // A time the calendar cannot hold is the empty text or a date, never a crash; a time before
    // 1970 is a date.
    EXPECT_EQ(orders[3u][L"UpdateTime"].asString().size(), 19u);
}

TEST_F(ConditionOrdersTest, PushesChangeTheStatusOfTheAccountsOrders)
{
    LoadTwoOrders();
    stage.cloud->Reset();
    const std::size_t before = Changes();
    account->Push(L"6", L"24,16,a,b,c,d,e,f,g,7,2");
    EXPECT_EQ(account->GetConditionOrders(Json(LR"({"ConditionID": 16})"), false, false)[0u][L"Status"], Json::Value(L"24"));
    EXPECT_EQ(account->GetConditionOrders(Json(LR"({"id": 16})"), false, true)[0u][L"status"], Json::Value(L"24"));
    EXPECT_EQ(stage.centre->Posts(StopLossProfitMsg), std::vector<Json::Value> { Json(LR"({"StopLossProfitType": "2"})") });
    EXPECT_EQ(Changes(), before + 1);
    // The poll went out; a "24" re-reads nothing.
    EXPECT_EQ(Suffixes(), (std::vector<std::string> { "?type=2&conditionID=16" }));

    // Without item 11 the type is "1"; a "24" of type 4 says nothing of a stop.
    account->Push(L"6", L"24,15,a,b,c,d,e,f,g,7");
    account->Push(L"4", L"24,15,a,b,c,d,e,f,g,7");
    EXPECT_EQ(stage.centre->Posts(StopLossProfitMsg).back(), Json(LR"({"StopLossProfitType": "1"})"));
    EXPECT_EQ(stage.centre->Posts(StopLossProfitMsg).size(), 2u);

    // An order the account does not hold is re-read; a "26" moves a held one to the deleted.
    account->Push(L"4", L"25,33,a,b,c,d,e,f,g,7");
    EXPECT_EQ(Suffixes().back(), "33?type=1");
    account->Push(L"6", L"26,16,7");
    EXPECT_EQ(ConditionIds(true), std::vector<int> { 16 });
    EXPECT_TRUE(account->MovingStops().empty());
    account->Push(L"4", L"22,15,x,y,7");
    EXPECT_EQ(Suffixes().back(), "15?type=1");
    account->Push(L"4", L"27,15,x,7");
    EXPECT_EQ(account->GetConditionOrders(Json(LR"({"ConditionID": 15})"), false, false)[0u][L"Status"], Json::Value(L"27"));
}

TEST_F(ConditionOrdersTest, PushesOfOtherBindingsKindsOrShapesAreIgnored)
{
    LoadTwoOrders();
    stage.cloud->Reset();
    stage.cloud->SetBinding(L"", L"7");  // the second table holds the binding
    const Json::Value held = account->GetConditionOrders(Json::Value(), false, false);
    const std::size_t before = Changes();
    struct Row {
        const wchar_t* type;
        const wchar_t* par;
    };
    for (const Row& row : { Row { L"6", L"24,15,,x" }, Row { L"6", L"24,15,a,b,c,d,e,f,g,8,2" }, Row { L"5", L"23,15,7" },
                            Row { L"x6", L"23,15,7" }, Row { L"", L"23,15,7" }, Row { L"4", L"28,15,7" },
                            Row { L"4", L"23" }, Row { L"4", L",,,," }, Row { L"4", L"\"\"\"" }, Row { L"4", L"'23,15,7'" },
                            Row { L"4", L"" } })
        account->Push(row.type, row.par);
    EXPECT_TRUE(stage.cloud->Requests().empty());
    EXPECT_EQ(Changes(), before);
    EXPECT_TRUE(stage.centre->Posts(StopLossProfitMsg).empty());
    EXPECT_EQ(account->GetConditionOrders(Json::Value(), false, false), held);
    // The second table's binding is the account's: a push of it counts.
    account->Push(L"4", L"23,15,7");
    EXPECT_EQ(Changes(), before + 1);
    // Not logged in to the cloud: ignored.
    stage.cloud->SetLoggedIn(false);
    account->Push(L"4", L"29,15,x,7");
    EXPECT_EQ(Changes(), before + 1);
}

TEST_F(ConditionOrdersTest, ACloudLogoutEmptiesEverythingAndABindingOfTheAccountRefreshes)
{
    LoadTwoOrders();
    account->Answer(18, StatusAnswer(L"7", L"15", L"26"));
    stage.cloud->Reset();
    const std::size_t before = Changes();
    account->OnVekoNotify(Veko::Interface::CloudLoggedOutMsg, Json::Value(), Json::Value());
    EXPECT_EQ(account->GetConditionOrders(Json::Value(), false, false), Json(L"[]"));
    EXPECT_EQ(account->GetConditionOrders(Json::Value(), true, false), Json(L"[]"));
    EXPECT_TRUE(account->GetConditionOrders(Json::Value(), false, true).isNull());
    EXPECT_TRUE(account->MovingStops().empty());
    EXPECT_EQ(Changes(), before + 1);

    account->OnVekoNotify(CloudAccountBoundMsg, Json(LR"({"bindID": "8"})"), Json::Value());
    EXPECT_TRUE(stage.cloud->Requests().empty());
    account->OnVekoNotify(CloudAccountBoundMsg, Json(LR"({"bindID": "7"})"), Json::Value());
    EXPECT_EQ(Suffixes(), (std::vector<std::string> { "?start=1&size=20&type=1&bindId=7", "?start=1&size=20&type=2&bindId=7" }));
}

// With no cloud service in the process, nothing is sent and a push stops before the tables.
TEST(ConditionOrdersWithoutCloudTest, EveryRequestTakesTheQuietPath)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            accounttest::OnlineStage stage;
            Handle<CloudAccount> account { new CloudAccount };
            account->AddAccountID(NewEAccountID());
            bool quiet = account->AddHttpRequest(L"QueryTempInfo", Json::Value(), L"", Json::Value(), 0).empty();
            quiet = quiet && !account->RefreshConditionOrders();
            quiet = quiet && account->QueryConditionOrders(L"1", -1, 1, 0).empty();
            account->SetMovingStops({ 4 });
            account->Push(L"4", L"23,4,7");
            account->Answer(24, OrderAnswer(ServerOrder(4, 7, L"2", L"22")));
            quiet = quiet && account->PendingCloudRequests() == 0;
            quiet = quiet && account->MovingStops() == std::set<std::int32_t> { 4 };
            quiet = quiet && stage.centre->Sequence().empty();
            quiet = quiet && account->GetConditionOrders(Json::Value(), false, false) == Json(L"[]");
            std::_Exit(quiet ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace conditionorders_test
