// The cloud server's condition orders over HTTPS: the token's user's table, price alarms
// checked on the market's quotes after a market line, their pushes on the message port, the
// control lines and the request log.
#include <gtest/gtest.h>

#include "cloud/cloud_conditions.h"
#include "cloud_client.h"

namespace sim::cloud::testing {
namespace {

// An alarm on rb2705 with one limit, as the terminal adds it.
std::string AlarmBody(const std::string& limit, const std::string& value)
{
    return AlarmAddBody(AlarmValue(AlarmLimit(limit, value)));
}

class CloudConditionsTest : public CloudFixture {
protected:
    void SetUp() override
    {
        CloudFixture::SetUp();
        // A weekday morning: rb2705 trades.
        int day = 20261110;
        if (!model->GetCalendar().IsTradingDay(day))
            day = model->GetCalendar().NextTradingDay(day);
        clock->Set(market::TimeOf(day, 10 * 60));
        const auto contract = model->GetUniverse().FindContract("rb2705");
        ASSERT_TRUE(contract);
        const auto values = model->Day("rb2705", quotes->TradingDay(contract->market, clock->NowMs()));
        ASSERT_TRUE(values);
        lower = values->lowerLimit;
        upper = values->upperLimit;
        login = LogIn();
        ASSERT_EQ(login.flag, "0");
    }
    CloudReply Call(const std::string& method, const std::string& tail, const std::string& body = {})
    {
        return client->Trade(method, tail, login, body);
    }
    std::string Add(const std::string& body)
    {
        const CloudReply reply = Call("POST", "//condition//detail", body);
        EXPECT_EQ(reply.Text(L"code"), "0") << reply.body;
        return reply.Text(L"conditionID");
    }
    // The price as the market line sets it, then the hook the line runs.
    void Price(int units)
    {
        ASSERT_EQ(quotes->FixPrice("rb2705", std::to_string(units)), "");
        server->OnMarket("rb2705");
    }
    Json::Value Conditions() { return Dump()[L"conditions"]; }
    std::string StatusOf(const std::string& id)
    {
        for (const Json::Value& order : Conditions())
            if (std::to_string(order[L"id"].asInt()) == id)
                return ToUtf8(order[L"status"].asString());
        return "gone";
    }

    int lower { 0 }, upper { 0 };
    CloudClient::Login login;
};

TEST_F(CloudConditionsTest, AnAddListsRunningWithItsTextUnchanged)
{
    const std::string body = AlarmBody("PriceUpLimit", "3600.5");
    const CloudReply added = Call("POST", "//condition//detail", body);
    EXPECT_EQ(added.status, 200);
    EXPECT_EQ(added.Text(L"code"), "0");
    EXPECT_EQ(added.Text(L"msg"), "条件单已添加");
    EXPECT_EQ(added.Text(L"conditionID"), "1");
    const CloudReply list = Call("GET", "//condition//list?start=0&size=20&type=3&bindid=-1");
    EXPECT_EQ(list.Text(L"code"), "0");
    const Json::Value result = list.Json()[L"result"];
    ASSERT_EQ(result[L"list"].size(), 1u);
    const Json::Value entry = result[L"list"][0u];
    Json::Value sent;
    ASSERT_TRUE(ParseUtf8Json(body, sent));
    EXPECT_EQ(entry[L"conditionValue"], sent[L"conditionValue"]);
    EXPECT_EQ(entry[L"status"].asString(), L"22");
    EXPECT_EQ(entry[L"id"].asInt(), 1);
    EXPECT_EQ(entry[L"createTime"].asInt64(), server->NowUtcMs());
    EXPECT_EQ(result[L"total"].asInt(), 1);
    const CloudReply one = Call("GET", "//condition//detail//1?type=3");
    EXPECT_EQ(one.Json()[L"order"], entry);
    const Json::Value dumped = Conditions();
    ASSERT_EQ(dumped.size(), 1u);
    EXPECT_EQ(ToUtf8(dumped[0u][L"user"].asString()), login.userId);
    EXPECT_EQ(dumped[0u][L"conditionValue"], sent[L"conditionValue"]);
}

TEST_F(CloudConditionsTest, FortyFiveAddsListInPagesOfTwenty)
{
    for (int i = 0; i < 45; ++i)
        Add(AlarmBody("PriceUpLimit", "99999"));
    auto page = [&](int start) {
        return Call("GET", "//condition//list?start=" + std::to_string(start) + "&size=20&type=3&bindid=-1").Json()[L"result"];
    };
    EXPECT_EQ(page(0)[L"list"].size(), 20u);
    EXPECT_EQ(page(1)[L"list"], page(0)[L"list"]);
    EXPECT_EQ(page(2)[L"list"].size(), 20u);
    EXPECT_EQ(page(2)[L"list"][0u][L"id"].asInt(), 21);
    EXPECT_EQ(page(3)[L"list"].size(), 5u);
    EXPECT_EQ(page(3)[L"total"].asInt(), 45);
}

TEST_F(CloudConditionsTest, APriceAlarmFiresOnTheLineThatReachesItAndIsPushed)
{
    const int at = lower + (upper - lower) / 2;
    Price(at + 10);
    PrivateClient push(server->MsgPort(), login.userId, login.token);
    ASSERT_TRUE(Subscribed(server->Push(), login.userId));
    const std::string id = Add(AlarmBody("PriceDownLimit", std::to_string(at)));
    Price(at + 1);
    EXPECT_EQ(StatusOf(id), "22");
    Price(at);
    EXPECT_EQ(StatusOf(id), "24");
    const std::string reason = "最新价" + std::to_string(at) + "达到价格下限" + std::to_string(at);
    const Json::Value pushed = push.Next(5s);
    EXPECT_EQ(TextMember(pushed, L"msg_type"), "5");
    EXPECT_EQ(TextMember(pushed, L"par"), "24," + id);
    EXPECT_EQ(TextMember(pushed, L"content"), reason);
    EXPECT_FALSE(TextMember(pushed, L"msg_id").value_or("").empty());
    // The client keeps the reason after it fetches the order again.
    const Json::Value order = Call("GET", "//condition//detail//" + id + "?type=3").Json()[L"order"];
    EXPECT_EQ(order[L"status"].asString(), L"24");
    Json::Value note;
    ASSERT_TRUE(ParseUtf8Json(ToUtf8(order[L"note"].asString()), note));
    EXPECT_EQ(ToUtf8(note[L"text"].asString()), reason);
    EXPECT_GE(order[L"updateTime"].asInt64(), order[L"createTime"].asInt64());
    // Fired once only.
    Price(at - 1);
    EXPECT_TRUE(push.Next(300ms).isNull());
}

TEST_F(CloudConditionsTest, StopStartAndDeleteMoveTheStatusAndAStoppedOrderNeverFires)
{
    const int at = lower + (upper - lower) / 2;
    Price(at - 5);
    const std::string id = Add(AlarmBody("PriceUpLimit", std::to_string(at)));
    const CloudReply stopped = Call("PUT", "//condition//status//" + id, R"({"command":"stop","type":"3"})");
    EXPECT_EQ(stopped.Text(L"code"), "0");
    EXPECT_EQ(stopped.Text(L"conditionID"), id);
    EXPECT_EQ(stopped.Text(L"status"), "23");
    Price(at + 5);
    EXPECT_EQ(StatusOf(id), "23");
    EXPECT_EQ(Call("PUT", "//condition//status//" + id, R"({"command":"start","type":"3"})").Text(L"status"), "22");
    Price(at + 6);
    EXPECT_EQ(StatusOf(id), "24");
    const CloudReply deleted = Call("PUT", "//condition//status//" + id, R"({"command":"delete","type":"3"})");
    EXPECT_EQ(deleted.Text(L"status"), "26");
    EXPECT_EQ(StatusOf(id), "gone");
    EXPECT_EQ(Call("PUT", "//condition//status", R"({"command":"start","type":"3"})").Text(L"code"), "1");
}

TEST_F(CloudConditionsTest, TheDeleteOfAllLeavesTheAccountsOrders)
{
    Add(AlarmBody("PriceUpLimit", "99999"));
    Add(AlarmBody("PriceUpLimit", "99999"));
    Add(R"({"bindId": 7, "type": "1", "conditionValue": {"Contract": "rb2705"}})");
    Add(R"({"bindId": 7, "type": "2", "conditionValue": {"Contract": "rb2705"}})");
    const CloudReply all = Call("DELETE", "//condition//detail?type=3&status=");
    EXPECT_EQ(all.Text(L"code"), "0");
    const Json::Value left = Conditions();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0u][L"type"].asString(), L"1");
    EXPECT_EQ(left[1u][L"type"].asString(), L"2");
}

TEST_F(CloudConditionsTest, ControlLinesFirePushAndFillEveryPage)
{
    PrivateClient push(server->MsgPort(), login.userId, login.token);
    ASSERT_TRUE(Subscribed(server->Push(), login.userId));
    const std::string id = Add(AlarmBody("PriceUpLimit", "99999"));
    Say("cloud push 22," + id);
    EXPECT_EQ(TextMember(push.Next(5s), L"par"), "22," + id);
    EXPECT_EQ(StatusOf(id), "22");
    Say("cloud push 26," + id + " 已删除");
    EXPECT_EQ(TextMember(push.Next(5s), L"content"), "已删除");
    Say("cloud fire " + id);
    EXPECT_EQ(StatusOf(id), "24");
    EXPECT_EQ(TextMember(push.Next(5s), L"par"), "24," + id);
    std::string output;
    EXPECT_NE(server->Control("cloud fire 999", output), "");
    EXPECT_NE(server->Control("cloud fire x", output), "");
    EXPECT_NE(server->Control("cloud push 24", output), "");
    EXPECT_NE(server->Control("cloud push 24,999", output), "");
    EXPECT_NE(server->Control("cloud page-full on", output), "");

    Say("cloud page-full");
    for (int start : { 1, 2, 3 }) {
        const Json::Value result =
            Call("GET", "//condition//list?start=" + std::to_string(start) + "&size=20&type=3&bindid=-1").Json()[L"result"];
        EXPECT_EQ(result[L"list"].size(), 20u);
        EXPECT_FALSE(result.isMember(L"total"));
    }
    Say("cloud page-full off");
    EXPECT_EQ(Call("GET", "//condition//list?start=1&size=20&type=3").Json()[L"result"][L"total"].asInt(), 1);

    Say("cloud code 1 失败");
    const CloudReply failed = Call("GET", "//condition//list?start=1&size=20&type=3");
    EXPECT_EQ(failed.Text(L"code"), "1");
    EXPECT_EQ(failed.Text(L"msg"), "失败");
    EXPECT_EQ(Call("GET", "//condition//list?start=1&size=20&type=3").Text(L"code"), "0");
}

TEST_F(CloudConditionsTest, OrdersAreTheTokensUsersAndExpiredTokensGetNothing)
{
    Say("cloud user 13800000002:secret-2");
    const auto other = client->LogIn("13800000002", "secret-2");
    ASSERT_EQ(other.flag, "0");
    const std::string id = Add(AlarmBody("PriceUpLimit", "99999"));
    EXPECT_EQ(client->Trade("GET", "//condition//list?start=1&size=20&type=3", other).Json()[L"result"][L"total"].asInt(), 0);
    EXPECT_EQ(client->Trade("GET", "//condition//detail//" + id + "?type=3", other).Text(L"code"), "1");
    EXPECT_EQ(client->Trade("DELETE", "//condition//detail?type=3&status=", other).Text(L"code"), "0");
    EXPECT_EQ(StatusOf(id), "22");
    Say("cloud expire-tokens");
    EXPECT_EQ(Call("GET", "//condition//list?start=1&size=20&type=3").Text(L"code"), "1000");
    EXPECT_EQ(Call("POST", "//condition//detail", AlarmBody("PriceUpLimit", "1")).Text(L"code"), "1000");
    EXPECT_EQ(Conditions().size(), 1u);
}

TEST_F(CloudConditionsTest, BadInputIsRefusedAndTheServerGoesOn)
{
    EXPECT_EQ(Call("POST", "//condition//detail", "not json").Text(L"code"), "1");
    EXPECT_EQ(Call("PUT", "//condition//status//1", "{").Text(L"code"), "1");
    // A body near the server's limit is kept as it came, never evaluated.
    const std::string big(1000000 - 64, 'x');
    const std::string bigBody = "{\"type\":\"3\",\"conditionValue\":\"" + big + "\"}";
    const std::string id = Add(bigBody);
    EXPECT_EQ(ToUtf8(Conditions()[0u][L"conditionValue"].asString()), big);
    EXPECT_NE(Call("POST", "//condition//detail", "{\"type\":\"3\",\"conditionValue\":\"" + std::string(1100000, 'y') + "\"}")
                  .status,
              200);
    for (const char* list : { "[]", "{}", "\"3500\"" })
        Add(AlarmAddBody(std::string("{\"Stock\":{\"VKCode\":\"rb2705\"},\"ConditionList\":") + list + "}"));
    Add(AlarmBody("PriceUpLimit", "\"1\""));
    Add(AlarmBody("PriceUpLimit", "NaN"));
    server->OnMarket("rb2705");
    server->OnMarket("");
    for (const Json::Value& order : Conditions())
        EXPECT_EQ(order[L"status"].asString(), L"22");
    for (const char* start : { "-1", "1000000000000" })
        EXPECT_EQ(Call("GET", std::string("//condition//list?start=") + start + "&size=20&type=3").Text(L"code"), "0");
    EXPECT_EQ(Call("GET", "//condition//list?start=1&size=0&type=3").Json()[L"result"][L"list"].size(), 6u);
    EXPECT_EQ(Call("GET", "//condition//detail//99999999999999999999?type=3").Text(L"code"), "1");
    EXPECT_EQ(Call("PUT", "//condition//status//4294967297", R"({"command":"stop"})").Text(L"code"), "1");
    const CloudReply unknown = Call("GET", "//condition//elsewhere");
    EXPECT_EQ(unknown.status, 404);
    const CloudReply deep = Call("GET", "//condition//detail//1//2");
    EXPECT_EQ(deep.status, 404);
    bool noted = false;
    for (const LoggedRequest& entry : server->Log()->Snapshot())
        noted = noted || entry.note.find("404") != std::string::npos;
    EXPECT_TRUE(noted);
    EXPECT_EQ(Call("GET", "//condition//detail//" + id + "?type=3").Text(L"code"), "0");
}

TEST_F(CloudConditionsTest, TheRequestLogKeepsTheTokenAsALength)
{
    Add(AlarmBody("PriceUpLimit", "99999"));
    bool seen = false;
    for (const LoggedRequest& entry : server->Log()->Snapshot()) {
        if (entry.path.find("//condition//detail") == std::string::npos)
            continue;
        seen = true;
        for (const auto& [name, value] : entry.headers)
            EXPECT_EQ(value.find(login.token), std::string::npos) << name;
        EXPECT_EQ(entry.text.find(login.token), std::string::npos);
    }
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace sim::cloud::testing
