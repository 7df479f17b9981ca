// The alarm service's lists: merges by number, pushes, status and delete replies, filters, and
// the messages it posts.
#include "AlarmStage.h"

#include "tools/alarms/AlarmRecord.h"

namespace alarmtest {

namespace {

// Each test starts with orders 1 to 3 held in status 22 and with no posts waiting, so the ids it
// reads afterwards come from its own calls.
class AlarmService : public AlarmStage {
protected:
    AlarmService()
    {
        alarmSvc->OnQueryReply(ListAnswer(1, 3));
        keeping->Take();
    }
    // Looks an order up by number in the list of held orders. It gives a null value when the order
    // is missing, which the tests use as proof of removal.
    Json::Value Held(int id)
    {
        for (const Json::Value& record : Orders())
            if (record[L"ConditionID"].asInt() == id) return record;
        return {};
    }
    // Reading empties the queue, so a second call reports only what was posted since the first.
    // The ids keep the order of posting.
    std::vector<std::uint32_t> PostedIds()
    {
        std::vector<std::uint32_t> ids;
        for (const auto& post : keeping->Take()) ids.push_back(post.id);
        return ids;
    }
};

constexpr std::uint32_t Changed = Veko::Interface::MsgConditionOrdersChanged;
constexpr std::uint32_t Triggered = Veko::Interface::MsgAlarmTriggered;

TEST_F(AlarmService, PushesChangeHeldOrdersAsTheirStatusSays)
{
    // In a push, "par" holds the new status and the order's number, divided by a comma: "24,2"
    // sets order 2 to 24. The expected results are the status of order 2, the posts made at once
    // and the detail requests sent.
    struct Case {
        const wchar_t* push;
        const wchar_t* status;  // of order 2 afterwards; null: removed
        std::vector<std::uint32_t> posts;
        std::vector<std::string> asked;
    };
    // Statuses 24 and 25 set the record and fetch the order's details without a post, since the
    // post follows the fetched reply. Statuses 23 and 26 post the change at once and fetch
    // nothing. The kind must be the text "5": the number 5 is ignored like the kinds "4" and "6".
    const Case cases[] = {
        { LR"({"msg_type": "5", "par": "24,2", "content": "最新价3520达到价格上限3500", "msg_id": "9"})", L"24", {},
          { "condition//detail//2?type=3" } },
        { LR"({"msg_type": "5", "par": "25,2", "content": "c"})", L"25", {}, { "condition//detail//2?type=3" } },
        { LR"({"msg_type": "5", "par": "23,2", "content": "c"})", L"23", { Changed }, {} },
        { LR"({"msg_type": "5", "par": "26,2", "content": "c"})", nullptr, { Changed }, {} },
        // Off the service's kind, malformed, or for an order it does not hold (not running).
        { LR"({"msg_type": "4", "par": "24,2"})", L"22", {}, {} },
        { LR"({"msg_type": "6", "par": "24,2"})", L"22", {}, {} },
        { LR"({"msg_type": 5, "par": "24,2"})", L"22", {}, {} },
        { LR"({"msg_type": "5", "par": "24"})", L"22", {}, {} },
        { LR"({"msg_type": "5", "par": ""})", L"22", {}, {} },
        { LR"({"msg_type": "5", "par": "24,abc"})", L"22", {}, {} },
        { LR"({"msg_type": "5", "par": "24,99"})", L"22", {}, {} },
        // A running order the client does not hold is fetched.
        { LR"({"msg_type": "5", "par": "22,99"})", L"22", {}, { "condition//detail//99?type=3" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.push);
        // The cases share one service, so each starts over: the logout is routed, the list is
        // loaded again, and the posts and requests this caused are dropped. Without that, the
        // status or removal of one case would show in the next.
        Route(Veko::Interface::CloudLoggedOutMsg, Json::Value());
        alarmSvc->OnQueryReply(ListAnswer(1, 3));
        keeping->Take();
        TakeRequests();
        alarmSvc->OnPushMessage(Json(c.push));
        // Order 2 is checked even when the push names order 99 or is malformed, to show that such
        // a push leaves the held orders as they were.
        const Json::Value held = Held(2);
        if (c.status) {
            EXPECT_EQ(held[L"Status"], Json::Value(c.status));
        } else {
            EXPECT_TRUE(held.isNull());
            EXPECT_EQ(Orders().size(), 2u);
            EXPECT_TRUE(Orders(true).isNull()) << "a pushed deletion is not a confirmed one";
        }
        EXPECT_EQ(PostedIds(), c.posts);
        std::vector<std::string> asked;
        for (const Request& request : TakeRequests()) asked.push_back(AfterBase(request));
        EXPECT_EQ(asked, c.asked);
    }
}

TEST_F(AlarmService, AFiredPushSetsTheNoteAndItsFetchedOrderReportsTheAlarm)
{
    alarmSvc->OnPushMessage(Json(LR"({"msg_type": "5", "par": "24,2", "content": "最新价3520达到价格上限3500", "msg_id": "9"})"));
    // The note is text that itself holds JSON. Parsing it before comparing keeps the check
    // independent of spacing and escaping.
    EXPECT_EQ(Json(Held(2)[L"Note"].asString()), Json(LR"({"text": "最新价3520达到价格上限3500"})"));
    EXPECT_EQ(cloud->LastPrivateIds(), std::vector<std::wstring> { L"9" });
    // Nothing is posted yet: the alarm is reported once the fetched order has arrived through
    // OnOrderReply.
    EXPECT_TRUE(PostedIds().empty());

    // The reply repeats status 24 but carries a different note, so the test can tell whether the
    // record was replaced or the pushed note was kept.
    Json::Value order = Entry(2, L"24");
    order[L"note"] = L"{\"text\":\"server\"}";
    Json::Value reply(Json::objectValue);
    reply[L"code"] = L"0";
    reply[L"order"] = order;
    alarmSvc->OnOrderReply(reply);
    const auto posts = keeping->Take();
    ASSERT_EQ(posts.size(), 2u);
    // The order of the two posts matters. The change of the list comes first, without a payload,
    // and then the alarm with the complete record, so a receiver of the second can already read
    // the updated list.
    EXPECT_EQ(posts[0].id, Changed);
    EXPECT_TRUE(posts[0].payload.isNull());
    EXPECT_EQ(posts[1].id, Triggered);
    EXPECT_EQ(posts[1].payload, Held(2));
    // The reply replaced the whole record.
    EXPECT_EQ(Held(2)[L"Note"], Json::Value(L"{\"text\":\"server\"}"));
}

TEST_F(AlarmService, PushesDoNothingWhileAlarmsAreOffOrWithoutAManager)
{
    alarmMgr->SetAlarmSwitch(false);
    // Switching off sends stop requests for the running orders and posts a message of its own.
    // Both are dropped so that the empty checks below concern the pushes.
    TakeRequests();
    keeping->Take();
    // With alarms on, the first push would set order 2 to 23 and post a change, and the second
    // would fetch order 99. Here both are ignored, and order 2 stays at 22.
    alarmSvc->OnPushMessage(Json(LR"({"msg_type": "5", "par": "23,2"})"));
    alarmSvc->OnPushMessage(Json(LR"({"msg_type": "5", "par": "22,99"})"));
    EXPECT_EQ(Held(2)[L"Status"], Json::Value(L"22"));
    EXPECT_TRUE(TakeRequests().empty());
    EXPECT_TRUE(PostedIds().empty());
}

TEST_F(AlarmService, TheMessageIdIsKeptOnlyWhileLoggedIn)
{
    // Ids 10 and the empty one arrive while logged out and leave no trace. After the login, 11 is
    // the one id kept, which also shows that the earlier ones were not saved up for later.
    cloud->SetLoggedIn(false);
    alarmSvc->OnPushMessage(Json(LR"({"msg_type": "5", "par": "23,2", "msg_id": "10"})"));
    alarmSvc->OnPushMessage(Json(LR"({"msg_type": "5", "par": "23,1", "msg_id": ""})"));
    cloud->SetLoggedIn(true);
    alarmSvc->OnPushMessage(Json(LR"({"msg_type": "5", "par": "23,3", "msg_id": "11"})"));
    EXPECT_EQ(cloud->LastPrivateIds(), std::vector<std::wstring> { L"11" });
}

TEST_F(AlarmService, AConfirmedDeleteMovesTheRecordToTheDeletedList)
{
    // The reply gives the number as text while the record holds it as a number, so the service has
    // to convert before it can find the order.
    alarmSvc->OnStatusReply(Json(LR"({"code": "0", "conditionID": "2"})"));
    EXPECT_TRUE(Held(2).isNull());
    const Json::Value deleted = Orders(true);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0u][L"ConditionID"], Json::Value(2));
    // The record had status 22 before. Moving it to the deleted list also sets the status to 26,
    // so the copy there reads as deleted.
    EXPECT_EQ(deleted[0u][L"Status"], Json::Value(L"26"));
    EXPECT_EQ(PostedIds(), std::vector<std::uint32_t> { Changed });
    // Unknown numbers, refusals and empty numbers change nothing.
    for (const wchar_t* reply : { LR"({"code": "0", "conditionID": "2"})", LR"({"code": "1", "conditionID": "1"})",
                                  LR"({"code": "0", "conditionID": ""})", LR"({"code": "0"})" })
        alarmSvc->OnStatusReply(Json(reply));
    // Three orders less the confirmed one leaves two. A repeated confirmation for order 2 finds
    // nothing to move, so the deleted list does not get it twice.
    EXPECT_EQ(Orders().size(), 2u);
    EXPECT_EQ(Orders(true).size(), 1u);
    EXPECT_TRUE(PostedIds().empty());
    // Clearing empties both lists, which then read as empty arrays.
    alarmSvc->ClearConditionOrders();
    // These lists have held records, so clearing leaves an empty array. A list that was not filled
    // before reads as null instead, and callers have to accept both.
    EXPECT_EQ(Orders(), Json::Value(Json::arrayValue));
    EXPECT_EQ(Orders(true), Json::Value(Json::arrayValue));
    EXPECT_EQ(PostedIds(), std::vector<std::uint32_t> { Changed });
}

TEST_F(AlarmService, StatusRepliesAndUpdatesSetOrRemove)
{
    alarmSvc->OnStatusChanged(Json(LR"({"code": "0", "conditionID": "1", "status": "23"})"));
    // Status 26 given here removes the order but does not put it on the deleted list, unlike a
    // confirmation through OnStatusReply.
    alarmSvc->OnStatusChanged(Json(LR"({"code": "0", "conditionID": "3", "status": "26"})"));
    alarmSvc->OnStatusChanged(Json(LR"({"code": "0", "conditionID": "99", "status": "23"})"));
    EXPECT_EQ(Held(1)[L"Status"], Json::Value(L"23"));
    EXPECT_TRUE(Held(3).isNull());
    EXPECT_TRUE(Orders(true).isNull());
    // Three calls give two posts, because order 99 is not held and changes nothing.
    EXPECT_EQ(PostedIds(), (std::vector<std::uint32_t> { Changed, Changed }));

    // The text under "p" has the form of a push's "par", status before number. Status 25 posts the
    // change directly here, whereas in a push it fetches the order first. The three calls that
    // follow lack the number, the whole text or the member "p", and are ignored.
    alarmSvc->UpdateStatus(Json(LR"({"p": "25,2"})"));
    alarmSvc->UpdateStatus(Json(LR"({"p": "25"})"));
    alarmSvc->UpdateStatus(Json(LR"({"p": ""})"));
    alarmSvc->UpdateStatus(Json(LR"({"q": "26,2"})"));
    EXPECT_EQ(Held(2)[L"Status"], Json::Value(L"25"));
    EXPECT_EQ(PostedIds(), std::vector<std::uint32_t> { Changed });
    alarmSvc->UpdateStatus(Json(LR"({"p": "26,2"})"));
    EXPECT_TRUE(Held(2).isNull());
}

TEST_F(AlarmService, FiltersAnswerMatchingCopiesOrNull)
{
    // A filter names members that a record must have with equal values. When no record matches,
    // the answer is null and not an empty array, so a caller should test for null before counting.
    EXPECT_TRUE(alarmSvc->GetConditionOrders(Json(LR"({"Status": "23"})"), false).isNull());
    EXPECT_EQ(alarmSvc->GetConditionOrders(Json(LR"({"Status": "22"})"), false).size(), 3u);
    EXPECT_EQ(alarmSvc->GetConditionOrders(Json(LR"({"ConditionID": 2})"), false)[0u][L"ConditionID"], Json::Value(2));
    EXPECT_TRUE(alarmSvc->GetConditionOrders(Json::Value(), true).isNull());
    // This service is separate from the stage's and has received no reply, so its lists are still
    // null rather than empty.
    const Handle<zrtools::AlarmSvc> fresh(new zrtools::AlarmSvc);
    EXPECT_TRUE(fresh->GetConditionOrders(Json::Value(), false).isNull());
    fresh->ClearConditionOrders();
    EXPECT_TRUE(fresh->GetConditionOrders(Json::Value(), false).isNull()) << "a list that never held a record stays null";
    EXPECT_EQ(fresh->GetProperties(), (std::map<std::wstring, std::wstring> { { L"Text", L"预警" } }));
    EXPECT_EQ(fresh->GetFullName(), L"Veko.Platform.Service.AlarmSvc.1");
}

TEST_F(AlarmService, RepliesMergeByNumberAndKeepTheListsOrder)
{
    // The reply brings orders 2 to 5 while 1 to 3 are held. Orders 2 and 3 are replaced in their
    // places and 4 and 5 go to the end, which gives 1 to 5 without duplicates.
    Json::Value reply = ListAnswer(2, 5);
    // Index 0 of the reply is order 2, which ends up at index 1 of the merged list because order 1
    // stays before it.
    reply[L"result"][L"list"][0u][L"status"] = L"23";
    alarmSvc->OnQueryReply(reply);
    const Json::Value orders = Orders();
    ASSERT_EQ(orders.size(), 5u);
    for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(orders[i][L"ConditionID"].asInt(), int(i) + 1);
    EXPECT_EQ(orders[1u][L"Status"], Json::Value(L"23"));
    EXPECT_TRUE(PostedIds().empty()) << "the routing posts after a list reply";
    // A list reply without a list changes nothing.
    for (const wchar_t* bad : { LR"({"code": "0"})", LR"({"result": {"list": "x"}})", LR"({"result": 5})", L"[]" })
        alarmSvc->OnQueryReply(Json(bad));
    // The whole list is compared, so a malformed reply that emptied, reordered or partly changed
    // the held orders would fail.
    EXPECT_EQ(Orders(), orders);
}

TEST_F(AlarmService, ARecordTakesTheEntrysMembersOverItsConditionValue)
{
    struct Case {
        // The first entry's times are milliseconds and are cut to whole seconds: 1700000060999
        // gives 06:14:20, not 06:14:21. Its own status "22" wins over the "x" inside the condition
        // value.
        const wchar_t* entry;
        // A missing id and the text "5" both become -1, and the number 24 as status becomes empty
        // text. A creation time given as text counts as 0, hence 08:00:00 in 1970 at UTC+8.
        // Negative and huge times give empty text, as does 253402300799999: in UTC the last
        // millisecond of year 9999, it already falls in year 10000 in this zone.
        const wchar_t* record;
    };
    // The stage's zone is UTC+8: 1700000000 s is 2023-11-15 06:13:20 there.
    const Case cases[] = {
        { LR"({"id": 7, "status": "22", "source": "PC", "type": "3", "subType": "a", "createTime": 1700000000123,
               "updateTime": 1700000060999, "cFlag": "0", "note": "n",
               "conditionValue": "{\"Stock\": {\"MarketID\": 2000, \"VKCode\": \"rb2705\"}, \"Status\": \"x\"}"})",
          LR"({"Stock": {"MarketID": 2000, "VKCode": "rb2705"}, "ConditionID": 7, "Status": "22", "Source": "PC",
               "Type": "3", "SubType": "a", "CreateTime": "2023-11-15 06:13:20", "UpdateTime": "2023-11-15 06:14:20",
               "Flag": "0", "Note": "n"})" },
        { LR"({"conditionValue": "not json", "createTime": -1, "updateTime": 1e20})",
          LR"({"ConditionID": -1, "Status": "", "Source": "", "Type": "", "SubType": "", "CreateTime": "", "UpdateTime": "",
               "Flag": "", "Note": ""})" },
        { LR"({"id": "5", "conditionValue": "[1]", "createTime": "1700000000000", "updateTime": 253402300799999,
               "status": 24})",
          LR"({"ConditionID": -1, "Status": "", "Source": "", "Type": "", "SubType": "", "CreateTime": "1970-01-01 08:00:00",
               "UpdateTime": "", "Flag": "", "Note": ""})" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(zrtools::AlarmRecordFromEntry(Json(c.entry)), Json(c.record));
    }
    // A megabyte of condition value is kept whole.
    Json::Value entry = Entry(8, L"22", L"{\"Big\": \"" + std::wstring(1 << 20, L'x') + L"\"}");
    // The value has 1 << 20, or 1048576, characters, and the length read back must be exactly
    // that, so a fixed buffer or a cut on the way would show.
    EXPECT_EQ(zrtools::AlarmRecordFromEntry(entry)[L"Big"].asString().size(), std::size_t(1) << 20);
}

TEST_F(AlarmService, DeletesGoOutForHeldOrdersOnlyAndWaitForTheServer)
{
    // The second argument is a window handle that travels with the request, as the check for 0x55
    // shows. Order 99 is not held and the empty number names no order, so neither produces a
    // request.
    alarmSvc->DeleteConditionOrder(L"2", 0x55);
    alarmSvc->DeleteConditionOrder(L"99", 0);
    alarmSvc->DeleteConditionOrder(L"", 0);
    auto requests = TakeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(cloudtest::CloudServiceDouble::SuffixOf(requests[0]), "2");
    EXPECT_EQ(requests[0].msgId, 33);
    EXPECT_EQ(requests[0].hwnd, 0x55);
    // Order 2 is still listed after its delete was sent. It leaves the list when the server's
    // confirmation comes in, so a refused delete loses nothing.
    EXPECT_EQ(Orders().size(), 3u);

    // A text that is no number names order 0.
    alarmSvc->OnQueryReply(ListAnswer(0, 0));
    alarmSvc->DeleteConditionOrder(L"abc", 0);
    requests = TakeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(cloudtest::CloudServiceDouble::SuffixOf(requests[0]), "0");
}

TEST_F(AlarmService, DeletingAStocksOrdersTakesThemAllWhateverTheCodesCase)
{
    // A last number below the first gives a list without entries, to which the test appends its
    // own. Orders 1 to 3 from the fixture remain held beside them.
    Json::Value reply = ListAnswer(1, 0);
    // Orders 10 and 11 differ in the case of the code alone, so both are deleted. Order 12 has the
    // same code in another market, and the Stock of 13 is text instead of an object; neither
    // matches.
    const std::pair<int, const wchar_t*> held[] = {
        { 10, LR"({"Stock": {"MarketID": 2000, "VKCode": "rb2705"}})" },
        { 11, LR"({"Stock": {"MarketID": 2000, "VKCode": "RB2705"}})" },
        { 12, LR"({"Stock": {"MarketID": 3000, "VKCode": "rb2705"}})" },
        { 13, LR"({"Stock": "rb2705"})" },
    };
    for (const auto& [id, value] : held) reply[L"result"][L"list"].append(Entry(id, L"22", value));
    alarmSvc->OnQueryReply(reply);
    TakeRequests();
    // The contract is looked up under "ActiveStock" in the argument, whereas the records keep
    // theirs under "Stock". Market and code must both agree.
    alarmSvc->DeleteConditionOrdersOfStock(Json(LR"({"ActiveStock": {"MarketID": 2000, "VKCode": "rb2705"}})"));
    std::vector<std::string> deleted;
    for (const Request& request : TakeRequests()) deleted.push_back(cloudtest::CloudServiceDouble::SuffixOf(request));
    EXPECT_EQ(deleted, (std::vector<std::string> { "10", "11" }));
}

}  // namespace

}  // namespace alarmtest
