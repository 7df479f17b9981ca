// The cloud service's state: configurations and their device ids, the login user and the
// message ids of the broker table, the logout, whether the cloud serves an account, the queue
// before the thread runs, and the answers' texts and log copies.
#include <gtest/gtest.h>

#include "../support/CloudStage.h"
#include "../support/FakeSessions.h"
#include "sdk/util/JsonConvert.h"

namespace cloudtest {
namespace {

using Veko::Service::CloudService;

Json::Value Config(const std::wstring& broker)
{
    Json::Value cfg(Json::objectValue);
    // An empty `broker` leaves the member out altogether and does not write an empty text.
    if (!broker.empty()) cfg[L"CloudBrokerID"] = broker;
    cfg[L"ConditionOrderURL"] = L"https://127.0.0.1:1/trade";
    return cfg;
}

Json::Value User(const std::wstring& name, const std::wstring& id)
{
    Json::Value user(Json::objectValue);
    user[L"loginName"] = name;
    user[L"userId"] = id;
    user[L"token"] = L"t";
    return user;
}

class CloudServiceState : public ::testing::Test {
protected:
    // Stops whatever service the member holds at the end. A test that stops it early therefore has
    // to put a started one back.
    void TearDown() override { service->OnStop(); }

    CloudStage stage { ::testing::UnitTest::GetInstance()->current_test_info()->name() };
    // Initialised from `stage`, so it must stay declared after it.
    Handle<CloudService> service { stage.Started() };
};

TEST_F(CloudServiceState, AConfigurationWithoutBrokerIsKeptButCountsForNothing)
{
    // Null is refused and leaves no configuration behind. The one without a broker is refused by
    // the return value too, yet it can be read back afterwards.
    EXPECT_FALSE(service->SetCloudConfig(Json::Value()));
    EXPECT_TRUE(service->GetCloudConfig().isNull());
    EXPECT_FALSE(service->SetCloudConfig(Config(L"")));
    EXPECT_EQ(service->GetCloudConfig(), Config(L""));
    EXPECT_EQ(service->GetCloudBrokerID(), L"");
    EXPECT_TRUE(service->GetPublicCfg(Config(L"")).isNull());

    ASSERT_TRUE(service->SetCloudConfig(Config(L"B1")));
    const std::wstring uuid = service->GetPublicCfg(Config(L"B1"))[L"UUID"].asString();
    // The usual text form of a UUID: 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(uuid.size(), 36u);
    // Setting the same broker again must find its entry and keep the device id, not make a new
    // one.
    ASSERT_TRUE(service->SetCloudConfig(Config(L"B1")));
    EXPECT_EQ(service->GetPublicCfg(Config(L"B1"))[L"UUID"].asString(), uuid);
    // B2 was not set as a configuration, so there is no entry for it.
    EXPECT_TRUE(service->GetPublicCfg(Config(L"B2")).isNull());
    EXPECT_EQ(service->GetBuildDate(), L"2021-11-19");

    // Keeping a configuration only lays it aside; it becomes the current one, in place of B1, with
    // the restore.
    service->KeepCloudConfig(Config(L"K"));
    service->RestoreCloudConfig();
    EXPECT_EQ(service->GetCloudBrokerID(), L"K");
}

TEST_F(CloudServiceState, TheStoredPrivateIdWinsAndOnlyAHigherOneReplacesIt)
{
    service->SetCloudConfig(Config(L"B1"));
    // SetLoginUser returns the record as completed by the service: the two flags were not in the
    // user passed in.
    Json::Value first = service->SetLoginUser(User(L"138", L"1"));
    EXPECT_TRUE(first[L"AutoLogin"].asBool());
    EXPECT_TRUE(first[L"AddToHistory"].asBool());
    EXPECT_TRUE(service->IsLoggedIn());
    service->SetLastPrivateMsgID(Config(L"B1"), User(L"138", L"1"), L"0000000005");
    // A lower id, an equal one and an empty one all leave the stored 5 in place. All ids are
    // padded to ten digits, so their order as texts and as numbers is the same.
    for (const wchar_t* lower : { L"0000000004", L"0000000005", L"" })
        service->SetLastPrivateMsgID(Config(L"B1"), User(L"138", L"1"), lower);
    // Broker B2 has no entry. Its 9 must not end up with the user of B1, which the check for 5
    // below would show.
    service->SetLastPrivateMsgID(Config(L"B2"), User(L"138", L"1"), L"0000000009");
    Json::Value again = User(L"138", L"1");
    // The login brings an id of its own, 1, and the stored 5 must win over it.
    again[L"LastPrivateMsgID"] = L"0000000001";
    EXPECT_EQ(service->SetLoginUser(again)[L"LastPrivateMsgID"].asString(), L"0000000005");
    service->SetLastPrivateMsgID(Config(L"B1"), User(L"138", L"1"), L"0000000006");
    EXPECT_EQ(service->SetLoginUser(User(L"138", L"1"))[L"LastPrivateMsgID"].asString(), L"0000000006");
    // Another user of the same name is another account entry.
    EXPECT_EQ(service->SetLoginUser(User(L"138", L"2"))[L"LastPrivateMsgID"].asString(), L"");

    EXPECT_TRUE(service->SetLastPublicMsgID(Config(L"B1"), L"0000000009"));
    // Unlike the private id, the public one may go back: 2 replaces 9.
    EXPECT_TRUE(service->SetLastPublicMsgID(Config(L"B1"), L"0000000002"));
    EXPECT_EQ(service->GetPublicCfg(Config(L"B1"))[L"LastPublicMsgID"].asString(), L"0000000002");
    // An empty id and a broker without an entry are refused with false.
    EXPECT_FALSE(service->SetLastPublicMsgID(Config(L"B1"), L""));
    EXPECT_FALSE(service->SetLastPublicMsgID(Config(L"B9"), L"1"));
}

TEST_F(CloudServiceState, LogoutForgetsTheUserAndKeepsItAsTheLastOne)
{
    const Handle<FakeSessions> sessions { new FakeSessions };
    stage.Add(sessions);
    service->SetCloudConfig(Config(L"B1"));
    service->SetLoginUser(User(L"138", L"1"));
    service->SetPublicKey(L"KEY");
    EXPECT_EQ(service->GetPublicKey(), L"KEY");
    Json::Value options(Json::objectValue);
    // With this option the logout also ends the push session, which the fake manager records in
    // `destroyed`.
    options[L"DestroyMsgSession"] = true;
    EXPECT_TRUE(service->Logout(options));
    EXPECT_FALSE(service->IsLoggedIn());
    EXPECT_TRUE(service->GetLoginUser().isNull());
    EXPECT_EQ(service->GetPublicKey(), L"");
    EXPECT_TRUE(service->GetBindings().empty());
    EXPECT_EQ(service->GetLastLoginUser()[L"loginName"].asString(), L"138");
    // The login had set AutoLogin to true. The logout clears it in the user it keeps, so the next
    // start does not log in by itself.
    EXPECT_FALSE(service->GetLastLoginUser()[L"AutoLogin"].asBool());
    EXPECT_EQ(service->GetLastCloudConfig(), Config(L"B1"));
    // The user is forgotten but the configuration stays the current one.
    EXPECT_EQ(service->GetCloudBrokerID(), L"B1");
    EXPECT_TRUE(stage.heard->WaitFor(Veko::Interface::CloudLoggedOutMsg, 1, 10s));
    // Exactly one session is ended, and the ASSERT guards the index in the next line.
    ASSERT_EQ(sessions->destroyed.size(), 1u);
    EXPECT_EQ(sessions->destroyed[0].asString(), L"msg-session-1");
}

TEST_F(CloudServiceState, TheCloudServesWhatTheSeatConfigurationSays)
{
    // With a null account the question is whether any seat group has a cloud at all: first there
    // is no group, then one without "CloudCfg", then one with it.
    EXPECT_FALSE(service->IsCloudServiceEnabled(Json::Value()));
    Json::Value group(Json::objectValue);
    group[L"SeatGroup"] = L"G1";
    stage.seats->Set({ group });
    EXPECT_FALSE(service->IsCloudServiceEnabled(Json::Value()));
    group[L"CloudCfg"] = Config(L"VKCLOUD");
    stage.seats->Set({ group });
    EXPECT_TRUE(service->IsCloudServiceEnabled(Json::Value()));
    // No entity-account manager: the account's own seat group cannot be asked.
    Json::Value account(Json::objectValue);
    account[L"EAccountID"][L"249"] = L"8001";
    EXPECT_TRUE(service->IsCloudServiceEnabled(account));

    // Ties the account to a broker in the seat service. The answer further needs a logged-in user
    // and a current configuration of the same broker, and the lines below take these away in turn.
    stage.seats->accounts[L"8001"] = L"VKCLOUD";
    EXPECT_FALSE(service->IsCloudBrokerAccount(L"8001"));  // nobody logged in
    service->SetCloudConfig(Config(L"VKCLOUD"));
    service->SetLoginUser(User(L"138", L"1"));
    EXPECT_TRUE(service->IsCloudBrokerAccount(L"8001"));
    EXPECT_FALSE(service->IsCloudBrokerAccount(L"8002"));
    EXPECT_FALSE(service->IsCloudBrokerAccount(L""));
    // The user stays logged in; only the current broker no longer fits that of the account.
    service->SetCloudConfig(Config(L"OTHER"));
    EXPECT_FALSE(service->IsCloudBrokerAccount(L"8001"));
    stage.Drop(stage.seats);
    // Restores the matching broker, so that the refusal below is due to the dropped seat service
    // alone.
    service->SetCloudConfig(Config(L"VKCLOUD"));
    EXPECT_FALSE(service->IsCloudBrokerAccount(L"8001"));
    EXPECT_FALSE(service->IsCloudServiceEnabled(Json::Value()));
}

TEST_F(CloudServiceState, RequestsWaitForTheThreadAndLeaveInTheirOrder)
{
    // Ends the fixture's service, so that the one made below is the only one that can answer on
    // this stage.
    service->OnStop();
    const Handle<CloudService> held { new CloudService };
    CloudService& waiting = *held;
    std::vector<std::wstring> uuids;
    // The loop counter goes in as message id, which lets the check below tie each uuid to its
    // place in the queue.
    for (int i = 0; i < 3; ++i) uuids.push_back(waiting.AddRequest(Request(2, "https://127.0.0.1:1/x", i)));
    EXPECT_NE(uuids[0], uuids[1]);
    // Takes the whole queue at once, so the second call below finds it empty.
    const auto taken = waiting.TakePendingRequests();
    ASSERT_EQ(taken.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(taken[std::size_t(i)].uuid, uuids[std::size_t(i)]);
        EXPECT_EQ(taken[std::size_t(i)].msgId, i);
    }
    EXPECT_TRUE(waiting.TakePendingRequests().empty());
    // Queued before the start, answered after it.
    const std::wstring early = waiting.AddRequest(Request(2, "https://127.0.0.1:1/x", 9));
    waiting.OnStart();
    ASSERT_TRUE(stage.heard->WaitFor(Veko::Interface::CloudHttpResultMsg, 1, 60s));
    // Compares the uuid only: the point is that the early request is answered, not how the call to
    // the address ended.
    EXPECT_EQ(stage.heard->Of(Veko::Interface::CloudHttpResultMsg)[0][L"Uuid"].asString(), early);
    waiting.OnStop();
    // Puts a started service back into the member for TearDown to stop.
    service = stage.Started();
}

TEST(CloudAnswers, ResultCodesHaveTheirTexts)
{
    // Codes are compared as text. One without an entry, such as "3", "0" or the empty one, gives
    // an empty text and no general message.
    const struct {
        const wchar_t* code;
        const wchar_t* text;
    } cases[] = {
        { L"1", L"请求缺少参数" },          { L"2", L"服务器连接异常，请稍后再试" },
        { L"98", L"提交数据重复" },         { L"99", L"上一个请求没有完成以前不能重复提交" },
        { L"1000", L"登录信息失效，需要重新登录" }, { L"3", L"" }, { L"", L"" }, { L"0", L"" },
    };
    for (const auto& c : cases) EXPECT_EQ(zrcloud::CloudResultText(c.code), c.text);
}

TEST(CloudAnswers, TheLoggedCopyHasNoTokenWhereverItStands)
{
    // "MsgContent" is a text that itself holds JSON, with tokens under three names and at three
    // places: in an object, in an object inside a list, and at the top.
    Json::Value record(Json::objectValue);
    record[L"Uuid"] = L"u";
    record[L"MsgId"] = 0;
    record[L"MsgContent"] =
        LR"({"loginUser":{"returnFlag":"0","token":"T-1","rtoken":"R-1"},"list":[{"auth_token":"A-1","x":1}],"token":"T-2"})";
    const std::wstring logged = zrcloud::CloudSvc::LoggedRecord(record);
    for (const wchar_t* secret : { L"T-1", L"R-1", L"A-1", L"T-2" })
        EXPECT_EQ(logged.find(secret), std::wstring::npos) << platform::WideToUtf8(secret);
    EXPECT_NE(logged.find(L"returnFlag"), std::wstring::npos);
    // The content stands as a text inside the record's JSON, so its quotes carry a backslash in
    // the log: the search is for \"x\":1. Values beside a removed token must survive.
    EXPECT_NE(logged.find(L"\\\"x\\\":1"), std::wstring::npos);
    // Content that is not JSON and very long is cut: 100000 characters go in and the whole logged
    // record stays below 70000.
    record[L"MsgContent"] = std::wstring(100000, L'x');
    EXPECT_LT(zrcloud::CloudSvc::LoggedRecord(record).size(), 70000u);
}

TEST(CloudAnswers, ContentIsDecodedWithoutZeroWidthSpacesOrMalformedBytes)
{
    CloudStage stage { "content" };
    // E2 80 8B is a zero-width space, once in front of the JSON and once inside its text. C2 B7,
    // C3 A9 and F0 9F 98 80 are valid characters of two, two and four bytes, which must stay. FF
    // cannot occur in UTF-8 and is dropped without losing what surrounds it.
    zrcloud::CloudSvc::ProceedResult(L"u-1", 4, 0, "\xE2\x80\x8B{\"a\":\"\xC2\xB7\xC3\xA9\xF0\x9F\x98\x80\xFF\xE2\x80\x8B\"}", 0);
    ASSERT_TRUE(stage.heard->WaitFor(Veko::Interface::CloudHttpResultMsg, 1, 10s));
    const Json::Value heard = stage.heard->Of(Veko::Interface::CloudHttpResultMsg)[0];
    EXPECT_EQ(heard[L"MsgContent"].asString(), L"{\"a\":\"·é\U0001F600\"}");
    EXPECT_EQ(heard[L"MsgId"].asInt(), 4);
    EXPECT_EQ(heard[L"Uuid"].asString(), L"u-1");
}

TEST(CloudAnswers, TheWholeTextOfAMessageIsAskedOfThePushSession)
{
    CloudStage stage { "fulltext" };
    // No session manager is on the stage yet, so there is nobody to ask and the answer is false.
    EXPECT_FALSE(zrcloud::QueryFullMsgContent(Json::Value()));
    const Handle<FakeSessions> sessions { new FakeSessions };
    stage.Add(sessions);
    Json::Value record(Json::objectValue);
    record[L"msg_id"] = L"0000000003";
    EXPECT_TRUE(zrcloud::QueryFullMsgContent(record));
    ASSERT_EQ(sessions->session->calls.size(), 1u);
    // The record reaches the session as compact JSON behind the name of the function to call.
    EXPECT_EQ(sessions->session->calls[0], L"Call QueryFullMsgContent {\"msg_id\":\"0000000003\"}\n");
}

}  // namespace
}  // namespace cloudtest
