// The condition-order table without a transport: its answers, its users, and the price alarms
// it indexes by contract and fires on a reading.
#include <gtest/gtest.h>

#include <string>

#include "cloud/condition_book.h"
#include "cloud_client.h"
#include "push/json_text.h"

namespace sim::cloud::testing {
namespace {

// The clock's starting value. With a fixed time the tests can compare create and update times
// exactly.
constexpr std::int64_t kNow = 1790000000000;

// Runs the table with its clock and contract lookup replaced by the test's own, so nothing waits
// and nothing listens. `now` is declared before `book` because the book keeps a function that
// reads it.
class ConditionBookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reads the member at each call, so a test moves time simply by adding to `now`.
        book.SetClock([this] { return now; });
        // The number beside a contract is its price units per 1.0: with 100, a price of 600.26 is
        // 60026. An unknown contract gives nullopt; an alarm on it is stored but never watched.
        book.SetContracts([](const std::string& vk, const std::string&) -> std::optional<AlarmContract> {
            if (vk == "rb2705" || vk == "rb2710")
                return AlarmContract { vk, 1 };
            if (vk == "au2706")
                return AlarmContract { vk, 100 };
            return std::nullopt;
        });
    }
    // Stands in for a request that has already passed the token check: the user comes as a plain
    // argument, "u1" unless a test needs a second one.
    ConditionReply Call(const std::string& method, const std::string& path, const std::string& body = {},
                        const TextPairs& query = {}, const std::string& user = "u1")
    {
        return book.Handle(user, method, path, query, body);
    }
    // Checks that the add was accepted before reading the id. If the id is missing, it falls back
    // to 0, which is no valid id, instead of failing inside stoi.
    std::int32_t Add(const std::string& value, const std::string& user = "u1")
    {
        const ConditionReply reply = Call("POST", "//condition//detail", AlarmAddBody(value), {}, user);
        EXPECT_EQ(TextMember(reply.body, L"code"), "0") << Utf8JsonText(reply.body);
        return std::stoi(TextMember(reply.body, L"conditionID").value_or("0"));
    }
    // The codes seen in these tests are 22 for running, 23 for stopped and 24 for fired. 26 stands
    // for deleted and appears only in answers, since the order is gone by then.
    std::string StatusOf(std::int32_t id) { return ToUtf8(book.Order(id)[L"status"].asString()); }

    std::int64_t now { kNow };
    ConditionBook book;
};

TEST_F(ConditionBookTest, AnAddKeepsItsTextAndAnswersTheNewId)
{
    // The value is written "3600.0" on purpose: the text must come back as it was sent, not as a
    // number printed again.
    const std::string value = AlarmValue(AlarmLimit("PriceUpLimit", "3600.0"));
    const ConditionReply added = Call("POST", "//condition//detail", AlarmAddBody(value));
    EXPECT_EQ(added.status, 200);
    EXPECT_EQ(TextMember(added.body, L"code"), "0");
    EXPECT_EQ(TextMember(added.body, L"msg"), "条件单已添加");
    EXPECT_EQ(TextMember(added.body, L"conditionID"), "1");
    const Json::Value entry = book.Order(1);
    EXPECT_EQ(entry[L"id"].asInt(), 1);
    EXPECT_EQ(ToUtf8(entry[L"conditionValue"].asString()), value);
    EXPECT_EQ(entry[L"status"].asString(), L"22");
    EXPECT_EQ(entry[L"source"].asString(), L"PC");
    EXPECT_EQ(entry[L"type"].asString(), L"3");
    EXPECT_EQ(entry[L"subType"].asString(), L"a");
    // No binding was given, so the order counts as unbound, which is stored as -1.
    EXPECT_EQ(entry[L"bindId"].asInt64(), -1);
    EXPECT_EQ(entry[L"createTime"].asInt64(), kNow);
    EXPECT_EQ(entry[L"updateTime"].asInt64(), kNow);
    EXPECT_EQ(entry[L"cFlag"].asString(), L"0");
    EXPECT_EQ(entry[L"note"].asString(), L"");

    // An object is kept as its compact text.
    const ConditionReply object =
        Call("POST", "//condition//detail", R"({"type": "3", "conditionValue": {"a": [1, 2], "b": "x"}})");
    // Compared as text: the spaces of the request are gone, and the object is stored as a string
    // like any other condition.
    EXPECT_EQ(book.Order(2)[L"conditionValue"].asString(), LR"({"a":[1,2],"b":"x"})");
}

TEST_F(ConditionBookTest, AModifyReplacesOnlyTheConditionsAndNeverAdds)
{
    const std::int32_t id = Add(AlarmValue(AlarmLimit("PriceUpLimit", "3600")));
    // Moves the clock so that the two times can be told apart: the modify must change updateTime
    // and leave createTime at the start.
    now += 5000;
    const std::string changed = AlarmValue(AlarmLimit("PriceUpLimit", "3700"));
    const ConditionReply modified =
        Call("PUT", "//condition//detail//" + std::to_string(id), AlarmAddBody(changed));
    EXPECT_EQ(TextMember(modified.body, L"code"), "0");
    EXPECT_EQ(TextMember(modified.body, L"msg"), "条件单已修改");
    EXPECT_EQ(ToUtf8(book.Order(id)[L"conditionValue"].asString()), changed);
    EXPECT_EQ(book.Order(id)[L"createTime"].asInt64(), kNow);
    EXPECT_EQ(book.Order(id)[L"updateTime"].asInt64(), kNow + 5000);

    // A PUT changes existing orders only. The unknown id is refused with a message, and the table
    // still holds one order.
    const ConditionReply unknown = Call("PUT", "//condition//detail//77", AlarmAddBody(changed));
    EXPECT_EQ(TextMember(unknown.body, L"code"), "1");
    EXPECT_FALSE(TextMember(unknown.body, L"msg").value_or("").empty());
    EXPECT_TRUE(book.Order(77).isNull());
    EXPECT_EQ(book.Dump().size(), 1u);
}

TEST_F(ConditionBookTest, CommandsMoveTheStatusAndADeleteRemoves)
{
    const std::int32_t id = Add(AlarmValue(AlarmLimit("PriceUpLimit", "3600")));
    const std::string path = "//condition//status//" + std::to_string(id);
    // The answer repeats the id and gives the new status, and the table is checked besides, so an
    // answer without an effect would be noticed.
    const ConditionReply stopped = Call("PUT", path, R"({"command": "stop", "type": "3"})");
    EXPECT_EQ(TextMember(stopped.body, L"code"), "0");
    EXPECT_EQ(TextMember(stopped.body, L"conditionID"), std::to_string(id));
    EXPECT_EQ(TextMember(stopped.body, L"status"), "23");
    EXPECT_EQ(StatusOf(id), "23");
    EXPECT_EQ(TextMember(Call("PUT", path, R"({"command": "start", "type": "3"})").body, L"status"), "22");
    EXPECT_EQ(StatusOf(id), "22");
    // No id: refused.
    EXPECT_EQ(TextMember(Call("PUT", "//condition//status", R"({"command": "stop", "type": "3"})").body, L"code"), "1");
    // An unknown command, and a type that differs from the order's own, are refused. The delete
    // that follows finds the order still there.
    EXPECT_EQ(TextMember(Call("PUT", path, R"({"command": "pause", "type": "3"})").body, L"code"), "1");
    EXPECT_EQ(TextMember(Call("PUT", path, R"({"command": "stop", "type": "1"})").body, L"code"), "1");
    // The answer says 26, but no order with that status is kept: the next lookup is null, and a
    // later start is refused as unknown.
    EXPECT_EQ(TextMember(Call("PUT", path, R"({"command": "delete", "type": "3"})").body, L"status"), "26");
    EXPECT_TRUE(book.Order(id).isNull());
    EXPECT_EQ(TextMember(Call("PUT", path, R"({"command": "start", "type": "3"})").body, L"code"), "1");
}

TEST_F(ConditionBookTest, ListsPageByTwentyFromOneAndFilterOnTypeAndBinding)
{
    for (int i = 0; i < 45; ++i)
        Add(AlarmValue(AlarmLimit("PriceUpLimit", "9000")));
    // One order of another type and binding, which must not show in the lists or totals of the 45
    // alarms.
    Call("POST", "//condition//detail", R"({"bindId": 7, "type": "1", "conditionValue": {}})");
    auto page = [&](const std::string& start) {
        return Call("GET", "//condition//list", {}, { { "start", start }, { "size", "20" }, { "type", "3" }, { "bindid", "-1" } })
            .body[L"result"];
    };
    // Page p begins with order (p - 1) * 20 + 1, so page 2 starts at id 21 and page 3 holds the
    // last 5. 0 and negative numbers read as page 1, and a page past the end is empty, not an
    // error.
    EXPECT_EQ(page("0")[L"list"].size(), 20u);
    EXPECT_EQ(page("0")[L"list"][0u][L"id"].asInt(), 1);
    EXPECT_EQ(page("1")[L"list"], page("0")[L"list"]);
    EXPECT_EQ(page("2")[L"list"][0u][L"id"].asInt(), 21);
    EXPECT_EQ(page("3")[L"list"].size(), 5u);
    EXPECT_EQ(page("3")[L"total"].asInt(), 45);
    EXPECT_EQ(page("4")[L"list"].size(), 0u);
    EXPECT_EQ(page("-1")[L"list"], page("1")[L"list"]);
    // This page number doesn't fit into 32 bits. It has to give an empty page and must not wrap
    // round to an existing one.
    EXPECT_EQ(page("1000000000000")[L"list"].size(), 0u);
    // Text that is no number is refused, unlike a number out of range.
    EXPECT_EQ(TextMember(Call("GET", "//condition//list", {}, { { "start", "x" } }).body, L"code"), "1");
    // The bound order lists under its binding and type only; "" reads as unbound.
    const Json::Value bound =
        Call("GET", "//condition//list//", {}, { { "start", "1" }, { "type", "1" }, { "bindId", "7" } }).body;
    EXPECT_EQ(bound[L"result"][L"total"].asInt(), 1);
    EXPECT_EQ(bound[L"result"][L"list"][0u][L"bindId"].asInt64(), 7);
    EXPECT_EQ(Call("GET", "//condition//list", {}, { { "type", "3" }, { "bindid", "" } }).body[L"result"][L"total"].asInt(),
              45);
    EXPECT_EQ(Call("GET", "//condition//list", {}, { { "type", "3" }, { "bindid", "7" } }).body[L"result"][L"total"].asInt(),
              0);
    // Size is not read: pages stay 20.
    EXPECT_EQ(Call("GET", "//condition//list", {}, { { "size", "0" }, { "type", "3" } }).body[L"result"][L"list"].size(),
              20u);
}

TEST_F(ConditionBookTest, EveryUserSeesAndChangesOnlyItsOwnOrders)
{
    const std::int32_t mine = Add(AlarmValue(AlarmLimit("PriceUpLimit", "3600")), "u1");
    const std::int32_t theirs = Add(AlarmValue(AlarmLimit("PriceUpLimit", "3600")), "u2");
    // The ids come from one series for all users, so an id alone names an order, and the owner has
    // to be checked on each access.
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(Call("GET", "//condition//list", {}, { { "type", "3" } }, "u1").body[L"result"][L"total"].asInt(), 1);
    // Reading, deleting, modifying and saving under another user's id all get "1", the same code
    // as for an id that doesn't exist. The last two lines show that the order kept its owner and
    // its status.
    EXPECT_EQ(TextMember(Call("GET", "//condition//detail//" + std::to_string(theirs), {}, {}, "u1").body, L"code"), "1");
    EXPECT_EQ(TextMember(Call("PUT", "//condition//status//" + std::to_string(theirs), R"({"command": "delete"})", {}, "u1")
                             .body,
                         L"code"),
              "1");
    EXPECT_EQ(TextMember(Call("PUT", "//condition//detail//" + std::to_string(theirs), AlarmAddBody("{}"), {}, "u1").body,
                         L"code"),
              "1");
    EXPECT_EQ(TextMember(Call("POST", "//condition//detail", "{\"id\": " + std::to_string(theirs) + "}", {}, "u1").body,
                         L"code"),
              "1");
    EXPECT_EQ(*book.OwnerOf(theirs), "u2");
    EXPECT_EQ(StatusOf(theirs), "22");
}

TEST_F(ConditionBookTest, TheDeleteOfAllTakesTheTypeAndLeavesTheRest)
{
    Add(AlarmValue(AlarmLimit("PriceUpLimit", "3600")));
    Add(AlarmValue(AlarmLimit("PriceUpLimit", "3600")));
    Call("POST", "//condition//detail", R"({"bindId": 7, "type": "1", "conditionValue": {}})");
    Call("POST", "//condition//detail", R"({"bindId": 7, "type": "2", "conditionValue": {}})");
    Add(AlarmValue(AlarmLimit("PriceUpLimit", "3600")), "u2");
    // An empty status doesn't narrow the delete. It removes the two alarms of this user and leaves
    // three orders: type 1, type 2, and the other user's alarm of the same type.
    const ConditionReply deleted = Call("DELETE", "//condition//detail", {}, { { "type", "3" }, { "status", "" } });
    EXPECT_EQ(TextMember(deleted.body, L"code"), "0");
    const Json::Value dump = book.Dump();
    ASSERT_EQ(dump.size(), 3u);
    EXPECT_EQ(dump[0u][L"type"].asString(), L"1");
    EXPECT_EQ(dump[1u][L"type"].asString(), L"2");
    EXPECT_EQ(dump[2u][L"user"].asString(), L"u2");
    // Without a type the delete is refused and doesn't count as "all types".
    EXPECT_EQ(TextMember(Call("DELETE", "//condition//detail").body, L"code"), "1");
}

TEST_F(ConditionBookTest, EachLimitFiresAtItsThresholdWithItsReason)
{
    // One order for each kind of limit, so that every reason can be checked by itself. The last
    // one is switched off, though any price in this test would reach its limit of 1.
    const std::int32_t up = Add(AlarmValue(AlarmLimit("PriceUpLimit", "3500")));
    const std::int32_t down = Add(AlarmValue(AlarmLimit("PriceDownLimit", "3400")));
    const std::int32_t hand = Add(AlarmValue(AlarmLimit("CurVolUpLimit", "50")));
    const std::int32_t volume = Add(AlarmValue(AlarmLimit("VolumeUpLimit", "100000")));
    const std::int32_t interest = Add(AlarmValue(AlarmLimit("AmountUpLimit", "200000")));
    const std::int32_t off = Add(AlarmValue(AlarmLimit("PriceUpLimit", "1", false)));
    // A reading holds the last price, the current hand, the volume and the open interest, in that
    // order. 3450 lies between the limits 3400 and 3500, so nothing fires.
    EXPECT_TRUE(book.Check("rb2705", { 3450, 10, 1000, 1000 }).empty());
    now += 1000;
    // 3520 is past the upper limit of 3500. The reason gives the price that was read and the
    // limit, and the order's note keeps the same text inside a small JSON object.
    auto fired = book.Check("rb2705", { 3520, 10, 1000, 1000 });
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].id, up);
    EXPECT_EQ(fired[0].user, "u1");
    EXPECT_EQ(fired[0].reason, "最新价3520达到价格上限3500");
    EXPECT_EQ(StatusOf(up), "24");
    EXPECT_EQ(book.Order(up)[L"note"].asString(), LR"({"text":"最新价3520达到价格上限3500"})");
    EXPECT_EQ(book.Order(up)[L"updateTime"].asInt64(), kNow + 1000);
    // A fired order fires once.
    EXPECT_TRUE(book.Check("rb2705", { 3520, 10, 1000, 1000 }).empty());
    // Each value equals its limit exactly, so this checks that reaching the limit is enough, in
    // both directions.
    fired = book.Check("rb2705", { 3400, 50, 100000, 200000 });
    ASSERT_EQ(fired.size(), 4u);
    EXPECT_EQ(fired[0].reason, "最新价3400达到价格下限3400");
    EXPECT_EQ(fired[1].reason, "现手50达到现手上限50");
    EXPECT_EQ(fired[2].reason, "成交量100000达到成交量上限100000");
    EXPECT_EQ(fired[3].reason, "持仓量200000达到持仓上限200000");
    for (const std::int32_t id : { down, hand, volume, interest })
        EXPECT_EQ(StatusOf(id), "24") << id;
    EXPECT_EQ(StatusOf(off), "22");
    // Four more orders have fired and the disabled one was never indexed, so the contract has no
    // alarm left to watch.
    EXPECT_TRUE(book.WatchedContracts().empty());
}

TEST_F(ConditionBookTest, OnlyTheReachedThresholdsFireAndAnAlarmFiresOnce)
{
    // One order with two limits: either can fire it, but the order fires only once.
    const std::int32_t both = Add(AlarmValue(
        "{\"VolumeUpLimit\":{\"Enabled\":true,\"Value\":10},\"PriceUpLimit\":{\"Enabled\":true,\"Value\":3500}}"));
    const std::int32_t low = Add(AlarmValue(AlarmLimit("PriceDownLimit", "3300")));
    const std::int32_t high = Add(AlarmValue(AlarmLimit("PriceDownLimit", "3450")));
    const std::int32_t middle = Add(AlarmValue(AlarmLimit("PriceDownLimit", "3400")));
    // Of the lower limits, 3450 and 3400 are reached at 3400 and 3300 is not. The order with two
    // limits stays quiet too, since 3400 is under 3500 and the volume of 5 is under 10.
    auto fired = book.Check("rb2705", { 3400, 1, 5, 1 });
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].id, high);
    EXPECT_EQ(fired[1].id, middle);
    EXPECT_EQ(StatusOf(low), "22");
    // Both limits of the order are reached now, 3600 against 3500 and 50 against 10, yet there is
    // one result. The reason names the price, although the volume stands first in the text.
    fired = book.Check("rb2705", { 3600, 1, 50, 1 });
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].id, both);
    EXPECT_EQ(fired[0].reason, "最新价3600达到价格上限3500");
    // The alarm at 3300 is still running, so the contract stays watched.
    EXPECT_EQ(book.WatchedContracts(), std::vector<std::string> { "rb2705" });
}

TEST_F(ConditionBookTest, PricesCompareInTheContractsUnitsAndShowItsDecimals)
{
    // The limit of 600.26 becomes 60026 units of this contract, so 60024 doesn't reach it and
    // 60026 does. The reason turns both numbers back with two decimals, so a conversion that is
    // one unit off would show in the text.
    const std::int32_t id = Add(AlarmValue(AlarmLimit("PriceUpLimit", "600.26"), "au2706"));
    EXPECT_TRUE(book.Check("au2706", { 60024, 1, 1, 1 }).empty());
    const auto fired = book.Check("au2706", { 60026, 1, 1, 1 });
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].reason, "最新价600.26达到价格上限600.26");
    EXPECT_EQ(StatusOf(id), "24");
}

TEST_F(ConditionBookTest, OnlyRunningAlarmsOfTheTickedContractAreLookedAt)
{
    // Three orders that a price of 9999 would reach must stay silent: one is stopped, one is on
    // another contract, and one has type 1 and is no alarm.
    const std::int32_t stopped = Add(AlarmValue(AlarmLimit("PriceUpLimit", "3500")));
    Call("PUT", "//condition//status//" + std::to_string(stopped), R"({"command": "stop"})");
    const std::int32_t other = Add(AlarmValue(AlarmLimit("PriceUpLimit", "3500"), "rb2710"));
    Call("POST", "//condition//detail", R"({"type": "1", "conditionValue": )" + AlarmValue(AlarmLimit("PriceUpLimit", "1")) + "}");
    EXPECT_TRUE(book.Check("rb2705", { 9999, 1, 1, 1 }).empty());
    EXPECT_EQ(StatusOf(stopped), "23");
    // Stopping took the order's contract out of the index, so only rb2710 is left.
    EXPECT_EQ(book.WatchedContracts(), std::vector<std::string> { "rb2710" });
    // Started again, it fires on the next tick at its threshold.
    Call("PUT", "//condition//status//" + std::to_string(stopped), R"({"command": "start"})");
    // Starting puts the order back with its old limit. The check at 9999 while it was stopped left
    // no trace.
    EXPECT_EQ(book.Check("rb2705", { 3500, 1, 1, 1 }).size(), 1u);
    EXPECT_EQ(StatusOf(other), "22");
    // An order that fires by hand leaves the index as well.
    ASSERT_TRUE(book.Fire(other, "手动"));
    EXPECT_EQ(StatusOf(other), "24");
    EXPECT_TRUE(book.Check("rb2710", { 9999, 1, 1, 1 }).empty());
    // An id that isn't in the table is answered with false.
    EXPECT_FALSE(book.Fire(999, "x"));
}

TEST_F(ConditionBookTest, OrdersItCannotReadAreKeptAndNeverEvaluated)
{
    // Each text lacks something an alarm needs: valid JSON, a condition, the expected nesting, a
    // numeric value, a value that fits the price units, an enabled limit, a boolean Enabled, a
    // known contract, or any contract at all.
    const std::string unreadable[] = {
        "not json at all",
        AlarmValue(""),
        "{\"Stock\":{\"VKCode\":\"rb2705\"},\"ConditionList\":{\"PriceUpLimit\":{\"Enabled\":true,\"Value\":1}}}",
        AlarmValue(AlarmLimit("PriceUpLimit", "\"3500\"")),
        AlarmValue(AlarmLimit("PriceUpLimit", "1e300")),
        AlarmValue(AlarmLimit("PriceUpLimit", "1", false)),
        AlarmValue("{\"PriceUpLimit\":{\"Enabled\":\"yes\",\"Value\":1}}"),
        AlarmValue(AlarmLimit("PriceUpLimit", "1"), "zz9999"),
        "{\"ConditionList\":[" + AlarmLimit("PriceUpLimit", "1") + "]}",
        "[]",
    };
    // Add expects code "0", so this loop also shows that such orders are accepted and not refused.
    for (const std::string& value : unreadable)
        Add(value);
    EXPECT_EQ(book.Dump().size(), std::size(unreadable));
    EXPECT_TRUE(book.WatchedContracts().empty());
    // Every number in the reading is a million, far past the limit of 1 used above, so an alarm
    // that had slipped into the index would fire here.
    EXPECT_TRUE(book.Check("rb2705", { 1000000, 1000000, 1000000, 1000000 }).empty());
    for (const Json::Value& order : book.Dump())
        EXPECT_EQ(order[L"status"].asString(), L"22");
    EXPECT_EQ(ToUtf8(book.Order(1)[L"conditionValue"].asString()), "not json at all");
}

TEST_F(ConditionBookTest, BadRequestsAreRefusedWithAReason)
{
    // A body must be a JSON object: broken text, an array and nothing at all are refused alike.
    // The note tells the log why, apart from the answer to the client.
    for (const std::string& body : { std::string("not json"), std::string("[1]"), std::string() }) {
        const ConditionReply reply = Call("POST", "//condition//detail", body);
        EXPECT_EQ(TextMember(reply.body, L"code"), "1") << body;
        EXPECT_FALSE(reply.note.empty()) << body;
        EXPECT_EQ(TextMember(Call("PUT", "//condition//status//1", body).body, L"code"), "1") << body;
    }
    // Valid ids run from 1 to 2147483647. The cases are zero, a negative number, one above the
    // largest, a number too long for 64 bits, plain text, and digits with a letter behind them,
    // which must not be read as 1. The same rule holds for an id in the path and one in the body.
    for (const std::string id : { "0", "-3", "2147483648", "99999999999999999999", "x", "1x" }) {
        EXPECT_EQ(TextMember(Call("GET", "//condition//detail//" + id).body, L"code"), "1") << id;
        EXPECT_EQ(TextMember(Call("PUT", "//condition//status//" + id, R"({"command": "stop"})").body, L"code"), "1") << id;
        EXPECT_EQ(TextMember(Call("POST", "//condition//detail", "{\"id\": \"" + id + "\"}").body, L"code"), "1") << id;
    }
    // Unknown paths get the HTTP status 404, while a bad request on a known path gets 200 with an
    // error code in its body.
    for (const std::string path : { "//condition", "//condition//nothing", "//condition//detail//1//2", "//other//list",
                                     "//condition//list//5" }) {
        const ConditionReply reply = Call("GET", path);
        EXPECT_EQ(reply.status, 404) << path;
        EXPECT_NE(reply.note.find("404"), std::string::npos) << path;
    }
    // The path exists, but not for these methods with an id: an add names no id in its path, and a
    // delete of one order goes through its status.
    EXPECT_EQ(Call("POST", "//condition//detail//1", AlarmAddBody("{}")).status, 404);
    EXPECT_EQ(Call("DELETE", "//condition//detail//1").status, 404);
    EXPECT_TRUE(book.Dump().empty());
    // The largest id is taken once and the next add still finds one.
    EXPECT_EQ(TextMember(Call("POST", "//condition//detail", R"({"id": 2147483647, "type": "3"})").body, L"code"), "0");
    // Counting on from the largest id would overflow, so the search for a free one starts again at
    // 1, which is free because the table was empty before.
    EXPECT_EQ(Add("{}"), 1);
}

TEST_F(ConditionBookTest, PageFullAnswersTwentyEveryTimeWithoutATotal)
{
    // Three orders could never fill a page, so the twenty entries below can only come from the
    // switch.
    for (int i = 0; i < 3; ++i)
        Add("{}");
    book.SetPageFull(true);
    // Even page 50 is full and there is no total, so a client gets no sign of the end from the
    // answers.
    for (const char* start : { "1", "2", "50" }) {
        const Json::Value result = Call("GET", "//condition//list", {}, { { "start", start }, { "type", "3" } }).body[L"result"];
        EXPECT_EQ(result[L"list"].size(), 20u);
        EXPECT_FALSE(result.isMember(L"total"));
    }
    book.SetPageFull(false);
    EXPECT_EQ(Call("GET", "//condition//list", {}, { { "type", "3" } }).body[L"result"][L"total"].asInt(), 3);
}

TEST_F(ConditionBookTest, TheUndoneListHoldsTheRunningOrders)
{
    const std::int32_t running = Add("{}");
    const std::int32_t stopped = Add("{}");
    // A stopped order is not done, yet it is left out: the list asks for status 22 only and needs
    // no type.
    Call("PUT", "//condition//status//" + std::to_string(stopped), R"({"command": "stop"})");
    const Json::Value list = Call("GET", "//condition//undonelist").body[L"result"][L"list"];
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0u][L"id"].asInt(), running);
}

// The account tests' forms: the status in the body, an "id" in a save, the stop prices.
TEST_F(ConditionBookTest, TheAccountFormsAnswerAsBefore)
{
    // Puts an order in directly with its id, binding, type and status. Its create time below is a
    // fixed value and not the fixture's clock.
    book.AddOrder(15, 7, L"1", L"22", Json::Value(Json::objectValue));
    const std::string url = "http://127.0.0.1:1/api//PC//VKCLOUD";
    // This entry takes a whole URL and the query as separate text, and returns the answer as text.
    // The part of the path up to the broker is not the table's concern.
    const std::string list = book.Answer(ConditionBook::Get, url + "//condition//list//", "start=1&size=20&type=1&bindId=7", {});
    Json::Value answer;
    ASSERT_TRUE(ParseUtf8Json(list, answer));
    EXPECT_EQ(answer[L"result"][L"total"].asInt(), 1);
    EXPECT_EQ(answer[L"result"][L"list"][0u][L"createTime"].asInt64(), 1735689600000);
    // Here the id stands in the body and the new status is given as a number in place of a
    // command. The id may be text, as here, or a number, as in the last request.
    ASSERT_TRUE(ParseUtf8Json(book.Answer(ConditionBook::Put, url + "//condition//status//", {},
                                          R"({"conditionID": "15", "status": "23"})"),
                              answer));
    EXPECT_EQ(TextMember(answer, L"bindID"), "7");
    EXPECT_EQ(TextMember(answer, L"status"), "23");
    ASSERT_TRUE(ParseUtf8Json(
        book.Answer(ConditionBook::Put, url + "//condition//detail//", {}, R"({"id": 15, "bindId": 7, "type": "1", "conditionValue": {"x": 1}})"),
        answer));
    // The order was at 23. Saving it again under its id sets it running, so its status is 22.
    EXPECT_EQ(answer[L"order"][L"status"].asString(), L"22");
    EXPECT_EQ(answer[L"order"][L"conditionValue"].asString(), LR"({"x":1})");
    book.SetStopPrice(15, 3.5);
    // Two ids are asked for, but only 15 has a stop price, so one entry comes back.
    ASSERT_TRUE(ParseUtf8Json(book.Answer(ConditionBook::Get, url + "//condition//tempinfo//", "type=1&conditionID=15,16", {}),
                              answer));
    ASSERT_EQ(answer[L"tempInfo"].size(), 1u);
    Json::Value cache;
    // The cache member is JSON inside a JSON string and has to be parsed a second time.
    ASSERT_TRUE(ParseUtf8Json(ToUtf8(answer[L"tempInfo"][0u][L"cache"].asString()), cache));
    EXPECT_EQ(cache[L"Id"].asString(), L"15");
    EXPECT_EQ(cache[L"CurrStopLossPrice"].asDouble(), 3.5);
    ASSERT_TRUE(ParseUtf8Json(book.Answer(ConditionBook::Put, url + "//condition//status//", {},
                                          R"({"conditionID": 15, "status": "26"})"),
                              answer));
    // Setting status 26 removes the order, just as the delete command does.
    EXPECT_TRUE(book.Order(15).isNull());
}

}  // namespace
}  // namespace sim::cloud::testing
