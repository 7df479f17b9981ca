// The routing of the cloud's answers, pushes, logins and logouts to the alarm service, with
// the trade log and the system log, and the paging of the list.
#include "AlarmStage.h"

namespace alarmtest {

namespace {

class CloudRouting : public AlarmStage {
protected:
    // The suffixes of the requests queued since the last look, with their ids.
    std::vector<std::pair<int, std::string>> Asked()
    {
        // Taking the requests empties the queue, so a second call returns only what was asked in
        // between. The suffix starts at "condition", without the base and the slashes that follow
        // it.
        std::vector<std::pair<int, std::string>> asked;
        for (const Request& request : TakeRequests())
            asked.push_back({ request.msgId, AfterBase(request) });
        return asked;
    }
};

TEST_F(CloudRouting, AnAddAnswerFetchesTheNewOrderAndIsLogged)
{
    // The answer to an add, request 27, brings only the new order's number, 57, as text. The order
    // itself has to be fetched, which is why a detail query with id 31 follows at once.
    Route(Veko::Interface::CloudHttpResultMsg, Answered(27, Json(LR"({"code": "0", "msg": "条件单已添加", "conditionID": "57"})")));
    const auto requests = TakeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, 2);
    EXPECT_EQ(requests[0].msgId, 31);
    EXPECT_EQ(requests[0].url, "http://127.0.0.1:1/api//condition//detail//57?type=3");
    // The trade log gets the message alone, while the system log gets the whole answer.
    EXPECT_EQ(tradeLog->Lines(), std::vector<std::wstring> { L"条件单已添加" });
    ASSERT_EQ(systemLog->systemLines.size(), 1u);
    EXPECT_EQ(Json(systemLog->systemLines[0]), Json(LR"({"code": "0", "msg": "条件单已添加", "conditionID": "57"})"));
}

TEST_F(CloudRouting, AnswersOfOtherRequestsAreIgnoredAndNotLogged)
{
    // 26 and 35 lie just outside the ids 27 to 34 that the alarm requests use. The content would
    // be a valid add answer, so only the id can be the reason that nothing happens.
    for (const int id : { 26, 35, 0, -1, 8 })
        Route(Veko::Interface::CloudHttpResultMsg, Answered(id, Json(LR"({"code": "0", "msg": "x", "conditionID": "5"})")));
    Json::Value noId = Answered(27, Json(LR"({"code": "0", "msg": "x", "conditionID": "5"})"));
    // Without its MsgId the same answer can be matched to no request and must be dropped like a
    // foreign one.
    noId.removeMember(L"MsgId");
    Route(Veko::Interface::CloudHttpResultMsg, noId);
    EXPECT_TRUE(TakeRequests().empty());
    EXPECT_TRUE(tradeLog->Lines().empty());
    EXPECT_TRUE(systemLog->systemLines.empty());
    // Request 21 is only logged.
    Route(Veko::Interface::CloudHttpResultMsg, Answered(21, Json(LR"({"code": "0", "msg": "绑定"})")));
    EXPECT_EQ(tradeLog->Lines(), std::vector<std::wstring> { L"绑定" });
    EXPECT_EQ(systemLog->systemLines.size(), 1u);
    EXPECT_TRUE(TakeRequests().empty());
}

TEST_F(CloudRouting, ALoginClearsTheListsAndAsksForPageZero)
{
    alarmSvc->OnQueryReply(ListAnswer(1, 3));
    // A page other than 0 is set beforehand, so that the reset shows. A login has to reset it
    // before it asks, or the query would start at 7 and miss the pages before.
    page = 7;
    Route(Veko::Interface::CloudLoggedInMsg, Json::Value());
    EXPECT_EQ(page, 0);
    EXPECT_EQ(Orders(), Json::Value(Json::arrayValue));
    EXPECT_EQ(Asked(), (std::vector<std::pair<int, std::string>> { { 32, "condition//list?start=0&size=20&type=3&bindid=-1" } }));
    alarmSvc->OnQueryReply(ListAnswer(1, 3));
    page = 4;
    Route(Veko::Interface::CloudLoggedOutMsg, Json::Value());
    EXPECT_EQ(page, 0);
    EXPECT_EQ(Orders(), Json::Value(Json::arrayValue));
    // A logout clears the list and the page just as a login does, but asks for nothing.
    EXPECT_TRUE(Asked().empty());
}

TEST_F(CloudRouting, AFullPageAsksForTheNextOneWhileTheListMayHoldMore)
{
    struct Case {
        const char* name;
        int entries;
        int total;  // -1: none
        int pageBefore;
        bool asks;
    };
    // Another page is asked for only if the answer is full with 20 entries, the total is absent or
    // not yet reached, and the page is below 1000. With 20 of 45 entries at page 0 the next start
    // is 1; with 20 of 20 the paging ends. From 999 it still goes to 1000, and from 1000 no
    // further.
    const Case cases[] = {
        { "19 entries end the paging", 19, -1, 0, false },
        { "20 entries without a total", 20, -1, 0, true },
        { "20 entries with more in total", 20, 45, 0, true },
        { "20 entries that make the total", 20, 20, 0, false },
        { "the page limit", 20, -1, 1000, false },
        { "below the page limit", 20, -1, 999, true },
        { "an empty page", 0, 45, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The logout empties the lists the last case filled, and taking what was posted so far
        // leaves the count at the end of the loop to this answer alone.
        Route(Veko::Interface::CloudLoggedOutMsg, Json::Value());
        keeping->Take();
        // This has to follow the logout, which sets the page back to 0.
        page = c.pageBefore;
        Route(Veko::Interface::CloudHttpResultMsg, Answered(32, ListAnswer(1, c.entries, c.total)));
        const auto asked = Asked();
        if (c.asks) {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].second, "condition//list?start=" + std::to_string(c.pageBefore + 1) + "&size=20&type=3&bindid=-1");
            EXPECT_EQ(page, c.pageBefore + 1);
        } else {
            EXPECT_TRUE(asked.empty());
            EXPECT_EQ(page, c.pageBefore);
        }
        EXPECT_EQ(Orders().size(), unsigned(c.entries));
        // The change is told exactly once for each answer, even for one that brings no entries.
        EXPECT_EQ(PostsOf(Veko::Interface::MsgConditionOrdersChanged).size(), 1u);
    }
}

TEST_F(CloudRouting, EndlessFullPagesStopAfterPageOneThousand)
{
    cloud->StartAnswering();
    // Every page counts as full here, so neither a short page nor a total ends the paging and only
    // the page limit can.
    cloud->model->SetPageFull(true);
    cloud->model->AddOrder(1, -1, L"3", L"22", Json(LR"({"Stock": {"MarketID": 2000, "VKCode": "rb2705"}})"));
    Route(Veko::Interface::CloudLoggedInMsg, Json::Value());
    RouteAnswers(1001);
    // Pages 0 to 1000, then no more.
    EXPECT_EQ(cloud->Requests().size(), 1001u);
    EXPECT_EQ(page, 1000);
    // The same order came 1001 times and is held once, as entries are merged by their number.
    EXPECT_EQ(Orders().size(), 1u);
}

// The server's pages count from 1 and take a start of 0 as 1: the first page comes twice.
TEST_F(CloudRouting, FortyFiveOrdersComeInPagesUntilAllAreHeld)
{
    // Starts 0 and 1 both bring orders 1 to 20, start 2 brings 21 to 40 and start 3 the last five.
    // Five are fewer than a full page, so the fourth answer ends the paging.
    cloud->StartAnswering();
    for (int id = 1; id <= 45; ++id)
        cloud->model->AddOrder(id, -1, L"3", id % 2 ? L"22" : L"23", Json(LR"({"Stock": {"MarketID": 2000, "VKCode": "rb2705"}})"));
    Route(Veko::Interface::CloudLoggedInMsg, Json::Value());
    RouteAnswers(4);
    std::vector<std::string> suffixes;
    for (const Request& request : cloud->Requests()) suffixes.push_back(AfterBase(request));
    EXPECT_EQ(suffixes, (std::vector<std::string> { "condition//list?start=0&size=20&type=3&bindid=-1",
                                                    "condition//list?start=1&size=20&type=3&bindid=-1",
                                                    "condition//list?start=2&size=20&type=3&bindid=-1",
                                                    "condition//list?start=3&size=20&type=3&bindid=-1" }));
    const Json::Value orders = Orders();
    ASSERT_EQ(orders.size(), 45u);
    // The repeated first page leaves no duplicates and does not disturb the order of the numbers.
    for (unsigned i = 0; i < 45; ++i) EXPECT_EQ(orders[i][L"ConditionID"].asInt(), int(i) + 1);
}

TEST_F(CloudRouting, StatusAndDeleteAnswersReachTheServiceOnlyWhenTheyAgree)
{
    // Four orders with status 22. Of the answers below, the first sets order 1 to 23 and the
    // fourth removes order 3. The second has the code "1" and changes nothing, and the last has
    // the number 0 where the text "0" is needed, so order 4 stays.
    alarmSvc->OnQueryReply(ListAnswer(1, 4));
    Route(Veko::Interface::CloudHttpResultMsg, Answered(29, Json(LR"({"code": "0", "conditionID": "1", "status": "23"})")));
    Route(Veko::Interface::CloudHttpResultMsg, Answered(30, Json(LR"({"code": "1", "conditionID": "2", "status": "23"})")));
    Route(Veko::Interface::CloudHttpResultMsg, Answered(30, Json(LR"({"code": "0", "conditionID": "", "status": "23"})")));
    Route(Veko::Interface::CloudHttpResultMsg, Answered(33, Json(LR"({"code": "0", "conditionID": "3"})")));
    Route(Veko::Interface::CloudHttpResultMsg, Answered(33, Json(LR"({"code": 0, "conditionID": "4"})")));
    const Json::Value orders = Orders();
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_EQ(orders[0u][L"Status"], Json::Value(L"23"));
    EXPECT_EQ(orders[1u][L"Status"], Json::Value(L"22"));
    EXPECT_EQ(orders[2u][L"ConditionID"], Json::Value(4));
    // The deleted order has moved to the other list. Answer 34 empties only the main list and
    // leaves this one alone.
    EXPECT_EQ(Orders(true).size(), 1u);
    Route(Veko::Interface::CloudHttpResultMsg, Answered(34, Json(LR"({"code": "0"})")));
    EXPECT_EQ(Orders(), Json::Value(Json::arrayValue));
    EXPECT_EQ(Orders(true).size(), 1u);
}

TEST_F(CloudRouting, APushReachesTheService)
{
    alarmSvc->OnQueryReply(ListAnswer(1, 1));
    // The text in "par" holds the new status first and then the order's number: 23 for order 1.
    Route(Veko::Interface::CloudPushMsg, Json(LR"({"msg_type": "5", "par": "23,1", "content": "停", "msg_id": "9"})"));
    EXPECT_EQ(Orders()[0u][L"Status"], Json::Value(L"23"));
}

TEST_F(CloudRouting, BadAnswersChangeNoListAndNeverThrow)
{
    // Two orders are held, so that an answer wrongly accepted would show. Several of the answers
    // below name order 1, which exists, and must fail for their form alone.
    alarmSvc->OnQueryReply(ListAnswer(1, 2));
    const Json::Value before = Orders();
    const std::wstring huge = L"{\"code\": \"0\", \"conditionID\": \"1\", \"x\": \"" + std::wstring(1 << 20, L'a') + L"\"}";
    // Each answer breaks one expectation: text that is no JSON, JSON that is no object, a code
    // that is a number, a list that is an object, a number no order has, an order that is null.
    // The huge one is well formed but holds no order.
    const std::pair<int, Json::Value> answers[] = {
        { 27, Json::Value(L"not json") },
        { 31, Json::Value(L"[1, 2, 3]") },
        { 31, Json::Value(L"\"text\"") },
        { 33, Json(LR"({"code": 0, "conditionID": "1"})") },
        { 32, Json(LR"({"code": "0", "result": {"list": {"a": 1}}})") },
        { 32, Json(LR"({"code": "0", "result": "list"})") },
        { 29, Json(LR"({"code": "0", "conditionID": "999", "status": "26"})") },
        { 33, Json(LR"({"code": "0", "conditionID": "999"})") },
        { 31, Json(LR"({"code": "0", "order": null})") },
        { 34, Json(LR"({"code": "1", "msg": "失败"})") },
        { 31, Json::Value(huge) },
    };
    for (const auto& [id, answer] : answers) {
        Json::Value payload = Answered(id, answer);
        EXPECT_NO_THROW(Route(Veko::Interface::CloudHttpResultMsg, payload));
    }
    EXPECT_EQ(Orders(), before);
    // MsgContent not a text, the payload not an object.
    Json::Value payload = Answered(31, Json::Value());
    // An answer normally carries its content as text that is parsed on arrival. Here the type is
    // wrong before any parsing starts, and in the two calls after it the payload itself is no
    // object.
    payload[L"MsgContent"] = 5;
    EXPECT_NO_THROW(Route(Veko::Interface::CloudHttpResultMsg, payload));
    EXPECT_NO_THROW(Route(Veko::Interface::CloudHttpResultMsg, Json::Value(L"x")));
    EXPECT_NO_THROW(Route(Veko::Interface::CloudPushMsg, Json::Value(7)));
    EXPECT_EQ(Orders(), before);
}

TEST_F(CloudRouting, TenThousandEntriesOfOneAnswerAreAllMerged)
{
    // One answer may hold far more than the 20 entries a page asks for, and none are cut off. The
    // total equals the 10000 received, so no further page follows.
    Route(Veko::Interface::CloudHttpResultMsg, Answered(32, ListAnswer(1, 10000, 10000)));
    EXPECT_EQ(Orders().size(), 10000u);
    EXPECT_TRUE(TakeRequests().empty());
}

}  // namespace

}  // namespace alarmtest
