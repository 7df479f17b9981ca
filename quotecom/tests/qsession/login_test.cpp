// Configuration and login of a quote session against the quote simulator.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "qsession_support.h"

using namespace qsessiontest;
using namespace Veko::QuoteCom;

namespace {

using QuoteSessionLogin = QuoteSessionFixture;

// What the session logged, one line each: its states and its connections' ends, in their order.
std::string SessionLog(quotetest::RecordingLog& log)
{
    std::string text;
    for (const std::wstring& line : log.Lines(L"QuoteSession")) text += platform::WideToUtf8(line) + "\n";
    return text;
}

TEST_F(QuoteSessionLogin, LogsInOnBothConnectionsAndBecomesActive)
{
    ASSERT_TRUE(session->Login(Settings()));
    ASSERT_TRUE(WaitUntil([&] { return session->GetStatus() == 5; }));

    const auto main = Requests("quote", 180);
    ASSERT_EQ(main.size(), 1u);
    // The simulator accepted the digest of the empty password; the blank of "|13 =" counts.
    EXPECT_EQ(Joined(main[0]), "1=0|2=u|3=<32 bytes>|9=1|10=1511|11=9|14=2|13=");
    EXPECT_EQ(main[0].bodyLength, std::string("1=0|2=u|3=D41D8CD98F00B204E9800998ECF8427E|9=1|10=1511|11=9|14=2|13 =").size());
    const auto push = Requests("quotepush", 180);
    ASSERT_EQ(push.size(), 1u);
    EXPECT_EQ(push[0].fields.at(0), std::make_pair(1, std::string("1")));
    EXPECT_EQ(push[0].fields.at(2), std::make_pair(10, std::string("1511")));
    EXPECT_EQ(push[0].fields.at(3), std::make_pair(11, std::string("9")));

    EXPECT_EQ(stage.container->GetJPathValue(L"jpath://KRLT/Veko/System/Quote/QuoteBrokerID", Json::Value()), Json::Value(9));
    EXPECT_EQ(stage.container->GetJPathValue(L"jpath://KRLT/Veko/System/Quote/TokenCode", Json::Value()), Json::Value(L"code"));
    // Keys the answer lacks are written as null all the same.
    EXPECT_TRUE(stage.container->Has(L"jpath://KRLT/Veko/System/Quote/RB"));
    // The status is set before it is posted: the last post may still be on its way.
    WaitUntil([&] { return !stage.hp->States().empty() && stage.hp->States().back() == 5; });
    // State 2 (one connection up) shows only when the connection thread saw one connection
    // ready before the other; both may come up in one round, and then 1 goes straight to 3.
    const std::vector<int> posted = stage.hp->States();
    std::vector<int> states = posted;
    if (states.size() > 1 && states[1] == 2) states.erase(states.begin() + 1);
    EXPECT_EQ(states, (std::vector<int> { 1, 3, 4, 5 })) << "posted: " << ::testing::PrintToString(posted);

    const Json::Value info = session->GetSessionInfo();
    EXPECT_EQ(info[L"ServerAddr"].asString(), L"127.0.0.1");
    EXPECT_EQ(info[L"Username"].asString(), L"u");
    EXPECT_EQ(info[L"BrokerID"].asInt(), 9);
    EXPECT_EQ(session->GetInfoValue(L"SessionInfo")[L"SessionType"].asString(), L"QuoteSession");
}

TEST_F(QuoteSessionLogin, TokenLoginCarriesTheTokenOfTheLoginAnswer)
{
    // Tokens are unsigned 32-bit numbers: one above the int range goes out as it came.
    for (const std::uint32_t token : { 42u, 0xF0000001u }) {
        SCOPED_TRACE(token);
        stage.quoteSim->Hooks()->Clear();
        sim::ScenarioRule mainAnswer;
        mainAnswer.server = "quote";
        mainAnswer.packetType = 180;
        mainAnswer.reply = sim::ScenarioRule::Reply::Bytes;
        mainAnswer.bytes = stage.quoteSim->LoginAnswer(token);
        stage.quoteSim->Hooks()->Add(mainAnswer);
        // The push side answers only a token login whose body is exactly field 6 = the token.
        sim::ScenarioRule pushAnswer = mainAnswer;
        pushAnswer.server = "quotepush";
        pushAnswer.fields = { { 1, "1" }, { 6, std::to_string(token) }, { 10, "1511" }, { 11, "9" } };
        stage.quoteSim->Hooks()->Add(pushAnswer);

        const std::size_t before = Requests("quotepush", 180).size();
        ASSERT_TRUE(session->Login(Settings()));
        ASSERT_TRUE(WaitUntil([&] { return session->GetStatus() == 5; }));
        const auto push = Requests("quotepush", 180);
        ASSERT_EQ(push.size(), before + 1);
        EXPECT_EQ(push.back().bodyLength, ("1=1|6=" + std::to_string(token) + "|10=1511|11 = 9").size());
        session->Logout(Json::Value());
    }
}

TEST_F(QuoteSessionLogin, RefusedLoginRecordsTheServersErrorAndEndsDisconnected)
{
    ASSERT_TRUE(session->Login(Settings(L"u", L"wrong")));
    // The error message is posted through the centre, so it may arrive after the state is set.
    ASSERT_TRUE(WaitUntil([&] {
        return ErrCode() == 4 && session->GetStatus() == 0
            && !stage.normal->Payloads(Veko::Interface::MsgSessionError).empty();
    }));
    EXPECT_EQ(ErrMsg(), L"用户名或密码错误(1002)");
    const auto errors = stage.normal->Payloads(Veko::Interface::MsgSessionError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0][L"ErrorCode"].asInt(), 1002);
    EXPECT_EQ(errors[0][L"ErrorDescription"].asString(), L"用户名或密码错误");
}

TEST_F(QuoteSessionLogin, ForgedUserNameConnectsNothing)
{
    EXPECT_FALSE(session->Login(Settings(L"u|9=7")));
    EXPECT_EQ(session->GetStatus(), 0);
    EXPECT_EQ(ErrCode(), ErrForgedField);
    EXPECT_EQ(ErrMsg().find(L"u|9=7"), std::wstring::npos);
    EXPECT_FALSE(session->MainConnection());
    EXPECT_FALSE(session->PushConnection());
}

TEST_F(QuoteSessionLogin, PasswordsNeverReachTheLog)
{
    Json::Value settings = Settings(L"u", L"secret1");
    settings[L"EnableProxy"] = false;
    settings[L"ProxyServer"] = Json::Value(Json::objectValue);
    settings[L"ProxyServer"][L"Password"] = L"secret2";
    settings[L"ProxyServer"][L"Port"] = 1080;
    session->Login(settings);
    bool sawLogin = false;
    for (const auto& line : stage.log->Lines(L"QuoteSession")) {
        EXPECT_EQ(line.find(L"secret"), std::wstring::npos) << platform::WideToUtf8(line);
        sawLogin = sawLogin || line.rfind(L"Login:", 0) == 0;
    }
    EXPECT_TRUE(sawLogin);
    // Without EnableProxy the proxy description does not reach the connections.
    EXPECT_FALSE(session->MainConnection()->GetConfig().isMember(L"ProxyServer"));
    EXPECT_FALSE(session->PushConnection()->GetConfig().isMember(L"ProxyServer"));
}

TEST_F(QuoteSessionLogin, EmptySettingsTakeTheDefaults)
{
    ConnectMgr::Instance().Stop();  // nothing may connect: both ports are 0
    session->Login(Json::Value(Json::objectValue));
    const Json::Value server = session->GetInfoValue(L"Server");
    EXPECT_EQ(server[L"Port"].asInt(), 0);
    EXPECT_EQ(server[L"PushPort"].asInt(), 0);
    EXPECT_EQ(server[L"ProtocolVersion"].asInt(), 1511);
    EXPECT_TRUE(session->MainConnection());
    EXPECT_TRUE(session->PushConnection());
    EXPECT_EQ(session->GetStatus(), 1);
}

// The connect timer tells "some connection ready" from "none".
TEST_F(QuoteSessionLogin, ConnectTimerReportsWhatWasReady)
{
    ConnectMgr::Instance().Stop();
    session->Login(Settings());
    session->PushConnection()->SetState(StateReady);
    session->OnConnectTimer();
    EXPECT_EQ(ErrCode(), 5);
    EXPECT_EQ(ErrMsg(), L"网络请求超时");
    EXPECT_EQ(session->GetCloseReason(), CloseByConnectTimer);

    session->PushConnection()->SetState(StateClosed);
    session->OnConnectTimer();
    EXPECT_EQ(ErrCode(), 2);
    EXPECT_EQ(ErrMsg(), L"网络连接超时");
}

// A login the server never finishes answering fails at the deadline and the session reconnects.
TEST_F(QuoteSessionLogin, UnansweredLoginFailsAtTheDeadlineAndReconnects)
{
    struct Case {
        const char* name;
        const char* server;
        int stuckState;
        bool partial;  // a few bytes of the answer's header, then nothing
    };
    for (const Case& c : { Case { "silent", "quote", 3, false }, Case { "trickling", "quote", 3, true },
                           Case { "silent token login", "quotepush", 4, false } }) {
        SCOPED_TRACE(c.name);
        stage.quoteSim->Hooks()->Clear();
        sim::ScenarioRule rule;
        rule.server = c.server;
        rule.packetType = 180;
        if (c.partial) {
            rule.reply = sim::ScenarioRule::Reply::Bytes;
            rule.raw = true;
            rule.bytes = stage.quoteSim->LoginAnswer(1).substr(0, 5);
        } else {
            rule.reply = sim::ScenarioRule::Reply::Never;
        }
        stage.quoteSim->Hooks()->Add(rule);
        Json::Value settings = Settings();
        settings[L"EnableRelogin"] = true;
        settings[L"RetryConnectNoLimit"] = true;
        ASSERT_TRUE(session->Login(settings));
        ASSERT_TRUE(WaitUntil([&] { return session->GetStatus() == c.stuckState; }));
        // The deadline starts as the login goes out, just after the state is set.
        ASSERT_TRUE(WaitUntil([&] { return !stage.time->StartedOneShot(30000).isNull(); }));
        const Json::Value deadline = stage.time->StartedOneShot(30000);
        Json::Value fired(Json::objectValue);
        fired[L"TimerID"] = deadline;
        session->OnVekoNotify(Veko::Interface::MsgTimerFired, fired, Json::Value());
        EXPECT_EQ(ErrCode(), 5);
        EXPECT_EQ(ErrMsg(), L"网络请求超时");
        ASSERT_TRUE(WaitUntil([&] { return session->GetStatus() == 6; })) << session->GetStatus() << "\n" << SessionLog(*stage.log);

        // The reconnection logs in again.
        stage.quoteSim->Hooks()->Clear();
        const Json::Value reconnect = stage.time->StartedOneShot(5000);
        ASSERT_FALSE(reconnect.isNull());
        fired[L"TimerID"] = reconnect;
        session->OnVekoNotify(Veko::Interface::MsgTimerFired, fired, Json::Value());
        EXPECT_TRUE(WaitUntil([&] { return session->GetStatus() == 5; }, 15000)) << session->GetStatus();
        EXPECT_TRUE(stage.time->StartedOneShot(30000).isNull());
        session->Logout(Json::Value());
    }
}

TEST_F(QuoteSessionLogin, HighSpeedModeSetsTheWindowsOfBothConnections)
{
    ConnectMgr::Instance().Stop();
    session->Login(Settings());
    session->SetHighSpeedMode(true);
    RequestTable& table = session->MainConnection()->Requests();
    EXPECT_EQ(table.WindowSize(), 0u);
    // Three in flight, the rest wait without limit.
    table.SetClock([] { return 0u; });
    session->MainConnection()->SetState(StateReady);
    for (int id = 1; id <= 8; ++id) EXPECT_TRUE(table.Add(id, 183, 0, { 'x' }, false, nullptr, nullptr));
    EXPECT_EQ(table.WindowSize(), 3u);
    EXPECT_EQ(table.QueueSize(), 5u);
}

TEST_F(QuoteSessionLogin, LogoutClosesBothConnectionsAndEndsInZero)
{
    ASSERT_TRUE(session->Login(Settings()));
    ASSERT_TRUE(WaitUntil([&] { return session->GetStatus() == 5; }));
    session->Logout(Json::Value());
    EXPECT_EQ(session->GetStatus(), 0);
    EXPECT_EQ(session->GetCloseReason(), CloseByLogout);
    EXPECT_FALSE(session->MainConnection());
    EXPECT_FALSE(session->PushConnection());
    EXPECT_TRUE(stage.log->Has(L"行情会话被手动断开", L"QuoteSession"));
}

}  // namespace

namespace {

// A logout while a connection's worker is still decoding a login answer: the answer's own steps
// take the connection lock, so the logout must not wait for that worker while holding it.
TEST_F(QuoteSessionLogin, LogoutWhileALoginAnswerIsBeingDecodedEnds)
{
    std::mutex lock;
    std::condition_variable changed;
    bool decoding = false;
    bool logoutStarted = false;
    QuoteAnswerDecoders decoders = SimDecoders();
    const auto decodeLogin = decoders.loginAnswer;
    decoders.loginAnswer = [&, decodeLogin](const std::uint8_t* bytes, std::size_t length) {
        {
            std::unique_lock<std::mutex> guard(lock);
            decoding = true;
            changed.notify_all();
            changed.wait(guard, [&] { return logoutStarted; });
        }
        // Give the logout time to take the lock and start closing.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return decodeLogin(bytes, length);
    };
    session->SetDecoders(decoders);
    ASSERT_TRUE(session->Login(Settings()));
    {
        std::unique_lock<std::mutex> guard(lock);
        ASSERT_TRUE(changed.wait_for(guard, std::chrono::seconds(10), [&] { return decoding; }));
        logoutStarted = true;
        changed.notify_all();
    }
    session->Logout(Json::Value());
    EXPECT_EQ(session->GetStatus(), 0);
}

}  // namespace
