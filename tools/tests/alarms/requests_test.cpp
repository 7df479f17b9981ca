// The condition-order requests as the cloud service gets them: method, address, body, window
// and id, and when nothing is sent.
#include "AlarmStage.h"

namespace alarmtest {

namespace {

class ConditionOrderRequests : public AlarmStage {};

// Every expected address but those of the caller's own base is this text with the suffix put
// straight after it. The suffixes start with a doubled slash, and the comparisons are exact, so a
// tidied "/condition/detail" would fail them.
const std::string Base = "http://127.0.0.1:1/api";

// The calls below and the rows of the expected table pair up by position. A call added, dropped or
// moved needs the same change in the table, or each later row is held against the wrong request.
TEST_F(ConditionOrderRequests, EachRequestHasItsMethodAddressBodyAndId)
{
    const HWND editor = HWND(static_cast<std::uint32_t>(0x77));
    Json::Value held = PriceAlarm(L"PriceUpLimit", 3520);
    // The number of the order to modify travels in the alarm itself: 41 here becomes the last part
    // of the modify address. The add above has none, and its address ends at "detail".
    held[L"ConditionID"] = 41;
    zrtools::SendAddOrModifyConditionOrder(Veko::STKPTR(2000, L"rb2705"), PriceAlarm(L"PriceUpLimit", 3520),
                                           cloudtest::CloudServiceDouble::BaseUrl, editor, 0);
    zrtools::SendAddOrModifyConditionOrder(Veko::STKPTR(2000, L"RB2705"), held, L"https://other/co", editor, 1);
    zrtools::SendStartStopConditionOrder(false, 12);
    zrtools::SendStartStopConditionOrder(true, 13);
    // A number of -1 is left out of the address, which then ends at "status", while the body stays
    // that of any other start.
    zrtools::SendStartStopConditionOrder(true, -1);
    // A number of 0 or more asks for one order and leaves the last argument unused: the 9 appears
    // nowhere in the address. With -1 the same call asks for the list, and the last argument
    // becomes its start, passed on unchecked even when it is -1.
    EXPECT_TRUE(zrtools::SendQueryConditionOrder(57, L"3", 9));
    EXPECT_TRUE(zrtools::SendQueryConditionOrder(-1, L"3", 2));
    EXPECT_TRUE(zrtools::SendQueryConditionOrder(-1, L"3", -1));
    zrtools::SendDeleteConditionOrder(14, editor);

    struct Expected {
        int method;
        std::string url;
        int id;
        // The window handle as a number. Add, modify and delete pass on the editor they were
        // given; start, stop and query take no window and send 0.
        int window;
        const wchar_t* body;  // null: none; else the compact body (add and modify: checked below)
    };
    const Expected expected[] = {
        { 3, Base + "//condition//detail", 27, 0x77, nullptr },
        { 4, "https://other/co//condition//detail//41", 28, 0x77, nullptr },
        { 4, Base + "//condition//status//12", 29, 0, LR"({"command":"stop","type":"3"})" },
        { 4, Base + "//condition//status//13", 30, 0, LR"({"command":"start","type":"3"})" },
        { 4, Base + "//condition//status", 30, 0, LR"({"command":"start","type":"3"})" },
        { 2, Base + "//condition//detail//57?type=3", 31, 0, L"" },
        { 2, Base + "//condition//list?start=2&size=20&type=3&bindid=-1", 32, 0, L"" },
        { 2, Base + "//condition//list?start=-1&size=20&type=3&bindid=-1", 32, 0, L"" },
        { 4, Base + "//condition//status//14", 33, 0x77, LR"({"command":"delete","type":"3"})" },
    };
    const auto requests = TakeRequests();
    // A fatal check, because the loop indexes the table with the request's position and would run
    // past its end if more had been queued.
    ASSERT_EQ(requests.size(), std::size(expected));
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(expected[i].url);
        EXPECT_EQ(requests[i].method, expected[i].method);
        EXPECT_EQ(requests[i].url, expected[i].url);
        EXPECT_EQ(requests[i].msgId, expected[i].id);
        EXPECT_EQ(requests[i].hwnd, expected[i].window);
        EXPECT_FALSE(requests[i].reportProgress);
        EXPECT_EQ(requests[i].headers, cloud->AddJsonHeaders(L""));
        // A null body skips the comparison, so the add and modify rows check only address, id and
        // window here. The others are compared as parsed JSON, where spacing and the order of
        // members do not count.
        if (expected[i].body) {
            EXPECT_EQ(BodyOf(requests[i]), Json(expected[i].body));
        }
        // For a request that must carry no body the raw text is looked at as well, since the
        // comparison of parsed values does not show what was really sent.
        if (expected[i].body && !*expected[i].body) {
            EXPECT_TRUE(requests[i].body.empty());
        }
    }
}

TEST_F(ConditionOrderRequests, TheAddBodyCarriesTheItemsCodesAndTheAlarmsLimits)
{
    Json::Value alarm = PriceAlarm(L"PriceDownLimit", 3400.5, L"C:\\Sounds\\bell.wav");
    // A whole number given as a double. It has to go out as the integer 1200, which the isIntegral
    // check below tells apart from 1200.0.
    alarm[L"ConditionList"][0u][L"VolumeUpLimit"] = Json(LR"({"Enabled": true, "Value": 1200.0})");
    alarm[L"ConditionList"][0u][L"CurVolUpLimit"] = Json(LR"({"Enabled": "yes", "Value": "7"})");
    zrtools::SendAddOrModifyConditionOrder(Veko::STKPTR(2000, L"rb2705"), alarm, cloudtest::CloudServiceDouble::BaseUrl,
                                           HWND(), 0);
    const auto requests = TakeRequests();
    ASSERT_EQ(requests.size(), 1u);
    const Json::Value body = BodyOf(requests[0]);
    EXPECT_EQ(body[L"bindID"], Json::Value(L""));
    EXPECT_EQ(body[L"type"], Json::Value(L"3"));
    EXPECT_EQ(body[L"subType"], Json::Value(L"a"));
    EXPECT_EQ(body[L"contractName"], Json::Value(L"螺纹2705"));
    EXPECT_EQ(body[L"name"], Json::Value(L"螺纹2705"));

    // The value of conditionValue is itself JSON written as text inside the body, so it has to be
    // parsed a second time before its members can be read.
    const Json::Value value = Json(body[L"conditionValue"].asString());
    // VKCode and ContractCode are two spellings of one contract, rb2705 and RB2705. Both must be
    // sent, and they may not be swapped.
    EXPECT_EQ(value[L"Stock"], Json(LR"({"MarketID": 2000, "VKCode": "rb2705", "ContractCode": "RB2705"})"));
    EXPECT_EQ(value[L"ConditionChoiced"], Json::Value(1));
    EXPECT_EQ(value[L"Version"], Json::Value(L"2021-11-19"));
    EXPECT_EQ(value[L"CustomerId"], Json::Value(L"VKCLOUD"));
    ASSERT_EQ(value[L"ConditionList"].size(), 1u);
    const Json::Value& conditions = value[L"ConditionList"][0u];
    // The one entry holds five limits whether they are in use or not. A limit that is off goes as
    // Enabled false with the value 0 and is not left out.
    EXPECT_EQ(conditions.size(), 5u);
    EXPECT_EQ(conditions[L"PriceDownLimit"][L"Enabled"], Json::Value(true));
    EXPECT_EQ(conditions[L"PriceDownLimit"][L"Value"].asDouble(), 3400.5);
    EXPECT_EQ(conditions[L"PriceUpLimit"][L"Enabled"], Json::Value(false));
    EXPECT_EQ(conditions[L"PriceUpLimit"][L"Value"].asDouble(), 0.0);
    EXPECT_EQ(conditions[L"VolumeUpLimit"][L"Value"].asInt(), 1200);
    EXPECT_TRUE(conditions[L"VolumeUpLimit"][L"Value"].isIntegral());
    // Neither a text flag nor a text number counts.
    EXPECT_EQ(conditions[L"CurVolUpLimit"], Json(LR"({"Enabled": false, "Value": 0})"));
    EXPECT_EQ(conditions[L"AmountUpLimit"], Json(LR"({"Enabled": false, "Value": 0})"));
    EXPECT_EQ(value[L"AlertAction"],
              Json(LR"({"PopupTips": {"Enabled": true, "Msg": "test"}, "PlaySound": {"Enabled": true, "File": "C:/Sounds/bell.wav"}})"));
}

TEST_F(ConditionOrderRequests, AModifyWithoutNumberAddressesOrderZeroAndASoundlessAlarmGetsTheDefaultSound)
{
    // This alarm has no ConditionID, and mode 1 still sends it: the missing number reads as 0 and
    // ends the address. The base "B" shows that the caller's text is used as it stands, with no
    // check of its form.
    zrtools::SendAddOrModifyConditionOrder(Veko::STKPTR(2000, L"rb2705"), PriceAlarm(L"PriceUpLimit", 1), L"B", HWND(), 1);
    const auto requests = TakeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].url, "B//condition//detail//0");
    const Json::Value value = Json(BodyOf(requests[0])[L"conditionValue"].asString());
    EXPECT_EQ(value[L"AlertAction"][L"PlaySound"][L"File"], Json::Value(L"./Sound/alarm.wav"));
}

TEST_F(ConditionOrderRequests, NothingIsSentWithoutItsPreconditions)
{
    // An unknown contract, a mode other than add or modify.
    zrtools::SendAddOrModifyConditionOrder(Veko::STKPTR(2000, L"zz9999"), PriceAlarm(L"PriceUpLimit", 1), L"B", HWND(), 0);
    // Mode 0 adds and mode 1 modifies. The contract is valid in this call and the next, so the
    // mode alone stops them; 2 and -1 lie just outside the range on either side.
    zrtools::SendAddOrModifyConditionOrder(Veko::STKPTR(2000, L"rb2705"), PriceAlarm(L"PriceUpLimit", 1), L"B", HWND(), 2);
    zrtools::SendAddOrModifyConditionOrder(Veko::STKPTR(2000, L"rb2705"), PriceAlarm(L"PriceUpLimit", 1), L"B", HWND(), -1);
    EXPECT_TRUE(TakeRequests().empty());

    // Logged out: no query, start or stop; the delete and the add still go.
    cloud->SetLoggedIn(false);
    // The query is the one call here that reports back: false means that nothing was queued. Start
    // and stop give no sign, so the empty queue has to show it for them.
    EXPECT_FALSE(zrtools::SendQueryConditionOrder(-1, L"3", 0));
    EXPECT_FALSE(zrtools::SendQueryConditionOrder(5, L"3", 0));
    zrtools::SendStartStopConditionOrder(true, 5);
    EXPECT_TRUE(TakeRequests().empty());
    zrtools::SendDeleteConditionOrder(5, HWND());
    zrtools::SendAddOrModifyConditionOrder(Veko::STKPTR(2000, L"rb2705"), PriceAlarm(L"PriceUpLimit", 1), L"B", HWND(), 0);
    EXPECT_EQ(TakeRequests().size(), 2u);

    // No configuration: no query; a delete goes with an empty base.
    cloud->SetLoggedIn(true);
    // The login is restored first, so the missing configuration alone stops the query. The base of
    // the delete address comes from that configuration, which is why only the suffix is left of it
    // below.
    cloud->SetConfig(Json::Value());
    EXPECT_FALSE(zrtools::SendQueryConditionOrder(-1, L"3", 0));
    zrtools::SendDeleteConditionOrder(5, HWND());
    const auto requests = TakeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].url, "//condition//status//5");
}

class WithoutCloud : public AlarmStage {
protected:
    WithoutCloud() : AlarmStage({ .cloud = true }) {}
};

TEST_F(WithoutCloud, NoRequestIsQueued)
{
    zrtools::SendDeleteConditionOrder(5, HWND());
    zrtools::SendAddOrModifyConditionOrder(Veko::STKPTR(2000, L"rb2705"), PriceAlarm(L"PriceUpLimit", 1), L"B", HWND(), 0);
    zrtools::SendStartStopConditionOrder(true, 5);
    EXPECT_FALSE(zrtools::SendQueryConditionOrder(-1, L"3", 0));
    // The service takes a list answer even here, which gives the update below an order whose
    // status it could change.
    alarmSvc->OnQueryReply(ListAnswer(1, 2));
    alarmSvc->DeleteConditionOrder(L"1", 0);
    // Without it an update changes nothing.
    alarmSvc->UpdateStatus(Json(LR"({"p": "23,1"})"));
    // The update names status 23 for order 1, yet the status is still the 22 it had before.
    EXPECT_EQ(Orders()[0u][L"Status"], Json::Value(L"22"));
    EXPECT_TRUE(TakeRequests().empty());
}

TEST_F(ConditionOrderRequests, AddressesGoOutInTheAnsiCodePageAndBodiesInUtf8)
{
    zrtools::SendAddOrModifyConditionOrder(Veko::STKPTR(2000, L"rb2705"), PriceAlarm(L"PriceUpLimit", 1), L"http://h/测试", HWND(),
                                           0);
    const auto requests = TakeRequests();
    ASSERT_EQ(requests.size(), 1u);
    // Two bytes for each of the two characters, as the Chinese ANSI code page has them; UTF-8
    // would take three. Address and body of one request thus differ in encoding and must not be
    // converted together.
    EXPECT_EQ(requests[0].url, "http://h/\xB2\xE2\xCA\xD4//condition//detail");
    EXPECT_NE(requests[0].body.find("\xE8\x9E\xBA\xE7\xBA\xB9"), std::string::npos);  // 螺纹 in UTF-8
}

}  // namespace

}  // namespace alarmtest
