// The push-message session against the push simulator: login and subscriptions, their 5 s
// spacing on the virtual clock, log-outs, pushed messages, function calls and bad frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "platform/clock.h"
#include "proxy/proxy_server.h"
#include "push_support.h"
#include "sdk/json/reader.h"
#include "sdk/json/writer.h"

using namespace pushtest;
using namespace Veko::QuoteCom;

namespace {

using qsessiontest::WaitUntil;
using Veko::Interface::MsgTimerFired;

class PushSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::UseVirtualClock(true, 1'000'000);
        stage.AddProductInfo();
        // Port 0 lets the system pick a free port, so Params has to ask server.Port() for it after
        // this call.
        ASSERT_TRUE(server.Start(0));
        ConnectMgr::Instance().Start();
        session = new MsgSession;
    }
    void TearDown() override
    {
        // The session goes first, while the manager and the server it uses are still running; the
        // real clock comes back last, so nothing taken down here sees time jump.
        session->Logout(Json::Value());
        session->Dispose();
        ConnectMgr::Instance().Stop();
        server.Stop();
        stage.hp->RecycleAll();
        platform::UseVirtualClock(false);
    }

    // The UUID is what tests vary to make a login differ from the one before. BrokerID "7" is also
    // the organisation of the channel that Push writes to, so changing one without the other
    // leaves Push without a subscriber.
    Json::Value Params(const std::wstring& uuid = L"u1")
    {
        Json::Value params(Json::objectValue);
        params[L"Address"] = L"127.0.0.1";
        params[L"Port"] = server.Port();
        params[L"UUID"] = uuid;
        params[L"BrokerID"] = L"7";
        return params;
    }
    // Requests the server received (no notes), optionally of one type.
    std::vector<sim::LoggedRequest> Received(int type = -1)
    {
        std::vector<sim::LoggedRequest> found;
        // Notes carry a negative type, so they are dropped even when no type is asked for.
        for (const auto& entry : server.Log().Snapshot())
            if (entry.type >= 0 && (type < 0 || entry.type == type)) found.push_back(entry);
        return found;
    }
    std::vector<int> Types()
    {
        std::vector<int> types;
        for (const auto& entry : Received()) types.push_back(entry.type);
        return types;
    }
    // The count runs from the start of the log, not from this call. To wait for a repeated
    // request, pass the total: WaitForType(1, 2) waits for the second public subscription, while
    // WaitForType(1) would return at once on the first.
    bool WaitForType(int type, std::size_t count = 1)
    {
        return WaitUntil([&] { return Received(type).size() >= count; });
    }
    // Logs in and waits for state 4 and the public subscription.
    void LoginReady(const Json::Value& params)
    {
        // A failed ASSERT leaves only this helper, not the calling test, which then runs on
        // against a session that is not ready. When a test fails in several places, look at the
        // failure reported here first.
        ASSERT_TRUE(session->Login(params));
        ASSERT_TRUE(WaitUntil([&] { return session->GetStatus() == 4; }));
        ASSERT_TRUE(WaitForType(1));
        // The server logs a request before it stores the subscription.
        ASSERT_TRUE(WaitUntil([&] { return Subscription(false)[L"uuid"] == params[L"UUID"]; }));
    }
    // A push to the public channel, once a subscriber got it.
    void Push(int type, const std::string& body, bool zlib = false)
    {
        // A try that reaches nobody returns 0 and is repeated, because the subscription may not be
        // stored yet. The first try that reaches a subscriber ends the loop, so the message is not
        // pushed again.
        ASSERT_TRUE(WaitUntil([&] { return server.PushText({ "7", "" }, type, body, zlib) > 0; }));
    }
    // The newest live timer whose options match (a due time below 0 matches any); null when none.
    Json::Value Timer(int dueTime, int period)
    {
        Json::Value found;
        int newest = -1;
        for (const auto& [id, timer] : stage.time->timers) {
            if (timer.deleted) continue;
            // An option that is not set reads as 0, here and for the period, so Timer(-1, 0) also
            // finds timers created without a period.
            if (dueTime >= 0 && timer.options.get(L"DueTime", Json::Value(0)).asInt() != dueTime) continue;
            if (timer.options.get(L"Period", Json::Value(0)).asInt() != period) continue;
            // The id is one character followed by digits. Comparing the digits as a number puts 10
            // after 9, which a comparison as text would reverse.
            const int number = std::stoi(std::string(id.begin() + 1, id.end()));
            if (number > newest) {
                newest = number;
                found = Json::Value(id);
            }
        }
        return found;
    }
    // Stands in for the timer service: the session gets the same notification as from a real
    // timer, on the test's own thread, so its handler has returned when this does.
    void Fire(const Json::Value& timerId)
    {
        Json::Value message(Json::objectValue);
        message[L"TimerID"] = timerId;
        session->OnVekoNotify(MsgTimerFired, message, Json::Value());
    }
    // Time passes and the request timer sweeps.
    void Sweep(std::uint64_t ms)
    {
        // The clock has to move before the timer fires, since the sweep judges the age of requests
        // by it. The timer with due time and period 1000 is the session's request timer.
        platform::AdvanceVirtualClock(ms);
        Fire(Timer(1000, 1000));
    }
    // The newest connection's subscription.
    Json::Value Subscription(bool isPrivate)
    {
        Json::Value found;
        int newest = 0;
        // An older connection may still be listed after a new login, so the highest connection
        // number wins. With no match the result is null, which lets callers poll this inside
        // WaitUntil.
        for (const auto& sub : server.Subscriptions())
            if (sub.channel.IsPrivate() == isPrivate && sub.connection > newest) {
                newest = sub.connection;
                found = sub.request;
            }
        return found;
    }

    // Members are destroyed in reverse order, so the session handle is released before the server,
    // and the stage goes last. Keep the stage first when adding members.
    PushStage stage;
    sim::PushServer server;
    Handle<MsgSession> session;
};

TEST_F(PushSessionTest, LoginSubscribesPubliclyAtOnceAndPrivatelyAfterTheFiveSecondSweep)
{
    server.AddUser({ "7", "77", "tok" });
    Json::Value params = Params();
    params[L"userId"] = L"77";
    params[L"token"] = L"tok";
    params[L"rtoken"] = L"refresh-9";
    // The password and the refresh token are given only to show that they go nowhere: neither body
    // below contains them, and the log lines are searched for both.
    params[L"Password"] = L"pw";
    LoginReady(params);

    Json::Value expected(Json::objectValue);
    expected[L"uuid"] = L"u1";
    expected[L"device_type"] = L"3";
    expected[L"orgcode"] = L"7";
    expected[L"client_code"] = L"VEKO";
    expected[L"client_ver"] = L"VekoPro 2.1.0";
    // The key ends in a blank. The bodies are compared as whole objects, so a trimmed key, or any
    // additional member, makes the comparison fail.
    expected[L"device_token "] = L"";
    expected[L"method"] = L"0";
    expected[L"last_msg_id"] = L"";
    EXPECT_EQ(Subscription(false), expected);
    // The fast writer's text with its line feed.
    const auto first = Received(1);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_FALSE(first[0].text.empty());
    EXPECT_EQ(first[0].text.back(), '\n');

    // The private subscription waits for the public one to fail, over 5000 ms later.
    Sweep(5000);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_TRUE(Received(2).empty());
    Sweep(1);
    ASSERT_TRUE(WaitForType(2));
    ASSERT_TRUE(WaitUntil([&] { return !Subscription(true).isNull(); }));
    Json::Value expectedPrivate(Json::objectValue);
    expectedPrivate[L"user_id"] = L"77";
    expectedPrivate[L"auth_token"] = L"tok";
    expectedPrivate[L"orgcode"] = L"7";
    expectedPrivate[L"method"] = L"0";
    expectedPrivate[L"last_msg_id"] = L"";
    EXPECT_EQ(Subscription(true), expectedPrivate);
    EXPECT_EQ(Types(), (std::vector<int> { 1, 2 }));

    // The status is set before it is posted: the last post may still be on its way.
    WaitUntil([&] { return stage.hp->States().size() >= 2; });
    EXPECT_EQ(stage.hp->States(), (std::vector<int> { 1, 4 }));
    const Json::Value info = session->GetSessionInfo();
    EXPECT_EQ(info[L"ServerAddr"], Json::Value(L"127.0.0.1"));
    EXPECT_EQ(info[L"ServerPort"], Json::Value(server.Port()));
    EXPECT_EQ(info[L"BrokerID"], Json::Value(L"7"));
    EXPECT_EQ(session->GetInfoValue(L"SessionInfo")[L"SessionType"], Json::Value(L"MsgSession"));
    EXPECT_EQ(session->GetInfoValue(L"UserData")[L"LastMsgID"], Json::Value(L"0"));
    EXPECT_EQ(session->GetCloseReason(), 0);

    const auto lines = stage.log->Lines(L"MsgSession");
    EXPECT_TRUE(stage.log->Has(L"云服务推送端口连接成功", L"MsgSession"));
    EXPECT_TRUE(stage.log->Has(L"尝试连接云服务推送服务器，请求端口|127.0.0.1:" + std::to_wstring(server.Port()), L"MsgSession"));
    bool loggedLogin = false;
    for (const auto& line : lines) {
        // This is a substring search, so it also forbids keys such as "token" or "rtoken" in the
        // log, not just their values.
        EXPECT_EQ(line.find(L"tok"), std::wstring::npos);
        EXPECT_EQ(line.find(L"refresh-9"), std::wstring::npos);
        EXPECT_EQ(line.find(L"pw"), std::wstring::npos);
        // Matches lines that start with "Login:". Requiring one shows that the searches above ran
        // over the logged login and did not pass merely because nothing was logged.
        loggedLogin = loggedLogin || line.rfind(L"Login:", 0) == 0;
    }
    EXPECT_TRUE(loggedLogin);
}

// Uses no fixture: both functions are static and build their body from the parameters alone, so no
// login or server is involved.
TEST(PushSubscriptionBodies, ResumeIdsAndDefaultsFillTheBodies)
{
    struct Case {
        const char* name;
        Json::Value params;
        const wchar_t* method;
        const wchar_t* last;
        const wchar_t* orgcode;
    };
    const auto with = [](const wchar_t* key, const Json::Value& value) {
        Json::Value params(Json::objectValue);
        params[key] = value;
        return params;
    };
    // Only a resume id given as text switches method from "0" to "1" and is copied to last_msg_id.
    // The number 123 is treated as missing, just as the number 7 for the broker gives the default
    // orgcode "0".
    const Case cases[] = {
        { "no resume id", Json::Value(Json::objectValue), L"0", L"", L"0" },
        { "resume id", with(L"LastPublicMsgID", Json::Value(L"123")), L"1", L"123", L"0" },
        { "a number is no id", with(L"LastPublicMsgID", Json::Value(123)), L"0", L"", L"0" },
        { "numeric broker reads as absent", with(L"BrokerID", Json::Value(7)), L"0", L"", L"0" },
        { "not an object", Json::Value(L"x"), L"0", L"", L"0" },
    };
    for (const Case& c : cases) {
        const Json::Value body = MsgSession::PublicSubscription(c.params);
        EXPECT_EQ(body[L"method"], Json::Value(c.method)) << c.name;
        EXPECT_EQ(body[L"last_msg_id"], Json::Value(c.last)) << c.name;
        EXPECT_EQ(body[L"orgcode"], Json::Value(c.orgcode)) << c.name;
        // Without the system information service the version is left out.
        EXPECT_FALSE(body.isMember(L"client_ver")) << c.name;
        EXPECT_TRUE(body.isMember(L"device_token ")) << c.name;
    }
    Json::Value params(Json::objectValue);
    // The private body resumes from its own key, LastPrivateMsgID, so the two channels can
    // continue from different messages.
    params[L"LastPrivateMsgID"] = L"p9";
    params[L"BrokerID"] = L"3";
    const Json::Value privateBody = MsgSession::PrivateSubscription(params);
    EXPECT_EQ(privateBody[L"method"], Json::Value(L"1"));
    EXPECT_EQ(privateBody[L"last_msg_id"], Json::Value(L"p9"));
    EXPECT_EQ(privateBody[L"orgcode"], Json::Value(L"3"));
    // Sent even without a user.
    EXPECT_EQ(privateBody[L"user_id"], Json::Value(L""));
    EXPECT_EQ(privateBody[L"auth_token"], Json::Value(L""));
}

// A resume id asks the server for what was kept after it; the server sends it as one list.
TEST_F(PushSessionTest, AResumeIdBringsBackTheMessagesKeptAfterIt)
{
    Json::Value system(Json::objectValue), trade(Json::objectValue);
    system[L"msg_type"] = L"3";
    trade[L"msg_type"] = L"6";
    // Injected before anyone is connected, so the messages can only arrive by way of the resume
    // request. Resuming from ids[0] leaves ids[1] of kind 6 and ids[2] of kind 3, which is why a
    // Post comes before a Send below.
    const auto ids = server.Inject({ "7", "" }, { system, trade, system });
    ASSERT_EQ(ids.size(), 3u);
    Json::Value params = Params();
    params[L"LastPublicMsgID"] = platform::Utf8ToWide(ids[0]);
    LoginReady(params);
    EXPECT_EQ(Subscription(false)[L"method"], Json::Value(L"1"));
    EXPECT_EQ(Subscription(false)[L"last_msg_id"], Json::Value(platform::Utf8ToWide(ids[0])));
    ASSERT_TRUE(WaitUntil([&] { return stage.normal->PushCalls().size() == 2; }));
    EXPECT_EQ(stage.normal->PushCalls(), (std::vector<std::string> { "Post(copy) 58007118", "Send 58007105" }));
    EXPECT_EQ(stage.normal->PushPayloads()[1][L"msg_id"], Json::Value(platform::Utf8ToWide(ids[2])));
}

TEST_F(PushSessionTest, TheSameParametersInStateFourOnlySubscribeAgain)
{
    const Json::Value params = Params();
    LoginReady(params);
    // The first sweep fails the public subscription and lets the private one out, so request 2 is
    // the one outstanding when the second login is made.
    Sweep(5001);
    ASSERT_TRUE(WaitForType(2));
    const auto connection = session->Connection();

    // Each request waits for the one before it to fail.
    ASSERT_TRUE(session->Login(params));
    Sweep(5001);
    ASSERT_TRUE(WaitForType(5));
    Sweep(5001);
    ASSERT_TRUE(WaitForType(1, 2));
    Sweep(5001);
    ASSERT_TRUE(WaitForType(2, 2));
    // Absence cannot be waited for; the pause gives a surplus request time to arrive before the
    // whole list is compared.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(Types(), (std::vector<int> { 1, 2, 5, 1, 2 }));
    EXPECT_EQ(session->Connection(), connection);
    EXPECT_EQ(session->GetStatus(), 4);
    const auto all = Received();
    for (const auto& entry : all) EXPECT_EQ(entry.connection, all.front().connection);
}

TEST_F(PushSessionTest, LogoutsUnsubscribeOrCloseEverything)
{
    LoginReady(Params());
    Json::Value options(Json::objectValue);
    // With this option Logout only queues an unsubscription and the session stays in state 4. The
    // null options further down take the other path, which closes the connection and sets state 0.
    options[L"UnsubscribePrivateMsg"] = true;
    session->Logout(options);
    // The private subscription was still queued; the unsubscription follows it.
    Sweep(5001);
    ASSERT_TRUE(WaitForType(2));
    Sweep(5001);
    ASSERT_TRUE(WaitForType(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(Types(), (std::vector<int> { 1, 2, 5 }));
    EXPECT_EQ(session->GetStatus(), 4);
    EXPECT_TRUE(session->Connection());

    session->Logout(Json::Value());
    EXPECT_EQ(session->GetStatus(), 0);
    EXPECT_EQ(session->GetCloseReason(), CloseByLogout);
    EXPECT_FALSE(session->Connection());
    EXPECT_TRUE(WaitUntil([&] { return server.Base().ConnectionCount() == 0; }));
    // A log-out while not connected sends nothing.
    session->Logout(options);
    // The one request counted is the unsubscription sent before the connection was closed.
    EXPECT_EQ(Received(5).size(), 1u);
}

TEST_F(PushSessionTest, OtherParametersLogOutAndConnectAnew)
{
    LoginReady(Params(L"u1"));
    const auto first = session->Connection();
    // The different UUID makes this a new login: the session logs out and connects again, which
    // shows in the states as 1, 4 for the first login, 0 for the log-out, and 1, 4 for the second.
    ASSERT_TRUE(session->Login(Params(L"u2")));
    ASSERT_TRUE(WaitUntil([&] { return session->GetStatus() == 4; }));
    ASSERT_TRUE(WaitForType(1, 2));
    EXPECT_NE(session->Connection(), first);
    const auto subscriptions = Received(1);
    EXPECT_NE(subscriptions[0].connection, subscriptions[1].connection);
    EXPECT_TRUE(WaitUntil([&] { return Subscription(false)[L"uuid"] == Json::Value(L"u2"); }));
    WaitUntil([&] { return stage.hp->States().size() >= 5; });
    EXPECT_EQ(stage.hp->States(), (std::vector<int> { 1, 4, 0, 1, 4 }));
}

TEST_F(PushSessionTest, PushedMessagesAreSentOrPostedOnTheConnectionsThread)
{
    LoginReady(Params());
    // Both messages travel in one frame, and the recorded calls keep the order of the list: kind 1
    // is sent, kind 5 is posted.
    Push(2, "{\"msg_list\":[{\"msg_type\":\"1\"},{\"msg_type\":\"5\"}]}");
    ASSERT_TRUE(WaitUntil([&] { return stage.normal->PushCalls().size() == 2; }));
    EXPECT_EQ(stage.normal->PushCalls(), (std::vector<std::string> { "Send 58007105", "Post(copy) 58007118" }));
    EXPECT_EQ(stage.normal->PushPayloads()[1][L"msg_type"], Json::Value(L"5"));
    // Only the Send records its thread, hence one entry for two messages. It differs from the
    // test's thread because the handler runs where the frame was read.
    ASSERT_EQ(stage.normal->sendThreads.size(), 1u);
    EXPECT_NE(stage.normal->sendThreads[0], std::this_thread::get_id());

    // A compressed message far past 64 KiB arrives whole.
    const std::string content(100000, 'c');
    Push(1, "{\"msg_type\":\"2\",\"content\":\"" + content + "\"}", true);
    ASSERT_TRUE(WaitUntil([&] { return stage.normal->PushCalls().size() == 3; }));
    // Index 2, because the two messages pushed earlier are still in the record.
    EXPECT_EQ(stage.normal->PushPayloads()[2][L"content"].asString().size(), content.size());
}

// A handler of a system message logs the session out (or in anew) on the connection's own
// reader: the reader lets itself go instead of waiting for itself.
TEST_F(PushSessionTest, HandlersMayLogOutOrLogInAgainFromTheReader)
{
    LoginReady(Params(L"u1"));
    // Raised on the reader's thread and polled by the test, so it has to be atomic. It goes up
    // only after Login or Logout has returned, so reaching the expected count also proves that the
    // call did not block on its own thread.
    std::atomic<int> handled { 0 };
    stage.normal->onSend = [&](std::uint32_t, const Json::Value& message) {
        if (message[L"act"] == Json::Value(L"logout"))
            session->Logout(Json::Value());
        else
            session->Login(Params(L"u2"));
        ++handled;
    };
    Push(1, "{\"msg_type\":\"1\",\"act\":\"login\"}");
    ASSERT_TRUE(WaitUntil([&] { return handled == 1; }));
    ASSERT_TRUE(WaitUntil([&] { return session->GetStatus() == 4; }));
    ASSERT_TRUE(WaitUntil([&] { return Subscription(false)[L"uuid"] == Json::Value(L"u2"); }));

    // While the first connection lingers, the next push could be counted as delivered there and
    // never reach the new session. Waiting for a single connection rules that out.
    ASSERT_TRUE(WaitUntil([&] { return server.Base().ConnectionCount() == 1; }));
    Push(1, "{\"msg_type\":\"1\",\"act\":\"logout\"}");
    ASSERT_TRUE(WaitUntil([&] { return handled == 2; }));
    EXPECT_EQ(session->GetStatus(), 0);
    EXPECT_FALSE(session->Connection());
    // The handler holds a reference to the local counter, so it must be removed before the test
    // body ends.
    stage.normal->onSend = nullptr;
}

TEST_F(PushSessionTest, DispatchFollowsTheTypeAndTheMessageKind)
{
    // This connection belongs to the test and is only marked ready, without a socket. Packets go
    // straight into OnPacket on the test's thread, so each result can be compared at once, without
    // waiting.
    Handle<MsgConnect> ready(new MsgConnect());
    ready->SetState(StateReady);
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    struct Case {
        const char* name;
        std::uint8_t type;
        std::string body;
        std::vector<std::string> calls;
    };
    const std::string send = "Send 58007105", post = "Post(copy) 58007118";
    // Kinds 1 to 3 are expected as a Send and 4 to 6 as a Post. The kind must be text and is read
    // from its leading digits, so "4x" counts as 4 and " 3" as 3. Once msg_list is present, the
    // msg_type beside it is ignored, even if the list is only a number. An answer of type 8
    // delivers its result only when error is the number 0.
    const Case cases[] = {
        { "list in order", 2, "{\"msg_list\":[{\"msg_type\":\"1\"},{\"msg_type\":\"5\"}]}", { send, post } },
        { "list as object", 3, "{\"msg_list\":{\"a\":{\"msg_type\":\"2\"},\"b\":{\"msg_type\":\"6\"}}}", { send, post } },
        { "list of another type", 1, "{\"msg_list\":5,\"msg_type\":\"1\"}", {} },
        { "numeric kind", 1, "{\"msg_type\":1}", {} },
        { "leading digits count", 1, "{\"msg_type\":\"4x\"}", { post } },
        { "leading blanks are skipped", 1, "{\"msg_type\":\" 3\"}", { send } },
        { "kinds outside 1-6", 1, "{\"msg_list\":[{\"msg_type\":\"7\"},{\"msg_type\":\"0\"},{\"msg_type\":\"\"}]}", {} },
        { "answer with error 0", 8, "{\"error\":0,\"result\":{\"msg_type\":\"4\"}}", { post } },
        { "answer with error 1", 8, "{\"error\":1,\"result\":{\"msg_type\":\"4\"}}", {} },
        { "answer without error", 8, "{\"result\":{\"msg_type\":\"4\"}}", {} },
        { "answer with a text error", 8, "{\"error\":\"0\",\"result\":{\"msg_type\":\"4\"}}", {} },
        { "answer without result", 8, "{\"error\":0}", {} },
        { "other types", 0, "{\"msg_type\":\"1\"}", {} },
        { "type 5", 5, "{\"msg_type\":\"1\"}", {} },
        { "type 4", 4, "{\"msg_type\":\"1\"}", {} },
        { "not JSON", 1, "{\"msg_type\":\"1\"", {} },
        { "nested too deep", 1, deep, {} },
        { "NUL-filled", 1, std::string(20, '\0'), {} },
        { "array root", 1, "[{\"msg_type\":\"1\"}]", {} },
        { "UTF-8 text", 2, "{\"msg_type\":\"1\",\"title\":\"通知\"}", { send } },
    };
    for (const Case& c : cases) {
        {
            std::lock_guard<std::mutex> guard(stage.normal->lock);
            // Clearing before each case leaves only that case's calls to compare; otherwise a case
            // that expects none would see those of earlier ones.
            stage.normal->calls.clear();
        }
        const Bytes packet = Frame(c.type, 0, BytesOf(c.body));
        session->OnPacket(ConnectionHandle(ready.get()), packet.data(), packet.size());
        EXPECT_EQ(stage.normal->PushCalls(), c.calls) << c.name;
    }
    // Reads the payload delivered last, so the UTF-8 case has to stay at the end of the table.
    EXPECT_EQ(stage.normal->PushPayloads().back()[L"title"], Json::Value(L"通知"));

    // Short packets and connections that are not ready deliver nothing.
    {
        std::lock_guard<std::mutex> guard(stage.normal->lock);
        stage.normal->calls.clear();
    }
    const Bytes packet = Frame(1, 0, BytesOf("{\"msg_type\":\"1\"}"));
    // Each of the three calls breaks one condition for a packet that would otherwise be sent: its
    // length, the state of the connection, or the presence of a connection.
    session->OnPacket(ConnectionHandle(ready.get()), packet.data(), 9);
    ready->SetState(StateTcpConnected);
    session->OnPacket(ConnectionHandle(ready.get()), packet.data(), packet.size());
    session->OnPacket(ConnectionHandle(), packet.data(), packet.size());
    EXPECT_TRUE(stage.normal->PushCalls().empty());
}

// Mutated message bodies of every type: nothing breaks, and only the two messages come out.
TEST_F(PushSessionTest, FuzzedBodiesReachTheDispatcherSafely)
{
    Handle<MsgConnect> ready(new MsgConnect());
    ready->SetState(StateReady);
    const std::string seed = "{\"msg_list\":[{\"msg_type\":\"1\",\"t\":\"通\"},{\"msg_type\":\"5\"}],"
                             "\"error\":0,\"result\":{\"msg_type\":\"4\"}}";
    // The fixed seed gives the same 3000 bodies on every run, so a failure can be reproduced.
    std::mt19937 random(121);
    for (int round = 0; round < 3000; ++round) {
        std::string body = seed;
        // One to four edits per round. The loop stops when an erase has emptied the body, because
        // the remainder by a size of 0 below would be undefined.
        for (int edits = 1 + static_cast<int>(random() % 4); edits > 0 && !body.empty(); --edits) {
            const std::size_t at = random() % body.size();
            switch (random() % 3) {
            case 0: body[at] = static_cast<char>(random()); break;
            case 1: body.erase(at, 1 + random() % 8); break;
            // The literal has eight characters and its closing NUL, so index 8 inserts a NUL byte
            // into the body.
            default: body.insert(at, 1, "{}[]\":,0"[random() % 9]); break;
            }
        }
        const Bytes packet = Frame(static_cast<std::uint8_t>(random() % 10), 0, BytesOf(body));
        session->OnPacket(ConnectionHandle(ready.get()), packet.data(), packet.size());
    }
    // Edits may turn one kind into another or remove messages, so neither number nor order is
    // checked, only that nothing but these two calls was made.
    for (const std::string& call : stage.normal->PushCalls())
        EXPECT_TRUE(call == "Send 58007105" || call == "Post(copy) 58007118") << call;
}

TEST_F(PushSessionTest, FunctionCallsGoOutOnlyByTheirTwoNames)
{
    Json::Value report(Json::objectValue);
    report[L"msg_id"] = L"1";
    report[L"state"] = L"read";
    // Before a login there is no connection to send on, so even a known name is refused.
    EXPECT_FALSE(session->CallFunction(Json::Value(L"ReportMsgState"), report, Json::Value()));

    LoginReady(Params());
    // Has to come before the calls: the public subscription is still unanswered and the private
    // one is queued, and in normal mode the calls would wait behind both.
    session->SetHighSpeedMode(true);
    EXPECT_FALSE(session->CallFunction(Json::Value(L"Other"), report, Json::Value()));
    EXPECT_FALSE(session->CallFunction(Json::Value(7), report, Json::Value()));
    EXPECT_FALSE(session->Subscribe({ Veko::STKPTR() }));
    EXPECT_TRUE(session->RequestDynData({}, Json::Value()).isNull());
    EXPECT_TRUE(session->CallFunction(Json::Value(L"ReportMsgState"), report, Json::Value()));
    ASSERT_TRUE(WaitForType(8));
    Json::Value sent;
    // Comparing the parsed text shows that the parameters go out as the body unchanged, whatever
    // the writer does with layout.
    ASSERT_TRUE(Json::Reader().parseUtf8(Received(8)[0].text, sent));
    EXPECT_EQ(sent, report);

    // The full-text query is answered with the kept message, which is then dispatched.
    const auto ids = server.Inject({ "7", "" }, { [] {
                                        Json::Value m(Json::objectValue);
                                        m[L"msg_type"] = L"2";
                                        return m;
                                    }() });
    // Exactly one call, from the injected message that is pushed to the subscriber at once. The
    // query then makes it two, so the second payload is the answer.
    ASSERT_TRUE(WaitUntil([&] { return stage.normal->PushCalls().size() == 1; }));
    Json::Value query(Json::objectValue);
    query[L"msg_id"] = platform::Utf8ToWide(ids.at(0));
    EXPECT_TRUE(session->CallFunction(Json::Value(L"QueryFullMsgContent"), query, Json::Value()));
    ASSERT_TRUE(WaitUntil([&] { return stage.normal->PushCalls().size() == 2; }));
    EXPECT_EQ(stage.normal->PushPayloads()[1][L"msg_id"], query[L"msg_id"]);
    // The raised window let the calls pass the private subscription still waiting.
    EXPECT_EQ(Types(), (std::vector<int> { 1, 8, 8 }));
}

TEST_F(PushSessionTest, HighSpeedModeSetsTheWindowOfTheConnection)
{
    ConnectMgr::Instance().Stop();  // the connection stays unconnected
    session->Login(Params());
    const auto connection = session->Connection();
    ASSERT_TRUE(connection);
    RequestTable& table = connection->Requests();
    // The state is set by hand because the stopped manager will not connect; the table can then be
    // filled without a server taking part.
    connection->SetState(StateReady);
    struct Case {
        bool on;
        std::size_t window;
        std::size_t queued;
        int refused;
    };
    // Thirty requests are offered in each mode. Normally 5 enter the window, 20 are queued and 5
    // are refused; in high-speed mode 3 enter the window and the other 27 are all queued.
    for (const Case c : { Case { false, 5, 20, 5 }, Case { true, 3, 27, 0 } }) {
        table.Clear();
        session->SetHighSpeedMode(c.on);
        int refused = 0;
        for (int id = 1; id <= 30; ++id) refused += table.Add(id, 8, 0, BytesOf("{}"), false, nullptr, nullptr) ? 0 : 1;
        EXPECT_EQ(table.WindowSize(), c.window) << c.on;
        EXPECT_EQ(table.QueueSize(), c.queued) << c.on;
        EXPECT_EQ(refused, c.refused) << c.on;
    }
}

// Parameters of the wrong shape read as the defaults; nothing of them breaks the session.
TEST_F(PushSessionTest, ParametersOfTheWrongShapeTakeTheDefaults)
{
    ConnectMgr::Instance().Stop();
    Json::Value odd(Json::objectValue);
    odd[L"Port"] = L"80";
    odd[L"Address"] = 5;
    odd[L"EnableProxy"] = L"yes";
    odd[L"ProxyServer"] = L"kept as it is";
    odd[L"BrokerID"] = 7;
    odd[L"LastMsgID"] = Json::Value(Json::arrayValue);
    // Long enough that the logged login would exceed 1023 characters, which gives the length check
    // at the end something to cut.
    odd[L"UUID"] = std::wstring(5000, L'u');
    for (const Json::Value& params : { Json::Value(), Json::Value(L"junk"), odd }) {
        EXPECT_TRUE(session->Login(params));
        EXPECT_EQ(session->GetStatus(), 1);
        // This local hides the fixture's server inside the loop.
        const Json::Value server = session->GetInfoValue(L"Server");
        EXPECT_EQ(server[L"Port"], Json::Value(0));
        EXPECT_EQ(server[L"Address"], Json::Value(L""));
        EXPECT_EQ(server[L"EnableProxy"], Json::Value(false));
        const Json::Value user = session->GetInfoValue(L"UserData");
        EXPECT_EQ(user[L"LastMsgID"], Json::Value(L"0"));
        EXPECT_EQ(user[L"BrokerID"], Json::Value(L""));
        EXPECT_FALSE(session->Connection()->HasProxy());
    }
    // The session still holds the parameters of the last round, the odd ones. With the proxy not
    // enabled, its description is recorded as given, even though it is text and not an object.
    EXPECT_EQ(session->GetInfoValue(L"Server")[L"ProxyServer"], Json::Value(L"kept as it is"));
    // The logged login is cut to one line of at most 1023 characters.
    for (const auto& line : stage.log->Lines(L"MsgSession")) EXPECT_LE(line.size(), 1023u);
}

TEST_F(PushSessionTest, TheConnectTimerRecordsWhatWasReadyAndDisconnects)
{
    ConnectMgr::Instance().Stop();
    session->Login(Params());
    EXPECT_EQ(session->GetStatus(), 1);
    const Json::Value connectTimer = Timer(3000, 3000);
    ASSERT_FALSE(connectTimer.isNull());
    // The clock is not moved: the notification alone makes the session give up. The connection was
    // not ready, so code 2 for a connection timeout is recorded, and the timer is gone afterwards.
    Fire(connectTimer);
    EXPECT_EQ(session->GetSessionInfo()[L"ErrCode"], Json::Value(2));
    EXPECT_EQ(session->GetSessionInfo()[L"ErrMsg"], Json::Value(L"网络连接超时"));
    EXPECT_EQ(session->GetCloseReason(), CloseByConnectTimer);
    EXPECT_TRUE(Timer(3000, 3000).isNull());

    session->Connection()->SetState(StateReady);
    // The timer no longer exists, so the handler is called directly. With the connection marked
    // ready, the same handler records code 5, a request timeout.
    session->OnConnectTimer();
    EXPECT_EQ(session->GetSessionInfo()[L"ErrCode"], Json::Value(5));
    EXPECT_EQ(session->GetSessionInfo()[L"ErrMsg"], Json::Value(L"网络请求超时"));
}

TEST_F(PushSessionTest, TheSweepFailsUnansweredRequestsAndForgetsThem)
{
    LoginReady(Params());
    RequestTable& table = session->Connection()->Requests();
    // Request 1 is the public subscription, already sent; request 2 is the private one, known to
    // the table though still queued. A forgotten request reads as a negative type.
    EXPECT_EQ(table.GetPacketType(1), 1);
    EXPECT_EQ(table.GetPacketType(2), 2);
    Sweep(5001);
    ASSERT_TRUE(WaitForType(2));
    EXPECT_LT(table.GetPacketType(1), 0);
    // Request 1 has left the window and request 2 has taken its place, so the size is 1; the next
    // sweep removes that too and nothing is left to follow.
    EXPECT_EQ(table.WindowSize(), 1u);
    Sweep(5001);
    EXPECT_LT(table.GetPacketType(2), 0);
    EXPECT_EQ(table.WindowSize(), 0u);
}

TEST_F(PushSessionTest, ADroppedConnectionReconnectsAndSubscribesAgain)
{
    Json::Value params = Params();
    params[L"EnableRelogin"] = true;
    LoginReady(params);
    const auto first = session->Connection();
    server.Control("fault drop");
    ASSERT_TRUE(WaitUntil([&] { return session->GetStatus() == 6; }));
    // A period of 0 picks out the one-shot reconnection timer, whatever its delay. State 6 lasts
    // until this timer is fired.
    const Json::Value reconnect = Timer(-1, 0);
    ASSERT_FALSE(reconnect.isNull());
    Fire(reconnect);
    ASSERT_TRUE(WaitUntil([&] { return session->GetStatus() == 4; }));
    ASSERT_TRUE(WaitForType(1, 2));
    EXPECT_NE(session->Connection(), first);

    // A log-out while waiting to reconnect is not undone by the pending reconnection.
    server.Control("fault drop");
    ASSERT_TRUE(WaitUntil([&] { return session->GetStatus() == 6; }));
    // The id is taken before the log-out, since Timer skips deleted timers. Firing it afterwards
    // plays a notification that was already on its way.
    const Json::Value again = Timer(-1, 0);
    session->Logout(Json::Value());
    Fire(again);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(session->GetStatus(), 0);
    EXPECT_FALSE(session->Connection());
}

TEST_F(PushSessionTest, TheConnectionManagerKeepsTheConnectionAliveWithEmptyHeartbeats)
{
    LoginReady(Params());
    const Json::Value heartbeat = Timer(-1, 15000);
    ASSERT_FALSE(heartbeat.isNull());
    // Only the clock moves here. Sweep would also fire the request timer and send the private
    // subscription.
    platform::AdvanceVirtualClock(30001);
    // This timer is the manager's, not the session's, so it goes to the manager directly and not
    // through Fire.
    ConnectMgr::Instance().OnHeartbeatTimer(heartbeat);
    ASSERT_TRUE(WaitForType(0));
    EXPECT_EQ(Received(0)[0].bodyLength, 0u);
    EXPECT_EQ(session->GetStatus(), 4);
}

// Through a SOCKS5 proxy whose connect reply comes in pieces, finished by the reader; without
// EnableProxy the proxy description is not used.
TEST_F(PushSessionTest, TheProxyIsUsedOnlyWhenEnabled)
{
    sim::ProxyScript script;
    script.user = "u";
    script.password = "p";
    script.split = { 3, 4 };
    sim::ProxyServer proxy(script);
    ASSERT_TRUE(proxy.Start());
    Json::Value params = Params();
    params[L"ProxyServer"] = Json::Value(Json::objectValue);
    params[L"ProxyServer"][L"Type"] = 1;
    params[L"ProxyServer"][L"Address"] = L"127.0.0.1";
    params[L"ProxyServer"][L"Port"] = proxy.Port();
    params[L"ProxyServer"][L"Auth"] = true;
    params[L"ProxyServer"][L"Username"] = L"u";
    params[L"ProxyServer"][L"Password"] = L"p";

    LoginReady(params);
    EXPECT_EQ(proxy.ConnectionCount(), 0u);
    EXPECT_FALSE(session->Connection()->GetConfig().isMember(L"ProxyServer"));

    params[L"EnableProxy"] = true;
    LoginReady(params);
    // The first login already satisfies the waits in LoginReady, as the UUID is the same and one
    // request of type 1 is logged. Only the count of 2 shows that enabling the proxy led to a new
    // connection and subscription.
    ASSERT_TRUE(WaitForType(1, 2));
    EXPECT_EQ(proxy.ConnectionCount(), 1u);
    // Pushes come back through the proxy, once the direct connection is gone.
    ASSERT_TRUE(WaitUntil([&] { return server.Base().ConnectionCount() == 1; }));
    Push(1, "{\"msg_type\":\"6\"}");
    ASSERT_TRUE(WaitUntil([&] { return stage.normal->PushCalls().size() >= 1; }));
    EXPECT_EQ(stage.normal->PushCalls().back(), "Post(copy) 58007118");
    // The password never reaches the session's records.
    EXPECT_FALSE(session->GetInfoValue(L"Server")[L"ProxyServer"].isMember(L"Password"));
}

TEST_F(PushSessionTest, BadFramesFromTheServerAreDroppedOrCutTheConnection)
{
    LoginReady(Params());
    // Bodies that do not read, and a zlib bomb past a 1 MiB limit, are dropped; the stream goes on.
    session->Connection()->SetBodyLimit(1u << 20);
    Push(1, "not JSON at all");
    Push(1, "{\"msg_type\":\"1\"", true);
    server.SendRawToAll(sim::PushInflateBombFrame());
    // The frames share one stream and are read in order, so this message arriving as the only call
    // shows that the three before it were dropped without losing the frame boundaries.
    Push(1, "{\"msg_type\":\"3\"}");
    ASSERT_TRUE(WaitUntil([&] { return stage.normal->PushCalls().size() == 1; }));
    EXPECT_EQ(stage.normal->PushPayloads()[0][L"msg_type"], Json::Value(L"3"));
    EXPECT_EQ(session->GetStatus(), 4);

    // A header announcing nearly 4 GiB drops the connection before anything is allocated.
    server.SendRawToAll(sim::PushHugeLengthFrame());
    // State 0 and not 6, because these parameters do not enable relogin.
    ASSERT_TRUE(WaitUntil([&] { return session->GetStatus() == 0; }));
    EXPECT_EQ(stage.normal->PushCalls().size(), 1u);
}

}  // namespace
